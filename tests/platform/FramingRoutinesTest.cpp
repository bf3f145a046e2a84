// The framing routines: the list scan, members cut at members, floor
// members fitted to trusses and the framing reference marker.
#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "text/specCallout.h"

namespace {

using RoutineKind = frameBox::Kind;

// Adds the member at the end of the picture's object list, so members keep the order of the calls.
// The raw pointer comes back for further setup, and the tests never delete it. h0 is the height at
// the start of the axis, h1 at its end; with both left at 96 the tops are level and can meet.
frameBox* addFraming(plan& where, const Location2& a, const Location2& b, double width, double h0 = 96.0,
                     double h1 = 96.0)
{
    auto* member = new frameBox();
    member->setAxis(pvector(a, b));
    member->setWidth(width);
    member->setDepth(9.25);
    member->setEndHeights(h0, h1);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

// Gives a snapshot in list order. The cast yields null both for empty slots and for objects of
// other types, so one test drops both. The vector does not follow later changes to the picture, so
// it has to be taken again after a routine that adds or removes members.
std::vector<frameBox*> membersOf(plan& where)
{
    std::vector<frameBox*> out;
    SparsePtrArray<lobject*>& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* member = dynamic_cast<frameBox*>(objects.getAt(i))) {
            out.push_back(member);
        }
    }
    return out;
}

// Null entries are passed over, which leaves a null result with one meaning: the list is finished.
TEST(FramingListScan, SkipsNullsAndEnds)
{
    frameBox a;
    frameBox b;
    const std::list<lobject*> items{nullptr, &a, nullptr, &b};
    ListScan scan(&items);
    EXPECT_EQ(scan.next(), &a);
    EXPECT_EQ(scan.next(), &b);
    EXPECT_EQ(scan.next(), nullptr);
    // Asking again after the end must still give null rather than step beyond the list.
    EXPECT_EQ(scan.next(), nullptr);
    const std::list<lobject*> empty;
    // An empty list and a missing list behave alike: the first call already reports the end.
    EXPECT_EQ(ListScan(&empty).next(), nullptr);
    EXPECT_EQ(ListScan(nullptr).next(), nullptr);
}

// The joist runs along x from 0 to 200 and the beam crosses at x = 80 with width 3.5. Half of that
// width, 1.75, is taken off on each side, so the parts meet the beam's faces at 78.25 and 81.75.
TEST(FramingCut, AMemberCrossingAnotherBecomesTwoStoppingAtItsSides)
{
    UnitSystemGuard units(false);
    plan floor(nullptr);
    frameBox* joist = addFraming(floor, {0, 0}, {200, 0}, 1.5);
    const frameBox* beam = addFraming(floor, {80, -50}, {80, 50}, 3.5);
    frameBox* piece = cutMemberAtMember(joist, *beam, 0);
    ASSERT_NE(piece, nullptr);
    // The returned pointer tells what happened: a different member means a cut was made, the same
    // member means nothing was done.
    ASSERT_NE(piece, joist);
    // The new piece is the part at the nearer end; the member goes on
    // beyond the cutter.
    EXPECT_DOUBLE_EQ(piece->getAxis().getStart().x, 0.0);
    EXPECT_DOUBLE_EQ(piece->getAxis().getEndPoint(ENDV).x, 78.25);
    EXPECT_DOUBLE_EQ(joist->getAxis().getStart().x, 81.75);
    EXPECT_DOUBLE_EQ(joist->getAxis().getEndPoint(ENDV).x, 200.0);
    // Tops more than 4 in apart: left alone.
    frameBox* high = addFraming(floor, {0, 20}, {200, 20}, 1.5, 120.0, 120.0);
    // The member crosses the beam's line at y = 20, well within the beam's length, so only the
    // heights, 120 against 96, keep it whole.
    EXPECT_EQ(cutMemberAtMember(high, *beam, 0), high);
    EXPECT_DOUBLE_EQ(high->getLength(), 200.0);
}

TEST(FramingTrussFit, JoistsAcrossATrussZoneKeepTheirLongParts)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    // Two floor trusses 24 in apart, from 84 to 100 high.
    for (const double x : {120.0, 144.0}) {
        frameBox* truss = addFraming(floor, {x, -100}, {x, 300}, 1.5, 84.0, 100.0);
        // Both kinds are set on the same member: it is a floor member and a truss at once. The
        // truss kind also lets the check below tell it from the joists.
        truss->setKind(RoutineKind::isTruss, true);
        truss->setKind(RoutineKind::isFloor, true);
    }
    // 2 ft of joist on each side of the zone; 1 ft on one side only.
    frameBox* both = addFraming(floor, {120.0 - 0.75 - 24.0, 0}, {144.0 + 0.75 + 24.0, 0}, 1.5);
    frameBox* oneSide = addFraming(floor, {120.0 - 0.75 - 12.0, 100}, {144.0 + 0.75 + 48.0, 100}, 1.5);
    // With only 12 in beyond each face, neither remainder is kept and the joist vanishes
    // altogether.
    frameBox* neither = addFraming(floor, {120.0 - 0.75 - 12.0, 200}, {144.0 + 0.75 + 12.0, 200}, 1.5);
    for (frameBox* joist : {both, oneSide, neither}) {
        joist->setKind(RoutineKind::isFloor, true);
    }
    // With 2 passed, it is the framing in floor plan 1 that gets fitted.
    fitFramingToTrusses(document, 2);

    std::vector<std::pair<double, double>> spans[3];
    // The members are read afresh from the picture, because fitting can split a joist or remove
    // it. The joist pointers from before the call are not used again.
    for (frameBox* member : membersOf(floor)) {
        if (member->isTruss()) {
            continue;
        }
        const double y = member->getAxis().getStart().y;
        // The joists lie at y = 0, 100 and 200, so the limits 50 and 150 sort every remaining
        // piece back to the joist it came from.
        spans[y < 50 ? 0 : y < 150 ? 1 : 2].emplace_back(member->getAxis().getStart().x,
                                                         member->getAxis().getEndPoint(ENDV).x);
    }
    // Sorting by start x makes the checks independent of the order in which the pieces stand in
    // the picture.
    std::sort(spans[0].begin(), spans[0].end());
    ASSERT_EQ(spans[0].size(), 2u);
    EXPECT_DOUBLE_EQ(spans[0][0].second, 119.25);
    EXPECT_DOUBLE_EQ(spans[0][1].first, 144.75);
    ASSERT_EQ(spans[1].size(), 1u);
    EXPECT_DOUBLE_EQ(spans[1][0].first, 144.75);
    EXPECT_DOUBLE_EQ(spans[1][0].second, 144.75 + 48.0);
    EXPECT_TRUE(spans[2].empty());
}

// The second argument selects the action: 1 looks up the marker and keeps its point, 2 returns the
// kept point, and -1 forgets it. Here no floor has a marker, so the origin comes back and not the
// (5, 5) passed in.
TEST(FramingReferenceMarker, TheLastMarkerOrTheOrigin)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    const Location2 anywhere(5, 5);
    framingReference(document.getFloorPlan(2), 1, &anywhere);
    EXPECT_EQ(framingReference(document.getFloorPlan(2), 2, &anywhere), Location2(0, 0));
    try {
        framingReference(document.getFloorPlan(2), 2, nullptr);
        // Reached only if the call returns normally; the failure is recorded and the test goes on
        // to the reset below.
        ADD_FAILURE() << "a null point is refused";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), kVixNullPointer);
    }
    // The kept point outlives a call, so it is dropped here to keep it from reaching later tests.
    framingReference(nullptr, -1, &anywhere);
}

// A marker is a callout of the marker shape; it gives the point its leader
// points at. A floor without one takes floor 1's; other callouts count not.
TEST(FramingReferenceMarker, AMarkerGivesThePointItStandsForAndFloorOnesServesTheOthers)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    auto place = [&document](int32_t floor, int16_t shape, const Location2& at) {
        auto* callout = new specCallout(&document, nullptr);
        callout->setShape(shape);
        // No leader is set on these callouts, and the point expected back is the centre given
        // here.
        callout->setCentre(at);
        picture& drawing = document.getFloorPlan(floor)->getPicture();
        drawing.addObject(callout, drawing.getObjectList().size(), 1);
    };
    const Location2 anywhere(5, 5);
    // This callout of another shape comes first in floor 1's list, so a search that took the first
    // callout would give (-70, 12).
    place(1, specCallout::kShape, Location2(-70, 12));
    place(1, kFramingReferenceShape, Location2(30, 40));
    // Floor 1 finds its own marker; floor 2 has none yet and falls back to the same point.
    for (const int32_t floor : {1, 2}) {
        framingReference(document.getFloorPlan(floor), 1, &anywhere);
        EXPECT_EQ(framingReference(document.getFloorPlan(floor), 2, &anywhere), Location2(30, 40)) << floor;
    }
    // Once floor 2 has a marker of its own, that one goes before floor 1's. The lookup with 1 is
    // repeated so that the new marker is seen.
    place(2, kFramingReferenceShape, Location2(-8, 3));
    framingReference(document.getFloorPlan(2), 1, &anywhere);
    EXPECT_EQ(framingReference(document.getFloorPlan(2), 2, &anywhere), Location2(-8, 3));
    framingReference(nullptr, -1, &anywhere);
    // The marker still stands on floor 2, but action 2 does not search for it; without a new
    // lookup the answer is the origin.
    EXPECT_EQ(framingReference(document.getFloorPlan(2), 2, &anywhere), Location2(0, 0)) << "forgotten";
}

} // namespace

namespace {

// Thicknesses count in sixteenths of an inch. For the floor platform the extra 12 steps come off
// both depth and top: (180 - 12) / 16 = 10.5 deep, with the top at 100 - 0.75 = 99.25.
TEST(FramingPlacing, MembersOnPlatformsTakeTheirStructure)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    platForm platform;
    platform.setPlatKind(platForm::kFloor);
    platform.setFloorNo(1);
    platform.setElevation(100.0);
    platform.setThicknessSteps(180);
    platform.setExtraThickness(12);
    const pvector axis(Location2(0, 0), Location2(96, 0));
    frameBox* joist = createPlatformMember(axis, 1.5, floor.getPicture(), platform);
    EXPECT_EQ(joist->getPicture(), &floor.getPicture());
    EXPECT_TRUE(joist->getKind(RoutineKind::isFloor));
    EXPECT_EQ(joist->getMemberNumber(), 1);
    EXPECT_DOUBLE_EQ(joist->getDepth(), (180 - 12) * 0.0625);
    EXPECT_DOUBLE_EQ(joist->getEndHeight(ENDV), 100.0 - 12 * 0.0625);

    // The extra thickness is still set, but a ceiling member ignores it and keeps the full 11.25
    // depth and the height of 100.
    platform.setPlatKind(1);
    // This picture flag is what gives the next member fill style 1.
    floor.getPicture().setFlags(frameBox::kPictureFramingFilled);
    frameBox* ceiling = createPlatformMember(axis, 1.5, floor.getPicture(), platform);
    EXPECT_TRUE(ceiling->getKind(RoutineKind::isCeiling));
    EXPECT_DOUBLE_EQ(ceiling->getDepth(), 180 * 0.0625);
    EXPECT_DOUBLE_EQ(ceiling->getEndHeight(STARTV), 100.0);
    EXPECT_EQ(ceiling->getFillStyleNumber(), 1);
    // Both members are in the list although the test added neither: createPlatformMember puts them
    // there itself.
    EXPECT_EQ(floor.getPicture().getObjectList().size(), 2);
}

TEST(FramingPlacing, MembersWithoutAWidthTakeTheJoistWidthOfTheirFloorEntry)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(2);
    // Floor 1's entry: ceiling joists 2 in (32 steps), floor joists 3 in;
    // floor 2's: ceiling joists 4 in.
    roofParmsA::Values below{};
    below[2] = 32;
    below[5] = 48;
    roofParmsA::Values own{};
    own[2] = 64;
    document.getRoofParms().setFloorParms(1, below);
    document.getRoofParms().setFloorParms(2, own);
    platForm platform;
    platform.setFloorNo(2);
    platform.setThicknessSteps(180);
    const pvector axis(Location2(0, 0), Location2(96, 0));
    struct Case {
        int32_t kind;
        double width;
        double expected;
    };
    // Zero and negative widths both count as not given. The platform is on floor 2, yet the floor
    // and ceiling-below kinds read floor 1's entry (48 / 16 = 3 and 32 / 16 = 2), while kind 3
    // reads floor 2's own (64 / 16 = 4). A positive width such as 1.75 is kept.
    for (const Case& c : {Case{platForm::kFloor, 0.0, 3.0}, Case{platForm::kCeilingBelow, -1.0, 2.0}, Case{3, 0.0, 4.0},
                          Case{platForm::kFloor, 1.75, 1.75}}) {
        SCOPED_TRACE(c.kind);
        platform.setPlatKind(c.kind);
        EXPECT_DOUBLE_EQ(createPlatformMember(axis, c.width, floor.getPicture(), platform)->getWidth(), c.expected);
    }
    // A floor without an entry keeps the width given.
    platform.setFloorNo(4);
    platform.setPlatKind(3);
    EXPECT_DOUBLE_EQ(createPlatformMember(axis, 0.0, floor.getPicture(), platform)->getWidth(), 0.0);
}

TEST(FramingPlacing, FittedEndsMoveOntoTheEdgeAndTakeTheRoofPlanesHeights)
{
    UnitSystemGuard units(false);
    // Fitting changes a member in place, so each case starts from a fresh joist running from y = 0
    // to 100.
    auto joist = [] {
        frameBox member;
        member.setAxis(pvector(Location2(5, 0), Location2(5, 100)));
        member.setWidth(1.5);
        member.setEndHeights(96.0, 96.0);
        return member;
    };
    frameBox cutter;
    cutter.setAxis(pvector(Location2(-50, 80), Location2(50, 80)));
    cutter.setWidth(4.0);
    frameBox member = joist();
    EXPECT_TRUE(member.fitToEdge(ENDV, &cutter, nullptr));
    // The end stops at the near side of the cutter: 80 less half its width of 4 gives 78. Without
    // a roof plane the height stays at 96.
    EXPECT_NEAR(member.getAxis().getEndPoint(ENDV).y, 78.0, 1e-9);
    EXPECT_DOUBLE_EQ(member.getEndHeight(ENDV), 96.0);
    const pvector segment(Location2(-50, 10), Location2(50, 10));
    EXPECT_TRUE(member.fitToSegment(STARTV, &segment, nullptr));
    // A segment has no width, so the start lands exactly on y = 10, leaving 78 - 10 = 68 of
    // length.
    EXPECT_NEAR(member.getAxis().getStart().y, 10.0, 1e-9);
    EXPECT_NEAR(member.getLength(), 68.0, 1e-9);

    // An edge the centre line never crosses changes nothing.
    frameBox along;
    along.setAxis(pvector(Location2(20, 0), Location2(20, 100)));
    along.setWidth(4.0);
    frameBox untouched = joist();
    EXPECT_FALSE(untouched.fitToEdge(ENDV, &along, nullptr));
    const pvector parallel(Location2(30, 0), Location2(30, 50));
    EXPECT_FALSE(untouched.fitToSegment(STARTV, &parallel, nullptr));
    EXPECT_DOUBLE_EQ(untouched.getLength(), 100.0);
    EXPECT_DOUBLE_EQ(untouched.getAxis().getStart().y, 0.0);

    // A plane rising 45 degrees northward from its eave at y = -12, 100 up.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    auto roof = std::make_unique<Roof>();
    const std::vector<Location2> corners = {{200, -12}, {-200, -12}, {-200, 200}, {200, 200}};
    // The remainder wraps the last corner back to the first, so the four edges form a closed
    // outline.
    for (size_t i = 0; i < corners.size(); ++i) {
        roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    roof->setClosed(true);
    roof->recalculate();
    roof->setElevation(100.0);
    roof->setPitch(3.14159265358979323846 / 4.0);
    // The picture receives the raw pointer, so the unique_ptr has to give it up first; plane stays
    // usable for the calls below.
    Roof* plane = roof.release();
    floor.getPicture().addObject(plane);
    plane->setDocument(document);
    frameBox rafter = joist();
    EXPECT_TRUE(rafter.fitToEdge(ENDV, &cutter, plane));
    // At 45 degrees the plane rises as much as it runs. The start at y = 0 is 12 from the eave,
    // giving 112; the end, moved to y = 78, is 90 from it, giving 190. Both heights are set
    // although only one end was moved.
    EXPECT_NEAR(rafter.getEndHeight(STARTV), 112.0, 1e-9);
    EXPECT_NEAR(rafter.getEndHeight(ENDV), 190.0, 1e-9);
    frameBox plain = joist();
    // With no segment the end stays at y = 100 and only the height is taken from the plane: 100 +
    // 112 = 212. The call still reports success.
    EXPECT_TRUE(plain.fitToSegment(ENDV, nullptr, plane));
    EXPECT_NEAR(plain.getEndHeight(ENDV), 212.0, 1e-9);
}

} // namespace
