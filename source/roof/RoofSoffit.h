#pragma once
// The soffit layer of a roof plane: the boards under the plane's overhang.
// It makes the soffit pieces of the plane once per build and keeps them, so
// that the 3D build, the friezes and whoever else asks share one set, and
// it turns them into boards with the closure pieces under their eaves.
#include <cstdint>
#include <memory>
#include <vector>

#include "roof/Roof.h"
#include "roof/RoofLayer.h"

class plan3D;
class genPlanInfo;

class RoofSoffit : public RoofLayer {
public:
    // The face kind of every soffit face.
    static constexpr int32_t kFaceKindSoffitLayer = 72;
    // The layer index the soffit faces carry: the plane's lowest surface.
    static constexpr int32_t kSoffitLayerIndex = 3;

    explicit RoofSoffit(Roof* owner);

    bool isCovering() const override { return false; }
    bool isSoffit() const override { return true; }
    int32_t getFaceKind() const override { return kFaceKindSoffitLayer; }
    // The plane's resolved "Soffit/Eave" material with its plan's defaults;
    // -32768 when the plane lies on no floor plan or the plan has no
    // defaults (the defaults given are not used: the plane's own plan
    // answers).
    int16_t getMaterialNumber(const genPlanInfo* defaults) const override;

    // Where the layer lies: a soffit plane's surface the soffit thickness
    // below it, any other plane's lowest surface (the bottom of its ceiling
    // framing).
    Roof::Surface getPlacement() const;

    // The soffit pieces of the plane, made the first time they are asked
    // for and kept until the outlines are reset.
    const Roof::SoffitPieces& getOutlines();
    // Makes the pieces into the list: nothing without roof defaults or
    // without soffits on the plane; sloped pieces take the pitch and height
    // of their soffit plane; on a plane with level soffits the eave edges
    // of level pieces move out by the soffit thickness and the pieces that
    // are boxed leave the plane lines they were fitted along.
    void buildOutlines(Roof::SoffitPieces& list);
    // How many times the outlines were made since the layer was made.
    int32_t getOutlineBuilds() const { return mOutlineBuilds; }
    bool areOutlinesBuilt() const { return mOutlinesBuilt; }
    // The next request makes the outlines again.
    void resetOutlines();
    // Stretches of piece edges that get no closure piece, found while the
    // outlines were made.
    const Roof::RangeList& getRanges() const { return mRanges; }

    // The layer's solid as faces of the model: for every piece a board the
    // soffit thickness deep under its soffit plane (top, bottom and sides),
    // and on a plane with level soffits the closure pieces of its boxed
    // pieces. Answers the faces built.
    int32_t addFaces(plan3D& model);
    // The closure pieces of one boxed piece: under each of its edges that
    // runs against the baseline and lies along a wall or (with level
    // soffits) is marked for closure, a block from the soffit up to the
    // roof, as thick as the soffit (closure) or as the plane's fascia board
    // (else). Answers the faces built.
    int32_t addClosurePieces(plan3D& model, const Roof& piece, bool closure);
    // Whether the piece edge gets a closure piece.
    bool isClosureEdge(const Line& edge) const;

private:
    int32_t addBoard(plan3D& model, const Roof& piece, int16_t material);

    Roof::SoffitPieces mOutlines;
    Roof::RangeList mRanges;
    bool mOutlinesBuilt = false;
    int32_t mOutlineBuilds = 0;
};
