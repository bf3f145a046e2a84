// Callouts and markers: their stream in the newest and older layouts, the
// radius fitted to their text, the marker's size, what they draw and their
// extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cad/RecordingContext.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "model/LayerID.h"
#include "text/callout.h"
#include "text/fontObj.h"
#include "text/specCallout.h"

using testing_support::ByteBuilder;
using testing_support::emptyPartAt;

namespace {

std::vector<uint8_t> calloutBytes(lobject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

// A callout with every stored field away from its default.
void fillCallout(callout& c)
{
    c.setGeometry(pvector(Location2(12.5, -4.0), Vector2(0.6, 0.8, 3.25)));
    c.setLine1("A1");
    c.setLine2("S-2");
    c.setMarkerSize(40);
    c.setFixedSize(true);
    c.setTailShown(true);
    c.setTransparent(true);
    c.setTailLength(9.5);
    c.setShape(13);
    c.setColorMode(calloutBase::kBackgroundText);
    c.setTextSize(2.5);
    c.setDirections({0.5, -2.0, 3.0});
    const fontObj bold("Arial", true, false, false, false, 1);
    c.setTextFont(bold);
}

// A callout whose "#" measures a given width, so that the fitted radius
// follows from known widths.
class HashCallout : public callout {
public:
    explicit HashCallout(double width) : callout(nullptr, nullptr), mWidth(width) {}
    double hashWidth() const override { return mWidth; }

private:
    double mWidth;
};

// The text part's bytes of a version: size, font and flag byte.
ByteBuilder textPartOf(int32_t version, double size)
{
    ByteBuilder b;
    b.f64(size).str("Arial").u8(0x10);
    if (version >= 1464) {
        b.u8(1);
    }
    b.u8(0);
    return b;
}

} // namespace

TEST(CalloutStream, NewestLayoutReadsBackEqualButForTheColourMode)
{
    callout source(nullptr, nullptr);
    fillCallout(source);
    const std::vector<uint8_t> bytes = calloutBytes(source);
    memoryBufferIOStream in(bytes);
    callout back(nullptr, nullptr);
    back.setColorMode(calloutBase::kBackgroundText);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getCentre(), Location2(12.5, -4.0));
    EXPECT_DOUBLE_EQ(back.getTailDirection(STARTV).dx, 0.6);
    EXPECT_DOUBLE_EQ(back.getTailDirection(STARTV).dy, 0.8);
    EXPECT_EQ(back.getFittedRadius(), 3.25);
    EXPECT_EQ(back.getLine1(), "A1");
    EXPECT_EQ(back.getLine2(), "S-2");
    EXPECT_EQ(back.getMarkerSize(), 40);
    EXPECT_TRUE(back.isFixedSize());
    EXPECT_TRUE(back.isTailShown());
    EXPECT_TRUE(back.isTransparent());
    EXPECT_EQ(back.getStoredTailLength(), 9.5);
    EXPECT_EQ(back.getShape(), 13);
    EXPECT_EQ(back.getTextSize(), 2.5);
    EXPECT_TRUE(back.getTextFont().isBold());
    EXPECT_EQ(back.getDirections(), (std::vector<double>{0.5, -2.0, 3.0}));
    EXPECT_EQ(back.getColorMode(), 0);
    EXPECT_TRUE(back.isSameAs(&source));
    // Written again, the same bytes.
    EXPECT_EQ(calloutBytes(back), bytes);
}

TEST(CalloutStream, CutAndDamagedRecordsAreRefusedAndTheCalloutKept)
{
    callout source(nullptr, nullptr);
    fillCallout(source);
    const std::vector<uint8_t> bytes = calloutBytes(source);
    const auto refused = [](std::vector<uint8_t> data, const char* why) {
        memoryBufferIOStream in(std::move(data));
        callout kept(nullptr, nullptr);
        kept.setLine1("kept");
        kept.setCentre(Location2(1, 2));
        kept.setDirections({1.0});
        EXPECT_THROW(kept.read(in), baseIOStream::exception) << why;
        EXPECT_EQ(kept.getLine1(), "kept") << why;
        EXPECT_EQ(kept.getCentre(), Location2(1, 2)) << why;
        EXPECT_EQ(kept.getDirections(), std::vector<double>{1.0}) << why;
    };
    for (const size_t keep : {size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 9, bytes.size() - 1}) {
        refused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)), "cut");
    }
    // A hat count beyond the bytes left.
    std::vector<uint8_t> many = bytes;
    const int32_t count = 1 << 28;
    std::memcpy(many.data() + bytes.size() - 3 * 8 - 4, &count, 4);
    refused(many, "a count beyond the record");
}

TEST(CalloutStream, OlderLayoutsTakeWhatTheyHold)
{
    callout prototype(nullptr, nullptr);
    // Version 1300: no geometry; the text part, the object part, the lines,
    // the sizes, the tail as a double, the shape, the flags and the hats.
    {
        ByteBuilder b;
        b.append(textPartOf(1300, 5.0).get());
        b.append(emptyPartAt(1300, [&prototype](baseIOStream& s) { prototype.CADObject::read(s); }));
        b.str("A1").str("").i32(32).u8(1).u8(1).f64(7.0).u8(11).u8(1);
        b.i32(1).f64(1.25);
        memoryBufferIOStream in(b.get());
        in.setVersion(1300);
        callout back(nullptr, nullptr);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getCentre(), Location2(0.0, 0.0));
        EXPECT_EQ(back.getFittedRadius(), 2.0);
        EXPECT_EQ(back.getLine1(), "A1");
        EXPECT_EQ(back.getMarkerSize(), 32);
        EXPECT_TRUE(back.isFixedSize());
        EXPECT_EQ(back.getMarkerRadius(), 1.0);
        EXPECT_EQ(back.getStoredTailLength(), 7.0);
        EXPECT_EQ(back.getShape(), 11);
        EXPECT_TRUE(back.isTransparent());
        EXPECT_EQ(back.getTextSize(), 5.0);
        EXPECT_EQ(back.getDirections(), std::vector<double>{1.25});
    }
    // Version 1100: the geometry leads, a negative radius reverses the
    // tail, an int16 tail length, the old attributes and six angle codes.
    {
        ByteBuilder b;
        b.f64(1.0).f64(2.0).f64(1.0).f64(0.0).f64(8.0);
        b.append(emptyPartAt(1100, [&prototype](baseIOStream& s) { prototype.readTextPart(s); }));
        b.str("N").str("").i32(-5).u8(0).u8(0).f64(-3.0).i16(12).u8(14);
        b.append(emptyPartAt(1100, [](baseIOStream& s) {
            LayerID id;
            id.read(s);
            byLayerColor colour;
            colour.read(s);
        }));
        b.i16(0);
        b.i16(5).i16(9).i16(0).i16(7).i16(0).i16(0).zeros(6);
        memoryBufferIOStream in(b.get());
        in.setVersion(1100);
        callout back(nullptr, nullptr);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getCentre(), Location2(1.0, 2.0));
        EXPECT_EQ(back.getFittedRadius(), 3.0);
        EXPECT_EQ(back.getTailDirection(STARTV).dx, -1.0);
        EXPECT_EQ(back.getStoredTailLength(), 12.0);
        EXPECT_EQ(back.getLine1(), "N");
        // A negative marker size leaves the one it had.
        EXPECT_EQ(back.getMarkerSize(), calloutBase::kDefaultMarkerSize);
        // Old shape 14 is 13 with the tail shown.
        EXPECT_EQ(back.getShape(), 13);
        EXPECT_TRUE(back.isTailShown());
        // The codes up to the first zero.
        ASSERT_EQ(back.getDirections().size(), 2u);
    }
}

TEST(CalloutText, OldCombinedTextDividesAtTheSlashOnlyBefore224)
{
    callout c(nullptr, nullptr);
    c.setCombinedText("a/b/c", 200);
    EXPECT_EQ(c.getLine1(), "a");
    EXPECT_EQ(c.getLine2(), "b");
    c.setCombinedText("a/b/c", 250);
    EXPECT_EQ(c.getLine1(), "a/b/c");
    EXPECT_EQ(c.getLine2(), "");
}

TEST(MarkerStream, ValueAndFlagFollowTheCalloutAndOddShapesReadAsThePlainMarker)
{
    specCallout source(nullptr, nullptr);
    source.setCentre(Location2(3.0, 4.0));
    source.setLine1("EL #");
    source.setValue(-17.125);
    source.setMarkerFlag(5);
    source.setShape(23);
    std::vector<uint8_t> bytes = calloutBytes(source);
    {
        memoryBufferIOStream in(bytes);
        specCallout back(nullptr, nullptr);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getValue(), -17.125);
        EXPECT_EQ(back.getMarkerFlag(), 5);
        EXPECT_EQ(back.getShape(), 23);
        EXPECT_EQ(back.getLine1(), "EL #");
        EXPECT_EQ(back.getCentre(), Location2(3.0, 4.0));
    }
    // Shape 7 (the shape byte lies before the flag byte, the value and the
    // marker flag) reads as 20 with the new marker's radius of the
    // document: 2 on a plan, 2/12 on a layout.
    bytes[bytes.size() - 11] = 7;
    for (const bool layout : {false, true}) {
        Document document;
        document.setLayout(layout);
        memoryBufferIOStream in(bytes);
        in.setDocument(&document);
        specCallout back(nullptr, nullptr);
        back.setFittedRadius(9.0);
        back.read(in);
        EXPECT_EQ(back.getShape(), 20);
        EXPECT_NEAR(back.getFittedRadius(), layout ? 2.0 / 12.0 : 2.0, 1e-12);
    }
}

TEST(CalloutGeometry, RadiusFitsTheWiderLineAndTheLineCount)
{
    HashCallout c(4.0);
    c.setTextSize(1.0);
    c.setLine1("#");
    c.fitRadiusToText();
    EXPECT_NEAR(c.getFittedRadius(), 2.119, 5e-4);
    c.setLine2("x");
    c.fitRadiusToText();
    EXPECT_NEAR(c.getFittedRadius(), 2.441, 5e-4);
    // A fixed size of 32 sixteenths is a radius of 1 whatever the text;
    // from 19,200 on the fitted radius stands.
    c.setFixedSize(true);
    c.setMarkerSize(32);
    EXPECT_EQ(c.getMarkerRadius(), 1.0);
    c.update();
    EXPECT_NEAR(c.getFittedRadius(), 2.441, 5e-4);
    c.setMarkerSize(19200);
    EXPECT_NEAR(c.getMarkerRadius(), 2.441, 5e-4);
    // Unfixed, an update fits the radius again.
    c.setFixedSize(false);
    c.setLine2("");
    c.update();
    EXPECT_NEAR(c.getMarkerRadius(), 2.119, 5e-4);
}

TEST(CalloutGeometry, TriangleBoundsReachFurtherAndLeadersLeaveByTheShape)
{
    callout c(nullptr, nullptr);
    c.setCentre(Location2(10.0, 10.0));
    c.setFittedRadius(1.0);
    c.setTextSize(0.01);
    c.setLine1("a");
    c.setShape(12);
    BoundingBox box;
    c.addToBounds(nullptr, box);
    EXPECT_NEAR(box.maxX - 10.0, 2.635, 1e-9);
    EXPECT_NEAR(10.0 - box.minY, 2.635, 1e-9);
    c.setShape(11);
    const Location2 at = c.getLeaderAttachPoint(Location2(10.0, 20.0));
    EXPECT_NEAR(at.y - 10.0, 1.4, 1e-12);
    EXPECT_NEAR(at.x, 10.0, 1e-12);
    EXPECT_EQ(c.pickDistance(Location2(10.5, 10.0)), 0.0);
    EXPECT_NEAR(c.pickDistance(Location2(13.0, 10.0)), 2.0, 1e-12);
}

TEST(CalloutDrawing, OneHatIsFourLinesAndSeveralAreTwoEach)
{
    struct Case {
        std::vector<double> directions;
        size_t hatLines;
    };
    const Case cases[] = {{{}, 0}, {{0.0}, 4}, {{0.0, 2.0, 4.0}, 6}};
    for (const Case& k : cases) {
        callout c(nullptr, nullptr);
        c.setFittedRadius(2.0);
        c.setShape(11);
        c.setDirections(k.directions);
        cad_test::RecordingContext context;
        c.drawObject(context);
        // The square's four sides, then the hats.
        EXPECT_EQ(context.lines.size(), 4 + k.hatLines) << k.directions.size();
    }
    // An opaque circle blanks a 36-gon; a transparent one draws no fill.
    for (const bool transparent : {false, true}) {
        callout c(nullptr, nullptr);
        c.setTransparent(transparent);
        cad_test::RecordingContext context;
        c.drawObject(context);
        ASSERT_EQ(context.fills.size(), transparent ? 0u : 1u);
        if (!transparent) {
            EXPECT_EQ(context.fills[0].points.size(), 36u);
        }
    }
}

namespace {

// The callout "A1", 20 high, at (100, 100), fitted to its text.
void setUpA1Callout(callout& c, bool transparent)
{
    c.setCentre(Location2(100.0, 100.0));
    c.setTextSize(20.0);
    c.setLine1("A1");
    c.fitRadiusToText();
    c.setTransparent(transparent);
}

} // namespace

TEST(CalloutDrawing, MarkerCircleAndTextAreInkedAndAnOpaqueMarkerHidesWhatLiesBelow)
{
    for (const bool transparent : {false, true}) {
        draw_test::Scene scene(200, 200);
        // A black band through the middle, below the callout.
        for (int y = 95; y <= 105; ++y) {
            for (int x = 20; x <= 180; ++x) {
                scene.target.bitmap->pixels[size_t(y) * 200 + size_t(x)] = draw_test::kBlack;
            }
        }
        callout c(nullptr, nullptr);
        setUpA1Callout(c, transparent);
        {
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            c.drawObject(scene.context);
        }
        const double r = c.getFittedRadius();
        ASSERT_GT(r, 10.0);
        // The circle: ink on the fitted radius left, right, above, below.
        int onCircle = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            bool inked = false;
            for (int d = -1; d <= 1 && !inked; ++d) {
                const int x = int(std::lround(100 + dx * (r + d)));
                const int y = int(std::lround(100 + dy * (r + d)));
                inked = scene.target.at(x, y) != draw_test::kWhite;
            }
            onCircle += inked ? 1 : 0;
        }
        EXPECT_EQ(onCircle, 4) << transparent;
        // The text's ink lies inside the circle, away from the band's rows.
        int textInk = 0;
        int bandInside = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            const double d = std::hypot(x - 100.0, y - 100.0);
            if (d < r - 2.0) {
                ++((y >= 95 && y <= 105) ? bandInside : textInk);
            }
        }
        EXPECT_GT(textInk, 20) << transparent;
        if (transparent) {
            EXPECT_GT(bandInside, 100);
        } else {
            // Only the strokes of the letters that cross the band's rows.
            EXPECT_LT(bandInside, 60);
        }
    }
}

TEST(CalloutGeometry, DimensionsMeasureToTheCentreAndStopAtTheMarker)
{
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    callout c(nullptr, nullptr);
    c.setFittedRadius(3.0);
    std::vector<dimenMark> marks;
    c.getDimensionMarks(line, marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, calloutBase::kCentrePoint);
    // The line's side distance of the centre, less the radius towards zero.
    const std::pair<double, double> cases[] = {{10.0, -7.0}, {-10.0, 7.0}, {2.0, 0.0}, {-3.0, 0.0}, {0.0, 0.0}};
    for (const auto& [y, distance] : cases) {
        c.setCentre(Location2(50.0, y));
        EXPECT_EQ(c.getDimensionPoint(calloutBase::kCentrePoint), Location2(50.0, y));
        EXPECT_NEAR(c.distanceToDimensionPoint(line, calloutBase::kCentrePoint), distance, 1e-12) << y;
    }
}

TEST(CalloutGeometry, TheCentreSnapFindsTheCentreWithinTheTolerance)
{
    callout c(nullptr, nullptr);
    c.setCentre(Location2(5.0, 5.0));
    c.setFittedRadius(2.0);
    SnapExtensionList extensions;
    Location2 found(-1.0, -1.0);
    EXPECT_TRUE(c.getSnapGeometry(calloutBase::kCentreSnap, Location2(5.5, 5.0), 1.0, extensions, found));
    EXPECT_EQ(found, Location2(5.0, 5.0));
    EXPECT_FALSE(c.getSnapGeometry(calloutBase::kCentreSnap, Location2(6.5, 5.0), 1.0, extensions, found));
    EXPECT_FALSE(c.getSnapGeometry(0, Location2(5.0, 5.0), 1.0, extensions, found));
}

TEST(CalloutDefaults, ADocumentsDefaultsSizeTheTextTheMarkerAndTheMarkersRadius)
{
    for (const bool layout : {false, true}) {
        Document document;
        document.setLayout(layout);
        callout note(nullptr, nullptr);
        note.adaptToDocument(document);
        EXPECT_EQ(note.getTextSize(), layout ? 0.125 : 6.0) << layout;
        EXPECT_EQ(note.getMarkerSize(), layout ? 8 : 384) << layout;
        specCallout marker(nullptr, nullptr);
        marker.setFittedRadius(7.0);
        marker.adaptToDocument(document);
        EXPECT_EQ(marker.getMarkerSize(), layout ? 8 : 384) << layout;
        EXPECT_NEAR(marker.getFittedRadius(), layout ? 2.0 / 12.0 : 2.0, 1e-12) << layout;
    }
}

TEST(MarkerStream, OlderMarkersTakeTheirValueAndAMarkerOfTheirOwnShapeItsTail)
{
    callout prototype(nullptr, nullptr);
    // Version 1300: the callout of that version, the value as a double and
    // no flag byte; an elevation marker (22) reaches two radii and half its
    // text.
    ByteBuilder b;
    b.append(textPartOf(1300, 5.0).get());
    b.append(emptyPartAt(1300, [&prototype](baseIOStream& s) { prototype.CADObject::read(s); }));
    b.str("").str("").i32(0).u8(0).u8(0).f64(1.0).u8(22).u8(0);
    b.f64(-3.5);
    memoryBufferIOStream in(b.get());
    in.setVersion(1300);
    specCallout back(nullptr, nullptr);
    back.setMarkerFlag(9);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getValue(), -3.5);
    EXPECT_EQ(back.getMarkerFlag(), 0);
    EXPECT_EQ(back.getShape(), 22);
    EXPECT_EQ(back.getStoredTailLength(), 2.0 * back.getMarkerRadius());
}

namespace {

// A marker of a shape at (100, 100) with a radius of 10 and a text 4 high;
// its geometry, and so its tail, points in the direction.
specCallout markerTowards(int16_t shape, double dx, double dy)
{
    specCallout marker(nullptr, nullptr);
    marker.setFixedSize(false);
    marker.setShape(shape);
    marker.setTextSize(4.0);
    marker.setGeometry(pvector(Location2(100.0, 100.0), Location2(100.0 + 10.0 * dx, 100.0 + 10.0 * dy)));
    return marker;
}

void expectNear(const Location2& at, double x, double y)
{
    EXPECT_NEAR(at.x, x, 1e-9);
    EXPECT_NEAR(at.y, y, 1e-9);
}

} // namespace

TEST(MarkerLayout, TextLinesStandAlongTheUprightTailAndReadLeftToRight)
{
    // Tail 15 long (1.5 radii) from the outline at 10 out.
    const specCallout right = markerTowards(21, 1.0, 0.0);
    ASSERT_NEAR(right.getTailLength(), 15.0, 1e-9);
    const calloutBase::UprightTail outward = right.getUprightTail();
    EXPECT_FALSE(outward.reversed);
    expectNear(outward.start, 110.0, 100.0);
    // Line 1 of a single-line shape: at the tail's far end, 0.75 h beside it.
    expectNear(right.getLineOrigin(true, 6.0, 4.0), 110.0 + 15.0 - 3.0, 103.0);
    // Pointing left, the tail is read from its far end: the line still runs
    // left to right, centred on that end.
    const specCallout left = markerTowards(21, -1.0, 0.0);
    const calloutBase::UprightTail back = left.getUprightTail();
    EXPECT_TRUE(back.reversed);
    expectNear(back.start, 85.0, 100.0);
    EXPECT_NEAR(back.ux, 1.0, 1e-12);
    EXPECT_NEAR(back.uy, 0.0, 1e-12);
    expectNear(left.getLineOrigin(true, 6.0, 4.0), 85.0 - 3.0, 103.0);
    // The quartered marker centres its first line on the tail 1.5 h above
    // it, its second on the tail line.
    const specCallout quartered = markerTowards(20, -1.0, 0.0);
    expectNear(quartered.getLineOrigin(true, 6.0, 4.0), 85.0 + 4.5, 106.0);
    expectNear(quartered.getLineOrigin(false, 8.0, 4.0), 85.0 + 3.5, 100.0);
    // Straight down is read upward; straight up as it is.
    EXPECT_TRUE(markerTowards(21, 0.0, -1.0).getUprightTail().reversed);
    EXPECT_FALSE(markerTowards(21, 0.0, 1.0).getUprightTail().reversed);
}

TEST(MarkerDrawing, AQuarteredMarkerFillsTwoQuartersAndAnOpaqueOneBlanksTheOtherTwoButNotInSingleColour)
{
    // What the four quarters show, away from the cross and the outline, of
    // a red marker drawn over black: 'r' its ink, 'w' blanked, 'b' the black
    // beneath; from the quarter of +x +y counter-clockwise on the bitmap.
    const auto quarters = [](bool transparent, bool singleColour, int16_t shape) {
        draw_test::Scene scene(200, 200);
        for (uint32_t& pixel : scene.target.bitmap->pixels) {
            pixel = draw_test::kBlack;
        }
        specCallout marker(nullptr, nullptr);
        marker.setFixedSize(false);
        marker.setShape(shape);
        marker.setTextSize(4.0);
        marker.setGeometry(pvector(Location2(100.0, 100.0), Location2(140.0, 100.0)));
        marker.setTransparent(transparent);
        marker.setByLayerColor(byLayerColor(rgbColor(255, 0, 0), false));
        scene.context.setSingleColorMode(singleColour);
        {
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(255, 0, 0));
            marker.drawObject(scene.context);
        }
        std::string shown;
        for (const auto& [sx, sy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{-1, -1}, std::pair{1, -1}}) {
            const uint32_t pixel = scene.target.at(100 + sx * 12, 100 + sy * 12);
            shown += pixel == draw_test::kBlack ? 'b' : pixel == draw_test::kWhite ? 'w' : 'r';
        }
        return shown;
    };
    // Two opposite quarters take the ink; an opaque marker blanks the other
    // two, a transparent one leaves them.
    const std::string transparent = quarters(true, false, 20);
    EXPECT_EQ(std::count(transparent.begin(), transparent.end(), 'r'), 2) << transparent;
    EXPECT_EQ(std::count(transparent.begin(), transparent.end(), 'b'), 2) << transparent;
    EXPECT_EQ(transparent[0], transparent[2]) << "the filled quarters are opposite";
    const std::string opaque = quarters(false, false, 20);
    EXPECT_EQ(std::count(opaque.begin(), opaque.end(), 'r'), 2) << opaque;
    EXPECT_EQ(std::count(opaque.begin(), opaque.end(), 'w'), 2) << opaque;
    EXPECT_EQ(quarters(true, false, 23), transparent) << "the diamond fills the same quarters";
    EXPECT_EQ(quarters(false, true, 20), "bbbb") << "no fills in single colour";
    EXPECT_EQ(quarters(false, false, 22), "bbbb") << "a cross only fills nothing";
}

TEST(MarkerDrawing, ACrossOnlyMarkerDrawsItsCrossOfHalfLengthRAndNothingBeyond)
{
    draw_test::Scene scene(200, 200);
    specCallout marker = markerTowards(22, 1.0, 0.0);
    marker.setGeometry(pvector(Location2(100.0, 100.0), Location2(130.0, 100.0)));
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        marker.drawObject(scene.context);
    }
    for (const int d : {5, 25, 29}) {
        EXPECT_NE(scene.target.at(100 + d, 100), draw_test::kWhite) << d;
        EXPECT_NE(scene.target.at(100 - d, 100), draw_test::kWhite) << d;
    }
    for (const int d : {33, 45, 58}) {
        EXPECT_EQ(scene.target.at(100 + d, 100), draw_test::kWhite) << d;
        EXPECT_EQ(scene.target.at(100 - d, 100), draw_test::kWhite) << d;
    }
}

namespace {

// Plan y up, device y down, three pixels a unit; the plan turned by the
// angle about the marker's centre, which lies in the middle of a 400-pixel
// square window.
devTrans markerTurnedView(double degrees)
{
    ::transform t;
    t.applyOperation(::transform::kTranslate, -100.0, -100.0);
    const double r = degrees * M_PI / 180.0;
    t.applyOperation(::transform::kRotate, std::cos(r), std::sin(r));
    t.applyOperation(::transform::kScale, 3.0, -3.0);
    t.applyOperation(::transform::kTranslate, 200.0, 200.0);
    devTrans view;
    view.setPlanTransform(t);
    return view;
}

// The direction (degrees, 0 to 180 on the device) along which the marker's
// text lies: the main axis of the pixels its text inks, found by drawing the
// marker with and without it; NaN when the text inks too little.
double markerTextAxis(double degrees, bool upright)
{
    const auto drawn = [degrees, upright](const std::string& text) {
        auto scene = std::make_unique<draw_test::Scene>(400, 400);
        scene->context.setTransform(markerTurnedView(degrees));
        specCallout marker = markerTowards(21, 1.0, 0.0);
        marker.setUpright(upright);
        marker.setLine1(text);
        drawingContext::layerSelector layer(scene->context, 0, 1, 0, rgbColor(0, 0, 0));
        marker.drawObject(scene->context);
        return scene->target.bitmap->pixels;
    };
    const std::vector<uint32_t> with = drawn("WWWWWWWWWW");
    const std::vector<uint32_t> without = drawn("");
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] != draw_test::kWhite && without[i] == draw_test::kWhite) {
            const double x = double(i % 400);
            const double y = double(i / 400);
            n += 1.0;
            sx += x;
            sy += y;
            sxx += x * x;
            syy += y * y;
            sxy += x * y;
        }
    }
    if (n < 100.0) {
        return std::nan("");
    }
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    double axis = 0.5 * std::atan2(2.0 * cxy, cxx - cyy) * 180.0 / M_PI;
    return axis < 0.0 ? axis + 180.0 : axis;
}

// The difference of two directions taken without their sense (0 to 90).
double lineAngleApart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 180.0);
    return std::min(d, 180.0 - d);
}

} // namespace

TEST(MarkerDrawing, ItsTextFollowsTheTailAcrossATurnedViewUnlessItKeepsItsOwnAngle)
{
    for (const double degrees : {0.0, 40.0, -65.0, 90.0}) {
        SCOPED_TRACE(degrees);
        // The tail points plan east: on the device that is the turned x axis
        // (device y down).
        const devTrans view = markerTurnedView(degrees);
        const Location2 a = view.planToDevice(Location2(110.0, 100.0));
        const Location2 b = view.planToDevice(Location2(125.0, 100.0));
        double tail = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / M_PI;
        tail = tail < 0.0 ? tail + 180.0 : tail;
        const double follows = markerTextAxis(degrees, false);
        ASSERT_FALSE(std::isnan(follows)) << "the text inks nothing";
        EXPECT_LT(lineAngleApart(follows, tail), 8.0) << follows << " along a tail at " << tail;
        // Keeping its own angle, the text lies along the plan's east as the
        // output's x axis, whatever the view's turn.
        const double own = markerTextAxis(degrees, true);
        ASSERT_FALSE(std::isnan(own));
        EXPECT_LT(lineAngleApart(own, 0.0), 8.0) << own;
    }
}

TEST(CalloutDrawing, ATransparentCalloutOrMarkerLeavesWhatLiesBelowItsTextAndTheContextAsItWas)
{
    // Over black paper: the pixels the drawing turned white.
    const auto whitened = [](lobject& object, bool transparentBefore) {
        draw_test::Scene scene(200, 200);
        for (uint32_t& pixel : scene.target.bitmap->pixels) {
            pixel = draw_test::kBlack;
        }
        scene.context.setTransparentBackground(transparentBefore);
        {
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(255, 0, 0));
            object.drawObject(scene.context);
        }
        EXPECT_EQ(scene.context.isTransparentBackground(), transparentBefore);
        return std::count(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    };
    callout note(nullptr, nullptr);
    setUpA1Callout(note, true);
    // A marker that is only its cross, so that nothing but its text could
    // blank the paper.
    specCallout marker = markerTowards(22, 1.0, 0.0);
    marker.setTextSize(12.0);
    marker.setLine1("WW");
    marker.setTransparent(true);
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(whitened(note, before), 0);
        EXPECT_EQ(whitened(marker, before), 0);
    }
    // An opaque callout blanks its marker.
    note.setTransparent(false);
    EXPECT_GT(whitened(note, false), 100);
}

TEST(MarkerLayout, AFittedTailReachesFourInchesBeyondTheWiderLineAndNeverFallsShortOfTheRadius)
{
    specCallout marker = markerTowards(21, 1.0, 0.0);
    const double wide = marker.measureText("WWWWWWWW").first;
    ASSERT_GT(wide + 4.0, 10.0) << "the wide line must reach beyond the radius";
    const struct {
        const char* line1;
        const char* line2;
        double tail;
    } rows[] = {
        {"WWWWWWWW", "W", wide + 4.0},
        {"W", "WWWWWWWW", wide + 4.0},
        {"", "", 10.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.line1) + " / " + row.line2);
        marker.setLine1(row.line1);
        marker.setLine2(row.line2);
        marker.setTailLength(0.5);
        marker.fitTailToText();
        EXPECT_NEAR(marker.getStoredTailLength(), row.tail, 1e-9);
    }
}

TEST(MarkerGeometry, APointInTheMarkerSquareOrOnTheTailPicksAtZeroAndAFarOneAtItsDistance)
{
    const specCallout marker = markerTowards(20, 1.0, 0.0);
    EXPECT_EQ(marker.pickDistance(Location2(108.0, 93.0)), 0.0);
    // On the tail (from 110 to 125 along y = 100), within a text height.
    EXPECT_EQ(marker.pickDistance(Location2(118.0, 102.0)), 0.0);
    EXPECT_NEAR(marker.pickDistance(Location2(100.0, 200.0)), 100.0, 1e-9);
    // A single-line shape has no tail to pick.
    const specCallout filled = markerTowards(21, 1.0, 0.0);
    EXPECT_NEAR(filled.pickDistance(Location2(118.0, 102.0)), std::hypot(18.0, 2.0), 1e-9);
}

TEST(MarkerText, TheFirstHashShowsTheValueInThePlansLengthFormatAndWithoutAPlanStaysAndMeasuresNothing)
{
    Document document;
    auto made = std::make_unique<plan>(&document);
    plan* floor = made.get();
    document.setFloorPlan(1, std::move(made));
    specCallout marker(&document, floor);
    marker.setValue(120.0);
    // In the floor's picture, as a placed marker lies.
    marker.setOwner(&floor->getPicture(), false);
    const std::string shown = floor->getPicture().getLabelLengthFormat().format(120.0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.find('#'), std::string::npos);
    EXPECT_EQ(marker.substituteValue("Top #"), "Top " + shown);
    EXPECT_EQ(marker.substituteValue("# to #"), shown + " to #") << "only the first is the value";
    EXPECT_EQ(marker.substituteValue("Top"), "Top");
    EXPECT_GT(marker.hashWidth(), 0.0);
    EXPECT_NEAR(marker.measureText("#").first, marker.measureText(shown).first, 1e-9);
    marker.setOwner(nullptr, false);
    // Without a plan the text stays as written and the "#" is no width.
    specCallout loose(nullptr, nullptr);
    loose.setValue(120.0);
    EXPECT_EQ(loose.substituteValue("Top #"), "Top #");
    EXPECT_EQ(loose.hashWidth(), 0.0);
    EXPECT_EQ(loose.measureText("#").first, 0.0);
}
