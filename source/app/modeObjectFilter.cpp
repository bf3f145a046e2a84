// The objects a pick in each edit mode may find: a door tool picks doors,
// a wall tool walls, and so on; modes without a filter of their own leave
// the query as it is.
#include "app/basePlanWindow.h"

#include <memory>

#include "app/CadWindow.h"
#include "cabinets/cabinet.h"
#include "cad/ArrowInterface.h"
#include "dimensions/dimenLine.h"
#include "edit/EditCreateObject.h"
#include "edit/EditInfo.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "model/CADObject.h"
#include "model/RelativeReference.h"
#include "openings/BumpOutWindow.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/whatch.h"
#include "roof/Roof.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "shell/CommandIds.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "symbols/SymbolObject.h"
#include "terrain/ElevationLine.h"
#include "terrain/RoadPolyLine.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainModifier.h"
#include "text/TextBox.h"
#include "text/calloutBase.h"
#include "text/schedule.h"
#include "text/textObj.h"
#include "view3d/camera.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

using ObjectFilter = basePlanWindow::ObjectFilter;

// Objects whose dynamic type is one of the kinds or derives from one.
template <class... Kinds>
ObjectFilter isDynamicObject()
{
    return [](lobject* object) { return object != nullptr && (... || (dynamic_cast<Kinds*>(object) != nullptr)); };
}

// Nothing is picked: the tool works on no object.
ObjectFilter rejectObject()
{
    return [](lobject*) { return false; };
}

// An object that can carry arrowheads (a CAD line, with or without them).
bool isArrowObject(lobject* object)
{
    return dynamic_cast<const ArrowInterface*>(object) != nullptr;
}

bool holdsText(const RelativeReference& attachment)
{
    const std::shared_ptr<lobject> target = attachment.getTarget();
    return dynamic_cast<const textObj*>(target.get()) != nullptr;
}

// An arrow whose start or end is attached to a text.
bool isArrowObjectAttachedToText(lobject* object)
{
    const auto* arrow = dynamic_cast<const ArrowInterface*>(object);
    return arrow != nullptr && (holdsText(arrow->getStartAttachment()) || holdsText(arrow->getEndAttachment()));
}

bool inRangeInModeObjectFilter(int32_t mode, int32_t first, int32_t last)
{
    return mode >= first && mode <= last;
}

// The filter of the mode by its own id; empty for a mode without one.
ObjectFilter filterById(int32_t mode)
{
    switch (mode) {
    case kCommandGlassHouseCamera:
    case kCommandCamera:
        return isDynamicObject<camera>();
    case 299:
        return [](lobject* object) {
            return isArrowObjectAttachedToText(object) || dynamic_cast<textObj*>(object) != nullptr;
        };
    case 335:
    case 336:
    case 337:
    case 338:
    case 339:
    case 525:
    case 20051:
        return isDynamicObject<door>();
    case 356:
    case 357:
        return isDynamicObject<wallCorner>();
    case 380:
        return isDynamicObject<Roof>();
    case 459:
    case 648:
        return isDynamicObject<dimenLine>();
    case 466:
    case 467:
        return isDynamicObject<BillBoard>();
    case 503:
    case 544:
    case 545:
    case 546:
        return isDynamicObject<stairSection, landing>();
    case 827:
    case 841:
    case 20008:
    case 20009:
    case 20010:
    case 20027:
    case 20201:
    case 20202:
    case 20210:
    case 20211:
        return isDynamicObject<TerrainSpace::TerrainFeature>();
    case 835:
        return [](lobject* object) {
            return dynamic_cast<TerrainSpace::ElevationLine*>(object) != nullptr && !object->isSpline();
        };
    case 837:
        return isDynamicObject<schedule>();
    case 20092:
        // Generic CAD objects only: a text carries an arrow too, but its
        // arrow is the business of "Text with Arrow".
        return [](lobject* object) {
            const auto* cad = dynamic_cast<const CADObject*>(object);
            return isArrowObject(object) && cad != nullptr && cad->isNotText();
        };
    case 20237:
        return isDynamicObject<TextBox>();
    case 23481:
        return isDynamicObject<SymbolObject>();
    case 341:
    case 342:
    case 343:
    case 344:
    case 522:
        // The window tools: plain windows and bay and bow windows.
        return isDynamicObject<nwindow, BumpOutWindow>();
    case 424:
        return [](lobject* object) {
            const auto* plane = dynamic_cast<const Roof*>(object);
            return plane != nullptr && plane->isSkylight();
        };
    case 834:
        return isDynamicObject<calloutBase>();
    case 861:
        return [](lobject* object) {
            const auto* feature = dynamic_cast<const TerrainSpace::TerrainFeature*>(object);
            return feature != nullptr && feature->isTerrainHole();
        };
    case 20001:
    case 20002:
    case 20003:
    case 20004:
    case 20005:
        return isDynamicObject<TerrainSpace::TerrainModifier>();
    case 20041:
    case 23478:
        return rejectObject();
    default:
        return {};
    }
}

// The filter of the mode's family, which replaces the one by id.
ObjectFilter filterByFamily(int32_t mode)
{
    if (CadWindow::isWallDrawingMode(mode)) {
        return isDynamicObject<Wall>();
    }
    if (isFireplaceMode(mode)) {
        return isDynamicObject<firePlaceC, firePlaceO>();
    }
    if (isWallHatchMode(mode)) {
        return isDynamicObject<whatch>();
    }
    if (isLibraryItemMode(mode) || mode == 526) {
        return isDynamicObject<SymbolObject>();
    }
    // The cabinet tools pick only cabinets: a click on one selects it, and
    // a click elsewhere, inside a room or near a wall, places a new one.
    if (mode == 597 || isCabinetToolMode(mode)) {
        return isDynamicObject<cabinet>();
    }
    if (inRangeInModeObjectFilter(mode, 462, 465) || mode == 470) {
        return isDynamicObject<Electrical>();
    }
    // Roads, sidewalks and the terrain-following walls and curbs pick road
    // polylines: roads, paths, driveways and their markings.
    if (isPathMode(mode)) {
        return isDynamicObject<TerrainSpace::RoadPolyLine>();
    }
    return {};
}

} // namespace

void basePlanWindow::modeObjectFilter(ObjectFilter& filter, int32_t mode, const TovelView&)
{
    if (ObjectFilter byId = filterById(mode)) {
        filter = std::move(byId);
    }
    if (ObjectFilter byFamily = filterByFamily(mode)) {
        filter = std::move(byFamily);
    }
}
