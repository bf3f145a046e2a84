#pragma once
// The class of the plan windows the frame opens; it adds nothing to the CAD
// window but its own (empty) command table.
#include "app/CadWindow.h"
#include "app/FloorPlanWindow.h"

class FloorPlanWindow : public CadWindow {
public:
    FloorPlanWindow(basePlan* plan, std::shared_ptr<Document> document);
    ~FloorPlanWindow() override;

protected:
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;
};
