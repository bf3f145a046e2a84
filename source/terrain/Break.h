#pragma once
// Terrain break lines.
#include "cad/polyLine.h"
#include "model/PendingObject.h"
#include "terrain/TerrainPolyline.h"

namespace TerrainSpace {

// A line along which the ground may bend or step: the polyline itself, the
// points the terrain samples along it, and the lines of the ground on its
// two sides (side 0 and side 1), which a retaining wall sets to its faces.
class Break : public PendingObject<Break, "TerrainSpace::Break", 271, 271, polyLineS2> {
public:
    Break() = default;
    Break(const Break&) = default;
    Break& operator=(const Break&) = delete;
    lobject* clone() const override { return new Break(*this); }

    // The sampled line is built again from the polyline at the spacing.
    void refreshSampled(double spacing) { mSampled.buildFrom(*this, spacing); }
    TerrainPolyline& getSampled() { return mSampled; }
    const TerrainPolyline& getSampled() const { return mSampled; }
    // Side 0 or 1 (any other the side 1 line).
    TerrainPolyline& getSide(int side) { return mSides[side == 0 ? 0 : 1]; }
    const TerrainPolyline& getSide(int side) const { return mSides[side == 0 ? 0 : 1]; }

    // How far beyond its open ends the break still separates the ground,
    // fading out (model units).
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    // Ten times the shared 16-bit length constant.
    static constexpr double kDefaultWidth = 120.0;

private:
    double mWidth = kDefaultWidth;
    TerrainPolyline mSampled;
    TerrainPolyline mSides[2];
};

} // namespace TerrainSpace
