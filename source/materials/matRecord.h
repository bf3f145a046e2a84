#pragma once
// One row of a materials list: a material or part with its category,
// description, size, counted amount, unit, price, costs and ordering texts.
// Rows are plain values; lists, readers and the window keep copies of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "materials/MaterialFixComponents.h"

class baseIOStream;
class matAnnotation;
class matDesc;
class matList;
class matSheetAccess;
class materialListAPI;
class materialListComponentObj;
class pictIO;

// Texts equal when case and runs of white space do not matter.
bool matTextEqual(const std::string& a, const std::string& b);
// The text from its first character that is not a blank.
std::string trimLeadingBlanks(const std::string& text);

class matRecord {
public:
    static constexpr int16_t kType = 111;
    static constexpr int16_t kManualRecordType = 233;
    static constexpr int32_t kNoItem = 255;
    // The smallest stored row: its numbers and seven empty texts; readers
    // check stored row counts against it.
    static constexpr size_t kMinStoredBytes = 29 + 7 * 5;

    // Comparison parts of matchesRow.
    static constexpr uint32_t kMatchDescription = 0x0001;
    static constexpr uint32_t kMatchVariant = 0x0002;
    static constexpr uint32_t kMatchSize = 0x0004;
    static constexpr uint32_t kMatchSupplier = 0x0008;
    static constexpr uint32_t kMatchManufacturer = 0x0010;
    static constexpr uint32_t kMatchCode = 0x0020;
    static constexpr uint32_t kMatchSizeOverride = 0x0040;
    static constexpr uint32_t kMatchDescriptionOverride = 0x0080;
    static constexpr uint32_t kMatchSizeJoined = 0x0100;
    static constexpr uint32_t kMatchDescriptionText = 0x0200;
    static constexpr uint32_t kMatchUnitText = 0x0400;
    static constexpr uint32_t kMatchComment = 0x0800;
    static constexpr uint32_t kMatchSizeBase = 0x1000;
    // The masks lists merge with: entry, description and size; or the
    // ordering details.
    static constexpr uint32_t kMergeBasic = 7;
    static constexpr uint32_t kMergeDetails = 3896;

    // Internal errors.
    static constexpr long long kToDisplayFailed = 314002365;
    static constexpr long long kFromDisplayFailed = 314002366;
    static constexpr long long kUnknownColumn = 314008011;

    // Unit kind 13 counts quarters.
    static constexpr int8_t kUnitQuarters = 13;

    matRecord();
    matRecord(const matRecord& other);
    matRecord& operator=(const matRecord& other);
    matRecord(matRecord&& other) noexcept;
    matRecord& operator=(matRecord&& other) noexcept;
    ~matRecord();

    // The row before reuse: defaults again, but sub-category, manufacturer and
    // supplier kept, no sub-rows and no owner.
    void reset();

    // The record type the record-file writer files the row under.
    int16_t recordType() const { return mManual ? kManualRecordType : kType; }

    // --- Fields -------------------------------------------------------------
    int32_t getSheetRow() const { return mSheetRow; }
    void setSheetRow(int32_t row) { mSheetRow = row; }
    int32_t getItemNumber() const { return mItemNumber; }
    void setItemNumber(int32_t number) { mItemNumber = number; }
    int32_t getItemVariant() const { return mItemVariant; }
    void setItemVariant(int32_t variant) { mItemVariant = variant; }
    int8_t getUnitType() const { return mUnitType; }
    void setUnitType(int8_t type) { mUnitType = type; }
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    int32_t getPrice() const { return mPrice; }
    void setPrice(int32_t cents) { mPrice = cents; }
    int32_t getCount() const { return mCount; }
    void setCount(int32_t count) { mCount = count; }
    int16_t getQuantity() const { return mQuantity; }
    void setQuantity(int16_t quantity) { mQuantity = quantity; }
    const std::string& getDescription() const { return mDescription; }
    void setDescription(const std::string& text) { mDescription = text; }
    const std::string& getCode() const { return mCode; }
    void setCode(const std::string& text) { mCode = text; }
    const std::string& getComment() const { return mComment; }
    void setComment(const std::string& text) { mComment = text; }
    bool isEdited() const { return mEdited; }
    void setEdited(bool edited) { mEdited = edited; }
    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }
    bool isDefault() const { return mIsDefault; }
    void setDefault(bool isDefault) { mIsDefault = isDefault; }
    bool isManual() const { return mManual; }
    void setManual(bool manual) { mManual = manual; }
    int16_t getExtra() const { return mExtra; }
    void setExtra(int16_t extra) { mExtra = extra; }
    const std::string& getSubCategory() const { return mSubCategory; }
    void setSubCategory(const std::string& text) { mSubCategory = text; }
    const std::string& getManufacturer() const { return mManufacturer; }
    void setManufacturer(const std::string& text) { mManufacturer = text; }
    const std::string& getSupplier() const { return mSupplier; }
    void setSupplier(const std::string& text) { mSupplier = text; }
    double getMarkup() const { return mMarkup; }
    void setMarkup(double percent) { mMarkup = percent; }
    double getLabor() const { return mLabor; }
    void setLabor(double labor) { mLabor = labor; }
    double getEquipment() const { return mEquipment; }
    void setEquipment(double equipment) { mEquipment = equipment; }
    bool isMixedSources() const { return mMixedSources; }
    void setMixedSources(bool mixed) { mMixedSources = mixed; }
    bool isUsed() const { return mUse; }
    void setUse(bool use) { mUse = use; }
    bool isPrimary() const { return mPrimary; }
    void setPrimary(bool primary) { mPrimary = primary; }
    uint16_t getCategory() const { return mCategory; }
    void setCategory(uint16_t category) { mCategory = category; }
    int16_t getSubCategoryIndex() const { return mSubCategoryIndex; }
    void setSubCategoryIndex(int16_t index) { mSubCategoryIndex = index; }
    bool hasCustomUnit() const { return mCustomUnit; }
    void setCustomUnit(bool custom) { mCustomUnit = custom; }
    const std::string& getUnitText() const { return mUnitText; }
    int16_t getUnitDecimals() const { return mUnitDecimals; }
    void setUnitDecimals(int16_t decimals) { mUnitDecimals = decimals; }
    const std::string& getSize() const { return mSize; }
    void setSizeText(const std::string& text) { mSize = text; }
    const std::string& getSizeOverride() const { return mSizeOverride; }
    void setSizeOverride(const std::string& text) { mSizeOverride = text; }
    const std::string& getDescriptionOverride() const { return mDescriptionOverride; }
    void setDescriptionOverride(const std::string& text) { mDescriptionOverride = text; }
    materialListComponentObj* getOwner() const { return mOwner; }
    void setOwner(materialListComponentObj* owner) { mOwner = owner; }
    bool isInComponentList() const { return mInComponentList; }
    void setInComponentList(bool listed) { mInComponentList = listed; }

    // --- Texts --------------------------------------------------------------
    // The size text (its override when not empty) cut before its '^' marker;
    // the character before the marker is dropped too.
    std::string sizeBase() const;
    // The size text with the marker and the character before it removed.
    std::string sizeJoined() const;
    // The description override when not empty, else the description.
    const std::string& descriptionText() const;
    // The sub-category index, or the category when there is none.
    int32_t subCategoryNameIndex() const;
    // Appends " - " and the material's name, words of two or more letters in
    // lower case; nothing for a null material.
    void addMaterialName(const matDesc* material);
    // The same with a material's name.
    void addMaterialName(const std::string& name);
    // The text of a column of the list (1 to 20); other columns are an
    // internal error and give "".
    std::string columnText(int32_t column) const;

    // --- Units --------------------------------------------------------------
    std::string internalUnitName() const;
    std::string displayUnitName() const;
    int16_t defaultDecimals() const;
    std::string unitTextOf() const;
    // The text the Unit column shows: the row's own unit text when the user
    // chose one, else the data file's text of its unit type.
    std::string shownUnitText() const;
    int16_t decimals() const;
    void setUnitText(const std::string& text);
    double toDisplay(double value) const;
    double fromDisplay(double value);
    double displayCount() const { return toDisplay(mCount); }
    void setDisplayCount(double value);
    double displayExtra() const { return toDisplay(mExtra); }
    void setDisplayExtra(double value);

    // --- Comparing and merging ---------------------------------------------
    bool matchesRow(const matRecord& other, uint32_t mask) const;
    // One row that stands for both, or nothing when they do not merge.
    std::optional<matRecord> mergeWith(const matRecord& other, uint32_t mask) const;
    // Merges equal sub-rows into the earlier one.
    void compactSubRows(uint32_t mask);

    // --- Sub-rows -----------------------------------------------------------
    const std::vector<matRecord>& getSubRows() const { return mSubRows; }
    std::vector<matRecord>& getSubRows() { return mSubRows; }
    void addSubRow(const matRecord& row) { mSubRows.push_back(row); }
    void setSubRows(const std::vector<matRecord>& rows);
    bool hasSubRows() const { return !mSubRows.empty(); }
    // Calls the function on every sub-row in order, and with recursive on
    // their sub-rows right after each; an empty function throws
    // std::bad_function_call.
    void forEachSubRow(const std::function<void(matRecord&)>& function, bool recursive);
    void setOwnerOfSubRows(materialListComponentObj* owner);
    // Count 0 for rows that are not manual, or for all with force; sub-rows
    // too.
    void clearCounts(bool force);
    // Floor and category of the row and all its sub-rows.
    void setFloorAndCategory(int16_t floor, uint16_t category);

    // --- The list's sheet ---------------------------------------------------
    // Takes back what the sheet row showing the row (and those of its
    // sub-rows) holds: typed sizes and descriptions become overrides, numbers
    // and texts the row's fields. Rows not shown are left alone.
    void readFromSheet(const matSheetAccess& sheet, bool masterList, bool componentsList);

    // --- Stream -------------------------------------------------------------
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    void refreshUnitDefaults();
    void readFixedWidth(baseIOStream& stream);

    int32_t mSheetRow = -1;
    int32_t mItemNumber = kNoItem;
    int32_t mItemVariant = kNoItem;
    int8_t mUnitType = 0;
    int16_t mFloor = -1;
    int32_t mPrice = 0;
    int32_t mCount = -1;
    int16_t mQuantity = 1;
    std::string mDescription;
    std::string mCode;
    std::string mComment;
    bool mEdited = false;
    bool mHidden = false;
    bool mIsDefault = false;
    bool mManual = false;
    int16_t mExtra = 0;
    std::string mSubCategory;
    std::string mManufacturer;
    std::string mSupplier;
    double mMarkup = 0.0;
    double mLabor = 0.0;
    double mEquipment = 0.0;
    bool mMixedSources = false;
    bool mUse = true;
    bool mPrimary = false;
    uint16_t mCategory = 0;
    int16_t mSubCategoryIndex = -1;
    bool mCustomUnit = false;
    std::string mUnitText;
    int16_t mUnitDecimals = 0;
    std::string mSize;
    std::string mSizeOverride;
    std::string mDescriptionOverride;
    std::vector<matRecord> mSubRows;
    materialListComponentObj* mOwner = nullptr;
    bool mInComponentList = true;
};

// A size text as the list shows it: cut before its '^' marker (and the
// character before it), or with the two removed.
std::string sizeBaseOf(const std::string& size);
std::string sizeJoinedOf(const std::string& size);

// The unit text of a unit kind from the data file's unit texts (of the
// current unit system).
std::string unitTypeText(int32_t type);
// The unit kind 0-8 of a text; 0 for "" and " ", 255 when unknown.
int32_t unitTypeOfText(const std::string& text);
// The ID code of a category: one character for codes with a blank second
// character, two otherwise; "" for categories without a code.
std::string categoryCode(int32_t category);
// The categories that have an ID code.
constexpr int32_t kCodedCategories = 28;

// The extra rows of one object: an owned private list, a flag byte and the
// annotations of old files until they are turned into row texts. A plan
// being read keeps those whose annotations still wait for their owner's rows
// as pending material fixes.
class matExtra : public MaterialFixComponents {
public:
    matExtra();
    matExtra(const matExtra& other);
    matExtra& operator=(const matExtra& other);
    ~matExtra() override;

    matList* getList();
    const matList* getList() const { return mMaterials.get(); }
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    std::vector<std::unique_ptr<matAnnotation>>& getAnnotations() { return mAnnotations; }

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // Old record files (version 480 and older) hold the extra data as a run
    // of records: annotations with their text records, accessory blocks and
    // manual rows. The first record of another type ends the run and is left
    // for the next reader.
    void readRecords(pictIO& file);
    // Copies the code, supplier, manufacturer and comment of the legacy
    // annotations into the owner's primary row, then drops the annotations.
    void annotationsToRows(materialListAPI* owner);

    // Legacy annotations are left to turn into rows.
    bool needsFix() const override { return !mAnnotations.empty(); }
    // Turns the annotations into the owner's row texts.
    void fixMaterials(lobject& owner) override;

private:
    void readLegacy(baseIOStream& stream);

    std::unique_ptr<matList> mMaterials;
    uint8_t mFlags = 0;
    std::vector<std::unique_ptr<matAnnotation>> mAnnotations;
};

// Reads the accessory rows of old files into a list (never written).
class matAccessories {
public:
    explicit matAccessories(matList* list);
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    matList* mList;
};
