// Extension lines and centre marks of dimension marks, which objects a
// dimension line measures under the plan's options, and runs of pairs of
// points on one object.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "common/PlainDrawingContext.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/DimensionableInterface.h"
#include "openings/door.h"
#include "openings/whatch.h"
#include "wall/Wall.h"

namespace {

// A document with defaults and one floor, whose options the cases set.
struct OptionPlan {
    OptionPlan() : units(false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    plan& floor() { return *document.getFloorPlan(1); }
    void set(int option, bool on) { document.getGenInfo()->setDisplayOption(option, on); }
    void clearAll()
    {
        for (int option = 0; option < 128; ++option) {
            set(option, false);
        }
    }
    UnitSystemGuard units;
    Document document;
};

// A context that records the lines and texts it is asked to draw.
class RecordingContext : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& a, const Location2& b) override { lines.emplace_back(a, b); }
    void drawText(textRecord& record) override { texts.push_back(record.text); }
    std::vector<std::pair<Location2, Location2>> lines;
    std::vector<std::string> texts;
};

// A line along +x from the origin; its right perpendicular is (0, -1).
dimenLine alongX(int16_t kind = 1)
{
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    line.setDimensionKind(kind);
    return line;
}

dimenMark markAt(double position, double distance)
{
    dimenMark mark;
    mark.mPosition = position;
    mark.mDistance = distance;
    return mark;
}

// The segment's ends as multiples of the right perpendicular (0, -1) from
// the foot at x = 10.
std::pair<double, double> alongNormal(const pvector& segment)
{
    const Location2 start = segment.getStart();
    const Location2 end = segment.getEndPoint(ENDV);
    EXPECT_NEAR(start.x, 10.0, 1e-12);
    EXPECT_NEAR(end.x, 10.0, 1e-12);
    return {-start.y, -end.y};
}

} // namespace

TEST(ExtensionLines, TheyRunFromPastTheLineToTheGapBeforeTheObject)
{
    OptionPlan p;
    p.clearAll();
    dimenLine line = alongX();
    line.setPlan(&p.floor());
    struct Case {
        double distance;
        bool extendToObject;
        double from;
        double to;
    };
    for (const Case c : {Case{10, true, -3, 7}, Case{2, true, -3, 3}, Case{-10, true, 3, -7}, Case{10, false, -3, 3}}) {
        SCOPED_TRACE(c.distance);
        dimenMark mark = markAt(10, c.distance);
        // Own settings, the plan's defaults' values: 3, 3, 3.
        mark.mExtension.useDefaults = 0;
        mark.mExtension.extendToObject = c.extendToObject ? 1 : 0;
        const auto [from, to] = alongNormal(mark.getExtensionLine(&p.floor(), line));
        EXPECT_NEAR(from, c.from, 1e-12);
        EXPECT_NEAR(to, c.to, 1e-12);
    }
    // Following the defaults: a change of the plan's gap reaches the mark.
    DimensionDefaults defaults = p.floor().getDimensionDefaults();
    defaults.mExtensionGap = 4.0;
    p.floor().setDimensionDefaults(defaults);
    dimenMark following = markAt(10, 10);
    const auto [from, to] = alongNormal(following.getExtensionLine(&p.floor(), line));
    EXPECT_NEAR(from, -3.0, 1e-12);
    EXPECT_NEAR(to, 6.0, 1e-12);
}

TEST(ExtensionLines, OldStyleExtensionLinesHaveFixedEnds)
{
    OptionPlan p;
    p.clearAll();
    p.set(50, true);
    dimenLine line = alongX();
    line.setPlan(&p.floor());
    struct Case {
        double distance;
        double from;
        double to;
    };
    for (const Case c : {Case{20, -3, 15}, Case{-20, -15, 3}, Case{4, -3, 3}}) {
        SCOPED_TRACE(c.distance);
        const auto [from, to] = alongNormal(markAt(10, c.distance).getExtensionLine(&p.floor(), line));
        EXPECT_NEAR(from, c.from, 1e-12);
        EXPECT_NEAR(to, c.to, 1e-12);
    }
    p.set(21, true);
    for (const double distance : {20.0, -20.0, 4.0}) {
        const auto [from, to] = alongNormal(markAt(10, distance).getExtensionLine(&p.floor(), line));
        EXPECT_NEAR(from, -3.0, 1e-12) << distance;
        EXPECT_NEAR(to, 3.0, 1e-12) << distance;
    }
}

TEST(ExtensionLines, AMarkOnTheLineDrawsATickOfFixedScreenLength)
{
    OptionPlan p;
    p.clearAll();
    dimenLine line = alongX();
    line.setPlan(&p.floor());
    const dimenMark onLine = markAt(10, 0);
    {
        RecordingContext context;
        context.setTransform(devTrans(200, 200, 100, 100));
        onLine.drawExtensionLine(&p.floor(), context, line, false);
        EXPECT_TRUE(context.lines.empty()) << "no tick unless asked";
        onLine.drawExtensionLine(&p.floor(), context, line, true);
        ASSERT_EQ(context.lines.size(), 1u);
        const auto& [a, b] = context.lines.front();
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 18.0, 1e-9) << "36 device units at scale 2";
        EXPECT_NEAR((a.x + b.x) / 2, 10.0, 1e-9);
        EXPECT_NEAR(a.x, b.x, 1e-9);
    }
    {
        RecordingContext context;
        markAt(10, 10).drawExtensionLine(&p.floor(), context, line, false);
        ASSERT_EQ(context.lines.size(), 1u);
        EXPECT_NEAR(context.lines.front().second.y, -7.0, 1e-9);
    }
}

TEST(ExtensionLines, CentreMarksDrawTheCentreLineSignOnlyOnElevationLines)
{
    OptionPlan p;
    p.clearAll();
    dimenMark centre = markAt(10, 10);
    centre.kind = 400;
    ASSERT_TRUE(centre.isCentreMark());
    for (const int16_t kind : {int16_t(1), int16_t(12), int16_t(13), int16_t(14)}) {
        SCOPED_TRACE(kind);
        dimenLine line = alongX(kind);
        line.setPlan(&p.floor());
        RecordingContext context;
        centre.drawExtensionLine(&p.floor(), context, line, false);
        const bool elevation = kind >= 12;
        EXPECT_EQ(context.texts, elevation ? (std::vector<std::string>{"C", "L"}) : std::vector<std::string>{});
        EXPECT_EQ(context.lines.size(), 1u) << "the extension line itself";
    }
    // The anchors: 2.25 number heights and the overshoot away from the
    // object, half a height down; "L" a quarter height to the right.
    dimenLine line = alongX(12);
    line.setPlan(&p.floor());
    Location2 c;
    Location2 l;
    centre.getCentreMarkAnchors(line, &p.floor(), c, l);
    const double h = line.getTextHeight();
    EXPECT_NEAR(c.x, 10.0, 1e-9);
    EXPECT_NEAR(c.y, (2.25 * h + 3.0) - 0.5 * h, 1e-9);
    EXPECT_NEAR(l.x - c.x, 0.25 * h, 1e-9);
    EXPECT_NEAR(l.y, c.y, 1e-9);
}

TEST(DimensionableObjects, TheOptionsDecideWhatALineMeasures)
{
    OptionPlan p;
    p.clearAll();
    const basePlan* plan = &p.floor();
    DimensionableInterface* found = nullptr;

    door opening(&p.document);
    EXPECT_FALSE(dimenLine::isObjectToDimension(opening, plan, found));
    EXPECT_EQ(found, dynamic_cast<DimensionableInterface*>(&opening)) << "the interface is given all the same";
    for (const int option : {7, 6, 51, 17}) {
        p.clearAll();
        p.set(option, true);
        EXPECT_TRUE(dimenLine::isObjectToDimension(opening, plan, found)) << option;
    }

    p.clearAll();
    Wall wall;
    EXPECT_TRUE(dimenLine::isObjectToDimension(wall, plan, found));
    EXPECT_EQ(found, dynamic_cast<DimensionableInterface*>(&wall));

    cabinet box;
    p.set(5, true);
    EXPECT_TRUE(dimenLine::isObjectToDimension(box, plan, found));
    p.clearAll();
    p.set(88, true);
    EXPECT_TRUE(dimenLine::isObjectToDimension(box, plan, found));

    whatch hatch(&p.document);
    for (int option = 0; option < 128; ++option) {
        p.set(option, true);
    }
    EXPECT_FALSE(dimenLine::isObjectToDimension(hatch, plan, found));
    EXPECT_EQ(found, nullptr);
}

TEST(DimensionableObjects, RunsOfPairsOnOneObject)
{
    Wall a;
    Wall b;
    Wall c;
    Wall d;
    auto points = [](std::vector<lobject*> objects) {
        std::vector<DimensionPoint> list;
        for (lobject* object : objects) {
            DimensionPoint point;
            point.object = object;
            list.push_back(point);
        }
        return list;
    };
    const std::vector<DimensionPoint> pairs = points({&a, &a, &b, &b, &c, &c});
    int32_t first = 0;
    int32_t last = 5;
    EXPECT_TRUE(dimenLine::isRunOfEqualPairs(pairs, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);

    const std::vector<DimensionPoint> single = points({&a, &b, &c, &d});
    first = 0;
    last = 3;
    EXPECT_FALSE(dimenLine::isRunOfEqualPairs(single, first, last));

    const std::vector<DimensionPoint> broken = points({&a, &b, &c, &b, &d});
    first = 0;
    last = 4;
    EXPECT_FALSE(dimenLine::isRunOfEqualPairs(broken, first, last));
}
