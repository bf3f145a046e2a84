#pragma once
// The settings of one layer in one layer set: name, colour, line weight,
// line style and the display, lock and bookkeeping flags.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/rgbColor.h"
#include "model/LayerID.h"

class baseIOStream;
class layerSet;

class layerSpec {
    // Only the factories below build specs, so that every spec is held by a
    // shared pointer and registered in its set.
    struct Key {
        explicit Key() = default;
    };

public:
    // Flag bits.
    static constexpr uint8_t kDisplayed = 0x01;
    static constexpr uint8_t kDisplayed3D = 0x02;
    static constexpr uint8_t kMaterials = 0x04;
    static constexpr uint8_t kLocked = 0x08;
    static constexpr uint8_t kReferenceDefault = 0x10;
    static constexpr uint8_t kUsedByObjects = 0x20;
    static constexpr uint8_t kUsedOtherwise = 0x40;
    static constexpr uint8_t kSelected = 0x80;
    static constexpr uint8_t kDefaultFlags = kDisplayed | kDisplayed3D | kMaterials;
    // The bits that isEqual compares.
    static constexpr uint8_t kComparedFlags = 0x1F;

    // A spec with the default attributes and the default name of the id,
    // registered in the set under the id (replacing any spec held there).
    static std::shared_ptr<layerSpec> create(layerSet& set, LayerID id);
    // A copy of other's attributes and all eight flag bits, registered in the
    // set under the id. The name is copied when other has one; otherwise the
    // spec takes the default name of the id.
    static std::shared_ptr<layerSpec> createCopy(layerSet& set, LayerID id, const layerSpec& other);
    // A copy of other (id, name and all attributes) that no set holds; its
    // display state is its displayed bit alone. Handed out where a lookup
    // must not give the caller a spec that lives in a set.
    static std::shared_ptr<layerSpec> createDetached(const layerSpec& other);

    layerSpec(Key, layerSet* owner, LayerID id);
    layerSpec(const layerSpec&) = delete;
    layerSpec& operator=(const layerSpec&) = delete;

    LayerID getId() const { return mId; }
    layerSet* getOwner() const { return mOwner; }

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    void setNameIfNotEmpty(const std::string& name);
    // The name of the id: the predefined name for ids -84 .. 32 (unchanged
    // when the string table has none), the digits of the id otherwise.
    void setDefaultName();

    uint16_t getLineWeight() const { return mLineWeight; }
    void setLineWeight(uint16_t weight) { mLineWeight = weight; }
    uint16_t getLineStyle() const { return mLineStyle; }
    void setLineStyle(uint16_t style) { mLineStyle = style; }
    const rgbColor& getColor() const { return mColor; }
    void setColor(const rgbColor& color) { mColor = color; }
    // A colour of the legacy 16-colour palette.
    void setColorFromIndex(int index);

    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    bool hasFlag(uint8_t bit) const { return (mFlags & bit) != 0; }
    void setFlag(uint8_t bit, bool on) { mFlags = on ? uint8_t(mFlags | bit) : uint8_t(mFlags & ~bit); }

    // The displayed bit itself, without the set's override mode.
    bool getDisplayedBit() const { return hasFlag(kDisplayed); }
    // Effective display: the displayed bit as the owning set's override mode
    // lets it through.
    bool isDisplayed() const;
    // Sets the displayed bit; true when it changed.
    bool setDisplayed(bool displayed);
    bool isDisplayed3D() const { return hasFlag(kDisplayed3D); }
    void setDisplayed3D(bool displayed) { setFlag(kDisplayed3D, displayed); }
    bool hasMaterials() const { return hasFlag(kMaterials); }
    void setMaterials(bool on) { setFlag(kMaterials, on); }
    bool isLocked() const { return hasFlag(kLocked); }
    void setLocked(bool locked) { setFlag(kLocked, locked); }
    bool isReferenceDefault() const { return hasFlag(kReferenceDefault); }
    void setReferenceDefault(bool on) { setFlag(kReferenceDefault, on); }
    bool isUsedByObjects() const { return hasFlag(kUsedByObjects); }
    void setUsedByObjects(bool on) { setFlag(kUsedByObjects, on); }
    bool isUsedOtherwise() const { return hasFlag(kUsedOtherwise); }
    void setUsedOtherwise(bool on) { setFlag(kUsedOtherwise, on); }
    bool isSelected() const { return hasFlag(kSelected); }
    void setSelected(bool on) { setFlag(kSelected, on); }

    // Set when the layer got its name only because it had none of its own.
    bool isNameDefaulted() const { return mNameDefaulted; }
    void setNameDefaulted(bool on) { mNameDefaulted = on; }

    // Copies the flag bits, colour, weight and style; id, name and the
    // name-defaulted mark stay.
    void copyAttributes(const layerSpec& other);
    // Back to the default attributes and the default name.
    void reset();

    // Equal flag bits 0-4, weight, style, id, name and colour.
    bool isEqual(const layerSpec& other) const;
    // Equal effective display, colour, weight and style.
    bool sameAppearance(const layerSpec& other) const;
    // Whether the layers dialog and the layer lists leave this layer out.
    bool isHiddenFromLists() const;

    // Reads a spec record of the stream's version into this spec; the id is
    // not part of the record. The 3D display mark (and, in today's layout,
    // the reference mark) keep the values the spec had.
    void read(baseIOStream& stream);
    // Today's record: two flag bytes, weight, style, the name and the colour,
    // 14 bytes and the name's length.
    void write(baseIOStream& stream) const;
    // The fewest bytes a spec record of the version takes (one with an empty
    // name).
    static size_t smallestStoredSize(int32_t version);

    // Cleans a name read from a file of a version that stored names as the
    // old programs made them; names of other versions stay as they are.
    void normalizeLegacyName(int32_t version);
    // The clean-up itself: with "Legacy Reset Layer Names" the predefined
    // layers lose their stored names; leading blanks go; an empty name
    // becomes the default name (marked as defaulted); with "Legacy Prepend
    // Layer Numbers" layers from 0 up get their three-digit number in front.
    void cleanLegacyName();

private:
    friend class layerSet;

    void setDefaultAttributes();
    // The spec createCopy registers, not yet in the set.
    static std::shared_ptr<layerSpec> makeCopy(layerSet& set, LayerID id, const layerSpec& other);

    uint16_t mLineWeight = 1;
    uint16_t mLineStyle = 0;
    LayerID mId;
    std::string mName;
    layerSet* mOwner = nullptr;
    rgbColor mColor;
    uint8_t mFlags = kDefaultFlags;
    bool mNameDefaulted = false;
};

// The predefined name of a layer id (-84 .. -1 and 0 .. 32) from the string
// table, loaded once; "" for other ids and for names the table lacks.
const std::string& predefinedLayerName(LayerID id);
