// Profiles of the sweep engine from polylines and standard boards, and the
// symbol sweep.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "shape/Extrusion.h"
#include "shape/ExtrusionProfile.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

std::unique_ptr<MoldingProfile> profileOf(const std::vector<Location2>& points, bool closed)
{
    auto profile = std::make_unique<MoldingProfile>();
    profile->setFromPoints(points, false, closed);
    return profile;
}

size_t faceCount(plan3D& model)
{
    size_t n = 0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        n += face ? 1 : 0;
    }
    return n;
}

// A symbol of width w (x from -w/2 to w/2), depth 1 and height 1 whose mesh
// is one upright square across its width.
std::unique_ptr<baseSymbol> squareSymbol(double width)
{
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace face;
    face.vertCount = 4;
    face.mVertices[0] = {-width / 2, 0, 0};
    face.mVertices[1] = {width / 2, 0, 0};
    face.mVertices[2] = {width / 2, 0, 1};
    face.mVertices[3] = {-width / 2, 0, 1};
    mesh->mFaces.push_back(face);
    symbol->setGeometry3D(std::move(mesh));
    symbol->setDimension(0, width);
    symbol->setDimension(1, 1.0);
    symbol->setDimension(2, 1.0);
    return symbol;
}

} // namespace

TEST(ExtrusionProfileFill, PolylinesGiveTheirCornersAndCounts)
{
    std::vector<double> buffer(64, -7.0);
    // Open: k = 3 distinct points; the back edge (straight up, leftmost)
    // runs from (0, -2) to (0, 0): its upper end is the origin already.
    {
        auto open = profileOf({{0, -2}, {0, 0}, {3, 0}}, false);
        Extrusion e;
        e.setProfileFrom(open.get(), 0.0, 0.0, 0.0, true, buffer.data(), int32_t(buffer.size()), 0, false);
        EXPECT_EQ(e.getSideCount(), 6);
        EXPECT_EQ(e.getTotalCount(), 8);
        EXPECT_NE(e.passFlags & Extrusion::kOpenProfile, 0);
        EXPECT_EQ(std::vector<double>(buffer.begin(), buffer.begin() + 8),
                  (std::vector<double>{0, -2, 0, 0, 3, 0, 0, -2}));
    }
    // Closed: k = 4 corners give k + 1 points; a target height scales y.
    {
        auto closed = profileOf({{0, 0}, {0, 2}, {1, 2}, {1, 0}}, true);
        Extrusion e;
        e.setProfileFrom(closed.get(), 4.0, 0.0, 0.0, true, buffer.data(), int32_t(buffer.size()), 0, false);
        EXPECT_EQ(e.getSideCount(), 10);
        EXPECT_EQ(e.getTotalCount(), 10);
        EXPECT_EQ(e.passFlags & Extrusion::kOpenProfile, 0);
        // The back edge (0,0)-(0,2) puts (0, 2) at the origin; height 2 becomes 4.
        EXPECT_EQ(std::vector<double>(buffer.begin(), buffer.begin() + 10),
                  (std::vector<double>{0, -4, 0, 0, 1, 0, 1, -4, 0, -4}));
    }
    // Consecutive points of equal y within 0.001 in x are written once.
    {
        auto near = profileOf({{0, 0}, {0, 2}, {1, 2}, {1.0005, 2}, {1, 0}}, true);
        Extrusion e;
        e.setProfileFrom(near.get(), 0.0, 0.0, 0.0, true, buffer.data(), int32_t(buffer.size()), 0, false);
        EXPECT_EQ(e.getTotalCount(), 10);
    }
    // A small buffer cuts the polyline off before the capacity is reached.
    {
        auto closed = profileOf({{0, 0}, {0, 2}, {1, 2}, {1, 0}}, true);
        Extrusion e;
        std::vector<double> small(8, -7.0);
        e.setProfileFrom(closed.get(), 0.0, 0.0, 0.0, true, small.data(), 8, 0, false);
        EXPECT_LT(e.getTotalCount(), 8);
    }
}

TEST(ExtrusionProfileFill, StandardBoards)
{
    std::vector<double> buffer(32, -7.0);
    const double size[2] = {0.0, 5.0};
    struct Case {
        int32_t kind;
        double height;
        bool rotate;
        std::vector<double> expected;
        int32_t sides;
    };
    const std::vector<Case> cases{
        {1, 5.0, false, {0, -1, 0, 0, 4, 0, 4, -1, 0, -1}, 8},
        {2, 5.0, false, {0, -5, 0, 0, 1, 0, 1, -5, 0, -5}, 8},
        {3, 5.0, true, {0, 5, 1, 5, 1, 0, 0, 0, 0, 5}, 6},
        {5, 5.0, false, {0, -5, 0, 0, 4, 0, 4, -1, 1, -1, 1, -5, 0, -5}, 12},
        // At a height of 1 or less a flanged board is the flat board.
        {5, 0.5, false, {0, -0.5, 0, 0, 1.3, 0, 1.3, -0.5, 0, -0.5}, 8},
    };
    for (const Case& c : cases) {
        Extrusion e;
        e.profile = buffer.data();
        const double s[2] = {0.0, c.height};
        e.setStandardProfile(c.kind, s, c.rotate);
        EXPECT_EQ(std::vector<double>(buffer.begin(), buffer.begin() + e.getTotalCount()), c.expected) << c.kind;
        EXPECT_EQ(e.getSideCount(), c.sides) << c.kind;
    }
    // Kind 4 is a line with no closing point and no rectangle.
    Extrusion line;
    line.setProfileFrom(nullptr, 5.0, 0.0, 0.0, false, buffer.data(), int32_t(buffer.size()), 4, false);
    EXPECT_EQ(line.getSideCount(), 4);
    EXPECT_EQ(line.getTotalCount(), 4);
    EXPECT_TRUE(line.boxProfile.empty());
    EXPECT_EQ(std::vector<double>(buffer.begin(), buffer.begin() + 4), (std::vector<double>{0, 0, 10, 0}));
    // Closing the board gives its closing side a face too.
    Extrusion closing;
    closing.closeStandardProfile = true;
    closing.profile = buffer.data();
    closing.setStandardProfile(2, size, false);
    EXPECT_EQ(closing.getTotalCount(), 12);
    EXPECT_EQ(closing.getSideCount(), 10);
    // A kind-5 board has six points: it is swept with its rectangle too.
    Extrusion flanged;
    flanged.setProfileFrom(nullptr, 5.0, 0.0, 0.0, false, buffer.data(), int32_t(buffer.size()), 5, false);
    EXPECT_EQ(flanged.boxProfile.size(), 10u);
    // No source and no standard kind: nothing to sweep.
    Extrusion empty;
    empty.setProfileFrom(nullptr, 5.0, 0.0, 0.0, false, buffer.data(), int32_t(buffer.size()), 0, false);
    EXPECT_FALSE(empty.hasProfile());
}

TEST(ExtrusionProfileFill, ProfilePolyLineIsMovedToItsBackEdge)
{
    // A closed profile whose longest upright edge is (5, 1)-(5, 4).
    auto closed = profileOf({{5, 1}, {5, 4}, {7, 4}, {7, 3}, {6, 1}}, true);
    std::unique_ptr<polyLine> moved = makeProfilePolyLine(closed.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getLine(0).getEndPoint(STARTV).x, 0.0);
    EXPECT_EQ(moved->getLine(0).getEndPoint(STARTV).y, -3.0);
    // A closed profile without a back edge gives none.
    auto slanted = profileOf({{0, 0}, {3, 3}, {6, 0}}, true);
    EXPECT_FALSE(canMakeProfilePolyLine(slanted.get()));
    // An open one without starts at the origin.
    auto open = profileOf({{2, 2}, {5, 3}}, false);
    moved = makeProfilePolyLine(open.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getLine(0).getEndPoint(STARTV).x, 0.0);
    EXPECT_EQ(moved->getLine(0).getEndPoint(STARTV).y, 0.0);
}

TEST(SymbolSweep, CopiesFillTheSegmentCutAtItsEnds)
{
    std::unique_ptr<baseSymbol> symbol = squareSymbol(2.0);
    std::vector<Location3> path{{0, 0, 0}, {7, 0, 0}};
    Extrusion e;
    e.l3 = path.data();
    e.pathCount = 2;
    e.symbol = symbol.get();
    e.symbolWidth = 0.0;
    e.symbolFit = 2;
    plan3D model(nullptr, nullptr);
    e.build(&model);
    // Whole copies only: three copies of 2 centred in 7.
    EXPECT_EQ(faceCount(model), 3u);

    // Fit 1 overruns both ends; the square clip planes of an open path cut
    // the copies at 0 and 7.
    e.symbolFit = 1;
    plan3D overrun(nullptr, nullptr);
    e.build(&overrun);
    double low = 1e9;
    double high = -1e9;
    for (const std::unique_ptr<Face>& face : overrun.getFaces()) {
        if (face) {
            for (const Location3& v : face->getVertices()) {
                low = std::min(low, v.x);
                high = std::max(high, v.x);
            }
        }
    }
    EXPECT_GT(faceCount(overrun), 3u);
    EXPECT_NEAR(low, 0.0, 1e-9);
    EXPECT_NEAR(high, 7.0, 1e-9);

    // A segment shorter than one piece with fit 2 gets no copy.
    std::vector<Location3> shortPath{{0, 0, 0}, {1.5, 0, 0}};
    e.l3 = shortPath.data();
    e.symbolFit = 2;
    plan3D none(nullptr, nullptr);
    e.build(&none);
    EXPECT_EQ(faceCount(none), 0u);
}

TEST(SymbolSweep, AClosedPathIsMitredAtItsFirstCornerAnOpenOneCutSquare)
{
    // A symbol whose one face stands 1 in front of its axis: the copies of
    // the square's first side lie on a line 1 off the path, where a mitre
    // plane through the first corner cuts them 1 before or after it, and a
    // square plane cuts them at it.
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace front;
    front.vertCount = 4;
    front.mVertices[0] = {-1, -1, 0};
    front.mVertices[1] = {1, -1, 0};
    front.mVertices[2] = {1, -1, 1};
    front.mVertices[3] = {-1, -1, 1};
    mesh->mFaces.push_back(front);
    symbol->setGeometry3D(std::move(mesh));
    symbol->setDimension(0, 2.0);
    symbol->setDimension(1, 2.0);
    symbol->setDimension(2, 1.0);
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        std::vector<Location3> path{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        if (closed) {
            path.push_back({0, 0, 0});
        }
        Extrusion e;
        e.l3 = path.data();
        e.pathCount = int32_t(path.size());
        e.symbol = symbol.get();
        e.symbolWidth = 0.0;
        e.symbolFit = 1;
        plan3D model(nullptr, nullptr);
        e.build(&model);
        // The faces along the first side: all corners at one y near 0.
        double low = 1e9;
        int along = 0;
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            if (!face || face->getVertices().empty()) {
                continue;
            }
            const double y = face->getVertices().front().y;
            bool flat = std::fabs(y) < 2.0 && std::fabs(y) > 0.5;
            for (const Location3& v : face->getVertices()) {
                flat = flat && std::fabs(v.y - y) < 1e-9;
            }
            if (!flat) {
                continue;
            }
            ++along;
            for (const Location3& v : face->getVertices()) {
                low = std::min(low, v.x);
            }
        }
        ASSERT_GT(along, 0);
        if (closed) {
            EXPECT_NEAR(std::fabs(low), 1.0, 1e-9) << "the mitre with the last side";
        } else {
            EXPECT_NEAR(low, 0.0, 1e-9) << "square at the open start";
        }
    }
}

TEST(SymbolSweep, ScaleAndTransformPlaceEachCopy)
{
    std::unique_ptr<baseSymbol> symbol = squareSymbol(2.0);
    Extrusion e;
    e.symbol = symbol.get();
    e.symbolWidth = 4.0;
    e.symbolHeight = 3.0;
    EXPECT_EQ(e.getSymbolScale(), (std::array<double, 2>{2.0, 3.0}));
    const Location3 extent = e.getSymbolExtent();
    EXPECT_EQ(extent.x, 4.0);
    EXPECT_EQ(extent.y, 3.0);
    EXPECT_EQ(extent.z, 3.0);
    // A run along y: the symbol's x axis follows the run, z stays up.
    SymbolRun run;
    run.points = {Location3{0, 0, 0}, Location3{0, 0, 0}, Location3{0, 10, 0}, Location3{0, 10, 0}};
    run.up = {0, 0, 1};
    run.side = {1, 0, 0};
    run.runStart = 1.0;
    e.symbolOffset = 0.5;
    transform3 placement;
    e.getSymbolCopyTransform(run, 2.0, placement);
    const Location3 origin = placement.transformPoint({0, 0, 0});
    EXPECT_NEAR(origin.distanceTo({0, 3, 0.5}), 0.0, 1e-12);
    const Location3 along = placement.transformPoint({1, 0, 0});
    EXPECT_NEAR(along.distanceTo({0, 5, 0.5}), 0.0, 1e-12) << "x scaled by 2 along the run";
    // Its front (0, -1, 0) faces the run's side.
    const Location3 front = placement.transformVector({0, -1, 0});
    EXPECT_GT(front.dot(run.side), 0.0);
    run.side = {-1, 0, 0};
    e.getSymbolCopyTransform(run, 2.0, placement);
    EXPECT_GT(placement.transformVector({0, -1, 0}).dot(run.side), 0.0) << "turned half round";
}

TEST(SymbolSweep, SymbolWithoutWidthMakesNoRun)
{
    // A piece no longer than 2.220446e-16 would ask for a count of copies
    // without bound: it makes no run.
    for (const double width : {0.0, 1e-20, 2.2e-16}) {
        std::unique_ptr<baseSymbol> symbol = squareSymbol(width);
        std::vector<Location3> path{{0, 0, 0}, {7, 0, 0}};
        Extrusion e;
        e.l3 = path.data();
        e.pathCount = 2;
        e.symbol = symbol.get();
        // No target width: the symbol's own width is the piece.
        e.symbolWidth = 0.0;
        for (const int32_t fit : {1, 2}) {
            e.symbolFit = fit;
            plan3D model(nullptr, nullptr);
            e.build(&model);
            EXPECT_EQ(faceCount(model), 0u) << width << " " << fit;
        }
    }
}

TEST(SymbolSweep, ManyFacesAreReportedAndStillBuilt)
{
    // 2,000 faces, 40 copies: 80,000 faces.
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = {-0.5, 0, 0};
    face.mVertices[1] = {0.5, 0, 0};
    face.mVertices[2] = {0, 0, 1};
    mesh->mFaces.assign(2000, face);
    symbol->setGeometry3D(std::move(mesh));
    symbol->setDimension(0, 1.0);
    symbol->setDimension(2, 1.0);
    std::vector<Location3> path{{0, 0, 0}, {40, 0, 0}};
    Extrusion e;
    e.l3 = path.data();
    e.pathCount = 2;
    e.symbol = symbol.get();
    e.symbolFit = 2;
    testing_support::ReportWatch watch;
    plan3D model(nullptr, nullptr);
    e.build(&model);
    EXPECT_EQ(faceCount(model), 80000u);
    ASSERT_EQ(watch.countCode(Extrusion::kMessageManySymbolFaces), 1);
    EXPECT_NE(watch.added().front().text.find("80000"), std::string::npos) << watch.added().front().text;

    // 38 copies stay under the limit: no report.
    std::vector<Location3> shorter{{0, 0, 0}, {38, 0, 0}};
    e.l3 = shorter.data();
    testing_support::ReportWatch quiet;
    plan3D smaller(nullptr, nullptr);
    e.build(&smaller);
    EXPECT_EQ(quiet.countCode(Extrusion::kMessageManySymbolFaces), 0);
}
