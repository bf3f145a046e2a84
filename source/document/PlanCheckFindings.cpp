/*
 * Collects the problems a plan check finds, storing each once together with the place of its
 * object in the floor's lists. The add method first compares the new problem with those already
 * held, then asks listIndexOf for the index and appends the finding. The index is taken at that
 * moment and not updated here later, so it may no longer fit once the floor's lists change. Each
 * finding owns its location line, and copying a finding copies the line.
 */
#include "document/PlanCheckFindings.h"

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// An object of a kind the findings have no list for.
constexpr long long kUnlistedFindingKind = 314005222;

constexpr int16_t kWallKind = 6;
constexpr int16_t kElectricalKind = 21;
constexpr int16_t kRoomKind = 23;
constexpr int16_t kMulledUnitKind = 55;

bool isOpeningKind(int16_t kind) { return (kind >= 9 && kind <= 14) || kind == kMulledUnitKind; }
bool isCabinetKind(int16_t kind) { return kind == 15 || kind == 17 || kind == 123; }

} // namespace

// The line exists from the start, so copying and comparing can dereference location without a null
// check.
planCheckFinding::planCheckFinding() : location(std::make_unique<Line>()) {}

planCheckFinding::planCheckFinding(const planCheckFinding& other)
    : code(other.code), object(other.object), value(other.value), listIndex(other.listIndex),
      location(std::make_unique<Line>(*other.location))
{
}

planCheckFinding& planCheckFinding::operator=(const planCheckFinding& other)
{
    code = other.code;
    object = other.object;
    value = other.value;
    listIndex = other.listIndex;
    *location = *other.location;
    return *this;
}

// Defined here, where Line is complete; the header only forward-declares it, and unique_ptr needs
// the full type to delete it.
planCheckFinding::~planCheckFinding() = default;

int32_t planCheckFindings::listIndexOf(lobject& object) const
{
    const int16_t kind = object.which();
    if (kind == kWallKind) {
        return mFloor.getWalls().indexOf(dynamic_cast<Wall*>(&object));
    }
    if (isOpeningKind(kind)) {
        auto* hosted = dynamic_cast<opening*>(&object);
        Wall* wall = hosted != nullptr ? hosted->getWall() : nullptr;
        return wall != nullptr ? mFloor.getWalls().indexOf(wall) : -1;
    }
    if (isCabinetKind(kind)) {
        return mFloor.getCabinets().indexOf(dynamic_cast<cabinet*>(&object));
    }
    if (kind == kElectricalKind) {
        auto* mounted = dynamic_cast<Electrical*>(&object);
        Wall* wall = mounted != nullptr ? mounted->getAttachedWall() : nullptr;
        return wall != nullptr ? mFloor.getWalls().indexOf(wall) : -1;
    }
    if (kind == kRoomKind) {
        return -1;
    }
    reportInternalErrorCode(__FILE_NAME__, __LINE__, kUnlistedFindingKind);
    return 0;
}

void planCheckFindings::add(int32_t code, lobject* object, int32_t value, const Line* location)
{
    const double unit = gRoundUnitsPerInch;
    const bool shortLocation = location == nullptr || location->getLength() <= unit;
    for (const planCheckFinding& found : mFindings) {
        if (found.code != code || found.object != object) {
            continue;
        }
        // With an object, code and object alone decide, whatever the value or place. This test
        // must stay ahead of the distance check, since shortLocation also covers a null location.
        if (object != nullptr || shortLocation || found.location->getLength() <= unit) {
            return;
        }
        double distance = 0.0;
        if (found.location->getPvector().isNear(location->getPvector().getStart(), gUnitsPerFoot, distance)) {
            return;
        }
    }
    planCheckFinding finding;
    finding.code = code;
    finding.object = object;
    finding.value = value;
    finding.listIndex = object != nullptr ? listIndexOf(*object) : -1;
    // A location given along with an object is dropped; the finding then keeps its default line.
    if (object == nullptr && location != nullptr && location->getLength() >= unit) {
        *finding.location = *location;
    }
    mFindings.push_back(std::move(finding));
}
