// The "Create New Plan" dialog and its template lists: files named outside
// the Templates folder are not taken, templates without a plan are left
// out, two list files give two categories each with its own templates, a
// template with only its metric plan offers metric units alone, a
// description shows its ampersands, and Cancel leaves the unit preference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/OpenPlanStyleDlg.h"
#include "shell/PrefMgr.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;

// Only the existence of a template matters to these tests, so any content will do. Missing parent
// folders are made first, as sub/Loft.plan needs.
void touchTemplateFile(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "plan";
}

std::string templatesFolderOf(const std::filesystem::path& folder)
{
    return folder.string() + "/";
}

} // namespace

TEST(PlanTemplateList, FilesOutsideTheFolderAndTemplatesWithoutAPlanAreLeftOut)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("plan-template-list");
    touchTemplateFile(folder / "Ranch.plan");
    touchTemplateFile(folder / "CapeM.plan");
    touchTemplateFile(folder / "sub" / "Loft.plan");
    // The file is made next to the folder, so that its line is refused for where it lies and not
    // because the file is missing.
    touchTemplateFile(folder.parent_path() / "Outside.plan");
    // A line holds plan;name;picture;description. Cape has no Cape.plan but stays because
    // CapeM.plan exists, Gone has neither and is dropped, and the last line has too few fields.
    // The first line ends in \r\n, and the \r must not reach the description.
    std::istringstream list("Ranch.plan;Ranch;Ranch.png;One floor\r\n"
                            "Cape.plan;Cape;;Metric only\n"
                            "sub\\Loft.plan;Loft;sub/loft.png;In a folder\n"
                            "Gone.plan;Gone;;Neither file\n"
                            "../Outside.plan;Outside;;Out of the folder\n"
                            "/etc/passwd;Absolute;;An absolute path\n"
                            "C:\\Plans\\Ranch.plan;Drive;;A drive\n"
                            "Ranch.plan;Picture out;../../x.png;A picture out of the folder\n"
                            "too;few\n");
    std::vector<PlanTemplate> read;
    // Of nine lines three become templates. The result counts the four that lead out of the
    // folder, by .., an absolute path, a drive or the picture's path; Gone and the short line are
    // left out without being counted.
    EXPECT_EQ(readPlanTemplateList(list, templatesFolderOf(folder), "Houses", read), 4);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, "Ranch");
    EXPECT_EQ(read[0].planFile, (folder / "Ranch.plan").string());
    EXPECT_EQ(read[0].pictureFile, (folder / "Ranch.png").string());
    EXPECT_EQ(read[0].description, "One floor");
    EXPECT_EQ(read[0].category, "Houses");
    EXPECT_EQ(read[1].name, "Cape");
    EXPECT_EQ(read[1].pictureFile, "");
    EXPECT_EQ(read[2].planFile, (folder / "sub" / "Loft.plan").string());
    // The metric plan has an M before the extension. This is how Cape.plan leads to CapeM.plan.
    EXPECT_EQ(metricTemplateVariant("/t/Ranch.plan"), "/t/RanchM.plan");
    std::filesystem::remove_all(folder);
}

namespace {

// Each test gets its own folder with two list files and drives the real dialog through run, which
// leaves the chosen path in chosen. Ranch and Deck have only the U.S. plan, Cape only the metric
// one.
class PlanTemplateDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        folder = testing_support::makeTempFolder("plan-template-dialog");
        touchTemplateFile(folder / "Ranch.plan");
        touchTemplateFile(folder / "CapeM.plan");
        touchTemplateFile(folder / "Deck.plan");
        // The category takes its name from the list file: Houses.dat gives Houses, with Ranch
        // first and Cape second.
        std::ofstream(folder / "Houses.dat") << "Ranch.plan;Ranch;;One floor\nCape.plan;Cape;;Metric only\n";
        std::ofstream(folder / "Decks.dat") << "Deck.plan;Deck;;Decks & Patios\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // doModal blocks, so the watcher is set up before it and calls act once the dialog is on
    // screen. act has to close the dialog itself; the result is 1 after OK and 0 after Cancel. The
    // path is read afterwards, while the dialog object still exists.
    int run(const std::string& category, const std::function<void(OpenPlanStyleDlg&)>& act)
    {
        testing_support::WhenShown<OpenPlanStyleDlg> drive([&](OpenPlanStyleDlg& shown) {
            settle(60);
            act(shown);
        });
        OpenPlanStyleDlg dialog(nullptr, templatesFolderOf(folder), category);
        const int result = dialog.doModal();
        chosen = dialog.getChosenPath();
        return result;
    }
    std::vector<std::string> listed(OpenPlanStyleDlg& dialog)
    {
        std::vector<std::string> names;
        auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(OpenPlanStyleDlg::kTemplateList));
        for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i) {
            names.push_back(list->GetString(i).utf8_string());
        }
        return names;
    }

    std::filesystem::path folder;
    std::string chosen;
    wxUIActionSimulator user;
    testing_support::PreferenceGuard mMetricPreference{kPrefMetric};
    // With an empty runner no function answers in place of the dialog, and doModal shows the
    // window that the simulated clicks need.
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(PlanTemplateDialogTest, EachListFileIsACategoryShowingItsOwnTemplates)
{
    getPrefMgr().setFlag(kPrefMetric, false);
    std::vector<std::string> categories, houses, decks;
    std::string description;
    // The category is asked for in lower case and still finds Houses, which opens selected
    // although Decks comes before it in the list.
    EXPECT_EQ(run("houses", [&](OpenPlanStyleDlg& dialog) {
                  auto* combo = dynamic_cast<wxChoice*>(dialog.getItemHandle(OpenPlanStyleDlg::kCategoryCombo));
                  for (unsigned i = 0; i < combo->GetCount(); ++i) {
                      categories.push_back(combo->GetString(i).utf8_string());
                  }
                  houses = listed(dialog);
                  // wxChoice sends no event when code changes its selection, so the event is built
                  // and processed by hand; without it the template list would still show Houses.
                  combo->SetSelection(combo->FindString("Decks"));
                  wxCommandEvent changed(wxEVT_CHOICE, OpenPlanStyleDlg::kCategoryCombo);
                  changed.SetEventObject(combo);
                  combo->GetEventHandler()->ProcessEvent(changed);
                  settle(60);
                  decks = listed(dialog);
                  // GetLabelText removes mnemonic markers, so the single & of the list file
                  // survives only if the dialog escaped it in the label.
                  description = dynamic_cast<wxStaticText*>(dialog.getItemHandle(OpenPlanStyleDlg::kDescriptionItem))
                                    ->GetLabelText()
                                    .utf8_string();
                  clickOn(user, dialog.FindWindow(IDOK));
              }),
              1);
    EXPECT_EQ(categories, (std::vector<std::string>{"Decks", "Houses"}));
    EXPECT_EQ(houses, (std::vector<std::string>{"Ranch", "Cape"}));
    EXPECT_EQ(decks, (std::vector<std::string>{"Deck"}));
    EXPECT_EQ(description, "Decks & Patios");
    EXPECT_EQ(chosen, (folder / "Deck.plan").string());
}

TEST_F(PlanTemplateDialogTest, AMetricOnlyTemplateOffersMetricUnitsAloneAndOkKeepsThem)
{
    getPrefMgr().setFlag(kPrefMetric, false);
    bool usEnabled = true, metricChecked = false;
    EXPECT_EQ(run("Houses", [&](OpenPlanStyleDlg& dialog) {
                  auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(OpenPlanStyleDlg::kTemplateList));
                  list->SetSelection(list->FindString("Cape"));
                  wxCommandEvent changed(wxEVT_LISTBOX, OpenPlanStyleDlg::kTemplateList);
                  changed.SetEventObject(list);
                  changed.SetInt(list->GetSelection());
                  list->GetEventHandler()->ProcessEvent(changed);
                  settle(60);
                  usEnabled = dialog.isItemEnabled(OpenPlanStyleDlg::kUsUnits);
                  metricChecked =
                      dynamic_cast<wxRadioButton*>(dialog.getItemHandle(OpenPlanStyleDlg::kMetricUnits))->GetValue();
                  clickOn(user, dialog.FindWindow(IDOK));
              }),
              1);
    EXPECT_FALSE(usEnabled);
    EXPECT_TRUE(metricChecked);
    // The preference was false at the start, and Cape offers metric units alone: OK takes
    // CapeM.plan and stores true.
    EXPECT_EQ(chosen, (folder / "CapeM.plan").string());
    EXPECT_TRUE(getPrefMgr().getFlag(kPrefMetric));
}

// Without a list file the dialog offers the template the program ships,
// under the name the build gives it, in either unit system.
TEST_F(PlanTemplateDialogTest, WithoutAListFileTheShippedTemplateIsOfferedInBothUnits)
{
    // Ranch, CapeM and Deck stay in the folder but no list names them, so they are not offered:
    // the single entry is Default.
    std::filesystem::remove(folder / "Houses.dat");
    std::filesystem::remove(folder / "Decks.dat");
    touchTemplateFile(folder / "Profile.plan");
    touchTemplateFile(folder / "ProfileM.plan");
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "U.S.");
        getPrefMgr().setFlag(kPrefMetric, metric);
        std::vector<std::string> names;
        bool usEnabled = false, metricEnabled = false;
        EXPECT_EQ(run("", [&](OpenPlanStyleDlg& dialog) {
                      names = listed(dialog);
                      usEnabled = dialog.isItemEnabled(OpenPlanStyleDlg::kUsUnits);
                      metricEnabled = dialog.isItemEnabled(OpenPlanStyleDlg::kMetricUnits);
                      clickOn(user, dialog.FindWindow(IDOK));
                  }),
                  1);
        EXPECT_EQ(names, (std::vector<std::string>{"Default"}));
        EXPECT_TRUE(usEnabled);
        EXPECT_TRUE(metricEnabled);
        // The stored preference picks the unit that is set as the dialog opens: false leads to
        // Profile.plan and true to ProfileM.plan, and OK leaves the preference as it was.
        EXPECT_EQ(chosen, (folder / (metric ? "ProfileM.plan" : "Profile.plan")).string());
        EXPECT_EQ(getPrefMgr().getFlag(kPrefMetric), metric);
    }
}

// The dialog opens with the keys in the template list, so that Return
// alone takes the template it offers first.
TEST_F(PlanTemplateDialogTest, ReturnAsItOpensTakesTheFirstTemplate)
{
    getPrefMgr().setFlag(kPrefMetric, false);
    int32_t focused = -1;
    EXPECT_EQ(run("Houses", [&](OpenPlanStyleDlg& dialog) {
                  const wxWindow* focus = wxWindow::FindFocus();
                  // Read before the key is sent, because Return goes to whatever has the focus.
                  // With no focused window the value stays -1 and the check fails.
                  focused = focus != nullptr ? focus->GetId() : -1;
                  user.Char(WXK_RETURN);
                  settle(300);
                  // If Return did not close the dialog, Cancel does, so the test fails on its
                  // result of 0 and does not hang in doModal.
                  if (dialog.IsShown()) {
                      testing_support::clickControl(dialog, IDCANCEL);
                  }
              }),
              1);
    EXPECT_EQ(focused, OpenPlanStyleDlg::kTemplateList);
    EXPECT_EQ(chosen, (folder / "Ranch.plan").string());
}

TEST_F(PlanTemplateDialogTest, CancelLeavesTheUnitPreference)
{
    getPrefMgr().setFlag(kPrefMetric, false);
    EXPECT_EQ(run("Houses", [&](OpenPlanStyleDlg& dialog) {
                  auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(OpenPlanStyleDlg::kTemplateList));
                  // Choosing Cape sets the dialog to metric units, as the metric-only test shows,
                  // yet only OK may store them; after Cancel the preference is still false.
                  list->SetSelection(list->FindString("Cape"));
                  wxCommandEvent changed(wxEVT_LISTBOX, OpenPlanStyleDlg::kTemplateList);
                  changed.SetEventObject(list);
                  list->GetEventHandler()->ProcessEvent(changed);
                  settle(60);
                  clickOn(user, dialog.FindWindow(IDCANCEL));
              }),
              0);
    EXPECT_FALSE(getPrefMgr().getFlag(kPrefMetric));
}

} // namespace
