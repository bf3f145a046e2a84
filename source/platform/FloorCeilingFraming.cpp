// The floor and ceiling framing step of the document's framing command:
// every floor whose floor or ceiling framing is stale (or every floor, when
// the roof settings ask to rebuild all) gets its automatic floor and ceiling
// members made again from the platforms of the floor above.
#include <memory>
#include <vector>

#include "shell/StatusText.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/PlatformFraming.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"

namespace {

constexpr int32_t kFloorFramingKind = 2;
constexpr int32_t kCeilingFramingKind = 1;
constexpr int32_t kBuildFloorCeilingFramingText = 8110;

void noteFramed(int16_t floor, std::vector<int16_t>& marks)
{
    if (floor >= 0 && size_t(floor) < marks.size()) {
        marks[size_t(floor)] = 1;
    }
}

// The automatic members of the kind that a rebuild replaces.
void deleteAutomaticMembers(plan& floor, int32_t kind)
{
    using Kind = frameBox::Kind;
    picture& objects = floor.getPicture();
    SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member == nullptr || member->which() != 68 ||
            !member->getKind(kind == kFloorFramingKind ? Kind::isFloor : Kind::isCeiling) ||
            member->getKind(Kind::isRafter) || member->getKind(Kind::keepOnRebuild) || member->getKind(Kind::isDeck)) {
            continue;
        }
        objects.deleteObjectAt(i);
    }
}

// The outline the polygon operations gave as a platform of its own edges;
// null for one that bounds nothing.
std::unique_ptr<platForm> platformOfOutline(const polyLine& outline)
{
    if (auto* already = dynamic_cast<const platForm*>(&outline)) {
        return std::unique_ptr<platForm>(already->copyWithHoles());
    }
    if (!outline.isClosed() || outline.getEdges().size() < 2) {
        return nullptr;
    }
    auto platform = std::make_unique<platForm>();
    for (const Line* edge : outline.getEdges()) {
        if (edge != nullptr) {
            platform->appendEdge(static_cast<Line*>(edge->clone()));
        }
    }
    platform->recalculate();
    return platform;
}

// A floor platform framed together with the ceilings of the room below that
// are linked to it: their union, which takes the floor platform's values.
// Null when nothing is linked.
std::unique_ptr<platForm> unionWithLinkedCeilings(platForm& floorPlatform, plan& above, int32_t index, bool& failed)
{
    failed = false;
    std::unique_ptr<platForm> running;
    SparsePtrArray<platForm*>& platforms = above.getPlatforms();
    for (int32_t k = 0; k < platforms.size(); ++k) {
        platForm* linked = platforms.getAt(k);
        if (linked == nullptr || linked->getPlatKind() != platForm::kCeilingBelow ||
            linked->getLinkedPlatNo() != index + 1) {
            continue;
        }
        if (running == nullptr) {
            running.reset(floorPlatform.copyWithHoles());
        }
        std::vector<polyLine*> results;
        mergePolyLines(running.get(), linked, results, 0);
        if (results.empty()) {
            continue;
        }
        std::vector<std::unique_ptr<polyLine>> owned;
        for (polyLine* result : results) {
            owned.emplace_back(result);
        }
        std::unique_ptr<platForm> next = platformOfOutline(*owned.front());
        if (next == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "thePlatForm");
            failed = true;
            return nullptr;
        }
        next->assignValuesFrom(floorPlatform);
        running = std::move(next);
    }
    return running;
}

} // namespace

bool plan::hasUnframedPlatforms()
{
    Document* document = getDocument();
    if (document == nullptr) {
        return false;
    }
    const int16_t f = getFloorNumber();
    const bool below = f > 0 && document->getFloorPlan(f - 1) != nullptr;
    const bool above = document->getFloorPlan(f + 1) != nullptr;
    SparsePtrArray<platForm*>& platforms = getPlatforms();
    for (int32_t k = 0; k < platforms.size(); ++k) {
        const platForm* platform = platforms.getAt(k);
        if (platform == nullptr || platform->getTagByte() != 0) {
            continue;
        }
        const int32_t kind = platform->getPlatKind();
        if (((kind == platForm::kCeilingBelow || kind == platForm::kFloor) && below) ||
            (kind == platForm::kTopCeiling && above)) {
            return true;
        }
    }
    return false;
}

bool Document::needsFloorCeilingFraming()
{
    for (int32_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor != nullptr && (floor->isFloorFramingStale() || floor->isCeilingFramingStale())) {
            return true;
        }
    }
    if (getRoofParms().getAuxByte2() == 0) {
        return false;
    }
    for (int32_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor != nullptr && floor->hasUnframedPlatforms()) {
            return true;
        }
    }
    return false;
}

void framePlatformsOfFloor(Document& document, int32_t f, int32_t kind, std::vector<int16_t>& marks)
{
    plan* p = document.getFloorPlan(f);
    if (p == nullptr) {
        return;
    }
    deleteAutomaticMembers(*p, kind);
    p->buildSillPlates();
    if (plan* a = document.getFloorPlan(f + 1)) {
        SparsePtrArray<platForm*>& platforms = a->getPlatforms();
        for (int32_t k = 0; k < platforms.size(); ++k) {
            platForm* c = platforms.getAt(k);
            if (c == nullptr || c->getPlatKind() != kind) {
                continue;
            }
            c->setTagByte(1);
            if ((kind == kFloorFramingKind && c->getFloorType() == platForm::kSlabFloorType) ||
                (kind == kCeilingFramingKind && c->getLinkedPlatNo() >= 1)) {
                continue;
            }
            if (kind == kFloorFramingKind) {
                bool failed = false;
                std::unique_ptr<platForm> joined = unionWithLinkedCeilings(*c, *a, k, failed);
                if (failed) {
                    // Reported; the union is no platform to frame.
                    continue;
                }
                if (joined != nullptr) {
                    joined->removeRedundantEdges(6.0 * gRoundUnitsPerInch, 0.0001, 0.0);
                    noteFramed(framePlatform(*joined, document, false), marks);
                    continue;
                }
            }
            noteFramed(framePlatform(*c, document, false), marks);
        }
    }
    if (kind == kCeilingFramingKind) {
        SparsePtrArray<platForm*>& own = p->getPlatforms();
        for (int32_t k = 0; k < own.size(); ++k) {
            platForm* c = own.getAt(k);
            if (c == nullptr || c->getPlatKind() != platForm::kTopCeiling) {
                continue;
            }
            c->setTagByte(1);
            noteFramed(framePlatform(*c, document, false), marks);
        }
        p->frameRoomCeilings();
    }
    if (plan* again = document.getFloorPlan(f)) {
        again->tidyAutoFraming();
        validatePlanBlocking(again->getPicture());
    }
}

void Document::buildFloorCeilingFraming()
{
    StatusTextSaver kept;
    showStatusText(kBuildFloorCeilingFramingText);
    const int32_t n = getFloorCount();
    std::vector<int16_t> marks(size_t(std::max(n, 0)), 0);
    std::vector<bool> floorsRebuilt(marks.size(), false);
    std::vector<bool> ceilingsRebuilt(marks.size(), false);
    const bool rebuildAll = getRoofParms().getAuxByte2() != 0;
    for (int32_t f = 0; f + 1 < n; ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        if (floor->isFloorFramingStale() || rebuildAll) {
            floor->setFloorFramingStale(false);
            floorsRebuilt[size_t(f)] = true;
            framePlatformsOfFloor(*this, f, kFloorFramingKind, marks);
        }
        if (floor->isCeilingFramingStale() || rebuildAll) {
            floor->setCeilingFramingStale(false);
            ceilingsRebuilt[size_t(f)] = true;
            framePlatformsOfFloor(*this, f, kCeilingFramingKind, marks);
        }
    }
    using Kind = frameBox::Kind;
    bool any = false;
    for (int32_t f = 0; f < n; ++f) {
        any = any || floorsRebuilt[size_t(f)] || ceilingsRebuilt[size_t(f)];
        if (marks[size_t(f)] == 0) {
            continue;
        }
        if (ceilingsRebuilt[size_t(f)]) {
            fitMemberEndsOfFloor(*this, [](const frameBox& member) { return member.getKind(Kind::isCeiling); }, f);
        }
        if (floorsRebuilt[size_t(f)]) {
            fitMemberEndsOfFloor(*this, [](const frameBox& member) { return member.getKind(Kind::isFloor); }, f);
        }
        trimMembersAtBeams(*this, f);
    }
    if (!any) {
        return;
    }
    for (int32_t f = 0; f < n; ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<lobject*>& list = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            auto* member = dynamic_cast<frameBox*>(list.getAt(i));
            if (member != nullptr && (member->getKind(Kind::isFloor) || member->getKind(Kind::isCeiling))) {
                floor->invalidateObject(member, -1, true);
            }
        }
    }
}
