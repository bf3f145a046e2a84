// Deck posts and the footings under them.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"

namespace {

// Works out where a deck post stands, how tall it is and what footing carries it. placeDeckPost
// takes the post's top from a beam, a platform above or the ceiling, moves the point onto the
// beam, and builds the post down to a platform or the floor. It then hands the half-built post to
// makePostFooting, which looks at the rooms on both sides to choose an outdoor or an indoor
// footing. If there is a footing, the post's depth is measured again to reach its top. Both
// results are raw new objects that are not entered in the plan here.
constexpr double kDeckPostsPi = 3.141592653589793;

// How a side of a post counts: 0 outdoors (no room, a room without type, or
// an outdoor room type of the group of outdoor types), 1 a room, 2 a room of
// an indoor group.
int sideClass(const room* found)
{
    if (found == nullptr || found->getRoomType() == 0) {
        return 0;
    }
    // The group is tested before type 4, so a room of type 4 with a nonzero group still counts as
    // 2.
    if (found->getRoomTypeGroup() != 0) {
        return 2;
    }
    return found->getRoomType() == 4 ? 0 : 1;
}

Slab* makeRoundFooting(const Location2& centre, double radius)
{
    auto* footing = new Slab();
    // Two half circles make the outline: the first ends at angle pi, where the second starts, and
    // the second comes back to the first's start, so the slab can be closed.
    footing->appendEdge(new cirArc(centre, radius, 0.0, kDeckPostsPi, true));
    footing->appendEdge(new cirArc(centre, radius, kDeckPostsPi, 2.0 * kDeckPostsPi, true));
    footing->setClosed(true);
    return footing;
}

Slab* makeSquareFooting(const Location2& centre, double halfWidth, const Vector2& direction)
{
    const bool turned = direction.dx != 0.0 || direction.dy != 0.0;
    // Only the direction counts here; its length is replaced by 1, so the zero-length axis of a
    // post still turns the square. A direction of (0, 0) falls back to the x axis.
    const Vector2 along = turned ? Vector2(direction.dx, direction.dy, 1.0) : Vector2(1.0, 0.0, 1.0);
    const Vector2 across(-along.dy, along.dx, 1.0);
    auto corner = [&](double a, double b) {
        return Location2(centre.x + (along.dx * a + across.dx * b) * halfWidth,
                         centre.y + (along.dy * a + across.dy * b) * halfWidth);
    };
    // The corners run counter-clockwise. With centre (0, 0), half width 8 and direction (1, 0)
    // they are (-8, -8), (8, -8), (8, 8) and (-8, 8); the modulo below joins the last to the
    // first.
    const Location2 corners[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    auto* footing = new Slab();
    for (int i = 0; i < 4; ++i) {
        footing->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    footing->setClosed(true);
    return footing;
}

// The floor's floor and ceiling elevations, integer units: its room
// defaults' heights over the floor's base elevation. A foundation floor's
// base lies below the first floor's, so a post on it reaches down there.
int32_t floorHeightOfInDeckPosts(const plan& floor) { return getRoomFloorHeight(nullptr, &floor, true); }
int32_t ceilingHeightOf(const plan& floor) { return getRoomCeilingHeight(nullptr, &floor, 1); }

// The cross product of two unit directions is the sine of the angle between them, and its absolute
// value makes opposite directions count as parallel too.
bool isParallel(const Vector2& a, const Vector2& b) { return std::fabs(a.dx * b.dy - a.dy * b.dx) <= 0.0001; }

} // namespace

// Answers null when no footing is wanted or possible; otherwise the caller owns the slab. The post
// needs its axis and end heights before the call, since position, direction and the outdoor top
// are read from them.
Slab* plan::makePostFooting(const frameBox& post, const frameBox* beam)
{
    const Location2 p = post.getPosition();
    // The side step: across the beam the post carries, else across the
    // nearest wall; both are straight, so the normal at an end is the same.
    bool sided = false;
    Vector2 step;
    if (beam != nullptr) {
        step = beam->getLeftNormal();
        sided = true;
    } else if (Wall* wall = findNearestWall(p, {}, false)) {
        const Vector2& v = wall->getReferenceLine().getVector();
        step = Vector2(-v.dy, v.dx, 1.0);
        sided = true;
    }
    step.setLength(gUnitsPerFoot);

    // With neither beam nor wall there is no side to step to: the room at the post itself is the
    // first one, and the second stays null with class 0.
    const Location2 first = sided ? Location2(p.x + step.dx * step.length, p.y + step.dy * step.length) : p;
    room* firstRoom = room::findAt(*this, first);
    room* secondRoom = nullptr;
    Location2 second;
    if (sided) {
        second = Location2(p.x - step.dx * step.length, p.y - step.dy * step.length);
        secondRoom = room::findAt(*this, second);
    }
    const int firstClass = sideClass(firstRoom);
    const int secondClass = sideClass(secondRoom);
    // The side with the higher class wins and a tie goes to the second. Classes 2 and 1 use the
    // first room, 1 and 1 the second; only 0 and 0 make the footing an outdoor one. An indoor
    // result therefore has a room, which the height formula below relies on.
    const bool useFirst = firstClass > secondClass;
    room* used = useFirst ? firstRoom : secondRoom;
    const Location2 probe = useFirst ? first : second;
    const bool outdoors = (useFirst ? firstClass : secondClass) == 0;

    double ground = 0.0;
    if (outdoors) {
        TerrainSpace::Terrain* terrain = getTerrain();
        if (getFloorNumber() > getTerrainFloor() || terrain == nullptr) {
            return nullptr;
        }
        ground = terrain->getHeightAt(p) + 6.0 * gRoundUnitsPerInch;
    }
    roofParms* parms = getRoofDefaults();
    // An outdoor side can still have a room, of type 0 or 4, so the floor structure is checked for
    // it as well, at the point where that room was found.
    if (parms == nullptr || (used != nullptr && used->hasFloorStructureAt(probe))) {
        return nullptr;
    }
    const roofParms::DeckPostSettings& settings = parms->getDeckPostSettings();

    double top = 0.0;
    double thickness = 0.0;
    double halfWidth = 0.0;
    if (outdoors) {
        // The ground level counts only up to just over the post's top, so the footing cannot rise
        // further than that beside high terrain.
        top = std::min(ground, post.getEndHeight(STARTV) + 0.01 * gFineIncrement);
        thickness = 18.0 * gRoundUnitsPerInch;
        halfWidth = 8.0;
    } else {
        // Indoors the footing starts from the underside of the room's floor structure, moved by
        // the offset from the defaults.
        top = used->getFloorHeight() - used->getFloorStructureDepth() * gFineIncrement +
              settings.footingTopOffset * gFineIncrement;
        thickness = settings.footingThickness * gFineIncrement;
        halfWidth = settings.footingWidth * 0.5 * gFineIncrement;
    }
    Slab* footing = (outdoors || (settings.footingFlags & 1) != 0)
                        ? makeRoundFooting(p, halfWidth)
                        : makeSquareFooting(p, halfWidth, post.getAxis().getVector());
    footing->setElevation(top);
    footing->setThickness(thickness);
    footing->setMaterialNumber(polyLineS2::kDefaultMaterial);
    return footing;
}

frameBox* plan::placeDeckPost(const Location2& where, Slab*& footing, double reach)
{
    footing = nullptr;
    roofParms* parms = getRoofDefaults();
    if (parms == nullptr || findNearestFramingMember(where, reach, *mPicture, true) != nullptr) {
        return nullptr;
    }
    const roofParms::DeckPostSettings& settings = parms->getDeckPostSettings();
    const double size = settings.postSize * gFineIncrement;
    Location2 point = where;

    frameBox* beam = findNearestFramingMember(point, reach, *mPicture, false);
    // Very short beams are ignored, which also keeps the length that the slope is divided by above
    // zero.
    if (beam != nullptr && beam->getAxis().getLength() <= 4.0 * gRoundUnitsPerInch) {
        beam = nullptr;
    }
    double top = 0.0;
    if (beam != nullptr) {
        const pvector& line = beam->getAxis();
        const double length = line.getLength();
        const double slope = (beam->getEndHeight(ENDV) - beam->getEndHeight(STARTV)) / length;
        const double along = line.distanceAlong(STARTV, point);
        // Depth is measured square to the beam, so on a slope it takes up more height. With slope
        // 0.75 the cosine is 0.8: a start height of 100, 40 along and depth 8 give 100 + 30 - 10 =
        // 120.
        top = beam->getEndHeight(STARTV) + slope * along - beam->getDepth() / std::cos(std::atan(slope));

        point = line.projectPoint(point);
        const double w = beam->getWidth();
        int16_t nearEnd = 0;
        const double d = beam->signedEndDistance(point, nearEnd);
        // For a width of 6, d from -1.5 to under 3 puts the post on the beam's end, and d between
        // -5.1 and -1.5 puts it 3 along from that end. Any other d leaves it where it was
        // projected, unless a parallel member is found beside it.
        if (d >= -0.25 * w && d < 0.5 * w) {
            point = line.getEndPoint(nearEnd);
        } else if (d > -0.85 * w && d < -0.25 * w) {
            point = line.getPointAlong(0.5 * w, nearEnd);
        } else {
            const Vector2 normal = beam->getLeftNormal();
            for (const double side : {w, -w}) {
                const Location2 shifted(point.x + normal.dx * side, point.y + normal.dy * side);
                frameBox* other = findNearestFramingMember(shifted, reach, *mPicture, false);
                if (other != nullptr && isParallel(other->getAxis().getVector(), line.getVector())) {
                    // Only the point moves to the other member; the top, the facing and the
                    // footing's side step still come from the first beam.
                    point = other->getAxis().projectPoint(point);
                    break;
                }
            }
        }
    } else if (const platForm* above = findPlatformAt(this, point, 1, false, false)) {
        top = above->getUnderside();
    } else {
        top = ceilingHeightOf(*this) * gFineIncrement;
    }

    // The post stands on the platform under it, unless that platform lies at
    // or over the post's top: then it is the deck the post carries (a deck
    // framed into its own floor's plan), and the post goes down to the floor.
    const platForm* under = findPlatformAt(this, where, 2, false, false);
    const double base = under != nullptr && under->getElevation() < top
                            ? under->getElevation()
                            : floorHeightOfInDeckPosts(*this) * gFineIncrement;

    // A post stands square to the beam it carries.
    auto* post = new frameBox();
    const Vector2 facing = beam != nullptr ? beam->getAxis().getVector() : Vector2(1.0, 0.0, 1.0);
    // The axis has no length but keeps its direction, which the square footing is turned by.
    post->setAxis(pvector(point, Vector2(facing.dx, facing.dy, 0.0)));
    post->setWidth(size);
    post->setEndHeights(top, top);
    // Depth runs down from the end heights, so top minus depth is the post's foot.
    post->setDepth(top - base);
    post->setKind(frameBox::Kind::isPost, true);
    frameBox::ConcreteInfo copied;
    // The post settings travel in the concrete record under its bar and tie fields; the two
    // lengths are scaled and rounded to whole units.
    copied.mainBarSize = settings.postMaterial;
    copied.mainBarCount = settings.postStyle;
    copied.mainBarExtension = std::round(settings.postLength * gFineIncrement);
    copied.tieBarSize = settings.postValueA;
    copied.tieCount = settings.postValueB;
    copied.tieHookLength = std::round(settings.postSecondLength * gFineIncrement);
    post->setConcrete(copied);

    footing = makePostFooting(*post, beam);
    if (footing != nullptr) {
        // The post now ends on the footing instead of the base found earlier: a top of 96 over a
        // footing at -12 gives a depth of 108.
        post->setDepth(top - footing->getElevation());
        if (post->getDepth() <= 0.0) {
            delete post;
            return nullptr;
        }
    }
    return post;
}
