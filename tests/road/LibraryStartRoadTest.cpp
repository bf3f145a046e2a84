// The libraries at the real program's start: a fresh home gets its user,
// import and export libraries, and a damaged library among the manufacturer
// libraries neither stops the start nor is changed.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/SQL.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> findFile(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == name) {
            return it->path();
        }
    }
    return std::nullopt;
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
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "libraries.png"));
    EXPECT_TRUE(session.programRunning());

    const std::pair<const char*, int> fixed[] = {{"User_Library.brolt", 0}, {"Import.brolt", 1}, {"Export.brolt", 2}};
    for (const auto& [name, category] : fixed) {
        const auto path = findFile(home, name);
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
