// Doors and windows in 3D as a user meets them: four walls drawn with Build
// > Wall > Straight Wall round a rectangle and seen in 3D > Create Camera
// View > Full Overview; back in the plan, Build > Window > Window clicked on
// the front wall and Build > Door > Hinged Door on the side wall; the
// overview shown again has the window's sash and glass and the door's leaf
// in their holes, in other colours than the wall round them and than the
// same view showed there before, and their casings beside the jambs. The
// door saved is drawn closed and builds its leaf; its swing side changed by
// the Change Swing Side key, it still stands closed in the overview.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "shell/AppPaths.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The overview looks at the house from a third of the way round, down at
// it under 30 degrees.
constexpr double kOpeningsHeading = 120.0;
constexpr double kOpeningsPitch = 30.0;

// One opening of the saved plan: the middle of its face on its wall's side
// away from the house's middle, and a point of the same wall face a width
// and a half beside it, at the same height.
struct SavedOverviewOpening {
    int16_t kind = -1;
    double x = 0.0, y = 0.0, z = 0.0;
    double besideX = 0.0, besideY = 0.0;
    // The middle of the casing beside the opening's jamb toward the wall's
    // middle, on the face of its board.
    double casingX = 0.0, casingY = 0.0;
    uint32_t doorFlags = 0;
    int16_t doorLeaves = 0;
    int16_t swingSide = -1;
    // The wall's direction and the way out of it, the opening's width, top
    // and arch, and the width of the casing round it.
    double alongX = 1.0, alongY = 0.0, outX = 0.0, outY = 1.0;
    double width = 0.0, top = 0.0, casing = 0.0;
    int16_t archType = 0;
    double archRise = 0.0;
    double nominalInch = 1.0;
    // A point of the face of the opening at (a along the wall toward its
    // middle from the opening's middle, height z).
    void faceAt(double a, double z, double& px, double& py, double& pz) const
    {
        const double sign = (besideX - x) * alongX + (besideY - y) * alongY >= 0.0 ? 1.0 : -1.0;
        px = x + alongX * a * sign;
        py = y + alongY * a * sign;
        pz = z;
    }
};

struct SavedOpeningsHouse {
    std::string why;
    std::vector<road::WallBody> bodies;
    std::vector<SavedOverviewOpening> openings;
};

SavedOpeningsHouse readOpeningsHouse(const fs::path& path)
{
    SavedOpeningsHouse house;
    house.why = road::visitSavedFirstFloor(path, [&house](plan& floor) {
        double cx = 0.0;
        double cy = 0.0;
        int count = 0;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                cx += middle.x;
                cy += middle.y;
                ++count;
                bool failed = false;
                house.bodies.push_back({wall->getEndPoint(0), wall->getEndPoint(1), wall->getThickness(),
                                        wall->getHeightAt(middle, 2, 2, failed),
                                        wall->getHeightAt(middle, 1, 2, failed)});
            }
        }
        if (count > 0) {
            cx /= count;
            cy /= count;
        }
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (lobject* object : wall->getOpeningList()) {
                // Doors and windows; the floor's platforms leave gaps of their
                // own in the list.
                auto* placed = dynamic_cast<opening*>(object);
                if (placed == nullptr || (placed->which() != 9 && placed->which() != 10)) {
                    continue;
                }
                SavedOverviewOpening seen;
                seen.kind = placed->which();
                if (auto* shut = dynamic_cast<door*>(placed)) {
                    seen.doorFlags = shut->getDoorFlags();
                    seen.swingSide = shut->getSwingSide();
                    plan3D model(&floor, floor.getDocument()->getGenInfo());
                    seen.doorLeaves = shut->build3DFaces(&model);
                }
                const Location2 at = wall->getPointAlong(placed->getPositionAlong());
                const Vector2 along = wall->getUnitDirection();
                double nx = -along.dy;
                double ny = along.dx;
                if (nx * (at.x - cx) + ny * (at.y - cy) < 0.0) {
                    nx = -nx;
                    ny = -ny;
                }
                const double out = wall->getThickness() / 2.0;
                double floorZ = 0.0, ceiling = 0.0, bottom = 0.0, top = 0.0;
                placed->getRoomHeightLimits(floorZ, ceiling, bottom, top);
                seen.x = at.x + nx * out;
                seen.y = at.y + ny * out;
                seen.z = (bottom + top) / 2.0;
                const double step = 1.5 * placed->getWidth();
                // Beside it toward the wall's middle, so that it stays on the wall.
                const double sign = placed->getPositionAlong() < wall->getLength() / 2.0 ? 1.0 : -1.0;
                seen.besideX = seen.x + along.dx * step * sign;
                seen.besideY = seen.y + along.dy * step * sign;
                seen.alongX = along.dx;
                seen.alongY = along.dy;
                seen.outX = nx;
                seen.outY = ny;
                seen.width = placed->getWidth();
                seen.top = top;
                seen.casing = placed->getCasingWidthLength(5);
                seen.archType = placed->getArchType();
                seen.archRise = placed->getArchHeight() * gFineIncrement;
                seen.nominalInch = gRoundUnitsPerInch;
                const double casing = placed->getWidth() / 2.0 + placed->getCasingWidthLength(5) / 2.0;
                seen.casingX = seen.x + along.dx * casing * sign + nx * gRoundUnitsPerInch;
                seen.casingY = seen.y + along.dy * casing * sign + ny * gRoundUnitsPerInch;
                house.openings.push_back(seen);
            }
        }
        const std::vector<road::WallBody> slabs = road::platformSlabBodies(floor);
        house.bodies.insert(house.bodies.end(), slabs.begin(), slabs.end());
    });
    return house;
}

// The overview once its whole house shows inside the window.
std::optional<road::Screenshot> openingsOverviewShown(road::RoadSession& session)
{
    session.moveOffWindow();
    session.settle();
    return session.screenshotWhen([](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
}

// How many pixels of the square of half side `r` about (x, y) differ
// between the two pictures.
int differingAroundOpening(const road::Screenshot& a, const road::Screenshot& b, int x, int y, int r)
{
    return road::differingPixels(a, b, x - r, y - r, x + r, y + r);
}

// The program's data as shipped (each entry linked, the templates and core
// libraries as the build made them), with a hot-key file
// of its own that also puts Change Swing Side (582) on Ctrl+Shift+W, the
// key a user would give it; false when the folder cannot be made.
bool dataWithSwingSideKey(const fs::path& data)
{
    const fs::path shipped = locateProgramDataFolder();
    std::error_code failed;
    fs::create_directories(data / "Hotkeys", failed);
    if (failed) {
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        const fs::path name = entry.path().filename();
        if (name == "Hotkeys") {
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
                if (file.path().filename() != "UserHotkeys.xml") {
                    fs::create_symlink(file.path(), data / name / file.path().filename(), failed);
                }
            }
        } else if (name == "Templates") {
            // The templates and core libraries the build made.
            fs::create_directory_symlink(fs::path(getTemplatesFolder()), data / name, failed);
        } else if (name == "Core Libraries") {
            fs::create_directory_symlink(fs::path(getInstalledCoreLibrariesFolder()), data / name, failed);
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), data / name, failed);
        } else {
            fs::create_symlink(entry.path(), data / name, failed);
        }
        if (failed) {
            return false;
        }
    }
    std::ifstream in(shipped / "Hotkeys" / "UserHotkeys.xml");
    if (!in.is_open()) {
        return false;
    }
    std::string keys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = keys.rfind("</UserHotkeys>");
    if (in.bad() || end == std::string::npos) {
        return false;
    }
    keys.insert(end, "  <command><id>582</id><keyCodes>6+87</keyCodes></command>\n");
    std::ofstream out(data / "Hotkeys" / "UserHotkeys.xml");
    out << keys;
    out.close();
    return !out.fail();
}

} // namespace

TEST(OpeningsOverviewRoad, AWindowClickedIntoAWallShowsItsSashAndGlassInTheOverviewAndANewDoorStandsClosed)
{
    road::RoadSession session("road-openings-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(dataWithSwingSideKey(session.folder() / "data"));
    session.useProgramDataFolder(session.folder() / "data");
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}}));
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "openings.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);

    // The walls in the Full Overview, before any opening.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "openings: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    const auto before = openingsOverviewShown(session);
    ASSERT_TRUE(before.has_value()) << "the overview does not show the house";
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "openings-overview-before.png"));

    // Back in the plan: a window in the middle of the front wall (the
    // bottom one on the screen, which the overview looks at) and a hinged
    // door in the right wall.
    ASSERT_TRUE(road::clickTab(session, "openings: Floor Plan"));
    session.settle();
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, cy + 120);
    session.settle();
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(cx + 200, cy);
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    const SavedOpeningsHouse house = readOpeningsHouse(saved);
    ASSERT_EQ(house.why, "");
    ASSERT_EQ(house.openings.size(), 2u) << "the door and the window did not go into the walls";

    // The same overview shown again.
    ASSERT_TRUE(road::clickTab(session, "openings: Orthographic Full Overview"));
    const auto after = openingsOverviewShown(session);
    ASSERT_TRUE(after.has_value()) << "the overview does not show the house again";
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "openings-overview-after.png"));
    const road::Box picture = road::skyBox(*after);
    const road::Box shownHouse = road::nonSkyBox(*after, picture);
    const road::FittedOutline fitted(shownHouse, house.bodies, kOpeningsHeading, kOpeningsPitch);
    ASSERT_TRUE(fitted.valid());
    int windows = 0;
    int doors = 0;
    for (const SavedOverviewOpening& seen : house.openings) {
        if (seen.kind == 9) {
            // The door the tool made is drawn closed in 3D, and its leaf is
            // built in the floor's model.
            ++doors;
            EXPECT_NE(seen.doorFlags & door::kFlagDrawnClosed, 0u) << "a new door is not drawn closed";
            EXPECT_EQ(seen.doorLeaves, 1) << "the door builds no leaf";
        } else {
            ++windows;
        }
        int px = 0, py = 0, bx = 0, by = 0;
        double inside = 0.0;
        fitted.place(seen.x, seen.y, seen.z, px, py, inside);
        fitted.place(seen.besideX, seen.besideY, seen.z, bx, by, inside);
        ASSERT_TRUE(px > 2 && py > 2 && px < after->width - 3 && py < after->height - 3);
        // Where the window or the door stands the picture is no longer the
        // bare wall of before, nor the wall beside it, nor the sky through a
        // hole: the sash and glass, or the door's leaf, fill the hole.
        SCOPED_TRACE(seen.kind == 9 ? "the door" : "the window");
        EXPECT_GT(differingAroundOpening(*before, *after, px, py, 2), 12) << "no change at " << px << "," << py;
        EXPECT_NE(after->at(px, py), after->at(bx, by)) << "the wall's colour at " << px << "," << py;
        EXPECT_FALSE(road::isSky(after->at(px, py))) << "sky through the hole at " << px << "," << py;
        // The wall beside it is as it was.
        EXPECT_EQ(before->at(bx, by), after->at(bx, by)) << "the wall beside the opening changed";
        // The casing covers the wall beside the jamb.
        int cx = 0, cy = 0;
        fitted.place(seen.casingX, seen.casingY, seen.z, cx, cy, inside);
        EXPECT_GT(differingAroundOpening(*before, *after, cx, cy, 1), 4) << "no casing at " << cx << "," << cy;
        EXPECT_FALSE(road::isSky(after->at(cx, cy))) << "sky where the casing stands at " << cx << "," << cy;
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(doors, 1);

    // Back in the plan: Edit > Select Objects, a click on the door, and
    // Change Swing Side by its key; saved, the door swings to the other
    // face and still stands closed in 3D, and the overview shown again has
    // its leaf in the hole.
    const auto shut = std::find_if(house.openings.begin(), house.openings.end(),
                                   [](const SavedOverviewOpening& seen) { return seen.kind == 9; });
    ASSERT_NE(shut, house.openings.end());
    ASSERT_TRUE(road::clickTab(session, "openings: Floor Plan"));
    session.settle();
    road::chooseSelectObjects(session);
    session.click(cx + 200, cy);
    session.settle();
    session.keys({"ctrl+shift+w"});
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    const SavedOpeningsHouse swung = readOpeningsHouse(saved);
    ASSERT_EQ(swung.why, "");
    const auto turned = std::find_if(swung.openings.begin(), swung.openings.end(),
                                     [](const SavedOverviewOpening& seen) { return seen.kind == 9; });
    ASSERT_NE(turned, swung.openings.end());
    EXPECT_NE(turned->swingSide, shut->swingSide) << "the door's swing side did not change";
    EXPECT_NE(turned->doorFlags & door::kFlagDrawnClosed, 0u) << "the swung door is no longer drawn closed";
    EXPECT_EQ(turned->doorLeaves, 1);
    ASSERT_TRUE(road::clickTab(session, "openings: Orthographic Full Overview"));
    const auto again = openingsOverviewShown(session);
    ASSERT_TRUE(again.has_value()) << "the overview does not show the house after the swing change";
    EXPECT_TRUE(again->savePng(road::artifactFolder() / "openings-overview-swung.png"));
    int px = 0, py = 0, bx = 0, by = 0;
    double inside = 0.0;
    fitted.place(turned->x, turned->y, turned->z, px, py, inside);
    fitted.place(turned->besideX, turned->besideY, turned->z, bx, by, inside);
    EXPECT_GT(differingAroundOpening(*before, *again, px, py, 2), 12) << "no leaf in the door's hole";
    EXPECT_NE(again->at(px, py), again->at(bx, by)) << "the wall's colour in the door's hole";
    EXPECT_FALSE(road::isSky(again->at(px, py))) << "sky through the door's hole";

    // The window's dialog, opened by a double click on it in the plan: on
    // its Arch page "Round Top" chosen, then OK and the plan saved. The
    // saved window has its arch; the overview shows the wall in the top
    // corners of the window's old rectangle, outside the arch and its
    // casing, where the window's body showed before, and the window under
    // the arch's top.
    const auto pane = std::find_if(swung.openings.begin(), swung.openings.end(),
                                   [](const SavedOverviewOpening& seen) { return seen.kind == 10; });
    ASSERT_NE(pane, swung.openings.end());
    ASSERT_TRUE(road::clickTab(session, "openings: Floor Plan"));
    session.settle();
    const auto dialog = road::doubleClickFor(session, cx, cy + 120, "^Window Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Arch", "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::clickShownText(session, *shown, "Arch"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Arch Type", "Arch Height", "Second Length"});
    ASSERT_TRUE(shown.has_value()) << "the Arch page did not come forward";
    // The arch list opened by a click right of its label (its entries run
    // "No Arch", "Round Top", ...) and "Round Top" taken by the keys.
    const road::Rect all{0, 0, shown->width, shown->height};
    const auto typeLabel = road::findText(*shown, "Arch Type", all, 0.1);
    const auto column = road::findText(*shown, "Second Length", all, 0.1);
    ASSERT_TRUE(typeLabel.has_value() && column.has_value());
    session.click(column->x + column->width + 30, typeLabel->y + typeLabel->height / 2);
    session.settle(800ms);
    // The list opens with no entry marked: the first key marks "No Arch".
    for (const char* key : {"Down", "Down", "Return"}) {
        session.keys({key});
        session.settle(300ms);
    }
    // A round top rises half the window's width.
    const double rise = pane->width / 2.0;
    shown = road::dialogShowing(session, {"Round Top", "OK"});
    ASSERT_TRUE(shown.has_value()) << "the arch list does not show Round Top";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "openings-arch-page.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Window Specification$")) << "OK did not close the dialog";
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    const SavedOpeningsHouse arched = readOpeningsHouse(saved);
    ASSERT_EQ(arched.why, "");
    const auto archedPane = std::find_if(arched.openings.begin(), arched.openings.end(),
                                         [](const SavedOverviewOpening& seen) { return seen.kind == 10; });
    ASSERT_NE(archedPane, arched.openings.end());
    ASSERT_EQ(archedPane->archType, 1) << "the saved window has no round top";
    ASSERT_NEAR(archedPane->archRise, rise, 0.01) << "the saved window's arch is not half its width high";

    ASSERT_TRUE(road::clickTab(session, "openings: Orthographic Full Overview"));
    const auto roundTop = openingsOverviewShown(session);
    ASSERT_TRUE(roundTop.has_value()) << "the overview does not show the house with the arched window";
    EXPECT_TRUE(roundTop->savePng(road::artifactFolder() / "openings-overview-arched.png"));
    const SavedOverviewOpening& w = *archedPane;
    const double radius = w.width / 2.0;
    const double spring = w.top - radius;
    // On the diagonal from the arch's centre toward the top corner of the
    // window's rectangle, past the arch and its casing by an inch.
    const double reach = (radius + w.casing + w.nominalInch) / std::sqrt(2.0);
    ASSERT_LT(reach, radius) << "the casing reaches over the rectangle's corner";
    int wx = 0, wy = 0;
    fitted.place(w.besideX, w.besideY, w.z, wx, wy, inside);
    for (const double a : {-reach, reach}) {
        double qx = 0.0, qy = 0.0, qz = 0.0;
        w.faceAt(a, spring + reach, qx, qy, qz);
        int sx = 0, sy = 0;
        fitted.place(qx, qy, qz, sx, sy, inside);
        SCOPED_TRACE(a < 0.0 ? "the corner away from the wall's middle" : "the corner toward the wall's middle");
        ASSERT_TRUE(roundTop->contains(sx, sy));
        EXPECT_NE(again->at(sx, sy), again->at(wx, wy)) << "the window's body did not show in its corner before";
        EXPECT_TRUE(road::nearColour(roundTop->at(sx, sy), roundTop->at(wx, wy), 24))
            << "no wall in the corner over the arch at " << sx << "," << sy;
        EXPECT_FALSE(road::isSky(roundTop->at(sx, sy))) << "sky through the corner over the arch";
    }
    // Under the arch's top the window still fills its hole.
    double qx = 0.0, qy = 0.0, qz = 0.0;
    w.faceAt(0.0, w.top - 3.0 * w.nominalInch, qx, qy, qz);
    int sx = 0, sy = 0;
    fitted.place(qx, qy, qz, sx, sy, inside);
    ASSERT_TRUE(roundTop->contains(sx, sy));
    EXPECT_NE(roundTop->at(sx, sy), roundTop->at(wx, wy)) << "the wall under the arch's top";
    EXPECT_TRUE(session.programRunning());
}
