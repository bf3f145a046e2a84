#pragma once
// Moldings placed along objects.
#include <cstddef>
#include <cstdint>

#include "model/PendingObject.h"

class moldingObject : public PendingObject<moldingObject, "moldingObject", 93> {
public:
    explicit moldingObject(std::nullptr_t) {}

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

private:
    int16_t mMaterial = static_cast<int16_t>(0x8000);
    int32_t mKindValue = 0;
    int32_t mProfileWidth = 0;
    int32_t mProfileHeight = 0;
};
