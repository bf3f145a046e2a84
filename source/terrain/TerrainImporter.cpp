/*
 * Turns a text file of surveyed points into elevation points of a plan. Reading keeps the values
 * exactly as the file gives them; sampling, range filter, origin, units and turn are settings
 * applied later to copies, by one shared step. The bounds and the import both go through that
 * step, so a perimeter made from the bounds fits the points placed. Settings may change between
 * calls without reading the file again, but they must be set before the bounds or the import are
 * asked for.
 */
#include "terrain/TerrainImporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>

#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

constexpr int kCannotOpenFile = 272015536;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

bool isBlank(const std::string& line)
{
    // An empty line counts as blank, since all_of is true for an empty range. The unsigned char
    // matters: isspace is undefined for negative values.
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// After a field of a comma-separated line: optional white space and one
// comma.
bool readComma(std::istream& in)
{
    in >> std::ws;
    // At the end of the line get() answers eof, so a missing comma fails like a wrong character.
    return in.get() == ',';
}

// One point of a line in the layout; false when a field cannot be read.
bool parsePointLine(const std::string& line, bool commaSeparated, bool hasNumber, bool hasDescription, bool yFirst,
                    ImportedPoint& point)
{
    std::istringstream in(line);
    // The classic locale keeps the point as decimal sign and stops digit grouping from swallowing
    // the commas between fields.
    in.imbue(std::locale::classic());
    // Without commas there is nothing to check, because the next >> skips the white space itself.
    const auto separator = [&] { return !commaSeparated || readComma(in); };
    if (hasNumber && (!(in >> point.number) || !separator())) {
        return false;
    }
    double first = 0.0;
    double second = 0.0;
    if (!(in >> first) || !separator() || !(in >> second) || !separator() || !(in >> point.z)) {
        return false;
    }
    // With a number and y first, "7,10,20,3.5" gives number 7, y 10, x 20 and z 3.5.
    point.x = yFirst ? second : first;
    point.y = yFirst ? first : second;
    // Text after z is ignored in a layout without a description.
    if (!hasDescription) {
        return true;
    }
    if (!separator()) {
        return false;
    }
    in >> std::ws;
    // The description is the rest of the line, commas included. When nothing is left it stays
    // empty, and the line is refused.
    std::getline(in, point.description);
    return !point.description.empty();
}

// The factor of a value in the named unit to model length units; the value
// itself when the unit is unknown.
double unitFactor(const std::string& unit, double value)
{
    unitConv& units = getUnitConv();
    // The fallback for an unknown unit: a value of 2 then gives the factor 2.
    double converted = value;
    if (!units.convert(unit, units.modelLengthUnit(), value, &converted)) {
        return value;
    }
    return converted;
}

} // namespace

const std::array<PointFileLayout, 12>& pointFileLayouts()
{
    // Rows come in pairs, with commas and without; the last six repeat the first six with y before
    // x.
    static const std::array<PointFileLayout, 12> layouts = {{
        {6730, true, false, false, false},
        {6731, false, false, false, false},
        {6732, true, true, false, false},
        {6733, false, true, false, false},
        {6734, true, true, true, false},
        {6735, false, true, true, false},
        {6736, true, false, false, true},
        {6737, false, false, false, true},
        {6738, true, true, false, true},
        {6739, false, true, false, true},
        {6740, true, true, true, true},
        {6741, false, true, true, true},
    }};
    return layouts;
}

TerrainImporter::~TerrainImporter() = default;

int32_t TerrainImporter::readFile(const std::string& path, bool commaSeparated, bool hasNumber, bool hasDescription,
                                  bool yFirst)
{
    // Cleared before the file is opened, so a failed open leaves no records of an earlier file.
    mRecords.clear();
    mLineCount = 0;
    // Binary mode leaves carriage returns in the text on every platform; they are stripped below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kCannotOpenFile, nullptr, {}, {path});
        return kOpenFailed;
    }
    // One more than the longest line taken, and its terminating zero.
    std::vector<char> buffer(kMaxLineLength + 2);
    while (in.peek() != std::char_traits<char>::eof()) {
        ++mLineCount;
        in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // getline sets the fail bit when the buffer fills before a line end. The eof test excludes
        // a last line without a line end.
        if (in.fail() && !in.eof()) {
            // The line does not fit: no point file holds such lines.
            return mLineCount;
        }
        // gcount includes the line end getline took out but did not store; a last line ended by
        // the end of the file has none.
        size_t length = static_cast<size_t>(in.gcount());
        if (!in.eof() && length > 0) {
            --length; // the line end
        }
        std::string line(buffer.data(), length);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The buffer has room for 4096 characters and a carriage return, so a line of 4097 other
        // characters gets this far and is refused here.
        if (line.size() > kMaxLineLength) {
            return mLineCount;
        }
        if (isBlank(line)) {
            continue;
        }
        ImportedPoint point;
        if (mRecords.size() >= kMaxPoints ||
            !parsePointLine(line, commaSeparated, hasNumber, hasDescription, yFirst, point)) {
            return mLineCount;
        }
        mRecords.push_back(std::move(point));
    }
    // A read error can end the loop just as the end of the file does; the bad bit tells them
    // apart.
    if (in.bad()) {
        return mLineCount;
    }
    return 0;
}

bool TerrainImporter::setEveryN(uint32_t every)
{
    // The step is a divisor in acceptAndTransform, so it must never become 0.
    if (every == 0) {
        return false;
    }
    mEveryN = every;
    return true;
}

// A minimum above its maximum makes the filter refuse every record.
void TerrainImporter::setRanges(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax)
{
    mXMin = xMin;
    mXMax = xMax;
    mYMin = yMin;
    mYMax = yMax;
    mZMin = zMin;
    mZMax = zMax;
    mRangeFilter = true;
}

void TerrainImporter::setTransform(double originX, double originY, const std::string& xUnit, const std::string& yUnit,
                                   const std::string& zUnit, double xValue, double yValue, double zValue,
                                   double angleDegrees)
{
    mOriginX = originX;
    mOriginY = originY;
    mXFactor = unitFactor(xUnit, xValue);
    mYFactor = unitFactor(yUnit, yValue);
    mZFactor = unitFactor(zUnit, zValue);
    // Kept as sine and cosine so that the angle is worked out once, not for each record.
    mSine = std::sin(angleDegrees * kDegreesToRadians);
    mCosine = std::cos(angleDegrees * kDegreesToRadians);
}

bool TerrainImporter::acceptAndTransform(ImportedPoint& record, size_t index) const
{
    // The index runs over all records, also those the ranges refuse: a step of 3 tries records 0,
    // 3, 6 and so on.
    if (index % mEveryN != 0) {
        return false;
    }
    if (mRangeFilter && (record.x < mXMin || record.x > mXMax || record.y < mYMin || record.y > mYMax ||
                         record.z < mZMin || record.z > mZMax)) {
        return false;
    }
    // Origin first, then units, then the turn. With origin (100, 200), factors 2 and 90 degrees,
    // (103, 200) becomes (6, 0) and then (0, 6). The locals keep the unturned x for the second
    // formula.
    const double x = (record.x - mOriginX) * mXFactor;
    const double y = (record.y - mOriginY) * mYFactor;
    // Counter-clockwise by the angle.
    record.x = x * mCosine - y * mSine;
    record.y = x * mSine + y * mCosine;
    record.z *= mZFactor;
    return true;
}

TerrainImporter::Bounds TerrainImporter::getBounds() const
{
    Bounds bounds;
    for (size_t index = 0; index < mRecords.size(); ++index) {
        ImportedPoint point = mRecords[index];
        if (!acceptAndTransform(point, index)) {
            continue;
        }
        // The first taken point starts the ranges; starting from the zeros would pull the box to
        // the origin. A count of 0 marks the ranges as meaningless.
        if (bounds.count == 0) {
            bounds.xMin = bounds.xMax = point.x;
            bounds.yMin = bounds.yMax = point.y;
            bounds.zMin = bounds.zMax = point.z;
        } else {
            bounds.xMin = std::min(bounds.xMin, point.x);
            bounds.xMax = std::max(bounds.xMax, point.x);
            bounds.yMin = std::min(bounds.yMin, point.y);
            bounds.yMax = std::max(bounds.yMax, point.y);
            bounds.zMin = std::min(bounds.zMin, point.z);
            bounds.zMax = std::max(bounds.zMax, point.z);
        }
        ++bounds.count;
    }
    return bounds;
}

void joinTerrainData(plan& target, Terrain* madeTerrain, const std::vector<ElevationPoint*>& points)
{
    // The plan's own terrain wins over the made one. With neither, the points stay in the plan
    // without joining a terrain.
    Terrain* terrain = target.getOwnTerrain();
    if (terrain == nullptr && madeTerrain != nullptr) {
        if (genPlanInfo* info = target.getGenInfo()) {
            info->setTerrain(madeTerrain);
        }
        terrain = madeTerrain;
    }
    if (terrain == nullptr) {
        return;
    }
    for (ElevationPoint* point : points) {
        terrain->addElevationPoint(*point);
    }
}

size_t TerrainImporter::importInto(plan& target, bool makePerimeter) const
{
    std::vector<ElevationPoint*> placed;
    for (size_t index = 0; index < mRecords.size(); ++index) {
        // A copy, because acceptAndTransform overwrites its argument; the records stay as read and
        // can be imported again.
        ImportedPoint record = mRecords[index];
        if (!acceptAndTransform(record, index)) {
            continue;
        }
        auto* point = new ElevationPoint(target.getDocument(), 0);
        point->setCentre(Location2(record.x, record.y));
        point->setElevation(record.z);
        target.addObject(point);
        placed.push_back(point);
    }
    // A plan has one terrain: the points join the one it has.
    Terrain* made = nullptr;
    // With at least one point placed, the bounds below hold real ranges.
    if (!placed.empty() && makePerimeter && target.getOwnTerrain() == nullptr) {
        const Bounds box = getBounds();
        auto terrain = std::make_unique<Terrain>();
        // The corners go round the box in order: ranges 0 to 10 and 0 to 5 give (0, 0), (0, 5),
        // (10, 5), (10, 0).
        terrain->setFromPoints({{box.xMin, box.yMin}, {box.xMin, box.yMax}, {box.xMax, box.yMax}, {box.xMax, box.yMin}},
                               false, true);
        terrain->setClosed(true);
        made = terrain.release();
        made->initForPlan(&target, &target);
        target.addObject(made);
    }
    // Runs after the points and any new terrain are in the plan; made is null when no terrain was
    // built.
    joinTerrainData(target, made, placed);
    return placed.size();
}

} // namespace TerrainSpace
