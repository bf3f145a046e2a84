#pragma once
// One item of a cabinet face: a drawer, a door, an opening, a blank area, an
// appliance or the rail between two of them, with its height, its library
// symbols and its shelves.
#include <cstdint>
#include <vector>

#include "cabinets/CabinetShelf.h"
#include "model/Visitor.h"
#include "model/lobject.h"
#include "symbols/SymbolLink.h"

class baseSymbol;
class cabFaceSpec;
class plan3D;
class polyLineS;

class cabSectionSpec : public lobject {
public:
    static constexpr const char* kClassName = "cabSectionSpec";
    static constexpr int16_t kType = 61;

    // Flag bits: automatic shelves, evenly spaced shelves.
    static constexpr uint8_t kAutomaticShelves = 0x1;
    static constexpr uint8_t kEvenlySpaced = 0x2;

    // A blank item of size 0 belonging to no face (what readers fill).
    cabSectionSpec();
    cabSectionSpec(cabFaceSpec* face, int16_t type, int32_t size);
    // Copies the kind, size, reserved value, shelves, flags and face, and
    // makes copies of both symbols.
    cabSectionSpec(const cabSectionSpec& other);
    cabSectionSpec& operator=(const cabSectionSpec& other);
    // Takes the other's symbols over.
    cabSectionSpec(cabSectionSpec&& other) noexcept;
    cabSectionSpec& operator=(cabSectionSpec&& other) noexcept;
    ~cabSectionSpec() override;

    VISITABLE_AS(cabSectionSpec, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new cabSectionSpec(*this); }
    cabSectionSpec* getPolyLine() const { return new cabSectionSpec(*this); }

    // The item's own data in every version (no type tag).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int16_t getType() const { return mType; }
    void setType(int16_t type) { mType = type; }
    // The stored size in integer length units; INT_MAX = automatic.
    int32_t getSize() const { return mSize; }
    void setSize(int32_t size) { mSize = size; }
    int16_t getReserved() const { return mReserved; }
    void setReserved(int16_t value) { mReserved = value; }

    cabFaceSpec* getFace() const { return mFace; }
    // Sets the owning face and registers both symbols with the new owner.
    void setFace(cabFaceSpec* face);
    // Registers both symbols again with the owner (after the item moved).
    void reattachSymbols();

    baseSymbol* getDoorSymbol() const;
    baseSymbol* getApplianceSymbol() const;
    // Replace the symbol (the previous one is deleted). A door symbol on a
    // kind that carries none and an appliance symbol on any kind but the
    // appliance are internal errors; the symbol is kept all the same.
    void setDoorSymbol(baseSymbol* symbol);
    void setApplianceSymbol(baseSymbol* symbol);
    // Appends the door and the appliance symbol, when present.
    void collectSymbols(std::vector<baseSymbol*>& symbols) const;

    std::vector<CabinetShelf>& getShelves() { return mShelves; }
    const std::vector<CabinetShelf>& getShelves() const { return mShelves; }
    uint8_t getFlags() const { return mFlags; }
    bool hasAutomaticShelves() const { return (mFlags & kAutomaticShelves) != 0; }
    void setAutomaticShelves(bool on);
    bool isEvenlySpaced() const { return (mFlags & kEvenlySpaced) != 0; }
    void setEvenlySpaced(bool on);

    // Door kinds 8 to 11 and 16 to 18; drawer kinds 5 and 6; items that hold
    // shelves: openings and the door kinds.
    static bool isDoorKind(int16_t type) { return (type >= 8 && type <= 11) || (type >= 16 && type <= 18); }
    static bool isDrawerKind(int16_t type) { return type == 5 || type == 6; }
    static bool isShelfKind(int16_t type) { return type == 1 || isDoorKind(type); }
    // Kinds whose items carry a door, drawer or panel symbol.
    static bool hasSymbolKind(int16_t type) { return (type >= 4 && type <= 11) || (type >= 14 && type <= 18 && type != 15); }
    bool holdsShelves() const { return isShelfKind(mType); }

    // The shelves of item index of its face as slabs of the box's inside
    // outline in a 3D model (a rail: the shelf over the item above it);
    // answers how many the item counts. Listed shelves whose top passes the
    // item's top are counted but not built.
    int32_t buildFaces(plan3D& model, const polyLineS& outline, int32_t index) const;

    // The owning face's room (-1 without a face).
    int32_t getRoomNumber() const;

    // Converts the size (and the symbols' sizes) between the unit systems.
    void convertUnits(bool toMetric);
    // Same kind, size, reserved value, symbols, shelves and shelf flags.
    bool equals(const cabSectionSpec& other) const;
    bool operator==(const cabSectionSpec& other) const { return equals(other); }

private:
    lobject* symbolOwner();

    int16_t mType = 2;
    int32_t mSize = 0;
    int16_t mReserved = 0;
    SymbolLink mDoorSymbol;
    SymbolLink mApplianceSymbol;
    cabFaceSpec* mFace = nullptr;
    std::vector<CabinetShelf> mShelves;
    uint8_t mFlags = kAutomaticShelves | kEvenlySpaced;
};
