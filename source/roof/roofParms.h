#pragma once
// The roof settings of a document.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "document/StepTrace.h"
#include "model/PendingObject.h"

class genPlanInfo;

class roofParms : public PendingObject<roofParms, "roofParms", 211> {
public:
    // Flag word bit 5: gable/roof lines shape the rooms and the fascia.
    static constexpr uint32_t kGableLinesShapeRooms = 0x20;

    // --- Roof edges of the materials list ---------------------------------------
    // Flag word bits that list the roof's edge lengths: 0x400 the first,
    // 0x800 the fourth and fifth, 0x1000 the second, 0x2000 the second and
    // third.
    static constexpr uint32_t kListFirstEdge = 0x400;
    static constexpr uint32_t kListFourthAndFifthEdges = 0x800;
    static constexpr uint32_t kListSecondEdge = 0x1000;
    static constexpr uint32_t kListSecondAndThirdEdges = 0x2000;
    // Five lengths of roof edges, in plan units (index 0 the first). They are
    // not part of the stored form yet.
    static constexpr int32_t kEdgeLengthCount = 5;
    double getEdgeLength(int32_t index) const
    {
        return index >= 0 && index < kEdgeLengthCount ? mEdgeLengths[static_cast<size_t>(index)] : 0.0;
    }
    void setEdgeLength(int32_t index, double length)
    {
        if (index >= 0 && index < kEdgeLengthCount) {
            mEdgeLengths[static_cast<size_t>(index)] = length;
        }
    }

    explicit roofParms(Document*) { mMaterials.fill(static_cast<int16_t>(0x8000)); }

    // Stored form: the flag word (uint32), the switch byte, from version
    // 1462 the rebuild-all framing switch (a byte), the number of floor
    // records (int32), and from version 300 the framing entries of the
    // floor slots: their number (int16), then per slot a byte (1 when it
    // holds an entry) and, when held, words 6 to 17 of the entry (twelve
    // int16).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    bool operator==(const roofParms& other) const
    {
        return mFlagWord == other.mFlagWord && mSwitchByte == other.mSwitchByte &&
               mRebuildAllFraming == other.mRebuildAllFraming && mFloorEntryCount == other.mFloorEntryCount &&
               mFloorParms == other.mFloorParms;
    }

    uint32_t getFlagWord() const { return mFlagWord; }
    void setFlagWord(uint32_t flags) { mFlagWord = flags; }
    // Set: bearing and joist direction lines shape the rooms.
    uint8_t getSwitchByte() const { return mSwitchByte; }
    void setSwitchByte(uint8_t value) { mSwitchByte = value; }
    // Set: the framing command rebuilds the floor and ceiling framing of
    // every floor, stale or not, whenever a floor holds a platform not yet
    // framed (after loading, before saving and after a rebuild).
    uint8_t getRebuildAllFraming() const { return mRebuildAllFraming; }
    void setRebuildAllFraming(uint8_t value) { mRebuildAllFraming = value; }
    // Roof framing requests: the build-now byte asks the next framing
    // rebuild to frame the roofs (a one-shot request, cleared once it ran);
    // the automatic byte frames roofs whenever one needs it. Not part of the
    // stored form yet.
    uint8_t getRoofFramingBuildNow() const { return mRoofFramingBuildNow; }
    void setRoofFramingBuildNow(uint8_t value) { mRoofFramingBuildNow = value; }
    uint8_t getAutomaticRoofFraming() const { return mAutomaticRoofFraming; }
    void setAutomaticRoofFraming(uint8_t value) { mAutomaticRoofFraming = value; }
    // One record per floor slot of the document.
    int32_t getFloorEntryCount() const { return mFloorEntryCount; }
    void setFloorEntryCount(int32_t count) { mFloorEntryCount = count < 0 ? 0 : count; }
    // The framing entry of a floor slot: 18 16-bit words, lengths in
    // sixteenths. Words 6 to 17 are the entry's twelve settings in order:
    // 6 and 7 the floor and ceiling laps (whole inches), 8 to 10 the ceiling
    // joists' width, depth and spacing (9 also the floor structure under an
    // attic), 11 to 13 the floor joists' width, depth and spacing, 14 the
    // subfloor (12 and 14 the floor structure otherwise), 15 and 16 the
    // ceiling and floor member types, 17 the entry's flags. Words 0 to 5
    // are not stored (they read back as 0). Null for a slot without one.
    static constexpr size_t kFloorParmWords = 18;
    static constexpr size_t kFirstStoredFloorParmWord = 6;
    using FloorParms = std::array<int16_t, kFloorParmWords>;
    const FloorParms* getFloorParms(int32_t floor) const
    {
        return floor >= 0 && static_cast<size_t>(floor) < mFloorParms.size() && mFloorParms[size_t(floor)].second
                   ? &mFloorParms[size_t(floor)].first
                   : nullptr;
    }
    void setFloorParms(int32_t floor, const FloorParms& words)
    {
        if (floor < 0) {
            return;
        }
        if (static_cast<size_t>(floor) >= mFloorParms.size()) {
            mFloorParms.resize(static_cast<size_t>(floor) + 1);
        }
        mFloorParms[size_t(floor)] = {words, true};
    }

    // --- Materials ------------------------------------------------------------------
    // Material numbers by index: 0 to 3 the framing kinds, 4 to 11 the roof
    // material kinds; each is unset (0x8000) until given. They are not part
    // of the stored form yet.
    static constexpr int32_t kMaterialCount = 12;
    // The stored number; with resolveDefault an unset one is the document
    // defaults' (getDefaultMaterialNumber). An index of 12 or more is an
    // internal error.
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolveDefault) const;
    int16_t getMaterialNumber(int32_t index) const override { return getMaterialNumber(nullptr, index, false); }
    void setMaterialNumber(int32_t index, int16_t number) override;
    // The plan default material that stands for an unset number: that of
    // object kind 22 for indexes 3 and 8, 23 for 4 and 7, 24 for 5 and 9, 2
    // for 6 and 10, 8 for the others; unset without defaults.
    static int16_t getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index);
    using lobject::getDefaultMaterialNumber;

    // --- Values the materials list reads -------------------------------------------
    // What the roof model works out for the list; not part of the stored
    // form yet.
    struct MaterialListValues {
        // The framing record of the two roof edge kinds: four sizes (base
        // units), those of the first kind at 0 and 1, of the second at 2 and 3.
        std::array<double, 4> edgeFraming{};
        // Per floor, two lengths (length steps) of the insulation rows; and
        // one for the whole building.
        std::vector<std::array<double, 2>> floorLengths;
        double totalLength = 0.0;
        // The two tables of areas (square base units) per floor and the
        // total of the first.
        std::vector<double> floorAreas;
        std::vector<double> secondFloorAreas;
        double totalArea = 0.0;
        // Footing slabs: the size their footing row shows (length steps) and
        // the count per length of outline.
        double footingSize = 0.0;
        double footingCount = 0.0;
    };
    const MaterialListValues& getMaterialListValues() const { return mListValues; }
    MaterialListValues& getMaterialListValues() { return mListValues; }

    // --- Deck footings and posts --------------------------------------------------
    // The framing settings of deck posts and their footings, in integer
    // units unless said otherwise. They are not part of the stored form yet.
    struct DeckPostSettings {
        int16_t footingTopOffset = 0;
        int16_t footingThickness = 0;
        int16_t footingWidth = 0;
        // Bit 0: footings are round.
        uint8_t footingFlags = 0;
        int16_t postSize = 0;
        // Copied into each post as they stand.
        int16_t postMaterial = 0;
        int16_t postStyle = 0;
        int16_t postLength = 0;
        int16_t postValueA = 0;
        int16_t postValueB = 0;
        int16_t postSecondLength = 0;
    };
    const DeckPostSettings& getDeckPostSettings() const { return mDeckPosts; }
    void setDeckPostSettings(const DeckPostSettings& settings) { mDeckPosts = settings; }

    // --- Stored values ---------------------------------------------------------------
    // Eight double values of the roof defaults; an index of 8 or more is a
    // failed check.
    static constexpr int32_t kStoredValueCount = 8;
    double getStoredValue(int32_t index) const;
    void setStoredValue(int32_t index, double value);
    // The data the roof generation derived from the defaults are made again
    // (the roof model's step, which reports that it ran).
    void rebuildGeneratedData() { noteStep("roofParms::rebuildGeneratedData"); }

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

    // --- Defaults the wall dialog's roof page reads ----------------------------------
    // The default pitch as rise over run (0: none set, the built-in default
    // serves), the value the roof length of walls defaults to (-1: none set),
    // and the vertical depth of the roof structure over a wall in model units
    // (rafter depth over the cosine of the pitch, plus the extra depth). They
    // are not part of the stored form yet.
    double getDefaultPitchRatio() const { return mDefaultPitchRatio; }
    void setDefaultPitchRatio(double ratio) { mDefaultPitchRatio = ratio > 0.0 ? ratio : 0.0; }
    int32_t getDefaultRoofLength() const { return mDefaultRoofLength; }
    void setDefaultRoofLength(int32_t length) { mDefaultRoofLength = length; }
    double getStructureDepth() const { return mStructureDepth; }
    void setStructureDepth(double depth) { mStructureDepth = depth > 0.0 ? depth : 0.0; }

private:
    void writeFloorParms(baseIOStream& stream) const;
    static std::vector<std::pair<FloorParms, bool>> readFloorParms(baseIOStream& stream);

    double mDefaultPitchRatio = 0.0;
    int32_t mDefaultRoofLength = -1;
    double mStructureDepth = 0.0;
    uint32_t mFlagWord = 0;
    uint8_t mSwitchByte = 0;
    uint8_t mRebuildAllFraming = 0;
    uint8_t mRoofFramingBuildNow = 0;
    uint8_t mAutomaticRoofFraming = 0;
    MaterialListValues mListValues;
    int32_t mFloorEntryCount = 0;
    std::vector<std::pair<FloorParms, bool>> mFloorParms;
    std::array<double, kEdgeLengthCount> mEdgeLengths{};
    std::array<int16_t, kMaterialCount> mMaterials;
    DeckPostSettings mDeckPosts;
    std::array<double, kStoredValueCount> mStoredValues{};
};
