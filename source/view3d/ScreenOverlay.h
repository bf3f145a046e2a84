#pragma once
// Pictures a rendered window draws over its whole client area, in window
// coordinates and without depth testing: the 3D backdrop before the scene,
// and the 2D CAD objects of elevation views behind and over the model.
// A picture is drawn as a grid of 128 x 128 textures (any window size is
// covered without textures of other sizes) or with glDrawPixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/transform3.h"

struct ImageBuffer;

// Depth writes and test, colour material and 2D textures off; an
// orthographic projection of 0..width x 0..height and an identity
// model-view, both pushed; endOverlay2D puts them back.
void beginOverlay2D(int32_t width, int32_t height);
// Pushes both matrices: window coordinates 0..width x 0..height, identity
// model-view.
void pushWindowProjection(int32_t width, int32_t height);
void endOverlay2D();

class ScreenOverlay {
public:
    static constexpr int32_t kTileSize = 128;

    ScreenOverlay() = default;
    virtual ~ScreenOverlay() = default;
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;

    // Deletes the tiles' textures (the window's context current).
    virtual void releaseTextures();
    // Draws the picture over a viewport of the size, as tiles when asked;
    // false without a picture.
    bool draw(int32_t width, int32_t height, bool asTextures);

    const std::shared_ptr<ImageBuffer>& getImage() const { return mImage; }
    const std::vector<uint32_t>& getTiles() const { return mTiles; }
    bool isDirty() const { return mDirty != 0; }
    bool areTilesMade() const { return mTilesMade != 0; }

protected:
    std::shared_ptr<ImageBuffer> mImage;
    std::vector<uint32_t> mTiles;
    uint8_t mDirty = 1;
    uint8_t mTilesMade = 0;
};

// Every pixel's red, green and blue times the factor, rounded and kept
// within 0..255; alpha stays.
void scaleImageColours(ImageBuffer& image, double factor);

// The backdrop picture scaled to the window, darkened and greyed as asked.
class BackdropScreenOverlay : public ScreenOverlay {
public:
    void releaseTextures() override;
    // Loads the picture at the size (each side rounded up to a multiple of
    // 8) unless the one loaded has the same path, size, grey setting and a
    // brightness within 0.01; a file that does not load leaves no picture.
    void setImage(const std::string& path, int32_t width, int32_t height, float brightness, bool grey);
    double getBrightness() const { return mBrightness; }
    const std::string& getPath() const { return mPath; }
    // The sky dome's texture (the flat tiles and the dome exclude each
    // other): made once per loaded picture.
    bool hasDomeTexture() const { return mSphereTextureMade != 0; }
    const std::vector<uint32_t>& getDomeTextures() const { return mDomeTextures; }
    void setDomeTexture(uint32_t name);
    void releaseDomeTextures();
    // A picture was loaded since the dome's texture was made.
    bool hasNewImage() const { return mDirty != 0; }
    void clearNewImage() { mDirty = 0; }

private:
    std::vector<uint32_t> mDomeTextures;
    uint8_t mSphereTextureMade = 0;
    double mBrightness = 0.0;
    bool mGrey = false;
    std::string mPath;
};

// The picture's pixels from a rendering on white and the same on black (4
// bytes a pixel): untouched pixels become transparent, covered ones keep
// their colour, partly covered ones get their coverage as alpha.
void alphaFromWhiteAndBlack(const uint8_t* onWhite, const uint8_t* onBlack, uint8_t* out, int64_t pixels);
// The same for one pixel (4 bytes each).
inline void alphaFromWhiteAndBlackPixel(const uint8_t* onWhite, const uint8_t* onBlack, uint8_t* out)
{
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        const int b = onBlack[k];
        const int d = (b - onWhite[k] - 1) & 0xFF;
        out[k] = d == 0 ? 0 : static_cast<uint8_t>((b * 255 / d) & 0xFF);
        sum += d;
    }
    out[3] = static_cast<uint8_t>(sum / 3);
}

// What a CAD overlay depends on, as the window sees it at a paint.
struct CadOverlayState {
    int32_t width = 0;
    int32_t height = 0;
    transform3 cameraTransform;
    bool colourFlag = true;
    bool vectorView = false;
    // OpenGL below 1.2 has no GL_BGRA: the picture is GL_RGBA with red and
    // blue swapped.
    bool oldOpenGL = false;
    // The front overlay's CAD content is being edited (its picture is made
    // again at every paint).
    bool editingContent = false;
};

// The CAD objects of an elevation view as a picture with transparency,
// rendered on white and on black and made again only when the view changes.
class CADScreenOverlay : public ScreenOverlay {
public:
    // The objects drawn; hidden objects count but draw nothing.
    struct Objects {
        int32_t count = 0;
        bool allHidden = false;
    };
    using Collect = std::function<Objects()>;
    // Draws the objects into 32-bit pixels (rows bottom-up; blue, green, red
    // and one unused byte) on a white or black ground; false when nothing
    // could be read back.
    using Render = std::function<bool(bool onWhite, std::vector<uint8_t>& pixels)>;

    void invalidate() { mValid = 0; }
    bool isValid() const { return mValid != 0; }
    // Makes the picture again when it no longer matches the view; whether
    // it was made again.
    bool refresh(const CadOverlayState& state, const Collect& collect, const Render& render);
    // Refreshes and, with a picture, draws it blended over the frame.
    void update(const CadOverlayState& state, const Collect& collect, const Render& render, bool asTextures);

private:
    uint8_t mValid = 0;
    uint8_t mLastColourFlag = 1;
    uint8_t mLastVectorView = 0;
    transform3 mLastCameraTransform;
    std::vector<uint8_t> mOnWhite;
    std::vector<uint8_t> mOnBlack;
};
