#pragma once
// The botanical data of a plant that its growth needs: how tall it is when
// mature, and at what age (in months) it matures and is planted. The plant
// objects carry it as their second base.
#include <cstdint>

class plantObject {
public:
    plantObject() = default;
    plantObject(const plantObject&) = default;
    plantObject& operator=(const plantObject&) = default;
    virtual ~plantObject() = default;

    // Plan units.
    double getMatureHeight() const { return mMatureHeight; }
    void setMatureHeight(double height) { mMatureHeight = height; }
    // Months; a mature age of 0 means the plant does not grow.
    int32_t getMatureAge() const { return mMatureAge; }
    void setMatureAge(int32_t months) { mMatureAge = months; }
    int32_t getStartAge() const { return mStartAge; }
    void setStartAge(int32_t months) { mStartAge = months; }

    // The height in plan units at an age in months: linear from nothing at
    // age 0 to the mature height at the mature age, never younger than the
    // starting age, and the mature height from maturity on.
    double heightAtAge(float months) const
    {
        const double age = months > static_cast<float>(mStartAge) ? months : static_cast<double>(mStartAge);
        if (mMatureAge > 0 && age < mMatureAge) {
            return mMatureHeight * age / mMatureAge;
        }
        return mMatureHeight;
    }

private:
    double mMatureHeight = 0.0;
    int32_t mMatureAge = 0;
    int32_t mStartAge = 0;
};
