// Every command of the floor plan window's menus, context menu and toolbars
// sent to the real program on a house, as its menus send them, with nothing
// selected, and those greyed then once more with the room, a wall, the door
// and the cabinet of the house selected in turn (and, for the Edit menu's
// part, its window and its text). A dialog
// or question that opens is answered with Escape, a tool that waits for the
// mouse is left with Escape, and a command that changed
// the plan is taken back with Edit > Undo. After each the program must
// answer within 5 s, its output must hold no failed check, internal error or
// toolkit warning, the saved plan must be as before and no window may be
// left open. The list of commands comes from the running program's own
// menus, so a new command is crawled without a change here; what was run,
// asked, greyed and failed goes to the artefacts folder.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/ActivitySession.h"
#include "foundation/devTrans.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "road/CommandChannel.h"
#include "road/ElectricalPlans.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/StairPlans.h"
#include "road/WallPlans.h"
#include "shell/CommandIds.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kSaveCommand = 105;
constexpr int kUndoCommand = 655;
constexpr int kSelectObjectsCommand = 359;
using road::kCopyCommand;
constexpr int kFillWindowCommand = 404;
constexpr int kZoomOutCommand = 403;
constexpr int kDownOneFloorCommand = 240;

// Where the crawl's house puts what the selection passes click, in plan
// inches (y up): the door's middle in the front wall and the cabinet's
// middle against the back wall.
constexpr double kDoorAlong = 190.0;
// The first floor's window, along the front wall.
constexpr double kWindowAlong = 120.0;
constexpr double kCabinetX = 170.0;
constexpr double kCabinetY = 145.0;
// The middle of the text in front of the house.
constexpr double kTextX = 80.0;
constexpr double kTextY = -80.0;
// The upper floor's window, along its front wall.
constexpr double kUpperWindowAlong = 60.0;

// The house of the crawl: four joined walls on the first floor with a
// window and a door in the front wall, a straight stair inside, a base
// cabinet against the back wall, an outlet on the right wall, a ceiling
// light, a plant right of the house, a CAD line and a text in front of it
// and a dimension of its depth right of it; a second floor above with its
// own walls and a window in its front wall. The left wall, which the
// selection pass clicks, stays the leftmost thing drawn.
bool writeCrawlHouse(const fs::path& path)
{
    bool made = true;
    const bool written = road::writeFourJoinedWallsInNewPlan(path.string(), 6.0, [&made](Document& document) {
        plan* floor = document.getFloorPlan(1);
        Wall* front = floor->getWalls().getAt(0);
        Wall* right = floor->getWalls().getAt(1);
        Wall* back = floor->getWalls().getAt(2);
        if (front == nullptr || right == nullptr || back == nullptr) {
            made = false;
            return;
        }
        // A window 36 wide from 36 to 72 high, its middle the distance along the wall.
        // Its depth reaches to the side of the wall's line given, else the
        // side a new window takes.
        const auto addWindow = [&document](Wall& wall, double along, std::optional<int16_t> side = std::nullopt) -> nwindow* {
            auto* window = new nwindow(&document);
            if (side) {
                window->setSide(*side);
            }
            window->setPositionAlong(along);
            window->setWidth(36.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            if (wall.addOpening(window, Wall::kAddQuiet, false) == 0) {
                return nullptr;
            }
            wall.update(Wall::kUpdateInPlan);
            return window;
        };
        const nwindow* frontWindow = addWindow(*front, kWindowAlong);
        if (frontWindow == nullptr) {
            made = false;
            return;
        }
        // A hinged door, as Build > Door > Hinged Door places one.
        auto* entry = new door(&document, kDoorAlong, 40.0, 0, front, 335, nullptr, false);
        entry->setWidth(32.0);
        entry->moveAlongWall(kDoorAlong);
        if (front->addOpening(entry, Wall::kAddQuiet, false) != 0) {
            front->update(Wall::kUpdateInPlan);
        }
        road::addStraightFlight(floor->getPicture(), Location2(40, 40), Location2(40, 140));
        cabinet* base = cabinet::createCabinetAt(nullptr, floor, Location2(kCabinetX, kCabinetY), cabinet::kBase, false,
                                                 36 * 16, 24 * 16, 36 * 16, 0);
        if (base == nullptr) {
            made = false;
            return;
        }
        base->update();
        int16_t side = 0;
        double along = 0.0;
        if (findClosestWall(*floor, Location2(234, 80), 12.0, side, along) != right) {
            made = false;
            return;
        }
        const baseSymbol outlet = road::electricalSymbol("Duplex Outlet", road::kWallItemFlag | road::kOutletItemFlag, 3.0);
        new Electrical(&outlet, right, along, side, floor, Electrical::skNONE);
        const baseSymbol light = road::electricalSymbol("Ceiling Light", road::kLightItemFlag | road::kCeilingItemFlag, 12.0);
        new Electrical(&light, Location2(120, 80), floor, Electrical::skNONE);
        auto* plant = new plantImage(&document);
        plant->setScientificName("Acer rubrum");
        plant->setCommonName("Red Maple");
        plant->setPosition({320.0, 80.0});
        plant->setHeight(1600);
        plant->setWidth(1200);
        floor->addBillboard(plant);
        floor->addObject(new Line(pvector(Location2(20, -50), Location2(200, -50))));
        auto* text = new textObj(&document);
        text->initForPlan(floor, nullptr);
        text->setText("Front Garden", true);
        text->setPosition(Location2(kTextX, kTextY));
        floor->addObject(text);
        // The house's depth, from the front wall to the back wall.
        auto* depth = new dimenLine(&document, nullptr);
        depth->setPlan(floor);
        depth->setDimensionKind(dimenLine::kDimenManual);
        depth->setBaseSegment(pvector(Location2(265, -10), Location2(265, 170)));
        for (Wall* wall : {front, back}) {
            dimenMark mark = dimenLine::makeMark(wall, 5);
            mark.part = int16_t(wall->getCurrentPart());
            mark.setAttachedObject(wall);
            depth->getMarks().push_back(mark);
        }
        if (depth->normalizeMarks() != 0 || depth->getMarks().size() != 2) {
            delete depth;
            made = false;
            return;
        }
        floor->getDimensionList().push_back(depth);
        // A second floor above, as Build > Floor > Build New Floor makes one
        // from the floor below: its walls stand over the first floor's,
        // with a window in its front wall.
        document.rebuildIfNeeded(nullptr);
        document.insertFloor(nullptr, 1, false, 2);
        plan* upper = document.getFloorPlan(2);
        Wall* upperFront = nullptr;
        int16_t upperSide = 0;
        double upperAlong = 0.0;
        if (upper == nullptr || upper->getWalls().countObjects() != 4 ||
            (upperFront = findClosestWall(*upper, Location2(kUpperWindowAlong, 0), 12.0, upperSide, upperAlong)) == nullptr) {
            made = false;
            return;
        }
        // The upper window looks out of the house as the first floor's does:
        // the sides of a wall's line swap where the wall runs the other way.
        const Vector2 lowerRun = front->getEndPoint(1) - front->getEndPoint(0);
        const Vector2 upperRun = upperFront->getEndPoint(1) - upperFront->getEndPoint(0);
        const bool reversed = lowerRun.dx * upperRun.dx + lowerRun.dy * upperRun.dy < 0.0;
        const int16_t lowerSide = frontWindow->getSide() != 0 ? int16_t(1) : int16_t(0);
        if (addWindow(*upperFront, upperAlong, reversed ? int16_t(1 - lowerSide) : lowerSide) == nullptr) {
            made = false;
        }
    });
    return written && made;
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

// The plan file's inode and last change, to tell a file written again from
// the one before; none when it cannot be read.
std::optional<std::pair<ino_t, long long>> fileStamp(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return std::make_pair(st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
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
    int walked = 0;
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

    // Windows open besides the crawled one: a command that brings one of
    // them to the front opened nothing.
    void alsoOpen(std::string title) { mAlsoOpen.push_back(std::move(title)); }

    // Whether the frame's title names a window that was not open before.
    bool opensAWindow(const std::string& title) const
    {
        return title != mTitle && title.rfind("Olvaro 9.0 - [", 0) == 0 &&
               std::find(mAlsoOpen.begin(), mAlsoOpen.end(), title) == mAlsoOpen.end();
    }

    // A window without Save (its menus and keys offer none, the materials
    // list): the plan is compared as it lies on the disk, which only a
    // command of the window that saved it could change.
    void compareWithoutSaving() { mSavesThroughWindow = false; }

    // Before each command: the selection the command is to meet (the
    // crawl's reset after a command clears it); false when it cannot be made.
    void selectBeforeEach(std::function<bool()> select) { mSelect = std::move(select); }

    // A command this crawl leaves out, and why.
    void leaveOut(int id, std::string why) { mNotCrawledHere[id] = std::move(why); }

    // Saves the plan under its name; its bytes, or "" when the save did not
    // end. The save writes a new file and renames it over the plan, so the
    // plan's file changes with each save: the bytes are read once it has
    // and the command is over. On a loaded machine of two cores a save of
    // the house can take many times the second it takes alone.
    std::string savedBytes()
    {
        if (!mSavesThroughWindow) {
            return comparablePlanBytes(mPlan);
        }
        // A command before (an Undo) may still be running: the channel
        // takes the save only between handlers.
        const auto before = fileStamp(mPlan);
        if (!before || !waitUntilIdle(60s) || !mChannel.run(kSaveCommand) ||
            !waitUntilIdle(60s, [&] {
                const auto now = fileStamp(mPlan);
                return now && *now != *before;
            })) {
            return "";
        }
        return comparablePlanBytes(mPlan);
    }

    // Waits until no command is running and done (when given) holds. The
    // program answers the channel only between its handlers, so a ping
    // left unanswered while a long command runs is asked again until the
    // time is up; false then, or at once when the program has ended.
    bool waitUntilIdle(std::chrono::milliseconds atMost, const std::function<bool()>& done = {})
    {
        const auto until = std::chrono::steady_clock::now() + atMost;
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            const int running = mChannel.running(std::min<std::chrono::milliseconds>(left, 5s));
            if (running == 0 && (!done || done())) {
                return true;
            }
            if (running < 0 && !mSession.programRunning()) {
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
        // A window busy drawing on a loaded machine may take a few seconds to
        // take the key: Escape is sent again until it goes or the time is up.
        // A command still inside a loop of its own with nothing shown has a
        // window coming: one that loads a large picture can take many
        // seconds to show on a loaded machine of two cores, and left open
        // it would hold every later command.
        const auto windowDue = std::chrono::steady_clock::now() + 40s;
        std::optional<std::chrono::steady_clock::time_point> giveUp;
        int escapes = 0;
        for (int round = 0;; ++round) {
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
            const auto now = std::chrono::steady_clock::now();
            if (open.empty()) {
                if (now >= windowDue) {
                    break;
                }
                std::this_thread::sleep_for(100ms);
                continue;
            }
            if (!giveUp) {
                giveUp = now + 8s;
            } else if (escapes >= 6 && now >= *giveUp) {
                break;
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
            ++escapes;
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
            if (const auto skip = mNotCrawledHere.find(command.id); skip != mNotCrawledHere.end()) {
                report.notCrawled.push_back(label + ": " + skip->second);
                report.lines << "not crawled " << label << '\n';
                continue;
            }
            if (!command.enabled) {
                ++report.greyed;
                report.lines << "greyed " << label << '\n';
                continue;
            }
            if (mSelect && !mSelect()) {
                report.failures.push_back(label + ": its object could not be selected first");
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
            // The frame names no window for a moment while a window
            // takes the input back from a closed dialog.
            std::string title = mSession.windowName(mFrame);
            for (int i = 0; i < 10 && title != mTitle && !opensAWindow(title); ++i) {
                std::this_thread::sleep_for(100ms);
                title = mSession.windowName(mFrame);
            }
            if (title != mTitle) {
                outcome += ", opened \"" + title + "\"";
                // Only a window the command opened is closed: one that was
                // open before is not the command's to close.
                for (int i = 0; i < 4 && opensAWindow(mSession.windowName(mFrame)); ++i) {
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
    std::map<int, std::string> mNotCrawledHere;
    std::vector<std::string> mAlsoOpen;
    bool mSavesThroughWindow = true;
    std::function<bool()> mSelect;
    // How much of each of the program's outputs has been looked through.
    std::map<std::string, std::streamoff> mLogOffsets;
};

void writeReport(const std::string& name, const CrawlReport& report)
{
    std::ofstream out(road::artifactFolder() / name);
    out << "commands run: " << report.run << "\nasked: " << report.asked << "\ngreyed: " << report.greyed
        << "\nwalked through the menus: " << report.walked << "\nnot crawled: " << report.notCrawled.size() << "\nfailures: " << report.failures.size() << "\n\n";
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

// The kind of window the channel names in front: "Full Overview", "Materials" ...
std::string frontWindowKind(road::CommandChannel& channel)
{
    const auto answer = channel.ask("window", 5s);
    if (!answer || answer->rfind("window ", 0) != 0) {
        return "";
    }
    const size_t kindStart = answer->find(' ', 7);
    const size_t tab = answer->find('\t');
    if (kindStart == std::string::npos || tab == std::string::npos || tab < kindStart) {
        return "";
    }
    return answer->substr(kindStart + 1, tab - kindStart - 1);
}

// Whether the window in front comes to be of the kind ("Full Overview" for
// "Orthographic Full Overview") within the wait.
bool waitForFrontWindowKind(road::CommandChannel& channel, const std::string& kind, std::chrono::milliseconds atMost)
{
    const auto until = std::chrono::steady_clock::now() + atMost;
    while (std::chrono::steady_clock::now() < until) {
        // A 3D view's kind starts with its camera's projection.
        const std::string front = frontWindowKind(channel);
        if (front.size() >= kind.size() && front.compare(front.size() - kind.size(), kind.size(), kind) == 0) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// A command reached through the real menus as a person reaches it: by the
// menus' letters and the arrow keys, or by clicking the menu texts in turn
// (the menu bar's title first). A screen text, when given, must show while
// the command's message or dialog is up.
struct MenuWalk {
    int id = 0;
    std::string name;
    std::vector<std::string> keys;
    std::vector<std::string> clicks;
    std::string screenText;
};

const std::vector<MenuWalk> kMenuWalks = {
    {104, "File > Save As...", {"alt+f", "a"}, {}, ""},
    {20054, "File > Print > Page Setup...", {"alt+f", "p", "s"}, {}, ""},
    {842, "File > Import > Terrain Data...", {"alt+f", "i", "t"}, {}, ""},
    {646, "Edit > Edit Area", {"alt+e", "a"}, {}, ""},
    // The last item of the Edit menu, by the arrow keys.
    {20122, "Edit > Default Settings...", {"alt+e", "End", "Return"}, {}, ""},
    {360, "Build > Wall > Straight Wall", {"alt+b", "w", "w"}, {}, ""},
    {341, "Build > Window > Window", {"alt+b", "n", "w"}, {}, ""},
    {380, "Build > Roof > Build Roof...", {"alt+b", "r", "b"}, {}, ""},
    {464, "Build > Electrical > Light", {"alt+b", "e", "l"}, {}, ""},
    {834, "Terrain > Elevation Data > Elevation Point", {"alt+r", "e", "p"}, {}, ""},
    {20125, "Terrain > Plant > Show Hardiness Zones...", {"alt+r", "p", "h"}, {}, ""},
    {120, "Library > Library Search...", {"alt+l", "s"}, {}, ""},
    {450, "3D > Walkthroughs > Play Walkthrough...", {"alt+3", "w", "w"}, {}, ""},
    {395, "3D > Create Camera View > Full Overview", {}, {"3D", "Create Camera View", "Full Overview"}, ""},
    {459, "CAD > Dimension Lines > Manual Dimension", {"alt+c", "i", "d"}, {}, ""},
    {20237, "CAD > Text > Rich Text", {"alt+c", "t", "t"}, {}, ""},
    {406, "Tools > Display Settings > Display Options...", {"alt+t", "d", "d"}, {}, ""},
    {685, "Tools > Reference Floors > Change Floor/Reference...", {"alt+t", "r", "c"}, {}, ""},
    {807, "Help > About Olvaro...", {}, {"Help", "About Olvaro..."}, ""},
    // No web browser is installed here: the page cannot open, and the
    // message says why.
    {23439, "Help > Vesker...", {}, {"Help", "Vesker..."}, "No web browser was found to open the address"},
};

// What a command showed: the first window it opened beside the frame, its
// check item's state and the kind of window then in front.
struct CommandSign {
    std::string firstWindow;
    bool checked = false;
    std::string front;
    bool operator==(const CommandSign&) const = default;
    std::string text() const
    {
        return "window '" + firstWindow + "', " + (checked ? "checked" : "not checked") + ", in front " + front;
    }
};

// Clicks the menu texts in turn, pointing at a submenu's and clicking the
// last; the reason it failed, or "".
std::string clickMenuPath(road::RoadSession& session, const std::vector<std::string>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto shot = session.screenshotWithMenus();
        if (!shot.has_value()) {
            return "no screenshot";
        }
        // The menu bar's titles lie at the top of the frame.
        const road::Rect area = i == 0 ? road::Rect{0, 0, shot->width, 80} : road::Rect{0, 0, shot->width, shot->height};
        const auto found = road::findText(*shot, texts[i], area);
        if (!found.has_value()) {
            shot->savePng(road::artifactFolder() / "command-crawl-menu-walk.png");
            return "no menu text " + texts[i];
        }
        const int x = found->x + found->width / 2;
        const int y = found->y + found->height / 2;
        if (i == 0 || i + 1 == texts.size()) {
            session.click(x, y);
        } else {
            session.moveMouse(x, y);
        }
        session.settle(i + 1 < texts.size() ? 1000ms : 3000ms);
    }
    return "";
}

// Sends each command of the sample through the channel and then walks to it
// through the menus: both must show the same sign (the same dialog, the same
// check state, the same window in front), and some sign.
void walkTheMenus(road::RoadSession& session, road::CommandChannel& channel, FloorPlanCrawl& crawl, CrawlReport& report)
{
    const auto sign = [&](const MenuWalk& walk, std::vector<std::string>& seen, std::string& screenFailure) {
        CommandSign shown;
        // A dialog that a walk through the menus opens comes after the walk.
        const auto until = std::chrono::steady_clock::now() + 5s;
        std::vector<std::string> open = otherWindowNames(session);
        while (open.empty() && std::chrono::steady_clock::now() < until &&
               !channel.checked(walk.id).value_or(false) && frontWindowKind(channel).find("Floor Plan") != std::string::npos) {
            std::this_thread::sleep_for(100ms);
            open = otherWindowNames(session);
        }
        if (!open.empty()) {
            shown.firstWindow = open.front();
            if (!walk.screenText.empty()) {
                session.settle(1000ms);
                const auto shot = session.screenshot();
                if (!shot || !road::findCloseLabel(*shot, walk.screenText, road::Rect{0, 0, shot->width, shot->height})) {
                    screenFailure = "the screen does not show \"" + walk.screenText + "\"";
                    if (shot) {
                        shot->savePng(road::artifactFolder() / ("command-crawl-walk-" + std::to_string(walk.id) + ".png"));
                    }
                }
            }
        }
        crawl.answerWithEscape(seen);
        if (shown.firstWindow.empty() && !seen.empty()) {
            shown.firstWindow = seen.front();
        }
        shown.checked = channel.checked(walk.id).value_or(false);
        shown.front = frontWindowKind(channel);
        // Back to the plan as it was: Escape leaves a tool, a window the
        // command opened is closed.
        session.keys({"Escape"});
        channel.run(kSelectObjectsCommand);
        crawl.waitUntilIdle(5s);
        if (shown.front.find("Floor Plan") == std::string::npos) {
            channel.run(115);
            std::vector<std::string> questions;
            crawl.answerWithEscape(questions);
            waitForFrontWindowKind(channel, "Floor Plan", 10s);
        }
        return shown;
    };
    for (const MenuWalk& walk : kMenuWalks) {
        const std::string label = "walk " + std::to_string(walk.id) + " \"" + walk.name + "\"";
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::string> seen;
        std::string screenFailure;
        if (!channel.run(walk.id)) {
            report.failures.push_back(label + ": the program did not take the command");
            continue;
        }
        const CommandSign sent = sign(walk, seen, screenFailure);
        screenFailure.clear();
        if (!walk.screenText.empty()) {
            // The same message shown again within two seconds is not shown.
            std::this_thread::sleep_for(2100ms);
        }
        std::string why;
        if (walk.clicks.empty()) {
            // The command's sign is waited for: the last key needs no wait
            // for the screen.
            session.chooseMenu(std::vector<std::string>(walk.keys.begin(), walk.keys.end() - 1));
            session.keys({walk.keys.back()});
        } else {
            why = clickMenuPath(session, walk.clicks);
        }
        std::vector<std::string> walkedSeen;
        const CommandSign walked = why.empty() ? sign(walk, walkedSeen, screenFailure) : CommandSign{};
        if (!why.empty()) {
            report.failures.push_back(label + ": " + why);
            session.keys({"Escape", "Escape", "Escape"});
        } else if (sent == CommandSign{"", false, "Floor Plan"}) {
            report.failures.push_back(label + ": sent through the channel it showed nothing to compare");
        } else if (!(walked == sent)) {
            report.failures.push_back(label + ": the menus reached another command: " + walked.text() + " where the channel's showed " +
                                      sent.text());
        }
        if (!screenFailure.empty()) {
            report.failures.push_back(label + ": " + screenFailure);
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        report.lines << "walked " << label << ": " << walked.text() << " (" << took.count() << " ms)\n";
        ++report.walked;
    }
}

// Writes the house into the session's folder and opens it in the program,
// which listens on the channel made before; "" when it is open in the plan
// window, else what failed.
std::string openCrawlHouse(road::RoadSession& session, fs::path& house, std::string& frame,
                           road::Screenshot* opened = nullptr)
{
    // The desktop has no session bus: the toolkit's look for one before it
    // opens a web page otherwise waits for seconds on each Help command.
    session.addProgramVariable("DBUS_SESSION_BUS_ADDRESS=disabled:");
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    house = folder / "house.plan";
    if (!writeCrawlHouse(house)) {
        return "the house could not be written";
    }
    std::string failure;
    const auto shot = road::openPlanInSelectObjects(session, house, frame, failure);
    if (!shot.has_value()) {
        return failure;
    }
    if (opened != nullptr) {
        *opened = *shot;
    }
    return "";
}

// The report and the program's output go to the artefacts folder; every
// failure the crawl met fails the test.
void finishCrawl(road::RoadSession& session, const std::string& name, const CrawlReport& report)
{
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

// The commands of a crawl that were greyed with nothing selected, crawled
// again with one object selected: the selection is made by the click of
// select, made again before each command, and checked by Edit > Copy being
// offered. What the selection offers goes into the report under the
// selection's name; nothing is left selected.
void crawlWithASelection(road::RoadSession& session, road::CommandChannel& channel, FloorPlanCrawl& crawl,
                         const std::vector<road::CommandChannel::Command>& crawled, const std::string& what,
                         const std::function<bool()>& select, CrawlReport& report)
{
    // The crawl's commands greyed now, with nothing selected: the crawl
    // before may have offered some (Redo after an Undo).
    std::set<int> part;
    for (const auto& command : crawled) {
        part.insert(command.id);
    }
    std::set<int> greyed;
    for (const auto& command : channel.commands()) {
        if (!command.enabled && part.count(command.id) != 0) {
            greyed.insert(command.id);
        }
    }
    if (!select()) {
        report.failures.push_back("the program did not answer after the click on " + what);
        return;
    }
    // Edit > Copy is offered once something is selected.
    const auto listed = channel.commands();
    if (!channel.enabled(kCopyCommand).value_or(false)) {
        std::string slug = what;
        std::replace(slug.begin(), slug.end(), ' ', '-');
        if (const auto shot = session.screenshot()) {
            shot->savePng(road::artifactFolder() / ("command-crawl-select-" + slug + ".png"));
        }
        report.failures.push_back("the click on " + what + " selected nothing: Edit > Copy stays greyed");
        return;
    }
    std::set<int> seen;
    std::vector<road::CommandChannel::Command> offered;
    for (const auto& command : listed) {
        if (command.enabled && greyed.count(command.id) != 0 && seen.insert(command.id).second) {
            offered.push_back(command);
        }
    }
    CrawlReport selected;
    crawl.selectBeforeEach(select);
    crawl.crawl(offered, selected);
    crawl.selectBeforeEach({});
    session.keys({"Escape"});
    if (!channel.run(kSelectObjectsCommand) || !crawl.waitUntilIdle(5s)) {
        report.failures.push_back("the program did not answer after " + what + " was let go");
    }
    report.run += selected.run;
    report.asked += selected.asked;
    for (const std::string& skipped : selected.notCrawled) {
        report.notCrawled.push_back("with " + what + " selected: " + skipped);
    }
    report.lines << "\nwith " << what << " selected: " << offered.size() << " of the " << greyed.size()
                 << " commands greyed with nothing selected are offered\n";
    for (std::string& failure : selected.failures) {
        report.failures.push_back("with " + what + " selected: " + failure);
    }
    report.lines << selected.lines.str();
}

// The crawl's house as the filled plan window shows it on the first floor:
// the left wall's outside face (plan x -3, from y -3 to 163) is the leftmost
// thing drawn, and its run down the screen gives the scale.
struct HouseOnScreen {
    int left = 0;
    int bottom = 0;
    double perInch = 0.0;

    // The screen point of a plan point (inches, y up).
    road::Point screenOf(double x, double y) const
    {
        return road::Point{left + (x + 3.0) * perInch, bottom - (y + 3.0) * perInch};
    }
};

// None when nothing is drawn, or the left wall's face is not found.
std::optional<HouseOnScreen> houseOnScreen(const road::Screenshot& opened)
{
    const road::Box drawn = road::drawnBox(opened);
    if (drawn.empty()) {
        return std::nullopt;
    }
    int top = -1;
    int bottom = -1;
    for (int y = drawn.top; y <= drawn.bottom; ++y) {
        if ((opened.at(drawn.left, y) & 0xFFFFFF) != 0xFFFFFF) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (top < 0 || bottom - top < 100) {
        return std::nullopt;
    }
    return HouseOnScreen{drawn.left, bottom, (bottom - top) / 166.0};
}

// The floor plan's pass with one object of the house selected, as a click
// on it in Select Objects selects it. The window shows the first floor,
// filled and zoomed out once as the house opened; the house is found by
// its left wall (a click anywhere else would select what lies there).
void crawlWithAClickedObject(road::RoadSession& session, road::CommandChannel& channel, FloorPlanCrawl& crawl,
                             const std::vector<road::CommandChannel::Command>& crawled, const road::Screenshot& opened,
                             const std::string& what, double planX, double planY, CrawlReport& report)
{
    const std::optional<HouseOnScreen> asOpened = houseOnScreen(opened);
    if (!asOpened) {
        report.failures.push_back("the house is not drawn as it was written: " + what + " cannot be found");
        return;
    }
    // The commands before may have left another floor in the window.
    for (int i = 0; i < 5 && channel.enabled(kDownOneFloorCommand).value_or(false); ++i) {
        channel.run(kDownOneFloorCommand);
        session.settle();
    }
    for (const int command : {kFillWindowCommand, kZoomOutCommand}) {
        if (!channel.run(command) || !crawl.waitUntilIdle(5s)) {
            report.failures.push_back("Window > Fill Window or Zoom Out was not taken before " + what + " was selected");
            return;
        }
        session.settle();
    }
    // A docked window a command left open may have narrowed the canvas, and
    // more may be drawn round the house (a page's border): the left wall's
    // face is looked for where it was, or else as the leftmost thing drawn,
    // with the plan empty just left of it.
    const auto shot = session.screenshot();
    const auto wallFaceAt = [&shot](const HouseOnScreen& house) {
        const auto inkIn = [&](int x) {
            const int top = static_cast<int>(house.bottom - 166.0 * house.perInch) + 2;
            int ink = 0;
            int rows = 0;
            for (int y = top; y <= house.bottom - 2; ++y, ++rows) {
                ink += shot->contains(x, y) && (shot->at(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
            return rows > 0 ? double(ink) / rows : 0.0;
        };
        return inkIn(house.left) >= 0.9 && inkIn(house.left - 4) <= 0.1;
    };
    std::optional<HouseOnScreen> house;
    if (shot) {
        for (const std::optional<HouseOnScreen>& candidate : {asOpened, houseOnScreen(*shot)}) {
            if (candidate && wallFaceAt(*candidate)) {
                house = candidate;
                break;
            }
        }
    }
    if (!house) {
        if (shot) {
            shot->savePng(road::artifactFolder() / "command-crawl-house-moved.png");
        }
        report.failures.push_back("the house's left wall is not found on the screen: " + what + " is not clicked");
        return;
    }
    const road::Point at = house->screenOf(planX, planY);
    const int x = static_cast<int>(at.x + 0.5);
    const int y = static_cast<int>(at.y + 0.5);
    // A click on the empty plan left of the house first lets go of what the
    // command before left selected, so that each command meets the clicked
    // object alone.
    const road::Point empty = house->screenOf(-40.0, 80.0);
    const int emptyX = static_cast<int>(empty.x + 0.5);
    const int emptyY = static_cast<int>(empty.y + 0.5);
    // The two clicks fall far apart, and each follows a click at the other
    // point: the toolkit makes a double click only of two near each other,
    // so neither waits out the double-click time.
    crawlWithASelection(session, channel, crawl, crawled, what, [&session, &channel, x, y, emptyX, emptyY] {
        session.click(emptyX, emptyY);
        session.settle();
        session.click(x, y);
        session.settle();
        return channel.running() == 0;
    }, report);
}

void crawlFloorPlanPart(size_t part)
{
    const std::string name = "command-crawl-plan-" + std::to_string(part + 1);
    road::RoadSession session("road-" + name);
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    fs::path house;
    std::string frame;
    road::Screenshot opened;
    const std::string failure = openCrawlHouse(session, house, frame, &opened);
    ASSERT_EQ(failure, "");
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
    // A click on the room's empty floor selects the room; its Cut asks
    // first and is answered with Escape.
    crawlWithAClickedObject(session, channel, crawl, commands, opened, "the room", 100.0, 40.0, report);
    // The left wall a little above its middle, the door at its middle in the
    // front wall, the cabinet at its middle.
    crawlWithAClickedObject(session, channel, crawl, commands, opened, "the left wall", 0.0, 90.0, report);
    crawlWithAClickedObject(session, channel, crawl, commands, opened, "the door", kDoorAlong, 0.0, report);
    crawlWithAClickedObject(session, channel, crawl, commands, opened, "the cabinet", kCabinetX, kCabinetY, report);
    // The window at its middle in the front wall, the text at its middle:
    // what they offer beyond the commands offered with nothing selected
    // lies in the Edit menu (Cut, Copy and the Pastes); in the other parts
    // of the menus they offer nothing more, and a pass there costs seconds.
    if (part == 0) {
        crawlWithAClickedObject(session, channel, crawl, commands, opened, "the window", kWindowAlong, 0.0, report);
        crawlWithAClickedObject(session, channel, crawl, commands, opened, "the text", kTextX, kTextY, report);
    }
    if (part == kPlanCrawlParts.size()) {
        // A sample of commands, one or two of each menu, reached through
        // the real menus by keys and the mouse as well.
        walkTheMenus(session, channel, crawl, report);
        writeReport(name + ".txt", report);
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
    finishCrawl(session, name, report);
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

namespace {

// One kind of window besides the floor plan: how it is opened, the kind its
// view names, whether it shows a layout and has Save, and which commands are
// crawled there: those of the menus that are its own, and every command it
// offers that no window crawled before offered. A menu named "File > Print"
// is that submenu only.
struct OtherWindow {
    std::string name;
    std::string kind;
    std::function<bool(road::RoadSession&, road::CommandChannel&)> open;
    std::vector<std::string> ownMenus;
    bool layout = false;
    bool hasSave = true;
    // The click that selects one object in the window, and what it selects;
    // none when the window shows nothing to select.
    std::function<bool(road::RoadSession&, road::CommandChannel&)> select = {};
    std::string selects = {};
};

// A click at a point of the window's canvas, given as parts of its width
// and height from its top left corner, in Select Objects; false when the
// program does not answer after it.
std::function<bool(road::RoadSession&, road::CommandChannel&)> clickInCanvas(double across, double down)
{
    return [across, down](road::RoadSession& session, road::CommandChannel& channel) {
        const auto shot = session.screenshot();
        const road::Box canvas = shot ? road::planCanvas(*shot) : road::Box{};
        if (canvas.empty()) {
            return false;
        }
        session.waitPastDoubleClick();
        session.click(canvas.left + static_cast<int>((canvas.right - canvas.left) * across),
                      canvas.top + static_cast<int>((canvas.bottom - canvas.top) * down));
        session.settle();
        return channel.running() == 0;
    };
}

// A layout of one sheet, as File > New makes one for layouts.
bool writeCrawlLayout(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, true, true);
    // One CAD line across the sheet, to select.
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(240, 0))));
    return document->saveToFile(path.string(), true) == 0;
}

// A click on the layout's line once the window is filled with what it
// draws: the line reaches furthest right (the sheet's frames lie at its
// left end), so it is clicked a little in from its right end; false when
// nothing is drawn or the program does not answer.
bool clickTheLayoutsLine(road::RoadSession& session, road::CommandChannel& channel)
{
    if (!channel.run(kFillWindowCommand) || channel.running() < 0) {
        return false;
    }
    session.settle();
    const auto shot = session.screenshot();
    const road::Box drawn = shot ? road::drawnBox(*shot) : road::Box{};
    if (drawn.empty()) {
        return false;
    }
    const int x = drawn.right - 10;
    for (int y = drawn.top; y <= drawn.bottom; ++y) {
        if ((shot->at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
            session.waitPastDoubleClick();
            session.click(x, y);
            session.settle();
            return channel.running() == 0;
        }
    }
    return false;
}

} // namespace

// The 3D views (the full overview and a camera's view), the materials list
// and a layout: each opened on the house, its menus, context menu and
// toolbars listed by the program as that window shows them, and crawled as
// in the floor plan window: the commands of the menus that are the window's
// own (the 3D menu of the overview, the materials list's File, Edit and
// Tools, the layout's File > Print), and every command it offers that the plan window and the windows
// before it showed greyed; a command they offered was crawled there (the
// whole bar of every window takes some six minutes, past one entry's time).
// In the overview and the layout, every command of the window greyed with
// nothing selected and offered with one object selected (the house's
// ceiling, the layout's CAD line) is crawled again with it selected.
TEST(CommandCrawlOtherWindowsRoad, EachCommandOfThe3DViewsMaterialsListAndLayoutRunsAsksOrIsGreyed)
{
    const std::string name = "command-crawl-other-windows";
    road::RoadSession session("road-" + name);
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    fs::path house;
    std::string frame;
    const std::string failure = openCrawlHouse(session, house, frame);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(frontWindowKind(channel), "Floor Plan") << "the channel does not name the plan window";
    const std::string planTitle = session.windowName(frame);
    const fs::path layout = house.parent_path() / "sheet.layout";
    ASSERT_TRUE(writeCrawlLayout(layout));
    // The commands crawled offered: the plan window's crawl ran every one
    // the plan offers.
    std::set<int> crawledOffered;
    for (const auto& command : channel.commands()) {
        if (command.enabled) {
            crawledOffered.insert(command.id);
        }
    }
    ASSERT_GT(crawledOffered.size(), 100u);

    const std::vector<OtherWindow> windows = {
        {"3D > Create Camera View > Full Overview", "Full Overview",
         [](road::RoadSession&, road::CommandChannel& channel) { return channel.run(395); }, {"3D"}, false, true,
         // The overview looks down at the house from the front: the ceiling
         // of its upper floor, a platform the program builds, is the face
         // left of the middle near the top (the middle is the upper front
         // wall).
         clickInCanvas(0.45, 0.25), "the house's ceiling"},
        {"3D > Create Camera View > Camera and a drag", "Full Camera",
         [](road::RoadSession& session, road::CommandChannel&) {
             road::chooseCreateCameraView(session, "c");
             return session.dragAcrossMiddle().has_value();
         },
         {}},
        {"Tools > Materials List > Calculate From All Floors", "Materials",
         [](road::RoadSession&, road::CommandChannel& channel) { return channel.run(568); },
         // Its Edit commands do not follow the cells selected (Cut and
         // Paste stay greyed in its menu, Copy is always offered): there is
         // no pass with a selection.
         {"File", "Edit", "Tools"}, false, false},
        {"File > Open Plan... of a layout", "Layout",
         [&layout, &frame](road::RoadSession& session, road::CommandChannel&) {
             road::menu(session, "f", "o");
             road::answerFileDialog(session, "^Open Plan File$", layout.string(), true);
             return session.waitForNameHolding(frame, "sheet", 15s) != "";
         },
         {"File > Print"}, true, true, clickTheLayoutsLine, "the layout's CAD line"},
    };
    CrawlReport report;
    for (const OtherWindow& window : windows) {
        SCOPED_TRACE(window.name);
        const auto opened = std::chrono::steady_clock::now();
        if (!window.open(session, channel) || !waitForFrontWindowKind(channel, window.kind, 30s)) {
            report.failures.push_back(window.name + " did not bring a window of kind " + window.kind +
                                      " to the front (\"" + frontWindowKind(channel) + "\" is): the crawl stops");
            break;
        }
        session.settle();
        const auto described = channel.ask("window", 5s);
        report.lines << "in front: " << described.value_or("no answer\n");
        if (!described || described->find("\tfront\n") == std::string::npos) {
            report.failures.push_back(window.name + ": the keyboard's focus is not in the window it opened");
        }
        const fs::path saved = window.layout ? layout : house;
        // The messages the window's opening held back show at the first
        // save (the materials list names the surfaces without a material).
        FloorPlanCrawl first(session, channel, saved, frame, "");
        std::vector<std::string> told;
        if (!channel.run(window.hasSave ? kSaveCommand : kSelectObjectsCommand) || !first.answerWithEscape(told)) {
            report.failures.push_back(window.name + ": the first save in the window did not end");
        }
        if (!told.empty()) {
            report.lines << "the first save showed" << FloorPlanCrawl::joined(told) << '\n';
        }
        const std::string title = session.windowName(frame);
        std::vector<road::CommandChannel::Command> commands;
        std::set<int> seen;
        int listed = 0;
        for (const auto& command : channel.commands()) {
            if (!seen.insert(command.id).second) {
                continue;
            }
            ++listed;
            const bool own = std::any_of(window.ownMenus.begin(), window.ownMenus.end(), [&command](const std::string& menu) {
                return command.name.rfind(menu + " > ", 0) == 0;
            });
            if (own || (command.enabled && crawledOffered.count(command.id) == 0)) {
                commands.push_back(command);
            }
        }
        const int runBefore = report.run;
        const int greyedBefore = report.greyed;
        report.lines << "window " << window.kind << " (" << window.name << "), " << listed << " commands listed, "
                     << commands.size() << " crawled\n";
        FloorPlanCrawl crawl(session, channel, saved, frame, title);
        crawl.alsoOpen(planTitle);
        if (!window.hasSave) {
            crawl.compareWithoutSaving();
        }
        for (const auto& command : commands) {
            // The crawl closes a window that a command brought to the front
            // as one it opened: the commands that bring another open window
            // to the front would close the plan's.
            if (command.id == kCommandNextWindow || command.id == kCommandPreviousWindow ||
                (command.id >= kFirstWindowListCommand && command.id <= kLastWindowListCommand)) {
                crawl.leaveOut(command.id, "brings another open window to the front: crawled in the plan window");
            }
        }
        crawl.crawl(commands, report);
        for (const auto& command : commands) {
            if (command.enabled) {
                crawledOffered.insert(command.id);
            }
        }
        if (window.select) {
            // Every command of the window greyed now and offered once an
            // object is selected.
            std::vector<road::CommandChannel::Command> all;
            std::set<int> listedOnce;
            for (const auto& command : channel.commands()) {
                if (listedOnce.insert(command.id).second) {
                    all.push_back(command);
                }
            }
            crawlWithASelection(session, channel, crawl, all, window.selects,
                                [&session, &channel, &window] { return window.select(session, channel); }, report);
        }
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - opened);
        report.lines << "window " << window.kind << ": " << report.run - runBefore << " run, "
                     << report.greyed - greyedBefore << " greyed, " << took.count() << " s\n\n";
        if (!report.failures.empty() && report.failures.back().find("stops") != std::string::npos) {
            break;
        }
        // The window is closed again: the plan window is in front.
        channel.run(115);
        std::vector<std::string> asked;
        crawl.answerWithEscape(asked);
        if (!session.waitForName(frame, planTitle, 10s) || !waitForFrontWindowKind(channel, "Floor Plan", 10s)) {
            report.failures.push_back("closing the " + window.kind + " window left \"" + session.windowName(frame) +
                                      "\" in front: the crawl stops");
            break;
        }
    }
    finishCrawl(session, name, report);
}

// The full overview of the crawl's house: the windows of both floors show
// their glass; a wall clicked there, cut and taken back with Edit > Undo is
// drawn again where it stood, with the rest of the house, and a click on it
// selects it again.
TEST(OverviewUndoRoad, AWallCutInTheFullOverviewAndUndoneIsDrawnAgainAndTakesAClick)
{
    road::RoadSession session("road-overview-undo");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    fs::path house;
    std::string frame;
    ASSERT_EQ(openCrawlHouse(session, house, frame), "");
    ASSERT_TRUE(channel.run(395));
    ASSERT_TRUE(waitForFrontWindowKind(channel, "Full Overview", 30s)) << "no full overview came to the front";
    const auto idle = [&channel] {
        for (int i = 0; i < 200 && channel.running() != 0; ++i) {
            std::this_thread::sleep_for(50ms);
        }
        return channel.running() == 0;
    };
    ASSERT_TRUE(channel.run(kSelectObjectsCommand) && idle());
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    const road::Box canvas = road::planCanvas(*shown);
    ASSERT_FALSE(canvas.empty());
    // Both floors' windows show their glass, dark grey and bluer than
    // anything else of the house or the pale sky: the upper window above the middle
    // of the canvas, the first floor's below it, as much of each.
    int upperGlass = 0;
    int lowerGlass = 0;
    const int middle = (canvas.top + canvas.bottom) / 2;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            const uint32_t c = shown->at(x, y);
            const int r = int((c >> 16) & 0xFF);
            const int g = int((c >> 8) & 0xFF);
            const int b = int(c & 0xFF);
            if (r < 120 && b >= r + 6 && b >= g + 6) {
                ++(y < middle ? upperGlass : lowerGlass);
            }
        }
    }
    EXPECT_GT(lowerGlass, 200) << "the first floor's window shows no glass";
    EXPECT_GT(upperGlass, lowerGlass / 2) << "the upper floor's window shows no glass (" << upperGlass << " against "
                                          << lowerGlass << " pixels)";
    // The first floor's front wall between its window and its door.
    // A click while the scene is still being built picks nothing: the
    // wall is clicked until Edit > Copy is offered, a few times at most.
    const auto clickInCanvasAt = clickInCanvas(0.4, 0.7);
    const auto clickTheWall = [&] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!clickInCanvasAt(session, channel)) {
                return false;
            }
            if (channel.enabled(kCopyCommand).value_or(false)) {
                return true;
            }
            session.settle(1000ms);
        }
        return false;
    };
    // The plan as saved before the cut, to compare after the Undo.
    ASSERT_TRUE(channel.run(kSaveCommand) && idle());
    const std::string saved = comparablePlanBytes(house);
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(clickTheWall()) << "the click on the wall selected nothing";
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    ASSERT_TRUE(channel.run(20194) && idle()) << "Edit > Cut was not taken";
    session.settle();
    const auto cut = session.screenshot();
    ASSERT_TRUE(cut.has_value());
    EXPECT_GT(road::differingPixels(*selected, *cut, canvas.left, canvas.top, canvas.right, canvas.bottom), 500)
        << "the cut wall is still drawn";
    // Saved with the wall cut, as a user saves before thinking better of it.
    ASSERT_TRUE(channel.run(kSaveCommand) && idle());
    ASSERT_TRUE(channel.enabled(kUndoCommand).value_or(false)) << "Edit > Undo is not offered after the cut";
    ASSERT_TRUE(channel.run(kUndoCommand) && idle());
    ASSERT_TRUE(channel.run(kSaveCommand) && idle());
    const std::string resaved = comparablePlanBytes(house);
    EXPECT_EQ(resaved.size(), saved.size()) << "the plan saved after the Undo differs" << firstDifference(saved, resaved);
    EXPECT_TRUE(resaved == saved) << "the plan saved after the Undo differs" << firstDifference(saved, resaved);
    ASSERT_TRUE(channel.run(kSelectObjectsCommand) && idle());
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(road::artifactFolder() / "overview-undo-undone.png"));
    // The wall is drawn again, and the house round it: as much of the
    // canvas as after the cut shows something other than the sky of its
    // top left corner.
    const auto drawn = [&canvas](const road::Screenshot& shot) {
        const uint32_t sky = shot.at(canvas.left + 2, canvas.top + 2);
        int count = 0;
        for (int y = canvas.top; y <= canvas.bottom; ++y) {
            for (int x = canvas.left; x <= canvas.right; ++x) {
                count += shot.contains(x, y) && shot.at(x, y) != sky ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(road::differingPixels(*cut, *undone, canvas.left, canvas.top, canvas.right, canvas.bottom), 500)
        << "the wall is not drawn again";
    EXPECT_GE(drawn(*undone), drawn(*cut) * 9 / 10) << "the overview does not show the house again";
    EXPECT_TRUE(clickTheWall()) << "after Undo the click on the wall selects nothing";
}
