/*
 * Places an opening through a chain of three calls: the view supplies its floor, the floor version
 * picks the library object to copy, and placeOpeningInNearestWall has the nearest wall create the
 * opening. A null at one step is returned at once and ends the placing. Preview and real placement
 * share the path up to the creation; only a real one enters the wall and updates it.
 */
#include "openings/LibraryOpeningPlacing.h"

#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "openings/opening.h"
#include "roof/RoofEdgeOpenings.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

opening* placeOpeningInNearestWall(plan& floor, const Location2& point, int32_t elevation, int32_t command,
                                   lobject* libraryObject, bool preview)
{
    // The pick distance comes from the document's defaults.
    if (floor.getDocument() == nullptr || floor.getDocument()->getGenInfo() == nullptr) {
        return nullptr;
    }
    Wall* wall = floor.findNearestWall(point, plan::WallFilter(), true);
    if (wall == nullptr) {
        return nullptr;
    }
    opening* made = wall->createOpening(point, elevation, command, libraryObject, nullptr, preview);
    if (made == nullptr) {
        return nullptr;
    }
    // The opening must be in the wall's list before the roof edge is told and the wall updated,
    // since both follow from its being there.
    if (!preview) {
        wall->addOpening(made, 0, true);
        // Library doorways and the doorway tools leave the roof edges alone.
        if (command != 522 && command != 525 && command != 526) {
            tellRoofEdgeOfNewOpening(*made);
        }
        wall->update(Wall::kUpdateInPlan);
    }
    return made;
}

opening* placeLibraryOpening(TovelView& view, const Location2& point, int32_t command,
                             const libSymbolElement& element, int32_t elevation, bool preview)
{
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    return placeLibraryOpeningOnFloor(*floor, point, command, element, elevation, preview);
}

opening* placeLibraryOpeningOnFloor(plan& floor, const Location2& point, int32_t command,
                                    const libSymbolElement& element, int32_t elevation, bool preview)
{
    lobject* libraryObject = element.getObject().get();
    if (libraryObject == nullptr) {
        return nullptr;
    }
    // A door measured in inches placed in a plan in centimetres (or the
    // other way) keeps its real size.
    std::unique_ptr<lobject> converted;
    const bool planIsMetric = gUseMetric != 0;
    if (const auto* libraryOpening = dynamic_cast<const opening*>(libraryObject);
        libraryOpening != nullptr && element.isMetric() != planIsMetric) {
        // A clone is converted so that the library's own object keeps its units. The clone is
        // destroyed when this function returns, so the pointer passed on is good only during the
        // call.
        converted.reset(libraryOpening->clone());
        if (auto* copy = dynamic_cast<opening*>(converted.get())) {
            copy->convertUnits(planIsMetric);
            libraryObject = copy;
        }
    }
    return placeOpeningInNearestWall(floor, point, elevation, command, libraryObject, preview);
}
