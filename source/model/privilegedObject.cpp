#include "model/privilegedObject.h"

#include "shell/StringTable.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/lobject.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include <set>
#include <vector>

namespace {

// The smallest stored keyword: a length and the terminating zero byte.
constexpr size_t kMinStoredStringBytes = 4 + 1;

} // namespace

void sizeFormat::read(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionSizeFormat) {
        return;
    }
    // The stored order is kind, prefix, suffix, flags, which differs from the order of the
    // members; write keeps the same order.
    mKind = stream.readInt32();
    mPrefix = stream.readString();
    mSuffix = stream.readString();
    mFlags = stream.readInt32();
}

void sizeFormat::write(baseIOStream& stream) const
{
    stream.writeInt32(mKind);
    stream.writeString(mPrefix);
    stream.writeString(mSuffix);
    stream.writeInt32(mFlags);
}

std::string sizeFormat::makeText(const lobject* object) const
{
    if (object == nullptr) {
        getMessagingSystem().assertionFailed("matSize", 118, -1, "obj != NULL");
        return {};
    }
    struct Dimension {
        double value;
        const char* letter;
    };
    const Dimension width{object->materialWidth(), "W"};
    const Dimension depth{object->materialDepth(), "D"};
    const Dimension height{object->materialHeight(), "H"};
    std::vector<Dimension> shown;
    // The kind picks the dimensions and their order. Kind 5 with lengths formatted as 24 and 36
    // gives "24x36", or "24W36H" when kLetters is set, since the letters then take the place of
    // the "x".
    switch (mKind) {
    case 1: shown = {width}; break;
    case 2: shown = {depth}; break;
    case 3: shown = {height}; break;
    case 4: shown = {width, depth}; break;
    case 5: shown = {width, height}; break;
    case 6: shown = {depth, height}; break;
    case 7: shown = {width, depth, height}; break;
    default: break;
    }
    const bool letters = (mFlags & kLetters) != 0;
    std::string text;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0 && !letters) {
            text += "x";
        }
        text += formatDisplayLength(shown[i].value);
        if (letters) {
            text += shown[i].letter;
        }
    }
    // Both texts follow the dimensions, the suffix first, each after a space. They are added even
    // when the kind shows no dimension.
    if ((mFlags & kAppendSuffix) != 0 && !mSuffix.empty()) {
        text += " " + mSuffix;
    }
    if ((mFlags & kAppendPrefix) != 0 && !mPrefix.empty()) {
        text += " " + mPrefix;
    }
    return text;
}

std::map<int32_t, std::string>& getLibraryStyleNames()
{
    static std::map<int32_t, std::string> names;
    // The first call loads the eleven names, 10000 to 10010, and later calls reuse them. Callers
    // share this one map and can change it; if one empties it, the next call loads the names
    // again.
    if (names.empty()) {
        for (int32_t id = kLibraryStyleFirst; id <= kLibraryStyleLast; ++id) {
            names.emplace(id, loadResourceString(id));
        }
    }
    return names;
}

privilegedObject::privilegedObject(const privilegedObject& other)
    : MaterialObject(other),
      mName(other.mName),
      mDescription(other.mDescription),
      mSizeFormat(other.mSizeFormat),
      mKeywords(other.mKeywords),
      mStyleIds(other.mStyleIds),
      mCopyright(other.mCopyright)
{
}

privilegedObject& privilegedObject::operator=(const privilegedObject& other)
{
    if (this == &other) {
        return *this;
    }
    // Equal parts may still differ in their copyright, which equality leaves
    // out.
    mCopyright = other.mCopyright;
    // A field left out of operator== would not be copied here whenever all the compared fields
    // match.
    if (*this == other) {
        return *this;
    }
    MaterialObject::operator=(other);
    mName = other.mName;
    mDescription = other.mDescription;
    mSizeFormat = other.mSizeFormat;
    mKeywords = other.mKeywords;
    mStyleIds = other.mStyleIds;
    return *this;
}

bool privilegedObject::operator==(const privilegedObject& other) const
{
    return hasSameMaterials(other) && mName == other.mName && mDescription == other.mDescription && mSizeFormat == other.mSizeFormat &&
           mKeywords == other.mKeywords && mStyleIds == other.mStyleIds;
}

void privilegedObject::readPrivileged(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionLibraryName) {
        mName = stream.readString();
    }
    // These versions hold one more text. It is read and dropped so that the description is read
    // from its right place.
    if (version >= kVersionLibraryExtraText && version < kVersionLibraryExtraTextGone) {
        (void)stream.readString();
    }
    if (version >= kVersionLibraryDescription) {
        mDescription = stream.readString();
    }
    if (version >= kVersionSizeFormat) {
        mSizeFormat.read(stream);
    }
    if (version >= kVersionObjectMaterials) {
        readMaterials(stream);
    }
    if (version >= kVersionLibraryKeywords) {
        // The set is built apart and replaces the old one only when it was
        // read whole, so damaged data leaves the object as it was.
        const int32_t count = stream.readInt32();
        // The count is checked before the loop, against the least space an entry takes: 5 bytes a
        // keyword, so 100 keywords need at least 500.
        stream.checkCount(count, kMinStoredStringBytes);
        std::set<std::string> keywords;
        for (int32_t i = 0; i < count; ++i) {
            keywords.insert(stream.readString());
        }
        mKeywords = std::move(keywords);
    }
    if (version >= kVersionLibraryStyles) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, sizeof(int32_t));
        std::set<int32_t> styleIds;
        for (int32_t i = 0; i < count; ++i) {
            styleIds.insert(stream.readInt32());
        }
        mStyleIds = std::move(styleIds);
    } else if (version >= kVersionLibraryStyleWord) {
        // These versions hold a single four-byte word in place of the list. It is stepped over and
        // the style numbers stay as they were.
        stream.skip(4);
    }
}

void privilegedObject::writePrivileged(baseIOStream& stream) const
{
    stream.writeString(mName);
    stream.writeString(mDescription);
    mSizeFormat.write(stream);
    writeMaterials(stream);
    stream.writeInt32(static_cast<int32_t>(mKeywords.size()));
    // A set is walked in sorted order, so equal keyword sets are written in the same order however
    // they were filled.
    for (const std::string& keyword : mKeywords) {
        stream.writeString(keyword);
    }
    stream.writeInt32(static_cast<int32_t>(mStyleIds.size()));
    for (const int32_t id : mStyleIds) {
        stream.writeInt32(id);
    }
}

std::string privilegedObject::getSizeText() const
{
    // An object without an lobject side gives no size text. Testing this here keeps makeText from
    // reporting a failed check for it.
    const auto* object = dynamic_cast<const lobject*>(this);
    const std::string size = object != nullptr ? mSizeFormat.makeText(object) : std::string();
    if (size.empty()) {
        return {};
    }
    return " [" + size + "]";
}

std::string privilegedObject::getDescriptionWithSize() const
{
    // The size text brings its own leading space: "Base" with the size "24x12" gives "Base
    // [24x12]", and without a size just "Base".
    return mDescription + getSizeText();
}
