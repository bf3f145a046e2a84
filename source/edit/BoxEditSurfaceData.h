#pragma once
// The surface parameters of an edit: which surface of the edited object the
// edit works on. The shared default of pick results means the plan itself;
// the six box-face records name the faces of a box, made once for the whole
// program.
#include <cstdint>
#include <memory>

#include "model/FindInfo.h"

class Surface;
class lobject;

class BoxEditSurfaceData : public FindInfoData {
public:
    explicit BoxEditSurfaceData(int32_t faceCode) : mFaceCode(faceCode) {}
    int32_t getFaceCode() const { return mFaceCode; }

private:
    int32_t mFaceCode;
};

// The record of face 0..5 of a box (face codes 0, 1, 3, 2, 7, 8); the shared
// default record for any other number.
std::shared_ptr<FindInfoData> getBoxEditSurfaceData(int face);

// The surface of the object for the surface parameters: the plan's own
// horizontal plane for the default record, the face's plane of the object's
// axes for a box-face record.
Surface makeEditSurface(const lobject& object, const std::shared_ptr<FindInfoData>& params);
