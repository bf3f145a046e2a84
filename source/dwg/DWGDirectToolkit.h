#pragma once
// The drawing that entities are written into, with the current drawing
// attributes (layer, linetype, block, dimension style, colour, lineweight):
// the symbol tables and their records, the appending of entities with the
// current attributes, and the three kinds of dimension plan dimensions
// become.
#include <set>
#include <stack>
#include <string>

#include "dwg/DWGDirectToolkitHelpers.h"

namespace DWGDirectToolkit {

class LayerTableRecord : public DBObject {
public:
    explicit LayerTableRecord(const libObjectPtr& object);
    std::string name() const;
};

class LinetypeTableRecord : public DBObject {
public:
    explicit LinetypeTableRecord(const libObjectPtr& object);
};

class BlockTableRecord : public DBObject {
public:
    explicit BlockTableRecord(const libObjectPtr& object);
    std::string name() const;
    // The entity joins the drawing in this block.
    void appendEntity(const Entity& entity);
};

class DimStyleTableRecord : public DBObject {
public:
    explicit DimStyleTableRecord(const libObjectPtr& object);
};

class SymbolTable : public DBObject {
public:
    explicit SymbolTable(const libObjectPtr& object);

protected:
    // The record of the name as the record class (null when there is none).
    template <class RecordClass>
    libObjectPtr lookUp(const std::string& name) const;
};

// The four tables offer has (name) and getAt (name); getAt throws code 5 for
// a name the table lacks.
class LayerTable : public SymbolTable {
public:
    explicit LayerTable(const libObjectPtr& object);
    bool has(const std::string& name) const;
    LayerTableRecord getAt(const std::string& name) const;
};

class LinetypeTable : public SymbolTable {
public:
    explicit LinetypeTable(const libObjectPtr& object);
    bool has(const std::string& name) const;
    LinetypeTableRecord getAt(const std::string& name) const;
    void add(const libObjectPtr& record);
    // The records "ByLayer" and "ByBlock", made first when the table lacks
    // them.
    LinetypeTableRecord getByLayer();
    LinetypeTableRecord getByBlock();

private:
    LinetypeTableRecord getOrMake(const std::string& name);
};

class BlockTable : public SymbolTable {
public:
    explicit BlockTable(const libObjectPtr& object);
    bool has(const std::string& name) const;
    BlockTableRecord getAt(const std::string& name) const;
};

class DimStyleTable : public SymbolTable {
public:
    explicit DimStyleTable(const libObjectPtr& object);
    bool has(const std::string& name) const;
    DimStyleTableRecord getAt(const std::string& name) const;
};

class Toolkit {
public:
    // Each throws code 1 without a database, and its own code (7, 8, 9, 10,
    // 13) when the drawing has no such table.
    LayerTable getLayerTable() const;
    BlockTable getBlockTable() const;
    DimStyleTable getDimStyleTable() const;
    LinetypeTable getLinetypeTable() const;
    BlockTableRecord getModelSpace() const;

    std::string getCurrentLayerName() const { return currentLayerName; }
    std::string getCurrentLinetypeName() const { return currentLinetypeName; }
    std::string getCurrentBlockName() const { return currentBlockName; }
    std::string getCurrentDimStyleName() const { return currentDimStyleName; }
    void setCurrentLayer(const LayerTableRecord& record) { currentLayerName = record.name(); }
    void setCurrentBlock(const BlockTableRecord& record) { currentBlockName = record.name(); }
    void useModelSpace();
    void pushBlock() { blockStack.push(currentBlockName); }
    // An empty stack leaves the current block as it is.
    void popBlock();

    // Layer "0" when no layer is current (and it becomes current).
    LayerTableRecord currentLayerRecord();
    LinetypeTableRecord currentLinetypeRecord();
    BlockTableRecord currentBlockRecord() const;

    // Gives the entity the current layer, linetype, colour and lineweight and
    // appends it to the current block. A current block the drawing lacks is
    // reported as a failed check; the entity then stays out of the drawing,
    // and the answer is false.
    bool appendEntity(const Entity& entity);

    // The dimension is made in storage the caller owns, given the points and
    // the overrides, the current dimension style, and appended.
    void addAngularDimension(std::optional<Angular3PtDimension>& out, const Segment3d& extensionPoints,
                             const Point3d& center, const Point3d& arcPoint, const Point3d& textPosition,
                             const DimensionOverrides& overrides);
    void addAlignedDimension(std::optional<AlignedDimension>& out, const Segment3d& extensionPoints,
                             const Point3d& dimLinePoint, const Point3d& textPosition,
                             const DimensionOverrides& overrides);
    void addRotatedDimension(std::optional<RotatedDimension>& out, const Segment3d& extensionPoints,
                             const Point3d& dimLinePoint, const Point3d& textPosition, double rotation,
                             const DimensionOverrides& overrides);

    host::drawdb::Database* database = nullptr;
    std::stack<std::string> blockStack;
    std::set<std::string> pendingLayerNames;
    std::string currentLayerName;
    std::string currentLinetypeName;
    std::string currentBlockName;
    std::string currentDimStyleName;
    LineWeightSetting lineWeight;
    bool useColorIndex = false;
    ColorSetting color;

private:
    host::drawdb::Database& requireDatabase() const;
};

} // namespace DWGDirectToolkit
