// A wizard on screen (under Xvfb), driven with real clicks on its buttons:
// Next and Back follow the routes past the pages that are off, the first and
// last pages carry their titles in the title font, Finish applies the pages
// that were shown and Cancel cancels them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/wizardDlg.h"
#include "host/FontFaces.h"

namespace {

using dialog_driving::clickOn;

constexpr int16_t kFirstTemplate = 1324;
constexpr int kOtherText = 1002;

// Five pages over templates 1324-1328; the first and last show the title
// item, every page a text of its own.
class FivePageWizard : public wizardDlg {
public:
    FivePageWizard() : wizardDlg(nullptr, nullptr, kFirstTemplate) { setRoutes(&routes); }

    std::string getPageTitle(int page) const override { return page == 0 ? "Terrain Import Wizard" : "Step"; }
    bool ownerlessOK() const override { return true; }
    void buildPage(int page, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(window, kTitleItemId, "page title " + std::to_string(page)));
        column->Add(new wxStaticText(window, kOtherText, "text of page " + std::to_string(page)));
        window->SetSizer(column);
        built.push_back(page);
    }
    void applyPage(int page) override { applied.push_back(page); }
    void cancelDialog(int page) override { cancelled.push_back(page); }
    bool canFinish(int page) override
    {
        ++finishAsked;
        return finishAllowed && wizardDlg::canFinish(page);
    }
    int onNext(int page) override
    {
        ++nextAsked;
        return stayOn == page ? -1 : wizardDlg::onNext(page);
    }

    wizardRoutes routes;
    std::vector<int> built, applied, cancelled;
    bool finishAllowed = true;
    int finishAsked = 0;
    int nextAsked = 0;
    int stayOn = -1;
};

void fillRoute(wizardRoutes& routes, const std::set<int>& off)
{
    routes.routes.assign(1, wizardRoute());
    for (int16_t page = 0; page < 5; ++page) {
        routes.routes[0].addStep(static_cast<int16_t>(kFirstTemplate + page), page, off.count(page) == 0);
    }
}

int shownTemplate(wxWizard& wizard)
{
    return wizard.GetCurrentPage() != nullptr ? wizard.GetCurrentPage()->GetId() : -1;
}

class WizardDialogTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // Runs the wizard; once it is on screen the steps act on it.
    int run(FivePageWizard& dialog, const std::function<void(wxWizard&, wxUIActionSimulator&)>& steps)
    {
        testing_support::WhenShown<wxWizard> drive([&](wxWizard& wizard) {
            dialog_driving::settle(80);
            wxUIActionSimulator user;
            steps(wizard, user);
            // Whatever the steps left open is cancelled, so that a failing
            // check cannot hang the run.
            if (wizard.IsModal()) {
                wizard.EndModal(wxID_CANCEL);
            }
        });
        return dialog.doModal();
    }
};

wxWindow* nextButton(wxWizard& wizard)
{
    return wizard.FindWindow(wxID_FORWARD);
}

wxWindow* backButton(wxWizard& wizard)
{
    return wizard.FindWindow(wxID_BACKWARD);
}

} // namespace

TEST_F(WizardDialogTest, NextAndBackSkipAPageThatIsOff)
{
    FivePageWizard dialog;
    fillRoute(dialog.routes, {3});
    std::vector<int> seen;
    std::string lastLabel;
    bool backOnLast = false;
    const int result = run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        seen.push_back(shownTemplate(wizard));
        for (int click = 0; click < 3; ++click) {
            clickOn(user, nextButton(wizard));
            seen.push_back(shownTemplate(wizard));
        }
        lastLabel = nextButton(wizard)->GetLabel().ToStdString();
        backOnLast = backButton(wizard)->IsEnabled();
        clickOn(user, backButton(wizard));
        seen.push_back(shownTemplate(wizard));
        clickOn(user, wizard.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<int>{1324, 1325, 1326, 1328, 1326}));
    EXPECT_EQ(lastLabel, "&Finish");
    EXPECT_TRUE(backOnLast);
    // Page 3 was never shown, so never built; Cancel reaches the pages shown.
    EXPECT_EQ(std::set<int>(dialog.built.begin(), dialog.built.end()), (std::set<int>{0, 1, 2, 4}));
    EXPECT_EQ(dialog.cancelled, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(dialog.applied.empty());
}

TEST_F(WizardDialogTest, WithTheMiddlePagesOffFirstAndLastMeetAndFinishAppliesThem)
{
    FivePageWizard dialog;
    fillRoute(dialog.routes, {1, 2, 3});
    std::vector<int> seen;
    bool backOnFirst = true;
    const int result = run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        backOnFirst = backButton(wizard)->IsEnabled();
        clickOn(user, nextButton(wizard));
        seen.push_back(shownTemplate(wizard));
        clickOn(user, backButton(wizard));
        seen.push_back(shownTemplate(wizard));
        clickOn(user, nextButton(wizard));
        // Finish, refused once, then allowed.
        dialog.finishAllowed = false;
        clickOn(user, nextButton(wizard));
        seen.push_back(wizard.IsModal() ? shownTemplate(wizard) : -1);
        dialog.finishAllowed = true;
        clickOn(user, nextButton(wizard));
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(backOnFirst);
    EXPECT_EQ(seen, (std::vector<int>{1328, 1324, 1328}));
    EXPECT_EQ(dialog.finishAsked, 2);
    EXPECT_EQ(dialog.applied, (std::vector<int>{0, 4}));
    EXPECT_TRUE(dialog.cancelled.empty());
}

TEST_F(WizardDialogTest, APageThatAsksToStayKeepsTheWizardThere)
{
    FivePageWizard dialog;
    fillRoute(dialog.routes, {});
    dialog.stayOn = 1;
    std::vector<int> seen;
    run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        clickOn(user, nextButton(wizard));
        clickOn(user, nextButton(wizard));
        seen.push_back(shownTemplate(wizard));
        dialog.stayOn = -1;
        clickOn(user, nextButton(wizard));
        seen.push_back(shownTemplate(wizard));
    });
    EXPECT_EQ(seen, (std::vector<int>{1325, 1326}));
    EXPECT_EQ(dialog.nextAsked, 3);
}

TEST_F(WizardDialogTest, TheFirstAndLastPagesCarryTheTitleInTheTitleFont)
{
    FivePageWizard dialog;
    fillRoute(dialog.routes, {1, 2, 3});
    std::string first, last, firstOther;
    wxFont firstFont, lastFont;
    run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        wxWindow* page = wizard.GetCurrentPage();
        first = page->FindWindow(wizardDlg::kTitleItemId)->GetLabel().ToStdString();
        firstFont = page->FindWindow(wizardDlg::kTitleItemId)->GetFont();
        firstOther = page->FindWindow(kOtherText)->GetLabel().ToStdString();
        clickOn(user, nextButton(wizard));
        page = wizard.GetCurrentPage();
        last = page->FindWindow(wizardDlg::kTitleItemId)->GetLabel().ToStdString();
        lastFont = page->FindWindow(wizardDlg::kTitleItemId)->GetFont();
    });
    EXPECT_EQ(first, "Welcome to the Terrain Import Wizard");
    EXPECT_EQ(last, "Completing the Terrain Import Wizard");
    EXPECT_EQ(firstOther, "text of page 0");
    for (const wxFont& font : {firstFont, lastFont}) {
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(font.GetPointSize(), 11);
        EXPECT_EQ(font.GetFaceName().ToStdString(), host::substituteFontFace("Verdana Bold"));
    }
    EXPECT_EQ(host::substituteFontFace("Verdana Bold"), "DejaVu Sans");
}

TEST_F(WizardDialogTest, AMiddlePageKeepsItsTitleItem)
{
    FivePageWizard dialog;
    fillRoute(dialog.routes, {});
    std::string middle;
    run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        clickOn(user, nextButton(wizard));
        middle = wizard.GetCurrentPage()->FindWindow(wizardDlg::kTitleItemId)->GetLabel().ToStdString();
    });
    EXPECT_EQ(middle, "page title 1");
}

namespace {

// Without routes the wizard has the pages it says and moves one at a time.
class ThreePageWizard : public FivePageWizard {
public:
    ThreePageWizard() { setRoutes(nullptr); }
    int getPageCount() const override { return 3; }
};

} // namespace

TEST_F(WizardDialogTest, WithoutRoutesTheWizardMovesPageByPage)
{
    ThreePageWizard dialog;
    std::vector<int> seen;
    const int result = run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
        for (int click = 0; click < 2; ++click) {
            clickOn(user, nextButton(wizard));
            seen.push_back(shownTemplate(wizard));
        }
        clickOn(user, nextButton(wizard));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen, (std::vector<int>{1325, 1326}));
    EXPECT_EQ(dialog.applied, (std::vector<int>{0, 1, 2}));
}

namespace {

// A wizard whose first and last pages carry a side picture item 120 pixels
// wide and 200 high.
class PicturedWizard : public FivePageWizard {
public:
    void buildPage(int page, wxWindow* window) override
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (page == 0 || page == 4) {
            auto* side = new wxWindow(window, kSidePictureItemId, wxDefaultPosition, wxSize(120, 200));
            side->SetMinSize(wxSize(120, 200));
            side->SetBackgroundColour(*wxWHITE);
            row->Add(side, 0, wxALL, 4);
        }
        row->Add(new wxStaticText(window, kTitleItemId, "page title " + std::to_string(page)));
        window->SetSizer(row);
    }
    int16_t getBitmapId() const override { return bitmapId; }

    int16_t bitmapId = 77;
};

// A 40 x 20 picture: left half red, right half blue, its last four rows the
// grey of old 3D faces.
void writeSidePicture(const std::filesystem::path& folder, int id)
{
    std::filesystem::create_directories(folder / "bitmaps");
    wxImage image(40, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (y >= 16) {
                image.SetRGB(x, y, 192, 192, 192);
            } else if (x < 20) {
                image.SetRGB(x, y, 255, 0, 0);
            } else {
                image.SetRGB(x, y, 0, 0, 255);
            }
        }
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8((folder / "bitmaps" / (std::to_string(id) + ".png")).string()),
                               wxBITMAP_TYPE_PNG));
}

} // namespace

TEST_F(WizardDialogTest, TheSidePictureFillsTheItemsWidthKeepingItsProportion)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("wizardpicture");
    writeSidePicture(folder, 77);
    testing_support::ProgramFolderGuard program(folder.string() + "/");
    const uint32_t face = [] {
        const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
        return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue();
    }();
    struct Case {
        const char* what;
        int16_t id;
        bool drawn;
    };
    for (const Case& c : {Case{"picture 77", 77, true}, Case{"no picture of the number", 78, false}}) {
        SCOPED_TRACE(c.what);
        PicturedWizard dialog;
        dialog.bitmapId = c.id;
        fillRoute(dialog.routes, {1, 2, 3});
        std::vector<std::pair<std::string, uint32_t>> seen;
        run(dialog, [&](wxWizard& wizard, wxUIActionSimulator& user) {
            for (int step = 0; step < 2; ++step) {
                wxWindow* side = wizard.FindWindow(wizardDlg::kSidePictureItemId);
                ASSERT_NE(side, nullptr);
                side->Refresh();
                dialog_driving::settle(150);
                // The picture is 120 x 60 at the item's width: red and blue
                // above, the face colour below them, the item's own white
                // further down.
                const testing_support::Picture shown = testing_support::screenOf(*side);
                seen.emplace_back("left", shown.at(20, 20));
                seen.emplace_back("right", shown.at(100, 20));
                seen.emplace_back("grey", shown.at(60, 55));
                seen.emplace_back("below", shown.at(60, 100));
                if (step == 0) {
                    // The picture is read once for the whole wizard: the
                    // last page still shows it when its file is gone.
                    std::error_code ignored;
                    std::filesystem::remove(folder / "bitmaps" / (std::to_string(c.id) + ".png"), ignored);
                    clickOn(user, nextButton(wizard));
                }
            }
        });
        ASSERT_EQ(seen.size(), 8u);
        for (size_t i = 0; i < seen.size(); i += 4) {
            SCOPED_TRACE(i == 0 ? "first page" : "last page");
            EXPECT_EQ(seen[i].second, c.drawn ? 0xFF0000u : 0xFFFFFFu);
            EXPECT_EQ(seen[i + 1].second, c.drawn ? 0x0000FFu : 0xFFFFFFu);
            EXPECT_EQ(seen[i + 2].second, c.drawn ? face : 0xFFFFFFu);
            EXPECT_EQ(seen[i + 3].second, 0xFFFFFFu) << "the height keeps the picture's proportion";
        }
    }
}
