// A hip roof's quantities as a person meets them: in a plan whose roofs
// rebuild by themselves, four walls drawn round a rectangle get a hip roof;
// Tools > Materials List > Calculate From All Floors lists the roof's area
// (exported, read row by row), its hip and ridge lengths and the floor area
// under the roof; the plan saved holds one closed gutter round the eaves.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "road/ExportedList.h"
#include "road/PlanSteps.h"
#include "road/RoofPlans.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedGutters {
    size_t gutters = 0;
    size_t closed = 0;
    int32_t edges = 0;
    double ridge = 0.0;
    double hips = 0.0;
    // The planes' sloped area, and how many planes are at the default pitch.
    double area = 0.0;
    int32_t atPitch = 0;
    // The area inside the walls' faces (square inches).
    double inside = 0.0;
};

} // namespace

TEST(RoofQuantitiesRoad, AHipRoofListsItsAreaHipsAndRidgeAndGetsOneClosedGutter)
{
    road::RoadSession session("road-roof-quantities");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "hip.plan";
    fs::create_directories(start.parent_path());
    // The ridge and hip lengths are listed.
    ASSERT_TRUE(road::writeAutomaticRoofPlan(start, roofParms::kListSecondAndThirdEdges));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    road::menu(session, "w", "f");
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session, road::wallsRound({{cx - 150, cy - 100}, {cx + 150, cy - 100},
                                                       {cx + 150, cy + 100}, {cx - 150, cy + 100}}));
    session.moveMouse(cx, 5);
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();

    // The plan as saved: one closed gutter of four edges round the eaves,
    // and the ridge and hip totals of the roof defaults.
    const fs::path saved = session.folder() / "plans" / "hip-drawn.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    SavedGutters found;
    const std::string why = road::visitSavedFirstFloor(saved, [&found](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* gutter = dynamic_cast<Gutter*>(objects.getAt(i))) {
                ++found.gutters;
                found.closed += gutter->isClosed() ? 1 : 0;
                found.edges = gutter->numEdges();
            }
        }
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i)); plane != nullptr && !plane->isContained() && !plane->isSoffit()) {
                found.area += std::fabs(plane->getArea()) / std::cos(plane->getPitch());
                found.atPitch += std::fabs(plane->getPitchAngle() - 26.565) < 0.001 ? 1 : 0;
            }
        }
        // The walls stand round a rectangle: their centre lines' box, less a
        // wall's thickness each way.
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        double thickness = 0.0;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (Wall* wall = floor.getWalls().getAt(i)) {
                thickness = wall->getThickness();
                for (const WallVertexPtr& vertex : wall->getVertices()) {
                    box[0] = std::min(box[0], vertex->getLocation().x);
                    box[1] = std::min(box[1], vertex->getLocation().y);
                    box[2] = std::max(box[2], vertex->getLocation().x);
                    box[3] = std::max(box[3], vertex->getLocation().y);
                }
            }
        }
        found.inside = (box[2] - box[0] - thickness) * (box[3] - box[1] - thickness);
        if (floor.getDocument() != nullptr) {
            found.ridge = floor.getDocument()->getRoofParms().getEdgeLength(1);
            found.hips = floor.getDocument()->getRoofParms().getEdgeLength(2);
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(found.gutters, 1u) << "the eaves got no gutter, or more than one";
    EXPECT_EQ(found.closed, 1u);
    EXPECT_EQ(found.edges, 4);
    EXPECT_GT(found.ridge, 0.0) << "the roof has no ridge";
    EXPECT_GT(found.hips, 0.0) << "the roof has no hips";
    EXPECT_EQ(found.atPitch, 4) << "four planes at the default pitch";

    // Tools > Materials List > Calculate From All Floors: the roof rows
    // show, the roofing by its area, the ridge and hip caps by their
    // lengths.
    ASSERT_TRUE(road::clickTab(session, "hip-drawn: Floor Plan"));
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const fs::path exported = session.folder() / "hip.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    const std::string text = testing_support::readFile(exported);
    std::map<std::string, double> counts;
    std::map<std::string, std::string> sizes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        if (fields.size() > 4 && !fields[4].empty() &&
            fields[4].find_first_not_of("0123456789.-") == std::string::npos) {
            counts[fields[3]] = std::stod(fields[4]);
            sizes[fields[3]] = fields[2];
        }
    }
    // The fascia and frieze boards of a new plan's roof are 3/4 by 7 1/4 in.
    EXPECT_EQ(sizes["Fascia"], "1x8") << text;
    EXPECT_EQ(sizes["Frieze board"], "1x8") << text;
    // The roofing row counts the four planes' sloped area in square feet.
    ASSERT_TRUE(counts.count("Roofing") != 0) << text;
    EXPECT_NEAR(counts["Roofing"], std::round(found.area / 144.0), 0.5) << text;
    EXPECT_GT(counts["Hip cap"], 0.0) << text;
    EXPECT_GT(counts["Ridge cap"], 0.0) << text;
    // The one storey's rooms under the roof, nothing above them: the floor's
    // area row counts the area inside the walls in square feet.
    ASSERT_GT(found.inside, 0.0);
    ASSERT_TRUE(counts.count("Floor Area") != 0) << text;
    EXPECT_NEAR(counts["Floor Area"], std::round(found.inside / 144.0), 0.5) << text;
}
