// The picture link of CAD objects, their leaving the document, and the
// length and angle labels they write along their segments.
#include "model/CADObject.h"

#include <cmath>
#include <cstdio>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/lengthFormat.h"

namespace {

// The labels stand this far off the segment, in label heights.
constexpr double kLabelGap = 0.25;
// Unit directions this close to an axis count as horizontal or vertical.
constexpr double kAxisTolerance = 0.0001;

// The picture, its plan and the plan's defaults may each be null; the first null leads to the
// fallback, which is static because a reference to it is returned.
const lengthFormat& planLengthFormat(const picture* owner)
{
    static const lengthFormat fallback;
    const basePlan* plan = owner != nullptr ? owner->getOwner() : nullptr;
    genPlanInfo* defaults = plan != nullptr ? plan->getGenInfo() : nullptr;
    return defaults != nullptr ? defaults->getNumberFormat().getFormat() : fallback;
}

} // namespace

// Without join only the link changes. With it the identity follows: given up for a null owner,
// else taken from the document of the picture's plan.
void CADObject::setOwner(picture* owner, bool join)
{
    mPicture = owner;
    if (!join) {
        return;
    }
    if (owner == nullptr) {
        releaseIdentity();
        return;
    }
    basePlan* plan = owner->getOwner();
    attachToPlan(plan);
    // A picture without a plan, or a plan without a document, skips setDocument.
    if (plan != nullptr && plan->getDocument() != nullptr) {
        setDocument(*plan->getDocument());
    }
}

void CADObject::releaseFromDocument()
{
    // The call is virtual, so a class that passes the link on to its parts lets them leave as
    // well.
    setOwner(nullptr, true);
}

double CADObject::getLabelTextHeight()
{
    return 4.0 * gRoundUnitsPerInch;
}

std::string CADObject::getSegmentLengthLabel(const pvector& segment) const
{
    if (!getShowLength()) {
        return {};
    }
    return planLengthFormat(getPicture()).format(segment.getLength());
}

std::string CADObject::getSegmentAngleLabel(const pvector& segment) const
{
    if (!getShowAngle()) {
        return {};
    }
    const Vector2& d = segment.getVector();
    // The components are those of a unit direction, so a segment 0.003 degrees off horizontal (dy
    // about 0.00005) still counts as on the axis.
    const bool onAxis = std::fabs(d.dx) < kAxisTolerance || std::fabs(d.dy) < kAxisTolerance;
    if (onAxis && !getShowAxisAngle()) {
        return {};
    }
    double degrees = std::atan2(d.dy, d.dx) * 180.0 / M_PI;
    if (getAngleReversed()) {
        degrees += 180.0;
    }
    // atan2 gives -180 to 180 and fmod keeps the sign, so -90 becomes 270 here; reversed, -90 is
    // already 90, and 180 becomes 360 and then 0.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    // Two decimals at most, the degree sign after them.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(degrees * 100.0) / 100.0);
    std::string label = text;
    // The loop stops at the point, so zeros of the whole part stay: "45.50" becomes "45.5",
    // "100.00" becomes "100." and then "100".
    while (label.back() == '0') {
        label.pop_back();
    }
    if (label.back() == '.') {
        label.pop_back();
    }
    // Rounding can reach the full turn again: 359.996 prints as "360.00".
    if (label == "360") {
        label = "0";
    }
    return label + "\u00B0";
}

void CADObject::drawSegmentLabels(drawingContext& context, const pvector& segment, int32_t /*edge*/) const
{
    if (getPicture() == nullptr) {
        return;
    }
    const std::string length = getSegmentLengthLabel(segment);
    const std::string angle = getSegmentAngleLabel(segment);
    if (length.empty() && angle.empty()) {
        return;
    }
    // With a height of 4 inches the length hangs from 5 inches above the segment and ends 1 inch
    // above it; the angle hangs from 1 inch below.
    const double height = getLabelTextHeight();
    const double middle = segment.getLength() / 2.0;
    const rgbColor colour = getDrawColor(context);
    // The length above the segment, the angle below it (the text hangs from
    // its offset point).
    drawTextAlongLine(context, segment, middle, height * (1.0 + kLabelGap), length, height, colour);
    drawTextAlongLine(context, segment, middle, -height * kLabelGap, angle, height, colour);
}

void CADObject::addSegmentLabelBounds(const pvector& segment, BoundingBox& box) const
{
    // The flags are tested, not the texts, so a horizontal segment grows the box even when its
    // angle label is left out.
    if (getPicture() == nullptr || (!getShowLength() && !getShowAngle())) {
        return;
    }
    const double reach = getLabelTextHeight() * (1.0 + kLabelGap);
    const Vector2& d = segment.getVector();
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 p = segment.getEndPoint(end);
        // (-dy, dx) is the direction turned a quarter left; both sides get the full reach,
        // whichever label is shown.
        box.extendXY(Location2(p.x - d.dy * reach, p.y + d.dx * reach));
        box.extendXY(Location2(p.x + d.dy * reach, p.y - d.dx * reach));
    }
}
