// A window's stored record: the opening part, then the window's own part,
// read from every layout down to the oldest files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/TaggedObjectStream.h"
#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"

namespace {

// An old size byte: 255 takes the default window's size.
int16_t windowSizeByte(uint8_t value)
{
    return value == 255 ? opening::kSizeFromDefault : static_cast<int16_t>(value);
}

// A size stored as a byte in older files and as 16 bits from the version.
int16_t readWindowSize(baseIOStream& stream, int32_t wideFrom)
{
    // The version decides whether one byte or two are consumed, so a wrong limit here shifts all
    // the fields that follow.
    return stream.getVersion() < wideFrom ? windowSizeByte(stream.readUInt8()) : stream.readInt16();
}

} // namespace

nwindow::nwindow(Document*)
{
    setTopHeight(defaultTopHeight());
    setBottomHeight(44 * gStepsPerInch);
}

void nwindow::setLitesAcross(int16_t count)
{
    // Bits 5 to 7 hold the count less one: 3 is stored as 2, which is 0x40 in the word. The clamp
    // takes counts outside 1 to 8 to the nearest end, so that none spills into the neighbouring
    // bits.
    const auto stored = static_cast<uint32_t>(std::clamp<int32_t>(count - 1, 0, 7));
    mLiteSettings = (mLiteSettings & ~(0x7u << 5)) | (stored << 5);
}

void nwindow::setLitesVertical(int16_t count)
{
    // Same coding as for the lites across, in bits 2 to 4: 3 gives 0x8.
    const auto stored = static_cast<uint32_t>(std::clamp<int32_t>(count - 1, 0, 7));
    mLiteSettings = (mLiteSettings & ~(0x7u << 2)) | (stored << 2);
}

void nwindow::setFrameSize(int n, int16_t value)
{
    if (n < 0 || n >= kFrameSizeCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ind < 10");
        return;
    }
    mFrameSizes[static_cast<size_t>(n)] = value;
}

void nwindow::setSymbolStateOf(int n, int16_t state)
{
    if (n < 0 || n >= kSymbolCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "num >= 0 && num < wnSymbolCount");
        return;
    }
    // A state other than 0, 1 or the default marker is stored as 0.
    mSymbolState[static_cast<size_t>(n)] = state == 0 || state == 1 || state == kSizeFromDefault ? state : 0;
}

baseSymbol* nwindow::getWindowSymbol(int n) const
{
    if (n < 0 || n >= kSymbolCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && index < wnSymbolCount");
        return nullptr;
    }
    // The window keeps ownership; the pointer is null for an empty slot.
    return mWindowSymbols[static_cast<size_t>(n)].value.get();
}

void nwindow::setWindowSymbol(int n, std::unique_ptr<baseSymbol> symbol)
{
    // With a bad index the symbol passed in is destroyed with the parameter, and no slot changes.
    if (n < 0 || n >= kSymbolCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && index < wnSymbolCount");
        return;
    }
    mWindowSymbols[static_cast<size_t>(n)].value.reset(symbol.release());
}

baseIOStream& nwindow::write(baseIOStream& stream)
{
    // One layout is written, without tags between the fields, so the order and widths here must
    // match the branches readWindowPart takes for the newest version. A new field needs a version
    // limit there.
    opening::write(stream);
    stream.writeUInt8(mWindowType);
    stream.writeInt16(mSashDepth);
    stream.writeInt16(mSashSideWidth);
    stream.writeInt16(mSashBottomWidth);
    stream.writeInt16(mSashMaterial);
    stream.writeUInt32(mLiteSettings);
    stream.writeInt16(mAuxSetting);
    stream.writeUInt32(mTreatmentFlags);
    stream.writeInt16(mShutterWidth);
    stream.writeInt16(mShutterMaterial);
    stream.writeInt16(mMovableSashSize);
    stream.writeUInt8(mSillProjection[0]);
    stream.writeUInt8(mSillProjection[1]);
    stream.writeUInt32(mWindowFlags);
    stream.writeInt16(mLitePattern);
    stream.writeInt16(mSashTopWidth);
    stream.writeInt16(mSashMiddleWidth);
    for (const int16_t size : mFrameSizes) {
        stream.writeInt16(size);
    }
    stream.writeInt16(kSymbolCount);
    for (const OwnedCopy<baseSymbol>& symbol : mWindowSymbols) {
        // A presence byte goes before each slot's object, so an empty slot costs one byte and the
        // reader knows whether an object follows.
        stream.writeUInt8(symbol.value ? 1 : 0);
        if (symbol.value) {
            symbol.value->writeObject(stream);
        }
    }
    for (const int16_t state : mSymbolState) {
        stream.writeInt16(state);
    }
    for (const int16_t position : mTreatmentPositions) {
        stream.writeInt16(position);
    }
    stream.writeInt16(mExteriorSashMaterial);
    return stream;
}

baseIOStream& nwindow::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for windows: the window
    // keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    // The opening part must come first, in the stream and in effect: readWindowPart goes on to use
    // the heights, state flags and shape check it leaves behind.
    opening::read(stream);
    readWindowPart(stream);
    return stream;
}

void nwindow::readWindowPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const int16_t nominalInch = gStepsPerInch;
    // A top height of 0 is taken as not set, and both heights are then replaced, even if a bottom
    // height was read.
    if (getTopHeight() == 0) {
        setTopHeight(80 * nominalInch);
        setBottomHeight(44 * nominalInch);
    }
    if (v < kVersionWindowSillSlope) {
        setSillSlope(0);
    }
    mWindowType = stream.readUInt8();
    if (v < kVersionOpeningUnpadded) {
        stream.skip(1);
    }
    mSashDepth = readWindowSize(stream, kVersionWindowWideSizes);
    mSashSideWidth = readWindowSize(stream, kVersionWindowWideSizes);
    // The bottom width went from 16 bits to a byte and back to 16 bits. In the first layout 255
    // still marks the default window's size; in the last it is an ordinary size.
    if (v < kVersionWindowSashBottomByte || v >= kVersionOpeningLongHeights) {
        const int16_t bottom = stream.readInt16();
        mSashBottomWidth = v < kVersionWindowSashBottomByte && bottom == 255 ? kSizeFromDefault : bottom;
    } else {
        mSashBottomWidth = windowSizeByte(stream.readUInt8());
    }
    // Kept until the movable sash size is settled further down; it stays 0 if the record has no
    // such byte.
    uint8_t oldMovableSash = 0;
    if (v < kVersionWindowMovableSashWide) {
        oldMovableSash = stream.readUInt8();
    }
    // The colour comes before its material byte in old records, so it is held here until the two
    // can be upgraded together.
    uint8_t sashColour = 255;
    if (v < kVersionOpeningEightSizes) {
        sashColour = stream.readUInt8();
        const uint8_t oldFlags = stream.readUInt8();
        // The lite pattern shared this byte with the flags, in its low three bits: 0x2B gives
        // pattern 3 and flags 0x28.
        if (v < kVersionOpeningArchTypes) {
            mLitePattern = static_cast<int16_t>(oldFlags & 0x7);
            mWindowFlags = oldFlags & ~0x7u;
        } else {
            mWindowFlags = oldFlags;
        }
    } else {
        mSashMaterial = stream.readInt16();
    }
    mLiteSettings = v < kVersionOpeningSecondFlags ? stream.readUInt8() : stream.readUInt32();
    mAuxSetting = v < kVersionOpeningLongHeights ? stream.readUInt8() : stream.readInt16();
    mTreatmentFlags = v < kVersionOpeningSecondFlags ? stream.readUInt8() : stream.readUInt32();
    uint8_t shutterColour = 255;
    if (v < kVersionOpeningUnpadded) {
        shutterColour = stream.readUInt8();
    }
    if (v < kVersionWindowShutterWidthWide) {
        // Older shutter widths were kept in coarser steps.
        mShutterWidth = static_cast<int16_t>(stream.readUInt8() * (gUseMetric != 0 ? 10 : 4));
    } else {
        mShutterWidth = stream.readInt16();
    }
    if (v < kVersionOpeningEightSizes) {
        const uint8_t sashMaterial = stream.readUInt8();
        const uint8_t shutterMaterial = stream.readUInt8();
        upgradeLegacyMaterialByte(sashMaterial, sashColour, v, &mSashMaterial);
        upgradeLegacyMaterialByte(shutterMaterial, shutterColour, v, &mShutterMaterial);
    } else {
        mShutterMaterial = stream.readInt16();
    }
    // A shaped top of more than four points was damage: the window's layer
    // and shutter material are not trusted either.
    if (wasShapeCountDamaged()) {
        setKindValue(0);
        // The old index must be withdrawn before the field is overwritten, or it would be lost.
        getClr2Matl().withdraw(&mShutterMaterial);
        mShutterMaterial = kMaterialFromDefault;
    }
    if (v < kVersionWindowMovableSashWide) {
        stream.skip(2);
    }
    if (v < kVersionWindowMovableSashStored) {
        // The old byte counted whole units: 3 becomes 3 times gLengthSubdivisions.
        mMovableSashSize = static_cast<int16_t>(oldMovableSash * gLengthSubdivisions);
        setParentO(nullptr);
    } else {
        mMovableSashSize = stream.readInt16();
    }
    const bool hasTrimSizes = v >= kVersionOpeningTrimSizes;
    if (hasTrimSizes) {
        if (v < kVersionOpeningUnpadded) {
            stream.skip(2);
        } else {
            mSillProjection[0] = stream.readUInt8();
            mSillProjection[1] = stream.readUInt8();
        }
        // The four bytes are passed over because the flags of such a record were already taken
        // from the single byte above.
        if (v < kVersionOpeningArchTypes) {
            stream.skip(4);
        } else {
            mWindowFlags = stream.readUInt32();
        }
        // Between these two versions the pattern sat in the low three bits of the wide flags and
        // had no field of its own; before and after them it is a separate 16-bit value.
        if (v >= kVersionOpeningArchTypes && v < kVersionOpeningSecondFlags) {
            mLitePattern = static_cast<int16_t>(mWindowFlags & 0x7);
            mWindowFlags &= ~0x7u;
        } else {
            mLitePattern = stream.readInt16();
        }
    }
    const bool hasFrameSizes = v >= kVersionOpeningMuntinWidth;
    if (hasFrameSizes) {
        mSashTopWidth = readWindowSize(stream, kVersionWindowWideSizes);
        mSashMiddleWidth = readWindowSize(stream, kVersionWindowWideSizes);
        if (v < kVersionWindowMovableSashWide) {
            stream.skip(4);
        }
        for (size_t i = 0; i < mFrameSizes.size(); ++i) {
            if (v < kVersionWindowFrameSizesWide) {
                const uint8_t byte = stream.readUInt8();
                // The reductions and the inset were stored 128 higher.
                const bool raised = i <= 2 || i == 7;
                // The marker 255 is tested before the shift. Otherwise a byte of 120 means -8 at
                // indexes 0, 1, 2 and 7, and 120 at the others.
                mFrameSizes[i] = byte == 255 ? kSizeFromDefault : static_cast<int16_t>(raised ? byte - 128 : byte);
            } else {
                mFrameSizes[i] = stream.readInt16();
            }
        }
    }
    if (v < kVersionOpeningUnpadded) {
        // Unused bytes at the end of the old fixed part: 2 where the trim sizes are present
        // without the frame sizes, 12 in the other cases.
        stream.skip(hasTrimSizes && !hasFrameSizes ? 2 : 12);
    }

    int16_t symbols = 0;
    // convertAfterRead reads a record for each nonzero entry, so references from an earlier read
    // must not remain.
    mOldSymbolRefs.fill(0);
    if (v >= kVersionOpeningLongHeights) {
        symbols = stream.readInt16();
        if (symbols != kSymbolCount) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "numSyms == wnSymbolCount");
            // The loops for the symbols and for their states both run to this number, so zero
            // passes over both.
            symbols = 0;
        }
        for (int i = 0; i < symbols; ++i) {
            if (stream.readUInt8() == 0) {
                mWindowSymbols[static_cast<size_t>(i)].value.reset();
                continue;
            }
            lobject* object = readObject(stream);
            auto* symbol = dynamic_cast<baseSymbol*>(object);
            // An object of another class is reported and deleted here, since no slot will own it;
            // the null object is left alone. In both cases the slot ends up empty.
            if (symbol == nullptr && object != nullptr && !isNullObject(object)) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
                delete object;
            }
            mWindowSymbols[static_cast<size_t>(i)].value.reset(symbol);
        }
    } else if (v >= kVersionWindowSymbols) {
        // The old references to symbol records that follow the window's
        // record; those records are not read here.
        symbols = v >= kVersionWindowFiveSymbols ? kSymbolCount : kSymbolCount - 1;
        // Records with one symbol fewer leave the last slot's reference at 0, so no record is
        // looked for on its behalf.
        for (int i = 0; i < symbols; ++i) {
            mOldSymbolRefs[static_cast<size_t>(i)] = stream.readInt32();
        }
    }
    if (v >= kVersionWindowSymbols) {
        for (int i = 0; i < symbols; ++i) {
            mSymbolState[static_cast<size_t>(i)] = stream.readInt16();
        }
        for (int16_t& position : mTreatmentPositions) {
            position = stream.readInt16();
        }
        // Outside a wall the default markers of these older records turn into plain zeros; the
        // default object keeps its markers.
        if (v < kVersionWindowTreatmentPositionsKept && getWall() == nullptr && !isDefaultObject()) {
            std::replace(mTreatmentPositions.begin(), mTreatmentPositions.end(), kSizeFromDefault, int16_t{0});
        }
    } else if (getWall() == nullptr) {
        // The positions a new window in no wall stands with.
        mTreatmentPositions[0] = mTreatmentPositions[1] = mTreatmentPositions[2] = nominalInch;
        mTreatmentPositions[3] = mTreatmentPositions[4] = static_cast<int16_t>(12 * nominalInch);
        // The last position lies 12 nominal inches beyond the window's width, which is first
        // converted to stored steps.
        mTreatmentPositions[5] =
            static_cast<int16_t>(std::lround(getWidth() * gLengthSubdivisions) + 12 * nominalInch);
    }
    if (v < kVersionWindowFrameSizesKept) {
        // The sizes of such records are read above to keep the stream in step and then dropped. A
        // window in a wall follows the default window; one outside a wall gets fixed values
        // instead, which is why this fill comes first.
        mSashTopWidth = mSashMiddleWidth = kSizeFromDefault;
        mFrameSizes.fill(kSizeFromDefault);
        if (getWall() == nullptr) {
            mSashTopWidth = mSashMiddleWidth = mSashSideWidth;
            mFrameSizes.fill(0);
            mFrameSizes[9] = static_cast<int16_t>(nominalInch / 8);
        }
        mWindowFlags |= 0x3000;
    }
    // A window too low to hold a sash stands 6 nominal inches below its top
    // (worked out wide: a damaged file's heights may lie at the ends of the
    // range).
    const int64_t top = getTopHeight();
    // With the top at 80 nominal inches and the bottom at 78, the gap of 2 is too small and the
    // bottom moves to 74. A bottom above the top gives a negative gap and is caught as well.
    if (top - getBottomHeight() < 4 * nominalInch) {
        setBottomHeight(static_cast<int32_t>(
            std::max<int64_t>(top - 6 * nominalInch, std::numeric_limits<int32_t>::min())));
    }
    // The corner marks give way to a casing shared with the neighbour.
    if ((getStateFlags() & 0x1) != 0) {
        mWindowFlags &= ~0x40u;
    }
    if ((getStateFlags() & 0x2) != 0) {
        mWindowFlags &= ~0x80u;
    }
    if (v < kVersionWindowSymbolStatesCurrent) {
        // Older records wrote 2 for a state taken from the default; it must become the marker, as
        // 2 is not among the states setSymbolStateOf accepts.
        std::replace(mSymbolState.begin(), mSymbolState.end(), int16_t{2}, kSizeFromDefault);
    }
    if (v >= kVersionWindowExteriorSash) {
        mExteriorSashMaterial = stream.readInt16();
    } else {
        // Older records have no exterior sash material, so it is derived from the casing or the
        // sash. This has to stay after the sash material has been read or upgraded.
        mExteriorSashMaterial = (getStateFlags() & 0x10) != 0 ? getCasingMaterial(1) : mSashMaterial;
    }
}

void nwindow::convertAfterRead(pictIO& file)
{
    constexpr long long kSymbolRecordMissing = 314002837;
    for (size_t i = 0; i < mOldSymbolRefs.size(); ++i) {
        // The old reference's value is not used beyond being nonzero: it says that a symbol record
        // follows, and those records are taken from the file in slot order.
        if (mOldSymbolRefs[i] == 0) {
            continue;
        }
        // Cleared before the read, so a second call does not consume records again, even if this
        // one fails.
        mOldSymbolRefs[i] = 0;
        if (baseSymbol* symbol = baseSymbol::readFollowingRecord(file)) {
            setWindowSymbol(static_cast<int>(i), std::unique_ptr<baseSymbol>(symbol));
        } else {
            // A missing record is reported and the loop goes on; the slot keeps what it had.
            reportInternalError(__FILE_NAME__, __LINE__, kSymbolRecordMissing);
        }
    }
    // The opening's own conversion gets the file after the window's symbol records have been
    // consumed; calling it earlier would change the position they are read from if it reads
    // records too.
    opening::convertAfterRead(file);
}
