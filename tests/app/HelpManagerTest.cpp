// The manual opened at its contents or at a context's page; the help window
// itself is replaced by a viewer that notes what it was asked to show.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/HelpManager.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageCatalog.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/CommandIds.h"

using testing_support::HookGuard;

namespace {

class Help : public testing::Test {
protected:
    Help()
        : mProgram(testing_support::makeTempFolder("help")), mWas(getProgramFolder()),
          mViewer(HelpManager::setViewer,
                  [this](const std::string& book, int32_t context) {
                      mShown.emplace_back(book, context);
                      return context == -1 || context == mPageWithHelp;
                  }),
          mAnswers(host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& request) {
              std::string text = request.text;
              std::replace(text.begin(), text.end(), '\n', ' ');
              mBoxes.push_back(text);
              return mAnswer;
          })
    {
        // The message texts are read from the real program folder first.
        getMessageCatalog();
        setProgramFolder(mProgram.string() + "/");
    }
    ~Help() override { setProgramFolder(mWas); }

    void addBook() { testing_support::writeFile(mProgram / "Manual/Brenvik Help.htb", "book"); }

    std::filesystem::path mProgram;
    std::string mWas;
    std::vector<std::pair<std::string, int32_t>> mShown;
    int32_t mPageWithHelp = 12;
    std::vector<std::string> mBoxes;
    int mAnswer = host::kIdOk;
    MessageModeGuard mMode{kModeMessageBox};
    testing_support::IntPreferenceGuard mShowIds{10, 0};
    HookGuard<HelpManager::Viewer> mViewer;
    HookGuard<host::MessageBoxAnswerer> mAnswers;
};

} // namespace

TEST_F(Help, AMissingBookIsReportedByName)
{
    const size_t mark = getMessagingSystem().recordCount();
    EXPECT_FALSE(HelpManager::handleCommand(kCommandHelpContents, 0));
    // (A box of the same text shortly before is not shown again; the record
    // is kept either way.)
    const std::vector<MessageRecord> history = getMessagingSystem().historySince(mark);
    ASSERT_EQ(history.size(), 1u);
    std::string text = history.back().text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(history.back().code, 272003807);
    EXPECT_NE(text.find("The help file Brenvik Help.htb could not be found."), std::string::npos) << text;
    EXPECT_TRUE(mShown.empty());
}

TEST_F(Help, ContentsAndPagesOpenInTheBook)
{
    addBook();
    const std::string book = mProgram.string() + "/Manual/Brenvik Help.htb";
    EXPECT_EQ(HelpManager::getHelpFilePath(), book);
    EXPECT_TRUE(HelpManager::handleCommand(kCommandHelpContents, 0));
    EXPECT_TRUE(HelpManager::handleCommand(kCommandContextHelp, 12));
    EXPECT_FALSE(HelpManager::handleCommand(805, 12));
    EXPECT_EQ(mShown, (std::vector<std::pair<std::string, int32_t>>{{book, -1}, {book, 12}}));
    EXPECT_TRUE(mBoxes.empty());
    EXPECT_TRUE(HelpManager::wasWindowOpened());

    // A context without a page offers the contents; -1 asks nothing.
    mShown.clear();
    EXPECT_FALSE(HelpManager::showContextHelp(99));
    ASSERT_EQ(mBoxes.size(), 1u);
    EXPECT_NE(mBoxes[0].find("No help page was found for help topic 99."), std::string::npos) << mBoxes[0];
    EXPECT_EQ(mShown, (std::vector<std::pair<std::string, int32_t>>{{book, 99}, {book, -1}}));
    mBoxes.clear();
    mPageWithHelp = 0;
    EXPECT_TRUE(HelpManager::showContextHelp(-1));
    EXPECT_TRUE(mBoxes.empty());
}

TEST_F(Help, ShowingHelpIdsAsksFirstAndCancelStops)
{
    addBook();
    testing_support::IntPreferenceGuard showIds(10, 1);
    mAnswer = host::kIdCancel;
    EXPECT_FALSE(HelpManager::showContextHelp(12));
    ASSERT_EQ(mBoxes.size(), 1u);
    EXPECT_NE(mBoxes[0].find("Help topic number: 12"), std::string::npos) << mBoxes[0];
    EXPECT_TRUE(mShown.empty());
    // The book's absence is reported only after the number was shown.
    mAnswer = host::kIdOk;
    mBoxes.clear();
    std::filesystem::remove(mProgram / "Manual/Brenvik Help.htb");
    EXPECT_FALSE(HelpManager::showContextHelp(13));
    ASSERT_GE(mBoxes.size(), 1u);
    EXPECT_NE(mBoxes[0].find("Help topic number: 13"), std::string::npos);
    // (The same report shortly before is not shown twice, but it is kept.)
    ASSERT_FALSE(getMessagingSystem().history().empty());
    EXPECT_EQ(getMessagingSystem().history().back().code, 272003807);
}
