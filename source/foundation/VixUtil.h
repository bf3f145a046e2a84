#pragma once
// Small checked conversions, string functions and the date-and-time stamp of
// the logs.
//
// The conversions round half away from zero and clamp what does not fit,
// reporting internal error 314004325 with the line of the failed range test;
// they never throw. They are called for every coordinate drawn, so the common
// path is inline and allocates nothing.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vixutil {
// Reports a value out of the range of its conversion.
void reportOutOfRange(int line);

constexpr int kToIntBelowLine = 102;
constexpr int kToIntAboveLine = 106;
constexpr int kToShortBelowLine = 145;
constexpr int kToShortAboveLine = 149;
constexpr int kToUnsignedCharBelowLine = 183;
constexpr int kToUnsignedCharAboveLine = 187;
constexpr int kToFloatBelowLine = 204;
constexpr int kToFloatAboveLine = 208;
// A value that is not a number has no place in any range; it gives 0.
constexpr int kNotANumberLine = 99;
} // namespace vixutil

namespace vixutil {
// x rounded half away from zero into [low, high] of Integer; out-of-range
// values are reported with their line and clamped, NaN gives 0.
template <class Integer>
inline Integer roundChecked(double x, double low, double high, int belowLine, int aboveLine)
{
    if (x < low) [[unlikely]] {
        reportOutOfRange(belowLine);
        return static_cast<Integer>(low);
    }
    if (x > high) [[unlikely]] {
        reportOutOfRange(aboveLine);
        return static_cast<Integer>(high);
    }
    if (std::isnan(x)) [[unlikely]] {
        reportOutOfRange(kNotANumberLine);
        return 0;
    }
    return static_cast<Integer>(std::round(x));
}
} // namespace vixutil

inline int32_t toInt(double x)
{
    return vixutil::roundChecked<int32_t>(x, -2147483648.0, 2147483647.0, vixutil::kToIntBelowLine,
                                          vixutil::kToIntAboveLine);
}

inline int16_t toShort(double x)
{
    return vixutil::roundChecked<int16_t>(x, -32768.0, 32767.0, vixutil::kToShortBelowLine,
                                          vixutil::kToShortAboveLine);
}

// Integer lengths between the unit systems: sixteenths of an inch become
// millimetres (times 25/16) and back (times 16/25), so that an inch is 16
// units in imperial documents and 25 in metric ones. The values that mean
// "not set" (32766 and INT_MAX) stay as they are. The 16-bit form rounds
// half away from zero and clamps like toShort; the 32-bit form rounds to
// the nearest integer (ties to even) and clamps to the int32 range short of
// INT_MAX, which would read as "not set".
int16_t convertLength16(bool toMetric, int16_t value);
int32_t convertLength32(bool toMetric, int32_t value);

inline uint8_t toUnsignedChar(double x)
{
    return vixutil::roundChecked<uint8_t>(x, 0.0, 255.0, vixutil::kToUnsignedCharBelowLine,
                                          vixutil::kToUnsignedCharAboveLine);
}

// 0 stays 0; magnitudes below the smallest normal float or above the largest
// float are reported and clamped to it, keeping the sign. NaN stays NaN.
inline float toFloat(double x)
{
    constexpr double kSmallest = 1.1754943508222875e-38;
    constexpr double kLargest = 3.4028234663852886e38;
    if (x == 0.0) {
        return 0.0F;
    }
    const double magnitude = std::fabs(x);
    if (magnitude < kSmallest) [[unlikely]] {
        vixutil::reportOutOfRange(vixutil::kToFloatBelowLine);
        return static_cast<float>(std::copysign(kSmallest, x));
    }
    if (magnitude > kLargest) [[unlikely]] {
        vixutil::reportOutOfRange(vixutil::kToFloatAboveLine);
        return static_cast<float>(std::copysign(kLargest, x));
    }
    return static_cast<float>(x);
}

// Every character through the C library's tolower.
std::string toLowerCase(const std::string& text);
// Only 'a' to 'z' change.
std::string toUpperCase(const std::string& text);

// Removes the trailing run of decimal digits and returns its value; 1 when
// there is none or it is all zeros (the digits are removed all the same). A
// value beyond the int range gives the largest int.
int splitTrailingNumber(std::string& text);

// The name itself when its upper-case form is not in the set (which holds
// upper-case names), else the name with its trailing number counted up
// ("Floor" gives "Floor2", "Floor 3" gives "Floor 4", ...) until it is not.
std::string makeNumberedName(const std::string& name, const std::set<std::string>& upperCaseNames);

// The pieces of text between separators, in order; empty pieces are kept,
// except an empty last one.
void splitString(const std::string& text, char separator, std::vector<std::string>& out);

// Local time as "%#m/%#d/%#Y %#I:%M:%S %p": month, day, year and hour without
// leading zeros, for example "3/7/2009 2:05:09 PM".
std::string formatDateTime(int64_t time);

// Appends pointer to the first count entries of array unless it is null,
// already there or the array (capacity entries) is full. True when nothing was
// added.
template <class T>
bool addIfNew(T* pointer, T** array, int16_t& count, int16_t capacity)
{
    if (pointer == nullptr || array == nullptr || count < 0 || count >= capacity) {
        return true;
    }
    for (int16_t i = 0; i < count; ++i) {
        if (array[i] == pointer) {
            return true;
        }
    }
    array[count++] = pointer;
    return false;
}
