// Hole chains, the edge walk, containment, polylines with heights and
// holes found in a list of loops.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineRecordBytes.h"
#include "PolyLineTestSupport.h"

using cad_test::Bytes;
using poly_bytes::heightsHead;
using poly_test::chain;
using poly_test::loopsOf;
using poly_test::square;

namespace {

// Collects the list index of each edge the iterator returns, in walk order. The iterator comes in
// by value, so the caller's own copy keeps its position.
std::vector<int32_t> walk(polyLineIterator it)
{
    std::vector<int32_t> indices;
    while (Line* edge = it.next()) {
        indices.push_back(edge->getListIndex());
        // A walk that ran round a closed polyline without stopping would loop here for good. The
        // break comes after 21 indices, and the next() call below then returns an edge and fails
        // the test instead of hanging it.
        if (indices.size() > 20) {
            break;
        }
    }
    EXPECT_EQ(it.next(), nullptr) << "ended for good";
    return indices;
}

// Returns the object as a framed record, as writeObject lays it out: a header with the record's
// length at offset 4, then the body. Tests that call write() directly get the body without that
// header, so offsets differ between the two forms.
std::vector<uint8_t> writtenObject(lobject& object)
{
    object_test::FileLikeStream out;
    object.writeObject(out);
    return out.bytes();
}

} // namespace

TEST(PolyLineChain, ThreeHolesRoundTripInOrder)
{
    auto outer = square(0, 0, 20);
    for (int i = 0; i < 3; ++i) {
        // release() gives the hole up to the outer polyline, so the test must not delete it. The
        // holes start at x = 2, 7 and 12 and are 3 wide, so they stay apart and each can be told
        // by its first point after the round trip.
        ASSERT_TRUE(outer->addContained(square(2 + 5 * i, 2, 3).release(), true));
    }
    object_test::FileLikeStream in(writtenObject(*outer));
    std::unique_ptr<polyLineS> back(readTypedObject<polyLineS>(in));
    ASSERT_NE(back, nullptr);
    const std::vector<polyLineS*> loops = loopsOf(*back);
    ASSERT_EQ(loops.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loops[size_t(i)]->getLine(0).getStart(), Location2(2 + 5 * i, 2)) << i;
        // The container is not the original outer polyline but the one just read, so reading has
        // to link each hole to its new owner.
        EXPECT_EQ(loops[size_t(i)]->getContainer(), back.get());
    }
}

TEST(PolyLineChain, AddContainedFirstOrLastAndFromAnotherChain)
{
    auto outer = square(0, 0, 20);
    polyLineS* a = square(1, 1, 1).release();
    polyLineS* b = square(3, 3, 1).release();
    outer->addContained(a, true);
    outer->addContained(b, true);
    auto other = square(50, 50, 20);
    polyLineS* h = square(5, 5, 1).release();
    other->addContained(h, true);
    // h still hangs in the chain of other at this point. Adding it here has to unlink it there
    // first, or two outer polylines would hold the same hole. With false it goes in front, giving
    // h, a, b.
    ASSERT_TRUE(outer->addContained(h, false));
    EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{h, a, b}));
    EXPECT_TRUE(loopsOf(*other).empty()) << "h left its former chain";
    // Adding a hole that is already in this chain moves it to the end and makes no second entry:
    // h, a, b becomes a, b, h.
    ASSERT_TRUE(outer->addContained(h, true));
    EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{a, b, h}));
    EXPECT_EQ(h->getContainer(), outer.get());
}

TEST(PolyLineChain, IteratorWalksOnceRound)
{
    std::vector<Location2> points;
    for (int i = 0; i < 5; ++i) {
        // The step of 1.2566 is about a fifth of a full turn in radians, so the five points form a
        // regular pentagon. Closing it gives a fifth edge from the last point back to the first.
        points.push_back({std::cos(i * 1.2566), std::sin(i * 1.2566)});
    }
    polyLine poly;
    poly.setFromPoints(points, false, true);
    ASSERT_EQ(poly.numEdges(), 5);
    Line* third = &poly.getLine(2);
    // Starting at index 2 of a closed polyline, the walk passes the end of the list, goes on at 0
    // and stops before it would return the start edge again.
    EXPECT_EQ(walk(polyLineIterator(third, false)), (std::vector<int32_t>{2, 3, 4, 0, 1}));
    EXPECT_EQ(walk(polyLineIterator(third, true)), (std::vector<int32_t>{2, 1, 0, 4, 3}));
    poly.setClosed(false);
    // With the polyline open there is no step from the last edge to the first. A walk from the
    // middle therefore covers just one side: 2, 3, 4 forwards, or 2, 1, 0 backwards.
    EXPECT_EQ(walk(polyLineIterator(third, false)), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(walk(polyLineIterator(third, true)), (std::vector<int32_t>{2, 1, 0}));
    // Empty slots are skipped.
    poly.setClosed(true);
    Line* fourth = &poly.getLine(3);
    // Detaching leaves an empty slot, so the edge behind it keeps index 4 and the expected walk is
    // 2, 4, 0, 1. The detached edge belongs to the caller, hence the delete.
    poly.detachEdge(fourth, true);
    delete fourth;
    EXPECT_EQ(walk(polyLineIterator(third, false)), (std::vector<int32_t>{2, 4, 0, 1}));
    // An edge without owner is returned once; null gives nothing.
    Line lone(pvector(Location2(0, 0), Location2(1, 0)));
    polyLineIterator once(&lone, false);
    EXPECT_EQ(once.next(), &lone);
    EXPECT_EQ(once.next(), nullptr);
    polyLineIterator nothing(nullptr, false);
    EXPECT_EQ(nothing.next(), nullptr);
}

TEST(PolyLineChain, IteratorThatTakesTheEdgesOut)
{
    auto poly = square(0, 0, 4);
    std::vector<std::unique_ptr<Line>> taken;
    polyLineIterator it(&poly->getLine(1), false);
    it.setRemoveAsWalked(true);
    while (Line* edge = it.next()) {
        EXPECT_EQ(edge->getOwnerPolyLine(), nullptr);
        // An edge taken out has no owner polyline any more, so the test has to own it. The
        // iterator must already have worked out its next step, because this edge is no longer
        // linked when next() is called again.
        taken.emplace_back(edge);
    }
    // The walk starts at edge 1 and takes 1, 2 and 3. Taking the first edge opens the square, so
    // there is no way round from 3 to 0, and edge 0 is the one left behind.
    EXPECT_EQ(taken.size(), 3u) << "the polyline opened: the walk stopped at the end";
    EXPECT_FALSE(poly->isClosed());
    EXPECT_EQ(poly->getEdges().size(), 1u);
}

// The answer is 1.0 for inside and -1.0 for not inside. Partial overlap counts as not inside: the
// square from 8 to 13 sticks out of the one from 0 to 10. An empty polyline on either side also
// gives -1.0.
TEST(PolyLineChain, ContainsPolygon)
{
    auto big = square(0, 0, 10);
    auto small = square(2, 2, 3);
    auto overlapping = square(8, 8, 5);
    polyLineS empty;
    EXPECT_EQ(big->containsPolygon(*small), 1.0);
    EXPECT_EQ(small->containsPolygon(*big), -1.0);
    EXPECT_EQ(big->containsPolygon(*overlapping), -1.0);
    EXPECT_EQ(big->containsPolygon(empty), -1.0);
    EXPECT_EQ(empty.containsPolygon(*small), -1.0);
    // Sharing a side still counts as inside.
    auto corner = square(0, 0, 5);
    EXPECT_EQ(big->containsPolygon(*corner), 1.0);
}

TEST(PolyLineChain, HolesOverlap)
{
    auto outer = square<polyLineS2>(0, 0, 20);
    polyLineS2* a = square<polyLineS2>(1, 1, 4).release();
    polyLineS2* b = square<polyLineS2>(10, 10, 4).release();
    a->setHole(true);
    b->setHole(true);
    outer->addContained(a, true);
    outer->addContained(b, true);
    // The holes cover 1 to 5 and 10 to 14 in both directions, so they are clear of each other. The
    // third hole added below covers 3 to 7 and meets the first between 3 and 5.
    EXPECT_FALSE(a->holesOverlap());
    polyLineS2* c = square<polyLineS2>(3, 3, 4).release();
    c->setHole(true);
    outer->addContained(c, true);
    EXPECT_TRUE(a->holesOverlap());
    EXPECT_FALSE(outer->holesOverlap()) << "asked of a polyline that is no hole";
}

TEST(PolyLineChain, DamagedHoleRecordsAreRefused)
{
    testing_support::ReportWatch watch(true);
    auto before = square(0, 0, 1);
    auto outer = square(0, 0, 10);
    const std::vector<uint8_t> plain = writtenObject(*outer);
    outer->addContained(square(2, 2, 2).release(), true);
    std::vector<uint8_t> withHole = writtenObject(*outer);
    // The hole's type follows the hole-present byte, where a polyline
    // without holes ends.
    const size_t typeAt = plain.size();
    // In the record without holes this byte is the last one and says that no hole follows. These
    // checks pin the offset, so that the damage below hits the hole's type and not some other
    // field.
    ASSERT_EQ(withHole[typeAt - 1], 1);
    ASSERT_EQ(withHole[typeAt], 48);

    std::vector<uint8_t> wrongType = writtenObject(*before);
    std::vector<uint8_t> damaged = withHole;
    damaged[typeAt] = 31; // a line where a closed polyline belongs
    // The stream holds a good record, the damaged one and an empty record of type 6. The last one
    // shows that the reader finds the start of the next record after refusing the one in the
    // middle.
    wrongType.insert(wrongType.end(), damaged.begin(), damaged.end());
    object_test::appendRecord(wrongType, 6, {});
    object_test::FileLikeStream in(wrongType);
    std::unique_ptr<lobject> first(readObject(in));
    ASSERT_NE(first, nullptr) << "what was read before stays";
    std::unique_ptr<lobject> refused(readObject(in));
    EXPECT_EQ(refused, nullptr);
    EXPECT_GE(watch.count("314011606"), 1);
    std::unique_ptr<lobject> after(readObject(in));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->which(), 6);

    // A chain cut short inside the hole's record.
    memoryBufferIOStream body;
    outer->write(body);
    const std::vector<uint8_t> whole = body.bytes();
    // After the subtraction of 8 below, the first two cuts drop 9 and 28 bytes from the end of the
    // body. The third takes the eight header bytes off the plain record's size, so the data ends
    // right after the byte that announces a hole, with no hole type to read.
    for (const size_t keep : {whole.size() - 1, whole.size() - 20, plain.size()}) {
        memoryBufferIOStream cut(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep - 8)));
        polyLineS back;
        EXPECT_THROW(back.read(cut), baseIOStream::exception) << keep;
    }
}

// --- Polylines with heights ---------------------------------------------------------------

namespace {

// The part of a polyLineS2 of files from 900 on.
Bytes& wideHeights(Bytes& bytes, double thickness, int thicknessDefault, int kind, double elevation,
                   int elevationDefault, int material = 0x8000)
{
    // The order of the calls is the byte layout, so a field moved here shifts all that follow it.
    // The three type values are fixed at 1, 2 and 3. The caller must already have put the part of
    // the record before the heights into bytes.
    return bytes.f64(thickness).u8(thicknessDefault).i16(0).i32(1).i32(2).i32(3).i16(material).u8(kind).i32(0)
        .f64(elevation).u8(elevationDefault).u8(0);
}

std::unique_ptr<polyLineS2> readHeights(int32_t version, const Bytes& bytes)
{
    memoryBufferIOStream in(bytes.get());
    // The version selects the layout that read() expects, so it has to be set before reading. The
    // check for zero remaining bytes then catches a reader that takes too few fields for that
    // version.
    in.setVersion(version);
    auto poly = std::make_unique<polyLineS2>();
    poly->read(in);
    EXPECT_EQ(in.remaining(), 0u) << version;
    return poly;
}

} // namespace

TEST(PolyLineHeights, DefaultRecordAfterTheClosedPolylinePart)
{
    polyLineS2 poly;
    memoryBufferIOStream whole;
    poly.write(whole);
    polyLineS part;
    part.setClosed(true);
    memoryBufferIOStream closed;
    // The qualified call writes just the closed-polyline part of the same object, bypassing the
    // override. Its length tells where the part added by polyLineS2 starts in the full record.
    static_cast<polyLineS&>(poly).polyLineS::write(closed);
    const std::vector<uint8_t>& bytes = whole.bytes();
    const size_t at = closed.bytes().size();
    const std::vector<uint8_t> expected =
        Bytes().i32(0).f64(0).u8(0).i16(0).i32(0).i32(0).i32(0).i16(0x8000).u8(0).i32(0).f64(0).u8(0).u8(0).get();
    ASSERT_EQ(bytes.size(), at + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.end()), expected)
        << "an empty material list, then the heights";
}

TEST(PolyLineHeights, RoundTripOfEveryField)
{
    auto poly = square<polyLineS2>(0, 0, 4);
    // The values differ from those of a new polyline, so a field that is dropped on writing or
    // reading shows up instead of matching its default by chance.
    poly->setElevation(96);
    poly->setThickness(4);
    poly->setPolyType(4);
    poly->setDefaultBits(0x05);
    poly->setTypeValue(1, -3);
    poly->setTypeValue(3, 77);
    poly->setPolyFlagsWord(0x0041);
    poly->getSignedArea(); // reading settles the orientation, which caches the area
    const std::vector<uint8_t> bytes = writtenObject(*poly);
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getElevation(), 96);
    EXPECT_EQ(back->getThickness(), 4);
    EXPECT_EQ(back->getPolyType(), 4);
    EXPECT_EQ(back->getDefaultBits(), 0x05);
    EXPECT_EQ(back->getTypeValue(1), -3);
    EXPECT_EQ(back->getTypeValue(3), 77);
    EXPECT_EQ(back->getPolyFlagsWord(), 0x0041);
    // Writing the copy again and comparing all bytes also covers fields that have no check of
    // their own above.
    EXPECT_EQ(writtenObject(*back), bytes);
}

// A polyline with heights carries copies of its own materials (a library
// item, an object between documents); they come back whole, before the
// heights, and the rest of the record still reads.
TEST(PolyLineHeights, ItsOwnMaterialsComeBackWithIt)
{
    auto poly = square<polyLineS2>(0, 0, 4);
    poly->setThickness(6);
    matDesc brick;
    brick.setName("Brick");
    brick.setNumber(1);
    poly->setPartMaterial(brick);
    matDesc mortar;
    mortar.setName("Mortar");
    mortar.setNumber(3);
    poly->setPartMaterial(mortar);
    poly->getSignedArea(); // reading settles the orientation, which caches the area
    const std::vector<uint8_t> bytes = writtenObject(*poly);
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getMaterialListSize(), 2);
    EXPECT_TRUE(back->hasSameMaterials(*poly));
    // Materials are looked up by number, and the result is a position in the list. Number 3 in a
    // list of two cannot be its own index, so mixing up the two would show here.
    ASSERT_GE(back->findMaterialIndex(3), 0);
    EXPECT_EQ(back->getPartMaterial(back->findMaterialIndex(3))->getName(), "Mortar");
    EXPECT_EQ(back->getThickness(), 6);
    EXPECT_EQ(writtenObject(*back), bytes);
}

TEST(PolyLineHeights, OlderRecords)
{
    // 850: a 16-bit thickness; 32766 means the default.
    {
        Bytes bytes = heightsHead(850);
        // Thickness, flags word and three type values come first, all 16 bits wide here; the
        // values -2, 5 and 6 are read back as type values 1 to 3. The elevation is an integer
        // count of fine increments, 96 * 16 = 1536.
        bytes.i16(32766).i16(0).i16(-2).i16(5).i16(6).i16(9).i16(9).i16(9).i16(0x8000).u8(3).i32(96 * 16);
        auto poly = readHeights(850, bytes);
        EXPECT_TRUE(poly->getDefaultBits() & polyLineS2::kThicknessDefault);
        // The marker 32766 sets the default bit, yet it is also converted like any other
        // thickness, so the stored value stays 32766 increments.
        EXPECT_DOUBLE_EQ(poly->getThickness(), 32766 * gFineIncrement);
        EXPECT_EQ(poly->getTypeValue(1), -2);
        EXPECT_EQ(poly->getTypeValue(3), 6);
        EXPECT_EQ(poly->getPolyType(), 3);
        EXPECT_EQ(poly->getElevationUnits(), 96 * 16);
        EXPECT_DOUBLE_EQ(poly->getElevation(), 96 * 16 * gFineIncrement);
        EXPECT_FALSE(poly->getDefaultBits() & polyLineS2::kElevationDefault);
    }
    // Countertops: both default bits set up to 1268, as stored from 1269.
    for (const int32_t version : {1000, 1300}) {
        Bytes bytes = heightsHead(version);
        wideHeights(bytes, 1.5, 0, 1, 36, 0);
        auto poly = readHeights(version, bytes);
        const uint8_t both = polyLineS2::kElevationDefault | polyLineS2::kThicknessDefault;
        // Both records store 0 in the two default bytes. Version 1000 still reads with both bits
        // set for kind 1, while 1300 keeps what was stored. The elevation of 36 is read in either
        // case.
        EXPECT_EQ(poly->getDefaultBits() & both, version == 1000 ? both : 0) << version;
        EXPECT_EQ(poly->getElevation(), 36) << version;
    }
    // A material number the plan does not know reads as the default.
    {
        Bytes bytes = heightsHead(1300);
        wideHeights(bytes, 1, 0, 0, 0, 0, 12);
        EXPECT_EQ(readHeights(1300, bytes)->getMaterialNumber(), polyLineS2::kDefaultMaterial);
    }
}

TEST(PolyLineHeights, MaterialsThatCannotBeReadAreSteppedOver)
{
    MessageModeGuard quiet(kModeLogOnly);
    auto poly = square<polyLineS2>(0, 0, 4);
    std::vector<uint8_t> bytes = writtenObject(*poly);
    // The material count sits just before the thickness, 38 bytes before
    // the end.
    const size_t countAt = bytes.size() - 4 - 38;
    ASSERT_EQ(bytes[countAt], 0);
    bytes[countAt] = 2;
    object_test::appendRecord(bytes, 6, {});
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<lobject> stepped(readObject(in));
    EXPECT_EQ(stepped, nullptr);
    // The refused record must be passed over as a whole, or this read would start in the middle of
    // it and not find the type 6 record.
    std::unique_ptr<lobject> after(readObject(in));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->which(), 6);
}

TEST(PolyLineHeights, MovesAndBounds)
{
    auto poly = square<polyLineS2>(0, 0, 4);
    poly->setElevation(96);
    poly->addContained(square<polyLineS2>(1, 1, 1).release(), true);
    // The x and y parts move the edges of the outline and of its hole, so the hole's corner goes
    // from 1 to 11 in x. The z part goes to the elevation: 96 + 6 = 102.
    poly->move(Location3(10, 0, 6));
    EXPECT_EQ(poly->getElevation(), 102);
    EXPECT_EQ(poly->getLine(0).getStart(), Location2(10, 0));
    EXPECT_EQ(poly->getNextLoop()->getLine(0).getStart(), Location2(11, 1));

    polyLineS2 slab;
    slab.setFromPoints({{0, 0}, {0, 1}, {1, 1}}, false, true);
    slab.setElevation(10);
    slab.setThickness(4);
    BoundingBox box(0, 1, 0);
    slab.addToBounds(nullptr, box);
    // The elevation is the top of the slab and the thickness reaches down from it: 10 - 4 = 6 for
    // the lower bound, 10 for the upper one.
    EXPECT_EQ(box.minZ, 6);
    EXPECT_EQ(box.maxZ, 10);
    EXPECT_EQ(box.maxX, 1);
}

TEST(PolyLineHeights, KindsNamesAndClosing)
{
    polyLineS2 poly;
    struct Case {
        uint8_t kind;
        int32_t name;
        bool mayBeOpen;
    };
    // Kinds 1, 3, 9 and 19 map to 6200 plus the kind, kind 0 has its own id, and 11, 23 and 40
    // share 6049. Whether a kind may be open does not follow from its name: 11 and 23 have the
    // same name id but differ.
    for (const Case& c : {Case{0, 6036, true}, Case{1, 6201, false}, Case{3, 6203, false}, Case{9, 6209, true},
                          Case{11, 6049, true}, Case{19, 6219, true}, Case{23, 6049, false}, Case{40, 6049, true}}) {
        poly.setPolyType(c.kind);
        EXPECT_EQ(poly.getTypeNameStringId(), c.name) << int(c.kind);
        EXPECT_EQ(poly.mayBeOpen(), c.mayBeOpen) << int(c.kind);
        EXPECT_EQ(poly.getTypeNameStringId2(), 6049);
    }
}

TEST(PolyLineHeights, AHoleFlaggedSlabBecomesTheFirstHoleOfTheSlabAroundIt)
{
    auto slab = square<polyLineS2>(0, 0, 10);
    slab->setPolyType(3);
    slab->setElevation(8);
    slab->setThickness(5);
    // A hole is already in the chain, so the check below can tell being put first from being put
    // last.
    slab->addContained(square<polyLineS2>(7, 7, 1).release(), true);
    auto hole = square<polyLineS2>(2, 2, 3);
    hole->setPolyType(3);
    hole->setHole(true);
    // The hole starts with positive area, so the negative area checked afterwards proves that
    // becoming a hole reversed it.
    ASSERT_GT(hole->getSignedArea(), 0.0);
    auto reversedSlab = square<polyLineS2>(20, 0, 10);
    reversedSlab->setPolyType(3);
    reversedSlab->reverse();
    std::vector<lobject*> objects{reversedSlab.get(), slab.get(), hole.get()};
    ASSERT_TRUE(hole->becomeHoleOfEnclosing(&objects));
    // Ownership is given up only after success, as the slab's chain holds the hole from then on.
    // Had the call failed, the unique_ptr would still own it.
    polyLineS2* taken = hole.release();
    EXPECT_EQ(slab->getNextLoop(), taken) << "the first hole";
    EXPECT_EQ(slab->countHoles(), 2);
    EXPECT_LT(taken->getSignedArea(), 0.0);
    EXPECT_EQ(taken->getElevation(), 8);
    EXPECT_EQ(taken->getThickness(), 5);

    // Inside a slab of negative area only: it stays alone.
    auto alone = square<polyLineS2>(22, 2, 3);
    alone->setPolyType(3);
    alone->setHole(true);
    std::vector<lobject*> negative{reversedSlab.get(), alone.get()};
    // This loop lies within the reversed slab, which spans 20 to 30 in x, so position alone would
    // fit. The slab's negative area rules it out, and the loop stays with its unique_ptr.
    EXPECT_FALSE(alone->becomeHoleOfEnclosing(&negative));
    EXPECT_FALSE(alone->isContained());
}

// --- Holes from a list of loops ----------------------------------------------------------------

TEST(HolesFromLoops, NegativeLoopsJoinTheFirstLargerLoopAroundThem)
{
    // Areas 100 and -4: one outline with one hole.
    {
        polyLineS* outer = square(0, 0, 10).release();
        polyLineS* hole = square(2, 2, 2).release();
        hole->reverse();
        std::vector<polyLineS*> loops{outer, nullptr, hole};
        assignHolesToOuterLoops(loops);
        std::unique_ptr<polyLineS> owner(outer);
        // The joined hole leaves the list, because the outer loop now holds it, and the null entry
        // is dropped as well. Deleting each list entry afterwards therefore frees no loop twice.
        ASSERT_EQ(loops, (std::vector<polyLineS*>{outer}));
        EXPECT_EQ(outer->getNextLoop(), hole);
        EXPECT_EQ(hole->getContainer(), outer);
    }
    // Equal absolute areas make no hole; a loop alone stays as it was.
    {
        auto outer = square(0, 0, 2);
        auto same = square(0, 0, 2);
        same->reverse();
        std::vector<polyLineS*> loops{outer.get(), same.get()};
        // The areas are 4 and -4. A hole needs an outer loop of larger absolute area, so two
        // copies of one outline running in opposite directions remain separate.
        assignHolesToOuterLoops(loops);
        EXPECT_EQ(loops.size(), 2u);
        EXPECT_EQ(outer->countHoles(), 0);
        std::vector<polyLineS*> single{nullptr, outer.get(), nullptr};
        assignHolesToOuterLoops(single);
        // With a single loop there is nothing to pair and the list is left untouched, null entries
        // included.
        EXPECT_EQ(single, (std::vector<polyLineS*>{nullptr, outer.get(), nullptr}));
    }
    // Two holes: the later one stands first; one outside everything stays.
    {
        polyLineS* outer = square(0, 0, 10).release();
        polyLineS* h1 = square(1, 1, 1).release();
        polyLineS* h2 = square(5, 5, 1).release();
        auto outside = square(50, 50, 1);
        for (polyLineS* h : {h1, h2, outside.get()}) {
            h->reverse();
        }
        // h1 stands before its outer loop, so the result must not depend on the outer loop coming
        // first. Each hole found is put at the front of the chain: h1 goes in, then h2 before it,
        // giving h2, h1.
        std::vector<polyLineS*> loops{h1, outer, outside.get(), h2};
        assignHolesToOuterLoops(loops);
        std::unique_ptr<polyLineS> owner(outer);
        EXPECT_EQ(loops, (std::vector<polyLineS*>{outer, outside.get()}));
        EXPECT_EQ(loopsOf(*outer), (std::vector<polyLineS*>{h2, h1}));
    }
}

TEST(PolyLineChain, UpdateReportsOverlappingHolesByKind)
{
    for (const uint8_t kind : {uint8_t(3), uint8_t(6)}) {
        // A new watch for each kind starts the count at zero, so the report from the first pass
        // cannot satisfy the second.
        testing_support::ReportWatch watch;
        auto outer = square<polyLineS2>(0, 0, 20);
        outer->setPolyType(kind);
        polyLineS2* a = square<polyLineS2>(1, 1, 4).release();
        polyLineS2* b = square<polyLineS2>(3, 3, 4).release();
        for (polyLineS2* h : {a, b}) {
            h->setHole(true);
            h->setPolyType(kind);
            outer->addContained(h, true);
        }
        // The holes cover 1 to 5 and 3 to 7 and so overlap. Updating one of them gives one report,
        // whose code depends on the kind: 272004887 for 6, 272004888 for 3.
        a->update(0);
        const int expected = kind == 6 ? 272004887 : 272004888;
        EXPECT_EQ(watch.countCode(expected), 1) << int(kind);
        outer->update(0);
        EXPECT_EQ(watch.countCode(expected), 1) << "the outer polyline is no hole";
    }
}

TEST(PolyLineHeights, ADamagedSplineOutlineIsRefusedAndTheNextObjectReads)
{
    testing_support::ReportWatch watch;
    auto poly = square<polyLineS2>(0, 0, 4);
    poly->getSignedArea();
    // The flag is set although the polyline holds no spline. isSpline() stays false, and the zero
    // byte asserted below shows that the bit is not written either.
    poly->setPolyFlagsWord(polyLineS2::kOwnsSpline);
    EXPECT_FALSE(poly->isSpline());
    std::vector<uint8_t> bytes = writtenObject(*poly);
    // Set the spline bit of the flags word and let ten bytes of a spline
    // record follow: far too short for a spline record.
    const size_t flagsAt = bytes.size() - 31;
    ASSERT_EQ(bytes[flagsAt], 0);
    bytes[flagsAt] = polyLineS2::kOwnsSpline;
    bytes.insert(bytes.end(), 10, 0xEE);
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + 4, 4);
    // The stored record length has to grow with the ten added bytes. Otherwise the reader would
    // look for the next object inside the filler, and the type 6 record after it would not be
    // found.
    length += 10;
    std::memcpy(bytes.data() + 4, &length, 4);
    std::vector<uint8_t> withNext = bytes;
    object_test::appendRecord(withNext, 6, {});
    object_test::FileLikeStream in(withNext);
    std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
    EXPECT_EQ(back, nullptr) << "refused";
    EXPECT_GE(watch.added().size(), 1u) << "reported";
    std::unique_ptr<lobject> after(readObject(in));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->which(), 6);

    // Without a record length nothing after it could be found: refused.
    memoryBufferIOStream body;
    poly->write(body);
    std::vector<uint8_t> raw = body.bytes();
    // The body has no header, but the flags word lies at the same distance from the end as in the
    // framed record.
    raw[raw.size() - 31] = polyLineS2::kOwnsSpline;
    memoryBufferIOStream unframed(raw);
    polyLineS2 refused;
    EXPECT_THROW(refused.read(unframed), baseIOStream::exception);
}
