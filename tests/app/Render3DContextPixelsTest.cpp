// The OpenGL 3D drawing context, read back from what OpenGL drew in a small
// window: line widths from weights and the thick-lines setting, stipples from
// line styles starting at the low end of a dashed line, logic operations,
// points at their model position, polygons filled and outlined, and the
// scopes that put the context and the GL matrices back.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"
#include "view3d/LineRenderStrategy.h"
#include "view3d/Render3DContext.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderDisplayLists.h"
#include "view3d/RenderLineSetups.h"
#include "view3d/camera.h"

using testing_support::FlagPreferenceGuard;
using testing_support::IntPreferenceGuard;

namespace {

// Draws into the back buffer of a small window and reads pixels back, so the tests judge what
// reached OpenGL. The fixture gives each of its tests a new window, OpenGL context and pixel-sized
// projection; the tests then set attributes, draw, and sample single pixels or count the non-white
// ones. Line width, stipple and matrices are OpenGL's own state and outlast a Render3DContext, so
// what one leaves behind can reach the next in the same test. The line set-up tests that only read
// settings need no window.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
const rgbColor kPixelWhite(255, 255, 255);

wxGLAttributes contextPixelsAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

class Render3DContextPixels : public ::testing::Test {
protected:
    // The order matters: the canvas must be on screen before the OpenGL context can be made
    // current on it, and the gl calls need a current context. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "GL context", wxPoint(0, 0), wxSize(kWidth + 40, kHeight + 60));
        mCanvas = new wxGLCanvas(mFrame, contextPixelsAttributes(), wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight));
        mFrame->Show();
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return mCanvas->IsShownOnScreen(); }));
        mContext = std::make_unique<wxGLContext>(mCanvas);
        ASSERT_TRUE(mContext->IsOK());
        ASSERT_TRUE(mCanvas->SetCurrent(*mContext));
        glViewport(0, 0, kWidth, kHeight);
        // Drawing and reading use the same buffer and nothing swaps, so a test sees its pixels at
        // once. After a swap the back buffer's content would be undefined.
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        // Device pixels: model (x, y, z) goes to OpenGL as (x, z, -y), which
        // the modelview turns back, so model x and y are the pixel position.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with the origin at the bottom left, so a coordinate such as 20.5
        // is the centre of pixel 20. The wide depth range keeps points with a model z other than 0
        // from being clipped.
        glOrtho(0, kWidth, 0, kHeight, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        // Stored column by column, as OpenGL reads it. Model (10, 20, 5) is sent as (10, 5, -20),
        // and this matrix turns that into (10, 20, 5) again.
        const double backToModel[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
        glLoadMatrixd(backToModel);
        // Several tests draw twice at the same place and depth; OpenGL's default depth comparison
        // would drop the second drawing.
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        // The OpenGL context goes before the window it was made for. The null check covers a SetUp
        // that stopped before the frame existed.
        mContext.reset();
        if (mFrame != nullptr) {
            mFrame->Destroy();
            // Destroy only marks the frame for deletion, which happens once events are processed.
            // The condition never holds, so events are pumped until the limit of 50 runs out.
            testing_support::pumpEventsUntil([] { return false; }, 50);
        }
    }

    // The pixel at (x, y), y counted up from the bottom as OpenGL does.
    rgbColor pixel(int x, int y) const
    {
        glFinish();
        std::array<unsigned char, 4> value{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, value.data());
        return rgbColor(value[0], value[1], value[2]);
    }

    // The pixels of the columns from x on (all of them without a count)
    // that are not white.
    int painted(int x = 0, int columns = kWidth) const
    {
        glFinish();
        std::vector<unsigned char> values(size_t(columns) * kHeight * 4);
        // The buffer has no room for padding between rows. A single column has rows of 4 bytes,
        // which an alignment of 8 would spread to 8 bytes and write past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, 0, columns, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, values.data());
        int count = 0;
        for (size_t i = 0; i < values.size(); i += 4) {
            // One channel below 255 is enough to count a pixel, so partly covered pixels count
            // too. Alpha is ignored.
            count += values[i] != 255 || values[i + 1] != 255 || values[i + 2] != 255 ? 1 : 0;
        }
        return count;
    }
    int paintedInColumn(int x) const { return painted(x, 1); }

    // Model points (x, y) and 2D points alike at their pixel position.
    static void drawIn2D()
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    wxFrame* mFrame = nullptr;
    wxGLCanvas* mCanvas = nullptr;
    std::unique_ptr<wxGLContext> mContext;
};

// A style of one dash over 60 % and a gap over 40 % of 32 device units at the
// context's style scale of 96: a factor of 2 and the lowest ten bits set.
lineStyleList dashStyles()
{
    lineStyleList styles;
    lineStyle solid;
    lineStyleElement whole;
    whole.length = 0.1;
    solid.addElement(whole);
    styles.addLineStyle(solid);
    lineStyle dashed;
    lineStyleElement dash;
    // At scale 96 the dash is 19.2 units and the gap 12.8, together 32. A stipple pattern has 16
    // bits, so each bit stands for 2 pixels; the dash's share of 9.6 bits rounds to 10, which
    // draws 20 pixels and leaves out 12.
    dash.length = 19.2 / 96.0;
    dashed.addElement(dash);
    lineStyleElement gap;
    gap.length = -12.8 / 96.0;
    dashed.addElement(gap);
    dashed.setSolid(false);
    // The tests select styles by index: the solid one added first is 0, the dashed one 1.
    EXPECT_EQ(styles.addLineStyle(dashed), 1);
    return styles;
}

} // namespace

TEST_F(Render3DContextPixels, WidthsFollowWeightsOnlyWithThickLines)
{
    // The guard must come before the context, which takes the flag over when it is constructed. A
    // later change goes through setThickLines, as below.
    const FlagPreferenceGuard thin(kPrefThickLines, false);
    Render3DContext context;
    EXPECT_FALSE(context.isThickLines()) << "read at construction";
    context.setColor(rgbColor(0, 0, 0));
    context.setLineWeight(5);
    EXPECT_EQ(context.displayLineWidth(), 1.0);
    context.drawLine3D(Location3(10.5, 20.5, 0), Location3(40.5, 20.5, 0));
    EXPECT_EQ(paintedInColumn(25), 1) << "thick lines off: one pixel whatever the weight";

    context.setThickLines(true);
    context.drawLine3D(Location3(50.5, 20.5, 0), Location3(80.5, 20.5, 0));
    // A width of 5 around y = 20.5 covers rows 18 to 22.
    EXPECT_EQ(paintedInColumn(65), 5);
    EXPECT_EQ(pixel(65, 20), rgbColor(0, 0, 0));

    // The minimum display weight is the least width with thick lines.
    const IntPreferenceGuard minimum(kPrefMinimumDisplayLineWeight, 3);
    const FlagPreferenceGuard thick(kPrefThickLines, true);
    Render3DContext second;
    EXPECT_TRUE(second.isThickLines());
    second.setLineWeight(1);
    // Weight 1 lies below the minimum of 3, so the minimum wins. With the scale of 4 the weight
    // gives 4, which is above the minimum and is used as it is.
    EXPECT_EQ(second.displayLineWidth(), 3.0);
    second.setLineWeightScale(4.0);
    EXPECT_EQ(second.displayLineWidth(), 4.0);
    // With unit weights the 9 set next counts as 1, so the width is 1 x 4 = 4 and not 36.
    second.setUnitWeights(true);
    second.setLineWeight(9);
    EXPECT_EQ(second.displayLineWidth(), 4.0) << "unit weights: one weight unit";
}

TEST_F(Render3DContextPixels, WidthsAreSentOnlyWhenStale)
{
    const FlagPreferenceGuard thick(kPrefThickLines, true);
    Render3DContext context;
    context.setLineWeight(3);
    context.drawLine3D(Location3(10.5, 20.5, 0), Location3(40.5, 20.5, 0));
    // Another width set behind the context's back stays: the same weight
    // again is no change, so nothing is sent.
    glLineWidth(7.0f);
    context.setLineWeight(3);
    context.drawLine3D(Location3(50.5, 30.5, 0), Location3(80.5, 30.5, 0));
    EXPECT_EQ(paintedInColumn(25), 3);
    EXPECT_EQ(paintedInColumn(65), 7);
    context.setLineWeight(2);
    // The line of width 7 covers rows 27 to 33 at this same place. Left standing, it would still
    // be counted and hide the new width of 2.
    glClear(GL_COLOR_BUFFER_BIT);
    context.drawLine3D(Location3(50.5, 30.5, 0), Location3(80.5, 30.5, 0));
    EXPECT_EQ(paintedInColumn(65), 2) << "a new weight is sent";
}

TEST_F(Render3DContextPixels, DashedLinesAreStippledFromTheirLowEnd)
{
    const FlagPreferenceGuard thin(kPrefThickLines, false);
    // Declared before the context, which gets only a pointer to it, so the list is still alive
    // when the context is destroyed.
    const lineStyleList styles = dashStyles();
    Render3DContext context;
    context.setLineStyles(&styles);
    context.setLineStyle(1);
    // Given from right to left: drawn from x = 4, the pattern of 20 pixels
    // drawn and 12 left out starting there.
    context.drawLine3D(Location3(68.5, 20.5, 0), Location3(4.5, 20.5, 0));
    for (int x = 4; x < 68; ++x) {
        // Position within the 32-pixel period, counted from the low end: x = 23 gives 19, the last
        // pixel of the dash, and x = 36 gives 0, the start of the second dash.
        const int along = (x - 4) % 32;
        if (along == 0 || along == 19 || along == 20 || along == 31) {
            continue; // the ends of a dash
        }
        EXPECT_EQ(pixel(x, 20) != kPixelWhite, along < 20) << "x " << x;
    }
    // Falling in y, the line is drawn from its low end too: up from y = 4.
    context.drawLine3D(Location3(80.5, 60.5, 0), Location3(80.5, 4.5, 0));
    // With the pattern starting at y = 4, y = 22 is 18 along and drawn, y = 26 is 22 along and in
    // the gap, and y = 54 is 50 along, 18 into the second period, and drawn again. The samples
    // keep clear of the dash ends.
    for (const auto& [y, drawn] : {std::pair{8, true}, {22, true}, {26, false}, {34, false}, {38, true},
                                   {54, true}, {57, false}, {59, false}}) {
        EXPECT_EQ(pixel(80, y) != kPixelWhite, drawn) << "y " << y;
    }
    EXPECT_EQ(glIsEnabled(GL_LINE_STIPPLE), GL_TRUE);
    context.setLineStyle(0);
    EXPECT_EQ(glIsEnabled(GL_LINE_STIPPLE), GL_TRUE) << "state is sent with the next line";
    context.drawLine3D(Location3(70.5, 40.5, 0), Location3(4.5, 40.5, 0));
    EXPECT_EQ(glIsEnabled(GL_LINE_STIPPLE), GL_FALSE);
    // The range stays inside both ends of the line, where OpenGL's rules decide whether the end
    // pixel is lit.
    for (int x = 5; x < 69; ++x) {
        EXPECT_NE(pixel(x, 40), kPixelWhite) << "style 0 is solid, x " << x;
    }
}

TEST_F(Render3DContextPixels, LogicOperationsCombineWithWhatIsDrawn)
{
    Render3DContext context;
    context.clearToColor(rgbColor(255, 0, 255));
    EXPECT_EQ(pixel(1, 1), rgbColor(255, 0, 255));
    EXPECT_EQ(context.getLogicOp(), 13);
    // setLogicOp returns the operation in force before the call, so a caller can put it back.
    EXPECT_EQ(context.setLogicOp(7), 13);
    // Checked without a line in between: unlike the line style, the logic operation reaches OpenGL
    // at once.
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_TRUE);
    context.setColor(rgbColor(0, 255, 0));
    context.drawLine3D(Location3(10.5, 20.5, 0), Location3(40.5, 20.5, 0));
    // Channel by channel, (255, 0, 255) xor (0, 255, 0) gives 255 three times. Applying the green
    // again takes it out.
    EXPECT_EQ(pixel(25, 20), rgbColor(255, 255, 255)) << "xor of magenta and green";
    context.drawLine3D(Location3(10.5, 20.5, 0), Location3(40.5, 20.5, 0));
    EXPECT_EQ(pixel(25, 20), rgbColor(255, 0, 255)) << "xor twice leaves the background";
    EXPECT_EQ(context.setLogicOp(40), 7) << "a code outside 1 to 16 changes nothing";
    EXPECT_EQ(context.getLogicOp(), 7);
    EXPECT_EQ(context.setLogicOp(6), 7);
    context.drawLine3D(Location3(10.5, 30.5, 0), Location3(40.5, 30.5, 0));
    EXPECT_EQ(pixel(25, 30), rgbColor(0, 255, 0)) << "invert, whatever the colour";
    EXPECT_EQ(context.setLogicOp(13), 6);
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE) << "copy switches the logic operation off";
    context.setColor(rgbColor(0, 0, 255));
    context.drawLine3D(Location3(10.5, 30.5, 0), Location3(40.5, 30.5, 0));
    // Only a plain copy gives this blue over the green: xor would give (0, 255, 255) and invert
    // (255, 0, 255).
    EXPECT_EQ(pixel(25, 30), rgbColor(0, 0, 255));
}

TEST_F(Render3DContextPixels, PointsLandAtTheirModelPositionInTheirSize)
{
    const FlagPreferenceGuard thick(kPrefThickLines, true);
    Render3DContext context;
    context.setColor(rgbColor(200, 0, 0));
    context.setLineWeight(3);
    // Model z is depth in this view, so the values 5 and -7 must not shift the points. Weight 3
    // makes the first cover x 19 to 21 and y 29 to 31; the two lie apart, so the count is 9 + 9.
    context.drawPoints3D({Location3(20.5, 30.5, 5.0), Location3(60.5, 10.5, -7.0)});
    EXPECT_EQ(painted(), 18) << "two points of 3 x 3 pixels";
    for (const auto& [x, y] : {std::pair{20, 30}, {19, 29}, {21, 31}, {60, 10}, {59, 11}}) {
        EXPECT_EQ(pixel(x, y), rgbColor(200, 0, 0)) << x << ", " << y;
    }
}

TEST_F(Render3DContextPixels, PolygonsFillThenOutlineUnlessSuppressed)
{
    const FlagPreferenceGuard thin(kPrefThickLines, false);
    Render3DContext context;
    drawIn2D();
    context.setColor(rgbColor(0, 0, 255));
    const std::vector<Location2> square = {Location2(10.5, 10.5), Location2(40.5, 10.5), Location2(40.5, 40.5),
                                           Location2(10.5, 40.5)};
    {
        const FillColorScope fill(context, rgbColor(255, 0, 0));
        context.fillPolygon2D(square);
    }
    EXPECT_EQ(context.getFillColor(), rgbColor(0, 0, 0)) << "the fill colour is put back";
    EXPECT_EQ(pixel(25, 25), rgbColor(255, 0, 0));
    // The vertices lie on pixel centres, so the outline runs over the border of the fill. It has
    // to be drawn after the fill, or red could cover it.
    EXPECT_EQ(pixel(25, 10), rgbColor(0, 0, 255)) << "the outline in the line colour";
    // The left edge joins the last vertex to the first; the list does not repeat the first vertex.
    EXPECT_EQ(pixel(10, 25), rgbColor(0, 0, 255)) << "the closing edge";

    const std::vector<Location2> second = {Location2(50.5, 10.5), Location2(80.5, 10.5), Location2(80.5, 40.5),
                                           Location2(50.5, 40.5)};
    {
        const DrawingSuppressionScope suppressed(context, true);
        const FillColorScope fill(context, rgbColor(0, 160, 0));
        context.fillPolygon2D(second);
        context.drawLine2D(Location2(50.5, 50.5), Location2(80.5, 50.5));
        context.drawLine3D(Location3(50.5, 55.5, 0), Location3(80.5, 55.5, 0));
    }
    EXPECT_FALSE(context.isDrawingSuppressed());
    EXPECT_EQ(pixel(65, 25), rgbColor(0, 160, 0)) << "suppression leaves the fill";
    for (const int y : {10, 40}) {
        // Whether the fill itself reaches these border pixels is left open, so the check only
        // rules out the blue of an outline.
        EXPECT_NE(pixel(65, y), rgbColor(0, 0, 255)) << "but no outline, y " << y;
    }
    EXPECT_NE(pixel(80, 25), rgbColor(0, 0, 255));
    EXPECT_EQ(pixel(65, 50), kPixelWhite) << "and no lines";
    EXPECT_EQ(pixel(65, 55), kPixelWhite);
}

TEST_F(Render3DContextPixels, ScopesPutBackWhatTheyChanged)
{
    Render3DContext context;
    context.setLineStyle(2);
    context.setLineWeight(4);
    context.setColor(rgbColor(10, 20, 30));
    {
        const LineAttributeScope attributes(context, 5, 6.0, rgbColor(1, 2, 3));
        EXPECT_EQ(context.getLineStyle(), 5);
        EXPECT_EQ(context.getLineWeight(), 6) << "a weight scale of 1";
        EXPECT_EQ(context.getColor(), rgbColor(1, 2, 3));
    }
    EXPECT_EQ(context.getLineStyle(), 2);
    EXPECT_EQ(context.getLineWeight(), 4);
    EXPECT_EQ(context.getColor(), rgbColor(10, 20, 30));

    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    // Taken before the scope begins, as the reference for the comparison after it ends.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    {
        const GLMatrixScope matrices;
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // The scope leaves the modelview matrix selected, which the glLoadIdentity that follows
        // relies on. Both matrices are then replaced, so restoring just one would be noticed.
        EXPECT_EQ(mode, GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Turned a quarter about (32, 32): a pixel at (42, 32) lands at (32, 42).
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        context.rotateAbout(Location2(32, 32), 3.141592653589793 / 2);
        context.drawPixel(Location2(42.25, 32.25), rgbColor(0, 90, 0));
    }
    EXPECT_EQ(pixel(32, 42), rgbColor(0, 90, 0));
    EXPECT_EQ(pixel(42, 32), kPixelWhite);
    std::array<double, 16> after{};
    glGetDoublev(GL_MODELVIEW_MATRIX, after.data());
    // An exact comparison of doubles: the saved matrices must come back unchanged, which undoing
    // the rotation by calculation need not achieve.
    EXPECT_EQ(after, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, after.data());
    EXPECT_EQ(after, projection);
    EXPECT_THROW(context.getContext(), std::exception);
}

TEST_F(Render3DContextPixels, AnOperationsOpenGLErrorsAreReportedOnceAtTheEndOfItsScope)
{
    // The internal error names its trace number in its text.
    const char* const kScopeGLError = "314007871";
    const auto current = [this] { return mCanvas->SetCurrent(*mContext); };
    const testing_support::ReportWatch watch(true);
    // Two errors inside one operation: one report when its scope ends.
    {
        const ScopedGLContext scope(current);
        ASSERT_TRUE(scope.isCurrent());
        // Neither call accepts this value, so both raise an invalid-enum error and change no other
        // state. OpenGL keeps the error until glGetError reads it, which lets the scope find it at
        // its end.
        glEnable(GL_TEXTURE_ENV);
        glMatrixMode(GL_TEXTURE_ENV);
        EXPECT_EQ(watch.count(kScopeGLError), 0) << "nothing before the scope ends";
    }
    EXPECT_EQ(watch.count(kScopeGLError), 1);
    // An error left before the scope began is not the operation's, and a
    // clean operation reports nothing.
    ASSERT_TRUE(current());
    // This error is pending when the next scope begins. The scope must clear it on entry, or it
    // would be taken for the operation's own and raise the count to 2.
    glEnable(GL_TEXTURE_ENV);
    {
        const ScopedGLContext scope(current);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    EXPECT_EQ(watch.count(kScopeGLError), 1);
    // glGetError needs a current context, so it is made current again whatever the scope left
    // behind.
    ASSERT_TRUE(current());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the scope read the error flag";
}

TEST(RenderLineSetups, WithoutACameraGlassHouseIsBlueAndTheOthersBlackOfWidth2)
{
    const LineViewState view;
    struct Case {
        int32_t technique;
        std::array<float, 3> colour;
        bool handDrawn;
    } cases[] = {
        {1, {0, 0, 1}, false},
        {4, {0, 0, 0}, false},
        {7, {0, 0, 0}, true},
        {8, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // A null camera is allowed and selects the built-in colour and width.
        const std::unique_ptr<Render3DContextLineSetup> setup = makeLineSetup(c.technique, nullptr, view);
        ASSERT_NE(setup, nullptr) << c.technique;
        EXPECT_EQ(setup->getLineWidth(), 2.0) << c.technique;
        EXPECT_EQ(setup->getLineColor(), c.colour) << c.technique;
        const std::unique_ptr<LineRenderStrategy> strategy = setup->makeLineStrategy();
        EXPECT_EQ(dynamic_cast<HandDrawnLines*>(strategy.get()) != nullptr, c.handDrawn) << c.technique;
        // The two casts together show that the strategy is of exactly one of the two kinds.
        EXPECT_EQ(dynamic_cast<NormalLines*>(strategy.get()) != nullptr, !c.handDrawn) << c.technique;
    }
    // Codes without a line set-up give null and not a default one, so a caller has to test the
    // result.
    for (const int32_t none : {0, 2, 3, 5, 6, 9, -1}) {
        EXPECT_EQ(makeLineSetup(none, nullptr, view), nullptr) << none;
    }
}

TEST(RenderLineSetups, ACamerasTechniqueSettingsGiveWidthColourAndStrokes)
{
    camera settings(nullptr);
    // A reference into the camera, so the values written below are what the set-ups read. Each
    // set-up takes its width from a block of its own: the Gooch one from params4, the watercolor
    // one from params5 and the line drawing one from params6.
    camera::TechniqueBlocks& blocks = settings.getTechniqueBlocks();
    blocks.glassHouse.second = 3.5;
    blocks.glassHouse.color = {1.0f, 0.5f, 0.0f};
    // This width is stored as an integer and comes out as 5.0.
    blocks.params4.raw[0] = 5;
    blocks.params5.value = 4.0f;
    blocks.params6.value = 6.0f;
    // The third entry is the density, kept apart from the width in value.
    blocks.params6.values[2] = 0.25;
    blocks.params6.color = {0.0f, 1.0f, 0.0f};
    const LineViewState view;
    EXPECT_EQ(GlassHouseLineSetup(&settings).getLineWidth(), 3.5);
    EXPECT_EQ(GlassHouseLineSetup(&settings).getLineColor(), (std::array<float, 3>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(GoochLineSetup(&settings).getLineWidth(), 5.0);
    EXPECT_EQ(WatercolorLineSetup(&settings, view).getLineWidth(), 4.0);
    const LineDrawingLineSetup drawing(&settings, view);
    EXPECT_EQ(drawing.getLineWidth(), 6.0);
    EXPECT_EQ(drawing.getDensity(), 0.25);
    EXPECT_EQ(drawing.getLineColor(), (std::array<float, 3>{0.0f, 1.0f, 0.0f}));
}

TEST_F(Render3DContextPixels, ASetUpMakesSolidThickLinesOfItsColourThroughItsStrategy)
{
    const testing_support::PreferencesGuard preferences;
    // Thick lines are off beforehand, so finding them on below shows that applyTo switched them
    // on. The line style 3 serves the same purpose.
    getPrefMgr().setFlag(kPrefThickLines, false);
    {
        Render3DContext context;
        context.setLineStyle(3);
        GlassHouseLineSetup(nullptr).applyTo(context);
        EXPECT_EQ(context.getLineStyle(), 0);
        EXPECT_TRUE(context.isThickLines());
        EXPECT_EQ(context.getColor(), rgbColor(0, 0, 255));
        EXPECT_FALSE(context.drawsInColor());
        ASSERT_NE(context.getLineStrategy(), nullptr);
        // Whole coordinates put the line on the border between two pixel rows, so a width of 2
        // fills exactly rows 19 and 20.
        context.drawLine3D(Location3(10, 20, 0), Location3(50, 20, 0));
        // The strategy holds the line until it is flushed.
        EXPECT_FALSE(context.getLineStrategy()->pending().empty());
        // The pixels can be checked only after the inner block, because the context's destruction
        // flushes the strategy.
        EXPECT_EQ(painted(), 0);
    }
    // The context's end drew it, blue and two pixels wide.
    EXPECT_EQ(pixel(30, 20), rgbColor(0, 0, 255));
    EXPECT_EQ(paintedInColumn(30), 2);
}

// The surface counts of display lists take the list OpenGL is compiling.
TEST_F(Render3DContextPixels, SurfaceCountsGoToTheListBeingCompiled)
{
    SurfaceCounts counts;
    EXPECT_EQ(counts.countOf(0), 0);
    EXPECT_EQ(counts.total(), 0);
    counts.addToCompilingList(2);
    EXPECT_EQ(counts.countOf(0), 2) << "no list being compiled: list 0";
    const GLuint list = glGenLists(1);
    ASSERT_NE(list, 0u);
    // From here to glEndList OpenGL reports this list as the one being compiled. The counting is
    // no OpenGL command, so it takes effect at once and is not recorded in the list.
    glNewList(list, GL_COMPILE);
    counts.addToCompilingList(3);
    counts.addToCompilingList(4);
    glEndList();
    glDeleteLists(list, 1);
    // The calls add up, 3 + 4, and the count outlives the deletion of the list. Whoever deletes a
    // list must reset its count, as OpenGL may hand out the same number again.
    EXPECT_EQ(counts.countOf(list), 7);
    EXPECT_EQ(counts.countOf(0), 2);
    EXPECT_EQ(counts.countOf(list + 1), 0) << "a list never counted";
    EXPECT_EQ(counts.total(), 9);
    // A reset drops the count of one list: 9 - 7 leaves the 2 of list 0, which clear then removes.
    counts.reset(list);
    EXPECT_EQ(counts.countOf(list), 0);
    EXPECT_EQ(counts.total(), 2);
    counts.clear();
    EXPECT_EQ(counts.total(), 0);
}
