// Library symbols of the oldest files and libraries: the old symbol layout
// of fixture records, and meshes found in the old symbol library files.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "cad/cadBlock.h"
#include "cad/cadBlockContext.h"
#include "document/Document.h"
#include "draw/drawingContext.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacy_objList.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/DebugOutput.h"
#include "foundation/TextEncoding.h"
#include "foundation/Units.h"
#include "materials/upgradeMaterialIndex.h"
#include "shell/AppPaths.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

namespace {

// The lowest 16-bit value, written into pending material slots that hold no number. It is narrowed
// to int16_t wherever it is stored.
constexpr int32_t kOldNone = -32768;
constexpr uint32_t kOldCornerSinkFlag = 0x800000;
constexpr uint32_t kOwnColoursFlag = 0x10000;
constexpr const char* kOldLibraryFolder = "Old-Libraries";
// Indexed by the kind number stored in the record, so the order is part of the file format: kind 0
// opens ".L3A" and kind 3 opens ".L3W".
constexpr const char* kOldLibraryExtensions[8] = {".L3A", ".L3F", ".L3S", ".L3W", ".L3E", ".L3C", ".L3M", ".L3D"};
constexpr size_t kOldNameLength = 8;
constexpr size_t kOldLibraryHeader = 12;
// Eight name bytes followed by a four-byte offset, lowest byte first.
constexpr size_t kOldLibraryEntry = 12;
constexpr int32_t kOldLibraryVersion = 1;

// A fixed-width text field: its bytes up to the first zero.
std::string oldSymbolFixedText(baseIOStream& stream, size_t width)
{
    std::string text(width, '\0');
    stream.readBytes(text.data(), width);
    // The full width has been taken from the stream by now, so the next field starts in the right
    // place even when the text is shorter. The string's own closing zero stops strlen when all
    // bytes of the field are used.
    text.resize(std::strlen(text.c_str()));
    return toUtf8FromStored(text);
}

// Compares the first eight characters without regard to letter case, because the old directories
// keep no more than that: "CrnKtSnk2" equals "CRNKTSNK". After the cut both names must have the
// same length, so "Sink" does not match "Sink1".
bool sameOldName(const std::string& a, const std::string& b)
{
    const std::string x = a.substr(0, kOldNameLength);
    const std::string y = b.substr(0, kOldNameLength);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower((unsigned char)p) == std::tolower((unsigned char)q);
           });
}

} // namespace

// Reads the fixed layout of the old symbol record field by field. Fixture records end after the
// kind byte; other symbols go on with stretch numbers, further options, a colour and materials.
// The skips belong to the layout, and changing one shifts the fields behind it. The names and the
// kind kept in mOldFixtureInfo are what convertAfterRead later uses to find the block and the
// mesh.
void baseSymbol::readOldFixtureRecord(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Everything is read before anything is taken over: a short record
    // leaves the symbol as it was.
    lobject::read(stream);
    const int16_t blockNumber = stream.readInt16();
    stream.skip(10);
    const std::string symbolName = oldSymbolFixedText(stream, kOldNameLength);
    stream.skip(4);
    const int16_t optionWord = stream.readInt16();
    std::array<float, 3> sizes{};
    for (float& size : sizes) {
        size = stream.readFloat();
    }
    const uint8_t subtype = stream.readUInt8();
    const std::string name = oldSymbolFixedText(stream, 21);
    stream.skip(4);
    std::array<float, 3> scales{};
    for (float& factor : scales) {
        factor = stream.readFloat();
    }
    int32_t elevation = 0;
    std::array<uint8_t, 4> colourBytes{255, 255, 255, 255};
    // Both branches take four bytes, so the library file name follows at the same distance in
    // either version.
    if (v >= kVersionSymbolOldElevation) {
        elevation = stream.readInt16();
        stream.skip(2);
    } else {
        for (uint8_t& colour : colourBytes) {
            colour = stream.readUInt8();
        }
    }
    const std::string libraryFileName = oldSymbolFixedText(stream, kOldNameLength);
    const uint8_t kind = stream.readUInt8();

    // Slots that the record does not fill stay empty: all eight for a fixture record, the last
    // three for the layout with one-byte numbers.
    std::array<int16_t, 8> pending;
    pending.fill(int16_t(kOldNone));
    std::array<std::array<int32_t, 6>, 3> stretchNumbers{};
    std::array<uint8_t, 3> stretchCount{0, 0, 0};
    int16_t extraOptions = 0;
    uint8_t colourIndex = 0;
    if (!mIsFixtureRecord) {
        std::array<std::array<int16_t, 6>, 3> stored{};
        for (auto& axis : stored) {
            for (int16_t& number : axis) {
                number = stream.readInt16();
            }
        }
        for (uint8_t& count : stretchCount) {
            count = stream.readUInt8();
        }
        // One special count stands for two numbers; other counts are capped at the six a row
        // holds, so a damaged count cannot index past it. Numbers beyond those used stay zero,
        // whatever the record had in their place.
        for (size_t d = 0; d < 3; ++d) {
            const size_t used = stretchCount[d] == kStretchBetweenTwo ? 2 : std::min<size_t>(stretchCount[d], 6);
            for (size_t k = 0; k < used; ++k) {
                stretchNumbers[d][k] = stored[d][k];
            }
        }
        stream.skip(32);
        extraOptions = stream.readInt16();
        colourIndex = stream.readUInt8();
        if (colourIndex == 205) {
            colourIndex = 0;
        }
        // Either branch takes 17 bytes: eight 16-bit numbers and one skipped byte, or five single
        // bytes and twelve skipped ones.
        if (v >= kVersionSymbolOldElevation) {
            for (int16_t& number : pending) {
                number = stream.readInt16();
            }
            stream.skip(1);
        } else {
            std::array<uint8_t, 5> bytes{};
            for (uint8_t& b : bytes) {
                b = stream.readUInt8();
            }
            stream.skip(12);
            for (size_t j = 0; j < 5; ++j) {
                uint16_t number = bytes[j];
                // The one-byte numbers belong to the numbering of the file's version and are
                // converted before they are stored; the 16-bit ones of the other branch are taken
                // as they are.
                upgradeMaterialIndex(number, v);
                pending[j] = int16_t(number);
            }
        }
    }

    // Taken over in the order the old program derived them.
    mOldFixtureInfo = std::make_unique<OldFixtureInfo>();
    mOldFixtureInfo->symbolName = symbolName;
    // Widening through int32_t carries the sign: an option word of 0x8000 becomes 0xFFFF8000, so a
    // negative word also sets the upper 16 flag bits.
    mFlags = uint32_t(int32_t(optionWord));
    for (int d = 0; d < 3; ++d) {
        setDimension(d, sizes[size_t(d)]);
        mScale[size_t(d)] = scales[size_t(d)];
    }
    mSubtype = subtype;
    setName(cleanOldName(name));
    mKind = kind;
    // The kind as stored, kept before the correction below can change mKind. The extension of the
    // library file is chosen by this value.
    mOldFixtureInfo->kindIndex = kind;
    const bool hasElement = mLibraryElement != nullptr;
    // Subtypes from 100 up go with kind 1 and those below with kind 0. When the two disagree, a
    // symbol with a library element keeps its kind and gets the first subtype of that range;
    // without one the subtype decides. Kind 0 with subtype 120 thus becomes subtype 0 in the first
    // case and kind 1 in the second.
    if (mKind == 0 && mSubtype >= 100) {
        if (hasElement) {
            mSubtype = 0;
        } else {
            mKind = 1;
        }
    } else if (mKind == 1 && mSubtype < 100) {
        if (hasElement) {
            mSubtype = 100;
        } else {
            mKind = 0;
        }
    }
    mBlockId = blockNumber;
    // Uses the dimension set in the loop above, so it has to come after it. The height is rounded
    // to whole steps to be comparable with the stored elevation. An elevation greater than the
    // height is reduced by it, except for kind 2: 900 with a height of 300 gives 600, while 250
    // stays 250.
    const int32_t height = int32_t(std::lround(double(mDimensions[2]) * gRoundUnitsPerInch * gLengthSubdivisions));
    if (mKind != 2 && elevation > height) {
        // A damaged height far below zero leaves the largest elevation, not a
        // wrapped one.
        elevation = int32_t(std::min<int64_t>(int64_t(elevation) - height, std::numeric_limits<int32_t>::max()));
    }
    mElevation = callerToFine(elevation);
    mOldFixtureInfo->libraryFileName = libraryFileName;
    if (mKind == 0) {
        // Cleared first because the sign of a negative option word may have set this bit; after
        // that the symbol name decides.
        mFlags &= ~kOldCornerSinkFlag;
        if (sameOldName(symbolName, "CrnKtSnk") || sameOldName(symbolName, "CrnKtSnf")) {
            mFlags |= kOldCornerSinkFlag;
        }
    }
    if (!mIsFixtureRecord) {
        mStretchNumbers = stretchNumbers;
        mStretchCount = stretchCount;
        sortStretchNumbers();
        // The option word and colour index were read to keep the stream in step, but for versions
        // before this one they are not used: colour index 0 and the own-colours flag take their
        // place.
        if (v < kVersionSymbolOldOptionWord) {
            mColor.setFromColorIndex(0, false);
            mFlags |= kOwnColoursFlag;
        } else {
            // Through uint16_t, so that a negative word does not spread its sign: 0x0012 adds
            // 0x00120000 and the low 16 bits stay those of the first option word.
            mFlags |= uint32_t(uint16_t(extraOptions)) << 16;
            mColor.setFromColorIndex(colourIndex, false);
        }
        // In these versions the numbers just read are dropped again, which leaves all eight slots
        // empty.
        if (v < kVersionSymbolOldMaterials) {
            pending.fill(int16_t(kOldNone));
        }
    }
    mPendingMaterials = std::make_unique<std::array<int16_t, 8>>(pending);
    mPlanRotation = 180.0;
    // Empty slots are appended too, so that a number's place in the list still tells its slot.
    for (int16_t number : pending) {
        bs_Material.push_back(number);
    }
}

// Turns a stored library name and kind into a path: "kitchen" with kind 3 is looked for as
// "kitchen.L3W" in the old library folder, first exactly and then in any letter case. The answer
// is an empty string for a kind outside the table, a name that could lead out of the folder, an
// unknown program folder or no matching file. Failing folder look-ups set the error code and end
// the search.
std::string baseSymbol::findOldLibraryFile(const std::string& libraryFileName, int32_t kindIndex)
{
    if (kindIndex < 0 || kindIndex >= int32_t(std::size(kOldLibraryExtensions))) {
        return {};
    }
    // The stored name comes from the file: only a bare name is taken.
    const bool bare = !libraryFileName.empty() && libraryFileName != "." && libraryFileName != ".." &&
                      libraryFileName.find_first_of("/\\:") == std::string::npos &&
                      libraryFileName.find("..") == std::string::npos &&
                      libraryFileName.find('\0') == std::string::npos;
    const std::string folder = getProgramDataFolder();
    if (!bare || folder.empty()) {
        return {};
    }
    const std::filesystem::path directory = std::filesystem::path(folder) / kOldLibraryFolder;
    const std::string wanted = libraryFileName + kOldLibraryExtensions[kindIndex];
    std::error_code error;
    const std::filesystem::path exact = directory / wanted;
    if (std::filesystem::is_regular_file(exact, error)) {
        return exact.string();
    }
    // Names written on other systems may differ in letter case.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string found = entry->path().filename().string();
        // The lengths are compared first because std::equal reads as many characters from the
        // wanted name as the found one has.
        if (found.size() == wanted.size() &&
            std::equal(found.begin(), found.end(), wanted.begin(), [](char p, char q) {
                return std::tolower((unsigned char)p) == std::tolower((unsigned char)q);
            }) &&
            entry->is_regular_file(error)) {
            return entry->path().string();
        }
    }
    return {};
}

// Finds the mesh among those the plan already holds, or reads it from the library file and adds it
// to the plan, so symbols with the same source share one mesh. Success sets mMeshId and drops
// mOldLibraryRef; a null answer leaves both as they were. Null means no plan, no library file or
// no readable entry.
const sym3DDxf* baseSymbol::getOldLibraryMesh(const std::string& libraryFileName, const std::string& symbolName,
                                              int32_t kindIndex)
{
    genPlanInfo* info = findPlanInfo();
    if (info == nullptr) {
        return nullptr;
    }
    const std::string path = findOldLibraryFile(libraryFileName, kindIndex);
    if (path.empty()) {
        return nullptr;
    }
    const std::string recordName = symbolName.substr(0, kOldNameLength);
    // Entries are found in any letter case: the key takes one.
    std::string keyName = recordName;
    std::transform(keyName.begin(), keyName.end(), keyName.begin(),
                   [](char c) { return char(std::toupper((unsigned char)c)); });
    // Path and upper-case name together identify the source, since different libraries may use the
    // same symbol name: "sink01" ends the key with ":SINK01".
    const std::string key = path + ":" + keyName;
    for (const auto& [id, held] : info->getSymbolDxfMap()) {
        if (held && held->mSourceName == key) {
            mMeshId = id;
            mOldLibraryRef.reset();
            return held.get();
        }
    }
    sym3DDxf mesh;
    if (!mesh.readFromOldLibrary(path, recordName)) {
        return nullptr;
    }
    // Set before the mesh goes to the plan: the search above recognises it by this name the next
    // time.
    mesh.mSourceName = key;
    int32_t id = 0;
    // Takes the lowest free number: with 0, 1 and 3 in use the mesh gets 2.
    while (info->getSymbolDxfMap().count(id) != 0) {
        ++id;
    }
    info->setSymbolDxf(mesh, id);
    mMeshId = id;
    mOldLibraryRef.reset();
    // Fetched from the plan's map, because the local mesh ends with this call.
    return info->getSymbolDxfMap().at(id).get();
}

// Reads one symbol's mesh in three stages: the directory at the start of the file gives an offset,
// the record there gives the face count, and one record per face follows. Faces collect in a local
// vector and move to the member at the end, so a false answer leaves the mesh without faces.
// Stream and file exceptions are turned into false as well.
bool sym3DDxf::readFromOldLibrary(const std::string& path, const std::string& symbolName)
{
    mFaces.clear();
    mVersion = kOldLibraryVersion;
    pictIO file;
    if (file.open(path, 0) < 0) {
        return false;
    }
    try {
        uint8_t header[kOldLibraryHeader];
        if (file.readBytes(header, int32_t(kOldLibraryHeader)) != int32_t(kOldLibraryHeader)) {
            return false;
        }
        // The count is the first two header bytes, low byte first: 0x02 0x01 means 258 entries.
        // The other ten bytes are not used.
        const uint16_t entries = uint16_t(header[0] | (header[1] << 8));
        int32_t offset = -1;
        for (uint16_t i = 0; i < entries; ++i) {
            uint8_t entry[kOldLibraryEntry];
            if (file.readBytes(entry, int32_t(kOldLibraryEntry)) != int32_t(kOldLibraryEntry)) {
                return false;
            }
            // A name of full length has no closing zero in the entry, so the string is built with
            // a fixed length and then cut at the first zero.
            std::string name(reinterpret_cast<const char*>(entry), kOldNameLength);
            name.resize(std::strlen(name.c_str()));
            if (sameOldName(name, symbolName) && name.size() == std::min(symbolName.size(), kOldNameLength)) {
                offset = int32_t(uint32_t(entry[8]) | uint32_t(entry[9]) << 8 | uint32_t(entry[10]) << 16 |
                                 uint32_t(entry[11]) << 24);
                break;
            }
        }
        // Catches two cases: no entry had the name, which leaves -1, and a stored offset with its
        // top bit set, which turns negative in the conversion.
        if (offset < 0) {
            return false;
        }
        file.seek(offset, 0);
        int16_t length = 0;
        if (file.readRecord(length, true) == nullptr) {
            return false;
        }
        pictIOStreamInOldLib record(file, kOldLibraryVersion);
        record.skip(2);
        const int16_t count = record.readInt16();
        // Read to move the stream on to the bytes behind them; the values are not needed.
        record.readInt16();
        record.readInt16();
        record.skip(10);
        // Tested before the vector is sized, so that a damaged count cannot request a huge
        // allocation. At eight bytes a face, a count of 1000 needs at least 8000 bytes left in the
        // file.
        if (count < 0 || uint64_t(count) * 8 > file.bytesLeftInFile()) {
            return false;
        }
        std::vector<sym3DFace> faces(static_cast<size_t>(count));
        for (sym3DFace& face : faces) {
            if (file.readRecord(length, true) == nullptr) {
                return false;
            }
            pictIOStreamInOldLib faceRecord(file, kOldLibraryVersion);
            face.read(faceRecord);
        }
        // Faces with unusable coordinates are dropped one by one and the rest kept, so the mesh
        // may have fewer faces than the record announced, even none.
        std::erase_if(faces, [](const sym3DFace& face) { return face.hasNaN(); });
        mFaces = std::move(faces);
    } catch (const baseIOStream::exception&) {
        mFaces.clear();
        return false;
    } catch (pictIO::exception) {
        mFaces.clear();
        return false;
    }
    mOwnedCopy = true;
    return true;
}

// Walks the fixture's drawing records and sends them to the context. A record starts with a 16-bit
// length and a 16-bit opcode, low byte first, and its floats begin at byte 5. The walk ends at a
// length of zero or less, an unknown opcode or a record too short for its floats; what was drawn
// until then stays. The answer is the number of shapes drawn from at most the first 2048 bytes.
int32_t baseSymbol::drawFixtureData(drawingContext& context, const std::vector<uint8_t>& data)
{
    constexpr size_t kMostFixtureBytes = 2048;
    constexpr size_t kRecordHeader = 5;
    constexpr double kLeastCircleRadius = 0.3;
    const size_t end = std::min(data.size(), kMostFixtureBytes);
    auto int16At = [&](size_t at) { return int16_t(uint16_t(data[at] | (data[at + 1] << 8))); };
    int32_t drawn = 0;
    size_t at = 0;
    while (at + 4 <= end) {
        const int16_t length = int16At(at);
        const int16_t opcode = int16At(at + 2);
        if (length <= 0) {
            break;
        }
        // The number of floats sets the least length of a record: a line with opcode 31 needs 5 +
        // 4 * 4 = 21 bytes, an arc 5 + 7 * 4 = 33.
        int floats = 0;
        switch (opcode) {
        case 31:
            floats = 4;
            break;
        case 32:
        case 40:
            floats = 7;
            break;
        // Nothing is drawn for this opcode, but it has to be known here so that the walk steps
        // over it; an unknown one ends the drawing.
        case 33:
            floats = 6;
            break;
        case 35:
            floats = 3;
            break;
        default:
            return drawn;
        }
        // A record must hold its floats within its length and the data.
        if (size_t(length) < kRecordHeader + size_t(floats) * 4 || at + size_t(length) > end) {
            break;
        }
        float f[7] = {};
        for (int i = 0; i < floats; ++i) {
            uint32_t bits = 0;
            // Copied bytewise because floats starting at byte 5 need not be aligned.
            std::memcpy(&bits, data.data() + at + kRecordHeader + size_t(i) * 4, 4);
            std::memcpy(&f[i], &bits, 4);
            // Negating both coordinates turns the drawing by half a turn about its origin: (2, 3)
            // becomes (-2, -3). The values that are not coordinates, f[6] of an arc and f[2] of a
            // circle, are negated again where they are used.
            f[i] = -f[i];
        }
        switch (opcode) {
        case 31:
            context.drawLine(Location2(f[0], f[1]), Location2(f[2], f[3]));
            ++drawn;
            break;
        case 32:
        case 40:
            context.drawArc(Location2(f[4], f[5]), -f[6], Location2(f[0], f[1]), Location2(f[2], f[3]), false);
            ++drawn;
            break;
        case 35:
            // Smaller circles are neither drawn nor counted: a stored radius of 0.25 is passed
            // over.
            if (-f[2] >= kLeastCircleRadius) {
                circleRecord circle;
                circle.centre = Location2(f[0], f[1]);
                circle.radius = -f[2];
                context.drawCircle(circle);
                ++drawn;
            }
            break;
        default:
            break;
        }
        // Steps by the stored length, not by the floats used, so extra bytes at the end of a
        // record are skipped.
        at += size_t(length);
    }
    return drawn;
}

namespace {

constexpr int16_t kOldFixtureRecord = 207;
constexpr int16_t kFixtureDataRecord = 208;
constexpr int16_t kStringRecord = 245;
constexpr size_t kAttachedHeader = 4;
constexpr long long kFixtureBlockWithoutPlan = 314003925;

// Reports a failed check and stops in the debugger if the messaging system asks for it. It returns
// to the caller, which still has to deal with the failed case.
void failedCheckInOldSymbol(int line, const char* expression)
{
    if (getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

// The payload of the next record attached to an old symbol when it is of
// the type wanted; a record of another type is reported and left to the
// reader that comes next, and the answer is false.
bool readAttachedRecord(pictIO& file, int16_t type, const char* check, std::vector<uint8_t>& payload)
{
    int16_t length = 0;
    uint8_t* record = file.readRecord(length, false);
    // A missing or too short record is not put back, unlike one of the wrong type below.
    if (record == nullptr || length < int16_t(kAttachedHeader)) {
        failedCheckInOldSymbol(__LINE__, check);
        return false;
    }
    const int16_t found = int16_t(uint16_t(record[2] | (record[3] << 8)));
    if (found != type) {
        failedCheckInOldSymbol(__LINE__, check);
        file.unreadRecord();
        return false;
    }
    // The length counts the four header bytes, so a record of length 4 succeeds with an empty
    // payload.
    payload.assign(record + kAttachedHeader, record + length);
    return true;
}

} // namespace

// Expects the symbol's record to be in the reader's buffer already. A record of another type is
// put back before the exception, so that the next reader can still take it. The caller owns the
// symbol returned.
std::unique_ptr<baseSymbol> baseSymbol::readBaseSymbol(pictIO& reader, libSymbolElement* element, bool isFixture,
                                                       bool findsMesh)
{
    const uint8_t* record = reader.getBuffer();
    const int16_t type = int16_t(uint16_t(record[2] | (record[3] << 8)));
    if (type != kType && type != kOldFixtureRecord) {
        // Another object's record is never taken for a symbol.
        reader.unreadRecord();
        throw baseIOStream::exception(baseIOStream::kBadData, "A library symbol was expected in the record file.");
    }
    auto symbol = std::make_unique<baseSymbol>(reader.getDocument());
    // These members are set before the object is read, because the old record reader and
    // convertAfterRead choose their branches by them. A record of the old fixture type counts as a
    // fixture whatever the caller passed.
    symbol->mLibraryElement = element;
    symbol->mIsFixtureRecord = isFixture || type == kOldFixtureRecord;
    symbol->mFindsOldLibraryMesh = findsMesh;
    // Stream errors are reported there and reading goes on with what was
    // read; a cancel passes on and the symbol goes with it.
    reader.readObject(*symbol);
    return symbol;
}

// Finishes a symbol from an older file: it takes the records that follow the symbol's own, then
// builds the fixture's block and looks for its mesh. The drawing comes before the name string in
// the file, and each read takes the next record, so the two reads cannot change places. Newer
// versions return before anything is read.
void baseSymbol::convertAfterRead(pictIO& file)
{
    const int32_t v = file.getVersion();
    if (v >= kVersionSymbolPartsRebuilt) {
        return;
    }
    std::vector<uint8_t> drawing;
    bool hasDrawing = false;
    if (mIsFixtureRecord) {
        hasDrawing = readAttachedRecord(file, kFixtureDataRecord, "header && header->objectType == soFIXTDATA",
                                        drawing);
    }
    // The string replaces the name from the symbol record and must be read before the block and
    // the mesh are looked up, since both use it.
    if (mOldFixtureInfo && v >= kVersionSymbolLibraryNameRecord && v < kVersionSymbolOwnLayout) {
        std::vector<uint8_t> text;
        if (readAttachedRecord(file, kStringRecord, "header->objectType == soSTRING", text)) {
            const auto end = std::find(text.begin(), text.end(), uint8_t(0));
            mOldFixtureInfo->libraryFileName = toUtf8FromStored(std::string(text.begin(), end));
        }
    }
    Document* document = file.getDocument() != nullptr ? file.getDocument() : getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (mIsFixtureRecord && hasDrawing) {
        buildFixtureBlock(info, drawing);
    }
    if (mFindsOldLibraryMesh && mOldFixtureInfo && v < kVersionSymbolOwnLayout) {
        const OldFixtureInfo fixture = *mOldFixtureInfo;
        if (getOldLibraryMesh(fixture.libraryFileName, fixture.symbolName, fixture.kindIndex) == nullptr) {
            // The mesh was not found, so the three values needed to look for it are kept. A later
            // successful getOldLibraryMesh drops them.
            mOldLibraryRef = std::make_unique<OldLibraryRef>(
                OldLibraryRef{fixture.libraryFileName, fixture.symbolName, fixture.kindIndex});
        }
    }
    if (mLibraryElement == nullptr && v >= kVersionSymbolOwnLayout && mPartNames.empty()) {
        ensureMaterialParts(nullptr, nullptr);
    }
}

// Gives the symbol the plan's block for its fixture. Blocks are shared by name, such as
// "KITCHEN:SINK01": the drawing data is used when no block has that name yet, otherwise the
// existing one is taken as it is. Without a plan, data or mOldFixtureInfo the problem is reported
// and the symbol keeps its block number.
void baseSymbol::buildFixtureBlock(genPlanInfo* info, const std::vector<uint8_t>& data)
{
    if (info == nullptr || data.empty()) {
        reportInternalError(__FILE_NAME__, __LINE__, kFixtureBlockWithoutPlan);
        return;
    }
    if (!mOldFixtureInfo) {
        failedCheckInOldSymbol(__LINE__, "oldFixtInfo != NULL");
        return;
    }
    const std::string name = mOldFixtureInfo->libraryFileName + ":" + mOldFixtureInfo->symbolName;
    SparsePtrArray<cadBlock*>& blocks = info->getCadBlocks();
    cadBlock* block = nullptr;
    for (int32_t i = 0; i < blocks.size() && block == nullptr; ++i) {
        cadBlock* held = blocks.getAt(i);
        if (held != nullptr && held->getName() == name) {
            block = held;
            mBlockId = i;
        }
    }
    if (block == nullptr) {
        cadBlockContext recorder;
        drawFixtureData(recorder, data);
        std::unique_ptr<cadBlock> made = recorder.makeBlock();
        if (!made) {
            throw VixException(__FILE_NAME__, __LINE__, 272000004, "pNewBlock.get()");
        }
        made->setName(name);
        if (Document* document = getDocument()) {
            made->setDocument(*document);
        }
        const int32_t slot = blocks.getFirstFree();
        // The unique_ptr lets go after the list has the pointer, so an exception before that still
        // frees the block.
        blocks.setAt(slot, made.get());
        block = made.release();
        mBlockId = slot;
    }
    // The symbol's offset is the block's insert offset reversed and scaled from inches: direction
    // (1, 0) with length 2 gives -2 * gRoundUnitsPerInch in x.
    const Vector2& reference = block->getInsertOffset();
    setBlockOffset(Vector2(-reference.dx * reference.length * gRoundUnitsPerInch,
                           -reference.dy * reference.length * gRoundUnitsPerInch));
}

// The caller owns the symbol returned. When no suitable record follows, the answer is null and the
// symbol prepared for it is freed here.
baseSymbol* baseSymbol::readFollowingRecord(pictIO& file)
{
    // The record type old files gave the symbol records after their owners.
    constexpr int16_t kFollowingSymbolRecordType = 114;
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    if (!legacy_list::readNextRecordInto(file, kFollowingSymbolRecordType, *symbol)) {
        return nullptr;
    }
    return symbol.release();
}
