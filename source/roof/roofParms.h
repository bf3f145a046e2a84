#pragma once
// The roof settings of a document.
#include <cstdint>

#include "document/StepTrace.h"
#include "model/PendingObject.h"

class roofParms : public PendingObject<roofParms, "roofParms", 211> {
public:
    // Flag word bit 5: gable/roof lines shape the rooms and the fascia.
    static constexpr uint32_t kGableLinesShapeRooms = 0x20;

    explicit roofParms(Document*) {}

    // Stored form: the flag word (uint32), the switch byte and the number of
    // floor records (int32).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    bool operator==(const roofParms& other) const
    {
        return mFlagWord == other.mFlagWord && mSwitchByte == other.mSwitchByte &&
               mFloorEntryCount == other.mFloorEntryCount;
    }

    uint32_t getFlagWord() const { return mFlagWord; }
    void setFlagWord(uint32_t flags) { mFlagWord = flags; }
    // Set: bearing and joist direction lines shape the rooms.
    uint8_t getSwitchByte() const { return mSwitchByte; }
    void setSwitchByte(uint8_t value) { mSwitchByte = value; }
    // One record per floor slot of the document.
    int32_t getFloorEntryCount() const { return mFloorEntryCount; }
    void setFloorEntryCount(int32_t count) { mFloorEntryCount = count < 0 ? 0 : count; }

    // --- Roof steps of reading and rebuilding -------------------------------------
    // The roof model's own; until its data is read they report that they ran
    // (document/StepTrace.h), and there is no roof set.
    bool hasRoofSet() const { return false; }
    void relinkRoofPlanes() { noteStep("roofParms::relinkRoofPlanes"); }
    void dropCachedRoofSurfaces() { noteStep("roofParms::dropCachedRoofSurfaces"); }
    // Files below 1507: the roof conversion of the document.
    void convertDocumentRoofs(int32_t) { noteStep("roofParms::convertDocumentRoofs"); }
    // The two low-level roof updates of the fascia build, and the gutters.
    void updateRoofs() { noteStep("roofParms::updateRoofs"); }
    void updateRoofEdges() { noteStep("roofParms::updateRoofEdges"); }
    void rebuildGutters() { noteStep("roofParms::rebuildGutters"); }

private:
    uint32_t mFlagWord = 0;
    uint8_t mSwitchByte = 0;
    int32_t mFloorEntryCount = 0;
};
