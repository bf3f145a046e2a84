#pragma once
// The settings of the temporary dimensions shown while objects are edited:
// which faces of walls and openings they locate, whether they measure to
// centres, and which object families show extent dimensions.
#include <cstdint>

class baseIOStream;

class TempDimenDefaults {
public:
    // Family flags.
    static constexpr int32_t kCadObjects = 0x02;
    static constexpr int32_t kRoofs = 0x04;
    static constexpr int32_t kCabinets = 0x10;

    // The five stored switches and modes, in their stored order. The size and
    // the family flags are not stored: reading keeps them.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    uint8_t mWallFaceSwitch = 0;
    uint8_t mOpeningFaceSwitch = 0;
    int32_t mWallFacesMode = 1;
    int32_t mOpeningFacesMode = 2;
    uint8_t mCentreSwitch = 0;
    double mSize = 48.0;
    int32_t mFamilyFlags = kRoofs;

    bool cadObjectsFlag() const { return (mFamilyFlags & kCadObjects) != 0; }
    bool roofsFlag() const { return (mFamilyFlags & kRoofs) != 0; }
    bool cabinetsFlag() const { return (mFamilyFlags & kCabinets) != 0; }

    // Whether the temporary dimensions show while objects are edited: the
    // flag handed to an object's edit feedback. Not stored; plans start with
    // them shown.
    bool isShown() const { return mShown; }
    void setShown(bool on) { mShown = on; }

    bool operator==(const TempDimenDefaults&) const = default;

private:
    bool mShown = true;
};
