// Floors of old designs read from their per-floor record files.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/fontObj.h"
#include "text/textObj.h"
#include "common/EmptyPartBytes.h"

#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldElectricalBytes.h"
#include "common/ReportWatch.h"
#include "common/ScheduleRecordBytes.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/LegacyPlanFile.h"
#include "document/WallType.h"
#include "cabinets/OldCabinetRecord.h"
#include "shape/moldingObject.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/picture.h"
#include "dimensions/DimensionDefaults.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/filePattern.h"
#include "error/MessageRecord.h"
#include "images/BillBoard.h"
#include "view3d/plight.h"
#include "materials/materialListAPI.h"
#include "materials/matDesc.h"
#include "roof/trussFrameSpec.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"
#include "WallFramingSettingsBytes.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

constexpr int kNoFloorRecord = 272030016;
constexpr int kFirstFloorMissing = 272011628;
constexpr int kViewMirrored = 272011629;
constexpr int kVertexRecordMissing = 272011610;
// A kind of object record the pass still steps over, telling the user once.
constexpr int16_t kUnreadRecord = 213;
constexpr int16_t kOtherUnreadRecord = 216;
constexpr int kVertexOutOfOrder = 272011611;

// One record: its length (header included), its type and the payload.
void addRecord(ByteBuilder& file, int16_t type, const std::vector<uint8_t>& payload)
{
    file.i16(static_cast<int>(payload.size() + 4)).i16(type).append(payload);
}

// The payload of a floor record of the version: 12 bytes before the header,
// then the header (a scale, the view turned over so that y grows down, the
// aspect), and no body.
std::vector<uint8_t> floorRecord(int16_t version, double horizontal = 1.0, double vertical = -1.0,
                                 double aspect = -1.0)
{
    ByteBuilder bytes;
    bytes.zeros(12).i16(version).f64(48.0);
    const double view[9] = {horizontal, 0, 0, 0, vertical, 0, 0, 0, 1};
    for (double value : view) {
        bytes.f64(value);
    }
    bytes.f64(1.0).f64(-1.0).f64(aspect);
    return bytes.get();
}

// The payload of a floor record of a version below 900, whose header keeps
// its scale and aspect in smaller fields (and, below 300, pads them).
std::vector<uint8_t> narrowFloorRecord(int16_t version)
{
    ByteBuilder bytes;
    bytes.zeros(12).i16(version).i16(48);
    bytes.zeros(version < 300 ? 28 : 2);
    const double view[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (double value : view) {
        bytes.f64(value);
    }
    if (version < 300) {
        bytes.zeros(12);
    }
    bytes.f64(1.0).f64(-1.0).f32(-1.0f);
    if (version < 300) {
        bytes.zeros(32);
    }
    return bytes.get();
}

struct LegacyPlanFileLegacyFixture {
    std::filesystem::path folder = testing_support::makeTempFolder("legacyplan");
    Document document;

    // Writes the bytes as a record file and reads the floor from it; the
    // file is left as it was.
    plan* read(const std::vector<uint8_t>& bytes, int32_t floorNumber, int16_t* nextType = nullptr)
    {
        const auto path = folder / "house.pl1";
        const std::string content(bytes.begin(), bytes.end());
        testing_support::writeFile(path, content);
        pictIO file;
        EXPECT_GE(file.open(path.string(), 0), 0);
        plan* floor = readPlanRecord(file, document, floorNumber);
        if (nextType != nullptr) {
            int16_t length = 0;
            const uint8_t* record = file.readRecord(length, false);
            *nextType = record != nullptr && length >= 4 ? static_cast<int16_t>(record[2] | (record[3] << 8)) : 0;
        }
        file.close();
        EXPECT_EQ(testing_support::readFile(path), content);
        return floor;
    }

    // A 938 floor followed by the records and one record of a kind not read
    // yet, read with or without document defaults.
    plan* readWithRecords(bool withDefaults, const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records)
    {
        if (withDefaults) {
            document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        }
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        for (const auto& [type, payload] : records) {
            addRecord(file, type, payload);
        }
        addRecord(file, kUnreadRecord, {});
        return read(file.get(), 1);
    }
};

// Reads the file as floor 1 with each byte from the first one given flipped
// in turn: no crash, the document holds what the reader answers (a floor
// when kept), and the file is left as it was (the fixture checks it).
void readFlipped(const std::vector<uint8_t>& bytes, size_t first, bool kept)
{
    for (size_t at = first; at < bytes.size(); ++at) {
        for (const uint8_t flip : {uint8_t(0xFF), uint8_t(0x80)}) {
            LegacyPlanFileLegacyFixture f;
            ReportWatch watch;
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= flip;
            plan* floor = f.read(damaged, 1);
            EXPECT_EQ(f.document.getFloorPlan(1), floor) << at;
            if (kept) {
                EXPECT_NE(floor, nullptr) << at;
            }
        }
    }
}

std::vector<uint8_t> bytesOf(const ByteBuilder& file) { return file.get(); }

// The payload of a wall vertex record of the version: the point, then the
// vertex's place in the table (2 bytes before version 900).
std::vector<uint8_t> vertexRecord(int16_t version, double x, double y, int index)
{
    ByteBuilder bytes;
    bytes.f64(x).f64(y);
    if (version >= 900) {
        bytes.i32(index);
    } else {
        bytes.i16(index);
    }
    return bytes.get();
}

// A record file of the version read from its start by the vertex pass.
struct VertexFile {
    std::filesystem::path folder = testing_support::makeTempFolder("legacyvertices");
    pictIO file;
    std::vector<WallVertex*> table;

    VertexFile(const std::vector<uint8_t>& bytes, int16_t version)
    {
        const auto path = folder / "house.pl1";
        testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
        EXPECT_GE(file.open(path.string(), 0), 0);
        file.setVersion(version);
    }
    ~VertexFile()
    {
        for (WallVertex* vertex : table) {
            delete vertex;
        }
    }
    bool read(int32_t count) { return readLegacyVertexRecords(file, count, table); }
    // The type of the record the object pass would meet next; 0 for none.
    int16_t nextType()
    {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        return record != nullptr && length >= 4 ? static_cast<int16_t>(record[2] | (record[3] << 8)) : 0;
    }
};

// How many reports since the watch began tell that records of the type were
// left out.
int leftOutReports(const ReportWatch& watch, int type) { return testing_support::leftOutRecordReports(watch, type); }

TEST(LegacyPlanFile, OnlyAFloorRecordMakesAFloor)
{
    LegacyPlanFileLegacyFixture f;
    ByteBuilder file;
    addRecord(file, 31, floorRecord(938));
    ReportWatch watch;
    EXPECT_EQ(f.read(bytesOf(file), 1), nullptr);
    EXPECT_EQ(watch.countCode(kNoFloorRecord), 1);
    // The message names the file.
    EXPECT_EQ(watch.count("house.pl1"), 1);
    EXPECT_EQ(f.document.getFloorPlan(1), nullptr);
    // An empty file has no floor record either.
    EXPECT_EQ(f.read({}, 1), nullptr);
    EXPECT_EQ(watch.countCode(kNoFloorRecord), 2);
}

TEST(LegacyPlanFile, AVersionTheDocumentRefusesMakesNoFloor)
{
    LegacyPlanFileLegacyFixture f;
    ByteBuilder file;
    addRecord(file, 30, floorRecord(100));
    ReportWatch watch;
    EXPECT_EQ(f.read(bytesOf(file), 1), nullptr);
    EXPECT_EQ(f.document.getFloorPlan(1), nullptr);
    EXPECT_EQ(watch.countCode(kNoFloorRecord), 0);
    EXPECT_FALSE(watch.added().empty());
}

TEST(LegacyPlanFile, OtherFloorsWaitForTheFirst)
{
    LegacyPlanFileLegacyFixture f;
    ByteBuilder file;
    addRecord(file, 30, floorRecord(1000));
    ReportWatch watch;
    EXPECT_EQ(f.read(bytesOf(file), 3), nullptr);
    EXPECT_EQ(watch.countCode(kFirstFloorMissing), 1);
    EXPECT_EQ(f.document.getFloorPlan(3), nullptr);
    plan* first = f.read(bytesOf(file), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f.document.getFloorPlan(1), first);
    plan* third = f.read(bytesOf(file), 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(f.document.getFloorPlan(3), third);
    EXPECT_EQ(watch.countCode(kFirstFloorMissing), 1);
}

TEST(LegacyPlanFile, OlderFilesReadTheObjectRecordsAfterTheFloor)
{
    for (const int16_t version : {938, 939}) {
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, floorRecord(version));
        addRecord(file, kUnreadRecord, {1, 2, 3});
        addRecord(file, kUnreadRecord, {4, 5, 6});
        addRecord(file, kOtherUnreadRecord, {7});
        ReportWatch watch;
        int16_t next = -1;
        ASSERT_NE(f.read(bytesOf(file), 1, &next), nullptr) << version;
        // A 938 file runs the pass over the records: each kind it cannot
        // read yet is told once, and the pass ends at the end of the file.
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), version == 938 ? 1 : 0) << version;
        EXPECT_EQ(leftOutReports(watch, kOtherUnreadRecord), version == 938 ? 1 : 0) << version;
        EXPECT_EQ(next, version == 938 ? 0 : kUnreadRecord) << version;
    }
}

TEST(LegacyPlanFile, TenUnknownRecordsAreSteppedOverTheEleventhEndsThePass)
{
    struct Case {
        int before;  // unknown records before a known one
        int after;   // unknown records after it
        bool reachesEnd;
    };
    for (const Case c : {Case{10, 0, true}, Case{11, 0, false}, Case{5, 5, true}, Case{5, 6, false}}) {
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        for (int i = 0; i < c.before; ++i) {
            addRecord(file, 500 + i, {});
        }
        addRecord(file, kUnreadRecord, {});
        for (int i = 0; i < c.after; ++i) {
            addRecord(file, 600 + i, {});
        }
        addRecord(file, kOtherUnreadRecord, {});
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr);
        EXPECT_EQ(watch.count("314012225"), 1) << c.before << "/" << c.after;
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), c.before <= 10 ? 1 : 0) << c.before << "/" << c.after;
        EXPECT_EQ(leftOutReports(watch, kOtherUnreadRecord), c.reachesEnd ? 1 : 0) << c.before << "/" << c.after;
    }
}

TEST(LegacyPlanFile, AViewWithYUpwardsIsTurnedOverOnce)
{
    struct Case {
        double horizontal;
        double vertical;
        bool mirrored;
    };
    for (const Case c : {Case{0.5, 0.5, true}, Case{-0.5, -0.5, true}, Case{0.05, 0.5, false},
                         Case{0.5, -0.5, false}}) {
        legacyPlanHeader header;
        header.aspect = -1.0;
        header.viewTransform[0][0] = c.horizontal;
        header.viewTransform[1][1] = c.vertical;
        devTrans device;
        ReportWatch watch;
        applyLegacyHeader(header, device, -1.0);
        EXPECT_EQ(watch.countCode(kViewMirrored), c.mirrored ? 1 : 0) << c.horizontal << " " << c.vertical;
        if (watch.countCode(272032103) == 0) {
            EXPECT_DOUBLE_EQ(device.getTransform().get(1, 1), c.mirrored ? -c.vertical : c.vertical);
            EXPECT_DOUBLE_EQ(device.getTransform().get(0, 0), c.horizontal);
        }
        if (c.mirrored) {
            EXPECT_LT(device.getTransform().yscale, 0.0);
        }
    }
}

TEST(LegacyPlanFile, AnotherScreenAspectStretchesTheViewVertically)
{
    struct Case {
        double saved;
        double stretch;
    };
    for (const Case c : {Case{-1.25, 0.8}, Case{-1.0 - 1e-7, 1.0}, Case{-1.0, 1.0}}) {
        legacyPlanHeader header;
        header.aspect = c.saved;
        header.viewTransform[0][0] = 2.0;
        header.viewTransform[1][1] = -2.0;
        header.viewTransform.yscale = -1.0;
        devTrans device;
        applyLegacyHeader(header, device, -1.0);
        EXPECT_DOUBLE_EQ(device.getTransform().get(0, 0), 2.0) << c.saved;
        EXPECT_DOUBLE_EQ(device.getTransform().get(1, 1), -2.0 * c.stretch) << c.saved;
    }
}

TEST(LegacyPlanFile, AnUnusableViewIsReplaced)
{
    legacyPlanHeader header;
    header.aspect = -1.0;
    header.viewTransform[0][0] = -1e120;
    header.viewTransform[1][1] = 1.0;
    header.viewTransform.xscale = -1.0;
    devTrans device;
    ReportWatch watch;
    applyLegacyHeader(header, device, -1.0);
    EXPECT_EQ(watch.countCode(272032103), 1);
    EXPECT_TRUE(device.isSane());
}

TEST(LegacyPlanFile, DamagedFilesAreReadAsFarAsTheyGoAndLeftAsTheyWere)
{
    ByteBuilder whole;
    addRecord(whole, 30, floorRecord(938));
    for (int i = 0; i < 3; ++i) {
        addRecord(whole, 700 + i, {1, 2});
    }
    addRecord(whole, 6, {9, 9, 9});
    const std::vector<uint8_t> bytes = whole.get();
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch;
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        plan* floor = f.read(part, 1);
        // Refused (no floor kept) or read: what the document holds is the answer.
        EXPECT_EQ(f.document.getFloorPlan(1), floor) << cut;
    }
    readFlipped(bytes, 0, false);
}

// The vertices announced by the floor fill the table in order, each at the
// place it names, in both widths of the stored place; what follows them is
// left for the object records.
TEST(LegacyPlanFile, VertexRecordsFillTheTableInOrder)
{
    for (const int16_t version : {938, 899}) {
        ByteBuilder bytes;
        for (int i = 0; i < 3; ++i) {
            addRecord(bytes, 4, vertexRecord(version, 10.0 * i, -2.5 * i, i));
        }
        addRecord(bytes, 6, {1, 2, 3});
        VertexFile f(bytes.get(), version);
        ReportWatch watch;
        EXPECT_TRUE(f.read(3)) << version;
        EXPECT_TRUE(watch.added().empty()) << version;
        ASSERT_EQ(f.table.size(), 3u) << version;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.table[size_t(i)]->getTableIndex(), i) << version;
            EXPECT_EQ(f.table[size_t(i)]->getLocation(), Location2(10.0 * i, -2.5 * i)) << version;
        }
        EXPECT_EQ(f.nextType(), 6) << version;
    }
}

// A missing vertex record or a vertex that names another place than its own
// is told once and leaves the table empty. A record of another kind stays for
// the object records; after a vertex out of place the rest of the announced
// vertices are still read, so that the records after them are met in order.
TEST(LegacyPlanFile, AVertexRecordMissingOrOutOfPlaceEmptiesTheTable)
{
    struct Case {
        const char* name;
        std::vector<int> records;  // the place each vertex names; -1 a record of type 6 instead
        int count;
        int message;
        int16_t next;
    };
    const Case cases[] = {
        {"another record in place of the third", {0, 1, -1}, 3, kVertexRecordMissing, 6},
        {"the file ends before the third", {0, 1}, 3, kVertexRecordMissing, 0},
        {"the second names place 2", {0, 2, 1}, 3, kVertexOutOfOrder, 6},
        {"the first names place 1", {1, 0}, 2, kVertexOutOfOrder, 6},
        {"out of place, then another record", {0, 5, -1}, 3, kVertexRecordMissing, 6},
    };
    for (const Case& c : cases) {
        ByteBuilder bytes;
        for (const int place : c.records) {
            if (place < 0) {
                addRecord(bytes, 6, {7, 7});
            } else {
                addRecord(bytes, 4, vertexRecord(938, place, 0, place));
            }
        }
        if (c.records.back() >= 0 && int(c.records.size()) == c.count) {
            addRecord(bytes, 6, {8});
        }
        VertexFile f(bytes.get(), 938);
        ReportWatch watch;
        EXPECT_FALSE(f.read(c.count)) << c.name;
        EXPECT_TRUE(f.table.empty()) << c.name;
        EXPECT_EQ(watch.countCode(c.message), 1) << c.name;
        EXPECT_EQ(f.nextType(), c.next) << c.name;
    }
}

// A table left over from an earlier floor is a failed check and is emptied
// first; no vertex at all leaves it empty and the file untouched.
TEST(LegacyPlanFile, TheVertexTableStartsEmpty)
{
    ByteBuilder bytes;
    addRecord(bytes, 4, vertexRecord(938, 1, 2, 0));
    {
        VertexFile f(bytes.get(), 938);
        f.table.push_back(new WallVertex(Location2(5, 5)));
        ReportWatch watch(true);
        EXPECT_TRUE(f.read(1));
        EXPECT_EQ(watch.count("vertexTab.empty()"), 1);
        ASSERT_EQ(f.table.size(), 1u);
        EXPECT_EQ(f.table[0]->getLocation(), Location2(1, 2));
    }
    VertexFile none(bytes.get(), 938);
    EXPECT_TRUE(none.read(0));
    EXPECT_TRUE(none.table.empty());
    EXPECT_EQ(none.nextType(), 4);
}

// Vertex records cut short anywhere or with a damaged byte: never a crash;
// the table is full only when every vertex was read in its place, else empty
// and told.
TEST(LegacyPlanFile, DamagedVertexRecordsLeaveTheTableWholeOrEmpty)
{
    ByteBuilder whole;
    for (int i = 0; i < 2; ++i) {
        addRecord(whole, 4, vertexRecord(938, i, i, i));
    }
    const std::vector<uint8_t> bytes = whole.get();
    auto check = [](const std::vector<uint8_t>& damaged, const std::string& what) {
        VertexFile f(damaged, 938);
        ReportWatch watch(true);
        const bool whole = f.read(2);
        if (whole) {
            ASSERT_EQ(f.table.size(), 2u) << what;
            EXPECT_EQ(f.table[1]->getTableIndex(), 1) << what;
        } else {
            EXPECT_TRUE(f.table.empty()) << what;
            EXPECT_FALSE(watch.added().empty()) << what;
        }
    };
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
              "cut at " + std::to_string(cut));
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= 0xFF;
        check(damaged, "flipped at " + std::to_string(at));
    }
}

// A vertex stores its point and its place whole.
TEST(LegacyPlanFile, AWallVertexKeepsItsPointAndPlace)
{
    WallVertex vertex(Location2(3, -4));
    vertex.setTableIndex(70000);
    memoryBufferIOStream out;
    vertex.write(out);
    memoryBufferIOStream in(out.bytes());
    WallVertex back;
    EXPECT_EQ(back.getTableIndex(), -1);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getLocation(), Location2(3, -4));
    EXPECT_EQ(back.getTableIndex(), 70000);
}

} // namespace

// Old layouts drew their dimension lines with offsets of the length unit:
// reading one sets those lengths in the defaults the document ends up with;
// plans, and layouts from version 400, keep theirs.
TEST(LegacyPlanFile, OldLayoutsTakeTheirDimensionLengthsFromTheLengthUnit)
{
    struct Case {
        bool layout;
        int16_t version;
        bool metric;
        bool set;
    };
    for (const Case c : {Case{true, 350, false, true}, Case{true, 399, true, true}, Case{true, 250, false, true},
                         Case{true, 400, false, false}, Case{false, 350, false, false}}) {
        UnitSystemGuard units(c.metric);
        // New defaults of the document's unit system, made before reading.
        const DimensionDefaults untouched;
        LegacyPlanFileLegacyFixture f;
        f.document.setLayout(c.layout);
        ByteBuilder file;
        addRecord(file, 30, narrowFloorRecord(c.version));
        ReportWatch watch;
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr) << c.version;
        ASSERT_NE(f.document.getGenInfo(), nullptr);
        const DimensionDefaults& defaults = f.document.getGenInfo()->getDimensionDefaults();
        const double unit = c.metric ? 2.5 : 1.0;
        EXPECT_EQ(defaults.getLength(1), c.set ? 0.125 * unit : untouched.getLength(1)) << c.version << " " << c.layout;
        EXPECT_EQ(defaults.getLength(2), c.set ? 0.25 * unit : untouched.getLength(2)) << c.version << " " << c.layout;
        EXPECT_EQ(defaults.getLength(3), c.set ? 0.25 * unit : untouched.getLength(3)) << c.version << " " << c.layout;
        EXPECT_EQ(defaults.getLength(0), untouched.getLength(0));
    }
}

// The cabinet settings of files older than 300 follow the floor in a record
// of their own, before the vertices; newer files have none there, and the
// record is met by the object pass instead.
TEST(LegacyPlanFile, TheOldestFilesCarryTheCabinetSettingsAfterTheFloor)
{
    for (const int16_t version : {250, 299, 300}) {
        UnitSystemGuard units(false);
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, narrowFloorRecord(version));
        ByteBuilder settings;
        settings.u8(10).u8(0).u8(2).zeros(27).i32(7);
        addRecord(file, 268, settings.get());
        if (version < 300) {
            // The flag says a library symbol follows the settings.
            addRecord(file, 114, {1, 2});
        }
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr) << version;
        ASSERT_NE(f.document.getGenInfo(), nullptr);
        const auto* data = dynamic_cast<const defCabData*>(f.document.getGenInfo()->getDefaultObject(25));
        if (version < 300) {
            ASSERT_NE(data, nullptr) << version;
            EXPECT_EQ(data->getMinimumWidth(), 160) << version;
            EXPECT_EQ(data->getWidthIncrement(), 2) << version;
            // The symbol record was stepped over with the flag.
            EXPECT_EQ(data->getLegacySymbolFlag(), 0) << version;
            EXPECT_EQ(watch.count("314012225"), 0) << version;
        } else {
            EXPECT_TRUE(data == nullptr || data->getMinimumWidth() == 144) << version;
            // The record is not one the pass knows.
            EXPECT_EQ(watch.count("314012225"), 1) << version;
        }
    }
}

// A cut or flipped cabinet settings record, or a whole record too short for
// the settings, is reported and the floor kept (with settings as new when
// too short); the file is left as it was (the fixture checks it).
TEST(LegacyPlanFile, ADamagedCabinetSettingsRecordKeepsTheFloor)
{
    ByteBuilder settings;
    settings.u8(10).u8(0).u8(2).zeros(27).i32(7);
    const std::vector<uint8_t> payload = settings.get();
    ByteBuilder whole;
    addRecord(whole, 30, narrowFloorRecord(250));
    const size_t floorBytes = whole.get().size();
    addRecord(whole, 268, payload);
    const std::vector<uint8_t> bytes = whole.get();
    for (size_t cut = floorBytes; cut < bytes.size(); ++cut) {
        UnitSystemGuard units(false);
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch;
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        plan* floor = f.read(part, 1);
        ASSERT_NE(floor, nullptr) << cut;
        EXPECT_EQ(f.document.getFloorPlan(1), floor) << cut;
        const auto* data = dynamic_cast<const defCabData*>(f.document.getGenInfo()->getDefaultObject(25));
        EXPECT_TRUE(data == nullptr || data->getLegacySymbolFlag() != 7) << cut;
    }
    readFlipped(bytes, floorBytes, true);
    for (size_t size = 0; size < payload.size(); ++size) {
        UnitSystemGuard units(false);
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, narrowFloorRecord(250));
        addRecord(file, 268, std::vector<uint8_t>(payload.begin(), payload.begin() + std::ptrdiff_t(size)));
        ReportWatch watch;
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr) << size;
        const auto* data = dynamic_cast<const defCabData*>(f.document.getGenInfo()->getDefaultObject(25));
        ASSERT_NE(data, nullptr) << size;
        EXPECT_EQ(data->getMinimumWidth(), 144) << size;
        EXPECT_EQ(data->getLegacySymbolFlag(), 0) << size;
        int unreadRecords = 0;
        for (const MessageRecord& record : watch.added()) {
            unreadRecords += record.code == 272030113 && record.file == "pictIO.cpp" ? 1 : 0;
        }
        EXPECT_EQ(unreadRecords, 1) << size;
    }
}

// Before 693 the floor's picture is named after its record file; from 693 a
// picture record must follow the objects and is read into the floor's
// drawing, a damaged one told once; anything else there is damage.
TEST(LegacyPlanFile, ThePictureIsNamedAfterTheFileOrFollowsInItsOwnRecord)
{
    struct Case {
        int16_t version;
        int16_t after; // the record after the objects, 0 for none
        bool cut;      // the picture record cut short
    };
    const std::vector<uint8_t> drawing = testing_support::floorPictureRecord({{0, 0, 120, 0}, {0, 0, 0, 90}});
    std::vector<int> damage;
    std::vector<int> pictureLeftOut;
    std::vector<int> drawingDamaged;
    std::vector<int> unknown;
    std::vector<int> lines;
    std::vector<std::string> names;
    for (const Case c : {Case{692, 0, false}, Case{693, 98, false}, Case{693, 0, false}, Case{693, 86, false},
                         Case{938, 98, false}, Case{692, 98, false}, Case{938, 98, true}}) {
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, floorRecord(c.version));
        addRecord(file, 7, {});
        if (c.after == 98) {
            addRecord(file, c.after, c.cut ? std::vector<uint8_t>(drawing.begin(), drawing.end() - 5) : drawing);
        } else if (c.after != 0) {
            addRecord(file, c.after, {1, 2});
        }
        ReportWatch watch(true);
        plan* floor = f.read(bytesOf(file), 1);
        ASSERT_NE(floor, nullptr) << c.version;
        damage.push_back(watch.countCode(272030113));
        pictureLeftOut.push_back(leftOutReports(watch, 98));
        int told = 0;
        for (const MessageRecord& record : watch.added()) {
            told += record.extra.find("drawing record of this file is damaged") != std::string::npos ? 1 : 0;
        }
        drawingDamaged.push_back(told);
        unknown.push_back(watch.count("314012225"));
        int found = 0;
        const auto& held = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < held.size(); ++i) {
            found += dynamic_cast<Line*>(held.getAt(i)) != nullptr ? 1 : 0;
        }
        lines.push_back(found);
        names.push_back(floor->getPicture().getName());
        const std::string path = (f.folder / "house.pl1").string();
        EXPECT_EQ(names.back(), c.version < 693 ? path : "") << c.version;
    }
    EXPECT_EQ(pictureLeftOut, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    // The drawing's lines are the floor's from 693; a cut drawing keeps the
    // line read before the cut.
    EXPECT_EQ(lines, (std::vector<int>{0, 2, 0, 0, 2, 0, 1}));
    EXPECT_EQ(drawingDamaged, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    // The picture record ends the objects of the files that have one; older
    // files know no such record.
    EXPECT_EQ(unknown, (std::vector<int>{0, 0, 0, 1, 0, 1, 0}));
    // Without the picture record the floor reports one damage more.
    EXPECT_EQ(damage[2], damage[1] + 1);
    EXPECT_EQ(damage[3], damage[1] + 1);
    EXPECT_EQ(damage[4], damage[1]);
}

// Files older than 234 are rebuilt once the document is read; newer ones,
// and floors the reader refuses, are not.
TEST(LegacyPlanFile, FilesBefore234AskForARebuild)
{
    struct Case {
        int16_t version;
        int32_t floorNumber;
        bool pending;
    };
    for (const Case c : {Case{233, 1, true}, Case{234, 1, false}, Case{233, 2, false}}) {
        LegacyPlanFileLegacyFixture f;
        ByteBuilder file;
        addRecord(file, 30, narrowFloorRecord(c.version));
        ReportWatch watch;
        f.read(bytesOf(file), c.floorNumber);
        EXPECT_EQ(f.document.isRebuildPending(), c.pending) << c.version << " " << c.floorNumber;
    }
}

TEST(LegacyPlanFile, TheFilePatternRecordFillsTheDocumentDefaultsTable)
{
    // A table of one entry of a 938 file: tag 7, two bytes, no records of
    // its own, scale 2.5.
    ByteBuilder table;
    table.i32(1).i16(7).i16(0).i32(0).f32(2.5f);
    for (const bool withDefaults : {true, false}) {
        SCOPED_TRACE(withDefaults);
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        ASSERT_NE(f.readWithRecords(withDefaults, {{224, table.get()}}), nullptr);
        EXPECT_EQ(leftOutReports(watch, 224), 0);
        // The pass goes on after the table either way.
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1);
        EXPECT_EQ(watch.count("314002999"), withDefaults ? 0 : 1);
        genPlanInfo* defaults = f.document.getGenInfo();
        ASSERT_NE(defaults, nullptr);
        ASSERT_EQ(defaults->getFilePatternCount(), withDefaults ? 1 : 0);
        if (withDefaults) {
            EXPECT_EQ(defaults->getFilePattern(0)->getTag(), 7);
            EXPECT_DOUBLE_EQ(defaults->getFilePattern(0)->getScale(), 2.5);
        }
    }
}

// A schedule record joins the floor's picture and the pass goes on after
// it; a damaged one is reported and left out, the floor kept.
TEST(LegacyPlanFile, AScheduleRecordJoinsTheFloorsPicture)
{
    const std::vector<uint8_t> fields = schedule_bytes::scheduleFields(938, 10, {0, 1, 2}, 7).get();
    std::vector<uint8_t> cut = fields;
    cut.resize(fields.size() / 2);
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        plan* floor = f.readWithRecords(true, {{schedule::kType, damaged ? cut : fields}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(leftOutReports(watch, schedule::kType), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the pass goes on after the schedule";
        std::vector<schedule*> tables;
        const auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* table = dynamic_cast<schedule*>(objects.getAt(i))) {
                tables.push_back(table);
            }
        }
        if (damaged) {
            EXPECT_TRUE(tables.empty());
            EXPECT_GE(watch.added().size(), 2u) << "the damaged record is reported";
        } else {
            ASSERT_EQ(tables.size(), 1u);
            EXPECT_EQ(tables[0]->getScheduleKind(), schedule::kScheduleWindow);
            EXPECT_EQ(tables[0]->getTitle(), "Title");
            EXPECT_EQ(tables[0]->getIncludeMask(), 7u);
        }
    }
}

TEST(LegacyPlanFile, FontRecordsFillTheFontTableByNumber)
{
    ByteBuilder times;
    times.str("Times New Roman").i16(1);
    ByteBuilder courier;
    courier.str("Courier New").i16(2);
    for (const bool withDefaults : {true, false}) {
        SCOPED_TRACE(withDefaults);
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        ASSERT_NE(f.readWithRecords(withDefaults, {{218, times.get()}, {218, courier.get()}}), nullptr);
        EXPECT_EQ(leftOutReports(watch, 218), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1);
        EXPECT_EQ(watch.count("314002999"), withDefaults ? 0 : 2);
        genPlanInfo* defaults = f.document.getGenInfo();
        ASSERT_NE(defaults, nullptr);
        const fontTable* table = defaults->getLegacyFontTable();
        if (!withDefaults) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getNextNumber(), 2);
        EXPECT_EQ(table->fontAt(0).getFaceName(), "Times New Roman");
        EXPECT_EQ(table->fontAt(0).getStyle(), fontObj::kFontBold | fontObj::kFontLegacySize);
        EXPECT_EQ(table->fontAt(1).getFaceName(), "Courier New");
        EXPECT_TRUE(table->fontAt(1).isItalic());
        EXPECT_EQ(&table->fontAt(2), &fontObj::getDefault());
    }
}

// The oldest files keep a font's face name in a text record right after the
// font record; a font record followed by anything else keeps the face it
// holds, and that record is reported and left to the next reader.
TEST(LegacyPlanFile, TheOldestFontsTakeTheirFaceFromTheTextRecordAfterThem)
{
    LegacyPlanFileLegacyFixture f;
    f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
    ReportWatch watch(true);
    ByteBuilder file;
    addRecord(file, 30, narrowFloorRecord(250));
    ByteBuilder settings;
    settings.u8(10).u8(0).u8(2).zeros(27).i32(7);
    addRecord(file, 268, settings.get());
    addRecord(file, 114, {1, 2});
    // A face in 32 bytes, then the style word.
    const auto oldFont = [](const std::string& face, int16_t style) {
        std::string name = face;
        name.resize(32, '\0');
        ByteBuilder bytes;
        bytes.append(std::vector<uint8_t>(name.begin(), name.end())).i16(style);
        return bytes.get();
    };
    addRecord(file, 218, oldFont("Arial", 1));
    const std::string times = "Times New Roman";
    std::vector<uint8_t> face(times.begin(), times.end());
    face.push_back(0);
    addRecord(file, 18, face);
    addRecord(file, 218, oldFont("Courier New", 2));
    addRecord(file, kUnreadRecord, {});
    ASSERT_NE(f.read(file.get(), 1), nullptr);
    const fontTable* table = f.document.getGenInfo()->getLegacyFontTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getNextNumber(), 2);
    EXPECT_EQ(table->fontAt(0).getFaceName(), times);
    EXPECT_TRUE(table->fontAt(0).isBold());
    EXPECT_EQ(table->fontAt(1).getFaceName(), "Courier New");
    EXPECT_TRUE(table->fontAt(1).isItalic());
    EXPECT_EQ(watch.count("314000611"), 1);
    EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the record after the second font was not left to the plan's reader";
    EXPECT_EQ(leftOutReports(watch, 18), 0);
}

namespace {

// A wall type as files before version 1004 store it: the name in 64 bytes,
// the lines used, the main line, eleven lines (offset in fine increments,
// material, style, weight, pattern, line and fill colours of 5 bytes each),
// eleven line flags and a setting.
std::vector<uint8_t> oldWallType(const std::string& name, int16_t thickness)
{
    ByteBuilder bytes;
    std::vector<uint8_t> field(64, 0);
    std::copy(name.begin(), name.end(), field.begin());
    bytes.append(field).u8(2).u8(0);
    for (int i = 0; i < 11; ++i) {
        bytes.i16(i == 1 ? thickness : 0).i16(0).i16(1).i16(1).i16(0);
        bytes.u8(0).u8(10).u8(20).u8(30).u8(0);
        bytes.u8(0).u8(0).u8(0).u8(0).u8(0);
    }
    bytes.zeros(11).i16(0);
    return bytes.get();
}

// An array record's payload: the count, then the items.
std::vector<uint8_t> arrayOf(int32_t count, const std::vector<std::vector<uint8_t>>& items)
{
    ByteBuilder bytes;
    bytes.i32(count);
    for (const std::vector<uint8_t>& item : items) {
        bytes.append(item);
    }
    return bytes.get();
}

std::vector<uint8_t> oldLabel(const std::string& text)
{
    std::vector<uint8_t> field(64, 0);
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

std::vector<std::string> wallTypeNamesInLegacyPlanFile(genPlanInfo& defaults)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < defaults.getWallTypeCount(); ++i) {
        names.push_back(defaults.getWallType(i)->getName());
    }
    return names;
}

std::vector<std::string> labelTextsInLegacyPlanFile(genPlanInfo& defaults, int kind)
{
    std::vector<std::string> texts;
    for (const objectLabel& label : defaults.getDefaultSchedule(kind)->getLabels()) {
        texts.push_back(label.getText());
    }
    return texts;
}

// The damaged-data reports of a 938 fixture with no records but a wall
// record after its floor: its floor record holds no body and no picture
// record follows the pass, which the reader reports of its own.
int damageReportsOfTheBareFixture()
{
    LegacyPlanFileLegacyFixture f;
    f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
    ByteBuilder file;
    addRecord(file, 30, floorRecord(938));
    addRecord(file, kUnreadRecord, {});
    ReportWatch watch(true);
    f.read(bytesOf(file), 1);
    return watch.countCode(272030113);
}

constexpr int kDoorSchedule = 17;
constexpr int kWindowSchedule = 18;

} // namespace

TEST(LegacyPlanFile, WallTypeAndLabelRecordsFillTheDocumentDefaults)
{
    // A 938 file: a table of two wall types, the labels of the default
    // schedules, then a wall record, which shows that the pass went on.
    const std::vector<uint8_t> wallTypes = arrayOf(2, {oldWallType("Brick", 96), oldWallType("Stud", 64)});
    const std::vector<uint8_t> labels = arrayOf(3, {oldLabel("D"), oldLabel("W"), oldLabel("X")});
    const int bareReports = damageReportsOfTheBareFixture();
    for (const bool withDefaults : {true, false}) {
        SCOPED_TRACE(withDefaults);
        LegacyPlanFileLegacyFixture f;
        std::vector<std::string> before;
        if (withDefaults) {
            f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
            before = wallTypeNamesInLegacyPlanFile(*f.document.getGenInfo());
        }
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        addRecord(file, 215, wallTypes);
        addRecord(file, 235, labels);
        addRecord(file, kUnreadRecord, {});
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr);
        EXPECT_EQ(leftOutReports(watch, 215), 0);
        EXPECT_EQ(leftOutReports(watch, 235), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1);
        EXPECT_EQ(watch.count("314002998"), withDefaults ? 0 : 1);
        EXPECT_EQ(watch.countCode(272030113), bareReports);
        genPlanInfo* defaults = f.document.getGenInfo();
        ASSERT_NE(defaults, nullptr);
        const std::vector<std::string> names = wallTypeNamesInLegacyPlanFile(*defaults);
        if (withDefaults) {
            std::vector<std::string> expected = before;
            expected.push_back("Brick");
            expected.push_back("Stud");
            EXPECT_EQ(names, expected);
            // Lines of files this old count their offset in half steps.
            EXPECT_DOUBLE_EQ(defaults->getWallType(static_cast<int32_t>(before.size()))->getLine(1).wloOffset,
                             96 * gHalfFineIncrement);
            EXPECT_EQ(labelTextsInLegacyPlanFile(*defaults, kDoorSchedule), (std::vector<std::string>{"D"}));
            EXPECT_EQ(labelTextsInLegacyPlanFile(*defaults, kWindowSchedule), (std::vector<std::string>{"W"}));
        } else {
            // Met before the defaults existed: nowhere to go.
            EXPECT_EQ(std::count(names.begin(), names.end(), "Brick"), 0);
            EXPECT_TRUE(labelTextsInLegacyPlanFile(*defaults, kDoorSchedule).empty());
            EXPECT_TRUE(labelTextsInLegacyPlanFile(*defaults, kWindowSchedule).empty());
        }
    }
}

TEST(LegacyPlanFile, DamagedWallTypeAndLabelRecordsKeepTheFloorAndWhatWasRead)
{
    // A table announcing more wall types than its record holds, and one cut
    // inside its second type: a damaged-data report, the types read before
    // the damage kept, the pass going on to the next record.
    std::vector<uint8_t> cut = arrayOf(2, {oldWallType("Brick", 96), oldWallType("Stud", 64)});
    cut.resize(cut.size() - 40);
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        std::vector<std::string> appended;
    };
    const Case cases[] = {
        {"a count beyond the record", arrayOf(40, {oldWallType("Brick", 96)}), {}},
        {"the second type cut short", cut, {"Brick"}},
    };
    const int bareReports = damageReportsOfTheBareFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        std::vector<std::string> expected = wallTypeNamesInLegacyPlanFile(*f.document.getGenInfo());
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        addRecord(file, 215, c.payload);
        addRecord(file, kUnreadRecord, {});
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr);
        EXPECT_EQ(watch.countCode(272030113), bareReports + 1);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1);
        EXPECT_EQ(wallTypeNamesInLegacyPlanFile(*f.document.getGenInfo()), expected);
    }

    // Every cut and flipped byte of such a file: no crash, the floor kept or
    // refused as the document holds it, the file left as it was.
    ByteBuilder whole;
    addRecord(whole, 30, floorRecord(938));
    addRecord(whole, 215, arrayOf(1, {oldWallType("Brick", 96)}));
    addRecord(whole, 235, arrayOf(2, {oldLabel("D"), oldLabel("W")}));
    addRecord(whole, kUnreadRecord, {});
    const std::vector<uint8_t> bytes = whole.get();
    for (size_t at = 0; at <= bytes.size(); ++at) {
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        ReportWatch watch;
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        plan* floor = f.read(part, 1);
        EXPECT_EQ(f.document.getFloorPlan(1), floor) << at;
    }
    readFlipped(bytes, 0, false);
}

TEST(LegacyPlanFile, TheWallFramingRecordFillsTheDocumentsSettings)
{
    // A 938 file with the settings' record between the floor and a wall
    // record; whole, then cut inside the record.
    wallFrameSpec stored;
    stored.studSpacing = 384;
    stored.sillCount = 3;
    stored.fillerThickness = 10;
    stored.setOpeningValue(2, 40);
    const std::vector<uint8_t> payload = wall_framing_test::oldSettingsBytes(stored, 938, 0x50);
    const int bareReports = damageReportsOfTheBareFixture();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        addRecord(file, 227, cut ? std::vector<uint8_t>(payload.begin(), payload.end() - 30) : payload);
        addRecord(file, kUnreadRecord, {});
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr);
        EXPECT_EQ(leftOutReports(watch, 227), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the pass goes on after the record";
        EXPECT_EQ(watch.countCode(272030113), bareReports + (cut ? 1 : 0));
        const wallFrameSpec* spec = f.document.getGenInfo()->getWallFrameSpec();
        ASSERT_NE(spec, nullptr);
        const wallFrameSpec defaults;
        EXPECT_EQ(spec->studSpacing, cut ? defaults.studSpacing : 384);
        EXPECT_EQ(spec->sillCount, cut ? defaults.sillCount : 3);
        EXPECT_EQ(spec->fillerThickness, cut ? defaults.fillerThickness : 10);
        EXPECT_EQ(spec->getOpeningValue(2), cut ? defaults.getOpeningValue(2) : 40);
        EXPECT_EQ(spec->options, cut ? defaults.options : 0x50);
    }
}

namespace {

int countMaterialsNamed(const genPlanInfo& defaults, const std::string& name)
{
    int count = 0;
    for (int16_t n = 0; n < defaults.getMaterialCount(); ++n) {
        const matDesc* material = defaults.getMatDesc(n);
        count += material != nullptr && material->getName().rfind(name, 0) == 0 ? 1 : 0;
    }
    return count;
}

// Puts the process's colour table back to "not loaded" around a test.
struct ColourTableReset {
    ColourTableReset() { getClr2Matl().reset(); }
    ~ColourTableReset() { getClr2Matl().reset(); }
};

// A version-938 floor without objects.
std::vector<uint8_t> emptyOldFloor()
{
    ByteBuilder file;
    addRecord(file, 30, floorRecord(938));
    return bytesOf(file);
}

} // namespace

TEST(LegacyPlanFile, TheColourMaterialsAreMadeOnceForTheWholeDocument)
{
    ColourTableReset table;
    LegacyPlanFileLegacyFixture f;
    const std::vector<uint8_t> file = emptyOldFloor();
    ASSERT_NE(f.read(file, 1), nullptr);
    const genPlanInfo* defaults = f.document.getGenInfo();
    ASSERT_NE(defaults, nullptr);
    const int32_t materials = defaults->getMaterialCount();
    EXPECT_EQ(countMaterialsNamed(*defaults, "Color 40"), 1);
    std::vector<int16_t> numbers;
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        numbers.push_back(defaults->getDefaultMaterialNumber(kind));
    }
    for (const int32_t floorNumber : {2, 3}) {
        ASSERT_NE(f.read(file, floorNumber), nullptr) << floorNumber;
        EXPECT_EQ(defaults->getMaterialCount(), materials) << floorNumber;
        EXPECT_EQ(countMaterialsNamed(*defaults, "Color 40"), 1) << floorNumber;
        for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
            EXPECT_EQ(defaults->getDefaultMaterialNumber(kind), numbers[static_cast<size_t>(kind)]) << kind;
        }
    }
}

TEST(LegacyPlanFile, TheFirstFloorTakesTheColourTableOfTheDocumentDefaults)
{
    ColourTableReset table;
    LegacyPlanFileLegacyFixture f;
    const std::vector<uint8_t> file = emptyOldFloor();
    ASSERT_NE(f.read(file, 1), nullptr);
    ASSERT_TRUE(getClr2Matl().isLoaded());
    int16_t sixth = 0;
    getClr2Matl().convertColor(5, &sixth);
    const matDesc* material = f.document.getGenInfo()->getMatDesc(sixth);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getName().rfind("Color 6", 0), 0u) << material->getName();

    // A new read starts without a table: another floor leaves it so, the
    // first floor takes the one the defaults already hold before its
    // objects are read.
    getClr2Matl().reset();
    ASSERT_NE(f.read(file, 2), nullptr);
    EXPECT_FALSE(getClr2Matl().isLoaded());
    ASSERT_NE(f.read(file, 1), nullptr);
    ASSERT_TRUE(getClr2Matl().isLoaded());
    int16_t again = 0;
    getClr2Matl().convertColor(5, &again);
    EXPECT_EQ(again, sixth);
}

namespace {

// Cabinets among the object records: a record before them and one after
// them, both of kinds the pass steps over and tells.
constexpr int16_t kSkippedBeforeType = 213;
constexpr int16_t kSkippedAfterType = 216;
// "A record of the cabinet that should follow it is missing."
constexpr int kCabinetFaceMissing = 314000791;

// The record of a face of a version-550 or 560 cabinet: a door front of
// kind 7 whose items follow in a list record of their own when hasItems is
// set.
std::vector<uint8_t> oldFaceRecord(bool hasItems)
{
    ByteBuilder face;
    face.i16(7).i16(0).i16(16).i16(16).i16(32766).i16(32766).i16(32766).u8(hasItems ? 1 : 0);
    return face.get();
}

// The records of a version-550 face's items: the list record taking two
// slots, then an item record each: a drawer 96 high over a door.
std::vector<uint8_t> oldFaceItemRecords()
{
    ByteBuilder records;
    ByteBuilder list;
    list.i32(4).i32(2).i32(1).i32(2).i32(0).i32(1);
    addRecord(records, 60, list.get());
    for (const int16_t kind : {cabFaceSpec::cfDRAWER, cabFaceSpec::cfRIGHTDOOR}) {
        ByteBuilder item;
        item.i16(kind).i16(kind == cabFaceSpec::cfDRAWER ? 96 : 100).i16(0).i16(0).i16(0).i16(0).i32(0).i32(0);
        addRecord(records, 61, item.get());
    }
    return records.get();
}

// A floor of the version: a record stepped over, a cabinet 30 inches wide
// numbered 2 whose front face follows it up to version 570 (with its items
// in records of their own when withItems is set), then another record
// stepped over.
struct OldFloorWithACabinet {
    int16_t version;
    ByteBuilder beforeCabinet;
    std::vector<uint8_t> cabinetPayload;
    std::vector<uint8_t> faceRecords;

    explicit OldFloorWithACabinet(int16_t v = 560, bool withItems = false) : version(v)
    {
        addRecord(beforeCabinet, 30, v < 900 ? narrowFloorRecord(v) : floorRecord(v));
        addRecord(beforeCabinet, kSkippedBeforeType, {1, 2, 3});
        old_cabinet_record::OldCabinet record;
        record.width = 480;
        record.sequence = 2;
        if (v >= kVersionCabinetNoConversion) {
            cabinetPayload = record.bytes(v);
            return;
        }
        record.faceMarkers = {0, 0, 0, 1};
        cabinetPayload = record.bytes(v);
        ByteBuilder faces;
        addRecord(faces, cabFaceSpec::kType, oldFaceRecord(withItems));
        if (withItems) {
            faces.append(oldFaceItemRecords());
        }
        faceRecords = faces.get();
    }
    // The file with the cabinet record's payload given and the face records
    // when withFace is set.
    std::vector<uint8_t> bytes(const std::vector<uint8_t>& payload, bool withFace = true) const
    {
        ByteBuilder file;
        file.append(beforeCabinet.get());
        addRecord(file, cabinet::kType, payload);
        if (withFace) {
            file.append(faceRecords);
        }
        addRecord(file, kSkippedAfterType, {4, 5});
        return file.get();
    }
};

int cabinetsOfLegacyFloor(plan& floor)
{
    int count = 0;
    for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
        count += floor.getCabinets().getAt(i) != nullptr ? 1 : 0;
    }
    return count;
}

} // namespace

// A cabinet record joins the floor's cabinets at its number with the face
// whose records follow it; the pass goes on with the record after them. A
// face record met without a cabinet still ends the pass as one out of place.
TEST(LegacyPlanFile, ACabinetRecordJoinsTheFloorWithItsFaceAndThePassGoesOn)
{
    struct Case {
        const char* what;
        int16_t version;
        bool withItems;
        bool withCabinet;
    };
    const Case cases[] = {
        {"a face without items", 560, false, true},
        {"a face whose items follow in records", 550, true, true},
        {"the face record alone", 560, false, false},
        {"a cabinet whose parts stand in its own record", 938, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OldFloorWithACabinet old(c.version, c.withItems);
        std::vector<uint8_t> bytes = old.bytes(old.cabinetPayload);
        if (!c.withCabinet) {
            ByteBuilder file;
            file.append(old.beforeCabinet.get()).append(old.faceRecords);
            addRecord(file, kSkippedAfterType, {4, 5});
            bytes = file.get();
        }
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        ReportWatch watch(true);
        plan* floor = f.read(bytes, 1);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(leftOutReports(watch, kSkippedBeforeType), 1);
        EXPECT_EQ(leftOutReports(watch, cabinet::kType), 0);
        // The record after the cabinet's face, or the face out of place.
        EXPECT_EQ(leftOutReports(watch, kSkippedAfterType), c.withCabinet ? 1 : 0);
        EXPECT_EQ(watch.count("314011619"), c.withCabinet ? 0 : 1);
        EXPECT_EQ(cabinetsOfLegacyFloor(*floor), c.withCabinet ? 1 : 0);
        if (!c.withCabinet) {
            continue;
        }
        auto* box = floor->getCabinets().getAt(2);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getSequenceNumber(), 2);
        EXPECT_EQ(box->getWidth(), 480);
        EXPECT_EQ(box->getPlan(), floor);
        const cabFaceSpec* front = box->getCabFace(3);
        if (c.version >= kVersionCabinetNoConversion) {
            EXPECT_EQ(front, nullptr);
            continue;
        }
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->getFaceType(), 7);
        EXPECT_EQ(front->getOwnerCabinet(), box);
        ASSERT_EQ(front->numSections(), c.withItems ? 2 : 0);
        if (c.withItems) {
            EXPECT_EQ(front->getSections()[0].getType(), cabFaceSpec::cfDRAWER);
            EXPECT_EQ(front->getSections()[0].getSize(), 96);
            EXPECT_EQ(front->getSections()[1].getType(), cabFaceSpec::cfRIGHTDOOR);
        }
    }
}

// A cabinet of the oldest designs whose moldings follow its face: the list
// record, then one record per molding; the floor's cabinet keeps both in
// their slots and the pass goes on to the record after them.
TEST(LegacyPlanFile, ACabinetRecordKeepsTheMoldingsOfTheRecordsAfterItsFace)
{
    constexpr int16_t v = 550;
    UnitSystemGuard units(false);
    const OldFloorWithACabinet old(v);
    old_cabinet_record::OldCabinet record;
    record.width = 480;
    record.sequence = 2;
    record.faceMarkers = {0, 0, 0, 1};
    record.members = true;
    // Files of this version store no kind and no side of a molding.
    old_cabinet_record::OldListMolding crown = old_cabinet_record::kCrown;
    old_cabinet_record::OldListMolding base = old_cabinet_record::kBase;
    crown.kind = base.kind = moldingObject::kNoKind;
    crown.inside = base.inside = 1;
    ByteBuilder file;
    file.append(old.beforeCabinet.get());
    addRecord(file, cabinet::kType, record.bytes(v));
    file.append(old.faceRecords);
    ByteBuilder list;
    list.i32(10).i32(2).i32(2).i32(2).i32(0).i32(-1).i32(2);
    addRecord(file, 60, list.get());
    addRecord(file, moldingObject::kType, crown.bytes(v));
    addRecord(file, moldingObject::kType, base.bytes(v));
    addRecord(file, kSkippedAfterType, {4, 5});
    LegacyPlanFileLegacyFixture f;
    f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
    ReportWatch watch(true);
    plan* floor = f.read(file.get(), 1);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(leftOutReports(watch, kSkippedAfterType), 1);
    EXPECT_EQ(leftOutReports(watch, moldingObject::kType), 0);
    auto* box = floor->getCabinets().getAt(2);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getMemberCount(), 2);
    old_cabinet_record::expectMolding(box->getMemberArray()->getAt(0), crown, 0);
    old_cabinet_record::expectMolding(box->getMemberArray()->getAt(2), base, 2);
}

// A cabinet record cut short at any length, or one whose face record or
// one of its item records is missing, is told as damaged data and ends the
// pass: the records after it are not read as objects of their own. A cut
// record leaves no cabinet; a whole one whose face or item is missing stays
// without it.
TEST(LegacyPlanFile, ADamagedCabinetRecordEndsThePassAndIsTold)
{
    const OldFloorWithACabinet old;
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        int cabinets;
        int faceMissing;
    };
    std::vector<Case> cases;
    for (size_t length = 0; length < old.cabinetPayload.size(); ++length) {
        const std::vector<uint8_t> cut(old.cabinetPayload.begin(),
                                       old.cabinetPayload.begin() + static_cast<std::ptrdiff_t>(length));
        cases.push_back({"cut at " + std::to_string(length), old.bytes(cut), 0, 0});
    }
    cases.push_back({"the face record missing", old.bytes(old.cabinetPayload, false), 1, 1});
    {
        // The face's second item record missing: the record after
        // stands where it should be.
        const OldFloorWithACabinet withItems(550, true);
        const size_t itemRecord = 4 + 20;
        ByteBuilder file;
        file.append(withItems.beforeCabinet.get());
        addRecord(file, cabinet::kType, withItems.cabinetPayload);
        file.append(std::vector<uint8_t>(withItems.faceRecords.begin(),
                                         withItems.faceRecords.end() - static_cast<std::ptrdiff_t>(itemRecord)));
        addRecord(file, kSkippedAfterType, {4, 5});
        cases.push_back({"an item record of the face missing", file.get(), 1, 0});
    }
    // The file itself ends inside the cabinet record.
    const std::vector<uint8_t> whole = old.bytes(old.cabinetPayload);
    const size_t cabinetEnd = old.beforeCabinet.get().size() + 4 + old.cabinetPayload.size();
    cases.push_back({"the file ends in the record",
                     std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cabinetEnd - 9)),
                     0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        ReportWatch watch(true);
        plan* floor = f.read(c.bytes, 1);
        ASSERT_NE(floor, nullptr) << "the floor keeps what was read before the damage";
        EXPECT_EQ(cabinetsOfLegacyFloor(*floor), c.cabinets);
        EXPECT_GE(watch.countCode(272030113), 1);
        EXPECT_EQ(watch.count(std::to_string(kCabinetFaceMissing)), c.faceMissing);
        EXPECT_EQ(leftOutReports(watch, kSkippedBeforeType), 1);
        EXPECT_EQ(leftOutReports(watch, kSkippedAfterType), 0);
        EXPECT_EQ(watch.count("314011619"), 0);
    }
}

namespace {

// A text record of a version below the one that stored the text part on
// its own: the start point, the old header (no text, size 10, bold), the
// box's width and height, then the stops as the version keeps them.
std::vector<uint8_t> oldTextRecord(int32_t version, const std::vector<int16_t>& stops)
{
    ByteBuilder b;
    b.append(testing_support::emptyPartAt(version, [](baseIOStream& s) { Location2 p; p.read(s); }));
    if (version < 300) {
        b.zeros(4).i16(0);
    } else {
        b.i32(0);
    }
    b.f32(10.0f).f32(0.0f).i16(0).i16(0).u8(0);
    if (version < 300) {
        b.zeros(1);
    }
    if (version < 332) {
        b.u8(255);
    }
    b.append(testing_support::emptyPartAt(version, [](baseIOStream& s) { LayerID id; id.read(s); }));
    if (version < 300) {
        b.zeros(4);
    }
    b.i16(-1).i32(0x0004);
    if (version < 300) {
        b.zeros(6);
    }
    if (version >= 332) {
        b.append(testing_support::emptyPartAt(version, [](baseIOStream& s) { byLayerColor c; c.read(s); }));
    }
    b.f32(5.0f).f32(15.5f);
    if (version < 300) {
        b.zeros(10);
    } else {
        b.u32(uint32_t(stops.size()));
        for (const int16_t stop : stops) {
            b.i16(stop);
        }
    }
    return b.get();
}

std::vector<const textObj*> textsOf(plan& floor)
{
    std::vector<const textObj*> texts;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const auto* text = dynamic_cast<const textObj*>(objects.getAt(i))) {
            texts.push_back(text);
        }
    }
    return texts;
}

} // namespace

TEST(LegacyPlanFile, OldTextRecordsBecomeTextsAndTakeTheStopRecordAfterThem)
{
    struct Case {
        int16_t version;
        // The record after the text: a stop record (240) or another kind.
        int16_t after;
        std::vector<int16_t> stops;
    };
    const std::vector<int16_t> three = {12, 24, 36};
    for (const Case& c : {Case{350, kUnreadRecord, three}, Case{250, 240, three}, Case{250, kUnreadRecord, {}}}) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.after);
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        ByteBuilder file;
        addRecord(file, 30, narrowFloorRecord(c.version));
        if (c.version < 300) {
            // The oldest files carry the cabinet settings first, and the
            // library symbol their flag announces.
            ByteBuilder settings;
            settings.u8(10).u8(0).u8(2).zeros(27).i32(7);
            addRecord(file, 268, settings.get());
            addRecord(file, 114, {1, 2});
        }
        addRecord(file, 25, oldTextRecord(c.version, c.version < 300 ? std::vector<int16_t>{} : c.stops));
        if (c.after == 240) {
            ByteBuilder stops;
            for (const int16_t stop : c.stops) {
                stops.i16(stop);
            }
            addRecord(file, 240, stops.get());
        }
        addRecord(file, kUnreadRecord, {});
        int16_t next = 0;
        plan* floor = f.read(file.get(), 1, &next);
        ASSERT_NE(floor, nullptr);
        const std::vector<const textObj*> texts = textsOf(*floor);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getTabStops(), c.stops);
        EXPECT_EQ(texts[0]->getTextSize(), 10.0);
        EXPECT_TRUE(texts[0]->getTextFont().isBold());
        EXPECT_EQ(leftOutReports(watch, 25), 0);
    }
}

TEST(LegacyPlanFile, TrussSettingsRecordsGoIntoTheRoofOrTheFloorEntryByTheirFlag)
{
    UnitSystemGuard imperial(false);
    // A 938 record: five sizes, the flags and the sixth setting; the seventh
    // came later and reads as four feet.
    const auto payload = [](int16_t first, int32_t flags) {
        testing_support::ByteBuilder bytes;
        for (int16_t size = 0; size < 5; ++size) {
            bytes.i16(int16_t(first + size));
        }
        bytes.i32(flags).i16(-6);
        return bytesOf(bytes);
    };
    const std::vector<uint8_t> floorTruss = payload(20, trussFrameSpec::kFloorTruss);
    const int bareReports = damageReportsOfTheBareFixture();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        LegacyPlanFileLegacyFixture f;
        f.document.setGenInfo(std::make_unique<genPlanInfo>(&f.document));
        ByteBuilder file;
        addRecord(file, 30, floorRecord(938));
        addRecord(file, 228, payload(10, 0));
        addRecord(file, 228, cut ? std::vector<uint8_t>(floorTruss.begin(), floorTruss.end() - 6) : floorTruss);
        addRecord(file, kUnreadRecord, {});
        ReportWatch watch(true);
        ASSERT_NE(f.read(bytesOf(file), 1), nullptr);
        EXPECT_EQ(leftOutReports(watch, 228), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the pass goes on after the records";
        EXPECT_EQ(watch.countCode(272030113), bareReports + (cut ? 1 : 0));
        const trussFrameSpec* pair = f.document.getGenInfo()->getTrussFrameSpecs();
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair[0].mSizes, (std::array<int16_t, 5>{10, 11, 12, 13, 14})) << "the roof truss entry";
        EXPECT_EQ(pair[0].mFlags, 0);
        EXPECT_EQ(pair[0].mSixthSetting, -6);
        EXPECT_EQ(pair[0].mSeventhSetting, 48 * 16);
        trussFrameSpec roofDefaults, floorDefaults;
        trussFrameSpec::setDocumentDefaults(roofDefaults, floorDefaults);
        if (cut) {
            EXPECT_TRUE(pair[1] == floorDefaults) << "a cut record keeps the floor truss defaults";
        } else {
            EXPECT_EQ(pair[1].mSizes, (std::array<int16_t, 5>{20, 21, 22, 23, 24})) << "the floor truss entry";
            EXPECT_EQ(pair[1].mFlags, trussFrameSpec::kFloorTruss);
            EXPECT_EQ(pair[1].mSeventhSetting, 48 * 16);
        }
    }
}

// A picture object of a 938 floor joins the floor's billboards and the pass
// goes on to the record after it; a damaged one is told and left out, and
// the pass still goes on.
TEST(LegacyPlanFile, APictureRecordJoinsTheFloorsBillboardsAndThePassGoesOn)
{
    UnitSystemGuard imperial(false);
    ByteBuilder picture;
    picture.f64(60.0).f64(-40.0);
    picture.append(testing_support::emptyPartAt(938, [](baseIOStream& in) { materialListComponentObj().read(in); }));
    // Width 320, height 480, elevation 16; the unused values of 938.
    picture.i32(320).i32(480).i32(16).zeros(4).zeros(6);
    // Style 2, no block, three unused bytes, the path and the ratio.
    picture.i16(2).i32(-1).zeros(3).str("oak.png").f64(0.75);
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "cut");
        std::vector<uint8_t> payload = picture.get();
        if (!whole) {
            payload.resize(payload.size() - 5);
        }
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        plan* floor = f.readWithRecords(true, {{BillBoard::kType, payload}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(leftOutReports(watch, BillBoard::kType), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the record after the picture";
        if (!whole) {
            EXPECT_TRUE(floor->getBillboards().empty());
            EXPECT_GE(watch.countCode(272030113), 1) << "the damage is not told";
            continue;
        }
        ASSERT_EQ(floor->getBillboards().size(), 1u);
        const BillBoard* board = floor->getBillboards().front();
        EXPECT_EQ(board->getPosition(), Location2(60.0, -40.0));
        EXPECT_EQ(board->getHeight(), 480);
        EXPECT_EQ(board->getElevation(), 16);
        EXPECT_DOUBLE_EQ(board->getHalfWidth(), 10.0);
        EXPECT_EQ(board->getSymbolStyle(), 2);
        EXPECT_EQ(board->getImagePath(), "oak.png");
        EXPECT_EQ(board->getBasePlanPtr(), floor);
    }
}

// A light record joins the document's light list with every stored value
// and the pass goes on after it; a damaged one is reported and left out,
// the floor kept.
TEST(LegacyPlanFile, ALightRecordJoinsTheDocumentsLightList)
{
    const std::vector<uint8_t> whole = testing_support::oldSpotLight(plight::kLightOn | plight::kLightAttenuated);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(whole.size() / 2));
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        LegacyPlanFileLegacyFixture f;
        ReportWatch watch(true);
        plan* floor = f.readWithRecords(true, {{70, damaged ? cut : whole}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(leftOutReports(watch, 70), 0);
        EXPECT_EQ(leftOutReports(watch, kUnreadRecord), 1) << "the pass goes on after the light";
        std::vector<const plight*> lights;
        for (const genPlanInfo::SharedObject& shared : f.document.getGenInfo()->getSharedObjects()) {
            if (const auto* light = dynamic_cast<const plight*>(shared.object)) {
                lights.push_back(light);
            }
        }
        if (damaged) {
            EXPECT_TRUE(lights.empty());
            EXPECT_GE(watch.added().size(), 2u) << "the damaged record is reported";
            continue;
        }
        ASSERT_EQ(lights.size(), 1u);
        const plight& light = *lights[0];
        EXPECT_EQ(light.getPosition(), Location2(10.0, 20.0));
        EXPECT_EQ(light.getLightKind(), plight::kSpotLight);
        EXPECT_EQ(light.getFlags(), plight::kLightOn | plight::kLightAttenuated);
        EXPECT_EQ(light.getFloor(), -1);
        EXPECT_DOUBLE_EQ(light.getHeight(), 44.0);
        EXPECT_DOUBLE_EQ(light.getCutOffAngle(), 25.0);
        EXPECT_FLOAT_EQ(light.getSettings().intensity, 60.0f);
        EXPECT_EQ(light.getColor(), rgbColor(200, 100, 50));
        EXPECT_EQ(light.getFixtureSettings().auxLevel, 3);
        EXPECT_DOUBLE_EQ(light.getFixtureSettings().fixtureOffset2, 3.0);
        EXPECT_EQ(light.getLayer(), LayerID(-55));
        EXPECT_EQ(light.getDocument(), &f.document);
        EXPECT_EQ(light.isLegacyFixtureLight(), 0);
    }
}
