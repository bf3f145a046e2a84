#include "host/DrawingDatabaseDxf.h"

#include <exception>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include "foundation/FileUtils.h"
#include "foundation/TextEncoding.h"
#include "host/DrawingDatabase.h"

namespace host::drawdb {

namespace {

constexpr double kRadiansToDegrees = 57.295779513082320876798154814105;

// --- Writing ------------------------------------------------------------------------

// The library's ASCII writer with its output collected in memory, so that
// the file is stored by the program's own checked replacement. The file name
// given to the base is empty: its own stream opens nothing.
class BufferWriter : public DL_WriterA {
public:
    BufferWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    void dxfReal(int gc, double value) const override
    {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof(digits), value);
        std::string text(digits, result.ptr);
        if (text.find_first_of(".eE") == std::string::npos && text.find_first_of("ni") == std::string::npos) {
            text += ".0";
        }
        dxfString(gc, text);
    }
    void dxfInt(int gc, int value) const override { dxfString(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<unsigned>(value), 16);
        std::string text(digits, result.ptr);
        for (char& c : text) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        dxfString(gc, text);
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override
    {
        if (gc < 10) {
            mText += "  ";
        } else if (gc < 100) {
            mText += ' ';
        }
        mText += std::to_string(gc);
        mText += '\n';
        mText += value;
        mText += '\n';
    }

    const std::string& text() const { return mText; }

private:
    mutable std::string mText;
};

// Colour number and 24-bit colour of the library's attributes.
void colourOf(const Color& colour, int& number, int& colour24)
{
    colour24 = -1;
    switch (colour.method()) {
        case ColorMethod::ByLayer: number = 256; break;
        case ColorMethod::ByBlock: number = 0; break;
        case ColorMethod::ByAci: number = colour.colorIndex(); break;
        case ColorMethod::ByColor: {
            const RGB c = colour.rgb();
            number = lookUpACI(c.red, c.green, c.blue);
            colour24 = (int(c.red) << 16) | (int(c.green) << 8) | int(c.blue);
            break;
        }
    }
}

std::string linetypeOf(const DbEntity& entity)
{
    if (entity.linetype() == nullptr) {
        return "BYLAYER";
    }
    return encodeDxfString(entity.linetype()->getName());
}

DL_Attributes attributesOf(const DbEntity& entity)
{
    int number = 256;
    int colour24 = -1;
    colourOf(entity.color(), number, colour24);
    const std::string layer = entity.layer() != nullptr ? encodeDxfString(entity.layer()->getName()) : "0";
    return DL_Attributes(layer, number, colour24, entity.lineWeight(), linetypeOf(entity));
}

void writeXData(BufferWriter& writer, const DbObject& object)
{
    for (const auto& chain : object.xDataChains()) {
        for (const ResBuf* buffer = chain.get(); buffer != nullptr; buffer = buffer->next().get()) {
            const int code = buffer->restype();
            if (code == 1070) {
                writer.dxfInt(code, buffer->getInt16());
            } else {
                writer.dxfString(code, encodeDxfString(buffer->getString()));
            }
        }
    }
}

void writeEntity(DL_Dxf& dxf, BufferWriter& writer, const DbEntity& entity)
{
    const DL_Attributes attributes = attributesOf(entity);
    if (const auto* line = dynamic_cast<const DbLine*>(&entity)) {
        dxf.writeLine(writer,
                      DL_LineData(line->start.x, line->start.y, line->start.z, line->end.x, line->end.y, line->end.z),
                      attributes);
    } else if (const auto* outline = dynamic_cast<const DbPolyline*>(&entity)) {
        dxf.writePolyline(writer,
                          DL_PolylineData(static_cast<int>(outline->vertices.size()), 0, 0, outline->closed ? 1 : 0,
                                          outline->elevation),
                          attributes);
        for (const DbPolyline::Vertex& vertex : outline->vertices) {
            dxf.writeVertex(writer, DL_VertexData(vertex.x, vertex.y, 0.0, vertex.bulge));
        }
        dxf.writePolylineEnd(writer);
    } else if (const auto* arc = dynamic_cast<const DbArc*>(&entity)) {
        dxf.writeArc(writer,
                     DL_ArcData(arc->center.x, arc->center.y, arc->center.z, arc->radius,
                                arc->startAngle * kRadiansToDegrees, arc->endAngle * kRadiansToDegrees),
                     attributes);
    } else if (const auto* circle = dynamic_cast<const DbCircle*>(&entity)) {
        dxf.writeCircle(writer, DL_CircleData(circle->center.x, circle->center.y, circle->center.z, circle->radius),
                        attributes);
    } else if (const auto* text = dynamic_cast<const DbText*>(&entity)) {
        const bool aligned = text->horizontalAlignment != 0;
        dxf.writeText(writer,
                      DL_TextData(text->position.x, text->position.y, text->position.z, text->position.x,
                                  text->position.y, text->position.z, text->height, 1.0, 0,
                                  aligned ? text->horizontalAlignment : 0, 0, encodeDxfString(text->text),
                                  "Standard", text->rotation),
                      attributes);
    } else if (const auto* insert = dynamic_cast<const DbBlockReference*>(&entity)) {
        dxf.writeInsert(writer,
                        DL_InsertData(encodeDxfString(insert->blockName), insert->position.x, insert->position.y,
                                      insert->position.z, insert->scaleX, insert->scaleY, 1.0,
                                      insert->rotation * kRadiansToDegrees, 1, 1, 0.0, 0.0),
                        attributes);
    } else {
        return; // dimensions are written by the dimension drawing, not here
    }
    writeXData(writer, entity);
}

bool isSpaceBlock(const std::string& name)
{
    return name == Database::kModelSpace || name == Database::kPaperSpace;
}

} // namespace

std::string dxfText(const Database& database)
{
    DL_Dxf dxf;
    BufferWriter writer;
    dxf.writeHeader(writer);
    writer.dxfString(9, "$INSUNITS");
    writer.dxfInt(70, database.insUnits);
    writer.sectionEnd();

    writer.sectionTables();
    dxf.writeVPort(writer);

    const auto linetypes = database.linetypes();
    writer.tableLinetypes(linetypes != nullptr ? static_cast<int>(linetypes->records().size()) : 0);
    if (linetypes != nullptr) {
        for (const auto& record : linetypes->records()) {
            dxf.writeLinetype(writer, DL_LinetypeData(encodeDxfString(record->getName()), "", 0, 0, 0.0));
        }
    }
    writer.tableEnd();

    const auto layers = database.layers();
    writer.tableLayers(layers != nullptr ? static_cast<int>(layers->records().size()) : 0);
    if (layers != nullptr) {
        for (const auto& record : layers->records()) {
            const auto& layer = static_cast<const LayerTableRecord&>(*record);
            int number = 7;
            int colour24 = -1;
            colourOf(layer.color, number, colour24);
            if (number == 256 || number == 0) {
                number = 7;
            }
            dxf.writeLayer(writer, DL_LayerData(encodeDxfString(layer.getName()), 0),
                           DL_Attributes("", number, colour24, layer.lineWeight,
                                         encodeDxfString(layer.linetypeName)));
        }
    }
    writer.tableEnd();

    writer.tableStyle(1);
    DL_StyleData style("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", "");
    style.bold = false;
    style.italic = false;
    dxf.writeStyle(writer, style);
    writer.tableEnd();

    dxf.writeView(writer);
    dxf.writeUcs(writer);

    const auto applications = database.regApps();
    writer.tableAppid(applications != nullptr ? static_cast<int>(applications->records().size()) : 0);
    if (applications != nullptr) {
        for (const auto& record : applications->records()) {
            dxf.writeAppid(writer, encodeDxfString(record->getName()));
        }
    }
    writer.tableEnd();

    dxf.writeDimStyle(writer, 1.0, 1.0, 1.0, 1.0, 1.0);

    const auto blocks = database.blocks();
    dxf.writeBlockRecord(writer);
    if (blocks != nullptr) {
        for (const auto& record : blocks->records()) {
            if (!isSpaceBlock(record->getName())) {
                dxf.writeBlockRecord(writer, encodeDxfString(record->getName()));
            }
        }
    }
    writer.tableEnd();
    writer.sectionEnd();

    writer.sectionBlocks();
    for (const char* space : {Database::kModelSpace, Database::kPaperSpace}) {
        dxf.writeBlock(writer, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(writer, space);
    }
    if (blocks != nullptr) {
        for (const auto& record : blocks->records()) {
            if (isSpaceBlock(record->getName())) {
                continue;
            }
            const auto& block = static_cast<const BlockTableRecord&>(*record);
            const std::string name = encodeDxfString(block.getName());
            dxf.writeBlock(writer, DL_BlockData(name, 0, block.basePoint.x, block.basePoint.y, block.basePoint.z));
            for (const auto& entity : block.entities()) {
                writeEntity(dxf, writer, *entity);
            }
            dxf.writeEndBlock(writer, name);
        }
    }
    writer.sectionEnd();

    writer.sectionEntities();
    if (blocks != nullptr) {
        if (const auto model = std::dynamic_pointer_cast<BlockTableRecord>(blocks->getAt(Database::kModelSpace))) {
            for (const auto& entity : model->entities()) {
                writeEntity(dxf, writer, *entity);
            }
        }
    }
    writer.sectionEnd();

    dxf.writeObjects(writer);
    dxf.writeObjectsEnd(writer);
    writer.dxfEOF();
    return writer.text();
}

bool writeDxfFile(const Database& database, const std::string& path)
{
    return replaceFileAtomically(path, dxfText(database));
}

// --- Strings -------------------------------------------------------------------------

std::string encodeDxfString(const std::string& text)
{
    const std::string utf8 = toUtf8FromStored(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // Line ends would end the value early.
            out += (c == '\n' || c == '\r') ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        const int length = c >= 0xF0 ? 4 : (c >= 0xE0 ? 3 : 2);
        uint32_t code = c & (length == 4 ? 0x07u : (length == 3 ? 0x0Fu : 0x1Fu));
        for (int k = 1; k < length && i + static_cast<size_t>(k) < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3Fu);
        }
        i += static_cast<size_t>(length);
        if (code > 0xFFFF) {
            code = '?';
            out += '?';
            continue;
        }
        char escape[16];
        std::snprintf(escape, sizeof(escape), "\\U+%04X", static_cast<unsigned>(code));
        out += escape;
    }
    return out;
}

std::string decodeDxfString(const std::string& text)
{
    const std::string utf8 = toUtf8FromStored(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\\' && i + 6 < utf8.size() + 0 && (utf8[i + 1] == 'U' || utf8[i + 1] == 'u') &&
            utf8[i + 2] == '+') {
            uint32_t code = 0;
            const auto result = std::from_chars(utf8.data() + i + 3, utf8.data() + i + 7, code, 16);
            if (result.ec == std::errc() && result.ptr == utf8.data() + i + 7 && code != 0 &&
                (code < 0xD800 || code > 0xDFFF)) {
                appendUtf8(out, code);
                i += 6;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

// --- Reading -----------------------------------------------------------------------------

namespace {

// Group codes whose value is a count the library allocates for, by entity.
bool isCountGroup(const std::string& entity, int code)
{
    if (entity == "LWPOLYLINE") {
        return code == 90;
    }
    if (entity == "SPLINE") {
        return code == 72 || code == 73 || code == 74;
    }
    if (entity == "LEADER") {
        return code == 76;
    }
    if (entity == "HATCH") {
        return code == 91 || code == 93 || code == 95 || code == 96 || code == 97 || code == 98;
    }
    return false;
}

std::string trimmed(const std::string& line)
{
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) {
        --end;
    }
    return line.substr(begin, end - begin);
}

// Checks the group structure before the library reads it: every group code
// is a number, every count fits in what follows it, and the last group is
// the "EOF" marker. Answers the number of entities.
DxfReadProblem checkStructure(const std::string& text, int32_t& entities)
{
    entities = 0;
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.emplace_back(start, end - start);
        start = end + 1;
    }
    // Empty lines after the last group are of no account.
    while (!lines.empty() && trimmed(text.substr(lines.back().first, lines.back().second)).empty()) {
        lines.pop_back();
    }
    if (lines.size() < 2) {
        return DxfReadProblem::notDxf;
    }
    const size_t pairs = lines.size() / 2;
    std::string entity;
    bool sawSection = false;
    for (size_t pair = 0; pair < pairs; ++pair) {
        const auto& codeLine = lines[2 * pair];
        const std::string codeText = trimmed(text.substr(codeLine.first, codeLine.second));
        int code = 0;
        const auto parsed = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (codeText.empty() || parsed.ec != std::errc() || parsed.ptr != codeText.data() + codeText.size() ||
            code < 0 || code > 1071) {
            return pair == 0 ? DxfReadProblem::notDxf : DxfReadProblem::damaged;
        }
        const auto& valueLine = lines[2 * pair + 1];
        const std::string value = trimmed(text.substr(valueLine.first, valueLine.second));
        if (code == 0) {
            entity = value;
            sawSection = sawSection || value == "SECTION";
            ++entities;
        } else if (isCountGroup(entity, code)) {
            long long count = 0;
            const auto number = std::from_chars(value.data(), value.data() + value.size(), count);
            // Each counted item takes at least one further group.
            const long long remaining = static_cast<long long>(pairs - pair - 1);
            if (number.ec != std::errc() || count < 0 || count > remaining) {
                return DxfReadProblem::damaged;
            }
        }
    }
    if (!sawSection) {
        return DxfReadProblem::notDxf;
    }
    const std::string lastCode = trimmed(text.substr(lines[lines.size() - 2].first, lines[lines.size() - 2].second));
    const std::string lastValue = trimmed(text.substr(lines.back().first, lines.back().second));
    if (lines.size() % 2 != 0 || lastCode != "0" || lastValue != "EOF") {
        return DxfReadProblem::truncated;
    }
    return DxfReadProblem::none;
}

Color colourFrom(const DL_Attributes& attributes)
{
    Color colour;
    const int number = attributes.getColor();
    const int colour24 = attributes.getColor24();
    if (colour24 >= 0) {
        colour.setRGB(static_cast<uint8_t>((colour24 >> 16) & 0xFF), static_cast<uint8_t>((colour24 >> 8) & 0xFF),
                      static_cast<uint8_t>(colour24 & 0xFF));
    } else if (number == 0) {
        colour.setColorMethod(ColorMethod::ByBlock);
    } else if (number >= 1 && number <= 255) {
        colour.setColorIndex(static_cast<int16_t>(number));
    } else if (number < 0 && number >= -255) {
        // A negative colour number marks a layer that is off.
        colour.setColorIndex(static_cast<int16_t>(-number));
    } else {
        colour.setColorMethod(ColorMethod::ByLayer);
    }
    return colour;
}

int16_t clampedLineWeight(int weight)
{
    return static_cast<int16_t>(weight < -3 ? -3 : (weight > 211 ? 211 : weight));
}

// Takes what the library reads into the database.
class DatabaseBuilder : public DL_CreationAdapter {
public:
    DatabaseBuilder(Database& database, int32_t entityBound) : mDatabase(database), mEntityBound(entityBound)
    {
        mBlock = modelSpace();
    }

    int32_t entities() const { return mEntities; }
    int32_t skipped() const { return mSkipped; }

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$INSUNITS") {
            mDatabase.insUnits = value;
        }
    }

    void addLayer(const DL_LayerData& data) override
    {
        dropXData();
        const std::string name = decodeDxfString(data.name);
        if (name.empty()) {
            return;
        }
        auto record = std::make_shared<LayerTableRecord>();
        record->setName(name);
        record->color = colourFrom(attributes);
        if (record->color.method() != ColorMethod::ByAci && record->color.method() != ColorMethod::ByColor) {
            record->color.setColorIndex(7);
        }
        record->lineWeight = clampedLineWeight(attributes.getWidth());
        mDatabase.layers()->add(record);
    }

    void addLinetype(const DL_LinetypeData& data) override
    {
        dropXData();
        const std::string name = decodeDxfString(data.name);
        if (!name.empty() && mDatabase.linetypes()->getAt(name) == nullptr) {
            auto record = std::make_shared<LinetypeTableRecord>();
            record->setName(name);
            mDatabase.linetypes()->add(record);
        }
    }

    void addBlock(const DL_BlockData& data) override
    {
        dropXData();
        const std::string name = decodeDxfString(data.name);
        std::shared_ptr<BlockTableRecord> block =
            std::dynamic_pointer_cast<BlockTableRecord>(mDatabase.blocks()->getAt(name));
        if (block == nullptr) {
            block = std::make_shared<BlockTableRecord>();
            block->setName(name);
            mDatabase.blocks()->add(block);
        }
        block->basePoint = {data.bpx, data.bpy, data.bpz};
        // The space blocks' own contents are the entities section's.
        mBlock = (name == Database::kModelSpace || name == Database::kPaperSpace) ? nullptr : block;
    }

    void endBlock() override
    {
        dropXData();
        mBlock = modelSpace();
    }

    void addLine(const DL_LineData& data) override
    {
        auto line = std::make_shared<DbLine>();
        line->start = {data.x1, data.y1, data.z1};
        line->end = {data.x2, data.y2, data.z2};
        take(line);
    }

    void addArc(const DL_ArcData& data) override
    {
        auto arc = std::make_shared<DbArc>();
        arc->center = {data.cx, data.cy, data.cz};
        arc->radius = data.radius;
        arc->startAngle = data.angle1 / kRadiansToDegrees;
        arc->endAngle = data.angle2 / kRadiansToDegrees;
        take(arc);
    }

    void addCircle(const DL_CircleData& data) override
    {
        auto circle = std::make_shared<DbCircle>();
        circle->center = {data.cx, data.cy, data.cz};
        circle->radius = data.radius;
        take(circle);
    }

    void addPolyline(const DL_PolylineData& data) override
    {
        auto outline = std::make_shared<DbPolyline>();
        outline->closed = (data.flags & 1) != 0;
        outline->elevation = data.elevation;
        // The count was checked against the file before the library read it.
        if (data.number <= static_cast<unsigned>(mEntityBound)) {
            outline->vertices.reserve(data.number);
        }
        // Held here as well: a polyline the drawing does not take (one in
        // paper space) still receives its vertices.
        mPolyline = outline;
        take(outline);
    }

    void addVertex(const DL_VertexData& data) override
    {
        if (mPolyline != nullptr) {
            mPolyline->vertices.push_back({data.x, data.y, data.bulge});
        }
    }

    void endSequence() override { mPolyline.reset(); }

    void addText(const DL_TextData& data) override
    {
        auto text = std::make_shared<DbText>();
        const bool aligned = data.hJustification != 0 || data.vJustification != 0;
        text->position = aligned ? Point3{data.apx, data.apy, data.apz} : Point3{data.ipx, data.ipy, data.ipz};
        text->height = data.height;
        text->rotation = data.angle;
        text->horizontalAlignment = (data.hJustification == 1 || data.hJustification == 2) ? data.hJustification : 0;
        text->text = decodeDxfString(data.text);
        take(text);
    }

    void addInsert(const DL_InsertData& data) override
    {
        auto insert = std::make_shared<DbBlockReference>();
        insert->blockName = decodeDxfString(data.name);
        insert->position = {data.ipx, data.ipy, data.ipz};
        insert->scaleX = data.sx;
        insert->scaleY = data.sy;
        insert->rotation = data.angle / kRadiansToDegrees;
        take(insert);
    }

    // Everything else the library reads is passed over.
    void passOver()
    {
        dropXData();
        ++mSkipped;
    }
    void addPoint(const DL_PointData&) override { passOver(); }
    void addEllipse(const DL_EllipseData&) override { passOver(); }
    void addSpline(const DL_SplineData&) override { passOver(); }
    void addMText(const DL_MTextData&) override { passOver(); }
    void addSolid(const DL_SolidData&) override { passOver(); }
    void addTrace(const DL_TraceData&) override { passOver(); }
    void add3dFace(const DL_3dFaceData&) override { passOver(); }
    void addHatch(const DL_HatchData&) override { passOver(); }
    void addLeader(const DL_LeaderData&) override { passOver(); }
    void addXLine(const DL_XLineData&) override { passOver(); }
    void addRay(const DL_RayData&) override { passOver(); }

    // The library hands over an entity's extended data before the entity
    // itself: the chains wait for the next entity taken in.
    void addXDataApp(const std::string& application) override
    {
        auto chain = ResBuf::newRb(1001);
        chain->setString(decodeDxfString(application));
        mPendingXData.push_back({chain, chain});
    }
    void addXDataString(int code, const std::string& value) override
    {
        auto buffer = ResBuf::newRb(static_cast<int16_t>(code));
        buffer->setString(decodeDxfString(value));
        appendXData(buffer);
    }
    void addXDataInt(int code, int value) override
    {
        auto buffer = ResBuf::newRb(static_cast<int16_t>(code));
        buffer->setInt16(static_cast<int16_t>(value));
        appendXData(buffer);
    }

private:
    std::shared_ptr<BlockTableRecord> modelSpace() const
    {
        return std::dynamic_pointer_cast<BlockTableRecord>(mDatabase.getModelSpaceId());
    }

    std::shared_ptr<LayerTableRecord> layerNamed(const std::string& name)
    {
        const std::string layerName = name.empty() ? std::string("0") : decodeDxfString(name);
        auto record = std::dynamic_pointer_cast<LayerTableRecord>(mDatabase.layers()->getAt(layerName));
        if (record == nullptr) {
            record = std::make_shared<LayerTableRecord>();
            record->setName(layerName);
            mDatabase.layers()->add(record);
        }
        return record;
    }

    void take(const std::shared_ptr<DbEntity>& entity)
    {
        const std::vector<PendingChain> chains = std::move(mPendingXData);
        mPendingXData.clear();
        if (attributes.isInPaperSpace() || mBlock == nullptr) {
            ++mSkipped;
            return;
        }
        for (const PendingChain& chain : chains) {
            // Every application of extended data is registered in the file;
            // the library reports no registration table, so the chains name them.
            mDatabase.newRegApp(chain.first->getString());
            entity->setXData(chain.first);
        }
        entity->setLayer(layerNamed(attributes.getLayer()), true);
        entity->setColor(colourFrom(attributes), true);
        entity->setLineWeight(clampedLineWeight(attributes.getWidth()), true);
        mBlock->appendOdDbEntity(entity);
        ++mEntities;
    }

    void appendXData(const std::shared_ptr<ResBuf>& buffer)
    {
        if (!mPendingXData.empty()) {
            mPendingXData.back().last->setNext(buffer);
            mPendingXData.back().last = buffer;
        }
    }

    // Chains of records and of entities passed over belong to nothing taken.
    void dropXData() { mPendingXData.clear(); }

    struct PendingChain {
        std::shared_ptr<ResBuf> first;
        std::shared_ptr<ResBuf> last;
    };

    Database& mDatabase;
    int32_t mEntityBound;
    std::shared_ptr<BlockTableRecord> mBlock;
    std::shared_ptr<DbPolyline> mPolyline;
    std::vector<PendingChain> mPendingXData;
    int32_t mEntities = 0;
    int32_t mSkipped = 0;
};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

DxfReadResult readDxfText(const std::string& text, Database& into)
{
    DxfReadResult result;
    if (text.size() > kMaxDxfFileBytes) {
        result.problem = DxfReadProblem::tooLarge;
        return result;
    }
    if (startsWith(text, "AutoCAD Binary DXF")) {
        result.problem = DxfReadProblem::binary;
        return result;
    }
    if (startsWith(text, "AC10") || startsWith(text, "AC1.") || startsWith(text, "AC2")) {
        result.problem = DxfReadProblem::dwg;
        return result;
    }
    int32_t groups = 0;
    result.problem = checkStructure(text, groups);
    if (!result.ok()) {
        return result;
    }
    // The library reads into a database of its own first, so that a file it
    // gives up on leaves the target as it was.
    Database read(true, false);
    DatabaseBuilder builder(read, groups);
    std::istringstream stream(text);
    DL_Dxf dxf;
    try {
        if (!dxf.in(stream, &builder)) {
            result.problem = DxfReadProblem::notDxf;
            return result;
        }
    } catch (const std::exception&) {
        // The library throws on some values it cannot take apart (a comment
        // naming it without its version): the file is damaged, and the
        // drawing it was read into is dropped.
        result.problem = DxfReadProblem::damaged;
        return result;
    }
    // Records and entities of the file go into the target; the target keeps
    // its own space blocks and takes the model space entities into its own.
    auto copyTable = [&into](const std::shared_ptr<SymbolTable>& from, const std::shared_ptr<SymbolTable>& to) {
        if (from == nullptr || to == nullptr) {
            return;
        }
        for (const auto& record : from->records()) {
            const std::string& name = record->getName();
            if (name == Database::kModelSpace || name == Database::kPaperSpace) {
                continue;
            }
            to->add(record);
            if (const auto block = std::dynamic_pointer_cast<BlockTableRecord>(record)) {
                for (const auto& entity : block->entities()) {
                    entity->setDatabase(&into);
                }
            }
        }
    };
    copyTable(read.layers(), into.layers());
    copyTable(read.linetypes(), into.linetypes());
    copyTable(read.regApps(), into.regApps());
    copyTable(read.blocks(), into.blocks());
    auto targetModel = std::dynamic_pointer_cast<BlockTableRecord>(into.getModelSpaceId());
    if (targetModel == nullptr && into.blocks() != nullptr) {
        targetModel = std::make_shared<BlockTableRecord>();
        targetModel->setName(Database::kModelSpace);
        into.blocks()->add(targetModel);
    }
    const auto readModel = std::dynamic_pointer_cast<BlockTableRecord>(read.getModelSpaceId());
    if (targetModel != nullptr && readModel != nullptr) {
        for (const auto& entity : readModel->entities()) {
            targetModel->appendOdDbEntity(entity);
        }
    }
    into.insUnits = read.insUnits;
    result.entities = builder.entities();
    result.skipped = builder.skipped();
    return result;
}

DxfReadResult readDxfFile(const std::string& path, Database& into)
{
    DxfReadResult result;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.problem = DxfReadProblem::unreadable;
        return result;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) {
        result.problem = DxfReadProblem::unreadable;
        return result;
    }
    if (static_cast<uint64_t>(size) > kMaxDxfFileBytes) {
        result.problem = DxfReadProblem::tooLarge;
        return result;
    }
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !file.read(text.data(), size)) {
        result.problem = DxfReadProblem::unreadable;
        return result;
    }
    return readDxfText(text, into);
}

} // namespace host::drawdb
