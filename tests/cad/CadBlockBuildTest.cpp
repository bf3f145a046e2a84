// Making a CAD block of objects selected in a plan: what moves in, where it
// lands in block coordinates, the drawing order it keeps, which dimensions
// come along, and that the moved objects live in the block's own identity
// space with their references still resolving; the preview of a block, and
// the marks of old blocks' dimensions found again.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PolyLineTestSupport.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/picture.h"
#include "cad/cadBlockInst.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/TextBox.h"

namespace {

constexpr int kNothingSelected = 272032190;

// A document with one floor and the objects put into it.
struct BlockPlan {
    BlockPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    template <class T>
    T* add(T* object)
    {
        object->setDocument(document);
        floor->addObject(object);
        return object;
    }
    Line* line(double x1, double y1, double x2, double y2)
    {
        return add(new Line(pvector(Location2(x1, y1), Location2(x2, y2))));
    }
    bool holds(const lobject* object) const { return floor->holdsObject(object); }

    Document document;
    plan* floor = nullptr;
};

dimenLine* measuring(BlockPlan& where, lobject* a, lobject* b)
{
    auto* dimension = new dimenLine(&where.document, nullptr);
    dimension->setDocument(where.document);
    where.floor->getDimensionList().push_back(dimension);
    dimension->setPlan(where.floor);
    for (lobject* target : {a, b}) {
        dimenMark mark;
        mark.setAttachedObject(target);
        dimension->getMarks().push_back(mark);
    }
    return dimension;
}

std::string startOf(const Line& line)
{
    const Location2 s = line.getPvector().getStart();
    const Location2 e = line.getPvector().getEndPoint(ENDV);
    return std::to_string(s.x) + "," + std::to_string(s.y) + " " + std::to_string(e.x) + "," + std::to_string(e.y);
}

} // namespace

TEST(CadBlockBuild, TheBoxIsTheBoundsOfTheObjectsWhoseBaseBecomesTheOrigin)
{
    BlockPlan where;
    Line* a = where.line(10.0, 5.0, 30.0, 25.0);
    Line* b = where.line(10.0, 25.0, 30.0, 5.0);
    std::vector<lobject*> selection{a, b};
    const Location2 insertion(20.0, 0.0);

    cadBlock block(*where.floor, nullptr, selection, &insertion);

    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(block.getBlockVersion(), 0);
    const pvector& axis = block.getAxis();
    EXPECT_NEAR(axis.getStart().x, 20.0, 1e-9);
    EXPECT_NEAR(axis.getStart().y, 5.0, 1e-9);
    EXPECT_NEAR(axis.getVector().dx, 0.0, 1e-12);
    EXPECT_NEAR(axis.getVector().dy, 1.0, 1e-12);
    EXPECT_NEAR(axis.getVector().length, 20.0, 1e-9);
    EXPECT_NEAR(block.getWidth(), 20.0, 1e-9);
    // The insertion point lies 5 under the base point.
    EXPECT_NEAR(block.getInsertOffset().dx, 0.0, 1e-12);
    EXPECT_NEAR(block.getInsertOffset().dy, 1.0, 1e-12);
    EXPECT_NEAR(block.getInsertOffset().length, 5.0, 1e-9);

    // Both lines moved by (-20, -5) into the block, out of the plan.
    ASSERT_EQ(block.getBlockList().countObjects(), 2);
    EXPECT_EQ(block.getBlockList().getAt(0), a);
    EXPECT_EQ(block.getBlockList().getAt(1), b);
    EXPECT_EQ(startOf(*a), "-10.000000,0.000000 10.000000,20.000000");
    EXPECT_EQ(startOf(*b), "-10.000000,20.000000 10.000000,0.000000");
    EXPECT_EQ(a->getPictureIndex(), 0);
    EXPECT_EQ(b->getPictureIndex(), 1);
    EXPECT_FALSE(where.holds(a));
    EXPECT_FALSE(where.holds(b));
    EXPECT_TRUE(where.floor->getAnnotationList().empty());
    EXPECT_EQ(&a->getManager(), &block.getContentsManager());
    EXPECT_EQ(&b->getManager(), &block.getContentsManager());
}

TEST(CadBlockBuild, WithoutAnInsertionPointTheOffsetStaysZero)
{
    BlockPlan where;
    std::vector<lobject*> selection{where.line(0.0, 0.0, 4.0, 0.0)};
    cadBlock block(*where.floor, nullptr, selection, nullptr);
    EXPECT_EQ(block.getInsertOffset().length, 0.0);
    EXPECT_EQ(block.getInsertOffset().dx, 0.0);
    EXPECT_EQ(block.getInsertOffset().dy, 0.0);
    // A flat drawing still gets the least length.
    EXPECT_NEAR(block.getAxis().getVector().length, 0.01, 1e-12);
    EXPECT_NEAR(block.getWidth(), 4.0, 1e-9);
}

TEST(CadBlockBuild, TheContentsKeepTheDrawingGroupsAndThePlanOrderWithinEach)
{
    BlockPlan where;
    Line* back = where.line(0.0, 0.0, 1.0, 0.0);
    Line* first = where.line(0.0, 1.0, 1.0, 1.0);
    auto* text = where.add(new TextBox(&where.document));
    Line* front = where.line(0.0, 2.0, 1.0, 2.0);
    Line* second = where.line(0.0, 3.0, 1.0, 3.0);
    back->setExclusiveMarkA(true);
    front->setExclusiveMarkB(true);
    ASSERT_EQ(text->getDrawOrderGroup(), 12);
    ASSERT_EQ(first->getDrawOrderGroup(), 4);

    // Selected in another order than the plan's.
    std::vector<lobject*> selection{front, second, text, first, back};
    cadBlock block(*where.floor, nullptr, selection);

    const SparsePtrArray<CADObject*>& list = block.getBlockList();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.getAt(0), back);
    EXPECT_EQ(list.getAt(1), first);
    EXPECT_EQ(list.getAt(2), second);
    EXPECT_EQ(list.getAt(3), text);
    EXPECT_EQ(list.getAt(4), front);
    for (int32_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.getAt(i)->getPictureIndex(), i);
    }
}

TEST(CadBlockBuild, AnObjectOfThePlansPictureLeavesItForTheBlock)
{
    BlockPlan where;
    auto* held = new Line(pvector(Location2(0.0, 0.0), Location2(2.0, 2.0)));
    held->setDocument(where.document);
    const int32_t slot = where.floor->getPicture().addObject(held, -1, 0);
    ASSERT_GE(slot, 0);
    std::vector<lobject*> selection{held};
    cadBlock block(*where.floor, nullptr, selection);
    EXPECT_EQ(where.floor->getPicture().getObjectList().getAt(slot), nullptr);
    EXPECT_EQ(block.getBlockList().getAt(0), held);
    EXPECT_EQ(held->getPictureIndex(), 0);
}

TEST(CadBlockBuild, ADimensionComesAlongOnlyWhenWhatItMeasuresDoes)
{
    BlockPlan where;
    Line* a = where.line(0.0, 0.0, 10.0, 0.0);
    Line* b = where.line(0.0, 10.0, 10.0, 10.0);
    Line* left = where.line(50.0, 0.0, 60.0, 0.0);
    dimenLine* both = measuring(where, a, b);
    dimenLine* half = measuring(where, a, left);
    std::vector<lobject*> selection{a, b, both, half};

    cadBlock block(*where.floor, nullptr, selection);

    ASSERT_EQ(block.getDimensionList().countObjects(), 1);
    EXPECT_EQ(block.getDimensionList().getAt(0), both);
    EXPECT_EQ(both->getBasePlanPtr(), nullptr);
    EXPECT_EQ(&both->getManager(), &block.getContentsManager());
    // Its marks still name the two lines, now in the block's own space.
    ASSERT_EQ(both->getMarks().size(), 2u);
    EXPECT_EQ(both->getMarks()[0].getAttachedObject(), a);
    EXPECT_EQ(both->getMarks()[1].getAttachedObject(), b);

    // The one measuring an unselected line stays in the plan with it.
    EXPECT_TRUE(where.holds(half));
    EXPECT_TRUE(where.holds(left));
    EXPECT_EQ(&half->getManager(), &where.document);
    EXPECT_EQ(block.getBlockList().countObjects(), 2);

    // A mark on an edge of a selected polyline measures the polyline.
    BlockPlan edged;
    polyLine* outline = edged.add(poly_test::chain({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, false).release());
    Line* other = edged.line(0.0, 20.0, 10.0, 20.0);
    dimenLine* toEdge = measuring(edged, &outline->getLine(1), other);
    ASSERT_EQ(toEdge->getMarks()[0].getAttachedObject(), &outline->getLine(1));
    std::vector<lobject*> chosen{outline, other, toEdge};
    cadBlock withEdge(*edged.floor, nullptr, chosen);
    EXPECT_EQ(withEdge.getDimensionList().countObjects(), 1) << "the dimension on the polyline's edge comes along";
    EXPECT_FALSE(edged.holds(toEdge));
}

TEST(CadBlockBuild, AnArcDimensionOfSelectedLinesComesAlongNamingThemByTheirPlaceInTheBlock)
{
    BlockPlan where;
    Line* across = where.line(0.0, 0.0, 10.0, 0.0);
    Line* up = where.line(0.0, 0.0, 0.0, 10.0);
    Line* apart = where.line(50.0, 0.0, 60.0, 0.0);
    const auto arcBetween = [&](Line* first, Line* second) {
        auto* arc = where.add(new dimenArc(Location2(0.0, 0.0), 5.0, 0.0, 1.5, false));
        arc->getLegRef(0).setObject(first, first->getPvector().getStart(), -1);
        arc->getLegRef(1).setObject(second, second->getPvector().getStart(), -1);
        return arc;
    };
    dimenArc* measured = arcBetween(across, up);
    dimenArc* reaching = arcBetween(across, apart);
    ASSERT_EQ(measured->getBasePlanPtr(), where.floor);
    std::vector<lobject*> selection{up, across, measured, reaching};

    cadBlock block(*where.floor, nullptr, selection);

    ASSERT_EQ(block.getObjectList().countObjects(), 1);
    EXPECT_EQ(block.getObjectList().getAt(0), measured);
    EXPECT_FALSE(where.holds(measured));
    EXPECT_EQ(measured->getBasePlanPtr(), nullptr) << "it left the plan";
    // Its legs name the lines by their index in the block's CAD list.
    const SparsePtrArray<CADObject*>& list = block.getBlockList();
    ASSERT_EQ(list.countObjects(), 2);
    for (int leg = 0; leg < 2; ++leg) {
        const sPtr& reference = measured->getLegRef(leg);
        EXPECT_EQ(reference.mId, -10) << leg;
        EXPECT_EQ(reference.mObject, nullptr) << leg;
        EXPECT_EQ(list.getAt(reference.mIndex), leg == 0 ? static_cast<CADObject*>(across) : up) << leg;
    }
    // The one that measures a line left behind stays with it.
    EXPECT_TRUE(where.holds(reaching));
    EXPECT_TRUE(where.holds(apart));
}

TEST(CadBlockBuild, WhatCannotLiveInABlockStaysInThePlan)
{
    BlockPlan where;
    Line* bearing = where.line(0.0, 0.0, 10.0, 0.0);
    bearing->setFlags(CADObject::kBearingLine);
    Line* plain = where.line(0.0, 5.0, 10.0, 5.0);
    std::vector<lobject*> selection{bearing, plain};
    cadBlock block(*where.floor, nullptr, selection);
    EXPECT_TRUE(selection.empty());
    EXPECT_TRUE(where.holds(bearing));
    EXPECT_EQ(&bearing->getManager(), &where.document);
    ASSERT_EQ(block.getBlockList().countObjects(), 1);
    EXPECT_EQ(block.getBlockList().getAt(0), plain);
    // The box holds only what moved.
    EXPECT_NEAR(block.getAxis().getStart().y, 5.0, 1e-9);
}

TEST(CadBlockBuild, AnEmptySelectionIsReportedAndGivesTheLeastEmptyBlock)
{
    BlockPlan where;
    Line* bearing = where.line(0.0, 0.0, 10.0, 0.0);
    bearing->setFlags(CADObject::kBearingLine);
    for (std::vector<lobject*> selection : {std::vector<lobject*>{}, std::vector<lobject*>{bearing}}) {
        testing_support::ReportWatch watch;
        cadBlock block(*where.floor, nullptr, selection);
        EXPECT_EQ(watch.countCode(kNothingSelected), 1);
        EXPECT_EQ(block.getBlockList().countObjects(), 0);
        EXPECT_EQ(block.getObjectList().countObjects(), 0);
        EXPECT_EQ(block.getDimensionList().countObjects(), 0);
        EXPECT_NEAR(block.getAxis().getStart().x, 0.0, 1e-12);
        EXPECT_NEAR(block.getAxis().getStart().y, 0.0, 1e-12);
        EXPECT_NEAR(block.getAxis().getVector().length, 0.01, 1e-12);
        EXPECT_NEAR(block.getWidth(), 0.01, 1e-12);
    }
}

TEST(CadBlockBuild, ReplacingTheContentsOrdersThemAndDeletesWhatIsNotKept)
{
    cadBlock block;
    auto* gone = new Line(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    auto* kept = new Line(pvector(Location2(0.0, 1.0), Location2(1.0, 1.0)));
    block.addContentObject(gone);
    block.addContentObject(kept);
    auto* under = new Line(pvector(Location2(0.0, 2.0), Location2(1.0, 2.0)));
    under->setExclusiveMarkA(true);
    block.setContentsFromObjects({kept, under});
    ASSERT_EQ(block.getBlockList().size(), 2);
    EXPECT_EQ(block.getBlockList().getAt(0), under);
    EXPECT_EQ(block.getBlockList().getAt(1), kept);
    EXPECT_EQ(kept->getPictureIndex(), 1);

    std::vector<CADObject*> out;
    collectByDrawOrderClass({kept, nullptr, under}, 1, out);
    EXPECT_EQ(out, (std::vector<CADObject*>{under}));
}

namespace {

// Makes the view the front view while it lives.
class FrontViewGuard {
public:
    explicit FrontViewGuard(TovelView* view) : mBefore(getFrontView()) { setFrontView(view); }
    ~FrontViewGuard() { setFrontView(mBefore); }
    FrontViewGuard(const FrontViewGuard&) = delete;
    FrontViewGuard& operator=(const FrontViewGuard&) = delete;

private:
    TovelView* mBefore;
};

// The pixels painted inside the rectangle (with its edge) and outside it.
struct PaintedSplit {
    size_t inside = 0;
    size_t outside = 0;
};

PaintedSplit splitPainted(const draw_test::Target& target, const IntRect& r)
{
    PaintedSplit split;
    for (const auto& [x, y] : target.painted()) {
        // A line's last pixel may touch the rectangle's edge from outside.
        const bool in = x >= r.left - 1 && x <= r.right && y >= r.top - 1 && y <= r.bottom;
        (in ? split.inside : split.outside) += 1;
    }
    return split;
}

} // namespace

TEST(CadBlockPreview, ThePreviewDrawsTheContentsFittedIntoTheRectangleNotTheBox)
{
    // Two lines corner to corner of a box 120 wide and 80 deep, made into a
    // block as a selection of them is.
    BlockPlan where;
    std::vector<lobject*> selection{where.line(100.0, 50.0, 220.0, 130.0), where.line(100.0, 130.0, 220.0, 50.0)};
    cadBlock block(*where.floor, nullptr, selection);

    draw_test::Scene scene(200, 120);
    scene.view.setDocument(&where.document);
    FrontViewGuard front(&scene.view);
    const IntRect rectangle{10, 20, 110, 70};
    block.drawPreview(scene.context, rectangle);

    const PaintedSplit split = splitPainted(scene.target, rectangle);
    EXPECT_GT(split.inside, 60u) << "the lines are not drawn";
    EXPECT_EQ(split.outside, 0u) << "the drawing leaves the rectangle";
    // The lines cross in the middle of the rectangle; the middles of its
    // edges, where the box's outline would run, stay clear, as do the
    // points above and below the crossing.
    const auto painted = scene.target.painted();
    const auto near = [&](int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy) {
            for (int dx = -d; dx <= d; ++dx) {
                if (painted.count({x + dx, y + dy}) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(near(60, 45, 1)) << "no crossing in the middle";
    EXPECT_FALSE(near(60, 30, 2)) << "ink above the crossing, off both lines";
    EXPECT_FALSE(near(60, 60, 2)) << "ink under the crossing, off both lines";
    // Both diagonals reach out toward the corners of the drawing.
    int leftmost = 200;
    int rightmost = -1;
    for (const auto& [x, y] : painted) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
    }
    EXPECT_LT(leftmost, 40);
    EXPECT_GT(rightmost, 80);
    // The block is as it was.
    EXPECT_EQ(block.getBlockList().countObjects(), 2);
    EXPECT_NEAR(block.getWidth(), 120.0, 1e-9);
}

// Counts the lines a preview draws; block instances draw their contents
// as window contexts do.
class PreviewLineCounter : public testing_support::PlainDrawingContext {
public:
    explicit PreviewLineCounter(layerGroup* group) : PlainDrawingContext(group) {}
    void drawLine(const Location2&, const Location2&) override { ++lines; }
    void drawBlockInstance(cadBlockInst& instance) override { instance.drawContents(*this, true); }
    int lines = 0;
};

TEST(CadBlockPreview, SmallPreviewsThinTheContentsUnlessFullDetailIsAsked)
{
    cadBlock block;
    block.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 20.0)));
    block.setWidth(60.0);
    for (int i = 0; i < 60; ++i) {
        block.addContentObject(new Line(pvector(Location2(i - 30.0, 0.0), Location2(i - 30.0, 20.0))));
    }
    struct Case {
        IntRect rectangle;
        bool fullDetail;
        int drawn;
    };
    const Case cases[] = {
        {IntRect{0, 0, 16, 12}, false, 10},  // at most 16 pixels: five passed over after each
        {IntRect{0, 0, 30, 20}, false, 15},  // up to 32: three
        {IntRect{0, 0, 60, 40}, false, 30},  // up to 64: one
        {IntRect{10, 20, 110, 70}, false, 60}, // larger: every line
        {IntRect{0, 0, 16, 12}, true, 60},   // full detail: every line
    };
    for (const Case& c : cases) {
        draw_test::Layers layers;
        PreviewLineCounter context(&layers.mGroup);
        block.drawPreview(context, c.rectangle, c.fullDetail);
        EXPECT_EQ(context.lines, c.drawn) << c.rectangle.right << " full " << c.fullDetail;
    }
}

TEST(CadBlockPreview, AnEmptyRectangleOrAnEmptyBlockDrawsNothing)
{
    BlockPlan where;
    std::vector<lobject*> selection{where.line(0.0, 0.0, 10.0, 10.0)};
    cadBlock block(*where.floor, nullptr, selection);
    draw_test::Scene scene(100, 100);
    scene.view.setDocument(&where.document);
    FrontViewGuard front(&scene.view);
    block.drawPreview(scene.context, IntRect{10, 10, 10, 60});
    EXPECT_TRUE(scene.target.painted().empty());

    cadBlock empty;
    draw_test::Scene other(100, 100);
    empty.drawPreview(other.context, IntRect{0, 0, 100, 100});
    EXPECT_TRUE(other.target.painted().empty()) << "an empty block has nothing to show, not even its box";
}

namespace {

// A mark of an old file: the object by its index in the block's CAD list,
// the edge of a polyline by its number.
dimenMark oldMark(int32_t record, int32_t edge = -1, int32_t kind = 5)
{
    dimenMark mark;
    mark.mLegacyOwnerKind = kind;
    mark.mLegacyRecord = record;
    mark.mLegacySubIndex = edge;
    return mark;
}

dimenLine* oldDimension(cadBlock& block, std::initializer_list<dimenMark> marks)
{
    auto* dimension = new dimenLine(nullptr, nullptr);
    dimension->setFlags(uint8_t(dimension->getFlags() | dimenLine::kFlagLegacyMarks));
    for (const dimenMark& mark : marks) {
        dimension->getMarks().push_back(mark);
    }
    block.getDimensionList().setAt(block.getDimensionList().getFirstFree(), dimension);
    return dimension;
}

} // namespace

TEST(CadBlockRepair, MarksOfOldDataFindTheirObjectsByIndexAndLonelyDimensionsGo)
{
    cadBlock block;
    Line* first = new Line(pvector(Location2(0.0, 0.0), Location2(10.0, 0.0)));
    Line* second = new Line(pvector(Location2(0.0, 5.0), Location2(10.0, 5.0)));
    block.addContentObject(first);
    block.addContentObject(second);
    auto outline = poly_test::chain({{0.0, 10.0}, {10.0, 10.0}, {10.0, 20.0}}, false);
    polyLine* held = outline.get();
    block.addContentObject(outline.release());
    block.registerContents();

    dimenLine* both = oldDimension(block, {oldMark(0), oldMark(1)});
    dimenLine* toEdge = oldDimension(block, {oldMark(0), oldMark(2, 1)});
    dimenLine* lonely = oldDimension(block, {oldMark(1), oldMark(7)});
    dimenLine* trimmed = oldDimension(block, {oldMark(9), oldMark(0), oldMark(1)});

    // Data that names marks by identity is left as it is.
    block.repairDimensionMarks(1355);
    EXPECT_EQ(both->getMarks()[0].object, nullptr);
    EXPECT_EQ(block.getDimensionList().countObjects(), 4);

    testing_support::ReportWatch watch(true);
    block.repairDimensionMarks(1354);
    EXPECT_EQ(watch.count("314010021"), 0);
    EXPECT_EQ(both->getMarks()[0].object, first);
    EXPECT_EQ(both->getMarks()[1].object, second);
    EXPECT_EQ(both->getMarks()[1].getAttachedObject(), second);
    EXPECT_EQ(both->getFlags() & dimenLine::kFlagLegacyMarks, 0);
    EXPECT_EQ(toEdge->getMarks()[1].object, &held->getLine(1)) << "the polyline's second edge";
    ASSERT_EQ(trimmed->getMarks().size(), 2u) << "the mark of a missing object goes";
    EXPECT_EQ(trimmed->getMarks()[0].object, first);
    EXPECT_EQ(block.getDimensionList().countObjects(), 3) << "a dimension left with one mark goes";
    for (int32_t i = 0; i < block.getDimensionList().size(); ++i) {
        EXPECT_NE(block.getDimensionList().getAt(i), lonely);
    }

    // A mark on anything but a CAD line is an internal error.
    cadBlock other;
    other.addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0))));
    other.addContentObject(new Line(pvector(Location2(0.0, 1.0), Location2(1.0, 1.0))));
    oldDimension(other, {oldMark(0, -1, 2), oldMark(1)});
    testing_support::ReportWatch told(true);
    other.repairDimensionMarks(1000);
    EXPECT_EQ(told.count("314010021"), 1);
    EXPECT_EQ(other.getDimensionList().countObjects(), 1);
}

TEST(CadBlockBuild, ABlockMadeFarFromTheOriginIndexesItsContentsWhereTheyLieAndIsHitThroughIt)
{
    testing_support::PreferencesGuard preferences;
    // Forty short lines a good way off the origin, 0.5 apart, made into a
    // block: the contents move to the origin, the box stays where they were.
    BlockPlan where;
    std::vector<lobject*> selection;
    for (int i = 0; i < 40; ++i) {
        selection.push_back(where.line(1000.0, 500.0 + 0.5 * i, 1001.0, 500.0 + 0.5 * i));
    }
    auto* block = new cadBlock(*where.floor, &where.document, selection);
    where.document.getGenInfo()->getCadBlocks().setAt(4, block);
    block->setPictureIndex(4);
    ASSERT_EQ(block->getBlockList().countObjects(), 40);

    cadBlockInst instance(&where.document, 4, Location2(0.0, 0.0));
    instance.setAxis(pvector(Location2(-300.0, 40.0), Vector2(0.0, 1.0, block->getAxis().getVector().length)));
    instance.setWidth(block->getWidth());
    // Near the middle of the fifteenth line, 0.1 above it.
    FindInfo info(0.2);
    info.mPoint = instance.blockToPlan(Location2(0.0, 7.1));

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, false);
    const double walked = instance.contentsDistance(info);
    ASSERT_NEAR(std::fabs(walked), 0.1, 1e-9) << "the walk over every object finds the line";

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
    ASSERT_NE(block->getSpatialIndex(), nullptr);
    EXPECT_EQ(block->getSpatialIndex()->getGridSize(), 2);
    EXPECT_EQ(instance.contentsDistance(info), walked) << "the index misses the contents";
    // The grid lies over the contents, which share its cells, rather than
    // over the place the objects came from.
    const auto& grid = block->getSpatialIndex()->getGrid();
    EXPECT_TRUE(grid.getOverflow().empty());
    EXPECT_LT(grid.getExtents()[0].second, 10.0);
    EXPECT_LT(grid.getExtents()[1].second, 50.0);
    for (int32_t j = 0; j < grid.getCountY(); ++j) {
        for (int32_t i = 0; i < grid.getCountX(); ++i) {
            EXPECT_LT(grid.getCell(i, j).entries.size(), 40u) << "one cell holds every line: " << i << "," << j;
        }
    }
    // A point between two lines far from both, and one off the contents.
    FindInfo between(0.2);
    between.mPoint = instance.blockToPlan(Location2(0.0, 7.25));
    EXPECT_NEAR(std::fabs(instance.contentsDistance(between)), 0.25, 1e-9);
    // A line added later, away from the rest, is found as well.
    block->addObject(new Line(pvector(Location2(-0.5, -3.0), Location2(0.5, -3.0))));
    FindInfo below(0.2);
    below.mPoint = instance.blockToPlan(Location2(0.0, -3.05));
    EXPECT_NEAR(std::fabs(instance.contentsDistance(below)), 0.05, 1e-9);
}

namespace {

// Two lines along +x and +y from 36 out and an arc dimension of radius 24
// between them, measured where they stand in the plan.
struct MeasuredCorner {
    explicit MeasuredCorner(BlockPlan& where)
    {
        // Dimension text 12 units high.
        where.floor->setDimensionLength(int16_t(std::lround(12.0 / where.floor->getFineIncrement())));
        across = where.line(36.0, 0.0, 120.0, 0.0);
        up = where.line(0.0, 36.0, 0.0, 120.0);
        arc = where.add(new dimenArc(Location2(0.0, 0.0), 24.0, 0.0, std::numbers::pi / 2.0, false));
        arc->setTextSize(dimenArc::kDefaultTextSize);
        arc->getLegRef(0).setObject(across, Location2(60.0, 0.0), -1);
        arc->getLegRef(1).setObject(up, Location2(0.0, 60.0), -1);
        arc->updateExtensions();
    }
    Line* across = nullptr;
    Line* up = nullptr;
    dimenArc* arc = nullptr;
};

// A view of the plan from (-20, -20), one pixel a unit.
struct CornerScene {
    explicit CornerScene(BlockPlan& where) : scene(160, 160)
    {
        scene.view.setDocument(&where.document);
        scene.view.setBasePlanPtr(where.floor);
        devTrans mapping(160, 160, 160, 160);
        mapping.translate(20, 140);
        scene.context.setTransform(mapping);
        scene.context.setVisibleRect(ContextRect{0.0, 0.0, 160.0, 160.0});
        black.emplace(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    }
    draw_test::Scene scene;
    std::optional<drawingContext::layerSelector> black;
};

} // namespace

TEST(CadBlockBuild, AnArcDimensionInABlockDrawsItsLegsAndAngleAsItDidInThePlan)
{
    BlockPlan where;
    MeasuredCorner corner(where);
    ASSERT_DOUBLE_EQ(corner.arc->getExtension(0), 12.0);
    ASSERT_DOUBLE_EQ(corner.arc->getExtension(1), 12.0);

    // What the plan shows before the block is made.
    CornerScene before(where);
    corner.across->draw(before.scene.context);
    corner.up->draw(before.scene.context);
    corner.arc->drawObject(before.scene.context);
    const auto inPlan = before.scene.target.painted();
    // The same without the angle's text.
    CornerScene bare(where);
    corner.across->draw(bare.scene.context);
    corner.up->draw(bare.scene.context);
    corner.arc->setTextSize(0);
    corner.arc->drawObject(bare.scene.context);
    corner.arc->setTextSize(dimenArc::kDefaultTextSize);
    ASSERT_GT(inPlan.size(), bare.scene.target.painted().size() + 20) << "the angle is not drawn in the plan";

    std::vector<lobject*> selection{corner.across, corner.up, corner.arc};
    auto* block = new cadBlock(*where.floor, &where.document, selection);
    where.document.getGenInfo()->getCadBlocks().setAt(2, block);
    block->setPictureIndex(2);
    ASSERT_EQ(block->getObjectList().countObjects(), 1);

    // The legs are found in the block: fitting again keeps them.
    corner.arc->setExtension(0, 0.0);
    corner.arc->setExtension(1, 0.0);
    EXPECT_EQ(corner.arc->updateExtensions(), 0) << "a leg's line is not found in the block";
    EXPECT_DOUBLE_EQ(corner.arc->getExtension(0), 12.0);
    EXPECT_DOUBLE_EQ(corner.arc->getExtension(1), 12.0);
    corner.arc->update();
    EXPECT_DOUBLE_EQ(corner.arc->getExtension(1), 12.0);

    // An instance over the place the objects came from shows what the plan
    // showed there.
    cadBlockInst instance(&where.document, 2, Location2(0.0, 0.0));
    instance.setAxis(block->getAxis());
    instance.setWidth(block->getWidth());
    instance.setInstanceFlags(cadBlockInst::kOwnAttributes);
    CornerScene after(where);
    instance.drawObject(after.scene.context);
    const auto inBlock = after.scene.target.painted();
    EXPECT_GT(inBlock.size(), bare.scene.target.painted().size() + 20) << "the angle is not drawn in the block";
    size_t differing = 0;
    for (const auto& pixel : inPlan) {
        differing += inBlock.count(pixel) == 0 ? 1 : 0;
    }
    for (const auto& pixel : inBlock) {
        differing += inPlan.count(pixel) == 0 ? 1 : 0;
    }
    EXPECT_LE(differing, inPlan.size() / 50) << "of " << inPlan.size() << " pixels in the plan, "
                                             << bare.scene.target.painted().size() << " without the text";
    // Both legs, from 19 to 31 out along the lines, between the arc and them.
    for (const std::pair<int, int> leg : {std::pair{45, 140}, std::pair{20, 115}}) {
        EXPECT_EQ(inPlan.count(leg), 1u) << leg.first << "," << leg.second;
        EXPECT_EQ(inBlock.count(leg), 1u) << "no leg at " << leg.first << "," << leg.second;
    }

    // A copy of the block measures its own lines.
    cadBlock copy(*block);
    ASSERT_EQ(copy.getObjectList().countObjects(), 1);
    auto* copied = dynamic_cast<dimenArc*>(copy.getObjectList().getAt(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getLegRef(0).resolve(nullptr), copy.getBlockList().getAt(copied->getLegRef(0).mIndex));
    EXPECT_NE(copied->getLegRef(0).resolve(nullptr), corner.across);
    EXPECT_NE(copied->getLegRef(0).resolve(nullptr), nullptr);
    EXPECT_EQ(copied->updateExtensions(), 0);

    // So does the block read back from its stored form.
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    block->write(out);
    cadBlock reread;
    memoryBufferIOStream in(out.bytes());
    reread.read(in);
    ASSERT_EQ(reread.getObjectList().countObjects(), 1);
    auto* stored = dynamic_cast<dimenArc*>(reread.getObjectList().getAt(0));
    ASSERT_NE(stored, nullptr);
    for (int leg = 0; leg < 2; ++leg) {
        const lobject* found = stored->getLegRef(leg).resolve(nullptr);
        EXPECT_NE(found, nullptr) << leg;
        EXPECT_EQ(found, reread.getBlockList().getAt(stored->getLegRef(leg).mIndex)) << leg;
    }
    EXPECT_EQ(stored->updateExtensions(), 0);
    EXPECT_DOUBLE_EQ(stored->getExtension(0), 12.0);
}
