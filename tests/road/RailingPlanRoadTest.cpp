// Railings in a plan window as a person meets them: plans written by the
// program's own writer, opened with File > Open Plan... in the real program.
// A railing holding a newel symbol shows its newels and balusters inside
// its band, where the railing builder puts them: filled while the newels
// are square, as the outlines of the library symbols once its newels and
// balusters are taken from the library. The same railing without a symbol,
// and an invisible one with it, show none.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "common/PlainDrawingContext.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A box in plan units.
struct PlanBox {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// The box of every polygon a drawing fills and of every line it draws, in
// plan units: what the railing builder draws for its posts in plan.
class DrawnBoxes : public testing_support::PlainDrawingContext {
public:
    void fillPolygon(const std::vector<Location2>& points, int16_t, double, double, const rgbColor&, double, double,
                     uint32_t) override
    {
        add(points);
    }
    void drawLine(const Location2& a, const Location2& b) override { add({a, b}); }
    std::vector<PlanBox> boxes;

private:
    void add(const std::vector<Location2>& points)
    {
        if (points.empty()) {
            return;
        }
        PlanBox box{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Location2& p : points) {
            box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
        }
        boxes.push_back(box);
    }
};

// The posts the railing builder draws in plan for the plan's railing, each
// as its stretch along the railing (plan x), those that overlap (the lines
// of one outline, a newel that two sections share) made one; in order along
// the railing.
std::vector<std::pair<double, double>> builtPosts(const fs::path& path, std::string& why)
{
    std::vector<std::pair<double, double>> posts;
    why = road::visitSavedFirstFloor(path, [&posts](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr || !wall->isRailing()) {
                continue;
            }
            DrawnBoxes drawn;
            wall->buildRailingFaces(nullptr, &drawn);
            for (const PlanBox& box : drawn.boxes) {
                posts.emplace_back(box.left, box.right);
            }
        }
    });
    std::sort(posts.begin(), posts.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& post : posts) {
        if (!merged.empty() && post.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, post.second);
        } else {
            merged.push_back(post);
        }
    }
    return merged;
}

// How many pixels down from the top of the box the drawn run reaches at
// its middle column: the width of the pen the outline is drawn with.
int penWidth(const road::Screenshot& shot, const road::Box& box)
{
    const int x = (box.left + box.right) / 2;
    int width = 0;
    while (box.top + width <= box.bottom && road::isDrawn(shot, x, box.top + width)) {
        ++width;
    }
    return width;
}

// The drawn pixels inside the box, the pen's width in from its edges, where
// the railing's own lines are not.
int drawnInside(const road::Screenshot& shot, const road::Box& box, int pen)
{
    int count = 0;
    for (int y = box.top + pen; y <= box.bottom - pen; ++y) {
        for (int x = box.left + pen; x <= box.right - pen; ++x) {
            count += road::isDrawn(shot, x, y) ? 1 : 0;
        }
    }
    return count;
}

bool sameBox(const road::Box& a, const road::Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The plan opened in the running program, in a window of its own filling
// the frame, fitted to the window: the screen then, kept as the artifact.
std::optional<road::Screenshot> openFitted(road::RoadSession& session, const std::string& frame, const fs::path& path,
                                           const std::string& artifact)
{
    if (!road::openPlan(session, frame, path)) {
        return std::nullopt;
    }
    session.settle();
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    auto shot = session.screenshot();
    if (shot.has_value()) {
        shot->savePng(road::artifactFolder() / artifact);
    }
    return shot;
}

} // namespace

TEST(RailingPlanRoad, ARailingWithSymbolsShowsItsNewelsAndBalustersWhereTheBuilderPutsThem)
{
    road::RoadSession session("road-railing-plan");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    // A newel symbol as wide as the rail; the newels stay square posts.
    const auto withNewel = [](Wall& railing, Document& document) {
        railing.setSymbol(1, testing_support::makePanelSymbol(4.0, 4.0, 36.0, 7, &document));
    };
    const fs::path plain = folder / "plain.plan";
    const fs::path posts = folder / "posts.plan";
    const fs::path library = folder / "library.plan";
    const fs::path hidden = folder / "hidden.plan";
    ASSERT_TRUE(road::writeRailingPlan(plain.string()));
    ASSERT_TRUE(road::writeRailingPlan(posts.string(), withNewel));
    // Newels and balusters from the library: the symbols themselves, each
    // the size it is fitted to.
    ASSERT_TRUE(road::writeRailingPlan(library.string(), [&withNewel](Wall& railing, Document& document) {
        withNewel(railing, document);
        railing.setSymbolMode(1, 2);
        railing.setSymbol(0, testing_support::makePanelSymbol(1.5, 1.5, 36.0, 7, &document));
        railing.setSymbolMode(0, 2);
    }));
    ASSERT_TRUE(road::writeRailingPlan(hidden.string(), [&withNewel](Wall& railing, Document& document) {
        withNewel(railing, document);
        railing.setInvisible(true);
    }));
    // Where the builder puts the posts of the written railings, 120 long:
    // newels at the ends and between its two sections, balusters 5 apart
    // between them, in the same places whichever way they are drawn.
    std::string why;
    const auto built = builtPosts(posts, why);
    ASSERT_EQ(why, "");
    ASSERT_GE(built.size(), 15u) << "the builder puts too few posts";
    const auto builtFromLibrary = builtPosts(library, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(builtFromLibrary.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_NEAR(builtFromLibrary[i].first, built[i].first, 1e-6) << "post " << i;
        EXPECT_NEAR(builtFromLibrary[i].second, built[i].second, 1e-6) << "post " << i;
    }

    const auto started = session.startAndActivate();
    ASSERT_TRUE(started.has_value()) << "the main frame did not show";
    const std::string frame = *started;
    const auto plainShot = openFitted(session, frame, plain, "railing-plan-plain.png");
    ASSERT_TRUE(plainShot.has_value()) << session.windowName(frame);
    const auto postsShot = openFitted(session, frame, posts, "railing-plan-posts.png");
    ASSERT_TRUE(postsShot.has_value()) << session.windowName(frame);
    const auto libraryShot = openFitted(session, frame, library, "railing-plan-library.png");
    ASSERT_TRUE(libraryShot.has_value()) << session.windowName(frame);
    const auto hiddenShot = openFitted(session, frame, hidden, "railing-plan-hidden.png");
    ASSERT_TRUE(hiddenShot.has_value()) << session.windowName(frame);

    // The plain railing's outline: its two sides and its two ends, 120 by 4,
    // with nothing inside it.
    const road::Box band = road::drawnBox(*plainShot);
    ASSERT_FALSE(band.empty()) << "the railing does not show";
    const int width = band.right - band.left;
    const int height = band.bottom - band.top;
    ASSERT_GT(width, 300) << "the railing is not fitted to the window";
    EXPECT_NEAR(double(height) / double(width), 4.0 / 120.0, 0.01);
    const int pen = penWidth(*plainShot, band);
    ASSERT_GE(pen, 1);
    ASSERT_LT(pen, height / 4) << "no line along the railing's side, or a post drawn across it";
    EXPECT_EQ(drawnInside(*plainShot, band, pen), 0) << "posts in a railing without symbols";
    const int middle = (band.top + band.bottom) / 2;
    EXPECT_EQ(road::drawnStretches(*plainShot, middle, band.left, band.right).size(), 2u) << "more than the railing's ends";
    const double pixelsPerUnit = double(width) / 120.0;
    const auto screenX = [&](double x) { return band.left + x * pixelsPerUnit; };

    // The railing with square newels: the same outline, nothing drawn
    // beyond it, and along the middle of its band one stretch of drawn
    // pixels for each post the builder puts, over the post's place (the end
    // newels run into the railing's end lines).
    EXPECT_TRUE(sameBox(road::drawnBox(*postsShot), band)) << "drawn beyond the railing's outline";
    const auto stretches = road::drawnStretches(*postsShot, middle, band.left, band.right);
    EXPECT_EQ(stretches.size(), built.size()) << "posts shown along the railing";
    for (size_t i = 0; i < std::min(stretches.size(), built.size()); ++i) {
        EXPECT_NEAR(stretches[i].first, screenX(built[i].first), 2.5) << "post " << i;
        EXPECT_NEAR(stretches[i].second, screenX(built[i].second), 2.5) << "post " << i;
    }
    // Filled across the band as the builder draws them: the newels all of
    // its 4, the balusters 1.5 of it, centred.
    const int inner = height - 2 * pen + 1;
    for (size_t i = 0; i < std::min(stretches.size(), built.size()); ++i) {
        const int x = (stretches[i].first + stretches[i].second) / 2;
        int top = band.bottom;
        int bottom = band.top;
        for (int y = band.top + pen; y <= band.bottom - pen; ++y) {
            if (road::isDrawn(*postsShot, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const bool newel = built[i].second - built[i].first > 3.0;
        EXPECT_NEAR(bottom - top + 1, newel ? inner : 1.5 * pixelsPerUnit, 2.5) << "post " << i << " across the band";
        EXPECT_NEAR((top + bottom) / 2.0, middle, 1.5) << "post " << i << " off the railing's middle";
    }

    // The railing whose newels and balusters come from the library: the
    // same outline, and each post the outline of its symbol, which crosses
    // the middle of the band at the post's two edges.
    EXPECT_TRUE(sameBox(road::drawnBox(*libraryShot), band)) << "drawn beyond the railing's outline";
    const auto edges = road::drawnStretches(*libraryShot, middle, band.left, band.right);
    EXPECT_EQ(edges.size(), 2 * built.size()) << "post edges shown along the railing";
    for (size_t i = 0; i < std::min(edges.size() / 2, built.size()); ++i) {
        EXPECT_NEAR(edges[2 * i].first, screenX(built[i].first), 2.5) << "post " << i;
        EXPECT_NEAR(edges[2 * i + 1].second, screenX(built[i].second), 2.5) << "post " << i;
        EXPECT_LE(edges[2 * i].second - edges[2 * i].first, 2 * pen) << "post " << i << " is filled";
    }

    // The invisible railing with the newel symbol shows its outline dashed,
    // in the same place, and no posts.
    const road::Box hiddenBand = road::drawnBox(*hiddenShot);
    ASSERT_TRUE(sameBox(hiddenBand, band)) << "the invisible railing's outline does not show where the railing is";
    EXPECT_EQ(drawnInside(*hiddenShot, band, pen), 0) << "posts in an invisible railing";
    EXPECT_TRUE(session.programRunning());
}
