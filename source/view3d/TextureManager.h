#pragma once
// The textures of a rendered 3D window: the pictures of the materials its
// faces use and of its billboards, converted for OpenGL, uploaded as
// mipmapped textures and kept from frame to frame. Records are added after
// every rebuild of the scene and the ones the scene no longer uses are
// dropped; pending ones load before the next frame, with progress in the
// status bar and a stop when the user interrupts; texture files that cannot
// be found are reported once per rebuild.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"

class BillBoard;
class Face;
class genPlanInfo;
class imageObj;
class matDesc;

// A picture ready for OpenGL: rows bottom-up, packed without gaps.
struct ImageBuffer {
    static constexpr uint32_t kRGB = 0x1907;
    static constexpr uint32_t kRGBA = 0x1908;
    static constexpr uint32_t kBGR = 0x80E0;
    static constexpr uint32_t kBGRA = 0x80E1;

    uint32_t format = kRGB;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    // 4 for the formats with alpha, 3 for the others.
    int32_t bytesPerPixel() const { return format == kRGBA || format == kBGRA ? 4 : 3; }
};

// What a conversion does to the picture besides its size.
struct ImageConversion {
    bool mirror = false;       // flipped left to right
    bool useKeyColour = false; // the key colour becomes transparent
    rgbColor keyColour;
    int32_t keyTolerance = 0;  // the largest sum of R, G, B differences still taken as the key colour
};

// A texture side rounded up to a multiple of 8.
int32_t roundTextureSideUp(int32_t side);

// The picture converted for OpenGL; null unless the picture is a valid
// loaded picture. A requested side (> 0) is used, the missing one taken
// from the picture; every side is rounded up to a multiple of 8. Without
// nearest the picture is rescaled to that size; with nearest it keeps its
// size (unless one was requested), black becomes transparent when it has no
// transparency of its own, and it is centred in a transparent border.
// grey turns every colour but the transparent one into its luminance.
std::shared_ptr<ImageBuffer> makeImageBuffer(const imageObj* image, const std::string& path, bool nearest, bool grey,
                                             int32_t width, int32_t height, const ImageConversion* conversion);
// The same for a picture file; null when it does not load.
std::shared_ptr<ImageBuffer> loadImageBuffer(const std::string& path, bool nearest, bool grey, int32_t width,
                                             int32_t height, const ImageConversion* conversion);

// The texture filters the preferences choose, with or without anisotropic
// filtering.
int32_t chooseMagnificationFilter(bool anisotropic);
int32_t chooseMinificationFilter(bool anisotropic);
// glDeleteTextures of the name only when OpenGL confirms it is a texture.
void deleteGLTexture(uint32_t name);
uint32_t newGLTexture();

// One texture.
struct TextureRecord {
    static constexpr int32_t kReleased = 0;
    static constexpr int32_t kPending = 1;
    static constexpr int32_t kLoaded = 2;

    std::shared_ptr<ImageBuffer> image; // the converted picture, kept after the upload
    uint32_t glName = 0;
    std::shared_ptr<imageObj> sourceImage; // the picture when it is in memory; else path is loaded
    std::string path;
    double tileWidth = 0.0; // plan size of one repetition; 0 for billboards
    double tileHeight = 0.0;
    uint8_t nearest = 0; // billboard pictures: no rescaling, black transparent, nearest minification
    int32_t state = kPending;
    rgbColor keyColour;
    int32_t keyTolerance = 0;
    uint8_t useKeyColour = 0;
    uint8_t inUse = 0;
    uint8_t grey = 0;
    uint8_t mirror = 0;

    // The material's picture, path and tile size; flags clear, pending.
    static TextureRecord fromMaterial(matDesc& material);
    // Every setting but the picture and the texture; pending.
    static TextureRecord copyUnloaded(const TextureRecord& other);

    // Converts (once) and uploads the picture with repeat wrapping, the
    // preferences' filters and mipmaps; the texture name, or 0 when no
    // picture could be made (the state then stays). A context must be current.
    uint32_t load(float anisotropy);
    // Deletes the texture and makes the record pending; the picture stays.
    void release();
    // A loaded record binds its texture and answers true; any other binds
    // texture 0 and answers false.
    bool bind() const;
    bool hasAlpha() const { return image != nullptr && image->bytesPerPixel() == 4; }
};

// What makes two billboards share one texture: the picture path in lower
// case, the mirror flag, the key colour and its tolerance (not whether the
// key colour is used).
struct BillboardTextureKey {
    std::string path;
    uint8_t mirror = 0;
    rgbColor keyColour;
    int32_t keyTolerance = 0;

    static BillboardTextureKey of(const BillBoard& billboard);
};
uint32_t billboardTextureHash(const BillboardTextureKey& key);
bool billboardTextureLess(const BillboardTextureKey& a, const BillboardTextureKey& b);
struct BillboardTextureOrder {
    bool operator()(const BillboardTextureKey& a, const BillboardTextureKey& b) const
    {
        return billboardTextureLess(a, b);
    }
};

class TextureManager {
public:
    static constexpr int kMissingTextureMessage = 272029401;
    static constexpr int kMissingPictureMessage = 272003806;
    static constexpr int kTexturingText = 2880;
    static constexpr int kTexturesText = 2883;
    // Progress and the interruption test come at most this often.
    static constexpr int32_t kProgressMs = 300;

    TextureManager() = default;
    // Releases every texture; the window's context must be current when
    // textures were loaded.
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Releases and removes every record and forgets what was looked for and
    // reported; the material pictures stay. The context must be current.
    void clear();
    // Lets go of every texture name without OpenGL, for a context that is
    // deleted with its textures.
    void forgetTextures();
    // Whether a record waits to be loaded.
    bool hasPending() const;
    void clearInUseMarks();
    void clearExaminedMaterials();
    void clearReportedPaths();
    // Releases and removes every record the scene no longer uses.
    void purgeUnused();

    // The record of a material number; the default record (never loaded)
    // for a negative or unknown number.
    TextureRecord& findById(int32_t material);
    TextureRecord& findByBillboard(const BillboardTextureKey& key);
    // A copy of the record unless the key has one already (which stays);
    // either way the stored record is marked in use.
    void addById(int16_t material, const TextureRecord& record);
    void addBillboard(const BillboardTextureKey& key, const TextureRecord& record);

    // Loads every pending record, material numbers in order; false when
    // the interruption test (asked at most every 300 ms) said so.
    using InterruptTest = std::function<bool()>;
    bool loadPendingById(float anisotropy, const InterruptTest& interrupted);
    bool loadPendingBillboards(float anisotropy, const InterruptTest& interrupted);

    // The material's picture in memory, looked up once and kept (also when
    // empty); empty for a null material.
    std::shared_ptr<imageObj> getMaterialImage(matDesc* material);
    // The face's material after looking once per rebuild for its texture
    // file, which is reported when it neither exists nor names an archive
    // entry; null when the face has no material.
    matDesc* checkMaterialTexture(const Face& face, const genPlanInfo* defaults);
    // Whether the material's texture was found missing in this rebuild (a
    // material not looked at yet counts as found).
    bool isMissing(const matDesc* material);
    // Reports a missing texture (a billboard's picture with its own
    // message) once per path until the reported paths are cleared.
    void reportMissingTexture(const std::string& path, bool picture);
    static void showTexturingProgress(int32_t count);

    const std::map<int32_t, TextureRecord>& getMaterialRecords() const { return mByMaterial; }
    const std::map<BillboardTextureKey, TextureRecord, BillboardTextureOrder>& getBillboardRecords() const
    {
        return mByBillboard;
    }

private:
    template <class Map>
    static bool loadPending(Map& records, float anisotropy, const InterruptTest& interrupted);

    std::map<const matDesc*, bool> mMissing;
    std::map<const matDesc*, bool> mExamined;
    std::set<std::string> mReportedPaths;
    std::map<int32_t, TextureRecord> mByMaterial;
    std::map<BillboardTextureKey, TextureRecord, BillboardTextureOrder> mByBillboard;
    std::map<const matDesc*, std::shared_ptr<imageObj>> mMaterialImages;
};
