/*
 * Turns polylines into simple outlines with simple holes, telling them apart by signed area:
 * outlines keep a positive one, holes a negative one. cleanOutlines drives the rest:
 * cleanPolylines splits outlines that cross themselves, after cleanHoles has done the same for
 * their loops, and holesOverlap then picks the outlines whose holes must be subtracted anew. Raw
 * pieces from a split belong to the code here until an outline or a list takes them.
 */
#include "model/LoopCleaning.h"

#include <algorithm>
#include <cstdint>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "foundation/BoundingBox.h"

namespace {

// The widening of every box: one step of a float's mantissa at 1.
constexpr double kBoxMargin = 1.1920928955078125e-7;

// A box of plan points only, grown by kBoxMargin on every side. An empty box
// (no edges) meets nothing.
BoundingBox widenedBox(const std::vector<Line*>& edges)
{
    BoundingBox box(0);
    for (const Line* edge : edges) {
        box.extendSegment(edge->getPvector());
    }
    if (box.isValid()) {
        box.inflate(kBoxMargin);
    }
    return box;
}

bool meets(const BoundingBox& a, const BoundingBox& b)
{
    return a.isValid() && b.isValid() && a.overlapsXY(b);
}

// The loops are gathered in a vector first because callers delete and add loops while they go
// through them. A polyline of another type has none.
std::vector<polyLineS*> loopsOf(const polyLine& poly)
{
    std::vector<polyLineS*> loops;
    if (const auto* closed = dynamic_cast<const polyLineS*>(&poly)) {
        for (polyLineS* loop = closed->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            loops.push_back(loop);
        }
    }
    return loops;
}

// A standalone copy of a loop, to be linked into another polyline.
polyLineS* cloneLoop(const polyLineS& loop)
{
    polyLine* empty = loop.cloneEmpty();
    // When the empty clone is no polyLineS it is discarded and a plain one takes its place, so the
    // result is never null.
    auto* copy = dynamic_cast<polyLineS*>(empty);
    if (copy == nullptr) {
        delete empty;
        copy = new polyLineS;
    }
    copy->copyEdgesFrom(loop);
    copy->setHole(true);
    return copy;
}

} // namespace

void cleanHoles(polyLine& polyline)
{
    auto* outline = dynamic_cast<polyLineS*>(&polyline);
    if (outline == nullptr) {
        return;
    }
    // The loops as they are now; pieces added on the way are simple already.
    for (polyLineS* loop : loopsOf(*outline)) {
        const std::vector<polyLineS*> pieces = splitAtAllCrossings(*loop);
        // A loop without crossings comes back as the only piece. It still belongs to the outline,
        // so it must not be deleted as a piece.
        const bool unsplit = pieces.size() == 1 && pieces.front() == loop;
        if (unsplit) {
            if (loop->getSignedArea() >= 0.0) {
                outline->deleteLoop(loop);
            }
            continue;
        }
        for (polyLineS* piece : pieces) {
            if (piece->getSignedArea() >= 0.0) {
                delete piece;
                continue;
            }
            piece->setHole(true);
            // A piece that the outline does not accept is still owned here and has to be deleted.
            if (!outline->addContained(piece, true)) {
                delete piece;
            }
        }
        // A loop that crossed itself is replaced by its pieces.
        if (!pieces.empty()) {
            // If every piece was dropped, the loop disappears without a replacement.
            outline->deleteLoop(loop);
        }
    }
}

void cleanPolylines(PolyLinePtrList& list)
{
    PolyLinePtrList cleaned;
    for (const std::shared_ptr<polyLine>& entry : list) {
        if (entry == nullptr) {
            continue;
        }
        // Holes are cleaned before the outline is split, so the copies handed to the pieces below
        // are simple already.
        cleanHoles(*entry);
        auto* closed = dynamic_cast<polyLineS*>(entry.get());
        const std::vector<polyLineS*> pieces =
            closed != nullptr ? splitAtAllCrossings(*closed) : std::vector<polyLineS*>{};
        if (closed == nullptr || (pieces.size() == 1 && pieces.front() == closed)) {
            if (entry->getSignedArea() > 0.0) {
                cleaned.push_back(entry);
            }
            continue;
        }
        const std::vector<polyLineS*> loops = loopsOf(*closed);
        for (polyLineS* piece : pieces) {
            // A figure of eight with lobes of area 6 and -4 keeps the first and drops the second;
            // a zero area is dropped too.
            if (!(piece->getSignedArea() > 0.0)) {
                delete piece;
                continue;
            }
            for (const polyLineS* loop : loops) {
                // Every kept piece is offered its own copy of each hole, since the original loops
                // stay with the old outline.
                polyLineS* copy = cloneLoop(*loop);
                if (!piece->addContained(copy, true)) {
                    delete copy;
                }
            }
            cleaned.emplace_back(piece);
        }
    }
    list = std::move(cleaned);
}

// Compares boxes only, so true means that holes may touch each other or the outline. An edge from
// (0,0) to (10,10) has a box that meets a small hole at (8,2). It also changes the polyline: loops
// whose box misses the outline's box are deleted.
bool holesOverlap(polyLine& polyline)
{
    auto* outline = dynamic_cast<polyLineS*>(&polyline);
    if (outline == nullptr) {
        return false;
    }
    const BoundingBox outer = widenedBox(outline->getEdges());
    std::vector<BoundingBox> kept;
    for (polyLineS* loop : loopsOf(*outline)) {
        const BoundingBox box = widenedBox(loop->getEdges());
        if (!meets(box, outer)) {
            outline->deleteLoop(loop);
            continue;
        }
        kept.push_back(box);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            if (meets(kept[i], kept[j])) {
                return true;
            }
        }
    }
    for (const BoundingBox& box : kept) {
        for (Line* edge : outline->getEdges()) {
            if (meets(box, widenedBox({edge}))) {
                return true;
            }
        }
    }
    return false;
}

bool cleanOutlines(PolyLinePtrList& list)
{
    cleanPolylines(list);
    bool changed = false;
    PolyLinePtrList result;
    for (const std::shared_ptr<polyLine>& entry : list) {
        const std::shared_ptr<polyLineS> outline = std::dynamic_pointer_cast<polyLineS>(entry);
        // The order matters: holesOverlap needs an outline and is asked only if there is a hole.
        // Loops it removes do not count as a change.
        if (outline == nullptr || outline->getNextLoop() == nullptr || !holesOverlap(*outline)) {
            result.push_back(entry);
            continue;
        }
        PolyLineSPtrList loops;
        for (const polyLineS* loop : loopsOf(*outline)) {
            loops.emplace_back(cloneLoop(*loop));
        }
        PolyLineSPtrList pieces;
        subtractPolyLines(outline, loops, pieces);
        // Two holes that merge give one piece with one hole instead of two, which counts as a
        // change. The size is tested first because front() needs an element.
        if (pieces.size() != 1 || pieces.front()->countHoles() != static_cast<int32_t>(loops.size())) {
            changed = true;
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    list = std::move(result);
    return changed;
}
