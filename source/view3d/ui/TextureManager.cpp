// The texture manager of a rendered window: picture conversion, upload with
// the preferences' filters, and the records kept between frames.
#include "view3d/TextureManager.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

#include <wx/image.h>

#include "shell/StatusText.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "host/TickCount.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "images/ui/pictureImage.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"
#include "view3d/Face.h"

namespace {

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

std::string lowerCase(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool hasGLExtension(const char* name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (text == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(text, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool starts = p == text || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// The key colour made transparent, within its tolerance; colours are kept.
void applyKeyColour(wxImage& image, const ImageConversion& conversion)
{
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    const int32_t count = image.GetWidth() * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const rgbColor key = conversion.keyColour;
    const int32_t tolerance = conversion.keyTolerance;
#pragma omp parallel for schedule(static)
    for (int32_t i = 0; i < count; ++i) {
        const int32_t distance = std::abs(rgb[3 * i] - key.red) + std::abs(rgb[3 * i + 1] - key.green) +
                                 std::abs(rgb[3 * i + 2] - key.blue);
        if (distance <= tolerance) {
            alpha[i] = 0;
        }
    }
}

void makeGrey(wxImage& image)
{
    const bool masked = image.HasMask();
    const unsigned char mr = masked ? image.GetMaskRed() : 0;
    const unsigned char mg = masked ? image.GetMaskGreen() : 0;
    const unsigned char mb = masked ? image.GetMaskBlue() : 0;
    const int32_t count = image.GetWidth() * image.GetHeight();
    unsigned char* rgb = image.GetData();
#pragma omp parallel for schedule(static)
    for (int32_t i = 0; i < count; ++i) {
        unsigned char* p = rgb + 3 * i;
        if (masked && p[0] == mr && p[1] == mg && p[2] == mb) {
            continue;
        }
        const auto grey = static_cast<unsigned char>(rgbColor(p[0], p[1], p[2]).luminance());
        p[0] = p[1] = p[2] = grey;
    }
}

} // namespace

int32_t roundTextureSideUp(int32_t side)
{
    return (side + 7) / 8 * 8;
}

std::shared_ptr<ImageBuffer> makeImageBuffer(const imageObj* image, const std::string& path, bool nearest, bool grey,
                                             int32_t width, int32_t height, const ImageConversion* conversion)
{
    (void)path;
    const auto* picture = dynamic_cast<const pictureImage*>(image);
    if (picture == nullptr || !picture->getImage().IsOk()) {
        return nullptr;
    }
    wxImage work = picture->getImage().Copy();
    if (work.GetWidth() <= 0 || work.GetHeight() <= 0) {
        return nullptr;
    }
    if (nearest && !work.HasAlpha() && !work.HasMask()) {
        work.SetMaskColour(0, 0, 0);
    }
    const bool sizeRequested = width > 0 || height > 0;
    const int32_t wanted = roundTextureSideUp(width > 0 ? width : work.GetWidth());
    const int32_t wantedHeight = roundTextureSideUp(height > 0 ? height : work.GetHeight());
    const bool rounded = wanted != work.GetWidth() || wantedHeight != work.GetHeight();
    if (sizeRequested || (!nearest && rounded)) {
        work.Rescale(wanted, wantedHeight, wxIMAGE_QUALITY_NEAREST);
    }
    if (conversion != nullptr) {
        if (conversion->mirror) {
            work = work.Mirror(true);
        }
        if (conversion->useKeyColour) {
            applyKeyColour(work, *conversion);
        }
    }
    if (grey) {
        makeGrey(work);
    }
    const int32_t w = work.GetWidth();
    const int32_t h = work.GetHeight();
    auto buffer = std::make_shared<ImageBuffer>();
    const unsigned char* rgb = work.GetData();
    if (work.HasAlpha() || work.HasMask()) {
        // A side that is not a multiple of 8 is padded with transparent
        // pixels round the centred picture: an odd column goes to the
        // right, an odd row to the bottom.
        const int32_t outWidth = roundTextureSideUp(w);
        const int32_t outHeight = roundTextureSideUp(h);
        const int32_t left = (outWidth - w) / 2;
        const int32_t bottom = (outHeight - h) - (outHeight - h) / 2;
        buffer->format = ImageBuffer::kRGBA;
        buffer->width = outWidth;
        buffer->height = outHeight;
        buffer->pixels.assign(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4, 0);
        const unsigned char* alpha = work.HasAlpha() ? work.GetAlpha() : nullptr;
        const bool masked = work.HasMask();
        const unsigned char mr = masked ? work.GetMaskRed() : 0;
        const unsigned char mg = masked ? work.GetMaskGreen() : 0;
        const unsigned char mb = masked ? work.GetMaskBlue() : 0;
        uint8_t* out = buffer->pixels.data();
#pragma omp parallel for schedule(static)
        for (int32_t y = 0; y < h; ++y) {
            // Rows bottom-up: picture row y lands h - 1 - y rows above the padding.
            uint8_t* row = out + (static_cast<size_t>(bottom + h - 1 - y) * outWidth + left) * 4;
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                const unsigned char* p = rgb + 3 * i;
                row[4 * x] = p[0];
                row[4 * x + 1] = p[1];
                row[4 * x + 2] = p[2];
                uint8_t a = alpha != nullptr ? alpha[i] : 255;
                if (masked && p[0] == mr && p[1] == mg && p[2] == mb) {
                    a = 0;
                }
                row[4 * x + 3] = a;
            }
        }
        return buffer;
    }
    if (w % 8 != 0 || h % 8 != 0) {
        work.Rescale(roundTextureSideUp(w), roundTextureSideUp(h), wxIMAGE_QUALITY_NEAREST);
        rgb = work.GetData();
    }
    buffer->format = ImageBuffer::kRGB;
    buffer->width = work.GetWidth();
    buffer->height = work.GetHeight();
    const size_t rowBytes = static_cast<size_t>(buffer->width) * 3;
    buffer->pixels.resize(rowBytes * static_cast<size_t>(buffer->height));
    for (int32_t y = 0; y < buffer->height; ++y) {
        std::memcpy(buffer->pixels.data() + static_cast<size_t>(buffer->height - 1 - y) * rowBytes,
                    rgb + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    return buffer;
}

std::shared_ptr<ImageBuffer> loadImageBuffer(const std::string& path, bool nearest, bool grey, int32_t width,
                                             int32_t height, const ImageConversion* conversion)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
    return makeImageBuffer(picture.get(), path, nearest, grey, width, height, conversion);
}

int32_t chooseMagnificationFilter(bool anisotropic)
{
    PrefMgr& prefs = getPrefMgr();
    if (!prefs.getFlag(kPrefAutoChooseFilter)) {
        return prefs.getInt(kPrefMaxTextFilter);
    }
    return anisotropic ? GL_LINEAR : GL_NEAREST;
}

int32_t chooseMinificationFilter(bool anisotropic)
{
    PrefMgr& prefs = getPrefMgr();
    if (!prefs.getFlag(kPrefAutoChooseFilter)) {
        return prefs.getInt(kPrefMinTextFilter);
    }
    return anisotropic ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

void deleteGLTexture(uint32_t name)
{
    if (name != 0 && glIsTexture(name) == GL_TRUE) {
        glDeleteTextures(1, &name);
    }
}

uint32_t newGLTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

// --- Records ---------------------------------------------------------------------------------

TextureRecord TextureRecord::fromMaterial(matDesc& material)
{
    TextureRecord record;
    record.sourceImage = material.getImage();
    record.path = material.getTexturePath();
    record.tileWidth = material.getTextureWidth();
    record.tileHeight = material.getTextureHeight();
    return record;
}

TextureRecord TextureRecord::copyUnloaded(const TextureRecord& other)
{
    TextureRecord record = other;
    record.image.reset();
    record.glName = 0;
    record.state = kPending;
    return record;
}

uint32_t TextureRecord::load(float anisotropy)
{
    if (image == nullptr) {
        ImageConversion conversion;
        conversion.mirror = mirror != 0;
        conversion.useKeyColour = useKeyColour != 0;
        conversion.keyColour = keyColour;
        conversion.keyTolerance = keyTolerance;
        image = sourceImage != nullptr
                    ? makeImageBuffer(sourceImage.get(), path, nearest != 0, grey != 0, 0, 0, &conversion)
                    : loadImageBuffer(path, nearest != 0, grey != 0, 0, 0, &conversion);
        if (image == nullptr) {
            return 0;
        }
    }
    deleteGLTexture(glName);
    glName = newGLTexture();
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const bool aniso = anisotropy > 1.0f && hasGLExtension("GL_EXT_texture_filter_anisotropic");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, chooseMagnificationFilter(aniso));
    if (aniso) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest != 0 ? GL_NEAREST : chooseMinificationFilter(aniso));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->bytesPerPixel(), image->width, image->height, image->format,
                      GL_UNSIGNED_BYTE, image->pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    state = kLoaded;
    return glName;
}

void TextureRecord::release()
{
    if (glName != 0) {
        deleteGLTexture(glName);
    }
    glName = 0;
    state = kPending;
}

bool TextureRecord::bind() const
{
    if (state == kLoaded) {
        glBindTexture(GL_TEXTURE_2D, glName);
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return false;
}

// --- Billboard keys ----------------------------------------------------------------------------

BillboardTextureKey BillboardTextureKey::of(const BillBoard& billboard)
{
    BillboardTextureKey key;
    key.path = billboard.getImagePath();
    key.keyColour = billboard.getTransparencyColor();
    key.keyTolerance = billboard.getTransparencyTolerance();
    return key;
}

uint32_t billboardTextureHash(const BillboardTextureKey& key)
{
    uint32_t h = 0;
    for (const char c : lowerCase(key.path)) {
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        h *= 1025u;
        h ^= h >> 6;
    }
    h *= 9u;
    h ^= h >> 11;
    h *= 32769u;
    return h;
}

bool billboardTextureLess(const BillboardTextureKey& a, const BillboardTextureKey& b)
{
    const std::string pa = lowerCase(a.path);
    const std::string pb = lowerCase(b.path);
    if (pa != pb) {
        return pa < pb;
    }
    return std::tuple(a.mirror, a.keyColour.red, a.keyColour.green, a.keyColour.blue, a.keyTolerance) <
           std::tuple(b.mirror, b.keyColour.red, b.keyColour.green, b.keyColour.blue, b.keyTolerance);
}

// --- The manager -------------------------------------------------------------------------------

TextureManager::~TextureManager()
{
    for (auto& [number, record] : mByMaterial) {
        record.release();
    }
    for (auto& [key, record] : mByBillboard) {
        record.release();
    }
    mReportedPaths.clear();
}

void TextureManager::clear()
{
    for (auto& [number, record] : mByMaterial) {
        record.release();
        record.state = TextureRecord::kReleased;
    }
    for (auto& [key, record] : mByBillboard) {
        record.release();
        record.state = TextureRecord::kReleased;
    }
    mMissing.clear();
    mExamined.clear();
    mReportedPaths.clear();
    mByMaterial.clear();
    mByBillboard.clear();
}

void TextureManager::forgetTextures()
{
    for (auto& [number, record] : mByMaterial) {
        record.glName = 0;
        record.state = TextureRecord::kPending;
    }
    for (auto& [key, record] : mByBillboard) {
        record.glName = 0;
        record.state = TextureRecord::kPending;
    }
}

bool TextureManager::hasPending() const
{
    const auto pending = [](const auto& entry) { return entry.second.state == TextureRecord::kPending; };
    return std::any_of(mByMaterial.begin(), mByMaterial.end(), pending) ||
           std::any_of(mByBillboard.begin(), mByBillboard.end(), pending);
}

void TextureManager::clearInUseMarks()
{
    for (auto& [number, record] : mByMaterial) {
        record.inUse = 0;
    }
    for (auto& [key, record] : mByBillboard) {
        record.inUse = 0;
    }
}

void TextureManager::clearExaminedMaterials()
{
    mMissing.clear();
    mExamined.clear();
}

void TextureManager::clearReportedPaths()
{
    mReportedPaths.clear();
}

void TextureManager::purgeUnused()
{
    const auto purge = [](auto& records) {
        for (auto it = records.begin(); it != records.end();) {
            if (it->second.inUse == 0) {
                it->second.release();
                it->second.state = TextureRecord::kReleased;
                it = records.erase(it);
            } else {
                ++it;
            }
        }
    };
    purge(mByMaterial);
    purge(mByBillboard);
}

TextureRecord& TextureManager::findById(int32_t material)
{
    static TextureRecord none;
    if (material >= 0) {
        if (auto it = mByMaterial.find(material); it != mByMaterial.end()) {
            return it->second;
        }
    }
    none = TextureRecord();
    return none;
}

TextureRecord& TextureManager::findByBillboard(const BillboardTextureKey& key)
{
    static TextureRecord none;
    if (auto it = mByBillboard.find(key); it != mByBillboard.end()) {
        return it->second;
    }
    none = TextureRecord();
    return none;
}

void TextureManager::addById(int16_t material, const TextureRecord& record)
{
    auto [it, added] = mByMaterial.try_emplace(static_cast<int32_t>(material), record);
    it->second.inUse = 1;
}

void TextureManager::addBillboard(const BillboardTextureKey& key, const TextureRecord& record)
{
    auto [it, added] = mByBillboard.try_emplace(key, record);
    it->second.inUse = 1;
}

template <class Map>
bool TextureManager::loadPending(Map& records, float anisotropy, const InterruptTest& interrupted)
{
    uint32_t start = host::getTickCount();
    int32_t count = 0;
    for (auto& [key, record] : records) {
        if (record.state != TextureRecord::kPending) {
            continue;
        }
        ++count;
        const uint32_t now = host::getTickCount();
        if (now - start > static_cast<uint32_t>(kProgressMs) || now < start) {
            if (interrupted && interrupted()) {
                return false;
            }
            showTexturingProgress(count);
            start = now;
        }
        record.load(anisotropy);
    }
    return true;
}

bool TextureManager::loadPendingById(float anisotropy, const InterruptTest& interrupted)
{
    return loadPending(mByMaterial, anisotropy, interrupted);
}

bool TextureManager::loadPendingBillboards(float anisotropy, const InterruptTest& interrupted)
{
    return loadPending(mByBillboard, anisotropy, interrupted);
}

void TextureManager::showTexturingProgress(int32_t count)
{
    static const std::string texturing = loadResourceString(kTexturingText);
    static const std::string textures = loadResourceString(kTexturesText);
    setMainStatusText(texturing + std::to_string(count) + textures);
}

std::shared_ptr<imageObj> TextureManager::getMaterialImage(matDesc* material)
{
    if (material == nullptr) {
        return nullptr;
    }
    auto it = mMaterialImages.find(material);
    if (it == mMaterialImages.end()) {
        it = mMaterialImages.emplace(material, material->getTextureImage()).first;
    }
    return it->second;
}

matDesc* TextureManager::checkMaterialTexture(const Face& face, const genPlanInfo* defaults)
{
    if (defaults == nullptr) {
        return nullptr;
    }
    // The plan's materials are the document's own, not the face's: the
    // lookup refreshes the material's file reference.
    auto* material = const_cast<matDesc*>(face.getMaterial(defaults));
    if (material == nullptr) {
        return nullptr;
    }
    const bool picture = face.mKind == 90 || face.mKind == 113;
    bool& examined = mExamined[material];
    if (examined) {
        return material;
    }
    examined = true;
    const std::string path = material->getTexturePath();
    const fileString file(path);
    if (!file.exists() && file.getArchivePath().empty()) {
        mMissing[material] = true;
        reportMissingTexture(path, picture);
    }
    return material;
}

bool TextureManager::isMissing(const matDesc* material)
{
    return mMissing[material];
}

void TextureManager::reportMissingTexture(const std::string& path, bool picture)
{
    if (path.empty() || !mReportedPaths.insert(path).second) {
        return;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning,
                                picture ? kMissingPictureMessage : kMissingTextureMessage, nullptr, {},
                                MessageValues{MessageValue(path)});
}
