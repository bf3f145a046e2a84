/*
 * Streams a bar's layout to and from binary form, compares layouts and builds the library
 * browser's first one. The reader and the writer go through the same fields in the same order with
 * no tags between them, so the order of the calls is the format. A field moved, added or dropped
 * on one side must change alike on the other, or everything behind it is misread.
 */
#include "shell/flLayoutInfo.h"

#include "document/baseIOStream.h"

namespace {

void readSizeInFlLayoutInfo(baseIOStream& stream, flSize& size)
{
    size.width = stream.readInt32();
    size.height = stream.readInt32();
}

void writeSize(baseIOStream& stream, const flSize& size)
{
    stream.writeInt32(size.width);
    stream.writeInt32(size.height);
}

} // namespace

// The three sizes take 24 bytes and the next five numbers 20, so the name starts 44 bytes in; the
// state behind it has no fixed offset.
void flLayoutInfo::read(baseIOStream& stream)
{
    readSizeInFlLayoutInfo(stream, mDockedHorizontalSize);
    readSizeInFlLayoutInfo(stream, mDockedVerticalSize);
    readSizeInFlLayoutInfo(stream, mFloatingSize);
    mFloatingX = stream.readInt32();
    mFloatingY = stream.readInt32();
    mAlignment = stream.readInt32();
    mRowNumber = stream.readInt32();
    mOffsetInRow = stream.readInt32();
    mName = stream.readString();
    mState = stream.readInt32();
}

void flLayoutInfo::write(baseIOStream& stream) const
{
    writeSize(stream, mDockedHorizontalSize);
    writeSize(stream, mDockedVerticalSize);
    writeSize(stream, mFloatingSize);
    stream.writeInt32(mFloatingX);
    stream.writeInt32(mFloatingY);
    stream.writeInt32(mAlignment);
    stream.writeInt32(mRowNumber);
    stream.writeInt32(mOffsetInRow);
    stream.writeString(mName);
    stream.writeInt32(mState);
}

bool flLayoutInfo::operator==(const flLayoutInfo& other) const
{
    return mDockedHorizontalSize == other.mDockedHorizontalSize && mDockedVerticalSize == other.mDockedVerticalSize &&
           mFloatingSize == other.mFloatingSize && mFloatingX == other.mFloatingX &&
           mFloatingY == other.mFloatingY && mAlignment == other.mAlignment && mRowNumber == other.mRowNumber &&
           mOffsetInRow == other.mOffsetInRow && mName == other.mName && mState == other.mState;
}

flLayoutInfo libraryBrowserDefaultLayout()
{
    // The floating position and the offset in the row are not set below and keep their default of
    // 0.
    flLayoutInfo layout;
    layout.mDockedHorizontalSize = {10000, 100};
    layout.mDockedVerticalSize = {10000, 250};
    layout.mFloatingSize = {400, 600};
    layout.mAlignment = 3;
    layout.mRowNumber = -1;
    layout.mName = "Library Browser";
    layout.mState = flLayoutInfo::kDockedVertically;
    return layout;
}
