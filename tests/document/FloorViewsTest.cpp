// Putting views on floors, the foundation floor's height from the foundation
// settings, and the scan of a document's roof sections.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "shell/StatusText.h"
#include "model/lobject.h"  // picture.h deletes objects
#include "cad/picture.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FloorDialogs.h"
#include "shell/statusBar.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "rooms/roomParam.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

using testing_support::HookGuard;
using testing_support::PlainDrawingContext;
using testing_support::ReportWatch;
using view_test::CountingCamera;
using view_test::TestWindow;
using view_test::ViewTableGuard;

namespace {

// Entry i decides slot i, counted from floor 0: true puts a new plan there, false stores null and
// leaves the slot empty. So {true, true, false, true} gives floors 0, 1 and 3 with a gap at 2. The
// document takes ownership of each plan.
void fillFloorsInFloorViews(Document& document, const std::vector<bool>& present)
{
    for (size_t i = 0; i < present.size(); ++i) {
        document.setFloorPlan(static_cast<int32_t>(i), present[i] ? std::make_unique<plan>(&document) : nullptr);
    }
}

// A document with defaults whose foundation walls are the given heights.
foundation& giveFoundation(Document& document, int16_t wallHeight, int16_t slabThickness)
{
    // The defaults object has to be in place first, because the settings are stored through
    // getGenInfo() below.
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    auto* settings = new foundation;
    settings->setWallHeight(wallHeight);
    settings->setSlabThickness(slabThickness);
    // The pointer itself is stored, not a copy: the dialog test below gets this same object back
    // by address. That is why the returned reference can still be used to compare or change the
    // settings afterwards.
    document.getGenInfo()->setDefaultObject(26, settings);
    return *settings;
}

// The texts written to the floor field of the status bar.
struct FloorFieldWatch {
    // Declared before the guard on purpose. Members are destroyed in reverse order, so the sink
    // that writes into this vector goes away before the vector does.
    std::vector<std::string> texts;
    // The lambda keeps a pointer to this object, so a watch has to stay where it was created.
    // Texts for other status fields are dropped, which lets the tests compare the whole vector.
    HookGuard<StatusFieldSink> sink{setStatusFieldSink, [this](int field, const std::string& text) {
                                        if (field == statusBar::kFloorField) {
                                            texts.push_back(text);
                                        }
                                    }};
};

// Creating floor 0 takes its ceiling height from the settings: 400 of wall less 70 of slab gives
// 330. The settings must be in the document before createFloor(0), since the height is taken while
// the floor is made.
TEST(FoundationFloor, NewFoundationTakesWallHeightLessSlab)
{
    Document document;
    giveFoundation(document, 400, 70);
    fillFloorsInFloorViews(document, {false, true});
    plan* created = document.createFloor(0);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(created->getRoomParam(), nullptr);
    EXPECT_EQ(created->getRoomParam()->getCeilingHeight(), 330);
    // Another floor takes nothing from the foundation settings: it keeps the
    // default ceiling of 97 1/8 inches.
    plan* second = document.createFloor(2);
    // Heights are stored in sixteenths of an inch here, so 97 1/8 inches is 97.125 * 16 = 1554.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getRoomParam()->getCeilingHeight(), 1554);
}

TEST(FoundationFloor, NewSettingsFollowTheUnitSystem)
{
    // 24 and 4 nominal inches in the steps of the imperial system.
    const foundation settings;
    // The expected values are built from the global step count, so the test compares with whatever
    // that count is when the settings are constructed.
    EXPECT_EQ(settings.getWallHeight(), 24 * gStepsPerInch);
    EXPECT_EQ(settings.getSlabThickness(), 4 * gStepsPerInch);
}

// This document has no defaults object at all, so the lookup for floor 0 comes back empty. The
// floor is still created and marked as foundation, but its ceiling stays at the default 1554.
TEST(FoundationFloor, WithoutSettingsTheCheckFailsAndHeightStays)
{
    // The watch is set up before the document so that it is already listening when createFloor(0)
    // runs its check.
    ReportWatch watch;
    Document document;
    fillFloorsInFloorViews(document, {false, true});
    plan* created = document.createFloor(0);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isFoundationFloor());
    EXPECT_EQ(created->getRoomParam()->getCeilingHeight(), 1554);
    EXPECT_EQ(watch.count("found != NULL"), 1);
}

// One answer of the foundation dialog and the ceiling height it should lead to. heightAfterOk is
// written to the settings only when the answer is 1; in the cancel row it is merely the value that
// must not show up in the result.
struct DialogCase {
    const char* name;
    int32_t answer;
    int16_t heightAfterOk;
    int32_t expected;
};

// Moving a floor into slot 0 through a view first runs the foundation dialog on the document's own
// settings and then derives the ceiling from them, whichever way the dialog ends.
TEST(FoundationFloor, MovedFoundationAsksForTheSettingsWithAView)
{
    // With OK the wall height becomes 500, so the ceiling is 500 - 64 = 436. With cancel the
    // settings keep 384 and the ceiling is 384 - 64 = 320: cancelling refuses the edit, not the
    // move.
    const DialogCase cases[] = {{"ok", 1, 500, 500 - 64}, {"cancel", 2, 500, 384 - 64}};
    for (const DialogCase& c : cases) {
        Document document;
        foundation& settings = giveFoundation(document, 384, 64);
        fillFloorsInFloorViews(document, {false, true, true, true});
        std::vector<DialogRequest> asked;
        // Stands in for the real dialog. It captures the request list and the case by reference,
        // and both are declared earlier, so they outlive the guard.
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            // front() on an empty list is undefined, so a request without objects is passed over
            // here and left for the size check below to fail.
            if (c.answer == 1 && !request.objects.empty()) {
                // The cast relies on the request carrying the foundation settings as its first
                // object. Writing through it changes the document's settings directly, as the real
                // dialog would on OK.
                static_cast<foundation*>(request.objects.front())->setWallHeight(c.heightAfterOk);
            }
            return c.answer;
        });
        TovelView view;
        view.setDocument(&document);
        document.moveFloor(&view, 3, 0);
        // Fatal checks are used for the sizes because the lines after them call front(), and for
        // the plan because it is dereferenced.
        ASSERT_EQ(asked.size(), 1u) << c.name;
        EXPECT_EQ(asked.front().resourceId, kFoundationDialogId) << c.name;
        ASSERT_EQ(asked.front().objects.size(), 1u) << c.name;
        EXPECT_EQ(asked.front().objects.front(), &settings) << c.name;
        plan* moved = document.getFloorPlan(0);
        ASSERT_NE(moved, nullptr) << c.name;
        EXPECT_TRUE(moved->isFoundationFloor()) << c.name;
        EXPECT_EQ(moved->getRoomParam()->getCeilingHeight(), c.expected) << c.name;
    }
}

// The overload without a view takes the height straight from the settings, 384 - 64 = 320, and
// opens no dialog.
TEST(FoundationFloor, MovedFoundationWithoutAViewAsksNothing)
{
    Document document;
    giveFoundation(document, 384, 64);
    fillFloorsInFloorViews(document, {false, true, true});
    int asked = 0;
    // The comma expression counts the call and then answers 1, which is OK. An unexpected dialog
    // would thus be noticed by the counter rather than by a cancelled move.
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest&) { return ++asked, 1; });
    document.moveFloor(2, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(document.getFloorPlan(0)->getRoomParam()->getCeilingHeight(), 320);
    // Moved away again, the floor keeps its room defaults as they are.
    document.moveFloor(0, 2);
    // The foundation mark follows the slot: leaving slot 0 clears it, and the way back out opens
    // no dialog either.
    EXPECT_FALSE(document.getFloorPlan(2)->isFoundationFloor());
    EXPECT_EQ(asked, 0);
}

// Even with a view there is nothing to edit when the settings are missing, so the dialog is
// skipped. The move itself still goes through, and the failed check is reported a single time for
// the whole move.
TEST(FoundationFloor, AMovedFoundationWithoutSettingsIsReportedOnce)
{
    ReportWatch watch;
    Document document;
    fillFloorsInFloorViews(document, {false, true, true});
    int asked = 0;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest&) { return ++asked, 1; });
    TovelView view;
    view.setDocument(&document);
    document.moveFloor(&view, 2, 0);
    EXPECT_TRUE(document.getFloorPlan(0)->isFoundationFloor());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(watch.count("found != NULL"), 1);
}

// Null settings are turned down before any dialog is run, so the counter stays 0. A null first
// argument is accepted: the second call runs the dialog once and answers true for OK.
TEST(FoundationFloor, EditingNothingIsRefused)
{
    int asked = 0;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest&) { return ++asked, 1; });
    EXPECT_FALSE(editFoundation(nullptr, nullptr, 1));
    EXPECT_EQ(asked, 0);
    foundation settings;
    EXPECT_TRUE(editFoundation(nullptr, &settings, 1));
    EXPECT_EQ(asked, 1);
}

// A roof section on the floor's CAD objects, generated or not.
void addSection(plan& floorPlan, bool generated)
{
    auto* section = new roofSec;
    // Both variants carry the default ceiling bit, so the generated bit is the only difference the
    // scan can react to.
    section->setSecBits(generated ? roofSec::kGeneratedSection | roofSec::kDefaultCeiling : roofSec::kDefaultCeiling);
    // The picture takes the bare pointer over; nothing here deletes the section.
    floorPlan.getPicture().addObject(section);
}

// The scan answers two separate things: the return value tells whether a generated section exists,
// and the out parameter gets the top floor. Each block presets it to -7, a value no floor has, so
// the check also proves that it was written when the scan returned false.
TEST(RoofSectionScan, FindsTheTopFloorAndGeneratedSections)
{
    {
        Document document;
        int32_t top = -7;
        EXPECT_FALSE(document.scanRoofSections(top));
        EXPECT_EQ(top, 0);
    }
    {
        Document document;
        fillFloorsInFloorViews(document, {true, true});
        // A section that is not generated leaves the answer false, while the top floor is still
        // found.
        addSection(*document.getFloorPlan(1), false);
        int32_t top = -7;
        EXPECT_FALSE(document.scanRoofSections(top));
        EXPECT_EQ(top, 1);
    }
    {
        // The attic does not count as the top, but its sections do.
        Document document;
        // Floors 0, 1 and 3 exist and 3 becomes the attic. The top is therefore 1, below the gap,
        // although the generated section that makes the answer true sits on 3.
        fillFloorsInFloorViews(document, {true, true, false, true});
        document.getFloorPlan(3)->setAtticFloor(true);
        addSection(*document.getFloorPlan(3), true);
        int32_t top = -7;
        EXPECT_TRUE(document.scanRoofSections(top));
        EXPECT_EQ(top, 1);
    }
    {
        Document document;
        // A lone floor 0 gives the same top of 0 as the empty document, so the top value alone
        // cannot tell the two apart.
        fillFloorsInFloorViews(document, {true});
        int32_t top = -7;
        EXPECT_FALSE(document.scanRoofSections(top));
        EXPECT_EQ(top, 0);
    }
}

// A wall on the floor with a pony split (kind 5) and a segment of another kind.
Wall& addWall(plan& floorPlan, int16_t lowerType)
{
    // Both segments rise from end 0 to end 1. Only the split one may be moved by a shift; the kind
    // 3 segment is there to show that other kinds keep their 90 and 96.
    auto* wall = new Wall;
    wall->setLowerWallTypeIndex(lowerType);
    wall->getHeightSegments().emplace_back(WallHeightSegment::kPonySplit, 30.0, 36.0);
    wall->getHeightSegments().emplace_back(3, 90.0, 96.0);
    SparsePtrArray<Wall*>& walls = floorPlan.getWalls();
    // Slots fill in order from the first free one, so several walls can be added to one floor
    // without overwriting each other.
    walls.setAt(walls.getFirstFree(), wall);
    return *wall;
}

// Three conditions decide whether a height moves: the wall's floor, a lower wall type above 0, and
// a segment of the pony split kind. Each wall or segment that must stay put fails one of them.
TEST(PonyWalls, SplitHeightsOfTheFloorsAboveMove)
{
    Document document;
    fillFloorsInFloorViews(document, {true, true, false, true});
    Wall& below = addWall(*document.getFloorPlan(1), 2);
    Wall& pony = addWall(*document.getFloorPlan(3), 2);
    // Index 0 means no lower wall, so this wall keeps its heights although it has the same split
    // segment as the pony wall.
    Wall& plain = addWall(*document.getFloorPlan(3), 0);
    // A negative index names no wall type: not a pony wall either.
    Wall& unnamed = addWall(*document.getFloorPlan(3), -2);
    // Starting from 2 this reaches floor 3 past the empty slot, but not floor 1. Both ends move by
    // the same amount: 30 + 12.5 = 42.5 and 36 + 12.5 = 48.5.
    document.shiftPonyWallHeights(2, 12.5);
    EXPECT_EQ(below.getHeightSegments()[0].getHeight(0), 30.0);
    EXPECT_EQ(pony.getHeightSegments()[0].getHeight(0), 42.5);
    EXPECT_EQ(pony.getHeightSegments()[0].getHeight(1), 48.5);
    EXPECT_EQ(pony.getHeightSegments()[1].getHeight(0), 90.0);
    EXPECT_EQ(pony.getHeightSegments()[1].getHeight(1), 96.0);
    for (const Wall* other : {&plain, &unnamed}) {
        EXPECT_EQ(other->getHeightSegments()[0].getHeight(0), 30.0);
        EXPECT_EQ(other->getHeightSegments()[0].getHeight(1), 36.0);
    }
    // Now floor 1 is reached as well, and shifts add up: its upper end goes 36 - 2 = 34, while
    // floor 3 ends at 36 + 12.5 - 2 = 46.5.
    document.shiftPonyWallHeights(0, -2.0);
    EXPECT_EQ(below.getHeightSegments()[0].getHeight(1), 34.0);
    EXPECT_EQ(pony.getHeightSegments()[0].getHeight(1), 46.5);
}

// A plan view standing on floor 1 of a document with floors 0, 1 and 3. The empty slot 2 lies
// inside the range and floor 4 outside it, and the tests rely on that difference.
class FloorViewTest : public ::testing::Test {
protected:
    FloorViewTest()
    {
        fillFloorsInFloorViews(document, {true, true, false, true});
        view.setDocument(&document);
        view.setViewType(1);
        view.setWindow(&window);
        // Comes after setDocument, since the floor's plan is looked up in the view's document.
        view.showFloor(1);
    }

    // The view points to the document and the window, so it is declared last and destroyed first.
    Document document;
    TestWindow window;
    TovelView view;
};

TEST_F(FloorViewTest, AFloorOutOfRangeChangesNothing)
{
    FloorFieldWatch field;
    // With -1 as the remembered floor, a stray write of the 3 passed below would be visible.
    view.setPreviousFloor(-1);
    document.showFloorInView(4, 3, &view, true);
    document.showFloorInView(-1, 3, &view, true);
    EXPECT_EQ(view.getFloorNumber(), 1);
    EXPECT_EQ(view.getPreviousFloor(), -1);
    EXPECT_EQ(view.getBasePlanPtr(), document.getFloorPlan(1));
    EXPECT_TRUE(field.texts.empty());
}

TEST_F(FloorViewTest, ShowingAFloorRemembersAndReports)
{
    ViewTableGuard table;
    // The toolbar check below needs the view to be in the table and in front, so both are set up
    // before the floor is shown.
    setViewSlot(0, &view);
    setFrontView(&view);
    FloorFieldWatch field;
    document.showFloorInView(3, 1, &view, false);
    // The view belongs to the fixture, so the slot lets go of it before the table guard ends.
    setViewSlot(0, nullptr);
    EXPECT_EQ(view.getFloorNumber(), 3);
    EXPECT_EQ(view.getPreviousFloor(), 1);
    EXPECT_EQ(view.getBasePlanPtr(), document.getFloorPlan(3));
    EXPECT_EQ(field.texts, std::vector<std::string>{"Floor: 3"});
    EXPECT_EQ(ToolbarMgr::getInstance().getFloorDisplay(), "3");
    // A plan window gets no scene command.
    EXPECT_TRUE(window.postedCommands.empty());
}

// Unlike a number out of range, an empty slot is not ignored altogether. The view stays on floor
// 1, but 0 is remembered as the previous floor and the status field is written again with the
// floor really shown.
TEST_F(FloorViewTest, AnEmptySlotOnlyMovesTheRememberedFloor)
{
    FloorFieldWatch field;
    document.showFloorInView(2, 0, &view, false);
    EXPECT_EQ(view.getFloorNumber(), 1);
    EXPECT_EQ(view.getPreviousFloor(), 0);
    EXPECT_EQ(field.texts, std::vector<std::string>{"Floor: 1"});
}

TEST_F(FloorViewTest, StepsMoveOnlyToExistingFloors)
{
    // Up over the empty slot is refused; down to the foundation works.
    EXPECT_FALSE(document.stepViewFloor(&view, 1));
    EXPECT_EQ(view.getFloorNumber(), 1);
    // A step is added to the current floor and only the target counts: 1 + 2 = 3 jumps over the
    // gap, while 1 + 1 = 2 hits it and is refused rather than carried on to 3.
    EXPECT_TRUE(document.stepViewFloor(&view, 2));
    EXPECT_EQ(view.getFloorNumber(), 3);
    EXPECT_FALSE(document.stepViewFloor(&view, 1));
    EXPECT_EQ(view.getFloorNumber(), 3);
    EXPECT_TRUE(document.stepViewFloor(&view, -3));
    EXPECT_EQ(view.getFloorNumber(), 0);
    EXPECT_FALSE(document.stepViewFloor(&view, -1));
    EXPECT_EQ(view.getFloorNumber(), 0);
    // The refused step to -1 leaves the remembered floor alone; it is still 3 from the last step
    // that worked.
    EXPECT_EQ(view.getPreviousFloor(), 3);
}

TEST_F(FloorViewTest, StepZeroTogglesBetweenTheLastTwoFloors)
{
    // Without a remembered floor there is nothing to toggle to, so step 0 is refused.
    view.setPreviousFloor(-1);
    EXPECT_FALSE(document.stepViewFloor(&view, 0));
    EXPECT_EQ(view.getFloorNumber(), 1);
    // Going from 1 to 3 remembers 1. Each toggle then swaps the shown and the remembered floor,
    // giving 1, 3, 1.
    ASSERT_TRUE(document.stepViewFloor(&view, 2));
    EXPECT_TRUE(document.stepViewFloor(&view, 0));
    EXPECT_EQ(view.getFloorNumber(), 1);
    EXPECT_TRUE(document.stepViewFloor(&view, 0));
    EXPECT_EQ(view.getFloorNumber(), 3);
    EXPECT_TRUE(document.stepViewFloor(&view, 0));
    EXPECT_EQ(view.getFloorNumber(), 1);
}

// With a 3D view the floor change also has to reach the scene, both its floor number and its plan,
// and the window gets exactly one command, 400.
TEST(FloorView3D, TheSceneFollowsAndItsWindowIsTold)
{
    Document document;
    fillFloorsInFloorViews(document, {true, true, true});
    TestWindow window(true);
    TovelView view;
    view.setDocument(&document);
    view.setViewType(4);
    view.setWindow(&window);
    viewScene scene(&document, document.getFloorPlan(1));
    scene.setFloorNumber(1);
    view.setViewScene(&scene);
    // The program's window hooks pass the command on to the window.
    ASSERT_NE(getWindowShellHooks().postCommand, nullptr);
    FloorFieldWatch field;
    document.showFloorInView(2, 1, &view, true);
    // The scene is declared after the view and so is destroyed first. It is taken out of the view
    // to leave no pointer to it behind, and the loop below does the same after each call.
    view.setViewScene(nullptr);
    EXPECT_EQ(scene.getFloorNumber(), 2);
    EXPECT_EQ(scene.getFloorPlan(), document.getFloorPlan(2));
    EXPECT_EQ(window.postedCommands, std::vector<int32_t>{400});
    // A 3D view of one floor shows that floor in the status bar; a view of
    // the whole building shows all of them.
    EXPECT_EQ(field.texts, std::vector<std::string>{"Floor: 2"});
    for (const int16_t wholeBuilding : {3, 6, 9}) {
        // Each pass compares the whole vector, so the texts of the pass before must go.
        field.texts.clear();
        scene.setViewType(wholeBuilding);
        view.setViewScene(&scene);
        document.showFloorInView(1, 2, &view, false);
        view.setViewScene(nullptr);
        EXPECT_EQ(field.texts, std::vector<std::string>{"All Floors"}) << wholeBuilding;
    }
    // Without its scene a 3D view shows no floor.
    field.texts.clear();
    // The last pass of the loop has taken the scene out, so the view is still of a 3D type but has
    // nothing to take a floor from.
    document.showFloorInView(0, 1, &view, false);
    EXPECT_EQ(field.texts, std::vector<std::string>{""});
}

// One scene as seen from floor 1: its kind, the floor it stands on, whether its views are open,
// whether it belongs to the floor's document, and how often its camera should be drawn.
struct SceneCase {
    const char* name;
    int16_t kind;
    int16_t sceneFloor;
    bool open;
    bool sameDocument;
    int draws;
};

TEST(ViewCameras, EachCountedSceneDrawsItsCameraOnce)
{
    // Kinds 4 and 8 count only when the scene stands on the drawn floor, kinds 3 and 9 count from
    // any floor, and kind 5 not at all. The last two rows would count by kind and floor, so only
    // the closed view or the foreign document can rule them out.
    const SceneCase cases[] = {
        {"elevation of this floor", 4, 1, true, true, 1}, {"elevation of another floor", 4, 2, true, true, 0},
        {"camera of this floor", 8, 1, true, true, 1},    {"whole building", 9, 2, true, true, 1},
        {"full overview", 3, 0, true, true, 1},           {"other kind", 5, 1, true, true, 0},
        {"closed view", 4, 1, false, true, 0},            {"other document", 6, 1, true, false, 0},
    };
    for (const SceneCase& c : cases) {
        Document document;
        Document other;
        fillFloorsInFloorViews(document, {true, true, true});
        Document& owner = c.sameDocument ? document : other;
        CountingCamera sceneCamera(&owner);
        viewScene scene(&owner, nullptr);
        scene.setViewType(c.kind);
        scene.setFloorNumber(c.sceneFloor);
        scene.setCamera(&sceneCamera);
        TestWindow first(true);
        TestWindow second(true);
        ViewTableGuard table;
        // Two slots show the same scene: it is drawn once.
        for (TovelView* view : {&table.open(2, &owner, 3, &first), &table.open(5, &owner, 3, &second)}) {
            // A closed view has no window left and is not flagged open.
            view->setOpen(c.open);
            if (!c.open) {
                view->setWindow(nullptr);
            }
            view->setViewScene(&scene);
        }
        PlainDrawingContext context;
        document.getFloorPlan(1)->drawViewCameras(context);
        // Scene and camera are locals of this pass, so both views let go of them before it ends.
        for (int slot : {2, 5}) {
            getViewSlot(slot)->setViewScene(nullptr);
        }
        EXPECT_EQ(sceneCamera.draws, c.draws) << c.name;
    }
}

// The floor's own drawing draws the cameras on screen; printing, metafile
// export and previews leave them out.
TEST(ViewCameras, TheFloorDrawsThemOnScreenOnly)
{
    enum Output { kScreen, kPrinting, kMetafile, kPreview };
    for (const Output output : {kScreen, kPrinting, kMetafile, kPreview}) {
        Document document;
        fillFloorsInFloorViews(document, {true, true});
        CountingCamera sceneCamera(&document);
        viewScene scene(&document, nullptr);
        // Kind 9 is drawn whatever floor the scene stands on, so no floor number has to be set.
        scene.setViewType(9);
        scene.setCamera(&sceneCamera);
        TestWindow window(true);
        ViewTableGuard table;
        TovelView& view = table.open(2, &document, 3, &window);
        view.setOpen(true);
        view.setViewScene(&scene);
        PlainDrawingContext context;
        // Each output differs from the screen state in a single flag, so a wrong count points at
        // the flag that was not respected.
        context.setPrinting(output == kPrinting);
        context.setMetafileExport(output == kMetafile);
        // The preview flag is on for screen drawing.
        context.setPreview(output != kPreview);
        // Goes through the floor's whole drawing instead of calling drawViewCameras directly,
        // since the choice by output is what is tested.
        document.getFloorPlan(1)->draw(context, DoubleRect{-100.0, -100.0, 100.0, 100.0});
        view.setViewScene(nullptr);
        EXPECT_EQ(sceneCamera.draws, output == kScreen ? 1 : 0) << int(output);
    }
}

// The scene is of kind 9, in an open view and of the same document, which is enough to be drawn
// from a 3D window. Only the plan window makes the count 0.
TEST(ViewCameras, PlanWindowsDrawNoCameras)
{
    Document document;
    fillFloorsInFloorViews(document, {true, true});
    CountingCamera sceneCamera(&document);
    viewScene scene(&document, nullptr);
    scene.setViewType(9);
    scene.setCamera(&sceneCamera);
    TestWindow window(false);
    ViewTableGuard table;
    TovelView& view = table.open(0, &document, 1, &window);
    view.setOpen(true);
    view.setViewScene(&scene);
    PlainDrawingContext context;
    document.getFloorPlan(1)->drawViewCameras(context);
    view.setViewScene(nullptr);
    EXPECT_EQ(sceneCamera.draws, 0);
}

} // namespace
