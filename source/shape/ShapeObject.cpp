#include "shape/ShapeObject.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_FormatVersion.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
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
#include "cad/ArcGeometry.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapProjectionAlgorithm.h"
#include "foundation/Units.h"
#include "foundation/transform3.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "document/ValueGuard.h"
#include "document/Document.h"
#include "materials/MatMgr.h"
#include "materials/MaterialMoves.h"
#include "materials/matDesc.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "rooms/room.h"
#include "images/PlotLineArray.h"
#include "edit/BoxEditSurfaceData.h"
#include "shape/EditFaceProxy.h"
#include "shape/ShapeFaces.h"
#include "shape/ShapeTextCheck.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// "The file contains damaged or unexpected data. Some objects could not be
// read or have been repaired." The details say what was wrong.
constexpr int kShapeNotBuilt = 272011607;
// "A shape's stored geometry is damaged: %1%. The shape is left out; the
// objects around it are kept."
constexpr int kShapeGeometryDamaged = 272011609;

// The kernel's text of a shape: the oldest text version, without meshes, so
// that files stay small and readable by every kernel version.
std::string shapeText(const TopoDS_Shape& shape)
{
    std::ostringstream text;
    BRepTools::Write(shape, text, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_1);
    return text.str();
}

} // namespace

ShapeObject::ShapeObject() : mShape(std::make_unique<TopoDS_Shape>()), mPlotLines(std::make_unique<PlotLineArray>()) {}

ShapeObject::ShapeObject(const ShapeObject& other)
    : CADObject(other), MaterialObject(other), mShape(std::make_unique<TopoDS_Shape>()),
      mPlotLines(std::make_unique<PlotLineArray>(*other.mPlotLines)), mMaterialNumber(other.mMaterialNumber), mAutoDeflection(other.mAutoDeflection),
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
    // The kernel's reader trusts its text: a damaged one can make it read
    // null geometry or past its tables, which no exception reports.
    const std::string fault = findShapeTextFault(text);
    if (!fault.empty()) {
        // The user is told what is wrong; the reader of the records only
        // knows that one was refused.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kShapeGeometryDamaged, nullptr, {},
                                    MessageValues{MessageValue(fault)});
        throw baseIOStream::exception(baseIOStream::kBadData, "The geometry of a shape could not be read: " + fault + ".");
    }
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
    mPlotLines->clearLines();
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

basePlan* ShapeObject::getBasePlanPtr() const { return getPicture() != nullptr ? getPicture()->getOwner() : nullptr; }

void ShapeObject::moveToPlan(basePlan* target, basePlan* source)
{
    if (target == nullptr || target->getPlanPtr() == nullptr) {
        return;
    }
    moveMaterialsBetweenDocuments(*this, target->getPlanPtr(), source);
}

void ShapeObject::releaseFromDocument()
{
    const basePlan* owner = getBasePlanPtr();
    const Document* document = owner != nullptr ? owner->getDocument() : nullptr;
    if (document != nullptr && document->getGenInfo() != nullptr) {
        captureMaterials(*document->getGenInfo());
    }
    CADObject::releaseFromDocument();
}

void ShapeObject::addMaterialListItems(matList& list)
{
    constexpr int32_t kRoomCategory = 16;
    constexpr int32_t kConcreteCategory = 8;
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (info == nullptr) {
        return;
    }
    const matDesc* material = info->getDefaultMatDesc(getMaterialNumber(info, true));
    if (material == nullptr) {
        return;
    }
    const Location2 position = getPosition();
    if (const polyLineS* area = list.getAreaPolyline(); area != nullptr && !area->isInside(position)) {
        return;
    }
    const room* around = room::findAt(*floor, position);
    const int32_t category = around != nullptr && around->getRoomTypeGroup() != 0 ? kRoomCategory : kConcreteCategory;
    std::string text;
    {
        matIO* reader = MatMgr::openDataFile();
        const ValueGuard release([] { MatMgr::closeDataFile(); });
        if (reader != nullptr) {
            text = reader->getItemValue("FO", kMaterialListItem);
        }
    }
    // A volume counts as an area one unit deep.
    list.addSurfaceRow(category, kMaterialListItem, material, getMaterialQuantity(material->getMaterialType()), 0.0,
                       1.0, text);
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

void SphereObject::transform3D(const transform3& t)
{
    ShapeObject::transform3D(t);
    mCenter = t.transformPoint(mCenter);
}

void SphereObject::addToBounds(TovelView*, BoundingBox& box) const
{
    box.extendPoint(Location3(mCenter.x - mRadius, mCenter.y - mRadius, mCenter.z - mRadius));
    box.extendPoint(Location3(mCenter.x + mRadius, mCenter.y + mRadius, mCenter.z + mRadius));
}

void SphereObject::getAxes(OrientedBox3& frame) const
{
    const double size = 2.0 * mRadius == 0.0 ? 1.0 : 2.0 * mRadius;
    frame.x = Location3(size, 0.0, 0.0);
    frame.y = Location3(0.0, size, 0.0);
    frame.z = Location3(0.0, 0.0, size);
    frame.origin = Location3(mCenter.x - size / 2.0, mCenter.y - size / 2.0, mCenter.z - size / 2.0);
}

const pvector& SphereObject::getBox() const
{
    mBoxCache = pvector(getPosition(), Vector2(0.0, 1.0));
    return mBoxCache;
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

// --- Frames and face drags of every shape -----------------------------------------------

void ShapeObject::transform3D(const transform3& t)
{
    gp_Trsf transformation;
    if (t.toOcctTransform(transformation)) {
        transformShape(transformation);
    }
}

void ShapeObject::transform(const ::transform& matrix) { transform3D(transform3(matrix)); }

void ShapeObject::scale(const Location2& centre, double sx, double sy)
{
    scaleAbout(Location3(centre.x, centre.y, 0.0), Location3(sx, sy, sx));
}

Location2 ShapeObject::getPosition() const
{
    BoundingBox bounds;
    addToBounds(nullptr, bounds);
    if (!bounds.isValid()) {
        return Location2(0.0, 0.0);
    }
    return Location2((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0);
}

const pvector& ShapeObject::getBox() const
{
    BoundingBox bounds;
    addToBounds(nullptr, bounds);
    // Upwards even when the bounds have no depth; all zero without bounds.
    mBoxLine = bounds.isValid() ? pvector(Location2((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0),
                                          Vector2(0.0, 1.0, bounds.maxY - bounds.minY))
                                : pvector(Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0));
    return mBoxLine;
}

void ShapeObject::getAxes(OrientedBox3& frame) const
{
    BoundingBox bounds;
    addToBounds(nullptr, bounds);
    if (!frame.setFromBounds(bounds)) {
        lobject::getAxes(frame);
    }
}

bool ShapeObject::offsetEdge(HandleSide, int32_t, double) { return false; }

bool ShapeObject::snapPoint(Location3& target, const SnapProjectionAlgorithm& projection, double maxDistance,
                            int32_t kind, const Location3& point, SnapExtensionList& extensions)
{
    if (kind != kSnapEndPoint) {
        return SnapObject::snapPoint(target, projection, maxDistance, kind, point, extensions);
    }
    bool found = false;
    double best = 0.0;
    try {
        for (TopExp_Explorer it(*mShape, TopAbs_VERTEX); it.More(); it.Next()) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
            const Location3 vertex(p.X(), p.Y(), p.Z());
            if (!projection.isWithinPickDistance(point, vertex)) {
                continue;
            }
            const double distance = projection.deviceDistance(point, vertex);
            if (!found || distance < best) {
                target = vertex;
                best = distance;
                found = true;
            }
        }
    } catch (const Standard_Failure&) {
        // A vertex the kernel cannot give ends the search with what it found.
    }
    return found;
}

int32_t ShapeObject::offsetEdge(int32_t edge, double distance, edit* context)
{
    if (!isFace()) {
        return lobject::offsetEdge(edge, distance, context);
    }
    EditFaceProxy outline(*this);
    return outline.offsetEdge(edge, distance, context);
}

int32_t ShapeObject::numEdges() const
{
    if (!isFace()) {
        return 1;
    }
    return EditFaceProxyConst(*this).numEdges();
}

void ShapeObject::getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView&, const Face& face) const
{
    if (isFace()) {
        out = FindInfoData::sharedDefault();
        return;
    }
    OrientedBox3 frame{};
    getAxes(frame);
    const Vector3 unit = face.getUnitNormal();
    const Location3 n(unit.dx, unit.dy, unit.dz);
    const double t = 1.0 / std::sqrt(3.0);
    const double alongX = n.dot(frame.x.normalized());
    const double alongY = n.dot(frame.y.normalized());
    const double alongZ = n.dot(frame.z.normalized());
    int32_t side = 4;
    if (alongX > t) {
        side = 1;
    } else if (alongX < -t) {
        side = 0;
    } else if (alongY > t) {
        side = 2;
    } else if (alongY < -t) {
        side = 3;
    } else if (alongZ > t) {
        side = 7;
    } else if (alongZ < -t) {
        side = 8;
    }
    out = getBoxEditSurfaceDataOfKind(side);
}

pvector ShapeObject::getEdgeBox(HandleSide side, int32_t edge) const
{
    OrientedBox3 frame;
    getAxes(frame);
    return frame.getSideEdge(side, edge);
}

// --- The box --------------------------------------------------------------------------

baseIOStream& Box3DObject::read(baseIOStream& stream)
{
    ShapeObject::read(stream);
    mFrame.read(stream);
    return stream;
}

baseIOStream& Box3DObject::write(baseIOStream& stream)
{
    ShapeObject::write(stream);
    mFrame.write(stream);
    return stream;
}

int32_t Box3DObject::update(int32_t)
{
    TopoDS_Shape shape;
    try {
        const Location3 up = mFrame.z.normalized();
        const Location3 across = mFrame.x.normalized();
        const gp_Ax2 placement(gp_Pnt(mFrame.origin.x, mFrame.origin.y, mFrame.origin.z), gp_Dir(up.x, up.y, up.z),
                               gp_Dir(across.x, across.y, across.z));
        shape = BRepPrimAPI_MakeBox(placement, mFrame.x.magnitude(), mFrame.y.magnitude(), mFrame.z.magnitude())
                    .Shape();
    } catch (const Standard_Failure&) {
        // An edge of no length, or a height along the width: no solid until
        // the frame changes.
        shape.Nullify();
    }
    setShape(shape);
    return lobject::update(0);
}

void Box3DObject::addToBounds(TovelView*, BoundingBox& box) const { mFrame.addCornersTo(box); }

Location2 Box3DObject::getPosition() const
{
    const Location3 centre = mFrame.getCenter();
    return Location2(centre.x, centre.y);
}

void Box3DObject::drawObject(drawingContext& context) { mFrame.draw(context); }

const pvector& Box3DObject::getBox() const
{
    mPlanBox = pvector(getPosition(), Vector2(mFrame.y.x / 2.0, mFrame.y.y / 2.0));
    return mPlanBox;
}

void Box3DObject::scale(const Location2& centre, double sx, double sy)
{
    mFrame.origin.x = centre.x + sx * (mFrame.origin.x - centre.x);
    mFrame.origin.y = centre.y + sy * (mFrame.origin.y - centre.y);
    for (Location3* axis : {&mFrame.x, &mFrame.y, &mFrame.z}) {
        axis->x *= sx;
        axis->y *= sy;
    }
}

void Box3DObject::move(const Location3& offset)
{
    ShapeObject::move(offset);
    mFrame.translate(offset);
}

void Box3DObject::transform3D(const transform3& t)
{
    ShapeObject::transform3D(t);
    mFrame.transform(t);
}

void Box3DObject::scaleAbout(const Location3& centre, const Location3& factors)
{
    ShapeObject::scaleAbout(centre, factors);
    mFrame.scaleAbout(centre, factors);
}

void Box3DObject::mirror(const Location3& normal, const Location3& point)
{
    ShapeObject::mirror(normal, point);
    mFrame.mirror(normal, point);
}

bool Box3DObject::offsetEdge(HandleSide side, int32_t edge, double distance)
{
    const HandleSide moving = adjacentBoxSide(side, edge);
    Location3* axis = nullptr;
    switch (moving) {
    case HandleSide::Right:
    case HandleSide::Left:
        axis = &mFrame.x;
        break;
    case HandleSide::Front:
    case HandleSide::Back:
        axis = &mFrame.y;
        break;
    case HandleSide::Bottom:
    case HandleSide::Top:
        axis = &mFrame.z;
        break;
    case HandleSide::None:
        return false;
    }
    const double length = axis->magnitude();
    const double newLength = length + distance;
    if (length < kShortestEdge || newLength < kShortestEdge) {
        return false;
    }
    if (moving == HandleSide::Right || moving == HandleSide::Front || moving == HandleSide::Bottom) {
        // The opposite side keeps its place.
        move(axis->normalized().scaled(-distance));
    }
    *axis = axis->scaled(newLength / length);
    return true;
}

double Box3DObject::getAutomaticDeflection() const
{
    return std::max({mFrame.x.magnitude(), mFrame.y.magnitude(), mFrame.z.magnitude(), gRoundUnitsPerInch});
}

// --- The cone and the cylinder ----------------------------------------------------------

namespace {

// The four corners of the square of half-side r round the centre, across
// the two directions.
void addSquareCorners(BoundingBox& box, const Location3& centre, const Location3& u, const Location3& v, double r)
{
    const Location3 a = u.scaled(r);
    const Location3 b = v.scaled(r);
    box.extendPoint(centre + a + b);
    box.extendPoint(centre + a.negated() + b);
    box.extendPoint(centre + a + b.negated());
    box.extendPoint(centre + a.negated() + b.negated());
}

// A plan is seen from straight above.
const Location3 kPlanViewDirection(0.0, 0.0, -1.0);

bool planLooksAlong(const Location3& direction)
{
    const double length = direction.magnitude();
    return length > 0.0 && std::abs(direction.dot(kPlanViewDirection)) / length > 0.99;
}

} // namespace

void AxialSolidFrame::read(baseIOStream& stream)
{
    baseCentre = readLocation3(stream);
    axis = readLocation3(stream);
    reference = readLocation3(stream);
    radius = stream.readDouble();
    height = stream.readDouble();
}

void AxialSolidFrame::write(baseIOStream& stream) const
{
    writeLocation3(stream, baseCentre);
    writeLocation3(stream, axis);
    writeLocation3(stream, reference);
    stream.writeDouble(radius);
    stream.writeDouble(height);
}

void AxialSolidFrame::getAxisAngles(double& azimuth, double& elevation) const
{
    azimuth = std::atan2(axis.y, axis.x);
    elevation = M_PI / 2.0 - std::acos(std::clamp(axis.z, -1.0, 1.0));
}

void AxialSolidFrame::setAxisAngles(double azimuth, double elevation)
{
    const transform3 turn = turnOfAngles(azimuth, elevation, 0.0);
    axis = turn.transformVector(Location3(1.0, 0.0, 0.0)).normalized();
    reference = turn.transformVector(Location3(0.0, 0.0, -1.0)).normalized();
}

OrientedBox3 AxialSolidFrame::getBoundingFrame() const
{
    const double d = radius == 0.0 ? 1.0 : 2.0 * radius;
    const double h = height == 0.0 ? 1.0 : height;
    OrientedBox3 frame;
    frame.x = reference.scaled(d);
    frame.y = getSideDirection().scaled(d);
    frame.z = axis.scaled(h);
    frame.origin = baseCentre.difference(frame.x.scaled(0.5)).difference(frame.y.scaled(0.5));
    return frame;
}

void AxialSolidFrame::transform(const transform3& t)
{
    baseCentre = t.transformPoint(baseCentre);
    axis = t.transformVector(axis);
    reference = t.transformVector(reference);
}

void AxialSolidFrame::scaleAbout(const Location3& centre, const Location3& factors)
{
    baseCentre = baseCentre.difference(centre).multiplyComponents(factors) + centre;
    radius *= factors.x;
    height *= factors.z;
}

void AxialSolidFrame::mirror(const Location3& normal, const Location3& point)
{
    if (!(normal.magnitude() > 0.0)) {
        return;
    }
    baseCentre = point + baseCentre.difference(point).reflectInPlane(normal);
    axis = axis.reflectInPlane(normal);
    reference = reference.reflectInPlane(normal);
}

baseIOStream& AxialSolidObject::read(baseIOStream& stream)
{
    ShapeObject::read(stream);
    mParameters.read(stream);
    return stream;
}

baseIOStream& AxialSolidObject::write(baseIOStream& stream)
{
    ShapeObject::write(stream);
    mParameters.write(stream);
    return stream;
}

int32_t AxialSolidObject::update(int32_t)
{
    TopoDS_Shape shape;
    try {
        // The kernel makes a degenerate cylinder of no radius or height
        // rather than refusing it; such a solid is left empty like any
        // other the kernel refuses.
        if (!(mParameters.radius > 0.0) || !(mParameters.height > 0.0)) {
            throw Standard_Failure("An axial solid needs a radius and a height");
        }
        const Location3 up = mParameters.axis.normalized();
        const Location3 across = mParameters.reference.normalized();
        const Location3& base = mParameters.baseCentre;
        shape = makeSolid(gp_Ax2(gp_Pnt(base.x, base.y, base.z), gp_Dir(up.x, up.y, up.z),
                                 gp_Dir(across.x, across.y, across.z)));
    } catch (const Standard_Failure&) {
        // A direction of no length, or no radius or height: no solid until
        // the parameters change.
        shape.Nullify();
    }
    setShape(shape);
    return lobject::update(0);
}

TopoDS_Shape CylinderObject::makeSolid(const gp_Ax2& placement) const
{
    return BRepPrimAPI_MakeCylinder(placement, mParameters.radius, mParameters.height).Shape();
}

TopoDS_Shape ConeObject::makeSolid(const gp_Ax2& placement) const
{
    return BRepPrimAPI_MakeCone(placement, mParameters.radius, 0.0, mParameters.height).Shape();
}

Location2 AxialSolidObject::getPosition() const
{
    const Location3 middle = mParameters.baseCentre + mParameters.axis.scaled(mParameters.height / 2.0);
    return Location2(middle.x, middle.y);
}

const pvector& AxialSolidObject::getBox() const
{
    const Location3 side = mParameters.getSideDirection();
    mPlanBox = pvector(getPosition(), Vector2(side.x / 2.0, side.y / 2.0));
    return mPlanBox;
}

void AxialSolidObject::move(const Location3& offset)
{
    ShapeObject::move(offset);
    mParameters.translate(offset);
}

void AxialSolidObject::transform3D(const transform3& t)
{
    ShapeObject::transform3D(t);
    mParameters.transform(t);
}

void AxialSolidObject::scaleAbout(const Location3& centre, const Location3& factors)
{
    ShapeObject::scaleAbout(centre, factors);
    mParameters.scaleAbout(centre, factors);
}

void AxialSolidObject::mirror(const Location3& normal, const Location3& point)
{
    ShapeObject::mirror(normal, point);
    mParameters.mirror(normal, point);
}

bool AxialSolidObject::offsetEdge(HandleSide side, int32_t edge, double distance)
{
    const HandleSide moving = adjacentBoxSide(side, edge);
    if (moving != HandleSide::Top && moving != HandleSide::Bottom) {
        return false;
    }
    const double newHeight = mParameters.height + distance;
    if (newHeight < kShortestEdge) {
        return false;
    }
    if (moving == HandleSide::Bottom) {
        // The top keeps its place.
        move(mParameters.axis.normalized().scaled(-distance));
    }
    mParameters.height = newHeight;
    return true;
}

bool AxialSolidObject::getArcRecord(edit*, int16_t, int32_t, ArcGeometry& arc) const
{
    arc.center = Location2(mParameters.radius, mParameters.radius);
    arc.radius = mParameters.radius;
    return true;
}

bool AxialSolidObject::setEdgeArc(edit*, int32_t, const ArcGeometry& arc)
{
    mParameters.radius = arc.radius;
    return true;
}

void AxialSolidObject::drawAxialOutline(drawingContext& context, bool cylinder) const
{
    const AxialSolidFrame& p = mParameters;
    if (p.radius == 0.0) {
        return;
    }
    const Location3 side = p.getSideDirection();
    drawCircle3D(context, p.baseCentre, p.radius, p.reference, side);
    if (planLooksAlong(p.axis) || p.height == 0.0) {
        return;
    }
    const Location3 lift = p.axis.scaled(p.height);
    if (cylinder) {
        drawCircle3D(context, p.baseCentre + lift, p.radius, p.reference, side);
    }
    if (context.getViewPtr() == nullptr) {
        return;
    }
    // The outline's two tangent points on the base, a quarter turn either
    // side of the line of sight.
    const double a = std::atan2(kPlanViewDirection.dot(side), kPlanViewDirection.dot(p.reference));
    const auto tangent = [&](double angle) {
        return p.baseCentre + (p.reference.scaled(std::cos(angle)) + side.scaled(std::sin(angle))).scaled(p.radius);
    };
    const auto line = [&](const Location3& from, const Location3& to) {
        context.drawLine(Location2(from.x, from.y), Location2(to.x, to.y));
    };
    const Location3 plus = tangent(a + M_PI / 2.0);
    const Location3 minus = tangent(a - M_PI / 2.0);
    const Location3 apex = p.getTop();
    if (cylinder) {
        line(plus, plus + lift);
        line(minus, minus + lift);
    } else {
        line(plus, apex);
        line(minus, apex);
    }
}

void CylinderObject::addToBounds(TovelView*, BoundingBox& box) const
{
    const Location3 side = mParameters.getSideDirection();
    addSquareCorners(box, mParameters.baseCentre, mParameters.reference, side, mParameters.radius);
    addSquareCorners(box, mParameters.getTop(), mParameters.reference, side, mParameters.radius);
}

void ConeObject::addToBounds(TovelView*, BoundingBox& box) const
{
    addSquareCorners(box, mParameters.baseCentre, mParameters.reference, mParameters.getSideDirection(),
                     mParameters.radius);
    box.extendPoint(mParameters.getTop());
}

namespace {

double footprintCross(const Location2& o, const Location2& a, const Location2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, of the points.
std::vector<Location2> footprintHull(std::vector<Location2> points)
{
    std::sort(points.begin(), points.end(),
              [](const Location2& a, const Location2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    std::vector<Location2> hull(2 * points.size());
    size_t k = 0;
    for (const Location2& p : points) {
        while (k >= 2 && footprintCross(hull[k - 2], hull[k - 1], p) <= 0.0) {
            --k;
        }
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        const Location2& p = points[i - 1];
        while (k >= lower && footprintCross(hull[k - 2], hull[k - 1], p) <= 0.0) {
            --k;
        }
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

double footprintSegmentDistance(const Location2& p, const Location2& a, const Location2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

void ShapeObject::addPlanFootprint(std::vector<Location2>&) const {}

void ShapeObject::findHit(FindInfo& info, FindInfoResult& result)
{
    std::vector<Location2> points;
    addPlanFootprint(points);
    if (points.empty()) {
        return;
    }
    const std::vector<Location2> hull = footprintHull(std::move(points));
    const Location2& p = info.mPoint;
    double edge = p.distanceTo(hull.front());
    bool inside = hull.size() >= 3;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Location2& a = hull[i];
        const Location2& b = hull[(i + 1) % hull.size()];
        edge = std::min(edge, footprintSegmentDistance(p, a, b));
        inside = inside && footprintCross(a, b, p) >= 0.0;
    }
    result.mSubObject = nullptr;
    // Picking (modes 2 and 5) takes a click anywhere on the solid, its edge
    // still first when near; other searches look at the edge only.
    const bool picking = info.mMode == 2 || info.mMode == 5;
    result.mDistance = inside && picking ? -std::min(edge, info.getToleranceBelow(2)) : edge;
}

void Box3DObject::addPlanFootprint(std::vector<Location2>& points) const
{
    for (int i = 0; i < 8; ++i) {
        Location3 corner = mFrame.origin;
        if ((i & 1) != 0) {
            corner = corner + mFrame.x;
        }
        if ((i & 2) != 0) {
            corner = corner + mFrame.y;
        }
        if ((i & 4) != 0) {
            corner = corner + mFrame.z;
        }
        points.emplace_back(corner.x, corner.y);
    }
}

void SphereObject::addPlanFootprint(std::vector<Location2>& points) const
{
    constexpr int kSteps = 48;
    for (int i = 0; i < kSteps; ++i) {
        const double angle = 2.0 * M_PI * i / kSteps;
        points.emplace_back(mCenter.x + mRadius * std::cos(angle), mCenter.y + mRadius * std::sin(angle));
    }
}

void AxialSolidObject::addAxialFootprint(std::vector<Location2>& points, bool cylinder) const
{
    const AxialSolidFrame& p = mParameters;
    const Location3 side = p.getSideDirection();
    const Location3 lift = p.axis.scaled(p.height);
    constexpr int kSteps = 48;
    for (int i = 0; i < kSteps; ++i) {
        const double angle = 2.0 * M_PI * i / kSteps;
        const Location3 rim = p.baseCentre + (p.reference.scaled(std::cos(angle)) + side.scaled(std::sin(angle))).scaled(p.radius);
        points.emplace_back(rim.x, rim.y);
        if (cylinder) {
            const Location3 top = rim + lift;
            points.emplace_back(top.x, top.y);
        }
    }
    if (!cylinder) {
        const Location3 apex = p.getTop();
        points.emplace_back(apex.x, apex.y);
    }
}
