// The numbers of a dimension line's segments: the value each shows, its
// texts, where they stand and which pieces of the line are drawn around
// them; and what is drawn of a line, and what a point near it hits.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "dimensions/DimensionTextLayout.h"
#include "dimensions/arrowheadPainter.h"
#include "dimensions/dimenLine.h"
#include "model/FindInfo.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "dwg/DWGDirectContext.h"
#include "dwg/DWGDirectToolkit.h"
#include "dwg/DWGDirectToolkitHelpers.h"
#include "foundation/BoundingBox.h"
#include "foundation/GeometryMath.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/lengthFormat.h"
#include "foundation/transform.h"
#include "foundation/devTrans.h"
#include "shell/TovelView.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/fontClass.h"
#include "text/fontObj.h"
#include "wall/Wall.h"

namespace {

// The display option that shows segment values unrounded.
constexpr int kOptionRawValues = 15;
// Numbers on the screen stay at most this many pixels high.
constexpr double kMaxTextPixels = 50.0;

// The direction's own length field is ignored; the distance is true only for a direction whose dx
// and dy form a unit vector. A negative distance steps backwards.
Location2 layoutAlong(const Location2& from, const Vector2& d, double distance)
{
    return Location2(from.x + d.dx * distance, from.y + d.dy * distance);
}

// Moved by the distance along the left normal of the direction.
Location2 layoutAcross(const Location2& from, const Vector2& d, double distance)
{
    // For direction (1, 0) a distance of 2 moves the point by (0, 2); a negative distance moves it
    // to the right side.
    return Location2(from.x - d.dy * distance, from.y + d.dx * distance);
}

double measureWithDefaultFont(const std::string& text, double height)
{
    // Built on the first call and kept, because one layout can measure its texts several times.
    static const fontObj font;
    return findTextMetrics(font).textWidth(text, height);
}

} // namespace

// The raw value keeps its sign and is negative when mark b lies before mark a; the rounded one is
// made positive. An index past the marks throws.
double dimenLine::segmentValue(const basePlan* plan, size_t a, size_t b, bool raw) const
{
    const double pa = mMarks.at(a).mPosition;
    const double pb = mMarks.at(b).mPosition;
    if (raw) {
        return pb - pa;
    }
    // Both positions are counted from where the plan's origin projects, so
    // each mark's rounded coordinate is the same on every segment.
    const double r = distanceAlong(Location2(0.001, 0.001));
    const lengthFormat format = getPrimaryFormat(plan);
    // Rounding the coordinates rather than the length keeps neighbouring numbers in step with
    // their total. Rounded to whole units, marks at 0, 1.4 and 2.8 become 0, 1 and 3, so the
    // segments show 1 and 2 and the whole shows 3; rounding each length would show 1 and 1.
    return std::fabs(format.roundToResolution(pb - r) - format.roundToResolution(pa - r));
}

// The second text is made from the same value as the first but gets neither sign. The exact length
// serves just to tell whether and which way the value was rounded.
void dimenLine::segmentTexts(const basePlan* plan, double value, double exact, DimensionTextLayout& layout) const
{
    const lengthFormat primary = getPrimaryFormat(plan);
    layout.text = primary.format(value);
    layout.twoTexts = showsSecondary(plan);
    layout.text2 = layout.twoTexts ? getSecondaryFormat(plan).format(value) : std::string();
    if (nearlyEqual(exact, value, 10000.0)) {
        return;
    }
    // A rounded number tells which way it was rounded and that it is near.
    if (showsRoundingSign(plan)) {
        // The sign tells where the true length lies: a shown 3 for an exact 3.2 becomes "3 +", and
        // with the approximate sign as well "~3 +".
        layout.text += exact > value ? " +" : " -";
    }
    if (showsApproximateSign(plan)) {
        layout.text = "~" + layout.text;
    }
}

// Tells whether mark i has room for a terminator on the side of the next or the previous segment.
// The marks must be in order of position, since a segment running backwards has a negative length
// and fails the test.
bool dimenLine::terminatorFits(const basePlan* plan, size_t i, int size, bool towardsNext) const
{
    if (plan == nullptr || mMarks.empty()) {
        return false;
    }
    const size_t last = mMarks.size() - 1;
    if (size == kDefaultArrowSize) {
        uint8_t style = 0;
        int16_t defaultSize = 0;
        byLayerColor colour;
        // The plan hands out its three defaults together; the style and colour are not used here.
        plan->getDimensionArrowDefaults(style, defaultSize, colour);
        size = defaultSize;
    }
    // The small deduction lets a segment exactly as long as the terminator pass. With size 2 and a
    // fine increment of 0.5 the need is 0.99.
    double g = size * plan->getFineIncrement() - 0.01;
    const bool symmetric = getArrowLength(plan, getArrowStyle(plan), getArrowSize(plan), 2) != 0.0;
    const auto segment = [&](size_t from) { return mMarks[from + 1].mPosition - mMarks[from].mPosition; };
    if (!symmetric) {
        // A terminator that is not symmetric asks for twice the room, so that the segment can take
        // one at each end: 1.98 in the same example.
        g *= 2.0;
    } else if (i > 0 && i < last && (segment(i - 1) < g || segment(i) < g)) {
        // A symmetric terminator on an inner mark reaches into both segments, so a lack of room on
        // either side rules it out for both directions. The first and last marks have one
        // neighbour and skip this test.
        return false;
    }
    if (towardsNext) {
        return i < last && segment(i) >= g;
    }
    return i > 0 && i <= last && segment(i - 1) >= g;
}

// The segment number is that of its end mark, so it runs from 1 to the last mark; with any other
// number the record is left as it was. Text height, offset, gap, arrow lengths and the reversed
// flag must be filled in beforehand. The texts, anchors and line pieces are the result.
void dimenLine::layoutSegmentText(const basePlan* plan, DimensionTextLayout& layout) const
{
    const size_t i = static_cast<size_t>(layout.segment);
    if (i == 0 || i >= mMarks.size()) {
        return;
    }
    // A measuring function set by the caller is kept, so the texts can be measured with another
    // font.
    if (!layout.measure) {
        layout.measure = measureWithDefaultFont;
    }
    const double p0 = mMarks[i - 1].mPosition;
    const double p1 = mMarks[i].mPosition;
    const double lengthBefore = p1 - p0;
    const double lengthAfter = i + 1 < mMarks.size() ? mMarks[i + 1].mPosition - p1 : 0.0;
    const Vector2 d = getDirection();
    const Location2 segmentStart = layoutAlong(mBaseSegment.getStart(), d, p0);
    const double length = std::fabs(p0 - p1);
    const double arrowPad = terminatorFits(plan, i, getArrowSize(plan), false)
                                ? getArrowSize(plan) * (plan != nullptr ? plan->getFineIncrement() : 0.0)
                                : 0.0;
    layout.twoTexts = false;
    segmentTexts(plan, segmentValue(plan, i - 1, i, layout.rawValues), std::fabs(p1 - p0), layout);
    const bool transient = kindIsTransient(mKind);

    double w = 0.0;
    double widest = 0.0;
    // Both results are half widths: w for the first text, widest for the wider of the two. They
    // have to be taken again after each change of height.
    const auto measureTexts = [&] {
        w = layout.measure(layout.text, std::fabs(layout.textHeight)) / 2.0;
        widest = w;
        if (layout.twoTexts) {
            widest = std::max(widest, layout.measure(layout.text2, std::fabs(layout.textHeight)) / 2.0);
        }
    };
    measureTexts();
    // An edit's own line makes its number smaller until it fits, a few
    // times at most.
    while (transient && layout.shrinks < 3 && length > 0.0 && w > 0.0 && length < 2.2 * w + 2.0 * arrowPad) {
        // The terminator room does not shrink with the text, so one pass may not be enough. With
        // length 8, w 4 and arrowPad 1, the need is 10.8 and the factor 0.74; if the width follows
        // the height, the need is then about 8.5 and a second pass runs.
        const double factor = length / (2.2 * w + 2.0 * arrowPad);
        layout.textHeight *= factor;
        // The offset is scaled with the height, so the number keeps its position relative to the
        // line.
        layout.textOffset *= factor;
        ++layout.shrinks;
        measureTexts();
    }

    const Vector2& manual = mMarks[i].mTextOffset;
    // A shift counts as made only when its product with the length is non-zero; a direction with
    // zero length is no move.
    const bool moved = manual.dx * manual.length != 0.0 || manual.dy * manual.length != 0.0;
    const Location2 manualShift(manual.dx * manual.length, manual.dy * manual.length);
    const int32_t placement = getTextPlacement(plan);
    layout.broken = false;
    // The line is cut for a single number placed on it, and only with a tenth to spare: a text 10
    // wide has widest 5 and needs a length of 11. With length 20 and a gap of 2 the cut runs from
    // 4 to 16.
    if (!layout.twoTexts && placement == 0 && length >= 2.2 * widest) {
        const double half = widest + layout.textGap / 2.0;
        Location2 first = layoutAlong(segmentStart, d, length / 2.0 - half);
        Location2 second = layoutAlong(segmentStart, d, length / 2.0 + half);
        layout.broken = true;
        if (moved) {
            // The line is cut under a moved number only while it still lies
            // on the line.
            const Location2 middle(layoutAlong(segmentStart, d, length / 2.0).x + manualShift.x,
                                   layoutAlong(segmentStart, d, length / 2.0).y + manualShift.y);
            const pvector segment(segmentStart, Vector2(d.dx, d.dy, length));
            const double side =
                std::fabs((segmentStart.y - middle.y) * d.dx - (segmentStart.x - middle.x) * d.dy);
            const double at = segment.distanceAlong(STARTV, middle);
            // The moved number counts as on the line when its middle is within a quarter of the
            // text height of it and between the segment's ends. The cut then follows the number;
            // otherwise the line is drawn whole.
            if (side <= std::fabs(layout.textHeight) / 4.0 && at >= 0.0 && at <= length) {
                const double shift = at - length / 2.0;
                first = layoutAlong(segmentStart, d, length / 2.0 - half + shift);
                second = layoutAlong(segmentStart, d, length / 2.0 + half + shift);
            } else {
                layout.broken = false;
            }
        }
        if (layout.broken) {
            // Each piece runs from the cut outwards and stops short of its mark by the arrow
            // length, so the line does not run through the terminator.
            layout.piece1 = pvector(first, layoutAlong(segmentStart, d, layout.arrowStart));
            layout.piece2 = pvector(second, layoutAlong(segmentStart, d, length - layout.arrowEnd));
        }
    }

    const double e = layout.reversed ? 1.0 : -1.0;
    // The anchor is where the text starts, half a width before the middle, or half a width after
    // it when the text runs against the line. For length 20 and w 5 that is 5, or 15 when
    // reversed.
    layout.anchor = layoutAlong(segmentStart, d, length / 2.0 + e * w);
    const double g = layout.textOffset;
    // The text box is 1.55 heights deep and hangs from the anchor, and the offset is half a
    // height, so this lift centres the box on the line.
    double off = layout.textOffset * 1.55;
    double off2 = 0.0;
    // A single number moved by hand skips the automatic placement: its shift counts from the
    // centred position. Two texts are still stacked first and then shifted together.
    if (!moved || layout.twoTexts) {
        if (layout.twoTexts) {
            const double f = off;
            // In units of g a text box is 3.1 deep and off starts at 1.55. Placement 1 puts the
            // tops at 6.65 and 3.25, both boxes above the line; placement 2 puts them at -0.15 and
            // -3.55, both below; otherwise 3.25 and -0.15 leave one on each side, 0.15 clear of
            // the line.
            if (placement == 1) {
                off = f + 5.1 * g;
                off2 = f + 1.7 * g;
            } else if (placement == 2) {
                off = f - 1.7 * g;
                off2 = f - 5.1 * g;
            } else {
                off = f + 1.7 * g;
                off2 = f - 1.7 * g;
            }
        } else if (!transient && length < 2.0 * arrowPad + 2.2 * widest) {
            // No room between the terminators: past the end mark when the
            // next segment has room, else before the start when this one
            // has; lifted off the line in every case.
            const double shift = length / 2.0 + 1.5 * widest;
            // The next segment must be longer than four full widths of the text, so that the
            // number set down there does not crowd its own: with widest 5, longer than 40.
            if (8.0 * widest < lengthAfter) {
                layout.anchor = layoutAlong(layout.anchor, d, shift);
            } else if (8.0 * widest < lengthBefore) {
                layout.anchor = layoutAlong(layout.anchor, d, -shift);
            }
            off += 1.7 * g;
        } else if (placement == 1) {
            off += 1.7 * g;
        } else if (placement == 2) {
            off -= 1.7 * g;
        }
    }
    if (layout.twoTexts) {
        const double w2 = layout.measure(layout.text2, std::fabs(layout.textHeight)) / 2.0;
        // The difference of the half widths centres the second text on the first. With w 5 and w2
        // 3 it starts 2 further along its run.
        layout.anchor2 = layoutAcross(layoutAlong(layout.anchor, d, (w2 - w) * e), d, off2);
        layout.anchor2 = Location2(layout.anchor2.x + manualShift.x, layout.anchor2.y + manualShift.y);
    }
    layout.anchor = layoutAcross(layout.anchor, d, off);
    layout.anchor = Location2(layout.anchor.x + manualShift.x, layout.anchor.y + manualShift.y);
    // An uncut segment is one piece over its full length, without deducting the arrows. The second
    // piece is not set in this case and must not be read.
    if (!layout.broken) {
        layout.piece1 = pvector(segmentStart, Vector2(d.dx, d.dy, length));
    }
}

// The cap holds for the screen and not for printing. A height of 6 at 20 pixels per unit would be
// 120 pixels, so 50 / 20 = 2.5 is returned.
double dimenLine::getTextHeightFor(double pixelsPerUnit, bool screen) const
{
    double h = getTextHeight();
    if (screen && pixelsPerUnit > 0.0 && h * pixelsPerUnit > kMaxTextPixels) {
        h = kMaxTextPixels / pixelsPerUnit;
    }
    return h;
}

namespace {

// The layout record of a segment as drawing and hit tests begin it.
DimensionTextLayout startLayout(const dimenLine& line, const basePlan* plan, double pixelsPerUnit, bool screen,
                                size_t segment)
{
    DimensionTextLayout layout;
    layout.segment = static_cast<int32_t>(segment);
    layout.rawValues = plan != nullptr && plan->hasDisplayOptionBit(kOptionRawValues);
    const double t = getArrowLength(plan, line.getArrowStyle(plan), line.getArrowSize(plan), 1);
    // Both ends begin with the full arrow length; drawing replaces these with what it really drew
    // at each end.
    layout.arrowStart = t;
    layout.arrowEnd = t;
    layout.textHeight = line.getTextHeightFor(pixelsPerUnit, screen);
    layout.reversed = turnsTextAlongLine(line.getBaseSegment().getVector());
    // The sign follows the reading direction: for a reversed text the left normal of the line
    // points down the text, so a negative offset lifts it.
    layout.textOffset = layout.reversed ? -layout.textHeight / 2.0 : layout.textHeight / 2.0;
    layout.textGap = layout.textHeight * 0.5 * 1.667;
    return layout;
}

// The box of a text from its start point along the direction: as long as
// the text and 1.55 heights deep, hanging from its top edge.
std::array<Location2, 4> textBox(const Location2& start, const Vector2& d, bool reversed, double width, double height)
{
    const Vector2 run = reversed ? Vector2(-d.dx, -d.dy, 1.0) : Vector2(d.dx, d.dy, 1.0);
    const double depth = 1.55 * std::fabs(height);
    const Location2 a = start;
    const Location2 b = layoutAlong(a, run, width);
    // Down the text, which is right of its run.
    const Location2 c(b.x + run.dy * depth, b.y - run.dx * depth);
    const Location2 e(a.x + run.dy * depth, a.y - run.dx * depth);
    // The corners go round the box in order, which the hit test needs since it takes neighbouring
    // entries as edges.
    return {a, b, c, e};
}

double distanceToSegment(const Location2& p, const Location2& a, const Location2& b)
{
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // A segment without length is treated as its start point, which avoids dividing by zero.
    double t = len2 > 0.0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// 0 inside the box, else the distance to its nearest edge.
double distanceToBox(const Location2& p, const std::array<Location2, 4>& box)
{
    bool inside = true;
    double sign = 0.0;
    for (size_t k = 0; k < 4; ++k) {
        const Location2& a = box[k];
        const Location2& b = box[(k + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // The point is inside when it lies on the same side of all four edges, whichever way round
        // the corners run. A zero product, with the point on an edge's line, does not decide
        // anything.
        if (cross != 0.0) {
            if (sign == 0.0) {
                sign = cross;
            } else if ((cross > 0.0) != (sign > 0.0)) {
                inside = false;
            }
        }
    }
    if (inside) {
        return 0.0;
    }
    double best = distanceToSegment(p, box[0], box[1]);
    for (size_t k = 1; k < 4; ++k) {
        best = std::min(best, distanceToSegment(p, box[k], box[(k + 1) % 4]));
    }
    return best;
}

// Each segment of the line becomes one aligned dimension entity of the
// drawing: between the marks' object points, its line through the end
// mark's point, its text at the segment's number.
void exportDimensionSegments(const dimenLine& line, const basePlan* plan, DWGDirectToolkit::DWGDirectContext& dwg)
{
    using namespace DWGDirectToolkit;
    Toolkit* toolkit = dwg.getToolkit();
    if (toolkit == nullptr) {
        return;
    }
    const double scale = dwg.unitScale;
    const auto point = [scale](const Location2& p) { return Point3d(p.x * scale, p.y * scale, 0.0); };
    DimensionOverrides overrides;
    // The arrow size counts fine increments and is turned into drawing units here; 0.0625 stands
    // in for the increment when there is no plan.
    overrides.arrowSize = line.getArrowSize(plan) * (plan != nullptr ? plan->getFineIncrement() : 0.0625) * scale;
    // Taken without the screen's pixel cap, since the drawing is not tied to a zoom.
    overrides.textHeight = line.getTextHeight() * scale;
    const std::vector<dimenMark>& marks = line.getMarks();
    // Writing the bound as m + 1 keeps an empty list from wrapping around. Neighbours in the list
    // are taken as the ends of a segment, so the marks have to be sorted by now.
    for (size_t m = 0; m + 1 < marks.size(); ++m) {
        const Location2 b = line.markLinePoint(m + 1);
        const Location2 text = line.getSegmentTextPoint(m, m + 1);
        std::optional<AlignedDimension> entity;
        const Segment3d extension(point(line.markObjectPoint(m)), point(line.markObjectPoint(m + 1)));
        toolkit->addAlignedDimension(entity, extension, point(b), point(text), overrides);
    }
}

} // namespace

// Lays the segment out as on the screen and returns the outlines of its texts. The segment is
// again the number of its end mark; a false result leaves both boxes unset.
bool dimenLine::getTextBoxes(const basePlan* plan, double pixelsPerUnit, size_t segment,
                             std::array<Location2, 4>& box, std::array<Location2, 4>& box2) const
{
    if (plan == nullptr || segment == 0 || segment >= mMarks.size()) {
        return false;
    }
    DimensionTextLayout layout = startLayout(*this, plan, pixelsPerUnit, true, segment);
    layoutSegmentText(plan, layout);
    const Vector2 d = getDirection();
    // The height is read back from the record, because the layout may have made the text smaller.
    box = textBox(layout.anchor, d, layout.reversed, layout.measure(layout.text, std::fabs(layout.textHeight)),
                  layout.textHeight);
    // With one text the second box repeats the first, so callers can use both without asking how
    // many there are.
    box2 = layout.twoTexts ? textBox(layout.anchor2, d, layout.reversed,
                                     layout.measure(layout.text2, std::fabs(layout.textHeight)), layout.textHeight)
                           : box;
    return true;
}

void dimenLine::addToBounds(TovelView* view, BoundingBox& box) const
{
    // The line's own plan comes first and the view's plan is the fallback.
    const basePlan* plan = mPlan != nullptr ? mPlan : (view != nullptr ? view->getBasePlanPtr() : nullptr);
    if (mMarks.empty()) {
        box.extendSegment(mBaseSegment);
        return;
    }
    const double fine = plan != nullptr ? plan->getFineIncrement() : 0.0625;
    const double margin = getArrowSize(plan) * fine * 1.05;
    // Without a plan the terminators are taken as symmetric, which gives the larger box.
    const bool symmetric = plan == nullptr || getArrowLength(plan, getArrowStyle(plan), getArrowSize(plan), 2) != 0.0;
    double first = mMarks.front().mPosition;
    double last = first;
    // The smallest and largest positions are searched for because the marks need not be in order
    // here.
    for (const dimenMark& mark : mMarks) {
        first = std::min(first, mark.mPosition);
        last = std::max(last, mark.mPosition);
    }
    if (symmetric) {
        // Symmetric terminators stick out beyond the end marks, so the line is lengthened at both
        // ends.
        first -= margin;
        last += margin;
    }
    const Vector2 d = getDirection();
    for (const double at : {first, last}) {
        const Location2 p = layoutAlong(mBaseSegment.getStart(), d, at);
        box.extendXY(layoutAcross(p, d, margin));
        box.extendXY(layoutAcross(p, d, -margin));
    }
    // Without a view there is no scale for the texts, so the box covers just the line and its
    // margin.
    if (view == nullptr) {
        return;
    }
    for (const dimenMark& mark : mMarks) {
        if (mPlan != nullptr) {
            box.extendBox(mark.getBounds(*this));
        } else {
            box.extendSegment(mark.getExtensionLine(plan, *this));
        }
    }
    // The absolute value is taken because a mirrored axis has a negative scale.
    const double pixelsPerUnit = std::fabs(view->getTransform().getScaleX());
    for (size_t i = 1; i < mMarks.size(); ++i) {
        std::array<Location2, 4> first4;
        std::array<Location2, 4> second4;
        if (getTextBoxes(plan, pixelsPerUnit, i, first4, second4)) {
            for (const Location2& corner : first4) {
                box.extendXY(corner);
            }
            for (const Location2& corner : second4) {
                box.extendXY(corner);
            }
        }
    }
}

// Here i is the mark where the segment starts, while the text layout counts by the mark where it
// ends; callers pass one less. The answer is yes when both marks lie on one wall that crosses the
// line at a right angle, the flag is set and the kind is listed.
bool dimenLine::isWallThicknessSegment(size_t i) const
{
    if (i + 1 >= mMarks.size() || mMarks[i].object == nullptr || mMarks[i].object != mMarks[i + 1].object) {
        return false;
    }
    const auto* wall = dynamic_cast<const Wall*>(mMarks[i].object);
    if (wall == nullptr || (mFlags & kFlagNoThicknessNumbers) == 0) {
        return false;
    }
    switch (mKind) {
    case kDimenUnset:
    case kDimenManual:
    case kDimenTransientA:
    case kDimenTransientB:
    case kDimenFromMode2:
    case kDimenFromMode5:
        return wall->getDirection().isPerpendicularTo(mBaseSegment.getVector(), 0.0001);
    default:
        return false;
    }
}

Location2 dimenLine::markLinePoint(size_t i) const
{
    return layoutAlong(mBaseSegment.getStart(), getDirection(), mMarks.at(i).mPosition);
}

Location2 dimenLine::markObjectPoint(size_t i) const
{
    const Vector2 n = getRightPerpendicular();
    // The distance is measured along the line's right perpendicular, so a negative one puts the
    // object on the left side.
    return layoutAlong(markLinePoint(i), n, mMarks.at(i).mDistance);
}

void dimenLine::findHit(FindInfo& info, FindInfoResult& result)
{
    double pixelsPerUnit = 1.0;
    if (info.mView != nullptr) {
        // Without a view one unit counts as one pixel.
        pixelsPerUnit = std::fabs(info.mView->getTransform().getScaleX());
    }
    double distance = 0.0;
    if (hitDistance(info.getBasePlanPtr(), pixelsPerUnit, info.mPoint, info.mTolerance, distance) != 0) {
        // The result is written only on a hit, so a miss leaves the caller's distance alone.
        result.mDistance = distance;
    }
}

// Returns 2 for an extension line, 3 for a number, 1 for the line itself and 0 for a miss, in
// which case distance is not changed.
int32_t dimenLine::hitDistance(const basePlan* plan, double pixelsPerUnit, const Location2& point, double tolerance,
                               double& distance) const
{
    // Extension lines first, then numbers, then the line itself.
    double best = tolerance;
    int32_t found = 0;
    const basePlan* own = mPlan != nullptr ? mPlan : plan;
    for (const dimenMark& mark : mMarks) {
        const pvector extension = mark.getExtensionLine(own, *this);
        const double dist = distanceToSegment(point, extension.getStart(), extension.getEndPoint(ENDV));
        // A mark at zero distance has no extension line to hit. A distance equal to the tolerance
        // still counts, and among equal ones the later mark wins.
        if (mark.mDistance != 0.0 && dist <= best) {
            best = dist;
            found = 2;
        }
    }
    // Order beats nearness: a point inside a number but within tolerance of an extension line is
    // reported as the extension line.
    if (found == 0) {
        for (size_t i = 1; i < mMarks.size(); ++i) {
            std::array<Location2, 4> box;
            std::array<Location2, 4> box2;
            // A wall thickness segment is skipped because drawing leaves out its number.
            if (isWallThicknessSegment(i - 1) || !getTextBoxes(own, pixelsPerUnit, i, box, box2)) {
                continue;
            }
            const double dist = std::min(distanceToBox(point, box), distanceToBox(point, box2));
            if (dist <= best) {
                best = dist;
                found = 3;
            }
        }
    }
    if (found == 0) {
        const double dist = distanceToSegment(point, mBaseSegment.getStart(), getEndPoint());
        if (dist <= best) {
            best = dist;
            found = 1;
        }
    }
    if (found != 0) {
        distance = best;
    }
    return found;
}

// Returns the index of the mark where the segment starts, or -1. When numbers overlap under the
// point, the later segment wins.
int32_t dimenLine::hitSegmentText(const basePlan* plan, double pixelsPerUnit, const Location2& point,
                                  double tolerance) const
{
    const basePlan* own = mPlan != nullptr ? mPlan : plan;
    int32_t found = -1;
    double best = tolerance;
    for (size_t i = 1; i < mMarks.size(); ++i) {
        std::array<Location2, 4> box;
        std::array<Location2, 4> box2;
        if (!getTextBoxes(own, pixelsPerUnit, i, box, box2)) {
            continue;
        }
        // Only the first text counts, so a point on the second number alone is a miss unless it is
        // within tolerance of the first.
        const double dist = distanceToBox(point, box);
        if (dist <= best) {
            best = dist;
            found = static_cast<int32_t>(i - 1);
        }
    }
    return found;
}

void dimenLine::drawObject(drawingContext& context)
{
    const basePlan* plan = mPlan;
    if (plan == nullptr) {
        if (TovelView* view = context.getViewPtr()) {
            plan = view->getBasePlanPtr();
        }
    }
    if (kindIsTransient(mKind) && context.isPrinting()) {
        return;
    }
    // Comes before the checks of plan and marks, so the feedback is drawn even when either is
    // lacking.
    if (drawsEndsFeedback()) {
        drawEndsFeedback(context);
        return;
    }
    if (mMarks.size() < 2 || plan == nullptr) {
        return;
    }
    // An edit's own line shows only as its feedback.
    if (kindIsTransient(mKind) && (!context.isSingleColorMode() || context.isPrinting())) {
        return;
    }
    const double pixelsPerUnit = context.toDeviceLength(1.0);
    // Written as a negation so that a scale that is not a number is turned away along with zero
    // and negative ones.
    if (!(pixelsPerUnit > 0.0)) {
        return;
    }
    keepOffset();
    auto* dwg = dynamic_cast<DWGDirectToolkit::DWGDirectContext*>(&context);
    if (dwg != nullptr && dwg->nativeDimensions) {
        std::vector<dimenMark> before = mMarks;
        // Segments are made of neighbours in the list, so the marks are sorted for the export and
        // restored before returning. The stable sort keeps marks at the same position in their
        // given order.
        std::stable_sort(mMarks.begin(), mMarks.end(), dimenMarkLess);
        exportDimensionSegments(*this, plan, *dwg);
        mMarks = std::move(before);
        return;
    }
    // Drawn in order of position; the marks' order is put back after.
    const std::vector<dimenMark> before = mMarks;
    std::stable_sort(mMarks.begin(), mMarks.end(), dimenMarkLess);
    const bool transparent = context.isTransparentBackground();
    // Set for the whole drawing and put back at the end. From here on a return has to restore both
    // this setting and the marks.
    context.setTransparentBackground(true);

    const bool screen = !context.isPrinting();
    const double height = getTextHeightFor(pixelsPerUnit, screen);
    const uint8_t style = getArrowStyle(plan);
    const int16_t size = getArrowSize(plan);
    const byLayerColor arrowColour = getArrowColor(plan);
    const double t = getArrowLength(plan, style, size, 1);
    const bool symmetric = getArrowLength(plan, style, size, 2) != 0.0;
    const rgbColor colour = context.resolvePenColor(context.getColor());
    const Vector2 d = getDirection();
    const size_t n = mMarks.size();
    // Remembers which marks got a terminator towards the next segment; the next mark needs it to
    // shorten its line, and the same mark to avoid a second symmetric terminator.
    std::vector<bool> forwardDrawn(n, false);
    for (size_t m = 0; m < n; ++m) {
        const Location2 pt = markLinePoint(m);
        const bool skipBefore = m > 0 && isWallThicknessSegment(m - 1);
        // Drawn for every mark, also at a wall thickness segment, where the line, its terminators
        // and its number are left out.
        mMarks[m].drawExtensionLine(plan, context, *this, false);
        if (m + 1 < n && !isWallThicknessSegment(m) && terminatorFits(plan, m, size, true)) {
            drawTerminator(context, plan, pvector(pt, Vector2(-d.dx, -d.dy, 1.0)), style, size, arrowColour, true);
            forwardDrawn[m] = true;
        }
        if (m == 0 || skipBefore) {
            continue;
        }
        bool backward = false;
        // A symmetric terminator looks the same from both sides, so one already drawn towards the
        // next segment serves this side as well.
        if (terminatorFits(plan, m, size, false) && !(symmetric && forwardDrawn[m])) {
            drawTerminator(context, plan, pvector(pt, Vector2(d.dx, d.dy, 1.0)), style, size, arrowColour, true);
            backward = true;
        }
        DimensionTextLayout layout = startLayout(*this, plan, pixelsPerUnit, screen, m);
        layout.textHeight = height;
        layout.textOffset = layout.reversed ? -height / 2.0 : height / 2.0;
        layout.textGap = height * 0.5 * 1.667;
        layout.arrowStart = forwardDrawn[m - 1] || (symmetric && m - 1 > 0) ? t : 0.0;
        // The line is shortened at this end by the arrow length only where a terminator stands;
        // otherwise it runs right up to the mark.
        layout.arrowEnd = backward || (symmetric && forwardDrawn[m]) ? t : 0.0;
        layoutSegmentText(plan, layout);
        if (layout.broken) {
            context.drawLine(layout.piece1.getStart(), layout.piece1.getEndPoint(ENDV));
            context.drawLine(layout.piece2.getStart(), layout.piece2.getEndPoint(ENDV));
        } else {
            context.drawLine(layout.piece1.getStart(), layout.piece1.getEndPoint(ENDV));
        }
        // The text runs along the line, or against it to stay upright.
        double angle = std::atan2(d.dy, d.dx) * 180.0 / M_PI + (layout.reversed ? 180.0 : 0.0);
        // The view's rotation is added because the text angle is given separately from the
        // transformed points.
        angle += context.getTransform().getTransform().getRotationDegrees();
        angle = std::fmod(angle, 360.0);
        // fmod keeps the sign of its argument, so -90 is brought to 270 here.
        if (angle < 0.0) {
            angle += 360.0;
        }
        // Read after the layout, which may have made the number of a transient line smaller.
        const double shown = std::fabs(layout.textHeight);
        const fontObj font;
        const fontClass textStyle(context, font, 0, colour, 0, angle, shown);
        for (int k = 0; k < (layout.twoTexts ? 2 : 1); ++k) {
            textRecord record;
            record.position = k == 0 ? layout.anchor : layout.anchor2;
            record.text = k == 0 ? layout.text : layout.text2;
            record.size = shown;
            record.alignment = 0;
            context.drawText(record);
        }
    }
    context.setTransparentBackground(transparent);
    // Puts the marks back in their own order, so that drawing does not change which index belongs
    // to which mark.
    mMarks = before;
}
