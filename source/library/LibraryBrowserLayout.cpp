/*
 * Turns stored preference values into the browser's pane arrangement, thumbnail sizes and label
 * text. The attribute bits choose a PanelLayout, the layout chooses a SplitRule for each splitter,
 * and the rule's sashField is the byte offset for readLayoutField and writeLayoutField. The text
 * functions convert between UTF-8 names and 8-bit labels. Each function works on its arguments
 * alone, so no call order or shared state is involved.
 */
#include "library/LibraryBrowserLayout.h"

#include <cmath>

#include "foundation/ExpressionFailed.h"

namespace library_browser {

PanelLayout layoutOfAttributes(int32_t attributes)
{
    if ((attributes & kStackedLayout) != 0) {
        return PanelLayout::Stacked;
    }
    if ((attributes & kSideBySideLayout) != 0) {
        return PanelLayout::SideBySide;
    }
    return PanelLayout::TreeBeside;
}

// SideBySide and TreeBeside share the main sash field at offset 32, so a position stored in one is
// met again in the other; Stacked has its own at 36.
SplitRule mainSplitRule(PanelLayout layout)
{
    if (layout == PanelLayout::Stacked) {
        return {Horizontal, kMainSashHorizontal};
    }
    return {Vertical, kMainSashVertical};
}

SplitRule previewSplitRule(PanelLayout layout)
{
    switch (layout) {
    case PanelLayout::SideBySide: return {Vertical, kPreviewSashSideBySide};
    case PanelLayout::Stacked: return {Horizontal, kPreviewSashStacked};
    case PanelLayout::TreeBeside: break;
    }
    return {Horizontal, kPreviewSashTreeBeside};
}

int32_t readLayoutField(const std::vector<uint8_t>& record, size_t offset)
{
    // A short record, even an empty one, reads as 0. Bytes 2C 01 00 00 give 300, and FF FF FF FF
    // give -1 through the cast.
    if (offset + 4 > record.size()) {
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= uint32_t(record[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

void writeLayoutField(std::vector<uint8_t>& record, size_t offset, int32_t value)
{
    if (record.size() < kLayoutBytes) {
        record.resize(kLayoutBytes, 0);
    }
    // After the growth, 36 is the last offset that fits a 40-byte record; a field beyond the end
    // is not written.
    if (offset + 4 > record.size()) {
        return;
    }
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        record[offset + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFFu);
    }
}

ThumbnailSize computeThumbnailSize(int32_t count, int32_t width, int32_t height, int32_t attributes,
                                   int32_t spacing, int32_t margin)
{
    if (count <= 0) {
        throwExpressionFailed("!mSelectedItems.empty()", __FILE_NAME__, __LINE__);
    }
    if (!(width > 0 && height > 0)) {
        throwExpressionFailed("width > 0 && height > 0", __FILE_NAME__, __LINE__);
    }
    // Strip pictures are square and ignore count, spacing and margin.
    if ((attributes & kStripThumbnails) != 0) {
        int32_t side = width < height ? width : height;
        if ((attributes & kStackedLayout) != 0) {
            side = height;
        } else if ((attributes & kSideBySideLayout) != 0) {
            side = width;
        }
        return {side, side};
    }
    const float ratio = float(height) / float(width);
    // A pane at least 1.7 times as high as wide goes to the grid from the second picture on.
    const int32_t oneRow = ratio < 1.7f ? 5 : 1;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    if (count <= oneRow) {
        cellWidth = width / count;
        cellHeight = height;
    } else {
        // Six pictures in 300 x 200 give sqrt(6 * 1.5) = 3 columns and 2 rows, so cells of 100 x
        // 100; spacing 4 and margin 2 take 8, leaving 92 x 92.
        const double aspect = double(width) / double(height);
        const double product = std::sqrt(double(count)) * std::sqrt(aspect < 0 ? 0.0 : aspect);
        // Ties go to the even neighbour.
        auto columns = static_cast<int32_t>(std::nearbyint(product));
        // Two pictures in a pane 10 wide and 200 high round to 0 columns, which would divide by
        // zero below.
        if (columns < 1) {
            columns = 1;
        }
        cellWidth = width / columns;
        const int32_t rows = (count - 1) / columns + 1;
        cellHeight = height / rows;
    }
    const int32_t border = spacing + 2 * margin;
    // A cell no larger than its border holds no picture (never a negative size).
    const int32_t pictureWidth = cellWidth > border ? cellWidth - border : 0;
    const int32_t pictureHeight = cellHeight > border ? cellHeight - border : 0;
    return {pictureWidth, pictureHeight};
}

namespace {

bool startsTwoByteSequence(const std::string& text, size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xE0) != 0xC0 || i + 1 >= text.size()) {
        return false;
    }
    const auto d = static_cast<unsigned char>(text[i + 1]);
    return (d & 0xC0) == 0x80;
}

} // namespace

std::string decodeLibraryText(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (startsTwoByteSequence(utf8, i)) {
            // C3 A9 gives E9. Code points above 255 lose their high bits: C5 82 (U+0142) turns
            // into 42, the letter B.
            const auto d = static_cast<unsigned char>(utf8[i + 1]);
            out.push_back(static_cast<char>(((unsigned(c) << 6) | (d & 0x3Fu)) & 0xFFu));
            ++i;
        }
    }
    return out;
}

std::string encodeLibraryText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (startsTwoByteSequence(text, i)) {
            // A pair that already reads as UTF-8 passes unchanged, while a lone E9 becomes C3 A9.
            out.push_back(text[i]);
            out.push_back(text[i + 1]);
            ++i;
        } else {
            out.push_back(static_cast<char>((c >> 6) | 0xC0));
            out.push_back(static_cast<char>((c & 0x3F) | 0x80));
        }
    }
    return out;
}

std::string latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        // Unlike in encodeLibraryText, no pair is recognised: C3 A9 becomes C3 83 C2 A9.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>((c >> 6) | 0xC0));
            out.push_back(static_cast<char>((c & 0x3F) | 0x80));
        }
    }
    return out;
}

} // namespace library_browser
