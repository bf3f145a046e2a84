// The blocks and meshes a library object keeps with its symbols: slots kept
// through the stored form, equal meshes shared, the old indexed lists of
// older streams, and damaged slot counts.
#include <cstdint>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/lobject.h"
#include "symbols/SymbolSet.h"
#include "symbols/sym3DDxf.h"
#include "symbols/ZeroBytes.h"

using testing_support::ByteBuilder;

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
