#pragma once
// The botanical data of a plant: how tall it is when mature, at what age (in
// months) it matures and is planted, its attribute codes (colours, bloom,
// needs, type), its height and hardiness-zone ranges and its names. The plant
// objects carry it as their second base; library databases store it.
#include <cstdint>
#include <string>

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
    // The nine attribute codes.
    int32_t getFlowerColor() const { return mFlowerColor; }
    int32_t getLeafColor() const { return mLeafColor; }
    int32_t getBloomTime() const { return mBloomTime; }
    int32_t getSunNeeds() const { return mSunNeeds; }
    int32_t getWaterNeeds() const { return mWaterNeeds; }
    int32_t getSoilNeeds() const { return mSoilNeeds; }
    int32_t getPlantType() const { return mPlantType; }
    int32_t getPlantSubType() const { return mPlantSubType; }
    int32_t getPlantSpecial() const { return mPlantSpecial; }
    void setAttributeCodes(int32_t flowerColor, int32_t leafColor, int32_t bloomTime, int32_t sunNeeds,
                           int32_t waterNeeds, int32_t soilNeeds, int32_t plantType, int32_t plantSubType,
                           int32_t plantSpecial)
    {
        mFlowerColor = flowerColor;
        mLeafColor = leafColor;
        mBloomTime = bloomTime;
        mSunNeeds = sunNeeds;
        mWaterNeeds = waterNeeds;
        mSoilNeeds = soilNeeds;
        mPlantType = plantType;
        mPlantSubType = plantSubType;
        mPlantSpecial = plantSpecial;
    }
    // The nine codes from their packed form: flower colour bits 0-5, leaf
    // colour 6-10, bloom time 11-14, sun 15-17, water 18-20, soil 21-23, type
    // 24-29, subtype 30-41, special 42-53.
    void setPackedAttributes(uint64_t packed)
    {
        const auto field = [packed](int first, int count) {
            return static_cast<int32_t>((packed >> first) & ((uint64_t{1} << count) - 1));
        };
        setAttributeCodes(field(0, 6), field(6, 5), field(11, 4), field(15, 3), field(18, 3), field(21, 3),
                          field(24, 6), field(30, 12), field(42, 12));
    }

    int32_t getHeightRangeMin() const { return mHeightRangeMin; }
    int32_t getHeightRangeMax() const { return mHeightRangeMax; }
    void setHeightRange(int32_t minimum, int32_t maximum)
    {
        mHeightRangeMin = minimum;
        mHeightRangeMax = maximum;
    }
    int32_t getZoneMin() const { return mZoneMin; }
    int32_t getZoneMax() const { return mZoneMax; }
    void setZoneRange(int32_t minimum, int32_t maximum)
    {
        mZoneMin = minimum;
        mZoneMax = maximum;
    }

    const std::string& getScientificName() const { return mScientificName; }
    void setScientificName(const std::string& name) { mScientificName = name; }
    const std::string& getCommonName() const { return mCommonName; }
    void setCommonName(const std::string& name) { mCommonName = name; }
    const std::string& getVarietyName() const { return mVarietyName; }
    void setVarietyName(const std::string& name) { mVarietyName = name; }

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
    int32_t mFlowerColor = 0;
    int32_t mLeafColor = 0;
    int32_t mBloomTime = 0;
    int32_t mSunNeeds = 0;
    int32_t mWaterNeeds = 0;
    int32_t mSoilNeeds = 0;
    int32_t mPlantType = 0;
    int32_t mPlantSubType = 0;
    int32_t mPlantSpecial = 0;
    int32_t mHeightRangeMin = 0;
    int32_t mHeightRangeMax = 6;
    int32_t mZoneMin = 1;
    int32_t mZoneMax = 15;
    std::string mScientificName;
    std::string mCommonName;
    std::string mVarietyName;
};
