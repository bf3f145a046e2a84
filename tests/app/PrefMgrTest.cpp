// The preferences: defaults of a fresh store, the save pass, and stored values
// that are damaged or out of range.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/stdpaths.h>

#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/flLayoutInfo.h"
#include "shell/regKeyStream.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "edit/DxfExportOptions.h"
#include "edit/MultipleCopyIntervals.h"
#include "cad/PolygonInfo.h"
#include "foundation/WindUtilState.h"
#include "foundation/rgbColor.h"
#include "host/SettingsStore.h"
#include "images/sheetSetup.h"
#include "view3d/RenderContextScope.h"
#include "PrefTestSupport.h"

using testing_support::SettingsGuard;

namespace {

constexpr const char* kKey = PrefMgr::kKeyPath;

std::vector<uint8_t> int32Bytes(int32_t value)
{
    std::vector<uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
    return bytes;
}

// A streamed value: its version, then what write puts on a stream.
std::vector<uint8_t> streamBytes(int32_t version, const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream stream;
    stream.writeInt32(version);
    write(stream);
    return stream.bytes();
}

void storeBinary(const std::string& name, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(host::getSettingsStore().set(kKey, name, {host::StoredKind::binary, bytes}));
}

std::optional<host::StoredValue> stored(const std::string& name)
{
    return host::getSettingsStore().query(kKey, name);
}

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
    SettingsGuard mGuard;
};

} // namespace

TEST_F(Preferences, FreshStoreAnswersTheDefaults)
{
    PrefMgr& prefs = getPrefMgr();
    prefs.loadAll();
    EXPECT_EQ(prefs.getInt(5), 5);
    EXPECT_EQ(prefs.getInt(70), 8);
    EXPECT_EQ(prefs.getInt(228), 6);
    EXPECT_EQ(prefs.getShort(231), 95);
    EXPECT_EQ(prefs.getText(146), wxStandardPaths::Get().GetDocumentsDir().utf8_string() + "/Olvaro 9.0 Data/");
    EXPECT_EQ(prefs.getText(55), getSystemTempFolder());
    EXPECT_EQ(prefs.getText(130), getSystemTempFolder());
    EXPECT_EQ(prefs.getText(22), "mmaster.mat");
    // A fresh materials list shows every category, the walls' framing,
    // board and trim among them.
    EXPECT_EQ(prefs.getInt(19), -1);
    EXPECT_EQ(prefs.getInt(kPrefLibraryBrowserAttributes), 0x4004 | 0x8000);
    EXPECT_TRUE(prefs.getFlag(kPrefAlwaysDisplayImagesInColor));
    EXPECT_FALSE(prefs.getFlag(kPrefColorOffIsGrayscale));
    EXPECT_DOUBLE_EQ(prefs.getDouble(67), 48.0);
    const flLayoutInfo* layout = prefs.getObjectValue<flLayoutInfo>(kPrefLibraryWindowDocking);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(*layout, libraryBrowserDefaultLayout());
    const WindowPlacementRecord placement = WindowPlacementRecord::fromBytes(prefs.getRecord(7));
    EXPECT_EQ(placement.values[2], 640);
    EXPECT_EQ(placement.values[3], 480);
    EXPECT_EQ(placement.values[10], 807);
    const MultipleCopyIntervals* intervals = prefs.getObjectValue<MultipleCopyIntervals>(kPrefMultipleCopyIntervals);
    ASSERT_NE(intervals, nullptr);
    EXPECT_EQ(intervals->getInterval(0, 0, 0), 24.0);
    EXPECT_EQ(intervals->getInterval(2, 1, 1), 60.0);
    EXPECT_EQ(intervals->getInterval(3, 0, 0), 16.0);
    EXPECT_EQ(intervals->getInterval(4, 1, 1), 40.0);
    EXPECT_EQ(intervals->getAngle(), 0.2617993877991494);
    EXPECT_EQ(intervals->getCount(false), 1);
    EXPECT_EQ(intervals->getCount(true), 1);
    EXPECT_FALSE(intervals->getFlag());
    const PolygonInfo* deck = prefs.getObjectValue<PolygonInfo>(kPrefPolygonInfoForDecks);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getKind(), PolygonInfo::kDeck);
    EXPECT_EQ(deck->getSideCount(), 8);
    // "Get" of -1 reads false and touches no entry.
    EXPECT_EQ(prefs.getBool(-1), 0);
    EXPECT_THROW(prefs.getInt(232), std::out_of_range);
}

// Keeps the colour of single-colour drawing as it was before the test.
struct MovingColourGuard {
    rgbColor saved = WindUtilState::getMovingColor();
    ~MovingColourGuard() { WindUtilState::setMovingColor(saved); }
};

// Selected and moving objects are drawn in the moving colour: loading the
// preferences gives it the stored colour, else the preference's default, so
// that it is never left at the black of a line it is drawn over.
TEST_F(Preferences, LoadingSetsTheColourOfSingleColourDrawing)
{
    MovingColourGuard colour;
    WindUtilState::setMovingColor(rgbColor(0, 0, 0));
    getPrefMgr().loadAll();
    EXPECT_EQ(WindUtilState::getMovingColor(), rgbColor(96, 96, 96));

    storeBinary("Moving Color", streamBytes(1537, [](baseIOStream& s) { rgbColor(200, 10, 30).write(s); }));
    getPrefMgr().loadAll();
    EXPECT_EQ(WindUtilState::getMovingColor(), rgbColor(200, 10, 30));
}

TEST_F(Preferences, SaveWritesEveryValueInItsStoredForm)
{
    PrefMgr& prefs = getPrefMgr();
    prefs.loadAll();
    prefs.setInt(kPrefVersion, 7);
    prefs.saveAll();

    std::set<std::string> expected;
    for (int number = 0; number < PrefMgr::kCount; ++number) {
        const PrefRow& row = getPrefRow(number);
        // Streamed kinds without a class here have nothing to write on a fresh store.
        if (row.form != PrefForm::none && row.stream != PrefStream::stored) {
            expected.insert(row.name);
        }
    }
    EXPECT_EQ(expected.size(), 232u - 2u - 9u);
    // The recent-file slots of the default count, empty.
    for (int slot = 0; slot < 8; ++slot) {
        expected.insert("Recent Files " + std::to_string(slot));
    }
    const std::vector<std::string> names = host::getSettingsStore().names(kKey);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(stored("Recent Files 0")->bytes, std::vector<uint8_t>{0});

    EXPECT_EQ(stored("Version")->bytes, int32Bytes(1));
    EXPECT_EQ(stored("StatusWindow")->bytes, int32Bytes(1));    // a flag as a 32-bit 1
    EXPECT_EQ(stored("Print Page Scale")->bytes, int32Bytes(95)); // a 16-bit value as 32 bits
    EXPECT_EQ(stored("Window Placement Flags")->bytes.size(), 88u);
    const auto master = stored("Master Path");
    EXPECT_EQ(master->kind, host::StoredKind::text);
    EXPECT_EQ(std::string(master->bytes.begin(), master->bytes.end()), std::string("mmaster.mat") + '\0');
    const auto docking = stored("Library Window Docking")->bytes;
    ASSERT_GE(docking.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(docking.begin(), docking.begin() + 4), int32Bytes(1537));
    EXPECT_FALSE(stored("Heap Flags 2").has_value());

    // What was saved loads back as it was.
    prefs.setInt(5, 99);
    prefs.loadAll();
    EXPECT_EQ(prefs.getInt(5), 5);
}

namespace {

// Copy settings that differ from the defaults in every field.
MultipleCopyIntervals unusualIntervals()
{
    MultipleCopyIntervals intervals;
    for (int group = 0; group < MultipleCopyIntervals::kGroups; ++group) {
        intervals.setInterval(group, 1, 0, 5.5 + group);
        intervals.setInterval(group, 0, 1, 70.0 - group);
    }
    intervals.setAngle(0.5);
    intervals.setCount(3, false);
    intervals.setCount(9, true);
    intervals.setFlag(true);
    return intervals;
}

PolygonInfo hexagonalDeck()
{
    PolygonInfo deck(PolygonInfo::kDeck);
    deck.setSideCount(6);
    deck.setMode(PolygonInfo::kRadiusToVertex);
    deck.setRadius(30.0);
    deck.setIncludeRailing(false);
    return deck;
}

struct StoredCase {
    const char* name;
    std::function<void()> store;
    std::function<void(PrefMgr&, const testing_support::ReportWatch&)> check;
};

const StoredCase kStoredCases[] = {
    {"FourBytesWhereEightBelong",
     [] { storeBinary("dLatitude", {1, 2, 3, 4}); },
     [](PrefMgr& prefs, const testing_support::ReportWatch& watch) {
         double fallback = 48.0;
         uint8_t expected[8];
         std::memcpy(expected, &fallback, 8);
         expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[3] = 4;
         EXPECT_EQ(prefs.values().buffer(67), std::vector<uint8_t>(expected, expected + 8));
         EXPECT_EQ(watch.count("314002350"), 1);
     }},
    {"NewerStreamVersion",
     [] { storeBinary("Background Color", streamBytes(1600, [](baseIOStream& s) { rgbColor(1, 2, 3).write(s); })); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(*prefs.getObjectValue<rgbColor>(kPrefBackgroundColor), rgbColor(255, 255, 255));
         prefs.saveAll();
         const auto bytes = stored("Background Color")->bytes;
         ASSERT_GE(bytes.size(), 4u);
         EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), int32Bytes(1537));
     }},
    {"PrintPageScaleKeepsLow16Bits",
     [] { storeBinary("Print Page Scale", int32Bytes(70000)); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) { EXPECT_EQ(prefs.getShort(231), 4464); }},
    {"AllCategoriesBecomeMinusOne",
     [] {
         storeBinary("Material Categories", int32Bytes(0xFFFF));
         storeBinary("Master Categories", int32Bytes(0xFFFE));
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(prefs.getInt(19), -1);
         EXPECT_EQ(prefs.getInt(21), 0xFFFE);
     }},
    {"LibraryBrowserBitIsSet",
     [] { storeBinary("Library Browser Attributes", int32Bytes(0x0004)); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(prefs.getInt(kPrefLibraryBrowserAttributes), 0x8004);
         prefs.saveAll();
         EXPECT_EQ(stored("Library Browser Attributes")->bytes, int32Bytes(0x8004));
     }},
    {"PlacementComesBackOntoTheScreen",
     [] {
         WindowPlacementRecord record = WindowPlacementRecord::fromBytes({});
         record.value(1) = -5000;
         record.value(2) = 40;
         record.value(3) = 0;
         record.value(4) = 9000;
         record.value(5) = 0x31;
         storeBinary("Window Placement Flags", record.toBytes());
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         WindowPlacementRecord record = WindowPlacementRecord::fromBytes(prefs.getRecord(7));
         EXPECT_EQ(record.value(1), -100);
         EXPECT_EQ(record.value(2), 40);
         EXPECT_EQ(record.value(3), -1);
         EXPECT_EQ(record.value(4), 1200);
         EXPECT_EQ(record.value(5), 1);
     }},
    {"ExportFormatLoweredTo27",
     [] {
         DxfExportOptions options;
         options.mFormat = 40;
         options.mUnitName = "mm";
         storeBinary("DXF DWG Export", streamBytes(1537, [&](baseIOStream& s) { options.write(s); }));
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         const DxfExportOptions* options = prefs.getObjectValue<DxfExportOptions>(kPrefDxfDwgExport);
         ASSERT_NE(options, nullptr);
         EXPECT_EQ(options->mFormat, 27);
         EXPECT_EQ(options->mUnitName, "mm");
     }},
    {"CopyIntervalsReadAndWrittenBack",
     [] { storeBinary("Multiple Copy intervals", streamBytes(1537, [](baseIOStream& s) { unusualIntervals().write(s); })); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         const MultipleCopyIntervals* intervals = prefs.getObjectValue<MultipleCopyIntervals>(kPrefMultipleCopyIntervals);
         ASSERT_NE(intervals, nullptr);
         EXPECT_EQ(*intervals, unusualIntervals());
         const std::vector<uint8_t> before = stored("Multiple Copy intervals")->bytes;
         prefs.saveAll();
         EXPECT_EQ(stored("Multiple Copy intervals")->bytes, before);
         EXPECT_EQ(before.size(), 4u + 177u);
     }},
    {"PolygonDeckSettingsReadAndWrittenBack",
     [] { storeBinary("Polygon Info for Decks", streamBytes(1537, [](baseIOStream& s) { hexagonalDeck().write(s); })); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         const PolygonInfo* deck = prefs.getObjectValue<PolygonInfo>(kPrefPolygonInfoForDecks);
         ASSERT_NE(deck, nullptr);
         EXPECT_EQ(deck->getSideCount(), 6);
         EXPECT_EQ(deck->getMode(), PolygonInfo::kRadiusToVertex);
         EXPECT_DOUBLE_EQ(deck->getRadius(), 30.0);
         EXPECT_FALSE(deck->getIncludeRailing());
         const std::vector<uint8_t> before = stored("Polygon Info for Decks")->bytes;
         prefs.saveAll();
         EXPECT_EQ(stored("Polygon Info for Decks")->bytes, before);
         EXPECT_EQ(before.size(), 4u + 62u);
     }},
    {"ShortPolygonDeckSettingsGiveTheDefaults",
     [] {
         std::vector<uint8_t> bytes = streamBytes(1537, [](baseIOStream& s) { hexagonalDeck().write(s); });
         bytes.resize(bytes.size() - 1);
         storeBinary("Polygon Info for Decks", bytes);
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch& watch) {
         EXPECT_EQ(prefs.getObjectValue<PolygonInfo>(kPrefPolygonInfoForDecks)->getSideCount(), 8);
         EXPECT_EQ(watch.count("314002350"), 1);
     }},
    {"ShortCopyIntervalsGiveTheDefaults",
     [] {
         std::vector<uint8_t> bytes = streamBytes(1537, [](baseIOStream& s) { unusualIntervals().write(s); });
         bytes.resize(bytes.size() - 1);
         storeBinary("Multiple Copy intervals", bytes);
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch& watch) {
         EXPECT_EQ(*prefs.getObjectValue<MultipleCopyIntervals>(kPrefMultipleCopyIntervals), MultipleCopyIntervals::preferenceDefaults());
         EXPECT_EQ(watch.count("314002350"), 1);
     }},
    {"CopyIntervalsOfAnOlderVersionReadNothing",
     [] {
         storeBinary("Multiple Copy intervals",
                     streamBytes(1370, [](baseIOStream& s) { unusualIntervals().write(s); }));
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(*prefs.getObjectValue<MultipleCopyIntervals>(kPrefMultipleCopyIntervals), MultipleCopyIntervals::preferenceDefaults());
     }},
    {"TruncatedStreamGivesTheDefault",
     [] {
         std::vector<uint8_t> bytes = streamBytes(1537, [](baseIOStream& s) { libraryBrowserDefaultLayout().write(s); });
         bytes.resize(bytes.size() - 6);
         storeBinary("Library Window Docking", bytes);
         storeBinary("Last Check for Updates Date", {0x01, 0x06, 0x00}); // not even a whole version
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch& watch) {
         EXPECT_EQ(*prefs.getObjectValue<flLayoutInfo>(kPrefLibraryWindowDocking), libraryBrowserDefaultLayout());
         EXPECT_EQ(watch.count("314002350"), 2);
     }},
    {"OverlongStreamIsNotRead",
     [] {
         std::vector<uint8_t> bytes = streamBytes(1537, [](baseIOStream& s) { rgbColor(1, 2, 3).write(s); });
         bytes.resize(kPrefStreamBufferSize + 1, 0);
         storeBinary("Moving Color", bytes);
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(*prefs.getObjectValue<rgbColor>(77), rgbColor(96, 96, 96));
     }},
    {"OverlongObjectIsNotStored",
     [] {
         storeBinary("Library Window Docking",
                     streamBytes(1537, [](baseIOStream& s) { libraryBrowserDefaultLayout().write(s); }));
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch& watch) {
         const std::vector<uint8_t> before = stored("Library Window Docking")->bytes;
         prefs.getObjectValue<flLayoutInfo>(kPrefLibraryWindowDocking)->mName = std::string(kPrefStreamBufferSize, 'x');
         prefs.saveAll();
         EXPECT_EQ(stored("Library Window Docking")->bytes, before);
         EXPECT_GE(watch.count("314002874"), 1);
     }},
    {"UnreadClassKeepsItsBytes",
     [] { storeBinary("Text Font", {0x01, 0x06, 0, 0, 9, 8, 7}); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         prefs.saveAll();
         EXPECT_EQ(stored("Text Font")->bytes, (std::vector<uint8_t>{0x01, 0x06, 0, 0, 9, 8, 7}));
     }},
    {"TextOfTheWrongKindOrTooLong",
     [] {
         storeBinary("Spell Check Lexicon Path", {'a', 'b', 0});
         std::vector<uint8_t> longText(600, 'p');
         longText.push_back(0);
         ASSERT_TRUE(host::getSettingsStore().set(kKey, "Master Path", {host::StoredKind::text, longText}));
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(prefs.getText(156), "lex");
         EXPECT_EQ(prefs.getText(22), "mmaster.mat");
     }},
    {"ImagesInColorStoredOff",
     [] { storeBinary("Always Display Images In Color", int32Bytes(0)); },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_FALSE(prefs.getFlag(kPrefAlwaysDisplayImagesInColor));
         EXPECT_FALSE(prefs.getFlag(kPrefColorOffIsGrayscale));
     }},
    {"RenderRecordOfAnotherLengthKeepsTheDefaults",
     [] {
         std::vector<uint8_t> bytes = RenderPreferenceRecord(false).toBytes();
         bytes[0] = 0;
         bytes.resize(20);
         storeBinary("Render Preview", bytes);
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         EXPECT_EQ(prefs.getRecord(74), RenderPreferenceRecord(false).toBytes());
     }},
    {"RenderRecordOfItsOwnLengthIsTaken",
     [] {
         RenderPreferenceRecord record(true);
         record.maxTriangleSize = 33.0f;
         record.passes = 3;
         storeBinary("Render Final", record.toBytes());
     },
     [](PrefMgr& prefs, const testing_support::ReportWatch&) {
         const RenderPreferenceRecord read = RenderPreferenceRecord::fromBytes(prefs.getRecord(75), true);
         EXPECT_EQ(read.maxTriangleSize, 33.0f);
         EXPECT_EQ(read.passes, 3);
     }},
};

void PrintTo(const StoredCase& value, std::ostream* out)
{
    *out << value.name;
}

class StoredPreference : public ::testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override { testing_support::ensureGui(); }
    SettingsGuard mGuard;
    testing_support::VirtualScreenGuard mScreen{{-100, -50, 1600, 1200}};
};

} // namespace

TEST_P(StoredPreference, LoadsSoundlyAndSavesBack)
{
    GetParam().store();
    // The load pass reads "Display Internal Errors" too: store it on.
    storeBinary("Display Internal Errors", int32Bytes(1));
    testing_support::ReportWatch watch(true);
    ASSERT_NO_THROW(getPrefMgr().loadAll());
    GetParam().check(getPrefMgr(), watch);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredPreference, ::testing::ValuesIn(kStoredCases),
                         [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

// New plans and layouts start from the sheet set-ups of the preferences; on a
// fresh store they follow the unit system that was loaded before them, and a
// set-up chosen in Page Setup is kept across a save and a load.
TEST_F(Preferences, TheDefaultSheetSetUpsFollowTheUnitSystemAndAStoredOneIsKept)
{
    PrefMgr& prefs = getPrefMgr();
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        storeBinary("Metric", int32Bytes(metric ? 1 : 0));
        prefs.loadAll();
        const sheetSetupPreference* plan = prefs.getObjectValue<sheetSetupPreference>(kPrefPlanSheetSetup);
        const sheetSetupPreference* layout = prefs.getObjectValue<sheetSetupPreference>(kPrefLayoutSheetSetup);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(plan->value.getPaperName(), metric ? "ISO A3  (297 mm x 420 mm)" : "ARCH B  (12\" x 18\")");
        EXPECT_DOUBLE_EQ(plan->value.getDrawingScale(), metric ? 1.0 / 50.0 : 1.0 / 48.0);
        EXPECT_FALSE(plan->value.showsSheet());
        EXPECT_EQ(layout->value.isPaperMetric(), metric);
        EXPECT_DOUBLE_EQ(layout->value.getDrawingScale(), 1.0);
        EXPECT_TRUE(layout->value.showsSheet());
    }

    sheetSetupPreference* plan = prefs.getObjectValue<sheetSetupPreference>(kPrefPlanSheetSetup);
    ASSERT_NE(plan, nullptr);
    plan->value.setPaperName("Letter");
    plan->value.setScale(drawingScale(1.0, "mm", 100.0, "mm"));
    prefs.saveAll();
    storeBinary("Metric", int32Bytes(1));
    prefs.loadAll();
    plan = prefs.getObjectValue<sheetSetupPreference>(kPrefPlanSheetSetup);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->value.getPaperName(), "Letter");
    EXPECT_DOUBLE_EQ(plan->value.getDrawingScale(), 1.0 / 100.0);
}
