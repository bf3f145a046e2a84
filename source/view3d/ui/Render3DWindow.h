#pragma once
// The rendered 3D window: a 3D view window whose client area is an OpenGL
// surface. It clears to the scene's background and draws the faces of its
// scene through the view's 3D transform, drawing again after every camera
// move; it keeps the screen saver away while it shows, and its pictures are
// read back from what OpenGL drew.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/Base3DWindow.h"
#include "foundation/rgbColor.h"
#include "view3d/RenderBitmapText.h"

class Face;
class Location2;
class devTrans3;
struct DisplayList;
class LightSet;
struct OpenglLight;
class MaterialTable;
class Render3DContext;
class imageObj;
class viewScene;
class wxRect;
class wxMenuBar;
struct RenderFaceLists;
struct RenderOptions;
class plan3D;
class Render3DContext;
class BillBoard;
class TextureManager;
class BackdropScreenOverlay;
class CADScreenOverlay;
struct RenderRoomScope;
class ShadowManager;
class wxMenu;
class Backdrop;

class Render3DWindow : public Base3DWindow {
public:
    // What the window keeps for drawing (RenderWindowState.h, for the
    // window's own sources).
    struct State;

    // A window of the scene for the document, its view starting with the
    // transform, with the style flags and in a rendering mode (0 standard,
    // 1 glass house, 6 the vector view drawn by OpenGL).
    Render3DWindow(viewScene* scene, std::shared_ptr<Document> document, const devTrans* transform, uint16_t style,
                   int32_t mode);
    ~Render3DWindow() override;

    // Makes the native window and its OpenGL surface; false when either
    // cannot be made (the display has no OpenGL).
    bool create(int32_t kind, const std::string& title) override;
    bool isRenderedView() const override { return true; }
    bool isVectorView() const override { return false; }
    bool blocksScreenSaver() const override { return true; }
    // OpenGL covers the whole client area: nothing is erased under it.
    int32_t onEraseBackground() override { return 0; }
    void onSize(int32_t width, int32_t height) override;
    // The surface is drawn again with the window.
    void refreshWindow() override;

    // A camera command moved the camera: the view is drawn again.
    void afterCameraChange() override;
    // Navigation starts: frames are drawn without their faces' edges until
    // it ends.
    void beginInteraction() override;
    // Navigation ended: the next frame draws the edges again.
    void endInteraction() override;
    // What was prepared for drawing is dropped and made again at the next
    // frame.
    void markForRebuild();

    int32_t getRenderingMode() const { return mMode; }
    // The picture of a rectangle of the client area, or of the whole client
    // area (drawn again first when asked), as OpenGL drew it; null before
    // the surface exists.
    std::unique_ptr<imageObj> captureRect(const wxRect& rect);
    std::unique_ptr<imageObj> captureClient(bool update) override;

    // The OpenGL surface over the client area; null before it exists.
    wxWindow* getRenderCanvas() const;
    // The frames drawn so far, and the colour the frame is cleared to.
    int32_t getFrameCount() const;
    rgbColor getBackground() const;
    bool isInteracting() const { return mInteracting; }
    int32_t getRebuildCount() const { return mRebuilds; }

    // --- Drawing with OpenGL ----------------------------------------------------------
    // Message shown the first time a paint fails for another reason than
    // memory; later failures only set the status text.
    static constexpr int kPaintErrorMessage = 272030045;
    static constexpr int kOutOfMemoryMessage = 272001044;
    static constexpr int kNoOcclusionQueriesMessage = 272028012;

    RenderOptions& getOptions();
    const RenderFaceLists& getFaceLists() const;
    const MaterialTable& getMaterials() const;
    // The technique drawn: 1 glass house, 6 the vector view, 8 line drawing.
    int32_t getTechnique() const { return mMode; }
    bool drawsVectorView() const { return mMode == 6; }
    bool isContextCreated() const;
    bool isFrameDrawn() const;
    int32_t getPaintErrors() const;
    // The triangles (or whole polygons) sent in the last frame.
    int32_t getTriangleCount() const;
    // The faces the last frame drew, each counted once: the number the
    // status bar shows after a frame ("Done:  n surfaces"), except in the
    // glass house, which shows the triangles sent.
    int32_t getSurfaceCount() const;
    // Left, top, right, bottom, width and height of the drawn rectangle, then
    // the client width and height.
    const std::array<int32_t, 8>& getViewport() const;
    // Follows a new client size; false when nothing changed (the same size,
    // no context, closing, or a side of 2 pixels or less).
    bool resizeViewport(int32_t width, int32_t height);
    // Runs after every frame drawn, inside the paint (a walk-through
    // recorder takes its frames there).
    void setFrameRecorder(std::function<void(Render3DWindow&)> recorder);

    // Mouse input reaches the edit machinery once a frame was drawn, and not
    // while one is drawn.
    bool onLeftButtonDown(const mouseEvent& event) override;
    bool onLeftButtonUp(const mouseEvent& event) override;
    bool onMouseMove(const mouseEvent& event) override;

    // The steps of a frame, called with the window's context current.
    void setupGLState();
    bool drawScene();
    bool drawStandardFrame();
    // The colour the frame is cleared to.
    rgbColor frameBackground() const;
    void drawScenePass();
    void drawFaceLists();
    void drawPlainFaceList(const std::vector<Face*>& faces);
    void drawTexturedFaceList(const std::vector<Face*>& faces);
    // The picture faces, farthest first, blended over what is drawn; the
    // faces that turn to the eye are drawn as turned copies.
    void drawImageFaces();
    void drawImageFace(const Face& face);
    void drawFace(Face& face, int32_t material, int32_t texture, bool triangulate, bool reversed);
    void setMaterial(int32_t material, bool textured, float emission);
    void setFaceMaterial(const Face& face, int32_t material, bool textured);
    bool isLightingOn() const;
    // The scene preparation: in full before the first paint, and per frame
    // (only when a floor's face count changed or a rebuild was asked for).
    void prepareSceneFully();
    void prepareScene();
    void classifyAllFaces();
    void registerMaterials();
    // One paint: whether a frame was drawn.
    bool paint();
    // Back from the "Render Final" settings to the "Render Preview" ones.
    void leaveFinalView();

private:
    class Canvas;
    friend class Canvas;
    bool makeContextCurrent();
    // Whether the window's surface is on the screen: a window in a tab
    // behind another cannot draw and waits for its paint.
    bool canvasOnScreen() const;
    // The frame drawn again into the back buffer for a capture.
    bool drawForCapture(int32_t width, int32_t height);
    // The camera matrices; a jitter moves the projection by sub-pixel
    // offsets (pixels) for an accumulated pass.
    void loadCameraMatrices(float jitterX = 0.0f, float jitterY = 0.0f);
    std::unique_ptr<State> mState;
    int32_t mMode = 0;
    bool mInteracting = false;
    int32_t mRebuilds = 0;
    Canvas* mCanvas = nullptr;

public:
    // --- The rooms around the camera and the scene preparation ---------------------
    // The plan's rooms grouped, the camera's room and its lights
    // (RenderRooms.cpp keeps the groups).
    void collectRoomsAndLights();
    // Whether a face belongs with the camera's room when it stands inside
    // one, or outside interior rooms when it does not.
    bool isFaceInScope(const Face& face) const;
    // The camera stands inside an interior room.
    bool isInteriorView() const;
    const RenderRoomScope& getRoomScope() const;
    // Whether the preparation draws a face at all: a picture face only when
    // it names its image.
    bool isFaceShown(const Face& face) const;
    // The image of a picture face (its billboard's picture), the material's
    // name for any other face; empty when there is none.
    std::string faceImageName(const Face& face) const;
    // Textured faces ordered by material, so that a texture is bound once
    // for a run of faces.
    void sortTexturedFaces();
    // The bounds of the scene's faces and the view's depth range.
    void readSceneBounds();
    // Asks a running preparation to stop at its next progress point.
    void cancelScenePreparation();
    bool isScenePrepared() const;

    // --- The mouse wheel (RenderWheel.cpp) ------------------------------------------
    // In a perspective view with "Zoom by modifying the field of view" on, a
    // turn widens (towards the user) or narrows the field of view; otherwise
    // the view zooms.
    bool onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY) override;

    // --- Display lists (RenderWindowLists.cpp) ---------------------------------------
    // The face groups: 0 plain faces, 1 textured faces.
    static constexpr int32_t kListGroupCount = 3;
    static constexpr int kDisplayListMemoryMessage = 272032318;
    bool usesDisplayLists() const;
    // Out of list memory: lists are switched off for this window, every list
    // is deleted (with the context current) and the user is told.
    void onDisplayListFailure();
    // Deletes every list of the groups and lets go of their records.
    void deleteDisplayLists();
    // Marks every list of the groups for compiling again.
    void dropDisplayLists();
    // Lets go of every record without OpenGL (no context can be made
    // current): the context's end takes the lists with it.
    void forgetDisplayLists();
    // Closing: the lists are deleted while the context can still be made
    // current, and nothing is drawn afterwards.
    bool canClose() override;

    // --- Lights (RenderLights.cpp) ---------------------------------------------------
    // The plan's sun becomes the window's sun, which always casts shadows.
    void takeSunLight();
    // The sun and the camera's room's lights into the light set.
    bool collectLights();
    void addSunLight();
    void addRoomLights();
    // The intensity of lights that ask for it: by the size of the camera's
    // room, shared between its lights.
    float automaticLightIntensity() const;
    // The ambient level: interior, daylight or night, from the plan.
    std::array<float, 4> ambientLight() const;
    const LightSet& getLightSet() const;
    const OpenglLight* getSunLight() const;

    // --- Cross sections (RenderClipPlanes.cpp) -----------------------------------------
    // The axis the scene is cut along (0 to 5, 6 for none): 0 and 1 cut
    // across y keeping the low or the high side, 2 and 3 across x keeping the
    // high or the low side, 4 and 5 across z keeping the low or the high
    // side; the position runs from the scene's maximum (0) to its minimum (1).
    void setCrossSectionAxis(int32_t axis);
    void setCrossSectionPosition(double fraction);
    int32_t getCrossSectionAxis() const;
    double getCrossSectionPosition() const;
    // The cut of the cross section, with the model-view of the frame.
    void applyClipPlanes();

    // --- Picking (FacePicker.cpp, RenderPreparation.cpp) ---------------------------------
    // The face the rays round the point hit first, nearest the point.
    Face* pickObject(const Location2& devicePoint, const std::function<bool(const Face&)>& filter = {}) override;
    // The bounds of the scene's faces and the view's near and far distances,
    // as the last preparation read them.
    void getSceneBounds(std::array<float, 3>& minimum, std::array<float, 3>& maximum) const;
    double getNearDistance() const;
    double getFarDistance() const;
    // The view's transform, given a new projection generation when it has
    // none or changed since the last pick (the faces are projected again).
    devTrans3& pickTransform();

    // --- Messages over a frame (RenderBitmapText.cpp) ----------------------------------
    // The text in black, 24 pixels high, centred in a viewport of the size,
    // with the context current; the rectangle it covers.
    BitmapTextRect drawCenteredMessage(const std::string& text, int32_t width, int32_t height);

    // --- Before the first frame (RenderFrame.cpp) -------------------------------------
    // Clears colour and depth: to the plan's 3D background in a camera view
    // that looks in perspective, else to the drawing background.
    void clearToBackground();
    // Draws a face list through the display lists of its objects for the
    // group: an unchanged scene only calls one list per object.
    void drawFaceGroup(const std::vector<Face*>& faces, int32_t index);
    std::function<void()> makeGroupDrawer(std::vector<Face*> faces, int32_t index);
    // The records a group draws through, in their order.
    const std::vector<std::shared_ptr<DisplayList>>& getListGroup(int32_t index) const;
    // Whether the faces drawn now carry their selection names: not inside a
    // display list.
    bool sendsSelectionNames() const;
    // What the faces drawn while a list compiles are counted under.
    void beginListCompile(uint32_t name);
    void endListCompile();

    // --- The floors' models of a preparation (RenderPreparation.cpp) ----------------------
    // One entry per floor of the view scene up to the last it shows: the
    // floor's model, null where it shows none.
    void collectFloorModels();
    const std::vector<plan3D*>& getFloorModels() const;

    // --- The light nearest a face (RenderLights.cpp) ----------------------------------------
    // Whether the current room's light nearest the face's first vertex
    // (within 50 inches, parallel lights aside) is on; false without room
    // information.
    bool nearestLightIsOn(const Face& face) const;

    // --- The rectangle a paint draws (Render3DWindow.cpp) ---------------------------------
    // With subRect, the paint's damaged rectangle (client coordinates, y
    // down) in OpenGL's terms (y up); else the whole client area. The
    // viewport is left, top, right, bottom, width, height, then the client
    // width and height.
    void setViewportRect(bool subRect, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A sub-rectangle smaller than the client area is drawn through viewport
    // and scissor; otherwise the whole area, unscissored.
    void applyViewport(bool subRect);
    // The rectangle the next paint is to draw (from the paint's damage).
    void setPaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // --- Edge lines over the faces (RenderEdgeLines.cpp) ---------------------------------------
    // The one-shot timer that rebuilds the edge-line lists at a new width.
    static constexpr int kQualityTimer = 1004;
    // The edge-line step of a scene pass: techniques 6, 7 and 8 only.
    void drawVectorLines();
    // The edges of the faces in the technique's line style (the full pass,
    // or the silhouettes among shared edges); false when cancelled, which
    // is looked at every 1,000 faces (by the window's Esc test unless a test
    // is given).
    bool drawFaceLines(const std::vector<Face*>& faces, bool silhouettesOnly,
                       const std::function<bool()>& cancelled = {});
    // No sample of the face passes the depth test.
    bool isFaceOccluded(Face& face);
    // The section lines the view scene keeps with its clip planes.
    void drawSceneLineRecords();
    // One face's edges; the silhouette pass first marks the shared edges
    // that lie on the outline seen from the eye.
    void drawFaceEdges(Render3DContext& context, Face& face, const std::vector<std::unique_ptr<Face>>* model,
                       bool silhouettesOnly);
    bool isHandDrawnTechnique() const { return mMode == 7 || mMode == 8; }
    void onTimer(int id);
    // The edge-line lists are compiled again at the next frame.
    void invalidateLineLists();
    bool isQualityTimerRunning() const;
    // The faces whose edges the last line pass drew.
    int32_t getLineFacesDrawn() const;

    // --- Glass-house and accumulated frames (RenderAccumulation.cpp) -------------------------
    // The glass house: outlines in the style colour over translucent,
    // unlit faces, whose drawing is compiled into the window's own list.
    void drawGlassHouseFrame();
    void drawGlassHouseFaces();
    // The glass faces' colour: the camera's glass colour lightened by half,
    // its opacity as alpha; grey and clear without a camera.
    std::array<float, 4> glassHouseFaceColour() const;
    // The frame drawn once per jitter offset and averaged in the
    // accumulation buffer; false when a pass was cancelled (the last pass
    // drawn takes the weight still missing). The cancel test is the
    // window's unless one is given.
    bool drawAccumulated(const std::function<bool()>& cancelled = {});
    // Whether the window's kind of format has an accumulation buffer.
    bool accumulationAvailable() const;
    int32_t getAccumulationPass() const;
    // The matrices and viewport as OpenGL holds them now.
    void readBackMatrices();
    // The background: the plan's 3D background colour, or the vector view's
    // paper layout.
    void drawBackground();

    // --- The vector view's paper (RenderPrintPages.cpp) ----------------------------------
    // Drawing in window pixels (y up) with depth writes and test, colour
    // material and textures off; the matrices are pushed and popped again.
    void beginOverlay2D();
    void endOverlay2D();
    // The paper layout of the plan's page set-up behind the lines, in plan
    // points through the plan's 2D view transform, over the drawn rectangle;
    // the depth buffer is cleared after it.
    void drawVectorBackground();
    // Over the device rectangle (left, top, right, bottom, y down): the
    // workspace colour with the paper and its pages while the sheet shows
    // and has a paper and a frame, else the drawing background; then the
    // reference grid and, while it is shown, the snap grid, unless printing.
    void drawPrintPages(Render3DContext& context, const std::array<double, 4>& rectangle);

    // --- The "Render Final" commands (RenderWindowCommands.cpp) -----------------------------
    // Final View (320) and Final View with Shadows (313): the lists are
    // dropped, the "Render Final" settings loaded (with shadows on for
    // 313) and the scene prepared again.
    void enterFinalView(bool withShadows);

    // --- The rendering technique (RenderTechnique.cpp) ---------------------------------------
    // Switches the window and its view's camera to the technique (0
    // standard, 1 glass house, 6 the vector view, 7 and 8 line drawings,
    // which want occlusion queries) and draws again; entering or leaving
    // the glass house prepares the scene again.
    void setRenderingTechnique(int32_t technique);
    // Whether the driver offers the occlusion queries of techniques 7 and 8.
    static bool offersOcclusionQueries();
    // The rendered view's menu states: the technique submenu and the
    // "Toggle Textures" check mark.
    bool updateMenus(wxMenuBar* menuBar) override;

    // --- Textures (RenderTextures.cpp) ----------------------------------------------------
    TextureManager& getTextureManager();
    bool areTexturesLoaded() const;
    // After a rebuild: one record per textured material and per billboard
    // picture the scene shows; the unused ones go, and textures load again
    // before the next frame.
    void rebuildTextureList();
    void collectMaterialTextures(const std::vector<Face*>& faces);
    void collectBillboardTextures(const std::vector<Face*>& faces);
    // The pending textures (with the context current); what an interruption
    // leaves is loaded before the next frame.
    void loadTextures();
    // The anisotropy the driver offers (at most 16) when the options ask for
    // it; 0 without.
    float textureAnisotropy() const;
    // Binds a material's texture (once for a run of one material); whether
    // it has a loaded texture.
    bool bindMaterialTexture(int32_t material);
    bool bindBillboardTexture(const BillBoard& billboard);
    // Drops every texture; the scene is prepared and the textures loaded again.
    void resetTextures();
    // "Toggle Textures": the preview settings' textures flag flips.
    void toggleTextures();
    // Billboard pictures and the backdrop are shown in grey: the view draws
    // without colour and "Always Display Images In Color" is off.
    bool imagesInGrey() const;
    // The texture coordinates of a face's vertices with the material's
    // angle, offsets and repeat size.
    bool faceTextureCoordinates(const Face& face, int32_t material,
                                std::vector<std::array<float, 2>>& coordinates) const;

    // --- Screen overlays (RenderTextures.cpp) ----------------------------------------------
    // The backdrop picture over the whole viewport, before the scene, when
    // the view shows it and the viewport is at least 10 by 10 pixels;
    // whether it was drawn.
    bool drawBackdrop();
    BackdropScreenOverlay& getBackdropOverlay();
    // A spherical panoramic backdrop as a textured band round the eye
    // (RenderSkyDome.cpp); false when nothing was drawn.
    bool drawSkyDome(const Backdrop& backdrop);
    // 1 by day; at night the plan's night ambient level.
    float backdropBrightness() const;
    // The CAD objects of an elevation view's attached plan as a picture over
    // the frame: those drawn below the faces behind the model, the others in
    // front of it. Made again only when the view changes.
    void drawCADOverlay(bool behind);
    CADScreenOverlay& getCADOverlay(bool behind);
    // The CAD overlays are made again at the next paint.
    void invalidateCADOverlays();
    // With the context current.
    void releaseOverlayTextures();

    // --- Commands, their states and the context menu (RenderWindowCommands.cpp) ----------
    // Delete Surface: while its mode is on, the surfaces deleted in this view
    // come back; otherwise the mode starts.
    void onDeleteSurfaceCommand();
    // Undo brings back surfaces deleted in this view first; only when there
    // are none does the document's step go back.
    void onUndoCommand();
    void onRedoCommand();
    // Whether any surface deleted in this view came back.
    bool restoreDeletedSurfaces();
    // Color Off: the base's switch, then lists and textures made again.
    void toggleRenderedColor();
    // Adjust Sunlight: the first light of the window's lights (the sun) in
    // its dialog; after a change the sun, the rooms and the lights are taken
    // again and the view drawn. Whether the light changed.
    bool adjustSunlight();
    // Some Shadows / All Shadows, and the linked shadow debug switch.
    void flipAllFacesCastShadows();
    void flipLinkedShadowDebug();
    // The window's context menu (null in the vector view, which shows the
    // plan window's); the shadow items only with Shift held.
    std::unique_ptr<wxMenu> buildContextMenu(bool shiftDown) const;
    void showEditContextMenu(int32_t x, int32_t y) override;
    // Enabled and checked commands while the window is active.
    void updateCommandStates(wxMenuBar* menuBar);
    // A setting of the technique options changed: the glass house's faces
    // are compiled again and the view drawn.
    void onOptionsChanged();
    // Cross Section Slider: back from the "Render Final" settings, then the
    // slider for this view.
    void onCrossSectionSlider();
    // Every open window of the document that shows a 3D view is drawn again.
    void invalidateAll3DWindows();
    // The base's delete of the selection, then back to the preview settings
    // and the scene prepared again; nothing without an edit.
    void deleteSelection() override;
    // Display Options: after OK the scene, its lists and textures are made
    // again; whether the dialog was accepted.
    bool editDisplayOptions();
    // Object details on or off: the faces are sorted again into new lists.
    void toggleObjectDetails(int32_t id);

    // --- Shadows (RenderShadows.cpp) -----------------------------------------------------
    ShadowManager* getShadowManager() const;
    bool areShadowCastersReady() const;
    // The shadowed frame instead of a plain scene pass; false when cancelled.
    bool drawShadowedFrame();
    void createShadowManager();
    // The faces that may cast shadows, from the four face lists; whether
    // any was found.
    bool collectShadowOccluders();
    // The occluders again after a change of which faces cast shadows.
    void recollectShadowCasters();
    bool castsShadow(const Face& face, bool translucent) const;
    float faceMaterialAlpha(const Face& face) const;
    // The frame's lights into the manager; whether any throws shadows.
    bool setShadowLights();
    // Faces are sent with or without their materials' emission.
    void setEmissionPass(bool on);
    void setAccumulationPass(int32_t pass);

protected:
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;
};

// The window layer's side of opening 3D windows from a sheet: installed when
// the main frame starts.
void installView3DWindows();
