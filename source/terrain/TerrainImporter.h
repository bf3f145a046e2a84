#pragma once
// Surveyed elevation points read from a text file: one point per line in one
// of twelve column layouts, filtered by every n-th point and by ranges,
// moved to an origin and scaled by units, and placed into a plan as
// elevation points, with a rectangular terrain round them when asked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class plan;

namespace TerrainSpace {

class ElevationPoint;
class Terrain;

// After new elevation points (and perhaps a new terrain) were added to the
// plan: a new terrain becomes the plan's when it has none yet, and every
// point joins the plan's terrain.
void joinTerrainData(plan& target, Terrain* madeTerrain, const std::vector<ElevationPoint*>& points);

struct ImportedPoint {
    int32_t number = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::string description;
};

// A column layout of a point file: the name's string id, whether commas
// separate the fields, and which fields come.
struct PointFileLayout {
    int nameId = 0;
    bool commaSeparated = false;
    bool hasNumber = false;
    bool hasDescription = false;
    bool yFirst = false;
};

// The twelve layouts in the order the import lists them.
const std::array<PointFileLayout, 12>& pointFileLayouts();

class TerrainImporter {
public:
    // readFile's answer for a file that cannot be opened (reported).
    static constexpr int32_t kOpenFailed = -1;
    // A line longer than this, or a file of more points, stops the reading
    // at that line: the file is no point file the program can take.
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxPoints = 1000000;

    TerrainImporter() = default;
    virtual ~TerrainImporter();

    // Reads the file in the layout given, replacing the records: 0 when every
    // line was read, else the number (from 1) of the line that could not be
    // read, the records before it kept; kOpenFailed, reported with the path,
    // when the file cannot be opened.
    int32_t readFile(const std::string& path, bool commaSeparated, bool hasNumber, bool hasDescription, bool yFirst);
    int32_t readFile(const std::string& path, const PointFileLayout& layout)
    {
        return readFile(path, layout.commaSeparated, layout.hasNumber, layout.hasDescription, layout.yFirst);
    }
    const std::vector<ImportedPoint>& getRecords() const { return mRecords; }
    int32_t getLineCount() const { return mLineCount; }

    // Every n-th record is taken (1 takes all). 0 is refused (false) and the
    // setting kept.
    bool setEveryN(uint32_t every);
    uint32_t getEveryN() const { return mEveryN; }
    // Bounds on the values as read, inclusive; turns the range filter on.
    void setRanges(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
    // The origin of the file's coordinates, the units of x, y and z (each
    // value times its unit in model units; an unknown unit keeps the value
    // itself) and the turn of the file's axes in degrees.
    void setTransform(double originX, double originY, const std::string& xUnit, const std::string& yUnit,
                      const std::string& zUnit, double xValue, double yValue, double zValue, double angleDegrees);

    // Whether the record of the index (from 0 over all records) is taken;
    // when it is, the record becomes its point in model units.
    bool acceptAndTransform(ImportedPoint& record, size_t index) const;

    struct Bounds {
        size_t count = 0;
        double xMin = 0.0;
        double xMax = 0.0;
        double yMin = 0.0;
        double yMax = 0.0;
        double zMin = 0.0;
        double zMax = 0.0;
    };
    // The taken records' count and the ranges of their converted values.
    Bounds getBounds() const;

    // Places an elevation point for every taken record into the plan and,
    // when asked and the plan has no terrain yet, a terrain whose perimeter
    // is the box round them. Answers the number of points placed.
    size_t importInto(plan& target, bool makePerimeter) const;

private:
    std::vector<ImportedPoint> mRecords;
    int32_t mLineCount = 0;
    uint32_t mEveryN = 1;
    bool mRangeFilter = false;
    double mXMin = 0.0;
    double mXMax = 0.0;
    double mYMin = 0.0;
    double mYMax = 0.0;
    double mZMin = 0.0;
    double mZMax = 0.0;
    double mOriginX = 0.0;
    double mOriginY = 0.0;
    double mXFactor = 1.0;
    double mYFactor = 1.0;
    double mZFactor = 1.0;
    double mSine = 0.0;
    double mCosine = 1.0;
};

} // namespace TerrainSpace
