// Placed block instances: their stored form of every version, the block
// they find, the mapping of block points into the plan, and drawing the
// block through the instance.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/dimenLine.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockContext.h"
#include "cad/cadBlockInst.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "shell/PrefMgr.h"
#include "text/textObj.h"
#include "cad/cirArc.h"

namespace {

// A document whose block list holds, at a slot, a block of one line from
// (0, 0) to (0, 20) in a box 10 wide and 20 long along +y.
struct BlockDocument {
    // The block goes into the document's list at the given slot, and instances find it again by
    // that number. Its box runs from the axis start (0, 0) for 20 along +y and spans 5 to either
    // side, so its centre is (0, 10). An instance placed at (0, 10) therefore shows the block
    // unmoved and unscaled, which several tests rely on.
    explicit BlockDocument(int32_t slot = 2)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        block = new cadBlock(&document);
        block->setName("Bench");
        block->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 20.0)));
        block->setWidth(10.0);
        block->addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(0.0, 20.0))));
        document.getGenInfo()->getCadBlocks().setAt(slot, block);
    }
    Document document;
    // Points at the block in the document's list; the struct has no destructor of its own that
    // frees it.
    cadBlock* block = nullptr;
};

// Measures how many bytes the box part takes in a stored instance of the given version, by reading
// it from zeros and asking how far the stream has moved. The layout test can then write a box of
// the right size without knowing its fields. The 4096 bytes only have to be more than any box
// needs.
size_t zeroBoxSize(int32_t version)
{
    memoryBufferIOStream in(std::vector<uint8_t>(4096, 0));
    in.setVersion(version);
    cadBlockInst probe(nullptr);
    // The qualified call bypasses virtual dispatch, so only the box part is read and not the block
    // number and flags that follow it in an instance.
    probe.BoxInterface::read(in);
    return static_cast<size_t>(in.tell());
}

// Counts the lines that reach it in device coordinates; block instances
// draw their contents as window contexts do.
class CountingContext : public testing_support::PlainDrawingContext {
public:
    explicit CountingContext(layerGroup* group) : PlainDrawingContext(group) {}
    void drawLine(const Location2& a, const Location2& b) override
    {
        // The points are mapped at the moment of the call because the transform in force belongs
        // to the instance being drawn at that time. Stored as plan points, lines drawn through
        // different instances could not be compared later.
        lines.emplace_back(getTransform().planToDevice(a), getTransform().planToDevice(b));
    }
    // Drawing the contents into this same context means that a nested instance comes back through
    // this method, so its lines are counted as well.
    void drawBlockInstance(cadBlockInst& instance) override { instance.drawContents(*this, true); }
    std::vector<std::pair<Location2, Location2>> lines;
};

} // namespace

// Builds the bytes of each version by hand and reads them back. The versions sit in pairs on both
// sides of a layout change, such as 442 and 441 for the width of the block number, so a limit that
// is off by one fails in exactly one case.
TEST(CadBlockInst, EveryVersionReadsItsOwnLayout)
{
    struct Case {
        int32_t version;
        int32_t storedId;
        int32_t expectedId;
    };
    const Case cases[] = {
        {kVersionNewest, 70000, 70000},
        {1229, 7, 7},   // the CAD part holds the identity
        {1228, 7, 7},   // an identity of its own before the box
        {1062, 7, 7},
        {1061, 7, 7},
        {442, 40000, 40000}, // four bytes
        {441, 7, 7},         // two bytes
        {441, -1, -1},       // sign-extended
        {300, 7, 7},
        {299, 7, 7}, // four unused bytes after the flags
        {215, 7, 7},
        {214, 7, 7},
        {kVersionNewest, -5, -1}, // any negative number names no block
    };
    // The bytes are written in stored order: an identity for versions 1062 to 1228, the box, the
    // block number, the flags, and four spare bytes for versions 215 to 299.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream out(c.version, baseIOStream::kAccessWrite, 0);
        if (c.version >= 1062 && c.version <= 1228) {
            out.writeUInt32(40);
        }
        const std::vector<uint8_t> zeros(zeroBoxSize(c.version), 0);
        out.writeBytes(zeros.data(), zeros.size());
        if (c.version >= 442) {
            out.writeInt32(c.storedId);
        } else {
            // Storing -1 in two bytes gives 0xFFFF. A reader that widened it without the sign
            // would answer 65535 instead of -1.
            out.writeInt16(int16_t(c.storedId));
        }
        out.writeInt16(0x000B);
        if (c.version >= 215 && c.version < 300) {
            // A value other than zero, so that the spare bytes stand out if they are taken for
            // part of another field.
            out.writeInt32(0x77777777);
        }
        Document document;
        // The instance starts without a document; the one set on the stream is what gives it a
        // manager during the read.
        cadBlockInst instance(nullptr);
        memoryBufferIOStream in(out.bytes());
        in.setVersion(c.version);
        in.setDocument(&document);
        instance.read(in);
        // Nothing may be left over. A reader that skips a field of this version, for example the
        // four spare bytes of 299, still gets the number and flags right and is caught only here.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(instance.getBlockId(), c.expectedId);
        EXPECT_EQ(instance.getInstanceFlags(), 0x000B);
        EXPECT_TRUE(instance.hasManager());
    }
}

// First a full round trip, then a read of every shorter piece of the same bytes. Cut data has to
// end in one of two stream errors and may not pass as a complete instance.
TEST(CadBlockInst, WrittenAndReadBackAndCutDataIsRefused)
{
    BlockDocument doc;
    cadBlockInst instance(&doc.document, 2, Location2(50.0, 40.0));
    // 0x100 stands for a bit that a reader does not know. It is set together with two named bits
    // to show that the whole flag word survives.
    instance.setInstanceFlags(cadBlockInst::kMirrored | cadBlockInst::kInstanceFill | 0x100);
    // Differs from the block's own width of 10, so the check after reading shows that the stored
    // width wins over the block's.
    instance.setWidth(25.0);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    instance.write(out);
    const std::vector<uint8_t> bytes = out.bytes();

    cadBlockInst back(nullptr);
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    in.setDocument(&doc.document);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getBlockId(), 2);
    EXPECT_EQ(back.getInstanceFlags(), instance.getInstanceFlags()) << "unknown bits are kept";
    EXPECT_EQ(back.getWidth(), 25.0);
    EXPECT_EQ(back.getAxis().getStart(), instance.getAxis().getStart());
    // The block itself is not in the stream. It is looked up by number 2 in the document given to
    // the reading stream.
    EXPECT_EQ(back.getBlock(), doc.block);

    // The loop stops one byte short of the full length, because the complete data would be read
    // without an error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        cadBlockInst target(nullptr);
        memoryBufferIOStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)));
        cut.setVersion(kVersionNewest);
        // Stays -1 when the read throws nothing, which matches neither accepted code and so fails
        // the check below.
        int code = -1;
        try {
            target.read(cut);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData) << "cut at " << length;
    }
}

// Covers the three outcomes of placing by number: a slot with a block, an empty slot and no number
// at all, and then the loss of a block after placing.
TEST(CadBlockInst, AnInstanceTakesItsBlocksBoxCentredOnThePoint)
{
    BlockDocument doc;
    cadBlockInst placed(&doc.document, 2, Location2(50.0, 40.0));
    EXPECT_EQ(placed.getBlockId(), 2);
    EXPECT_EQ(placed.getBlock(), doc.block);
    EXPECT_EQ(placed.getWidth(), 10.0);
    EXPECT_EQ(placed.getLength(), 20.0);
    // The point is the centre of the box while the axis starts at its lower end: half the length
    // of 20 is taken off along +y, so 40 - 10 = 30.
    EXPECT_EQ(placed.getAxis().getStart(), Location2(50.0, 30.0));
    EXPECT_EQ(placed.getTypeName(), "Bench");
    EXPECT_EQ(placed.getTypeNameStringId(), 6041);

    cadBlockInst missing(&doc.document, 5, Location2(50.0, 40.0));
    EXPECT_EQ(missing.getBlockId(), -1) << "an empty slot changes nothing";
    EXPECT_EQ(missing.getBlock(), nullptr);
    EXPECT_EQ(missing.getTypeName(), "");

    cadBlockInst none(&doc.document, -1, Location2(50.0, 40.0));
    EXPECT_EQ(none.getAxis().getStart(), Location2(50.0, 40.0)) << "only the position is set";
    EXPECT_EQ(none.getBlock(), nullptr);

    // A block deleted from the list leaves the instance without one.
    cadBlockInst orphan(&doc.document, 2, Location2(0.0, 0.0));
    // The instance was placed while the block still existed. After the deletion it must answer
    // null and must not hand out a pointer from before.
    delete doc.block;
    EXPECT_EQ(orphan.getBlock(), nullptr);
    EXPECT_EQ(orphan.getTypeName(), "");
}

// Checks one mapping in three ways: block to plan against worked numbers, plan to block as its
// inverse, and the device transform against both steps done one after the other.
TEST(CadBlockInst, BlockPointsMapIntoThePlanAndBack)
{
    BlockDocument doc;
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    // Scaled 2 across and 3 along, its length axis along +x from (100, 50).
    instance.setAxis(pvector(Location2(100.0, 50.0), Vector2(1.0, 0.0, 60.0)));
    instance.setWidth(20.0);
    double widthScale = 0.0;
    double lengthScale = 0.0;
    // Starts at a value that is neither 0 nor 1, so the check for 0 shows that the call has
    // written it.
    int16_t mirrored = -1;
    EXPECT_TRUE(instance.getScaleFactors(widthScale, lengthScale, mirrored));
    // The factors are the instance's size over the block's: 20 / 10 = 2 across and 60 / 20 = 3
    // along.
    EXPECT_EQ(widthScale, 2.0);
    EXPECT_EQ(lengthScale, 3.0);
    EXPECT_EQ(mirrored, 0);

    struct Case {
        uint16_t flags;
        Location2 expected; // of the block point (1, 2)
    };
    // Block point (1, 2) lies 2 along the axis and 1 to its right. Scaled, that is 6 along +x,
    // giving x = 106, and 2 to the right of +x, which is towards -y, giving y = 48. Mirroring
    // changes only the side, so y becomes 52.
    for (const Case& c : {Case{0, Location2(106.0, 48.0)}, Case{cadBlockInst::kMirrored, Location2(106.0, 52.0)}}) {
        SCOPED_TRACE(c.flags);
        instance.setInstanceFlags(c.flags);
        const Location2 p = instance.blockToPlan(Location2(1.0, 2.0));
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
        int16_t nonUniform = -1;
        const Location2 back = instance.planToBlock(p, nonUniform);
        EXPECT_NEAR(back.x, 1.0, 1e-12);
        EXPECT_NEAR(back.y, 2.0, 1e-12);
        // The two factors, 2 and 3, differ, and the mapping back reports this through its second
        // argument.
        EXPECT_EQ(nonUniform, 1);
        // The device transform maps the block's points the same way.
        devTrans device;
        // Taken before the instance changes the device transform. Sending the plan point through
        // it gives the position that the combined transform has to reach straight from the block
        // point.
        const ::transform before = device.getTransform();
        instance.applyTransform(device);
        const Location2 expected = before.mapPoint(p);
        const Location2 mapped = device.planToDevice(Location2(1.0, 2.0));
        EXPECT_NEAR(mapped.x, expected.x, 1e-9);
        EXPECT_NEAR(mapped.y, expected.y, 1e-9);
    }

    // Without a block the mappings answer the origin.
    cadBlockInst lone(nullptr);
    int16_t nonUniform = -1;
    EXPECT_EQ(lone.blockToPlan(Location2(1.0, 2.0)), Location2(0.0, 0.0));
    EXPECT_EQ(lone.planToBlock(Location2(1.0, 2.0), nonUniform), Location2(0.0, 0.0));
    // The return value tells the caller that there are no factors to use.
    EXPECT_FALSE(lone.getScaleFactors(widthScale, lengthScale, mirrored));
}

// An instance is measured against the objects inside its block, and the distance comes back in
// plan units even though the objects lie in block units.
TEST(CadBlockInst, AnInstanceIsHitWhereItsContentsAreNotAcrossItsBox)
{
    BlockDocument doc;
    // Three times the block's size, its length along +y from (100, 50).
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    instance.setAxis(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 60.0)));
    instance.setWidth(30.0);
    // Takes the point in block coordinates and maps it into the plan, so the expected distance is
    // simply the distance in the block times the scale of 3. The callers take the absolute value
    // because the distance can carry a sign.
    const auto distanceAt = [&](const Location2& blockPoint, double tolerance) {
        FindInfo info(tolerance);
        info.mPoint = instance.blockToPlan(blockPoint);
        FindInfoResult result(&instance);
        instance.findHit(info, result);
        return result.mDistance;
    };
    // One block unit beside the line is three plan units away.
    EXPECT_NEAR(std::fabs(distanceAt(Location2(1.0, 2.0), 5.0)), 3.0, 1e-9);
    // Inside the box but four units from the line: twelve away, no hit
    // inside the box as a plain box would give.
    EXPECT_NEAR(std::fabs(distanceAt(Location2(4.0, 2.0), 5.0)), 12.0, 1e-9);

    // Nested: an outer block holding an instance of the first one 50 units
    // to the right, placed as it is.
    auto* outer = new cadBlock(&doc.document);
    outer->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 40.0)));
    outer->setWidth(120.0);
    // The inner instance has the block's own size and differs only by a shift of 50 in x. The
    // outer one repeats the box of its block and shifts nothing, so distances pass through both
    // unscaled.
    auto* inner = new cadBlockInst(&doc.document, 2, Location2(0.0, 0.0));
    inner->setAxis(pvector(Location2(50.0, 0.0), Vector2(0.0, 1.0, 20.0)));
    inner->setWidth(10.0);
    inner->setOwnerBlock(outer);
    outer->addContentObject(inner);
    doc.document.getGenInfo()->getCadBlocks().setAt(3, outer);
    outer->setPictureIndex(3);
    cadBlockInst placed(&doc.document, 3, Location2(0.0, 0.0));
    placed.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 40.0)));
    placed.setWidth(120.0);
    FindInfo near(5.0);
    // Mapped from the inside out, first by the inner and then by the outer instance: (2, 5)
    // becomes (52, 5) and stays there. The inner line is drawn at x = 50, hence the distance of 2.
    near.mPoint = placed.blockToPlan(inner->blockToPlan(Location2(2.0, 5.0)));
    EXPECT_NEAR(std::fabs(placed.contentsDistance(near)), 2.0, 1e-9) << "measured through both instances";

    // An instance whose block is gone tells it when measured and is never
    // hit.
    cadBlockInst orphan(&doc.document, 7, Location2(0.0, 0.0));
    testing_support::ReportWatch watch;
    FindInfo anywhere(5.0);
    // The plain call reports and throws when there is no block. The safe variant below answers
    // DBL_MAX instead, which can never beat a real distance when the nearest object is sought.
    EXPECT_THROW(orphan.contentsDistance(anywhere), NullCadBlockException);
    EXPECT_EQ(watch.countCode(272011801), 1);
    EXPECT_EQ(orphan.safeContentsDistance(anywhere), DBL_MAX);
}

// Measures the same point by walking the block's list and through the index, and then changes the
// list to see that the index does not keep an outdated answer.
TEST(CadBlock, TheSpatialIndexExistsOnlyWithSpacePartitioningAndFindsWhatTheWalkFinds)
{
    // The test switches a shared preference on and off; the guard keeps that from reaching other
    // tests.
    testing_support::PreferencesGuard preferences;
    BlockDocument doc;
    // Forty short lines along the block, 0.5 apart.
    for (int i = 1; i < 40; ++i) {
        // The line for i lands in slot i, since the fixture's own line holds slot 0. Slot 14 is
        // therefore the line at y = 7.0.
        doc.block->addObject(new Line(pvector(Location2(-4.0, 0.5 * i), Location2(-3.0, 0.5 * i))));
    }
    ASSERT_EQ(doc.block->getBlockList().size(), 40);
    getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
    EXPECT_EQ(doc.block->getSpatialIndex(), nullptr) << "its first line is in no identity space yet";
    // Puts the contents into an identity space. Until then no index was handed out, even with the
    // preference on.
    doc.block->registerContents();
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    instance.setAxis(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 20.0)));
    instance.setWidth(10.0);
    FindInfo info(2.0);
    // The instance has the block's size, so distances in the plan equal those in the block. The
    // point at y = 7.1 is 0.1 from the line at y = 7.0 and 0.4 from the one at y = 7.5.
    info.mPoint = instance.blockToPlan(Location2(-3.5, 7.1));

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, false);
    // Asking for the index to be built has no effect while the preference is off.
    doc.block->buildSpatialIndex();
    EXPECT_FALSE(doc.block->hasSpatialIndex());
    EXPECT_EQ(doc.block->getSpatialIndex(), nullptr);
    const double walked = instance.contentsDistance(info);
    EXPECT_NEAR(std::fabs(walked), 0.1, 1e-9);

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
    ASSERT_NE(doc.block->getSpatialIndex(), nullptr);
    EXPECT_EQ(doc.block->getSpatialIndex()->getGridSize(), 2) << "40 slots: two cells a side";
    // Compared exactly and not within a tolerance: both ways must reach the same line and measure
    // it alike.
    EXPECT_EQ(instance.contentsDistance(info), walked) << "the index hands out the nearest line too";

    // Replacing the nearest line by one far off: the index follows.
    CADObject* nearest = doc.block->getBlockList().getAt(14);
    ASSERT_NE(nearest, nullptr);
    // The replaced line is not freed by the call. It leaves the block and belongs to the caller
    // again, which is why the test deletes it.
    doc.block->replaceObjectAt(new Line(pvector(Location2(4.0, 0.0), Location2(4.0, 1.0))), 14);
    EXPECT_EQ(nearest->getPictureIndex(), CADObject::kInNoPicture) << "the old line leaves its slot";
    delete nearest;
    EXPECT_NEAR(std::fabs(instance.contentsDistance(info)), 0.4, 1e-9) << "the next line is the nearest now";

    // Past the end the list grows; an object with a slot keeps it.
    auto* far = new Line(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    // Slots 40 to 44 are left empty by this, so the size grows to 46 while the number of objects
    // only goes from 40 to 41.
    doc.block->replaceObjectAt(far, 45);
    EXPECT_EQ(doc.block->getBlockList().size(), 46);
    EXPECT_EQ(doc.block->getBlockList().getAt(45), far);
    doc.block->addObject(far);
    EXPECT_EQ(far->getPictureIndex(), 45) << "added again, it stays where it is";
    EXPECT_EQ(doc.block->getBlockList().countObjects(), 41);
}

// Two instances of one block count as the same although they stand 30 apart, so the position plays
// no part in the comparison. The mirror bit does, and a second mirroring clears it again.
TEST(CadBlockInst, MirroringTogglesTheBitAndTheMirrorBitTellsInstancesApart)
{
    BlockDocument doc;
    cadBlockInst a(&doc.document, 2, Location2(0.0, 0.0));
    cadBlockInst b(&doc.document, 2, Location2(30.0, 0.0));
    EXPECT_TRUE(a.isSameAs(&b));
    const pvector axis(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    b.mirror(axis);
    EXPECT_TRUE(b.isMirrored());
    EXPECT_FALSE(a.isSameAs(&b)) << "only the mirror bit differs";
    b.mirror(axis);
    EXPECT_FALSE(b.isMirrored());
    EXPECT_TRUE(a.isSameAs(&b));
    // Has a document but no block, which is enough to differ from an instance that names one.
    cadBlockInst none(&doc.document);
    EXPECT_FALSE(a.isSameAs(&none));
}

// Draws into a small pixel target and checks where the line ends up, which shows that the block's
// coordinates go through the instance's mapping before they are painted.
TEST(CadBlockInst, TheBlockIsDrawnWhereTheInstanceShowsIt)
{
    BlockDocument doc;
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    // The block's line (0, 0)-(0, 20) runs along the instance, twice as long.
    instance.setAxis(pvector(Location2(20.0, 40.0), Vector2(1.0, 0.0, 40.0)));
    draw_test::Scene scene(100, 80);
    scene.context.setTransform(devTrans());
    {
        // The layer and colour are selected for this scope only; drawing has to happen while the
        // selector is alive.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        instance.drawObject(scene.context);
    }
    const auto pixels = scene.target.painted();
    // The line runs from x = 20 to x = 60. The check stays two pixels clear of both ends, so
    // rounding there does not matter.
    for (int x = 22; x < 58; ++x) {
        EXPECT_EQ(pixels.count({x, 40}), 1u) << x;
    }
    EXPECT_EQ(pixels.count({0, 10}), 0u) << "not at the block's own place";
    // The line covers about 40 pixels. A box outline or a second copy of the line would go past
    // 50.
    EXPECT_LT(pixels.size(), 50u);

    // A block without contents of its own draws nothing.
    draw_test::Scene empty(100, 80);
    cadBlockInst none(&doc.document);
    none.drawObject(empty.context);
    EXPECT_TRUE(empty.target.painted().empty());
}

// The block contains an instance of itself, so following nested instances without a stop would
// never end. One line means that the block's contents were drawn by the outer instance and not
// again by the inner one.
TEST(CadBlockInst, ABlockThatHoldsItselfIsDrawnOnce)
{
    BlockDocument doc;
    auto* inner = new cadBlockInst(nullptr);
    // The block is handed over directly, since this instance has neither a document nor a number
    // to find it by.
    inner->setCachedBlock(doc.block, true);
    doc.block->addContentObject(inner);
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 10.0));
    draw_test::Layers layers;
    CountingContext context(&layers.mGroup);
    instance.drawObject(context);
    EXPECT_EQ(context.lines.size(), 1u);
}

// A block draws its objects group by group: one marked draw-first under
// the rest, one marked draw-last over them, the others in the block's order.
TEST(CadBlockInst, MarkedObjectsDrawFirstOrLast)
{
    BlockDocument doc;
    // The lines are added at x = 0, 1, 2 and 3, with the draw-last one before the draw-first one,
    // so the plain order of the list cannot pass for the right result.
    auto* last = new Line(pvector(Location2(1.0, 0.0), Location2(1.0, 20.0)));
    last->setExclusiveMarkB(true);
    doc.block->addContentObject(last);
    doc.block->addContentObject(new Line(pvector(Location2(2.0, 0.0), Location2(2.0, 20.0))));
    auto* first = new Line(pvector(Location2(3.0, 0.0), Location2(3.0, 20.0)));
    first->setExclusiveMarkA(true);
    doc.block->addContentObject(first);
    EXPECT_EQ(first->getDrawOrderGroup(), 1);
    EXPECT_EQ(last->getDrawOrderGroup(), 13);
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 10.0));
    draw_test::Layers layers;
    CountingContext context(&layers.mGroup);
    instance.drawObject(context);
    ASSERT_EQ(context.lines.size(), 4u);
    // The lines by their distance from the block's own line at x 0, drawn
    // second: 3 first, then 0 and 2 in the block's order, 1 last.
    const Location2 base = context.lines[1].first;
    std::vector<double> apart;
    for (const auto& line : context.lines) {
        apart.push_back(std::hypot(line.first.x - base.x, line.first.y - base.y));
    }
    // Guards the divisions below. Ratios are used because the device scale is unknown here but
    // cancels out: 3 / 2 = 1.5 for the line drawn first and 1 / 2 = 0.5 for the line drawn last.
    ASSERT_GT(apart[2], 0.0);
    EXPECT_NEAR(apart[0] / apart[2], 1.5, 1e-9);
    EXPECT_NEAR(apart[3] / apart[2], 0.5, 1e-9);
}

// Thinning leaves out objects at a regular step, either because the context draws in a single
// colour or because the instance asks for it by a level.
TEST(CadBlockInst, LargeBlocksAreThinnedInOutlineDrawing)
{
    BlockDocument doc;
    // Together with the fixture's own line this makes 2500 objects, at x = 0 to 2499.
    for (int i = 1; i < 2500; ++i) {
        doc.block->addContentObject(new Line(pvector(Location2(i, 0.0), Location2(i, 20.0))));
    }
    struct Case {
        bool singleColour;
        bool thin;
        int32_t level;
        size_t drawn;
    };
    // The counts follow from the step. Skipping two after each object draws numbers 0, 3, 6 up to
    // 2499, which is 2499 / 3 + 1 = 834. Skipping three draws 2500 / 4 = 625.
    const Case cases[] = {
        {false, false, 0, 2500}, // normal drawing draws every object
        {true, false, 0, 834},   // one in three: 2,500 / 1,000 skipped after each
        {false, true, 20, 625},  // thinned by level: three skipped
        {false, true, 100, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        cadBlockInst instance(&doc.document, 2, Location2(0.0, 10.0));
        instance.setThinning(c.thin, c.level);
        draw_test::Layers layers;
        CountingContext context(&layers.mGroup);
        context.setSingleColorMode(c.singleColour);
        instance.drawObject(context);
        EXPECT_EQ(context.lines.size(), c.drawn);
    }
}

// The recorder turns drawing calls into objects and hands them over as one block. The caller owns
// the block, and the recorder is empty afterwards.
TEST(CadBlockContext, DrawingCallsBecomeTheObjectsOfANewBlock)
{
    draw_test::Layers layers;
    cadBlockContext recorder(&layers.mGroup);
    EXPECT_EQ(recorder.makeBlock(), nullptr) << "nothing recorded";
    recorder.drawLine(Location2(-5.0, -10.0), Location2(5.0, -10.0));
    circleRecord circle;
    circle.centre = Location2(0.0, -4.0);
    circle.radius = 2.0;
    recorder.drawCircle(circle);
    recorder.drawArc(Location2(0.0, 0.0), 3.0, Location2(3.0, 0.0), Location2(0.0, 3.0), false);
    std::unique_ptr<cadBlock> block = recorder.makeBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getBlockList().countObjects(), 3);
    // The objects keep the order of the calls, told apart by their type numbers: first the line,
    // then the circle, then the arc.
    EXPECT_EQ(block->getBlockList().getAt(0)->which(), 31);
    EXPECT_EQ(block->getBlockList().getAt(1)->which(), 35);
    EXPECT_EQ(block->getBlockList().getAt(2)->which(), 40);
    EXPECT_EQ(recorder.recordedCount(), 0u);
    // The box holds what was drawn, its length axis along +y.
    EXPECT_NEAR(block->getWidth(), 10.0, 1e-9);
    EXPECT_EQ(block->getAxis().getVector().dy, 1.0);
    EXPECT_NEAR(block->getAxis().getStart().y, -10.0, 1e-9);
}

// Recording an instance makes a copy of it. The copy has to name the new block as its owner, or it
// would still refer to the block it was drawn from.
TEST(CadBlockContext, ARecordedInstanceBelongsToTheNewBlock)
{
    BlockDocument doc;
    cadBlock drawnFrom(&doc.document);
    auto* instance = new cadBlockInst(&doc.document, 2, Location2(0.0, 0.0));
    drawnFrom.addContentObject(instance);
    // Adding the instance to a block is what sets its owner; the checks at the end depend on this
    // starting point.
    ASSERT_EQ(instance->getOwnerBlock(), &drawnFrom);
    cadBlockContext recorder;
    recorder.drawBlockInstance(*instance);
    std::unique_ptr<cadBlock> block = recorder.makeBlock();
    ASSERT_NE(block, nullptr);
    auto* copy = dynamic_cast<cadBlockInst*>(block->getBlockList().getAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, instance);
    EXPECT_EQ(copy->getOwnerBlock(), block.get());
    EXPECT_EQ(instance->getOwnerBlock(), &drawnFrom) << "the drawn instance keeps its own";
}

// The colour is selected only while the shapes are recorded. The block is made after the selector
// has gone, so each object must have taken its colour at the time of the call.
TEST(CadBlockContext, RecordedShapesTakeTheContextsLayerAndAnExplicitColour)
{
    draw_test::Layers layers;
    cadBlockContext recorder(&layers.mGroup);
    {
        drawingContext::layerSelector layer(recorder, 0, 1, 0, rgbColor(200, 10, 30));
        circleRecord round;
        round.centre = Location2(5.0, 5.0);
        round.radius = 2.0;
        recorder.drawCircle(round);
        // The same two points with and without the reverse flag.
        recorder.drawArc(Location2(0.0, 0.0), 3.0, Location2(3.0, 0.0), Location2(0.0, 3.0), false);
        recorder.drawArc(Location2(0.0, 0.0), 3.0, Location2(3.0, 0.0), Location2(0.0, 3.0), true);
    }
    std::unique_ptr<cadBlock> block = recorder.makeBlock();
    ASSERT_NE(block, nullptr);
    auto* round = dynamic_cast<CADObject*>(block->getBlockList().getAt(0));
    ASSERT_NE(round, nullptr);
    // The circle's box runs along +x and starts at the middle of its left side: 5 - 2 = 3 in x, at
    // the centre's height. Length and width both equal the diameter of 4.
    EXPECT_EQ(round->getBox().getStart(), Location2(3.0, 5.0));
    EXPECT_EQ(round->getBox().getVector().dx, 1.0);
    EXPECT_EQ(round->getBox().getVector().dy, 0.0);
    EXPECT_DOUBLE_EQ(round->getBox().getLength(), 4.0);
    EXPECT_DOUBLE_EQ(dynamic_cast<BoxInterface*>(round)->getWidth(), 4.0);
    for (int32_t i = 0; i < 3; ++i) {
        auto* object = dynamic_cast<CADObject*>(block->getBlockList().getAt(i));
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->isColorByLayer()) << i;
        EXPECT_EQ(object->getColor(), rgbColor(200, 10, 30)) << i;
    }
    // A reversed arc runs its chord the other way: its ends swap.
    auto* forward = dynamic_cast<cirArc*>(block->getBlockList().getAt(1));
    auto* reversed = dynamic_cast<cirArc*>(block->getBlockList().getAt(2));
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(reversed, nullptr);
    EXPECT_NEAR(forward->getEndPoint(STARTV).distanceTo(Location2(3.0, 0.0)), 0.0, 1e-9);
    EXPECT_NEAR(reversed->getEndPoint(STARTV).distanceTo(Location2(0.0, 3.0)), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(forward->getRadius(), 3.0);
}

// The same text is recorded twice, once with width 0 for no limit and once with 30, and the
// resulting boxes are compared.
TEST(CadBlockContext, ATextWithoutAWidthIsMeasuredInAWideBox)
{
    BlockDocument doc;
    plan floor(&doc.document);
    cadBlockContext recorder(nullptr, &floor);
    textRecord one;
    one.position = Location2(10.0, 20.0);
    one.text = "A label that runs on and on without a break";
    one.size = 4.0;
    one.width = 0.0;
    recorder.drawText(one);
    textRecord narrow = one;
    narrow.width = 30.0;
    recorder.drawText(narrow);
    ASSERT_EQ(recorder.recordedCount(), 2u);
    std::unique_ptr<cadBlock> block = recorder.makeBlock();
    ASSERT_NE(block, nullptr);
    auto* wide = dynamic_cast<textObj*>(block->getBlockList().getAt(0));
    auto* wrapped = dynamic_cast<textObj*>(block->getBlockList().getAt(1));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(wrapped, nullptr);
    // Unwrapped on one line, the box as wide as the text; the narrow box
    // wraps it onto lines no wider than its width.
    const double margins = wide->getWidth() - wide->measureLine(one.text);
    EXPECT_GE(margins, 0.0);
    EXPECT_LT(margins, 4.0);
    EXPECT_LE(wrapped->getWidth(), 30.0 + margins + 1e-9);
    // The axis length grows with the number of lines, so a longer axis shows that the narrow text
    // was really wrapped.
    EXPECT_GT(wrapped->getAxis().getLength(), wide->getAxis().getLength());
    // Placed half its width along and its size up from the point.
    EXPECT_NEAR(wide->getAxis().getStart().x, 10.0 + wide->getWidth() / 2.0, 1e-9);
    EXPECT_NEAR(wide->getAxis().getStart().y, 24.0, 1e-9);
}

// The usage list is indexed by block number. A number outside the list is reported and leaves the
// counts untouched.
TEST(CadBlockInst, UsedBlocksAreMarkedByNumber)
{
    BlockDocument doc;
    std::vector<int16_t> usage(3, 0);
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    // Marks add up. The first call adds 4, the second adds 1 because a mark of 0 still counts as a
    // use, which gives 5.
    instance.markUsedBlocks(usage, 4);
    instance.markUsedBlocks(usage, 0);
    EXPECT_EQ(usage, (std::vector<int16_t>{0, 0, 5})) << "the mark, and at least 1";

    testing_support::ReportWatch watch(true);
    // 3 is the first number past the end of a list of three, and -1 lies before its start, so both
    // limits are tested.
    for (const int32_t id : {3, -1}) {
        cadBlockInst outside(&doc.document);
        outside.setBlockId(id);
        outside.markUsedBlocks(usage, 2);
    }
    EXPECT_EQ(watch.count("314007938"), 2);
    EXPECT_EQ(usage, (std::vector<int16_t>{0, 0, 5}));
}

// Each copy is compared with the block's own line sent through the instance's mapping, so the test
// needs no numbers of its own for turning, scaling and mirroring. Unequal scaling is refused
// unless it is forced.
TEST(CadBlockInst, ExplodedCopiesLieWhereTheInstanceDrawsTheBlock)
{
    struct Case {
        const char* what;
        double width;   // of the instance; the block is 10 wide, 20 long
        double length;
        bool mirrored;
        bool force;
        bool exploded;
    };
    const Case cases[] = {
        {"moved and turned", 10.0, 20.0, false, false, true},
        {"scaled 2 by 2", 20.0, 40.0, false, false, true},
        {"mirrored and scaled 2 by 2", 20.0, 40.0, true, false, true},
        {"scaled 2 by 3 with force", 20.0, 60.0, false, true, true},
        {"scaled 2 by 3 without force", 20.0, 60.0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockDocument doc;
        doc.block->addContentObject(new Line(pvector(Location2(1.0, 2.0), Location2(3.0, 7.0))));
        cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
        // (0.6, 0.8) is a direction of length 1 that lies on neither axis, so mixing up the x and
        // y parts would show.
        instance.setAxis(pvector(Location2(100.0, 50.0), Vector2(0.6, 0.8, c.length)));
        instance.setWidth(c.width);
        instance.setInstanceFlags(c.mirrored ? cadBlockInst::kMirrored : 0);

        testing_support::ReportWatch watch;
        // The vector already holds one entry. This tells appending apart from overwriting and is
        // why the copies start at index 1.
        std::vector<lobject*> out{nullptr};
        const int count = instance.explode(nullptr, out, c.force);
        // Takes over the copies so that they are freed at the end of the case; the leading null
        // entry is left out.
        std::vector<std::unique_ptr<lobject>> owned;
        for (size_t i = 1; i < out.size(); ++i) {
            owned.emplace_back(out[i]);
        }
        EXPECT_EQ(watch.countCode(272011622), c.exploded ? 0 : 1);
        if (!c.exploded) {
            // A refusal answers 0 even though the vector still has one entry, whereas success
            // answers the full size of the vector, including what it held before.
            EXPECT_EQ(count, 0);
            EXPECT_EQ(out.size(), 1u) << "nothing added";
            continue;
        }
        ASSERT_EQ(count, 3) << "appended after what the vector held";
        ASSERT_EQ(out.size(), 3u);
        const SparsePtrArray<CADObject*>& list = doc.block->getBlockList();
        for (int32_t i = 0; i < 2; ++i) {
            const auto* copy = dynamic_cast<const Line*>(out[static_cast<size_t>(i) + 1]);
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, list.getAt(i)) << "a copy, not the block's own object";
            const pvector& own = list.getAt(i)->getBox();
            const Location2 start = instance.blockToPlan(own.getStart());
            const Location2 end = instance.blockToPlan(own.getEndPoint(ENDV));
            EXPECT_NEAR(copy->getBox().getStart().x, start.x, 1e-9) << i;
            EXPECT_NEAR(copy->getBox().getStart().y, start.y, 1e-9) << i;
            EXPECT_NEAR(copy->getBox().getEndPoint(ENDV).x, end.x, 1e-9) << i;
            EXPECT_NEAR(copy->getBox().getEndPoint(ENDV).y, end.y, 1e-9) << i;
        }
        // The block keeps its own objects where they were.
        EXPECT_EQ(list.getAt(1)->getBox().getStart(), Location2(1.0, 2.0));
    }

    // Without a block nothing is exploded.
    cadBlockInst none(nullptr);
    std::vector<lobject*> out;
    EXPECT_EQ(none.explode(nullptr, out, true), 0);
    EXPECT_TRUE(out.empty());
}

// Solids are gathered through nested instances and widen the height of the bounds. Elevation is
// the top of a slab: the low one reaches from 30 down to -20 and the high one from 100 down to 90.
TEST(CadBlockInst, SolidsOfNestedBlocksGiveTheInstanceItsHeight)
{
    BlockDocument doc;
    auto* low = new Slab;
    low->setElevation(30.0);
    low->setThickness(50.0);
    doc.block->addContentObject(low);
    auto* inner = new cadBlock(&doc.document);
    inner->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 5.0)));
    inner->setWidth(5.0);
    auto* high = new Slab;
    high->setElevation(100.0);
    high->setThickness(10.0);
    inner->addContentObject(high);
    doc.document.getGenInfo()->getCadBlocks().setAt(3, inner);
    auto* nested = new cadBlockInst(nullptr);
    nested->setBlockId(3);
    // The nested instance has no document of its own. Block 3 is found by way of the block that
    // owns the instance.
    nested->setOwnerBlock(doc.block);
    doc.block->addContentObject(nested);

    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    std::vector<Slab*> solids;
    instance.collectSolids(solids);
    EXPECT_EQ(solids, (std::vector<Slab*>{low, high}));

    BoundingBox all;
    instance.addToBounds(nullptr, all);
    EXPECT_EQ(all.minZ, -20.0);
    EXPECT_EQ(all.maxZ, 100.0);
    // The plan part comes from the instance's own box, centred on (0, 0): half the width of 10 to
    // the left, and half the length of 20 upwards.
    EXPECT_EQ(all.minX, -5.0);
    EXPECT_EQ(all.maxY, 10.0);
    BoundingBox plan(1);
    instance.addToBounds(nullptr, plan);
    EXPECT_EQ(plan.minZ, 0.0) << "a plan-only request takes no heights";
    EXPECT_EQ(plan.maxZ, 0.0);

    std::vector<lobject*> objects;
    instance.collectAllObjects(objects);
    // The walk goes depth first: the block's line, the low slab, the nested instance itself, and
    // right after it the contents of its block.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[1], low);
    EXPECT_EQ(objects[2], nested);
    EXPECT_EQ(objects[3], high);
    // Objects already there end the walk at once.
    instance.collectAllObjects(objects);
    EXPECT_EQ(objects.size(), 4u);

    // Without a block only the box counts.
    cadBlockInst none(&doc.document);
    BoundingBox lone;
    none.addToBounds(nullptr, lone);
    EXPECT_EQ(lone.minZ, 0.0);
    EXPECT_EQ(lone.maxZ, 0.0);
}

// The slab sits before the looping instance, so it has been collected by the time the loop is
// noticed. The loop is reported and cut, and the result so far is kept.
TEST(CadBlockInst, CollectingFromABlockThatHoldsItselfBreaksTheLoopOnce)
{
    BlockDocument doc;
    auto* slab = new Slab;
    slab->setElevation(10.0);
    doc.block->addContentObject(slab);
    auto* loop = new cadBlockInst(nullptr);
    loop->setBlockId(2);
    loop->setOwnerBlock(doc.block);
    doc.block->addContentObject(loop);
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    testing_support::ReportWatch watch;
    std::vector<Slab*> solids;
    instance.collectSolids(solids);
    EXPECT_EQ(solids, (std::vector<Slab*>{slab}));
    EXPECT_EQ(watch.countCode(272032149), 1);
    EXPECT_EQ(loop->getBlock(), nullptr) << "the nested instance that closed the loop is detached";
    instance.collectSolids(solids);
    // Still one report after a second walk: the nested instance has no block any more, so there is
    // no loop left to find.
    EXPECT_EQ(watch.countCode(272032149), 1);
}

// Copies made for a plan must be able to stand on their own there: managed by the plan's document
// and no longer tied to the block they came from.
TEST(CadBlockInst, ExplodedCopiesJoinTheTargetPlansDocument)
{
    BlockDocument doc;
    auto* inner = new cadBlock(&doc.document);
    inner->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 5.0)));
    inner->setWidth(5.0);
    doc.document.getGenInfo()->getCadBlocks().setAt(3, inner);
    auto* nested = new cadBlockInst(nullptr);
    nested->setBlockId(3);
    nested->setOwnerBlock(doc.block);
    doc.block->addContentObject(nested);
    doc.block->registerContents();
    // Dimension lines are kept in a list apart from the block's other objects. Exploding copies
    // them too, after the objects, which makes this the third entry.
    doc.block->getDimensionList().setAt(0, new dimenLine(nullptr, nullptr));

    plan floor(&doc.document);
    cadBlockInst instance(&doc.document, 2, Location2(0.0, 0.0));
    std::vector<lobject*> out;
    ASSERT_EQ(instance.explode(&floor, out, false), 3);
    // The vector started empty this time, so each entry is a copy to be freed.
    std::vector<std::unique_ptr<lobject>> owned(out.begin(), out.end());
    for (const lobject* copy : {out[0], out[1]}) {
        const auto* managed = dynamic_cast<const ManagedObject*>(copy);
        ASSERT_NE(managed, nullptr);
        ASSERT_TRUE(managed->hasManager());
        EXPECT_EQ(&managed->getManager(), &doc.document) << copy->which();
    }
    const auto* nestedCopy = dynamic_cast<const cadBlockInst*>(out[1]);
    ASSERT_NE(nestedCopy, nullptr);
    EXPECT_EQ(nestedCopy->getOwnerBlock(), nullptr) << "no longer inside the block";
    // With the owner gone, number 3 has to be found through the document itself.
    EXPECT_EQ(nestedCopy->getBlock(), inner) << "still names its block in the document";
    EXPECT_NE(dynamic_cast<const dimenLine*>(out[2]), nullptr);
}
