#pragma once
// Platform openings: gaps along a wall, railings' among them.
#include <array>
#include <cstdint>

#include "model/TypedObject.h"
#include "openings/opening.h"

class platOpen : public TypedObject<platOpen, "platOpen", 54, 54, opening> {
public:
    explicit platOpen(Document* document) : TypedObject(document) {}
    // An opening over [start, end] along the wall (not yet in its list:
    // Wall::addOpening links it), of the kind value given.
    platOpen(Document* document, double start, double end, int16_t kind, const Wall* wall);

    // A copy keeps the flags and sits in no wall.
    lobject* clone() const override
    {
        auto* copy = new platOpen(*this);
        copy->setWall(nullptr);
        return copy;
    }
    int32_t getTypeNameStringId() const override { return 6054; }
    bool platformQuery() const override { return true; }
    // A platform's gap in a wall is drawn by nothing and never picked: a
    // click there finds the wall or what else stands in it.
    void findHit(FindInfo&, FindInfoResult&) override {}

    // Five flag bytes, each 0 or 1: the first two set by the platform
    // builders, no hole on the wall side coded 1, none on side 0, and a fifth
    // that is only kept. An opening with none of the first four set is a
    // plain gap of its wall.
    static constexpr int kFlagCount = 5;
    static constexpr int kFlagSkipSide1 = 2;
    static constexpr int kFlagSkipSide0 = 3;
    // The fifth byte: an opening that marks it is no gap the framing of the
    // floors beside takes in.
    static constexpr int kFlagExtra = 4;
    // The first two flag bytes tell where an opening came from: a roof
    // edge of a platform other than a floor, or a floor platform's edge.
    static constexpr int kFlagFromRoofEdge = 0;
    static constexpr int kFlagFromFloorEdge = 1;
    uint8_t getFlagByte(int index) const
    {
        return index >= 0 && index < kFlagCount ? mFlagBytes[size_t(index)] : 0;
    }
    void setFlagByte(int index, uint8_t value)
    {
        if (index >= 0 && index < kFlagCount) {
            mFlagBytes[size_t(index)] = value;
        }
    }
    bool hasAnyFlagByte() const { return mFlagBytes[0] != 0 || mFlagBytes[1] != 0 || mFlagBytes[2] != 0 || mFlagBytes[3] != 0; }
    // The walls lay such openings out again at each update.
    bool isAutomatic() const { return !hasAnyFlagByte(); }
    // The opening's left and right ends along its wall.
    double getLeftEnd() const { return getPositionAlong() - getWidth() / 2.0; }
    double getRightEnd() const { return getPositionAlong() + getWidth() / 2.0; }
    // Files up to version 1442 kept the five flags in bits 0 to 4 of the
    // opening's flag word: they become the flag bytes and leave the word.
    void takeFlagsFromFlagWord();

    // The rise of a stair opening across its width (signed, in length
    // steps): positive rises toward the wall's start.
    int16_t getRise() const { return mRise; }
    void setRise(int16_t rise) { mRise = rise; }

    // The record: the opening part, then the five flag bytes. Records of
    // earlier builds that wrote nothing read nothing.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    std::array<uint8_t, kFlagCount> mFlagBytes{};
    int16_t mRise = 0;
};
