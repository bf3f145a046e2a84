#include "dwg/DWGDirectToolkitHelpers.h"

#include <cmath>

#include "dwg/DWGDirectToolkitException.h"
#include "dwg/DwgConstants.h"
#include "error/MessagingSystem.h"

namespace DWGDirectToolkit {

namespace db = host::drawdb;

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kHalfPi = 1.5707963267948966192313216916398;

// The angle of the direction from a to b in the x-y plane, in [0, 2 pi).
double normalisedAngle(const Point3d& a, const Point3d& b)
{
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (angle < 0.0) {
        angle += kTwoPi;
    }
    return angle;
}

double distance3d(const Point3d& a, const Point3d& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

double slopeOf(const Segment3d& segment)
{
    const double run = segment.end.x - segment.start.x;
    if (run == 0.0) {
        return 1e100;
    }
    return (segment.end.y - segment.start.y) / run;
}

} // namespace

Segment3d::Segment3d(const Point3d& from, double angle, double length)
    : start(from), end(from.x + length * std::cos(angle), from.y + length * std::sin(angle), from.z)
{
}

double Segment3d::angleTo(const Segment3d& other) const
{
    const double m1 = slopeOf(*this);
    const double m2 = slopeOf(other);
    return std::atan2(m2 - m1, 1.0 + m1 * m2);
}

void movePointToward(Point3d& point, const Point3d& target, double distance)
{
    const double length = distance3d(point, target);
    if (length > 0.0) {
        const double f = distance / length;
        point = Point3d(point.x + (target.x - point.x) * f, point.y + (target.y - point.y) * f,
                        point.z + (target.z - point.z) * f);
    }
}

// --- DBObject -------------------------------------------------------------------

DBObject::DBObject(const libObjectPtr& object) : mObject(object)
{
    db::cast<db::DbObject>(object);
    if (object == nullptr &&
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!libObjectPtr.isNull()")) {
        host::breakIntoDebugger();
    }
}

libObjectPtr DBObject::object() const
{
    if (mObject == nullptr) {
        throw Exception(2);
    }
    return mObject;
}

void DBObject::setXDataInt16(const std::string& application, int16_t value)
{
    const libObjectPtr held = object();
    db::Database* database = held->database();
    if (database == nullptr) {
        return;
    }
    const auto applications = db::cast<db::RegAppTable>(database->getRegAppTableId());
    if (applications == nullptr || db::cast<db::RegAppTableRecord>(applications->getAt(application)) == nullptr) {
        database->newRegApp(application);
    }
    std::shared_ptr<db::ResBuf> first = held->xData(application);
    if (first == nullptr) {
        first = db::ResBuf::newRb(1001);
        first->setString(application);
    }
    XDataChain chain(first);
    chain.appendInt16(value);
    held->setXData(chain.chain());
}

// --- Entity ------------------------------------------------------------------------

namespace {

// The reference checked to be of the class before a wrapper keeps it.
template <class T>
const libObjectPtr& checked(const libObjectPtr& object)
{
    db::cast<T>(object);
    return object;
}

} // namespace

Entity::Entity(const libObjectPtr& object) : DBObject(checked<db::DbEntity>(object)) {}

void Entity::setLayer(const DBObject& layerRecord)
{
    as<db::DbEntity>()->setLayer(layerRecord.object(), true);
}

void Entity::setLinetype(const DBObject& linetypeRecord)
{
    as<db::DbEntity>()->setLinetype(linetypeRecord.object(), true);
}

void Entity::setColor(const ColorSetting& setting, bool useColorIndex)
{
    const auto entity = as<db::DbEntity>();
    db::Color colour;
    if (setting.byBlock) {
        colour.setColorMethod(db::ColorMethod::ByBlock);
    } else if (setting.byLayer) {
        colour.setColorMethod(db::ColorMethod::ByLayer);
    } else {
        colour = toolkitColor(setting.colour, useColorIndex);
    }
    entity->setColor(colour, true);
}

void Entity::setLineWeight(const LineWeightSetting& setting)
{
    const auto entity = as<db::DbEntity>();
    int32_t weight = -1;
    if (setting.byLayer) {
        weight = -1;
    } else if (setting.byBlock) {
        weight = -2;
    } else {
        weight = nearestStandardLineWeight(setting.weight);
        const auto found = StandardLineWeights.find(weight);
        int32_t standard = found != StandardLineWeights.end() ? found->second : 1;
        // A lineweight of 0 draws as the thinnest line, a weight of 1.
        if (standard < 1) {
            standard = 1;
        }
        if (int32_t(setting.weight) != standard) {
            setXDataInt16(kXDataLineWeight, static_cast<int16_t>(setting.weight));
        }
    }
    entity->setLineWeight(static_cast<int16_t>(weight), true);
}

// --- Dimension ------------------------------------------------------------------------

Dimension::Dimension(const libObjectPtr& object) : Entity(object) {}

void Dimension::setTextPosition(const Point3d& point)
{
    as<db::DbDimension>()->setTextPosition(point.toToolkit());
}

void Dimension::setDimensionStyle(const DBObject& styleRecord)
{
    as<db::DbDimension>()->setDimensionStyle(styleRecord.object());
}

void Dimension::setExtensionBeyond(double value)
{
    as<db::DbDimension>()->setDimensionVariable("DIMEXE", value);
}

void Dimension::setExtensionOffset(double value)
{
    as<db::DbDimension>()->setDimensionVariable("DIMEXO", value);
}

void Dimension::setArrowSize(double value)
{
    as<db::DbDimension>()->setDimensionVariable("DIMASZ", value);
}

void Dimension::setTextHeight(double value)
{
    as<db::DbDimension>()->setDimensionVariable("DIMTXT", value);
}

void Dimension::applyOverrides(const DimensionOverrides& overrides)
{
    if (overrides.extensionBeyond) {
        setExtensionBeyond(*overrides.extensionBeyond);
    }
    if (overrides.extensionOffset) {
        setExtensionOffset(*overrides.extensionOffset);
    }
    if (overrides.arrowSize) {
        setArrowSize(*overrides.arrowSize);
    }
    if (overrides.textHeight) {
        setTextHeight(*overrides.textHeight);
    }
}

double Dimension::scaledVariable(const char* name) const
{
    const auto dimension = as<db::DbDimension>();
    double value = 0.0;
    double scale = 1.0;
    try {
        value = dimension->dimensionVariable(name);
        const double dimScale = dimension->dimensionVariable("DIMSCALE");
        if (dimScale > 0.0) {
            scale = dimScale;
        }
    } catch (const db::ToolkitError&) {
        // What was read before the failure stands.
    }
    return value * scale;
}

double Dimension::scaledExtensionBeyond() const
{
    return scaledVariable("DIMEXE");
}

double Dimension::scaledExtensionOffset() const
{
    return scaledVariable("DIMEXO");
}

// --- Linear dimensions ------------------------------------------------------------------

Segment3d LinearDimension::dimensionLine() const
{
    const Segment3d measured = measuredLine();
    const Point3d& p0 = measured.start;
    const Point3d& p1 = measured.end;
    const Point3d d = dimLinePoint();
    const double theta = normalisedAngle(p0, p1);
    const double phi = normalisedAngle(p0, d);
    const double r = std::hypot(d.x - p0.x, d.y - p0.y);
    const double h = r * std::sin(phi - theta);
    const double psi = theta + kHalfPi;
    return Segment3d(Point3d(p0.x + h * std::cos(psi), p0.y + h * std::sin(psi), p0.z),
                     Point3d(p1.x + h * std::cos(psi), p1.y + h * std::sin(psi), p1.z));
}

Segment3d LinearDimension::extensionLine(const Point3d& from, const Point3d& to) const
{
    Segment3d line(from, to);
    movePointToward(line.end, line.start, -scaledExtensionBeyond());
    movePointToward(line.start, line.end, scaledExtensionOffset());
    return line;
}

Segment3d LinearDimension::extensionLine1() const
{
    return extensionLine(xLine1Point(), dimensionLine().start);
}

Segment3d LinearDimension::extensionLine2() const
{
    return extensionLine(xLine2Point(), dimensionLine().end);
}

AlignedDimension::AlignedDimension(const libObjectPtr& object)
    : LinearDimension(checked<db::DbDimension>(object))
{
}

libObjectPtr AlignedDimension::create()
{
    return db::createObject(db::DbAlignedDimension::kClassName);
}

Point3d AlignedDimension::dimLinePoint() const
{
    return Point3d(as<db::DbAlignedDimension>()->dimLinePoint);
}
Point3d AlignedDimension::xLine1Point() const
{
    return Point3d(as<db::DbAlignedDimension>()->xLine1Point);
}
Point3d AlignedDimension::xLine2Point() const
{
    return Point3d(as<db::DbAlignedDimension>()->xLine2Point);
}
Segment3d AlignedDimension::measuredLine() const
{
    return Segment3d(xLine1Point(), xLine2Point());
}
void AlignedDimension::setXLine1Point(const Point3d& point)
{
    as<db::DbAlignedDimension>()->xLine1Point = point.toToolkit();
}
void AlignedDimension::setXLine2Point(const Point3d& point)
{
    as<db::DbAlignedDimension>()->xLine2Point = point.toToolkit();
}
void AlignedDimension::setDimLinePoint(const Point3d& point)
{
    as<db::DbAlignedDimension>()->dimLinePoint = point.toToolkit();
}

RotatedDimension::RotatedDimension(const libObjectPtr& object)
    : LinearDimension(checked<db::DbDimension>(object))
{
}

libObjectPtr RotatedDimension::create()
{
    return db::createObject(db::DbRotatedDimension::kClassName);
}

Point3d RotatedDimension::dimLinePoint() const
{
    return Point3d(as<db::DbRotatedDimension>()->dimLinePoint);
}
Point3d RotatedDimension::xLine1Point() const
{
    return Point3d(as<db::DbRotatedDimension>()->xLine1Point);
}
Point3d RotatedDimension::xLine2Point() const
{
    return Point3d(as<db::DbRotatedDimension>()->xLine2Point);
}
double RotatedDimension::rotation() const
{
    return as<db::DbRotatedDimension>()->rotation;
}
Segment3d RotatedDimension::measuredLine() const
{
    const Point3d x1 = xLine1Point();
    const Point3d x2 = xLine2Point();
    const double rho = rotation();
    const double theta = normalisedAngle(x1, x2);
    const double length = std::hypot(x2.x - x1.x, x2.y - x1.y);
    return Segment3d(x1, rho, length * std::cos(theta - rho));
}
void RotatedDimension::setXLine1Point(const Point3d& point)
{
    as<db::DbRotatedDimension>()->xLine1Point = point.toToolkit();
}
void RotatedDimension::setXLine2Point(const Point3d& point)
{
    as<db::DbRotatedDimension>()->xLine2Point = point.toToolkit();
}
void RotatedDimension::setDimLinePoint(const Point3d& point)
{
    as<db::DbRotatedDimension>()->dimLinePoint = point.toToolkit();
}
void RotatedDimension::setRotation(double radians)
{
    as<db::DbRotatedDimension>()->rotation = radians;
}

// --- Angular dimension ---------------------------------------------------------------------

Angular3PtDimension::Angular3PtDimension(const libObjectPtr& object)
    : AngularDimension(checked<db::DbDimension>(object))
{
}

libObjectPtr Angular3PtDimension::create()
{
    return db::createObject(db::Db3PointAngularDimension::kClassName);
}

Point3d Angular3PtDimension::centerPoint() const
{
    return Point3d(as<db::Db3PointAngularDimension>()->centerPoint);
}
Point3d Angular3PtDimension::arcPoint() const
{
    return Point3d(as<db::Db3PointAngularDimension>()->arcPoint);
}
Point3d Angular3PtDimension::xLine1Point() const
{
    return Point3d(as<db::Db3PointAngularDimension>()->xLine1Point);
}
Point3d Angular3PtDimension::xLine2Point() const
{
    return Point3d(as<db::Db3PointAngularDimension>()->xLine2Point);
}
void Angular3PtDimension::setCenterPoint(const Point3d& point)
{
    as<db::Db3PointAngularDimension>()->centerPoint = point.toToolkit();
}
void Angular3PtDimension::setArcPoint(const Point3d& point)
{
    as<db::Db3PointAngularDimension>()->arcPoint = point.toToolkit();
}
void Angular3PtDimension::setXLine1Point(const Point3d& point)
{
    as<db::Db3PointAngularDimension>()->xLine1Point = point.toToolkit();
}
void Angular3PtDimension::setXLine2Point(const Point3d& point)
{
    as<db::Db3PointAngularDimension>()->xLine2Point = point.toToolkit();
}

double Angular3PtDimension::radius() const
{
    return distance3d(centerPoint(), arcPoint());
}

Segment3d Angular3PtDimension::dimensionArcEnds() const
{
    const Point3d centre = centerPoint();
    const double r = radius();
    auto onArc = [&](Point3d point) {
        const double d = distance3d(centre, point);
        if (d > 0.0) {
            point = Point3d(centre.x + (point.x - centre.x) * r / d, centre.y + (point.y - centre.y) * r / d,
                            centre.z + (point.z - centre.z) * r / d);
        }
        return point;
    };
    return Segment3d(onArc(xLine1Point()), onArc(xLine2Point()));
}

bool Angular3PtDimension::isArcPointOutside() const
{
    const Point3d centre = centerPoint();
    const double a = normalisedAngle(centre, arcPoint());
    const double b = normalisedAngle(centre, xLine1Point());
    double c = normalisedAngle(centre, xLine2Point());
    if (c < b) {
        c += kTwoPi;
    }
    return a < b || a > c;
}

Segment3d Angular3PtDimension::extensionLine(bool first) const
{
    double beyond = scaledExtensionBeyond();
    double offset = scaledExtensionOffset();
    const Segment3d ends = dimensionArcEnds();
    const Point3d centre = centerPoint();
    // Outside the angle the arc runs the other way round, so the lines swap.
    const bool useFirstPair = isArcPointOutside() ? !first : first;
    Point3d r = useFirstPair ? xLine1Point() : xLine2Point();
    Point3d q = useFirstPair ? ends.start : ends.end;
    if (distance3d(r, centre) + beyond > distance3d(q, centre) + offset) {
        std::swap(r, q);
        std::swap(beyond, offset);
    }
    Segment3d line(r, q);
    movePointToward(line.end, line.start, -beyond);
    movePointToward(line.start, line.end, offset);
    return line;
}

Segment3d Angular3PtDimension::extensionLine1() const
{
    return extensionLine(true);
}

Segment3d Angular3PtDimension::extensionLine2() const
{
    return extensionLine(false);
}

double Angular3PtDimension::extensionLine1Angle() const
{
    return normalisedAngle(centerPoint(), extensionLine1().start);
}

double Angular3PtDimension::extensionLine2Angle() const
{
    return normalisedAngle(centerPoint(), extensionLine2().start);
}

// --- Extended data -------------------------------------------------------------------------

std::shared_ptr<db::ResBuf> XDataChain::chain() const
{
    if (mFirst == nullptr) {
        throw Exception(4);
    }
    return mFirst;
}

bool XDataChain::appendInt16(int16_t value)
{
    if (mFirst == nullptr) {
        return false;
    }
    mFirst->setNext(makeInt16Buffer(1070, value));
    return true;
}

std::shared_ptr<db::ResBuf> makeInt16Buffer(int16_t groupCode, int16_t value)
{
    auto buffer = db::ResBuf::newRb(groupCode);
    buffer->setInt16(value);
    return buffer;
}

} // namespace DWGDirectToolkit
