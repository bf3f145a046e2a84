#pragma once
// Where the faces of a wall layer end at the wall's corners. The join code
// clips every layer boundary of a wall part where other walls meet it; a
// layer's face ends where its boundary's clipped lines end.
#include <array>

class WallLayerPiece;

class LayerPieceEnds {
public:
    explicit LayerPieceEnds(WallLayerPiece& piece) : mPiece(piece) {}

    // Distances along the wall line: side-0 face start, side-0 face end,
    // side-1 face start, side-1 face end. A wall without a plan keeps 0 and
    // its length.
    void computeEndPositions(double positions[4]) const;
    // max(0.3 nominal inch, (highest - lowest) / 6).
    static double spreadTolerance(double lowest, double highest);

private:
    WallLayerPiece& mPiece;
};
