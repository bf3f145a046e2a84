#pragma once
// The values the symbol object dialog edits on a working copy of its
// object: the size fields and their limits, the room on both sides, and
// what OK does to the object (its side that touched a wall stays there).
#include <cstdint>
#include <memory>

class cabinet;

class CabinetDialogValues {
public:
    // Takes a working copy of the object and measures the room beside it.
    explicit CabinetDialogValues(cabinet& object);
    ~CabinetDialogValues();
    CabinetDialogValues(const CabinetDialogValues&) = delete;
    CabinetDialogValues& operator=(const CabinetDialogValues&) = delete;

    // Integer length units, as the fields show them.
    int32_t getHeight() const { return mHeight; }
    int32_t getWidth() const { return mWidth; }
    int32_t getDepth() const { return mDepth; }
    int32_t getFloorToBottom() const { return mFloorToBottom; }
    int32_t getRightGap() const { return mRightGap; }
    int32_t getLeftGap() const { return mLeftGap; }
    int32_t getFreeSpan() const { return mFreeSpan; }
    cabinet& getWorkingCopy() { return *mCopy; }

    // A finished field: a value that could not be read (readable false) or
    // a negative size changes nothing; others are limited and taken. Each
    // answers the value the field shows after.
    int32_t editHeight(int32_t value, bool readable = true);
    int32_t editFloorToBottom(int32_t value, bool readable = true);
    int32_t editWidth(int32_t value, bool readable = true);
    int32_t editDepth(int32_t value, bool readable = true);

    // Whether the size fields can be edited: not for a block member.
    bool sizeFieldsEnabled() const;
    // The object's manufacturer locks its sizes.
    bool isLocked() const { return mLocked; }

    // The follow flag (terrain, roof or ceiling) of the working copy.
    bool getFollows() const;
    void setFollows(bool follows);
    // The mirrored flag of the working copy's symbol; false without one.
    bool hasSymbol() const;
    bool getReversed() const;
    void setReversed(bool reversed);
    // The symbol back at its own size: its scales 1, the working copy as
    // wide, deep and high as the symbol, on the same floor to bottom.
    void resetToSymbolSize();

    // A sprinkler head's spray: the angle in radians (0..2 pi, a stored
    // full circle of 0 degrees shows as 2 pi) and the radius in plan units.
    bool hasSprinkler() const { return mSprinkler; }
    double getSprayAngle() const { return mSprayAngle; }
    void setSprayAngle(double radians);
    double getSprayRadius() const { return mSprayRadius; }
    void setSprayRadius(double radius) { mSprayRadius = radius; }

    // OK: the object takes the working copy's sizes, follow flag, reversal
    // and spray; a side that touched a wall or cabinet keeps touching it
    // when the width changed.
    void apply(cabinet& object) const;

private:
    void readWorkingValues();

    std::unique_ptr<cabinet> mCopy;
    int32_t mHeight = 0;
    int32_t mWidth = 0;
    int32_t mDepth = 0;
    int32_t mFloorToBottom = 0;
    int32_t mOpeningWidth = 0;
    int32_t mRightGap = 0;
    int32_t mLeftGap = 0;
    int32_t mFreeSpan = 0;
    bool mLocked = false;
    bool mSprinkler = false;
    double mSprayAngle = 0.0;
    double mSprayRadius = 0.0;
};
