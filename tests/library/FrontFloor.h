#pragma once
// A document with a first floor shown by a plan view in front while it
// lives, for the library tests that draw or place through the front view.
#include <memory>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/TovelView.h"

namespace library_test {

struct FrontFloor {
    FrontFloor() : saved(getFrontView())
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        setFrontView(&view);
    }
    ~FrontFloor() { setFrontView(saved); }
    FrontFloor(const FrontFloor&) = delete;
    FrontFloor& operator=(const FrontFloor&) = delete;

    TovelView* saved;
    Document document;
    plan* floor = nullptr;
    TovelView view;
};

} // namespace library_test
