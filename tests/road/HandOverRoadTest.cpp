// A second start of the real program beside a running one: it hands its file
// over and ends, it warns without a file, and it runs beside the first when
// asked to.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

int countWindows(road::RoadSession& session, const std::string& pattern)
{
    const std::regex match(pattern);
    int count = 0;
    for (const std::string& name : session.visibleWindowNames()) {
        count += std::regex_search(name, match) ? 1 : 0;
    }
    return count;
}

bool waitForWindowCount(road::RoadSession& session, const std::string& pattern, int count,
                        std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (countWindows(session, pattern) == count) {
            return true;
        }
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A user library of one material filed under "Floors", as a friend would
// send it; whether it was written.
bool writeFriendsLibrary(const fs::path& path, const std::string& name)
{
    fs::create_directories(path.parent_path());
    LibraryDatabase database(path.string());
    database.setCategoryId(UserCategory);
    auto view = database.loadLibraryView(1);
    if (view == nullptr) {
        return false;
    }
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    libObjectElement element(material, true);
    element.setName(name);
    element.setKind(8);
    {
        LibraryDatabaseTransaction transaction(database);
        view->addItem(database.storeLibraryObject(element), {"Floors"});
        transaction.commit();
    }
    database.storeLibraryView(1, std::move(view));
    return true;
}

// The names of a library file's elements.
std::vector<std::string> elementNames(const fs::path& path)
{
    LibraryDatabase database(path.string());
    std::vector<std::string> names;
    for (const auto& [id, name] : database.getElementNames()) {
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(HandOverRoad, ASecondStartHandsItsFileToTheRunningCopy)
{
    road::RoadSession session("road-handover");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path log = home / ".local/share/Olvaro/Message Log.txt";
    // The registration switch ran before the first start: it registered
    // the three types for this program without asking, and ended.
    ASSERT_TRUE(session.startProgram());
    const fs::path applications = home / ".local/share/applications";
    for (const char* id : {"Tovel.Plan.9.0", "Tovel.Library.9.0", "Tovel.Zipped.library9.0"}) {
        const std::string entry = testing_support::readFile(applications / (std::string(id) + ".desktop"));
        EXPECT_NE(entry.find(std::string("Exec=\"") + OLVARO_PROGRAM + "\" %f"), std::string::npos) << id;
    }
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    const int launchChecks = occurrences(testing_support::readFile(log), "Checking for multiple launch");

    // A second start with a file: the running copy opens it, the second ends.
    const fs::path plan = session.folder() / "plans" / "handed over.plan";
    fs::create_directories(plan.parent_path());
    fs::copy_file(fs::path(OLVARO_TEST_SOURCE_DIR) / "document/data/three-floors.plan", plan);
    pid_t second = session.startSecondProgram({plan.string()});
    ASSERT_GT(second, 0);
    const auto handed = session.waitForExit(second, 30s);
    ASSERT_TRUE(handed.has_value()) << "the second copy did not end";
    EXPECT_EQ(*handed, 0);
    EXPECT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [handed over: Floor Plan]", 20s))
        << session.windowName(*frame);
    EXPECT_EQ(occurrences(testing_support::readFile(log), "Checking for multiple launch"), launchChecks + 1);
    EXPECT_EQ(countWindows(session, "^Olvaro 9\\.0"), 1);

    // Without a file the second copy warns and ends; the first goes on.
    second = session.startSecondProgram();
    const auto warning = session.waitForWindow("^Olvaro$", 30s);
    ASSERT_TRUE(warning.has_value()) << "no warning of the running copy";
    session.settle(1000ms);
    session.xdotool({"windowactivate", "--sync", *warning});
    session.keys({"Return"});
    const auto warned = session.waitForExit(second, 20s);
    ASSERT_TRUE(warned.has_value()) << "the second copy did not end after its warning";
    EXPECT_TRUE(session.programRunning());

    // "multi" runs a second frame beside the first.
    second = session.startSecondProgram({"--multi"});
    EXPECT_TRUE(waitForWindowCount(session, "^Olvaro 9\\.0", 2, 30s));
    session.stopClient(second);
    EXPECT_TRUE(waitForWindowCount(session, "^Olvaro 9\\.0", 1, 10s));

    // With Ctrl held a second frame starts too.
    session.xdotool({"keydown", "ctrl"});
    second = session.startSecondProgram();
    const bool twoFrames = waitForWindowCount(session, "^Olvaro 9\\.0", 2, 30s);
    session.xdotool({"keyup", "ctrl"});
    EXPECT_TRUE(twoFrames) << "Ctrl held did not start a second frame";
    session.stopClient(second);

    // "reg" with "multi" registers again and ends without a window.
    fs::remove(applications / "Tovel.Plan.9.0.desktop");
    second = session.startSecondProgram({"--multi", "--reg"});
    const std::optional<int> registered = session.waitForExit(second, 20s);
    ASSERT_TRUE(registered.has_value());
    EXPECT_EQ(*registered, 0) << "a start that registered the file types ends as a success";
    EXPECT_TRUE(fs::exists(applications / "Tovel.Plan.9.0.desktop"));
    EXPECT_EQ(countWindows(session, "^Olvaro 9\\.0"), 1);
    EXPECT_TRUE(session.programRunning());
}

// A library file handed to the running copy (as a double click on it in the
// file manager does) is imported into the import library and the library
// browser shows; a damaged one is refused with its reason and its path, and
// the import library keeps what it had.
TEST(HandOverRoad, AHandedOverLibraryIsImportedAndTheBrowserShowsADamagedOneIsRefused)
{
    road::RoadSession session("road-handover-library");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path home = session.folder() / "home";
    const fs::path log = home / ".local/share/Olvaro/Message Log.txt";
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();

    const fs::path library = session.folder() / "mail" / "Friend.brolt";
    ASSERT_TRUE(writeFriendsLibrary(library, "Handed Oak"));
    pid_t second = session.startSecondProgram({library.string()});
    ASSERT_GT(second, 0);
    const auto handed = session.waitForExit(second, 30s);
    ASSERT_TRUE(handed.has_value()) << "the second copy did not end";
    EXPECT_EQ(*handed, 0);
    // The docked browser shows its categories, the import library's chosen.
    std::optional<road::TextMatch> user;
    const auto docked = session.screenshotWhen([&](const road::Screenshot& shot) {
        user = road::findText(shot, "User Libraries", road::Rect{shot.width / 2, 0, shot.width, shot.height / 3});
        return user.has_value();
    });
    EXPECT_TRUE(docked.has_value() && user.has_value()) << "no docked library browser after the hand-over: "
                                                        << road::otherWindows(session);
    const std::optional<fs::path> imported = road::findFileBelow(home, "Import.brolt");
    ASSERT_TRUE(imported.has_value()) << "no import library";
    EXPECT_EQ(elementNames(*imported), std::vector<std::string>{"Handed Oak"});

    // A file of the library's name that is no library: its reason and its
    // path are told, and the import library is as it was.
    const fs::path damaged = session.folder() / "mail" / "Broken.brolt";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a library at all, only some words";
        ASSERT_TRUE(out.good());
    }
    second = session.startSecondProgram({damaged.string()});
    ASSERT_GT(second, 0);
    ASSERT_TRUE(session.waitForExit(second, 30s).has_value()) << "the second copy did not end";
    // The database's own complaint, the import's reason, then the path
    // refused: each an error message, taken with Return.
    int told = 0;
    while (const auto message = session.waitForWindow("^Error$", told == 0 ? 20s : 5s)) {
        session.settle(500ms);
        session.xdotool({"windowactivate", "--sync", *message});
        session.keys({"Return"});
        session.settle();
        if (++told > 5) {
            break;
        }
    }
    EXPECT_GE(told, 2) << "the refusal was not told";
    // The log wraps its messages' lines.
    std::string logged = testing_support::readFile(log);
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    EXPECT_NE(logged.find("The library file " + damaged.string() + " cannot be imported"), std::string::npos);
    EXPECT_NE(logged.find("The file " + damaged.string() + " could not be opened"), std::string::npos);
    EXPECT_EQ(elementNames(*imported), std::vector<std::string>{"Handed Oak"});
    EXPECT_TRUE(session.programRunning());
}
