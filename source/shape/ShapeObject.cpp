#include "shape/ShapeObject.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_FormatVersion.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <ios>
#include <sstream>
#include <string>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "shape/ShapeFaces.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// "The file contains damaged or unexpected data. Some objects could not be
// read or have been repaired." The details say what was wrong.
constexpr int kShapeNotBuilt = 272011607;

// The kernel's text of a shape: the oldest text version, without meshes, so
// that files stay small and readable by every kernel version.
std::string shapeText(const TopoDS_Shape& shape)
{
    std::ostringstream text;
    BRepTools::Write(shape, text, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_1);
    return text.str();
}

} // namespace

ShapeObject::ShapeObject() : mShape(std::make_unique<TopoDS_Shape>()) {}

ShapeObject::ShapeObject(const ShapeObject& other)
    : CADObject(other), MaterialObject(other), mShape(std::make_unique<TopoDS_Shape>()),
      mMaterialNumber(other.mMaterialNumber), mAutoDeflection(other.mAutoDeflection),
      mMaxDeflection(other.mMaxDeflection)
{
    // The copy owns its own geometry: editing one leaves the other alone.
    if (!other.mShape->IsNull()) {
        try {
            BRepBuilderAPI_Copy copy(*other.mShape, Standard_True, Standard_False);
            *mShape = copy.Shape();
        } catch (const Standard_Failure&) {
            *mShape = *other.mShape;
        }
    }
}

ShapeObject::~ShapeObject() = default;

void ShapeObject::setShape(const TopoDS_Shape& shape) { *mShape = shape; }

bool ShapeObject::isFace() const { return !mShape->IsNull() && mShape->ShapeType() == TopAbs_FACE; }

baseIOStream& ShapeObject::read(baseIOStream& stream)
{
    CADObject::read(stream);
    readMaterials(stream);
    const int32_t length = stream.readInt32();
    // The text must fit in what is left of the record (of the stream when
    // the record carries no length) before anything is allocated for it.
    stream.checkCount(length, 1);
    if (stream.hasRecordLength() && static_cast<uint64_t>(length) > stream.bytesLeftInRecord()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The geometry of a shape runs past its record.");
    }
    std::string text(static_cast<size_t>(length), '\0');
    stream.readBytes(text.data(), text.size());
    TopoDS_Shape shape;
    try {
        std::istringstream input(text);
        // The kernel's reader goes on after a value it could not parse and
        // would then count through whatever it took for a count: the first
        // value that does not parse ends the read.
        input.exceptions(std::ios::failbit | std::ios::badbit);
        BRep_Builder builder;
        BRepTools::Read(shape, input, builder);
    } catch (const std::ios_base::failure&) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The geometry of a shape could not be read.");
    } catch (const Standard_Failure& failure) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      std::string("The geometry of a shape could not be read: ") +
                                          failure.GetMessageString());
    }
    // An empty shape text is the text of a null shape; any other text that
    // gave no shape was not the kernel's.
    if (shape.IsNull() && text != shapeText(TopoDS_Shape())) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The geometry of a shape could not be read.");
    }
    const int16_t material = stream.readInt16();
    bool automatic = true;
    double deflection = 1.0;
    if (stream.getVersion() >= kVersionShapeDeflection) {
        automatic = stream.readUInt8() != 0;
        deflection = stream.readDouble();
    }
    *mShape = shape;
    mMaterialNumber = material;
    mAutoDeflection = automatic;
    mMaxDeflection = deflection;
    return stream;
}

baseIOStream& ShapeObject::write(baseIOStream& stream)
{
    CADObject::write(stream);
    writeMaterials(stream);
    const std::string text = shapeText(*mShape);
    stream.writeInt32(static_cast<int32_t>(text.size()));
    stream.writeBytes(text.data(), text.size());
    stream.writeInt16(mMaterialNumber);
    stream.writeUInt8(mAutoDeflection ? 1 : 0);
    stream.writeDouble(mMaxDeflection);
    return stream;
}

void ShapeObject::setMaterialNumber(int32_t, int16_t number) { mMaterialNumber = number; }

int16_t ShapeObject::getMaterialNumber(const genPlanInfo* info, bool useDefault) const
{
    if (mMaterialNumber == kDefaultMaterial && useDefault) {
        return getPlanDefaultMaterial(info);
    }
    return mMaterialNumber;
}

int16_t ShapeObject::getPlanDefaultMaterial(const genPlanInfo* info)
{
    return info != nullptr ? info->getDefaultMaterialNumber(kDefaultMaterialKind) : kDefaultMaterial;
}

void ShapeObject::transformShape(const gp_Trsf& transformation)
{
    if (mShape->IsNull()) {
        return;
    }
    try {
        BRepBuilderAPI_Transform moved(*mShape, transformation, Standard_True);
        *mShape = moved.Shape();
    } catch (const Standard_Failure&) {
        // A shape the kernel cannot transform keeps its place.
    }
}

void ShapeObject::scaleAbout(const Location3& centre, const Location3& factors)
{
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(centre.x, centre.y, centre.z), factors.x);
    transformShape(scaling);
}

void ShapeObject::mirror(const Location3& normal, const Location3& point)
{
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length == 0.0) {
        return;
    }
    gp_Trsf reflection;
    reflection.SetMirror(gp_Ax2(gp_Pnt(point.x, point.y, point.z), gp_Dir(normal.x, normal.y, normal.z)));
    transformShape(reflection);
}

void ShapeObject::move(const Location3& offset)
{
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(offset.x, offset.y, offset.z));
    transformShape(translation);
}

void ShapeObject::addToBounds(TovelView*, BoundingBox& box) const
{
    if (mShape->IsNull()) {
        return;
    }
    try {
        Bnd_Box bounds;
        BRepBndLib::Add(*mShape, bounds, Standard_False);
        if (bounds.IsVoid()) {
            return;
        }
        double x0 = 0.0;
        double y0 = 0.0;
        double z0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
        double z1 = 0.0;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        box.extendPoint(Location3(x0, y0, z0));
        box.extendPoint(Location3(x1, y1, z1));
    } catch (const Standard_Failure&) {
        // No bounds for a shape the kernel cannot measure.
    }
}

void ShapeObject::add3DFaces(plan3D& model)
{
    ScopedPlan3DFaceBuild build(model);
    const bool singleFace = isFace();
    std::vector<Face*> faces;
    if (!addShapeFaces(*mShape, model, faces, getDeflection(), false, M_PI / 24.0)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kShapeNotBuilt, nullptr,
                                    "A shape could not be turned into 3D faces in full; part of it is left out "
                                    "of the view.");
    }
    for (Face* face : faces) {
        face->setOwner(this);
        face->mObjectNumber = getPictureIndex();
        face->mKind = kFaceKind;
        face->setFlag(Face::kTwoSided, singleFace ? 1 : 0);
        model.resolveFaceMaterial(*face);
    }
}

void ShapeObject::update()
{
    lobject::update();
    if (!mShape->IsNull()) {
        BRepTools::Clean(*mShape);
    }
}

double ShapeObject::getVolume() const
{
    if (mShape->IsNull()) {
        return 0.0;
    }
    GProp_GProps properties;
    BRepGProp::VolumeProperties(*mShape, properties);
    return properties.Mass();
}

double ShapeObject::getSurfaceArea() const
{
    if (mShape->IsNull()) {
        return 0.0;
    }
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(*mShape, properties);
    return properties.Mass();
}

double ShapeObject::getMaterialQuantity(int materialKind) const
{
    return materialKind == 6 || materialKind == 7 || materialKind == 17 ? getVolume() : getSurfaceArea();
}

SphereObject::SphereObject() { update(0); }

baseIOStream& SphereObject::read(baseIOStream& stream)
{
    ShapeObject::read(stream);
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    const double z = stream.readDouble();
    mCenter = Location3(x, y, z);
    mRadius = stream.readDouble();
    return stream;
}

baseIOStream& SphereObject::write(baseIOStream& stream)
{
    ShapeObject::write(stream);
    stream.writeDouble(mCenter.x);
    stream.writeDouble(mCenter.y);
    stream.writeDouble(mCenter.z);
    stream.writeDouble(mRadius);
    return stream;
}

int32_t SphereObject::update(int32_t flags)
{
    (void)flags;
    TopoDS_Shape shape;
    try {
        shape = BRepPrimAPI_MakeSphere(gp_Pnt(mCenter.x, mCenter.y, mCenter.z), mRadius).Shape();
    } catch (const Standard_Failure&) {
        // A sphere the kernel refuses stays empty until it is changed again.
        shape.Nullify();
    }
    setShape(shape);
    return lobject::update(0);
}

void SphereObject::scaleAbout(const Location3& centre, const Location3& factors)
{
    ShapeObject::scaleAbout(centre, factors);
    mCenter = Location3(centre.x + (mCenter.x - centre.x) * factors.x, centre.y + (mCenter.y - centre.y) * factors.y,
                        centre.z + (mCenter.z - centre.z) * factors.z);
    mRadius *= factors.x;
}

void SphereObject::mirror(const Location3& normal, const Location3& point)
{
    ShapeObject::mirror(normal, point);
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length == 0.0) {
        return;
    }
    const Location3 n = normal.scaled(1.0 / length);
    const double distance = (mCenter.x - point.x) * n.x + (mCenter.y - point.y) * n.y + (mCenter.z - point.z) * n.z;
    mCenter = Location3(mCenter.x - 2.0 * distance * n.x, mCenter.y - 2.0 * distance * n.y,
                        mCenter.z - 2.0 * distance * n.z);
}

void SphereObject::move(const Location3& offset)
{
    ShapeObject::move(offset);
    mCenter = mCenter + offset;
}

void SphereObject::addToBounds(TovelView*, BoundingBox& box) const
{
    box.extendPoint(Location3(mCenter.x - mRadius, mCenter.y - mRadius, mCenter.z - mRadius));
    box.extendPoint(Location3(mCenter.x + mRadius, mCenter.y + mRadius, mCenter.z + mRadius));
}

void SphereObject::getAxes(Location3& origin, Location3& xAxis, Location3& yAxis, Location3& zAxis) const
{
    const double size = 2.0 * mRadius == 0.0 ? 1.0 : 2.0 * mRadius;
    xAxis = Location3(size, 0.0, 0.0);
    yAxis = Location3(0.0, size, 0.0);
    zAxis = Location3(0.0, 0.0, size);
    origin = Location3(mCenter.x - size / 2.0, mCenter.y - size / 2.0, mCenter.z - size / 2.0);
}

const pvector& SphereObject::getBox() const
{
    mBoxCache = pvector(getPosition(), Vector2(0.0, 1.0));
    return mBoxCache;
}

void Box3DObject::addToBounds(TovelView*, BoundingBox& box) const
{
    for (int i = 0; i < 8; ++i) {
        Location3 corner = mOrigin;
        if ((i & 1) != 0) {
            corner = corner + mXAxis;
        }
        if ((i & 2) != 0) {
            corner = corner + mYAxis;
        }
        if ((i & 4) != 0) {
            corner = corner + mZAxis;
        }
        box.extendPoint(corner);
    }
}

namespace {

// An edge is flat when it has no length or the line of sight runs along it
// (a plan is seen from straight above).
bool isFlatEdge(const Location3& edge)
{
    const double length = std::sqrt(edge.x * edge.x + edge.y * edge.y + edge.z * edge.z);
    return length == 0.0 || std::abs(edge.z) / length > 0.99;
}

} // namespace

void Box3DObject::drawObject(drawingContext& context)
{
    const bool x = isFlatEdge(mXAxis);
    const bool y = isFlatEdge(mYAxis);
    const bool z = isFlatEdge(mZAxis);
    const Location3 o = mOrigin;
    const Location3 ox = o + mXAxis;
    const Location3 oy = o + mYAxis;
    const Location3 oxy = ox + mYAxis;
    const Location3 oz = o + mZAxis;
    const Location3 oxz = ox + mZAxis;
    const Location3 oyz = oy + mZAxis;
    const Location3 oxyz = oxy + mZAxis;
    // The twelve edges, each with whether it is left out: the bottom, the
    // top, then the four upright edges. Edges that would lie on one another
    // on the screen are drawn once.
    const struct {
        const Location3& from;
        const Location3& to;
        bool skipped;
    } edges[] = {
        {o, ox, false},        {ox, oxy, x},          {oxy, oy, y},           {oy, o, false},
        {oz, oxz, z},          {oxz, oxyz, x || z},   {oxyz, oyz, y || z},    {oyz, oz, z},
        {o, oz, false},        {ox, oxz, x},          {oxy, oxyz, x || y},    {oy, oyz, y},
    };
    for (const auto& edge : edges) {
        if (!edge.skipped) {
            context.drawLine(Location2(edge.from.x, edge.from.y), Location2(edge.to.x, edge.to.y));
        }
    }
}

Location2 Box3DObject::getPosition() const
{
    return Location2(mOrigin.x + mXAxis.x / 2.0 + mYAxis.x / 2.0 + mZAxis.x / 2.0,
                     mOrigin.y + mXAxis.y / 2.0 + mYAxis.y / 2.0 + mZAxis.y / 2.0);
}

const pvector& Box3DObject::getBox() const
{
    mPlanBox = pvector(getPosition(), Vector2(mYAxis.x / 2.0, mYAxis.y / 2.0));
    return mPlanBox;
}

void Box3DObject::scale(const Location2& centre, double sx, double sy)
{
    mOrigin.x = centre.x + sx * (mOrigin.x - centre.x);
    mOrigin.y = centre.y + sy * (mOrigin.y - centre.y);
    for (Location3* axis : {&mXAxis, &mYAxis, &mZAxis}) {
        axis->x *= sx;
        axis->y *= sy;
    }
}

namespace {

// A circle about the centre through 36 points at 10 degree steps, each
// centre + r (cos a u + sin a v), drawn as the plan sees it.
void drawCircle3D(drawingContext& context, const Location3& centre, double radius, const Location3& u,
                  const Location3& v)
{
    constexpr int kSteps = 36;
    Location2 points[kSteps];
    for (int i = 0; i < kSteps; ++i) {
        const double angle = 2.0 * M_PI * i / kSteps;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        points[i] = Location2(centre.x + radius * (c * u.x + s * v.x), centre.y + radius * (c * u.y + s * v.y));
    }
    for (int i = 0; i < kSteps; ++i) {
        context.drawLine(points[i], points[(i + 1) % kSteps]);
    }
}

} // namespace

void SphereObject::drawObject(drawingContext& context)
{
    if (mRadius == 0.0) {
        return;
    }
    const double diagonal = std::sqrt(0.5);
    const Location3 up(0.0, 0.0, 1.0);
    drawCircle3D(context, mCenter, mRadius, Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
    drawCircle3D(context, mCenter, mRadius, Location3(1.0, 0.0, 0.0), up);
    drawCircle3D(context, mCenter, mRadius, Location3(diagonal, diagonal, 0.0), up);
    drawCircle3D(context, mCenter, mRadius, Location3(0.0, 1.0, 0.0), up);
    drawCircle3D(context, mCenter, mRadius, Location3(-diagonal, diagonal, 0.0), up);
}
