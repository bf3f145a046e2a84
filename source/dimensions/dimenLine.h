#pragma once
// Dimension lines: the base segment they measure along and the marks that tie
// them to points of objects.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/pvector.h"
#include "model/PendingObject.h"

// A mark that ties a dimension to a feature of an object: the object, the
// attach kind (4 a line along the object, 104 and 105 its start and end,
// object features 1-7 and 104-107) and two stored distances.
struct dimenMark {
    lobject* object = nullptr;
    int16_t kind = 0;
    double distance1 = 0.0;
    double distance2 = 0.0;
};

class dimenLine : public PendingObject<dimenLine, "dimenLine", 24> {
public:
    // Attach kinds of a mark at an object's start and end.
    static constexpr int16_t kStartMark = 104;
    static constexpr int16_t kEndMark = 105;

    dimenLine(Document*, std::nullptr_t) {}
    lobject* clone() const override { return new dimenLine(*this); }

    const pvector& getBaseSegment() const { return mBaseSegment; }
    void setBaseSegment(const pvector& segment) { mBaseSegment = segment; }
    double getLength() const { return mBaseSegment.getLength(); }
    // The projection's distance from the start.
    double distanceAlong(const Location2& point) const { return mBaseSegment.distanceAlong(STARTV, point); }
    // Signed distance of a point from the line, positive to its right.
    double pointSide(const Location2& point) const;
    // The direction turned by +90 degrees.
    Vector2 getPerpendicular() const;
    // A mark of the object and kind.
    static dimenMark makeMark(lobject* object, int16_t kind);

    // The kind of dimension; 5 and 6 are the temporary ones an edit makes
    // and owns.
    int16_t getDimensionKind() const { return mKind; }
    void setDimensionKind(int16_t kind) { mKind = kind; }
    bool isTemporary() const { return mKind == 5 || mKind == 6; }
    // Set while an edit shows a plan's own dimension among its temporary
    // ones.
    bool isShownByEdit() const { return mShownByEdit; }
    void setShownByEdit(bool on) { mShownByEdit = on; }

    // The marks that tie the dimension to objects.
    std::vector<dimenMark>& getMarks() { return mMarks; }
    const std::vector<dimenMark>& getMarks() const { return mMarks; }
    bool refersTo(const lobject* object) const;
    // Where the number of segment i (between marks i and i + 1) is shown;
    // the middle of the base segment until it is placed.
    Location2 getSegmentNumberPosition(int32_t segment) const;
    void setSegmentNumberPosition(int32_t segment, const Location2& position);
    // Ties the marks of one object to another (a copy of it, say).
    void retarget(const lobject* from, lobject* to);
    // Puts the ends back onto what they are tied to: a start mark (104) at
    // its object's position, an end mark (105) likewise.
    void rebuild();

private:
    std::vector<dimenMark> mMarks;
    std::vector<Location2> mNumberPositions;
    std::vector<bool> mNumberPlaced;
    pvector mBaseSegment;
    int16_t mKind = 0;
    bool mShownByEdit = false;
};
