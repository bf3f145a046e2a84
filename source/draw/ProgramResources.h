#pragma once
// The program's own small resources that drawing needs without the windows:
// the checkerboard behind transparent colours and the plain small font.
#include <cstdint>
#include <memory>
#include <string>

#include "host/DrawDevice.h"

// The checkerboard shown behind transparent colours: squares of eight
// pixels, white and light grey, two a side.
std::unique_ptr<host::Bitmap> makeCheckerboardPicture();

// The program's picture of the name, its letter case aside ("CHECKER": the
// checkerboard); null for a name it has none of.
std::unique_ptr<host::Bitmap> loadProgramPicture(const std::string& name);

// The program's plain small font, not antialiased; owned by the caller.
host::Font* createPlainFont(int32_t height = 15, int32_t width = 5, int32_t weight = host::kFontWeightNormal,
                            const std::string& face = "Arial");
