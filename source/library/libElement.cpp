/*
 * Implements the elements of a library tree, their folders and the small drawing record of a
 * symbol, with their stored form. Elements refer to each other by bare pointers: a parent lists
 * its children, and a child points back only when it was attached. Reading follows the stream's
 * version and accepts several older layouts, while writing produces the newest one alone, so the
 * newest branches of read() must mirror write() field by field. A folder stores just the number of
 * its children; attaching the children themselves is left to the caller.
 */
#include "library/libElement.h"

#include <algorithm>
#include <array>
#include <set>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/Visitor.h"
#include "symbols/SymbolSet.h"

namespace {

// Names of the oldest records: a fixed field, cut at its first zero byte.
constexpr size_t kLegacyLibraryNameField = 63;
// Bytes skipped after the name in records older than kVersionLibraryElementUnpadded; the fields
// that follow would be misread without the skip.
constexpr size_t kLibraryElementLegacyPad = 22;

} // namespace

libElement::libElement(bool isItem, int32_t kind) : mKind(kind), mMetric(gUseMetric != 0), mIsItem(isItem) {}

// The symbol data is copied in depth, since each element owns its own. The parent pointer is taken
// over although that parent does not list the copy, and the children are not copied here;
// libFolder's copy constructor clones them.
libElement::libElement(const libElement& other)
    : lobject(other),
      mName(other.mName),
      mCopyright(other.mCopyright),
      mParent(other.mParent),
      mKind(other.mKind),
      mMetric(other.mMetric),
      mIsItem(other.mIsItem),
      mSpareFlag(other.mSpareFlag),
      mSymbolData(other.mSymbolData != nullptr ? std::make_unique<SymbolSet>(*other.mSymbolData) : nullptr),
      mProductSet(other.mProductSet)
{
}

libElement::~libElement() = default;

std::string libElement::getName(bool) const
{
    return mName;
}

bool libElement::setName(const std::string& name)
{
    mName = name;
    return true;
}

std::unique_ptr<SymbolSet> libElement::takeSymbolData()
{
    return std::move(mSymbolData);
}

void libElement::setSymbolData(std::unique_ptr<SymbolSet> data)
{
    // An empty set is dropped, so a null pointer is the one form of having no symbol data and
    // write() stores a 0 byte for it.
    if (data != nullptr && data->isEmpty()) {
        data.reset();
    }
    mSymbolData = std::move(data);
}

// With attach false the child is listed here but keeps its present parent. Duplicates are not
// checked: a child added twice is listed twice.
void libElement::addChild(libElement* child, bool attach)
{
    if (child == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "child != NULL");
        return;
    }
    if (attach) {
        child->mParent = this;
    }
    mChildren.push_back(child);
}

// Takes out the first matching entry only. The child is not deleted and its parent pointer stays
// as it was; an unknown child is ignored.
void libElement::removeChild(libElement* child)
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end()) {
        mChildren.erase(found);
    }
}

void libElement::makeNameUnique()
{
    if (mParent == nullptr) {
        return;
    }
    std::set<std::string> names;
    for (const libElement* sibling : mParent->mChildren) {
        if (sibling != nullptr) {
            names.insert(sibling->getName(false));
        }
    }
    std::string name = getName(false);
    int counter = 0;
    // The suffixes add up: if Door and Door_1 are taken, Door becomes Door_1 and then Door_1_2.
    // The loop ends because the name grows with each pass.
    while (names.count(name) != 0) {
        name += "_" + std::to_string(++counter);
    }
    setName(name);
}

baseIOStream& libElement::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    if (v >= kVersionLibraryKindStored) {
        int32_t kind = stream.readInt32();
        // Older records counted the kinds above 12 one higher: 13 is read as 12 and 20 as 19,
        // while 12 and below stay.
        if (v < kVersionLibraryKindsRenumbered && kind > 12) {
            --kind;
        }
        mKind = kind;
    }
    if (v >= kVersionLibraryNameCounted) {
        mName = stream.readString();
    } else {
        std::array<char, kLegacyLibraryNameField> field{};
        stream.readBytes(field.data(), field.size());
        // The last byte is forced to zero, so a field filled to its end cannot run past the array;
        // at most 62 characters remain.
        field.back() = '\0';
        mName = std::string(field.data());
    }
    if (v < kVersionLibraryElementUnpadded) {
        stream.skip(kLibraryElementLegacyPad);
    }
    mIsItem = stream.readUInt8() != 0;
    mSpareFlag = stream.readUInt8() != 0;
    if (v >= kVersionLibraryCopyright) {
        mCopyright = stream.readString();
    }
    if (v >= kVersionLibraryMetric) {
        mMetric = stream.readBool();
    }
    if (v >= kVersionLibrarySymbolData) {
        const uint8_t present = stream.readUInt8();
        mSymbolData.reset();
        if (present == 1) {
            auto data = std::make_unique<SymbolSet>();
            data->read(stream);
            setSymbolData(std::move(data));
        }
    }
    if (v >= kVersionLibraryProductSet) {
        mProductSet = readProductSetBytes(stream);
    } else if (v >= kVersionLibraryProductWord) {
        // The word's bit 0 was no product; bit i now holds what bit i + 1 held.
        mProductSet = ProductSet(stream.readUInt32()) >> 1;
    }
    return stream;
}

bool libElement::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<libElement, lobject>(*this, visitor);
}

bool libElement::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<libElement, lobject>(*this, visitor);
}

// No version is consulted here. A new field therefore needs a version constant and a matching
// branch in read(), or existing records can no longer be read.
baseIOStream& libElement::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt32(mKind);
    stream.writeString(mName);
    stream.writeUInt8(mIsItem ? 1 : 0);
    stream.writeUInt8(mSpareFlag ? 1 : 0);
    stream.writeString(mCopyright);
    stream.writeBool(mMetric);
    stream.writeUInt8(mSymbolData != nullptr ? 1 : 0);
    if (mSymbolData != nullptr) {
        mSymbolData->write(stream);
    }
    writeProductSetBytes(stream, mProductSet);
    return stream;
}

std::bitset<128> readProductSetBytes(baseIOStream& stream)
{
    std::array<uint8_t, 16> bytes{};
    stream.readBytes(bytes.data(), bytes.size());
    std::bitset<128> set;
    for (size_t i = 0; i < 128; ++i) {
        // Bits are packed from the lowest up: product 10 sits in byte 1 (10 / 8) at bit 2 (10 %
        // 8), mask 4. writeProductSetBytes() uses the same layout.
        set[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    }
    return set;
}

void writeProductSetBytes(baseIOStream& stream, const std::bitset<128>& set)
{
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < 128; ++i) {
        if (set[i]) {
            bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (1u << (i % 8)));
        }
    }
    stream.writeBytes(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------------------

void cloneChildrenInto(const libElement& source, libElement& folder)
{
    for (const libElement* child : source.getChildren()) {
        if (child != nullptr) {
            // Attaching sets the clone's parent to the new folder; a copied element would
            // otherwise still point to the source folder.
            folder.addChild(static_cast<libElement*>(child->clone()), true);
        }
    }
}

int32_t folderCountToWrite(const libElement& folder, int32_t storedCount)
{
    // Listed children take precedence over the stored number: with 5 stored and none listed yet, 5
    // is written; with 3 listed, 3 is.
    return folder.getChildren().empty() ? storedCount : static_cast<int32_t>(folder.getChildren().size());
}

libFolder::libFolder(const libFolder& other)
    : libElement(other), mChildCount(static_cast<int32_t>(other.getChildren().size()))
{
    cloneChildrenInto(other, *this);
}

baseIOStream& libFolder::read(baseIOStream& stream)
{
    libElement::read(stream);
    // Only the number is read; the list of children stays untouched until addChild() is called for
    // them.
    mChildCount = stream.readInt32();
    return stream;
}

baseIOStream& libFolder::write(baseIOStream& stream)
{
    libElement::write(stream);
    stream.writeInt32(folderCountToWrite(*this, mChildCount));
    return stream;
}

// ---------------------------------------------------------------------------

void libSymbolDrawInfo::read(baseIOStream& stream)
{
    // The fields have no version of their own, so order and widths must stay equal to those in
    // write(); changing either side alone shifts whatever follows in the stream.
    lineCount = stream.readInt32();
    plotDivisor = stream.readInt16();
    plotScale = stream.readFloat();
    extra = stream.readInt16();
}

void libSymbolDrawInfo::write(baseIOStream& stream) const
{
    stream.writeInt32(lineCount);
    stream.writeInt16(plotDivisor);
    stream.writeFloat(plotScale);
    stream.writeInt16(extra);
}
