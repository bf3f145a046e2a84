/*
 * Text helpers, a local time stamp and length conversions between unit systems that clamp and
 * report instead of overflowing. Numbered names are built by cutting off a trailing number and
 * counting up until the upper-case form is free. The 16-bit conversion leaves rounding and
 * clamping to toShort(), while the 32-bit one does its own so that it can keep clear of the "not
 * set" value.
 */
#include "foundation/VixUtil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <set>

#include "error/MessagingSystem.h"

namespace {
constexpr const char* kVixUtilSource = "VixUtil";
constexpr int kTraceOutOfRange = 314004325;
// The line reported for a converted length outside the int32 range.
constexpr int kVixUtilConvertLengthLine = 240;
} // namespace

void vixutil::reportOutOfRange(int line)
{
    reportInternalError(kVixUtilSource, line, kTraceOutOfRange);
}

std::string toLowerCase(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        // tolower is undefined for negative values other than EOF, so a plain char must pass
        // through unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string toUpperCase(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

int splitTrailingNumber(std::string& text)
{
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') {
        --start;
    }
    long long value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        // Clamping at each digit keeps the product small enough for 64 bits however long the run
        // is.
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    text.erase(start);
    // An unnumbered name counts as number 1, so the next one tried is 2.
    return value == 0 ? 1 : static_cast<int>(value);
}

std::string makeNumberedName(const std::string& name, const std::set<std::string>& upperCaseNames)
{
    if (upperCaseNames.count(toUpperCase(name)) == 0) {
        return name;
    }
    std::string base = name;
    // Counted in 64 bits, so that a name ending in the largest int still finds a free number.
    long long number = splitTrailingNumber(base);
    for (;;) {
        ++number;
        // Leading zeros are not kept: if "Room 007" is taken, "Room 8" is tried next.
        std::string candidate = base + std::to_string(number);
        if (upperCaseNames.count(toUpperCase(candidate)) == 0) {
            return candidate;
        }
    }
}

void splitString(const std::string& text, char separator, std::vector<std::string>& out)
{
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            // "a,,b," gives "a", "" and "b"; an empty text gives no pieces.
            if (start < text.size()) {
                out.push_back(text.substr(start));
            }
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string formatDateTime(int64_t time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr) {
        return {};
    }
    int hour = local.tm_hour % 12;
    // Midnight and noon both leave remainder 0 and are shown as 12.
    if (hour == 0) {
        hour = 12;
    }
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}

int16_t convertLength16(bool toMetric, int16_t value)
{
    if (value == 32766) {
        return value;
    }
    // Halves move away from zero, so 8 becomes 12.5 and then 13; 30000 would become 46875 and is
    // clamped to 32767.
    return toShort(toMetric ? value * 25.0 / 16.0 : value * 16.0 / 25.0);
}

int32_t convertLength32(bool toMetric, int32_t value)
{
    constexpr int32_t kUnset = 2147483647;
    if (value == kUnset) {
        return value;
    }
    // Rounded before the range tests, so they judge the very number that is cast. In the default
    // rounding mode 8 gives 12.5 and then 12, unlike the 16-bit form.
    const double converted = std::rint(toMetric ? value * 25.0 * 0.0625 : value * 16.0 / 25.0);
    // Equality is caught too, since a result of exactly INT_MAX would read as "not set".
    if (converted >= static_cast<double>(kUnset)) {
        vixutil::reportOutOfRange(kVixUtilConvertLengthLine);
        return kUnset - 1;
    }
    if (converted < -2147483648.0) {
        vixutil::reportOutOfRange(kVixUtilConvertLengthLine);
        return -2147483647 - 1;
    }
    return static_cast<int32_t>(converted);
}
