// A shape object in a plan view: the outline of its solid seen from above,
// its hidden lines removed and its mesh lines left out, drawn in the
// context's colour. The outline is traced once and kept until the shape is
// updated.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/DrawFixture.h"
#include "images/PlotLineArray.h"
#include "shape/ShapeObject.h"

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

struct OutlineScene {
    OutlineScene()
    {
        box.setShape(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 20.0, 0.0), gp_Pnt(100.0, 80.0, 30.0)).Shape());
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        scene.view.setDocument(&document);
    }
    // The shape drawn with the pen's colour onto a white target.
    Pixels draw(ShapeObject& shape, rgbColor colour)
    {
        std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, colour);
        shape.drawObject(scene.context);
        return scene.target.painted();
    }
    UnitSystemGuard imperial{false};
    Document document;
    draw_test::Scene scene{200, 120};
    // 80 by 60, 30 high.
    ShapeObject box;
};

// The pixels that the four sides of the rectangle draw with a plain black
// pen, as a reference for the outline.
Pixels rectanglePixels(double x0, double y0, double x1, double y1)
{
    draw_test::Scene reference(200, 120);
    draw_test::blackLine(reference.context, Location2(x0, y0), Location2(x1, y0));
    draw_test::blackLine(reference.context, Location2(x1, y0), Location2(x1, y1));
    draw_test::blackLine(reference.context, Location2(x1, y1), Location2(x0, y1));
    draw_test::blackLine(reference.context, Location2(x0, y1), Location2(x0, y0));
    return reference.target.painted();
}

// Every pixel of a is within one pixel of one of b.
bool allNear(const Pixels& a, const Pixels& b)
{
    for (const auto& [x, y] : a) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
            for (int dx = -1; dx <= 1 && !near; ++dx) {
                near = b.count({x + dx, y + dy}) != 0;
            }
        }
        if (!near) {
            return false;
        }
    }
    return true;
}

TEST(ShapePlanDrawing, ABoxShowsItsFootprintAndNotItsMeshLines)
{
    OutlineScene outline;
    ShapeObject& box = outline.box;
    const Pixels drawn = outline.draw(box, rgbColor(0, 0, 0));
    ASSERT_FALSE(drawn.empty());
    const Pixels sides = rectanglePixels(20.0, 20.0, 100.0, 80.0);
    // Every side is drawn, and nothing else: no diagonal of the top's two
    // triangles, nothing of the hidden bottom.
    EXPECT_TRUE(allNear(sides, drawn)) << "a side of the footprint is missing";
    EXPECT_TRUE(allNear(drawn, sides)) << "a line that is no side of the footprint";
    EXPECT_EQ(outline.scene.target.at(60, 50), draw_test::kWhite) << "the middle of the top stays empty";
}

TEST(ShapePlanDrawing, TheOutlineIsTracedOnceAndTakesTheContextsColour)
{
    OutlineScene outline;
    ShapeObject& box = outline.box;
    const Pixels first = outline.draw(box, rgbColor(0, 0, 0));
    ASSERT_FALSE(first.empty());
    ASSERT_GT(box.getPlotLines().getLineCount(), 0u);

    // A move leaves the kept outline alone: drawn again, in another colour,
    // it is the same outline, recoloured, not traced again.
    box.move(Location3(40.0, 0.0, 0.0));
    const Pixels second = outline.draw(box, rgbColor(255, 0, 0));
    EXPECT_EQ(second, first);
    for (const auto& [x, y] : second) {
        EXPECT_EQ(outline.scene.target.at(x, y), draw_test::rgb(255, 0, 0)) << x << ", " << y;
    }

    // The update after a change drops the outline; the next drawing traces
    // the moved box.
    box.update();
    EXPECT_EQ(box.getPlotLines().getLineCount(), 0u);
    const Pixels moved = outline.draw(box, rgbColor(0, 0, 0));
    EXPECT_TRUE(allNear(moved, rectanglePixels(60.0, 20.0, 140.0, 80.0)));
    EXPECT_TRUE(allNear(rectanglePixels(60.0, 20.0, 140.0, 80.0), moved));
}

TEST(ShapePlanDrawing, ACylinderStandingUpShowsItsRimOnly)
{
    OutlineScene outline;
    ShapeObject cylinder;
    cylinder.setShape(
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(100.0, 60.0, 0.0), gp_Dir(0.0, 0.0, 1.0)), 40.0, 20.0).Shape());
    const Pixels drawn = outline.draw(cylinder, rgbColor(0, 0, 0));
    ASSERT_FALSE(drawn.empty());
    // Every pixel lies on the rim (within the mesh's deflection and a pen
    // width), whatever the top's triangles are.
    for (const auto& [x, y] : drawn) {
        const double r = std::hypot(x - 100.0, y - 60.0);
        EXPECT_NEAR(r, 40.0, 2.5) << x << ", " << y;
    }
}

} // namespace

namespace {

// A red line, a white one and one in the kind's default colour (blue).
PlotLineArray threeColours()
{
    PlotLineArray lines;
    lines.edgeColor = rgbColor(0, 0, 255);
    const std::pair<rgbColor, bool> colours[] = {
        {rgbColor(255, 0, 0), false}, {rgbColor(255, 255, 255), false}, {rgbColor(0, 0, 0), true}};
    double y = 20.0;
    for (const auto& [colour, byLayer] : colours) {
        PlotSegment segment;
        segment.start = Location3(20.0, y, 0.0);
        segment.end = Location3(180.0, y, 0.0);
        segment.red = colour.red;
        segment.green = colour.green;
        segment.blue = colour.blue;
        segment.colourByLayer = byLayer;
        lines.append(segment);
        y += 30.0;
    }
    return lines;
}

// The colours of the target's pixels on the three lines, on a grey
// background so that a white line shows.
std::vector<uint32_t> lineColours(bool inColour, bool greys)
{
    draw_test::Scene scene(200, 120, draw_test::rgb(100, 100, 100));
    scene.context.setPrintInColor(inColour);
    scene.context.setColorOffIsGrayscale(greys);
    threeColours().draw(scene.context, -1, 1.0, 1.0, 0.0, 0.0);
    return {scene.target.at(100, 20), scene.target.at(100, 50), scene.target.at(100, 80)};
}

} // namespace

TEST(PlotLineColours, OutputWithoutColourDrawsBlackOrGrey)
{
    using draw_test::rgb;
    EXPECT_EQ(lineColours(true, false), (std::vector<uint32_t>{rgb(255, 0, 0), rgb(255, 255, 255), rgb(0, 0, 255)}));
    // Black and white: every line black, the white one too.
    EXPECT_EQ(lineColours(false, false), (std::vector<uint32_t>{rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0)}));
    // Greys: the luminance of each, red 76, white 255, blue 29.
    EXPECT_EQ(lineColours(false, true), (std::vector<uint32_t>{rgb(76, 76, 76), rgb(255, 255, 255), rgb(29, 29, 29)}));
}
