// A selected wall is drawn as the outline of the wall part shown, made from
// its edit line: the line the user drags is the one the outline stands on.
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "dimensions/TempDimen.h"
#include "dimensions/TempDimenDefaults.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/EditSelectionMarks.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallPart.h"

namespace {

// Lines shorter than this draw nothing.
constexpr double kShortestSelectedWall = 1.1920928955078125e-07; // 2^-23

// The plan option that shows a selected wall's length.
constexpr int kOptionSelectedWallLength = 53;

// The plan's settings, when the wall has a plan.
genPlanInfo* wallPlanDefaults(const Wall& wall)
{
    const basePlan* sheet = wall.getBasePlanPtr();
    return sheet != nullptr ? sheet->getGenInfo() : nullptr;
}

// Whether the plan shows the selected wall's length.
bool showsWallLength(const genPlanInfo* defaults)
{
    return defaults != nullptr && defaults->hasDisplayOption(kOptionSelectedWallLength);
}

// How far the length stands off the edit line: the plan's temporary
// dimension distance. The views here keep no dimension-side setting, so it
// always stands on the line's left.
double wallLengthDistance(genPlanInfo& defaults)
{
    return defaults.getTempDimenDefaults().mSize * gRoundUnitsPerInch;
}

// The edit line's length beside it.
void drawWallLengthDimension(const Wall& wall, const WallEditLine& line, drawingContext& context, edit& controller)
{
    genPlanInfo* defaults = wallPlanDefaults(wall);
    if (wall.isInvisible() || wall.isCurved() || !showsWallLength(defaults) || controller.getView().is3DView()) {
        return;
    }
    const pvector& edge = line.getLine().getPvector();
    TempDimen length(controller.getView(), edge.getStart(), edge.getEndPoint(ENDV), wallLengthDistance(*defaults), 0, 0);
    length.drawObject(context);
}

// The start and end marks of the edit line, outside the wall's first
// surface (and beyond the length, when it is shown).
void drawWallEditMarker(const Wall& wall, const WallEditLine& line, drawingContext& context, edit& controller)
{
    const WallPart& part = wall.getMainPart();
    double offset = -(part.getReferenceOffset(1) - part.getReferenceOffset(wall.getReferenceKind()));
    genPlanInfo* defaults = wallPlanDefaults(wall);
    if (showsWallLength(defaults)) {
        offset += wallLengthDistance(*defaults);
    }
    drawLineIndicators(context, line.getLine(), offset, controller);
}

} // namespace

void Wall::drawSelected(drawingContext& context, edit& controller)
{
    if (getLength() < kShortestSelectedWall) {
        return;
    }
    const std::unique_ptr<polyLineS2> outline = getPart(getCurrentPart()).makeOutline(false, true, false);
    if (outline) {
        outline->drawSelected(context, controller);
    }
    const WallEditLine line = getEditLine(false);
    drawWallLengthDimension(*this, line, context, controller);
    drawWallEditMarker(*this, line, context, controller);
}
