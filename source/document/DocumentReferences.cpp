// The document's books of the objects that refer to others: its schedules,
// and the values of height labels.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "document/Document.h"
#include "foundation/Units.h"
#include "text/schedule.h"

namespace {

constexpr int32_t kScheduleKindWithColumnFix = 1;
constexpr uint32_t kOldColumnBit = 0x1;
constexpr uint32_t kColumns6To21 = 0x3FFFC0;

} // namespace

void Document::registerReferenceOwner(const schedule& owner)
{
    mReferenceOwners.insert(SmartID(&owner));
}

void Document::unregisterReferenceOwner(const schedule& owner)
{
    mReferenceOwners.erase(SmartID(&owner));
}

void Document::collectReferenceOwners(std::vector<schedule*>& owners)
{
    owners.clear();
    for (const SmartID& id : mReferenceOwners) {
        if (const std::shared_ptr<schedule> found = id.getObject<schedule>()) {
            owners.push_back(found.get());
        }
    }
}

void Document::rebuildReferenceOwners()
{
    std::set<SmartID> rebuilt;
    for (const SmartID& id : mReferenceOwners) {
        rebuilt.insert(id);
    }
    mReferenceOwners.swap(rebuilt);
}

void Document::fixScheduleColumns()
{
    std::vector<schedule*> owners;
    collectReferenceOwners(owners);
    for (schedule* owner : owners) {
        const uint32_t flags = owner->getColumnFlags();
        if (owner->getScheduleKind() == kScheduleKindWithColumnFix && (flags & kOldColumnBit) != 0) {
            owner->setColumnFlags((flags ^ kOldColumnBit) | kColumns6To21);
        }
    }
}

int32_t heightToIntegerUnits(double height)
{
    const double units = height * gLengthSubdivisions;
    return static_cast<int32_t>(units > 0.0 ? std::trunc(units + 0.001) : std::trunc(units - 0.001));
}
