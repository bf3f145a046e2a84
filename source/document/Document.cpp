#include "document/Document.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "document/FileKind.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "images/imageObj.h"
#include "materials/matList.h"
#include "materials/materialsListBuilder.h"
#include "model/RelativeReference.h"
#include "model/layerGroup.h"
#include "model/lobject.h"
#include "roof/roofParms.h"
#include "stairs/StairLegacyRecords.h"
#include "text/arrowObj.h"
#include "platform/PlatformWallIndex.h"

Document* gDocumentList = nullptr;

namespace {

// "Objects are still registered with the document" (shown only with the
// internal errors on).
constexpr int kObjectsStillRegistered = 272032184;
constexpr int kUnknownFailure = 272000999;

constexpr int kPlanViewString = 3170;
// "Foundation,Attic,st,nd,rd,th,Floor".
constexpr int kFloorNamesStringId = 2036;

enum FloorNamePiece { kFoundation, kAttic, kSt, kNd, kRd, kTh, kFloor, kFloorNamePieces };

const std::vector<std::string>& floorNamePieces()
{
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> list;
        loadStringList(kFloorNamesStringId, kFloorNamePieces, ',', list);
        return list;
    }();
    return pieces;
}

} // namespace

Document::Document()
    : mNextDocument(gDocumentList), mUndoLevels(getPrefMgr().values().getInt(kPrefUndoLevels))
{
    gDocumentList = this;
    initFileExtensionSets();
    resetDeviceTransform();
}

Document::~Document()
{
    // Deferred dialogs would outlive the document: they show at once instead.
    const int mode = getMessagingSystem().currentMode();
    MessageModeGuard modeGuard(mode == kModeDialog ? kModeMessageBox : mode);
    try {
        releaseContents();
    } catch (const VixException& failure) {
        failure.report();
    } catch (...) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kUnknownFailure);
    }
    // Old stairs still parked by a read that failed go with the document.
    dropParkedStairs(*this);
    // So do the leaders of such a read still waiting to be tied to their texts.
    arrowObj::dropReadLeaders(*this);
    // A failure above must not leave a dangling entry in the open documents.
    unlink();
}

void Document::releaseContents()
{
    // What deletions kept for Undo goes while the floors it was taken from
    // still stand (a document not emptied before it goes).
    deleteObjectsKeptOut(VisitReach::ownLists);
    // Super rooms are linked into the floors' walls: they go first.
    clearSuperRooms();
    deleteCadPlans();
    for (std::unique_ptr<plan>& floor : mFloors) {
        floor.reset();
    }
    mFloors.clear();
    mObjectList.deleteAll();
    mAuxObject.reset();
    unlink();
    keepAutoSaveCopy();
    deleteAllSnapshots();
    replaceGenInfo(nullptr);
    mPlatformWallIndex.reset();
    mReferenceOwners.clear();
    releaseRegisteredObjects();
}

void Document::unlink()
{
    for (Document** link = &gDocumentList; *link != nullptr; link = &(*link)->mNextDocument) {
        if (*link == this) {
            *link = mNextDocument;
            return;
        }
    }
}

void Document::releaseRegisteredObjects()
{
    idManager& manager = getIDManager();
    manager.purgeUnreferenced();
    std::vector<int> ids;
    manager.collectIDs(ids);
    if (ids.empty()) {
        return;
    }
    if (getPrefMgr().getFlag(kPrefDisplayInternalErrors)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kObjectsStillRegistered);
    }
    // Whoever still holds them keeps them, without an identity in a table
    // that is about to go.
    for (const int id : ids) {
        manager.freeTranslatedID(simpleID(uint32_t(id)));
    }
}

void Document::setAuxObject(std::unique_ptr<materialsListBuilder> builder)
{
    mAuxObject = std::move(builder);
}

void Document::setBackdropImage(std::unique_ptr<imageObj> image)
{
    mBackdropImage = std::move(image);
}

void Document::setPlatformWallIndex(std::unique_ptr<PlatformWallIndex> index)
{
    mPlatformWallIndex = std::move(index);
}


void Document::setUnsavedChanges(int32_t count)
{
    VIX_ASSERT(count >= 0);
    if (count < 0) {
        return;
    }
    mUnsavedChanges = count;
}

plan* Document::getFloorPlan(int32_t floor) const
{
    if (floor < 0 || floor >= getFloorCount()) {
        return nullptr;
    }
    return mFloors[static_cast<size_t>(floor)].get();
}

void Document::setFloorPlan(int32_t floor, std::unique_ptr<plan> floorPlan)
{
    if (floor < 0) {
        return;
    }
    if (floor >= getFloorCount()) {
        mFloors.resize(static_cast<size_t>(floor) + 1);
        // The roof settings keep one record per floor slot; they only grow.
        if (mGenInfo) {
            roofParms& roof = getRoofParms();
            roof.resizeFloorParms(getFloorCount(), true);
        }
    }
    if (floorPlan && !floorPlan->hasManager()) {
        floorPlan->setDocument(*this);
    }
    mFloors[static_cast<size_t>(floor)] = std::move(floorPlan);
    renumberFloors();
}

void Document::getFloorLabel(std::string& label, int32_t floor, bool checkAttic) const
{
    const std::vector<std::string>& pieces = floorNamePieces();
    if (floor == 0) {
        label = pieces[kFoundation];
        return;
    }
    const plan* floorPlan = getFloorPlan(floor);
    if (checkAttic && floorPlan != nullptr && floorPlan->isAtticFloor()) {
        label = pieces[kAttic];
        return;
    }
    const int32_t c = floor > 100 ? ((floor - 101) % 100) + 1 : floor;
    const int32_t d = c > 10 ? ((c - 11) % 10) + 1 : c;
    int suffix = kTh;
    if (c < 11 || c > 13) {
        suffix = d == 1 ? kSt : d == 2 ? kNd : d == 3 ? kRd : kTh;
    }
    label = std::to_string(floor) + pieces[static_cast<size_t>(suffix)];
}

void Document::getFloorName(std::string& name, int32_t floor, bool checkAttic) const
{
    getFloorLabel(name, floor, checkAttic);
    const std::vector<std::string>& pieces = floorNamePieces();
    if (name != pieces[kFoundation] && name != pieces[kAttic]) {
        name += " " + pieces[kFloor];
    }
}

void Document::setGenInfo(std::unique_ptr<genPlanInfo> info)
{
    replaceGenInfo(std::move(info));
}

void Document::replaceGenInfo(std::unique_ptr<genPlanInfo> info)
{
    // The link lets go first: the old table dies with the old defaults.
    mWallTypeLink.types = nullptr;
    mGenInfo = std::move(info);
    if (mGenInfo) {
        mWallTypeLink.types = &mGenInfo->getWallTypeTable();
    }
}

// The layer queries go to the plan holder when there is one, else to the
// per-plan defaults, else to the program's default group.
const MainLayerGroup& Document::getMainLayerGroupConst() const
{
    if (mPlanHolder) {
        return mPlanHolder->getMainLayerGroupConst();
    }
    return mGenInfo ? mGenInfo->getLayerGroup() : staticDefaultMainGroup();
}

MainLayerGroup& Document::getMainLayerGroup()
{
    if (mPlanHolder) {
        return mPlanHolder->getMainLayerGroup();
    }
    return mGenInfo ? mGenInfo->getLayerGroup() : staticDefaultMainGroup();
}

const layerGroup& Document::getLayerGroupConst() const
{
    if (mPlanHolder) {
        return mPlanHolder->getLayerGroupConst();
    }
    return mGenInfo ? mGenInfo->getLayerGroup() : staticDefaultMainGroup();
}

layerGroup& Document::getLayerGroup()
{
    if (mPlanHolder) {
        return mPlanHolder->getLayerGroup();
    }
    return mGenInfo ? mGenInfo->getLayerGroup() : staticDefaultMainGroup();
}

const std::string& Document::getOwnerName() const
{
    static const std::string name = loadResourceString(kPlanViewString);
    return name;
}

int Document::updateRelativeReferences(lobject& changed)
{
    const ManagedObject* identity = dynamic_cast<const ManagedObject*>(&changed);
    if (identity == nullptr || !identity->hasManager() || &identity->getManager() != this) {
        return 0;
    }
    std::vector<int> owners;
    mRelativeReferences.getOwners(identity->getID(), owners);
    int changedOwners = 0;
    for (const int id : owners) {
        const std::shared_ptr<RelativeReferenceOwner> owner =
            getIDManager().findObject<RelativeReferenceOwner>(simpleID(uint32_t(id)));
        if (owner && owner->targetChanged(changed)) {
            ++changedOwners;
        }
    }
    return changedOwners;
}

void Document::setRoofParms(std::unique_ptr<roofParms> parms)
{
    mRoofParms = std::move(parms);
}

roofParms& Document::getRoofParms()
{
    // The roof defaults live in the per-plan defaults once they exist, so
    // that they are saved with them; settings given before move there.
    if (mGenInfo) {
        if (mRoofParms) {
            mGenInfo->setRoofDefaults(std::move(mRoofParms));
        }
        return mGenInfo->getRoofDefaults();
    }
    if (!mRoofParms) {
        mRoofParms = std::make_unique<roofParms>(this);
    }
    return *mRoofParms;
}
