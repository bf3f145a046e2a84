// Faces built flat, bent onto the arc of a curved wall or an arc-shaped edge.
#include "view3d/MapToCurved.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/cirArc.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "view3d/Face.h"
#include "wall/Wall.h"
#include "wall/WallArcDivision.h"

namespace {

constexpr double kChordDegreesPerRadian = 180.0 / std::numbers::pi;
// The layer argument that asks for the wall's outermost layer line.
constexpr int32_t kOutermostLayer = 32766;
// Opening flags: bend the faces, or place them without units.
constexpr uint32_t kBendFlag = 0x4000;
constexpr uint32_t kNoUnitsFlag = 0x8000;
// The flag of a wall that stands in, straight, for a curved one.
constexpr uint32_t kStraightCopyFlag = 0x1000;

// Wraps by whole turns into 0 up to, but not including, 360, so -30 degrees comes out as 330.
// chordGridFirstStep relies on this, because fmod of a negative angle is negative.
double toDegrees360(double radians)
{
    double d = radians * kChordDegreesPerRadian;
    while (d < 0.0) {
        d += 360.0;
    }
    while (d >= 360.0) {
        d -= 360.0;
    }
    return d;
}

double cross2(const Location2& a, const Location2& b)
{
    return a.x * b.y - a.y * b.x;
}

// The signed step from an angle (degrees, 0 to 360) to the next line of the
// chord grid in the division's way round: clockwise (negative) unless
// reversed; a whole step from a line of the grid, with the tolerance of the
// walls' arc division.
double chordGridFirstStep(double angle, double step, bool reversed)
{
    // For 100 degrees and a step of 7.5, past is 2.5: clockwise the result is -2.5, down to 97.5,
    // and reversed it is 5, up to 105. A distance below 0.1 becomes a whole step, so the first
    // chord is never a sliver.
    const double past = std::fmod(angle, step);
    if (!reversed) {
        return past < 0.1 ? -step : -past;
    }
    const double ahead = step - past;
    return ahead < 0.1 ? step : ahead;
}

// The half width and the casing of an opening, the reach of its faces to
// either side of its position.
double openingReach(const opening& hole)
{
    return hole.getWidth() / 2.0 + hole.getTrimWidth() * gFineIncrement;
}

// Callers do not count on this to stop them: each returns by itself or goes on with a fallback
// value, as beginForOpenings does for a zero radius.
void assertion(int line, const char* expression)
{
    getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, expression);
}

// Puts the opening into the wall, its state flags as they were.
void moveOpening(Wall& into, opening& hole)
{
    const uint32_t flags = hole.getStateFlags();
    into.addOpening(&hole, Wall::kAddQuiet, false);
    // Every bit is cleared before the saved ones are set, since setting alone would keep a bit
    // that addOpening had turned on.
    hole.setStateFlags(0xFFFFFFFFu, false);
    hole.setStateFlags(flags, true);
}

} // namespace

MapToCurved::MapToCurved() = default;

MapToCurved::~MapToCurved()
{
    // finish resets tempWall, so this applies only to a mapping that was begun and not finished.
    // The curved wall is not owned here and has to outlive such a mapping.
    if (tempWall != nullptr && wall != nullptr) {
        // An unfinished mapping still gives the openings back.
        std::vector<lobject*> held = tempWall->getOpeningList();
        for (lobject* object : held) {
            if (auto* hole = dynamic_cast<opening*>(object)) {
                moveOpening(*wall, *hole);
            }
        }
    }
}

void MapToCurved::openScope(plan3D* model)
{
    if (model == nullptr) {
        assertion(__LINE__, "p3D != NULL");
        return;
    }
    faceScope.attach(*model);
    // The model is handed a plain pointer, which finish clears, so this object has to stay alive
    // for the whole build. Both begin operations come here last, when range and modes are set.
    model->setCurvedMapping(this);
}

void MapToCurved::beginForOpenings(plan3D* model, opening* open, const std::vector<opening*>& list, int16_t count)
{
    // Cleared ahead of the checks, so that an early return leaves isActive false and finish has
    // nothing to do.
    arc.reset();
    wall = nullptr;
    tempWall.reset();
    if (open == nullptr) {
        assertion(__LINE__, "open != NULL");
        return;
    }
    Wall* curved = open->getWall();
    if (curved == nullptr || !curved->isCurved()) {
        return;
    }
    thickness = curved->getThickness();
    std::unique_ptr<Line> line = curved->makeOffsetLine(0.0);
    auto* reference = dynamic_cast<cirArc*>(line.get());
    if (reference == nullptr) {
        return;
    }
    // line gives up the object before arc takes it; otherwise both would delete it.
    line.release();
    arc.reset(reference);
    bendMode = (open->getStateFlags() & kBendFlag) != 0 ? 1 : 0;
    start = 0.0;
    end = 0.0;
    unitMode = 0;
    wall = curved;

    // The straight stand-in: the wall's settings on a line along x as long
    // as the arc, without openings of its own.
    tempWall = std::make_unique<Wall>(*curved);
    // Copying the wall brought along clones of its openings. They are deleted, and the list is
    // emptied so that no dangling pointer stays in it.
    for (lobject* clone : tempWall->getOpeningList()) {
        delete clone;
    }
    tempWall->getOpeningList().clear();
    tempWall->attachToPlan(curved->getFloor());
    tempWall->setPlanIndex(curved->getPlanIndex());
    tempWall->setReferenceLine(Line(pvector(Location2(0.0, 0.0), Location2(arc->getLength(), 0.0))));
    tempWall->setWallTypeIndex(curved->getWallTypeIndex());
    tempWall->setWallFlags(tempWall->getWallFlags() | kStraightCopyFlag);
    openingCount = count;

    // For a row, the openings of the list are moved and open supplies only the wall and the flags.
    // The list has to be in order along the wall, because spacings are taken between neighbours
    // and the range from the first and last entries.
    if (count > 0 && !list.empty()) {
        double smallestWidth = 0.0;
        double largestWidth = 0.0;
        double smallestSpacing = 0.0;
        double largestSpacing = 0.0;
        for (size_t i = 0; i < list.size(); ++i) {
            opening* hole = list[i];
            moveOpening(*tempWall, *hole);
            const double width = hole->getWidth();
            smallestWidth = i == 0 ? width : std::min(smallestWidth, width);
            largestWidth = i == 0 ? width : std::max(largestWidth, width);
            if (i > 0) {
                const double spacing = std::fabs(hole->getPositionAlong() - list[i - 1]->getPositionAlong());
                smallestSpacing = i == 1 ? spacing : std::min(smallestSpacing, spacing);
                largestSpacing = i == 1 ? spacing : std::max(largestSpacing, spacing);
            }
        }
        // Units need a regular row: widths and spacings may each vary by less than one unit. With
        // the bend flag set bendMode is already 1, and with only the no-units flag both modes stay
        // 0, which means projection.
        if ((open->getStateFlags() & (kBendFlag | kNoUnitsFlag)) == 0) {
            const double unit = gUseMetric != 0 ? 2.5 : 1.0;
            if (unit > largestWidth - smallestWidth && unit > largestSpacing - smallestSpacing) {
                unitMode = 1;
                // Openings at 50, 86 and 122.4 have spacings of 36 and 36.4, so unitSpacing is
                // 36.2. The range runs half a spacing past both ends, from 31.9 to 140.5, which
                // finish divides into exactly three units.
                unitSpacing = (largestSpacing + smallestSpacing) / 2.0;
                start = list.front()->getPositionAlong() - unitSpacing / 2.0;
                end = list.back()->getPositionAlong() + unitSpacing / 2.0;
            } else {
                // An irregular row has no common chord length, so it is bent over the 7.5 degree
                // grid instead.
                bendMode = 1;
            }
        }
        if (unitMode == 0) {
            start = list.front()->getPositionAlong() - openingReach(*list.front());
            end = list.back()->getPositionAlong() + openingReach(*list.back());
        }
    } else {
        moveOpening(*tempWall, *open);
        start = open->getPositionAlong() - openingReach(*open);
        end = open->getPositionAlong() + openingReach(*open);
    }

    if (bendMode == 0 && unitMode == 0) {
        const int16_t direction = curved->getArcDirection();
        // Taking the layer offset off the radius gives a smaller circle, on which the same half
        // width needs a longer piece of arc, so the range comes out on the generous side.
        const double radius = curved->getArcRadius() -
                              std::fabs(curved->getLayerLineOffset(direction == 0 ? 1 : 0, kOutermostLayer, 0));
        const double h = (end - start) / 2.0;
        const double unit = gUseMetric != 0 ? 2.5 : 1.0;
        double arcTerm = 0.0;
        if (radius == 0.0) {
            assertion(__LINE__, "rad != 0.0");
        } else {
            // Projection puts an arc length s from the middle at radius * sin(s / radius), so a
            // flat half width h needs the inverse of that. With h 30 and radius 60 the arc term is
            // 31.4, and grow is 1.4 plus the three units. The clamp keeps asin defined when the
            // opening is wider than the circle.
            arcTerm = std::asin(std::clamp(h / radius, -1.0, 1.0)) * radius;
        }
        const double grow = arcTerm - h + 3.0 * unit;
        start -= grow;
        end += grow;
    }
    openScope(model);
}

void MapToCurved::beginAlongArc(plan3D* model, const cirArc* alongArc)
{
    // Checked before anything is changed, so a null arc leaves the former state as it was.
    if (alongArc == nullptr) {
        assertion(__LINE__, "alongArc != NULL");
        return;
    }
    wall = nullptr;
    tempWall.reset();
    // The mapping keeps its own copy, so the caller's arc need not last until finish.
    arc = std::make_unique<cirArc>(*alongArc);
    thickness = 0.0;
    bendMode = 1;
    start = 0.0;
    end = alongArc->getLength();
    openingCount = 0;
    unitMode = 0;
    openScope(model);
}

Location2 MapToCurved::pointAtLength(double length) const
{
    const ArcGeometry& g = arc->getArcGeometry();
    const double radius = g.radius;
    // Length over radius is the turn in radians: 50 along a radius of 100 turns by 0.5,
    // counterclockwise for direction 1 and clockwise otherwise. A zero radius yields the centre
    // instead of a division by zero.
    const double turn = radius > 0.0 ? length / radius : 0.0;
    const double angle = g.angle[0] + (g.direction == 1 ? turn : -turn);
    return {g.center.x + radius * std::cos(angle), g.center.y + radius * std::sin(angle)};
}

void MapToCurved::place(Face* surf, int32_t k) const
{
    // The begin operations never set both modes, and with neither set the face is projected.
    if (unitMode != 0) {
        mapUnits(surf, k);
    } else if (bendMode != 0) {
        mapBent(surf, k);
    } else {
        mapProjected(surf, k);
    }
}

const MapToCurved::Chord* MapToCurved::chordFor(const Face* surf, int32_t k) const
{
    if (surf == nullptr) {
        assertion(__LINE__, "surf != NULL");
        return nullptr;
    }
    // The sign is tested before the cast, as a negative k would turn into a huge index.
    return k >= 0 && size_t(k) < mChordData.size() ? &mChordData[size_t(k)] : nullptr;
}

void MapToCurved::mapBent(Face* surf, int32_t k) const
{
    const Chord* found = chordFor(surf, k);
    if (found == nullptr) {
        return;
    }
    const Chord& chord = *found;
    const Location2& t = chord.direction;
    const Location2 n(-t.y, t.x);
    // mFirstBoundary is where chord 0 ends, so the middle of chord k lies half a chord length
    // before the end of that chord.
    const double centre = mFirstBoundary + (k - 0.5) * mChordLength;
    // Shrinks arc length to chord length, a ratio just under 1: for radius 100 and 7.5 degrees,
    // 6.540 over 6.545.
    const double stretch = mHalfLength / (mChordLength / 2.0);
    for (Location3& v : surf->getVertices()) {
        // The last factor widens or narrows the piece with its distance from the centre, so that
        // its ends lie on the radial lines shared with the neighbouring chords. With radius 100 on
        // a clockwise arc, an end vertex at y 0 lands 6.54 from the chord's middle and one at y 10
        // lands 7.20 from it.
        const double along = stretch * (v.x - centre) * ((v.y + mApothem) / mApothem);
        const double y = v.y;
        v.x = chord.middle.x + t.x * along + n.x * y;
        v.y = chord.middle.y + t.y * along + n.y * y;
    }
    surf->updateBounds();
}

void MapToCurved::mapUnits(Face* surf, int32_t k) const
{
    const Chord* found = chordFor(surf, k);
    if (found == nullptr) {
        return;
    }
    const Chord& chord = *found;
    const Location2& t = chord.direction;
    const Location2 n(-t.y, t.x);
    const double centre = start + (k + 0.5) * unitSpacing;
    for (Location3& v : surf->getVertices()) {
        const double dx = v.x - centre;
        // Vertices away from the ends of the unit keep their flat distance, so the opening itself
        // is not stretched. Only those within 0.01 of half a chord length are shifted: at 18 from
        // the centre, with apothem 100 and y 5, along becomes 18.9.
        double along = dx;
        // The ends of a unit meet the next unit's on the radial joint.
        if (std::fabs(mApothem) > 0.0001 && std::fabs(mChordLength / 2.0 - std::fabs(dx)) < 0.01) {
            along += dx * ((v.y + mApothem) / mApothem - 1.0);
        }
        const double y = v.y;
        v.x = chord.middle.x + t.x * along + n.x * y;
        v.y = chord.middle.y + t.y * along + n.y * y;
    }
    surf->updateBounds();
}

void MapToCurved::mapProjected(Face* surf, int32_t k) const
{
    if (surf == nullptr || k < 0 || size_t(k) >= mChordData.size()) {
        return;
    }
    const Chord& chord = mChordData[size_t(k)];
    const Location2& t = chord.direction;
    for (Location3& v : surf->getVertices()) {
        // Solves for the point on the chord that, seen along mRadial, is as far from the middle of
        // the range as the vertex was in the flat frame. Lines across the wall therefore stay
        // parallel to each other on all chords, unlike in mapBent.
        const double along = (v.x - mMid) * chord.b + chord.c;
        // Moving along mRadial instead of square to the chord needs a longer way. On a chord
        // turned by 30 degrees b is 1.155, so y 10 becomes 11.55 along mRadial, which is again 10
        // measured square to the chord.
        const double across = v.y * chord.b;
        v.x = chord.middle.x + t.x * along + mRadial.x * across;
        v.y = chord.middle.y + t.y * along + mRadial.y * across;
    }
    surf->updateBounds();
}

void MapToCurved::finish(plan3D* model)
{
    if (arc == nullptr) {
        return;
    }
    const ArcGeometry& g = arc->getArcGeometry();
    const int16_t direction = g.direction;
    const double radius = g.radius;
    const Location2 centre = g.center;
    // The reference point in the middle of the range, and the radial
    // direction there.
    mMid = (start + end) / 2.0;
    const Location2 m = pointAtLength(mMid);
    {
        const double dx = m.x - centre.x;
        const double dy = m.y - centre.y;
        const double length = std::hypot(dx, dy);
        mRadial = length > 0.0 ? Location2(dx / length, dy / length) : Location2(1.0, 0.0);
        // For direction 1 the positive y side faces the centre, so the radial direction is turned
        // inward to agree with it.
        if (direction == 1) {
            mRadial = {-mRadial.x, -mRadial.y};
        }
    }
    // A one-vertex face serves as the cutting plane; its point and normal are set anew for each
    // cut.
    Face cutter(1);
    Vector3 across(Location3(), Location3(1.0, 0.0, 0.0));
    across.ensureNormalized();
    cutter.setNormal(across);

    // The chords.
    const Location2 a = pointAtLength(start);
    const Location2 b = pointAtLength(end);
    const double startAngle = toDegrees360(std::atan2(a.y - centre.y, a.x - centre.x));
    const double endAngle = toDegrees360(std::atan2(b.y - centre.y, b.x - centre.x));
    double step = kChordStep;
    double first = 0.0;
    int32_t count = 0;
    if (unitMode != 0) {
        step = radius > 0.0 ? unitSpacing / radius * kChordDegreesPerRadian : 0.0;
        // Rounded, since the range over the spacing may miss a whole number by a rounding error.
        count = static_cast<int16_t>(std::lround(unitSpacing > 0.0 ? std::fabs(end - start) / unitSpacing : 0.0));
        first = step;
    } else {
        // The division runs clockwise unless reversed.
        count = divideAngle(startAngle, endAngle, kChordStep, direction == 1, first);
        // A range that ends before the grid's next line lies on one chord
        // of the grid, the one the rest of the arc's chords meet; the
        // division gives it a step of its own length instead, whose chord
        // would lie off the grid.
        const double aligned = chordGridFirstStep(startAngle, kChordStep, direction == 1);
        const double sweep = radius > 0.0 ? std::fabs(end - start) / radius * kChordDegreesPerRadian : 0.0;
        // From 100 degrees counterclockwise over a sweep of 3, the next grid line at 105 is not
        // reached. first becomes 5, and the single chord is the grid's own from 97.5 to 105.
        if (count <= 1 && sweep <= std::fabs(aligned) + 1e-9) {
            count = 1;
            first = aligned;
        }
    }
    count = std::clamp(count, 1, kMaxChords);
    if (direction == 0) {
        step = -step;
        if (unitMode != 0) {
            first = -first;
        }
    }
    // Where chord 0 begins on the grid, at or before the range's start. Clockwise from 100
    // degrees, first is -2.5 and step -7.5, so a0 is 105 and the chord runs to 97.5.
    const double a0 = unitMode != 0 ? startAngle : startAngle + first - step;
    const double stepRadians = step / kChordDegreesPerRadian;
    mChordLength = std::fabs(stepRadians) * radius;
    // On the grid this comes down to start plus the arc length of first, since the chord length
    // cancels the subtracted step. With radius 100, start 50 and a first step of 5 degrees the
    // boundary is at 58.73.
    mFirstBoundary = unitMode != 0 ? start + mChordLength
                                   : start + (std::fabs(first) - std::fabs(step)) / kChordDegreesPerRadian * radius + mChordLength;
    mHalfLength = std::fabs(radius * std::sin(stepRadians / 2.0));
    mApothem = radius * std::cos(stepRadians / 2.0);
    mChordData.assign(size_t(count), Chord());
    for (int32_t k = 0; k < count; ++k) {
        const double theta = (a0 + (k + 0.5) * step) / kChordDegreesPerRadian;
        Chord& chord = mChordData[size_t(k)];
        const double apothem = radius * std::cos(stepRadians / 2.0);
        chord.middle = {centre.x + apothem * std::cos(theta), centre.y + apothem * std::sin(theta)};
        // Along the arc's own way round, so that x runs on from chord to
        // chord on clockwise arcs too.
        const double way = step < 0.0 ? -1.0 : 1.0;
        chord.direction = {-std::sin(theta) * way, std::cos(theta) * way};
        const double rt = cross2(mRadial, chord.direction);
        // A chord parallel to mRadial has no solution for the projection; b and c stay 0 and the
        // division is skipped.
        if (rt != 0.0) {
            chord.b = -1.0 / rt;
            chord.c = cross2(mRadial, Location2(m.x - chord.middle.x, m.y - chord.middle.y)) / rt;
        }
    }
    // The chord normal used by mapBent and mapUnits points to the centre for direction 1. The
    // negative apothem makes their width factor shrink with growing y there, instead of grow.
    if (direction == 1) {
        mApothem = -mApothem;
    }
    mChords = count;

    // The chords are already stored here, so getChordCount is valid. arc and tempWall stay set,
    // and the destructor gives the openings back.
    if (model == nullptr) {
        assertion(__LINE__, "p3D != NULL");
        return;
    }
    const bool projection = bendMode == 0 && unitMode == 0;
    const double unit = gUseMetric != 0 ? 2.5 : 1.0;
    std::vector<std::unique_ptr<Face>>& faces = model->getFaces();
    std::vector<Face*>& built = model->getBuildList();
    std::vector<Face*> collected;
    // A snapshot, because slots of the build list are blanked in the loop and the pieces are added
    // to it afterwards.
    const std::vector<Face*> work = built;
    for (size_t w = 0; w < work.size(); ++w) {
        Face* face = work[w];
        if (face == nullptr) {
            continue;
        }
        double xMin = 1e300;
        double xMax = -1e300;
        for (const Location3& v : face->getVertices()) {
            xMin = std::min(xMin, v.x);
            xMax = std::max(xMax, v.x);
        }
        // Projected cuts are slanted and move sideways by up to the depth of the face, so the
        // range tested against the boundaries is widened by the wall's thickness.
        if (projection) {
            xMin -= thickness;
            xMax += thickness;
        } else {
            // A boundary that falls on the end of a face would split off nothing but a sliver, so
            // the range is drawn in slightly.
            xMin += 0.001 * unit;
            xMax -= 0.001 * unit;
        }
        // Out of the model's lists while it is cut.
        std::unique_ptr<Face> g;
        // Inside this loop g is the face being cut and hides the arc geometry of the same name.
        // The entry is emptied, not erased, so the other faces keep their places.
        for (std::unique_ptr<Face>& entry : faces) {
            if (entry.get() == face) {
                g.reset(entry.release());
                break;
            }
        }
        if (g == nullptr) {
            // Not a face of this model: left as it is.
            continue;
        }
        built[w] = nullptr;
        g->setFlag(Face::kNoCleanUp, 0);
        g->mListIndex = -1;
        bool cutBefore = false;
        int32_t stop = count;
        for (int32_t k = 1; k <= count - 1; ++k) {
            double v = mFirstBoundary + (k - 1) * mChordLength;
            Vector3 normal(Location3(), Location3(1.0, 0.0, 0.0));
            if (projection) {
                // Converts the boundary from arc length to flat x, as the projection sees it: 50
                // from the middle on radius 100 gives s 0.479 and a cut 47.9 from the middle. The
                // normal tilts the cut along the radial line, and its sign follows the side to
                // which y points.
                const double s = std::sin((v - mMid) / radius);
                v = radius * s + mMid;
                normal = Vector3(Location3(), Location3(1.0, direction == 1 ? s : -s, 0.0));
            }
            normal.ensureNormalized();
            if (v < xMin) {
                continue;
            }
            // Boundaries rise with k, so no later one can reach the face; what is left belongs to
            // chord k - 1.
            if (v > xMax) {
                stop = k;
                break;
            }
            cutter.getVertices()[0] = {v, 0.0, 0.0};
            cutter.setNormal(normal);
            Face* second = nullptr;
            int32_t side = 0;
            std::unique_ptr<Face> below(g->splitByFace(cutter, &second, &side, 0));
            std::unique_ptr<Face> above(second);
            // The part before the boundary is finished and goes on chord k - 1, while the part
            // behind it is carried on to the next boundary.
            if (below != nullptr && above != nullptr) {
                Face* piece = below.get();
                model->appendFace(std::move(below));
                collected.push_back(piece);
                place(piece, k - 1);
                g = std::move(above);
                cutBefore = true;
                continue;
            }
            // Side 0 is taken as lying before the boundary, and a remainder after an earlier cut
            // also ends here. A face not cut yet and on the other side tries the next boundary.
            if (cutBefore || side == 0) {
                stop = k;
                break;
            }
        }
        Face* rest = g.get();
        model->appendFace(std::move(g));
        collected.push_back(rest);
        // When the loop runs through without a break, stop is still count and the remainder goes
        // on the last chord.
        place(rest, std::max(stop - 1, 0));
    }
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        built.push_back(*it);
    }
    model->cleanUpFaces(false, -1.0, nullptr, nullptr);

    if (tempWall != nullptr && wall != nullptr) {
        std::vector<lobject*> held = tempWall->getOpeningList();
        for (lobject* object : held) {
            if (auto* hole = dynamic_cast<opening*>(object)) {
                moveOpening(*wall, *hole);
            }
        }
        tempWall->getOpeningList().clear();
        tempWall->setPlanIndex(-1);
        tempWall.reset();
    }
    // From here isActive is false, and a second finish returns at once.
    arc.reset();
    model->setCurvedMapping(nullptr);
}
