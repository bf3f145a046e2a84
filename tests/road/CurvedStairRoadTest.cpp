// A user draws a room of four walls, chooses Build > Stairs > Curve to Left
// and clicks inside it: a quarter-circle stair is drawn with its tread
// lines across the curved band; the materials list of all floors lists its
// railing; the saved plan holds the one section, a single arc sized to the
// room's height.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/ExportedList.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "rooms/room.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedCurvedStair {
    std::string why;
    int sections = 0;
    int edges = 0;
    bool arc = false;
    double radius = 0.0;
    Location2 centre;
    Location2 chordMiddle;
    double width = 0.0;
    int16_t numTreads = 0;
    double roomHeight = 0.0;
    double roomLength = 0.0;
    // The radius the room's height asks for, in the plan's units.
    double expectedRadius = 0.0;
    bool metric = false;
};

SavedCurvedStair readSavedCurvedStair(const fs::path& path)
{
    SavedCurvedStair saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* section = dynamic_cast<const stairSection*>(objects.getAt(i));
            if (section == nullptr) {
                continue;
            }
            ++saved.sections;
            saved.edges = section->numEdges();
            saved.width = section->getWidth();
            saved.numTreads = section->fields().numTreads;
            const Location2 a = section->getEndPoint(0);
            const Location2 b = section->getEndPoint(1);
            saved.chordMiddle = Location2(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
            if (const auto* arc = saved.edges == 1 ? dynamic_cast<const cirArc*>(&section->getLine(0)) : nullptr) {
                saved.arc = true;
                saved.radius = arc->getRadius();
                saved.centre = arc->getCenter();
            }
            if (const room* around = room::findAt(floor, saved.chordMiddle)) {
                saved.roomHeight = around->getCeilingHeight() - around->getFloorHeight();
                saved.expectedRadius = stairSection::curvedStairRadius(saved.roomHeight);
                saved.metric = gUseMetric != 0;
            }
        }
        // The room's length: the longest wall's.
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (const Wall* wall = walls.getAt(i)) {
                saved.roomLength = std::max(saved.roomLength, wall->getReferenceLine().getLength());
            }
        }
    });
    return saved;
}

bool drawnAt(const road::Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

} // namespace

TEST(CurvedStairRoad, ACurveToLeftClickedInARoomDrawsAQuarterCircleStairListedAndSavedAsOneArc)
{
    road::RoadSession session("road-curved-stair");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int halfX = 260;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfX, cy - 180}, {cx + halfX, cy - 180},
                                                       {cx + halfX, cy + 180}, {cx - halfX, cy + 180}}));
    session.moveMouse(cx, 5);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    // Build > Stairs > Curve to Left, a click in the room's middle.
    session.chooseMenu({"alt+b", "a", "l"});
    session.settle();
    session.click(cx, cy + 60);
    session.settle();
    session.moveMouse(cx, 5);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    drawn->savePng(road::artifactFolder() / "curved-stair.png");

    const fs::path plans = session.folder() / "plans";
    const fs::path path = plans / "curved.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    const SavedCurvedStair saved = readSavedCurvedStair(path);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.sections, 1) << "the click made no stair";
    EXPECT_EQ(saved.edges, 1);
    ASSERT_TRUE(saved.arc) << "the stair's edge is no arc";
    ASSERT_GT(saved.roomHeight, 0.0);
    EXPECT_NEAR(saved.radius, saved.expectedRadius, 1e-6);
    if (!saved.metric && std::fabs(saved.roomHeight - 96.0) < 1e-6) {
        EXPECT_NEAR(saved.radius, 116.35, 0.005);
    }
    // Curving left: the centre stands to the left of the chord, which runs
    // along x.
    EXPECT_NEAR(saved.centre.x, saved.chordMiddle.x, 1e-6);
    EXPECT_GT(saved.centre.y, saved.chordMiddle.y);
    ASSERT_GT(saved.numTreads, 2);

    // On screen: the room's walls are 2 x halfX pixels apart; along a circle
    // a quarter of the band's width outside the running line the tread lines
    // cross it one after the other.
    ASSERT_GT(saved.roomLength, 0.0);
    const double ppu = 2.0 * halfX / saved.roomLength;
    const double screenCentreX = cx;
    const double screenCentreY = (cy + 60) - (saved.centre.y - saved.chordMiddle.y) * ppu;
    const double r = (saved.radius + saved.width / 4.0) * ppu;
    int runs = 0;
    bool inRun = false;
    const double pi = 3.14159265358979323846;
    // Plan angles 230 to 310 degrees: the arc below its centre, clear of
    // its ends.
    for (double a = 230.0; a <= 310.0; a += 0.05) {
        const double t = a * pi / 180.0;
        const int x = int(std::lround(screenCentreX + r * std::cos(t)));
        const int y = int(std::lround(screenCentreY - r * std::sin(t)));
        const bool on = drawnAt(*drawn, x, y) && !drawnAt(*before, x, y);
        if (on && !inRun) {
            ++runs;
        }
        inRun = on;
    }
    // 80 of the 90 degrees: most tread lines, and no more than all of them.
    EXPECT_GE(runs, int(saved.numTreads * 80 / 90) - 1) << "tread lines along the curve";
    EXPECT_LE(runs, saved.numTreads + 1) << "tread lines along the curve";

    // Tools > Materials List > Calculate From All Floors, exported: a
    // handrail row for the stair's railing, a tread and a riser for each
    // tread.
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(*frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const fs::path exported = session.folder() / "curved.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    const std::string text = testing_support::readFile(exported);
    bool railRow = false;
    bool stringerRow = false;
    double treads = 0.0;
    double risers = 0.0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        for (const std::string& field : fields) {
            railRow = railRow || field.find("Handrail") != std::string::npos;
            stringerRow = stringerRow || field.find("Stair stringers") != std::string::npos;
        }
        if (fields.size() >= 5 && fields[3].find("Stair tread") != std::string::npos) {
            treads += std::stod(fields[4]);
        }
        if (fields.size() >= 5 && fields[3].find("Stair riser") != std::string::npos) {
            risers += std::stod(fields[4]);
        }
    }
    EXPECT_TRUE(railRow) << text;
    EXPECT_TRUE(stringerRow) << text;
    EXPECT_EQ(treads, double(saved.numTreads)) << text;
    EXPECT_EQ(risers, double(saved.numTreads)) << text;
    EXPECT_TRUE(session.programRunning());
}
