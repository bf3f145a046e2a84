// A plan of four walls joined at their corners, written by the program's own
// writer and opened in the real program with File > Open Plan...: the plan
// window shows each wall's two outlines, and the corners are clean (the two
// outlines of one wall run on into those of the next, with no line across a
// wall at a corner); and the walls' framing kept in the saved plan.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "platform/frameBox.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool isBackground(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

} // namespace

TEST(WallOutlineRoad, FourJoinedWallsShowTwoOutlinesWithCleanCorners)
{
    road::RoadSession session("road-walls");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "walls.plan").string();
    // Four 12-thick walls round 240 by 160 centre lines, joined at the corners.
    ASSERT_TRUE(road::writeFourJoinedWallsPlan(path, 12.0));

    ASSERT_TRUE(session.startProgram());
    auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    ASSERT_TRUE(road::openPlan(session, *frame, path)) << session.windowName(*frame);
    session.settle();
    // Window > Fill Window: the whole plan in view; Window > Zoom Out leaves
    // a margin round it.
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.settle();
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(road::artifactFolder() / "wall-outlines.png"));

    // The drawn box inside the canvas: the outer outline.
    // The canvas without its scroll bars.
    road::Box canvas = road::planCanvas(*shot);
    canvas.right -= 30;
    canvas.bottom -= 20;
    road::Box drawn{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot->contains(x, y) && !isBackground(shot->at(x, y))) {
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x);
                drawn.top = std::min(drawn.top, y);
                drawn.bottom = std::max(drawn.bottom, y);
            }
        }
    }
    ASSERT_FALSE(drawn.empty()) << "the plan shows nothing";
    const int width = drawn.right - drawn.left + 1;
    const int height = drawn.bottom - drawn.top + 1;
    // 264 by 184 outside: the plan fills the window in that proportion.
    EXPECT_NEAR(double(width) / double(height), 264.0 / 184.0, 0.05);
    ASSERT_GT(width, 100);

    // Across the middle, each of the two walls crossed shows two outlines.
    const int midX = (drawn.left + drawn.right) / 2;
    const int midY = (drawn.top + drawn.bottom) / 2;
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left - 3, midY, 1, 0, width + 6), 4);
    EXPECT_EQ(road::drawnRuns(*shot, midX, drawn.top - 3, 0, 1, height + 6), 4);
    // The outlines run closed round the plan: every pixel of the outer
    // box's edges is drawn.
    for (int x = drawn.left; x <= drawn.right; ++x) {
        EXPECT_FALSE(isBackground(shot->at(x, drawn.top))) << x;
        EXPECT_FALSE(isBackground(shot->at(x, drawn.bottom))) << x;
    }
    for (int y = drawn.top; y <= drawn.bottom; ++y) {
        EXPECT_FALSE(isBackground(shot->at(drawn.left, y))) << y;
        EXPECT_FALSE(isBackground(shot->at(drawn.right, y))) << y;
    }
    // Clean corners: from each outer corner inward along the diagonal, the
    // outer corner and the inner corner are the only lines met (a line
    // across a wall at the corner would be a third).
    const int reach = std::min(width, height) / 3;
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left, drawn.top, 1, 1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.right, drawn.top, -1, 1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left, drawn.bottom, 1, -1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.right, drawn.bottom, -1, -1, reach), 2);
}

// A plan of four joined walls whose framing settings ask for framed wall
// types to be framed by every rebuild, opened in the real program: a wall
// drawn beside them shows, and the plan saved with File > Save As... holds a
// framing detail for every wall, with studs 16 apart on the grid, and the
// settings as they were written.
TEST(WallOutlineRoad, WallsOfAPlanFramedByEveryRebuildAreSavedWithTheirFramingAndTheSettings)
{
    road::RoadSession session("road-wall-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "framed.plan").string();
    ASSERT_TRUE(road::writeFourJoinedWallsPlan(path, 6.0, [](genPlanInfo& defaults) {
        defaults.ensureWallFrameSpec();
        wallFrameSpec& spec = *defaults.getWallFrameSpec();
        spec.buildForFramedTypes = 1;
        spec.sillCount = 2;
        spec.fillerThickness = 10;
        spec.setHardwareEntry(3, {4, 0, 2, 0, 0, 0, 0, 0});
    }));

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const road::Box drawn = road::drawnBox(*opened);
    road::Box canvas = road::planCanvas(*opened);
    canvas.right -= 30;
    canvas.bottom -= 20;
    ASSERT_FALSE(drawn.empty()) << "the plan shows no walls";
    const int y = (drawn.bottom + canvas.bottom) / 2;
    ASSERT_GT(y - drawn.bottom, 20) << "no room below the walls";
    const int width = drawn.right - drawn.left;
    const int fromX = drawn.left + width / 4;
    const int toX = drawn.right - width / 4;

    // Build > Wall > Straight Wall, one wall dragged below the others.
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    session.drag(fromX, y, toX, y);
    session.settle();
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "wall-framing-drawn.png"));
    EXPECT_GT(road::differingPixels(*opened, *after, road::Box{fromX, y - 10, toX, y + 10}), (toX - fromX) / 2)
        << "the drawn wall does not show";
    EXPECT_EQ(road::differingPixels(*opened, *after, road::Box{drawn.left, drawn.top, drawn.right, drawn.bottom}), 0)
        << "the framed walls changed on the screen";

    const fs::path saved = folder / "saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    size_t walls = 0;
    size_t framed = 0;
    const std::string why = road::visitSavedPlan(saved, [&](Document& document, plan& floor) {
        const wallFrameSpec* spec = document.getGenInfo()->getWallFrameSpec();
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->buildForFramedTypes, 1);
        EXPECT_EQ(spec->sillCount, 2);
        EXPECT_EQ(spec->fillerThickness, 10);
        EXPECT_EQ(spec->getHardwareEntry(3), (wallFrameSpec::HardwareEntry{4, 0, 2, 0, 0, 0, 0, 0}));
        auto all = floor.getWalls().objects();
        while (Wall* wall = all.next()) {
            ++walls;
            cadDetail* detail = floor.getLinkedCadDetail(*wall);
            if (detail == nullptr) {
                continue;
            }
            ++framed;
            // Studs: vertical members a stud wide; plates: level members
            // as long as most of the wall.
            std::vector<double> studs;
            size_t plates = 0;
            for (const frameBox* member : framingMembersOf(detail->getPicture())) {
                const pvector& axis = member->getAxis();
                const Location2 a = axis.getStart();
                const Location2 b = axis.getEndPoint(ENDV);
                if (std::fabs(a.x - b.x) < 1e-6 && std::fabs(member->getWidth() - 1.5) < 1e-6) {
                    studs.push_back(a.x);
                } else if (std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.x - b.x) > wall->getLength() / 2) {
                    ++plates;
                }
            }
            std::sort(studs.begin(), studs.end());
            size_t onCentre = 0;
            for (size_t i = 1; i < studs.size(); ++i) {
                onCentre += std::fabs(studs[i] - studs[i - 1] - 16.0) < 1e-6 ? 1 : 0;
            }
            EXPECT_GE(plates, 3u) << "two top plates and a bottom plate, wall " << walls;
            EXPECT_GE(onCentre + 4, wall->getLength() / 16.0) << "studs 16 apart along wall " << walls;
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(walls, 5u);
    EXPECT_EQ(framed, walls) << "every wall has its framing in the saved plan";
}

// A plan of four joined 10 ft walls whose framing settings frame framed
// wall types at every rebuild, opened in Select Objects: the bottom wall's
// end handle dragged 24 on along its line, past its corner, and File > Save.
// The saved plan holds a framing detail for each wall: a bottom plate and
// two top plates fitted to what the wall meets at each end, studs 16 on
// centre, for the dragged wall over its new length; corner studs at the
// three corners left, and where the side wall now ends against the dragged
// one, two studs flanking its core and an opening over it in the upper top
// plate, into which the side wall's upper top plate runs.
TEST(WallOutlineRoad, AWallEndDraggedLongerIsFramedOverItsNewLengthWhenThePlanIsSaved)
{
    road::RoadSession session("road-wall-framing-drag");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "square.plan";
    constexpr double kSide = 120.0;
    constexpr double kThickness = 6.0;
    constexpr double kDrag = 24.0;
    {
        auto document = std::make_unique<Document>();
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        road::addFourJoinedWalls(*document, kThickness, 1, kSide, kSide);
        document->getGenInfo()->ensureWallFrameSpec();
        document->getGenInfo()->getWallFrameSpec()->buildForFramedTypes = 1;
        ASSERT_EQ(document->saveToFile(path.string(), true), 0) << "the plan was not written";
    }
    const road::SavedWalls written = road::readSavedWalls(path);
    ASSERT_EQ(written.why, "");
    ASSERT_EQ(written.walls, 4u);
    int bottom = -1;
    for (size_t i = 0; i < written.lines.size(); ++i) {
        if (std::fabs(written.lines[i].first.y) < 1e-6 && std::fabs(written.lines[i].second.y) < 1e-6) {
            bottom = static_cast<int>(i);
        }
    }
    ASSERT_GE(bottom, 0) << "no wall along the bottom";

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const road::Box drawn = road::drawnBox(*opened);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no walls";
    // The outer faces bound what is drawn; plan y runs up the screen.
    const double pixelsPerUnit = (drawn.right - drawn.left) / (kSide + kThickness);
    const auto screenX = [&](double x) {
        return static_cast<int>(std::lround(drawn.left + (x + kThickness / 2.0) * pixelsPerUnit));
    };
    const auto screenY = [&](double y) {
        return static_cast<int>(std::lround(drawn.bottom - (y + kThickness / 2.0) * pixelsPerUnit));
    };
    const std::pair<Location2, Location2> edited = written.drawnLines[size_t(bottom)];
    const int lineY = screenY(edited.first.y);

    // The bottom wall selected by a click on it, then its end handle dragged
    // on along its line.
    session.waitPastDoubleClick();
    session.click(screenX(kSide / 2.0), screenY(0.0));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const int endX = screenX(edited.second.x);
    const int toX = endX + static_cast<int>(std::lround(kDrag * pixelsPerUnit));
    session.waitPastDoubleClick();
    session.press(endX, lineY);
    session.moveHeld(endX, lineY, toX, lineY);
    session.release();
    session.settle();
    const double dragged = (toX - endX) / pixelsPerUnit;

    // File > Save writes the plan over itself.
    ASSERT_TRUE(road::saveOverItself(session, path))
        << "File > Save did not write the plan; shown:" << road::otherWindows(session);
    session.settle();
    session.stopProgram();

    // What each wall end meets in the saved plan: the end of one other wall
    // (a corner), the side of a wall running on past it (a T), or nothing.
    // At the corners of this plan the walls up and down the plan run
    // through (their directions are the ones a corner's choice favours);
    // the wall across butts against them. A wall's plates end, along the
    // wall from its end point, at the far face of the wall it runs through
    // (half that wall's 6 in core past the end point) or at the near face
    // of the wall it butts against (half a core short of it), at both a
    // corner and a T, pushed out by 0.0001; the upper top plates then lap
    // as the other wall's faces say: at a corner they keep those faces, at
    // a T the ending wall's runs on over the passing wall to its far face,
    // into the opening left in the passing wall's.
    enum class Meets { nothing, throughCorner, buttingCorner, endsAgainst };
    const double half = kThickness / 2.0;
    const auto lowerReach = [&](Meets m) {
        return m == Meets::throughCorner ? -(half + 0.0001)
             : m == Meets::nothing       ? 0.0
                                         : half + 0.0001;
    };
    const auto capReach = [&](Meets m) {
        return m == Meets::throughCorner || m == Meets::endsAgainst ? -half : m == Meets::nothing ? 0.0 : half;
    };

    size_t walls = 0;
    size_t framed = 0;
    size_t cornerStuds = 0;
    size_t buttingEnds = 0;
    size_t endsAgainst = 0;
    std::vector<double> backing;
    double longest = 0.0;
    const std::string why = road::visitSavedPlan(path, [&](Document&, plan& floor) {
        std::vector<Wall*> all;
        auto listed = floor.getWalls().objects();
        while (Wall* wall = listed.next()) {
            all.push_back(wall);
        }
        for (Wall* wall : all) {
            ++walls;
            const double length = wall->getLength();
            const bool stretched = length > kSide + 1.0;
            longest = std::max(longest, length);
            const bool upright = std::fabs(wall->getUnitDirection().dx) < 1e-6;
            std::array<Meets, 2> meets{Meets::nothing, Meets::nothing};
            for (int16_t e = 0; e < 2; ++e) {
                const Location2 p = wall->getEndPoint(e);
                for (const Wall* other : all) {
                    if (other == wall) {
                        continue;
                    }
                    int16_t nearEnd = 0;
                    const double beyond = other->getNearestEndDistance(p, nearEnd);
                    const Location2 q = other->getEndPoint(nearEnd);
                    const bool square = std::fabs(wall->getUnitDirection().cross(other->getUnitDirection())) > 0.99;
                    if (square && std::hypot(p.x - q.x, p.y - q.y) < 1e-6) {
                        meets[size_t(e)] = upright ? Meets::throughCorner : Meets::buttingCorner;
                    } else if (square && beyond < -1.0 &&
                               std::fabs(other->getSignedDistance(p)) < 1e-6) {
                        meets[size_t(e)] = Meets::endsAgainst;
                    }
                }
                buttingEnds += meets[size_t(e)] == Meets::buttingCorner ? 1 : 0;
                endsAgainst += meets[size_t(e)] == Meets::endsAgainst ? 1 : 0;
            }
            const auto fromStart = [&](int e, double reach) { return e == 0 ? reach : length - reach; };
            cadDetail* detail = floor.getLinkedCadDetail(*wall);
            if (detail == nullptr) {
                continue;
            }
            ++framed;
            // Studs: vertical members a stud wide, those on a face (as deep
            // as a stud, not the core) apart; plates: level members, by the
            // height of their row.
            std::vector<double> studs;
            std::vector<double> onFace;
            std::map<long, std::vector<std::pair<double, double>>> rows;
            for (const frameBox* member : framingMembersOf(detail->getPicture())) {
                const Location2 a = member->getAxis().getStart();
                const Location2 b = member->getAxis().getEndPoint(ENDV);
                if (std::fabs(a.x - b.x) < 1e-6 && std::fabs(member->getWidth() - 1.5) < 1e-6) {
                    (member->getDepth() > 0.0 ? onFace : studs).push_back(a.x);
                } else if (std::fabs(a.y - b.y) < 1e-6) {
                    rows[std::lround(a.y * 8.0)].emplace_back(std::min(a.x, b.x), std::max(a.x, b.x));
                }
            }
            // A bottom plate and two top plates, each over the wall from
            // end to end as fitted; the dragged wall's upper top plate
            // opens over the core of the wall that now ends against its
            // side.
            ASSERT_EQ(rows.size(), 3u) << "plate rows of the wall " << length << " long";
            for (auto& [height, pieces] : rows) {
                std::sort(pieces.begin(), pieces.end());
                const bool cap = height == rows.rbegin()->first;
                const double from = fromStart(0, cap ? capReach(meets[0]) : lowerReach(meets[0]));
                const double to = fromStart(1, cap ? capReach(meets[1]) : lowerReach(meets[1]));
                double covered = 0.0;
                for (const auto& piece : pieces) {
                    covered += piece.second - piece.first;
                }
                EXPECT_NEAR(pieces.front().first, from, 1e-6) << "plate row at " << height / 8.0 << ", wall " << length;
                EXPECT_NEAR(pieces.back().second, to, 1e-6) << "plate row at " << height / 8.0 << ", wall " << length;
                EXPECT_NEAR(covered, stretched && cap ? to - from - kThickness : to - from, 1e-6)
                    << "plate row at " << height / 8.0 << " of the wall " << length << " long";
                EXPECT_EQ(pieces.size(), stretched && cap ? 2u : 1u) << height / 8.0;
            }
            // The end studs stand inside the bottom plate's ends; the grid
            // studs 16 on centre between, none missing; on the dragged wall
            // the grid runs on to its new end.
            std::sort(studs.begin(), studs.end());
            ASSERT_GE(studs.size(), 2u) << length;
            const auto& bottomRow = rows.begin()->second;
            EXPECT_NEAR(studs.front(), bottomRow.front().first + 0.75, 1e-6) << "end stud of the wall " << length;
            EXPECT_NEAR(studs.back(), bottomRow.back().second - 0.75, 1e-6) << "end stud of the wall " << length;
            std::map<long, std::vector<double>> byGrid;
            for (double x : studs) {
                byGrid[std::lround(std::fmod(x + 1600.0, 16.0) * 8.0) % 128].push_back(x);
            }
            const std::vector<double>* grid = &byGrid.begin()->second;
            for (const auto& [residue, xs] : byGrid) {
                grid = xs.size() > grid->size() ? &xs : grid;
            }
            ASSERT_GE(grid->size(), 5u) << "studs 16 apart along the wall " << length << " long";
            EXPECT_NEAR(grid->back() - grid->front(), 16.0 * double(grid->size() - 1), 1e-6)
                << "a stud missing from the grid of the wall " << length << " long";
            if (stretched) {
                EXPECT_LE(grid->front() - studs.front(), 16.0) << "no grid studs near the wall's start";
                EXPECT_LE(studs.back() - grid->back(), 16.0) << "no grid studs over the new length";
            }
            // Corner studs: at each corner the butting wall gets a stud on
            // its face 7.5 in from its end point there (the through wall's
            // half core to its near face, the other half and the stud's
            // width), 4.5 in inside its plates' end; the wall running
            // through gets none.
            std::sort(onFace.begin(), onFace.end());
            onFace.erase(std::unique(onFace.begin(), onFace.end(),
                                     [](double p, double q) { return std::fabs(p - q) < 1e-6; }),
                         onFace.end());
            for (double x : onFace) {
                bool atCorner = false;
                for (int e = 0; e < 2; ++e) {
                    if (std::fabs(x - fromStart(e, 2.0 * half + 1.5)) < 1e-6) {
                        EXPECT_EQ(meets[size_t(e)], Meets::buttingCorner) << "a corner stud at " << x << ", wall " << length;
                        atCorner = true;
                    }
                }
                if (atCorner) {
                    ++cornerStuds;
                } else {
                    // Where the side wall now ends against the dragged wall:
                    // two studs flanking its core.
                    EXPECT_TRUE(stretched) << "a face stud at " << x << " of the wall " << length << " long";
                    backing.push_back(x);
                }
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(walls, 4u);
    EXPECT_EQ(framed, walls) << "every wall has its framing in the saved plan";
    EXPECT_NEAR(longest, kSide + dragged, 1.5) << "the wall end was not dragged";
    EXPECT_GT(longest, kSide + kDrag / 2.0) << "the wall end was not dragged";
    // The dragged wall ran on past its corner: three corners are left, and
    // the side wall that met it there now ends against its side.
    EXPECT_EQ(buttingEnds, 3u) << "three corners";
    EXPECT_EQ(endsAgainst, 1u) << "the side wall ends against the dragged one";
    EXPECT_EQ(cornerStuds, 3u) << "corner studs at the three corners";
    std::sort(backing.begin(), backing.end());
    EXPECT_EQ(backing.size(), 2u);
    if (backing.size() == 2u) {
        EXPECT_NEAR((backing[0] + backing[1]) / 2.0, kSide, 1e-6) << "the studs flank the side wall";
        EXPECT_NEAR(backing[1] - backing[0], kThickness + 1.5, 1e-6) << "the studs flank the side wall's core";
    }
}

// Build > Floor > Build Foundation on a plan of four joined walls: OK to the
// foundation settings, and the new floor derived from the first floor. The
// view shows the foundation floor: across its middle each of the two walls
// crossed shows its two outlines and the two lines of its footing; the plan
// saved holds four foundation walls with footings on floor 0.
TEST(WallOutlineRoad, BuildFoundationUnderFourJoinedWallsShowsAndSavesFourFoundationWallsWithFootings)
{
    road::RoadSession session("road-foundation");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "house.plan").string();
    ASSERT_TRUE(road::writeFourJoinedWallsPlan(path, 6.0));
    const auto started = session.startAndActivate();
    ASSERT_TRUE(started.has_value()) << "the main frame did not show";
    const std::string frame = *started;
    ASSERT_TRUE(road::openPlan(session, frame, path)) << session.windowName(frame);
    session.settle();
    // The opened plan fills its window; Window > Zoom Out leaves room round
    // it for the footings.
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());

    ASSERT_EQ(road::buildFoundationWithDefaults(session), "");
    session.settle();
    // Across the middle of the canvas (the scroll bars left out), the
    // first floor showed each wall's two outlines; the foundation floor
    // shows the two lines of each footing as well.
    road::Box canvas = road::planCanvas(*opened);
    canvas.right -= 30;
    canvas.bottom -= 20;
    const int midX = (canvas.left + canvas.right) / 2;
    const int midY = (canvas.top + canvas.bottom) / 2;
    const auto across = [&](const road::Screenshot& s) {
        return road::drawnRuns(s, canvas.left + 5, midY, 1, 0, canvas.right - canvas.left - 10);
    };
    const auto down = [&](const road::Screenshot& s) {
        return road::drawnRuns(s, midX, canvas.top + 5, 0, 1, canvas.bottom - canvas.top - 10);
    };
    ASSERT_EQ(across(*opened), 4) << "the first floor's walls are not in view";
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) { return across(s) == 8; });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "foundation.png"));
    EXPECT_EQ(across(*shown), 8);
    EXPECT_EQ(down(*shown), 8);

    const fs::path saved = folder / "foundation.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    size_t walls = 0;
    size_t withFootings = 0;
    const std::string why = road::visitSavedPlan(saved, [&](Document& document, plan&) {
        plan* floor = document.getFloorPlan(0);
        ASSERT_NE(floor, nullptr) << "no foundation floor";
        auto all = floor->getWalls().objects();
        while (Wall* wall = all.next()) {
            ++walls;
            withFootings += wall->isFoundationWall() && wall->getFootingThickness() > wall->getThickness() ? 1 : 0;
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(walls, 4u);
    EXPECT_EQ(withFootings, 4u);
    EXPECT_TRUE(session.programRunning());
}
