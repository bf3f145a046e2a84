#pragma once
// Button images by name from the program's "buttons" folder.
#include <string>

#include <wx/bitmap.h>

// The image, or an empty bitmap when the file is missing or unreadable.
wxBitmap loadButtonBitmap(const std::string& name);
