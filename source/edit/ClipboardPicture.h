#pragma once
// A picture put on the clipboard in one piece: its vector form (an SVG
// document) and the pixels captured from the window, each offered as its
// own format of a single clipboard object.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ClipboardPicture {
    // The SVG document; empty for none.
    std::string svg;
    // The captured pixels, 0x00RRGGBB rows top-down; none when empty.
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    std::vector<uint32_t> bitmapPixels;

    bool hasBitmap() const
    {
        return bitmapWidth > 0 && bitmapHeight > 0 &&
               bitmapPixels.size() == static_cast<size_t>(bitmapWidth) * static_cast<size_t>(bitmapHeight);
    }
};

// The clipboard format of the SVG document.
inline constexpr const char* kSvgClipboardFormat = "image/svg+xml";

// Opens the clipboard, gives it the picture's formats as one object, flushes
// it (the data stays after the program ends) and closes it; false when the
// clipboard could not be opened or refused the data.
bool setClipboardPicture(const ClipboardPicture& picture);

// Takes the picture in place of the system clipboard (tests); answers as the
// clipboard would.
using ClipboardPictureHook = std::function<bool(const ClipboardPicture& picture)>;
ClipboardPictureHook setClipboardPictureHook(ClipboardPictureHook hook);
