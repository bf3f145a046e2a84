#pragma once
// The botanical data of a plant: how tall it is when mature, at what age (in
// months) it matures and is planted, its attribute codes (colours, bloom,
// needs, type), its height and hardiness-zone ranges and its names. The plant
// objects carry it as their second base; library databases store it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class baseIOStream;
class lobject;
class schedule;

// After a plant changed: when it lies in a plan, the document's plant
// schedules are out of date.
void markPlantSchedulesOutOfDate(const lobject& plant);

class plantObject {
public:
    plantObject() = default;
    plantObject(const plantObject&) = default;
    plantObject& operator=(const plantObject&) = default;
    virtual ~plantObject() = default;

    // The plan object that carries the data; null for a record alone.
    virtual lobject* getPlantOwner() const { return nullptr; }
    // The stored record at the stream's version; the writer writes the
    // newest layout. A damaged or short record is refused (the stream's
    // exception) and the plant keeps the data it had.
    void readPlant(baseIOStream& stream);
    void writePlant(baseIOStream& stream) const;
    bool operator==(const plantObject& other) const;

    // The bits of the nine sets, by index; an index outside its set reads
    // as clear and is not set.
    enum AttributeSet { kFlowerColor, kLeafColor, kBloomTime, kSunNeeds, kWaterNeeds, kSoilNeeds, kPlantType,
                        kPlantSubType, kPlantSpecial, kAttributeSetCount };
    static int attributeSetSize(AttributeSet set);
    bool hasAttribute(AttributeSet set, int bit) const;
    void setAttribute(AttributeSet set, int bit, bool on);
    bool hasFlowerColor(int bit) const { return hasAttribute(kFlowerColor, bit); }
    void setFlowerColor(int bit, bool on) { setAttribute(kFlowerColor, bit, on); }
    bool hasPlantSubType(int bit) const { return hasAttribute(kPlantSubType, bit); }
    void setPlantSubType(int bit, bool on) { setAttribute(kPlantSubType, bit, on); }
    bool hasPlantSpecial(int bit) const { return hasAttribute(kPlantSpecial, bit); }
    void setPlantSpecial(int bit, bool on) { setAttribute(kPlantSpecial, bit, on); }

    // --- Texts of plant schedules -----------------------------------------------------
    // The name of a bit of a set; empty outside the set.
    static std::string attributeName(AttributeSet set, int bit);
    // The names of the set bits, sorted and joined with ", ".
    std::string setBitNames(AttributeSet set) const;
    // The seven height-range class names and one of them (empty outside).
    static const std::vector<std::string>& heightRangeNames();
    static std::string heightRangeName(int32_t index);
    // "3 - 9", or "5" for one zone.
    static std::string zoneRangeText(int32_t first, int32_t second);
    // "1 Month", "24 Months".
    static std::string ageText(int32_t months);
    // The text of a plant column of a schedule (codes 60 to 79); no value
    // for a code that is not a plant column.
    std::optional<std::string> getColumnText(int32_t columnCode) const;
    // The same for the column of a schedule, by its code there.
    std::optional<std::string> getColumnText(const schedule& table, int32_t column) const;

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
    // The other texts, by their place in the record (0 scientific name, 1
    // variety, 2 pronunciation, 3 zone comments, 4 common name, 5 and 6
    // spare, 7 description, 8 lighting comments, 9 information link).
    static constexpr int kTextCount = 10;
    const std::string& getPlantText(int index) const;
    void setPlantText(int index, const std::string& text);
    const std::string& getPronunciation() const { return mPronunciation; }
    const std::string& getInfoLink() const { return mInfoLink; }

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
    std::string mPronunciation;
    std::string mZoneComments;
    std::string mSpareText1;
    std::string mSpareText2;
    std::string mDescription;
    std::string mLightingComments;
    std::string mInfoLink;

    int32_t* setField(AttributeSet set);
    int32_t setValue(AttributeSet set) const;
    std::string* textField(int index);
};
