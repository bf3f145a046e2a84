#pragma once
// The face through which dimension lines find what they measure on an
// object: the points it offers automatic dimensions, its marks for a
// dimension line, the attach point of a mark kind, the distance of such a
// point from a dimension line, and the feedback it shows while edited.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class TovelView;
class dimenLine;
struct DimensionPoint;
class edit;
struct dimenMark;

class DimensionableInterface {
public:
    virtual ~DimensionableInterface() = default;

    // Offers the dimension line the object's candidate points for the view
    // (by the view's dimension options). Nothing by default.
    virtual void addDimensionPoints(dimenLine&, TovelView&) {}
    // The marks the object offers the dimension line.
    virtual void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) = 0;
    // The point a mark of the kind attaches to.
    virtual Location2 getDimensionPoint(int16_t kind) const = 0;
    // The dimension line's side distance of that point.
    virtual double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const;
    // How far along the dimension line the mark's point lies now: where the
    // object resolves the mark (getAttachPoint), else the point of its kind.
    virtual double measureAlong(const dimenLine& line, const dimenMark& mark) const;
    // Where along the line, and how far to its right, the point the record
    // names lies now (through the mark the record makes).
    double getMarkPosition(const dimenLine& line, const DimensionPoint& point) const;
    double getMarkDistance(const dimenLine& line, const DimensionPoint& point) const;
    // Corrects a mark's kind for where the dimension line stands now (an
    // arc's or a curved wall's side). Nothing to adjust by default.
    virtual void adjustDimensionKind(const dimenLine&, int16_t&) {}
    // The edit feedback of the object while the edit works on it. Nothing by
    // default.
    virtual void drawDimensionEditFeedback(edit&) {}
    // The temporary dimensions the edit lists for the object while it is the
    // edit's only selection (added to the edit). None by default.
    virtual void addEditDimensions(edit&) {}
    // The direction and length of the line the edit works on, reversed. An
    // object without lines answers the zero vector.
    virtual Vector2 getEditedLineVector(const edit&) const { return Vector2(); }
    // Where a mark lies when that depends on the dimension line (a wall's
    // crossing with it, a point of one of its layer lines): objects that
    // resolve their own marks answer true with the point; the others false,
    // and the mark's kind alone places it (getDimensionPoint).
    virtual bool getAttachPoint(Location2&, const dimenLine&, const dimenMark&) const { return false; }
};
