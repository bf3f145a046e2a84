// The document's side of the table of views.
#include "document/DocumentViews.h"

#include <algorithm>
#include <utility>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/DocumentMaterials.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "materials/matList.h"
#include "materials/materialsListBuilder.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

// Finds a document's views by walking a fixed table of view slots shared by all documents, then
// redraws, closes or re-floors them. Most methods first copy the matching live views into a vector
// through collectDocumentViews and work on that copy. The most delicate path is a reload:
// saveViewStates records each view and cuts its ties to plans, the floors are read again, and
// restoreViewStates finds the new plans by floor number and object number and ties the views to
// them. checkViewFloors then settles views whose floor did not come back. The save must come
// before the restore, which consumes the same list of states.
constexpr int kTooManyWindows = 272012035;
constexpr int kPrefMaterialReportColumns = 18;
constexpr int kPlanView = 1;
constexpr int kCadDetailView = 2;
constexpr int kMaterialsListView = 4;

// The live views of the table, in slot order, with their slot numbers.
template <class Fn>
void forEachLiveView(Fn&& fn)
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view != nullptr && view->isLive()) {
            fn(i, *view);
        }
    }
}

void reportFailedCheck(const char* expression, int line)
{
    getMessagingSystem().assertionFailed("Document", line, -1, expression);
}

// The CAD plans of views that no longer exist: kept by no view and not saved.
void dropUnsavedUnlinkedCadPlans(Document& document)
{
    // Plans are gathered first and detached in a second loop, so no holder's list is walked while
    // plans are leaving it.
    std::vector<cadPlan*> dropped;
    auto collect = [&dropped](const CadPlanHolder& holder) {
        for (const auto& held : holder.getCadPlans()) {
            // A null linked view counts as "no longer shown" only once views have been tied to
            // their plans again, because saveViewStates clears this link on each CAD plan it
            // records.
            if (held && !held->isSaved() && held->getLinkedView() == nullptr) {
                dropped.push_back(held.get());
            }
        }
    };
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        if (const plan* floorPlan = document.getFloorPlan(floor)) {
            collect(*floorPlan);
        }
    }
    // The document is a holder of CAD plans itself, beside its floors; restoreViewStates looks
    // there when the recorded floor is negative.
    collect(document);
    for (cadPlan* mirror : dropped) {
        mirror->detachFromOwner();
    }
}

int32_t idOf(const basePlan& sheet)
{
    // A sheet without an id gives -1, the value ViewState::objectId uses for "none".
    const simpleID id = sheet.getID();
    return id.isNone() ? -1 : static_cast<int32_t>(id.value());
}

cadDetail* findCadDetail(plan* floorPlan, int32_t id)
{
    if (floorPlan == nullptr) {
        return nullptr;
    }
    auto details = floorPlan->getCadDetails().objects();
    while (cadDetail* detail = details.next()) {
        // Looking for -1 would match the first detail that has no id, so the caller tests for a
        // non-negative id before searching.
        if (idOf(*detail) == id) {
            return detail;
        }
    }
    return nullptr;
}

} // namespace

// Answering "full" also reports the message, so this suits the moment before a view is opened, as
// in showMaterialsList, rather than a silent query.
bool viewTableFull()
{
    int live = 0;
    forEachLiveView([&live](int, TovelView&) { ++live; });
    if (live < kMaxViews) {
        return false;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kTooManyWindows);
    return true;
}

int32_t firstFreeViewSlot()
{
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        // A slot still holding a view that is no longer live counts as free, which matches the
        // count in viewTableFull: -1 comes back exactly when that count reaches kMaxViews.
        if (view == nullptr || !view->isLive()) {
            return i;
        }
    }
    return -1;
}

// Unlike the other lookups this one does not ask whether the view is live. A null view gives -1
// even though empty slots hold null too.
int32_t viewSlotOf(const TovelView* view)
{
    for (int i = 0; i < kMaxViews; ++i) {
        if (view != nullptr && getViewSlot(i) == view) {
            return i;
        }
    }
    return -1;
}

// The result is a snapshot of pointers: views opened or closed afterwards do not change it.
void collectDocumentViews(const Document* document, std::vector<TovelView*>& views)
{
    views.clear();
    forEachLiveView([&](int, TovelView& view) {
        if (view.getDocument() == document) {
            views.push_back(&view);
        }
    });
}

void collectPlanViews(const Document* document, const basePlan* plan, std::vector<TovelView*>& views)
{
    collectDocumentViews(document, views);
    std::erase_if(views, [plan](const TovelView* view) { return view->getBasePlanPtr() != plan; });
}

bool closeOtherDocumentWindows(const Document* document, const TovelView* view)
{
    std::vector<TovelView*> views;
    collectDocumentViews(document, views);
    // Another plan view keeps the document on screen, so nothing is closed and the caller may go
    // on.
    for (const TovelView* other : views) {
        if (other != view && other->getViewType() == kPlanView) {
            return true;
        }
    }
    for (TovelView* other : views) {
        if (other == view || other->getWindow() == nullptr) {
            continue;
        }
        // Windows are asked one after another and an earlier agreement is not taken back. With a
        // 3D view and then a CAD detail left, a refusal by the detail returns false after the 3D
        // window has already been asked to close.
        if (!windowRequestClose(*other->getWindow())) {
            return false;
        }
    }
    return true;
}

edit* findAnyPlanWindowEdit()
{
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        basePlanWindow* window = view != nullptr ? view->getWindow() : nullptr;
        if (window == nullptr || !windowIsPlanWindow(*window) || windowEditInfo(*window) == nullptr) {
            continue;
        }
        EditInfo& info = *windowEditInfo(*window);
        // The regular edit wins over the move edit; a plan window with neither is passed over and
        // the search goes on.
        if (edit* controller = info.getEdit() != nullptr ? info.getEdit() : info.getMoveEdit()) {
            return controller;
        }
    }
    return nullptr;
}

void Document::redrawViews()
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        view->refresh();
    }
}

// Works in two stages: the scene's floor and camera first, then the view's own floor number. The
// second stage reads the number afresh, so it sees a move to floor 1 made by the first.
void Document::checkViewFloors()
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        viewScene* scene = view->getViewScene();
        if (scene != nullptr) {
            // The scene's list of floors is brought up to date before its floor number is tested.
            scene->collectFloors();
            if (getFloorPlan(scene->getFloorNumber()) == nullptr) {
                view->showFloor(1);
            }
            if (scene->getCamera() != nullptr) {
                // The floor number is read again because showFloor may just have changed it; the
                // camera then gets the current plan object of that floor.
                if (plan* floorPlan = getFloorPlan(scene->getFloorNumber())) {
                    scene->setCameraPlan(floorPlan);
                }
            }
        }
        const int16_t floor = view->getFloorNumber();
        if (floor >= 0 && getFloorPlan(floor) != nullptr) {
            continue;
        }
        const bool keepsToFloorOne = scene == nullptr || scene->showsWholeBuilding();
        // With floors 0 to 2 left, a plan view without a scene that stood on floor 3 moves to
        // floor 1. Other view types without a scene, or showing the whole building, stay as they
        // are. What remains, including every such view when floor 1 is missing, is asked to close.
        if (getFloorPlan(1) != nullptr && keepsToFloorOne) {
            if (view->getViewType() == kPlanView) {
                view->showFloor(1);
            }
        } else if (view->getWindow() != nullptr) {
            windowRequestClose(*view->getWindow());
        }
    }
}

// Appends one record for each view it handles and, along the way, takes plan views and mirroring
// CAD plans off the objects about to be replaced. Floors, CAD plans and details are noted by
// number, since a pointer would not lead to the objects read back.
void Document::saveViewStates(std::list<ViewState>& states)
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        // Every record starts from the start values: a field one view does
        // not set must not carry another view's value into the restore.
        ViewState state;
        state.view = view;
        basePlan* sheet = view->getBasePlanPtr();
        if (view->getViewType() == kPlanView && sheet != nullptr) {
            state.viewFloor = view->getFloorNumber();
            state.previousFloor = view->getPreviousFloor();
            state.floor = sheet->getFloorNumber();
            // The view must not keep pointing at a plan that the reload replaces;
            // restoreViewStates sets the new one from state.floor.
            view->setBasePlanPtr(nullptr);
        } else if (view->is3DView()) {
            state.plan = sheet;
            // The start value 0 would pass the test for a non-negative number in the restore and
            // look up CAD plan 0, so "no mirror" has to be set explicitly.
            state.objectId = -1;
            viewScene* scene = view->getViewScene();
            if (scene != nullptr && scene->getCadPlan() != nullptr) {
                cadPlan* mirror = scene->getCadPlan();
                state.objectId = mirror->getNumber();
                state.floor = mirror->getViewFloorNumber();
                state.transform = mirror->getPlanTransform();
                state.sceneTransform = mirror->getSceneTransform();
                // The link is cut on both sides. A mirror that is not tied to a view again is then
                // recognised by dropUnsavedUnlinkedCadPlans.
                mirror->setLinkedView(nullptr);
                scene->setCadPlan(nullptr);
            } else if (scene != nullptr && scene->getCameraPlan() != nullptr) {
                state.floor = scene->getCameraPlan()->getFloorNumber();
            } else if (scene != nullptr) {
                // Without a CAD plan or a camera on a floor the scene's own
                // floor is the one to come back to.
                state.floor = scene->getFloorNumber();
            }
        } else if (view->getViewType() == kCadDetailView) {
            const auto* detail = dynamic_cast<const cadDetail*>(sheet);
            // A missing detail leaves both numbers at -1; the restore searches only when both are
            // non-negative and otherwise gives the view no sheet.
            state.objectId = detail != nullptr ? idOf(*detail) : -1;
            state.floor = detail != nullptr && detail->getPlanPtr() != nullptr
                              ? detail->getPlanPtr()->getFloorNumber()
                              : int16_t(-1);
        } else if (view->getViewType() == kMaterialsListView) {
            if (sheet == nullptr) {
                reportFailedCheck("view.getBasePlanPtr() != NULL", 845);
            } else {
                state.floor = sheet->getFloorNumber();
            }
            basePlanWindow* window = view->getWindow();
            // A true result also fills in the list name, and the window only lets go of its list.
            // A window that yields no name is closed at once.
            if (window != nullptr && windowMaterialsListName(*window, state.listName)) {
                windowDetachMaterialsList(*window);
            } else if (window != nullptr) {
                windowCloseNow(*window);
            }
        } else {
            // Views of other kinds get no record, so the restore leaves them untouched.
            continue;
        }
        states.push_back(state);
    }
}

// The order of the passes matters: tie views to the new plans, drop CAD plans nobody claimed, set
// the floors of plan views, rebuild the scenes that were put off, then check all floors once more.
void Document::restoreViewStates(std::list<ViewState>& states)
{
    std::vector<viewScene*> rebuildLater;
    for (ViewState& state : states) {
        TovelView* view = state.view;
        if (view == nullptr) {
            continue;
        }
        // This can be null when the recorded floor was not read back, so the branches below have
        // to cope with a null plan.
        plan* floorPlan = getFloorPlan(state.floor);
        if (view->is3DView()) {
            view->setBasePlanPtr(state.plan);
            viewScene* scene = view->getViewScene();
            if (scene == nullptr) {
                reportFailedCheck("vs != NULL", 901);
                continue;
            }
            scene->refreshTransform();
            // Scenes of types 4 and 7 are not given the recorded floor's plan; all other types
            // are.
            if (scene->getViewType() != 4 && scene->getViewType() != 7) {
                scene->setFloorPlan(floorPlan);
            }
            // The floors the scene's own camera stood on were read again:
            // it stands on the new ones and keeps nothing of the old.
            if (camera* own = scene->ownsCamera() ? scene->getCamera() : nullptr) {
                plan* standsOn = getFloorPlan(own->getFloorNumber());
                // The camera's own floor comes first, and the recorded floor stands in when that
                // one is gone.
                own->rejoinReadFloor(standsOn != nullptr ? standsOn : floorPlan);
            }
            cadPlan* mirror = nullptr;
            if (state.objectId >= 0) {
                // A negative floor means the document itself owns the CAD plan. Number 12 with
                // floor -1 is looked up in the document, with floor 2 in the plan of floor 2.
                const CadPlanOwner* owner = state.floor < 0 ? static_cast<const CadPlanOwner*>(this) : floorPlan;
                if (owner != nullptr) {
                    mirror = owner->findCadPlan(state.objectId).value_or(nullptr);
                }
            }
            if (mirror != nullptr) {
                camera* standIn = mirror->getCameraObject();
                scene->setCadPlan(mirror);
                mirror->setLinkedView(view);
                // The transforms recorded before the reload replace whatever the CAD plan came
                // back with, so the view keeps its placement.
                mirror->setPlanTransform(state.transform);
                mirror->setSceneTransform(state.sceneTransform);
                if (standIn != nullptr) {
                    standIn->releaseFromCadPlan(*mirror);
                }
            } else if (scene->getViewType() == 4 || scene->getViewType() == 6 || scene->getViewType() == 7) {
                // Without a mirror to take over, these scenes must be built anew. That waits until
                // unclaimed CAD plans are gone and plan views have their floors.
                rebuildLater.push_back(scene);
            }
        } else if (view->getViewType() == kCadDetailView) {
            cadDetail* detail =
                state.objectId >= 0 && state.floor >= 0 ? findCadDetail(floorPlan, state.objectId) : nullptr;
            view->setBasePlanPtr(detail);
        } else if (view->getViewType() == kPlanView) {
            view->setBasePlanPtr(floorPlan);
        } else if (view->getViewType() == kMaterialsListView) {
            view->setBasePlanPtr(floorPlan);
            // The document keeps no materials lists of its own yet, so no
            // list of the recorded name can be found: the window closes.
            if (view->getWindow() != nullptr) {
                windowCloseNow(*view->getWindow());
            }
        }
    }

    // Must follow the loop above: before it, the recorded mirrors have no linked view yet, and
    // unsaved ones would be dropped although a view is about to claim them.
    dropUnsavedUnlinkedCadPlans(*this);

    for (ViewState& state : states) {
        TovelView* view = state.view;
        if (view == nullptr || view->getViewType() != kPlanView) {
            continue;
        }
        view->setFloorNumber(state.viewFloor);
        view->setPreviousFloor(state.previousFloor);
        // Runs before the window shows its facts, so that they describe the floor the view ends up
        // on if the recorded one is gone.
        checkViewFloors();
        if (view->getWindow() != nullptr) {
            windowShowViewFacts(*view->getWindow());
        }
    }

    for (viewScene* scene : rebuildLater) {
        scene->rebuild();
    }
    // Needed even after the checks in the loop, which does not reach them when no plan view was
    // recorded, and which ran before the scenes were rebuilt.
    checkViewFloors();
    // saveViewStates only appends, so the list is emptied here to keep these records out of the
    // next reload.
    states.clear();
}

// Takes the first plan view in slot order, whether or not it has a plan; findPlanView also insists
// on a plan.
TovelView* Document::getPrimaryView() const
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        if (view->getViewType() == kPlanView) {
            return view;
        }
    }
    return nullptr;
}

void Document::rebuild3D()
{
    // Cleared before the work starts, so a request raised while the scenes rebuild would not be
    // wiped out at the end.
    m3DScenesDue = false;
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        if (view->is3DView() && view->getViewScene() != nullptr) {
            // Floors read back by Undo come with models of their own, which
            // know no scene: each scene takes its place in the models of the
            // floors it shows again, or it would show nothing of them.
            view->getViewScene()->registerWithModels();
            view->getViewScene()->rebuild();
        }
    }
    // Faces are marked out of date after all scenes are rebuilt and before any view is refreshed,
    // so the redraw does not start from faces still marked valid.
    forEachObject([](lobject& object) { object.setFacesValid(false); });
    for (TovelView* view : views) {
        if (view->is3DView()) {
            view->refresh();
        }
    }
}

void Document::showMaterialsList(TovelView& view, basePlan* plan, const BoundingBox* area,
                                 const std::vector<lobject*>& objects, int32_t flag)
{
    // The check reports a full table itself, and leaving here means no builder is started for a
    // list that could not be shown.
    if (viewTableFull()) {
        return;
    }
    mAuxObject = std::make_unique<materialsListBuilder>(getPrefMgr().values().buffer(kPrefMaterialReportColumns));
    mAuxObject->start(plan, area, objects, flag);
    // The list takes the started builder, counts the plan's floor within the
    // area and goes to its window, which owns both from then on.
    auto list = std::make_unique<matList>(matColumnSet::ofPreference(matColumnSet::kPrefReportColumns), this, false);
    list->setBuilder(std::move(mAuxObject));
    std::vector<Location2> corners;
    // A null area or one with a minimum above its maximum yields no corners. An area from (0, 0)
    // to (10, 5) yields (0, 0), (10, 0), (10, 5), (0, 5), in order around the rectangle.
    if (area != nullptr && area->minX <= area->maxX && area->minY <= area->maxY) {
        corners = {Location2(area->minX, area->minY), Location2(area->maxX, area->minY),
                   Location2(area->maxX, area->maxY), Location2(area->minX, area->maxY)};
    }
    calculateMaterialsOn(std::move(list), &view, plan, &corners, {}, false);
}

void Document::resetEditsInViews(const TovelView* exceptView)
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view == nullptr || !view->isLive() || view->getDocument() != this || view == exceptView) {
            continue;
        }
        basePlanWindow* window = view->getWindow();
        if (window == nullptr) {
            // A live view without a window is reported, and the front view's window, if there is
            // one, is reset in its place.
            reportFailedCheck("wA[i].getWindow() != NULL", 573);
            TovelView* active = getFrontView();
            window = active != nullptr ? active->getWindow() : nullptr;
        }
        if (window != nullptr && windowIsPlanWindow(*window)) {
            windowResetEdit(*window);
        }
    }
}

void Document::invalidateViews()
{
    // The end of the hold draws them.
    if (isHeld()) {
        // While the document is held, no window is touched; the flag alone remembers the request,
        // however many times it is made.
        mViewsRefreshPending = true;
        return;
    }
    mViewsRefreshPending = false;
    // The preference is read once, so all windows in this pass are treated alike.
    const bool partitioned = getPrefMgr().getFlag(kPrefUseSpacePartitioning);
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        basePlanWindow* window = view->getWindow();
        if (window == nullptr || !windowIsPlanWindow(*window)) {
            continue;
        }
        windowRefresh(*window);
        if (partitioned) {
            windowDropSpacePartitionCache(*window);
        }
    }
}

// Grades how the document is shown, leaving one slot out of account: -1 when no other live view
// exists for any document, 0 when the others all show other documents, 2 when this one is shown
// but not in a plan view, 3 when it has a plan view. An index of -1 leaves out no slot.
int Document::getViewPresence(int exceptIndex) const
{
    bool anyLive = false;
    bool shown = false;
    bool planView = false;
    forEachLiveView([&](int index, TovelView& view) {
        if (index == exceptIndex) {
            return;
        }
        // Set before the document is compared, because -1 and 0 differ only in whether other
        // documents still have views.
        anyLive = true;
        if (view.getDocument() == this) {
            shown = true;
            planView = planView || view.getViewType() == kPlanView;
        }
    });
    if (!anyLive) {
        return -1;
    }
    return planView ? 3 : shown ? 2 : 0;
}

TovelView* Document::findPlanView() const
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        // A plan view whose plan has been taken away, as saveViewStates does during a reload, may
        // be passed over here while getPrimaryView still returns it.
        if (view != nullptr && view->isLive() && view->getDocument() == this && view->getPlanPtr() != nullptr &&
            view->getViewType() == kPlanView) {
            return view;
        }
    }
    return nullptr;
}
