#include "document/basePlan.h"
#include "wall/WallVertex.h"

#include "cad/picture.h"

#include <algorithm>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "rooms/FloorRoomIndex.h"
#include "rooms/RoomTrace.h"
#include "document/PlanObjects.h"
#include "document/cadPlan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "text/DefaultTextObject.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "view3d/camera.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "roof/roofParms.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "wall/FloorWallIndex.h"
#include "wall/WallFurring.h"

namespace {

bool eraseFrom(std::vector<lobject*>& list, const lobject* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

basePlan::basePlan(Document* document)
    : ManagedObject(document), mDocument(document),
      mWallTypeLink(document != nullptr ? &document->getWallTypeLink() : nullptr)
{
}

basePlan::~basePlan()
{
    forgetPlanContentsStamp(*this);
}

legacyPlanInfo& basePlan::ensureLegacyInfo()
{
    if (!mLegacyInfo) {
        mLegacyInfo = std::make_unique<legacyPlanInfo>();
    }
    return *mLegacyInfo;
}

void basePlan::setLegacyPlanByte1(uint8_t value)
{
    ensureLegacyInfo().lpiPlanByte1 = value;
}

baseIOStream& basePlan::read(baseIOStream& stream)
{
    // The lists are filled afresh by the readers that follow.
    notePlanContentsChanged(*this);
    ensureLegacyInfo();
    if (stream.getVersion() >= kVersionPlanIdentity) {
        readIdentity(stream);
    } else if (stream.getDocument() != nullptr && !hasManager()) {
        setDocument(*stream.getManagedDocument());
    }
    return lobject::read(stream);
}

baseIOStream& basePlan::write(baseIOStream& stream)
{
    writeIdentity(stream);
    return lobject::write(stream);
}

genPlanInfo* basePlan::getGenInfo() const
{
    return mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
}

bool basePlan::isLayoutDocument() const
{
    VIX_ASSERT(mDocument != nullptr);
    return mDocument != nullptr && mDocument->isLayout();
}

bool basePlan::isMetricDocument() const
{
    const genPlanInfo* info = getGenInfo();
    return info != nullptr && info->hasDisplayOption(genPlanInfo::kOptionMetric);
}

double basePlan::getPickDistance() const
{
    // A floor of a document half read or half torn down has no defaults:
    // the program-wide pick distance serves.
    const genPlanInfo* info = getGenInfo();
    return info != nullptr ? info->getPickDistance() : gPickDistance;
}

void basePlan::setPickDistance(double distance)
{
    if (genPlanInfo* info = getGenInfo()) {
        info->setPickDistance(distance);
    }
    gPickDistance = distance;
}

basePlan* basePlan::getBasePlanPtr() const
{
    return getPlanPtr();
}

void basePlan::addAnnotation(lobject* object)
{
    if (object == nullptr) {
        return;
    }
    // An object made in the program takes an identity in the sheet's
    // document, as one read from a file has: references to it, and the
    // window's spatial index, keep it by that number.
    if (mDocument != nullptr) {
        if (auto* managed = dynamic_cast<ManagedObject*>(object); managed != nullptr && !managed->hasManager()) {
            managed->setDocument(*mDocument);
        }
    }
    notePlanContentsChanged(*this);
    getAnnotationList().push_back(object);
    if (object->needsJoinPlan()) {
        object->joinPlan(this);
    }
}

bool basePlan::removeAnnotation(lobject* object)
{
    notePlanContentsChanged(*this);
    return eraseFrom(getAnnotationList(), object);
}

lobject* basePlan::addObject(lobject* object)
{
    // Walls, rooms, cabinets and the other kinds with lists of their own are
    // kept in the annotation list until the sheet has those lists.
    addAnnotation(object);
    return object;
}

bool basePlan::removeObject(lobject* object)
{
    notePlanContentsChanged(*this);
    return removeAnnotation(object) || eraseFrom(getDimensionList(), object);
}

bool basePlan::isObjectShown(const lobject& object) const
{
    if (object.neverDisplayed()) {
        return false;
    }
    const bool layerShown = object.alwaysDisplayed() || isLayerDisplayed(object.getEffectiveLayerId());
    return layerShown && (mDocument == nullptr || mDocument->showsObject(object));
}

bool basePlan::isObjectLocked(const lobject& object) const
{
    return isLayerLocked(object.getEffectiveLayerId()) || (mDocument != nullptr && !mDocument->acceptsObject(object));
}

void basePlan::invalidateObject(lobject* object, int32_t mode, bool update)
{
    if (mDocument != nullptr) {
        mDocument->invalidateObject(this, object, mode, update);
    }
}

bool basePlan::isObjectEditable(const lobject& object) const
{
    return isObjectShown(object) && !isObjectLocked(object);
}

bool basePlan::holdsObject(const lobject* object) const
{
    const std::vector<lobject*>& list = getAnnotationList();
    if (std::find(list.begin(), list.end(), object) != list.end()) {
        return true;
    }
    const std::vector<lobject*>& dimensions = getDimensionList();
    return std::find(dimensions.begin(), dimensions.end(), object) != dimensions.end();
}

void basePlan::refresh()
{
    invalidateBounds();
}

lobject* basePlan::findHost(lobject&, const Location2&)
{
    // Hosts are walls (and objects that hold wall fixtures); a sheet without
    // walls has none.
    return nullptr;
}

int32_t basePlan::findRoomAt(const Location2&) const
{
    // Rooms are found by room detection on floor plans; other sheets have none.
    return -1;
}

void basePlan::updateDimensionsFor(const lobject& object)
{
    // A dimension line that measures the object is one of its dependents.
    std::vector<lobject*> dependents;
    object.collectDependents(dependents);
    for (lobject* dimension : getDimensionList()) {
        if (dimension != nullptr && std::find(dependents.begin(), dependents.end(), dimension) != dependents.end()) {
            dimension->update();
        }
    }
}

const MainLayerGroup& basePlan::getMainLayerGroupConst() const
{
    return mDocument ? mDocument->getMainLayerGroupConst() : staticDefaultMainGroup();
}

MainLayerGroup& basePlan::getMainLayerGroup()
{
    return mDocument ? mDocument->getMainLayerGroup() : staticDefaultMainGroup();
}

const layerGroup& basePlan::getLayerGroupConst() const
{
    if (mDocument) {
        return mDocument->getLayerGroupConst();
    }
    return staticDefaultMainGroup();
}

layerGroup& basePlan::getLayerGroup()
{
    if (mDocument) {
        return mDocument->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

subDocument::~subDocument()
{
    for (lobject* object : mObjects) {
        delete object;
    }
    for (lobject* dimension : mDimensions) {
        delete dimension;
    }
}

namespace {

// Deletes what a list holds, emptying it first so that nothing deleted can
// find itself still listed.
template <class T>
void deleteListed(std::vector<T*>& list)
{
    std::vector<T*> listed;
    listed.swap(list);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        delete *it;
    }
}

} // namespace

plan::plan(Document* document)
    : TypedObject(document), mPicture(std::make_unique<picture>(this)), mRoomPar(std::make_unique<roomParam>(1))
{
}

plan::~plan()
{
    FloorWallIndex::forgetFloor(this);
    clearAll();
    // The walls' last updates may have asked for the floor's index again,
    // and marked its connectors due.
    FloorWallIndex::forgetFloor(this);
    FloorRoomIndex::forgetFloor(this);
    forgetFurringConnectorsDue(this);
}

void plan::setPendingRoofParms(std::unique_ptr<roofParms> parms)
{
    mPendingRoofParms = std::move(parms);
}

std::unique_ptr<roofParms> plan::takePendingRoofParms()
{
    return std::move(mPendingRoofParms);
}

void plan::clearAll()
{
    struct Clearing {
        bool& flag;
        bool before;
        explicit Clearing(bool& f) : flag(f), before(f) { flag = true; }
        ~Clearing() { flag = before; }
        Clearing(const Clearing&) = delete;
        Clearing& operator=(const Clearing&) = delete;
    } clearing(mClearing);
    // The document's super rooms are linked into walls of every floor; a
    // floor that goes takes them with it (each pass builds them anew).
    if (mDocument != nullptr) {
        mDocument->clearSuperRooms();
    }
    deleteDiscardedObjects();
    deleteListed(mFreeObjects);
    mReleasedFreeObjects.clear();
    deleteListed(mDimensions);
    deleteCadPlans();
    dropDetailLinkIndex();
    mCadDetails.deleteAll();
    mPlatforms.deleteAll();
    mWallCorners.deleteAll();
    mCabinets.deleteAll();
    {
        // A wall that goes updates the walls it met, which would find the
        // rooms of a floor that is going: the rebuild is held meanwhile.
        struct HeldRebuild {
            int16_t before = gRebuildingRooms;
            HeldRebuild() { gRebuildingRooms = 1; }
            ~HeldRebuild() { gRebuildingRooms = before; }
            HeldRebuild(const HeldRebuild&) = delete;
            HeldRebuild& operator=(const HeldRebuild&) = delete;
        } held;
        mWalls.deleteAll();
    }
    mRooms.deleteAll();
    for (room* parked : mParkedRooms) {
        delete parked;
    }
    mParkedRooms.clear();
    forgetRoomLinkChanges(*this);
    forgetWallsToRetrace(*this);
    deleteListed(mElectricals);
    deleteListed(mObjects);
    deleteListed(mBillboards);
    deleteListed(mLegacyDefaultObjects);
    mRoomPar.reset();
    // Cameras are shared with the views that look through them: the floor
    // only lets go of its own.
    deleteListed(mCameras);
}

std::string plan::getTypeName() const
{
    return "Floor " + std::to_string(mFloorNumber);
}

namespace {

// The document defaults of a floor; a failed check without them.
genPlanInfo* requiredInfo(const basePlan& sheet)
{
    genPlanInfo* info = sheet.getGenInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
    }
    return info;
}

// "No default material for the kind" (shown with the internal errors on).
constexpr long long kNoDefaultMaterialTrace = 314007790;

} // namespace

bool plan::hasDisplayOption(int bit) const
{
    const genPlanInfo* info = requiredInfo(*this);
    return info != nullptr && info->hasDisplayOption(bit);
}

void plan::setDisplayOption(int bit, bool on)
{
    if (genPlanInfo* info = requiredInfo(*this)) {
        info->setDisplayOption(bit, on);
    }
}

std::array<uint32_t, 4> plan::getDisplayOptions() const
{
    const genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getDisplayOptions() : std::array<uint32_t, 4>{};
}

void plan::setDisplayOptions(const std::array<uint32_t, 4>& words)
{
    if (genPlanInfo* info = requiredInfo(*this)) {
        info->setDisplayOptions(words);
    }
}

plan* plan::getFloorAbove() const
{
    return mDocument != nullptr ? mDocument->getFloorPlan(mFloorNumber + 1) : nullptr;
}

plan* plan::getFloorBelow() const
{
    return mDocument != nullptr ? mDocument->getFloorPlan(mFloorNumber - 1) : nullptr;
}

void plan::gatherAdjacentFloorWalls()
{
    auto gather = [](const plan* floor, std::vector<Wall*>& walls) {
        walls.clear();
        if (floor == nullptr) {
            return;
        }
        const SparsePtrArray<Wall*>& list = floor->mWalls;
        for (int32_t i = 0; i < list.size(); ++i) {
            if (Wall* wall = list.getAt(i)) {
                walls.push_back(wall);
            }
        }
    };
    gather(getFloorBelow(), mWallsBelow);
    gather(getFloorAbove(), mWallsAbove);
}

void plan::releaseAdjacentFloorWalls()
{
    std::vector<Wall*>().swap(mWallsBelow);
    std::vector<Wall*>().swap(mWallsAbove);
}

void plan::collectObjectsInLayers(std::vector<lobject*>& list, const layerSet& layers)
{
    forEachObject(
        [&list, &layers](lobject& object) {
            if (layers.getLayerConst(object.getEffectiveLayerId())->isDisplayed()) {
                list.push_back(&object);
            }
        },
        VisitReach::plain);
}

uint16_t plan::getObjectListFlags(int32_t list) const
{
    const int32_t slot = list - kRoofPlaneList;
    return slot >= 0 && slot < static_cast<int32_t>(mListFlags.size()) ? mListFlags[static_cast<size_t>(slot)] : 0;
}

void plan::setObjectListFlags(int32_t list, uint16_t flags)
{
    const int32_t slot = list - kRoofPlaneList;
    if (slot >= 0 && slot < static_cast<int32_t>(mListFlags.size())) {
        mListFlags[static_cast<size_t>(slot)] = flags;
    }
}

double plan::getDimensionLengthValue() const
{
    return getDimensionLength() / static_cast<double>(getUnitDivisions());
}

int16_t plan::getDimensionLength() const
{
    const genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getDimensionLength() : 0;
}

void plan::setDimensionLength(int16_t length)
{
    if (genPlanInfo* info = requiredInfo(*this)) {
        info->setDimensionLength(length);
    }
}

uint8_t plan::getPlanByteSetting() const
{
    const genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getPlanByteSetting() : 0;
}

void plan::setPlanByteSetting(uint8_t value)
{
    if (genPlanInfo* info = requiredInfo(*this)) {
        info->setPlanByteSetting(value);
    }
}

double plan::getDefaultLengthB() const
{
    const genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getDefaultLengthB() : 0.0;
}

void plan::setDefaultLengthB(double length)
{
    if (genPlanInfo* info = requiredInfo(*this)) {
        info->setDefaultLengthB(length);
    }
}

DimensionDefaults plan::getDimensionDefaults() const
{
    const genPlanInfo* info = getGenInfo();
    return info != nullptr ? info->getDimensionDefaults() : DimensionDefaults();
}

void plan::getDimensionDefaults(DimensionDefaults& defaults) const
{
    defaults = getDimensionDefaults();
}

bool plan::hasDisplayOptionBit(int bit) const
{
    if (bit < 0 || bit >= 128) {
        return false;
    }
    const std::array<uint32_t, 4> words = getDisplayOptions();
    return ((words[static_cast<size_t>(bit / 32)] >> (bit % 32)) & 1U) != 0;
}

double plan::getDefaultDimensionTextHeight() const
{
    return getDimensionLength() * getFineIncrement();
}

void basePlan::getDimensionDefaults(DimensionDefaults& defaults) const
{
    defaults = DimensionDefaults();
}

void subDocument::getDimensionDefaults(DimensionDefaults& defaults) const
{
    defaults = subDocInfo::getDimensionDefaults();
}

void basePlan::getDimensionArrowDefaults(uint8_t& style, int16_t& size, byLayerColor& colour) const
{
    DimensionDefaults defaults;
    getDimensionDefaults(defaults);
    style = defaults.getArrowStyle(nullptr);
    size = defaults.getArrowSize(nullptr);
    colour = defaults.getArrowColor(nullptr);
}

void plan::setDimensionDefaults(const DimensionDefaults& defaults)
{
    if (genPlanInfo* info = getGenInfo()) {
        info->setDimensionDefaults(defaults);
    }
}

namespace {

// What a floor without defaults answers for a setting it hands out by
// reference: a fresh default on every call, so nothing written into it by
// one caller is seen by the next.
template <typename T>
T& freshFallback()
{
    static T fallback;
    fallback = T();
    return fallback;
}

} // namespace

sheetSetup& plan::getSheetSetup() const
{
    genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getSheetSetup() : freshFallback<sheetSetup>();
}

printerSetupInfo& plan::getPrinterSetup() const
{
    genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getPrinterSetup() : freshFallback<printerSetupInfo>();
}

DefaultTextObject& plan::getTextDefaults() const
{
    genPlanInfo* info = requiredInfo(*this);
    return info != nullptr ? info->getTextDefaults() : freshFallback<DefaultTextObject>();
}

int16_t plan::getDefaultMaterialNumber(int kind) const
{
    int16_t number = genPlanInfo::kNoMaterial;
    if (kind >= genPlanInfo::kDefaultMaterialCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "id < NUM_PLAN_DEFAULT_MATERIALS");
    } else if (const genPlanInfo* info = getGenInfo()) {
        number = info->getDefaultMaterialNumber(kind);
    }
    if (number == genPlanInfo::kNoMaterial) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDefaultMaterialTrace);
    }
    return number;
}
