// An opening's line drawing for its library picture: drawn from a copy in
// a wall of its own, seen from outside the exterior face; the opening and
// its floor are left as they were.
#include <memory>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "common/PlotLineBounds.h"
#include "draw/windContext.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/PlotLineArray.h"
#include "openings/OpeningWallFixture.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/nwindow.h"
#include "shell/TovelView.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"
#include "wall/Wall.h"

namespace {

// A quad across x from x0 to x1 and up from z0 to z1 in the plane y, wound
// one way or the other.
sym3DFace quadAt(double y, double x0, double x1, double z0, double z1, bool reversed)
{
    sym3DFace face;
    face.vertCount = 4;
    const double a = reversed ? x1 : x0;
    const double b = reversed ? x0 : x1;
    face.mVertices[0] = Location3(a, y, z0);
    face.mVertices[1] = Location3(b, y, z0);
    face.mVertices[2] = Location3(b, y, z1);
    face.mVertices[3] = Location3(a, y, z1);
    return face;
}

// A symbol 36 wide, 4 deep and 48 high, its front at y = 0 and its back at
// y = -4, with a small plate 12 wide standing half an inch off the plane y
// given: in front of the symbol for a y above 0, behind it for one below -4.
std::unique_ptr<openSymbol> makeMarkedSymbol(Document& document, double plateAt)
{
    auto symbol = std::make_unique<openSymbol>(&document);
    symbol->setDimension(0, 36.0);
    symbol->setDimension(1, 4.0);
    symbol->setDimension(2, 48.0);
    auto mesh = std::make_unique<sym3DDxf>();
    mesh->mFaces.push_back(quadAt(0.0, -18.0, 18.0, 0.0, 48.0, false));
    mesh->mFaces.push_back(quadAt(-4.0, -18.0, 18.0, 0.0, 48.0, true));
    for (const bool reversed : {false, true}) {
        mesh->mFaces.push_back(quadAt(plateAt, -6.0, 6.0, 20.0, 28.0, reversed));
    }
    symbol->setMeshFromLibrary(document.getGenInfo(), std::move(mesh));
    for (int32_t part = 0; part < 8; ++part) {
        symbol->setMaterialNumber(part, 1);
    }
    return symbol;
}

// The line drawing of the opening, drawn for a view of the fixture's floor.
struct Drawing {
    std::unique_ptr<PlotLineArray> lines;
    int32_t count = 0;
    int32_t kind = 0;
    double scale = 0.0;
};

Drawing drawLines(opening3d_test::WallFixture& f, opening& hole, bool withContext = true)
{
    TovelView view;
    view.setDocument(f.document.get());
    view.setBasePlanPtr(f.floor);
    auto bitmap = std::make_shared<host::Bitmap>(10, 10);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(&view, holder);
    context.setTransform(devTrans());
    Drawing drawn;
    drawn.lines.reset(hole.getPlotLines(withContext ? &context : nullptr, drawn.count, drawn.kind, drawn.scale));
    return drawn;
}

} // namespace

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

    const Drawing drawn = drawLines(f, window);
    ASSERT_NE(drawn.lines, nullptr);
    EXPECT_EQ(drawn.count, int32_t(drawn.lines->getLineCount()));
    EXPECT_EQ(drawn.kind, 1);
    EXPECT_GT(drawn.scale, 0.0);
    ASSERT_GE(drawn.count, 4);
    const testing_support::PlotLineBounds box = testing_support::boundsOf(*drawn.lines);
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
    EXPECT_EQ(drawLines(f, window, false).lines, nullptr);
    f.takeOut(window);
}

// The drawing looks at the exterior face from outside, whichever face of
// the wall that is: a plate standing in front of the symbol's front shows
// its edges, one behind its back is hidden by the symbol.
TEST(OpeningPlotLines, TheElevationIsSeenFromOutsideTheExteriorFace)
{
    UnitSystemGuard units(false);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(side);
        int32_t counts[2] = {0, 0};
        for (const bool inFront : {true, false}) {
            opening3d_test::WallFixture f;
            nwindow window(f.document.get());
            f.placeWindow(window, side, 36.0);
            window.setOpeningSymbol(makeMarkedSymbol(*f.document, inFront ? 0.5 : -4.5));
            const Drawing drawn = drawLines(f, window);
            ASSERT_NE(drawn.lines, nullptr);
            counts[inFront ? 0 : 1] = drawn.count;
            f.takeOut(window);
        }
        EXPECT_GT(counts[0], counts[1]) << "the plate in front shows no more lines than the one behind";
    }
}

// The picture of a bay or a bow window is its small walls with their
// windows standing out of the wall, seen from outside: at least the
// outlines of three walls; the unit keeps its wall and its own walls.
TEST(OpeningPlotLines, ABayOrBowWindowIsDrawnWithItsOwnWalls)
{
    UnitSystemGuard units(false);
    for (const bool bow : {false, true}) {
        SCOPED_TRACE(bow ? "bow" : "bay");
        opening3d_test::WallFixture f;
        BumpOutWindow* unit = nullptr;
        if (bow) {
            unit = new bowWindow(f.document.get(), 60.0, 60.0, 0, f.wall, 5);
        } else {
            unit = new bayWindow(f.document.get(), 60.0, 60.0, 0, f.wall);
        }
        f.wall->addOpening(unit, 0, true);
        const std::vector<Wall*> own = unit->getWalls();
        ASSERT_GE(own.size(), 3u);
        const size_t walls = f.floor->getWalls().size();

        const Drawing drawn = drawLines(f, *unit);
        ASSERT_NE(drawn.lines, nullptr);
        EXPECT_EQ(drawn.count, int32_t(drawn.lines->getLineCount()));
        EXPECT_GE(drawn.count, 12) << "the unit's walls are not drawn";
        const testing_support::PlotLineBounds box = testing_support::boundsOf(*drawn.lines);
        EXPECT_GT(box.width(), 0.0);
        EXPECT_GT(box.height(), 0.0);

        EXPECT_EQ(unit->getWall(), f.wall);
        EXPECT_DOUBLE_EQ(unit->getPositionAlong(), 60.0);
        EXPECT_EQ(unit->getWalls(), own);
        EXPECT_EQ(f.floor->getWalls().size(), walls);
    }
}
