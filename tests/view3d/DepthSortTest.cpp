// The depth sort and the BSP ordering of a view's faces, and the ordering
// entry that chooses between them: painter's order, splits of cyclic
// overlaps, the stall that hands over to the BSP tree, and Esc.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "host/DebugOutput.h"
#include "host/TickCount.h"
#include "shell/PrefMgr.h"
#include "view3d/DepthSort.h"
#include "view3d/FaceBSP.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::nearestDepthAt;
using hidden_test::paintedAt;
using hidden_test::SceneFixture;
using hidden_test::square;
using hidden_test::strip;

namespace {

constexpr double kSortWindow[4] = {-100.0, -100.0, 100.0, 100.0};
constexpr int kSortPrefUseBsp = 218;

// A clock that moves on by the step at every reading.
struct SortStepClock {
    uint32_t now = 1000;
    uint32_t step = 0;
    testing_support::HookGuard<host::TickSource> guard{host::setTickSource, [this]() { return now += step; }};
};

// Whether painting the list in order shows, at every sample point, the
// nearest of the original faces there.
void expectPainterOrder(const std::vector<Face*>& order, const std::vector<Face*>& originals, const char* what)
{
    int checked = 0;
    for (double x = -10.0; x <= 40.0; x += 0.73) {
        for (double y = -40.0; y <= 10.0; y += 0.71) {
            const double want = nearestDepthAt(originals, x, y);
            if (std::isnan(want)) {
                continue;
            }
            const Face* shown = paintedAt(order, x, y);
            ASSERT_NE(shown, nullptr) << what << " at " << x << ", " << y;
            EXPECT_NEAR(shown->depthAt(x, y), want, 1e-6) << what << " at " << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50) << what;
}

// Three strips that each lie over the next: no order of the whole faces
// paints them right.
std::vector<Face*> cyclicStrips(SceneFixture& f)
{
    return {f.add(strip(-5, 0, -0.5, 35, 0, 3.5)),  // rises along x
            f.add(strip(30, -5, 1, 10, 30, 3)),     // rises towards its far end
            f.add(strip(20, 30, 1, 0, -5, 1))};     // flat
}

// Faces through one line, each at another angle: every pair cuts each other.
std::vector<Face*> fan(SceneFixture& f, int count = 6)
{
    std::vector<Face*> faces;
    for (int k = 0; k < count; ++k) {
        const double angle = (15.0 + 162.0 / count * k) * M_PI / 180.0;
        const double c = 10.0 * std::cos(angle);
        const double s = 10.0 * std::sin(angle);
        faces.push_back(f.add({Location3(0, 10 - c, 5 - s), Location3(0, 10 + c, 5 + s), Location3(20, 10 + c, 5 + s),
                               Location3(20, 10 - c, 5 - s)}));
    }
    return faces;
}

// Leaning faces, each lying behind the one before it although it starts
// nearer: every face moves the next one ahead of it, and nothing is put out
// until the last one.
std::vector<Face*> staircase(SceneFixture& f, int count, double ox = 0.0, double oz = 0.0)
{
    std::vector<Face*> faces;
    for (int i = 0; i < count; ++i) {
        const double c = 20.0 - i;
        const double t = 0.05 * i;
        const double x0 = -2.0 * i;
        const double x1 = x0 + 10.0;
        auto z = [&](double x, double y) { return c - x - t * y; };
        faces.push_back(f.add({Location3(x0 + ox, 0, z(x0, 0) + oz), Location3(x0 + ox, 10, z(x0, 10) + oz),
                               Location3(x1 + ox, 10, z(x1, 10) + oz), Location3(x1 + ox, 0, z(x1, 0) + oz)}));
    }
    return faces;
}

std::vector<std::string> captureSortDebugLines(const std::function<void()>& work)
{
    std::vector<std::string> lines;
    testing_support::HookGuard<host::DebugOutputSink> sink{host::setDebugOutputSink,
                                                            [&](const std::string& text) { lines.push_back(text); }};
    work();
    return lines;
}

int countSortLines(const std::vector<std::string>& lines, const std::string& text)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace

TEST(DepthSort, PainterOrderTable)
{
    SortStepClock clock; // the clock stands still: no reports
    {
        // Faces whose projections do not overlap keep their order.
        SceneFixture f;
        std::vector<Face*> list = {f.add(square(0, 0, 5, 5, 1)), f.add(square(10, 0, 15, 5, 2)),
                                   f.add(square(20, 0, 25, 5, 3))};
        const std::vector<Face*> given = list;
        f.scene->depthSort(list, kSortWindow);
        EXPECT_EQ(list, given);
    }
    {
        // A tilted face that starts deeper but lies in front of a flat one
        // it overlaps is moved behind it.
        SceneFixture f;
        Face* tilted = f.add({Location3(0, 0, 0), Location3(0, 10, 0), Location3(10, 10, 10), Location3(10, 0, 10)});
        Face* flat = f.add(square(6, 2, 9, 8, 1));
        std::vector<Face*> list = {tilted, flat};
        f.scene->depthSort(list, kSortWindow);
        EXPECT_EQ(list, (std::vector<Face*>{flat, tilted}));
        expectPainterOrder(list, {tilted, flat}, "moved");
        EXPECT_FALSE(tilted->hasFlag(Face::kMovedBySort)) << "the marks are cleared at the end";
    }
    {
        // The same pair as triangles in opposite halves of one box: their
        // boxes overlap, their outlines do not, so nothing moves.
        SceneFixture f;
        Face* tilted = f.add({Location3(0, 0, 0), Location3(0, 10, 0), Location3(10, 0, 10)});
        Face* flat = f.add({Location3(6, 9, 1), Location3(9, 9, 1), Location3(9, 6, 1)});
        std::vector<Face*> list = {tilted, flat};
        f.scene->depthSort(list, kSortWindow);
        EXPECT_EQ(list, (std::vector<Face*>{tilted, flat}));
    }
    {
        // A cycle of three strips is split until an order exists.
        SceneFixture f;
        const std::vector<Face*> originals = cyclicStrips(f);
        std::vector<Face*> list = originals;
        f.scene->depthSort(list, kSortWindow);
        EXPECT_GT(list.size(), 3u) << "some strip was split";
        for (const Face* face : list) {
            EXPECT_TRUE(face->overlapsRect(kSortWindow, 0.0));
        }
        expectPainterOrder(list, originals, "cycle");
        viewScene::clearFaceList(list);
    }
    {
        // Pieces that would leave the window are dropped.
        SceneFixture f;
        const std::vector<Face*> originals = cyclicStrips(f);
        std::vector<Face*> list = originals;
        const double narrow[4] = {-100.0, -100.0, 100.0, 1.0};
        f.scene->depthSort(list, narrow);
        for (const Face* face : list) {
            EXPECT_TRUE(face->overlapsRect(narrow, 0.0));
        }
        viewScene::clearFaceList(list);
    }
}

TEST(DepthSort, SplitPairsAreAcceptedOnlyWhenUseful)
{
    SceneFixture f;
    Face* source = f.add(square(0, 0, 10, 10, 0));
    auto pieces = [&](const std::vector<Location3>& a, const std::vector<Location3>& b) {
        return std::make_pair(f.add(a), f.add(b));
    };
    struct Case {
        const char* name;
        std::vector<Location3> a;
        std::vector<Location3> b;
        bool limit;
        bool sameNormal;
        int expected;
    };
    std::vector<Location3> manySided;
    for (int i = 0; i < 11; ++i) {
        const double angle = -2.0 * M_PI * i / 11.0;
        manySided.emplace_back(5 + 4 * std::cos(angle), 5 + 4 * std::sin(angle), 0.0);
    }
    const std::vector<Case> cases = {
        {"two halves", square(0, 0, 5, 10, 0), square(5, 0, 10, 10, 0), true, true, 0},
        {"a piece like the source", square(0, 0, 10, 10, 0), square(5, 0, 10, 10, 0), true, true, 2},
        {"another normal", square(0, 0, 5, 10, 0),
         {Location3(5, 0, 0), Location3(5, 10, 5), Location3(10, 10, 5), Location3(10, 0, 0)}, true, true, 3},
        {"eleven vertices", manySided, square(5, 0, 10, 10, 0), true, true, 4},
        {"eleven vertices without the limit", manySided, square(5, 0, 10, 10, 0), false, true, 0},
    };
    for (const Case& c : cases) {
        auto [a, b] = pieces(c.a, c.b);
        // The model owns these faces; copies stand in for the pieces.
        Face* pa = new Face(*a);
        Face* pb = new Face(*b);
        const int code = acceptSplitPair(*source, pa, pb, c.limit, c.sameNormal);
        EXPECT_EQ(code, c.expected) << c.name;
        if (code != 0) {
            EXPECT_EQ(pa, nullptr) << c.name << ": rejected pieces are deleted";
            EXPECT_EQ(pb, nullptr) << c.name;
        }
        delete pa;
        delete pb;
    }
}

TEST(DepthSort, TheDiagonalCutHalvesAManySidedFace)
{
    SceneFixture f;
    std::vector<Location3> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = 2.0 * M_PI * i / 10.0;
        points.emplace_back(10 + 8 * std::cos(angle), 10 + 8 * std::sin(angle), 0.0);
    }
    Face* face = f.add(points);
    Face* other = f.add(square(30, 30, 35, 35, 0));
    std::deque<Face*> work = {face, other};
    ASSERT_TRUE(f.scene->cutAlongDiagonal(face, true, kSortWindow, work));
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(std::count(work.begin(), work.end(), face), 0) << "the face's entry goes to a piece";
    int32_t vertices = 0;
    for (Face* entry : work) {
        if (entry != other) {
            EXPECT_TRUE(entry->hasFlag(Face::kCutPiece));
            EXPECT_LT(entry->getVertexCount(), 10);
            vertices += entry->getVertexCount();
        }
    }
    EXPECT_EQ(vertices, 12) << "ten corners and the two ends of the diagonal";
    std::vector<Face*> rest(work.begin(), work.end());
    viewScene::clearFaceList(rest);
}

TEST(DepthSort, AStallHandsEveryFaceAndPieceToTheBspOrdering)
{
    // The strips are split and sorted first; the staircase beside them,
    // nearer the viewer, then stalls the sort.
    SceneFixture f;
    std::vector<Face*> originals = cyclicStrips(f);
    const std::vector<Face*> stairs = staircase(f, 8, 60.0, 100.0);
    originals.insert(originals.end(), stairs.begin(), stairs.end());
    std::vector<Face*> list = originals;
    SortStepClock clock;
    clock.step = 101; // every reading is a report
    EXPECT_THROW(f.scene->depthSort(list, kSortWindow), SwitchToBSPException);
    // Nothing is lost: every face is a given face or a piece of one, and
    // together they still cover what the faces covered.
    std::set<Face*> unique(list.begin(), list.end());
    EXPECT_EQ(unique.size(), list.size());
    for (Face* face : list) {
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(std::count(originals.begin(), originals.end(), face) == 1 || face->hasFlag(Face::kCutPiece));
        EXPECT_FALSE(face->hasFlag(Face::kMovedBySort));
    }
    EXPECT_GT(list.size(), originals.size()) << "the pieces made before the stall are kept";
    EXPECT_GT(std::count_if(list.begin(), list.end(), [](const Face* face) { return face->hasFlag(Face::kCutPiece); }),
              0);
    // The ordering entry catches it and orders with the tree.
    std::vector<Face*> sorted = originals;
    f.scene->sortFaces(nullptr, sorted, kSortWindow);
    expectPainterOrder(sorted, originals, "after the switch");
    viewScene::clearFaceList(list);
    viewScene::clearFaceList(sorted);
}

TEST(DepthSort, EscLeavesTheListAsGiven)
{
    SceneFixture f;
    const std::vector<Face*> originals = cyclicStrips(f);
    std::vector<Face*> list = originals;
    SortStepClock clock;
    clock.step = 101;
    int polls = 0;
    f.scene->setCancelCheck([&]() { return ++polls >= 3; });
    f.scene->depthSort(list, kSortWindow);
    EXPECT_EQ(list, originals);
    EXPECT_TRUE(f.scene->isCancelled());
    EXPECT_EQ(polls, 3);
}

TEST(DepthSort, OnlyReportsWithoutProgressStopTheSort)
{
    {
        // The staircase in painter's order when nothing reports.
        SceneFixture f;
        const std::vector<Face*> originals = staircase(f, 8);
        std::vector<Face*> list = originals;
        SortStepClock still;
        EXPECT_NO_THROW(f.scene->depthSort(list, kSortWindow));
        std::vector<Face*> reversed(originals.rbegin(), originals.rend());
        EXPECT_EQ(list, reversed);
        expectPainterOrder(list, originals, "staircase");
    }
    {
        // The fan needs many splits; with a clock that stands still there
        // are no reports, so the sort finishes, in painter's order.
        SceneFixture f;
        const std::vector<Face*> originals = fan(f);
        std::vector<Face*> list = originals;
        SortStepClock still;
        EXPECT_NO_THROW(f.scene->depthSort(list, kSortWindow));
        expectPainterOrder(list, originals, "fan");
        viewScene::clearFaceList(list);
    }
    {
        // Every reading a report, but every report sees a face more put
        // out: no stall.
        SceneFixture f;
        std::vector<Face*> list;
        for (int i = 0; i < 12; ++i) {
            list.push_back(f.add(square(i * 10.0, 0, i * 10.0 + 5, 5, i)));
        }
        SortStepClock clock;
        clock.step = 101;
        const auto lines = captureSortDebugLines([&]() { EXPECT_NO_THROW(f.scene->depthSort(list, kSortWindow)); });
        EXPECT_GE(countSortLines(lines, "Faces left to sort "), 10);
        EXPECT_EQ(list.size(), 12u);
    }
}

TEST(FaceOrdering, TheDebugLineAndTheChoiceOfOrdering)
{
    testing_support::PreferencesGuard preferences;
    SceneFixture f;
    std::vector<Face*> empty;
    auto lines = captureSortDebugLines([&]() { f.scene->sortFaces(nullptr, empty, kSortWindow); });
    ASSERT_EQ(countSortLines(lines, "Sorted and split 0 into 0 surfaces in "), 1);
    EXPECT_EQ(countSortLines(lines, " seconds.\n"), 1);

    // With the BSP preference (and no camera) the depth sort does not run:
    // it would report its progress on a clock that always moves on.
    SortStepClock clock;
    clock.step = 101;
    const std::vector<Face*> originals = cyclicStrips(f);
    {
        getPrefMgr().setFlag(kSortPrefUseBsp, true);
        std::vector<Face*> list = originals;
        lines = captureSortDebugLines([&]() { f.scene->sortFaces(nullptr, list, kSortWindow); });
        EXPECT_EQ(countSortLines(lines, "Faces left to sort "), 0);
        EXPECT_EQ(countSortLines(lines, "Sorted and split 3 into "), 1);
        expectPainterOrder(list, originals, "BSP");
        viewScene::clearFaceList(list);
    }
    {
        getPrefMgr().setFlag(kSortPrefUseBsp, false);
        std::vector<Face*> list = originals;
        lines = captureSortDebugLines([&]() { f.scene->sortFaces(nullptr, list, kSortWindow); });
        EXPECT_GE(countSortLines(lines, "Faces left to sort "), 1);
        viewScene::clearFaceList(list);
    }
}

TEST(FaceOrdering, OccludersAreFewAndHideWhatLiesBehindThem)
{
    // Only faces of at least 10 square units qualify; with exactly the
    // limit of them all are taken, with one more the list overflows and
    // keeps fewer than the limit.
    struct Case {
        int count;
        int qualifying;
        size_t expectedAtMost;
        size_t expectedAtLeast;
    };
    for (const Case& c : {Case{399, 25, 25, 25}, Case{399, 26, 25, 1}, Case{40000, 100, 100, 100},
                          Case{40000, 101, 100, 1}}) {
        SceneFixture f;
        std::vector<Face*> list;
        for (int i = 0; i < c.count; ++i) {
            const double x = (i % 200) * 30.0;
            const double y = (i / 200) * 30.0;
            // The nearest faces are the large ones.
            const double size = i >= c.count - c.qualifying ? 5.0 : 2.0;
            list.push_back(f.add(square(x, y, x + size, y + size, i * 0.01)));
        }
        viewScene::presortFaces(list);
        std::vector<viewScene::Occluder> occluders;
        f.scene->selectOccluders(nullptr, list, occluders);
        EXPECT_LE(occluders.size(), c.expectedAtMost) << c.count << " " << c.qualifying;
        EXPECT_GE(occluders.size(), c.expectedAtLeast) << c.count << " " << c.qualifying;
    }
    // A face behind a large near face is culled; one beside it is not.
    SceneFixture f;
    Face* big = f.add(square(0, 0, 50, 50, 10));
    Face* behind = f.add(square(10, 10, 20, 20, 1));
    Face* beside = f.add(square(60, 10, 70, 20, 1));
    std::vector<Face*> list = {behind, beside, big};
    std::vector<viewScene::Occluder> occluders;
    f.scene->selectOccluders(nullptr, list, occluders);
    viewScene::cullOccludedFaces(list, occluders);
    EXPECT_EQ(list, (std::vector<Face*>{beside, big}));
}

TEST(FaceBsp, ALeafGivesItsPlaceToAStraddlingFaceWhosePlaneThenPartitions)
{
    // The ground is inserted first (largest), the steep face next: it
    // straddles the ground's plane while the whole ground lies on one side
    // of its plane, so the two change places and the steep face's plane
    // divides what comes after. A small face above both planes and one
    // between them, each overlapping the steep face on the screen, must
    // then be painted on the right side of it.
    SceneFixture f;
    Face* ground = f.add(square(0, 0, 30, 30, 0));
    Face* steep = f.add({Location3(31, 0, -10), Location3(31, 30, -10), Location3(35, 30, 10),
                         Location3(35, 0, 10)});
    Face* above = f.add(square(29, 10, 33, 14, 8));
    Face* between = f.add(square(34, 16, 37, 20, 3));
    const std::vector<Face*> originals = {ground, steep, above, between};
    std::vector<Face*> list = {between, above, steep, ground};
    f.scene->orderFacesBsp(list, kSortWindow);
    ASSERT_EQ(list.size(), 4u);
    for (Face* face : originals) {
        EXPECT_EQ(std::count(list.begin(), list.end(), face), 1) << "no face is split or dropped";
    }
    expectPainterOrder(list, originals, "after the exchange");
}

TEST(FaceBsp, SplitsDropsAndNodeBlocks)
{
    {
        // A face straddling the root's plane is split to both sides; a
        // piece outside the clip rectangle goes.
        SceneFixture f;
        Face* ground = f.add(square(0, 0, 40, 40, 0));
        Face* wall = f.add({Location3(10, 5, -10), Location3(10, 10, -10), Location3(30, 10, 10),
                            Location3(30, 5, 10)});
        std::vector<Face*> list = {ground, wall};
        f.scene->orderFacesBsp(list, kSortWindow);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(std::count(list.begin(), list.end(), ground), 1);
        EXPECT_EQ(std::count(list.begin(), list.end(), wall), 0) << "replaced by its pieces";
        const auto groundAt = std::find(list.begin(), list.end(), ground) - list.begin();
        EXPECT_EQ(groundAt, 1) << "the piece below the ground first, the one above it last";
        viewScene::clearFaceList(list);

        // The piece below the ground lies left of x = 20: a clip rectangle
        // from x = 21 on drops it.
        std::vector<Face*> clipped = {ground, wall};
        const double right[4] = {21.0, -100.0, 100.0, 100.0};
        f.scene->orderFacesBsp(clipped, right);
        ASSERT_EQ(clipped.size(), 2u);
        EXPECT_EQ(clipped[0], ground);
        EXPECT_TRUE(clipped[1]->hasFlag(Face::kCutPiece));
        EXPECT_GE(clipped[1]->getProjectedMinX(), 20.0 - 1e-9);
        viewScene::clearFaceList(clipped);
    }
    {
        // A small face inside and behind a large face's projection is
        // dropped, unless the large face carries the 17th flag byte.
        SceneFixture f;
        Face* large = f.add(square(0, 0, 40, 40, 10));
        Face* small = f.add(square(10, 10, 12, 12, 1));
        std::vector<Face*> list = {small, large};
        f.scene->orderFacesBsp(list, kSortWindow);
        EXPECT_EQ(list, (std::vector<Face*>{large}));
        large->setFlag(Face::kPickBothSides, 1);
        list = {small, large};
        f.scene->orderFacesBsp(list, kSortWindow);
        EXPECT_EQ(list, (std::vector<Face*>{small, large}));
    }
    {
        SceneFixture f;
        FaceBspTree tree(*f.scene->getConv3DMutable(), *f.scene, kSortWindow);
        Face face(3);
        for (int i = 0; i < 1000; ++i) {
            tree.newNode(&face);
        }
        EXPECT_EQ(tree.getBlockCount(), 1u);
        tree.newNode(&face);
        ASSERT_EQ(tree.getBlockCount(), 2u);
        EXPECT_EQ(tree.getBlockSize(1), 1000u);
    }
}
