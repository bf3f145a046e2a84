#pragma once
// What a GPS import works with: the way points, routes and tracks of a GPX
// file (one GPS unit each), the rows that say how each unit is imported,
// the reading of a file into units, and the conversion of GPS positions into
// plan coordinates round an origin.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location3.h"

namespace GPXNamespace {
class wptType;
class rteType;
class trkType;
} // namespace GPXNamespace

class GPSUnit {
public:
    virtual ~GPSUnit();
    // The unit's name in the file; empty when it has none.
    virtual const std::string& getName() const = 0;
    virtual void setName(const std::string& name) = 0;
    // The text the import lists the unit by.
    virtual std::string getDescription() const = 0;
};

class WayPoint : public GPSUnit {
public:
    explicit WayPoint(const GPXNamespace::wptType& point);
    // A point of no file at a latitude and longitude (degrees).
    WayPoint(double latitude, double longitude);
    ~WayPoint() override;
    WayPoint(const WayPoint&) = delete;
    WayPoint& operator=(const WayPoint&) = delete;

    const std::string& getName() const override;
    void setName(const std::string& name) override;
    // The name, then ": (" latitude "," longitude ")".
    std::string getDescription() const override;

    double getLatitude() const;
    double getLongitude() const;
    bool hasElevation() const;
    // The height in metres; 0 without one.
    double getElevation() const;

private:
    std::unique_ptr<GPXNamespace::wptType> mPoint;
};

using WayPointList = std::vector<std::unique_ptr<WayPoint>>;

class Route : public GPSUnit {
public:
    explicit Route(const GPXNamespace::rteType& route);
    ~Route() override;
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;

    const std::string& getName() const override;
    void setName(const std::string& name) override;
    std::string getDescription() const override;
    // Copies of its points in order.
    WayPointList getPoints() const;
    size_t getPointCount() const;

private:
    std::unique_ptr<GPXNamespace::rteType> mRoute;
};

class Track : public GPSUnit {
public:
    explicit Track(const GPXNamespace::trkType& track);
    ~Track() override;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    const std::string& getName() const override;
    void setName(const std::string& name) override;
    std::string getDescription() const override;
    // Copies of the points of every segment, segments in order.
    WayPointList getPoints() const;
    size_t getPointCount() const;

private:
    std::unique_ptr<GPXNamespace::trkType> mTrack;
};

// What a unit is imported as.
enum GPSImportKind : int32_t {
    kGPSElevationPoint = 0,
    kGPSMarker = 1,
    kGPSPolyline = 2,
    kGPSTerrainPerimeter = 3,
};
// The kind's name as the import lists it; empty for no kind.
std::string getGPSImportKindName(int32_t kind);

struct GPSImportRow {
    bool checked = false;
    bool canBePerimeter = false;
    int32_t importKind = kGPSElevationPoint;
    std::shared_ptr<GPSUnit> unit;
};

// The outcome of reading a GPX file.
enum class GPXReadResult {
    // Units were read.
    kRead,
    // Not a GPX 1.1 file, damaged, cut off, or holding no way point and no
    // route or track with points.
    kUnreadable,
    // A GPX 1.0 file, which the import does not read.
    kOldVersion,
};

struct GPXFileContents {
    // Way points, then routes, then tracks, each in file order.
    std::vector<std::shared_ptr<GPSUnit>> units;
    // Parts in namespaces of their own (extensions) were passed over.
    bool extensionsSkipped = false;
};

// Reads the GPX 1.1 file, validated against the schema file: no DTD, no
// entity and no schema of the file's own is taken. On kRead the contents are
// replaced; otherwise they stay as they were.
GPXReadResult readGPXFile(const std::string& path, const std::string& schemaPath, GPXFileContents& contents);

// The position of a GPS point in plan coordinates: east and north of the
// origin (latitude and longitude in degrees, height 0) turned counter-
// clockwise by the north rotation (degrees) and up, each in model length
// units.
Location3 gpsToPlanPoint(double latitude, double longitude, double height, double originLatitude,
                         double originLongitude, double northRotation);
