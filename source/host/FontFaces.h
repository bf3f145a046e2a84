#pragma once
// Which font faces exist here. Windows faces that files name (Arial,
// Times New Roman, Courier New, Verdana, Tahoma, MS Shell Dlg) are drawn with
// their metric-compatible stand-ins, so they count as available.
#include <string>

namespace host {

// The face that draws a named face: its stand-in, or the face itself.
std::string substituteFontFace(const std::string& face);
// Whether text in the face can be drawn with that face or its stand-in.
bool isFontFaceAvailable(const std::string& face);

} // namespace host
