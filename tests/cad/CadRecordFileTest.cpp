// The CAD objects of old record files: one record an object in its old
// layout, the picture record that leads a floor's companion file, finding
// that companion beside the plan file, and damaged or cut files.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/BoxInterface.h"
#include "cad/CadRecordFile.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "PolyLineRecordBytes.h"

using cad_test::Bytes;
using poly_bytes::lineRecord;
using poly_bytes::pictureRecord;
using poly_bytes::polyRecordHead;
using poly_bytes::recordBytes;

namespace fs = std::filesystem;

namespace {

using Records = std::vector<std::pair<int16_t, std::vector<uint8_t>>>;

// Report codes counted through ReportWatch. The first is expected for retired, refused or cut
// records, the second when a companion file does not begin with a usable picture record.
constexpr int kUnexpectedCadData = 272011607;
constexpr int kNoPictureRecord = 272011614;

// A closed polyline of the version (before 900, from 404) round the unit
// square from the corner, its edges inline.
std::vector<uint8_t> squareRecord(int32_t version, double x, double y)
{
    // The head comes first, then the number of edges, then the edges. The reader depends on this
    // order.
    Bytes bytes = polyRecordHead(version, {.boxWord = 0x0001});
    bytes.i32(4);
    // The first corner is repeated as the fifth, so edge i runs from corner i to i + 1 without
    // wrapping, and the fourth edge returns to the start.
    const double corners[5][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}};
    for (int i = 0; i < 4; ++i) {
        // Each edge carries the type number 31 in front of its data, the same number a line has as
        // a record of its own.
        bytes.i16(31).append(lineRecord(version, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]));
    }
    // The retired value and the byte that says no hole follows.
    bytes.zeros(4).u8(0);
    return bytes.get();
}

// An arc record of the version (before 905) of the turning kind, its chord
// from (0, 0) to (10, 0).
std::vector<uint8_t> oldArcRecord(int32_t version, int16_t kind)
{
    Bytes bytes;
    // An arc record begins with a whole line record, the chord. That is why an arc of kind 2 can
    // be read as a line from the same bytes.
    bytes.append(lineRecord(version, 0, 0, 10, 0));
    if (version < 300) {
        bytes.zeros(4);
    }
    // The values fit the half circle over the chord: (5, 0) is the chord's middle, 5 is half its
    // length, and pi and 0 are the directions from there to (0, 0) and (10, 0).
    bytes.f64(5).f64(0).f64(5).f64(3.141592653589793).f64(0).i16(kind).zeros(2);
    return bytes.get();
}

// The objects of the picture, in slot order.
std::vector<lobject*> objectsOf(picture& drawing)
{
    // The pointers are borrowed from the picture. Callers look at the objects but do not delete
    // them.
    std::vector<lobject*> found;
    for (lobject* object : drawing.drawingObjects()) {
        found.push_back(object);
    }
    return found;
}

// A document with one floor to read into. The document receives the plan as a unique_ptr, so floor
// is a borrowed pointer, good for as long as the fixture lives.
struct FloorFixture {
    Document document;
    plan* floor = nullptr;
    FloorFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
};

} // namespace

// Each case writes its records to a file and reads them back until readCadRecord returns false.
// The types of the objects and the number of reports must both match, which tells a quiet end from
// a refusal.
TEST(CadRecordFile, EachRecordBecomesTheObjectOfItsTypeUntilTheEndOfTheBlock)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        int32_t version;
        Records records;
        // A retired record still makes readCadRecord return true, but with a null object. It must
        // not be taken for the end, since more records may follow.
        std::vector<int16_t> types; // -1: a record taken without an object
        int reports;
    };
    const std::vector<uint8_t> line = lineRecord(484, 0, 0, 5, 0);
    // Nine bytes of a line record: the record is complete as the file counts it, but too short for
    // what a line needs.
    const std::vector<uint8_t> cutLine(line.begin(), line.begin() + 9);
    // The lines put after an ending record are there to prove that reading stops. In the first
    // case four records give two objects, because 217 closes the block before the last line. An
    // unknown number such as 6 ends the objects without a report, while a cut record or an
    // unreadable block instance ends them with one.
    const std::vector<Case> cases = {
        {"484: the old polyline number is a closed polyline",
         484,
         {{210, squareRecord(484, 0, 0)}, {31, lineRecord(484, 0, 0, 5, 0)}, {217, {}}, {31, lineRecord(484, 0, 0, 1, 0)}},
         {48, 31},
         0},
        {"485: the old polyline number ends the objects", 485, {{210, squareRecord(484, 0, 0)}, {31, {}}}, {}, 0},
        {"an arc of kind 2 is a line read from its record",
         484,
         {{40, oldArcRecord(484, 2)}, {40, oldArcRecord(484, 1)}},
         {31, 40},
         0},
        {"retired records are told and passed over",
         484,
         {{225, {1, 2}}, {237, {}}, {31, lineRecord(484, 0, 0, 5, 0)}},
         {-1, -1, 31},
         2},
        {"a block instance that cannot be read is refused and ends the objects",
         484,
         {{41, {0, 0, 0, 0}}, {31, lineRecord(484, 0, 0, 5, 0)}},
         {},
         1},
        {"an unknown record ends the objects", 484, {{6, {0, 0}}, {31, lineRecord(484, 0, 0, 5, 0)}}, {}, 0},
        {"a cut record is refused, told and ends the objects",
         484,
         {{31, lineRecord(484, 0, 0, 5, 0)},
          {31, cutLine},
          {31, lineRecord(484, 0, 0, 5, 0)}},
         {31},
         1},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        const fs::path path = testing_support::makeTempFolder("cad-records") / "house.CA1";
        testing_support::writeFile(path, recordBytes(c.records));
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0) << c.what;
        // The records alone do not say which version they are. It has to be set before the first
        // read, as the meaning of a number depends on it: 210 is a polyline at 484 but ends the
        // objects at 485.
        file.setVersion(c.version);
        std::vector<int16_t> types;
        lobject* object = nullptr;
        // The caller owns each object it is given and deletes it here; for a retired record this
        // deletes a null pointer, which does nothing.
        while (readCadRecord(file, object, nullptr)) {
            types.push_back(object != nullptr ? object->which() : int16_t(-1));
            delete object;
        }
        // The loop has already deleted the last object. The call that returns false must therefore
        // clear the pointer, or it would still hold the deleted address.
        EXPECT_EQ(object, nullptr) << c.what;
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_EQ(watch.countCode(kUnexpectedCadData), c.reports) << c.what;
    }
}

// Both cases must give the same line from (0, 0) to (4, 0); a word other than zero adds a report
// but does not cost the object.
TEST(CadRecordFile, ALineOfAFileBefore404WithAPolylineWordIsToldAndKept)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int32_t version;
        int32_t word;
        int told;
    };
    for (const Case c : {Case{350, 1, 1}, Case{350, 0, 0}}) {
        testing_support::ReportWatch watch;
        const fs::path path = testing_support::makeTempFolder("cad-records") / "house.CA1";
        // The last argument is the polyline word under test.
        testing_support::writeFile(path, recordBytes({{31, lineRecord(c.version, 0, 0, 4, 0, -1, c.word)}}));
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(c.version);
        lobject* object = nullptr;
        ASSERT_TRUE(readCadRecord(file, object, nullptr)) << c.word;
        // Ownership is taken before the next ASSERT, because a failing ASSERT leaves the test at
        // once and would leak a bare pointer.
        std::unique_ptr<lobject> line(object);
        ASSERT_NE(dynamic_cast<Line*>(line.get()), nullptr) << c.word;
        EXPECT_EQ(static_cast<Line&>(*line).getEndPoint(ENDV), Location2(4, 0)) << c.word;
        EXPECT_EQ(watch.countCode(272011618), c.told) << c.word;
    }
}

// The record number is 33 in each case, so the flag word and the version alone decide between a
// plain box and a room label box.
TEST(CadRecordFile, ABoxRecordFlaggedAsARoomLabelIsReadAgainAsOne)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        int32_t version;
        uint16_t word;
        int16_t type;
    };
    const Case cases[] = {
        {"a room label box", 484, 0x2000, 246},
        {"a plain box", 484, 0x0000, 33},
        {"flagged 8 from 399 on: still a box", 399, 0x0008, 33},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        bytes.append(poly_bytes::boxPart(c.version, c.word, 0, {.x = 2, .y = 3, .length = 40, .width = 20}));
        // What a room label box keeps after its box part.
        bytes.i16(7).f64(1.5).f64(2.5);
        const fs::path path = testing_support::makeTempFolder("cad-records") / "house.CA1";
        testing_support::writeFile(path, recordBytes({{33, bytes.get()}}));
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0) << c.what;
        file.setVersion(c.version);
        lobject* object = nullptr;
        ASSERT_TRUE(readCadRecord(file, object, nullptr)) << c.what;
        std::unique_ptr<lobject> box(object);
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->getRecordType(), c.type) << c.what;
        const auto* read = dynamic_cast<const BoxInterface*>(box.get());
        ASSERT_NE(read, nullptr) << c.what;
        // The length lies in the box part, ahead of the label's own data. It comes out as 40 for
        // the label as well only if the second reading starts again at the beginning of the
        // record.
        EXPECT_NEAR(read->getLength(), 40.0, 1e-9) << c.what;
    }
}

// The types are covered by the test of the record kinds; here the coordinates must survive, and a
// second record must be read from the right place after a long first one.
TEST(CadRecordFile, TheRecordsKeepTheirGeometry)
{
    UnitSystemGuard imperial(false);
    const fs::path path = testing_support::makeTempFolder("cad-records") / "house.CA1";
    testing_support::writeFile(path, recordBytes({{210, squareRecord(484, 3, 4)}, {40, oldArcRecord(484, 2)}}));
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    file.setVersion(484);
    lobject* object = nullptr;
    ASSERT_TRUE(readCadRecord(file, object, nullptr));
    // The square is owned from here on, so the same object variable can take the next record
    // without losing it.
    std::unique_ptr<lobject> square(object);
    auto* outline = dynamic_cast<polyLine*>(square.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    ASSERT_EQ(outline->numEdges(), 4);
    // Edge 2 is the third one. With the corner at (3, 4) it starts at the opposite corner, (3 + 1,
    // 4 + 1) = (4, 5).
    EXPECT_EQ(outline->getLine(2).getStart(), Location2(4, 5));
    ASSERT_TRUE(readCadRecord(file, object, nullptr));
    std::unique_ptr<lobject> line(object);
    // The stored number is 40, an arc, but kind 2 must give a line. Its end (10, 0) is the end of
    // the chord at the head of the record.
    ASSERT_EQ(dynamic_cast<cirArc*>(line.get()), nullptr);
    auto* straight = dynamic_cast<Line*>(line.get());
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->getEndPoint(ENDV), Location2(10, 0));
}

TEST(CadRecordFile, AnOldPlansCompanionFileIsFoundBesideItInAnyLetterCase)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        const char* plan;
        // Each companion's line ends at a different x within a case, so the end point tells which
        // of the files was read.
        std::vector<std::pair<const char*, double>> companions; // name, the x of its line's end
        bool read;
        double end;
    };
    // The companion's name replaces the plan's ending and keeps its digit: house.pl0 leads to
    // house.CA0, while a.la1 tries a.TA1 and then a.CA1. The case "none" offers two near misses,
    // one with the wrong digit and one with the new ending added after the old.
    const Case cases[] = {
        {"a plan's floor file", "house.pl0", {{"house.CA0", 7}}, true, 7},
        {"in another letter case", "house.pl0", {{"HOUSE.ca0", 8}}, true, 8},
        {"a layout's own drawing first", "a.la1", {{"a.TA1", 3}, {"a.CA1", 4}}, true, 3},
        {"else the plan's", "a.la1", {{"a.CA1", 4}}, true, 4},
        {"none", "house.pl0", {{"house.CA1", 4}, {"house.pl0.CA0", 5}}, false, 0},
        {"a name too short", "a.p", {{"a.CA", 4}}, false, 0},
    };
    for (const Case& c : cases) {
        FloorFixture f;
        const fs::path folder = testing_support::makeTempFolder("cad-companion");
        // The function gets the floor and the plan's path. The plan's text is no valid record, so
        // the result can depend on its name but not on its content.
        testing_support::writeFile(folder / c.plan, "not read here");
        for (const auto& [name, end] : c.companions) {
            testing_support::writeFile(folder / name, recordBytes({{98, pictureRecord(484, 123456)},
                                                                   {31, lineRecord(484, 0, 0, end, 0, 0)},
                                                                   {217, {}}}));
        }
        EXPECT_EQ(readLegacyCadFile(*f.floor, (folder / c.plan).string()), c.read) << c.what;
        const std::vector<lobject*> objects = objectsOf(f.floor->getPicture());
        // When no companion is found the floor's picture must be left without objects.
        if (!c.read) {
            EXPECT_TRUE(objects.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(objects.size(), 1u) << c.what;
        auto* line = dynamic_cast<Line*>(objects.front());
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_EQ(line->getEndPoint(ENDV), Location2(c.end, 0)) << c.what;
        // The object must know the picture it was put into, not merely be listed there.
        EXPECT_EQ(line->getPicture(), &f.floor->getPicture()) << c.what;
        // The angle comes from the picture record and shows that this record was applied to the
        // floor, not just skipped on the way to the line.
        EXPECT_EQ(f.floor->getPicture().getNorthAngle(), 123456) << c.what;
    }
    // A companion in a folder beside the plan's is not looked for.
    FloorFixture f;
    const fs::path folder = testing_support::makeTempFolder("cad-companion");
    fs::create_directories(folder / "plans");
    testing_support::writeFile(folder / "plans" / "house.pl0", "not read here");
    // The name would match house.pl0, but the file lies one folder above the plan.
    testing_support::writeFile(folder / "house.CA0", recordBytes({{98, pictureRecord(484, 1)}}));
    EXPECT_FALSE(readLegacyCadFile(*f.floor, (folder / "plans" / "house.pl0").string()));
}

// What counts is how far the reader got. Trouble in or before the picture record refuses the file
// and leaves no objects; trouble after it still returns true and keeps the line already read.
TEST(CadRecordFile, DamagedOrCutCompanionsAreRefusedWithAMessageAndKeepWhatWasRead)
{
    UnitSystemGuard imperial(false);
    const std::vector<uint8_t> line = lineRecord(484, 0, 0, 6, 0, 0);
    // Twelve bytes are too few for a line, though the record around them is well formed.
    const std::vector<uint8_t> cutLine(line.begin(), line.begin() + 12);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        size_t objects;
        int noPicture;
        int damaged;
    };
    std::string lengthBeyondTheEnd = recordBytes({{98, pictureRecord(484, 5)}, {31, lineRecord(484, 0, 0, 6, 0, 0)}});
    // The record is built whole and then cut to 20 bytes, so the length it states reaches past the
    // end of the file. This differs from cutLine, whose stated length agrees with its bytes.
    lengthBeyondTheEnd += recordBytes({{31, lineRecord(484, 0, 0, 7, 0, 1)}}).substr(0, 20);
    std::string cutPicture = recordBytes({{98, pictureRecord(484, 5)}});
    cutPicture[0] = char(cutPicture.size() - 6);
    cutPicture.resize(cutPicture.size() - 6);
    const std::vector<uint8_t> picture = pictureRecord(484, 5);
    // A missing picture record and a damaged one have different codes: a file that starts with a
    // line counts under noPicture, a picture record of 20 bytes under damaged. The record running
    // past the end counts under neither.
    const Case cases[] = {
        {"no picture record first", recordBytes({{31, line}}), false, 0, 1, 0},
        {"an empty file", "", false, 0, 1, 0},
        {"an old picture record too short for its version word", recordBytes({{86, {1, 2, 3}}}), false, 0, 1, 0},
        {"a picture record cut short",
         recordBytes({{98, std::vector<uint8_t>(picture.begin(), picture.begin() + 20)}}), false, 0, 0, 1},
        {"a line record cut short after a good one", recordBytes({{98, picture}, {31, line}, {31, cutLine}}), true, 1, 0,
         1},
        {"a record running past the end of the file", lengthBeyondTheEnd, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        // A new floor for each case, so that objects read in one pass are not counted in the next.
        FloorFixture f;
        const fs::path folder = testing_support::makeTempFolder("cad-damaged");
        testing_support::writeFile(folder / "house.pl1", "not read here");
        testing_support::writeFile(folder / "house.CA1", c.bytes);
        EXPECT_EQ(readLegacyCadFile(*f.floor, (folder / "house.pl1").string()), c.read) << c.what;
        EXPECT_EQ(objectsOf(f.floor->getPicture()).size(), c.objects) << c.what;
        EXPECT_EQ(watch.countCode(kNoPictureRecord), c.noPicture) << c.what;
        EXPECT_EQ(watch.countCode(kUnexpectedCadData), c.damaged) << c.what;
        // A refusal must add at least one report of some kind. A file that was read may stay
        // silent, as in the last case.
        EXPECT_FALSE(watch.added().empty() && !c.read) << c.what << ": refused without a word";
        // Reading must leave the user's file as it was, even when the file is damaged.
        EXPECT_EQ(testing_support::readFile(folder / "house.CA1"), c.bytes) << c.what << ": the file was changed";
    }
}

namespace {

// The floor record of a version below 900 (from 300): 12 bytes before the
// header, the header's scale, the view turned over so that y grows down,
// the aspect, and no body.
std::vector<uint8_t> oldFloorRecord(int16_t version)
{
    Bytes bytes;
    // The version stands inside the floor record itself, after the 12 leading bytes, which is how
    // the reader learns it without being told.
    bytes.zeros(12).i16(version).i16(48).zeros(2);
    // Nine values of a 3 by 3 matrix with 1, -1, 1 on its diagonal: x stays and y changes its
    // sign, so (2, 3) becomes (2, -3).
    for (const double value : {1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0}) {
        bytes.f64(value);
    }
    bytes.f64(1.0).f64(-1.0).f32(-1.0f);
    return bytes.get();
}

} // namespace

// Here the companion is not asked for directly. Reading the floor record must itself lead to it at
// version 484 and must not at 485.
TEST(CadRecordFile, AFloorOfAPlanOf484OrOlderTakesItsCadObjectsFromItsCompanion)
{
    UnitSystemGuard imperial(false);
    for (const int16_t version : {484, 485}) {
        const fs::path folder = testing_support::makeTempFolder("cad-floor");
        testing_support::writeFile(folder / "house.pl1", recordBytes({{30, oldFloorRecord(version)}}));
        // The companion is the same in both passes and lies beside the floor file, so an empty
        // picture at 485 is due to the version and not to a missing file.
        testing_support::writeFile(folder / "house.CA1", recordBytes({{98, pictureRecord(484, 654321)},
                                                                      {31, lineRecord(484, 0, 0, 9, 0, 0)},
                                                                      {217, {}}}));
        Document document;
        pictIO file;
        ASSERT_GE(file.open((folder / "house.pl1").string(), 0), 0);
        // No setVersion comes before this call, since the version is taken from the floor record.
        plan* floor = readPlanRecord(file, document, 1);
        ASSERT_NE(floor, nullptr) << version;
        // At 485 a companion of version 484 lies next to the floor. Its version must not end up in
        // the floor's file, from which later records may still be read.
        EXPECT_EQ(file.getVersion(), version) << "the floor file keeps its own version";
        const std::vector<lobject*> objects = objectsOf(floor->getPicture());
        if (version == 485) {
            EXPECT_TRUE(objects.empty()) << "a newer floor has no companion";
            continue;
        }
        ASSERT_EQ(objects.size(), 1u);
        auto* line = dynamic_cast<Line*>(objects.front());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getEndPoint(ENDV), Location2(9, 0));
        EXPECT_EQ(floor->getPicture().getNorthAngle(), 654321);
    }
}
