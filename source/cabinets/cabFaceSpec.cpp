/*
 * Keeps the stack of items on one cabinet face and edits, fits, mirrors, compares, loads and saves
 * it. The items live by value in one vector, top first, and each points back to its face, so code
 * that adds, replaces or erases single items ends in adoptSections to renew that pointer and the
 * owner of the item's symbols. Access by index passes through checkIndex, which reports a bad
 * index and leaves the caller to return a neutral result. A rail stored with size INT_MAX takes
 * its height from the owner cabinet, so sums and scaling use getSectionSize instead of the raw
 * size. Loading starts in read; for older files convertAfterRead then fetches the items from a
 * record of their own.
 */
#include "cabinets/cabFaceSpec.h"

#include <climits>
#include <initializer_list>
#include <utility>

#include "cabinets/cabinet.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/legacy_objList.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "host/DebugOutput.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr const char* kFaceSource = "source/cabFaceSpec";
// A default-size rail without a cabinet to say how high it is.
constexpr long long kFaceSeparationWithoutOwner = 314000779;
// A symbol handed to an item of a kind that carries none.
constexpr long long kFaceSymbolKind = 314009847;
// The record type of the legacy item list.
constexpr int16_t kLegacyItemListType = 60;
// The least stored bytes of one item.
constexpr size_t kStoredItemBytes = 18;

// Control comes back after the report, with or without a debugger break, so each caller must still
// handle the bad case itself.
void reportFaceCheck(int line, const char* condition)
{
    if (getMessagingSystem().assertionFailed(kFaceSource, line, -1, condition)) {
        host::breakIntoDebugger();
    }
}

// The legacy item list, read into a sparse list of items.
using LegacyItemList = legacy_objList<cabSectionSpec>;

} // namespace

cabFaceSpec::cabFaceSpec(cabinet* owner) : mOwnerCabinet(owner) {}

cabFaceSpec::cabFaceSpec(const cabFaceSpec& other) : lobject(other)
{
    assign(other);
}

// Leaves mHasLegacySections alone: it tells how a face was read, not what it holds.
cabFaceSpec& cabFaceSpec::assign(const cabFaceSpec& other)
{
    if (this == &other) {
        return *this;
    }
    mOwnerCabinet = other.mOwnerCabinet;
    mFaceType = other.mFaceType;
    mExtraCode = other.mExtraCode;
    mLeftSeparation = other.mLeftSeparation;
    mRightSeparation = other.mRightSeparation;
    for (int i = 0; i < cfcArraySize; ++i) {
        mDoorOverlays[i] = other.mDoorOverlays[i];
    }
    mExtraLength1 = other.mExtraLength1;
    mExtraLength2 = other.mExtraLength2;
    mExtraLength3 = other.mExtraLength3;
    // The copied items still point at the other face here; adoptSections must follow to turn them
    // to this one.
    mSections = other.mSections;
    adoptSections();
    return *this;
}

lobject* cabFaceSpec::getOwner() const
{
    return mOwnerCabinet;
}

int32_t cabFaceSpec::getRoomIndex() const
{
    return mOwnerCabinet != nullptr ? mOwnerCabinet->getRoomIndex() : -1;
}

// The owner of the symbols is worked out from mOwnerCabinet at the moment of this call.
// setOwnerCabinet only stores the pointer, so symbols already held learn of a new cabinet when
// this runs again.
void cabFaceSpec::adoptSections()
{
    for (cabSectionSpec& item : mSections) {
        item.setFace(this);
    }
}

// The pointers lead into mSections and go stale as soon as items are appended, removed or
// replaced. The result counts the items of this face, not the length of members, which may already
// hold entries from other faces.
int32_t cabFaceSpec::collectMembers(std::vector<cabSectionSpec*>& members)
{
    for (cabSectionSpec& item : mSections) {
        members.push_back(&item);
    }
    return numSections();
}

// The report carries the line of this check and not the caller's, so the condition text is the
// only hint of where the bad index came from.
bool cabFaceSpec::checkIndex(int32_t index, const char* condition) const
{
    if (index >= 0 && index < numSections()) {
        return true;
    }
    reportFaceCheck(__LINE__, condition);
    return false;
}

cabSectionSpec& cabFaceSpec::getSection(int32_t index)
{
    if (!checkIndex(index, "secNo >= 0 && secNo < sectionList.size()")) {
        // A bad index yields one scratch item per thread, reset on each such call. Changes made to
        // it are lost, and a reference kept from an earlier bad call sees the item blanked again.
        static thread_local cabSectionSpec blank;
        blank = cabSectionSpec();
        return blank;
    }
    return mSections[size_t(index)];
}

int16_t cabFaceSpec::getSectionKind(int32_t index) const
{
    if (!checkIndex(index, "secNo >= 0 && secNo < sectionList.size()")) {
        return cfBLANK;
    }
    return mSections[size_t(index)].getType();
}

int32_t cabFaceSpec::getSectionSize(int32_t index) const
{
    if (!checkIndex(index, "secNo >= 0 && secNo < sectionList.size()")) {
        return 0;
    }
    const cabSectionSpec& item = mSections[size_t(index)];
    // INT_MAX means "ask the cabinet" for a separation only; with another kind it is returned like
    // any other size.
    if (item.getType() != cfSEPARATION || item.getSize() != INT_MAX) {
        return item.getSize();
    }
    // Without a cabinet the raw INT_MAX goes back to the caller, so code that adds sizes up needs
    // more than 32 bits.
    if (mOwnerCabinet == nullptr) {
        reportInternalError(kFaceSource, __LINE__, kFaceSeparationWithoutOwner);
        return INT_MAX;
    }
    return mOwnerCabinet->getSeparation(4);
}

baseSymbol* cabFaceSpec::getSectionSymbol(int32_t index) const
{
    if (!checkIndex(index, "secNo >= 0 && secNo < sectionList.size()")) {
        return nullptr;
    }
    // The kind picks the link that is read. A symbol still held by an item whose present kind does
    // not use it is not returned.
    const cabSectionSpec& item = mSections[size_t(index)];
    if (item.getType() == cfAPPLIANCE) {
        return item.getApplianceSymbol();
    }
    return cabSectionSpec::hasSymbolKind(item.getType()) ? item.getDoorSymbol() : nullptr;
}

void cabFaceSpec::setSectionKind(int16_t kind, int32_t index)
{
    if (!checkIndex(index, "sectNo < sectionList.size()")) {
        return;
    }
    cabSectionSpec& item = mSections[size_t(index)];
    if (item.getType() == cfSEPARATION && item.getSize() == INT_MAX && kind != cfSEPARATION) {
        // The rail keeps its height when it becomes another item.
        item.setSize(getSectionSize(index));
    }
    // The kind changes last because getSectionSize resolves INT_MAX only while the item is still a
    // separation. With a cabinet separation of 38, an inheriting rail turned into a blank area is
    // stored with size 38.
    item.setType(kind);
}

void cabFaceSpec::setSectionSize(int32_t size, int32_t index)
{
    if (!checkIndex(index, "sectNo < sectionList.size()")) {
        return;
    }
    // The effective size has to be taken before setSize overwrites it, as the scale below depends
    // on the ratio of new to old.
    const int32_t oldSize = getSectionSize(index);
    cabSectionSpec& item = mSections[size_t(index)];
    item.setSize(size);
    baseSymbol* appliance = item.getApplianceSymbol();
    // Going from 600 to 900 multiplies the scale by 1.5. The test for oldSize > 0 keeps the
    // division from meeting zero, and the casts keep it from being cut to a whole number.
    if (item.getType() == cfAPPLIANCE && mOwnerCabinet != nullptr && oldSize > 0 && appliance != nullptr) {
        // The appliance keeps filling its item.
        appliance->setScale(2, appliance->getScale(2) * (static_cast<double>(size) / static_cast<double>(oldSize)));
    }
}

// Stores the symbol in the link that belongs to the item's kind. For a kind that carries none, the
// call is reported, even with a null symbol, and the item does not take the symbol over.
void cabFaceSpec::setSectionSymbol(baseSymbol* symbol, int32_t index)
{
    if (!checkIndex(index, "sectNo >= 0 && (unsigned)sectNo < sectionList.size()")) {
        return;
    }
    cabSectionSpec& item = mSections[size_t(index)];
    if (item.getType() == cfAPPLIANCE) {
        item.setApplianceSymbol(symbol);
    } else if (cabSectionSpec::hasSymbolKind(item.getType())) {
        item.setDoorSymbol(symbol);
    } else {
        reportInternalError(kFaceSource, __LINE__, kFaceSymbolKind);
    }
}

// INT_MAX passes the size test, so a rail that inherits its height can be appended. Growing the
// vector may move the items, which makes references from getSection and pointers from
// collectMembers stale.
bool cabFaceSpec::appendSection(int16_t kind, int32_t size)
{
    if (size < 1) {
        return false;
    }
    mSections.emplace_back(this, kind, size);
    adoptSections();
    return true;
}

void cabFaceSpec::removeSection(int32_t index)
{
    if (!checkIndex(index, "sectNo < sectionList.size()")) {
        return;
    }
    // The items below move up by one, so indexes past this one are each one too high afterwards.
    mSections.erase(mSections.begin() + index);
    adoptSections();
}

void cabFaceSpec::clearSections()
{
    mSections.clear();
}

// A leading separation is skipped only when other items follow. A rail and a door give 1, two
// rails give -1, but a rail on its own gives 0.
int32_t cabFaceSpec::firstItemIndex() const
{
    if (mSections.empty()) {
        return -1;
    }
    if (mSections.size() > 1 && mSections[0].getType() == cfSEPARATION) {
        return nextItemIndex(0);
    }
    return 0;
}

// The search starts after the given index, so passing -1 searches from the top.
int32_t cabFaceSpec::nextItemIndex(int32_t index) const
{
    for (int32_t i = index + 1; i < numSections(); ++i) {
        if (mSections[size_t(i)].getType() != cfSEPARATION) {
            return i;
        }
    }
    return -1;
}

int16_t cabFaceSpec::getSideSeparation(int which) const
{
    if (which == 0) {
        return mLeftSeparation;
    }
    return which == 1 ? mRightSeparation : kUnset16;
}

void cabFaceSpec::setSideSeparation(int16_t value, int which)
{
    if (which == 0) {
        mLeftSeparation = value;
    } else if (which == 1) {
        mRightSeparation = value;
    }
}

// A bad index gives the same 32766 as an overlay that is not set; only the report tells them
// apart.
int16_t cabFaceSpec::getDoorOverlay(int index) const
{
    if (index < 0 || index >= cfcArraySize) {
        reportFaceCheck(__LINE__, "index >= 0 && index < cfcArraySize");
        return kUnset16;
    }
    return mDoorOverlays[index];
}

void cabFaceSpec::setDoorOverlay(int16_t value, int index)
{
    if (index < 0 || index >= cfcArraySize) {
        reportFaceCheck(__LINE__, "index >= 0 && index < cfcArraySize");
        return;
    }
    mDoorOverlays[index] = value;
}

// Each round compares the sum with the height and either settles the difference on one item or
// removes that item and tries again. Take a door 500, rail 38, drawer 200 and rail 38 with height
// 700: the sum is 776, the difference -76, and the drawer shrinks to 124. With height 500 the
// drawer would fall to -76 and is removed, the upper of the two rails turns blank and is removed
// next, and the door ends at 462 above the last rail.
void cabFaceSpec::fitToHeight(int32_t height)
{
    if (mSections.empty()) {
        return;
    }
    if (height <= 0) {
        mSections.clear();
        return;
    }
    // The loop ends because a round that does not return removes an item, and a single item always
    // settles it: remaining + size is then the height itself, which is above zero here.
    while (!mSections.empty()) {
        // 64 bits, since rails without a cabinet count as INT_MAX each and two of them would
        // overflow an int32_t.
        int64_t sum = 0;
        for (int32_t i = 0; i < numSections(); ++i) {
            sum += getSectionSize(i);
        }
        const int64_t remaining = height - sum;
        if (remaining == 0) {
            return;
        }
        // A rail at the bottom keeps its height and the item above it takes the difference, unless
        // the rail is the only item.
        int32_t index = numSections() - 1;
        if (mSections[size_t(index)].getType() == cfSEPARATION && numSections() >= 2) {
            --index;
        }
        const int64_t size = getSectionSize(index);
        if (remaining + size > 0) {
            // A rail that has to take the difference becomes a blank area first, so that
            // separations are not stretched.
            if (mSections[size_t(index)].getType() == cfSEPARATION) {
                setSectionKind(cfBLANK, index);
            }
            // remaining + size equals the height less all other items. Going through
            // setSectionSize also rescales an appliance in this place.
            setSectionSize(static_cast<int32_t>(remaining + size), index);
            return;
        }
        removeSection(index);
        // Two rails that now meet, or a rail left alone, become a blank area
        // of their height, so that the next round adjusts that instead.
        const int32_t count = numSections();
        // After the removal count - 1 is the bottom item. The upper rail is the one turned blank,
        // so the lower one still closes the face.
        if (count >= 2 && mSections[size_t(count - 1)].getType() == cfSEPARATION &&
            mSections[size_t(count - 2)].getType() == cfSEPARATION) {
            setSectionKind(cfBLANK, count - 2);
        } else if (count == 1 && mSections[0].getType() == cfSEPARATION) {
            setSectionKind(cfBLANK, 0);
        }
    }
}

void cabFaceSpec::mirror()
{
    std::swap(mLeftSeparation, mRightSeparation);
    for (cabSectionSpec& item : mSections) {
        // Only these two kinds trade places; the fixed and the wide doors keep theirs. The second
        // test must stay an else, or a left door just turned right would be turned back.
        if (item.getType() == cfAUTOLEFTDOOR) {
            item.setType(cfAUTORIGHTDOOR);
        } else if (item.getType() == cfAUTORIGHTDOOR) {
            item.setType(cfAUTOLEFTDOOR);
        }
        // Both symbols of the item are collected whatever its kind, so one the kind does not use
        // at present is mirrored too.
        std::vector<baseSymbol*> symbols;
        item.collectSymbols(symbols);
        for (baseSymbol* symbol : symbols) {
            if (symbol->canMirror()) {
                symbol->toggleMirrored();
            }
        }
    }
}

// The face does not record which unit system it is in, so a second call in the same direction
// converts the lengths again.
void cabFaceSpec::convertUnits(bool toMetric)
{
    mLeftSeparation = convertLength16(toMetric, mLeftSeparation);
    mRightSeparation = convertLength16(toMetric, mRightSeparation);
    for (int16_t& overlay : mDoorOverlays) {
        overlay = convertLength16(toMetric, overlay);
    }
    mExtraLength1 = convertLength16(toMetric, mExtraLength1);
    mExtraLength2 = convertLength16(toMetric, mExtraLength2);
    mExtraLength3 = convertLength32(toMetric, mExtraLength3);
    for (cabSectionSpec& item : mSections) {
        item.convertUnits(toMetric);
    }
}

// An object of another class is unequal, not an error. The legacy flag takes no part in the
// comparison.
bool cabFaceSpec::equals(const lobject& other) const
{
    const auto* face = dynamic_cast<const cabFaceSpec*>(&other);
    if (face == nullptr) {
        return false;
    }
    for (int i = 0; i < cfcArraySize; ++i) {
        if (mDoorOverlays[i] != face->mDoorOverlays[i]) {
            return false;
        }
    }
    return mFaceType == face->mFaceType && mExtraCode == face->mExtraCode &&
           mLeftSeparation == face->mLeftSeparation && mRightSeparation == face->mRightSeparation &&
           mExtraLength1 == face->mExtraLength1 && mExtraLength2 == face->mExtraLength2 &&
           mExtraLength3 == face->mExtraLength3 && mSections == face->mSections;
}

baseIOStream& cabFaceSpec::read(baseIOStream& stream)
{
    // The version decides which fields are present and how wide they are. The reads follow the
    // stored order, so moving or dropping one shifts everything after it.
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    mFaceType = stream.readInt16();
    mExtraCode = stream.readInt16();
    mLeftSeparation = stream.readInt16();
    mRightSeparation = stream.readInt16();
    mExtraLength1 = stream.readInt16();
    mExtraLength2 = stream.readInt16();
    if (v >= kVersionCabinetHeightsWide) {
        mExtraLength3 = stream.readInt32();
    } else {
        // The narrow mark for "not set" must become the wide one: 32766 turns into 2147483647,
        // while 450 stays 450.
        const int16_t value = stream.readInt16();
        mExtraLength3 = value == kUnset16 ? kUnset32 : value;
    }
    if (v >= kVersionFaceDoorOverlays) {
        for (int16_t& overlay : mDoorOverlays) {
            overlay = stream.readInt16();
        }
    }
    // Cleared first, so that a newer file, which has no such flag, leaves false behind.
    mHasLegacySections = false;
    if (v < kVersionFaceNoLegacySections) {
        mHasLegacySections = v < kVersionFaceLegacyFlagByte ? stream.readInt32() != 0 : stream.readUInt8() != 0;
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(24);
    }
    if (v >= kVersionFaceItemList) {
        const int32_t count = stream.readInt32();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A cabinet face holds a negative item count.");
        }
        // The count comes from the file, so it is checked against the least size of an item before
        // memory is taken for it.
        stream.checkCount(count, kStoredItemBytes);
        // The items are read into a separate vector, so an exception halfway leaves mSections as
        // it was. Until adoptSections runs they have no face and own their symbols themselves.
        std::vector<cabSectionSpec> items(static_cast<size_t>(count));
        for (cabSectionSpec& item : items) {
            item.read(stream);
        }
        mSections = std::move(items);
    } else if (mHasLegacySections && v >= kVersionCabinetNoConversion) {
        // This list sits in the face's own data; below kVersionCabinetNoConversion it is left to
        // convertAfterRead.
        LegacyItemList list;
        list.read(stream);
        for (int32_t slot = 0; slot < list.getFilledSlotRange(); ++slot) {
            // Empty slots are passed over and the order of the others is kept. takeAt hands the
            // item over, so it is deleted here once its content has moved out.
            if (cabSectionSpec* item = list.takeAt(slot)) {
                mSections.push_back(std::move(*item));
                delete item;
            }
        }
    }
    adoptSections();
    return stream;
}

// The version test is the reverse of the one for the inline list in read, so a face never gets its
// legacy list from both places.
void cabFaceSpec::convertAfterRead(pictIO& file)
{
    if (!mHasLegacySections || file.getVersion() >= kVersionCabinetNoConversion) {
        return;
    }
    LegacyItemList list;
    // If no list can be read, the face stays as read left it.
    if (!legacy_list::readNextRecordInto(file, kLegacyItemListType, list)) {
        return;
    }
    for (int32_t slot = 0; slot < list.getFilledSlotRange(); ++slot) {
        if (cabSectionSpec* item = list.takeAt(slot)) {
            mSections.push_back(std::move(*item));
            delete item;
        }
    }
    adoptSections();
}

// Writes one layout, the newest, without asking for the version: no legacy flag, no padding, a
// 32-bit mExtraLength3. Order and widths must match the newest branches of read.
baseIOStream& cabFaceSpec::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt16(mFaceType);
    stream.writeInt16(mExtraCode);
    stream.writeInt16(mLeftSeparation);
    stream.writeInt16(mRightSeparation);
    stream.writeInt16(mExtraLength1);
    stream.writeInt16(mExtraLength2);
    stream.writeInt32(mExtraLength3);
    for (int16_t overlay : mDoorOverlays) {
        stream.writeInt16(overlay);
    }
    stream.writeInt32(numSections());
    for (cabSectionSpec& item : mSections) {
        item.write(stream);
    }
    return stream;
}

// No code appears in two tests, so their order does not affect the result; a code added to one
// must not already be in another.
int32_t surfacePartGroup(int32_t code)
{
    auto in = [code](std::initializer_list<int32_t> codes) {
        for (int32_t c : codes) {
            if (c == code) {
                return true;
            }
        }
        return false;
    };
    // Both ends belong to the range, so 40 and 44 are in group 1.
    auto between = [code](int32_t low, int32_t high) { return code >= low && code <= high; };
    if (in({1, 4})) {
        return 4;
    }
    if (code == 9) {
        return 6;
    }
    if (code == 17) {
        return 5;
    }
    if (in({25, 26, 27})) {
        return 8;
    }
    if (code == 38) {
        return 11;
    }
    if (code == 39) {
        return 10;
    }
    if (in({51, 52, 53})) {
        return 2;
    }
    if (between(40, 44) || in({50, 84, 85, 107, 110, 111}) || between(114, 117)) {
        return 1;
    }
    if (between(29, 37) || in({65, 67, 68})) {
        return 9;
    }
    if (between(54, 61) || in({104, 106})) {
        return 3;
    }
    if (in({90, 113})) {
        return 7;
    }
    if (between(94, 98) || in({109, 112})) {
        return 14;
    }
    if (between(99, 103)) {
        return 13;
    }
    // Gaps between the ranges land here too: 105 lies between 103 and 106 but is in no test.
    return 15;
}
