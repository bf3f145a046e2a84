/*
 * Translates between the type codes CAD objects store and the record numbers classes are written
 * with, and creates empty records from a code. Both directions search one table, so code 6 gives
 * 262 and 262 gives 6 again.
 */
#include "model/utility.h"

#include <memory>

#include "cad/Line.h"
#include "model/ObjectFactory.h"
#include "platform/frameBox.h"

namespace {

// The searches stop at the first match, so a code or record number should appear once. Record
// number 0 means "none" and cannot be used.
struct UtilityKind {
    int16_t type;       // the type code
    int16_t recordType; // the number the class is written with
};

// The record classes this program has; the room-side record has no class here.
constexpr UtilityKind kUtilityKinds[] = {
    {utility::kPlatformEdge, 216}, {utility::kWallPolyEdge, 220}, {utility::kLineBox, 225},
    {utility::kLandingEdge, 226},  {utility::kRoofEdge, 262},     {utility::kTreadEdge, 279},
    {utility::kTrussPolyEdge, 280}, {utility::kTrussInfo, 230},   {utility::kRoadEdge, 250},
};

} // namespace

int16_t utility::getUtilityType() const
{
    const int16_t recordType = getRecordType();
    for (const UtilityKind& kind : kUtilityKinds) {
        if (kind.recordType == recordType) {
            return kind.type;
        }
    }
    return kNoUtility;
}

void utility::copyFrom(const utility&) {}

void utility::releaseIdentity() {}

void utility::setDocument(managedDocument&) {}

void utility::setEdgeIndex(int32_t) {}

Line* utility::getOwnerLine() const
{
    // Casting a null owner gives null, so a record without an owner needs no test.
    return dynamic_cast<Line*>(mOwner);
}

frameBox* utility::getOwnerFrameBox() const
{
    return dynamic_cast<frameBox*>(mOwner);
}

int16_t utility::recordTypeOf(int16_t type)
{
    for (const UtilityKind& kind : kUtilityKinds) {
        if (kind.type == type) {
            return kind.recordType;
        }
    }
    return 0;
}

utility* utility::makeOfType(int16_t type)
{
    const int16_t recordType = recordTypeOf(type);
    if (recordType == 0) {
        return nullptr;
    }
    std::unique_ptr<lobject> object(createObject(recordType, nullptr));
    auto* record = dynamic_cast<utility*>(object.get());
    // Only a utility is released to the caller, who then owns it; any other object is deleted on
    // return.
    if (record != nullptr) {
        object.release();
    }
    return record;
}
