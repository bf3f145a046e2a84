// The terrain import wizard on screen (under Xvfb): the file page with its
// layouts and remembered path, what the user is told of a file it cannot
// take, the summary and units of the scale page, and Finish placing the
// points (and the terrain round them) into the plan.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "terrain/PlanObjects.h"
#include "error/MessagingTestSupport.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "terrain/ElevationPoint.h"
#include "terrain/ui/ImportTerrainWizard.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCommands.h"

namespace import_terrain_wizard_tests {
namespace {

using TerrainSpace::ElevationPoint;
using TerrainSpace::ImportTerrainWizard;
using TerrainSpace::Terrain;

// One test reads this preference after Finish and another sets it beforehand, so both directions
// go through the same number.
constexpr int kPrefTerrainImportPath = 117;

struct ImportTerrainWizardFixture : ::testing::Test {
    ImportTerrainWizardFixture()
    {
        dialog_driving::showFirstFloor(document, view);
        // The plan belongs to the document. This pointer is for looking at what the wizard placed
        // there.
        floor = document.getFloorPlan(0);
        getUnitConv().addBuiltInUnits();
    }

    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        // Binary mode writes the line ends exactly as given, which matters for a text that mixes
        // "\r\n" and "\n".
        std::ofstream out(path, std::ios::binary);
        out << text;
        out.close();
        // Checked after closing, so that a failure to write out the last buffered data is noticed
        // too.
        EXPECT_TRUE(out.good()) << path;
        return path.string();
    }

    template <class T>
    std::vector<T*> inPlan()
    {
        return terrain_tests::objectsOfType<T>(*floor);
    }

    // Runs the wizard; once it is on screen the steps drive it, and what they
    // left open is cancelled.
    int run(ImportTerrainWizard& wizard, const std::function<void(wxWizard&, wxUIActionSimulator&)>& steps)
    {
        // The watcher must exist before doModal, which does not return until the wizard ends. The
        // steps run from inside that call.
        testing_support::WhenShown<wxWizard> drive([&](wxWizard& shown) {
            dialog_driving::settle(80);
            wxUIActionSimulator user;
            steps(shown, user);
            // Steps that finish or cancel the wizard themselves need nothing more. Otherwise it is
            // ended here, or doModal would go on waiting.
            if (shown.IsModal()) {
                shown.EndModal(wxID_CANCEL);
            }
        });
        return wizard.doModal();
    }

    // Declared first and so destroyed last, after the view and the document are gone.
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard imperial{false};
    ScriptedAnswers answers;
    testing_support::ReportWatch reports;
    Document document;
    TovelView view;
    plan* floor = nullptr;
    std::filesystem::path folder = testing_support::makeTempFolder("terrain-wizard");
};

int shownPage(wxWizard& wizard)
{
    // The page's window id tells the pages apart, and -1 stands for no current page.
    return wizard.GetCurrentPage() != nullptr ? wizard.GetCurrentPage()->GetId() : -1;
}

void next(wxWizard& wizard, wxUIActionSimulator& user)
{
    // The wizard uses the same button for Next and Finish, so on the last page this call finishes
    // it.
    dialog_driving::clickOn(user, wizard.FindWindow(wxID_FORWARD));
}

void back(wxWizard& wizard, wxUIActionSimulator& user)
{
    dialog_driving::clickOn(user, wizard.FindWindow(wxID_BACKWARD));
}

// A choice made as the user makes it: the entry, then the toolkit's notice.
void choose(wxWindow* window, const std::string& entry)
{
    auto* choice = dynamic_cast<wxChoice*>(window);
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->SetStringSelection(wxString::FromUTF8(entry))) << entry;
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(chosen);
}

void typePath(wxWizard& wizard, const std::string& path)
{
    auto* field = dynamic_cast<wxTextCtrl*>(wizard.FindWindow(ImportTerrainWizard::kPathItem));
    ASSERT_NE(field, nullptr);
    // Setting the value of a text field sends the toolkit's text event by itself, so no notice has
    // to be made by hand as for a choice.
    field->SetValue(wxString::FromUTF8(path));
}

using ImportTerrainWizardRun = ImportTerrainWizardFixture;

TEST_F(ImportTerrainWizardRun, ALayoutReadsItsColumnsAndFinishPlacesThePointsInTheUnitsChosen)
{
    // In the layout chosen below the first column is y: "200 100 5" means x = 100, y = 200, z = 5.
    // One line ends in "\r\n" to show that both line ends are taken.
    const std::string path = writeFile("site.txt", "200 100 5\n260 150 6\r\n230 120 9\n");
    ImportTerrainWizard wizard(&view, nullptr);
    std::vector<int> pages;
    std::vector<std::string> layouts;
    std::string summary;
    std::string defaultUnit;
    const int result = run(wizard, [&](wxWizard& shown, wxUIActionSimulator& user) {
        // The wizard opens on a page before the file page, so one step forward comes first.
        next(shown, user);
        pages.push_back(shownPage(shown));
        auto* choice = dynamic_cast<wxChoice*>(shown.FindWindow(ImportTerrainWizard::kLayoutItem));
        if (choice == nullptr) {
            return;
        }
        for (unsigned entry = 0; entry < choice->GetCount(); ++entry) {
            layouts.push_back(choice->GetString(entry).ToStdString());
        }
        typePath(shown, path);
        choose(choice, "Y X Z (space delimited)");
        // With this box ticked, Finish also makes a terrain round the points, which the last
        // checks look for.
        auto* perimeter = dynamic_cast<wxCheckBox*>(shown.FindWindow(ImportTerrainWizard::kPerimeterItem));
        if (perimeter != nullptr) {
            dialog_driving::clickOn(user, perimeter);
        }
        next(shown, user);
        pages.push_back(shownPage(shown));
        if (auto* text = dynamic_cast<wxStaticText*>(shown.FindWindow(ImportTerrainWizard::kSummaryItem))) {
            summary = text->GetLabel().ToStdString();
        }
        auto* x = dynamic_cast<wxChoice*>(shown.FindWindow(ImportTerrainWizard::kXUnitItem));
        defaultUnit = x != nullptr ? x->GetStringSelection().ToStdString() : "";
        // x and y in inches; z stays in feet.
        choose(shown.FindWindow(ImportTerrainWizard::kXUnitItem), getUnitConv().getUnitName(kUnitInch));
        choose(shown.FindWindow(ImportTerrainWizard::kYUnitItem), getUnitConv().getUnitName(kUnitInch));
        next(shown, user);
        pages.push_back(shownPage(shown));
        next(shown, user);
    });
    EXPECT_EQ(result, 1);
    // The ids are noted after each of the first three steps forward. The fourth press is Finish
    // and shows no further page.
    EXPECT_EQ(pages, (std::vector<int>{1529, 1531, 1532}));
    ASSERT_EQ(layouts.size(), 12u);
    EXPECT_EQ(layouts[0], "X Y Z (comma delimited)");
    EXPECT_EQ(layouts[11], "# Y X Z Description (space delimited)");
    // The ranges are the plain numbers of the file, before a unit is applied. X running from 100
    // to 150 also proves that the columns were swapped as the layout says.
    EXPECT_EQ(summary, "Data contains 3 points with:\n   X = 100.000000 to 150.000000\n   Y = 200.000000 to "
                       "260.000000\n   Z = 5.000000 to 9.000000");
    EXPECT_EQ(defaultUnit, getUnitConv().getUnitName(kUnitFoot));
    EXPECT_EQ(getPrefMgr().getText(kPrefTerrainImportPath), path);
    const auto points = inPlan<ElevationPoint>();
    ASSERT_EQ(points.size(), 3u);
    // The second line, "260 150 6", becomes x = 150 and y = 260 in inches. Its height was left in
    // feet, so 6 * 12 = 72 inches.
    EXPECT_EQ(points[1]->getCentre(), Location2(150, 260));
    EXPECT_DOUBLE_EQ(points[1]->getElevation(), 72.0) << "6 feet";
    const auto terrains = inPlan<Terrain>();
    ASSERT_EQ(terrains.size(), 1u);
    EXPECT_EQ(terrains[0]->getElevationPoints().size(), 3u);
}

TEST_F(ImportTerrainWizardRun, AFileItCannotTakeKeepsTheWizardOnTheFilePageAndBackAndForthReadsItAgain)
{
    const std::string missing = (folder / "missing.txt").string();
    const std::string damaged = writeFile("damaged.txt", "1 2 3\n\n4, 5, 6\n");
    const std::string good = writeFile("good.txt", "1 2 3\n4 5 6\n");
    ImportTerrainWizard wizard(&view, nullptr);
    std::vector<int> pages;
    std::vector<std::string> summaries;
    run(wizard, [&](wxWizard& shown, wxUIActionSimulator& user) {
        next(shown, user);
        choose(shown.FindWindow(ImportTerrainWizard::kLayoutItem), "X Y Z (space delimited)");
        typePath(shown, missing);
        next(shown, user);
        pages.push_back(shownPage(shown));
        typePath(shown, damaged);
        next(shown, user);
        pages.push_back(shownPage(shown));
        typePath(shown, good);
        next(shown, user);
        pages.push_back(shownPage(shown));
        const auto summary = [&] {
            auto* text = dynamic_cast<wxStaticText*>(shown.FindWindow(ImportTerrainWizard::kSummaryItem));
            return text != nullptr ? text->GetLabel().ToStdString() : std::string();
        };
        summaries.push_back(summary());
        back(shown, user);
        {
            // The inner block closes the file before the next step, so the added line is on disk
            // when the wizard reads it again.
            std::ofstream more(good, std::ios::app);
            more << "7 8 9\n";
        }
        next(shown, user);
        summaries.push_back(summary());
    });
    // The missing and the damaged file each leave the wizard on the file page; the good one lets
    // it go on.
    EXPECT_EQ(pages, (std::vector<int>{1529, 1529, 1531}));
    // A message box comes only for the missing file. The damaged one is told through a report,
    // which carries the line number.
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Import Terrain Wizard");
    EXPECT_EQ(answers.boxes[0].text, "Cannot open the file \"" + missing +
                                         "\". Make sure it exists and is not open by another application.");
    EXPECT_EQ(reports.countCode(272032042), 1);
    EXPECT_EQ(reports.count("at line 3."), 1) << "the blank line counts";
    ASSERT_EQ(summaries.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the phrase. The count grows from 2 to 3, which proves the second reading.
    EXPECT_EQ(summaries[0].rfind("Data contains 2 points", 0), 0u) << summaries[0];
    EXPECT_EQ(summaries[1].rfind("Data contains 3 points", 0), 0u) << summaries[1];
    EXPECT_TRUE(floor->getAnnotationList().empty()) << "cancelled: nothing placed";
}

TEST_F(ImportTerrainWizardRun, ARememberedFolderOpensAsAFolderAndNoPlanMeansNoWizard)
{
    // Set before the wizard is made, so that it finds a folder where a file path is usually
    // remembered.
    getPrefMgr().setText(kPrefTerrainImportPath, folder.string());
    ImportTerrainWizard wizard(&view, nullptr);
    std::string shownPath;
    run(wizard, [&](wxWizard& shown, wxUIActionSimulator& user) {
        next(shown, user);
        if (auto* field = dynamic_cast<wxTextCtrl*>(shown.FindWindow(ImportTerrainWizard::kPathItem))) {
            shownPath = field->GetValue().ToStdString();
        }
    });
    // The slash at the end is added by the wizard, as folder.string() has none.
    EXPECT_EQ(shownPath, folder.string() + "/");

    // A view that was given no document and no view at all are both refused with false, and each
    // refusal is reported, hence the count of 2.
    TovelView empty;
    EXPECT_FALSE(TerrainSpace::importTerrainWizard(&empty, nullptr));
    EXPECT_FALSE(TerrainSpace::importTerrainWizard(nullptr, nullptr));
    EXPECT_EQ(reports.countCode(272032041), 2);
}

} // namespace
} // namespace import_terrain_wizard_tests
