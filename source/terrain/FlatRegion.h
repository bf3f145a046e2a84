#pragma once
// Flat regions of the terrain: inside its outline the ground is level at
// the mean height the terrain has along the outline.
#include "terrain/TerrainModifier.h"

namespace TerrainSpace {

class FlatRegion : public TerrainModifier {
public:
    VISITABLE_AS(FlatRegion, polyLineS2)

    FlatRegion() = default;
    // The source's outline; with copyLoops each further loop of an outer
    // source becomes a flat region of its own, chained as a loop.
    FlatRegion(const polyLine& source, bool copyLoops);
    // A copy; with copyLoops of its further loops too.
    FlatRegion(const FlatRegion& source, bool copyLoops);
    FlatRegion& operator=(const FlatRegion&) = delete;

    int16_t which() const override { return 261; }
    int16_t getRecordType() const override { return 261; }
    // "Flat Region"
    int32_t getTypeNameStringId() const override { return 8349; }
    int32_t getTypeNameStringId2() const override { return 6261; }
    bool isWrittenAsRecord() const override { return isNotContained(); }
    lobject* clone() const override { return new FlatRegion(*this, false); }
    // The flat region dialog (defined beside it, so that the terrain needs
    // no window).
    int32_t openDialog(edit& controller) override;
    FlatRegion* copyWithLoops() const { return new FlatRegion(*this, true); }

    // The level the region holds (the polyline's elevation).
    double getLevel() const { return getElevation(); }

    // Samples the terrain along the outline (this region leaving the points
    // alone meanwhile) and takes the mean as its level; without samples the
    // level stays.
    void prepare(Terrain& terrain) override;
    // A point inside or within 0.001 of the outline takes the level.
    void modifyHeight(Location3& point) override;

    // The polyline data alone: a flat region stores nothing of its own.
    baseIOStream& read(baseIOStream& stream) override { return polyLineS2::read(stream); }
    baseIOStream& write(baseIOStream& stream) override { return polyLineS2::write(stream); }

private:
    bool mBusy = false;
};

} // namespace TerrainSpace
