// The baseline of a roof plane: a line that belongs to its plane, is named
// as a baseline, and goes only with its owner.
#include <gtest/gtest.h>

#include <memory>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "roof/Roof.h"
#include "roof/RoofOwnership.h"
#include "roof/roofBaseline.h"

using testing_support::ReportWatch;

TEST(RoofBaseline, ItIsNamedAndLayeredAsABaseline)
{
    roofBaseline baseline;
    EXPECT_EQ(baseline.getTypeNameStringId(), 6248);
    // The curve flag is the one thing changed between the two name checks, so it alone picks the
    // string id.
    baseline.setCurveBaseline(true);
    EXPECT_EQ(baseline.getTypeNameStringId(), 6249);
    LayerID layer;
    baseline.getTypeLayerId(layer);
    EXPECT_EQ(layer.value(), 8);
    EXPECT_FALSE(baseline.isManagedObject());
}

// Both requests are made on a baseline that really is in a picture, at a point in the middle of
// its length, so a refusal is what keeps the object count at one and both ends in place.
TEST(RoofBaseline, SplitAndDeleteRequestsLeaveThePlanAsItWas)
{
    // Put in a plan's picture for the test only: a line there would split in
    // two, or go.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    picture& objects = document.getFloorPlan(1)->getPicture();
    auto* baseline = new roofBaseline();
    baseline->setPvector(pvector(Location2(0, 0), Location2(100, 0)));
    objects.addObject(baseline);
    EXPECT_FALSE(baseline->splitAt(Location2(50, 0)));
    baseline->deleteFromPlan();
    EXPECT_EQ(objects.getObjectList().countObjects(), 1);
    EXPECT_EQ(baseline->getEndPoint(STARTV), Location2(0, 0));
    EXPECT_EQ(baseline->getEndPoint(ENDV), Location2(100, 0));
    // deleteFromPlan() left the object in the picture, so the test takes it out before deleting
    // it; otherwise the picture would keep a pointer to a deleted object.
    objects.removeObject(baseline, 0);
    delete baseline;
}

TEST(RoofBaseline, ItAnswersItsPlaneOrThrowsWithoutOne)
{
    Roof plane;
    roofBaseline baseline;
    baseline.setOwner(&plane);
    EXPECT_EQ(baseline.getRoof(), &plane);

    struct Case {
        bool curve;
        const char* check;
    };
    // The two kinds fail different checks: a straight baseline has no owner at all, while a curve
    // baseline has a plain Roof as owner, which does not pass the curve check. Both end in the
    // same exception code.
    for (const Case c : {Case{false, "rp != NULL"}, Case{true, "cur != NULL && cur->getROwner() != NULL"}}) {
        SCOPED_TRACE(c.check);
        roofBaseline loose;
        loose.setCurveBaseline(c.curve);
        Roof other;
        // This must come before the watch is made. Setting a null owner is itself a failed "rp !=
        // NULL" check, and counting it would give 2 instead of 1 in the straight case.
        loose.setOwner(c.curve ? &other : nullptr);
        ReportWatch watch;
        try {
            loose.getRoof();
            ADD_FAILURE() << "answered without a plane";
        } catch (const VixException& e) {
            EXPECT_EQ(e.getCode(), 272000002);
        }
        EXPECT_EQ(watch.count(c.check), 1);
    }
}

// The null is reported and then ignored, so a baseline that has a plane cannot lose it through
// setOwner.
TEST(RoofBaseline, ANullOwnerIsAFailedCheckAndTheOwnerStays)
{
    Roof plane;
    roofBaseline baseline;
    baseline.setOwner(&plane);
    ReportWatch watch;
    baseline.setOwner(nullptr);
    EXPECT_EQ(watch.count("rp != NULL"), 1);
    EXPECT_EQ(baseline.getOwner(), &plane);
    EXPECT_EQ(baseline.getRoof(), &plane);
}

TEST(RoofBaseline, APolylineKnowsTheRoofPlaneThatHoldsIt)
{
    Roof plane;
    plane.setFromPoints({Location2(0, 0), Location2(0, 50), Location2(80, 50), Location2(80, 0)}, false, true);
    auto* hole = new Roof();
    hole->setFromPoints({Location2(10, 10), Location2(10, 20), Location2(20, 20), Location2(20, 10)}, false, true);
    ASSERT_TRUE(plane.addContained(hole, true));
    {
        ReportWatch watch;
        EXPECT_EQ(getOwningRoof(plane), &plane);
        // The hole is a Roof too, yet the answer is the plane that contains it, not the hole
        // itself. Neither lookup may report anything.
        EXPECT_EQ(getOwningRoof(*hole), &plane);
        EXPECT_TRUE(watch.added().empty());
    }
    // A polyline of no roof plane answers none, and says so.
    polyLineS loose;
    loose.setFromPoints({Location2(0, 0), Location2(0, 5), Location2(5, 5)}, false, true);
    ReportWatch watch;
    EXPECT_EQ(getOwningRoof(loose), nullptr);
    EXPECT_EQ(watch.count("temp != NULL"), 1);

    // An edge ends exactly where the next one starts, even when its own
    // length falls short of it; a lone line ends at its own end.
    Line& first = plane.getLine(0);
    const Location2 next = plane.getLine(1).getStart();
    // Edge 0 runs from (0, 0) to (0, 50). Given a length of 49.9 its own end falls at y = 49.9,
    // while edge 1 still starts at 50. edgeEndPointOf must answer 50 exactly, hence the
    // comparisons without a tolerance.
    first.setPvector(pvector(first.getStart(), Vector2(0.0, 1.0, 49.9)));
    EXPECT_EQ(edgeEndPointOf(first, 0).y, 0.0);
    EXPECT_EQ(edgeEndPointOf(first, 1).x, next.x);
    EXPECT_EQ(edgeEndPointOf(first, 1).y, next.y);
    const Line lone(pvector(Location2(1, 2), Location2(4, 6)));
    // With no next edge to ask, the end comes from the line's own start and vector: (4, 6).
    EXPECT_EQ(edgeEndPointOf(lone, 1).x, 4.0);
    EXPECT_EQ(edgeEndPointOf(lone, 1).y, 6.0);
}

// The owner is set before writing, so bytes equal to those of a plain Line with the same ends show
// that neither the owner nor the curve flag is in the stream. Whoever reads a baseline has to set
// its owner afterwards.
TEST(RoofBaseline, ItIsStoredAsALineAndTakesItsOwnerFromTheReader)
{
    Roof plane;
    roofBaseline written;
    written.setOwner(&plane);
    written.setPvector(pvector(Location2(12, 5), Location2(60, 41)));
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);
    Line asLine;
    asLine.setPvector(pvector(Location2(12, 5), Location2(60, 41)));
    memoryBufferIOStream lineOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    asLine.write(lineOut);
    EXPECT_EQ(out.bytes(), lineOut.bytes()) << "nothing of its own is stored";

    roofBaseline read;
    memoryBufferIOStream in(out.bytes());
    // The buffer is made from bare bytes, so the reader is told the version they were written with
    // before it reads them.
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(read.getEndPoint(STARTV), Location2(12, 5));
    EXPECT_EQ(read.getEndPoint(ENDV), Location2(60, 41));
    // getOwner() answers null here without throwing, unlike getRoof(), which needs an owner.
    EXPECT_EQ(read.getOwner(), nullptr);
}
