// Custom counter tops take their height from the cabinets under them.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "symbols/baseSymbol.h"
#include "StreamTestSupport.h"

namespace {

// Fixture that gives each test a document with one floor plan, on which helpers place cabinets and
// counter tops at known positions. A typical test then runs fitCounterTops and checks both sides
// of the link: the mark bit on the cabinet, and the cabinet index, heights and cut-outs on the
// counter top. The tests further down take the same objects through writing, reading and
// conversion from older records. Cabinet sizes are given in sixteenths, while counter tops and
// coordinates use whole units as doubles, so 576 steps correspond to 36.0.
struct CounterTops : ::testing::Test {
    CounterTops()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // Ownership of the plan has moved into the document, so the pointer is fetched back from
        // there; it stays good only while the document keeps that plan.
        floor = document.getFloorPlan(1);
    }
    // A base cabinet 24 wide and 24 deep whose back middle is at (x, 0),
    // its top 36 above the floor, with a counter top 1.5 thick.
    cabinet* addCabinet(double x, int32_t topSteps = 576)
    {
        auto* cab = new cabinet;
        // The width is centred on this line, so the box covers x-12 to x+12 and 0 to 24 in depth.
        cab->setDepthLine(pvector(Location2(x, 0), Location2(x, 24)));
        cab->setWidth(24 * 16);
        cab->setTopHeight(topSteps);
        cab->setCounterTopThickness(24);
        // The number the plan hands back is stored in the cabinet, because the tests compare it
        // with the counter top's cabinet index.
        cab->setSequenceNumber(floor->addCabinet(cab));
        return cab;
    }
    // A counter top over x0..x1 and the cabinets' depth.
    CounterTop* addCounterTop(double x0, double x1, double elevation, double thickness, uint8_t options = 0)
    {
        auto* top = new CounterTop;
        // The outline reaches one unit past the cabinet at back and front. Its corners run
        // counter-clockwise, which gives a positive signed area; holes are entered the other way
        // round.
        top->setFromPoints({{x0, -1}, {x1, -1}, {x1, 25}, {x0, 25}}, false, true);
        top->setElevation(elevation);
        top->setThickness(thickness);
        top->setFitOptions(options);
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        // The counter top must be in the picture's object list before fitting, since
        // fitCounterTops receives only the plan to work from.
        objects.setAt(objects.getFirstFree(), top);
        return top;
    }
    // Tests the one bit, so other flags on the cabinet don't influence the answer.
    static bool carries(const cabinet* cab) { return (cab->getCabinetFlags() & cabinet::kCustomCounterTop) != 0; }

    Document document;
    // Not owned: the document holds the plan.
    plan* floor = nullptr;
};

TEST_F(CounterTops, ACounterTopFitsWithinThreeUnitsOfTheCabinetBox)
{
    struct Case {
        double elevation;
        bool fits;
    };
    // The cabinet box ends 1.5 below its top at 36: at 34.5.
    for (const Case& c : {Case{36.0, true}, Case{38.0, true}, Case{34.0, true}, Case{39.0, false}, Case{33.0, false}}) {
        // Each case needs a floor with a single cabinet, or one left from the round before could
        // take the link.
        floor->getCabinets().deleteAll();
        cabinet* cab = addCabinet(0);
        // Elevation is the upper face, so the underside lies 1.5 lower. At 38 it is 36.5, 2 away
        // from 34.5, and fits; at 39 it is 37.5, exactly 3 away, and no longer does. The same
        // holds downwards for 34 and 33.
        CounterTop* top = addCounterTop(-20, 20, c.elevation, 1.5);
        floor->fitCounterTops(nullptr, nullptr);
        EXPECT_EQ(carries(cab), c.fits) << c.elevation;
        // An index of -1 stands for no cabinet.
        EXPECT_EQ(top->getCabinetIndex(), c.fits ? cab->getSequenceNumber() : -1) << c.elevation;
        // Without a fit option the fitting links the counter top but leaves its elevation as
        // entered.
        EXPECT_DOUBLE_EQ(top->getElevation(), c.elevation);
        floor->getPicture().getObjectList().deleteAll();
    }
}

TEST_F(CounterTops, FollowingTheCabinetsTheElevationAlwaysFits)
{
    cabinet* cab = addCabinet(0);
    // At 100 the counter top would be far out of reach; with the elevation following, the distance
    // doesn't count. The thickness option is off, so its own 3.0 stays and is added to the box's
    // 34.5.
    CounterTop* top = addCounterTop(-20, 20, 100.0, 3.0, CounterTop::kElevationFollowsCabinets);
    floor->fitCounterTops(nullptr, nullptr);
    EXPECT_TRUE(carries(cab));
    EXPECT_DOUBLE_EQ(top->getElevation(), 34.5 + 3.0);
    EXPECT_DOUBLE_EQ(top->getThickness(), 3.0);

    top->setFitOptions(CounterTop::kElevationFollowsCabinets | CounterTop::kThicknessFollowsCabinets);
    floor->fitCounterTops(top, nullptr);
    EXPECT_DOUBLE_EQ(top->getThickness(), 1.5);
    // The new thickness has to be taken over before the elevation is worked out: 34.5 + 1.5 gives
    // 36.0, whereas the former 3.0 would give 37.5 again.
    EXPECT_DOUBLE_EQ(top->getElevation(), 36.0);
}

TEST_F(CounterTops, TheHigherCabinetWinsAndOfEqualOnesTheLater)
{
    struct Case {
        int32_t first;
        int32_t second;
        // Index into cabs of the cabinet that the counter top should link to.
        int winner;
    };
    for (const Case& c : {Case{576, 592, 1}, Case{592, 576, 0}, Case{576, 576, 1}}) {
        floor->getCabinets().deleteAll();
        floor->getPicture().getObjectList().deleteAll();
        // The boxes stand side by side, -24 to 0 and 0 to 24, both under the counter top. 592
        // steps are a top at 37, one unit above the other's 36.
        cabinet* cabs[2] = {addCabinet(-12, c.first), addCabinet(12, c.second)};
        CounterTop* top = addCounterTop(-30, 30, 0.0, 1.5, CounterTop::kElevationFollowsCabinets);
        floor->fitCounterTops(nullptr, nullptr);
        EXPECT_TRUE(carries(cabs[0]));
        // Both cabinets get the mark, though the counter top can store the number of only one.
        EXPECT_TRUE(carries(cabs[1]));
        EXPECT_EQ(top->getCabinetIndex(), cabs[c.winner]->getSequenceNumber()) << c.first << " " << c.second;
    }
}

TEST_F(CounterTops, ACabinetUnderNoneLosesItsMarkAndACleanFloorFitsNothing)
{
    cabinet* under = addCabinet(0);
    cabinet* aside = addCabinet(100);
    // A stale mark plus an unrelated bit, to show that fitting removes the first and keeps the
    // second.
    aside->setCabinetFlags(cabinet::kCustomCounterTop | 0x1);
    addCounterTop(-20, 20, 36.0, 1.5);
    floor->setCounterTopsDirty(false);
    // With the dirty flag cleared nothing is touched: the covered cabinet stays unmarked and the
    // one at 100 keeps its stale mark.
    EXPECT_EQ(floor->fitCounterTopsIfDirty(), 0);
    EXPECT_FALSE(carries(under));
    EXPECT_TRUE(carries(aside));

    floor->setCounterTopsDirty(true);
    EXPECT_EQ(floor->fitCounterTopsIfDirty(), 1);
    EXPECT_FALSE(floor->areCounterTopsDirty());
    EXPECT_TRUE(carries(under));
    // Compares the whole flag word, so losing the other bit would be noticed too.
    EXPECT_EQ(aside->getCabinetFlags(), 0x1);
}

TEST_F(CounterTops, CabinetsWhoseSymbolAsksForItCutTheirOutlineIntoTheCounterTop)
{
    struct Case {
        bool symbol;
        uint32_t flags;
        double x; // the cabinet's middle; the counter top spans -20 to 20
        int holes;
    };
    // Only the first case cuts: the second has a symbol with a different flag, the third no
    // symbol, and in the last the cabinet spans 88 to 112, clear of the counter top.
    for (const Case& c : {Case{true, 0x400, 0, 1}, Case{true, 0x800, 0, 0}, Case{false, 0, 0, 0},
                          Case{true, 0x400, 100, 0}}) {
        floor->getCabinets().deleteAll();
        floor->getPicture().getObjectList().deleteAll();
        baseSymbol sink(&document);
        sink.setSymbolFlags(c.flags);
        cabinet* cab = addCabinet(c.x);
        cab->setLibrarySymbol(c.symbol ? &sink : nullptr);
        CounterTop* top = addCounterTop(-20, 20, 36.0, 1.5);
        // Taken before fitting, so these bytes hold neither a link nor a cut-out.
        const std::vector<uint8_t> plain = stream_test::fileBytesOf(*top);
        floor->fitCounterTops(nullptr, nullptr);
        EXPECT_EQ(top->countHoles(), c.holes) << c.flags << " " << c.x;
        // Fitting again makes the cut-out anew, not a second one.
        floor->fitCounterTops(nullptr, nullptr);
        ASSERT_EQ(top->countHoles(), c.holes) << c.flags << " " << c.x;
        if (c.holes == 1) {
            auto* hole = dynamic_cast<CounterTop*>(top->getNextLoop());
            ASSERT_NE(hole, nullptr);
            EXPECT_TRUE(hole->isHole());
            // A hole runs against the direction of its outline, hence the negative area.
            EXPECT_LT(hole->getSignedArea(), 0.0);
            EXPECT_NEAR(std::fabs(hole->getSignedArea()), 24.0 * 24.0, 1e-9);
            // The point in the sink's box is no longer counter top; beside it, it is.
            EXPECT_FALSE(top->isInsideRegion({0, 12}));
            // The cut-out covers -12 to 12, so x = 16 is past its side but still short of the
            // counter top's end at 20.
            EXPECT_TRUE(top->isInsideRegion({16, 12}));
            // Made anew at every fitting, a cut-out is not written: the top
            // writes what it writes without it (linked to its cabinet).
            CounterTop withoutCutOut(*top);
            // The copy brings the cut-out along. Removing it and setting the same link leaves the
            // cut-out as the only difference between the two.
            withoutCutOut.clearCutOuts();
            ASSERT_EQ(withoutCutOut.countHoles(), 0);
            withoutCutOut.setCabinetIndex(top->getCabinetIndex());
            EXPECT_NE(stream_test::fileBytesOf(*top), plain) << "the link is stored";
            EXPECT_EQ(stream_test::fileBytesOf(*top), stream_test::fileBytesOf(withoutCutOut));
        }
        // The symbol lives for one round while the cabinet stays on the floor into the next, so
        // the pointer must be dropped first.
        cab->setLibrarySymbol(nullptr);
    }
}

TEST_F(CounterTops, ACutOutGoesWhenTheCabinetNoLongerAsksButTheUsersHolesStay)
{
    baseSymbol sink(&document);
    sink.setSymbolFlags(0x400);
    cabinet* cab = addCabinet(0);
    cab->setLibrarySymbol(&sink);
    CounterTop* top = addCounterTop(-40, 40, 36.0, 1.5);
    auto* own = new CounterTop;
    // Lies at 30 to 35, apart from the cabinet's box at -12 to 12, so the two holes don't meet.
    own->setFromPoints({{30, 5}, {30, 10}, {35, 10}, {35, 5}}, false, true);
    own->setHole(true);
    ASSERT_TRUE(top->addContained(own, true));
    floor->fitCounterTops(nullptr, nullptr);
    EXPECT_EQ(top->countHoles(), 2);
    // The cabinet still points to the same symbol; the next fitting has to read its flags afresh.
    sink.setSymbolFlags(0);
    floor->fitCounterTops(nullptr, nullptr);
    ASSERT_EQ(top->countHoles(), 1);
    // The same object must remain, not a rebuilt hole of equal shape.
    EXPECT_EQ(top->getNextLoop(), own);
    // The local symbol is destroyed before the fixture's document, which still holds the cabinet.
    cab->setLibrarySymbol(nullptr);
}

} // namespace

namespace {

// The countertops of the floor's picture in list order.
std::vector<CounterTop*> counterTopsOf(plan& floor)
{
    std::vector<CounterTop*> tops;
    const SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        // The cast gives null for other kinds of object and for a null entry, so both are passed
        // over.
        if (auto* top = dynamic_cast<CounterTop*>(objects.getAt(i))) {
            tops.push_back(top);
        }
    }
    return tops;
}

// Adds a clockwise hole from x0 to x1, 16 deep (4 to 20), and returns it.
CounterTop* addHole(CounterTop& top, double x0, double x1, double elevation = 0.0)
{
    auto* hole = new CounterTop;
    hole->setFromPoints({{x0, 4}, {x0, 20}, {x1, 20}, {x1, 4}}, false, true);
    hole->setHole(true);
    hole->setElevation(elevation);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so can't
    // be used in a function that returns one.
    EXPECT_TRUE(top.addContained(hole, true));
    return hole;
}

} // namespace

// A plan with a countertop on a cabinet and a custom one with a sink hole,
// saved and opened again, keeps both outlines, the hole, the heights, the
// fitting options and the link to the cabinet.
TEST_F(CounterTops, ASavedPlanKeepsItsCountertopsWithHolesHeightsAndCabinetLink)
{
    cabinet* cab = addCabinet(0);
    cab->setCounterTopThickness(32);
    // Entered with 30.0 and 1.0 so that the values read back can only come from the fitting: 32
    // steps are 2.0 thick, the box ends at 34.0, and the elevation becomes 36.0.
    CounterTop* onCabinet = addCounterTop(-20, 20, 30.0, 1.0, CounterTop::kElevationFollowsCabinets |
                                                                   CounterTop::kThicknessFollowsCabinets);
    // No cabinet stands between 100 and 160, so this one stays unlinked with the heights entered
    // here.
    CounterTop* island = addCounterTop(100, 160, 40.0, 2.5);
    addHole(*island, 110, 130);
    floor->fitCounterTops(nullptr, nullptr);
    ASSERT_EQ(onCabinet->getCabinetIndex(), cab->getSequenceNumber());
    ASSERT_EQ(island->getCabinetIndex(), -1);

    Document reopened;
    stream_test::saveAndOpen(document, reopened);
    plan* back = reopened.getFloorPlan(1);
    ASSERT_NE(back, nullptr);
    const std::vector<CounterTop*> tops = counterTopsOf(*back);
    ASSERT_EQ(tops.size(), 2u) << "a hole is no object of its own";
    CounterTop& first = *tops[0];
    EXPECT_EQ(first.numEdges(), 4);
    EXPECT_TRUE(first.isClosed());
    // The link is a number, not a pointer, so it can be compared across the two documents.
    EXPECT_EQ(first.getCabinetIndex(), cab->getSequenceNumber());
    EXPECT_EQ(first.getFitOptions(), CounterTop::kElevationFollowsCabinets | CounterTop::kThicknessFollowsCabinets);
    EXPECT_DOUBLE_EQ(first.getElevation(), 36.0);
    EXPECT_DOUBLE_EQ(first.getThickness(), 2.0);
    EXPECT_NEAR(first.getSignedArea(), onCabinet->getSignedArea(), 1e-9);
    CounterTop& second = *tops[1];
    EXPECT_EQ(second.getCabinetIndex(), -1);
    EXPECT_EQ(second.getFitOptions(), 0);
    EXPECT_DOUBLE_EQ(second.getElevation(), 40.0);
    EXPECT_DOUBLE_EQ(second.getThickness(), 2.5);
    EXPECT_NEAR(second.getSignedArea(), 60.0 * 26.0, 1e-9);
    ASSERT_EQ(second.countHoles(), 1);
    auto* hole = dynamic_cast<CounterTop*>(second.getNextLoop());
    ASSERT_NE(hole, nullptr) << "the hole is a countertop too";
    EXPECT_TRUE(hole->isHole());
    EXPECT_EQ(hole->numEdges(), 4);
    EXPECT_NEAR(std::fabs(hole->getSignedArea()), 20.0 * 16.0, 1e-9);
    EXPECT_FALSE(second.isInsideRegion({120, 12}));
    EXPECT_TRUE(second.isInsideRegion({150, 12}));
}

// A countertop record cut short anywhere is refused with the stream's error.
TEST_F(CounterTops, ATruncatedCountertopRecordIsRefused)
{
    CounterTop* top = addCounterTop(0, 48, 36.0, 1.5);
    addHole(*top, 10, 30);
    const std::vector<uint8_t> whole = stream_test::fileBytesOf(*top);
    {
        stream_test::FileBytesStream in(whole);
        CounterTop back;
        back.read(in);
        EXPECT_EQ(back.countHoles(), 1);
        // Reading must use up the record to its last byte; that is why even one missing byte has
        // to fail below.
        EXPECT_EQ(in.remaining(), 0u);
    }
    for (const size_t keep : {size_t(1), whole.size() / 4, whole.size() / 2, whole.size() - 9, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
        stream_test::FileBytesStream in(cut);
        CounterTop back;
        EXPECT_THROW(back.read(in), baseIOStream::exception);
    }
}

// A record of a version that could store a hole twice loses the second copy;
// one that this program wrote keeps what it holds. A hole whose elevation is
// out of all reason sits at the usual counter height again.
TEST_F(CounterTops, OlderRecordsLoseDuplicateHolesAndWildHoleHeights)
{
    CounterTop top;
    top.setFromPoints({{0, -1}, {80, -1}, {80, 25}, {0, 25}}, false, true);
    addHole(top, 10, 30);
    // An exact copy of the hole before it, which is what the reader is to recognise.
    addHole(top, 10, 30);
    addHole(top, 50, 70, 20000.0);
    ASSERT_EQ(top.countHoles(), 3);

    struct Case {
        const char* how;
        bool marked;
        int holes;
    };
    // The order of the cases matters, as the second changes the flags of the shared counter top.
    // Of three holes it keeps two: one of the pair at 10 to 30, and the one at 50 to 70.
    for (const Case& c : {Case{"written now", true, 3}, Case{"written before the mark", false, 2}}) {
        SCOPED_TRACE(c.how);
        std::vector<uint8_t> bytes;
        if (c.marked) {
            bytes = stream_test::fileBytesOf(top);
        } else {
            top.setPolyFlagsWord(uint16_t(top.getPolyFlagsWord() & ~CounterTop::kWrittenWithoutDuplicates));
            stream_test::FileBytesStream out({});
            // The qualified call bypasses virtual dispatch and runs the base class's write, so
            // that the record comes out with the mark cleared.
            top.ExtrusionPolyLine::write(out);
            bytes = out.bytes();
        }
        stream_test::FileBytesStream in(bytes);
        CounterTop back;
        back.read(in);
        ASSERT_EQ(back.countHoles(), c.holes);
        const CounterTop* last = nullptr;
        // Holes are chained through getNextLoop; the walk ends on the last one, where the hole
        // entered at 20000 is expected.
        for (const polyLineS* loop = back.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            last = dynamic_cast<const CounterTop*>(loop);
            ASSERT_NE(last, nullptr);
        }
        EXPECT_DOUBLE_EQ(last->getElevation(), 36.0);
        EXPECT_DOUBLE_EQ(last->getThickness(), 1.5);
        EXPECT_EQ(last->getFitOptions(), CounterTop::kElevationFollowsCabinets | CounterTop::kThicknessFollowsCabinets);
    }
}

// Files before countertops had their own record held them as polylines of
// the countertop kind: each becomes a countertop in its slot, with its holes.
TEST_F(CounterTops, OldCountertopPolylinesBecomeCountertops)
{
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    // Returns the slot instead of the pointer, because conversion puts another object in that
    // place.
    auto addOld = [&](uint8_t kind) {
        auto* old = new polyLineS2;
        old->setFromPoints({{0, 0}, {48, 0}, {48, 24}, {0, 24}}, false, true);
        old->setPolyType(kind);
        old->setElevation(37.0);
        old->setThickness(1.25);
        auto* hole = new polyLineS2;
        hole->setFromPoints({{10, 6}, {10, 18}, {30, 18}, {30, 6}}, false, true);
        hole->setHole(true);
        hole->setPolyType(kind);
        EXPECT_TRUE(old->addContained(hole, true));
        const int32_t slot = objects.getFirstFree();
        objects.setAt(slot, old);
        return slot;
    };
    const int32_t plain = addOld(0);
    const int32_t counter = addOld(CounterTop::kCounterTopKind);

    // The limit is exact: a file of this very version is left as it is, one version lower is
    // converted.
    CounterTop::convertOldCountertops(floor->getPicture(), kVersionCountertopsOwnType);
    EXPECT_EQ(counterTopsOf(*floor).size(), 0u) << "files of today are left alone";

    CounterTop::convertOldCountertops(floor->getPicture(), kVersionCountertopsOwnType - 1);
    EXPECT_EQ(dynamic_cast<CounterTop*>(objects.getAt(plain)), nullptr) << "another kind stays a polyline";
    auto* top = dynamic_cast<CounterTop*>(objects.getAt(counter));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getCabinetIndex(), -1);
    EXPECT_DOUBLE_EQ(top->getElevation(), 37.0);
    EXPECT_DOUBLE_EQ(top->getThickness(), 1.25);
    EXPECT_EQ(top->numEdges(), 4);
    ASSERT_EQ(top->countHoles(), 1);
    const auto* hole = dynamic_cast<const CounterTop*>(top->getNextLoop());
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->isHole());
    // The hole must refer to the new counter top, not to the polyline it replaced.
    EXPECT_EQ(hole->getContainer(), top);
}

// Material part 0 is the countertop's own; merged parts take the
// group's heights and options, and unlinking forgets the cabinet.
TEST_F(CounterTops, MaterialPartZeroMergedPartsAndUnlinking)
{
    CounterTop top;
    // The casts pick the overload that takes a part and a number.
    top.setMaterialNumber(int32_t(0), int16_t(5));
    EXPECT_EQ(top.getMaterialNumber(int32_t(0)), 5);
    // Part 0 has no store of its own: the number shows up in the base class as well.
    EXPECT_EQ(top.polyLineS2::getMaterialNumber(), 5u);
    EXPECT_EQ(top.numMaterialParts(), 1);

    CounterTop* group = addCounterTop(0, 48, 38.0, 2.0, CounterTop::kElevationFollowsCabinets);
    CounterTop* part = addCounterTop(60, 80, 30.0, 1.0);
    // No cabinet 4 exists here; the value only gives unlink something to reset.
    group->setCabinetIndex(4);
    group->addMergedPart(part);
    EXPECT_TRUE(part->isMergedPart());
    EXPECT_DOUBLE_EQ(part->getElevation(), 38.0);
    EXPECT_DOUBLE_EQ(part->getThickness(), 2.0);
    EXPECT_EQ(part->getFitOptions(), CounterTop::kElevationFollowsCabinets);
    EXPECT_EQ(group->countMergedParts(), 1u);
    // Set beforehand so that the check after unlink proves the edge flags are cleared along with
    // the index and the merged parts.
    group->setEdgeFlags(0, CounterTop::kUnfinishedEdge);
    group->unlink();
    EXPECT_EQ(group->getCabinetIndex(), -1);
    EXPECT_EQ(group->getEdgeFlags(0), 0);
    EXPECT_EQ(group->countMergedParts(), 0u);
}
