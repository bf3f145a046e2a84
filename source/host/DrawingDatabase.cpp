#include "host/DrawingDatabase.h"

#include <algorithm>
#include <mutex>

namespace host::drawdb {

WrongClassError::WrongClassError(const std::string& objectClass, const std::string& wantedClass)
    : ToolkitError(kResultWrongClass, "Object of class " + objectClass + " can't be converted to " + wantedClass),
      mObjectClass(objectClass),
      mWantedClass(wantedClass)
{
}

// --- Colours -----------------------------------------------------------------

namespace {

std::array<RGB, 256> buildPalette()
{
    std::array<RGB, 256> palette{};
    const RGB fixed[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},   {0, 255, 255},
                           {0, 0, 255},   {255, 0, 255}, {0, 0, 0},     {65, 65, 65},  {128, 128, 128}};
    std::copy(std::begin(fixed), std::end(fixed), palette.begin());
    // Indexes 10 to 249: 24 hues of five levels, each full and pale.
    const uint8_t full[5][5] = {{0, 63, 127, 191, 255},
                                {0, 46, 94, 141, 189},
                                {0, 31, 64, 96, 129},
                                {0, 25, 52, 78, 104},
                                {0, 19, 39, 59, 79}};
    const uint8_t pale[5][5] = {{170, 191, 212, 234, 255},
                                {126, 141, 157, 173, 189},
                                {86, 96, 107, 118, 129},
                                {69, 78, 86, 95, 104},
                                {53, 59, 66, 73, 79}};
    const uint8_t hues[24][3] = {{4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0},
                                 {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3},
                                 {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}, {0, 0, 4}, {1, 0, 4},
                                 {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1}};
    for (int hue = 0; hue < 24; ++hue) {
        for (int shade = 0; shade < 10; ++shade) {
            const auto& row = (shade % 2 == 0) ? full[shade / 2] : pale[shade / 2];
            palette[static_cast<size_t>(10 + 10 * hue + shade)] = {row[hues[hue][0]], row[hues[hue][1]],
                                                                   row[hues[hue][2]]};
        }
    }
    const uint8_t greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) {
        palette[static_cast<size_t>(250 + i)] = {greys[i], greys[i], greys[i]};
    }
    return palette;
}

} // namespace

const std::array<RGB, 256>& colorIndexPalette()
{
    static const std::array<RGB, 256> palette = buildPalette();
    return palette;
}

int16_t lookUpACI(uint8_t red, uint8_t green, uint8_t blue)
{
    const auto& palette = colorIndexPalette();
    int16_t best = 1;
    long bestDistance = -1;
    for (int index = 1; index < 256; ++index) {
        const RGB& c = palette[static_cast<size_t>(index)];
        const long dr = long(c.red) - red;
        const long dg = long(c.green) - green;
        const long db = long(c.blue) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int16_t>(index);
            bestDistance = distance;
        }
    }
    return best;
}

// --- Extended data --------------------------------------------------------------

std::shared_ptr<ResBuf> ResBuf::newRb(int16_t groupCode)
{
    auto buffer = std::make_shared<ResBuf>();
    buffer->mCode = groupCode;
    return buffer;
}

std::shared_ptr<ResBuf> copyChain(const std::shared_ptr<ResBuf>& chain)
{
    std::shared_ptr<ResBuf> head;
    std::shared_ptr<ResBuf> tail;
    for (const ResBuf* source = chain.get(); source != nullptr; source = source->next().get()) {
        auto copy = ResBuf::newRb(source->restype());
        copy->setString(source->getString());
        copy->setInt16(source->getInt16());
        if (tail == nullptr) {
            head = copy;
        } else {
            tail->setNext(copy);
        }
        tail = copy;
    }
    return head;
}

std::shared_ptr<ResBuf> DbObject::xData(const std::string& application) const
{
    for (const auto& chain : mXData) {
        if (chain->getString() == application) {
            return copyChain(chain);
        }
    }
    return nullptr;
}

void DbObject::setXData(const std::shared_ptr<ResBuf>& chain)
{
    if (chain == nullptr || chain->restype() != 1001) {
        throw ToolkitError(3, "Extended data must begin with an application name");
    }
    std::shared_ptr<ResBuf> copy = copyChain(chain);
    for (auto& held : mXData) {
        if (held->getString() == chain->getString()) {
            held = copy;
            return;
        }
    }
    mXData.push_back(copy);
}

// --- Tables -------------------------------------------------------------------------

namespace {

std::string nameKey(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    });
    return key;
}

} // namespace

ObjectId SymbolTable::getAt(const std::string& name) const
{
    const auto found = mIndex.find(nameKey(name));
    return found == mIndex.end() ? nullptr : mRecords[found->second];
}

ObjectId SymbolTable::add(const std::shared_ptr<SymbolTableRecord>& record)
{
    const std::string key = nameKey(record->getName());
    const auto found = mIndex.find(key);
    record->setDatabase(database());
    if (found != mIndex.end()) {
        mRecords[found->second] = record;
    } else {
        mIndex.emplace(key, mRecords.size());
        mRecords.push_back(record);
    }
    return record;
}

void BlockTableRecord::appendOdDbEntity(const std::shared_ptr<DbEntity>& entity)
{
    entity->setDatabase(database());
    entity->setOwnerBlock(this);
    mEntities.push_back(entity);
}

double DbDimension::dimensionVariable(const std::string& name) const
{
    const auto own = mVariables.find(name);
    if (own != mVariables.end()) {
        return own->second;
    }
    static const std::map<std::string, double> standard = {
        {"DIMEXE", 0.18}, {"DIMEXO", 0.0625}, {"DIMASZ", 0.18}, {"DIMTXT", 0.18}, {"DIMSCALE", 1.0}};
    const auto found = standard.find(name);
    if (found == standard.end()) {
        throw ToolkitError(3, "No dimension variable " + name);
    }
    return found->second;
}

void DbDimension::setDimensionVariable(const std::string& name, double value)
{
    dimensionVariable(name); // refuses names that are no dimension variable
    mVariables[name] = value;
}

// --- Classes by name ---------------------------------------------------------------

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

template <class T>
ClassFactory factoryOf()
{
    return [] { return ObjectId(std::make_shared<T>()); };
}

std::map<std::string, ClassFactory>& registry()
{
    static std::map<std::string, ClassFactory> classes = {
        {DbLine::kClassName, factoryOf<DbLine>()},
        {DbPolyline::kClassName, factoryOf<DbPolyline>()},
        {DbArc::kClassName, factoryOf<DbArc>()},
        {DbCircle::kClassName, factoryOf<DbCircle>()},
        {DbText::kClassName, factoryOf<DbText>()},
        {DbBlockReference::kClassName, factoryOf<DbBlockReference>()},
        {DbAlignedDimension::kClassName, factoryOf<DbAlignedDimension>()},
        {DbRotatedDimension::kClassName, factoryOf<DbRotatedDimension>()},
        {Db3PointAngularDimension::kClassName, factoryOf<Db3PointAngularDimension>()},
        {LayerTableRecord::kClassName, factoryOf<LayerTableRecord>()},
        {LinetypeTableRecord::kClassName, factoryOf<LinetypeTableRecord>()},
        {BlockTableRecord::kClassName, factoryOf<BlockTableRecord>()},
        {DimStyleTableRecord::kClassName, factoryOf<DimStyleTableRecord>()},
        {RegAppTableRecord::kClassName, factoryOf<RegAppTableRecord>()},
    };
    return classes;
}

} // namespace

ObjectId createObject(const std::string& className)
{
    ClassFactory factory;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        const auto found = registry().find(className);
        if (found != registry().end()) {
            factory = found->second;
        }
    }
    if (!factory) {
        throw ToolkitError(kResultNoClassDescriptor, "No class descriptor for " + className);
    }
    return factory();
}

ClassFactory setClassDescriptor(const std::string& className, ClassFactory factory)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& classes = registry();
    ClassFactory previous;
    const auto found = classes.find(className);
    if (found != classes.end()) {
        previous = std::move(found->second);
        classes.erase(found);
    }
    if (factory) {
        classes.emplace(className, std::move(factory));
    }
    return previous;
}

// --- The database -------------------------------------------------------------------

namespace {

template <class Record>
void addRecord(const std::shared_ptr<SymbolTable>& table, const std::string& name)
{
    auto record = std::make_shared<Record>();
    record->setName(name);
    table->add(record);
}

} // namespace

Database::Database(bool withDefaults, bool withLinetypes)
{
    mTables = {std::make_shared<LayerTable>(), std::make_shared<LinetypeTable>(), std::make_shared<BlockTable>(),
               std::make_shared<DimStyleTable>(), std::make_shared<RegAppTable>()};
    for (const ObjectId& table : mTables) {
        table->setDatabase(this);
    }
    if (!withDefaults) {
        return;
    }
    addRecord<LayerTableRecord>(layers(), "0");
    if (withLinetypes) {
        addRecord<LinetypeTableRecord>(linetypes(), "ByBlock");
        addRecord<LinetypeTableRecord>(linetypes(), "ByLayer");
        addRecord<LinetypeTableRecord>(linetypes(), "Continuous");
    }
    addRecord<BlockTableRecord>(blocks(), kModelSpace);
    addRecord<BlockTableRecord>(blocks(), kPaperSpace);
    addRecord<DimStyleTableRecord>(dimStyles(), "Standard");
    newRegApp("ACAD");
}

ObjectId Database::getModelSpaceId() const
{
    const std::shared_ptr<BlockTable> table = blocks();
    return table != nullptr ? table->getAt(kModelSpace) : nullptr;
}

void Database::newRegApp(const std::string& name)
{
    const std::shared_ptr<RegAppTable> table = regApps();
    if (table != nullptr && table->getAt(name) == nullptr) {
        addRecord<RegAppTableRecord>(table, name);
    }
}

std::shared_ptr<LayerTable> Database::layers() const
{
    return std::dynamic_pointer_cast<LayerTable>(mTables[0]);
}
std::shared_ptr<LinetypeTable> Database::linetypes() const
{
    return std::dynamic_pointer_cast<LinetypeTable>(mTables[1]);
}
std::shared_ptr<BlockTable> Database::blocks() const
{
    return std::dynamic_pointer_cast<BlockTable>(mTables[2]);
}
std::shared_ptr<DimStyleTable> Database::dimStyles() const
{
    return std::dynamic_pointer_cast<DimStyleTable>(mTables[3]);
}
std::shared_ptr<RegAppTable> Database::regApps() const
{
    return std::dynamic_pointer_cast<RegAppTable>(mTables[4]);
}

} // namespace host::drawdb
