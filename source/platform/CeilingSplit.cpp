#include "platform/CeilingSplit.h"

#include <cmath>
#include <memory>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platForm.h"

namespace {

constexpr int32_t kMostCeilingPieces = 200;
// Pieces smaller than a square inch are slivers of the cut.
constexpr double kSmallestPiece = 1.0;

// The result of a cut as a platform with the ceiling's values.
platForm* pieceFrom(const polyLineS& result, const platForm& ceiling)
{
    auto* piece = new platForm(static_cast<const polyLine&>(result));
    piece->assignValuesFrom(ceiling);
    for (const polyLineS* hole = result.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        auto* loop = new platForm(static_cast<const polyLine&>(*hole));
        loop->assignValuesFrom(ceiling);
        loop->setHole(true);
        piece->addContained(loop, true);
    }
    piece->setInteriorPoint(ceiling.getInteriorPoint());
    piece->recalculate();
    return piece;
}

} // namespace

int32_t splitCeilingPlatform(std::vector<platForm*>& pieces, plan& floor, platForm* ceiling, int32_t capacity)
{
    if (ceiling == nullptr || capacity < 1) {
        return 0;
    }
    const double unitArea = kSmallestPiece * gRoundUnitsPerInch * gRoundUnitsPerInch;
    std::vector<platForm*> current{ceiling};
    SparsePtrArray<platForm*>& list = floor.getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        platForm* cover = list.getAt(i);
        if (cover == nullptr || cover->getPlatKind() != platForm::kFloor || !(cover->getSignedArea() > 0.0)) {
            continue;
        }
        const std::shared_ptr<polyLineS> outline(new polyLineS(*cover, true, true));
        std::vector<platForm*> next;
        for (platForm* piece : current) {
            const std::shared_ptr<polyLineS> whole(new polyLineS(*piece, true, true));
            PolyLineSPtrList inside;
            PolyLineSPtrList outside;
            if (!objectsOverlap(piece, cover) || !intersectPolyLines({whole, outline}, inside) ||
                !subtractPolyLines(whole, {outline}, outside) || inside.empty() || outside.empty()) {
                next.push_back(piece);
                continue;
            }
            std::vector<platForm*> made;
            for (const PolyLineSPtrList* part : {&inside, &outside}) {
                for (const std::shared_ptr<polyLineS>& result : *part) {
                    if (result != nullptr && std::fabs(result->getArea()) >= unitArea) {
                        made.push_back(pieceFrom(*result, *piece));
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
    std::vector<platForm*> pieces;
    for (platForm* ceiling : ceilings) {
        floor.removePlatform(ceiling);
        splitCeilingPlatform(pieces, floor, ceiling, kMostCeilingPieces - int32_t(pieces.size()));
    }
    for (platForm* piece : pieces) {
        piece->removeRedundantEdges(0.1 * gRoundUnitsPerInch, 0.0001, 0.0);
        piece->recalculate();
        floor.addPlatform(piece, -1);
    }
}
