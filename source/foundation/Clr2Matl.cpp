/*
 * Turns colour indexes into material numbers, even when the table arrives after the fields. Until
 * then the field itself stores its index and the pending list keeps only its address, so each
 * address must stay valid until it is withdrawn, retargeted or resolved. Installing the table
 * replaces the stored indexes and empties the list.
 */
#include "foundation/Clr2Matl.h"

#include <algorithm>

#include "error/MessagingSystem.h"

namespace {

constexpr const char* kClr2MatlSource = "Clr2Matl";
constexpr long long kBadColorIndexTrace = 314004258;

} // namespace

void Clr2Matl::convertColor(unsigned colourIndex, int16_t* materialField)
{
    if (materialField == nullptr) {
        getMessagingSystem().assertionFailed(kClr2MatlSource, __LINE__, -1, "material != NULL");
        return;
    }
    // A negative index arrives as a huge unsigned value, so this one comparison covers both ends.
    if (colourIndex >= static_cast<unsigned>(kTableSize)) {
        reportInternalError(kClr2MatlSource, __LINE__, kBadColorIndexTrace);
        *materialField = kNoMaterial;
        // The field holds its final value; it must not be resolved again.
        withdraw(materialField);
        return;
    }
    *materialField = static_cast<int16_t>(colourIndex);
    if (mLoaded) {
        *materialField = mTable[colourIndex];
    } else if (!isPending(materialField)) {
        // A field converted twice is resolved once, from its latest index.
        mPending.push_back(materialField);
    }
}

void Clr2Matl::setTable(const Table& table)
{
    mTable = table;
    mLoaded = true;
    for (int16_t* field : mPending) {
        // The index is read back from the field, so whatever the owner wrote there while waiting
        // is what gets looked up. A value outside 0 to 39 is reported and left unchanged.
        const int16_t index = *field;
        if (index < 0 || index >= kTableSize) {
            reportInternalError(kClr2MatlSource, __LINE__, kBadColorIndexTrace);
            continue;
        }
        *field = mTable[static_cast<size_t>(index)];
    }
    // Resolved fields now hold material numbers; if they stayed listed, a second table would take
    // those numbers for indexes.
    mPending.clear();
}

void Clr2Matl::reset()
{
    mPending.clear();
    // The old entries remain in mTable, but convertColor does not read them while this is false.
    mLoaded = false;
}

void Clr2Matl::retarget(const int16_t* oldField, int16_t* newField)
{
    if (oldField == newField) {
        return;
    }
    // This must be asked before the withdrawal, which erases the answer. Only the address moves,
    // so the new field must already hold the index when the table arrives. With a null new field
    // the entry is just dropped.
    const bool wasPending = isPending(oldField);
    withdraw(oldField);
    if (wasPending && newField != nullptr && !isPending(newField)) {
        mPending.push_back(newField);
    }
}

void Clr2Matl::withdraw(const int16_t* materialField)
{
    // A field that is not listed is no error; nothing is erased.
    mPending.erase(std::remove(mPending.begin(), mPending.end(), materialField), mPending.end());
}

bool Clr2Matl::isPending(const int16_t* materialField) const
{
    return std::find(mPending.begin(), mPending.end(), materialField) != mPending.end();
}

Clr2Matl& getClr2Matl()
{
    // Never destroyed: fields may withdraw themselves during the exit.
    static Clr2Matl* converter = new Clr2Matl;
    return *converter;
}

PendingMaterialField::~PendingMaterialField()
{
    getClr2Matl().withdraw(mField);
}

void PendingMaterialField::convert(unsigned colourIndex)
{
    getClr2Matl().convertColor(colourIndex, mField);
}
