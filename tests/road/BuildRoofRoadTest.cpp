// A user draws four walls and chooses Build > Roof > Build Roof...: the
// "Build Roof" dialog comes with its settings, Return takes them as they are
// and the plan gets roof planes over the house at the default pitch, each
// edge with its edge record, saved and read back. Build Roof again with a
// steeper pitch typed and Cancel leaves the settings and the planes as they
// were; typed and OK, the planes are built again at the new pitch. Delete
// Roof takes the planes away from the plan and its picture; Undo brings
// them back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/FileDialogs.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What a saved plan holds of its roofs.
struct SavedRoofs {
    std::string why;
    bool metric = false;
    double pitch = 0.0;
    int16_t overhang = 0;
    // The overhang as a length of the plan.
    double overhangLength = 0.0;
    uint32_t flags = 0;
    // The pitches of floor 1's roof planes (soffits aside), in list order.
    std::vector<double> planePitches;
    // Edges of those planes without an edge record.
    int edgesWithoutRecord = 0;
    // The box of the walls' outer faces and that of the planes' corners
    // (min x, min y, max x, max y).
    double walls[4] = {1e9, 1e9, -1e9, -1e9};
    double planes[4] = {1e9, 1e9, -1e9, -1e9};
};

void growBox(double box[4], const Location2& p)
{
    box[0] = std::min(box[0], p.x);
    box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x);
    box[3] = std::max(box[3], p.y);
}

SavedRoofs readSavedRoofs(const fs::path& path)
{
    SavedRoofs saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan&) {
        saved.metric = gUseMetric != 0;
        if (document.hasRoofParms()) {
            const roofParms& parms = document.getRoofParms();
            saved.pitch = parms.getPitch();
            saved.overhang = parms.getLength(1);
            saved.overhangLength = parms.getLength(1) * gFineIncrement;
            saved.flags = parms.getFlagWord();
        }
        plan* first = document.getFloorPlan(1);
        if (first == nullptr) {
            return;
        }
        // The walls run square to the axes: their ends grown by half their
        // thickness bound their outer faces.
        for (int32_t i = 0; i < first->getWalls().size(); ++i) {
            if (const Wall* wall = first->getWalls().getAt(i)) {
                const double half = wall->getThickness() / 2.0;
                for (const Location2& end : {wall->getReferenceLine().getStart(), wall->getReferenceLine().getEndPoint(ENDV)}) {
                    growBox(saved.walls, Location2(end.x - half, end.y - half));
                    growBox(saved.walls, Location2(end.x + half, end.y + half));
                }
            }
        }
        SparsePtrArray<lobject*>& objects = first->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isSoffit()) {
                continue;
            }
            saved.planePitches.push_back(plane->getPitchAngle());
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                saved.edgesWithoutRecord += plane->getEdgeRecord(e) == nullptr ? 1 : 0;
                growBox(saved.planes, plane->getLine(e).getStart());
            }
        }
    });
    return saved;
}

// Build > Roof > Build Roof...; the dialog's window, or none.
std::optional<std::string> openBuildRoof(road::RoadSession& session, const std::string& frame)
{
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "b"});
    return session.waitForWindow("^Build Roof$", 15s);
}

// Tab from OK past Cancel, Help, the tabs and the two check boxes to the
// pitch box, whose text the focus selects, and the rise typed over it.
// With checkAutoRebuild, "Auto Rebuild Roofs" is checked on the way with
// Space, which changes the dialog's copy of the settings at once.
void typeIntoPitchBox(road::RoadSession& session, const std::string& rise, bool checkAutoRebuild = false)
{
    for (int i = 0; i < 6; ++i) {
        session.keys({"Tab"});
        session.settle(300ms);
        if (i == 3 && checkAutoRebuild) {
            session.keys({"space"});
            session.settle(300ms);
        }
    }
    session.keys({"ctrl+a"});
    session.typeText(rise);
    session.settle(500ms);
}


} // namespace

TEST(BuildRoofRoad, FourWallsGetRoofPlanesAtTheTypedPitchAndCancelChangesNothing)
{
    road::RoadSession session("road-build-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}}));

    const auto dialog = openBuildRoof(session, *frame);
    ASSERT_TRUE(dialog.has_value()) << "no Build Roof dialog; shown:" << road::otherWindows(session);
    session.settle(1500ms);
    // The focus is on OK: Return builds with the settings as they are.
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*dialog, "", 20s)) << "Return left the Build Roof dialog open";
    session.settle();
    // Whatever the rebuild reports is answered, so that saving goes on.
    road::answerMessages(session, 1500ms);

    const fs::path path = session.folder() / "plans" / "roofed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    session.settle();
    const SavedRoofs built = readSavedRoofs(path);
    ASSERT_EQ(built.why, "");
    EXPECT_DOUBLE_EQ(built.pitch, 0.5);
    ASSERT_EQ(built.planePitches.size(), 4u) << "a hip roof of four planes over the four walls";
    const double halfPitch = std::atan(0.5) * 180.0 / std::numbers::pi;
    for (const double pitch : built.planePitches) {
        EXPECT_NEAR(pitch, halfPitch, 1e-6);
    }
    EXPECT_EQ(built.edgesWithoutRecord, 0);
    // The roof reaches the default overhang (18 in) out past the walls'
    // outer faces on every side.
    if (!built.metric) {
        EXPECT_DOUBLE_EQ(built.overhangLength, 18.0);
    }
    ASSERT_GT(built.overhangLength, 0.0);
    for (int side = 0; side < 4; ++side) {
        const double out = side < 2 ? built.walls[side] - built.planes[side] : built.planes[side] - built.walls[side];
        EXPECT_NEAR(out, built.overhangLength, 0.01) << "side " << side;
    }

    // Build Roof again with "Auto Rebuild Roofs" checked and a pitch of 1
    // typed into the pitch box (the third control of the Build page after
    // OK, Cancel, Help and the tabs), and Cancel: nothing is rebuilt or
    // changed.
    const std::string steepRise = built.metric ? "1000" : "12";
    const auto again = openBuildRoof(session, *frame);
    ASSERT_TRUE(again.has_value()) << "no Build Roof dialog the second time";
    session.settle(1500ms);
    typeIntoPitchBox(session, steepRise, true);
    session.keys({"Escape"});
    ASSERT_TRUE(session.waitForName(*again, "", 10s)) << "Escape left the Build Roof dialog open";
    session.settle();
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoofs kept = readSavedRoofs(path);
    ASSERT_EQ(kept.why, "");
    EXPECT_EQ(kept.pitch, built.pitch);
    EXPECT_EQ(kept.overhang, built.overhang);
    EXPECT_EQ(kept.flags, built.flags);
    EXPECT_EQ(kept.planePitches, built.planePitches);
    EXPECT_EQ(kept.edgesWithoutRecord, 0);

    // A rise past the steepest pitch is held at it with a warning as the
    // box is left; Cancel then still changes nothing.
    const auto tooSteep = openBuildRoof(session, *frame);
    ASSERT_TRUE(tooSteep.has_value()) << "no Build Roof dialog for the steep pitch";
    session.settle(1500ms);
    typeIntoPitchBox(session, built.metric ? "9000" : "100");
    session.keys({"Tab"});
    const auto warning = session.waitForWindow("^Warning$", 10s);
    EXPECT_TRUE(warning.has_value()) << "no warning for a pitch past the steepest; shown:" << road::otherWindows(session);
    if (warning.has_value()) {
        session.xdotool({"windowactivate", "--sync", *warning});
        session.keys({"Return"});
        session.settle(1500ms);
    }
    session.xdotool({"windowactivate", "--sync", *tooSteep});
    session.settle(500ms);
    session.keys({"Escape"});
    ASSERT_TRUE(session.waitForName(*tooSteep, "", 10s)) << "Escape left the Build Roof dialog open";
    session.settle();

    // The same typed, and OK: the roof is built again at 45 degrees.
    const auto third = openBuildRoof(session, *frame);
    ASSERT_TRUE(third.has_value()) << "no Build Roof dialog the third time";
    session.settle(1500ms);
    typeIntoPitchBox(session, steepRise);
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*third, "", 20s)) << "Return left the Build Roof dialog open";
    session.settle();
    road::answerMessages(session, 1500ms);
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoofs steep = readSavedRoofs(path);
    ASSERT_EQ(steep.why, "");
    EXPECT_DOUBLE_EQ(steep.pitch, 1.0);
    EXPECT_EQ(steep.overhang, built.overhang);
    ASSERT_EQ(steep.planePitches.size(), 4u);
    for (const double pitch : steep.planePitches) {
        EXPECT_NEAR(pitch, 45.0, 1e-6);
    }

    // Auto Rebuild Roofs checked and OK: the settings keep it, and the
    // roof is built once more in place of the one before.
    const auto fourth = openBuildRoof(session, *frame);
    ASSERT_TRUE(fourth.has_value()) << "no Build Roof dialog the fourth time";
    session.settle(1500ms);
    typeIntoPitchBox(session, steepRise, true);
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*fourth, "", 20s)) << "Return left the Build Roof dialog open";
    session.settle();
    road::answerMessages(session, 1500ms);
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoofs automatic = readSavedRoofs(path);
    ASSERT_EQ(automatic.why, "");
    EXPECT_EQ(automatic.flags, built.flags | roofParms::kAutoRebuildRoofs);
    EXPECT_EQ(automatic.planePitches, steep.planePitches);

    // Build > Roof > Delete Roof: asked whether automatic rebuilding may be
    // turned off and answered Yes (one step back from the default No, by
    // Shift+Tab), the plan shows no
    // hips and the saved plan holds no roof planes; Edit > Undo brings them
    // back, drawn and saved.
    const int hx = 200;
    const int hy = 120;
    const auto hipsShown = [&](const road::Screenshot& shot) {
        int hips = 0;
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                const int x = cx + sx * (hx - hy / 2);
                const int y = cy + sy * hy / 2;
                hips += road::darkPixels(shot, x - 12, y - 12, x + 12, y + 12) > 4 ? 1 : 0;
            }
        }
        return hips;
    };
    const auto planShot = [&](const std::string& name) {
        session.xdotool({"windowactivate", "--sync", *frame});
        session.moveOffWindow();
        session.settle();
        auto shot = session.screenshot();
        if (shot.has_value()) {
            EXPECT_TRUE(shot->savePng(road::artifactFolder() / name));
        }
        return shot;
    };
    const auto roofed = planShot("build-roof-before-delete.png");
    ASSERT_TRUE(roofed.has_value());
    ASSERT_EQ(hipsShown(*roofed), 4) << "the built roof shows no hips in the plan";
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "e"});
    const auto question = session.waitForWindow("^Question$", 10s);
    EXPECT_TRUE(question.has_value()) << "no question about the roofs that shape the rooms; shown:"
                                      << road::otherWindows(session);
    if (question.has_value()) {
        session.settle(1000ms);
        if (const auto asked = session.screenshot()) {
            EXPECT_TRUE(asked->savePng(road::artifactFolder() / "build-roof-delete-question.png"));
        }
        session.xdotool({"windowactivate", "--sync", *question});
        session.keys({"shift+Tab"});
        session.settle(300ms);
        session.keys({"Return"});
        ASSERT_TRUE(session.waitForName(*question, "", 10s)) << "Return left the question open";
    }
    road::answerMessages(session, 1000ms);
    const auto deleted = planShot("build-roof-deleted.png");
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(hipsShown(*deleted), 0) << "roof lines still shown after Delete Roof";
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoofs none = readSavedRoofs(path);
    ASSERT_EQ(none.why, "");
    EXPECT_TRUE(none.planePitches.empty()) << none.planePitches.size() << " roof planes saved after Delete Roof";
    EXPECT_EQ(none.flags & roofParms::kAutoRebuildRoofs, 0u) << "Yes stops the roofs from being rebuilt";

    road::menu(session, "e", "u");
    session.settle();
    road::answerMessages(session, 1000ms);
    const auto undone = planShot("build-roof-delete-undone.png");
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(hipsShown(*undone), 4) << "Undo did not bring the roof lines back";
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoofs back = readSavedRoofs(path);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.planePitches, steep.planePitches) << "Undo did not bring the roof planes back";

    // 3D > Create Camera View > Full Overview: the top of the house in the
    // picture is roof, in the roof's bluish colour, above the warm faces of
    // the walls.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "roofed: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto houseInside = [](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    };
    const auto inside = session.screenshotWhen([&](const road::Screenshot& s) { return houseInside(s); });
    const auto seen = inside.has_value() ? inside : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "build-roof-overview.png"));
    ASSERT_TRUE(inside.has_value()) << "the house does not lie inside the window";
    const road::Box house = road::nonSkyBox(*inside, road::skyBox(*inside));
    const auto blueness = [](uint32_t pixel) { return int(pixel & 255) - int(pixel >> 16 & 255); };
    // Rows of the house's picture, top down: the share of roof pixels among
    // the house's pixels of the row.
    const auto roofShare = [&](int y) {
        int shown = 0;
        int roof = 0;
        for (int x = house.left; x <= house.right; ++x) {
            const uint32_t pixel = inside->at(x, y);
            if (!road::isSky(pixel)) {
                ++shown;
                roof += blueness(pixel) > 10 ? 1 : 0;
            }
        }
        return shown > 0 ? double(roof) / shown : 0.0;
    };
    const int height = house.bottom - house.top;
    ASSERT_GT(height, 40) << "no house in the overview";
    EXPECT_GT(roofShare(house.top + height / 5), 0.8) << "the top of the house is not roof";
    EXPECT_LT(roofShare(house.bottom - height / 10), 0.2) << "the bottom of the house is roof, not walls";
    EXPECT_TRUE(session.programRunning());
}
