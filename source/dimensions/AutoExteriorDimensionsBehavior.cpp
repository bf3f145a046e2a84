#include "dimensions/AutoExteriorDimensionsBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "dimensions/DimensionDefaults.h"
#include "dimensions/ExteriorDimensions.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

const std::array kAutoExteriorRegistration{
    ToolRegistration{AutoExteriorDimensionsBehavior::kCommandId, AutoExteriorDimensionsBehavior::kBehaviorId,
                     kCrossHairCursor},
};

constexpr int16_t kAutoDimensionPlanView = 1;
constexpr int32_t kAutoDimensionLayer = -2;
constexpr double kMergeParallelTolerance = 0.0001;
// While the run lasts the snapping angles include the 7.5-degree ones.
constexpr int16_t kRunAngleCodes = 26;

// Restores the active angle count however the run ends.
class AngleCodesScope {
public:
    AngleCodesScope() : mSaved(gActiveAngleCodes)
    {
        if (gActiveAngleCodes < kRunAngleCodes) {
            gActiveAngleCodes = kRunAngleCodes;
        }
    }
    ~AngleCodesScope() { gActiveAngleCodes = mSaved; }
    AngleCodesScope(const AngleCodesScope&) = delete;
    AngleCodesScope& operator=(const AngleCodesScope&) = delete;

private:
    int16_t mSaved;
};

bool marksEqual(const dimenLine& a, const dimenLine& b)
{
    const auto& x = a.getMarks();
    const auto& y = b.getMarks();
    if (x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        if (!x[i].sameAs(y[i])) {
            return false;
        }
    }
    return true;
}

bool hasNoExtension(const dimenMark& mark)
{
    return mark.mDistance == 0.0;
}

// Takes the line out of its plan and into the removed list.
void removeLine(dimenLine* line, std::vector<std::unique_ptr<dimenLine>>& removed)
{
    if (basePlan* owner = line->getBasePlanPtr()) {
        std::erase(owner->getDimensionList(), line);
    }
    removed.emplace_back(line);
}

} // namespace

AutoExteriorDimensionsBehavior::AutoExteriorDimensionsBehavior(edit& owner)
    : EditCommandBehavior(owner, kCommandId)
{
}

bool AutoExteriorDimensionsBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    if (view.getViewType() != kAutoDimensionPlanView) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNeedsPlanViewWarning, nullptr, {});
        return false;
    }
    if (!view.ensureLayerUsable(kAutoDimensionLayer)) {
        return false;
    }
    if (!dimensionFloor()) {
        return false;
    }
    if (basePlan* owner = getEdit().getBasePlanPtr()) {
        for (lobject* line : std::vector<lobject*>(owner->getDimensionList())) {
            owner->invalidateObject(line, -1, true);
        }
    }
    return true;
}

void AutoExteriorDimensionsBehavior::mergeWith(size_t entry, std::vector<dimenLine*>& lines,
                                               std::vector<std::unique_ptr<dimenLine>>& removed)
{
    dimenLine* line = lines[entry];
    if (line == nullptr) {
        return;
    }
    for (size_t other = 0; other < lines.size(); ++other) {
        dimenLine* candidate = lines[other];
        if (other == entry || candidate == nullptr || candidate->getMarks().empty() || line->getMarks().empty()) {
            continue;
        }
        const bool parallel = candidate->isParallelTo(line->getDirection(), kMergeParallelTolerance);
        const bool near =
            parallel && line->getTextHeight() > std::fabs(line->pointSide(candidate->getBaseSegment().getStart()));
        const bool headToTail =
            (hasNoExtension(line->getMarks().front()) && hasNoExtension(candidate->getMarks().back())) ||
            (hasNoExtension(line->getMarks().back()) && hasNoExtension(candidate->getMarks().front()));
        if (near && !headToTail) {
            for (const dimenMark& mark : candidate->getMarks()) {
                line->getMarks().push_back(mark);
            }
            removeLine(candidate, removed);
            lines[other] = nullptr;
            line->normalizeMarks();
        } else if (parallel && marksEqual(*line, *candidate)) {
            removeLine(candidate, removed);
            lines[other] = nullptr;
        }
    }
}

bool AutoExteriorDimensionsBehavior::dimensionFloor()
{
    auto* floor = dynamic_cast<plan*>(getEdit().getBasePlanPtr());
    if (floor == nullptr) {
        return false;
    }
    TovelView& view = getEdit().getView();
    // The automatic lines of the last run go; those drawn or edited by hand
    // stay.
    for (lobject* object : std::vector<lobject*>(floor->getDimensionList())) {
        auto* line = dynamic_cast<dimenLine*>(object);
        if (line != nullptr && line->getDimensionKind() == dimenLine::kDimenUnset) {
            floor->invalidateObject(line, -1, true);
            getEdit().removeTempDimension(line);
            std::erase(floor->getDimensionList(), object);
            delete line;
        }
    }
    floor->rebuildRooms(1, kVersionNewest);
    const AngleCodesScope angles;

    const double areaScale = gStepsPerInch == 16 ? 144.0 : 10000.0;
    const genPlanInfo* info = view.getGenInfo();
    const double minimumArea = (info != nullptr ? info->getAutoDimensionRoomArea() : 10) * areaScale;
    std::vector<dimenLine*> lines;
    std::set<const room*> done;
    bool result = false;
    const SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* outline = rooms.getAt(i);
        if (outline == nullptr || !(outline->getSignedArea() < -minimumArea) || outline->getWallSides().empty() ||
            done.count(outline) != 0) {
            continue;
        }
        done.insert(outline);
        result = ExteriorDimensions::dimensionExteriorOutline(*outline, view, lines) || result;
    }

    std::vector<std::unique_ptr<dimenLine>> removed;
    for (size_t i = 0; i < lines.size(); ++i) {
        mergeWith(i, lines, removed);
    }
    // Marks on walls that are not located, or whose layer the view hides,
    // go; a line left with one mark or none with them.
    for (dimenLine*& line : lines) {
        if (line == nullptr) {
            continue;
        }
        std::erase_if(line->getMarks(), [&view](const dimenMark& mark) {
            const auto* wall = dynamic_cast<const Wall*>(mark.object);
            return wall != nullptr && (wall->isNoLocate() || !view.isLayerDisplayed(wall->getEffectiveLayerId()));
        });
        if (line->getMarks().size() < 2) {
            removeLine(line, removed);
            line = nullptr;
        }
    }
    DimensionDefaults defaults;
    floor->getDimensionDefaults(defaults);
    for (dimenLine*& line : lines) {
        if (line == nullptr) {
            continue;
        }
        if (defaults.mFirstMarkIsReference != 0) {
            line->chooseReferenceMark();
        }
        line->normalizeMarks();
        if (line->getMarks().size() < 2) {
            removeLine(line, removed);
            line = nullptr;
        }
    }
    return result;
}
