// The automatic roofs: sections from the super rooms, raised level by
// level, and the roof planes made from the faces they leave.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "document/Document.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofFromSurface.h"
#include "roof/RoofDormerSections.h"
#include "roof/RoofGableLines.h"
#include "roof/RoofRepairPasses.h"
#include "roof/RoofSectionMatching.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/room.h"

namespace {

// The room type of the super rooms the roofs are built over.
constexpr int32_t kCeilingSuperRoom = 200;
// Direction tolerance of the gable breaks of a new section.
constexpr double kSectionBreakTolerance = 0.0001;
// The most sections one build raises (every level of every section).
constexpr int32_t kMostLevels = 10000;
// Consecutive sections building no sloped surface that end the build.
constexpr int32_t kMostIdleSections = 20;
// Plan points of a face closer than this (units) are one.
constexpr double kSameFacePoint = 0.01;

double generationSignedArea(const std::vector<Location2>& corners)
{
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

std::vector<roofSec*> generationSections(roofMaster& master)
{
    return master.presentSections();
}

bool generationSamePoint(const Location3& a, const Location3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) < kSameFacePoint * gRoundUnitsPerInch;
}

using SurfacesAbove = std::multimap<const roofSurf*, const roofSurf*>;

// The face of a surface with the faces of the surfaces above it (raised
// from its top edges) in place of those top edges, as roof edge records
// running round the whole face from the baseline.
std::vector<roofEdge> generationFace(const roofSurf& surface, const SurfacesAbove& above, int depth)
{
    std::vector<roofEdge> face;
    const auto range = above.equal_range(&surface);
    for (int32_t e = 0; e < surface.getNumEdges(); ++e) {
        const roofEdge& record = *surface.edge(e);
        if (record.mKind != -3 || range.first == range.second || depth > 64) {
            face.push_back(record);
            continue;
        }
        // The top edge runs against the baseline, from its far end; the
        // surfaces above it run the other way along it.
        const Location3 from = record.mSegment.getStart();
        const Location3 to = record.mSegment.getEndPoint(ENDV);
        std::vector<const roofSurf*> pieces;
        for (auto it = range.first; it != range.second; ++it) {
            const roofSurf& piece = *it->second;
            const Location2 a = piece.getStart();
            const Location2 b = piece.getEndPoint(ENDV);
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            const double length = std::hypot(dx, dy);
            if (length <= 0.0) {
                continue;
            }
            const auto along = [&](const Location2& p) { return ((p.x - from.x) * dx + (p.y - from.y) * dy) / length; };
            const auto off = [&](const Location2& p) {
                return std::fabs((p.x - from.x) * dy - (p.y - from.y) * dx) / length;
            };
            const double tolerance = kSameFacePoint * gRoundUnitsPerInch;
            if (off(a) < tolerance && off(b) < tolerance && along(b) > -tolerance && along(a) < length + tolerance &&
                std::fabs(piece.getBaseHeight() - from.z) < tolerance) {
                pieces.push_back(&piece);
            }
        }
        if (pieces.empty()) {
            face.push_back(record);
            continue;
        }
        // Nearest the top edge's start first: that is where each piece's
        // baseline ends.
        std::sort(pieces.begin(), pieces.end(), [&](const roofSurf* p, const roofSurf* q) {
            const Location2 pe = p->getEndPoint(ENDV);
            const Location2 qe = q->getEndPoint(ENDV);
            return std::hypot(pe.x - from.x, pe.y - from.y) < std::hypot(qe.x - from.x, qe.y - from.y);
        });
        Location3 at = from;
        for (const roofSurf* piece : pieces) {
            const Location3 pieceEnd(piece->getEndPoint(ENDV), from.z);
            if (!generationSamePoint(at, pieceEnd)) {
                roofEdge gap = record;
                gap.mSegment = segment3(at, pieceEnd.difference(at));
                face.push_back(gap);
            }
            const std::vector<roofEdge> upper = generationFace(*piece, above, depth + 1);
            face.insert(face.end(), upper.begin() + (upper.empty() ? 0 : 1), upper.end());
            at = Location3(piece->getStart(), from.z);
        }
        if (!generationSamePoint(at, to)) {
            roofEdge gap = record;
            gap.mSegment = segment3(at, to.difference(at));
            face.push_back(gap);
        }
    }
    return face;
}

// Every object of every floor plan, from the last slot down, with its plan
// and slot (so the visit may delete it).
template <class Visit>
void generationEachPlanObject(Document& document, Visit visit)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            if (lobject* object = objects.getAt(i)) {
                visit(*floorPlan, i, object);
            }
        }
    }
}

// The marks a user's move or edit puts on a plane.
constexpr uint32_t kUserEditedPlane = 0x1000000 | 0x2000000;

// Planes made by an earlier build (they name the surfaces of its master)
// leave their plans before that master goes.
// Their kept holes wait in the list for the new planes.
void generationRemoveBuiltPlanes(Document& document, Roof::HoleList& holes)
{
    generationEachPlanObject(document, [&holes](plan& floorPlan, int32_t slot, lobject* object) {
        auto* plane = dynamic_cast<Roof*>(object);
        if (plane != nullptr && plane->getSourceSurface() != nullptr) {
            Roof::takeOffHoles(*plane, holes);
            floorPlan.getPicture().deleteObjectAt(slot);
        }
    });
}

// Planes read back from a file no longer know the build that made them.
void generationRemoveReadBackTwins(Document& document, Roof::HoleList& holes);

// The kept sections of the plans: taken out and deleted, or (with a master)
// copied into it.
void generationKeptSections(Document& document, roofMaster* master)
{
    generationEachPlanObject(document, [master](plan& floorPlan, int32_t slot, lobject* object) {
        auto* kept = dynamic_cast<roofSec*>(object);
        if (kept == nullptr || !kept->isGenerated()) {
            return;
        }
        if (master == nullptr) {
            floorPlan.getPicture().deleteObjectAt(slot);
            return;
        }
        roofSec* copy = kept->makeCopy();
        for (polyLineS* loop = copy; loop != nullptr; loop = loop->getNextLoop()) {
            if (auto* section = dynamic_cast<roofSec*>(loop)) {
                section->setOwnerMaster(nullptr);
            }
        }
        master->insertSorted(copy);
    });
}

} // namespace

namespace {

// Whether the super room lies wholly inside a larger ceiling super room of
// its floor whose ceiling is as high: walls standing free inside a room (a
// stairwell round the stair below) make a super room of their own, which the
// roof of the room around it already covers.
bool generationLiesUnderAnotherSuperRoom(room& inner, SparsePtrArray<room*>& supers)
{
    std::vector<Location2> corners = inner.getOutline();
    if (corners.size() < 3) {
        corners = inner.getPlainOutline();
    }
    if (corners.size() < 3) {
        return false;
    }
    const double area = std::fabs(inner.getSignedArea());
    const double height = inner.getCeilingElevation();
    for (int32_t i = 0; i < supers.size(); ++i) {
        room* outer = supers.getAt(i);
        if (outer == nullptr || outer == &inner || outer->getRoomType() != inner.getRoomType() ||
            outer->getFloorPlanPtr() != inner.getFloorPlanPtr() || !(std::fabs(outer->getSignedArea()) > area) ||
            std::fabs(outer->getCeilingElevation() - height) > 0.5 * gRoundUnitsPerInch) {
            continue;
        }
        if (std::all_of(corners.begin(), corners.end(), [outer](const Location2& p) { return outer->contains(p); })) {
            return true;
        }
    }
    return false;
}

} // namespace

roofSec* makeSectionFromRoom(room& r, Document& document)
{
    std::vector<Location2> corners = r.getOutline();
    if (corners.size() < 3) {
        corners = r.getPlainOutline();
    }
    if (corners.size() < 3) {
        return nullptr;
    }
    // The roof rises to the right of every baseline: the outline runs
    // clockwise.
    if (generationSignedArea(corners) > 0.0) {
        std::reverse(corners.begin(), corners.end());
    }
    const double height = r.getCeilingElevation();
    const double pitch = std::atan(document.getRoofParms().getPitch()) * 180.0 / std::numbers::pi;
    plan* floorPlan = r.getFloorPlanPtr();
    // The room lies inside its walls; the roof bears on their outer faces.
    if (floorPlan != nullptr) {
        moveOutlineToOuterWallFaces(corners, *floorPlan);
    }
    const int16_t floor = floorPlan != nullptr ? floorPlan->getFloorNumber() : int16_t(1);
    auto section = std::make_unique<roofSec>();
    section->setHeightFine(int32_t(std::lround(height / gFineIncrement)));
    section->setFloor(floor);
    section->setRefPoint(corners.front());
    // Where the user drew gable lines along the walls, the roof rises to a
    // gable instead of sloping down to the wall.
    std::vector<const Line*> gableLines;
    if (floorPlan != nullptr) {
        collectGableLines(floorPlan->getPicture(), gableLines);
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        if (a.distanceTo(b) <= 0.0) {
            continue;
        }
        auto* surface = new roofSurf(Line(pvector(a, b)));
        surface->setBaseHeight(height);
        surface->setPitchAngle(pitch);
        surface->setFloor(floor);
        std::vector<roofSurf*> pieces;
        surface->splitAtGableLines(pieces, gableLines, false);
        for (roofSurf* piece : pieces) {
            section->appendEdge(piece);
        }
    }
    if (section->numEdges() < 3) {
        return nullptr;
    }
    section->setClosed(true);
    section->setHeight(height);
    // Each surface takes the roof settings of the wall under it (gables,
    // pitches, runs).
    for (int32_t i = 0; i < section->numEdges(); ++i) {
        section->surface(i)->applyWallSettings(document, floor);
    }
    // Tiny steps in the outline: connectors between a gable and an eave
    // are marked, and slivers that continue a longer edge go into it.
    section->markShortEdgesBetween(1.5 * gRoundUnitsPerInch);
    section->absorbShortEdges(2.1 * gRoundUnitsPerInch);
    section->insertGableBreaks(height, kSectionBreakTolerance);
    return section.release();
}

bool processSectionLevel(roofMaster& master, roofSec& section)
{
    section.prepareSection();
    double event = section.nextEventHeight();
    section.eventFromSideLines(event);
    const bool reachesEvent = event > section.getHeight();
    const int32_t raised = section.raiseTo(reachesEvent ? event : 0.0);
    if (reachesEvent) {
        for (roofSec* next : section.makeNextLevel(event)) {
            master.insertSorted(next);
        }
    }
    return (raised & 1) != 0 && !reachesEvent;
}

namespace {

// The outlines of the sections made tidy before they are built: edges
// turned onto the angles of their walls, connectors squared, gables facing
// each other across a slot brought together, gable-line pieces run on to
// the eaves, edges lined up with upper roof parts, low roofs run on across
// knee walls, small alcoves filled, bays carrying the slope on down split off, and the eaves brought to one
// fascia height (not for sections that go to the plans or come from them:
// those keep the lines the user sees).
void tidySectionOutlines(Document& document, roofMaster& master, bool levelEaves)
{
    const roofParms& defaults = document.getRoofParms();
    const double overhang = defaults.getLength(1) * gFineIncrement;
    const double alcove = defaults.getLength(2) * gFineIncrement;
    for (roofSec* section : generationSections(master)) {
        section->snapEdgesToWallAngles(document.getFloorPlan(section->getFloor()), true, 0.05);
        section->fixShortConnectors();
        section->separateFacingGables();
        section->extendGableLinePieces();
        section->alignPitchChangeEdges();
    }
    // Low roofs against knee walls run on to the higher eaves; then small
    // alcoves are filled.
    for (roofSec* section : generationSections(master)) {
        section->joinKneeWalls(true, &document);
    }
    if (alcove > 0.0) {
        for (roofSec* section : generationSections(master)) {
            section->fillChainAlcoves(overhang, alcove);
        }
    }
    // Bays whose front wall carries the slope on down become sections of
    // their own; what cannot be done is reported, once.
    for (roofSec* section : generationSections(master)) {
        section->extendSlopesDownward(true);
    }
    if (levelEaves) {
        for (roofSec* section : generationSections(master)) {
            section->levelEaveHeights(defaults);
        }
    }
}

// The sections of the build, in height order, from the kept sections or the
// super rooms, fitted to each other.
void generationCollectSections(Document& document, roofMaster& master, bool sectionsToPlans, bool fromKept)
{
    if (fromKept) {
        generationKeptSections(document, &master);
    } else {
        if (sectionsToPlans) {
            generationKeptSections(document, nullptr);
        }
        SparsePtrArray<room*>& supers = document.getSuperRoomList();
        for (int32_t i = 0; i < supers.size(); ++i) {
            room* super = supers.getAt(i);
            if (super == nullptr || super->getRoomType() != kCeilingSuperRoom ||
                generationLiesUnderAnotherSuperRoom(*super, supers)) {
                continue;
            }
            if (roofSec* section = makeSectionFromRoom(*super, document)) {
                master.insertSorted(section);
            }
        }
        // A floor gets a roof only where no floor above covers it: each
        // floor's sections lose what the floor above them spans.
        for (int32_t floor = 0; floor + 1 < document.getFloorCount(); ++floor) {
            master.cutByFloorAbove(floor);
        }
    }
    // Dormers have roofs of their own: the main roof leaves out their
    // footprints and runs straight past them.
    removeDormerSections(document, master);
    // Sections made one per super room rarely meet exactly.
    matchSectionEdges(master, 0.5 * gRoundUnitsPerInch);
    fixZeroLengthEdges(master);
    alignFacingEdgesOfGroups(master);
    for (roofSec* section : generationSections(master)) {
        section->alignParallelEdges();
    }
    tidySectionOutlines(document, master, !sectionsToPlans && !fromKept);
}

} // namespace

void collectRoofSections(Document& document)
{
    if (!document.hasRoofParms()) {
        return;
    }
    roofParms& defaults = document.getRoofParms();
    defaults.setRoofMaster(std::make_unique<roofMaster>());
    generationCollectSections(document, *defaults.getRoofMaster(), false, false);
}

int32_t generateRoofs(Document& document, bool sectionsToPlans, bool fromKept)
{
    if (!document.hasRoofParms()) {
        return 0;
    }
    roofParms& defaults = document.getRoofParms();
    Roof::HoleList holes;
    generationRemoveBuiltPlanes(document, holes);
    defaults.setRoofMaster(std::make_unique<roofMaster>());
    roofMaster& master = *defaults.getRoofMaster();
    generationCollectSections(document, master, sectionsToPlans, fromKept);
    if (sectionsToPlans) {
        for (roofSec* section : generationSections(master)) {
            master.removeSection(section);
            section->setOwnerMaster(nullptr);
            section->setSecBits(uint8_t(section->getSecBits() | roofSec::kGeneratedSection));
            plan* floorPlan = document.getFloorPlan(section->getFloor());
            if (floorPlan == nullptr) {
                floorPlan = document.getFloorPlan(1);
            }
            if (floorPlan == nullptr) {
                delete section;
                continue;
            }
            // Attached, the kept section knows its plan and its document.
            floorPlan->getPicture().addObject(section, -1, 1);
            section->setDocument(document);
        }
        Roof::attachHoles(holes, document);
        return 0;
    }

    // Level by level, lowest section first; the next levels join the master
    // in height order behind the sections they come from.
    std::unordered_set<const roofSec*> done;
    int32_t idle = 0;
    for (int32_t guard = 0; guard < kMostLevels && idle < kMostIdleSections; ++guard) {
        roofSec* next = nullptr;
        for (roofSec* section : generationSections(master)) {
            if (!done.contains(section)) {
                next = section;
                break;
            }
        }
        if (next == nullptr) {
            break;
        }
        done.insert(next);
        idle = processSectionLevel(master, *next) ? idle + 1 : 0;
    }

    // A face starts at every surface that no surface below continues; the
    // surfaces above it give the rest of its outline.
    SurfacesAbove above;
    std::vector<roofSurf*> heads;
    for (roofSec* section : generationSections(master)) {
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            auto* surface = section->isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<roofSurf*>(&section->getLine(i));
            if (surface == nullptr) {
                continue;
            }
            if (surface->getChainHead() != nullptr && !surface->isContinuation()) {
                above.emplace(surface->getChainHead(), surface);
            } else {
                heads.push_back(surface);
            }
        }
    }
    std::vector<roofSurf*> faces;
    for (roofSurf* head : heads) {
        std::vector<roofEdge> face = generationFace(*head, above, 0);
        if (face.size() < 3) {
            continue;
        }
        head->allocateEdges(int32_t(face.size()));
        head->setNumEdges(int32_t(face.size()));
        for (size_t k = 0; k < face.size(); ++k) {
            head->setEdge(int32_t(k), face[k]);
        }
        faces.push_back(head);
    }
    // The surfaces above have given their outlines to the faces: only the
    // faces are repaired and made planes.
    for (const auto& [lower, upper] : above) {
        const_cast<roofSurf*>(upper)->setNumEdges(0);
    }
    runRoofRepairPasses(master, defaults);

    int32_t made = 0;
    for (roofSurf* head : faces) {
        if (head->getNumEdges() < 3) {
            continue;
        }
        std::unique_ptr<Roof> plane(makeRoofPlaneFromSurface(*head));
        if (plane == nullptr) {
            continue;
        }
        plane->copyStyle(defaults.getDefaultRoofPlane());
        plane->setClosed(true);
        plane->recalculate();
        const roofSec* section = head->neighbourSection();
        plan* floorPlan = document.getFloorPlan(section != nullptr ? section->getFloor() : head->getFloor());
        if (floorPlan == nullptr) {
            floorPlan = document.getFloorPlan(1);
        }
        if (floorPlan == nullptr) {
            continue;
        }
        Roof* placed = plane.release();
        floorPlan->getPicture().addObject(placed);
        placed->setDocument(document);
        ++made;
    }
    generationRemoveReadBackTwins(document, holes);
    Roof::attachHoles(holes, document);
    return made;
}

namespace {

// Planes closer than these are one plane.
constexpr double kTwinOffset = 0.1;
constexpr double kTwinReference = 0.0001;

double twinOffsetOf(const Roof& plane)
{
    return plane.getLayerOffset(1, false) + plane.getBaseHeight();
}

Location3 twinReferenceOf(const Roof& plane)
{
    return Location3(plane.getBaseline().getStart(), plane.getBaseHeight());
}

// Two planes that are one plane: the same offset and reference point, and
// overlapping more than half of either.
bool generationTwins(const Roof& one, const Roof& other)
{
    if (std::fabs(twinOffsetOf(one) - twinOffsetOf(other)) > kTwinOffset ||
        twinReferenceOf(one).distanceTo(twinReferenceOf(other)) > kTwinReference) {
        return false;
    }
    const double overlap = intersectionArea(one, &other);
    return overlap > 0.5 * std::fabs(one.getArea()) || overlap > 0.5 * std::fabs(other.getArea());
}

// A roof plane read back from a file (it names no surface of a build) that
// the user never edited, and that is neither a hole, a skylight, a soffit
// nor a ceiling or truss-base plane, is the earlier build's plane where a
// new plane lies on it: the new plane takes its place. Planes that no new
// plane covers stay, as the user may have drawn them.
void generationRemoveReadBackTwins(Document& document, Roof::HoleList& holes)
{
    std::vector<const Roof*> built;
    generationEachPlanObject(document, [&built](plan&, int32_t, lobject* object) {
        if (const auto* plane = dynamic_cast<const Roof*>(object); plane != nullptr && plane->getSourceSurface() != nullptr) {
            built.push_back(plane);
        }
    });
    if (built.empty()) {
        return;
    }
    generationEachPlanObject(document, [&built, &holes](plan& floorPlan, int32_t slot, lobject* object) {
        auto* old = dynamic_cast<Roof*>(object);
        if (old == nullptr || old->getSourceSurface() != nullptr || old->isContained() || old->isSoffit() ||
            old->isSkylight() ||
            (old->getRoofFlags() & (kUserEditedPlane | Roof::kCeilingPlane | Roof::kTrussBasePlane)) != 0) {
            return;
        }
        for (const Roof* fresh : built) {
            if (generationTwins(*fresh, *old)) {
                Roof::takeOffHoles(*old, holes);
                floorPlan.getPicture().deleteObjectAt(slot);
                return;
            }
        }
    });
}

} // namespace

void Document::removeDuplicateRoofPlanes()
{
    std::vector<Roof*> edited;
    generationEachPlanObject(*this, [&](plan&, int32_t, lobject* object) {
        auto* plane = dynamic_cast<Roof*>(object);
        if (plane != nullptr && (plane->getRoofFlags() & kUserEditedPlane) != 0 &&
            (plane->getRoofFlags() & (Roof::kCeilingPlane | Roof::kTrussBasePlane)) == 0) {
            edited.push_back(plane);
        }
    });
    for (const Roof* kept : edited) {
        generationEachPlanObject(*this, [&](plan& floorPlan, int32_t slot, lobject* object) {
            auto* twin = dynamic_cast<Roof*>(object);
            if (twin != nullptr && (twin->getRoofFlags() & kUserEditedPlane) == 0 && generationTwins(*kept, *twin)) {
                floorPlan.getPicture().deleteObjectAt(slot);
            }
        });
    }
}
