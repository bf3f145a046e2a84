// Explode Architectural Block: the selected blocks give their members back
// to the plan, the blocks go, and the members become the selection.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/ArchitecturalBlockExplode.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"

namespace {

constexpr int32_t kExplodeCode = 253;

class ExplodeFixture : public edittest::ModeFixture {
protected:
    cabinet* member(double x)
    {
        auto* made = new cabinet(Location2(x, 0), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
        made->setDepthLine(pvector(Location2(x, 0), Vector2(0, 1, 24)));
        made->joinPlan(&mPlan);
        return made;
    }
};

TEST_F(ExplodeFixture, ABlockOfThreeCabinetsAndAPolylineBecomesThoseFourSelected)
{
    auto* block = new ArchitecturalBlock;
    block->joinPlan(&mPlan);
    block->setSequenceNumber(mPlan.addCabinet(block));
    // The slot is noted now because the block does not survive the command. Afterwards the old
    // pointer is only compared with what the slot holds, never followed.
    const int32_t slot = block->getSequenceNumber();
    // The order counts, since whole vectors are compared: the three cabinets as they were added,
    // then the polyline.
    std::vector<lobject*> expected;
    for (double x : {0.0, -24.0, -48.0}) {
        cabinet* made = member(x);
        block->addMember(made);
        expected.push_back(made);
    }
    auto* outline = new polyLineS2;
    outline->setFromPoints({{0, 40}, {30, 40}, {30, 60}}, false, false);
    block->addComponent(outline);
    expected.push_back(outline);
    // A plain object selected beside the block is not in the new selection.
    auto* line = new Line(pvector(Location2(0, 100), Location2(50, 100)));
    line->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(line);

    auto* controller = new edit(mView);
    controller->selectObjects({block, line});
    controller->pushBehavior(EditBehaviorFactory::create(kExplodeCode, *controller));
    info().setEdit(controller);
    // The cast is to a reference, so a behaviour of another type throws here and fails the test.
    auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
    EXPECT_EQ(command.getCommandId(), kExplodeArchitecturalBlockCommand);
    std::vector<lobject*> changed;
    EXPECT_TRUE(command.mouseUp(changed, nullptr, nullptr));
    EXPECT_EQ(controller->getSelection(), expected);
    EXPECT_EQ(mPlan.getCabinets().getAt(slot) == block, false) << "the block is gone";
    int blocks = 0;
    // An empty slot does no harm: dynamic_cast of a null pointer gives null and adds 0.
    for (int32_t i = 0; i < mPlan.getCabinets().size(); ++i) {
        blocks += dynamic_cast<ArchitecturalBlock*>(mPlan.getCabinets().getAt(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(blocks, 0);
    // The outline was only ever given to the block, so the plan can hold it only because the
    // command put it there.
    EXPECT_TRUE(mPlan.holdsObject(outline));
}

} // namespace
