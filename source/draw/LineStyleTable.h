#pragma once
// The line styles of a document, by index; index 0 is the default style,
// which the table always holds.
#include <cstdint>
#include <memory>
#include <vector>

class baseIOStream;
class lineStyle;

class LineStyleTable {
public:
    // A table holding the default style.
    LineStyleTable();
    ~LineStyleTable();
    LineStyleTable(const LineStyleTable&) = delete;
    LineStyleTable& operator=(const LineStyleTable&) = delete;

    // Stored form: an int32 count, then each style as a tagged object. A
    // style that cannot be read keeps its index with a default style.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    int32_t size() const { return static_cast<int32_t>(mStyles.size()); }
    // Style i; null outside the table.
    lineStyle* getStyle(int32_t i) const;
    // Appends a style and answers its index.
    int32_t addStyle(std::unique_ptr<lineStyle> style);
    // Makes sure of the default style at index 0.
    void ensureDefaultStyle();

private:
    std::vector<std::unique_ptr<lineStyle>> mStyles;
};
