/*
 * Reads GPX 1.1 files into way point, route and track units, and turns geographic positions into
 * plan coordinates. The reader parses a file twice, first without validation to learn its version
 * and then against the schema, and copies each element it keeps into a unit that owns it, so units
 * outlive the parsed document. Routes and tracks hand out their points as new WayPoint objects.
 * The position conversion stands apart from the reading: it goes through earth-centred coordinates
 * to east, north and up at an origin, then to model units.
 */
#include "terrain/GPSImport.h"

#include <cmath>
#include <sstream>

#include <xercesc/dom/DOM.hpp>

#include "foundation/Units.h"
#include "gpx.hxx"
#include "host/ValidatedXml.h"
#include "shell/StringTable.h"

namespace {

constexpr int kElevationPointKindText = 10221;
constexpr const char* kGPX11Namespace = "http://www.topografix.com/GPX/1/1";
constexpr const char* kGPX10Namespace = "http://www.topografix.com/GPX/1/0";
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// The unit names of metres and of the model lengths of imperial and metric
// documents.
constexpr int kMetreUnitName = 4;
constexpr int kInchUnitName = 0;
constexpr int kCentimetreUnitName = 2;

const std::string& emptyName()
{
    // Static, because callers get a reference that must stay valid after the return.
    static const std::string empty;
    return empty;
}

template <class Element>
const std::string& gpxNameOf(const Element& element)
{
    // The cast gives both branches the same type, so the result refers to the stored name;
    // otherwise the expression could make a temporary and the reference would dangle.
    return element.name().present() ? static_cast<const std::string&>(*element.name()) : emptyName();
}

// A number as the standard stream writes a double: six significant digits,
// no trailing zeros.
std::string streamed(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string firstPointDescription(const std::string& name, const WayPointList& points, const char* emptyText)
{
    if (points.empty()) {
        // The empty text brings its own colon, so a route named Loop reads "Loop: No points in the
        // route".
        return name + emptyText;
    }
    return name + ": First Point is: " + points.front()->getDescription();
}

std::string transcoded(const XMLCh* text)
{
    if (text == nullptr) {
        return {};
    }
    char* bytes = xercesc::XMLString::transcode(text);
    std::string result = bytes != nullptr ? bytes : "";
    // The buffer was allocated by Xerces and has to go back through its own release.
    xercesc::XMLString::release(&bytes);
    return result;
}

// Whether any element below the root lies in a namespace other than GPX 1.1.
bool hasForeignElements(const xercesc::DOMElement& root)
{
    for (const xercesc::DOMElement* child = root.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        // An element without a namespace transcodes to an empty string and so counts as foreign.
        // The search goes depth first and stops at the first match; the root itself is not tested.
        if (transcoded(child->getNamespaceURI()) != kGPX11Namespace || hasForeignElements(*child)) {
            return true;
        }
    }
    return false;
}

} // namespace

GPSUnit::~GPSUnit() = default;

// --- Way points ------------------------------------------------------------------

WayPoint::WayPoint(const GPXNamespace::wptType& point) : mPoint(std::make_unique<GPXNamespace::wptType>(point)) {}

// Such a point has neither name nor elevation until one is set, so getName gives an empty string
// and getElevation 0.
WayPoint::WayPoint(double latitude, double longitude)
    : mPoint(std::make_unique<GPXNamespace::wptType>(GPXNamespace::latitudeType(latitude),
                                                     GPXNamespace::longitudeType(longitude)))
{
}

// The header only forward-declares wptType, and unique_ptr needs the complete type to delete it,
// so the destructor is defined here. The same holds for Route and Track.
WayPoint::~WayPoint() = default;

const std::string& WayPoint::getName() const
{
    return gpxNameOf(*mPoint);
}

void WayPoint::setName(const std::string& name)
{
    mPoint->name(name);
}

std::string WayPoint::getDescription() const
{
    // Coordinates are shortened for display: 47.123456 appears as 47.1235. Calculations should use
    // getLatitude and getLongitude.
    return getName() + ": (" + streamed(getLatitude()) + "," + streamed(getLongitude()) + ")";
}

double WayPoint::getLatitude() const
{
    return mPoint->lat();
}

double WayPoint::getLongitude() const
{
    return mPoint->lon();
}

bool WayPoint::hasElevation() const
{
    return mPoint->ele().present();
}

double WayPoint::getElevation() const
{
    // A missing height and a real height of 0 look alike here; hasElevation tells them apart.
    return hasElevation() ? static_cast<double>(*mPoint->ele()) : 0.0;
}

// --- Routes and tracks -----------------------------------------------------------

Route::Route(const GPXNamespace::rteType& route) : mRoute(std::make_unique<GPXNamespace::rteType>(route)) {}

Route::~Route() = default;

const std::string& Route::getName() const
{
    return gpxNameOf(*mRoute);
}

void Route::setName(const std::string& name)
{
    mRoute->name(name);
}

std::string Route::getDescription() const
{
    return firstPointDescription(getName(), getPoints(), ": No points in the route");
}

// Each call builds new points that the caller owns, so renaming one leaves the route unchanged.
// getPointCount gives the number without copying.
WayPointList Route::getPoints() const
{
    WayPointList points;
    for (const GPXNamespace::wptType& point : mRoute->rtept()) {
        points.push_back(std::make_unique<WayPoint>(point));
    }
    return points;
}

size_t Route::getPointCount() const
{
    return mRoute->rtept().size();
}

Track::Track(const GPXNamespace::trkType& track) : mTrack(std::make_unique<GPXNamespace::trkType>(track)) {}

Track::~Track() = default;

const std::string& Track::getName() const
{
    return gpxNameOf(*mTrack);
}

void Track::setName(const std::string& name)
{
    mTrack->name(name);
}

std::string Track::getDescription() const
{
    return firstPointDescription(getName(), getPoints(), ": No points in the track");
}

WayPointList Track::getPoints() const
{
    WayPointList points;
    // Segment breaks are lost: segments of 3 and 2 points become one list of 5.
    for (const GPXNamespace::trksegType& segment : mTrack->trkseg()) {
        for (const GPXNamespace::wptType& point : segment.trkpt()) {
            points.push_back(std::make_unique<WayPoint>(point));
        }
    }
    return points;
}

size_t Track::getPointCount() const
{
    size_t count = 0;
    for (const GPXNamespace::trksegType& segment : mTrack->trkseg()) {
        count += segment.trkpt().size();
    }
    return count;
}

std::string getGPSImportKindName(int32_t kind)
{
    if (kind < kGPSElevationPoint || kind > kGPSTerrainPerimeter) {
        return {};
    }
    // The names have consecutive string ids in the order of the enumeration, so kGPSPolyline (2)
    // loads 10223. Reordering the kinds means reordering the strings.
    return loadResourceString(kElevationPointKindText + kind);
}

// --- Reading a file ------------------------------------------------------------------

GPXReadResult readGPXFile(const std::string& path, const std::string& schemaPath, GPXFileContents& contents)
{
    if (path.empty()) {
        return GPXReadResult::kUnreadable;
    }
    // Declared before the documents so that it is destroyed after them; Xerces has to stay
    // initialised while its DOM objects exist.
    validated_xml::XercesSession session;
    std::unique_ptr<GPXNamespace::gpxType> file;
    bool foreign = false;
    try {
        // What the file is, before it is held against the schema: a file of
        // the older version is told apart from a damaged one.
        {
            const validated_xml::DocumentPtr plain = validated_xml::parseUnvalidatedFile(path);
            const xercesc::DOMElement* root = plain->getDocumentElement();
            if (root == nullptr) {
                return GPXReadResult::kUnreadable;
            }
            const std::string space = transcoded(root->getNamespaceURI());
            // Xerces takes attribute names as zero-terminated XMLCh strings, hence the array
            // instead of a plain literal.
            static const XMLCh kVersion[] = {'v', 'e', 'r', 's', 'i', 'o', 'n', 0};
            // A root in the 1.1 namespace that states version 1.0 also counts as old. A missing
            // version gives an empty string here and is left to the validated parse.
            if (space == kGPX10Namespace || (space == kGPX11Namespace && transcoded(root->getAttribute(kVersion)) == "1.0")) {
                return GPXReadResult::kOldVersion;
            }
            if (space != kGPX11Namespace) {
                return GPXReadResult::kUnreadable;
            }
            // Has to be found out inside this block, while the plain document still exists; the
            // result is kept for the contents.
            foreign = hasForeignElements(*root);
        }
        const validated_xml::DocumentPtr document =
            validated_xml::parseValidatedFile(path, schemaPath, "the GPX schema");
        // parseValidatedFile has already checked the document and the session has set up Xerces,
        // so the mapping to objects is told to do neither again.
        file = GPXNamespace::gpx(*document, xml_schema::flags::dont_initialize | xml_schema::flags::dont_validate);
    } catch (const xml_schema::exception&) {
        return GPXReadResult::kUnreadable;
    } catch (const std::exception&) {
        return GPXReadResult::kUnreadable;
    }
    // Units are gathered in a local object and moved to the caller only at the end, so a failure
    // leaves the caller's contents untouched.
    GPXFileContents read;
    read.extensionsSkipped = foreign;
    for (const GPXNamespace::wptType& point : file->wpt()) {
        read.units.push_back(std::make_shared<WayPoint>(point));
    }
    for (const GPXNamespace::rteType& route : file->rte()) {
        if (!route.rtept().empty()) {
            read.units.push_back(std::make_shared<Route>(route));
        }
    }
    for (const GPXNamespace::trkType& track : file->trk()) {
        auto unit = std::make_shared<Track>(track);
        // Points are counted over all segments, so a track whose segments are all empty is
        // dropped, as is a route without points.
        if (unit->getPointCount() > 0) {
            read.units.push_back(std::move(unit));
        }
    }
    if (read.units.empty()) {
        return GPXReadResult::kUnreadable;
    }
    contents = std::move(read);
    return GPXReadResult::kRead;
}

// --- Positions in the plan ---------------------------------------------------------------

namespace {

struct EarthPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Geodetic latitude and longitude (radians) and height (metres) as earth-
// centred coordinates on the WGS-84 ellipsoid.
EarthPoint earthCentred(double latitude, double longitude, double height)
{
    constexpr double kSemiMajorAxis = 6378137.0;
    constexpr double kFlattening = 0.0033528106647474805;
    constexpr double kTwiceFlattening = 0.006705621329494961;
    // The squared eccentricity is 2f - f * f, about 0.00669438.
    const double eccentricity2 = kTwiceFlattening - kFlattening * kFlattening;
    const double sine = std::sin(latitude);
    // The radius of curvature across the meridian: 6378137 m at the equator, growing to about
    // 6399594 m at the poles.
    const double radius = kSemiMajorAxis / std::sqrt(1.0 - eccentricity2 * sine * sine);
    return {(radius + height) * std::cos(latitude) * std::cos(longitude),
            (radius + height) * std::cos(latitude) * std::sin(longitude),
            ((1.0 - eccentricity2) * radius + height) * sine};
}

double metresToModel(double metres)
{
    unitConv& units = getUnitConv();
    double converted = metres;
    const std::string& target = units.getUnitName(gUseMetric != 0 ? kCentimetreUnitName : kInchUnitName);
    if (!units.convert(units.getUnitName(kMetreUnitName), target, metres, &converted)) {
        // If the unit table cannot convert, fixed factors are used: 2.5 m becomes 250 cm or about
        // 98.43 inches.
        return metres * (gUseMetric != 0 ? 100.0 : 1.0 / 0.0254);
    }
    return converted;
}

} // namespace

Location3 gpsToPlanPoint(double latitude, double longitude, double height, double originLatitude,
                         double originLongitude, double northRotation)
{
    const double phi0 = originLatitude * kDegreesToRadians;
    const double lambda0 = originLongitude * kDegreesToRadians;
    // The origin lies at height 0, so up includes the point's full height. Up is measured from the
    // tangent plane, so a point at height 0 some 10 km away comes out about 7.8 m below it.
    const EarthPoint origin = earthCentred(phi0, lambda0, 0.0);
    const EarthPoint point = earthCentred(latitude * kDegreesToRadians, longitude * kDegreesToRadians, height);
    const double dx = point.x - origin.x;
    const double dy = point.y - origin.y;
    const double dz = point.z - origin.z;
    // The local east, north and up at the origin, whose up is the normal of
    // the ellipsoid there: its geodetic latitude.
    const double sinPhi = std::sin(phi0);
    const double cosPhi = std::cos(phi0);
    const double sinLambda = std::sin(lambda0);
    const double cosLambda = std::cos(lambda0);
    // At latitude 0 and longitude 0 these reduce to east = dy, north = dz and up = dx, a quick
    // check on the signs.
    double east = -sinLambda * dx + cosLambda * dy;
    double north = -sinPhi * cosLambda * dx - sinPhi * sinLambda * dy + cosPhi * dz;
    const double up = cosPhi * cosLambda * dx + cosPhi * sinLambda * dy + sinPhi * dz;
    const double length = std::hypot(east, north);
    // A positive rotation turns counter-clockwise: 10 m due north is at 90 degrees, and a rotation
    // of 90 brings it to 180, so east becomes -10 and north 0. Up is not affected.
    const double angle = std::atan2(north, east) + northRotation * kDegreesToRadians;
    east = length * std::cos(angle);
    north = length * std::sin(angle);
    return Location3(metresToModel(east), metresToModel(north), metresToModel(up));
}
