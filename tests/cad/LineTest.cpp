// The CAD line: its defaults, neighbours, stored form in every file version,
// edge records, arrow ends, drawing and hits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ArrowRecord.h"
#include "model/FindInfo.h"
#include "model/TaggedObjectStream.h"
#include "model/layerSet.h"
#include "roof/SoffitEdge.h"
#include "roof/roofParms.h"
#include "roof/trussInfo.h"
#include "rooms/roomLine.h"
#include "wall/wPolyEdge.h"
#include "CadStreamBytes.h"
#include "HitTestSupport.h"
#include "PolyLineTestSupport.h"
#include "RecordingContext.h"
#include "common/ReportWatch.h"

using cad_test::Bytes;
using cad_test::CadPart;
using cad_test::cadPart;
using cad_test::RecordingContext;

namespace {

std::vector<uint8_t> writtenInLine(Line& line)
{
    memoryBufferIOStream stream;
    line.write(stream);
    return stream.bytes();
}

// A line record of the newest layout with the given bytes after the CAD part.
std::vector<uint8_t> newestRecord(int flagsA, int spacing, int size, int lineA, int lineB)
{
    CadPart part;
    part.flagsA = flagsA;
    return Bytes()
        .append(cadPart(1537, part))
        .f64(1).f64(2).f64(1).f64(0).f64(5)
        .i16(spacing).i16(size).u8(lineA).u8(lineB)
        .get();
}

// The bytes of a line of the version after its CAD part, for files between
// 945 and 1027: the skipped pair, the record byte, joist values, flag byte A.
std::vector<uint8_t> middleTail(int recordByte, int lineA)
{
    return Bytes().zeros(2).u8(recordByte).i16(0).i16(0).u8(lineA).get();
}

} // namespace

TEST(Line, DefaultsAndKinds)
{
    const Line line;
    EXPECT_EQ(line.getLength(), 0.0);
    EXPECT_EQ(line.getDirection(STARTV).dx, 1.0);
    EXPECT_EQ(line.getDirection(STARTV).dy, 0.0);
    EXPECT_EQ(line.which(), 31);
    EXPECT_EQ(line.getStart(), Location2(0, 0));
    EXPECT_EQ(line.getTag(), 0);
    EXPECT_EQ(line.getUtilityType(), 0);

    struct Case {
        uint8_t flags;
        int32_t name;
    };
    const Case cases[] = {
        {0, 6031},
        {CADObject::kHasArrows, 6243},
        {CADObject::kGableLine | CADObject::kHasArrows, 6242},
        {CADObject::kBearingLine | CADObject::kGableLine, 6241},
        {CADObject::kJoistDirectionLine | CADObject::kBearingLine, 6240},
    };
    for (const Case& c : cases) {
        Line kind;
        kind.setFlags(c.flags);
        EXPECT_EQ(kind.getTypeNameStringId(), c.name) << int(c.flags);
        EXPECT_EQ(kind.getClassNameStringId(), 6031);
    }
}

TEST(Line, NeighboursWrapOnlyOnClosedPolylines)
{
    for (const bool closed : {true, false}) {
        auto poly = poly_test::chain({{0, 0}, {4, 0}, {4, 3}}, closed);
        const std::vector<Line*> edges = poly->getEdges();
        Line* first = edges.front();
        Line* last = edges.back();
        EXPECT_EQ(first->next(ENDV), edges[1]) << closed;
        EXPECT_EQ(edges[1]->next(STARTV), first) << closed;
        EXPECT_EQ(last->next(ENDV), closed ? first : nullptr) << closed;
        EXPECT_EQ(first->next(STARTV), closed ? last : nullptr) << closed;
        EXPECT_EQ(last->nextIndex(ENDV), 0) << closed;
        EXPECT_EQ(first->nextIndex(STARTV), int32_t(edges.size()) - 1) << closed;
    }
    const Line free;
    EXPECT_EQ(free.next(ENDV), nullptr);
    EXPECT_EQ(free.nextIndex(ENDV), -1);
}

TEST(Line, FlagBytesRoundTrip)
{
    struct Case {
        const char* what;
        uint8_t lineFlags;
        uint8_t endFlags;
        int byteA;
        int byteB;
    };
    const Case cases[] = {
        {"both-end arrows", 0, Line::kArrowBothEnds, 0x80, 0x00},
        {"no merge", Line::kNoMerge, 0, 0x08, 0x00},
        {"line flag 2", Line::kLineFlag2, 0, 0x00, 0x04},
        {"all three", Line::kNoMerge | Line::kLineFlag2, Line::kArrowBothEnds, 0x88, 0x04},
        {"flags 0, 1, 3 and 5-7", 0xEB, 0, 0x03 | 0x04 | 0x10 | 0x20 | 0x40, 0x00},
        {"end flags 1 and 2", 0, Line::kEndFlag1 | Line::kEndFlag2, 0x00, 0x03},
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(1, 2), Location2(4, 6)));
        line.setLineFlags(c.lineFlags);
        line.setEndFlags(c.endFlags);
        line.setJoistSpacing(16);
        line.setJoistSize(10);
        const std::vector<uint8_t> bytes = writtenInLine(line);
        ASSERT_GE(bytes.size(), 46u);
        EXPECT_EQ(int(bytes[bytes.size() - 2]), c.byteA) << c.what;
        EXPECT_EQ(int(bytes[bytes.size() - 1]), c.byteB) << c.what;
        // In front of the flag bytes: the 40-byte geometry, then the joist
        // spacing and size.
        const std::vector<uint8_t> middle = Bytes().f64(1).f64(2).f64(0.6).f64(0.8).f64(5).i16(16).i16(10).get();
        EXPECT_TRUE(std::equal(middle.begin(), middle.end(), bytes.end() - 46)) << c.what;

        memoryBufferIOStream stream(bytes);
        Line back;
        back.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.what;
        EXPECT_EQ(int(back.getLineFlags()), int(c.lineFlags)) << c.what;
        EXPECT_EQ(int(back.getEndFlags()), int(c.endFlags)) << c.what;
        EXPECT_EQ(back.getJoistSpacing(), 16);
        EXPECT_EQ(back.getJoistSize(), 10);
        EXPECT_EQ(back.getEndPoint(ENDV), Location2(4, 6)) << c.what;
        EXPECT_EQ(back.getLength(), 5.0);
    }
}

TEST(Line, ReadsLineFlagsOfOlderFiles)
{
    struct Case {
        int32_t version;
        uint32_t legacyWord; // files before 945
        int lineA;           // files from 945 on
        int cadFlagsB;       // the second CAD flag byte (A4-A7 in its low bits)
        uint8_t lineFlags;
        uint8_t endFlags;
    };
    const Case cases[] = {
        {940, 1u << 3, 0, 0, Line::kLineFlag0, 0},
        {940, 1u << 4, 0, 0, Line::kLineFlag1, 0},
        {940, 1u << 5, 0, 0, Line::kCeilingJoists, 0},
        {940, 1u << 16, 0, 0, Line::kNoMerge, 0},
        {940, 1u << 17, 0, 0, 0x20, 0},
        {940, (1u << 3) | (1u << 4) | (1u << 5) | (1u << 16) | (1u << 17), 0, 0, 0x3B, 0},
        // Bits that mean nothing for lines.
        {940, (1u << 6) | (1u << 18), 0, 0, 0, 0},
        // CAD flag bit 5 (legacy word bit 1) gives both end flags.
        {940, 0x0002, 0, 0, 0, Line::kEndFlag1 | Line::kEndFlag2},
        // Flag byte A: line flags 0-1 and 3-7; bit 7 is not yet the arrow flag.
        {1000, 0, 0xFF, 0, 0xFB, 0},
        {1000, 0, 0x08, 0x02, Line::kNoMerge, Line::kEndFlag1 | Line::kEndFlag2},
    };
    for (const Case& c : cases) {
        CadPart part;
        part.legacyWord = c.legacyWord;
        part.flagsB = c.cadFlagsB;
        part.leadingGeometry = Bytes().segment(c.version, 0, 0, 1, 0, 3).get();
        Bytes bytes;
        bytes.append(cadPart(c.version, part));
        if (c.version < 945) {
            bytes.zeros(2).u8(0).i16(0).i16(0);
        } else {
            bytes.append(middleTail(0, c.lineA));
        }
        memoryBufferIOStream stream(bytes.get());
        stream.setVersion(c.version);
        Line line;
        line.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.version << " " << c.legacyWord;
        EXPECT_EQ(int(line.getLineFlags()), int(c.lineFlags)) << c.version << " " << c.legacyWord;
        EXPECT_EQ(int(line.getEndFlags()), int(c.endFlags)) << c.version << " " << c.legacyWord;
        EXPECT_EQ(line.getLength(), 3.0);
    }
}

TEST(Line, JoistLinesWithoutValuesTakeThePlanDefaults)
{
    struct Case {
        int flagsA;
        int spacing;
        int size;
        int wantSpacing;
        int wantSize;
    };
    const Case cases[] = {
        {CADObject::kJoistDirectionLine, 0, 0, 32766, 32766},
        {CADObject::kJoistDirectionLine, 16, 0, 32766, 32766},
        {CADObject::kJoistDirectionLine, 16, 10, 16, 10},
        {0, 0, 0, 0, 0}, // a plain line keeps what it has
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream(newestRecord(c.flagsA, c.spacing, c.size, 0, 0));
        Line line;
        line.read(stream);
        EXPECT_EQ(line.getJoistSpacing(), c.wantSpacing) << c.flagsA << " " << c.spacing;
        EXPECT_EQ(line.getJoistSize(), c.wantSize) << c.flagsA << " " << c.size;
    }
}

// The plan's joist defaults are taken by a joist direction line without
// values of its own, not by an object of a class built on a line (an arc),
// which keeps what was stored.
TEST(Line, OnlyALineItselfTakesTheJoistDefaultsWhenRead)
{
    struct Case {
        const char* name;
        std::unique_ptr<Line> (*make)();
        int wantSpacing;
    };
    const Case cases[] = {
        {"line", [] { return std::make_unique<Line>(pvector(Location2(0, 0), Location2(10, 0))); },
         Line::kJoistDefault},
        {"arc", [] { return std::unique_ptr<Line>(new cirArc(Location2(0, 0), 10.0, 0.0, 1.5, false)); }, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Line> original = c.make();
        original->setFlags(uint8_t(original->getFlags() | CADObject::kJoistDirectionLine));
        original->setJoistSpacing(0);
        original->setJoistSize(0);
        memoryBufferIOStream stream;
        original->write(stream);
        stream.seek(0);
        std::unique_ptr<Line> read = c.make();
        read->read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.name;
        EXPECT_TRUE(read->isJoistDirectionLine()) << c.name;
        EXPECT_EQ(read->getJoistSpacing(), c.wantSpacing) << c.name;
        EXPECT_EQ(read->getJoistSize(), c.wantSpacing) << c.name;
    }
}

TEST(Line, EdgeRecordsOfVersion1000)
{
    testing_support::ReportWatch watch(true);
    Document document;
    auto recordBytes = [](int16_t type) {
        return Bytes().i16(int16_t(0xABCD)).i16(type).get();
    };
    CadPart part;
    part.leadingGeometry = Bytes().segment(1000, 0, 0, 1, 0, 2).get();

    // A wall polygon edge record is attached. Its body in files of this
    // version: the offset in fine increments, the old flag word and eight
    // spare words.
    {
        const std::vector<uint8_t> edgeBody = Bytes().i16(4).i16(1).append(std::vector<uint8_t>(16, 0)).get();
        memoryBufferIOStream stream(
            Bytes().append(cadPart(1000, part)).append(middleTail(1, 0)).append(recordBytes(220)).append(edgeBody).get());
        stream.setVersion(1000);
        stream.setDocument(&document);
        Line line;
        line.read(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(line.getUtilityType(), utility::kWallPolyEdge);
        ASSERT_NE(line.getUtility(), nullptr);
        EXPECT_EQ(line.getUtility()->getOwnerObject(), &line);
    }
    EXPECT_EQ(watch.count("272011607"), 0);

    // Another object where the record should be: a free object holding
    // nothing.
    memoryBufferIOStream stream(Bytes()
                                    .append(cadPart(1000, part))
                                    .append(middleTail(1, 0))
                                    .append(recordBytes(288))
                                    .append(std::vector<uint8_t>(1 + 6 * 8, 0))
                                    .get());
    stream.setVersion(1000);
    stream.setDocument(&document);
    Line line;
    try {
        line.read(stream);
        FAIL() << "no stream error";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(watch.count("272011607"), 1);
    EXPECT_EQ(line.getUtility(), nullptr);
}

TEST(Line, CutShortRecordsFailWithReadPastEnd)
{
    const std::vector<uint8_t> whole = newestRecord(0, 16, 10, 0, 0);
    for (size_t keep : {size_t(3), whole.size() - 46, whole.size() - 20, whole.size() - 1}) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(keep));
        memoryBufferIOStream stream(cut);
        Line line;
        try {
            line.read(stream);
            FAIL() << "no stream error at " << keep;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd) << keep;
        }

        // Through the tagged reader no half-read object is left; without a
        // record length the error reaches the caller.
        const std::vector<uint8_t> framed = Bytes().i16(int16_t(0xABCD)).i16(31).append(cut).get();
        memoryBufferIOStream tagged(framed);
        try {
            delete readObject(tagged, true);
            FAIL() << "no stream error through the tagged reader at " << keep;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd) << keep;
        }
    }
    memoryBufferIOStream stream(Bytes().i16(int16_t(0xABCD)).i16(31).append(whole).get());
    std::unique_ptr<lobject> object(readObject(stream, true));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<Line&>(*object).getJoistSpacing(), 16);
}

// A line read from a buffered stream, which hands over a record's fixed
// values in one run, and from a byte-wise one, which reads them one at a
// time, comes out the same, and a record cut anywhere fails alike.
TEST(Line, EveryStoredFieldReadsAlikeFromABufferedAndAByteWiseStream)
{
    Line original(pvector(Location2(3.5, -2.25), Vector2(0.6, 0.8, 12.5)));
    original.setPictureIndex(70001);
    original.setLineStyle(-3);
    original.setColor(rgbColor(10, 20, 30));
    original.setLineWeight(517);
    original.setLayerId(LayerID(123456));
    original.setLayerNumber(1, true);
    original.setFlags(0xA4);
    original.setFlags2(0xD3);
    std::vector<uint8_t> bytes = writtenInLine(original);
    // A stored direction that is no number and a negative length are
    // mended the same way by either reader.
    std::vector<uint8_t> damaged = bytes;
    const size_t geometry = bytes.size() - 6 - 5 * sizeof(double);
    double storedX = 0.0;
    std::memcpy(&storedX, bytes.data() + geometry, sizeof storedX);
    ASSERT_EQ(storedX, 3.5) << "the geometry ends 6 bytes before the record does";
    const double nan = std::nan("");
    const double negative = -4.0;
    std::memcpy(damaged.data() + geometry + 16, &nan, sizeof nan);
    std::memcpy(damaged.data() + geometry + 32, &negative, sizeof negative);

    for (const std::vector<uint8_t>* record : {&bytes, &damaged}) {
        Line buffered;
        memoryBufferIOStream window(*record);
        buffered.read(window);
        EXPECT_EQ(window.remaining(), 0u);
        std::vector<uint8_t> copy = *record;
        buffIOStream byteWise(copy.data(), int32_t(copy.size()), kVersionNewest, baseIOStream::kAccessRead);
        Line single;
        single.read(byteWise);
        EXPECT_EQ(byteWise.remaining(), 0u);
        for (const Line* line : {&buffered, &single}) {
            EXPECT_EQ(line->getPictureIndex(), 70001);
            EXPECT_EQ(line->getLineStyle(), -3);
            EXPECT_EQ(line->getColor(), rgbColor(10, 20, 30));
            EXPECT_EQ(line->getLineWeight(), 517);
            LayerID layer;
            line->getLayerId(layer);
            EXPECT_EQ(layer.value(), 123456);
            EXPECT_EQ(line->getLayerNumber(), 1);
            EXPECT_EQ(line->getFlags(), 0xA4);
            EXPECT_EQ(line->getFlags2(), 0xD3);
            EXPECT_EQ(line->getBox().getStart(), Location2(3.5, -2.25));
            if (record == &bytes) {
                EXPECT_EQ(line->getBox().getVector().dx, 0.6);
                EXPECT_EQ(line->getBox().getVector().dy, 0.8);
                EXPECT_EQ(line->getBox().getVector().length, 12.5);
            } else {
                EXPECT_EQ(line->getBox().getVector().dx, -1.0);
                EXPECT_EQ(line->getBox().getVector().dy, 0.0);
                EXPECT_EQ(line->getBox().getVector().length, 4.0);
            }
        }
    }

    for (size_t keep = 0; keep < bytes.size(); ++keep) {
        std::vector<int> codes;
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(keep));
        memoryBufferIOStream window(cut);
        buffIOStream byteWise(cut.data(), int32_t(cut.size()), kVersionNewest, baseIOStream::kAccessRead);
        for (baseIOStream* stream : {static_cast<baseIOStream*>(&window), static_cast<baseIOStream*>(&byteWise)}) {
            Line line;
            try {
                line.read(*stream);
                codes.push_back(-1);
            } catch (const baseIOStream::exception& error) {
                codes.push_back(error.getCode());
            }
        }
        EXPECT_EQ(codes, (std::vector<int>{baseIOStream::kReadPastEnd, baseIOStream::kReadPastEnd})) << keep;
    }
}

TEST(Line, EdgeRecordOperations)
{
    Line line(pvector(Location2(0, 0), Location2(3, 0)));
    EXPECT_EQ(line.getUtilityType(), 0);
    EXPECT_NE(line.getWallPolyEdgeOrDefault(), nullptr);
    EXPECT_EQ(line.getWallPolyEdgeOrDefault()->getOwnerObject(), &line);
    EXPECT_EQ(line.getUtility(), nullptr) << "the shared record is not attached";
    EXPECT_EQ(line.getRoomLineOrDefault().getUtilityType(), utility::kRoomLine);

    roomLine& room = line.getOrCreateRoomLine();
    EXPECT_EQ(&line.getRoomLineOrDefault(), &room);
    EXPECT_NE(line.getWallPolyEdgeOrDefault(), nullptr);
    EXPECT_NE(static_cast<utility*>(line.getWallPolyEdgeOrDefault()), line.getUtility());

    wPolyEdge& wall = line.getOrCreateWallPolyEdge();
    EXPECT_EQ(line.getUtilityType(), utility::kWallPolyEdge);
    EXPECT_EQ(line.getUtility(), &wall);
    EXPECT_EQ(wall.getOwnerObject(), &line);
    EXPECT_EQ(line.getWallPolyEdgeOrDefault(), &wall);

    delete line.setUtility(new trussInfo);
    EXPECT_EQ(line.getUtilityType(), utility::kTrussInfo);
    line.dropUtility();
    EXPECT_EQ(line.getUtilityType(), 0);

    SoffitEdge* soffit = SoffitEdge::of(line);
    EXPECT_EQ(line.getUtilityType(), utility::kSoffitEdge);
    EXPECT_EQ(SoffitEdge::of(line), soffit);
}

TEST(Line, AssignmentFoldsLineFlagTwoIntoOne)
{
    struct Case {
        uint8_t source;
        uint8_t target;
        uint8_t result;
    };
    const Case cases[] = {
        {Line::kLineFlag2, 0, Line::kLineFlag1 | Line::kLineFlag2},
        {Line::kLineFlag1, 0, Line::kLineFlag1},
        {0, Line::kLineFlag1, 0},
        {0, 0xC0, 0xC0},               // flags 6 and 7 stay
        {0x3D, 0, 0x3F},
    };
    for (const Case& c : cases) {
        Line source(pvector(Location2(0, 0), Location2(1, 1)));
        source.setLineFlags(c.source);
        source.setEndFlags(Line::kArrowBothEnds | Line::kEndFlag1);
        Line target;
        target.setLineFlags(c.target);
        target = source;
        EXPECT_EQ(int(target.getLineFlags()), int(c.result)) << int(c.source) << " " << int(c.target);
        EXPECT_EQ(int(target.getEndFlags()), int(Line::kArrowBothEnds | Line::kEndFlag1));
        EXPECT_EQ(target.getEndPoint(ENDV), Location2(1, 1));
    }
}

TEST(Line, ArrowsWithoutRecordAnswerThePlanDefaults)
{
    Document document;
    auto info = std::make_unique<genPlanInfo>(&document);
    ArrowDefaults defaults;
    defaults.kind = 13;
    defaults.size = 40;
    defaults.colour = byLayerColor(rgbColor(1, 2, 3), false);
    info->setArrowDefaults(defaults);
    document.setGenInfo(std::move(info));
    plan floorPlan(&document);
    const basePlan* planPtr = &floorPlan;

    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_EQ(line.getArrowKind(planPtr), 13);
    EXPECT_EQ(line.getArrowSize(planPtr), 40);
    EXPECT_EQ(line.getArrowColor(planPtr), defaults.colour);
    EXPECT_EQ(line.getArrowKind(nullptr), 11);
    EXPECT_EQ(line.getArrowSize(nullptr), 5 * gStepsPerInch);
    EXPECT_FALSE(line.getArrowFlag());
    EXPECT_FALSE(line.getEndAttachment().isAttached());
    EXPECT_FALSE(line.getStartAttachment().isAttached());
    line.setArrowKind(20);
    line.setArrowSize(99);
    line.setArrowFlag(true);
    EXPECT_EQ(line.getArrowKind(planPtr), 13);
    EXPECT_EQ(line.getArrowSize(planPtr), 40);
    EXPECT_FALSE(line.getArrowFlag());
    line.setArrowBothEnds(true);
    EXPECT_TRUE(line.getArrowBothEnds());

    line.setHasArrows(true, planPtr);
    ASSERT_NE(line.getEndRecord(), nullptr);
    EXPECT_TRUE(line.hasArrows());
    EXPECT_EQ(line.getArrowKind(nullptr), 13) << "the record took the plan's kind";
    line.setArrowKind(int16_t(0x0114));
    EXPECT_EQ(line.getArrowKind(nullptr), 0x14) << "the low 8 bits";
    line.setArrowFlag(true);
    EXPECT_TRUE(line.getArrowFlag());
    line.setHasArrows(false, planPtr);
    EXPECT_EQ(line.getEndRecord(), nullptr);
    EXPECT_FALSE(line.hasArrows());

    // A default kind the painter does not draw becomes 11.
    defaults.kind = 200;
    document.getGenInfo()->setArrowDefaults(defaults);
    EXPECT_EQ(line.getDefaultArrowKind(planPtr), 11);
}

TEST(Line, ArrowKindsOfOldFilesAreRenumbered)
{
    struct Case {
        int32_t version;
        int stored;
        int kind;
    };
    const Case cases[] = {{334, 5, 7}, {334, 1, 1}, {334, 255, 255}, {334, 2, 3}, {334, 4, 5}, {335, 5, 5}};
    for (const Case& c : cases) {
        CadPart part;
        part.flagsA = 0x02; // the legacy attribute byte's arrow bit
        part.leadingGeometry = Bytes().segment(c.version, 0, 0, 1, 0, 2).get();
        const std::vector<uint8_t> bytes = Bytes()
                                               .append(cadPart(c.version, part))
                                               .i16(c.stored).i16(80).u8(0x01).u8(0).u8(0).u8(0).u8(0)
                                               .i32(0)             // the legacy polyline word
                                               .zeros(2).u8(0)     // skipped pair, record byte
                                               .i16(0).i16(0)      // joist values
                                               .get();
        memoryBufferIOStream stream(bytes);
        stream.setVersion(c.version);
        Line line;
        line.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.version << " " << c.stored;
        ASSERT_NE(line.getEndRecord(), nullptr);
        EXPECT_EQ(line.getArrowKind(nullptr), c.kind) << c.version << " " << c.stored;
    }
}

TEST(Line, ArrowSizeScales)
{
    struct Case {
        int16_t size;
        double factor;
        int16_t result;
    };
    const Case cases[] = {{32766, 2.0, 32766}, {80, 2.0, 160}, {80, 0.5, 40}, {7, 0.5, 4}};
    for (const Case& c : cases) {
        Line line(pvector(Location2(1, 1), Location2(2, 1)));
        line.setHasArrows(true, nullptr);
        line.setArrowSize(c.size);
        line.scale(Location2(0, 0), c.factor, 0.0);
        EXPECT_EQ(line.getArrowSize(nullptr), c.result) << c.size << " x " << c.factor;
        EXPECT_DOUBLE_EQ(line.getLength(), c.factor);
        EXPECT_DOUBLE_EQ(line.getStart().x, c.factor);
    }
}

TEST(Line, ArrowheadsOnlyAtTheOpenEndsOfAChain)
{
    // Tips are where arrowhead strokes start; the edges are drawn too.
    auto tipsDrawn = [](polyLine& poly) {
        RecordingContext context;
        for (Line* edge : poly.getEdges()) {
            edge->setHasArrows(true, nullptr);
            edge->setArrowBothEnds(true);
            edge->setArrowSize(int16_t(2 * gStepsPerInch));
            edge->drawObject(context);
        }
        std::vector<Location2> tips;
        for (const auto& call : context.lines) {
            const double length = call.from.distanceTo(call.to);
            const bool isEdge = std::fabs(length - 4.0) < 1e-9 || std::fabs(length - 3.0) < 1e-9 ||
                                std::fabs(length - 5.0) < 1e-9;
            if (!isEdge) {
                tips.push_back(call.from);
            }
        }
        return tips;
    };
    auto open = poly_test::chain({{0, 0}, {4, 0}, {4, 3}}, false);
    const std::vector<Location2> tips = tipsDrawn(*open);
    ASSERT_EQ(tips.size(), 4u) << "two strokes at each open end";
    EXPECT_EQ(tips[0], Location2(0, 0)) << "the first edge at its start";
    EXPECT_EQ(tips[1], Location2(0, 0));
    EXPECT_EQ(tips[2], Location2(4, 3)) << "the second edge at its end";
    EXPECT_EQ(tips[3], Location2(4, 3));

    auto closed = poly_test::chain({{0, 0}, {4, 0}, {4, 3}}, true);
    EXPECT_TRUE(tipsDrawn(*closed).empty());
}

TEST(Line, ArrowheadPointsAlongTheLine)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    line.setHasArrows(true, nullptr);
    line.setArrowSize(int16_t(2 * gStepsPerInch));
    RecordingContext context;
    line.drawObject(context);
    ASSERT_EQ(context.lines.size(), 3u);
    EXPECT_EQ(context.lines[0].from, Location2(0, 0));
    EXPECT_EQ(context.lines[0].to, Location2(10, 0));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(context.lines[i].from, Location2(10, 0));
        EXPECT_LT(context.lines[i].to.x, 10.0) << "the head opens back along the line";
        EXPECT_NEAR(context.lines[i].from.distanceTo(context.lines[i].to), 2.0 * gRoundUnitsPerInch, 1e-12);
    }
    EXPECT_NEAR(context.lines[1].to.y, -context.lines[2].to.y, 1e-12);
}

TEST(Line, HitStatus)
{
    struct Case {
        Location2 point;
        double distance;
        int16_t status;
    };
    // A line of length 10 along +x; the pick tolerance is 1.
    const Case cases[] = {
        {{5, 0.5}, -0.5, 2},   // beside the middle, within the tolerance but far from both ends
        {{5, -0.5}, 0.5, 2},   // the other side
        {{0.5, 0.5}, -0.5, 0}, // near the start
        {{9.5, 0.2}, -0.2, 1}, // near the end
        {{12, 0.5}, -2.0, 3},  // beyond the end by more than the tolerance
        {{-0.5, 0.25}, -0.5, 0}, // just before the start
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(0, 0), Location2(10, 0)));
        const FindInfoResult result = cad_test::measureHit(line, c.point, 1.0);
        EXPECT_NEAR(result.mDistance, c.distance, 1e-12) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(result.mPart, c.status) << c.point.x << ", " << c.point.y;
    }
}

TEST(Line, BeyondAnEndTheNeighbourMayGiveTheSign)
{
    auto poly = poly_test::chain({{0, 0}, {10, 0}, {10, -10}}, false);
    Line& first = *poly->getEdges().front();
    // Beyond the first edge's end, right of it by 0.5 but left of the second
    // edge by 3: the larger side distance gives the sign.
    const FindInfoResult result = cad_test::measureHit(first, Location2(13, -0.5), 1.0);
    EXPECT_LT(result.mDistance, -3.0);
    EXPECT_GT(result.mDistance, -3.0 - 1e-12);
    EXPECT_EQ(result.mPart, 3);

    // Without a neighbour the line's own side decides.
    Line alone(pvector(Location2(0, 0), Location2(10, 0)));
    const FindInfoResult own = cad_test::measureHit(alone, Location2(13, -0.5), 1.0);
    EXPECT_GT(own.mDistance, 3.0);
}

TEST(Line, RectangleHits)
{
    struct Case {
        Location2 a;
        Location2 b;
        double minX, minY, maxX, maxY;
        int16_t kind;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 4, -1, 6, 1, 0, true},   // crossing, no end inside
        {{0, 0}, {10, 10}, 6, 0, 9, 3, 0, false},  // within the bounds, not crossing
        {{0, 0}, {10, 10}, 4, 3, 6, 5, 0, true},   // crossing the diagonal
        {{0, 0}, {10, 0}, -1, -1, 1, 1, 0, true},  // the start inside
        {{0, 0}, {10, 0}, 4, 1, 6, 2, 0, false},   // beside
        {{0, 0}, {10, 0}, -1, -1, 11, 1, 1, true}, // enclosed
        {{0, 0}, {10, 0}, 4, -1, 6, 1, 1, false},  // not enclosed
    };
    TovelView view;
    for (const Case& c : cases) {
        Line line(pvector(c.a, c.b));
        BoundingBox box;
        box.extendXY(Location2(c.minX, c.minY));
        box.extendXY(Location2(c.maxX, c.maxY));
        EXPECT_EQ(line.hitTest(view, box, c.kind), c.hit) << c.minX << " " << c.minY << " kind " << c.kind;
    }
}

TEST(Line, JoistLabelShowsThePlanFramingValues)
{
    UnitSystemGuard imperial(false);
    Document document;
    genPlanInfo info(&document);
    FramingDefaults framing;
    framing.floorJoistWidth = 1.5;
    framing.floorJoistDepth = 9.25;
    framing.floorJoistSpacing = 16;
    framing.ceilingJoistWidth = 1.5;
    framing.ceilingJoistDepth = 5.5;
    framing.ceilingJoistSpacing = 24;
    info.setFramingDefaults(1, framing);

    struct Case {
        uint8_t lineFlags;
        int16_t spacing;
        int16_t size;
        const char* label;
    };
    const Case cases[] = {
        {0, 32766, 32766, "2x10 joists 16\" OC"},
        {Line::kCeilingJoists, 32766, 32766, "2x6 joists 24\" OC"},
        {0, 12, 32766, "2x10 joists 12\" OC"},
        {0, 32766, 12, "2x12 joists 16\" OC"},
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(0, 0), Location2(100, 0)));
        line.setFlags(CADObject::kJoistDirectionLine);
        line.setLineFlags(c.lineFlags);
        line.setJoistSpacing(c.spacing);
        line.setJoistSize(c.size);
        EXPECT_EQ(line.getJoistLabel(&info, 1), c.label);
    }
    Line plain;
    double width = -1;
    double depth = -1;
    double spacing = -1;
    EXPECT_EQ(plain.getJoistInfo(&info, 1, width, depth, spacing), 0);
    EXPECT_EQ(width + depth + spacing, 0.0);
}

TEST(Line, DimensionMarks)
{
    Document document;
    dimenLine dimension(&document, nullptr);
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    struct Case {
        pvector base;
        std::vector<int16_t> kinds;
    };
    const Case cases[] = {
        {pvector(Location2(2, 0), Location2(5, 0)), {4}},             // along the line
        {pvector(Location2(2, 3), Location2(5, 3)), {104, 105}},      // parallel, apart
        {pvector(Location2(2, -1), Location2(2, 5)), {104, 105}},     // across
    };
    for (const Case& c : cases) {
        dimension.setBaseSegment(c.base);
        std::vector<dimenMark> marks;
        line.getDimensionMarks(dimension, marks);
        ASSERT_EQ(marks.size(), c.kinds.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].kind, c.kinds[i]);
            EXPECT_EQ(marks[i].object, &line);
        }
    }
    EXPECT_EQ(line.getDimensionPoint(4), Location2(0, 0));
    EXPECT_EQ(line.getDimensionPoint(104), Location2(0, 0));
    EXPECT_EQ(line.getDimensionPoint(105), Location2(10, 0));
    dimension.setBaseSegment(pvector(Location2(-5, 3), Location2(20, 3)));
    EXPECT_DOUBLE_EQ(line.distanceToDimensionPoint(dimension, 105), 3.0);
}

TEST(Line, ToggleRunsTheLineTheOtherWay)
{
    Line line(pvector(Location2(1, 1), Location2(4, 5)));
    EXPECT_TRUE(line.toggle(0));
    EXPECT_EQ(line.getEndPoint(STARTV), Location2(4, 5));
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(1, 1));
    EXPECT_DOUBLE_EQ(line.getLength(), 5.0);
}

TEST(Line, TransformsCarryTheGeometry)
{
    Line line(pvector(Location2(1, 1), Location2(3, 1)));
    line.moveBy(Vector2(2, 3));
    EXPECT_EQ(line.getStart(), Location2(3, 4));
    line.scale(Location2(0, 0), 2.0, 3.0);
    EXPECT_EQ(line.getStart(), Location2(6, 12));
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(10, 12));
    line.scale(Location2(0, 0), -1.0, 0.0);
    EXPECT_EQ(line.getStart(), Location2(-6, -12));
    EXPECT_DOUBLE_EQ(line.getLength(), 4.0);
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(-10, -12)) << "a negative factor reverses the direction";
    line.mirror(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_EQ(line.getStart(), Location2(-6, 12));
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(-10, 12));

    Line shortLine(pvector(Location2(0, 0), Location2(1e-8, 0)));
    RecordingContext context;
    shortLine.drawSelected(context, 0);
    EXPECT_TRUE(context.lines.empty());
}

TEST(Line, SnapGeometry)
{
    struct Case {
        int32_t kind;
        Location2 point;
        bool found;
        Location2 result;
        size_t extensions;
    };
    // A line from (0, 0) to (10, 0); the snap radius is 1.
    const Case cases[] = {
        {0, {9.5, 0.5}, true, {10, 0}, 1},
        {0, {0.2, -0.2}, true, {0, 0}, 1},
        {0, {5, 0}, false, {}, 0},
        {1, {5.3, 0.4}, true, {5, 0}, 1},
        {1, {7, 0}, false, {}, 0},
        {17, {3, 0.5}, true, {3, 0}, 0},
        {17, {-0.5, 0.5}, true, {0, 0}, 0}, // clamped to the line
        {17, {3, 2}, false, {}, 0},
        {2, {5, 0}, false, {}, 0},          // no centre on a line
    };
    const Line line(pvector(Location2(0, 0), Location2(10, 0)));
    for (const Case& c : cases) {
        SnapExtensionList extensions;
        Location2 result(-1, -1);
        EXPECT_EQ(line.getSnapGeometry(c.kind, c.point, 1.0, extensions, result), c.found)
            << c.kind << " " << c.point.x;
        if (c.found) {
            EXPECT_EQ(result, c.result) << c.kind << " " << c.point.x;
        }
        EXPECT_EQ(extensions.size(), c.extensions) << c.kind << " " << c.point.x;
    }
}

TEST(Line, TypeLayers)
{
    struct Case {
        uint8_t flags;
        int32_t layer;
    };
    const Case cases[] = {{CADObject::kGableLine, 8}, {CADObject::kBearingLine, 6}, {CADObject::kJoistDirectionLine, 6}};
    for (const Case& c : cases) {
        Line line;
        line.setFlags(c.flags);
        LayerID id;
        line.getTypeLayerId(id);
        EXPECT_EQ(id.value(), c.layer) << int(c.flags);
    }
    Line plain;
    LayerID plainLayer;
    plain.getTypeLayerId(plainLayer);
    auto poly = poly_test::chain({{0, 0}, {4, 0}, {4, 3}}, false);
    Line& edge = *poly->getEdges().front();
    edge.setFlags(CADObject::kGableLine);
    LayerID edgeLayer;
    edge.getTypeLayerId(edgeLayer);
    LayerID polyLayer;
    poly->getTypeLayerId(polyLayer);
    EXPECT_EQ(edgeLayer.value(), polyLayer.value()) << "an edge takes its polyline's";
}

TEST(Line, StructuralLinesInvalidateTheRooms)
{
    struct Case {
        uint8_t flags;
        uint32_t roofFlags;
        uint8_t switchByte;
        int32_t rooms;
        int32_t fascia;
    };
    const Case cases[] = {
        {CADObject::kGableLine, roofParms::kAutoRebuildRoofs, 0, 1, 1},
        {CADObject::kGableLine, 0, 1, 0, 0},
        {CADObject::kBearingLine, 0, 1, 1, 0},
        {CADObject::kJoistDirectionLine, 0, 1, 1, 0},
        {CADObject::kJoistDirectionLine, roofParms::kAutoRebuildRoofs, 0, 0, 0},
        {0, roofParms::kAutoRebuildRoofs, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Document document;
        document.getRoofParms().setFlagWord(c.roofFlags);
        document.getRoofParms().setAuxByte1(c.switchByte);
        Line line(pvector(Location2(0, 0), Location2(5, 0)));
        line.setFlags(c.flags);
        line.setDocument(document);
        line.update();
        EXPECT_EQ(document.getRoomInvalidations(), c.rooms) << int(c.flags);
        EXPECT_EQ(document.getFasciaInvalidations(), c.fascia) << int(c.flags);
        line.releaseIdentity();
    }
}
