// The findings of the plan check: one per problem, with the object's index.
#include <memory>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/PlanCheckFindings.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

// The unit system is global, so it is set before the document and plan are built and put back to
// imperial at the end. The floor pointer is borrowed from the document and is valid as long as the
// fixture.
struct FindingsFixture {
    Document document;
    plan* floor = nullptr;
    explicit FindingsFixture(bool metric = false)
    {
        setMetricUnits(metric);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    ~FindingsFixture() { setMetricUnits(false); }
};

TEST(PlanCheckFindings, AnObjectIsReportedOncePerCode)
{
    FindingsFixture f;
    auto* wall = new Wall();
    f.floor->getWalls().setAt(3, wall);
    planCheckFindings findings(*f.floor);
    const Line far(pvector(Location2(0, 0), Location2(100, 0)));
    // Code and object together identify a finding. The second call repeats both, so the value
    // stays 5 and not 6, while the third differs in its code and is added.
    findings.add(272000100, wall, 5, &far);
    findings.add(272000100, wall, 6, nullptr);
    findings.add(272000101, wall, 7, nullptr);
    ASSERT_EQ(findings.getFindings().size(), 2u);
    const planCheckFinding& first = findings.getFindings()[0];
    EXPECT_EQ(first.value, 5);
    EXPECT_EQ(first.listIndex, 3);
    // A finding about an object keeps the default location.
    EXPECT_DOUBLE_EQ(first.location->getLength(), Line().getLength());
    EXPECT_EQ(findings.getFindings()[1].code, 272000101);
}

TEST(PlanCheckFindings, PlacesCloserThanAFootToTheFirstAreTheSameProblem)
{
    struct Case {
        bool metric;
        double offset;
        size_t findings;
    };
    // F is 12 inches or 30 centimetres.
    for (const Case c : {Case{false, 30.0, 2}, Case{false, 10.0, 1}, Case{true, 31.0, 2},
                         Case{true, 29.0, 1}}) {
        FindingsFixture f(c.metric);
        planCheckFindings findings(*f.floor);
        const Line first(pvector(Location2(0, 0), Location2(100, 0)));
        // The second line runs parallel to the first and within its span, so the offset is the
        // distance between them. In imperial units 30 passes the limit of 12 and 10 does not; in
        // metric 31 and 29 lie on either side of 30.
        const Line second(pvector(Location2(50, c.offset), Location2(80, c.offset)));
        findings.add(272000200, nullptr, 0, &first);
        findings.add(272000200, nullptr, 0, &second);
        ASSERT_EQ(findings.getFindings().size(), c.findings) << c.metric << " " << c.offset;
        EXPECT_EQ(findings.getFindings()[0].listIndex, -1);
        if (c.findings == 2) {
            // The kept place is the new location itself.
            EXPECT_DOUBLE_EQ(findings.getFindings()[1].location->getPvector().getStart().y, c.offset);
            EXPECT_DOUBLE_EQ(findings.getFindings()[1].location->getLength(), 30.0);
        }
    }
    // A location of one length unit or less repeats any earlier one, and
    // is not kept.
    FindingsFixture f;
    planCheckFindings findings(*f.floor);
    const Line first(pvector(Location2(0, 0), Location2(100, 0)));
    const Line tiny(pvector(Location2(0, 500), Location2(0.5, 500)));
    // The tiny line comes first: its finding is added, but with the default location in place of
    // the line. The long line then counts as a repeat although it lies 500 away.
    findings.add(272000200, nullptr, 0, &tiny);
    findings.add(272000200, nullptr, 0, &first);
    ASSERT_EQ(findings.getFindings().size(), 1u);
    EXPECT_DOUBLE_EQ(findings.getFindings()[0].location->getPvector().getStart().y, Line().getPvector().getStart().y);
}

TEST(PlanCheckFindings, TheListIndexFollowsTheObjectsKind)
{
    FindingsFixture f;
    auto* wall = new Wall();
    f.floor->getWalls().setAt(2, wall);
    auto* hosted = new door(&f.document);
    hosted->setWall(wall);
    auto* base = new cabinet();
    f.floor->getCabinets().setAt(4, base);
    Electrical mounted(&f.document);
    mounted.setAttachedWall(wall);
    Electrical loose(&f.document);
    room space;
    Line unlisted(pvector(Location2(0, 0), Location2(5, 0)));

    ReportWatch watch(true);
    planCheckFindings findings(*f.floor);
    findings.add(1, hosted, 0, nullptr);
    findings.add(1, base, 0, nullptr);
    findings.add(1, &mounted, 0, nullptr);
    findings.add(1, &loose, 0, nullptr);
    findings.add(1, &space, 0, nullptr);
    // The five calls so far are all handled kinds, so nothing is reported, even where the answer
    // is -1.
    EXPECT_EQ(watch.count("314005222"), 0);
    findings.add(1, &unlisted, 0, nullptr);
    EXPECT_EQ(watch.count("314005222"), 1);
    // In the order of the calls: the door and the mounted device answer with their wall's slot 2,
    // the cabinet with its own slot 4, the loose device and the unlisted room with -1. A plain
    // line is no known kind and gives 0 along with a report.
    const int32_t expected[] = {2, 4, 2, -1, -1, 0};
    ASSERT_EQ(findings.getFindings().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(findings.getFindings()[i].listIndex, expected[i]) << i;
    }
    // The door was never put into a list of the plan, so the test has to delete it. The wall and
    // the cabinet sit in the plan's lists.
    delete hosted;
}

} // namespace
