// The fixed order in which the objects of a floor and of a document are
// visited. Sparse lists re-read their count at every step, so objects a
// callee appends are visited in the same scan; vectors are walked as they
// stand when their step starts and must not change meanwhile.
#include "document/ObjectTraversal.h"

#include <stdexcept>

#include "shell/TovelView.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "openings/opening.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

template <class Array>
void visitSparse(const Array& array, const std::function<void(lobject&)>& visit)
{
    // The count is read again at every step: a callee may empty the current
    // slot or append.
    for (int32_t i = 0; i < array.size(); ++i) {
        if (auto* object = array.getAt(i)) {
            visit(*object);
        }
    }
}

template <class Vector>
void visitVector(const Vector& list, const std::function<void(lobject&)>& visit)
{
    for (auto* object : list) {
        if (object != nullptr) {
            visit(*object);
        }
    }
}

bool isBlock(const lobject& object)
{
    return dynamic_cast<const ArchitecturalBlock*>(&object) != nullptr;
}

// The electrical parts inside a block, nested blocks included.
void gatherBlockElectricals(const ArchitecturalBlock& block, std::vector<lobject*>& objects)
{
    block.forEachMember([&objects](lobject& member) {
        if (dynamic_cast<Electrical*>(&member) != nullptr) {
            objects.push_back(&member);
        }
    });
}

// The objects a sub-document holds: its annotations, then its dimensions.
void visitSheetContents(basePlan& sheet, const std::function<void(lobject&)>& visit)
{
    visitVector(sheet.getAnnotationList(), visit);
    visitVector(sheet.getDimensionList(), visit);
}

} // namespace

cadDetail* plan::getLinkedCadDetail(const Wall& wall) const
{
    const int32_t key = cadDetail::linkKeyOf(wall);
    if (key == 0) {
        return nullptr;
    }
    if (!mDetailLinkIndexValid) {
        // The first detail of the list with a link wins, as a walk of the
        // list would find it.
        mDetailsByLink.clear();
        auto details = mCadDetails.objects();
        while (cadDetail* detail = details.next()) {
            if (detail->getLink() != 0) {
                mDetailsByLink.emplace(detail->getLink(), detail);
            }
        }
        mDetailLinkIndexValid = true;
    }
    const auto found = mDetailsByLink.find(key);
    return found != mDetailsByLink.end() && found->second->isLinkedTo(wall) ? found->second : nullptr;
}

void plan::gatherMountedObjects(std::vector<lobject*>& objects, bool withBlockParts) const
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (const Wall* wall = mWalls.getAt(i)) {
            for (lobject* mounted : wall->getMountedObjects()) {
                if (mounted != nullptr) {
                    objects.push_back(mounted);
                }
            }
        }
    }
    if (withBlockParts) {
        for (int32_t i = 0; i < mCabinets.size(); ++i) {
            if (const auto* block = dynamic_cast<const ArchitecturalBlock*>(mCabinets.getAt(i))) {
                gatherBlockElectricals(*block, objects);
            }
        }
    }
    for (Electrical* electrical : mElectricals) {
        if (electrical != nullptr) {
            objects.push_back(electrical);
        }
    }
}

void plan::gatherViewCameras(std::vector<camera*>& cameras) const
{
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        if (view == nullptr || !view->isLive() || view->getDocument() != mDocument) {
            continue;
        }
        const viewScene* scene = view->getViewScene();
        if (scene == nullptr || scene->getCamera() == nullptr) {
            continue;
        }
        const int16_t type = scene->getViewType();
        const bool wholeBuilding = type == 6 || type == 9;
        const bool ownFloor = (type == 4 || type == 7 || type == 8) && scene->getFloorNumber() == mFloorNumber;
        // A camera placed in a plan of its own is met with that plan.
        if ((wholeBuilding || ownFloor) && scene->getCamera()->getOwnerPlan() == nullptr) {
            cameras.push_back(scene->getCamera());
        }
    }
}

namespace {

// The cameras of the document's open overview views (kind 3).
void gatherOverviewCameras(const plan& floorPlan, std::vector<camera*>& cameras)
{
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        if (view == nullptr || !view->isLive() || view->getDocument() != floorPlan.getDocument()) {
            continue;
        }
        const viewScene* scene = view->getViewScene();
        if (scene != nullptr && scene->getCamera() != nullptr && scene->getViewType() == 3) {
            cameras.push_back(scene->getCamera());
        }
    }
}

// The floor's own lists, in the one fixed order. The plain form takes the
// members of blocks and the electrical parts inside blocks too; the scoped
// form leaves the platforms out and takes the overview views' cameras,
// which stand on the first floor, on every other floor. Without the views,
// the open views' cameras are left out.
void walkFloorLists(plan& floorPlan, const std::function<void(lobject&)>& visit, bool plainForm, bool scoped,
                    bool withViews = true)
{
    SparsePtrArray<Wall*>& walls = floorPlan.getWalls();
    SparsePtrArray<cabinet*>& cabinets = floorPlan.getCabinets();
    visitSparse(walls, visit);
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            for (lobject* attached : std::vector<lobject*>(wall->getOpeningList())) {
                if (dynamic_cast<opening*>(attached) != nullptr) {
                    visit(*attached);
                }
            }
        }
    }
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (cabinet* entry = cabinets.getAt(i); entry != nullptr && !isBlock(*entry)) {
            visit(*entry);
        }
    }
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (auto* block = dynamic_cast<ArchitecturalBlock*>(cabinets.getAt(i))) {
            visit(*block);
            if (plainForm) {
                block->forEachMember(visit);
            }
        }
    }
    std::vector<lobject*> mounted;
    floorPlan.gatherMountedObjects(mounted, plainForm);
    visitVector(mounted, visit);
    visitSparse(floorPlan.getWallCorners(), visit);
    visitVector(floorPlan.getBillboards(), visit);
    visitSparse(floorPlan.getRooms(), visit);
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        cadDetail* framing = wall != nullptr ? floorPlan.getLinkedCadDetail(*wall) : nullptr;
        if (framing == nullptr) {
            continue;
        }
        for (lobject* object : std::vector<lobject*>(framing->getAnnotationList())) {
            if (dynamic_cast<frameBox*>(object) != nullptr) {
                visit(*object);
            }
        }
    }
    if (const genPlanInfo* info = floorPlan.getGenInfo()) {
        for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
            if (shared.object != nullptr && (shared.floor < 0 || shared.floor == floorPlan.getFloorNumber())) {
                visit(*shared.object);
            }
        }
    }
    if (withViews) {
        std::vector<camera*> viewCameras;
        floorPlan.gatherViewCameras(viewCameras);
        visitVector(viewCameras, visit);
    }
    for (const auto& held : floorPlan.getFloorCadPlans()) {
        if (held && held->getCameraObject() != nullptr) {
            visit(*held->getCameraObject());
        }
    }
    for (camera* own : std::vector<camera*>(floorPlan.getCameras())) {
        if (own != nullptr && own->isMetWithList(floorPlan)) {
            visit(*own);
        }
    }
    if (scoped) {
        if (floorPlan.getFloorNumber() != 1) {
            std::vector<camera*> overviewCameras;
            gatherOverviewCameras(floorPlan, overviewCameras);
            visitVector(overviewCameras, visit);
        }
    } else {
        visitSparse(floorPlan.getPlatforms(), visit);
    }
    visitSparse(floorPlan.getPicture().getObjectList(), visit);
    visitVector(std::vector<lobject*>(floorPlan.getAnnotationList()), visit);
    visitVector(std::vector<lobject*>(floorPlan.getDimensionList()), visit);
}

} // namespace

void forEachScopedObject(plan& floorPlan, const std::function<void(lobject&)>& visit)
{
    walkFloorLists(floorPlan, visit, false, true);
}

void plan::forEachObject(const std::function<void(lobject&)>& visit, VisitReach reach)
{
    const bool plainForm = reach != VisitReach::member;
    walkFloorLists(*this, visit, plainForm, false, reach != VisitReach::ownLists);
    if (!plainForm) {
        return;
    }
    visitSparse(mCadDetails, visit);
    for (int32_t i = 0; i < mCadDetails.size(); ++i) {
        if (cadDetail* detail = mCadDetails.getAt(i)) {
            visitSheetContents(*detail, visit);
        }
    }
    if (reach == VisitReach::withUser) {
        for (const auto& held : getCadPlans()) {
            if (held) {
                visit(*held);
            }
        }
    }
    visitVector(std::vector<FreePlanObject*>(mFreeObjects), visit);
}

void Document::forEachCadPlan(const std::function<void(cadPlan&)>& fn) const
{
    if (!fn) {
        throw std::bad_function_call();
    }
    for (const auto& held : getCadPlans()) {
        if (held) {
            fn(*held);
        }
    }
}

void Document::forEachFloorObject(const std::function<void(lobject&)>& fn, VisitReach reach)
{
    forEachFloor([&](plan& floorPlan) { floorPlan.forEachObject(fn, reach); });
}

namespace {

// The document's own reach after its floors: its CAD plans, then the objects
// of its per-plan defaults.
void visitDocumentRest(Document& document, const std::function<void(lobject&)>& visit)
{
    for (const auto& held : document.getCadPlans()) {
        if (held) {
            visit(*held);
        }
    }
    // CAD plans keep no objects of their own yet, and the per-plan defaults
    // no CAD blocks or default objects, so neither adds anything here.
}

} // namespace

void Document::forEachObject(void (*fn)(lobject* object, void* user), void* user)
{
    const std::function<void(lobject&)> visit = [fn, user](lobject& object) { fn(&object, user); };
    forEachFloorObject(visit, VisitReach::withUser);
    visitDocumentRest(*this, visit);
}

void Document::forEachObject(const std::function<void(lobject&)>& fn)
{
    forEachObject(fn, VisitReach::plain);
}

void Document::forEachObject(const std::function<void(lobject&)>& fn, VisitReach reach)
{
    forEachFloorObject(fn, reach);
    visitDocumentRest(*this, fn);
}

genPlanInfo* readOptionalGenPlanInfo(baseIOStream& stream)
{
    if (stream.readUInt8() == 0) {
        return nullptr;
    }
    return readTypedObject<genPlanInfo>(stream, true);
}

void writeFlagSet32(baseIOStream& stream, uint32_t flags)
{
    for (int k = 0; k < 4; ++k) {
        stream.writeUInt8(static_cast<uint8_t>(flags >> (8 * k)));
    }
}

uint32_t readFlagSet32(baseIOStream& stream)
{
    uint32_t flags = 0;
    for (int k = 0; k < 4; ++k) {
        flags |= static_cast<uint32_t>(stream.readUInt8()) << (8 * k);
    }
    return flags;
}
