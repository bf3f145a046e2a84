// The further loops of a raised section (the holes of a courtyard, loops
// that start higher) handed on to the sections of its next level.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr const char* kHolesSource = "roofSecHoles";
// No section of the next level holds the hole.
constexpr int32_t kHoleWithoutSection = 314000881;
// How near (units) a hole's corner may come to the outline of the section
// round it and still lie inside it as a further loop.
constexpr double kHoleClearance = 0.01;
// The small inset of a document (units), imperial and metric.
constexpr double kSmallInsetImperial = 12.0;
constexpr double kSmallInsetMetric = 30.0;

std::vector<roofSurf*> holeSurfacesOf(const roofSec& loop)
{
    std::vector<roofSurf*> surfaces;
    for (int32_t i = 0; i < loop.numEdges(); ++i) {
        if (!loop.isEdgeSlotEmpty(i)) {
            if (auto* s = dynamic_cast<roofSurf*>(&loop.getLine(i))) {
                surfaces.push_back(s);
            }
        }
    }
    return surfaces;
}

// A point inside the loop: the average of its corners, or, when that lies
// outside, a point just off the middle of its longest surface on the side
// away from the roof it bounds. False for a loop without surfaces.
bool holeInnerPoint(const roofSec& loop, Location2& point)
{
    const std::vector<roofSurf*> surfaces = holeSurfacesOf(loop);
    if (surfaces.empty()) {
        return false;
    }
    double x = 0.0;
    double y = 0.0;
    for (const roofSurf* s : surfaces) {
        x += s->getStart().x;
        y += s->getStart().y;
    }
    point = Location2(x / double(surfaces.size()), y / double(surfaces.size()));
    if (loop.isInside(point)) {
        return true;
    }
    const roofSurf* longest = *std::max_element(surfaces.begin(), surfaces.end(), [](const roofSurf* a, const roofSurf* b) {
        return a->getPvector().getLength() < b->getPvector().getLength();
    });
    const double length = longest->getPvector().getLength();
    const Vector2 d = longest->getDirection(STARTV);
    const double inset = gUseMetric != 0 ? kSmallInsetMetric : kSmallInsetImperial;
    const double by = std::min(0.2 * length, inset);
    const Location2 start = longest->getStart();
    point = Location2(start.x + d.dx * 0.5 * length - d.dy * by, start.y + d.dy * 0.5 * length + d.dx * by);
    return true;
}

double holeDistanceToEdge(const Location2& p, const Location2& a, const Location2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Whether every corner of the hole lies inside the section, clear of its
// outline, and no corner of the section lies inside the hole: then the
// hole can stand in it as a further loop.
bool holeLiesWellInside(const roofSec& section, const roofSec& hole)
{
    const double clearance = kHoleClearance * gRoundUnitsPerInch;
    const std::vector<roofSurf*> outline = holeSurfacesOf(section);
    for (const roofSurf* h : holeSurfacesOf(hole)) {
        const Location2 p = h->getStart();
        if (!section.isInside(p)) {
            return false;
        }
        for (const roofSurf* s : outline) {
            if (holeDistanceToEdge(p, s->getStart(), s->getEndPoint(ENDV)) <= clearance) {
                return false;
            }
        }
    }
    return std::none_of(outline.begin(), outline.end(),
                        [&hole](const roofSurf* s) { return hole.isInside(s->getStart()); });
}

// One loop of a polygon result as a section like the given one: its edges
// copied, each a roof surface (a plain edge becomes one).
roofSec* holeSectionFromLoop(const polyLine& loop, const roofSec& like)
{
    auto* made = static_cast<roofSec*>(like.cloneEmpty());
    for (int32_t i = 0; i < loop.numEdges(); ++i) {
        if (loop.isEdgeSlotEmpty(i)) {
            continue;
        }
        if (auto* edge = dynamic_cast<Line*>(loop.getLine(i).clone()); edge != nullptr && made->appendEdge(edge) < 0) {
            delete edge;
        }
    }
    for (int32_t i = 0; i < made->numEdges(); ++i) {
        if (!made->isEdgeSlotEmpty(i) && dynamic_cast<roofSurf*>(&made->getLine(i)) == nullptr) {
            made->setRoofSurface(&made->getLine(i));
        }
    }
    made->setClosed(true);
    return made;
}

// A polygon result with its holes as a section with further loops.
roofSec* holeSectionFromPiece(const polyLine& piece, const roofSec& like)
{
    roofSec* made = holeSectionFromLoop(piece, like);
    if (const auto* loops = dynamic_cast<const polyLineS*>(&piece)) {
        for (const polyLineS* loop = loops->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            roofSec* hole = holeSectionFromLoop(*loop, like);
            hole->setHeight(like.getHeight());
            if (hole->numEdges() < 3 || !made->addContained(hole, true)) {
                delete hole;
            }
        }
    }
    return made;
}

} // namespace

roofSec* roofSec::prepareHoleCopy() const
{
    auto* copy = new roofSec(*this, false);
    copy->setSecFlags(int16_t(copy->getSecFlags() & ~(kRaised | kTakenIntoLevel)));
    copy->prepareSection();
    return copy;
}

bool roofSec::subtractLoop(std::vector<roofSec*>& sections, size_t index, roofSec* hole)
{
    if (index >= sections.size() || sections[index] == nullptr) {
        getMessagingSystem().assertionFailed(kHolesSource, __LINE__, -1, "secArray[processThis]");
        delete hole;
        return false;
    }
    if (hole == nullptr) {
        getMessagingSystem().assertionFailed(kHolesSource, __LINE__, -1, "containedSec");
        return false;
    }
    roofSec* section = sections[index];
    std::vector<polyLine*> pieces;
    hole->clearCache();
    section->clearCache();
    const bool done = mergePolyLines(section, hole, pieces, 2);
    std::vector<roofSec*> kept;
    for (polyLine* piece : pieces) {
        // The polygon engine answers plain polylines whose edges are copies
        // of the surfaces they came from.
        roofSec* made = piece->numEdges() >= 3 ? holeSectionFromPiece(*piece, *section) : nullptr;
        delete piece;
        if (made == nullptr || made->numEdges() < 3) {
            delete made;
            continue;
        }
        made->setGroup(section->getGroup());
        made->setFloor(section->getFloor());
        made->setSecBits(section->getSecBits());
        made->setRefPoint(section->getRefPoint());
        made->setLimitHeight(section->getLimitHeight());
        made->setHeight(section->getHeight());
        kept.push_back(made);
    }
    if (!done) {
        // The polygon engine gave up: the section stays as it was, without
        // the hole, rather than lose its roof.
        getMessagingSystem().assertionFailed(kHolesSource, __LINE__, -1, "newSec");
        delete hole;
        return std::any_of(sections.begin(), sections.end(), [](const roofSec* s) { return s != nullptr; });
    }
    if (kept.empty()) {
        sections.erase(sections.begin() + std::ptrdiff_t(index));
    } else {
        sections[index] = kept.front();
        sections.insert(sections.end(), kept.begin() + 1, kept.end());
    }
    delete section;
    delete hole;
    return std::any_of(sections.begin(), sections.end(), [](const roofSec* s) { return s != nullptr; });
}

void roofSec::distributeLoops(std::vector<roofSec*>& newSections, bool force) const
{
    if (isContained()) {
        return;
    }
    std::vector<const roofSec*> loops;
    bool anyRaised = false;
    for (const polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (const auto* s = dynamic_cast<const roofSec*>(loop)) {
            loops.push_back(s);
            anyRaised = anyRaised || (s->getSecFlags() & kRaised) != 0;
        }
    }
    double level = mHeight;
    for (const roofSec* s : newSections) {
        if (s != nullptr) {
            level = s->getHeight();
            break;
        }
    }
    for (const roofSec* loop : loops) {
        if ((loop->getSecFlags() & kTakenIntoLevel) != 0) {
            continue;
        }
        const bool raised = (loop->getSecFlags() & kRaised) != 0;
        std::vector<roofSec*> holes;
        if (raised) {
            holes = loop->makeNextLevel(level);
            for (roofSec* h : holes) {
                h->setLimitHeight(loop->getLimitHeight());
            }
        } else {
            holes.push_back(loop->prepareHoleCopy());
        }
        for (roofSec* hole : holes) {
            Location2 point;
            if (!holeInnerPoint(*hole, point)) {
                getMessagingSystem().assertionFailed(kHolesSource, __LINE__, -1, "rdpMin != NULL");
                delete hole;
                continue;
            }
            size_t receiving = newSections.size();
            for (size_t i = 0; i < newSections.size(); ++i) {
                if (newSections[i] == nullptr) {
                    getMessagingSystem().assertionFailed(kHolesSource, __LINE__, -1, "rSm");
                    continue;
                }
                if (newSections[i]->isInside(point)) {
                    receiving = i;
                    break;
                }
            }
            if (receiving == newSections.size()) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kHoleWithoutSection);
                delete hole;
                continue;
            }
            roofSec& section = *newSections[receiving];
            // A hole that must stay below a height the roof has reached is
            // gone: the roof runs over it.
            if (hole->getLimitHeight() >= 0.0 && section.getHeight() >= hole->getLimitHeight()) {
                delete hole;
                continue;
            }
            if ((force || raised || anyRaised) && holeLiesWellInside(section, *hole)) {
                hole->setHeight(hole->getHeight());
                if (!section.addContained(hole, true)) {
                    delete hole;
                }
            } else {
                subtractLoop(newSections, receiving, hole);
            }
        }
    }
    for (roofSec* s : newSections) {
        if (s != nullptr) {
            s->setHeight(s->getHeight());
        }
    }
}
