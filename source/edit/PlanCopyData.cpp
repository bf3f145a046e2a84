#include "edit/PlanCopyData.h"

#include <algorithm>
#include <unordered_set>

#include "document/Document.h"
#include "document/ObjectTraversal.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "error/MessagingSystem.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "wall/Wall.h"

void removeMemberObjects(std::vector<lobject*>& objects)
{
    const std::unordered_set<const lobject*> listed(objects.begin(), objects.end());
    // Members an object names itself (a wall's doors and windows) travel
    // with it too.
    std::unordered_set<const lobject*> memberOfListed;
    for (lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::vector<lobject*> members;
        object->collectMembers(members);
        for (const lobject* member : members) {
            if (member != object) {
                memberOfListed.insert(member);
            }
        }
    }
    std::unordered_set<const lobject*> kept;
    std::vector<lobject*> result;
    result.reserve(objects.size());
    for (lobject* object : objects) {
        if (object == nullptr || kept.count(object) != 0) {
            continue;
        }
        bool member = memberOfListed.count(object) != 0;
        // A door or window belongs to its wall.
        if (const auto* placed = dynamic_cast<const opening*>(object);
            placed != nullptr && placed->getWall() != nullptr && listed.count(placed->getWall()) != 0) {
            member = true;
        }
        // The owner chain is bounded by the listed objects: a loop cannot
        // hold the walk.
        const lobject* owner = object->getOwner();
        for (size_t steps = 0; owner != nullptr && steps <= objects.size(); ++steps) {
            if (owner != object && listed.count(owner) != 0) {
                member = true;
                break;
            }
            owner = owner->getOwner();
        }
        if (!member) {
            kept.insert(object);
            result.push_back(object);
        }
    }
    objects = std::move(result);
}

PlanCopyData::PlanCopyData() = default;

PlanCopyData::~PlanCopyData()
{
    clear();
}

void PlanCopyData::clear()
{
    if (mDocument) {
        mDocument->release(true);
        mDocument.reset();
    }
}

void PlanCopyData::reset()
{
    clear();
    mDocument = std::make_unique<Document>();
    if (mDocument->getGenInfo() == nullptr) {
        mDocument->setGenInfo(std::make_unique<genPlanInfo>(mDocument.get()));
    }
    mDocument->setDocFlags(mDocument->getDocFlags() | Document::kClipboardDocumentFlag);
    if (mDocument->getFloorPlan(1) == nullptr) {
        mDocument->setFloorPlan(1, std::make_unique<plan>(mDocument.get()));
    }
}

plan* PlanCopyData::getFloor() const
{
    return mDocument ? mDocument->getFloorPlan(1) : nullptr;
}

std::vector<lobject*> PlanCopyData::collectObjects() const
{
    std::vector<lobject*> objects;
    if (!mDocument) {
        return objects;
    }
    mDocument->forEachFloor([&objects](plan& floorPlan) {
        floorPlan.forEachObject(
            [&objects](lobject& object) {
                if (object.isWrittenAsRecord()) {
                    objects.push_back(&object);
                }
            },
            VisitReach::member);
    });
    removeMemberObjects(objects);
    // Then the objects travelling without their owners.
    mDocument->forEachFloor([&objects](plan& floorPlan) {
        for (FreePlanObject* wrapper : floorPlan.getFreeObjects()) {
            if (wrapper != nullptr) {
                objects.push_back(wrapper);
            }
        }
    });
    return objects;
}

std::vector<uint8_t> PlanCopyData::toBytes() const
{
    if (!mDocument) {
        return {};
    }
    const MessageModeGuard logOnly(kModeLogOnly);
    memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    if (mDocument->writeToStream(stream) != 0) {
        return {};
    }
    return stream.bytes();
}

bool PlanCopyData::fromBytes(const std::vector<uint8_t>& bytes)
{
    clear();
    if (bytes.empty()) {
        return false;
    }
    const MessageModeGuard logOnly(kModeLogOnly);
    memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    stream.assign(bytes.data(), bytes.size());
    auto document = std::make_unique<Document>();
    bool read = false;
    try {
        read = document->readFromStreamComplete(stream);
    } catch (...) {
        read = false;
    }
    if (!read || document->getFloorPlan(1) == nullptr) {
        document->release(true);
        return false;
    }
    mDocument = std::move(document);
    return true;
}
