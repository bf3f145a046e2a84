// Drawing a vector 3D view's faces: edge order and pieces through a 3D
// context, fill colours, and the painted pixels of ordered faces on an
// off-screen device.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/BoxFaces.h"
#include "common/Recording3DContext.h"
#include "common/TestSupport.h"
#include "draw/DrawFixture.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "draw/lineStyle.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "view3d/FaceObject.h"
#include "view3d/Draw3DContext.h"
#include "view3d/Render3DContext.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::SceneFixture;
using hidden_test::square;

namespace {

// Background colour of each off-screen picture. It differs from the white fill, the black edges
// and the quarter colours, so a pixel that still has it counts as not painted.
constexpr uint32_t kFaceGrey = 0x00808080;

// A view from (1, -1, 1): device x along (1, 1, 0), device y down the
// screen's up (-1, 1, 2), depth towards the viewer; 40 device units a unit,
// the origin at (100, 60).
transform3 faceObliqueView()
{
    // The divisors are the lengths of (1, 1, 0), (-1, 1, 2) and (1, -1, 1), which keeps the three
    // rows perpendicular and evenly scaled: the screen rows have length 40, the depth row length
    // 1. Worked point: (1, 0, 1) lands at x 100 + 28.28 = 128.28, y 60 + 16.33 - 32.66 = 43.67,
    // with depth 1.155.
    const double a = 40.0 / std::sqrt(2.0);
    const double b = 40.0 / std::sqrt(6.0);
    const double c = 1.0 / std::sqrt(3.0);
    transform3 t;
    t.setMatrix({a, a, 0, 100, b, -b, -2 * b, 60, c, -c, c, 0, 0, 0, 0, 1});
    return t;
}

// Applies the first two rows and drops the depth. There is no division by a fourth coordinate, so
// this holds for parallel views, whose last row is 0, 0, 0, 1.
Location2 faceToScreen(const transform3& t, const Location3& p)
{
    return {t.get(0, 0) * p.x + t.get(0, 1) * p.y + t.get(0, 2) * p.z + t.get(0, 3),
            t.get(1, 0) * p.x + t.get(1, 1) * p.y + t.get(1, 2) * p.z + t.get(1, 3)};
}

// The six faces of a box in the model, projected by the oblique view.
std::vector<Face*> addProjectedBox(SceneFixture& f, const Location3& low, const Location3& high)
{
    std::vector<Face*> faces = testing_support::addBoxFaces(*f.model, low, high);
    for (Face* face : faces) {
        // The view is passed here separately from the scene's own transform, so a test has to give
        // the scene the same faceObliqueView() for the two to agree.
        face->projectParallel(*f.scene->getConv3DMutable(), faceObliqueView());
    }
    return faces;
}

// The list is taken by value: sorting and clearing work on this copy, and the caller's vector
// keeps its order, though both point at the same faces. Sorting has to come before drawing,
// because the drawing goes by the order of the list.
void drawFacesOrdered(SceneFixture& f, std::vector<Face*> faces, draw_test::Scene& picture)
{
    // Covers the full 200 x 120 picture; a test with a larger picture would need a larger
    // rectangle here.
    const double rect[4] = {0.0, 0.0, 200.0, 120.0};
    f.scene->sortFaces(nullptr, faces, rect);
    f.scene->drawFaces(nullptr, faces, picture.context, 0);
    viewScene::clearFaceList(faces);
}

// The owner of picture faces: the part of a billboard that carries them.
struct PictureFaces : FaceObject {
    // Not owned. The object must outlive the drawing of each face that has this owner.
    lobject* picture = nullptr;
    lobject* getObject() override { return picture; }
    void setFacesValid(bool) override {}
};

// A 4 x 4 picture of four 2 x 2 quarters: red top left, blue top right,
// yellow bottom left, black bottom right.
std::string writeQuarterPicture()
{
    std::vector<uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels are 0xRRGGBB, row by row from the top: x 3, y 0 is index 3 and blue, x 1, y 2
            // is index 9 and yellow.
            pixels[size_t(y) * 4 + size_t(x)] = y < 2 ? (x < 2 ? 0xFF0000u : 0x0000FFu) : (x < 2 ? 0xFFFF00u : 0u);
        }
    }
    const std::string path = (testing_support::makeTempFolder("face-picture") / "quarters.png").string();
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(savePixelsAsImageFile(4, 4, pixels, path));
    return path;
}

} // namespace

// Draws three placements for each of two face kinds, every one on a fresh 80 x 80 picture, and
// probes single pixels. All faces share one owner and one billboard, so the step that changes the
// image path has to stay last.
TEST(FaceDrawing, APictureFaceShowsItsPictureOnItsScreenCornersUnlessSeenEdgeOn)
{
    SceneFixture f;
    BillBoard billboard(f.document.get());
    billboard.setImagePath(writeQuarterPicture());
    // Black within 30 is see-through.
    billboard.setUsesCustomTransparency(true);
    billboard.setTransparencyColor(rgbColor(0, 0, 0));
    billboard.setTransparencyTolerance(30);
    PictureFaces owner;
    owner.picture = &billboard;

    // Screen corners (x, -y of the world): the picture's bottom right, bottom
    // left, top left and top right, a square 40 wide looking at the viewer.
    auto pictureFace = [&](const std::array<Location2, 4>& screen, int16_t kind) {
        std::vector<Location3> points;
        for (const Location2& p : screen) {
            // Screen y runs down and world y up, so screen (60, 60) becomes world (60, -60, 0).
            // The order of the corners matters twice: it ties each vertex to a picture corner, and
            // it turns the face towards the viewer.
            points.emplace_back(p.x, -p.y, 0.0);
        }
        Face* face = f.add(points, kind);
        face->setOwner(&owner);
        return face;
    };
    struct Case {
        const char* name;
        std::array<Location2, 4> screen;
        // Where each quarter shows: red, blue, yellow; and a pixel of the
        // see-through quarter.
        std::array<Location2, 4> at;
    };
    const Case cases[] = {
        {"upright", {Location2(60, 60), Location2(20, 60), Location2(20, 20), Location2(60, 20)},
         {Location2(25, 25), Location2(55, 25), Location2(25, 55), Location2(55, 55)}},
        {"turned a quarter: its top to the right",
         {Location2(20, 60), Location2(20, 20), Location2(60, 20), Location2(60, 60)},
         {Location2(55, 25), Location2(55, 55), Location2(25, 25), Location2(25, 55)}},
        // A trapezoid whose right side is half as tall: the picture's middle
        // lies where the diagonals cross, at x 46.7, not half way at 40.
        {"in perspective", {Location2(60, 50), Location2(20, 60), Location2(20, 20), Location2(60, 30)},
         {Location2(43, 35), Location2(57, 33), Location2(43, 45), Location2(57, 47)}},
    };
    for (const Case& c : cases) {
        for (const int16_t kind : {int16_t(90), int16_t(113)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", kind " << kind);
            draw_test::Scene picture(80, 80, kFaceGrey);
            Face* face = pictureFace(c.screen, kind);
            // A face with a plane z of zero or less would make the pixel checks below fail for a
            // reason unrelated to the picture, so stop here first.
            ASSERT_GT(face->mProjectedPlane[2], 0.0);
            f.scene->drawFaces(nullptr, {face}, picture.context, 0);
            const uint32_t expected[3] = {0xFF0000u, 0x0000FFu, 0xFFFF00u};
            // In the perspective case the probes at x 43 tell the two mappings apart: they lie
            // left of the true middle at 46.7 and show red and yellow, while a linear spread with
            // its middle at 40 would already show the right half there.
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(picture.target.at(int32_t(c.at[k].x), int32_t(c.at[k].y)), expected[k]) << k;
            }
            EXPECT_EQ(picture.target.at(int32_t(c.at[3].x), int32_t(c.at[3].y)), kFaceGrey) << "see-through";
            EXPECT_EQ(picture.target.at(70, 70), kFaceGrey) << "outside the corners";
            EXPECT_EQ(picture.target.at(10, 40), kFaceGrey);
            // Counts over the whole picture, so it catches black from the see-through quarter as
            // well as an outline along the corners.
            EXPECT_EQ(std::count(picture.target.bitmap->pixels.begin(), picture.target.bitmap->pixels.end(),
                                 draw_test::kBlack),
                      0)
                << "no black outline";
        }
    }

    draw_test::Scene turnedAway(80, 80, kFaceGrey);
    Face* edgeOn = pictureFace(cases[0].screen, 90);
    // Only the plane is changed; the corners still span the 40 x 40 square. An empty picture
    // therefore comes from the test on the plane, not from a shape without area.
    edgeOn->mProjectedPlane[2] = 0.0;
    f.scene->drawFace(nullptr, turnedAway.context, *edgeOn);
    EXPECT_TRUE(turnedAway.target.painted(kFaceGrey).empty()) << "seen edge-on";

    draw_test::Scene gone(80, 80, kFaceGrey);
    f.scene->setContextMode(0);
    // The new path names a file that was never written. The face is still upright and towards the
    // viewer, so the missing image is what leaves the picture empty.
    billboard.setImagePath(billboard.getImagePath() + ".gone");
    f.scene->drawFace(nullptr, gone.context, *pictureFace(cases[0].screen, 90));
    EXPECT_TRUE(gone.target.painted(kFaceGrey).empty()) << "a picture whose file has gone";
    EXPECT_TRUE(gone.context.isSingleColorMode()) << "the target takes the scene's colour mode";
}

// Records the lines sent to a 3D context instead of painting them. The closing edge, from the last
// vertex back to the first, comes first, then the others follow in vertex order.
TEST(FaceDrawing, EdgesInOrderAndInPiecesThroughA3DContext)
{
    SceneFixture f;
    Face* triangle = f.add({Location3(0, 0, 0), Location3(0, 10, 0), Location3(10, 0, 0)});
    Recording3DContext context;
    f.scene->drawFaceEdges(*triangle, nullptr, context, false, false);
    const auto& lines = context.getLines();
    ASSERT_EQ(lines.size(), 3u);
    const auto& v = triangle->getVertices();
    // Exact comparison on purpose: whole edges must carry the vertices unchanged, while the
    // computed dash ends further down get a tolerance.
    auto same = [](const Location3& a, const Location3& b) { return a.distanceTo(b) == 0.0; };
    EXPECT_TRUE(same(lines[0].start, v[2]) && same(lines[0].end, v[0])) << "edge 2 first";
    EXPECT_TRUE(same(lines[1].start, v[0]) && same(lines[1].end, v[1]));
    EXPECT_TRUE(same(lines[2].start, v[1]) && same(lines[2].end, v[2]));
    for (const auto& line : lines) {
        EXPECT_EQ(line.colour, rgbColor(0, 0, 0)) << "context mode 0 draws black";
    }

    // Shared edges only: the face has no neighbours, so nothing.
    Recording3DContext shared;
    f.scene->drawFaceEdges(*triangle, nullptr, shared, false, true);
    EXPECT_TRUE(shared.getLines().empty());

    // A special face draws each edge as a long dash, a dot and a long dash.
    triangle->setFlag(Face::kSpecialPen, 1);
    Recording3DContext dashed;
    f.scene->drawFaceEdges(*triangle, nullptr, dashed, false, false);
    // Three edges of three pieces each. The loop below checks the first three lines, which belong
    // to the closing edge from v[2] to v[0].
    ASSERT_EQ(dashed.getLines().size(), 9u);
    const Location3 s = v[2];
    const Location3 d = v[0].difference(v[2]);
    // Start and end of each piece as fractions of the edge, with gaps of 0.08 around the dot. On
    // an edge running from x 10 to x 0 the pieces are 10 to 6, 5.2 to 4.8 and 4 to 0.
    const double pieces[3][2] = {{0.0, 0.4}, {0.48, 0.52}, {0.6, 1.0}};
    for (int k = 0; k < 3; ++k) {
        const auto& line = dashed.getLines()[size_t(k)];
        EXPECT_NEAR(line.start.distanceTo(s + d.scaled(pieces[k][0])), 0.0, 1e-12) << k;
        EXPECT_NEAR(line.end.distanceTo(s + d.scaled(pieces[k][1])), 0.0, 1e-12) << k;
    }
}

// The last argument of isFaceFilled lets back faces pass. The refusals by kind and by flag are
// tested with it set to true, so the direction of the face cannot be their cause.
TEST(FaceDrawing, FillDecisionAndColour)
{
    SceneFixture f;
    Face* face = f.add(square(0, 0, 10, 10, 0));
    ASSERT_GT(face->mProjectedPlane[2], 0.0) << "the square looks at the viewer";
    EXPECT_TRUE(f.scene->isFaceFilled(*face, nullptr, false));
    face->mKind = 90;
    EXPECT_FALSE(f.scene->isFaceFilled(*face, nullptr, true)) << "picture faces are not filled";
    face->mKind = 51;
    face->setFlag(Face::kPickBothSides, 1);
    EXPECT_FALSE(f.scene->isFaceFilled(*face, nullptr, true)) << "not while view option 57 is off";
    face->setFlag(Face::kPickBothSides, 0);
    // These corners run counter-clockwise seen from positive z, which makes a back face here; the
    // triangle and the picture faces of the other tests run clockwise.
    Face* back = f.add({Location3(0, 0, 0), Location3(10, 0, 0), Location3(10, 10, 0), Location3(0, 10, 0)});
    EXPECT_FALSE(f.scene->isFaceFilled(*back, nullptr, false)) << "a back face";
    EXPECT_TRUE(f.scene->isFaceFilled(*back, nullptr, true));
    back->setFlag(Face::kTwoSided, 1);
    EXPECT_TRUE(f.scene->isFaceFilled(*back, nullptr, false));

    // As a signed 16-bit value this is -32768, which is no usable material index; the fill colour
    // is then white.
    face->mMaterialIndex = static_cast<int16_t>(0x8000);
    EXPECT_EQ(f.scene->getFaceFillColor(*face), rgbColor(255, 255, 255));
    auto material = std::make_shared<matDesc>();
    material->setColour(rgbColor(200, 100, 50));
    const int16_t index = f.document->getGenInfo()->addMatDesc(material);
    // The index comes from the document's own table, so the material has to be added before the
    // face can refer to it.
    face->mMaterialIndex = index;
    face->setShadeLevel(0);
    EXPECT_EQ(f.scene->getFaceFillColor(*face), rgbColor(200, 100, 50));
    face->setShadeLevel(3);
    EXPECT_EQ(f.scene->getFaceFillColor(*face), material->getShadedColour(3));
    // Without this the check above would also pass if shading left the colour as it was.
    EXPECT_NE(material->getShadedColour(3), rgbColor(200, 100, 50));
}

// Compares the painted area with an outline computed independently, as the convex hull of the
// eight projected corners.
TEST(FaceDrawing, AUnitCubeFillsTheHexagonItProjectsTo)
{
    SceneFixture f;
    f.scene->setSceneTransform(faceObliqueView());
    const std::vector<Face*> cube = addProjectedBox(f, Location3(0, 0, 0), Location3(1, 1, 1));
    draw_test::Scene picture(200, 120, kFaceGrey);
    drawFacesOrdered(f, cube, picture);

    std::vector<Location2> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 is binary 101 and gives (1, 0, 1).
        corners.push_back(faceToScreen(faceObliqueView(), Location3(i & 1, (i >> 1) & 1, (i >> 2) & 1)));
    }
    const std::vector<Location2> outline = testing_support::convexHull(corners);
    // Corners (1, 0, 1) and (0, 1, 0) lie on one line of sight and both project to (128.28,
    // 43.67), the centre, which leaves six of the eight on the outline.
    ASSERT_EQ(outline.size(), 6u) << "a cube seen on its diagonal shows a hexagon";
    int inside = 0;
    int outside = 0;
    for (int32_t y = 0; y < 120; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            const double d = testing_support::insideConvexOutline(outline, Location2(x, y));
            // Pixels within 1.5 of the outline are skipped, since edge lines and rounding may
            // paint them or not.
            if (d > 1.5) {
                EXPECT_NE(picture.target.at(x, y), kFaceGrey) << x << ", " << y;
                ++inside;
            } else if (d < -1.5) {
                EXPECT_EQ(picture.target.at(x, y), kFaceGrey) << x << ", " << y;
                ++outside;
            }
        }
    }
    // Guards against a loop that checks almost nothing. The hexagon's area is about 2770 of the
    // 24000 pixels, so both limits leave room for the skipped band.
    EXPECT_GT(inside, 2000);
    EXPECT_GT(outside, 10000);
    // The three faces towards the viewer are white with black edges; the
    // back faces are not filled.
    const Location2 top = faceToScreen(faceObliqueView(), Location3(0.5, 0.5, 1.0));
    EXPECT_EQ(picture.target.at(int32_t(top.x), int32_t(top.y)), draw_test::kWhite);
    const Location2 middle = faceToScreen(faceObliqueView(), Location3(1.0, 0.0, 1.0));
    // The corner rounds to (128, 44). The edge from it to (1, 0, 0) runs straight down the screen
    // to y 76.3, so (128, 47) is still on it, while the two other front edges leave the corner
    // upwards.
    EXPECT_EQ(picture.target.at(int32_t(std::lround(middle.x)), int32_t(std::lround(middle.y)) + 3), draw_test::kBlack)
        << "the edge between the two front side faces";
}

// Draws both boxes, the near one alone and the far one alone, then compares the pictures. Each
// drawing has its own scene, so no faces carry over, and the pictures are declared outside the
// blocks to outlive them.
TEST(FaceDrawing, ABoxBehindALargerOneShowsNothing)
{
    draw_test::Scene both(200, 120, kFaceGrey);
    draw_test::Scene nearOnly(200, 120, kFaceGrey);
    draw_test::Scene farOnly(200, 120, kFaceGrey);
    // The far box lies behind the near one along the viewing direction.
    const Location3 away(-1.5, 1.5, -1.5);
    auto farBox = [&](SceneFixture& f) {
        return addProjectedBox(f, Location3(0.3, 0.3, 0.3) + away, Location3(0.7, 0.7, 0.7) + away);
    };
    {
        SceneFixture f;
        f.scene->setSceneTransform(faceObliqueView());
        std::vector<Face*> faces = addProjectedBox(f, Location3(0, 0, 0), Location3(1, 1, 1));
        const std::vector<Face*> behind = farBox(f);
        // The far box last in the list: drawn in list order it would show.
        faces.insert(faces.end(), behind.begin(), behind.end());
        drawFacesOrdered(f, faces, both);
    }
    {
        SceneFixture f;
        f.scene->setSceneTransform(faceObliqueView());
        drawFacesOrdered(f, addProjectedBox(f, Location3(0, 0, 0), Location3(1, 1, 1)), nearOnly);
    }
    {
        SceneFixture f;
        f.scene->setSceneTransform(faceObliqueView());
        drawFacesOrdered(f, farBox(f), farOnly);
    }
    // Shows that the comparison below means something: a far box that never painted would also
    // leave both pictures equal.
    EXPECT_FALSE(farOnly.target.painted(kFaceGrey).empty()) << "alone the far box shows";
    EXPECT_EQ(both.target.painted(kFaceGrey), nearOnly.target.painted(kFaceGrey));
    // The painted areas could match with different colours inside, so the pixels are compared too.
    // This form of std::equal needs the second range to be at least as long; both pictures are 200
    // x 120.
    EXPECT_TRUE(std::equal(both.target.bitmap->pixels.begin(), both.target.bitmap->pixels.end(),
                           nearOnly.target.bitmap->pixels.begin()));
}

// Positive element lengths are dashes and negative ones gaps. Their total is divided over the 16
// bits of an OpenGL stipple pattern, and the size of one cell becomes the repeat factor.
TEST(Render3DStipple, DashesBecomeAPatternAndARepeatFactor)
{
    lineStyle dashed;
    lineStyleElement dash;
    dash.length = 28.8;
    dashed.addElement(dash);
    lineStyleElement gap;
    gap.length = -19.2;
    dashed.addElement(gap);
    // 48 units: cells of 3, the dash covering 9.6 of the 16 cells.
    const LineStipple stipple = computeLineStipple(&dashed, 5, 1.0, 1.0);
    EXPECT_TRUE(stipple.enabled);
    EXPECT_EQ(stipple.factor, 3);
    // The 9.6 cells round to 10, and the ten lowest bits set make 0x03FF. OpenGL uses the lowest
    // bit first, so the line starts with its dash.
    EXPECT_EQ(stipple.pattern, 0x03FF);
    // The scales stretch the pattern, not its bits.
    const LineStipple doubled = computeLineStipple(&dashed, 5, 2.0, 1.0);
    // At scale 2 the length is 96 and a cell 6, but the dash still covers 57.6 / 6 = 9.6 cells.
    EXPECT_EQ(doubled.factor, 6);
    EXPECT_EQ(doubled.pattern, 0x03FF);
    // Style 0 and plain styles are not stippled.
    EXPECT_FALSE(computeLineStipple(&dashed, 0, 1.0, 1.0).enabled);
    lineStyle plain;
    EXPECT_FALSE(computeLineStipple(&plain, 5, 1.0, 1.0).enabled);
    // All bits set is a solid line, so the pattern is harmless even if it is applied while
    // stippling is off.
    EXPECT_EQ(computeLineStipple(&plain, 5, 1.0, 1.0).pattern, 0xFFFF);
}

TEST(Render3DStipple, RasterCodesMapToLogicOperationsBothWays)
{
    EXPECT_EQ(glLogicOpForRasterCode(13), uint32_t(0x1503)) << "copy";
    EXPECT_EQ(glLogicOpForRasterCode(7), uint32_t(0x1506)) << "xor";
    EXPECT_EQ(glLogicOpForRasterCode(10), uint32_t(0x1509)) << "equiv (not-xor)";
    EXPECT_EQ(glLogicOpForRasterCode(1), uint32_t(0x1500)) << "clear";
    EXPECT_EQ(glLogicOpForRasterCode(16), uint32_t(0x150F)) << "set";
    // 0 and 17 lie just outside the codes 1 to 16. The result 0 cannot be mistaken for an
    // operation, as OpenGL's start at 0x1500.
    EXPECT_EQ(glLogicOpForRasterCode(0), 0u);
    EXPECT_EQ(glLogicOpForRasterCode(17), 0u);
    for (int code = 1; code <= 16; ++code) {
        // The round trip also proves that the 16 codes give 16 different operations: two codes
        // sharing one could not both come back.
        EXPECT_EQ(rasterCodeForGlLogicOp(glLogicOpForRasterCode(code)), code);
    }
}
