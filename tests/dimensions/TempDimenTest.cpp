// The throw-away dimension an object draws on itself while one of its sizes
// changes: where its line and marks stand.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "dimensions/TempDimen.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/TovelView.h"

namespace {

struct TempScene {
    TempScene()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
    }
    void setNumberSideOption(bool on)
    {
        std::array<uint32_t, 4> words = floor->getDisplayOptions();
        words[0] = on ? (words[0] | 0x2u) : (words[0] & ~0x2u);
        floor->setDisplayOptions(words);
    }
    Document document;
    plan* floor = nullptr;
    TovelView view;
};

} // namespace

TEST(TempDimen, ItStandsOffToTheLeftWithBothMarksReachingBack)
{
    TempScene scene;
    scene.setNumberSideOption(false);
    TempDimen line(scene.view, {0, 0}, {10, 0}, 5.0, 1, 1);
    EXPECT_EQ(line.getDimensionKind(), dimenLine::kDimenTemporary);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_DOUBLE_EQ(line.getMarks()[0].mPosition, 0.0);
    EXPECT_DOUBLE_EQ(line.getMarks()[1].mPosition, 10.0);
    EXPECT_DOUBLE_EQ(line.getBaseSegment().getStart().x, 0.0);
    EXPECT_DOUBLE_EQ(line.getBaseSegment().getStart().y, 5.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 10.0);
    for (const dimenMark& mark : line.getMarks()) {
        EXPECT_DOUBLE_EQ(mark.mDistance, 5.0);
        EXPECT_EQ(mark.kind, 1);
        EXPECT_EQ(mark.mPointIndex, 0);
    }
    // Switched off, a mark has no extension line.
    TempDimen bare(scene.view, {0, 0}, {10, 0}, 5.0, 0, 1);
    EXPECT_DOUBLE_EQ(bare.getMarks()[0].mDistance, 0.0);
    EXPECT_EQ(bare.getMarks()[0].kind, 4);
    EXPECT_EQ(bare.getMarks()[1].kind, 1);
}

TEST(TempDimen, WithTheNumberSideOptionTheOffsetGivesWayByTheNumberHeightOneWayOrTheOther)
{
    TempScene scene;
    scene.setNumberSideOption(true);
    const double h = scene.floor->getDefaultDimensionTextHeight();
    ASSERT_GT(h, 0.0);
    // Rightwards the line stands 5 - 0.8h to the left; leftwards 5 + 0.8h to
    // its left (below the points).
    TempDimen right(scene.view, {0, 0}, {10, 0}, 5.0, 1, 1);
    EXPECT_NEAR(right.getBaseSegment().getStart().y, 5.0 - 0.8 * h, 1e-12);
    EXPECT_NEAR(right.getMarks()[0].mDistance, 5.0 - 0.8 * h, 1e-12);
    TempDimen left(scene.view, {10, 0}, {0, 0}, 5.0, 1, 1);
    EXPECT_NEAR(left.getBaseSegment().getStart().y, -(5.0 + 0.8 * h), 1e-12);
    EXPECT_NEAR(left.getMarks()[1].mDistance, 5.0 + 0.8 * h, 1e-12);
}
