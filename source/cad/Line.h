#pragma once
// The CAD line: a straight edge whose geometry is one pvector (start, unit
// direction, length). A line stands alone in a plan or is an edge of a
// polyline; an edge knows its polyline and its list index there (kept in the
// CAD part's picture index) and finds its neighbours through the polyline's
// edge list: edges hold no links to each other.
//
// What a line offers the rest of the program:
//   Line(), Line(const pvector&), copy (the owner is not copied), clone()
//   getPvector / setPvector, getStart, getEndPoint(end), getDirection(end),
//   getLength, setEndPoint(end, point), moveEndPoint(end, point), reverse()
//   getOwnerPolyLine / setOwnerPolyLine, getListIndex / setListIndex
//   next(end), getNeighbourAtEnd(end, out neighbourEnd)
//   joinWith(other, otherEnd): joins two ends into a polyline
//   getTag / setTag: a carried value (the polygon connection copies it)
//   read / write: the line record of the tagged object stream
#include <cstdint>

#include "foundation/pvector.h"
#include "model/CADObject.h"

class windContext;
class polyLine;

class Line : public CADObject {
public:
    Line() = default;
    explicit Line(const pvector& segment) : mSegment(segment) {}
    // Copies the CAD part, the geometry, the tag, the joist values and the
    // flags; the copy is no edge of any polyline.
    Line(const Line& other);
    Line& operator=(const Line&) = delete;
    // An edge leaves its polyline first.
    ~Line() override;

    VISITABLE_AS(Line, CADObject)

    int16_t which() const override { return 31; }
    int16_t getRecordType() const override { return 31; }
    lobject* clone() const override;

    // --- Geometry ---------------------------------------------------------
    const pvector& getPvector() const { return mSegment; }
    void setPvector(const pvector& segment) { mSegment = segment; }
    // The box line of a line is its segment.
    const pvector& getBox() const override { return mSegment; }
    const Location2& getStart() const { return mSegment.getStart(); }
    // End STARTV (0) is the start, ENDV (1) the start plus direction times length.
    Location2 getEndPoint(int16_t end) const { return mSegment.getEndPoint(end); }
    // The unit direction; pointing back into the line from ENDV.
    Vector2 getDirection(int16_t end) const { return mSegment.getDirection(end); }
    double getLength() const { return mSegment.getLength(); }
    // Moves one end (0 the start, 1 the end), keeping the other.
    void setEndPoint(int end, const Location2& point);
    // The editing form of setEndPoint; curved edges keep their curve.
    virtual void moveEndPoint(int16_t end, const Location2& point);
    // Runs the line the other way; true when it changed.
    virtual bool reverse();

    // --- Polyline membership ------------------------------------------------
    polyLine* getOwnerPolyLine() const { return mOwnerPoly; }
    // Records the polyline the line is an edge of (null: none). A line that
    // shows arrows hands its end references to that polyline (or back to
    // itself).
    void setOwnerPolyLine(polyLine* owner);
    // The index of the edge in its polyline's list; -1 when in no list.
    int32_t getListIndex() const { return getPictureIndex(); }
    void setListIndex(int32_t index) { setPictureIndex(index); }
    // The neighbouring edge at an end: the previous edge at STARTV, the next
    // at ENDV, wrapping around a closed polyline; null at an open end, for an
    // empty neighbouring slot and without polyline.
    Line* next(int16_t end) const;
    // next, also telling which end of the neighbour touches this line (1 for
    // the previous edge, 0 for the next one).
    Line* getNeighbourAtEnd(int16_t end, int16_t& neighbourEnd) const;
    // Joins this line with the other at the other's end otherEnd, using this
    // line's end nearer to that point (sum of the coordinate differences):
    // two free lines become a new open polyLine; a free line is put at the
    // matching end of the other's polyline; a polyline whose two free ends
    // meet is closed; two polylines are merged into the other's. Nothing
    // happens (null) when either end already has a neighbour. Answers the
    // resulting polyline. The joined end points are not moved.
    polyLine* joinWith(Line& other, int16_t otherEnd);

    // A value carried with the line through copies; never stored.
    int32_t getTag() const { return mTag; }
    void setTag(int32_t tag) { mTag = tag; }

    // --- References ---------------------------------------------------------
    // A line holds the references of its arrow ends while it is no edge; the
    // polyline holds those of its edges.
    bool canBeRelativeReferenceOwner() const override { return mOwnerPoly == nullptr; }
    // When the object is the target of an arrow end, that end follows it,
    // and then the other end is resolved again too; true when an end moved.
    bool targetChanged(lobject& target) override;
    // The object is the target of one of the arrow ends.
    bool dependsOn(const lobject& object) const override;

    // --- Persistence ----------------------------------------------------------
    // The CAD part, the geometry, joist spacing and size and two flag bytes.
    // Records of files before version 1413 are stepped over as the object
    // reader does with classes it cannot read.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Distance from the search point to the segment: across the line beside
    // it, to the nearer end beyond it.
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // Draws the line's midpoint marker into a window context.
    void drawMarker(windContext& context) const { mSegment.drawMidpointCircle(context); }

    // The first version whose line record this reader takes.
    static constexpr int32_t kOldestReadVersion = 1413;

private:
    pvector mSegment;
    polyLine* mOwnerPoly = nullptr;
    int32_t mTag = 0;
    int16_t mJoistSpacing = 0;
    int16_t mJoistSize = 0;
    uint8_t mLineFlags = 0; // bits 0-7: line flags 0-7
    uint8_t mEndFlags = 0;  // bits 0-2: end flags 0-2
};
