#pragma once
// How far the end edges of a wall part's first and last layers reach: a
// free wall end is wrapped by the first layer, which then covers the end
// of the whole part.
#include "wall/WallLayerOutline.h"

class WallLayerPiece;

class WallLayerEnds {
public:
    explicit WallLayerEnds(const WallLayerPiece& piece) : mPiece(piece) {}

    // Shapes the edge of the layer's outline at index i: the edge value
    // (ElevationEdge::value2) becomes how far across the part the layer
    // reaches around the wall end there, and the edge moves out by the
    // layer's thickness to make room for it.
    void shapeEndEdge(ElevationLoop& outline, size_t i) const;
    void shapeEndEdges(ElevationLoop& outline) const;

    // The first layer at a free end of the wall: true when it was wrapped.
    bool extendAtJoin(ElevationLoop& outline, size_t i) const;
    // The first or last layer where the wall goes on in line into a wall
    // whose surface on the layer's side lies further in: the layer covers
    // the step between the two surfaces. True when it was extended.
    bool extendToNeighbour(ElevationLoop& outline, size_t i) const;
    // Gives edge i the value; nothing when the layer is already that thick.
    // With slopeFlag the edge moves out by the layer's thickness.
    bool setEdgeValue(ElevationLoop& outline, size_t i, double value, bool slopeFlag) const;

private:
    // Whether a wall of the floor below rises above, or one of the floor
    // above reaches below, the point one module out from the edge's middle.
    bool continuedOnOtherFloor(const ElevationEdge& edge) const;
    // Whether a slanted edge lies on a height made by another object (not
    // by a platform that builds no faces).
    bool liesOnMadeHeight(const ElevationEdge& edge) const;

    const WallLayerPiece& mPiece;
};
