// Schedules: their columns and titles, their record in every layout, the
// listed objects' schedule references, and the rebuild that groups the
// plan's objects into numbered rows and writes the numbers back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ElectricalFloor.h"
#include "common/EmptyPartBytes.h"
#include "common/ScheduleRecordBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "electrical/Electrical.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/MaterialBytes.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "shell/AppPaths.h"
#include "symbols/baseSymbol.h"
#include "symbols/SymbolObject.h"
#include "symbols/plantImage.h"
#include "symbols/plantSymbol.h"
#include "text/ScheduleRef.h"
#include "text/schedule.h"
#include "wall/Wall.h"

namespace {

using ScheduleBytes = testing_support::ByteBuilder;

// The program's data folder is the checkout's while a test runs, so that
// the titles come from the data file the program ships.
class DataFolder {
public:
    DataFolder() : mOld(getProgramFolder()) { setProgramFolder(OLVARO_SOURCE_DATA_DIR); }
    ~DataFolder() { setProgramFolder(mOld); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::string mOld;
};

std::vector<int32_t> columnsOf(const schedule& table)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < table.numColumns(); ++i) {
        ids.push_back(table.getColumnCode(i));
    }
    return ids;
}

// The sub-categories of the master list are the test's while it lives.
class SubCategories {
public:
    explicit SubCategories(const std::vector<std::string>& lines) { set(lines); }
    ~SubCategories() { MatMgr::clearSubCategories(); }
    SubCategories(const SubCategories&) = delete;
    SubCategories& operator=(const SubCategories&) = delete;
    void set(const std::vector<std::string>& lines)
    {
        MatMgr::clearSubCategories();
        for (const std::string& line : lines) {
            MatMgr::addSubCategory(line);
        }
    }
};

// A document with floors 1 and 2 and the defaults.
struct Floors {
    Floors()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
    }
    plan& floor(int32_t index) { return *document.getFloorPlan(index); }

    // A plant image of a name on a floor, owned by the floor.
    plantImage* plant(const std::string& name, int32_t floorIndex = 1)
    {
        auto* image = new plantImage(&document);
        image->setScientificName(name);
        image->setCommonName("maple");
        floor(floorIndex).addBillboard(image);
        return image;
    }
    // A placed schedule of a kind with the kind's defaults, on floor 1.
    schedule* placed(int32_t kind)
    {
        auto* table = new schedule(kind, &document);
        table->setDefaultObject(false);
        table->setFloor(-1);
        floor(1).getPicture().addObject(table, -1, 0);
        return table;
    }

    DataFolder data;
    Document document;
};

// The table's lines without their line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

} // namespace

// --- Columns ---------------------------------------------------------------------------------------

TEST(ScheduleColumns, KindDefaultsAreTheOfferedDefaultsInOfferedOrder)
{
    DataFolder data;
    const schedule doors(schedule::kScheduleDoor, nullptr);
    EXPECT_EQ(columnsOf(doors), (std::vector<int32_t>{0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}));
    EXPECT_EQ(doors.getIncludeMask(), 510u);
    EXPECT_EQ(doors.getLabelSettings().getPrefix(), "D");
    EXPECT_EQ(doors.getTitle(), "Door Schedule");
    EXPECT_TRUE(doors.isDefaultObject());
    // The plant defaults list the number after the count: offered order wins.
    const schedule plants(schedule::kSchedulePlant, nullptr);
    EXPECT_EQ(columnsOf(plants), (std::vector<int32_t>{0, 1, 60, 61, 62, 64, 70, 78, 75}));
    EXPECT_EQ(plants.getTitle(), "Plant Schedule");
    EXPECT_EQ(plants.getLabelSettings().getPrefix(), "P");
    const schedule windows(schedule::kScheduleWindow, nullptr);
    EXPECT_EQ(windows.getTitle(), "Window Schedule");
    EXPECT_EQ(windows.getIncludeMask(), 4194262u);
    EXPECT_EQ(columnsOf(windows), (std::vector<int32_t>{0, 26, 1, 2, 3, 5, 15, 17, 4, 83, 85, 9, 6}));
    schedule none(99, nullptr);
    EXPECT_EQ(none.makeDefaultTitle(), "Schedule");
}

TEST(ScheduleColumns, ChoicesKeepOnlyColumnsInOfferedOrder)
{
    DataFolder data;
    struct Case {
        std::vector<int32_t> stored;
        std::vector<int32_t> kept;
    };
    const Case cases[] = {{{0, 26, 1}, {0, 26, 1}}, {{26, 0}, {26}}, {{12, 0}, {0}}};
    for (const Case& c : cases) {
        schedule doors(schedule::kScheduleDoor, nullptr);
        doors.setColumnCodes(c.stored);
        const std::vector<scheduleColumnChoice> choices = doors.getColumnChoices();
        ASSERT_EQ(choices.size(), 64u);
        EXPECT_EQ(choices[0].title, "Number");
        EXPECT_EQ(choices[19].columnId, 86) << "a spare entry";
        doors.applyColumnChoices(choices);
        EXPECT_EQ(columnsOf(doors), c.kept);
    }
}

TEST(ScheduleColumns, AreaTitlesCarryTheUnitAndOtherIdsHaveNone)
{
    DataFolder data;
    const schedule rooms(schedule::kScheduleRoomFinish, nullptr);
    {
        UnitSystemGuard imperial(false);
        EXPECT_EQ(rooms.getColumnTitle(29), "Floor Area ( sq ft )");
        EXPECT_EQ(rooms.getColumnTitle(30), "Interior Area ( sq ft )");
    }
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(rooms.getColumnTitle(29), "Floor Area ( sq m )");
    }
    EXPECT_EQ(rooms.getColumnTitle(28), "Room Type");
    EXPECT_EQ(rooms.getColumnTitle(90), "");
    EXPECT_EQ(rooms.getColumnTitle(100), "") << "no sub-category item";
}

TEST(ScheduleColumns, DroppingTrailingColumnsIsNoChangeOfWidth)
{
    DataFolder data;
    for (const bool dropFirst : {false, true}) {
        schedule doors(schedule::kScheduleDoor, nullptr);
        doors.setColumnCodes({0, 26, 1});
        doors.setFitFlags(0);
        std::vector<scheduleColumnChoice> choices = doors.getColumnChoices();
        // Entries 0, 1, 2 are columns 0, 26, 1.
        choices[dropFirst ? 0 : 2].selected = 0;
        doors.applyColumnChoices(choices);
        EXPECT_EQ(doors.getFitWidth(), dropFirst) << dropFirst;
        const std::vector<int32_t> kept = dropFirst ? std::vector<int32_t>{26, 1} : std::vector<int32_t>{0, 26};
        EXPECT_EQ(columnsOf(doors), kept);
    }
}

TEST(ScheduleColumns, SubCategoryColumnsFollowTheMasterListByName)
{
    DataFolder data;
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        lines.push_back("14\tDoor item " + std::to_string(i) + "\ttext");
    }
    lines.push_back("13\tWindow item\ttext");
    SubCategories items(lines);
    schedule doors(schedule::kScheduleDoor, nullptr);
    doors.buildAvailableColumns();
    const std::vector<int16_t>& offered = doors.getAvailableColumns();
    ASSERT_EQ(offered.size(), 19u + 32u) << "the first 32 items only";
    EXPECT_EQ(offered[19], 100);
    EXPECT_EQ(offered.back(), 131);
    // All 32 selected, and the names kept through the record.
    std::vector<scheduleColumnChoice> choices = doors.getColumnChoices();
    for (size_t k = 19; k < 51; ++k) {
        choices[k].selected = 1;
    }
    doors.applyColumnChoices(choices);
    const std::vector<int32_t> ids = columnsOf(doors);
    ASSERT_EQ(ids.size(), 13u + 32u);
    EXPECT_EQ(ids[13], 100);
    EXPECT_EQ(doors.getColumnName(13), "Door item 0");
    EXPECT_EQ(doors.getColumnName(44), "Door item 31");
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    doors.write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    schedule back(nullptr, nullptr);
    back.read(in);
    EXPECT_EQ(columnsOf(back), ids);
    EXPECT_EQ(back.getColumnName(44), "Door item 31");

    // Item 0 renamed, item 1 moved behind the others: at the next refresh
    // the renamed one leaves, the moved one keeps its place with its new id.
    lines[0] = "14\tRenamed\ttext";
    std::rotate(lines.begin() + 1, lines.begin() + 2, lines.begin() + 32);
    items.set(lines);
    back.refreshSubCategories();
    const std::vector<int32_t> after = columnsOf(back);
    ASSERT_EQ(after.size(), 13u + 31u);
    EXPECT_EQ(back.getColumnName(13), "Door item 1");
    EXPECT_EQ(after[13], 100 + 31) << "item 1 is now the 32nd";
    EXPECT_EQ(back.getColumnName(14), "Door item 2");
    EXPECT_EQ(after[14], 100 + 1);
}

// --- Record ------------------------------------------------------------------------------------------

TEST(ScheduleRecord, TheNewestLayoutKeepsEverythingButTheTable)
{
    DataFolder data;
    schedule table(schedule::kScheduleWindow, nullptr);
    table.setFloor(-1);
    table.setIncludeMask(0x12345u);
    table.setTitle("Windows of the house");
    table.getLabelSettings().setPrefix("WX");
    table.getLabelSettings().setStyle(13);
    table.setDefaultObject(false);
    table.setText("A TABLE THAT IS NOT STORED");
    table.setTextCurrent(true);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    table.write(out);
    EXPECT_EQ(table.getText(), "A TABLE THAT IS NOT STORED") << "the text is put back";
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    schedule back(nullptr, nullptr);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getScheduleKind(), schedule::kScheduleWindow);
    EXPECT_EQ(back.getFloor(), -1);
    EXPECT_EQ(back.getIncludeMask(), 0x12345u);
    EXPECT_EQ(back.getTitle(), "Windows of the house");
    EXPECT_EQ(back.getLabelSettings().getPrefix(), "WX");
    EXPECT_EQ(back.getLabelSettings().getStyle(), 13);
    EXPECT_FALSE(back.isDefaultObject());
    EXPECT_EQ(columnsOf(back), columnsOf(table));
    EXPECT_EQ(back.getText(), "");
    EXPECT_FALSE(back.isTextCurrent()) << "the first update makes the table";
}

namespace {

using schedule_bytes::scheduleFields;

schedule readAt(int32_t version, const std::vector<uint8_t>& bytes)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    schedule table(nullptr, nullptr);
    table.read(in);
    EXPECT_EQ(in.remaining(), 0u) << version;
    return table;
}

} // namespace

TEST(ScheduleRecord, OlderLayoutsReadTheirColumnsKindsAndDefaults)
{
    DataFolder data;
    // 1444: 32 column ids and values; positions 32 to 63 stay as made.
    {
        std::vector<uint8_t> ids(32, 7);
        ids[30] = 9;
        ids[31] = 255;
        const schedule table = readAt(1444, scheduleFields(1444, 0, ids, 510).get());
        EXPECT_EQ(table.numColumns(), 31);
        EXPECT_EQ(table.getColumnCode(30), 9);
        EXPECT_EQ(table.getColumnReserved(31), 32);
        EXPECT_EQ(table.getColumnReserved(32), 0);
        EXPECT_EQ(table.getTitle(), "Title");
        EXPECT_FALSE(table.isTextCurrent());
    }
    // 1429: a legacy type code; 15 is a cabinet schedule, 11 a door
    // schedule after one report.
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(readAt(1429, scheduleFields(1429, 15, {0, 1}, 7).get()).getScheduleKind(),
                  schedule::kScheduleCabinet);
        EXPECT_EQ(watch.added().size(), 0u);
        EXPECT_EQ(readAt(1429, scheduleFields(1429, 11, {0, 1}, 7).get()).getScheduleKind(),
                  schedule::kScheduleDoor);
        EXPECT_EQ(watch.added().size(), 1u);
    }
    // 589 (up to 590): the stored columns give way to the kind's defaults.
    {
        const schedule table = readAt(589, scheduleFields(589, 9, {0, 1, 2}, 0).get());
        EXPECT_EQ(columnsOf(table), (std::vector<int32_t>{0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}));
        EXPECT_EQ(table.getIncludeMask(), 510u);
        EXPECT_EQ(table.getLabelSettings().getPrefix(), "D");
        EXPECT_EQ(table.getTitle(), "Door Schedule");
        EXPECT_FALSE(table.isDefaultObject());
    }
    // Before 1472 a default window schedule also shows column 83; a placed
    // one, and a later file, keep their columns.
    {
        const std::vector<uint8_t> ids{0, 26, 1, 2};
        EXPECT_EQ(columnsOf(readAt(1471, scheduleFields(1471, 1, ids, 0).get())),
                  (std::vector<int32_t>{0, 26, 1, 2, 83}));
        EXPECT_EQ(columnsOf(readAt(1472, scheduleFields(1472, 1, ids, 0).get())),
                  (std::vector<int32_t>{0, 26, 1, 2}));
    }
}

namespace {

// A record file holding one schedule record of a version, opened on it.
struct OldScheduleFile {
    OldScheduleFile() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }
    void open(const std::vector<uint8_t>& fields, int32_t version)
    {
        std::string bytes;
        material_test::appendRecord(bytes, schedule::kType, fields);
        const auto path = testing_support::makeTempFolder("schedule-records") / "old.pl1";
        testing_support::writeFile(path, bytes);
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(version);
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
    }
    Document document;
    plan floor{&document};
    pictIO file;
};

} // namespace

// A schedule of an old plan file joins its plan's picture; files that stored
// no label give it the label of the plan's default schedule, and records
// that still hold default settings take their kind's defaults.
TEST(ScheduleRecord, AnOldPlanFilesScheduleJoinsItsPlanWithTheDefaultsOfItsTime)
{
    DataFolder data;
    struct Case {
        int32_t version;
        bool withPlan;
        std::string prefix;
        int16_t style;
        std::vector<int32_t> columns;
        std::string title;
        bool isDefault;
    } cases[] = {
        // The kind's defaults (from the reader), then the plan's label.
        {589, true, "DD", 21, {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}, "Door Schedule", false},
        // Default settings of their time: the kind's defaults win.
        {600, true, "D", 21, {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}, "Door Schedule", false},
        {696, true, "D", 30, {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}, "Door Schedule", false},
        // A later file keeps what it stored, default flag and all.
        {697, true, "L", 30, {0, 1, 2}, "Title", true},
        // Without a plan there is no default label to take.
        {600, false, "D", 30, {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 85}, "Door Schedule", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.withPlan ? "" : " without a plan"));
        OldScheduleFile old;
        schedule* defaults = old.document.getGenInfo()->getDefaultSchedule(
            schedule::scheduleDefaultIndex(schedule::kScheduleDoor));
        ASSERT_NE(defaults, nullptr);
        defaults->getLabelSettings().setPrefix("DD");
        defaults->getLabelSettings().setStyle(21);
        old.open(scheduleFields(c.version, 9, {0, 1, 2}, 7).get(), c.version);
        std::unique_ptr<schedule> own;
        schedule* read = createScheduleFromRecord(old.file, c.withPlan ? &old.floor : nullptr);
        ASSERT_NE(read, nullptr);
        if (!c.withPlan) {
            own.reset(read);
        }
        EXPECT_EQ(old.floor.getPicture().getObjectList().contains(read), c.withPlan);
        EXPECT_EQ(read->getScheduleKind(), schedule::kScheduleDoor);
        EXPECT_EQ(read->getLabelSettings().getPrefix(), c.prefix);
        EXPECT_EQ(read->getLabelSettings().getStyle(), c.style);
        EXPECT_EQ(columnsOf(*read), c.columns);
        EXPECT_EQ(read->getTitle(), c.title);
        EXPECT_EQ(read->isDefaultObject(), c.isDefault);
    }

    // A cut record is refused and nothing joins the plan.
    OldScheduleFile old;
    std::vector<uint8_t> cut = scheduleFields(600, 9, {0, 1, 2}, 7).get();
    cut.resize(cut.size() / 2);
    old.open(cut, 600);
    testing_support::ReportWatch watch;
    EXPECT_EQ(createScheduleFromRecord(old.file, &old.floor), nullptr);
    EXPECT_EQ(old.floor.getPicture().getObjectList().countObjects(), 0);
    EXPECT_GE(watch.added().size(), 1u) << "the damaged record is reported";
}

TEST(ScheduleRecord, DamagedRecordsAreRefused)
{
    DataFolder data;
    const std::vector<uint8_t> good = scheduleFields(kVersionNewest, 0, {0, 1}, 510).get();
    // Cut anywhere, the record is refused with the stream's error.
    for (size_t cut : {good.size() - 1, good.size() - 20, good.size() / 2}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(cut));
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        schedule table(nullptr, nullptr);
        EXPECT_THROW(table.read(in), baseIOStream::exception) << cut;
    }
    // A name count past what the record holds allocates nothing.
    ScheduleBytes big;
    big.append(testing_support::emptyPartAt(kVersionNewest, [](baseIOStream& s) {
        textObj text(nullptr);
        text.read(s);
    }));
    big.i32(0).i16(0).zeros(128).zeros(64).i32(2000000000);
    memoryBufferIOStream in(big.get());
    in.setVersion(kVersionNewest);
    schedule table(nullptr, nullptr);
    EXPECT_THROW(table.read(in), baseIOStream::exception);
}

TEST(ScheduleRecord, ACloneKeepsTheSettingsAndNoRegistration)
{
    Floors s;
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->setColumnCodes({0, 1, 61});
    table->setIncludeMask(77);
    table->setTitle("Mine");
    table->getLabelSettings().setPrefix("Z");
    std::unique_ptr<lobject> copy(table->clone());
    auto* twin = dynamic_cast<schedule*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(columnsOf(*twin), (std::vector<int32_t>{0, 1, 61}));
    EXPECT_EQ(twin->getIncludeMask(), 77u);
    EXPECT_EQ(twin->getTitle(), "Mine");
    EXPECT_EQ(twin->getLabelSettings().getPrefix(), "Z");
    LayerID layer;
    twin->getTypeLayerId(layer);
    EXPECT_EQ(layer.value(), schedule::kScheduleLayer);
    // Only the schedule itself is in the document's registry.
    rebuildAllSchedules(s.document);
    const size_t registered = s.document.getReferenceOwners().size();
    std::unique_ptr<lobject> again(table->clone());
    EXPECT_EQ(s.document.getReferenceOwners().size(), registered);
    EXPECT_EQ(registered, 1u);
}

// --- Schedule references -------------------------------------------------------------------------

TEST(ScheduleReference, NumbersReadByVersion)
{
    ScheduleRef none;
    EXPECT_EQ(none.getID(), -1);
    EXPECT_FALSE(none.hasNumber());
    ScheduleRef first;
    first.setID(0);
    EXPECT_TRUE(first.hasNumber());
    EXPECT_EQ(scheduleNumberText("", first.getID()), "01");
    // Up to 604 a string follows the number.
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{604, ScheduleBytes().i32(4).str("old").get()}, {605, ScheduleBytes().i32(4).get()}};
    for (const Case& c : cases) {
        memoryBufferIOStream in(c.bytes);
        in.setVersion(c.version);
        ScheduleRef reference;
        reference.read(in);
        EXPECT_EQ(reference.getID(), 4);
        EXPECT_TRUE(reference.hasNumber());
        EXPECT_EQ(in.remaining(), 0u) << c.version;
    }
}

TEST(ScheduleReference, AnObjectShowsTheDefaultLabelUntilListedAndNoneWhenDetached)
{
    Floors s;
    s.document.getGenInfo()->getDefaultSchedule(34)->getLabelSettings().setPrefix("DEF");
    plantImage* listed = s.plant("Acer");
    listed->setScheduleId(4);
    EXPECT_EQ(listed->getScheduleLabel().getPrefix(), "DEF");
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->getLabelSettings().setPrefix("Z");
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(listed->getScheduleId(), 4) << "its number stays";
    EXPECT_EQ(listed->getScheduleLabel().getPrefix(), "Z");
    EXPECT_EQ(listed->getMarkerText(table->getLabelSettings()), std::optional<std::string>());
    // Deleting the schedule takes its numbers and itself away, also when
    // its table was out of date.
    table->setTextCurrent(false);
    table->deleteFromPlan();
    EXPECT_EQ(s.floor(1).getPicture().getObjectList().countObjects(), 0) << "the schedule left the plan";
    EXPECT_EQ(listed->getScheduleId(), -1);
    EXPECT_TRUE(listed->getLabelRecord().getScheduleIdentity().isNone());
    EXPECT_EQ(listed->getScheduleLabel().getPrefix(), "DEF");
}

// --- Building ---------------------------------------------------------------------------------------

TEST(ScheduleText, NumbersCountsAndTotalsAreWrittenAsTheTableShowsThem)
{
    EXPECT_EQ(scheduleNumberText("D", 11), "D12");
    EXPECT_EQ(scheduleNumberText("D", 3), "D04");
    EXPECT_EQ(scheduleNumberText("D", 120), "D121");
    EXPECT_EQ(expandScheduleRowKey("!!1 \tOAK\t!!2 ", "D12", 7), "D12 \tOAK\t  7 ");
    EXPECT_EQ(expandScheduleRowKey("!!2 ", "", 1234), "1234 ");
    // Cell texts are the user's: what is put in is never searched again.
    EXPECT_EQ(expandScheduleRowKey("!!1 \t!!2 ", "!!2!!1", 3), "!!2!!1 \t  3 ");
    EXPECT_EQ(expandScheduleRowKey("!!!1", "N", 3), "!N");
    EXPECT_EQ(formatScheduleTotal(12.4, false), "12");
    EXPECT_EQ(formatScheduleTotal(12.6, false), "13");
    EXPECT_EQ(formatScheduleTotal(1250.0, true), "12.5");
    EXPECT_EQ(formatScheduleTotal(1234.0, true), "12.34");
    EXPECT_EQ(formatScheduleTotal(1200.0, true), "12.0");
}

TEST(ScheduleText, NumberingKeepsCarriedNumbersAndFillsTheFreeOnes)
{
    struct Case {
        std::vector<int32_t> carried;
        std::vector<int32_t> numbers;
    };
    const Case cases[] = {
        {{}, {}},
        {{-1, -1, -1}, {0, 1, 2}},
        // Number 0 freed: the new row takes it, the others keep theirs.
        {{1, 2, -1}, {1, 2, 0}},
        // Two rows carrying 4: the first keeps it, the other the first free.
        {{4, 4, -1}, {4, 0, 1}},
        {{0, 1, 2, -1}, {0, 1, 2, 3}},
        // A huge stored number costs nothing for the numbers not used.
        {{2000000000, -1, -1}, {2000000000, 0, 1}},
        {{INT32_MAX, -1}, {INT32_MAX, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberScheduleRows(c.carried), c.numbers);
    }
}

TEST(ScheduleText, HeaderLineHoldsTheTitleAndTheColumnsThatFit)
{
    DataFolder data;
    schedule table(schedule::kSchedulePlant, nullptr);
    table.setColumnCodes({1, 0});
    EXPECT_EQ(table.makeHeaderLine(), "Qty\tNumber\r\n");
    table.setTextFlags(textObj::kHeading);
    EXPECT_EQ(table.makeHeaderLine(), "Plant Schedule\r\nQty\tNumber\r\n");
    table.setColumnCodes({});
    EXPECT_EQ(table.makeHeaderLine(), "Plant Schedule\r\n");
    table.setTextFlags(0);
    EXPECT_EQ(table.makeHeaderLine(), "\r\n");
    // A title near the buffer's size leaves room for the first column only.
    table.setTextFlags(textObj::kHeading);
    table.setColumnCodes({1, 0});
    table.setTitle(std::string(1015, 'T'));
    EXPECT_EQ(table.makeHeaderLine(), std::string(1015, 'T') + "\r\nQty\r\n");
    table.setTitle(std::string(2000, 'T'));
    const std::string header = table.makeHeaderLine();
    EXPECT_LE(header.size(), 1024u);
    EXPECT_EQ(header, std::string(1021, 'T') + "\r\n");
}

namespace {

// A door whose width column shows its width, as the door's own cell texts
// will.
class SizedDoor : public door {
public:
    using door::door;
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override
    {
        if (table.getColumnCode(column) == 15) {
            return std::to_string(int(getWidth())) + "\"";
        }
        return door::getScheduleColumnText(table, column);
    }
};

// Doors in a wall of floor 1.
struct DoorFloor : Floors {
    DoorFloor()
    {
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(600, 0)), {}, {}, 6.0, &floor(1), 8);
        wall->initForPlan(&floor(1), &floor(1));
        SparsePtrArray<Wall*>& walls = floor(1).getWalls();
        bool listed = false;
        for (int32_t i = 0; i < walls.size(); ++i) {
            listed = listed || walls.getAt(i) == wall;
        }
        if (!listed) {
            walls.setAt(walls.getFirstFree(), wall);
        }
    }
    door* add(double width, double along)
    {
        auto* made = new SizedDoor(&document);
        made->setDoorKind(door::kKindHinged);
        made->setWidth(width);
        made->setPositionAlong(along);
        wall->addOpening(made, 0, false);
        return made;
    }
    // How many objects a new schedule of the kind and mask lists: the sum of
    // its rows' counts.
    int listedCount(int32_t kind, uint32_t mask)
    {
        schedule* table = placed(kind);
        table->setColumnCodes({0, 1});
        table->setIncludeMask(mask);
        table->rebuild(&document, false, false);
        const std::vector<std::string> lines = linesOf(table->getText());
        int listed = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                continue;
            }
            const size_t tab = lines[i].find('\t');
            if (tab == std::string::npos) {
                ADD_FAILURE() << "a row without its count: " << table->getText();
                continue;
            }
            listed += std::stoi(lines[i].substr(tab + 1));
        }
        return listed;
    }
    Wall* wall = nullptr;
};

} // namespace

TEST(ScheduleRows, IdenticalDoorsShareARowAndNumbersStayWithTheirObjects)
{
    UnitSystemGuard imperial(false);
    DoorFloor s;
    door* a = s.add(30.0, 40.0);
    door* b = s.add(30.0, 100.0);
    door* c = s.add(30.0, 160.0);
    door* wide = s.add(36.0, 240.0);
    schedule* table = s.placed(schedule::kScheduleDoor);
    table->setColumnCodes({0, 1, 15});
    table->rebuild(&s.document, false, false);
    const std::vector<std::string> lines = linesOf(table->getText());
    ASSERT_EQ(lines.size(), 3u) << table->getText();
    EXPECT_EQ(lines[0], "NUMBER\tQTY\tWIDTH");
    EXPECT_EQ(lines[1], "D01 \t  3 \t30\"");
    EXPECT_EQ(lines[2], "D02 \t  1 \t36\"");
    EXPECT_EQ(a->getScheduleId(), 0);
    EXPECT_EQ(b->getScheduleId(), 0);
    EXPECT_EQ(c->getScheduleId(), 0);
    EXPECT_EQ(wide->getScheduleId(), 1);
    EXPECT_TRUE(table->isTextCurrent());

    // The doors numbered 0 gone and one of another width added: the new row
    // takes 0, the wide doors keep 1.
    for (door* gone : {a, b, c}) {
        s.wall->detachOpening(gone);
        delete gone;
    }
    door* narrow = s.add(24.0, 40.0);
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(narrow->getScheduleId(), 0);
    EXPECT_EQ(wide->getScheduleId(), 1);
    EXPECT_EQ(linesOf(table->getText())[1], "D01 \t  1 \t24\"");

    // Two rows carrying 4 (copies): the row first by its key keeps 4.
    narrow->setScheduleId(4);
    wide->setScheduleId(4);
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(narrow->getScheduleId(), 4) << "24\" sorts before 36\"";
    EXPECT_EQ(wide->getScheduleId(), 0);
}

TEST(ScheduleRows, TheIncludeMaskAndTheFloorChooseTheObjects)
{
    UnitSystemGuard imperial(false);
    DataFolder data;
    Floors s;
    s.plant("Acer", 1);
    s.plant("Betula", 2);
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->setColumnCodes({0, 61});
    const auto rows = [&](int16_t floorIndex) {
        table->setFloor(floorIndex);
        table->rebuild(&s.document, false, false);
        return linesOf(table->getText());
    };
    EXPECT_EQ(rows(1), (std::vector<std::string>{"NUMBER\tBOTANICAL NAME", "P01 \tACER"}));
    // Alone on its floor the second plant takes the first number; listed
    // with the first, which carries that number too, it takes the next.
    EXPECT_EQ(rows(2), (std::vector<std::string>{"NUMBER\tBOTANICAL NAME", "P01 \tBETULA"}));
    EXPECT_EQ(rows(-1), (std::vector<std::string>{"NUMBER\tBOTANICAL NAME", "P01 \tACER", "P02 \tBETULA"}));
}

TEST(ScheduleRows, PlacedPlantSymbolsAreListedThroughTheirSymbolAndKeepTheNumber)
{
    Floors s;
    plantSymbol birch(&s.document);
    birch.setScientificName("Betula");
    auto* shown = new SymbolObject(birch, &s.floor(1));
    s.floor(1).addCabinet(shown);
    s.plant("Acer");
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->setColumnCodes({0, 1, 61});
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(linesOf(table->getText()),
              (std::vector<std::string>{"NUMBER\tQTY\tBOTANICAL NAME", "P01 \t  1 \tACER", "P02 \t  1 \tBETULA"}));
    EXPECT_EQ(shown->getScheduleId(), 1) << "the object showing the symbol carries the number";
}

TEST(ScheduleRows, RoomFinishSchedulesListRoomsByTheirTypesBit)
{
    Floors s;
    auto* kitchen = new room();
    kitchen->setRoomType(11);
    s.floor(1).addRoom(kitchen);
    auto* unlisted = new room();
    unlisted->setRoomType(5);
    s.floor(1).addRoom(unlisted);
    schedule* table = s.placed(schedule::kScheduleRoomFinish);
    table->setColumnCodes({0, 1});
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(linesOf(table->getText()), (std::vector<std::string>{"NUMBER\tQTY", "R01 \t  1 "}));
    EXPECT_EQ(kitchen->getLabelRecord().getID(), 0);
    EXPECT_EQ(unlisted->getLabelRecord().getID(), -1);
    // Without the kitchen's bit (13) nothing is listed.
    table->setIncludeMask(table->getIncludeMask() & ~(1u << 13));
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(table->getText(), "NUMBER\tQTY\r\n");
}

TEST(ScheduleRows, OpeningAndRoomMaskBits)
{
    struct Case {
        int16_t type;
        int16_t doorKind;
        int16_t style;
        uint8_t windowType;
        uint8_t ownType;
        uint32_t flags;
        int doorBit;
        int windowBit;
    };
    constexpr uint32_t unit = kOpeningScheduledAsUnit;
    constexpr uint32_t doors = kOpeningDoorUnit;
    const Case cases[] = {
        {9, 0, 1, 0, 0, 0, 0, -1},          {9, 1, 1, 0, 0, 0, 1, -1},      {9, 2, 1, 0, 0, 0, 2, -1},
        {9, 3, 1, 0, 0, 0, 3, -1},          {9, 3, 10, 0, 0, 0, 4, 3},      {9, 4, 1, 0, 0, 0, 5, -1},
        {9, 5, 1, 0, 0, 0, 6, -1},          {9, 6, 1, 0, 0, 0, 7, -1},      {9, 7, 1, 0, 0, 0, -1, -1},
        {9, 3, 10, 0, 0, kOpeningExcludedFromSchedules, 4, -1},
        {55, 0, 0, 0, 0, doors, 8, -1},     {55, 0, 0, 0, 0, 0, -1, 4},     {11, 0, 0, 0, 0, unit, -1, 2},
        {11, 0, 0, 0, 0, 0, -1, -1},        {12, 0, 0, 0, 0, unit, -1, 1},  {10, 0, 0, 3, 3, 0, -1, 6},
        {10, 0, 0, 30, 30, 0, -1, 21},      {10, 0, 0, 18, 18, 0, -1, 15},  {10, 0, 0, 5, 5, 0, -1, -1},
        {10, 0, 0, 3, 31, 0, -1, 5},
    };
    for (const Case& c : cases) {
        const OpeningScheduleFacts facts{c.type, c.doorKind, c.style, c.windowType, c.ownType, c.flags};
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.doorKind << " window " << int(c.windowType));
        EXPECT_EQ(scheduleOpeningMaskBit(facts, schedule::kScheduleDoor), c.doorBit);
        EXPECT_EQ(scheduleOpeningMaskBit(facts, schedule::kScheduleWindow), c.windowBit);
        EXPECT_EQ(scheduleOpeningMaskBit(facts, schedule::kScheduleCabinet), -1);
        if (c.doorBit >= 0) {
            EXPECT_TRUE(scheduleIncludesOpening(facts, schedule::kScheduleDoor, 1u << c.doorBit));
            EXPECT_FALSE(scheduleIncludesOpening(facts, schedule::kScheduleDoor, ~(1u << c.doorBit)));
        }
    }
    // Room types: 5 never, 28 bit 0, 255 bit 26.
    EXPECT_EQ(scheduleRoomMaskBit(5), -1);
    EXPECT_EQ(scheduleRoomMaskBit(28), 0);
    EXPECT_EQ(scheduleRoomMaskBit(255), 26);
    EXPECT_EQ(scheduleRoomMaskBit(2), 5);
    EXPECT_EQ(scheduleRoomMaskBit(1), -1);
}

namespace {

// A plant that counts its cell texts and adds to the totals of two
// columns.
class CountingPlant : public plantImage {
public:
    explicit CountingPlant(Document* document) : plantImage(document) {}
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override
    {
        ++cells;
        const int32_t id = table.getColumnCode(column);
        if (id == 61 || id == 75) {
            const_cast<schedule&>(table).totals()[int16_t(id)] += 2.5;
        }
        return plantImage::getScheduleColumnText(table, column);
    }
    mutable int cells = 0;
};

} // namespace

TEST(ScheduleRows, CellsAreUpperCasedAndTotalsCloseTheTable)
{
    UnitSystemGuard imperial(false);
    Floors s;
    auto* plant = new CountingPlant(&s.document);
    plant->setScientificName("Acer rubrum");
    s.floor(1).addBillboard(plant);
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->setColumnCodes({0, 61, 1});
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(linesOf(table->getText()),
              (std::vector<std::string>{"NUMBER\tBOTANICAL NAME\tQTY", "P01 \tACER RUBRUM\t  1 ", "TOTALS: \t3\t"}));
    // A first column with a total starts the line with a tab.
    table->setColumnCodes({61, 0});
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(linesOf(table->getText()).back(), "\t3\t");
}

TEST(ScheduleRows, ARefreshRebuildsEachStaleScheduleOnce)
{
    DataFolder data;
    Floors s;
    auto* plant = new CountingPlant(&s.document);
    s.floor(1).addBillboard(plant);
    schedule* table = s.placed(schedule::kSchedulePlant);
    table->setColumnCodes({0, 61});
    const int columns = 2;
    invalidateSchedulesOfKind(s.document, schedule::kSchedulePlant);
    EXPECT_FALSE(table->isTextCurrent());
    EXPECT_FALSE(s.document.getSchedulesCurrent());
    rebuildAllSchedules(s.document);
    EXPECT_EQ(plant->cells, columns) << "one rebuild";
    EXPECT_TRUE(table->isTextCurrent());
    EXPECT_TRUE(s.document.getSchedulesCurrent());
    // Current schedules are left alone, and so is one of another kind.
    table->update(0);
    rebuildAllSchedules(s.document);
    invalidateSchedulesOfKind(s.document, schedule::kScheduleDoor);
    rebuildAllSchedules(s.document);
    EXPECT_EQ(plant->cells, columns);
    // Every kind for -1.
    invalidateSchedulesOfKind(s.document, -1);
    table->update(0);
    table->update(0);
    EXPECT_EQ(plant->cells, 2 * columns);
    // While a pass runs, nothing is marked.
    s.document.setHoldScheduleUpdates(true);
    invalidateSchedulesOfKind(s.document, -1);
    EXPECT_TRUE(table->isTextCurrent());
    s.document.setHoldScheduleUpdates(false);
}

// Bay and bow windows in a window schedule: a bay lists each of its three
// windows, a bow its section's window once for each of its five sections;
// either scheduled as a unit is listed itself, once, by its own mask bit.
TEST(ScheduleRows, BayAndBowWindowsListTheirWindowsUnlessScheduledAsUnits)
{
    UnitSystemGuard imperial(false);
    struct Case {
        bool bow;
        bool asUnit;
        uint32_t mask;
        int count;
    };
    constexpr uint32_t kAllWindowTypes = 0x3FFFC0u; // bits 6-21
    const Case cases[] = {
        {false, false, kAllWindowTypes, 3},
        {true, false, kAllWindowTypes, 5},
        // The unit's own bit: 2 for bays, 1 for bows.
        {false, true, 1u << 2, 1},
        {true, true, 1u << 1, 1},
        {false, true, kAllWindowTypes, 0},
        {true, false, 1u << 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bow ? "bow" : "bay") + (c.asUnit ? " as unit" : "") + " mask " +
                     std::to_string(c.mask));
        DoorFloor s;
        opening* unit = nullptr;
        if (c.bow) {
            unit = new bowWindow(&s.document, 300.0, 60.0, 0, s.wall, 5);
        } else {
            unit = new bayWindow(&s.document, 300.0, 48.0, 0, s.wall);
        }
        s.wall->addOpening(unit, 0, true);
        unit->setStateFlags(kOpeningScheduledAsUnit, c.asUnit);
        // Their windows are fixed windows (type 3: mask bit 6).
        dynamic_cast<BumpOutWindow*>(unit)->forEachWindow([](opening& pane) {
            if (auto* window = dynamic_cast<nwindow*>(&pane)) {
                window->setWindowType(3);
            }
        });
        EXPECT_EQ(s.listedCount(schedule::kScheduleWindow, c.mask), c.count);
        if (c.asUnit && c.count == 1) {
            EXPECT_EQ(unit->getScheduleId(), 0) << "the unit carries the row's number";
        }
    }
}

namespace {

// The size cell of a symbol of these sizes, as the table shows it.
std::string sizeCell(double width, double depth, double height)
{
    std::string text = formatDisplayLength(width) + "x" + formatDisplayLength(depth) + "x" + formatDisplayLength(height);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

// The schedule category of an item comes from its symbol's flags, outlet
// before switch before light; anything else, also an item without a
// symbol, is of the fourth.
TEST(ScheduleRows, ElectricalItemsAreListedByTheirSymbolsCategory)
{
    Floors s;
    struct Case {
        uint32_t flags;
        bool symbol;
        int bit;
    };
    const Case cases[] = {
        {0x40, true, 0},        {0x40 | 0x20 | 0x80, true, 0}, {0x20, true, 1}, {0x20 | 0x80, true, 1},
        {0x80, true, 2},        {0x10, true, 3},               {0, true, 3},    {0x40, false, 3},
    };
    for (const Case& c : cases) {
        Electrical* item = c.symbol ? placeSymbolItem(s.floor(1), "Item", c.flags, 4.0, {0, 0})
                                    : new Electrical(nullptr, Location2(0, 0), &s.floor(1), Electrical::skNONE);
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.symbol ? "" : " without a symbol"));
        EXPECT_EQ(item->scheduleCategoryBit(), c.bit);
        for (int bit = 0; bit < 4; ++bit) {
            EXPECT_EQ(item->isScheduledBy(1u << unsigned(bit)), bit == c.bit) << "mask bit " << bit;
        }
        EXPECT_TRUE(item->isScheduledBy(15u));
        EXPECT_FALSE(item->isScheduledBy(15u & ~(1u << unsigned(c.bit))));
    }
}

// An electrical schedule lists the plan's items by its mask, groups alike
// items in one row with their count, and writes the numbers back; the
// floor and size cells are the items' own.
TEST(ScheduleRows, AnElectricalScheduleListsOutletsSwitchesAndLightsOfItsMask)
{
    UnitSystemGuard imperial(false);
    Floors s;
    Electrical* outlet = placeSymbolItem(s.floor(1), "Duplex", 0x10 | 0x40, 3.0, {10, 10});
    Electrical* lamp = placeSymbolItem(s.floor(1), "Ceiling Light", 0x80, 12.0, {50, 50});
    Electrical* otherLamp = placeSymbolItem(s.floor(1), "Ceiling Light", 0x80, 12.0, {80, 50});
    Electrical* toggle = placeSymbolItem(s.floor(1), "Switch", 0x20, 2.0, {20, 10});
    Electrical* upstairs = placeSymbolItem(s.floor(2), "Duplex", 0x10 | 0x40, 3.0, {10, 10});
    schedule* table = s.placed(schedule::kScheduleElectrical);
    ASSERT_EQ(table->getIncludeMask(), 15u) << "every category by default";
    table->setColumnCodes({0, 1, 2, 5});
    table->setFloor(1);
    table->rebuild(&s.document, false, false);
    std::vector<std::string> lines = linesOf(table->getText());
    ASSERT_EQ(lines.size(), 4u) << table->getText();
    // Rows in key order: the 12-wide lights, the 2-wide switch, the 3-wide
    // outlet (the keys differ first in the size cell).
    EXPECT_EQ(lines[1], "E01 \t  2 \t1\t" + sizeCell(12, 2, 4));
    EXPECT_EQ(lines[2], "E02 \t  1 \t1\t" + sizeCell(2, 2, 4));
    EXPECT_EQ(lines[3], "E03 \t  1 \t1\t" + sizeCell(3, 2, 4));
    EXPECT_EQ(lamp->getScheduleId(), 0);
    EXPECT_EQ(otherLamp->getScheduleId(), 0);
    EXPECT_EQ(toggle->getScheduleId(), 1);
    EXPECT_EQ(outlet->getScheduleId(), 2);
    EXPECT_EQ(upstairs->getScheduleId(), -1) << "another floor";

    // Outlets and lights only: the switch leaves the table, the others keep
    // their numbers.
    table->setIncludeMask((1u << 0) | (1u << 2));
    table->rebuild(&s.document, false, false);
    lines = linesOf(table->getText());
    ASSERT_EQ(lines.size(), 3u) << table->getText();
    EXPECT_EQ(lines[1], "E01 \t  2 \t1\t" + sizeCell(12, 2, 4));
    EXPECT_EQ(lines[2], "E03 \t  1 \t1\t" + sizeCell(3, 2, 4));

    // Every floor: the second floor's outlet is listed too, and joins the
    // first's row once the floor is no column.
    table->setFloor(-1);
    table->rebuild(&s.document, false, false);
    EXPECT_EQ(upstairs->getScheduleId(), 1) << "a row of its own (its floor cell differs), on the free number";
    table->setColumnCodes({0, 1, 5});
    table->rebuild(&s.document, false, false);
    lines = linesOf(table->getText());
    ASSERT_EQ(lines.size(), 3u) << table->getText();
    EXPECT_EQ(lines[2], "E03 \t  2 \t" + sizeCell(3, 2, 4));
    EXPECT_EQ(upstairs->getScheduleId(), 2);
}

// The service cell is empty for an item without a symbol or whose symbol
// has no place flag; an item without a symbol has zero sizes.
TEST(ScheduleRows, ElectricalCellsOfAnItemWithoutASymbol)
{
    UnitSystemGuard imperial(false);
    Floors s;
    auto* bare = new Electrical(nullptr, Location2(0, 0), &s.floor(2), Electrical::skNONE);
    schedule table(schedule::kScheduleElectrical, &s.document);
    table.setColumnCodes({2, 5, 25});
    EXPECT_EQ(bare->getScheduleColumnText(table, 0), "2");
    EXPECT_EQ(bare->getScheduleColumnText(table, 1), formatDisplayLength(0) + "x" + formatDisplayLength(0) + "x" +
                                                         formatDisplayLength(0));
    EXPECT_EQ(bare->getScheduleColumnText(table, 2), "");
}

// A mulled unit of two fixed windows, a hinged door and a unit of two more
// windows: not scheduled as one, each schedule lists the members of its
// kind, the inner unit's too; scheduled as one, the unit is listed itself
// by its own bit (a door unit by the doors' bit 8) and its members not.
TEST(ScheduleRows, MulledUnitsListTheirMembersUnlessScheduledAsUnits)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int32_t kind;
        uint32_t unitFlags;
        uint32_t mask;
        int count;
        bool unitListed;
    };
    constexpr uint32_t kFixedWindows = 1u << 6;
    constexpr uint32_t kAllDoors = 510u;
    const Case cases[] = {
        {schedule::kScheduleWindow, 0, kFixedWindows, 4, false},
        {schedule::kScheduleDoor, 0, kAllDoors, 1, false},
        {schedule::kScheduleWindow, kOpeningScheduledAsUnit, 1u << 4, 1, true},
        {schedule::kScheduleWindow, kOpeningScheduledAsUnit, kFixedWindows, 0, false},
        {schedule::kScheduleDoor, kOpeningScheduledAsUnit, kAllDoors, 0, false},
        {schedule::kScheduleDoor, kOpeningScheduledAsUnit | kOpeningDoorUnit, 1u << 8, 1, true},
        {schedule::kScheduleWindow, kOpeningScheduledAsUnit | kOpeningDoorUnit, 1u << 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flags " << c.unitFlags << " mask " << c.mask);
        DoorFloor s;
        const auto pane = [&s](double along) {
            auto made = std::make_unique<nwindow>(&s.document);
            made->setWindowType(3);
            made->setPositionAlong(along);
            made->setWidth(20.0);
            return made;
        };
        auto* unit = new mullOpening(&s.document);
        unit->setPositionAlong(300.0);
        unit->setWidth(120.0);
        unit->addPart(pane(250.0));
        auto leaf = std::make_unique<door>(&s.document);
        leaf->setDoorKind(door::kKindHinged);
        leaf->setWidth(30.0);
        opening* member = unit->addPart(std::move(leaf));
        auto inner = std::make_unique<mullOpening>(&s.document);
        inner->addPart(pane(320.0));
        inner->addPart(pane(340.0));
        unit->addPart(std::move(inner));
        unit->addPart(pane(360.0));
        s.wall->addOpening(unit, 0, false);
        unit->setStateFlags(c.unitFlags, true);
        EXPECT_EQ(s.listedCount(c.kind, c.mask), c.count);
        EXPECT_EQ(unit->getScheduleId() >= 0, c.unitListed);
        if (c.unitListed) {
            EXPECT_EQ(member->getScheduleId(), -1) << "a member of a unit listed as one is not listed";
        }
    }
}
