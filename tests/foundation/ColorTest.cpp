// Colour values, colour settings, their stream forms, the legacy colour
// conversions and the owner-drawn colour and arrow list entries.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colour.h>

#include "shell/LegacyPalette.h"
#include "shell/PrefMgr.h"
#include "dimensions/arrowStyles.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Clr2Matl.h"
#include "foundation/ColorItems.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "foundation/ui/rgbColorWx.h"
#include "common/ReportWatch.h"

namespace {

constexpr int kColorInternalErrorMessage = 272000001;
constexpr int kBadPaletteIndexMessage = 272032114;

const rgbColor kBlack(0, 0, 0);
const rgbColor kColorWhite(255, 255, 255);


bool isInternalError(const MessageRecord& record, long long trace)
{
    return record.code == kColorInternalErrorMessage && record.text.find(std::to_string(trace)) != std::string::npos;
}

// A stream of bytes written by a file of the given version.
class versionedStream : public memoryBufferIOStream {
public:
    versionedStream(std::vector<uint8_t> bytes, int32_t version) : memoryBufferIOStream(std::move(bytes))
    {
        setVersion(version);
    }
};

} // namespace

TEST(RgbColor, GreyAndBlackOrWhite)
{
    struct Case {
        rgbColor colour;
        uint8_t grey;
        rgbColor blackOrWhite;
    };
    const Case cases[] = {
        {{128, 128, 128}, 128, kBlack}, // luminance 128 is not above 128
        {{129, 129, 129}, 129, kColorWhite},
        {{255, 0, 0}, 76, kBlack},
        {{0, 255, 0}, 150, kColorWhite},
        {{0, 0, 250}, 29, kBlack}, // 28.5 rounds up
        {{255, 255, 255}, 255, kColorWhite},
        {{0, 0, 0}, 0, kBlack},
    };
    for (const Case& c : cases) {
        rgbColor grey = c.colour;
        grey.toGrey();
        EXPECT_EQ(grey, rgbColor(c.grey, c.grey, c.grey)) << int(c.colour.red) << "," << int(c.colour.green);
        rgbColor bw = c.colour;
        bw.toBlackOrWhite();
        EXPECT_EQ(bw, c.blackOrWhite) << int(c.colour.red) << "," << int(c.colour.green);
    }
}

TEST(RgbColor, BlackUnlessWhite)
{
    rgbColor white = kColorWhite;
    white.toBlackUnlessWhite();
    EXPECT_EQ(white, kColorWhite);
    for (const rgbColor& colour : {rgbColor(254, 255, 255), rgbColor(255, 255, 254), rgbColor(200, 10, 10)}) {
        rgbColor c = colour;
        c.toBlackUnlessWhite();
        EXPECT_EQ(c, kBlack);
    }
}

TEST(RgbColor, DiffersNoticeablyBeyondADistanceOf20)
{
    struct Case {
        rgbColor other;
        bool differs;
    };
    const Case cases[] = {
        {{11, 11, 11}, false}, // about 19.05
        {{12, 12, 12}, true},  // about 20.78
        {{20, 0, 0}, false},   // exactly 20
        {{21, 0, 0}, true},
        {{0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kBlack.differsNoticeably(c.other), c.differs) << int(c.other.red) << "," << int(c.other.green);
        EXPECT_EQ(c.other.differsNoticeably(kBlack), c.differs);
    }
}

TEST(RgbColor, DefaultColourMarker)
{
    const rgbDefaultColor marker(1, 2, 3);
    const rgbColor& asColour = marker;
    EXPECT_TRUE(asColour.isDefault());
    EXPECT_FALSE(rgbColor(1, 2, 3).isDefault());
    EXPECT_EQ(asColour, rgbColor(1, 2, 3));
}

TEST(RgbColor, StreamRoundTripAndOldPadByte)
{
    memoryBufferIOStream out;
    rgbColor(10, 20, 30).write(out);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{10, 20, 30}));

    struct Case {
        int32_t version;
        uint64_t consumed;
    };
    for (const Case c : {Case{1027, 4}, Case{1028, 3}, Case{kVersionNewest, 3}}) {
        versionedStream in({10, 20, 30, 99, 7}, c.version);
        rgbColor colour;
        colour.read(in);
        EXPECT_EQ(colour, rgbColor(10, 20, 30)) << c.version;
        EXPECT_EQ(in.tell(), c.consumed) << c.version;
    }

    versionedStream truncated({10, 20}, kVersionNewest);
    rgbColor colour;
    try {
        colour.read(truncated);
        FAIL() << "a colour of two bytes was read";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd);
    }
}

TEST(ByLayerColor, ConstructionAndSet)
{
    const byLayerColor byDefault;
    EXPECT_TRUE(byDefault.isByLayer());
    EXPECT_EQ(byDefault.colour, kBlack);

    const byLayerColor explicitColour(rgbColor(1, 2, 3));
    EXPECT_FALSE(explicitColour.isByLayer());
    EXPECT_EQ(explicitColour.colour, rgbColor(1, 2, 3));

    byLayerColor setting;
    setting.set(rgbColor(4, 5, 6), false);
    EXPECT_EQ(setting, byLayerColor(rgbColor(4, 5, 6), false));
    setting.set(rgbColor(4, 5, 6), true);
    EXPECT_EQ(setting, byLayerColor(rgbColor(4, 5, 6), true));
}

TEST(ByLayerColor, EqualityLooksAtBitZeroOnly)
{
    byLayerColor a(rgbColor(1, 2, 3), true);
    byLayerColor b = a;
    b.flags = 0x03;
    EXPECT_EQ(a, b);
    b.flags = 0xFE; // every bit but the by-layer bit
    EXPECT_NE(a, b);
    a.flags = 0x00;
    EXPECT_EQ(a, b);
    EXPECT_NE(byLayerColor(rgbColor(1, 2, 3), true), byLayerColor(rgbColor(1, 2, 4), true));
}

TEST(ByLayerColor, StreamKeepsOnlyTheByLayerBit)
{
    byLayerColor setting(rgbColor(7, 8, 9), true);
    setting.flags = 0xFF;
    memoryBufferIOStream out;
    setting.write(out);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x01, 7, 8, 9}));

    struct Case {
        int32_t version;
        uint8_t flagByte;
        bool byLayer;
    };
    const Case cases[] = {
        {1025, 0x03, true}, // packed bits of older files
        {1025, 0x02, false},
        {1026, 0x03, true},
        {1026, 0x00, false},
        {kVersionNewest, 0x81, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = {c.flagByte, 40, 50, 60};
        if (c.version < kVersionColorThreeBytes) {
            bytes.push_back(0); // the colour's pad byte
        }
        versionedStream in(bytes, c.version);
        byLayerColor read(rgbColor(1, 1, 1), !c.byLayer);
        read.read(in);
        EXPECT_EQ(read.flags, c.byLayer ? 0x01 : 0x00) << c.version << " " << int(c.flagByte);
        EXPECT_EQ(read.colour, rgbColor(40, 50, 60));
        EXPECT_EQ(in.remaining(), 0u);
    }

    memoryBufferIOStream roundTrip;
    byLayerColor(rgbColor(11, 22, 33), false).write(roundTrip);
    memoryBufferIOStream back(roundTrip.bytes());
    byLayerColor again;
    again.read(back);
    EXPECT_EQ(again, byLayerColor(rgbColor(11, 22, 33), false));
}

TEST(ByLayerColor, FromLegacyColourIndex)
{
    byLayerColor setting(rgbColor(9, 9, 9), false);
    setting.setFromColorIndex(byLayerColor::kByLayerColorIndex, true);
    EXPECT_EQ(setting, byLayerColor(kBlack, true));

    setting.setFromColorIndex(4, true);
    EXPECT_EQ(setting, byLayerColor(rgbColor(255, 0, 0), false));
    EXPECT_EQ(setting.colour, legacyPaletteColor(4, false));
    setting.setFromColorIndex(13, true);
    EXPECT_EQ(setting, byLayerColor(rgbColor(0, 0, 128), false));

    testing_support::ReportWatch logged(true);
    setting.setFromColorIndex(20, false);
    EXPECT_TRUE(logged.added().empty());
    EXPECT_EQ(setting, byLayerColor(rgbColor(128, 0, 128), false)); // clamped to the last entry
    setting.setFromColorIndex(-3, true);
    EXPECT_EQ(setting, byLayerColor(kColorWhite, false));
    const std::vector<MessageRecord> reports = logged.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kBadPaletteIndexMessage);
}

TEST(RgbColor, ToolkitColourConversions)
{
    const rgbColor fromToolkit(wxColour(12, 34, 56));
    EXPECT_EQ(fromToolkit, rgbColor(12, 34, 56));
    const wxColour toolkit = toWxColour(rgbColor(200, 100, 50));
    EXPECT_EQ(toolkit.Red(), 200);
    EXPECT_EQ(toolkit.Green(), 100);
    EXPECT_EQ(toolkit.Blue(), 50);
    EXPECT_EQ(rgbColor(wxColour()), kBlack); // an unset toolkit colour
}

class Clr2MatlTest : public testing::Test {
protected:
    void SetUp() override { getClr2Matl().reset(); }
    void TearDown() override { getClr2Matl().reset(); }

    // Material 500 + index for each legacy colour index.
    static Clr2Matl::Table offsetTable()
    {
        Clr2Matl::Table table{};
        for (int i = 0; i < Clr2Matl::kTableSize; ++i) {
            table[static_cast<size_t>(i)] = static_cast<int16_t>(500 + i);
        }
        return table;
    }
};

TEST_F(Clr2MatlTest, IndexAbove39GivesNoMaterialAndIsReported)
{
    testing_support::ReportWatch logged(true);
    int16_t field = 7;
    getClr2Matl().convertColor(40, &field);
    EXPECT_EQ(field, -32768);
    EXPECT_EQ(getClr2Matl().pendingCount(), 0u);
    const std::vector<MessageRecord> reports = logged.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(isInternalError(reports[0], 314004258)) << reports[0].text;
    EXPECT_EQ(reports[0].file, "Clr2Matl");
}

TEST_F(Clr2MatlTest, PendingFieldsAreFilledWhenTheTableArrives)
{
    int16_t first = 0;
    int16_t last = 0;
    Clr2Matl& converter = getClr2Matl();
    converter.convertColor(39, &last);
    converter.convertColor(3, &first);
    EXPECT_EQ(last, 39);
    EXPECT_EQ(first, 3);
    EXPECT_FALSE(converter.isLoaded());
    EXPECT_EQ(converter.pendingCount(), 2u);

    converter.setTable(offsetTable());
    EXPECT_EQ(last, 539);
    EXPECT_EQ(first, 503);
    EXPECT_EQ(converter.pendingCount(), 0u);

    // With the table loaded, a conversion is immediate.
    int16_t later = 0;
    converter.convertColor(0, &later);
    EXPECT_EQ(later, 500);
    EXPECT_EQ(converter.pendingCount(), 0u);

    // A new document starts without a table.
    converter.reset();
    int16_t next = 0;
    converter.convertColor(5, &next);
    EXPECT_EQ(next, 5);
    EXPECT_TRUE(converter.isPending(&next));
}

TEST_F(Clr2MatlTest, FieldConvertedTwiceIsResolvedOnce)
{
    int16_t field = 0;
    getClr2Matl().convertColor(2, &field);
    getClr2Matl().convertColor(6, &field);
    EXPECT_EQ(getClr2Matl().pendingCount(), 1u);
    getClr2Matl().setTable(offsetTable());
    EXPECT_EQ(field, 506);
}

TEST_F(Clr2MatlTest, PendingValueChangedOutOfRangeIsReportedAndKept)
{
    testing_support::ReportWatch logged(true);
    int16_t field = 0;
    getClr2Matl().convertColor(2, &field);
    field = 77;
    getClr2Matl().setTable(offsetTable());
    EXPECT_EQ(field, 77);
    const std::vector<MessageRecord> reports = logged.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(isInternalError(reports[0], 314004258));
}

TEST_F(Clr2MatlTest, NullFieldIsAFailedCheck)
{
    testing_support::ReportWatch logged(true);
    getClr2Matl().convertColor(3, nullptr);
    EXPECT_EQ(getClr2Matl().pendingCount(), 0u);
    const std::vector<MessageRecord> reports = logged.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("material != NULL"), std::string::npos);
    EXPECT_EQ(reports[0].file, "Clr2Matl");
}

TEST_F(Clr2MatlTest, RetargetMovesThePendingField)
{
    int16_t original = 0;
    int16_t moved = 0;
    getClr2Matl().convertColor(8, &original);
    moved = original;
    getClr2Matl().retarget(&original, &moved);
    original = 1234;
    getClr2Matl().setTable(offsetTable());
    EXPECT_EQ(moved, 508);
    EXPECT_EQ(original, 1234);
}

// The storage outlives the objects that held the fields, so that a late write
// into it can be seen.
TEST_F(Clr2MatlTest, FieldOfADestroyedObjectIsNeverWritten)
{
    std::vector<int16_t> storage(2, 0);
    {
        PendingMaterialField gone(&storage[0]);
        gone.convert(4);
        EXPECT_TRUE(getClr2Matl().isPending(&storage[0]));
    }
    EXPECT_FALSE(getClr2Matl().isPending(&storage[0]));
    storage[0] = -5; // what the memory holds after the object went away

    PendingMaterialField kept(&storage[1]);
    kept.convert(9);
    getClr2Matl().setTable(offsetTable());
    EXPECT_EQ(storage[0], -5);
    EXPECT_EQ(storage[1], 509);
}

TEST(ArrowStyles, StylesOfAPlan)
{
    const arrowStyles standard;
    EXPECT_EQ(standard.getStyles(), (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(standard.availableOrFirst(14), 14);
    EXPECT_EQ(standard.availableOrFirst(30), 11);

    const arrowStyles own({30, 5, 48, 49, 12});
    EXPECT_EQ(own.getStyles(), (std::vector<int>{30, 48, 12}));
    EXPECT_EQ(own.availableOrFirst(11), 30);
    EXPECT_EQ(arrowStyles(std::vector<int>{}).availableOrFirst(13), arrowStyles::kFirstArrowStyle);
}

TEST(ColorItems, ColourButtonAndListEntries)
{
    DrawItemInfo item;
    item.rect = {1, 2, 30, 12};
    item.itemId = 0x00332211;
    const rgbColor colour(9, 8, 7);

    struct Case {
        uint32_t action;
        uint32_t state;
        bool buttonDrawn;
        bool listDrawn;
        ItemOutline outline;
    };
    const Case cases[] = {
        {kItemActionDrawEntire, 0, true, true, ItemOutline::kCurrentPen},
        {kItemActionSelect, kItemStateSelected, true, true, ItemOutline::kWhitePen},
        {kItemActionFocus, 0, false, false, ItemOutline::kCurrentPen},
        {kItemActionDrawEntire, kItemStateDisabled, false, true, ItemOutline::kCurrentPen},
    };
    for (const Case& c : cases) {
        item.action = c.action;
        item.state = c.state;
        const ColorItemPaint button = colorButtonItemPaint(item, colour);
        EXPECT_EQ(button.draw, c.buttonDrawn) << c.action << " " << c.state;
        if (button.draw) {
            EXPECT_EQ(button.fill, colour);
            EXPECT_EQ(button.outline, c.outline);
            EXPECT_EQ(button.rect.right, 30);
        }
        const ColorItemPaint entry = colorListItemPaint(item);
        EXPECT_EQ(entry.draw, c.listDrawn) << c.action << " " << c.state;
        if (entry.draw) {
            EXPECT_EQ(entry.fill, rgbColor(0x11, 0x22, 0x33));
            EXPECT_EQ(entry.outline, c.outline);
        }
    }
}

TEST(ColorItems, MeasureEntry)
{
    MeasureItemInfo item;
    item.itemId = 0x00ABCDEF;
    measureColorItem(&item, 40, 16);
    EXPECT_EQ(item.itemWidth, 40u);
    EXPECT_EQ(item.itemHeight, 16u);
    EXPECT_EQ(item.itemData, 0x00ABCDEFu);
    try {
        measureColorItem(nullptr, 40, 16);
        FAIL() << "a null entry was measured";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), kVixNullPointer);
    }
}

TEST(ColorItems, ArrowEntry)
{
    const arrowStyles styles;
    DrawItemInfo item;
    item.itemData = 13;
    item.state = kItemStateSelected;

    struct Case {
        double drawingSize;
        long size;
    };
    // (21 - 5) / 2 = 8 list units, times 16 steps, times the style factor.
    const Case cases[] = {{0.0, 128}, {1.0, 128}, {2.0, 64}, {0.25, 256}, {0.75, 171}};
    for (const Case& c : cases) {
        const ArrowItemPaint paint = arrowItemPaint(styles, item, 21, c.drawingSize);
        EXPECT_EQ(paint.arrowSize, c.size) << c.drawingSize;
        EXPECT_EQ(paint.style, 13);
        EXPECT_TRUE(paint.selected);
    }
    item.itemData = 40;
    item.state = 0;
    const ArrowItemPaint other = arrowItemPaint(styles, item, 21, 1.0);
    EXPECT_EQ(other.style, 11);
    EXPECT_FALSE(other.selected);

    UnitSystemGuard metric(true);
    EXPECT_EQ(arrowItemPaint(styles, item, 21, 1.0).arrowSize, 80);
}
