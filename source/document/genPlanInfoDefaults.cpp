// The default objects of the per-plan defaults: one prototype per default
// kind (the default door, window, cabinets, schedules, text, camera ...),
// made when first needed, which the default-settings dialogs edit and the
// drawing tools copy.
#include <array>
#include <string>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/RevisionCloud.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "cad/RevisionCloud.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "model/managedObject.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "roof/dormerBox.h"
#include "text/objectLabel.h"
#include "view3d/camera.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"
#include "wall/ponyWallDefaults.h"
#include "error/VixException.h"
#include "error/MessagingSystem.h"
#include "model/ObjectFactory.h"
#include "shell/StringTable.h"
#include "terrain/Road.h"
#include "text/schedule.h"
#include "text/textObj.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

constexpr int kDefaultNamesString = 8770;

// How the object of each kind is made: its type number (0 for none), and the
// cabinet or schedule kind it takes (-1 for none).
struct DefaultMaking {
    int16_t type;
    int16_t subKind;
};

constexpr int16_t kDoor = 9;
constexpr int16_t kWindow = 10;
constexpr int16_t kWall = 6;
constexpr int16_t kCabinet = 15;
constexpr int16_t kLight = 70;
constexpr int16_t kRoad = 209;
constexpr int16_t kRoadMarking = 255;
constexpr int16_t kPonyWall = 118;
constexpr int16_t kSchedule = 110;
constexpr int16_t kElectricalDefaults = 267;
constexpr int16_t kCabinetDefaults = 268;
constexpr int16_t kFoundation = 29;
constexpr int16_t kText = 25;
constexpr int16_t kCallout = 27;
constexpr int16_t kMarker = 67;
constexpr int16_t kCamera = 43;
constexpr int16_t kDormer = 64;
constexpr int16_t kRichText = 296;
constexpr int16_t kRevisionCloud = 297;

constexpr std::array<DefaultMaking, genPlanInfo::kDefaultObjectCount> kMaking = {{
    {0, -1},
    {kDoor, -1},           {kDoor, -1},        {kWindow, -1},       {kWall, -1},        {kCabinet, 0},
    {kCabinet, 1},         {kCabinet, 2},      {kCabinet, 3},       {kCabinet, 5},      {kLight, -1},
    {kRoad, -1},           {kRoad, -1},        {kRoad, -1},         {kRoadMarking, -1}, {kWall, -1},
    {kPonyWall, -1},       {kSchedule, 0},     {kSchedule, 1},      {kSchedule, 2},     {kSchedule, 3},
    {kSchedule, 4},        {kSchedule, 5},     {kWall, -1},         {kElectricalDefaults, -1},
    {kCabinetDefaults, -1}, {kFoundation, -1}, {kText, -1},         {kCallout, -1},     {kMarker, -1},
    {kCamera, -1},         {kDormer, -1},      {kText, -1},         {kSchedule, 6},     {kSchedule, 7},
    {kRichText, -1},       {kRevisionCloud, -1}, {kCabinet, 4},
}};

// The order in which missing defaults are made.
constexpr std::array<int, 37> kMakingOrder = {1,  2,  3,  4,  5,  6,  7,  37, 8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 33, 34, 23,
                                              24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36};

constexpr int kRoomLabelKind = 32;
constexpr int kSidewalkTemplateKind = 12;
constexpr int kDrivewayTemplateKind = 13;
constexpr int kFoundationKind = 26;
constexpr int kRailingKind = 4;
constexpr int kFencingKind = 15;
constexpr int kDeckRailingKind = 23;
constexpr int kCameraKind = 30;
constexpr int kDoorScheduleKind = 17;
constexpr int kWindowScheduleKind = 18;
// The defaults that take the wall framing's opening values.
constexpr int kOpeningKinds[] = {1, 2, 3};
constexpr int32_t kStraightRetainingWall = 20080;
constexpr int32_t kCurvedRetainingWall = 20081;

// The default-settings commands and the kinds they edit.
constexpr struct {
    int32_t command;
    int kind;
} kCommandKinds[] = {{579, 1}, {515, 3}, {838, 34}, {20085, 27}, {20238, 35}};

} // namespace

std::string genPlanInfo::getDefaultName(int kind)
{
    std::vector<std::string> names;
    loadStringList(kDefaultNamesString, kDefaultObjectCount, ',', names);
    return kind >= 0 && static_cast<size_t>(kind) < names.size() ? names[static_cast<size_t>(kind)] : std::string();
}

int genPlanInfo::getDefaultKindForCommand(int32_t command)
{
    for (const auto& entry : kCommandKinds) {
        if (entry.command == command) {
            return entry.kind;
        }
    }
    return 0;
}

int32_t genPlanInfo::getCommandForDefaultKind(int kind)
{
    for (const auto& entry : kCommandKinds) {
        if (entry.kind == kind) {
            return entry.command;
        }
    }
    return -1;
}

bool genPlanInfo::checkDefaultSlots() const
{
    if (gpiDefaultObjects.size() != static_cast<size_t>(kDefaultObjectCount)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gpiDefaultObjects.size() == DefaultNumDefaults");
        return false;
    }
    return true;
}

void genPlanInfo::throwDefaultMissing(bool otherClass, bool constForm)
{
    const int line = (constForm ? 2996 : 2986) + (otherClass ? 2 : 0);
    throw VixException("GenPlanInfo", line, kVixNullPointer, otherClass ? "tobj" : "obj");
}

bool genPlanInfo::hasDefault(int kind) const
{
    checkDefaultSlots();
    return getDefaultObject(kind) != nullptr;
}

lobject* genPlanInfo::getDefault(int kind)
{
    checkDefaultSlots();
    makeDefault(kind);
    return getDefaultObject(kind);
}

void genPlanInfo::makeDefault(int kind)
{
    if (kind < 1 || kind >= kDefaultObjectCount || getDefaultObject(kind) != nullptr) {
        return;
    }
    const DefaultMaking& making = kMaking[static_cast<size_t>(kind)];
    lobject* object = nullptr;
    if (making.type == kLight) {
        // The default light is the sun.
        object = new plight(1);
    } else if (making.type == kPonyWall) {
        // The pony wall defaults keep to the wall types there are.
        object = new ponyWallDefaults(this);
    } else if (kind == kRailingKind || kind == kFencingKind || kind == kDeckRailingKind) {
        // The railing, fence and deck railing defaults are railings, each
        // with the values of its kind.
        object = Wall::makeDefaultRailing(kind == kRailingKind ? 0 : (kind == kFencingKind ? 1 : 2)).release();
    } else if (making.type == kRoad) {
        // The road, sidewalk (a terrain path) and driveway defaults, each
        // marked as the plan's template, which no copy keeps.
        object = new TerrainSpace::Road(this, kind == kSidewalkTemplateKind, kind == kDrivewayTemplateKind, true);
    } else if (making.type == kRevisionCloud) {
        // The cloud new clouds copy: a square about the origin, seed 1.
        object = RevisionCloud::makeDefaultRevisionCloud(LayerID(kTypeDefaultLayer)).release();
    } else if (making.type == kRoadMarking) {
        object = new TerrainSpace::RoadMarking(true);
    } else if (making.type == kDormer) {
        // The default dormer is 4 feet wide.
        object = new dormerBox(pvector(), 0.0);
    } else if (making.type == kDoor) {
        // The exterior (kind 1) and interior (kind 2) default doors: hinged
        // doors at their own widths and the plan's settings.
        object = door::createDefault(this, kind == 1 ? 0 : 1).release();
    } else if (making.type == kWindow) {
        // The default window: as wide and high as a window in no wall.
        object = nwindow::createDefault(this).release();
    } else if (making.type == kCabinet && making.subKind >= 0) {
        // The default cabinets have the built-in sizes of their kind and the
        // plan's default materials.
        object = new cabinet(static_cast<uint8_t>(making.subKind), this);
    } else {
        object = createObject(making.type, mDocument);
    }
    if (object == nullptr) {
        return;
    }
    // The default camera follows no plan default of its own and counts as
    // saved.
    if (auto* view = dynamic_cast<camera*>(object)) {
        view->reset(true);
    }
    if (auto* box = dynamic_cast<cabinet*>(object); box != nullptr && making.subKind >= 0) {
        box->setKind(static_cast<uint8_t>(making.subKind));
    }
    if (auto* table = dynamic_cast<schedule*>(object); table != nullptr && making.subKind >= 0) {
        table->setScheduleKind(making.subKind);
        table->applyKindDefaults();
    } else if (auto* text = dynamic_cast<textObj*>(object); text != nullptr && kind == kRoomLabelKind) {
        text->setTextFlags(textObj::kRoomLabel);
    }
    if (auto* wall = dynamic_cast<Wall*>(object); wall != nullptr && wall->getVertices().empty()) {
        // A default wall is stored with the two vertices of its line, as it
        // reads back.
        wall->createEndVertices(false);
    }
    setDefaultObject(kind, object);
    if (mDocument != nullptr) {
        object->adaptToDocument(*mDocument);
    }
}

schedule* genPlanInfo::getDefaultSchedule(int kind)
{
    auto* table = dynamic_cast<schedule*>(getDefault(kind));
    if (table == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "defSched != NULL");
        return nullptr;
    }
    if (!table->hasManager() && mDocument != nullptr) {
        table->setDocument(*mDocument);
    }
    return table;
}

void genPlanInfo::ensureDefaultObjects()
{
    noteStep("genPlanInfo::ensureDefaultObjects");
    gpiDefaultObjects.resize(kDefaultObjectCount, nullptr);
    for (const int kind : kMakingOrder) {
        makeDefault(kind);
    }
    // Defaults stand on no floor, and those with an identity have it in the
    // defaults' document. An identity exists only within a document here, so
    // a default without one stays so (and is written without one, as it was
    // read).
    for (lobject* object : gpiDefaultObjects) {
        if (object == nullptr) {
            continue;
        }
        if (object->needsJoinPlan()) {
            object->joinPlan(nullptr);
        }
        // The default roads and marking lie in no plan: they read their
        // default materials from these settings, read from a file or made.
        if (auto* road = dynamic_cast<TerrainSpace::Road*>(object)) {
            road->setPlanInfo(this);
        } else if (auto* marking = dynamic_cast<TerrainSpace::RoadMarking*>(object)) {
            marking->setPlanInfo(this);
        }
        auto* managed = dynamic_cast<ManagedObject*>(object);
        if (managed == nullptr || mDocument == nullptr || !managed->hasManager()) {
            continue;
        }
        if (&managed->getManager() != static_cast<managedDocument*>(mDocument)) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "&getManager() == &mobj->getManager()");
        }
    }
    for (size_t kind = 0; kind < gpiDefaultObjects.size(); ++kind) {
        if (lobject* object = gpiDefaultObjects[kind]) {
            object->checkAsDefault(static_cast<int>(kind));
        }
    }
}

void genPlanInfo::fixLegacyDefaultObjects(int32_t version)
{
    if (version < kVersionDefaultsWallFixes) {
        fixLegacyDefaultWalls();
    }
    if (version < kVersionDefaultsCameraFix) {
        if (auto* view = dynamic_cast<camera*>(getDefaultObject(kCameraKind))) {
            view->setLegacyValue(0.0f);
        }
    }
}

void genPlanInfo::applyFramingToOpenings()
{
    if (!gpiWallFrameSpec) {
        return;
    }
    for (const int kind : kOpeningKinds) {
        if (auto* unit = dynamic_cast<opening*>(getDefault(kind))) {
            for (int n = 0; n < opening::kFramingSettingCount; ++n) {
                unit->setFramingSetting(n, gpiWallFrameSpec->getOpeningValue(n));
            }
        }
    }
}

int32_t genPlanInfo::readLegacyObjectLabels(pictIO& file)
{
    return file.readRecordArray(objectLabel::kLegacyRecordSize, [this](baseIOStream& stream) {
        objectLabel label;
        label.readLegacy(stream);
        const int kind = label.getText() == "D" ? kDoorScheduleKind : label.getText() == "W" ? kWindowScheduleKind : 0;
        if (kind == 0) {
            return;
        }
        if (schedule* table = getDefaultSchedule(kind)) {
            table->addLabel(label);
        }
    });
}

int32_t genPlanInfo::onCommand(int32_t command)
{
    if (command == kStraightRetainingWall || command == kCurvedRetainingWall) {
        getDefault(kFoundationKind);
    }
    return 0;
}

void genPlanInfo::fixLegacyDefaultWalls()
{
    constexpr uint32_t kBit0 = 1u << 0;
    constexpr uint32_t kBit3 = 1u << 3;
    constexpr uint32_t kBit10 = 1u << 10;
    for (const int kind : {kRailingKind, kDeckRailingKind}) {
        if (auto* wall = dynamic_cast<Wall*>(getDefaultObject(kind))) {
            wall->setFixUpOption(0, 1);
            wall->setRailingFlags(wall->getRailingFlags() | kBit3);
        }
    }
    if (auto* wall = dynamic_cast<Wall*>(getDefaultObject(kFencingKind))) {
        wall->setFixUpOption(0, 1);
        wall->setFixUpOption(1, 1);
        wall->setRailingFlags((wall->getRailingFlags() & ~(kBit0 | kBit3)) | kBit10);
    }
}
