#pragma once
// The framing settings of a wall.
#include <array>
#include <cstdint>

#include "model/TypedObject.h"

class wallFrameSpec : public TypedObject<wallFrameSpec, "wallFrameSpec", 227> {
public:
    // New settings take the defaults of the current unit system.
    wallFrameSpec();

    // Stored form: the newest layout is written (187 bytes); every older
    // layout is read. A record without data (written before the settings
    // were stored) keeps the defaults.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new wallFrameSpec(*this); }

    // --- Wall framing (lengths in divisions) -------------------------------------
    int16_t studThickness = 24;
    int16_t studSpacing = 256;
    int16_t topPlateCount = 2;
    int16_t bottomPlateCount = 1;
    int16_t topPlateThickness = 24;
    int16_t bottomPlateThickness = 24;
    int16_t headerPlyThickness = 24;
    int16_t headerPlyCount = 2;
    int16_t sillCount = 1;
    int16_t sillThickness = 24;
    // The thin member that stands for a trimmer where none fits.
    int16_t fillerThickness = 12;
    // Openings narrower than the first limit get one trimmer a side, than
    // the second two, wider ones three.
    std::array<int16_t, 2> trimmerWidthLimits{1600, 3200};
    // The header table: the depth of the first entry whose width limit the
    // opening stays below. It is used when the room above an opening, less
    // the top plates, is more than headerTableMinSpace; otherwise the header
    // fills the room.
    std::array<int16_t, 5> headerWidthLimits{352, 640, 816, 1536, 32766};
    std::array<int16_t, 5> headerDepths{56, 88, 120, 184, 184};
    int16_t headerTableMinSpace = 193;
    // The most trimmers beside a bay or bow window.
    uint8_t bayTrimmerLimit = 0;
    // The framing member type, 0 to 9.
    int16_t memberType = 0;
    // Plate ends are cut square at the panel corners instead of mitred
    // (any value but 0; the byte is kept as stored).
    uint8_t plateEndsVertical = 0;
    // The next rebuild frames every wall (a one-shot request, never stored).
    bool buildRequested = false;
    // The rebuild frames walls whenever some wall part has changed layers.
    uint8_t buildForFramedTypes = 0;
    // Corner reaches: with plainCornerReaches the plates of a wall reach to
    // where its core faces cross the neighbour's, nothing more; with
    // equalSideReaches both faces of a wall reach equally far.
    uint8_t plainCornerReaches = 0;
    uint8_t equalSideReaches = 0;
    // Bit 2 mirrors the framing elevation, bit 4 turns corner directions
    // before they are ordered, bit 64 asks for mid-height blocking in walls
    // that are not interior, bit 128 in interior walls, bit 256 gives the
    // members the framing material of their wall type.
    static constexpr uint16_t kMirrorElevation = 2;
    static constexpr uint16_t kTurnCornerDirections = 4;
    static constexpr uint16_t kBlockOtherWalls = 64;
    static constexpr uint16_t kBlockInteriorWalls = 128;
    static constexpr uint16_t kWallTypeMaterial = 256;
    uint16_t options = 16;
    // Materials-list entries of framing members (bit 1), and new blocking
    // flagged as such in a framing detail (bit 16, on by default).
    static constexpr uint16_t kFramingInMaterials = 1;
    static constexpr uint16_t kFlagNewBlocking = 16;
    bool hasOption(uint16_t bit) const { return (options & bit) != 0; }

    // The three framing values (in integer units) that the door and window
    // defaults of older files take over; files since the old rough-opening
    // gaps went no longer store them.
    static constexpr int kOpeningValueCount = 3;
    int16_t getOpeningValue(int n) const { return mOpeningValues.at(static_cast<size_t>(n)); }
    void setOpeningValue(int n, int16_t value) { mOpeningValues.at(static_cast<size_t>(n)) = value; }
    // The part of an old combined top-and-bottom rough-opening gap that
    // goes below a window: the bottom weight over the sum of the two weights
    // (the last two opening values), or 1 when that sum is below 1.
    double getLegacyBottomGapShare() const;

    // The 16 level records of 8 bytes, stored as they stand (bytes 54 to 181
    // of the stored settings). The first 13 are the framing hardware table
    // of the materials list, one 8-byte entry per class (0 floor, 1 ceiling, 2 roof
    // framing, 3 to 5 the three kinds of wall framing, 6 blocking, 8
    // blocking runs, 9 floor, 10 wall and 12 roof sheathing). In an entry,
    // bytes 0 and 1 are the fixed amounts of the class's first and second
    // hardware item, bytes 2 and 3 their amounts per 16 feet of length, and
    // byte 6 adds a third item.
    static constexpr int kHardwareClassCount = 13;
    static constexpr int kLevelRecordCount = 16;
    using HardwareEntry = std::array<uint8_t, 8>;
    HardwareEntry getHardwareEntry(int hardwareClass) const
    {
        return hardwareClass >= 0 && hardwareClass < kHardwareClassCount
                   ? mHardware[static_cast<size_t>(hardwareClass)]
                   : HardwareEntry{};
    }
    void setHardwareEntry(int hardwareClass, const HardwareEntry& entry)
    {
        if (hardwareClass >= 0 && hardwareClass < kHardwareClassCount) {
            mHardware[static_cast<size_t>(hardwareClass)] = entry;
        }
    }

    // Any of the 16 level records; a number outside them reads as zeros
    // and changes nothing.
    HardwareEntry getLevelRecord(int n) const
    {
        return n >= 0 && n < kLevelRecordCount ? mHardware[static_cast<size_t>(n)] : HardwareEntry{};
    }
    void setLevelRecord(int n, const HardwareEntry& record)
    {
        if (n >= 0 && n < kLevelRecordCount) {
            mHardware[static_cast<size_t>(n)] = record;
        }
    }

private:
    std::array<int16_t, kOpeningValueCount> mOpeningValues{8, 16, 8};
    std::array<HardwareEntry, kLevelRecordCount> mHardware{};
};
