// The GPS import wizard: what a loaded file offers row by row, what the user
// is told about a file it cannot take, the kinds the rows may become, the
// objects Finish makes in the plan, and the wizard on screen driven through
// its pages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include "cad/northPoint.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "common/TestPaths.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/SaveUndoTestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "terrain/PlanObjects.h"
#include "edit/ToolRegistry.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "error/MessagingTestSupport.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "terrain/ElevationPoint.h"
#include "text/specCallout.h"
#include "terrain/ui/GPSWizard.h"
#include "terrain/Terrain.h"

namespace gps_wizard_tests {
namespace {

using TerrainSpace::ElevationPoint;
using TerrainSpace::Terrain;

// The preference that loadFile writes after a successful load and from which the wizard on screen
// takes its first path.
constexpr int kPrefGPSImportPath = 118;

std::string fixture(const std::string& name)
{
    // Built from the source folder given at compile time, so the tests do not depend on the
    // working directory.
    return std::string(OLVARO_TEST_SOURCE_DIR) + "/terrain/gpx/" + name;
}

// Members are destroyed in reverse order: the view goes before the document it shows, and the
// guards and scripted answers go last, so they still hold while the document is torn down.
struct GPSWizardFixture : ::testing::Test {
    GPSWizardFixture()
    {
        dialog_driving::showFirstFloor(document, view);
        // A plain pointer into the document. A test that replaces the plan, as undo can, must
        // fetch it again before calling inPlan.
        floor = document.getFloorPlan(0);
    }

    template <class T>
    std::vector<T*> inPlan()
    {
        // Objects of derived kinds are found too: a Terrain also counts as a polyLine, and an
        // ElevationPoint as a specCallout. Tests that want the base kind alone must filter.
        return terrain_tests::objectsOfType<T>(*floor);
    }

    testing_support::PreferencesGuard preferences;
    testing_support::ProgramFolderGuard programFolder{std::string(OLVARO_SOURCE_DATA_DIR) + "/"};
    ScriptedAnswers answers;
    Document document;
    TovelView view;
    plan* floor = nullptr;
};

// Turns each recorded message box into "caption: text", in the order shown, so one comparison
// checks the number, order and wording of the messages.
std::vector<std::string> captions(const ScriptedAnswers& answers)
{
    std::vector<std::string> seen;
    for (const host::MessageBoxRequest& box : answers.boxes) {
        seen.push_back(box.caption + ": " + box.text);
    }
    return seen;
}

using GPSWizardRows = GPSWizardFixture;

TEST_F(GPSWizardRows, AFileGivesOneRowForAllWayPointsAndOneForEachTrackEachWithItsPoints)
{
    // The second argument is the edit controller that would receive the new objects as its
    // selection; these tests pass null where they do not look at a selection.
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("tracks.gpx")));
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_EQ(getPrefMgr().getText(kPrefGPSImportPath), fixture("tracks.gpx"));
    // Loading does not build the rows; it marks them as out of date. rebuildRows makes them and
    // clears the mark, so it must run between loadFile and any use of getRows.
    EXPECT_TRUE(wizard.rowsNeedRebuild);
    wizard.rebuildRows();
    EXPECT_FALSE(wizard.rowsNeedRebuild);
    const auto& rows = wizard.getRows();
    // One row for the way points and one for each of the three tracks; the indexes below rely on
    // it.
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> texts;
    for (const GPSImportRow& row : rows) {
        texts.push_back(wizard.getRowText(row));
        EXPECT_TRUE(row.checked);
        EXPECT_EQ(row.importKind, kGPSElevationPoint);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Way Points", "North: First Point is: : (47.501,-122.25)",
                                               "South: First Point is: : (47.499,-122.25)",
                                               "Straight: First Point is: : (47.5,-122.25)"}));
    // The way points row stands for every way point of the file.
    const auto wayPoints = wizard.rowPoints(rows[0]);
    ASSERT_EQ(wayPoints.size(), 2u);
    EXPECT_EQ(wayPoints[0]->getName(), "Oak");
    EXPECT_EQ(wayPoints[1]->getName(), "Well");
    EXPECT_EQ(wizard.rowPoints(rows[1]).size(), 3u);
    // Two points, a triangle, a triangle and a track that goes out and back.
    EXPECT_EQ((std::vector<bool>{rows[0].canBePerimeter, rows[1].canBePerimeter, rows[2].canBePerimeter,
                                 rows[3].canBePerimeter}),
              (std::vector<bool>{false, true, true, false}));
}

TEST_F(GPSWizardRows, APerimeterIsOneRowAtMostAndIsOfferedOnlyForRowsThatEncloseAnArea)
{
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("tracks.gpx")));
    wizard.rebuildRows();
    // A reference to the wizard's own rows, so the checks below see what chooseImportKind changes.
    auto& rows = wizard.getRows();
    const std::vector<int32_t> both{kGPSElevationPoint, kGPSTerrainPerimeter};
    const std::vector<int32_t> pointsOnly{kGPSElevationPoint};
    // The argument is the list of selected row indexes. Rows 1 and 2 enclose an area, rows 0 and 3
    // do not, and an empty selection is offered points alone.
    EXPECT_EQ(wizard.importAsKinds({1}), both);
    EXPECT_EQ(wizard.importAsKinds({1, 2}), both);
    EXPECT_EQ(wizard.importAsKinds({0, 3}), pointsOnly) << "way points and a track without an area";
    EXPECT_EQ(wizard.importAsKinds({3}), pointsOnly);
    EXPECT_EQ(wizard.importAsKinds({}), pointsOnly);

    // The second call takes the perimeter away from row 1. That row becomes a polyline and does
    // not go back to its first kind, elevation point.
    wizard.chooseImportKind(kGPSTerrainPerimeter, {1});
    wizard.chooseImportKind(kGPSTerrainPerimeter, {2});
    EXPECT_EQ(rows[1].importKind, kGPSPolyline) << "the first track's row gives up the perimeter";
    EXPECT_EQ(rows[2].importKind, kGPSTerrainPerimeter);
    // Several rows asking for the perimeter: the first selected has it.
    wizard.chooseImportKind(kGPSTerrainPerimeter, {3, 1});
    // Row 3 is first in {3, 1} and gets the perimeter; row 1 is selected too but becomes a
    // polyline, as does row 2, which held it. Row 3 encloses no area, so chooseImportKind does not
    // check this itself: the limit lies in what importAsKinds offers.
    EXPECT_EQ((std::vector<int32_t>{rows[1].importKind, rows[2].importKind, rows[3].importKind}),
              (std::vector<int32_t>{kGPSPolyline, kGPSPolyline, kGPSTerrainPerimeter}));
    wizard.chooseImportKind(kGPSElevationPoint, {2, 3});
    // The former perimeter row is itself selected here and takes the chosen kind. Row 1 is not
    // selected and stays a polyline.
    EXPECT_EQ((std::vector<int32_t>{rows[1].importKind, rows[2].importKind, rows[3].importKind}),
              (std::vector<int32_t>{kGPSPolyline, kGPSElevationPoint, kGPSElevationPoint}));

    // A plan with a terrain is never offered a second one.
    wizard.planHasTerrain = true;
    EXPECT_EQ(wizard.importAsKinds({1}), pointsOnly);
}

TEST_F(GPSWizardRows, SortingByAColumnTurnsRoundOnASecondClick)
{
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("tracks.gpx")));
    wizard.rebuildRows();
    GPSUnitListBox& list = wizard.getListBox();
    // Reads the rows afresh on each call, so every check sees the order after the latest sort.
    const auto names = [&] {
        std::vector<std::string> seen;
        for (const GPSImportRow& row : list.rows) {
            seen.push_back(row.unit->getName());
        }
        return seen;
    };
    // The list starts sorted by name, ascending: the first click turns it.
    list.sortBy(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Way Points", "Straight", "South", "North"}));
    list.sortBy(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"North", "South", "Straight", "Way Points"}));
    // Indexes count rows in their present order: after the second click 0 is North and 2 is
    // Straight.
    wizard.chooseImportKind(kGPSTerrainPerimeter, {0});
    wizard.chooseImportKind(kGPSPolyline, {2});
    list.sortBy(1);
    // The first column was left ascending by its second click. Sorting by another column starts
    // ascending and does not turn the direction round.
    EXPECT_TRUE(list.ascending);
    // South and Way Points are both elevation points and keep their order by name. Straight, the
    // polyline, follows, and North, the perimeter, comes last.
    EXPECT_EQ(names(), (std::vector<std::string>{"South", "Way Points", "Straight", "North"}))
        << "by kind, rows of one kind in their order";
}

TEST_F(GPSWizardRows, AFileTheWizardCannotTakeIsToldWithItsOwnMessageAndKeepsWhatWasRead)
{
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("tracks.gpx")));
    // Counted after a good load, so the loop can show that a refused file leaves the units already
    // read in place.
    const size_t units = wizard.getUnits().size();
    const std::string unreadable = "Invalid File: The GPX file provided could not be read in by the program.";
    const std::string oldVersion = "Old Version of Schema Found: The file you supplied uses the version 1.0 of the "
                                   "GPX schema. Please convert it to version 1.1 to use it with this wizard.";
    struct Case {
        std::string path;
        std::string told;
    };
    for (const Case& c : {Case{"", unreadable}, Case{fixture("version10.gpx"), oldVersion},
                          Case{fixture("version10attr.gpx"), oldVersion}, Case{fixture("empty.gpx"), unreadable},
                          Case{fixture("entity.gpx"), unreadable}, Case{fixture("missing.gpx"), unreadable}}) {
        answers.boxes.clear();
        // The good load left the mark set. It is cleared by hand so that a refused load which set
        // it would be noticed.
        wizard.rowsNeedRebuild = false;
        EXPECT_FALSE(wizard.loadFile(c.path)) << c.path;
        // Exactly one box for each refused path, which is why the recorded boxes are cleared at
        // the start of every round.
        EXPECT_EQ(captions(answers), std::vector<std::string>{c.told}) << c.path;
        EXPECT_EQ(wizard.getUnits().size(), units) << c.path;
        EXPECT_FALSE(wizard.rowsNeedRebuild) << c.path;
        // The remembered path is still that of the last file that loaded, not the one just
        // refused.
        EXPECT_EQ(getPrefMgr().getText(kPrefGPSImportPath), fixture("tracks.gpx")) << c.path;
    }
    // Extensions are passed over with a warning, and the file is read.
    answers.boxes.clear();
    EXPECT_TRUE(wizard.loadFile(fixture("extensions.gpx")));
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Warning");
    // The single unit is the new file's: a successful load replaces the units read before and does
    // not add to them.
    EXPECT_EQ(wizard.getUnits().size(), 1u);
}

TEST(GPSPathField, AGPXFileIsOneThatOpensWithTheExtensionInAnyCase)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("gpx-paths");
    for (const char* name : {"a.gpx", "A.GPX", "b.txt"}) {
        // The unnamed stream closes at the end of the statement, so the files are complete when
        // tested. All three have the same content, so b.txt is refused for its extension.
        std::ofstream(folder / name) << "<gpx/>";
    }
    // A folder with the right extension must be refused as well: the name alone does not make a
    // GPX file.
    std::filesystem::create_directory(folder / "folder.gpx");
    EXPECT_TRUE(GPSPathEditControl::isGPXFile((folder / "a.gpx").string()));
    EXPECT_TRUE(GPSPathEditControl::isGPXFile((folder / "A.GPX").string()));
    EXPECT_FALSE(GPSPathEditControl::isGPXFile((folder / "b.txt").string()));
    EXPECT_FALSE(GPSPathEditControl::isGPXFile((folder / "c.gpx").string())) << "missing";
    EXPECT_FALSE(GPSPathEditControl::isGPXFile((folder / "folder.gpx").string()));
    EXPECT_FALSE(GPSPathEditControl::isGPXFile(""));
}

using GPSWizardFinish = GPSWizardFixture;

TEST_F(GPSWizardFinish, ElevationPointsAndTheBoxRoundAllTheDataGoIntoThePlanAsTheSelection)
{
    edit controller(view);
    // With a controller, finishImport leaves the objects it made as the controller's selection,
    // which is checked at the end.
    GPSWizard wizard(&view, &controller);
    ASSERT_TRUE(wizard.loadFile(fixture("yard.gpx")));
    wizard.rebuildRows();
    // Must follow rebuildRows, because the origin is taken from the first checked row. That point
    // then lies at (0, 0) in the plan.
    wizard.setTransformDefaults();
    EXPECT_DOUBLE_EQ(wizard.originLatitude, 47.5001) << "the first point of the first checked row";
    EXPECT_DOUBLE_EQ(wizard.originLongitude, -122.2501);
    // The track is unchecked after the origin is set. It makes no object of its own, but its
    // points still count in dataBounds.
    wizard.getRows()[1].checked = false;
    wizard.elevationLowering = 90.0;
    const std::vector<lobject*> placed = wizard.finishImport();
    const auto points = inPlan<ElevationPoint>();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0]->getCentre().x, 0.0, 1e-6);
    EXPECT_NEAR(points[0]->getCentre().y, 0.0, 1e-6);
    // Metres become inches before the lowering is taken off: 100 m is 10000 / 2.54 = 3937.008,
    // less 90 gives 3847.008.
    EXPECT_NEAR(points[0]->getElevation(), 100.0 * 100.0 / 2.54 - 90.0, 1e-6) << "inches, lowered";
    // The second point lies about 11 m north and 15 m west of the first.
    EXPECT_NEAR(points[1]->getCentre().y, 11.12 / 0.0254, 2.0);
    // North is +y and east is +x, so a point to the west has a negative x: 15.05 m is about 592.5
    // inches. The tolerance of 2 inches leaves room for the rounded metres.
    EXPECT_NEAR(points[1]->getCentre().x, -15.05 / 0.0254, 2.0);
    std::vector<std::string> names;
    for (const ElevationPoint* point : points) {
        names.push_back(point->getLine1());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Oak", "Well", "Gate"})) << "each point shows its way point's name";
    const auto terrains = inPlan<Terrain>();
    // No row was chosen as the perimeter, so the terrain is made from the box round the data.
    ASSERT_EQ(terrains.size(), 1u);
    EXPECT_EQ(document.getGenInfo()->getTerrain(), terrains[0]);
    EXPECT_EQ(terrains[0]->getElevationPoints().size(), 3u);
    // The box covers the unchecked track too.
    const BoundingBox box = wizard.dataBounds();
    std::vector<Location2> corners;
    for (const Line* edge : terrains[0]->getEdges()) {
        corners.push_back(edge->getStart());
    }
    // The vectors are compared in order, so this fixes the starting corner and the direction as
    // well: from (minX, minY) up the left side, then across the top.
    EXPECT_EQ(corners, (std::vector<Location2>{{box.minX, box.minY}, {box.minX, box.maxY}, {box.maxX, box.maxY},
                                               {box.maxX, box.minY}}));
    EXPECT_NEAR(box.minY, -11.12 / 0.0254, 2.0) << "the track's south side, south of the way points";
    // Three elevation points and the terrain.
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_EQ(controller.getSelection(), placed);
    // The terrain is itself a polyLine, so a count of one shows that the unchecked track left no
    // line behind.
    EXPECT_TRUE(inPlan<polyLine>().size() == 1u) << "only the terrain's outline";
}

TEST_F(GPSWizardFinish, WayPointsTakenAsMarkersShowTheirNamesAndCarryTheirLoweredHeights)
{
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("yard.gpx")));
    wizard.rebuildRows();
    wizard.setTransformDefaults();
    // Row 0 stands for all the way points, so this one choice makes a marker of each of them.
    wizard.chooseImportKind(kGPSMarker, {0});
    wizard.getRows()[1].checked = false;
    wizard.elevationLowering = 90.0;
    wizard.finishImport();
    EXPECT_TRUE(inPlan<ElevationPoint>().empty());
    std::vector<std::string> names;
    std::vector<double> heights;
    for (const specCallout* marker : inPlan<specCallout>()) {
        // An ElevationPoint is a specCallout too, so the cast keeps the names and heights to plain
        // markers.
        if (dynamic_cast<const ElevationPoint*>(marker) == nullptr) {
            names.push_back(marker->getLine1());
            heights.push_back(marker->getValue());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Oak", "Well", "Gate"}));
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 100.0 * 100.0 / 2.54 - 90.0, 1e-6);
    // 102 m is 10200 / 2.54 = 4015.748 inches, less 90 gives 3925.748. The curve over 19 m takes
    // off about a thousandth of an inch, hence the wider tolerance than for the first point, which
    // is the origin.
    EXPECT_NEAR(heights[1], 102.0 * 100.0 / 2.54 - 90.0, 0.01) << "less the earth's curve over 19 m";
}

TEST_F(GPSWizardFinish, APerimeterRowPolylinesAndATurnedNorthMakeTheirObjects)
{
    GPSWizard wizard(&view, nullptr);
    ASSERT_TRUE(wizard.loadFile(fixture("tracks.gpx")));
    wizard.rebuildRows();
    wizard.setTransformDefaults();
    // Four rows, four outcomes: row 0 stays elevation points, row 1 is the perimeter, row 2 a
    // polyline, and row 3 is left out.
    wizard.chooseImportKind(kGPSTerrainPerimeter, {1});
    wizard.chooseImportKind(kGPSPolyline, {2});
    wizard.getRows()[3].checked = false;
    wizard.northRotation = 90.0;
    wizard.finishImport();
    // Both come from the way points. The points of the two chosen tracks shape the terrain and the
    // line and do not become elevation points.
    EXPECT_EQ(inPlan<ElevationPoint>().size(), 2u);
    const auto terrains = inPlan<Terrain>();
    ASSERT_EQ(terrains.size(), 1u);
    EXPECT_EQ(terrains[0]->getEdges().size(), 3u) << "the perimeter through the track's three points";
    EXPECT_TRUE(terrains[0]->isClosed());
    size_t openLines = 0;
    for (polyLine* line : inPlan<polyLine>()) {
        // The terrain is found as a polyLine too and must be passed over to count the open line.
        if (dynamic_cast<Terrain*>(line) == nullptr) {
            ++openLines;
            EXPECT_FALSE(line->isClosed());
            // Three points joined without closing give two edges; the closed perimeter through
            // three points has three.
            EXPECT_EQ(line->getEdges().size(), 2u);
        }
    }
    EXPECT_EQ(openLines, 1u);
    // The map turned a quarter: a north pointer pointing along -x.
    northPoint* pointer = nullptr;
    auto objects = floor->getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        // Keeps the first north pointer met; the walk still runs to the end of the list.
        pointer = pointer != nullptr ? pointer : dynamic_cast<northPoint*>(object);
    }
    ASSERT_NE(pointer, nullptr);
    EXPECT_NEAR(pointer->getAngle(), M_PI, 1e-12);
    // The object holds its direction in radians, pi being along -x, while the picture holds the
    // turn in 3600ths of a degree: 90 * 3600 = 324000.
    EXPECT_EQ(floor->getPicture().getNorthAngle(), 90 * 3600);
}

TEST_F(GPSWizardFinish, NothingCheckedMakesNothingAndAPlanWithATerrainGetsNoSecondOne)
{
    {
        GPSWizard wizard(&view, nullptr);
        ASSERT_TRUE(wizard.loadFile(fixture("yard.gpx")));
        wizard.rebuildRows();
        for (GPSImportRow& row : wizard.getRows()) {
            row.checked = false;
        }
        EXPECT_TRUE(wizard.finishImport().empty());
        // Not even the box round the data is made when no row is checked.
        EXPECT_TRUE(floor->getAnnotationList().empty());
    }
    Terrain site;
    site.setFromPoints({{0, 0}, {100, 0}, {100, 100}}, false, true);
    site.joinPlan(floor);
    // Set before the wizard is made, since planHasTerrain is expected to be true straight after
    // construction.
    document.getGenInfo()->setTerrain(&site);
    GPSWizard wizard(&view, nullptr);
    EXPECT_TRUE(wizard.planHasTerrain);
    ASSERT_TRUE(wizard.loadFile(fixture("yard.gpx")));
    wizard.rebuildRows();
    wizard.chooseImportKind(kGPSTerrainPerimeter, {1});
    // The kind is accepted although importAsKinds would not offer it. It is finishImport that
    // makes no second terrain.
    EXPECT_EQ(wizard.getRows()[1].importKind, kGPSTerrainPerimeter);
    wizard.finishImport();
    // The site was joined to the plan by hand and is not among the objects inPlan finds, so an
    // empty result means the import added no terrain.
    EXPECT_TRUE(inPlan<Terrain>().empty());
    EXPECT_EQ(inPlan<ElevationPoint>().size(), 3u);
    EXPECT_EQ(site.getElevationPoints().size(), 3u) << "the new points shape the plan's terrain";
    // The site is local to this test and is destroyed before the document, so its points are
    // detached and the document's pointer is cleared first. inPlan returns its own vector, so
    // detaching does not disturb the loop.
    for (ElevationPoint* point : inPlan<ElevationPoint>()) {
        point->detach();
    }
    document.getGenInfo()->setTerrain(nullptr);
}

TEST_F(GPSWizardFinish, TheImportedSelectionDeletedIsBroughtBackByUndo)
{
    testing_support::FileSettings settings("gps-delete-undo");
    // The poster does nothing, so a posted undo waits until the test calls processPostedUndoRedo.
    testing_support::HookGuard<UndoRedoPoster> poster{setUndoRedoPoster, [] {}};
    testing_support::HookGuard<UndoSnapshotHook> snapshots{setUndoSnapshotHook, nullptr};
    view.setOpen(true);
    view.setViewType(1);
    testing_support::ViewSlotGuard slot(0, &view);
    document.deferSnapshot(true);
    processPostedUndoRedo();

    // Made with new because edit::destroy ends it below, before the test is over.
    auto* controller = new edit(view);
    GPSWizard wizard(&view, controller);
    ASSERT_TRUE(wizard.loadFile(fixture("yard.gpx")));
    wizard.rebuildRows();
    wizard.setTransformDefaults();
    wizard.getRows()[1].checked = false;
    ASSERT_EQ(wizard.finishImport().size(), 4u);
    // Records the plan with the imported objects in it, the state the undo has to bring back after
    // the deletion.
    document.takeUndoSnapshot(false);
    ASSERT_EQ(inPlan<ElevationPoint>().size(), 3u);
    ASSERT_EQ(inPlan<Terrain>().size(), 1u);

    // The window goes on editing the imported selection in a list edit of
    // its own, which Delete is given to.
    edit* selection = newEditForList(view, 0, controller->getSelection(), true);
    edit::destroy(controller);
    selection->doCommand(kCommandDelete);
    edit::destroy(selection);
    EXPECT_TRUE(inPlan<ElevationPoint>().empty());
    EXPECT_TRUE(inPlan<Terrain>().empty());
    // Deleting the terrain must also clear the document's own pointer to it.
    EXPECT_EQ(document.getGenInfo()->getTerrain(), nullptr);

    document.postUndo(&view);
    processPostedUndoRedo();
    // Fetched again after the undo, before inPlan uses it, as the old pointer may belong to the
    // plan from before.
    floor = document.getFloorPlan(0);
    EXPECT_EQ(inPlan<ElevationPoint>().size(), 3u);
    const auto terrains = inPlan<Terrain>();
    ASSERT_EQ(terrains.size(), 1u);
    // The links must come back with the objects: the document points to the restored terrain, and
    // the terrain has its three points again.
    EXPECT_EQ(document.getGenInfo()->getTerrain(), terrains[0]);
    EXPECT_EQ(terrains[0]->getElevationPoints().size(), 3u);
}

using GPSWizardOnScreen = GPSWizardFixture;

TEST_F(GPSWizardOnScreen, ThePagesLoadTheFileOfferTheRowsAndFinishMakesTheChosenObjects)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("gpx-wizard");
    const std::filesystem::path capitals = folder / "YARD.GPX";
    std::filesystem::copy_file(fixture("yard.gpx"), capitals);
    // Set before the wizard is shown, so its path page opens with this file and nothing has to be
    // typed.
    getPrefMgr().setText(kPrefGPSImportPath, capitals.string());
    GPSWizard wizard(&view, nullptr);
    // The callback fills these and the checks wait until doModal has returned. A failed ASSERT
    // inside the callback would leave the callback alone, with the wizard still open.
    std::vector<int> pages;
    std::vector<std::string> told;
    std::vector<std::string> texts;
    std::vector<std::string> offered;
    bool checkBoxes = false;
    testing_support::WhenShown<wxWizard> drive([&](wxWizard& shown) {
        dialog_driving::settle(80);
        wxUIActionSimulator user;
        const auto page = [&] { return shown.GetCurrentPage() != nullptr ? shown.GetCurrentPage()->GetId() : -1; };
        const auto next = [&] {
            dialog_driving::clickOn(user, shown.FindWindow(wxID_FORWARD));
            pages.push_back(page());
        };
        next();
        auto* path = dynamic_cast<wxTextCtrl*>(shown.FindWindow(GPSWizard::kPathItem));
        // If a control is not there, the wizard is closed so that doModal returns and the checks
        // below fail instead of the test hanging.
        if (path == nullptr) {
            shown.EndModal(wxID_CANCEL);
            return;
        }
        // The remembered path ends in capitals: a GPX file all the same.
        next();
        told = captions(answers);
        answers.boxes.clear();
        wxListCtrl* list = wizard.getListControl();
        wxComboBox* importAs = wizard.getImportAsControl();
        if (list == nullptr || importAs == nullptr) {
            shown.EndModal(wxID_CANCEL);
            return;
        }
        for (long item = 0; item < list->GetItemCount(); ++item) {
            texts.push_back(list->GetItemText(item, 0).ToStdString() + " | " +
                            list->GetItemText(item, 1).ToStdString());
        }
        checkBoxes = list->HasCheckBoxes() && list->IsItemChecked(0);
        // The track chosen as the perimeter.
        list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dialog_driving::settle(40);
        for (unsigned entry = 0; entry < importAs->GetCount(); ++entry) {
            offered.push_back(importAs->GetString(entry).ToStdString());
        }
        importAs->SetSelection(1);
        // SetSelection sends no event, so the one a user's choice would send is made and processed
        // by hand.
        wxCommandEvent chosen(wxEVT_COMBOBOX, importAs->GetId());
        chosen.SetEventObject(importAs);
        importAs->GetEventHandler()->ProcessEvent(chosen);
        dialog_driving::settle(40);
        texts.push_back(list->GetItemText(1, 1).ToStdString());
        next();
        // The forward button is Finish on the last page. The click does not go through next(),
        // because no page may be left to record.
        dialog_driving::clickOn(user, shown.FindWindow(wxID_FORWARD));
        // A wizard still open after Finish is closed as cancelled, so the result differs from 1
        // and the test fails without hanging.
        if (shown.IsModal()) {
            shown.EndModal(wxID_CANCEL);
        }
    });
    const int result = wizard.doModal();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pages, (std::vector<int>{1325, 1326, 1328})) << "the transform page is left out";
    // The message is evaluated when the check fails, and then told has at least one entry for
    // front() to read.
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_TRUE(checkBoxes);
    EXPECT_EQ(texts, (std::vector<std::string>{"Way Points | Elevation Point",
                                               "Yard: First Point is: : (47.5,-122.25) | Elevation Point",
                                               "Terrain Perimeter"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"Elevation Point", "Terrain Perimeter"}));
    EXPECT_EQ(inPlan<ElevationPoint>().size(), 3u);
    const auto terrains = inPlan<Terrain>();
    ASSERT_EQ(terrains.size(), 1u);
    EXPECT_EQ(terrains[0]->getEdges().size(), 4u) << "the track is the perimeter";
    EXPECT_EQ(terrains[0]->getElevationPoints().size(), 3u);
}

TEST_F(GPSWizardOnScreen, APathThatIsNoGPXFileIsToldTwiceAndTheWizardStaysOnItsPage)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("gpx-wizard-wrong");
    const std::filesystem::path text = folder / "yard.txt";
    // The content is a good GPX file, so it is the .txt name that the page objects to.
    std::filesystem::copy_file(fixture("yard.gpx"), text);
    getPrefMgr().setText(kPrefGPSImportPath, text.string());
    GPSWizard wizard(&view, nullptr);
    int stayedOn = -1;
    testing_support::WhenShown<wxWizard> drive([&](wxWizard& shown) {
        dialog_driving::settle(80);
        wxUIActionSimulator user;
        dialog_driving::clickOn(user, shown.FindWindow(wxID_FORWARD));
        // The first click leads from the opening page to the path page, 1325. This second one is
        // refused there, so the page does not change.
        dialog_driving::clickOn(user, shown.FindWindow(wxID_FORWARD));
        stayedOn = shown.GetCurrentPage() != nullptr ? shown.GetCurrentPage()->GetId() : -1;
        shown.EndModal(wxID_CANCEL);
    });
    // doModal gives 0 for a cancelled wizard and 1 for a finished one.
    EXPECT_EQ(wizard.doModal(), 0);
    EXPECT_EQ(stayedOn, 1325);
    // One click gives both messages in this order: first the one about the chosen file, then the
    // one from trying to load it.
    EXPECT_EQ(captions(answers),
              (std::vector<std::string>{"Invalid File: The file you have chosen is not a GPX file",
                                        "Invalid File: The GPX file provided could not be read in by the program."}));
    EXPECT_TRUE(floor->getAnnotationList().empty());
}

TEST_F(GPSWizardOnScreen, ElevationPointsWithoutHeightsAreToldOfAndTheWizardGoesOn)
{
    getPrefMgr().setText(kPrefGPSImportPath, fixture("tracks.gpx"));
    GPSWizard wizard(&view, nullptr);
    std::vector<int> pages;
    testing_support::WhenShown<wxWizard> drive([&](wxWizard& shown) {
        dialog_driving::settle(80);
        wxUIActionSimulator user;
        // Three clicks pass the path page and the rows page and reach the last page, 1328, without
        // pressing Finish.
        for (int click = 0; click < 3; ++click) {
            dialog_driving::clickOn(user, shown.FindWindow(wxID_FORWARD));
            pages.push_back(shown.GetCurrentPage() != nullptr ? shown.GetCurrentPage()->GetId() : -1);
        }
        shown.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(wizard.doModal(), 0);
    EXPECT_EQ(pages, (std::vector<int>{1325, 1326, 1328}));
    // One box covers the whole import, however many points lack a height, and the page numbers
    // above show that it does not hold the wizard back.
    EXPECT_EQ(captions(answers),
              std::vector<std::string>{"No Elevation Data: Some of the elevation points you are importing do not have "
                                       "elevation data.  Their elevations will be set to 0.  This will likely cause "
                                       "the terrain to generate in an undesirable way."});
    EXPECT_TRUE(floor->getAnnotationList().empty()) << "cancelled: nothing made";
}

} // namespace
} // namespace gps_wizard_tests
