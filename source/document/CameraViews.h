#pragma once
// How a sheet opens the 3D windows of its document: where a new camera
// stands, and the window layer's side of making the window. The document
// decides the kind, the scene and the camera; the window layer only makes
// and shows the window.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/devTrans.h"
#include "view3d/camera.h"

class TovelView;
class viewScene;
class wxWindow;

// Where a camera view stands: the eye's x and y, the direction it looks in
// and its further value (the depth of a section cut), as a camera keeps it.
struct CameraViewPlacement : camera::Position {};

// What the new 3D window is to be.
struct View3DWindowRequest {
    // The scene it shows: the window's view takes it as its sheet and scene.
    viewScene* scene = nullptr;
    // The plan view it is opened from, and the frame given as its parent.
    TovelView* planView = nullptr;
    wxWindow* parent = nullptr;
    // The 2D transform the new view starts with.
    devTrans transform;
    // The window's style: 2 no scroll bars, 4 a camera view, 8 maximised.
    uint16_t style = 0;
    int32_t mode = 0;
    // A rendered (OpenGL) window, else a vector window.
    bool rendered = true;
    std::string name;
};

// The window layer's part. open makes and shows the window: the new view,
// or null when the window could not be made (a window made on the way is
// closed again; the scene stays the caller's). isMaximized tells whether
// the window of a view shows maximised. zoomToContents zooms a new view
// to what its scene holds.
struct View3DWindowHooks {
    std::function<TovelView*(const View3DWindowRequest&)> open;
    std::function<bool(const TovelView&)> isMaximized;
    std::function<void(TovelView&)> zoomToContents;
};
// Answers the hooks it replaces. Without hooks no window opens.
View3DWindowHooks setView3DWindowHooks(View3DWindowHooks hooks);
const View3DWindowHooks& getView3DWindowHooks();
