// Every command of the floor plan window's menus, context menu and toolbars
// sent to the real program on a house, as its menus send them, with nothing
// selected. A dialog or question that opens is answered with Escape, a tool
// that waits for the mouse is left with Escape, and a command that changed
// the plan is taken back with Edit > Undo. After each the program must
// answer within 5 s, its output must hold no failed check, internal error or
// toolkit warning, the saved plan must be as before and no window may be
// left open. The list of commands comes from the running program's own
// menus, so a new command is crawled without a change here; what was run,
// asked, greyed and failed goes to the artefacts folder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/ActivitySession.h"
#include "foundation/devTrans.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/CommandChannel.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/StairPlans.h"
#include "road/WallPlans.h"
#include "symbols/plantImage.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kSaveCommand = 105;
constexpr int kUndoCommand = 655;
constexpr int kSelectObjectsCommand = 359;

// The house of the crawl: four joined walls on the first floor with a window
// in the front wall, a straight stair inside and a plant outside.
bool writeCrawlHouse(const fs::path& path)
{
    return road::writeFourJoinedWallsInNewPlan(path.string(), 6.0, [](Document& document) {
        plan* floor = document.getFloorPlan(1);
        if (Wall* front = floor->getWalls().getAt(0)) {
            auto* window = new nwindow(&document);
            window->setPositionAlong(120.0);
            window->setWidth(36.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            if (front->addOpening(window, Wall::kAddQuiet, false) != 0) {
                front->update(Wall::kUpdateInPlan);
            }
        }
        road::addStraightFlight(floor->getPicture(), Location2(40, 40), Location2(40, 140));
        auto* plant = new plantImage(&document);
        plant->setScientificName("Acer rubrum");
        plant->setCommonName("Red Maple");
        plant->setPosition({320.0, 80.0});
        plant->setHeight(1600);
        plant->setWidth(1200);
        floor->addBillboard(plant);
    });
}

// The view the plan keeps of its window, as the plan file holds it; "" when
// the file cannot be read.
std::string keptViewBytes(const fs::path& path)
{
    std::string bytes;
    const std::string why = road::visitSavedPlan(path, [&bytes](Document& document, plan&) {
        memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
        out.setFileLike(true);
        document.getDeviceTransform().write(out);
        bytes.assign(out.bytes().begin(), out.bytes().end());
    });
    return why.empty() ? bytes : "";
}

// Where two files first differ, for a failure message.
std::string firstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return " (" + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes, first difference at " +
           std::to_string(at) + ")";
}

// The plan's bytes as the program writes it, read back and written again
// with the times of its working sessions and the window's view taken out:
// each save moves the end of the session in progress to the time of the
// save, and the plan keeps the view its window shows, which zooming, panning
// and the docked windows change (none of them is an edit to take back). ""
// when the file cannot be read.
std::string comparablePlanBytes(const fs::path& path)
{
    std::string bytes;
    const std::string why = road::visitSavedPlan(path, [&bytes](Document& document, plan&) {
        for (ActivitySession& session : document.getGenInfo()->getActivityLog().sessions()) {
            session.mStart = 0;
            session.mEnd = 0;
        }
        document.resetDeviceTransform();
        memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
        out.setFileLike(true);
        if (document.writeToStream(out) == 0) {
            bytes.assign(out.bytes().begin(), out.bytes().end());
        }
    });
    return why.empty() ? bytes : "";
}

// The program's output past an offset, and the offset of its end.
std::string outputSince(const fs::path& log, std::streamoff& offset)
{
    std::ifstream in(log, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end <= offset) {
        offset = std::max<std::streamoff>(end, 0);
        return "";
    }
    in.seekg(offset);
    std::string text(static_cast<size_t>(end - offset), '\0');
    in.read(text.data(), end - offset);
    offset = end;
    return text;
}

// The lines of the output that tell of a fault: a failed check, an internal
// error or a warning of the toolkit.
std::vector<std::string> faultLines(const std::string& output)
{
    static const std::regex kFault("Assertion failed|[Ii]nternal error|(Gtk|Gdk|GLib[-A-Za-z]*|GdkPixbuf|Pango|cairo)-(WARNING|CRITICAL) \\*\\*|"
                                   "wxWidgets Debug Alert|assert .* failed");
    std::vector<std::string> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (std::regex_search(line, kFault)) {
            found.push_back(line);
        }
    }
    return found;
}

// The pattern that finds a window by its whole name.
std::string exactName(const std::string& name)
{
    return "^" + std::regex_replace(name, std::regex(R"([\^$.|?*+()\[\]{}\\])"), R"(\$&)") + "$";
}

// The shown windows other than the frame.
std::vector<std::string> otherWindowNames(road::RoadSession& session)
{
    std::vector<std::string> names;
    for (const std::string& name : session.visibleWindowNames()) {
        if (!name.empty() && name.rfind("Olvaro 9.0", 0) != 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Commands the crawl does not send, and why; each is met elsewhere.
const std::map<int, const char*> kNotCrawled = {

    {116, "ends the program: File > Exit is chosen at the end"},
    {115, "closes the house: the plan is closed and opened again at the end"},
    {504, "closes the house: the plan is closed and opened again at the end"},
};

struct CrawlReport {
    int run = 0;
    int asked = 0;
    int greyed = 0;
    std::vector<std::string> notCrawled;
    std::vector<std::string> failures;
    std::ostringstream lines;
};

class FloorPlanCrawl {
public:
    FloorPlanCrawl(road::RoadSession& session, road::CommandChannel& channel, const fs::path& plan,
                   std::string frame, std::string title)
        : mSession(session), mChannel(channel), mPlan(plan), mFrame(std::move(frame)), mTitle(std::move(title))
    {
    }

    // Saves the plan under its name; its bytes, or "" when the save did not end.
    std::string savedBytes()
    {
        if (!mChannel.run(kSaveCommand) || !waitUntilIdle(10s)) {
            return "";
        }
        return comparablePlanBytes(mPlan);
    }

    bool waitUntilIdle(std::chrono::milliseconds atMost)
    {
        const auto until = std::chrono::steady_clock::now() + atMost;
        while (std::chrono::steady_clock::now() < until) {
            const int running = mChannel.running();
            if (running == 0) {
                return true;
            }
            if (running < 0) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Answers what the command opened with Escape until nothing is left
    // open and the command is done; false when it does not end.
    bool answerWithEscape(std::vector<std::string>& seen)
    {
        for (int round = 0; round < 6; ++round) {
            int running = mChannel.running();
            if (running < 0) {
                return false;
            }
            std::vector<std::string> open = otherWindowNames(mSession);
            if (running == 0 && open.empty()) {
                // A window shown without a loop of its own may come a little later.
                std::this_thread::sleep_for(round == 0 ? 150ms : 50ms);
                open = otherWindowNames(mSession);
                if (open.empty()) {
                    return true;
                }
            }
            if (open.empty()) {
                // The command is inside a loop of its own whose window has not shown yet.
                std::this_thread::sleep_for(100ms);
                continue;
            }
            for (const std::string& name : open) {
                if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
                    seen.push_back(name);
                }
            }
            if (const auto window = mSession.waitForWindow(exactName(open.front()), 1s)) {
                // Not waiting for the activation: a message that already
                // holds the focus is never reported active again.
                mSession.xdotool({"windowactivate", *window});
                std::this_thread::sleep_for(100ms);
            }
            mSession.keys({"Escape"});
            std::this_thread::sleep_for(200ms);
        }
        return mChannel.running() == 0 && otherWindowNames(mSession).empty();
    }

    void crawl(const std::vector<road::CommandChannel::Command>& commands, CrawlReport& report)
    {
        for (const char* log : {"stderr.log", "program.log"}) {
            outputSince(mSession.folder() / log, mLogOffsets[log]);
        }
        std::string before = savedBytes();
        if (before.empty()) {
            report.failures.push_back("the house could not be saved before the crawl");
            return;
        }
        std::set<int> done;
        for (const road::CommandChannel::Command& command : commands) {
            const std::string label =
                command.where + " " + std::to_string(command.id) + " \"" + command.name + "\"";
            if (!done.insert(command.id).second) {
                continue;
            }
            if (const auto skip = kNotCrawled.find(command.id); skip != kNotCrawled.end()) {
                report.notCrawled.push_back(label + ": " + skip->second);
                report.lines << "not crawled " << label << '\n';
                continue;
            }
            if (!command.enabled) {
                ++report.greyed;
                report.lines << "greyed " << label << '\n';
                continue;
            }
            ++report.run;
            const auto started = std::chrono::steady_clock::now();
            if (!mChannel.run(command.id, command.where == "context")) {
                report.failures.push_back(label + ": the program did not take the command");
                if (mChannel.running() < 0) {
                    report.failures.push_back("the program no longer answers after " + label);
                    return;
                }
                continue;
            }
            const std::string viewBefore = keptViewBytes(mPlan);
            std::vector<std::string> seen;
            const bool ended = answerWithEscape(seen);
            if (!seen.empty()) {
                ++report.asked;
            }
            if (!ended) {
                if (mChannel.running() < 0) {
                    report.failures.push_back(label + ": the program did not answer within 5 s (hang)");
                    return;
                }
                report.failures.push_back(label + ": a window stayed open after Escape:" + joined(otherWindowNames(mSession)));
                // The window manager closes it, as a user would with its close box.
                if (!closeWithWindowManager()) {
                    report.failures.push_back("a window could not be closed after " + label + ": the crawl stops");
                    return;
                }
            }
            // A tool that waits for the mouse is left; Select Objects again.
            mSession.keys({"Escape"});
            mChannel.run(kSelectObjectsCommand);
            if (!waitUntilIdle(5s)) {
                report.failures.push_back(label + ": the program did not answer within 5 s after Escape");
                return;
            }
            std::string outcome = seen.empty() ? "ran" : "asked (" + joined(seen) + " )";
            // A window the command opened in the frame is closed again.
            const std::string title = mSession.windowName(mFrame);
            if (title != mTitle) {
                outcome += ", opened \"" + title + "\"";
                for (int i = 0; i < 4 && mSession.windowName(mFrame) != mTitle; ++i) {
                    mChannel.run(115);
                    std::vector<std::string> questions;
                    answerWithEscape(questions);
                }
                if (mSession.windowName(mFrame) != mTitle) {
                    report.failures.push_back(label + ": the window it opened could not be closed; the frame shows \"" +
                                              mSession.windowName(mFrame) + "\"");
                    return;
                }
            }
            std::string after = savedBytes();
            // A dialog answered with Escape leaves the window's view alone:
            // the frame giving the canvas back its input is no resize.
            if (!seen.empty() && keptViewBytes(mPlan) != viewBefore) {
                report.failures.push_back(label + ": the dialog answered with Escape moved the plan's kept view");
            }
            std::string stages;
            if (after != before) {
                stages += " after the command" + firstDifference(before, after);
            }
            if (after != before && command.checkable) {
                // A check item is taken back by choosing it again.
                mChannel.run(command.id, command.where == "context");
                std::vector<std::string> again;
                answerWithEscape(again);
                after = savedBytes();
                outcome += ", chosen again";
                if (after != before) {
                    stages += "; chosen again" + firstDifference(before, after);
                }
            }
            if (after != before) {
                if (undoOffered()) {
                    mChannel.run(kUndoCommand);
                    waitUntilIdle(5s);
                    after = savedBytes();
                    outcome += ", undone";
                    if (after != before) {
                        stages += "; after Undo" + firstDifference(before, after);
                    }
                } else {
                    stages += "; Undo is greyed";
                }
            }
            if (after != before) {
                report.failures.push_back(label + ": the plan's saved bytes differ:" + stages);
                const std::string stem = "command-crawl-" + std::to_string(command.id);
                std::ofstream(road::artifactFolder() / (stem + "-before.plan"), std::ios::binary) << before;
                std::ofstream(road::artifactFolder() / (stem + "-after.plan"), std::ios::binary) << after;
                before = after;
            }
            for (const char* log : {"stderr.log", "program.log"}) {
                for (const std::string& line : faultLines(outputSince(mSession.folder() / log, mLogOffsets[log]))) {
                    report.failures.push_back(label + ": " + line);
                }
            }
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            report.lines << outcome << ' ' << label << " (" << took.count() << " ms)\n";
        }
    }

    // Whether Edit > Undo is offered: a change is kept for undo once the
    // program has been idle for a moment, not at once.
    bool undoOffered()
    {
        const auto until = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < until) {
            if (mChannel.enabled(kUndoCommand).value_or(false)) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Closes every window but the frame through the window manager; false
    // when one is left.
    bool closeWithWindowManager()
    {
        for (int round = 0; round < 4 && !otherWindowNames(mSession).empty(); ++round) {
            const std::vector<std::string> open = otherWindowNames(mSession);
            const auto window = open.empty() ? std::nullopt : mSession.waitForWindow(exactName(open.front()), 1s);
            if (!window) {
                break;
            }
            mSession.xdotool({"windowactivate", "--sync", *window});
            mSession.keys({"alt+F4"});
            std::this_thread::sleep_for(300ms);
            waitUntilIdle(5s);
        }
        return otherWindowNames(mSession).empty() && mChannel.running() == 0;
    }

    static std::string joined(const std::vector<std::string>& names)
    {
        std::string text;
        for (const std::string& name : names) {
            text += " '" + name + "'";
        }
        return text;
    }

private:
    road::RoadSession& mSession;
    road::CommandChannel& mChannel;
    fs::path mPlan;
    std::string mFrame;
    std::string mTitle;
    // How much of each of the program's outputs has been looked through.
    std::map<std::string, std::streamoff> mLogOffsets;
};

void writeReport(const std::string& name, const CrawlReport& report)
{
    std::ofstream out(road::artifactFolder() / name);
    out << "commands run: " << report.run << "\nasked: " << report.asked << "\ngreyed: " << report.greyed
        << "\nnot crawled: " << report.notCrawled.size() << "\nfailures: " << report.failures.size() << "\n\n";
    for (const std::string& failure : report.failures) {
        out << "FAILED " << failure << '\n';
    }
    for (const std::string& skipped : report.notCrawled) {
        out << "NOT CRAWLED " << skipped << '\n';
    }
    out << '\n' << report.lines.str();
}

} // namespace

namespace {

// The menus of the floor plan window are crawled in four parts, each by a
// program of its own, so that each part stays within a few minutes on a
// machine of two cores. The last part takes every menu the others do not
// name (a new menu is crawled there), the context menu and the toolbars.
const std::vector<std::vector<std::string>> kPlanCrawlParts = {
    {"File", "Edit", "CAD", "Help"},
    {"Build", "Library"},
    {"Terrain", "Tools", "Window"},
};

// The top menu of a command's place in the menus ("Build" of "Build > Roof > ...").
std::string topMenu(const road::CommandChannel::Command& command)
{
    return command.name.substr(0, command.name.find(" > "));
}

bool inPlanCrawlPart(const road::CommandChannel::Command& command, size_t part)
{
    const std::string menu = topMenu(command);
    const auto named = [&menu](const std::vector<std::string>& menus) {
        return std::find(menus.begin(), menus.end(), menu) != menus.end();
    };
    if (part < kPlanCrawlParts.size()) {
        return command.where == "menu" && named(kPlanCrawlParts[part]);
    }
    return command.where != "menu" || std::none_of(kPlanCrawlParts.begin(), kPlanCrawlParts.end(), named);
}

void crawlFloorPlanPart(size_t part)
{
    const std::string name = "command-crawl-plan-" + std::to_string(part + 1);
    road::RoadSession session("road-" + name);
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    // The desktop has no session bus: the toolkit's look for one before it
    // opens a web page otherwise waits for seconds on each Help command.
    session.addProgramVariable("DBUS_SESSION_BUS_ADDRESS=disabled:");
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path house = folder / "house.plan";
    ASSERT_TRUE(writeCrawlHouse(house));

    std::string frame;
    std::string failure;
    ASSERT_TRUE(road::openPlanInSelectObjects(session, house, frame, failure).has_value()) << failure;
    ASSERT_GE(channel.running(), 0) << "the program's command channel gave no answer";
    const std::string title = session.windowName(frame);

    const auto all = channel.commands();
    ASSERT_GT(all.size(), 100u) << "the program listed too few commands";
    // A command in more than one place is crawled where it comes first.
    std::set<int> seen;
    std::vector<road::CommandChannel::Command> commands;
    for (const auto& command : all) {
        if (seen.insert(command.id).second && inPlanCrawlPart(command, part)) {
            commands.push_back(command);
        }
    }
    ASSERT_FALSE(commands.empty()) << "no command in this part of the menus";

    CrawlReport report;
    FloorPlanCrawl crawl(session, channel, house, frame, title);
    crawl.crawl(commands, report);
    if (part == kPlanCrawlParts.size()) {
        // At the end the house is saved, closed, opened again and saved
        // again: the same plan; then File > Exit ends the program cleanly.
        const std::string saved = crawl.savedBytes();
        EXPECT_FALSE(saved.empty()) << "the house was not saved at the end";
        road::menu(session, "f", "c");
        session.settle();
        EXPECT_TRUE(road::otherWindows(session).empty()) << "closing the saved house asked:" << road::otherWindows(session);
        ASSERT_TRUE(road::openPlan(session, frame, house)) << "the house did not open again";
        session.settle();
        EXPECT_EQ(crawl.savedBytes(), saved) << "the house saved after it was opened again differs";
        road::menu(session, "f", "x");
        const auto status = session.waitForProgramExit(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "File > Exit did not end the program";
        EXPECT_EQ(*status, 0);
        report.lines << "end: saved, closed, opened again, saved the same; File > Exit ended with status "
                     << status.value_or(-1) << '\n';
    }
    writeReport(name + ".txt", report);
    std::error_code ignored;
    fs::copy_file(session.folder() / "stderr.log", road::artifactFolder() / (name + "-program.log"),
                  fs::copy_options::overwrite_existing, ignored);
    std::string failures;
    for (const std::string& line : report.failures) {
        failures += "\n  " + line;
    }
    EXPECT_TRUE(report.failures.empty()) << report.failures.size() << " commands failed:" << failures;
    EXPECT_GT(report.run + report.greyed, 0);
}

} // namespace

TEST(CommandCrawlPlanFileRoad, EachCommandOfFileEditCadAndHelpRunsAsksOrIsGreyedAndLeavesThePlanAsItWas)
{
    crawlFloorPlanPart(0);
}

TEST(CommandCrawlPlanBuildRoad, EachCommandOfBuildAndLibraryRunsAsksOrIsGreyedAndLeavesThePlanAsItWas)
{
    crawlFloorPlanPart(1);
}

TEST(CommandCrawlPlanTerrainRoad, EachCommandOfTerrainToolsAndWindowRunsAsksOrIsGreyedAndLeavesThePlanAsItWas)
{
    crawlFloorPlanPart(2);
}

TEST(CommandCrawlPlanRestRoad, EachCommandOf3DTheOtherMenusContextMenuAndToolbarsRunsAsksOrIsGreyed)
{
    crawlFloorPlanPart(3);
}
