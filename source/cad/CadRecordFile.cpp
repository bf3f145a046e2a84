// Reading the CAD objects of old record files: one record a CAD object, in
// the layout of the file's version, and the companion files in which old
// plans kept the CAD objects of each floor.
#include "cad/CadRecordFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cad/BoxInterface.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cabinets/CounterTop.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/CADObject.h"
#include "model/ObjectFactory.h"
#include "model/layerSet.h"

namespace {

// The file holds damaged or unexpected data.
constexpr int kUnexpectedCadData = 272011607;
// A record file without its picture record.
constexpr int kNoPictureRecord = 272011614;
// A line or arc of a file before 404 carried a polyline word.
constexpr int kOldPolylineWord = 272011618;
// A footprint read where there is no picture to join.
constexpr long long kFootprintWithoutPicture = 314007831;

constexpr int16_t kEndOfBlockRecord = 217;
constexpr int16_t kOldPictureRecord = 86;
constexpr int16_t kCadPictureRecord = 98;
// The version word of an old picture record lies at this byte of the record.
constexpr int32_t kOldPictureVersionAt = 14;
// Files of version 484 and older stored these types under older numbers.
constexpr int16_t kOldPolylineType = 210;
constexpr int16_t kOldRoadMarkingType = 213;
// The first file version whose lines carry no polyline word.
constexpr int32_t kVersionLineWithoutPolyWord = 404;
// Before this version a box record flagged 8 was a framing member.
constexpr int32_t kVersionBoxNotFraming = 399;
// Framing members shorter than this are nothing.
constexpr double kShortestMember = 0.001;
// The highest slot a stored object may name (more would take memory for
// every slot before it): such an object joins at the end instead.
constexpr int32_t kMostCadRecordSlot = 1 << 22;

void reportCadData(int line, const std::string& argument = {})
{
    getMessagingSystem().report(__FILE_NAME__, line, kError, kUnexpectedCadData, nullptr, argument);
}

// Reads the record in the file's buffer into the object; the stream's
// legacy words stay with the caller. False (reported) when the record was
// damaged or cut short; a cancel passes on.
bool readRecordInto(pictIO& file, lobject& object, baseIOStream::LegacyReadWords* words = nullptr)
{
    if (!file.getKey().empty()) {
        return file.readObject(object);
    }
    pictIOStreamIn in(file, file.getVersion());
    try {
        object.read(in);
        object.readReferences(in);
        object.convertAfterRead(file);
        object.afterRead(in);
    } catch (const baseIOStream::exception& error) {
        if (error.getCode() == baseIOStream::kCancelled) {
            throw;
        }
        reportCadData(__LINE__, "A CAD object of this file is damaged.");
        return false;
    } catch (const VixException&) {
        reportCadData(__LINE__, "A CAD object of this file is damaged.");
        return false;
    }
    if (words != nullptr) {
        *words = in.legacyWords();
    }
    return true;
}

// A new object of the type for the file's document; null (told) when the
// type cannot be made here (one that needs a document read without one).
std::unique_ptr<lobject> made(int16_t type, pictIO& file)
{
    try {
        return std::unique_ptr<lobject>(createObject(type, file.getDocument()));
    } catch (const baseIOStream::exception&) {
    } catch (const VixException&) {
    }
    reportCadData(__LINE__, "A CAD object of this file cannot be read here.");
    return nullptr;
}

void attach(lobject& object, picture* owner)
{
    if (auto* cad = dynamic_cast<CADObject*>(&object); cad != nullptr && owner != nullptr) {
        cad->setOwner(owner, true);
    }
}

void detach(lobject& object)
{
    if (auto* cad = dynamic_cast<CADObject*>(&object); cad != nullptr && cad->getPicture() != nullptr) {
        cad->setOwner(nullptr, true);
    }
}

// A framing member too short to be one: dropped.
bool isShortMember(std::unique_ptr<lobject>& object)
{
    const auto* member = dynamic_cast<const BoxInterface*>(object.get());
    if (member == nullptr || !(member->getLength() < kShortestMember)) {
        return false;
    }
    detach(*object);
    object.reset();
    return true;
}

// A read that failed leaves no object behind.
bool dropped(std::unique_ptr<lobject>& object)
{
    detach(*object);
    object.reset();
    return false;
}

} // namespace

bool readCadRecord(pictIO& file, lobject*& result, picture* owner)
{
    result = nullptr;
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        reportCadData(__LINE__, "A record of this file is damaged.");
        return false;
    }
    if (record == nullptr) {
        return false;
    }
    if (length < pictIO::kHeaderSize) {
        reportCadData(__LINE__, "A record of this file is damaged.");
        return false;
    }
    const int32_t version = file.getVersion();
    int16_t type = static_cast<int16_t>(record[2] | (record[3] << 8));
    if (version <= kLastVersionOfCadRecords) {
        if (type == kOldPolylineType) {
            type = 253;
        } else if (type == kOldRoadMarkingType) {
            type = 255;
        }
    }

    std::unique_ptr<lobject> object;
    // The legacy words the last read of the record left.
    baseIOStream::LegacyReadWords words;
    // An object whose outline may come without edges: told, still kept.
    bool checkEdges = false;
    // Makes an object of the type (attached to the picture first when
    // asked) and reads the record into it; false, with nothing made, when
    // the record is damaged.
    const auto readAs = [&](int16_t madeType, bool attached) {
        object = made(madeType, file);
        if (!object) {
            return false;
        }
        if (attached) {
            attach(*object, owner);
        }
        if (!readRecordInto(file, *object, &words)) {
            dropped(object);
            return false;
        }
        return true;
    };
    switch (type) {
    case 31:
    case 32:
    case 34:
    case 35:
    case 37:
    case 38:
    case 41:
    case 74:
    case 246:
        if (!readAs(type, false)) {
            return false;
        }
        break;
    case 75:
    case 82:
        if (!readAs(75, false)) {
            return false;
        }
        break;
    case 33: {
        if (!readAs(33, false)) {
            return false;
        }
        if ((words.boxFlagWord & 0x2000) != 0) {
            // A room label box.
            if (!readAs(246, false)) {
                return false;
            }
        } else if ((words.boxFlagWord & 8) != 0 && version < kVersionBoxNotFraming) {
            // A framing member.
            if (!readAs(68, true)) {
                return false;
            }
            if (isShortMember(object)) {
                return true;
            }
        }
        break;
    }
    case 36:
    case 95:
    case 209:
        if (!readAs(type, true)) {
            return false;
        }
        checkEdges = type != 36;
        break;
    case 40: {
        if (!readAs(40, false)) {
            return false;
        }
        const auto* arc = dynamic_cast<const cirArc*>(object.get());
        if (arc != nullptr && arc->getArcGeometry().direction != 0 && arc->getArcGeometry().direction != 1) {
            // Not an arc at all: the record holds a straight line.
            if (!readAs(31, false)) {
                return false;
            }
        }
        break;
    }
    case 42:
        if (!readAs(42, true)) {
            return false;
        }
        if (owner != nullptr) {
            object->attachToPlan(owner->getOwner());
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, kFootprintWithoutPicture);
        }
        break;
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 53:
    case 108:
    case 203:
    case 205:
    case 255:
        if (!readAs(type, true)) {
            return false;
        }
        checkEdges = true;
        break;
    case 68:
    case 249: {
        if (!readAs(type, true)) {
            return false;
        }
        if (isShortMember(object)) {
            return true;
        }
        break;
    }
    case 253:
        if (!readAs(48, true)) {
            return false;
        }
        result = object.release();
        return true;
    case 190:
    case 191:
        if (owner != nullptr && owner->getOwner() != nullptr) {
            if (const std::shared_ptr<layerSet> layers = owner->getOwner()->getLayerSet()) {
                pictIOStreamIn in(file, version);
                try {
                    layers->readLegacyLayerRecords(in, type);
                } catch (const baseIOStream::exception& error) {
                    if (error.getCode() == baseIOStream::kCancelled) {
                        throw;
                    }
                    reportCadData(__LINE__, "A layer record of this file is damaged.");
                }
            }
        }
        return true;
    case kEndOfBlockRecord:
        return false;
    case 220:
    case 225:
    case 226:
    case 279:
    case 280:
        reportCadData(__LINE__);
        return true;
    case 230:
    case 237:
    case 238:
        reportCadData(__LINE__, "Objects of a retired kind have been left out.");
        return true;
    default:
        return false;
    }

    if (checkEdges && object->numEdges() == 0) {
        reportCadData(__LINE__, "An outline of this file has no edges.");
        result = object.release();
        return true;
    }
    if (auto* cad = dynamic_cast<CADObject*>(object.get())) {
        cad->setFlags(static_cast<uint8_t>(cad->getFlags() & ~0x40));
    }
    // Lines and arcs of files before 404 carried a polyline word, which
    // should be empty outside polylines.
    if (version < kVersionLineWithoutPolyWord && words.linePolyWord &&
        (object->which() == 31 || object->which() == 40)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kOldPolylineWord);
    }
    result = object.release();
    return true;
}

namespace {

// The objects that follow a picture record of an old file, each in the slot
// it names, then the conversions of old kinds.
void readPictureObjects(picture& target, pictIO& file)
{
    lobject* object = nullptr;
    while (readCadRecord(file, object, &target)) {
        if (object == nullptr) {
            continue;
        }
        auto* cad = dynamic_cast<CADObject*>(object);
        if (cad == nullptr) {
            delete object;
            continue;
        }
        cad->setOwner(&target, true);
        const int32_t slot = cad->getPictureIndex();
        cad->setPictureIndex(-1);
        if (slot < 0) {
            cad->setOwner(nullptr, true);
            delete object;
            continue;
        }
        if (slot <= kMostCadRecordSlot && target.getObjectList().getAt(slot) == nullptr) {
            target.addObject(object, slot, 1);
        } else {
            target.queueObject(object);
        }
    }
    target.flushQueue();
    Slab::convertOldSlabs(target, file.getVersion());
    CounterTop::convertOldCountertops(target, file.getVersion());
}

} // namespace

bool readPictureRecordFile(picture& target, pictIO& file)
{
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        record = nullptr;
    }
    if (record == nullptr || length < pictIO::kHeaderSize) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoPictureRecord);
        return false;
    }
    const int16_t type = static_cast<int16_t>(record[2] | (record[3] << 8));
    if (type == kOldPictureRecord) {
        if (length < kOldPictureVersionAt + 2) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoPictureRecord);
            return false;
        }
        file.setVersion(static_cast<int16_t>(record[kOldPictureVersionAt] | (record[kOldPictureVersionAt + 1] << 8)));
    } else if (type == kCadPictureRecord) {
        // The picture's own version word gives the layout.
        file.setVersion(-1);
    } else {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoPictureRecord);
        return false;
    }
    {
        pictIOStreamIn in(file, file.getVersion());
        try {
            target.read(in);
        } catch (const baseIOStream::exception& error) {
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            reportCadData(__LINE__, "The drawing record of this file is damaged.");
            return false;
        } catch (const VixException&) {
            reportCadData(__LINE__, "The drawing record of this file is damaged.");
            return false;
        }
    }
    if (file.getVersion() <= kLastVersionOfCadRecords) {
        readPictureObjects(target, file);
    }
    return true;
}

namespace {

// The entry of the folder whose name is the wanted one in any letter case;
// the name itself when it is there as it stands.
std::filesystem::path findInFolder(const std::filesystem::path& folder, const std::string& wanted)
{
    std::error_code error;
    const std::filesystem::path exact = folder / wanted;
    if (std::filesystem::is_regular_file(exact, error)) {
        return exact;
    }
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string key = lower(wanted);
    std::filesystem::path found;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The first in name order, whatever order the folder lists them in.
        if (lower(name) == key && it->is_regular_file(error) && (found.empty() || name < found.filename().string())) {
            found = it->path();
        }
    }
    return found;
}

} // namespace

bool readLegacyCadFile(plan& floor, const std::string& planPath)
{
    if (planPath.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "fname");
        return false;
    }
    const std::filesystem::path path(planPath);
    std::string name = path.filename().string();
    if (name.size() <= 4) {
        return false;
    }
    const size_t x = name.size() - 3;
    const size_t y = name.size() - 2;
    const bool layout = std::toupper(static_cast<unsigned char>(name[x])) == 'L' &&
                        std::toupper(static_cast<unsigned char>(name[y])) == 'A';
    if (layout) {
        name[x] = 'T';
    } else {
        name[x] = 'C';
        name[y] = 'A';
    }
    for (;;) {
        const std::filesystem::path companion = findInFolder(path.parent_path(), name);
        if (!companion.empty()) {
            pictIO file;
            if (file.open(companion.string(), 0) >= 0) {
                file.setDocument(floor.getDocument());
                file.setPlan(&floor);
                const bool read = readPictureRecordFile(floor.getPicture(), file);
                file.setPlan(nullptr);
                file.close();
                if (read) {
                    return true;
                }
            }
        }
        if (name[x] != 'T' && name[x] != 't') {
            return false;
        }
        // A layout without its own drawing file takes the plan's.
        name[x] = 'C';
    }
}
