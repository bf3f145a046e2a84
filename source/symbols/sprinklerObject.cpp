// Sprinkler heads: the spray outline, its drawing, bounds, distances and
// stored form; sprinkler lines: their materials-list row.
#include "symbols/sprinklerObject.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/circle.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/pvector.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"

namespace {

constexpr int32_t kSprinklerRowCategory = 26;
constexpr int8_t kLengthRowType = 11;
constexpr int kSprinklerHeadText = 8785;
constexpr int kSprinklerLineText = 8781;
constexpr double kSprayPi = 3.141592653589793;

// Positive degrees turn counter-clockwise and the length is kept: (1, 0) turned by 90 gives (0,
// 1).
Location2 sprayTurned(const Location2& d, double degrees)
{
    const double a = degrees * kSprayPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return Location2(d.x * c - d.y * s, d.x * s + d.y * c);
}

Location2 stepAlong(const Location2& from, const Location2& direction, double length)
{
    return Location2(from.x + direction.x * length, from.y + direction.y * length);
}

double sprayPointDistance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Location2 nearestOnSprayLine(const Location2& a, const Location2& b, const Location2& p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    // A line without length would divide by zero below, and its one point is the answer.
    if (squared == 0.0) {
        return a;
    }
    // The clamp keeps the result between the ends. From (0, 0) to (10, 0), the point (12, 3) gives
    // 1.2, which becomes 1, so the end (10, 0) is returned.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0);
    return Location2(a.x + dx * t, a.y + dy * t);
}

// The shortest decimal text that reads back as the value ("90", "22.5").
std::string sprayDecimalText(double value)
{
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no closing null, so the end pointer it returns bounds the text.
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

// Whether the arc outline is a full circle.
bool isFullSprayCircle(double arc)
{
    // The comparison is exact: 359.5 is still drawn and measured as a wedge.
    return arc == 0.0 || arc == 360.0;
}

} // namespace

sprinklerObject::sprinklerObject(const sprinklerObject& other)
    : baseSymbol(other), FillInterface(other), mSprayRadius(other.mSprayRadius), mSprayArc(other.mSprayArc),
      mFill(other.mFill)
{
}

sprinklerObject::sprinklerObject(pictIO& reader, libSymbolElement* element) : baseSymbol(reader.getDocument())
{
    readLibraryRecord(reader, element, kType, "A sprinkler head was expected in the record file.");
}

baseSymbol* sprinklerObject::clone(bool detach, Document* target) const
{
    auto copy = std::make_unique<sprinklerObject>(target);
    copyInto(*copy, detach, target);
    // Radius, arc and fill belong to this class and are copied by hand. A new field needs its line
    // here, in the copy constructor and in operator==, and in read and write if it is stored.
    copy->mSprayRadius = mSprayRadius;
    copy->mSprayArc = mSprayArc;
    copy->mFill = mFill;
    return copy.release();
}

// --- Stored form ------------------------------------------------------------------------------

baseIOStream& sprinklerObject::read(baseIOStream& stream)
{
    baseSymbol::read(stream);
    // The spray is read into locals and assigned at the end, so a refused radius or arc leaves the
    // old spray in place. The symbol part has been replaced by then.
    const double radius = stream.readDouble();
    const double arc = stream.readDouble();
    if (!std::isfinite(radius) || !std::isfinite(arc)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A sprinkler head's spray is not a number.");
    }
    // A stream from before the fill was stored gives the head a newly built fillStyle, not the one
    // it held.
    fillStyle fill;
    if (stream.getVersion() >= kVersionSprinklerFill) {
        fill.read(stream);
    }
    mSprayRadius = radius;
    mSprayArc = arc;
    mFill = fill;
    return stream;
}

baseIOStream& sprinklerObject::write(baseIOStream& stream)
{
    baseSymbol::write(stream);
    stream.writeDouble(mSprayRadius);
    stream.writeDouble(mSprayArc);
    // The fill is written without a version check, last, where read looks for it.
    mFill.write(stream);
    return stream;
}

// --- The spray ----------------------------------------------------------------------------------

bool sprinklerObject::getPlacement(Location2& centre, Location2& facing) const
{
    // The cast gives null both for no owner and for an owner that is not a cabinet. In either case
    // centre and facing are left untouched, so callers must test the result before using them.
    const auto* owner = dynamic_cast<const cabinet*>(getOwner());
    if (owner == nullptr) {
        return false;
    }
    const pvector& line = owner->getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    centre = line.getStart();
    facing = Location2(d.dx, d.dy);
    return true;
}

std::unique_ptr<polyLineS2> sprinklerObject::buildSprayOutline() const
{
    Location2 c;
    Location2 d;
    if (!getPlacement(c, d)) {
        return nullptr;
    }
    const double r = std::fabs(mSprayRadius);
    // A negative radius turns the wedge round, so that it opens towards the facing direction. Its
    // size comes from the absolute value.
    if (mSprayRadius < 0.0) {
        d = Location2(-d.x, -d.y);
    }
    std::unique_ptr<polyLineS2> outline;
    if (isFullSprayCircle(mSprayArc)) {
        // The line handed to the circle is a diameter: with a radius of 120 it starts 120 before
        // the centre and is 240 long.
        const circle round(pvector(stepAlong(c, d, -r), Vector2(d.x, d.y, 2.0 * r)), 2.0 * r);
        outline.reset(round.toPolyLine());
        if (outline == nullptr) {
            return nullptr;
        }
    } else {
        outline = std::make_unique<polyLineS2>();
        // The wedge is centred on the direction opposite to d. With d at 0 degrees and an arc of
        // 90, the first side lies at 135 degrees and the second at 225.
        const Location2 first = stepAlong(c, sprayTurned(d, 180.0 - mSprayArc / 2.0), r);
        const Location2 second = stepAlong(c, sprayTurned(d, 180.0 + mSprayArc / 2.0), r);
        const double start = std::atan2(first.y - c.y, first.x - c.x);
        // The end is counted on from the start and not taken from the second point by atan2, which
        // would give -135 degrees for 225, an end below the start of 135.
        const double end = start + mSprayArc * kSprayPi / 180.0;
        // The three edges form one chain, from the centre out, along the arc and back to the
        // centre, so their order matters.
        outline->appendEdge(new Line(pvector(c, first)));
        outline->appendEdge(new cirArc(c, r, start, end, false));
        outline->appendEdge(new Line(pvector(second, c)));
    }
    outline->setClosed(true);
    outline->setLayerId(kSprayLayer);
    outline->setFill(mFill);
    const byLayerColor& stored = mFill.getStoredColor();
    // The colour is worked out against the present background, while the by-layer mark is carried
    // over from the stored colour.
    outline->setByLayerColor(byLayerColor(mFill.getColor(WindUtilState::getBackgroundColor()), stored.isByLayer()));
    return outline;
}

void sprinklerObject::drawSpray(drawingContext& context)
{
    if (!context.isLayerDisplayed(kSprayLayer)) {
        return;
    }
    const std::unique_ptr<polyLineS2> outline = buildSprayOutline();
    if (outline == nullptr) {
        return;
    }
    drawingContext::layerSelector layer(context, kSprayLayer);
    outline->drawObject(context);
}

void sprinklerObject::drawAt(drawingContext& context, const Location2& position, const Location2& direction,
                             int16_t layer)
{
    // The filled spray goes first, so that it does not cover the symbol.
    drawSpray(context);
    baseSymbol::drawAt(context, position, direction, layer);
}

void sprinklerObject::addToBounds(TovelView* view, BoundingBox& box) const
{
    baseSymbol::addToBounds(view, box);
    Location2 c;
    Location2 d;
    if (box.kind == BoundingBox::kAllAxes || !getPlacement(c, d)) {
        return;
    }
    // The outline's own extent: the whole arc, not only its chord.
    const double r = std::fabs(mSprayRadius);
    if (isFullSprayCircle(mSprayArc)) {
        box.extendCircle(c, r);
        return;
    }
    if (mSprayRadius < 0.0) {
        d = Location2(-d.x, -d.y);
    }
    // The centre is not added here, since only the angle is wanted. It must match the start angle
    // in buildSprayOutline, or the bounds would no longer fit the drawing.
    const Location2 first = sprayTurned(d, 180.0 - mSprayArc / 2.0);
    const double start = std::atan2(first.y, first.x);
    // The straight sides need no step of their own: they run between the centre and the ends of
    // the arc.
    box.extendXY(c);
    box.extendArc(start, start + mSprayArc * kSprayPi / 180.0, c, r);
}

void sprinklerObject::findHit(FindInfo& info, FindInfoResult& result)
{
    baseSymbol::findHit(info, result);
    if (info.mLayerSet == nullptr ||
        !info.mLayerSet->displays(kSprayLayer, info.mLayerSet->getLayerConst(kSprayLayer)->isDisplayed())) {
        return;
    }
    // The symbol has answered by now, so the spray can only lower the distance. Without an owner
    // sprayDistance gives the largest double, which changes nothing.
    const double before = result.mDistance;
    result.mDistance = std::min(before, sprayDistance(info.mPoint));
}

Location2 sprinklerObject::nearestOutlinePoint(const Location2& c, const Location2& facing, const Location2& p) const
{
    const double r = std::fabs(mSprayRadius);
    const Location2 d = mSprayRadius < 0.0 ? Location2(-facing.x, -facing.y) : facing;
    const double away = sprayPointDistance(p, c);
    if (isFullSprayCircle(mSprayArc)) {
        // At the centre the whole circle is equally near and the division below would be by zero,
        // so the point along the facing direction is taken.
        if (away == 0.0) {
            return stepAlong(c, d, r);
        }
        // The point is moved along its ray onto the circle. With the centre at (0, 0) and a radius
        // of 120, (30, 40) lies 50 away and gives (72, 96).
        return Location2(c.x + (p.x - c.x) * r / away, c.y + (p.y - c.y) * r / away);
    }
    const Location2 first = stepAlong(c, sprayTurned(d, 180.0 - mSprayArc / 2.0), r);
    const Location2 second = stepAlong(c, sprayTurned(d, 180.0 + mSprayArc / 2.0), r);
    Location2 best = nearestOnSprayLine(c, first, p);
    const Location2 other = nearestOnSprayLine(second, c, p);
    if (sprayPointDistance(other, p) < sprayPointDistance(best, p)) {
        best = other;
    }
    // The arc runs counter-clockwise from the first line's end through the arc.
    const double start = std::atan2(first.y - c.y, first.x - c.x);
    double turn = std::atan2(p.y - c.y, p.x - c.x) - start;
    // Brings the turn into the range from 0 up to a full circle. With a start of 135 degrees and a
    // point at -170, the turn of -305 becomes 55, which lies within an arc of 90.
    turn -= 2.0 * kSprayPi * std::floor(turn / (2.0 * kSprayPi));
    // Outside the arc's angles its nearest point is one of its ends, which the two sides already
    // cover. The test on away keeps the division below from being by zero.
    if (away > 0.0 && turn <= mSprayArc * kSprayPi / 180.0) {
        const Location2 onArc(c.x + (p.x - c.x) * r / away, c.y + (p.y - c.y) * r / away);
        if (sprayPointDistance(onArc, p) < sprayPointDistance(best, p)) {
            best = onArc;
        }
    }
    return best;
}

double sprinklerObject::sprayDistance(const Location2& point) const
{
    Location2 c;
    Location2 d;
    if (!getPlacement(c, d)) {
        return std::numeric_limits<double>::max();
    }
    const double centre = sprayPointDistance(point, c);
    if (isFullSprayCircle(mSprayArc)) {
        // The centre counts as well as the circle: 30 from the centre of a 120 radius, the circle
        // is 90 away and the answer is 30. In a wedge the centre is a corner of the outline
        // anyway.
        return std::min(std::fabs(centre - std::fabs(mSprayRadius)), centre);
    }
    return std::min(sprayPointDistance(point, nearestOutlinePoint(c, d, point)), centre);
}

Vector2 sprinklerObject::sprayDistanceXY(const Location2& point, double scaleX, double scaleY) const
{
    Location2 c;
    Location2 d;
    if (!getPlacement(c, d)) {
        const double far = std::numeric_limits<double>::max();
        return Vector2(far, far, 0.0);
    }
    const Location2 n = nearestOutlinePoint(c, d, point);
    double dx = std::fabs(n.x - point.x);
    double dy = std::fabs(n.y - point.y);
    if (scaleX < 1.0) {
        dx *= scaleX;
    }
    if (scaleY < 1.0) {
        dy *= scaleY;
    }
    // The centre's distances are not scaled. An outline 20 away at scale 0.5 counts as 10, but a
    // centre 6 away on that axis brings it down to 6.
    dx = std::min(dx, std::fabs(c.x - point.x));
    dy = std::min(dy, std::fabs(c.y - point.y));
    return Vector2(dx, dy, 0.0);
}

// --- Materials list ------------------------------------------------------------------------------

std::string sprinklerObject::getListDescription() const
{
    if (!getDescription().empty()) {
        return getDescription();
    }
    // Rounding comes before the change of unit, so a radius of 30.4 centimetres is listed as 300
    // millimetres, not 304. The sign, which only turns the wedge, is dropped.
    const double radius = std::round(std::fabs(mSprayRadius));
    // Display lengths: inches, or millimetres of a centimetre plan.
    const double shown = gUseMetric != 0 ? radius * 10.0 : radius;
    return loadResourceString(kSprinklerHeadText) + " " + sprayDecimalText(mSprayArc) + "d " + sprayDecimalText(shown) + " " + currentDisplayUnitName();
}

void sprinklerObject::addMaterialListItems(matList& list)
{
    matRecord row;
    row.setDescription(getListDescription());
    row.setManufacturer(getManufacturerRefOrDefault().getRecord().name);
    row.setUnitType(0);
    int32_t count = 0;
    list.addRecord(row, kSprinklerRowCategory, count, 1, false, false, false);
}

bool sprinklerObject::operator==(const sprinklerObject& other) const
{
    // Stored values are compared, not shapes: arcs of 0 and 360 differ here although both water a
    // full circle.
    return baseSymbol::operator==(other) && mSprayRadius == other.mSprayRadius && mSprayArc == other.mSprayArc &&
           mFill == other.mFill;
}

void SprinklerLine::addMaterialListItems(matList& list)
{
    double length = 0.0;
    for (const Line* edge : getEdges()) {
        // The total is rounded once, below. Three edges of 10.4 give 31.2 and a quantity of 31,
        // where rounding edge by edge would give 30.
        length += edge->getLength();
    }
    matRecord row;
    row.setDescription(loadResourceString(kSprinklerLineText));
    row.setUnitType(kLengthRowType);
    int32_t count = 0;
    list.addRecord(row, kSprinklerRowCategory, count, static_cast<int32_t>(std::lround(length)), false, false,
                   false);
}
