// How the frame turns paths into documents to open: names without an
// extension, dropped files, recent-file items and New Plan's template.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/mdi.h>
#include <wx/menu.h>

#include "FrameTestSupport.h"
#include "app/FrameDialogs.h"
#include "dialogs/FileChooser.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "foundation/Units.h"
#include "error/MessageLog.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "common/TestSupport.h"

using testing_support::HookGuard;
using testing_support::OpenFrame;

namespace {

// The paths of the "Opening plan" lines written since the log had the given size.
std::vector<std::string> openedPaths(size_t since)
{
    const std::string text = testing_support::readFile(getMessageLog().getPath()).substr(since);
    std::vector<std::string> paths;
    const std::regex line(R"(Opening plan (.*) \(\d{1,2}/\d{1,2}/\d{4} )");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        paths.push_back((*it)[1].str());
    }
    return paths;
}

bool send23484(frameWindow* frame)
{
    wxCommandEvent command(wxEVT_MENU, 23484);
    return frame->ProcessWindowEvent(command);
}

size_t logSize()
{
    return testing_support::readFile(getMessageLog().getPath()).size();
}

} // namespace

TEST(FrameFiles, APathWithoutAnExtensionOpensThePlanFileOfThatName)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    const size_t start = logSize();
    EXPECT_FALSE(frame->openFile("/plans/house", false));
    EXPECT_FALSE(frame->openFile("/plans/barn.", false));
    EXPECT_FALSE(frame->openFile("/plans/shed.plan", false));
    EXPECT_FALSE(frame->openFile("", false));
    EXPECT_EQ(openedPaths(start),
              (std::vector<std::string>{"/plans/house.plan", "/plans/barn.plan", "/plans/shed.plan"}));
}

TEST(FrameFiles, OpenPlanAsksThePlanFileChooserAndOpensItsAnswer)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    std::vector<FileChoice> asked;
    std::string answer;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice);
        path = answer;
        return !answer.empty();
    });
    const size_t start = logSize();
    // Cancelled: nothing is opened.
    EXPECT_FALSE(frame->openFileDialog());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, kChooseFileOpen);
    EXPECT_NE(asked[0].filter.find("*.plan"), std::string::npos);
    EXPECT_TRUE(openedPaths(start).empty());
    // A chosen file is opened (here it does not exist, so it is refused).
    answer = "/plans/chosen.plan";
    EXPECT_FALSE(frame->openFileDialog());
    EXPECT_EQ(openedPaths(start), (std::vector<std::string>{"/plans/chosen.plan"}));
}

TEST(FrameFiles, DroppedFilesOpenOnceEachInByteOrderOfTheirPaths)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    const size_t start = logSize();
    // The event owns the array of names.
    auto* files = new wxString[5]{"/plans/b.plan", "/plans/old.pl3", "/plans/a.plan", "/plans/old.pl1", "/plans/B.plan"};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 5, files);
    frame->onDropFiles(drop);
    EXPECT_EQ(openedPaths(start), (std::vector<std::string>{"/plans/B.plan", "/plans/a.plan", "/plans/b.plan",
                                                            "/plans/old.pl1"}));
}

TEST(FrameFiles, RecentItemsOpenThePathAfterTheirNumber)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    file->Append(23501, "&1 /plans/one.plan");
    file->Append(23510, "&10 /plans/ten.plan");
    file->Append(23600, "&100 /plans/hundred 2.plan");
    file->Append(23502, "&2");
    const size_t start = logSize();
    // Gone files resolve to nothing and open nothing; the label is what counts.
    testing_support::makeTempFolder("unused");
    for (int id : {23501, 23510, 23600}) {
        EXPECT_FALSE(frame->openRecentFile(id));
    }
    EXPECT_TRUE(openedPaths(start).empty());
    EXPECT_FALSE(frame->openRecentFile(23502));
    EXPECT_FALSE(frame->openRecentFile(23555));

    const auto folder = testing_support::makeTempFolder("recent-open");
    const std::string ten = (folder / "ten 10.plan").string();
    testing_support::writeFile(ten, "x");
    file->Append(23511, wxString::FromUTF8("&11 " + ten));
    EXPECT_FALSE(frame->openRecentFile(23511));
    EXPECT_EQ(openedPaths(start), (std::vector<std::string>{ten}));
}

TEST(FrameFiles, NewPlanFromATemplateLeavesTheTemplatePreferenceAsItWas)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    getPrefMgr().setText(125, "/templates/default.plan");
    std::string seenCategory = "unset";
    const bool cancel = true;
    HookGuard style(setPlanStyleRunner, [&](const std::string& category, std::string& path) {
        seenCategory = category;
        path = "/templates/deck.plan";
        return !cancel;
    });
    EXPECT_FALSE(frame->newPlanFromTemplate("Template Decks"));
    EXPECT_EQ(seenCategory, "Template Decks");
    EXPECT_EQ(getPrefMgr().getText(125), "/templates/default.plan");
    // Template decks ask for their own category.
    seenCategory = "unset";
    EXPECT_TRUE(send23484(frame.get()));
    EXPECT_EQ(seenCategory, "Template Decks");
}

// New Plan from a chosen template answers whether the plan was made: with
// every view of the table taken it is refused and says so; the template
// preference is put back either way.
TEST(FrameFiles, NewPlanFromATemplateAnswersWhetherThePlanWasMade)
{
    OpenFrame frame;
    testing_support::PreferencesGuard preferences;
    // A new plan's defaults set the pick distance and the units of the program.
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::ReportWatch watch;
    getPrefMgr().setText(125, "/templates/default.plan");
    HookGuard style(setPlanStyleRunner, [](const std::string&, std::string& path) {
        path = "/templates/deck.plan";
        return true;
    });
    struct TakeEveryView {
        TakeEveryView()
        {
            for (int i = 0; i < kMaxViews; ++i) {
                if (!getViewSlot(i)->isWindowValid()) {
                    getViewSlot(i)->setOpen(true);
                    taken.push_back(i);
                }
            }
        }
        ~TakeEveryView()
        {
            for (const int i : taken) {
                getViewSlot(i)->setOpen(false);
            }
        }
        std::vector<int> taken;
    };
    {
        const TakeEveryView full;
        EXPECT_FALSE(frame->newPlanFromTemplate(""));
        EXPECT_EQ(watch.countCode(272012035), 1);
    }
    EXPECT_EQ(getPrefMgr().getText(125), "/templates/default.plan");
    EXPECT_TRUE(getChildWindows().empty());

    // The new plan is made from the chosen template: here one that is
    // missing, so the plan comes from the defaults after the warning that
    // names it.
    getPrefMgr().setFlag(kPrefMetric, false);
    EXPECT_TRUE(frame->newPlanFromTemplate(""));
    EXPECT_EQ(getChildWindows().size(), 1u);
    EXPECT_EQ(getPrefMgr().getText(125), "/templates/default.plan");
    EXPECT_EQ(watch.countCode(272011641), 1);
    EXPECT_EQ(watch.count("/templates/deck.plan"), 1);
    for (mdiWindow* child : getChildWindows()) {
        child->getNativeFrame()->Destroy();
    }
    testing_support::pumpEventsUntil([] { return getChildWindows().empty(); }, 3000);
}
