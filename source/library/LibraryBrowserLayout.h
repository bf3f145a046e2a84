#pragma once
// The library browser's lasting arrangement and the text its tree shows:
// the bits of "Library Browser Attributes", the sash fields of "Library
// Browser", the thumbnail cell size and the 8-bit text of tree labels.
// Nothing here needs a window, so the rules are tested without one.
#include <cstdint>
#include <string>
#include <vector>

namespace library_browser {

// Bits of preference 132 "Library Browser Attributes".
constexpr int32_t kSelectionPaneHidden = 0x1;
constexpr int32_t kPreviewPaneHidden = 0x2;
constexpr int32_t kStackedLayout = 0x4;
constexpr int32_t kSideBySideLayout = 0x8;
constexpr int32_t kStripThumbnails = 0x200;
constexpr int32_t kShowItemLabels = 0x4000;
// Bit 0x8000 keeps whether the docked browser is open (libraryManager's
// kBrowserOpen): hiding the browser clears it, showing it sets it.

// Preference 13 "Library Browser": 40 bytes; the panel owns five words.
constexpr int32_t kLayoutPreference = 13;
constexpr int32_t kAttributesPreference = 132;
constexpr int32_t kRenderPreviewPreference = 212;
constexpr size_t kLayoutBytes = 40;
constexpr size_t kPreviewSashSideBySide = 8;
constexpr size_t kPreviewSashStacked = 12;
constexpr size_t kPreviewSashTreeBeside = 16;
constexpr size_t kMainSashVertical = 32;
constexpr size_t kMainSashHorizontal = 36;

enum class PanelLayout { SideBySide, Stacked, TreeBeside };
// Splitter orientations: one pane above the other, or next to each other.
enum SplitOrientation : int { Horizontal = 0, Vertical = 1 };

// The layout the attribute bits choose: stacked wins over side by side;
// neither gives the tree beside the two other panes.
PanelLayout layoutOfAttributes(int32_t attributes);

// How each splitter divides in a layout, and which field keeps its sash.
struct SplitRule {
    SplitOrientation orientation;
    size_t sashField;
};
SplitRule mainSplitRule(PanelLayout layout);
SplitRule previewSplitRule(PanelLayout layout);

// A little-endian 32-bit field of the layout record (0 beyond its bytes).
int32_t readLayoutField(const std::vector<uint8_t>& record, size_t offset);
// Grows the record to its 40 bytes when shorter.
void writeLayoutField(std::vector<uint8_t>& record, size_t offset, int32_t value);

struct ThumbnailSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ThumbnailSize&) const = default;
};
// The picture size of each of count thumbnails in a pane of width x height,
// with the spacing and margin the pane keeps between and around pictures.
// Throws (the expression failure) for no items or an empty pane. A cell
// too small to hold a picture gives 0 in that direction, never less.
ThumbnailSize computeThumbnailSize(int32_t count, int32_t width, int32_t height, int32_t attributes,
                                   int32_t spacing, int32_t margin);

// Library names are UTF-8; tree labels are 8-bit text (one byte a
// character). Two-byte sequences become their code point's low byte, longer
// ones vanish.
std::string decodeLibraryText(const std::string& utf8);
// 8-bit text to UTF-8; valid two-byte sequences are kept as they are.
std::string encodeLibraryText(const std::string& text);
// 8-bit label text as the UTF-8 a window shows (each byte a code point).
std::string latin1ToUtf8(const std::string& text);

} // namespace library_browser
