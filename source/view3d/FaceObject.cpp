#include "view3d/FaceObject.h"

#include "view3d/Face.h"

FaceObject::FaceObject() = default;

FaceObject::FaceObject(const FaceObject&) {}

FaceObject& FaceObject::operator=(const FaceObject& other)
{
    if (this != &other) {
        dropFaces();
    }
    return *this;
}

FaceObject::~FaceObject() = default;

void FaceObject::addFace(std::unique_ptr<Face> face)
{
    if (face) {
        mFaces.push_back(std::move(face));
    }
}

void FaceObject::dropFaces()
{
    mFaces.clear();
}
