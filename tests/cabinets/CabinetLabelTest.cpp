// The cabinet label: where the automatic code is split, and how its lines
// are drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "draw/DrawFixture.h"

namespace {

using LabelLines = std::vector<std::string>;

// The bands of rows that hold painted pixels, top to bottom.
std::vector<std::pair<int, int>> labelPaintedBands(const draw_test::Target& target)
{
    std::set<int> rows;
    for (const auto& [x, y] : target.painted()) {
        rows.insert(y);
    }
    std::vector<std::pair<int, int>> bands;
    for (const int y : rows) {
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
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

TEST(CabinetLabel, ASplitLabelIsDrawnAsTwoLinesOneAboveTheOther)
{
    struct Case {
        const char* text;
        size_t bands;
    };
    for (const Case c : {Case{"B24x36", 2}, Case{"2DB24-L", 1}, Case{"SB3624SCRIBE", 2}}) {
        draw_test::Scene scene(200, 120);
        cabinet::drawLabelLines(scene.context, Location2(100, 60), cabinet::splitLabelText(c.text, true),
                                rgbColor(0, 0, 0));
        const auto bands = labelPaintedBands(scene.target);
        ASSERT_EQ(bands.size(), c.bands) << c.text;
        // Centred on the anchor: the text's rows straddle it.
        EXPECT_LT(bands.front().first, 60) << c.text;
        EXPECT_GT(bands.back().second, 60 - (c.bands == 1 ? 10 : 0)) << c.text;
        if (c.bands == 2) {
            // The lines are one above the other, each about as tall.
            const int upper = bands[0].second - bands[0].first;
            const int lower = bands[1].second - bands[1].first;
            EXPECT_LE(std::abs(upper - lower), 4) << c.text;
            EXPECT_LT(bands[0].second, 60) << c.text;
            EXPECT_GT(bands[1].first, 58) << c.text;
        }
    }
}
