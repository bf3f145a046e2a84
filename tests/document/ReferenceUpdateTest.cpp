// The holders of references to an object that joins the document follow it
// and are drawn again.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "ViewTestSupport.h"

using testing_support::ReportWatch;
using view_test::TestWindow;
using view_test::ViewTableGuard;

namespace {

constexpr double kReferenceUpdateTolerance = 1e-9;

pvector segmentInReferenceUpdate(double x0, double y0, double x1, double y1)
{
    return pvector(Location2(x0, y0), Location2(x1, y1));
}

// A line placed on a sheet; plan objects do not know their sheet yet.
class PlacedLine : public Line {
public:
    using Line::Line;
    basePlan* getBasePlanPtr() const override { return placedOn; }
    basePlan* placedOn = nullptr;
};

// A holder that refers to its target but never moves with it.
class StillLine : public PlacedLine {
public:
    using PlacedLine::PlacedLine;
    bool targetChanged(lobject&) override { return false; }
};

// A holder that may not hold references now.
class ClosedLine : public PlacedLine {
public:
    using PlacedLine::PlacedLine;
    bool canBeRelativeReferenceOwner() const override { return false; }
};

// A document with floors 0 and 1, a target line on floor 1 and a view of
// each floor.
struct ReferenceFixture {
    ReferenceFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        target.setDocument(document);
        target.placedOn = document.getFloorPlan(1);
        floorView = &open(0, 1, floorWindow);
        otherView = &open(1, 0, otherWindow);
    }
    TovelView& open(int slot, int floor, TestWindow& window)
    {
        return table.openPlan(slot, &document, document.getFloorPlan(floor), window);
    }
    // Attaches the holder's end to the target's midpoint, then moves the
    // target up by 3.
    void attachAndMove(PlacedLine& holder)
    {
        holder.setDocument(document);
        holder.placedOn = document.getFloorPlan(1);
        holder.makeEndRecord();
        holder.getEndRecord()->getEnd().attach(target, holder, Location2(5, 0), false);
        target.setPvector(segmentInReferenceUpdate(0, 3, 10, 3));
    }

    ViewTableGuard table;
    Document document;
    PlacedLine target{segmentInReferenceUpdate(0, 0, 10, 0)};
    TestWindow floorWindow, otherWindow;
    TovelView* floorView = nullptr;
    TovelView* otherView = nullptr;
};

void expectEnd(const Line& line, double x, double y)
{
    const Location2 end = line.getPvector().getEndPoint(ENDV);
    EXPECT_NEAR(end.x, x, kReferenceUpdateTolerance);
    EXPECT_NEAR(end.y, y, kReferenceUpdateTolerance);
}

} // namespace

TEST(ReferenceUpdate, AHolderThatFollowsIsDrawnAgainAndOneThatStaysLetsTheViewsDropTheirPendingAreas)
{
    struct Case {
        bool follows;
        double endY;
    };
    for (const Case c : {Case{true, 3}, Case{false, 0}}) {
        ReferenceFixture f;
        PlacedLine following(segmentInReferenceUpdate(5, 8, 5, 0));
        StillLine staying(segmentInReferenceUpdate(5, 8, 5, 0));
        PlacedLine& holder = c.follows ? following : staying;
        f.attachAndMove(holder);
        f.otherView->addInvalidArea(0, 0, 4, 4);
        f.document.updateReferencesTo({}, f.target);
        expectEnd(holder, 5, c.endY);
        // The holder's window draws it again; a view of another floor keeps
        // its pending area only when the holder followed.
        EXPECT_TRUE(f.floorWindow.isCacheStale()) << c.follows;
        EXPECT_FALSE(f.otherWindow.isCacheStale()) << c.follows;
        EXPECT_EQ(f.otherView->hasInvalidArea(), c.follows);
    }
}

TEST(ReferenceUpdate, HoldersInTheBatchAndTargetsOffTheSheetsAreLeftAlone)
{
    {
        ReferenceFixture f;
        PlacedLine holder(segmentInReferenceUpdate(5, 8, 5, 0));
        f.attachAndMove(holder);
        f.document.updateReferencesTo({&holder}, f.target);
        expectEnd(holder, 5, 0);
        EXPECT_FALSE(f.floorWindow.isCacheStale());
    }
    {
        ReferenceFixture f;
        PlacedLine holder(segmentInReferenceUpdate(5, 8, 5, 0));
        f.attachAndMove(holder);
        f.target.placedOn = nullptr;
        f.document.updateReferencesTo({}, f.target);
        // An object on no sheet updates nothing.
        expectEnd(holder, 5, 0);
    }
}

TEST(ReferenceUpdate, AHolderThatMayNotHoldReferencesIsReportedAndSkipped)
{
    ReferenceFixture f;
    ClosedLine holder(segmentInReferenceUpdate(5, 8, 5, 0));
    f.attachAndMove(holder);
    ReportWatch watch(true);
    f.document.updateReferencesTo({}, f.target);
    EXPECT_EQ(watch.count("obj->canBeRelativeReferenceOwner()"), 1);
    expectEnd(holder, 5, 0);
    EXPECT_FALSE(f.floorWindow.isCacheStale());
}
