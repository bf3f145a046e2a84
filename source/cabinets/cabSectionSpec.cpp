/*
 * Holds one item of a cabinet face: its kind, height, shelves and the links to a door symbol and
 * an appliance symbol, with the copying, moving, loading and saving these need. A link has an
 * owner, which symbolOwner picks: the cabinet when the item's face has one, otherwise the item
 * itself. Since an item can thus own its symbols and items move about inside a vector, copies,
 * moves and setters set the owner again before a symbol goes into the link. A face calls setFace
 * after changing its list, which renews both the back pointer and the owners.
 */
#include "cabinets/cabSectionSpec.h"

#include <climits>
#include <utility>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr const char* kSectionSource = "source/cabSectionSpec";
// A symbol handed to an item of a kind that carries none.
constexpr long long kSectionSymbolKind = 314009847;
// The stored bytes of one shelf.
constexpr size_t kStoredShelfBytes = 32;
// Has to stay equal to cabFaceSpec::cfAPPLIANCE.
constexpr int16_t kSectionAppliance = 15;

} // namespace

cabSectionSpec::cabSectionSpec()
{
    mDoorSymbol.setOwner(this);
    mApplianceSymbol.setOwner(this);
}

// mFace is already set when the body runs, so symbolOwner can reach the cabinet through the face.
cabSectionSpec::cabSectionSpec(cabFaceSpec* face, int16_t type, int32_t size) : mType(type), mSize(size), mFace(face)
{
    mDoorSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setOwner(symbolOwner());
}

// Keeps the source's face pointer, so a copy meant for another face needs setFace. The symbols are
// cloned and the source keeps its own, which makes a copy dearer than a move.
cabSectionSpec::cabSectionSpec(const cabSectionSpec& other)
    : lobject(other), mType(other.mType), mSize(other.mSize), mReserved(other.mReserved), mFace(other.mFace),
      mShelves(other.mShelves), mFlags(other.mFlags)
{
    mDoorSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setOwner(symbolOwner());
    mDoorSymbol.cloneFrom(other.mDoorSymbol);
    mApplianceSymbol.cloneFrom(other.mApplianceSymbol);
}

cabSectionSpec& cabSectionSpec::operator=(const cabSectionSpec& other)
{
    if (this == &other) {
        return *this;
    }
    mType = other.mType;
    mSize = other.mSize;
    mReserved = other.mReserved;
    mFace = other.mFace;
    mShelves = other.mShelves;
    mFlags = other.mFlags;
    // The old symbols are let go while the links still have their old owner; only then does the
    // owner change to suit the new face.
    mDoorSymbol.setTarget(nullptr);
    mApplianceSymbol.setTarget(nullptr);
    mDoorSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setOwner(symbolOwner());
    mDoorSymbol.cloneFrom(other.mDoorSymbol);
    mApplianceSymbol.cloneFrom(other.mApplianceSymbol);
    return *this;
}

// Being noexcept lets std::vector move items when it grows, instead of copying them and cloning
// their symbols.
cabSectionSpec::cabSectionSpec(cabSectionSpec&& other) noexcept
    : lobject(other), mType(other.mType), mSize(other.mSize), mReserved(other.mReserved), mFace(other.mFace),
      mShelves(std::move(other.mShelves)), mFlags(other.mFlags)
{
    mDoorSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setOwner(symbolOwner());
    mDoorSymbol.setTarget(other.mDoorSymbol.releaseTarget());
    mApplianceSymbol.setTarget(other.mApplianceSymbol.releaseTarget());
}

cabSectionSpec& cabSectionSpec::operator=(cabSectionSpec&& other) noexcept
{
    // Without this test the shelves would be moved onto themselves, which leaves a vector with
    // unspecified content.
    if (this == &other) {
        return *this;
    }
    mType = other.mType;
    mSize = other.mSize;
    mReserved = other.mReserved;
    mFace = other.mFace;
    mShelves = std::move(other.mShelves);
    mFlags = other.mFlags;
    mDoorSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setOwner(symbolOwner());
    // The symbol passes from link to link without being cloned, so the source is left without it.
    mDoorSymbol.setTarget(other.mDoorSymbol.releaseTarget());
    mApplianceSymbol.setTarget(other.mApplianceSymbol.releaseTarget());
    return *this;
}

cabSectionSpec::~cabSectionSpec() = default;

// The answer holds for the moment of the call only. A link keeps the owner it was given, so a
// change of face or cabinet must be followed by reattachSymbols.
lobject* cabSectionSpec::symbolOwner()
{
    cabinet* owner = mFace != nullptr ? mFace->getOwnerCabinet() : nullptr;
    return owner != nullptr ? static_cast<lobject*>(owner) : static_cast<lobject*>(this);
}

// mFace has to change first, because reattachSymbols finds the new owner through it.
void cabSectionSpec::setFace(cabFaceSpec* face)
{
    mFace = face;
    reattachSymbols();
}

void cabSectionSpec::reattachSymbols()
{
    // Each symbol is taken out before the owner changes and put back afterwards, so setTarget runs
    // with the new owner in place.
    for (SymbolLink* link : {&mDoorSymbol, &mApplianceSymbol}) {
        lobject* symbol = link->releaseTarget();
        link->setOwner(symbolOwner());
        link->setTarget(symbol);
    }
}

// The link hands back a plain lobject. The cast is unchecked and relies on only a baseSymbol ever
// being put in.
baseSymbol* cabSectionSpec::getDoorSymbol() const
{
    return static_cast<baseSymbol*>(mDoorSymbol.getTarget());
}

baseSymbol* cabSectionSpec::getApplianceSymbol() const
{
    return static_cast<baseSymbol*>(mApplianceSymbol.getTarget());
}

// A kind from 1 to 18 that carries no symbol is reported, yet the symbol is stored all the same,
// unlike in cabFaceSpec::setSectionSymbol. Null raises no report, and neither does a kind outside
// that range.
void cabSectionSpec::setDoorSymbol(baseSymbol* symbol)
{
    if (symbol != nullptr && mType >= 1 && mType <= 18 && !hasSymbolKind(mType)) {
        reportInternalError(kSectionSource, __LINE__, kSectionSymbolKind);
    }
    mDoorSymbol.setOwner(symbolOwner());
    mDoorSymbol.setTarget(symbol);
}

void cabSectionSpec::setApplianceSymbol(baseSymbol* symbol)
{
    if (symbol != nullptr && mType != kSectionAppliance) {
        reportInternalError(kSectionSource, __LINE__, kSectionSymbolKind);
    }
    mApplianceSymbol.setOwner(symbolOwner());
    mApplianceSymbol.setTarget(symbol);
}

// Door first, then appliance, whatever the kind; empty links add nothing. The links keep the
// symbols, so the caller must not delete them.
void cabSectionSpec::collectSymbols(std::vector<baseSymbol*>& symbols) const
{
    if (baseSymbol* door = getDoorSymbol()) {
        symbols.push_back(door);
    }
    if (baseSymbol* appliance = getApplianceSymbol()) {
        symbols.push_back(appliance);
    }
}

// Changes its own bit and leaves the others. The cast is there because the bit operators work in
// int.
void cabSectionSpec::setAutomaticShelves(bool on)
{
    mFlags = static_cast<uint8_t>(on ? (mFlags | kAutomaticShelves) : (mFlags & ~kAutomaticShelves));
}

void cabSectionSpec::setEvenlySpaced(bool on)
{
    mFlags = static_cast<uint8_t>(on ? (mFlags | kEvenlySpaced) : (mFlags & ~kEvenlySpaced));
}

// -1 when the item has no face or the face has no cabinet.
int32_t cabSectionSpec::getRoomNumber() const
{
    return mFace != nullptr ? mFace->getRoomIndex() : -1;
}

void cabSectionSpec::convertUnits(bool toMetric)
{
    mSize = convertLength32(toMetric, mSize);
}

// Two missing symbols match, one missing does not. The face is not compared, and of the flags only
// the two lowest bits count, so 5 and 1 are equal.
bool cabSectionSpec::equals(const cabSectionSpec& other) const
{
    auto sameSymbol = [](const baseSymbol* a, const baseSymbol* b) {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        return a->isSameSymbol(*b);
    };
    return mType == other.mType && mSize == other.mSize && mReserved == other.mReserved &&
           sameSymbol(getDoorSymbol(), other.getDoorSymbol()) &&
           sameSymbol(getApplianceSymbol(), other.getApplianceSymbol()) && mShelves == other.mShelves &&
           (mFlags & 3) == (other.mFlags & 3);
}

baseIOStream& cabSectionSpec::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    mType = stream.readInt16();
    if (v >= kVersionCabinetHeightsWide) {
        mSize = stream.readInt32();
    } else {
        const int16_t size = stream.readInt16();
        // Old files mark an inherited height with 32766, which becomes INT_MAX so that
        // getSectionSize recognises it; 720 stays 720.
        mSize = size == 32766 ? INT_MAX : size;
    }
    mReserved = stream.readInt16();
    // These values and the two below are read and dropped only to bring the stream to the next
    // field in use.
    if (v < kVersionSectionSpareGone) {
        for (int k = 0; k < 3; ++k) {
            stream.readInt16();
        }
    }
    if (v < kVersionSectionSymbols) {
        stream.readInt32();
        stream.readInt32();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(10);
    }
    if (v >= kVersionSectionSymbols) {
        // mType must be read by now, as both setters check the symbol against the kind.
        setDoorSymbol(baseSymbol::readOptionalUntagged(stream));
        setApplianceSymbol(baseSymbol::readOptionalUntagged(stream));
    }
    if (v >= kVersionSectionShelves) {
        const int32_t count = stream.readInt32();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A cabinet face item holds a negative shelf count.");
        }
        // Checked before the vector is sized, since the count comes from the file.
        stream.checkCount(count, kStoredShelfBytes);
        std::vector<CabinetShelf> shelves(static_cast<size_t>(count));
        for (CabinetShelf& shelf : shelves) {
            shelf.read(stream);
        }
        mShelves = std::move(shelves);
        setAutomaticShelves(stream.readUInt8() != 0);
        setEvenlySpaced(stream.readUInt8() != 0);
    } else {
        // Older items kept no shelves: openings and the old kind 0 (an open
        // item with shelves) get the standard shelves, old kind 13 became a
        // right door.
        if (mType == 0) {
            // The kind is changed before the shelves are made, so makeStandardShelves is handed an
            // opening. Only kind 0 gets shelves here.
            mType = 1;
            cabinet_shelves::makeStandardShelves(*this);
        } else if (mType == 1) {
            // An item stored as an opening gets no shelves made; its automatic shelves are just
            // switched off.
            setAutomaticShelves(false);
        } else if (mType == 13) {
            // 9 is cabFaceSpec::cfAUTORIGHTDOOR.
            mType = 9;
            setAutomaticShelves(false);
        }
    }
    return stream;
}

// Writes the newest layout only, in the order read expects.
baseIOStream& cabSectionSpec::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt16(mType);
    // The raw size is stored, not the effective one, so a rail with INT_MAX goes on following its
    // cabinet after loading.
    stream.writeInt32(mSize);
    stream.writeInt16(mReserved);
    baseSymbol::writeOptionalUntagged(stream, getDoorSymbol());
    baseSymbol::writeOptionalUntagged(stream, getApplianceSymbol());
    stream.writeInt32(static_cast<int32_t>(mShelves.size()));
    for (CabinetShelf& shelf : mShelves) {
        shelf.write(stream);
    }
    // Each flag gets a byte of its own, so any other bits of mFlags are not saved.
    stream.writeUInt8(hasAutomaticShelves() ? 1 : 0);
    stream.writeUInt8(isEvenlySpaced() ? 1 : 0);
    return stream;
}
