// Arrow ends that an edit leaves on another object are tied to it there, and
// follow it when it is edited; ends that meet nothing are tied to nothing.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/RelativeReferenceAttachableVisitor.h"

namespace {

// A line of the floor plan, managed by the document.
class FloorLine : public Line {
public:
    FloorLine(const pvector& line, Document& document, plan& floor) : Line(line), mFloor(&floor)
    {
        setDocument(document);
        floor.addObject(this);
    }
    ~FloorLine() override { mFloor->removeObject(this); }
    basePlan* getBasePlanPtr() const override { return mFloor; }

private:
    plan* mFloor;
};

class ArrowAttachTest : public edittest::EditFixture {
protected:
    ArrowAttachTest()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(0, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(0);
        mView.setBasePlanPtr(mFloor);
        // Ends within a unit of an object meet it.
        mView.setPickTolerance(1.0);
        mEdit = new edit(mView);
    }
    ~ArrowAttachTest() override { edit::destroy(mEdit); }

    plan* mFloor = nullptr;
};

TEST_F(ArrowAttachTest, TheFinderNamesTheObjectAtThePointButNeverTheVisitedOne)
{
    FloorLine target(pvector(Location2(0, 0), Location2(10, 0)), mDocument, *mFloor);
    FloorLine arrow(pvector(Location2(5, 8), Location2(5, 0)), mDocument, *mFloor);
    struct Case {
        Location2 at;
        lobject* found;
    };
    // On the target and near it; on the arrow alone, which is the visited
    // object; on nothing.
    for (const Case& c : {Case{Location2(5, 0), &target}, Case{Location2(7, 0.5), &target},
                          Case{Location2(5, 6), nullptr}, Case{Location2(40, 40), nullptr}}) {
        RelativeReferenceAttachableVisitor finder(c.at, *mFloor, mView);
        arrow.accept(finder);
        EXPECT_EQ(finder.getAttachable(), c.found) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ArrowAttachTest, AnArrowEndLeftOnALineIsTiedToItAndFollowsIt)
{
    FloorLine target(pvector(Location2(0, 0), Location2(10, 0)), mDocument, *mFloor);
    FloorLine arrow(pvector(Location2(5, 8), Location2(5, 0)), mDocument, *mFloor);
    arrow.setHasArrows(true, mFloor);
    mEdit->updateArrowAttachments(arrow, mDocument, false);
    EXPECT_TRUE(arrow.getEndAttachment().isAttached());
    EXPECT_TRUE(arrow.getEndAttachment().refersTo(target));
    EXPECT_FALSE(arrow.getStartAttachment().isAttached()) << "the start meets nothing";

    // The target edited on its own: the arrow's end goes with it.
    target.setPvector(pvector(Location2(0, -3), Location2(10, -3)));
    mEdit->setObject(&target);
    mEdit->updateArrowAttachmentsOfSelection();
    EXPECT_NEAR(arrow.getPvector().getEndPoint(ENDV).distanceTo(Location2(5, -3)), 0.0, 1e-9);
    EXPECT_EQ(arrow.getPvector().getStart(), Location2(5, 8));

    // Edited together with the arrow, the target leaves it where the edit
    // put it.
    mEdit->clearSelection();
    mEdit->selectObjects({&target, &arrow});
    target.setPvector(pvector(Location2(0, -6), Location2(10, -6)));
    mEdit->updateArrowAttachmentsOfSelection();
    EXPECT_NEAR(arrow.getPvector().getEndPoint(ENDV).distanceTo(Location2(5, -3)), 0.0, 1e-9);

    // Moved off the target, the end is tied to nothing any more.
    mEdit->clearSelection();
    arrow.setPvector(pvector(Location2(5, 8), Location2(30, 30)));
    mEdit->updateArrowAttachments(arrow, mDocument, false);
    EXPECT_FALSE(arrow.getEndAttachment().isAttached());
}

} // namespace
