#pragma once
// The line styles of a plan, by 16-bit index: the objects and layers name
// their style by index, so styles are only ever added, and index 0 stands in
// for any index out of range.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/lineStyle.h"

class baseIOStream;

class lineStyleList {
public:
    // The header and pattern lines of the built-in styles.
    static constexpr const char* kSolidHeader = "*SOLID,Solid, (1x) __";
    static constexpr const char* kSolidPattern = "A,0.100, 0.000";
    static constexpr const char* kDashHeader = "*DASH,Dash, (1x) __";
    static constexpr const char* kDashPattern = "A,0.150,-0.075";
    static constexpr const char* kCenterlineHeader = "*CENTERLINE,Centerline, (1x) __";
    static constexpr const char* kCenterlinePattern = "A,0.75,-0.0625,0.125,-0.0625";
    // The file of the styles of plans from before styles were stored in them.
    static constexpr const char* kLegacyFileName = "legacyLineStyles.dat";

    lineStyleList() = default;

    // Stored form: an int32 count, then each style.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    size_t size() const { return mStyles.size(); }
    bool empty() const { return mStyles.empty(); }
    // The style of the index as an unsigned 16-bit number; style 0 when that
    // is out of range. The list must not be empty.
    const lineStyle& getLineStyle(int32_t index) const;
    std::optional<uint16_t> findLineStyle(const lineStyle& style) const;
    // The index of an equal style, or of the copy appended.
    uint16_t addLineStyle(const lineStyle& style);
    // The styles of a plan of the file version: those of the legacy file for
    // plans from before styles were stored, then the built-in ones when that
    // gave fewer than three.
    void loadLineStyles(int32_t version);
    // Adds the styles of a line style file in file order.
    void addStylesFromFile(const std::string& path);

    static lineStyle makeCenterline();

private:
    std::vector<lineStyle> mStyles;
};
