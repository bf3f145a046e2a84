#pragma once
// The parameters of a room, and the room defaults of a floor: heights,
// thicknesses, materials, moldings, flags and the deck settings of a deck.
// Lengths are integer units (1/16 in, or 1 mm in a metric document). A room's
// own record starts unset (int_max, 32766, 0x8000) and falls back to its
// floor's record, which holds real defaults.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

#include "document/SparsePtrArray.h"
#include "model/lobject.h"

class baseIOStream;
class moldingObject;
class plan;

// The 30-byte room parameter record of files before version 192.
struct LegacyRoomParams {
    std::array<uint8_t, 30> bytes{};
    // Reads the 30 bytes; a cut record throws the stream's read error.
    void read(baseIOStream& stream);
    int16_t int16At(size_t offset) const;
    uint32_t uint32At(size_t offset) const;
};

// The deck settings of a deck room.
class deckParam {
public:
    static constexpr int32_t kUnset = INT32_MAX;
    static constexpr int16_t kUnset16 = 32766;

    virtual ~deckParam() = default;
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;
    virtual int16_t which() const { return 71; }

    int32_t plankOverhang = kUnset;
    int32_t plankWidth = kUnset;
    int32_t plankGap = kUnset;
    int32_t borderPlankCount = kUnset;
    int32_t deckFrameDepth = kUnset;
    int32_t deckFrameWidth = kUnset;
    int32_t deckFrameSpacing = kUnset;
    int16_t deckFrameStyle = kUnset16;
    double deckFrameDirection = 0.0;
    uint8_t deckFrameDirectionDefault = 1;
    int32_t deckSupportDepth = kUnset;
    int32_t deckSupportWidth = kUnset;
    int32_t deckSupportSpacing = kUnset;
    int16_t deckSupportStyle = kUnset16;
    double plankDirection = 0.0;
    uint8_t plankDirectionDefault = 1;
};

class roomParam : public lobject {
public:
    static constexpr int32_t kUnset = INT32_MAX;
    static constexpr int16_t kUnset16 = 32766;
    static constexpr int16_t kUnsetMaterial = static_cast<int16_t>(0x8000);
    static constexpr int16_t kNextLayerMaterial = static_cast<int16_t>(0x8001);
    static constexpr int kMoldingSlots = 3;

    // Flag bits.
    static constexpr uint32_t kFloorFromBelow = 0x1;
    static constexpr uint32_t kCeilingPresent = 0x2;
    static constexpr uint32_t kSuppressRoof = 0x4;
    static constexpr uint32_t kFloorSupplied = 0x20;
    static constexpr uint32_t kMonolithicSlab = 0x200;
    static constexpr uint32_t kLoweredCeilingFraming = 0x400;
    static constexpr uint32_t kNoBorderAgainstWalls = 0x20000;
    static constexpr uint32_t kHerringbone = 0x40000;

    // true: the floor's defaults; false: every value unset.
    explicit roomParam(bool planDefaults = false);
    // A deep copy: moldings cloned, the deck part copied.
    roomParam(const roomParam& other);
    roomParam& operator=(const roomParam&) = delete;
    ~roomParam() override;
    // A record of every value unset, filled from an old file's 30-byte record.
    static std::unique_ptr<roomParam> fromLegacy(const LegacyRoomParams* par, bool flag);

    VISITABLE_AS(roomParam, lobject)
    int16_t which() const override { return 59; }
    int16_t getRecordType() const override { return 59; }
    lobject* clone() const override { return new roomParam(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    uint32_t getFlags() const { return mFlags; }
    void setFlags(uint32_t flags) { mFlags = flags; }

    int32_t getCeilingHeight() const { return mCeilingHeight; }
    void setCeilingHeight(int32_t height) { mCeilingHeight = height; }
    // The floor height; in a floor's record the floor's base elevation.
    int32_t getFloorHeight() const { return mFloorHeight; }
    void setFloorHeight(int32_t height) { mFloorHeight = height; }
    int32_t getFloorElevation() const { return mFloorHeight; }
    void setFloorElevation(int32_t elevation) { mFloorHeight = elevation; }
    int32_t getAltCeilingHeight() const { return mAltCeilingHeight; }
    void setAltCeilingHeight(int32_t height) { mAltCeilingHeight = height; }
    int32_t getAltFloorHeight() const { return mAltFloorHeight; }
    void setAltFloorHeight(int32_t height) { mAltFloorHeight = height; }
    int32_t getStemWallHeight() const { return mStemWallHeight; }
    void setStemWallHeight(int32_t height) { mStemWallHeight = height; }
    // The stem wall height follows the lowest floor's changes.
    int32_t getBaseHeight() const { return mStemWallHeight; }
    void setBaseHeight(int32_t height) { mStemWallHeight = height; }

    int16_t getSubfloorThickness() const { return mSubfloorThickness; }
    void setSubfloorThickness(int16_t value) { mSubfloorThickness = value; }
    int16_t getFloorStructureThickness() const { return mFloorStructureThickness; }
    void setFloorStructureThickness(int16_t value) { mFloorStructureThickness = value; }
    int16_t getCeilingPlatformThickness() const { return mCeilingPlatformThickness; }
    void setCeilingPlatformThickness(int16_t value) { mCeilingPlatformThickness = value; }
    int16_t getLoweredCeilingFramingThickness() const { return mLoweredCeilingFramingThickness; }
    void setLoweredCeilingFramingThickness(int16_t value) { mLoweredCeilingFramingThickness = value; }

    // Moldings: 0 base, 1 chair rail, 2 crown (0 for another kind).
    int16_t getMoldingHeight(int kind) const;
    int16_t getMoldingElevation(int kind) const;
    void setMoldingHeight(int kind, int16_t height);
    void setMoldingElevation(int kind, int16_t elevation);
    moldingObject* getMolding(int slot) const;
    void ensureDefaultMoldings();
    void resetMoldings();
    void refreshMoldings();
    const SparsePtrArray<moldingObject*>& getMoldings() const
    {
        makePendingMoldings();
        return mMoldings;
    }

    std::array<int16_t, 4>& getCeilingMaterials() { return mCeilingMaterials; }
    const std::array<int16_t, 4>& getCeilingMaterials() const { return mCeilingMaterials; }
    std::array<std::array<int16_t, 6>, 4>& getFloorMaterials() { return mFloorMaterials; }
    const std::array<std::array<int16_t, 6>, 4>& getFloorMaterials() const { return mFloorMaterials; }
    std::array<int16_t, 4>& getExtraMaterials() { return mExtraMaterialsA; }
    const std::array<int16_t, 4>& getExtraMaterials() const { return mExtraMaterialsA; }
    std::array<int16_t, 4>& getWallMaterials() { return mWallMaterials; }
    const std::array<int16_t, 4>& getWallMaterials() const { return mWallMaterials; }
    uint8_t getOptionByte(int i) const { return i == 0 ? mOptionByte1 : mOptionByte2; }
    void setOptionByte(int i, uint8_t value) { (i == 0 ? mOptionByte1 : mOptionByte2) = value; }

    // The deck part; null for none. ensureDeck makes a default one.
    deckParam* getDeck() const { return mDeck.get(); }
    deckParam& ensureDeck();
    // Deck values: the default of a missing deck part or an unset field.
    int32_t getPlankOverhang() const;
    int32_t getPlankWidth() const;
    int32_t getPlankGap() const;
    int32_t getBorderPlankCount() const;
    int32_t getDeckFrameDepth() const;
    int32_t getDeckFrameWidth() const;
    int32_t getDeckFrameSpacing() const;
    int32_t getDeckSupportDepth() const;
    int32_t getDeckSupportWidth() const;
    int32_t getDeckSupportSpacing() const;
    int16_t getDeckFrameStyle() const;
    int16_t getDeckSupportStyle() const;
    double getDeckFrameDirection() const;
    double getPlankDirection() const;
    bool isDeckFrameDirectionDefault() const { return !mDeck || mDeck->deckFrameDirectionDefault != 0; }
    bool isPlankDirectionDefault() const { return !mDeck || mDeck->plankDirectionDefault != 0; }
    // Setters change nothing without a deck part.
    void setPlankWidth(int32_t value);
    void setDeckFrameDirection(double degrees);
    void setPlankDirection(double degrees);

    // Takes four legacy colour bytes of old files (kind 4 only); 255 is none.
    void convertLegacyColors(const uint8_t colours[4], int kind);

    // The record's object list, its moldings, emptied (each deleted) and
    // the default moldings made again.
    void clearLists() { resetMoldings(); }

    // --- Floor defaults and molding lists (RoomParamDefaults.cpp) ---
    // The floor's default materials where the record has none, the layers
    // under the coverings following the next layer, the options cleared and
    // the deck part dropped.
    void fillFromPlan(const plan* floor);
    // Slot i takes a new molding made from the description (none for null);
    // the old molding of the slot goes.
    void setMolding(int slot, const moldingObject* description);
    // The moldings become copies of another list's, with the default ones
    // made where it has none.
    void setMoldingList(const SparsePtrArray<moldingObject*>& list);

private:
    void readDeck(baseIOStream& stream);
    // The default moldings of a new record are made when first looked at:
    // most records (every traced room's) are never asked for them.
    void makePendingMoldings() const
    {
        if (mMoldingsPending) {
            const_cast<roomParam*>(this)->ensureDefaultMoldings();
        }
    }

    uint32_t mFlags = 0;
    int32_t mCeilingHeight = kUnset;
    int32_t mFloorHeight = kUnset;
    int32_t mAltCeilingHeight = kUnset;
    int32_t mAltFloorHeight = kUnset;
    int32_t mStemWallHeight = kUnset;
    int16_t mSubfloorThickness = kUnset16;
    int16_t mFloorStructureThickness = kUnset16;
    int16_t mCeilingPlatformThickness = kUnset16;
    int16_t mLoweredCeilingFramingThickness = kUnset16;
    std::array<int16_t, 3> mMoldingHeight{kUnset16, kUnset16, kUnset16};
    std::array<int16_t, 3> mMoldingElevation{kUnset16, kUnset16, kUnset16};
    std::array<int16_t, 4> mCeilingMaterials{};
    std::array<std::array<int16_t, 6>, 4> mFloorMaterials{};
    std::array<int16_t, 4> mExtraMaterialsA{};
    std::array<int16_t, 4> mWallMaterials{};
    uint8_t mOptionByte1 = 0;
    uint8_t mOptionByte2 = 0;
    SparsePtrArray<moldingObject*> mMoldings;
    // The default moldings are still to be made (see makePendingMoldings).
    bool mMoldingsPending = false;
    std::unique_ptr<deckParam> mDeck;
};
