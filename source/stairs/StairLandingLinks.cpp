// A section's links to the landings at its ends are kept honest: a link to
// an object that is no landing, to a landing that no longer names the
// section, or to a landing edge that has left the section's end is dropped,
// so that the staircase walk never follows it; the section's update does
// this before it brings its staircase up to date.
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

constexpr const char* kLandingLinksSource = "StairLandingLinks";
// "Stale landing links were found and removed."
constexpr int kStaleLandingLinks = 272004295;
// A landing edge linked to a section's end that is not on the end's cap.
constexpr int kLandingEdgeOffEnd = 272004296;
// A landing edge farther than this many nominal inches from the cap's line
// has left the section's end.
constexpr double kLandingEdgeOnCap = 0.1;

lobject* linkedObjectAt(const picture* owner, int32_t index)
{
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    return owner->getObjectList().getAt(index);
}

// The distance of the point from the (unbounded) line through the segment.
double distanceFromCapLine(const pvector& cap, const Location2& point)
{
    const Location2 a = cap.getStart();
    const Location2 b = cap.getEndPoint(ENDV);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) {
        return std::hypot(point.x - a.x, point.y - a.y);
    }
    return std::fabs((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x)) / length;
}

// Whether the landing's edge lies on the cap of the section's end; reported
// when not.
bool landingEdgeOnCap(const stairSection& section, const landing& platform, int32_t edge, int end)
{
    const std::unique_ptr<Line> cap = section.getBandLine(end == 0 ? 3 : 1, end == 0 ? -1 : section.numEdges() - 1);
    if (!cap || edge < 0 || edge >= platform.numEdges() || platform.isEdgeSlotEmpty(edge)) {
        return false;
    }
    const pvector& line = platform.getLine(edge).getPvector();
    const double tolerance = kLandingEdgeOnCap * gRoundUnitsPerInch;
    if (distanceFromCapLine(cap->getPvector(), line.getStart()) <= tolerance &&
        distanceFromCapLine(cap->getPvector(), line.getEndPoint(ENDV)) <= tolerance) {
        return true;
    }
    getMessagingSystem().report(kLandingLinksSource, __LINE__, kWarning, kLandingEdgeOffEnd, nullptr, "");
    return false;
}

} // namespace

bool stairSection::checkLandingLinks(bool deep)
{
    picture* owner = getPicture();
    const int32_t self = getPictureIndex();
    bool changed = false;
    for (const int end : {0, 1}) {
        const int32_t index = getJunctionIndex(end);
        if (index < 0) {
            continue;
        }
        auto* platform = dynamic_cast<landing*>(linkedObjectAt(owner, index));
        bool named = false;
        bool onCap = true;
        for (int32_t i = 0; platform != nullptr && i < platform->numEdges(); ++i) {
            landEdge* record = platform->getEdgeRecord(i);
            if (record == nullptr || record->sectionIndex < 0) {
                continue;
            }
            if (record->sectionIndex == self) {
                named = true;
                if (record->sectionEnd == end) {
                    onCap = landingEdgeOnCap(*this, *platform, i, end) && onCap;
                }
                continue;
            }
            if (!deep) {
                continue;
            }
            // Another section named by the landing must point back to it.
            const auto* other = dynamic_cast<const path*>(linkedObjectAt(owner, record->sectionIndex));
            if (other == nullptr || (record->sectionEnd != 0 && record->sectionEnd != 1) ||
                other->getJunctionIndex(record->sectionEnd) != index) {
                record->clearLink();
                changed = true;
            }
        }
        if (platform == nullptr || !named || !onCap) {
            setJunctionIndex(end, -1);
            changed = true;
        }
    }
    return changed;
}

int32_t stairSection::update(int32_t flags)
{
    const int32_t answer = path::update(flags);
    if (checkLandingLinks(true)) {
        getMessagingSystem().report(kLandingLinksSource, __LINE__, kWarning, kStaleLandingLinks, nullptr, "");
    }
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document != nullptr) {
        updateStaircase(document);
        document->invalidateRooms();
    }
    return answer;
}
