// What a closed polyline hands on to its holes (placing, pictures, hit tests,
// members) and what a hole answers for itself (its edit copy, its container,
// leaving the chain, picking), on one outline with two holes.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "common/ReportWatch.h"
#include "edit/EditObjectCopy.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineTestSupport.h"

using poly_test::loopsOf;
using poly_test::outlineWithTwoHoles;
using poly_test::square;

namespace {

std::vector<Location2> verticesOf(const polyLine& poly)
{
    std::vector<Location2> points;
    poly.getVertices(points);
    return points;
}

// Every point of expected is a vertex of poly (in any order, as a mirrored
// outline runs round the other way), and there are as many.
::testing::AssertionResult hasVertices(const polyLine& poly, const std::vector<Location2>& expected)
{
    const std::vector<Location2> actual = verticesOf(poly);
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " vertices, " << expected.size() << " expected";
    }
    for (const Location2& p : expected) {
        bool found = false;
        for (const Location2& q : actual) {
            found = found || p.distanceTo(q) < 1e-9;
        }
        if (!found) {
            return ::testing::AssertionFailure() << "no vertex at (" << p.x << ", " << p.y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Placing operations started on the outline reach both holes; started on a
// hole they reach that hole and the later ones only, or (the owner's mirror)
// nothing at all.
TEST(PolyLineHoles, PlacingReachesTheHolesFromWhereItStarts)
{
    struct Case {
        std::string name;
        int start; // 0 the outline, 1 and 2 the holes
        std::function<void(polyLineS&)> apply;
        std::function<Location2(Location2)> map;
        bool moves[3]; // outline, first hole, second hole
    };
    ::transform turn;
    turn.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    const pvector xAxis(Location2(0, 0), Location2(1, 0));
    const std::vector<Case> cases = {
        {"reshape: scaled by 2 and 3 once, moved by (1, -1)", 0,
         [](polyLineS& p) { p.reshape(2, 3, ::transform(), Location3(1, -1, 0)); },
         [](Location2 q) { return Location2(2 * q.x + 1, 3 * q.y - 1); }, {true, true, true}},
        {"reshape: scaled, then turned, then moved", 0,
         [&](polyLineS& p) { p.reshape(2, 3, turn, Location3(1, -1, 0)); },
         [](Location2 q) { return Location2(-3 * q.y + 1, 2 * q.x - 1); }, {true, true, true}},
        {"reshape from the first hole", 1, [](polyLineS& p) { p.reshape(2, 2, ::transform(), Location3(0, 0, 0)); },
         [](Location2 q) { return Location2(2 * q.x, 2 * q.y); }, {false, true, true}},
        {"remapX", 0, [](polyLineS& p) { p.remapX(1, 2, 5); },
         [](Location2 q) { return Location2((q.x - 1) * 2 + 5, q.y); }, {true, true, true}},
        {"remapX from the second hole", 2, [](polyLineS& p) { p.remapX(1, 2, 5); },
         [](Location2 q) { return Location2((q.x - 1) * 2 + 5, q.y); }, {false, false, true}},
        {"the owner's mirror of the outline", 0, [&](polyLineS& p) { p.mirrorObject(xAxis); },
         [](Location2 q) { return Location2(q.x, -q.y); }, {true, true, true}},
        {"the owner's mirror of a hole does nothing", 1, [&](polyLineS& p) { p.mirrorObject(xAxis); },
         [](Location2 q) { return q; }, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outer = outlineWithTwoHoles();
        std::vector<polyLineS*> all = {outer.get()};
        for (polyLineS* hole : loopsOf(*outer)) {
            all.push_back(hole);
        }
        ASSERT_EQ(all.size(), 3u);
        std::vector<std::vector<Location2>> before;
        for (polyLineS* p : all) {
            before.push_back(verticesOf(*p));
        }
        c.apply(*all[size_t(c.start)]);
        for (size_t i = 0; i < all.size(); ++i) {
            std::vector<Location2> expected = before[i];
            if (c.moves[i]) {
                for (Location2& p : expected) {
                    p = c.map(p);
                }
            }
            EXPECT_TRUE(hasVertices(*all[i], expected)) << "polyline " << i;
        }
        EXPECT_EQ(loopsOf(*outer), std::vector<polyLineS*>(all.begin() + 1, all.end())) << "the chain stays";
    }
}

TEST(PolyLineHoles, APlacedSlabRisesButItsHolesKeepTheirHeights)
{
    auto outer = outlineWithTwoHoles<polyLineS2>();
    outer->setElevation(10);
    for (polyLineS* hole : loopsOf(*outer)) {
        hole->setElevation(4);
    }
    outer->reshape(1, 1, ::transform(), Location3(0, 0, 6));
    EXPECT_DOUBLE_EQ(outer->getElevation(), 16);
    for (polyLineS* hole : loopsOf(*outer)) {
        EXPECT_DOUBLE_EQ(static_cast<polyLineS2*>(hole)->getElevation(), 4);
    }
}

// A picture that takes the outline in takes both holes too, after it (with a
// flag the holes share its picture link but take no slot); when it lets the
// outline go, the holes leave it first.
TEST(PolyLineHoles, PicturesTakeInAndLetGoOfBothHoles)
{
    struct Case {
        std::string name;
        int16_t flag;
        bool holesFollow;
    };
    for (const Case& c : {Case{"added as a new object", 0, true}, Case{"added with a flag", 1, false}}) {
        SCOPED_TRACE(c.name);
        auto outer = outlineWithTwoHoles();
        const std::vector<polyLineS*> holes = loopsOf(*outer);
        picture pict;
        EXPECT_EQ(pict.addObject(outer.get(), -1, c.flag), 0);
        EXPECT_EQ(outer->getPicture(), &pict);
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_EQ(holes[i]->getPictureIndex(), c.holesFollow ? int32_t(i + 1) : -1) << "hole " << i;
            EXPECT_EQ(holes[i]->getPicture(), &pict) << "hole " << i;
        }

        outer->detachFromOwner(&pict, 0);
        EXPECT_EQ(outer->getPicture(), nullptr);
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_EQ(holes[i]->getPictureIndex(), -1) << "hole " << i;
            EXPECT_EQ(holes[i]->getPicture(), nullptr) << "hole " << i;
            EXPECT_EQ(pict.getObjectList().getAt(int32_t(i + 1)), nullptr) << "hole " << i;
        }
        EXPECT_EQ(pict.removeObject(outer.get(), 0), 0);
    }
}

// A hole that is nearer the point than the outline answers the hit test, for
// the outer polyline: only the outline can be picked.
TEST(PolyLineHoles, HitTestsAskBothHoles)
{
    struct Case {
        std::string name;
        Location2 point;
        double distance; // absolute
    };
    const std::vector<Case> cases = {
        {"beside the first hole", Location2(1.8, 4), 0.2},
        {"above the second hole", Location2(12, 14.1), 0.1},
        {"near the outline", Location2(19.9, 10), 0.1},
    };
    auto outer = outlineWithTwoHoles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindInfo query(1.0);
        query.mPoint = c.point;
        FindInfoResult result(outer.get());
        outer->findHit(query, result);
        EXPECT_NEAR(std::fabs(result.mDistance), c.distance, 1e-9);
        EXPECT_EQ(result.mObject, outer.get());
    }
}

// What each hole answers for itself, and what the outline answers for it.
TEST(PolyLineHoles, EachHoleAnswersForItself)
{
    for (size_t index = 0; index < 2; ++index) {
        SCOPED_TRACE("hole " + std::to_string(index));
        auto outer = outlineWithTwoHoles();
        const std::vector<polyLineS*> holes = loopsOf(*outer);
        polyLineS* hole = holes[index];

        // The edit copy is the matching hole of a copy of the outer polyline.
        const EditObjectCopy copy = hole->makeEditCopy();
        auto* copied = dynamic_cast<polyLineS*>(copy.getFirst().get());
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, hole);
        EXPECT_TRUE(copied->isContained());
        EXPECT_EQ(copied->getContainer()->countHoles(), 2);
        EXPECT_TRUE(hasVertices(*copied, verticesOf(*hole)));
        EXPECT_EQ(loopsOf(*copied->getContainer())[index], copied);

        std::vector<lobject*> containers;
        hole->collectContainers(containers);
        EXPECT_EQ(containers, std::vector<lobject*>{outer.get()});

        std::vector<polyLine*> members;
        hole->addMember(members);
        EXPECT_TRUE(members.empty()) << "a hole has no members";

        // Freed from what it is joined to, the hole leaves the chain.
        hole->resetEnds(nullptr);
        std::unique_ptr<polyLineS> freed(hole);
        EXPECT_FALSE(freed->isContained());
        EXPECT_EQ(loopsOf(*outer), std::vector<polyLineS*>{holes[1 - index]});
    }

    auto outer = outlineWithTwoHoles();
    const EditObjectCopy copy = outer->makeEditCopy();
    auto* copied = dynamic_cast<polyLineS*>(copy.getFirst().get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->countHoles(), 2) << "the outline's edit copy has the holes";
    std::vector<lobject*> containers;
    outer->collectContainers(containers);
    EXPECT_TRUE(containers.empty());
    std::vector<polyLine*> members;
    outer->addMember(members);
    const std::vector<polyLineS*> holes = loopsOf(*outer);
    EXPECT_EQ(members, std::vector<polyLine*>(holes.begin(), holes.end()));
}

TEST(PolyLineHoles, OnlyTheOutlineCanBePicked)
{
    // Locked kinds are kept in a new block; their holes go with the outline.
    auto outer = outlineWithTwoHoles<polyLineS2>();
    outer->setPolyType(14);
    for (polyLineS* hole : loopsOf(*outer)) {
        static_cast<polyLineS2*>(hole)->setPolyType(14);
        EXPECT_FALSE(hole->isSelectable());
    }
    EXPECT_TRUE(outer->isSelectable());
    outer->setFlags(uint8_t(outer->getFlags() | CADObject::kGableLine));
    EXPECT_FALSE(outer->isSelectable()) << "a roof line is not";
}

// Turning an edge of a hole into an arc and back keeps the hole in its place
// in the chain, still flagged as a hole.
TEST(PolyLineHoles, AHoleWhoseEdgeIsCurvedStaysInItsPlace)
{
    auto outer = outlineWithTwoHoles();
    const std::vector<polyLineS*> holes = loopsOf(*outer);
    polyLineS* hole = holes[0];
    const ArcGeometry arc = cirArc(Location2(4, 6), 2.0, 0.0, M_PI, false).getArcGeometry();
    hole->curveEdge(1, arc);
    EXPECT_TRUE(hole->getLine(1).isArc());
    EXPECT_EQ(loopsOf(*outer), holes);
    EXPECT_TRUE(hole->isHole());
    EXPECT_EQ(hole->getContainer(), outer.get());
    hole->straightenEdge(1);
    EXPECT_FALSE(hole->getLine(1).isArc());
    EXPECT_EQ(loopsOf(*outer), holes);
    EXPECT_TRUE(hole->isHole());
}

namespace {

// A hole of a class that is left out when its chain is written.
class UnwrittenLoop : public polyLineS {
public:
    bool skipWhenWritten() const override { return true; }
};

// A slab kind that looks at every enclosing slab and keeps the last one.
class LastContainerSlab : public polyLineS2 {
public:
    bool keepsSearchingForContainer() const override { return true; }
};

// A slab kind that takes no holes.
class HolelessSlab : public polyLineS2 {
public:
    bool acceptsHole(const polyLineS2&) const override { return false; }
};

template <class Poly>
std::unique_ptr<Poly> slabSquare(double x, double y, double size, bool hole)
{
    auto slab = square<Poly>(x, y, size);
    slab->setPolyType(3);
    slab->setHole(hole);
    return slab;
}

} // namespace

TEST(PolyLineHoles, AHoleOfASkippedClassIsNotWritten)
{
    auto outer = square(0, 0, 20);
    ASSERT_TRUE(outer->addContained(square<UnwrittenLoop>(2, 2, 4).release(), true));
    ASSERT_TRUE(outer->addContained(square(10, 10, 4).release(), true));
    object_test::FileLikeStream out;
    outer->writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<polyLineS> back(readTypedObject<polyLineS>(in));
    ASSERT_NE(back, nullptr);
    const std::vector<polyLineS*> loops = loopsOf(*back);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]->getLine(0).getStart(), Location2(10, 10));
}

// Which enclosing slab a hole-flagged slab joins: the first that takes it, or
// (for kinds that keep searching) the one it chooses.
TEST(PolyLineHoles, TheSlabAHoleJoins)
{
    auto big = slabSquare<polyLineS2>(0, 0, 40, false);
    auto middle = slabSquare<polyLineS2>(5, 5, 20, false);
    auto refusing = slabSquare<HolelessSlab>(6, 6, 10, false);

    auto first = slabSquare<polyLineS2>(8, 8, 2, true);
    std::vector<lobject*> objects{refusing.get(), big.get(), middle.get(), first.get()};
    ASSERT_TRUE(first->becomeHoleOfEnclosing(&objects));
    EXPECT_EQ(first.release()->getContainer(), big.get()) << "the first that takes it";

    auto last = slabSquare<LastContainerSlab>(8, 8, 2, true);
    objects.back() = last.get();
    ASSERT_TRUE(last->becomeHoleOfEnclosing(&objects));
    EXPECT_EQ(last.release()->getContainer(), middle.get()) << "the last one offered";
    EXPECT_EQ(refusing->countHoles(), 0);
}

TEST(PolyLineHoles, TypedChainAccessors)
{
    auto outer = outlineWithTwoHoles();
    EXPECT_EQ(outer->getFirstHoleAs<polyLineS>(), outer->getNextLoop());
    polyLineS* hole = outer->getNextLoop();
    EXPECT_EQ(hole->getContainerAs<polyLineS>(), outer.get());
    EXPECT_EQ(hole->getNextLoop()->getFirstHoleAs<polyLineS>(), nullptr) << "the last hole has no next";
    testing_support::ReportWatch watch;
    EXPECT_EQ(outer->getFirstHoleAs<polyLineS2>(), nullptr);
    EXPECT_EQ(hole->getContainerAs<polyLineS2>(), nullptr);
    EXPECT_EQ(watch.count("temp != NULL"), 2);
}

TEST(PolyLineHoles, DeletingTheLoopsTakesTheHolesToo)
{
    auto outer = outlineWithTwoHoles();
    outer->deleteLoops();
    EXPECT_EQ(outer->numEdges(), 0);
    EXPECT_EQ(outer->countHoles(), 0);
    EXPECT_EQ(outer->getNextLoop(), nullptr);

    polyLine plain;
    plain.appendEdge(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    plain.deleteLoops();
    EXPECT_EQ(plain.numEdges(), 0);
    EXPECT_EQ(plain.getNextLoop(), nullptr);
}

TEST(PolyLineHoles, BuildingFromSegmentsAndClearingMarks)
{
    const pvector segments[3] = {pvector(Location2(0, 0), Location2(0, 4)), pvector(Location2(0, 4), Location2(3, 0)),
                                 pvector(Location2(3, 0), Location2(0, 0))};
    polyLineS2 poly;
    poly.setFromSegments(segments, 3);
    ASSERT_EQ(poly.numEdges(), 3);
    EXPECT_TRUE(poly.isClosed());
    EXPECT_EQ(poly.getLine(1).getStart(), Location2(0, 4));
    EXPECT_NEAR(poly.getLine(1).getEndPoint(ENDV).distanceTo(Location2(3, 0)), 0.0, 1e-12);

    for (Line* edge : poly.getEdges()) {
        edge->setLineFlags(0xFF);
        edge->setFlags(0xFF);
    }
    poly.clearWallEdgeMarks();
    poly.clearSeamMarks();
    for (Line* edge : poly.getEdges()) {
        EXPECT_EQ(edge->getLineFlags(), 0xF7) << "line flag 3 only";
        EXPECT_EQ(edge->getFlags(), uint8_t(0xFF & ~kSeamEdge)) << "the seam mark only";
    }

    EXPECT_FALSE(poly.isFilledClosed()) << "no pattern";
    poly.setFillStyleNumber(3);
    EXPECT_TRUE(poly.isFilledClosed());
    poly.setClosed(false);
    EXPECT_FALSE(poly.isFilledClosed()) << "open";
    poly.makeMaterialsListPolyline();
    EXPECT_TRUE(poly.isMaterialsListPolyline());
}

// Taking over a polyline moves its edges, its closed state and its holes, in
// order, into the taker, whose own edges and holes go; the source is left
// empty. A spline source's spline comes along as a copy; a hole or the taker
// itself gives nothing.
TEST(PolyLineHoles, TakingOverMovesEdgesAndHolesAndLeavesTheSourceEmpty)
{
    for (const bool spline : {false, true}) {
        SCOPED_TRACE(spline ? "spline source" : "plain source");
        auto source = outlineWithTwoHoles<polyLineS2>();
        if (spline) {
            lobject* leftover = nullptr;
            ASSERT_EQ(source->convertToSpline(leftover), source.get());
        }
        const std::vector<Line*> edges = source->getEdges();
        const double area = source->getArea();
        polyLineS* firstHole = source->getNextLoop();
        polyLineS* secondHole = firstHole->getNextLoop();

        auto taker = square<polyLineS2>(50, 50, 3);
        auto* ownHole = square<polyLineS2>(51, 51, 1).release();
        ownHole->setHole(true);
        ASSERT_TRUE(taker->addContained(ownHole, true));
        taker->takeOver(*source);

        EXPECT_EQ(taker->getEdges(), edges);
        EXPECT_TRUE(taker->isClosed());
        EXPECT_NEAR(taker->getArea(), area, 1e-9) << "a spline polyline's area is its curve's";
        EXPECT_EQ(taker->getNextLoop(), firstHole);
        ASSERT_NE(firstHole, nullptr);
        EXPECT_EQ(firstHole->getNextLoop(), secondHole);
        EXPECT_EQ(firstHole->getContainer(), taker.get());
        EXPECT_EQ(secondHole->getContainer(), taker.get());
        for (const Line* edge : taker->getEdges()) {
            EXPECT_EQ(edge->getOwnerPolyLine(), taker.get());
        }
        EXPECT_TRUE(source->getEdges().empty());
        EXPECT_EQ(source->getNextLoop(), nullptr);
        EXPECT_EQ(taker->isSpline(), spline);
        if (spline) {
            ASSERT_NE(taker->getSplinePtr(), nullptr);
            EXPECT_NE(taker->getSplinePtr(), source->getSplinePtr()) << "a copy of the spline";
        }
    }
    auto outer = outlineWithTwoHoles<polyLineS>();
    polyLineS* hole = outer->getNextLoop();
    auto taker = square<polyLineS>(0, 0, 1);
    taker->takeOver(*hole);
    EXPECT_EQ(taker->getEdges().size(), 4u);
    EXPECT_EQ(hole->getEdges().size(), 4u) << "a hole is not taken over";
    taker->takeOver(*taker);
    EXPECT_EQ(taker->getEdges().size(), 4u);
}

// A loop that names a container whose chain does not hold it is reported
// when it leaves, and becomes its own container.
TEST(PolyLineHoles, ALoopMissingFromItsContainersChainIsReportedWhenItLeaves)
{
    auto outer = square<polyLineS>(0, 0, 20);
    auto stray = square<polyLineS>(2, 2, 4);
    stray->setContainer(outer.get(), true);
    ASSERT_TRUE(stray->isContained());
    testing_support::ReportWatch watch;
    EXPECT_EQ(stray->removeFromContainer(), 0);
    EXPECT_EQ(watch.countCode(272003978), 1);
    EXPECT_FALSE(stray->isContained());
    EXPECT_EQ(stray->getContainer(), stray.get());
}
