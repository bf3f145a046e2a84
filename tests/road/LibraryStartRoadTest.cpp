// The libraries at the real program's start: a fresh home gets its user,
// import and export libraries, and a damaged library among the manufacturer
// libraries neither stops the start nor is changed.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/SQL.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string loggedText(const fs::path& home)
{
    const auto log = road::findFileBelow(home, "Message Log.txt");
    if (!log) {
        return {};
    }
    std::string logged = testing_support::readFile(*log);
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    return logged;
}

// A file that looks like a library and is none.
const std::string kDamagedBytes = "SQLite format 3" + std::string(4000, '\x5A');

// Writes the damaged library, starts the program and answers its messages:
// the main frame once the start got past the library, which was reported
// once, by name; none when the program did not start.
std::optional<std::string> startPastDamagedLibrary(road::RoadSession& session, const fs::path& damaged)
{
    fs::create_directories(damaged.parent_path());
    testing_support::writeFile(damaged, kDamagedBytes);
    if (!session.startProgram()) {
        return std::nullopt;
    }
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    if (!frame) {
        return std::nullopt;
    }
    session.settle();
    EXPECT_EQ(road::answerMessages(session, 10s), std::vector<std::string>{"Error"}) << "one report, of the damaged library";
    // The start-up options come once the report is answered.
    session.closeStartupOptions(10s);
    const std::string logged = loggedText(session.folder() / "home");
    EXPECT_NE(logged.find(damaged.filename().string()), std::string::npos) << "the report names the file:\n" << logged;
    return frame;
}

} // namespace

TEST(LibraryStartRoad, AFreshHomeGetsItsLibrariesAndADamagedLibraryStopsNothing)
{
    road::RoadSession session("road-libraries");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path damaged = home / ".local/share/Olvaro/Manufacturer Libraries" / "Damaged.brolt";
    const auto frame = startPastDamagedLibrary(session, damaged);
    ASSERT_TRUE(frame.has_value()) << "the program did not start past its damaged library";
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "libraries.png"));
    EXPECT_TRUE(session.programRunning());

    const std::pair<const char*, int> fixed[] = {{"User_Library.brolt", 0}, {"Import.brolt", 1}, {"Export.brolt", 2}};
    for (const auto& [name, category] : fixed) {
        const auto path = road::findFileBelow(home, name);
        ASSERT_TRUE(path.has_value()) << name << " was not made";
        auto connection = SQL::Connection::createConnection(path->string());
        EXPECT_EQ(connection->get_user_version(), 15) << name;
        EXPECT_EQ(SQL::Query(connection, "SELECT CategoryId FROM GlobalData;").get_int(0), category) << name;
    }
    EXPECT_EQ(testing_support::readFile(damaged), kDamagedBytes) << "the damaged library is left as it was";

    const auto status = road::exitWithFileMenu(session, *frame);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(testing_support::readFile(damaged), kDamagedBytes);
}

TEST(LibraryStartRoad, ADamagedExportLibraryIsReportedKeptAndTheProgramStarts)
{
    road::RoadSession session("road-damaged-export");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path libraries = home / "Olvaro 9.0 Data" / "Database Libraries";
    const fs::path damaged = libraries / "Export.brolt";
    const auto frame = startPastDamagedLibrary(session, damaged);
    ASSERT_TRUE(frame.has_value()) << "the program did not start past its damaged export library";
    EXPECT_TRUE(session.programRunning());
    EXPECT_TRUE(fs::is_regular_file(libraries / "User_Library.brolt"));
    EXPECT_TRUE(fs::is_regular_file(libraries / "Import.brolt"));

    const auto status = road::exitWithFileMenu(session, *frame);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(testing_support::readFile(damaged), kDamagedBytes) << "the damaged library is left as it was";
}
