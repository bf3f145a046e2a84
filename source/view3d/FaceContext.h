#pragma once
// The faces of one view, as the faces' neighbour indices refer to them.
#include <cstdint>
#include <memory>
#include <vector>

class Face;

class FaceContext {
public:
    explicit FaceContext(std::vector<std::unique_ptr<Face>>& faces) : mFaces(faces) {}

    // The face at an index; null for an index outside the list.
    Face* getFace(int32_t index) const
    {
        return index >= 0 && size_t(index) < mFaces.size() ? mFaces[size_t(index)].get() : nullptr;
    }
    int32_t getFaceCount() const { return int32_t(mFaces.size()); }

private:
    std::vector<std::unique_ptr<Face>>& mFaces;
};
