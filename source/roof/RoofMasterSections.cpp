// The roof master's building services: sections in height order, and the
// surfaces of other floors handed to sections of their own floor.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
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
    auto* united = static_cast<roofSec*>(existing.cloneEmpty());
    takeUnitedLoop(*united, *outline, existing, added);
    for (polyLineS* hole = outline->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        auto* loop = static_cast<roofSec*>(existing.cloneEmpty());
        takeUnitedLoop(*loop, *hole, existing, added);
        united->addContained(loop, true);
    }
    drop();
    return united;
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

roofSec* roofMaster::addSection(roofSec* section, bool merge)
{
    if (section == nullptr) {
        return nullptr;
    }
    if (!getPrefMgr().getFlag(kPrefUniteSectionPairs)) {
        if (section->getSignedArea() == 0.0) {
            delete section;
            return nullptr;
        }
        insertSorted(section);
        return section;
    }
    if (merge) {
        for (int32_t i = 0; i < mSections.size(); ++i) {
            roofSec* other = mSections.getAt(i);
            if (other == nullptr || other == section ||
                std::fabs(other->getHeight() - section->getHeight()) > kSameMergeHeight ||
                other->getGroup() != section->getGroup() ||
                (other->getSecBits() & roofSec::kDefaultCeiling) != (section->getSecBits() & roofSec::kDefaultCeiling)) {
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
            const double lowest = std::min(other->getLowestLoopHeight(), section->getLowestLoopHeight());
            for (polyLineS* loop = united; loop != nullptr;) {
                polyLineS* next = loop->getNextLoop();
                loop->removeRedundantEdges(0.01, 0.0001, 0.01);
                if (loop != united && loop->numEdges() < 3) {
                    delete loop;
                }
                loop = next;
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
