// The shadows a sun angle object casts on the ground of its plan: outlines of
// the model's roofs, walls, attic walls and raised floors projected along the sun's ray, merged
// where they overlap, with the ground floor's rooms cut out. The shadows are
// ordinary closed polylines of the object's picture, tagged with the
// object's identity so that it finds them again.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

namespace {

// Turns the sun's altitude, which is kept in degrees, into the radians std::tan takes.
constexpr double kCastRadians = 3.141592653589793 / 180.0;
constexpr long long kShadowLoopNotAPolyline = 314008883;

// The model's length unit that the shadow rules are given in: an inch, or
// its rounded metric counterpart.
double shadowUnit() { return gRoundUnitsPerInch; }

void failedCheckInSunShadowCast(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("source/sunshad", line, -1, expression);
}

// A shadow is known by two marks together: the usage code kShadowUsage and the owner's id in type
// value 1. rebuildShadows writes both before it adds a shadow to the picture; a shadow that loses
// either one is no longer deleted, restyled or found by its sun angle object.
bool isShadowOf(const lobject* object, uint32_t owner)
{
    const auto* shadow = dynamic_cast<const polyLineS2*>(object);
    return shadow != nullptr && shadow->getPolyType() == sunShadow::kShadowUsage &&
           uint32_t(shadow->getTypeValue(1)) == owner;
}

// numEdges() counts slots, and a slot can be empty after edges are taken out, so the clean-up
// checks in merge count the filled ones instead.
int32_t shadowEdgeCount(const polyLine& outline)
{
    int32_t count = 0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (!outline.isEdgeSlotEmpty(i)) {
            ++count;
        }
    }
    return count;
}

BoundingBox edgeBoundsOf(const polyLine& outline)
{
    BoundingBox box(0);
    for (const Line* edge : outline.getEdges()) {
        box.extendSegment(edge->getPvector());
    }
    return box;
}

} // namespace

// --- The rules of a shadow --------------------------------------------------------

bool sun_shadow::isThinLoop(const polyLine& loop)
{
    // A loop without length counts as thin, which also keeps the division below from dividing by
    // zero.
    const double perimeter = loop.getPerimeter();
    if (perimeter <= 0.0) {
        return true;
    }
    // The signed area is positive clockwise: a counter-clockwise loop's
    // width is its negative area over its perimeter.
    const double width = -2.0 * loop.getArea() / perimeter;
    // The two limits meet at a perimeter of 900 units; a longer loop is held to 0.75 of a unit. A
    // counter-clockwise strip of 100 by 0.1 has area -10 and perimeter 200.2, so its width is
    // about 0.0999, below 200.2 / 1200 = 0.167, and it is thin. A clockwise loop gets a negative
    // width and so counts as thin whatever its size.
    return width < std::min(perimeter / 1200.0, 0.75 * shadowUnit());
}

// A projected outline as a closed polyline, or null when it covers less than
// ten square units.
polyLineS2* sun_shadow::makeOutline(const std::vector<Location2>& points)
{
    // Fewer than three points enclose nothing. The caller gets null here as well as for a small
    // area, so it has to test the result before merging it.
    if (points.size() < 3) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    outline->setClosed(true);
    // The closing edge goes in first, from the last point back to the first, and the others follow
    // in order. Edge 0 therefore ends where edge 1 starts, and n points give n edges joined end to
    // end.
    outline->appendEdge(new Line(pvector(points.back(), points.front())));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        outline->appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    // The area is read right after this, so the figures have to be brought up to date with the
    // appended edges first.
    outline->recalculate();
    const double u = shadowUnit();
    // The projection can turn the winding round, so the size is taken without its sign. With a
    // unit of 1, a sliver of 5 by 1.5 covers 7.5 and is dropped, while 5 by 2 covers exactly 10
    // and is kept.
    if (std::fabs(outline->getArea()) < 10.0 * u * u) {
        return nullptr;
    }
    // Done once the outline is known to be kept; isThinLoop and the merging rely on the direction
    // of a loop. The caller owns what is released here.
    outline->fixOrientation();
    return outline.release();
}

// Merges a new shadow into the list: every shadow it overlaps is joined to
// it. A union whose clean-up fails leaves both shadows as they were.
void sun_shadow::merge(std::vector<polyLineS2*>& shadows, polyLineS2* added)
{
    const double u = shadowUnit();
    // The shadow being grown. It starts as the added one and is replaced by each successful union,
    // so that the next shadow in the list is tested against all that has been joined so far. It
    // belongs to this function until it is pushed at the end.
    polyLineS2* current = added;
    BoundingBox reach = edgeBoundsOf(*current);
    for (size_t i = 0; i < shadows.size();) {
        polyLineS2* other = shadows[i];
        // Shadows whose boxes are apart cannot join: their union would be
        // the two of them, which the merge passes over anyway.
        if (!reach.overlapsXY(edgeBoundsOf(*other))) {
            ++i;
            continue;
        }
        std::vector<polyLine*> results;
        // Operation 0 is the union. Its results are new polylines that have to be deleted here
        // when they are not used; current and other stay whole, so passing over a pair costs
        // nothing but the results.
        mergePolyLines(current, other, results, 0);
        // One result means the two really joined. Two separate shadows come back as more than one
        // piece, and an operation that gives nothing is passed over in the same way.
        if (results.size() != 1) {
            for (polyLine* result : results) {
                delete result;
            }
            ++i;
            continue;
        }
        auto* joined = dynamic_cast<polyLineS2*>(results.front());
        if (joined == nullptr || !joined->isClosed()) {
            failedCheckInSunShadowCast(__LINE__, "shadow");
            delete results.front();
            ++i;
            continue;
        }
        joined->removeRedundantEdges(u, 0.005, u);
        joined->removeShortEdges(u, u, u, true);
        if (shadowEdgeCount(*joined) < 2) {
            // The union cannot stand as a shadow: the two stay apart rather
            // than both being lost.
            delete joined;
            ++i;
            continue;
        }
        // Only the further loops are tested here; the first loop has passed its own edge count
        // above. The next loop is fetched before the current one can be deleted, because a deleted
        // loop can no longer be asked for it.
        polyLineS* loop = joined->getNextLoop();
        while (loop != nullptr) {
            polyLineS* next = loop->getNextLoop();
            if (sun_shadow::isThinLoop(*loop)) {
                joined->deleteLoop(loop);
            } else {
                loop->removeRedundantEdges(u, 0.005, u);
                if (shadowEdgeCount(*loop) < 2) {
                    joined->deleteLoop(loop);
                }
            }
            loop = next;
        }
        // The two sources are deleted only now that every way of giving up on the union lies
        // behind. The erase also moves the next shadow into place i, which is why i is not
        // advanced on this path.
        delete current;
        delete other;
        shadows.erase(shadows.begin() + std::ptrdiff_t(i));
        current = joined;
        reach = edgeBoundsOf(*current);
    }
    // The list takes over the grown shadow, whether it absorbed others or is still the one passed
    // in.
    shadows.push_back(current);
}

// --- The object's shadows ------------------------------------------------------------

std::vector<polyLineS2*> sunShadow::collectShadows() const
{
    // The list is gathered afresh on every call and holds plain pointers into the picture, so it
    // must not be used after deleteShadows or rebuildShadows has run.
    std::vector<polyLineS2*> shadows;
    const picture* holder = getPicture();
    const uint32_t owner = getID().isNone() ? 0 : getID().value();
    // Without an id there is nothing to look for: an owner of 0 would match any shadow polyline
    // whose type value is still 0.
    if (holder == nullptr || owner == 0) {
        return shadows;
    }
    const SparsePtrArray<lobject*>& objects = holder->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        if (object != nullptr && isShadowOf(object, owner)) {
            // The plain cast is enough because isShadowOf has already checked the type with a
            // dynamic_cast.
            shadows.push_back(static_cast<polyLineS2*>(object));
        }
    }
    return shadows;
}

bool sunShadow::deleteShadows(bool redraw)
{
    // The shadows are gathered before the first one goes, so that removing objects does not
    // disturb the scan of the picture's list. A list that is not empty also proves that there is a
    // picture, which the loop relies on without asking again.
    const std::vector<polyLineS2*> shadows = collectShadows();
    basePlan* sheet = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    for (polyLineS2* shadow : shadows) {
        if (sheet != nullptr) {
            // The shadow's place is marked for redrawing while it is still in the picture; after
            // that it is taken out, and only then deleted, so the picture is not left holding a
            // dead pointer.
            sheet->invalidateObject(shadow, 0, false);
        }
        getPicture()->removeObject(shadow, 0);
        delete shadow;
    }
    if (!shadows.empty() && redraw && sheet != nullptr && sheet->getDocument() != nullptr) {
        sheet->getDocument()->invalidateAllWindows();
    }
    return !shadows.empty();
}

void sunShadow::deleteFromPlan()
{
    // The shadows are found through the object's picture and id, so they have to go before the
    // base class takes the object itself out of the plan.
    deleteShadows(true);
    Line::deleteFromPlan();
}

Location2 sunShadow::castPoint(const Location3& point) const
{
    const Vector2& d = mGeometry.getVector();
    // A height z reaches z / tan(altitude) along the line's direction: 120 high at 45 degrees
    // lands 120 away, at 30 degrees about 208. The distance grows without limit as the altitude
    // nears 0, which is why rebuildShadows casts nothing below one degree. A point below the
    // ground, with negative z, would land the opposite way.
    const double along = point.z / std::tan(mSun.mAltitude * kCastRadians);
    return Location2(point.x + d.dx * along, point.y + d.dy * along);
}

namespace {

// Gathers the outlines of one floor that cast shadows: each wall side of a
// room that faces the sun, from its floor up to the ceiling of the room
// across it, and the raised floors of ordinary rooms.
void collectFloorOutlines(plan& floor, const Vector2& sun, double ground, bool hasTerrain,
                          std::vector<std::vector<Location3>>& outlines)
{
    const double u = shadowUnit();
    // These outlive the single side and the single room: they hold the heights of the last side
    // that got as far as having its heights worked out. The exterior's outline further down is
    // cast from them, so the order of rooms and sides has an effect.
    bool haveTop = false;
    double lastTop = 0.0;
    double lastBottom = 0.0;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t r = 0; r < rooms.size(); ++r) {
        room* space = rooms.getAt(r);
        if (space == nullptr) {
            continue;
        }
        // The exterior (its sides are the building's outer faces), decks
        // and room type 3 cast.
        const int16_t kind = space->getRoomType();
        if (kind != 0 && kind != 3 && kind != 4) {
            continue;
        }
        for (const auto& side : space->getWallSides()) {
            if (side == nullptr || side->wall == nullptr) {
                continue;
            }
            const pvector edge = side->getEdgeLine();
            const Vector2& e = edge.getVector();
            // The sign of the cross product sorts out which way a side faces. A side parallel to
            // the ray gives 0 and is left out too, since its upright face would project to a mere
            // line.
            if (e.length <= 0.0 || sun.cross(e) <= 0.0) {
                continue;
            }
            const Wall& wall = *side->wall;
            const Location2 start = edge.getStart();
            const Location2 end = edge.getEndPoint(ENDV);
            // One wall can border several rooms along its length, so the room across is looked up
            // at the middle of this side. For a wall starting at (0, 0) and a side from (10, 0) to
            // (30, 0), the place asked for is 20 along the wall.
            const Location2 middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
            const Location2 wallStart = wall.getEndPoint(0);
            const double along = std::hypot(middle.x - wallStart.x, middle.y - wallStart.y);
            const RoomWallSide* across = wall.findRoomWallSide(side->getOtherSide(), along, false);
            // Where no room is found across the wall, the room the side belongs to gives the
            // heights.
            const room* far = across != nullptr && across->roomPtr != nullptr ? across->roomPtr : space;
            double top = far->getCeilingElevation() + 5.0 * u;
            double bottom = far->getFloorElevation();
            if (wall.isRailing()) {
                // A railing casts only with this flag set. This branch is tested before the one
                // for invisible walls, so that check does not apply to railings.
                if ((wall.getWallFlags() & 0x4) == 0) {
                    continue;
                }
                const double railing = wall.getRailingHeight() > 0 ? wall.getRailingHeightLength() : 36.0 * u;
                // The height of a railing counts from the floor, so the top has to be set before
                // the bottom is lowered by the floor structure. With the floor at 0, a structure
                // of 12 units and no height of its own, the railing reaches from -13 to 36.
                top = bottom + railing;
            } else if (wall.isInvisible()) {
                continue;
            }
            bottom -= space->getFloorStructureDepth() * gFineIncrement + u;
            // Without terrain the ground is a flat plane, and castPoint would send corners below
            // it backwards past the foot of the wall. With terrain the corners stay as they are
            // and go to the terrain's own projection.
            if (!hasTerrain && bottom < ground) {
                bottom = ground;
            }
            // The heights are noted before the test for a face too low to cast, so even a skipped
            // side can set the height of the building's outline.
            haveTop = true;
            lastTop = top;
            lastBottom = bottom;
            if (top - bottom >= u) {
                // The corners run round the face, along the top and back along the bottom. Taking
                // both pairs in the same direction would make an outline that crosses itself.
                // Heights are passed on relative to the ground, as castPoint expects them.
                outlines.push_back({Location3(start, top - ground), Location3(end, top - ground),
                                    Location3(end, bottom - ground), Location3(start, bottom - ground)});
            }
        }
        if (kind == 0 && haveTop) {
            // The building's outline casts at the top of its walls, and a
            // raised building at its underside too.
            std::vector<std::unique_ptr<polyLineS>> rings;
            space->buildOutline(int32_t(std::lround(lastTop * gLengthSubdivisions)), rings, 0, nullptr, 0);
            for (const auto& ring : rings) {
                std::vector<Location2> points;
                ring->getVertices(points);
                if (points.size() < 3) {
                    continue;
                }
                std::vector<Location3> top;
                for (const Location2& point : points) {
                    top.emplace_back(point, lastTop - ground);
                }
                outlines.push_back(std::move(top));
                // Only a building whose underside is more than 24 units above the ground casts it
                // as a separate outline; with the underside at 30 both outlines are cast, at 20
                // only the top one.
                if (lastBottom - ground > 24.0 * u) {
                    std::vector<Location3> underside;
                    for (const Location2& point : points) {
                        underside.emplace_back(point, lastBottom - ground);
                    }
                    outlines.push_back(std::move(underside));
                }
            }
        }
    }
}

// The attic walls of a floor cast their elevation outline: each corner
// where it stands along the wall, on the wall's face.
void collectAtticWallOutlines(plan& floor, double ground, std::vector<std::vector<Location3>>& outlines)
{
    // Only so many corners of an outline count.
    constexpr int32_t kMostAtticCorners = 48;
    constexpr int16_t kFaceSide = 1;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || !wall->isAtticWall() || wall->isInvisible()) {
            continue;
        }
        const std::unique_ptr<WallPolyLine> elevation = WallPolyLine::makeForPart(*wall, 0, kFaceSide);
        if (!elevation || elevation->numEdges() == 0) {
            continue;
        }
        const Vector2 normal = wall->getRightNormal();
        const double offset = wall->getSurfaceOffset(kFaceSide, 0);
        std::vector<Location3> outline;
        const std::vector<Line*> edges = elevation->getEdges();
        for (size_t k = 0; k < edges.size() && k < size_t(kMostAtticCorners); ++k) {
            // In the elevation x runs along the wall and y is the height, so a corner at (50, 130)
            // stands 50 along the wall at height 130. Taking the start of each edge gives every
            // corner once.
            const Location2 corner = edges[k]->getStart();
            const Location2 along = wall->getPointAlong(corner.x);
            // The point on the wall's line is moved out along the normal by the depth of the face,
            // so the outline stands on the surface and not on the line the wall is drawn by.
            outline.emplace_back(Location2(along.x + normal.dx * offset, along.y + normal.dy * offset),
                                 corner.y - ground);
        }
        outlines.push_back(std::move(outline));
    }
}

} // namespace

// Works from the present direction of the line and the present altitude, so the sun's position and
// the aim have to be set first. It gathers outlines in space, projects and merges them, cuts the
// rooms out and puts the result into the picture in place of the old shadows.
void sunShadow::rebuildShadows()
{
    // Clears the busy flag on every way out, the early returns included.
    struct BusyScope {
        uint8_t& flag;
        explicit BusyScope(uint8_t& busy) : flag(busy) { flag = 1; }
        ~BusyScope()
        {
            flag = 0;
        }
    } busy(mBusy);
    picture* holder = getPicture();
    basePlan* sheet = holder != nullptr ? holder->getOwner() : nullptr;
    auto* floorPlan = dynamic_cast<plan*>(sheet);
    Document* document = sheet != nullptr ? sheet->getDocument() : nullptr;
    // Without a plan, a document or floor 1 the function leaves here, before anything has been
    // deleted, so shadows that exist stay as they are.
    if (floorPlan == nullptr || document == nullptr || document->getFloorPlan(1) == nullptr) {
        return;
    }
    // With the sun this low, or below the horizon, there is nothing to cast: at one degree a
    // shadow is already about 57 times as long as the object is high. The old shadows go, with a
    // redraw, since the one at the end is not reached.
    if (mSun.mAltitude < 1.0) {
        deleteShadows(true);
        return;
    }
    mTerrain = sheet->getTerrain();
    double ground = 0.0;
    if (mTerrain != nullptr) {
        ground = -mTerrain->getBaseElevation();
    }
    // No redraw is asked for here because all windows are refreshed once at the end.
    deleteShadows(false);
    const Vector2& d = mGeometry.getVector();
    // How far the ray drops for each unit it travels horizontally: -1 at 45 degrees. Together with
    // the line's direction it makes up the ray handed to the terrain.
    const double rise = -std::tan(mSun.mAltitude * kCastRadians);

    std::vector<std::vector<Location3>> outlines;
    // The roofs cast first: every outer plane of every floor, at the height
    // of its covering over each corner.
    RoofPlaneIterator planes(*document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = planes.next()) {
        if (plane->numEdges() <= 2 || (plane->getRoofFlags() & Roof::kNotCounted) != 0) {
            continue;
        }
        std::vector<Location2> corners;
        plane->getVertices(corners);
        std::vector<Location3> outline;
        outline.reserve(corners.size());
        for (const Location2& corner : corners) {
            outline.emplace_back(corner, plane->getHeightAt(corner.x, corner.y, Roof::kTopOfCovering) - ground);
        }
        outlines.push_back(std::move(outline));
    }
    for (int32_t f = 0; f < document->getFloorCount(); ++f) {
        plan* floor = document->getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        // The room lists and wall sides are read straight after this, so they have to match the
        // walls as they stand now.
        floor->rebuildRooms(kVersionNewest);
        collectFloorOutlines(*floor, d, ground, mTerrain != nullptr, outlines);
        collectAtticWallOutlines(*floor, ground, outlines);
    }

    std::vector<polyLineS2*> shadows;
    for (const std::vector<Location3>& outline : outlines) {
        if (mTerrain != nullptr) {
            std::vector<polyLine*> projected;
            mTerrain->projectShadow(projected, outline.data(), int32_t(outline.size()), Location3(d.dx, d.dy, rise));
            // The terrain can break one outline into several pieces, which belong to this loop.
            // The list holds only polyLineS2, so a piece of another type is copied into one and
            // deleted; each is then given over to merge.
            for (polyLine* piece : projected) {
                auto* shadow = dynamic_cast<polyLineS2*>(piece);
                if (shadow == nullptr) {
                    shadow = new polyLineS2(*piece);
                    delete piece;
                }
                sun_shadow::merge(shadows, shadow);
            }
            continue;
        }
        std::vector<Location2> points;
        points.reserve(outline.size());
        for (const Location3& point : outline) {
            points.push_back(castPoint(point));
        }
        if (polyLineS2* shadow = sun_shadow::makeOutline(points)) {
            sun_shadow::merge(shadows, shadow);
        }
    }

    // The ground floor's rooms are not in shadow.
    if (plan* groundFloor = document->getFloorPlan(1)) {
        SparsePtrArray<room*>& rooms = groundFloor->getRooms();
        for (int32_t r = 0; r < rooms.size(); ++r) {
            room* space = rooms.getAt(r);
            if (space == nullptr) {
                continue;
            }
            std::vector<std::unique_ptr<polyLineS>> rings;
            space->buildOutline(0, rings, 0, nullptr, 0);
            for (const auto& ring : rings) {
                polyLineS2 cut(*ring);
                cut.setClosed(true);
                std::vector<polyLineS2*> kept;
                for (polyLineS2* shadow : shadows) {
                    std::vector<polyLine*> pieces;
                    // Operation 2 takes the room away from the shadow. When it reports false the
                    // shadow is kept whole; otherwise the shadow is deleted and its pieces, which
                    // may be several or none, take its place.
                    if (!mergePolyLines(shadow, &cut, pieces, 2)) {
                        kept.push_back(shadow);
                        continue;
                    }
                    delete shadow;
                    for (polyLine* piece : pieces) {
                        auto* left = dynamic_cast<polyLineS2*>(piece);
                        if (left == nullptr) {
                            left = new polyLineS2(*piece);
                            delete piece;
                        }
                        kept.push_back(left);
                    }
                }
                // Each ring cuts what the rings before it have left over, so the swap has to come
                // before the next ring is taken.
                shadows.swap(kept);
            }
        }
    }

    LayerID layer = getEffectiveLayerId();
    // The remainder brings a full turn back to the start: a direction of 359.6 degrees rounds to
    // 360 and becomes 0.
    const int16_t angle = int16_t(std::lround(d.getAngleDegrees())) % 360;
    for (polyLineS2* shadow : shadows) {
        shadow->setPolyType(kShadowUsage);
        // This is the id that collectShadows compares, so it has to be in place before the shadow
        // joins the picture.
        shadow->setTypeValue(1, int32_t(getID().value()));
        fillStyle fill = mShadowFill;
        fill.setAngle(angle);
        shadow->setFill(fill);
        for (polyLineS* loop = shadow; loop != nullptr;) {
            polyLineS* next = loop->getNextLoop();
            if (loop->which() != 49) {
                reportInternalError(__FILE_NAME__, __LINE__, kShadowLoopNotAPolyline);
            }
            loop->setElevation(ground + 8.0 * gFineIncrement);
            // The thinness test below reads area and perimeter, so the loop is brought up to date
            // first, the cutting of rooms having changed it.
            loop->recalculate();
            // The first loop is the shadow object itself and carries the others, so it is kept
            // even when it is thin.
            if (loop != shadow && sun_shadow::isThinLoop(*loop)) {
                shadow->deleteLoop(loop);
            } else {
                loop->setLayerId(layer);
            }
            loop = next;
        }
        shadow->setLineStyle(getLineStyle());
        shadow->setLineWeight(getLineWeight());
        shadow->setByLayerColor(getByLayerColor());
        // The shadow goes into the picture before it is updated and marked for redrawing. From
        // here on it is the picture's, and this object reaches it only through collectShadows.
        holder->addObject(shadow, -1, 0);
        shadow->update();
        sheet->invalidateObject(shadow, 0, false);
    }
    if (document != nullptr) {
        document->invalidateAllWindows();
    }
}

// --- Attributes the shadows follow ---------------------------------------------------------

void sunShadow::passToShadows(void (*apply)(polyLineS2&, const sunShadow&))
{
    // The setters below call this after the base class has stored the new value, because the
    // functions passed in read it back from the sun angle object. Called earlier, they would hand
    // the old value to the shadows.
    basePlan* sheet = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    for (polyLineS2* shadow : collectShadows()) {
        apply(*shadow, *this);
        if (dynamic_cast<plan*>(sheet) != nullptr) {
            sheet->invalidateObject(shadow, 0, false);
        }
    }
}

void sunShadow::setLayerId(LayerID id)
{
    Line::setLayerId(id);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) {
        // The layer is read back from the object and not taken from the argument, so the shadows
        // get what the base class actually stored.
        LayerID layer;
        sun.getLayerId(layer);
        shadow.setLayerId(layer);
    });
}

void sunShadow::setLineStyle(int16_t style)
{
    Line::setLineStyle(style);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) { shadow.setLineStyle(sun.getLineStyle()); });
}

void sunShadow::setLineWeight(int16_t weight)
{
    Line::setLineWeight(weight);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) { shadow.setLineWeight(sun.getLineWeight()); });
}

void sunShadow::setColor(const rgbColor& colour)
{
    Line::setColor(colour);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) { shadow.setByLayerColor(sun.getByLayerColor()); });
}

void sunShadow::setFlag4(bool on)
{
    Line::setFlag4(on);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) { shadow.setFlag4(sun.getFlag4()); });
}

void sunShadow::setFlag5(bool on)
{
    Line::setFlag5(on);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) { shadow.setFlag5(sun.getFlag5()); });
}

void sunShadow::setFill(const fillStyle& fill)
{
    mShadowFill = fill;
    mShadowFill.setAngle(0);
    passToShadows([](polyLineS2& shadow, const sunShadow& sun) {
        fillStyle own = sun.getFill();
        // The angle set by rebuildShadows survives a change of fill: a shadow whose fill stands at
        // 135 degrees takes the new pattern and stays at 135.
        own.setAngle(shadow.getFill().getAngle());
        shadow.setFill(own);
    });
}
