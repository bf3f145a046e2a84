#pragma once
// What wall editing works on instead of the wall: an owned copy of the line
// (or arc) of the wall part being edited, at the plan's reference kind, and
// `along`, the distance along the wall's reference line at which that line
// starts. Every edit is forwarded to the line, and `along` follows the start
// when it moves.
#include <cstdint>
#include <memory>

struct ArcGeometry;
class edit;
class Line;
class Location2;
class Location3;
class lobject;
class pvector;
class transform;

class WallEditLine {
public:
    // A new empty line, along 0.
    WallEditLine();
    // Takes the line; along as given. The reference offset is where the
    // wall's reference line lies from the line, as the line's length at an
    // offset measures it (0 when the line is the reference line itself).
    WallEditLine(std::unique_ptr<Line> line, double along, double referenceOffset = 0.0);
    WallEditLine(const WallEditLine& other);
    WallEditLine& operator=(const WallEditLine& other) { return assign(other); }
    ~WallEditLine();

    // A clone of the other's line (none when it is the same record) and its
    // along.
    WallEditLine& assign(const WallEditLine& other);

    const Line& getLine() const { return *mLine; }
    double getAlong() const { return mAlong; }
    void setAlong(double along) { mAlong = along; }
    double getReferenceOffset() const { return mReferenceOffset; }

    void move(const Location3& offset);
    void transform(const ::transform& matrix);
    void mirror(const pvector& axis);
    // Moves the line by the distance along its left normal.
    void offsetParallel(double distance);
    // Moves one end (0 start, 1 end) to the point; a moved start changes
    // along by the change of the length. An arc keeps its sweep, and the
    // other end of the wall's own line stays where it was (an arc held off
    // the wall's line moves its other end a little for that).
    void setEndPoint(int16_t end, const Location2& point);
    // Moves one end of an arc round its own circle to the point's angle:
    // the circle and the other end stay (a plain end move keeps the arc's
    // shape instead, and so changes its circle). Along follows as above.
    void moveEndRound(int16_t end, const Location2& point);
    // The line's end-edge operation; a replacement line it answers is taken
    // over; at end 0 along follows the change of the length.
    void endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags);
    void setEndEdge(int32_t value, const Location2& start, const Location2& end);
    void edgeOperation(int32_t edge, int16_t operation);
    // Turns an end's edge into an arc; a clone of the answer becomes the line.
    void curveEdgeAtEnd(int32_t edge, bool atEnd);
    // Gives the line's edge the arc; false when the line cannot take it.
    bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc);

private:
    std::unique_ptr<Line> mLine;
    double mAlong = 0.0;
    double mReferenceOffset = 0.0;

    // Runs a change that can move the start and keeps along in step: along
    // is a distance on the reference line, so the change of length is read
    // there (an offset arc is longer or shorter than the wall's own).
    template <class Change>
    void keepingStart(Change&& change);
    // The end move of an arc held off the wall's line, run on the wall's
    // arc; false (nothing done) for a straight line or the wall's own arc,
    // or where no such arc exists.
    bool moveReferenceEnd(int16_t end, const Location2& point);
    void takeAnswer(lobject* answer, bool clone);
};
