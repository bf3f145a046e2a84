// Services of a sheet around reading and writing, its extent, and whether its
// objects show or are locked.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shape/moldingObject.h"

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "shell/TovelView.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "model/RelativeReference.h"
#include "model/layerSet.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

using testing_support::GroupOwner;
using testing_support::HookGuard;
using testing_support::ReportWatch;

namespace {

// The watch counts reports by this code, so other messages raised during a read do not disturb the
// counts.
constexpr int kLostReferenceHolder = 272032273;

TEST(ReadReferences, LostHoldersAreReportedFromTheirVersionOn)
{
    struct Case {
        int32_t version;
        int reports;
    };
    // The versions sit on both sides of the limit: 1425 is the last quiet one, 1426 the first that
    // reports, and 1537 shows that later ones go on reporting.
    for (const Case c : {Case{1425, 0}, Case{1426, 1}, Case{1537, 1}}) {
        ReportWatch watch;
        Document document;
        Line target(pvector(Location2(0, 0), Location2(10, 0)));
        target.setDocument(document);
        RelativeReference reference;
        reference.setDocument(document);
        // No object here is given this ID, while the target is a real line of the document. Only
        // the holder's end of the reference is lost, which is why the target must survive the
        // call.
        reference.setOwnerID(simpleID(700));
        reference.setTargetID(target.getID());
        document.resolveReadReferences(c.version);
        // Quiet or not, the holder that is gone is dropped.
        EXPECT_TRUE(reference.getOwnerID().isNone()) << c.version;
        EXPECT_EQ(reference.getTargetID(), target.getID()) << c.version;
        EXPECT_EQ(watch.countCode(kLostReferenceHolder), c.reports) << c.version;
    }
    // The quiet spell ends with the read.
    ReportWatch watch;
    // The code is reported directly, with no read around it. If the silence of the 1425 case were
    // still in force, the count would be 0.
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kLostReferenceHolder);
    EXPECT_EQ(watch.countCode(kLostReferenceHolder), 1);
}

TEST(FloorWrite, RoomsOwedARebuildAreRebuiltFirst)
{
    // The value 2 shows that the write tests for exactly 1 and not for any nonzero state.
    for (const int32_t dirty : {1, 0, 2}) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        plan floorPlan(&document);
        floorPlan.setRoomsDirty(dirty);
        std::vector<std::string> steps;
        // The recorder captures the list by reference, so the list is declared first: locals are
        // destroyed in reverse order, and the guard goes before the list does.
        HookGuard<StepRecorder> recorder(setStepRecorder, [&](const std::string& step) { steps.push_back(step); });
        memoryBufferIOStream out;
        floorPlan.write(out);
        const auto rebuilds = std::count(steps.begin(), steps.end(), std::string("plan::rebuildRooms"));
        // The steps are counted, not just searched, so a rebuild done twice in one write fails as
        // well.
        EXPECT_EQ(rebuilds, dirty == 1 ? 1 : 0) << dirty;
        EXPECT_GT(out.bytes().size(), 0u);
    }
}

TEST(SheetExtent, EmptySheetIsTenWideAroundTheOrigin)
{
    Document document;
    plan floorPlan(&document);
    // The sizes come back through these three arguments. They start at 0, so the 10 checked below
    // must have been written by the call.
    double dx = 0;
    double dy = 0;
    double dz = 0;
    const Location3 centre = floorPlan.getExtentCentre(nullptr, false, dx, dy, dz);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_EQ(centre.z, 0.0);
    EXPECT_EQ(dx, 10.0);
    EXPECT_EQ(dy, 10.0);
    EXPECT_EQ(dz, 10.0);
}

TEST(SheetExtent, CoversTheSheetOrEveryFloor)
{
    Document document;
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    // The two lines lie apart on different floors, so the box of one floor cannot be mistaken for
    // the box of both.
    document.getFloorPlan(0)->addAnnotation(new Line(pvector(Location2(-40, 0), Location2(-20, 6))));
    document.getFloorPlan(1)->addAnnotation(new Line(pvector(Location2(10, 2), Location2(30, 12))));
    double dx = 0;
    double dy = 0;
    double dz = 0;
    Location3 centre = document.getFloorPlan(1)->getExtentCentre(nullptr, false, dx, dy, dz);
    // Floor 1 alone spans x 10 to 30 and y 2 to 12, which gives the centre (20, 7) and the size 20
    // by 10.
    EXPECT_DOUBLE_EQ(centre.x, 20.0);
    EXPECT_DOUBLE_EQ(centre.y, 7.0);
    EXPECT_DOUBLE_EQ(dx, 20.0);
    EXPECT_DOUBLE_EQ(dy, 10.0);
    // With the flag set, the same floor answers for the whole document: x runs from -40 to 30 and
    // y from 0 to 12, so the centre is (-5, 6) and the size 70 by 12.
    centre = document.getFloorPlan(1)->getExtentCentre(nullptr, true, dx, dy, dz);
    EXPECT_DOUBLE_EQ(centre.x, -5.0);
    EXPECT_DOUBLE_EQ(centre.y, 6.0);
    EXPECT_DOUBLE_EQ(dx, 70.0);
    EXPECT_DOUBLE_EQ(dy, 12.0);
}

namespace {

// The extents are the device box of the plan box between the two corners.
void expectDeviceBoxOf(const DoubleRect& extents, const devTrans& transform, const Location2& low,
                       const Location2& high)
{
    const Location2 a = transform.planToDevice(low);
    const Location2 b = transform.planToDevice(high);
    // The transform may run an axis the other way, so the low plan corner need not give the low
    // device value. Taking the smaller and larger of the two keeps the check independent of
    // direction.
    EXPECT_DOUBLE_EQ(extents.x0, std::min(a.x, b.x));
    EXPECT_DOUBLE_EQ(extents.x1, std::max(a.x, b.x));
    EXPECT_DOUBLE_EQ(extents.y0, std::min(a.y, b.y));
    EXPECT_DOUBLE_EQ(extents.y1, std::max(a.y, b.y));
}

} // namespace

TEST(SheetExtent, AFittedViewShowsWhatTheFloorShows)
{
    // The document holds only a pointer to the holder. Declared first, the holder outlives the
    // document even when a failed ASSERT leaves the test before the pointer is cleared.
    GroupOwner holder;
    Document document;
    document.setPlanHolder(&holder);
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    const devTrans start(200.0, 100.0, 100.0, 50.0);
    view.setTransform(start);

    // Nothing shown: the extents are the device, and the view stays.
    DoubleRect extents{1, 2, 3, 4};
    // The rectangle starts with values that match no expected side, so a call that left it
    // untouched would fail the checks below.
    EXPECT_FALSE(floor.fitViewExtents(view, extents, view.getTransform()));
    EXPECT_DOUBLE_EQ(extents.x0, 0.0);
    EXPECT_DOUBLE_EQ(extents.y0, 0.0);
    EXPECT_DOUBLE_EQ(extents.x1, 200.0);
    EXPECT_DOUBLE_EQ(extents.y1, 100.0);

    // A line of the floor and one of its CAD objects count; a line on a
    // hidden layer far away does not.
    floor.addAnnotation(new Line(pvector(Location2(10, 10), Location2(20, 15))));
    floor.getPicture().getObjectList().setAt(0, new Line(pvector(Location2(30, 5), Location2(40, 20))));
    auto* hidden = new Line(pvector(Location2(90, 45), Location2(95, 48)));
    hidden->assignLayerId(-23);
    // If this line counted, the box would reach to (95, 48) instead of (40, 20).
    holder.layer(-23)->setDisplayed(false);
    floor.addAnnotation(hidden);
    // The fit replaces the view's transform, but the extents are in device units of the old one.
    // The copy keeps the old transform for the check.
    const devTrans before = view.getTransform();
    ASSERT_TRUE(floor.fitViewExtents(view, extents, before));
    // The left side, 10, comes from the floor's own line and the other three sides from the CAD
    // line, so neither alone gives this box.
    expectDeviceBoxOf(extents, before, Location2(10, 5), Location2(40, 20));
    // The view now shows that box across its device.
    const Location2 p = view.getTransform().planToDevice(Location2(10, 5));
    const Location2 q = view.getTransform().planToDevice(Location2(40, 20));
    const double width = std::fabs(q.x - p.x);
    const double height = std::fabs(q.y - p.y);
    // The box is 30 by 15 in plan units and the device 200 by 100. A fit has to fill at least one
    // side and overrun neither; the small margin absorbs rounding.
    EXPECT_TRUE(std::fabs(width - 200.0) < 1e-6 || std::fabs(height - 100.0) < 1e-6) << width << " x " << height;
    EXPECT_LE(width, 200.0 + 1e-6);
    EXPECT_LE(height, 100.0 + 1e-6);
    document.setPlanHolder(nullptr);
}

// The sheet boundary the floor shows is where the paper lies: the fitted
// view shows the drawing, not the sheet.
TEST(SheetExtent, AFittedViewLeavesTheShownSheetBoundaryOut)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    sheetSetup& setup = floor.getSheetSetup();
    setup.setPaperWidth(8.5);
    setup.setPaperHeight(11.0);
    setup.setDrawingScale(1.0 / 48.0);
    setup.setShowsSheet(true);
    // The frame is fitted from the setup, so paper size, scale and visibility have to be set
    // before this call.
    floor.fitPictureFrame(setup);
    ASSERT_NE(floor.getPicture().findSheetFrame(), nullptr);
    // A hidden frame would be left out in any case, and the test would then prove nothing about a
    // shown one.
    ASSERT_FALSE(floor.getPicture().findSheetFrame()->neverDisplayed()) << "the boundary is shown";
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    view.setTransform(devTrans(200.0, 100.0, 100.0, 50.0));
    floor.getPicture().addObject(new Line(pvector(Location2(30, 5), Location2(40, 20))), -1, 1);
    const devTrans before = view.getTransform();
    DoubleRect extents{};
    ASSERT_TRUE(floor.fitViewExtents(view, extents, before));
    // The expected box is that of the line alone; a frame counted in would widen it.
    expectDeviceBoxOf(extents, before, Location2(30, 5), Location2(40, 20));
}

TEST(SheetObjects, ShownAndLockedFollowTheSheetsLayers)
{
    struct Case {
        bool displayed;
        bool locked;
    };
    // All four combinations are tried, since the two flags are independent: a hidden layer can
    // still report its objects as locked, and only shown and unlocked together make an object
    // editable.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        GroupOwner holder;
        Document document;
        document.setPlanHolder(&holder);
        plan floorPlan(&document);
        Line line(pvector(Location2(0, 0), Location2(1, 0)));
        // The line is never added to the plan. Its layer ID is all that ties it to the settings
        // changed below.
        line.assignLayerId(-23);
        holder.layer(-23)->setDisplayed(c.displayed);
        holder.layer(-23)->setLocked(c.locked);
        EXPECT_EQ(floorPlan.isObjectShown(line), c.displayed) << c.displayed << c.locked;
        EXPECT_EQ(floorPlan.isObjectLocked(line), c.locked) << c.displayed << c.locked;
        EXPECT_EQ(floorPlan.isObjectEditable(line), c.displayed && !c.locked) << c.displayed << c.locked;
        // Another layer is not affected.
        Line other(pvector(Location2(0, 0), Location2(1, 0)));
        other.assignLayerId(-5);
        EXPECT_TRUE(floorPlan.isObjectShown(other));
        EXPECT_FALSE(floorPlan.isObjectLocked(other));
        EXPECT_TRUE(floorPlan.isObjectEditable(other));
        document.setPlanHolder(nullptr);
    }
}

TEST(WallFilters, EachLeavesOutItsKindsOfWall)
{
    // The first four flags describe the wall. The last three are the expected results of the
    // filters, where true means that the wall is kept.
    struct Case {
        bool invisible, beam, railing, noRoomDefinition;
        bool beamFilter, railFilter, roomFilter;
    };
    // A plain wall passes all three, and an invisible one passes none. A beam passes only the room
    // filter, a railing fails only the rail filter, and a wall without room definition fails only
    // the room filter. The last row combines flags so that each filter has a reason to refuse.
    const Case cases[] = {
        {false, false, false, false, true, true, true},
        {true, false, false, false, false, false, false},
        {true, false, true, false, false, false, false},
        {false, true, false, false, false, false, true},
        {false, false, true, false, true, false, true},
        {false, false, false, true, true, true, false},
        {false, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        Wall wall;
        wall.setInvisible(c.invisible);
        wall.setBeam(c.beam);
        wall.setRailing(c.railing);
        wall.setNoRoomDefinition(c.noRoomDefinition);
        // Each flag prints as 0 or 1, so a failure in the last row is labelled 0111.
        const std::string label = std::to_string(c.invisible) + std::to_string(c.beam) + std::to_string(c.railing) +
                                  std::to_string(c.noRoomDefinition);
        EXPECT_EQ(plan::ExcludeInvisibleBeam()(&wall), c.beamFilter) << label;
        EXPECT_EQ(plan::ExcludeInvisibleBeamRail()(&wall), c.railFilter) << label;
        EXPECT_EQ(plan::ExcludeNoRoomDefInvisible()(&wall), c.roomFilter) << label;
    }
    // A null wall counts as left out, so the filters can be applied to a list with empty entries.
    EXPECT_FALSE(plan::ExcludeInvisibleBeam()(nullptr));
    EXPECT_FALSE(plan::ExcludeInvisibleBeamRail()(nullptr));
    EXPECT_FALSE(plan::ExcludeNoRoomDefInvisible()(nullptr));
}

TEST(RoomDefaults, ClearingTheListsResetsTheMoldingsAndKeepsTheOtherSettings)
{
    Document document;
    plan floorPlan(&document);
    roomParam* params = floorPlan.getRoomParam();
    ASSERT_NE(params, nullptr);
    params->setCeilingHeight(1745);
    // The width of 40 is the mark to follow: it has to vanish from the original and remain in the
    // copy.
    params->getMolding(0)->setProfileSize(40, 80);
    // A copy owns copies of the moldings: clearing the original leaves them.
    roomParam copy(*params);
    ASSERT_NE(copy.getMolding(0), nullptr);
    // Different addresses show that the copy does not share the molding, which the clearing below
    // relies on.
    EXPECT_NE(copy.getMolding(0), params->getMolding(0));
    floorPlan.clearRoomParamLists();
    for (int slot = 0; slot < 3; ++slot) {
        // Clearing does not leave the slots empty: each of the three holds a molding again, and
        // its kind equals its slot number.
        ASSERT_NE(params->getMolding(slot), nullptr) << slot;
        EXPECT_EQ(params->getMolding(slot)->getKindValue(), slot);
    }
    EXPECT_EQ(params->getMolding(0)->getProfileWidth(), 0);
    EXPECT_EQ(copy.getMolding(0)->getProfileWidth(), 40);
    EXPECT_EQ(params->getCeilingHeight(), 1745) << "the other settings stay";
}

} // namespace
