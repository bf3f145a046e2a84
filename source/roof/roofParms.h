#pragma once
// The roof settings of a document.
#include <cstdint>

#include "model/PendingObject.h"

class roofParms : public PendingObject<roofParms, "roofParms", 211> {
public:
    // Flag word bit 5: gable/roof lines shape the rooms and the fascia.
    static constexpr uint32_t kGableLinesShapeRooms = 0x20;

    explicit roofParms(Document*) {}

    uint32_t getFlagWord() const { return mFlagWord; }
    void setFlagWord(uint32_t flags) { mFlagWord = flags; }
    // Set: bearing and joist direction lines shape the rooms.
    uint8_t getSwitchByte() const { return mSwitchByte; }
    void setSwitchByte(uint8_t value) { mSwitchByte = value; }
    // One record per floor slot of the document.
    int32_t getFloorEntryCount() const { return mFloorEntryCount; }
    void setFloorEntryCount(int32_t count) { mFloorEntryCount = count < 0 ? 0 : count; }

private:
    uint32_t mFlagWord = 0;
    uint8_t mSwitchByte = 0;
    int32_t mFloorEntryCount = 0;
};
