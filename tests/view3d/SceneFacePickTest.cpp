// Picking faces in a vector 3D view: the nearest face under a point or in a
// small rectangle, answered as the model holds it; faces deleted from the
// view and given back step by step; the nearest-first parallel sort of the
// dimension tools.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "HiddenSurfaceFixture.h"
#include "shell/TovelView.h"
#include "view3d/SortedSceneFaces.h"

using hidden_test::SceneFixture;
using hidden_test::square;

namespace {

// A world unit is 300 device units in the fixture's view from above.
constexpr double k = 1.0 / 300.0;

Location2 deviceOf(SceneFixture& f, double x, double y, double z)
{
    const Location3 device = f.scene->getConv3D()->planToDevice3(Location3(x, y, z));
    return Location2(device.x, device.y);
}

// A low square and a smaller one above its middle.
struct TwoSquares {
    SceneFixture f;
    TovelView view;
    Face* low = nullptr;
    Face* high = nullptr;
    TwoSquares()
    {
        low = f.add(square(-60 * k, -40 * k, 60 * k, 40 * k, 0.0));
        high = f.add(square(-20 * k, -20 * k, 20 * k, 20 * k, 10 * k));
    }
    Location2 middle() { return deviceOf(f, 0.0, 0.0, 10 * k); }
    Location2 besideHigh() { return deviceOf(f, 40 * k, 0.0, 0.0); }
};

bool isModelFace(const SceneFixture& f, const Face* face)
{
    return std::any_of(f.model->getFaces().begin(), f.model->getFaces().end(),
                       [face](const std::unique_ptr<Face>& held) { return held.get() == face; });
}

} // namespace

TEST(SceneFacePick, ThePointPickAnswersTheNearestFaceThatTheFilterTakes)
{
    TwoSquares s;
    EXPECT_EQ(s.f.scene->pickFaceAt(s.view, s.middle()), s.high);
    EXPECT_EQ(s.f.scene->pickFaceAt(s.view, s.besideHigh()), s.low);
    EXPECT_EQ(s.f.scene->pickFaceAt(s.view, deviceOf(s.f, 100 * k, 0.0, 0.0)), nullptr) << "beside both";
    EXPECT_EQ(s.f.scene->pickFaceAt(s.view, s.middle(), [&](const Face& face) { return &face != s.high; }), s.low);
}

TEST(SceneFacePick, FacesCrossingInDepthAnswerTheModelFaceNearestOnEachSide)
{
    SceneFixture f;
    TovelView view;
    // Two strips crossing over x = 0: a rises to the right, b to the left;
    // each is the nearer on one side of the crossing.
    Face* a = f.add({Location3(-50 * k, -10 * k, 0.0), Location3(-50 * k, 10 * k, 0.0),
                     Location3(50 * k, 10 * k, 20 * k), Location3(50 * k, -10 * k, 20 * k)});
    Face* b = f.add({Location3(-50 * k, -12 * k, 20 * k), Location3(-50 * k, 12 * k, 20 * k),
                     Location3(50 * k, 12 * k, 0.0), Location3(50 * k, -12 * k, 0.0)});
    for (const auto& [x, nearer] : {std::pair{30 * k, a}, {-30 * k, b}, {45 * k, a}, {-45 * k, b}}) {
        Face* picked = f.scene->pickFaceAt(view, deviceOf(f, x, 0.0, 10 * k));

        EXPECT_EQ(picked, nearer) << "at x = " << x / k;
        EXPECT_TRUE(isModelFace(f, picked));
    }
}

TEST(SceneFacePick, TheRectanglePickTakesAFaceWhoseEdgeMeetsIt)
{
    TwoSquares s;
    const Location2 edge = deviceOf(s.f, 20 * k, 0.0, 10 * k);
    // A rectangle just outside the high square's right edge, reaching over it.
    const std::array<double, 4> across{edge.x - 2.0, edge.y - 2.0, edge.x + 2.0, edge.y + 2.0};
    EXPECT_EQ(s.f.scene->pickFaceInRect(s.view, across), s.high);
    const std::array<double, 4> outside{edge.x + 3.0, edge.y - 2.0, edge.x + 7.0, edge.y + 2.0};
    EXPECT_EQ(s.f.scene->pickFaceInRect(s.view, outside), s.low);
    const Location2 far = deviceOf(s.f, 100 * k, 0.0, 0.0);
    EXPECT_EQ(s.f.scene->pickFaceInRect(s.view, {far.x - 2, far.y - 2, far.x + 2, far.y + 2}), nullptr);
}

TEST(SceneFacePick, DeletedFacesLeaveThePickAndComeBackAStepAtATime)
{
    TwoSquares s;
    viewScene& scene = *s.f.scene;
    EXPECT_FALSE(scene.undoFaceDeletion()) << "nothing to take back";
    EXPECT_EQ(scene.getFaceDeletions(), nullptr);

    scene.markFaceDeleted(s.high, false);
    EXPECT_TRUE(s.high->hasFlag(Face::kDeletedInView));
    EXPECT_EQ(scene.pickFaceAt(s.view, s.middle()), s.low) << "the view no longer shows it";
    scene.markFaceDeleted(s.high, true);
    ASSERT_NE(scene.getFaceDeletions(), nullptr);
    EXPECT_EQ(scene.getFaceDeletions()->entries.size(), 1u) << "a deleted face is not deleted again";
    scene.markFaceDeleted(nullptr, true);

    // A view copy of the low face: deleting it deletes the face it stands
    // for, in the same step.
    auto copy = std::make_unique<Face>(*s.low);
    copy->setFlag(Face::kViewPiece, 1);
    copy->mObjectNumber = s.low->mListIndex;
    scene.getFaces().push_back(copy.get());
    scene.markFaceDeleted(copy.get(), true);
    // The next collection of the view holds the copy again.
    scene.getFaces().push_back(copy.get());
    EXPECT_TRUE(copy->hasFlag(Face::kDeletedInView));
    EXPECT_TRUE(s.low->hasFlag(Face::kDeletedInView));
    const viewScene::FaceDeletions& history = *scene.getFaceDeletions();
    EXPECT_EQ(history.groups, std::deque<int32_t>{2});
    EXPECT_EQ(history.entries.back(), (std::pair<int16_t, int32_t>{s.low->mFloor, s.low->mListIndex}));

    EXPECT_TRUE(scene.undoFaceDeletion());
    EXPECT_FALSE(s.high->hasFlag(Face::kDeletedInView));
    EXPECT_FALSE(s.low->hasFlag(Face::kDeletedInView));
    EXPECT_FALSE(copy->hasFlag(Face::kDeletedInView)) << "the copy comes back with its source";
    std::erase(scene.getFaces(), copy.get());
    EXPECT_FALSE(scene.undoFaceDeletion());

    // Two steps; clearing gives every face back at once.
    scene.markFaceDeleted(s.high, false);
    scene.markFaceDeleted(s.low, false);
    EXPECT_EQ(scene.getFaceDeletions()->groups, (std::deque<int32_t>{1, 1}));
    EXPECT_TRUE(scene.undoFaceDeletion());
    EXPECT_TRUE(s.high->hasFlag(Face::kDeletedInView)) << "only the last step came back";
    EXPECT_FALSE(s.low->hasFlag(Face::kDeletedInView));
    scene.clearFaceDeletions();
    EXPECT_FALSE(s.high->hasFlag(Face::kDeletedInView));
    EXPECT_EQ(scene.getFaceDeletions(), nullptr);
    EXPECT_EQ(scene.pickFaceAt(s.view, s.middle()), s.high);
}

// A deletion step none of whose faces is deleted any more (the floor's
// model was made again) gives nothing back: Undo passes over it to the step
// before, and with no step left answers false, so that the document's Undo
// runs instead of being spent on nothing.
TEST(SceneFacePick, AStepWhoseFacesAreNoLongerDeletedIsPassedOver)
{
    TwoSquares s;
    viewScene& scene = *s.f.scene;
    scene.markFaceDeleted(s.high, false);
    scene.markFaceDeleted(s.low, false);
    // The face of the newest step made again, shown whole.
    s.low->setFlag(Face::kDeletedInView, 0);
    EXPECT_TRUE(scene.undoFaceDeletion());
    EXPECT_FALSE(s.high->hasFlag(Face::kDeletedInView)) << "the step before the one made again did not come back";
    EXPECT_FALSE(scene.undoFaceDeletion()) << "no step is left to take back";

    // The model made again without the face at all.
    scene.markFaceDeleted(s.high, false);
    s.f.model->getFaces().clear();
    EXPECT_FALSE(scene.undoFaceDeletion()) << "a step whose face is gone took the Undo";
    ASSERT_NE(scene.getFaceDeletions(), nullptr);
    EXPECT_TRUE(scene.getFaceDeletions()->groups.empty());
    EXPECT_TRUE(scene.getFaceDeletions()->entries.empty());
}

TEST(SceneFacePick, AFaceOfAFloorTheSceneDoesNotShowIsNotDeleted)
{
    TwoSquares s;
    Face stray(*s.high);
    stray.mFloor = 5;
    s.f.scene->markFaceDeleted(&stray, false);
    EXPECT_FALSE(stray.hasFlag(Face::kDeletedInView));
    EXPECT_EQ(s.f.scene->getFaceDeletions(), nullptr);
}

TEST(SceneFacePick, TheParallelSortForksOnlyForLongRangesAndPutsTheNearestFirst)
{
    struct Case {
        int faces;
        std::vector<int> forks;
    };
    // Four threads: a split forks at depths 1 and 2, ranges below 50 faces
    // and depth 4 are sorted serially.
    for (const Case& c : {Case{49, {}}, Case{50, {1}}, Case{99, {1}}, Case{200, {1, 2, 2}}}) {
        std::vector<std::unique_ptr<Face>> held;
        std::vector<Face*> faces;
        for (int i = 0; i < c.faces; ++i) {
            held.push_back(std::make_unique<Face>(1));
            // Depths in a scrambled order, some repeated.
            held.back()->mProjectedBounds[2] = (i * 37) % 41;
            held.back()->mListIndex = i;
            faces.push_back(held.back().get());
        }
        std::vector<int> forks;
        sortFacesParallel(faces.begin(), faces.end(), 4, [&](int depth) { forks.push_back(depth); });
        std::sort(forks.begin(), forks.end());
        EXPECT_EQ(forks, c.forks) << c.faces << " faces";
        for (size_t i = 1; i < faces.size(); ++i) {
            const Face& a = *faces[i - 1];
            const Face& b = *faces[i];
            ASSERT_TRUE(a.getProjectedMaxZ() > b.getProjectedMaxZ() ||
                        (a.getProjectedMaxZ() == b.getProjectedMaxZ() && a.mListIndex < b.mListIndex))
                << c.faces << " faces, at " << i;
        }
    }
}

TEST(SceneFacePick, TheSortedSceneHoldsTheFacesOfItsRectangleNearestFirst)
{
    TwoSquares s;
    const SortedSceneFaces sorted(s.view, *s.f.scene, {0.0, 0.0, 400.0, 300.0});
    EXPECT_EQ(sorted.scene, s.f.scene.get());
    EXPECT_EQ(s.f.scene->getFaces(), (std::vector<Face*>{s.high, s.low}));
}
