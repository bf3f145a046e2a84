// The terrain dialogs on screen (under Xvfb). The elevation line dialog: its
// caption tells lines, regions and flat regions apart, lines of different
// elevations show "No Change" and keep theirs, and a typed elevation reaches
// every line. The terrain dialog: the building pad page, the stages its
// changes make stale, and Cancel putting the materials back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "terrain/ElevationLine.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainElevationLineDlg.h"
#include "terrain/TerrainPropertiesDialog.h"

namespace terrain_dialog_tests {
namespace {

using TerrainSpace::ElevationLine;
using TerrainSpace::TerrainElevationLineDlg;
using TerrainSpace::Terrain;

class TerrainDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    // A line at an elevation, closed or open, flat inside or not.
    std::unique_ptr<ElevationLine> line(double elevation, bool closed, bool flat, double offset = 0.0)
    {
        auto made = std::make_unique<ElevationLine>(flat ? 1 : 0);
        made->setFromPoints({{offset, 0}, {offset + 100, 0}, {offset + 100, 80}}, false, closed);
        made->setClosed(closed);
        made->setElevation(elevation);
        return made;
    }

    std::string captionOf(const std::vector<lobject*>& selection)
    {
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
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            caption = shown.getTitle();
            act(shown);
        });
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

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
    bool flatShown = true, tangentShown = true;
    EXPECT_EQ(open(*a, {a.get(), b.get()}, [&](attributesDlg& dialog) {
                  shown = dialog.getItemText(TerrainElevationLineDlg::kElevationItem, 0);
                  pageTitle = dialog.getPageTitle(1);
                  flatShown = dialog.isItemVisible(TerrainElevationLineDlg::kInteriorFlatItem, 0);
                  tangentShown = dialog.isItemVisible(TerrainElevationLineDlg::kTangentItem, 0);
                  dialog_driving::clickOn(user, dialog.getItemHandle(TerrainElevationLineDlg::kElevationItem, 0));
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Elevation Line Specification");
    EXPECT_EQ(pageTitle, "Elevation");
    EXPECT_EQ(shown, "No Change");
    EXPECT_FALSE(flatShown);
    EXPECT_FALSE(tangentShown);
    EXPECT_EQ(a->getElevation(), 10.0);
    EXPECT_EQ(b->getElevation(), 12.0);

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

TEST_F(TerrainDialogs, FlattenPadAloneMakesTheSurfaceStaleAndAGivenElevationTheFaces)
{
    using TerrainSpace::SurfacePanel;
    Terrain terrain;
    terrain.setFromPoints({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, false, true);
    terrain.setStageFlags(0);
    const bool flatten = terrain.getProperties().flattenPad;
    bool elevationEnabled = true;
    std::string pageTitle;
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) {
                  pageTitle = dialog.getPageTitle(1);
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
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtySurface | Terrain::kDirtyFaces);
}

TEST_F(TerrainDialogs, CancelPutsTheTerrainsMaterialsBackAndOKWithNewOnesMakesTheFacesStale)
{
    Terrain terrain;
    terrain.setFromPoints({{0, 0}, {400, 0}, {400, 300}}, false, true);
    terrain.setStageFlags(0);
    terrain.setMaterialNumber(3);
    terrain.getProperties().skirtMaterial = 4;
    // The materials page changes the parts while the dialog is open.
    const auto changeMaterials = [&](attributesDlg& dialog, int button) {
        terrain.setMaterialNumber(8);
        terrain.getProperties().skirtMaterial = 9;
        dialog_driving::clickOn(user, dialog.FindWindow(button));
    };
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) { changeMaterials(dialog, wxID_CANCEL); }), 0);
    EXPECT_EQ(terrain.getMaterialNumber(), 3);
    EXPECT_EQ(terrain.getProperties().skirtMaterial, 4);
    EXPECT_EQ(terrain.getStageFlags(), 0u);
    EXPECT_EQ(open(terrain, {&terrain}, [&](attributesDlg& dialog) { changeMaterials(dialog, wxID_OK); }), 1);
    EXPECT_EQ(terrain.getMaterialNumber(), 8);
    EXPECT_EQ(terrain.getProperties().skirtMaterial, 9);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyFaces);
}

} // namespace
} // namespace terrain_dialog_tests
