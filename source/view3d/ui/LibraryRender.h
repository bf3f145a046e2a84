#pragma once
// Pictures of library objects: the faces of one object rendered with OpenGL
// on a canvas the caller owns (the library browser's preview pane, a
// thumbnail's temporary canvas, the symbol drawing of objects) and kept as a
// bitmap. Texture pictures are cached between renders of the same object;
// OpenGL objects live only for the time of one render.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>

class BoundingBox;
class Face;
class devTrans3;
class genPlanInfo;
class imageObj;
class matDesc;
class wxGLCanvas;

// Sets the camera's near and far distances round the box (its eight
// corners measured along the viewing direction from the eye), with a
// hundredth of the depth to spare at each end (one unit for a flat box); 0
// and 1,000 for a box that is not valid.
void fitCameraDepthRange(devTrans3& camera, const BoundingBox& box);

// The size a texture picture is uploaded with: each side at most the
// largest texture OpenGL takes, then rounded up to a multiple of 8.
struct TextureImageSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TextureImageSize&) const = default;
};
TextureImageSize fitTextureImageSize(int32_t width, int32_t height, int32_t maxTextureSize);

// A face a library picture draws: at least 3 vertices, not deleted in its
// view, not drawn with the special pen and not hidden by the filters.
bool isDrawableFace(const Face* face);
// A picture that can become a texture: loaded, valid and not empty.
bool isImageUsable(const imageObj* image);
// A valid picture with an alpha channel or a mask colour.
bool imageHasTransparency(const imageObj& image);

// Uploads the picture into the bound texture with mipmaps (built by GLU
// before OpenGL 2.0, by OpenGL itself from 2.0 on). False when the picture
// cannot be converted.
bool uploadTextureImage(const imageObj& image);

// The one texture bound while a picture is drawn.
class TextureSlot {
public:
    TextureSlot() = default;
    // Deletes the texture; the render's context must still be current.
    ~TextureSlot();
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    // Replaces the bound texture by one of the picture, or binds texture 0
    // for a picture that is not usable.
    void bindImage(const imageObj* image);
    void release();
    uint32_t getName() const { return mName; }

private:
    uint32_t mName = 0;
};

class LibraryRender {
public:
    // Resource string of the notice shown while a slow picture is drawn.
    static constexpr int kGeneratingPreviewText = 3012;
    // From this many faces a picture counts as slow without loading textures.
    static constexpr size_t kSlowFaceCount = 2500;
    // Loading this many texture pictures makes a picture slow.
    static constexpr int32_t kSlowTextureCount = 4;
    // A texture picture that exists but cannot be used.
    static constexpr long long kUnusableTextureImage = 314001448;

    // The faces of one picture, in the order they are drawn.
    struct FaceGroups {
        std::vector<Face*> opaque;      // by material
        std::vector<Face*> transparent; // by material, drawn blended
        std::vector<Face*> images;      // pictures such as plants
    };

    // The canvas is not owned; it must have a depth buffer.
    explicit LibraryRender(wxGLCanvas* canvas);
    ~LibraryRender();
    LibraryRender(const LibraryRender&) = delete;
    LibraryRender& operator=(const LibraryRender&) = delete;

    // Draws the faces of the model (its list; empty slots are skipped) as
    // the camera sees them into a width x height picture, materials resolved
    // through the plan defaults, and keeps the picture. The canvas must be
    // shown; nothing is drawn otherwise.
    void render(int32_t width, int32_t height, const devTrans3& camera, std::vector<std::unique_ptr<Face>>& faces,
                const genPlanInfo* defaults);
    wxBitmap getBitmap() const { return mBitmap; }
    // The next render loads the texture pictures again (another object).
    void resetTextureCache() { mResetTextureCache = true; }
    bool isTextureCacheReset() const { return mResetTextureCache; }

    // --- The steps of a render ---------------------------------------------------------
    // Fills the cache with the pictures of the faces' materials; true when
    // the picture counts as slow (many faces, or many pictures loaded).
    bool preloadTextures(const std::vector<std::unique_ptr<Face>>& faces, const genPlanInfo* defaults);
    // The drawable faces grouped and ordered for drawing.
    FaceGroups partitionFaces(const std::vector<std::unique_ptr<Face>>& faces, const genPlanInfo* defaults);
    // Neither its material nor its texture picture lets the background through.
    bool isOpaqueFace(const Face* face, const genPlanInfo* defaults);
    size_t getCacheSize() const { return mTextureCache.size(); }
    // The cached picture of the material, loaded on first use; null when it
    // has no texture.
    std::shared_ptr<imageObj> getTextureImage(const matDesc& material);

private:
    struct TextureCacheEntry {
        const matDesc* material = nullptr;
        std::shared_ptr<imageObj> image;
    };

    const TextureCacheEntry& cacheEntry(const matDesc& material);
    void setUpGlState() const;
    void showNotice(int32_t width, int32_t height) const;
    void setCamera(int32_t width, int32_t height, const devTrans3& camera) const;
    void drawFaces(const std::vector<Face*>& faces, std::vector<std::unique_ptr<Face>>& model,
                   const genPlanInfo* defaults, TextureSlot& slot);
    void setMaterial(const matDesc* material) const;
    void drawFacePolygon(Face& face, bool reversed, std::vector<std::unique_ptr<Face>>& model,
                         const genPlanInfo* defaults);
    void drawImageFaces(const std::vector<Face*>& faces, TextureSlot& slot) const;

    wxGLCanvas* mCanvas = nullptr;
    bool mResetTextureCache = true;
    wxBitmap mBitmap;
    // Keyed by the material description itself: the cache answers lookups
    // only, its order is never seen.
    std::map<const matDesc*, TextureCacheEntry> mTextureCache;
};
