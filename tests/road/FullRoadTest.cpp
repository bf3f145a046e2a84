// The whole first road of a new user in the real program, driven only with
// keys, menu mnemonics and the mouse: a new plan, three arrow lines drawn,
// one selected and moved, two marquee-selected and deleted, undo and redo,
// zoom and Fill Window, Save As, Close, Open Plan and the recent item, Exit
// with its question, and a second start that finds the plan as it was saved.
// Every step is checked on the screen (texts, lines, rubber bands, the
// background) and, once the program has saved, in the file it wrote.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using road::Allowed;
using road::Rect;
using road::Point;
using road::Screenshot;
using road::Segment;

// The colour of a CAD line on the default layer.
constexpr uint32_t kLineColour = 0x000000;
// Rubber bands, marquees and the selection are drawn in the moving colour
// (the "Moving Color" preference, grey 96 by default) by not-xor into the
// edit overlay, which the screen shows over the plan: over the white
// background and over a line they show as the overlay blends them.
constexpr uint32_t kMovingColour = 0x606060;
const uint32_t kFeedbackColour = road::feedbackColour(kMovingColour, 0xFFFFFF);
const uint32_t kSelectedLineColour = road::feedbackColour(kMovingColour, kLineColour);
// A tolerance for colours the screen shows exactly (lines are drawn without
// antialiasing).
constexpr int kExactColour = 12;
// The inside of the marquee: the "Selection Highlight Color" preference (grey
// 224 by default), drawn the same way.
const uint32_t kHighlightColour = road::feedbackColour(0xE0E0E0, 0xFFFFFF);

// A line as the plan file holds it.
struct SavedLine {
    Point start;
    Point end;
    bool arrows = false;
    int16_t arrowKind = 0;
    int32_t layer = 0;

    bool operator==(const SavedLine& other) const
    {
        return start.x == other.start.x && start.y == other.start.y && end.x == other.end.x &&
               end.y == other.end.y && arrows == other.arrows && arrowKind == other.arrowKind &&
               layer == other.layer;
    }
};

// The CAD lines of the first floor of a plan file, read with the program's
// own reader; the reader's complaints go to why.
std::vector<SavedLine> readSavedLines(const fs::path& path, std::string& why)
{
    // Reading a plan switches the program's units to the plan's.
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    struct PickDistanceGuard {
        double saved = gPickDistance;
        ~PickDistanceGuard() { gPickDistance = saved; }
    } pickDistance;
    testing_support::ReportWatch watch;
    std::vector<SavedLine> lines;
    Document document;
    fileIOStream stream(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    if (!document.readFromStream(stream, cancelled) || cancelled) {
        why = "the reader refused the file";
        return lines;
    }
    for (const MessageRecord& record : watch.added()) {
        why += "report " + std::to_string(record.code) + "; ";
    }
    plan* floor = document.getFloorPlan(1);
    if (floor == nullptr) {
        why += "no first floor";
        return lines;
    }
    for (lobject* object : floor->getAnnotationList()) {
        if (auto* line = dynamic_cast<Line*>(object)) {
            LayerID layer;
            line->getLayerId(layer);
            const pvector& geometry = line->getPvector();
            const Location2 end = geometry.getEndPoint(ENDV);
            lines.push_back({{geometry.getStart().x, geometry.getStart().y},
                             {end.x, end.y},
                             line->hasArrows(),
                             line->getArrowKind(floor),
                             layer.value()});
        }
    }
    return lines;
}

// The largest distance of a screen point from the plan point mapped by the
// best similarity (scale, rotation, shift and possibly a mirror) that takes
// the plan's line ends onto the screen's, trying every pairing of lines.
double fitResidual(const std::vector<SavedLine>& saved, const std::vector<Segment>& shown)
{
    if (saved.size() != shown.size() || saved.empty()) {
        return 1e9;
    }
    std::vector<size_t> order(saved.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    double best = 1e9;
    do {
        for (bool mirrored : {false, true}) {
            std::vector<std::complex<double>> from;
            std::vector<std::complex<double>> to;
            for (size_t i = 0; i < saved.size(); ++i) {
                const SavedLine& s = saved[order[i]];
                const double sign = mirrored ? -1 : 1;
                from.emplace_back(s.start.x, sign * s.start.y);
                from.emplace_back(s.end.x, sign * s.end.y);
                to.emplace_back(shown[i].from.x, shown[i].from.y);
                to.emplace_back(shown[i].to.x, shown[i].to.y);
            }
            std::complex<double> meanFrom;
            std::complex<double> meanTo;
            for (size_t i = 0; i < from.size(); ++i) {
                meanFrom += from[i];
                meanTo += to[i];
            }
            meanFrom /= static_cast<double>(from.size());
            meanTo /= static_cast<double>(to.size());
            std::complex<double> cross;
            double norm = 0;
            for (size_t i = 0; i < from.size(); ++i) {
                cross += (to[i] - meanTo) * std::conj(from[i] - meanFrom);
                norm += std::norm(from[i] - meanFrom);
            }
            if (norm <= 0) {
                continue;
            }
            const std::complex<double> scale = cross / norm;
            double worst = 0;
            for (size_t i = 0; i < from.size(); ++i) {
                worst = std::max(worst, std::abs(scale * (from[i] - meanFrom) + meanTo - to[i]));
            }
            best = std::min(best, worst);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

Point along(const Segment& s, double t)
{
    return {s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t};
}

Segment moved(const Segment& s, double dx, double dy)
{
    return {{s.from.x + dx, s.from.y + dy}, {s.to.x + dx, s.to.y + dy}};
}

// The segment scaled by k about the centre, then shifted.
Segment mapped(const Segment& s, Point centre, double k, Point shift = {})
{
    auto map = [&](Point p) {
        return Point{centre.x + k * (p.x - centre.x) + shift.x, centre.y + k * (p.y - centre.y) + shift.y};
    };
    return {map(s.from), map(s.to)};
}

// The part of the segment inside the box, or nullopt.
std::optional<Segment> clipped(const Segment& s, const Rect& box)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.from.x - box.left, box.right - 1 - s.from.x, s.from.y - box.top,
                         box.bottom - 1 - s.from.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
    }
    if (t0 >= t1) {
        return std::nullopt;
    }
    return Segment{along(s, t0), along(s, t1)};
}

double length(const Segment& s)
{
    return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
}

int greyOf(uint32_t pixel)
{
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

using road::artifactFolder;

class FullRoad : public ::testing::Test {
protected:
    road::RoadSession session{"road-full"};
    std::string frame;
    Rect canvas;
    uint32_t background = 0xFFFFFF;
    fs::path planFile = session.folder() / "plans" / "first.plan";
    // The lines the plan shows, in screen pixels, as the user dragged them.
    std::vector<Segment> shown;
    // The picture of all lines before the wheel, and after Fill Window.
    std::optional<Rect> inkBeforeZoom;
    std::vector<Segment> filled;
    std::vector<SavedLine> savedAtStep7;
    std::vector<SavedLine> savedAtStep8;
    std::string bytesAtStep8;

    Screenshot shot(bool withMenus = false)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (auto taken = withMenus ? session.screenshotWithMenus() : session.screenshot()) {
                return *taken;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "no screenshot";
        return Screenshot{1, 1, {0}};
    }

    // Screenshots until the picture passes the check or the time is up; the
    // last picture is kept as an artefact when it never passes.
    std::optional<Screenshot> waitForScreen(const std::string& what, const std::function<bool(const Screenshot&)>& check,
                                            std::chrono::milliseconds timeout = 5s, bool withMenus = false)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        Screenshot last;
        do {
            last = shot(withMenus);
            if (check(last)) {
                return last;
            }
            std::this_thread::sleep_for(60ms);
        } while (std::chrono::steady_clock::now() < end);
        std::string name = "road-failed-";
        for (char c : what) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        }
        last.savePng(artifactFolder() / (name + ".png"));
        ADD_FAILURE() << "the screen never showed: " << what;
        return std::nullopt;
    }

    // Presses the key and waits until the screen changes (a menu opens).
    void keyAndWaitForChange(const std::string& key)
    {
        const Screenshot before = shot(true);
        session.keys({key});
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < end) {
            if (shot(true).pixels != before.pixels) {
                return;
            }
            std::this_thread::sleep_for(30ms);
        }
    }

    // Opens menus with their mnemonics and chooses the last key's item.
    void menu(const std::vector<std::string>& path)
    {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            keyAndWaitForChange(path[i]);
        }
        session.keys({path.back()});
    }

    Rect tabStrip() const { return {0, std::max(canvas.top - 45, 0), canvas.right, canvas.top}; }
    Rect statusStrip(const Screenshot& s) const { return {0, canvas.bottom, s.width, s.height}; }
    Rect menuBar() const { return {0, 15, 900, 50}; }

    bool showsText(const Screenshot& s, const std::string& text, const Rect& area)
    {
        return road::findText(s, text, area).has_value();
    }

    // What may be drawn on the canvas: each line with its arrow ends.
    // A selected line's rotate handle lies on its course beyond one end: from
    // its middle three quarters of its length and four handle sizes further,
    // drawn as a large triangle. Either end, as the line's own direction
    // decides.
    static std::vector<Allowed> rotateHandleOf(const Segment& line)
    {
        const double l = length(line);
        const Point unit{(line.to.x - line.from.x) / l, (line.to.y - line.from.y) / l};
        const Point middle = along(line, 0.5);
        std::vector<Allowed> places;
        for (const double sign : {1.0, -1.0}) {
            const auto at = [&](double reach) {
                return Point{middle.x + sign * unit.x * reach, middle.y + sign * unit.y * reach};
            };
            places.push_back({{at(0.75 * l + 8), at(0.75 * l + 48)}, 12});
        }
        return places;
    }

    static std::vector<Allowed> allowedFor(const std::vector<Segment>& lines)
    {
        std::vector<Allowed> allowed;
        for (const Segment& s : lines) {
            allowed.push_back({s, 2.5});
            // Arrow heads grow with the zoom.
            allowed.push_back({{s.from, s.from}, 36});
            allowed.push_back({{s.to, s.to}, 36});
        }
        return allowed;
    }

    // The canvas shows exactly these lines: each along its whole length,
    // the background everywhere else (no rubber band, no handle).
    bool showsExactly(const Screenshot& s, const std::vector<Segment>& lines, const std::vector<Segment>& gone = {})
    {
        for (const Segment& line : lines) {
            if (road::coverage(s, line, kLineColour) < 0.95) {
                return false;
            }
        }
        for (const Segment& line : gone) {
            if (road::coverage(s, line, kLineColour, 1, 20) > 0.2) {
                return false;
            }
        }
        return road::strayPixels(s, canvas, background, allowedFor(lines)) == 0;
    }

    std::string describe(const Screenshot& s, const std::vector<Segment>& lines)
    {
        std::string text;
        for (const Segment& line : lines) {
            text += "coverage " + std::to_string(road::coverage(s, line, kLineColour)) + "; ";
        }
        text += "stray pixels " + std::to_string(road::strayPixels(s, canvas, background, allowedFor(lines)));
        // Where the first stray pixels are, to tell what they belong to.
        int listed = 0;
        for (int y = canvas.top; y < canvas.bottom && listed < 4; ++y) {
            for (int x = canvas.left; x < canvas.right && listed < 4; ++x) {
                if (s.at(x, y) != background &&
                    road::strayPixels(s, {x, y, x + 1, y + 1}, background, allowedFor(lines)) == 1) {
                    char where[64];
                    std::snprintf(where, sizeof where, " (%d,%d #%06x)", x, y, s.at(x, y));
                    text += where;
                    ++listed;
                }
            }
        }
        return text;
    }

    // The ink of a menu item's label when the menu is open: dark when the
    // item is enabled, light when it is greyed.
    std::optional<int> itemInk(const Screenshot& s, const std::string& label)
    {
        const auto found = road::findText(s, label, {0, 30, 900, 800});
        if (!found) {
            return std::nullopt;
        }
        return greyOf(found->ink);
    }

    // Opens the Edit menu and answers whether Undo and Redo are enabled.
    void expectUndoRedoEnabled(bool undo, bool redo, const std::string& when)
    {
        keyAndWaitForChange("alt+e");
        // The keyboard highlights the first item; Up takes the highlight to the last one.
        session.keys({"Up"});
        std::optional<Screenshot> open = waitForScreen("the Edit menu", [&](const Screenshot& s) {
            return itemInk(s, "&Select Objects").has_value() && itemInk(s, "&Undo").has_value() &&
                   itemInk(s, "&Redo").has_value();
        }, 5s, true);
        if (open) {
            // Select Objects is always enabled in a plan window (Cut only
            // with a selection).
            const int enabled = *itemInk(*open, "&Select Objects");
            const bool undoEnabled = *itemInk(*open, "&Undo") <= enabled + 30;
            const bool redoEnabled = *itemInk(*open, "&Redo") <= enabled + 30;
            EXPECT_EQ(undoEnabled, undo) << "Edit > Undo " << when;
            EXPECT_EQ(redoEnabled, redo) << "Edit > Redo " << when;
        }
        session.keys({"Escape", "Escape"});
        waitForScreen("the Edit menu closed", [&](const Screenshot& s) { return !itemInk(s, "&Select Objects").has_value(); },
                      5s, true);
    }

    // The located line turned to run the way the intended one does.
    static Segment orientedLike(const Segment& located, const Segment& intended)
    {
        const double straight = std::hypot(located.from.x - intended.from.x, located.from.y - intended.from.y);
        const double turned = std::hypot(located.to.x - intended.from.x, located.to.y - intended.from.y);
        return turned < straight ? Segment{located.to, located.from} : located;
    }

    // Waits for the screen to settle and answers the line that appeared
    // since before (nullopt when none did).
    std::optional<Segment> lineAppearedSince(const Screenshot& before, const std::string& what,
                                             uint32_t colour = kLineColour, int tolerance = 90)
    {
        if (!waitForScreen(what, [&](const Screenshot& s) {
                return road::newLine(before, s, canvas, colour, 30, tolerance).has_value();
            })) {
            return std::nullopt;
        }
        session.settle(800ms);
        return road::newLine(before, shot(), canvas, colour, 30, tolerance);
    }

    // A drag of the text-arrow tool: the rubber band follows the pointer
    // (seen at a bend off the final line) and is gone after the release,
    // where the new line lies under the drag. The line is then taken where
    // the screen shows it.
    void drawLine(const Segment& line, Point bend)
    {
        const Screenshot before = shot();
        session.moveMouse(static_cast<int>(line.from.x), static_cast<int>(line.from.y));
        session.xdotool({"mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            const Point p = along({line.from, bend}, i / 6.0);
            session.moveMouse(static_cast<int>(p.x), static_cast<int>(p.y));
        }
        const Segment band{line.from, bend};
        EXPECT_TRUE(waitForScreen("the rubber band to the pointer", [&](const Screenshot& s) {
            return road::coverage(s, band, kFeedbackColour, 1) > 0.9;
        }, 3s));
        for (int i = 1; i <= 6; ++i) {
            const Point p = along({bend, line.to}, i / 6.0);
            session.moveMouse(static_cast<int>(p.x), static_cast<int>(p.y));
        }
        session.xdotool({"mouseup", "1"});
        session.moveOffWindow();
        const auto located = lineAppearedSince(before, "a new line after the release");
        ASSERT_TRUE(located) << "the drag drew no line";
        const Segment drawn = orientedLike(*located, line);
        EXPECT_TRUE(road::sameSegment(drawn, line, 3)) << "the line does not lie under the drag: from "
                                                        << drawn.from.x << "," << drawn.from.y << " to " << drawn.to.x
                                                        << "," << drawn.to.y;
        shown.push_back(drawn);
        recordState();
        const Screenshot after = shot();
        EXPECT_TRUE(showsExactly(after, shown)) << "the rubber band or something else is left: " << describe(after, shown);
    }

    // An arrow end draws more than the line itself around one of its ends.
    void expectArrowEnds(const Screenshot& s, const std::vector<Segment>& lines)
    {
        for (const Segment& line : lines) {
            // A plain line end crosses a disc of radius 10 with about 11 pixels.
            const int plain = 10 + 6;
            const int ends = std::max(road::pixelsNear(s, line.from, 10, kLineColour),
                                      road::pixelsNear(s, line.to, 10, kLineColour));
            EXPECT_GT(ends, plain) << "no arrow end on the line from " << line.from.x << "," << line.from.y;
        }
    }

    // --- The steps --------------------------------------------------------------

    void startProgram(const std::vector<std::string>& arguments = {})
    {
        ASSERT_TRUE(session.ready()) << session.failure();
        ASSERT_TRUE(session.startProgram(arguments));
        const auto found = session.waitForWindow("^Olvaro 9\\.0", 30s);
        ASSERT_TRUE(found.has_value()) << "the main frame did not show";
        frame = *found;
        session.xdotool({"windowactivate", "--sync", frame});
        ASSERT_TRUE(waitForScreen("the frame's File and Help menus", [&](const Screenshot& s) {
            return showsText(s, "&File", menuBar()) && showsText(s, "&Help", menuBar());
        }, 20s));
    }

    // 2. File > New Plan: "Untitled 1: Floor Plan" with the plan menus, in
    // Select Objects, nothing to undo.
    void newPlan()
    {
        EXPECT_FALSE(showsText(shot(), "&Edit", menuBar())) << "the frame alone has no Edit menu";
        menu({"alt+f", "n"});
        ASSERT_TRUE(road::answerNewPlanDialog(session)) << "no Create New Plan dialog answered";
        const auto opened = waitForScreen("Untitled 1: Floor Plan with the plan window's menus", [&](const Screenshot& s) {
            return showsText(s, "&Edit", menuBar()) && showsText(s, "&CAD", menuBar()) &&
                   showsText(s, "&Window", menuBar()) && showsText(s, "Untitled 1: Floor Plan", {0, 30, 700, 120});
        });
        ASSERT_TRUE(opened);
        canvas = road::uniformAreaAround(*opened, opened->width / 2, opened->height / 2);
        background = opened->at(opened->width / 2, opened->height / 2);
        // The toolkit's overlay scroll bars show along the right and bottom
        // edges while the pointer moves.
        canvas.right -= 16;
        canvas.bottom -= 16;
        ASSERT_GT(canvas.right - canvas.left, 1000) << "no empty plan canvas";
        ASSERT_GT(canvas.bottom - canvas.top, 800) << "no empty plan canvas";
        EXPECT_TRUE(showsText(*opened, "Untitled 1: Floor Plan", tabStrip()));
        EXPECT_EQ(road::strayPixels(*opened, canvas, background, {}), 0);

        // The mode: Select Objects carries the check mark, another mode item not.
        keyAndWaitForChange("alt+e");
        session.keys({"Up"});
        const auto edit = waitForScreen("the Edit menu", [&](const Screenshot& s) {
            return road::findText(s, "&Select Objects", {0, 30, 900, 800}) &&
                   road::findText(s, "Edit &Area", {0, 30, 900, 800});
        }, 5s, true);
        if (edit) {
            auto markInk = [&](const std::string& label) {
                const auto item = road::findText(*edit, label, {0, 30, 900, 800});
                int ink = 0;
                for (int y = item->y - 2; y < item->y + item->height + 2; ++y) {
                    for (int x = std::max(item->x - 28, 0); x < item->x - 2; ++x) {
                        ink += greyOf(edit->at(x, y)) < 128 ? 1 : 0;
                    }
                }
                return ink;
            };
            EXPECT_GT(markInk("&Select Objects"), markInk("Edit &Area") + 5) << "Select Objects is not the mode";
        }
        session.keys({"Escape"});
        waitForScreen("the Edit menu closed", [&](const Screenshot& s) {
            return road::strayPixels(s, canvas, background, {}) == 0;
        });
        expectUndoRedoEnabled(false, false, "in a new plan");
    }

    // 3. Three lines with arrow ends, each one undo step.
    void drawThreeLines()
    {
        menu({"alt+c", "t", "a"});
        const std::string prompt = "Drag from a text object to form an arrow attached to the text.";
        EXPECT_TRUE(waitForScreen("the mode's prompt in the status bar", [&](const Screenshot& s) {
            return showsText(s, prompt, statusStrip(s));
        }, 4s)) << prompt;
        const int x = canvas.left;
        const int y = canvas.top;
        drawLine({{x + 250.0, y + 260.0}, {x + 530.0, y + 380.0}}, {x + 420.0, y + 230.0});
        drawLine({{x + 700.0, y + 200.0}, {x + 950.0, y + 290.0}}, {x + 800.0, y + 320.0});
        drawLine({{x + 730.0, y + 470.0}, {x + 980.0, y + 600.0}}, {x + 900.0, y + 450.0});
        ASSERT_EQ(shown.size(), 3u);
        const Screenshot three = shot();
        expectArrowEnds(three, shown);

        // The last line is one undo step: Undo takes it alone, Redo gives it back.
        expectUndoRedoEnabled(true, false, "after drawing");
        menu({"alt+e", "u"});
        expectState(mAt - 1, "Edit > Undo: the last line taken back alone");
        menu({"alt+e", "r"});
        expectState(mAt + 1, "Edit > Redo: the last line back");
    }

    // 4. Select by a click, move by the move handle, marquee two, delete them.
    void selectMoveMarqueeDelete()
    {
        // Select Objects shares its mnemonic with Snap Settings: the letter
        // highlights it and Return chooses it.
        menu({"alt+e", "s", "Return"});
        waitForScreen("Select Objects", [&](const Screenshot& s) { return showsExactly(s, shown); }, 2s);
        const Screenshot before = shot();
        const Point middle = along(shown[0], 0.5);
        session.click(static_cast<int>(middle.x), static_cast<int>(middle.y));
        // Handles show on the clicked line and nowhere else. The pointer has
        // left the plan by then, but a busy program may still show its cross
        // hair at the clicked point for a moment: wait for the screen it
        // settles on.
        std::vector<Allowed> nearFirst = allowedFor(shown);
        nearFirst.push_back({shown[0], 16});
        for (const Allowed& handle : rotateHandleOf(shown[0])) {
            nearFirst.push_back(handle);
        }
        const auto selected = waitForScreen("the handles of the clicked line and nothing else changed",
                                            [&](const Screenshot& s) {
            return road::strayPixels(s, canvas, background, allowedFor(shown)) > 10 &&
                   road::strayPixels(s, canvas, background, nearFirst) == 0;
        });
        ASSERT_TRUE(selected);
        int changedNearMiddle = 0;
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                const int px = static_cast<int>(middle.x) + dx;
                const int py = static_cast<int>(middle.y) + dy;
                changedNearMiddle += selected->at(px, py) != before.at(px, py) ? 1 : 0;
            }
        }
        EXPECT_GT(changedNearMiddle, 4) << "no move handle at the clicked point";
        // The selected line is shown highlighted between its handles, not erased.
        EXPECT_GT(road::coverage(*selected, shown[0], kSelectedLineColour, 1, 20), 0.8)
            << "the selected line is not shown";

        // The middle handle sits where the line was clicked. It drags the
        // line across its own direction: of a drag that also runs along the
        // line only the part across it moves the line, which keeps its
        // direction and its place along itself.
        const Segment original = shown[0];
        const Point unit{(original.to.x - original.from.x) / length(original),
                         (original.to.y - original.from.y) / length(original)};
        // Across the line, towards the bottom of the screen.
        const Point normal = unit.x >= 0 ? Point{-unit.y, unit.x} : Point{unit.y, -unit.x};
        const double acrossBy = 190;
        const double alongBy = 45;
        const Segment expected = moved(original, normal.x * acrossBy, normal.y * acrossBy);
        const Screenshot beforeMove = shot();
        // A press on the spot just clicked is a double click (which opens
        // the object) unless it comes later than the double-click time.
        session.waitPastDoubleClick();
        session.drag(static_cast<int>(middle.x), static_cast<int>(middle.y),
                     static_cast<int>(std::lround(middle.x + normal.x * acrossBy + unit.x * alongBy)),
                     static_cast<int>(std::lround(middle.y + normal.y * acrossBy + unit.y * alongBy)), 10);
        // The moved line stays selected: it shows in the selection's colour.
        // The selected line shows in exactly its colour; the black centre
        // pixel of a handle shows through the overlay as a dark grey close
        // to it, and is no part of the line.
        const auto located =
            lineAppearedSince(beforeMove, "the line moved with its handle", kSelectedLineColour, kExactColour);
        ASSERT_TRUE(located) << "the drag of the move handle moved nothing";
        shown[0] = orientedLike(*located, expected);
        recordState();
        // The selected line's ends lie under its end handles, squares
        // reaching the handle size (4 pixels) from each end on both axes:
        // the line is seen from where it leaves them.
        constexpr double kHandleReach = 4 + 1;
        const double hidden = kHandleReach / std::max(std::abs(unit.x), std::abs(unit.y));
        const Segment seen{{expected.from.x + unit.x * hidden, expected.from.y + unit.y * hidden},
                           {expected.to.x - unit.x * hidden, expected.to.y - unit.y * hidden}};
        EXPECT_TRUE(road::sameSegment(shown[0], seen, 3))
            << "the line did not move across itself by the drag's part across it: now from " << shown[0].from.x
            << "," << shown[0].from.y << " to " << shown[0].to.x << "," << shown[0].to.y << ", expected from "
            << seen.from.x << "," << seen.from.y << " to " << seen.to.x << "," << seen.to.y;
        {
            const Screenshot after = shot();
            std::vector<Allowed> allowed = allowedFor(shown);
            allowed.push_back({shown[0], 16});
            for (const Allowed& handle : rotateHandleOf(shown[0])) {
                allowed.push_back(handle);
            }
            EXPECT_LT(road::coverage(after, original, kLineColour, 1, 20), 0.2) << "the line is still where it was";
            EXPECT_LT(road::coverage(after, original, kSelectedLineColour, 1, 20), 0.2)
                << "the line is still shown where it was";
            EXPECT_EQ(road::strayPixels(after, canvas, background, allowed), 0) << describe(after, shown);
        }

        // A marquee from empty space around the other two selects them both
        // (the moved line is let go). While it is dragged the box shows its
        // outline in the moving colour and its inside tinted with the
        // selection highlight, both combined with the plan by not-xor.
        const double left = std::min(shown[1].from.x, shown[2].from.x) - 40;
        const double top = std::min(shown[1].from.y, shown[2].from.y) - 40;
        const double right = std::max(shown[1].to.x, shown[2].to.x) + 40;
        const double bottom = std::max(shown[1].to.y, shown[2].to.y) + 40;
        session.moveMouse(static_cast<int>(left), static_cast<int>(top));
        session.xdotool({"mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            session.moveMouse(static_cast<int>(left + (right - left) * i / 8),
                              static_cast<int>(top + (bottom - top) * i / 8));
        }
        const Segment marqueeTop{{left, top}, {right, top}};
        const Segment marqueeLeft{{left, top}, {left, bottom}};
        const Segment marqueeBottom{{left, bottom}, {right, bottom}};
        // Inside the box, off both lines.
        const Point inside{left + 12, bottom - 12};
        EXPECT_TRUE(waitForScreen("the marquee", [&](const Screenshot& s) {
            return road::coverage(s, marqueeTop, kFeedbackColour, 1, 6) > 0.9 &&
                   road::coverage(s, marqueeLeft, kFeedbackColour, 1, 6) > 0.9 &&
                   road::coverage(s, marqueeBottom, kFeedbackColour, 1, 6) > 0.9 &&
                   road::nearColour(s.at(static_cast<int>(inside.x), static_cast<int>(inside.y)), kHighlightColour,
                                    12);
        }, 4s)) << "the marquee's outline and inside";
        session.xdotool({"mouseup", "1"});
        session.moveOffWindow();
        // The box around the two lines, whose middle holds the move handle of
        // the selection.
        const Point centre{(std::min({shown[1].from.x, shown[1].to.x, shown[2].from.x, shown[2].to.x}) +
                            std::max({shown[1].from.x, shown[1].to.x, shown[2].from.x, shown[2].to.x})) / 2,
                           (std::min({shown[1].from.y, shown[1].to.y, shown[2].from.y, shown[2].to.y}) +
                            std::max({shown[1].from.y, shown[1].to.y, shown[2].from.y, shown[2].to.y})) / 2};
        // The outline of that box shows a little outside the lines' ends, as
        // their bounds lie (arrowheads and all).
        const double boxLeft = std::min({shown[1].from.x, shown[1].to.x, shown[2].from.x, shown[2].to.x});
        const double boxRight = std::max({shown[1].from.x, shown[1].to.x, shown[2].from.x, shown[2].to.x});
        const double boxTop = std::min({shown[1].from.y, shown[1].to.y, shown[2].from.y, shown[2].to.y});
        const double boxBottom = std::max({shown[1].from.y, shown[1].to.y, shown[2].from.y, shown[2].to.y});
        const std::vector<Allowed> outline{{{{boxLeft, boxTop}, {boxRight, boxTop}}, 24},
                                           {{{boxRight, boxTop}, {boxRight, boxBottom}}, 24},
                                           {{{boxRight, boxBottom}, {boxLeft, boxBottom}}, 24},
                                           {{{boxLeft, boxBottom}, {boxLeft, boxTop}}, 24}};
        const auto both = waitForScreen("both lines selected, their move handle, the box around them, and the "
                                        "marquee gone",
                                        [&](const Screenshot& s) {
            std::vector<Allowed> allowed = allowedFor(shown);
            allowed.push_back({{centre, centre}, 12});
            const int beyondLinesAndHandle = road::strayPixels(s, canvas, background, allowed);
            allowed.insert(allowed.end(), outline.begin(), outline.end());
            return beyondLinesAndHandle > static_cast<int>(boxRight - boxLeft + boxBottom - boxTop) &&
                   road::coverage(s, marqueeTop, kFeedbackColour, 1, 6) < 0.1 &&
                   s.at(static_cast<int>(inside.x), static_cast<int>(inside.y)) == background &&
                   road::coverage(s, shown[0], kLineColour) > 0.95 &&
                   road::coverage(s, shown[1], kSelectedLineColour, 1, 20) > 0.8 &&
                   road::coverage(s, shown[2], kSelectedLineColour, 1, 20) > 0.8 &&
                   road::strayPixels(s, {static_cast<int>(centre.x) - 9, static_cast<int>(centre.y) - 9,
                                         static_cast<int>(centre.x) + 10, static_cast<int>(centre.y) + 10},
                                     background, {}) > 30 &&
                   road::strayPixels(s, canvas, background, allowed) == 0;
        });
        EXPECT_TRUE(both) << describe(shot(), shown) << "; near the middle of the two lines "
                          << road::strayPixels(shot(), {static_cast<int>(centre.x) - 9, static_cast<int>(centre.y) - 9,
                                                        static_cast<int>(centre.x) + 10,
                                                        static_cast<int>(centre.y) + 10},
                                               background, {});

        // "&Delete" shares its letter with "&Default Settings...".
        menu({"alt+e", "d", "Return"});
        EXPECT_TRUE(waitForScreen("the two lines deleted", [&](const Screenshot& s) {
            return showsExactly(s, {shown[0]}, {shown[1], shown[2]});
        })) << describe(shot(), {shown[0]});
        shown = {shown[0]};
        recordState();
    }

    // The lines shown after each change that can be undone, and the one the
    // plan is at.
    std::vector<std::vector<Segment>> mHistory{{}};
    size_t mAt = 0;

    void recordState()
    {
        mHistory.resize(mAt + 1);
        mHistory.push_back(shown);
        mAt = mHistory.size() - 1;
    }

    // Undo or redo has brought the plan to a recorded state: its lines are
    // all shown and the lines of the other states that it lacks are not.
    void expectState(size_t at, const std::string& what)
    {
        ASSERT_LT(at, mHistory.size());
        mAt = at;
        shown = mHistory[at];
        std::vector<Segment> gone;
        for (const auto& state : mHistory) {
            for (const Segment& line : state) {
                const bool kept = std::any_of(shown.begin(), shown.end(), [&](const Segment& s) {
                    return road::sameSegment(s, line, 3);
                });
                if (!kept) {
                    gone.push_back(line);
                }
            }
        }
        EXPECT_TRUE(waitForScreen(what, [&](const Screenshot& s) {
            for (const Segment& line : shown) {
                if (road::coverage(s, line, kLineColour) < 0.95) {
                    return false;
                }
            }
            for (const Segment& line : gone) {
                if (road::coverage(s, line, kLineColour, 1, 20) > 0.2) {
                    return false;
                }
            }
            return true;
        })) << describe(shot(), shown);
    }

    // 5. Undo twice and Redo once with the keys.
    void undoRedo()
    {
        ASSERT_GE(mAt, 2u);
        session.keys({"ctrl+z"});
        expectState(mAt - 1, "Ctrl+Z: the state before the last change");
        session.keys({"ctrl+z"});
        expectState(mAt - 1, "Ctrl+Z again: the state before that");
        session.keys({"ctrl+y"});
        expectState(mAt + 1, "Ctrl+Y: the last change but one done again");
        expectUndoRedoEnabled(true, true, "after two undos and one redo");
        // The window is still in Select Objects, where step 4 put it: a click
        // on empty space drops any selection.
        session.click(canvas.left + 20, canvas.bottom - 20);
        const auto plain = waitForScreen("the lines without handles", [&](const Screenshot& s) {
            return showsExactly(s, shown);
        });
        EXPECT_TRUE(plain) << describe(shot(), shown);
        if (plain) {
            inkBeforeZoom = road::inkBox(*plain, canvas, kLineColour);
        }
    }

    // 6. The wheel zooms about the pointer; Fill Window shows every line.
    void zoomAndFill()
    {
        ASSERT_TRUE(inkBeforeZoom.has_value());
        const Point pointer = along(shown[0], 0.3);
        session.wheel(static_cast<int>(pointer.x), static_cast<int>(pointer.y), true, 1);
        // Find the zoom factor that maps the lines about the pointer onto the screen.
        double bestK = 1;
        double bestCoverage = 0;
        waitForScreen("the lines zoomed about the pointer", [&](const Screenshot& s) {
            bestK = 1;
            bestCoverage = 0;
            for (double k = 1.05; k <= 4.0; k += 0.01) {
                double sum = 0;
                double counted = 0;
                for (const Segment& line : shown) {
                    const auto visible = clipped(mapped(line, pointer, k), canvas);
                    if (visible && length(*visible) > 60) {
                        sum += road::coverage(s, *visible, kLineColour, 2, 20) * length(*visible);
                        counted += length(*visible);
                    }
                }
                if (counted > 0 && sum / counted > bestCoverage) {
                    bestCoverage = sum / counted;
                    bestK = k;
                }
            }
            return bestCoverage > 0.9;
        });
        EXPECT_GT(bestCoverage, 0.9) << "the lines are not where a zoom about the pointer puts them";
        EXPECT_GT(bestK, 1.05);

        menu({"alt+w", "f"});
        const auto fill = waitForScreen("Fill Window showing every line", [&](const Screenshot& s) {
            const auto box = road::inkBox(s, canvas, kLineColour);
            if (!box) {
                return false;
            }
            const double k = static_cast<double>(box->right - box->left) / (inkBeforeZoom->right - inkBeforeZoom->left);
            const Point shift{box->left - inkBeforeZoom->left * k, box->top - inkBeforeZoom->top * k};
            std::vector<Segment> predicted;
            for (const Segment& line : shown) {
                predicted.push_back(mapped(line, {0, 0}, k, shift));
            }
            const bool fills = box->right - box->left > (canvas.right - canvas.left) * 0.6 ||
                               box->bottom - box->top > (canvas.bottom - canvas.top) * 0.6;
            const bool inside = box->left > canvas.left && box->top > canvas.top && box->right < canvas.right &&
                                box->bottom < canvas.bottom;
            if (!fills || !inside) {
                return false;
            }
            // The arrow heads keep their size while the lines scale: each line
            // is taken where the screen shows it near where the scale puts it.
            std::vector<Segment> located;
            for (const Segment& line : predicted) {
                const auto found = road::lineNear(s, line, canvas, kLineColour, 8);
                if (!found || !road::sameSegment(orientedLike(*found, line), line, 12) ||
                    road::coverage(s, *found, kLineColour) < 0.95) {
                    return false;
                }
                located.push_back(orientedLike(*found, line));
            }
            filled = located;
            return showsExactly(s, filled);
        });
        EXPECT_TRUE(fill);
    }

    // 7. Save As into a new folder, Close, Open Plan and the recent item.
    void saveCloseOpen()
    {
        fs::create_directories(planFile.parent_path());
        menu({"alt+f", "a"});
        const auto chooser = session.waitForWindow("^Save Plan File$", 10s);
        ASSERT_TRUE(chooser.has_value()) << "no Save As chooser";
        // The typing goes to the chooser once it holds the focus.
        session.xdotool({"windowactivate", "--sync", *chooser});
        session.keys({"ctrl+a"});
        session.typeText(planFile.string());
        session.keys({"Return"});
        const auto saved = waitForScreen("the title first: Floor Plan", [&](const Screenshot& s) {
            return showsText(s, "first: Floor Plan", tabStrip());
        });
        ASSERT_TRUE(saved);
        EXPECT_TRUE(showsExactly(*saved, filled)) << describe(*saved, filled);
        EXPECT_TRUE(saved->savePng(artifactFolder() / "first-steps.png"));
        ASSERT_TRUE(fs::exists(planFile));
        std::string why;
        savedAtStep7 = readSavedLines(planFile, why);
        EXPECT_EQ(why, "");
        ASSERT_EQ(savedAtStep7.size(), filled.size());
        for (const SavedLine& line : savedAtStep7) {
            EXPECT_TRUE(line.arrows) << "a saved line without arrow ends";
        }
        EXPECT_LT(fitResidual(savedAtStep7, filled), 3.0) << "the saved lines are not the lines shown";

        menu({"alt+f", "c"});
        ASSERT_TRUE(waitForScreen("the plan window closed", [&](const Screenshot& s) {
            return !showsText(s, "first: Floor Plan", {0, 30, 700, 120}) && !showsText(s, "&Edit", menuBar());
        }));

        menu({"alt+f", "o"});
        const auto opener = session.waitForWindow("^Open Plan File$", 10s);
        ASSERT_TRUE(opener.has_value()) << "no Open Plan chooser";
        session.xdotool({"windowactivate", "--sync", *opener});
        session.keys({"ctrl+l"});
        session.typeText(planFile.string());
        session.keys({"Return"});
        expectReopened("after Open Plan");

        menu({"alt+f", "c"});
        ASSERT_TRUE(waitForScreen("the plan window closed again", [&](const Screenshot& s) {
            return !showsText(s, "first: Floor Plan", {0, 30, 700, 120});
        }));
        openRecentItem();
        expectReopened("after the recent item");
    }

    void openRecentItem()
    {
        keyAndWaitForChange("alt+f");
        EXPECT_TRUE(waitForScreen("the recent item", [&](const Screenshot& s) {
            return road::findText(s, "&1 " + planFile.string(), {0, 30, 1280, 800}).has_value();
        }, 5s, true));
        session.keys({"1"});
    }

    // The plan shows again as it was saved: its title, and after Fill
    // Window the same lines as before.
    void expectReopened(const std::string& how)
    {
        ASSERT_TRUE(waitForScreen("first: Floor Plan " + how, [&](const Screenshot& s) {
            return showsText(s, "first: Floor Plan", tabStrip());
        }));
        menu({"alt+w", "f"});
        EXPECT_TRUE(waitForScreen("the saved lines " + how, [&](const Screenshot& s) {
            return showsExactly(s, filled);
        })) << describe(shot(), filled);
        EXPECT_GT(fs::file_size(planFile), 0u);
    }

    // 8. A change, then Exit: Cancel keeps it, Yes saves and ends.
    void changeAndExit()
    {
        menu({"alt+c", "t", "a"});
        std::this_thread::sleep_for(300ms);
        shown = filled;
        const int x = canvas.left;
        const int y = canvas.bottom - 120;
        // The line and the bend of its drag run about 22 degrees off level,
        // clear of the angle guides through the line's start.
        drawLine({{x + 60.0, y - 30.0}, {x + 300.0, y + 67.0}}, {x + 200.0, y - 90.0});
        const std::vector<Segment> changed = shown;

        const std::string question = "\"first.plan\" has been modified. Do you wish to save it?";
        // The question and where its buttons are: below the text, labelled as
        // the toolkit draws button labels (a little off the plain labels).
        auto askToSave = [&]() -> std::optional<Screenshot> {
            menu({"alt+f", "x"});
            return waitForScreen("the question whether to save", [&](const Screenshot& s) {
                return road::findText(s, question, {0, 0, s.width, s.height}).has_value();
            }, 5s, true);
        };
        auto button = [&](const Screenshot& s, const std::string& label) -> std::optional<Point> {
            const auto text = road::findText(s, question, {0, 0, s.width, s.height});
            if (!text) {
                return std::nullopt;
            }
            const auto found = road::findText(s, label, {text->x - 100, text->y + text->height,
                                                         text->x + text->width + 100, text->y + 150}, 0.1);
            if (!found) {
                return std::nullopt;
            }
            return Point{found->x + found->width / 2.0, found->y + found->height / 2.0};
        };
        const auto asked = askToSave();
        ASSERT_TRUE(asked);
        const auto cancel = button(*asked, "Cancel");
        ASSERT_TRUE(cancel) << "no Cancel button under the question";
        EXPECT_TRUE(button(*asked, "Yes")) << "no Yes button under the question";
        EXPECT_TRUE(button(*asked, "No")) << "no No button under the question";
        session.click(static_cast<int>(cancel->x), static_cast<int>(cancel->y));
        EXPECT_TRUE(waitForScreen("the program open with the change", [&](const Screenshot& s) {
            return !road::findText(s, question, {0, 0, s.width, s.height}) && showsExactly(s, changed);
        }, 5s, true)) << describe(shot(), changed);
        EXPECT_TRUE(session.programRunning());

        const auto again = askToSave();
        ASSERT_TRUE(again);
        const auto yes = button(*again, "Yes");
        ASSERT_TRUE(yes) << "no Yes button under the question";
        session.click(static_cast<int>(yes->x), static_cast<int>(yes->y));
        const auto status = session.waitForProgramExit(20s);
        ASSERT_TRUE(status.has_value()) << "the program did not end after Yes";
        EXPECT_EQ(*status, 0);
        std::string why;
        savedAtStep8 = readSavedLines(planFile, why);
        EXPECT_EQ(why, "");
        ASSERT_EQ(savedAtStep8.size(), savedAtStep7.size() + 1);
        for (const SavedLine& line : savedAtStep7) {
            EXPECT_NE(std::find(savedAtStep8.begin(), savedAtStep8.end(), line), savedAtStep8.end())
                << "a saved line changed";
        }
        EXPECT_LT(fitResidual(savedAtStep8, changed), 3.0) << "the saved lines are not the lines shown";
        bytesAtStep8 = testing_support::readFile(planFile);
        mShownAtExit = changed;
        mInkAtExit = road::inkBox(*again, canvas, kLineColour);
    }

    // 9. A new start: the recent item opens the plan as it was saved.
    void startAgain()
    {
        startProgram();
        if (HasFatalFailure()) {
            return;
        }
        openRecentItem();
        ASSERT_TRUE(waitForScreen("first: Floor Plan after a new start", [&](const Screenshot& s) {
            return showsText(s, "first: Floor Plan", tabStrip());
        }));
        {
            const Rect whole = road::uniformAreaAround(shot(), canvas.left + 5, canvas.top + 5);
            canvas = {whole.left, whole.top, whole.right - 16, whole.bottom - 16};
        }
        menu({"alt+w", "f"});
        ASSERT_TRUE(mInkAtExit.has_value());
        EXPECT_TRUE(waitForScreen("the four saved lines", [&](const Screenshot& s) {
            const auto box = road::inkBox(s, canvas, kLineColour);
            if (!box) {
                return false;
            }
            const double k = static_cast<double>(box->right - box->left) / (mInkAtExit->right - mInkAtExit->left);
            const Point shift{box->left - mInkAtExit->left * k, box->top - mInkAtExit->top * k};
            std::vector<Segment> located;
            for (const Segment& line : mShownAtExit) {
                const Segment predicted = mapped(line, {0, 0}, k, shift);
                const auto found = road::lineNear(s, predicted, canvas, kLineColour, 8);
                if (!found || !road::sameSegment(orientedLike(*found, predicted), predicted, 12)) {
                    return false;
                }
                located.push_back(orientedLike(*found, predicted));
            }
            return showsExactly(s, located);
        }));
        std::string why;
        EXPECT_EQ(readSavedLines(planFile, why), savedAtStep8);
        EXPECT_EQ(why, "");
        EXPECT_EQ(testing_support::readFile(planFile), bytesAtStep8) << "opening changed the file";

        // Nothing changed: Exit ends without a question.
        menu({"alt+f", "x"});
        const auto status = session.waitForProgramExit(20s);
        ASSERT_TRUE(status.has_value()) << "the program did not end after Exit";
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(testing_support::readFile(planFile), bytesAtStep8);
    }

    std::vector<Segment> mShownAtExit;
    std::optional<Rect> mInkAtExit;
};

#define ROAD_STEP(call)                                                                                               \
    call;                                                                                                             \
    if (HasFatalFailure()) {                                                                                          \
        return;                                                                                                       \
    }

// The whole road: a new plan, three lines drawn, one selected by a click and
// moved across itself by its middle handle, two taken by a marquee and
// deleted, undone and redone with the keys, zoomed, saved, closed, reopened,
// changed, kept at Exit and found again after a new start.
TEST_F(FullRoad, DrawSelectEditSaveAndReopen)
{
    ROAD_STEP(startProgram());
    ROAD_STEP(newPlan());
    ROAD_STEP(drawThreeLines());
    ROAD_STEP(selectMoveMarqueeDelete());
    ROAD_STEP(undoRedo());
    ROAD_STEP(zoomAndFill());
    ROAD_STEP(saveCloseOpen());
    ROAD_STEP(changeAndExit());
    ROAD_STEP(startAgain());
}

} // namespace
