// A window's stored record: the opening part, then the window's own part.
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/nwindow.h"

namespace {

constexpr int16_t kWindowSizeFromDefault = 32766;
constexpr int16_t kWindowNoMaterial = -32768;
constexpr int16_t kWindowSymbolCount = 5;
constexpr int kWindowFrameSizeCount = 10;
constexpr int kWindowTreatmentPositionCount = 8;
// Lites in the movable sash and in the fixed part, one by one.
constexpr uint32_t kWindowNewLites = 3;

void writeWindowShorts(baseIOStream& stream, int16_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        stream.writeInt16(value);
    }
}

void skipWindowShorts(baseIOStream& stream, int count)
{
    for (int i = 0; i < count; ++i) {
        stream.readInt16();
    }
}

} // namespace

baseIOStream& nwindow::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeUInt8(0);                                   // window type
    writeWindowShorts(stream, kWindowSizeFromDefault, 3);   // sash depth, side and bottom widths
    stream.writeInt16(kWindowNoMaterial);                   // sash
    stream.writeUInt32(kWindowNewLites);
    stream.writeInt16(0);                                   // spare setting
    stream.writeUInt32(0);                                  // shutters and treatments
    stream.writeInt16(0);                                   // shutter width
    stream.writeInt16(kWindowNoMaterial);                   // shutters
    stream.writeInt16(0);                                   // movable sash size
    stream.writeUInt8(static_cast<uint8_t>(gStepsPerInch)); // interior sill
    stream.writeUInt8(static_cast<uint8_t>(gStepsPerInch)); // exterior sill
    stream.writeUInt32(mStyleFlags);
    stream.writeInt16(0);                                 // lite pattern
    writeWindowShorts(stream, kWindowSizeFromDefault, 2); // sash top and middle widths
    writeWindowShorts(stream, kWindowSizeFromDefault, kWindowFrameSizeCount);
    stream.writeInt16(kWindowSymbolCount);
    for (int i = 0; i < kWindowSymbolCount; ++i) {
        stream.writeUInt8(0);
    }
    writeWindowShorts(stream, 0, kWindowSymbolCount);
    writeWindowShorts(stream, kWindowSizeFromDefault, kWindowTreatmentPositionCount);
    stream.writeInt16(kWindowNoMaterial); // exterior sash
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
    stream.readUInt8();
    skipWindowShorts(stream, 3 + 1);
    stream.readUInt32();
    stream.readInt16();
    stream.readUInt32();
    skipWindowShorts(stream, 3);
    stream.readUInt8();
    stream.readUInt8();
    const uint32_t flags = stream.readUInt32();
    skipWindowShorts(stream, 1 + 2 + kWindowFrameSizeCount);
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
    skipWindowShorts(stream, symbols + kWindowTreatmentPositionCount + 1);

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
