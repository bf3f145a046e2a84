// Screen overlays: tiles of a picture over the window, the backdrop picture
// and the CAD objects' picture with transparency.
#include "view3d/ScreenOverlay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "view3d/TextureManager.h"

namespace {

// The pixels of one tile on their way to OpenGL, shared by every overlay
// (GUI thread only).
std::array<uint8_t, ScreenOverlay::kTileSize * ScreenOverlay::kTileSize * 4> gOverlayStagingBuffer{};

// The smallest viewport side the CAD overlays draw in.
constexpr int32_t kSmallestOverlaySide = 10;

// Rounds before clamping, with halves going away from zero: 50.5 gives 51, 300 gives 255 and -3
// gives 0. The bounds are long because lround returns long and std::clamp takes a single type.
uint8_t clampToByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// Colour material is switched off here but not switched back on by endOverlay2D.
// ScreenOverlay::draw gets it back by wrapping the pair in a push and pop of GL_LIGHTING_BIT,
// which covers that switch.
void beginOverlay2D(int32_t width, int32_t height)
{
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    pushWindowProjection(width, height);
}

// Every call needs its matching pops, which endOverlay2D does. OpenGL guarantees only two levels
// of projection stack, so these calls must not be nested. One unit equals one pixel when the
// viewport has the same size, with y running upwards.
void pushWindowProjection(int32_t width, int32_t height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay2D()
{
    // Depth writing and testing are turned on whatever their state was before beginOverlay2D. The
    // model-view matrix is popped last so that it remains the current matrix mode for the code
    // that follows.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void ScreenOverlay::releaseTextures()
{
    for (const uint32_t name : mTiles) {
        deleteGLTexture(name);
    }
    mTiles.clear();
    mTilesMade = 0;
}

// The attribute push must come before beginOverlay2D, so that the lighting and colour material
// switches are saved before they change.
bool ScreenOverlay::draw(int32_t width, int32_t height, bool asTextures)
{
    if (mImage == nullptr) {
        return false;
    }
    const ImageBuffer& picture = *mImage;
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    beginOverlay2D(width, height);
    if (asTextures) {
        const int32_t bytes = picture.bytesPerPixel();
        const GLint internal = bytes == 4 ? GL_RGBA : GL_RGB;
        // With no tiles yet, everything has to be uploaded. With tiles of an older picture, their
        // textures go first. That call is virtual, so a backdrop drops its dome textures here too.
        if (mTilesMade == 0) {
            mDirty = 1;
        } else if (mDirty != 0) {
            releaseTextures();
        }
        // Tiles are numbered column by column, bottom to top, in the order they were pushed. A
        // stored name therefore belongs to its place only while the number of rows is the same as
        // when the tiles were made.
        size_t index = 0;
        // The <= adds the tile that covers the remainder: a width of 300 gives 300 / 128 = 2, so
        // columns 0 to 2 reach 384. A width of 256 also gives three columns, the last one wholly
        // outside the window.
        for (int32_t x0 = 0, column = 0; column <= width / kTileSize; ++column, x0 += kTileSize) {
            for (int32_t y0 = 0, row = 0; row <= height / kTileSize; ++row, y0 += kTileSize, ++index) {
                glEnable(GL_TEXTURE_2D);
                if (mDirty != 0) {
                    const uint32_t name = newGLTexture();
                    mTiles.push_back(name);
                    glBindTexture(GL_TEXTURE_2D, name);
                    // The part of the picture in the tile, row by row with a
                    // stride of a whole tile.
                    const int32_t columns = std::clamp(picture.width - x0, 0, kTileSize);
                    // In a picture 300 high, the tile starting at 256 takes 300 - 256 = 44 rows. A
                    // tile past the edge gets 0 and copies nothing.
                    const int32_t rows = std::clamp(picture.height - y0, 0, kTileSize);
                    for (int32_t r = 0; r < rows; ++r) {
                        const size_t from = (static_cast<size_t>(y0 + r) * picture.width + x0) * bytes;
                        std::memcpy(gOverlayStagingBuffer.data() + static_cast<size_t>(r) * kTileSize * bytes,
                                    picture.pixels.data() + from, static_cast<size_t>(columns) * bytes);
                    }
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                    // The default minifying filter needs mipmaps. As only level 0 is uploaded, the
                    // texture would be incomplete without this line and would not show.
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexImage2D(GL_TEXTURE_2D, 0, internal, kTileSize, kTileSize, 0, picture.format,
                                 GL_UNSIGNED_BYTE, gOverlayStagingBuffer.data());
                    mTilesMade = 1;
                } else if (index < mTiles.size()) {
                    glBindTexture(GL_TEXTURE_2D, mTiles[index]);
                }
                // Under OpenGL's default modulating texture mode the current colour multiplies the
                // texels, so white leaves the picture unchanged.
                glColor3f(1.0f, 1.0f, 1.0f);
                glBegin(GL_QUADS);
                // Texture coordinate v = 0 lies at the lower edge, so the picture's row 0 appears
                // at the bottom, as it does with glDrawPixels.
                glTexCoord2f(0.0f, 1.0f);
                glVertex2i(x0, y0 + kTileSize);
                glTexCoord2f(1.0f, 1.0f);
                glVertex2i(x0 + kTileSize, y0 + kTileSize);
                glTexCoord2f(1.0f, 0.0f);
                glVertex2i(x0 + kTileSize, y0);
                glTexCoord2f(0.0f, 0.0f);
                glVertex2i(x0, y0);
                glEnd();
            }
        }
        // Only the tiled path clears the flag. After a glDrawPixels draw a new picture stays
        // marked, and a later tiled draw still uploads it.
        mDirty = 0;
    } else {
        glRasterPos2i(0, 0);
        // Rows are packed without padding. Ten pixels of 3 bytes take 30 bytes, while the default
        // alignment of 4 would step 32 and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(picture.width, picture.height, picture.format, GL_UNSIGNED_BYTE, picture.pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    endOverlay2D();
    glPopAttrib();
    return true;
}

// Needs at least three bytes per pixel. Each pass touches its own pixel only, which lets the loop
// run in parallel.
void scaleImageColours(ImageBuffer& image, double factor)
{
    const int32_t bytes = image.bytesPerPixel();
    const int64_t count = static_cast<int64_t>(image.width) * image.height;
    uint8_t* pixels = image.pixels.data();
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * bytes;
        for (int k = 0; k < 3; ++k) {
            p[k] = clampToByte(p[k] * factor);
        }
    }
}

void BackdropScreenOverlay::releaseTextures()
{
    ScreenOverlay::releaseTextures();
    releaseDomeTextures();
}

// The overlay takes over the texture name and deletes it in releaseDomeTextures.
void BackdropScreenOverlay::setDomeTexture(uint32_t name)
{
    mDomeTextures.push_back(name);
    mSphereTextureMade = 1;
}

void BackdropScreenOverlay::releaseDomeTextures()
{
    for (const uint32_t name : mDomeTextures) {
        deleteGLTexture(name);
    }
    mDomeTextures.clear();
    mSphereTextureMade = 0;
}

void BackdropScreenOverlay::setImage(const std::string& path, int32_t width, int32_t height, float brightness,
                                     bool grey)
{
    const auto rounded = [](int32_t side) { return (side + 7) / 8 * 8; };
    // The requested sides are rounded before comparing, since the loaded picture has rounded
    // sides: a request for 1021 matches a picture 1024 wide. After a failed load mImage is null,
    // so the next call tries the file again.
    if (mImage != nullptr && path == mPath && mImage->width == rounded(width) && mImage->height == rounded(height) &&
        std::fabs(brightness - mBrightness) < 0.01 && grey == mGrey) {
        return;
    }
    mDirty = 1;
    mImage = loadImageBuffer(path, false, grey, width, height, nullptr);
    // A brightness of 1 or more leaves the pixels as loaded.
    if (brightness < 1.0f && mImage != nullptr) {
        scaleImageColours(*mImage, brightness);
    }
    mBrightness = brightness;
    mGrey = grey;
    mPath = path;
}

// Worked per channel: white 255 and black 0 give a difference of 0, hence transparent. Equal
// values give 255, hence opaque with the colour kept. White 177 and black 50 give 128, so the
// colour is 50 * 255 / 128 = 99 with alpha 128.
void alphaFromWhiteAndBlack(const uint8_t* onWhite, const uint8_t* onBlack, uint8_t* out, int64_t pixels)
{
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < pixels; ++i) {
        alphaFromWhiteAndBlackPixel(onWhite + 4 * i, onBlack + 4 * i, out + 4 * i);
    }
}

bool CADScreenOverlay::refresh(const CadOverlayState& state, const Collect& collect, const Render& render)
{
    if (state.width < kSmallestOverlaySide || state.height < kSmallestOverlaySide) {
        return false;
    }
    if (mImage != nullptr && (mImage->width != state.width || mImage->height != state.height)) {
        mValid = 0;
    }
    if (state.editingContent) {
        mValid = 0;
    }
    if (!state.cameraTransform.isEqual(mLastCameraTransform)) {
        mValid = 0;
        mLastCameraTransform = state.cameraTransform;
    }
    if (state.colourFlag != (mLastColourFlag != 0)) {
        mValid = 0;
    }
    if (state.vectorView != (mLastVectorView != 0)) {
        mLastVectorView = state.vectorView ? 1 : 0;
        mValid = 0;
    }
    if (mValid != 0) {
        return false;
    }
    // Set before the callbacks run, so an invalidate() called from inside them still holds
    // afterwards. It also makes an empty result count as valid, so later paints do not collect
    // again without a change.
    mValid = 1;
    const Objects objects = collect ? collect() : Objects{};
    if (objects.count == 0 || objects.allHidden) {
        mImage.reset();
        return true;
    }
    auto picture = std::make_shared<ImageBuffer>();
    picture->format = state.oldOpenGL ? ImageBuffer::kRGBA : ImageBuffer::kBGRA;
    picture->width = state.width;
    picture->height = state.height;
    const size_t count = static_cast<size_t>(state.width) * static_cast<size_t>(state.height);
    picture->pixels.assign(count * 4, 0);
    mLastColourFlag = state.colourFlag ? 1 : 0;
    mOnWhite.clear();
    mOnBlack.clear();
    // The black rendering is made only when the white one succeeded. The size checks protect the
    // conversion, which reads 4 bytes per pixel from both buffers.
    const bool white = render && render(true, mOnWhite) && mOnWhite.size() == count * 4;
    const bool black = white && render(false, mOnBlack) && mOnBlack.size() == count * 4;
    if (!white || !black) {
        // Tried again at the next paint.
        mImage.reset();
        mValid = 0;
        return true;
    }
    alphaFromWhiteAndBlack(mOnWhite.data(), mOnBlack.data(), picture->pixels.data(), static_cast<int64_t>(count));
    // The renderings are in blue, green, red order, so GL_RGBA needs the first and third bytes
    // exchanged.
    if (state.oldOpenGL) {
        for (size_t i = 0; i < count; ++i) {
            std::swap(picture->pixels[4 * i], picture->pixels[4 * i + 2]);
        }
    }
    mImage = std::move(picture);
    mDirty = 1;
    return true;
}

void CADScreenOverlay::update(const CadOverlayState& state, const Collect& collect, const Render& render,
                              bool asTextures)
{
    // Tested here as well because refresh also returns false when nothing changed, and an earlier
    // picture would then be drawn into the tiny viewport.
    if (state.width < kSmallestOverlaySide || state.height < kSmallestOverlaySide) {
        return;
    }
    refresh(state, collect, render);
    if (mImage == nullptr) {
        return;
    }
    glEnable(GL_BLEND);
    // The conversion has divided the coverage out of the colours, so blending must multiply by the
    // source alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The limit is 0.05 * 255 = 12.75: pixels with alpha 12 are dropped, those with 13 are drawn.
    glAlphaFunc(GL_GREATER, 0.05f);
    glEnable(GL_ALPHA_TEST);
    draw(state.width, state.height, asTextures);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}
