#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "draw/DrawFixture.h"
#include "edit/edit.h"
#include "edit/edit2DBox.h"
#include "edit/EditInfo.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "draw/windContext.h"
#include "document/plan.h"
#include "edit/editHandle.h"
#include "host/WindowCursor.h"

namespace {

using draw_test::Scene;
using draw_test::kBlack;
using draw_test::kWhite;
using draw_test::rgb;
using edittest::EditFixture;
using edittest::RecordingBehavior;
using EditFeedbackPixels = std::set<std::pair<int32_t, int32_t>>;

// Handle size 4 and tolerance 2 + 4 = 6 pixels.
class HandleTest : public ::testing::Test {
protected:
    HandleTest()
    {
        getPrefMgr().values().setInt(133, 4);
        getPrefMgr().values().setInt(164, 2);
        getPrefMgr().setColor(77, rgbColor(255, 0, 0));
        getPrefMgr().setColor(138, rgbColor(0, 255, 0));
        getPrefMgr().setColor(185, rgbColor(0, 0, 255));
        getPrefMgr().setFlag(229, false);
    }

    static editHandle handleAt(double x, double y, int32_t shape = kHandleShapeRectangle)
    {
        editHandle handle;
        handle.devicePoint = Location2(x, y);
        handle.shape = shape;
        return handle;
    }

    testing_support::PreferencesGuard mPreferences;
    testing_support::KeyStateGuard mKeys;
    std::vector<std::string> mStatus;
    testing_support::HookGuard<StatusTextSink> mStatusSink{
        setStatusTextSink, [this](const std::string& text) { mStatus.push_back(text); }};
};

struct HitCase {
    const char* name;
    int32_t shape;
    bool hidden;
    int x;
    int y;
    bool hit;
};

class HandleHitTest : public HandleTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HandleHitTest, PressGrabsTheHandleWithinTheTolerance)
{
    const HitCase& c = GetParam();
    editHandle handle = handleAt(100.0, 80.0, c.shape);
    handle.hidden = c.hidden;
    EXPECT_EQ(handle.hitTest(c.x, c.y), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandleHitTest,
    ::testing::Values(HitCase{"Centre", 1, false, 100, 80, true}, HitCase{"ExactlyAtTolerance", 1, false, 106, 86, true},
                      HitCase{"AtToleranceBelowLeft", 1, false, 94, 74, true},
                      HitCase{"OnePastInX", 1, false, 107, 80, false}, HitCase{"OnePastInY", 1, false, 100, 73, false},
                      HitCase{"CoveredNeverHit", 10, false, 100, 80, false},
                      HitCase{"WholeWindowHitAnywhere", 11, false, 0, 0, true},
                      HitCase{"HiddenStillHit", 1, true, 105, 85, true},
                      HitCase{"OtherShapeSameTolerance", 4, false, 106, 74, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleTest, HitShowsTheHandlesCursorAndPrompt)
{
    editHandle handle = handleAt(10.0, 10.0);
    handle.cursorId = 5;
    handle.promptId = 3170;
    ASSERT_TRUE(handle.hitTest(12, 12));
    EXPECT_EQ(host::getWindowCursor(), 5);
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "Plan View");
    host::setWindowCursor(0);
    EXPECT_FALSE(handle.hitTest(40, 40));
    EXPECT_EQ(host::getWindowCursor(), 0);
    // A handle without a prompt (the whole window's) shows nothing: what the
    // status bar shows stays.
    const size_t shown = mStatus.size();
    editHandle window = handleAt(10.0, 10.0, 11);
    window.promptId = 0;
    ASSERT_TRUE(window.hitTest(300, 300));
    EXPECT_EQ(mStatus.size(), shown) << mStatus.back();
}

struct CursorCase {
    const char* name;
    double degreesFromVertical;
    int32_t cursor;
};

class DirectionCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(DirectionCursorTest, DirectionOnScreenChoosesTheSizeCursor)
{
    const double a = GetParam().degreesFromVertical * M_PI / 180.0;
    EXPECT_EQ(cursorForDeviceDirection(Vector2(std::sin(a), std::cos(a))), GetParam().cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectionCursorTest,
                         ::testing::Values(CursorCase{"Vertical", 0.0, 3}, CursorCase{"AtTheLimit", 22.5, 3},
                                           CursorCase{"PastTheLimit", 22.6, 5}, CursorCase{"Diagonal", 45.0, 5},
                                           CursorCase{"OtherDiagonal", -45.0, 6}, CursorCase{"Horizontal", 90.0, 4},
                                           CursorCase{"NearHorizontal", 68.0, 4}, CursorCase{"Upwards", 180.0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

class DuplicateHandleTest : public EditFixture {};

TEST_F(DuplicateHandleTest, LaterHandleOnAnEarlierOneIsCovered)
{
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    auto first = std::make_unique<RecordingBehavior>(mLog);
    first->addHandle(0.0, 0.0, kHandleShapeWholeWindow);
    first->addHandle(100.0, 100.0);
    auto second = std::make_unique<RecordingBehavior>(mLog);
    second->addHandle(105.0, 100.0); // closer than 1.5 x 4
    second->addHandle(106.0, 100.0); // exactly 6: apart from the first, on the one before
    second->addHandle(100.0, 112.0); // apart
    RecordingBehavior* later = second.get();
    mEdit->pushBehavior(std::move(first));
    mEdit->pushBehavior(std::move(second));
    mEdit->markDuplicateHandles();
    std::vector<int32_t> shapes;
    for (const auto& behavior : mEdit->getBehaviors()) {
        for (const editHandle& handle : behavior->getHandles()) {
            shapes.push_back(handle.shape);
        }
    }
    EXPECT_EQ(shapes, (std::vector<int32_t>{11, 1, 10, 1, 1}));
    // The covered handle is not hit although the press is on it.
    EXPECT_FALSE(later->getHandles()[0].hitTest(105, 100));
    EXPECT_TRUE(later->getHandles()[1].hitTest(106, 100));
}

// A behaviour whose handles are given, drawn through drawHandles.
class HandleDrawTest : public HandleTest {
protected:
    EditFeedbackPixels drawn(const editHandle& handle)
    {
        Scene scene;
        std::vector<std::string> log;
        RecordingBehavior behavior(log);
        behavior.handles().push_back(handle);
        behavior.drawHandles(scene.context);
        mLast = scene.target.bitmap->pixels;
        mWidth = scene.target.bitmap->width;
        return scene.target.painted();
    }
    // The handle alone with a one-pixel blue pen and a green brush.
    EditFeedbackPixels drawnPlain(const editHandle& handle)
    {
        Scene scene;
        {
            drawingContext::penSelector pen(scene.context, host::PenStyle::Solid, 1, rgbColor(0, 0, 255));
            drawingContext::brushSelector brush(scene.context, rgbColor(0, 255, 0));
            handle.draw(scene.context);
        }
        mLast = scene.target.bitmap->pixels;
        mWidth = scene.target.bitmap->width;
        return scene.target.painted();
    }
    uint32_t at(int x, int y) const { return mLast[size_t(y) * size_t(mWidth) + size_t(x)]; }

    std::vector<uint32_t> mLast;
    int mWidth = 0;
};

// The smallest box around the pixels: left, top, right, bottom (inclusive).
std::vector<int> extentOf(const EditFeedbackPixels& pixels)
{
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (const auto& [x, y] : pixels) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return std::vector<int>{minX, minY, maxX, maxY};
}

TEST_F(HandleDrawTest, RectangleHandleCoversItsBoxWithABlackCentre)
{
    const EditFeedbackPixels pixels = drawnPlain(handleAt(50.0, 40.0));
    ASSERT_FALSE(pixels.empty());
    // (x - s, y - s) to (x + s + 2, y + s + 2), right and bottom exclusive.
    EXPECT_EQ(extentOf(pixels), (std::vector<int>{46, 36, 55, 45}));
    EXPECT_EQ(pixels.size(), 100u);
    EXPECT_EQ(at(50, 40), kBlack);
    EXPECT_EQ(at(46, 40), rgb(0, 0, 255));
    EXPECT_EQ(at(55, 45), rgb(0, 0, 255));
    EXPECT_EQ(at(52, 42), rgb(0, 255, 0));
}

TEST_F(HandleDrawTest, OrientedHandleLiesAlongItsRayOnScreen)
{
    const auto extent = extentOf;
    editHandle handle = handleAt(50.0, 40.0, 5);
    handle.length = 10.0;
    // Along x: (x - s, y - e) to (x + s + 2, y + e + 2), right and bottom
    // exclusive.
    handle.direction = Vector2(1.0, 0.0);
    EXPECT_EQ(extent(drawnPlain(handle)), (std::vector<int>{46, 38, 55, 43}));
    EXPECT_EQ(at(50, 40), kBlack);
    // Along y, and steeper than 45 degrees: the tall form.
    handle.direction = Vector2(0.5, 1.0);
    EXPECT_EQ(extent(drawnPlain(handle)), (std::vector<int>{48, 36, 53, 45}));
    // Below the 0.707 sine the flat form.
    handle.direction = Vector2(1.0, 0.9);
    EXPECT_EQ(extent(drawnPlain(handle)), (std::vector<int>{46, 38, 55, 43}));
}

TEST_F(HandleDrawTest, HandlesAreDrawnInTheMovingAndFillColours)
{
    drawn(handleAt(50.0, 40.0));
    EXPECT_EQ(at(46, 40), rgb(255, 0, 0));
    EXPECT_EQ(at(52, 42), rgb(0, 255, 0));
    EXPECT_EQ(at(50, 40), kBlack);
}

TEST_F(HandleDrawTest, XorFeedbackUsesTheComplements)
{
    getPrefMgr().setFlag(229, true);
    drawn(handleAt(50.0, 40.0));
    EXPECT_EQ(at(46, 40), rgb(0, 255, 255));
    EXPECT_EQ(at(52, 42), rgb(255, 0, 255));
    EXPECT_EQ(at(50, 40), kBlack);
}

TEST_F(HandleDrawTest, HiddenCoveredAndWholeWindowHandlesAreNotDrawn)
{
    editHandle hidden = handleAt(50.0, 40.0);
    hidden.hidden = true;
    EXPECT_TRUE(drawn(hidden).empty());
    EXPECT_TRUE(drawn(handleAt(50.0, 40.0, kHandleShapeCovered)).empty());
    EXPECT_TRUE(drawn(handleAt(50.0, 40.0, kHandleShapeWholeWindow)).empty());
}

TEST_F(HandleDrawTest, EveryDrawnShapeSetsItsCentreBlackInsideItsBox)
{
    for (const int32_t shape : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const EditFeedbackPixels pixels = drawn(handleAt(60.0, 50.0, shape));
        EXPECT_FALSE(pixels.empty()) << shape;
        EXPECT_EQ(at(60, 50), kBlack) << shape;
        for (const auto& [x, y] : pixels) {
            // No shape reaches beyond 2s + 2 pixels from its centre.
            EXPECT_LE(std::abs(x - 60), 10) << shape;
            EXPECT_LE(std::abs(y - 50), 10) << shape;
        }
    }
}

class RubberBandTest : public HandleTest {};

TEST_F(RubberBandTest, EqualCornersDrawNothing)
{
    Scene scene;
    edit2DBox box;
    box.kind = 359;
    box.corner1 = box.corner2 = Location2(30, 30);
    box.drawObject(scene.context);
    EXPECT_TRUE(scene.target.painted().empty());
}

TEST_F(RubberBandTest, SelectionBoxDraggedEitherWayDrawsTheSameRectangle)
{
    Scene leftToRight;
    Scene rightToLeft;
    edit2DBox box;
    box.kind = 359;
    box.corner1 = Location2(20, 15);
    box.corner2 = Location2(80, 60);
    box.drawObject(leftToRight.context);
    std::swap(box.corner1, box.corner2);
    box.drawObject(rightToLeft.context);
    const EditFeedbackPixels pixels = leftToRight.target.painted();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels, rightToLeft.target.painted());
    EXPECT_EQ(pixels.begin()->first, 20);
    EXPECT_EQ(pixels.rbegin()->first, 79);
    const IntRect r = box.getRect();
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{20, 15, 80, 60}));
}

struct BoxCase {
    const char* name;
    int32_t kind;
    Vector2 offset;
};

class RubberBandTwiceTest : public RubberBandTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RubberBandTwiceTest, DrawnTwiceTheBufferIsUnchanged)
{
    Scene scene;
    // A background with some of every kind of pixel.
    for (size_t i = 0; i < scene.target.bitmap->pixels.size(); ++i) {
        scene.target.bitmap->pixels[i] = static_cast<uint32_t>((i * 2654435761u) & 0x00FFFFFFu);
    }
    const std::vector<uint32_t> before = scene.target.bitmap->pixels;
    edit2DBox box;
    box.kind = GetParam().kind;
    box.offset = GetParam().offset;
    box.corner1 = Location2(30, 20);
    box.corner2 = Location2(150, 90);
    box.drawObject(scene.context);
    EXPECT_NE(scene.target.bitmap->pixels, before);
    box.drawObject(scene.context);
    EXPECT_EQ(scene.target.bitmap->pixels, before);
    EXPECT_EQ(scene.context.getRasterOp(), host::RasterOp::CopyPen);
}

INSTANTIATE_TEST_SUITE_P(Cases, RubberBandTwiceTest,
                         ::testing::Values(BoxCase{"ZoomBox", 401, Vector2()}, BoxCase{"SelectBox", 359, Vector2()},
                                           BoxCase{"Line", 0, Vector2()}, BoxCase{"OrientedBox", 0, Vector2(6, -9)}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The box around a selection of several objects -----------------------------------------

// An object that spans a box of its own and draws nothing when selected: the
// ink in the window is the selection's box alone.
class SpanObject : public edittest::CopyableObject {
public:
    SpanObject(const Location3& low, const Location3& high) : mLow(low), mHigh(high) {}
    lobject* clone() const override { return new SpanObject(*this); }
    void addToBounds(TovelView*, BoundingBox& box) const override
    {
        box.extendPoint(mLow);
        box.extendPoint(mHigh);
    }
    void drawSelected(drawingContext&, int16_t) override {}

private:
    Location3 mLow;
    Location3 mHigh;
};

class SelectionBoxTest : public EditFixture {
protected:
    SelectionBoxTest()
    {
        const devTrans flat = useFlatTransform();
        mView.setBasePlanPtr(&mFloor);
        // Line weights of one pixel a unit at this scale.
        mFloor.getPrintSettings().printScale = flat.getDevScale();
        mFloor.getPrintSettings().lineWeightResolution = 1.0;
    }
    ~SelectionBoxTest() override
    {
        if (mEdit != nullptr) {
            info().setEdit(nullptr);
            edit::destroy(mEdit);
        }
        mView.setBasePlanPtr(nullptr);
    }
    // The edit's feedback as the window paints it.
    draw_test::Target paint()
    {
        draw_test::Target target(400, 300);
        windContext context(&mView, target.holder);
        // Lines one pixel wide, as on a screen without line weights.
        context.setThickLines(false);
        mEdit->drawEditFeedback(context);
        return target;
    }
    static bool inkedNear(const draw_test::Target& target, int x, int y)
    {
        for (int j = y - 1; j <= y + 1; ++j) {
            for (int i = x - 1; i <= x + 1; ++i) {
                if (i >= 0 && j >= 0 && i < 400 && j < 300 && (target.at(i, j) & 0x00FFFFFFu) != 0x00FFFFFFu) {
                    return true;
                }
            }
        }
        return false;
    }

    plan mFloor{&mDocument};
};

// Two objects, one of them with a height: the window shows the rectangle
// around both (the upright edges seen end on draw nothing more) and nothing
// inside or outside it.
TEST_F(SelectionBoxTest, ListEditShowsTheRectangleAroundItsObjects)
{
    const Location2 low = at(100.0, 80.0);
    const Location2 high = at(300.0, 220.0);
    SpanObject a(Location3(low.x, low.y, 0.0), Location3(at(180.0, 120.0), 0.0));
    SpanObject b(Location3(at(220.0, 160.0), 0.0), Location3(high.x, high.y, 10.0));
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&a, &b});
    ASSERT_FALSE(mEdit->isSingleObjectEdit());
    const draw_test::Target shown = paint();
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 104; x <= 296; ++x) {
        top += inkedNear(shown, x, 80) ? 1 : 0;
        bottom += inkedNear(shown, x, 220) ? 1 : 0;
    }
    for (int y = 84; y <= 216; ++y) {
        left += inkedNear(shown, 100, y) ? 1 : 0;
        right += inkedNear(shown, 300, y) ? 1 : 0;
    }
    EXPECT_EQ(top, 193);
    EXPECT_EQ(bottom, 193);
    EXPECT_EQ(left, 133);
    EXPECT_EQ(right, 133);
    // Nothing more than two pixels off the rectangle's sides.
    int stray = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const bool nearSide = (std::abs(x - 100) <= 2 || std::abs(x - 300) <= 2 || std::abs(y - 80) <= 2 ||
                                   std::abs(y - 220) <= 2) &&
                                  x >= 97 && x <= 303 && y >= 77 && y <= 223;
            if (!nearSide && (shown.at(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0);
}

// One object edited on its own has no box to show.
TEST_F(SelectionBoxTest, SingleObjectEditShowsNoBox)
{
    SpanObject a(Location3(at(100.0, 80.0), 0.0), Location3(at(300.0, 220.0), 0.0));
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->selectObjects({&a});
    ASSERT_TRUE(mEdit->isSingleObjectEdit());
    EXPECT_TRUE(paint().painted().empty());
}

TEST(XorCombine, ShowsTheColourOverTheBackground)
{
    const rgbColor colour(200, 10, 77);
    const rgbColor background(13, 250, 128);
    const rgbColor pen = xorCombine(colour, background);
    // NOT-XOR of the pen with the background gives the colour back.
    EXPECT_EQ(uint8_t(~(pen.red ^ background.red)), colour.red);
    EXPECT_EQ(uint8_t(~(pen.green ^ background.green)), colour.green);
    EXPECT_EQ(uint8_t(~(pen.blue ^ background.blue)), colour.blue);
}

} // namespace
