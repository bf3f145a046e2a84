#pragma once
// North pointers: a line that shows the north of the site, drawn as an arrow
// with a feathered tail and an upright N beyond its tip. The north of the
// whole document follows the pointer.
#include <cstdint>

#include "cad/Line.h"
#include "foundation/LiveTally.h"

class Document;

class northPoint : public Line {
public:
    static constexpr int16_t kType = 37;
    static constexpr int32_t kNameId = 6037;

    northPoint() = default;
    northPoint(const pvector& segment, picture* holder);
    northPoint(const northPoint&) = default;

    VISITABLE_AS(northPoint, Line)
    lobject* clone() const override { return new northPoint(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kNameId; }
    int32_t getTypeNameStringId2() const override { return kNameId; }

    // The line's layout; an empty record of an earlier build reads nothing.
    baseIOStream& read(baseIOStream& stream) override;

    // The direction north points to, in radians: the line's direction.
    double getAngle() const { return mGeometry.getVector().getAngle(); }
    void setAngle(double radians);
    // The direction in whole seconds of arc, [0, 360) degrees.
    int32_t getNorthSeconds() const;

    // The arrow and the letter N; the bounds hold both.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // Every picture of the document takes the pointer's direction as its
    // north, and every other pointer turns to it.
    static void setNorthFromPointer(Document& document, const northPoint& pointer);
    // The last pointer of the document in visiting order, null without one.
    static northPoint* findNorthPointer(Document& document);

    // True when any north point is alive: the search for one after a read
    // is skipped when there is none.
    static bool anyAlive() { return LiveTally<northPoint>::anyAlive(); }

private:
    LiveTally<northPoint> mTally;
};
