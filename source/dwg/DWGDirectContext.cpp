/*
 * Writes drawing calls as entities of a drawing database instead of putting them on a device. Each
 * shape is built from plan coordinates multiplied by unitScale and handed to append, which passes
 * it to the toolkit and counts whether it was taken. The layer, colour and weight setters run the
 * windContext version first and then copy the resulting state to the toolkit, so attributes have
 * to be set before the shapes they are meant for. Fills are left out.
 */
#include "dwg/DWGDirectContext.h"

#include <cmath>
#include <cstring>

#include "cad/cadBlockInst.h"
#include "dwg/DWGDirectToolkit.h"
#include "dwg/DwgConstants.h"
#include "error/MessagingSystem.h"
#include "model/layerSpec.h"

namespace DWGDirectToolkit {

namespace db = host::drawdb;

namespace {

// The angle of the point seen from the centre, in radians.
double angleFrom(const Location2& centre, const Location2& point)
{
    // The result lies between -pi and pi, so an arc's end angle can be smaller than its start
    // angle: seen from (0, 0), the point (-1, 0) gives pi and (0, -1) gives -pi/2.
    return std::atan2(point.y - centre.y, point.x - centre.x);
}

} // namespace

std::string symbolTableName(const std::string& name)
{
    std::string result = name;
    for (char& c : result) {
        // The zero character needs its own test, because strchr finds the terminator of the list
        // and would let it pass. Replacement goes byte by byte and keeps the length, so names that
        // differ only in replaced characters end up equal.
        if (c == '\0' || std::strchr(kSymbolNameCharacters, c) == nullptr) {
            c = '_';
        }
    }
    return result;
}

bool isDWGDirectContext(const drawingContext& context)
{
    return dynamic_cast<const DWGDirectContext*>(&context) != nullptr;
}

DWGDirectContext::DWGDirectContext(TovelView* view, Toolkit* writeInto)
    : windContext(view, host::DCHolderPtr()), toolkit(writeInto)
{
}

// The base destructor does the same, but by then this class's overrides are no longer reached by
// virtual calls. Releasing the selector here keeps them in force while it goes.
DWGDirectContext::~DWGDirectContext() { setHeldLayerSelector(nullptr); }

Toolkit* DWGDirectContext::getToolkit() const
{
    // A missing toolkit is reported, yet null is still returned, so callers have to test the
    // result as append does. The attribute setters read the member directly and pass over a null
    // without a report.
    if (toolkit == nullptr && getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "toolkit != NULL")) {
        host::breakIntoDebugger();
    }
    return toolkit;
}

void DWGDirectContext::append(const Entity& entity)
{
    Toolkit* target = getToolkit();
    if (target == nullptr) {
        return;
    }
    if (target->appendEntity(entity)) {
        ++mWritten;
    } else {
        ++mRefused;
    }
}

void DWGDirectContext::drawLine(const Location2& p1, const Location2& p2)
{
    const auto line = db::cast<db::DbLine>(db::createObject(db::DbLine::kClassName));
    // Plan coordinates go in without planToDevice, so neither the view's scale nor its visible
    // rectangle affects what is written.
    line->start = {p1.x * unitScale, p1.y * unitScale, 0.0};
    line->end = {p2.x * unitScale, p2.y * unitScale, 0.0};
    append(Entity(line));
}

void DWGDirectContext::drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                               bool clockwise)
{
    if (radius < 1e-20) {
        drawLine(start, end);
        return;
    }
    // A drawing's arcs run counter-clockwise from their start angle.
    const Location2& from = clockwise ? end : start;
    const Location2& to = clockwise ? start : end;
    const auto arc = db::cast<db::DbArc>(db::createObject(db::DbArc::kClassName));
    arc->center = {centre.x * unitScale, centre.y * unitScale, 0.0};
    arc->radius = radius * unitScale;
    // A clockwise quarter from (0, 1) to (1, 0) around the origin has its ends exchanged above and
    // is stored from 0 to pi/2. The angles come from the unscaled points, since a common positive
    // scale does not change them.
    arc->startAngle = angleFrom(centre, from);
    arc->endAngle = angleFrom(centre, to);
    append(Entity(arc));
}

void DWGDirectContext::drawCircle(const circleRecord& circle)
{
    if (std::fabs(circle.radius) < 1e-20) {
        return;
    }
    const auto entity = db::cast<db::DbCircle>(db::createObject(db::DbCircle::kClassName));
    entity->center = {circle.centre.x * unitScale, circle.centre.y * unitScale, 0.0};
    entity->radius = std::fabs(circle.radius) * unitScale;
    append(Entity(entity));
}

void DWGDirectContext::drawText(textRecord& record)
{
    if (record.text.empty()) {
        // Empty text yields no entity but is marked done like written text.
        record.done = true;
        return;
    }
    const auto text = db::cast<db::DbText>(db::createObject(db::DbText::kClassName));
    text->position = {record.position.x * unitScale, record.position.y * unitScale, 0.0};
    text->height = record.size * unitScale;
    // The angle comes from the context's font state, not from the record, and is turned from
    // degrees to radians: 90 becomes pi/2.
    text->rotation = getFontAngle() * M_PI / 180.0;
    // Alignments 1 and 2 are passed on as they are; all other values become 0.
    text->horizontalAlignment = (record.alignment == 1 || record.alignment == 2) ? record.alignment : 0;
    text->text = record.text;
    append(Entity(text));
    record.done = true;
}

void DWGDirectContext::drawBlockInstance(cadBlockInst& instance)
{
    instance.drawContents(*this, true);
}

void DWGDirectContext::drawFlatPolygon(const std::vector<Location2>& points)
{
    if (points.size() < 2) {
        return;
    }
    const auto outline = db::cast<db::DbPolyline>(db::createObject(db::DbPolyline::kClassName));
    outline->vertices.reserve(points.size());
    for (const Location2& point : points) {
        outline->vertices.push_back({point.x * unitScale, point.y * unitScale, 0.0});
    }
    // The flag adds the last edge, so the first point is not repeated in the vertex list.
    outline->closed = true;
    append(Entity(outline));
}

// The override also does away with the outline that windContext::fillPolygon draws in single
// colour mode.
void DWGDirectContext::fillPolygon(const std::vector<Location2>&, int16_t, double, double, const rgbColor&, double,
                                   double, uint32_t)
{
    // Fills stay out of the drawing: only outlines are exchanged.
}

void DWGDirectContext::useLayer()
{
    if (toolkit == nullptr || toolkit->database == nullptr) {
        return;
    }
    // A name given with the selection, else the name of the layer in force.
    std::string name = getLayerName();
    const std::shared_ptr<const layerSpec> spec = getCurrentLayerSpec();
    if (name.empty() && spec != nullptr) {
        name = spec->getName();
    }
    const std::string recordName = symbolTableName(name);
    // symbolTableName keeps the length, so this is reached only when neither the selection nor the
    // layer gave a name.
    if (recordName.empty()) {
        toolkit->currentLayerName.clear();
        return;
    }
    LayerTable layers = toolkit->getLayerTable();
    // The record is made when a name is first used. A layer already in the table keeps its colour,
    // even if the current layerSpec has another; a new one without a layerSpec keeps the record's
    // initial colour.
    if (!layers.has(recordName)) {
        auto record = db::cast<db::LayerTableRecord>(db::createObject(db::LayerTableRecord::kClassName));
        record->setName(recordName);
        if (spec != nullptr) {
            record->color = toolkitColor(spec->getColor(), true);
        }
        db::cast<db::LayerTable>(layers.object())->add(record);
    }
    toolkit->currentLayerName = recordName;
}

void DWGDirectContext::setCurrentLayer(const layerSpec& spec, const std::string& name)
{
    // The base call must come first, because useLayer reads the layer and its name back from the
    // context.
    windContext::setCurrentLayer(spec, name);
    useLayer();
}

void DWGDirectContext::setLayerName(const std::string& name)
{
    windContext::setLayerName(name);
    useLayer();
}

void DWGDirectContext::setColor(const rgbColor& colour)
{
    windContext::setColor(colour);
    if (toolkit != nullptr) {
        // Read back from the context rather than taken from the argument, so that the toolkit gets
        // the state the base class settled on.
        toolkit->color.colour = getColor();
        toolkit->color.byLayer = isColorByLayer();
    }
}

void DWGDirectContext::setColorByLayer(bool on)
{
    windContext::setColorByLayer(on);
    if (toolkit != nullptr) {
        toolkit->color.byLayer = isColorByLayer();
    }
}

void DWGDirectContext::setLineWeight(uint16_t weight)
{
    windContext::setLineWeight(weight);
    if (toolkit != nullptr) {
        toolkit->lineWeight.byLayer = isLineWeightByLayer();
        // While the weight follows the layer, the toolkit's stored number is left as it was.
        if (!toolkit->lineWeight.byLayer) {
            toolkit->lineWeight.weight = getLineWeight();
        }
    }
}

void DWGDirectContext::setLineWeightByLayer(bool on)
{
    windContext::setLineWeightByLayer(on);
    if (toolkit != nullptr) {
        toolkit->lineWeight.byLayer = isLineWeightByLayer();
    }
}

} // namespace DWGDirectToolkit
