// Lights in plan: the symbol of a point, spot or parallel light with its
// label, its bounds and pick distance, and the lights of a document's list
// drawn on the floors they belong to.
#include <cmath>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "view3d/plight.h"

namespace {

constexpr const char* kLightDrawingSource = "source/plight";
// A light a fixture owns met in the document's list, and the list asked for
// a light while it holds none.
constexpr int kOwnedLightInList = 314009153;
constexpr int kNoDocumentLights = 314007782;

// The symbol's measures, in plan units of an inch.
constexpr double kSymbolRadius = 4.0;
constexpr double kRayStart = 8.0;
// This is a length added to kRayStart, so a spot ray runs from 8 to 32 inches from the light.
// kPointRayEnd is instead a distance from the light itself, so a point light's ray runs from 8 to
// 16 inches.
constexpr double kSpotRayLength = 24.0;
constexpr double kPointRayEnd = 16.0;
constexpr double kArrowSpacing = 6.0;
constexpr double kArrowHalfLength = 16.0;
constexpr double kArrowHeadLength = 6.0;
constexpr double kArrowHeadDegrees = 20.0;
constexpr double kLightLabelLength = 4.0;
constexpr double kLightLabelHeight = 2.0;

double planUnit()
{
    return gRoundUnitsPerInch;
}

struct Direction {
    double x;
    double y;
};

// Rotates from the x axis towards the y axis for positive degrees and keeps the length: (1, 0)
// turned by 90 becomes (0, 1).
Direction lightTurned(const Direction& d, double degrees)
{
    const double a = degrees * Vector2::kPi / 180.0;
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

// The distance is counted in multiples of d's length, so it is a true plan distance only when d is
// a unit vector.
Location2 lightAlong(const Location2& p, const Direction& d, double distance)
{
    return Location2(p.x + d.x * distance, p.y + d.y * distance);
}

// The lines that make a light's symbol, and the half circle of a spot
// light; what is drawn and what bounds the symbol both come from here.
struct LightSymbol {
    // The order matters for a spot light: entries 0 to 2 are the open box and the rays start at 3.
    // Both drawObject and addToBounds rely on that index.
    std::vector<std::pair<Location2, Location2>> lines;
    bool spotArc = false;
    bool pointCircle = false;
    Location2 centre;
    Location2 arcStart;
    Location2 arcEnd;
    double radius = 0.0;
};

LightSymbol lightSymbolOf(const plight& light)
{
    LightSymbol symbol;
    const double u = planUnit();
    const Location2 p = light.getPosition();
    const Vector2& aim = light.getDirection();
    Direction d{aim.dx, aim.dy};
    if (std::hypot(d.x, d.y) < 1e-9) {
        // A light without an aim points along the plan's x axis.
        d = {1.0, 0.0};
    }
    // The aim turned a quarter back, so (1, 0) gives (0, -1). It is the sideways direction for the
    // spot's box and for the spacing of the parallel arrows.
    const Direction n{d.y, -d.x};
    const double r = kSymbolRadius * u;
    symbol.centre = p;
    symbol.radius = r;
    switch (light.getLightKind()) {
    case plight::kSpotLight: {
        // With the light at the origin aimed along x, the corners in inches are a (0, -4), b (4,
        // -4), c (4, 4) and e (0, 4). The three lines leave the side from e to a open, and the arc
        // between those two points closes the shape.
        const Location2 a = lightAlong(p, n, r);
        const Location2 b = lightAlong(lightAlong(p, d, r), n, r);
        const Location2 c = lightAlong(lightAlong(p, d, r), n, -r);
        const Location2 e = lightAlong(p, n, -r);
        symbol.lines = {{a, b}, {b, c}, {c, e}};
        symbol.spotArc = true;
        symbol.arcStart = e;
        symbol.arcEnd = a;
        // The angle is applied to each side of the aim, in degrees: a cut-off of 30 gives rays at
        // -30, 0 and 30, a spread of 60.
        const double cutOff = light.getCutOffAngle();
        for (const double angle : {-cutOff, 0.0, cutOff}) {
            const Direction ray = lightTurned(d, angle);
            symbol.lines.push_back(
                {lightAlong(p, ray, kRayStart * u), lightAlong(p, ray, (kRayStart + kSpotRayLength) * u)});
        }
        break;
    }
    case plight::kPointLight:
        symbol.pointCircle = true;
        for (int i = 0; i < 8; ++i) {
            // The first ray follows the aim and the others step round to 315 degrees, so turning
            // the light turns the whole star.
            const Direction ray = lightTurned(d, 45.0 * i);
            symbol.lines.push_back({lightAlong(p, ray, kRayStart * u), lightAlong(p, ray, kPointRayEnd * u)});
        }
        break;
    case plight::kParallelLight:
        // Three parallel arrows, 6 inches apart, each 32 inches long and centred beside the light.
        // With its two head strokes each arrow adds three lines, nine in all.
        for (const double side : {-kArrowSpacing, 0.0, kArrowSpacing}) {
            const Location2 base = lightAlong(p, n, side * u);
            const Location2 tail = lightAlong(base, d, -kArrowHalfLength * u);
            const Location2 tip = lightAlong(base, d, kArrowHalfLength * u);
            symbol.lines.push_back({tail, tip});
            for (const double head : {kArrowHeadDegrees, -kArrowHeadDegrees}) {
                // The head strokes start at the tip and run backwards, which is why the reversed
                // aim is turned by 20 degrees to either side.
                const Direction back = lightTurned(Direction{-d.x, -d.y}, head);
                symbol.lines.push_back({tip, lightAlong(tip, back, kArrowHeadLength * u)});
            }
        }
        break;
    // Another kind leaves the lines empty, and drawObject then draws neither a symbol nor a label.
    default:
        break;
    }
    return symbol;
}

} // namespace

void plight::getTypeLayerId(LayerID& id) const
{
    id = LayerID(kLightTypeLayer);
}

void plight::getLayerId(LayerID& id) const
{
    id = mLayer;
}

void plight::setLayerId(LayerID id)
{
    mLayer = id;
}

void plight::drawObject(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    // As a named local the selector lives until the method returns, so it spans the label as well
    // as the symbol.
    const drawingContext::layerSelector selected(context, layer);
    const LightSymbol symbol = lightSymbolOf(*this);
    if (symbol.pointCircle) {
        circleRecord circle;
        circle.centre = symbol.centre;
        circle.radius = symbol.radius;
        context.drawCircle(circle);
    }
    // Stays 0 except for a spot light, whose box loop moves it to 3 so that the last loop draws
    // just the rays.
    size_t first = 0;
    if (symbol.spotArc) {
        // The open box in front of the light, then the half circle behind it.
        for (; first < 3; ++first) {
            context.drawLine(symbol.lines[first].first, symbol.lines[first].second);
        }
        context.drawArc(symbol.centre, symbol.radius, symbol.arcStart, symbol.arcEnd, false);
    }
    for (size_t i = first; i < symbol.lines.size(); ++i) {
        context.drawLine(symbol.lines[i].first, symbol.lines[i].second);
    }
    const std::string text = getLabel();
    // These exits come before the background setting is changed, so they have nothing to restore.
    if (text.empty() || context.isSingleColorMode() || symbol.lines.empty()) {
        return;
    }
    const bool transparent = context.isTransparentBackground();
    context.setTransparentBackground(true);
    // The text line starts at the light and runs 4 inches along the plan's x axis, so the label
    // stays level whatever the aim.
    drawTextAlongLine(context, pvector(getPosition(), Vector2(kLightLabelLength * planUnit(), 0.0)), 0.0, 0.0, text,
                      kLightLabelHeight * planUnit(), context.getColor());
    context.setTransparentBackground(transparent);
}

void plight::addToBounds(TovelView*, BoundingBox& box) const
{
    const LightSymbol symbol = lightSymbolOf(*this);
    const double u = planUnit();
    switch (mKind) {
    case kPointLight:
        // The rays reach 16 inches from the light, so this square holds them, and the circle
        // inside them, at whatever angle they are turned.
        box.extendXY(Location2(getPosition().x - kPointRayEnd * u, getPosition().y - kPointRayEnd * u));
        box.extendXY(Location2(getPosition().x + kPointRayEnd * u, getPosition().y + kPointRayEnd * u));
        break;
    case kSpotLight:
        // The square covers the half circle for each possible aim, which the arc's end points
        // alone would not. The rays, from entry 3 on, then extend the box forwards.
        box.extendXY(Location2(getPosition().x - kSymbolRadius * u, getPosition().y - kSymbolRadius * u));
        box.extendXY(Location2(getPosition().x + kSymbolRadius * u, getPosition().y + kSymbolRadius * u));
        for (size_t i = 3; i < symbol.lines.size(); ++i) {
            box.extendXY(symbol.lines[i].first);
            box.extendXY(symbol.lines[i].second);
        }
        break;
    case kParallelLight:
        for (const auto& [from, to] : symbol.lines) {
            box.extendXY(from);
            box.extendXY(to);
        }
        break;
    default:
        break;
    }
}

void plight::findHit(FindInfo& info, FindInfoResult& result)
{
    // A light that belongs to an object is not picked on its own. Like the other early exits, this
    // leaves the result as the caller passed it in.
    if ((mFlags & kLightOwnedByObject) != 0) {
        getMessagingSystem().assertionFailed(kLightDrawingSource, __LINE__, 0, "false");
        return;
    }
    // A view decides by the plan it shows; without a view the light's own plan is used. A view
    // without a plan gives no hit, but when there is no view a missing plan merely skips the floor
    // test.
    const plan* shown = info.mView != nullptr ? info.mView->getPlanPtr() : dynamic_cast<const plan*>(getBasePlanPtr());
    if (info.mView != nullptr && shown == nullptr) {
        return;
    }
    // A floor of -1 puts the light on all floors, so it can be picked on any of them.
    if (mFloor != -1 && shown != nullptr && mFloor != shown->getFloorNumber()) {
        return;
    }
    const Location2 p = getPosition();
    // The distance is the sum of the x and y offsets, not the straight line: a point 3 and 4 units
    // off gives 7, not 5. No limit is applied, so the caller has to judge whether it is near
    // enough.
    result.mDistance = std::fabs(info.mPoint.y - p.y) + std::fabs(info.mPoint.x - p.x);
    result.mPart = 0;
}

bool plight::belongsToView(const TovelView& view) const
{
    if (lobject::belongsToView(view)) {
        return true;
    }
    // The null test keeps a light without a document from matching a view that has none either.
    return mDocument != nullptr && view.getDocument() == mDocument &&
           (view.is3DView() || view.getBasePlanPtr() != nullptr);
}

void plight::moveToPlan(basePlan* target, basePlan*)
{
    Document* document = target != nullptr ? target->getDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    // A light for all floors keeps its -1. The new number has to be set before the light is filed
    // again below, since the filing goes by floor.
    if (mFloor != -1) {
        mFloor = target->getFloorNumber();
    }
    if (mDocument == document) {
        // The sun keeps its place in the list and is not filed again, though its floor number may
        // have been changed just above.
        if ((mFlags & kLightIsSun) != 0) {
            return;
        }
        // Filed again, under the floor it now belongs to.
        removeFromLightList(nullptr);
    }
    attachToDocument(*document);
}

plight* getDocumentLight(int32_t index, plan* floorPlan)
{
    if (floorPlan == nullptr) {
        getMessagingSystem().assertionFailed(kLightDrawingSource, __LINE__, 0, "pln != NULL");
        return nullptr;
    }
    const genPlanInfo* info = floorPlan->getGenInfo();
    // The index counts lights only. In a list holding a light, another object and a light, index 1
    // gives the third entry. Lights of all floors count.
    std::vector<plight*> lights;
    if (info != nullptr) {
        for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
            if (auto* light = dynamic_cast<plight*>(shared.object)) {
                lights.push_back(light);
            }
        }
    }
    // An empty list is reported as an internal error, whereas an index out of range just returns
    // null.
    if (lights.empty()) {
        reportInternalError(kLightDrawingSource, __LINE__, kNoDocumentLights);
        return nullptr;
    }
    return index >= 0 && static_cast<size_t>(index) < lights.size() ? lights[static_cast<size_t>(index)] : nullptr;
}

void drawDocumentLights(drawingContext& context, const genPlanInfo& info, int16_t floorNumber)
{
    for (const genPlanInfo::SharedObject& shared : info.getSharedObjects()) {
        auto* light = dynamic_cast<plight*>(shared.object);
        if (light == nullptr) {
            continue;
        }
        if ((light->getFlags() & plight::kLightOwnedByObject) != 0) {
            reportInternalError(kLightDrawingSource, __LINE__, kOwnedLightInList);
            continue;
        }
        // A negative floor means every floor; a light on floor 2 is drawn only when floorNumber is
        // 2.
        if (light->getFloor() < 0 || light->getFloor() == floorNumber) {
            light->drawObject(context);
        }
    }
}

plight* readLegacyLight(pictIO& file, plan& floorPlan)
{
    // The pointer owns the light until the end, so a failed read or a failed attachment destroys
    // it and returns null.
    auto light = std::make_unique<plight>(0);
    if (!file.readObject(*light)) {
        return nullptr;
    }
    if ((light->getFlags() & plight::kLightOwnedByObject) != 0) {
        light->setLegacyFixtureLight(1);
    }
    Document* document = floorPlan.getDocument();
    if (document == nullptr || !light->attachToDocument(*document)) {
        return nullptr;
    }
    return light.release();
}
