#include "dwg/DWGDirectToolkit.h"

#include "dwg/DWGDirectToolkitException.h"
#include "dwg/DwgConstants.h"
#include "error/MessagingSystem.h"

namespace DWGDirectToolkit {

namespace db = host::drawdb;

namespace {

template <class T>
const libObjectPtr& checkedAs(const libObjectPtr& object)
{
    db::cast<T>(object);
    return object;
}

} // namespace

// --- Records ------------------------------------------------------------------

LayerTableRecord::LayerTableRecord(const libObjectPtr& object) : DBObject(checkedAs<db::LayerTableRecord>(object))
{
}
std::string LayerTableRecord::name() const
{
    return as<db::LayerTableRecord>()->getName();
}

LinetypeTableRecord::LinetypeTableRecord(const libObjectPtr& object)
    : DBObject(checkedAs<db::LinetypeTableRecord>(object))
{
}

BlockTableRecord::BlockTableRecord(const libObjectPtr& object) : DBObject(checkedAs<db::BlockTableRecord>(object))
{
}
std::string BlockTableRecord::name() const
{
    return as<db::BlockTableRecord>()->getName();
}
void BlockTableRecord::appendEntity(const Entity& entity)
{
    as<db::BlockTableRecord>()->appendOdDbEntity(db::cast<db::DbEntity>(entity.object()));
}

DimStyleTableRecord::DimStyleTableRecord(const libObjectPtr& object)
    : DBObject(checkedAs<db::DimStyleTableRecord>(object))
{
}

// --- Tables ---------------------------------------------------------------------

SymbolTable::SymbolTable(const libObjectPtr& object) : DBObject(checkedAs<db::SymbolTable>(object)) {}

template <class RecordClass>
libObjectPtr SymbolTable::lookUp(const std::string& name) const
{
    libObjectPtr record = as<db::SymbolTable>()->getAt(name);
    db::cast<RecordClass>(record);
    return record;
}

LayerTable::LayerTable(const libObjectPtr& object) : SymbolTable(checkedAs<db::LayerTable>(object)) {}
bool LayerTable::has(const std::string& name) const
{
    return lookUp<db::LayerTableRecord>(name) != nullptr;
}
LayerTableRecord LayerTable::getAt(const std::string& name) const
{
    if (!has(name)) {
        throw Exception(5);
    }
    return LayerTableRecord(lookUp<db::LayerTableRecord>(name));
}

LinetypeTable::LinetypeTable(const libObjectPtr& object) : SymbolTable(checkedAs<db::LinetypeTable>(object)) {}
bool LinetypeTable::has(const std::string& name) const
{
    return lookUp<db::LinetypeTableRecord>(name) != nullptr;
}
LinetypeTableRecord LinetypeTable::getAt(const std::string& name) const
{
    if (!has(name)) {
        throw Exception(5);
    }
    return LinetypeTableRecord(lookUp<db::LinetypeTableRecord>(name));
}
void LinetypeTable::add(const libObjectPtr& record)
{
    as<db::LinetypeTable>()->add(db::cast<db::LinetypeTableRecord>(record));
}
LinetypeTableRecord LinetypeTable::getOrMake(const std::string& name)
{
    if (!has(name)) {
        auto record = db::cast<db::LinetypeTableRecord>(db::createObject(db::LinetypeTableRecord::kClassName));
        record->setName(name);
        add(record);
    }
    return getAt(name);
}
LinetypeTableRecord LinetypeTable::getByLayer()
{
    return getOrMake("ByLayer");
}
LinetypeTableRecord LinetypeTable::getByBlock()
{
    return getOrMake("ByBlock");
}

BlockTable::BlockTable(const libObjectPtr& object) : SymbolTable(checkedAs<db::BlockTable>(object)) {}
bool BlockTable::has(const std::string& name) const
{
    return lookUp<db::BlockTableRecord>(name) != nullptr;
}
BlockTableRecord BlockTable::getAt(const std::string& name) const
{
    if (!has(name)) {
        throw Exception(5);
    }
    return BlockTableRecord(lookUp<db::BlockTableRecord>(name));
}

DimStyleTable::DimStyleTable(const libObjectPtr& object) : SymbolTable(checkedAs<db::DimStyleTable>(object)) {}
bool DimStyleTable::has(const std::string& name) const
{
    return lookUp<db::DimStyleTableRecord>(name) != nullptr;
}
DimStyleTableRecord DimStyleTable::getAt(const std::string& name) const
{
    if (!has(name)) {
        throw Exception(5);
    }
    return DimStyleTableRecord(lookUp<db::DimStyleTableRecord>(name));
}

// --- Toolkit ----------------------------------------------------------------------

db::Database& Toolkit::requireDatabase() const
{
    if (database == nullptr) {
        throw Exception(1);
    }
    return *database;
}

namespace {

// The table the id opens as the class; the code when it yields nothing.
template <class Wrapper, class Class>
Wrapper openTable(const libObjectPtr& id, int32_t code)
{
    if (id == nullptr) {
        throw Exception(code);
    }
    db::cast<Class>(id);
    return Wrapper(id);
}

} // namespace

LayerTable Toolkit::getLayerTable() const
{
    return openTable<LayerTable, db::LayerTable>(requireDatabase().getLayerTableId(), 7);
}

BlockTable Toolkit::getBlockTable() const
{
    return openTable<BlockTable, db::BlockTable>(requireDatabase().getBlockTableId(), 8);
}

DimStyleTable Toolkit::getDimStyleTable() const
{
    return openTable<DimStyleTable, db::DimStyleTable>(requireDatabase().getDimStyleTableId(), 9);
}

LinetypeTable Toolkit::getLinetypeTable() const
{
    return openTable<LinetypeTable, db::LinetypeTable>(requireDatabase().getLinetypeTableId(), 10);
}

BlockTableRecord Toolkit::getModelSpace() const
{
    return openTable<BlockTableRecord, db::BlockTableRecord>(requireDatabase().getModelSpaceId(), 13);
}

void Toolkit::useModelSpace()
{
    currentBlockName = getModelSpace().name();
}

void Toolkit::popBlock()
{
    if (blockStack.empty()) {
        return;
    }
    currentBlockName = blockStack.top();
    blockStack.pop();
}

LayerTableRecord Toolkit::currentLayerRecord()
{
    const std::string entryName = currentLayerName;
    if (entryName.empty()) {
        setCurrentLayer(getLayerTable().getAt("0"));
    }
    LayerTableRecord record = getLayerTable().getAt(currentLayerName);
    if (!pendingLayerNames.empty()) {
        pendingLayerNames.erase(entryName);
    }
    return record;
}

LinetypeTableRecord Toolkit::currentLinetypeRecord()
{
    if (currentLinetypeName == kByLayerLinetype) {
        return getLinetypeTable().getByLayer();
    }
    if (currentLinetypeName == kByBlockLinetype) {
        return getLinetypeTable().getByBlock();
    }
    return getLinetypeTable().getAt(currentLinetypeName);
}

BlockTableRecord Toolkit::currentBlockRecord() const
{
    return getBlockTable().getAt(currentBlockName);
}

bool Toolkit::appendEntity(const Entity& entity)
{
    requireDatabase();
    Entity target(entity);
    target.setLayer(currentLayerRecord());
    if (!currentLinetypeName.empty()) {
        target.setLinetype(currentLinetypeRecord());
    }
    target.setColor(color, useColorIndex);
    target.setLineWeight(lineWeight);
    try {
        currentBlockRecord().appendEntity(target);
    } catch (const Exception& error) {
        if (error.code != 5) {
            throw Exception(error);
        }
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false")) {
            host::breakIntoDebugger();
        }
        return false;
    }
    // A new entity joins the drawing only now, and extended data is written
    // to entities of a drawing alone: the exact weight that no standard
    // lineweight matches is kept now, or it would be lost.
    target.setLineWeight(lineWeight);
    return true;
}

void Toolkit::addAngularDimension(std::optional<Angular3PtDimension>& out, const Segment3d& extensionPoints,
                                  const Point3d& center, const Point3d& arcPoint, const Point3d& textPosition,
                                  const DimensionOverrides& overrides)
{
    out.emplace(Angular3PtDimension::create());
    out->setXLine1Point(extensionPoints.start);
    out->setXLine2Point(extensionPoints.end);
    out->setCenterPoint(center);
    out->setArcPoint(arcPoint);
    out->setTextPosition(textPosition);
    out->applyOverrides(overrides);
    out->setDimensionStyle(getDimStyleTable().getAt(currentDimStyleName));
    appendEntity(*out);
}

void Toolkit::addAlignedDimension(std::optional<AlignedDimension>& out, const Segment3d& extensionPoints,
                                  const Point3d& dimLinePoint, const Point3d& textPosition,
                                  const DimensionOverrides& overrides)
{
    out.emplace(AlignedDimension::create());
    out->setXLine1Point(extensionPoints.start);
    out->setXLine2Point(extensionPoints.end);
    out->setDimLinePoint(dimLinePoint);
    out->setTextPosition(textPosition);
    out->applyOverrides(overrides);
    out->setDimensionStyle(getDimStyleTable().getAt(currentDimStyleName));
    appendEntity(*out);
}

void Toolkit::addRotatedDimension(std::optional<RotatedDimension>& out, const Segment3d& extensionPoints,
                                  const Point3d& dimLinePoint, const Point3d& textPosition, double rotation,
                                  const DimensionOverrides& overrides)
{
    out.emplace(RotatedDimension::create());
    out->setXLine1Point(extensionPoints.start);
    out->setXLine2Point(extensionPoints.end);
    out->setDimLinePoint(dimLinePoint);
    out->setTextPosition(textPosition);
    out->setRotation(rotation);
    out->applyOverrides(overrides);
    out->setDimensionStyle(getDimStyleTable().getAt(currentDimStyleName));
    appendEntity(*out);
}

} // namespace DWGDirectToolkit
