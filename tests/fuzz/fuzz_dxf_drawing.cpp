// DXF drawings, read as File > Import > DXF Drawing... reads them: checked
// and read into a drawing database, then added to a floor as CAD objects
// with block references exploded.
//
// Input: the file.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "dwg/DxfExchange.h"
#include "host/DrawingDatabase.h"
#include "host/DrawingDatabaseDxf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::tempPath("drawing.dxf");
    fuzz::writeFile(path, data, size);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    DWGDirectToolkit::importDxfIntoPlan(path, *document.getFloorPlan(1));
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // A drawing of every entity kind the writer knows, with a block and a
    // block reference, as the program writes it.
    host::drawdb::Database drawing;
    drawing.insUnits = 1;
    auto block = std::make_shared<host::drawdb::BlockTableRecord>();
    block->setName("Shrub");
    auto inner = std::make_shared<host::drawdb::DbCircle>();
    inner->radius = 5;
    drawing.blocks()->add(block);
    block->appendOdDbEntity(inner);
    auto model = host::drawdb::cast<host::drawdb::BlockTableRecord>(drawing.getModelSpaceId());
    auto line = std::make_shared<host::drawdb::DbLine>();
    line->end = {10, 0, 0};
    model->appendOdDbEntity(line);
    auto outline = std::make_shared<host::drawdb::DbPolyline>();
    outline->vertices = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}};
    outline->closed = true;
    model->appendOdDbEntity(outline);
    auto arc = std::make_shared<host::drawdb::DbArc>();
    arc->radius = 3;
    arc->endAngle = 1.5;
    model->appendOdDbEntity(arc);
    auto insert = std::make_shared<host::drawdb::DbBlockReference>();
    insert->blockName = "Shrub";
    insert->position = {20, 20, 0};
    model->appendOdDbEntity(insert);
    const std::string text = host::drawdb::dxfText(drawing);
    seeds.add("drawing.dxf", text);
    seeds.add("cut.dxf", text.substr(0, text.size() / 2));
    // The same with a block that references itself.
    auto loop = std::make_shared<host::drawdb::DbBlockReference>();
    loop->blockName = "Shrub";
    block->appendOdDbEntity(loop);
    seeds.add("selfinsert.dxf", host::drawdb::dxfText(drawing));
}
