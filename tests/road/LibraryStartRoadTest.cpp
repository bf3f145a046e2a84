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

} // namespace

TEST(LibraryStartRoad, AFreshHomeGetsItsLibrariesAndADamagedLibraryStopsNothing)
{
    road::RoadSession session("road-libraries");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path manufacturers = home / ".local/share/Olvaro/Manufacturer Libraries";
    fs::create_directories(manufacturers);
    const fs::path damaged = manufacturers / "Damaged.brolt";
    const std::string bytes = "SQLite format 3" + std::string(4000, '\x5A');
    testing_support::writeFile(damaged, bytes);

    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the program did not start past its damaged library";
    session.settle();
    // The damaged library is reported; every message is answered with Return.
    EXPECT_EQ(road::answerMessages(session, 10s), std::vector<std::string>{"Error"}) << "one report, of the damaged library";
    const std::string logged = loggedText(home);
    EXPECT_NE(logged.find("Damaged.brolt"), std::string::npos) << "the report names the file:\n" << logged;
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
    EXPECT_EQ(testing_support::readFile(damaged), bytes) << "the damaged library is left as it was";

    session.xdotool({"windowactivate", "--sync", *frame});
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"x"});
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(testing_support::readFile(damaged), bytes);
}

TEST(LibraryStartRoad, ADamagedExportLibraryIsReportedKeptAndTheProgramStarts)
{
    road::RoadSession session("road-damaged-export");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path libraries = home / "Olvaro 9.0 Data" / "Database Libraries";
    fs::create_directories(libraries);
    const fs::path damaged = libraries / "Export.brolt";
    const std::string bytes = "SQLite format 3" + std::string(4000, '\x5A');
    testing_support::writeFile(damaged, bytes);

    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the program did not start past its damaged export library";
    session.settle();
    EXPECT_EQ(road::answerMessages(session, 10s), std::vector<std::string>{"Error"}) << "one report, of the damaged library";
    const std::string logged = loggedText(home);
    EXPECT_NE(logged.find("Export.brolt"), std::string::npos) << "the report names the file:\n" << logged;
    EXPECT_TRUE(session.programRunning());
    EXPECT_TRUE(fs::is_regular_file(libraries / "User_Library.brolt"));
    EXPECT_TRUE(fs::is_regular_file(libraries / "Import.brolt"));

    session.xdotool({"windowactivate", "--sync", *frame});
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"x"});
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(testing_support::readFile(damaged), bytes) << "the damaged library is left as it was";
}
