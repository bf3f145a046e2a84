// The roof master's building services: sections in height order, and the
// surfaces of other floors handed to sections of their own floor.
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Sections closer in height than this stand at one height.
constexpr double kSameInsertHeight = 0.0001;
// No more surfaces than this leave one loop for another floor.
constexpr int32_t kMostSurfacesRegrouped = 32;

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
