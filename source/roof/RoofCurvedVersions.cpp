// The curved-edge versions of a roof plane: per layer surface, a copy of the
// plane whose edges that meet a neighbour along a curve follow that curve,
// kept while the plane's edges stay as they were, and drawn in plan in
// place of the straight-edged plane.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/curveRoofJoins.h"
#include "roof/roofEd.h"

namespace {

// Layers run from 0 to 3. The value 4 itself is the request to getCurvedPlane for all of them.
constexpr int32_t kVersionLayers = 4;
// Two points closer than this are one.
constexpr double kVersionGap = 1.1920929e-7;

// Finds an edge by its address, not its geometry. Positions shift as edges are inserted and
// removed, so the code below looks an edge up again instead of keeping its index.
int32_t versionIndexOf(const polyLine& polygon, const Line* edge)
{
    for (int32_t i = 0; i < polygon.numEdges(); ++i) {
        if (!polygon.isEdgeSlotEmpty(i) && &polygon.getLine(i) == edge) {
            return i;
        }
    }
    return -1;
}

// A copy of the edge for a piece of the curve: its record without curves,
// marked as made from one.
Line* versionPieceOf(const Line& edge, const pvector& segment, int32_t ctype, int32_t source)
{
    // The caller owns the piece until insertEdge takes it.
    auto* piece = dynamic_cast<Line*>(edge.clone());
    if (piece == nullptr) {
        return nullptr;
    }
    // The curves are cleared so that the piece isn't taken for a curved edge and followed again.
    // The flag is read back when gaps are closed, to tell pieces of a curve from straight edges.
    if (auto* record = dynamic_cast<roofEd*>(piece->getUtility())) {
        for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
            record->clearCurvedEdge(slot);
        }
        record->setFlag(roofEd::kNoEdgeFace, 1);
    }
    piece->setPvector(segment);
    if (ctype == 2) {
        piece->setLineFlags(uint8_t(piece->getLineFlags() | 0x80));
    }
    // Each piece carries the index of the plane's edge it came from. The gap search below and the
    // check for a stale version in getCurvedPlane both read it.
    Roof::setSourceEdge(*piece, source);
    return piece;
}

// Cuts the curve of the part's edge at its neighbour at one end (0 the one
// before), a neighbour the curve reaches past giving way to the next one,
// and moves the neighbour's end to the cut. False when it never cuts.
bool versionCutEnd(Roof& part, Line& edge, curveRoofEdge& curve, int32_t ctype, int end)
{
    const Location2 reference = edge.getEndPoint(end == 0 ? STARTV : ENDV);
    // Each round without a cut deletes one neighbour, so there can't be more rounds than other
    // edges.
    const int32_t tries = std::max(1, part.numEdges() - 1);
    for (int32_t t = 0; t < tries; ++t) {
        // Looked up anew each round because deleting a neighbour may have moved the edge.
        const int32_t here = versionIndexOf(part, &edge);
        const int32_t g = end == 0 ? part.prevIndex(here) : part.nextIndex(here);
        if (g == here) {
            return false;
        }
        if (part.getCurvedEdge(g, ctype) != nullptr) {
            // Two curves meeting at a corner were cut against each other by
            // their join.
            return curve.getCutEdge(end) >= 0;
        }
        Line& neighbour = part.getLine(g);
        if (cutCurveAtLine(curve, neighbour, end, reference) >= 0) {
            const Location2 cut = curve.getCutPoint(end);
            // The end that touches the curve moves: the edge before now ends at the cut, the edge
            // after now starts there. This keeps the outline closed once the curve's pieces are
            // in.
            if (end == 0) {
                neighbour.setPvector(pvector(neighbour.getEndPoint(STARTV), cut));
            } else {
                neighbour.setPvector(pvector(cut, neighbour.getEndPoint(ENDV)));
            }
            return true;
        }
        const int32_t further = end == 0 ? part.prevIndex(g) : part.nextIndex(g);
        // Deleting the neighbour is refused when no other edge follows it, when the next one is
        // curved, or when fewer than three edges would remain.
        if (further == here || part.getCurvedEdge(further, ctype) != nullptr || part.numEdges() <= 3) {
            return false;
        }
        part.deleteEdge(&neighbour);
    }
    return false;
}

// Replaces every edge of the part that holds a curve on the layer by the
// curve's used pieces. False when a curve cannot be cut.
bool versionFollowCurves(Roof& part, const Roof& source, int32_t ctype)
{
    for (int32_t e = 0; e < part.numEdges(); ++e) {
        if (part.isEdgeSlotEmpty(e)) {
            continue;
        }
        Line* edge = &part.getLine(e);
        // The source index is taken first, while the edge still has the geometry and place it was
        // copied with.
        const int32_t n = source.matchEdge(*edge);
        curveRoofEdge* curve = part.getCurvedEdge(e, ctype);
        if (curve == nullptr) {
            continue;
        }
        // Both ends are cut before any piece is made, because the first and last pieces need the
        // cut points. A cut may also delete neighbours, so the edge's index is looked up again
        // afterwards.
        if (!versionCutEnd(part, *edge, *curve, ctype, 0) || !versionCutEnd(part, *edge, *curve, ctype, 1)) {
            return false;
        }
        const int32_t first = curve->getCutEdge(0);
        const int32_t last = curve->getCutEdge(1);
        if (first < 0 || last < first || last >= curve->numEdges()) {
            return false;
        }
        std::vector<Line*> pieces;
        for (int32_t j = first; j <= last; ++j) {
            // The outer pieces are trimmed to the cuts. With cuts on curve edges 2 and 4, the
            // pieces run from the first cut to the end of 2, along all of 3, and from the start of
            // 4 to the second cut.
            const Location2 a = j == first ? curve->getCutPoint(0) : curve->getLine(j).getEndPoint(STARTV);
            const Location2 b = j == last ? curve->getCutPoint(1) : curve->getLine(j).getEndPoint(ENDV);
            // A cut at a corner of the curve leaves a piece of no length, which is dropped.
            if (std::hypot(b.x - a.x, b.y - a.y) <= kVersionGap) {
                continue;
            }
            if (Line* piece = versionPieceOf(*edge, pvector(a, b), ctype, n)) {
                pieces.push_back(piece);
            }
        }
        // The place is noted before the edge goes, so that the pieces take it over in order.
        int32_t at = versionIndexOf(part, edge);
        // The edge goes with its record, and the curve with it.
        part.removeEdge(edge);
        // The pieces are clones of this edge and are complete by now. Neither the edge nor its
        // curve may be used after this.
        delete edge;
        for (Line* piece : pieces) {
            if (part.insertEdge(piece, at) < 0) {
                delete piece;
                return false;
            }
            at = versionIndexOf(part, piece) + 1;
        }
        // Continues after the last piece: an edge at 3 replaced by three pieces leaves at = 6, and
        // the loop goes on with 6. Without pieces, it goes on with the edge that moved into the
        // place.
        e = at - 1;
    }
    // Where two edges of different sources do not meet, an edge closes the
    // gap.
    for (int32_t e = 0; e < part.numEdges(); ++e) {
        Line& a = part.getLine(e);
        Line& b = part.getLine(part.nextIndex(e));
        const Location2 end = a.getEndPoint(ENDV);
        const Location2 start = b.getEndPoint(STARTV);
        // Neighbouring pieces of one source edge are left alone, since a gap between them is only
        // a dropped tiny piece.
        if (Roof::getSourceEdge(a) == Roof::getSourceEdge(b) || std::hypot(start.x - end.x, start.y - end.y) < kVersionGap) {
            continue;
        }
        const auto* record = dynamic_cast<const roofEd*>(a.getUtility());
        // The closing edge is modelled on the piece of a curve, whichever side of the gap it is
        // on.
        const Line& model = record != nullptr && record->getFlag(roofEd::kNoEdgeFace) != 0 ? a : b;
        auto* bridge = dynamic_cast<Line*>(model.clone());
        if (bridge == nullptr) {
            continue;
        }
        bridge->setPvector(pvector(end, start));
        if (part.insertEdge(bridge, e + 1) < 0) {
            delete bridge;
            return false;
        }
        // Steps over the closing edge just inserted.
        ++e;
    }
    // Values cached for the straight outline no longer fit the changed edges.
    part.clearCache();
    part.recalculate();
    return true;
}

} // namespace

// The plane keeps ownership. The pointer ends with the next setLinkedPlane for that layer or
// clearLinkedPlanes. It is null for a layer outside 0 to 3 or one without a version.
Roof* Roof::getLinkedPlane(int32_t ctype) const
{
    if (ctype < 0 || ctype >= kVersionLayers) {
        return nullptr;
    }
    return mCurvedParts[size_t(ctype)].get();
}

// Takes ownership and destroys the version kept before; null just removes it. With a layer outside
// 0 to 3 the passed version is destroyed and nothing changes.
void Roof::setLinkedPlane(int32_t ctype, std::unique_ptr<Roof> version)
{
    if (ctype < 0 || ctype >= kVersionLayers) {
        return;
    }
    if (version) {
        for (polyLineS* loop = version.get(); loop != nullptr; loop = loop->getNextLoop()) {
            if (auto* part = dynamic_cast<Roof*>(loop)) {
                // The mark goes on each roof loop and stops drawCurved from asking a version for a
                // version of its own.
                part->mCurvedVersion = true;
            }
        }
        // A version holds no further versions, which keeps the nesting one level deep.
        for (auto& own : version->mCurvedParts) {
            own.reset();
        }
    }
    mCurvedParts[size_t(ctype)] = std::move(version);
}

// With keepCurves the versions alone go and can be built again from the edges' curves. Otherwise
// the curves of all roof loops are dropped on each layer too, and the plane is straight-edged
// again.
void Roof::clearLinkedPlanes(bool keepCurves)
{
    for (auto& part : mCurvedParts) {
        part.reset();
    }
    if (keepCurves) {
        return;
    }
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* part = dynamic_cast<Roof*>(loop)) {
            for (int32_t i = 0; i < part->numEdges(); ++i) {
                for (int32_t k = 0; k < kVersionLayers; ++k) {
                    part->clearCurvedEdge(i, k);
                }
            }
        }
    }
}

// Writes each edge's index within its own loop onto the edge. Numbers start again at 0 in each
// loop, so they mean something only together with the loop.
void Roof::numberEdges()
{
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (!loop->isEdgeSlotEmpty(i)) {
                setSourceEdge(loop->getLine(i), i);
            }
        }
    }
}

// A null result has two meanings: with failed false the layer has no curved edges, with failed
// true the curves couldn't be followed. The caller must tell them apart, as getCurvedPlane does.
std::unique_ptr<Roof> Roof::makeCurvedPlane(int32_t ctype, bool& failed)
{
    failed = false;
    if (!hasCurvedEdgesOn(ctype)) {
        return nullptr;
    }
    // Must come before the copy, which is to carry the numbers along.
    numberEdges();
    auto version = std::make_unique<Roof>(*this, true);
    for (auto& own : version->mCurvedParts) {
        own.reset();
    }
    version->clearCurveData();
    const polyLineS* source = this;
    // The copy's loops and the plane's own are walked in step, so each part is matched against the
    // loop it was copied from.
    for (polyLineS* loop = version.get(); loop != nullptr && source != nullptr;
         loop = loop->getNextLoop(), source = source->getNextLoop()) {
        auto* part = dynamic_cast<Roof*>(loop);
        const auto* from = dynamic_cast<const Roof*>(source);
        if (part == nullptr || from == nullptr) {
            continue;
        }
        if (!versionFollowCurves(*part, *from, ctype)) {
            failed = true;
            return nullptr;
        }
    }
    // A positive area turned negative means that following the curves folded the outline over
    // itself, and such a version is rejected.
    if (version->getSignedArea() < 0.0 && getSignedArea() > 0.0) {
        failed = true;
        return nullptr;
    }
    return version;
}

Roof* Roof::getCurvedPlane(int32_t ctype, bool refresh)
{
    if (ctype == kVersionLayers) {
        // Refreshes all four layers and returns null. A caller then fetches the layer it wants by
        // its own number.
        for (const int32_t k : {1, 0, 2, 3}) {
            getCurvedPlane(k, refresh);
        }
        return nullptr;
    }
    if (ctype < 0 || ctype > kVersionLayers) {
        return nullptr;
    }
    const bool curved = hasCurvedEdges();
    if (Roof* kept = getLinkedPlane(ctype)) {
        // A kept version is current while its last edge stems from the plane's last edge. With six
        // edges that source is 5, and 5 + 1 matches. After an edge is added the plane has seven,
        // and the version is built again.
        if (!refresh && curved && kept->numEdges() > 0 &&
            getSourceEdge(kept->getLine(kept->numEdges() - 1)) + 1 == numEdges()) {
            return kept;
        }
        setLinkedPlane(ctype, nullptr);
    }
    if (curved) {
        bool failed = false;
        std::unique_ptr<Roof> made = makeCurvedPlane(ctype, failed);
        if (failed) {
            // One layer that fails drops the versions and curves of all layers, so the plane
            // doesn't end up curved on some and straight on others. The call then returns null.
            clearLinkedPlanes(false);
        } else {
            setLinkedPlane(ctype, std::move(made));
        }
    }
    return getLinkedPlane(ctype);
}

void Roof::drawCurved(drawingContext& context)
{
    Roof* host = this;
    // A contained plane draws its own outline and doesn't look for a version.
    if (isContained()) {
        host = nullptr;
    }
    if (host != nullptr && !mCurvedVersion) {
        if (Roof* version = host->getCurvedPlane(kReferenceSurface, false)) {
            // Called on the base class by name. The virtual drawObject would lead back into
            // drawCurved.
            version->polyLineS::drawObject(context);
            return;
        }
    }
    polyLineS::drawObject(context);
}

void Roof::drawObject(drawingContext& context)
{
    drawCurved(context);
}

// Tells whether the curves of the two neighbours leave almost nothing of an edge. Its start gives
// way to the end cut of the curve before, its end to the start cut of the curve after. On an edge
// from 0 to 10 with cuts at 6 and 6.05, 0.05 remains, which is collapsed at a tolerance of 0.1. An
// index out of range gives false.
bool Roof::isEdgeCollapsed(int32_t edge, double tolerance) const
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    Location2 start = getLine(edge).getEndPoint(STARTV);
    Location2 end = getLine(edge).getEndPoint(ENDV);
    if (const curveRoofEdge* before = getCurvedEdge(prevIndex(edge), kReferenceSurface)) {
        start = before->getCutPoint(1);
    }
    if (const curveRoofEdge* after = getCurvedEdge(nextIndex(edge), kReferenceSurface)) {
        end = after->getCutPoint(0);
    }
    return std::hypot(end.x - start.x, end.y - start.y) < tolerance;
}
