// A run split across its width into sections joined side by side: the
// section brought up to date becomes the chain's head and every other
// section takes its treads, and neighbouring treads meet.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

// Three flights running along x on floor 1, side by side to the right of
// each other (their right sides towards -y): A 16 wide at y = 0 (reaching
// a unit into B's band), B 12 wide
// at y = -13, C 12 wide at y = -25, each with treads of its own.
struct ChainOfThree {
    UnitSystemGuard units{false};
    TwoFloors floors{108.0};
    stairSection* a = nullptr;
    stairSection* b = nullptr;
    stairSection* c = nullptr;

    ChainOfThree()
    {
        stairSection::forgetEditedWidth();
        a = &floors.add(walkedFlight({{15, 0}, {105, 0}}));
        b = &floors.add(walkedFlight({{0, -13}, {105, -13}}));
        c = &floors.add(walkedFlight({{-10, -25}, {105, -25}}));
        a->setWidth(16.0);
        b->setWidth(12.0);
        c->setWidth(12.0);
        struct Treads {
            stairSection* section;
            double width;
            int16_t count;
            double riser;
        };
        for (const Treads& t : {Treads{a, 9.0, 9, 6.0}, Treads{b, 10.5, 10, 7.0}, Treads{c, 12.0, 8, 7.5}}) {
            t.section->fields().treadWidth = t.width;
            t.section->fields().numTreads = t.count;
            t.section->fields().riserHeight = t.riser;
            t.section->getLine(0).getLineBox()->setNumTreads(t.count);
        }
        join(*a, *b);
        join(*b, *c);
        for (stairSection* s : {a, b, c}) {
            s->buildSteps();
        }
    }
    ~ChainOfThree() { stairSection::forgetEditedWidth(); }
    static void join(stairSection& first, stairSection& second)
    {
        first.fields().nextLink = second.getPictureIndex();
        first.fields().linkFlags |= stairSection::kNextLinkValid;
        second.fields().prevLink = first.getPictureIndex();
        second.fields().linkFlags |= stairSection::kPrevLinkValid;
    }
};

bool isHead(const stairSection& s)
{
    return (s.fields().linkFlags & stairSection::kChainHead) != 0;
}

} // namespace

TEST(StairJoinedChain, TheEditedMiddleSectionGivesTheWholeChainItsTreadsAndBecomesItsHead)
{
    ChainOfThree chain;
    chain.a->fields().linkFlags |= stairSection::kChainHead;
    ASSERT_EQ(chain.c->getChainHead(), chain.a);

    chain.b->propagateChain();

    for (stairSection* s : {chain.a, chain.b, chain.c}) {
        EXPECT_DOUBLE_EQ(s->fields().treadWidth, 10.5);
        EXPECT_EQ(s->fields().numTreads, 10);
        EXPECT_DOUBLE_EQ(s->fields().riserHeight, 7.0);
        EXPECT_EQ(s->getLine(0).getLineBox()->getNumTreads(), 10);
        // The first edge as long as B's, its end kept.
        const pvector edge = s->getLine(0).getPvector();
        EXPECT_NEAR(edge.getLength(), 105.0, 1e-9);
        EXPECT_NEAR(edge.getEndPoint(ENDV).x, 105.0, 1e-9);
        EXPECT_NEAR(edge.getStart().x, 0.0, 1e-9);
        EXPECT_EQ(s->getStepCount(), chain.b->getStepCount());
        EXPECT_EQ(s->getChainHead(), chain.b);
    }
    EXPECT_TRUE(isHead(*chain.b));
    EXPECT_FALSE(isHead(*chain.a));
    EXPECT_FALSE(isHead(*chain.c));
    ASSERT_GT(chain.b->getStepCount(), 0);

    // The treads of neighbours meet between their sides: A's right end (at
    // -8) and B's left end (at -7) at y = -7.5; B's and C's at -19.
    for (int32_t i = 0; i < chain.b->getStepCount(); ++i) {
        SCOPED_TRACE(i);
        const pvector ta = chain.a->getStep(i)->getLine();
        const pvector tb = chain.b->getStep(i)->getLine();
        const pvector tc = chain.c->getStep(i)->getLine();
        EXPECT_NEAR(ta.getEndPoint(ENDV).y, -7.5, 1e-9);
        EXPECT_NEAR(tb.getStart().y, -7.5, 1e-9);
        EXPECT_NEAR(ta.getStart().y, 8.0, 1e-9);
        EXPECT_NEAR(tb.getEndPoint(ENDV).y, -19.0, 1e-9);
        EXPECT_NEAR(tc.getStart().y, -19.0, 1e-9);
        EXPECT_NEAR(ta.getStart().x, tb.getStart().x, 1e-9);
        EXPECT_NEAR(tc.getStart().x, tb.getStart().x, 1e-9);
    }
}

TEST(StairJoinedChain, TreadsThatDoNotMeetStayWhereTheyAre)
{
    ChainOfThree chain;
    // C's treads a quarter tread along from B's: parallel, apart.
    chain.b->buildSteps();
    chain.c->fields() = chain.b->fields();
    chain.c->fields().prevLink = chain.b->getPictureIndex();
    chain.c->fields().linkFlags = stairSection::kPrevLinkValid;
    chain.c->getLine(0).setPvector(pvector(Location2(2.5, -25), Location2(107.5, -25)));
    chain.c->getLine(0).getLineBox()->setNumTreads(chain.b->getLine(0).getLineBox()->getNumTreads());
    chain.c->buildSteps();
    ASSERT_EQ(chain.c->getStepCount(), chain.b->getStepCount());
    const pvector before = chain.b->getStep(0)->getLine();
    EXPECT_FALSE(chain.b->alignJoinedSteps(1));
    EXPECT_NEAR(chain.b->getStep(0)->getLine().getEndPoint(ENDV).y, before.getEndPoint(ENDV).y, 1e-12);
    // Without a section joined there, nothing to align.
    EXPECT_FALSE(chain.c->alignJoinedSteps(1));
}

TEST(StairJoinedChain, ALoopOfLinksEndsTheWalks)
{
    ChainOfThree chain;
    ChainOfThree::join(*chain.c, *chain.a);
    chain.b->propagateChain();
    EXPECT_TRUE(isHead(*chain.b));
    EXPECT_EQ(chain.a->fields().numTreads, 10);
    EXPECT_EQ(chain.c->fields().numTreads, 10);
    EXPECT_EQ(chain.a->getChainHead(), chain.b);
    // Joined to nothing: its own head.
    auto lone = walkedFlight({{0, 0}, {50, 0}});
    EXPECT_EQ(lone->getChainHead(), lone.get());
    EXPECT_EQ(lone->getJoinedSection(0), nullptr);
    EXPECT_EQ(lone->getJoinedSection(1), nullptr);
}

TEST(StairJoinedChain, BringingAJoinedSectionUpToDateKeepsTheChainInStep)
{
    ChainOfThree chain;
    chain.c->updateStaircase(&chain.floors.document);
    EXPECT_TRUE(isHead(*chain.c));
    for (stairSection* s : {chain.a, chain.b}) {
        EXPECT_DOUBLE_EQ(s->fields().treadWidth, chain.c->fields().treadWidth);
        EXPECT_EQ(s->fields().numTreads, chain.c->fields().numTreads);
        EXPECT_DOUBLE_EQ(s->fields().riserHeight, chain.c->fields().riserHeight);
        EXPECT_EQ(s->getStepCount(), chain.c->getStepCount());
    }
}

namespace {

TEST(StairJoinedChain, AJoinLinkIsSetAndClearedButNeverToTheSectionItself)
{
    ChainOfThree chain;
    stairSection& b = *chain.b;
    b.setJoinLink(1, -1);
    EXPECT_EQ(b.getJoinedSection(1), nullptr);
    EXPECT_EQ(b.fields().nextLink, -1);
    EXPECT_EQ(b.fields().linkFlags & stairSection::kNextLinkValid, 0u);
    b.setJoinLink(1, chain.c->getPictureIndex());
    EXPECT_EQ(b.getJoinedSection(1), chain.c);
    {
        const testing_support::ReportWatch watch;
        b.setJoinLink(0, b.getPictureIndex());
        ASSERT_EQ(watch.added().size(), 1u);
        EXPECT_NE(watch.added()[0].text.find("secNo < 0 || secNo != getSequence()"), std::string::npos)
            << watch.added()[0].text;
    }
    EXPECT_EQ(b.getJoinedSection(0), chain.a) << "the refused link changed the start's join";
    EXPECT_EQ(b.fields().prevLink, chain.a->getPictureIndex());
    // Ends other than 0 and 1 change nothing.
    const StairSectionFields before = b.fields();
    b.setJoinLink(2, -1);
    EXPECT_TRUE(b.fields() == before);
}

// A and B joined with their treads meeting between them: B let go of by A
// trims its treads back to its own left side (y = -7), A's stay as they
// were, and neither is joined to the other any more.
TEST(StairJoinedChain, AnUnjoinedNeighbourTrimsItsTreadsBackToItsOwnSide)
{
    ChainOfThree chain;
    chain.b->propagateChain();
    ASSERT_GT(chain.b->getStepCount(), 0);
    ASSERT_NEAR(chain.b->getStep(1)->getLine().getStart().y, -7.5, 1e-9);
    std::vector<pvector> aBefore;
    for (int32_t i = 0; i < chain.a->getStepCount(); ++i) {
        aBefore.push_back(chain.a->getStep(i)->getLine());
    }
    std::vector<pvector> bBefore;
    for (int32_t i = 0; i < chain.b->getStepCount(); ++i) {
        bBefore.push_back(chain.b->getStep(i)->getLine());
    }
    chain.a->unjoin(1);
    EXPECT_EQ(chain.a->getJoinedSection(1), nullptr);
    EXPECT_EQ(chain.b->getJoinedSection(0), nullptr);
    EXPECT_EQ(chain.b->fields().prevLink, -1);
    EXPECT_EQ(chain.b->getJoinedSection(1), chain.c) << "B's other join stays";
    for (int32_t i = 0; i < chain.b->getStepCount(); ++i) {
        SCOPED_TRACE(i);
        const pvector line = chain.b->getStep(i)->getLine();
        EXPECT_NEAR(line.getStart().y, -7.0, 1e-9) << "not trimmed to B's side";
        EXPECT_NEAR(line.getStart().x, bBefore[size_t(i)].getStart().x, 1e-9) << "moved off its own line";
        EXPECT_NEAR(line.getEndPoint(ENDV).y, bBefore[size_t(i)].getEndPoint(ENDV).y, 1e-12);
        const pvector a = chain.a->getStep(i)->getLine();
        EXPECT_NEAR(a.getEndPoint(ENDV).y, aBefore[size_t(i)].getEndPoint(ENDV).y, 1e-12) << "A's treads moved";
    }
    // The other way round: C let go of by B at B's end, C trims its left.
    chain.c->unjoin(0);
    EXPECT_EQ(chain.b->getJoinedSection(1), nullptr);
    for (int32_t i = 0; i < chain.b->getStepCount(); ++i) {
        EXPECT_NEAR(chain.b->getStep(i)->getLine().getEndPoint(ENDV).y, -19.0, 1e-9) << i;
    }
}

} // namespace

TEST(StairJoinedChain, ASectionBesideAnotherJoinsOnlyWithinTheGapAndOffsetAndTheirTopsMeet)
{
    // A runs along x from (0, 0), 36 wide: its side 1 at y = -18. The
    // candidate B, 24 wide, stands beyond that side.
    struct Case {
        std::string what;
        double gap;          // between A's side 1 and B's side
        double startShift;   // B's start along x
        double length;       // of B
        bool bothWithoutJoins; // flag 42 cleared in both
        int side;            // the side of A tried
        bool joins;
    };
    const Case cases[] = {
        {"half an inch apart, 4 in longer", 0.5, 0.0, 104.0, false, 1, true},
        {"touching, 5.9 in shorter", 0.0, 0.0, 94.1, false, 1, true},
        {"a gap of an inch", 1.0, 0.0, 100.0, false, 1, false},
        {"tops 6 in apart", 0.5, 0.0, 106.0, false, 1, false},
        {"starts off the cap line", 0.5, 0.5, 100.0, false, 1, false},
        {"on the other side", 0.5, 0.0, 100.0, false, 0, false},
        {"neither takes joins", 0.5, 0.0, 100.0, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(false);
        TwoFloors floors{108.0};
        stairSection& a = floors.add(walkedFlight({{0, 0}, {100, 0}}));
        const double y = -18.0 - c.gap - 12.0;
        stairSection& b = floors.add(walkedFlight({{c.startShift, y}, {c.startShift + c.length, y}}));
        a.setWidth(36.0);
        b.setWidth(24.0);
        if (c.bothWithoutJoins) {
            a.setOptionBit(stairSection::kFlagTakesJoins, false);
            b.setOptionBit(stairSection::kFlagTakesJoins, false);
        }
        const Location2 aEnd = a.getEndPoint(1);
        const Location2 bEnd = b.getEndPoint(1);
        EXPECT_EQ(a.joinSections(b, c.side), c.joins);
        if (c.joins) {
            const double meet = (100.0 + c.length) / 2.0;
            EXPECT_NEAR(a.getEndPoint(1).x, meet, 1e-9);
            EXPECT_NEAR(b.getEndPoint(1).x, meet, 1e-9);
            EXPECT_NEAR(a.getEndPoint(0).x, 0.0, 1e-9) << "the start moved";
            EXPECT_EQ(a.getJoinedSection(1), &b);
            EXPECT_EQ(b.getJoinedSection(0), &a);
            EXPECT_EQ(a.getJoinedSection(0), nullptr);
            EXPECT_EQ(b.getJoinedSection(1), nullptr);
        } else {
            EXPECT_EQ(a.getEndPoint(1).x, aEnd.x);
            EXPECT_EQ(b.getEndPoint(1).x, bEnd.x);
            EXPECT_EQ(a.fields().linkFlags & (stairSection::kPrevLinkValid | stairSection::kNextLinkValid), 0u);
            EXPECT_EQ(b.fields().linkFlags & (stairSection::kPrevLinkValid | stairSection::kNextLinkValid), 0u);
        }
    }
}

TEST(StairJoinedChain, ASectionOfTwoEdgesOrTheSectionItselfIsNeverJoined)
{
    UnitSystemGuard units(false);
    TwoFloors floors{108.0};
    stairSection& a = floors.add(walkedFlight({{0, 0}, {100, 0}}));
    // Its first edge alone would join: as long as A and half an inch off.
    stairSection& bent = floors.add(walkedFlight({{0, -30.5}, {100, -30.5}, {103, -30.5}}));
    a.setWidth(36.0);
    bent.setWidth(24.0);
    ASSERT_EQ(bent.getCount(), 2);
    EXPECT_FALSE(a.joinSections(bent, 1));
    EXPECT_FALSE(bent.joinSections(a, 0));
    EXPECT_FALSE(a.joinSections(a, 1)) << "a section joined itself";
    EXPECT_EQ(a.getJoinedSection(1), nullptr);
}

namespace {

// Flight A from (0, 0) to (100, 0), 36 wide, and B, 24 wide, half an inch
// beyond A's side 1 (or side 0), on floor 1; A may end at a landing whose
// top stands at the height given (fine units, relative to A's top).
struct SideBySide {
    UnitSystemGuard units{false};
    TwoFloors floors{108.0};
    stairSection* a = nullptr;
    stairSection* b = nullptr;
    landing* platform = nullptr;

    explicit SideBySide(std::optional<int32_t> landingAboveTop, bool beyondSide1 = true)
    {
        a = &floors.add(walkedFlight({{0, 0}, {100, 0}}));
        const double y = beyondSide1 ? -30.5 : 30.5;
        b = &floors.add(walkedFlight({{0, y}, {102, y}}));
        a->setWidth(36.0);
        b->setWidth(24.0);
        for (stairSection* s : {a, b}) {
            s->setBottomElevation(0);
            s->setTopElevation(100 * 16);
            s->fields().riserHeight = 8.0;
        }
        if (landingAboveTop) {
            platform = new landing();
            const pvector sides[] = {
                pvector(Location2(100, -31), Location2(100, 31)), pvector(Location2(100, 31), Location2(160, 31)),
                pvector(Location2(160, 31), Location2(160, -31)), pvector(Location2(160, -31), Location2(100, -31))};
            platform->setOutlineFromSegments(sides, 4);
            floors.first->getPicture().addObject(platform, -1, 0);
            a->connectEnd(1, platform, 0);
            platform->setTopElevation(100 * 16 + *landingAboveTop);
        }
    }
};

} // namespace

TEST(StairJoinedChain, ASideJoinsAtALandingLevelWithTheTopOrOneRiserUpAndIsLetGoElsewhere)
{
    struct Case {
        std::string what;
        std::optional<int32_t> landing; // above A's top, fine units
        bool joins;
    };
    const Case cases[] = {{"level within 2 fine units", 2, true},
                          {"one riser higher within 1", 8 * 16 + 1, true},
                          {"3 fine units up", 3, false},
                          {"one riser and 2 fine units up", 8 * 16 + 2, false},
                          {"no landing and no floor", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SideBySide pair(c.landing);
        ASSERT_EQ(pair.a->getLandingAt(1), pair.platform);
        // Joined before on that side: a failed join lets it go.
        ChainOfThree::join(*pair.a, *pair.b);
        EXPECT_EQ(pair.a->joinAtEnd(1), c.joins);
        EXPECT_EQ(pair.a->getJoinedSection(1), c.joins ? pair.b : nullptr);
        EXPECT_EQ(pair.b->getJoinedSection(0), c.joins ? pair.a : nullptr);
    }
}

TEST(StairJoinedChain, RejoiningAStaircaseJoinsTheFlightBesideItsStartSideAndGivesItItsTreads)
{
    // A ends at a landing level with its top: only its side 0 is tried.
    SideBySide pair(0, false);
    pair.a->fields().numTreads = 12;
    pair.a->fields().treadWidth = 8.5;
    pair.a->getLine(0).getLineBox()->setNumTreads(12);
    pair.b->fields().numTreads = 9;
    pair.a->rejoinStaircase();
    ASSERT_EQ(pair.a->getJoinedSection(0), pair.b) << "the flight beside was not joined";
    EXPECT_EQ(pair.b->getJoinedSection(1), pair.a);
    EXPECT_EQ(pair.b->fields().numTreads, 12) << "the joined flight did not take the treads";
    EXPECT_TRUE((pair.a->fields().linkFlags & stairSection::kChainHead) != 0);
    EXPECT_NEAR(pair.b->getEndPoint(1).x, 101.0, 1e-9);
}

TEST(StairJoinedChain, RejoiningLetsGoOfASide1JoinAndTriesBothSidesOfALoneFlight)
{
    // With a landing at A's top, A's side 1 join is let go and not tried
    // again; a lone flight (no junction) tries side 1 as well. Both need
    // somewhere to arrive: the landing, or for the lone flight nothing, so
    // it stays unjoined.
    {
        SideBySide pair(0, true);
        ChainOfThree::join(*pair.a, *pair.b);
        pair.a->rejoinStaircase();
        EXPECT_EQ(pair.a->getJoinedSection(1), nullptr);
        EXPECT_EQ(pair.b->getJoinedSection(0), nullptr);
    }
    {
        SideBySide pair(std::nullopt, true);
        ChainOfThree::join(*pair.a, *pair.b);
        pair.a->rejoinStaircase();
        EXPECT_EQ(pair.a->getJoinedSection(1), nullptr) << "joined with nowhere to arrive";
    }
}
