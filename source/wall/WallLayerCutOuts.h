#pragma once
// The holes the openings of a wall cut in one of its layers, as outlines in
// the wall's elevation frame (x along the wall line from its start, y the
// height).
#include <cstdint>
#include <vector>

#include "wall/WallLayerOutline.h"

class BumpOutWindow;
class WallLayerPiece;
class mullOpening;
class opening;

class CutOutOpenings {
public:
    explicit CutOutOpenings(const WallLayerPiece& piece) : mPiece(piece) {}

    // Appends one closed outline per opening that cuts this layer: the
    // rectangle of the opening's width about its place along the wall,
    // between its bottom and top heights above the floor it stands on, or
    // the opening's own outline when its head is arched or shaped or its
    // bottom not level; widened, shifted and lowered by the opening's
    // rough-opening allowances in layers of plain material. A mulled unit
    // cuts one outline for each of its windows and doors and one for each
    // mullion between them (unless it is arched or set to cut one hole).
    // Nothing without a plan.
    void run(std::vector<ElevationLoop>& cutOuts) const;

    // The index of the layer of the part that the opening's cut is keyed
    // to, or -1 for none (a recessed opening seen from a main layer that is
    // neither the part's first nor its last).
    int32_t cutLayerFor(const opening& placed) const;
    // The opening's cut is keyed to this layer.
    bool isCutLayerFor(const opening& placed) const;
    // Whether the opening makes a hole in this layer: every opening does,
    // but a recessed one only in the layers its cut is keyed to.
    bool cutsThisLayer(const opening& placed) const;

    // The outline of one opening's hole in this layer; a bay's or a
    // bow's reaches a foot lower under a raised unit, and a third of a foot
    // higher over one under the ceiling, in the layers on the face it
    // stands out of.
    ElevationLoop makeCutOutline(const opening& placed) const;

private:
    // The holes of a mulled unit: one for each of its openings and one for
    // each mullion between them.
    void addUnitCutOuts(const mullOpening& unit, std::vector<ElevationLoop>& cutOuts) const;
    // Whether this layer lies wholly on the face of the wall the unit
    // stands out of.
    bool onOutFace(const BumpOutWindow& unit) const;

    const WallLayerPiece& mPiece;
};
