// Openings in plan: the rectangle an opening takes across its wall, its
// sides, the highlight of a selected opening and the window's plan symbol
// of jamb, sash and glass lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shell/AppServices.h"
#include "wall/Wall.h"

namespace {

Location2 offsetPoint(const Location2& at, const Vector2& normal, double offset)
{
    return Location2(at.x + normal.dx * offset, at.y + normal.dy * offset);
}

// A size of the window in sub-units as a length; unset sizes are none.
double subUnitLength(int16_t value)
{
    return value == opening::kSizeFromDefault || value < 0 ? 0.0 : value * gFineIncrement;
}

} // namespace

bool opening::getPlanCorners(std::array<Location2, 4>& corners) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return false;
    }
    const double half = getWidth() / 2.0;
    const Location2 jamb0 = wall->getPointAlong(getPositionAlong() - half);
    const Location2 jamb1 = wall->getPointAlong(getPositionAlong() + half);
    // Square jambs share the normal at the opening's middle; jambs that
    // follow the wall take the normal at each jamb (they differ on a curve).
    Vector2 normal0 = wall->getRightNormalAt(wall->getPointAlong(getPositionAlong()));
    Vector2 normal1 = normal0;
    if ((getStateFlags() & 0x4000) != 0) {
        normal0 = wall->getRightNormalAt(jamb0);
        normal1 = wall->getRightNormalAt(jamb1);
    }
    const int part = wall->getCurrentPart();
    const double face0 = wall->getSurfaceOffset(0, part);
    const double face1 = wall->getSurfaceOffset(1, part);
    corners[0] = offsetPoint(jamb0, normal0, face0);
    corners[1] = offsetPoint(jamb1, normal1, face0);
    corners[2] = offsetPoint(jamb1, normal1, face1);
    corners[3] = offsetPoint(jamb0, normal0, face1);
    return true;
}

bool opening::getPlanEdge(int16_t kind, Location2& from, Location2& to) const
{
    std::array<Location2, 4> corners;
    if (kind < 0 || kind > 3 || !getPlanCorners(corners)) {
        return false;
    }
    from = corners[size_t(kind)];
    to = corners[size_t((kind + 1) % 4)];
    return true;
}

void opening::drawSelected(drawingContext& context, edit&)
{
    drawSelectedRectangle(context);
}

void opening::drawSelectedRectangle(drawingContext& context)
{
    std::array<Location2, 4> corners;
    if (!getPlanCorners(corners)) {
        return;
    }
    drawObject(context);
    // The rectangle across the wall, closed on both faces.
    for (size_t i = 0; i < corners.size(); ++i) {
        context.drawLine(corners[i], corners[(i + 1) % corners.size()]);
    }
}

std::vector<double> nwindow::getSashSplits() const
{
    std::vector<double> splits;
    switch (getWindowType()) {
    case 11: // double casement
        splits = {0.5};
        break;
    case 16: // left sliding
        splits = {0.32};
        break;
    case 17: // right sliding
        splits = {0.68};
        break;
    case 12: // triple casement
    case 18: // triple sliding
        splits = {1.0 / 3.0, 2.0 / 3.0};
        break;
    default:
        break;
    }
    return splits;
}

void nwindow::drawShutters(drawingContext& context, const Wall& wall) const
{
    if ((mTreatmentFlags & (kShutterAtStart | kShutterAtEnd)) == 0) {
        return;
    }
    // Each shutter stands open against the wall's exterior face beside its
    // jamb: as wide as its own width, or half the window's when that
    // follows the window, and a nominal inch thick.
    const int part = wall.getCurrentPart();
    const int16_t exterior = getSide() == 1 ? 0 : 1;
    const double face = wall.getSurfaceOffset(exterior, part);
    const double other = wall.getSurfaceOffset(static_cast<int16_t>(1 - exterior), part);
    const double outward = face >= other ? 1.0 : -1.0;
    const double width = mShutterWidth > 0 ? subUnitLength(mShutterWidth) : getWidth() / 2.0;
    const double thickness = gRoundUnitsPerInch;
    const double start = getPositionAlong() - getWidth() / 2.0;
    const double end = getPositionAlong() + getWidth() / 2.0;
    const auto outline = [&](double from, double to) {
        const auto at = [&](double along, double offset) {
            const Location2 point = wall.getPointAlong(along);
            return offsetPoint(point, wall.getRightNormalAt(point), offset);
        };
        const double inner = face;
        const double outer = face + outward * thickness;
        context.drawLine(at(from, inner), at(to, inner));
        context.drawLine(at(to, inner), at(to, outer));
        context.drawLine(at(to, outer), at(from, outer));
        context.drawLine(at(from, outer), at(from, inner));
    };
    if ((mTreatmentFlags & kShutterAtStart) != 0) {
        outline(start - width, start);
    }
    if ((mTreatmentFlags & kShutterAtEnd) != 0) {
        outline(end, end + width);
    }
}

void nwindow::drawPlanSymbol(drawingContext& context)
{
    if (!canBuild()) {
        return;
    }
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const LayerID own = getEffectiveLayerId();
    const LayerID host = wall->getEffectiveLayerId();
    const bool ownShown = context.isLayerDisplayed(own);
    if (!ownShown && !context.isLayerDisplayed(host)) {
        return;
    }
    std::array<Location2, 4> corners;
    if (!getPlanCorners(corners)) {
        return;
    }
    // A window of another window layer is drawn in the dimmed colour: the
    // standard silver, or white on a silver background.
    const rgbDefaultColor byLayer;
    rgbColor dimmed;
    const bool otherLayer = isOnOtherWindowLayer();
    if (otherLayer) {
        rgbDefaultColor standard = getStandardColor(1, false);
        if (standard == context.getBackgroundColor()) {
            standard = getStandardColor(0, false);
        }
        dimmed = rgbColor(standard.red, standard.green, standard.blue);
    }
    const rgbColor& colour = otherLayer ? dimmed : static_cast<const rgbColor&>(byLayer);
    const drawingContext::layerSelector layer(context, ownShown ? own : host, colour);

    // The two jambs across the wall.
    context.drawLine(corners[0], corners[3]);
    context.drawLine(corners[1], corners[2]);
    drawShutters(context, *wall);
    if ((getWindowFlags() & 0x8) != 0) {
        // Only the wall's faces closed between the jambs.
        context.drawLine(corners[0], corners[1]);
        context.drawLine(corners[3], corners[2]);
        return;
    }

    // Across the wall: from the exterior face of the wall's main layer,
    // inward by the sash inset, and by the frame inset when the window has
    // a frame.
    const int part = wall->getCurrentPart();
    const int16_t exterior = getSide() == 1 ? 0 : 1;
    const double outside = wall->getLayerLineOffset(exterior, 0, part);
    const double inside = wall->getSurfaceOffset(static_cast<int16_t>(1 - exterior), part);
    const double inward = inside >= outside ? 1.0 : -1.0;
    double inset = subUnitLength(getResolvedFrameSize(9));
    if (getResolvedFrameSize(4) > 0 || getResolvedFrameSize(5) > 0 || getResolvedFrameSize(6) > 0) {
        inset += subUnitLength(getResolvedFrameSize(7));
    }
    const double room = std::fabs(inside - outside);
    inset = std::min(inset, room);
    double depth = subUnitLength(getResolvedSashSize(0));
    if (depth <= 0.0) {
        depth = 1.5 * gRoundUnitsPerInch;
    }
    depth = std::min(depth, room - inset);
    // A window without a sash inset keeps its sash in the middle of the
    // main layer, where its frame stands in 3D, off the wall's faces.
    double sashOut = outside + inward * inset;
    if (inset <= 0.0) {
        const double middle = (outside + wall->getLayerLineOffset(static_cast<int16_t>(1 - exterior), 0, part)) / 2.0;
        sashOut = middle - inward * depth / 2.0;
    }
    const double sashIn = sashOut + inward * depth;
    const double glass = (sashOut + sashIn) / 2.0;

    // Along the wall: the sashes between the jambs, split by the window's
    // type; a movable sash size moves the first split.
    const double half = getWidth() / 2.0;
    const double start = getPositionAlong() - half;
    const double width = getWidth();
    std::vector<double> edges{start};
    const double movable = subUnitLength(getMovableSashSize());
    for (const double split : getSashSplits()) {
        const double at = start + width * split + (edges.size() == 1 ? movable : 0.0);
        edges.push_back(std::clamp(at, start, start + width));
    }
    edges.push_back(start + width);
    const double side = subUnitLength(getResolvedSashSize(1));
    const bool doubleGlass = context.toDeviceLength(gRoundUnitsPerInch) > 2.0;
    const double glassHalf = 0.4 * gRoundUnitsPerInch;

    const auto across = [wall, &context](double along, double from, double to) {
        const Location2 at = wall->getPointAlong(along);
        const Vector2 normal = wall->getRightNormalAt(at);
        context.drawLine(offsetPoint(at, normal, from), offsetPoint(at, normal, to));
    };
    const auto alongLine = [wall, &context](double from, double to, double offset) {
        const Location2 a = wall->getPointAlong(from);
        const Location2 b = wall->getPointAlong(to);
        context.drawLine(offsetPoint(a, wall->getRightNormalAt(a), offset),
                         offsetPoint(b, wall->getRightNormalAt(b), offset));
    };
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const double from = edges[i];
        const double to = edges[i + 1];
        // The sash outline, then its side stiles.
        alongLine(from, to, sashOut);
        alongLine(from, to, sashIn);
        across(from, sashOut, sashIn);
        across(to, sashOut, sashIn);
        const double stile = std::min(side, (to - from) / 2.0);
        if (stile > 0.0) {
            across(from + stile, sashOut, sashIn);
            across(to - stile, sashOut, sashIn);
        }
        // The glass between the stiles.
        if (doubleGlass) {
            alongLine(from + stile, to - stile, glass - glassHalf);
            alongLine(from + stile, to - stile, glass + glassHalf);
        } else {
            alongLine(from + stile, to - stile, glass);
        }
    }
}
