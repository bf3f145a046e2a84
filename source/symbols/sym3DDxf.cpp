/*
 * Holds a symbol's 3D geometry as a mesh of faces with at most four stored corners, and stores,
 * measures, moves and imports it. A mesh is filled either by read, which follows many older
 * layouts, or by loadFromDxf, which gathers the faces of one named block. Faces refer to the
 * mesh's material names by index, so the two lists belong together. While a mesh is read, the
 * stream is set to the mesh's own version, and the face reader chooses its field widths by it.
 */
#include "symbols/sym3DDxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document/FileVersions.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform3.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"

namespace {

constexpr long long kTooManyVertices = 314003216;
constexpr long long kBadNeighbour = 314007723;
constexpr int kDamagedFace = 272030113;
// The least a stored face takes: counts, flags, material and the texture
// count.
constexpr size_t kLeastStoredFace = 2 + 2 + 4 + 1 + 1 + 4;

} // namespace

baseIOStream& sym3DFace::write(baseIOStream& stream)
{
    // The clamp changes the face itself and must come before the count is written, because a
    // reader takes as many corners and neighbours as the count says.
    if (vertCount > kMostStoredVertices) {
        reportInternalError(__FILE_NAME__, __LINE__, kTooManyVertices);
        vertCount = kMostStoredVertices;
    }
    stream.writeUInt16(vertCount);
    stream.writeUInt16(mEdgeFlags);
    stream.writeInt32(mMaterialIndex);
    stream.writeUInt8(mProjection);
    stream.writeUInt8(mFaceFlags);
    for (uint16_t i = 0; i < vertCount; ++i) {
        stream.writeDouble(mVertices[i].x);
        stream.writeDouble(mVertices[i].y);
        stream.writeDouble(mVertices[i].z);
    }
    for (uint16_t i = 0; i < vertCount; ++i) {
        stream.writeInt32(mEdgeNeighbours[i]);
    }
    // The texture pairs carry their own count, which need not equal the number of corners.
    stream.writeInt32(static_cast<int32_t>(mTexUV.size()));
    for (const auto& [u, v] : mTexUV) {
        stream.writeDouble(u);
        stream.writeDouble(v);
    }
    stream.writeDouble(mTexValueU);
    stream.writeDouble(mTexValueV);
    return stream;
}

baseIOStream& sym3DFace::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionObjectUnpadded) {
        stream.skip(2);
    }
    uint16_t count;
    if (v < kVersionMeshFaceCountWide) {
        // A negative count turns into a large one, -1 into 65535, and is refused by the check
        // below.
        count = static_cast<uint16_t>(stream.readInt16());
    } else if (v < kVersionMeshVertexCount16) {
        count = static_cast<uint16_t>(stream.readInt32() & 0xFFFF);
    } else {
        count = stream.readUInt16();
    }
    // The loops below index the corner and neighbour arrays by this count, so it has to be checked
    // before it is stored or used.
    if (count > kMostStoredVertices) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A mesh face has more than four corners.");
    }
    vertCount = count;
    mEdgeFlags = stream.readUInt16();
    if (v < kVersionMeshMaterialNames) {
        // The old layout counts materials from 1 in a single byte: a stored 3 becomes index 2, and
        // a stored 0 becomes -1, which is raised to 0 below. The byte after it is read only to
        // keep the stream in step.
        mMaterialIndex = stream.readUInt8() - 1;
        stream.readUInt8();
    } else {
        mMaterialIndex = stream.readInt32();
    }
    if (mMaterialIndex < 0) {
        mMaterialIndex = 0;
    }
    mProjection = stream.readUInt8();
    mFaceFlags = stream.readUInt8();
    for (uint16_t i = 0; i < vertCount; ++i) {
        if (v < kVersion3DDoubles) {
            mVertices[i].x = stream.readFloat();
            mVertices[i].y = stream.readFloat();
            mVertices[i].z = stream.readFloat();
        } else {
            mVertices[i].x = stream.readDouble();
            mVertices[i].y = stream.readDouble();
            mVertices[i].z = stream.readDouble();
        }
    }
    for (uint16_t i = 0; i < vertCount; ++i) {
        int32_t neighbour = v < kVersionMeshFaceCountWide ? int32_t(stream.readInt16()) : stream.readInt32();
        // No value below -1 is kept. Older layouts are corrected silently, while from
        // kVersionMeshCountInt32 on the value is also reported; reading goes on in both cases.
        if (neighbour < -1) {
            if (v >= kVersionMeshCountInt32) {
                reportInternalError(__FILE_NAME__, __LINE__, kBadNeighbour);
            }
            neighbour = -1;
        }
        mEdgeNeighbours[i] = neighbour;
    }
    // An older layout has no pairs and leaves mTexUV as it was. sym3DDxf::read passes a new face
    // each time, so nothing is carried over from the face before.
    if (v >= kVersionMeshTextureCoordinates) {
        mTexUV.clear();
        const int32_t pairs = stream.readInt32();
        // Sixteen is the number of bytes in one pair of doubles.
        stream.checkCount(pairs, 16);
        for (int32_t i = 0; i < pairs; ++i) {
            const double u = stream.readDouble();
            const double w = stream.readDouble();
            mTexUV.emplace_back(u, w);
        }
    }
    if (v >= kVersionMeshTextureValues) {
        mTexValueU = stream.readDouble();
        mTexValueV = stream.readDouble();
    }
    return stream;
}

bool sym3DFace::isSameAs(const sym3DFace& other) const
{
    auto sameVertex = [](const Location3& a, const Location3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // The whole corner array is compared, including places past vertCount, and the match is exact,
    // without a tolerance.
    for (size_t i = 0; i < mVertices.size(); ++i) {
        if (!sameVertex(mVertices[i], other.mVertices[i])) {
            return false;
        }
    }
    return vertCount == other.vertCount && mEdgeFlags == other.mEdgeFlags && mMaterialIndex == other.mMaterialIndex &&
           mProjection == other.mProjection && mFaceFlags == other.mFaceFlags &&
           mEdgeNeighbours == other.mEdgeNeighbours && mTexUV == other.mTexUV;
}

bool sym3DFace::hasNaN() const
{
    for (uint16_t i = 0; i < vertCount && i < mVertices.size(); ++i) {
        if (std::isnan(mVertices[i].x) || std::isnan(mVertices[i].y) || std::isnan(mVertices[i].z)) {
            return true;
        }
    }
    return false;
}

Vector3 sym3DFace::computeNormal() const
{
    return polygonNormal(mVertices.data(), std::min<size_t>(vertCount, mVertices.size()));
}

uint8_t sym3DFace::getProjectionCode() const
{
    // The stored vector may hold its value in direction and length.
    const double scale = mNormal.normalized != 0 ? mNormal.length : 1.0;
    const double x = mNormal.dx * scale;
    const double y = mNormal.dy * scale;
    const double z = mNormal.dz * scale;
    // The weights favour x and y over z. The normal (0.6, 0, 0.8) gives 6 against 4.8, so it is
    // coded along x, as 0, although z is its largest part.
    const double wx = std::fabs(x) * 10.0;
    const double wy = std::fabs(y) * 10.0;
    const double wz = std::fabs(z) * 6.0;
    // Ties go to x first, then to y. A zero normal ends here as well and gets 1, since x is not
    // above zero.
    if (wx >= wy && wx >= wz) {
        return x > 0.0 ? 0 : 1;
    }
    if (wy >= wz) {
        return y > 0.0 ? 2 : 3;
    }
    return z > 0.0 ? 8 : 9;
}

void sym3DFace::addToBounds(BoundingBox& box) const
{
    for (uint16_t i = 0; i < vertCount && i < mVertices.size(); ++i) {
        box.extendPoint(mVertices[i]);
    }
}

void sym3DFace::reverse()
{
    VIX_ASSERT(vertCount > 0);
    const size_t n = std::min<size_t>(vertCount, mVertices.size());
    // Swapping stops at the middle: four corners swap 0 with 3 and 1 with 2, and three leave
    // corner 1 in place. Testing n first keeps the unsigned n - 1 from wrapping round on an empty
    // face.
    for (size_t i = 0; n > 0 && i < n - 1 - i; ++i) {
        std::swap(mVertices[i], mVertices[n - 1 - i]);
        std::swap(mEdgeNeighbours[i], mEdgeNeighbours[n - 1 - i]);
    }
    if (!mTexUV.empty()) {
        VIX_ASSERT(mTexUV.size() >= vertCount);
        const size_t pairs = std::min(n, mTexUV.size());
        for (size_t i = 0; pairs > 0 && i < pairs - 1 - i; ++i) {
            std::swap(mTexUV[i], mTexUV[pairs - 1 - i]);
        }
    }
    // Edge k ran from vertex k to k + 1; after the turn it runs from n-2-k
    // to n-1-k. The closing edge (n - 1) keeps its number.
    uint16_t flags = 0;
    if (n > 0) {
        // With four corners the flag of edge 0 moves to bit 2, edge 1 stays at bit 1 and edge 2
        // moves to bit 0. Bits past the last edge are dropped.
        for (size_t k = 0; k + 1 < n; ++k) {
            if ((mEdgeFlags >> k & 1u) != 0) {
                flags |= uint16_t(1u << (n - 2 - k));
            }
        }
        flags |= uint16_t(mEdgeFlags & (1u << (n - 1)));
    }
    mEdgeFlags = flags;
    // The corners now run the other way round, so the normal must point the other way too. It is
    // kept as a unit vector.
    Vector3 unit = mNormal.unitVector();
    unit.dx = -unit.dx;
    unit.dy = -unit.dy;
    unit.dz = -unit.dz;
    mNormal = unit;
    // The bit is toggled rather than set, so a second reversal brings it back.
    mFaceFlags ^= 0x10;
}

baseIOStream& sym3DDxf::write(baseIOStream& stream)
{
    // The faces are written in the newest layout without any version checks, so the mesh takes
    // that version first, and the number leads the data to tell the reader how to go on.
    mVersion = static_cast<int16_t>(kVersionNewest);
    stream.writeInt16(mVersion);
    stream.writeString(mSourceName);
    stream.writeInt32(mTableIndex);
    stream.writeInt32(static_cast<int32_t>(mFaces.size()));
    for (sym3DFace& face : mFaces) {
        face.write(stream);
    }
    stream.writeInt32(static_cast<int32_t>(mMaterialNames.size()));
    for (const std::string& name : mMaterialNames) {
        stream.writeString(name);
    }
    return stream;
}

baseIOStream& sym3DDxf::read(baseIOStream& stream)
{
    // The faces are stored at the mesh's own version; the stream goes back
    // to its own afterwards, so that what follows the mesh reads as the
    // stream laid it out.
    const int32_t streamVersion = stream.getVersion();
    // The destructor puts the version back on every way out, including the exceptions thrown
    // below.
    struct VersionRestore {
        baseIOStream& stream;
        int32_t version;
        ~VersionRestore() { stream.setVersion(version); }
    } restore{stream, streamVersion};

    int16_t version = mVersion;
    std::string source = mSourceName;
    int32_t tableIndex = mTableIndex;
    // With an mVersion of 1 or less before the call, the stream is taken to have no version, name
    // or table index, and the present ones stay. The default layout therefore depends on what the
    // mesh held beforehand.
    if (version > 1) {
        version = stream.readInt16();
        source = stream.readString();
        tableIndex = stream.readInt32();
    }
    if (version > kVersionNewest) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A mesh is stored in a newer layout.");
    }
    // This must come before the first face, since sym3DFace::read asks the stream for its version.
    stream.setVersion(version);
    const int32_t v = version;
    if (v < kVersionObjectUnpadded) {
        stream.skip(2);
    }
    const int32_t count = v < kVersionMeshCountInt32 ? int32_t(stream.readInt16()) : stream.readInt32();
    if (v < kVersionMeshPadGone) {
        // Two 16-bit values of the older layout are read and dropped, so that what follows is read
        // from its right place.
        stream.readInt16();
        stream.readInt16();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(10);
    }
    std::vector<sym3DFace> faces;
    std::vector<std::string> names;
    // At version 1 or less no faces or names are read, and the mesh ends up empty.
    if (version > 1) {
        stream.checkCount(count, kLeastStoredFace);
        for (int32_t i = 0; i < count; ++i) {
            sym3DFace face;
            try {
                face.read(stream);
            } catch (const baseIOStream::exception& error) {
                // Nothing tells where a damaged face ends, so nothing after
                // it can be trusted: the mesh is refused.
                if (error.getCode() == baseIOStream::kBadData) {
                    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kDamagedFace);
                }
                throw;
            }
            faces.push_back(std::move(face));
        }
        if (v >= kVersionMeshMaterialNames) {
            const int32_t nameCount = stream.readInt32();
            stream.checkCount(nameCount, 5);
            for (int32_t i = 0; i < nameCount; ++i) {
                names.push_back(stream.readString());
            }
        }
        // A face with a NaN corner was still read in full, so the stream is in step and only that
        // face is lost, unlike a damaged face, which costs the whole mesh.
        std::erase_if(faces, [](const sym3DFace& face) { return face.hasNaN(); });
    }
    // The fields change only from here on, so an exception above leaves the mesh as it was.
    mVersion = version;
    mSourceName = std::move(source);
    mTableIndex = tableIndex;
    mFaces = std::move(faces);
    mMaterialNames = std::move(names);
    return stream;
}

bool sym3DDxf::isSameAs(const sym3DDxf& other) const
{
    if (mFaces.size() != other.mFaces.size() || mMaterialNames != other.mMaterialNames) {
        return false;
    }
    // Faces are compared place by place; the same faces in another order count as different.
    for (size_t i = 0; i < mFaces.size(); ++i) {
        if (!mFaces[i].isSameAs(other.mFaces[i])) {
            return false;
        }
    }
    return true;
}

void sym3DDxf::getBounds(Location3& low, Location3& high) const
{
    bool any = false;
    low = Location3(0.0, 0.0, 0.0);
    high = low;
    for (const sym3DFace& face : mFaces) {
        for (uint16_t i = 0; i < face.vertCount && i < face.mVertices.size(); ++i) {
            const Location3& p = face.mVertices[i];
            // The first corner starts both ends of the box. Starting from the origin would pull
            // zero in: x values of 5 and 8 would give 0 to 8 instead of 5 to 8. A mesh without
            // corners keeps the origin for both.
            if (!any) {
                low = p;
                high = p;
                any = true;
                continue;
            }
            low = Location3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Location3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
}

Location3 sym3DDxf::getAnchorPoint(int xCode, int yCode, int zCode) const
{
    Location3 low;
    Location3 high;
    getBounds(low, high);
    // x counts up from the least value, y and z down from the greatest.
    auto pick = [](int code, double first, double last) {
        switch (code) {
        case 1:
            return first;
        case 2:
            return (first + last) / 2.0;
        case 3:
            return last;
        default:
            return 0.0;
        }
    };
    // For a box from 0 to 10 on each axis, code 1 gives x 0 but y and z 10, code 2 gives 5
    // throughout, and code 3 gives x 10 but y and z 0. A code outside 1 to 3 gives the coordinate
    // 0, wherever the box lies.
    return Location3(pick(xCode, low.x, high.x), pick(yCode, high.y, low.y), pick(zCode, high.z, low.z));
}

bool sym3DDxf::translate(double dx, double dy, double dz)
{
    constexpr double kLeastMove = 0.001;
    // A move is dropped only when all three parts are tiny; (0.0005, 0, 5) is applied in full.
    // Normals need no update, because a shift does not turn the faces.
    if (std::fabs(dx) < kLeastMove && std::fabs(dy) < kLeastMove && std::fabs(dz) < kLeastMove) {
        return false;
    }
    bool moved = false;
    for (sym3DFace& face : mFaces) {
        for (uint16_t i = 0; i < face.vertCount && i < face.mVertices.size(); ++i) {
            face.mVertices[i] = Location3(face.mVertices[i].x + dx, face.mVertices[i].y + dy, face.mVertices[i].z + dz);
            moved = true;
        }
    }
    return moved;
}

void sym3DDxf::transform(const transform3& matrix)
{
    for (sym3DFace& face : mFaces) {
        for (uint16_t i = 0; i < face.vertCount && i < face.mVertices.size(); ++i) {
            face.mVertices[i] = matrix.transformPoint(face.mVertices[i]);
        }
        // The normal is worked out again from the moved corners, so it also fits after uneven
        // scaling. The projection code is derived from mNormal and has to come second.
        face.mNormal = face.computeNormal();
        face.mProjection = face.getProjectionCode();
    }
}

std::string sym3DDxf::getMaterialName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mMaterialNames.size()) {
        // An index without a name is shown as a number counted from 1: index 4 in a list of three
        // names gives "5".
        return std::to_string(index + 1);
    }
    return mMaterialNames[static_cast<size_t>(index)];
}

namespace {

// DXF files larger than this are not taken as symbol geometry.
constexpr std::uintmax_t kMostDxfBytes = 64u * 1024u * 1024u;

std::string trimmedInSym3DDxf(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A coordinate value; false for text that is not a whole finite number.
bool parseCoordinate(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // The whole text must be used up, so "1.5x" and an empty text fail. strtod accepts "inf" and
    // "nan", which the last test refuses.
    return end != begin && *end == '\0' && std::isfinite(value);
}

} // namespace

bool sym3DDxf::loadFromDxf(const std::string& fileName, const std::string& blockName)
{
    // Old geometry goes before the file is looked at, so a missing file leaves an empty mesh. A
    // load that stops later at a bad group code returns false but keeps the faces gathered so far.
    mFaces.clear();
    mMaterialNames.clear();
    mSourceName = blockName;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(fileName, error);
    if (error || bytes > kMostDxfBytes) {
        return false;
    }
    std::ifstream file(fileName);
    if (!file) {
        return false;
    }
    bool inBlocks = false;
    bool inTarget = false;
    bool found = false;
    bool inFace = false;
    bool faceValid = false;
    bool awaitingBlockName = false;
    sym3DFace face;
    std::string layer;
    auto finishFace = [&]() {
        if (!inFace) {
            return;
        }
        // Cleared first, so that a further call for the same face does nothing.
        inFace = false;
        if (!faceValid) {
            return;
        }
        const Location3& third = face.mVertices[2];
        const Location3& fourth = face.mVertices[3];
        // DXF stores a triangle as a face whose fourth corner repeats the third.
        face.vertCount = (third.x == fourth.x && third.y == fourth.y && third.z == fourth.z) ? 3 : 4;
        const auto named = std::find(mMaterialNames.begin(), mMaterialNames.end(), layer);
        // For a new layer this is the size of the list, the very place push_back fills next. With
        // "0" and "Wood" present, "Glass" gets index 2.
        face.mMaterialIndex = static_cast<int32_t>(named - mMaterialNames.begin());
        if (named == mMaterialNames.end()) {
            mMaterialNames.push_back(layer);
        }
        mFaces.push_back(face);
    };
    std::string codeLine;
    std::string valueLine;
    // DXF text comes in pairs of lines, a group code and then its value. A last code without a
    // value ends the loop.
    while (std::getline(file, codeLine) && std::getline(file, valueLine)) {
        int code = 0;
        const std::string codeText = trimmedInSym3DDxf(codeLine);
        const char* codeEnd = codeText.c_str() + codeText.size();
        if (std::from_chars(codeText.c_str(), codeEnd, code).ptr != codeEnd) {
            return false;
        }
        const std::string value = trimmedInSym3DDxf(valueLine);
        if (code == 0) {
            // A face has no end mark of its own; the next group 0 closes it, so this has to run
            // before the new value is looked at.
            finishFace();
            awaitingBlockName = false;
            if (value == "SECTION") {
                inBlocks = false;
            } else if (value == "ENDSEC") {
                inBlocks = false;
                inTarget = false;
            } else if (value == "BLOCK" && inBlocks) {
                awaitingBlockName = true;
                inTarget = false;
            } else if (value == "ENDBLK") {
                inTarget = false;
            } else if (value == "3DFACE" && inTarget) {
                inFace = true;
                faceValid = true;
                // Coordinates left from the face before must not show through where this one gives
                // none. Layer "0" stands until a group 8 names another.
                face = sym3DFace();
                layer.assign(1, '0');
            }
            continue;
        }
        if (code == 2 && !inBlocks && !inTarget && value == "BLOCKS") {
            inBlocks = true;
            continue;
        }
        if (code == 2 && awaitingBlockName) {
            // Just the first group 2 after BLOCK is taken as the name; later ones in the same
            // block header are passed over.
            awaitingBlockName = false;
            inTarget = value == blockName;
            // Finding the block is enough for success: a block without faces gives true and an
            // empty mesh.
            found = found || inTarget;
            continue;
        }
        if (!inFace) {
            continue;
        }
        if (code == 8) {
            layer = value;
            continue;
        }
        // The tens digit is the axis and the units digit the corner: code 22 is the y of the third
        // corner. Codes such as 70 or 15 fall outside the ranges and are ignored.
        const int axis = code / 10;
        const int corner = code % 10;
        if (axis >= 1 && axis <= 3 && corner <= 3) {
            double coordinate = 0.0;
            if (!parseCoordinate(value, coordinate)) {
                // One unreadable coordinate makes finishFace leave out this face, while the load
                // goes on with the next.
                faceValid = false;
                continue;
            }
            Location3& vertex = face.mVertices[static_cast<size_t>(corner)];
            (axis == 1 ? vertex.x : axis == 2 ? vertex.y : vertex.z) = coordinate;
        }
    }
    // A face the file ends in before its closing group is cut short: it is
    // left out.
    return found;
}
