#include "roof/RoofBuild.h"

#include "document/Document.h"
#include "document/StepTrace.h"
#include "error/MessagingSystem.h"
#include "roof/RoofCeilingCheck.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofParms.h"
#include "wall/WallHeightPass.h"

// Floors hold no roof planes yet, so there is nothing to gather, build or
// complete; the rebuild still runs its roof step in its place.
void collectRoofObjects(Document&, std::vector<lobject*>& objects)
{
    objects.clear();
}

namespace {

// A missing floor, reported once a run.
constexpr int32_t kMissingFloorMessage = 272009002;

// Floor 1 and every floor between the lowest and highest ones exist.
bool roofFloorsPresent(const Document& document)
{
    if (document.getFloorPlan(1) == nullptr) {
        return false;
    }
    int32_t highest = 1;
    for (int32_t f = 1; f < document.getFloorCount(); ++f) {
        if (document.getFloorPlan(f) != nullptr) {
            highest = f;
        }
    }
    for (int32_t f = 1; f < highest; ++f) {
        if (document.getFloorPlan(f) == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

void Document::makeAllRoofs(uint32_t flags)
{
    if (!roofFloorsPresent(*this)) {
        // Reported on every run that cannot build, however many passes
        // the run before it took.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMissingFloorMessage);
        return;
    }
    // The roofs are built over the super rooms of every floor: the room
    // pass runs first, whatever the surfaces then make of its rooms.
    rebuildAllRoofs(*this, [this] { return matchRoomCeilings(*this); });
    restoreRaisedCeilings(*this);
    if ((flags & kRoofSectionsOnly) != 0) {
        return;
    }
    generateRoofs(*this, (flags & kRoofSectionsToPlans) != 0, (flags & kRoofFromKeptSections) != 0);
    if ((flags & kRoofSectionsToPlans) == 0) {
        removeDuplicateRoofPlanes();
    }
    if ((flags & kRoofQuiet) != 0) {
        return;
    }
    // The platforms that stay from the last rebuild meet the roof planes as
    // they now stand: their edges forget the old planes, they are cut by the
    // planes over them, and the walls settle.
    clearPlatformEdgeWallLinks();
    cutAllPlatformsByRoofs();
    computeWallHeights(*this, 0, nullptr);
}

void buildRoofs(Document& document, uint16_t flags)
{
    document.makeAllRoofs(flags & (Document::kRoofQuiet | Document::kRoofSectionsToPlans | Document::kRoofFromKeptSections));
}

void finishRoofObjects(Document&, std::vector<lobject*>&) {}

bool roofFramingDue(Document& document)
{
    // Automatic roof framing looks for roof planes without their rafters;
    // floors hold no roof planes yet, so only an explicit request is due.
    return document.getRoofParms().getRoofFramingDue() != 0;
}

void buildRoofFraming(Document&)
{
    // No roof planes, so no rafters to generate; the step still reports
    // that it ran in its place.
    noteStep("buildRoofFraming");
}

void finishRoofFraming(Document& document)
{
    document.getRoofParms().setRoofFramingDue(0);
    noteStep("finishRoofFraming");
}
