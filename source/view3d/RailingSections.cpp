// The members of one railing section: rails (or panels), end newels,
// balusters and, on terrain, a skirt down to the ground.
#include "view3d/RailingSections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/Extrusion.h"
#include "shape/ExtrusionProfile.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/FaceBuilders.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// Face kinds: rails, newels and balusters of railing walls and of landings.
constexpr int32_t kWallRailKind = 46;
constexpr int32_t kWallNewelKind = 47;
constexpr int32_t kWallBalusterKind = 48;
constexpr int32_t kLandingRailKind = 58;
constexpr int32_t kLandingNewelKind = 59;
constexpr int32_t kLandingBalusterKind = 60;

// Below this distance of their end points a landing's railing has no end
// newels (in unit scales).
constexpr double kShortLandingRailing = 9.0;

// Coincident points yield (1, 0) instead of a division by zero, so callers can rely on getting a
// unit vector.
Location2 railUnitBetween(const Location2& from, const Location2& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? Location2(dx / length, dy / length) : Location2(1.0, 0.0);
}

// The unit direction of the path's first segment (end 0) or of its last one
// (end 1), both pointing along the path.
Location2 railEndDirection(const std::vector<Location2>& path, int end)
{
    // A path without a segment has no direction of its own and falls back to the same (1, 0).
    if (path.size() < 2) {
        return {1.0, 0.0};
    }
    return end == 0 ? railUnitBetween(path[0], path[1]) : railUnitBetween(path[path.size() - 2], path.back());
}

// The normal to the right of the direction in plan: (1, 0) gives (0, -1). For a unit direction the
// result is a unit vector as well.
Location2 railRightNormal(const Location2& d)
{
    return {d.y, -d.x};
}

// Positive when b lies counterclockwise from a. With a unit vector as a, the absolute value is the
// distance of the point b from the line through the origin along a.
double railCross(const Location2& a, const Location2& b)
{
    return a.x * b.y - a.y * b.x;
}

double railDot(const Location2& a, const Location2& b)
{
    return a.x * b.x + a.y * b.y;
}

Location2 railMoved(const Location2& p, const Location2& d, double by)
{
    return {p.x + d.x * by, p.y + d.y * by};
}

// Without a terrain function the ground counts as height 0.
double railTerrainAt(const RailingSection& section, const Location2& p)
{
    return section.terrain ? section.terrain(p) : 0.0;
}

// Rail, newel and offset figures in this code are in fine increments, while plan points and
// terrain heights are lengths. This direction rounds to the nearest whole increment; railFromFine
// converts back without rounding.
int32_t railToFine(double length)
{
    return static_cast<int32_t>(std::lround(length / gFineIncrement));
}

double railFromFine(double fine)
{
    return fine * gFineIncrement;
}

// The end-flag bit of an end: whether the end meets something.
bool railEndMeets(const RailingSection& section, int end)
{
    return (section.endFlags & (end == 0 ? kRailingStartMeets : kRailingEndMeets)) != 0;
}

// Whether a newel of the end is left out: a short landing railing without an
// end outline that keeps them.
bool newelsSuppressed(const RailingSection& section)
{
    // Railings of walls keep their newels at any length; the rest applies to landings.
    if (section.wallFlag != 0 || section.path.size() < 2) {
        return false;
    }
    const double unitScale = gRoundUnitsPerInch;
    if (section.path.front().distanceTo(section.path.back()) >= kShortLandingRailing * unitScale) {
        return false;
    }
    // An outline with bit 0x1 clear keeps the newels, and one such outline at either end is
    // enough.
    for (const RailingEndOutline* outline : section.outlines) {
        if (outline != nullptr && (outline->flags & 0x1) == 0) {
            return false;
        }
    }
    return true;
}

// A symbol placed at a plan point facing a direction, its given length along
// the direction, from the bottom to the top height.
void placeRailingSymbol(plan3D& model, baseSymbol& symbol, const Location2& centre, const Location2& direction,
                 double length, double bottom, double top, int32_t kind, const RailingSection& section)
{
    // The symbol is fitted from the start of its length, so the centre is moved back by half of
    // it.
    const Location2 origin = railMoved(centre, direction, -length / 2.0);
    symbol.drawFitted3D(model, origin, direction, length, top, bottom, section.objectNumber, kind, 0, 0,
                        section.owner);
}

// The newel symbol at a plan point, cut by the plane through the cut point
// across the path (keeping the side the path runs on to, sign 1 at the
// start, -1 at the far end). In plan it is drawn inside the railing's
// outline: along the path the given reach either way of the region's
// centre, across it half the rail width either way.
void placeClippedNewel(plan3D* model, drawingContext* context, const RailingSection& section, const Location2& at,
                       const Location2& d, const Location2& cut, double sign, const Location2& regionCentre,
                       double regionReach, double bottom, double top, int32_t kind)
{
    const RailingSpec& spec = *section.spec;
    baseSymbol& symbol = *spec.newelSymbol;
    const double size = railFromFine(spec.railWidth);
    // A model takes precedence: with one given, faces are built and the plan drawing is skipped
    // even if there is a context too.
    if (model != nullptr) {
        buildClippedSymbolFaces(
            *model, [&](plan3D& m) { placeRailingSymbol(m, symbol, at, d, size, bottom, top, kind, section); },
            Location3(cut, 0.0), Vector3(Location3(), Location3(d.x * sign, d.y * sign, 0.0)));
        return;
    }
    if (context != nullptr) {
        buildClippedSymbolFaces(
            *context,
            [&](drawingContext& c) {
                // Its width along the path, as the faces are fitted.
                symbol.drawFitted(nullptr, &c, railMoved(at, d, -size / 2.0), d, size, top, bottom,
                                  section.objectNumber, kind, 1);
            },
            regionCentre, d, regionReach, size / 2.0);
    }
}

// Where a rail's ends stop: trimmed for newels, extended to joins, capped.
struct RailEnds {
    // Index 0 is the path's start and 1 its far end. An extended end was prolonged beyond the
    // path's own end or meeting point, and buildRail then keeps its cut square to the rail.
    bool extended[2] = {false, false};
    bool caps[2] = {false, false};
    bool mitredCaps[2] = {false, false};
    bool newel[2] = {false, false};
};

// Works out how one rail stops at both ends and moves the ends of section.path accordingly. The
// path is changed in place, so buildRails restores it before the next rail, which may be trimmed
// differently.
RailEnds railingEndTrims(RailingSection& section, int entry)
{
    RailEnds result;
    const RailingSpec& spec = *section.spec;
    const double w = spec.railWidth;
    const double unitScale = gRoundUnitsPerInch;
    uint16_t flags = section.endFlags;
    // Posts set off by more than half the rail width stand clear of the rail's centre line, so no
    // end is trimmed for them. With a width of 16, an offset of 9 qualifies and one of 8 does not.
    if (std::fabs(double(spec.postOffset)) > w / 2.0) {
        flags |= kRailingPostOffset;
    }
    std::vector<Location2>& path = section.path;
    for (int end = 0; end < 2; ++end) {
        const int16_t code = section.codes[size_t(end)];
        const bool ownBit = (flags & (end == 0 ? kRailingStartRecord : kRailingEndRecord)) != 0;
        // An end of code 5 takes a newel only when the spec asks for newels at the ends.
        const bool codeTakesNewel = code != 5 || spec.has(RailingSpec::kNewelsAtEnds);
        bool newel = false;
        if ((flags & kRailingPostOffset) == 0) {
            if (entry == RailingSpec::kTopRail) {
                // When the posts stop under the top rail, the rail runs over them and is not
                // trimmed, unless the end's own record bit is set.
                newel = codeTakesNewel && (!spec.has(RailingSpec::kPostsToRail) || ownBit);
            } else if (entry == RailingSpec::kOverheadBeamRail) {
                newel = codeTakesNewel && !spec.has(RailingSpec::kBeamToEnd);
            } else {
                newel = codeTakesNewel;
            }
        }
        result.newel[end] = newel;
        // At codes 0 and 6 the newel is moved inward by half its width, so its inner side lies a
        // full width from the path's end. With a width of 16 the rail stops at 16 there, and at 8
        // where the newel is centred on the end.
        const double factor = newel && (code == 0 || code == 6) ? 2.0 : 1.0;
        double d = railFromFine(factor * w / 2.0);
        // Here the rail runs a quarter width further into the newel: with a width of 16, a trim of
        // 16 becomes 12.
        if ((spec.type != 0 && spec.rails[size_t(entry)].width >= w / 2.0) || spec.type == 2) {
            d -= railFromFine(w / 4.0);
        }
        if (path.size() < 2) {
            continue;
        }
        // The end point, its inward neighbour and the inward direction.
        const size_t at = end == 0 ? 0 : path.size() - 1;
        const size_t next = end == 0 ? 1 : path.size() - 2;
        const Location2 inward = railUnitBetween(path[at], path[next]);
        if (newel) {
            const Location2 target = railMoved(path[at], inward, d);
            // If the next point lies within the trim, moving the end alone would carry it past
            // that point and turn the first stretch around. The neighbour takes the trimmed
            // position instead and the old end is erased, provided that two points remain.
            if (path[next].distanceTo(path[at]) <= d + unitScale && path.size() > 2) {
                path[next] = target;
                path.erase(path.begin() + std::ptrdiff_t(at));
            } else {
                path[at] = target;
            }
        } else if (entry == RailingSpec::kOverheadBeamRail && railEndMeets(section, end) &&
                   spec.has(RailingSpec::kBeamToEnd)) {
            // A beam that runs to the end goes the other way: the negative distance pushes its end
            // outward, past the point where it meets something.
            path[at] = railMoved(path[at], inward, -d);
            result.extended[end] = true;
        } else if (spec.has(RailingSpec::kOnTerrain) && (code == 2 || code == 4)) {
            // On terrain, code 2 prolongs the rail and code 4 shortens it by the same distance;
            // only the first counts as extended.
            path[at] = railMoved(path[at], inward, code == 2 ? -d : d);
            result.extended[end] = code == 2;
        }
        if (!(spec.has(RailingSpec::kPanels) && spec.panelSymbol != nullptr)) {
            const RailEntry& top = spec.rails[RailingSpec::kTopRail];
            // The last condition covers newels lower than the top rail: a newel of 30 under a rail
            // whose top is at 36 cannot hide the rail's end, so the end needs a face.
            const bool capped = code == 0 || code == 6 || spec.newelSides > 6 || result.extended[end] ||
                                spec.postOffset != 0 ||
                                (!spec.has(RailingSpec::kPostsToRail) && spec.newelHeight < top.height);
            // Ends of codes 2 and 4 meet another wall's rail at an angle:
            // their cap is the mitred kind.
            const bool meetsAtAngle = code == 2 || code == 4;
            result.caps[end] = capped && !meetsAtAngle;
            result.mitredCaps[end] = capped && meetsAtAngle;
        }
    }
    return result;
}

int32_t railFaceKind(const RailingSection& section)
{
    return section.wallFlag != 0 ? kWallRailKind : kLandingRailKind;
}

// The rail's profile: a closed rectangle centred across the rail, from its
// bottom up.
std::vector<double> railRectangleProfile(double width, double depth)
{
    // Five points, the last repeating the first, as x and height pairs running clockwise. A width
    // of 4 and a depth of 2 give (-2, 0), (-2, 2), (2, 2), (2, 0), (-2, 0).
    const double h = width / 2.0;
    return {-h, 0.0, -h, depth, h, depth, h, 0.0, -h, 0.0};
}

} // namespace

// Turns a moulding's outline into a closed rail profile of the given width and depth, in the
// layout and winding of railRectangleProfile. An empty result means the moulding is unusable, and
// buildRail then takes the rectangle.
std::vector<double> railProfileFromMoulding(const lobject* source, double width, double depth, bool mirrored)
{
    const std::unique_ptr<polyLine> line = makeProfilePolyLine(source);
    if (!line) {
        return {};
    }
    std::vector<Location2> corners = profileCorners(*line);
    // A rail is a solid: an open profile is closed by its first point.
    if (corners.size() >= 2 && corners.front().distanceTo(corners.back()) > 1e-9) {
        // The size check before it also protects front and back on an empty list.
        corners.push_back(corners.front());
    }
    const size_t maxPoints = size_t(kMaxRailProfileCoordinates / 2);
    if (corners.size() > maxPoints) {
        // One place is left for the closing point, so that the shortened profile is closed again
        // and still fits the limit.
        corners.resize(maxPoints - 1);
        corners.push_back(corners.front());
    }
    // A closed triangle already takes four points, since the first is repeated; anything less
    // encloses no area.
    if (corners.size() < 4) {
        return {};
    }
    // The quarter turn: the moulding's height runs across the rail.
    double minX = std::numeric_limits<double>::max();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    for (Location2& p : corners) {
        // (x, y) becomes (-y, x), so (3, 1) turns into (-1, 3). The extents are gathered after the
        // turn because the scaling works on the turned shape.
        p = {-p.y, p.x};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A profile that is flat in one direction would divide by zero in the scales below.
    if (maxX - minX <= 0.0 || maxY - minY <= 0.0) {
        return {};
    }
    const double scaleX = width / (maxX - minX);
    const double scaleY = depth / (maxY - minY);
    const double centreX = (minX + maxX) / 2.0;
    double twiceArea = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        Location2& p = corners[i];
        // Centres the shape across the rail and stands it on 0. With x from -2 to 0 and a width of
        // 4, the scale is 2 and the centre -1, so the edges land at -2 and 2.
        p = {(p.x - centreX) * scaleX * (mirrored ? -1.0 : 1.0), (p.y - minY) * scaleY};
        if (i > 0) {
            const Location2& q = corners[i - 1];
            // The sum of cross products is twice the signed area. It uses finished points, the
            // previous corner having been placed one step earlier, because mirroring turns the
            // winding round and must be included.
            twiceArea += q.x * p.y - p.x * q.y;
        }
    }
    // Wound as the rectangle profile is (clockwise across the path).
    if (twiceArea > 0.0) {
        std::reverse(corners.begin(), corners.end());
    }
    std::vector<double> coordinates;
    coordinates.reserve(corners.size() * 2);
    for (const Location2& p : corners) {
        coordinates.push_back(p.x);
        coordinates.push_back(p.y);
    }
    return coordinates;
}

// Code 5 is missing on purpose: its half newel depends on the spec, so callers test it separately.
bool railingEndHasNewel(int16_t code)
{
    return code == 0 || code == 1 || code == 2 || code == 6;
}

// Element i is the distance along the path to point i, and the last is the total length: (0, 0),
// (3, 0), (3, 4) gives 0, 3, 7.
std::vector<double> polylineRunLengths(const std::vector<Location2>& points)
{
    std::vector<double> runs(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i) {
        runs[i] = runs[i - 1] + points[i - 1].distanceTo(points[i]);
    }
    return runs;
}

// The runs must come from polylineRunLengths for the same points. Distances below 0 or beyond the
// total are not clamped; they continue straight along the first or last segment.
Location2 polylinePointAt(const std::vector<Location2>& points, const std::vector<double>& runs, double distance,
                          Location2* direction)
{
    if (points.empty()) {
        return {};
    }
    if (points.size() == 1) {
        if (direction != nullptr) {
            *direction = {1.0, 0.0};
        }
        return points.front();
    }
    size_t segment = 0;
    // Stops at the last segment at the latest. With runs 0, 3, 7, a distance of 5 picks the second
    // segment and lies 2 along it, while exactly 3 still belongs to the first.
    while (segment + 2 < points.size() && runs[segment + 1] < distance) {
        ++segment;
    }
    const Location2 d = railUnitBetween(points[segment], points[segment + 1]);
    if (direction != nullptr) {
        *direction = d;
    }
    return railMoved(points[segment], d, distance - runs[segment]);
}

// Returns -1 without outline points, 0 for a level base and 1 for a sloped one. The point, base
// height and slope are set for 0 and 1, but lineDirection only for 1, so callers must check the
// result before using it.
int32_t railingEndSlope(const RailingEndOutline* outline, const Location2& endPoint, Location2& linePoint,
                        Location2& lineDirection, double& baseHeight, double& slope)
{
    if (outline == nullptr || outline->points.empty()) {
        return -1;
    }
    // The two outline points nearest the end point.
    size_t first = 0;
    size_t second = std::numeric_limits<size_t>::max();
    auto distance = [&](size_t i) { return Location2(outline->points[i].x, outline->points[i].y).distanceTo(endPoint); };
    for (size_t i = 1; i < outline->points.size(); ++i) {
        // A new nearest point pushes the former nearest to second place, so one pass finds both.
        // On equal distances the earlier point stays first.
        if (distance(i) < distance(first)) {
            second = first;
            first = i;
        } else if (second == std::numeric_limits<size_t>::max() || distance(i) < distance(second)) {
            second = i;
        }
    }
    const Location3& a = outline->points[first];
    linePoint = {a.x, a.y};
    baseHeight = a.z;
    slope = 0.0;
    if (second == std::numeric_limits<size_t>::max()) {
        return 0;
    }
    const Location3& b = outline->points[second];
    const double run = std::hypot(b.x - a.x, b.y - a.y);
    // Points above each other in plan have no run to divide by, and equal heights need no slope.
    if (run <= 0.0 || b.z == a.z) {
        return 0;
    }
    lineDirection = {(b.x - a.x) / run, (b.y - a.y) / run};
    // Rise per length in plan: from height 10 to height 12 over a run of 4 gives 0.5. It falls if
    // the second nearest point is the lower one.
    slope = (b.z - a.z) / run;
    return 1;
}

// Builds one rail, or the row of panels standing for it, and may change section.path through the
// end trims. False is returned solely for a path that is too long; with nothing to build the
// answer is still true, so buildRails goes on.
bool buildRail(plan3D* model, RailingSection& section, int entry, int32_t kind)
{
    const RailingSpec& spec = *section.spec;
    const RailEntry& rail = spec.rails[size_t(entry)];
    if (section.path.size() > size_t(kMaxRailingPathPoints)) {
        reportInternalError(__FILE_NAME__, __LINE__, kRailingPathTooLong);
        return false;
    }
    double top = double(rail.height) + section.baseOffset;
    // An overhead beam without a height of its own hangs from the section's top height, which
    // buildRailingSectionFaces has already raised where the railing stands on terrain.
    if (entry == RailingSpec::kOverheadBeamRail && rail.height == 0) {
        top = section.topHeight;
    }
    const double bottom = top - rail.depth;
    if (model == nullptr) {
        return true;
    }
    if (spec.has(RailingSpec::kPanels) && spec.panelSymbol != nullptr) {
        // Panels run straight from the first path point to the last and ignore any points between;
        // no end trims apply to them.
        const Location2 a = section.path.front();
        const Location2 b = section.path.back();
        const double length = a.distanceTo(b);
        const double size = std::max(spec.panelSymbol->getDimension(0), spec.panelSymbol->getDimension(1));
        // A panel that stretches spans the whole length at once.
        const int32_t count = size > 0.0 && !spec.panelSymbol->isStretchable()
                                  ? std::max(1, int32_t(std::floor(length / size)))
                                  : 1;
        const Location2 d = railUnitBetween(a, b);
        // The panels share the length evenly, so they are fitted rather than cut: a length of 100
        // with panels of 30 gives 3 panels of 33.3 each.
        const double each = length / count;
        for (int32_t k = 0; k < count; ++k) {
            placeRailingSymbol(*model, *spec.panelSymbol, railMoved(a, d, each * (k + 0.5)), d, each, railFromFine(bottom),
                        railFromFine(top), kind, section);
        }
        return true;
    }
    // This has to come before the points are collected, because it moves the path's ends.
    const RailEnds ends = railingEndTrims(section, entry);
    std::vector<Location2>& path = section.path;
    if (path.size() < 2) {
        return true;
    }
    std::vector<Location3> points;
    points.reserve(path.size());
    for (const Location2& p : path) {
        // The path carries the rail's underside, since the profiles start at height 0 and rise
        // from there.
        points.emplace_back(p, railFromFine(bottom));
    }
    // The cross direction at each end: the left-hand normal of the end
    // segment, or along what the end meets.
    Vector3 cross[2];
    for (int end = 0; end < 2; ++end) {
        const Location2 d = railEndDirection(path, end);
        Location2 out(-d.y, d.x);
        const Location2& meets = section.endDirections[size_t(end)];
        const bool squareNewels = spec.newelSides == 4 || spec.has(RailingSpec::kSquareNewels);
        // The cut is angled only where the end meets something and was not prolonged. An end with
        // a newel stays square, except for a square half newel at code 5 whose met direction is
        // within about 25 degrees of the rail's line.
        if (railEndMeets(section, end) && !ends.extended[end] &&
            (!ends.newel[end] || (section.codes[size_t(end)] == 5 && spec.has(RailingSpec::kNewelsAtEnds) &&
                                  squareNewels && std::fabs(railDot(d, meets)) > 0.9))) {
            // Takes away the part of the normal that runs along the met direction, leaving a
            // vector perpendicular to it. For a normal (0, 1) and a met direction (0.6, 0.8) this
            // gives (-0.48, 0.36), normalised to (-0.8, 0.6). If nothing is left, the normal
            // stays.
            const double along = railDot(out, meets);
            const Location2 perpendicular(out.x - meets.x * along, out.y - meets.y * along);
            const double length = std::hypot(perpendicular.x, perpendicular.y);
            if (length > 1e-9) {
                out = {perpendicular.x / length, perpendicular.y / length};
            }
        }
        cross[end] = Vector3(Location3(), Location3(out.x, out.y, 0.0));
        cross[end].ensureNormalized();
    }
    std::vector<double> profile;
    if (entry == RailingSpec::kTopRail && spec.topRailMoulding != nullptr) {
        profile = railProfileFromMoulding(spec.topRailMoulding, railFromFine(rail.width), railFromFine(rail.depth),
                                          spec.mouldingMirrored);
    }
    // Reached by rails without a moulding and by mouldings that gave no usable outline.
    if (profile.empty()) {
        profile = railRectangleProfile(railFromFine(rail.width), railFromFine(rail.depth));
    }
    Extrusion extrusion;
    // The extrusion is given the address of the points, so the vector must not be resized or
    // destroyed before build has run.
    extrusion.l3 = points.data();
    extrusion.pathCount = int32_t(points.size());
    extrusion.outVectors = {cross[0], cross[1]};
    extrusion.setProfile(profile.data(), int32_t(profile.size()), int32_t(profile.size()), false);
    extrusion.startCap = ends.caps[0];
    extrusion.endCap = ends.caps[1];
    extrusion.startMitredCap = ends.mitredCaps[0];
    extrusion.endMitredCap = ends.mitredCaps[1];
    extrusion.faceType = kind;
    extrusion.faceId = section.objectNumber;
    extrusion.faceOwner = section.owner;
    extrusion.build(model);
    return true;
}

// Closes the space between the lowest listed rail and the ground with one row of faces on either
// side of the path. The result follows buildRail: false means the path is too long.
bool buildTerrainSkirt(plan3D* model, RailingSection& section, int32_t kind)
{
    const RailingSpec& spec = *section.spec;
    const std::vector<Location2>& path = section.path;
    if (path.size() > size_t(kMaxRailingPathPoints)) {
        reportInternalError(__FILE_NAME__, __LINE__, kRailingPathTooLong);
        return false;
    }
    if (model == nullptr || path.size() < 2) {
        return true;
    }
    const RailEntry* last = nullptr;
    for (int k = 0; k < 4; ++k) {
        if (spec.rails[size_t(k)].width != 0) {
            // The highest index with a width wins, so later entries take precedence over earlier
            // ones regardless of their heights.
            last = &spec.rails[size_t(k)];
        }
    }
    if (last == nullptr) {
        return true;
    }
    const double higher = std::max(railTerrainAt(section, path.front()), railTerrainAt(section, path.back()));
    // The skirt's level upper edge is the underside of that rail above the higher end's ground. In
    // fine increments, ground at 12, a height of 6 and a depth of 2 give 16, the level at which
    // the rail was built.
    const double h = railFromFine(railToFine(higher) + last->height - last->depth);
    const double half = railFromFine(last->width / 2.0);
    for (int sideSign : {1, -1}) {
        // The path offset to one side: each point moves along the mean of the
        // right-hand normals of its segments.
        std::vector<Location2> offset(path.size());
        for (size_t i = 0; i < path.size(); ++i) {
            Location2 n(0.0, 0.0);
            if (i > 0) {
                const Location2 r = railRightNormal(railUnitBetween(path[i - 1], path[i]));
                n = {n.x + r.x, n.y + r.y};
            }
            if (i + 1 < path.size()) {
                const Location2 r = railRightNormal(railUnitBetween(path[i], path[i + 1]));
                n = {n.x + r.x, n.y + r.y};
            }
            const double length = std::hypot(n.x, n.y);
            // Where the path doubles back on itself the two normals cancel out; the point then
            // stays on the path instead of dividing by zero.
            n = length > 0.0 ? Location2(n.x / length, n.y / length) : Location2(0.0, 0.0);
            offset[i] = railMoved(path[i], n, half * sideSign);
        }
        for (size_t i = 0; i + 1 < offset.size(); ++i) {
            const Location2& a = offset[i];
            const Location2& b = offset[i + 1];
            // Down at one point, along the ground and up at the next. The ground is sampled at the
            // offset points, so each side follows its own terrain.
            Location3 quad[4] = {{a, h}, {a, railTerrainAt(section, a)}, {b, railTerrainAt(section, b)}, {b, h}};
            // Each side faces away from the path.
            Face* face = model->addPolygonFace(quad, nullptr, 4, sideSign > 0, section.objectNumber, kind, 0,
                                               section.owner, false);
            // No face may come back, so the material is set only on one that exists.
            if (face != nullptr) {
                face->mBuilderMaterial = spec.materialIndex;
            }
        }
    }
    return true;
}

// Trims the path to the landing outlines, then builds the four ordinary rails, the overhead beam
// and the skirt in turn. The outline trim stays in section.path for the newels and balusters;
// changes made for a single rail are undone.
void buildRails(plan3D* model, drawingContext* context, RailingSection& section)
{
    (void)context;
    const RailingSpec& spec = *section.spec;
    // Landings: the end outlines trim the path.
    for (int end = 0; end < 2; ++end) {
        const RailingEndOutline* outline = section.outlines[size_t(end)];
        if (outline == nullptr || outline->points.size() < 2 || section.path.size() < 2) {
            continue;
        }
        const Location2 a(outline->points[0].x, outline->points[0].y);
        const Location2 d = railUnitBetween(a, Location2(outline->points[1].x, outline->points[1].y));
        auto distanceToLine = [&](const Location2& p) { return std::fabs(railCross(d, Location2(p.x - a.x, p.y - a.y))); };
        std::vector<Location2>& path = section.path;
        if (end == 0) {
            // Points closer than 0.1 to the outline's line are dropped so that no tiny stretch
            // remains along the edge. Two points are kept so that the path has a segment.
            while (path.size() > 2 && distanceToLine(path[0]) < 0.1) {
                path.erase(path.begin());
            }
        } else {
            while (path.size() > 2 && distanceToLine(path.back()) < 0.1) {
                path.pop_back();
            }
        }
        Location2& p = end == 0 ? path.front() : path.back();
        // The end is dropped square onto the outline's line, so it lies exactly on the edge.
        const double along = railDot(d, Location2(p.x - a.x, p.y - a.y));
        p = railMoved(a, d, along);
        // An end fitted to an outline no longer counts as meeting something. The bit stays
        // cleared, so the newel placement that follows sees this too.
        section.endFlags &= uint16_t(~(end == 0 ? kRailingStartMeets : kRailingEndMeets));
    }
    const int32_t kind = railFaceKind(section);
    // Copied after the outline trim, so that restoring it keeps that trim and takes back only what
    // railingEndTrims did.
    const std::vector<Location2> original = section.path;
    bool refused = false;
    // A width of 0 marks an unused entry. The first refusal ends the loop and also skips the beam
    // and the skirt.
    for (int k = 0; k < 4 && !refused; ++k) {
        if (spec.rails[size_t(k)].width == 0 || section.path.size() < 2) {
            continue;
        }
        refused = !buildRail(model, section, k, kind);
        section.path = original;
    }
    if (!refused && spec.has(RailingSpec::kOverheadBeam)) {
        // At code 6 on the far end the beam goes on past the railing to the far point, for which
        // the path gets one more point; it is taken off again below.
        if (spec.has(RailingSpec::kBeamToEnd) && section.codes[1] == 6 && !section.path.empty()) {
            const Location2 far = section.hasBeamFarPoint ? section.beamFarPoint : section.endObjects[1];
            // A far point on the path's end adds no stretch, only a
            // degenerate one.
            if (far.distanceTo(section.path.back()) > 1e-6) {
                section.path.push_back(far);
            }
        }
        refused = !buildRail(model, section, RailingSpec::kOverheadBeamRail, kind);
        section.path = original;
    }
    if (!refused && spec.has(RailingSpec::kOnTerrain)) {
        buildTerrainSkirt(model, section, kind);
    }
}

void RailingObject::buildRailingSection(plan3D* model, drawingContext* context, RailingSection& section)
{
    buildRailingSectionFaces(model, context, section);
}

// Builds the rails, then newels, then balusters, each from the section the earlier step left
// behind. A railing that follows terrain is built level at height 0 and tilted as a whole at the
// end. The section is altered: base offset, top height, end flags and path may differ afterwards.
void buildRailingSectionFaces(plan3D* model, drawingContext* context, RailingSection& section)
{
    if (section.spec == nullptr || section.path.size() < 2) {
        return;
    }
    const RailingSpec& spec = *section.spec;
    if (section.path.size() > size_t(kMaxRailingPathPoints)) {
        reportInternalError(__FILE_NAME__, __LINE__, kRailingPathTooLong);
        return;
    }
    const bool follows = spec.has(RailingSpec::kFollowsTerrain);
    // Kept before the rails are built, because buildRails may move the path's ends to a landing
    // outline. The newels stand at these points, while their directions come from the path as it
    // is then.
    const Location2 first = section.path.front();
    const Location2 last = section.path.back();
    double startElevation = 0.0;
    double endElevation = 0.0;
    std::unique_ptr<ScopedPlan3DFaceList> scope;
    if (follows) {
        startElevation = railTerrainAt(section, first);
        endElevation = railTerrainAt(section, last);
        section.baseOffset = 0;
        if (model != nullptr) {
            // The last step lifts each face in the model's build list, so the section needs a list
            // of its own. The scope lives until this function ends, which covers that step.
            scope = std::make_unique<ScopedPlan3DFaceList>(*model);
        }
    } else if (spec.has(RailingSpec::kOnTerrain)) {
        // The railing stays level and stands on the higher of its two end grounds: ends at 10 and
        // 14 raise it by 14. The top height is raised by the same amount so that the beam keeps
        // its distance.
        const int32_t raise = railToFine(std::max(railTerrainAt(section, first), railTerrainAt(section, last)));
        section.baseOffset = raise;
        section.topHeight += raise;
    }

    // Must come first: it settles the path and the end flags that the newels and balusters read.
    buildRails(model, context, section);

    const RailEntry& topRail = spec.rails[RailingSpec::kTopRail];
    const RailEntry& beam = spec.rails[RailingSpec::kOverheadBeamRail];
    const bool solid = spec.has(RailingSpec::kSolid);
    const bool toRail = spec.has(RailingSpec::kPostsToRail);
    const bool toCeiling = spec.has(RailingSpec::kPostsToCeiling);
    const bool suppressed = newelsSuppressed(section);
    const double halfRail = railFromFine(spec.railWidth / 2.0);
    // A solid railing whose posts would end under its rail has no room for separate newels, so
    // they are left out.
    if (!(solid && toRail && !toCeiling)) {
        double bottom = section.baseOffset;
        if (toCeiling && solid && toRail) {
            // With a solid railing up to the rail, the visible part of a post that goes on to the
            // ceiling starts at the rail's top.
            bottom = section.baseOffset + topRail.height;
        }
        double top = section.baseOffset + spec.newelHeight;
        if (toCeiling) {
            double ceiling = section.topHeight;
            if (spec.has(RailingSpec::kOverheadBeam) && spec.has(RailingSpec::kBeamToEnd)) {
                // A beam that runs to the end lies over the posts, so they stop at its underside.
                // As in buildRail, a beam height of 0 means the top height.
                ceiling = (beam.height != 0 ? beam.height : section.topHeight) - beam.depth;
            }
            top = ceiling - 1.0;
        } else if (toRail) {
            // One fine increment below the rail's underside, so that the two faces do not
            // coincide: a rail top at 36 with a depth of 2 gives 33.
            top = section.baseOffset + topRail.height - topRail.depth - 1.0;
        }
        const int32_t kind = section.wallFlag != 0 ? kWallNewelKind : kLandingNewelKind;
        const bool square = spec.has(RailingSpec::kSquareNewels);
        const int32_t sides = square ? 4 : spec.newelSides;
        const bool symbolNewel = spec.type == 2 && spec.newelSymbol != nullptr && !square;
        for (int end = 0; end < 2 && !suppressed; ++end) {
            const int16_t code = section.codes[size_t(end)];
            const Location2 endPoint = end == 0 ? first : last;
            // Along the path, pointing inward at the start, outward at the end.
            const Location2 d = railEndDirection(section.path, end);
            // The path's direction times this sign points into the railing at both ends.
            const double sign = end == 0 ? 1.0 : -1.0;
            const Location2& meets = section.endDirections[size_t(end)];
            if (railingEndHasNewel(code)) {
                Location2 p = endPoint;
                if (code == 0 || code == 6) {
                    // At codes 0 and 6 the newel moves inward by half its width, so that its outer
                    // side is flush with the path's end.
                    p = railMoved(p, d, sign * halfRail);
                }
                Location2 sideways = railRightNormal(d);
                double offset = railFromFine(spec.postOffset) * sign;
                if (railEndMeets(section, end) && spec.postOffset != 0 &&
                    (railCross(d, meets) > 0.0) == (spec.postOffset > 0)) {
                    sideways = railRightNormal(meets);
                    const double along = railDot(d, meets);
                    // Dividing by the cosine between the two directions lengthens the shift so
                    // that the post keeps its offset at an angled join. Below 0.4 it is left out,
                    // which keeps the stretch under 2.5 times.
                    if (std::fabs(along) > 0.4) {
                        sideways = {sideways.x / along, sideways.y / along};
                    }
                }
                p = railMoved(p, sideways, offset);
                double postBottom = bottom;
                if (spec.has(RailingSpec::kOnTerrain)) {
                    // On terrain each post reaches down to the ground at its own place, although
                    // the rails above it are level.
                    postBottom = railToFine(railTerrainAt(section, p));
                }
                SlopedBaseLine slopeLine;
                const SlopedBaseLine* sloped = nullptr;
                double slopedBottom = railFromFine(postBottom);
                Location2 linePoint;
                Location2 lineDirection;
                double baseHeight = 0.0;
                double slope = 0.0;
                if (railingEndSlope(section.outlines[size_t(end)], p, linePoint, lineDirection, baseHeight, slope) ==
                    1) {
                    // Only a result of 1 fills in the line's direction. The sloped base starts at
                    // the outline's height plus the post's bottom; any other result leaves a flat
                    // base.
                    slopeLine = {linePoint, lineDirection, slope};
                    sloped = &slopeLine;
                    slopedBottom = baseHeight + railFromFine(postBottom);
                }
                if (symbolNewel && (model != nullptr || context != nullptr)) {
                    // The cut lies on the newel's outer side: at the
                    // railing's end where the newel was moved in, half a
                    // newel past the end where the railing runs on (a
                    // division, a shared newel), so a whole newel stands.
                    const double size = railFromFine(spec.railWidth);
                    placeClippedNewel(model, context, section, p, d, railMoved(p, d, -sign * size / 2.0), sign, p,
                                      size / 2.0, railFromFine(postBottom), railFromFine(top), kind);
                } else {
                    buildRoundPost(model, context, section.owner, kind, section.objectNumber, PostBaseLine{p, d},
                                   railFromFine(postBottom), railFromFine(top), spec.railWidth / 2.0, sides, 0, sloped,
                                   slopedBottom, railFromFine(top));
                }
            } else if (code == 5 && spec.has(RailingSpec::kNewelsAtEnds)) {
                // Without a met direction, both components being 0, the half newel is aligned with
                // the railing itself.
                const Location2 x = (std::fabs(meets.x) + std::fabs(meets.y)) > 0.0 ? meets : d;
                const Location2 p = railMoved(endPoint, railRightNormal(x), railFromFine(spec.postOffset) * sign);
                if (symbolNewel && (model != nullptr || context != nullptr)) {
                    // Only the half on the railing's side of its end.
                    const double size = railFromFine(spec.railWidth);
                    // The region covers the inner half: with a size of 4 its centre lies 1 inside
                    // the end and it reaches 1 either way, from 0 to 2.
                    placeClippedNewel(model, context, section, p, d, endPoint, sign,
                                      railMoved(p, d, sign * size / 4.0), size / 4.0, railFromFine(bottom),
                                      railFromFine(top), kind);
                } else {
                    // Corner points of half an outline, both ends counted: 4 sides give 3 and 8
                    // sides give 5.
                    const int32_t halfSides = (square ? 4 : spec.newelSides) / 2 + 1;
                    buildHalfRoundPost(model, context, railFromFine(bottom), railFromFine(top), spec.railWidth / 2.0,
                                       halfSides, true, kind, section.objectNumber, section.owner, PostBaseLine{p, x});
                }
            }
        }
    }

    if (spec.has(RailingSpec::kBalusters)) {
        const bool exterior = spec.has(RailingSpec::kExterior);
        const int32_t kind = section.wallFlag != 0 ? (exterior ? kWallRailKind : kWallBalusterKind)
                                                   : (exterior ? kLandingRailKind : kLandingBalusterKind);
        const RailEntry& shoe = spec.rails[RailingSpec::kBottomRail];
        // The balusters stand one fine increment above the bottom rail, or above the base if there
        // is none, and stop as far below the top rail, so that no faces coincide.
        const double bottom = section.baseOffset + 1.0 + (shoe.width != 0 ? shoe.height : 0);
        const double top = section.baseOffset + topRail.height - topRail.depth - 1.0;
        const double h = railFromFine(spec.railWidth / 2.0);
        const double b = railFromFine(spec.balusterSize / 2.0);
        double inset[2];
        for (int end = 0; end < 2; ++end) {
            const int16_t code = section.codes[size_t(end)];
            if (suppressed) {
                // Without newels the outermost balusters take their place, so their centres lie
                // half a baluster inside the path's ends.
                inset[end] = b;
            } else if (railingEndHasNewel(code) || (code == 5 && spec.has(RailingSpec::kNewelsAtEnds))) {
                // The spacing starts from an imagined baluster just inside the newel's inner side.
                // With half widths of 2 and 0.5, that is 3.5 from the end at codes 0 and 6 and 1.5
                // otherwise.
                inset[end] = code == 0 || code == 6 ? 2.0 * h - b : h - b;
            } else {
                inset[end] = h - b;
            }
        }
        // Measured on the path after buildRails, so a landing's outline trim shortens the baluster
        // run as well.
        const std::vector<double> runs = polylineRunLengths(section.path);
        const double clear = runs.back() - inset[0] - inset[1];
        const double spacing = railFromFine(spec.balusterSpacing);
        const int32_t count = spacing > 0.0 && clear > 0.0 ? int32_t(std::floor(clear / spacing)) : 0;
        if (count >= 1 || suppressed) {
            // The gaps are evened out and stay below the wanted spacing. A clear run of 93 at a
            // spacing of 4 gives 23 balusters and 24 gaps of 3.875.
            const double step = clear / (count + 1);
            // Normally positions 0 and count + 1 fall within the newels and are skipped. Without
            // newels they are built, so even a count of 0 gives a baluster at each end.
            const int32_t from = suppressed ? 0 : 1;
            const int32_t to = suppressed ? count + 1 : count;
            const bool symbolBaluster = spec.balusterStyle == 2 && spec.balusterSymbol != nullptr;
            const int32_t sides = spec.balusterStyle == 1 ? 8 : 4;
            for (int32_t k = from; k <= to; ++k) {
                Location2 direction;
                const Location2 p = polylinePointAt(section.path, runs, inset[0] + k * step, &direction);
                if (symbolBaluster && model != nullptr) {
                    placeRailingSymbol(*model, *spec.balusterSymbol, p, direction, railFromFine(spec.balusterSize),
                                railFromFine(bottom), railFromFine(top), kind, section);
                } else if (symbolBaluster && context != nullptr) {
                    // In plan, inside the railing's outline.
                    const double size = railFromFine(spec.balusterSize);
                    buildClippedSymbolFaces(
                        *context,
                        [&](drawingContext& c) {
                            spec.balusterSymbol->drawFitted(nullptr, &c, railMoved(p, direction, -size / 2.0),
                                                            direction, size, railFromFine(top), railFromFine(bottom),
                                                            section.objectNumber, kind, 1);
                        },
                        p, direction, size / 2.0, h);
                } else {
                    // Symbols are handled above; plain balusters serve model and plan alike. When
                    // the railing follows terrain, clean-up is held back here because the faces
                    // are still to be moved.
                    buildRoundPost(model, context, section.owner, kind, section.objectNumber,
                                   PostBaseLine{p, direction}, railFromFine(bottom), railFromFine(top),
                                   spec.balusterSize / 2.0, sides, follows ? kPostNoCleanUp : 0, nullptr, 0.0, 0.0);
                }
            }
        }
    }

    if (follows && model != nullptr) {
        const double length = first.distanceTo(last);
        // Ends at one plan point have no run, so the railing is then only lifted, not tilted.
        const double slope = length > 0.0 ? (endElevation - startElevation) / length : 0.0;
        const Location2 d = railUnitBetween(first, last);
        for (Face* face : model->getBuildList()) {
            if (face == nullptr) {
                continue;
            }
            for (Location3& v : face->getVertices()) {
                // Each vertex rises by the ground height on the straight line between the ends.
                // With 10 at the start, 14 at the end and a length of 8, a vertex 4 along rises by
                // 12. The lift depends on the plan position alone, so upright edges stay upright.
                v.z += startElevation + slope * railDot(d, Location2(v.x - first.x, v.y - first.y));
            }
            // The vertices were changed directly, so the face's bounds have to be worked out
            // again.
            face->updateBounds();
        }
        // This makes up for the clean-up that the plain balusters put off, now that the faces are
        // in their final place; with a baluster symbol in the spec it is skipped.
        if (spec.balusterSymbol == nullptr) {
            model->cleanUpFaces(false, -1.0, nullptr, nullptr);
        }
    }
}
