// Placing the library browser's selection: its copy follows the pointer
// while dragging, the release places a fresh copy at the pointer, a group
// places its members one by one, and without a selection nothing is placed.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "foundation/Group.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"

namespace {

constexpr int32_t kPlaceLibraryObject = 874;

// Leaves the library browser's selection as it found it.
struct CurrentElementGuard {
    // The out-parameter call stores the current element in saved, so the selection from before the
    // test is held before anything replaces it.
    CurrentElementGuard() { libraryManager::getInstance().getCurrentElement(saved); }
    ~CurrentElementGuard() { libraryManager::getInstance().setCurrentElement(saved); }
    // Shared ownership keeps the earlier element alive while the tests put their own in its place.
    // A null here means nothing was selected, and null is what gets put back.
    std::shared_ptr<libObjectElement> saved;
};

class LibraryPlacementFixture : public edittest::ModeFixture {
protected:
    // Members are built before this body runs, so mElement has already saved the earlier selection
    // when it is cleared here. Each test then starts without a selection.
    LibraryPlacementFixture() { libraryManager::getInstance().setCurrentElement(nullptr); }

    // Takes over the raw pointer: pass an object made with new and don't delete it. The tests go
    // on using their pointer after this call because the current element still holds the object.
    void select(lobject* object)
    {
        libraryManager::getInstance().setCurrentElement(
            std::make_shared<libObjectElement>(std::shared_ptr<lobject>(object), false));
    }
    // Collects the lines in the order of the plan's annotation list and skips other types. The
    // pointers refer to the plan's own objects, and the vector is a snapshot, so call it again
    // after another placement.
    std::vector<Line*> planLines()
    {
        std::vector<Line*> lines;
        for (lobject* object : mPlan.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Presses at the device point, drags in steps and releases at the other.
    void dragFromTo(const Location2& from, const Location2& to)
    {
        const auto x = [](double v) { return static_cast<int>(std::lround(v)); };
        // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not
        // the test that called it.
        ASSERT_TRUE(pressAt(x(from.x), x(from.y)));
        // The steps fall at one, two and three thirds of the way: from 0 to 90 the moves go to 30,
        // 60 and 90. The last move is therefore already at the release point.
        for (int i = 1; i <= 3; ++i) {
            move(x(from.x + (to.x - from.x) * i / 3), x(from.y + (to.y - from.y) * i / 3));
        }
        releaseAt(x(to.x), x(to.y));
    }

    CurrentElementGuard mElement;
};

TEST_F(LibraryPlacementFixture, TheCopyFollowsThePointerAndTheReleasePlacesAFreshOneThere)
{
    // Centred on the origin, so its insert point is (0, 0) and its length 20; the checks below
    // rely on both.
    auto* original = new Line(pvector(Location2(-10, 0), Location2(10, 0)));
    select(original);
    enterMode(kPlaceLibraryObject);
    const Location2 from = deviceAt(Location2(0, 0));
    const Location2 to = deviceAt(Location2(30, 20));
    ASSERT_TRUE(pressAt(static_cast<int>(from.x), static_cast<int>(from.y)));
    move(static_cast<int>(to.x), static_cast<int>(to.y));
    // Mid-drag: the gesture's copy stands at the pointer; the plan has none.
    ASSERT_NE(mEdit, nullptr);
    ASSERT_NE(mEdit->getTopBehavior(), nullptr);
    const lobject* preview = mEdit->getTopBehavior()->getEditObjectRecord().getFirst().get();
    ASSERT_NE(preview, nullptr);
    // Converted back from the same whole device coordinates the move used. Comparing with (30, 20)
    // itself would bring in the cut-off fractions and miss the 1e-9 tolerance.
    const Location2 pointer = at(static_cast<int>(to.x), static_cast<int>(to.y));
    EXPECT_NEAR(preview->getInsertPoint().distanceTo(pointer), 0.0, 1e-9) << "the copy does not follow the pointer";
    EXPECT_TRUE(planLines().empty()) << "the preview went into the plan";
    releaseAt(static_cast<int>(to.x), static_cast<int>(to.y));

    const std::vector<Line*> lines = planLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front(), original) << "the library's own object was placed";
    const Location2 release = at(static_cast<int>(to.x), static_cast<int>(to.y));
    EXPECT_NEAR(lines.front()->getInsertPoint().x, release.x, 1e-9);
    EXPECT_NEAR(lines.front()->getInsertPoint().y, release.y, 1e-9);
    EXPECT_NEAR(lines.front()->getLength(), 20.0, 1e-9);
    EXPECT_EQ(original->getInsertPoint(), Location2(0, 0)) << "the library's object moved";

    // The mode places again: a second copy.
    dragFromTo(deviceAt(Location2(0, 0)), deviceAt(Location2(-30, -20)));
    EXPECT_EQ(planLines().size(), 2u);
}

TEST_F(LibraryPlacementFixture, AGroupPlacesItsMembersAndLeavesNoGroup)
{
    auto* group = new Group();
    group->addMember(std::make_unique<Line>(pvector(Location2(0, 0), Location2(10, 0))));
    group->addMember(std::make_unique<Line>(pvector(Location2(0, 10), Location2(10, 10))));
    select(group);
    // The members should all shift by the release point minus this point, so a start at (0, 10)
    // lands at (dx, 10 + dy).
    const Location2 centre = group->getInsertPoint();
    enterMode(kPlaceLibraryObject);
    dragFromTo(deviceAt(Location2(0, 0)), deviceAt(Location2(40, 40)));

    for (lobject* object : mPlan.getAnnotationList()) {
        EXPECT_EQ(dynamic_cast<Group*>(object), nullptr) << "a group was placed";
    }
    const std::vector<Line*> lines = planLines();
    ASSERT_EQ(lines.size(), 2u);
    const Location2 release = at(deviceAt(Location2(40, 40)).x, deviceAt(Location2(40, 40)).y);
    const double dx = release.x - centre.x;
    const double dy = release.y - centre.y;
    // Indexing relies on the copies being listed in the order the members were added to the group.
    EXPECT_NEAR(lines[0]->getEndPoint(STARTV).x, 0 + dx, 1e-9);
    EXPECT_NEAR(lines[0]->getEndPoint(STARTV).y, 0 + dy, 1e-9);
    EXPECT_NEAR(lines[1]->getEndPoint(STARTV).y, 10 + dy, 1e-9) << "the members keep their places to each other";
    EXPECT_EQ(group->getMembers().size(), 2u) << "the library's group lost its members";
}

TEST_F(LibraryPlacementFixture, WithoutALibrarySelectionNothingIsPlacedAndNoPreviewStays)
{
    enterMode(kPlaceLibraryObject);
    const Location2 from = deviceAt(Location2(0, 0));
    // The mode may refuse the press when nothing is selected. Either answer is accepted, and the
    // checks below apply to both.
    if (pressAt(static_cast<int>(from.x), static_cast<int>(from.y))) {
        move(static_cast<int>(from.x) + 30, static_cast<int>(from.y) + 30);
        releaseAt(static_cast<int>(from.x) + 30, static_cast<int>(from.y) + 30);
    }
    EXPECT_TRUE(mPlan.getAnnotationList().empty());
    // The edit may be gone altogether or still be waiting for input; in the second case its
    // selection must be empty.
    edit* waiting = info().getEdit();
    EXPECT_TRUE(waiting == nullptr || waiting->getSelection().empty()) << "a preview stayed";
}

TEST_F(LibraryPlacementFixture, TheBlockCommandPutsACopyOfTheLibrarysBlockAtTheClick)
{
    // A library block of two cabinets side by side, kept at the origin.
    auto* block = new ArchitecturalBlock;
    for (const double x : {0.0, 24.0}) {
        auto* member = new cabinet(Location2(x, 0), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
        member->setDepthLine(pvector(Location2(x, 0), Vector2(0, 1, 24)));
        block->addMember(member);
    }
    // Its box encloses them: the insert point at the middle of its back.
    const Location2 insert(12, 24);
    block->setDepthLine(pvector(insert, Vector2(0, -1, 24)));
    // Twice the 24 * 16 given to each member, as the two stand side by side.
    block->setWidth(48 * 16);
    // The element now owns the block, and as the current element it keeps block valid for the
    // comparisons at the end.
    auto element = std::make_shared<libSymbolElement>(std::shared_ptr<lobject>(block));
    element->setKind(libSymbolElement::kArchitecturalBlockKind);
    libraryManager::getInstance().setCurrentElement(element);

    enterMode(597);
    const Location2 device = deviceAt(Location2(100, 80));
    // Rounded once and reused for the press, the release and the conversion back, so all three
    // mean the same point.
    const int x = static_cast<int>(std::lround(device.x));
    const int y = static_cast<int>(std::lround(device.y));
    ASSERT_TRUE(pressAt(x, y));
    releaseAt(x, y);

    std::vector<ArchitecturalBlock*> placed;
    int listed = 0;
    for (int32_t i = 0; i < mPlan.getCabinets().size(); ++i) {
        // Empty slots are skipped, so listed counts the cabinets present and not the size of the
        // list.
        if (cabinet* item = mPlan.getCabinets().getAt(i)) {
            ++listed;
            if (auto* made = dynamic_cast<ArchitecturalBlock*>(item)) {
                placed.push_back(made);
            }
        }
    }
    ASSERT_EQ(placed.size(), 1u) << "one click places one block";
    EXPECT_EQ(listed, 1) << "the block's members are not in the plan's list";
    ArchitecturalBlock& made = *placed.front();
    EXPECT_NE(&made, block);
    const Location2 click = at(x, y);
    EXPECT_NEAR(made.getInsertPoint().x, click.x, 1e-9);
    EXPECT_NEAR(made.getInsertPoint().y, click.y, 1e-9);
    ASSERT_EQ(made.getMembers().size(), 2u);
    // The second member starts at (24, 0), which is (12, -24) from the insert point (12, 24). A
    // click at (100, 80) puts its copy's start at (112, 56).
    EXPECT_NEAR(made.getMembers()[1]->getDepthLine().getStart().x, click.x + 24.0 - insert.x, 1e-9);
    EXPECT_NEAR(made.getMembers()[1]->getDepthLine().getStart().y, click.y - insert.y, 1e-9);
    // The copied members must belong to the plan too, while those of the library's block still
    // have no plan.
    EXPECT_EQ(made.getMembers()[1]->getBasePlanPtr(), &mPlan);
    EXPECT_EQ(block->getInsertPoint(), insert) << "the library's block stays where the library keeps it";
    EXPECT_EQ(block->getMembers()[0]->getBasePlanPtr(), nullptr);
}

} // namespace
