#pragma once
// Terrain break lines.
#include "cad/polyLine.h"
#include "model/TypedObject.h"
#include "terrain/TerrainObject.h"
#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainPolyline.h"

namespace TerrainSpace {

// A line along which the ground may bend or step: the polyline itself, the
// points the terrain samples along it, and the lines of the ground on its
// two sides (side 0 and side 1), which a retaining wall sets to its faces.
class Break : public TypedObject<Break, "TerrainSpace::Break", 271, 271, polyLineS2>, public TerrainObject {
public:
    // The break distance is ten of the unit system's feet.
    Break();
    // A copy with the source's lines and distance; linked to no terrain
    // until it is placed.
    Break(const Break& other);
    Break& operator=(const Break&) = delete;
    // Leaves its terrain (the heights wait for a rebuild).
    ~Break() override;
    lobject* clone() const override { return new Break(*this); }

    // "Terrain Break".
    int32_t getTypeNameStringId() const override { return 8700; }
    // Breaks are not managed objects of an architectural block.
    bool isManagedObject() const override { return false; }
    // The polyline, then (from 1092) the break distance; the sampled and
    // side lines are not stored (the terrain build makes them again).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // What follows the polyline part, by the stream's version.
    void readOwnPart(baseIOStream& stream);

    // A break feeds the terrain's elevation data; outside its terrain's
    // plan list it tells the terrain of no change. Joining a plan links it
    // to that plan's own terrain.
    Feeds getTerrainFeed() const override { return Feeds::ElevationData; }
    bool isOutsidePlan() const override;
    void joinPlan(basePlan* plan) override;

    // The sampled line is built again from the polyline at the spacing.
    void refreshSampled(double spacing) { mSampled.buildFrom(*this, spacing); }
    TerrainPolyline& getSampled() { return mSampled; }
    const TerrainPolyline& getSampled() const { return mSampled; }
    // Side 0 or 1 (any other the side 1 line).
    TerrainPolyline& getSide(int side) { return mSides[side == 0 ? 0 : 1]; }
    const TerrainPolyline& getSide(int side) const { return mSides[side == 0 ? 0 : 1]; }

    // The line itself and its copies one model unit to its right and to its
    // left, arcs cut into straight pieces no shorter than the step: the
    // surface takes the two sides as edges, so that the ground may bend
    // between them. Not stored; the terrain build makes them again.
    void rebuildPolygons(double minStep);
    const TerrainPolygon& getCentrePolygon() const { return mCentre; }
    const TerrainPolygon& getRightPolygon() const { return mRight; }
    const TerrainPolygon& getLeftPolygon() const { return mLeft; }

    // How far beyond its open ends the break still separates the ground,
    // fading out (model units).
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
private:
    double mWidth;
    TerrainPolyline mSampled;
    TerrainPolyline mSides[2];
    TerrainPolygon mCentre;
    TerrainPolygon mRight;
    TerrainPolygon mLeft;
};

} // namespace TerrainSpace
