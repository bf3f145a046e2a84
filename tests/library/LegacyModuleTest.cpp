// Legacy library module files: the header by version, the flag character's
// place, the enciphered header and its key, element records of CAD blocks,
// and damaged files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/streamObjects.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/libModule.h"
#include "shape/moldingObject.h"

namespace fs = std::filesystem;

namespace {

const std::string kTestKey = "our own test key";

// A record of the given type holding the bytes as they stand.
class RawRecord : public lobject {
public:
    RawRecord(int16_t type, std::string bytes) : mType(type), mBytes(std::move(bytes)) {}
    baseIOStream& write(baseIOStream& stream) override
    {
        stream.writeBytes(mBytes.data(), mBytes.size());
        return stream;
    }
    int16_t getRecordType() const override { return mType; }

private:
    int16_t mType;
    std::string mBytes;
};

// Little-endian payload bytes.
struct Payload {
    std::string bytes;
    Payload& i16(int value)
    {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
        return *this;
    }
    Payload& i32(int64_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    Payload& u8(int value)
    {
        bytes += static_cast<char>(value);
        return *this;
    }
    Payload& zeros(size_t count)
    {
        bytes.append(count, '\0');
        return *this;
    }
};

// One step of writing a module file.
struct Piece {
    enum Kind { Version, Record, Enciphered, Raw } kind;
    int version = 0;
    int16_t type = 0;
    std::string bytes;
};

Piece versionRecord(int version) { return {Piece::Version, version, 0, {}}; }
Piece record(int16_t type, const Payload& payload) { return {Piece::Record, 0, type, payload.bytes}; }
Piece enciphered(int16_t type, const Payload& payload) { return {Piece::Enciphered, 0, type, payload.bytes}; }
Piece raw(const std::string& bytes) { return {Piece::Raw, 0, 0, bytes}; }

// The record that follows the header in every test file: reading it back
// shows that the header and its flag character took their bytes only.
const Piece kMarker = {Piece::Record, 0, 106, std::string(6, 'm')};

fs::path writeModule(const std::string& name, const std::vector<Piece>& pieces)
{
    const fs::path path = testing_support::makeTempFolder("qvb") / name;
    pictIO file;
    EXPECT_GE(file.open(path.string(), 4), 0);
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Version: {
            fileVersion version(static_cast<int16_t>(piece.version));
            file.writeObject(version);
            break;
        }
        case Piece::Record:
        case Piece::Enciphered: {
            file.setKey(piece.kind == Piece::Enciphered ? kTestKey : std::string());
            RawRecord data(piece.type, piece.bytes);
            file.writeObject(data);
            file.setKey({});
            break;
        }
        case Piece::Raw:
            file.writeBytes(piece.bytes.data(), static_cast<int32_t>(piece.bytes.size()));
            break;
        }
    }
    file.close();
    return path;
}

class KeyGuard {
public:
    explicit KeyGuard(const std::string& key) : mSaved(getLegacyModuleKey()) { setLegacyModuleKey(key); }
    ~KeyGuard() { setLegacyModuleKey(mSaved); }

private:
    std::string mSaved;
};

int16_t nextRecordType(pictIO& file)
{
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    return next == nullptr ? 0 : static_cast<int16_t>(next[2] | (next[3] << 8));
}

// A header payload of the newest layout after the version word.
Payload newestHeader(int kind, uint8_t productByte)
{
    Payload payload;
    payload.i16(7).i16(kind).u8(5).u8(productByte).zeros(15).i32(42).i32(-1);
    return payload;
}

} // namespace

TEST(LegacyModule, HeaderFieldsFollowTheVersion)
{
    const KeyGuard key(kTestKey);
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int version;
        int kind;
        int third;
        uint64_t productLow;
        int productWord;
        bool flag;
    };
    const std::vector<Case> cases = {
        {"old header", {versionRecord(1000), record(92, Payload().i16(7).i16(14).zeros(32)), kMarker}, 234, 13, 0, 0, 0,
         false},
        {"product word", {versionRecord(1000), enciphered(99, Payload().i16(7).i16(14).u8(5).i32(6).i32(42).i32(-1)), kMarker},
         1000, 13, 5, 3, 42, false},
        {"flag after header", {versionRecord(1375), enciphered(99, newestHeader(14, 0x81)), raw("1"), kMarker}, 1375, 14, 5,
         0x81, 42, true},
        {"flag zero", {versionRecord(1375), enciphered(99, newestHeader(14, 0)), raw("0"), kMarker}, 1375, 14, 5, 0, 42,
         false},
        {"flag after version", {versionRecord(1360), raw("1"), enciphered(99, newestHeader(3, 0)), kMarker}, 1360, 3, 5,
         0, 42, true},
        {"flag in header", {versionRecord(1352), enciphered(99, Payload().i16(7).i16(2).u8(5).u8(1).zeros(16).i32(1).i32(0)), kMarker},
         1352, 2, 5, 0, 1, true},
        {"version in header", {record(99, Payload().i16(500).i16(7).i16(13).u8(9)), kMarker}, 500, 12, 9, 0, 0, false},
    };
    for (const Case& c : cases) {
        const fs::path path = writeModule("module.qvb", c.pieces);
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        testing_support::ReportWatch watch;
        libModuleHeader header;
        ASSERT_TRUE(readLegacyModuleHeader(file, header)) << c.name;
        EXPECT_EQ(file.getVersion(), c.version) << c.name;
        EXPECT_EQ(header.mFirstValue, 7) << c.name;
        EXPECT_EQ(header.mKind, c.kind) << c.name;
        EXPECT_EQ(header.mThirdValue, c.third) << c.name;
        EXPECT_EQ((header.mProductSet & std::bitset<128>(0xFFFFFFFFu)).to_ullong(), c.productLow) << c.name;
        EXPECT_EQ(header.mProductWord, c.productWord) << c.name;
        EXPECT_EQ(header.mFlag, c.flag) << c.name;
        EXPECT_EQ(nextRecordType(file), 106) << c.name << ": the element records follow";
        EXPECT_TRUE(file.getKey().empty()) << "the key served the header only";
        EXPECT_TRUE(watch.added().empty()) << c.name;
    }
}

TEST(LegacyModule, EncipheredHeadersNeedTheKeySetting)
{
    const fs::path path = writeModule("keyed.qvb", {versionRecord(1375), enciphered(99, newestHeader(1, 0)), raw("1")});
    {
        const KeyGuard none("");
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        testing_support::ReportWatch watch;
        libModuleHeader header;
        EXPECT_FALSE(readLegacyModuleHeader(file, header));
        EXPECT_EQ(watch.countCode(kLibraryErrorMessage), 1);
    }
    {
        const KeyGuard other("another key, 16b");
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        libModuleHeader header;
        bool refused = false;
        try {
            refused = !readLegacyModuleHeader(file, header) || header.mKind != 1;
        } catch (...) {
            refused = true;
        }
        EXPECT_TRUE(refused) << "another key reads no sound header";
    }
}

TEST(LegacyModule, MissingAndWrongHeadersAreReportedOrEndTheModule)
{
    const KeyGuard key(kTestKey);
    {
        pictIO file;
        ASSERT_GE(file.open(writeModule("only.qvb", {versionRecord(1375)}).string(), 0), 0);
        libModuleHeader header;
        EXPECT_FALSE(readLegacyModuleHeader(file, header)) << "no header: no module";
    }
    {
        pictIO file;
        ASSERT_GE(file.open(writeModule("old.qvb", {record(92, Payload().i16(7).i16(1).zeros(32))}).string(), 0), 0);
        testing_support::ReportWatch watch;
        libModuleHeader header;
        EXPECT_TRUE(readLegacyModuleHeader(file, header));
        bool named = false;
        for (const MessageRecord& message : watch.added()) {
            named = named || message.text.find("type == LIBMODULE") != std::string::npos;
        }
        EXPECT_TRUE(named) << "an old header needs a version record before it";
    }
}

TEST(LegacyModule, CutAndFlippedFilesRaiseTheRecordFilesError)
{
    const KeyGuard key(kTestKey);
    const fs::path path =
        writeModule("whole.qvb", {versionRecord(1375), enciphered(99, newestHeader(1, 0)), raw("1"), kMarker});
    const std::string whole = testing_support::readFile(path);
    // Cut inside the header record, and the header's length made negative.
    std::string cut = whole.substr(0, 12);
    std::string flipped = whole;
    flipped[7] = static_cast<char>(flipped[7] | 0x80);
    for (const std::string& bytes : {cut, flipped}) {
        testing_support::writeFile(path, bytes);
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        libModuleHeader header;
        testing_support::ReportWatch watch;
        EXPECT_THROW(readLegacyModuleHeader(file, header), pictIO::exception);
    }
}

TEST(LegacyModule, CadBlockElementsSkipTheirGapFrom1220)
{
    const auto elementRecord = [] {
        libElement element(true, 12);
        element.setName("Sink Block");
        std::vector<uint8_t> bytes;
        Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        element.write(stream);
        return std::string(bytes.begin(), bytes.end());
    }();
    const auto blockRecord = [] {
        cadBlock block(nullptr);
        std::vector<uint8_t> bytes;
        Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        block.write(stream);
        return std::string(bytes.begin(), bytes.end());
    }();
    for (const int version : {1219, 1220}) {
        std::vector<Piece> pieces = {versionRecord(version), record(103, Payload{elementRecord})};
        if (version >= 1220) {
            pieces.push_back(raw(std::string(10, 'g')));
        }
        pieces.push_back(record(cadBlock::kType, Payload{blockRecord}));
        pieces.push_back(kMarker);
        pictIO file;
        ASSERT_GE(file.open(writeModule("block.qvb", pieces).string(), 0), 0);
        ASSERT_EQ(nextRecordType(file), 259);
        fileVersion stored;
        ASSERT_TRUE(file.readObject(stored));
        file.setVersion(stored.get());
        ASSERT_EQ(nextRecordType(file), 103);
        testing_support::ReportWatch watch;
        const auto element = readLegacyCadBlockElement(file);
        ASSERT_NE(element, nullptr) << version;
        EXPECT_EQ(element->getName(), "Sink Block") << version;
        EXPECT_EQ(element->getKind(), 12);
        EXPECT_NE(dynamic_cast<cadBlock*>(element->getObject().get()), nullptr) << version;
        EXPECT_EQ(nextRecordType(file), 106) << version << ": the records after the block are in place";
    }
}

TEST(LegacyModule, MoldingProfileElementsSkipTheirGapBefore458)
{
    // An outline of no edges at a version: zeros, which every field of such
    // an outline accepts, measured by reading them; before the holes moved
    // into their outer record, a chain word of 1 makes it an outer outline.
    const auto outlineBytes = [](int version) {
        const auto measured = [version](polyLine& line) {
            memoryBufferIOStream zeros(std::vector<uint8_t>(512, 0));
            zeros.setVersion(version);
            line.read(zeros);
            return 512 - zeros.remaining();
        };
        polyLineS outline;
        std::string bytes(measured(outline), '\0');
        if (version < kVersionPolySolidChainInRecord) {
            polyLine plain;
            bytes[measured(plain) + 4] = 1;
        }
        return bytes;
    };
    // The element part of those versions: the name in a field of 63 bytes,
    // the two flags and the copyright.
    const auto elementPart = [](const std::string& name) {
        Payload payload;
        payload.bytes = name;
        payload.zeros(63 - name.size()).u8(1).u8(0).i32(3).bytes += std::string("Me.") + '\0';
        return payload;
    };
    struct Case {
        int version;
        size_t gap;
        bool reads;
    };
    const Case cases[] = {{400, 8, true}, {400, 0, false}, {458, 0, true}};
    for (const Case& c : cases) {
        Payload payload = elementPart("Crown");
        payload.bytes += outlineBytes(c.version);
        payload.zeros(c.gap);
        pictIO file;
        ASSERT_GE(file.open(writeModule("profile.qvb", {versionRecord(c.version), record(104, payload), kMarker}).string(),
                            0),
                  0);
        ASSERT_EQ(nextRecordType(file), 259);
        fileVersion stored;
        ASSERT_TRUE(file.readObject(stored));
        file.setVersion(stored.get());
        ASSERT_EQ(nextRecordType(file), 104);
        if (!c.reads) {
            EXPECT_ANY_THROW(readLegacyMoldingProfile(file)) << c.version << ": the record ends before its gap";
            continue;
        }
        testing_support::ReportWatch watch;
        const auto element = readLegacyMoldingProfile(file);
        ASSERT_NE(element, nullptr) << c.version;
        EXPECT_TRUE(watch.added().empty()) << c.version << ": " << watch.added().front().text;
        EXPECT_EQ(element->getName(), "Crown") << c.version;
        EXPECT_EQ(element->getKind(), 11);
        EXPECT_NE(dynamic_cast<moldingObject*>(element->getObject().get()), nullptr) << c.version;
        EXPECT_EQ(nextRecordType(file), 106) << c.version << ": the records after the profile are in place";
    }
}

// --- Converting modules into library databases ------------------------------------------------

#include "dialogs/FileChooser.h"
#include "dialogs/progressDlg.h"
#include "common/StateGuards.h"
#include "error/VixException.h"
#include "library/LibraryConvertQvb.h"
#include "library/LibraryTreeHome.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shape/moldingObject.h"

namespace {

std::shared_ptr<libObjectElement> convertibleMaterial(const std::string& name, int kind)
{
    auto object = std::make_shared<matDesc>();
    object->setName(name);
    auto element = std::make_shared<libObjectElement>(object, false);
    element->setName(name);
    element->setKind(kind);
    return element;
}

// A module of today's layout: the version record, the enciphered header of
// the kind, the flag character, then the element records in tree order (a
// folder entry is written with its children; an entry of type 0 names a raw
// record of an unknown type).
struct ModuleEntry {
    std::string folder;
    std::vector<std::shared_ptr<libObjectElement>> items;
    int16_t rawType = 0;
};
void writeConvertibleModule(const fs::path& path, int kind, const std::vector<ModuleEntry>& entries)
{
    fs::create_directories(path.parent_path());
    pictIO file;
    ASSERT_GE(file.open(path.string(), 4), 0);
    fileVersion version(static_cast<int16_t>(kVersionNewest));
    file.writeObject(version);
    libModuleHeader header;
    header.mKind = static_cast<int16_t>(kind);
    file.setKey(kTestKey);
    file.writeObject(header);
    file.setKey({});
    file.writeBytes("1", 1);
    for (const ModuleEntry& entry : entries) {
        if (entry.rawType != 0) {
            RawRecord unknown(entry.rawType, "xxxx");
            file.writeObject(unknown);
            continue;
        }
        if (entry.folder.empty()) {
            for (const auto& item : entry.items) {
                file.writeObject(*item);
            }
            continue;
        }
        libFolder folder;
        folder.setName(entry.folder);
        for (const auto& item : entry.items) {
            folder.addChild(item.get(), false);
        }
        folder.writeTree(file);
    }
    file.close();
}

class LegacyConversion : public library_test::LibraryTreeHome {
protected:
    LegacyConversion() : mKey(kTestKey) { fs::create_directories(getDatabaseLibrariesFolder()); }
    fs::path legacy(const std::string& name) const { return mRoot / "legacy" / name; }
    LibraryDatabase& importLibrary()
    {
        return *LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getImportLibraryPath());
    }
    // Runs the converter with the files chosen.
    void convertChosen(const std::vector<fs::path>& chosen)
    {
        testing_support::HookGuard<FilesChooserHook> choose(
            setFilesChooserHook, [&](const FileChoice&, std::vector<std::string>& paths) {
                for (const fs::path& path : chosen) {
                    paths.push_back(path.string());
                }
                return true;
            });
        LibraryConvert_qvb_to_db converter;
        converter.run(LibraryDatabaseManager::getImportLibraryPath());
    }
    KeyGuard mKey;
};

const LibraryViewLevel* levelNamed(const LibraryViewLevel& level, const std::string& name)
{
    for (const LibraryViewLevel& folder : level.folders) {
        if (folder.name == name) {
            return &folder;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(LegacyConversion, TwoChosenModulesAreFiledUnderTheirTitlesAndTheirFolders)
{
    writeConvertibleModule(legacy("Floors.qvb"), 8,
                           {{"Woods", {convertibleMaterial("Oak", 8), convertibleMaterial("Pine", 8)}},
                            {"", {convertibleMaterial("Plain", 8)}}});
    writeConvertibleModule(legacy("Walls.qvb"), 8, {{"", {convertibleMaterial("Brick", 8)}}});
    testing_support::ReportWatch watch;
    convertChosen({legacy("Floors.qvb"), legacy("Walls.qvb")});

    EXPECT_EQ(importLibrary().getElementCount(), 4);
    const LibraryViewLevel top = getViewLevels(*importLibrary().loadLibraryView(1));
    const LibraryViewLevel* floors = levelNamed(top, "Floors");
    ASSERT_NE(floors, nullptr);
    ASSERT_NE(levelNamed(*floors, "Woods"), nullptr);
    ASSERT_EQ(levelNamed(*floors, "Woods")->items.size(), 2u);
    const int64_t oak = levelNamed(*floors, "Woods")->items.front();
    EXPECT_EQ(importLibrary().getElementName(oak), "Oak");
    EXPECT_EQ(importLibrary().getElementKeywords(oak), (std::set<std::string>{"Floors", "Woods"}));
    ASSERT_EQ(floors->items.size(), 1u);
    EXPECT_EQ(importLibrary().getElementName(floors->items.front()), "Plain");
    ASSERT_NE(levelNamed(top, "Walls"), nullptr);
    EXPECT_EQ(importLibrary().getElementName(levelNamed(top, "Walls")->items.front()), "Brick");
    bool done = false;
    for (const MessageRecord& record : watch.added()) {
        done = done || record.code == 272032287;
    }
    EXPECT_TRUE(done) << "the finished conversion is told";
}

TEST_F(LegacyConversion, AnUpperCaseExtensionIsConvertedWhenChosenButNotCollectedFromAFolder)
{
    writeConvertibleModule(legacy("ABC.QVB"), 8, {{"", {convertibleMaterial("Loud", 8)}}});
    writeConvertibleModule(legacy("quiet.qvb"), 8, {{"", {convertibleMaterial("Quiet", 8)}}});
    LibraryConvert_qvb_to_db collector;
    collector.collectFromFolder((mRoot / "legacy").string());
    EXPECT_EQ(collector.selected, std::vector<std::string>{legacy("quiet.qvb").string()});
    convertChosen({legacy("ABC.QVB")});
    EXPECT_EQ(importLibrary().getElementNames().begin()->second, "Loud");
}

TEST_F(LegacyConversion, AnUnknownRecordEndsTheModule)
{
    ModuleEntry unknown;
    unknown.rawType = 500;
    writeConvertibleModule(legacy("Short.qvb"), 8,
                           {{"", {convertibleMaterial("First", 8)}}, unknown, {"", {convertibleMaterial("Never", 8)}}});
    convertChosen({legacy("Short.qvb")});
    ASSERT_EQ(importLibrary().getElementCount(), 1);
    EXPECT_EQ(importLibrary().getElementNames().begin()->second, "First");
}

TEST_F(LegacyConversion, ItemsWithoutAUsableKindTakeTheModulesOrTheMoldingKind)
{
    struct Case {
        int moduleKind;
        int elementKind;
        bool molding;
        int expected;
    };
    for (const Case& c : {Case{5, 20, false, 5}, Case{24, 24, true, 11}, Case{24, 24, false, 24}, Case{5, 3, false, 3}}) {
        LibraryConvert_qvb_to_db converter;
        converter.moduleKind = static_cast<int16_t>(c.moduleKind);
        std::shared_ptr<libObjectElement> element =
            c.molding ? libObjectElement::makeLibraryCopy(moldingObject(nullptr)) : convertibleMaterial("Any", 0);
        element->setKind(c.elementKind);
        converter.fixConvertedKind(*element);
        EXPECT_EQ(element->getKind(), c.expected) << c.moduleKind << " " << c.elementKind;
    }
}

TEST_F(LegacyConversion, AKindTwentyItemInAKindFiveModuleIsStoredAsKindFive)
{
    writeConvertibleModule(legacy("Doors.qvb"), 5, {{"", {convertibleMaterial("Odd", 20)}}});
    convertChosen({legacy("Doors.qvb")});
    const int64_t id = importLibrary().getElementIds().front();
    EXPECT_EQ(importLibrary().getElementType(id), 5);
}

TEST_F(LegacyConversion, UniquePathsCountOnFromTheLastCandidate)
{
    const fs::path folder = mRoot / "unique";
    fs::create_directories(folder);
    EXPECT_EQ(LibraryConvert_qvb_to_db::makeUniquePath((folder / "X.brolt").string()), (folder / "X.brolt").string());
    std::ofstream((folder / "X.brolt").string()) << "x";
    EXPECT_EQ(LibraryConvert_qvb_to_db::makeUniquePath((folder / "X.brolt").string()), (folder / "X_0.brolt").string());
    std::ofstream((folder / "X_0.brolt").string()) << "x";
    EXPECT_EQ(LibraryConvert_qvb_to_db::makeUniquePath((folder / "X.brolt").string()),
              (folder / "X_0_1.brolt").string());
    EXPECT_EQ(LibraryConvert_qvb_to_db::getExtension("a.b/c"), ".b/c");
    EXPECT_EQ(LibraryConvert_qvb_to_db::getExtension("plain"), "");
}

TEST_F(LegacyConversion, ACancelRollsTheConversionBackWithoutAMessage)
{
    writeConvertibleModule(legacy("One.qvb"), 8, {{"", {convertibleMaterial("One", 8)}}});
    writeConvertibleModule(legacy("Two.qvb"), 8, {{"", {convertibleMaterial("Two", 8)}}});
    // The user's Cancel, as the dialog's next update sees it.
    struct CancellingProgress : progressDlg {
        CancellingProgress() : progressDlg(nullptr, 8396, 0) {}
        void pumpMessage() override
        {
            if (++pumps > 2) {
                throw VixException("test", __LINE__, kVixCancelled, "");
            }
        }
        int pumps = 0;
    };
    testing_support::HookGuard<FilesChooserHook> choose(
        setFilesChooserHook, [&](const FileChoice&, std::vector<std::string>& paths) {
            paths = {legacy("One.qvb").string(), legacy("Two.qvb").string()};
            return true;
        });
    testing_support::ReportWatch watch;
    LibraryConvert_qvb_to_db converter;
    converter.progress = std::make_unique<CancellingProgress>();
    converter.run(LibraryDatabaseManager::getImportLibraryPath());
    EXPECT_EQ(importLibrary().getElementCount(), 0);
    EXPECT_TRUE(importLibrary().loadLibraryView(1)->getItemIds().empty());
    EXPECT_TRUE(watch.added().empty());
}

// --- Converting a whole folder, chosen in the converter's own dialog ----------------------------

#include <wx/uiaction.h>

#include "dialogs/DialogDriving.h"
#include "library/ui/LibraryConvertQvbDialog.h"

namespace {

using dialog_driving::clickOn;

// The converter's remembered folder and the dialog's kept settings, put back
// after the test.
class FolderModeSettings {
public:
    FolderModeSettings()
        : mFolder(LibraryConvert_qvb_to_db::rememberedFolder()),
          mCategory(LibraryConvertQvbDialog::staticCategory()),
          mSeparate(LibraryConvertQvbDialog::staticSeparateDatabases())
    {
    }
    ~FolderModeSettings()
    {
        LibraryConvert_qvb_to_db::rememberedFolder() = mFolder;
        LibraryConvertQvbDialog::staticCategory() = mCategory;
        LibraryConvertQvbDialog::staticSeparateDatabases() = mSeparate;
    }
    FolderModeSettings(const FolderModeSettings&) = delete;
    FolderModeSettings& operator=(const FolderModeSettings&) = delete;

private:
    std::string mFolder;
    int32_t mCategory;
    bool mSeparate;
};

// What the user saw of the dialog before acting on it.
struct DialogSight {
    std::string path;
    bool separateChecked = true;
    std::vector<bool> categoriesEnabled;
    std::string caption;
};

std::vector<bool> categoriesEnabled(LibraryConvertQvbDialog& dialog)
{
    std::vector<bool> enabled;
    for (int32_t id : {LibraryConvertQvbDialog::kTovelLibraryButton, LibraryConvertQvbDialog::kManufacturerLibraryButton,
                       LibraryConvertQvbDialog::kSharedLibraryButton}) {
        enabled.push_back(dialog.isItemEnabled(id));
    }
    return enabled;
}

class LegacyFolderConversion : public LegacyConversion {
protected:
    LegacyFolderConversion()
    {
        LibraryConvert_qvb_to_db::rememberedFolder() = (mRoot / "elsewhere").string() + "/";
        LibraryConvertQvbDialog::staticCategory() = 0;
        LibraryConvertQvbDialog::staticSeparateDatabases() = false;
        // A folder of modules: one at the top, one in a sub-folder, a
        // sub-folder without any and a file of another kind.
        writeConvertibleModule(legacy("Windows.qvb"), 8, {{"", {convertibleMaterial("Casement", 8)}}});
        writeConvertibleModule(legacy("Doors/Panel.qvb"), 8, {{"Wood", {convertibleMaterial("Six Panel", 8)}}});
        fs::create_directories(legacy("Empty"));
        testing_support::writeFile(legacy("notes.txt").string(), "no module");
    }
    // Runs the converter in folder mode with the import library as its
    // target; the user acts on the dialog once it is on screen.
    void runFolderMode(const std::function<void(LibraryConvertQvbDialog&, wxUIActionSimulator&)>& act)
    {
        testing_support::WhenShown<LibraryConvertQvbDialog> drive([&](LibraryConvertQvbDialog& dialog) {
            testing_support::pumpEventsUntil([&] { return dialog.IsShownOnScreen(); }, 3000);
            dialog_driving::settle(80);
            mSight.path = static_cast<wxTextCtrl*>(dialog.getItemHandle(LibraryConvertQvbDialog::kPathEdit))
                              ->GetValue()
                              .utf8_string();
            mSight.separateChecked = dialog.isItemChecked(LibraryConvertQvbDialog::kSeparateDatabasesBox);
            mSight.categoriesEnabled = categoriesEnabled(dialog);
            mSight.caption = dialog.GetTitle().utf8_string();
            wxUIActionSimulator user;
            act(dialog, user);
        });
        LibraryConvert_qvb_to_db converter;
        converter.folderMode = true;
        converter.run(LibraryDatabaseManager::getImportLibraryPath());
    }
    std::string legacyFolder() const { return (mRoot / "legacy").string(); }

    FolderModeSettings mSettings;
    // The folder chooser picks the legacy folder.
    testing_support::HookGuard<FolderChooserHook> mFolders{setFolderChooserHook,
                                                           [this](const std::string&, std::string& path) {
                                                               path = legacyFolder();
                                                               return true;
                                                           }};
    DialogSight mSight;
};

const LibraryViewLevel* levelAt(const LibraryViewLevel& top, const std::vector<std::string>& names)
{
    const LibraryViewLevel* level = &top;
    for (const std::string& name : names) {
        level = level != nullptr ? levelNamed(*level, name) : nullptr;
    }
    return level;
}

std::vector<std::string> itemNames(LibraryDatabase& database, const LibraryViewLevel* level)
{
    std::vector<std::string> names;
    if (level != nullptr) {
        for (int64_t id : level->items) {
            names.push_back(database.getElementName(id));
        }
    }
    return names;
}

} // namespace

TEST_F(LegacyFolderConversion, EachEntryBecomesADatabaseOfItsOwnInTheChosenCategory)
{
    const fs::path manufacturers = getManufacturerLibrariesFolder();
    library_test::fillLibraryFile(manufacturers / "Doors.brolt", 4, {{"Kept", {"Old"}}});
    std::vector<std::string> chooserTitles, chooserStarts;
    testing_support::HookGuard<FolderChooserHook> folders(setFolderChooserHook, [&](const std::string& title,
                                                                                      std::string& path) {
        chooserTitles.push_back(title);
        chooserStarts.push_back(path);
        path = legacyFolder();
        return true;
    });
    std::vector<bool> enabledAfterTheBox;
    bool switchSetAtOnce = false;
    runFolderMode([&](LibraryConvertQvbDialog& dialog, wxUIActionSimulator& user) {
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kBrowseButton));
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kSeparateDatabasesBox));
        enabledAfterTheBox = categoriesEnabled(dialog);
        switchSetAtOnce = LibraryConvertQvbDialog::staticSeparateDatabases();
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kManufacturerLibraryButton));
        clickOn(user, dialog.getItemHandle(IDOK));
    });

    EXPECT_EQ(mSight.caption, "Convert Legacy (.qvb) Files (Internal)");
    EXPECT_EQ(mSight.path, (mRoot / "elsewhere").string() + "/") << "the dialog starts at the remembered folder";
    EXPECT_FALSE(mSight.separateChecked);
    EXPECT_EQ(mSight.categoriesEnabled, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(enabledAfterTheBox, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(switchSetAtOnce);
    EXPECT_EQ(chooserTitles, std::vector<std::string>{"Export Library Data"});
    EXPECT_EQ(chooserStarts, std::vector<std::string>{(mRoot / "elsewhere").string() + "/"});
    EXPECT_EQ(LibraryConvertQvbDialog::staticCategory(), 4);
    EXPECT_EQ(LibraryConvert_qvb_to_db::rememberedFolder(), legacyFolder() + "/");

    // The existing Doors library keeps its own; the folder's goes beside it.
    LibraryDatabase& kept = *LibraryDatabaseManager::getInstance().getDatabase((manufacturers / "Doors.brolt").string());
    EXPECT_EQ(itemNames(kept, levelAt(getViewLevels(*kept.loadLibraryView(1)), {"Old"})),
              std::vector<std::string>{"Kept"});
    EXPECT_EQ(kept.getElementCount(), 1);
    LibraryDatabase& doors = *LibraryDatabaseManager::getInstance().getDatabase((manufacturers / "Doors_0.brolt").string());
    EXPECT_EQ(doors.getCategoryId(), 4);
    EXPECT_EQ(itemNames(doors, levelAt(getViewLevels(*doors.loadLibraryView(1)), {"Doors", "Panel", "Wood"})),
              std::vector<std::string>{"Six Panel"});
    LibraryDatabase& windows = *LibraryDatabaseManager::getInstance().getDatabase((manufacturers / "Windows.brolt").string());
    EXPECT_EQ(windows.getCategoryId(), 4);
    EXPECT_EQ(itemNames(windows, levelAt(getViewLevels(*windows.loadLibraryView(1)), {"Windows"})),
              std::vector<std::string>{"Casement"});
    EXPECT_FALSE(fs::exists(manufacturers / "Empty.brolt")) << "a folder without modules makes no database";
    EXPECT_FALSE(fs::exists(manufacturers / "notes.brolt"));
    EXPECT_EQ(importLibrary().getElementCount(), 0) << "the target gets nothing in this mode";
}

TEST_F(LegacyFolderConversion, WithoutSeparateDatabasesTheFolderGoesIntoTheTarget)
{
    runFolderMode([&](LibraryConvertQvbDialog& dialog, wxUIActionSimulator& user) {
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kBrowseButton));
        clickOn(user, dialog.getItemHandle(IDOK));
    });
    EXPECT_EQ(LibraryConvert_qvb_to_db::rememberedFolder(), legacyFolder() + "/");
    EXPECT_FALSE(LibraryConvertQvbDialog::staticSeparateDatabases());
    const LibraryViewLevel top = getViewLevels(*importLibrary().loadLibraryView(1));
    EXPECT_EQ(itemNames(importLibrary(), levelAt(top, {"Windows"})), std::vector<std::string>{"Casement"});
    // A sub-folder's modules are filed under the sub-folder's name.
    EXPECT_EQ(itemNames(importLibrary(), levelAt(top, {"Doors", "Panel", "Wood"})),
              std::vector<std::string>{"Six Panel"});
    EXPECT_EQ(importLibrary().getElementCount(), 2);
    EXPECT_FALSE(fs::exists(fs::path(getManufacturerLibrariesFolder()) / "Windows.brolt"));
}

TEST_F(LegacyFolderConversion, CancelConvertsNothingAndKeepsTheFolderAndTheCategory)
{
    LibraryConvertQvbDialog::staticCategory() = 3;
    LibraryConvertQvbDialog::staticSeparateDatabases() = true;
    int32_t shownCategory = -1;
    runFolderMode([&](LibraryConvertQvbDialog& dialog, wxUIActionSimulator& user) {
        shownCategory = dialog.isButtonChecked(LibraryConvertQvbDialog::kTovelLibraryButton) ? 3 : -1;
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kBrowseButton));
        clickOn(user, dialog.getItemHandle(LibraryConvertQvbDialog::kSharedLibraryButton));
        clickOn(user, dialog.getItemHandle(IDCANCEL));
    });
    EXPECT_TRUE(mSight.separateChecked);
    EXPECT_EQ(mSight.categoriesEnabled, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(shownCategory, 3) << "the kept category is shown";
    EXPECT_EQ(LibraryConvertQvbDialog::staticCategory(), 3);
    EXPECT_EQ(LibraryConvert_qvb_to_db::rememberedFolder(), (mRoot / "elsewhere").string() + "/");
    EXPECT_EQ(importLibrary().getElementCount(), 0);
    EXPECT_FALSE(fs::exists(fs::path(getCoreLibrariesFolder()) / "Windows.brolt"));
    EXPECT_FALSE(fs::exists(fs::path(getLibraryFolder()) / "Windows.brolt"));
}
