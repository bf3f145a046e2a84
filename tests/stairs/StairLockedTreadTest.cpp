// A section whose tread width is locked, its end dragged to a length that
// holds no whole number of treads: registered after the drag it asks
// "Locked tread width may change"; "Retain width" keeps the width and moves
// the dragged end to a whole number of treads, "Unlock width" clears the
// lock and keeps the end where it was dragged. An edit that names no edge
// unlocks the width unasked, and one that keeps the width asks nothing.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "shell/UserQuestions.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"

namespace {

// The questions put and the answer each gets.
struct AskedQuestions {
    static std::vector<int32_t>& asked()
    {
        static std::vector<int32_t> ids;
        return ids;
    }
    static int32_t& answer()
    {
        static int32_t value = 0;
        return value;
    }
    static int32_t ask(int32_t id)
    {
        asked().push_back(id);
        return answer();
    }
};

// Installs the answering question for its lifetime.
struct AnsweringQuestions {
    UserQuestionHooks previous;
    AnsweringQuestions()
    {
        UserQuestionHooks hooks;
        hooks.askStringMessage = &AskedQuestions::ask;
        previous = setUserQuestionHooks(hooks);
    }
    ~AnsweringQuestions() { setUserQuestionHooks(previous); }
    AnsweringQuestions(const AnsweringQuestions&) = delete;
    AnsweringQuestions& operator=(const AnsweringQuestions&) = delete;
};

constexpr int32_t kUnlockWidth = 1;
constexpr int32_t kRetainWidth = 2;

// A 100 long flight along x on floor 1, its walk line its running line, the
// tread width locked and laid out (ten treads of 10).
struct LockedFlight {
    UnitSystemGuard units{false};
    AnsweringQuestions questions;
    TwoFloors floors{108.0};
    stairSection* flight = nullptr;

    explicit LockedFlight(int32_t answer)
    {
        stairSection::forgetEditedWidth();
        AskedQuestions::asked().clear();
        AskedQuestions::answer() = answer;
        flight = &floors.add(walkedFlight({{0, 0}, {100, 0}}));
        flight->setOptionBit(stairSection::kFlagLockedTread, true);
        flight->updateStaircase(&floors.document);
    }
    ~LockedFlight()
    {
        stairSection::forgetEditedWidth();
        AskedQuestions::asked().clear();
    }
    // The end drag as the edit makes it: the end edge's end moved, the end
    // noted, then the registration.
    void dragEnd(int16_t end, const Location2& to, bool noted = true)
    {
        flight->getLine(0).moveEnd(end == 0 ? STARTV : ENDV, to);
        flight->recalculate();
        if (noted) {
            flight->noteEditedEnd(0, end);
        }
        flight->registerWithDocument(floors.first, false);
    }
    double walkLength() const { return flight->getSideLength(flight->getWalkLineDistance(), 5); }
};

TEST(StairLockedTread, ALockedWidthChangedByAnEndDragIsRetainedOrUnlockedAsTheUserAnswers)
{
    struct Case {
        const char* what;
        int32_t answer;
        int16_t end;
        Location2 dragTo;
        bool locked;
        Location2 start;
        Location2 finish;
        double treadWidth;
        int16_t treads;
    };
    const Case cases[] = {
        // 133 long: retained, thirteen treads of 10, the end pulled back to
        // 130.
        {"retained at the end", kRetainWidth, 1, {133, 0}, true, {0, 0}, {130, 0}, 10.0, 13},
        // The start dragged out to -36: 136 long rounds to fourteen treads.
        {"retained at the start", kRetainWidth, 0, {-36, 0}, true, {-40, 0}, {100, 0}, 10.0, 14},
        // Unlocked: the end stays where it was dragged, the treads share it
        // (their width chosen afresh for the rise: no count given).
        {"unlocked", kUnlockWidth, 1, {133, 0}, false, {0, 0}, {133, 0}, -1.0, 0},
        // No dialog could be shown: the width is unlocked, nothing moves.
        {"not shown", 0, 1, {133, 0}, false, {0, 0}, {133, 0}, -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockedFlight locked(c.answer);
        ASSERT_NEAR(locked.flight->fields().treadWidth, 10.0, 1e-9) << "the flight is laid out with treads of 10";
        locked.dragEnd(c.end, c.dragTo);
        EXPECT_EQ(AskedQuestions::asked(), std::vector<int32_t>{3007}) << "asked once";
        EXPECT_EQ(locked.flight->hasOptionBit(stairSection::kFlagLockedTread), c.locked);
        EXPECT_NEAR(locked.flight->getEndPoint(0).x, c.start.x, 1e-6);
        EXPECT_NEAR(locked.flight->getEndPoint(1).x, c.finish.x, 1e-6);
        EXPECT_NEAR(locked.flight->getEndPoint(1).y, 0.0, 1e-9) << "the end moves along the walk line";
        const StairSectionFields& f = locked.flight->fields();
        if (c.treadWidth > 0.0) {
            EXPECT_NEAR(f.treadWidth, c.treadWidth, 1e-9);
            EXPECT_EQ(f.numTreads, c.treads);
        } else {
            ASSERT_GT(f.numTreads, 0);
            EXPECT_NEAR(f.treadWidth * f.numTreads, 133.0, 1e-6) << "the treads do not share the dragged length";
        }
        EXPECT_EQ(locked.flight->getStepCount(), f.numTreads + 1) << "the steps are rebuilt";
        EXPECT_FALSE(locked.flight->hasEditedEnd()) << "the noted end is taken by the registration";
    }
}

TEST(StairLockedTread, AnEditNamingNoEdgeUnlocksUnaskedAndOneKeepingTheWidthAsksNothing)
{
    {
        SCOPED_TRACE("no edited edge");
        LockedFlight locked(kRetainWidth);
        locked.dragEnd(1, {133, 0}, false);
        EXPECT_TRUE(AskedQuestions::asked().empty());
        EXPECT_FALSE(locked.flight->hasOptionBit(stairSection::kFlagLockedTread));
        EXPECT_NEAR(locked.flight->getEndPoint(1).x, 133.0, 1e-6);
    }
    {
        SCOPED_TRACE("a whole number of treads");
        LockedFlight locked(kUnlockWidth);
        locked.dragEnd(1, {120, 0});
        EXPECT_TRUE(AskedQuestions::asked().empty());
        EXPECT_TRUE(locked.flight->hasOptionBit(stairSection::kFlagLockedTread));
        EXPECT_NEAR(locked.flight->fields().treadWidth, 10.0, 1e-9);
        EXPECT_EQ(locked.flight->fields().numTreads, 12);
    }
    {
        SCOPED_TRACE("not locked");
        LockedFlight locked(kRetainWidth);
        locked.flight->setOptionBit(stairSection::kFlagLockedTread, false);
        locked.dragEnd(1, {133, 0});
        EXPECT_TRUE(AskedQuestions::asked().empty());
        EXPECT_NEAR(locked.flight->getEndPoint(1).x, 133.0, 1e-6);
    }
}

// Retained at the top of a flight that starts at a landing: the start stays
// on the landing and the edge is fitted about it to a whole number of
// treads.
TEST(StairLockedTread, ARetainedWidthAboveALandingKeepsTheStartOnTheLanding)
{
    LockedFlight locked(kRetainWidth);
    stairSection& upper = locked.floors.add(walkedFlight({{136, 0}, {236, 0}}));
    ASSERT_NE(makeJunctionAt(kDrawStairsMode, Location2(118, 0), locked.floors.first->getPicture(),
                             &locked.floors.document),
              nullptr);
    upper.setOptionBit(stairSection::kFlagLockedTread, true);
    upper.updateStaircase(&locked.floors.document);
    ASSERT_GE(upper.getJunctionIndex(0), 0);
    const double tread = upper.fields().treadWidth;
    ASSERT_GT(tread, 0.0);
    const Location2 start = upper.getEndPoint(0);
    const Location2 end = upper.getEndPoint(1);
    // The upper flight's top dragged 3.3 treads on.
    upper.getLine(0).moveEnd(ENDV, Location2(end.x + 3.3 * tread, end.y));
    upper.recalculate();
    upper.noteEditedEnd(0, 1);
    upper.registerWithDocument(locked.floors.first, false);
    ASSERT_EQ(AskedQuestions::asked(), std::vector<int32_t>{3007});
    EXPECT_NEAR(upper.fields().treadWidth, tread, 1e-9);
    EXPECT_NEAR(upper.getEndPoint(0).x, start.x, 1e-6) << "the start left the landing";
    const double walk = upper.getSideLength(upper.getWalkLineDistance(), 5);
    EXPECT_NEAR(walk / tread, std::round(walk / tread), 1e-6) << "not a whole number of treads: " << walk;
    EXPECT_NEAR(upper.getEndPoint(1).x, end.x + 3.0 * tread, 1e-6);
}

} // namespace
