#pragma once
// The surface parameters of an edit: which surface of the edited object the
// edit works on. The shared default of pick results means the plan itself;
// the six box-face records name the faces of a box, made once for the whole
// program.
#include <cstdint>
#include <memory>

#include "edit/EditSurfaceData.h"
#include "model/FindInfo.h"

class Surface;
class lobject;

class BoxEditSurfaceData : public EditSurfaceData {
public:
    explicit BoxEditSurfaceData(int32_t faceCode) : mFaceCode(faceCode) {}
    int32_t getFaceCode() const { return mFaceCode; }

private:
    int32_t mFaceCode;
};

// The record of face 0..5 of a box (face codes 0, 1, 3, 2, 7, 8); the shared
// default record for any other number.
std::shared_ptr<FindInfoData> getBoxEditSurfaceData(int face);
// The record of the face code (0, 1, 2, 3, 7 or 8); the shared default for
// any other code.
std::shared_ptr<FindInfoData> getBoxEditSurfaceDataOfKind(int32_t kind);
// The face code of box-face parameters; -1 for any other parameters.
int32_t boxFaceKind(const std::shared_ptr<FindInfoData>& params);
