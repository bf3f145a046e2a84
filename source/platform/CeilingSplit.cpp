#include "platform/CeilingSplit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/PlatformSplit.h"
#include "platform/PlatformSupports.h"
#include "platform/platForm.h"

namespace {

constexpr int32_t kMostCeilingPieces = 200;
constexpr int32_t kMostTieSupports = 12;
// Pieces smaller than a square inch are slivers of the cut.
constexpr double kSmallestPiece = 1.0;
// Floor platforms carrying a ceiling piece tied to them.
constexpr uint32_t kCarriesCeiling = 0x08;

// Whether two boxes share some area in plan. Boxes that only touch along a
// side or at a corner hold no part of one outline inside the other: a cut
// there leaves the piece whole.
bool boxesShareArea(const BoundingBox& a, const BoundingBox& b)
{
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

bool tieCandidate(const platForm* platform)
{
    return platform != nullptr && !platform->hasPlatFlag(platForm::kExcludedFromList);
}

// Whether a joist direction line of the plan has one sample point in a and
// one in b: min(half its length, 2 in) from each end, then its middle.
bool joistLineCrossesBoth(plan* below, const platForm& a, const platForm& b)
{
    if (below == nullptr) {
        return false;
    }
    const SparsePtrArray<lobject*>& objects = below->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* line = dynamic_cast<const Line*>(objects.getAt(i));
        if (line == nullptr || line->which() != 31 || !line->isJoistDirectionLine()) {
            continue;
        }
        const pvector& segment = line->getPvector();
        const double d = std::min(segment.getLength() * 0.5, 2.0 * gRoundUnitsPerInch);
        bool inA = false;
        bool inB = false;
        for (const Location2& sample : {segment.getPointAlong(d, STARTV), segment.getPointAlong(d, ENDV),
                                        segment.getMidPoint()}) {
            inA = inA || a.isInside(sample);
            inB = inB || b.isInside(sample);
        }
        if (inA && inB) {
            return true;
        }
    }
    return false;
}

// Every piece whose outline runs along a floor platform of the plan whose
// underside meets the ceiling's, for more than 6 ft along that platform's
// joists, with a joist line under both, is carried by that platform.
void tiePiecesToFloors(plan& floor, const std::vector<platForm*>& pieces, double ceilingUnderside)
{
    Document* document = floor.getDocument();
    if (document == nullptr) {
        return;
    }
    SparsePtrArray<platForm*>& list = floor.getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        platForm* r = list.getAt(i);
        if (!tieCandidate(r) || r->getPlatKind() != platForm::kFloor || !(r->getSignedArea() > 0.0) ||
            !(std::fabs(r->getUnderside() - ceilingUnderside) <= gRoundUnitsPerInch)) {
            continue;
        }
        BoundingBox floorBox;
        r->addToBounds(nullptr, floorBox);
        floorBox.inflate(gRoundUnitsPerInch);
        bool directionKnown = false;
        Vector2 joists;
        plan* below = document->getFloorPlan(r->getFloorNo() - 1);
        for (platForm* t : pieces) {
            BoundingBox pieceBox;
            if (tieCandidate(t)) {
                t->addToBounds(nullptr, pieceBox);
            }
            // Outlines whose boxes stay apart share no edge.
            if (!tieCandidate(t) || !pieceBox.overlapsXY(floorBox)) {
                continue;
            }
            if (!directionKnown) {
                std::vector<CADObject*> supports;
                collectPlatformSupports(*r, *document, supports, kMostTieSupports);
                joists = r->computeJoistDirection(supports);
                directionKnown = true;
            }
            pvector longest;
            const double shared = sharedStretch(*r, *t, longest);
            if (!(shared > 72.0 * gRoundUnitsPerInch) || !longest.getVector().isParallelTo(joists, 0.0001) ||
                !joistLineCrossesBoth(below, *r, *t)) {
                continue;
            }
            t->setElevation(r->getElevation());
            t->setThicknessSteps(r->getThicknessSteps());
            t->setLinkedPlatNo(r->getListIndex() + 1);
            t->setPlatFlags(t->getPlatFlags() & ~platForm::kKeepJoistDirection);
            r->setPlatFlags((r->getPlatFlags() & ~platForm::kKeepJoistDirection) | kCarriesCeiling);
        }
    }
}

} // namespace

int32_t splitCeilingPlatform(std::vector<platForm*>& pieces, plan& floor, platForm* ceiling, int32_t capacity,
                             const FloorPlatformBoxes* boxes)
{
    if (ceiling == nullptr || capacity < 1) {
        return 0;
    }
    const double unitArea = kSmallestPiece * gRoundUnitsPerInch * gRoundUnitsPerInch;
    // The underside before any piece is cut (the ceiling may go with the
    // cut): every piece keeps it.
    const double underside = ceiling->getUnderside();
    std::vector<platForm*> current{ceiling};
    // The pieces stay inside the ceiling's box: floor platforms whose boxes
    // stay apart from it cut none of them.
    std::vector<platForm*> covers;
    if (boxes != nullptr && boxes->standsFor(floor)) {
        BoundingBox ceilingBox;
        ceiling->addToBounds(nullptr, ceilingBox);
        boxes->collect(ceilingBox, covers);
    } else {
        SparsePtrArray<platForm*>& list = floor.getPlatforms();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (platForm* cover = list.getAt(i)) {
                covers.push_back(cover);
            }
        }
    }
    for (platForm* cover : covers) {
        if (cover->getPlatKind() != platForm::kFloor || !(cover->getSignedArea() > 0.0)) {
            continue;
        }
        // The operations copy their inputs: the platforms themselves go in.
        const std::shared_ptr<polyLineS> outline(std::shared_ptr<void>(), cover);
        BoundingBox coverBox;
        cover->addToBounds(nullptr, coverBox);
        std::vector<platForm*> next;
        for (platForm* piece : current) {
            // Pieces whose boxes stay apart from the floor platform, or only
            // touch it, are not cut: most pieces of a large ceiling lie beside
            // any one floor, many of them against it.
            BoundingBox pieceBox;
            piece->addToBounds(nullptr, pieceBox);
            if (!boxesShareArea(pieceBox, coverBox)) {
                next.push_back(piece);
                continue;
            }
            const std::shared_ptr<polyLineS> whole(std::shared_ptr<void>(), piece);
            PolyLineSPtrList inside;
            PolyLineSPtrList outside;
            if (!cutPolyLine(whole, outline, inside, outside) || inside.empty() || outside.empty()) {
                next.push_back(piece);
                continue;
            }
            std::vector<platForm*> made;
            for (const PolyLineSPtrList* part : {&inside, &outside}) {
                for (const std::shared_ptr<polyLineS>& result : *part) {
                    if (result != nullptr && std::fabs(result->getArea()) >= unitArea) {
                        made.push_back(platformFromResult(*result, *piece));
                    }
                }
            }
            if (made.size() < 2 || int32_t(next.size() + made.size()) > capacity) {
                for (platForm* extra : made) {
                    delete extra;
                }
                next.push_back(piece);
                continue;
            }
            delete piece;
            next.insert(next.end(), made.begin(), made.end());
        }
        current = std::move(next);
    }
    tiePiecesToFloors(floor, current, underside);
    pieces.insert(pieces.end(), current.begin(), current.end());
    return int32_t(current.size());
}

void splitFloorCeilings(plan& floor)
{
    std::vector<platForm*> ceilings;
    SparsePtrArray<platForm*>& list = floor.getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (platForm* platform = list.getAt(i); platform != nullptr && platform->getPlatKind() == platForm::kCeilingBelow) {
            ceilings.push_back(platform);
        }
    }
    // The ceilings leave the list first; the floor platforms that cut them
    // are then found through their boxes.
    for (platForm* ceiling : ceilings) {
        floor.removePlatform(ceiling);
    }
    const FloorPlatformBoxes boxes(floor);
    std::vector<platForm*> pieces;
    for (platForm* ceiling : ceilings) {
        splitCeilingPlatform(pieces, floor, ceiling, kMostCeilingPieces - int32_t(pieces.size()), &boxes);
    }
    for (platForm* piece : pieces) {
        // The clean-up drops slivers under 2 in wide and lets the pieces
        // stand an inch beyond their cut lines. A piece the polygon engine
        // cannot clean stays as it was.
        PolyLineSPtrList cleaned;
        std::vector<platForm*> outlines;
        if (piece->cleanUp(-1.0 * gRoundUnitsPerInch, 2.0 * gRoundUnitsPerInch, cleaned)) {
            for (const std::shared_ptr<polyLineS>& outline : cleaned) {
                outlines.push_back(platformFromResult(*outline, *piece));
            }
            delete piece;
        } else {
            outlines.push_back(piece);
        }
        for (platForm* outline : outlines) {
            outline->removeRedundantEdges(0.1 * gRoundUnitsPerInch, 0.0001, 0.0);
            outline->recalculate();
            floor.addPlatform(outline, -1);
        }
    }
}
