// The views of a document: finding, closing and redrawing them, following
// floors that come and go, and recording and re-attaching them around a
// reload. The windows are least test windows in the view table.
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "cad/cadDetail.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "materials/matList.h"
#include "materials/materialsListBuilder.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "ViewTestSupport.h"

namespace {

using testing_support::FlagPreferenceGuard;
using testing_support::HookGuard;
using testing_support::ReportWatch;
using view_test::TestWindow;
using view_test::ViewTableGuard;

// View types handed to the view table. The type decides which calls reach a view: plan searches
// and edit resets pass over a 3D entry even when it belongs to the same document.
constexpr int kPlanView = 1;
constexpr int kCadDetailView = 2;
constexpr int k3DView = 3;
constexpr int kMaterialsListView = 4;

// A document with floors 0 to count - 1.
void addFloors(Document& document, int count)
{
    // The document takes ownership of each plan and getFloorPlan hands out a bare pointer, so a
    // test must fetch that pointer again once a slot has been replaced.
    for (int floor = 0; floor < count; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
}

// Sets the type and the number only. The scene's plan pointer comes from its constructor, so
// callers pass the number of that same floor.
void setUpScene(viewScene& scene, int16_t type, int16_t floor)
{
    scene.setViewType(type);
    scene.setFloorNumber(floor);
}

// The 3D view shows the scene, on the scene's floor.
void showScene(TovelView& view, viewScene& scene)
{
    // The scene serves both as the view's base plan and as its scene. The floor number is copied
    // from it, so setUpScene has to run first.
    view.setBasePlanPtr(&scene);
    view.setViewScene(&scene);
    view.setFloorNumber(scene.getFloorNumber());
}

// The argument is a slot to leave out, or -1 for none. The answer is -1 when nothing else is live,
// 0 when only other documents have live views, 2 when this document has a live view but no plan
// view, and 3 when it has a plan view.
TEST(DocumentViews, PresenceTellsWhatElseIsOpen)
{
    ViewTableGuard table;
    Document document;
    Document other;
    EXPECT_EQ(document.getViewPresence(-1), -1);

    TestWindow otherWindow;
    table.open(0, &other, kPlanView, &otherWindow);
    EXPECT_EQ(document.getViewPresence(-1), 0);
    // Leaving out slot 0 removes the only live view, so the answer drops from 0 to -1.
    EXPECT_EQ(document.getViewPresence(0), -1);

    TestWindow scene(true);
    table.open(4, &document, k3DView, &scene);
    EXPECT_EQ(document.getViewPresence(-1), 2);

    TestWindow planWindow;
    table.open(7, &document, kPlanView, &planWindow);
    EXPECT_EQ(document.getViewPresence(-1), 3);
    // Slot 7 holds the document's only plan view; without it the 3D view in slot 4 still counts,
    // which gives 2 and not 0.
    EXPECT_EQ(document.getViewPresence(7), 2);

    // A view that is neither open nor shown by a window is not live.
    Document third;
    TovelView& idle = table.open(9, &third, kPlanView, nullptr);
    EXPECT_EQ(third.getViewPresence(-1), 0);
    // The open flag alone makes the entry live, although it still has no window.
    idle.setOpen(true);
    EXPECT_EQ(third.getViewPresence(-1), 3);
}

TEST(DocumentViews, CollectsAndFindsTheViewsOfTheDocumentInSlotOrder)
{
    ViewTableGuard table;
    Document document;
    Document other;
    addFloors(document, 3);
    TestWindow a, b, c;
    TovelView& second = table.open(5, &document, kPlanView, &a);
    TovelView& first = table.open(2, &document, k3DView, &b);
    table.open(3, &other, kPlanView, &c);
    second.setBasePlanPtr(document.getFloorPlan(1));

    // The vector starts with an entry on purpose: collecting has to replace what is there, or
    // second would turn up twice.
    std::vector<TovelView*> views{&second};
    collectDocumentViews(&document, views);
    // Slot 2 comes before slot 5 although slot 5 was opened first: the order is that of the table,
    // not of opening.
    EXPECT_EQ(views, (std::vector<TovelView*>{&first, &second}));
    collectPlanViews(&document, document.getFloorPlan(1), views);
    // Only second had its base plan set to floor 1, and the two entries left from the call before
    // are gone.
    EXPECT_EQ(views, (std::vector<TovelView*>{&second}));
    EXPECT_EQ(document.findPlanView(), &second);
    // The view in slot 3 is a plan view of this document, but it has no base plan and the document
    // has no floors, so the search finds nothing.
    EXPECT_EQ(other.findPlanView(), nullptr);

    // A redraw reaches plan and 3D windows alike, but stops at the document's own; invalidateViews
    // in the next test passes over the 3D window.
    document.redrawViews();
    EXPECT_EQ(a.refreshes, 1);
    EXPECT_EQ(b.refreshes, 1);
    EXPECT_EQ(c.refreshes, 0);
}

TEST(DocumentViews, EditsAndRedrawsReachOnlyThePlanWindowsOfTheDocument)
{
    ViewTableGuard table;
    // The cache drop counted further down is checked with this preference on.
    FlagPreferenceGuard partitioned(kPrefUseSpacePartitioning, true);
    Document document;
    TestWindow planA, planB, threeD(true, false);
    TovelView& keep = table.open(0, &document, kPlanView, &planA);
    table.open(1, &document, kPlanView, &planB);
    table.open(2, &document, k3DView, &threeD);

    // The view passed in is left out, so only planB is reset; without an argument planA is reset
    // as well.
    document.resetEditsInViews(&keep);
    EXPECT_EQ(planA.editResets, 0);
    EXPECT_EQ(planB.editResets, 1);
    EXPECT_EQ(threeD.editResets, 0);
    document.resetEditsInViews();
    EXPECT_EQ(planA.editResets, 1);

    document.invalidateViews();
    EXPECT_EQ(planA.refreshes, 1);
    EXPECT_EQ(planA.cacheDrops, 1);
    EXPECT_EQ(threeD.refreshes, 0);

    // A live entry without a window is reported; the active view's window
    // is reset in its place.
    ReportWatch watch(true);
    TovelView& windowless = table.open(3, &document, kPlanView, nullptr);
    windowless.setOpen(true);
    setFrontView(&keep);
    // The entry without a window is itself the one left out here, so nothing is reported. planA
    // gets an ordinary reset, its second.
    document.resetEditsInViews(&windowless);
    EXPECT_EQ(watch.count("wA[i].getWindow() != NULL"), 0);
    document.resetEditsInViews(&keep);
    EXPECT_EQ(watch.count("wA[i].getWindow() != NULL"), 1);
    // Two resets came from the calls that did not leave out keep. The third comes from the last
    // call: keep is skipped in its own turn, but as the active view its window stands in for the
    // missing one.
    EXPECT_EQ(planA.editResets, 3);
}

TEST(DocumentViews, AnyPlanWindowEditIsTheFirstWithAController)
{
    ViewTableGuard table;
    Document document;
    EditInfo info;
    TestWindow withoutEdit, threeD(true, false), withEdit;
    // One EditInfo serves both windows, so setting its controller once changes what both of them
    // offer. The window in slot 0 has no edit info, and the search must go on past it.
    threeD.editInfo = &info;
    withEdit.editInfo = &info;
    table.open(0, &document, kPlanView, &withoutEdit);
    table.open(1, &document, k3DView, &threeD);
    table.open(2, &document, kPlanView, &withEdit);
    // Edit info without a controller in it counts as nothing found.
    EXPECT_EQ(findAnyPlanWindowEdit(), nullptr);
    // A stand-in pointer that the edit state must not end when it goes.
    edit* controller = reinterpret_cast<edit*>(&info);
    // Declared after info and so destroyed before it: the pointer is cleared while info still
    // exists.
    struct Forget {
        EditInfo& info;
        ~Forget() { info.setMoveEdit(nullptr); }
    } forget{info};
    info.setMoveEdit(controller);
    EXPECT_EQ(findAnyPlanWindowEdit(), controller);
}

TEST(DocumentViews, AMaterialsListIsRefusedWhileEveryWindowSlotIsTaken)
{
    ViewTableGuard table;
    ReportWatch watch;
    Document document;
    addFloors(document, 2);
    // The table gets bare window pointers. Holding each window through its own unique_ptr keeps
    // those addresses fixed while the vector grows.
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < kMaxViews; ++i) {
        windows.push_back(std::make_unique<TestWindow>());
        table.open(i, &document, kPlanView, windows.back().get());
    }
    int opened = 0;
    // The opener takes over the list it is given. Keeping it here keeps the builder behind handed
    // alive for the checks at the end.
    std::unique_ptr<matList> shown;
    const materialsListBuilder* handed = nullptr;
    HookGuard opener(setMatListWindowOpener, [&](matList& list, Document* of, wxWindow*) {
        ++opened;
        EXPECT_EQ(of, &document);
        shown.reset(&list);
        handed = list.getBuilder();
        return true;
    });
    TovelView& view = *getViewSlot(0);
    // With all kMaxViews slots taken the request is reported and ends before the opener is called.
    document.showMaterialsList(view, document.getFloorPlan(1), nullptr, {}, 1);
    EXPECT_EQ(watch.countCode(272012035), 1);
    EXPECT_EQ(opened, 0);

    // Slot 9 is freed rather than slot 0, because view is the entry in slot 0 and is still used
    // below.
    setViewSlot(9, nullptr);
    BoundingBox area;
    area.extendXY(Location2(0, 0));
    document.showMaterialsList(view, document.getFloorPlan(1), &area, {}, 0);
    ASSERT_EQ(opened, 1);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->getPlan(), document.getFloorPlan(1));
    EXPECT_TRUE(handed->getArea().has_value());
    EXPECT_EQ(handed->getFlag(), 0);
    EXPECT_EQ(handed->getColumnSettings(), getPrefMgr().values().buffer(18));
    EXPECT_EQ(document.getAuxObject(), nullptr);
    // The count stays at 1: the call that found a free slot reported nothing more.
    EXPECT_EQ(watch.countCode(272012035), 1);
}

TEST(DocumentViews, ClosingTheLastPlanWindowClosesTheOtherWindowsOfTheDocument)
{
    ViewTableGuard table;
    Document document;
    TestWindow planA, planB, threeD(true), list;
    TovelView& first = table.open(0, &document, kPlanView, &planA);
    TovelView& second = table.open(1, &document, kPlanView, &planB);
    table.open(2, &document, k3DView, &threeD);
    table.open(3, &document, kMaterialsListView, &list);

    // Another plan view remains: nothing closes.
    EXPECT_TRUE(closeOtherDocumentWindows(&document, &first));
    EXPECT_EQ(threeD.closeRequests, 0);

    // With second out of the table, first is the last plan view, and the document's other windows
    // have to go with it.
    setViewSlot(1, nullptr);
    (void)second;
    threeD.refusesClose = true;
    EXPECT_FALSE(closeOtherDocumentWindows(&document, &first));
    EXPECT_EQ(threeD.closeRequests, 1);
    // Windows are asked in slot order and the first refusal ends the round: slot 2 refuses, so the
    // list in slot 3 is never asked and the whole close fails.
    EXPECT_EQ(list.closeRequests, 0);

    threeD.refusesClose = false;
    EXPECT_TRUE(closeOtherDocumentWindows(&document, &first));
    EXPECT_TRUE(threeD.closed);
    EXPECT_TRUE(list.closed);
    // The window being closed is not asked by this call, neither in the refused round nor in the
    // completed one.
    EXPECT_EQ(planA.closeRequests, 0);
}

TEST(DocumentViews, AViewWhoseFloorIsGoneMovesToFloorOneOrIsAskedToClose)
{
    ViewTableGuard table;
    Document document;
    addFloors(document, 4);
    TestWindow window;
    TovelView& view = table.open(0, &document, kPlanView, &window);
    view.setBasePlanPtr(document.getFloorPlan(3));
    view.setFloorNumber(3);

    document.checkViewFloors();
    // A view whose floor still exists is left alone.
    EXPECT_EQ(view.getBasePlanPtr(), document.getFloorPlan(3));

    // The view still names floor 3 after the slot is emptied; checkViewFloors has to run before
    // the view uses its plan again.
    document.setFloorPlan(3, nullptr);
    document.checkViewFloors();
    // The fallback is floor 1, not the nearest floor: floor 2 still exists here and is passed
    // over.
    EXPECT_EQ(view.getFloorNumber(), 1);
    EXPECT_EQ(view.getBasePlanPtr(), document.getFloorPlan(1));
    EXPECT_EQ(window.closeRequests, 0);

    document.setFloorPlan(1, nullptr);
    document.checkViewFloors();
    // Floors 0 and 2 are still there, but without floor 1 there is no fallback, so the window is
    // asked to close.
    EXPECT_EQ(window.closeRequests, 1);
}

TEST(DocumentViews, ScenesFollowTheirFloors)
{
    ViewTableGuard table;
    Document document;
    addFloors(document, 3);
    TestWindow whole(true), own(true);
    viewScene building(&document, document.getFloorPlan(2));
    setUpScene(building, 9, 2);
    viewScene elevation(&document, document.getFloorPlan(2));
    setUpScene(elevation, 4, 2);
    TovelView& wholeView = table.open(0, &document, k3DView, &whole);
    showScene(wholeView, building);
    TovelView& ownView = table.open(1, &document, k3DView, &own);
    showScene(ownView, elevation);

    document.checkViewFloors();
    // Type 9 collects all floors of the document and type 4 only the scene's own. Both scenes are
    // on floor 2 of floors 0 to 2, which gives {0, 1, 2} against {2}.
    EXPECT_EQ(building.getCollectedFloors(), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(elevation.getCollectedFloors(), (std::vector<int16_t>{2}));

    document.setFloorPlan(2, nullptr);
    document.checkViewFloors();
    // Scenes use the same fallback as plan views, and both the number and the plan pointer must
    // move together.
    EXPECT_EQ(building.getFloorNumber(), 1);
    EXPECT_EQ(building.getFloorPlan(), document.getFloorPlan(1));
    EXPECT_EQ(elevation.getFloorNumber(), 1);
    EXPECT_EQ(whole.closeRequests, 0);
    EXPECT_EQ(own.closeRequests, 0);
}

// Empties and re-reads the floors of a document, as a reload does.
void reloadFloors(Document& document, int count)
{
    // All old floors go before the first new one is made, so a new plan may land at the address of
    // an old one. A test that must tell old from new replaces the floors slot by slot instead.
    for (int floor = 0; floor < document.getFloorCount(); ++floor) {
        document.setFloorPlan(floor, nullptr);
    }
    addFloors(document, count);
}

TEST(DocumentViews, AroundAReloadEveryViewShowsItsOwnFloorAgain)
{
    ViewTableGuard table;
    Document document;
    addFloors(document, 4);
    TestWindow planWindow, sceneWindow(true);
    TovelView& planView = table.open(0, &document, kPlanView, &planWindow);
    planView.setBasePlanPtr(document.getFloorPlan(2));
    planView.setFloorNumber(2);
    planView.setPreviousFloor(1);
    // A 3D view without a mirroring CAD plan whose camera is on no floor plan.
    viewScene scene(&document, document.getFloorPlan(3));
    setUpScene(scene, 8, 3);
    TovelView& sceneView = table.open(1, &document, k3DView, &sceneWindow);
    showScene(sceneView, scene);

    std::list<ViewState> states;
    document.saveViewStates(states);
    // One state for each view in slot order: the plan view of slot 0 is at the front and the 3D
    // view of slot 1 at the back.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states.front().floor, 2);
    EXPECT_EQ(states.front().viewFloor, 2);
    EXPECT_EQ(states.front().previousFloor, 1);
    // Saving also detaches the view from its floor, so that it holds no pointer to a plan that the
    // reload destroys. The floor survives only as a number in the state.
    EXPECT_EQ(planView.getBasePlanPtr(), nullptr);
    // The scene is not one of the reloaded floors, so its state can keep a pointer to it. The id
    // of -1 says that no mirroring CAD plan goes with it.
    EXPECT_EQ(states.back().plan, &scene);
    EXPECT_EQ(states.back().objectId, -1);
    EXPECT_EQ(states.back().floor, 3);

    reloadFloors(document, 4);
    document.restoreViewStates(states);
    // Restoring uses up the states, so one saved list serves one reload.
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(planView.getBasePlanPtr(), document.getFloorPlan(2));
    EXPECT_EQ(planView.getFloorNumber(), 2);
    EXPECT_EQ(planView.getPreviousFloor(), 1);
    EXPECT_EQ(sceneView.getBasePlanPtr(), &scene);
    // The scene object is the same, but its floor pointer had to be looked up again by the number
    // 3.
    EXPECT_EQ(scene.getFloorPlan(), document.getFloorPlan(3));
    EXPECT_EQ(planWindow.factsShown, 1);
}

// The camera of an open 3D view stood on floors that an undo or a reload
// reads again: afterwards it stands on the floors read, and the floors'
// objects that the old ones held (and freed) are no longer its plan.
TEST(DocumentViews, AroundAReloadTheCameraOfAnOpenViewStandsOnTheFloorsReadAgain)
{
    ViewTableGuard table;
    Document document;
    addFloors(document, 3);
    TestWindow sceneWindow(true);
    viewScene scene(&document, document.getFloorPlan(1));
    setUpScene(scene, 9, 1);
    auto own = std::make_unique<camera>(&document);
    // The camera is on floor 2 while its scene is on floor 1, so its plan must be found by its own
    // floor number and not by the scene's.
    own->setFloorNumber(2);
    own->joinPlan(document.getFloorPlan(2));
    // Taken before the move, since the scene owns the camera afterwards.
    camera* sceneCamera = own.get();
    scene.adoptCamera(std::move(own));
    TovelView& sceneView = table.open(0, &document, k3DView, &sceneWindow);
    showScene(sceneView, scene);
    ASSERT_EQ(sceneCamera->getBasePlanPtr(), document.getFloorPlan(2));

    std::list<ViewState> states;
    document.saveViewStates(states);
    // Each floor read anew while the old one still stands, so that no new
    // floor takes the place of an old one in memory.
    const plan* oldFloor = document.getFloorPlan(2);
    for (int floor = 0; floor < 3; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
    // Without this the next check could pass on a stale pointer that happens to equal the new
    // floor's address.
    ASSERT_NE(document.getFloorPlan(2), oldFloor);
    document.restoreViewStates(states);
    EXPECT_EQ(sceneCamera->getBasePlanPtr(), document.getFloorPlan(2));
    EXPECT_EQ(sceneCamera->getWalkStair(), nullptr);
    // The whole building's camera is met with the floors' objects, and what
    // it answers for its plan is a floor of the document.
    std::vector<camera*> met;
    document.getFloorPlan(1)->gatherViewCameras(met);
    // The camera is gathered through floor 1, the scene's floor, although it stands on floor 2.
    ASSERT_EQ(met, std::vector<camera*>{sceneCamera});
    EXPECT_EQ(met.front()->getBasePlanPtr(), document.getFloorPlan(2));
}

TEST(DocumentViews, AMirroringCadPlanIsKeptWithItsTransformsAndAnUnsavedOrphanGoes)
{
    ViewTableGuard table;
    Document document;
    addFloors(document, 2);
    TestWindow sceneWindow(true);
    viewScene scene(&document, document.getFloorPlan(1));
    setUpScene(scene, 4, 1);
    TovelView& view = table.open(0, &document, k3DView, &sceneWindow);
    showScene(view, scene);

    cadPlan* mirror = document.getFloorPlan(1)->addCadPlan(std::make_unique<cadPlan>(&document), true);
    mirror->setCadPlanOwner(document.getFloorPlan(1));
    mirror->setViewFloorNumber(1);
    devTrans moved;
    // A scale that differs from the default makes a restored transform recognisable.
    moved.scaleBy(3.0, 3.0);
    mirror->setPlanTransform(moved);
    // The link runs both ways, from the CAD plan to the view and from the scene to the CAD plan.
    // Saving cuts both and restoring has to join both again.
    mirror->setLinkedView(&view);
    scene.setCadPlan(mirror);
    cadPlan* orphan = document.addCadPlan(std::make_unique<cadPlan>(&document), true);
    orphan->setCadPlanOwner(&document);
    cadPlan* kept = document.addCadPlan(std::make_unique<cadPlan>(&document), true);
    kept->setCadPlanOwner(&document);
    kept->setSaved(true);

    std::list<ViewState> states;
    document.saveViewStates(states);
    ASSERT_EQ(states.size(), 1u);
    // The mirror is remembered by its number together with its floor, not by pointer.
    EXPECT_EQ(states.front().objectId, mirror->getNumber());
    EXPECT_EQ(states.front().floor, 1);
    EXPECT_EQ(mirror->getLinkedView(), nullptr);
    EXPECT_EQ(scene.getCadPlan(), nullptr);

    // The transform is reset in between, so the scale of 3 found afterwards can only come from the
    // saved state.
    mirror->setPlanTransform(devTrans());
    document.restoreViewStates(states);
    EXPECT_EQ(scene.getCadPlan(), mirror);
    EXPECT_EQ(mirror->getLinkedView(), &view);
    EXPECT_EQ(mirror->getPlanTransform().getScaleX(), moved.getScaleX());
    EXPECT_NE(moved.getScaleX(), devTrans().getScaleX());
    // The mirror belongs to floor 1 and is not in this list. Of the document's own two, orphan is
    // neither saved nor linked to a view and is dropped, while kept stays because it is marked
    // saved.
    EXPECT_EQ(document.getCadPlans().size(), 1u);
    EXPECT_EQ(document.getCadPlans().front().get(), kept);
    // Joining the mirror to its scene again must not cost a rebuild of the scene.
    EXPECT_EQ(scene.getRebuildCount(), 0);
}

TEST(DocumentViews, DetailAndMaterialsListViewsFallBackWhenTheirContentIsGone)
{
    ViewTableGuard table;
    ReportWatch watch(true);
    Document document;
    addFloors(document, 2);
    auto* detail = new cadDetail(&document);
    detail->setOwnerPlan(document.getFloorPlan(1));
    // Floor 1 holds the detail, so the detail goes with that floor and this pointer must not be
    // followed after the reload.
    document.getFloorPlan(1)->getCadDetails().setAt(0, detail);
    TestWindow detailWindow, listWindow, bareList;
    listWindow.listName = "Materials 1";
    TovelView& detailView = table.open(0, &document, kCadDetailView, &detailWindow);
    detailView.setBasePlanPtr(detail);
    TovelView& listView = table.open(1, &document, kMaterialsListView, &listWindow);
    listView.setBasePlanPtr(document.getFloorPlan(1));
    table.open(2, &document, kMaterialsListView, &bareList);

    std::list<ViewState> states;
    document.saveViewStates(states);
    ASSERT_EQ(states.size(), 3u);
    auto state = states.begin();
    EXPECT_EQ(state->floor, 1);
    // A detail without an ID is recorded as -1, the same value that stands for no object in a 3D
    // view's state.
    EXPECT_EQ(state->objectId, detail->getID().isNone() ? -1 : int32_t(detail->getID().value()));
    ++state;
    EXPECT_EQ(state->listName, "Materials 1");
    EXPECT_TRUE(listWindow.listDetached);
    // The list view in slot 2 never got a base plan. That is reported and its window closes during
    // the save, yet it still leaves a state, which is why three are counted.
    EXPECT_EQ(watch.count("view.getBasePlanPtr() != NULL"), 1);
    EXPECT_TRUE(bareList.closed);

    // The detail is gone after the reload: the view shows nothing; the
    // list cannot be found again and its window closes.
    reloadFloors(document, 2);
    document.restoreViewStates(states);
    EXPECT_EQ(detailView.getBasePlanPtr(), nullptr);
    // The list view gets its floor back by number even though its window is closed.
    EXPECT_EQ(listView.getBasePlanPtr(), document.getFloorPlan(1));
    EXPECT_TRUE(listWindow.closed);
}

} // namespace
