#pragma once
// The camera's cut of elevation and section views in a rendered frame: the
// camera's front plane (and its back plane when it clips behind) join the
// view scene's clip planes, faces wholly beyond any plane leave the frame's
// face lists, and the lines along which the others cross each plane are
// kept with the plane (the front plane's lines are the section outline).
#include <array>
#include <vector>

#include "view3d/viewScene.h"

class Face;
class camera;
class TovelView;
struct RenderFaceLists;

// The camera's front (true) or back clip plane: a point on it and the unit
// normal into the side that is cut away.
viewScene::ClipPlaneRecord cameraClipPlane(const camera& cam, bool front);

// Whether every vertex lies on the cut-away side of the plane or on it; the
// face's crossings of the plane are added to the record's segments either way.
bool classifyFaceAgainstPlane(Face& face, viewScene::ClipPlaneRecord& record);

// Keeps, in order, the faces that no plane cuts away wholly.
void filterFaceList(std::vector<Face*>& faces, std::vector<viewScene::ClipPlaneRecord>& planes);

// The OpenGL clip-plane equation (OpenGL axes) that keeps the side of the
// record's plane its normal points away from.
std::array<double, 4> sidePlaneEquation(const viewScene::ClipPlaneRecord& record);

// The front plane's section outline of the frame merged into the scene's
// attached plan, when its plot lines are due; the whole frame counts as
// one draw.
void mergeSectionOutline(viewScene& scene, const TovelView* view);

struct CameraClipPlaneFilter {
    // Runs the step: the scene's camera records are made again (only for
    // elevation kinds) and the four lists of opaque and translucent faces
    // filtered; the image-face lists are left alone.
    CameraClipPlaneFilter(viewScene* scene, const camera* sceneCamera, RenderFaceLists& lists);
};
