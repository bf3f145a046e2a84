// Converting a closed polyline, or the outline of another CAD object, into
// an object of another kind.
#include "terrain/PolyLineConversion.h"

#include <memory>

#include "cad/PolyLine3DObject.h"
#include "cad/polyLine.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "model/CADObject.h"
#include "shell/TovelView.h"
#include "symbols/sprinklerObject.h"
#include "terrain/ElevationLine.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFeature.h"

namespace {

// Where the failed check of an unknown code is reported from.
constexpr int kUnknownCodeLine = 719;

} // namespace

bool PolyLineConversion::keepsHoles(int32_t code)
{
    return (code >= 101 && code <= 104) || code == 120 || code == 121;
}

lobject* convertClosedPolyLine(TovelView* view, basePlan* plan, const polyLineS2& polyline, int32_t code)
{
    (void)plan;
    const bool holes = PolyLineConversion::keepsHoles(code);
    switch (code) {
    case PolyLineConversion::kElevationLine:
        return new TerrainSpace::ElevationLine(polyline, holes);
    case PolyLineConversion::kPlainPolyLine:
        return new polyLineS2(polyline, holes, true);
    case PolyLineConversion::kTerrain: {
        auto* terrain = new TerrainSpace::Terrain(polyline);
        // The user sees what the polyline became: the terrain's layer is
        // shown in the view the conversion came from.
        if (view != nullptr) {
            view->setLayerDisplayed(terrain->getEffectiveLayerId(), true);
        }
        return terrain;
    }
    case PolyLineConversion::kTerrainFeature:
        return new TerrainSpace::TerrainFeature(polyline);
    case PolyLineConversion::kSprinklerLine: {
        // The pipe takes over the edges of an outline of its own, so the
        // polyline given stays as it is.
        polyLineS outline(static_cast<const polyLine&>(polyline));
        return new SprinklerLine(outline);
    }
    default:
        getMessagingSystem().assertionFailed("ConvertPolyline", kUnknownCodeLine, -1, "false");
        return nullptr;
    }
}

lobject* convertPolyLine(lobject* object, int32_t code, TovelView* view, basePlan* plan)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (plan == nullptr) {
        plan = object->getBasePlanPtr();
    }
    if (plan == nullptr) {
        return nullptr;
    }
    // The holes of the source go only with the source, once the result
    // exists: a conversion that makes nothing leaves the object whole.
    lobject* result = nullptr;
    if (const auto* closed = dynamic_cast<const polyLineS2*>(object)) {
        result = convertClosedPolyLine(view, plan, *closed, code);
    } else if (const auto* cad = dynamic_cast<const CADObject*>(object)) {
        // A 3D polyline is taken as the view's plan shows it.
        const auto* path3D = dynamic_cast<const PolyLine3DObject*>(cad);
        const std::unique_ptr<polyLineS2> outline(path3D != nullptr ? path3D->toPolyLine(plan) : cad->toPolyLine());
        if (outline != nullptr) {
            result = convertClosedPolyLine(view, plan, *outline, code);
        }
    }
    if (result == nullptr) {
        return nullptr;
    }
    plan->removeObject(object);
    delete object;
    result->initForPlan(plan, plan);
    if (auto* line = dynamic_cast<polyLine*>(result)) {
        line->recalculate();
        if (line->isNotContained()) {
            line->fixOrientation();
        }
    }
    plan->addObject(result);
    return result;
}
