#include "electrical/ConnectionObject.h"

#include "cad/Line.h"
#include "model/ArrowRecord.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"

ConnectionObject::ConnectionObject(polyLineS& source)
{
    const bool closed = source.isClosed();
    takeOver(source);
    setClosed(closed);
}

baseIOStream& ConnectionObject::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    if (const uint64_t left = stream.bytesLeftInRecord(); left > 0) {
        stream.seek(stream.tell() + left);
    }
    return stream;
}

bool ConnectionObject::setClosed(bool)
{
    return polyLineS2::setClosed(false);
}

std::array<Location2, 3> ConnectionObject::defaultShapePoints(const Location2& start, const Location2& end)
{
    const Vector2 chord(start, end);
    Location2 middle = start;
    middle.offsetBy(chord.dx * chord.length * 0.5, chord.dy * chord.length * 0.5);
    const double bulge = 2.0 * gUnitsPerFoot;
    Location2 bend = middle;
    bend.offsetBy(-chord.dy * bulge, chord.dx * bulge);
    return {start, bend, end};
}

void ConnectionObject::makeDefaultShape(const Location2& start, const Location2& end)
{
    if (numEdges() > 0) {
        return;
    }
    const std::array<Location2, 3> points = defaultShapePoints(start, end);
    appendEdge(new Line(pvector(points[0], points[1])));
    appendEdge(new Line(pvector(points[1], points[2])));
    markEndEdges();
    if (isSpline()) {
        return;
    }
    lobject* leftover = nullptr;
    if (convertToSpline(leftover) != this) {
        getMessagingSystem().assertionFailed("source/connectionobject", __LINE__, -1, "this == makeSpline(reaper)");
    }
    if (leftover != this) {
        delete leftover;
    }
}

void ConnectionObject::markEndEdges()
{
    if (numEdges() == 0) {
        return;
    }
    Line& last = getLine(numEdges() - 1);
    Line& first = getLine(0);
    for (Line* edge : {&last, &first}) {
        edge->makeEndRecord();
        if (ArrowRecord* record = edge->getEndRecord()) {
            record->setStyleValue(kNoArrowheadStyle);
        }
    }
    if (&first == &last) {
        first.getEndRecord()->setFlag(true);
    }
}
