#pragma once
// The document's one set of foundation settings: the kind of foundation and
// the sizes of its walls, footings, piers and slab, kept as default object 26
// of its per-plan defaults and edited by the Build Foundation command.
#include <array>
#include <cstdint>

#include "model/Visitor.h"
#include "model/lobject.h"

class basePlan;

class foundation : public lobject {
public:
    VISITABLE_AS(foundation, lobject)
    static constexpr const char* kClassName = "foundation";
    static constexpr int16_t kTypeNumber = 29;
    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }

    // The defaults, in stored units (integer steps of a nominal inch) of the
    // unit system in force when the object is made.
    foundation();
    foundation(const foundation& other);
    foundation& operator=(const foundation&) = delete;
    lobject* clone() const override { return new foundation(*this); }

    // The newest layout: nine 16-bit sizes, the flags, the two byte arrays,
    // the slab thickness, the eight heights, the sill allowance and the
    // reserved length (60 bytes). Reading takes every older layout; a record
    // cut short throws the stream's error and leaves the object as it was.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // How the foundation is built.
    static constexpr int16_t kWallsWithFootings = 0;
    // The walls stand on piers: they have no footings.
    static constexpr int16_t kPiers = 1;
    // A monolithic slab: no piers, the foundation rooms become slabs.
    static constexpr int16_t kSlab = 2;
    int16_t getKind() const { return foundationKind; }
    void setKind(int16_t value) { foundationKind = value; }

    // Flag bits: set in every new object; a slab floor carried by stem
    // walls; an old file whose fifth first-array value was 0.
    static constexpr uint32_t kNewObjectFlag = 2;
    static constexpr uint32_t kStemWallSlab = 8;
    static constexpr uint32_t kOldPierFlag = 16;
    uint32_t getFlags() const { return flags; }
    void setFlags(uint32_t value) { flags = value; }

    int16_t getWallThickness() const { return wallThickness; }
    void setWallThickness(int16_t value) { wallThickness = value; }
    int16_t getWallHeight() const { return wallHeight; }
    void setWallHeight(int16_t height) { wallHeight = height; }
    int16_t getFootingWidth() const { return footingWidth; }
    void setFootingWidth(int16_t value) { footingWidth = value; }
    int16_t getPierWidth() const { return pierWidth; }
    void setPierWidth(int16_t value) { pierWidth = value; }
    int16_t getPierDepth() const { return pierDepth; }
    void setPierDepth(int16_t value) { pierDepth = value; }
    int16_t getPierSpacing() const { return pierSpacing; }
    void setPierSpacing(int16_t value) { pierSpacing = value; }
    int16_t getFootingHeight() const { return footingHeight; }
    void setFootingHeight(int16_t value) { footingHeight = value; }
    int16_t getWallTypeIndex() const { return wallTypeIndex; }
    void setWallTypeIndex(int16_t value) { wallTypeIndex = value; }
    // The thickness of the slab, taken off the wall height for the
    // foundation floor's ceiling height.
    int16_t getSlabThickness() const { return slabThickness; }
    void setSlabThickness(int16_t thickness) { slabThickness = thickness; }
    // Taken off wall heights, solids and framing while positive.
    int16_t getSillAllowance() const { return sillAllowance; }
    void setSillAllowance(int16_t value) { sillAllowance = value; }
    int16_t getReservedLength() const { return reservedLength; }
    void setReservedLength(int16_t value) { reservedLength = value; }

    // The eight values of each array the dialog keeps. An index above 7
    // fails the check "element < 8": a get answers 0, a set stores nothing.
    static constexpr uint32_t kArraySize = 8;
    uint8_t getFirstByte(uint32_t element) const;
    void setFirstByte(uint32_t element, uint8_t value);
    uint8_t getSecondByte(uint32_t element) const;
    void setSecondByte(uint32_t element, uint8_t value);
    int16_t getHeight(uint32_t element) const;
    void setHeight(uint32_t element, int16_t value);

private:
    int16_t wallThickness;
    int16_t wallHeight;
    int16_t foundationKind = kWallsWithFootings;
    int16_t footingWidth;
    int16_t pierWidth;
    int16_t pierDepth;
    int16_t pierSpacing;
    int16_t footingHeight;
    int16_t wallTypeIndex = 0;
    uint32_t flags = kNewObjectFlag;
    std::array<uint8_t, kArraySize> firstByteArray{2, 2, 2, 2, 0, 0, 0, 0};
    std::array<uint8_t, kArraySize> secondByteArray{4, 4, 4, 4, 4, 4, 4, 4};
    int16_t slabThickness;
    std::array<int16_t, kArraySize> heightArray{};
    int16_t sillAllowance;
    int16_t reservedLength;

    void copyValues(const foundation& other);
};

// The foundation settings of the plan's document; a failed check and null
// when the plan has no defaults or they hold no foundation.
foundation* getDefaultFoundation(const basePlan* plan);
// The same without the check, for callers to whom none is an answer.
foundation* findDefaultFoundation(const basePlan* plan);
