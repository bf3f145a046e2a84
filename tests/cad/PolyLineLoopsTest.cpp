// Closed polylines with further loops, their copies, the polylines with
// heights and the stream record of the family.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "common/TestSupport.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::loopsOf;

namespace {

// Builds a closed square of four edges from its lower left corner: up, right, down, and back by
// closing. With y upwards that is clockwise, which later tests see as a positive signed area, so
// the corner order matters. The caller owns the result.
std::unique_ptr<polyLineS2> squareInPolyLineLoops(double x, double y, double size)
{
    return chain<polyLineS2>({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}}, true);
}

} // namespace

TEST(PolyLineLoops, AddFirstOrLastAndUnlink)
{
    auto outer = squareInPolyLineLoops(0, 0, 10);
    // Each loop is released from its unique_ptr before linking, because the chain holds raw
    // pointers. The test keeps a, b and c only to look at the loops and to unlink them.
    polyLineS2* a = squareInPolyLineLoops(1, 1, 1).release();
    polyLineS2* b = squareInPolyLineLoops(3, 3, 1).release();
    polyLineS2* c = squareInPolyLineLoops(5, 5, 1).release();
    // The flag picks the end of the chain: true appends, false puts the loop directly after the
    // outer polyline. Adding a and b at the end and then c at the front therefore gives c, a, b.
    EXPECT_TRUE(outer->addContained(a, true));
    EXPECT_TRUE(outer->addContained(b, true));
    EXPECT_TRUE(outer->addContained(c, false));
    EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{c, a, b}));
    EXPECT_EQ(outer->countHoles(), 3);
    for (polyLineS* loop : {a, b, c}) {
        EXPECT_TRUE(loop->isContained());
        EXPECT_EQ(loop->getContainer(), outer.get());
        EXPECT_EQ(loop->countHoles(), 0);
    }
    // An outer polyline names itself as its container, so getContainer cannot tell an outline from
    // a loop; isContained can.
    EXPECT_FALSE(outer->isContained());
    EXPECT_EQ(outer->getContainer(), outer.get());
    // The step backwards passes through the outer polyline: the first loop has the outline before
    // it, and only the outline has nothing before it.
    EXPECT_EQ(a->getLoopBefore(), c);
    EXPECT_EQ(c->getLoopBefore(), outer.get());
    EXPECT_EQ(outer->getLoopBefore(), nullptr);

    // Unlinking returns 1 and does not destroy the loop, so the test has to own it again. A second
    // call on the now free loop changes nothing and returns 0.
    EXPECT_EQ(a->removeFromContainer(), 1);
    std::unique_ptr<polyLineS2> freed(a);
    EXPECT_FALSE(a->isContained());
    EXPECT_EQ(a->getNextLoop(), nullptr);
    EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{c, b}));
    EXPECT_EQ(a->removeFromContainer(), 0);

    // Unlike removeFromContainer, this ends the loop's life as well, so c must not be used after
    // it.
    outer->deleteLoop(c);
    EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{b}));
    // A loop deleted on its own leaves the chain.
    delete b;
    EXPECT_EQ(outer->getNextLoop(), nullptr);
}

TEST(PolyLineLoops, AnOutlineTakenIntoAPictureJoinsItsDocumentWithEveryHoleAndEdgeInChainOrder)
{
    // Taken in as the outline alone (its holes stay out of the slots) and
    // as the outline that brings its holes into slots of their own.
    for (const int16_t flag : {int16_t(1), int16_t(0)}) {
        Document document;
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // Declared after the document, so it is destroyed before the plan it was built on.
        picture drawing(document.getFloorPlan(1));
        std::unique_ptr<polyLineS2> outer = squareInPolyLineLoops(0, 0, 100);
        // The raw pointers are collected in chain order before the outline is released, so that
        // the loops can still be checked in that order once the picture has them.
        std::vector<polyLineS*> loops{outer.get()};
        for (int k = 0; k < 6; ++k) {
            // The holes start at x = 5, 20, 35, 50, 65 and 80 and are 10 wide, so the last ends at
            // 90: all lie apart from each other and inside the outline of 100.
            polyLineS2* hole = squareInPolyLineLoops(5.0 + 15.0 * k, 5.0, 10.0).release();
            outer->linkAsLoop(hole);
            loops.push_back(hole);
        }
        ASSERT_GE(drawing.addObject(outer.release(), 0, flag), 0);
        // The ids follow the chain: each loop, then its edges, then the next
        // loop.
        uint32_t last = 0;
        // The very first id has no predecessor, so it is accepted whatever its value, even 0. From
        // then on each id must be strictly greater than the last, though gaps are allowed. Seven
        // loops with four edges each give 35 ids per flag.
        bool first = true;
        for (size_t i = 0; i < loops.size(); ++i) {
            std::vector<const CADObject*> parts{loops[i]};
            for (const Line* edge : loops[i]->getEdges()) {
                parts.push_back(edge);
            }
            for (const CADObject* part : parts) {
                ASSERT_TRUE(part->hasManager()) << "flag " << flag << " loop " << i;
                EXPECT_EQ(&part->getManager(), &document) << "flag " << flag << " loop " << i;
                const uint32_t id = part->getID().value();
                EXPECT_TRUE(first || id > last) << "flag " << flag << " loop " << i;
                last = id;
                first = false;
            }
            // This holds for both flags: a hole without a slot of its own still knows its picture.
            EXPECT_EQ(loops[i]->getPicture(), &drawing) << "flag " << flag << " loop " << i;
        }
    }
}

TEST(PolyLineLoops, RefusedLinks)
{
    auto outer = squareInPolyLineLoops(0, 0, 10);
    auto withLoops = squareInPolyLineLoops(20, 0, 10);
    ASSERT_TRUE(withLoops->linkAsLoop(squareInPolyLineLoops(21, 1, 1).release()));
    EXPECT_FALSE(outer->addContained(nullptr, true));
    // A polyline linked to itself would make the chain a ring, and walking it to the null at its
    // end would never finish.
    EXPECT_FALSE(outer->addContained(outer.get(), true));
    EXPECT_FALSE(outer->addContained(withLoops.get(), true)) << "it has loops of its own";
    polyLineS* loop = withLoops->getNextLoop();
    // The square belongs to a temporary that dies at the end of this statement. That works only
    // because a refused link keeps no pointer to it.
    EXPECT_FALSE(loop->addContained(squareInPolyLineLoops(22, 2, 1).get(), true)) << "a loop takes no loops";
    // A loop moves from one chain to another.
    EXPECT_TRUE(outer->addContained(loop, true));
    // Linking takes the loop out of its old chain without a removeFromContainer call beforehand.
    // Otherwise two chains would claim the same loop.
    EXPECT_EQ(withLoops->getNextLoop(), nullptr);
    EXPECT_EQ(loop->getContainer(), outer.get());
}

TEST(PolyLineLoops, CopiesCarryTheirLoopsWhenAsked)
{
    auto outer = squareInPolyLineLoops(0, 0, 10);
    outer->setElevation(96);
    outer->setThickness(4);
    outer->setPolyType(3);
    outer->linkAsLoop(squareInPolyLineLoops(2, 2, 2).release());
    outer->linkAsLoop(squareInPolyLineLoops(6, 6, 2).release());

    // The second argument asks for the loops and the third for the edges; the two are independent,
    // as the copies of a single loop below show.
    const polyLineS2 full(*outer, true, true);
    ASSERT_EQ(full.countHoles(), 2);
    EXPECT_EQ(full.numEdges(), 4);
    EXPECT_EQ(full.getElevation(), 96);
    EXPECT_EQ(full.getThickness(), 4);
    EXPECT_EQ(full.getPolyType(), 3);
    EXPECT_TRUE(full.isClosed());
    // The copied loops must point at the copy, not at the source, and must keep their concrete
    // type.
    for (polyLineS* loop : loopsOf(full)) {
        EXPECT_EQ(loop->getContainer(), &full);
        EXPECT_EQ(loop->numEdges(), 4);
        EXPECT_NE(dynamic_cast<polyLineS2*>(loop), nullptr);
    }
    EXPECT_NE(full.getNextLoop(), outer->getNextLoop());

    // Without loops and edges the polyline's own state is still copied: it is closed although it
    // has no edge.
    const polyLineS2 bare(*outer, false, false);
    EXPECT_EQ(bare.countHoles(), 0);
    EXPECT_EQ(bare.numEdges(), 0);
    EXPECT_TRUE(bare.isClosed());

    // A loop has no loops of its own: the loops after it in the chain belong
    // to its outer polyline and are not copied with it.
    polyLineS* firstLoop = outer->getNextLoop();
    for (bool withHoles : {true, false}) {
        const polyLineS2 loopCopy(*static_cast<polyLineS2*>(firstLoop), withHoles, true);
        EXPECT_EQ(loopCopy.getNextLoop(), nullptr) << withHoles;
        EXPECT_FALSE(loopCopy.isContained());
        EXPECT_EQ(loopCopy.numEdges(), 4);
    }
    std::unique_ptr<lobject> loopClone(firstLoop->clone());
    ASSERT_NE(loopClone, nullptr);
    EXPECT_EQ(static_cast<polyLineS*>(loopClone.get())->getNextLoop(), nullptr);
    // Copying and cloning a loop leaves the source chain as it was.
    EXPECT_EQ(outer->countHoles(), 2);

    // A polyline of the base type can also be the source. Its edges are duplicated, so the two
    // objects never share a Line.
    polyLine plain;
    plain.appendEdge(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    const polyLineS fromPlain(plain);
    EXPECT_EQ(fromPlain.numEdges(), 1);
    EXPECT_NE(&fromPlain.getLine(0), &plain.getLine(0));
}

TEST(PolyLineS2, NewOnesAreClosedAndCopiesFollowTheirSource)
{
    // The two types differ in their default: polyLineS2 starts closed, polyLineS open. A copy
    // takes the state of its source instead, so the polyLineS2 made from an open chain stays open.
    EXPECT_TRUE(polyLineS2().isClosed());
    EXPECT_FALSE(polyLineS().isClosed());
    auto open = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    const polyLineS2 fromOpen(*open);
    EXPECT_FALSE(fromOpen.isClosed());
    EXPECT_EQ(fromOpen.numEdges(), 2);
    // Only an open polyline holds references.
    EXPECT_TRUE(open->canBeRelativeReferenceOwner());
    // Here an edge is asked, not the polyline: an edge inside a polyline is no reference owner
    // even when that polyline is open.
    EXPECT_FALSE(fromOpen.getLine(0).canBeRelativeReferenceOwner());
    // The answer follows the current closed state, so it changes on the same object as soon as it
    // is closed.
    open->setClosed(true);
    EXPECT_FALSE(open->canBeRelativeReferenceOwner());
}

TEST(PolyLineS2, FirstDirectionAndVertex)
{
    auto poly = chain<polyLineS2>({{2, 3}, {2, 7}, {5, 7}}, false);
    EXPECT_EQ(poly->getVertex0(), Location2(2, 3));
    // The first edge runs from (2, 3) to (2, 7). Its vector (0, 4) divided by its length 4 gives
    // the unit direction (0, 1).
    const Vector2 d = poly->getFirstDirection();
    EXPECT_DOUBLE_EQ(d.dx, 0.0);
    EXPECT_DOUBLE_EQ(d.dy, 1.0);
    // With no edge to ask, both calls fall back to fixed values, the origin and a direction with
    // dx = 1, so callers need no check for an empty polyline.
    polyLineS2 empty;
    EXPECT_EQ(empty.getVertex0(), Location2(0, 0));
    EXPECT_DOUBLE_EQ(empty.getFirstDirection().dx, 1.0);
}

TEST(PolyLineS, MakeOfType)
{
    std::unique_ptr<polyLineS> s2(polyLineS::makeOfType(49));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->which(), 49);
    EXPECT_NE(dynamic_cast<polyLineS2*>(s2.get()), nullptr);

    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    // The count taken before the call limits the check to reports made by it. An unknown type
    // gives null and exactly one report, which must contain the number searched for below.
    const size_t before = getMessagingSystem().recordCount();
    EXPECT_EQ(polyLineS::makeOfType(31), nullptr);
    const auto reports = object_test::reportsSince(before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("314011606"), std::string::npos) << reports[0].text;
}

TEST(PolyLineStream, ClosedPolylineWithLoopsRoundTrips)
{
    auto outer = squareInPolyLineLoops(0, 0, 10);
    outer->setElevation(120.5);
    outer->setThickness(6);
    outer->setPolyType(4);
    outer->getLine(1).setTag(77); // not stored
    auto first = squareInPolyLineLoops(2, 2, 2);
    // Only the first loop is marked as a hole. Linking does not set the mark, so reading back one
    // true and one false shows that it is stored for each loop.
    first->setHole(true);
    outer->linkAsLoop(first.release());
    outer->linkAsLoop(squareInPolyLineLoops(6, 6, 3).release());
    // Asking for the area before writing caches it, and a cached area becomes part of the record.
    const double area = outer->getSignedArea();

    object_test::FileLikeStream onFile;
    memoryBufferIOStream undo;
    undo.setCompactObjects(true);
    // The cast gives both list entries the same pointer type, which the initializer list needs.
    // The reader below must match the writer in stream kind and compact setting, or the bytes
    // would be taken apart differently.
    for (memoryBufferIOStream* out : {static_cast<memoryBufferIOStream*>(&onFile), &undo}) {
        outer->writeObject(*out);
        std::unique_ptr<memoryBufferIOStream> in;
        if (out == &onFile) {
            in = std::make_unique<object_test::FileLikeStream>(out->bytes());
        } else {
            in = std::make_unique<memoryBufferIOStream>(out->bytes());
            in->setCompactObjects(true);
        }
        std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(*in));
        ASSERT_NE(back, nullptr);
        // Nothing may be left over: a record read too short would shift everything stored after
        // it.
        EXPECT_EQ(in->remaining(), 0u);
        EXPECT_TRUE(back->isClosed());
        ASSERT_EQ(back->numEdges(), 4);
        for (int i = 0; i < 4; ++i) {
            // Besides the geometry, each edge must get back its index and its owner, which point
            // into the new polyline.
            EXPECT_EQ(back->getLine(i).getStart(), outer->getLine(i).getStart());
            EXPECT_EQ(back->getLine(i).getEndPoint(ENDV), outer->getLine(i).getEndPoint(ENDV));
            EXPECT_EQ(back->getLine(i).getListIndex(), i);
            EXPECT_EQ(back->getLine(i).getOwnerPolyLine(), back.get());
        }
        EXPECT_EQ(back->getLine(1).getTag(), 0);
        EXPECT_EQ(back->getElevation(), 120.5);
        EXPECT_EQ(back->getThickness(), 6);
        EXPECT_EQ(back->getPolyType(), 4);
        EXPECT_DOUBLE_EQ(back->getSignedArea(), area);
        const std::vector<polyLineS*> loops = loopsOf(*back);
        ASSERT_EQ(loops.size(), 2u);
        EXPECT_TRUE(loops[0]->isHole());
        EXPECT_FALSE(loops[1]->isHole());
        for (polyLineS* loop : loops) {
            EXPECT_EQ(loop->getContainer(), back.get());
            EXPECT_EQ(loop->numEdges(), 4);
            EXPECT_EQ(loop->which(), 49);
        }
        EXPECT_EQ(loops[1]->getLine(0).getStart(), Location2(6, 6));
        // The point (7, 7) lies in the second loop, which spans 6 to 9, and so is outside the
        // region although that loop is not marked as a hole. The point (1, 5) is inside the
        // outline and clear of both loops.
        EXPECT_FALSE(back->isInsideRegion({7, 7}));
        EXPECT_TRUE(back->isInsideRegion({1, 5}));

        // What was read writes the same bytes again.
        std::unique_ptr<memoryBufferIOStream> again =
            out == &onFile ? std::make_unique<object_test::FileLikeStream>() : std::make_unique<memoryBufferIOStream>();
        // The compact setting shapes the bytes, so it has to be the same for the comparison to
        // hold.
        again->setCompactObjects(out->isCompactObjects());
        back->writeObject(*again);
        EXPECT_EQ(again->bytes(), out->bytes());
    }
}

TEST(PolyLineStream, ManyHolesReadBackInOrderIntoOneChain)
{
    auto outer = squareInPolyLineLoops(0, 0, 10000);
    constexpr int kHoles = 2000;
    for (int i = 0; i < kHoles; ++i) {
        // Unit squares in rows of 100, two units apart. Loop 205, for example, starts at (11, 5).
        // Each start point is unique, so it identifies the loop when the order is checked after
        // reading.
        outer->linkAsLoop(squareInPolyLineLoops(1 + 2 * (i % 100), 1 + 2 * (i / 100), 1).release());
    }
    memoryBufferIOStream out;
    outer->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    const std::vector<polyLineS*> loops = loopsOf(*back);
    ASSERT_EQ(loops.size(), size_t(kHoles));
    for (int i = 0; i < kHoles; ++i) {
        EXPECT_EQ(loops[size_t(i)]->getContainer(), back.get());
        // Checks the chain backwards too: the first loop leads to the outline and every other one
        // to its neighbour.
        EXPECT_EQ(loops[size_t(i)]->getLoopBefore(), i == 0 ? back.get() : loops[size_t(i) - 1]);
        EXPECT_EQ(loops[size_t(i)]->getLine(0).getStart(), Location2(1 + 2 * (i % 100), 1 + 2 * (i / 100)));
    }
}

namespace {

// The record of a plain polyline whose holes nest the given number of levels
// deep, each hole's record inside the one before it.
std::vector<uint8_t> holesNested(int levels)
{
    polyLineS empty;
    memoryBufferIOStream one;
    // write gives the bare record that read takes, whereas writeObject pairs with readTypedObject.
    empty.write(one);
    const std::vector<uint8_t> last = one.bytes(); // ends with "no hole follows"
    // Dropping the final flag leaves the record open for a hole. With levels = 2 the bytes are two
    // open records and one complete one: the outline, its hole and one more hole, so the number of
    // holes equals levels.
    std::vector<uint8_t> level(last.begin(), last.end() - 1);
    level.insert(level.end(), {1, 48, 0}); // a hole follows, type 48
    std::vector<uint8_t> bytes;
    for (int i = 0; i < levels; ++i) {
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    bytes.insert(bytes.end(), last.begin(), last.end());
    return bytes;
}

} // namespace

TEST(PolyLineStream, HolesNestedBeyondAnyPlausibleCountAreRefused)
{
    // Each hole's record sits inside the record of the loop before it; a
    // damaged record that nests on and on is refused as bad data.
    memoryBufferIOStream in(holesNested(30000));
    polyLineS back;
    try {
        back.read(in);
        FAIL() << "the record was taken";
    } catch (const baseIOStream::exception& failure) {
        EXPECT_EQ(failure.getCode(), baseIOStream::kBadData);
    }
}

TEST(PolyLineStream, HolesNestedDeeperThanASmallThreadStackHoldsAreRefusedThere)
{
    // 15000 levels are below the count limit and fit the main stack of 8 MB,
    // but not a loader thread's 256 KB: there the record is refused as bad
    // data instead of overflowing the stack.
    struct Case {
        int levels;
        bool taken;
    };
    // The 50 levels are the counter-check: they show that the small stack can read a modest
    // nesting, so the refusal of 15000 comes from the depth and not from the thread.
    const Case cases[] = {{15000, false}, {50, true}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = holesNested(c.levels);
        // Tells a run that reached the end of the thread's work from one that broke off earlier.
        // The results are carried out by reference and judged after the thread is done.
        bool finished = false;
        bool taken = false;
        int code = 0;
        size_t loops = 0;
        ASSERT_TRUE(testing_support::runOnThreadWithStack(256 * 1024, [&] {
            memoryBufferIOStream in(bytes);
            polyLineS back;
            try {
                back.read(in);
                taken = true;
                // Counted inside the thread because the polyline lives on its stack. The nested
                // records end up as one flat chain, one loop for each level.
                for (polyLineS* loop = back.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    ++loops;
                }
            } catch (const baseIOStream::exception& failure) {
                code = failure.getCode();
            }
            finished = true;
        }));
        EXPECT_TRUE(finished) << c.levels;
        EXPECT_EQ(taken, c.taken) << c.levels;
        if (c.taken) {
            EXPECT_EQ(loops, size_t(c.levels));
        } else {
            EXPECT_EQ(code, baseIOStream::kBadData) << c.levels;
        }
    }
}

TEST(PolyLineStream, EdgesNestedOnAndOnAreRefusedWithoutCrashing)
{
    // A damaged record whose one edge is a polyline whose one edge is a
    // polyline, and so on: each level is read inside the one before it.
    polyLine empty;
    memoryBufferIOStream one;
    empty.write(one);
    const std::vector<uint8_t> last = one.bytes(); // ends with an edge count of 0
    // Cuts off the four bytes of the edge count, which the next line replaces with a count of 1,
    // low byte first, and the two bytes of the type.
    std::vector<uint8_t> level(last.begin(), last.end() - 4);
    level.insert(level.end(), {1, 0, 0, 0, 36, 0}); // one edge follows, of type 36
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    bytes.insert(bytes.end(), last.begin(), last.end());
    MessageModeGuard guard(kModeLogOnly);
    memoryBufferIOStream in(bytes);
    polyLine back;
    // Both outcomes are accepted: read may return or may throw, but then only with the bad data
    // code. Either way the polyline must end up without edges.
    try {
        back.read(in);
    } catch (const baseIOStream::exception& failure) {
        EXPECT_EQ(failure.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(back.numEdges(), 0) << "no polyline is taken as an edge";
}

TEST(PolyLineStream, StoredAreaIsKeptWhenTheEdgesConfirmItAndReplacedWhenNot)
{
    auto outline = squareInPolyLineLoops(0, 0, 7);
    ASSERT_DOUBLE_EQ(outline->getSignedArea(), 49.0); // cached, and so stored

    memoryBufferIOStream out;
    outline->writeObject(out);
    const std::vector<uint8_t> good = out.bytes();
    // The damaged copy stores the area turned round.
    std::vector<uint8_t> bad = good;
    const double area = 49.0;
    const double turned = -49.0;
    uint8_t stored[8];
    uint8_t damaged[8];
    std::memcpy(stored, &area, 8);
    std::memcpy(damaged, &turned, 8);
    // Finds the area by its byte pattern instead of a fixed offset. The second search makes sure
    // the pattern occurs only once, so that the change hits the area and no other value.
    auto at = std::search(bad.begin(), bad.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(at, bad.end());
    ASSERT_EQ(std::search(at + 1, bad.end(), std::begin(stored), std::end(stored)), bad.end());
    std::copy(std::begin(damaged), std::end(damaged), at);

    for (const bool damagedCopy : {false, true}) {
        memoryBufferIOStream in(damagedCopy ? bad : good);
        std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
        ASSERT_NE(back, nullptr);
        if (!damagedCopy) {
            // A confirmed area stays stored: what was read writes the same
            // bytes again before anyone asks for the area.
            memoryBufferIOStream again;
            // This has to come before getSignedArea below, because asking for the area would cache
            // it and hide that reading had dropped it.
            back->writeObject(again);
            EXPECT_EQ(again.bytes(), good);
        }
        // For the damaged copy the stored -49 disagrees with the edges, so the value worked out
        // from them, 7 * 7 = 49, must win.
        EXPECT_DOUBLE_EQ(back->getSignedArea(), 49.0) << damagedCopy;
        // False means nothing was turned round. The unchanged start point of the first edge
        // confirms that a wrong stored sign does not reverse a correct outline.
        EXPECT_FALSE(back->fixOrientation()) << "the outline runs clockwise already";
        EXPECT_EQ(back->getLine(0).getStart(), Location2(0, 0));
    }
}
