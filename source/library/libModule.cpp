/*
 * Reads legacy module files record by record and turns their element records into library
 * elements. readLegacyModuleHeader has to run first, because it settles the file's version, and
 * the element readers choose their layout by it. Those readers work on the record that is current
 * when they are called, and the block reader moves on to a second record itself. Damage noticed
 * here is thrown as pictIO::kBadRecord, while a file without a module, or an enciphered header
 * without a key, gives a false result.
 */
#include "library/libModule.h"

#include <cstdlib>
#include <mutex>

#include "cad/cadBlock.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/pictIO.h"
#include "document/streamObjects.h"
#include "error/MessagingSystem.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/libElement.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"

namespace {

constexpr const char* kLegacyModuleSource = "libModule.cpp";
constexpr int16_t kFileVersionType = 259;
constexpr int kBlockPartMissingMessage = 272032273;

// The environment is read once, on first use, so later changes to the variable go unseen. Setting
// an empty key does not bring the environment's value back.
std::string& legacyKeySetting()
{
    static std::string key = [] {
        const char* text = std::getenv("OLVARO_LEGACY_MODULE_KEY");
        return text != nullptr ? std::string(text) : std::string();
    }();
    return key;
}

// The type stands in bytes 2 and 3, low byte first: 0x03 then 0x01 gives 3 + 256 = 259, the
// version record. The record must hold at least four bytes.
int16_t moduleRecordType(const uint8_t* record)
{
    return static_cast<int16_t>(record[2] | (record[3] << 8));
}

// The record a reader needs: the end of the file or a damaged record throws.
const uint8_t* requireRecord(pictIO& file)
{
    int16_t length = 0;
    return file.readRecord(length, true);
}

void readRecordInto(pictIO& file, lobject& object)
{
    if (!file.readObject(object)) {
        throw pictIO::kBadRecord;
    }
}

// The flag character that follows a record: true unless it is "0".
bool readFlagCharacter(pictIO& file)
{
    char flag = '0';
    if (file.readBytes(&flag, 1) != 1) {
        throw pictIO::kBadRecord;
    }
    return flag != '0';
}

// A record of the file's version read by a record stream; the stream is
// used only while the record is current.
class RecordReader {
public:
    explicit RecordReader(pictIO& file) : mStream(file, file.getVersion(), true) {}
    baseIOStream& stream() { return mStream; }

private:
    pictIOStreamIn mStream;
};

} // namespace

std::string getLegacyModuleKey()
{
    return legacyKeySetting();
}

void setLegacyModuleKey(const std::string& key)
{
    legacyKeySetting() = key;
}

baseIOStream& libModuleHeader::read(baseIOStream& stream)
{
    // A version of -1 means unknown: the record's first int16 then gives it. This must come before
    // the tests below, which choose the layout by version.
    if (stream.getVersion() == -1) {
        stream.setVersion(stream.readInt16());
    }
    const int32_t v = stream.getVersion();
    if (v >= kVersionLibraryElementUnpadded) {
        lobject::read(stream);
    }
    mFirstValue = stream.readInt16();
    mKind = stream.readInt16();
    // Older kinds above 12 move down by one: 13 becomes 12 and 14 becomes 13, while 12 stays 12.
    if (v < kVersionLibraryKindsRenumbered && mKind > 12) {
        --mKind;
    }
    mThirdValue = v >= kVersionModuleThirdValue ? stream.readUInt8() : 0;
    mFlag = v >= kVersionModuleHeaderFlag && v <= kVersionModuleHeaderFlagLast ? stream.readUInt8() != 0 : false;
    mProductSet.reset();
    if (v >= kVersionLibraryProductSet) {
        mProductSet = readProductSetBytes(stream);
    } else if (v >= kVersionModuleProductWord) {
        // The older form is one 32-bit word whose bit 0 is dropped: a word of 6 (bits 1 and 2)
        // sets bits 0 and 1.
        mProductSet = std::bitset<128>(stream.readUInt32()) >> 1;
    }
    if (v >= kVersionModuleEnciphered) {
        mProductWord = stream.readInt32();
        // Read only to move past it; write puts 0 here.
        stream.readInt32();
    }
    if (v < kVersionLibraryElementUnpadded) {
        stream.skip(32);
    }
    return stream;
}

// The fields must keep the order in which read takes them. Neither the version nor mFlag is
// written, so whoever reads this back must set the stream's version first.
baseIOStream& libModuleHeader::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt16(mFirstValue);
    stream.writeInt16(mKind);
    stream.writeUInt8(mThirdValue);
    writeProductSetBytes(stream, mProductSet);
    stream.writeInt32(mProductWord);
    stream.writeInt32(0);
    return stream;
}

// Written out because mModules holds unique_ptrs, which cannot be copied; the copy starts with an
// empty list.
libModuleSet::libModuleSet(const libModuleSet& other)
    : lobject(other), mName(other.mName), mKindIndex(other.mKindIndex), mFlag(other.mFlag)
{
}

libModuleSet::~libModuleSet() = default;

bool readLegacyModuleHeader(pictIO& file, libModuleHeader& header)
{
    if (file.bytesLeftInFile() == 0) {
        return false;
    }
    const uint8_t* record = requireRecord(file);
    int16_t type = moduleRecordType(record);
    bool hadVersion = false;
    bool flag = false;
    file.setVersion(-1);
    if (type == kFileVersionType) {
        fileVersion version;
        readRecordInto(file, version);
        file.setVersion(version.get());
        hadVersion = true;
        // In this version range the flag character follows the version record; in later ones it
        // follows the header. It must be consumed here, before the next record is asked for.
        if (version.get() >= kVersionModuleFlagAfterVersion && version.get() < kVersionModuleFlagAfterHeader) {
            flag = readFlagCharacter(file);
        }
        if (file.bytesLeftInFile() == 0) {
            // A version record alone: the file holds no module.
            return false;
        }
        // Bytes that do not make a whole record are a damaged file.
        record = requireRecord(file);
        type = moduleRecordType(record);
    }
    if (type != libModuleHeader::kOldTypeCode && type != libModuleHeader::kTypeCode) {
        getMessagingSystem().assertionFailed(kLegacyModuleSource, __LINE__, -1,
                                             "type == LIBMODULEOLD || type == LIBMODULE");
    } else if (!hadVersion && type != libModuleHeader::kTypeCode) {
        getMessagingSystem().assertionFailed(kLegacyModuleSource, __LINE__, -1, "type == LIBMODULE");
    }
    if (type == libModuleHeader::kOldTypeCode) {
        // The old type fixes the layout, whatever a version record said before.
        file.setVersion(kVersionModuleOldHeader);
    }
    if (file.getVersion() >= kVersionModuleEnciphered) {
        const std::string key = getLegacyModuleKey();
        if (key.empty()) {
            reportLibraryDatabaseError("Library Module Not Read: " + file.getPath() +
                                       "/nIts header is enciphered and no legacy module key is set.");
            return false;
        }
        // The key serves this one record only.
        file.setKey(key);
        const bool read = file.readObject(header);
        // Cleared before the result is tested, so a failed read does not leave the key set when
        // the error is thrown.
        file.setKey({});
        if (!read) {
            throw pictIO::kBadRecord;
        }
    } else {
        readRecordInto(file, header);
    }
    if (file.getVersion() >= kVersionModuleFlagAfterHeader) {
        flag = readFlagCharacter(file);
    }
    // A flag set in the header record wins; the character counts only when that flag is false.
    if (!header.mFlag) {
        header.mFlag = flag;
    }
    return true;
}

// The record must already be current, as no new one is requested here. The name is taken raw, so
// marks that getName would otherwise strip are kept.
std::shared_ptr<libObjectElement> makeLibraryElementFromRecord(pictIO& file)
{
    libElement fields(true, -1);
    RecordReader reader(file);
    fields.read(reader.stream());
    auto element = std::make_shared<libObjectElement>(nullptr, false);
    element->setName(fields.getName(true));
    element->setKind(fields.getKind());
    element->setProductSet(fields.getProductSet());
    return element;
}

std::shared_ptr<libObjectElement> readLegacyMoldingProfile(pictIO& file)
{
    libElement fields(true, -1);
    RecordReader reader(file);
    baseIOStream& stream = reader.stream();
    polyLineS outline;
    readLibraryElementProfile(stream, fields, outline);
    // Both calls change the outline in place, so they must precede the profile built from it.
    outline.convertAfterRead(file);
    outline.deleteContainedChain();

    MoldingProfile profile(outline);
    profile.setProfileName(fields.getName(true));
    moldingObject molding(nullptr);
    molding.setProfileSource(profile.clone());
    auto element = libObjectElement::makeLibraryCopy(molding);
    element->setName(fields.getName(true));
    element->setProductSet(fields.getProductSet());
    element->setKind(11);
    return element;
}

std::shared_ptr<libObjectElement> readLegacyCadBlockElement(pictIO& file)
{
    const error::implementation::SuppressErrorOptional quiet(kBlockPartMissingMessage,
                                                             file.getVersion() < kVersionModuleBlockMessages);
    auto element = makeLibraryElementFromRecord(file);
    // Replaces the kind that came from the element record.
    element->setKind(12);
    if (file.getVersion() >= kVersionModuleBlockGap) {
        file.seek(10, 1);
    }
    requireRecord(file);
    cadBlock block(nullptr);
    readRecordInto(file, block);
    element->setObject(&block);
    return element;
}
