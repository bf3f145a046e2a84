#pragma once
// The holes the openings of a wall cut in one of its layers, as outlines in
// the wall's elevation frame (x along the wall line from its start, y the
// height).
#include <vector>

#include "wall/WallLayerOutline.h"

class WallLayerPiece;

class CutOutOpenings {
public:
    explicit CutOutOpenings(const WallLayerPiece& piece) : mPiece(piece) {}

    // Appends one closed outline per opening of the wall to cutOuts: the
    // rectangle of the opening's width about its place along the wall,
    // between its bottom and top heights. Nothing without a plan.
    void run(std::vector<ElevationLoop>& cutOuts) const;

private:
    const WallLayerPiece& mPiece;
};
