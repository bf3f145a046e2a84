/*
 * Divides a polyline in two at a pair of its edges, or merges a hole into its outline at such a
 * pair, by moving the existing edges from one loop to the other. Each given edge marks the spot at
 * its own end, where the chain is opened. Where the rearranged ends do not meet, a straight line
 * modelled on the edge before it fills the space. Splitting needs both edges in one polyline and
 * joining needs them in two; otherwise an assertion is reported and nothing changes. Caches and
 * derived values are refreshed once the edges are in place.
 */
#include "roof/polylineGaps.h"

#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kPolylineGapsSource = "ROOFGAPS";

// The edges after `after` in chain order up to and including `last`.
std::vector<Line*> edgesBetween(const polyLine& poly, const Line* after, const Line* last)
{
    std::vector<Line*> edges;
    int32_t index = after->getListIndex();
    for (int32_t k = 0; k < poly.numEdges(); ++k) {
        index = poly.nextIndex(index);
        if (poly.isEdgeSlotEmpty(index)) {
            continue;
        }
        Line* edge = &poly.getLine(index);
        // Tested before the push, so when `after` and `last` are the same edge the walk goes once
        // round and leaves that edge out; joinHoleThroughGaps adds it itself.
        if (edge == after) {
            break;
        }
        edges.push_back(edge);
        if (edge == last) {
            break;
        }
    }
    return edges;
}

// A line from the end of `before` to the start of the edge after it, when
// they are apart by more than the tolerance.
void bridgeAfter(polyLine& poly, Line* before, const Location2& to, double tolerance)
{
    const Location2 from = before->getEndPoint(ENDV);
    if (from.distanceTo(to) > tolerance) {
        poly.insertEdge(new Line(pvector(from, to), *before), before->getListIndex() + 1);
    }
}

} // namespace

polyLine* splitPolylineAtGaps(Line* gap1, Line* gap2)
{
    if (gap1 == nullptr || gap2 == nullptr) {
        return nullptr;
    }
    if (gap1->getOwnerPolyLine() != gap2->getOwnerPolyLine()) {
        getMessagingSystem().assertionFailed(kPolylineGapsSource, __LINE__, -1,
                                             "cline->getPolyLinePtr() == cline2->getPolyLinePtr()");
        return nullptr;
    }
    auto* poly = dynamic_cast<polyLineS*>(gap1->getOwnerPolyLine());
    if (poly == nullptr || gap1 == gap2) {
        return nullptr;
    }
    auto* piece = dynamic_cast<polyLineS*>(poly->cloneEmpty());
    if (piece == nullptr) {
        return nullptr;
    }
    // The list is complete before the first edge is removed, so the removals cannot disturb the
    // walk. Of edges 0 to 5, with gap1 at 1 and gap2 at 4, edges 2, 3 and 4 move.
    for (Line* edge : edgesBetween(*poly, gap1, gap2)) {
        poly->removeEdge(edge);
        piece->appendEdge(edge);
    }
    piece->setClosed(true);
    if (Line* first = piece->getFirstLine()) {
        const Location2 start = first->getStart();
        Line* last = piece->getLastLine();
        if (last->getEndPoint(ENDV).distanceTo(start) > 1e-10) {
            piece->appendEdge(new Line(pvector(last->getEndPoint(ENDV), start), *last));
        }
    }
    // Looked up after the removal, so this is the edge that now follows gap1, the one that used to
    // come after gap2.
    const int32_t after = poly->nextIndex(gap1->getListIndex());
    if (!poly->isEdgeSlotEmpty(after)) {
        bridgeAfter(*poly, gap1, poly->getLine(after).getStart(), 1e-10);
    }
    poly->clearCache();
    piece->clearCache();
    poly->recalculate();
    piece->recalculate();
    // The holes that lie in the new piece go with it.
    if (!poly->isContained()) {
        std::vector<polyLineS*> moving;
        for (polyLineS* hole = poly->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            if (piece->containsPolygon(*hole) > 0.0) {
                moving.push_back(hole);
            }
        }
        for (polyLineS* hole : moving) {
            hole->removeFromContainer();
            piece->addContained(hole, true);
        }
    }
    if (poly->getArea() < 1e-7 && !poly->isContained()) {
        poly->deleteAllEdges();
        for (Line* edge : piece->takeAllEdges()) {
            poly->appendEdge(edge);
        }
        // The holes go back before the piece is deleted, and getNextLoop is asked again each time
        // because each removal changes the chain.
        while (polyLineS* hole = piece->getNextLoop()) {
            hole->removeFromContainer();
            poly->addContained(hole, true);
        }
        poly->clearCache();
        poly->recalculate();
        delete piece;
        return nullptr;
    }
    if (piece->getArea() < 1e-7) {
        delete piece;
        return nullptr;
    }
    return piece;
}

void joinHoleThroughGaps(Line* gap1, Line* gap2)
{
    if (gap1 == nullptr || gap2 == nullptr) {
        return;
    }
    if (gap1->getOwnerPolyLine() == gap2->getOwnerPolyLine()) {
        getMessagingSystem().assertionFailed(kPolylineGapsSource, __LINE__, -1,
                                             "cline->getPolyLinePtr() != cline2->getPolyLinePtr()");
        return;
    }
    auto* first = dynamic_cast<polyLineS*>(gap1->getOwnerPolyLine());
    auto* second = dynamic_cast<polyLineS*>(gap2->getOwnerPolyLine());
    if (first == nullptr || second == nullptr) {
        return;
    }
    polyLineS* outline = first;
    polyLineS* hole = second;
    Line* outlineGap = gap1;
    Line* holeGap = gap2;
    if (first->isContained()) {
        std::swap(outline, hole);
        std::swap(outlineGap, holeGap);
    }
    // Edges may only move between a hole and the outline that contains it; two unrelated loops are
    // left untouched.
    if (hole->getContainer() != outline) {
        return;
    }
    // The hole's edges in chain order from the one after its gap round to
    // the one before it.
    std::vector<Line*> edges = edgesBetween(*hole, holeGap, holeGap);
    if (edges.empty() || edges.back() != holeGap) {
        edges.push_back(holeGap);
    }
    const int32_t afterIndex = outline->nextIndex(outlineGap->getListIndex());
    // Read before anything is inserted, because the slot after outlineGap will then hold a link or
    // a hole edge.
    const Location2 resume = outline->isEdgeSlotEmpty(afterIndex) ? outlineGap->getEndPoint(ENDV)
                                                                   : outline->getLine(afterIndex).getStart();
    Line* previous = outlineGap;
    for (Line* edge : edges) {
        hole->removeEdge(edge);
        const Location2 start = edge->getStart();
        // `previous` is the tail of the chain being built, and inserting behind it keeps the
        // hole's order. With the tail ending at (0, 5) and the edge starting at (3, 5), a link
        // from (0, 5) to (3, 5) goes in first and becomes the new tail.
        if (previous->getEndPoint(ENDV).distanceTo(start) > 1e-11) {
            auto* link = new Line(pvector(previous->getEndPoint(ENDV), start), *previous);
            outline->insertEdge(link, previous->getListIndex() + 1);
            previous = link;
        }
        outline->insertEdge(edge, previous->getListIndex() + 1);
        previous = edge;
    }
    if (previous->getEndPoint(ENDV).distanceTo(resume) > 1e-11) {
        outline->insertEdge(new Line(pvector(previous->getEndPoint(ENDV), resume), *previous),
                            previous->getListIndex() + 1);
    }
    hole->removeFromContainer();
    delete hole;
    outline->clearCache();
    outline->recalculate();
}
