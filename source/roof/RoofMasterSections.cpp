// The roof master's building services: sections in height order, and the
// surfaces of other floors handed to sections of their own floor.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "cad/PolygonMergeWalk.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Sections closer in height than this stand at one height.
constexpr double kSameInsertHeight = 0.0001;
// No more surfaces than this leave one loop for another floor.
constexpr int32_t kMostSurfacesRegrouped = 32;
// Preference 178: sections at one height are united one pair at a time.
constexpr int kPrefUniteSectionPairs = 178;
// Sections this close in height are united.
constexpr double kSameMergeHeight = 0.01;
// An edge of a united outline takes the surface it lies along.
constexpr double kOnSurface = 0.001;

// The surface of either section whose baseline the edge lies along, or null.
const roofSurf* surfaceUnder(const Line& edge, const roofSec& a, const roofSec& b)
{
    const Location2 mid = edge.getPosition();
    const Vector2 d = edge.getDirection(STARTV);
    for (const roofSec* section : {&a, &b}) {
        for (const polyLineS* loop = section; loop != nullptr; loop = loop->getNextLoop()) {
            for (const Line* candidate : loop->getEdges()) {
                const auto* surface = dynamic_cast<const roofSurf*>(candidate);
                if (surface == nullptr || surface->getLength() <= 0.0) {
                    continue;
                }
                const Vector2 e = surface->getDirection(STARTV);
                if (std::fabs(d.dx * e.dy - d.dy * e.dx) > kOnSurface || d.dx * e.dx + d.dy * e.dy < 0.0) {
                    continue;
                }
                const double along = surface->projectionParameter(mid);
                if (std::fabs(surface->sideOf(mid)) <= kOnSurface && along >= -kOnSurface &&
                    along <= surface->getLength() + kOnSurface) {
                    return surface;
                }
            }
        }
    }
    return nullptr;
}

// One loop of a united outline as surfaces taken from the two sections.
void takeUnitedLoop(roofSec& into, const polyLine& loop, const roofSec& a, const roofSec& b)
{
    for (const Line* edge : loop.getEdges()) {
        const roofSurf* source = surfaceUnder(*edge, a, b);
        auto* surface = source != nullptr ? new roofSurf(*source) : new roofSurf(*edge);
        surface->setPvector(edge->getPvector());
        surface->setListIndex(-1);
        into.appendEdge(surface);
    }
}

// An outline (with its holes) as a section of the members of the first
// section, its surfaces taken from the two sections. The outline is first
// turned to run the way the first section runs, so that its edges rise to
// the same side as the surfaces they came from.
roofSec* sectionFromOutline(polyLineS& outline, roofSec& a, const roofSec& b)
{
    if (outline.getSignedArea() * a.getSignedArea() < 0.0) {
        for (polyLineS* loop = &outline; loop != nullptr; loop = loop->getNextLoop()) {
            loop->reverse();
        }
    }
    auto* section = static_cast<roofSec*>(a.cloneEmpty());
    takeUnitedLoop(*section, outline, a, b);
    for (polyLineS* hole = outline.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        auto* loop = static_cast<roofSec*>(a.cloneEmpty());
        takeUnitedLoop(*loop, *hole, a, b);
        section->addContained(loop, true);
    }
    return section;
}

// The signed area of every loop of the chain.
double chainArea(polyLineS& section)
{
    double area = 0.0;
    for (polyLineS* loop = &section; loop != nullptr; loop = loop->getNextLoop()) {
        area += loop->getSignedArea();
    }
    return area;
}

// The union of two sections as one section of the first's members; null
// when the union is not one piece.
roofSec* uniteSections(roofSec& existing, roofSec& added)
{
    std::vector<polyLine*> pieces;
    const bool done = mergePolyLines(&existing, &added, pieces, 0);
    const auto drop = [&pieces]() {
        for (polyLine* piece : pieces) {
            delete piece;
        }
    };
    auto* outline = pieces.size() == 1 ? dynamic_cast<polyLineS*>(pieces.front()) : nullptr;
    if (!done || outline == nullptr) {
        drop();
        return nullptr;
    }
    roofSec* united = sectionFromOutline(*outline, existing, added);
    drop();
    return united;
}

// Whether the plan boxes of the two sections, each widened by the reach,
// overlap.
bool sectionBoxesMeet(const roofSec& a, const roofSec& b, double reach)
{
    const auto box = [](const roofSec& s, double& x0, double& y0, double& x1, double& y1) {
        x0 = y0 = 1e300;
        x1 = y1 = -1e300;
        for (const Line* edge : s.getEdges()) {
            for (const Location2& p : {edge->getStart(), edge->getEndPoint(ENDV)}) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
    };
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    box(a, ax0, ay0, ax1, ay1);
    box(b, bx0, by0, bx1, by1);
    return ax0 - reach <= bx1 + reach && bx0 - reach <= ax1 + reach && ay0 - reach <= by1 + reach &&
           by0 - reach <= ay1 + reach;
}

// Whether two sections may be united: one roof group, and both at their
// floor's default ceiling or neither.
bool uniteKeysAgree(const roofSec& a, const roofSec& b)
{
    return a.getGroup() == b.getGroup() &&
           (a.getSecBits() & roofSec::kDefaultCeiling) == (b.getSecBits() & roofSec::kDefaultCeiling);
}

// Whether a roof starts at the section: one of its surfaces continues no
// surface below it. The next levels of a roof already rising (its pieces
// side by side after a split) are never a height to stop at.
bool startsARoof(const roofSec& section)
{
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        const roofSurf* s = section.surfaceOrNull(i);
        if (s != nullptr && (s->getChainHead() == nullptr || s->getChainHead() == s)) {
            return true;
        }
    }
    return false;
}

} // namespace

void roofMaster::insertSorted(roofSec* section)
{
    if (section == nullptr) {
        return;
    }
    int32_t slot = -1;
    int32_t present = 0;
    for (int32_t i = 0; i < mSections.size(); ++i) {
        const roofSec* other = mSections.getAt(i);
        if (other == nullptr) {
            continue;
        }
        ++present;
        if (slot < 0 && other->getHeight() > section->getHeight() + kSameInsertHeight) {
            slot = i;
        }
    }
    if (slot < 0) {
        slot = present;
    }
    section->setPictureIndex(-1);
    mSections.insertObjectAt(section, slot);
    section->setOwnerMaster(this);
}

double roofMaster::uniteHeightAbove(roofSec& section, const std::unordered_set<const roofSec*>* settled)
{
    const bool pairwise = getPrefMgr().getFlag(kPrefUniteSectionPairs);
    double lowest = -1.0;
    for (int32_t i = 0; i < mSections.size(); ++i) {
        roofSec* other = mSections.getAt(i);
        if (other == nullptr || other == &section || (settled != nullptr && settled->contains(other)) ||
            !(other->getHeight() > section.getHeight() + kSameMergeHeight) || !uniteKeysAgree(*other, section) ||
            !startsARoof(*other) ||
            (!pairwise && other->getSignedArea() <= 0.0) || !sectionBoxesMeet(*other, section, gRoundUnitsPerInch)) {
            continue;
        }
        if (lowest < 0.0 || other->getHeight() < lowest) {
            lowest = other->getHeight();
        }
    }
    return lowest;
}

roofSec* roofMaster::addSection(roofSec* section, bool merge, const std::unordered_set<const roofSec*>* settled)
{
    if (section == nullptr) {
        return nullptr;
    }
    const bool pairwise = getPrefMgr().getFlag(kPrefUniteSectionPairs);
    if (!pairwise && section->getSignedArea() == 0.0) {
        delete section;
        return nullptr;
    }
    // Without the preference only sections with area that come within a
    // unit of each other are united.
    if (merge && (pairwise || section->getSignedArea() > 0.0)) {
        const double reach = gRoundUnitsPerInch;
        for (int32_t i = 0; i < mSections.size(); ++i) {
            roofSec* other = mSections.getAt(i);
            if (other == nullptr || other == section || (settled != nullptr && settled->contains(other)) ||
                std::fabs(other->getHeight() - section->getHeight()) > kSameMergeHeight ||
                !uniteKeysAgree(*other, *section)) {
                continue;
            }
            if (!pairwise && (other->getSignedArea() <= 0.0 || !sectionBoxesMeet(*other, *section, reach))) {
                continue;
            }
            roofSec* united = uniteSections(*other, *section);
            if (united == nullptr) {
                continue;
            }
            if (united == other) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rS != roofS");
                continue;
            }
            united->setHeight(other->getHeight());
            united->setFloor(other->getFloor());
            united->setGroup(other->getGroup());
            united->setSecBits(other->getSecBits());
            const double lowest = std::min(other->getLowestLoopHeight(), section->getLowestLoopHeight());
            for (polyLineS* loop = united; loop != nullptr;) {
                polyLineS* next = loop->getNextLoop();
                loop->removeRedundantEdges(0.01, 0.0001, 0.01);
                if (loop != united && loop->numEdges() < 3) {
                    delete loop;
                }
                loop = next;
            }
            // The section united with leaves the master.
            if (other->getOwnerMaster() == this) {
                removeSection(other);
                other->setOwnerMaster(nullptr);
            }
            if (section->getOwnerMaster() == this) {
                removeSection(section);
                section->setOwnerMaster(nullptr);
            }
            delete other;
            delete section;
            section = united;
            // The old lowest height stands, not the one setHeight found.
            section->setLowestLoopHeightValue(lowest);
            // The united section may unite again with one before.
            i = std::max(-1, i - 2);
        }
    }
    insertSorted(section);
    return section;
}

void roofMaster::cutByFloorAbove(int32_t floor)
{
    const double u = gRoundUnitsPerInch;
    const double u2 = u * u;
    std::vector<roofSec*> collected;
    std::vector<roofSec*> uppers;
    for (int32_t i = 0; i < mSections.size(); ++i) {
        roofSec* section = mSections.getAt(i);
        if (section == nullptr) {
            continue;
        }
        if (section->getFloor() == floor && (section->getSecBits() & roofSec::kDefaultCeiling) == 0) {
            collected.push_back(section);
        } else if (section->getFloor() == floor + 1) {
            uppers.push_back(section);
        }
    }
    for (roofSec* upper : uppers) {
        std::unique_ptr<roofSec> offsetCopy;
        roofSec* cutter = upper->applyEdgeOffsets(offsetCopy);
        const double cutterArea = chainArea(*cutter);
        // Pieces made by this section are not cut by it again.
        const size_t present = collected.size();
        for (size_t k = 0; k < present; ++k) {
            roofSec* lower = collected[k];
            if (lower->getFloor() < 0) {
                continue;
            }
            std::vector<polyLine*> pieces;
            // The guard's stand-in (a copy of the lower section when the
            // difference came out implausibly small) is no cut.
            if (subtractPolyLine(*lower, cutter, pieces, 0.0)) {
                for (polyLine* piece : pieces) {
                    delete piece;
                }
                continue;
            }
            const double lowerArea = chainArea(*lower);
            // Of the same area as the section above, the lower section lies
            // under it only when the cut took most of it: a room of the
            // same size beside the upper one keeps its roof.
            double leftArea = 0.0;
            for (polyLine* piece : pieces) {
                if (auto* outline = dynamic_cast<polyLineS*>(piece)) {
                    leftArea += std::fabs(chainArea(*outline));
                }
            }
            bool discard = std::fabs(lowerArea - cutterArea) <= u2 && leftArea < 0.5 * std::fabs(lowerArea);
            if (!discard && !pieces.empty()) {
                auto* first = dynamic_cast<polyLineS*>(pieces.front());
                const Location2& ref = upper->getRefPoint();
                discard = first != nullptr && std::fabs(chainArea(*first) - lowerArea) <= u2 && lower->isInside(ref) &&
                          first->isInside(ref);
            }
            lower->setFloor(-1);
            for (polyLine* piece : pieces) {
                auto* outline = dynamic_cast<polyLineS*>(piece);
                if (!discard && outline != nullptr) {
                    roofSec* section = sectionFromOutline(*outline, *lower, *lower);
                    section->setFloor(int16_t(floor));
                    section->copyGableEnds(*lower);
                    section->makeVerticalAbove();
                    if (chainArea(*section) < 0.0) {
                        section->setFloor(-1);
                    }
                    collected.push_back(section);
                }
                delete piece;
            }
        }
    }
    for (roofSec* section : collected) {
        const double area = section->getSignedArea();
        polyLineS* next = section->getNextLoop();
        const double sum = area + (next != nullptr ? next->getSignedArea() : 0.0);
        const bool tooSmall = area < 1.5 * u * section->getPerimeter() || (next != nullptr && sum < 25.0 * u2) ||
                              sum < 0.0001 * area;
        if (section->getFloor() < 0 || tooSmall) {
            if (section->getOwnerMaster() == this) {
                removeSection(section);
                section->setOwnerMaster(nullptr);
            }
            delete section;
        } else if (section->getOwnerMaster() != this) {
            addSection(section, false);
        }
    }
}

void roofMaster::regroupSurfacesByFloor(const Document& document)
{
    const int32_t highest = document.getFloorCount() - 1;
    for (int32_t floor = 1; floor <= highest; ++floor) {
        if (document.getFloorPlan(floor) == nullptr) {
            continue;
        }
        // The sections present now; those made for this floor join after.
        std::vector<roofSec*> sources;
        for (int32_t i = 0; i < mSections.size(); ++i) {
            roofSec* section = mSections.getAt(i);
            if (section != nullptr && section->getFloor() != floor) {
                sources.push_back(section);
            }
        }
        for (roofSec* source : sources) {
            roofSec* target = nullptr;
            std::vector<polyLineS*> loops;
            for (polyLineS* loop = source; loop != nullptr; loop = loop->getNextLoop()) {
                loops.push_back(loop);
            }
            for (polyLineS* loop : loops) {
                std::vector<Line*> moving;
                for (Line* edge : loop->getEdges()) {
                    const auto* surface = dynamic_cast<const roofSurf*>(edge);
                    if (surface != nullptr && surface->getFloor() == floor &&
                        int32_t(moving.size()) < kMostSurfacesRegrouped) {
                        moving.push_back(edge);
                    }
                }
                if (moving.empty()) {
                    continue;
                }
                if (target == nullptr) {
                    target = static_cast<roofSec*>(source->cloneEmpty());
                    target->setFloor(int16_t(floor));
                    insertSorted(target);
                }
                for (Line* edge : moving) {
                    loop->removeEdge(edge);
                    target->appendEdge(edge);
                }
            }
            // Loops left without surfaces go; the outer section only when
            // nothing hangs on it.
            for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
                polyLineS* loop = *it;
                if (loop->numEdges() != 0) {
                    continue;
                }
                if (loop != source) {
                    delete loop;
                } else if (source->getNextLoop() == nullptr) {
                    removeSection(source);
                    source->setOwnerMaster(nullptr);
                    delete source;
                }
            }
        }
    }
    mSections.compactAndRenumber();
    for (int32_t i = 0; i < mSections.size(); ++i) {
        if (roofSec* section = mSections.getAt(i)) {
            section->setOwnerMaster(this);
        }
    }
}
