#pragma once
// What a rendered 3D window keeps for drawing (used by the window's own
// sources only).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/rgbColor.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/FaceObject.h"
#include "view3d/RenderDisplayLists.h"
#include "view3d/RenderMaterials.h"
#include "view3d/RenderOptions.h"
#include "view3d/OpenglLight.h"
#include "view3d/RenderRooms.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderShadows.h"

class plan3D;
class TextureManager;
class BackdropScreenOverlay;
class CADScreenOverlay;
class wxGLContext;
class wxTimer;

struct Render3DWindow::State {
    RenderOptions options;
    RenderFaceLists lists;
    // The picture faces turned to the eye by the last image pass.
    std::vector<std::shared_ptr<Face>> turnedImageFaces;
    MaterialTable materials;
    std::unique_ptr<wxGLContext> context;
    bool contextCreated = false;
    bool painting = false;
    bool closing = false;
    bool drawingScene = false;
    bool textureCoordinates = false;
    bool frameDrawn = false;
    bool scenePrepared = false;
    bool rebuildNeeded = true;
    bool listsChanged = true;
    bool emissionPass = true;
    bool interior = false;
    bool multisample = false;
    bool cancelPreparation = false;
    int32_t frontPolygonMode = 3;
    int32_t backPolygonMode = 0;
    int32_t lastMaterial = -1;
    int32_t lastTexture = -1;
    int32_t paintErrors = 0;
    int32_t triangles = 0;
    int32_t frames = 0;
    std::array<int32_t, 8> viewport{};
    // The window's own list (the glass house's faces) and the pass of an
    // accumulated frame being drawn (kept after the frame).
    std::shared_ptr<DisplayList> mainList;
    int32_t accumulationPass = 0;
    // The line width factor of the last edge-line step, and the timer that
    // rebuilds the edge-line lists after it changed.
    double lastLineWidth = -1.0;
    std::shared_ptr<wxTimer> qualityTimer;
    int32_t lineFacesDrawn = 0;
    // The damaged rectangle of the paint under way: left, top, right, bottom.
    std::array<int32_t, 4> paintArea{0, 0, 0, 0};
    bool paintAreaKnown = false;
    std::vector<int32_t> floorFaceCounts;
    // The model of each floor of the view scene (null for floors it does
    // not show), as the preparation reads them.
    std::vector<plan3D*> floorModels;
    double modelViewMatrix[16] = {};
    double projectionMatrix[16] = {};
    int32_t viewportInts[4] = {};
    rgbColor background;
    std::function<void(Render3DWindow&)> frameRecorder;

    // The faces the last frame sent (a face drawn on both sides counts once).
    int32_t surfaces = 0;

    // --- The rooms around the camera and the scene's bounds ---
    RenderRoomScope rooms;
    std::array<float, 3> sceneMin{-1.0f, -1.0f, -1.0f};
    std::array<float, 3> sceneMax{1.0f, 1.0f, 1.0f};
    bool sceneBounded = false;
    double nearDistance = 0.0;
    double farDistance = 0.0;
    // The view transform's change stamp when a pick last gave it its
    // projection generation.
    int16_t pickUpdateStamp = 0;
    bool pickStamped = false;

    // --- Display lists ---
    std::array<std::vector<std::shared_ptr<DisplayList>>, Render3DWindow::kListGroupCount> listGroups;
    // Per list name (0: drawing outside any list), the triangles and the
    // faces sent while the list was compiled.
    SurfaceCounts triangleCounts;
    SurfaceCounts surfaceCounts;
    uint32_t compilingList = 0;

    // --- Lights ---
    std::unique_ptr<OpenglLight> sunLight;
    LightSet lights;

    // --- Textures ---
    std::unique_ptr<TextureManager> textman;
    bool texturesLoaded = false;
    // The backdrop before the scene, the CAD objects of elevations behind
    // and over it.
    std::unique_ptr<BackdropScreenOverlay> backdropOverlay;
    std::unique_ptr<CADScreenOverlay> cadOverlayBehind;
    std::unique_ptr<CADScreenOverlay> cadOverlayFront;

    // --- Shadows ---
    std::unique_ptr<ShadowManager> shadows;
    bool shadowCastersReady = false;

    // --- Cross section ---
    int32_t crossSectionAxis = 6;
    double crossSectionPosition = 0.5;
};
