// Staircases: sections linked to landings edge by edge, the order numbers
// the links give them, the walk over a staircase in each mode, links that
// would close a loop, stale links, deleting members, and the junction and
// landing records read from every layout.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"

namespace {

struct RunBytes : testing_support::LittleEndianBytes<RunBytes> {};

// A floor of straight flights along +x, 36 wide, each followed by a square
// landing: flight i runs from x = 136 i to 136 i + 100, landing i covers
// x = 136 i + 100 to 136 i + 136. Nothing is linked until asked.
struct RunFloor {
    picture floor;
    std::vector<stairSection*> flights;
    std::vector<landing*> landings;

    explicit RunFloor(int count, bool withLastLanding = false)
    {
        for (int i = 0; i < count; ++i) {
            const double x = 136.0 * i;
            auto* flight = new stairSection();
            flight->deleteAllEdges();
            Line* edge = Line::withLineBox();
            edge->setPvector(pvector(Location2(x, 0), Location2(x + 100, 0)));
            flight->appendEdge(edge);
            flight->setWidth(36.0);
            floor.addObject(flight, -1, 0);
            flights.push_back(flight);
            if (i + 1 < count || withLastLanding) {
                auto* platform = new landing();
                // Clockwise with y up; edge 0 meets the flight below, edge 2
                // the flight above.
                const pvector sides[] = {
                    pvector(Location2(x + 100, -18), Location2(x + 100, 18)),
                    pvector(Location2(x + 100, 18), Location2(x + 136, 18)),
                    pvector(Location2(x + 136, 18), Location2(x + 136, -18)),
                    pvector(Location2(x + 136, -18), Location2(x + 100, -18)),
                };
                platform->setOutlineFromSegments(sides, 4);
                floor.addObject(platform, -1, 0);
                landings.push_back(platform);
            }
        }
    }
    // Links every flight to the landings on both sides.
    void linkAll()
    {
        for (size_t i = 0; i < landings.size(); ++i) {
            flights[i]->connectEnd(1, landings[i], 0);
            if (i + 1 < flights.size()) {
                flights[i + 1]->connectEnd(0, landings[i], 2);
            }
        }
    }
};

std::vector<polyLineS*> walkFrom(polyLineS* start, int16_t mode)
{
    std::vector<polyLineS*> met;
    stairRunIterator walk(start, mode);
    while (polyLineS* member = walk.next()) {
        met.push_back(member);
    }
    return met;
}

TEST(Staircase, LinkingFlightsToALandingNumbersThemFromTheBottomAndLinksBothSides)
{
    RunFloor run(2);
    // The first link: the flight below, then the landing one above it.
    run.flights[0]->connectEnd(1, run.landings[0], 0);
    EXPECT_EQ(run.flights[0]->fields().sorder, 0);
    EXPECT_EQ(run.landings[0]->getOrder(), 1);
    EXPECT_EQ(run.flights[0]->fields().lastOrder, 1);
    EXPECT_EQ(run.landings[0]->getLastOrder(), 1);
    run.linkAll();
    stairSection* below = run.flights[0];
    stairSection* above = run.flights[1];
    landing* platform = run.landings[0];
    EXPECT_EQ(below->getJunctionIndex(1), platform->getPictureIndex());
    EXPECT_EQ(above->getJunctionIndex(0), platform->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(0)->sectionIndex, below->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(0)->sectionEnd, 1);
    EXPECT_EQ(platform->getEdgeRecord(2)->sectionIndex, above->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(2)->sectionEnd, 0);
    EXPECT_EQ(platform->findEdgeLinkedTo(above->getPictureIndex()), 2);
    EXPECT_EQ(below->fields().sorder, 0);
    EXPECT_EQ(platform->getOrder(), 1);
    EXPECT_EQ(above->fields().sorder, 2);
    for (const int16_t last : {below->fields().lastOrder, platform->getLastOrder(), above->fields().lastOrder}) {
        EXPECT_EQ(last, 2);
    }
}

TEST(Staircase, AWalkForwardFromTheBottomClimbsAndBackwardStaysOnTheSection)
{
    RunFloor run(3);
    run.linkAll();
    const std::vector<polyLineS*> climbing = {run.flights[0], run.landings[0], run.flights[1], run.landings[1],
                                              run.flights[2]};
    EXPECT_EQ(walkFrom(run.flights[0], stairRunIterator::kForward), climbing);
    EXPECT_EQ(walkFrom(run.flights[0], stairRunIterator::kBackward), std::vector<polyLineS*>{run.flights[0]});
    EXPECT_EQ(walkFrom(run.flights[0], 0).size(), 5u);
    // From the middle forwards: up to the top only.
    const std::vector<polyLineS*> up = {run.flights[1], run.landings[1], run.flights[2]};
    EXPECT_EQ(walkFrom(run.flights[1], stairRunIterator::kForward), up);
    // From the middle backwards: down to the bottom only.
    const std::vector<polyLineS*> down = {run.flights[1], run.landings[0], run.flights[0]};
    EXPECT_EQ(walkFrom(run.flights[1], stairRunIterator::kBackward), down);
    // A lone section is the whole walk.
    RunFloor alone(1);
    EXPECT_EQ(walkFrom(alone.flights[0], 0), std::vector<polyLineS*>{alone.flights[0]});
}

TEST(Staircase, ALandingThatDoesNotConnectStopsTheWalkUnlessEveryLandingIsCrossed)
{
    RunFloor run(2);
    run.linkAll();
    run.landings[0]->setDefaultBits(0);
    EXPECT_EQ(walkFrom(run.flights[0], 0), std::vector<polyLineS*>{run.flights[0]});
    EXPECT_EQ(walkFrom(run.flights[0], stairRunIterator::kAllLandings).size(), 3u);
}

TEST(Staircase, AStaleLinkIsDroppedByTheWalk)
{
    RunFloor run(2);
    // The end names the other flight, which is no landing.
    run.flights[0]->setJunctionIndex(1, run.flights[1]->getPictureIndex());
    EXPECT_EQ(walkFrom(run.flights[0], 0), std::vector<polyLineS*>{run.flights[0]});
    EXPECT_EQ(run.flights[0]->getJunctionIndex(1), -1);
}

TEST(Staircase, AWalkDeeperThan23IsCutWithAnInternalError)
{
    RunFloor run(13);
    run.linkAll();
    const testing_support::ReportWatch watch(true);
    const std::vector<polyLineS*> met = walkFrom(run.flights[0], stairRunIterator::kForward);
    EXPECT_EQ(met.size(), 23u);
    EXPECT_GE(watch.count("314006123"), 1);
    EXPECT_EQ(met.back(), run.flights[11]);
}

TEST(Staircase, ALinkThatWouldCloseALoopIsRefusedAndNothingChanges)
{
    RunFloor run(2, true);
    run.linkAll();
    stairSection* bottom = run.flights[0];
    landing* top = run.landings[1];
    const int16_t order = bottom->fields().sorder;
    // The top landing already leads back down to the bottom flight.
    bottom->connectEnd(0, top, 2);
    EXPECT_EQ(bottom->getJunctionIndex(0), -1);
    EXPECT_EQ(top->getEdgeRecord(2)->sectionIndex, -1);
    EXPECT_EQ(bottom->fields().sorder, order);
    EXPECT_EQ(top->findEdgeLinkedTo(bottom->getPictureIndex()), -1);
}

TEST(Staircase, DeletingALandingBetweenTwoFlightsNumbersEachFromZero)
{
    RunFloor run(3);
    run.linkAll();
    EXPECT_EQ(run.flights[2]->fields().sorder, 4);
    run.floor.deleteObjectAt(run.landings[1]->getPictureIndex());
    EXPECT_EQ(run.flights[1]->getJunctionIndex(1), -1);
    EXPECT_EQ(run.flights[2]->getJunctionIndex(0), -1);
    EXPECT_EQ(run.flights[0]->fields().sorder, 0);
    EXPECT_EQ(run.flights[1]->fields().sorder, 2);
    EXPECT_EQ(run.flights[1]->fields().lastOrder, 2);
    EXPECT_EQ(run.landings[0]->getLastOrder(), 2);
    EXPECT_EQ(run.flights[2]->fields().sorder, 0);
    EXPECT_EQ(run.flights[2]->fields().lastOrder, 0);
}

TEST(Staircase, DeletingAFlightClearsTheLandingEdgeAndRenumbers)
{
    RunFloor run(2);
    run.linkAll();
    landing* platform = run.landings[0];
    run.floor.deleteObjectAt(run.flights[0]->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(0)->sectionIndex, -1);
    EXPECT_EQ(platform->getOrder(), 0);
    EXPECT_EQ(run.flights[1]->fields().sorder, 1);
    EXPECT_EQ(run.flights[1]->fields().lastOrder, 1);
}

TEST(Staircase, UnlinkingTheLowerFlightNumbersBothPartsFromZero)
{
    RunFloor run(2);
    run.linkAll();
    EXPECT_TRUE(run.landings[0]->unlinkEdge(0));
    EXPECT_EQ(run.flights[0]->getJunctionIndex(1), -1);
    EXPECT_EQ(run.landings[0]->getEdgeRecord(0)->sectionIndex, -1);
    EXPECT_EQ(run.flights[0]->fields().sorder, 0);
    EXPECT_EQ(run.flights[0]->fields().lastOrder, 0);
    EXPECT_EQ(run.landings[0]->getOrder(), 0);
    EXPECT_EQ(run.flights[1]->fields().sorder, 1);
    EXPECT_EQ(run.landings[0]->getLastOrder(), 1);
    EXPECT_FALSE(run.landings[0]->unlinkEdge(0));
}

TEST(Staircase, UnlinkingAnEdgeLeavesALinkToAnotherJunctionThatStillNamesTheFlight)
{
    RunFloor run(2, true);
    run.linkAll();
    stairSection* flight = run.flights[1];
    landing* below = run.landings[0];
    // A stray edge of the upper landing names the flight's start as well.
    landEdge* stray = run.landings[1]->getEdgeRecord(1);
    stray->sectionIndex = flight->getPictureIndex();
    stray->sectionEnd = 0;
    EXPECT_TRUE(run.landings[1]->unlinkEdge(1));
    EXPECT_EQ(flight->getJunctionIndex(0), below->getPictureIndex());
    EXPECT_EQ(stray->sectionIndex, -1);
}

TEST(Staircase, RelinkingFindsTheLandingEdgesOnBothEndCaps)
{
    RunFloor run(2);
    run.flights[0]->relinkJunctions(run.floor);
    run.flights[1]->relinkJunctions(run.floor);
    EXPECT_EQ(run.flights[0]->getJunctionIndex(1), run.landings[0]->getPictureIndex());
    EXPECT_EQ(run.flights[1]->getJunctionIndex(0), run.landings[0]->getPictureIndex());
    EXPECT_EQ(run.landings[0]->getEdgeRecord(0)->sectionIndex, run.flights[0]->getPictureIndex());
    EXPECT_EQ(run.landings[0]->getEdgeRecord(2)->sectionIndex, run.flights[1]->getPictureIndex());
    EXPECT_EQ(run.flights[0]->getJunctionIndex(0), -1);
}

TEST(LandingRecord, EveryLayoutReadsItsElevationsAndOrders)
{
    for (const int32_t v : {186, 191, 192, 510, 511, 902, 903, kVersionNewest}) {
        SCOPED_TRACE(v);
        RunBytes b;
        b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { polyLineS2().read(s); }));
        if (v >= kVersionJunctionListComponent) {
            b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { materialListComponentObj().read(s); }));
        }
        b.u8(1);
        if (v < kVersionLandingUnpadded) {
            b.fill(16, 0xEE);
        }
        if (v < kVersionJunctionListComponent) {
            b.fill(4, 0xEE);
        }
        if (v < kVersionStairWideElevations) {
            b.i16(-480).i16(320);
        } else {
            b.i32(-480).i32(70000);
        }
        b.i16(3).i16(5);
        memoryBufferIOStream in(b.get());
        in.setVersion(v);
        landing platform;
        platform.setDefaultBits(0);
        platform.read(in);
        EXPECT_EQ(in.tell(), b.size());
        EXPECT_EQ(platform.getTopElevation(), -480);
        EXPECT_EQ(platform.getBottomElevation(), v < kVersionStairWideElevations ? 320 : 70000);
        EXPECT_EQ(platform.getOrder(), 3);
        EXPECT_EQ(platform.getLastOrder(), 5);
        EXPECT_EQ(platform.isConnecting(), v < kVersionLandingDefaultBitsStored);
    }
}

TEST(LandingRecord, ALandingWrittenAndReadBackKeepsItsEdgeLinksAndACutRecordThrows)
{
    RunFloor run(2);
    run.linkAll();
    landing* platform = run.landings[0];
    platform->setTopElevation(1200);
    platform->getEdgeRecord(1)->wallIndex = 6;
    memoryBufferIOStream out(kVersionNewest, 0, 2048);
    platform->write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    landing read;
    read.read(in);
    EXPECT_EQ(in.tell(), out.bytes().size());
    ASSERT_EQ(read.numEdges(), 4);
    EXPECT_EQ(read.getTopElevation(), 1200);
    EXPECT_EQ(read.getOrder(), 1);
    EXPECT_EQ(read.getLastOrder(), 2);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(read.getEdgeRecord(i), nullptr);
        EXPECT_EQ(read.getEdgeRecord(i)->sectionIndex, platform->getEdgeRecord(i)->sectionIndex);
        EXPECT_EQ(read.getEdgeRecord(i)->sectionEnd, platform->getEdgeRecord(i)->sectionEnd);
        EXPECT_EQ(read.getEdgeRecord(i)->wallIndex, platform->getEdgeRecord(i)->wallIndex);
    }
    std::vector<uint8_t> cut = out.bytes();
    cut.resize(cut.size() - 2);
    memoryBufferIOStream shortIn(cut);
    shortIn.setVersion(kVersionNewest);
    landing damaged;
    EXPECT_THROW(damaged.read(shortIn), baseIOStream::exception);
    // A copy of a linked landing is linked to nothing.
    const landing copy(*platform);
    EXPECT_EQ(copy.getEdgeRecord(0)->sectionIndex, -1);
}

TEST(LandEdgeRecord, Version899ReadsItsIndexesAs16Bits)
{
    for (const int32_t v : {899, 900}) {
        SCOPED_TRACE(v);
        RunBytes b;
        if (v < kVersionObjectUnpadded) {
            b.zeros(4);
        }
        if (v < kVersionStairIndexesWide) {
            b.i16(-1).i16(12);
        } else {
            b.i32(-1).i32(70012);
        }
        b.i16(1).i16(9).i16(4).i16(5);
        memoryBufferIOStream in(b.get());
        in.setVersion(v);
        landEdge record;
        record.read(in);
        EXPECT_EQ(in.tell(), b.size());
        EXPECT_EQ(record.wallIndex, -1);
        EXPECT_EQ(record.sectionIndex, v < kVersionStairIndexesWide ? 12 : 70012);
        EXPECT_EQ(record.sectionEnd, 1);
        EXPECT_EQ(record.linkTag, 9);
        EXPECT_EQ(record.reserved[1], 5);
    }
}

} // namespace

namespace {

TEST(LandingBounds, ALandingReachesThirtySixInchesAboveItsTop)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        const UnitSystemGuard units(metric);
        RunFloor run(2);
        landing* platform = run.landings[0];
        platform->setTopElevation(480);
        platform->setBottomElevation(400);
        BoundingBox box;
        platform->addToBounds(nullptr, box);
        EXPECT_DOUBLE_EQ(box.minZ, 400 * gFineIncrement);
        EXPECT_DOUBLE_EQ(box.maxZ, (480 + 36 * gStepsPerInch) * gFineIncrement);
        EXPECT_DOUBLE_EQ(box.maxZ - 480 * gFineIncrement, 36.0 * gRoundUnitsPerInch);
    }
}

TEST(JunctionUpdate, SectionsWhoseCapsLieOnEdgesAreLinkedAndOthersLetGo)
{
    RunFloor run(2);
    landing* platform = run.landings[0];
    // A link read from a file that no longer fits: the upper flight named
    // as linked, its cap elsewhere.
    run.flights[1]->moveBy(Vector2(0.0, 50.0, 1.0));
    run.flights[1]->setJunctionIndex(0, platform->getPictureIndex());
    platform->getEdgeRecord(2)->sectionIndex = run.flights[1]->getPictureIndex();
    platform->update(0);
    EXPECT_EQ(run.flights[0]->getJunctionIndex(1), platform->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(0)->sectionIndex, run.flights[0]->getPictureIndex());
    EXPECT_EQ(run.flights[1]->getJunctionIndex(0), -1);
    EXPECT_EQ(platform->getEdgeRecord(2)->sectionIndex, -1);
    // Back in place, it is linked again.
    run.flights[1]->moveBy(Vector2(0.0, -50.0, 1.0));
    platform->update(0);
    EXPECT_EQ(run.flights[1]->getJunctionIndex(0), platform->getPictureIndex());
    EXPECT_EQ(platform->getEdgeRecord(2)->sectionIndex, run.flights[1]->getPictureIndex());
    EXPECT_EQ(run.flights[1]->fields().sorder, 2);
}

} // namespace

namespace {

TEST(StairBand, BandLinesAreTheSidesAndCapsOfAnEdgeAndAMoveTakesTheWholeStaircase)
{
    RunFloor run(2);
    run.linkAll();
    stairSection* below = run.flights[0];
    struct Case {
        int kind;
        Location2 start, end;
    };
    // The flight runs +x from 0 to 100; side 0 is its left, at y = 18.
    const Case cases[] = {{0, {0, 18}, {100, 18}}, {1, {100, 18}, {100, -18}}, {2, {100, -18}, {0, -18}},
                          {3, {0, -18}, {0, 18}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<Line> line = below->getBandLine(c.kind, 0);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->getEndPoint(STARTV).x, c.start.x, 1e-9);
        EXPECT_NEAR(line->getEndPoint(STARTV).y, c.start.y, 1e-9);
        EXPECT_NEAR(line->getEndPoint(ENDV).x, c.end.x, 1e-9);
        EXPECT_NEAR(line->getEndPoint(ENDV).y, c.end.y, 1e-9);
    }
    EXPECT_EQ(below->getBandLine(4, 0), nullptr);
    EXPECT_EQ(path::bandLineKindFor(0), 0);
    EXPECT_EQ(path::bandLineKindFor(1), 2);
    EXPECT_EQ(path::bandLineKindFor(2), 3);
    EXPECT_EQ(path::bandLineKindFor(3), 1);
    EXPECT_EQ(path::bandLineKindFor(9), 0);

    below->moveRun(Location3(5.0, -3.0, 0.0));
    EXPECT_NEAR(below->getEndPoint(STARTV).x, 5.0, 1e-9);
    EXPECT_NEAR(run.flights[1]->getEndPoint(STARTV).x, 141.0, 1e-9);
    EXPECT_NEAR(run.flights[1]->getEndPoint(STARTV).y, -3.0, 1e-9);
    EXPECT_NEAR(run.landings[0]->getLine(0).getStart().x, 105.0, 1e-9);
}

} // namespace
