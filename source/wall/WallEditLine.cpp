#include "wall/WallEditLine.h"

#include <cmath>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/Location3.h"

namespace {

// Where the end of the wall's own arc goes when the end of the arc the plan
// shows, `radiusChange` off its circle (outside for a positive change), is
// dragged to the point: the wall's other end stays and the arc keeps its
// sweep, so the circle through the kept end whose parallel reaches the point
// at that sweep is found. False when there is none (a point closer to the
// kept end than the two arcs lie apart, or an arc with no sweep).
bool referenceEndUnder(const ArcGeometry& arc, int16_t end, const Location2& point, double radiusChange,
                       Location2& moved)
{
    const double sweep = arc.getSweep();
    const Location2 kept = arc.pointAt(end == 0 ? 1 : 0);
    const double dx = point.x - kept.x;
    const double dy = point.y - kept.y;
    // Across the new circle the kept end and the point lie at radius r and
    // r + change, the sweep apart: (law of cosines) |point - kept|^2 =
    // a (r^2 + r change) + change^2, a = 2 (1 - cos sweep).
    const double half = std::sin(sweep / 2.0);
    const double a = 4.0 * half * half;
    const double c = (dx * dx + dy * dy - radiusChange * radiusChange) / a;
    if (!(a > 0.0) || !(c > 0.0)) {
        return false;
    }
    const double radius = -radiusChange / 2.0 + std::sqrt(radiusChange * radiusChange / 4.0 + c);
    if (!(radius > 0.0) || !(radius + radiusChange > 0.0) || !std::isfinite(radius)) {
        return false;
    }
    // The moved end lies the sweep round from the kept end, turning the
    // arc's way from the start to the end; seen from the centre o, the point
    // is the kept end turned by that angle and scaled by s = (r + change) /
    // r: point - o = s turn(kept - o), a linear equation in o.
    const double turn = (arc.direction == 1) == (end == 1) ? sweep : -sweep;
    const double s = (radius + radiusChange) / radius;
    const double sc = s * std::cos(turn) - 1.0;
    const double ss = s * std::sin(turn);
    const double bx = s * (std::cos(turn) * kept.x - std::sin(turn) * kept.y) - point.x;
    const double by = s * (std::sin(turn) * kept.x + std::cos(turn) * kept.y) - point.y;
    const double det = sc * sc + ss * ss;
    if (!(det > 0.0)) {
        return false;
    }
    const Location2 centre((sc * bx + ss * by) / det, (-ss * bx + sc * by) / det);
    const double reach = centre.distanceTo(point);
    if (!(reach > 0.0)) {
        return false;
    }
    moved = Location2(centre.x + (point.x - centre.x) * radius / reach, centre.y + (point.y - centre.y) * radius / reach);
    return true;
}

} // namespace

WallEditLine::WallEditLine() : mLine(std::make_unique<Line>()) {}

WallEditLine::WallEditLine(std::unique_ptr<Line> line, double along, double referenceOffset)
    : mLine(line ? std::move(line) : std::make_unique<Line>()), mAlong(along), mReferenceOffset(referenceOffset)
{
}

WallEditLine::WallEditLine(const WallEditLine& other)
    : mLine(static_cast<Line*>(other.mLine->clone())), mAlong(other.mAlong), mReferenceOffset(other.mReferenceOffset)
{
}

WallEditLine::~WallEditLine() = default;

WallEditLine& WallEditLine::assign(const WallEditLine& other)
{
    if (&other != this && other.mLine.get() != mLine.get()) {
        mLine.reset(static_cast<Line*>(other.mLine->clone()));
    }
    mAlong = other.mAlong;
    mReferenceOffset = other.mReferenceOffset;
    return *this;
}

template <class Change>
void WallEditLine::keepingStart(Change&& change)
{
    const double before = mLine->getLengthOf(mReferenceOffset);
    change();
    mAlong -= mLine->getLengthOf(mReferenceOffset) - before;
}

void WallEditLine::move(const Location3& offset)
{
    mLine->move(offset);
}

void WallEditLine::transform(const ::transform& matrix)
{
    mLine->transform(matrix);
}

void WallEditLine::mirror(const pvector& axis)
{
    mLine->mirror(axis);
}

void WallEditLine::offsetParallel(double distance)
{
    // The line's own sideways move runs along its right normal.
    mLine->offsetSideways(-distance);
}

void WallEditLine::setEndPoint(int16_t end, const Location2& point)
{
    // The line's editing form of the end move: an arc stays an arc.
    auto move = [&] {
        if (!moveReferenceEnd(end, point)) {
            mLine->moveEndPoint(end, point);
        }
    };
    if (end == 0) {
        keepingStart(move);
    } else {
        move();
    }
}

bool WallEditLine::moveReferenceEnd(int16_t end, const Location2& point)
{
    // A straight line, or an arc that is the wall's own, keeps its other end
    // by its own end move. An arc off the wall's changes its circle, and the
    // wall's arc, a parallel of it, would see its other end shift: the move
    // runs on the wall's arc instead, to where the shown end meets the point.
    const auto* shown = dynamic_cast<const cirArc*>(mLine.get());
    if (shown == nullptr || mReferenceOffset == 0.0) {
        return false;
    }
    std::unique_ptr<cirArc> reference(static_cast<cirArc*>(shown->clone()));
    reference->offsetSideways(mReferenceOffset);
    const ArcGeometry& arc = reference->getArcGeometry();
    if (arc.direction != shown->getArcGeometry().direction) {
        return false;
    }
    Location2 moved;
    if (!referenceEndUnder(arc, end, point, shown->getRadius() - arc.radius, moved)) {
        return false;
    }
    reference->moveEndPoint(end, moved);
    reference->offsetSideways(-mReferenceOffset);
    mLine = std::move(reference);
    return true;
}

void WallEditLine::moveEndRound(int16_t end, const Location2& point)
{
    if (end == 0) {
        keepingStart([&] { mLine->moveEndTo(0, point); });
    } else {
        mLine->moveEndTo(1, point);
    }
}

void WallEditLine::takeAnswer(lobject* answer, bool clone)
{
    if (answer == nullptr || answer == mLine.get()) {
        return;
    }
    auto* line = dynamic_cast<Line*>(answer);
    if (line == nullptr) {
        delete answer;
        return;
    }
    if (clone) {
        mLine.reset(static_cast<Line*>(line->clone()));
        delete answer;
    } else {
        mLine.reset(line);
    }
}

void WallEditLine::endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags)
{
    auto run = [&] { takeAnswer(mLine->endEdgeOperation(edge, end, point, flags), false); };
    if (end == 0) {
        keepingStart(run);
    } else {
        run();
    }
}

void WallEditLine::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    mLine->setEndEdge(value, start, end);
}

void WallEditLine::edgeOperation(int32_t edge, int16_t operation)
{
    mLine->edgeOperation(edge, operation);
}

void WallEditLine::curveEdgeAtEnd(int32_t edge, bool atEnd)
{
    takeAnswer(mLine->curveEdgeAtEnd(edge, atEnd), true);
}

bool WallEditLine::setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc)
{
    return mLine->setEdgeArc(context, edge, arc);
}
