// The shape object and the sphere: their records, written and read back,
// older layouts, damaged records refused with the objects around them kept;
// their 3D faces with neighbour links; their geometry and quantities.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "common/StateGuards.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "rooms/room.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "foundation/pvector.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/snappingExtension.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapProjectionAlgorithm.h"
#include "shell/TovelView.h"
#include "shape/EditFaceProxy.h"
#include "shape/ShapeFaces.h"
#include "shape/ShapeObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "shape/OrientedBox3.h"

namespace {

using object_test::FileLikeStream;

// The explorer walks the shape tree and meets a shared part once for each parent, so this counts
// visits and not distinct parts. A box gives 6 faces, but 24 edges (4 per face) and 48 vertices (2
// per edge). Counts are comparable just between shapes counted this way. A null shape gives 0.
int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind)
{
    int n = 0;
    for (TopExp_Explorer it(shape, kind); it.More(); it.Next()) {
        ++n;
    }
    return n;
}

// Writes without triangles and normals, in format version 1. The tests search a record for exactly
// these bytes, so the arguments must match the way ShapeObject stores its shape; with another
// format version findShapeText would find nothing.
std::string textOf(const TopoDS_Shape& shape)
{
    std::ostringstream text;
    BRepTools::Write(shape, text, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_1);
    return text.str();
}

// Calls write() directly, so the bytes are the bare record, to be given back to read().
// taggedBytes goes through writeObject instead, and its bytes are for readObject.
std::vector<uint8_t> recordBytes(ShapeObject& object)
{
    memoryBufferIOStream stream;
    object.write(stream);
    return stream.bytes();
}

// The bytes of two tagged objects, one after the other, as a plan file
// holds them.
std::vector<uint8_t> taggedBytes(std::vector<lobject*> objects)
{
    // The pointers are only borrowed for the writing; callers pass addresses of local objects. The
    // order of the vector is the order in which readObject later meets them.
    FileLikeStream stream;
    for (lobject* object : objects) {
        object->writeObject(stream);
    }
    return stream.bytes();
}

// Finds the shape text in record bytes: the int32 length right before it.
size_t findShapeText(const std::vector<uint8_t>& bytes, const std::string& text)
{
    // Takes the first match and answers npos when the text is not there. Callers check for npos
    // before they index, since they go on to use the four bytes in front of the position.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return at == bytes.end() ? std::string::npos : size_t(at - bytes.begin());
}

// Builds a new solid on each call. Two of them are not the same shape to the kernel, yet their
// text is equal, so a test can search a record for the text of a second box.
TopoDS_Shape unitBox() { return BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape(); }

} // namespace

// Each case goes through writeObject and readObject, so the object's kind is found from the stream
// and not given by the test. The three settings differ between the cases, which shows a field that
// is skipped or swapped.
TEST(ShapeObjectRecord, WritesAndReadsBackShapeMaterialAndDeflection)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        int16_t material;
        bool automatic;
        double deflection;
    };
    // One third has no exact binary value, so the exact comparison of the deflection below holds
    // only if the double is stored bit for bit. The null shape checks that a record without
    // geometry is still a good one.
    const Case cases[] = {
        {"box", BRepPrimAPI_MakeBox(gp_Pnt(1.5, -2.25, 3.0), 10.0, 20.0, 30.0).Shape(), 42, false, 0.125},
        {"plan default", BRepPrimAPI_MakeSphere(gp_Pnt(5, 6, 7), 12.5).Shape(), ShapeObject::kDefaultMaterial,
         true, 1.0 / 3.0},
        {"null shape", TopoDS_Shape(), 7, false, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeObject source;
        source.setShape(c.shape);
        source.setMaterialNumber(0, c.material);
        source.setAutomaticDeflection(c.automatic);
        source.setMaxDeflection(c.deflection);
        const std::vector<uint8_t> bytes = taggedBytes({&source});
        FileLikeStream in(bytes);
        std::unique_ptr<lobject> read(readObject(in));
        auto* shape = dynamic_cast<ShapeObject*>(read.get());
        ASSERT_NE(shape, nullptr);
        // The reader must stop right at the end of the record. Bytes left over or read too far
        // would put the next object of a plan file out of step.
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(shape->which(), 281);
        EXPECT_EQ(shape->getShape().IsNull(), c.shape.IsNull());
        // Equal text means equal geometry and topology as the kernel writes them. It says nothing
        // of identity: the shape read is a new one.
        EXPECT_EQ(textOf(shape->getShape()), textOf(c.shape));
        for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
            EXPECT_EQ(countOf(shape->getShape(), kind), countOf(c.shape, kind));
        }
        EXPECT_EQ(shape->getMaterialNumber(0), c.material);
        EXPECT_EQ(shape->isAutomaticDeflection(), c.automatic);
        EXPECT_EQ(shape->getMaxDeflection(), c.deflection);
    }
}

TEST(ShapeObjectRecord, ShapeTextIsOldestVersionWithoutTriangles)
{
    ShapeObject source;
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(10.0).Shape();
    // Gives the sphere a mesh before it is stored. Without this step the text would have no
    // triangles anyway, and the check for "Triangulations 0" would prove nothing.
    meshShape(sphere, 0.5, false, 0.5);
    source.setShape(sphere);
    const std::vector<uint8_t> bytes = recordBytes(source);
    const std::string text = textOf(sphere);
    const size_t at = findShapeText(bytes, text);
    ASSERT_NE(at, std::string::npos);
    int32_t length = 0;
    // Copied with memcpy because the length may start at an address that is not aligned for an
    // int32. It counts the text's bytes alone, not the 11 bytes of settings behind it.
    std::memcpy(&length, &bytes[at - 4], 4);
    EXPECT_EQ(size_t(length), text.size());
    EXPECT_NE(text.find("Triangulations 0"), std::string::npos);
    EXPECT_NE(text.find("CASCADE Topology V1"), std::string::npos);
    // After the text: the material number, the flag and the deflection.
    EXPECT_EQ(bytes.size(), at + text.size() + 2 + 1 + 8);
}

// Turns a new record into one of the older layout by hand, adding what used to stand in front and
// cutting what was not there yet, then reads it at a version just below the one that brought the
// deflection.
TEST(ShapeObjectRecord, OlderRecordKeepsAutomaticDeflection)
{
    ShapeObject source;
    source.setShape(unitBox());
    source.setMaterialNumber(0, 9);
    source.setAutomaticDeflection(false);
    source.setMaxDeflection(0.5);
    std::vector<uint8_t> bytes = recordBytes(source);
    // Before the geometry moved behind the CAD part, a plan box led it;
    // before the deflection the record ends after the material number.
    bytes.insert(bytes.begin(), 5 * 8, uint8_t(0));
    // The nine bytes are the one-byte flag and the eight-byte deflection. After the cut the two
    // bytes of the material number are the last of the record.
    bytes.resize(bytes.size() - 9);
    memoryBufferIOStream in(bytes);
    // The bytes do not tell their own layout to read(); it goes by the stream's version, which
    // therefore has to be set before the read.
    in.setVersion(kVersionShapeDeflection - 1);
    ShapeObject read;
    // Set to the opposite of what is expected, so that the true found below must come from reading
    // the old record and not from the state the object had before.
    read.setAutomaticDeflection(false);
    read.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_EQ(read.getMaterialNumber(0), 9);
    EXPECT_TRUE(read.isAutomaticDeflection());
    // The source had 0.5, but that value was cut off with the record's end. The object must show
    // 1.0 and not something taken from beyond the data.
    EXPECT_EQ(read.getMaxDeflection(), 1.0);
    EXPECT_EQ(countOf(read.getShape(), TopAbs_FACE), 6);
}

// Each case writes a shape and a sphere one after the other, damages bytes of the shape alone and
// reads twice. The first read must give null and a report, the second the whole sphere, so one bad
// object does not cost the rest of a plan.
TEST(ShapeObjectRecord, DamagedRecordsAreRefusedAndTheNextObjectIsRead)
{
    struct Case {
        const char* name;
        // Changes the bytes of the first object, given where its shape
        // text starts and how long it is.
        void (*damage)(std::vector<uint8_t>& bytes, size_t text, size_t length);
    };
    const Case cases[] = {
        {"text not the kernel's",
         [](std::vector<uint8_t>& bytes, size_t text, size_t length) {
             // The length word stays right here, so the reader gets as far as handing the text to
             // the kernel, which finds no header that it knows.
             std::memset(&bytes[text], 'x', length);
         }},
        {"text garbled inside",
         [](std::vector<uint8_t>& bytes, size_t text, size_t length) {
             // Leaves the first and the last third as they were. With 3000 bytes of text, bytes
             // 1000 to 1999 are overwritten, so the header is still good and the failure comes in
             // the middle of the kernel's reading.
             std::memset(&bytes[text + length / 3], '#', length / 3);
         }},
        {"length beyond the record",
         [](std::vector<uint8_t>& bytes, size_t text, size_t) {
             // This is 15 below the largest int32. Added to a position of 16 or more in 32 bits it
             // would overflow, so the case also covers a length check that does sums.
             const int32_t huge = 0x7FFFFFF0;
             std::memcpy(&bytes[text - 4], &huge, 4);
         }},
        {"length past the record, within the file",
         [](std::vector<uint8_t>& bytes, size_t text, size_t length) {
             // Only 11 bytes of settings follow the text, so a length 40 too large reaches 29
             // bytes past them into the sphere's data. The file does hold that many bytes, so a
             // check against the end of the file alone would let it pass.
             const int32_t longer = int32_t(length) + 40;
             std::memcpy(&bytes[text - 4], &longer, 4);
         }},
        {"first 2D curve a trimmed curve over a curve of no kind, in place",
         [](std::vector<uint8_t>& bytes, size_t text, size_t length) {
             const std::string shape(bytes.begin() + long(text), bytes.begin() + long(text + length));
             // Finds the first line after the "Curve2ds" heading, which describes the first 2D
             // curve. The position counts from the start of the text, so the text's own offset is
             // added again when the bytes are changed.
             const size_t line = shape.find('\n', shape.find("Curve2ds")) + 1;
             const size_t end = shape.find('\n', line);
             // The replacement is eight characters long and has to fit into the line, or it would
             // run over the line break and change the curve after it as well.
             ASSERT_GT(end, line + 8);
             const std::string trimmed = "8 0 1 12";
             // The rest of the line is filled with spaces, which the kernel's reader skips between
             // numbers. The text keeps its length and its line breaks, so the length word stays
             // true and only the curve itself is wrong.
             std::memset(&bytes[text + line], ' ', end - line);
             std::memcpy(&bytes[text + line], trimmed.data(), trimmed.size());
         }},
        {"negative length",
         [](std::vector<uint8_t>& bytes, size_t text, size_t) {
             // Taken as an unsigned size, -5 would be an enormous count, so this tests the sign of
             // the length apart from its size.
             const int32_t negative = -5;
             std::memcpy(&bytes[text - 4], &negative, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeObject first;
        first.setShape(unitBox());
        SphereObject second;
        second.setRadius(4.0);
        // Builds the sphere's shape from its centre and radius. The setters change the parameters,
        // and the record holds the shape as well.
        second.update(0);
        std::vector<uint8_t> bytes = taggedBytes({&first, &second});
        // The text of another unit box serves as well as that of the stored one, since equal boxes
        // are written with equal text.
        const std::string text = textOf(unitBox());
        const size_t at = findShapeText(bytes, text);
        ASSERT_NE(at, std::string::npos);
        c.damage(bytes, at, text.size());
        // Has to be in place before the damaged object is read, so that the report made by that
        // read is among those it has seen added.
        testing_support::ReportWatch watch;
        FileLikeStream in(bytes);
        std::unique_ptr<lobject> damaged(readObject(in));
        // Damage inside a tagged record shows as a null object and not as an exception. Code that
        // reads a list of objects must therefore be ready for null and go on.
        EXPECT_EQ(damaged, nullptr);
        EXPECT_FALSE(watch.added().empty());
        // Starts wherever the failed read left the stream. It can only find the sphere if the
        // reader went to the end of the damaged record, however much of it had been used.
        std::unique_ptr<lobject> next(readObject(in));
        auto* sphere = dynamic_cast<SphereObject*>(next.get());
        ASSERT_NE(sphere, nullptr);
        EXPECT_EQ(sphere->getRadius(), 4.0);
        EXPECT_EQ(in.tell(), bytes.size());
    }
}

// A shape's record whose length word says 0, its data a geometry text of
// no bytes and then a stray byte: the record is refused as damaged, and
// reading it takes nothing from beyond the bytes given.
TEST(ShapeObjectRecord, ARecordOfLengthZeroIsRefused)
{
    const std::vector<uint8_t> bytes{0xcd, 0xab, 0x19, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                                     0xff, 0xff, 0xff, 0xff, 0xff, 0xf0, 0x3f, 0x3f, 0x9e, 0x10, 0x00,
                                     0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31};
    FileLikeStream in(bytes);
    in.setVersion(kVersionNewest);
    // Written out instead of EXPECT_THROW because the code and the message are checked too. Here
    // the refusal arrives as an exception, while the damaged records of the test above gave a null
    // object.
    try {
        std::unique_ptr<lobject> read(readObject(in));
        // Reached only if readObject returned without throwing; even a null result would count as
        // a failure here.
        ADD_FAILURE() << "the record was taken";
    } catch (const baseIOStream::exception& refused) {
        EXPECT_EQ(refused.getCode(), baseIOStream::kBadData);
        EXPECT_NE(std::string(refused.what()).find("geometry of a shape"), std::string::npos) << refused.what();
    }
    EXPECT_LE(in.tell(), bytes.size());
}

// Uses the bare record and read(), with no length word around it that could show where the record
// should end. The cut is met when the stream runs out, and that must throw.
TEST(ShapeObjectRecord, CutRecordIsRefused)
{
    ShapeObject source;
    source.setShape(unitBox());
    const std::vector<uint8_t> whole = recordBytes(source);
    const size_t text = findShapeText(whole, textOf(unitBox()));
    ASSERT_NE(text, std::string::npos);
    // The three cuts fall in different fields: in the middle of the four-byte length, ten bytes
    // into the text, and inside the eight-byte deflection, of which three bytes are left.
    for (size_t cut : {text - 2, text + 10, whole.size() - 5}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        memoryBufferIOStream in(bytes);
        ShapeObject read;
        EXPECT_THROW(read.read(in), baseIOStream::exception);
    }
}

TEST(ShapeObject, MaterialNumberAnswersPlanDefaultOnlyWhenAsked)
{
    ShapeObject shape;
    EXPECT_EQ(shape.getMaterialNumber(0), ShapeObject::kDefaultMaterial);
    EXPECT_EQ(shape.getMaterialNumber(nullptr, false), ShapeObject::kDefaultMaterial);
    // The plan's default is asked for, but there is no plan info to look it up in, so the
    // placeholder number itself comes back.
    EXPECT_EQ(shape.getMaterialNumber(nullptr, true), ShapeObject::kDefaultMaterial);
    genPlanInfo info(nullptr);
    info.setDefaultMaterialNumber(ShapeObject::kDefaultMaterialKind, 33);
    // The next kind gets another number, so that the 33 below can only come from the entry of
    // kDefaultMaterialKind and not from the one beside it.
    info.setDefaultMaterialNumber(ShapeObject::kDefaultMaterialKind + 1, 44);
    EXPECT_EQ(shape.getMaterialNumber(&info, true), 33);
    EXPECT_EQ(shape.getMaterialNumber(&info, false), ShapeObject::kDefaultMaterial);
    shape.setMaterialNumber(0, 12);
    // A number of the shape's own wins over the plan's default, with plan info or without it.
    EXPECT_EQ(shape.getMaterialNumber(nullptr, true), 12);
    EXPECT_EQ(shape.getMaterialNumber(&info, true), 12);
}

// A copy must share neither the geometry nor the 3D faces of its source. The source is given
// faces, then cloned, moved and destroyed, and only after that is the copy measured.
TEST(ShapeObject, CopyOwnsItsGeometry)
{
    auto source = std::make_unique<ShapeObject>();
    source->setShape(unitBox());
    source->setMaterialNumber(0, 5);
    source->setAutomaticDeflection(false);
    source->setMaxDeflection(0.25);
    plan3D model(nullptr, nullptr);
    source->add3DFaces(model);
    // Six sides of two triangles each. The source must really have faces here, or the empty face
    // list of the copy would prove nothing.
    ASSERT_EQ(source->getFaces().size(), 12u);
    std::unique_ptr<lobject> copy(source->clone());
    auto* shape = dynamic_cast<ShapeObject*>(copy.get());
    ASSERT_NE(shape, nullptr);
    // IsSame is true for two shapes that share the kernel's underlying object and placement. It
    // has to be false, since a copied TopoDS_Shape alone would still point to the source's
    // geometry.
    EXPECT_FALSE(shape->getShape().IsSame(source->getShape()));
    EXPECT_TRUE(shape->getFaces().empty());
    // Had the copy moved along, its bounds in x would be 100 to 101 and not 0 to 1. Destroying the
    // source as well shows that the copy does not lean on its memory.
    source->move(Location3(100, 0, 0));
    source.reset();
    BoundingBox box;
    shape->addToBounds(nullptr, box);
    // The kernel widens its bounds by a small gap, so the comparison allows for more than
    // rounding.
    EXPECT_NEAR(box.minX, 0.0, 1e-6);
    EXPECT_NEAR(box.maxX, 1.0, 1e-6);
    EXPECT_EQ(shape->getMaterialNumber(0), 5);
    EXPECT_FALSE(shape->isAutomaticDeflection());
    EXPECT_EQ(shape->getMaxDeflection(), 0.25);
}

// The box of 2 by 3 by 4 has a volume of 24 and a surface of 2 * (6 + 8 + 12) = 52, so the two
// answers cannot be mistaken for each other.
TEST(ShapeObject, QuantityIsVolumeForSolidKindsElseArea)
{
    ShapeObject shape;
    shape.setShape(BRepPrimAPI_MakeBox(2.0, 3.0, 4.0).Shape());
    for (int kind : {6, 7, 17}) {
        EXPECT_NEAR(shape.getMaterialQuantity(kind), 24.0, 24.0 * 1e-9) << kind;
    }
    // These include the neighbours of 6, 7 and 17, so a range test in place of the three single
    // kinds would show.
    for (int kind : {0, 5, 8, 16, 18}) {
        EXPECT_NEAR(shape.getMaterialQuantity(kind), 52.0, 52.0 * 1e-9) << kind;
    }
    ShapeObject empty;
    EXPECT_EQ(empty.getMaterialQuantity(7), 0.0);
}

// Follows one shape through the materials list while one thing at a time changes: its material,
// the room around it, the area asked for and the plan it belongs to.
TEST(ShapeObject, TheMaterialsListCountsTheVolumeOrTheAreaOfItsMaterial)
{
    // The expected count of 6 is in cubic feet, so the test fixes the unit system instead of
    // relying on the one in force.
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    genPlanInfo* info = document.getGenInfo();
    // A material counted by volume (kind 6) and one by area (kind 1).
    const auto addMaterial = [info](const char* name, uint8_t kind) {
        // The plan info gives the number, so it is found by looking for the slot that holds this
        // very object. That works because the material is shared and not copied. Both returns are
        // int16_t, as the lambda's return type is deduced from them; -1 means that no slot below
        // 1000 had it.
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        material->setMaterialType(kind);
        EXPECT_TRUE(info->addSharedMaterial(material));
        for (int16_t n = 0; n < 1000; ++n) {
            if (info->getMatDesc(n) == material.get()) {
                return n;
            }
        }
        return int16_t(-1);
    };
    const int16_t concrete = addMaterial("Concrete", 6);
    const int16_t paint = addMaterial("Paint", 1);
    ASSERT_GE(concrete, 0);
    ASSERT_GE(paint, 0);
    // 24 x 36 x 12 inches: 6 cubic feet, and 3600 square inches of surface.
    auto* shape = new ShapeObject();
    // 24 * 36 * 12 is 10368 cubic inches, and 10368 / 1728 gives the 6 cubic feet expected in the
    // row.
    shape->setShape(BRepPrimAPI_MakeBox(gp_Pnt(100, 100, 0), gp_Pnt(124, 136, 12)).Shape());
    // The shape reaches the plan's materials and rooms through the picture it stands in. The loose
    // shape at the end of this test has none and gets no row.
    floor->getPicture().addObject(shape, -1, 1);

    shape->setMaterialNumber(0, concrete);
    matList byVolume;
    shape->addMaterialListItems(byVolume);

    EXPECT_EQ(MatMgr::getDataFileUses(), 0) << "the data file is closed again";
    // Outside every room: foundation and concrete.
    ASSERT_EQ(byVolume.rows(8).size(), 1u);
    EXPECT_TRUE(byVolume.rows(16).empty());
    const matRecord& solid = byVolume.rows(8).front();
    EXPECT_EQ(solid.getItemNumber(), ShapeObject::kMaterialListItem);
    // The data file's text for the item, with the material's name.
    EXPECT_EQ(solid.getDescription().rfind("Concrete Solid", 0), 0u) << solid.getDescription();
    // "Concrete Solid" is 14 characters long, so the search starts behind the item's own text and
    // can only find the material's name. The first letter is left out so that its case does not
    // matter.
    EXPECT_NE(solid.getDescription().find("oncrete", 14), std::string::npos) << solid.getDescription();
    EXPECT_EQ(solid.getCount(), 6);

    shape->setMaterialNumber(0, paint);
    matList byArea;
    shape->addMaterialListItems(byArea);
    ASSERT_EQ(byArea.rows(8).size(), 1u);
    // The expected row is made by the list itself from the shape's area, so the test does not have
    // to repeat how an area is turned into a count.
    matList expected;
    expected.addSurfaceRow(8, ShapeObject::kMaterialListItem, info->getMatDesc(paint), shape->getSurfaceArea(), 0.0,
                           1.0, "Concrete Solid");
    ASSERT_EQ(expected.rows(8).size(), 1u);
    EXPECT_EQ(byArea.rows(8).front().getCount(), expected.rows(8).front().getCount());
    // Guards against the volume being counted for both materials, which would give the same 6.
    EXPECT_NE(byArea.rows(8).front().getCount(), solid.getCount());

    // Inside a room of a room type: the room's items; in a room of no type
    // (group 0) still concrete.
    auto* kitchen = new room();
    // The outline runs from 90 to 140 in x and from 90 to 150 in y, and so encloses the shape's
    // footprint of 100 to 124 by 100 to 136.
    kitchen->setOutline({Location2(90, 90), Location2(140, 90), Location2(140, 150), Location2(90, 150)});
    kitchen->setRoomTypeGroup(2);
    floor->getRooms().setAt(0, kitchen);
    matList inRoom;
    shape->addMaterialListItems(inRoom);
    EXPECT_EQ(inRoom.rows(16).size(), 1u);
    EXPECT_TRUE(inRoom.rows(8).empty());
    // The same room around the same shape, so the change from area 16 back to 8 comes from the
    // room type alone.
    kitchen->setRoomTypeGroup(0);
    matList untyped;
    shape->addMaterialListItems(untyped);
    EXPECT_EQ(untyped.rows(8).size(), 1u);
    EXPECT_TRUE(untyped.rows(16).empty());
    // The slot is emptied before the room is deleted, or the floor would be left with a pointer to
    // freed memory for the calls that follow.
    floor->getRooms().setAt(0, nullptr);
    delete kitchen;

    // A material the plan does not have, or a list of another area: no row.
    shape->setMaterialNumber(0, 999);
    matList unknown;
    shape->addMaterialListItems(unknown);
    EXPECT_TRUE(unknown.rows(8).empty());
    // Back to a material that is known to give a row, so that an empty list below can only be due
    // to the area and not to the missing material.
    shape->setMaterialNumber(0, concrete);
    // A square from 0 to 50, well away from the shape, which begins at 100 in both directions.
    polyLineS elsewhere;
    elsewhere.addPoint(Location2(0, 0), true);
    elsewhere.addPoint(Location2(50, 0), true);
    elsewhere.addPoint(Location2(50, 50), true);
    elsewhere.addPoint(Location2(0, 50), true);
    elsewhere.setClosed(true);
    matList outside;
    outside.setAreaPolyline(&elsewhere);
    shape->addMaterialListItems(outside);
    EXPECT_TRUE(outside.rows(8).empty());
    // Not in a plan at all: nothing to look the material up in.
    ShapeObject loose;
    loose.setShape(unitBox());
    matList none;
    loose.addMaterialListItems(none);
    EXPECT_TRUE(none.rows(8).empty());
}

// A material number has a meaning only within its own document. The test covers both ways to
// change documents: straight from one plan to another, and by way of a released object that
// belongs to none in between.
TEST(ShapeObject, ItsMaterialTravelsToTheDocumentItMovesTo)
{
    UnitSystemGuard imperial(false);
    // One document with a single floor. The floor pointer is only a view of the plan that the
    // document owns, so it lasts as long as the Side does.
    struct Side {
        Side()
        {
            document.setGenInfo(std::make_unique<genPlanInfo>(&document));
            document.setFloorPlan(1, std::make_unique<plan>(&document));
            floor = document.getFloorPlan(1);
        }
        // The number of a new material of the name in this document.
        int16_t add(const char* name)
        {
            auto material = std::make_shared<matDesc>();
            material->setName(name);
            EXPECT_TRUE(document.getGenInfo()->addSharedMaterial(material));
            for (int16_t n = 0; n < 1000; ++n) {
                if (document.getGenInfo()->getMatDesc(n) == material.get()) {
                    return n;
                }
            }
            return -1;
        }
        std::string nameOf(int16_t number) const
        {
            // An unknown number gives an empty name, so a wrong number shows up as a failed
            // comparison and not as a crash.
            const matDesc* material = document.getGenInfo()->getMatDesc(number);
            return material != nullptr ? material->getName() : std::string();
        }
        Document document;
        plan* floor = nullptr;
    };
    Side from;
    Side to;
    // The same number means another material in the other document.
    to.add("Brick");
    to.add("Slate");
    from.add("Pine");
    // Granite comes second here, as Slate does in the other document. A number carried over
    // unchanged would then most likely name Slate; the check below makes sure that it at least
    // does not name Granite by chance.
    const int16_t granite = from.add("Granite");
    ASSERT_NE(to.nameOf(granite), "Granite");

    auto* shape = new ShapeObject();
    shape->setShape(unitBox());
    shape->setMaterialNumber(0, granite);
    from.floor->getPicture().addObject(shape, -1, 1);
    // The destination comes first, then the plan it leaves. The old plan is needed to find out
    // which material the number stood for.
    shape->moveToPlan(to.floor, from.floor);
    EXPECT_EQ(to.nameOf(shape->getMaterialNumber(0)), "Granite");
    EXPECT_TRUE(shape->hasNoMaterials()) << "nothing left to carry";

    // Released from its document, it carries a copy of its material along.
    std::unique_ptr<ShapeObject> released(static_cast<ShapeObject*>(shape->clone()));
    // Puts the clone into the first document's picture, so that its number can be looked up there
    // when it is released.
    released->setOwner(&from.floor->getPicture(), true);
    released->setMaterialNumber(0, granite);
    released->releaseFromDocument();
    EXPECT_EQ(released->getPicture(), nullptr);
    // With no document left the number alone would mean nothing, so the material itself now sits
    // in the object's own list.
    ASSERT_EQ(released->getMaterialListSize(), 1);
    EXPECT_EQ(released->getPartMaterial(0)->getName(), "Granite");
    // There is no plan to come from this time. The name can only be found through the copy that
    // the object carries.
    released->moveToPlan(to.floor, nullptr);
    EXPECT_EQ(to.nameOf(released->getMaterialNumber(0)), "Granite");
}

// Each operation of the object is set against a kernel transformation built separately. Only the
// bounds are compared, so the box lies off the origin and has three different edges; a wrong axis
// or centre then shows.
TEST(ShapeObject, GeometryOperationsGiveTheKernelsBounds)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4.0, 5.0, 6.0).Shape();
    // The last argument asks the kernel for a copy, so the box shared by all cases is not changed
    // from one to the next.
    const auto kernelBounds = [&box](const gp_Trsf& transformation) {
        Bnd_Box bounds;
        BRepBndLib::Add(BRepBuilderAPI_Transform(box, transformation, Standard_True).Shape(), bounds, false);
        return bounds;
    };
    struct Case {
        const char* name;
        void (*apply)(ShapeObject& shape);
        gp_Trsf expected;
    };
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(10, -20, 5));
    gp_Trsf scaled;
    // The matching case passes the factors 2, 3 and 4, yet the expected result is an even scaling
    // by 2: the first factor counts for all three directions.
    scaled.SetScale(gp_Pnt(1, 1, 1), 2.0);
    gp_Trsf mirrored;
    // The axis direction is the normal of the mirror plane, here x = 0. The matching case passes a
    // normal of length 2 and a point (0, 7, 7) in that plane, so neither has to be in a standard
    // form. The box's x range of 1 to 5 becomes -5 to -1.
    mirrored.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    // A quarter turn about (5, 5) in the plan, then a move of (1, 0).
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(5, 5, 0), gp_Dir(0, 0, 1)), M_PI / 2.0);
    gp_Trsf shifted;
    shifted.SetTranslation(gp_Vec(1, 0, 0));
    // PreMultiply puts the move after the turn. The corner (1, 2) turns about (5, 5) to (8, 1) and
    // then moves to (9, 1); in the other order it would end at (8, 2).
    turned.PreMultiply(shifted);
    // Mirrored in the plan's line y = 0.
    gp_Trsf flipped;
    flipped.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
    gp_Trsf planScaled;
    // The plan scale also acts on the height, with z = 0 staying in place: 3 to 9 becomes 9 to 27.
    // Of the case's factors 3 and 5 the first is used throughout.
    planScaled.SetScale(gp_Pnt(2, 2, 0), 3.0);
    const Case cases[] = {
        {"plan turn",
         [](ShapeObject& s) {
             ::transform t;
             // The last two arguments are the cosine and the sine of the angle, so 0 and 1 make a
             // quarter turn.
             t.setRotationAbout(Location2(5, 5), 0.0, 1.0);
             t.applyOperation(::transform::kTranslate, 1.0, 0.0);
             s.transform(t);
         },
         turned},
        {"plan mirror",
         [](ShapeObject& s) {
             ::transform t;
             t.applyOperation(::transform::kScale, 1.0, -1.0);
             s.transform(t);
         },
         flipped},
        {"plan scale", [](ShapeObject& s) { s.scale(Location2(2, 2), 3.0, 5.0); }, planScaled},
        {"move", [](ShapeObject& s) { s.move(Location3(10, -20, 5)); }, moved},
        {"scale", [](ShapeObject& s) { s.scaleAbout(Location3(1, 1, 1), Location3(2, 3, 4)); }, scaled},
        {"mirror", [](ShapeObject& s) { s.mirror(Location3(2, 0, 0), Location3(0, 7, 7)); }, mirrored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeObject shape;
        shape.setShape(box);
        c.apply(shape);
        BoundingBox got;
        shape.addToBounds(nullptr, got);
        double x0, y0, z0, x1, y1, z1;
        // Get includes the kernel's gap on each side. The tolerance of 1e-9 is so fine that the
        // object's bounds must carry the same gap.
        kernelBounds(c.expected).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(got.minX, x0, 1e-9);
        EXPECT_NEAR(got.minY, y0, 1e-9);
        EXPECT_NEAR(got.minZ, z0, 1e-9);
        EXPECT_NEAR(got.maxX, x1, 1e-9);
        EXPECT_NEAR(got.maxY, y1, 1e-9);
        EXPECT_NEAR(got.maxZ, z1, 1e-9);
    }
}

// Checks the links from both ends: a triangle must know its partner, and the partner must point
// back across the same edge.
TEST(ShapeObjectFaces, CubeTrianglesAreNeighboursAcrossTheirDiagonal)
{
    const TopoDS_Shape cube = unitBox();
    plan3D model(nullptr, nullptr);
    std::vector<Face*> faces;
    ASSERT_TRUE(addShapeFaces(cube, model, faces, 0.1, false, 0.5));
    ASSERT_EQ(faces.size(), 12u);
    for (size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(i);
        const Face& face = *faces[i];
        EXPECT_EQ(face.getVertexCount(), 3);
        EXPECT_TRUE(face.hasFlag(Face::kNeighboursValid));
        int linked = 0;
        for (int32_t e = 0; e < 3; ++e) {
            // A neighbour is given as an index into the model's list, not as a position in the
            // vector here; a negative one means that there is none across this edge.
            const int32_t other = face.getNeighbour(e);
            if (other < 0) {
                continue;
            }
            ++linked;
            // Two triangles of one side: the other one of its pair, and it
            // sees this one across the same edge.
            EXPECT_EQ(size_t(other), (i ^ 1u) + size_t(faces[0]->mListIndex));
            // Taking off the list index of the first face turns the link back into a position in
            // the vector. The triangles of a side follow each other, so partners are 0 and 1, 2
            // and 3 and so on, which is what i ^ 1 gives.
            const Face& across = *faces[size_t(other - faces[0]->mListIndex)];
            const Location3& a = face.getVertices()[size_t(e)];
            const Location3& b = face.getVertices()[size_t((e + 1) % 3)];
            bool backLink = false;
            for (int32_t k = 0; k < 3; ++k) {
                const Location3& c = across.getVertices()[size_t(k)];
                const Location3& d = across.getVertices()[size_t((k + 1) % 3)];
                // Neighbours with the same facing run along their shared edge in opposite
                // directions, so the start of one is the end of the other. The coordinates may be
                // compared exactly because both triangles take them from the same mesh nodes.
                if (c.x == b.x && c.y == b.y && c.z == b.z && d.x == a.x && d.y == a.y && d.z == a.z) {
                    backLink = across.getNeighbour(k) == face.mListIndex;
                }
            }
            EXPECT_TRUE(backLink);
            // The shared edge is the side's diagonal.
            const double length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                            (a.z - b.z) * (a.z - b.z));
            EXPECT_NEAR(length, std::sqrt(2.0), 1e-12);
        }
        // Only the diagonal is linked. Edges where two sides of the cube meet stay without a
        // neighbour, as the links do not cross from one kernel face to another.
        EXPECT_EQ(linked, 1);
    }
}

TEST(ShapeObjectFaces, FinelyMeshedSphereBuildsItsFaces)
{
    // A radius-100 sphere at deflection 0.01 has some hundred thousand
    // nodes on one face: a table over node pairs would not fit in memory.
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(100.0).Shape();
    plan3D model(nullptr, nullptr);
    std::vector<Face*> faces;
    // The angle limit is 7.5 degrees. On a sphere this large the deflection of 0.01 asks for much
    // finer triangles than the angle does, so it sets the size of the mesh.
    ASSERT_TRUE(addShapeFaces(sphere, model, faces, 0.01, false, M_PI / 24.0));
    EXPECT_GT(faces.size(), 50000u);
    size_t unlinked = 0;
    for (const Face* face : faces) {
        for (int32_t e = 0; e < 3; ++e) {
            // Counts open edges and not triangles, so one triangle can add up to three. The limit
            // below is still set by the number of faces: with 60000 of them fewer than 3000 edges
            // may be open.
            unlinked += face->getNeighbour(e) < 0 ? 1 : 0;
        }
    }
    // Only the seam and the poles have triangles without a partner.
    EXPECT_LT(unlinked, faces.size() / 20);
}

// A lone face can be seen from both sides, while the inside of a solid is hidden. The flag is set
// accordingly; the rectangle still gives two triangles and not four.
TEST(ShapeObjectFaces, FaceShapeIsTwoSidedSolidIsNot)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        uint8_t twoSided;
        size_t faces;
    };
    const Case cases[] = {
        {"rectangle", BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 2.0, 0.0, 3.0).Shape(), 1, 2},
        {"cube", unitBox(), 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan3D model(nullptr, nullptr);
        ShapeObject shape;
        shape.setShape(c.shape);
        shape.add3DFaces(model);
        ASSERT_EQ(shape.getFaces().size(), c.faces);
        for (Face* face : shape.getFaces()) {
            EXPECT_EQ(face->getFlag(Face::kTwoSided), c.twoSided);
            EXPECT_EQ(face->mKind, ShapeObject::kFaceKind);
            // The cast gives the address of the FaceObject part of the shape, which need not be
            // the address of the shape itself.
            EXPECT_EQ(face->getOwner(), static_cast<FaceObject*>(&shape));
        }
    }
}

// Looks at the stored bytes as well as the object read back. A reader and a writer that both used
// a wrong order would agree with each other, but not with the fixed layout.
TEST(SphereObject, ReadGivesBackCentreAndRadiusBehindTheShapeData)
{
    SphereObject source;
    source.setCenter(Location3(1.25, -2.5, 3.75));
    source.setRadius(100.0);
    source.update(0);
    const std::vector<uint8_t> bytes = taggedBytes({&source});
    // The last 32 bytes are the four doubles in order.
    const double expected[4] = {1.25, -2.5, 3.75, 100.0};
    for (int i = 0; i < 4; ++i) {
        double stored = 0.0;
        // The first double starts 32 bytes before the end and the fourth 8 bytes before it. The
        // values have exact binary forms, so they can be compared without a tolerance.
        std::memcpy(&stored, &bytes[bytes.size() - 32 + size_t(i) * 8], 8);
        EXPECT_EQ(stored, expected[i]);
    }
    FileLikeStream in(bytes);
    std::unique_ptr<lobject> read(readObject(in));
    auto* sphere = dynamic_cast<SphereObject*>(read.get());
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->which(), 286);
    EXPECT_EQ(sphere->getCenter().x, 1.25);
    EXPECT_EQ(sphere->getCenter().y, -2.5);
    EXPECT_EQ(sphere->getCenter().z, 3.75);
    EXPECT_EQ(sphere->getRadius(), 100.0);
    // The shape comes back from the record too, without a call of update().
    EXPECT_EQ(countOf(sphere->getShape(), TopAbs_FACE), 1);
}

TEST(SphereObject, ParametersAndDeflection)
{
    SphereObject sphere;
    sphere.setRadius(100.0);
    EXPECT_EQ(sphere.getAutomaticDeflection(), 2.0);
    // While the automatic setting is on, getDeflection answers the value that follows from the
    // sphere; once it is off, the stored maximum of 0.5 counts.
    EXPECT_EQ(sphere.getDeflection(), 2.0);
    sphere.setAutomaticDeflection(false);
    sphere.setMaxDeflection(0.5);
    EXPECT_EQ(sphere.getDeflection(), 0.5);
    EXPECT_TRUE(sphere.isPrimitive());
    EXPECT_FALSE(ShapeObject().isPrimitive());
    // The other arguments are 7 and 8, so a radius of 9 can only have come from the z of the
    // point.
    sphere.edgeOperation(7, 8, Location3(7, 8, 9));
    EXPECT_EQ(sphere.getRadius(), 9.0);
    Location3 answered;
    // Answers the radius in all three coordinates, whatever the three numbers passed in.
    sphere.edgeOperation2(0, 0, 0, answered);
    EXPECT_EQ(answered.x, 9.0);
    EXPECT_EQ(answered.y, 9.0);
    EXPECT_EQ(answered.z, 9.0);
}

// The sphere keeps its parameters beside its shape, and each operation has to change both. If only
// the shape changed, the next update() would undo the operation.
TEST(SphereObject, ScaleMirrorAndMoveKeepShapeAndParametersTogether)
{
    SphereObject sphere;
    sphere.setCenter(Location3(1, 1, 1));
    sphere.setRadius(1.0);
    sphere.update(0);
    // The centre takes each factor along its own axis, (1, 1, 1) to (2, 3, 4). The radius takes
    // the first one only, 1 to 2, so the sphere stays a sphere.
    sphere.scaleAbout(Location3(0, 0, 0), Location3(2, 3, 4));
    EXPECT_EQ(sphere.getCenter().x, 2.0);
    EXPECT_EQ(sphere.getCenter().y, 3.0);
    EXPECT_EQ(sphere.getCenter().z, 4.0);
    EXPECT_EQ(sphere.getRadius(), 2.0);

    SphereObject other;
    other.setCenter(Location3(3, 1, 2));
    other.setRadius(1.5);
    other.update(0);
    // The plane is x = 0 again, given by a normal of length 5 and a point in it. A normal used
    // without bringing it to length 1 would throw the centre far off -3.
    other.mirror(Location3(5, 0, 0), Location3(0, 9, 9));
    EXPECT_EQ(other.getCenter().x, -3.0);
    EXPECT_EQ(other.getCenter().y, 1.0);
    EXPECT_EQ(other.getCenter().z, 2.0);
    EXPECT_EQ(other.getRadius(), 1.5);
    other.move(Location3(1, 2, 3));
    EXPECT_EQ(other.getCenter().x, -2.0);
    // The shape moved with the centre.
    GProp_GProps properties;
    // The centre of mass is measured on the shape itself, apart from the stored centre. After the
    // mirror and the move both must be at (-3 + 1, 1 + 2, 2 + 3) = (-2, 3, 5).
    BRepGProp::VolumeProperties(other.getShape(), properties);
    EXPECT_NEAR(properties.CentreOfMass().X(), -2.0, 1e-6);
    EXPECT_NEAR(properties.CentreOfMass().Y(), 3.0, 1e-6);
    EXPECT_NEAR(properties.CentreOfMass().Z(), 5.0, 1e-6);
}

TEST(ShapeObject, PositionAndBoxComeFromThePlanBounds)
{
    ShapeObject shape;
    // Nothing to stand on: the all-zero line and the origin.
    EXPECT_EQ(shape.getBox().getStart().x, 0.0);
    EXPECT_EQ(shape.getBox().getVector().dx, 0.0);
    EXPECT_EQ(shape.getBox().getVector().dy, 0.0);
    EXPECT_EQ(shape.getBox().getLength(), 0.0);
    EXPECT_EQ(shape.getPosition().x, 0.0);
    // 10 wide and 4 deep, centred on (3, -1).
    shape.setShape(BRepPrimAPI_MakeBox(gp_Pnt(-2, -3, 0), gp_Pnt(8, 1, 7)).Shape());
    // The box is given as a line: it starts at the middle of the plan bounds, runs along y and is
    // as long as the shape is deep. The width of 10 and the height of 7 do not show in it.
    const pvector& box = shape.getBox();
    EXPECT_NEAR(box.getStart().x, 3.0, 1e-6);
    EXPECT_NEAR(box.getStart().y, -1.0, 1e-6);
    EXPECT_EQ(box.getVector().dx, 0.0);
    EXPECT_EQ(box.getVector().dy, 1.0);
    EXPECT_NEAR(box.getLength(), 4.0, 1e-6);
    EXPECT_NEAR(shape.getPosition().x, 3.0, 1e-6);
    EXPECT_NEAR(shape.getPosition().y, -1.0, 1e-6);
}

TEST(SphereObject, ATransformMovesTheCentreWithTheShape)
{
    SphereObject sphere;
    sphere.setCenter(Location3(4, 0, 2));
    sphere.setRadius(1.5);
    sphere.update(0);
    // A quarter turn about the origin in the plan.
    ::transform t;
    // Cosine 0 and sine 1 take (4, 0) to (0, 4). The height of 2 stays, since the transform acts
    // in the plan only.
    t.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    sphere.transform(t);
    EXPECT_NEAR(sphere.getCenter().x, 0.0, 1e-12);
    EXPECT_NEAR(sphere.getCenter().y, 4.0, 1e-12);
    EXPECT_NEAR(sphere.getCenter().z, 2.0, 1e-12);
    EXPECT_EQ(sphere.getRadius(), 1.5);
    // Made again from its parameters, it stays where the shape went.
    sphere.update(0);
    GProp_GProps properties;
    BRepGProp::VolumeProperties(sphere.getShape(), properties);
    EXPECT_NEAR(properties.CentreOfMass().X(), 0.0, 1e-6);
    EXPECT_NEAR(properties.CentreOfMass().Y(), 4.0, 1e-6);
}

TEST(SphereObject, BoundsAxesAndBox)
{
    struct Case {
        Location3 centre;
        double radius;
        Location3 origin;
        double edge;
    };
    // A radius of 0 gives the same axes as a radius of 0.5, a cube with edges of 1, so that the
    // frame never collapses. In the last case the origin is the centre less 3 in each direction
    // and the edge is twice the radius.
    const Case cases[] = {
        {Location3(1, 1, 1), 0.5, Location3(0.5, 0.5, 0.5), 1.0},
        {Location3(1, 1, 1), 0.0, Location3(0.5, 0.5, 0.5), 1.0},
        {Location3(-4, 2, 10), 3.0, Location3(-7, -1, 7), 6.0},
    };
    for (const Case& c : cases) {
        SphereObject sphere;
        sphere.setCenter(c.centre);
        sphere.setRadius(c.radius);
        Location3 origin, x, y, z;
        OrientedBox3 frame{origin, x, y, z};
        sphere.getAxes(frame);
        origin = frame.origin;
        x = frame.x;
        y = frame.y;
        z = frame.z;
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
        EXPECT_EQ(origin.z, c.origin.z);
        EXPECT_EQ(x.x, c.edge);
        EXPECT_EQ(y.y, c.edge);
        EXPECT_EQ(z.z, c.edge);
        BoundingBox box;
        sphere.addToBounds(nullptr, box);
        // The bounds use the true radius. For the sphere of radius 0 they shrink to the centre,
        // although its axes above span a unit cube.
        EXPECT_EQ(box.minX, c.centre.x - c.radius);
        EXPECT_EQ(box.maxZ, c.centre.z + c.radius);
        const pvector& line = sphere.getBox();
        EXPECT_EQ(line.getStart().x, c.centre.x);
        EXPECT_EQ(line.getStart().y, c.centre.y);
    }
}

namespace {

// Keeps the lines drawn.
class LineRecorder : public testing_support::PlainDrawingContext {
public:
    // The order of drawing is kept, since the wireframe test finds circles and segments by their
    // position in the list.
    void drawLine(const Location2& from, const Location2& to) override { lines.emplace_back(from, to); }
    std::vector<std::pair<Location2, Location2>> lines;
};

} // namespace

TEST(SphereObject, PlanWireframeIsFiveGreatCircles)
{
    SphereObject sphere;
    sphere.setCenter(Location3(10, 20, 30));
    sphere.setRadius(5.0);
    LineRecorder context;
    sphere.drawObject(context);
    // Five circles of 36 segments make 180 lines, and circle k holds the lines from 36 * k on.
    ASSERT_EQ(context.lines.size(), 5u * 36u);
    for (size_t circle = 0; circle < 5; ++circle) {
        for (size_t i = 0; i < 36; ++i) {
            const auto& line = context.lines[circle * 36 + i];
            // Each circle is closed: a segment starts where the last ended.
            const auto& next = context.lines[circle * 36 + (i + 1) % 36];
            // Compared exactly, and for the last segment with the start of the first. The circle
            // has to close on the very same point, not on one that differs by rounding after a
            // full turn.
            EXPECT_EQ(line.second.x, next.first.x);
            EXPECT_EQ(line.second.y, next.first.y);
            const double dx = line.first.x - 10.0;
            const double dy = line.first.y - 20.0;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (circle == 0) {
                // The first circle lies flat, so it is seen in the plan at its full radius.
                EXPECT_NEAR(distance, 5.0, 1e-12);
            } else {
                // Upright circles lie over a diameter at 0, 45, 90, 135 degrees.
                const double angle = M_PI / 4.0 * double(circle - 1);
                // This is the distance of the point from the diameter at that angle. For the
                // circle at 45 degrees an offset of (3, 3) gives 0, while (3, 0) would give about
                // 2.1.
                EXPECT_NEAR(dx * std::sin(angle) - dy * std::cos(angle), 0.0, 1e-12);
                EXPECT_LE(distance, 5.0 + 1e-12);
            }
        }
    }
    sphere.setRadius(0.0);
    context.lines.clear();
    sphere.drawObject(context);
    EXPECT_TRUE(context.lines.empty());
}

// --- Face editing ------------------------------------------------------------------------------

TEST(ShapeObjectEditing, AFaceShapeOffersTheEdgesOfItsOutlineAndASolidOne)
{
    ShapeObject rectangle;
    rectangle.setShape(BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 10.0, 0.0, 5.0).Shape());
    EXPECT_EQ(rectangle.numEdges(), 4);
    EXPECT_TRUE(rectangle.canDragEdges());
    ShapeObject solid;
    solid.setShape(unitBox());
    // The count of 1 does not tell a solid from an empty shape; canDragEdges is what says whether
    // there are edges to take hold of.
    EXPECT_EQ(solid.numEdges(), 1);
    EXPECT_FALSE(solid.canDragEdges()) << "no edge handles for a solid";
    ShapeObject empty;
    EXPECT_EQ(empty.numEdges(), 1);
    EXPECT_FALSE(empty.canDragEdges());
}

TEST(ShapeObjectEditing, AClickedFaceOfASolidIsEditedOnTheSideItsNormalPointsTo)
{
    // A box, and the same box turned 45 degrees about z: its sides then face
    // along (1, 1, 0) and the like, which lean more to x than 1 / sqrt(3).
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 4.0);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-2, -3, -1), gp_Pnt(2, 3, 1)).Shape();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        Location3 normal;
        int32_t side;
    };
    // About 0.707, above the limit of about 0.577 in x and y alike. The turned cases pass that
    // limit on both axes, and the expected sides 1 and 0 show that x decides before y.
    const double d = std::sqrt(0.5);
    const Case cases[] = {
        {"top", box, Location3(0, 0, 1), 7},
        {"bottom", box, Location3(0, 0, -1), 8},
        {"right", box, Location3(1, 0, 0), 1},
        {"left", box, Location3(-1, 0, 0), 0},
        {"back", box, Location3(0, 1, 0), 2},
        {"front", box, Location3(0, -1, 0), 3},
        {"turned", BRepBuilderAPI_Transform(box, turn, Standard_True).Shape(), Location3(d, d, 0), 1},
        {"turned back", BRepBuilderAPI_Transform(box, turn, Standard_True).Shape(), Location3(-d, d, 0), 0},
    };
    TovelView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeObject shape;
        shape.setShape(c.shape);
        plan3D model(nullptr, nullptr);
        shape.add3DFaces(model);
        const Face* clicked = nullptr;
        for (const Face* face : shape.getFaces()) {
            const Vector3 n = face->getUnitNormal();
            // Compared with a tolerance because the normals of the turned box carry rounding. Two
            // triangles share each normal and the last one found is used; either stands for the
            // same side.
            if (std::abs(n.dx - c.normal.x) < 1e-9 && std::abs(n.dy - c.normal.y) < 1e-9 &&
                std::abs(n.dz - c.normal.z) < 1e-9) {
                clicked = face;
            }
        }
        ASSERT_NE(clicked, nullptr) << "no face of that normal";
        std::shared_ptr<FindInfoData> surface;
        shape.getFaceEditSurface(surface, view, *clicked);
        EXPECT_EQ(boxFaceKind(surface), c.side);
    }

    // A face shape is edited on the plan's own surface.
    ShapeObject rectangle;
    rectangle.setShape(BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 10.0, 0.0, 5.0).Shape());
    plan3D model(nullptr, nullptr);
    rectangle.add3DFaces(model);
    ASSERT_FALSE(rectangle.getFaces().empty());
    std::shared_ptr<FindInfoData> surface;
    rectangle.getFaceEditSurface(surface, view, **rectangle.getFaces().begin());
    // Compares pointers: it must be the one shared default object and not another with equal
    // contents.
    EXPECT_EQ(surface, FindInfoData::sharedDefault());
}

namespace {

// A projection that measures plain model distances and takes what lies
// within a reach, so that ties are exact.
class ReachProjection : public SnapProjectXY {
public:
    ReachProjection(TovelView& view, double reach) : SnapProjectXY(view), mReach(reach) {}
    bool isWithinPickDistance(const Location3& a, const Location3& b) const override
    {
        // A point exactly at the reach still counts as within it.
        return deviceDistance(a, b) <= mReach;
    }
    double deviceDistance(const Location3& a, const Location3& b) const override { return a.difference(b).magnitude(); }

private:
    double mReach;
};

} // namespace

TEST(ShapeObjectEditing, AnEndPointSnapTakesTheNearestVertexAndTheFirstOnATie)
{
    TovelView view;
    ShapeObject shape;
    shape.setShape(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(2, 4, 6)).Shape());
    SnapExtensionList extensions;
    Location3 target;
    // With a reach of 1.5 the first point has just one vertex in range, about 0.55 away. The point
    // between two vertices is 1.0 from both, an exact tie. The middle of the box is about 3.7 from
    // each corner and so out of reach.
    ReachProjection near(view, 1.5);
    // Nearest of all: (2, 4, 6).
    ASSERT_TRUE(shape.snapPoint(target, near, 1.0, kSnapEndPoint, Location3(1.8, 3.9, 5.5), extensions));
    EXPECT_EQ(target.x, 2.0);
    EXPECT_EQ(target.y, 4.0);
    EXPECT_EQ(target.z, 6.0);
    // Halfway between (0, 0, 0) and (2, 0, 0): the one the kernel lists first.
    Location3 first;
    bool seen = false;
    // Asks the kernel for its own order instead of assuming which end comes first. The exact tests
    // for 0 are possible because the corners were given as whole numbers.
    for (TopExp_Explorer it(shape.getShape(), TopAbs_VERTEX); it.More() && !seen; it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        if (p.Y() == 0.0 && p.Z() == 0.0) {
            first = Location3(p.X(), p.Y(), p.Z());
            seen = true;
        }
    }
    ASSERT_TRUE(seen);
    ASSERT_TRUE(shape.snapPoint(target, near, 1.0, kSnapEndPoint, Location3(1.0, 0.0, 0.0), extensions));
    EXPECT_EQ(target.x, first.x);
    EXPECT_EQ(target.y, 0.0);
    EXPECT_EQ(target.z, 0.0);
    // Nothing within reach, another kind, or no shape: no snap.
    EXPECT_FALSE(shape.snapPoint(target, near, 1.0, kSnapEndPoint, Location3(1.0, 2.0, 3.0), extensions));
    // The point is the one that snapped before, so only the kind of snap asked for can make this
    // fail.
    EXPECT_FALSE(shape.snapPoint(target, near, 1.0, kSnapMidPoint, Location3(1.8, 3.9, 5.5), extensions));
    ShapeObject empty;
    EXPECT_FALSE(empty.snapPoint(target, near, 1.0, kSnapEndPoint, Location3(0.0, 0.0, 0.0), extensions));
}

namespace {

// The kernel calls the result a mass; for surface properties it is the area.
double faceArea(const ShapeObject& shape)
{
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(shape.getShape(), properties);
    return properties.Mass();
}

// A 10 by 10 square face at height 7.5.
void squareFace(ShapeObject& shape)
{
    // The limits 0 to 10 are measured in the plane's own axes from its origin. The height away
    // from 0 shows whether an edit rebuilds the face in its own plane or drops it to the plan.
    shape.setShape(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 7.5), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0).Shape());
}

} // namespace

TEST(ShapeObjectEditing, MovingAnEdgeOfAFaceShapeChangesItsFaceAndASolidStays)
{
    for (int32_t edge = 0; edge < 4; ++edge) {
        SCOPED_TRACE(edge);
        ShapeObject square;
        squareFace(square);
        ASSERT_NEAR(faceArea(square), 100.0, 1e-9);
        // Whether 5 moves the side outward or inward is left open: the area becomes 150 or 50, and
        // both are 50 away from the 100 it had.
        square.offsetEdge(edge, 5.0);
        // One side moved by 5: half as much again, or half as much.
        ASSERT_TRUE(square.isFace());
        EXPECT_NEAR(std::abs(faceArea(square) - 100.0), 50.0, 1e-7);
        EXPECT_EQ(square.numEdges(), 4);
        Bnd_Box bounds;
        BRepBndLib::Add(square.getShape(), bounds, Standard_False);
        // Without this the bounds would be widened by the kernel's gap, which can be as large as
        // the tolerance used for the two heights.
        bounds.SetGap(0.0);
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(z0, 7.5, 1e-7);
        EXPECT_NEAR(z1, 7.5, 1e-7);
    }

    // A solid has none of these edges: nothing changes.
    ShapeObject solid;
    solid.setShape(unitBox());
    // Copying a TopoDS_Shape copies a handle, not the geometry. IsSame below is therefore true
    // only if the solid was left alone and not rebuilt as an equal one.
    const TopoDS_Shape kept = solid.getShape();
    EXPECT_EQ(solid.offsetEdge(0, 5.0), 0);
    EXPECT_TRUE(solid.getShape().IsSame(kept));
}
