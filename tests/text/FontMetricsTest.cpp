// Text measured from the per-font tables: the bearings the ends of a text
// leave out, codes without entries, and one table per font description.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/fontObj.h"

namespace {

// A font whose codes up to 'B' have entries: A 0.1, B 0.5, C 0.2 for each,
// except "A" (A 0.05, B 0.6, C 0.15) and "B" (A 0.3, B 0.4, C 0.07).
FontMetrics madeUpFont()
{
    std::vector<double> lead(67, 0.1);
    std::vector<double> glyph(67, 0.5);
    std::vector<double> trail(67, 0.2);
    lead['A'] = 0.05;
    glyph['A'] = 0.6;
    trail['A'] = 0.15;
    lead['B'] = 0.3;
    glyph['B'] = 0.4;
    trail['B'] = 0.07;
    FontMetrics metrics;
    metrics.setWidths(lead, glyph, trail, 0.45);
    return metrics;
}

} // namespace

TEST(FontMetrics, TextEndsLeaveOutTheirOuterBearings)
{
    const FontMetrics font = madeUpFont();
    struct Case {
        std::string text;
        double width;
    };
    const Case cases[] = {
        {"", 0.0},
        {"A", 0.6 + 0.15},
        {"AB", (0.6 + 0.15) + (0.3 + 0.4)},
        {"ABA", (0.6 + 0.15) + (0.3 + 0.4 + 0.07) + (0.05 + 0.6)},
        // Codes beyond the tables are the average width, whole.
        {"zz", 0.45 + 0.45},
        {"z\xE9z", 0.45 * 3},
        {"AzB", (0.6 + 0.15) + 0.45 + (0.3 + 0.4)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(font.textWidth(c.text, 2.0), c.width * 2.0, 1e-12) << c.text;
        EXPECT_DOUBLE_EQ(font.textWidth(c.text, -2.0), font.textWidth(c.text, 2.0)) << c.text;
    }
    EXPECT_DOUBLE_EQ(font.charWidth('A'), 0.05 + 0.6 + 0.15);
    EXPECT_DOUBLE_EQ(font.charWidth('A' + 256), font.charWidth('A'));
    EXPECT_DOUBLE_EQ(font.charWidth('z'), 0.45);
    EXPECT_DOUBLE_EQ(font.leadingBearing('z'), 0.0);
    EXPECT_DOUBLE_EQ(font.trailingBearing('B'), 0.07);
}

TEST(FontMetrics, MeasuredFaceGivesTheSameSumsAsItsTables)
{
    const FontMetrics& font = findTextMetrics(fontObj());
    const double ab = (font.charWidth('A') - font.leadingBearing('A')) +
                      (font.charWidth('B') - font.trailingBearing('B'));
    EXPECT_GT(ab, 0.5);
    EXPECT_NEAR(font.textWidth("AB", 3.0), 3.0 * ab, 1e-12);
    EXPECT_GT(font.averageCharWidth(), 0.2);
    EXPECT_LT(font.averageCharWidth(), 1.2);
}

TEST(FontMetrics, LegacySizeIsItsOwnEntryWithTheCellToAscentScale)
{
    fontObj legacy;
    fontObj capitals;
    capitals.setStyleFlag(fontObj::kFontLegacySize, false);
    const FontMetrics& a = findTextMetrics(legacy);
    const FontMetrics& b = findTextMetrics(capitals);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&a, &findTextMetrics(fontObj()));
    EXPECT_NEAR(a.heightScale(), a.getCellHeight() / a.getAscent(), 1e-12);
    // Without the flag the size is the height of the capitals: an "A" of
    // the Arial stand-in (Liberation Sans) reaches 1409/2048 of the em.
    EXPECT_NEAR(b.heightScale(), 2048.0 / 1409.0, 0.01);
    EXPECT_NE(a.heightScale(), b.heightScale());
    // Widths grow with the scale.
    EXPECT_NEAR(a.textWidth("Wall", 1.0) / b.textWidth("Wall", 1.0), a.heightScale() / b.heightScale(), 1e-9);
}

TEST(FontMetrics, EmptyLabelBoxIsTwoPointEdgesAboveAndBelowTheStart)
{
    const FontMetrics& font = findTextMetrics(fontObj());
    std::vector<Location2> points;
    font.labelBoxLines("", Location2(10, 20), Location2(1, 0), 2.0, 1, 1, points);
    ASSERT_EQ(points.size(), 4u);
    const double a = font.ascentFor(2.0);
    const double d = 2.0 * font.getCellHeight() * font.heightScale() - a;
    // Anchor 1: the start moves one size to the right of the baseline (down).
    EXPECT_NEAR(points[0].x, 10.0, 1e-12);
    EXPECT_NEAR(points[0].y, 18.0 + a, 1e-12);
    EXPECT_NEAR(points[1].y, points[0].y, 1e-12);
    EXPECT_NEAR(points[1].x, points[0].x, 1e-12);
    EXPECT_NEAR(points[2].y, 18.0 - d, 1e-12);
    EXPECT_NEAR(points[3].x, 10.0, 1e-12);

    // A right-aligned text ends at the start.
    points.clear();
    font.labelBoxLines("Hi", Location2(0, 0), Location2(1, 0), 1.0, 2, 0, points);
    EXPECT_NEAR(points[1].x, 0.0, 1e-12);
    EXPECT_NEAR(points[0].x, -font.textWidth("Hi", 1.0), 1e-12);
}
