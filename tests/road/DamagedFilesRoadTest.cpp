// Files as a new user meets them in the real program: a plan closed and
// opened again from the recent list asks nothing about an auto-save copy
// that holds just the plan; a Save As that cannot write keeps the window's
// name and file; a plan cut to half its bytes, opened beside a changed plan,
// is reported once and leaves the program running and the other plan as it was,
// its change kept; a picture renamed to a plan is named itself as no plan; a
// plan whose sphere's stored geometry is damaged opens with what is wrong
// told and everything else in it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/PlanFileSurgery.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "road/SavedPlans.h"
#include "shape/ShapeObject.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The first file below the folder whose name is the given one.
std::optional<fs::path> findFile(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
        if (it->path().filename() == name) {
            return it->path();
        }
    }
    return std::nullopt;
}

// A new plan whose first floor holds a sphere of radius 30, one of radius
// 50 and a cylinder; "" when written, else why not.
std::string writeSolidsPlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (floor == nullptr) {
        return "no first floor";
    }
    for (const double radius : {30.0, 50.0}) {
        auto* sphere = new SphereObject();
        sphere->setCenter(Location3(radius * 3, 0, radius));
        sphere->setRadius(radius);
        sphere->update(0);
        floor->getPicture().addObject(sphere);
    }
    auto* cylinder = new CylinderObject();
    AxialSolidFrame frame;
    frame.radius = 20.0;
    frame.height = 40.0;
    cylinder->setParameters(frame);
    cylinder->update(0);
    floor->getPicture().addObject(cylinder);
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not saved";
}

} // namespace

using road::drawArrowLine;
using road::menu;

TEST(DamagedFilesRoad, RecentReopenSaveAsThatFailsACutPlanAndAPictureLeaveThePlansAsTheyWere)
{
    road::RoadSession session("road-damaged");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path kept = folder / "kept.plan";
    const std::string keptTitle = "Olvaro 9.0 - [kept: Floor Plan]";

    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s));
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const int midX = empty->width / 2;
    const int midY = empty->height / 2;

    // A line, saved as kept.plan; a second line, saved again (the plan now
    // has its backup folder).
    drawArrowLine(session, midX - 150, midY, midX + 150, midY + 60);
    menu(session, "f", "a");
    road::answerFileDialog(session, "^Save Plan File$", kept.string(), false);
    ASSERT_TRUE(session.waitForName(*frame, keptTitle, 15s)) << session.windowName(*frame);
    session.settle();
    drawArrowLine(session, midX - 150, midY - 100, midX + 150, midY - 60);
    menu(session, "f", "s");
    session.settle();
    const auto backup = findFile(session.folder() / "home", "kept.plan");
    ASSERT_TRUE(backup.has_value()) << "the second save made no backup copy";

    // File > Close. The auto-save copy beside the backup holds just what the
    // plan holds, written after it, as a copy taken at the close would be.
    menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    const fs::path autoSave = backup->parent_path() / "kept_auto_save.plan";
    writeBytes(autoSave, readBytes(kept));
    fs::last_write_time(autoSave, fs::last_write_time(kept) + 10s);

    // The recent item opens the plan without a question about the copy.
    session.settle();
    menu(session, "f", "1");
    EXPECT_FALSE(session.waitForWindow("^Auto Save Recovery$", 5s).has_value())
        << "the recent item asked about an auto-save copy that holds just the plan";
    road::answerMessages(session, 500ms);
    ASSERT_TRUE(session.waitForName(*frame, keptTitle, 15s)) << session.windowName(*frame);
    EXPECT_FALSE(fs::exists(autoSave)) << "the copy that holds just the plan was kept";
    session.settle();

    // A change that is not saved.
    session.xdotool({"windowactivate", "--sync", *frame});
    drawArrowLine(session, midX - 150, midY + 120, midX + 100, midY + 160);
    const std::string keptBytes = readBytes(kept);

    // Save As where nothing can be written: a warning, and the window keeps
    // its name and file.
    const bool root = geteuid() == 0;
    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes into any folder: a folder of the kernel's refuses it.
    const fs::path denied = root ? fs::path("/proc/olvaro-road-copy.plan") : locked / "copy.plan";
    menu(session, "f", "a");
    road::answerFileDialog(session, "^Save Plan File$", denied.string(), false);
    const std::vector<std::string> saveMessages = road::answerMessages(session, 10s);
    EXPECT_FALSE(saveMessages.empty()) << "the failed Save As warned of nothing";
    session.settle();
    EXPECT_EQ(session.windowName(*frame), keptTitle) << "the failed Save As renamed the window";
    EXPECT_FALSE(fs::exists(denied));
    EXPECT_EQ(readBytes(kept), keptBytes) << "the failed Save As changed the plan's file";
    fs::permissions(locked, fs::perms::owner_all);

    // A plan cut to half its bytes, opened beside the changed plan.
    const fs::path cut = folder / "cut.plan";
    writeBytes(cut, keptBytes.substr(0, keptBytes.size() / 2));
    menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", cut.string(), true);
    const std::vector<std::string> cutMessages = road::answerMessages(session, 10s);
    EXPECT_FALSE(cutMessages.empty()) << "the cut plan was not reported";
    // One fault, one message: the reading's own, not also a failed check of
    // the object that the cut ran through.
    EXPECT_EQ(cutMessages.size(), 1u) << "the cut plan was reported " << cutMessages.size() << " times";
    ASSERT_TRUE(session.programRunning()) << "the cut plan ended the program";
    EXPECT_EQ(readBytes(kept), keptBytes) << "opening the cut plan changed the other plan's file";

    // A picture renamed to a plan: named itself, as no plan file.
    const fs::path picture = folder / "picture.plan";
    writeBytes(picture, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29));
    session.xdotool({"windowactivate", "--sync", *frame});
    menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", picture.string(), true);
    const std::vector<std::string> pictureMessages = road::answerMessages(session, 10s);
    EXPECT_FALSE(pictureMessages.empty()) << "the picture was not reported";
    ASSERT_TRUE(session.programRunning());
    const auto log = findFile(session.folder() / "home", "Message Log.txt");
    ASSERT_TRUE(log.has_value()) << "the program keeps no message log";
    // The log breaks long messages into lines.
    std::string logged = readBytes(*log);
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    EXPECT_NE(logged.find("The file " + picture.string() + " is not of the expected type"), std::string::npos)
        << "the picture is not named as no plan:\n" << logged;
    EXPECT_EQ(logged.find("picture.pl1"), std::string::npos) << "the message names another file";

    // The changed plan is still open with its change: Exit asks to save it,
    // and Yes writes it with the line drawn after the reopening.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle();
    menu(session, "f", "x");
    bool askedForKept = false;
    for (int i = 0; i < 4; ++i) {
        const auto question = session.waitForWindow("^Olvaro$", i == 0 ? 10s : 3s);
        if (!question) {
            break;
        }
        askedForKept = true;
        session.xdotool({"windowactivate", "--sync", *question});
        session.keys({"Return"});
        session.settle(1500ms);
    }
    EXPECT_TRUE(askedForKept) << "Exit did not ask to save the changed plan";
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_GT(readBytes(kept).size(), keptBytes.size()) << "the change made before the cut plan was lost";
}

// A house plan whose walls are read before the cut that ends its reading,
// with no per-plan defaults before them: File > Open Plan... reports it, and
// the program keeps running with the plan already open, its change kept.
TEST(DamagedFilesRoad, AHousePlanCutAfterItsWallsIsReportedAndTheOtherPlanStays)
{
    road::RoadSession session("road-cut-house");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string house = readBytes(fs::path(OLVARO_TEST_SOURCE_DIR) / "document/data/house-on-foundation.plan");
    ASSERT_GT(house.size(), 100u);
    // The defaults left out, and the rest cut a few bytes before its end,
    // after the floors.
    const std::string bare = testing_support::withoutPlanDefaults(house);
    ASSERT_LT(bare.size(), house.size());
    const fs::path cut = folder / "cut-house.plan";
    writeBytes(cut, bare.substr(0, bare.size() - 8));

    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s));
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    drawArrowLine(session, empty->width / 2 - 150, empty->height / 2, empty->width / 2 + 150, empty->height / 2 + 60);
    session.settle();

    menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", cut.string(), true);
    const std::vector<std::string> messages = road::answerMessages(session, 10s);
    EXPECT_FALSE(messages.empty()) << "the cut house was not reported";
    session.settle();
    ASSERT_TRUE(session.programRunning()) << "the cut house ended the program";
    // The reading's own report is among what the program logged.
    const auto log = findFile(session.folder() / "home", "Message Log.txt");
    ASSERT_TRUE(log.has_value()) << "the program keeps no message log";
    EXPECT_NE(readBytes(*log).find("Opening plan " + cut.string()), std::string::npos);

    // The plan drawn before is still open with its change: Exit asks about it.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle();
    menu(session, "f", "x");
    const auto question = session.waitForWindow("^Olvaro$", 10s);
    EXPECT_TRUE(question.has_value()) << "Exit did not ask about the changed plan";
    ASSERT_TRUE(session.programRunning());
}

TEST(DamagedFilesRoad, APlanWhoseSpheresGeometryIsDamagedOpensWithWhatIsWrongToldAndTheOtherSolidsKept)
{
    road::RoadSession session("road-damaged-sphere");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path damaged = folder / "damaged-sphere.plan";
    ASSERT_EQ(writeSolidsPlan(damaged), "");
    // The first sphere's first 2D curve becomes, in place, a trimmed curve
    // over a curve of no kind: the modelling kernel's own reader would
    // build it over nothing.
    std::string bytes = readBytes(damaged);
    const std::string curve = "1 0 1.5707963267948966 1 0 ";
    const size_t at = bytes.find(curve);
    ASSERT_NE(at, std::string::npos) << "the plan holds no sphere's curve as the kernel writes it";
    std::string trimmed = "8 0 1 12";
    trimmed.resize(curve.size(), ' ');
    bytes.replace(at, curve.size(), trimmed);
    writeBytes(damaged, bytes);

    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", damaged.string(), true);
    const std::vector<std::string> messages = road::answerMessages(session, 10s);
    EXPECT_FALSE(messages.empty()) << "the damaged sphere was not reported";
    ASSERT_TRUE(session.programRunning()) << "the damaged sphere ended the program";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [damaged-sphere: Floor Plan]", 15s))
        << session.windowName(*frame);
    // What is wrong is told in the words of the check.
    std::string logs;
    std::error_code error;
    for (fs::recursive_directory_iterator it(session.folder() / "home", error), end; it != end; it.increment(error)) {
        if (it->path().filename() == "Message Log.txt") {
            logs += it->path().string() + ":\n" + readBytes(it->path());
        }
    }
    // The log wraps long messages: their words are compared.
    std::string words;
    for (const char c : logs) {
        const char put = c == '\n' ? ' ' : c;
        if (!(put == ' ' && !words.empty() && words.back() == ' ')) {
            words += put;
        }
    }
    EXPECT_NE(words.find("A shape's stored geometry is damaged: a curve of an unknown kind (type 12). The shape is "
                         "left out; the objects around it are kept."),
              std::string::npos)
        << logs;

    // Saved again, the plan holds the other sphere and the cylinder.
    const fs::path saved = folder / "kept-solids.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<double> spheres;
    int cylinders = 0;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             const auto& objects = floor.getPicture().getObjectList();
                                             for (int32_t i = 0; i < objects.size(); ++i) {
                                                 if (const auto* sphere = dynamic_cast<const SphereObject*>(objects.getAt(i))) {
                                                     spheres.push_back(sphere->getRadius());
                                                 }
                                                 cylinders += dynamic_cast<const CylinderObject*>(objects.getAt(i)) ? 1 : 0;
                                             }
                                         }),
              "");
    EXPECT_EQ(spheres, std::vector<double>{50.0});
    EXPECT_EQ(cylinders, 1);
    EXPECT_TRUE(session.programRunning());
}
