// A window's stored record: the opening part, then the window's own part.
#include <array>
#include <cstddef>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/nwindow.h"

namespace {

constexpr int16_t kWindowSizeFromDefault = 32766;
constexpr int16_t kWindowNoMaterial = -32768;
constexpr int16_t kWindowSymbolCount = 5;
// Lites in the movable sash and in the fixed part, one by one.
constexpr uint32_t kWindowNewLites = 3;

template <size_t N>
void writeWindowShorts(baseIOStream& stream, const std::array<int16_t, N>& values)
{
    for (const int16_t value : values) {
        stream.writeInt16(value);
    }
}

template <size_t N>
void readWindowShorts(baseIOStream& stream, std::array<int16_t, N>& values, size_t count = N)
{
    for (size_t i = 0; i < count && i < N; ++i) {
        values[i] = stream.readInt16();
    }
}

} // namespace

nwindow::StoredSashSettings nwindow::newWindowSashSettings()
{
    StoredSashSettings settings;
    settings.sashSizes.fill(kWindowSizeFromDefault);
    settings.sashMaterial = kWindowNoMaterial;
    settings.lites = kWindowNewLites;
    settings.shutterMaterial = kWindowNoMaterial;
    settings.sills = {static_cast<uint8_t>(gStepsPerInch), static_cast<uint8_t>(gStepsPerInch)};
    settings.sashWidths.fill(kWindowSizeFromDefault);
    settings.frameSizes.fill(kWindowSizeFromDefault);
    settings.treatmentPositions.fill(kWindowSizeFromDefault);
    settings.exteriorSashMaterial = kWindowNoMaterial;
    return settings;
}

baseIOStream& nwindow::write(baseIOStream& stream)
{
    opening::write(stream);
    const StoredSashSettings kept = mStoredSashSettings.value_or(newWindowSashSettings());
    stream.writeUInt8(kept.windowType);
    writeWindowShorts(stream, kept.sashSizes);
    stream.writeInt16(kept.sashMaterial);
    stream.writeUInt32(kept.lites);
    stream.writeInt16(kept.spareSetting);
    stream.writeUInt32(kept.treatments);
    stream.writeInt16(kept.shutterWidth);
    stream.writeInt16(kept.shutterMaterial);
    stream.writeInt16(kept.movableSash);
    stream.writeUInt8(kept.sills[0]);
    stream.writeUInt8(kept.sills[1]);
    stream.writeUInt32(uint32_t(kept.upperStyleFlags) << 16 | mStyleFlags);
    stream.writeInt16(kept.litePattern);
    writeWindowShorts(stream, kept.sashWidths);
    writeWindowShorts(stream, kept.frameSizes);
    stream.writeInt16(kWindowSymbolCount);
    for (int i = 0; i < kWindowSymbolCount; ++i) {
        stream.writeUInt8(0); // symbol
    }
    writeWindowShorts(stream, kept.symbolStates);
    writeWindowShorts(stream, kept.treatmentPositions);
    stream.writeInt16(kept.exteriorSashMaterial);
    return stream;
}

baseIOStream& nwindow::read(baseIOStream& stream)
{
    if (!holdsCurrentRecord(stream)) {
        pending::readRecord(stream, kClassName, getRecordType());
        return stream;
    }
    opening::read(stream);
    if (getTopHeight() == 0) {
        setTopHeight(80 * gStepsPerInch);
        setBottomHeight(44 * gStepsPerInch);
    }
    StoredSashSettings kept = newWindowSashSettings();
    kept.windowType = stream.readUInt8();
    readWindowShorts(stream, kept.sashSizes);
    kept.sashMaterial = stream.readInt16();
    kept.lites = stream.readUInt32();
    kept.spareSetting = stream.readInt16();
    kept.treatments = stream.readUInt32();
    kept.shutterWidth = stream.readInt16();
    kept.shutterMaterial = stream.readInt16();
    kept.movableSash = stream.readInt16();
    kept.sills[0] = stream.readUInt8();
    kept.sills[1] = stream.readUInt8();
    const uint32_t flags = stream.readUInt32();
    kept.upperStyleFlags = static_cast<uint16_t>(flags >> 16);
    kept.litePattern = stream.readInt16();
    readWindowShorts(stream, kept.sashWidths);
    readWindowShorts(stream, kept.frameSizes);
    int16_t symbols = stream.readInt16();
    if (symbols != kWindowSymbolCount) {
        getMessagingSystem().assertionFailed(__FILE__, __LINE__, -1, "numSyms == wnSymbolCount");
        symbols = 0;
    }
    for (int i = 0; i < symbols; ++i) {
        if (stream.readUInt8() != 0) {
            lobject* symbol = readObject(stream);
            if (symbol != nullptr && !isNullObject(symbol)) {
                delete symbol;
            }
        }
    }
    readWindowShorts(stream, kept.symbolStates, static_cast<size_t>(symbols));
    readWindowShorts(stream, kept.treatmentPositions);
    kept.exteriorSashMaterial = stream.readInt16();

    mStoredSashSettings = kept;
    mStyleFlags = static_cast<uint16_t>(flags);
    // A window too low to hold a sash stands 6 nominal inches below its top.
    if (getTopHeight() - getBottomHeight() < 4 * gStepsPerInch) {
        setBottomHeight(getTopHeight() - 6 * gStepsPerInch);
    }
    // The corner marks give way to a casing shared with the neighbour.
    if ((getStateFlags() & 0x1) != 0) {
        mStyleFlags &= static_cast<uint16_t>(~0x40u);
    }
    if ((getStateFlags() & 0x2) != 0) {
        mStyleFlags &= static_cast<uint16_t>(~0x80u);
    }
    return stream;
}
