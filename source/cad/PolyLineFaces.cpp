// Prisms of closed polylines in a plan's 3D model.
#include "cad/PolyLineFaces.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>

#include "cabinets/MaterialClass.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "cad/polyLineSplit.h"
#include "error/VixException.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// A piece whose absolute area is not above this gets no face, so slivers left by the cutting do
// not reach the model.
constexpr double kMinPieceArea = 0.00001;

// Tags the face even when there is no list to put it in; the list only borrows the pointer.
void file(Face* face, uint8_t tag, std::vector<Face*>* list)
{
    face->mTag = tag;
    if (list != nullptr) {
        list->push_back(face);
    }
}

// The outline with its arcs cut into straight pieces at 7.5 degrees, for
// upright faces; null when that fails.
std::unique_ptr<polyLineS> uprightPieces(const polyLineS& outline)
{
    return std::unique_ptr<polyLineS>(outline.toSegments(7.5, 0.0, DBL_MAX));
}

// Calls make with the edge, its index and the corners (bottom start, bottom
// end, top end, top start) of an upright quad on each edge of the straight
// outline that is no seam and has length.
template <typename Make>
void forEachUprightQuad(const polyLineS& straight, double bottom, double top, Make&& make)
{
    const std::vector<Line*> edges = straight.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Line* edge = edges[i];
        // The negated test passes over edges of zero, negative or undefined length alike. The
        // index still counts skipped edges, so make receives the edge's place in the straight
        // outline and not a running number of quads.
        if ((edge->getFlags() & kSeamEdge) != 0 || !(edge->getLength() > 0.0)) {
            continue;
        }
        const Location2 s = edge->getStart();
        const Location2 e = edge->getEndPoint(ENDV);
        // An edge from (0, 0) to (10, 0) with bottom 2 and top 5 gives (0, 0, 2), (10, 0, 2), (10,
        // 0, 5), (0, 0, 5). The vector is made anew for each edge, so make may move it away.
        std::vector<Location3> corners{{s.x, s.y, bottom}, {e.x, e.y, bottom}, {e.x, e.y, top}, {s.x, s.y, top}};
        make(*edge, i, corners);
    }
}

} // namespace

bool isSpecialFaceCategory(int32_t category)
{
    return isMaterialClassCategory(category) || category == 36 || category == 37;
}

void addPlaneFaces(plan3D& model, const polyLineS& polyline, lobject* owner, double z, int32_t materialIndex,
                   int32_t category, bool asOnePiece, int16_t kind, uint8_t tag, std::vector<Face*>* list)
{
    std::vector<std::unique_ptr<polyLineS>> pieces;
    if (asOnePiece) {
        // The copy lets both cases share one owning list and one loop below.
        pieces.emplace_back(new polyLineS(polyline, false, true));
    } else {
        splitIntoSimplePieces(polyline, pieces, 0.0);
    }
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        if (!(std::fabs(piece->getArea()) > kMinPieceArea)) {
            continue;
        }
        // The two lists run in step: visible[i] tells whether the edge that starts at points[i] is
        // drawn.
        std::vector<Location3> points;
        std::vector<uint8_t> visible;
        for (const Line* edge : piece->getEdges()) {
            const Location2 start = edge->getStart();
            // Only the start of each edge is taken, since its end is the next edge's start. An arc
            // would therefore come out as its chord, and addFlatFace straightens the outline
            // before it calls here.
            points.emplace_back(start.x, start.y, z);
            visible.push_back((edge->getFlags() & kSeamEdge) != 0 ? 0 : 1);
        }
        if (points.size() < 3) {
            continue;
        }
        Face* face = model.addPolygonFace(points.data(), visible.data(), static_cast<int32_t>(points.size()), false,
                                          -1, kind, 0, owner, false);
        // The face keeps the index in 16 bits, while setFaceAttributes receives it in full.
        face->mMaterialIndex = static_cast<int16_t>(materialIndex);
        model.setFaceAttributes(*face, materialIndex, category, 0);
        file(face, tag, list);
    }
}

void addFlatFace(plan3D& model, const polyLineS& polyline, lobject* owner, double z, int16_t kind,
                 int32_t materialIndex, int32_t category, bool isBottom, uint8_t tag, std::vector<Face*>* list)
{
    // An outline that is empty or open encloses nothing, so the model and the list stay as they
    // were.
    if (polyline.numEdges() == 0 || !polyline.isClosed()) {
        return;
    }
    const std::unique_ptr<polyLineS> straight(polyline.toSegments(7.5, 0.0, DBL_MAX));
    if (straight == nullptr) {
        return;
    }
    // New faces are gathered here first because the bottom mark belongs on them alone: the
    // caller's list may be null or already hold other faces.
    std::vector<Face*> made;
    addPlaneFaces(model, *straight, owner, z, materialIndex, category, false, kind, tag, &made);
    for (Face* face : made) {
        face->mBottom = isBottom;
        if (list != nullptr) {
            list->push_back(face);
        }
    }
}

void addSideFaces(plan3D& model, const polyLineS& outline, lobject* owner, int32_t category, int32_t materialIndex,
                  double top, double thickness, uint8_t tag, int16_t option, std::vector<Face*>* list)
{
    const double bottom = top - thickness;
    // No thickness means no sides. A negative thickness passes and puts bottom above top: top 10
    // and thickness -2 give quads between 12 and 10.
    if (bottom == top) {
        return;
    }
    const std::unique_ptr<polyLineS> straight = uprightPieces(outline);
    if (straight == nullptr) {
        return;
    }
    // Each face with the edge it stands on.
    std::vector<std::pair<Face*, const Line*>> sides;
    // The stored edge pointers lead into straight, which has to live until the joins below are
    // done.
    forEachUprightQuad(*straight, bottom, top, [&](const Line& edge, size_t index, std::vector<Location3>& corners) {
        auto face = std::make_unique<Face>(4);
        face->getVertices() = std::move(corners);
        face->mEdgeFlags = 0xF;
        face->updateBounds();
        face->mOption = option;
        face->mSide = true;
        face->setOwner(owner);
        // The model takes the face over here; from now on only the returned pointer may be used.
        Face* filed = model.addFace(std::move(face));
        model.setFaceAttributes(*filed, materialIndex, category, static_cast<int32_t>(index));
        file(filed, tag, list);
        sides.emplace_back(filed, &edge);
    });
    // A join with the previous face is smooth where the edge runs on from
    // the one before it without a corner and without turning left.
    auto join = [](Face& before, Face& after, const Line& edge) {
        // There are three outcomes: without line flag 0 the join is sharp on both faces, with it
        // and no turn marker the two are smooth and linked, and with both flags this join leaves
        // the pair unmarked.
        if ((edge.getLineFlags() & Line::kLineFlag0) == 0) {
            after.mSharpStart = true;
            before.mSharpEnd = true;
        } else if ((edge.getFlags() & kTurnMarker) == 0) {
            before.mSmooth = true;
            after.mSmooth = true;
            // The links are list indexes and not pointers, so join can run only on faces that have
            // been added to the model.
            before.mNextSide = after.mListIndex;
            after.mPrevSide = before.mListIndex;
        }
    };
    // An edge of no length made no quad, so the quads on either side of it meet here as
    // neighbours.
    for (size_t i = 1; i < sides.size(); ++i) {
        join(*sides[i - 1].first, *sides[i].first, *sides[i].second);
    }
    // On a closed outline the last quad also meets the first. A single quad is left out, as it
    // would be joined to itself.
    if (sides.size() > 1 && straight->isClosed()) {
        join(*sides.back().first, *sides.front().first, *sides.front().second);
    }
}

void addBandFaces(plan3D& model, const polyLineS& path, double bottom, double top, int32_t kind, FaceObject* owner,
                  int32_t objectNumber)
{
    // Unlike addSideFaces, a band with top at or below bottom makes nothing.
    if (!(top > bottom)) {
        return;
    }
    const std::unique_ptr<polyLineS> straight = uprightPieces(path);
    if (straight == nullptr) {
        return;
    }
    forEachUprightQuad(*straight, bottom, top, [&](const Line&, size_t, std::vector<Location3>& corners) {
        model.addPolygonFace(corners.data(), nullptr, 4, false, objectNumber, kind, 0, owner, true);
    });
}

void addExtrusionFaces(plan3D& model, const FaceRequest& request)
{
    if (request.polyline == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    const polyLineS& poly = *request.polyline;
    const bool special = isSpecialFaceCategory(request.category);
    // A tag in the request counts only with kTagged; otherwise the faces are tagged 0.
    const uint8_t tag = (request.parts & FaceRequest::kTagged) != 0 ? request.tag : 0;
    // A loop that lies in another one gets no top or bottom of its own, because the flat faces are
    // cut from the outer loop together with its holes. Its sides can still be asked for.
    if (!poly.isContained()) {
        int16_t kind = 100;
        if ((request.parts & FaceRequest::kTop) != 0) {
            kind = special ? 8 : (request.category == 66 ? 101 : 100);
            addFlatFace(model, poly, request.owner, request.top, kind, request.materialIndex, request.category,
                        false, tag, request.list);
        }
        if ((request.parts & FaceRequest::kBottom) != 0) {
            // The kind carries over from the top: category 66 gives 101 here when a top was made
            // too, and 100 when the bottom is made alone. A special category gives 8 above and 9
            // below.
            addFlatFace(model, poly, request.owner, request.top - request.thickness, special ? 9 : kind,
                        request.materialIndex, request.category, true, tag, request.list);
        }
    }
    if ((request.parts & FaceRequest::kSides) != 0) {
        addSideFaces(model, poly, request.owner, request.category, request.materialIndex, request.top,
                     request.thickness, tag, (request.parts & FaceRequest::kSideOption) != 0 ? 1 : 0, request.list);
    }
}

void addPolyLineS2Faces(plan3D& model, polyLineS2& polyline, lobject* owner, int32_t materialIndex)
{
    const ScopedPlan3DFaceBuild build(model);
    const uint8_t kind = polyline.getPolyType();
    const int32_t category = kind == 1 ? 87 : (kind == 24 ? 108 : 66);
    // This changes the polyline itself, and it stays closed afterwards. Left open, it would get
    // sides but no top or bottom.
    if (!polyline.isClosed()) {
        polyline.setClosed(true);
    }
    FaceRequest request;
    request.polyline = &polyline;
    request.owner = owner;
    request.category = category;
    request.materialIndex = materialIndex;
    request.top = polyline.getElevation();
    request.thickness = polyline.getThickness();
    request.parts = FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides;
    addExtrusionFaces(model, request);
}
