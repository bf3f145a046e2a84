// The plan label of doors and windows: its text (the schedule number or the
// size code), the texts of its label lines, where it stands beside the
// opening, when a view shows it and how it is drawn.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Drafting.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "text/callout.h"
#include "text/objectLabel.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"

namespace {

// The label settings of doors and of the other openings among the
// document's default objects.
constexpr int kDoorLabelSettings = 17;
constexpr int kWindowLabelSettings = 18;
// The door label layer.
constexpr int16_t kDoorLabelLayer = -39;
// Styles from this one on draw a text label; below it a marker.
constexpr int16_t kFirstTextStyle = 20;
// A text style less this is the size-code style.
constexpr int16_t kSizeCodeStyleBase = 29;

// Halves round away from zero. The clamp is done while the value is still a double, because
// casting a double outside the int16_t range is undefined: 40000.0 becomes 32767 and -2.5 becomes
// -3.
int16_t toInt16(double value)
{
    const double rounded = std::round(value);
    return static_cast<int16_t>(std::clamp(rounded, double(INT16_MIN), double(INT16_MAX)));
}

// Two lengths in sub-units as "WxH" (metric) or "W\"xH\"".
std::string sizePair(int width, int height)
{
    const std::string w = formatLength(width);
    const std::string h = formatLength(height);
    return gUseMetric != 0 ? w + "x" + h : w + "\"x" + h + "\"";
}

} // namespace

LayerID opening::getLabelLayer() const
{
    return LayerID(kLabelLayer);
}

const objectLabel& opening::getLabelSettings() const
{
    const basePlan* where = getWall() != nullptr ? getWall()->getPlan() : nullptr;
    Document* document = where != nullptr ? where->getDocument() : nullptr;
    // An opening that is not a door still takes the door settings when its label layer is the door
    // label layer. Without a wall the document is null here and is passed on that way.
    const int kind = which() == 9 || getLabelLayer() == LayerID(kDoorLabelLayer) ? kDoorLabelSettings
                                                                                : kWindowLabelSettings;
    return mScheduleRef.getObjectLabel(document, kind);
}

std::string opening::getScheduleNumberText() const
{
    return getLabelSettings().getNumberText(getScheduleId());
}

std::string opening::getSizeCode(int style) const
{
    // The heights are whole sub-units while the width is already in plan units, so the height is
    // scaled to match before both are formatted.
    const double height = (getTopHeight() - getBottomHeight()) * gFineIncrement;
    return formatSizeLabel(getWidth(), height, style);
}

std::string opening::getLabel() const
{
    // A full copy made as a mate would show its mate's label; the mate is
    // not looked up, so such a copy, like any opening, gives its own text.
    const objectLabel& settings = getLabelSettings();
    // Schedule id 0 counts as scheduled; a negative id means no schedule entry.
    const bool scheduled = getScheduleId() >= 0;
    // This test comes before the label mode: a scheduled opening with style 12 gives its number
    // even in mode 2, while one with style 20 or above goes on to give its own text.
    if (scheduled && settings.getStyle() < kFirstTextStyle) {
        return getScheduleNumberText();
    }
    if (getLabelMode() == 2) {
        return getLabelText();
    }
    std::string text;
    if (scheduled && (settings.getFlags() & objectLabel::kNumberText) != 0) {
        text = getScheduleNumberText() + "-";
    }
    return text + getAutomaticLabelText(settings);
}

std::string opening::getAutomaticLabelText(const objectLabel& settings) const
{
    // Style 29 becomes size-code style 0 and style 31 becomes 2. Styles below 29 go through as
    // negative numbers, 20 as -9 for example.
    return getSizeCode(settings.getStyle() - kSizeCodeStyleBase);
}

std::string opening::getLabelLineText(int16_t kind) const
{
    const Wall* wall = getWall();
    switch (kind) {
    case 2: {
        const plan* floor = wall != nullptr ? wall->getFloor() : nullptr;
        return std::to_string(floor != nullptr ? floor->getFloorNumber() : 0);
    }
    case 3:
    case 5:
        if (which() != 11 && which() != 12) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "which() == BAYWINDOW || which() == BOWWINDOW");
        }
        // Kind 3 follows the style of the window label settings; kind 5 ignores the style and
        // gives the plain pair of sizes.
        if (kind == 3) {
            const Document* document = wall != nullptr && wall->getPlan() != nullptr ? wall->getPlan()->getDocument()
                                                                                      : nullptr;
            const int16_t style = mScheduleRef.getObjectLabel(const_cast<Document*>(document), kWindowLabelSettings)
                                      .getStyle();
            return getSizeCode(style - kSizeCodeStyleBase);
        }
        // The width is turned back into whole sub-units, the unit that the heights have and
        // formatLength takes.
        return sizePair(static_cast<int>(std::lround(getWidth() / gFineIncrement)),
                        getTopHeight() - getBottomHeight());
    case 4: {
        int32_t sides = 0;
        int32_t top = 0;
        int32_t bottom = 0;
        // The gaps are in sub-units too: sides is added once to the width, top and bottom both to
        // the height. A width of 576 with sides of 16 is labelled as 592.
        getRoughOpeningGaps(2, true, sides, top, bottom);
        return sizePair(static_cast<int>(std::lround(getWidth() / gFineIncrement)) + sides,
                        getTopHeight() - getBottomHeight() + top + bottom);
    }
    case 6: {
        int32_t depth = 0;
        int32_t length = 0;
        int32_t thickness = 0;
        const int16_t plies = getHeaderLabelInfo(depth, length, thickness, nullptr, 2);
        // Without plies there is no header to name, so the label line stays empty.
        if (plies <= 0) {
            return {};
        }
        // Lumber is named by whole inches, rounded up.
        auto size = [](int32_t subUnits) {
            // The small subtraction keeps floating-point noise from pushing a whole size up:
            // 3.0000000001 stays 3, while 1.5 becomes 2 and 9.25 becomes 10. Two plies of 1.5 by
            // 9.25 inches therefore read 2x10x, then the length with its inch mark, then (2).
            const double model = subUnits * gFineIncrement;
            return gUseMetric != 0 ? formatFixedString(model, 1, 0) : std::to_string(int(std::ceil(model - 1e-9)));
        };
        std::string text = size(thickness) + "x" + size(depth) + "x" + formatLength(length);
        if (gUseMetric == 0) {
            text += "\"";
        }
        if (plies > 1) {
            text += " (" + std::to_string(plies) + ")";
        }
        return text;
    }
    default:
        return {};
    }
}

// Works out the label's place from offsets stored relative to the opening's centre on its wall, so
// the label follows when the opening or the wall moves. Without a wall both outputs are zeroed and
// the result is false, which a caller has to test before using the point.
bool opening::getLabelPoint(Location2& point, Vector2& direction) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        point = Location2(0.0, 0.0);
        direction = Vector2(0.0, 0.0, 0.0);
        return false;
    }
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    const Vector2 right = wall->getRightNormalAt(centre);
    // Along the wall: the right normal turned a quarter back.
    direction = Vector2(-right.dy, right.dx, 1.0);
    // The offsets are counted in steps of gFineIncrement. With a right normal of (0, -1) the
    // direction is (1, 0), so an along of 16 and an across of 32 put the label 16 steps towards +x
    // and 32 steps towards -y from the centre.
    const double along = mLabelAlong * gFineIncrement;
    const double across = mLabelAcross * gFineIncrement;
    point = Location2(centre.x + direction.dx * along + right.dx * across,
                      centre.y + direction.dy * along + right.dy * across);
    return true;
}

Location2 opening::getLabelPosition() const
{
    Location2 point(0.0, 0.0);
    Vector2 direction;
    // The result is not checked, so an opening without a wall reports (0, 0).
    getLabelPoint(point, direction);
    return point;
}

// The inverse of getLabelPoint: the position is split into a distance along the wall from the
// opening's centre and a distance across it. The round trip holds while getSignedDistance is
// positive on the side of the right normal. Offsets are kept to the nearest step, and one too
// large for int16_t stops at the limit.
void opening::setLabelPosition(const Location2& position)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    mLabelAlong = toInt16((wall->getDistanceAlong(position) - getPositionAlong()) / gFineIncrement);
    mLabelAcross = toInt16(wall->getSignedDistance(position) / gFineIncrement);
}

bool opening::isLabelDisplayed(const drawingContext& context) const
{
    if (!canBuild() || getWidth() < 6.0 * gRoundUnitsPerInch) {
        return false;
    }
    // A window of a bay, bow or bump-out unit answers for the unit.
    const Wall* wall = getWall();
    // The cast gives null when the wall's owner is not an opening; the opening then stands as its
    // own owner below.
    const auto* unit = wall != nullptr ? dynamic_cast<const opening*>(wall->getOwner()) : nullptr;
    const opening& owner = unit != nullptr ? *unit : *this;
    const bool layerShown = context.isLayerDisplayed(getLabelLayer());
    // Both the unit and this opening must show labels. The wall tested is the owner's, so a window
    // in a unit depends on the wall the unit stands in, not on its own small wall. For a lone
    // opening this also rejects a missing wall.
    if (!owner.showsLabel() || !showsLabel() || owner.getWall() == nullptr || owner.getWall()->isRailing()) {
        return false;
    }
    // With this flag on the unit, its windows draw no labels of their own.
    if (unit != nullptr && (unit->getStateFlags() & mullOpening::kOneLabelFlag) != 0) {
        return false;
    }
    return layerShown;
}

void opening::drawPlanLabel(drawingContext& context)
{
    if (context.getViewPtr() == nullptr || !isLabelDisplayed(context)) {
        return;
    }
    Location2 anchor(0.0, 0.0);
    Vector2 direction;
    if (!getLabelPoint(anchor, direction)) {
        return;
    }
    const objectLabel& settings = getLabelSettings();
    // The selector is named so that it lasts until the label is drawn; an unnamed temporary would
    // end with this statement. The colour is asked for after the layer is selected.
    const drawingContext::layerSelector layer(context, getLabelLayer());
    const rgbColor colour = context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.getColor();
    // The same test as in getLabel, so the drawn label and the returned text agree. The wall
    // cannot be null here, since getLabelPoint has returned true.
    if (getScheduleId() >= 0 && settings.getStyle() < kFirstTextStyle) {
        plan* floor = getWall()->getFloor();
        if (floor == nullptr) {
            return;
        }
        callout marker(anchor, getScheduleNumberText(), std::string(), settings.getSize(),
                       floor->getDefaultCalloutSize(), floor->getDefaultCalloutFlag() != 0, floor->getDocument(),
                       floor);
        // A marker style is also the callout's shape number.
        marker.setShape(settings.getStyle());
        marker.setUpright((settings.getFlags() & objectLabel::kTextOrientation) != 0);
        marker.drawObject(context);
        return;
    }
    const std::string text = getLabel();
    if (text.empty()) {
        return;
    }
    drawTextAlongLine(context, pvector(anchor, direction), 0.0, 0.0, text, settings.getSize(), 0u, colour);
}

std::optional<double> opening::labelPickDistance(const Location2& point, bool layerFiltered) const
{
    if (!showsLabel() || layerFiltered) {
        return std::nullopt;
    }
    // The distance is measured to the label's anchor point, not to the edge of its text.
    return point.distanceTo(getLabelPosition());
}

void nwindow::drawObject(drawingContext& context)
{
    // The symbol goes first so that the label is drawn over it.
    drawPlanSymbol(context);
    drawPlanLabel(context);
}

void door::drawObject(drawingContext& context)
{
    drawPlanSymbol(context);
    // The door's own layer has to be displayed as well as the label layer, which isLabelDisplayed
    // checks.
    if (!canBuild() || !context.isLayerDisplayed(getEffectiveLayerId())) {
        return;
    }
    // A mate made by another opening leaves the label to that opening.
    const uint32_t flags2 = getFlags2();
    if ((flags2 & kMadeAsMate) != 0 && (flags2 & kMadeItsMate) == 0) {
        return;
    }
    // drawPlanLabel makes these tests again; they are made here first so that the height below is
    // set just when a label is about to be drawn.
    if (context.getViewPtr() == nullptr || !isLabelDisplayed(context)) {
        return;
    }
    if (getTopHeight() == getBottomHeight()) {
        // A door without a height is labelled at the default door height.
        const int32_t height = gUseMetric != 0 ? 2100 : 80 * gStepsPerInch;
        // The height goes into the door itself because the size code is worked out from its top
        // and bottom heights, and it is not taken back afterwards. With the bottom at 0 in metric,
        // the top becomes 2100.
        setTopHeight(getBottomHeight() + height);
    }
    drawPlanLabel(context);
}
