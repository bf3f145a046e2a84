// Meshes of library symbols: their geometry operations, and how their stored
// form reads beside the objects around it.
#include <cmath>
#include <functional>
#include <memory>
#include <cstdint>
#include <vector>
#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform3.h"
#include "symbols/sym3DDxf.h"

namespace {

// Checks single mesh faces and whole meshes, first as geometry in memory and then through a byte
// stream. Small triangles built by shared helpers feed the tests, so a changed corner there
// changes expected numbers further down. The stream tests write at the newest version, then read
// the bytes back with the stream set to an older one; one of them alters a byte in between. Each
// test builds its own meshes, so the tests can run in any order.
constexpr int kDamagedMesh = 272030113;

// Sets the count and three corners only. Normal, projection code and texture coordinates keep
// their defaults, so a test that needs them must fill them in itself.
sym3DFace triangleOfMesh(const Location3& a, const Location3& b, const Location3& c)
{
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = a;
    face.mVertices[1] = b;
    face.mVertices[2] = c;
    return face;
}

// The corners are spread so that both faces matter to the bounds: x runs from -1 (second face) to
// 4 (first face), y from -2 to 3 and z from 0 to 5.
sym3DDxf twoFaceMesh()
{
    sym3DDxf mesh;
    mesh.mFaces.push_back(triangleOfMesh({0, 0, 0}, {4, 0, 0}, {0, 2, 1}));
    mesh.mFaces.push_back(triangleOfMesh({-1, 3, 5}, {2, -2, 0}, {0, 0, 0}));
    mesh.mMaterialNames = {"Oak"};
    return mesh;
}

// The callback may write more than a mesh into the same stream, which lets a test place another
// value directly behind it.
std::vector<uint8_t> writtenBytesOfMesh(const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    write(out);
    return out.bytes();
}

} // namespace

TEST(SymbolMesh, ProjectionCodeFollowsTheWeightedLargestComponent)
{
    struct Case {
        double x, y, z;
        int code;
    } cases[] = {
        {0.5, 0.5, 0.8, 0},    // 5, 5, 4.8: x wins the tie with y
        {0.1, 0.1, 0.99, 8},   // 1, 1, 5.94
        {0.0, -1.0, 0.0, 3},
        {0.0, 0.0, -1.0, 9},
        {0.0, 0.0, 0.0, 1},    // nothing is positive
        {-0.7, 0.1, 0.1, 1},
        {0.2, 0.9, 0.1, 2},
        {0.0, 0.5, 0.5, 2},    // 5 against 3
    };
    for (const Case& c : cases) {
        sym3DFace face;
        face.mNormal.dx = c.x;
        face.mNormal.dy = c.y;
        face.mNormal.dz = c.z;
        // The expected codes follow from weights of 10 for x and y and 6 for z: (0, 0.5, 0.5)
        // gives 5 against 3, so y wins. A positive winner has the even code of its axis (0, 2, 8),
        // otherwise the odd one follows (1, 3, 9).
        EXPECT_EQ(face.getProjectionCode(), c.code) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(SymbolMesh, ReversingAFaceRenumbersItsEdgesAndDropsTheLink)
{
    sym3DFace face = triangleOfMesh({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    face.mEdgeFlags = 0b101 | sym3DFace::kNeighboursValid;
    face.mEdgeNeighbours = {7, 8, 9, -1, -1, -1, -1, -1};
    face.mTexUV = {{0, 0}, {1, 0}, {0, 1}};
    face.mNormal = face.computeNormal();
    face.mFaceFlags = 0x4;
    face.reverse();
    // With corners a, b, c turned to c, b, a, old edge 1 becomes edge 0, old edge 0 becomes edge
    // 1, and the closing edge 2 stays. Bits 0 and 2 therefore move to bits 1 and 2. Comparing the
    // whole value also proves that the neighbour bit is gone.
    EXPECT_EQ(face.mEdgeFlags, 0b110);
    EXPECT_EQ(face.mVertices[0].y, 1.0);
    EXPECT_EQ(face.mVertices[2].y, 0.0);
    EXPECT_EQ(face.mEdgeNeighbours[0], 9);
    EXPECT_EQ(face.mEdgeNeighbours[2], 7);
    EXPECT_EQ(face.mTexUV[0], std::make_pair(0.0, 1.0));
    EXPECT_EQ(face.mFaceFlags, 0x14);
    // Scene faces run clockwise seen from their normal's side: this one
    // pointed down before the turn.
    EXPECT_DOUBLE_EQ(face.mNormal.unitVector().dz, 1.0);
    face.reverse();
    EXPECT_EQ(face.mFaceFlags, 0x4) << "bit 4 changes state at each turn";
    EXPECT_EQ(face.mEdgeFlags, 0b101);

    // A quad: edges 0, 1, 2 are renumbered 2, 1, 0, the closing edge stays.
    sym3DFace quad;
    quad.vertCount = 4;
    for (uint16_t bits = 0; bits < 16; ++bits) {
        quad.mEdgeFlags = bits;
        quad.reverse();
        // Bits 0 and 2 change places while 1 and 3 stay: 0b0001 becomes 0b0100, and 0b1010 is
        // unchanged.
        const uint16_t expected = uint16_t(((bits & 1) << 2) | (bits & 2) | ((bits & 4) >> 2) | (bits & 8));
        EXPECT_EQ(quad.mEdgeFlags, expected) << bits;
    }
}

TEST(SymbolMesh, NewellNormalOfTheUsedVertices)
{
    sym3DFace face = triangleOfMesh({0, 0, 0}, {2, 0, 0}, {0, 0, 3});
    // A slot past the count must not count.
    face.mVertices[3] = Location3(100, 100, 100);
    // Clockwise seen from the side the normal points to, as scene faces.
    Vector3 normal = face.computeNormal();
    EXPECT_NEAR(normal.dx, 0.0, 1e-15);
    EXPECT_NEAR(normal.dy, 1.0, 1e-15);
    EXPECT_NEAR(normal.dz, 0.0, 1e-15);
    // Three corners on one line span no area. The result must be exactly zero; a division by the
    // zero length would give NaN and fail the comparison.
    sym3DFace flat = triangleOfMesh({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    const Vector3 none = flat.computeNormal();
    EXPECT_EQ(none.dx * none.dx + none.dy * none.dy + none.dz * none.dz, 0.0);
}

TEST(SymbolMesh, BoundsAnchorsAndMoves)
{
    sym3DDxf mesh = twoFaceMesh();
    Location3 low;
    Location3 high;
    mesh.getBounds(low, high);
    EXPECT_EQ(low.x, -1.0);
    EXPECT_EQ(low.y, -2.0);
    EXPECT_EQ(low.z, 0.0);
    EXPECT_EQ(high.x, 4.0);
    EXPECT_EQ(high.y, 3.0);
    EXPECT_EQ(high.z, 5.0);

    // Anchor codes run from 1 to 3 on each axis: x from low to high, but y and z from high to low,
    // with 2 as the middle. In the next call z code 2 gives (0 + 5) / 2 = 2.5.
    const Location3 topLeft = mesh.getAnchorPoint(1, 1, 1);
    EXPECT_EQ(topLeft.x, -1.0);
    EXPECT_EQ(topLeft.y, 3.0);
    EXPECT_EQ(topLeft.z, 5.0);
    const Location3 other = mesh.getAnchorPoint(3, 3, 2);
    EXPECT_EQ(other.x, 4.0);
    EXPECT_EQ(other.y, -2.0);
    EXPECT_EQ(other.z, 2.5);
    // Codes outside 1 to 3 leave their coordinate at 0, on either side of the range.
    const Location3 none = mesh.getAnchorPoint(0, 4, -1);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
    EXPECT_EQ(none.z, 0.0);

    BoundingBox box;
    mesh.mFaces[0].addToBounds(box);
    EXPECT_TRUE(box.isValid());

    // Both points still hold the earlier bounds, which add up to 9, so a sum of 0 shows that an
    // empty mesh overwrites them.
    sym3DDxf empty;
    empty.getBounds(low, high);
    EXPECT_EQ(low.x + low.y + low.z + high.x + high.y + high.z, 0.0);

    // A move is refused as a whole when each component is this small, and the vertices keep their
    // exact values. The 0.0015 below is large enough on one axis alone.
    EXPECT_FALSE(mesh.translate(0.0005, 0.0, -0.0009));
    EXPECT_EQ(mesh.mFaces[0].mVertices[1].x, 4.0);
    EXPECT_TRUE(mesh.translate(0.0, 0.0015, 0.0));
    EXPECT_EQ(mesh.mFaces[1].mVertices[0].y, 3.0015);
    EXPECT_EQ(mesh.mFaces[0].mVertices[5].y, 0.0) << "unused slots stay";
    EXPECT_FALSE(empty.translate(1.0, 1.0, 1.0)) << "nothing to move";
}

TEST(SymbolMesh, TransformRenewsNormalsAndProjections)
{
    sym3DDxf mesh;
    mesh.mFaces.push_back(triangleOfMesh({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // A stale code, so that the check at the end can only pass if the transform works it out
    // again.
    mesh.mFaces[0].mProjection = 1;
    transform3 turn;
    turn.rotate(transform3::kAxisX, M_PI / 2.0);
    mesh.transform(turn);
    const sym3DFace& face = mesh.mFaces[0];
    EXPECT_NEAR(face.mVertices[2].z, 1.0, 1e-12);
    // The quarter turn about x carries (0, 1, 0) to (0, 0, 1). The corners then run clockwise seen
    // from +y, which makes the normal +y and its projection code 2.
    EXPECT_NEAR(face.mNormal.dy, 1.0, 1e-12);
    EXPECT_EQ(face.mProjection, 2);
}

TEST(SymbolMesh, ObjectAfterAMeshReadsAtTheStreamsOwnVersion)
{
    sym3DDxf mesh = twoFaceMesh();
    const std::vector<uint8_t> bytes = writtenBytesOfMesh([&](baseIOStream& out) {
        mesh.write(out);
        out.writeInt32(0x01020304);
    });
    memoryBufferIOStream in(bytes);
    // The bytes were written at the newest version, so the mesh must be read by the version stored
    // at its own start and not by this one.
    in.setVersion(kVersionMeshCountInt32);
    sym3DDxf copy;
    copy.read(in);
    EXPECT_TRUE(copy.isSameAs(mesh));
    EXPECT_EQ(in.getVersion(), kVersionMeshCountInt32) << "the mesh gives the stream its version back";
    // Reads correctly only if the mesh consumed exactly the bytes it wrote.
    EXPECT_EQ(in.readInt32(), 0x01020304);
}

TEST(SymbolMesh, FaceOfMoreThanFourCornersRefusesTheMesh)
{
    sym3DDxf mesh = twoFaceMesh();
    // Inserting an element of the same vector is allowed by std::vector, even when it has to
    // reallocate.
    mesh.mFaces.push_back(mesh.mFaces[0]);
    std::vector<uint8_t> bytes = writtenBytesOfMesh([&](baseIOStream& out) { mesh.write(out); });
    // The second face's vertex count: version, source, index, face count,
    // then the first face of three corners.
    const size_t firstFace = 2 + 4 + 1 + 4 + 4;
    const size_t faceBytes = 2 + 2 + 4 + 1 + 1 + 3 * 24 + 3 * 4 + 4 + 16;
    // The offset is 15 + 114 = 129. This stops the test if the stored layout changes, since the
    // edit below would then damage some other field.
    ASSERT_EQ(bytes[firstFace + faceBytes], 3);
    bytes[firstFace + faceBytes] = 5;

    sym3DDxf kept = twoFaceMesh();
    // Differs from the stored "Oak", as the two faces differ from the stored three, so a partly
    // replaced mesh would be noticed.
    kept.mMaterialNames = {"Kept"};
    testing_support::ReportWatch watch;
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionMeshPadGone - 1);
    int code = 0;
    try {
        kept.read(in);
    } catch (const baseIOStream::exception& error) {
        code = error.getCode();
    }
    EXPECT_EQ(code, baseIOStream::kBadData) << "the damaged mesh is refused, not read on misaligned";
    // The refusal is both thrown and reported, and the report comes once for the mesh.
    EXPECT_EQ(watch.countCode(kDamagedMesh), 1);
    EXPECT_EQ(kept.mFaces.size(), 2u);
    EXPECT_EQ(kept.getMaterialName(0), "Kept") << "the mesh keeps what it had";
    EXPECT_EQ(in.getVersion(), kVersionMeshPadGone - 1) << "also when the read fails";
}

TEST(SymbolMesh, CopiedFaceKeepsEverySlotAndOwnsItsTextureCoordinates)
{
    sym3DFace face = triangleOfMesh({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    // Slots beyond the used three still hold values a copy must keep.
    for (size_t i = 3; i < face.mVertices.size(); ++i) {
        face.mVertices[i] = Location3(10.0 * double(i), -1.0, 0.5);
    }
    for (size_t i = 0; i < face.mEdgeNeighbours.size(); ++i) {
        // Gives -1, 2, 5 up to 20, a different value in each slot, so swapped or skipped slots
        // show.
        face.mEdgeNeighbours[i] = int32_t(i) * 3 - 1;
    }
    face.mEdgeFlags = 0x1005;
    face.mMaterialIndex = 6;
    face.mTexValueU = 48.0;
    face.mTexValueV = 96.0;
    face.mSpareValue = 77;
    face.mSpareByte = 9;
    face.mFaceFlags = 0x19;
    face.mProjection = 8;
    // Length 2 on purpose: the three corners lie on one line, so a copy that recomputed or
    // normalised the normal could not return this value.
    face.mNormal = Vector3(Location3(0, 0, 0), Location3(0, 0, 2));
    face.mTexUV = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}};

    std::vector<sym3DFace> list{face};
    list.reserve(8); // growing the list copies its faces again
    const sym3DFace copy = list.front();
    EXPECT_TRUE(copy.isSameAs(face));
    for (size_t i = 0; i < face.mVertices.size(); ++i) {
        EXPECT_EQ(copy.mVertices[i].x, face.mVertices[i].x) << "slot " << i;
        EXPECT_EQ(copy.mVertices[i].y, face.mVertices[i].y) << "slot " << i;
        EXPECT_EQ(copy.mVertices[i].z, face.mVertices[i].z) << "slot " << i;
    }
    EXPECT_EQ(copy.mEdgeNeighbours, face.mEdgeNeighbours);
    EXPECT_EQ(copy.mTexValueU, 48.0);
    EXPECT_EQ(copy.mTexValueV, 96.0);
    EXPECT_EQ(copy.mSpareValue, 77);
    EXPECT_EQ(copy.mSpareByte, 9);
    EXPECT_EQ(copy.mNormal.dz, 2.0);

    // Changes the face in the list only, once by value and once by size. Both its source and the
    // copy taken from it must stay as they were.
    list.front().mTexUV[1] = {5.0, 5.0};
    list.front().mTexUV.push_back({2.0, 2.0});
    EXPECT_EQ(face.mTexUV.size(), 3u);
    EXPECT_EQ(copy.mTexUV.size(), 3u);
    EXPECT_EQ(copy.mTexUV[1].first, 1.0) << "the copy's coordinates are its own";

    // A face is a plan object of record type 117, and goes as one.
    std::unique_ptr<lobject> held = std::make_unique<sym3DFace>(face);
    EXPECT_EQ(held->which(), 117);
    const sym3DFace fresh;
    EXPECT_EQ(fresh.vertCount, 0);
    // A new face has the bits of all four possible edges set, and no neighbour in its last slot.
    EXPECT_EQ(fresh.mEdgeFlags, 15);
    EXPECT_EQ(fresh.mSpareValue, 0);
    EXPECT_EQ(fresh.mEdgeNeighbours[7], -1);
    EXPECT_TRUE(fresh.mTexUV.empty());
}
