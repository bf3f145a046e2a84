#pragma once
// Platforms of given outlines for the platform tests.
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "platform/platForm.h"

// A closed platform over the corners, thickness 12 in, top at elevation.
inline std::unique_ptr<platForm> facedPlatform(const std::vector<Location2>& corners, int32_t kind, double elevation)
{
    auto platform = std::make_unique<platForm>();
    for (size_t i = 0; i < corners.size(); ++i) {
        platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    platform->recalculate();
    platform->setPlatKind(kind);
    platform->setElevation(elevation);
    platform->setThicknessSteps(192);
    return platform;
}

// A rectangle clockwise, so that the right-hand side of every edge is inside.
inline std::vector<Location2> box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// The platforms of the floor's list in slot order.
inline std::vector<platForm*> platformsOnFloor(plan& floor)
{
    std::vector<platForm*> out;
    SparsePtrArray<platForm*>& list = floor.getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (platForm* p = list.getAt(i)) {
            out.push_back(p);
        }
    }
    return out;
}

// A document with the numbered floors.
struct FacedFloors {
    Document document;
    explicit FacedFloors(std::vector<int> numbers)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int n : numbers) {
            document.setFloorPlan(n, std::make_unique<plan>(&document));
        }
    }
    plan& floor(int n) { return *document.getFloorPlan(n); }
    // The rooms, fascia and decks taken as current, as after the rebuild
    // that precedes framing in a drawn plan: the framing command's own
    // structure rebuild then leaves the platforms placed here alone.
    void markStructureCurrent()
    {
        genPlanInfo* info = document.getGenInfo();
        info->setBuildFlags(info->getBuildFlags() | genPlanInfo::kFasciaValid | genPlanInfo::kDecksBuilt);
        document.setRoomsValid();
    }
    platForm* add(int n, std::unique_ptr<platForm> platform)
    {
        platform->setFloorNo(int16_t(n));
        platForm* placed = platform.release();
        floor(n).addPlatform(placed, -1);
        return placed;
    }
};
