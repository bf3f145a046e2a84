#pragma once
// The stored layout of one docked bar of the frame (a toolbar or a docking
// window such as the library browser): its sizes in the three docking states,
// where it floated, where it docked and in which state it was left.
#include <cstdint>
#include <string>

class baseIOStream;

struct flSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const flSize&) const = default;
};

class flLayoutInfo {
public:
    // Docking states.
    static constexpr int32_t kDockedHorizontally = 0;
    static constexpr int32_t kDockedVertically = 1;
    static constexpr int32_t kFloating = 2;
    static constexpr int32_t kHidden = 3;

    flLayoutInfo() = default;
    virtual ~flLayoutInfo() = default;
    flLayoutInfo(const flLayoutInfo&) = default;
    flLayoutInfo& operator=(const flLayoutInfo&) = default;

    // Every field in order, each a little-endian int32; the name as its
    // character count, its characters and a zero byte.
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;

    bool operator==(const flLayoutInfo& other) const;

    flSize mDockedHorizontalSize;
    flSize mDockedVerticalSize;
    flSize mFloatingSize;
    int32_t mFloatingX = 0;
    int32_t mFloatingY = 0;
    int32_t mAlignment = 0;
    int32_t mRowNumber = 0;
    int32_t mOffsetInRow = 0;
    std::string mName;
    int32_t mState = kDockedHorizontally;
};

// The layout the library browser's bar starts with.
flLayoutInfo libraryBrowserDefaultLayout();
