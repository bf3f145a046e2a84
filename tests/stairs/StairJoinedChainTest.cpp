// A run split across its width into sections joined side by side: the
// section brought up to date becomes the chain's head and every other
// section takes its treads, and neighbouring treads meet.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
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
