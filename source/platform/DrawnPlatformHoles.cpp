#include "platform/DrawnPlatformHoles.h"

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/platForm.h"

namespace {

constexpr const char* kDrawnHolesSource = "DrawnPlatformHoles";
constexpr int32_t kHoleCutsNothing = 272009057;

bool cutsKind(uint8_t holeKind, const platForm& platform, bool onFloorAbove)
{
    if (platform.hasPlatFlag(platForm::kExcludedFromList)) {
        return false;
    }
    const int32_t kind = platform.getPlatKind();
    if (holeKind == kSlabHoleKind) {
        return !onFloorAbove && kind == platForm::kFloor;
    }
    return onFloorAbove ? kind == platForm::kCeilingBelow || kind == platForm::kFloor
                        : kind == platForm::kTopCeiling;
}

bool holdsEveryCorner(const platForm& platform, const polyLine& hole)
{
    for (const Line* edge : hole.getEdges()) {
        if (!loopHoldsPoint(platform, edge->getStart())) {
            return false;
        }
    }
    return true;
}

// Cuts the hole's outline out of the platform: a hole wholly inside joins
// its chain, one across its edge takes its part off the outline.
void cutOut(platForm& platform, const polyLineS2& drawn)
{
    auto* hole = new platForm(static_cast<const polyLine&>(drawn));
    hole->setElevation(platform.getElevation());
    hole->setThicknessSteps(platform.getThicknessSteps());
    hole->setFloorNo(platform.getFloorNo());
    hole->setPlatKind(platform.getPlatKind());
    hole->setClosed(true);
    hole->recalculate();
    if (holdsEveryCorner(platform, *hole)) {
        if (hole->getSignedArea() > 0.0) {
            hole->reverse();
            hole->recalculate();
        }
        hole->setHole(true);
        platform.addContained(hole, true);
        platform.recalculate();
        return;
    }
    const std::shared_ptr<polyLineS> cut(hole);
    PolyLineSPtrList left;
    const std::shared_ptr<polyLineS> whole(new platForm(platform, true));
    if (!subtractPolyLines(whole, {cut}, left) || left.empty() || left.front() == nullptr) {
        return;
    }
    platform.deleteLoops();
    left.front()->transferEdgesAndHoles(&platform);
    platform.recalculate();
}

} // namespace

int32_t cutDrawnPlatformHoles(Document& document)
{
    int32_t cut = 0;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floor = document.getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        plan* above = document.getFloorPlan(f + 1);
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* drawn = dynamic_cast<polyLineS2*>(objects.getAt(i));
            if (drawn == nullptr || drawn->which() != 49 || !drawn->isNotContained()) {
                continue;
            }
            const uint8_t kind = drawn->getPolyType();
            if (kind != kFloorPlatformHoleKind && kind != kCeilingPlatformHoleKind && kind != kSlabHoleKind) {
                continue;
            }
            platForm* target = nullptr;
            for (plan* candidates : {above, floor}) {
                if (candidates == nullptr || target != nullptr) {
                    continue;
                }
                SparsePtrArray<platForm*>& list = candidates->getPlatforms();
                for (int32_t j = 0; j < list.size() && target == nullptr; ++j) {
                    platForm* platform = list.getAt(j);
                    if (platform != nullptr && cutsKind(kind, *platform, candidates == above && candidates != floor) &&
                        objectsOverlap(drawn, platform)) {
                        target = platform;
                    }
                }
            }
            if (target == nullptr) {
                getMessagingSystem().report(kDrawnHolesSource, __LINE__, kWarning, kHoleCutsNothing);
                continue;
            }
            if (kind != kSlabHoleKind) {
                drawn->setPolyType(target->getPlatKind() == platForm::kFloor ? kFloorPlatformHoleKind
                                                                              : kCeilingPlatformHoleKind);
            }
            cutOut(*target, *drawn);
            ++cut;
        }
    }
    return cut;
}
