#pragma once
// CAD > Dimension Lines > Auto Exterior Dimensions: the floor's automatic
// dimension lines are replaced by new ones outside every exterior outline;
// lines drawn or edited by hand stay.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/EditCommandBehavior.h"

class dimenLine;

class AutoExteriorDimensionsBehavior : public EditCommandBehavior {
public:
    static constexpr int32_t kCommandId = 648;
    static constexpr int32_t kBehaviorId = 273;
    // Outside a plan view.
    static constexpr int32_t kNeedsPlanViewWarning = 272025002;

    explicit AutoExteriorDimensionsBehavior(edit& owner);

    // The command's action: true when lines were made.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // The run on the controller's floor: true when an outline was dimensioned.
    bool dimensionFloor();
    // Folds into the line at entry the later new lines parallel to it and
    // nearer than its number height (unless their ends meet head to tail),
    // and drops those that repeat it mark for mark.
    static void mergeWith(size_t entry, std::vector<dimenLine*>& lines,
                          std::vector<std::unique_ptr<dimenLine>>& removed);
    // mergeWith for every entry in order, with the same outcome, each line
    // looking only at the lines that could be parallel and near it or
    // repeat it (found through an index of directions, offsets and marks).
    static void mergeAll(std::vector<dimenLine*>& lines, std::vector<std::unique_ptr<dimenLine>>& removed);
};
