#pragma once
// The mark an edge of a tread outline carries: whether the edge belongs to
// the tread's front run (its nosing) or to its back run (under the next
// riser). The two marks are bits 0 and 1 of one flag byte.
#include <cstdint>

#include "model/utility.h"

class treadEdge : public utility {
public:
    static constexpr int16_t kRecordType = 279;
    static constexpr uint8_t kFlag0 = 0x01; // the nosing
    static constexpr uint8_t kFlag1 = 0x02; // the tread's back

    VISITABLE_AS(treadEdge, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kRecordType; }
    int16_t getUtilityType() const override { return kTreadEdge; }
    bool isWrittenAsRecord() const override { return true; }
    lobject* clone() const override { return new treadEdge(*this); }
    void copyFrom(const utility& record) override
    {
        if (const auto* other = dynamic_cast<const treadEdge*>(&record)) {
            mFlags = other->mFlags;
        }
    }

    // The object part, then the flag byte: its two marks replace the
    // record's, the other bits of the record stay as they are.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    uint8_t getFlags() const { return mFlags; }
    bool getFlag(uint8_t bit) const { return (mFlags & bit) != 0; }
    void setFlag(uint8_t bit, bool on) { mFlags = on ? uint8_t(mFlags | bit) : uint8_t(mFlags & ~bit); }
    bool isNosing() const { return getFlag(kFlag0); }
    bool isTreadBack() const { return getFlag(kFlag1); }

private:
    // A new record has both marks clear.
    uint8_t mFlags = 0;
};
