// Help > About in the real program: a two-page sheet over the frame with the
// product's name, version, build and build date, a single "OK" button, and the
// maker's web links on its second page; and the build date's month names.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "app/frameWindow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/aboutDlg.h"
#include "foundation/Units.h"
#include "shell/ServerSettings.h"
#include "shell/CommandIds.h"

using testing_support::pumpEventsUntil;

namespace {

std::string itemText(wxWindow* page, int id)
{
    wxWindow* item = page != nullptr ? page->FindWindow(id) : nullptr;
    return item != nullptr ? item->GetLabel().utf8_string() : "<missing>";
}

} // namespace

TEST(AboutBoxRun, HelpAboutShowsTheProgramAndTheMakersLinksWithOneOkButton)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    std::string caption;
    std::vector<std::string> tabs;
    std::vector<std::string> buttons;
    std::string version;
    std::string build;
    std::string buildDate;
    std::string notice;
    bool boldVersion = false;
    std::string moreInformation;
    std::string firstLink;
    bool ownedByFrame = false;
    bool closed = false;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        const testing_support::WhenShown<aboutDlg> look([&](aboutDlg& shown) {
            aboutDlg* box = &shown;
            caption = box->GetTitle().utf8_string();
            ownedByFrame = box->GetParent() == gFrameWindow;
            wxNotebook* book = box->getSheetBook();
            for (size_t i = 0; book != nullptr && i < book->GetPageCount(); ++i) {
                tabs.push_back(book->GetPageText(i).utf8_string());
            }
            for (wxWindow* child : box->GetChildren()) {
                if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && button->IsShown()) {
                    buttons.push_back(button->GetLabel().utf8_string());
                }
            }
            wxWindow* first = box->getPageNativeWindow(0);
            version = itemText(first, aboutDlg::kVersionItem);
            if (wxWindow* item = first != nullptr ? first->FindWindow(aboutDlg::kVersionItem) : nullptr) {
                boldVersion = item->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
            }
            build = itemText(first, aboutDlg::kBuildItem);
            buildDate = itemText(first, aboutDlg::kBuildDateItem);
            notice = itemText(first, aboutDlg::kTrademarkItem);
            // The second page is made when it is first shown.
            book->SetSelection(1);
            pumpEventsUntil([&] { return box->getPageNativeWindow(1)->FindWindow(aboutDlg::kWebLink1Item); }, 2000);
            wxWindow* second = box->getPageNativeWindow(1);
            moreInformation = itemText(second, aboutDlg::kMoreInformationItem);
            if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(second->FindWindow(aboutDlg::kWebLink1Item))) {
                firstLink = link->GetURL().utf8_string();
            }
            // The one button ends the box.
            testing_support::clickControl(*box, wxID_CANCEL);
        });
        testing_support::sendMenuCommand(*gFrameWindow, kCommandAbout);
        closed = testing_support::findShownTopLevel<aboutDlg>() == nullptr;
    });

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(caption, "About Olvaro");
    EXPECT_TRUE(ownedByFrame);
    EXPECT_EQ(tabs, (std::vector<std::string>{"About", "More Information"}));
    EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(version, "Olvaro 9.0");
    EXPECT_TRUE(boldVersion);
    EXPECT_EQ(build, "Build: 9.6.1.1");
    EXPECT_EQ(buildDate, getBuildDateText());
    EXPECT_TRUE(std::regex_match(buildDate, std::regex("[A-Z][a-z]+ [ 0-9][0-9], [0-9]{4}"))) << buildDate;
    EXPECT_EQ(notice.rfind("Olvaro is a trademark of ", 0), 0u) << notice;
    EXPECT_EQ(moreInformation, "For more information about Olvaro, visit our website at:");
    EXPECT_EQ(firstLink, getMakerWebAddress("/"));
    EXPECT_TRUE(closed);
}

TEST(AboutBoxDate, TheBuildDateNamesItsMonthAndKeepsTheDaysBlank)
{
    struct Case {
        const char* compiled;
        const char* shown;
        int reports;
    };
    const Case cases[] = {
        {"Jan 31 2026", "January 31, 2026", 0},
        {"Dec 17 2026", "December 17, 2026", 0},
        {"Mar  5 2027", "March  5, 2027", 0},
        {"Sep  1 2030", "September  1, 2030", 0},
        {"Xyz 10 2026", "Error 10, 2026", 1},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch(true);
        EXPECT_EQ(formatBuildDate(c.compiled), c.shown) << c.compiled;
        EXPECT_EQ(watch.count("314007832"), c.reports) << c.compiled;
    }
}
