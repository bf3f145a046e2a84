// An opening's line drawing for its library picture: drawn from a copy in
// a wall of its own, seen from the exterior face; the opening and its floor
// are left as they were.
#include <memory>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "common/PlotLineBounds.h"
#include "draw/windContext.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/PlotLineArray.h"
#include "openings/OpeningWallFixture.h"
#include "openings/nwindow.h"
#include "shell/TovelView.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

// A window drawn by a symbol 36 wide and 48 high is drawn as the symbol's
// front: lines spanning 36 across and 48 up, as many as the array holds.
// The window keeps its wall, place and size, its wall holds it alone, and
// the floor gains no wall.
TEST(OpeningPlotLines, AWindowsSymbolIsDrawnFromTheFrontInAWallOfItsOwn)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window, 1, 36.0);
    auto symbol = std::make_unique<openSymbol>(f.document.get());
    testing_support::shapeAsPanel(*symbol, 36.0, 4.0, 48.0, 1, f.document.get());
    window.setOpeningSymbol(std::move(symbol));
    const size_t walls = f.floor->getWalls().size();

    TovelView view;
    view.setDocument(f.document.get());
    view.setBasePlanPtr(f.floor);
    auto bitmap = std::make_shared<host::Bitmap>(10, 10);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(&view, holder);
    context.setTransform(devTrans());

    int32_t count = 0;
    int32_t kind = 0;
    double scale = 0.0;
    const std::unique_ptr<PlotLineArray> lines(window.getPlotLines(&context, count, kind, scale));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(count, int32_t(lines->getLineCount()));
    EXPECT_EQ(kind, 1);
    EXPECT_GT(scale, 0.0);
    ASSERT_GE(count, 4);
    const testing_support::PlotLineBounds box = testing_support::boundsOf(*lines);
    ASSERT_GT(box.width(), 0.0);
    EXPECT_NEAR(box.height() / box.width(), 48.0 / 36.0, 0.02);

    EXPECT_EQ(window.getWall(), f.wall);
    EXPECT_DOUBLE_EQ(window.getPositionAlong(), 60.0);
    EXPECT_DOUBLE_EQ(window.getWidth(), 36.0);
    EXPECT_EQ(window.getTopHeight(), 80 * 16);
    ASSERT_EQ(f.wall->getOpeningList().size(), 1u);
    EXPECT_EQ(f.wall->getOpeningList().front(), &window);
    EXPECT_EQ(f.floor->getWalls().size(), walls);

    // Without a drawing context there is no drawing.
    EXPECT_EQ(window.getPlotLines(nullptr, count, kind, scale), nullptr);
    f.takeOut(window);
}
