// The handrails of a stair section in 3D: the rail line over every tread,
// the balusters under it and the rail swept along the points of the treads.
#include <algorithm>
#include <array>
#include <cmath>

#include "cad/picture.h"
#include "document/SparsePtrArray.h"
#include "foundation/Units.h"
#include "shape/Extrusion.h"
#include "shape/moldingObject.h"
#include "stairs/StairBuild3D.h"
#include "stairs/StairRails.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "view3d/FaceBuilders.h"
#include "document/plan.h"
#include "view3d/plan3D.h"
#include "wall/RailTransition.h"
#include "wall/Wall.h"

namespace {

// Each number goes out as the part of the faces built for the rail, the balusters and the newel
// posts, which keeps the three apart in the model.
constexpr int32_t kHandrailPart = 58;
constexpr int32_t kBalusterPart = 60;
constexpr int32_t kNewelPart = 59;
// Stair flag of the newel posts: the rail pulled back from the post by the
// nosing.
constexpr int kFlagNewelOffsetByNosing = 30;
// The most points one rail's sweep holds.
constexpr size_t kMostRailPoints = 424;
// An end piece is taken on only while the rail stays under this many points.
constexpr size_t kMostRailEndPoints = 400;

double distance3(const Location3& a, const Location3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

// Gives the vertical height taken up by a rail whose thickness is measured square to its slope. At
// a slope of 0.75 the cosine is 0.8, so a rail 2 thick drops 2.5. Holding the cosine at 0.4 or
// more limits the drop to 2.5 times the thickness on very steep flights.
double stairRailDrop(double thickness, double slope)
{
    return thickness / std::max(std::cos(std::atan(slope)), 0.4);
}

int32_t stairBalusterCount(double length, double balusterWidth, double& spacing)
{
    spacing = 0.0;
    if (length < 0.00001) {
        return 0;
    }
    const int32_t count = int32_t(length / (4.5 * gRoundUnitsPerInch + balusterWidth)) + 1;
    spacing = length / count;
    return count;
}

// Adds the next tread's points to the rail gathered so far. Where the two ends count as one joint
// they are replaced by their midpoint; otherwise the chunk is appended whole and the gap becomes a
// straight piece of rail. The chunk must be a different vector from the rail, since the rail grows
// while the chunk is read.
void joinStairRailChunk(std::vector<Location3>& rail, const std::vector<Location3>& chunk)
{
    if (chunk.empty()) {
        return;
    }
    if (rail.empty()) {
        rail = chunk;
        return;
    }
    // Fixed in model units, the same in either unit system.
    constexpr double kMergeGap = 1.1;
    const double gap = distance3(rail.back(), chunk.front());
    bool merge = gap < kMergeGap;
    if (!merge && gap < 8.0 * gRoundUnitsPerInch && rail.size() > 1 && chunk.size() > 1) {
        // A rail that turns where the treads meet joins across a wider gap.
        const Location3& a = rail[rail.size() - 2];
        const Location3& b = rail.back();
        const Location3& c = chunk[0];
        const Location3& d = chunk[1];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = d.x - c.x, vy = d.y - c.y, vz = d.z - c.z;
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        // The cross product is zero only when both pieces run in parallel, so a change of slope
        // counts as a turn just as a change of direction does. Parallel pieces this far apart keep
        // both end points.
        merge = cx != 0.0 || cy != 0.0 || cz != 0.0;
    }
    size_t from = 0;
    if (merge) {
        const Location3& next = chunk.front();
        Location3& last = rail.back();
        // Ends at x = 10 and x = 11, for example, become one point at 10.5. The chunk's first
        // point is then skipped, or the joint would appear twice.
        last = Location3((last.x + next.x) / 2.0, (last.y + next.y) / 2.0, (last.z + next.z) / 2.0);
        from = 1;
    }
    rail.insert(rail.end(), chunk.begin() + long(from), chunk.end());
}

// Makes the rail run level through a sharp turn between two rising pieces: the turn point gets a
// neighbour 2 inches before it and one 4 inches after it, both at the turn's own height. Only
// points with indexes from first to last are considered, and the two ends of the rail are left as
// they are.
void levelRailTurns(std::vector<Location3>& points, size_t first, size_t last)
{
    const double inch = gRoundUnitsPerInch;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (i < first || i > last) {
            continue;
        }
        // Copies, not references: the insert below may move the vector's storage.
        const Location3 a = points[i - 1];
        const Location3 turn = points[i];
        const Location3 b = points[i + 1];
        const double lin = distance3(a, turn);
        const double lout = distance3(turn, b);
        // Both pieces must be longer than 8 inches, so the points added 2 and 4 inches away stay
        // well inside them.
        if (!(lin > 8.0 * inch) || !(lout > 8.0 * inch)) {
            continue;
        }
        const Location3 uin((turn.x - a.x) / lin, (turn.y - a.y) / lin, (turn.z - a.z) / lin);
        const Location3 uout((b.x - turn.x) / lout, (b.y - turn.y) / lout, (b.z - turn.z) / lout);
        const double dot = uin.x * uout.x + uin.y * uout.y + uin.z * uout.z;
        // The turn must lie between about 45 and 135 degrees and both pieces must climb, neither
        // almost level nor too steep. The size test leaves a turn as it is when two more points
        // would pass the limit that the sweep accepts.
        if (!(std::fabs(dot) < 0.707) || !(uin.z > 0.1) || !(uout.z > 0.1) || !(uin.z < 0.8) || !(uout.z < 0.8) ||
            points.size() + 2 > kMostRailPoints) {
            continue;
        }
        const Location3 before(turn.x - uin.x * 2.0 * inch, turn.y - uin.y * 2.0 * inch, turn.z);
        const Location3 after(turn.x + uout.x * 4.0 * inch, turn.y + uout.y * 4.0 * inch, turn.z);
        points[i] = before;
        points.insert(points.begin() + long(i) + 1, {turn, after});
        // The range grows with the inserted points so that it still ends at the same original
        // point. Moving i by 2 and then by the loop's own step lands on the point that followed
        // the turn.
        last += 2;
        i += 2;
    }
}

// Drops the inner points that lie on the straight line from the last kept point to the point after
// them, so treads of one slope become a single rail piece. The first and last points stay, which
// lets the end cuts in buildHandrails compare them exactly with the transition pieces.
void removeCollinearPoints(std::vector<Location3>& points)
{
    if (points.size() < 3) {
        return;
    }
    std::vector<Location3> kept{points.front()};
    for (size_t i = 2; i < points.size(); ++i) {
        const Location3& from = kept.back();
        const Location3& candidate = points[i - 1];
        const Location3& to = points[i];
        const double lx = to.x - from.x, ly = to.y - from.y, lz = to.z - from.z;
        const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
        // Used when the points on either side coincide and give no line to measure from. A rail
        // that doubles back on itself then keeps its far point, while a repeated point gives 0 and
        // is dropped.
        double off = distance3(candidate, from);
        if (length > 0.0) {
            const double px = candidate.x - from.x, py = candidate.y - from.y, pz = candidate.z - from.z;
            const double cx = py * lz - pz * ly, cy = pz * lx - px * lz, cz = px * ly - py * lx;
            off = std::sqrt(cx * cx + cy * cy + cz * cz) / length;
        }
        if (off > 0.001 * gRoundUnitsPerInch || off > 0.01 * length) {
            kept.push_back(candidate);
        }
    }
    kept.push_back(points.back());
    points = std::move(kept);
}

// The first handrail molding decides the width; with no molding, or one without a positive
// projection, it is 2 nominal inches. The thickness below falls back in the same way, so a rail
// has a size to be built with in either case.
double stairSection::getHandrailWidth() const
{
    const moldingObject* molding = getHandrailMoldings().getAt(0);
    return molding != nullptr && molding->getProjection() > 0.0 ? molding->getProjection() : 2.0 * gRoundUnitsPerInch;
}

double stairSection::getHandrailThickness() const
{
    const moldingObject* molding = getHandrailMoldings().getAt(0);
    return molding != nullptr && molding->getHeight() > 0.0 ? molding->getHeight() : 2.0 * gRoundUnitsPerInch;
}

namespace {

// The wall a step's side link names on the section's floor; null for none.
const Wall* sideWallOf(const stairSection& section, int32_t link)
{
    // A section without a picture, or whose picture is not owned by a floor, ends up with a null
    // floor here, as dynamic_cast passes null through.
    auto* floor = dynamic_cast<plan*>(section.getPicture() != nullptr ? section.getPicture()->getOwner() : nullptr);
    if (floor == nullptr || link < 0 || link >= floor->getWalls().size()) {
        return nullptr;
    }
    return floor->getWalls().getAt(link);
}

} // namespace

// Works out the underside of the rail over one tread, from this step's line to the next one's, on
// side 0 (the lines' start) or side 1 (their end). The result is marked valid only at the very
// end, so callers must test that flag before using the points.
stairSection::TreadRailLine stairSection::getTreadRailLine(int32_t treadIndex, int side) const
{
    TreadRailLine rail;
    if (side != 0 && side != 1 || mFields.numTreads <= 0) {
        return rail;
    }
    // Tread i needs step lines i and i + 1, so the last tread relies on one step line more than
    // there are treads. An index out of range is drawn to the nearest tread.
    const int32_t i = std::clamp<int32_t>(treadIndex, 0, mFields.numTreads - 1);
    const stepObj* step = getStep(i);
    const stepObj* next = getStep(i + 1);
    if (step == nullptr || next == nullptr) {
        return rail;
    }
    const int16_t end = side == 0 ? STARTV : ENDV;
    const Location2 front = step->getLine().getEndPoint(end);
    const Location2 back = next->getLine().getEndPoint(end);
    const double inch = gRoundUnitsPerInch;
    // The section's sizes held in fine units are multiplied by gFineIncrement to match the
    // locations; riserHeight is used without that factor.
    const double halfBaluster = mFields.balusterWidth * gFineIncrement / 2.0;
    // How far a rail keeps from a wall beside it: room for a hand.
    const double wallSetback = 4.0 * inch - getHandrailWidth() / 2.0;
    // The kinds are 0 for an open side, 1 for a rail along a wall, 2 when a wall begins beside the
    // next tread and 3 when it begins beside the one after. getRailPoints builds balusters for
    // every kind but 1.
    rail.endKind = step->getSideLink(side) >= 0 ? 1 : 0;
    // A wall beside the next tread or the one after: the open side's rail
    // stops short of where it starts, unless that lies at the tread's front
    // (the rail runs along the wall) or past its back (nothing changes).
    double stopAt = -1.0;
    const double sideRun = front.distanceTo(back);
    if (rail.endKind == 0 && sideRun > 0.0) {
        const Wall* wall = nullptr;
        for (const int32_t later : {i + 1, i + 2}) {
            const stepObj* ahead = later < mFields.numTreads ? getStep(later) : nullptr;
            wall = ahead != nullptr ? sideWallOf(*this, ahead->getSideLink(side)) : nullptr;
            if (wall != nullptr) {
                rail.endKind = int16_t(later == i + 1 ? 2 : 3);
                break;
            }
        }
        if (wall != nullptr) {
            const double ux = (back.x - front.x) / sideRun;
            const double uy = (back.y - front.y) / sideRun;
            // The wall's ends are projected on the side of the tread and the smaller distance from
            // its front is taken, so it makes no difference which way the wall was drawn.
            double wallStart = 1e300;
            for (const int16_t e : {int16_t(0), int16_t(1)}) {
                const Location2 p = wall->getEndPoint(e);
                wallStart = std::min(wallStart, (p.x - front.x) * ux + (p.y - front.y) * uy);
            }
            // Where this side has a handrail along walls, the open rail stops short enough to
            // leave room for it; otherwise it may run right up to the wall.
            const double gap = hasOptionBit(kFlagHandrail0 + side)
                                   ? std::max(0.8 * (halfBaluster + wallSetback), getHandrailWidth() / 2.0 + 0.5 * inch)
                                   : 0.0;
            if (wallStart <= gap) {
                rail.endKind = 1;
            } else if (wallStart >= sideRun) {
                rail.endKind = 0;
            } else if (i == mFields.numTreads - 1 && wallStart - gap < 3.0 * inch) {
                rail.endKind = 0;
            } else {
                // Kept as a fraction of the side: a wall starting 6 inches along a 10 inch side,
                // with no gap, gives 0.6. It later shortens the run and the rise alike.
                stopAt = (wallStart - gap) / sideRun;
            }
        }
    }
    // Inward from the side: by half a baluster at an open side, and at a
    // wall far enough for a hand between the rail and the wall.
    const double inset = rail.endKind == 1 ? wallSetback : halfBaluster;
    const Vector2 across(step->getLine().getVector().dx, step->getLine().getVector().dy, 1.0);
    // The step's line runs from side 0 to side 1, so inward is along it on side 0 and against it
    // on side 1.
    const double sign = side == 0 ? 1.0 : -1.0;
    const Location2 a(front.x + across.dx * inset * sign, front.y + across.dy * inset * sign);
    Location2 b(back.x + across.dx * inset * sign, back.y + across.dy * inset * sign);
    const double run = a.distanceTo(b);
    // Taken over the full run, before any shortening for a wall. A tread without depth at this
    // side gets slope 0 instead of a division by zero.
    rail.slope = run > 0.0 ? mFields.riserHeight / run : 0.0;
    rail.railDrop = stairRailDrop(getHandrailThickness(), rail.slope);
    // Taking the drop off the handrail height puts the line at the rail's underside, so that the
    // top of the rail comes out at that height above the step.
    const double frontHeight = step->getElevation() + mFields.handrailHeight * gFineIncrement - rail.railDrop;
    // A rail stopping short of a wall keeps the stair's slope.
    double rise = mFields.riserHeight;
    if (stopAt >= 0.0) {
        b = Location2(a.x + (b.x - a.x) * stopAt, a.y + (b.y - a.y) * stopAt);
        rise *= stopAt;
    }
    rail.start = Location3(a, frontHeight);
    rail.end = Location3(b, frontHeight + rise);
    rail.valid = true;
    return rail;
}

// True for the step that carries the post at the foot of a flight with no landing at its start.
// With two or more extended steps index 1 qualifies as well, because getRailPoints gives nothing
// for index 0 then and the post has to stand on the next one.
bool stepObj::hasBottomNewel(int32_t index) const
{
    const stairSection* section = mSection;
    if (section == nullptr || !section->hasOptionBit(stairSection::kFlagBottomNewels) || section->getLandingAt(0) != nullptr) {
        return false;
    }
    return index == 0 || (index == 1 && section->fields().extendedSteps >= 2);
}

// Tells how many baluster places at the front of a tread stay free. getRailPoints skips that many,
// so this has to use the same post position as the code that builds the post.
int32_t stepObj::countRailPosts(int32_t index, double spacing, int side) const
{
    if (mSection == nullptr) {
        return 0;
    }
    const StairSectionFields& f = mSection->fields();
    if (index == 0 && (side == 0 || side == 1) && mSection->hasOptionBit(stairSection::kFlagBottomNewels) &&
        mSection->getLandingAt(0) != nullptr && (f.linkFlags & (1u << side)) != 0) {
        return 1;
    }
    const double W = f.balusterWidth * gFineIncrement;
    if (hasBottomNewel(index)) {
        const double inch = gRoundUnitsPerInch;
        const double railWidth = f.railWidthFine * gFineIncrement;
        // The distance from the start of the rail line to the post's centre; r is what remains
        // from the post's far face to one full spacing. With a rail width of 3.5, no nosing,
        // spacing 5 and balusters 1 wide, d is 1.55 and r is 1.7, under both limits, so two places
        // are taken. A nosing of 1 makes r 2.7 and only one is.
        const double d = railWidth / 2.0 - f.nosing * gFineIncrement - 0.2 * inch;
        const double r = spacing - d - railWidth / 2.0;
        return r < 2.0 * inch && r < (spacing - W) / 2.0 ? 2 : 1;
    }
    // On a tread so short that balusters would touch or overlap, the first place is left out.
    return W >= spacing ? 1 : 0;
}

// Does two jobs in one pass: it adds the tread's post and balusters to the model and returns the
// two points of its rail. With a null build it only returns the points. An empty result means that
// this tread has no rail, which makes buildHandrails end the current piece.
std::vector<Location3> stepObj::getRailPoints(StairBuild3D* build, int32_t index, int side)
{
    std::vector<Location3> points;
    stairSection* section = mSection;
    if (section == nullptr || index > 398 || (index == 0 && section->fields().extendedSteps >= 2)) {
        return points;
    }
    const StairSectionFields& f = section->fields();
    const stairSection::TreadRailLine rail = section->getTreadRailLine(index, side);
    if (!rail.valid) {
        return points;
    }
    const Location2 start(rail.start.x, rail.start.y);
    const Location2 end(rail.end.x, rail.end.y);
    const double length = start.distanceTo(end);
    if (length < 0.00001) {
        return points;
    }
    if (rail.endKind == 1) {
        // Along a wall: no balusters, and a rail only where asked for.
        if (section->hasOptionBit(stairSection::kFlagHandrail0 + side)) {
            points = {rail.start, rail.end};
        }
        return points;
    }
    const Vector2 along(start, end);
    const double W = f.balusterWidth * gFineIncrement;
    double spacing = 0.0;
    const int32_t count = stairBalusterCount(length, W, spacing);
    const double inch = gRoundUnitsPerInch;
    const double railWidth = f.railWidthFine * gFineIncrement;
    // A newel post at the foot of a flight standing on the floor takes the
    // place of the balusters it stands among.
    const int32_t taken = countRailPosts(index, spacing, side);
    bool postPlaced = false;
    if (hasBottomNewel(index)) {
        const double d = railWidth / 2.0 - f.nosing * gFineIncrement - 0.2 * inch;
        if (build != nullptr) {
            const Location2 base(start.x + along.dx * d, start.y + along.dy * d);
            // The post stands one riser below this step's elevation, on the level the step rises
            // from.
            const double floor = mElevation - f.riserHeight;
            const int sides = f.newelType == 0 ? 4 : 14;
            const double half = railWidth / 2.0;
            const double top = floor + f.railingHeight2 * gFineIncrement;
            const std::vector<Location2> ring =
                roundPostCorners(PostBaseLine{base, Location2(along.dx, along.dy)}, half / gFineIncrement, sides);
            std::vector<Location3> cap;
            for (size_t k = 0; k < ring.size(); ++k) {
                build->addUpright(ring[k], ring[(k + 1) % ring.size()], floor, top, kNewelPart);
                cap.emplace_back(ring[k], top);
            }
            build->addFace(cap, kNewelPart);
        }
        postPlaced = true;
    }
    if (build != nullptr && W > 0.0) {
        // Square balusters (eight-sided for kind 1) standing on the tread,
        // cut at the top by the rail's slope.
        const int sides = f.balusterType == 1 ? 8 : 4;
        const double half = W / 2.0;
        const double base = mElevation;
        // Height of the rail's underside above a point in plan. Each corner of a baluster asks for
        // its own, so the tops follow the slope.
        auto railBottom = [&](const Location2& p) {
            const double x = (p.x - start.x) * along.dx + (p.y - start.y) * along.dy;
            return rail.start.z + x * rail.slope;
        };
        for (int32_t j = 0; j + taken < count; ++j) {
            // The first baluster's edge is flush with the start of the rail line, and a full
            // spacing remains after the last centre less half a width. Balusters 1 wide at spacing
            // 5 stand at 0.5 and 5.5 on a length of 10, so the next tread carries on the rhythm.
            const double at = half + (taken + j) * spacing;
            const Location2 centre(start.x + along.dx * at, start.y + along.dy * at);
            const std::vector<Location2> ring =
                roundPostCorners(PostBaseLine{centre, Location2(along.dx, along.dy)}, half / gFineIncrement, sides);
            if (!(railBottom(centre) > base)) {
                continue;
            }
            std::vector<Location3> top;
            for (size_t k = 0; k < ring.size(); ++k) {
                const Location2& p = ring[k];
                const Location2& q = ring[(k + 1) % ring.size()];
                build->addFace({{p, base}, {q, base}, {q, railBottom(q)}, {p, railBottom(p)}}, kBalusterPart);
                top.emplace_back(p, railBottom(p));
            }
            build->addFace(top, kBalusterPart);
        }
    }
    // The rail starts at the post, or an inch before the first tread of a
    // flight standing on the floor.
    double back = 0.0;
    if (postPlaced) {
        // With the flag the rail starts at the front face of the post, without it at the far face.
        // For a rail width of 3.5 and a nosing of 1, the second case gives -2.3, moving the start
        // forward to 2.3, which is the post's centre at 0.55 plus half its width. A many-sided
        // post gets 0.3 of its width more, so the rail reaches into its curved face.
        back = section->hasOptionBit(kFlagNewelOffsetByNosing)
                   ? f.nosing * gFineIncrement + 0.2 * inch
                   : f.nosing * gFineIncrement - railWidth + 0.2 * inch + (f.newelType != 0 ? 0.3 * railWidth : 0.0);
    } else if (index == 0 && section->getLandingAt(0) != nullptr &&
               section->hasOptionBit(stairSection::kFlagBottomNewels) && f.railingSide[size_t(side)] != 0) {
        // Leaving a landing, the rail starts at the newel on its corner.
        back = f.railingSide[size_t(side)] * gFineIncrement;
    } else if (index == 0 && section->getLandingAt(0) == nullptr) {
        back = 1.0 * inch;
    }
    Location3 from = rail.start;
    from.x -= along.dx * back;
    from.y -= along.dy * back;
    // Lowering the start along with the shift keeps the longer rail on the same slope.
    from.z -= back * rail.slope;
    points = {from, rail.end};
    return points;
}

// For each side with a railing, gathers the rail points tread by tread, with the transition pieces
// at both ends, and sweeps the profile along every unbroken stretch.
void stairSection::buildHandrails(StairBuild3D& build)
{
    const double w = getHandrailWidth() / 2.0;
    const double h = getHandrailThickness();
    // A closed rectangle standing on the rail line, centred across it.
    const std::array<double, 10> profile{-w, 0.0, -w, h, w, h, w, 0.0, -w, 0.0};
    for (int s = 0; s < 2; ++s) {
        const bool joined = (mFields.linkFlags & (1u << (4 + s))) != 0;
        // A side whose link bit is set is left out, except side 0 of a section with more than one
        // tread. That side still gets its balusters, but its treads add rail points only when a
        // starting piece has begun the rail.
        if (!hasOptionBit(kFlagRailing0 + s) || (joined && !(s == 0 && mFields.numTreads > 1))) {
            continue;
        }
        std::vector<Location3> rail;
        // The rail pieces at the ends (on to a landing's rail, or to a
        // door's jamb) start and finish it.
        const RailTransition* start = mRailTransitions.get(RailTransition::tableIndex(0, int16_t(s)));
        const RailTransition* finish = mRailTransitions.get(RailTransition::tableIndex(1, int16_t(s)));
        // A piece meeting another rail at a landing corner ends the rail on
        // the corner's mitre instead of square.
        auto cutOf = [](const RailTransition* piece, const Location3& at, bool first) {
            if (piece == nullptr || (piece->getFlags() & RailTransition::kLandingCorner) == 0 ||
                piece->getPoints().empty()) {
                return false;
            }
            const Location3& p = first ? piece->getPoints().front() : piece->getPoints().back();
            // An exact comparison works because the end points of the rail are copied from the
            // piece. If they were merged with a tread's point, or the piece was not added, the
            // test fails and the end is cut square.
            return p.x == at.x && p.y == at.y && p.z == at.z;
        };
        auto sweep = [&]() {
            // Straight runs are joined first, so levelRailTurns measures whole pieces between
            // turns and not the short ones of single treads.
            removeCollinearPoints(rail);
            if (!rail.empty()) {
                levelRailTurns(rail, 0, rail.size() - 1);
            }
            if (rail.size() > 1 && rail.size() <= kMostRailPoints) {
                const Location3& a = rail.front();
                const Location3& b = rail.back();
                // Across the rail, level: the rail's horizontal direction
                // turned a quarter.
                const Vector2 run(Location2(a.x, a.y), Location2(b.x, b.y));
                const Vector3 out = Vector3::fromLocation3(Location3(run.dy, -run.dx, 0.0));
                const Vector3 up = Vector3::fromLocation3(Location3(0.0, 0.0, 1.0));
                std::vector<Vector3> outs(rail.size(), out);
                auto cutEnd = [&](const RailTransition* piece, size_t at) {
                    Vector3 cut = piece->getDirection();
                    const double dot = cut.dx * out.dx + cut.dy * out.dy;
                    // A cut running almost along the rail would stretch its end far out, so the
                    // square end stays.
                    if (!(std::fabs(dot) > 0.1)) {
                        return;
                    }
                    const double sign = dot > 0.0 ? 1.0 : -1.0;
                    // The piece's direction may point to either side; it is turned to the same
                    // side as the other out vectors, or the profile would flip at this end.
                    outs[at] = Vector3::fromLocation3(Location3(cut.dx * sign, cut.dy * sign, 0.0));
                };
                if (cutOf(start, rail.front(), true)) {
                    cutEnd(start, 0);
                }
                if (cutOf(finish, rail.back(), false)) {
                    cutEnd(finish, rail.size() - 1);
                }
                Extrusion extrusion;
                // The extrusion is handed a pointer into rail, so the points must not change until
                // build has run; they are cleared only after that.
                extrusion.l3 = rail.data();
                extrusion.pathCount = int32_t(rail.size());
                extrusion.outVectors = outs;
                extrusion.upVectors = {up, up};
                extrusion.setProfile(profile.data(), int32_t(profile.size()), int32_t(profile.size()), false);
                extrusion.startCap = true;
                extrusion.endCap = true;
                extrusion.faceType = kHandrailPart;
                extrusion.faceId = build.objectNumber;
                extrusion.faceOwner = this;
                extrusion.build(&build.model);
            }
            rail.clear();
        };
        if (start != nullptr) {
            rail = start->getPoints();
        }
        for (int32_t j = 0; j < mFields.numTreads; ++j) {
            stepObj* step = getStep(j);
            if (step == nullptr) {
                break;
            }
            // Called before the test below because it also builds the balusters, which are wanted
            // even where the rail is not continued.
            const std::vector<Location3> chunk = step->getRailPoints(&build, j, s);
            if (chunk.size() < 2 || (joined && rail.empty())) {
                sweep();
                continue;
            }
            joinStairRailChunk(rail, chunk);
        }
        // Needs a rail still open after the last tread. If that tread had none, the stretch was
        // already swept and the finishing piece is not added.
        if (finish != nullptr && rail.size() > 1 && rail.size() + finish->getPoints().size() < kMostRailEndPoints) {
            joinStairRailChunk(rail, finish->getPoints());
        }
        sweep();
    }
}
