#include "wall/WallEditLine.h"

#include "cad/Line.h"
#include "foundation/Location3.h"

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
    if (end == 0) {
        keepingStart([&] { mLine->moveEndPoint(0, point); });
    } else {
        mLine->moveEndPoint(1, point);
    }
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
