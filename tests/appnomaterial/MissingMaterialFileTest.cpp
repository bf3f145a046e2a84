// A run of the program whose data folder has no readable "material.dat".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "shell/AppPaths.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageLog.h"
#include "foundation/Units.h"

namespace fs = std::filesystem;

namespace {

// Points the program at another data folder for its lifetime.
class ProgramFolderGuard {
public:
    // The initializer reads the present folder before the body sets the new one, so mWas holds the
    // old path for the destructor to put back.
    explicit ProgramFolderGuard(const std::string& folder) : mWas(getProgramFolder()) { setProgramFolder(folder); }
    ~ProgramFolderGuard() { setProgramFolder(mWas); }
    ProgramFolderGuard(const ProgramFolderGuard&) = delete;
    ProgramFolderGuard& operator=(const ProgramFolderGuard&) = delete;

private:
    std::string mWas;
};

// The tab must stand directly before the text and callers end it with a newline, so "Bootstrap\n"
// matches only where the message is exactly that word, not a longer line containing it.
bool logHas(const std::string& log, const std::string& line)
{
    return log.find("\t" + line) != std::string::npos;
}

} // namespace

TEST(ProgramRun, WithoutMaterialFileStopsAfterTheWarning)
{
    // The run loads the preferences and takes the unit system they name.
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    // The program's data files, all but "material.dat".
    const fs::path data = testing_support::makeTempFolder("data-without-material");
    for (const fs::directory_entry& entry : fs::directory_iterator(OLVARO_SOURCE_DATA_DIR)) {
        // The comparison is exact, in lower case, although the box checked below spells the name
        // 'Material.dat'.
        if (entry.path().filename() != "material.dat") {
            fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    // Set only once the copy is complete, and undone before the unit and preference guards, since
    // locals are destroyed in reverse order.
    ProgramFolderGuard folder(data.string());
    testing_support::ReportWatch watch;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([] {});

    EXPECT_FALSE(run.scriptRan);
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes.front().text, "Could not find the file 'Material.dat'.");
    EXPECT_EQ(run.boxes.front().caption, "Olvaro");

    const std::string log = testing_support::readFile(getMessageLog().getPath());
    EXPECT_TRUE(logHas(log, "Bootstrap\n"));
    EXPECT_TRUE(logHas(log, "Initializing error reporting system\n"));
    // These lines belong to stages after the stop; the streamed text names the one that turned up.
    for (const char* later : {"Initializing library browser\n", "Initializing toolbars\n", "Building windows\n",
                              "Done initializing application\n"}) {
        EXPECT_FALSE(logHas(log, later)) << later;
    }
    for (const char* shutdown : {"Closing down copy manager\n", "Terminating help manager\n",
                                 "Clearing frame reference\n"}) {
        EXPECT_FALSE(logHas(log, shutdown)) << shutdown;
    }
    // The text is cut at the parenthesis, so whatever follows it may vary.
    EXPECT_NE(log.find("\t=== Ending Session ("), std::string::npos);
}
