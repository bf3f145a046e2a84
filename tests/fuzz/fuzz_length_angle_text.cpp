// Lengths and angles typed by a person or read from text files: every reader
// of length and angle texts, in both unit systems, and the texts written back
// from what was read.
//
// Input: one byte of options (bit 0: metric, bits 1-3: the mode of
// parseLength), then the text.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/Units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const bool metric = (data[0] & 1) != 0;
    const auto mode = static_cast<int16_t>((data[0] >> 1) % 5);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    UnitSystemGuard units(metric);

    uint8_t kind = 0;
    int16_t error = 0;
    const double length = parseLengthString(text, &kind, &error, mode);
    const int fixed = parseFeetInchesText(text.c_str());
    parseMoney(text);
    double withUnits = 0.0;
    std::string rest;
    parseLengthWithUnits(text, &withUnits, rest);
    const double angle = parseAngleString(text, &kind, &error, 0);
    parseAngleString(text, &kind, &error, 3600 * 12);

    for (int style = 0; style <= 4; ++style) {
        formatLengthStyleString(length, style, true);
        formatLengthStyleString(withUnits, style, false);
        formatAngleString(angle, style, 0);
        formatAngleString(length, style, -3600);
    }
    formatLengthString(fixed, true, true);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    const double lengths[] = {0.0, 1.0 / 16, 7.5, 12.0, 100.25, -36.5, 1234.5678, 1e6};
    const double angles[] = {0.0, 12.5125, 45.0, 90.0, 135.25, 200.0, 359.99, -30.0};
    int n = 0;
    for (int metric = 0; metric < 2; ++metric) {
        UnitSystemGuard units(metric != 0);
        for (int mode = 0; mode < 5; ++mode) {
            const auto options = static_cast<char>(metric | (mode << 1));
            for (int style = 0; style <= 4; ++style) {
                for (double length : lengths) {
                    seeds.add("length" + std::to_string(n++),
                              std::string(1, options) + formatLengthStyleString(length, style, true));
                }
            }
        }
        for (int style = 0; style <= 4; ++style) {
            for (double angle : angles) {
                seeds.add("angle" + std::to_string(n++),
                          std::string(1, static_cast<char>(metric)) + formatAngleString(angle, style, 0));
            }
        }
    }
    seeds.add("units", std::string(1, '\0') + "3 ft 4.5 in");
    seeds.add("money", std::string(1, '\0') + "$1,234.50");
}
