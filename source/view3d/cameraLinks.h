#pragma once
// Where a camera is listed and shown: the floor plan whose camera list holds
// it and the 3D view whose scene looks through it.
class Document;
class TovelView;
class camera;
class plan;
class viewScene;

struct CameraPlanAndScene {
    plan* floor = nullptr;
    viewScene* scene = nullptr;
};

// The first floor plan of the document (floors in order) whose camera list
// holds the camera, and the scene of the first live 3D view of the view
// table whose scene's camera it is; either may be null.
CameraPlanAndScene findCameraPlanAndScene(const camera& shown, const Document* document);
// The first live 3D view of the view table whose scene looks through the
// camera, or null.
TovelView* findCameraView(const camera& shown);
