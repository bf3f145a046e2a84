// The dimension lines of an edit's selection: gathered from every plan of
// the document, once each, and let go again.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/EditDimensions.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

struct TwoFloorEdit {
    TwoFloorEdit()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        second = document.getFloorPlan(2);
        view.setDocument(&document);
        view.setBasePlanPtr(first);
    }
    // A line on the floor with marks on the objects, at 0, 10, 20...
    dimenLine* addLine(plan* floor, const std::vector<lobject*>& objects, int16_t kind = dimenLine::kDimenManual)
    {
        auto* line = new dimenLine(&document, nullptr);
        line->setPlan(floor);
        line->setDimensionKind(kind);
        line->setBaseSegment(pvector(Location2(5, 50), Location2(5.0 + 10.0 * double(objects.size()), 50)));
        double at = 0.0;
        for (lobject* object : objects) {
            dimenMark mark;
            mark.object = object;
            mark.mPosition = at;
            at += 10.0;
            line->getMarks().push_back(mark);
        }
        floor->getDimensionList().push_back(line);
        return line;
    }
    Document document;
    plan* first = nullptr;
    plan* second = nullptr;
    TovelView view;
    // Two objects the marks name; they take no part in any plan.
    Wall wall;
    Wall other;
};

} // namespace

TEST(EditDimensions, ALineMeasuringTheObjectTwiceIsListedOnceWithItsFirstMarkFlaggedOtherFloorsToo)
{
    TwoFloorEdit scene;
    dimenLine* twice = scene.addLine(scene.first, {&scene.other, &scene.wall, &scene.wall});
    dimenLine* above = scene.addLine(scene.second, {&scene.wall, &scene.other});
    scene.addLine(scene.first, {&scene.other, &scene.other});
    std::vector<dimenLine*> list;
    EXPECT_EQ(collectAttachedDimensions(&scene.document, &scene.wall, list), 2);
    EXPECT_EQ(list, (std::vector<dimenLine*>{twice, above}));
    EXPECT_EQ(twice->getMarks()[0].mScratchFlag, 0);
    EXPECT_EQ(twice->getMarks()[1].mScratchFlag, 1);
    EXPECT_EQ(twice->getMarks()[2].mScratchFlag, 0);
    EXPECT_EQ(above->getMarks()[0].mScratchFlag, 1);
    // Gathered again: nothing new.
    EXPECT_EQ(collectAttachedDimensions(&scene.document, &scene.wall, list), 0);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(collectAttachedDimensions(&scene.document, nullptr, list), 0);
}

TEST(EditDimensions, ReleasingDeletesTheListsOwnLinesAndLeavesAPlansLineUnflaggedOnItsFirstMark)
{
    TwoFloorEdit scene;
    dimenLine* manual = scene.addLine(scene.first, {&scene.wall, &scene.other});
    dimenLine* transient = scene.addLine(scene.first, {&scene.wall, &scene.other}, dimenLine::kDimenTransientA);
    std::vector<dimenLine*> list;
    ASSERT_EQ(collectAttachedDimensions(&scene.document, &scene.wall, list), 2);
    manual->setFlags(static_cast<uint8_t>(manual->getFlags() | dimenLine::kFlagAlwaysShown));
    // The line's start stands before its first mark.
    manual->getMarks()[0].mPosition = 3.0;
    manual->getMarks()[1].mPosition = 13.0;
    releaseEditDimensions(&scene.view, list);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(scene.first->getDimensionList().size(), 1u) << "the transient line stayed in the plan";
    EXPECT_EQ(scene.first->getDimensionList()[0], manual);
    EXPECT_EQ(manual->getFlags() & dimenLine::kFlagAlwaysShown, 0);
    EXPECT_EQ(manual->getMarks()[0].mScratchFlag, 0);
    EXPECT_NEAR(manual->getBaseSegment().getStart().x, 8.0, 1e-9);
    EXPECT_NEAR(manual->getMarks()[0].mPosition, 0.0, 1e-9);
    (void)transient;
    // An empty list is nothing to release; no view is refused.
    releaseEditDimensions(&scene.view, list);
    EXPECT_THROW(releaseEditDimensions(nullptr, list), VixException);
}
