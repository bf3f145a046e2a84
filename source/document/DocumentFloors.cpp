// The floor slots of a document: emptying, creating and moving floors, the
// reference floor of a new one, and the floor flags.
#include <algorithm>
#include <memory>
#include <vector>

#include "shell/TovelView.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "shell/UserQuestions.h"
#include "shell/statusBar.h"
#include "shell/ToolbarMgr.h"
#include "shell/WindowShell.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/foundation.h"
#include "rooms/roomParam.h"
#include "roof/roofSec.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "roof/roofParms.h"

namespace {

// "The floor could not be removed."
constexpr int kFloorNotRemoved = 272032110;
// The command a 3D window gets when its scene moved to another floor.
constexpr int32_t kSceneFloorChanged = 400;

// A new foundation floor's ceiling height: the foundation walls' height less
// the slab's thickness.
void takeFoundationHeight(plan& floorPlan, const foundation* settings)
{
    roomParam* parms = floorPlan.getRoomParam();
    if (settings != nullptr && parms != nullptr) {
        // A wall height of 1536 and a slab of 64 give a ceiling of 1472. Both values become whole
        // units before the subtraction. Without settings or room defaults the height stays as it
        // was.
        parms->setCeilingHeight(int32_t(settings->getWallHeight()) - int32_t(settings->getSlabThickness()));
    }
}

} // namespace

// Empties one slot and destroys its plan, but shifts nothing down: removing a middle floor leaves
// a gap, which deleteFloor closes with moveFloor.
void Document::removeFloorPlan(int32_t floor)
{
    plan* floorPlan = getFloorPlan(floor);
    if (floorPlan == nullptr) {
        return;
    }
    try {
        for (int i = 0; i < kMaxViews; ++i) {
            TovelView* view = getViewSlot(i);
            if (view != nullptr && view->getBasePlanPtr() == floorPlan) {
                // Views hold a plain pointer to the plan, so it is cleared before the plan is
                // destroyed; otherwise it would dangle.
                view->setBasePlanPtr(nullptr);
            }
        }
        std::unique_ptr<plan> removed = std::move(mFloors[static_cast<size_t>(floor)]);
        // Only the last slot can go without changing the index of another floor. The roof settings
        // follow the new count but keep at least two entries: dropping slot 1 of two leaves one
        // slot and still two entries.
        if (floor == getFloorCount() - 1) {
            mFloors.pop_back();
            if (mGenInfo) {
                getRoofParms().resizeFloorParms(std::max(2, getFloorCount()), false);
            }
        }
        removed.reset();
    } catch (...) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFloorNotRemoved);
    }
    renumberFloors();
}

plan* Document::createFloor(int32_t floor)
{
    // The lookup has to come before the new plan is installed. With slot 1 empty it falls back to
    // the foundation; afterwards it would find the new plan itself.
    const plan* reference = getReferenceFloor(floor);
    setFloorPlan(floor, std::make_unique<plan>(this));
    plan* created = getFloorPlan(floor);
    if (created == nullptr) {
        return nullptr;
    }
    if (reference != nullptr) {
        created->copySettingsFromFloor(reference);
    }
    if (floor == 0) {
        created->setFoundationFloor(true);
        created->resetRoomParams();
        // Comes after the copy and the reset, so the height from the foundation settings has the
        // last word.
        takeFoundationHeight(*created, getDefaultFoundation(created));
    }
    return created;
}

// Hands the plan over to another slot and adjusts its foundation state to the new place. Whatever
// stood in the target slot is replaced, so a run of moves must start at the end with the free
// slot: insertFloor goes from the top down, deleteFloor from the gap up.
void Document::moveFloor(TovelView* view, int32_t from, int32_t to)
{
    if (from == to || from < 0 || to < 0) {
        return;
    }
    std::unique_ptr<plan> moving;
    if (from < getFloorCount()) {
        moving = std::move(mFloors[static_cast<size_t>(from)]);
    }
    setFloorPlan(to, std::move(moving));
    setFloorPlan(from, nullptr);
    plan* moved = getFloorPlan(to);
    if (moved == nullptr) {
        // Moving an empty slot ends here and does not count as a change to the document.
        return;
    }
    countChange();
    if (to != 0) {
        moved->setFoundationFloor(false);
        return;
    }
    moved->setFoundationFloor(true);
    moved->resetRoomParams();
    foundation* settings = getDefaultFoundation(moved);
    if (view != nullptr && settings != nullptr) {
        // The user may change the settings; a cancelled dialog keeps them.
        askFoundationSettings(view, settings, 1);
    }
    // Read after the dialog, so heights the user has just edited are the ones used. Without a view
    // no question is asked and the defaults apply.
    takeFoundationHeight(*moved, settings);
}

// Floors from 2 up search downwards from the one below: for floor 3 the order is 2, 1, 0. Floors 0
// and 1 search upwards from 1, except that an empty slot 1 starts the search at 0.
plan* Document::getReferenceFloor(int32_t floor) const
{
    const int32_t count = getFloorCount();
    int32_t index = 0;
    int32_t step = 0;
    if (floor >= 2) {
        index = floor - 1;
        step = -1;
    } else {
        index = 1;
        step = 1;
        if (floor == 1 && getFloorPlan(1) == nullptr) {
            index = 0;
        }
    }
    for (; index >= 0 && index < count; index += step) {
        if (plan* found = getFloorPlan(index)) {
            return found;
        }
    }
    return nullptr;
}

// The lowest attic wins, and slot 0 is not considered.
plan* Document::getAtticFloor() const
{
    for (int32_t i = 1; i < getFloorCount(); ++i) {
        plan* floorPlan = getFloorPlan(i);
        if (floorPlan != nullptr && floorPlan->isAtticFloor()) {
            return floorPlan;
        }
    }
    return nullptr;
}

plan* Document::getTopFloor() const
{
    if (getFloorCount() < 2) {
        return nullptr;
    }
    // Floor 1 is the starting answer without a test of its attic flag, and is null when its slot
    // is empty. With floors 1 and 2 and an attic at 3 the result is floor 2.
    plan* top = getFloorPlan(1);
    for (int32_t i = 2; i < static_cast<int16_t>(getFloorCount()); ++i) {
        plan* floorPlan = getFloorPlan(i);
        if (floorPlan == nullptr) {
            continue;
        }
        if (floorPlan->isAtticFloor()) {
            break;
        }
        top = floorPlan;
    }
    return top;
}

void Document::renumberFloors()
{
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floorPlan = getFloorPlan(i)) {
            // The slot index decides, and empty slots count: with slot 1 empty, the plan in slot 2
            // is still floor 2.
            floorPlan->setFloorNumber(static_cast<int16_t>(i));
        }
    }
}

void Document::updateFloorFlags()
{
    const int32_t count = getFloorCount();
    for (int32_t i = 0; i < count; ++i) {
        plan* floorPlan = getFloorPlan(i);
        if (floorPlan == nullptr) {
            continue;
        }
        floorPlan->setFoundationFloor(i == 0);
        // Only the last slot may keep its attic flag; it is left as found, not set.
        if (i < count - 1) {
            floorPlan->setAtticFloor(false);
        }
    }
}

void Document::gatherCadDetailsOnFirstFloor()
{
    plan* first = getFloorPlan(1);
    if (getFloorCount() < 2 || first == nullptr) {
        return;
    }
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        plan* floorPlan = getFloorPlan(i);
        if (i != 1 && floorPlan != nullptr) {
            floorPlan->moveCadDetailsTo(*first, true);
        }
    }
}

bool Document::scanRoofSections(int32_t& topIndex) const
{
    topIndex = 0;
    bool generated = false;
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        const plan* floorPlan = getFloorPlan(i);
        if (floorPlan == nullptr) {
            continue;
        }
        if (!floorPlan->isAtticFloor()) {
            // The last non-attic floor wins, even one above an attic, unlike getTopFloor, which
            // stops at the first attic. It stays 0 when there is none.
            topIndex = i;
        }
        const SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
        for (int32_t slot = 0; slot < objects.size(); ++slot) {
            const auto* section = dynamic_cast<const roofSec*>(objects.getAt(slot));
            if (section != nullptr && section->isGenerated()) {
                // No early exit here: the remaining floors are still needed for topIndex.
                generated = true;
            }
        }
    }
    return generated;
}

void Document::shiftPonyWallHeights(int32_t firstFloor, double dz)
{
    for (int32_t i = std::max(firstFloor, 0); i < getFloorCount(); ++i) {
        plan* floorPlan = getFloorPlan(i);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floorPlan->getWalls();
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr || !wall->isPonyWall()) {
                continue;
            }
            for (WallHeightSegment& segment : wall->getHeightSegments()) {
                if (segment.getKind() == WallHeightSegment::kPonySplit) {
                    // Both heights move by the same amount, so the difference between them is
                    // kept. A negative dz lowers them, as when a storey is deleted.
                    segment.setHeight(0, segment.getHeight(0) + dz);
                    segment.setHeight(1, segment.getHeight(1) + dz);
                }
            }
        }
    }
}

void Document::showFloorInView(int32_t floor, int32_t rememberFloor, TovelView* view, bool redraw)
{
    if (view == nullptr || floor < 0 || floor >= getFloorCount()) {
        return;
    }
    // Remembered even when the slot turns out to be empty. A negative number means there is no
    // floor to go back to, which stepViewFloor checks.
    view->setPreviousFloor(static_cast<int16_t>(rememberFloor));
    if (getFloorPlan(floor) != nullptr) {
        // Showing the floor moves a 3D view's scene with it.
        view->showFloor(static_cast<int16_t>(floor));
        if (view->is3DView() && view->getViewScene() != nullptr && view->getWindow() != nullptr) {
            windowPostCommand(*view->getWindow(), kSceneFloorChanged);
        }
    }
    if (redraw) {
        view->invalidateWindow(true);
    }
    statusBar::showViewFloor(view);
    ToolbarMgr::getInstance().updateFloorDisplay();
    view->updateWindowTitle();
}

void Document::setViewFloors(int16_t workingFloor, int16_t referenceFloor, TovelView* view)
{
    if (view == nullptr) {
        return;
    }
    // Sets the two numbers only; unlike showFloorInView it neither remembers the previous floor
    // nor refreshes the window.
    view->setFloorNumber(workingFloor);
    view->setReferenceFloor(referenceFloor);
}

bool Document::stepViewFloor(TovelView* view, int32_t step)
{
    if (view == nullptr) {
        return false;
    }
    const int32_t current = view->getFloorNumber();
    if (step != 0) {
        const int32_t target = current + step;
        // An empty slot ends the step; it is not skipped to reach a floor beyond it.
        if (target < 0 || target >= getFloorCount() || getFloorPlan(target) == nullptr) {
            return false;
        }
        showFloorInView(target, current, view, false);
        return true;
    }
    const int32_t remembered = view->getPreviousFloor();
    if (remembered < 0) {
        return false;
    }
    // Step 0 swaps the current and the remembered floor: on 3 after coming from 1, it shows 1 and
    // remembers 3, so calling it again leads back.
    showFloorInView(remembered, current, view, false);
    return true;
}
