#pragma once
// The drawing database that DWG/DXF exchange writes into and reads from: an
// in-memory drawing of our own with the five symbol tables (layers,
// linetypes, blocks, dimension styles, registered applications), the
// entities plan drawing turns into (lines, lightweight polylines, arcs,
// circles, texts, block references and three kinds of dimension), colours by
// method and colour index, and extended-data chains. Objects are held by
// counted references; an object id is such a reference.
//
// Errors are thrown as ToolkitError with a result code; asking an object for
// a class it is not raises WrongClassError, which names both classes.
// Files are read and written elsewhere (DrawingDatabaseDxf.h).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::drawdb {

// Result codes of the toolkit's errors.
constexpr int kResultWrongClass = 5;
constexpr int kResultNoClassDescriptor = 253;

class ToolkitError : public std::runtime_error {
public:
    ToolkitError(int resultCode, const std::string& what) : std::runtime_error(what), mResultCode(resultCode) {}
    int resultCode() const { return mResultCode; }

private:
    int mResultCode;
};

// An object is not of the class it was asked for.
class WrongClassError : public ToolkitError {
public:
    WrongClassError(const std::string& objectClass, const std::string& wantedClass);
    const std::string& objectClass() const { return mObjectClass; }
    const std::string& wantedClass() const { return mWantedClass; }

private:
    std::string mObjectClass;
    std::string mWantedClass;
};

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// --- Colours ---------------------------------------------------------------

enum class ColorMethod : uint8_t { ByLayer = 192, ByBlock = 193, ByColor = 194, ByAci = 195 };

struct RGB {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RGB&) const = default;
};

// The colour of an entity or a layer: by layer, by block, a true colour or a
// colour index (1 to 255).
class Color {
public:
    ColorMethod method() const { return mMethod; }
    void setColorMethod(ColorMethod method) { mMethod = method; }
    void setColorIndex(int16_t index)
    {
        mMethod = ColorMethod::ByAci;
        mIndex = index;
    }
    void setRGB(uint8_t red, uint8_t green, uint8_t blue)
    {
        mMethod = ColorMethod::ByColor;
        mRgb = {red, green, blue};
    }
    int16_t colorIndex() const { return mIndex; }
    RGB rgb() const { return mRgb; }

private:
    ColorMethod mMethod = ColorMethod::ByLayer;
    int16_t mIndex = 7;
    RGB mRgb;
};

// The colour of every colour index 0 to 255 (index 7 is black, as the plan
// shows it on paper; 0 stands for "by block" and is black too).
const std::array<RGB, 256>& colorIndexPalette();
// The index 1 to 255 nearest to the colour by squared RGB distance; equal
// distances give the lower index.
int16_t lookUpACI(uint8_t red, uint8_t green, uint8_t blue);

// --- Extended data ----------------------------------------------------------

// One typed value of an extended-data chain.
class ResBuf {
public:
    static std::shared_ptr<ResBuf> newRb(int16_t groupCode);

    int16_t restype() const { return mCode; }
    void setString(const std::string& text) { mText = text; }
    void setInt16(int16_t value) { mInt16 = value; }
    const std::string& getString() const { return mText; }
    int16_t getInt16() const { return mInt16; }
    const std::shared_ptr<ResBuf>& next() const { return mNext; }
    void setNext(std::shared_ptr<ResBuf> next) { mNext = std::move(next); }

private:
    int16_t mCode = 0;
    std::string mText;
    int16_t mInt16 = 0;
    std::shared_ptr<ResBuf> mNext;
};

// A copy of the chain, buffer by buffer.
std::shared_ptr<ResBuf> copyChain(const std::shared_ptr<ResBuf>& chain);

// --- Objects ----------------------------------------------------------------

class Database;

class DbObject {
public:
    static constexpr const char* kClassName = "AcDbObject";
    DbObject() = default;
    DbObject(const DbObject&) = delete;
    DbObject& operator=(const DbObject&) = delete;
    virtual ~DbObject() = default;
    virtual const char* className() const { return kClassName; }

    // The database the object belongs to; null until it is added to one.
    Database* database() const { return mDatabase; }
    void setDatabase(Database* database) { mDatabase = database; }

    // A copy of the chain registered under the application; null without.
    std::shared_ptr<ResBuf> xData(const std::string& application) const;
    // Stores a copy of the chain under the application named by its first
    // buffer (group 1001), in place of the one before.
    void setXData(const std::shared_ptr<ResBuf>& chain);
    // Every chain, in the order the applications first got one.
    const std::vector<std::shared_ptr<ResBuf>>& xDataChains() const { return mXData; }

private:
    Database* mDatabase = nullptr;
    std::vector<std::shared_ptr<ResBuf>> mXData;
};

using ObjectId = std::shared_ptr<DbObject>;

// The object as the class, or WrongClassError naming both classes. A null
// object gives null.
template <class T>
std::shared_ptr<T> cast(const std::shared_ptr<DbObject>& object)
{
    if (object == nullptr) {
        return nullptr;
    }
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (typed == nullptr) {
        throw WrongClassError(object->className(), T::kClassName);
    }
    return typed;
}

// --- Symbol tables ------------------------------------------------------------

class SymbolTableRecord : public DbObject {
public:
    static constexpr const char* kClassName = "AcDbSymbolTableRecord";
    const char* className() const override { return kClassName; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    std::string mName;
};

class LayerTableRecord : public SymbolTableRecord {
public:
    static constexpr const char* kClassName = "AcDbLayerTableRecord";
    const char* className() const override { return kClassName; }
    Color color;
    int16_t lineWeight = -3;
    std::string linetypeName = "Continuous";
};

class LinetypeTableRecord : public SymbolTableRecord {
public:
    static constexpr const char* kClassName = "AcDbLinetypeTableRecord";
    const char* className() const override { return kClassName; }
};

class DimStyleTableRecord : public SymbolTableRecord {
public:
    static constexpr const char* kClassName = "AcDbDimStyleTableRecord";
    const char* className() const override { return kClassName; }
};

class RegAppTableRecord : public SymbolTableRecord {
public:
    static constexpr const char* kClassName = "AcDbRegAppTableRecord";
    const char* className() const override { return kClassName; }
};

class DbEntity;

class BlockTableRecord : public SymbolTableRecord {
public:
    static constexpr const char* kClassName = "AcDbBlockTableRecord";
    const char* className() const override { return kClassName; }
    // The entity joins the record's database in this block.
    void appendOdDbEntity(const std::shared_ptr<DbEntity>& entity);
    const std::vector<std::shared_ptr<DbEntity>>& entities() const { return mEntities; }
    Point3 basePoint;

private:
    std::vector<std::shared_ptr<DbEntity>> mEntities;
};

// Records by name; names compare without regard to ASCII case.
class SymbolTable : public DbObject {
public:
    static constexpr const char* kClassName = "AcDbSymbolTable";
    const char* className() const override { return kClassName; }
    // The record of the name, or null.
    ObjectId getAt(const std::string& name) const;
    // Adds the record (to the table's database too) and answers it.
    ObjectId add(const std::shared_ptr<SymbolTableRecord>& record);
    const std::vector<std::shared_ptr<SymbolTableRecord>>& records() const { return mRecords; }

private:
    std::vector<std::shared_ptr<SymbolTableRecord>> mRecords;
    std::map<std::string, size_t> mIndex;
};

class LayerTable : public SymbolTable {
public:
    static constexpr const char* kClassName = "AcDbLayerTable";
    const char* className() const override { return kClassName; }
};
class LinetypeTable : public SymbolTable {
public:
    static constexpr const char* kClassName = "AcDbLinetypeTable";
    const char* className() const override { return kClassName; }
};
class BlockTable : public SymbolTable {
public:
    static constexpr const char* kClassName = "AcDbBlockTable";
    const char* className() const override { return kClassName; }
};
class DimStyleTable : public SymbolTable {
public:
    static constexpr const char* kClassName = "AcDbDimStyleTable";
    const char* className() const override { return kClassName; }
};
class RegAppTable : public SymbolTable {
public:
    static constexpr const char* kClassName = "AcDbRegAppTable";
    const char* className() const override { return kClassName; }
};

// --- Entities ----------------------------------------------------------------

class DbEntity : public DbObject {
public:
    static constexpr const char* kClassName = "AcDbEntity";
    const char* className() const override { return kClassName; }

    void setLayer(const ObjectId& layer, bool /*doSubents*/) { mLayer = cast<LayerTableRecord>(layer); }
    void setLinetype(const ObjectId& linetype, bool /*doSubents*/)
    {
        mLinetype = cast<LinetypeTableRecord>(linetype);
    }
    void setColor(const Color& colour, bool /*doSubents*/) { mColor = colour; }
    void setLineWeight(int16_t weight, bool /*doSubents*/) { mLineWeight = weight; }

    const std::shared_ptr<LayerTableRecord>& layer() const { return mLayer; }
    const std::shared_ptr<LinetypeTableRecord>& linetype() const { return mLinetype; }
    const Color& color() const { return mColor; }
    int16_t lineWeight() const { return mLineWeight; }
    // The block the entity was appended to; null before.
    BlockTableRecord* ownerBlock() const { return mOwner; }
    void setOwnerBlock(BlockTableRecord* owner) { mOwner = owner; }

private:
    std::shared_ptr<LayerTableRecord> mLayer;
    std::shared_ptr<LinetypeTableRecord> mLinetype;
    Color mColor;
    int16_t mLineWeight = -1;
    BlockTableRecord* mOwner = nullptr;
};

class DbLine : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbLine";
    const char* className() const override { return kClassName; }
    Point3 start;
    Point3 end;
};

// A lightweight polyline: 2D vertices with bulges at one elevation.
class DbPolyline : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbPolyline";
    const char* className() const override { return kClassName; }
    struct Vertex {
        double x = 0.0;
        double y = 0.0;
        double bulge = 0.0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
    double elevation = 0.0;
};

// Angles in radians, counter-clockwise from start to end.
class DbArc : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbArc";
    const char* className() const override { return kClassName; }
    Point3 center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

class DbCircle : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbCircle";
    const char* className() const override { return kClassName; }
    Point3 center;
    double radius = 0.0;
};

class DbText : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbText";
    const char* className() const override { return kClassName; }
    Point3 position;
    double height = 0.0;
    double rotation = 0.0; // radians
    // 0 left, 1 centre, 2 right (the DXF horizontal justification).
    int horizontalAlignment = 0;
    std::string text;
};

class DbBlockReference : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbBlockReference";
    const char* className() const override { return kClassName; }
    std::string blockName;
    Point3 position;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0; // radians
};

// Dimension variables a dimension overrides, by name (DIMEXE, DIMEXO,
// DIMASZ, DIMTXT, DIMSCALE); the others come from its style.
class DbDimension : public DbEntity {
public:
    static constexpr const char* kClassName = "AcDbDimension";
    const char* className() const override { return kClassName; }

    void setTextPosition(const Point3& point) { mTextPosition = point; }
    Point3 textPosition() const { return mTextPosition; }
    void setDimensionStyle(const ObjectId& style) { mStyle = cast<DimStyleTableRecord>(style); }
    const std::shared_ptr<DimStyleTableRecord>& dimensionStyle() const { return mStyle; }

    // The dimension's own value, else the standard value of the variable;
    // ToolkitError for a name that is no dimension variable.
    double dimensionVariable(const std::string& name) const;
    void setDimensionVariable(const std::string& name, double value);
    const std::map<std::string, double>& overriddenVariables() const { return mVariables; }

private:
    Point3 mTextPosition;
    std::shared_ptr<DimStyleTableRecord> mStyle;
    std::map<std::string, double> mVariables;
};

class DbAlignedDimension : public DbDimension {
public:
    static constexpr const char* kClassName = "AcDbAlignedDimension";
    const char* className() const override { return kClassName; }
    Point3 xLine1Point;
    Point3 xLine2Point;
    Point3 dimLinePoint;
};

class DbRotatedDimension : public DbDimension {
public:
    static constexpr const char* kClassName = "AcDbRotatedDimension";
    const char* className() const override { return kClassName; }
    Point3 xLine1Point;
    Point3 xLine2Point;
    Point3 dimLinePoint;
    double rotation = 0.0;
};

class Db3PointAngularDimension : public DbDimension {
public:
    static constexpr const char* kClassName = "AcDb3PointAngularDimension";
    const char* className() const override { return kClassName; }
    Point3 centerPoint;
    Point3 arcPoint;
    Point3 xLine1Point;
    Point3 xLine2Point;
};

// --- Classes by name -------------------------------------------------------------

// A new object of the named class, made by the class's descriptor; a class
// without a descriptor raises ToolkitError kResultNoClassDescriptor.
ObjectId createObject(const std::string& className);
// Removes (or, with a factory, installs) the descriptor of a class; answers
// the one it replaced. The descriptors of the classes above are installed
// from the start.
using ClassFactory = std::function<ObjectId()>;
ClassFactory setClassDescriptor(const std::string& className, ClassFactory factory);

// --- The database -------------------------------------------------------------------

class Database {
public:
    // The names of the model and paper space blocks.
    static constexpr const char* kModelSpace = "*Model_Space";
    static constexpr const char* kPaperSpace = "*Paper_Space";

    // With defaults: layer "0", linetypes "ByBlock", "ByLayer" and
    // "Continuous" when withLinetypes, the two space blocks, dimension style
    // "Standard" and the application "ACAD". Without: five empty tables.
    explicit Database(bool withDefaults = true, bool withLinetypes = true);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    ObjectId getLayerTableId() const { return mTables.at(0); }
    ObjectId getLinetypeTableId() const { return mTables.at(1); }
    ObjectId getBlockTableId() const { return mTables.at(2); }
    ObjectId getDimStyleTableId() const { return mTables.at(3); }
    ObjectId getRegAppTableId() const { return mTables.at(4); }
    // The model space block record; null when the block table lacks it.
    ObjectId getModelSpaceId() const;
    // Registers the application name (once).
    void newRegApp(const std::string& name);

    // Puts another object (or none) in place of a table: 0 layers,
    // 1 linetypes, 2 blocks, 3 dimension styles, 4 applications. For drawings
    // that lack or mistake a table.
    void replaceTable(int which, ObjectId table) { mTables.at(static_cast<size_t>(which)) = std::move(table); }

    // Typed views of the tables (null when a table is missing or mistaken).
    std::shared_ptr<LayerTable> layers() const;
    std::shared_ptr<LinetypeTable> linetypes() const;
    std::shared_ptr<BlockTable> blocks() const;
    std::shared_ptr<DimStyleTable> dimStyles() const;
    std::shared_ptr<RegAppTable> regApps() const;

    // $INSUNITS: the drawing unit (0 none, 1 inches, 2 feet, 4 millimetres,
    // 5 centimetres, 6 metres ...).
    int insUnits = 0;

private:
    std::array<ObjectId, 5> mTables;
};

} // namespace host::drawdb
