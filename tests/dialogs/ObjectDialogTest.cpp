// The dialog of the selected objects (under Xvfb): the pages a panel mask gives
// for a selection, and the sheet driven with keys and clicks, its property
// fields merging two fixture objects and OK validating and applying the
// opened pages in turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;
using dialog_driving::clickOn;
using dialog_driving::OnScreen;
using dialog_driving::typeInto;
using dialog_driving::settle;
using testing_support::pumpEventsUntil;

// These two ids repeat on each FixturePanel page of a sheet, so a lookup by id must also name the
// page, as lengthField does.
constexpr int32_t kLengthId = 7001;
constexpr int32_t kShownId = 7002;

// What the test pages edit: the first page the length and the box, the
// other pages a length of their own each.
struct Fixture {
    // The defaults let a test write Fixture a{24.0, true} and leave both other lengths at 0.0,
    // which later tells an unwritten page from an applied one.
    double length = 0.0;
    bool shown = false;
    double others[2] = {0.0, 0.0};

    // Page 0 gives length, page 1 others[0] and page 2 others[1]. The index is not checked, so a
    // page must lie in 0 to 2.
    double& lengthOf(int page) { return page == 0 ? length : others[page - 1]; }
};

// A page with a length field and a check box over the fixtures.
class FixturePanel : public dialogPanel {
public:
    // The fixtures are held as plain pointers and must outlive the panel. The slot picks the
    // length this page edits; panels that leave it out edit the first one.
    FixturePanel(attributesDlg* owner, int templateId, std::vector<Fixture*> fixtures, std::string title,
                 int slot = 0)
        : dialogPanel(owner), mTemplateId(templateId), mFixtures(std::move(fixtures)), mTitle(std::move(title)),
          mSlot(slot)
    {
    }

    int getTemplateId() const override { return mTemplateId; }
    const std::string& getTitle() const override { return mTitle; }
    // Only makes the controls; initPage later binds the property fields to them by the same ids.
    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxTextCtrl(page, kLengthId), 0, wxEXPAND | wxALL, 4);
        // The third state is needed to show a mixed selection: with one fixture true and one
        // false, the box has to stand undetermined.
        column->Add(new wxCheckBox(page, kShownId, "Shown", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0,
                    wxALL, 4);
        page->SetSizer(column);
    }
    // Merges the fixtures one after another into the two property fields. Lengths 24 and 24 show
    // as 24, while 24 and 30 show "No Change". With no fixtures nothing is merged.
    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        length.attach(getOwner(), kLengthId);
        shown.attach(getOwner(), kShownId);
        for (Fixture* fixture : mFixtures) {
            length.mergeValue(fixture->lengthOf(mSlot));
            shown.mergeValue(fixture->shown);
        }
        return page;
    }
    // The answer is set by the test through fails, not taken from the fields. The call is counted
    // before answering, so a refused check counts too.
    bool validate() override
    {
        ++validations;
        return !fails;
    }
    // Writes the page back to its fixtures, field by field, so a length can be written while the
    // box is left alone. The count goes up even when both fields are unchanged.
    void apply() override
    {
        ++applied;
        for (Fixture* fixture : mFixtures) {
            // Without this test the one value in the field would overwrite lengths that differed,
            // such as 24 and 30.
            if (!length.isNoChange()) {
                fixture->lengthOf(mSlot) = length.getValue();
            }
            if (!shown.isNoChange()) {
                fixture->shown = shown.getValue();
            }
        }
    }

    PropertyControl<double> length{kLength, 0.0, 100000.0};
    PropertyControl<bool> shown{kPlain, false, true};
    bool fails = false;
    int validations = 0;
    int applied = 0;

private:
    int mTemplateId;
    std::vector<Fixture*> mFixtures;
    std::string mTitle;
    int mSlot;
};

constexpr int32_t kKindId = 7003;

// A page with a list of kinds whose entries it fills after merging.
class ListPanel : public dialogPanel {
public:
    // The values play the part of the selected objects' kinds. There is no apply here: the test
    // reads the kind field directly.
    ListPanel(attributesDlg* owner, std::vector<long> values) : dialogPanel(owner), mValues(std::move(values)) {}

    int getTemplateId() const override { return 5100; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxChoice(page, kKindId), 0, wxALL, 4);
        page->SetSizer(column);
    }
    // Fills the list twice on purpose, once before and once after merging. The second fill has to
    // follow the merge, because whether "No Change" heads the list depends on whether the values
    // differed.
    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        kind.attach(getOwner(), kKindId);
        // Entries before any value stay out.
        kind.setItems(std::vector<std::string>{"Early"});
        // Read between the two fills, since the later one would hide what the first left behind.
        entriesBeforeValues = kind.getEntryCount();
        for (const long value : mValues) {
            kind.mergeValue(value);
        }
        // Each text carries its own value, so a choice does not depend on its position: "Ash"
        // means 30 at index 2, or at index 3 when "No Change" comes first.
        kind.setItems(std::vector<std::pair<std::string, long>>{{"Oak", 10}, {"Pine", 20}, {"Ash", 30}});
        return page;
    }

    PropertyControlStringComboBox kind;
    // Starts at -1 so that the expected 0 can only come from initPage having run.
    int entriesBeforeValues = -1;

private:
    std::vector<long> mValues;
    std::string mTitle = "Kinds";
};

// Pages count from zero here. The result is null when the item found is not a text control.
wxTextCtrl* lengthField(attributesDlg& dialog, int page)
{
    return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kLengthId, page));
}

// Brings a page to the front by its tab, as the user does.
void openPage(attributesDlg& dialog, int page)
{
    // SetSelection sends the notebook's page change events, which ChangeSelection would not, so
    // the dialog can react as it does to a click on a tab.
    dialog.getSheetBook()->SetSelection(page);
    settle(60);
}

// Holds what the tests share: no runner installed, inch lengths, and the panels of the latest
// sheet. mPanels does not own them, so its pointers are good only while that sheet's dialog lives.
class ObjectDialogTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // A dialog with only the three test pages, in order.
    std::unique_ptr<attributesDlg> sheetOver(std::vector<Fixture*> fixtures)
    {
        // With no objects and a mask of 0 the dialog brings no pages of its own, so page numbers
        // match the test panels.
        auto dialog = std::make_unique<attributesDlg>(std::vector<lobject*>{}, false, nullptr, nullptr, 0, -1, -1);
        // addPanel puts each panel ahead of those before it, so adding 2, 1, 0 gives the order 0,
        // 1, 2.
        for (int page = 2; page >= 0; --page) {
            auto panel = std::make_shared<FixturePanel>(dialog.get(), 5000 + page, fixtures,
                                                        "Page " + std::to_string(page + 1), page);
            // Inserting at the front follows the same reversal and keeps mPanels[0] as page 0.
            mPanels.insert(mPanels.begin(), panel.get());
            dialog->addPanel(panel);
        }
        return dialog;
    }

    // An empty runner lets doModal show the real sheet; an installed one would answer in its
    // place.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    std::vector<FixturePanel*> mPanels;
    dialog_driving::InchLengths mInches;
};

// --- The pages of a mask --------------------------------------------------------------

TEST_F(ObjectDialogTest, TheMaskGivesThePagesTheSelectionCanUse)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    polyLine outline;
    struct Case {
        const char* what;
        std::vector<lobject*> objects;
        int32_t mask;
        uint16_t present;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"lines and a polyline", {&line, &outline}, 0x0106, 0x0006, {"Line Style", "Fill Style"}},
        {"a line has no fill", {&line}, 0x0106, 0x0002, {"Line Style"}},
        {"nothing to edit", {}, 0x0106, 0x0000, {}},
        {"arrows of the line", {&line}, 0x0022, 0x0022, {"Line Style", "Arrow"}},
        {"the pages kept always", {}, 0x0049, 0x0049, {"Moldings", "Materials", "Label"}},
        {"handrail with moldings", {}, 0x0081, 0x0081, {"Moldings", "Handrail"}},
        {"no manufacturer", {&line}, 0x0400, 0x0000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attributesDlg dialog(c.objects, false, nullptr, nullptr, c.mask, -1, -1);
        EXPECT_EQ(dialog.getPanelsPresent(), c.present);
        std::vector<std::string> titles;
        for (int page = 0; page < dialog.getPageCount(); ++page) {
            // getPageTitle counts pages from one. Number 0 and the number after the last page both
            // give the dialog's own title, as checked below.
            titles.push_back(dialog.getPageTitle(page + 1));
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(dialog.getPageTitle(0), "Object Specification");
        EXPECT_EQ(dialog.getPageTitle(static_cast<int>(c.titles.size()) + 1), "Object Specification");
    }
}

// The mask 0x0300 joins 0x0100 and 0x0200, which exclude each other: the first is dropped and the
// second stays.
TEST_F(ObjectDialogTest, BothLayerBitsFailTheCheckOnceAndGiveTheFontAndLayerPageOnly)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    // The watch has to exist before the dialog, because the check fails while the dialog is being
    // constructed.
    ReportWatch watch;
    attributesDlg dialog({&line}, false, nullptr, nullptr, 0x0300, -1, -1);
    // The report is found by the text of the failed condition, so rewording that condition in the
    // dialog also means changing it here.
    EXPECT_EQ(watch.count("(panelsPresent & kHasLayerPanel) == 0"), 1);
    EXPECT_EQ(watch.count("(panelsPresent & kHasFontLayerPanel) == 0"), 0);
    EXPECT_EQ(dialog.getPanelsPresent(), 0x0200);
    ASSERT_EQ(dialog.getPageCount(), 1);
    EXPECT_EQ(dialog.getPageTitle(1), "Font");
}

TEST_F(ObjectDialogTest, AddedPanelsComeReversedAheadOfTheSharedPages)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    attributesDlg dialog({&line}, false, nullptr, nullptr, 0x0002, -1, -1);
    // Each panel goes to the very front: First, then Second First, then Third Second First, all
    // ahead of "Line Style". appendPanel alone adds at the end.
    for (const char* title : {"First", "Second", "Third"}) {
        dialog.addPanel(std::make_shared<FixturePanel>(&dialog, 5000, std::vector<Fixture*>{}, title));
    }
    dialog.appendPanel(std::make_shared<FixturePanel>(&dialog, 5001, std::vector<Fixture*>{}, "Last"));
    std::vector<std::string> titles;
    for (int page = 0; page < dialog.getPageCount(); ++page) {
        titles.push_back(dialog.getPageTitle(page + 1));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Third", "Second", "First", "Line Style", "Last"}));
    // Unlike getPageTitle, this counts from zero: index 3 is the "Line Style" page, as the test
    // panels have 5000 and 5001. Index 5 lies past the five pages and gives 960.
    EXPECT_EQ(dialog.getPageTemplateId(3), 961);
    EXPECT_EQ(dialog.getPageTemplateId(5), 960);
}

TEST_F(ObjectDialogTest, ADialogWithoutPagesIsRefused)
{
    ReportWatch watch(true);
    attributesDlg dialog({}, false, nullptr, nullptr, 0x0106, -1, -1);
    // An empty selection leaves none of the pages in 0x0106. The negative result is distinct from
    // both 0 for Cancel and 1 for OK.
    EXPECT_LT(dialog.doModal(), 0);
    EXPECT_EQ(watch.count("314007747"), 1);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ObjectDialogTest, AnInstalledRunnerAnswersInPlaceOfTheSheet)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    std::vector<DialogRequest> asked;
    // Takes the place of the fixture's empty runner for this test. Its return value is what
    // doModal hands back.
    HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return 1;
    });
    attributesDlg dialog({&line}, false, nullptr, nullptr, 0x0106, -1, -1);
    EXPECT_EQ(dialog.doModal(), 1);
    ASSERT_EQ(asked.size(), 1u);
    // The request carries the mask as it was asked for, not the 0x0002 that remains for a single
    // line.
    EXPECT_EQ(asked[0].resourceId, 0x0106);
    EXPECT_EQ(asked[0].title, "Object Specification");
    EXPECT_EQ(asked[0].objects, std::vector<lobject*>{&line});
}

// --- The sheet on screen --------------------------------------------------------------------

TEST_F(ObjectDialogTest, ATypedLengthReachesBothObjectsOnOK)
{
    // The lengths agree and the boxes differ, so one field starts with a value and the other
    // undetermined.
    Fixture a{24.0, true};
    Fixture b{24.0, false};
    auto dialog = sheetOver({&a, &b});
    std::string shownBefore;
    bool undetermined = false;
    wxUIActionSimulator user;
    // Must be set up before doModal, which blocks until the sheet ends. The actions run meanwhile
    // and store what can only be read while the controls are up.
    OnScreen drive(*dialog, [&] {
        wxTextCtrl* field = lengthField(*dialog, 0);
        ASSERT_NE(field, nullptr);
        shownBefore = field->GetValue().utf8_string();
        auto* box = dynamic_cast<wxCheckBox*>(dialog->getItemHandle(kShownId, 0));
        undetermined = box != nullptr && box->Get3StateValue() == wxCHK_UNDETERMINED;
        typeInto(user, field, "36");
        clickOn(user, dialog->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog->doModal(), 1);
    EXPECT_EQ(shownBefore, formatLengthStyleString(24.0, kLengthStyleInches, true));
    EXPECT_TRUE(undetermined);
    EXPECT_EQ(a.length, 36.0);
    EXPECT_EQ(b.length, 36.0);
    // The undetermined box kept each object's own value.
    EXPECT_TRUE(a.shown);
    EXPECT_FALSE(b.shown);
    EXPECT_EQ(mPanels[0]->applied, 1);
}

// Return presses OK, the sheet's default button: from the field just typed
// into (its text is taken) and from the sheet as it first shows.
TEST_F(ObjectDialogTest, ReturnPressesOK)
{
    // The untyped round still applies the page, but writes back the 24 it merged.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "from a typed field" : "as the sheet shows");
        // The previous round's dialog is gone and its panels with it, so their pointers must not
        // stay at the front of the list.
        mPanels.clear();
        Fixture a{24.0, true};
        Fixture b{24.0, true};
        auto dialog = sheetOver({&a, &b});
        wxUIActionSimulator user;
        OnScreen drive(*dialog, [&] {
            if (typed) {
                typeInto(user, lengthField(*dialog, 0), "36");
            }
            user.Char(WXK_RETURN);
            // Without the default button nothing ends the sheet: it is let go
            // by Cancel so that the test fails rather than hangs.
            if (!pumpEventsUntil([&] { return !dialog->IsModal(); }, 3000)) {
                // Cancel makes doModal return 0, which fails the expectation of 1 below.
                clickOn(user, dialog->FindWindow(wxID_CANCEL));
            }
        });
        EXPECT_EQ(dialog->doModal(), 1);
        EXPECT_EQ(a.length, typed ? 36.0 : 24.0);
        EXPECT_EQ(b.length, typed ? 36.0 : 24.0);
        EXPECT_EQ(mPanels[0]->applied, 1);
    }
}

TEST_F(ObjectDialogTest, ANoChangeFieldKeepsEachValue)
{
    // The empty entry leaves the field as it was shown. The other two type the words with odd
    // spacing and capitals, and cut down to one letter; both must still mean no change.
    for (const std::string typed : {"", " no  CHANGE", "n"}) {
        SCOPED_TRACE(typed);
        mPanels.clear();
        Fixture a{24.0, true};
        Fixture b{30.0, true};
        auto dialog = sheetOver({&a, &b});
        std::string shown;
        wxUIActionSimulator user;
        OnScreen drive(*dialog, [&] {
            wxTextCtrl* field = lengthField(*dialog, 0);
            ASSERT_NE(field, nullptr);
            shown = field->GetValue().utf8_string();
            if (!typed.empty()) {
                typeInto(user, field, typed);
            }
            clickOn(user, dialog->FindWindow(wxID_OK));
        });
        EXPECT_EQ(dialog->doModal(), 1);
        EXPECT_EQ(shown, "No Change");
        EXPECT_EQ(a.length, 24.0);
        EXPECT_EQ(b.length, 30.0);
        // The page was applied, so the lengths survived because the field reported no change and
        // not because apply was skipped.
        EXPECT_EQ(mPanels[0]->applied, 1);
    }
}

// OK goes through the opened pages in order, checking and applying one before it checks the next.
// A failure on page 1 therefore leaves page 0 already written.
TEST_F(ObjectDialogTest, OKAppliesOnlyTheOpenedPagesAndStopsAtAFailingOne)
{
    Fixture a{24.0, false};
    Fixture b{24.0, false};
    auto dialog = sheetOver({&a, &b});
    mPanels[1]->fails = true;
    bool stayed = false;
    bool firstAppliedOnly = false;
    int pageAfterFailure = -1;
    wxUIActionSimulator user;
    OnScreen drive(*dialog, [&] {
        typeInto(user, lengthField(*dialog, 0), "30");
        openPage(*dialog, 1);
        typeInto(user, lengthField(*dialog, 1), "31");
        // Page 0 is put in front before OK, so that ending up on page 1 shows the failure itself
        // brought it forward.
        openPage(*dialog, 0);
        clickOn(user, dialog->FindWindow(wxID_OK));
        // At this point page 0 has written 30 while page 1, which refused, has left its 0.0 alone.
        firstAppliedOnly = a.length == 30.0 && a.others[0] == 0.0;
        stayed = dialog->IsShown() && dialog->IsModal();
        pageAfterFailure = dialog->getSheetBook()->GetSelection();
        // The page is put right and OK pressed again.
        mPanels[1]->fails = false;
        clickOn(user, dialog->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog->doModal(), 1);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(firstAppliedOnly);
    EXPECT_EQ(pageAfterFailure, 1);
    // Page 0 is applied by both presses of OK, writing 30 twice; page 1 only by the second press.
    EXPECT_EQ(mPanels[0]->applied, 2);
    EXPECT_EQ(mPanels[1]->applied, 1);
    // The third page was never opened: neither checked nor applied.
    EXPECT_FALSE(mPanels[2]->isInitialised());
    EXPECT_EQ(mPanels[2]->validations, 0);
    EXPECT_EQ(mPanels[2]->applied, 0);
    EXPECT_EQ(a.length, 30.0);
    EXPECT_EQ(b.length, 30.0);
    EXPECT_EQ(a.others[0], 31.0);
    EXPECT_EQ(b.others[0], 31.0);
    EXPECT_EQ(a.others[1], 0.0);
}

TEST_F(ObjectDialogTest, CancelAfterTwoEditedPagesChangesNothing)
{
    Fixture a{24.0, true};
    Fixture b{12.0, false};
    auto dialog = sheetOver({&a, &b});
    wxUIActionSimulator user;
    OnScreen drive(*dialog, [&] {
        typeInto(user, lengthField(*dialog, 0), "40");
        // Moving to another tab leaves the typed 40 in the first page's field; the fixtures are
        // not written until OK.
        openPage(*dialog, 1);
        typeInto(user, lengthField(*dialog, 1), "50");
        clickOn(user, dialog->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dialog->doModal(), 0);
    EXPECT_EQ(a.length, 24.0);
    EXPECT_EQ(b.length, 12.0);
    EXPECT_EQ(a.others[0], 0.0);
    EXPECT_EQ(b.others[0], 0.0);
    for (const FixturePanel* panel : mPanels) {
        EXPECT_EQ(panel->applied, 0);
    }
}

TEST_F(ObjectDialogTest, AnUnreadableEntryIsReportedAsTheFocusLeaves)
{
    Fixture a{24.0, true};
    auto dialog = sheetOver({&a});
    ReportWatch watch;
    std::string after;
    wxUIActionSimulator user;
    OnScreen drive(*dialog, [&] {
        wxTextCtrl* field = lengthField(*dialog, 0);
        // The leading letter keeps this from being read as a length, though digits follow it.
        typeInto(user, field, "x12");
        // Tab moves the focus on: the field checks its entry.
        user.Char(WXK_TAB);
        settle(100);
        after = field->GetValue().utf8_string();
        clickOn(user, dialog->FindWindow(wxID_OK));
    });
    // OK succeeds because the field is back at 24 by then, and applying writes that same 24. The
    // single report below shows that OK did not complain a second time.
    EXPECT_EQ(dialog->doModal(), 1);
    EXPECT_EQ(watch.countCode(272032147), 1);
    // The previous value is kept and shown again.
    EXPECT_EQ(after, formatLengthStyleString(24.0, kLengthStyleInches, true));
    EXPECT_EQ(a.length, 24.0);
}

TEST_F(ObjectDialogTest, AListOffersNoChangeFirstWhereTheValuesDiffered)
{
    struct Case {
        std::vector<long> values;
        std::vector<std::string> entries;
        std::string selected;
    };
    const std::vector<Case> cases = {
        {{20, 20}, {"Oak", "Pine", "Ash"}, "Pine"},
        {{20, 30}, {"No Change", "Oak", "Pine", "Ash"}, "No Change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        ReportWatch watch(true);
        auto dialog = std::make_unique<attributesDlg>(std::vector<lobject*>{}, false, nullptr, nullptr, 0, -1, -1);
        auto panel = std::make_shared<ListPanel>(dialog.get(), c.values);
        dialog->addPanel(panel);
        std::vector<std::string> entries;
        std::string selected;
        bool noChangeBefore = false;
        // The starting values are the opposite of what is expected, so the test fails if the
        // actions never run.
        bool noChangeAfter = true;
        long chosen = 0;
        OnScreen drive(*dialog, [&] {
            auto* list = dynamic_cast<wxChoice*>(dialog->getItemHandle(kKindId, 0));
            ASSERT_NE(list, nullptr);
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                entries.push_back(list->GetString(i).utf8_string());
            }
            selected = list->GetStringSelection().utf8_string();
            noChangeBefore = panel->kind.isNoChange();
            // The user picks the last entry.
            list->SetSelection(static_cast<int>(list->GetCount()) - 1);
            noChangeAfter = panel->kind.isNoChange();
            chosen = panel->kind.getValue();
            // Ends the sheet without OK; the result of doModal is not looked at here.
            dialog->dismissDialog(0);
        });
        dialog->doModal();
        EXPECT_EQ(panel->entriesBeforeValues, 0);
        EXPECT_EQ(watch.count("314007721"), 1);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(selected, c.selected);
        // Comparing first and last is enough because each case holds exactly two values.
        EXPECT_EQ(noChangeBefore, c.values.front() != c.values.back());
        EXPECT_FALSE(noChangeAfter);
        EXPECT_EQ(chosen, 30);
    }
}

} // namespace

// --- The tab strip --------------------------------------------------------------------

// Pages much narrower than their titles: the sheet is still as wide as its
// tab strip, so each tab shows inside it and a click brings its page forward.
TEST_F(ObjectDialogTest, NarrowPagesWithLongTitlesStillShowEveryTabInsideTheSheet)
{
    Fixture a{24.0, true};
    auto dialog = std::make_unique<attributesDlg>(std::vector<lobject*>{}, false, nullptr, nullptr, 0, -1, -1);
    const std::vector<std::string> titles = {"Exterior Surface Materials", "Interior Surface Materials",
                                             "Foundation Footing Layers", "Platform Edge Framing",
                                             "Railing Newels and Balusters", "Wall Covering Layers"};
    // Adds the titles from last to first, since addPanel reverses them. The index is unsigned, so
    // it is tested before the decrement: six titles run from 5 down to 0 and stop.
    for (size_t page = titles.size(); page-- > 0;) {
        // All six pages use slot 0, because a Fixture has lengths for three slots only.
        dialog->addPanel(std::make_shared<FixturePanel>(dialog.get(), 5000 + int(page), std::vector<Fixture*>{&a},
                                                        titles[page], 0));
    }
    std::vector<int> reached;
    size_t count = 0;
    int sheetWidth = 0;
    wxUIActionSimulator user;
    OnScreen drive(*dialog, [&] {
        wxNotebook* book = dialog->getSheetBook();
        ASSERT_NE(book, nullptr);
        count = book->GetPageCount();
        // Kept only for the failure message, where the width helps explain tabs that could not be
        // reached.
        sheetWidth = dialog->GetClientSize().x;
        reached = dialog_driving::pagesBroughtForwardByTheirTabs(user, *book);
        clickOn(user, dialog->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dialog->doModal(), 0);
    EXPECT_EQ(count, titles.size());
    EXPECT_EQ(reached.size(), count) << "sheet " << sheetWidth << " wide";
}
