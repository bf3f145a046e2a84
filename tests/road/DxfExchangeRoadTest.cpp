// DXF drawings in the real program: four walls drawn with Build > Wall >
// Straight Wall go out with File > Export > DXF Drawing..., and the file
// passes another program's reader and audit with lines over the walls'
// outlines. In a new plan File > Import > DXF Drawing... of a drawing of
// lines, an arc, a circle, a polyline and a block reference on two layers
// shows them, a saved plan holds them as CAD objects on those layers, and one
// Edit > Undo takes them all away. A DWG file, a binary DXF file and one cut
// short each show a message and add nothing.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/circle.h"
#include "cad/polyLine.h"
#include "common/TestPaths.h"
#include "common/CommandOutput.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "model/layerGroup.h"
#include "model/layerSpec.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// One straight piece with its ends in the exported file's own units; the test multiplies it by a
// scale before comparing it with walls.
struct DxfSegment {
    double x1, y1, x2, y2;
};

// What another program's reader makes of the file: its audit's error count,
// the unit code and every straight piece of its lines and polylines.
struct AuditedDrawing {
    // The raw output is kept so that failed expectations can print it, including whatever the
    // reader said instead of results.
    std::string output;
    // Starts at -1 so that output without an error count cannot pass the later check for 0 errors.
    int errors = -1;
    int units = -1;
    std::vector<DxfSegment> segments;
};

// Writes a small Python script beside the drawing, runs it on the file and parses the tagged lines
// it prints. The script lands in the drawing's folder as segments.py, so that folder must exist
// and be writable.
AuditedDrawing auditWithEzdxf(const fs::path& file)
{
    const fs::path script = file.parent_path() / "segments.py";
    // The %r format prints coordinates at full precision, which the later comparisons to 1e-6
    // need. A closed polyline of four points gives four pieces, the last from point 3 back to
    // point 0 through the modulo; an open one gives three. Entities other than LINE and LWPOLYLINE
    // are passed over in silence.
    testing_support::writeFile(script, "import sys, ezdxf\n"
                                       "doc = ezdxf.readfile(sys.argv[1])\n"
                                       "auditor = doc.audit()\n"
                                       "print('errors', len(auditor.errors))\n"
                                       "print('units', doc.header.get('$INSUNITS', 0))\n"
                                       "for e in doc.modelspace():\n"
                                       "    if e.dxftype() == 'LINE':\n"
                                       "        s, t = e.dxf.start, e.dxf.end\n"
                                       "        print('seg %r %r %r %r' % (s.x, s.y, t.x, t.y))\n"
                                       "    elif e.dxftype() == 'LWPOLYLINE':\n"
                                       "        p = [v[:2] for v in e.get_points()]\n"
                                       "        n = len(p) if e.closed else len(p) - 1\n"
                                       "        for i in range(n):\n"
                                       "            a, b = p[i], p[(i + 1) % len(p)]\n"
                                       "            print('seg %r %r %r %r' % (a[0], a[1], b[0], b[1]))\n");
    AuditedDrawing drawing;
    // The single quotes keep a path with spaces together as one argument.
    drawing.output =
        testing_support::commandOutput("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'");
    std::istringstream lines(drawing.output);
    std::string word;
    // Reads word by word, so text that carries none of the three tags is skipped; each tag is
    // followed by its numbers.
    while (lines >> word) {
        if (word == "errors") {
            lines >> drawing.errors;
        } else if (word == "units") {
            lines >> drawing.units;
        } else if (word == "seg") {
            DxfSegment s{};
            lines >> s.x1 >> s.y1 >> s.x2 >> s.y2;
            drawing.segments.push_back(s);
        }
    }
    return drawing;
}

// Inches in one drawing unit of the codes the program writes.
double inchesPerUnit(int code)
{
    // Keys are $INSUNITS codes: inches, feet, millimetres, centimetres and metres.
    const std::map<int, double> inches = {{1, 1.0}, {2, 12.0}, {4, 1.0 / 25.4}, {5, 1.0 / 2.54}, {6, 100.0 / 2.54}};
    const auto found = inches.find(code);
    // A code outside the table, such as 0 for no unit or the -1 of output without a unit line,
    // counts as inches.
    return found != inches.end() ? found->second : 1.0;
}

// Whether the segment (in plan units) lies on the line through a and b and
// overlaps the stretch between them.
bool liesAlong(const DxfSegment& s, const Location2& a, const Location2& b)
{
    const double length = a.distanceTo(b);
    // A stretch without length has no direction, and dividing by its length below would give no
    // usable unit vector.
    if (length <= 0.0) {
        return false;
    }
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    double along[2];
    const double px[2] = {s.x1, s.x2};
    const double py[2] = {s.y1, s.y2};
    for (int i = 0; i < 2; ++i) {
        const double dx = px[i] - a.x;
        const double dy = py[i] - a.y;
        // With a unit direction the cross product is the end's distance from the line through a
        // and b, so both ends must lie within 1e-6 of that line.
        if (std::fabs(dx * uy - dy * ux) > 1e-6) {
            return false;
        }
        along[i] = dx * ux + dy * uy;
    }
    // The positions are measured from a towards b, and the segment may run either way. For a
    // stretch of 100, a segment from 90 to 130 overlaps it, while one from 100 to 130 only touches
    // its end and does not count.
    return std::max(along[0], along[1]) > 1e-6 && std::min(along[0], along[1]) < length - 1e-6;
}

// The CAD objects of a saved plan's first floor, by kind and by layer name.
struct SavedCad {
    // The reason the plan could not be visited, empty on success. Check it before trusting counts
    // of 0, since an unread plan leaves them at 0 too.
    std::string why;
    int lines = 0;
    int arcs = 0;
    int circles = 0;
    int polylines = 0;
    std::map<std::string, int> layers;
};

SavedCad savedCad(const fs::path& path)
{
    SavedCad saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        for (lobject* object : floor.getAnnotationList()) {
            // The cast also gives null for a null entry, so empty places in the list are skipped
            // along with annotations that are not CAD objects.
            auto* cad = dynamic_cast<CADObject*>(object);
            if (cad == nullptr) {
                continue;
            }
            // The exact type is compared, so an object of a class derived from one of these four
            // is not counted as its base.
            if (typeid(*object) == typeid(Line)) {
                ++saved.lines;
            } else if (typeid(*object) == typeid(cirArc)) {
                ++saved.arcs;
            } else if (typeid(*object) == typeid(circle)) {
                ++saved.circles;
            } else if (typeid(*object) == typeid(polyLine)) {
                ++saved.polylines;
            } else {
                // Skipping here keeps the layer counts in step with the kinds: the numbers in
                // layers add up to lines, arcs, circles and polylines together.
                continue;
            }
            LayerID id = 0;
            cad->getLayerId(id);
            ++saved.layers[document.getMainLayerGroupConst().getLayerSpecConst(id)->getName()];
        }
    });
    return saved;
}

std::string dxfFixture(const char* name)
{
    return std::string(OLVARO_TEST_SOURCE_DIR) + "/dwg/data/" + name;
}

} // namespace

TEST(DxfExchangeRoad, WallsGoOutAndADrawingComesInAsCadObjectsThatOneUndoTakesAway)
{
    road::RoadSession session("road-dxf-exchange");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // The corners span 400 by 240 pixels round the middle of the window. They are screen
    // positions, so the walls' size in plan units is read from the saved plan instead of being
    // assumed.
    road::drawStraightWalls(session, road::wallsRound({{cx - 200, cy - 120},
                                                       {cx + 200, cy - 120},
                                                       {cx + 200, cy + 120},
                                                       {cx - 200, cy + 120}}));
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path walls = folder / "walls.plan";
    // The plan is saved with the same walls that are exported next, so its outlines can serve as
    // the measure for the drawing.
    ASSERT_TRUE(road::saveAs(session, *frame, walls)) << session.windowName(*frame);

    // File > Export > DXF Drawing...
    const fs::path exported = folder / "walls.dxf";
    session.chooseMenu({"alt+f", "e", "d"});
    road::answerFileDialog(session, "^Export DXF Drawing File$", exported.string(), false);
    // Waits up to 50 times 200 ms, about ten seconds, for the file to appear.
    for (int i = 0; i < 50 && !fs::exists(exported); ++i) {
        session.settle(200ms);
    }
    ASSERT_TRUE(fs::exists(exported)) << "no drawing written:" << road::otherWindows(session);
    // The file can exist before its last bytes are written, so the program gets a little longer
    // before the file is copied and read.
    session.settle(500ms);
    // With an error code the copy does not throw, so failing to keep this artifact does not fail
    // the test.
    std::error_code copied;
    fs::copy_file(exported, road::artifactFolder() / "dxf-walls.dxf", fs::copy_options::overwrite_existing, copied);
    const AuditedDrawing drawing = auditWithEzdxf(exported);
    EXPECT_EQ(drawing.errors, 0) << drawing.output;
    // Without this stop the loop that looks for lines off the walls would pass over an empty list.
    ASSERT_FALSE(drawing.segments.empty()) << drawing.output;

    // The drawing's lines lie along the walls' outlines, every side of a
    // wall has one, and together they reach as far as the outlines do.
    struct Extent {
        // The limits start inside out, so the first point added sets all four sides.
        double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
        void add(double x, double y)
        {
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    };
    Extent outlines;
    Extent lines;
    std::vector<std::pair<Location2, Location2>> edges;
    // Runs parallel to edges: entry e is the thickness of the wall that edge e belongs to, so both
    // must be filled together.
    std::vector<double> thicknesses;
    double scale = 1.0;
    const std::string why = road::visitSavedFirstFloor(walls, [&](plan& floor) {
        // Turns drawing units into plan units, which are centimetres in a metric plan and inches
        // otherwise. For a drawing in millimetres and a metric plan this is (1/25.4) / (1/2.54) =
        // 0.1, so 2400 in the file becomes 240 in the plan.
        scale = inchesPerUnit(drawing.units) / (floor.isMetricDocument() ? 1.0 / 2.54 : 1.0);
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            const std::unique_ptr<polyLineS2> outline = wall != nullptr ? wall->getMainOutline() : nullptr;
            if (outline == nullptr) {
                continue;
            }
            for (const Line* edge : outline->getEdges()) {
                const Location2 a = edge->getPvector().getStart();
                const Location2 b = edge->getPvector().getEndPoint(ENDV);
                // Round a closed outline each corner is the start of one edge, so the starts alone
                // give its full extent.
                outlines.add(a.x, a.y);
                edges.emplace_back(a, b);
                thicknesses.push_back(wall->getThickness());
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_GE(edges.size(), 16u) << "four walls of four edges each";
    std::vector<DxfSegment> planSegments;
    for (const DxfSegment& s : drawing.segments) {
        planSegments.push_back({s.x1 * scale, s.y1 * scale, s.x2 * scale, s.y2 * scale});
        lines.add(s.x1 * scale, s.y1 * scale);
        lines.add(s.x2 * scale, s.y2 * scale);
    }
    // First direction of the comparison: each exported line must lie along at least one wall edge,
    // so stray lines fail here.
    for (const DxfSegment& s : planSegments) {
        bool along = false;
        for (const auto& [a, b] : edges) {
            along = along || liesAlong(s, a, b);
        }
        EXPECT_TRUE(along) << "a line off the walls: (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
    }
    // Second direction: each long side of a wall must have a line. Overlapping part of the side is
    // enough here; the extents compared afterwards check how far the drawing reaches.
    for (size_t e = 0; e < edges.size(); ++e) {
        const auto& [a, b] = edges[e];
        if (a.distanceTo(b) <= thicknesses[e] + 1e-6) {
            continue; // the ends of a wall lie inside its corners
        }
        bool drawnSide = false;
        for (const DxfSegment& s : planSegments) {
            drawnSide = drawnSide || liesAlong(s, a, b);
        }
        EXPECT_TRUE(drawnSide) << "no line along (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")";
    }
    EXPECT_NEAR(lines.left, outlines.left, 1e-6);
    EXPECT_NEAR(lines.right, outlines.right, 1e-6);
    EXPECT_NEAR(lines.bottom, outlines.bottom, 1e-6);
    EXPECT_NEAR(lines.top, outlines.top, 1e-6);

    // A new plan: File > Import > DXF Drawing... of the fixture.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    // The title shows that the new plan is the active one; choosing Import before that could reach
    // the plan with the walls.
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 2: Floor Plan]", 10s))
        << session.windowName(*frame);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    session.chooseMenu({"alt+f", "i", "d"});
    road::answerFileDialog(session, "^Import DXF Drawing File$", dxfFixture("drawing.dxf"), true);
    session.settle(1500ms);
    // The import must finish without a message, since a refusal would show one.
    EXPECT_TRUE(road::answerMessages(session, 500ms).empty()) << "the drawing was refused";
    const auto shown = road::fillWindowShot(session, "dxf-imported.png");
    ASSERT_TRUE(shown.has_value());
    const road::Box drawn = road::drawnBox(*shown);
    EXPECT_GT(drawn.right - drawn.left, 100) << "the drawing is not shown";
    EXPECT_GT(drawn.bottom - drawn.top, 100) << "the drawing is not shown";

    const fs::path imported = folder / "imported.plan";
    // Saved before Undo, so the undo below must also work across a save.
    ASSERT_TRUE(road::saveAs(session, *frame, imported)) << session.windowName(*frame);
    const SavedCad held = savedCad(imported);
    EXPECT_EQ(held.why, "");
    EXPECT_EQ(held.lines, 3);
    EXPECT_EQ(held.arcs, 1);
    EXPECT_EQ(held.circles, 2);
    EXPECT_EQ(held.polylines, 1);
    // The two layers hold 3 + 4 = 7 objects, the same total as 3 lines, 1 arc, 2 circles and 1
    // polyline. A missing layer name makes at() throw, which fails the test.
    EXPECT_EQ(held.layers.at("Survey"), 3);
    EXPECT_EQ(held.layers.at("Trees"), 4);

    // One Edit > Undo takes the whole drawing away.
    road::menu(session, "e", "u");
    session.settle();
    if (const auto afterUndoShot = session.screenshot()) {
        afterUndoShot->savePng(road::artifactFolder() / "dxf-undone.png");
    }
    const std::vector<std::string> undoMessages = road::answerMessages(session, 500ms);
    // GoogleTest evaluates the streamed text only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(undoMessages.empty()) << "Undo showed " << undoMessages.front();
    const fs::path undone = folder / "undone.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, undone)) << session.windowName(*frame);
    const SavedCad afterUndo = savedCad(undone);
    EXPECT_EQ(afterUndo.why, "");
    // No count can be negative, so a sum of 0 means that each kind is gone.
    EXPECT_EQ(afterUndo.lines + afterUndo.arcs + afterUndo.circles + afterUndo.polylines, 0);

    // Files the program cannot read are shown as refused and add nothing.
    for (const char* refused : {"plan.dwg", "binary.dxf", "cut.dxf"}) {
        session.chooseMenu({"alt+f", "i", "d"});
        road::answerFileDialog(session, "^Import DXF Drawing File$", dxfFixture(refused), true);
        // The closing $ keeps the pattern from matching the file dialog, whose title goes on with
        // "File".
        const auto message = session.waitForWindow("^Import DXF Drawing$", 15s);
        ASSERT_TRUE(message.has_value()) << refused << " showed no message:" << road::otherWindows(session);
        // The message is made the active window first, so that Return closes it and does not go to
        // the plan window; it must be gone before the next menu choice.
        session.xdotool({"windowactivate", "--sync", *message});
        session.keys({"Return"});
        session.settle(1000ms);
    }
    // One save after all three files is enough, as objects left by an earlier one would still be
    // in the plan.
    const fs::path unchanged = folder / "unchanged.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, unchanged)) << session.windowName(*frame);
    const SavedCad afterRefusals = savedCad(unchanged);
    EXPECT_EQ(afterRefusals.why, "");
    EXPECT_EQ(afterRefusals.lines + afterRefusals.arcs + afterRefusals.circles + afterRefusals.polylines, 0);
}
