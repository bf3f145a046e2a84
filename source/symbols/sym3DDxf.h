#pragma once
// The 3D geometry of a library symbol: a mesh of planar faces of up to four
// corners each, with the names of its materials. A document keeps its
// meshes in a table by index.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "model/TypedObject.h"

class BoundingBox;
class transform3;

// One face of a mesh. It is a plan object so that it can travel in a
// tagged object stream, but it never stands in a plan of its own. Faces are
// kept by value; a copy holds its own texture coordinates.
class sym3DFace : public lobject {
public:
    static constexpr uint16_t kMostStoredVertices = 4;
    static constexpr int16_t kType = 117;

    int16_t which() const override { return kType; }

    // Stored form: the vertex count, edge flags, material index, projection
    // and face flags, the used vertices and their neighbour entries, the
    // texture coordinates and values. A face of more than four vertices is
    // refused as bad data.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Equal counts, flags, material, projection, vertex slots, neighbours and
    // texture coordinates.
    using lobject::isSameAs;
    bool isSameAs(const sym3DFace& other) const;
    // A used vertex has a coordinate that is no number.
    bool hasNaN() const;

    // The unit plane normal of the used vertices (Newell's sum); zero for a
    // face without area.
    Vector3 computeNormal() const;
    // The texture projection code of mNormal: 0/1 along x, 2/3 along y, 8/9
    // along z (the first for a positive component), the axis being the
    // largest of |x| * 10, |y| * 10 and |z| * 6, ties to the earlier axis.
    uint8_t getProjectionCode() const;
    using lobject::addToBounds;
    void addToBounds(BoundingBox& box) const;
    // Turns the face over: the vertices, neighbours and texture pairs run
    // the other way, the edge bits follow their edges, the neighbour link
    // (bit 12) and every other bit is dropped, the normal turns and bit 4
    // of the face flags changes state.
    void reverse();

    // Bit 12 of the edge flags: the neighbour entries link the face.
    static constexpr uint16_t kNeighboursValid = 0x1000;

    std::array<Location3, 8> mVertices{};
    uint16_t vertCount = 0;
    uint16_t mEdgeFlags = 15;
    int32_t mMaterialIndex = 0;
    double mTexValueU = 0.0;
    double mTexValueV = 0.0;
    // Two values that are neither stored nor used here, only copied with the
    // face.
    int32_t mSpareValue = 0;
    uint8_t mSpareByte = 0;
    uint8_t mFaceFlags = 0;
    uint8_t mProjection = 0;
    std::array<int32_t, 8> mEdgeNeighbours{-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::pair<double, double>> mTexUV;
    Vector3 mNormal;
};

class sym3DDxf : public TypedObject<sym3DDxf, "sym3DDxf", 116> {
public:
    static constexpr int16_t kType = 116;
    // Stored form: the version the faces are stored at, the source name, the
    // table index, the faces and the material names. Faces of more than four
    // vertices are reported and left out, as are faces with vertices that are
    // no numbers.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new sym3DDxf(*this); }

    // Takes the 3D faces of a block of a DXF file in text form (group codes
    // and values on alternate lines), each face's layer as its material
    // name; a face whose last corner repeats the third has three corners.
    // Answers false, with no faces, for a file that cannot be read or has no
    // such block. A face with a coordinate that is no number, and a face the
    // file ends in, are left out.
    bool loadFromDxf(const std::string& fileName, const std::string& blockName);

    // The same faces and material names; index, source and version aside.
    bool isSameAs(const sym3DDxf& other) const;

    // The least and greatest x, y and z of the used vertices; all zero for a
    // mesh without vertices.
    void getBounds(Location3& low, Location3& high) const;
    // A point of the bounds, one code per axis: x 1 least, 2 middle, 3
    // greatest; y and z 1 greatest, 2 middle, 3 least; another code gives 0.
    Location3 getAnchorPoint(int xCode, int yCode, int zCode) const;
    // Moves every used vertex; an offset below 0.001 on all three axes
    // changes nothing. True when a vertex moved.
    bool translate(double dx, double dy, double dz);
    // Maps every used vertex and renews each face's normal and projection.
    using lobject::transform;
    void transform(const transform3& matrix);
    // The faces of a symbol in an old symbol library file: the directory
    // entry of the symbol's name (its first eight letters, any case), then
    // the mesh record and one record per face, all at the oldest layout.
    // False, with no faces, when the file cannot be read, holds no entry
    // for the name, or is damaged.
    bool readFromOldLibrary(const std::string& path, const std::string& symbolName);
    // The name of a material index; the decimal text of index + 1 outside
    // the list.
    std::string getMaterialName(int32_t index) const;

    int32_t mTableIndex = -1;
    std::string mSourceName;
    int16_t mVersion = 1537;
    std::vector<sym3DFace> mFaces;
    std::vector<std::string> mMaterialNames;
    // Set on a mesh read from a record of its own, which its receiver owns;
    // clear on one handed out by a table, which stays there. Not stored.
    bool mOwnedCopy = false;
};
