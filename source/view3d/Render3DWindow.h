#pragma once
// The rendered 3D window: a 3D view window whose client area is an OpenGL
// surface. It clears to the scene's background and draws the faces of its
// scene through the view's 3D transform, drawing again after every camera
// move; it keeps the screen saver away while it shows, and its pictures are
// read back from what OpenGL drew.
#include <cstdint>
#include <memory>

#include "app/Base3DWindow.h"
#include "foundation/rgbColor.h"

class imageObj;
class viewScene;
class wxRect;

class Render3DWindow : public Base3DWindow {
public:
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

private:
    class Canvas;
    friend class Canvas;
    int32_t mMode = 0;
    bool mInteracting = false;
    int32_t mRebuilds = 0;
    Canvas* mCanvas = nullptr;
};

// The window layer's side of opening 3D windows from a sheet: installed when
// the main frame starts.
void installView3DWindows();
