#pragma once
// The small OpenGL window of the material dialog: it stands in the place of
// a dialog item and shows the material it is given lit on a flat panel, 60
// units wide and 96 high (the units of the material's texture size), seen
// from a fixed camera, with the material's colour, lighting coefficients,
// transparency and texture (scaled and turned as the material says). Without
// a context or a material it shows a white placeholder with a black frame.
// It keeps two display lists and one texture, and frees them with its
// context when the dialog closes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"

class TovelView;
class genPlanInfo;
class matDesc;
class modalDialog;
class wxWindow;

// An OpenGL step of the preview that failed: the text names the step.
class OpenGLException {
public:
    explicit OpenGLException(std::string text) : mText(std::move(text)) {}
    const std::string& getText() const { return mText; }

private:
    std::string mText;
};

class openglPreview {
public:
    // The command that frees the OpenGL resources.
    static constexpr int32_t kReleaseCommand = 16;
    // The panel and the squares it is drawn of.
    static constexpr float kPanelWidth = 60.0f;
    static constexpr float kPanelHeight = 96.0f;
    static constexpr float kSquare = 6.0f;

    // Made over the placeholder item of the dialog's page (-1 the current
    // page): the window takes the item's place and size, and the item is
    // hidden. Without the item, or with an item of no width or height,
    // nothing is shown.
    openglPreview(TovelView* view, modalDialog* dialog, int32_t placeholderId, int32_t windowId, int page = -1);
    ~openglPreview();
    openglPreview(const openglPreview&) = delete;
    openglPreview& operator=(const openglPreview&) = delete;

    void setMaterial(std::shared_ptr<matDesc> material);
    const std::shared_ptr<matDesc>& getMaterial() const { return mMaterial; }
    // Repaints with the material as it is now.
    void refresh();
    // Frees the display lists, the texture and the context (the dialog is
    // closing); a later paint makes them again.
    void releaseContext();
    void release() { releaseContext(); }
    // Command 16 frees the OpenGL resources; others are not the preview's.
    bool onCommand(int32_t commandId);
    // The context exists and a material is set.
    bool isReady() const;

    wxWindow* getWindow() const;
    // What the last paint put in the middle of the window, read back from
    // the picture drawn; false before anything was drawn.
    bool getDrawnCentre(rgbColor& colour) const;

    // The fixed camera and light.
    float getFieldOfView() const { return mFieldOfView; }
    double getNear() const { return mNear; }
    double getFar() const { return mFar; }
    const std::array<float, 9>& getCamera() const { return mCamera; }
    const std::array<float, 4>& getLightPosition() const { return mLightPosition; }

    // What OpenGL held when the last lit paint drew the panel, read back
    // from it; also the step that failed, when one did.
    struct PaintState {
        bool lit = false;
        float ambient[4] = {0, 0, 0, 0};
        bool depthWrites = true;
        bool blending = false;
        bool textured = false;
        float projection[16] = {};
        float modelView[16] = {};
        std::string failure;
    };
    const PaintState& getLastPaint() const { return mLastPaint; }

    // The level of the global ambient light: the plan's interior ambient
    // level, 0.67 without plan settings.
    static float ambientLevel(const genPlanInfo* settings);
    // One corner of the panel's squares with its texture coordinates.
    struct SurfaceCorner {
        float x = 0.0f;
        float y = 0.0f;
        float s = 0.0f;
        float t = 0.0f;
    };
    // The corners of the 10 x 16 squares, four per square clockwise seen
    // from the front, column by column. Texture coordinates repeat the
    // texture every textureWidth by textureHeight units (60 and 96 for a
    // side not above 0), turned by the angle in degrees.
    static std::vector<SurfaceCorner> surfaceCorners(float textureWidth, float textureHeight, double angleDegrees);

private:
    class Canvas;
    friend class Canvas;

    TovelView* mView = nullptr;
    std::shared_ptr<matDesc> mMaterial;
    Canvas* mCanvas = nullptr;
    float mFieldOfView = 45.0f;
    double mNear = 12.0;
    double mFar = 240.0;
    // Eye, centre and up.
    std::array<float, 9> mCamera{0, 60, 80, 0, 60, 0, 0, 1, 0};
    std::array<float, 4> mLightPosition{12, 80, 36, 1};
    PaintState mLastPaint;
};
