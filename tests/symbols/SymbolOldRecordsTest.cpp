// Library symbols of the oldest records and of old symbol library files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/PlainDrawingContext.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "symbols/OldSymbolRecord.h"
#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

using old_symbol_record::OldRecord;
using testing_support::ByteBuilder;

namespace {

std::unique_ptr<baseSymbol> readOld(const OldRecord& record, Document* document = nullptr)
{
    auto symbol = std::make_unique<baseSymbol>(document);
    symbol->setFixtureRecord(record.fixture);
    memoryBufferIOStream in(record.bytes());
    in.setVersion(record.version);
    symbol->read(in);
    EXPECT_EQ(in.remaining(), 0u);
    return symbol;
}

// An old symbol library with one symbol of one triangle.
void writeOldLibrary(const std::filesystem::path& file, const std::string& entryName)
{
    ByteBuilder b;
    b.i16(1).zeros(10);
    std::string name8 = entryName;
    name8.resize(8, '\0');
    for (char c : name8) {
        b.u8(uint8_t(c));
    }
    b.i32(24);
    // The mesh record: its length, then the face count where a record type
    // would stand, two unused words and ten unused bytes.
    b.i16(18).i16(1).i16(0).i16(0).zeros(10);
    // The face record: length, corner count, edge flags, material bytes,
    // projection, face flags, float corners and short neighbours.
    b.i16(52).i16(3).u16(7).u8(2).u8(0).u8(8).u8(0);
    const float corners[9] = {0, 0, 0, 10, 0, 0, 0, 5, 0};
    for (float c : corners) {
        b.f32(c);
    }
    b.i16(-1).i16(-1).i16(-1);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data.data()), std::streamsize(b.data.size()));
}

} // namespace

TEST(SymbolOldRecords, FixtureRecordsKindsAndCornerSinks)
{
    UnitSystemGuard imperial(false);
    OldRecord record;
    record.subtype = 120;
    std::unique_ptr<baseSymbol> symbol = readOld(record);
    EXPECT_EQ(symbol->getSymbolKind(), 1);
    EXPECT_EQ(symbol->getSubtype(), 120);
    EXPECT_EQ(symbol->getName(), "Kitchen Sink");
    EXPECT_EQ(symbol->getDimension(0), 24.0);
    EXPECT_EQ(symbol->getPlanRotation(), 180.0);
    EXPECT_EQ(symbol->getBlockIndex(), 3);
    EXPECT_EQ(symbol->getMaterials(), std::vector<int32_t>(8, -32768));
    ASSERT_NE(symbol->getOldFixtureInfo(), nullptr);
    EXPECT_EQ(symbol->getOldFixtureInfo()->libraryFileName, "KITCHEN");
    EXPECT_EQ(symbol->getOldFixtureInfo()->symbolName, "SINK1");

    record.subtype = 0;
    record.symbolName = "crnktsnk";
    EXPECT_EQ(readOld(record)->getSymbolFlags() & baseSymbol::kCornerSink, baseSymbol::kCornerSink);
    record.kind = 1;
    record.subtype = 120;
    EXPECT_EQ(readOld(record)->getSymbolFlags() & baseSymbol::kCornerSink, 0u);

    // The elevation kept the top: 30 inches high, top at 40.
    record.kind = 0;
    record.subtype = 0;
    record.elevation = 40 * 16;
    EXPECT_EQ(readOld(record)->getElevationSteps(), 10 * 16);

    // A damaged height, the lowest one a step count holds, would carry the
    // elevation past the largest number: it keeps the largest instead of
    // wrapping to a depth far below the floor.
    record.elevation = 32767;
    record.height = -134217728.0f;
    EXPECT_EQ(readOld(record)->getElevationSteps(), INT32_MAX);
}

TEST(SymbolOldRecords, OtherRecordsBefore171And177)
{
    UnitSystemGuard imperial(false);
    OldRecord record;
    record.fixture = false;
    record.version = 150;
    std::unique_ptr<baseSymbol> symbol = readOld(record);
    EXPECT_EQ(symbol->getElevationSteps(), 0);
    EXPECT_FALSE(symbol->getSymbolColor().isByLayer());
    EXPECT_EQ(symbol->getSymbolFlags() & 0x10000u, 0x10000u);
    ASSERT_NE(symbol->getPendingMaterials(), nullptr);
    for (int16_t number : *symbol->getPendingMaterials()) {
        EXPECT_EQ(number, -32768);
    }
    EXPECT_EQ(symbol->getStretchCount(0), 1);
    EXPECT_EQ(symbol->getStretchNumber(0, 0), 32);

    record.version = 250;
    symbol = readOld(record);
    EXPECT_EQ(symbol->getSymbolFlags(), 0x10u | 0x20000u) << "the second option word moves up";
    EXPECT_EQ((*symbol->getPendingMaterials())[7], 8);
}

TEST(SymbolOldRecords, OldLibraryFilesAreBareNamesInTheDataFolder)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("old-libraries");
    writeOldLibrary(folder / "Old-Libraries" / "KITCHEN.L3A", "CHAIR");
    writeOldLibrary(folder / "outside.L3A", "CHAIR");
    testing_support::ProgramFolderGuard programFolder(folder.string() + "/");

    EXPECT_EQ(baseSymbol::findOldLibraryFile("KITCHEN", 0), (folder / "Old-Libraries" / "KITCHEN.L3A").string());
    EXPECT_EQ(baseSymbol::findOldLibraryFile("kitchen", 0), (folder / "Old-Libraries" / "KITCHEN.L3A").string())
        << "names from other systems differ in case";
    for (const char* name : {"../outside", "..\\outside", "/etc/passwd", "C:KITCHEN", "sub/KITCHEN", "", ".."}) {
        EXPECT_EQ(baseSymbol::findOldLibraryFile(name, 0), "") << name;
    }
    EXPECT_EQ(baseSymbol::findOldLibraryFile("KITCHEN", 8), "");
    EXPECT_EQ(baseSymbol::findOldLibraryFile("KITCHEN", -1), "");
    EXPECT_EQ(baseSymbol::findOldLibraryFile("KITCHEN", 1), "") << "another kind's extension";

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol chair(&document);
    const sym3DDxf* mesh = chair.getOldLibraryMesh("KITCHEN", "chair", 0);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->mFaces.size(), 1u);
    EXPECT_EQ(mesh->mFaces[0].mVertices[1].x, 10.0);
    EXPECT_EQ(mesh->mFaces[0].mMaterialIndex, 1);
    EXPECT_EQ(mesh->mFaces[0].mProjection, 8);
    EXPECT_GE(chair.getGeometryIndex(), 0);
    baseSymbol second(&document);
    EXPECT_EQ(second.getOldLibraryMesh("KITCHEN", "CHAIR", 0), mesh) << "read once per document";
    EXPECT_EQ(document.getGenInfo()->getSymbolDxfMap().size(), 1u);
    EXPECT_EQ(second.getOldLibraryMesh("KITCHEN", "TABLE", 0), nullptr) << "no entry of that name";
}

TEST(SymbolOldRecords, MissingOldLibraryKeepsItsReferenceThroughSaving)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("old-libraries-missing");
    testing_support::ProgramFolderGuard programFolder(folder.string() + "/");
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol symbol(&document);
    auto ref = std::make_unique<baseSymbol::OldLibraryRef>();
    ref->libraryFileName = "GONE";
    ref->symbolName = "LAMP";
    ref->kindIndex = 4;
    symbol.setOldLibraryRef(std::move(ref));
    EXPECT_EQ(symbol.getMesh(false), nullptr);
    ASSERT_NE(symbol.getOldLibraryRef(), nullptr);

    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    symbol.write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    baseSymbol back(&document);
    back.read(in);
    EXPECT_EQ(back.getGeometryIndex(), -1);
    ASSERT_NE(back.getOldLibraryRef(), nullptr);
    EXPECT_EQ(back.getOldLibraryRef()->libraryFileName, "GONE");
    EXPECT_EQ(back.getOldLibraryRef()->kindIndex, 4);
}

namespace {

// Counts what the fixture drawing asks of a context.
class CountingContext : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& a, const Location2& b) override { lines.emplace_back(a, b); }
    void drawArc(const Location2& centre, double radius, const Location2&, const Location2&, bool) override
    {
        arcs.emplace_back(centre, radius);
    }
    void drawCircle(const circleRecord& circle) override { circles.emplace_back(circle.centre, circle.radius); }
    std::vector<std::pair<Location2, Location2>> lines;
    std::vector<std::pair<Location2, double>> arcs;
    std::vector<std::pair<Location2, double>> circles;
};

ByteBuilder& fixtureRecord(ByteBuilder& b, int16_t opcode, std::vector<float> floats)
{
    b.i16(int16_t(5 + 4 * floats.size())).i16(opcode).u8(0);
    for (float f : floats) {
        b.f32(f);
    }
    return b;
}

} // namespace

TEST(SymbolOldRecords, FixtureDrawingDataIsNegatedAndEndsWhereItMust)
{
    ByteBuilder b;
    fixtureRecord(b, 31, {1, 2, 3, 4});
    fixtureRecord(b, 35, {5, 6, 0.2f});
    fixtureRecord(b, 35, {5, 6, 2.0f});
    fixtureRecord(b, 40, {1, 0, 0, 1, 0, 0, 1});
    fixtureRecord(b, 50, {1, 2, 3, 4});
    fixtureRecord(b, 31, {9, 9, 9, 9});
    CountingContext context;
    EXPECT_EQ(baseSymbol::drawFixtureData(context, b.data), 3);
    ASSERT_EQ(context.lines.size(), 1u) << "opcode 50 ends the drawing";
    EXPECT_EQ(context.lines[0].first.x, -1.0);
    EXPECT_EQ(context.lines[0].second.y, -4.0);
    ASSERT_EQ(context.circles.size(), 1u) << "a circle of radius 0.2 draws nothing";
    EXPECT_EQ(context.circles[0].first.x, -5.0);
    EXPECT_EQ(context.circles[0].second, 2.0);
    ASSERT_EQ(context.arcs.size(), 1u);
    EXPECT_EQ(context.arcs[0].second, 1.0);

    // A length of zero, a record longer than the data, and a cut record end it.
    for (size_t cut = 1; cut < 21; ++cut) {
        ByteBuilder line;
        fixtureRecord(line, 31, {1, 2, 3, 4});
        line.data.resize(line.data.size() - cut);
        CountingContext cutContext;
        EXPECT_EQ(baseSymbol::drawFixtureData(cutContext, line.data), 0) << cut;
    }
    ByteBuilder zero;
    zero.i16(0).i16(31).u8(0);
    fixtureRecord(zero, 31, {1, 2, 3, 4});
    CountingContext zeroContext;
    EXPECT_EQ(baseSymbol::drawFixtureData(zeroContext, zero.data), 0);
    // Nothing past 2,048 bytes is read.
    ByteBuilder many;
    for (int i = 0; i < 200; ++i) {
        fixtureRecord(many, 31, {1, 2, 3, 4});
    }
    CountingContext manyContext;
    EXPECT_EQ(baseSymbol::drawFixtureData(manyContext, many.data), 2048 / 21);
}

namespace {

// A record file of old fixtures, each followed by its drawing data and, in
// the versions that have one, its library file name.
struct FixtureFile {
    ByteBuilder bytes;
    void record(int16_t type, const std::vector<uint8_t>& payload)
    {
        bytes.i16(int16_t(payload.size() + 4)).i16(type);
        for (uint8_t b : payload) {
            bytes.u8(b);
        }
    }
    void fixture(const OldRecord& old, const std::string& library)
    {
        record(207, old.bytes());
        ByteBuilder drawing;
        fixtureRecord(drawing, 31, {1, 2, 3, 4});
        drawing.i16(0);
        record(208, drawing.data);
        if (!library.empty()) {
            std::vector<uint8_t> text(library.begin(), library.end());
            text.push_back(0);
            record(245, text);
        }
    }
    std::string path(const char* name) const
    {
        const auto folder = testing_support::makeTempFolder(name);
        const auto file = folder / "fixtures.pl1";
        testing_support::writeFile(file, std::string(bytes.data.begin(), bytes.data.end()));
        return file.string();
    }
};

void expectNextRecordType(pictIO& in, int16_t type)
{
    int16_t length = 0;
    const uint8_t* next = in.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(int16_t(next[2] | (next[3] << 8)), type);
}

// Reads the next fixture record of the file into a symbol of the document.
std::unique_ptr<baseSymbol> readFixture(pictIO& in, Document& document)
{
    int16_t length = 0;
    EXPECT_NE(in.readRecord(length, false), nullptr);
    // A record of type 207 makes the symbol an old fixture's.
    auto symbol = baseSymbol::readBaseSymbol(in, nullptr, false, true);
    EXPECT_TRUE(symbol->isFixtureRecord());
    EXPECT_EQ(symbol->getDocument(), &document);
    return symbol;
}

} // namespace

TEST(SymbolOldRecords, OldFixturesOfOneFileAndNameShareOneBlock)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("old-fixture-blocks");
    testing_support::ProgramFolderGuard programFolder(folder.string() + "/");
    OldRecord sink;
    OldRecord other;
    other.symbolName = "SINK2";
    FixtureFile file;
    file.fixture(sink, "BATH");
    file.fixture(sink, "BATH");
    file.fixture(other, "BATH");
    file.record(57, {1, 2, 3});
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    pictIO in;
    ASSERT_GE(in.open(file.path("old-fixture-file"), 0), 0);
    in.setVersion(250);
    in.setDocument(&document);
    const auto first = readFixture(in, document);
    const auto second = readFixture(in, document);
    const auto third = readFixture(in, document);
    SparsePtrArray<cadBlock*>& blocks = document.getGenInfo()->getCadBlocks();
    EXPECT_EQ(blocks.countObjects(), 2);
    ASSERT_GE(first->getBlockIndex(), 0);
    EXPECT_EQ(first->getBlockIndex(), second->getBlockIndex());
    EXPECT_NE(third->getBlockIndex(), first->getBlockIndex());
    const cadBlock* block = blocks.getAt(first->getBlockIndex());
    ASSERT_NE(block, nullptr);
    // The string record after the drawing names the library file.
    EXPECT_EQ(block->getName(), "BATH:SINK1");
    ASSERT_EQ(block->getBlockList().countObjects(), 1);
    const pvector& line = block->getBlockList().getAt(0)->getBox();
    EXPECT_EQ(line.getStart(), Location2(-1.0, -2.0)) << "drawing coordinates are negated";
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(-3.0, -4.0));
    // The library is missing: the reference stays for a later lookup.
    ASSERT_NE(first->getOldLibraryRef(), nullptr);
    EXPECT_EQ(first->getOldLibraryRef()->libraryFileName, "BATH");
    // Every attached record was taken; the next object's is left.
    expectNextRecordType(in, 57);
    in.close();
}

TEST(SymbolOldRecords, AFixtureWithoutItsDrawingRecordLeavesTheNextRecordAlone)
{
    OldRecord sink;
    sink.version = 200;
    FixtureFile file;
    file.record(207, sink.bytes());
    file.record(57, {1, 2, 3});
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    pictIO in;
    ASSERT_GE(in.open(file.path("old-fixture-missing"), 0), 0);
    in.setVersion(200);
    in.setDocument(&document);
    const auto symbol = readFixture(in, document);
    EXPECT_EQ(document.getGenInfo()->getCadBlocks().countObjects(), 0) << "no drawing, no block";
    EXPECT_EQ(symbol->getBlockIndex(), 3) << "the block number as read";
    expectNextRecordType(in, 57);
    in.close();
}

TEST(SymbolOldRecords, OnlyASymbolsOrAnOldFixturesRecordIsReadAsASymbol)
{
    UnitSystemGuard imperial(false);
    const auto folder = testing_support::makeTempFolder("symbol-records");
    const std::string path = (folder / "symbols.pl1").string();
    Document source;
    baseSymbol written(&source);
    written.setName("Stool");
    written.setDimension(0, 18.0);
    written.setSymbolKind(1);
    written.setSubtype(120);
    {
        pictIO out;
        ASSERT_GE(out.open(path, 4), 0);
        out.setVersion(kVersionNewest);
        out.writeObject(written);
        out.close();
    }
    FixtureFile other;
    other.record(57, {1, 2, 3});
    other.record(114, {});

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    pictIO in;
    ASSERT_GE(in.open(path, 0), 0);
    in.setVersion(kVersionNewest);
    in.setDocument(&document);
    int16_t length = 0;
    ASSERT_NE(in.readRecord(length, false), nullptr);
    const auto symbol = baseSymbol::readBaseSymbol(in, nullptr, false, false);
    EXPECT_TRUE(*symbol == written);
    EXPECT_FALSE(symbol->isFixtureRecord());
    EXPECT_EQ(symbol->getDocument(), &document);
    in.close();

    // Another object's record is refused and left for the reader after.
    pictIO wrong;
    ASSERT_GE(wrong.open(other.path("symbol-wrong-record"), 0), 0);
    wrong.setVersion(kVersionNewest);
    wrong.setDocument(&document);
    ASSERT_NE(wrong.readRecord(length, false), nullptr);
    int code = 0;
    try {
        baseSymbol::readBaseSymbol(wrong, nullptr, false, false);
    } catch (const baseIOStream::exception& error) {
        code = error.getCode();
    }
    EXPECT_EQ(code, baseIOStream::kBadData);
    expectNextRecordType(wrong, 57);
    wrong.close();
}

TEST(SymbolOldRecords, OldRecordsCutShortAreRefused)
{
    UnitSystemGuard imperial(false);
    for (const bool fixture : {true, false}) {
        OldRecord old;
        old.fixture = fixture;
        const std::vector<uint8_t> bytes = old.bytes();
        ASSERT_NO_THROW(readOld(old));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // A symbol that already holds values of its own keeps them all.
            baseSymbol symbol(nullptr);
            symbol.setFixtureRecord(fixture);
            symbol.setName("Kept");
            symbol.setSymbolKind(7);
            symbol.setSubtype(3);
            symbol.setDimension(0, 12.0);
            symbol.setScale(1, 2.0);
            symbol.setPlanRotation(45.0);
            symbol.setMaterials({5});
            const baseSymbol before = symbol;
            memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
            in.setVersion(old.version);
            EXPECT_THROW(symbol.read(in), baseIOStream::exception) << fixture << " " << cut;
            EXPECT_TRUE(symbol == before) << fixture << " " << cut;
            EXPECT_EQ(symbol.getName(), "Kept") << fixture << " " << cut;
            EXPECT_EQ(symbol.getPlanRotation(), 45.0) << fixture << " " << cut;
            EXPECT_EQ(symbol.getOldFixtureInfo(), nullptr) << fixture << " " << cut;
        }
    }
}
