#pragma once
// Surface materials: the name, colour, texture picture, fill pattern, unit
// sizes and 3D lighting values of one material. Plan objects refer to the
// materials of their document by number (materials/materialTable.h) and
// carry copies of them only while they travel without a document.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/patternName.h"
#include "foundation/rgbColor.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "shell/fileString.h"

class ManufacturerRef;
class MaterialImageCollector;
class imageObj;
class pattern;
class basePlan;
class pictIO;

// One point of a material's point pairs. Declared outside the pairs so that
// its default member values are known where the pairs' list is sized (clang
// refuses them in a nested class used before its enclosing class ends).
struct MaterialPairPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const MaterialPairPoint&) const = default;
};

// The record of point pairs a material keeps (the kind billboards carry): two
// values and a list of pairs of 3D points. The material only stores, compares
// and copies it.
struct MaterialPointPairs {
    using Point = MaterialPairPoint;
    int32_t first = 0;
    int32_t second = 200;
    std::vector<std::pair<Point, Point>> pairs;
    bool operator==(const MaterialPointPairs&) const = default;
};

// The colour of an old plan's 40-colour table; yellow for other indexes and
// for plans without the table.
rgbColor legacyPaletteColour(const basePlan* plan, int index);

class matDesc : public lobject, public privilegedObject {
public:
    static constexpr int16_t kType = 57;
    static constexpr int32_t kTypeNameString = 6057;

    // Material types; 1 to 18 have patterns built from the unit sizes, 19 and
    // above take the custom pattern.
    static constexpr uint8_t kTypeFraming = 0;
    static constexpr uint8_t kTypeArea = 5;
    static constexpr uint8_t kLastBuiltInType = 18;

    // Flags bit 0: the texture picture is tinted with the colour.
    static constexpr int16_t kFlagBlend = 0x0001;

    // Names of the stored forms that hold at most this many characters.
    static constexpr int kMaxNameLength = 63;
    // Texture sizes that a stored form leaves unusable take this size.
    static constexpr double kDefaultTextureSize = 20.0;

    // Internal errors of a vacant material asked for its pictures.
    static constexpr long long kVacantTexturePath = 314007973;
    static constexpr long long kVacantSecondImagePath = 314007974;
    static constexpr long long kVacantCollectImages = 314007975;
    // A record read without plan defaults to add it to.
    static constexpr long long kNoPlanDefaults = 314002999;

    // The kind under which material pictures are registered in the file list.
    static constexpr int32_t kTextureFileKind = 3;

    matDesc();
    // A material of a colour of an old plan's 40-colour table: named "Color "
    // and the index plus one, coloured with the plan's colour of the index.
    matDesc(int paletteIndex, int16_t category, const basePlan* plan);
    matDesc(const matDesc& other);
    // Every stored field; the image cache stays this material's own.
    matDesc& operator=(const matDesc& other);
    ~matDesc() override;

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Reads the fixed record of files of version 190 and older.
    static void readLegacy(matDesc* material, baseIOStream& stream);
    // Reads one material record of an old record file (the file's current
    // record and the records that belong to it) and appends the material to
    // the plan's table; the output is empty when nothing was added (a
    // damaged record is told by the record reader and adds nothing).
    static void readRecord(pictIO& file, basePlan* plan, std::shared_ptr<matDesc>& output);

    // Looks the texture file up again where it is now.
    void reloadImage() override;
    // The material's swatch, or its picture beside the swatch when split.
    void drawPreview(drawingContext& context, const IntRect& rectangle) override;
    void drawPreview(drawingContext& context, const IntRect& rectangle, bool split);
    lobject* clone() const override;
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString; }
    std::string getTypeName() const override { return mName; }
    void setMaterialPartName(int32_t part, const std::string& name) override;
    const ManufacturerRef* getManufacturerRef() const override;
    void setManufacturerRef(int32_t manufacturerId) override;
    void clearManufacturerRef();
    // Libraries may open a material for editing.
    bool canOpenFromLibrary() const { return true; }
    privilegedObject* getPrivilegedObject() override { return this; }
    // Adds the texture and the second picture; a vacant material adds none.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan*) override {}

    // --- Values ---------------------------------------------------------------------
    const std::string& getName() const override { return mName; }
    void setName(const std::string& name) override { mName = name; }
    int16_t getNumber() const { return mNumber; }
    void setNumber(int16_t number) { mNumber = number; }
    int16_t getFlags() const { return mFlags; }
    void setFlags(int16_t flags) { mFlags = flags; }
    int16_t getCategory() const { return mCategory; }
    void setCategory(int16_t category) { mCategory = category; }
    const rgbColor& getColour() const { return mColour; }
    // Also drops the loaded picture, which may be tinted with the colour.
    void setColour(const rgbColor& colour);
    uint8_t getMaterialType() const { return mType; }
    void setMaterialType(uint8_t type) { mType = type; }
    const rgbColor& getPatternColour() const { return mPatternColour; }
    void setPatternColour(const rgbColor& colour) { mPatternColour = colour; }
    uint16_t getPatternLineWeight() const { return mPatternLineWeight; }
    void setPatternLineWeight(uint16_t weight) { mPatternLineWeight = weight; }
    int16_t getStoredUnitLength() const { return mUnitLength; }
    void setUnitLength(int16_t length) { mUnitLength = length; }
    int16_t getUnitHeight() const { return mUnitHeight; }
    void setUnitHeight(int16_t height) { mUnitHeight = height; }
    int16_t getStoredUnitThickness() const { return mUnitThickness; }
    void setUnitThickness(int16_t thickness) { mUnitThickness = thickness; }
    int16_t getJoint() const { return mJoint; }
    void setJoint(int16_t joint) { mJoint = joint; }
    uint8_t getGrouping() const { return mGrouping; }
    void setGrouping(uint8_t grouping) { mGrouping = grouping; }
    int16_t getPatternAngle() const { return mPatternAngle; }
    void setPatternAngle(int16_t angle) { mPatternAngle = angle; }
    double getTextureWidth() const { return mTextureWidth; }
    double getTextureHeight() const { return mTextureHeight; }
    void setTextureSize(double width, double height)
    {
        mTextureWidth = width;
        mTextureHeight = height;
    }
    const patternName& getPatternName() const { return mPatternName; }
    void setPatternName(const patternName& name) { mPatternName = name; }
    const pattern* getCustomPattern() const { return mCustomPattern.get(); }
    // Takes the pattern (null for none).
    void setCustomPattern(std::unique_ptr<pattern> custom, bool embedded);
    bool isPatternEmbedded() const { return mPatternEmbedded; }
    double getPatternScale() const { return mPatternScale; }
    void setPatternScale(double scale) { mPatternScale = scale; }
    uint8_t getAmbient() const { return mAmbient; }
    uint8_t getDiffuse() const { return mDiffuse; }
    uint8_t getSpecular() const { return mSpecular; }
    uint8_t getShininess() const { return mShininess; }
    uint8_t getEmission() const { return mEmission; }
    uint8_t getTransparency() const { return mTransparency; }
    void setLighting(uint8_t ambient, uint8_t diffuse, uint8_t specular, uint8_t shininess, uint8_t emission,
                     uint8_t transparency);
    uint8_t getShadeStep() const { return mShadeStep; }
    void setShadeStep(uint8_t step) { mShadeStep = step; }
    // The four values and the scale kept with the second picture.
    const std::array<uint8_t, 4>& getSecondImageValues() const { return mSecondImageValues; }
    void setSecondImageValues(const std::array<uint8_t, 4>& values) { mSecondImageValues = values; }
    double getSecondImageScale() const { return mSecondImageScale; }
    void setSecondImageScale(double scale) { mSecondImageScale = scale; }
    int16_t getTextureRotation() const { return mTextureRotation; }
    void setTextureRotation(int16_t degrees) { mTextureRotation = degrees; }
    double getTextureOffsetX() const { return mTextureOffsetX; }
    double getTextureOffsetY() const { return mTextureOffsetY; }
    void setTextureOffset(double x, double y)
    {
        mTextureOffsetX = x;
        mTextureOffsetY = y;
    }
    double getPatternOriginX() const { return mPatternOriginX; }
    double getPatternOriginY() const { return mPatternOriginY; }
    void setPatternOrigin(double x, double y)
    {
        mPatternOriginX = x;
        mPatternOriginY = y;
    }
    // Set by readers of files before version 303: the texture path follows as
    // a record of its own.
    bool hasLegacyTexture() const { return mLegacyTexture; }
    void setLegacyTexture(bool legacy) { mLegacyTexture = legacy; }
    // A vacant material was read with an empty name: its table slot is free.
    bool isVacant() const { return mVacant; }
    void setVacant(bool vacant) { mVacant = vacant; }
    const std::string& getAuxiliaryText() const { return mAuxiliaryText; }
    void setAuxiliaryText(const std::string& text) { mAuxiliaryText = text; }
    const std::optional<MaterialPointPairs>& getPointPairs() const { return mPointPairs; }
    void setPointPairs(std::optional<MaterialPointPairs> pairs) { mPointPairs = std::move(pairs); }
    // A pattern of an old record file follows the material's record.
    bool hasPendingPattern() const { return mPendingPattern; }

    // --- Pictures -----------------------------------------------------------------
    // Sets or clears the blend flag; drops the loaded picture.
    void setBlend(bool blend);
    bool blendsColourAndTexture() const;
    bool hasNoTexture() const { return mTextureFile.getPath().empty(); }
    // The texture path as registered; a vacant material reports and answers "".
    std::string getRegisteredTexturePath() const;
    // The texture path after looking the file up again.
    std::string getTexturePath();
    std::string getSecondImagePath() const;
    // Registers the path and drops the loaded picture; looks the file up
    // again when asked.
    void setTexture(const std::string& path, bool reload);
    void setSecondImage(const std::string& path);
    // The located texture path from its "\textures\" (else "\images\") folder
    // on, or the whole path when it has neither.
    virtual std::string getTextureDisplayPath();
    // The loaded picture, loaded on first use.
    std::shared_ptr<imageObj> getImage();
    std::shared_ptr<imageObj> getTextureImage();
    std::shared_ptr<imageObj> getTextureImageUnchecked();
    bool hasImageCache() const { return mImage != nullptr; }
    void dropImageCache() { mImage.reset(); }

    // --- Derived values -------------------------------------------------------------
    // The unit length in plan units; a length that is not positive takes 256
    // (450 metric) length steps.
    int16_t getUnitLength() const;
    // The unit thickness in length steps; 24 (38 metric) when not positive.
    int16_t getUnitThickness() const;
    // Whether the type's pattern lines are drawn on 3D surfaces.
    bool drawsSurfacePattern() const;
    int getBrightnessPreset() const;
    void setBrightnessPreset(int preset);
    int getShininessPreset() const;
    void setShininessPreset(int preset);
    void setEmissionPreset(int preset);
    // The colour darkened for shade levels 1 to 7; other levels leave it.
    rgbColor getShadedColour(int level) const;
    rgbColor getShadedPatternColour(int level) const;

    // Value equality: the number, the auxiliary text, the custom pattern
    // itself and the texture folders and extensions take no part.
    bool isEqual(const matDesc& other) const;

    // Takes another material's values, its texture and its pattern (the
    // document renews materials of old files this way).
    void resetFrom(const matDesc& source);

private:
    void copyStoredFields(const matDesc& other);
    // Takes the pattern name, embedded flag and a copy of the pattern of the
    // source as a clone does.
    void takePatternOf(const matDesc& source);
    void readName(baseIOStream& stream, int32_t version);
    rgbColor shade(const rgbColor& colour, int level) const;

    std::string mName;
    int16_t mNumber = 0;
    int16_t mFlags = 0;
    int16_t mCategory = -1;
    rgbColor mColour{255, 255, 255};
    uint8_t mType = kTypeArea;
    rgbColor mPatternColour{0, 0, 0};
    uint16_t mPatternLineWeight = 0;
    int16_t mUnitLength = 0;
    int16_t mUnitHeight = 0;
    int16_t mUnitThickness = 0;
    int16_t mJoint = 0;
    uint8_t mGrouping = 0;
    int16_t mPatternAngle = 0;
    double mTextureWidth = kDefaultTextureSize;
    double mTextureHeight = kDefaultTextureSize;
    patternName mPatternName;
    std::unique_ptr<pattern> mCustomPattern;
    bool mPatternEmbedded = false;
    double mPatternScale = 1.0;
    uint8_t mAmbient = 60;
    uint8_t mDiffuse = 60;
    uint8_t mSpecular = 30;
    uint8_t mShininess = 60;
    uint8_t mEmission = 0;
    uint8_t mTransparency = 0;
    uint8_t mShadeStep = 31;
    // A, B, C, D.
    std::array<uint8_t, 4> mSecondImageValues{};
    double mSecondImageScale = 1.0;
    int16_t mTextureRotation = 0;
    double mTextureOffsetX = 0.0;
    double mTextureOffsetY = 0.0;
    double mPatternOriginX = 0.0;
    double mPatternOriginY = 0.0;
    bool mLegacyTexture = false;
    bool mVacant = false;
    // Run-time only: a pattern of an old record file is still to come.
    bool mPendingPattern = false;
    std::string mAuxiliaryText;
    fileObjectRef mTextureFile;
    fileObjectRef mSecondImageFile;
    std::unique_ptr<ManufacturerRef> mManufacturer;
    std::optional<MaterialPointPairs> mPointPairs;
    std::shared_ptr<imageObj> mImage;
};
