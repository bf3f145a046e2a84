#pragma once
// Extent dimensions of a selected object: a transient dimension line across
// the object through an anchor point, from the nearest located wall parallel
// to it on one side to the nearest on the other, reduced to the object's own
// points and the wall points next to them.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class TempDimenDefaults;
class TovelView;
class dimenLine;
class lobject;

namespace ExtentDimensions {

// The display options as four words, option n in bit n mod 32 of word n / 32.
using OptionWords = std::array<uint32_t, 4>;

// The view's options as a selected wall's extent line locates points: by
// the plan's temporary-dimension settings its centre, its faces or the main
// layer's faces; never boxes, electricals or CAD points.
OptionWords wallOptionWords(const TovelView& view, const TempDimenDefaults& settings);
// The same for a selected opening: openings located, and the faces of the
// walls by the settings' opening switches.
OptionWords openingOptionWords(const TovelView& view, const TempDimenDefaults& settings);

// While it lives the view's plan shows the given options; its own come back
// when it ends, on every way out.
class ScopedDisplayOptions {
public:
    ScopedDisplayOptions(TovelView& view, const OptionWords& options);
    ~ScopedDisplayOptions();
    ScopedDisplayOptions(const ScopedDisplayOptions&) = delete;
    ScopedDisplayOptions& operator=(const ScopedDisplayOptions&) = delete;

private:
    TovelView& mView;
    OptionWords mRemembered;
};

// Whether the object is an opening in a wall that extent lines measure.
bool isMeasuredOpening(const lobject& object);

// The points where the line through the anchor across the direction (along
// its left perpendicular) meets the nearest walls parallel to the direction
// on its negative and positive sides; a side without such a wall gets the
// anchor. Walls that are not located serve only when no other wall does.
void findBoundingWalls(const Location2& anchor, const Vector2& direction, TovelView& view, const lobject* skip,
                       Location2& negative, Location2& positive);

// Keeps of the line's marks those on the object and the nearest mark on
// either side of them (for an opening in a wall, the marks of the walls that
// bound it along its wall, under the options the line was made with);
// answers the index of the object's first mark in the kept marks, or -1
// when no mark is on the object.
int32_t reduceToObjectMarks(dimenLine& line, const lobject& object, const OptionWords& options = {});

// Builds the object's extent line (kind 5, of the view's plan but not in
// its list) through the anchor across the direction, its points located
// under the options, and appends it to lines; the object's marks carry the
// scratch flag. An opening's line stands the offset (and its trim) off its
// wall along the direction; another object's points are reduced to its
// outermost ones (with keepInner, the family's flag, one inner one besides).
// False when the line found fewer than two points or none on the object
// (the line is then deleted).
bool createExtentDimension(TovelView& view, const Location2& anchor, const Vector2& direction, lobject& object,
                           std::vector<dimenLine*>& lines, double offset, const OptionWords& options,
                           bool keepInner = false);

} // namespace ExtentDimensions
