// Edge lookups near a box and a point, the profile test, copies without edge
// records, assignment of polylines with heights, a polyline made of one line
// and the chain links with their class check.
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "materials/matDesc.h"
#include "rooms/roomLine.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::segment;
using poly_test::square;

namespace {

// A polyline of another kind, to which the profile test does not apply.
class OtherKindPolyLine : public polyLine {
public:
    // Answering with another kind is what makes the profile test refuse this class, even for a
    // square. The class has no clone of its own either, and copyWithoutEdgeRecords gives null for
    // it.
    int16_t which() const override { return 50; }
};

} // namespace

// --- edgeNearBox ---------------------------------------------------------------------

// A free line is widened by the pick tolerance; the box of a 10 x 10 square
// is grown by the margin; touching exactly does not count.
TEST(PolyLineEdgeNearBox, WidenedLineAgainstTheGrownBox)
{
    auto poly = square<polyLine>(0, 0, 10);
    // Half the width that a free line gets. Reading it here keeps the cases right if the tolerance
    // changes.
    const double h = intersectionPickTolerance();
    const double margin = 2.0;
    struct Case {
        Location2 a, b;
        bool near;
        const char* what;
    };
    // The grown box reaches from -2 to 12. A vertical line at 12 + h covers 12 to 12 + 2h and so
    // touches the box exactly, which is not near; half a unit closer it overlaps.
    const Case cases[] = {
        {{5, 5}, {6, 6}, true, "inside"},
        {{12 + h - 0.5, 2}, {12 + h - 0.5, 8}, true, "right, within the margin and half width"},
        {{12 + h, 2}, {12 + h, 8}, false, "right, touching exactly"},
        {{12 + h + 0.5, 2}, {12 + h + 0.5, 8}, false, "right, beyond"},
        {{-2 - h + 0.5, 2}, {-2 - h + 0.5, 8}, true, "left, within"},
        {{-2 - h - 0.5, 2}, {-2 - h - 0.5, 8}, false, "left, beyond"},
        {{2, 12 + h - 0.25}, {8, 12 + h - 0.25}, true, "above, within"},
        {{2, 12 + h + 0.25}, {8, 12 + h + 0.25}, false, "above, beyond"},
        {{2, -2 - h - 0.25}, {8, -2 - h - 0.25}, false, "below, beyond"},
        {{-50, 5}, {50, 5}, true, "crossing the whole box"},
        {{20, 20}, {30, 30}, false, "far off the corner"},
    };
    for (const Case& c : cases) {
        const Line line(pvector(c.a, c.b));
        EXPECT_EQ(poly->edgeNearBox(line, margin), c.near) << c.what;
    }
    // Without the margin a line 1.5 half widths off the side is far.
    const Line off(pvector(Location2(10 + 1.5 * h, 2), Location2(10 + 1.5 * h, 8)));
    // The widened line begins at 10 + 0.5h, which is 0.5h beyond the box. A margin of h moves the
    // side to 10 + h and so past it.
    EXPECT_FALSE(poly->edgeNearBox(off, 0.0));
    EXPECT_TRUE(poly->edgeNearBox(off, h));
}

// An edge of a polyline with widths is widened by 1.5 times the wider one.
TEST(PolyLineEdgeNearBox, AnEdgeIsWidenedByItsPolylinesWidths)
{
    auto box = square<polyLine>(0, 0, 10);
    polyLine other;
    Line* edge = segment({14, 2}, {14, 8});
    other.appendEdge(edge);
    ASSERT_FALSE(box->edgeNearBox(*edge, 0.0)) << "4 off the side, widened by the pick tolerance only";
    // 1.5 times the wider width 4 is 6, so the edge at x = 14 reaches to 8, inside the box that
    // ends at 10.
    other.setWidths(4.0f, 2.0f);
    EXPECT_TRUE(box->edgeNearBox(*edge, 0.0)) << "half width 6 reaches the box";
    // The second width is now the wider one: 14 - 3.75 is 10.25, short of the side at 10 but
    // within 10.5, the side with the margin of 0.5.
    other.setWidths(1.0f, 2.5f);
    EXPECT_FALSE(box->edgeNearBox(*edge, 0.0)) << "half width 3.75 falls short";
    EXPECT_TRUE(box->edgeNearBox(*edge, 0.5)) << "the margin makes up the rest";
}

// An arc counts with the part of its circle it covers, not its chord.
TEST(PolyLineEdgeNearBox, AnArcCountsWithItsBulge)
{
    auto box = square<polyLine>(0, 0, 10);
    // Comes to 11 - h. The left arc then bulges to x = 9 + h and, widened by h, reaches 9, one
    // unit into the box. The right arc comes no further left than its chord at 20.
    const double r = 10.5 - intersectionPickTolerance() + 0.5;
    // Both halves have their chord on x = 20; the left one bulges to 20 - r.
    const cirArc left(Location2(20, 5), r, M_PI / 2, 3 * M_PI / 2, false);
    const cirArc right(Location2(20, 5), r, M_PI / 2, -M_PI / 2, true);
    ASSERT_NEAR(left.getEndPoint(STARTV).x, 20.0, 1e-9);
    ASSERT_NEAR(left.getEndPoint(ENDV).x, 20.0, 1e-9);
    EXPECT_TRUE(box->edgeNearBox(left, 0.0));
    EXPECT_FALSE(box->edgeNearBox(right, 0.0));
}

// --- edgeAtPoint -----------------------------------------------------------------------

TEST(PolyLineEdgeAtPoint, TheEdgeNearestThePointAtAnyDistance)
{
    auto poly = square<polyLine>(0, 0, 10);
    // Edges: 0 left (up), 1 top, 2 right (down), 3 bottom.
    struct Case {
        Location2 p;
        int32_t edge;
    };
    // Distance is measured to the edge as a segment, not to its endless line: for (1000,5) the
    // line of the top side would be 5 away, yet the right side, 990 away, is the answer. Ties go
    // to the earlier edge: (12,12) is nearest to the corner (10,10) shared by top and right, so 1
    // wins, and (8,2) is 2 from both right and bottom, so 2 wins. At (8,1.5) the bottom is nearer.
    const Case cases[] = {
        {{1, 5}, 0},  {{5, 9}, 1},     {{9.5, 5}, 2}, {{5, 0.5}, 3},  {{-3, 4}, 0},
        {{1000, 5}, 2}, {{5, -700}, 3}, {{4, 11}, 1},  {{12, 12}, 1}, {{8, 1.5}, 3}, {{8, 2}, 2},
    };
    for (const Case& c : cases) {
        Line* edge = poly->edgeAtPoint(c.p);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->getListIndex(), c.edge) << c.p.x << ", " << c.p.y;
    }
}

TEST(PolyLineEdgeAtPoint, FirstOfEqualsAndNoneWithoutEdges)
{
    auto poly = square<polyLine>(0, 0, 10);
    // The centre is 5 from every side: the first edge in chain order wins.
    ASSERT_NE(poly->edgeAtPoint({5, 5}), nullptr);
    EXPECT_EQ(poly->edgeAtPoint({5, 5})->getListIndex(), 0);
    // Off the corner of the left and bottom sides, equally far from both.
    EXPECT_EQ(poly->edgeAtPoint({-1, -1})->getListIndex(), 0);
    polyLine empty;
    // Callers must be ready for null, which a polyline without edges gives.
    EXPECT_EQ(empty.edgeAtPoint({0, 0}), nullptr);
}

// An outer polyline's holes are asked after its own edges; a hole alone
// answers only its own edges.
TEST(PolyLineEdgeAtPoint, HolesAfterTheOutline)
{
    auto outer = square<polyLineS>(0, 0, 20);
    polyLineS* hole = square<polyLineS>(5, 5, 10).release();
    ASSERT_TRUE(outer->addContained(hole, true));
    const std::vector<Line*> holeEdges = hole->getEdges();
    // The point is 1 from the hole's left side at x = 5 and 6 from the outline's at x = 0.
    EXPECT_EQ(outer->edgeAtPoint({6, 10}), holeEdges[0]) << "nearer the hole's left side";
    EXPECT_EQ(outer->edgeAtPoint({1, 10}), &outer->getLine(0));
    // 2.5 from the outline's left side and from the hole's: the outline wins.
    EXPECT_EQ(outer->edgeAtPoint({2.5, 10}), &outer->getLine(0));
    // The same point gave an outline edge above. Asked by itself, the hole answers with its own
    // left side, 4 away, and does not look at its container.
    EXPECT_EQ(hole->edgeAtPoint({1, 10}), holeEdges[0]);
}

// --- getProfileCategory ----------------------------------------------------------------

TEST(PolyLineProfileCategory, NearVerticalEdgeOrOpen)
{
    // The limit lies between 7.4 and 7.6 degrees off the vertical; the two angles stand just
    // within and just beyond it.
    const double up = 97.4 * M_PI / 180.0;
    const double tooFar = 97.6 * M_PI / 180.0;
    struct Case {
        std::vector<Location2> points;
        bool closed;
        int expected;
        const char* what;
    };
    // A closed polyline gives 11 when one of its sides, taken clockwise, runs nearly straight up,
    // otherwise 255. In the slanted cases the right side is vertical but runs down, so the left
    // side alone decides. The open one gives 11 without having such a side.
    const Case cases[] = {
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, 11, "square"},
        {{{0, 0}, {10, 10}, {20, 0}, {10, -10}}, true, 255, "diamond"},
        {{{0, 0}, {10 * std::cos(up), 10 * std::sin(up)}, {20, 10 * std::sin(up)}, {20, 0}}, true, 11,
         "left side at 97.4 degrees"},
        {{{0, 0}, {10 * std::cos(tooFar), 10 * std::sin(tooFar)}, {20, 10 * std::sin(tooFar)}, {20, 0}}, true, 255,
         "left side at 97.6 degrees"},
        // Drawn counter-clockwise its vertical side runs down; turned
        // clockwise it runs up and counts.
        {{{0, 0}, {20, 0}, {10, 10}, {0, 10}}, true, 11, "counter-clockwise trapezoid"},
        {{{0, 0}, {10, 10}, {20, 0}}, false, 11, "open"},
    };
    for (const Case& c : cases) {
        polyLine poly;
        poly.setFromPoints(c.points, false, c.closed);
        poly.recalculate();
        // The area carries a sign for the direction, so an unchanged value shows that the polyline
        // still runs the way it was drawn.
        const double area = poly.getArea();
        EXPECT_EQ(int(poly.getProfileCategory()), c.expected) << c.what;
        EXPECT_EQ(poly.getArea(), area) << c.what << ": the polyline itself is not turned";
    }
}

TEST(PolyLineProfileCategory, OnlyPlainClosedAndWithHeightsPolylines)
{
    EXPECT_EQ(int(square<polyLineS>(0, 0, 4)->getProfileCategory()), 11);
    EXPECT_EQ(int(square<polyLineS2>(0, 0, 4)->getProfileCategory()), 11);
    OtherKindPolyLine other;
    other.setFromPoints({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false, true);
    // A square gives 11 in the classes above, so it is the kind number that makes the difference
    // here.
    EXPECT_EQ(int(other.getProfileCategory()), 255);
    polyLine openEmpty;
    // An open polyline passes even without edges, so no side is needed for this answer.
    EXPECT_EQ(int(openEmpty.getProfileCategory()), 11);
}

// --- copyWithoutEdgeRecords ----------------------------------------------------------

TEST(PolyLineCopyWithoutEdgeRecords, EdgesAndHolesLoseTheirRecordsInTheCopyOnly)
{
    auto outer = square<polyLineS2>(0, 0, 20);
    outer->setElevation(30);
    outer->setThickness(4);
    outer->setPolyType(3);
    polyLineS2* hole = square<polyLineS2>(5, 5, 4).release();
    hole->setHole(true);
    ASSERT_TRUE(outer->addContained(hole, true));
    // All eight edges get a record, four on the outline and four on the hole, so a loop that the
    // copy skipped would show.
    for (polyLine* p : std::vector<polyLine*>{outer.get(), hole}) {
        for (Line* edge : p->getEdges()) {
            edge->getOrCreateRoomLine();
        }
    }
    std::unique_ptr<polyLine> copy(outer->copyWithoutEdgeRecords());
    ASSERT_NE(copy, nullptr);
    // The exact class has to be known here because the next line casts without a check.
    ASSERT_EQ(typeid(*copy), typeid(polyLineS2));
    auto* copy2 = static_cast<polyLineS2*>(copy.get());
    EXPECT_TRUE(copy->isSameShape(*outer));
    EXPECT_EQ(copy2->getElevation(), 30);
    EXPECT_EQ(copy2->getThickness(), 4);
    EXPECT_EQ(copy2->getPolyType(), 3);
    ASSERT_EQ(copy2->countHoles(), 1);
    EXPECT_TRUE(copy2->getNextLoop()->isSameShape(*hole));
    for (polyLine* p : std::vector<polyLine*>{copy2, copy2->getNextLoop()}) {
        for (Line* edge : p->getEdges()) {
            EXPECT_EQ(edge->getUtility(), nullptr);
        }
    }
    for (polyLine* p : std::vector<polyLine*>{outer.get(), hole}) {
        for (Line* edge : p->getEdges()) {
            EXPECT_NE(edge->getUtility(), nullptr) << "the original keeps its records";
        }
    }
}

TEST(PolyLineCopyWithoutEdgeRecords, PlainPolylineAndClassesWithoutACopy)
{
    auto poly = chain<polyLine>({{0, 0}, {5, 0}, {5, 5}}, false);
    poly->getLine(1).getOrCreateRoomLine();
    std::unique_ptr<polyLine> copy(poly->copyWithoutEdgeRecords());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(polyLine));
    EXPECT_TRUE(copy->isSameShape(*poly));
    EXPECT_EQ(copy->getLine(1).getUtility(), nullptr);
    EXPECT_NE(poly->getLine(1).getUtility(), nullptr);
    OtherKindPolyLine other;
    // A class that cannot be copied answers null instead of a plain polyline, so the result has to
    // be tested before use.
    EXPECT_EQ(other.copyWithoutEdgeRecords(), nullptr);
}

// --- polyLineS2 from one object, assignment --------------------------------------------

TEST(PolyLineHeightsFromObject, OneCopiedEdgeWithTheObjectsAttributes)
{
    Line line(pvector(Location2(1, 2), Location2(7, 2)));
    line.setLineStyle(5);
    // The constructor copies the object as its single edge and takes over its line style. Fields
    // that the line does not supply, such as material and kind, get their defaults.
    polyLineS2 poly(&line);
    EXPECT_FALSE(poly.isClosed());
    ASSERT_EQ(poly.numEdges(), 1);
    Line* edge = poly.getFirstLine();
    ASSERT_NE(edge, nullptr);
    EXPECT_NE(edge, &line);
    EXPECT_EQ(edge->getOwnerPolyLine(), &poly);
    EXPECT_EQ(edge->getStart(), Location2(1, 2));
    EXPECT_EQ(edge->getEndPoint(ENDV), Location2(7, 2));
    EXPECT_EQ(poly.getLineStyle(), 5);
    EXPECT_EQ(poly.getMaterialNumber(), polyLineS2::kDefaultMaterial);
    EXPECT_EQ(poly.getPolyType(), 0);
    EXPECT_EQ(poly.getWidthA(), -1.0f);
    EXPECT_EQ(line.getOwnerPolyLine(), nullptr) << "the object itself stays free";

    const cirArc arc(Location2(0, 0), 3.0, 0.0, M_PI / 2, false);
    polyLineS2 curved(&arc);
    ASSERT_EQ(curved.numEdges(), 1);
    // The copy keeps the object's real class, so an arc stays an arc with its radius instead of
    // becoming its chord.
    const auto* copiedArc = dynamic_cast<const cirArc*>(curved.getFirstLine());
    ASSERT_NE(copiedArc, nullptr);
    EXPECT_EQ(copiedArc->getRadius(), 3.0);
    EXPECT_NEAR(curved.getFirstLine()->getEndPoint(ENDV).y, 3.0, 1e-12);

    // The cast selects the constructor from a CADObject; null is accepted and gives an empty open
    // polyline.
    polyLineS2 none(static_cast<const CADObject*>(nullptr));
    EXPECT_EQ(none.numEdges(), 0);
    EXPECT_FALSE(none.isClosed());
    // An object that is no line gives no edge.
    auto shape = square<polyLine>(0, 0, 3);
    polyLineS2 fromPolyline(static_cast<const CADObject*>(shape.get()));
    EXPECT_EQ(fromPolyline.numEdges(), 0);
}

TEST(PolyLineHeightsAssignment, EdgesAndFieldsButNotTheChain)
{
    auto src = square<polyLineS2>(0, 0, 10);
    src->setElevation(12);
    src->setThickness(3);
    src->setPolyType(4);
    src->setMaterialNumber(7);
    src->setTypeValue(2, 99);
    src->setDefaultBits(polyLineS2::kThicknessDefault);
    src->setHole(true);
    matDesc brick;
    brick.setName("Brick");
    brick.setNumber(1);
    src->setPartMaterial(brick);

    auto dst = chain<polyLineS2>({{0, 0}, {1, 5}, {2, 0}}, false);
    // A hole on the target alone: the assignment must neither drop it nor bring in links from the
    // source.
    polyLineS2* ownHole = square<polyLineS2>(0.5, 0.5, 0.2).release();
    ASSERT_TRUE(dst->addContained(ownHole, true));
    // A second name for the target, used below to assign the object to itself.
    polyLineS2* other = dst.get();
    *other = *src;

    EXPECT_TRUE(dst->isSameShape(*src));
    EXPECT_TRUE(dst->isClosed());
    for (Line* edge : dst->getEdges()) {
        // Copied edges have to name their new polyline as owner; one that still named the source
        // would lead to the wrong object.
        EXPECT_EQ(edge->getOwnerPolyLine(), dst.get());
    }
    EXPECT_NE(dst->getFirstLine(), src->getFirstLine());
    EXPECT_EQ(dst->getElevation(), 12);
    EXPECT_EQ(dst->getThickness(), 3);
    EXPECT_EQ(dst->getPolyType(), 4);
    EXPECT_EQ(dst->getMaterialNumber(), 7);
    EXPECT_EQ(dst->getTypeValue(2), 99);
    EXPECT_EQ(dst->getDefaultBits(), polyLineS2::kThicknessDefault);
    EXPECT_TRUE(dst->isHole());
    EXPECT_TRUE(dst->hasSameMaterials(*src));
    ASSERT_EQ(dst->getMaterialListSize(), 1);
    EXPECT_EQ(dst->getNextLoop(), ownHole) << "the chain stays";
    EXPECT_EQ(src->getNextLoop(), nullptr);
    EXPECT_EQ(src->numEdges(), 4) << "the source keeps its edges";

    *other = *dst; // to itself
    // Assigning an object to itself must not clear the edges before they are read.
    EXPECT_EQ(dst->numEdges(), 4);
    EXPECT_TRUE(dst->isSameShape(*src));
}

// --- setContained / setContainer -------------------------------------------------------

TEST(PolyLineChainLinks, SelfLinkIsRefusedAndOtherClassesReported)
{
    auto outer = square<polyLineS>(0, 0, 20);
    auto sameClass = square<polyLineS>(1, 1, 2);
    auto otherClass = square<polyLineS2>(5, 5, 2);
    {
        // Each block has its own watch, so the counts cover just the calls of that block. In the
        // link calls, true as the second argument skips the class check and false asks for it.
        testing_support::ReportWatch watch(true);
        outer->setContained(outer.get(), false);
        // The count looks for the text of the failed condition, so rewording that condition breaks
        // the test.
        EXPECT_EQ(watch.count("_contained != this"), 1);
        EXPECT_EQ(outer->getNextLoop(), nullptr) << "no link to itself";
    }
    {
        testing_support::ReportWatch watch(true);
        outer->setContained(sameClass.get(), false);
        EXPECT_EQ(outer->getNextLoop(), sameClass.get());
        // The two directions are set by separate calls: the link on to the next loop, and the
        // loop's link back to its container.
        sameClass->setContainer(outer.get(), false);
        EXPECT_EQ(sameClass->getContainer(), outer.get());
        EXPECT_TRUE(sameClass->isContained());
        EXPECT_TRUE(watch.added().empty());
    }
    {
        testing_support::ReportWatch watch(true);
        // A different class is reported but not refused, unlike the link to itself, which leaves
        // the pointer null.
        sameClass->setContained(otherClass.get(), false);
        EXPECT_EQ(watch.count("typeid(*_contained) == typeid(*this)"), 1);
        EXPECT_EQ(sameClass->getNextLoop(), otherClass.get()) << "still linked";
        otherClass->setContainer(outer.get(), false);
        EXPECT_EQ(watch.count("typeid(_container) == typeid(*this)"), 1);
        EXPECT_EQ(otherClass->getContainer(), outer.get()) << "still taken";
    }
    {
        testing_support::ReportWatch watch(true);
        sameClass->setContained(otherClass.get(), true);
        otherClass->setContainer(outer.get(), true);
        EXPECT_TRUE(watch.added().empty()) << "no check asked";
    }
    // The count follows the links from outer through sameClass to otherClass.
    EXPECT_EQ(outer->countHoles(), 2);
    // Unlink by hand before the objects go, each its own container again.
    sameClass->setContained(nullptr, false);
    outer->setContained(nullptr, false);
    // Null and the object itself both stand for having no container, as the two checks below show.
    sameClass->setContainer(nullptr, false);
    otherClass->setContainer(otherClass.get(), true);
    EXPECT_FALSE(sameClass->isContained());
    EXPECT_FALSE(otherClass->isContained());
    EXPECT_EQ(outer->countHoles(), 0);
}

TEST(PolyLineChainLinks, LinkingDropsTheCachedArea)
{
    auto outer = square<polyLineS>(0, 0, 20);
    auto loop = square<polyLineS>(1, 1, 2);
    // Fills the caches; without a cached area the checks after linking would prove nothing.
    outer->getSignedArea();
    loop->getSignedArea();
    ASSERT_TRUE(outer->isAreaCached());
    outer->setContained(loop.get(), false);
    EXPECT_FALSE(outer->isAreaCached());
    loop->setContainer(outer.get(), false);
    EXPECT_FALSE(loop->isAreaCached());
    // The two polylines are held by separate smart pointers, so the links between them have to go
    // before they are destroyed.
    outer->setContained(nullptr, false);
    loop->setContainer(nullptr, false);
}

// --- convertHoleClass / normalizeHoles -------------------------------------------------

// A slab-like outline whose first hole is a plain closed polyline running
// clockwise and whose second hole is of its class but also clockwise.
TEST(PolyLineNormalizeHoles, HolesTakeTheOuterClassAndRunCounterClockwise)
{
    picture pict;
    auto* outer = square<polyLineS2>(0, 0, 40).release();
    outer->setElevation(25);
    outer->setPolyType(4);
    auto* plainHole = square<polyLineS>(2, 2, 5).release();
    plainHole->setHole(true);
    plainHole->setLineStyle(6);
    auto* sameClassHole = square<polyLineS2>(20, 20, 3).release();
    sameClassHole->setHole(true);
    // A positive area means clockwise. Both holes start that way, so a negative area later shows
    // that they were turned.
    ASSERT_GT(plainHole->getArea(), 0.0);
    ASSERT_GT(sameClassHole->getArea(), 0.0);
    ASSERT_TRUE(outer->addContained(plainHole, true));
    ASSERT_TRUE(outer->addContained(sameClassHole, true));
    int32_t slot = 0;
    // The loops take slots 0, 1 and 2 of the picture; the replacement must later turn up in slot
    // 1.
    for (polyLineS* p : std::vector<polyLineS*>{outer, plainHole, sameClassHole}) {
        p->setOwner(&pict, false);
        ASSERT_EQ(pict.addObject(p, slot, 0), slot);
        ++slot;
    }

    polyLineS::normalizeHoles(pict);

    // Read from the slot, because plainHole has been replaced by another object and its old
    // pointer is no longer to be used.
    auto* first = dynamic_cast<polyLineS2*>(pict.getObjectList().getAt(1));
    ASSERT_NE(first, nullptr) << "the plain hole became the outline's class in its slot";
    EXPECT_EQ(first->getPictureIndex(), 1);
    EXPECT_EQ(first->getPicture(), &pict);
    EXPECT_EQ(outer->getNextLoop(), first);
    EXPECT_EQ(first->getNextLoop(), sameClassHole) << "the chain order stays";
    EXPECT_EQ(first->getContainer(), outer);
    EXPECT_EQ(sameClassHole->getContainer(), outer);
    EXPECT_EQ(outer->countHoles(), 2);
    EXPECT_TRUE(first->isHole());
    EXPECT_EQ(first->getLineStyle(), 6) << "the hole's own attributes";
    EXPECT_EQ(first->getElevation(), 25) << "the outline's fields";
    EXPECT_EQ(first->numEdges(), 4);
    for (Line* edge : first->getEdges()) {
        EXPECT_EQ(edge->getOwnerPolyLine(), first);
    }
    // The 5 x 5 hole gives -25 and the 3 x 3 hole -9. The outline's 40 x 40 gives 1600, so getArea
    // does not subtract the holes.
    EXPECT_NEAR(first->getArea(), -25.0, 1e-9);
    EXPECT_NEAR(sameClassHole->getArea(), -9.0, 1e-9);
    EXPECT_NEAR(outer->getArea(), 1600.0, 1e-9) << "the outline is not turned";
    EXPECT_TRUE(first->isInside({4, 4}));
    // (4,4) lies in the first hole, which spans 2 to 7, and so outside the region; (10,10) lies
    // between the two holes and inside it.
    EXPECT_FALSE(outer->isInsideRegion({4, 4}));
    EXPECT_TRUE(outer->isInsideRegion({10, 10}));

    // A second pass changes nothing.
    polyLineS::normalizeHoles(pict);
    // The same object in the slot and the same sign: a hole already of the right class and
    // direction is neither replaced nor turned back.
    EXPECT_EQ(pict.getObjectList().getAt(1), first);
    EXPECT_NEAR(first->getArea(), -25.0, 1e-9);

    for (int32_t i = 0; i < 3; ++i) {
        // Taken out of the picture first, so that outer and the holes in its chain have a single
        // owner when outer is deleted.
        pict.takeObjectAt(i);
    }
    delete outer;
}

TEST(PolyLineNormalizeHoles, ConvertRefusesWhatIsNoHoleOfTheOutline)
{
    auto outer = square<polyLineS2>(0, 0, 40);
    auto otherOuter = square<polyLineS2>(100, 0, 40);
    auto loose = square<polyLineS>(2, 2, 5);
    // A polyline that is in no chain, a hole of another outline and a missing outline all give
    // null and change nothing.
    EXPECT_EQ(polyLineS::convertHoleClass(loose.get(), outer.get()), nullptr);
    auto* hole = square<polyLineS>(2, 2, 5).release();
    ASSERT_TRUE(outer->addContained(hole, true));
    EXPECT_EQ(polyLineS::convertHoleClass(hole, otherOuter.get()), nullptr);
    EXPECT_EQ(polyLineS::convertHoleClass(hole, nullptr), nullptr);
    EXPECT_EQ(outer->getNextLoop(), hole) << "nothing changed";
    EXPECT_EQ(hole->numEdges(), 4);
    // Outside a picture the replacement simply takes the hole's place.
    polyLineS* replacement = polyLineS::convertHoleClass(hole, outer.get());
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(typeid(*replacement), typeid(polyLineS2));
    EXPECT_EQ(outer->getNextLoop(), replacement);
    EXPECT_EQ(replacement->getPicture(), nullptr);
    EXPECT_EQ(replacement->numEdges(), 4);
}

// --- copyAsClassOf ---------------------------------------------------------------------

TEST(PolyLineCopyAsClassOf, OutlineAndHolesTakeTheTemplatesClassAndFields)
{
    // Serves as the template for class and fields. It has no edges of its own; the shape comes
    // from the source.
    polyLineS2 slab;
    slab.setElevation(-6);
    slab.setThickness(4);
    slab.setPolyType(4);
    auto src = square<polyLineS>(0, 0, 30);
    src->setFillStyleNumber(3);
    polyLineS* plainHole = square<polyLineS>(2, 2, 5).release();
    plainHole->setHole(true);
    plainHole->setFillStyleNumber(7);
    polyLineS2* slabHole = square<polyLineS2>(10, 10, 5).release();
    slabHole->setHole(true);
    // Differs from the template's -6 to show whether this hole was converted or cloned.
    slabHole->setElevation(99);
    slabHole->setFillStyleNumber(7);
    ASSERT_TRUE(src->addContained(plainHole, true));
    ASSERT_TRUE(src->addContained(slabHole, true));

    std::unique_ptr<polyLine> copy(slab.copyAsClassOf(*src));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(typeid(*copy), typeid(polyLineS2));
    auto* result = static_cast<polyLineS2*>(copy.get());
    EXPECT_TRUE(result->isSameShape(*src));
    EXPECT_TRUE(result->isClosed());
    EXPECT_EQ(result->getElevation(), -6);
    EXPECT_EQ(result->getThickness(), 4);
    EXPECT_EQ(result->getPolyType(), 4);
    EXPECT_FALSE(result->isHole());
    const std::vector<polyLineS*> holes = poly_test::loopsOf(*result);
    ASSERT_EQ(holes.size(), 2u);
    ASSERT_EQ(typeid(*holes[0]), typeid(polyLineS2));
    EXPECT_TRUE(holes[0]->isSameShape(*plainHole));
    EXPECT_EQ(static_cast<polyLineS2*>(holes[0])->getElevation(), -6) << "converted: the template's fields";
    ASSERT_EQ(typeid(*holes[1]), typeid(polyLineS2));
    EXPECT_TRUE(holes[1]->isSameShape(*slabHole));
    EXPECT_EQ(static_cast<polyLineS2*>(holes[1])->getElevation(), 99) << "of the class already: its clone";
    for (polyLineS* hole : holes) {
        EXPECT_TRUE(hole->isHole());
        // Both holes had 7; the copy resets the fill number on converted and cloned holes alike.
        EXPECT_EQ(hole->getFillStyleNumber(), 0);
        EXPECT_EQ(hole->getContainer(), result);
    }
    EXPECT_EQ(src->countHoles(), 2) << "the source keeps its holes";
    EXPECT_EQ(plainHole->getFillStyleNumber(), 7);
}

TEST(PolyLineCopyAsClassOf, SameClassIsTheCloneAndAnOpenSourceStaysOpen)
{
    polyLineS2 slab;
    slab.setElevation(-6);
    auto same = square<polyLineS2>(0, 0, 8);
    same->setElevation(11);
    std::unique_ptr<polyLine> clone(slab.copyAsClassOf(*same));
    ASSERT_NE(clone, nullptr);
    // The template's -6 is not applied: a source that is already of its class is cloned with its
    // own fields.
    EXPECT_EQ(static_cast<polyLineS2*>(clone.get())->getElevation(), 11);
    EXPECT_TRUE(clone->isSameShape(*same));

    auto open = chain<polyLine>({{0, 0}, {4, 0}, {4, 4}}, false);
    std::unique_ptr<polyLine> converted(slab.copyAsClassOf(*open));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(typeid(*converted), typeid(polyLineS2));
    EXPECT_FALSE(converted->isClosed());
    EXPECT_TRUE(converted->isSameShape(*open));
}
