#pragma once
// Angles as text: degrees, minutes and seconds, decimal degrees, surveyor's
// bearings and roof-style slopes, written and read back.
//
// Texts are UTF-8 and the degree sign is the character U+00B0. Numbers use "."
// as their decimal point whatever the process locale says, like the fixed
// length styles beside which these texts are shown.
#include <cstdint>
#include <span>
#include <string>

// Display styles of formatAngle; parseAngle reports the same numbers as the
// kind of text it read.
enum AngleStyle : int {
    kAngleStyleDegreesMinutesSeconds = 0, // 12° 30' 45"
    kAngleStyleDegreesMinutes = 1,        // 12° 31'
    kAngleStyleDecimal = 2,               // 12.5125
    kAngleStyleBearing = 3,               // N45°W
    kAngleStyleSlope = 4                  // 6 in 12, or 500.00 in 1000
};

// The degree sign in UTF-8.
inline constexpr const char* kDegreeSign = "\xC2\xB0";

// Writes the angle (degrees, counter-clockwise from east) in a style into the
// buffer, which stays NUL-terminated; a text that does not fit is cut short
// before a whole character. An unknown style is written as style 0. A slope
// within half a degree of vertical is the text "(vert)".
// Bearings are measured from the north or south line; the declination (in
// seconds of arc) is subtracted first.
void formatAngle(std::span<char> buffer, double degrees, int style, int declinationSeconds);
std::string formatAngleString(double degrees, int style, int declinationSeconds);

// Reads an angle in any of the styles and returns degrees in [0, 360). kind
// receives the style that was read; error is set to 1 (result 0) when the text
// is malformed, and cleared otherwise. A bearing without a final E or W gives
// 0 and leaves the error clear. Either pointer may be null. The declination
// (seconds of arc) is added to bearings.
double parseAngle(const char* text, uint8_t* kind, int16_t* error, int declinationSeconds);
double parseAngleString(const std::string& text, uint8_t* kind, int16_t* error, int declinationSeconds);
