// Schedule labels and label settings: their stored forms by version, the
// number text and the shown state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "shell/TovelView.h"
#include "text/callout.h"
#include "text/labelInfo.h"
#include "text/objectLabel.h"

namespace {

using LabelBytes = testing_support::ByteBuilder;

// The buffer is taken by value, so the stream works on a copy and the bytes of a const case stay
// as they are. Asking for 0 bytes left catches a layout that reads too few fields, which the
// values alone might not show.
void readLabel(lobject& object, std::vector<uint8_t> bytes, int32_t version)
{
    Dyn_BuffIOStream stream(bytes, version, 0);
    object.read(stream);
    EXPECT_EQ(stream.remaining(), 0u) << "version " << version;
}

} // namespace

TEST(ScheduleLabel, WrittenInTheNewestLayoutAndReadBack)
{
    objectLabel label;
    // A fresh label has style 30, size 4.0 and offset -192. The test of cut records below relies
    // on 30 and -192 to tell that a failed read stored nothing.
    EXPECT_EQ(label.getStyle(), 30);
    EXPECT_EQ(label.getSize(), 4.0);
    EXPECT_EQ(label.getOffset(), -192);
    label.setPrefix("W");
    label.setTextKind(31);
    label.setStyle(13);
    label.setSize(6.25);
    label.setFlags(objectLabel::kNumberText | objectLabel::kTextOrientation);
    label.setOffset(40);
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, 0);
    label.write(out);
    // The two flags together are written as the 16-bit value 0x0A. The size stands between style
    // and flags as a 64-bit number, so a change in the width or order of one field shifts all that
    // follow it.
    EXPECT_EQ(bytes, LabelBytes().str("W").u8(31).i16(13).f64(6.25).i16(0x0A).i16(40).get());

    objectLabel back;
    readLabel(back, bytes, 1537);
    EXPECT_EQ(back.getPrefix(), "W");
    EXPECT_EQ(back.getTextKind(), 31);
    EXPECT_EQ(back.getStyle(), 13);
    EXPECT_EQ(back.getSize(), 6.25);
    EXPECT_EQ(back.getFlags(), 0x0A);
    EXPECT_EQ(back.getOffset(), 40);
}

TEST(ScheduleLabel, OldLayoutsReadTheirPrefixAndSize)
{
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
        std::string prefix;
        double size;
    };
    // Two things change with the version: the prefix is a single byte plus two skipped bytes at
    // 250 and 600 but a string at 800 and 900, and the size is 32 bits wide up to 800 and 64 bits
    // at 900. The 32-bit sizes used here are exact in binary, so they can be compared with
    // EXPECT_EQ.
    const Case cases[] = {
        // A prefix byte of 0 is no prefix; the two bytes after it are skipped.
        {600, LabelBytes().u8(0).u8(0xAA).u8(0xBB).u8(1).i16(12).f32(4.5f).i16(2).i16(-8).get(), "", 4.5},
        {600, LabelBytes().u8('D').zeros(2).u8(1).i16(12).f32(3.0f).i16(2).i16(-8).get(), "D", 3.0},
        {800, LabelBytes().str("WD").u8(1).i16(12).f32(4.5f).i16(2).i16(-8).get(), "WD", 4.5},
        {900, LabelBytes().str("WD").u8(1).i16(12).f64(4.75).i16(2).i16(-8).get(), "WD", 4.75},
        // Before 300 the label reads no object part at all.
        {250, LabelBytes().u8('P').zeros(2).u8(1).i16(12).f32(2.0f).i16(2).i16(-8).get(), "P", 2.0},
    };
    for (const Case& c : cases) {
        objectLabel label;
        readLabel(label, c.bytes, c.version);
        EXPECT_EQ(label.getPrefix(), c.prefix) << c.version;
        EXPECT_EQ(label.getSize(), c.size) << c.version;
        EXPECT_EQ(label.getTextKind(), 1) << c.version;
        EXPECT_EQ(label.getStyle(), 12) << c.version;
        EXPECT_EQ(label.getFlags(), 2) << c.version;
        EXPECT_EQ(label.getOffset(), -8) << c.version;
    }
}

TEST(ScheduleLabel, CutRecordFailsAndKeepsTheLabel)
{
    const std::vector<uint8_t> whole = LabelBytes().str("WD").u8(1).i16(12).f64(4.75).i16(2).i16(-8).get();
    // The cut runs from 0 to one byte short of the whole record. At the last cut the prefix "WD"
    // and style 12 are complete in the bytes, yet the label must still have "" and 30, so a read
    // may store its values only once the record has been read to its end.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        Dyn_BuffIOStream stream(bytes, 1537, 0);
        objectLabel label;
        EXPECT_THROW(label.read(stream), baseIOStream::exception) << cut;
        EXPECT_EQ(label.getPrefix(), "") << cut;
        EXPECT_EQ(label.getStyle(), 30) << cut;
        EXPECT_EQ(label.getOffset(), -192) << cut;
    }
}

TEST(ScheduleLabel, NumberTextIsThePrefixAndTheIndexPlusOneInTwoDigits)
{
    objectLabel label;
    label.setPrefix("D");
    EXPECT_EQ(label.getNumberText(0), "D01");
    EXPECT_EQ(label.getNumberText(9), "D10");
    // Two digits are a minimum, not a limit: index 99 becomes 100 and is written in full.
    EXPECT_EQ(label.getNumberText(99), "D100");
    label.setPrefix("");
    EXPECT_EQ(label.getNumberText(4), "05");
}

TEST(LabelSettings, TextKeepsAHundredCharactersAndShownStateRoundTrips)
{
    genericLabelInfo info;
    info.setText(std::string(150, 'x'));
    EXPECT_EQ(info.getText(), std::string(100, 'x'));
    EXPECT_TRUE(info.isShown());
    info.setShown(false);
    EXPECT_TRUE(info.isLabelHidden());
    info.setMode(2);

    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, 0);
    info.writeLabelInfo(out);
    // The record holds the mode in 16 bits, the text already cut to its hundred characters, and
    // one byte that is 0 for a hidden label.
    EXPECT_EQ(bytes, LabelBytes().i16(2).str(std::string(100, 'x')).u8(0).get());
    genericLabelInfo back;
    Dyn_BuffIOStream in(bytes, 1537, 0);
    back.readLabelInfo(in);
    EXPECT_TRUE(back.sameLabelInfo(info));
    EXPECT_FALSE(back.isShown());

    // Files before 674 carry no settings.
    std::vector<uint8_t> none;
    // The stream has no bytes at all, so reading at version 673 must leave the settings at their
    // defaults without asking it for any.
    Dyn_BuffIOStream old(none, 673, 0);
    genericLabelInfo defaults;
    defaults.readLabelInfo(old);
    EXPECT_TRUE(defaults.isShown());
    EXPECT_EQ(defaults.getMode(), 0);
}

TEST(ScheduleLabel, MarkerStylesGrowABoxByTheMarkerOfTheNumberAndTextStylesAddNothing)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    TovelView view;
    view.setBasePlanPtr(floor);
    objectLabel label;
    label.setPrefix("D");
    label.setSize(4.0);
    // The circle of a callout holding "D01" at the label's size.
    callout number(Location2(0.0, 0.0), "D01", "", 4.0, 0, false, nullptr, nullptr);
    // The expected half width comes from a callout measured here, not from a fixed number, so it
    // follows the font metrics in use.
    const double circle = 1.55 * number.getFittedRadius();
    struct Case {
        int16_t style;
        TovelView* view;
        double half; // 0: nothing added
    };
    // Styles 30 and 32 add nothing even with a view, and style 13 adds nothing without one. Style
    // 12 reaches 1.7 times as far as the circle of styles 0 and 13.
    const Case cases[] = {{30, &view, 0.0}, {32, &view, 0.0}, {13, nullptr, 0.0}, {13, &view, circle},
                          {0, &view, circle}, {12, &view, circle * 1.7}};
    for (const Case& c : cases) {
        label.setStyle(c.style);
        BoundingBox box;
        // The style is returned in each case, also when the box is left invalid. Index 0 makes the
        // number "D01", the text the callout above was measured with.
        EXPECT_EQ(label.addMarkerBounds(0, Location2(100.0, 50.0), c.view, box), c.style);
        if (c.half == 0.0) {
            EXPECT_FALSE(box.isValid()) << c.style;
            continue;
        }
        ASSERT_TRUE(box.isValid()) << c.style;
        EXPECT_NEAR(box.maxX - 100.0, c.half, 1e-9) << c.style;
        EXPECT_NEAR(50.0 - box.minY, c.half, 1e-9) << c.style;
    }
}
