// Plain texts: the text part, construction and copies, the layout, the
// drawing and the stored form in the newest and older layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/devTrans.h"
#include "foundation/lengthFormat.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "model/fillStyle.h"
#include "model/LayerID.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/fontObj.h"
#include "text/textObj.h"

using testing_support::ByteBuilder;
using testing_support::emptyPartAt;

namespace {

// A text of one font size in a box of a given width, the margins zero, so
// that the available width is the box's width.
textObj boxedText(const std::string& text, double width)
{
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setMargins(0.0, 0.0, 0.0, 0.0);
    t.setWidth(width);
    t.setText(text);
    return t;
}

double widthOf(const std::string& text, double size)
{
    return findTextMetrics(fontObj()).textWidth(text, size);
}

std::vector<uint8_t> writtenText(textObj& text)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, 0);
    text.write(out);
    return bytes;
}

// The bytes of the text part of a version: the identity where the version
// holds it, the size, the font and the flag byte.
ByteBuilder textPart(int32_t version, bool identity, double size, uint8_t flags)
{
    ByteBuilder b;
    if (identity) {
        b.u32(0xFFFFFFFF);
    }
    b.f64(size).str("Arial").u8(0x10);
    if (version >= 1464) {
        b.u8(1);
    }
    b.u8(flags);
    return b;
}

// The bytes of a text of a version between the box part's layout and the
// newest one, the flag bytes given.
std::vector<uint8_t> textOfVersion(int32_t version, uint8_t f, uint8_t g)
{
    textObj prototype(nullptr);
    ByteBuilder b;
    b.append(emptyPartAt(version, [&prototype](baseIOStream& s) { prototype.BoxInterface::read(s); }));
    b.append(textPart(version, version >= 1062 && version < 1229, 10.0, 0));
    b.str("A\tB").u32(2).i16(10).i16(20).i32(1).str("");
    b.u8(f);
    if (version >= 1100) {
        b.u8(g);
    }
    b.f64(1.0).f64(2.0).f64(3.0).f64(4.0);
    return b.get();
}

} // namespace

TEST(TextBase, SizeIsStoredPositiveAndItsCharacterWidthIsAFraction)
{
    textObj t(nullptr);
    t.setTextSize(-3.0);
    EXPECT_EQ(t.getTextSize(), 3.0);
    t.setTextSize(0.0);
    EXPECT_EQ(t.getTextSize(), std::numeric_limits<double>::min());
    t.setTextSize(10.0);
    EXPECT_DOUBLE_EQ(t.getAverageCharWidth(), 6.8);
    t.scaleTextSize(-0.5);
    EXPECT_EQ(t.getTextSize(), 5.0);
}

TEST(TextBase, IdentityLeadsTheTextPartOnlyInTheVersionsThatHoldIt)
{
    // 1100 reads the old header, 1220 the text part's own layout: both
    // start with the identity; 1300 does not.
    for (const int32_t version : {1100, 1220, 1300}) {
        const bool identity = version < 1229;
        std::vector<uint8_t> bytes = textPart(version, identity, 7.5, 0x01).get();
        Dyn_BuffIOStream in(bytes, version, 0);
        textObj t(nullptr);
        t.readTextPart(in);
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_EQ(t.getTextSize(), 7.5) << version;
        EXPECT_TRUE(t.isUpright()) << version;
        EXPECT_EQ(t.getTextFont().getFaceName(), "Arial") << version;
    }
}

TEST(TextObject, NewTextHasTwentyStopsAndHalfCharacterSideMargins)
{
    textObj t(nullptr);
    ASSERT_EQ(t.getTabStopCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(t.getTabStop(i), 10 * (i + 1));
    }
    EXPECT_DOUBLE_EQ(t.getLeftMargin(), 0.34 * 4.0);
    EXPECT_DOUBLE_EQ(t.getRightMargin(), 0.34 * 4.0);
    EXPECT_EQ(t.getTopMargin(), 0.0);
    EXPECT_EQ(t.getTextSize(), 4.0);
    EXPECT_EQ(t.getAxisDirection(STARTV).dy, -1.0);
    EXPECT_EQ(t.which(), 25);
}

TEST(TextObject, CopiesDropTheOwnArrowAndClonesTheRoomLabelFlag)
{
    textObj source(nullptr);
    source.makeEndRecord();
    source.setTextFlags(textObj::kRoomLabel | textObj::kGrid);
    source.setText("Kitchen");
    const textObj copy(source);
    EXPECT_EQ(copy.getEndRecord(), nullptr);
    EXPECT_NE(source.getEndRecord(), nullptr);
    EXPECT_EQ(copy.getText(), "Kitchen");
    EXPECT_EQ(copy.getTextFlags(), textObj::kRoomLabel | textObj::kGrid);
    std::unique_ptr<lobject> clone(source.clone());
    auto* cloned = dynamic_cast<textObj*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getTextFlags(), textObj::kGrid);
}

TEST(TextObject, TheOwnArrowAnswersThePlanDefaultsUntilTheTextHasARecordOfItsOwn)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    ArrowDefaults defaults;
    defaults.kind = 7;
    defaults.size = 40;
    defaults.colour = byLayerColor(rgbColor(200, 30, 40));
    document->getGenInfo()->setArrowDefaults(defaults);

    textObj t(document.get());
    t.setAxis(pvector(Location2(10.0, 20.0), Vector2(0.0, -1.0, 6.0)));
    t.setWidth(30.0);
    const auto& arrows = static_cast<const ArrowInterface&>(t);
    // No record: the plan's defaults, ends that refer to nothing, and the
    // setters change nothing.
    EXPECT_FALSE(arrows.hasArrows());
    t.setArrowKind(3);
    t.setArrowSize(99);
    t.setArrowFlag(true);
    EXPECT_EQ(t.getArrowKind(floor), 7);
    EXPECT_EQ(t.getArrowSize(floor), 40);
    EXPECT_TRUE(t.getArrowColor(floor) == defaults.colour);
    EXPECT_FALSE(t.getArrowFlag());
    EXPECT_FALSE(t.getStartAttachment().isAttached());
    EXPECT_FALSE(t.getEndAttachment().isAttached());
    EXPECT_EQ(t.getEndRecord(), nullptr);
    // The ends of the arrow are the ends of the box's axis.
    EXPECT_NEAR(t.getArrowStartPoint().x, 10.0, 1e-12);
    EXPECT_NEAR(t.getArrowStartPoint().y, 20.0, 1e-12);
    EXPECT_NEAR(t.getArrowEndPoint().x, 10.0, 1e-12);
    EXPECT_NEAR(t.getArrowEndPoint().y, 14.0, 1e-12);

    // Turned on: a record from the plan's defaults, kept from then on.
    t.setHasArrows(true, floor);
    ASSERT_NE(t.getEndRecord(), nullptr);
    EXPECT_TRUE(arrows.hasArrows());
    EXPECT_EQ(t.getArrowKind(nullptr), 7);
    EXPECT_EQ(t.getArrowSize(nullptr), 40);
    t.setArrowKind(int16_t(0x1234));
    EXPECT_EQ(t.getArrowKind(floor), 0x34) << "only the low byte is kept";
    t.setArrowSize(24);
    t.setArrowFlag(true);
    defaults.kind = 2;
    document->getGenInfo()->setArrowDefaults(defaults);
    t.setHasArrows(true, floor);
    EXPECT_EQ(t.getArrowKind(floor), 0x34) << "a second switch on keeps the settings";

    // The record travels with the text's stored form and comes back.
    t.setTextSize(10.0);
    t.setText("Arrow");
    std::vector<uint8_t> bytes = writtenText(t);
    Dyn_BuffIOStream in(bytes, 1537, 0);
    textObj back(nullptr);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_TRUE(back.hasArrows());
    EXPECT_EQ(back.getArrowKind(nullptr), 0x34);
    EXPECT_EQ(back.getArrowSize(nullptr), 24);
    EXPECT_TRUE(back.getArrowFlag());
    EXPECT_EQ(back.getText(), "Arrow");

    // Turned off: the record goes, and the defaults answer again.
    t.setHasArrows(false, floor);
    EXPECT_EQ(t.getEndRecord(), nullptr);
    EXPECT_EQ(t.getArrowKind(floor), 2);
    std::vector<uint8_t> without = writtenText(t);
    Dyn_BuffIOStream plain(without, 1537, 0);
    textObj none(nullptr);
    none.read(plain);
    EXPECT_EQ(plain.remaining(), 0u);
    EXPECT_FALSE(none.hasArrows());
}

TEST(TextObject, RoomLabelAnswersItsOwnNameAndLayer)
{
    textObj t(nullptr);
    t.setTextFlags(textObj::kRoomLabel);
    LayerID layer;
    t.getTypeLayerId(layer);
    EXPECT_EQ(t.getTypeNameStringId(), 6032);
    EXPECT_EQ(int32_t(layer), -3);
    t.setTextFlags(0);
    t.getTypeLayerId(layer);
    EXPECT_EQ(t.getTypeNameStringId(), 6025);
    EXPECT_EQ(int32_t(layer), -4);
}

TEST(TextObject, TrailingNumberReplacesTheNumberAtTheEnd)
{
    const std::string number = lengthFormat().format(12.5);
    const std::map<std::string, std::string> cases = {
        {"word -3", "word " + number}, {"word", "word" + number}, {"", ""}, {"A12", "A" + number}};
    for (const auto& [before, after] : cases) {
        textObj t(nullptr);
        t.setText(before);
        t.setTrailingNumber(12.5);
        EXPECT_EQ(t.getText(), after) << before;
    }
}

TEST(TextObject, UprightTextKeepsItsDirectionUnderARotation)
{
    transform turn;
    turn.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    for (const bool upright : {true, false}) {
        textObj t(nullptr);
        t.setUpright(upright);
        t.setAxis(pvector(Location2(10.0, 0.0), Vector2(0.0, -1.0, 6.0)));
        t.setWidth(20.0);
        t.transform(turn);
        const Vector2 d = t.getAxisDirection(STARTV);
        if (upright) {
            EXPECT_NEAR(d.dy, -1.0, 1e-12);
        } else {
            EXPECT_NEAR(std::fabs(d.dx), 1.0, 1e-12);
        }
    }
}

TEST(TextLayout, LineEndsCutTheTextAndASecondFeedMakesNoLine)
{
    const std::map<std::string, std::vector<std::string>> cases = {
        {"A\r\nB", {"A\r", "B"}},
        {"A\n\nB", {"A\n", "B"}},
        {"A\r\n\r\nB", {"A\r", "\r", "B"}},
        {"", {}},
    };
    for (const auto& [text, lines] : cases) {
        textObj t(nullptr);
        t.setText(text);
        EXPECT_EQ(t.splitLines(), lines) << text;
    }
}

TEST(TextLayout, WordsWrapAtTheBoxAndASeparatorAtABreakIsDropped)
{
    const double first = widthOf("Kitchen", 10.0);
    textObj t = boxedText("Kitchen and", first + 1.0);
    EXPECT_EQ(t.wrapText(), (std::vector<std::string>{"Kitchen", "and\r"}));
    textObj wide = boxedText("Kitchen and", 10.0 * first);
    EXPECT_EQ(wide.wrapText(), (std::vector<std::string>{"Kitchen and\r"}));
    textObj ended = boxedText("A\r\nB", 10.0 * first);
    EXPECT_EQ(ended.wrapText(), (std::vector<std::string>{"A\r", "B\r"}));
}

TEST(TextLayout, WordWiderThanTheBoxIsCutIntoPiecesThatFit)
{
    const std::string word = "ABCDEFGHIJ";
    textObj t = boxedText(word, widthOf("ABCD", 10.0) + 0.01);
    const std::vector<std::string> lines = t.wrapText();
    ASSERT_EQ(lines, (std::vector<std::string>{"ABCD", "EFGH", "IJ\r"}));
    // Narrower than one character: one character a line.
    textObj narrow = boxedText("ABC", 0.5);
    EXPECT_EQ(narrow.wrapText(), (std::vector<std::string>{"A", "B", "C\r"}));

    // A long run of narrow and wide letters in several box widths: each
    // piece is the longest that fits from where the last one ended.
    std::string run;
    for (int i = 0; i < 400; ++i) {
        run += "iWmlI.MiiW"[(i * 7 + i / 13) % 10];
    }
    for (const double width : {widthOf("W", 10.0) * 1.5, widthOf("iWmlI", 10.0), 97.3, 1000.0}) {
        std::vector<std::string> expected;
        size_t from = 0;
        while (from < run.size()) {
            size_t n = 1;
            while (from + n < run.size() && widthOf(run.substr(from, n + 1), 10.0) <= width) {
                ++n;
            }
            expected.push_back(run.substr(from, n));
            from += n;
        }
        expected.back() += '\r';
        EXPECT_EQ(boxedText(run, width).wrapText(), expected) << width;
    }
}

TEST(TextLayout, SoftHyphenVanishesWhenTheWordFitsAndEndsTheLineWhenNot)
{
    const std::string text = std::string("Bath") + textObj::kSoftHyphen + "room";
    textObj wide = boxedText(text, 3.0 * widthOf("Bathroom", 10.0));
    EXPECT_EQ(wide.wrapText(), (std::vector<std::string>{"Bathroom\r"}));
    textObj narrow = boxedText(text, widthOf("Bath-", 10.0) + 0.5);
    EXPECT_EQ(narrow.wrapText(), (std::vector<std::string>{std::string("Bath") + textObj::kSoftHyphen, "room\r"}));
}

TEST(TextLayout, StopsBeyondTheStoredOnesContinueTheLastStep)
{
    struct Case {
        std::vector<int16_t> stops;
        int asked;
        int16_t value; // -1: read the stop; else set it to this value
        std::vector<int16_t> after;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, 5, -1, {10, 20, 30, 40, 50, 60}},
        {{10}, 2, -1, {10, 11, 12}},
        {{}, 0, -1, {10}},
        {{10, 20}, 4, 60, {10, 20, 33, 46, 60}},
    };
    for (const Case& c : cases) {
        textObj t(nullptr);
        t.clearTabStops();
        for (size_t i = 0; i < c.stops.size(); ++i) {
            t.setTabStop(int32_t(i), c.stops[i]);
        }
        if (c.value < 0) {
            EXPECT_EQ(t.getTabStop(c.asked), c.after.back());
        } else {
            t.setTabStop(c.asked, c.value);
        }
        EXPECT_EQ(t.getTabStops(), c.after) << c.asked;
    }
}

TEST(TextLayout, FitWidthMovesTheStartByJustification)
{
    // The text's width grows by 2 from its box: the start moves by half of
    // that along the baseline for left, back for right, not for centred.
    const std::map<int32_t, double> moves = {{0, 1.0}, {2, -1.0}, {1, 0.0}, {3, 1.0}};
    for (const auto& [justification, move] : moves) {
        textObj t(nullptr);
        t.setTextSize(10.0);
        t.setText("Hall");
        t.setJustification(justification);
        t.setFitWidth(true);
        const double w = widthOf("Hall", 10.0) + 6.8 + 2.220446e-14;
        t.setWidth(w - 2.0);
        t.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 0.0)));
        t.fitToText();
        EXPECT_NEAR(t.getWidth(), w, 1e-9) << justification;
        // The baseline of a text running down the page points along +x.
        EXPECT_NEAR(t.getAxis().getStart().x, move, 1e-9) << justification;
        EXPECT_NEAR(t.getLength(), 15.5, 1e-9) << justification;
    }
}

TEST(TextLayout, TabColumnsAreCountedPerLineAndSetTheTabFlag)
{
    textObj t(nullptr);
    t.setText("a\tb\tc\r\nd\te");
    t.countTabColumns();
    EXPECT_EQ(t.getTabColumns(), 2);
    EXPECT_NE(t.getTextFlags() & textObj::kHasTabs, 0);
    t.setText("plain");
    t.countTabColumns();
    EXPECT_EQ(t.getTabColumns(), 0);
    EXPECT_EQ(t.getTextFlags() & textObj::kHasTabs, 0);
}

TEST(TextStream, NewestLayoutRoundTripsAndDropsTheUnstoredFlag)
{
    textObj t(nullptr);
    t.setAxis(pvector(Location2(3.0, 4.0), Vector2(0.0, -1.0, 31.0)));
    t.setWidth(80.0);
    t.setTextSize(10.0);
    t.textFont().setStyleFlag(fontObj::kFontBold, true);
    t.setUpright(true);
    t.setText("Line one\r\nTwo\tcells");
    t.setTabStop(20, 250);
    t.setJustification(2);
    t.setHyperlink("https://example.org/plan");
    t.setTextFlags(uint8_t(textObj::kGrid | textObj::kHeading | textObj::kLegacyArrow));
    t.setFitFlags(textObj::kHidden | textObj::kFitHeight);
    t.setMargins(1.0, 2.0, 3.0, 4.0);
    t.countTabColumns();
    std::vector<uint8_t> bytes = writtenText(t);
    Dyn_BuffIOStream in(bytes, 1537, 0);
    textObj back(nullptr);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getText(), t.getText());
    EXPECT_EQ(back.getTabStops(), t.getTabStops());
    EXPECT_EQ(back.getJustification(), 2);
    EXPECT_EQ(back.getHyperlink(), "https://example.org/plan");
    EXPECT_EQ(back.getTextFlags(), textObj::kGrid | textObj::kHeading | textObj::kHasTabs);
    EXPECT_EQ(back.getFitFlags(), textObj::kHidden | textObj::kFitHeight);
    EXPECT_EQ(back.getTopMargin(), 2.0);
    EXPECT_EQ(back.getBottomMargin(), 4.0);
    EXPECT_EQ(back.getTextSize(), 10.0);
    EXPECT_TRUE(back.isUpright());
    EXPECT_TRUE(back.getTextFont().isBold());
    EXPECT_EQ(back.getWidth(), 80.0);
    EXPECT_EQ(back.getLength(), 31.0);
    EXPECT_EQ(back.getViewAngle(), 0.0);
    // Written again it gives the same bytes, less the flag bit not stored.
    EXPECT_EQ(writtenText(back), bytes);
}

TEST(TextStream, HiddenBitOfTheFlagByteCountsFromTheVersionThatKeepsIt)
{
    struct Case {
        int32_t version;
        bool hidden;
    };
    for (const Case c : {Case{1090, false}, Case{1105, true}, Case{1537, true}}) {
        std::vector<uint8_t> bytes = textOfVersion(c.version, 0x85, 0x03);
        Dyn_BuffIOStream in(bytes, c.version, 0);
        textObj t(nullptr);
        t.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(t.getText(), "A\tB") << c.version;
        EXPECT_NE(t.getTextFlags() & textObj::kRoomLabel, 0) << c.version;
        EXPECT_NE(t.getTextFlags() & textObj::kGrid, 0) << c.version;
        EXPECT_EQ((t.getFitFlags() & textObj::kHidden) != 0, c.hidden) << c.version;
        // The fit flags have their byte from 1100 on.
        EXPECT_EQ(t.getFitFlags() & (textObj::kFitWidth | textObj::kFitHeight),
                  c.version >= 1100 ? textObj::kFitWidth | textObj::kFitHeight : 0)
            << c.version;
        EXPECT_EQ(t.getJustification(), 1) << c.version;
        EXPECT_EQ(t.getLeftMargin(), 1.0) << c.version;
    }
}

TEST(TextStream, CountsBeyondTheBytesLeftAreRefused)
{
    std::vector<uint8_t> good = textOfVersion(1537, 0, 0);
    // The text's length, then the stop count, raised beyond the record.
    textObj prototype(nullptr);
    const size_t box = emptyPartAt(1537, [&prototype](baseIOStream& s) { prototype.BoxInterface::read(s); }).size();
    const size_t textAt = box + textPart(1537, false, 10.0, 0).size();
    const size_t stopsAt = textAt + 4 + 3 + 1;
    for (const size_t at : {textAt, stopsAt}) {
        std::vector<uint8_t> bytes = good;
        bytes[at + 3] = 0x7F;
        Dyn_BuffIOStream in(bytes, 1537, 0);
        textObj t(nullptr);
        t.setText("kept");
        EXPECT_THROW(t.read(in), baseIOStream::exception) << at;
        EXPECT_EQ(t.getText(), at == textAt ? "kept" : "A\tB") << at;
        EXPECT_EQ(t.getTabStopCount(), 20) << at;
    }
}

TEST(TextStream, OldestTextsReadTheirTenStopBytes)
{
    // Version 150: the point, the old header, the box size as floats and
    // ten stop bytes. Palette index 254 marks a room label; the indexes
    // 17 to 253 of files this old draw by layer.
    const int32_t v = 150;
    for (const uint8_t colour : {uint8_t(254), uint8_t(20)}) {
        ByteBuilder b;
        b.append(emptyPartAt(v, [](baseIOStream& s) { Location2 p; p.read(s); }));
        b.zeros(4).i16(0).f32(10.0f);              // spare, text length, size
        b.f32(0.0f).i16(0).i16(0).u8(0).zeros(1); // length, direction code, value, shape, spare
        b.u8(colour);
        b.append(emptyPartAt(v, [](baseIOStream& s) { LayerID id; id.read(s); }));
        b.zeros(4).i16(-1).i32(0x0004).zeros(6); // spare, font number, flags (bold), spare
        b.f32(5.0f).f32(15.5f);
        for (int i = 1; i <= 10; ++i) {
            b.u8(8 * i);
        }
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream in(bytes, v, 0);
        textObj t(nullptr);
        t.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        std::vector<int16_t> stops;
        for (int i = 1; i <= 10; ++i) {
            stops.push_back(int16_t(8 * i));
        }
        EXPECT_EQ(t.getTabStops(), stops);
        EXPECT_EQ(t.getTextSize(), 10.0);
        EXPECT_TRUE(t.getTextFont().isBold());
        EXPECT_EQ(t.isRoomLabel(), colour == 254) << int(colour);
        EXPECT_EQ(t.getByLayerColor().isByLayer(), colour == 20) << int(colour);
        // The box is fitted to the text after reading: side margins of half
        // the average character width, the wider old box kept.
        EXPECT_NEAR(t.getLeftMargin(), 0.34 * 10.0, 1e-12);
        EXPECT_NEAR(t.getRightMargin(), 0.34 * 10.0, 1e-12);
        EXPECT_NEAR(t.getWidth(), 6.8 * 1.4 + 5.0, 1e-6);
    }
}

namespace {

// A text of version 150: the old header with the text's length and flag
// word, a box of the width value, ten stop bytes, then the tail (where the
// oldest files keep the text's characters).
std::vector<uint8_t> oldestText(int16_t length, int32_t flags, float width, const std::string& tail)
{
    const int32_t v = 150;
    ByteBuilder b;
    b.append(emptyPartAt(v, [](baseIOStream& s) { Location2 p; p.read(s); }));
    b.zeros(4).i16(length).f32(10.0f);
    b.f32(0.0f).i16(0).i16(0).u8(0).zeros(1);
    b.u8(0);
    b.append(emptyPartAt(v, [](baseIOStream& s) { LayerID id; id.read(s); }));
    b.zeros(4).i16(-1).i32(flags).zeros(6);
    b.f32(width).f32(15.5f);
    for (int i = 1; i <= 10; ++i) {
        b.u8(8 * i);
    }
    std::vector<uint8_t> bytes = b.get();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace

TEST(TextStream, TheOldestTextsTakeTheirCharactersAfterTheRestAndFitTheBox)
{
    constexpr int32_t kGridFlag = 0x100;
    constexpr int32_t kFitFlag = 0x002;
    struct Case {
        const char* what;
        int16_t length;
        int32_t flags;
        std::string tail;
        std::string text;
        bool grid;
        bool singleLine;
    };
    const Case cases[] = {
        {"five characters", 5, 0, std::string("Hello\0", 6), "Hello", false, false},
        {"an early end", 5, 0, std::string("Hi\0zz\0", 6), "Hi", false, false},
        {"the last byte is the end whatever it holds", 3, 0, "abcd", "abc", false, false},
        {"a grid without a tab", 3, kGridFlag, std::string("A B\0", 4), "A B", false, false},
        {"a grid with a tab", 3, kGridFlag, std::string("A\tB\0", 4), "A\tB", true, false},
        {"one line", 3, kFitFlag, std::string("ABC\0", 4), "ABC", false, true},
        {"two lines are no single line", 4, kFitFlag, std::string("A\r\nB\0", 5), "A\r\nB", false, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = oldestText(c.length, c.flags, 0.0f, c.tail);
        SCOPED_TRACE(c.what);
        Dyn_BuffIOStream in(bytes, 150, 0);
        textObj t(nullptr);
        t.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.what;
        EXPECT_EQ(t.getText(), c.text) << c.what;
        EXPECT_EQ((t.getTextFlags() & textObj::kGrid) != 0, c.grid) << c.what;
        EXPECT_EQ((t.getTextFlags() & textObj::kHasTabs) != 0, c.text.find('\t') != std::string::npos) << c.what;
        EXPECT_EQ((t.getTextFlags() & textObj::kSingleLine) != 0, c.singleLine) << c.what;
        // The narrow old box grows to its characters, as a text of them does.
        textObj fitted(nullptr);
        fitted.setTextSize(10.0);
        fitted.setText(c.text);
        fitted.clearTabStops();
        for (int i = 0; i < 10; ++i) {
            fitted.setTabStop(i, int16_t(8 * (i + 1)));
        }
        fitted.setWidth(6.8 * 1.4);
        fitted.setAxis(pvector(fitted.getAxis().getStart(), Vector2(fitted.getAxisDirection(STARTV).dx,
                                                                    fitted.getAxisDirection(STARTV).dy, 0.0)));
        fitted.fitToText();
        EXPECT_NEAR(t.getWidth(), fitted.getWidth(), 1e-9) << c.what;
        EXPECT_NEAR(t.getLength(), fitted.getLength(), 1e-9) << c.what;
    }
    // Characters beyond the record are refused by the stream.
    std::vector<uint8_t> cut = oldestText(6, 0, 0.0f, "abc");
    Dyn_BuffIOStream in(cut, 150, 0);
    textObj t(nullptr);
    EXPECT_THROW(t.read(in), baseIOStream::exception);
}

TEST(TextDrawing, TwoLinesAreALinePitchApart)
{
    draw_test::Scene scene(200, 200);
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setText("HHH\r\nHHH");
    t.setAxis(pvector(Location2(100.0, 150.0), Vector2(0.0, -1.0, 31.0)));
    t.setWidth(120.0);
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        t.drawObject(scene.context);
    }
    // The rows that hold ink form two bands; their first rows lie one line
    // pitch (15.5 at this scale) apart.
    std::vector<int> rows(200, 0);
    for (const auto& [x, y] : scene.target.painted()) {
        if (y >= 0 && y < 200) {
            ++rows[size_t(y)];
        }
    }
    std::vector<int> starts;
    for (int y = 0; y < 200; ++y) {
        if (rows[size_t(y)] > 0 && (y == 0 || rows[size_t(y - 1)] == 0)) {
            starts.push_back(y);
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(std::abs(starts[1] - starts[0]), 15.5, 1.0);
}

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// A text 120 wide whose box stands centred on x = 100 (from 40 to 160), its
// first line lowest, drawn on a 200 by 200 target; mirrored, the context's
// x runs from right to left, which maps the box onto itself.
Pixels drawnText(const std::string& words, uint8_t flags, bool singleColour = false, bool mirrored = false)
{
    draw_test::Scene scene(200, 200);
    if (mirrored) {
        devTrans flip;
        flip.scaleBy(-1.0, 1.0);
        flip.translate(200.0, 0.0);
        scene.context.setTransform(flip);
    }
    scene.context.setSingleColorMode(singleColour);
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setText(words);
    t.setAxis(pvector(Location2(100.0, 150.0), Vector2(0.0, -1.0, 50.0)));
    t.setWidth(120.0);
    t.setTextFlags(flags);
    t.countTabColumns();
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        t.drawObject(scene.context);
    }
    return scene.target.painted();
}

// The rows (horizontal) or columns (vertical) of the pixels that hold an
// unbroken run of at least the length.
std::set<int32_t> longRuns(const Pixels& pixels, bool horizontal, int32_t length)
{
    std::set<int32_t> lines;
    for (const auto& [x, y] : pixels) {
        int32_t run = 0;
        while (pixels.count(horizontal ? std::make_pair(x + run, y) : std::make_pair(x, y + run)) != 0) {
            ++run;
        }
        if (run >= length) {
            lines.insert(horizontal ? y : x);
        }
    }
    return lines;
}

int32_t inkLeft(const Pixels& pixels, int32_t y0, int32_t y1)
{
    int32_t left = 1 << 30;
    for (const auto& [x, y] : pixels) {
        if (y >= y0 && y <= y1) {
            left = std::min(left, x);
        }
    }
    return left;
}

} // namespace

// A table's grid is its outline with row and column rules, which single-
// colour mode draws alone; a heading stands centred across the width; in a
// mirrored view the text is placed so that it still reads as in a plain one.
TEST(TextDrawing, TablesDrawTheirRulesAHeadingIsCentredAndMirroredOutputIsMirrored)
{
    const std::string table = "Hd\r\nAA\tBB\r\nCC\tDD";
    const Pixels plain = drawnText(table, 0);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(longRuns(plain, true, 100).empty());
    EXPECT_TRUE(longRuns(plain, false, 40).empty());

    // The grid: the box's top and bottom and the rules under rows 1 and 2
    // run the width; its sides and the column rule run down the box.
    const Pixels grid = drawnText(table, textObj::kGrid);
    EXPECT_GE(longRuns(grid, true, 110).size(), 4u);
    EXPECT_GE(longRuns(grid, false, 40).size(), 3u);
    // Single colour: those rules and nothing else.
    const Pixels rules = drawnText(table, 0, true);
    ASSERT_FALSE(rules.empty());
    const std::set<int32_t> rows = longRuns(rules, true, 110);
    const std::set<int32_t> columns = longRuns(rules, false, 40);
    EXPECT_EQ(rows, longRuns(grid, true, 110));
    for (const auto& [x, y] : rules) {
        EXPECT_TRUE(rows.count(y) != 0 || columns.count(x) != 0) << x << ", " << y << " is no rule";
    }

    // The heading line (the first, lowest) is centred across the whole
    // width; without the flag it starts at the left like the cells.
    const auto centreOfFirstLine = [](const Pixels& pixels) {
        int32_t bottom = -1;
        for (const auto& p : pixels) {
            bottom = std::max(bottom, p.second);
        }
        int32_t left = 1 << 30;
        int32_t right = -1;
        for (const auto& [x, y] : pixels) {
            if (y >= bottom - 6) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return (left + right) / 2;
    };
    EXPECT_NEAR(centreOfFirstLine(drawnText(table, textObj::kHeading)), 100, 3);
    EXPECT_LT(centreOfFirstLine(plain), 60);

    // In a mirrored view the text still reads from the left of its box: the
    // same pixels as in the plain view, not a reflection of them.
    const std::string words = "HHHHHH\r\nHd";
    const Pixels straight = drawnText(words, 0);
    const Pixels flipped = drawnText(words, 0, false, true);
    ASSERT_FALSE(flipped.empty());
    size_t same = 0;
    size_t reflected = 0;
    for (const auto& [x, y] : straight) {
        same += flipped.count({x, y});
        reflected += flipped.count({199 - x, y});
    }
    EXPECT_GT(same, straight.size() * 9 / 10) << same << " of " << straight.size();
    EXPECT_LT(reflected, straight.size() / 2) << reflected << " of " << straight.size();
    EXPECT_LT(inkLeft(flipped, 0, 200), 50);
}

// Macros are expanded in what is drawn: "%%" draws as one percent sign.
TEST(TextDrawing, MacrosAreDrawnExpandedAndTheTextKeepsItsWords)
{
    EXPECT_EQ(drawnText("A%%B", 0), drawnText("A%B", 0));
    EXPECT_NE(drawnText("A%%B", 0), drawnText("A%%%B", 0));
    draw_test::Scene scene(200, 200);
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setText("50%%");
    t.setAxis(pvector(Location2(100.0, 150.0), Vector2(0.0, -1.0, 50.0)));
    t.setWidth(120.0);
    t.drawObject(scene.context);
    EXPECT_EQ(t.getText(), "50%%");
}

// Growing a text's box by a distance on every side; shrinking stops short of
// two average characters and the side margins across, and of the text's
// height along; a change lets the box keep its size rather than follow the
// text.
TEST(TextObject, InflatingStopsShortOfTheTextAndClearsTheFit)
{
    textObj t(nullptr);
    t.setTextSize(10.0);
    // Words narrower than two average characters: one line at every width.
    t.setText("il");
    t.setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
    const double narrowest = 2.0 * t.getAverageCharWidth() + t.getLeftMargin() + t.getRightMargin();
    const double tall = t.getBoxHeight();
    struct Case {
        double width;
        double length;
        double by;
        bool taken;
    };
    const Case cases[] = {
        {narrowest + 1.5, tall + 10.0, -1.0, false}, // 2 narrower would be too narrow
        {narrowest + 2.5, tall + 10.0, -1.0, true},
        {narrowest + 10.0, tall + 1.5, -1.0, false}, // too short for the text
        {narrowest + 10.0, tall + 2.5, -1.0, true},
        {narrowest, tall, 2.0, true},
        {narrowest + 5.0, tall + 5.0, 0.0, true}, // nothing to change but the fit
        {narrowest, tall + 5.0, 0.0, false},      // at the narrowest not even that
    };
    for (const Case& c : cases) {
        t.setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
        t.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, c.length)));
        t.setWidth(c.width);
        t.offsetOutline(c.by);
        const double grown = c.taken ? 2.0 * c.by : 0.0;
        EXPECT_NEAR(t.getWidth(), c.width + grown, 1e-9) << c.width << " by " << c.by;
        EXPECT_NEAR(t.getLength(), c.length + grown, 1e-9) << c.length << " by " << c.by;
        EXPECT_EQ(t.getFitFlags() & (textObj::kFitWidth | textObj::kFitHeight), c.taken ? 0 : 6) << c.by;
    }
}

TEST(TextObject, OnlyWebAddressesAreLinksThatMayBeOpened)
{
    const std::map<std::string, bool> cases = {
        {"https://example.org/plan", true}, {"HTTP://example.org", true},   {"http://", false},
        {"file:///bin/sh", false},          {"/usr/bin/xterm", false},      {"javascript:alert(1)", false},
        {"https://a b", false},             {"https://a\nb", false},        {"", false},
        {"ftp://example.org", false},       {"C:\\Windows\\calc.exe", false},
    };
    for (const auto& [link, openable] : cases) {
        EXPECT_EQ(textObj::isOpenableLink(link), openable) << link;
    }
}

namespace {

double extentHeight(const textObj& t)
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    t.getTextExtent(x1, y1, x2, y2);
    return std::fabs(y1 - y2);
}

// Two words on one line, fitted to their box, both fit flags on.
textObj fittedWords()
{
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 1.0)));
    t.setText("Hello world");
    t.setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
    t.fitToText();
    return t;
}

} // namespace

TEST(TextObject, ResizingASideKeepsTheTextInsideAndClearsOnlyThatAxisFit)
{
    // The bottom dragged above the text stops at the text; below it, the box
    // keeps the size asked for. Only the fit of the height goes.
    for (const double asked : {1.0, 60.0}) {
        textObj t = fittedWords();
        const double line = extentHeight(t);
        ASSERT_GT(line, 1.0);
        t.resizeSide(3, asked);
        EXPECT_NEAR(t.getLength(), std::max(asked, line), 1e-9) << asked;
        EXPECT_EQ(t.getFitFlags() & textObj::kFitHeight, 0) << asked;
        EXPECT_NE(t.getFitFlags() & textObj::kFitWidth, 0) << asked;
    }
    // A side across the width: never narrower than two characters and the
    // margins, the fit of the width and the single line flag gone, the
    // height following the wrapped text of a snug box.
    {
        textObj t = fittedWords();
        t.setTextFlags(uint8_t(t.getTextFlags() | textObj::kSingleLine));
        t.resizeSide(1, 0.5);
        const double narrowest = 2.0 * t.getAverageCharWidth() + t.getLeftMargin() + t.getRightMargin();
        EXPECT_GE(t.getWidth(), narrowest - 1e-9);
        EXPECT_EQ(t.getFitFlags() & textObj::kFitWidth, 0);
        EXPECT_NE(t.getFitFlags() & textObj::kFitHeight, 0);
        EXPECT_EQ(t.getTextFlags() & textObj::kSingleLine, 0);
        EXPECT_NEAR(t.getLength(), extentHeight(t), 1e-9);
        EXPECT_GT(t.getLength(), 1.5 * extentHeight(fittedWords())) << "the words wrap onto lines of their own";
    }
    // Wider than the text: the width asked for, the left side where it was.
    {
        textObj t = fittedWords();
        const Location2 leftBefore = t.getSide(0).getStart();
        t.resizeSide(1, 200.0);
        EXPECT_NEAR(t.getWidth(), 200.0, 1e-9);
        EXPECT_NEAR(t.getSide(0).getStart().x, leftBefore.x, 1e-9);
        EXPECT_NEAR(t.getLength(), extentHeight(t), 1e-9);
    }
}

TEST(TextObject, SnapKindSeventeenMeetsTheLineDownTheTextsRightEdge)
{
    // A wide box (200) round "Hi": the text's right edge lies the widest
    // line from the left side, far inside the box's right side.
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setText("Hi");
    t.setWidth(200.0);
    t.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 30.0)));
    // The axis runs down the plan: the text reads along +x.
    const double edge = -100.0 + t.getWidestLine();
    ASSERT_LT(edge, 0.0);
    SnapExtensionList extensions;
    Location2 at;
    EXPECT_TRUE(t.getSnapGeometry(17, Location2(edge + 0.5, -12.0), 1.0, extensions, at));
    EXPECT_NEAR(at.x, edge, 1e-9);
    EXPECT_NEAR(at.y, -12.0, 1e-9);
    // Beyond the tolerance, or beyond the line's ends, the box answers
    // alone: never a point on the text's edge.
    for (const Location2& miss : {Location2(edge + 3.0, -12.0), Location2(edge, -40.0)}) {
        Location2 box(edge, -12.0);
        const bool found = t.getSnapGeometry(17, miss, 1.0, extensions, box);
        EXPECT_TRUE(!found || std::fabs(box.x - edge) > 1e-6) << miss.x << "," << miss.y;
    }
    // Other kinds are the box's alone.
    Location2 other(edge, -12.0);
    const bool found = t.getSnapGeometry(0, Location2(edge + 0.5, -12.0), 1.0, extensions, other);
    EXPECT_TRUE(!found || std::fabs(other.x - edge) > 1e-6);
}

// A click inside a text's box picks the text however far its sides are: in
// the picking and snapping searches (modes 2 and 5) the distance inside, or within the
// tolerance outside, is at most the tolerance, its sign telling inside from
// outside; other searches and points farther out keep the box's distance.
TEST(TextObject, AClickAnywhereInsideTheBoxPicksTheText)
{
    textObj t(nullptr);
    t.setTextSize(10.0);
    // The box from x -50 to 50 and y -40 to 0.
    t.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 40.0)));
    t.setWidth(100.0);
    constexpr double kTolerance = 2.0;
    struct Case {
        const char* what;
        Location2 point;
        int32_t mode;
        bool hit;
        bool inside;
    };
    const Case cases[] = {
        {"the middle", Location2(0.0, -20.0), 2, true, true},
        {"near a corner", Location2(-45.0, -5.0), 2, true, true},
        {"off the middle, mode 5", Location2(10.0, -20.0), 5, true, true},
        {"just outside a side", Location2(51.0, -20.0), 2, true, false},
        {"just past the end", Location2(0.0, -41.0), 2, true, false},
        {"beyond the tolerance", Location2(55.0, -20.0), 2, false, false},
        {"beyond the tolerance past the end", Location2(0.0, -45.0), 2, false, false},
        {"the middle, mode 0", Location2(0.0, -20.0), 0, false, true},
    };
    for (const Case& c : cases) {
        FindInfo info(kTolerance);
        info.mMode = c.mode;
        info.mPoint = c.point;
        FindInfoResult result(&t);
        t.findHit(info, result);
        EXPECT_EQ(std::fabs(result.mDistance) <= kTolerance, c.hit) << c.what << ": " << result.mDistance;
        EXPECT_EQ(result.mDistance > 0.0, c.inside) << c.what << ": " << result.mDistance;
    }
}

namespace {

// An empty text whose box runs from 40 to 160 across and 100 to 150 down,
// with the fill given, drawn over a line across the middle of the box in the
// scene (black, or as the view's background turns black); answers the row
// the line took.
int32_t drawFilledOverLine(draw_test::Scene& scene, uint32_t ground, int16_t pattern, const byLayerColor& colour,
                           bool background)
{
    const Location2 left(0.0, 125.0);
    const Location2 right(200.0, 125.0);
    draw_test::blackLine(scene.context, left, right);
    int32_t row = -1;
    for (const auto& [x, y] : scene.target.painted(ground)) {
        row = y;
    }
    textObj t(nullptr);
    t.setTextSize(10.0);
    t.setText("");
    t.setAxis(pvector(Location2(100.0, 150.0), Vector2(0.0, -1.0, 50.0)));
    t.setWidth(120.0);
    fillStyle fill = t.getFill();
    fill.setPattern(pattern);
    fill.setColor(colour);
    fill.setFlags(background ? fillStyle::kBackgroundColor : 0);
    t.setFill(fill);
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        t.drawObject(scene.context);
    }
    EXPECT_EQ(t.getFill().getStoredColor(), colour) << "the text keeps its own fill";
    return row;
}

} // namespace

// A text's background fill covers what lies below its box; without a fill
// it shows through. On a black background a black or white fill of the
// text's own takes the other of the two; a background-colour fill is the
// view's background.
TEST(TextDrawing, TheBackgroundFillCoversWhatLiesBelowTheBox)
{
    struct Case {
        const char* what;
        int16_t pattern;
        rgbColor own;
        bool background;
        uint32_t viewBackground;
        uint32_t inside; // the line's pixel inside the box, after the text
    };
    const uint32_t blue = draw_test::rgb(0, 0, 200);
    const Case cases[] = {
        {"no fill", 0, rgbColor(200, 0, 0), false, draw_test::kWhite, draw_test::kBlack},
        {"its own red", 1, rgbColor(200, 0, 0), false, draw_test::kWhite, draw_test::rgb(200, 0, 0)},
        {"the view's background", 1, rgbColor(200, 0, 0), true, blue, blue},
        {"white on black turns black", 1, rgbColor(255, 255, 255), false, draw_test::kBlack, draw_test::kBlack},
        {"black on black turns white", 1, rgbColor(0, 0, 0), false, draw_test::kBlack, draw_test::kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw_test::Scene scene(200, 200, c.viewBackground);
        scene.context.setBackgroundColor(rgbColor(uint8_t(c.viewBackground >> 16), uint8_t(c.viewBackground >> 8),
                                                  uint8_t(c.viewBackground)));
        const int32_t row =
            drawFilledOverLine(scene, c.viewBackground, c.pattern, byLayerColor(c.own, false), c.background);
        ASSERT_GE(row, 0) << "the line was not drawn";
        const uint32_t line = scene.target.at(10, row);
        EXPECT_NE(line, c.viewBackground) << "the line beyond the box stays";
        EXPECT_EQ(scene.target.at(100, row), c.inside);
    }
}

namespace {

// The screen rectangle covered by the background of an empty text 120 wide
// and 50 high filled red, drawn once in a window of 300 x 300 pixels whose
// view turns the plan by the angle about the window's middle.
struct PaintedSpan {
    int32_t width = 0;
    int32_t height = 0;
    size_t count = 0;
    double boundsWidth = 0.0;
    double boundsHeight = 0.0;
};

// A window context that keeps the edit surface it is given, and notes each
// one it is given in turn.
class SurfaceNotingContext : public windContext {
public:
    using windContext::windContext;
    std::shared_ptr<const Surface> getEditSurface() const override { return mSurface; }
    void setEditSurface(const std::shared_ptr<const Surface>& surface) override
    {
        mSurface = surface;
        given.push_back(surface);
    }
    std::vector<std::shared_ptr<const Surface>> given;

private:
    std::shared_ptr<const Surface> mSurface;
};

struct SurfaceNotingScene {
    SurfaceNotingScene() : target(300, 300, draw_test::kWhite), context(&view, target.holder)
    {
        context.setLayerGroup(&layers.mGroup);
    }
    draw_test::Layers layers;
    TovelView view;
    draw_test::Target target;
    SurfaceNotingContext context;
};

// Draws the text as the plan does, or as selected in an edit controller of
// the scene's view when asked.
PaintedSpan paintedBackground(bool upright, double degrees, textObj& t, SurfaceNotingScene& scene,
                              bool selected = false)
{
    ::transform turn;
    turn.applyOperation(::transform::kTranslate, -150.0, -150.0);
    const double r = degrees * M_PI / 180.0;
    turn.applyOperation(::transform::kRotate, std::cos(r), std::sin(r));
    turn.applyOperation(::transform::kScale, 1.0, -1.0);
    turn.applyOperation(::transform::kTranslate, 150.0, 150.0);
    devTrans view;
    view.setPlanTransform(turn);
    scene.context.setTransform(view);
    t.setTextSize(10.0);
    t.setText("");
    t.setAxis(pvector(Location2(150.0, 175.0), Vector2(0.0, -1.0, 50.0)));
    t.setWidth(120.0);
    t.setUpright(upright);
    fillStyle fill = t.getFill();
    fill.setPattern(textObj::kBackgroundFillStyle);
    fill.setColor(byLayerColor(rgbColor(200, 0, 0), false));
    fill.setFlags(0);
    t.setFill(fill);
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        if (selected) {
            edit controller(scene.view);
            t.drawSelected(scene.context, controller);
        } else {
            t.drawObject(scene.context);
        }
    }
    PaintedSpan span;
    // The bounds the view is told of, in plan units.
    scene.view.setTransform(view);
    BoundingBox bounds;
    t.addToBounds(&scene.view, bounds);
    span.boundsWidth = bounds.maxX - bounds.minX;
    span.boundsHeight = bounds.maxY - bounds.minY;
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (const auto& [x, y] : scene.target.painted(draw_test::kWhite)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        ++span.count;
    }
    span.width = x1 - x0 + 1;
    span.height = y1 - y0 + 1;
    return span;
}

} // namespace

// An upright text's background is its box as the plan shows it: turned back
// by the view's turn, so that it lies level on the screen however the view
// turns, while a text that is not upright turns with the view; the bounds
// the view is told of cover the box as drawn. The stored box and the upright
// flag come through the drawing unchanged.
TEST(TextDrawing, AnUprightTextsBackgroundStaysLevelInATurnedView)
{
    struct Case {
        bool upright;
        double degrees;
        int32_t width; // on the screen
        int32_t height;
        double boundsWidth; // in the plan
        double boundsHeight;
    };
    // 120 x 50 turned by 30 degrees covers 128.9 x 103.3.
    const double turnedWidth = 120.0 * std::cos(M_PI / 6.0) + 50.0 * 0.5;
    const double turnedHeight = 120.0 * 0.5 + 50.0 * std::cos(M_PI / 6.0);
    const Case cases[] = {
        {false, 0.0, 120, 50, 120.0, 50.0},
        {true, 0.0, 120, 50, 120.0, 50.0},
        {false, 30.0, 129, 103, 120.0, 50.0},
        {true, 30.0, 120, 50, turnedWidth, turnedHeight},
        {true, -30.0, 120, 50, turnedWidth, turnedHeight},
        {false, 90.0, 50, 120, 120.0, 50.0},
        {true, 90.0, 120, 50, 50.0, 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upright ? "upright, " : "turning, ") + std::to_string(c.degrees));
        textObj t(nullptr);
        SurfaceNotingScene scene;
        const PaintedSpan span = paintedBackground(c.upright, c.degrees, t, scene);
        EXPECT_NEAR(span.width, c.width, 2);
        EXPECT_NEAR(span.height, c.height, 2);
        EXPECT_NEAR(double(span.count), 6000.0, 400.0) << "the whole box, once";
        EXPECT_NEAR(span.boundsWidth, c.boundsWidth, 1e-6) << "the bounds cover what is drawn";
        EXPECT_NEAR(span.boundsHeight, c.boundsHeight, 1e-6);
        EXPECT_EQ(t.isUpright(), c.upright);
        EXPECT_EQ(t.getAxis().getStart(), Location2(150.0, 175.0));
        EXPECT_EQ(t.getAxis().getVector().dx, 0.0);
        EXPECT_EQ(t.getAxis().getVector().dy, -1.0);
        EXPECT_EQ(t.getAxis().getVector().length, 50.0);
    }
}

// Drawn as selected, a text lies on the edit surface of the controller's
// pick for the drawing only, and an upright one in a turned view still shows
// its box level on the screen.
TEST(TextDrawing, ASelectedUprightTextIsDrawnLevelOnItsEditSurface)
{
    for (const double degrees : {0.0, 30.0, -60.0}) {
        SCOPED_TRACE(std::to_string(degrees));
        textObj t(nullptr);
        SurfaceNotingScene scene;
        const std::shared_ptr<const Surface> before = std::make_shared<Surface>();
        scene.context.setEditSurface(before);
        scene.context.given.clear();
        const PaintedSpan span = paintedBackground(true, degrees, t, scene, true);
        EXPECT_NEAR(span.width, 120, 2);
        EXPECT_NEAR(span.height, 50, 2);
        EXPECT_NEAR(double(span.count), 6000.0, 400.0) << "the whole box, once";
        ASSERT_EQ(scene.context.given.size(), 2u) << "a surface for the drawing, then the one before";
        ASSERT_NE(scene.context.given[0], nullptr);
        EXPECT_NE(scene.context.given[0], before) << "the text's own edit surface";
        EXPECT_EQ(scene.context.given[1], before);
        EXPECT_EQ(scene.context.getEditSurface(), before);
        EXPECT_TRUE(t.isUpright());
        EXPECT_EQ(t.getAxis().getStart(), Location2(150.0, 175.0));
    }
}
