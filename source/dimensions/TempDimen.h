#pragma once
// A throw-away dimension line that an object draws on itself while one of
// its sizes is shown (a selected wall's length): made for one drawing call,
// never registered with a plan, never written.
#include <cstdint>

#include "dimensions/dimenLine.h"

class Location2;
class TovelView;
class drawingContext;

class TempDimen : public dimenLine {
public:
    // The dimension kind of these lines.
    static constexpr int16_t kKind = kDimenTemporary;

    // From the first point to the second in the view's plan, its line set
    // off to the left of that direction by the offset (a negative offset: to
    // the right). With the view's option 1 the offset gives way to the
    // plan's number height, so the number keeps to the same side of the
    // measured edge whichever way the line runs. A mark whose switch is on
    // reaches back to its measured point; one whose switch is off has no
    // extension line.
    TempDimen(TovelView& view, const Location2& first, const Location2& second, double offset, int16_t firstMark,
              int16_t secondMark);
    TempDimen(const TempDimen&) = delete;
    TempDimen& operator=(const TempDimen&) = delete;

    // A dimension of no length draws nothing.
    bool isEmpty() const;
    void drawObject(drawingContext& context) override;
};
