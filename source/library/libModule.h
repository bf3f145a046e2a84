#pragma once
// Legacy library module files (.qvb): record files holding a module header
// and the records of a tree of library elements. They are only read, to
// convert them into library databases and for the molding profiles they hold.
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/lobject.h"

class pictIO;
class libObjectElement;

// The header record of a module (type 99; old files have type 92).
class libModuleHeader : public lobject {
public:
    static constexpr int16_t kTypeCode = 99;
    static constexpr int16_t kOldTypeCode = 92;

    int16_t which() const override { return kTypeCode; }
    int16_t getRecordType() const override { return kTypeCode; }
    lobject* clone() const override { return new libModuleHeader(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    // The read form of the newest layout.
    baseIOStream& write(baseIOStream& stream) override;

    int16_t mFirstValue = 0;
    int16_t mKind = 0;
    uint8_t mThirdValue = 0;
    std::bitset<128> mProductSet;
    int32_t mProductWord = 0;
    bool mFlag = false;
};

// The modules of one library kind. No module objects are made here, so the
// list stays empty; the library manager keeps one set per kind.
class libModuleSet : public lobject {
public:
    static constexpr int16_t kTypeCode = 91;

    libModuleSet() = default;
    libModuleSet(const libModuleSet& other);
    ~libModuleSet() override;
    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libModuleSet(*this); }

    void clearModules() { mModules.clear(); }

    std::string mName;
    std::vector<std::unique_ptr<lobject>> mModules;
    int16_t mKindIndex = 0;
    bool mFlag = false;
};

// The key module headers from version 691 on are enciphered with: a setting,
// empty until set (then $OLVARO_LEGACY_MODULE_KEY when that is set).
std::string getLegacyModuleKey();
void setLegacyModuleKey(const std::string& key);

// Reads the version record (when there is one), the header and the flag
// character of a module file. False when the file holds no module, or when
// its header is enciphered and no key is set (reported). Damaged records
// throw the record file's error.
bool readLegacyModuleHeader(pictIO& file, libModuleHeader& header);

// An element with the element fields of the current record and no object.
std::shared_ptr<libObjectElement> makeLibraryElementFromRecord(pictIO& file);
// A molding profile element (record type 104): its element fields and a
// closed outline, made into a molding.
std::shared_ptr<libObjectElement> readLegacyMoldingProfile(pictIO& file);
// A CAD block element (record type 103): its element record, then the record
// of its block.
std::shared_ptr<libObjectElement> readLegacyCadBlockElement(pictIO& file);
