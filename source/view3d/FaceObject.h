#pragma once
// The part of a plan object that keeps the 3D faces built for it, so that a
// 3D view does not build them again until the object changes.
#include <memory>
#include <vector>

class Face;

class FaceObject {
public:
    FaceObject();
    // A copy starts without faces: they belong to the object they were built
    // for.
    FaceObject(const FaceObject&);
    FaceObject& operator=(const FaceObject&);
    virtual ~FaceObject();

    bool hasFaces() const { return !mFaces.empty(); }
    size_t faceCount() const { return mFaces.size(); }
    // Takes a face built for the object.
    void addFace(std::unique_ptr<Face> face);
    // Drops the cached faces (the object changed).
    void dropFaces();

private:
    std::vector<std::unique_ptr<Face>> mFaces;
};
