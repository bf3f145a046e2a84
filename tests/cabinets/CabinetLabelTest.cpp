// The cabinet label: where the automatic code is split, and where its
// strings are written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/drawTextAlongLine.h"

namespace {

using LabelLines = std::vector<std::string>;

// A full-height (or wall) cabinet 100 wide, deep and high, the middle of
// its back at the point, facing along the direction, on the floor plan;
// its label at its usual place. The full-height cabinet's code is long
// enough to be split.
std::unique_ptr<cabinet> labelledCabinet(CabinetFloor& doc, const Location2& back, const Vector2& facing,
                                         uint8_t kind)
{
    auto made = std::make_unique<cabinet>(kind, doc.info);
    made->setPlan(doc.floor);
    made->setWidth(100 * 16);
    made->setTopHeight(100 * 16);
    made->setBottomHeight(0);
    made->setDepthLine(pvector(back, Vector2(facing.dx, facing.dy, 100.0)));
    made->setLabelAnchor();
    return made;
}

// Four pixels a plan unit, the plan's y upwards: plan (0, 0) to (100, 100)
// fills the 400-pixel square.
std::unique_ptr<draw_test::Scene> labelScene()
{
    auto made = std::make_unique<draw_test::Scene>(400, 400);
    devTrans transform(400, 400, 100, 100);
    transform.translate(0, 400);
    made->context.setTransform(transform);
    made->layers.layer(LayerID(-20))->setColor(rgbColor(0, 0, 0));
    return made;
}

} // namespace

TEST(CabinetLabel, TheAutomaticCodeSplitsBeforeItsXOrAfterTheLastDigitOfALongCode)
{
    struct Case {
        const char* text;
        bool split;
        LabelLines lines;
    };
    const Case cases[] = {
        {"B24x36", true, {"B24", "x36"}},
        {"2DB24-L", true, {"2DB24-L"}},
        {"SB3624SCRIBE", true, {"SB3624", "SCRIBE"}},
        {"SB3624-SCRIBE2", true, {"SB3624", "-SCRIBE2"}},
        {"ABCDEFGHIJKL", true, {"ABCDEFGHIJKL"}},
        {"B24x36", false, {"B24x36"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cabinet::splitLabelText(c.text, c.split), c.lines) << c.text;
    }
}

TEST(CabinetLabel, OnlyTheAutomaticLabelOfBaseAndFullHeightCabinetsIsSplit)
{
    CabinetFloor doc;
    cabinet base(cabinet::kBase, doc.info);
    const std::string code = base.getLabelCode();
    EXPECT_EQ(base.buildLabelLines(), cabinet::splitLabelText(code, true));
    // A label of the user's own stays whole.
    base.setMode(2);
    base.setText("B24x36");
    EXPECT_EQ(base.buildLabelLines(), LabelLines{"B24x36"});
    cabinet wall(cabinet::kWall, doc.info);
    wall.setWidth(30 * 16);
    EXPECT_EQ(wall.buildLabelLines(), LabelLines{wall.getLabelCode()});
}

// The text label is written along two lines across the cabinet, through
// the points one label text height behind and in front of the label's
// place: the first string on the line behind, the second in front, unless
// text along them would be turned round, when the two change places. Drawn
// at four pixels a plan unit, each string is the text drawn along its line
// there and nothing else.
TEST(CabinetLabel, TheTextLabelIsWrittenAlongTwoLinesBesideItsPlace)
{
    struct Case {
        const char* what;
        bool metric;
        uint8_t kind;
        Location2 back;
        Vector2 facing;
        double first;  // where the first string stands along the facing from the label's place, in text heights
        Vector2 along; // the text's direction as it reads
    };
    const Case cases[] = {
        {"facing -y", false, cabinet::kFullHeight, {50, 80}, Vector2(0, -1, 1), -1.0, Vector2(1, 0, 1)},
        {"facing +y: turned", false, cabinet::kFullHeight, {50, 20}, Vector2(0, 1, 1), 1.0, Vector2(1, 0, 1)},
        {"facing +x", false, cabinet::kFullHeight, {20, 50}, Vector2(1, 0, 1), -1.0, Vector2(0, 1, 1)},
        {"facing -x: turned", false, cabinet::kFullHeight, {80, 50}, Vector2(-1, 0, 1), 1.0, Vector2(0, 1, 1)},
        {"metric", true, cabinet::kFullHeight, {50, 80}, Vector2(0, -1, 1), -1.0, Vector2(1, 0, 1)},
        {"one string", false, cabinet::kWall, {50, 80}, Vector2(0, -1, 1), -1.0, Vector2(1, 0, 1)},
    };
    for (const Case& c : cases) {
        const UnitSystemGuard units(c.metric);
        CabinetFloor doc;
        const std::unique_ptr<cabinet> box = labelledCabinet(doc, c.back, c.facing, c.kind);
        const std::vector<std::string> strings = box->buildLabelLines();
        ASSERT_EQ(strings.size(), c.kind == cabinet::kFullHeight ? 2u : 1u) << c.what << " " << box->getLabelCode();
        const double height = c.metric ? 6.0 : 2.5;
        const Location2 at = box->getLabelPosition();
        const auto drawn = labelScene();
        box->drawPlanLabel(drawn->context);
        const auto expected = labelScene();
        for (size_t i = 0; i < strings.size(); ++i) {
            const double t = (i == 0 ? c.first : -c.first) * height;
            const Location2 place(at.x + c.facing.dx * t, at.y + c.facing.dy * t);
            drawTextAlongLine(expected->context, pvector(place, c.along), 0.0, 0.0, strings[i], height,
                              rgbColor(0, 0, 0));
        }
        const auto ink = drawn->target.painted();
        EXPECT_GT(ink.size(), 40u) << c.what;
        EXPECT_EQ(ink, expected->target.painted()) << c.what;
    }
}
