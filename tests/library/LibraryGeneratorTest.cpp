// Library generators: the tool's work in one transaction on the target, the
// outcome told once, a cancel rolled back quietly; the import's remembered
// choice between replacing and appending.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/VixException.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryGenerator.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"

namespace fs = std::filesystem;
using testing_support::ReportWatch;

namespace {

// Report codes the tests count: run() reports the first after success and the second after a
// failure the tool recorded.
constexpr int kDoneMessage = 272032287;
constexpr int kFailedMessage = 272032175;

// Stores materials into the target; how it ends is the test's to say.
class MaterialGenerator : public LibraryGenerator {
public:
    // Cancelled and Failing leave generate() by an exception; Recorded returns normally with the
    // failure noted in the base class's fields.
    enum class Ending { Normally, Cancelled, Failing, Recorded };
    explicit MaterialGenerator(bool ready, Ending ending = Ending::Normally) : mReady(ready), mEnding(ending) {}

    bool prepare() override { return mReady; }
    // Both materials are stored before the ending is chosen, so a rollback has two rows to undo
    // and a commit has two to keep.
    void generate() override
    {
        LibraryDatabase* database = openTarget();
        for (const char* name : {"Oak", "Ash"}) {
            auto object = std::make_shared<matDesc>();
            object->setName(name);
            libObjectElement element(object, true);
            element.setName(name);
            element.setKind(8);
            database->storeLibraryObject(element);
        }
        // The code kVixCancelled is what marks this as a cancel: run() swallows it, while the
        // runtime_error below reaches the caller.
        if (mEnding == Ending::Cancelled) {
            throw VixException(__FILE_NAME__, __LINE__, kVixCancelled);
        }
        if (mEnding == Ending::Failing) {
            throw std::runtime_error("disk gone");
        }
        if (mEnding == Ending::Recorded) {
            mFailed = 1;
            mErrorText = "two items skipped";
        }
    }
    // Counts calls, so a test can tell that finish() ran exactly once, or not at all after a
    // cancel.
    void finish() override { ++finished; }
    int finished = 0;

private:
    bool mReady;
    Ending mEnding;
};

// Gives each test its own folder, preferences and data path. Member order matters: mRoot is
// initialised before mData, which builds its path from it.
class LibraryGenerators : public testing::Test {
protected:
    LibraryGenerators()
        : mRoot(testing_support::makeTempFolder("library_generator")), mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        // Ends any manager left from earlier tests before the paths change, so none carries on
        // with the old ones.
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
        mTarget = (mRoot / "target.brolt").string();
    }
    // The body runs before the members are destroyed, so the manager ends while this test's
    // preferences and environment are still in place.
    ~LibraryGenerators() override { LibraryDatabaseManager::terminate(); }

    // Opens the target anew on each call, so it counts what the run left in the file, not what a
    // generator still holds.
    int rows()
    {
        LibraryDatabase database(mTarget);
        return database.getElementCount();
    }

    fs::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
    std::string mTarget;
};

TEST_F(LibraryGenerators, ARunStoresEverythingInOneTransactionAndSaysSoOnce)
{
    {
        // The inner block ends this watch before the second one starts, and leaves no target file
        // behind for the real run.
        MaterialGenerator refused(false);
        ReportWatch watch;
        refused.run(mTarget);
        EXPECT_TRUE(refused.getTargetPath().empty()) << "prepare false sets no target";
        EXPECT_FALSE(fs::exists(mTarget)) << "and opens no database";
        EXPECT_TRUE(watch.added().empty());
    }
    MaterialGenerator generator(true);
    ReportWatch watch;
    generator.run(mTarget);
    EXPECT_EQ(generator.finished, 1);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(watch.countCode(kDoneMessage), 1);
    EXPECT_EQ(watch.countCode(kFailedMessage), 0);
}

TEST_F(LibraryGenerators, CancelsAndFailuresLeaveTheDatabaseAsItWas)
{
    {
        // The three cases share one target file, so their order matters: the two that must leave 0
        // rows come before the one that commits 2.
        MaterialGenerator cancelled(true, MaterialGenerator::Ending::Cancelled);
        ReportWatch watch;
        EXPECT_NO_THROW(cancelled.run(mTarget));
        EXPECT_EQ(rows(), 0) << "a cancel rolls everything back";
        EXPECT_EQ(cancelled.finished, 0);
        EXPECT_TRUE(watch.added().empty()) << "and tells nothing";
    }
    {
        MaterialGenerator failing(true, MaterialGenerator::Ending::Failing);
        ReportWatch watch;
        // Unlike a cancel, the exception passes out of run(), yet the rows are rolled back just
        // the same.
        EXPECT_THROW(failing.run(mTarget), std::runtime_error);
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(watch.countCode(kDoneMessage), 0);
    }
    {
        MaterialGenerator recorded(true, MaterialGenerator::Ending::Recorded);
        ReportWatch watch;
        recorded.run(mTarget);
        EXPECT_EQ(rows(), 2) << "a failure the tool records itself is committed";
        EXPECT_EQ(watch.countCode(kFailedMessage), 1);
        EXPECT_EQ(watch.count("two items skipped"), 1);
        EXPECT_EQ(watch.countCode(kDoneMessage), 0);
    }
}

TEST(ImportLibraryOptions, TheLastConfirmedChoiceIsOfferedNext)
{
    // The choice outlives a single call, so this expects that nothing earlier in the process has
    // remembered another one. It is put back further down.
    const int kept = import_library_options::rememberedChoice();
    EXPECT_EQ(kept, import_library_options::kReplace) << "the first import of a run offers Replace";
    import_library_options::rememberChoice(import_library_options::kAppend);
    EXPECT_EQ(import_library_options::rememberedChoice(), import_library_options::kAppend);
    // 7 is not an offered choice: the result falls back to Replace and does not stay at the Append
    // remembered just before.
    import_library_options::rememberChoice(7);
    EXPECT_EQ(import_library_options::rememberedChoice(), import_library_options::kReplace);
    import_library_options::rememberChoice(kept);
    // The percent signs and "%1%" in the name look like format placeholders; they must come out
    // unchanged in the question.
    EXPECT_EQ(import_library_options::questionText("100% Oak %1%"),
              "A version of the library '100% Oak %1%' already exists.  Choose between the following import options:");
}

} // namespace
