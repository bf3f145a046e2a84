// The terrain dialogs on screen (under Xvfb). The elevation line dialog: its
// caption tells lines, regions and flat regions apart, lines of different
// elevations show "No Change" and keep theirs, and a typed elevation reaches
// every line. The terrain dialog: the building pad page, the stages its
// changes make stale, Cancel putting the materials back, and a terrain in a
// plan drawn again when OK left its faces stale. The terrain feature dialog:
// height, thickness and clipping over several features, block members and
// holes, garden beds, and Cancel putting the material back. The road
// dialog: its caption by the kinds edited, no page of its own for medians
// alone, widths that differ kept, a typed width rebuilding the outline, and
// no width for area roads.
#include <gtest/gtest.h>

#include "model/layerSet.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/RegionObjectPanel.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "library/LibMgr.h"
#include "model/DistributedObject.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "cabinets/ArchitecturalBlock.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Road.h"
#include "terrain/ui/RoadDialog.h"
#include "terrain/ui/TerrainElevationPointDlg.h"
#include "terrain/Terrain.h"
#include "terrain/ui/TerrainElevationLineDlg.h"
#include "terrain/TerrainFeature.h"
#include "terrain/ui/TerrainFeatureDialog.h"
#include "terrain/TerrainGardenFeature.h"
#include "terrain/ui/TerrainPropertiesDialog.h"

namespace terrain_dialog_tests {
namespace {

using TerrainSpace::ElevationLine;
using TerrainSpace::TerrainElevationLineDlg;
using TerrainSpace::Terrain;
using TerrainSpace::TerrainFeature;
using TerrainSpace::TerrainFeatureDialog;

// Fixture shared by the terrain dialog tests. A test builds objects with the helpers, passes them
// to open() together with a callback that works the dialog like a user, and then checks the
// objects and the caption that open() recorded. The callback has to end the dialog with OK or
// Cancel, because open() returns after the dialog has closed: 1 is expected for OK and 0 for
// Cancel.
class TerrainDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // The floor comes first: open() and captionOf() both start from this view, and joinSite()
        // joins terrains to floor 0 of this document.
        dialog_driving::showFirstFloor(document, view);
        // The units table is read from the source tree's data directory, fixed when the test is
        // compiled, so the tests do not depend on the directory they are run from.
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    // A line at an elevation, closed or open, flat inside or not.
    std::unique_ptr<ElevationLine> line(double elevation, bool closed, bool flat, double offset = 0.0)
    {
        // The constructor argument carries the flat interior: 1 for flat, 0 for not. Closing is a
        // separate property, set below, so a flat region needs both.
        auto made = std::make_unique<ElevationLine>(flat ? 1 : 0);
        // The three points make an L, or a triangle when closed. A line covers 100 units in x from
        // its offset, so offsets 200 apart, as the tests use, keep lines from overlapping: one
        // covers 0 to 100, the next 200 to 300.
        made->setFromPoints({{offset, 0}, {offset + 100, 0}, {offset + 100, 80}}, false, closed);
        made->setClosed(closed);
        made->setElevation(elevation);
        return made;
    }

    std::string captionOf(const std::vector<lobject*>& selection)
    {
        // The title is already right when the constructor returns, so the caption can be read
        // without putting the dialog on screen. The selection must be made before the dialog is
        // constructed, since the dialog takes what it edits from the controller.
        edit controller(view);
        controller.selectObjects(selection);
        TerrainElevationLineDlg dialog(controller, nullptr);
        return dialog.getTitle();
    }

    // Opens the first line's dialog with the lines selected and acts on it
    // once it is on screen; the dialog's answer.
    int open(lobject& first, const std::vector<lobject*>& selection,
             const std::function<void(attributesDlg&)>& act)
    {
        // The caption is taken before the callback runs, because the callback ends the dialog and
        // a test reads the caption after that. It holds the latest dialog's title, so a later
        // open() replaces it.
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            caption = shown.getTitle();
            act(shown);
        });
    }

    // A square outline at an offset along x.
    template <class Feature = TerrainFeature>
    std::unique_ptr<Feature> outlined(std::unique_ptr<Feature> made, double offset = 0.0)
    {
        // A square 50 units on a side, with its corners listed in order. With offsets 200 apart,
        // one covers x 0 to 50 and the next 200 to 250.
        made->setFromPoints({{offset, 0}, {offset + 50, 0}, {offset + 50, 50}, {offset, 50}}, false, true);
        made->setClosed(true);
        return made;
    }
    // A feature of a height and thickness, clipping or not.
    std::unique_ptr<TerrainFeature> feature(double height, double thickness, bool clip, double offset = 0.0)
    {
        // Kind 0 is an ordinary feature; the tests below pass 1 to get a hole.
        auto made = outlined(std::make_unique<TerrainFeature>(0), offset);
        made->setElevation(height);
        made->setThickness(thickness);
        // This sets the whole flag word, not one bit, so a feature that does not clip starts with
        // no feature flags at all.
        made->setFeatureFlags(clip ? TerrainFeature::kClipOverlapping : 0);
        return made;
    }
    // The terrain of the shown floor, over the site.
    void joinSite(Terrain& terrain)
    {
        // The site runs from -100 to 600 in x and from -100 to 400 in y, wide enough for what the
        // tests place on it. The two roads of the width test, for example, reach from y = -72 to
        // 72 and from y = 252 to 348.
        terrain.setFromPoints({{-100, -100}, {600, -100}, {600, 400}, {-100, 400}}, false, true);
        terrain.joinPlan(document.getFloorPlan(0));
        // The document refers to a terrain that stays a local variable of the test. TearDown takes
        // the reference away again before the fixture's document is destroyed.
        document.getGenInfo()->setTerrain(&terrain);
        // The flags are cleared last, so that whatever building the outline and joining the plan
        // marked as stale is not mistaken for an effect of a dialog.
        terrain.setStageFlags(0);
    }
    // The plan forgets a test's terrain, which goes with the test.
    void TearDown() override { document.getGenInfo()->setTerrain(nullptr); }

    // The document is declared before the view, so it is destroyed after it. The view shows the
    // document and must not outlive it.
    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    // No runner is installed while a test runs, so the dialogs really open and can be worked with
    // the mouse and keyboard.
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

// The caption takes the most general kind in the selection. One open line among regions makes it
// "Elevation Line", one region that is not flat among flat ones makes it "Elevation Region", and
// it reads "Flat Region" when each selected line is closed and flat.
TEST_F(TerrainDialogs, TheCaptionTellsLinesRegionsAndFlatRegionsApart)
{
    auto open1 = line(10, false, false);
    auto closed1 = line(10, true, false, 200);
    auto flat1 = line(10, true, true, 400);
    auto flat2 = line(12, true, true, 600);
    EXPECT_EQ(captionOf({open1.get(), closed1.get()}), "Elevation Line Specification");
    EXPECT_EQ(captionOf({closed1.get(), flat1.get()}), "Elevation Region Specification");
    EXPECT_EQ(captionOf({flat1.get(), flat2.get()}), "Flat Region Specification");
    EXPECT_EQ(captionOf({closed1.get()}), "Elevation Region Specification");
}

TEST_F(TerrainDialogs, LinesOfTwoElevationsShowNoChangeKeepThemOnOKAndTakeATypedOne)
{
    auto a = line(10, false, false);
    auto b = line(12, false, false, 200);
    std::string shown, pageTitle;
    // Both start as true and are expected to be false, so the checks also fail if the callback did
    // not run.
    bool flatShown = true, tangentShown = true;
    EXPECT_EQ(open(*a, {a.get(), b.get()}, [&](attributesDlg& dialog) {
                  shown = dialog.getItemText(TerrainElevationLineDlg::kElevationItem, 0);
                  pageTitle = dialog.getPageTitle(1);
                  // Both lines are open. An interior that can be flat belongs to a closed region,
                  // so the box for it is hidden here.
                  flatShown = dialog.isItemVisible(TerrainElevationLineDlg::kInteriorFlatItem, 0);
                  tangentShown = dialog.isItemVisible(TerrainElevationLineDlg::kTangentItem, 0);
                  // Clicking into the field and then on OK makes the field gain and lose the focus
                  // without an edit. The words "No Change" must not be read as a length on the
                  // way, or both lines would lose their elevations.
                  dialog_driving::clickOn(user, dialog.getItemHandle(TerrainElevationLineDlg::kElevationItem, 0));
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Elevation Line Specification");
    EXPECT_EQ(pageTitle, "Elevation");
    EXPECT_EQ(shown, "No Change");
    EXPECT_FALSE(flatShown);
    EXPECT_FALSE(tangentShown);
    // The two elevations are compared exactly because OK must not write them at all. Reading them
    // from text and writing them back could already alter them.
    EXPECT_EQ(a->getElevation(), 10.0);
    EXPECT_EQ(b->getElevation(), 12.0);

    // The same two lines again, now with a typed value: "30" replaces "No Change" and goes to both
    // lines, 10 and 12 alike.
    EXPECT_EQ(open(*a, {a.get(), b.get()}, [&](attributesDlg& dialog) {
                  auto* field =
                      dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainElevationLineDlg::kElevationItem, 0));
                  dialog_driving::typeInto(user, field, "30");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(a->getElevation(), 30.0);
    EXPECT_EQ(b->getElevation(), 30.0);

    // Cancel keeps what the lines hold.
    EXPECT_EQ(open(*a, {a.get()}, [&](attributesDlg& dialog) {
                  auto* field =
                      dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainElevationLineDlg::kElevationItem, 0));
                  dialog_driving::typeInto(user, field, "44");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(a->getElevation(), 30.0);
}

// The two settings of the pad make different stages stale. Turning flattening on or off marks the
// surface, while giving the pad an elevation of its own marks the surface and the faces. The flags
// are compared as a whole, so an extra stage marked by mistake fails too.
TEST_F(TerrainDialogs, FlattenPadAloneMakesTheSurfaceStaleAndAGivenElevationTheFaces)
{
    using TerrainSpace::SurfacePanel;
    Terrain terrain;
    terrain.setFromPoints({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, false, true);
    terrain.setStageFlags(0);
    // The starting state is read rather than assumed, so the check below holds whichever way a new
    // terrain is set: one click must turn it into its opposite.
    const bool flatten = terrain.getProperties().flattenPad;
    bool elevationEnabled = true;
    std::string pageTitle;
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) {
                  pageTitle = dialog.getPageTitle(1);
                  // Read before the first click. A new terrain calculates its pad elevation, so
                  // the field is closed to typing until the automatic elevation is turned off.
                  elevationEnabled = dialog.isItemEnabled(SurfacePanel::kElevationItem, 0);
                  dialog_driving::clickOn(user, dialog.getItemHandle(SurfacePanel::kFlattenPadItem, 0));
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Terrain Specification");
    EXPECT_EQ(pageTitle, "General");
    EXPECT_FALSE(elevationEnabled) << "the pad's elevation is calculated";
    EXPECT_EQ(terrain.getProperties().flattenPad, !flatten);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface);

    // A given elevation: the field opens once the box is cleared.
    terrain.setStageFlags(0);
    bool enabledAfter = false;
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) {
                  // The box must be cleared before typing, since a disabled field takes no input.
                  // The label is checked with the field because both are to follow the box.
                  dialog_driving::clickOn(user, dialog.getItemHandle(SurfacePanel::kAutoElevationItem, 0));
                  enabledAfter = dialog.isItemEnabled(SurfacePanel::kElevationItem, 0) &&
                                 dialog.isItemEnabled(SurfacePanel::kElevationLabelItem, 0);
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(SurfacePanel::kElevationItem, 0)), "24");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_TRUE(enabledAfter);
    EXPECT_FALSE(terrain.getProperties().autoElevation);
    EXPECT_EQ(terrain.getProperties().terrainElevation, 24.0);
    // Both bits are expected together. With the surface bit alone, as after the flatten box, the
    // faces would keep the old pad elevation.
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface | Terrain::kDirtyFaces);
}

TEST_F(TerrainDialogs, CancelPutsTheTerrainsMaterialsBackAndOKWithNewOnesMakesTheFacesStale)
{
    Terrain terrain;
    terrain.setFromPoints({{0, 0}, {400, 0}, {400, 300}}, false, true);
    terrain.setStageFlags(0);
    // Two materials are watched because they are kept in different places, one on the terrain
    // itself and one in its properties. Cancel has to put back both.
    terrain.setMaterialNumber(3);
    terrain.getProperties().skirtMaterial = 4;
    // The materials page changes the parts while the dialog is open.
    const auto changeMaterials = [&](attributesDlg& dialog, int button) {
        // The terrain itself is changed, not a value in the dialog. By the time a button is
        // clicked it already holds 8 and 9, so Cancel has to restore 3 and 4 from what the dialog
        // remembered on opening, and OK has to compare against the same.
        terrain.setMaterialNumber(8);
        terrain.getProperties().skirtMaterial = 9;
        dialog_driving::clickOn(user, dialog.FindWindow(button));
    };
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) { changeMaterials(dialog, wxID_CANCEL); }), 0);
    EXPECT_EQ(terrain.getMaterialNumber(), 3);
    EXPECT_EQ(terrain.getProperties().skirtMaterial, 4);
    // Restoring the materials must leave no stage stale, since the terrain ends up as it began.
    EXPECT_EQ(terrain.getStageFlags(), 0u);
    // This run relies on the Cancel before it having restored 3 and 4. OK then sees 3 become 8 and
    // 4 become 9.
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) { changeMaterials(dialog, wxID_OK); }), 1);
    EXPECT_EQ(terrain.getMaterialNumber(), 8);
    EXPECT_EQ(terrain.getProperties().skirtMaterial, 9);
    // A new material changes how the faces look and not the shape of the ground, so the faces bit
    // is set and the surface bit is not.
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyFaces);
}

// A terrain that counts the updates an invalidation asks of it.
class CountingTerrain : public Terrain {
public:
    using Terrain::update;
    // The using declaration above keeps the base class's other update overloads visible, which
    // this override would otherwise hide. The base update is still called, so the terrain behaves
    // as usual while it is counted.
    void update() override
    {
        ++updates;
        Terrain::update();
    }
    int updates = 0;
};

// Two effects are tied together here: drawing the terrain again and dropping the document's mark
// that its decks are built. Both follow from an OK that leaves the faces stale, and neither from
// Cancel or from an OK without a change.
TEST_F(TerrainDialogs, AnOKThatLeavesTheFacesStaleDrawsATerrainInAPlanAgainAndUnbuildsTheDecks)
{
    CountingTerrain terrain;
    joinSite(terrain);
    terrain.setMaterialNumber(3);
    struct Case {
        const char* what;
        int button;
        int16_t material;
        bool redrawn;
    };
    // The material is what the callback sets while the dialog is open. In the first case it sets
    // 3, which the terrain already has, so OK finds no difference. In the second it sets 8 but
    // Cancel restores 3. In the third 8 stays and the faces go stale.
    for (const Case& c : {Case{"OK, nothing changed", wxID_OK, 3, false}, Case{"Cancel", wxID_CANCEL, 8, false},
                          Case{"OK, a new material", wxID_OK, 8, true}}) {
        SCOPED_TRACE(c.what);
        // The mark is set anew for each case, and the count and flags are cleared, so that a case
        // is judged by its own dialog alone.
        document.setDecksBuilt();
        terrain.setStageFlags(0);
        terrain.updates = 0;
        open(terrain, {&terrain}, [&](attributesDlg& dialog) {
            terrain.setMaterialNumber(uint16_t(c.material));
            dialog_driving::clickOn(user, dialog.FindWindow(c.button));
        });
        EXPECT_EQ(terrain.updates, c.redrawn ? 1 : 0) << "the terrain is invalidated with its update";
        EXPECT_EQ((document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt) == 0, c.redrawn);
        // Back to 3, so that the next case starts from the material the table assumes, whatever
        // the last button did with it.
        terrain.setMaterialNumber(3);
    }
    // Not in a plan: nothing to draw again, the decks stay.
    CountingTerrain loose;
    loose.setFromPoints({{0, 0}, {400, 0}, {400, 300}}, false, true);
    loose.setStageFlags(0);
    document.setDecksBuilt();
    open(loose, {&loose}, [&](attributesDlg& dialog) {
        loose.setMaterialNumber(8);
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(loose.getStageFlags(), Terrain::kDirtyFaces);
    EXPECT_EQ(loose.updates, 0);
    EXPECT_NE(document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt, 0);
}

// Several features share one dialog. What they have in common is shown as a value, what differs is
// shown as "No Change" or an undetermined box, and OK writes just the fields the user changed.
TEST_F(TerrainDialogs, FeaturesOfTwoHeightsShowNoChangeKeepThemAndTakeATypedThickness)
{
    Terrain terrain;
    joinSite(terrain);
    plan* floor = document.getFloorPlan(0);
    // The pointers are released because the floor holds the features once they are added. The test
    // goes on using them but does not delete them.
    TerrainFeature* a = feature(2, 1, true).release();
    TerrainFeature* b = feature(3, 1, false, 200).release();
    floor->addObject(a);
    floor->addObject(b);
    // The features must have found the terrain through the plan, or the check that they told it
    // about the change would have nothing to look at. This is why the terrain joins the plan
    // before the features are added.
    ASSERT_EQ(a->getTerrain(), &terrain);
    // Cleared after the features are added, so that the flags read later come from the dialog.
    terrain.setStageFlags(0);

    std::string height, thickness, pageTitle;
    // These start at the opposite of what is expected, so a callback that did not run cannot pass
    // for a right answer.
    wxCheckBoxState clip = wxCHK_CHECKED;
    bool holeShown = true, heightEnabled = false;
    EXPECT_EQ(open(*a, {a, b}, [&](attributesDlg& dialog) {
                  pageTitle = dialog.getPageTitle(1);
                  height = dialog.getItemText(TerrainFeatureDialog::kHeightItem, 0);
                  thickness = dialog.getItemText(TerrainFeatureDialog::kThicknessItem, 0);
                  // The state is read as one of three because one feature clips and the other does
                  // not. A plain checked or unchecked answer could not tell the mixed state from a
                  // real setting.
                  clip = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(TerrainFeatureDialog::kClipItem, 0))
                             ->Get3StateValue();
                  holeShown = dialog.isItemVisible(TerrainFeatureDialog::kHoleItem, 0);
                  heightEnabled = dialog.isItemEnabled(TerrainFeatureDialog::kHeightItem, 0);
                  // Thickness is the one field edited. Both features had 1 and get 4, while the
                  // heights 2 and 3 and the two different clip settings must come through the same
                  // OK untouched.
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainFeatureDialog::kThicknessItem, 0)),
                      "4");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Terrain Feature Specification");
    EXPECT_EQ(pageTitle, "General");
    EXPECT_EQ(height, "No Change");
    EXPECT_NE(thickness, "No Change");
    EXPECT_EQ(clip, wxCHK_UNDETERMINED);
    EXPECT_FALSE(holeShown);
    EXPECT_TRUE(heightEnabled);
    EXPECT_EQ(a->getHeightValue(), 2.0);
    EXPECT_EQ(b->getHeightValue(), 3.0);
    EXPECT_EQ(a->getThickness(), 4.0);
    EXPECT_EQ(b->getThickness(), 4.0);
    EXPECT_TRUE(a->clipsOverlapping());
    EXPECT_FALSE(b->clipsOverlapping());
    // The surface bit alone is expected: two features changed, and both report to the one terrain.
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface) << "the features told their terrain";

    // One feature: a lowered height and clipping turned off; Cancel then
    // keeps what it holds.
    EXPECT_EQ(open(*a, {a}, [&](attributesDlg& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainFeatureDialog::kHeightItem, 0)),
                      "-3");
                  // With one feature selected the box holds a definite state, checked, so a single
                  // click turns clipping off.
                  dialog_driving::clickOn(user, dialog.getItemHandle(TerrainFeatureDialog::kClipItem, 0));
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    // A height below zero is kept as typed, with its sign. It lowers the ground but does not make
    // the feature a hole, as the check further down shows.
    EXPECT_EQ(a->getHeightValue(), -3.0);
    EXPECT_EQ(a->getThickness(), 4.0);
    EXPECT_FALSE(a->clipsOverlapping());
    EXPECT_FALSE(a->isTerrainHole());
    EXPECT_EQ(open(*a, {a}, [&](attributesDlg& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainFeatureDialog::kThicknessItem, 0)),
                      "9");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(a->getThickness(), 4.0);
}

// A feature that belongs to an architectural block may not have its size or its hole setting
// changed on its own, while clipping stays open to the user. A loose feature of the same size is
// the counterpart with the fields enabled.
TEST_F(TerrainDialogs, ABlockMembersHeightIsFixedAndHolesAloneHaveNoPageOfTheirOwn)
{
    ArchitecturalBlock block;
    auto member = feature(2, 1, false);
    // Naming the block as owner is what makes the feature a member for the dialog. The memory
    // still belongs to the unique_ptr.
    static_cast<ArchitecturalBlockComponent&>(*member).setOwner(&block);
    auto loose = feature(2, 1, false, 200);
    struct Case {
        TerrainFeature* feature;
        bool sizesEnabled;
    };
    for (const Case& c : {Case{member.get(), false}, Case{loose.get(), true}}) {
        // The three values start as the opposite of what the case expects, so they have to be read
        // from the dialog for the case to pass. Clipping starts as false for the same reason, as
        // it is expected to be enabled in both cases.
        bool height = !c.sizesEnabled, thickness = !c.sizesEnabled, hole = !c.sizesEnabled, clip = false;
        open(*c.feature, {c.feature}, [&](attributesDlg& dialog) {
            height = dialog.isItemEnabled(TerrainFeatureDialog::kHeightItem, 0);
            thickness = dialog.isItemEnabled(TerrainFeatureDialog::kThicknessItem, 0);
            hole = dialog.isItemEnabled(TerrainFeatureDialog::kHoleItem, 0);
            clip = dialog.isItemEnabled(TerrainFeatureDialog::kClipItem, 0);
            dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(height, c.sizesEnabled);
        EXPECT_EQ(thickness, c.sizesEnabled);
        EXPECT_EQ(hole, c.sizesEnabled);
        EXPECT_TRUE(clip);
    }
    // The member is taken out of the block before either is destroyed, so its destructor meets no
    // owner.
    static_cast<ArchitecturalBlockComponent&>(*member).setOwner(nullptr);

    // Holes alone: the polyline dialog's pages, without the materials.
    auto hole1 = outlined(std::make_unique<TerrainFeature>(1));
    auto hole2 = outlined(std::make_unique<TerrainFeature>(1), 200);
    {
        // These dialogs are built without being shown, since whether all of the selection are
        // holes is known from the constructor on. One ordinary feature beside a hole is enough to
        // make the answer false.
        edit controller(view);
        controller.selectObjects({hole1.get(), hole2.get()});
        TerrainFeatureDialog holes(controller, nullptr);
        EXPECT_TRUE(holes.isAllHoles());
        controller.selectObjects({hole1.get(), loose.get()});
        TerrainFeatureDialog mixed(controller, nullptr);
        EXPECT_FALSE(mixed.isAllHoles());
    }
    std::string firstTitle;
    // All bits start set, so the check for the absent material page fails if the callback did not
    // run. The title check alone would pass with the empty string.
    uint16_t panels = 0xFFFF;
    open(*hole1, {hole1.get(), hole2.get()}, [&](attributesDlg& dialog) {
        firstTitle = dialog.getPageTitle(1);
        panels = dialog.getPanelsPresent();
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    // The caption does not tell holes from other terrain features; what differs is the pages that
    // the dialog has.
    EXPECT_EQ(caption, "Terrain Feature Specification");
    EXPECT_NE(firstTitle, "General");
    EXPECT_EQ(panels & kHasMaterialPanel, 0);
    EXPECT_NE(panels & kHasLineStylePanel, 0);
}

// The garden bed caption needs a selection made of garden beds alone. One plain feature among them
// brings back the general caption.
TEST_F(TerrainDialogs, GardenBedsAloneAreNamedSoAndCancelPutsTheFirstMaterialBack)
{
    auto bed1 = outlined(std::make_unique<TerrainGardenFeature>());
    auto bed2 = outlined(std::make_unique<TerrainGardenFeature>(), 200);
    auto plain = feature(1, 1, false, 400);
    // Like captionOf(), but for the feature dialog: the title is read from a dialog that is built
    // and not shown.
    const auto titleOf = [&](const std::vector<lobject*>& selection) {
        edit controller(view);
        controller.selectObjects(selection);
        TerrainFeatureDialog dialog(controller, nullptr);
        return dialog.getTitle();
    };
    EXPECT_EQ(titleOf({bed1.get(), bed2.get()}), "Garden Bed Specification");
    EXPECT_EQ(titleOf({bed1.get(), plain.get()}), "Terrain Feature Specification");
    EXPECT_EQ(titleOf({plain.get()}), "Terrain Feature Specification");

    plain->setMaterialNumber(5);
    // The materials page changes the feature while the dialog is open.
    const auto changeMaterial = [&](attributesDlg& dialog, int button) {
        // The feature already holds the new material when the button is clicked. Cancel must
        // therefore write the old one, 5, back, and OK must leave 9 in place.
        plain->setMaterialNumber(9);
        dialog_driving::clickOn(user, dialog.FindWindow(button));
    };
    EXPECT_EQ(open(*plain, {plain.get()}, [&](attributesDlg& dialog) { changeMaterial(dialog, wxID_CANCEL); }), 0);
    EXPECT_EQ(plain->getMaterialNumber(), 5);
    EXPECT_EQ(open(*plain, {plain.get()}, [&](attributesDlg& dialog) { changeMaterial(dialog, wxID_OK); }), 1);
    EXPECT_EQ(plain->getMaterialNumber(), 9);
}

// The notebook page of the dialog with that title; -1 without one.
int pageTitled(attributesDlg& dialog, const std::string& title)
{
    wxNotebook* book = dialog.getSheetBook();
    // A dialog without a notebook gives no pages to look at: the pointer is tested before the page
    // count is asked for, and the answer is -1. With two pages of the same title the first one is
    // returned.
    for (size_t i = 0; book != nullptr && i < book->GetPageCount(); ++i) {
        if (book->GetPageText(i).utf8_string() == title) {
            return int(i);
        }
    }
    return -1;
}

TEST_F(TerrainDialogs, TheGardenBedsPlantsPageShowsWhatTheyShareAndOkWritesOnlyWhatWasChanged)
{
    auto bed1 = outlined(std::make_unique<TerrainGardenFeature>());
    auto bed2 = outlined(std::make_unique<TerrainGardenFeature>(), 200);
    // These are references to the plantings of the beds, so what the dialog writes to a bed can be
    // read through them directly. They are valid as long as the beds are.
    RegionDistributedObject& first = *bed1->asRegionDistribution();
    RegionDistributedObject& second = *bed2->asRegionDistribution();
    // A short line serves as the plant. Nothing more is needed, because the page shows the name of
    // the prototype's type and the checks ask whether there is a prototype at all.
    const Line plant(pvector(Location2(0, 0), Location2(4, 0)));
    first.setPrototype(&plant);
    second.setPrototype(&plant);
    // The beds share their plant but differ in spacing, 10 against 30, and in the way the plants
    // are turned. The page therefore shows the name, but "No Change" for the distance and a
    // checked no-change box for the angle.
    first.setSpacing(10.0);
    second.setSpacing(30.0);
    first.setOrientationMode(DistributedObject::kAbsoluteAngle);
    second.setOrientationMode(DistributedObject::kRandomAngle);

    // Opens both beds and brings the plants page to the front before acting. The clicks are made
    // with a simulated mouse, so the controls must be visible on the selected page, and the short
    // settling time lets the page be laid out first.
    const auto onPlantPage = [&](const std::function<void(attributesDlg&, int)>& act) {
        return open(*bed1, {bed1.get(), bed2.get()}, [&](attributesDlg& dialog) {
            const int page = pageTitled(dialog, "Distributed Plant");
            ASSERT_GE(page, 0) << "no plants page";
            dialog.getSheetBook()->SetSelection(size_t(page));
            dialog_driving::settle(60);
            act(dialog, page);
        });
    };
    std::string name, distance;
    bool regionShown = true, noChangeShown = false, angleUsable = false;
    ASSERT_EQ(onPlantPage([&](attributesDlg& dialog, int page) {
                  name = dialog.getItemText(RegionObjectPanel::kNameItem, page);
                  distance = dialog.getItemText(RegionObjectPanel::kDistanceItem, page);
                  regionShown = dialog.isItemVisible(RegionObjectPanel::kShowRegionItem, page);
                  noChangeShown = dialog.isItemChecked(RegionObjectPanel::kAngleNoChangeItem, page);
                  angleUsable = dialog.isItemEnabled(RegionObjectPanel::kAngleItem, page);
                  dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(
                                                     dialog.getItemHandle(RegionObjectPanel::kDistanceItem, page)),
                                           "24");
                  // Four things are changed: the distance, the alternate grid, counting from the
                  // start, and the x offset. The y offset and the angle are left alone to show
                  // that OK does not write them.
                  dialog_driving::clickOn(user, dialog.getItemHandle(RegionObjectPanel::kAlternateGridItem, page));
                  dialog_driving::clickOn(user, dialog.getItemHandle(RegionObjectPanel::kFromStartItem, page));
                  dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(
                                                     dialog.getItemHandle(RegionObjectPanel::kXOffsetItem, page)),
                                           "6");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(name, plant.getTypeName());
    EXPECT_EQ(distance, "No Change");
    EXPECT_FALSE(regionShown) << "a garden bed always shows its outline";
    EXPECT_TRUE(noChangeShown) << "the beds turn their plants apart";
    EXPECT_TRUE(angleUsable);
    // Both beds must now agree on what was edited, with spacing 24 where it was 10 and 30. The y
    // offset is still 0 and the plant is still there.
    for (const RegionDistributedObject* planting : {&first, &second}) {
        EXPECT_DOUBLE_EQ(planting->getSpacing(), 24.0);
        EXPECT_TRUE(planting->getAlternate());
        EXPECT_TRUE(planting->getFromStart());
        EXPECT_DOUBLE_EQ(planting->getXOffset(), 6.0);
        EXPECT_DOUBLE_EQ(planting->getYOffset(), 0.0);
        EXPECT_NE(planting->getPrototypeObject(), nullptr);
    }
    // The no-change box stayed checked, so each bed keeps its own way of turning its plants.
    EXPECT_EQ(first.getOrientationMode(), DistributedObject::kAbsoluteAngle);
    EXPECT_EQ(second.getOrientationMode(), DistributedObject::kRandomAngle);
    // What the page wrote is stored with the bed.
    memoryBufferIOStream out;
    bed1->write(out);
    memoryBufferIOStream in(out.bytes());
    TerrainGardenFeature back;
    back.read(in);
    ASSERT_NE(back.asRegionDistribution(), nullptr);
    EXPECT_DOUBLE_EQ(back.asRegionDistribution()->getSpacing(), 24.0);
    EXPECT_TRUE(back.asRegionDistribution()->getAlternate());
    EXPECT_TRUE(back.asRegionDistribution()->getFromStart());
    EXPECT_DOUBLE_EQ(back.asRegionDistribution()->getXOffset(), 6.0);

    // A library choice that gives nothing is told and changes nothing;
    // Delete leaves the beds without plants, and the page's controls idle.
    testing_support::ReportWatch watch;
    // The library choice is replaced for the whole program, not for one dialog, so the previous
    // one is kept and put back once the dialog has closed.
    RegionObjectPanel::LibraryPick previous =
        RegionObjectPanel::setLibraryPick([](coreWindow*, uint32_t mask) -> std::shared_ptr<libObjectElement> {
            EXPECT_EQ(mask, 0x200000u);
            return nullptr;
        });
    std::string afterDelete;
    // Both start as true and are expected to be false after Delete, when there is no plant left to
    // arrange.
    bool distanceUsable = true, showObjectsUsable = true;
    ASSERT_EQ(onPlantPage([&](attributesDlg& dialog, int page) {
                  // The empty choice comes first, while the beds still have their plant. Delete
                  // follows in the same dialog, so one OK shows both the single report and the
                  // removal.
                  dialog_driving::clickOn(user, dialog.getItemHandle(RegionObjectPanel::kSelectItem, page));
                  dialog_driving::clickOn(user, dialog.getItemHandle(RegionObjectPanel::kDeleteItem, page));
                  afterDelete = dialog.getItemText(RegionObjectPanel::kNameItem, page);
                  distanceUsable = dialog.isItemEnabled(RegionObjectPanel::kDistanceItem, page);
                  showObjectsUsable = dialog.isItemEnabled(RegionObjectPanel::kShowObjectsItem, page);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    RegionObjectPanel::setLibraryPick(previous);
    EXPECT_EQ(watch.countCode(272032116), 1);
    EXPECT_EQ(afterDelete, "No Object Selected");
    EXPECT_FALSE(distanceUsable);
    EXPECT_FALSE(showObjectsUsable);
    EXPECT_EQ(first.getPrototypeObject(), nullptr);
    EXPECT_EQ(second.getPrototypeObject(), nullptr);
    // Delete removes the plant and not the arrangement: the spacing of 24 is kept for a plant
    // chosen later.
    EXPECT_DOUBLE_EQ(first.getSpacing(), 24.0);
}

// Elevation points are edited in a modal dialog of their own rather than on pages. X, Y and
// elevation are written separately, so typing an X moves the points along x and leaves the rest as
// it was.
TEST_F(TerrainDialogs, ElevationPointsOfTwoElevationsKeepThemAndATypedXMovesEveryPoint)
{
    using TerrainSpace::ElevationPoint;
    using TerrainSpace::TerrainElevationPointDlg;
    Terrain terrain;
    joinSite(terrain);
    plan* floor = document.getFloorPlan(0);
    // The points differ in x and in elevation and share y = 20, which gives the dialog one field
    // with a common value beside fields that differ.
    auto* a = new ElevationPoint(&document, 0);
    a->setCentre(Location2(10, 20));
    a->setElevation(10);
    auto* b = new ElevationPoint(&document, 0);
    b->setCentre(Location2(30, 20));
    b->setElevation(12);
    floor->addObject(a);
    floor->addObject(b);
    ASSERT_EQ(a->getTerrain(), &terrain);
    terrain.setStageFlags(0);

    // This dialog is not an attributesDlg, so open() cannot be used. The driver has to exist
    // before openDialog is called, because that call does not return until the dialog is closed.
    const auto openPoints = [&](const std::function<void(modalDialog&)>& act) {
        edit controller(view);
        controller.selectObjects({a, b});
        testing_support::WhenShown<TerrainElevationPointDlg> drive([&](TerrainElevationPointDlg& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            act(shown);
        });
        // The first point opens the dialog, while the controller's selection says that both are
        // edited.
        return a->openDialog(controller);
    };
    std::string elevation, y;
    EXPECT_EQ(openPoints([&](modalDialog& dialog) {
                  elevation = dialog.getItemText(TerrainElevationPointDlg::kElevationItem);
                  y = dialog.getItemText(TerrainElevationPointDlg::kYItem);
                  dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
              }),
              1);
    EXPECT_EQ(caption, "Elevation Point Specification");
    EXPECT_EQ(elevation, "No Change");
    EXPECT_NE(y, "No Change");
    EXPECT_EQ(a->getElevation(), 10.0);
    EXPECT_EQ(b->getElevation(), 12.0);
    // OK without an edit still tells the terrain. The interpolation bit alone is expected: a point
    // affects the heights calculated between points.
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation) << "the points told their terrain";

    terrain.setStageFlags(0);
    EXPECT_EQ(openPoints([&](modalDialog& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainElevationPointDlg::kXItem)), "50");
                  dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
              }),
              1);
    // Both points end at x = 50. As they shared y = 20 and it was not edited, they now lie on the
    // same spot.
    EXPECT_EQ(a->getCentre(), Location2(50, 20));
    EXPECT_EQ(b->getCentre(), Location2(50, 20));
    EXPECT_EQ(a->getElevation(), 10.0);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);

    // Cancel keeps the points where they are.
    terrain.setStageFlags(0);
    EXPECT_EQ(openPoints([&](modalDialog& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(TerrainElevationPointDlg::kElevationItem)),
                      "40");
                  dialog_driving::clickOn(user, dialog.FindWindow(IDCANCEL));
              }),
              0);
    EXPECT_EQ(a->getElevation(), 10.0);
    EXPECT_EQ(b->getElevation(), 12.0);
    // A cancelled elevation must not reach the terrain either, so no stage is stale.
    EXPECT_EQ(terrain.getStageFlags(), 0u);
}

// An elevation point that records where it stood each time the windows were
// told to draw it again, and each time it was brought up to date.
class WatchedPoint : public TerrainSpace::ElevationPoint {
public:
    // Kind 0 is passed on, the same as for the plain points in the other tests.
    explicit WatchedPoint(Document* document) : ElevationPoint(document, 0) {}
    using ElevationPoint::update;
    bool acceptsInvalidation() const override
    {
        // The position is noted at the moment of asking, which tells a request made before the
        // move from one made after it. The answer itself is left to the base class, so drawing is
        // not changed by being watched.
        redrawnAt.push_back(getCentre().x);
        return ElevationPoint::acceptsInvalidation();
    }
    void update() override
    {
        // Noted before the base update runs, so the entry is the position the point had when it
        // was told to bring itself up to date.
        updatedAt.push_back(getCentre().x);
        ElevationPoint::update();
    }
    // Mutable because acceptsInvalidation is const and still has to record.
    mutable std::vector<double> redrawnAt;
    std::vector<double> updatedAt;
};

TEST_F(TerrainDialogs, AnElevationPointsChangeIsDrawnBeforeAndAfterAndBringsThePointUpToDate)
{
    using TerrainSpace::TerrainElevationPointDlg;
    auto* point = new WatchedPoint(&document);
    point->setCentre(Location2(10, 20));
    document.getFloorPlan(0)->addObject(point);
    const auto openWith = [&](int button) {
        edit controller(view);
        controller.selectObjects({point});
        testing_support::WhenShown<TerrainElevationPointDlg> drive([&](TerrainElevationPointDlg& shown) {
            dialog_driving::settle(60);
            // The lists are emptied once the dialog is up, so that redraws and updates caused by
            // adding the point or opening the dialog are not counted with those of the button.
            point->redrawnAt.clear();
            point->updatedAt.clear();
            dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(shown.getItemHandle(TerrainElevationPointDlg::kXItem)),
                                     "70");
            dialog_driving::clickOn(user, shown.FindWindow(button));
        });
        return point->openDialog(controller);
    };
    ASSERT_EQ(openWith(IDCANCEL), 0);
    EXPECT_EQ(point->getCentre().x, 10.0);
    EXPECT_TRUE(point->updatedAt.empty()) << "Cancel changes nothing";

    ASSERT_EQ(openWith(IDOK), 1);
    EXPECT_EQ(point->getCentre().x, 70.0);
    // The old place is drawn again before the point moves, the new one after.
    ASSERT_GE(point->redrawnAt.size(), 2u);
    // The point moves from 10 to 70. Drawing the old place again is what removes the point there;
    // if the request came after the move, the old mark would stay on screen. Further requests may
    // follow, so the first two are checked.
    EXPECT_EQ(point->redrawnAt[0], 10.0);
    EXPECT_EQ(point->redrawnAt[1], 70.0);
    // Brought up to date once after each of the two passes over the points.
    EXPECT_EQ(point->updatedAt, (std::vector<double>{70.0, 70.0}));
}

TEST_F(TerrainDialogs, UseDefaultShowsTheColourOfTheLayerOfThePlanThePointLiesIn)
{
    using TerrainSpace::ElevationPoint;
    using TerrainSpace::TerrainElevationPointDlg;
    plan* floor = document.getFloorPlan(0);
    // The layer gets a colour unlike the point's own, so the answer shows which of the two was
    // used.
    floor->getLayerSpec(LayerID(22))->setColor(rgbColor(12, 34, 56));
    auto* placed = new ElevationPoint(&document, 0);
    placed->setByLayerColor(byLayerColor(rgbColor(200, 10, 10), false));
    floor->addObject(placed);
    // The layer is looked up in the plan that the point belongs to, which is why the point has to
    // be added to the floor first.
    EXPECT_EQ(TerrainElevationPointDlg::layerColorOf(*placed, 22), rgbColor(12, 34, 56));
    // A point in no plan has nothing but its own colour to show.
    ElevationPoint loose(&document, 0);
    loose.setByLayerColor(byLayerColor(rgbColor(200, 10, 10), false));
    EXPECT_EQ(TerrainElevationPointDlg::layerColorOf(loose, 22), rgbColor(200, 10, 10));
}

// One pair of points goes through four edits in a row, and each builds on the values left by the
// one before: OK without a change, typed text and sizes, a marker radius on the by-layer point
// alone, and a colour chosen on the button.
TEST_F(TerrainDialogs, ElevationPointTextSizesAndColourAreEditedTogetherAndStored)
{
    using TerrainSpace::ElevationPoint;
    using TerrainSpace::TerrainElevationPointDlg;
    plan* floor = document.getFloorPlan(0);
    auto* a = new ElevationPoint(&document, 0);
    a->setLine1("North");
    // Both points have marker radius 3, so that field shows a value. Text, character height and
    // colour differ, the colour also in kind: this point has its own, the other follows its layer.
    a->setFittedRadius(3.0f);
    a->setTextSize(6.0f);
    a->setByLayerColor(byLayerColor(rgbColor(200, 10, 10), false));
    auto* b = new ElevationPoint(&document, 0);
    b->setCentre(Location2(30, 20));
    b->setLine1("South");
    b->setFittedRadius(3.0f);
    b->setTextSize(8.0f);
    b->setByLayerColor(byLayerColor(rgbColor(1, 2, 3), true));
    floor->addObject(a);
    floor->addObject(b);

    const auto openPoints = [&](const std::vector<lobject*>& selection, const std::function<void(modalDialog&)>& act) {
        edit controller(view);
        controller.selectObjects(selection);
        testing_support::WhenShown<TerrainElevationPointDlg> drive([&](TerrainElevationPointDlg& shown) {
            dialog_driving::settle(60);
            act(shown);
        });
        // The first object of the selection opens the dialog, so it must be an elevation point.
        return dynamic_cast<ElevationPoint*>(selection.front())->openDialog(controller);
    };
    const auto field = [](modalDialog& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id)); };

    // Differing texts, heights and colours show "No Change" and OK keeps each.
    std::string text, radius, height;
    bool colourShown = true;
    EXPECT_EQ(openPoints({a, b},
                         [&](modalDialog& dialog) {
                             text = dialog.getItemText(TerrainElevationPointDlg::kTextItem);
                             radius = dialog.getItemText(TerrainElevationPointDlg::kMarkerRadiusItem);
                             height = dialog.getItemText(TerrainElevationPointDlg::kCharacterHeightItem);
                             // Two conditions in one value: the colour button has to be visible
                             // and "Use Default" has to be hidden, as the colours differ.
                             colourShown = dialog.isItemVisible(TerrainElevationPointDlg::kColorItem) &&
                                           !dialog.isItemVisible(TerrainElevationPointDlg::kUseDefaultItem);
                             dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
                         }),
              1);
    EXPECT_EQ(text, "No Change");
    EXPECT_NE(radius, "No Change");
    EXPECT_EQ(height, "No Change");
    EXPECT_TRUE(colourShown) << "the colour button shows, \"Use Default\" is hidden";
    EXPECT_EQ(a->getLine1(), "North");
    EXPECT_EQ(b->getLine1(), "South");
    EXPECT_EQ(a->getTextSize(), 6.0f);
    EXPECT_EQ(b->getTextSize(), 8.0f);
    EXPECT_EQ(a->getByLayerColor(), byLayerColor(rgbColor(200, 10, 10), false));
    EXPECT_TRUE(b->isColorByLayer());

    // A typed text, a negative radius and a height below the least one; the
    // height is raised as soon as its field is left. Lengths in decimal
    // inches show the least height as it is.
    testing_support::VariableGuard<int16_t> lengths(gLengthDisplayStyle);
    gLengthDisplayStyle = kLengthStyleDecimalInches;
    std::string leftHeight;
    EXPECT_EQ(openPoints({a, b},
                         [&](modalDialog& dialog) {
                             dialog_driving::typeInto(user, field(dialog, TerrainElevationPointDlg::kTextItem), "Spot");
                             dialog_driving::typeInto(user, field(dialog, TerrainElevationPointDlg::kMarkerRadiusItem),
                                                      "-3");
                             dialog_driving::typeInto(
                                 user, field(dialog, TerrainElevationPointDlg::kCharacterHeightItem), "0.01");
                             // Typing into the X field takes the focus out of the height field,
                             // and it is this that makes the height be limited. The height is read
                             // straight afterwards, before OK, to show that it was raised at once:
                             // 0.01 became 0.05.
                             dialog_driving::typeInto(user, field(dialog, TerrainElevationPointDlg::kXItem), "10");
                             leftHeight = dialog.getItemText(TerrainElevationPointDlg::kCharacterHeightItem);
                             dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
                         }),
              1);
    // std::stod reads the number at the front and ignores what follows, so an inch mark after it
    // does not matter.
    EXPECT_EQ(std::stod(leftHeight), 0.05) << leftHeight;
    for (const ElevationPoint* point : {a, b}) {
        EXPECT_EQ(point->getLine1(), "Spot");
        // The typed radius of -3 is taken as 0, not as 3, and not refused in favour of the old
        // value.
        EXPECT_EQ(point->getMarkerRadius(), 0.0f);
        EXPECT_EQ(point->getTextSize(), 0.05f);
    }
    // The colour was not touched while the two differed, so neither point takes over the other's.
    EXPECT_EQ(a->getByLayerColor(), byLayerColor(rgbColor(200, 10, 10), false)) << "the mixed colours stay";
    EXPECT_TRUE(b->isColorByLayer());

    // A point whose colour is the layer's keeps it so; the edited values are
    // stored and read back.
    EXPECT_EQ(openPoints({b},
                         [&](modalDialog& dialog) {
                             dialog_driving::typeInto(
                                 user, field(dialog, TerrainElevationPointDlg::kMarkerRadiusItem), "5");
                             dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
                         }),
              1);
    EXPECT_TRUE(b->isColorByLayer());
    EXPECT_EQ(b->getMarkerRadius(), 5.0f);
    memoryBufferIOStream out;
    b->write(out);
    memoryBufferIOStream in(out.bytes());
    // The point read back has no document, so what it reports can come from the stored data alone,
    // including that its colour is the layer's.
    ElevationPoint back(nullptr, 0);
    back.read(in);
    EXPECT_EQ(back.getLine1(), "Spot");
    EXPECT_EQ(back.getMarkerRadius(), 5.0f);
    EXPECT_EQ(back.getTextSize(), 0.05f);
    EXPECT_TRUE(back.isColorByLayer());

    // A colour chosen on the button is the point's own, no longer the layer's.
    testing_support::HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(5, 6, 7);
        return true;
    });
    bool defaultBefore = false, defaultAfter = true;
    EXPECT_EQ(openPoints({b},
                         [&](modalDialog& dialog) {
                             defaultBefore = dialog.isItemChecked(TerrainElevationPointDlg::kUseDefaultItem);
                             // Choosing a colour has to clear "Use Default" while the dialog is
                             // still open. If the box stayed checked, OK would store the layer's
                             // colour again instead of the chosen one.
                             dialog_driving::clickOn(user, dialog.getItemHandle(TerrainElevationPointDlg::kColorItem));
                             defaultAfter = dialog.isItemChecked(TerrainElevationPointDlg::kUseDefaultItem);
                             dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
                         }),
              1);
    EXPECT_TRUE(defaultBefore);
    EXPECT_FALSE(defaultAfter);
    EXPECT_EQ(b->getByLayerColor(), byLayerColor(rgbColor(5, 6, 7), false));
}

// A road drawn along x from a start, of a width; a driveway or a path when
// asked.
std::unique_ptr<TerrainSpace::Road> drawnRoad(genPlanInfo* info, double width, double y = 0.0, bool driveway = false,
                                              bool path = false, bool defaults = false)
{
    // The constructor takes the path before the driveway, the reverse of this function's own
    // parameters, so the two must not be swapped when either list changes.
    auto road = std::make_unique<TerrainSpace::Road>(info, path, driveway, defaults);
    road->setWidth(width);
    // The centre line is 300 units long and parallel to x, so the width of the road can be
    // measured along y alone.
    road->setEndEdge(0, Location2(0, y), Location2(300, y));
    return road;
}

// How far the road's outline reaches across y.
double acrossOf(const TerrainSpace::Road& road)
{
    // The limits start beyond any real coordinate, so the first point replaces both. A road
    // without edges leaves them as they are and gives a huge negative number, which cannot match
    // an expected width.
    double low = 1e300, high = -1e300;
    for (const Line* edge : road.getEdges()) {
        // The ends of the edges are enough for these roads with straight sides: a road 144 wide
        // around y = 0 has ends at -72 and 72, which gives 144.
        for (const Location2& point : {edge->getStart(), edge->getEndPoint(ENDV)}) {
            low = std::min(low, point.y);
            high = std::max(high, point.y);
        }
    }
    return high - low;
}

TEST_F(TerrainDialogs, TheRoadDialogsCaptionFollowsTheKindsEditedAndMediansAloneHaveNoPage)
{
    using TerrainSpace::Road;
    using TerrainSpace::RoadDialog;
    genPlanInfo* info = document.getGenInfo();
    auto road = drawnRoad(info, 360);
    // The roads lie 500 apart in y, so with widths of at most 360 their outlines do not meet.
    auto driveway = drawnRoad(info, 300, 500, true);
    auto path = drawnRoad(info, 90, 1000, false, true);
    auto median = drawnRoad(info, 100, 1500);
    median->setRoadFlag(Road::kMedian, true);
    auto roadDefaults = std::make_unique<Road>(info, false, false, true);
    auto sidewalkDefaults = std::make_unique<Road>(info, true, false, true);
    auto drivewayDefaults = std::make_unique<Road>(info, false, true, true);
    struct Case {
        std::vector<lobject*> selection;
        const char* caption;
    };
    // The order of the kinds shows in the mixed selections: a road with a driveway is called a
    // road, a median with a road a median, and a path with a driveway a path. Defaults have
    // captions of their own.
    const std::vector<Case> cases = {
        {{road.get(), driveway.get()}, "Road Specification"},
        {{driveway.get()}, "Driveway Specification"},
        {{median.get(), road.get()}, "Median Specification"},
        {{path.get()}, "Terrain Path Specification"},
        {{path.get(), driveway.get()}, "Terrain Path Specification"},
        {{roadDefaults.get()}, "Road Defaults"},
        {{sidewalkDefaults.get()}, "Sidewalk Defaults"},
        {{drivewayDefaults.get()}, "Driveway Defaults"},
    };
    for (const Case& c : cases) {
        edit controller(view);
        controller.selectObjects(c.selection);
        RoadDialog dialog(controller, nullptr);
        EXPECT_EQ(dialog.getTitle(), c.caption) << c.selection.size() << " roads, the first " << c.selection.front();
        EXPECT_EQ(dialog.getPageTitle(1), "General");
        EXPECT_EQ(dialog.getRoads().size(), c.selection.size());
    }

    // A ring road's inner loop is a road inside another: alone it has no
    // page of its own, with its outer road it has.
    Road ring(info, false, false, false);
    ring.setWidth(20);
    const Location2 corners[4] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    for (int i = 0; i < 4; ++i) {
        // The remainder joins the last side to the first: for i = 3 it runs from (0, 200) back to
        // corner 0, which closes the square.
        ring.getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    ring.getCentreLine().setClosed(true);
    // The centre line must be complete and marked closed before the outline is built, since a
    // closed ring is what gives the road a second, inner loop.
    ring.rebuildEdges();
    auto* inner = dynamic_cast<Road*>(ring.getNextLoop());
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->isContained());
    edit controller(view);
    controller.selectObjects({inner});
    RoadDialog alone(controller, nullptr);
    // With the inner loop alone there is no outer road to edit, so the first page is not
    // "General". Selecting the ring with it brings that page back.
    EXPECT_FALSE(alone.hasOuterRoad());
    EXPECT_NE(alone.getPageTitle(1), "General");
    controller.selectObjects({inner, &ring});
    RoadDialog both(controller, nullptr);
    EXPECT_EQ(both.getPageTitle(1), "General");
}

TEST_F(TerrainDialogs, RoadsOfTwoWidthsKeepThemATypedWidthRebuildsTheOutlineAndAreaRoadsHaveNoWidth)
{
    using TerrainSpace::Road;
    using TerrainSpace::RoadDialog;
    Terrain terrain;
    joinSite(terrain);
    plan* floor = document.getFloorPlan(0);
    Road* a = drawnRoad(document.getGenInfo(), 144, 0).release();
    Road* b = drawnRoad(document.getGenInfo(), 96, 300).release();
    // Equal heights beside the different widths 144 and 96, so the dialog shows a height and "No
    // Change" for the width.
    a->setElevation(2);
    b->setElevation(2);
    floor->addObject(a);
    floor->addObject(b);
    ASSERT_EQ(a->getTerrain(), &terrain);
    terrain.setStageFlags(0);

    std::string width, height;
    bool widthEnabled = false;
    EXPECT_EQ(open(*a, {a, b}, [&](attributesDlg& dialog) {
                  width = dialog.getItemText(RoadDialog::kWidthItem, 0);
                  height = dialog.getItemText(RoadDialog::kHeightItem, 0);
                  widthEnabled = dialog.isItemEnabled(RoadDialog::kWidthItem, 0);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Road Specification");
    EXPECT_EQ(width, "No Change");
    EXPECT_NE(height, "No Change");
    EXPECT_TRUE(widthEnabled);
    EXPECT_EQ(a->getWidth(), 144.0);
    EXPECT_EQ(b->getWidth(), 96.0);
    // The outline is measured besides the stored width, because the two are separate: the width
    // could be kept while the edges were rebuilt to something else.
    EXPECT_DOUBLE_EQ(acrossOf(*a), 144.0);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface) << "the roads told their terrain";

    // One road typed 60 wide and 5 high: its outline is rebuilt that wide.
    terrain.setStageFlags(0);
    // Cleared so that the check below shows this OK marking the document as changed.
    document.setModified(false);
    EXPECT_EQ(open(*a, {a}, [&](attributesDlg& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(RoadDialog::kWidthItem, 0)), "60");
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(RoadDialog::kHeightItem, 0)), "5");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(a->getWidth(), 60.0);
    EXPECT_EQ(a->getElevation(), 5.0);
    // The outline now reaches from y = -30 to 30 where it had been -72 to 72.
    EXPECT_DOUBLE_EQ(acrossOf(*a), 60.0) << "the outline was not rebuilt";
    // Two sides and two ends. More than four would mean that the rebuilding had added new edges to
    // the old ones.
    EXPECT_EQ(a->getEdges().size(), 4u);
    EXPECT_EQ(b->getWidth(), 96.0);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface);
    EXPECT_TRUE(document.isModified());

    // Cancel keeps the road as it is.
    EXPECT_EQ(open(*a, {a}, [&](attributesDlg& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(RoadDialog::kWidthItem, 0)), "200");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(a->getWidth(), 60.0);
    EXPECT_DOUBLE_EQ(acrossOf(*a), 60.0);

    // An area road is edited by its outline: no width to type.
    b->makeFreeOutline();
    // Set to the opposite of what is expected before each of the two openings, so that an answer
    // left over from an earlier dialog does not count.
    widthEnabled = true;
    open(*b, {b}, [&](attributesDlg& dialog) {
        widthEnabled = dialog.isItemEnabled(RoadDialog::kWidthItem, 0);
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(widthEnabled);
    widthEnabled = false;
    // The area road is still selected, but the other road can take a width, and one such road is
    // enough to enable the field.
    open(*a, {a, b}, [&](attributesDlg& dialog) {
        widthEnabled = dialog.isItemEnabled(RoadDialog::kWidthItem, 0);
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(widthEnabled) << "one road drawn from its centre line has a width";
}

} // namespace
} // namespace terrain_dialog_tests
