// Rich text boxes on the plan: kept level in rotated views, drawn in their
// layer's colour, snapped to the corners and edges of their text, given
// their requested arrow once, fitted to a view and renumbered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "text/FontMetrics.h"
#include "cad/Line.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "edit/SnapQuery.h"
#include "model/RelativeReference.h"
#include "model/SnapAlgorithm.h"
#include "model/layerSet.h"
#include "shell/TovelView.h"
#include "model/layerSpec.h"
#include "text/FontMetricsCache.h"
#include "text/RichTextAlgorithm.h"
#include "text/RichTextRenderer.h"
#include "text/fontObj.h"
#include "text/TextBox.h"
#include "InkBounds.h"

using namespace draw_test;
using text_test::InkBox;
using text_test::inkOf;

namespace {

// "Hello" in 0.25-inch bold, a point of text an inch of the plan, its text
// starting at the point (the middle of the top edge is 40 to the right).
std::unique_ptr<TextBox> helloAt(const Location2& topLeft)
{
    auto box = std::make_unique<TextBox>(nullptr);
    box->setSourceText(RichText("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\b\\fs36 Hello\\par}"));
    box->setAutoWidth(false);
    box->setAutoHeight(false);
    box->setWidth(80.0);
    box->setAxis(pvector(Location2(topLeft.x + 40.0, topLeft.y), Vector2(0.0, -1.0, 30.0)));
    for (int i = 0; i < 4; ++i) {
        box->setMargin(i, 0.0);
    }
    return box;
}

// Plan y up, device y down; the plan turned by the angle about the middle of
// a 300-pixel square window.
devTrans turnedView(double degrees)
{
    ::transform t;
    t.applyOperation(::transform::kTranslate, -150.0, -150.0);
    const double r = degrees * M_PI / 180.0;
    t.applyOperation(::transform::kRotate, std::cos(r), std::sin(r));
    t.applyOperation(::transform::kScale, 1.0, -1.0);
    t.applyOperation(::transform::kTranslate, 150.0, 150.0);
    devTrans view;
    view.setPlanTransform(t);
    return view;
}

} // namespace

TEST(TextBoxDrawing, ABoxThatStaysLevelReadsAcrossARotatedViewAndKeepsItsDirection)
{
    // The text is wider than high: read level it leaves a wide ink box, turned
    // with the plan a tall one.
    auto draw = [](bool staysLevel, double degrees) {
        Scene scene(300, 300);
        scene.context.setTransform(turnedView(degrees));
        auto box = helloAt(Location2(110.0, 160.0));
        box->setStaysLevel(staysLevel);
        const pvector before = box->getAxis();
        box->drawObject(scene.context);
        EXPECT_EQ(box->getAxis().getStart(), before.getStart());
        EXPECT_EQ(box->getAxis().getVector().dx, before.getVector().dx);
        EXPECT_EQ(box->getAxis().getVector().dy, before.getVector().dy);
        return inkOf(scene.target);
    };
    const InkBox plain = draw(false, 0.0);
    ASSERT_GT(plain.count, 30u);
    EXPECT_GT(plain.x1 - plain.x0, 2 * (plain.y1 - plain.y0));
    for (const double degrees : {90.0, -90.0}) {
        SCOPED_TRACE(degrees);
        const InkBox turned = draw(false, degrees);
        ASSERT_GT(turned.count, 30u);
        EXPECT_GT(turned.y1 - turned.y0, 2 * (turned.x1 - turned.x0));
        const InkBox level = draw(true, degrees);
        ASSERT_GT(level.count, 30u);
        EXPECT_GT(level.x1 - level.x0, 2 * (level.y1 - level.y0));
        EXPECT_NEAR(double(level.count), double(plain.count), double(plain.count) * 0.15);
    }
}

TEST(TextBoxDrawing, LayerColorTextDrawsTheTextInTheLayersColourAndAColourChangePreparesAgain)
{
    constexpr LayerID kLayer = LayerID(40);
    auto draw = [&](bool layerColour, const rgbColor& colour, TextBox* reuse) {
        Scene scene(300, 300);
        scene.context.setTransform(turnedView(0.0));
        scene.layers.mGroup.getLayerSet()->addLayer(kLayer, "Notes", 1)->setColor(colour);
        std::unique_ptr<TextBox> made = reuse == nullptr ? helloAt(Location2(110.0, 160.0)) : nullptr;
        TextBox& box = reuse != nullptr ? *reuse : *made;
        box.assignLayerId(kLayer);
        box.setLayerColorText(layerColour);
        box.drawObject(scene.context);
        const uint32_t pure = rgb(colour.red, colour.green, colour.blue);
        return std::make_pair(inkOf(scene.target).count, inkOf(scene.target, pure).count);
    };
    const auto red = draw(true, rgbColor(255, 0, 0), nullptr);
    ASSERT_GT(red.first, 30u);
    EXPECT_GT(red.second, red.first / 3);
    // Off: the text keeps its own black.
    const auto own = draw(false, rgbColor(255, 0, 0), nullptr);
    ASSERT_GT(own.first, 30u);
    EXPECT_EQ(own.second, 0u);
    // The same box drawn again after its layer turned blue: prepared anew.
    auto box = helloAt(Location2(110.0, 160.0));
    EXPECT_GT(draw(true, rgbColor(255, 0, 0), box.get()).second, 10u);
    const auto blue = draw(true, rgbColor(0, 0, 255), box.get());
    EXPECT_GT(blue.second, blue.first / 3);
    // Its source text stays as written.
    EXPECT_EQ(box->getEmbeddedText().getSourceText().getRtf().find("red255"), std::string::npos);
}

TEST(TextBoxSnapping, TextCornersAndTheNearerTextEdgeWithTheBottomOnATie)
{
    auto box = helloAt(Location2(0.0, 0.0));
    box->setWidth(400.0);
    box->setAxis(pvector(Location2(200.0, 0.0), Vector2(0.0, -1.0, 300.0)));
    const auto [w, h] = box->measureText(-1.0);
    ASSERT_GT(w, 20.0);
    ASSERT_GT(h, 5.0);
    ASSERT_LT(w, 150.0);
    ASSERT_LT(h, 150.0);
    SnapExtensionList extensions;
    Location2 at;
    // Equally far from the line of the right edge (x = w) and of the bottom
    // edge (y = -h), inside the text: the bottom edge, at the same x.
    const double d = std::min(w, h) / 4.0;
    EXPECT_TRUE(box->getSnapGeometry(17, Location2(w - d, -h + d), 2.0 * d, extensions, at));
    EXPECT_NEAR(at.x, w - d, 1e-9);
    EXPECT_NEAR(at.y, -h, 1e-9);
    // Nearer the right edge: onto it.
    EXPECT_TRUE(box->getSnapGeometry(17, Location2(w - d / 2.0, -h / 2.0), 2.0 * d, extensions, at));
    EXPECT_NEAR(at.x, w, 1e-9);
    EXPECT_NEAR(at.y, -h / 2.0, 1e-9);
    // Beyond the edge's end the projection stays on the edge, and is then too
    // far for the tolerance.
    EXPECT_FALSE(box->getSnapGeometry(17, Location2(w + 3.0 * d, -h - 3.0 * d), d, extensions, at));
    // Corners for kinds 0 and 7, within the tolerance only; other kinds none.
    for (const int kind : {0, 7}) {
        EXPECT_TRUE(box->getSnapGeometry(kind, Location2(w + 0.5, -h - 0.5), 1.0, extensions, at)) << kind;
        EXPECT_NEAR(at.x, w, 1e-9);
        EXPECT_NEAR(at.y, -h, 1e-9);
        EXPECT_TRUE(box->getSnapGeometry(kind, Location2(w - 0.5, 0.5), 1.0, extensions, at)) << kind;
        EXPECT_NEAR(at.y, 0.0, 1e-9);
        EXPECT_FALSE(box->getSnapGeometry(kind, Location2(w / 2.0, -h / 2.0), 1.0, extensions, at)) << kind;
    }
    EXPECT_FALSE(box->getSnapGeometry(3, Location2(w, -h), 1.0, extensions, at));
}

TEST(TextBoxRegistration, AnArrowIsAddedOnceAtTheFirstRegistrationAndTheBoxFollowsItsText)
{
    Document document;
    plan sheet(&document);
    auto* box = new TextBox(&document);
    box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Kitchen"));
    box->setAxis(pvector(Location2(100.0, 100.0), Vector2(0.0, -1.0, 48.0)));
    box->setAddArrow(true);
    sheet.addObject(box);
    auto lines = [&sheet] {
        std::vector<Line*> found;
        for (lobject* object : sheet.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                found.push_back(line);
            }
        }
        return found;
    };
    // Skipped: nothing at all.
    box->registerWithDocument(&sheet, true);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(box->getWidth(), 48.0);
    box->registerWithDocument(&sheet, false);
    // Auto size: the box now fits "Kitchen".
    EXPECT_LT(box->getWidth(), 48.0);
    EXPECT_FALSE(box->getAddArrow());
    ASSERT_EQ(lines().size(), 1u);
    const Line& arrow = *lines().front();
    EXPECT_TRUE(arrow.isLineArrow());
    // From the middle of the right side, reading away from the text, at
    // least five default arrow sizes long.
    const Location2 right(box->getPosition().x + box->getWidth() / 2.0, box->getPosition().y);
    EXPECT_NEAR(arrow.getEndPoint(STARTV).distanceTo(right), 0.0, 1e-6);
    EXPECT_GT(arrow.getEndPoint(ENDV).x, right.x);
    EXPECT_GE(arrow.getLength(), std::max(box->getWidth() / 2.0, 5.0) - 1e-9);
    // Its start stays tied to the box.
    EXPECT_TRUE(arrow.getStartAttachment().isAttached());
    EXPECT_TRUE(arrow.getStartAttachment().refersTo(*box));
    box->registerWithDocument(&sheet, false);
    EXPECT_EQ(lines().size(), 1u);
    for (lobject* object : lines()) {
        sheet.removeObject(object);
        delete object;
    }
    sheet.removeObject(box);
    delete box;
}

namespace {

// The rich text boxes and the plain lines of the floor, in the plan's order.
struct BoxAndArrows {
    TextBox* box = nullptr;
    std::vector<Line*> lines;
};

BoxAndArrows boxAndArrowsOf(plan& floor)
{
    BoxAndArrows found;
    floor.forEachObject(
        [&found](lobject& object) {
            if (auto* box = dynamic_cast<TextBox*>(&object); box != nullptr && found.box == nullptr) {
                found.box = box;
            } else if (auto* line = dynamic_cast<Line*>(&object); line != nullptr && line->getOwnerPolyLine() == nullptr) {
                found.lines.push_back(line);
            }
        },
        VisitReach::member);
    return found;
}

} // namespace

TEST(TextBoxRegistration, TheArrowOfABoxFollowsTheBoxAfterTheFileIsSavedAndOpenedAgain)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    auto* box = new TextBox(document.get());
    box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Pantry"));
    box->setAxis(pvector(Location2(100.0, 100.0), Vector2(0.0, -1.0, 48.0)));
    box->setAddArrow(true);
    ASSERT_NE(floor->addObject(box), nullptr);
    box->registerWithDocument(floor, false);
    ASSERT_EQ(boxAndArrowsOf(*floor).lines.size(), 1u);

    // Moving the box carries the arrow's start along; its tip stays.
    const Vector2 shift(0.0, 1.0, 30.0);
    const auto checkFollow = [&shift](plan& where, const char* when) {
        SCOPED_TRACE(when);
        const BoxAndArrows before = boxAndArrowsOf(where);
        ASSERT_NE(before.box, nullptr);
        ASSERT_EQ(before.lines.size(), 1u);
        const Line& arrow = *before.lines.front();
        ASSERT_TRUE(arrow.getStartAttachment().refersTo(*before.box));
        const Location2 start = arrow.getEndPoint(STARTV);
        const Location2 tip = arrow.getEndPoint(ENDV);
        before.box->moveBy(shift);
        before.box->registerWithDocument(&where, false);
        EXPECT_NEAR(arrow.getEndPoint(STARTV).x, start.x, 1e-6);
        EXPECT_NEAR(arrow.getEndPoint(STARTV).y, start.y + 30.0, 1e-6);
        EXPECT_NEAR(arrow.getEndPoint(ENDV).x, tip.x, 1e-6);
        EXPECT_NEAR(arrow.getEndPoint(ENDV).y, tip.y, 1e-6);
    };
    checkFollow(*floor, "as made");

    const auto path = testing_support::makeTempFolder("boxarrow") / "arrow.plan";
    {
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        document->write(out);
    }
    Document reopened;
    {
        fileIOStream back(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
        reopened.read(back);
    }
    plan* again = reopened.getFloorPlan(1);
    ASSERT_NE(again, nullptr);
    checkFollow(*again, "reopened");
}

TEST(TextBoxObject, FittingToAViewAndReplacingTheFirstNumber)
{
    TextBox box(nullptr);
    box.setAxis(pvector(Location2(7.0, 9.0), Vector2(1.0, 0.0, 3.0)));
    box.fitToView(nullptr);
    EXPECT_EQ(box.getAxis().getStart(), Location2(0.0, 0.0));
    EXPECT_EQ(box.getAxis().getVector().dy, -1.0);
    EXPECT_EQ(box.getLength(), 1.0);
    // Two pixels a unit over a 300 by 200 window: 85 % of 150 by 100 units,
    // centred on the plan point under the window's middle.
    Scene scene(300, 200);
    devTrans view;
    view.scaleBy(2.0, -2.0);
    view.translate(0.0, 200.0);
    scene.context.setTransform(view);
    scene.context.setVisibleRect(ContextRect{0.0, 0.0, 300.0, 200.0});
    box.fitToView(&scene.context);
    EXPECT_NEAR(box.getWidth(), 127.5, 1e-9);
    EXPECT_NEAR(box.getLength(), 85.0, 1e-9);
    const Location2 centre = scene.context.deviceToPlan(Location2(150.0, 100.0));
    EXPECT_NEAR(box.getPosition().x, centre.x, 1e-9);
    EXPECT_NEAR(box.getPosition().y, centre.y, 1e-9);

    struct Case {
        const char* text;
        bool changes;
        const char* prefix;
    };
    for (const Case c : {Case{"Elevation 12", true, "Elevation "}, Case{"Floor -3 ft", true, "Floor "},
                         Case{"No number", false, "No number"}}) {
        SCOPED_TRACE(c.text);
        TextBox labelled(nullptr);
        labelled.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), c.text));
        labelled.setAutoWidth(false);
        labelled.setAutoHeight(false);
        labelled.replaceFirstNumber(30.0);
        const std::string now = RichTextRenderer::instance().plainText(labelled.getEmbeddedText().getSourceText());
        if (!c.changes) {
            EXPECT_EQ(now, c.text);
            continue;
        }
        EXPECT_EQ(now.rfind(c.prefix, 0), 0u) << now;
        EXPECT_NE(now, c.text);
        EXPECT_NE(now.find("30"), std::string::npos) << now;
        EXPECT_EQ(now.find("ft"), std::string::npos) << now;
    }
}

TEST(TextBoxObject, BoxesDrawInTheBackTheFrontOrAboveThePlainObjects)
{
    struct Case {
        bool back;
        bool front;
        int group;
    };
    for (const Case c : {Case{false, false, 12}, Case{true, false, 1}, Case{false, true, 13}}) {
        TextBox box(nullptr);
        box.setExclusiveMarkA(c.back);
        box.setExclusiveMarkB(c.front);
        EXPECT_EQ(box.getDrawOrderGroup(), c.group) << c.back << c.front;
    }
}

TEST(TextBoxDrawing, ABoxWhoseMacrosGrowTheTextFollowsTheTextAsDrawn)
{
    // "%date.long" becomes a date of some twenty characters.
    auto dated = helloAt(Location2(110.0, 160.0));
    dated->setSourceText(RichText("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs36 %date.long\\par}"));
    dated->setAutoWidth(true);
    dated->fitToText();
    const double written = dated->getWidth();
    Scene scene(600, 300);
    scene.context.setTransform(turnedView(0.0));
    dated->drawObject(scene.context);
    const std::string shown = RichTextRenderer::instance().plainText(*dated->getEmbeddedText().getDisplayText());
    ASSERT_GT(shown.size(), 15u) << shown;
    EXPECT_GT(dated->getWidth(), written * 1.5) << shown;
    // Without auto width the box keeps its size.
    auto fixed = helloAt(Location2(110.0, 160.0));
    fixed->setSourceText(RichText("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs36 %date.long\\par}"));
    const double width = fixed->getWidth();
    fixed->drawObject(scene.context);
    EXPECT_EQ(fixed->getWidth(), width);
}

namespace {

// Records the direction of the box it is given when the snap runs.
class DirectionProbe : public SnapAlgorithm {
public:
    explicit DirectionProbe(std::vector<Vector2>& seen) : mSeen(seen) {}
    std::unique_ptr<SnapAlgorithm> clone() const override { return std::make_unique<DirectionProbe>(mSeen); }
    int32_t getKind() const override { return 17; }
    bool apply(const SnapQuery&, SnapSettings&, SnapObject& object) const override
    {
        if (const auto* box = dynamic_cast<const TextBox*>(object.getObject())) {
            mSeen.push_back(box->getAxis().getVector());
        }
        return false;
    }

private:
    std::vector<Vector2>& mSeen;
};

} // namespace

TEST(TextBoxSnapping, ABoxThatStaysLevelIsSnappedLevelInARotatedViewAndKeepsItsDirection)
{
    TovelView view;
    view.setTransform(turnedView(90.0));
    for (const bool level : {false, true}) {
        SCOPED_TRACE(level);
        auto box = helloAt(Location2(0.0, 0.0));
        box->setStaysLevel(level);
        std::vector<Vector2> seen;
        SnapQuery query(view);
        query.mAlgorithms.push_back(std::make_shared<DirectionProbe>(seen));
        SnapSettings result;
        EXPECT_FALSE(box->trySnap(query, result));
        ASSERT_EQ(seen.size(), 1u);
        // Level, the box's axis runs down the screen: turned against the view.
        if (level) {
            EXPECT_NEAR(std::fabs(seen[0].dx), 1.0, 1e-9);
        } else {
            EXPECT_NEAR(seen[0].dx, 0.0, 1e-9);
        }
        EXPECT_EQ(box->getAxis().getVector().dx, 0.0);
        EXPECT_EQ(box->getAxis().getVector().dy, -1.0);
    }
}

TEST(TextBoxObject, GrowingTheOutlineSizesTheBoxByHandFromThenOn)
{
    struct Case {
        double distance;
        bool keepsAutoSize;
    };
    for (const Case c : {Case{10.0, false}, Case{-2.0, false}, Case{0.0, true}}) {
        SCOPED_TRACE(c.distance);
        std::unique_ptr<TextBox> box = helloAt(Location2(0.0, 100.0));
        box->setAutoWidth(true);
        box->setAutoHeight(true);
        box->fitToText();
        const double width = box->getWidth();
        const double length = box->getLength();
        const Location2 middle = box->getPosition();
        box->offsetOutline(c.distance);
        EXPECT_EQ(box->isAutoWidth(), c.keepsAutoSize);
        EXPECT_EQ(box->isAutoHeight(), c.keepsAutoSize);
        // The text no longer pulls the box back to its own size.
        box->fitToText();
        EXPECT_NEAR(box->getWidth(), width + 2.0 * c.distance, 1e-9);
        EXPECT_NEAR(box->getLength(), length + 2.0 * c.distance, 1e-9);
        const Location2 now = box->getPosition();
        EXPECT_NEAR(now.x, middle.x, 1e-9);
        EXPECT_NEAR(now.y, middle.y, 1e-9);
    }
}

TEST(TextBoxDrawing, CadStyleSizingDrawsEachRunAtItsFontsFullHeightAndTheSourceStays)
{
    const double scale = findTextMetrics(fontObj("Arial", true, false, false, false, 0)).heightScale();
    ASSERT_NE(scale, 1.0) << "the face has a height scale of its own";
    struct Case {
        bool cadSizing;
        double size;
    };
    for (const Case c : {Case{false, 0.25}, Case{true, 0.25 * scale}}) {
        SCOPED_TRACE(c.cadSizing);
        Scene scene(300, 300);
        scene.context.setTransform(turnedView(0.0));
        auto box = helloAt(Location2(110.0, 160.0));
        const std::string source = box->getEmbeddedText().getSourceText().getRtf();
        box->setCadStyleFontSizing(c.cadSizing);
        box->drawObject(scene.context);
        const RichText* display = box->getEmbeddedText().getDisplayText();
        ASSERT_NE(display, nullptr);
        RichTextAlgorithm sizes(*display);
        EXPECT_NEAR(sizes.getSizeRange().first, c.size, 1e-3);
        EXPECT_NEAR(sizes.getSizeRange().second, c.size, 1e-3);
        EXPECT_EQ(box->getEmbeddedText().getSourceText().getRtf(), source);
    }
    // Turning the sizing on drops the copy prepared without it.
    Scene scene(300, 300);
    auto box = helloAt(Location2(110.0, 160.0));
    box->drawObject(scene.context);
    ASSERT_NE(box->getEmbeddedText().getDisplayText(), nullptr);
    box->setCadStyleFontSizing(true);
    box->drawObject(scene.context);
    ASSERT_NE(box->getEmbeddedText().getDisplayText(), nullptr);
    RichTextAlgorithm sizes(*box->getEmbeddedText().getDisplayText());
    EXPECT_NEAR(sizes.getSizeRange().first, 0.25 * scale, 1e-3);
}

TEST(TextBoxDrawing, AFittedBoxHoldsEveryLetterItDraws)
{
    // Words typed into a new box: its width is fitted before the text is
    // first drawn, and drawing sizes each run to its font's full height, so
    // the fit must measure the text as it will be drawn or the last letters
    // fall outside the box and are cut off.
    struct Case {
        const char* words;
        bool cadSizing;
    };
    for (const Case c : {Case{"Kitchen Garden", true}, Case{"Kitchen Garden", false}, Case{"Wide Walkway", true}}) {
        SCOPED_TRACE(std::string(c.words) + (c.cadSizing ? " cad sizing" : " plain sizing"));
        auto drawnInk = [&](bool fitted) {
            auto box = std::make_unique<TextBox>(nullptr);
            box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), c.words));
            box->setCadStyleFontSizing(c.cadSizing);
            box->setAxis(pvector(Location2(20.0, 10.0), Vector2(0.0, -1.0, 1.0)));
            if (fitted) {
                box->setAutoWidth(true);
                box->setAutoHeight(true);
                box->fitToText();
            } else {
                // A box far wider than the words: nothing of them is cut.
                box->setAutoWidth(false);
                box->setAutoHeight(false);
                box->setWidth(100.0);
                box->setAxis(pvector(Location2(20.0, 10.0), Vector2(0.0, -1.0, 6.0)));
            }
            // Ten pixels to the inch, the box's top left corner near the
            // window's left edge.
            ::transform t;
            t.applyOperation(::transform::kTranslate, -box->getTextRect().corner.x, -10.0);
            t.applyOperation(::transform::kScale, 10.0, -10.0);
            t.applyOperation(::transform::kTranslate, 10.0, 20.0);
            devTrans view;
            view.setPlanTransform(t);
            Scene scene(1200, 300);
            scene.context.setTransform(view);
            box->drawObject(scene.context);
            return inkOf(scene.target);
        };
        const InkBox whole = drawnInk(false);
        const InkBox fitted = drawnInk(true);
        ASSERT_GT(whole.count, 50u);
        EXPECT_GE(fitted.x1 - fitted.x0, whole.x1 - whole.x0 - 1) << "letters cut off at the box's edge";
    }
}
