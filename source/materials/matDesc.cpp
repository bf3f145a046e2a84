/*
 * Keeps one surface material: its colours, fill pattern, texture files, lighting values and unit
 * sizes, with copying, preview drawing and the stored form. Stream reading branches on the
 * version: read takes the newer layouts field by field and passes the oldest to readLegacy, while
 * readRecord also fetches texture and pattern data from the records that follow and adds the
 * material to the plan's defaults. The texture picture is loaded on first use by getImage and held
 * in mImage, so changes to the file, the colour or the blend flag must drop it. A material with an
 * empty stored name is marked vacant, and its image paths are not handed out. The order of reads
 * must match the stored order exactly, because the fields carry no tags.
 */
#include "materials/matDesc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "document/legacyPlanInfo.h"
#include "draw/ButtonFace.h"
#include "draw/drawingContext.h"
#include "draw/PatIO.h"
#include "draw/pattern.h"
#include "host/DrawDevice.h"
#include "shell/StringTable.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "images/TextRecord.h"
#include "images/imageFiles.h"
#include "materials/MaterialImageCollector.h"
#include "materials/MaterialMoves.h"
#include "model/TaggedObjectStream.h"
#include "model/Visitor.h"
#include "shape/ManufacturerTable.h"

namespace {

constexpr const char* kMatDescSource = "MatDesc";


// Byte widths of fixed text fields. The 64-byte name belongs to streams that read handles, the
// 32-byte name to the record of readLegacy, and both layouts share the auxiliary width.
constexpr int kOldNameBytes = 64;
constexpr int kAuxiliaryBytes = 6;
constexpr int kLegacyNameBytes = 32;
// One stored pair is two points of three doubles each, the unit by which read checks the pair
// count before it allocates.
constexpr size_t kStoredPointPairBytes = 6 * sizeof(double);

// Texture sizes below this in the oldest files were never set.
constexpr double kSmallestLegacyTextureSize = 0.1;

struct LightingPair {
    uint8_t first;
    uint8_t second;
};
// Ambient and diffuse values for the brightness presets, then specular and shininess for the
// shininess presets. The position in the table is the preset number.
constexpr LightingPair kBrightnessPresets[] = {{30, 30}, {60, 60}, {80, 80}};
constexpr LightingPair kShininessPresets[] = {{0, 20}, {30, 60}, {60, 80}};
constexpr uint8_t kEmissionPresets[] = {0, 20, 50};

// Finds the preset whose two values both lie within 1 of the given ones, or returns 3 when none
// fits. With the brightness table, 31 and 29 give preset 0, while 30 and 60 give 3. The bytes are
// promoted to int before the subtraction, so a smaller value does not wrap round.
int presetOf(const LightingPair (&table)[3], uint8_t first, uint8_t second)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(first - table[i].first) <= 1 && std::abs(second - table[i].second) <= 1) {
            return i;
        }
    }
    return 3;
}

// The text of a fixed run of bytes up to its first zero byte.
std::string fixedText(baseIOStream& stream, size_t count)
{
    std::vector<char> bytes(count, '\0');
    stream.readBytes(bytes.data(), count);
    // A run without a zero byte keeps its full count of characters, since strnlen stops at the end
    // of the buffer.
    return std::string(bytes.data(), strnlen(bytes.data(), count));
}

// Sizes and scales are stored as floats before kVersionRealsAsDoubles and as doubles from then on.
// The two differ in width, so a wrong choice here would shift every later field of the record.
double readSize(baseIOStream& stream, int32_t version)
{
    return version < kVersionRealsAsDoubles ? static_cast<double>(stream.readFloat()) : stream.readDouble();
}

std::string fileTitle(const std::string& path)
{
    return fileString(path).getFileTitle();
}

std::string lowered(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Where the folder name stands between two separators of either kind.
std::string::size_type findFolder(const std::string& lowerPath, const std::string& folder)
{
    for (std::string::size_type at = lowerPath.find(folder); at != std::string::npos;
         at = lowerPath.find(folder, at + 1)) {
        const auto end = at + folder.size();
        const bool before = at > 0 && (lowerPath[at - 1] == '\\' || lowerPath[at - 1] == '/');
        const bool after = end < lowerPath.size() && (lowerPath[end] == '\\' || lowerPath[end] == '/');
        if (before && after) {
            return at - 1;
        }
    }
    return std::string::npos;
}

} // namespace

// The index counts from zero. A missing plan, a plan without legacy data or an index outside the
// palette gives yellow, so callers need no checks of their own.
rgbColor legacyPaletteColour(const basePlan* plan, int index)
{
    const legacyPlanInfo* legacy = plan != nullptr ? plan->getLegacyInfo() : nullptr;
    if (legacy == nullptr || index < 0 || index >= legacyPlanInfo::kNumLegacyColors) {
        return rgbColor(255, 255, 0);
    }
    return legacy->getColor(index);
}

matDesc::matDesc() = default;

matDesc::matDesc(int paletteIndex, int16_t category, const basePlan* plan) : matDesc()
{
    mCategory = category;
    // The name counts from one while the palette counts from zero: index 0 becomes "Color 1".
    mName = "Color " + std::to_string(paletteIndex + 1);
    mColour = legacyPaletteColour(plan, paletteIndex);
}

// The new material shares the picture that is already loaded. copyStoredFields leaves mImage out,
// so it has to be taken over separately here.
matDesc::matDesc(const matDesc& other) : lobject(other), privilegedObject(other)
{
    copyStoredFields(other);
    mImage = other.mImage;
}

matDesc& matDesc::operator=(const matDesc& other)
{
    if (this != &other) {
        lobject::operator=(other);
        privilegedObject::operator=(other);
        copyStoredFields(other);
    }
    return *this;
}

matDesc::~matDesc() = default;

// Copies the member values for the copy constructor and the assignment. A new stored member has to
// be added here as well, or copies lose it. The custom pattern and the manufacturer reference are
// duplicated because each material owns its own; mImage is left to the caller.
void matDesc::copyStoredFields(const matDesc& o)
{
    mName = o.mName;
    mNumber = o.mNumber;
    mFlags = o.mFlags;
    mCategory = o.mCategory;
    mColour = o.mColour;
    mType = o.mType;
    mPatternColour = o.mPatternColour;
    mPatternLineWeight = o.mPatternLineWeight;
    mUnitLength = o.mUnitLength;
    mUnitHeight = o.mUnitHeight;
    mUnitThickness = o.mUnitThickness;
    mJoint = o.mJoint;
    mGrouping = o.mGrouping;
    mPatternAngle = o.mPatternAngle;
    mTextureWidth = o.mTextureWidth;
    mTextureHeight = o.mTextureHeight;
    mPatternName = o.mPatternName;
    mCustomPattern.reset(o.mCustomPattern ? static_cast<pattern*>(o.mCustomPattern->clone()) : nullptr);
    mPatternEmbedded = o.mPatternEmbedded;
    mPatternScale = o.mPatternScale;
    mAmbient = o.mAmbient;
    mDiffuse = o.mDiffuse;
    mSpecular = o.mSpecular;
    mShininess = o.mShininess;
    mEmission = o.mEmission;
    mTransparency = o.mTransparency;
    mShadeStep = o.mShadeStep;
    mSecondImageValues = o.mSecondImageValues;
    mSecondImageScale = o.mSecondImageScale;
    mTextureRotation = o.mTextureRotation;
    mTextureOffsetX = o.mTextureOffsetX;
    mTextureOffsetY = o.mTextureOffsetY;
    mPatternOriginX = o.mPatternOriginX;
    mPatternOriginY = o.mPatternOriginY;
    mLegacyTexture = o.mLegacyTexture;
    mVacant = o.mVacant;
    mPendingPattern = o.mPendingPattern;
    mAuxiliaryText = o.mAuxiliaryText;
    mTextureFile = o.mTextureFile;
    mSecondImageFile = o.mSecondImageFile;
    // A new reference object is made, so clearing or replacing it in one material does not touch
    // the other.
    mManufacturer.reset(o.mManufacturer ? new ManufacturerRef(*o.mManufacturer) : nullptr);
    mPointPairs = o.mPointPairs;
}

bool matDesc::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<matDesc, lobject>(*this, visitor);
}

bool matDesc::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<matDesc, lobject>(*this, visitor);
}

// --- Copies ---------------------------------------------------------------------

void matDesc::takePatternOf(const matDesc& source)
{
    mPatternName.clear();
    mCustomPattern.reset();
    mPatternEmbedded = false;
    if (source.mPatternName.empty() && !source.mPatternEmbedded) {
        return;
    }
    if (!source.mPatternEmbedded) {
        mPatternName = source.mPatternName;
    }
    mPatternEmbedded = source.mPatternEmbedded;
    if (source.mCustomPattern) {
        mCustomPattern.reset(static_cast<pattern*>(source.mCustomPattern->clone()));
    }
}

// The assignment copies the pattern name in every case; takePatternOf then settles the pattern
// again by its own rule, so the clone of a material with an embedded pattern has no pattern name.
// The loaded picture is not passed on, and the clone loads its own when first asked. The caller
// owns the result.
lobject* matDesc::clone() const
{
    auto* copy = new matDesc();
    *copy = *this;
    copy->takePatternOf(*this);
    return copy;
}

// Turns this material into a copy of the source and looks for the texture file again, so the path
// kept here can differ from the source's. The pattern is cleared at the start, which means the
// source must not be this material itself.
void matDesc::resetFrom(const matDesc& source)
{
    mPatternName.clear();
    mCustomPattern.reset();
    *this = source;
    mTextureFile.setFile(source.mTextureFile.getPath(), kTextureFileKind);
    reloadImage();
    takePatternOf(source);
}

// The part number is ignored, since a material has a single name.
void matDesc::setMaterialPartName(int32_t, const std::string& name)
{
    mName = name;
}

const ManufacturerRef* matDesc::getManufacturerRef() const
{
    return mManufacturer.get();
}

void matDesc::setManufacturerRef(int32_t manufacturerId)
{
    mManufacturer = std::make_unique<ManufacturerRef>(manufacturerId);
}

void matDesc::clearManufacturerRef()
{
    mManufacturer.reset();
}

// Takes ownership of the pattern. The embedded mark is kept only together with a pattern, so
// passing null clears both.
void matDesc::setCustomPattern(std::unique_ptr<pattern> custom, bool embedded)
{
    mCustomPattern = std::move(custom);
    mPatternEmbedded = mCustomPattern != nullptr && embedded;
}

void matDesc::setLighting(uint8_t ambient, uint8_t diffuse, uint8_t specular, uint8_t shininess, uint8_t emission,
                          uint8_t transparency)
{
    mAmbient = ambient;
    mDiffuse = diffuse;
    mSpecular = specular;
    mShininess = shininess;
    mEmission = emission;
    mTransparency = transparency;
}

void matDesc::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    moveMaterialsBetweenDocuments(*this, plan, sourcePlan);
}

// --- Pictures -------------------------------------------------------------------

void matDesc::setColour(const rgbColor& colour)
{
    mColour = colour;
    // With blending on, the picture is loaded with this colour mixed in, so one made with the
    // former colour must not be used again.
    mImage.reset();
}

void matDesc::setBlend(bool blend)
{
    // Only the blend bit changes; the other flags keep their values.
    mFlags = static_cast<int16_t>(blend ? (mFlags | kFlagBlend) : (mFlags & ~kFlagBlend));
    mImage.reset();
}

// The flag alone is not enough: without a texture there is nothing to blend, and the result is
// false.
bool matDesc::blendsColourAndTexture() const
{
    return !hasNoTexture() && (mFlags & kFlagBlend) != 0;
}

// Returns the path as it is registered, without looking for the file. getTexturePath differs in
// that it first searches for the file and may change the stored path.
std::string matDesc::getRegisteredTexturePath() const
{
    if (mVacant) {
        reportInternalError(kMatDescSource, __LINE__, kVacantTexturePath);
        return {};
    }
    return mTextureFile.getPath();
}

std::string matDesc::getTexturePath()
{
    if (mVacant) {
        reportInternalError(kMatDescSource, __LINE__, kVacantTexturePath);
        return {};
    }
    reloadImage();
    return mTextureFile.getPath();
}

std::string matDesc::getSecondImagePath() const
{
    if (mVacant) {
        reportInternalError(kMatDescSource, __LINE__, kVacantSecondImagePath);
        return {};
    }
    return mSecondImageFile.getPath();
}

// Without reload the path is kept just as given until a later call, such as getTexturePath, looks
// for the file.
void matDesc::setTexture(const std::string& path, bool reload)
{
    mTextureFile.setFile(path, kTextureFileKind);
    mImage.reset();
    if (reload) {
        reloadImage();
    }
}

void matDesc::setSecondImage(const std::string& path)
{
    mSecondImageFile.setFile(path, kTextureFileKind);
}

// Despite its name this loads no picture: it looks for the texture file and stores the path where
// it was located. The picture itself is loaded in getImage. A material without a valid texture
// file is left as it is.
void matDesc::reloadImage()
{
    if (!mTextureFile.isValid()) {
        return;
    }
    const std::string located = locateTextureFile(mTextureFile.getPath());
    if (located != mTextureFile.getPath()) {
        mTextureFile.setFile(located, kTextureFileKind);
    }
}

// Shortens the path for display so that it starts at the separator before a "textures" folder or,
// failing that, an "images" folder. "c:\lib\Textures\oak.jpg" becomes "\Textures\oak.jpg". The
// search runs on a lower-case copy of equal length, so its position also fits the original path,
// whose spelling is kept. Without either folder the whole path is returned.
std::string matDesc::getTextureDisplayPath()
{
    const std::string path = getTexturePath();
    const std::string lower = lowered(path);
    for (const char* folder : {"textures", "images"}) {
        const auto at = findFolder(lower, folder);
        if (at != std::string::npos) {
            return path.substr(at);
        }
    }
    return path;
}

// Loads the picture on the first call and returns the held one afterwards. The colour is passed to
// the loader only when blending is on. A null result is not remembered, so the next call tries
// again.
std::shared_ptr<imageObj> matDesc::getImage()
{
    if (!mImage && !hasNoTexture()) {
        mImage = loadImageFile(mTextureFile.getPath(), blendsColourAndTexture() ? &mColour : nullptr);
    }
    return mImage;
}

// Going through getTexturePath has two effects before loading: a vacant material is reported and
// gives null, and the file is looked for again so that getImage opens the located path.
std::shared_ptr<imageObj> matDesc::getTextureImage()
{
    return getTexturePath().empty() ? nullptr : getImage();
}

std::shared_ptr<imageObj> matDesc::getTextureImageUnchecked()
{
    // The texture is tested here as well because getImage returns a picture it already holds
    // without asking whether there is still a texture.
    return hasNoTexture() ? nullptr : getImage();
}

void matDesc::collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const
{
    if (mVacant) {
        reportInternalError(kMatDescSource, __LINE__, kVacantCollectImages);
        return;
    }
    // The located path goes to the collector but is not stored, as this method is const. The
    // second image is passed under its registered path.
    collector.addImageFile(locateTextureFile(mTextureFile.getPath()));
    collector.addImageFile(mSecondImageFile.getPath());
    // The material's own list (normally empty) travels with it.
    collectImages(collector, extra);
}

// --- Preview ----------------------------------------------------------------------

namespace {

constexpr int kNoTextureString = 2853;

void fillInMatDesc(host::Device& device, const IntRect& rect, const rgbColor& colour)
{
    const host::Brush brush(host::BrushStyle::Solid, host::makeDeviceColor(colour.red, colour.green, colour.blue));
    device.fillRect(rect, brush);
}

// Draws a border one pixel wide inside the rectangle. The right and bottom edges are exclusive,
// hence the minus one: a rectangle from 0 to 10 has its last column at 9.
void frame(host::Device& device, const IntRect& rect, const rgbColor& colour)
{
    const host::DeviceColor c = host::makeDeviceColor(colour.red, colour.green, colour.blue);
    for (int32_t x = rect.left; x < rect.right; ++x) {
        device.setPixel(x, rect.top, c);
        device.setPixel(x, rect.bottom - 1, c);
    }
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        device.setPixel(rect.left, y, c);
        device.setPixel(rect.right - 1, y, c);
    }
}

} // namespace

void matDesc::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    drawPreview(context, rectangle, false);
}

// Fills the rectangle with the plain colour when there is no texture path. Otherwise it shows the
// texture, or a text in its place when no picture can be had. With split, the left half shows the
// colour and the right half the texture. It is not const, because finding the path and the picture
// may update both members.
void matDesc::drawPreview(drawingContext& context, const IntRect& rectangle, bool split)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    const std::string path = getTexturePath();
    if (path.empty()) {
        fillInMatDesc(*device, rectangle, mColour);
        return;
    }
    IntRect swatch = rectangle;
    IntRect box = rectangle;
    if (split) {
        // For a rectangle from 0 to 100 the colour takes 0 to 50 and the texture box 52 to 98,
        // leaving a margin of two pixels round the box.
        const int32_t middle = rectangle.left + (rectangle.right - rectangle.left) / 2;
        swatch.right = middle;
        box = {middle + 2, rectangle.top + 2, rectangle.right - 2, rectangle.bottom - 2};
    }
    std::shared_ptr<imageObj> picture;
    // The thumbnail stands beside the texture with the ending ".thm" and is loaded without a blend
    // colour. It therefore cannot stand in for a blended texture, and the split view does not use
    // it either.
    if (!split && !blendsColourAndTexture()) {
        const fileString texture(path);
        const fileString thumbnail(texture.getFolder() + texture.getFileTitle() + ".thm");
        if (thumbnail.exists() || thumbnail.existsInArchive()) {
            picture = loadImageFile(thumbnail.str(), nullptr);
        }
    }
    if (!picture) {
        picture = getTextureImage();
    }
    IntRect pictureBox = box;
    const int width = imageWidth(picture.get());
    const int height = imageHeight(picture.get());
    const int32_t boxWidth = box.right - box.left;
    const int32_t boxHeight = box.bottom - box.top;
    if (picture && width > 0 && height > 0 && boxWidth != boxHeight) {
        // The smaller ratio keeps the whole picture inside the box with its proportions. A picture
        // of 200 by 200 in a box of 100 by 50 gets min(0.5, 0.25) = 0.25, so it is drawn 50 by 50,
        // starting 25 pixels from the left edge. A square box skips this step and is passed on
        // whole. The test for positive sizes above guards the divisions.
        const double factor = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
        const double fittedWidth = width * factor;
        const double fittedHeight = height * factor;
        pictureBox.left = box.left + static_cast<int32_t>(std::lround((boxWidth - fittedWidth) / 2.0));
        pictureBox.top = box.top + static_cast<int32_t>(std::lround((boxHeight - fittedHeight) / 2.0));
        pictureBox.right = pictureBox.left + static_cast<int32_t>(std::lround(fittedWidth));
        pictureBox.bottom = pictureBox.top + static_cast<int32_t>(std::lround(fittedHeight));
    }
    // The background goes down first, so that the strips beside a fitted picture do not show what
    // was drawn there before.
    fillInMatDesc(*device, box, kButtonFaceColor);
    if (picture && width > 0) {
        drawImageInto(*device, *picture, pictureBox, mTextureRotation);
    } else {
        const std::string text = loadResourceString(kNoTextureString);
        int32_t cx = 0;
        int32_t cy = 0;
        device->getTextExtent(text, cx, cy);
        // The text is drawn without a background of its own. The device belongs to the caller, so
        // its former mode is put back afterwards.
        const host::BackgroundMode mode = device->setBackgroundMode(host::BackgroundMode::Transparent);
        device->textOut(box.left + (boxWidth - cx) / 2, box.top + (boxHeight - cy) / 2, text);
        device->setBackgroundMode(mode);
    }
    frame(*device, box, rgbColor(0, 0, 0));
    if (split) {
        fillInMatDesc(*device, swatch, mColour);
    }
}

// --- Derived values ---------------------------------------------------------------

int16_t matDesc::getUnitLength() const
{
    const int length = mUnitLength > 0 ? mUnitLength : (gUseMetric != 0 ? 450 : 256);
    return toShort(length * 12 * 0.0625);
}

// Unlike getUnitLength, this returns the stored value and the defaults unscaled.
int16_t matDesc::getUnitThickness() const
{
    if (mUnitThickness > 0) {
        return mUnitThickness;
    }
    return gUseMetric != 0 ? 38 : 24;
}

bool matDesc::drawsSurfacePattern() const
{
    switch (mType) {
    case 1:
    case 2:
    case 8:
    case 9:
        return true;
    default:
        // Types above 10 draw a pattern as well; 0, 3 to 7 and 10 do not.
        return mType > 10;
    }
}

int matDesc::getBrightnessPreset() const
{
    return presetOf(kBrightnessPresets, mAmbient, mDiffuse);
}

void matDesc::setBrightnessPreset(int preset)
{
    // Numbers outside 0 to 2 change nothing. That includes the 3 which getBrightnessPreset returns
    // for values that match no preset, so writing back what was read keeps custom values.
    if (preset >= 0 && preset < 3) {
        mAmbient = kBrightnessPresets[preset].first;
        mDiffuse = kBrightnessPresets[preset].second;
    }
}

int matDesc::getShininessPreset() const
{
    return presetOf(kShininessPresets, mSpecular, mShininess);
}

void matDesc::setShininessPreset(int preset)
{
    if (preset >= 0 && preset < 3) {
        mSpecular = kShininessPresets[preset].first;
        mShininess = kShininessPresets[preset].second;
    }
}

void matDesc::setEmissionPreset(int preset)
{
    if (preset >= 0 && preset < 3) {
        mEmission = kEmissionPresets[preset];
    }
}

// Darkens a colour for levels 1 to 7; other levels return it unchanged. The stored percentage
// becomes a step of 0 to 32, and each channel loses level * step / 256 of itself. With mShadeStep
// 50 the step is 16, so at level 4 a channel of 200 loses 50 and becomes 150. The largest loss is
// 7 * 32 = 224 of 256 parts, so a channel cannot fall below zero.
rgbColor matDesc::shade(const rgbColor& colour, int level) const
{
    if (level < 1 || level > 7) {
        return colour;
    }
    const int step = std::clamp<int>(toUnsignedChar(mShadeStep / 100.0 * 32.0), 0, 32);
    auto channel = [&](uint8_t c) {
        return static_cast<uint8_t>(c - toUnsignedChar(static_cast<double>(level) * step * c / 256.0));
    };
    return rgbColor(channel(colour.red), channel(colour.green), channel(colour.blue));
}

rgbColor matDesc::getShadedColour(int level) const
{
    return shade(mColour, level);
}

rgbColor matDesc::getShadedPatternColour(int level) const
{
    return shade(mPatternColour, level);
}

// Compares settings, not every member. The texture and second image are compared by file title, so
// the same title in different folders counts as equal. The number, the auxiliary text, the custom
// pattern object and its embedded mark are not looked at, so materials that differ only there are
// equal.
bool matDesc::isEqual(const matDesc& o) const
{
    const bool sameManufacturer = (mManufacturer == nullptr) == (o.mManufacturer == nullptr) &&
                                  (mManufacturer == nullptr || mManufacturer->getId() == o.mManufacturer->getId());
    return privilegedObject::operator==(o) && mName == o.mName && mFlags == o.mFlags && mCategory == o.mCategory &&
           mColour == o.mColour && mType == o.mType && mPatternColour == o.mPatternColour &&
           mPatternLineWeight == o.mPatternLineWeight && mUnitLength == o.mUnitLength &&
           mUnitHeight == o.mUnitHeight && mUnitThickness == o.mUnitThickness && mJoint == o.mJoint &&
           mGrouping == o.mGrouping && mPatternAngle == o.mPatternAngle && mTextureRotation == o.mTextureRotation &&
           mTextureWidth == o.mTextureWidth && mTextureHeight == o.mTextureHeight &&
           mPatternName == o.mPatternName && mPatternScale == o.mPatternScale && mAmbient == o.mAmbient &&
           mDiffuse == o.mDiffuse && mSpecular == o.mSpecular && mShininess == o.mShininess &&
           mEmission == o.mEmission && mTransparency == o.mTransparency && mShadeStep == o.mShadeStep &&
           mSecondImageValues == o.mSecondImageValues && mSecondImageScale == o.mSecondImageScale &&
           fileTitle(mTextureFile.getPath()) == fileTitle(o.mTextureFile.getPath()) &&
           mLegacyTexture == o.mLegacyTexture &&
           fileTitle(mSecondImageFile.getPath()) == fileTitle(o.mSecondImageFile.getPath()) &&
           mVacant == o.mVacant && mTextureOffsetX == o.mTextureOffsetX && mTextureOffsetY == o.mTextureOffsetY &&
           mPatternOriginX == o.mPatternOriginX && mPatternOriginY == o.mPatternOriginY && sameManufacturer &&
           mPointPairs == o.mPointPairs;
}

// --- Stored form ------------------------------------------------------------------

baseIOStream& matDesc::write(baseIOStream& stream)
{
    writePrivileged(stream);
    stream.writeString(mName);
    stream.writeInt16(mNumber);
    stream.writeInt16(mFlags);
    stream.writeInt16(mCategory);
    mColour.write(stream);
    mPatternColour.write(stream);
    stream.writeUInt16(mPatternLineWeight);
    stream.writeUInt8(mType);
    stream.writeInt16(mUnitLength);
    stream.writeInt16(mUnitHeight);
    stream.writeInt16(mUnitThickness);
    stream.writeInt16(mJoint);
    stream.writeUInt8(mGrouping);
    stream.writeInt16(mPatternAngle);
    stream.writeString(mAuxiliaryText);
    // A vacant material stores empty paths, but the strings must still be written to keep the
    // fields in step.
    stream.writeString(mVacant ? std::string() : mTextureFile.getPath());
    stream.writeDouble(mTextureWidth);
    stream.writeDouble(mTextureHeight);
    // A byte tells whether a pattern object follows. The embedded mark is not written; read sets
    // it whenever such an object is present.
    stream.writeUInt8(mCustomPattern ? 1 : 0);
    if (mCustomPattern) {
        mCustomPattern->writeObject(stream, true);
    }
    stream.writeDouble(mPatternScale);
    for (const uint8_t value : {mAmbient, mDiffuse, mSpecular, mShininess, mEmission, mTransparency, mShadeStep}) {
        stream.writeUInt8(value);
    }
    stream.writeString(mVacant ? std::string() : mSecondImageFile.getPath());
    // The second of these four values came into the layout after the others, so it stands behind
    // the scale. Writing them in index order would break the match with read.
    stream.writeUInt8(mSecondImageValues[0]);
    stream.writeUInt8(mSecondImageValues[2]);
    stream.writeUInt8(mSecondImageValues[3]);
    stream.writeDouble(mSecondImageScale);
    stream.writeUInt8(mSecondImageValues[1]);
    stream.writeInt16(mTextureRotation);
    stream.writeDouble(mPatternOriginX);
    stream.writeDouble(mPatternOriginY);
    stream.writeDouble(mTextureOffsetX);
    stream.writeDouble(mTextureOffsetY);
    stream.writeUInt8(mManufacturer ? 1 : 0);
    if (mManufacturer) {
        stream.writeInt32(mManufacturer->getId());
    }
    stream.writeUInt8(mPointPairs ? 1 : 0);
    if (mPointPairs) {
        stream.writeInt32(mPointPairs->first);
        stream.writeInt32(mPointPairs->second);
        stream.writeInt32(static_cast<int32_t>(mPointPairs->pairs.size()));
        for (const auto& [a, b] : mPointPairs->pairs) {
            for (const auto* point : {&a, &b}) {
                stream.writeDouble(point->x);
                stream.writeDouble(point->y);
                stream.writeDouble(point->z);
            }
        }
    }
    return stream;
}

// Reads the name in one of three forms: a string the stream reads itself, a 16-bit length with
// characters and a terminator, or a fixed field of 64 bytes.
void matDesc::readName(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionMaterialCountedName) {
        mName = stream.readString();
    } else if (v >= kVersionObjectUnpadded) {
        const int16_t length = stream.readInt16();
        if (length < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "material name length");
        }
        if (length > kMaxNameLength) {
            getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "len < maxNameLength");
        }
        // The stored length leaves out the terminator, so a name of 5 characters takes 6 bytes. An
        // overlong name is still read in full and cut afterwards, which leaves the stream at the
        // next field.
        stream.checkCount(length + 1, 1);
        const std::string text = fixedText(stream, static_cast<size_t>(length) + 1);
        mName = text.substr(0, kMaxNameLength);
    } else {
        mName = fixedText(stream, kOldNameBytes);
    }
}

baseIOStream& matDesc::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Earlier builds of this program stored materials without their data:
    // such a record holds nothing to read, and the material keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    // The privileged part comes before both layouts, so it is read before the branch to
    // readLegacy.
    if (v >= kVersionMaterialLibraryPart) {
        readPrivileged(stream);
    }
    if (v <= kVersionMaterialLegacyRecord) {
        readLegacy(this, stream);
        return stream;
    }
    lobject::read(stream);
    readName(stream, v);
    // The vacant mark must be set before the image paths are read, because it decides whether they
    // are kept.
    mVacant = mName.empty();
    mNumber = stream.readInt16();
    // Older streams hold a 16-bit value here that is no longer used. It is still read so that the
    // fields after it line up.
    if (v < kVersionMaterialPatternWeight) {
        (void)stream.readInt16();
    }
    mFlags = stream.readInt16();
    mCategory = stream.readInt16();
    mColour.read(stream);
    mPatternColour.read(stream);
    mPatternLineWeight = v >= kVersionMaterialPatternWeight ? stream.readUInt16() : 0;
    mType = stream.readUInt8();
    mUnitLength = stream.readInt16();
    mUnitHeight = stream.readInt16();
    mUnitThickness = stream.readInt16();
    mJoint = stream.readInt16();
    mGrouping = stream.readUInt8();
    mPatternAngle = stream.readInt16();
    mAuxiliaryText = v >= kVersionMaterialAuxiliaryString ? stream.readString() : fixedText(stream, kAuxiliaryBytes);
    mImage.reset();
    if (v >= kVersionMaterialTexturePath) {
        const std::string path = stream.readString();
        mTextureFile.setFile(mVacant ? std::string() : path, kTextureFileKind);
        mLegacyTexture = false;
    } else {
        // These streams hold just a flag for the texture. The path comes in a text record that
        // readRecord fetches when the flag is set.
        mLegacyTexture = stream.readInt32() != 0;
        mTextureFile.release();
    }
    mTextureWidth = readSize(stream, v);
    mTextureHeight = readSize(stream, v);
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mCustomPattern.reset();
    mPatternEmbedded = false;
    mPendingPattern = false;
    // Newer streams carry the pattern object inside the material. Older ones hold a flag, and
    // readRecord then reads the pattern from records of its own.
    if (v >= kVersionMaterialEmbeddedPattern) {
        if (stream.readUInt8() != 0) {
            mPatternEmbedded = true;
            lobject* object = readObject(stream, true);
            // The stream may deliver an object of another class. It is then deleted here, since
            // nobody else holds it, unless it is the null object, and the material goes on without
            // a pattern.
            if (auto* custom = dynamic_cast<pattern*>(object)) {
                mCustomPattern.reset(custom);
            } else {
                if (object != nullptr && !isNullObject(object)) {
                    delete object;
                }
                getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "tobj != NULL");
                mPatternEmbedded = false;
            }
        }
    } else {
        mPendingPattern = stream.readInt32() != 0;
    }
    mPatternScale = readSize(stream, v);
    mAmbient = stream.readUInt8();
    mDiffuse = stream.readUInt8();
    mSpecular = stream.readUInt8();
    mShininess = stream.readUInt8();
    mEmission = stream.readUInt8();
    mTransparency = stream.readUInt8();
    // Streams from before this field get 31, the same value readLegacy sets.
    mShadeStep = v >= kVersionMaterialShadeStep ? stream.readUInt8() : 31;
    mSecondImageValues = {};
    mSecondImageScale = 1.0;
    mSecondImageFile.release();
    if (v >= kVersionMaterialSecondImage) {
        const std::string path = stream.readString();
        mSecondImageFile.setFile(mVacant ? std::string() : path, kTextureFileKind);
        mSecondImageValues[0] = stream.readUInt8();
        // Streams between the two second image versions hold two more bytes here, which are
        // skipped.
        if (v < kVersionMaterialSecondImageB) {
            stream.skip(2);
        }
        mSecondImageValues[2] = stream.readUInt8();
        mSecondImageValues[3] = stream.readUInt8();
        mSecondImageScale = readSize(stream, v);
    }
    if (v >= kVersionMaterialSecondImageB) {
        mSecondImageValues[1] = stream.readUInt8();
    }
    mTextureRotation = v >= kVersionMaterialTextureRotation ? stream.readInt16() : 0;
    // Negative sizes are replaced by the default, while zero is kept as read.
    if (mTextureWidth < 0.0) {
        mTextureWidth = kDefaultTextureSize;
    }
    if (mTextureHeight < 0.0) {
        mTextureHeight = kDefaultTextureSize;
    }
    if (v >= kVersionMaterialOrigins) {
        mPatternOriginX = stream.readDouble();
        mPatternOriginY = stream.readDouble();
        mTextureOffsetX = stream.readDouble();
        mTextureOffsetY = stream.readDouble();
    } else {
        mPatternOriginX = mPatternOriginY = mTextureOffsetX = mTextureOffsetY = 0.0;
    }
    if (v >= kVersionMaterialManufacturer) {
        if (stream.readUInt8() != 0) {
            mManufacturer = std::make_unique<ManufacturerRef>(stream.readInt32());
        }
    }
    mPointPairs.reset();
    if (v >= kVersionMaterialSegmentSet && stream.readUInt8() != 0) {
        MaterialPointPairs pairs;
        pairs.first = stream.readInt32();
        pairs.second = stream.readInt32();
        const int32_t count = stream.readInt32();
        // The count is checked against the bytes its pairs need before the vector grows, so that a
        // damaged count is met before memory is asked for. Two pairs need twelve doubles.
        stream.checkCount(count, kStoredPointPairBytes);
        pairs.pairs.resize(static_cast<size_t>(count));
        for (auto& [a, b] : pairs.pairs) {
            for (auto* point : {&a, &b}) {
                point->x = stream.readDouble();
                point->y = stream.readDouble();
                point->z = stream.readDouble();
            }
        }
        // The set is handed over once it is complete. If a read above throws, the material is left
        // without point pairs instead of with some of them.
        mPointPairs = std::move(pairs);
    }
    return stream;
}

// --- The record of the oldest files ----------------------------------------------------

void matDesc::readLegacy(matDesc* material, baseIOStream& stream)
{
    if (material == nullptr) {
        getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "mat != NULL");
        return;
    }
    const int32_t v = stream.getVersion();
    if (v > kVersionMaterialLegacyRecord) {
        getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "s.getVersion() <= 190");
        return;
    }
    const basePlan* plan = stream.getCurrentPlan();
    // Reading can go on without a plan, because legacyPaletteColour accepts null and answers with
    // yellow.
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "pln != NULL");
    }

    // The record, read whole before the material changes.
    const std::string name = fixedText(stream, kLegacyNameBytes);
    const int16_t number = stream.readInt16();
    (void)stream.readInt16();
    (void)stream.readUInt8();
    const uint8_t colourIndex = stream.readUInt8();
    const uint8_t patternColourIndex = stream.readUInt8();
    const uint8_t type = stream.readUInt8();
    const int16_t unitLength = stream.readInt16();
    const int16_t unitHeight = stream.readInt16();
    const int16_t unitThickness = stream.readInt16();
    const int16_t joint = stream.readInt16();
    const uint8_t grouping = stream.readUInt8();
    (void)stream.readUInt8();
    const int16_t patternAngle = stream.readInt16();
    const std::string auxiliary = fixedText(stream, kAuxiliaryBytes);
    const bool legacyTexture = stream.readInt32() != 0;
    double textureWidth = stream.readFloat();
    double textureHeight = stream.readFloat();
    bool patternFlag = false;
    double patternScale = 1.0;
    if (v >= kVersionLegacyMaterialPattern) {
        stream.skip(4);
        patternFlag = stream.readInt32() != 0;
        patternScale = stream.readFloat();
    }
    // These defaults stand for records without lighting values, in the order of setLighting's
    // arguments: ambient, diffuse, specular, shininess, emission, transparency.
    std::array<uint8_t, 6> lighting{60, 60, 30, 60, 0, 0};
    if (v >= kVersionLegacyMaterialLighting) {
        for (uint8_t& value : lighting) {
            value = stream.readUInt8();
        }
    }

    matDesc& m = *material;
    m.mName = name;
    m.mVacant = name.empty();
    m.mNumber = number;
    m.mColour = legacyPaletteColour(plan, colourIndex);
    // The two indices count differently. The main colour is a palette index from zero, while in
    // the pattern colour 0 means black and the palette starts at 1: a stored 5 picks entry 4.
    m.mPatternColour = patternColourIndex == 0 ? rgbColor(0, 0, 0) : legacyPaletteColour(plan, patternColourIndex - 1);
    m.mType = type;
    m.mUnitLength = unitLength;
    m.mUnitHeight = unitHeight;
    m.mUnitThickness = unitThickness;
    m.mJoint = joint;
    m.mGrouping = grouping;
    m.mPatternAngle = patternAngle;
    m.mAuxiliaryText = auxiliary;
    m.mLegacyTexture = legacyTexture;
    m.mTextureFile.release();
    m.mImage.reset();
    m.mCategory = -1;
    m.mFlags = 0;
    m.mPatternName.clear();
    m.mCustomPattern.reset();
    m.mPatternEmbedded = false;
    m.mPatternScale = patternScale;
    // Versions between the two pattern checks do hold a flag and a scale. Both are read to keep
    // the place in the stream but not used: no pattern stays pending, and the scale goes back to
    // 1.
    m.mPendingPattern = v >= kVersionLegacyMaterialPendingPattern && patternFlag;
    if (v < kVersionLegacyMaterialPendingPattern) {
        m.mPatternScale = 1.0;
    }
    m.setLighting(lighting[0], lighting[1], lighting[2], lighting[3], lighting[4], lighting[5]);
    // The size correction applies only to records without lighting: a width of 0.05 becomes the
    // default there, while later records keep it. The presets give the same numbers as the
    // defaults above, 60 and 60, then 30 and 60.
    if (v < kVersionLegacyMaterialLighting) {
        if (textureWidth < kSmallestLegacyTextureSize) {
            textureWidth = kDefaultTextureSize;
        }
        if (textureHeight < kSmallestLegacyTextureSize) {
            textureHeight = kDefaultTextureSize;
        }
        m.setBrightnessPreset(1);
        m.setShininessPreset(1);
        m.mTransparency = 0;
        m.setEmissionPreset(0);
    }
    m.mTextureWidth = textureWidth;
    m.mTextureHeight = textureHeight;
    m.mShadeStep = 31;
}

// Reads one material with the records that belong to it and adds it to the plan's defaults. The
// output holds the material only on full success and is null after any of the failures handled
// here. The table and the caller share the material through the shared_ptr.
void matDesc::readRecord(pictIO& file, basePlan* plan, std::shared_ptr<matDesc>& output)
{
    output.reset();
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(kMatDescSource, __LINE__, -1, "pln != NULL");
        return;
    }
    genPlanInfo* defaults = plan->getGenInfo();
    if (defaults == nullptr) {
        reportInternalError(kMatDescSource, __LINE__, kNoPlanDefaults);
        return;
    }
    output = std::make_shared<matDesc>();
    if (!file.readObject(*output)) {
        // The record reader has told of the damage; a material read only in
        // part would stand in the table with made-up values.
        output.reset();
        return;
    }
    // The texture record comes before the pattern records, and each is read only when the material
    // announced it. Skipping an announced record or swapping the two steps would make the next
    // reader start at the wrong one.
    if (file.getVersion() < kVersionMaterialTexturePath && output->mLegacyTexture) {
        output->mTextureFile.setFile(readTextRecord(file, true), kTextureFileKind);
        output->mImage.reset();
    }
    // Up to version 520 a material's pattern follows in pattern records of
    // its own; missing records leave the material without one (the pattern
    // reader reports them).
    if (file.getVersion() < kVersionMaterialEmbeddedPattern && output->mPendingPattern) {
        // The pattern came from separate records, so it is not marked as embedded, and its name
        // therefore stays with it when the material is cloned.
        output->setCustomPattern(readPatternRecords(file, output->mPatternName), false);
    }
    output->mPendingPattern = false;
    // When the defaults refuse the material, the output is emptied too, so a caller does not go on
    // with one that is missing from the table.
    if (!defaults->addDefaultMaterial(output, false)) {
        output.reset();
    }
}
