#pragma once
// Moldings placed along objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/PendingObject.h"

class baseSymbol;

class moldingObject : public PendingObject<moldingObject, "moldingObject", 93> {
public:
    explicit moldingObject(std::nullptr_t) {}
    // A molding without owner, as old lists read them.
    moldingObject() : moldingObject(nullptr) {}
    static constexpr int16_t kType = 93;

    lobject* clone() const override { return new moldingObject(*this); }

    // The kind value that says what the molding runs along (3: a wall's
    // rail profile).
    int32_t getKindValue() const { return mKindValue; }
    void setKindValue(int32_t kind) { mKindValue = kind; }
    // The profile's width and height in divisions (0: the owner decides).
    int32_t getProfileWidth() const { return mProfileWidth; }
    int32_t getProfileHeight() const { return mProfileHeight; }
    void setProfileSize(int32_t width, int32_t height)
    {
        mProfileWidth = width;
        mProfileHeight = height;
    }

    // The molding's one material (0x8000: the default).
    int32_t numMaterialParts() const override { return 1; }
    int16_t getMaterialNumber(int32_t part) const override { return part == 0 ? mMaterial : lobject::getMaterialNumber(part); }
    void setMaterialNumber(int32_t part, int16_t number) override
    {
        if (part == 0) {
            mMaterial = number;
        }
    }

    // --- Where the molding runs and what shapes it ------------------------------------
    moldingObject(const moldingObject& other);
    moldingObject& operator=(const moldingObject&) = delete;
    ~moldingObject() override;
    // Two moldings are equal when they run alike: the same place, size,
    // side, material, kind and profile (by its name).
    bool isEqualObject(const lobject& other) const override;
    // Its place in the owner's list of kinds (-1 for none).
    int16_t getIndex() const { return mIndex; }
    void setIndex(int16_t index) { mIndex = index; }
    double getProjection() const { return mProjection; }
    void setProjection(double projection) { mProjection = projection; }
    double getHeight() const { return mHeight; }
    void setHeight(double height) { mHeight = height; }
    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    // 1: the elevation is the molding's bottom; anything else: its top.
    int16_t getElevationReference() const { return mElevationReference; }
    void setElevationReference(int16_t reference) { mElevationReference = reference; }
    // Set: the molding runs on the inner side of its owner.
    uint8_t getSideFlag() const { return mSideFlag; }
    void setSideFlag(uint8_t flag) { mSideFlag = flag; }
    uint8_t getByteA() const { return mByteA; }
    uint8_t getByteB() const { return mByteB; }
    // The object behind the molding's geometry (a profile polyline or a
    // molding symbol), owned; null for none. Setting one deletes the old.
    lobject* getProfileSource() const { return mProfileSource; }
    void setProfileSource(lobject* source);
    // The name of the profile the molding takes (a named profile source's
    // name), and that of the profile it takes by default (none: the
    // built-in profile of its kind has no name).
    std::string getProfileName() const;
    std::string getDefaultProfileName() const { return std::string(); }
    // The symbol of the object the molding belongs to; null without an
    // owner, or when the owner has no symbol.
    baseSymbol* getOwnerSymbol() const;

private:
    int16_t mIndex = -1;
    double mProjection = 0.0;
    double mHeight = 0.0;
    double mElevation = 0.0;
    int16_t mElevationReference = 0;
    uint8_t mSideFlag = 1;
    uint8_t mByteA = 0;
    uint8_t mByteB = 0;
    lobject* mProfileSource = nullptr;

private:
    int16_t mMaterial = static_cast<int16_t>(0x8000);
    int32_t mKindValue = 0;
    int32_t mProfileWidth = 0;
    int32_t mProfileHeight = 0;
};
