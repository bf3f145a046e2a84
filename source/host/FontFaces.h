#pragma once
// Which font faces exist here. Windows faces that files name (Arial,
// Times New Roman, Courier New, Verdana, Tahoma, MS Shell Dlg) are drawn with
// their metric-compatible stand-ins, so they count as available.
#include <string>
#include <vector>

#include "host/LogFont.h"

namespace host {

// The face that draws a named face: its stand-in, or the face itself.
std::string substituteFontFace(const std::string& face);
// Whether text in the face can be drawn with that face or its stand-in.
bool isFontFaceAvailable(const std::string& face);

// The styles installed for the face (or its stand-in), one record a
// style: weight, slant and the face; empty when it is not installed.
std::vector<LogFont> listFontStyles(const std::string& face);

// The character set a face is taken to have: 0 when it covers the Latin
// letters, 2 when it is symbol-encoded (its letters lie in the private
// symbol range), 1 for any other set; -1 when the face cannot be loaded.
int fontCharacterSet(const std::string& face);

} // namespace host
