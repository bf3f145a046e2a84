#pragma once
// The program's own classes over the objects of a drawing database: any
// database object, drawable entities, dimension entities with the geometry
// plan drawing asks of them, the geometry value types they exchange, and the
// writer of extended data. Each wrapper holds one counted reference to a
// database object and converts it to the class each operation needs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dwg/DwgColors.h"
#include "host/DrawingDatabase.h"

namespace DWGDirectToolkit {

using libObjectPtr = host::drawdb::ObjectId;

struct Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Point3d() = default;
    Point3d(double px, double py, double pz) : x(px), y(py), z(pz) {}
    explicit Point3d(const host::drawdb::Point3& p) : x(p.x), y(p.y), z(p.z) {}
    host::drawdb::Point3 toToolkit() const { return {x, y, z}; }
    bool operator==(const Point3d&) const = default;
};

struct Segment3d {
    Point3d start;
    Point3d end;

    Segment3d() = default;
    Segment3d(const Point3d& from, const Point3d& to) : start(from), end(to) {}
    // From a start, a direction (radians) and a length, in the x-y plane.
    Segment3d(const Point3d& from, double angle, double length);

    // The angle from this segment to the other by their slopes (a vertical
    // segment's slope counts as 1e100); 0 for parallel segments.
    double angleTo(const Segment3d& other) const;
};

// Moves point toward target by distance (away for a negative distance);
// a point on the target stays.
void movePointToward(Point3d& point, const Point3d& target, double distance);

// Dimension settings that override the dimension style: extension beyond
// the dimension line, extension line offset, arrow size, text height.
struct DimensionOverrides {
    std::optional<double> extensionBeyond;
    std::optional<double> extensionOffset;
    std::optional<double> arrowSize;
    std::optional<double> textHeight;
};

class DBObject {
public:
    // The object must be a database object; an empty reference is reported
    // as a failed check and kept.
    explicit DBObject(const libObjectPtr& object);

    // A new reference to the object; an empty wrapper throws code 2.
    libObjectPtr object() const;
    bool isNull() const { return mObject == nullptr; }

    // One 16-bit value of extended data under the application (registered
    // first when the drawing lacks it): the chain becomes [1001 name, 1070
    // value]. An object outside any drawing is left as it is.
    void setXDataInt16(const std::string& application, int16_t value);

protected:
    // The object as the class (WrongClassError for another class).
    template <class T>
    std::shared_ptr<T> as() const
    {
        return host::drawdb::cast<T>(object());
    }

private:
    libObjectPtr mObject;
};

class Entity : public DBObject {
public:
    explicit Entity(const libObjectPtr& object);

    void setLayer(const DBObject& layerRecord);
    void setLinetype(const DBObject& linetypeRecord);
    void setColor(const ColorSetting& setting, bool useColorIndex);
    // The nearest standard lineweight; a weight it does not match exactly is
    // kept as extended data.
    void setLineWeight(const LineWeightSetting& setting);
};

class Dimension : public Entity {
public:
    explicit Dimension(const libObjectPtr& object);

    void setTextPosition(const Point3d& point);
    void setDimensionStyle(const DBObject& styleRecord);
    void setExtensionBeyond(double value);
    void setExtensionOffset(double value);
    void setArrowSize(double value);
    void setTextHeight(double value);
    // The setters of the values present, in the order of the fields.
    void applyOverrides(const DimensionOverrides& overrides);
    // DIMEXE and DIMEXO times DIMSCALE (a scale of 0 or below counts as 1).
    double scaledExtensionBeyond() const;
    double scaledExtensionOffset() const;

private:
    double scaledVariable(const char* name) const;
};

class LinearDimension : public Dimension {
public:
    explicit LinearDimension(const libObjectPtr& object) : Dimension(object) {}
    virtual ~LinearDimension() = default;
    // The measured line moved sideways through the dimension line point.
    virtual Segment3d dimensionLine() const;
    virtual Segment3d extensionLine1() const;
    virtual Segment3d extensionLine2() const;
    virtual Point3d dimLinePoint() const = 0;
    virtual Point3d xLine1Point() const = 0;
    virtual Point3d xLine2Point() const = 0;
    virtual Segment3d measuredLine() const = 0;

private:
    Segment3d extensionLine(const Point3d& from, const Point3d& to) const;
};

class AlignedDimension : public LinearDimension {
public:
    explicit AlignedDimension(const libObjectPtr& object);
    // A new dimension entity, in no drawing yet.
    static libObjectPtr create();

    Point3d dimLinePoint() const override;
    Point3d xLine1Point() const override;
    Point3d xLine2Point() const override;
    Segment3d measuredLine() const override;
    void setXLine1Point(const Point3d& point);
    void setXLine2Point(const Point3d& point);
    void setDimLinePoint(const Point3d& point);
};

class RotatedDimension : public LinearDimension {
public:
    explicit RotatedDimension(const libObjectPtr& object);
    static libObjectPtr create();

    Point3d dimLinePoint() const override;
    Point3d xLine1Point() const override;
    Point3d xLine2Point() const override;
    Segment3d measuredLine() const override;
    double rotation() const;
    void setXLine1Point(const Point3d& point);
    void setXLine2Point(const Point3d& point);
    void setDimLinePoint(const Point3d& point);
    void setRotation(double radians);
};

class AngularDimension : public Dimension {
public:
    explicit AngularDimension(const libObjectPtr& object) : Dimension(object) {}
    virtual ~AngularDimension() = default;
    virtual Segment3d dimensionArcEnds() const = 0;
    virtual Segment3d extensionLine1() const = 0;
    virtual Segment3d extensionLine2() const = 0;
    virtual Point3d centerPoint() const = 0;
    virtual Point3d arcPoint() const = 0;
    virtual double extensionLine1Angle() const = 0;
    virtual double extensionLine2Angle() const = 0;
    virtual double radius() const = 0;
    virtual bool isArcPointOutside() const = 0;
};

class Angular3PtDimension : public AngularDimension {
public:
    explicit Angular3PtDimension(const libObjectPtr& object);
    static libObjectPtr create();

    Segment3d dimensionArcEnds() const override;
    Segment3d extensionLine1() const override;
    Segment3d extensionLine2() const override;
    Point3d centerPoint() const override;
    Point3d arcPoint() const override;
    double extensionLine1Angle() const override;
    double extensionLine2Angle() const override;
    double radius() const override;
    bool isArcPointOutside() const override;
    virtual Point3d xLine1Point() const;
    virtual Point3d xLine2Point() const;

    void setCenterPoint(const Point3d& point);
    void setArcPoint(const Point3d& point);
    void setXLine1Point(const Point3d& point);
    void setXLine2Point(const Point3d& point);

private:
    Segment3d extensionLine(bool first) const;
};

// A chain of extended data under construction: a reference to its first
// buffer, or none.
class XDataChain {
public:
    XDataChain() = default;
    explicit XDataChain(std::shared_ptr<host::drawdb::ResBuf> first) : mFirst(std::move(first)) {}

    // A new reference to the first buffer; an empty holder throws code 4.
    std::shared_ptr<host::drawdb::ResBuf> chain() const;
    // The value as a group-1070 buffer right after the first one (whatever
    // followed is dropped); false for an empty holder.
    bool appendInt16(int16_t value);

private:
    std::shared_ptr<host::drawdb::ResBuf> mFirst;
};

std::shared_ptr<host::drawdb::ResBuf> makeInt16Buffer(int16_t groupCode, int16_t value);

} // namespace DWGDirectToolkit
