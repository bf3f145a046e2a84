#include "dwg/DxfExchange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/circle.h"
#include "cad/polyLine.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "dwg/DWGDirectContext.h"
#include "dwg/DWGDirectToolkit.h"
#include "dwg/DwgConstants.h"
#include "edit/DxfExportOptions.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "host/DrawingDatabase.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace DWGDirectToolkit {

namespace db = host::drawdb;

// --- Units ------------------------------------------------------------------------

namespace {

// The length units a drawing can name, with their size in metres.
struct InsUnit {
    int code;
    const char* name;
    double metres;
};
constexpr InsUnit kInsUnits[] = {{1, "in", 0.0254}, {2, "ft", 0.3048}, {3, "mi", 1609.344},
                                 {4, "mm", 0.001},  {5, "cm", 0.01},   {6, "m", 1.0},
                                 {7, "km", 1000.0}, {10, "yd", 0.9144}, {14, "dm", 0.1}};

// The drawing unit of a name of the unit table (any name of its group).
const InsUnit* findInsUnit(const std::string& unitName)
{
    for (const InsUnit& unit : kInsUnits) {
        if (unitName == unit.name) {
            return &unit;
        }
    }
    const unitConv& units = getUnitConv();
    const unitDefinition* definition = units.find(unitName);
    if (definition == nullptr) {
        return nullptr;
    }
    for (const InsUnit& unit : kInsUnits) {
        const unitDefinition* known = units.find(unit.name);
        if (known != nullptr && known->sameGroup(*definition)) {
            return &unit;
        }
    }
    return nullptr;
}

} // namespace

double drawingUnitScale(bool metricPlan, const std::string& unitName)
{
    const InsUnit* unit = findInsUnit(unitName);
    if (unit == nullptr) {
        return 1.0;
    }
    return (metricPlan ? 0.01 : 0.0254) / unit->metres;
}

int insUnitsOf(const std::string& unitName)
{
    const InsUnit* unit = findInsUnit(unitName);
    return unit != nullptr ? unit->code : 0;
}

std::string unitNameOfInsUnits(int code)
{
    for (const InsUnit& unit : kInsUnits) {
        if (code == unit.code) {
            return unit.name;
        }
    }
    return {};
}

// --- Export ------------------------------------------------------------------------

DxfExportReport exportPlanToDxf(TovelView& view, basePlan& floor, const std::string& path)
{
    DxfExportReport report;
    std::string unitName;
    if (const DxfExportOptions* options = getPrefMgr().getObjectValue<DxfExportOptions>(kPrefDxfDwgExport)) {
        unitName = options->mUnitName;
    }
    const bool metric = floor.isMetricDocument();
    db::Database drawing;
    drawing.insUnits = insUnitsOf(unitName);
    if (drawing.insUnits == 0) {
        // A unit the drawing cannot name: the plan's own.
        unitName = metric ? "cm" : "in";
        drawing.insUnits = insUnitsOf(unitName);
    }
    drawing.newRegApp(kAppName);

    Toolkit toolkit;
    toolkit.database = &drawing;
    toolkit.useModelSpace();
    toolkit.currentDimStyleName = "Standard";
    toolkit.useColorIndex = false;
    toolkit.color.byLayer = true;
    toolkit.lineWeight.byLayer = true;

    DWGDirectContext context(&view, &toolkit);
    context.unitScale = drawingUnitScale(metric, unitName);
    const double huge = std::numeric_limits<double>::max() / 4.0;
    drawSheetObjects(floor, context, DoubleRect{-huge, -huge, huge, huge});

    report.entities = context.getWrittenCount();
    report.refused = context.getRefusedCount();
    report.written = db::writeDxfFile(drawing, path);
    return report;
}

// --- Import ------------------------------------------------------------------------

namespace {

// A block reference's placement: scale, rotate, then move.
struct Placement {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double cosine = 1.0;
    double sine = 0.0;
    double moveX = 0.0;
    double moveY = 0.0;
    double baseX = 0.0;
    double baseY = 0.0;
    double units = 1.0;

    Location2 apply(double x, double y) const
    {
        const double sx = (x - baseX) * scaleX;
        const double sy = (y - baseY) * scaleY;
        return Location2((sx * cosine - sy * sine + moveX) * units, (sx * sine + sy * cosine + moveY) * units);
    }
    // The placement of a reference inside this one.
    Placement then(const db::DbBlockReference& insert, const db::BlockTableRecord& block) const
    {
        Placement inner;
        inner.scaleX = insert.scaleX;
        inner.scaleY = insert.scaleY;
        inner.cosine = std::cos(insert.rotation);
        inner.sine = std::sin(insert.rotation);
        inner.baseX = block.basePoint.x;
        inner.baseY = block.basePoint.y;
        inner.moveX = insert.position.x;
        inner.moveY = insert.position.y;
        inner.outer = std::make_shared<Placement>(*this);
        return inner;
    }
    Location2 place(double x, double y) const
    {
        if (outer == nullptr) {
            return apply(x, y);
        }
        const Placement local = withoutUnits();
        const Location2 p = local.apply(x, y);
        return outer->place(p.x, p.y);
    }
    Placement withoutUnits() const
    {
        Placement copy = *this;
        copy.units = 1.0;
        copy.outer.reset();
        return copy;
    }
    // Lengths scale by the mean of the absolute scales.
    double length(double value) const
    {
        const double own = value * std::sqrt(std::fabs(scaleX * scaleY)) * (outer == nullptr ? units : 1.0);
        return outer == nullptr ? own : outer->length(own);
    }
    bool mirrored() const
    {
        const bool own = scaleX * scaleY < 0.0;
        return outer == nullptr ? own : (own != outer->mirrored());
    }

    std::shared_ptr<Placement> outer;
};

class PlanImporter {
public:
    PlanImporter(basePlan& floor, const db::Database& drawing, double units, int32_t maxObjects)
        : mFloor(floor), mDrawing(drawing), mMaxObjects(maxObjects)
    {
        mTop.units = units;
    }

    void importModelSpace()
    {
        const auto model = std::dynamic_pointer_cast<db::BlockTableRecord>(mDrawing.getModelSpaceId());
        if (model != nullptr) {
            importEntities(*model, mTop, nullptr, 0);
        }
    }

    // Puts the made objects into the plan, all at once.
    void placeAll()
    {
        for (std::unique_ptr<lobject>& object : mMade) {
            lobject* placed = object.release();
            placed->initForPlan(&mFloor, &mFloor);
            if (!mFloor.holdsObject(placed)) {
                mFloor.addObject(placed);
            }
        }
        mMade.clear();
    }

    int32_t made() const { return mCount; }
    int32_t skipped() const { return mSkipped; }
    bool limited() const { return mLimited; }

private:
    void importEntities(const db::BlockTableRecord& block, const Placement& placement,
                        const db::DbEntity* reference, int depth)
    {
        for (const auto& entity : block.entities()) {
            importEntity(*entity, placement, reference != nullptr ? reference : nullptr, depth);
        }
    }

    void importEntity(const db::DbEntity& entity, const Placement& placement, const db::DbEntity* reference,
                      int depth)
    {
        // Past the limit (or a walk of four times as many entities, for
        // blocks of kinds that make nothing) the rest is passed over.
        if (mCount >= mMaxObjects || mVisited / 4 >= mMaxObjects) {
            mLimited = true;
            ++mSkipped;
            return;
        }
        ++mVisited;
        // Entities of a block on layer "0" or by block take the reference's.
        const db::DbEntity& attributes =
            (reference != nullptr && (entity.layer() == nullptr || entity.layer()->getName() == "0"))
                ? *reference
                : entity;
        const db::DbEntity& colours =
            (reference != nullptr && entity.color().method() == db::ColorMethod::ByBlock) ? *reference : entity;
        if (const auto* line = dynamic_cast<const db::DbLine*>(&entity)) {
            auto made = std::make_unique<Line>(
                pvector(placement.place(line->start.x, line->start.y), placement.place(line->end.x, line->end.y)));
            keep(std::move(made), attributes, colours);
        } else if (const auto* arc = dynamic_cast<const db::DbArc*>(&entity)) {
            keep(makeArc(*arc, placement), attributes, colours);
        } else if (const auto* disc = dynamic_cast<const db::DbCircle*>(&entity)) {
            auto made = std::make_unique<circle>();
            made->setCenterAndRadius(placement.place(disc->center.x, disc->center.y),
                                     placement.length(disc->radius));
            keep(std::move(made), attributes, colours);
        } else if (const auto* outline = dynamic_cast<const db::DbPolyline*>(&entity)) {
            importPolyline(*outline, placement, attributes, colours);
        } else if (const auto* insert = dynamic_cast<const db::DbBlockReference*>(&entity)) {
            importInsert(*insert, placement, depth);
        } else {
            ++mSkipped;
        }
    }

    std::unique_ptr<cirArc> makeArc(const db::DbArc& arc, const Placement& placement)
    {
        const Location2 centre = placement.place(arc.center.x, arc.center.y);
        const Location2 start = placement.place(arc.center.x + arc.radius * std::cos(arc.startAngle),
                                                arc.center.y + arc.radius * std::sin(arc.startAngle));
        const Location2 end = placement.place(arc.center.x + arc.radius * std::cos(arc.endAngle),
                                              arc.center.y + arc.radius * std::sin(arc.endAngle));
        const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
        const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
        // A mirrored placement turns the drawing's counter-clockwise round.
        const bool clockwise = placement.mirrored();
        return std::make_unique<cirArc>(centre, placement.length(arc.radius), a0, a1, clockwise);
    }

    void importPolyline(const db::DbPolyline& outline, const Placement& placement, const db::DbEntity& attributes,
                        const db::DbEntity& colours)
    {
        const size_t count = outline.vertices.size();
        if (count < 2) {
            ++mSkipped;
            return;
        }
        auto made = std::make_unique<polyLine>();
        const size_t edges = outline.closed ? count : count - 1;
        for (size_t i = 0; i < edges; ++i) {
            const db::DbPolyline::Vertex& a = outline.vertices[i];
            const db::DbPolyline::Vertex& b = outline.vertices[(i + 1) % count];
            const Location2 from = placement.place(a.x, a.y);
            const Location2 to = placement.place(b.x, b.y);
            if (a.bulge != 0.0 && std::isfinite(a.bulge) && from.distanceTo(to) > 0.0) {
                // The bulge is the tangent of a quarter of the arc's angle.
                const double angle = 4.0 * std::atan(a.bulge);
                const double chord = from.distanceTo(to);
                const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
                const double mx = (from.x + to.x) / 2.0;
                const double my = (from.y + to.y) / 2.0;
                const double sagittaOffset = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4.0));
                // The centre lies left of the chord for a counter-clockwise arc
                // of less than half a turn.
                double nx = -(to.y - from.y) / chord;
                double ny = (to.x - from.x) / chord;
                const bool counterClockwise = (angle > 0.0) != placement.mirrored();
                const double side = ((std::fabs(angle) < M_PI) == counterClockwise) ? 1.0 : -1.0;
                const Location2 centre(mx + nx * sagittaOffset * side, my + ny * sagittaOffset * side);
                made->appendEdge(new cirArc(centre, radius, std::atan2(from.y - centre.y, from.x - centre.x),
                                            std::atan2(to.y - centre.y, to.x - centre.x), !counterClockwise));
            } else {
                made->appendEdge(new Line(pvector(from, to)));
            }
        }
        made->setClosed(outline.closed);
        keep(std::move(made), attributes, colours);
    }

    void importInsert(const db::DbBlockReference& insert, const Placement& placement, int depth)
    {
        const auto blocks = mDrawing.blocks();
        const auto block =
            blocks != nullptr ? std::dynamic_pointer_cast<db::BlockTableRecord>(blocks->getAt(insert.blockName))
                              : nullptr;
        // A block that inserts itself, directly or through others, or a
        // nesting deeper than any real drawing, is passed over.
        if (block == nullptr || depth >= db::kMaxBlockNesting || mOpenBlocks.count(block.get()) != 0) {
            ++mSkipped;
            return;
        }
        mOpenBlocks.insert(block.get());
        importEntities(*block, placement.then(insert, *block), &insert, depth + 1);
        mOpenBlocks.erase(block.get());
    }

    static rgbColor layerColour(const db::LayerTableRecord& layer)
    {
        if (layer.color.method() == db::ColorMethod::ByColor) {
            const db::RGB c = layer.color.rgb();
            return rgbColor(c.red, c.green, c.blue);
        }
        return AciPalette[static_cast<size_t>(std::clamp<int>(layer.color.colorIndex(), 0, 255))];
    }

    LayerID layerFor(const db::LayerTableRecord* drawingLayer)
    {
        const std::string name = drawingLayer != nullptr ? drawingLayer->getName() : std::string("0");
        const auto known = mLayers.find(name);
        if (known != mLayers.end()) {
            return known->second;
        }
        MainLayerGroup& group = mFloor.getMainLayerGroup();
        LayerID id = 0;
        bool found = false;
        if (const std::shared_ptr<layerSet> set = group.getOwnSet()) {
            const std::string key = layerNameKey(name);
            for (const auto& [specId, spec] : set->getSpecs()) {
                if (spec != nullptr && layerNameKey(spec->getName()) == key) {
                    id = specId;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            id = group.addLayerToAllSets(name, 1);
            // A layer of a drawing shows, as it did in the drawing.
            for (const auto& entry : group.getRegistry()) {
                if (entry.second != nullptr && entry.second->contains(id)) {
                    const std::shared_ptr<layerSpec> spec = entry.second->getLayer(id);
                    spec->setFlag(layerSpec::kDisplayed, true);
                    if (drawingLayer != nullptr) {
                        spec->setColor(layerColour(*drawingLayer));
                    }
                }
            }
        }
        mLayers.emplace(name, id);
        return id;
    }

    void keep(std::unique_ptr<lobject> object, const db::DbEntity& attributes, const db::DbEntity& colours)
    {
        auto* cad = dynamic_cast<CADObject*>(object.get());
        if (cad == nullptr) {
            ++mSkipped;
            return;
        }
        cad->setLayerId(layerFor(attributes.layer().get()));
        const db::Color& colour = colours.color();
        int16_t index = -1;
        if (colour.method() == db::ColorMethod::ByAci) {
            index = colour.colorIndex();
        }
        if (colour.method() == db::ColorMethod::ByColor) {
            const db::RGB c = colour.rgb();
            cad->setByLayerColor(byLayerColor(rgbColor(c.red, c.green, c.blue), false));
        } else if (index >= 0 && index <= 255) {
            cad->setByLayerColor(byLayerColor(AciPalette[static_cast<size_t>(index)], false));
        } else if (attributes.layer() != nullptr) {
            // Index 256, or by block outside any block: the layer's colour.
            cad->setByLayerColor(byLayerColor(layerColour(*attributes.layer()), false));
        }
        mMade.push_back(std::move(object));
        ++mCount;
    }

    basePlan& mFloor;
    const db::Database& mDrawing;
    Placement mTop;
    std::set<const db::BlockTableRecord*> mOpenBlocks;
    std::map<std::string, LayerID> mLayers;
    std::vector<std::unique_ptr<lobject>> mMade;
    int32_t mMaxObjects;
    int64_t mVisited = 0;
    bool mLimited = false;
    int32_t mCount = 0;
    int32_t mSkipped = 0;
};

} // namespace

DxfImportReport importDxfIntoPlan(const std::string& path, basePlan& floor, int32_t maxObjects)
{
    DxfImportReport report;
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".dwg") {
        report.problem = db::DxfReadProblem::dwg;
        return report;
    }
    db::Database drawing;
    const db::DxfReadResult read = db::readDxfFile(path, drawing);
    report.problem = read.problem;
    if (!read.ok()) {
        return report;
    }
    double units = 1.0;
    const std::string unitName = unitNameOfInsUnits(drawing.insUnits);
    if (!unitName.empty()) {
        units = 1.0 / drawingUnitScale(floor.isMetricDocument(), unitName);
    }
    PlanImporter importer(floor, drawing, units, maxObjects);
    importer.importModelSpace();
    importer.placeAll();
    report.objects = importer.made();
    report.skipped = importer.skipped() + read.skipped;
    report.limited = importer.limited();
    return report;
}

std::string dxfReadProblemText(db::DxfReadProblem problem)
{
    switch (problem) {
        case db::DxfReadProblem::none: return {};
        case db::DxfReadProblem::unreadable: return "The drawing file could not be read.";
        case db::DxfReadProblem::tooLarge: return "The drawing file is too large to import.";
        case db::DxfReadProblem::dwg:
            return "DWG drawings cannot be imported. Save the drawing as an ASCII DXF file and import that.";
        case db::DxfReadProblem::binary:
            return "Binary DXF files cannot be imported. Save the drawing as an ASCII DXF file and import that.";
        case db::DxfReadProblem::notDxf: return "The file is not a DXF drawing.";
        case db::DxfReadProblem::truncated: return "The DXF file is incomplete: it ends before its end marker.";
        case db::DxfReadProblem::damaged: return "The DXF file is damaged and cannot be imported.";
    }
    return {};
}

} // namespace DWGDirectToolkit
