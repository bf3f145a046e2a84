// What a polyline answers about its own kind: whether it is a drafting
// polyline, whether its edges may merge or join through it, the copy that
// another plan receives, and the hooks its edges and copies call.
#include <algorithm>

#include "cad/polyLine.h"
#include "document/plan.h"
#include "model/RelativeReference.h"
#include "model/SnapAlgorithm.h"
#include "model/utility.h"
#include "rooms/roomLine.h"

namespace {

// Line flag bit 5: the edge carries no molding.
constexpr uint8_t kNoMoldingEdge = 0x20;
// Bit 2 of a room-line record's first flag byte, bit 0 of its second.
constexpr uint8_t kRoomSideMark = 0x04;
constexpr uint8_t kRoomSideMark2 = 0x01;
// The kind of polyline that outlines a room's area.
constexpr uint8_t kRoomAreaKind = 16;

// Bit 5 of a room-line record's first flag byte: no wall surface bounds the
// room along the edge.
constexpr uint8_t kOpenSideMark = 0x20;

// The marks of an edge's room-line record that the mask of its first flag
// byte selects, with the second byte's bit 0 in bit 1; an edge without a
// room-line record has none.
uint8_t roomLineMarks(const Line& edge, uint8_t firstByteMask, uint8_t secondByteMask)
{
    const auto* record = dynamic_cast<const roomLine*>(edge.getUtility());
    if (record == nullptr) {
        return 0;
    }
    return uint8_t((record->getFlags() & firstByteMask) | ((record->getFlags2() & secondByteMask) << 1));
}

} // namespace

bool polyLine::isPlainPolyline() const
{
    if ((getFlags() & kStructuralLines) != 0) {
        return false;
    }
    return !getStartAttachment().isAttached() && !getEndAttachment().isAttached();
}

int16_t polyLine::joinAtEdgeEnd(edit*, Line&, int16_t, Line*, CadChangeList*)
{
    return 0;
}

bool polyLine::canMerge(const Line& a, const Line& b) const
{
    // An open stretch of a room outline and a closed one next to it stay two
    // edges, whatever the polyline: merged, one of them would take the
    // other's open state and perimeter mark.
    return roomLineMarks(a, kOpenSideMark, 0) == roomLineMarks(b, kOpenSideMark, 0);
}

void polyLine::setRoofSurface(Line*)
{
    dropUtility();
}

void polyLine::collectSelf(std::vector<lobject*>& objects)
{
    objects.push_back(this);
}

bool polyLine::adjustsSnapAlgorithms() const
{
    return (getFlags() & kHasArrows) != 0;
}

void polyLine::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    if (!adjustsSnapAlgorithms()) {
        return;
    }
    auto ofKind = [&](int32_t kind) {
        return std::find_if(algorithms.begin(), algorithms.end(),
                            [kind](const auto& algorithm) { return algorithm && algorithm->getKind() == kind; });
    };
    const auto firstOfKind0 = ofKind(0);
    const auto firstOfKind1 = ofKind(1);
    if (firstOfKind0 != algorithms.end() && firstOfKind1 != algorithms.end() && firstOfKind1 > firstOfKind0) {
        std::rotate(firstOfKind0, firstOfKind1, firstOfKind1 + 1);
    }
}

polyLine* polyLineS::getPolyLineFor(basePlan* target) const
{
    const auto* floor = dynamic_cast<const plan*>(target);
    if (target == nullptr || (floor != nullptr && !floor->isLayoutDocument())) {
        return dynamic_cast<polyLine*>(clone());
    }
    return copyWithoutEdgeRecords();
}

void polyLineS::renumberEdgeRecords(polyLineS* first)
{
    for (polyLineS* loop = first; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            if (utility* record = edge->getUtility()) {
                record->setEdgeIndex(edge->getListIndex());
            }
        }
    }
}

bool polyLineS2::canMerge(const Line& a, const Line& b) const
{
    if (!polyLineS::canMerge(a, b)) {
        return false;
    }
    if (getPolyType() != kRoomAreaKind) {
        return true;
    }
    return roomMarksAgree(a, b);
}

bool polyLineS2::roomMarksAgree(const Line& a, const Line& b)
{
    return roomLineMarks(a, kRoomSideMark, kRoomSideMark2) == roomLineMarks(b, kRoomSideMark, kRoomSideMark2) &&
           (a.getLineFlags() & kNoMoldingEdge) == (b.getLineFlags() & kNoMoldingEdge);
}
