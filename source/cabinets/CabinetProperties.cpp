// The 53 generic properties of a cabinet: their names, the values read,
// setting one from another cabinet's value, and copying a selection.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"

namespace {

// Indices run from 0 to 52 and are shared by the name strings, the getter, the setter and the rows
// of a selection. Moving or inserting a property means changing all of them together.
constexpr int32_t kCabinetPropertyCount = 53;
constexpr int kCabinetPropertyStrings = 2680;
// Symbol kind of fixtures that are no appliance or sink.
constexpr int32_t kNonApplianceFixture = 14;
// A door style of 2 together with a door symbol is reported as the symbol's id; every other style
// is reported as its complement.
constexpr int32_t kLibraryDoorStyle = 2;

void reportPropertyCheck(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("cabinet", line, -1, expression);
}

// The option bit each flag property stands for.
uint32_t propertyBit(int32_t index)
{
    // Zero can serve as the answer for "not a flag" because every listed property has a nonzero
    // bit. Getter and setter both use this table, so a flag needs no case in their switches.
    switch (index) {
    case 3:
        return 0x2;
    case 10:
        return 0x80;
    case 11:
        return 0x1;
    case 14:
        return 0x100;
    case 17:
        return 0x200000;
    case 27:
        return 0x20;
    case 28:
        return 0x40;
    case 29:
        return 0x400;
    case 31:
        return 0x8;
    default:
        return 0;
    }
}

// The hardware slot a property stands for, or -1.
int propertyPullSlot(int32_t index)
{
    if (index >= 40 && index <= 42) {
        return index - 40;
    }
    // The six slots come from two separate index ranges: 40 to 42 are slots 0 to 2, and 49 to 51
    // are slots 3 to 5.
    if (index >= 49 && index <= 51) {
        return index - 46;
    }
    return -1;
}

} // namespace

int32_t cabinet::librarySymbolId(const baseSymbol& symbol)
{
    // A stable number from the symbol's name: FNV-1a, kept positive.
    uint32_t hash = 2166136261U;
    // Reading the bytes as unsigned keeps characters above 127 from being sign-extended, which
    // would alter the upper bits of the hash.
    for (const unsigned char c : symbol.getSymbolName()) {
        hash = (hash ^ c) * 16777619U;
    }
    // Clearing the top bit keeps ids at zero or above. Door and pull properties rely on this,
    // since their negative values stand for built-in kinds. Symbols with the same name get the
    // same id.
    return static_cast<int32_t>(hash & 0x7FFFFFFF);
}

std::vector<std::string> cabinet::getGenericPropertyNames()
{
    std::vector<std::string> names;
    loadStringList(kCabinetPropertyStrings, kCabinetPropertyCount, ',', names);
    return names;
}

GenPropList* cabinet::getGenericPropertyList(edit& controller)
{
    return buildGenPropList(&controller, kCabinetPropertyStrings, kCabinetPropertyCount, nullptr);
}

// Packs two meanings into one number: zero or above is the id of a library symbol, below zero is
// the complement of a kind. A slot with the library kind but no symbol also reports its kind.
int32_t cabinet::getPullPropertyValue(int slot) const
{
    if (slot < 0 || slot >= cPullCount) {
        reportPropertyCheck(__LINE__, "ii >= 0 && ii < cPullCount");
        return 0;
    }
    const int16_t kind = mPullKinds[size_t(slot)];
    const baseSymbol* symbol = getPullSymbol(slot);
    if (kind == getLibraryPullKind(slot) && symbol != nullptr) {
        return librarySymbolId(*symbol);
    }
    // Kind 0 becomes -1 and kind 3 becomes -4, so even kind 0 cannot be mistaken for a symbol id.
    // setPullFromProperty undoes this with the same operator.
    return ~static_cast<int32_t>(kind);
}

// The value is reset first, so a bad index leaves an empty GenProp and not the caller's old
// content. Flags and pulls are answered before the switch, which therefore has no cases for them.
void cabinet::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    value = GenProp();
    if (index < 0 || index >= kCabinetPropertyCount) {
        reportPropertyCheck(__LINE__, "false");
        return;
    }
    if (const uint32_t bit = propertyBit(index); bit != 0) {
        value.setLong(hasOption(bit) ? 1 : 0);
        return;
    }
    if (const int slot = propertyPullSlot(index); slot >= 0) {
        value.setLong(getPullPropertyValue(slot));
        return;
    }
    // Materials held by the door, the drawer or the first sub-object are read only while the
    // cabinet is on a floor plan.
    const bool inFloor = mPlan != nullptr && mPlan->getPlanPtr() != nullptr;
    switch (index) {
    case 0:
        value.setLong(mKind);
        break;
    case 1:
        value.setLong(mShapeClass);
        break;
    case 2:
        value.setLong(static_cast<int32_t>(std::lround(mCornerSize)));
        break;
    case 4:
        value.setLong(mWidth);
        break;
    case 5:
        // The depth is kept as the length of a line and has to be converted to whole steps. With
        // 16 subdivisions a length of 24.03 gives 384.48, which is reported as 384.
        value.setLong(static_cast<int32_t>(std::lround(mDepthLine.getLength() * gLengthSubdivisions)));
        break;
    case 6:
        value.setLong(mTopHeight - mBottomHeight);
        break;
    case 7:
        value.setLong(mBottomHeight);
        break;
    case 8:
        value.setLong(mCountertopThickness);
        break;
    case 9:
        value.setLong(mCountertopOverhang);
        break;
    case 12:
        value.setLong(mBacksplashHeight);
        break;
    case 13:
        // The stored number is passed on unresolved, so a cabinet set to kDefault32 hands on the
        // default marker itself.
        value.setLong(mBacksplashThickness);
        break;
    case 15:
        value.setLong(mToeKickHeight);
        break;
    case 16:
        value.setLong(mToeKickDepth);
        break;
    case 18:
        value.setLong(mRoomIndex);
        break;
    case 19:
        value.setLong(getFrontSummary().drawerCount);
        break;
    case 20:
        value.setLong(getFrontSummary().doubleDrawerCount != 0 ? 1 : 0);
        break;
    case 21:
        value.setLong(getFrontSummary().doorCount != 0 ? 1 : 0);
        break;
    case 22: {
        const baseSymbol* door = getDoorSymbol();
        value.setLong(mDoorStyle == kLibraryDoorStyle && door != nullptr ? librarySymbolId(*door) : ~mDoorStyle);
        break;
    }
    case 23:
    case 24:
    case 25:
        // Properties 23, 24 and 25 ask whether the front's special value is 1, 2 or 3, so at most
        // one of them reads 1.
        value.setLong(getFrontSummary().special == index - 22 ? 1 : 0);
        break;
    case 26:
        value.setLong(getFaceType(2));
        break;
    case 30:
        value.setLong(mBevelAmount);
        break;
    case 32: {
        const baseSymbol* fixture = getFixtureSymbol();
        value.setLong(fixture != nullptr && fixture->getSubtype() != kNonApplianceFixture ? 1 : 0);
        break;
    }
    case 33:
        value.setLong(mMaterialNumbers[0]);
        break;
    case 34:
        value.setLong(mMaterialNumbers[1]);
        break;
    case 35:
        // The property order does not follow the array: 35 and 36 use entries 4 and 5, while entry
        // 2 belongs to property 37.
        value.setLong(mMaterialNumbers[4]);
        break;
    case 36:
        value.setLong(mMaterialNumbers[5]);
        break;
    case 37: {
        const baseSymbol* drawer = getDrawerSymbol();
        value.setLong(drawer != nullptr && inFloor ? drawer->getMaterialNumber(0) : mMaterialNumbers[2]);
        break;
    }
    case 38:
    case 39: {
        const baseSymbol* door = getDoorSymbol();
        // -1 means there is no material to report. The setter skips negative numbers here, so
        // copying it does not disturb the target's door.
        value.setLong(door != nullptr && inFloor ? door->getMaterialNumber(index - 38) : -1);
        break;
    }
    case 43:
    case 44:
    case 45:
        value.setLong(mPullPositions[size_t(index - 43)]);
        break;
    case 46:
        // The value gets its own array, and a cabinet without sub-objects reports an empty one.
        // setMoldings turns an empty array back into no list.
        value.setObjects(mSubObjects != nullptr ? mSubObjects->clone() : std::make_unique<SparsePtrArray<lobject*>>());
        break;
    case 47: {
        const lobject* first = mSubObjects != nullptr ? mSubObjects->getAt(0) : nullptr;
        value.setLong(first != nullptr && inFloor ? first->getMaterialNumber(0) : -1);
        break;
    }
    case 48: {
        const cabFaceSpec* front = getCabFace(3);
        // The value owns a copy of the front, so it stays usable when the cabinet's front is
        // replaced.
        value.setLObject(front != nullptr ? std::unique_ptr<lobject>(new cabFaceSpec(*front)) : nullptr);
        break;
    }
    case 52:
        value.setLong(mFlatCornerWidth);
        break;
    default:
        break;
    }
}

void cabinet::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    // Without a source cabinet, door and pull values that are symbol ids have no effect; the
    // negative codes for built-in kinds still work.
    setGenericPropertyValue(nullptr, index, value);
}

// Does nothing when the cabinet cannot be resized. Properties without a case, such as the corner
// size, the room index and the drawer count, are ignored without a report.
void cabinet::setGenericPropertyValue(const lobject* source, int32_t index, const GenProp& value)
{
    if (!canResize()) {
        return;
    }
    if (index < 0 || index >= kCabinetPropertyCount) {
        reportPropertyCheck(__LINE__, "false");
        return;
    }
    // Values of another type become 0 here. The molding and front cases therefore check the type
    // themselves and read the value directly.
    const int32_t v = value.getType() == gpLONG ? value.getLong() : 0;
    const auto* from = dynamic_cast<const cabinet*>(source);
    if (const uint32_t bit = propertyBit(index); bit != 0) {
        mOptionFlags = v != 0 ? (mOptionFlags | bit) : (mOptionFlags & ~bit);
        return;
    }
    if (const int slot = propertyPullSlot(index); slot >= 0) {
        setPullFromProperty(slot, v, from);
        return;
    }
    switch (index) {
    case 0:
        mKind = static_cast<uint8_t>(v);
        break;
    case 1:
        mShapeClass = static_cast<uint8_t>(v);
        // The number is stored unchecked, so the shape class is validated straight after.
        validateShapeClass();
        break;
    case 4:
        mWidth = v;
        break;
    case 5:
        setRawDepth(v * gFineIncrement);
        break;
    case 6:
        mTopHeight = static_cast<int16_t>(v + mBottomHeight);
        invalidateOutline();
        break;
    case 7:
        mBottomHeight = v;
        invalidateOutline();
        break;
    case 8:
        mCountertopThickness = static_cast<int16_t>(v);
        break;
    case 9:
        mCountertopOverhang = static_cast<int16_t>(v);
        break;
    case 12:
        mBacksplashHeight = v;
        break;
    case 13:
        mBacksplashThickness = v;
        break;
    case 15:
        mToeKickHeight = static_cast<int16_t>(v);
        break;
    case 16:
        mToeKickDepth = static_cast<int16_t>(v);
        break;
    case 22:
        setDoorStyleFromProperty(v, from);
        break;
    case 26:
        setFaceType(2, static_cast<int16_t>(v));
        break;
    case 30:
        // A value with bit 15 set, as small negative numbers have, becomes 0, and the rest is
        // capped at 3 inches. With 16 steps to the inch, 60 becomes 48 and -5 becomes 0.
        mBevelAmount = (v & 0x8000) != 0 ? int16_t(0) : static_cast<int16_t>(std::min<int32_t>(v, 3 * gStepsPerInch));
        break;
    case 33:
        mMaterialNumbers[0] = static_cast<int16_t>(v);
        break;
    case 34:
        mMaterialNumbers[1] = static_cast<int16_t>(v);
        break;
    case 35:
        mMaterialNumbers[4] = static_cast<int16_t>(v);
        break;
    case 36:
        mMaterialNumbers[5] = static_cast<int16_t>(v);
        break;
    case 37:
        // A drawer symbol carries its own material, so the cabinet's entry 2 is written only when
        // there is no such symbol.
        if (baseSymbol* drawer = getDrawerSymbol()) {
            drawer->setMaterialNumber(0, static_cast<int16_t>(v));
        } else {
            mMaterialNumbers[2] = static_cast<int16_t>(v);
        }
        break;
    case 38:
    case 39:
        if (baseSymbol* door = getDoorSymbol(); door != nullptr && v >= 0) {
            door->setMaterialNumber(index - 38, static_cast<int16_t>(v));
        }
        break;
    case 43:
    case 44:
    case 45:
        mPullPositions[size_t(index - 43)] = static_cast<int16_t>(v);
        break;
    case 46:
        if (value.getType() == gpPOINTER) {
            setMoldings(value.getObjects());
        }
        break;
    case 47:
        if (lobject* first = mSubObjects != nullptr ? mSubObjects->getAt(0) : nullptr; first != nullptr && v >= 0) {
            first->setMaterialNumber(0, static_cast<int16_t>(v));
        }
        break;
    case 48:
        if (const auto* face = value.getType() == gpLOBJECT ? dynamic_cast<const cabFaceSpec*>(value.getLObject())
                                                            : nullptr) {
            // The front is copied because the value keeps its own. The faces are then updated for
            // side 3, whose specification has just been replaced.
            setCabFace(3, new cabFaceSpec(*face));
            updateFaces(3);
        }
        break;
    case 52:
        mFlatCornerWidth = static_cast<int16_t>(v);
        break;
    default:
        // The read-only properties.
        break;
    }
}

void cabinet::setMoldings(const SparsePtrArray<lobject*>* moldings)
{
    // Being handed the cabinet's own list changes nothing, which avoids replacing the list with a
    // clone of itself. Other lists are cloned, so the caller keeps its own.
    if (moldings == mSubObjects.get()) {
        return;
    }
    if (moldings == nullptr || moldings->size() == 0) {
        setSubObjects(nullptr);
        return;
    }
    setSubObjects(moldings->clone());
}

// The sign tells the two encodings apart: -1 sets style 0 and -3 sets style 2, while zero or above
// is a symbol id. An id cannot be turned back into a symbol, so the door is cloned from the source
// cabinet.
void cabinet::setDoorStyleFromProperty(int32_t value, const cabinet* source)
{
    if (value < 0) {
        mDoorStyle = ~value;
        return;
    }
    const baseSymbol* door = source != nullptr ? source->getDoorSymbol() : nullptr;
    // The ids must match, so a value that did not come from this source's door leaves door and
    // style unchanged.
    if (door != nullptr && librarySymbolId(*door) == value) {
        setDoorSymbol(static_cast<baseSymbol*>(door->clone()));
        mDoorStyle = kLibraryDoorStyle;
    }
}

// Works like the door style, but for one slot: -1 stores kind 0, -4 stores kind 3, and an id needs
// a source whose symbol in the same slot matches.
void cabinet::setPullFromProperty(int slot, int32_t value, const cabinet* source)
{
    if (slot < 0 || slot >= cPullCount) {
        return;
    }
    if (value < 0) {
        mPullKinds[size_t(slot)] = static_cast<int16_t>(~value);
        return;
    }
    const baseSymbol* symbol = source != nullptr ? source->getPullSymbol(slot) : nullptr;
    if (symbol != nullptr && librarySymbolId(*symbol) == value) {
        setPullSymbol(slot, static_cast<baseSymbol*>(symbol->clone()));
        // Symbol and library kind have to be set together, because getPullPropertyValue reports
        // the id only when both are present.
        mPullKinds[size_t(slot)] = getLibraryPullKind(slot);
    }
}

// False means the source is no cabinet or its kind is refused, and nothing has been copied by
// then. True is also returned when no checked property differed.
bool cabinet::copyGenericProperties(const GenPropList& selection, const lobject* source)
{
    const auto* from = dynamic_cast<const cabinet*>(source);
    if (from == nullptr) {
        return false;
    }
    const bool kindSelected = selection.size() > 0 && selection.getEntry(0).checked;
    // The refusal needs the kind row to be checked. If it is unchecked, other properties can still
    // be copied between cabinets of different kinds.
    if (from->mKind <= kWall && kindSelected && from->mKind != mKind) {
        return false;
    }
    bool changed = false;
    for (size_t i = 0; i < selection.size() && i < size_t(kCabinetPropertyCount); ++i) {
        if (!selection.getEntry(i).checked) {
            continue;
        }
        GenProp mine;
        GenProp theirs;
        // Both sides are read through the same getter, so they are compared in the encoded form
        // that the setter accepts.
        getGenericPropertyValue(static_cast<int32_t>(i), mine);
        from->getGenericPropertyValue(static_cast<int32_t>(i), theirs);
        bool differ = false;
        if (i == 48) {
            // Front faces compare by their own test.
            const cabFaceSpec* a = getCabFace(3);
            const cabFaceSpec* b = from->getCabFace(3);
            // The first test settles the case where just one front exists. Past it, a non-null a
            // means b is non-null too, so b can be dereferenced.
            differ = (a == nullptr) != (b == nullptr) || (a != nullptr && !a->equals(*b));
        } else {
            differ = mine.differs(theirs);
        }
        if (differ) {
            // The source goes along with the value because door and pull ids can only be resolved
            // from its symbols.
            setGenericPropertyValue(from, static_cast<int32_t>(i), theirs);
            changed = true;
        }
    }
    if (changed) {
        // The outline is invalidated once after the loop, since most cases of the setter do not do
        // it themselves.
        invalidateOutline();
    }
    return true;
}
