// Walking the roof planes of a document floor by floor, and the small
// answers roof code reads over them: the framing kind of a role, the slope
// factor at a point, and the removal of every gutter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace {

Roof* squarePlane(double x0, double y0, double size)
{
    auto* plane = new Roof();
    const Location2 corners[] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    for (int i = 0; i < 4; ++i) {
        plane->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    plane->setClosed(true);
    return plane;
}

// A document with floor plans at the given slots; its planes are named by
// the order they were added in.
struct RoofFloors {
    Document document;
    std::vector<std::pair<Roof*, std::string>> named;

    explicit RoofFloors(std::vector<int> floors)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (const int n : floors) {
            document.setFloorPlan(n, std::make_unique<plan>(&document));
        }
    }
    ~RoofFloors()
    {
        // Holes go before the planes that hold them.
        for (auto it = named.rbegin(); it != named.rend(); ++it) {
            for (int32_t f = 0; f < document.getFloorCount(); ++f) {
                if (plan* p = document.getFloorPlan(f)) {
                    p->getPicture().removeObject(it->first, 0);
                }
            }
        }
        std::vector<Roof*> outer;
        for (auto it = named.rbegin(); it != named.rend(); ++it) {
            if (it->first->isContained()) {
                delete it->first;
            } else {
                outer.push_back(it->first);
            }
        }
        for (Roof* plane : outer) {
            delete plane;
        }
    }
    Roof* add(int floor, const std::string& name, Roof* container = nullptr)
    {
        Roof* plane = squarePlane(10.0 * double(named.size()), 0.0, container != nullptr ? 2.0 : 8.0);
        if (container != nullptr) {
            EXPECT_TRUE(container->addContained(plane, true));
        }
        document.getFloorPlan(floor)->getPicture().addObject(plane);
        named.emplace_back(plane, name);
        return plane;
    }
    std::string walk(int32_t floor, int32_t mode)
    {
        RoofPlaneIterator planes(document, floor, mode);
        std::string names;
        while (Roof* plane = planes.next()) {
            for (const auto& [known, name] : named) {
                if (known == plane) {
                    names += (names.empty() ? "" : " ") + name;
                }
            }
        }
        EXPECT_EQ(planes.next(), nullptr) << "the end stays the end";
        return names;
    }
};

} // namespace

TEST(RoofPlaneIterator, ModesFloorsAndSoffitsAsOneTable)
{
    RoofFloors floors({0, 1, 3});
    Roof* a = floors.add(1, "a");
    floors.add(1, "a-hole", a);
    Roof* soffit = floors.add(1, "soffit");
    soffit->setSoffit(true);
    floors.add(1, "soffit-hole", soffit);
    Roof* b = floors.add(3, "b");
    floors.add(3, "b-hole", b);
    floors.add(0, "c");

    struct Case {
        int32_t floor;
        int32_t mode;
        const char* planes;
    };
    const Case cases[] = {
        {-1, RoofPlaneIterator::kAllPlanes, "c a a-hole b b-hole"},
        {-1, RoofPlaneIterator::kOuterPlanes, "c a b"},
        {-1, RoofPlaneIterator::kContainedPlanes, "a-hole b-hole"},
        {1, RoofPlaneIterator::kAllPlanes, "a a-hole"},
        {1, RoofPlaneIterator::kOuterPlanes, "a"},
        {3, RoofPlaneIterator::kContainedPlanes, "b-hole"},
        // Floor 2 has no plan, floor 7 is beyond the floors.
        {2, RoofPlaneIterator::kAllPlanes, ""},
        {7, RoofPlaneIterator::kAllPlanes, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floors.walk(c.floor, c.mode), c.planes) << c.floor << " mode " << c.mode;
    }
    // Outer and contained planes together are every plane.
    for (const int32_t floor : {-1, 0, 1, 3}) {
        const std::string outer = floors.walk(floor, RoofPlaneIterator::kOuterPlanes);
        const std::string holes = floors.walk(floor, RoofPlaneIterator::kContainedPlanes);
        std::vector<std::string> together;
        for (const std::string& part : {outer, holes}) {
            size_t at = 0;
            while (at < part.size()) {
                const size_t end = std::min(part.find(' ', at), part.size());
                together.push_back(part.substr(at, end - at));
                at = end + 1;
            }
        }
        std::vector<std::string> all;
        const std::string every = floors.walk(floor, RoofPlaneIterator::kAllPlanes);
        size_t at = 0;
        while (at < every.size()) {
            const size_t end = std::min(every.find(' ', at), every.size());
            all.push_back(every.substr(at, end - at));
            at = end + 1;
        }
        std::sort(together.begin(), together.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(together, all) << floor;
    }
}

TEST(RoofPlaneIterator, TheSlopeFactorIsThePlanesUnlessItIsTooSteep)
{
    UnitSystemGuard units(false);
    struct Case {
        double degrees;
        double factor;
    };
    for (const Case c : {Case{30.0, 1.0 / std::cos(std::numbers::pi / 6.0)}, Case{0.0, 1.0}, Case{80.0, 7.5}}) {
        SCOPED_TRACE(c.degrees);
        RoofFloors floors({0, 1});
        Roof* plane = floors.add(1, "a");
        plane->setPitchAngle(c.degrees);
        plane->setBaseHeight(100.0);
        EXPECT_NEAR(slopeFactorAt(&floors.document, Location2(4.0, 4.0), 7.5), c.factor, 1e-12);
        EXPECT_EQ(slopeFactorAt(&floors.document, Location2(400.0, 4.0), 7.5), 7.5) << "no plane over the point";
    }
    EXPECT_EQ(slopeFactorAt(nullptr, Location2(4.0, 4.0), 2.5), 2.5);
}

TEST(RoofPlaneIterator, FramingKindsOfTheRolesFollowTheSetting)
{
    Document document;
    roofParms parms(&document);
    for (const int16_t setting : {0, 2, 7}) {
        parms.setFramingKind(setting);
        for (const int32_t role : {0, 1, 2, 5}) {
            EXPECT_EQ(parms.getFramingKind(role), setting) << setting << " " << role;
        }
    }
    parms.setFramingKind(1);
    const int16_t kinds[] = {1, 4, 0, 0, 0, 1, 1};
    for (int32_t role = 0; role < 7; ++role) {
        EXPECT_EQ(parms.getFramingKind(role), kinds[role]) << role;
    }
}

TEST(RoofPlaneIterator, RemovingAllGuttersLeavesTheOtherObjects)
{
    RoofFloors floors({0, 1, 2});
    floors.add(1, "a");
    for (const int floor : {1, 2}) {
        floors.document.getFloorPlan(floor)->getPicture().addObject(new Gutter());
        floors.document.getFloorPlan(floor)->getPicture().addObject(new Gutter());
    }
    floors.document.getRoofParms().removeAllGutters();
    int gutters = 0;
    int planes = 0;
    for (const int floor : {0, 1, 2}) {
        const auto& objects = floors.document.getFloorPlan(floor)->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            gutters += dynamic_cast<Gutter*>(objects.getAt(i)) != nullptr ? 1 : 0;
            planes += dynamic_cast<Roof*>(objects.getAt(i)) != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(gutters, 0);
    EXPECT_EQ(planes, 1);
    roofParms loose(nullptr);
    loose.removeAllGutters();
}

TEST(RoofPlaneIterator, TheRoofDefaultsCollectEveryRoofPlaneOfEveryFloor)
{
    RoofFloors floors({0, 1, 3});
    Roof* a = floors.add(1, "a");
    Roof* hole = floors.add(1, "a-hole", a);
    Roof* soffit = floors.add(3, "soffit");
    soffit->setSoffit(true);
    Roof* c = floors.add(0, "c");
    floors.document.getFloorPlan(1)->getPicture().addObject(new Gutter());
    std::vector<Roof*> planes{nullptr};
    floors.document.getRoofParms().collectRoofPlanes(planes);
    EXPECT_EQ(planes, (std::vector<Roof*>{nullptr, c, a, hole, soffit}));
}

namespace {

// A plane with edge records on its edges, rising at 45 degrees from its
// first edge.
std::unique_ptr<Roof> recordedPlane(double size)
{
    std::unique_ptr<Roof> plane(squarePlane(0.0, 0.0, size));
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        plane->getLine(i).setUtility(new roofEd());
    }
    plane->setPitchAngle(45.0);
    return plane;
}

} // namespace

TEST(RoofPlaneIterator, AJoinedEdgeMeasuredFromBothSidesCountsOnce)
{
    std::unique_ptr<Roof> first = recordedPlane(10.0);
    std::unique_ptr<Roof> second = recordedPlane(10.0);
    // Edge 1 rises across the slope: 10 along and 10 up.
    const double length = first->getEdgeLength3D(1);
    EXPECT_NEAR(length, std::sqrt(200.0), 1e-9);
    const RoofEdgeRef toSecond{second.get(), 1, 0};
    const RoofEdgeRef toFirst{first.get(), 1, 0};
    EXPECT_NEAR(first->measureJoinedLength(1, &toSecond, 1), 2.0 * length, 1e-9);
    EXPECT_EQ(second->measureJoinedLength(1, &toFirst, 1), 0.0) << "the other side is counted already";
    EXPECT_EQ(first->measureJoinedLength(1, &toSecond, 1), 0.0);

    // Edges joined within their own loops and empty partner lists give 0.
    first->getEdgeRecord(3)->setJoinedPlane(roofEd::kJoinedOwnLoop);
    EXPECT_EQ(first->measureJoinedLength(3, &toSecond, 1), 0.0);
    EXPECT_EQ(first->measureJoinedLength(2, nullptr, 0), 0.0);
}

TEST(RoofPlaneIterator, EdgeRecordsKeepJunctionsAndCorners)
{
    std::unique_ptr<Roof> plane = recordedPlane(10.0);
    roofEd* record = plane->getEdgeRecord(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getJoinedPlane(), roofEd::kUntouched);
    EXPECT_EQ(record->getCut(0), roofEd::kNoCut);
    record->setFlag(roofEd::kFree, 1);
    record->setFlag(roofEd::kLevel, 1);
    plane->markWallJunction(2);
    EXPECT_EQ(record->getFlag(roofEd::kWallJunction), 1);
    EXPECT_EQ(record->getFlag(roofEd::kFree), 0);
    EXPECT_EQ(record->getFlag(roofEd::kLevel), 0);
    plane->setCornerFlag(2, 0, 3);
    plane->setCornerFlag(2, 5, 4);
    EXPECT_EQ(plane->getCornerFlag(2, 0), 3);
    EXPECT_EQ(plane->getCornerFlag(2, 1), 4);
    EXPECT_EQ(record->getFlag(roofEd::kEndCorner), 4);

    testing_support::ReportWatch watch;
    EXPECT_EQ(plane->getEdgeRecord(9), nullptr);
    delete plane->getLine(0).setUtility(nullptr);
    EXPECT_EQ(plane->getEdgeRecord(0), nullptr);
    EXPECT_EQ(watch.count("cline != NULL && cline->getUtilPtr() != NULL"), 2);
}

namespace {

// Counts its deletions.
struct CountedObject {
    explicit CountedObject(int& deleted) : mDeleted(deleted) {}
    ~CountedObject() { ++mDeleted; }
    int& mDeleted;
};

} // namespace

TEST(RoofPlaneIterator, EmptyingAnArrayDeletesEveryObjectOnce)
{
    int deleted = 0;
    SparsePtrArray<CountedObject*> array;
    array.setAt(0, new CountedObject(deleted));
    array.setAt(3, new CountedObject(deleted));
    array.setAt(5, new CountedObject(deleted));
    deleteSparsePtrArrayEntries(array);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(array.size(), 0);
    deleteSparsePtrArrayEntries(array);
    EXPECT_EQ(deleted, 3);
}
