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
#include "model/PendingObject.h"

// One face of a mesh.
class sym3DFace {
public:
    static constexpr uint16_t kMostStoredVertices = 4;

    // Stored form: the vertex count, edge flags, material index, projection
    // and face flags, the used vertices and their neighbour entries, the
    // texture coordinates and values. A face of more than four vertices is
    // refused as bad data.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream);

    // Equal counts, flags, material, projection, vertex slots, neighbours and
    // texture coordinates.
    bool isSameAs(const sym3DFace& other) const;
    // A used vertex has a coordinate that is no number.
    bool hasNaN() const;

    std::array<Location3, 8> mVertices{};
    uint16_t vertCount = 0;
    uint16_t mEdgeFlags = 15;
    int32_t mMaterialIndex = 0;
    double mTexValueU = 0.0;
    double mTexValueV = 0.0;
    uint8_t mFaceFlags = 0;
    uint8_t mProjection = 0;
    std::array<int32_t, 8> mEdgeNeighbours{-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::pair<double, double>> mTexUV;
};

class sym3DDxf : public PendingObject<sym3DDxf, "sym3DDxf", 116> {
public:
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
    // The name of a material index; the decimal text of index + 1 outside
    // the list.
    std::string getMaterialName(int32_t index) const;

    int32_t mTableIndex = -1;
    std::string mSourceName;
    int16_t mVersion = 1537;
    std::vector<sym3DFace> mFaces;
    std::vector<std::string> mMaterialNames;
};
