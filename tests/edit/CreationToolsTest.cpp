/*
 * Checks the path from a command to a changed plan: the registry turns a command into a behaviour
 * code and a cursor, the factory turns a behaviour id into an object, and an edit runs that object
 * from a command or a press, move and release on the test window. The drawing tests enter a mode,
 * send pointer events in device pixels and then read the plan's annotation list. Later groups put
 * single objects or whole selections before the visitors that decide which behaviour ids are
 * offered. Plan, document, view and window come from the fixture and are shared inside a test, so
 * loops over cases empty the plan before the next round. Hooks on the undo snapshot record the
 * state of plan or document at the moment a snapshot is taken.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cabinets/cabinet.h"
#include "cad/polyLine.h"
#include "document/genPlanInfo.h"
#include "terrain/Terrain.h"
#include "document/plan.h"
#include "edit/CreationBehavior.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "common/ReportWatch.h"
#include "edit/AllowedBehaviorVisitor.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/AngleRestrictionsVisitor.h"
#include "edit/CreateCADLineBehavior.h"
#include "edit/CreateCurveStrategy.h"
#include "model/SnapEngine.h"
#include "edit/CreatePolylineBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/EditCommandBehavior.h"
#include "edit/EditCreateObject.h"
#include "edit/EditRotateVisitor.h"
#include "edit/MainAllowedBehaviorsVisitor.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/ToolRegistry.h"
#include "edit/editEntry.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "dimensions/dimenLine.h"
#include "openings/door.h"
#include "roof/Roof.h"
#include "rooms/room.h"
#include "terrain/Road.h"
#include "wall/Wall.h"
#include "shell/CommandIds.h"

namespace {

// The mode entered by the line drawing tests. Its row in kAllRegistrations has code 71 and cursor
// 42, and 42 is also the cursor expected on the tool's whole-window handle.
constexpr int32_t kTextArrowMode = 20092;

// Adds two lookups to the mode fixture. Both read the current state on every call and keep
// nothing, because a release replaces the window's edit and a stored tool pointer would then
// belong to the old one.
class ToolFixture : public edittest::ModeFixture {
protected:
    // Builds a new list from the plan's annotations, leaving out whatever is not a Line. The
    // pointers still belong to the plan and must not be used after its objects are deleted.
    std::vector<Line*> planLines() const
    {
        std::vector<Line*> lines;
        for (lobject* object : mPlan.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Gives the first behaviour of the active edit when it is the line tool. Null covers three
    // cases: no active edit, an edit without behaviours, and a first behaviour of another class.
    // The behaviour belongs to the edit, so call this again after a gesture.
    CreateCADLineBehavior* lineTool()
    {
        edit* controller = info().getActiveEdit();
        if (controller == nullptr || controller->getBehaviors().empty()) {
            return nullptr;
        }
        return dynamic_cast<CreateCADLineBehavior*>(controller->getBehaviors().front().get());
    }
};

// --- Factory ------------------------------------------------------------------------------

TEST_F(ToolFixture, IdsWithoutAClassRaiseTheNullPointerErrorForEditBehavior)
{
    edit controller(mView);
    // The list mixes gaps inside the range of known ids with values just outside it: 0 and -1 lie
    // below the lowest allowed id, 1, and 277 lies above the highest, 276.
    for (const int32_t id : {0, 6, 11, 34, 35, 36, 37, 41, 42, 44, 59, 60, 61, 62, 63, 64, 65, 277, -1}) {
        try {
            EditBehaviorFactory::create(id, controller);
            // Reached only when create returned normally. An exception of another type is not
            // caught here and fails the test by leaving it.
            ADD_FAILURE() << "id " << id << " made a behaviour";
        } catch (const VixException& exception) {
            EXPECT_EQ(exception.getCode(), 272000004) << id;
            EXPECT_NE(std::string(exception.what()).find("editBehavior"), std::string::npos) << id;
        }
    }
    controller.setMode(kTextArrowMode);
    for (const int32_t id : EditBehaviorFactory::knownIds()) {
        // The behaviour made here is a temporary that dies at the end of the statement, so every
        // id is tried on the same controller without one being pushed onto it.
        EXPECT_NE(EditBehaviorFactory::create(id, controller), nullptr) << id;
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 276);
    }
}

TEST_F(ToolFixture, TheLineMoveGroupFollowsOrthogonalMovementWhenItIsMade)
{
    edit controller(mView);
    {
        testing_support::PreferencesGuard preferences;
        getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 1);
        auto made = EditBehaviorFactory::create(3, controller);
        EXPECT_FALSE(dynamic_cast<MoveLineEditBehaviorGroup&>(*made).isLineOnly());
        getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 0);
        // The group made while the preference was 1 keeps its answer after the preference drops to
        // 0, so the flag is fixed when the group is made. The new group in the next check, made
        // under 0, is line-only.
        EXPECT_FALSE(dynamic_cast<MoveLineEditBehaviorGroup&>(*made).isLineOnly());
        EXPECT_TRUE(dynamic_cast<MoveLineEditBehaviorGroup&>(*EditBehaviorFactory::create(3, controller)).isLineOnly());
    }
    // Id 4 makes the same group class as id 3. The cast to a reference throws std::bad_cast if the
    // factory ever returns another class, which fails the test.
    EXPECT_FALSE(dynamic_cast<MoveLineEditBehaviorGroup&>(*EditBehaviorFactory::create(4, controller)).isLineOnly());
}

TEST_F(ToolFixture, OneShotsAnswerTheirOwnCommandsOnly)
{
    edit controller(mView);
    struct Case {
        int32_t id;
        int32_t command;
    };
    for (const Case& c : {Case{123, 650}, Case{124, 289}, Case{126, 651}, Case{130, 654}, Case{135, 20019},
                          Case{152, 663}, Case{172, 23413}}) {
        auto behavior = EditBehaviorFactory::create(c.id, controller);
        auto* command = dynamic_cast<EditCommandBehavior*>(behavior.get());
        ASSERT_NE(command, nullptr) << c.id;
        EXPECT_EQ(command->getCommandId(), c.command);
        // The list already holds the command before the behaviour is asked to add its own. For id
        // 123 it starts as {650} and has to stay {650}; adding without a check for duplicates
        // would give {650, 650}.
        std::vector<int32_t> ids{c.command};
        command->getCommandIds(ids);
        EXPECT_EQ(ids, std::vector<int32_t>{c.command});
        // The next number is often a neighbour's command: id 123 answers 650 and must refuse 651,
        // which id 126 answers.
        EXPECT_FALSE(command->handlesCommand(c.command + 1));
    }
    // The owner is kept in a variable because the cast below yields only a reference into it.
    auto open = EditBehaviorFactory::create(126, controller);
    EXPECT_TRUE(dynamic_cast<EditCommandBehavior&>(*open).keepsDocumentLive());
    EXPECT_FALSE(EditBehaviorFactory::create(123, controller)->changesDocument());
}

TEST_F(ToolFixture, TheMainEditModeCommandReturnsToTheWindowsDefaultMode)
{
    // An edit that is handed to the window through setEdit is made with new and not deleted by the
    // test, unlike the edits on the stack in the tests that never hand theirs over.
    edit* controller = new edit(mView);
    controller->setMode(kTextArrowMode);
    // The command reaches the edit through a behaviour on its stack, so the behaviour has to be
    // pushed before doCommand is called.
    controller->pushBehavior(EditBehaviorFactory::create(199, *controller));
    info().setEdit(controller);
    EXPECT_FALSE(controller->getBehaviors().front()->changesDocument());
    controller->doCommand(kMainEditModeCommand);
    EXPECT_EQ(controller->getMode(), mEditWindow.mDefaultMode);
}

TEST_F(ToolFixture, DeleteCommandDeletesTheEditedLineFromThePlan)
{
    auto* line = new Line(pvector(Location2(0, 0), Location2(10, 0)));
    // From here the plan holds the line. The delete command removes it, so the local pointer must
    // not be used after doCommand.
    mPlan.addObject(line);
    edit* controller = new edit(mView);
    controller->setObject(line);
    controller->pushBehavior(EditBehaviorFactory::create(130, *controller));
    info().setEdit(controller);
    controller->doCommand(kCommandDelete);
    EXPECT_TRUE(planLines().empty());
    // The edit has to let go of the line too, or it would keep a pointer to an object that the
    // plan no longer has.
    EXPECT_EQ(controller->getObject(), nullptr);
}

namespace {

// A one-shot command that leaves the document's rooms stale, as a command
// that draws walls does.
class StaleRoomsCommand : public EditCommandBehavior {
public:
    // The number 23999 passed to the base is the command this behaviour answers. It has no row in
    // the registrations table, so it reaches the behaviour only through an edit that has it on its
    // stack.
    StaleRoomsCommand(edit& owner, Document& document) : EditCommandBehavior(owner, 23999), mDocument(document) {}
    // Runs when doCommand(23999) reaches this behaviour. It makes the rooms stale and does not
    // rebuild them, so a rebuild seen afterwards must come from the edit's own handling of the
    // command.
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override
    {
        mDocument.invalidateRooms();
        ++mRuns;
        return true;
    }
    Document& mDocument;
    // Tests assert this is 1 before they look at the document. Otherwise a command that never ran
    // would leave the rooms valid and look like a successful rebuild.
    int mRuns = 0;
};

} // namespace

TEST_F(ToolFixture, ACommandThatLeavesTheRoomsStaleHasThemRebuiltBeforeItsSnapshot)
{
    if (mDocument.getGenInfo() == nullptr) {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    }
    // Starts from valid rooms, so that any staleness met later was caused by the command.
    mDocument.setRoomsValid();
    edit* controller = new edit(mView);
    auto command = std::make_unique<StaleRoomsCommand>(*controller, mDocument);
    // The reference is taken before the unique_ptr is moved. After the push the edit owns the
    // behaviour and the local pointer is null, but the object itself has not moved.
    StaleRoomsCommand& held = *command;
    controller->pushBehavior(std::move(command));
    info().setEdit(controller);
    bool staleAtSnapshot = false;
    // The hook writes through a reference to the flag above. Locals are destroyed in reverse
    // order, so the guard goes before the flag does. Each snapshot overwrites the flag, so the
    // last one decides.
    testing_support::HookGuard<UndoSnapshotHook> snapshots{
        setUndoSnapshotHook, [&staleAtSnapshot](Document& document) { staleAtSnapshot = document.roomsInvalid(); }};

    controller->doCommand(23999);
    ASSERT_EQ(held.mRuns, 1);
    EXPECT_FALSE(mDocument.roomsInvalid()) << "a save after the command would hold the old platforms";
    EXPECT_FALSE(staleAtSnapshot) << "the undo snapshot was taken of stale rooms";
}

TEST_F(ToolFixture, ACommandThatChangesTheBuildingsTellsTheTerrainOnce)
{
    if (mDocument.getGenInfo() == nullptr) {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    }
    TerrainSpace::Terrain terrain;
    terrain.setFromPoints({{-100, -100}, {600, -100}, {600, 400}, {-100, 400}}, false, true);
    mDocument.getGenInfo()->setTerrain(&terrain);
    // The terrain is a local and the plan info gets only its address. This object is declared
    // after the terrain, so its destructor runs first and takes the address back while the terrain
    // still exists, also when an ASSERT leaves the test early.
    struct Forget {
        Document& document;
        ~Forget() { document.getGenInfo()->setTerrain(nullptr); }
    } forget{mDocument};
    // A precondition of the test: the dirty mark is expected here for a terrain whose automatic
    // elevation is on.
    ASSERT_TRUE(terrain.getProperties().autoElevation);
    mDocument.setRoomsValid();
    edit* controller = new edit(mView);
    auto command = std::make_unique<StaleRoomsCommand>(*controller, mDocument);
    StaleRoomsCommand& held = *command;
    controller->pushBehavior(std::move(command));
    info().setEdit(controller);

    // Setting up the terrain and attaching it may leave stage bits behind. Clearing them here
    // means that a bit found after the command was set by the command.
    terrain.setStageFlags(0);
    controller->doCommand(23999);
    ASSERT_EQ(held.mRuns, 1);
    EXPECT_NE(terrain.getStageFlags() & TerrainSpace::Terrain::kDirtySurface, 0u)
        << "the terrain's surface would not follow the changed building";
    // A commit that leaves the buildings as they were tells it nothing.
    terrain.setStageFlags(0);
    // The command's own handling has already rebuilt the rooms, so nothing is stale at this point
    // and the call has no changed building to report.
    mDocument.rebuildIfNeeded(nullptr);
    EXPECT_EQ(terrain.getStageFlags(), 0u);
}

// --- Registrations ------------------------------------------------------------------------

struct Registration {
    int32_t command;
    // Compared with the registered behaviour code. Many commands share a code: 481 alone has 116
    // here, while a long run of rows has 112.
    int32_t code;
    // The value 42 is also what the lookup returns for a command without a cursor, so a row with
    // 42 proves something only because the stored registration is compared as well.
    int32_t cursor;
};

// The expected contents of the registry, checked in both directions. A tool registered at start-up
// needs exactly one row here: without it the command shows up as unlisted, and a second row fails
// the check for duplicates.
const std::vector<Registration> kAllRegistrations{
    {481, 116, 21}, {877, 112, 31}, {458, 112, 18}, {878, 112, 32}, {552, 112, 29}, {879, 112, 33}, {20129, 112, 62},
    {526, 112, 42}, {335, 112, 42}, {20051, 112, 42}, {336, 112, 42}, {337, 112, 42}, {338, 112, 42},
    {339, 112, 42}, {525, 112, 42}, {340, 112, 42}, {341, 112, 42}, {522, 112, 42}, {355, 112, 42},
    {457, 112, 45}, {476, 112, 45}, {462, 112, 50}, {463, 112, 51}, {464, 112, 52}, {465, 112, 53},
    {470, 112, 22}, {23481, 112, 24}, {466, 112, 24}, {467, 112, 61}, {356, 112, 42}, {357, 112, 42},
    {837, 112, 42}, {24501, 112, 42}, {24502, 112, 42}, {24503, 112, 42}, {597, 113, 34}, {455, 113, 17}, {342, 113, 42}, {343, 113, 42}, {344, 113, 42},
    {20222, 113, 42}, {544, 113, 48}, {545, 113, 49}, {503, 113, 47}, {299, 113, 42}, {861, 67, 42},
    {20006, 67, 42}, {20007, 67, 42}, {20210, 67, 42}, {20201, 67, 42}, {843, 67, 42}, {20005, 67, 42},
    {841, 67, 42}, {827, 67, 42}, {20027, 67, 42}, {20008, 67, 42}, {20009, 67, 42}, {20211, 67, 42},
    {20010, 67, 42}, {20202, 67, 42}, {20001, 67, 42}, {20002, 67, 42}, {20003, 67, 42}, {20004, 67, 42},
    {20092, 71, 42}, {835, 71, 42}, {20124, 71, 42}, {20128, 71, 42}, {844, 71, 42}, {20203, 71, 42},
    {848, 71, 42}, {20204, 71, 42}, {20206, 71, 42}, {20207, 71, 42}, {20208, 71, 42}, {20209, 71, 42},
    {20205, 71, 42}, {834, 93, 42}, {20220, 95, 23}, {107, 95, 23}, {563, 107, 23}, {401, 109, 13},
    {646, 110, 42}, {225, 105, 14}, {431, 106, 14}, {20037, 115, 39}, {874, 78, 30}, {20196, 69, 20},
    {20043, 72, 65}, {23456, 73, 65}, {20237, 114, 42}, {20011, 253, 42}, {20050, 227, 42}, {20216, 228, 42},
    {20077, 229, 42}, {498, 252, 42}, {23454, 213, 42}, {321, 215, 42}, {23441, 216, 42},
    {831, 204, 42}, {830, 205, 42}, {833, 206, 42}, {23464, 207, 42},
    {23442, 217, 42}, {23443, 218, 42}, {23444, 219, 42}, {23479, 220, 42}, {511, 274, 42},
    {513, 274, 42}, {446, 274, 42}, {579, 274, 42}, {512, 274, 42}, {515, 274, 42}, {585, 274, 42},
    {838, 274, 42}, {20238, 274, 42}, {20153, 274, 42}, {20085, 274, 42}, {426, 274, 42}, {20021, 274, 42},
    {725, 276, 42}, {818, 276, 42}, {380, 270, 42}, {424, 66, 42},
    {360, 68, 42}, {365, 68, 42}, {20012, 68, 42}, {20038, 68, 42}, {769, 68, 42}, {20080, 68, 42},
    {363, 68, 42}, {362, 68, 42}, {361, 68, 42}, {20013, 68, 42}, {20039, 68, 42}, {795, 68, 42},
    {20081, 68, 42}, {367, 81, 42}, {546, 77, 47}, {459, 89, 42}, {648, 273, 42},
    {23478, 88, 42}, {20041, 214, 42},
};

TEST(ToolRegistrations, EveryToolCommandIsRegisteredAtStartUp)
{
    // Serves two purposes: a failed insert reveals a command listed twice, and the finished set is
    // what the registry's own commands are looked up in afterwards.
    std::set<int32_t> commands;
    for (const Registration& row : kAllRegistrations) {
        EXPECT_TRUE(commands.insert(row.command).second) << "listed twice: " << row.command;
        const CommandRegistration found = getCommandRegistration(row.command);
        // Both sides are optionals, so a command with no registered code differs from every row
        // instead of being read as 0.
        EXPECT_EQ(found.behaviorCode, std::optional<int32_t>(row.code)) << row.command;
        // Needed beside the lookup on the next line, which answers 42 for an unregistered command
        // and would agree with most rows even if their cursor had never been registered.
        EXPECT_EQ(found.cursorIndex, std::optional<int32_t>(row.cursor)) << row.command;
        EXPECT_EQ(lookupCreationCursor(row.command), row.cursor) << row.command;
    }
    // The registry holds these commands and no others: a tool that is
    // registered at start-up but missing from the table shows here.
    std::vector<int32_t> unlisted;
    // The reverse direction. The unlisted commands are collected first and compared once, so a
    // failure prints them together.
    for (const int32_t command : registeredCommands()) {
        if (commands.count(command) == 0) {
            unlisted.push_back(command);
        }
    }
    EXPECT_EQ(unlisted, std::vector<int32_t>{}) << "registered, but not in the table";
}

TEST_F(ToolFixture, AnUnregisteredCommandMakesNoEditAndShowsTheCrossHair)
{
    // The registry is shared by the whole test program. If 778 stayed in it, the test that
    // compares the registry with the table would report it as unlisted.
    testing_support::CommandRegistrationGuard guard({777, 778});
    EXPECT_EQ(lookupBehaviorCode(777), 0);
    EXPECT_EQ(lookupCreationCursor(777), 42);
    // A behaviour code of 0 means that there is no tool, and the caller receives null instead of
    // an edit.
    EXPECT_EQ(newEditForMode(mView, 777, 777), nullptr);
    registerCommandBehavior(778, 71);
    // A cursor that is registered but negative counts as none: -1 is stored and the lookup still
    // answers 42.
    registerCommandCursor(778, -1);
    EXPECT_EQ(lookupCreationCursor(778), 42);
}

// --- Drawing a line -----------------------------------------------------------------------

TEST_F(ToolFixture, DragInTextArrowModeDrawsOneLineFromPressToReleaseWithOneSnapshot)
{
    // What each snapshot found in the plan: the edits that end after the
    // gesture take snapshots of an unchanged plan.
    std::vector<size_t> snapshotSizes;
    // Records how many objects the plan held at each snapshot. A 0 in the list would mean a
    // snapshot taken before the line had reached the plan.
    testing_support::HookGuard<UndoSnapshotHook> undo{
        setUndoSnapshotHook, [&](Document&) { snapshotSizes.push_back(mPlan.getAnnotationList().size()); }};
    enterMode(kTextArrowMode);
    ASSERT_NE(lineTool(), nullptr);
    ASSERT_EQ(lineTool()->getHandles().size(), 1u);
    EXPECT_EQ(lineTool()->getHandles()[0].shape, kHandleShapeWholeWindow);
    EXPECT_EQ(lineTool()->getHandles()[0].cursorId, 42);
    // Fetched before the press and used only until the release, which puts a new edit in its
    // place.
    edit* modeEdit = info().getEdit();
    ASSERT_TRUE(pressAt(100, 100));
    move(130, 110);
    move(160, 130);
    move(200, 150);
    // Both device points are turned into plan points while the edit that handles the gesture is
    // still the window's edit.
    const Location2 start = modeEdit->toPlanPoint(Location2(100, 100));
    const Location2 end = modeEdit->toPlanPoint(Location2(200, 150));
    releaseAt(200, 150);
    const std::vector<Line*> lines = planLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->getStart().distanceTo(start), 0.0, 1e-9);
    EXPECT_NEAR(lines[0]->getEndPoint(1).distanceTo(end), 0.0, 1e-9);
    ASSERT_FALSE(snapshotSizes.empty());
    // Not one snapshot may have seen an empty plan, so the line has to be added before the first
    // of them is taken.
    EXPECT_EQ(std::count(snapshotSizes.begin(), snapshotSizes.end(), 0u), 0);
    // A new edit of the mode waits for the next line.
    ASSERT_NE(info().getEdit(), nullptr);
    EXPECT_EQ(info().getEdit()->getMode(), kTextArrowMode);
    ASSERT_NE(lineTool(), nullptr);
    // The object for the next line already exists but belongs to no plan. It would enter the plan
    // only when its own drag is completed.
    EXPECT_EQ(info().getEdit()->getObject()->getBasePlanPtr(), nullptr);
    EXPECT_NE(info().getEdit()->getObject(), lines[0]);
}

// The plan's arrowheads and the weight the view gives the line's layer.
TEST_F(ToolFixture, TextArrowLinesCarryThePlansArrowheadsAndTheirLayersWeight)
{
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    ArrowDefaults arrows;
    arrows.kind = 3;
    arrows.size = 60;
    arrows.colour = byLayerColor(rgbColor(200, 0, 0), false);
    mDocument.getGenInfo()->setArrowDefaults(arrows);
    std::shared_ptr<layerSet> layers = mView.getLayerSet();
    ASSERT_NE(layers, nullptr);
    // The weight 4 is set before the mode is entered, because the line takes its weight from the
    // layer when it is made. The line drawn below and the one made by newCadLine are both expected
    // to have it.
    layers->getLayer(LayerID(kDefaultCadLayer))->setLineWeight(4);

    enterMode(kTextArrowMode);
    ASSERT_TRUE(pressAt(100, 100));
    move(150, 120);
    move(200, 150);
    releaseAt(200, 150);
    const std::vector<Line*> lines = planLines();
    ASSERT_EQ(lines.size(), 1u);
    const Line& line = *lines[0];
    ASSERT_TRUE(line.hasArrows());
    EXPECT_EQ(line.getArrowKind(&mPlan), 3);
    EXPECT_EQ(line.getArrowSize(&mPlan), 60);
    EXPECT_EQ(line.getArrowColor(&mPlan).colour, rgbColor(200, 0, 0));
    EXPECT_FALSE(line.getArrowBothEnds());
    EXPECT_EQ(line.getLineWeight(), 4);
    // Style and colour stay tied to the layer, while the weight in the check before has already
    // been resolved to the number 4.
    EXPECT_EQ(line.getLineStyle(), CADObject::kByLayer);
    EXPECT_TRUE(line.isColorByLayer());
    LayerID stored;
    line.getLayerId(stored);
    // The line stores the id kTypeDefaultLayer, yet the weight that reached it was set on the
    // layer found under kDefaultCadLayer.
    EXPECT_EQ(stored.value(), kTypeDefaultLayer);

    // Outside the arrow tool the same factory makes a line without arrows.
    edit controller(mView);
    // Mode 835 has the same behaviour code as the text arrow mode, 71, so the mode number alone
    // makes the difference between a line with arrowheads and one without.
    controller.setMode(835);
    // The new line is in no plan, so the caller owns it.
    std::unique_ptr<Line> plain(newCadLine(controller, Location2(5, 6)));
    EXPECT_FALSE(plain->hasArrows());
    EXPECT_EQ(plain->getStart(), Location2(5, 6));
    EXPECT_EQ(plain->getLineWeight(), 4);
}

// A new line may not go onto a locked layer; a hidden one is offered to be
// shown and takes the line.
TEST_F(ToolFixture, ALineIsNotDrawnOntoALockedLayerAndAHiddenOneIsOfferedFirst)
{
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    std::shared_ptr<layerSpec> layer = mView.getLayerSet()->getLayer(LayerID(kDefaultCadLayer));
    struct Case {
        bool hidden;
        bool locked;
        size_t lines;
        int asked;
        int refused;
    };
    // Hidden but unlocked asks once and draws the line. Hidden and locked asks once and then still
    // refuses, so showing the layer does not get round its lock. Locked but visible refuses
    // without asking.
    for (const Case& c : {Case{false, true, 0u, 0, 1}, Case{true, false, 1u, 1, 0}, Case{true, true, 0u, 1, 1}}) {
        // Both flags are set anew for every case, since accepting the offer in an earlier case may
        // have made the layer visible.
        layer->setDisplayed(!c.hidden);
        layer->setLocked(c.locked);
        // Made inside the loop, so the counts of one case do not run into the next.
        testing_support::ReportWatch watch;
        enterMode(kTextArrowMode);
        ASSERT_TRUE(pressAt(100, 100));
        move(150, 120);
        move(200, 150);
        releaseAt(200, 150);
        EXPECT_EQ(planLines().size(), c.lines) << c.hidden << c.locked;
        EXPECT_EQ(watch.countCode(272032250), c.asked) << c.hidden << c.locked;
        EXPECT_EQ(watch.countCode(272032252), c.refused) << c.hidden << c.locked;
        // Clearing the list drops only pointers, so the objects are deleted first. The next case
        // counts lines again and needs an empty plan.
        for (lobject* object : mPlan.getAnnotationList()) {
            delete object;
        }
        mPlan.getAnnotationList().clear();
    }
}

// The device distance of a pixel from the segment a-b.
double pixelDistance(const std::pair<int32_t, int32_t>& pixel, const Location2& a, const Location2& b)
{
    const double px = pixel.first - a.x;
    const double py = pixel.second - a.y;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Gives the position of the foot of the perpendicular as a fraction of the segment, held
    // between its ends. For a segment from (100, 100) to (300, 100) and the pixel (350, 100) it is
    // 250 * 200 / 40000 = 1.25, held at 1, and the distance becomes 50. The ends must differ, or
    // this divides by zero.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

TEST_F(ToolFixture, EachDragStepShowsOneFeedbackLineToThePointer)
{
    // The window draws plan objects through the 2D mapping of its view: the
    // same as the view's 3D one, seen straight down.
    const Location2 origin = deviceAt(Location2(0, 0));
    // The device position of one plan unit up. Its difference from the origin gives the y scale
    // with its sign, so a device y axis that runs downwards is handled as well.
    const Location2 unitY = deviceAt(Location2(0, 1));
    devTrans flat;
    // Scaling comes before the shift, so that the origin's device position is added as it is and
    // not scaled too.
    flat.scaleBy(mPixelsPerUnit, unitY.y - origin.y);
    flat.translate(origin.x, origin.y);
    const Location3 check = flat.planToDevice3(Location3(3.0, 2.0, 0.0));
    // Proves on a point off both axes that the flat mapping agrees with the view's own. If they
    // differed, the pixel checks below would look in the wrong places.
    ASSERT_NEAR(Location2(check.x, check.y).distanceTo(deviceAt(Location2(3.0, 2.0))), 0.0, 1e-6);
    mView.setTransform(flat);
    // Arrowheads of the smallest size, so that the pixels tell the line.
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    ArrowDefaults arrows;
    arrows.size = 1;
    mDocument.getGenInfo()->setArrowDefaults(arrows);
    enterMode(kTextArrowMode);
    ASSERT_TRUE(pressAt(100, 100));
    const Location2 press(100, 100);
    // The line is drawn with its layer's weight at the view's scale; a
    // pixel belongs to it within that half width.
    constexpr double kHalfWidth = 50.0;
    // Empty in the first round, when there is no earlier line to look for.
    std::optional<Location2> before;
    for (const Location2& pointer : {Location2(300, 100), Location2(100, 280), Location2(300, 280)}) {
        move(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
        // A fresh target for every step, so whatever is found on it was drawn by this one call of
        // drawEditFeedback and not left over from the step before.
        draw_test::Target target(400, 300);
        windContext context(&mView, target.holder);
        info().getMoveEdit()->drawEditFeedback(context);
        // Drawn pixels: the device's own white (no alpha) stands for cleared
        // background.
        const auto drawn = [&target](int x, int y) {
            // The mask ignores the top byte, so 0x00FFFFFF and 0xFFFFFFFF both count as
            // background.
            return (target.at(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu;
        };
        std::set<std::pair<int32_t, int32_t>> pixels;
        for (const auto& pixel : target.painted()) {
            if (drawn(pixel.first, pixel.second)) {
                pixels.insert(pixel);
            }
        }
        ASSERT_FALSE(pixels.empty());
        for (const auto& pixel : pixels) {
            // The arrowhead's short wings are drawn with the line's pen at the pointer.
            const bool atTheHead = std::hypot(pixel.first - pointer.x, pixel.second - pointer.y) < 1.5 * kHalfWidth;
            // Allows 50 pixels on either side of the segment and, around the pointer, a circle of
            // 75 pixels for the arrowhead's wings.
            ASSERT_TRUE(atTheHead || pixelDistance(pixel, press, pointer) < kHalfWidth)
                << pixel.first << "," << pixel.second;
        }
        // The line reaches the pointer; the line of the step before is gone.
        EXPECT_TRUE(drawn(static_cast<int>(pointer.x) - 1, static_cast<int>(pointer.y) - 1));
        const Location2 middle((press.x + pointer.x) / 2, (press.y + pointer.y) / 2);
        EXPECT_TRUE(drawn(static_cast<int>(middle.x), static_cast<int>(middle.y)));
        if (before) {
            // The old end lies clear of the new line, so finding paint there would mean that the
            // earlier line is still drawn. In the last step the pixel (99, 279) is about 134
            // pixels from the segment (100, 100) to (300, 280), well outside the half width of 50.
            EXPECT_FALSE(drawn(static_cast<int>(before->x) - 1, static_cast<int>(before->y) - 1));
        }
        before = pointer;
    }
    releaseAt(300, 280);
    EXPECT_EQ(planLines().size(), 1u);
}

// In a plan window with "Cad Restricted" on, the line tool shows the angle
// guides through the pressed point: a drag a few pixels off level ends on
// the level guide. Elsewhere, or with the guides off, the line ends under
// the pointer.
TEST_F(ToolFixture, ALineDrawnInAPlanWindowEndsOnTheAngleGuidesThroughItsStart)
{
    struct Case {
        bool planWindow;
        bool restricted;
        bool snaps;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << (c.planWindow ? "plan window" : "other window")
                                        << (c.restricted ? ", restricted" : ""));
        mEditWindow.mPlanWindow = c.planWindow;
        getPrefMgr().values().setInt(kPrefCadRestricted, c.restricted ? 1 : 0);
        enterMode(kTextArrowMode);
        ASSERT_TRUE(pressAt(100, 100));
        // The plan points are taken while the drag is going on. Over 200 pixels the pointer strays
        // 3 from level, a bit less than one degree.
        const Location2 start = mEdit->toPlanPoint(Location2(100, 100));
        const Location2 pointer = mEdit->toPlanPoint(Location2(300, 103));
        SnapEngine* engine = info().getSnapEngine();
        ASSERT_NE(engine, nullptr);
        // Asked between press and release, because the pressed point is added as a tracking point
        // by the press. Either condition alone is not enough for it.
        EXPECT_EQ(engine->getTracking().size(), c.planWindow && c.restricted ? 1u : 0u)
            << "the guides' origin at the pressed point";
        move(200, 102);
        move(300, 103);
        releaseAt(300, 103);
        info().resetSnap(true);
        const std::vector<Line*> lines = planLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0]->getEndPoint(0).distanceTo(start), 0.0, 1e-9);
        // With the snap the end keeps the pointer's x and takes the start's y, so the 3 pixels are
        // lost. Without it the line ends at the pointer itself.
        const Location2 end = c.snaps ? Location2(pointer.x, start.y) : pointer;
        EXPECT_NEAR(lines[0]->getEndPoint(1).distanceTo(end), 0.0, 1e-9)
            << lines[0]->getEndPoint(1).x << "," << lines[0]->getEndPoint(1).y;
        // Ends the edits before the plan's objects are deleted and before the next case enters the
        // mode with other window settings.
        endWindowEdits();
        for (lobject* object : mPlan.getAnnotationList()) {
            delete object;
        }
        mPlan.getAnnotationList().clear();
    }
    mEditWindow.mPlanWindow = false;
}

// The change counts of the document at each snapshot, to tell whether the
// snapshot has something new to record.
TEST_F(ToolFixture, ADrawnLineCountsAsAChangeBeforeItsSnapshotAndAShortDragDoesNot)
{
    std::vector<int32_t> countsAtSnapshot;
    testing_support::HookGuard<UndoSnapshotHook> undo{
        setUndoSnapshotHook, [&](Document& document) { countsAtSnapshot.push_back(document.getChangeCount()); }};
    enterMode(kTextArrowMode);
    // Read after the mode is entered, so that nothing done on entering counts as part of the
    // gesture.
    const int32_t before = mDocument.getChangeCount();
    ASSERT_TRUE(pressAt(100, 100));
    move(101, 101);
    releaseAt(101, 101);
    EXPECT_TRUE(planLines().empty());
    EXPECT_EQ(mDocument.getChangeCount(), before);

    // Drops what was recorded during the short drag. The first entry that follows then belongs to
    // the real line.
    countsAtSnapshot.clear();
    ASSERT_TRUE(pressAt(100, 100));
    move(160, 130);
    releaseAt(200, 150);
    ASSERT_EQ(planLines().size(), 1u);
    // The whole gesture counts as one change, although it had a press, a move and a release.
    EXPECT_EQ(mDocument.getChangeCount(), before + 1);
    ASSERT_FALSE(countsAtSnapshot.empty());
    // The first snapshot is the one that matters: if the change were counted after it, the
    // snapshot would see the old count and appear to have nothing new.
    EXPECT_EQ(countsAtSnapshot.front(), before + 1);
}

TEST_F(ToolFixture, DragShorterThanTheToleranceCommitsNothing)
{
    enterMode(kTextArrowMode);
    ASSERT_TRUE(pressAt(100, 100));
    // One pixel right and one down is a drag of about 1.4 pixels.
    move(101, 101);
    releaseAt(101, 101);
    EXPECT_TRUE(planLines().empty());
}

TEST_F(ToolFixture, LeavingTheModeMidDragDeletesTheHalfDrawnLine)
{
    enterMode(kTextArrowMode);
    ASSERT_TRUE(pressAt(100, 100));
    move(150, 120);
    // The edit has to be fetched now, because the window is about to let go of it and the test
    // destroys it through this pointer.
    edit* drag = info().getMoveEdit();
    ASSERT_NE(drag, nullptr);
    // The window drops the drag and its half-drawn line with it.
    info().setMoveEdit(nullptr);
    edit::destroy(drag);
    EXPECT_TRUE(planLines().empty());
}

TEST_F(ToolFixture, TheLineBeingDrawnNeverSnapsToItself)
{
    enterMode(kTextArrowMode);
    CreateCADLineBehavior* tool = lineTool();
    ASSERT_NE(tool, nullptr);
    Line other(pvector(Location2(0, 0), Location2(1, 1)));
    // The tool refuses its own unfinished object and accepts another line that is in no plan
    // either, so the refusal depends on which object it is.
    EXPECT_FALSE(tool->acceptsSnapObject(info().getEdit()->getObject()));
    EXPECT_TRUE(tool->acceptsSnapObject(&other));
}

// --- New objects --------------------------------------------------------------------------

TEST_F(ToolFixture, RoadsAndSidewalksTakeTheWidthOfTheUnitSystem)
{
    struct Case {
        bool metric;
        int32_t mode;
        double width;
    };
    // The same mode gives a different width in each unit system: 844 gives 360 with metric units
    // and 144 without.
    for (const Case& c : {Case{true, 844, 360.0}, Case{true, 848, 90.0}, Case{false, 844, 144.0},
                          Case{false, 20204, 36.0}, Case{false, 20205, 18.0}, Case{true, 20208, 10.0}}) {
        // Has to stand before the object is made, since the width is chosen at that moment.
        UnitSystemGuard units(c.metric);
        edit controller(mView);
        controller.setMode(c.mode);
        std::vector<lobject*> objects;
        EditCreateObject(controller, Location2(), false, objects);
        ASSERT_EQ(objects.size(), 1u) << c.mode;
        auto* road = dynamic_cast<TerrainSpace::Road*>(objects[0]);
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->getWidth(), c.width) << c.mode << " metric " << c.metric;
        // EditCreateObject only fills the list and adds nothing to the plan, so the test has to
        // free the road itself.
        delete road;
    }
}

TEST_F(ToolFixture, RoadToolsCopyThePlansRoadAndSidewalkDefaultsAndSidewalksArePaths)
{
    using TerrainSpace::Road;
    // Fixes the unit system, so the widths expected below (144, 36 and 18) are the non-metric
    // ones.
    UnitSystemGuard units(false);
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    genPlanInfo* info = mDocument.getGenInfo();
    // The plan's defaults: a road, a sidewalk (a terrain path) and a
    // driveway, each marked as the template.
    auto* roadDefaults = dynamic_cast<Road*>(info->getDefault(11));
    auto* sidewalkDefaults = dynamic_cast<Road*>(info->getDefault(12));
    auto* drivewayDefaults = dynamic_cast<Road*>(info->getDefault(13));
    ASSERT_TRUE(roadDefaults != nullptr && sidewalkDefaults != nullptr && drivewayDefaults != nullptr);
    EXPECT_FALSE(roadDefaults->isPath() || roadDefaults->isDriveway());
    EXPECT_TRUE(sidewalkDefaults->isPath());
    EXPECT_TRUE(drivewayDefaults->isDriveway());
    for (const Road* made : {roadDefaults, sidewalkDefaults, drivewayDefaults}) {
        EXPECT_TRUE(made->hasRoadFlag(Road::kDefaultsTemplate));
    }
    // The templates get recognisable values: 33 for the radius, 4 for the elevation and a curb
    // that is on. A road that merely kept its constructor's values could not pass for a copy.
    roadDefaults->setCornerRadius(0, 33);
    roadDefaults->getCurb().setEnabled(true);
    sidewalkDefaults->setElevation(4);

    struct Case {
        int32_t mode;
        bool path;
        double width;
    };
    // Mode 844 takes after the road template, while 848 and 20205 give paths, as the sidewalk
    // template is. The width still comes from the mode: 36 for one path and 18 for the other.
    for (const Case& c : {Case{844, false, 144.0}, Case{848, true, 36.0}, Case{20205, true, 18.0}}) {
        edit controller(mView);
        controller.setMode(c.mode);
        std::vector<lobject*> objects;
        EditCreateObject(controller, Location2(), false, objects);
        ASSERT_EQ(objects.size(), 1u) << c.mode;
        std::unique_ptr<Road> road(dynamic_cast<Road*>(objects[0]));
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->isPath(), c.path) << c.mode;
        EXPECT_EQ(road->getWidth(), c.width) << c.mode;
        EXPECT_FALSE(road->hasRoadFlag(Road::kDefaultsTemplate)) << "no copy keeps the template mark";
        if (c.mode == 844) {
            EXPECT_EQ(road->getCornerRadius(0), 33.0) << "the road defaults' radius";
            // The template's curb was switched on above, so a copy alone would have one. The tool
            // has to turn it off after copying.
            EXPECT_FALSE(road->getCurb().isEnabled()) << "a drawn road has no curb";
        } else if (c.mode == 848) {
            EXPECT_EQ(road->getElevation(), 4.0) << "the sidewalk defaults' height";
        }
    }
}

TEST_F(ToolFixture, AnUnknownModeHasNoConstructor)
{
    edit controller(mView);
    controller.setMode(31999);
    // The list starts with a null entry that must be gone after the exception, so the list is
    // emptied before the constructor is looked for.
    std::vector<lobject*> objects{nullptr};
    testing::internal::CaptureStderr();
    EXPECT_THROW(EditCreateObject(controller, Location2(), false, objects), VixException);
    const std::string text = testing::internal::GetCapturedStderr();
    // Only the end of the message is matched, because other text stands before the bracket.
    EXPECT_NE(text.find(") : EditCreateObject(type = 31999) : No constructor.\n"), std::string::npos) << text;
    EXPECT_TRUE(objects.empty());
}

TEST_F(ToolFixture, APlacementCommandWithoutAPlacingSubsystemYieldsNoObject)
{
    edit controller(mView);
    // Mode 335 is registered, with code 112, so having nothing to place gives an empty list here
    // and not the exception that an unknown mode raises.
    controller.setMode(335);
    std::vector<lobject*> objects;
    EditCreateObject(controller, Location2(), true, objects);
    EXPECT_TRUE(objects.empty());
}

// --- Rectangles ---------------------------------------------------------------------------

TEST_F(ToolFixture, APlainClickInATerrainRegionModeMakesTheDefaultSquare)
{
    struct Case {
        bool metric;
        int32_t mode;
        double side;
    };
    for (const Case& c : {Case{false, 841, 120.0}, Case{true, 841, 300.0}, Case{false, 20210, 12.0},
                          Case{true, 20211, 30.0}, Case{false, 20006, 24.0}}) {
        UnitSystemGuard units(c.metric);
        enterMode(c.mode);
        ASSERT_TRUE(pressAt(200, 150)) << c.mode;
        // The press has created the move edit, and the click is converted before the release ends
        // it.
        const Location2 click = info().getMoveEdit()->toPlanPoint(Location2(200, 150));
        releaseAt(200, 150);
        ASSERT_EQ(mPlan.getAnnotationList().size(), 1u) << c.mode;
        auto* squareInCreationTools = dynamic_cast<polyLine*>(mPlan.getAnnotationList()[0]);
        ASSERT_NE(squareInCreationTools, nullptr);
        ASSERT_EQ(squareInCreationTools->numEdges(), 4);
        EXPECT_TRUE(squareInCreationTools->isClosed());
        const std::vector<Line*> edges = squareInCreationTools->getEdges();
        EXPECT_NEAR(edges[0]->getLength(), c.side, 1e-9) << c.mode;
        EXPECT_NEAR(edges[1]->getLength(), c.side, 1e-9) << c.mode;
        // The square is centred on the click, and its first edge starts at the corner with the
        // smaller x and the larger y. With a side of 120 that corner is 60 left of the click and
        // 60 above it in plan units.
        EXPECT_NEAR(edges[0]->getStart().distanceTo(Location2(click.x - c.side / 2, click.y + c.side / 2)), 0.0,
                    1e-9);
        // The plan's list is cleared after the outline is freed, so the next case finds exactly
        // one object again.
        delete squareInCreationTools;
        mPlan.getAnnotationList().clear();
    }
}

// A click on an object that the window would pick belongs to that object:
// no squareInCreationTools is made there; a click beside it still makes one.
TEST_F(ToolFixture, AClickOnAPickableObjectInARectangleModeMakesNothing)
{
    // The tolerance is four pixels expressed in plan units, so the second click, 30 pixels from
    // the line, is well outside it.
    mView.setPickTolerance(pixels(4.0));
    Line existing(pvector(Location2(-pixels(50.0), 0.0), Location2(pixels(50.0), 0.0)));
    // The window receives only the address of a local line, which is why its list is cleared at
    // the end of the test.
    mEditWindow.mObjects.push_back(&existing);
    const Location2 onLine = deviceAt(Location2(0.0, 0.0));
    const int x = static_cast<int>(std::lround(onLine.x));
    const int y = static_cast<int>(std::lround(onLine.y));
    // Makes sure the line can be picked at this pixel. Without that, an empty plan after the click
    // would prove nothing.
    EXPECT_TRUE(mEditWindow.hasObjectAt(mView, Location2(x, y)));
    enterMode(841);
    ASSERT_TRUE(pressAt(x, y));
    releaseAt(x, y);
    EXPECT_TRUE(mPlan.getAnnotationList().empty()) << "a squareInCreationTools was made over the line";

    const int away = y + 30;
    EXPECT_FALSE(mEditWindow.hasObjectAt(mView, Location2(x, away)));
    ASSERT_TRUE(pressAt(x, away));
    releaseAt(x, away);
    EXPECT_EQ(mPlan.getAnnotationList().size(), 1u);
    mEditWindow.mObjects.clear();
}

TEST(TriangleRectangle, TheCornerOppositeTheDragGoes)
{
    // Up and to the right of a wide box: the first corner.
    EXPECT_EQ(triangleCornerFor(Location2(0, 0), Location2(10, 2)), 0);
    // The longer side matters as well as the direction: both drags go up and to the right, yet the
    // wide box (10, 2) loses corner 0 and the tall box (2, 10) loses corner 2.
    EXPECT_EQ(triangleCornerFor(Location2(0, 0), Location2(2, 10)), 2);
    EXPECT_EQ(triangleCornerFor(Location2(0, 0), Location2(10, -2)), 3);
    EXPECT_EQ(triangleCornerFor(Location2(0, 0), Location2(-10, 2)), 1);
    EXPECT_EQ(triangleCornerFor(Location2(0, 0), Location2(-2, -10)), 0);
}

// --- Centre arcs --------------------------------------------------------------------------

// A behaviour that hands the arc strategy the pointer positions a test
// sets.
class ArcHost : public EditBehavior {
public:
    explicit ArcHost(edit& controller) : EditBehavior(&controller) {}
    void buildHandles() override {}
    bool mouseDown(lobject*) override { return true; }
    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override { return true; }
    bool actsOnClick() const override { return true; }
    // The strategy reads the pointer through this call, so a test moves the pointer by setting
    // mPointer before it calls update.
    Location2 getCurrentPoint() const override { return mPointer; }
    Location2 mPointer;
};

TEST_F(ToolFixture, CentreArcsKeepTheirDirectionWhileTheAngleStaysAtTwoDegreesOrMore)
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().values().setInt(kPrefArcCreationMode, kCentreArcMode);
    edit controller(mView);
    ArcHost host(controller);
    CreateArcStrategy strategy(host);
    // The mark is the centre, and the pointer set on the next line is where the arc starts.
    // Together they fix the radius at 100.
    strategy.setReferenceMark(Location2(0, 0));
    host.mPointer = Location2(100, 0);
    ASSERT_TRUE(strategy.begin());
    cirArc arc;
    // Makes a pointer position from an angle and a radius. The steps use a radius of 250, so an
    // arc that stays at 100 shows that only the pointer's angle counts.
    auto at = [](double degrees, double radius) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        return Location2(radius * std::cos(r), radius * std::sin(r));
    };
    struct Step {
        double degrees;
        bool undecided;
        bool counterClockwise;
    };
    // At 1 degree the direction is open and follows the side the pointer is on. At 5 it settles as
    // counterclockwise, and -30 does not change it: the arc goes the long way round. Only -1, back
    // under two degrees, opens it again and turns it clockwise, which then holds at 40.
    const std::vector<Step> steps{{1.0, true, true},   {5.0, false, true},  {-30.0, false, true},
                                  {-1.0, true, false}, {-5.0, false, false}, {40.0, false, false}};
    for (const Step& step : steps) {
        host.mPointer = at(step.degrees, 250.0);
        strategy.update(arc);
        EXPECT_EQ(strategy.isDirectionUndecided(), step.undecided) << step.degrees;
        EXPECT_EQ(strategy.getDirection(), step.counterClockwise) << step.degrees;
        // The end stays on the circle through the start.
        EXPECT_NEAR(arc.getRadius(), 100.0, 1e-9);
        const Location2 end = arc.getArcGeometry().pointAt(1);
        const Location2 other = arc.getArcGeometry().pointAt(0);
        EXPECT_NEAR(end.distanceTo(Location2()), 100.0, 1e-9);
        EXPECT_NEAR(other.distanceTo(Location2()), 100.0, 1e-9);
    }
}

// --- Allowed behaviours -------------------------------------------------------------------

TEST_F(ToolFixture, DroppingEditBehaviorsKeepsTheIdsFrom120)
{
    edit controller(mView);
    AllowedBehaviorVisitor visitor(controller);
    // The ids 119 and 120 stand on either side of the boundary, so dropping the edit behaviours
    // has to remove the first and keep the second.
    for (const int32_t id : {1, 8, 119, 120, 157}) {
        visitor.allow(id);
    }
    // The second argument is a condition: when it is false the call does nothing, so 5 is not
    // added here and 1 is not removed below.
    visitor.allow(5, false);
    visitor.disallow(1, false);
    EXPECT_EQ(visitor.getAllowed(), (std::set<int32_t>{1, 8, 119, 120, 157}));
    visitor.dropEditBehaviors();
    EXPECT_EQ(visitor.getAllowed(), (std::set<int32_t>{120, 157}));
    // Being permitted is separate from being in the set: 130 was never allowed on this visitor and
    // is still permitted.
    EXPECT_TRUE(visitor.isPermitted(130));
    EXPECT_TRUE(AllowedBehaviorVisitor::isRestricted(240));
    EXPECT_FALSE(AllowedBehaviorVisitor::isRestricted(130));
}

TEST(AngleRestrictions, RectanglesAndPolylinesGiveTheirDirectionsAndTheRightAnglesToThem)
{
    auto rectangle = [](double degrees) {
        auto* outline = new polyLine();
        const double r = degrees * 3.14159265358979323846 / 180.0;
        // The first vector runs along the long side and the second is the same turned a quarter
        // counterclockwise. The corners therefore go round in order, and the edges point at 30,
        // 120, 210 and 300 degrees for a turn of 30.
        const Vector2 u(std::cos(r), std::sin(r));
        const Vector2 v(-std::sin(r), std::cos(r));
        const std::vector<Location2> corners{Location2(0, 0), Location2(10 * u.dx, 10 * u.dy),
                                             Location2(10 * u.dx + 5 * v.dx, 10 * u.dy + 5 * v.dy),
                                             Location2(5 * v.dx, 5 * v.dy)};
        for (size_t i = 0; i < corners.size(); ++i) {
            // The remainder joins the last corner to the first, so the fourth edge closes the
            // outline.
            outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        outline->setClosed(true);
        return std::unique_ptr<polyLine>(outline);
    };
    std::set<double> angles;
    AngleRestrictionsVisitor visitor(angles);
    const std::unique_ptr<polyLine> turned = rectangle(30.0);
    static_cast<const polyLine&>(*turned).accept(visitor);
    std::vector<double> found(angles.begin(), angles.end());
    const std::vector<double> expected{30.0, 120.0, 210.0, 300.0};
    // A set of doubles keeps two values that differ only by rounding, so a size of four also shows
    // that equal directions found on different edges were merged.
    ASSERT_EQ(found.size(), 4u);
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i], expected[i], 1e-9);
    }
}

// A line whose plan is the test's floor plan.
class PlanLine : public Line {
public:
    explicit PlanLine(basePlan* plan) : Line(pvector(Location2(0, 0), Location2(10, 0))), mPlan(plan) {}
    // Reports the plan although the line was never added to it. The line can then live on the
    // stack and still look to the visitors like one in a plan.
    basePlan* getBasePlanPtr() const override { return mPlan; }
    basePlan* mPlan;
};

TEST_F(ToolFixture, ALineAloneAndTwoLinesOfferTheirBehaviourSets)
{
    PlanLine first(&mPlan);
    PlanLine second(&mPlan);
    edit single(mView);
    single.setObject(&first);
    EXPECT_EQ(collectAllowedBehaviors(single),
              (std::set<int32_t>{3, 8, 24, 45, 58, 123, 126, 128, 129, 130, 135, 152, 157, 168}));
    edit both(mView);
    both.appendEntry(std::make_unique<editEntry>(&first, both));
    both.appendEntry(std::make_unique<editEntry>(&second, both));
    // The entries are appended first and the count is brought up to date afterwards, before the
    // selection is asked what it offers.
    both.updateEntryCount();
    // Compared with the single line, the pair gains 1 and 15 and loses 3, 24, 123, 126, 157 and
    // 168.
    EXPECT_EQ(collectAllowedBehaviors(both), (std::set<int32_t>{1, 8, 15, 45, 58, 128, 129, 130, 135, 152}));
}

TEST_F(ToolFixture, SelectionBehavioursAreMadeInAscendingIdOrderAndUnknownIdsAreSkipped)
{
    PlanLine line(&mPlan);
    edit controller(mView);
    controller.setObject(&line);
    addSelectionBehaviors(controller);
    // Of the line's ids only those with a class are on the stack: the line
    // move group first, then the commands.
    ASSERT_FALSE(controller.getBehaviors().empty());
    EXPECT_NE(dynamic_cast<MoveLineEditBehaviorGroup*>(controller.getBehaviors().front().get()), nullptr);
    std::vector<int32_t> commands;
    for (const auto& behavior : controller.getBehaviors()) {
        if (auto* command = dynamic_cast<EditCommandBehavior*>(behavior.get())) {
            commands.push_back(command->getCommandId());
        }
    }
    // The order follows the behaviour ids and not the command numbers: 135 brings command 20019,
    // which stands before the 663 of behaviour 152.
    EXPECT_EQ(commands, (std::vector<int32_t>{650, 651, 652, 23446, 654, 20019, 663, 275, 249}));
}

} // namespace

namespace {

// --- Corner snap centres and rotation -------------------------------------------------------

std::unique_ptr<polyLine> squareInCreationTools(bool closed)
{
    auto outline = std::make_unique<polyLine>();
    const std::vector<Location2> corners{Location2(0, 0), Location2(10, 0), Location2(10, 10), Location2(0, 10)};
    // An open outline has three edges and leaves out the one from (0, 10) back to (0, 0).
    const size_t edges = closed ? 4 : 3;
    for (size_t i = 0; i < edges; ++i) {
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    outline->setClosed(closed);
    return outline;
}

std::vector<Location2> centres(lobject& object, int32_t handle)
{
    // The visitor writes its results into this list by reference, so the list has to exist before
    // the visitor and is returned after accept has filled it.
    std::vector<Location2> points;
    GetCornerSnapCentersVisitor visitor(nullptr, points, handle);
    object.accept(visitor);
    return points;
}

TEST(CornerSnapCentres, APolylineCornerSnapsAboutItsEdgeStartAndTheNextEdgesEnd)
{
    const auto closed = squareInCreationTools(true);
    // Handle 0 stands for the corner between edge 0 and edge 1: edge 0 starts at (0, 0) and edge 1
    // ends at (10, 10). For handle 3 the next edge wraps round to edge 0, which ends at (10, 0).
    EXPECT_EQ(centres(*closed, 0), (std::vector<Location2>{Location2(0, 0), Location2(10, 10)}));
    EXPECT_EQ(centres(*closed, 3), (std::vector<Location2>{Location2(0, 10), Location2(10, 0)}));
    // Handle -1 has no edge of its own, only the next one, edge 0, so a single centre remains.
    EXPECT_EQ(centres(*closed, -1), (std::vector<Location2>{Location2(10, 0)}));
    const auto open = squareInCreationTools(false);
    // The last edge of an open outline has no successor, so only its own start is left.
    EXPECT_EQ(centres(*open, 2), (std::vector<Location2>{Location2(10, 10)}));
}

TEST(EditPredicates, TextAndPlainCadObjects)
{
    Line line(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_TRUE(isPlainCadObject(line));
    EXPECT_FALSE(hasArrows(line));
    EXPECT_FALSE(isTextBoxOrType25(line));
    EXPECT_FALSE(arrowPointsAtText(line));
    EXPECT_FALSE(hasAttachedArrowEnd(line));
}

TEST_F(ToolFixture, RotationTurnsTheObjectByTheTransform)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    edit controller(mView);
    ::transform turn;
    // The last two arguments act as cosine and sine. With 0 and 1 they make a quarter turn, which
    // takes the end from (10, 0) to (0, 10).
    turn.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    EditRotateVisitor visitor(controller, turn);
    line.accept(visitor);
    EXPECT_NEAR(line.getEndPoint(1).distanceTo(Location2(0, 10)), 0.0, 1e-9);
}

} // namespace

namespace {

// --- Allowed behaviours of building elements ----------------------------------------------

std::set<int32_t> belowOneTwenty(const std::set<int32_t>& ids)
{
    // The lower bound is the first id that is not below 120, so 119 is included and 120 is not.
    return {ids.begin(), ids.lower_bound(120)};
}

std::set<int32_t> allowedFor(TovelView& view, lobject& object)
{
    // A new edit for every call, holding nothing but this object, so one result cannot influence
    // the next and no selection plays a part.
    edit controller(view);
    controller.setObject(&object);
    return collectAllowedBehaviors(controller);
}

class SkylightHole : public Roof {
public:
    // Overrides a single answer, so the visitor treats this roof as a skylight's hole without a
    // real skylight being built.
    bool isSkylightHole() const override { return true; }
};

class BowComponent : public door {
public:
    BowComponent() : door(nullptr) {}
    // Works like the skylight's hole: a plain door that claims to be part of a bow window.
    bool isBowWindowComponent() const override { return true; }
};

TEST_F(ToolFixture, RoomsDimensionsRoofsAndOpeningsOfferTheirOwnSets)
{
    room alone;
    EXPECT_TRUE(belowOneTwenty(allowedFor(mView, alone)).empty());
    {
        // On a face of a box the room's edges can be dragged.
        edit onFace(mView);
        onFace.setObject(&alone);
        // The same room offered nothing below 120 without surface parameters. Giving the edit
        // those of box face 0 is what brings in id 28.
        onFace.setSurfaceParams(getBoxEditSurfaceData(0));
        EXPECT_EQ(belowOneTwenty(collectAllowedBehaviors(onFace)), (std::set<int32_t>{28}));
    }

    dimenLine dimension(nullptr, nullptr);
    EXPECT_EQ(belowOneTwenty(allowedFor(mView, dimension)), (std::set<int32_t>{9, 28, 38, 39}));

    Roof plane;
    SkylightHole hole;
    const std::set<int32_t> planeIds = allowedFor(mView, plane);
    const std::set<int32_t> holeIds = allowedFor(mView, hole);
    // Ids 17 and 126 trade places between the two: the roof plane offers 17 and not 126, the hole
    // 126 and not 17.
    EXPECT_EQ(planeIds.count(126), 0u);
    EXPECT_EQ(planeIds.count(17), 1u);
    EXPECT_EQ(holeIds.count(126), 1u);
    EXPECT_EQ(holeIds.count(17), 0u);

    door plain(nullptr);
    BowComponent bow;
    const std::set<int32_t> plainIds = allowedFor(mView, plain);
    const std::set<int32_t> bowIds = allowedFor(mView, bow);
    EXPECT_EQ(plainIds.count(1), 1u);
    EXPECT_EQ(plainIds.count(27), 1u);
    // A plain door offers 1 and 27, as checked just before, and being a bow window component takes
    // them away. Id 47 is expected in their company's stead.
    for (const int32_t id : {1, 151, 152, 27}) {
        EXPECT_EQ(bowIds.count(id), 0u) << id;
    }
    EXPECT_EQ(bowIds.count(47), 1u);
    // Both ways of adding to the library go together: with the object's
    // leave, and not for outlines.
    cabinet unit;
    polyLine outline;
    const std::set<int32_t> unitIds = allowedFor(mView, unit);
    const std::set<int32_t> outlineIds = allowedFor(mView, outline);
    for (const int32_t id : {149, 150}) {
        EXPECT_EQ(unitIds.count(id), 1u) << id;
        EXPECT_EQ(plainIds.count(id), 0u) << id;
        EXPECT_EQ(outlineIds.count(id), 0u) << id;
    }
}

// A wall offers what its own line offers: a curved wall's line is an arc,
// whose two curve drags (29 moves the arc in or out, 30 bends it) the wall
// offers too; a straight wall offers neither. Both keep the line's end and
// edge drags.
TEST_F(ToolFixture, ACurvedWallOffersTheCurveDragsOfItsArcAndAStraightWallNone)
{
    Wall straight;
    straight.setReferenceLine(pvector(Location2(0, 0), Location2(120, 0)));
    Wall curved;
    curved.setReferenceLine(cirArc(Location2(60, 0), 60.0, 0.0, M_PI / 2.0, false));
    // The wall has to have accepted the arc as its reference line. Otherwise it would be compared
    // as a second straight wall.
    ASSERT_TRUE(curved.isCurved());
    const std::set<int32_t> straightIds = allowedFor(mView, straight);
    const std::set<int32_t> curvedIds = allowedFor(mView, curved);
    for (const int32_t id : {29, 30}) {
        EXPECT_EQ(straightIds.count(id), 0u) << id;
        EXPECT_EQ(curvedIds.count(id), 1u) << id;
    }
    for (const int32_t id : {3, 8, 24}) {
        EXPECT_EQ(straightIds.count(id), 1u) << id;
        EXPECT_EQ(curvedIds.count(id), 1u) << id;
    }
}

TEST_F(ToolFixture, ARoomWithAWallKeepsWhatBothOffer)
{
    room space;
    Wall wall;
    const std::set<int32_t> roomIds = allowedFor(mView, space);
    const std::set<int32_t> wallIds = allowedFor(mView, wall);
    edit controller(mView);
    controller.appendEntry(std::make_unique<editEntry>(&space, controller));
    controller.appendEntry(std::make_unique<editEntry>(&wall, controller));
    controller.updateEntryCount();
    std::set<int32_t> both;
    // Each set of a multiple selection is made with the selection in view.
    for (lobject* object : std::vector<lobject*>{&space, &wall}) {
        // This visitor works on the edit that holds both entries, unlike allowedFor, which sees
        // one object alone. Its sets are therefore the ones collectAllowedBehaviors has to
        // combine.
        MainAllowedBehaviorsVisitor visitor(controller);
        object->accept(visitor);
        if (object == &space) {
            // The first object sets the starting point and the second cuts it down to the common
            // ids, so the room has to come first in the loop.
            both = visitor.getAllowed();
        } else {
            std::set<int32_t> kept;
            for (const int32_t id : both) {
                if (visitor.getAllowed().count(id) != 0) {
                    kept.insert(id);
                }
            }
            both = kept;
        }
    }
    EXPECT_EQ(collectAllowedBehaviors(controller), both);
    EXPECT_TRUE(belowOneTwenty(both).empty());
    // Id 172 shows the difference between the two: a wall alone offers it and a room alone does
    // not, so it cannot survive in what both offer.
    EXPECT_EQ(wallIds.count(172), 1u);
    EXPECT_EQ(roomIds.count(172), 0u);
}

// A 3D window that looks along the plan, so the plan's surface is edge-on.
class SideWindow : public snaptest::TestWindow {
public:
    // The side view counts as 3D, so the direction it looks in decides whether the plan's surface
    // can be used.
    bool is3DView() const override { return true; }
};

TEST_F(ToolFixture, AnEdgeOnSurfaceDropsTheGatedIdsAndKeepsTheOthers)
{
    SideWindow window;
    TovelView side;
    side.setDocument(&mDocument);
    side.setBasePlanPtr(&mPlan);
    side.setWindow(&window);
    // The direction (1, 0, 0) has no vertical part, so the view meets the horizontal plan exactly
    // from the side.
    side.setViewDirection(Vector3(Vector2(1.0, 0.0), 0.0));
    PlanLine line(&mPlan);
    // In the plan view the same kind of line also offers 3, 8, 24, 45, 58, 128, 129, 135 and 152.
    // Those are the ids that need a usable surface.
    const std::set<int32_t> ids = allowedFor(side, line);
    // Breaking a line needs no surface; only polylines ask the test for it.
    EXPECT_EQ(ids, (std::set<int32_t>{123, 126, 130, 157, 168}));
    edit controller(side);
    AllowedBehaviorVisitor visitor(controller);
    EXPECT_FALSE(visitor.isPermitted(5));
    // Forcing an id overrides the test of the surface for that id. Id 130 needs no such help, as
    // the line's set above shows.
    visitor.force(5);
    EXPECT_TRUE(visitor.isPermitted(5));
    EXPECT_TRUE(visitor.isPermitted(130));
}

} // namespace

namespace {

TEST_F(ToolFixture, FromAnEyePointAnEdgeOnPlaneFailsOnlyWithTheEyeCloseToIt)
{
    struct Case {
        bool metric;
        double eyeHeight;
        bool usable;
    };
    // The limit depends on the unit system: without metric units 10 is too close and 13 is enough,
    // with them 20 is too close and 31 is enough. The height of -11 shows that an eye below the
    // plane is measured by its distance too.
    for (const Case& c : {Case{false, 10.0, false}, Case{false, 13.0, true}, Case{true, 20.0, false},
                          Case{true, 31.0, true}, Case{false, -11.0, false}}) {
        UnitSystemGuard units(c.metric);
        SideWindow window;
        TovelView side;
        side.setDocument(&mDocument);
        side.setBasePlanPtr(&mPlan);
        side.setWindow(&window);
        // Looking level along +y from an eye at the height.
        CameraPlacement camera;
        camera.viewSegment = segment3(Location3(0.0, -100.0, c.eyeHeight), Location3(0.0, 100.0, 0.0));
        camera.perspective = true;
        camera.fieldOfView = 1.0;
        camera.nearDist = 1.0;
        // The camera has to be placed before the visitor is asked, since the distance is measured
        // from the eye point that this call sets up.
        side.getDevTrans3().placeFromCamera(camera);
        ASSERT_TRUE(side.getDevTrans3().isPerspective());
        // Confirms that the eye really is at the height of the case. In a perspective view the
        // distance of the eye decides, while the side view of the test before has its gated ids
        // dropped by direction alone.
        ASSERT_NEAR(side.getDevTrans3().getEyePoint().z, c.eyeHeight, 1e-9);
        edit controller(side);
        AllowedBehaviorVisitor visitor(controller);
        EXPECT_EQ(visitor.surfaceUsable(), c.usable) << c.eyeHeight << " metric " << c.metric;
    }
}

} // namespace
