#include "foundation/AngleText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/StringTable.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"

namespace {

constexpr double kAngleTextPi = 3.141592653589793;
constexpr int kVerticalSlopeText = 8090; // "(vert)"

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether text starts with the word, ASCII letters compared without case.
bool startsWithNoCaseInAngleText(const char* text, const char* word)
{
    for (; *word != '\0'; ++text, ++word) {
        if (*text == '\0' || toLowerAscii(*text) != toLowerAscii(*word)) {
            return false;
        }
    }
    return true;
}

bool containsNoCase(const char* text, const char* word)
{
    for (; *text != '\0'; ++text) {
        if (startsWithNoCaseInAngleText(text, word)) {
            return true;
        }
    }
    return false;
}

void skipBlanks(const char*& cursor)
{
    while (*cursor == ' ') {
        ++cursor;
    }
}

// Slope: the rise per 12 inches, or per 1000 in a metric document.
std::string slopeText(double degrees)
{
    // Within half a degree of straight up or down, on any turn.
    const double halfTurn = std::fmod(std::fabs(degrees), 180.0);
    if (std::fabs(halfTurn - 90.0) <= 0.5) {
        return loadResourceString(kVerticalSlopeText);
    }
    const double gradient = std::tan(degrees * kAngleTextPi / 180.0);
    if (gUseMetric != 0) {
        return formatFixedString(gradient * 1000.0, 2, 2) + " in 1000";
    }
    return std::string(formatLength(toInt(gradient * 12.0 * gLengthSubdivisions))) + " in 12";
}

// An angle that is no number has no degrees, minutes or slope: it is shown
// as a fixed word instead of being turned into integers.
std::string nonFiniteAngleText(double degrees)
{
    if (std::isnan(degrees)) {
        return "nan";
    }
    return degrees < 0.0 ? "-inf" : "inf";
}

std::string angleText(double degrees, int style, int declinationSeconds)
{
    if (!std::isfinite(degrees)) {
        return nonFiniteAngleText(degrees);
    }
    if (style < kAngleStyleDegreesMinutesSeconds || style > kAngleStyleSlope) {
        style = kAngleStyleDegreesMinutesSeconds;
    }
    // Exact half degrees stay exact.
    double angle = degrees;
    const double twice = std::round(angle * 2.0);
    if (std::fabs(angle * 2.0 - twice) <= 1e-6) {
        angle = twice / 2.0;
    }
    if (style == kAngleStyleSlope) {
        return slopeText(angle);
    }

    std::string text;
    double magnitude = 0.0;
    char finalLetter = '\0';
    if (style == kAngleStyleBearing) {
        double c = angle - declinationSeconds / 3600.0;
        if (c < -180.0 || c > 180.0) {
            c = normalizeAngleDegrees(c);
            if (c > 180.0) {
                c -= 360.0;
            }
        }
        finalLetter = c > 0.0 ? 'W' : 'E';
        const bool south = std::fabs(c) > 90.0;
        text += south ? 'S' : 'N';
        if (c > 0.0) {
            magnitude = south ? 180.0 - c : c;
        } else {
            magnitude = south ? c + 180.0 : -c;
        }
    } else {
        if (angle < 0.0) {
            text += '-';
        }
        magnitude = std::fabs(angle);
        if (style == kAngleStyleDecimal) {
            return text + formatFixedString(magnitude, 6, 1);
        }
    }

    double whole = std::floor(magnitude);
    const double exactMinutes = (magnitude - whole) * 60.0;
    double minutes = std::floor(exactMinutes);
    double seconds = std::round((exactMinutes - minutes) * 60.0);
    if (seconds >= 60.0) {
        seconds -= 60.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes -= 60.0;
        whole += 1.0;
    }
    if (style == kAngleStyleDegreesMinutes) {
        if (seconds >= 30.0) {
            minutes += 1.0;
            if (minutes >= 60.0) {
                minutes -= 60.0;
                whole += 1.0;
            }
        }
        seconds = 0.0;
    }

    text += intToString(toInt(whole));
    text += kDegreeSign;
    if (minutes != 0.0 || seconds != 0.0) {
        text += ' ';
        text += intToString(static_cast<int>(minutes));
        text += '\'';
        if (seconds != 0.0) {
            text += ' ';
            text += intToString(static_cast<int>(seconds));
            text += '"';
        }
    }
    if (finalLetter != '\0') {
        text += finalLetter;
    }
    return text;
}

} // namespace

void formatAngle(std::span<char> buffer, double degrees, int style, int declinationSeconds)
{
    if (buffer.empty()) {
        return;
    }
    const std::string text = angleText(degrees, style, declinationSeconds);
    size_t length = std::min(text.size(), buffer.size() - 1);
    // A text cut short ends before a whole character, never inside one.
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
}

std::string formatAngleString(double degrees, int style, int declinationSeconds)
{
    return angleText(degrees, style, declinationSeconds);
}

double parseAngle(const char* text, uint8_t* kind, int16_t* error, int declinationSeconds)
{
    if (text == nullptr) {
        if (getMessagingSystem().assertionFailed("GEOM2", 893, -1, "buffer != NULL")) {
            host::breakIntoDebugger();
        }
        return 0.0;
    }
    const auto setKind = [kind](int value) {
        if (kind != nullptr) {
            *kind = static_cast<uint8_t>(value);
        }
    };
    const auto fail = [error]() {
        if (error != nullptr) {
            *error = 1;
        }
        return 0.0;
    };
    if (error != nullptr) {
        *error = 0;
    }

    const char* cursor = text;
    skipBlanks(cursor);
    double sign = 1.0;
    bool north = false;
    bool south = false;
    if (*cursor == '-') {
        sign = -1.0;
        ++cursor;
    } else if (*cursor == 'N' || *cursor == 'n') {
        north = true;
        ++cursor;
    } else if (*cursor == 'S' || *cursor == 's') {
        south = true;
        ++cursor;
    }
    const bool bearing = north || south;

    // A slope: the rise "in" the run.
    if (std::strlen(cursor) >= 2 && containsNoCase(cursor, "in")) {
        const double rise = parseLength(cursor, nullptr, nullptr, kParseLengthDefault);
        const char* runText = std::strpbrk(cursor, "nN") + 1;
        double run = parseLength(runText, nullptr, nullptr, kParseLengthDefault);
        if (run == 0.0) {
            run = 1.0;
        }
        setKind(kAngleStyleSlope);
        return normalizeAngleDegrees(std::atan(rise / run) * 180.0 / kAngleTextPi * sign);
    }

    // Degrees, minutes and seconds, each with its optional mark, or a
    // decimal angle.
    int values[3] = {0, 0, 0};
    int count = 0;
    const char* firstNumber = nullptr;
    bool decimal = false;
    while (count < 3) {
        skipBlanks(cursor);
        const char c = *cursor;
        if (c == '\0') {
            break;
        }
        if (isDigit(c)) {
            if (firstNumber == nullptr) {
                firstNumber = cursor;
            }
            const int value = parseUnsigned(cursor);
            if (count > 0 && value >= 60) {
                return fail();
            }
            values[count] = value;
            if (count == 0) {
                if (*cursor == 'd' || *cursor == 'D') {
                    ++cursor;
                } else if (std::strncmp(cursor, kDegreeSign, std::strlen(kDegreeSign)) == 0) {
                    cursor += std::strlen(kDegreeSign);
                }
            } else if (*cursor == (count == 1 ? '\'' : '"')) {
                ++cursor;
            }
            ++count;
            continue;
        }
        if (c == '.') {
            decimal = true;
            if (firstNumber == nullptr) {
                firstNumber = cursor;
            }
            break;
        }
        if ((count > 0 && startsWithNoCaseInAngleText(cursor, "(d)")) || bearing) {
            break;
        }
        return fail();
    }

    double result = 0.0;
    int kindRead = kAngleStyleDegreesMinutesSeconds;
    if (decimal) {
        result = parseDecimal(firstNumber) * sign;
        kindRead = kAngleStyleDecimal;
    } else {
        result = (values[0] + values[1] / 60.0 + values[2] / 3600.0) * sign;
    }

    if (bearing) {
        const size_t length = std::strlen(text);
        const char last = length > 0 ? toLowerAscii(text[length - 1]) : '\0';
        if (last == 'e') {
            result = north ? -result : result - 180.0;
        } else if (last == 'w') {
            result = north ? result : 180.0 - result;
        } else {
            return 0.0;
        }
        result += declinationSeconds / 3600.0;
        kindRead = kAngleStyleBearing;
    }
    setKind(kindRead);
    return normalizeAngleDegrees(result);
}

double parseAngleString(const std::string& text, uint8_t* kind, int16_t* error, int declinationSeconds)
{
    return parseAngle(text.c_str(), kind, error, declinationSeconds);
}
