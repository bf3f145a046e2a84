#pragma once
// Opening symbols: the library symbol of a door, a window or a doorway. It
// adds to the symbol the outline of the hole the unit cuts into its wall
// (the heights of its top at up to four points along the width), the
// sub-openings of a unit made of several panels, which of them are door
// leaves, and the height of those leaves.
#include <array>
#include <cstdint>

#include "symbols/baseSymbol.h"

class openSymbol : public baseSymbol {
public:
    static constexpr const char* kClassName = "openSymbol";
    static constexpr int16_t kType = 115;
    static constexpr int kProfileHeights = 4;
    static constexpr int kProfilePositions = 2;
    static constexpr int kUnits = 5;

    // The defaults: a flat top 40 inches high, one sub-opening as wide as
    // the symbol, door leaves 80 inches high.
    explicit openSymbol(Document* document);
    openSymbol(const openSymbol& other) = default;
    openSymbol& operator=(const openSymbol&) = delete;

    VISITABLE_AS(openSymbol, baseSymbol)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new openSymbol(*this); }
    baseSymbol* clone(bool detach, Document* target) const override;

    // The symbol's data, then the hole profile and the sub-openings: 32-bit
    // values from 900 on, 16-bit ones before; the old fixture layout up to
    // 308. A profile or unit count beyond its array is refused as damaged.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // --- The hole profile, in the caller's fine units ------------------------------------
    int32_t getProfileHeight(int n) const;
    void setProfileHeight(int n, int32_t value);
    double getProfileHeightModel(int n) const { return getProfileHeight(n) * gFineStep(); }
    virtual int32_t setProfileHeightModel(int n, double height);
    int32_t getProfilePosition(int n) const;
    void setProfilePosition(int n, int32_t value);
    virtual int16_t getProfileCount() const { return mProfileCount; }
    void setProfileCount(int16_t count) { mProfileCount = count; }

    // --- Sub-openings -----------------------------------------------------------------------
    // 0 for an index outside 0..4.
    int32_t getUnitOffset(int i) const;
    int32_t getUnitWidth(int i) const;
    void setUnit(int i, int32_t offset, int32_t width);
    uint8_t getUnitCount() const { return mUnitCount; }
    void setUnitCount(uint8_t count) { mUnitCount = count; }
    uint8_t getDoorUnitMask() const { return mDoorUnitMask; }
    void setDoorUnitMask(uint8_t mask) { mDoorUnitMask = mask; }
    int32_t getDoorHeight() const;

    // Unset profile heights take the symbol's height; a single sub-opening
    // takes the symbol's width.
    virtual void normalizeProfile();

    // The window and door element kinds of the mesh's numbered materials
    // become the named parts ("Glass", "Trim (Exterior)", ...), the faces
    // renumbered to them; exterior lites get a reversed inner twin.
    void buildMaterialPartsFromMesh(genPlanInfo* info, const sym3DDxf& mesh) override;

private:
    static double gFineStep();
    void readOldRecordTail(baseIOStream& stream);

    std::array<int32_t, kProfileHeights> mProfileHeights{};
    std::array<int32_t, kProfilePositions> mProfilePositions{};
    int16_t mProfileCount = 2;
    std::array<int32_t, kUnits> mUnitOffsets{};
    std::array<int32_t, kUnits> mUnitWidths{};
    uint8_t mUnitCount = 1;
    uint8_t mDoorUnitMask = 0;
    int32_t mDoorHeight = 0;
};
