#include "cad/Line.h"

#include <cmath>
#include <vector>

#include "cad/polyLine.h"
#include "document/baseIOStream.h"
#include "model/ArrowRecord.h"
#include "model/PendingObject.h"

Line::Line(const Line& other)
    : CADObject(other),
      mSegment(other.mSegment),
      mTag(other.mTag),
      mJoistSpacing(other.mJoistSpacing),
      mJoistSize(other.mJoistSize),
      mLineFlags(other.mLineFlags),
      mEndFlags(other.mEndFlags)
{
}

Line::~Line()
{
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->detachEdge(this, true);
    }
}

lobject* Line::clone() const
{
    return new Line(*this);
}

void Line::setEndPoint(int end, const Location2& point)
{
    if (end == 0) {
        mSegment.setEnds(point, mSegment.getEndPoint(ENDV));
    } else {
        mSegment.setEnds(mSegment.getStart(), point);
    }
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
    }
}

void Line::moveEndPoint(int16_t end, const Location2& point)
{
    setEndPoint(end, point);
}

bool Line::reverse()
{
    mSegment = mSegment.getReversed();
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
    }
    return true;
}

void Line::setOwnerPolyLine(polyLine* owner)
{
    mOwnerPoly = owner;
    if (ArrowRecord* record = getEndRecord()) {
        RelativeReferenceOwner& holder = owner != nullptr ? static_cast<RelativeReferenceOwner&>(*owner)
                                                          : static_cast<RelativeReferenceOwner&>(*this);
        record->getStart().setOwner(holder);
        record->getEnd().setOwner(holder);
    }
}

Line* Line::next(int16_t end) const
{
    int16_t neighbourEnd = 0;
    return getNeighbourAtEnd(end, neighbourEnd);
}

Line* Line::getNeighbourAtEnd(int16_t end, int16_t& neighbourEnd) const
{
    neighbourEnd = end == ENDV ? STARTV : ENDV;
    if (mOwnerPoly == nullptr) {
        return nullptr;
    }
    const int32_t count = mOwnerPoly->numEdges();
    const int32_t index = getListIndex();
    if (index < 0 || index >= count) {
        return nullptr;
    }
    int32_t other = end == ENDV ? index + 1 : index - 1;
    if (other < 0 || other >= count) {
        if (!mOwnerPoly->isClosed()) {
            return nullptr;
        }
        other = other < 0 ? count - 1 : 0;
    }
    if (other == index || mOwnerPoly->isEdgeSlotEmpty(other)) {
        return nullptr;
    }
    return &mOwnerPoly->getLine(other);
}

namespace {

// Gives a free line the direction in which its end `end` comes first
// (wantStartThere) or last.
void orientFree(Line& line, int16_t end, bool wantStartThere)
{
    if ((end == STARTV) != wantStartThere) {
        line.reverse();
    }
}

// Attaches a free line at the open end `edgeEnd` of edge's polyline, with the
// free line's end `freeEnd` touching.
polyLine* attachFree(Line& free, int16_t freeEnd, Line& edge, int16_t edgeEnd)
{
    polyLine* poly = edge.getOwnerPolyLine();
    if (edgeEnd == ENDV) {
        orientFree(free, freeEnd, true);
        poly->appendEdge(&free);
    } else {
        orientFree(free, freeEnd, false);
        poly->insertEdge(&free, 0);
    }
    poly->recalculate();
    return poly;
}

} // namespace

polyLine* Line::joinWith(Line& other, int16_t otherEnd)
{
    if (&other == this || (otherEnd != STARTV && otherEnd != ENDV)) {
        return nullptr;
    }
    const Location2 target = other.getEndPoint(otherEnd);
    auto manhattan = [&target](const Location2& p) { return std::fabs(p.x - target.x) + std::fabs(p.y - target.y); };
    const int16_t myEnd = manhattan(getEndPoint(ENDV)) < manhattan(getEndPoint(STARTV)) ? ENDV : STARTV;
    if (next(myEnd) != nullptr || other.next(otherEnd) != nullptr) {
        return nullptr;
    }
    polyLine* mine = mOwnerPoly;
    polyLine* theirs = other.mOwnerPoly;
    if (mine == nullptr && theirs == nullptr) {
        auto* poly = new polyLine;
        if (otherEnd == ENDV) {
            poly->appendEdge(&other);
            orientFree(*this, myEnd, true);
            poly->appendEdge(this);
        } else {
            orientFree(*this, myEnd, false);
            poly->appendEdge(this);
            poly->appendEdge(&other);
        }
        poly->recalculate();
        return poly;
    }
    if (mine == nullptr) {
        return attachFree(*this, myEnd, other, otherEnd);
    }
    if (theirs == nullptr) {
        return attachFree(other, otherEnd, *this, myEnd);
    }
    if (mine == theirs) {
        // The two free ends of one open chain meet.
        if (myEnd == otherEnd) {
            return nullptr;
        }
        mine->setClosed(true);
        mine->recalculate();
        return mine;
    }
    // Two chains: this line's chain moves into the other's.
    std::vector<Line*> edges = mine->takeAllEdges();
    if (otherEnd == ENDV) {
        if (myEnd == STARTV) {
            for (Line* edge : edges) {
                theirs->appendEdge(edge);
            }
        } else {
            for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
                (*it)->reverse();
                theirs->appendEdge(*it);
            }
        }
    } else {
        if (myEnd == ENDV) {
            int32_t at = 0;
            for (Line* edge : edges) {
                theirs->insertEdge(edge, at++);
            }
        } else {
            for (Line* edge : edges) {
                edge->reverse();
                theirs->insertEdge(edge, 0);
            }
        }
    }
    delete mine;
    theirs->recalculate();
    return theirs;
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

// --- Persistence ------------------------------------------------------------------

baseIOStream& Line::read(baseIOStream& stream)
{
    if (stream.getVersion() < kOldestReadVersion) {
        pending::readRecord(stream, "Line", getRecordType());
        return stream;
    }
    CADObject::read(stream);
    mSegment.read(stream);
    mJoistSpacing = stream.readInt16();
    mJoistSize = stream.readInt16();
    const uint8_t a = stream.readUInt8();
    const uint8_t b = stream.readUInt8();
    mLineFlags = uint8_t((a & 0x03) | ((a & 0x7C) << 1) | ((b & 0x04) << 0));
    mEndFlags = uint8_t(((a >> 7) & 0x01) | ((b & 0x03) << 1));
    return stream;
}

baseIOStream& Line::write(baseIOStream& stream)
{
    CADObject::write(stream);
    mSegment.write(stream);
    stream.writeInt16(mJoistSpacing);
    stream.writeInt16(mJoistSize);
    const uint8_t a = uint8_t((mLineFlags & 0x03) | ((mLineFlags & 0xF8) >> 1) | ((mEndFlags & 0x01) << 7));
    const uint8_t b = uint8_t(((mEndFlags >> 1) & 0x03) | (mLineFlags & 0x04));
    stream.writeUInt8(a);
    stream.writeUInt8(b);
    return stream;
}
