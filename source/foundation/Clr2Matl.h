#pragma once
// Converts the colour indexes of old plan files into material numbers.
//
// Old documents named the material of many objects by an index 0..39 into a
// colour table of the document, and that table is read after the objects that
// use it. A converted field therefore waits ("pending") until the table
// arrives, then receives the table's material number. An object whose field
// is pending must withdraw it before it goes away (PendingMaterialField does
// this for its owner), or move it along with retarget.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Clr2Matl {
public:
    static constexpr int kTableSize = 40;
    // The material number that means "no material".
    static constexpr int16_t kNoMaterial = -32768;

    using Table = std::array<int16_t, kTableSize>;

    Clr2Matl() = default;
    Clr2Matl(const Clr2Matl&) = delete;
    Clr2Matl& operator=(const Clr2Matl&) = delete;

    // Stores the material of a legacy colour index into the field: at once when
    // the table is loaded, else when it arrives. An index above 39 gives no
    // material.
    void convertColor(unsigned colourIndex, int16_t* materialField);

    // Installs the document's table and resolves every pending field.
    void setTable(const Table& table);

    // Drops all pending fields and forgets the table; run when a document starts
    // to load.
    void reset();

    // Pending entries of the old field now point at the new one (the object
    // holding it was copied or moved).
    void retarget(const int16_t* oldField, int16_t* newField);

    // The field no longer waits for the table (the object holding it goes away).
    void withdraw(const int16_t* materialField);

    bool isLoaded() const { return mLoaded; }
    bool isPending(const int16_t* materialField) const;
    size_t pendingCount() const { return mPending.size(); }

private:
    std::vector<int16_t*> mPending;
    Table mTable{};
    bool mLoaded = false;
};

// The process's converter, created on first use.
Clr2Matl& getClr2Matl();

// Withdraws a material field from the converter when it goes out of scope, so
// that a table arriving later never writes into an object that no longer
// exists. An object converting a field keeps one of these beside the field.
class PendingMaterialField {
public:
    explicit PendingMaterialField(int16_t* materialField) : mField(materialField) {}
    ~PendingMaterialField();
    PendingMaterialField(const PendingMaterialField&) = delete;
    PendingMaterialField& operator=(const PendingMaterialField&) = delete;

    // Converts the legacy colour index into the watched field.
    void convert(unsigned colourIndex);

private:
    int16_t* mField;
};
