// The polyline record: the newest layout, every older layout, the edges of
// old record files and damaged records.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineRecordBytes.h"
#include "PolyLineTestSupport.h"

using cad_test::Bytes;
using poly_bytes::PolyFields;
using poly_bytes::lineRecord;
using poly_bytes::polyRecordHead;
using poly_bytes::recordFile;
using poly_test::chain;

namespace {

// Gives the record body alone, without the header that writeObject puts in front. The stream gets
// no version, so the layout is the one the stream writes by default, which the tests read back as
// 1537.
std::vector<uint8_t> writtenBody(polyLine& poly)
{
    memoryBufferIOStream out;
    poly.write(out);
    return out.bytes();
}

// The bytes of the polyline part that follow the box part.
std::vector<uint8_t> afterBox(polyLine& poly)
{
    // The offset of the polyline part is measured, not assumed: the record is written once whole
    // and once through the qualified call, which bypasses the override and writes the box part
    // alone. The size of the second is where the first is cut, so this holds only while the box
    // part comes first and has the same length in both.
    memoryBufferIOStream whole;
    poly.write(whole);
    memoryBufferIOStream box;
    poly.BoxInterface::write(box);
    return std::vector<uint8_t>(whole.bytes().begin() + long(box.bytes().size()), whole.bytes().end());
}

// Copies the bytes out instead of casting the pointer, because the offsets in a packed record need
// not be aligned: the edge count, for example, sits at 21. The offset is not checked here, so the
// caller has to know that the value lies within the bytes.
template <class T>
T valueAt(const std::vector<uint8_t>& bytes, size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Reads a record body of the version into a new polyline.
template <class Poly = polyLine>
std::unique_ptr<Poly> readBody(int32_t version, const std::vector<uint8_t>& bytes, uint64_t* left = nullptr)
{
    memoryBufferIOStream in(bytes);
    // The version has to be set before the read, since it decides which fields are expected and
    // how wide they are.
    in.setVersion(version);
    auto poly = std::make_unique<Poly>();
    poly->read(in);
    poly->afterRead(in);
    // Taken after afterRead, so the number covers what both steps used up; 0 means that the
    // builder and the reader agree on the length of the layout.
    if (left != nullptr) {
        *left = in.remaining();
    }
    return poly;
}

} // namespace

// The offsets add up from the field widths: two floats at 0 and 4, the extra value at 8, the area
// at 12, the flag byte at 20, the edge count at 21 and the first edge at 25. Every field gets its
// own value, so two swapped fields can't pass.
TEST(PolyLineRecord, NewestLayoutAfterTheBoxPart)
{
    auto poly = chain({{0, 0}, {0, 2}, {3, 2}}, true);
    poly->setWidths(1.5f, -2.25f);
    poly->setExtraValue(-7);
    poly->setPolyFlag1(true);
    // Asking for the area also caches it. Without this call before the write, bit 3 of the flag
    // byte checked below would be clear.
    const double area = poly->getSignedArea();
    const std::vector<uint8_t> bytes = afterBox(*poly);
    ASSERT_GE(bytes.size(), 25u);
    EXPECT_EQ(valueAt<float>(bytes, 0), 1.5f);
    EXPECT_EQ(valueAt<float>(bytes, 4), -2.25f);
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), -7);
    EXPECT_EQ(valueAt<double>(bytes, 12), area);
    EXPECT_EQ(int(bytes[20]), 0x01 | 0x02 | 0x08) << "closed, flag 1 and the cached area in bit 3";
    EXPECT_EQ(valueAt<int32_t>(bytes, 21), 3);
    EXPECT_EQ(valueAt<int16_t>(bytes, 25), 31) << "each edge starts with its type code";

    // Closed with a cached area alone: 0x09; the cache comes back with it.
    auto square = chain({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    // Called for its side effect only: it fills the cache, which turns the flag byte from 0x01
    // into 0x09. The open chain further down never asks for its area and so writes 0x00.
    square->getSignedArea();
    EXPECT_EQ(int(afterBox(*square)[20]), 0x09);
    auto back = readBody(1537, writtenBody(*square));
    EXPECT_TRUE(back->isClosed());
    EXPECT_TRUE(back->isAreaCached());
    // The corners run clockwise and the area is +1, so clockwise is the positive sense here; the
    // same square the other way round has -1.
    EXPECT_EQ(back->getSignedArea(), 1.0);
    auto open = chain({{0, 0}, {0, 1}}, false);
    EXPECT_EQ(int(afterBox(*open)[20]), 0x00);
}

TEST(PolyLineRecord, AnEmptySlotIsNotWrittenAndEdgesReadBackNumberedFromZero)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    Line* middle = &poly->getLine(1);
    // Takes the edge out but leaves its slot in the list, which is why the count below is still 3.
    // The test deletes the edge itself afterwards.
    poly->detachEdge(middle, true);
    delete middle;
    ASSERT_EQ(poly->numEdges(), 3);
    auto back = readBody(1537, writtenBody(*poly));
    ASSERT_EQ(back->numEdges(), 2);
    EXPECT_EQ(back->getLine(0).getListIndex(), 0);
    EXPECT_EQ(back->getLine(1).getListIndex(), 1);
    // The chain has the edges (0,0)-(1,0), (1,0)-(1,1) and (1,1)-(0,1). With the second gone, the
    // one starting at (1,1) moves from slot 2 to slot 1.
    EXPECT_EQ(back->getLine(1).getStart(), Location2(1, 1)) << "the third edge came second";
    EXPECT_EQ(back->getFirstFreeEdge(), 2);
}

TEST(PolyLineRecord, OlderLayouts)
{
    // The first two members describe what is written, the others what must be read from it. They
    // differ on purpose: the extra value 0xFFFF goes in and -1 comes out, and the same flag byte
    // 0x09 gives a cached area in 1239 but none in 1238.
    struct Case {
        int32_t version;
        PolyFields fields;
        bool closed;
        bool flag1;
        bool areaCached;
        int32_t extra;
    };
    const Case cases[] = {
        // 1238: no area; bit 3 of the flag byte does not make a cache.
        {1238, {.extra = 5, .flags = 0x09}, true, false, false, 5},
        // 1239: the area and its cache bit.
        {1239, {.extra = 5, .area = -1.0, .flags = 0x09}, true, false, true, 5},
        // 899: a 16-bit extra value, 0xFFFF is -1.
        {899, {.extra = 0xFFFF, .boxWord = 0x0041}, true, true, false, -1},
        // 925: no flag byte: closed from bit 0, flag 1 from bit 6 of the
        // box's legacy flag word.
        {925, {.extra = 2, .boxWord = 0x0041}, true, true, false, 2},
        {925, {.extra = 2, .boxWord = 0x0040}, false, true, false, 2},
        // 411: six bytes after the extra value.
        {411, {.extra = 3, .boxWord = 0x0001}, true, false, false, 3},
    };
    for (const Case& c : cases) {
        Bytes bytes = polyRecordHead(c.version, c.fields);
        // The edge count follows the head directly because all the versions in the table are 404
        // or later; earlier records carry their count inside the head.
        bytes.i32(4);
        // The first corner is repeated as the fifth, so edge i can run from corner i to corner i +
        // 1 without a special case for the last one.
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            // Counter-clockwise: reading does not turn it before afterRead.
            bytes.i16(31).append(lineRecord(c.version, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]));
        }
        memoryBufferIOStream in(bytes.get());
        in.setVersion(c.version);
        polyLine poly;
        // Read by hand and not through readBody, because the state between read and afterRead is
        // what is checked: afterRead may turn the outline, and then edge 2 need not start at (1,1)
        // any more.
        poly.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(poly.isClosed(), c.closed) << c.version;
        EXPECT_EQ(poly.getPolyFlag1(), c.flag1) << c.version;
        EXPECT_EQ(poly.isAreaCached(), c.areaCached) << c.version;
        EXPECT_EQ(poly.getExtraValue(), c.extra) << c.version;
        EXPECT_EQ(poly.getWidthA(), -1.0f) << c.version;
        ASSERT_EQ(poly.numEdges(), 4) << c.version;
        EXPECT_EQ(poly.getLine(2).getStart(), Location2(1, 1)) << c.version;
        EXPECT_EQ(poly.getLine(3).getOwnerPolyLine(), &poly) << c.version;
        // After reading, a closed outline of negative area is turned.
        poly.afterRead(in);
        // The corners run counter-clockwise, so the area starts as -1. The closed cases are turned
        // to +1 and the open one keeps -1. In the 1239 case the cached -1.0 came from the file, so
        // turning must also bring the cache up to date.
        EXPECT_EQ(poly.getArea(), c.closed ? 1.0 : -1.0) << c.version;
    }
}

TEST(PolyLineRecord, GableLinesOfOldFilesFollowLayerEight)
{
    // The two versions lie on either side of the limit: with the same layer 8, 945 yields the
    // gable flag and type name 6242, while 946 yields neither. The records hold no edges, so
    // nothing but version and layer can make the difference.
    for (const int32_t version : {945, 946}) {
        Bytes bytes = polyRecordHead(version, {.flags = 0, .layer = 8});
        bytes.i32(0);
        auto poly = readBody(version, bytes.get());
        EXPECT_EQ((poly->getFlags() & CADObject::kGableLine) != 0, version == 945) << version;
        EXPECT_EQ(poly->getTypeNameStringId(), version == 945 ? 6242 : 6036) << version;
    }
}

TEST(PolyLineRecord, FramedEdgesBetween943And973)
{
    Bytes bytes = polyRecordHead(960, {.flags = 0});
    bytes.i32(2);
    for (int i = 0; i < 2; ++i) {
        // An extra word stands in front of each type code in this range of versions. It gets a
        // value that is no type code used here, so a reader that doesn't step over it would take
        // it for the edge's type.
        bytes.i16(int16_t(0xABCD)).i16(31).append(lineRecord(960, i, 0, i + 1, 0));
    }
    // Starts at a value that can't be the right answer, so the check for 0 fails if readBody does
    // not store the remainder.
    uint64_t left = 99;
    auto poly = readBody(960, bytes.get(), &left);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->getLine(1).getEndPoint(ENDV), Location2(2, 0));
}

TEST(PolyLineRecord, AnEdgeOfAnOldFileThatIsNoLineThrows)
{
    testing_support::ReportWatch watch;
    Bytes bytes = polyRecordHead(900, {.flags = 0});
    bytes.i32(1).i16(48); // a closed polyline where an edge belongs
    memoryBufferIOStream in(bytes.get());
    in.setVersion(900);
    // The polyline lives outside the try block so that it can be looked at after the exception;
    // the check at the end shows that the refused edge has left nothing in the list.
    polyLine poly;
    // Stream error 1 (damaged data), which every reader of objects handles:
    // a bare number passed by them and ended the program.
    try {
        // Caught by hand instead of with EXPECT_THROW, because the code inside the exception
        // matters as well as its type.
        poly.read(in);
        ADD_FAILURE() << "the polyline was read";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(watch.countCode(272011607), 1);
    EXPECT_EQ(poly.numEdges(), 0);
}

TEST(PolyLineRecord, DamagedRecordsAreRefusedAndTheObjectsBeforeStay)
{
    testing_support::ReportWatch watch;
    auto good = chain({{0, 0}, {0, 1}, {1, 1}}, true);
    // An edge count far beyond what the record holds.
    auto counted = chain({{5, 5}, {5, 6}}, false);
    object_test::FileLikeStream out;
    good->writeObject(out);
    // The size after the first record is the start of the second, the base for the offset computed
    // below.
    const size_t goodEnd = out.bytes().size();
    counted->writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The count sits 4 bytes before the first edge's type code of the
    // second record: find it by writing the body alone.
    const std::vector<uint8_t> body = writtenBody(*counted);
    // The header takes 2 + 2 + 4 bytes. The body size less the size after the box gives the length
    // of the box part, and 21 more lead to the count: two floats, the extra value, the area and
    // the flag byte.
    const size_t countAt = goodEnd + 2 + 2 + 4 + (body.size() - (afterBox(*counted).size() - 21));
    // Proves the computed offset before the damage is done; a changed layout stops the test here
    // instead of damaging some other field.
    ASSERT_EQ(valueAt<int32_t>(bytes, countAt), 1);
    // The count is stored low byte first, so this is its top byte: 1 becomes 0x10000001, that is
    // 268435457.
    bytes[countAt + 3] = 0x10; // 268 million edges
    object_test::appendRecord(bytes, 6, {});
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<lobject> first(readObject(in));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<polyLine&>(*first).numEdges(), 3);
    std::unique_ptr<lobject> second(readObject(in));
    EXPECT_EQ(second, nullptr) << "refused";
    EXPECT_GE(watch.added().size(), 1u) << "reported";
    // The refused record must be skipped by its stored length. If reading went on from the point
    // where the refusal happened, this record would not be found.
    std::unique_ptr<lobject> after(readObject(in));
    ASSERT_NE(after, nullptr) << "the record after it reads";
    EXPECT_EQ(after->which(), 6);
}

TEST(PolyLineRecord, TruncatedRecordsFailAtEveryCut)
{
    auto poly = chain({{0, 0}, {0, 1}, {1, 1}}, true);
    const std::vector<uint8_t> whole = writtenBody(*poly);
    // Runs from no bytes at all up to one byte short of the record. The full length is left out,
    // since that record is whole and must not throw.
    for (size_t keep = 0; keep < whole.size(); ++keep) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)));
        polyLine back;
        EXPECT_THROW(back.read(in), baseIOStream::exception) << keep;
    }
}

TEST(PolyLineRecordFile, EdgesFollowingTheRecordAreTakenIn)
{
    struct Case {
        const char* what;
        int edgesFollowing;
        bool indicesInOrder;
        int reports;
    };
    const Case cases[] = {
        {"all three in order", 3, true, 0},
        {"one missing", 2, true, 1},
        {"out of place", 3, false, 1},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
        records.push_back({36, polyRecordHead(350, {.legacyCount = 3, .boxWord = 0}).get()});
        for (int k = 0; k < c.edgesFollowing; ++k) {
            // For the case out of place the stored indices run 2, 1, 0. The middle one happens to
            // fit and the other two don't, yet a single report is expected for the whole polyline.
            records.push_back({31, lineRecord(350, k, 0, k + 1, 0, c.indicesInOrder ? k : 2 - k)});
        }
        records.push_back({77, std::vector<uint8_t>(6, 0)}); // the next object's record
        pictIO file;
        ASSERT_GE(file.open(recordFile(std::string(c.what) + ".pl1", records).string(), 0), 0);
        // The file made here holds nothing but records, so the version has to be set by hand
        // before the first one is read.
        file.setVersion(350);
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
        polyLine poly;
        // Reads the record just loaded and then goes on in the file by itself, taking in as many
        // following line records as the legacy count announces.
        file.readObject(poly);
        EXPECT_EQ(poly.getLegacyEdgeCount(), 3) << c.what;
        EXPECT_EQ(poly.numEdges(), c.edgesFollowing) << c.what << ": the edges found are kept";
        EXPECT_EQ(watch.countCode(272011617), c.reports) << c.what;
        for (int k = 0; k < poly.numEdges(); ++k) {
            // Slots are numbered by the order in which the edges were found, whatever index each
            // record stored.
            EXPECT_EQ(poly.getLine(k).getListIndex(), k) << c.what;
            EXPECT_EQ(poly.getLine(k).getOwnerPolyLine(), &poly) << c.what;
        }
        // The record that is no edge is left for the next reader.
        const uint8_t* next = file.readRecord(length, false);
        ASSERT_NE(next, nullptr) << c.what;
        // The pointer is to the start of the record with its header: bytes 0 and 1 are the length,
        // so byte 2 is the low byte of the type.
        EXPECT_EQ(next[2], 77) << c.what;
    }
}

TEST(PolyLineRecordFile, ChainWordsOfVersion400BuildOneOutlineWithTwoHoles)
{
    std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
    for (int i = 0; i < 3; ++i) {
        Bytes bytes = polyRecordHead(400, {.legacyCount = 0, .boxWord = 0x0001});
        // The second word differs between the records: 1 in the first, 0 in the other two. The
        // first becomes the outline and the next two its holes.
        bytes.i32(0).i32(i == 0 ? 1 : 0).zeros(4);
        records.push_back({48, bytes.get()});
    }
    pictIO file;
    ASSERT_GE(file.open(recordFile("chain.pl1", records).string(), 0), 0);
    file.setVersion(400);
    std::vector<polyLineS*> read;
    for (int i = 0; i < 3; ++i) {
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
        // Each polyline needs an address that lasts beyond its turn of the loop, because reading a
        // later record links it to the ones read before.
        auto* poly = new polyLineS;
        file.readObject(*poly);
        read.push_back(poly);
    }
    // Only the outline gets a smart pointer; the two holes are reached through its chain of loops.
    std::unique_ptr<polyLineS> outer(read[0]);
    EXPECT_FALSE(outer->isContained());
    EXPECT_EQ(outer->countHoles(), 2);
    EXPECT_EQ(outer->getNextLoop(), read[1]);
    EXPECT_EQ(read[1]->getNextLoop(), read[2]);
    EXPECT_EQ(read[1]->getContainer(), outer.get());
    EXPECT_EQ(read[2]->getContainer(), outer.get());
}

TEST(PolyLineRecord, EveryByteDamagedReadsOrIsRefusedWithoutHarm)
{
    testing_support::ReportWatch watch;
    auto outer = chain<polyLineS2>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    // Released from its smart pointer because the outline takes it in below. The hole runs
    // counter-clockwise, against the clockwise outline.
    auto* hole = chain<polyLineS2>({{2, 2}, {4, 2}, {4, 4}, {2, 4}}, true).release();
    hole->setHole(true);
    outer->addContained(hole, true);
    // Caches the area so that the record being damaged has its cache bit set and a real area in
    // it.
    outer->getSignedArea();
    object_test::FileLikeStream out;
    outer->writeObject(out);
    const std::vector<uint8_t> whole = out.bytes();
    for (size_t at = 0; at < whole.size(); ++at) {
        // One mask turns every bit of the byte, the other only the top one. A count of 4 thus
        // becomes 251 or 132 when its low byte is hit, and negative when its top byte is hit.
        for (const uint8_t mask : {uint8_t(0xFF), uint8_t(0x80)}) {
            std::vector<uint8_t> damaged = whole;
            damaged[at] ^= mask;
            object_test::FileLikeStream in(damaged);
            try {
                std::unique_ptr<lobject> back(readObject(in));
                // A refused record comes back as null, and the cast of null is null, so the check
                // is made only for polylines that were read. None may claim more than the four
                // edges written.
                if (auto* poly = dynamic_cast<polyLine*>(back.get())) {
                    EXPECT_LE(poly->numEdges(), 4) << at;
                }
            } catch (const baseIOStream::exception& error) {
                EXPECT_GE(error.getCode(), 0) << at;
            } catch (const std::exception&) {
                // Errors of the header (marker, unknown type) propagate.
            }
        }
    }
}
