// The stored form of plain texts: the newest layout and the readers of every
// older one.
#include <algorithm>
#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "text/arrowObj.h"
#include "text/textObj.h"

namespace {

// The flags byte holds seven text flags; its top bit carries kHidden, which lives in mFitFlags in
// memory.
constexpr uint8_t kStoredTextFlags = 0x7F;
constexpr uint8_t kHiddenBit = 0x80;
constexpr uint8_t kStoredFitBits = 0x03;
// The old width left out both side margins: 1.4 character widths is twice the 0.7 given to each
// side.
constexpr double kOldSideMarginRatio = 0.7;
constexpr double kOldWidthRatio = 1.4;

} // namespace

// The order and widths of these fields are the ones read() expects for the newest version, so a
// change here needs a new version and a matching branch there.
baseIOStream& textObj::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    writeTextPart(stream);
    stream.writeString(mText);
    stream.writeUInt32(uint32_t(mTabStops.size()));
    for (const int16_t stop : mTabStops) {
        stream.writeInt16(stop);
    }
    stream.writeInt32(mJustification);
    stream.writeString(mHyperlink);
    stream.writeUInt8(uint8_t((mTextFlags & kStoredTextFlags) | ((mFitFlags & kHidden) != 0 ? kHiddenBit : 0)));
    // Bits 1 and 2 of mFitFlags are stored as bits 0 and 1, and read() shifts them back: 0x06 is
    // written as 3 and becomes 0x06 again.
    stream.writeUInt8(uint8_t((mFitFlags >> 1) & kStoredFitBits));
    stream.writeDouble(mLeftMargin);
    stream.writeDouble(mTopMargin);
    stream.writeDouble(mRightMargin);
    stream.writeDouble(mBottomMargin);
    return stream;
}

// Applies what the old record header held, field by field; whatever the header lacks keeps its
// present value. It has to run before read(), which builds on the direction and the character
// count left here.
void textObj::takeLegacyHeader(baseIOStream&, const LegacyHeader& header)
{
    if (header.hasDirection) {
        // The third component is the length of the axis, so turning the text keeps its length.
        const Vector2 d(std::cos(header.directionRadians), std::sin(header.directionRadians), getLength());
        setAxis(pvector(getAxis().getStart(), d));
    }
    if (header.hasColor) {
        setByLayerColor(header.color);
    }
    if (header.hasLayerId) {
        assignLayerId(header.layerId);
    }
    if (header.hasFlags) {
        const int32_t f = header.flags;
        uint8_t flags = 0;
        flags |= (f & 0x040) != 0 ? kRoomLabel : 0;
        flags |= (f & 0x080) != 0 ? kHasTabs : 0;
        flags |= (f & 0x100) != 0 ? kGrid : 0;
        flags |= (f & 0x200) != 0 ? kColumnTitles : 0;
        flags |= (f & 0x400) != 0 ? kSingleLine : 0;
        flags |= (f & 0x002) != 0 ? kLegacyFit : 0;
        flags |= (f & 0x800) != 0 ? kHeading : 0;
        // The header replaces every flag but kLegacyArrow, which createLegacyTextRecord sets
        // beforehand and readLegacyLeaders depends on. Header flags of 0x180, for example, give
        // kHasTabs and kGrid.
        mTextFlags = uint8_t((mTextFlags & kLegacyArrow) | flags);
    }
    if (header.hasOpaque) {
        // An opaque text hides what lies below it; the others draw on the
        // background colour.
        fillStyle fill = getFill();
        uint8_t bits = uint8_t(header.opaque ? (fill.getFlags() | fillStyle::kFlag0) : (fill.getFlags() & ~fillStyle::kFlag0));
        if (!header.opaque) {
            bits |= fillStyle::kBackgroundColor;
        }
        fill.setFlags(bits);
        fill.setSpacing(header.opaque ? 0 : 1);
        setFill(fill);
    }
    // Comes after the flags above, which would otherwise wipe the bit out again.
    if (header.roomLabel) {
        mTextFlags |= kRoomLabel;
    }
    if (header.hasText) {
        mText = header.text;
    } else if (header.textLength > 0) {
        // Holds the place of words not read yet: read() takes the length of this string as the
        // number of characters to fetch.
        mText.assign(size_t(header.textLength), '\0');
    }
    if (header.hasLayerNumber) {
        setLayerNumber(header.layerNumber);
    } else if (header.layoutLayer) {
        setLayerNumber(0);
    }
}

baseIOStream& textObj::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    // Wide files store doubles and a 32-bit justification where older ones have floats and 16
    // bits.
    const bool wide = v >= kVersionTextWide;
    if (v < kVersionTextBoxVector) {
        Location2 start;
        start.read(stream);
        // Only the start point is stored here, so the direction stays as the text already has it,
        // for instance from takeLegacyHeader.
        setAxis(pvector(start, getAxis().getVector()));
    } else if (v < kVersionTextBoxPart) {
        pvector axis;
        axis.read(stream);
        setAxis(axis);
    } else {
        BoxInterface::read(stream);
    }
    readTextPart(stream);
    if (v < kVersionTextBoxPart) {
        const double w = wide ? stream.readDouble() : double(stream.readFloat());
        const double h = wide ? stream.readDouble() : double(stream.readFloat());
        setWidth(getAverageCharWidth() * kOldWidthRatio + w);
        Vector2 d = getAxisDirection(STARTV);
        // A negative height means that the box runs the other way, so the direction is reversed
        // and the size alone is kept below.
        if (h < 0.0) {
            d = Vector2(-d.dx, -d.dy, 0.0);
        }
        // A height that rounds to one line pitch marks a single line. A negative height rounds to
        // a negative number and never does.
        if (std::lround(h / (kLinePitchRatio * getTextSize())) == 1) {
            mTextFlags |= kSingleLine;
        }
        // Old files stored the box turned a quarter.
        setAxis(pvector(getAxis().getStart(), Vector2(d.dy, -d.dx, std::fabs(h))));
    }
    if (v >= kVersionTextBoxVector) {
        mText = stream.readString();
    }
    if (v < kVersionTextStopRecords) {
        mTabStops.clear();
        for (int i = 0; i < 10; ++i) {
            // The oldest layout always has ten stops of one byte each.
            mTabStops.push_back(int16_t(stream.readUInt8()));
        }
    } else if (v < kVersionTextStopsCounted) {
        // The ten bytes are passed over, since the stops of these versions come in the record that
        // createLegacyTextRecord reads next.
        stream.skip(10);
    } else {
        const uint32_t count = stream.readUInt32();
        // The count comes from the file, so it is checked before memory is reserved for it.
        stream.checkCount(int64_t(count), sizeof(int16_t));
        std::vector<int16_t> stops;
        stops.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            stops.push_back(stream.readInt16());
        }
        mTabStops = std::move(stops);
    }
    if (v >= kVersionTextJustification) {
        mJustification = wide ? stream.readInt32() : int32_t(stream.readInt16());
    }
    // Before this version the single-line mark is taken from kLegacyFit alone, replacing whatever
    // the height suggested above.
    if (v < kVersionTextSingleLineBit) {
        mTextFlags = uint8_t((mTextFlags & ~kSingleLine) | ((mTextFlags & kLegacyFit) != 0 ? kSingleLine : 0));
    }
    countTabColumns();
    // Old leaders sit in the middle of the text's data, so they must be consumed here or the later
    // fields would be read from the wrong place.
    if (v < kVersionTextArrowGone && (v >= kVersionTextArrowRecord || (mTextFlags & kLegacyArrow) != 0)) {
        readLegacyLeaders(stream, v);
    }
    if (v >= kVersionTextHyperlink) {
        mHyperlink = stream.readString();
    }
    if (v >= kVersionTextBoxVector) {
        const uint8_t f = stream.readUInt8();
        mTextFlags = uint8_t((mTextFlags & kLegacyArrow) | (f & kStoredTextFlags));
        // In files before this version the top bit does not count and the text is shown.
        const bool hidden = v >= kVersionTextHiddenTrusted && (f & kHiddenBit) != 0;
        mFitFlags = uint8_t(hidden ? (mFitFlags | kHidden) : (mFitFlags & ~kHidden));
    }
    if (v >= kVersionTextFitFlags) {
        const uint8_t g = stream.readUInt8();
        // Keeps the hidden state just taken from the flags byte and replaces the other fit bits.
        mFitFlags = uint8_t((mFitFlags & kHidden) | ((g & kStoredFitBits) << 1));
    }
    if (v >= kVersionTextBoxPart) {
        mLeftMargin = stream.readDouble();
        mTopMargin = stream.readDouble();
        mRightMargin = stream.readDouble();
        mBottomMargin = stream.readDouble();
    } else {
        mLeftMargin = mRightMargin = kOldSideMarginRatio * getAverageCharWidth();
        mTopMargin = mBottomMargin = 0.0;
    }
    if (v < kVersionTextCounted) {
        // The oldest files keep the text's characters after the rest of the
        // text: the header gave only their count, held as that many NULs.
        if (!mText.empty()) {
            const size_t length = mText.size();
            // One byte more than the count is read, for the closing NUL: a count of 5 takes 6
            // bytes. The words then end at the first NUL found.
            stream.checkCount(int64_t(length) + 1, 1);
            std::string bytes(length + 1, '\0');
            stream.readBytes(bytes.data(), bytes.size());
            bytes[length] = '\0';
            mText.assign(bytes.c_str());
        }
        // Without a tab there are no cells, so these files lose the grid flag.
        if (v < kVersionTextStopRecords && mText.find('\t') == std::string::npos) {
            mTextFlags = uint8_t(mTextFlags & ~kGrid);
        }
        // Counted again because the words and the grid flag may have changed since the first
        // count.
        countTabColumns();
    }
    if (v < kVersionTextBoxPart) {
        if ((mTextFlags & kSingleLine) != 0 && splitLines().size() >= 2) {
            mTextFlags = uint8_t(mTextFlags & ~kSingleLine);
        }
        // The stored height has served its purpose; the length goes to zero with the direction
        // kept, and fitToText works out the box anew.
        setAxis(pvector(getAxis().getStart(), Vector2(getAxisDirection(STARTV).dx, getAxisDirection(STARTV).dy, 0.0)));
        fitToText();
    }
    return stream;
}

// Reads the leaders of an old text and fills in what the version lacked. The additions must be
// complete before handOverLeaders passes the record on to the text.
void textObj::readLegacyLeaders(baseIOStream& stream, int32_t v)
{
    arrowObj record;
    record.read(stream, v);
    if (v < kVersionTextLegacyArrowSize) {
        record.setSize(int16_t(std::lround(getTextSize() * gLengthSubdivisions)));
        record.setStyle(11);
    }
    if (v < kVersionTextLegacyArrowPair) {
        // The second arrow is the first one moved down the plan.
        const double step = std::min(2.0 * gUnitsPerFoot, getWidth() / 2.0);
        record.setTip(1, Location2(record.tipAt(0).x, record.tipAt(0).y - step));
        record.setKnee(1, Location2(record.kneeAt(0).x, record.kneeAt(0).y - step));
        record.setStraight(1, true);
        record.setCount(1);
    }
    record.handOverLeaders(stream, *this);
}

baseIOStream& textObj::readTextIdentity(baseIOStream& stream)
{
    return RelativeReferenceOwner::readIdentity(stream);
}

// Sets the width and length of the box to the measured extent of the words. createLegacyTextRecord
// calls it after any tab stop record has been read.
void textObj::fitLegacyBox(int32_t version)
{
    constexpr double kAxisTolerance = 2.220446e-14;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    getTextExtent(x1, y1, x2, y2);
    const double w = x2 - x1;
    const double h = y1 - y2;
    const Vector2 d = getAxisDirection(STARTV);
    Location2 s = getAxis().getStart();
    if (version < kVersionTextSingleLineBit) {
        const double half = (w - getWidth()) / 2.0;
        if (std::fabs(d.dy) < kAxisTolerance) {
            s.x += half;
        } else if (std::fabs(d.dx) < kAxisTolerance) {
            s.y += half;
        }
    }
    setWidth(w);
    // The length is kept positive by turning the direction instead: a height of -2 along (0, -1)
    // becomes a length of 2 along (0, 1).
    setAxis(pvector(s, h < 0.0 ? Vector2(-d.dx, -d.dy, -h) : Vector2(d.dx, d.dy, h)));
    if (version < kVersionLegacyTextFlagsKept) {
        mTextFlags = uint8_t(mTextFlags & ~(kGrid | kColumnTitles | kHeading));
    }
}
