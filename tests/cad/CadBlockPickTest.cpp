// Picking one object inside a placed block: the one or two nearest objects
// through the instance's scaling and nesting, copies of them in plan
// coordinates, the path that leads to them, and the edge it gives back.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/ovalCircle.h"
#include "PolyLineTestSupport.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "model/FindInfo.h"

namespace {

constexpr int kBlockMissing = 272011801;

// A document whose block list gets the blocks it is handed, each in the
// next slot; a block's box runs along +y from the origin.
struct PickDocument {
    PickDocument() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }
    cadBlock* block(double width, double length)
    {
        auto* made = new cadBlock(&document);
        made->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, length)));
        made->setWidth(width);
        const int32_t slot = document.getGenInfo()->getCadBlocks().getFirstFree();
        document.getGenInfo()->getCadBlocks().setAt(slot, made);
        made->setPictureIndex(slot);
        return made;
    }
    // An instance of the block inside another, placed as the block lies.
    cadBlockInst* nest(cadBlock& into, const cadBlock& shown, const Location2& at)
    {
        auto* instance = new cadBlockInst(&document, shown.getPictureIndex(), Location2(0.0, 0.0));
        instance->setAxis(pvector(at, Vector2(0.0, 1.0, shown.getLength())));
        instance->setWidth(shown.getWidth());
        into.addContentObject(instance);
        return instance;
    }
    Document document;
};

Line* addLine(cadBlock& block, const Location2& a, const Location2& b)
{
    auto* line = new Line(pvector(a, b));
    block.addContentObject(line);
    return line;
}

FindInfo findAt(const Location2& point, double tolerance)
{
    FindInfo info(tolerance);
    info.mPoint = point;
    return info;
}

void expectPickedSegment(const CADObject* object, const Location2& start, const Location2& end)
{
    const auto* line = dynamic_cast<const Line*>(object);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->getPvector().getStart().x, start.x, 1e-9);
    EXPECT_NEAR(line->getPvector().getStart().y, start.y, 1e-9);
    EXPECT_NEAR(line->getPvector().getEndPoint(ENDV).x, end.x, 1e-9);
    EXPECT_NEAR(line->getPvector().getEndPoint(ENDV).y, end.y, 1e-9);
}

} // namespace

TEST(CadBlockPick, TheTwoNearestObjectsComeBackInPlanCoordinatesWithTheirScaledDistances)
{
    PickDocument doc;
    cadBlock* block = doc.block(10.0, 20.0);
    addLine(*block, Location2(0.0, 0.0), Location2(0.0, 20.0));
    addLine(*block, Location2(3.0, 0.0), Location2(3.0, 20.0));
    addLine(*block, Location2(-8.0, 0.0), Location2(-8.0, 20.0));
    // Three times the block's size.
    cadBlockInst instance(&doc.document, block->getPictureIndex(), Location2(0.0, 0.0));
    instance.setAxis(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 60.0)));
    instance.setWidth(30.0);

    std::array<cadBlockInst::Pick, 2> picks;
    std::vector<int32_t> path;
    const int16_t found = instance.pick(picks, findAt(instance.blockToPlan(Location2(1.0, 2.0)), 9.0), &path);
    ASSERT_EQ(found, 2);
    // One block unit from the first line is three plan units, two from the
    // second six; the third, nine units off, comes too late for either place.
    EXPECT_NEAR(std::fabs(picks[0].distance), 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(picks[1].distance), 6.0, 1e-9);
    expectPickedSegment(picks[0].object.get(), instance.blockToPlan(Location2(0.0, 0.0)),
                  instance.blockToPlan(Location2(0.0, 20.0)));
    expectPickedSegment(picks[1].object.get(), instance.blockToPlan(Location2(3.0, 0.0)),
                  instance.blockToPlan(Location2(3.0, 20.0)));
    EXPECT_EQ(path, (std::vector<int32_t>{0}));
    // The block keeps its own lines where they were.
    expectPickedSegment(block->getBlockList().getAt(0), Location2(0.0, 0.0), Location2(0.0, 20.0));

    // Of two at the same distance the first found stays first.
    std::array<cadBlockInst::Pick, 2> even;
    std::vector<int32_t> evenPath;
    ASSERT_EQ(instance.pick(even, findAt(instance.blockToPlan(Location2(1.5, 2.0)), 9.0), &evenPath), 2);
    EXPECT_NEAR(std::fabs(even[0].distance), std::fabs(even[1].distance), 1e-9);
    expectPickedSegment(even[0].object.get(), instance.blockToPlan(Location2(0.0, 0.0)),
                  instance.blockToPlan(Location2(0.0, 20.0)));
    EXPECT_EQ(evenPath, (std::vector<int32_t>{0}));
}

TEST(CadBlockPick, ACircleOfAnUnevenlyScaledInstanceIsFoundButNotReturned)
{
    PickDocument doc;
    cadBlock* block = doc.block(20.0, 20.0);
    auto* round = new circle(pvector(Location2(4.0, 10.0), Vector2(1.0, 0.0, 2.0)), 2.0);
    block->addContentObject(round);
    addLine(*block, Location2(-5.0, 0.0), Location2(-5.0, 20.0));
    for (const double width : {40.0, 20.0}) {
        cadBlockInst instance(&doc.document, block->getPictureIndex(), Location2(0.0, 0.0));
        instance.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 20.0)));
        instance.setWidth(width);
        std::array<cadBlockInst::Pick, 2> picks;
        const Location2 onCircle = instance.blockToPlan(Location2(6.0, 10.0));
        const int16_t found = instance.pick(picks, findAt(onCircle, 2.0), nullptr);
        ASSERT_GE(found, 1) << width;
        EXPECT_LT(std::fabs(picks[0].distance), 1.0) << width;
        if (width == 40.0) {
            EXPECT_EQ(picks[0].object, nullptr) << "a circle scaled 2 by 1 cannot be shown";
        } else {
            ASSERT_NE(picks[0].object, nullptr);
            EXPECT_EQ(picks[0].object->which(), 35);
        }
        // A line of the same instance comes back mapped.
        std::array<cadBlockInst::Pick, 2> line;
        ASSERT_GE(instance.pick(line, findAt(instance.blockToPlan(Location2(-5.0, 3.0)), 2.0), nullptr), 1);
        expectPickedSegment(line[0].object.get(), instance.blockToPlan(Location2(-5.0, 0.0)),
                      instance.blockToPlan(Location2(-5.0, 20.0)));
    }
}

TEST(CadBlockPick, ThePathLeadsThroughNestedBlocksAndGivesTheEdgeBack)
{
    PickDocument doc;
    cadBlock* inner = doc.block(10.0, 20.0);
    addLine(*inner, Location2(0.0, 0.0), Location2(0.0, 20.0));
    cadBlock* outer = doc.block(120.0, 40.0);
    addLine(*outer, Location2(-50.0, 0.0), Location2(-50.0, 40.0));
    cadBlockInst* nested = doc.nest(*outer, *inner, Location2(30.0, 10.0));
    cadBlockInst placed(&doc.document, outer->getPictureIndex(), Location2(0.0, 0.0));
    placed.setAxis(pvector(Location2(200.0, 100.0), Vector2(1.0, 0.0, 40.0)));
    placed.setWidth(120.0);

    const auto toPlan = [&](const Location2& innerPoint) { return placed.blockToPlan(nested->blockToPlan(innerPoint)); };
    std::array<cadBlockInst::Pick, 2> picks;
    std::vector<int32_t> path;
    ASSERT_EQ(placed.pick(picks, findAt(toPlan(Location2(1.0, 5.0)), 3.0), &path), 2);
    EXPECT_NEAR(std::fabs(picks[0].distance), 1.0, 1e-9);
    // The outer block's own line, 81 away, comes second.
    EXPECT_NEAR(std::fabs(picks[1].distance), 81.0, 1e-9);
    EXPECT_EQ(path, (std::vector<int32_t>{1, 0}));
    expectPickedSegment(picks[0].object.get(), toPlan(Location2(0.0, 0.0)), toPlan(Location2(0.0, 20.0)));

    BlockEditRecord record;
    record.pickPoint = toPlan(Location2(1.0, 5.0));
    placed.getEditInfo(record);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.path, (std::array<int32_t, 4>{1, 0, -1, -1}));
    const pvector edge = placed.getSelectedEdge(record, 0);
    EXPECT_NEAR(edge.getStart().x, toPlan(Location2(0.0, 0.0)).x, 1e-9);
    EXPECT_NEAR(edge.getStart().y, toPlan(Location2(0.0, 0.0)).y, 1e-9);
    EXPECT_NEAR(edge.getEndPoint(ENDV).x, toPlan(Location2(0.0, 20.0)).x, 1e-9);
    EXPECT_NEAR(edge.getEndPoint(ENDV).y, toPlan(Location2(0.0, 20.0)).y, 1e-9);

    // The outer block's own line: a path of one.
    BlockEditRecord own;
    own.pickPoint = placed.blockToPlan(Location2(-50.0, 7.0));
    placed.getEditInfo(own);
    EXPECT_EQ(own.path, (std::array<int32_t, 4>{0, -1, -1, -1}));
    const pvector ownEdge = placed.getSelectedEdge(own, 0);
    EXPECT_NEAR(ownEdge.getVector().length, 40.0, 1e-9);
}

TEST(CadBlockPick, AnObjectDeeperThanFourInstancesCannotBeEdited)
{
    for (const int levels : {4, 5}) {
        PickDocument doc;
        // levels blocks, each holding an instance of the next; the last
        // holds the line.
        std::vector<cadBlock*> blocks;
        for (int i = 0; i < levels; ++i) {
            blocks.push_back(doc.block(10.0, 20.0));
        }
        addLine(*blocks.back(), Location2(0.0, 0.0), Location2(0.0, 20.0));
        for (int i = levels - 2; i >= 0; --i) {
            doc.nest(*blocks[static_cast<size_t>(i)], *blocks[static_cast<size_t>(i) + 1], Location2(0.0, 0.0));
        }
        cadBlockInst placed(&doc.document, blocks.front()->getPictureIndex(), Location2(0.0, 0.0));
        placed.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 20.0)));
        placed.setWidth(10.0);
        BlockEditRecord record;
        record.pickPoint = Location2(0.5, 5.0);
        placed.getEditInfo(record);
        if (levels == 4) {
            EXPECT_EQ(record.flags, 0);
            EXPECT_EQ(record.path, (std::array<int32_t, 4>{0, 0, 0, 0}));
            EXPECT_NEAR(placed.getSelectedEdge(record, 0).getVector().length, 20.0, 1e-9);
        } else {
            EXPECT_EQ(record.flags, -1) << "five levels down is too deep";
        }
    }
}

TEST(CadBlockPick, AnInstanceWithoutItsBlockPicksNothingAndSaysSo)
{
    PickDocument doc;
    cadBlockInst orphan(&doc.document, 9, Location2(0.0, 0.0));
    std::array<cadBlockInst::Pick, 2> picks;
    picks[1].object = std::make_unique<Line>(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    testing_support::ReportWatch watch;
    EXPECT_EQ(orphan.pick(picks, findAt(Location2(0.0, 0.0), 5.0), nullptr), cadBlockInst::kPickFailed);
    EXPECT_EQ(watch.countCode(kBlockMissing), 1);
    EXPECT_EQ(picks[0].object, nullptr);
    EXPECT_EQ(picks[1].object, nullptr);
    EXPECT_EQ(picks[0].distance, 0.0);
    BlockEditRecord record;
    orphan.getEditInfo(record);
    EXPECT_EQ(record.path[0], -1);
    EXPECT_EQ(orphan.getSelectedEdge(record, 0).getVector().length, 0.0);
}

TEST(CadBlockPick, AHitPolylineGivesItsEdgeAndTheEdgesNumberEndsThePath)
{
    PickDocument doc;
    cadBlock* block = doc.block(20.0, 10.0);
    // A closed rectangle: bottom, right, top, left.
    auto outline = poly_test::chain({{-10.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {-10.0, 10.0}}, true);
    block->addContentObject(outline.release());
    cadBlockInst placed(&doc.document, block->getPictureIndex(), Location2(0.0, 0.0));
    placed.setAxis(pvector(Location2(50.0, 50.0), Vector2(0.0, 1.0, 10.0)));
    placed.setWidth(20.0);

    std::array<cadBlockInst::Pick, 2> picks;
    std::vector<int32_t> path;
    // Just inside the right edge.
    ASSERT_GE(placed.pick(picks, findAt(placed.blockToPlan(Location2(9.5, 4.0)), 2.0), &path), 1);
    EXPECT_NEAR(std::fabs(picks[0].distance), 0.5, 1e-9);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(path[1], 1) << "the right edge is the polyline's second";
    expectPickedSegment(picks[0].object.get(), placed.blockToPlan(Location2(10.0, 0.0)),
                  placed.blockToPlan(Location2(10.0, 10.0)));
}
