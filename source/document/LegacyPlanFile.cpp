// The floors of old designs, one record file per floor.
#include "document/LegacyPlanFile.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/CadRecordFile.h"
#include "cad/picture.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/LegacyBlockRecords.h"
#include "document/LegacyCadDetailRecord.h"
#include "document/LegacyCalloutRecords.h"
#include "document/LegacyDefaultsRecords.h"
#include "document/LegacyDimensionArcRecord.h"
#include "document/LegacyFireplaceRecord.h"
#include "document/LegacyFoundationRecord.h"
#include "document/LegacyPlatformRecord.h"
#include "document/LegacyRoofDefaultsRecord.h"
#include "document/LegacyRoofSectionRecord.h"
#include "document/LegacyRoomAndDimensionRecords.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "electrical/LegacyElectricalLists.h"
#include "images/BillBoard.h"
#include "model/LegacyLayerRecords.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"
#include "openings/OpeningLegacyRecords.h"
#include "rooms/room.h"
#include "roof/trussFrameSpec.h"
#include "stairs/StairLegacyRecords.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "text/TextObjLegacy.h"
#include "text/fontObj.h"
#include "text/schedule.h"
#include "text/textObj.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/wallCorner.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int16_t kFloorRecord = 30;
constexpr int16_t kVertexRecord = 4;
constexpr int16_t kWallRecord = 6;
// The curved walls of the oldest files, read by their own class.
constexpr int16_t kCurvedWallRecord = 8;
constexpr int16_t kPictureRecord = 98;
constexpr int16_t kCabinetRecord = 15;
constexpr int16_t kRoomRecord = 23;
constexpr int16_t kRoomTypeParamsRecord = 59;
constexpr int16_t kLegacyLightRecord = 70; // a light of the document's light list
constexpr int16_t kEndOfUnknownRecord = 86;
// The floor's electrical records follow its other records: the items, and
// in files up to 342 the count of an old symbol array before them (a record
// of type 0 before 300).
constexpr int16_t kElectricalItemRecord = 21;
constexpr int16_t kElectricalSymbolCountRecord = 248;
constexpr int32_t kLastVersionOfElectricalSymbols = 342;
// The document defaults' table of file patterns.
constexpr int16_t kFilePatternRecord = 224;
// Wall types the document defaults append to theirs.
constexpr int16_t kWallTypesRecord = 215;
// The labels of the default door and window schedules.
constexpr int16_t kObjectLabelsRecord = 235;
// The wall framing settings of the document defaults.
constexpr int16_t kWallFrameSpecRecord = 227;
constexpr int16_t kTrussFrameSpecRecord = 228;
constexpr int16_t kFontRecord = 218;
// A material of the document defaults' table in the other of its two record
// kinds.
constexpr int16_t kOtherMaterialRecord = 214;

// The bytes of the floor record before its header.
constexpr size_t kHeaderOffset = 12;
// Unknown records one pass steps over; the next ends it.
constexpr int kMostUnknownRecords = 10;

// "The file ... is not a plan file of this program."
constexpr int kNoFloorRecord = 272030016;
// "The file contains damaged or unexpected data ..."
constexpr int kLegacyPlanFileDamagedData = 272030113;
constexpr int kObjectsNotRead = 272011607;
// "The first floor has to be read before the others."
constexpr int kFirstFloorMissing = 272011628;
// "The plan was saved with its y axis upwards; it has been turned over."
constexpr int kViewMirrored = 272011629;
constexpr int kVertexRecordMissing = 272011610;
constexpr int kVertexOutOfOrder = 272011611;
constexpr int kFloorNotRead = 272015500;
constexpr int kUnusableView = 272032103;

constexpr long long kUnknownRecord = 314012225;
constexpr long long kVertexOutOfPlace = 314011620;
constexpr long long kOldCurveRecord = 314003819;
constexpr long long kOldStairRecord = 314011619;
constexpr long long kOldSymbolRecord = 314002698;
constexpr long long kNoPlanDefaults = 314002999;
constexpr long long kNoDocumentDefaults = 314002998;

// The record types whose objects the pass knows; their classes read them.
const std::set<int16_t>& knownObjectRecords()
{
    static const std::set<int16_t> types = {
        6,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  23,  24,  25,  26,  27,  28,  29,  44,
        46,  47,  52,  53,  54,  55,  57,  58,  59,  65,  67,  70,  76,  77,  79,  80,  81,  97,  110,
        116, 118, 201, 209, 210, 211, 212, 213, 214, 216, 218, 219, 227, 228, 234, 255, 256};
    return types;
}


// The state of one pass over the object records.
struct LegacyPass {
    int unknownRecords = 0;
    // The kinds already told to be left out.
    std::set<int16_t> leftOut;
    int32_t objects = 0;
    // The wall last read: the openings after it belong to it.
    Wall* currentWall = nullptr;
    // Set when a record could not be read whole: the pass ends and the
    // floor keeps what was read before it.
    bool damaged = false;
    // From 192 a room's type parameters follow its record: the room read
    // last waits for them.
    room* waitingRoom = nullptr;
    // A room whose record says so takes the text record after it as its
    // label.
    room* lastRoom = nullptr;
    // Set after a damaged room's record: room type parameters right after
    // it are that room's, not the floor's room defaults, and are stepped
    // over.
    bool lostRoomParams = false;
};

// Tells the user once per kind and pass that records of the type were
// stepped over because their class cannot read them yet.
void tellLeftOut(LegacyPass& pass, int16_t type)
{
    if (pass.leftOut.insert(type).second) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kObjectsNotRead, nullptr,
                                    "Objects of the record type " + std::to_string(type) +
                                        " cannot be read by this version of the program yet. They have "
                                        "been left out.");
    }
}

// The defaults of the document being read; null before it has them.
genPlanInfo* documentDefaults(pictIO& file)
{
    Document* document = file.getDocument();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

// A cabinet or an architectural block from its record and the records of
// its symbols, faces and items that follow it; it joins the floor's
// cabinets. A record that cannot be read whole, or a record of the
// cabinet's missing where it should stand, ends the pass: the records after
// it cannot be told apart from garbage.
bool readLegacyCabinetRecord(pictIO& file, plan& floor, int16_t type, LegacyPass& pass)
{
    const bool failedBefore = file.hasFailed();
    std::unique_ptr<cabinet> box = type == kLegacyArchitecturalBlockRecord
                                       ? readLegacyArchitecturalBlock(file, floor)
                                       : std::make_unique<cabinet>(file, &floor, true);
    if (box->getSequenceNumber() == cabinet::kUnplacedRecord) {
        // The record reader has told the user of the damage.
        pass.damaged = true;
        return false;
    }
    // The floor's cabinet list holds it now.
    box.release();
    ++pass.objects;
    if (file.hasFailed() && !failedBefore) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        pass.damaged = true;
        return false;
    }
    return true;
}

// A wall from its record: with a slot of its own it joins the floor's walls
// there, without one it is one of the floor's old default objects. It takes
// its vertices from the floor's vertex table. A damaged record is reported
// by the record reader and the wall left out; the records after it stand on
// their own, but the openings after it have no wall to go into.
bool readLegacyWallRecord(pictIO& file, plan& floor, int16_t type, LegacyPass& pass)
{
    pass.currentWall = nullptr;
    std::unique_ptr<Wall> wall =
        type == kCurvedWallRecord ? std::make_unique<cirWall_v11>() : std::make_unique<Wall>();
    wall->setPlan(&floor);
    if (!file.readObject(*wall)) {
        return true;
    }
    Wall* read = wall.get();
    const int32_t slot = read->getPlanIndex();
    if (slot < 0) {
        floor.addLegacyDefaultObject(wall.release(), false);
    } else {
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        // Two walls that claim one slot, or a slot no floor can have, come
        // of damage: the wall takes the first free slot instead, so that no
        // wall is lost or overwritten.
        const bool taken = slot >= SparsePtrArray<Wall*>::kMaxSlots || walls.getAt(slot) != nullptr;
        const int32_t at = taken ? walls.getFirstFree() : slot;
        walls.setAt(at, wall.release());
        read->setPlanIndex(at);
    }
    pass.currentWall = read;
    ++pass.objects;
    return true;
}

// A wall corner from its record joins the floor's corners at its own slot
// (the first free one when that is taken or missing); a damaged record is
// reported by the record reader and left out.
bool readLegacyWallCornerRecord(pictIO& file, plan& floor, LegacyPass& pass)
{
    auto corner = std::make_unique<wallCorner>(floor.getDocument());
    if (!file.readObject(*corner)) {
        return true;
    }
    corner->joinPlan(&floor);
    const int32_t slot = corner->getPlanSlot();
    SparsePtrArray<wallCorner*>& corners = floor.getWallCorners();
    if (slot >= 0 && slot < SparsePtrArray<wallCorner*>::kMaxSlots && corners.getAt(slot) == nullptr) {
        floor.setWallCornerAt(slot, corner.release());
    } else {
        floor.addWallCorner(corner.release());
    }
    ++pass.objects;
    return true;
}

// Reads the next object record; false ends the pass.
bool readLegacyObjectRecord(pictIO& file, plan& floor, LegacyPass& pass)
{
    bool found = false;
    const int16_t type = nextRecordType(file, &found);
    // Only the record right after a damaged room can be its parameters.
    const bool afterLostRoom = std::exchange(pass.lostRoomParams, false);
    if (legacy_openings::isOpeningRecord(type)) {
        // A door or window stands in the wall read before it; a damaged
        // one is reported by the record reader and left out.
        if (legacy_openings::readOpeningRecord(file, type, pass.currentWall, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    }
    switch (type) {
    case 0:
        // In the oldest files a record of type 0 counts the electrical
        // symbols that come before the items: it is theirs to read.
        if (found && file.getVersion() < kVersionObjectUnpadded) {
            file.pushBackRecord();
        }
        return false;
    case kElectricalItemRecord:
        file.pushBackRecord();
        return false;
    case kElectricalSymbolCountRecord:
        if (file.getVersion() >= kVersionObjectUnpadded && file.getVersion() <= kLastVersionOfElectricalSymbols) {
            file.pushBackRecord();
            return false;
        }
        break;
    case kVertexRecord:
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kVertexOutOfPlace);
        return false;
    case kWallRecord:
    case kCurvedWallRecord:
        return readLegacyWallRecord(file, floor, type, pass);
    case wallCorner::kType:
        return readLegacyWallCornerRecord(file, floor, pass);
    case 7:
        return true;
    case kCabinetRecord:
    case kLegacyArchitecturalBlockRecord:
        return readLegacyCabinetRecord(file, floor, type, pass);
    case 31:
    case 40:
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kOldCurveRecord);
        return false;
    case 61:
    case 62:
    case 124:
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kOldStairRecord);
        return false;
    case 73:
    case 88:
    case 233:
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kOldSymbolRecord);
        return false;
    case kPictureRecord:
        // From 693 the floor's picture follows its objects and ends them;
        // it is left for the picture's reader.
        if (file.getVersion() >= kVersionLegacyPlanPictureRecord) {
            file.pushBackRecord();
            return false;
        }
        break;
    case kFilePatternRecord: {
        if (genPlanInfo* defaults = documentDefaults(file)) {
            defaults->readLegacyFilePatterns(file);
        } else {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoPlanDefaults);
        }
        return true;
    }
    case kWallTypesRecord: {
        if (genPlanInfo* defaults = documentDefaults(file)) {
            defaults->appendWallTypesFromRecord(file);
        } else {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDocumentDefaults);
        }
        return true;
    }
    case kWallFrameSpecRecord: {
        // A damaged record is reported by the record reader and keeps the
        // settings as they were.
        if (genPlanInfo* defaults = documentDefaults(file)) {
            defaults->ensureWallFrameSpec();
            file.readObject(*defaults->getWallFrameSpec());
        } else {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDocumentDefaults);
        }
        return true;
    }
    case kTrussFrameSpecRecord: {
        // A damaged record is reported by the record reader and keeps the
        // plan's truss settings as they were.
        if (genPlanInfo* defaults = documentDefaults(file)) {
            readLegacyTrussRecord(file, *defaults);
        } else {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDocumentDefaults);
        }
        return true;
    }
    case textObj::kType:
    case kLegacyTextWithArrowRecord:
        // Old texts go into the floor's picture, the arrow lines made of
        // their old leader records after them.
        if (!isReadableLegacyTextRecord(file.getVersion(), type)) {
            break;
        }
        if (lobject* text = createLegacyTextRecord(file, type, floor.getDocument())) {
            auto* label = type == textObj::kType ? dynamic_cast<textObj*>(text) : nullptr;
            if (pass.lastRoom != nullptr && label != nullptr) {
                pass.lastRoom->setRoomText(label, true);
            } else {
                floor.getPicture().addObject(text);
            }
        }
        pass.lastRoom = nullptr;
        floor.getPicture().flushQueue();
        return true;
    case kLegacyCalloutRecord:
    case kLegacyValueCalloutRecord:
        // A damaged callout is told by the record reader and left out; the
        // leader lines of its old leader record follow it into the floor.
        if (readLegacyCalloutRecord(file, floor, type) != nullptr) {
            ++pass.objects;
        }
        pass.lastRoom = nullptr;
        floor.getPicture().flushQueue();
        return true;
    case schedule::kType:
        // A damaged schedule is reported by the record reader and left out.
        if (createScheduleFromRecord(file, &floor) != nullptr) {
            ++pass.objects;
        }
        floor.getPicture().flushQueue();
        return true;
    case kFontRecord:
        // The fonts that old text objects name by number.
        readLegacyFontRecord(file, documentDefaults(file));
        return true;
    case kObjectLabelsRecord: {
        // Before the defaults exist the labels have nowhere to go and are
        // stepped over.
        if (genPlanInfo* defaults = documentDefaults(file)) {
            defaults->readLegacyObjectLabels(file);
        }
        return true;
    }
    case kOldStaircaseRecord:
    case kOldStairSectionRecord:
    case kOldLandingRecord:
        readLegacyStairRecord(file, floor, type);
        return true;
    case BillBoard::kType:
        // A damaged picture is reported and left out; the records after it
        // stand on their own.
        if (BillBoard::readRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyLightRecord:
        // A light joins the document's light list; a damaged one is
        // reported and left out, and the records after it stand.
        if (readLegacyLight(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kRoomTypeParamsRecord: {
        room* forRoom = pass.waitingRoom;
        pass.waitingRoom = nullptr;
        if (afterLostRoom) {
            return true;
        }
        return readLegacyRoomTypeRecord(file, floor, forRoom);
    }
    case kRoomRecord: {
        // A damaged room is told by the record reader and left out; the
        // records after it stand on their own.
        pass.waitingRoom = pass.lastRoom = nullptr;
        const bool paramsFollow = file.getVersion() >= kVersionLegacyRoomTypeAfterRoom;
        bool takesLabel = false;
        room* read = readLegacyRoomRecord(file, floor, takesLabel);
        pass.lostRoomParams = read == nullptr && paramsFollow;
        if (read != nullptr) {
            ++pass.objects;
            pass.lastRoom = takesLabel ? read : nullptr;
            pass.waitingRoom = paramsFollow ? read : nullptr;
        }
        return true;
    }
    case matDesc::kType:
    case kOtherMaterialRecord: {
        // The material joins the document defaults' table; a damaged one is
        // told by the record reader and left out.
        std::shared_ptr<matDesc> material;
        matDesc::readRecord(file, &floor, material);
        if (material != nullptr) {
            ++pass.objects;
        }
        return true;
    }
    case kLegacyCadBlockRecord:
    case kOldestCadBlockRecord:
        // A damaged block is told and left out; up to 484 the records of
        // its contents after it are the block's either way.
        if (readLegacyCadBlockRecord(file, floor, type) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyPlatformRecord:
        // A damaged platform is told by the record reader and left out; the
        // openings after it belong to no wall.
        pass.currentWall = nullptr;
        if (readLegacyPlatformRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyCadDetailRecord:
        // A damaged detail is told by the record reader and left out; up to
        // 484 the records of its drawing after it are the detail's either
        // way.
        if (readLegacyCadDetailRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLayerSetRecord:
    case kLegacyLayerGroupRecord:
        // The document's layer sets and their named layers, in a run of
        // records of their own.
        readLegacyLayerRecords(file, floor, type);
        return true;
    case kLegacySymbolMeshRecord:
        // A damaged mesh, or one without a number, is told and left out.
        readLegacySymbolMeshRecord(file, floor);
        return true;
    case matCategory::kType:
        // The category joins the document defaults' list; a damaged one is
        // told by the record reader and left out.
        if (matCategory::readRecord(file, &floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyDimensionRecord:
        // A damaged line is told by the record reader and left out.
        if (readLegacyDimensionRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyRoofDefaultsRecord:
        // A damaged record is told by the record reader and keeps the roof
        // defaults as they were; the records after it stand on their own.
        readLegacyRoofDefaultsRecord(file, floor);
        return true;
    case kLegacyRoofSectionRecord:
        // A damaged section is told by the record reader and left out.
        if (readLegacyRoofSectionRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyFoundationRecord:
        // A damaged record is told by the record reader and keeps the
        // settings as they were.
        readLegacyFoundationRecord(file, floor);
        return true;
    case kLegacyFireplaceRecord:
        // A damaged fireplace is told by the record reader and left out.
        if (readLegacyFireplaceRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kLegacyDimensionArcRecord:
        // A damaged angular dimension is told by the record reader and left
        // out.
        if (readLegacyDimensionArcRecord(file, floor) != nullptr) {
            ++pass.objects;
        }
        return true;
    case kEndOfUnknownRecord:
        if (pass.unknownRecords == 0) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kUnknownRecord);
        }
        file.pushBackRecord();
        return false;
    default:
        break;
    }
    if (knownObjectRecords().count(type) != 0) {
        // The old records of these kinds are read by their own classes;
        // where those cannot read them yet the records are stepped over.
        tellLeftOut(pass, type);
        return true;
    }
    if (pass.unknownRecords == 0) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kUnknownRecord);
    }
    return ++pass.unknownRecords <= kMostUnknownRecords;
}

void emptyVertexTable(std::vector<WallVertex*>& table)
{
    for (WallVertex* vertex : table) {
        delete vertex;
    }
    table.clear();
}

} // namespace

// The next record of the file into its buffer, and its type: 0 for none, a
// damaged one, or one too short to have a type.
int16_t nextRecordType(pictIO& file, bool* found)
{
    if (found != nullptr) {
        *found = false;
    }
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        return 0;
    }
    if (record == nullptr || length < pictIO::kHeaderSize) {
        return 0;
    }
    if (found != nullptr) {
        *found = true;
    }
    return static_cast<int16_t>(record[2] | (record[3] << 8));
}

bool readLegacyVertexRecords(pictIO& file, int32_t count, std::vector<WallVertex*>& table)
{
    if (!table.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "vertexTab.empty()");
        emptyVertexTable(table);
    }
    // Once one vertex is out of place the walls cannot find theirs: the rest
    // are still read, so that the object records after them are met in
    // order, but none is kept.
    bool kept = true;
    for (int32_t i = 0; i < count; ++i) {
        const int16_t type = nextRecordType(file);
        if (type != kVertexRecord) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kVertexRecordMissing);
            emptyVertexTable(table);
            // A record of another kind is left for the object records.
            if (type != 0) {
                file.pushBackRecord();
            }
            return false;
        }
        auto vertex = std::make_unique<WallVertex>();
        file.readObject(*vertex);
        if (!kept) {
            continue;
        }
        const auto place = static_cast<int32_t>(table.size());
        if (vertex->getTableIndex() != place) {
            vertex->setTableIndex(place);
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kVertexOutOfOrder);
            emptyVertexTable(table);
            kept = false;
            continue;
        }
        table.push_back(vertex.release());
    }
    return kept;
}

void readLegacyHeader(baseIOStream& stream, legacyPlanHeader& header)
{
    header.version = stream.readInt16();
    const int32_t v = header.version;
    header.scale = v >= kVersionLegacyPlanWideHeader ? stream.readDouble() : stream.readInt16();
    if (v < kVersionLegacyPlanPaddedHeader) {
        stream.skip(2);
    }
    if (v < kVersionLegacyPlanWideHeader) {
        stream.skip(2);
    }
    if (v < kVersionLegacyPlanPaddedHeader) {
        stream.skip(24);
    }
    transform view;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            view[row][column] = stream.readDouble();
        }
    }
    if (v < kVersionLegacyPlanPaddedHeader) {
        stream.skip(12);
    }
    view.xscale = stream.readDouble();
    view.yscale = stream.readDouble();
    if (std::isnan(view.xscale) || std::isnan(view.yscale)) {
        view.setIdentity();
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kObjectsNotRead);
    }
    header.viewTransform = view;
    header.aspect = v >= kVersionLegacyPlanWideHeader ? stream.readDouble() : static_cast<double>(stream.readFloat());
    if (v < kVersionLegacyPlanPaddedHeader) {
        stream.skip(32);
    }
}

void applyLegacyHeader(const legacyPlanHeader& header, devTrans& device, double runningAspect)
{
    transform view = header.viewTransform;
    const double horizontal = view.get(0, 0);
    const double vertical = view.get(1, 1);
    if (std::fabs(horizontal) > 0.1 && ((horizontal >= 0.0) == (vertical >= 0.0))) {
        // The file's y axis grows upwards: turn it over.
        view.applyOperation(transform::kScale, 1.0, -1.0);
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kViewMirrored);
        if (view.yscale > 0.0) {
            view.yscale = -view.yscale;
        }
    }
    // A screen of another pixel aspect: the view is stretched vertically so
    // that the plan keeps its proportions on this one.
    double aspect = header.aspect;
    const double ratio = runningAspect / header.aspect;
    if (std::isfinite(ratio) && std::fabs(ratio - 1.0) > 1e-6) {
        view.applyOperation(transform::kScale, 1.0, ratio);
        aspect = runningAspect;
    }
    device.setPlanTransform(view);
    device.setAspect(aspect);
    if (!device.isSane()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kUnusableView);
        device = devTrans(400.0, 300.0, 400.0, 300.0);
        device.scaleBy(1.0 / gRoundUnitsPerInch, 1.0 / gRoundUnitsPerInch);
    }
}

plan* readPlanRecord(pictIO& file, Document& document, int32_t floorNumber)
{
    if (nextRecordType(file) != kFloorRecord) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoFloorRecord, nullptr, {},
                                    MessageValues{file.getPath()});
        return nullptr;
    }
    pictIOStreamIn stream(file, file.getVersion());
    legacyPlanHeader header;
    auto floor = std::make_unique<plan>(&document);
    try {
        stream.skip(kHeaderOffset);
        readLegacyHeader(stream, header);
    } catch (const baseIOStream::exception& error) {
        if (error.getCode() == baseIOStream::kCancelled) {
            throw;
        }
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        return nullptr;
    } catch (pictIO::exception) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        return nullptr;
    }
    file.setVersion(header.version);
    stream.setVersion(header.version);
    if (!document.checkVersion(header.version)) {
        return nullptr;
    }
    devTrans device;
    applyLegacyHeader(header, device, document.getDeviceTransform().getAspect());
    document.setDeviceTransform(device);
    file.setDocument(&document);
    file.setPlan(floor.get());
    try {
        floor->read(stream);
    } catch (const baseIOStream::exception& error) {
        if (error.getCode() == baseIOStream::kCancelled) {
            file.setPlan(nullptr);
            throw;
        }
        // The floor keeps what was read before the fault.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
    } catch (pictIO::exception) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
    } catch (const std::exception&) {
        file.setPlan(nullptr);
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kFloorNotRead);
        return nullptr;
    }
    file.setPlan(nullptr);
    if (header.version >= kVersionLegacyPlanObjectsInBody) {
        giveMissingRoomDefaults(*floor);
    }
    if (floorNumber != 1 && document.getFloorPlan(1) == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kFirstFloorMissing);
        return nullptr;
    }
    plan* stored = floor.get();
    document.setFloorPlan(floorNumber, std::move(floor));
    if (header.version < kVersionLegacyPlanObjectsInBody) {
        readLegacyPlanRecords(*stored, file, floorNumber, document.isLayout());
    }
    return stored;
}

int32_t readLegacyPlanRecords(plan& floor, pictIO& file, int32_t floorNumber, bool isLayout)
{
    const int32_t version = file.getVersion();
    if (version >= kVersionLegacyPlanObjectsInBody) {
        return 0;
    }
    Document* document = floor.getDocument();
    file.setDocument(document);
    file.setPlan(&floor);
    if (isLayout && version < kVersionLegacyPlanLayoutDimensionLengths) {
        // The dimension lines of these layouts took their offsets from the
        // length unit.
        subDocInfo& header = floor.ensureLegacyInfo().lpiHeader;
        DimensionDefaults defaults(header.getDimensionDefaults());
        defaults.setLength(1, 0.125 * gRoundUnitsPerInch);
        defaults.setLength(2, 0.25 * gRoundUnitsPerInch);
        defaults.setLength(3, 0.25 * gRoundUnitsPerInch);
        header.setDimensionDefaults(defaults);
    }
    LegacyPass pass;
    bool passed = true;
    std::vector<WallVertex*>& vertices = floor.getWallVertexTable();
    try {
        if (version < kVersionLegacyPlanCabinetDefaultsRecord && nextRecordType(file) != 0) {
            // The cabinet settings of the oldest files follow the floor in a
            // record of their own.
            auto defaults = std::make_unique<defCabData>();
            file.readObject(*defaults);
            floor.ensureLegacyInfo().lpiCabinetDefaults = std::move(defaults);
        }
        readLegacyVertexRecords(file, floor.getWallVertexCount(), vertices);
        // The first floor's objects turn their old colours into the
        // materials the document's defaults already hold for them.
        if (floorNumber == 1 && document != nullptr && document->getGenInfo() != nullptr) {
            document->getGenInfo()->updateClr2Matl();
        }
        while (readLegacyObjectRecord(file, floor, pass)) {
        }
        passed = !pass.damaged;
    } catch (const baseIOStream::exception& error) {
        emptyVertexTable(vertices);
        if (error.getCode() == baseIOStream::kCancelled) {
            file.setPlan(nullptr);
            throw;
        }
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        passed = false;
    } catch (pictIO::exception) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        passed = false;
    }
    // The walls have taken their vertices from the table by now.
    emptyVertexTable(vertices);
    floor.releaseTableVertices();
    attachLegacyDimensionMarks(floor, version);
    if (version < kVersionLegacyPlanEarlyWalls) {
        floor.adjustEarlyWalls();
    }
    giveMissingRoomDefaults(floor);
    if (document != nullptr && document->getGenInfo() == nullptr) {
        floor.setGenInfo(std::make_unique<genPlanInfo>(document));
    }
    if (genPlanInfo* defaults = floor.getGenInfo()) {
        defaults->buildLegacyWallLayerMaterials(&floor);
        if (defaults->getMaterialCategories() == nullptr) {
            defaults->createDefaultMaterialCategories();
        }
        // Made once for the document: every later floor shares them.
        if (!defaults->areDefaultMaterialsRead()) {
            defaults->buildLegacyDefaultMaterials(&floor);
        }
    }
    floor.convertLegacyInfo(version);
    floor.fixLegacyRoofDefaults(version);
    floor.convertLegacyDefaultObjects(version);
    floor.fixLegacyCabinets(version);
    floor.checkDetailNumbers();
    if (passed) {
        // The floor's electrical items follow its other records.
        try {
            readLegacyElectricalRecordsAfterFloor(file, floor);
        } catch (const baseIOStream::exception& error) {
            if (error.getCode() == baseIOStream::kCancelled) {
                file.setPlan(nullptr);
                throw;
            }
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
            passed = false;
        }
    }
    if (version < kVersionLegacyPlanPictureRecord) {
        floor.getPicture().setName(file.getPath());
        // The oldest plans keep the floor's CAD objects in a file of their own.
        if (version <= kLastVersionOfCadRecords) {
            const int32_t planVersion = file.getVersion();
            readLegacyCadFile(floor, file.getPath());
            file.setVersion(planVersion);
        }
    } else if (passed) {
        // The floor's drawing objects follow in a record of their own, read
        // by the picture's own reader (which tells of damage); any other
        // record here is damage.
        if (nextRecordType(file) == kPictureRecord) {
            file.pushBackRecord();
            const int32_t planVersion = file.getVersion();
            try {
                readPictureRecordFile(floor.getPicture(), file);
            } catch (const baseIOStream::exception&) {
                // Only a cancel passes the picture's reader.
                file.setVersion(planVersion);
                file.setPlan(nullptr);
                throw;
            }
            file.setVersion(planVersion);
        } else {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyPlanFileDamagedData);
        }
    }
    if (version < kVersionLegacyPlanRebuildAfterRead && document != nullptr) {
        document->setRebuildPending(true);
    }
    floor.removeDegenerateWalls();
    floor.rebuildRooms(version);
    file.setPlan(nullptr);
    return pass.objects;
}
