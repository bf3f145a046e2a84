// Mulled units: the unit owns its parts, a copy of the unit holds copies of
// them, and the parts go with the unit into and along its wall.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// An opening that counts how many of its kind exist.
class CountedPart : public opening {
public:
    CountedPart() { ++sAlive; }
    // A copy has to be counted too, since the destructor takes one off for every object however it
    // was made.
    CountedPart(const CountedPart& other) : opening(other) { ++sAlive; }
    ~CountedPart() override { --sAlive; }
    // Without this override, copying a unit would not make CountedPart objects, and the counts in
    // the tests could not show that the parts were copied.
    lobject* clone() const override { return new CountedPart(*this); }
    static inline int sAlive = 0;
};

TEST(MulledUnit, TheUnitOwnsItsPartsAndACopyHoldsCopiesOfItsOwn)
{
    // The count is shared by all the tests in the program, so each test that uses it starts it
    // from 0.
    CountedPart::sAlive = 0;
    auto unit = std::make_unique<mullOpening>(nullptr);
    opening* first = unit->addPart(std::make_unique<CountedPart>());
    // addPart takes ownership and gives back a plain pointer to the same object. The cast down is
    // valid because a mullOpening was passed in, and the pointer is good only while the unit
    // lives.
    auto* inner = static_cast<mullOpening*>(unit->addPart(std::make_unique<mullOpening>(nullptr)));
    opening* second = inner->addPart(std::make_unique<CountedPart>());
    // Only the two CountedPart objects count; the nested unit is not one of them.
    ASSERT_EQ(CountedPart::sAlive, 2);
    EXPECT_EQ(first->getParentO(), unit.get());
    EXPECT_EQ(second->getParentO(), inner);
    EXPECT_TRUE(second->isMullMember());
    EXPECT_FALSE(unit->isMullMember());

    auto copy = std::unique_ptr<lobject>(unit->clone());
    const auto* copied = dynamic_cast<const mullOpening*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(CountedPart::sAlive, 4) << "the copy's parts are copies";
    ASSERT_EQ(copied->getNopens(), 2);
    const auto* copiedInner = dynamic_cast<const mullOpening*>(copied->getPart(1));
    ASSERT_NE(copiedInner, nullptr);
    // A nested unit must be copied as well. If the copy shared it, both units would delete it.
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copied->getPart(0)->getParentO(), copied);
    EXPECT_EQ(copiedInner->getParentO(), copied);
    ASSERT_EQ(copiedInner->getNopens(), 1);
    EXPECT_NE(copiedInner->getPart(0), second);
    // The parent pointers have to be set anew at every level, or the copy's parts would name a
    // unit that can be deleted before them.
    EXPECT_EQ(copiedInner->getPart(0)->getParentO(), copiedInner);

    copy.reset();
    EXPECT_EQ(CountedPart::sAlive, 2) << "the copy deletes its own parts only";
    EXPECT_EQ(first->getParentO(), unit.get());
    unit.reset();
    EXPECT_EQ(CountedPart::sAlive, 0) << "the unit deletes its parts, nested ones too";
}

TEST(MulledUnit, ACopyOfAPartBelongsToNoUnitAndAnAssignedPartStaysAMember)
{
    mullOpening unit(nullptr);
    auto* part = static_cast<nwindow*>(unit.addPart(std::make_unique<nwindow>(nullptr)));
    part->setStateFlags(0x20000, true);
    // The member flag came from addPart and shares one word with the other flags, so setting
    // 0x20000 must leave it standing.
    ASSERT_EQ(part->getStateFlags() & opening::kMulledMemberFlag, opening::kMulledMemberFlag);

    const std::unique_ptr<lobject> copy(part->clone());
    const auto* alone = dynamic_cast<const opening*>(copy.get());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getParentO(), nullptr) << "a copy names no unit of the plan";
    // Only 0x20000 is left: the member flag goes together with the parent.
    EXPECT_EQ(alone->getStateFlags(), 0x20000u) << "the other flags are copied";
    EXPECT_FALSE(alone->isMullMember());

    nwindow other(nullptr);
    other.setWidth(42.0);
    other.setStateFlags(0x40000, true);
    *part = other;
    EXPECT_EQ(part->getWidth(), 42.0);
    EXPECT_EQ(part->getParentO(), &unit) << "an assigned part stays the unit's";
    // Assignment brings in the other window's 0x40000 and drops the part's earlier 0x20000, but
    // membership is a matter of where the part sits, so that flag and the parent stay.
    EXPECT_EQ(part->getStateFlags(), opening::kMulledMemberFlag | 0x40000u);
}

TEST(MulledUnit, AUnitTakesAtMostTwentyParts)
{
    CountedPart::sAlive = 0;
    mullOpening unit(nullptr);
    for (int32_t i = 0; i < mullOpening::kMostParts; ++i) {
        ASSERT_NE(unit.addPart(std::make_unique<CountedPart>()), nullptr);
    }
    // The refused part was already handed over, so addPart must destroy it; the count staying at
    // 20 shows that it does.
    EXPECT_EQ(unit.addPart(std::make_unique<CountedPart>()), nullptr);
    EXPECT_EQ(unit.addPart(nullptr), nullptr);
    EXPECT_EQ(unit.getNopens(), 20);
    EXPECT_EQ(CountedPart::sAlive, 20) << "a refused part is deleted";
}

TEST(MulledUnit, ThePartsTakeTheUnitsWallSideAndMovesAlongIt)
{
    Wall wall;
    wall.initFromLine(pvector(Location2(0, 0), Location2(0, 200)), {}, {}, 6.0, nullptr, 8);
    auto* unit = new mullOpening(nullptr);
    unit->setPositionAlong(100.0);
    opening* left = unit->addPart(std::make_unique<opening>());
    left->setPositionAlong(90.0);
    auto* stack = static_cast<mullOpening*>(unit->addPart(std::make_unique<mullOpening>(nullptr)));
    stack->setPositionAlong(110.0);
    opening* upper = stack->addPart(std::make_unique<opening>());
    upper->setPositionAlong(110.0);

    // The parts are in place before the unit joins the wall, so the wall has to be passed down to
    // them, through the nested unit as well.
    wall.addOpening(unit, 0, false);
    for (const opening* each : {static_cast<opening*>(unit), left, static_cast<opening*>(stack), upper}) {
        EXPECT_EQ(each->getWall(), &wall);
    }
    // Only the unit itself is in the wall's list; its parts are reached through it.
    ASSERT_EQ(wall.getOpeningList().size(), 1u);

    unit->shiftAlongWall(30.0);
    EXPECT_DOUBLE_EQ(unit->getPositionAlong(), 130.0);
    EXPECT_DOUBLE_EQ(left->getPositionAlong(), 120.0);
    EXPECT_DOUBLE_EQ(stack->getPositionAlong(), 140.0);
    // The part two levels down moves by 30 once, from 110 to 140. Shifting it for each unit above
    // it would give 170.
    EXPECT_DOUBLE_EQ(upper->getPositionAlong(), 140.0);
    // The point in the plan must follow the distance along the wall, not just the stored number.
    EXPECT_EQ(upper->getPosition(), wall.getPointAlong(140.0));
    EXPECT_EQ(left->getPosition(), wall.getPointAlong(120.0));

    unit->setExteriorSide(1);
    for (const opening* each : {static_cast<opening*>(unit), left, static_cast<opening*>(stack), upper}) {
        EXPECT_EQ(each->getSide(), 1);
    }

    // Out of the wall, the parts leave it too.
    unit->setOpeningWall(nullptr);
    EXPECT_TRUE(wall.getOpeningList().empty());
    for (const opening* each : {static_cast<opening*>(unit), left, static_cast<opening*>(stack), upper}) {
        EXPECT_EQ(each->getWall(), nullptr);
    }
    // The unit has left the wall's list by now, so the test deletes it itself.
    delete unit;
}

TEST(MulledUnit, ACopiedWallHoldsACopyOfItsUnitWithItsParts)
{
    Wall wall;
    wall.initFromLine(pvector(Location2(0, 0), Location2(200, 0)), {}, {}, 6.0, nullptr, 8);
    auto* unit = new mullOpening(nullptr);
    unit->setPositionAlong(100.0);
    unit->addPart(std::make_unique<nwindow>(nullptr))->setPositionAlong(90.0);
    unit->addPart(std::make_unique<nwindow>(nullptr))->setPositionAlong(110.0);
    wall.addOpening(unit, 0, false);

    const Wall copy(wall);
    ASSERT_EQ(copy.getOpeningList().size(), 1u) << "the unit is copied with the wall";
    const auto* copied = dynamic_cast<const mullOpening*>(copy.getOpeningList().front());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, unit);
    // The copied unit and its parts must name the copied wall; a pointer still naming the first
    // wall would tie them to an object with its own lifetime.
    EXPECT_EQ(copied->getWall(), &copy);
    ASSERT_EQ(copied->getNopens(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NE(copied->getPart(i), unit->getPart(i));
        EXPECT_EQ(copied->getPart(i)->getWall(), &copy);
        EXPECT_EQ(copied->getPart(i)->getParentO(), copied);
        EXPECT_EQ(copied->getPart(i)->getPositionAlong(), unit->getPart(i)->getPositionAlong());
    }
    // Copying leaves the first wall's parts where they were.
    EXPECT_EQ(unit->getPart(0)->getWall(), &wall);
}

} // namespace
