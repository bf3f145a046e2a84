/*
 * Joins electrical items by wires whose ends are held as relative references, and asks the joined
 * items to update their switch types when a wire is attached or freed. Joining lays the curve
 * first, then fastens each end, then updates the items, which are found again through the stored
 * attachments. A separate repair compares the attachments with the drawn ends of the wire and
 * exchanges them when they lie crosswise.
 */
#include "electrical/ElectricalConnection.h"

#include "cad/Line.h"
#include "electrical/Electrical.h"
#include "model/RelativeReference.h"

namespace {

Electrical* itemOf(const RelativeReference& attachment)
{
    // Null comes back both for an attachment without a target and for a target that is not an
    // Electrical.
    const std::shared_ptr<lobject> target = attachment.getTarget();
    return dynamic_cast<Electrical*>(target.get());
}

// Where an attachment's point lies now; the origin for a free end or an
// item that is gone.
Location2 attachedPoint(const RelativeReference& attachment)
{
    return attachment.getTarget() != nullptr ? attachment.getPosition() : Location2(0.0, 0.0);
}

} // namespace

Electrical* ElectricalConnection::getStartItem() const
{
    return itemOf(getStartAttachment());
}

Electrical* ElectricalConnection::getEndItem() const
{
    return itemOf(getEndAttachment());
}

void ElectricalConnection::connect(Electrical* start, Electrical* end, const Location2* startPoint,
                                   const Location2* endPoint)
{
    // Two null items also compare equal, so a wire free at both ends is not made here even when
    // both points are given.
    if ((end == nullptr && endPoint == nullptr) || (start == nullptr && startPoint == nullptr) || start == end) {
        return;
    }
    const Location2 from = startPoint != nullptr ? *startPoint : start->getPosition();
    const Location2 to = endPoint != nullptr ? *endPoint : end->getPosition();
    // The shape has to exist before the ends are attached, since attaching moves the outer points
    // of the first and last edge.
    makeDefaultShape(from, to);
    markEndEdges();
    attachEnd(end, to);
    attachStart(start, from);
    // Has to follow both attachments, because it reads the items back from them.
    connectionsChanged();
}

void ElectricalConnection::attachStart(Electrical* item, const Location2& point)
{
    RelativeReference attachment(getStartAttachment(), true);
    if (item != nullptr) {
        attachment.attach(*item, *this, point, false);
        if (numEdges() > 0) {
            getLine(0).setEndPoint(STARTV, point);
        }
    } else {
        attachment.reset();
    }
    setStartAttachment(attachment);
}

void ElectricalConnection::attachEnd(Electrical* item, const Location2& point)
{
    RelativeReference attachment(getEndAttachment(), true);
    if (item != nullptr) {
        attachment.attach(*item, *this, point, false);
        if (numEdges() > 0) {
            getLine(numEdges() - 1).setEndPoint(ENDV, point);
        }
    } else {
        attachment.reset();
    }
    setEndAttachment(attachment);
}

void ElectricalConnection::detachEnds()
{
    // The items are looked up before the attachments are cleared, as they could not be found
    // afterwards; their switch types are updated only once the wire no longer refers to them.
    Electrical* start = getStartItem();
    Electrical* end = getEndItem();
    setEndAttachment(RelativeReference());
    setStartAttachment(RelativeReference());
    if (end != nullptr) {
        end->updateSwitchTypes();
    }
    if (start != nullptr) {
        start->updateSwitchTypes();
    }
}

void ElectricalConnection::connectionsChanged()
{
    if (Electrical* end = getEndItem()) {
        end->updateSwitchTypes();
    }
    if (Electrical* start = getStartItem()) {
        start->updateSwitchTypes();
    }
}

void ElectricalConnection::fixReversedEnds()
{
    if (numEdges() < 2) {
        return;
    }
    RelativeReference start(getStartAttachment(), true);
    RelativeReference end(getEndAttachment(), true);
    const Location2 startAt = attachedPoint(start);
    const Location2 endAt = attachedPoint(end);
    const Location2 first = getLine(0).getEndPoint(STARTV);
    const Location2 last = getLine(numEdges() - 1).getEndPoint(ENDV);
    constexpr double kCloseFactor = 100000.0;
    // Example: a wire drawn from A to B, its start attachment lying at B and its end attachment at
    // A, is exchanged. A wire whose two ends meet is left alone, as its points cannot tell one
    // order from the other.
    if (!first.isClose(last, kCloseFactor) && endAt.isClose(first, kCloseFactor) &&
        startAt.isClose(last, kCloseFactor)) {
        setEndAttachment(RelativeReference());
        setStartAttachment(RelativeReference());
        setEndAttachment(start);
        setStartAttachment(end);
    }
}
