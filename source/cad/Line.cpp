#include "cad/Line.h"

#include "model/ArrowRecord.h"

void Line::setEndPoint(int end, const Location2& point)
{
    if (end == 0) {
        mSegment.setEnds(point, mSegment.getEndPoint(ENDV));
    } else {
        mSegment.setEnds(mSegment.getStart(), point);
    }
}

void Line::addPositionTo(std::vector<Location2>& points) const
{
    points.push_back(mSegment.getMidPoint());
    points.push_back(mSegment.getStart());
    points.push_back(mSegment.getEndPoint(ENDV));
}

bool Line::targetChanged(lobject& target)
{
    ArrowRecord* record = getEndRecord();
    if (record == nullptr) {
        return false;
    }
    RelativeReference* references[2] = {&record->getStart(), &record->getEnd()};
    for (int end = 0; end < 2; ++end) {
        if (!references[end]->refersTo(target)) {
            continue;
        }
        if (!references[end]->moveLineEnd(*this, end)) {
            return false;
        }
        RelativeReference& other = *references[1 - end];
        if (other.isAttached()) {
            other.moveLineEnd(*this, 1 - end);
        }
        return true;
    }
    return false;
}

bool Line::dependsOn(const lobject& object) const
{
    const ArrowRecord* record = getEndRecord();
    return record != nullptr && (record->getStart().refersTo(object) || record->getEnd().refersTo(object));
}
