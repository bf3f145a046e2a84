// The objects behind a cabinet's materials: its symbols, then its member
// objects, and the symbols its door, drawer and end panel surfaces are
// made of.
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr long long kNoMemberObjects = 314010026;
constexpr int32_t kEndPanelPart = 29;
constexpr int32_t kDoorPart = 32;
constexpr int32_t kDrawerPart = 67;
// Surface parts whose record names the object they are made of.
constexpr int32_t kRecordedPanelPart = 30;
constexpr int32_t kRecordedFramePart = 31;
bool namesPartObject(int32_t part)
{
    if (part == kRecordedPanelPart || part == kRecordedFramePart) {
        return true;
    }
    const int32_t group = surfacePartGroup(part);
    return group >= 4 && group <= 6;
}

} // namespace

const lobject* cabinet::getMaterialChild(int32_t index) const
{
    if (index < 0) {
        return nullptr;
    }
    const int32_t symbols = numSymbols();
    if (index < symbols) {
        return getSymbol(index);
    }
    if (getMemberCount() == 0) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoMemberObjects);
        return nullptr;
    }
    int32_t seen = 0;
    for (lobject* member : mSubObjects->getSlots()) {
        if (member != nullptr && seen++ == index - symbols) {
            return member;
        }
    }
    return nullptr;
}

lobject* cabinet::getMaterialChild(int32_t index)
{
    return const_cast<lobject*>(static_cast<const cabinet&>(*this).getMaterialChild(index));
}

lobject* cabinet::getPartObject(int32_t part)
{
    switch (part) {
    case kEndPanelPart:
        return getEndPanelSymbol();
    case kDoorPart:
        return getDoorSymbol();
    case kDrawerPart:
        return getDrawerSymbol();
    default:
        break;
    }
    if (!namesPartObject(part)) {
        return nullptr;
    }
    for (const SurfacePartRecord& record : mSurfaceParts) {
        if (record.partCode == part) {
            return record.object;
        }
    }
    return nullptr;
}
