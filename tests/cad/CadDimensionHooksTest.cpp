// What lines and boxes offer dimension lines: the candidate points of
// automatic dimensions by the view's dimension options, the edited line, and
// the edit feedback under the plan's temporary-dimension setting.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "model/managedObject.h"
#include "shell/TovelView.h"
#include "PolyLineTestSupport.h"

using testing_support::ReportWatch;

namespace {

constexpr int kDimensionPointsOption = 13;
constexpr int kEndMarksOption = 14;

class CadDimensionHooksTestBox : public BoxInterface {
public:
    int16_t which() const override { return 33; }
    lobject* clone() const override { return new CadDimensionHooksTestBox(*this); }
};

// The edit feedback a line or a box was asked to draw.
template <class Base>
class FeedbackRecorder : public Base {
public:
    using Base::Base;
    void drawEditFeedback(edit&, bool shown) override { calls.push_back(shown); }
    std::vector<bool> calls;
};

// A floor of a document with plan defaults, shown by a view whose pick
// distance is 0.5, with no dimension options set.
struct ViewedFloor {
    ViewedFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        view.setBasePlanPtr(&floor);
        view.setPickTolerance(0.5);
        // New plan defaults ask for both; each test sets what it needs.
        setOption(kDimensionPointsOption, false);
        setOption(kEndMarksOption, false);
    }
    void setOption(int option, bool on) { document.getGenInfo()->setDisplayOption(option, on); }

    Document document;
    plan floor{&document};
    TovelView view;
};

struct Offered {
    lobject* object;
    int16_t pointId;
    Location2 point;
};

std::vector<Offered> offered(const dimenLine& dimension)
{
    std::vector<Offered> out;
    for (int32_t i = 0; i < dimension.getPointCount(); ++i) {
        const DimensionPoint& entry = dimension.getPoint(i);
        EXPECT_EQ(entry.owner, nullptr);
        out.push_back({entry.object, entry.pointId, entry.point});
    }
    return out;
}

void expectOffered(const std::vector<Offered>& got, const std::vector<Offered>& wanted)
{
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].object, wanted[i].object) << i;
        EXPECT_EQ(got[i].pointId, wanted[i].pointId) << i;
        EXPECT_NEAR(got[i].point.x, wanted[i].point.x, 1e-12) << i;
        EXPECT_NEAR(got[i].point.y, wanted[i].point.y, 1e-12) << i;
    }
}

} // namespace

TEST(DimensionPoints, APointIsTakenWhenItProjectsWithinTheLine)
{
    Document document;
    dimenLine dimension(&document, nullptr);
    dimension.setBaseSegment(pvector(Location2(0, 0), Location2(10, 0)));
    Line inside(pvector(Location2(3, 2), Location2(10.4, -2)));
    Line outside(pvector(Location2(-0.6, 1), Location2(12, 1)));

    EXPECT_TRUE(dimension.addDimensionPoint(0.5, inside, 104));
    EXPECT_TRUE(dimension.addDimensionPoint(0.5, inside, 105)); // 0.4 beyond the end
    EXPECT_FALSE(dimension.addDimensionPoint(0.5, outside, 104));
    EXPECT_FALSE(dimension.addDimensionPoint(0.5, outside, 105));
    EXPECT_FALSE(dimension.addDimensionPoint(0.5, inside, -1));
    dimenLine other(&document, nullptr);
    EXPECT_FALSE(dimension.addDimensionPoint(0.5, other, 104)); // offers no points
    // Even no tolerance leaves a few double steps.
    Line atEnd(pvector(Location2(10.0 + 1e-12, 3), Location2(20, 3)));
    EXPECT_TRUE(dimension.addDimensionPoint(0.0, atEnd, 104));

    expectOffered(offered(dimension), {{&inside, 104, Location2(3, 2)},
                                       {&inside, 105, Location2(10.4, -2)},
                                       {&atEnd, 104, Location2(10.0 + 1e-12, 3)}});
    const std::array<int32_t, 4> words{1, 2, 3, 4};
    ASSERT_TRUE(dimension.addDimensionPoint(0.5, inside, 104, words));
    EXPECT_EQ(dimension.getPoint(3).words, words);
    dimension.clearPoints();
    EXPECT_EQ(dimension.getPointCount(), 0);
}

TEST(DimensionPoints, ALineOffersItsEndsOnlyWhenTheViewAsksForEndMarks)
{
    ViewedFloor floor;
    dimenLine dimension(&floor.document, nullptr);
    dimension.setBaseSegment(pvector(Location2(0, -5), Location2(0, 5)));
    Line line(pvector(Location2(0.3, 1), Location2(6, 1)));

    line.addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);
    floor.setOption(kDimensionPointsOption, true);
    line.addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);

    floor.setOption(kEndMarksOption, true);
    line.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&line, 104, Location2(0.3, 1)}});

    // Farther than the view's pick distance from the dimension line.
    dimension.clearPoints();
    line.setFromPoints(Location2(0.6, 1), Location2(6, 1));
    line.addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);

    // The end, reached by a dimension line the other way.
    line.setFromPoints(Location2(6, 1), Location2(-0.2, 1));
    line.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&line, 105, Location2(-0.2, 1)}});

    // A view of a sheet without plan defaults asks for nothing.
    dimension.clearPoints();
    TovelView bare;
    bare.setPickTolerance(0.5);
    line.addDimensionPoints(dimension, bare);
    EXPECT_EQ(dimension.getPointCount(), 0);
}

TEST(DimensionPoints, AnEdgeAlsoOffersTheFarEndsOfItsNeighbours)
{
    ViewedFloor floor;
    floor.setOption(kEndMarksOption, true);
    auto poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3), Location2(9, 3)}, false);
    dimenLine dimension(&floor.document, nullptr);
    dimension.setBaseSegment(pvector(Location2(4, -1), Location2(4, 5)));

    Line& middle = poly->getLine(1);
    middle.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&middle, 104, Location2(4, 0)},
                                       {&middle, 105, Location2(4, 3)}});

    // The first edge: its end, then the far end of the edge after it.
    dimension.clearPoints();
    Line& first = poly->getLine(0);
    first.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&first, 105, Location2(4, 0)},
                                       {&middle, 105, Location2(4, 3)}});

    // The last edge's neighbour reaches back to its start at (4, 0).
    dimension.clearPoints();
    Line& last = poly->getLine(2);
    last.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&last, 104, Location2(4, 3)},
                                       {&middle, 104, Location2(4, 0)}});
}

TEST(DimensionPoints, ABoxOffersItsSidesAndWithEndMarksItsCorners)
{
    ViewedFloor floor;
    CadDimensionHooksTestBox box; // axis (0, 0) to (4, 0), width 2
    box.setAxisPoints(Location2(0, 0), Location2(4, 0));
    box.setWidth(2);
    dimenLine dimension(&floor.document, nullptr);

    // Along the axis, crossing the start and end sides.
    dimension.setBaseSegment(pvector(Location2(-2, 0), Location2(6, 0)));
    box.addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);
    floor.setOption(kDimensionPointsOption, true);
    box.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&box, 6, Location2(0, -1)}, {&box, 7, Location2(4, 1)}});

    // Along the left side: the sides across it meet it at their ends; the
    // left side itself is along it but end marks are not asked for.
    dimension.clearPoints();
    dimension.setBaseSegment(pvector(Location2(-2, 1), Location2(6, 1)));
    box.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&box, 6, Location2(0, -1)}, {&box, 7, Location2(4, 1)}});

    // With end marks the left side's start corner joins, in side order 1, 2, 0, 3.
    dimension.clearPoints();
    floor.setOption(kDimensionPointsOption, false);
    floor.setOption(kEndMarksOption, true);
    box.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension),
                  {{&box, 6, Location2(0, -1)}, {&box, 104, Location2(0, 1)}, {&box, 7, Location2(4, 1)}});

    // A dimension line that passes beyond the sides by more than the pick
    // distance meets none of them.
    dimension.clearPoints();
    dimension.setBaseSegment(pvector(Location2(-2, 1.6), Location2(6, 1.6)));
    box.addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);
}

TEST(DimensionPoints, AFramingBoxOfAFramingPictureOffersItsAxis)
{
    class FramingBox : public CadDimensionHooksTestBox {
    public:
        int16_t which() const override { return 68; }
    };
    ViewedFloor floor;
    floor.setOption(kDimensionPointsOption, true);
    picture objects(&floor.floor);
    FramingBox box;
    box.setAxisPoints(Location2(0, 0), Location2(0, 4)); // sides 0 and 1 run across y = 2
    box.setWidth(2);
    box.setOwner(&objects, false);
    dimenLine dimension(&floor.document, nullptr);
    dimension.setBaseSegment(pvector(Location2(-3, 2), Location2(3, 2)));

    box.addDimensionPoints(dimension, floor.view);
    expectOffered(offered(dimension), {{&box, 5, Location2(1, 4)}, {&box, 4, Location2(-1, 0)}});

    dimension.clearPoints();
    objects.setFlags(BoxInterface::kPictureFramingAxes);
    box.addDimensionPoints(dimension, floor.view);
    ASSERT_EQ(dimension.getPointCount(), 1);
    EXPECT_EQ(dimension.getPoint(0).pointId, 4);
    box.setOwner(nullptr, false);
}

TEST(DimensionEditFeedback, DrawnWithThePlansTemporaryDimensionSetting)
{
    ViewedFloor floor;
    FeedbackRecorder<Line> line(pvector(Location2(0, 0), Location2(4, 0)));
    FeedbackRecorder<CadDimensionHooksTestBox> box;
    {
        edit controller(floor.view);
        line.drawDimensionEditFeedback(controller);
        box.drawDimensionEditFeedback(controller);
        floor.document.getGenInfo()->getTempDimenDefaults().setShown(false);
        line.drawDimensionEditFeedback(controller);
        box.drawDimensionEditFeedback(controller);
    }
    EXPECT_EQ(line.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(box.calls, (std::vector<bool>{true, false}));

    // Without plan defaults the check fails and nothing is drawn.
    Document bare;
    TovelView view;
    view.setDocument(&bare);
    ReportWatch watch;
    {
        edit controller(view);
        line.drawDimensionEditFeedback(controller);
        box.drawDimensionEditFeedback(controller);
    }
    EXPECT_EQ(watch.count("edit.getGenInfo()"), 2);
    EXPECT_EQ(line.calls.size(), 2u);
    EXPECT_EQ(box.calls.size(), 2u);
}

TEST(DimensionEditFeedback, TheEditedLineIsTheSelectedEdgeElseTheObjectsLineReversed)
{
    ViewedFloor floor;
    edit controller(floor.view);
    Line line(pvector(Location2(1, 1), Location2(4, 5)));
    Vector2 vector = line.getEditedLineVector(controller);
    EXPECT_DOUBLE_EQ(vector.dx, -0.6);
    EXPECT_DOUBLE_EQ(vector.dy, -0.8);
    EXPECT_DOUBLE_EQ(vector.length, 5.0);

    CadDimensionHooksTestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(4, 0));
    box.setWidth(2);
    vector = box.getEditedLineVector(controller);
    EXPECT_DOUBLE_EQ(vector.dx, -1.0);
    EXPECT_DOUBLE_EQ(vector.dy, 0.0);
    EXPECT_DOUBLE_EQ(vector.length, 4.0);

    // A selected edge line wins over the object's own line.
    Line edge(pvector(Location2(0, 0), Location2(0, 3)));
    controller.setEdgeLine(&edge);
    vector = box.getEditedLineVector(controller);
    EXPECT_DOUBLE_EQ(vector.dx, 0.0);
    EXPECT_DOUBLE_EQ(vector.dy, -1.0);
    EXPECT_DOUBLE_EQ(vector.length, 3.0);
    vector = line.getEditedLineVector(controller);
    EXPECT_DOUBLE_EQ(vector.dy, -1.0);
    EXPECT_DOUBLE_EQ(vector.length, 3.0);
    controller.setEdgeLine(nullptr);
}

// --- Polylines -----------------------------------------------------------------------------

TEST(PolyLineDimensions, TheEdgesOfferTheirPointsWithThePolylineAsTheirOwner)
{
    ViewedFloor floor;
    auto poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false);
    dimenLine dimension(&floor.document, nullptr);
    dimension.setBaseSegment(pvector(Location2(4, -1), Location2(4, 5)));

    // Neither option: nothing.
    poly->addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);

    // What the edges offer one by one ...
    floor.setOption(kEndMarksOption, true);
    dimenLine alone(&floor.document, nullptr);
    alone.setBaseSegment(dimension.getBaseSegment());
    for (int32_t i = 0; i < poly->numEdges(); ++i) {
        poly->getLine(i).addDimensionPoints(alone, floor.view);
    }
    ASSERT_GT(alone.getPointCount(), 0);
    // ... the polyline offers in the same order, owned by it; a point
    // offered before stays as it was.
    Line other(pvector(Location2(4, -1), Location2(9, -1)));
    ASSERT_TRUE(dimension.addDimensionPoint(0.5, other, dimenLine::kStartMark));
    poly->addDimensionPoints(dimension, floor.view);
    ASSERT_EQ(dimension.getPointCount(), alone.getPointCount() + 1);
    EXPECT_EQ(dimension.getPoint(0).owner, nullptr);
    for (int32_t i = 0; i < alone.getPointCount(); ++i) {
        const DimensionPoint& got = dimension.getPoint(i + 1);
        EXPECT_EQ(got.object, alone.getPoint(i).object) << i;
        EXPECT_EQ(got.pointId, alone.getPoint(i).pointId) << i;
        EXPECT_EQ(got.owner, poly.get()) << i;
        EXPECT_NE(dynamic_cast<Line*>(got.object)->getOwnerPolyLine(), nullptr) << i;
    }
    EXPECT_EQ(poly->getDimensionPoint(104), Location2(0, 0));

    // A spline polyline offers nothing.
    auto curved = poly_test::chain<polyLineS2>({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false);
    curved->setClosed(false);
    lobject* leftover = nullptr;
    curved->convertToSpline(leftover);
    ASSERT_TRUE(curved->isSpline());
    dimension.clearPoints();
    curved->addDimensionPoints(dimension, floor.view);
    EXPECT_EQ(dimension.getPointCount(), 0);
}

TEST(PolyLineDimensions, TheMarksAreTheEdgesMarksInSlotOrder)
{
    auto poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false);
    Document document;
    dimenLine dimension(&document, nullptr);
    dimension.setBaseSegment(pvector(Location2(-1, -2), Location2(6, -2)));
    std::vector<dimenMark> wanted;
    poly->getLine(0).getDimensionMarks(dimension, wanted);
    poly->getLine(1).getDimensionMarks(dimension, wanted);
    ASSERT_FALSE(wanted.empty());
    std::vector<dimenMark> got;
    poly->getDimensionMarks(dimension, got);
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].object, wanted[i].object) << i;
        EXPECT_EQ(got[i].kind, wanted[i].kind) << i;
    }
}

TEST(PolyLineDimensions, TheEdgesJoinTheDocumentAndLeavingThePlanClearsTheMarksOnThem)
{
    Document document;
    plan floor(&document);
    auto* poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false).release();
    poly->initForPlan(&floor, &floor);
    floor.addObject(poly);
    poly->addRelativeReferences(&floor);
    for (int32_t i = 0; i < poly->numEdges(); ++i) {
        const auto& identity = dynamic_cast<const ManagedObject&>(poly->getLine(i));
        ASSERT_TRUE(identity.hasManager()) << i;
        EXPECT_EQ(&identity.getManager(), &document) << i;
    }

    // A dimension from the second edge's end to a free line's start.
    Line free(pvector(Location2(8, 3), Location2(8, 9)));
    auto* dimension = new dimenLine(&document, nullptr);
    dimension->setBaseSegment(pvector(Location2(4, 4), Location2(8, 4)));
    dimension->setExtensionLength(1.0);
    dimension->getMarks().push_back(dimenLine::makeMark(&poly->getLine(1), dimenLine::kStartMark));
    dimension->getMarks().push_back(dimenLine::makeMark(&free, dimenLine::kEndMark));
    floor.getDimensionList().push_back(dimension);
    const Line* edge = &poly->getLine(1);

    // The polyline of the plan's picture leaves it.
    ASSERT_TRUE(floor.removeObject(poly));
    floor.getPicture().addObject(poly, -1, 0);
    ASSERT_EQ(poly->getPicture(), &floor.getPicture());
    poly->deleteFromPlan();
    const auto& drawn = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NE(drawn.getAt(i), static_cast<lobject*>(poly));
    }
    EXPECT_FALSE(dimension->refersTo(edge));
    EXPECT_TRUE(dimension->refersTo(&free));
    // The mark on the gone edge goes with it; the free line's stays.
    ASSERT_EQ(dimension->getMarks().size(), 1u);
    EXPECT_EQ(dimension->getMarks()[0].object, &free);
    // The dimension still stands where it stood.
    EXPECT_GT(dimension->getLength(), 0.0);
    floor.getDimensionList().clear();
    delete dimension;
}

// A mark read from a file names its edge by slot; the polyline attaches it.
TEST(PolyLineDimensions, AMarkReadFromAFileIsAttachedToTheEdgeInItsSlot)
{
    auto poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3), Location2(0, 3)}, false);
    const Line* first = &poly->getLine(0);
    const Line* middle = &poly->getLine(1);
    const Line* last = &poly->getLine(2);
    struct Case {
        int32_t slot;
        int32_t version;
        const Line* attached;
        double distance1;
        double distance2;
    };
    // Stored distances 5 and 2.
    for (const Case& c : {Case{-1, 1537, first, 5, 2}, Case{1, 1537, middle, 5, 2}, Case{1, 437, middle, 3, 0},
                          Case{3, 1537, last, 5, 2}, Case{99, 437, last, 5, 2}, Case{-4, 437, first, 5, 2}}) {
        dimenMark mark;
        mark.mLegacySubIndex = c.slot;
        mark.mPosition = 5;
        mark.mLegacyOffset = 2;
        poly->resolveDimensionMark(mark, c.version);
        EXPECT_EQ(mark.object, c.attached) << c.slot << " " << c.version;
        EXPECT_EQ(mark.mPosition, c.distance1) << c.slot << " " << c.version;
        EXPECT_EQ(mark.mLegacyOffset, c.distance2) << c.slot << " " << c.version;
    }
    // No edges: attached to nothing.
    polyLine empty;
    dimenMark mark;
    mark.object = poly.get();
    empty.resolveDimensionMark(mark, 1537);
    EXPECT_EQ(mark.object, nullptr);
}
