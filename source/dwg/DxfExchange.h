#pragma once
// Plans to DXF drawings and back. Export draws a floor through the DWG
// drawing context into a drawing database and writes it as a DXF R2000
// file; import reads a DXF drawing and makes CAD lines, arcs, circles and
// polylines on plan layers of the drawing's layer names, block references
// exploded, in the plan's units.
#include <cstdint>
#include <string>

#include "host/DrawingDatabaseDxf.h"

class TovelView;
class basePlan;
class lobject;

namespace DWGDirectToolkit {

struct DxfExportReport {
    bool written = false;
    // Entities in the drawing, and those left out because the drawing had no
    // current block for them.
    int32_t entities = 0;
    int32_t refused = 0;
};

// Plan units (inches, or centimetres in a metric plan) to the named unit of
// the drawing; 1 when either unit is unknown or they differ in kind.
double drawingUnitScale(bool metricPlan, const std::string& unitName);
// The drawing's $INSUNITS code of a unit name; 0 (none) for others.
int insUnitsOf(const std::string& unitName);
// The unit name of an $INSUNITS code; empty for none and unknown codes.
std::string unitNameOfInsUnits(int code);

// Draws the floor of the view into a drawing in the unit of the DXF export
// preference and writes it to path.
DxfExportReport exportPlanToDxf(TovelView& view, basePlan& floor, const std::string& path);

struct DxfImportReport {
    host::drawdb::DxfReadProblem problem = host::drawdb::DxfReadProblem::none;
    // CAD objects added to the plan, and entities passed over (other kinds,
    // block references nested too deep or inserting themselves).
    int32_t objects = 0;
    int32_t skipped = 0;
    // The object limit stopped the import before the drawing's end.
    bool limited = false;
    bool ok() const { return problem == host::drawdb::DxfReadProblem::none; }
};

// The most CAD objects one import makes: block references that insert
// blocks inserting blocks multiply a small file into any number of objects,
// so the explosion stops there and the rest is counted as passed over.
constexpr int32_t kMaxImportedObjects = 1000000;

// Reads the drawing and adds its entities to the floor as CAD objects (at
// most maxObjects of them); a refused file adds nothing.
DxfImportReport importDxfIntoPlan(const std::string& path, basePlan& floor,
                                  int32_t maxObjects = kMaxImportedObjects);

// The message for a refused file.
std::string dxfReadProblemText(host::drawdb::DxfReadProblem problem);

} // namespace DWGDirectToolkit
