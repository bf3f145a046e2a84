// A user places fireplaces in the real program: a wall drawn with Build >
// Wall > Straight Wall, then Build > Fireplace and a click on the middle
// of the wall: the wall stands open there for the fireplace, drawn with its
// back along the far face and its firebox and hearth into the room. A second
// click well below the wall, in the open, places a free-standing fireplace,
// drawn as its body with the firebox notch and its hearth. Saved and read
// back through the program's own reader, the plan holds one fireplace in
// the wall (type 13) and one standing free (type 17), both of the default
// sizes.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedFireplaces {
    std::string why;
    int inWall = 0;
    int standing = 0;
    int16_t inWallType = -1;
    int16_t standingType = -1;
    firePlace inWallSizes;
    firePlace standingSizes;
};

SavedFireplaces readFireplaces(const fs::path& path)
{
    SavedFireplaces saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* fireplace = dynamic_cast<const firePlaceO*>(object)) {
                    ++saved.inWall;
                    saved.inWallType = fireplace->which();
                    saved.inWallSizes = fireplace->getFirePlace();
                }
            }
        }
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            if (const auto* fireplace = dynamic_cast<const firePlaceC*>(floor.getCabinets().getAt(i))) {
                ++saved.standing;
                saved.standingType = fireplace->which();
                saved.standingSizes = fireplace->getFirePlace();
            }
        }
    });
    return saved;
}

void expectDefaultSizes(const firePlace& f, const char* which)
{
    EXPECT_EQ(f.mWidth, 48) << which;
    EXPECT_EQ(f.getTotalDepth(), 31) << which;
    EXPECT_EQ(f.mHeight, 48) << which;
    EXPECT_EQ(f.mFireboxWidth, 24) << which;
    EXPECT_EQ(f.mFireboxHeight, 25) << which;
    EXPECT_EQ(f.mHearthHeight, 1) << which;
    EXPECT_EQ(f.mHearthWidth, 48) << which;
    EXPECT_EQ(f.mHearthDepth, 20) << which;
}

// Whether the lowest thing the overview shows (the pixels that are not sky
// joined to the lowest one) is seen solid: in each of its columns no sky
// between its top and its bottom, and about as tall as it is wide.
bool showsASolidLowestBody(const road::Screenshot& shot)
{
    const road::Box picture = road::skyBox(shot);
    if (picture.empty()) {
        return false;
    }
    const road::Box all = road::nonSkyBox(shot, picture);
    if (all.empty() || all.bottom >= picture.bottom) {
        return false;
    }
    int startX = -1;
    for (int x = all.left; x <= all.right && startX < 0; ++x) {
        if (!road::isSky(shot.at(x, all.bottom))) {
            startX = x;
        }
    }
    const int w = picture.right - picture.left + 1;
    std::vector<char> seen(size_t(w) * size_t(picture.bottom - picture.top + 1), 0);
    const auto index = [&](int x, int y) { return size_t(y - picture.top) * size_t(w) + size_t(x - picture.left); };
    std::vector<std::pair<int, int>> stack{{startX, all.bottom}};
    seen[index(startX, all.bottom)] = 1;
    std::map<int, std::pair<int, int>> columns;
    std::map<int, int> counts;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const auto at = columns.try_emplace(x, y, y).first;
        at->second.first = std::min(at->second.first, y);
        at->second.second = std::max(at->second.second, y);
        ++counts[x];
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= picture.left && nx <= picture.right && ny >= picture.top && ny <= picture.bottom &&
                seen[index(nx, ny)] == 0 && !road::isSky(shot.at(nx, ny))) {
                seen[index(nx, ny)] = 1;
                stack.emplace_back(nx, ny);
            }
        }
    }
    int top = picture.bottom;
    for (const auto& [x, span] : columns) {
        if (counts[x] != span.second - span.first + 1) {
            return false;
        }
        top = std::min(top, span.first);
    }
    const int width = columns.empty() ? 0 : columns.rbegin()->first - columns.begin()->first + 1;
    return width > 40 && all.bottom - top > width / 2;
}

} // namespace

TEST(FireplaceToolRoad, AFireplaceGoesIntoTheWallClickedAndStandsFreeOffItAndBothAreSaved)
{
    road::RoadSession session("road-fireplacetool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A wall of ten feet across the middle (3.2 pixels to the inch).
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    // A busy machine can paint the wall after the screen first looked quiet.
    const auto before = session.screenshotWhen([&](const road::Screenshot& now) {
        for (int y = cy - 40; y <= cy + 40; ++y) {
            if (road::isDrawn(now, cx, y)) {
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(before.has_value());
    int top = -1;
    int bottom = -1;
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (road::isDrawn(*before, cx, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_LT(top, bottom) << "no wall across the middle";
    const int inside = (top + bottom) / 2;
    ASSERT_TRUE(road::drawnStretches(*before, inside, cx - 150, cx + 150).empty()) << "lines inside the wall";

    // Build > Fireplace (the only P of the Build menu), a click on the
    // middle of the wall.
    session.chooseMenu({"alt+b", "p"});
    session.settle();
    session.click(cx, inside);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto inWall = session.screenshot();
    ASSERT_TRUE(inWall.has_value());
    EXPECT_TRUE(inWall->savePng(road::artifactFolder() / "fireplace-tool-wall.png"));
    // The wall stands open where it was clicked: the face toward the room
    // stops short of the click, the fireplace's back lies along the other
    // face, and both run on as before near the wall's ends.
    for (const int face : {top, bottom}) {
        EXPECT_TRUE(road::isDrawn(*before, cx, face));
        EXPECT_TRUE(road::isDrawn(*inWall, cx - 170, face)) << "row " << face;
        EXPECT_TRUE(road::isDrawn(*inWall, cx + 170, face)) << "row " << face;
    }
    const bool topOpen = !road::isDrawn(*inWall, cx, top);
    const bool bottomOpen = !road::isDrawn(*inWall, cx, bottom);
    EXPECT_NE(topOpen, bottomOpen) << "no fireplace opening in the wall, or no fireplace back along it";
    // Into the room the fireplace's body, firebox and hearth cross the
    // column of the click; behind its back nothing is drawn.
    const int intoRoom = topOpen ? -1 : 1;
    const int roomFace = topOpen ? top : bottom;
    const int farFace = topOpen ? bottom : top;
    int crossings = 0;
    for (int y = roomFace + 2 * intoRoom; y != roomFace + 120 * intoRoom; y += intoRoom) {
        crossings += road::isDrawn(*inWall, cx, y) && !road::isDrawn(*inWall, cx, y - intoRoom) ? 1 : 0;
    }
    EXPECT_GE(crossings, 2) << "no fireplace drawn into the room";
    for (int y = farFace - 2 * intoRoom; y != farFace - 60 * intoRoom; y -= intoRoom) {
        EXPECT_FALSE(road::isDrawn(*inWall, cx, y)) << "drawn behind the fireplace, row " << y;
    }

    // A click 5 feet below the wall: a fireplace standing free there, its
    // outline (about 48 inches wide, 51 deep with the hearth) round the
    // click.
    const int below = bottom + 192;
    session.click(cx, below);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto standing = session.screenshot();
    ASSERT_TRUE(standing.has_value());
    EXPECT_TRUE(standing->savePng(road::artifactFolder() / "fireplace-tool-standing.png"));
    EXPECT_GT(road::differingPixels(*inWall, *standing, cx - 120, below - 200, cx + 120, below + 200), 100)
        << "no free-standing fireplace drawn near the click";

    const fs::path saved = session.folder() / "plans" / "fireplaces.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedFireplaces read = readFireplaces(saved);
    EXPECT_EQ(read.why, "");
    EXPECT_EQ(read.inWall, 1);
    EXPECT_EQ(read.standing, 1);
    EXPECT_EQ(read.inWallType, 13);
    EXPECT_EQ(read.standingType, 17);
    expectDefaultSizes(read.inWallSizes, "in the wall");
    expectDefaultSizes(read.standingSizes, "standing free");

    // 3D > Create Camera View > Full Overview: the fireplace standing free,
    // nearer than the wall, shows as one
    // solid body, its top, its front with the firebox and the hearth
    // before it; a body whose faces looked inward would show the sky
    // through it.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "fireplaces: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, std::chrono::seconds(15)).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen(showsASolidLowestBody);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "fireplace-tool-overview.png"));
    EXPECT_TRUE(showsASolidLowestBody(*shown)) << "the fireplace standing free is not seen solid in the overview";
    EXPECT_TRUE(session.programRunning());
}
