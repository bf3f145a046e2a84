#pragma once
// The document's defaults for new pony walls: the wall types of the upper
// and lower parts, the height of the split, how the lower part is aligned
// under the upper one and whether openings keep off the split. Default
// object 16 of the per-plan defaults.
#include <cstdint>

#include "model/Visitor.h"
#include "model/lobject.h"

class genPlanInfo;

class ponyWallDefaults : public lobject {
public:
    VISITABLE_AS(ponyWallDefaults, lobject)
    static constexpr const char* kClassName = "ponyWallDefaults";
    static constexpr int16_t kTypeNumber = 118;
    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }

    // The defaults; with plan defaults given, their wall types are made sure
    // of and both indexes kept below their count.
    explicit ponyWallDefaults(genPlanInfo* planInfo);
    ponyWallDefaults(const ponyWallDefaults& other);
    ponyWallDefaults& operator=(const ponyWallDefaults&) = delete;
    lobject* clone() const override { return new ponyWallDefaults(*this); }

    // 13 bytes: alignment, the two indexes, the split height, the opening
    // switch. A record cut short throws the stream's error and leaves the
    // object as it was.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // -1 no change, 0 outer surface, 1 outer main, 2 central main, 3 inner
    // main, 4 inner surface.
    int32_t getAlignment() const { return alignment; }
    void setAlignment(int32_t value) { alignment = value; }
    int16_t getUpperWallTypeIndex() const { return upperWallTypeIndex; }
    void setUpperWallTypeIndex(int16_t index) { upperWallTypeIndex = index; }
    int16_t getLowerWallTypeIndex() const { return lowerWallTypeIndex; }
    void setLowerWallTypeIndex(int16_t index) { lowerWallTypeIndex = index; }
    // The height of the split above the wall's bottom, in integer units.
    int32_t getLength() const { return lowerWallHeight; }
    void setLength(int32_t length) { lowerWallHeight = length; }
    bool keepsOpeningsOffSplit() const { return keepOpeningsOffSplit != 0; }
    void setKeepOpeningsOffSplit(bool on) { keepOpeningsOffSplit = on ? 1 : 0; }

private:
    int32_t alignment = 2;
    int16_t upperWallTypeIndex = 1;
    int16_t lowerWallTypeIndex = 2;
    int32_t lowerWallHeight;
    uint8_t keepOpeningsOffSplit = 1;
};
