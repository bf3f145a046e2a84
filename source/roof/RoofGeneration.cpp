// The automatic roofs: sections from the super rooms, raised level by
// level, and the roof planes made from the faces they leave.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/Document.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofFaceJoining.h"
#include "roof/RoofFaceTrimming.h"
#include "roof/RoofFromSurface.h"
#include "roof/RoofDormerSections.h"
#include "roof/RoofGableLines.h"
#include "roof/RoofOpeningGables.h"
#include "roof/RoofRepairPasses.h"
#include "roof/RoofSectionMatching.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofEdge.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "error/MessagingSystem.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// The room type of the super rooms the roofs are built over.
constexpr int32_t kCeilingSuperRoom = 200;
// Direction tolerance of the gable breaks of a new section.
constexpr double kSectionBreakTolerance = 0.0001;
// The most sections one build raises (every level of every section).
constexpr int32_t kMostLevels = 10000;
// Consecutive sections building no sloped surface that end the build.
constexpr int32_t kMostIdleSections = 20;
// A section higher than another by more than this cuts its roof.
constexpr double kCutAbove = 0.01;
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

// Equal ceilings of one roof group across a wall: such rooms make one
// super room, so two super rooms meeting so is an internal fault.
constexpr long long kEqualCeilingsAcrossWall = 314000783;
// Pieces of an outline edge shorter than this (units) take no kind of
// their own; links farther than this from the edge's line are not along it.
constexpr double kStretchReach = 0.1;
constexpr double kLinkOffEdge = 1.0;
// Direction tolerance of a link running along an outline edge.
constexpr double kLinkAlongEdge = 0.01;

// A room whose roof the user turned off ("Roof Over This Room" cleared).
bool generationHasNoRoof(const room& r)
{
    const roomParam* par = r.getRoomPar();
    return par != nullptr && (par->getFlags() & roomParam::kSuppressRoof) != 0;
}

// Whether the roof of the super room rises vertically along the link: the
// room across the wall is of the same roof group (not the outside nor an
// attic) and has the higher ceiling, so that its roof starts above this
// one's. Lower neighbours, neighbours without a roof and a section without
// a roof of its own slope.
bool generationRisesAgainst(const RoomWallSide& link, const room& self, bool selfNoRoof, const room* enclosing)
{
    const RoomWallSide* facing = link.getFacingSide();
    const room* other = facing != nullptr ? facing->roomPtr : nullptr;
    // Across the walls of a room standing inside another lies the other's
    // inner boundary, a record of the outside's type: the room around it
    // is the neighbour.
    if (other != nullptr && other->getRoomType() == RoomType::kExterior && enclosing != nullptr) {
        other = enclosing;
    }
    if (other == nullptr || other == &self || other->getRoomType() == RoomType::kExterior ||
        other->getRoomType() == RoomType::kAttic || other->getRoofGroup() != self.getRoofGroup()) {
        return false;
    }
    const int32_t mine = self.getCeilingHeight(1);
    const int32_t theirs = other->getCeilingHeight(1);
    if (theirs < mine || selfNoRoof || generationHasNoRoof(*other)) {
        return false;
    }
    if (theirs > mine) {
        return true;
    }
    reportInternalErrorCode(__FILE_NAME__, __LINE__, kEqualCeilingsAcrossWall);
    return false;
}

// The smallest other ceiling super room of the room's floor whose outline
// holds every corner of the room's: the room stands inside it. Null for
// none.
const room* generationEnclosingSuperRoom(room& inner, SparsePtrArray<room*>& supers)
{
    std::vector<Location2> corners = inner.getOutline();
    if (corners.size() < 3) {
        return nullptr;
    }
    const room* best = nullptr;
    for (int32_t i = 0; i < supers.size(); ++i) {
        room* outer = supers.getAt(i);
        if (outer == nullptr || outer == &inner || outer->getRoomType() != kCeilingSuperRoom ||
            outer->getFloorPlanPtr() != inner.getFloorPlanPtr() ||
            (best != nullptr && std::fabs(outer->getSignedArea()) >= std::fabs(best->getSignedArea()))) {
            continue;
        }
        if (std::all_of(corners.begin(), corners.end(), [outer](const Location2& p) { return outer->contains(p); })) {
            best = outer;
        }
    }
    return best;
}

// One stretch of a section outline: where it starts, whether it rises
// vertically, along a railing, and (along a curved wall) the index of the
// wall side among the super room's.
struct SectionStretch {
    Location2 start;
    bool vertical = false;
    bool railing = false;
    std::optional<int32_t> curvedSide;
};

// The index of the curved wall side whose face the edge from a to b follows
// (both ends on the face's circle, the middle within the side's stretch),
// or none.
std::optional<int32_t> generationCurvedSideOf(const Location2& a, const Location2& b, const room& r)
{
    const double u = gRoundUnitsPerInch;
    const auto& sides = r.getWallSides();
    for (size_t k = 0; k < sides.size(); ++k) {
        const RoomWallSide& link = *sides[k];
        if (link.wall == nullptr || !link.wall->isCurved()) {
            continue;
        }
        const Location2 centre = link.wall->getArcCenter();
        const double radius = link.wall->getArcRadius();
        const double band = link.wall->getThickness() / 2.0 + kLinkOffEdge * u;
        if (std::fabs(a.distanceTo(centre) - radius) > band || std::fabs(b.distanceTo(centre) - radius) > band) {
            continue;
        }
        const pvector chord = link.getEdgeLine();
        const Location2 middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        const Vector2& d = chord.getVector();
        const double along = (middle.x - chord.getStart().x) * d.dx + (middle.y - chord.getStart().y) * d.dy;
        if (chord.getLength() > 0.0 && along >= 0.0 && along <= chord.getLength()) {
            return int32_t(k);
        }
    }
    return std::nullopt;
}

// The outline of the super room cut where the rooms across its walls
// change the roof's kind: each edge gives one stretch per run of links of
// one kind along it (uncovered parts slope).
std::vector<SectionStretch> generationStretches(const std::vector<Location2>& corners, const room& r, bool noRoof,
                                                const room* enclosing)
{
    const double u = gRoundUnitsPerInch;
    std::vector<SectionStretch> stretches;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        const double length = a.distanceTo(b);
        if (length <= 0.0) {
            continue;
        }
        const double dx = (b.x - a.x) / length;
        const double dy = (b.y - a.y) / length;
        struct Covered {
            double from;
            double to;
            bool vertical;
        };
        std::vector<Covered> covered;
        std::vector<double> cuts{0.0, length};
        bool railing = false;
        const std::optional<int32_t> curved = generationCurvedSideOf(a, b, r);
        for (const auto& link : r.getWallSides()) {
            const pvector line = link->getEdgeLine();
            if (line.getLength() <= kStretchReach * u) {
                continue;
            }
            const Vector2& ld = line.getVector();
            const Location2 s = line.getStart();
            const Location2 e = line.getEndPoint(ENDV);
            const auto off = [&](const Location2& p) { return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx); };
            if (std::fabs(ld.dx * dy - ld.dy * dx) > kLinkAlongEdge || off(s) > kLinkOffEdge * u ||
                off(e) > kLinkOffEdge * u) {
                continue;
            }
            const double t0 = (s.x - a.x) * dx + (s.y - a.y) * dy;
            const double t1 = (e.x - a.x) * dx + (e.y - a.y) * dy;
            const double from = std::max(std::min(t0, t1), 0.0);
            const double to = std::min(std::max(t0, t1), length);
            if (to - from <= kStretchReach * u) {
                continue;
            }
            const bool vertical = generationRisesAgainst(*link, r, noRoof, enclosing);
            railing = railing || (link->wall != nullptr && link->wall->isRailing() && to - from > 0.5 * length);
            covered.push_back({from, to, vertical});
            cuts.push_back(from);
            cuts.push_back(to);
        }
        std::sort(cuts.begin(), cuts.end());
        bool open = false;
        bool kind = false;
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (cuts[k + 1] - cuts[k] <= kStretchReach * u) {
                continue;
            }
            const double middle = 0.5 * (cuts[k] + cuts[k + 1]);
            const bool vertical = std::any_of(covered.begin(), covered.end(), [middle](const Covered& c) {
                return c.vertical && c.from <= middle && middle <= c.to;
            });
            if (!open || vertical != kind) {
                const double at = open ? cuts[k] : 0.0;
                stretches.push_back({Location2(a.x + dx * at, a.y + dy * at), vertical, railing, curved});
                open = true;
                kind = vertical;
            }
        }
        if (!open) {
            stretches.push_back({a, false, railing, curved});
        }
    }
    return stretches;
}

} // namespace

namespace {

// The surface from corner i to the next at the height and pitch; null
// where the two corners are one.
roofSurf* generationSurfaceAlong(const std::vector<Location2>& corners, size_t i, double height, double pitch,
                                 int16_t floor)
{
    const Location2& a = corners[i];
    const Location2& b = corners[(i + 1) % corners.size()];
    if (a.distanceTo(b) <= 0.0) {
        return nullptr;
    }
    auto* surface = new roofSurf(Line(pvector(a, b)));
    surface->setBaseHeight(height);
    surface->setPitchAngle(pitch);
    surface->setFloor(floor);
    return surface;
}

} // namespace

roofSec* makeSectionFromRoom(room& r, Document& document, std::vector<roofSec*>* gableSections,
                             std::vector<roofSec*>* joiningSections)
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
    // A room the user left without a roof gets none; the rooms beside it
    // slope down to it.
    const bool noRoof = generationHasNoRoof(r);
    if (noRoof) {
        return nullptr;
    }
    // Along a taller room of the same roof group the roof rises as a wall:
    // the taller roof starts above it.
    const std::vector<SectionStretch> stretches =
        generationStretches(corners, r, noRoof, generationEnclosingSuperRoom(r, document.getSuperRoomList()));
    corners.clear();
    for (const SectionStretch& stretch : stretches) {
        corners.push_back(stretch.start);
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
    section->setGroup(r.getRoofGroup());
    section->setRefPoint(corners.front());
    // Where the user drew gable lines along the walls, the roof rises to a
    // gable instead of sloping down to the wall.
    std::vector<const Line*> gableLines;
    if (floorPlan != nullptr) {
        collectGableLines(floorPlan->getPicture(), gableLines);
    }
    const std::vector<const Line*> allGableLines = gableLines;
    // The small gable roofs over doors and windows, owned here until the
    // section is made.
    std::vector<roofSec*> gables;
    struct GablesOwner {
        std::vector<roofSec*>& list;
        ~GablesOwner()
        {
            for (roofSec* gable : list) {
                delete gable;
            }
        }
    } gablesOwner{gables};
    // Those that become part of this section's roof.
    std::vector<roofSec*> joining;
    GablesOwner joiningOwner{joining};
    for (size_t i = 0; i < corners.size(); ++i) {
        roofSurf* surface = generationSurfaceAlong(corners, i, height, pitch, floor);
        if (surface == nullptr) {
            continue;
        }
        if (stretches.size() == corners.size()) {
            const SectionStretch& stretch = stretches[i];
            if (stretch.vertical) {
                surface->setSurfFlags(surface->getSurfFlags() | roofSurf::kVertical);
                surface->setPitchAngle(90.0);
            }
            if (stretch.railing) {
                surface->setSurfFlags(surface->getSurfFlags() | roofSurf::kSpecialWallSide);
            }
            // Along a curved wall the edge is one facet of it, and knows
            // the wall side it follows.
            surface->setWallIndex(stretch.curvedSide);
        }
        std::vector<roofSurf*> pieces;
        surface->splitAtGableLines(pieces, gableLines, false);
        for (roofSurf* piece : pieces) {
            section->appendEdge(piece);
        }
    }
    // Gable and roof lines that cross the outline cut off the stretch
    // beyond them; lines that made a gable along a wall have done their part.
    if (floorPlan != nullptr) {
        std::vector<const Line*> alongWalls;
        for (const Line* line : allGableLines) {
            if (std::find(gableLines.begin(), gableLines.end(), line) == gableLines.end()) {
                alongWalls.push_back(line);
            }
        }
        std::vector<GableRoofLine> roofLines = collectGableRoofLines(floorPlan->getPicture(), alongWalls);
        applyGableRoofLines(*section, roofLines);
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
    // A wall line drawn in pieces gives one edge; edges that step aside
    // are joined across the step.
    section->joinEdgesAround();
    // Doors and windows that ask for a gable over them split the edge along
    // them, once it runs the whole length of its wall line (a marker across
    // the join of two wall pieces gives one gable); the pieces of an eave
    // that keeps its slope are one edge again after.
    if (floorPlan != nullptr) {
        std::vector<roofSurf*> edges;
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            if (roofSurf* edge = section->surfaceOrNull(i)) {
                edges.push_back(edge);
            }
        }
        for (roofSurf* edge : edges) {
            applyOpeningGables(*edge, edge->isVertical() ? 2 : 1, pitch, *floorPlan, document.getRoofParms(), gables,
                               &joining, &r);
        }
        if (!gables.empty() || !joining.empty()) {
            section->joinEdgesAround();
        }
    }
    // Tiny steps in the outline: connectors between a gable and an eave
    // are marked, and slivers that continue a longer edge go into it.
    section->markShortEdgesBetween(1.5 * gRoundUnitsPerInch);
    section->absorbShortEdges(2.1 * gRoundUnitsPerInch);
    section->insertGableBreaks(height, kSectionBreakTolerance);
    if (gableSections != nullptr) {
        gableSections->insert(gableSections->end(), gables.begin(), gables.end());
        gables.clear();
        std::vector<roofSec*>& joined = joiningSections != nullptr ? *joiningSections : *gableSections;
        joined.insert(joined.end(), joining.begin(), joining.end());
        joining.clear();
    }
    return section.release();
}

namespace {

// The super rooms without a roof that lie wholly inside the super room, on
// its floor and under its ceiling: courts the ring round them leaves open.
std::vector<room*> generationCourtsOf(room& ring, SparsePtrArray<room*>& supers)
{
    std::vector<room*> courts;
    const double height = ring.getCeilingElevation();
    const double area = std::fabs(ring.getSignedArea());
    for (int32_t i = 0; i < supers.size(); ++i) {
        room* court = supers.getAt(i);
        if (court == nullptr || court == &ring || court->getRoomType() != ring.getRoomType() ||
            court->getFloorPlanPtr() != ring.getFloorPlanPtr() || !generationHasNoRoof(*court) ||
            !(std::fabs(court->getSignedArea()) < area) ||
            std::fabs(court->getCeilingElevation() - height) > 0.5 * gRoundUnitsPerInch) {
            continue;
        }
        const std::vector<Location2>& corners = court->getOutline();
        if (corners.size() >= 3 &&
            std::all_of(corners.begin(), corners.end(), [&ring](const Location2& p) { return ring.contains(p); })) {
            courts.push_back(court);
        }
    }
    return courts;
}

} // namespace

void addCourtsToSection(roofSec& section, room& ring, Document& document)
{
    const double pitch = std::atan(document.getRoofParms().getPitch()) * 180.0 / std::numbers::pi;
    for (room* court : generationCourtsOf(ring, document.getSuperRoomList())) {
        // A hole runs round the other way: the roof rises away from the
        // court, to the right of every baseline.
        std::vector<Location2> corners = court->getOutline();
        if (generationSignedArea(corners) < 0.0) {
            std::reverse(corners.begin(), corners.end());
        }
        auto hole = std::make_unique<roofSec>();
        hole->setFloor(section.getFloor());
        hole->setGroup(section.getGroup());
        hole->setHeightFine(section.getHeightFine());
        for (size_t i = 0; i < corners.size(); ++i) {
            if (roofSurf* surface = generationSurfaceAlong(corners, i, section.getHeight(), pitch, section.getFloor())) {
                hole->appendEdge(surface);
            }
        }
        if (hole->numEdges() < 3) {
            continue;
        }
        hole->setClosed(true);
        hole->setHeight(section.getHeight());
        // The court's walls give their own roof settings (pitches) too.
        for (int32_t i = 0; i < hole->numEdges(); ++i) {
            hole->surface(i)->applyWallSettings(document, section.getFloor());
        }
        if (section.addContained(hole.get(), true)) {
            hole.release();
        }
    }
    section.setHeight(section.getHeight());
}

namespace {

// The section (with the loops below the height) raised to the height, and
// the sections of its next level there, holes handed on; none when the
// height is not above the section's.
std::vector<roofSec*> generationLevelAt(roofSec& section, double height, int32_t& raised)
{
    const bool reaches = height > section.getHeight();
    raised = section.raiseToEvent(reaches ? height : 0.0);
    if (!reaches) {
        return {};
    }
    // The holes rise with the outline (a loop that starts higher waits for
    // its own height) and are handed on to the next level.
    for (polyLineS* loop = section.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* hole = dynamic_cast<roofSec*>(loop); hole != nullptr && hole->getHeight() < height) {
            hole->raiseToEvent(height);
        }
    }
    std::vector<roofSec*> next = section.makeNextLevel(height);
    section.distributeLoops(next, true);
    return next;
}

// Whether every surface of the section ends where the next one starts: an
// outline that can be united with another.
bool generationRingCloses(const roofSec& section)
{
    const double tolerance = kSameFacePoint * gRoundUnitsPerInch;
    std::vector<const roofSurf*> surfaces;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (const roofSurf* s = section.surfaceOrNull(i)) {
            surfaces.push_back(s);
        }
    }
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const Location2 end = surfaces[i]->getEndPoint(ENDV);
        const Location2 start = surfaces[(i + 1) % surfaces.size()]->getStart();
        if (std::hypot(end.x - start.x, end.y - start.y) > tolerance) {
            return false;
        }
    }
    return surfaces.size() >= 3;
}

} // namespace

bool processSectionLevel(roofMaster& master, roofSec& section, const std::unordered_set<const roofSec*>* settled)
{
    section.prepareSection();
    double event = section.nextEventHeight();
    section.eventFromSideLines(event);
    int32_t raised = 0;
    std::vector<roofSec*> next;
    // A higher section its roof runs into (a wing with lower walls beside
    // the house): the level stops at that height and its next level is
    // united with that section, so that the two roofs go on as one and
    // meet in valleys instead of passing through each other. A level there
    // whose outline does not close cannot be united: the section rises to
    // its own event instead.
    // A section of walls only builds no roof to run into anything.
    bool sloped = false;
    for (int32_t i = 0; i < section.numEdges() && !sloped; ++i) {
        const roofSurf* s = section.surfaceOrNull(i);
        sloped = s != nullptr && !s->isVertical();
    }
    const double unite = sloped ? master.uniteHeightAbove(section, settled) : -1.0;
    bool stopped = false;
    if (unite > section.getHeight() && (event <= section.getHeight() || event > unite)) {
        next = generationLevelAt(section, unite, raised);
        stopped = !next.empty() && std::all_of(next.begin(), next.end(),
                                               [](const roofSec* piece) { return generationRingCloses(*piece); });
        if (stopped) {
            event = unite;
        } else {
            for (roofSec* piece : next) {
                delete piece;
            }
            next.clear();
        }
    }
    if (!stopped) {
        next = generationLevelAt(section, event, raised);
    }
    // Only a level stopped at a higher section is united: pieces of levels
    // a few thousandths apart (two columns of a skyline closing at nearly
    // one height) keep their own heights.
    for (roofSec* piece : next) {
        if (stopped) {
            master.addSection(piece, true, settled);
        } else {
            master.insertSorted(piece);
        }
    }
    return (raised & 1) != 0 && !(event > section.getHeight());
}

namespace {
// An outline pinched narrower than this (units) is two sections.
constexpr double kPinchWidth = 2.1;
// Pieces smaller than this (square units) get no roof.
constexpr double kLeastSectionArea = 24.0;

} // namespace

void splitSectionAtPinches(roofMaster& master, roofSec* section)
{
    const double u = gRoundUnitsPerInch;
    std::unique_ptr<roofSec> trial(section->makeCopy());
    std::vector<polyLine*> pieces;
    trial.release()->splitAtNecks(pieces, 0.0, kPinchWidth * u, false);
    std::vector<roofSec*> parts;
    for (polyLine* piece : pieces) {
        auto* part = dynamic_cast<roofSec*>(piece);
        if (part == nullptr) {
            delete piece;
        } else {
            parts.push_back(part);
        }
    }
    const bool small = std::fabs(section->getSignedArea()) < kLeastSectionArea * u * u;
    if (parts.size() == 1 && !small) {
        delete parts.front();
        return;
    }
    master.removeSection(section);
    section->setOwnerMaster(nullptr);
    delete section;
    for (roofSec* part : parts) {
        part->clearCache();
        if (std::fabs(part->getSignedArea()) < kLeastSectionArea * u * u || part->numEdges() < 3) {
            delete part;
            continue;
        }
        // The edge closing a pinch slopes like the one before it.
        for (int32_t i = 0; i < part->numEdges(); ++i) {
            if (part->isEdgeSlotEmpty(i) || dynamic_cast<roofSurf*>(&part->getLine(i)) != nullptr) {
                continue;
            }
            part->setRoofSurface(&part->getLine(i));
            roofSurf* made = part->surface(i);
            const int32_t before = part->prevIndex(i);
            const roofSurf* like = before != i && !part->isEdgeSlotEmpty(before)
                                       ? dynamic_cast<const roofSurf*>(&part->getLine(before))
                                       : nullptr;
            made->setBaseHeight(part->getHeight());
            made->setFloor(part->getFloor());
            if (like != nullptr) {
                made->setPitchAngle(like->getPitchAngle());
            }
        }
        master.insertSorted(part);
    }
}

namespace {

// The outlines of the sections made tidy before they are built: edges
// turned onto the angles of their walls, connectors squared, gables facing
// each other across a slot brought together, gable-line pieces run on to
// the eaves, edges lined up with upper roof parts, low roofs run on across
// knee walls, small alcoves filled, bays carrying the slope on down split off, and the eaves brought to one
// fascia height (not for sections that go to the plans or come from them:
// those keep the lines the user sees).
void tidySectionOutlines(Document& document, roofMaster& master, bool levelEaves,
                         const std::unordered_set<const roofSec*>& ownOutlines = {})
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
            // The small roofs over doors, windows and bays follow their
            // outlines as made: a bay's short front and a bow's facets are
            // faces of their own, not corners to square off.
            if (!ownOutlines.contains(section)) {
                section->fillChainAlcoves(overhang, alcove);
            }
        }
    }
    // Bays whose front wall carries the slope on down become sections of
    // their own; what cannot be done is reported, once.
    for (roofSec* section : generationSections(master)) {
        section->extendSlopesDownward(true);
    }
    if (levelEaves) {
        const std::vector<roofSec*> all = generationSections(master);
        for (roofSec* section : all) {
            section->levelEaveHeights(defaults, all);
        }
    }
}

// The sections of the build, in height order, from the kept sections or the
// super rooms, fitted to each other.
void generationCollectSections(Document& document, roofMaster& master, bool sectionsToPlans, bool fromKept)
{
    std::unordered_set<const roofSec*> ownOutlines;
    if (fromKept) {
        generationKeptSections(document, &master);
    } else {
        if (sectionsToPlans) {
            generationKeptSections(document, nullptr);
        }
        SparsePtrArray<room*>& supers = document.getSuperRoomList();
        // The gable roofs over doors and windows join the master after the
        // sections have merged: each stays a roof of its own; those too
        // high to stand under the eave over them merge into that roof.
        std::vector<roofSec*> gables;
        std::vector<roofSec*> joining;
        for (int32_t i = 0; i < supers.size(); ++i) {
            room* super = supers.getAt(i);
            if (super == nullptr || super->getRoomType() != kCeilingSuperRoom ||
                generationLiesUnderAnotherSuperRoom(*super, supers)) {
                continue;
            }
            if (roofSec* section = makeSectionFromRoom(*super, document, &gables, &joining)) {
                addCourtsToSection(*section, *super, document);
                master.insertSorted(section);
                splitSectionAtPinches(master, section);
            }
        }
        // A floor gets a roof only where no floor above covers it: each
        // floor's sections lose what the floor above them spans.
        for (int32_t floor = 0; floor + 1 < document.getFloorCount(); ++floor) {
            master.cutByFloorAbove(floor);
        }
        // Sections that adjoin at one height and roof group (a room open to
        // the roof beside the storey above its neighbour) are one roof.
        // All leave the master first: each then comes back, uniting with
        // those back before it, and none is used once it was united.
        const std::vector<roofSec*> unmerged = generationSections(master);
        for (roofSec* section : unmerged) {
            master.removeSection(section);
            section->setOwnerMaster(nullptr);
        }
        for (roofSec* section : unmerged) {
            master.addSection(section, true);
        }
        for (roofSec* gable : joining) {
            master.addSection(gable, true);
        }
        for (roofSec* gable : gables) {
            master.addSection(gable, false);
            ownOutlines.insert(gable);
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
    tidySectionOutlines(document, master, !sectionsToPlans && !fromKept, ownOutlines);
}

// A section on a floor the document lacks.
constexpr int32_t kMissingSectionFloor = 272009061;

// The floor plans the sections' planes go to: a section's own floor, or
// floor 1 for a section whose floor has no plan, which then moves there.
// A missing floor the document counts is reported once a build; a floor
// beyond them for every section on it.
class SectionFloors {
public:
    explicit SectionFloors(Document& document)
        : mDocument(document), mReported(size_t(std::max(document.getFloorCount(), 0)), false)
    {
    }
    plan* targetOf(roofSec* section, int16_t surfaceFloor)
    {
        if (section != nullptr) {
            if (auto known = mTargets.find(section); known != mTargets.end()) {
                return known->second;
            }
        }
        const int32_t floor = section != nullptr ? section->getFloor() : surfaceFloor;
        plan* target = mDocument.getFloorPlan(floor);
        if (target == nullptr) {
            const bool counted = floor >= 0 && size_t(floor) < mReported.size();
            if (!counted || !mReported[size_t(floor)]) {
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMissingSectionFloor, nullptr, {},
                                            {MessageValue(std::to_string(floor))});
            }
            if (counted) {
                mReported[size_t(floor)] = true;
            }
            target = mDocument.getFloorPlan(1);
            if (section != nullptr) {
                section->setFloor(1);
            }
        }
        if (section != nullptr) {
            mTargets.emplace(section, target);
        }
        return target;
    }

private:
    Document& mDocument;
    std::vector<bool> mReported;
    std::map<const roofSec*, plan*> mTargets;
};

// Faces of one plane from different sections (the eave carried down over
// a bump continues the plane of the eave it leaves): the lower face gives
// up what the higher one covers, up to the higher face's eave line.
constexpr double kFaceTolerance = 0.01;

std::vector<Location3> faceCornersOf(const roofSurf& face)
{
    std::vector<Location3> corners;
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        corners.push_back(face.edgeSegment(i).getStart());
    }
    return corners;
}

// Whether the plan point lies inside the corners' outline or on it.
bool faceCovers(const std::vector<Location3>& corners, const Location3& q)
{
    const size_t n = corners.size();
    double winding = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Location3& a = corners[i];
        const Location3& b = corners[(i + 1) % n];
        const double ax = a.x - q.x;
        const double ay = a.y - q.y;
        const double bx = b.x - q.x;
        const double by = b.y - q.y;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (std::hypot(ax, ay) < kFaceTolerance ||
            (length > 0.0 && std::fabs(ax * by - ay * bx) / length < kFaceTolerance &&
             ax * (b.x - a.x) + ay * (b.y - a.y) <= 0.0 && bx * (b.x - a.x) + by * (b.y - a.y) >= 0.0)) {
            return true;
        }
        winding += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    return std::fabs(winding) > std::numbers::pi;
}

// The point where the segment reaches the height.
Location3 faceCrossing(const Location3& a, const Location3& b, double height)
{
    const double t = (height - a.z) / (b.z - a.z);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, height};
}

// The face cut at the height, its part above it gone: the cut is a free
// edge along the line where the plane reaches that height.
void cutFaceAbove(roofSurf& face, double height)
{
    const int32_t n = face.getNumEdges();
    int32_t first = -1;
    for (int32_t i = 0; i < n && first < 0; ++i) {
        if (face.edgeSegment(i).getStart().z <= height + 1e-9) {
            first = i;
        }
    }
    if (first < 0) {
        return;
    }
    std::vector<roofEdge> kept;
    roofEdge leaving;
    Location3 exit;
    bool outside = false;
    for (int32_t k = 0; k < n; ++k) {
        roofEdge record = *face.edge((first + k) % n);
        const Location3 a = record.mSegment.getStart();
        const Location3 b = record.mSegment.getEndPoint(ENDV);
        const bool aIn = a.z <= height + 1e-9;
        const bool bIn = b.z <= height + 1e-9;
        if (aIn && bIn) {
            kept.push_back(record);
        } else if (aIn) {
            exit = faceCrossing(a, b, height);
            record.mSegment = segment3(a, exit.difference(a));
            kept.push_back(record);
            leaving = record;
            outside = true;
        } else if (bIn && outside) {
            const Location3 entry = faceCrossing(a, b, height);
            roofEdge cut = leaving;
            cut.mSegment = segment3(exit, entry.difference(exit));
            cut.mSavedSegment = cut.mSegment;
            cut.mKind = -1;
            cut.mNeighbour = nullptr;
            cut.mEaveMatched = 0;
            cut.mCornerCollapsed = 0;
            cut.mOverhangMark = 0;
            cut.mMatchedOverhang = 0.0;
            kept.push_back(cut);
            record.mSegment = segment3(entry, b.difference(entry));
            kept.push_back(record);
            outside = false;
        }
    }
    face.allocateEdges(int32_t(kept.size()));
    face.setNumEdges(int32_t(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) {
        face.setEdge(int32_t(k), kept[k]);
    }
}

void trimFacesInOnePlane(const std::vector<roofSurf*>& faces)
{
    for (roofSurf* high : faces) {
        const Location3 nh = high->normal().normalized();
        if (high->getNumEdges() < 3 || std::fabs(nh.z) < 1e-9 || std::fabs(nh.z) > 1.0 - 1e-9) {
            continue;
        }
        const std::vector<Location3> covering = faceCornersOf(*high);
        double eave = covering.front().z;
        for (const Location3& p : covering) {
            eave = std::min(eave, p.z);
        }
        for (roofSurf* low : faces) {
            if (low == high || low->getNumEdges() < 3 || low->neighbourSection() == high->neighbourSection()) {
                continue;
            }
            if (!roofFacesInOnePlane(*high, *low)) {
                continue;
            }
            // The lower face reaches both below the higher one's eave and
            // into it; what lies above that eave must all be the higher
            // face's (else the faces only share the plane).
            const std::vector<Location3> corners = faceCornersOf(*low);
            bool below = false;
            bool above = false;
            bool within = true;
            for (size_t i = 0; i < corners.size(); ++i) {
                const Location3& a = corners[i];
                const Location3& b = corners[(i + 1) % corners.size()];
                below = below || a.z < eave - kFaceTolerance;
                if (a.z > eave + kFaceTolerance) {
                    above = true;
                    within = within && faceCovers(covering, a);
                }
                if ((a.z - eave) * (b.z - eave) < 0.0) {
                    within = within && faceCovers(covering, faceCrossing(a, b, eave));
                }
            }
            if (below && above && within) {
                cutFaceAbove(*low, eave);
            } else if (!below && within && std::all_of(corners.begin(), corners.end(), [&](const Location3& p) {
                           return faceCovers(covering, p);
                       })) {
                // Wholly inside the higher face: nothing of it shows.
                low->setNumEdges(0);
            }
        }
    }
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

    // Eaves in line across shallow notches run on as one surface, up to
    // the baseline of the next higher section; a near miss is told once.
    bool warned = false;
    const std::vector<roofSec*> sorted = generationSections(master);
    for (roofSec* section : sorted) {
        double cut = -1.0;
        for (const roofSec* other : sorted) {
            if (other->getHeight() > section->getHeight() + kCutAbove && (cut < 0.0 || other->getHeight() < cut)) {
                cut = other->getHeight();
            }
        }
        section->bridgeNotches(cut, warned);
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
        idle = processSectionLevel(master, *next, &done) ? idle + 1 : 0;
    }

    // A face starts at every surface that no surface below continues; the
    // surfaces above it give the rest of its outline.
    SurfacesAbove above;
    std::vector<roofSurf*> heads;
    for (roofSec* outer : generationSections(master)) {
        // The surfaces round a court start faces too.
        for (polyLineS* loop = outer; loop != nullptr; loop = loop->getNextLoop()) {
            auto* section = dynamic_cast<roofSec*>(loop);
            for (int32_t i = 0; section != nullptr && i < section->numEdges(); ++i) {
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
    trimFacesInOnePlane(faces);
    // The plane a roof runs into from the side (a wing's) comes out of the
    // levels as pieces left and right of it: they are one plane.
    joinFacesInOnePlane(faces);
    // Beside a valley one roof's eave overhang runs on over the other's
    // slope (or that slope's overhang under it): what lies under goes. A
    // hip the levels built in two pieces is one edge.
    trimFacesUnderTheirRoof(faces);
    joinInLineEdges(faces);

    int32_t made = 0;
    SectionFloors floors(document);
    for (roofSurf* head : faces) {
        if (head->getNumEdges() < 3) {
            continue;
        }
        std::unique_ptr<Roof> plane(makeRoofPlaneFromSurface(*head));
        if (plane == nullptr) {
            continue;
        }
        plane->copyStyle(defaults.getDefaultRoofPlane());
        plane->setRoofFlags(plane->getRoofFlags() | Roof::kMadeByRoofBuild);
        plane->setClosed(true);
        plane->recalculate();
        reportRoofPlaneCrossing(*plane);
        plan* floorPlan = floors.targetOf(head->neighbourSection(), head->getFloor());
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
// nor a ceiling or truss-base plane, is the earlier build's plane when it
// carries the build's mark, or, for planes saved without that mark, where a
// new plane lies on it: the new planes take its place. Unmarked planes that
// no new plane covers stay, as the user may have drawn them.
void generationRemoveReadBackTwins(Document& document, Roof::HoleList& holes)
{
    std::vector<const Roof*> built;
    generationEachPlanObject(document, [&built](plan&, int32_t, lobject* object) {
        if (const auto* plane = dynamic_cast<const Roof*>(object); plane != nullptr && plane->getSourceSurface() != nullptr) {
            built.push_back(plane);
        }
    });
    generationEachPlanObject(document, [&built, &holes](plan& floorPlan, int32_t slot, lobject* object) {
        auto* old = dynamic_cast<Roof*>(object);
        if (old == nullptr || old->getSourceSurface() != nullptr || old->isContained() || old->isSoffit() ||
            old->isSkylight() ||
            (old->getRoofFlags() & (kUserEditedPlane | Roof::kCeilingPlane | Roof::kTrussBasePlane)) != 0) {
            return;
        }
        const bool replaced = old->isMadeByRoofBuild() ||
                              std::any_of(built.begin(), built.end(),
                                          [old](const Roof* fresh) { return generationTwins(*fresh, *old); });
        if (replaced) {
            Roof::takeOffHoles(*old, holes);
            floorPlan.getPicture().deleteObjectAt(slot);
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
