// Closed boxes and polylines hatched with every built-in pattern kind, by
// pixels on an off-screen bitmap: lines inside, nothing outside, holes and
// notches left clear.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/BoxInterface.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/DrawFixture.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "model/fillStyle.h"
#include "PolyLineTestSupport.h"

using namespace draw_test;
using poly_test::chain;
using poly_test::square;

namespace {

// The tests fill shapes with black hatching on an off-screen bitmap and count the black pixels by
// region, so a stray line shows up as a number. A fresh DocumentScene ties a document to the
// scene's view, the shape is drawn through the scene's context, and tally() sorts the pixels using
// predicates that the test supplies. Two tests reach the hatching through an object's drawFill
// with a fill from hatch(); the other two call fillPolygon on the context directly, with a pen
// selected first.
class HatchBox : public BoxInterface {
public:
    int16_t which() const override { return 33; }
    lobject* clone() const override { return new HatchBox(*this); }
};

// A scene whose view shows a document with plan defaults.
struct DocumentScene {
    // The plan info is in place before the view gets the document. The file pattern test later
    // adds its pattern to this same info object.
    DocumentScene()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        scene.view.setDocument(&document);
    }
    // Declared before the scene, so it is built first and destroyed last: the scene's view has
    // been given its address.
    Document document;
    Scene scene{200, 140};
};

fillStyle hatch(int16_t kind, int16_t angle = 0)
{
    fillStyle fill;
    fill.setPattern(kind);
    // 64 sixteenths: four plan units, four pixels at this scale.
    fill.setSpacing(64);
    fill.setAngle(angle);
    return fill;
}

// Each black pixel lands in exactly one of the three counts. The tests also demand a minimum for
// inside, since a pattern that drew nothing would otherwise pass with zero strays.
struct Tally {
    int inside = 0;
    int outside = 0;
    int inHole = 0;
};

// The hole is asked first, so the two predicates may overlap. In the polyline test the pixel (60,
// 50) satisfies both and counts as inHole.
template <class Inside, class Hole>
Tally tally(const Target& target, Inside inside, Hole hole)
{
    Tally t;
    for (const auto& [x, y] : target.painted()) {
        if (target.at(x, y) != kBlack) {
            continue;
        }
        if (hole(x, y)) {
            ++t.inHole;
        } else if (inside(x, y)) {
            ++t.inside;
        } else {
            ++t.outside;
        }
    }
    return t;
}

} // namespace

TEST(PatternHatchPixels, APolylineWithAHoleIsHatchedAroundTheHoleByEveryKind)
{
    // Kinds from 20 on stand for file patterns, as the last test shows, so the loop stops at 19.
    for (int16_t kind = 2; kind <= 19; ++kind) {
        for (int16_t angle : {int16_t(0), int16_t(30)}) {
            DocumentScene s;
            auto outer = square(20, 20, 80);
            outer->setFill(hatch(kind, angle));
            auto hole = square(50, 40, 30);
            // Both squares come from the same helper and run the same way round; reversing one
            // makes the hole run against its outer outline.
            hole->reverse();
            ASSERT_TRUE(outer->addContained(hole.release(), true));
            {
                drawingContext::layerSelector layer(s.scene.context, 0, 1, 0, rgbColor(0, 0, 0));
                outer->drawFill(s.scene.context);
            }
            // Outer edges are inclusive and hole edges exclusive, so a line may end on the hole's
            // outline: at y 50 a pixel at x 50 counts as inside, one at x 51 as inHole.
            const Tally t = tally(
                s.scene.target, [](int x, int y) { return x >= 20 && x <= 100 && y >= 20 && y <= 100; },
                [](int x, int y) { return x > 50 && x < 80 && y > 40 && y < 70; });
            EXPECT_GT(t.inside, 40) << "kind " << kind << " at " << angle;
            EXPECT_EQ(t.outside, 0) << "kind " << kind << " at " << angle;
            EXPECT_EQ(t.inHole, 0) << "kind " << kind << " at " << angle;
        }
    }
}

TEST(PatternHatchPixels, ABoxIsHatchedInsideItsOutlineByEveryKind)
{
    for (int16_t kind = 2; kind <= 19; ++kind) {
        DocumentScene s;
        HatchBox box;
        box.setAxisPoints(Location2(30, 70), Location2(150, 70));
        // The width is split evenly about the axis at y 70, 30 to each side, which gives the y
        // range 40 to 100 tested below.
        box.setWidth(60);
        box.setFill(hatch(kind));
        {
            drawingContext::layerSelector layer(s.scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            box.drawFill(s.scene.context);
        }
        const Tally t = tally(
            s.scene.target, [](int x, int y) { return x >= 30 && x <= 150 && y >= 40 && y <= 100; },
            [](int, int) { return false; });
        EXPECT_GT(t.inside, 60) << "kind " << kind;
        EXPECT_EQ(t.outside, 0) << "kind " << kind;
    }
}

TEST(PatternHatchPixels, AnLShapedOutlineHasNoHatchInItsNotch)
{
    // Diagonal hatching crosses the L's outline four times where it passes
    // the notch: the chord from first to last crossing would span it.
    const std::vector<Location2> l{{20, 20}, {20, 120}, {60, 120}, {60, 60}, {140, 60}, {140, 20}};
    struct Case {
        int16_t kind;
        double angle;
    };
    for (const Case c : {Case{4, 0}, Case{5, 0}, Case{7, 0}, Case{2, 45}, Case{2, 135}, Case{15, 45}}) {
        const int16_t kind = c.kind;
        DocumentScene s;
        {
            drawingContext::layerSelector layer(s.scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            const drawingContext::penSelector pen(s.scene.context, host::PenStyle::Solid, 0, rgbColor(0, 0, 0));
            s.scene.context.fillPolygon(l, kind, 4.0, c.angle, rgbColor(0, 0, 0), 0.0, 0.0, 0);
        }
        // The notch test starts at 62, but the strip beside it is still covered: a pixel at (70,
        // 61) is neither in the notch nor in the L, so it counts as outside, which must be zero
        // too.
        const Tally t = tally(
            s.scene.target,
            [](int x, int y) { return x >= 20 && x <= 140 && y >= 20 && y <= 120 && (x <= 60 || y <= 60); },
            [](int x, int y) { return x > 61 && y > 61 && x <= 140 && y <= 120; });
        EXPECT_GT(t.inside, 40) << "kind " << kind;
        EXPECT_EQ(t.inHole, 0) << "kind " << kind;
        EXPECT_EQ(t.outside, 0) << "kind " << kind;
    }
}

TEST(PatternHatchPixels, AFilePatternFillsOnlyWhenTheDocumentHoldsIt)
{
    DocumentScene s;
    const std::vector<Location2> box{{20, 20}, {20, 100}, {100, 100}, {100, 20}};
    auto draw = [&](int16_t kind) {
        // Both calls draw on the same scene, so the bitmap is wiped first; otherwise the second
        // count would include pixels left by the first.
        std::fill(s.scene.target.bitmap->pixels.begin(), s.scene.target.bitmap->pixels.end(), kWhite);
        drawingContext::layerSelector layer(s.scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        const drawingContext::penSelector pen(s.scene.context, host::PenStyle::Solid, 0, rgbColor(0, 0, 0));
        s.scene.context.fillPolygon(box, kind, 4.0, 0.0, rgbColor(0, 0, 0), 0.0, 0.0, 0);
        return tally(
            s.scene.target, [](int x, int y) { return x >= 20 && x <= 100 && y >= 20 && y <= 100; },
            [](int, int) { return false; });
    };
    EXPECT_EQ(draw(20).inside, 0) << "no file pattern 0 yet";
    auto entry = std::make_unique<filePattern>();
    entry->setName(patternName("/p/lines.pat", "Lines"));
    auto lines = std::make_unique<pattern>();
    // Generated at 2.0 while the drawing asks for 4.0, so a change written back into the stored
    // pattern would show in the last check.
    lines->generate(2, 2.0, 2.0, 0);
    entry->setPattern(std::move(lines));
    // The entry now belongs to the document. The returned 0 is its index, which kind 20 selects;
    // kind 21 would need a second entry and stays invalid.
    ASSERT_EQ(s.document.getGenInfo()->addFilePattern(std::move(entry)), 0);
    EXPECT_TRUE(s.scene.context.isFillStyleValid(20));
    EXPECT_FALSE(s.scene.context.isFillStyleValid(21));
    const Tally t = draw(20);
    EXPECT_GT(t.inside, 100);
    EXPECT_EQ(t.outside, 0);
    // The table's own pattern is not changed by drawing it.
    EXPECT_DOUBLE_EQ(s.document.getGenInfo()->getFilePattern(0)->getPattern()->getSpacing(0), 2.0);
}
