// The blocks and meshes a library object keeps with its symbols: slots kept
// through the stored form, equal meshes shared, the old indexed lists of
// older streams, and damaged slot counts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/legacy_objList.h"
#include "document/pictIO.h"
#include "model/lobject.h"
#include "symbols/SymbolSet.h"
#include "symbols/sym3DDxf.h"
#include "symbols/ZeroBytes.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

sym3DDxf* meshNamed(const std::string& name)
{
    auto* mesh = new sym3DDxf();
    mesh->mSourceName = name;
    mesh->mMaterialNames = {name};
    return mesh;
}

std::vector<uint8_t> written(const SymbolSet& set)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    set.write(out);
    return out.bytes();
}

} // namespace

TEST(SymbolMeshList, SlotsSurviveTheStoredForm)
{
    SymbolSet set;
    bool added = false;
    EXPECT_EQ(set.addBlock(new cadBlock()), 0);
    EXPECT_EQ(set.addMesh(meshNamed("a"), added), 0);
    EXPECT_EQ(set.addMesh(meshNamed("b"), added), 1);
    EXPECT_EQ(set.addMesh(meshNamed("c"), added), 2);
    EXPECT_TRUE(added);
    // Blocks in slots 0 and 3, the mesh in slot 2 only.
    const_cast<SparsePtrArray<cadBlock*>&>(set.getBlocks()).setAt(3, new cadBlock());
    auto& meshes = const_cast<SparsePtrArray<sym3DDxf*>&>(set.getMeshes());
    delete meshes.getAt(0);
    meshes.setAt(0, nullptr);
    delete meshes.getAt(1);
    meshes.setAt(1, nullptr);
    const std::vector<uint8_t> bytes = written(set);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 4) << "four block slots";

    memoryBufferIOStream in(bytes);
    SymbolSet read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.getBlocks().size(), 4);
    EXPECT_NE(read.getBlocks().getAt(0), nullptr);
    EXPECT_EQ(read.getBlocks().getAt(1), nullptr);
    EXPECT_NE(read.getBlocks().getAt(3), nullptr);
    EXPECT_EQ(read.getMeshes().size(), 3) << "three mesh slots";
    ASSERT_NE(read.getMeshes().getAt(2), nullptr);
    EXPECT_EQ(read.getMeshes().getAt(2)->mSourceName, "c");
    EXPECT_EQ(read.getMeshes().getAt(0), nullptr);

    // An equal mesh is found where it is; a new one takes the first free slot.
    sym3DDxf* equal = meshNamed("c");
    EXPECT_EQ(read.addMesh(equal, added), 2);
    EXPECT_FALSE(added);
    delete equal;
    EXPECT_EQ(read.addMesh(meshNamed("d"), added), 0);
    EXPECT_TRUE(added);
    EXPECT_FALSE(read.isEmpty());
    EXPECT_TRUE(SymbolSet().isEmpty());
}

TEST(SymbolMeshList, OlderStreamsKeepTheirListsInOldIndexedLists)
{
    const int32_t version = 1000;
    const size_t objectPart = zeroBytesReadAt(version, [](baseIOStream& in) { lobject().read(in); });
    const size_t emptyMesh = zeroBytesReadAt(version, [](baseIOStream& in) { sym3DDxf().read(in); });
    ByteBuilder b;
    // No blocks: capacity 10, count 0, no slot used.
    b.zeros(objectPart).i32(10).i32(0).i32(-1).i32(0);
    // Meshes: capacity 5, slots 0 and 4 used, their meshes after the head.
    b.zeros(objectPart).i32(5).i32(2).i32(4).i32(0);
    b.i32(0).i32(-1).i32(-1).i32(-1).i32(4);
    b.zeros(emptyMesh).zeros(emptyMesh);
    memoryBufferIOStream in(b.data);
    in.setVersion(version);
    SymbolSet set;
    set.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(set.getBlocks().size(), 0);
    EXPECT_NE(set.getMeshes().getAt(0), nullptr);
    EXPECT_EQ(set.getMeshes().getAt(1), nullptr);
    EXPECT_EQ(set.getMeshes().getAt(3), nullptr);
    EXPECT_NE(set.getMeshes().getAt(4), nullptr);
}

TEST(SymbolMeshList, SlotCountsBeyondTheStreamAreRefused)
{
    SymbolSet set;
    set.addMesh(meshNamed("a"));
    std::vector<uint8_t> bytes = written(set);
    // The block count first: a count the remaining bytes cannot hold.
    bytes[0] = 0x00;
    bytes[1] = 0x00;
    bytes[2] = 0x01;
    bytes[3] = 0x00;
    memoryBufferIOStream in(bytes);
    SymbolSet read;
    EXPECT_THROW(read.read(in), baseIOStream::exception);
    EXPECT_TRUE(read.isEmpty());
    const std::vector<uint8_t> whole = written(set);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        memoryBufferIOStream part(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        SymbolSet truncated;
        EXPECT_THROW(truncated.read(part), baseIOStream::exception) << cut;
    }
}

namespace {

// A record file of the oldest layout: each record its length (header
// included), its type and its payload.
struct MeshRecordFile {
    ByteBuilder bytes;
    void record(int16_t type, const std::vector<uint8_t>& payload) { testing_support::addLegacyRecord(bytes, type, payload); }
    std::string path(const char* name) const
    {
        const auto file = testing_support::makeTempFolder(name) / "meshes.pl1";
        testing_support::writeFile(file, std::string(bytes.data.begin(), bytes.data.end()));
        return file.string();
    }
};

constexpr int32_t kOldestMeshFile = 300;

// The list record of a version-300 file: the object part, an unused word
// and the number of slots, every one in use.
std::vector<uint8_t> oldestMeshList(int16_t slots)
{
    const size_t objectPart = zeroBytesReadAt(kOldestMeshFile, [](baseIOStream& in) { lobject().read(in); });
    ByteBuilder b;
    b.zeros(objectPart).i16(0).i16(slots);
    return b.data;
}

std::vector<uint8_t> emptyMeshRecord()
{
    return std::vector<uint8_t>(zeroBytesReadAt(kOldestMeshFile, [](baseIOStream& in) { sym3DDxf().read(in); }), 0);
}

// Reads the list from the file's first record, its meshes from the records
// after it; the next record's type comes back (0 at the end of the file).
int16_t readOldestList(const std::string& path, legacy_objList<sym3DDxf>& list, bool& failed)
{
    pictIO in;
    EXPECT_GE(in.open(path, 0), 0);
    in.setVersion(kOldestMeshFile);
    int16_t length = 0;
    EXPECT_NE(in.readRecord(length, false), nullptr);
    in.readObject(list);
    failed = in.hasFailed();
    const uint8_t* next = in.readRecord(length, false);
    const int16_t type = next != nullptr ? int16_t(next[2] | (next[3] << 8)) : 0;
    in.close();
    return type;
}

} // namespace

// A version-300 file keeps a list's meshes in the records after the list's
// own, one for each slot; a record of another kind, or the end of the file,
// ends them and is left for the reader after.
TEST(SymbolMeshList, TheOldestFilesKeepTheMeshesInTheRecordsAfterTheList)
{
    MeshRecordFile whole;
    whole.record(1, oldestMeshList(3));
    for (int i = 0; i < 3; ++i) {
        whole.record(sym3DDxf::kType, emptyMeshRecord());
    }
    whole.record(57, {1, 2, 3});
    legacy_objList<sym3DDxf> list;
    bool failed = true;
    EXPECT_EQ(readOldestList(whole.path("oldest-mesh-list"), list, failed), 57) << "the next object's record stays";
    EXPECT_FALSE(failed);
    EXPECT_FALSE(list.hadBodies());
    ASSERT_EQ(list.getFilledSlotRange(), 3);
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_NE(list.getAt(slot), nullptr) << slot;
    }

    // Another object's record where the second mesh should be.
    MeshRecordFile damaged;
    damaged.record(1, oldestMeshList(3));
    damaged.record(sym3DDxf::kType, emptyMeshRecord());
    damaged.record(57, {1, 2, 3});
    legacy_objList<sym3DDxf> stopped;
    EXPECT_EQ(readOldestList(damaged.path("oldest-mesh-list-damaged"), stopped, failed), 57);
    EXPECT_TRUE(failed) << "the file is marked failed";
    EXPECT_NE(stopped.getAt(0), nullptr);
    EXPECT_EQ(stopped.getAt(1), nullptr);
    EXPECT_EQ(stopped.getAt(2), nullptr);

    // The file ends after two of the three.
    MeshRecordFile truncated;
    truncated.record(1, oldestMeshList(3));
    truncated.record(sym3DDxf::kType, emptyMeshRecord());
    truncated.record(sym3DDxf::kType, emptyMeshRecord());
    legacy_objList<sym3DDxf> cut;
    EXPECT_EQ(readOldestList(truncated.path("oldest-mesh-list-cut"), cut, failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_NE(cut.getAt(1), nullptr);
    EXPECT_EQ(cut.getAt(2), nullptr);

    // A mesh record cut short is reported, and the meshes after it read on.
    std::vector<uint8_t> shortMesh = emptyMeshRecord();
    ASSERT_GE(shortMesh.size(), 2u);
    shortMesh.resize(shortMesh.size() / 2);
    MeshRecordFile shortened;
    shortened.record(1, oldestMeshList(2));
    shortened.record(sym3DDxf::kType, shortMesh);
    shortened.record(sym3DDxf::kType, emptyMeshRecord());
    legacy_objList<sym3DDxf> reported;
    ReportWatch watch;
    EXPECT_EQ(readOldestList(shortened.path("oldest-mesh-list-short"), reported, failed), 0);
    EXPECT_FALSE(watch.added().empty()) << "the short record is reported";
    EXPECT_NE(reported.getAt(1), nullptr);
}
