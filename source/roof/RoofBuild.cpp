#include "roof/RoofBuild.h"

#include "document/Document.h"
#include "document/StepTrace.h"
#include "error/MessagingSystem.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofWallFit.h"
#include "roof/RoofAreas.h"
#include "roof/RoofCeilingCheck.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofFraming.h"
#include "roof/RoofRoomPasses.h"
#include "roof/curveRoofJoins.h"
#include "roof/dormerBox.h"
#include "roof/roofParms.h"
#include "wall/WallHeightPass.h"

// Before the roofs are built again, every dormer takes its parts down: its
// planes and footprint would otherwise go with the old roof planes they
// stand in (and the front's windows with the footprint's host), and its
// walls would stand in the way of the new roofs. What outlives the parts
// (the front's openings, the materials) is kept by the dormer for the
// rebuild's end step, which stands each dormer on the new roofs.
void collectRoofObjects(Document& document, std::vector<lobject*>& objects)
{
    objects.clear();
    std::vector<dormerBox*> dormers;
    document.collectDormers(dormers);
    for (dormerBox* dormer : dormers) {
        if (dormer->hasDormerParts()) {
            dormer->removeParts();
        }
        objects.push_back(dormer);
    }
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
        collectRoofSections(*this);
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
    // The plane edges along walls set to fit them move onto the walls'
    // faces before the walls take their heights from the planes.
    roof_wall_fit::fitRoofEdgesToWalls(*this);
    computeWallHeights(*this, 0, nullptr);
}

void buildRoofs(Document& document, uint16_t flags)
{
    document.makeAllRoofs(flags & (Document::kRoofQuiet | Document::kRoofSectionsToPlans | Document::kRoofFromKeptSections));
}

void finishRoofObjects(Document& document, std::vector<lobject*>&)
{
    // The curved planes meet the planes built beside them along the curve
    // where their surfaces cross, before the dormers stand on them.
    joinCurvedRoofsToNeighbours(document);
    // Each dormer stands again on the roofs as they now are.
    std::vector<dormerBox*> dormers;
    document.collectDormers(dormers);
    for (dormerBox* dormer : dormers) {
        dormer->update(0);
    }
}

bool roofFramingDue(Document& document)
{
    const roofParms& defaults = document.getRoofParms();
    if (defaults.getRoofFramingDue() != 0) {
        return true;
    }
    if (defaults.getFrameUnframedLayers() == 0) {
        return false;
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan != nullptr && roof_framing::planHasUnframedRoofPlane(*floorPlan)) {
            return true;
        }
    }
    return false;
}

namespace {

// The floor plan of a plane; null for a plane outside one.
plan* framingPlanOf(Document& document, const Roof& plane)
{
    picture* home = roof_edges::homePicture(document, plane);
    return home != nullptr ? dynamic_cast<plan*>(home->getOwner()) : nullptr;
}

// Every outer plane that takes part in framing, with its floor plan.
std::vector<std::pair<Roof*, plan*>> framedPlanes(Document& document)
{
    std::vector<std::pair<Roof*, plan*>> planes;
    RoofPlaneIterator walk(document, -1, RoofPlaneIterator::kOuterPlanes);
    for (Roof* plane = walk.next(); plane != nullptr; plane = walk.next()) {
        if ((plane->getRoofFlags() & roof_framing::kExcludedFromFraming) != 0) {
            continue;
        }
        if (plan* where = framingPlanOf(document, *plane)) {
            planes.emplace_back(plane, where);
        }
    }
    return planes;
}

} // namespace

void buildRoofFraming(Document& document)
{
    constexpr int32_t kRedrawWhole = 2;
    using Kind = frameBox::Kind;
    noteStep("buildRoofFraming");
    roof_framing::resetFramingReferenceCache();
    roofParms& defaults = document.getRoofParms();
    // The edge analysis with framing on deletes the members of the last
    // rebuild that are not kept and lays the joint members.
    defaults.analyseRoofEdges(true, false);
    const auto planes = framedPlanes(document);
    for (const auto& [plane, where] : planes) {
        roof_framing::frameRoofOpenings(*plane, *where);
        roof_framing::layoutRoofPlaneRafters(*plane, *where, 0);
    }
    for (const auto& [plane, where] : planes) {
        roof_framing::layoutRoofPlaneRafters(*plane, *where, 1);
        if (!plane->isCeilingPlane() && !plane->isTrussBasePlane()) {
            roof_framing::frameEaveAndGable(*where, *plane);
        }
        if (plane->getBuildOption(roof_framing::kNoBlockingOption) == 0) {
            roof_framing::frameBlockingOverWalls(*plane, *where);
        }
    }
    // The rafters and ridges give way to the roof trusses.
    fitFramingToTrusses(document, 1);
    // Level ridges: the rafters at their ends meet them.
    const double foot = gUseMetric != 0 ? 30.0 : 12.0;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        std::vector<frameBox*> ridges;
        auto& objects = floorPlan->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* m = dynamic_cast<frameBox*>(objects.getAt(i));
            if (m != nullptr && roof_framing::isRoofMember(*m) && !m->getKind(Kind::isCeiling) &&
                m->getKind(Kind::isRidge) && std::fabs(m->getEndHeight(STARTV) - m->getEndHeight(ENDV)) <= foot) {
                ridges.push_back(m);
            }
        }
        for (frameBox* ridge : ridges) {
            roof_framing::fitRidgeEnd(*ridge, STARTV);
            roof_framing::fitRidgeEnd(*ridge, ENDV);
        }
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        if (plan* floorPlan = document.getFloorPlan(f)) {
            roof_framing::finishFloorRoofFraming(*floorPlan);
        }
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        auto& objects = floorPlan->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* m = dynamic_cast<frameBox*>(objects.getAt(i));
            if (m != nullptr && roof_framing::isRoofMember(*m)) {
                floorPlan->invalidateObject(m, 0, false);
            }
        }
        // The windows of the floor then draw what was marked, the members
        // the last rebuild deleted gone with it.
        document.invalidateObject(floorPlan, nullptr, kRedrawWhole, false);
    }
}

void finishRoofFraming(Document& document)
{
    // The request is answered and every plane counts as framed.
    document.getRoofParms().setRoofFramingDue(0);
    RoofPlaneIterator walk(document, -1, RoofPlaneIterator::kAllPlanes);
    for (Roof* plane = walk.next(); plane != nullptr; plane = walk.next()) {
        plane->markLayersFramed();
    }
    noteStep("finishRoofFraming");
}
