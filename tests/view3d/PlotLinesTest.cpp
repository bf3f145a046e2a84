// The 2D plan attached to an elevation view: attaching it, the plan
// operations the scene passes on, the objects drawn below and above the
// faces, and the cut lines merged into its layer-9 lines.
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/CadPlanOwner.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "images/bmpBox.h"
#include "view3d/CameraClipPlaneFilter.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::SceneFixture;

namespace {

devTrans3 attachedTopView(double width)
{
    devTrans3 view(width, 300.0);
    view.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
    return view;
}

struct AttachedScene : SceneFixture {
    cadPlan sheet{document.get()};
    AttachedScene() { scene->setViewType(5); }
    ~AttachedScene()
    {
        scene->setAttachedPlan(nullptr);
    }
    AttachedScene(const AttachedScene&) = delete;
    AttachedScene& operator=(const AttachedScene&) = delete;
    // The layer-9 lines of the attached plan, as (start x, end x) along y = 0.
    std::vector<std::pair<double, double>> plotLines() const
    {
        std::vector<std::pair<double, double>> got;
        for (const lobject* object : std::as_const(sheet).getAnnotationList()) {
            if (const auto* line = dynamic_cast<const Line*>(object)) {
                LayerID id;
                line->getLayerId(id);
                if (id.value() == 9) {
                    const double a = line->getStart().x;
                    const double b = line->getEndPoint(ENDV).x;
                    got.emplace_back(std::round(std::min(a, b) * 1e6) / 1e6, std::round(std::max(a, b) * 1e6) / 1e6);
                }
            }
        }
        std::sort(got.begin(), got.end());
        return got;
    }
    Line* oldPlotLine(double from, double to)
    {
        auto* line = new Line(pvector(sheet.elevationPoint(Location3(from, 0, 0)), sheet.elevationPoint(Location3(to, 0, 0))));
        line->setLayerId(LayerID(9));
        sheet.addAnnotation(line);
        return line;
    }
};

using Segments = std::vector<std::pair<Location3, Location3>>;
Segments along(std::initializer_list<std::pair<double, double>> runs)
{
    Segments segments;
    for (const auto& [a, b] : runs) {
        segments.emplace_back(Location3(a, 0, 0), Location3(b, 0, 0));
    }
    return segments;
}

TEST(AttachedPlan, WithoutAPlanTheSceneAnswersItsOwnOptions)
{
    SceneFixture f;
    f.scene->setDisplayOption(127, true);
    EXPECT_TRUE(f.scene->hasDisplayOption(127));
    EXPECT_FALSE(f.scene->hasDisplayOption(126));
    EXPECT_THROW(f.scene->hasDisplayOption(128), std::out_of_range);
    EXPECT_THROW(f.scene->setDisplayOption(-1, true), std::out_of_range);
    EXPECT_EQ(f.scene->getAttachedPlan(), nullptr);
    EXPECT_EQ(f.scene->getOwnerName(), "Untitled 3D View");
    std::vector<lobject*> objects;
    f.scene->collectAttachedPlanObjects(true, objects);
    EXPECT_TRUE(objects.empty());
}

TEST(AttachedPlan, OptionsFlagsAndListsReachTheAttachedPlan)
{
    AttachedScene s;
    EXPECT_EQ(s.scene->setAttachedPlan(&s.sheet), 0);
    s.scene->setDisplayOption(5, true);
    EXPECT_TRUE(s.scene->hasDisplayOption(5));
    EXPECT_TRUE(s.sheet.hasDisplayOption(5));
    s.scene->setDisplayOptions({0, 0, 0, 0x80000000u});
    EXPECT_TRUE(s.sheet.hasDisplayOption(127));
    EXPECT_FALSE(s.sheet.hasDisplayOption(5));
    s.scene->setOwnerFlagBit1(true);
    EXPECT_TRUE(s.scene->getOwnerFlagBit1());
    EXPECT_TRUE(s.sheet.getOwnerFlagBit1());
    EXPECT_EQ(&s.scene->getAnnotationList(), &s.sheet.getAnnotationList());
    EXPECT_EQ(&s.scene->getLayerGroup(), &s.sheet.getLayerGroup());
    EXPECT_EQ(s.scene->setAttachedPlan(nullptr), -1);
    EXPECT_NE(&s.scene->getAnnotationList(), &s.sheet.getAnnotationList());
}

TEST(AttachedPlan, APlanWithAViewTransformGivesTheSceneIts2DTransform)
{
    AttachedScene fresh;
    EXPECT_TRUE(fresh.scene->attachPlan(fresh.sheet));
    EXPECT_TRUE(fresh.sheet.hasViewTransform());
    EXPECT_EQ(fresh.sheet.getSceneTransform().getScaleX(), fresh.scene->getConv3D()->getScaleX());

    AttachedScene kept;
    devTrans3 wider = attachedTopView(800.0);
    wider.scaleBy(2.0, 2.0);
    kept.sheet.setViewTransform(wider);
    const double wanted = kept.sheet.getPlanTransform().getScaleX();
    ASSERT_NE(kept.scene->getConv3D()->getScaleX(), wanted);
    EXPECT_FALSE(kept.scene->attachPlan(kept.sheet));
    EXPECT_NEAR(kept.scene->getConv3D()->getScaleX(), wanted, 1e-9 * wanted);
}

TEST(AttachedPlan, PicturesDrawBelowTheFacesAndTheRestAbove)
{
    AttachedScene s;
    s.scene->setAttachedPlan(&s.sheet);
    auto* line = new Line(pvector(Location2(0, 0), Location2(1, 0)));
    auto* image = new bmpBox();
    auto* dimension = new Line(pvector(Location2(0, 1), Location2(1, 1)));
    s.sheet.getAnnotationList() = {line, image};
    s.sheet.getDimensionList() = {dimension};
    std::vector<lobject*> below;
    s.scene->collectAttachedPlanObjects(true, below);
    EXPECT_EQ(below, std::vector<lobject*>{image});
    std::vector<lobject*> above;
    s.scene->collectAttachedPlanObjects(false, above);
    EXPECT_EQ(above, (std::vector<lobject*>{line, dimension}));
}

TEST(AttachedPlan, EnsuringAPlanMakesOneForTheViewOnce)
{
    SceneFixture f;
    f.scene->setViewType(5);
    f.scene->setDisplayOption(9, true);
    const devTrans3 first = *f.scene->getConv3D();
    cadPlan* made = f.scene->ensureAttachedPlan(first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(f.scene->getAttachedPlan(), made);
    EXPECT_TRUE(made->hasViewTransform());
    EXPECT_TRUE(made->hasDisplayOption(9));
    EXPECT_EQ(made->getCadPlanOwner(), static_cast<CadPlanOwner*>(f.document->getFloorPlan(0)));
    devTrans3 moved = first;
    moved.placeCamera(Location3(50, 0, 0), 500.0, 0.0, 0.0);
    EXPECT_EQ(f.scene->ensureAttachedPlan(moved), made);
    EXPECT_NEAR(made->getEyePoint().x, moved.getEyePoint().x, 1e-9);
}

TEST(PlotLines, TheyAreDueForAnElevationWithAPlanAndNoPlotLineSelected)
{
    AttachedScene s;
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
    s.scene->setAttachedPlan(&s.sheet);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
    s.scene->addSceneFlags(viewScene::kScenePlotLinesStale);
    EXPECT_TRUE(s.scene->plotLinesDueWith({}));
    Line plain(pvector(Location2(0, 0), Location2(1, 0)));
    Line traced(pvector(Location2(0, 0), Location2(1, 0)));
    traced.setLayerId(LayerID(9));
    EXPECT_TRUE(s.scene->plotLinesDueWith({&plain}));
    EXPECT_FALSE(s.scene->plotLinesDueWith({&plain, &traced}));
    s.scene->setViewType(2);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
    s.scene->setViewType(6);
    s.scene->setCancelled(true);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
}

TEST(PlotLines, CollinearCutsCloserThanAHundredthMerge)
{
    struct Case {
        const char* what;
        Segments segments;
        std::vector<std::pair<double, double>> lines;
    } cases[] = {
        {"a gap of 0.005 closes", along({{0, 1}, {1.005, 2}}), {{0, 2}}},
        {"a gap of 0.02 stays", along({{0, 1}, {1.02, 2}}), {{0, 1}, {1.02, 2}}},
        {"a bridge joins two runs", along({{0, 1}, {2, 3}, {0.5, 2.5}}), {{0, 3}}},
        {"reversed and overlapping", along({{0, 1}, {1.5, 0.5}}), {{0, 1.5}}},
    };
    for (const Case& c : cases) {
        AttachedScene s;
        s.scene->attachPlan(s.sheet);
        ASSERT_NEAR(s.sheet.elevationPoint(Location3(1, 0, 0)).x - s.sheet.elevationPoint(Location3(0, 0, 0)).x, 1.0,
                    1e-9);
        s.scene->addSceneFlags(viewScene::kScenePlotLinesStale);
        s.scene->mergePlotLines(nullptr, c.segments, nullptr, 0x40 | 0x80);
        std::vector<std::pair<double, double>> expected;
        for (const auto& [a, b] : c.lines) {
            expected.emplace_back(s.sheet.elevationPoint(Location3(a, 0, 0)).x,
                                  s.sheet.elevationPoint(Location3(b, 0, 0)).x);
            expected.back().first = std::round(expected.back().first * 1e6) / 1e6;
            expected.back().second = std::round(expected.back().second * 1e6) / 1e6;
        }
        EXPECT_EQ(s.plotLines(), expected) << c.what;
        EXPECT_EQ(s.scene->getSceneFlags() & viewScene::kScenePlotLinesStale, 0u) << c.what;
    }
}

TEST(PlotLines, OldLinesAreReshapedWhenCoveredAndDeletedInsideTheDrawnArea)
{
    draw_test::Scene picture;
    struct Case {
        const char* what;
        double newFrom;
        double newTo;
        bool drawnOverOld;
        size_t lines;
        bool oldKept;
    } cases[] = {
        {"covered for 95 %: kept and reshaped", 0.5, 10.5, true, 1, true},
        {"covered for 50 % inside the drawn area: deleted", 5, 15, true, 1, false},
        {"covered for 50 % outside the drawn area: kept", 5, 15, false, 2, true},
    };
    for (const Case& c : cases) {
        AttachedScene s;
        s.scene->attachPlan(s.sheet);
        Line* old = s.oldPlotLine(0, 10);
        auto* other = new Line(pvector(Location2(0, 0), Location2(3, 0)));
        s.sheet.addAnnotation(other);
        s.scene->setLastDrawRect(c.drawnOverOld ? viewScene::DeviceRect{-1e9, -1e9, 1e9, 1e9}
                                                : viewScene::DeviceRect{-1e9, -1e9, -1e8, -1e8});
        s.scene->mergePlotLines(nullptr, along({{c.newFrom, c.newTo}}), &picture.context, 0x40 | 0x80);
        const std::vector<lobject*>& objects = s.sheet.getAnnotationList();
        EXPECT_EQ(s.plotLines().size(), c.lines) << c.what;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), old), c.oldKept ? 1 : 0) << c.what;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), other), 1) << c.what;
        if (c.oldKept && c.lines == 1) {
            EXPECT_NEAR(old->getLength(), 10.5 * (s.sheet.elevationPoint(Location3(1, 0, 0)).x -
                                                  s.sheet.elevationPoint(Location3(0, 0, 0)).x),
                        1e-6);
        }
    }
}

TEST(PlotLines, ADrawCancelledBeforeItsLastPanelLeavesThemDue)
{
    AttachedScene s;
    s.scene->attachPlan(s.sheet);
    s.scene->addSceneFlags(viewScene::kScenePlotLinesStale);
    s.scene->mergePlotLines(nullptr, along({{0, 1}}), nullptr, 0x40);
    EXPECT_TRUE(s.plotLines().empty());
    EXPECT_TRUE(s.scene->plotLinesDueWith({}));
    // The next draw starts afresh: the cancelled draw's line is gone.
    s.scene->mergePlotLines(nullptr, along({{5, 6}}), nullptr, 0x40);
    s.scene->mergePlotLines(nullptr, along({{7, 8}}), nullptr, 0x80);
    EXPECT_EQ(s.plotLines().size(), 2u);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
}

TEST(PlotLines, TheCutEdgesOfTheDrawnViewCopiesBecomeLines)
{
    draw_test::Scene picture;
    AttachedScene s;
    s.scene->attachPlan(s.sheet);
    s.scene->addSceneFlags(viewScene::kScenePlotLinesStale);
    // Two pieces cut at the view volume along y = 0, and a face of the
    // model whose marked edge is no cut.
    Face* left = s.add(hidden_test::square(0, 0, 1, 1, 0));
    Face* right = s.add(hidden_test::square(1, 0, 2, 1, 0));
    Face* model = s.add(hidden_test::square(5, 0, 6, 1, 0));
    for (Face* face : {left, right, model}) {
        // Edge 3 runs from (x1, 0) to (x0, 0).
        face->mSwitchedEdge = 3;
    }
    left->setFlag(Face::kViewPiece, 1);
    right->setFlag(Face::kViewPiece, 1);
    s.scene->drawFaces(nullptr, {left, right, model}, picture.context, 0x40 | 0x80);
    EXPECT_EQ(s.plotLines().size(), 1u);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
    // The marked edges are drawn as before.
    EXPECT_TRUE(left->isEdgeDrawn(3));
}

TEST(PlotLines, AFrameOfARenderedElevationGivesItsSectionOutline)
{
    AttachedScene s;
    s.scene->attachPlan(s.sheet);
    viewScene::ClipPlaneRecord front;
    front.kind = 3;
    front.segments.push_back({nullptr, Location3(0, 0, 0), Location3(1, 0, 0)});
    front.segments.push_back({nullptr, Location3(1, 0, 0), Location3(2, 0, 0)});
    viewScene::ClipPlaneRecord back;
    back.kind = 2;
    back.segments.push_back({nullptr, Location3(5, 0, 0), Location3(6, 0, 0)});
    s.scene->getClipPlanes() = {back, front};
    // Not due: nothing happens.
    mergeSectionOutline(*s.scene, nullptr);
    EXPECT_TRUE(s.plotLines().empty());
    s.scene->addSceneFlags(viewScene::kScenePlotLinesStale);
    mergeSectionOutline(*s.scene, nullptr);
    // The front plane's two segments became one line; the back plane's
    // segments are not section lines.
    ASSERT_EQ(s.plotLines().size(), 1u);
    EXPECT_FALSE(s.scene->plotLinesDueWith({}));
}

} // namespace
