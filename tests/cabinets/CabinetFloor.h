#pragma once
// A document with one floor plan for cabinet tests; the default objects
// (default cabinets, the cabinet defaults record) are made on demand.
#include <cmath>
#include <cstdint>
#include <memory>

#include "cabinets/cabinet.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"

// Inches as integer length steps of an imperial plan.
inline int32_t inSixteenths(double inches) { return static_cast<int32_t>(std::lround(inches * 16.0)); }

struct CabinetFloor {
    // New plan defaults set the pick distance of their unit system.
    testing_support::PickDistanceGuard pickDistance;
    Document document;
    plan* floor = nullptr;
    genPlanInfo* info = nullptr;

    CabinetFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        info = document.getGenInfo();
        floor->createRoomParams();
    }
    cabinet& defaultOf(uint8_t kind) { return *dynamic_cast<cabinet*>(floor->getDefaultCabinet(kind)); }
};
