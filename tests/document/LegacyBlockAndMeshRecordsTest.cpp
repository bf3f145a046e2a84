// The CAD blocks and 3D symbol meshes of the oldest designs, one record file
// per floor: opened as a user opens them, each joins the document defaults
// under the number it was stored with; a damaged one is told once and left
// out, and the records after it are read.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLineRecordBytes.h"
#include "cad/cadBlock.h"
#include "common/CadBlockBytes.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/LegacyPlanFile.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "symbols/sym3DDxf.h"

namespace {

constexpr int16_t kCadBlockRecord = 97;
constexpr int16_t kMeshRecord = 116;
// Told (as internal errors) for a mesh without a number and for a second
// mesh of one number.
const char* const kMeshWithoutNumber = "314002999";
const char* const kMeshNumberTaken = "314002358";

// The names of the document defaults' blocks by number; "" for an empty
// number.
std::vector<std::string> blockNames(Document& document)
{
    std::vector<std::string> names;
    SparsePtrArray<cadBlock*>& blocks = document.getGenInfo()->getCadBlocks();
    for (int32_t i = 0; i < blocks.size(); ++i) {
        names.push_back(blocks.getAt(i) != nullptr ? blocks.getAt(i)->getName() : "");
    }
    while (!names.empty() && names.back().empty()) {
        names.pop_back();
    }
    return names;
}

// A mesh of one triangle under the number, in its stored form.
std::vector<uint8_t> meshRecord(int32_t number)
{
    sym3DDxf mesh;
    mesh.mTableIndex = number;
    mesh.mSourceName = "porch.dxf";
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = Location3(0, 0, 0);
    face.mVertices[1] = Location3(10, 0, 0);
    face.mVertices[2] = Location3(0, 10, 5);
    mesh.mFaces.push_back(face);
    mesh.mMaterialNames = {"Oak"};
    memoryBufferIOStream out(old_room_record::kVersion, baseIOStream::kAccessWrite, 0);
    mesh.write(out);
    return out.bytes();
}

// The design's first floor read from its record file as opening the design
// reads it, without the steps after the whole design is read: those drop
// the meshes no symbol of the design uses, which this design has none of.
struct OldFloorPass : old_room_record::OldDesignFolder {
    OldFloorPass() : OldDesignFolder("legacymeshes", false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    }

    plan* open(const old_room_record::Records& after)
    {
        const auto& corners = old_room_record::kRoomCorners;
        design.writeBytes(1, old_room_record::roomFloorFile(corners, old_wall_record::wallsRound(corners), {}, after));
        pictIO file;
        EXPECT_GE(file.open(design.floorPath(1).string(), 0), 0);
        plan* floor = readPlanRecord(file, document, 1);
        file.close();
        return floor;
    }
};

} // namespace

// The helpers' block and mesh read back as built, to their ends, at the
// version the floor reads them.
TEST(LegacyBlockAndMeshRecords, TheRecordsOfTheTestsReadBackAsBuilt)
{
    const std::vector<uint8_t> block = block_bytes::numberedBlockBytes(old_room_record::kVersion, "Porch", 3);
    cadBlock readBlock;
    memoryBufferIOStream blockBytes(block);
    blockBytes.setVersion(old_room_record::kVersion);
    readBlock.read(blockBytes);
    EXPECT_EQ(blockBytes.tell(), static_cast<int64_t>(block.size()));
    EXPECT_EQ(readBlock.getName(), "Porch");
    EXPECT_EQ(readBlock.getPictureIndex(), 3);
    const std::vector<uint8_t> mesh = meshRecord(7);
    sym3DDxf readMesh;
    memoryBufferIOStream meshBytes(mesh);
    meshBytes.setVersion(old_room_record::kVersion);
    readMesh.read(meshBytes);
    EXPECT_EQ(meshBytes.tell(), static_cast<int64_t>(mesh.size()));
    EXPECT_EQ(readMesh.mTableIndex, 7);
    EXPECT_EQ(readMesh.mFaces.size(), 1u);
}

// Whole, a block joins the document's blocks at its number; cut, it is told
// once and left out; of two blocks of one number the later takes the first
// free one.
TEST(LegacyBlockAndMeshRecords, ABlockJoinsTheDocumentsBlocksAtItsNumberAndADamagedOneIsToldAndLeftOut)
{
    const std::vector<uint8_t> porch = block_bytes::numberedBlockBytes(938, "Porch", 3);
    const std::vector<std::string> porchAt3 = {"", "", "", "Porch"};
    struct Case {
        old_room_record::RecordCase records;
        std::vector<std::string> names;
    };
    std::vector<Case> cases;
    for (const old_room_record::RecordCase& c : old_room_record::wholeAndCutCases(kCadBlockRecord, porch)) {
        cases.push_back({c, c.keepsWhole ? porchAt3 : std::vector<std::string>{}});
    }
    const std::vector<uint8_t> gate = block_bytes::numberedBlockBytes(938, "Gate", 3);
    cases.push_back({{"two blocks of one number", {{kCadBlockRecord, porch}, {kCadBlockRecord, gate}}, 0, true},
                     {"Gate", "", "", "Porch"}});
    for (const Case& c : cases) {
        old_room_record::openEachCase(
            kCadBlockRecord, {c.records},
            [&c](const old_room_record::RecordCase&, old_room_record::OldRoomDesign& f, plan&) {
                EXPECT_EQ(blockNames(f.document), c.names);
                SparsePtrArray<cadBlock*>& blocks = f.document.getGenInfo()->getCadBlocks();
                for (int32_t i = 0; i < blocks.size(); ++i) {
                    if (const cadBlock* block = blocks.getAt(i)) {
                        EXPECT_EQ(block->getPictureIndex(), i);
                        EXPECT_EQ(block->getDocument(), &f.document);
                    }
                }
            });
    }
}

// Whole, a mesh is kept by the document under its number; cut, it is told
// once and left out; a mesh without a number, or a second one of a number,
// is told and left out.
TEST(LegacyBlockAndMeshRecords, AMeshIsKeptUnderItsNumberAndADamagedOneIsToldAndLeftOut)
{
    const std::vector<uint8_t> mesh = meshRecord(7);
    struct Case {
        old_room_record::RecordCase records;
        // The internal error told for the case, if one.
        const char* told;
    };
    std::vector<Case> cases;
    for (const old_room_record::RecordCase& c : old_room_record::wholeAndCutCases(kMeshRecord, mesh)) {
        cases.push_back({c, nullptr});
    }
    cases.push_back({{"a mesh without a number", {{kMeshRecord, meshRecord(-1)}}, 0, false}, kMeshWithoutNumber});
    cases.push_back({{"two meshes of one number", {{kMeshRecord, mesh}, {kMeshRecord, meshRecord(7)}}, 0, true},
                     kMeshNumberTaken});
    for (const Case& c : cases) {
        testing_support::ReportWatch watch(true);
        old_room_record::openEachCase<OldFloorPass>(
            kMeshRecord, {c.records}, [](const old_room_record::RecordCase& one, OldFloorPass& f, plan&) {
                const auto& meshes = f.document.getGenInfo()->getSymbolDxfMap();
                ASSERT_EQ(meshes.size(), one.keepsWhole ? 1u : 0u);
                if (one.keepsWhole) {
                    ASSERT_EQ(meshes.count(7), 1u);
                    EXPECT_EQ(meshes.at(7)->mFaces.size(), 1u);
                    EXPECT_EQ(meshes.at(7)->mMaterialNames, (std::vector<std::string>{"Oak"}));
                }
            });
        for (const char* told : {kMeshWithoutNumber, kMeshNumberTaken}) {
            EXPECT_EQ(watch.count(told), told == c.told ? 1 : 0) << c.records.what << ": " << told;
        }
    }
}

// Up to 484 a block's contents follow it in records of their own, and the
// oldest blocks keep their version after their box part: whole, either kind
// of block joins the document's blocks at its number with its drawing
// objects; cut, or naming no version a file can have, it is told once and
// left out. Either way its contents are the block's, never the floor's, and
// the records after them are read.
TEST(LegacyBlockAndMeshRecords, ABlockWhoseContentsFollowItKeepsThemAndADamagedOneLeavesNoneOnTheFloor)
{
    constexpr int16_t kContentsApart = 484;
    constexpr int16_t kOldestBlockRecord = 81;
    constexpr int16_t kOldestBlockVersion = 250;
    constexpr int16_t kLineRecord = 31;
    constexpr int16_t kEndOfBlock = 217;
    using ContentsApartDesign = old_room_record::OldRoomDesignOfVersion<kContentsApart>;
    // Each block record, then its contents: one line and the end record.
    const auto withContents = [&](const old_room_record::Records& blocks) {
        old_room_record::Records records;
        for (const auto& block : blocks) {
            records.push_back(block);
            records.emplace_back(kLineRecord, poly_bytes::lineRecord(kContentsApart, 0, 0, 5, 0));
            records.emplace_back(kEndOfBlock, std::vector<uint8_t>{});
        }
        return records;
    };
    const std::vector<std::string> porchAt3 = {"", "", "", "Porch"};
    struct Case {
        old_room_record::RecordCase records;
        std::vector<std::string> names;
    };
    std::vector<Case> cases;
    for (const auto& [type, version] : {std::pair<int16_t, int32_t>{kOldestBlockRecord, kOldestBlockVersion},
                                        std::pair<int16_t, int32_t>{kCadBlockRecord, kContentsApart}}) {
        for (old_room_record::RecordCase c :
             old_room_record::wholeAndCutCases(type, block_bytes::numberedBlockBytes(version, "Porch", 3))) {
            std::vector<std::string> names = c.keepsWhole ? porchAt3 : std::vector<std::string>();
            // The last bytes of the oldest blocks are unused: cut there, a
            // block is told and kept, and a second of one number takes the
            // first free one.
            const std::string what = c.what;
            if (type == kOldestBlockRecord && (what == "cut by one byte" || what == "cut after a whole one")) {
                c.keepsWhole = true;
                names = c.records.size() == 1 ? porchAt3 : std::vector<std::string>{"Porch", "", "", "Porch"};
            }
            c.what = type == kOldestBlockRecord ? c.what : "a newer kind of block";
            c.records = withContents(c.records);
            cases.push_back({c, names});
            if (type == kCadBlockRecord) {
                break;
            }
        }
    }
    // The oldest kind naming a version no file has, or one newer than its
    // file.
    for (const int16_t named : {int16_t(0), int16_t(kContentsApart + 1)}) {
        std::vector<uint8_t> bytes = block_bytes::numberedBlockBytes(kOldestBlockVersion, "Porch", 3);
        constexpr size_t kVersionInPayload = 92;
        bytes[kVersionInPayload] = uint8_t(named & 0xFF);
        bytes[kVersionInPayload + 1] = uint8_t(named >> 8);
        cases.push_back({{named == 0 ? "no version" : "a version newer than its file",
                          withContents({{kOldestBlockRecord, bytes}}), 1, false},
                         {}});
    }
    for (const Case& c : cases) {
        old_room_record::openEachCase<ContentsApartDesign>(
            c.records.records.front().first, {c.records},
            [&](const old_room_record::RecordCase& one, ContentsApartDesign& f, plan& floor) {
                EXPECT_EQ(blockNames(f.document), c.names);
                if (one.keepsWhole) {
                    const cadBlock* porch = f.document.getGenInfo()->getCadBlocks().getAt(3);
                    ASSERT_NE(porch, nullptr);
                    std::vector<const Line*> lines;
                    for (int32_t i = 0; i < porch->getBlockList().size(); ++i) {
                        if (const auto* line = dynamic_cast<const Line*>(porch->getBlockList().getAt(i))) {
                            lines.push_back(line);
                        }
                    }
                    ASSERT_EQ(lines.size(), 1u);
                    EXPECT_NEAR(lines[0]->getLength(), 5.0, 1e-9);
                    const int16_t stored =
                        one.records.front().first == kOldestBlockRecord ? kOldestBlockVersion : kContentsApart;
                    EXPECT_EQ(porch->getBlockVersion(), stored);
                }
                for (lobject* object : floor.getPicture().drawingObjects()) {
                    EXPECT_EQ(dynamic_cast<Line*>(object), nullptr) << "a line of a block on the floor";
                }
            });
    }
}
