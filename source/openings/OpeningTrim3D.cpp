// The trim of one opening on one face of its wall in 3D: casing, reveal
// strip, jamb lining, sill and apron, each a board swept along the
// opening's casing outline laid on the wall face.
#include "openings/OpeningTrim3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/segment3.h"
#include "openings/CasingOutline.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shape/Extrusion.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace opening3d {

namespace {

constexpr int16_t kTrimDoorKind = 9;
constexpr int16_t kTrimWindowKind = 10;
constexpr int16_t kTrimMulledKind = 55;
constexpr int16_t kGarageDoorKind = 6;
// The option bits that suppress the sill on the exterior and the other side.
constexpr uint8_t kNoSillExterior = 0x20;
constexpr uint8_t kNoSillOther = 0x01;
// A window's flag bits that leave out the apron, exterior and other side.
constexpr uint32_t kNoApronExterior = 0x40;
constexpr uint32_t kNoApronOther = 0x80;
// The state flag of an opening recessed to its main layer.
constexpr uint32_t kTrimRecessedToMain = 0x100;

// An opening's place on one wall face: outline coordinates (x along the
// wall as seen from the face, y up from the inner bottom) and depth d into
// the wall become model points.
struct FacePlacement {
    LocalFrame frame;
    double along = 1.0; // -1 on side 0, seen from which the wall runs to the left
    double base = 0.0;

    Location3 at(const Location2& p, double d = 0.0) const { return frame.at(along * p.x, d, base + p.y); }
    Location3 vector(double x, double y, double d) const
    {
        return Location3(frame.ax * along * x + frame.qx * d, frame.ay * along * x + frame.qy * d, y);
    }
    // Out of the wall, toward whoever looks at the face.
    Location3 outward() const { return Location3(-frame.qx, -frame.qy, 0.0); }
};

Location3 unitOf(const Location3& v)
{
    const double length = v.magnitude();
    return length > 0.0 ? v.scaled(1.0 / length) : v;
}

// The cut plane at a path point: square to the segment at a free end, on
// the mitre with the neighbouring segment at a joint.
segment3 cutAt(const Location3& p, const Location3& direction, const Location3* neighbour)
{
    if (neighbour == nullptr) {
        return segment3(p, direction);
    }
    const Location3 sum = direction + *neighbour;
    return segment3(p, sum.magnitude() > 1e-9 ? unitOf(sum) : direction);
}

// What every trim sweep of one opening and side carries.
struct TrimStamp {
    int32_t code = kCodeInteriorTrim;
    int32_t wallId = -1;
    int32_t wallIndex = -1;
    int16_t material = static_cast<int16_t>(0x8000);
    FaceObject* owner = nullptr;
};

// A profile (points of x out of the wall, y across the path in the face)
// swept along a path of outline points, one sweep per segment mitred to
// its neighbours. The y direction of each segment is `across` of the
// outline direction: its outward normal, or straight down for pieces
// hung below the outline. Answers the number of segments swept.
// A profile of two points is a flat strip; a longer one is closed.
int32_t sweepAlong(plan3D& model, const FacePlacement& place, const std::vector<Location2>& path, bool closed,
                   const std::vector<Location2>& profile, bool hangDown, const TrimStamp& stamp,
                   bool capEnds = true)
{
    const size_t n = path.size();
    if (n < 2 || profile.size() < 2) {
        return 0;
    }
    std::vector<double> coordinates;
    for (const Location2& p : profile) {
        coordinates.push_back(p.x);
        coordinates.push_back(p.y);
    }
    // The sweep closes a board's profile with its first point again.
    if (profile.size() > 2) {
        coordinates.push_back(profile.front().x);
        coordinates.push_back(profile.front().y);
    }
    const size_t segments = closed ? n : n - 1;
    std::vector<Location3> points(n);
    for (size_t i = 0; i < n; ++i) {
        points[i] = place.at(path[i]);
    }
    const auto directionOf = [&](size_t i) { return unitOf(points[(i + 1) % n].difference(points[i])); };
    int32_t swept = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Location2& a = path[i];
        const Location2& b = path[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < 1e-9) {
            continue;
        }
        const Location3 direction = directionOf(i);
        Location3 before;
        Location3 after;
        const bool hasBefore = closed || i > 0;
        const bool hasAfter = closed || i + 1 < segments;
        if (hasBefore) {
            before = directionOf((i + segments - 1) % segments);
        }
        if (hasAfter) {
            after = directionOf((i + 1) % segments);
        }
        // The outline runs clockwise: its outward normal is to the left.
        const double ox = -(b.y - a.y) / length;
        const double oy = (b.x - a.x) / length;
        const Location3 across = hangDown ? Location3(0.0, 0.0, -1.0) : unitOf(place.vector(ox, oy, 0.0));
        Location3 run[2] = {points[i], points[(i + 1) % n]};
        Extrusion sweep;
        sweep.l3 = run;
        sweep.pathCount = 2;
        sweep.explicitFrames = true;
        sweep.segmentXAxes = {place.outward()};
        sweep.segmentYAxes = {across};
        // One frame each, read for the end caps' normals.
        sweep.outVectors = {Vector3::fromLocation3(place.outward())};
        sweep.upVectors = {Vector3::fromLocation3(across)};
        sweep.cutPlanes = {cutAt(run[0], direction, hasBefore ? &before : nullptr),
                           cutAt(run[1], direction, hasAfter ? &after : nullptr)};
        sweep.setProfile(coordinates.data(), int32_t(coordinates.size()), int32_t(coordinates.size()), false);
        // The profile runs clockwise in its (out, across) plane: where the
        // frame with the path's direction is left-handed, the faces are
        // turned so that they look out of the board.
        sweep.flipFaces = place.outward().dot(across.cross(direction)) < 0.0;
        sweep.startCap = !hasBefore && capEnds;
        sweep.endCap = !hasAfter && capEnds;
        sweep.faceType = stamp.code;
        sweep.faceId = stamp.wallId;
        sweep.faceSubtype = stamp.wallIndex;
        sweep.faceMaterial = stamp.material;
        sweep.faceOwner = stamp.owner;
        sweep.build(&model);
        ++swept;
    }
    return swept;
}

// A board of the given width across the path, one nominal inch out of the
// wall, starting `offset` away from the path.
std::vector<Location2> boardProfile(double width, double offset)
{
    const double thick = gRoundUnitsPerInch;
    return {{0.0, offset}, {0.0, offset + width}, {thick, offset + width}, {thick, offset}};
}

double fineLength(int16_t value)
{
    return value == opening::kSizeFromDefault ? 0.0 : value * gFineIncrement;
}

// How deep the lining of a side reaches into the wall: to the frame of the
// opening from the side the frame is set from, the rest of the wall from
// the other side.
double liningDepth(const opening& hole, const Wall& wall, int16_t side)
{
    const double thickness = wall.getThickness();
    double offset = 0.0;
    int16_t frameSide = 0;
    if (const auto* window = dynamic_cast<const nwindow*>(&hole)) {
        offset = fineLength(window->getSashDepth());
        frameSide = hole.getFacingSide() > 1 ? int16_t(0) : hole.getFacingSide();
    } else if (const auto* shut = dynamic_cast<const door*>(&hole)) {
        // A door's frame stands in the middle of the wall; a doorway has
        // none and its lining runs through.
        offset = shut->getDoorKind(true) == 0 ? 0.0 : thickness / 2.0;
        frameSide = 0;
    }
    if (offset <= 0.0) {
        return side == 0 ? thickness : 0.0;
    }
    return side == frameSide ? offset : thickness - offset;
}

} // namespace

int16_t getSillParts(const opening& hole, int16_t side)
{
    const bool exterior = side == hole.getFacingSide();
    if ((hole.getThirdOptions() & (exterior ? kNoSillExterior : kNoSillOther)) != 0) {
        return 4;
    }
    if (hole.getBottomHeight() <= 0) {
        return 0;
    }
    const int16_t kind = hole.which();
    if (kind == kTrimWindowKind || kind == kTrimMulledKind) {
        const auto* window = dynamic_cast<const nwindow*>(&hole);
        const uint32_t noApron = exterior ? kNoApronExterior : kNoApronOther;
        return window != nullptr && (window->getWindowFlags() & noApron) != 0 ? 1 : 3;
    }
    if (const auto* shut = dynamic_cast<const door*>(&hole); shut != nullptr && shut->getDoorKind(true) == kGarageDoorKind) {
        return 0;
    }
    return 3;
}

TrimPieces buildCasing3D(plan3D& model, opening& hole, int16_t side, int16_t wallIndex)
{
    TrimPieces made;
    if (hole.getWidth() <= 0.0) {
        return made;
    }
    // Without the wall nothing says where the faces are: the failed check
    // is reported and the opening goes without trim.
    const Wall* cwall = hole.getWall();
    VIX_ASSERT(cwall != NULL);
    if (cwall == nullptr) {
        return made;
    }
    const bool exterior = side == hole.getFacingSide();
    const bool cased = hole.hasTrimOnFace(side);
    const int16_t sillParts = getSillParts(hole, side);

    const CasingShape shape = casingShapeOf(hole, nullptr, side, kOutlineInsetToFrame);
    const CasingOutline outline = makeCasingOutline(shape);
    // A unit is cased round the outside of its members, so that a short or
    // narrow member's casing lies at its own edge, not on the wall beside it.
    size_t headFrom = 1;
    size_t headTo = 0;
    std::vector<Location2> points = unitCasingPath(hole, side, kOutlineInsetToFrame, &headFrom, &headTo);
    if (points.empty()) {
        points = outlinePoints(outline);
        headFrom = 1;
        headTo = points.size() >= 2 ? points.size() - 2 : 0;
    }
    if (points.size() < 2) {
        return made;
    }
    headTo = std::max(headTo, headFrom);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    hole.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    FacePlacement place;
    place.frame = openingSideFrame(hole, side);
    place.along = side == 0 ? -1.0 : 1.0;
    place.base = bottom + shape.insetBottom;

    TrimStamp stamp;
    stamp.code = exterior ? kCodeExteriorTrim : kCodeInteriorTrim;
    stamp.wallId = cwall->getPlanIndex();
    stamp.owner = &hole;
    stamp.wallIndex = wallIndex;
    stamp.material = hole.getCasingMaterial(hole.getSideIndex(side));

    const double casingWidth = hole.getSideSize(side, 0) * gFineIncrement;
    const double reveal = hole.getSideSize(side, 2) * gFineIncrement;
    const double nominal = gRoundUnitsPerInch;

    // A door in a railing: two posts from the bottom up to 2 nominal inches
    // under the railing's top instead of casing and lining.
    if (cwall->isRailing() && hole.which() == kTrimDoorKind) {
        if (!cased) {
            return made;
        }
        const double height = cwall->getRailingHeightLength() - 2.0 * nominal;
        const Location2& first = points.front();
        const Location2& last = points.back();
        for (const Location2& foot : {first, last}) {
            const std::vector<Location2> post = {foot, Location2(foot.x, foot.y + height)};
            made.posts += sweepAlong(model, place, post, false, boardProfile(casingWidth, reveal), false, stamp);
            // From side 0 a strip reaches through the railing beside it.
            if (side == 0) {
                made.posts += sweepAlong(model, place, post, false, {{0.0, 0.0}, {-cwall->getThickness(), 0.0}},
                                         false, stamp);
            }
        }
        return made;
    }

    // A lintel across the head: the casing keeps only its two legs, up to
    // the lintel, and the lintel runs past both by its overhang.
    const int16_t lintelMode = hole.getLintelMode(side);
    if (lintelMode != 0) {
        // The legs: from the start up to the head's first corner, and from
        // its last corner on to the end.
        std::vector<Location2> first(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(headFrom) + 1);
        std::vector<Location2> last(points.begin() + static_cast<std::ptrdiff_t>(headTo), points.end());
        if (cased && casingWidth > 0.0) {
            if (reveal != 0.0) {
                made.reveal +=
                    sweepAlong(model, place, points, sillParts == 4, {{0.0, reveal}, {0.0, 0.0}}, false, stamp);
            }
            first.back().y += reveal;
            last.front().y += reveal;
            made.casing += sweepAlong(model, place, first, false, boardProfile(casingWidth, reveal), false, stamp);
            made.casing += sweepAlong(model, place, last, false, boardProfile(casingWidth, reveal), false, stamp);
        }
        const double lintelWidth = hole.getSideSize(side, 1) * gFineIncrement;
        const double overhang = reveal + hole.getLintelExtension(hole.getSideIndex(side)) * gFineIncrement - nominal +
                                (cased ? casingWidth : 0.0);
        // The head from its top-left to its top-right corner, each end run
        // on along the wall: a level end is lengthened, a sloped or curved
        // one gets a level piece added.
        std::vector<Location2> head(points.begin() + static_cast<std::ptrdiff_t>(headFrom),
                                    points.begin() + static_cast<std::ptrdiff_t>(headTo) + 1);
        if (head.size() >= 2 && lintelWidth > 0.0) {
            const Location2 left(head.front().x - overhang, head.front().y);
            const Location2 right(head.back().x + overhang, head.back().y);
            if (std::fabs(head[1].y - head[0].y) < 0.01) {
                head.front() = left;
            } else {
                head.insert(head.begin(), left);
            }
            if (std::fabs(head[head.size() - 2].y - head.back().y) < 0.01) {
                head.back() = right;
            } else {
                head.push_back(right);
            }
            made.lintel += sweepAlong(model, place, head, false, boardProfile(lintelWidth, reveal), false, stamp);
        }
    } else if (cased && casingWidth > 0.0) {
        // The casing: open at the bottom over the sill, or a closed frame
        // when the side has no sill.
        // The legs stand on the sill or the floor: their feet get no caps.
        const bool frameAround = sillParts == 4;
        // A casing that comes closer to an arch than the arch's trim
        // leaves room for stands a fine step off the wall at its inner
        // edge, so that its back does not lie in the wall's face there.
        std::vector<Location2> board = boardProfile(casingWidth, reveal);
        if ((hole.getStateFlags() & kTrimRecessedToMain) == 0 && getArchCasingClearance(hole, side) < 0.0) {
            board.front().x += gFineIncrement;
        }
        made.casing += sweepAlong(model, place, points, frameAround, board, false, stamp, false);
        // The strip between the outline and the casing, flush with the
        // wall face (of negative width when the casing overlaps the opening).
        if (reveal != 0.0) {
            made.reveal += sweepAlong(model, place, points, frameAround, {{0.0, reveal}, {0.0, 0.0}}, false, stamp);
        }
    }

    // The lining of the hole's faces, round the whole outline, or open at
    // the bottom of a door standing on the floor; a side without casing
    // keeps its lining.
    {
        const double depth = liningDepth(hole, *cwall, side);
        if (depth >= 0.01) {
            const bool openBottom = hole.which() == kTrimDoorKind && hole.getBottomHeight() <= 0 && !shape.reflected;
            // One fine step inside the hole, so that it shows over the
            // hole's own faces.
            const double standOff = -gFineIncrement;
            const std::vector<Location2> lining = {{0.0, standOff}, {-depth, standOff}};
            made.jamb += sweepAlong(model, place, points, !openBottom, lining, false, stamp);
        }
    }

    // The sill under the bottom of the outline, reaching past it by the
    // casing on each side, and the apron hung under the sill.
    if ((sillParts & 1) != 0 && sillParts != 4) {
        const double horn = cased ? casingWidth + reveal : 0.0;
        const Location2 right = points.back();
        const Location2 left = points.front();
        const std::vector<Location2> sillPath = {Location2(right.x + horn, right.y), Location2(left.x - horn, left.y)};
        const double sillDepth = std::max(casingWidth, nominal);
        const double h = std::min(sillDepth, nominal);
        const double g = std::max(sillDepth - nominal, 1.3 * nominal);
        const std::vector<Location2> sillProfile = {{0.0, 0.0}, {0.0, h}, {g, h}, {g, 0.0}};
        made.sill += sweepAlong(model, place, sillPath, false, sillProfile, true, stamp);
        if ((sillParts & 2) != 0) {
            const double reach = std::max(casingWidth - h, nominal);
            const std::vector<Location2> apronPath = {Location2(right.x + horn, right.y - h),
                                                      Location2(left.x - horn, left.y - h)};
            made.apron +=
                sweepAlong(model, place, apronPath, false, {{0.0, 0.0}, {0.0, reach}, {nominal, reach}, {nominal, 0.0}},
                           true, stamp);
        }
    }
    return made;
}

} // namespace opening3d
