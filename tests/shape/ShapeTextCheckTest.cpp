// The check of the modelling kernel's shape texts before the kernel reads
// them: every text the kernel writes for the plan's shapes passes and reads
// back; damaged texts that would make the kernel dereference null geometry
// or read beyond its tables are named, and a shape record holding one is
// refused as damaged.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/ShapeObject.h"
#include "shape/ShapeTextCheck.h"

namespace {

using object_test::FileLikeStream;

std::string kernelText(const TopoDS_Shape& shape)
{
    std::ostringstream text;
    BRepTools::Write(shape, text, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_1);
    return text.str();
}

int facesIn(const TopoDS_Shape& shape)
{
    int n = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        ++n;
    }
    return n;
}

TopoDS_Shape sphere() { return BRepPrimAPI_MakeSphere(4.0).Shape(); }

// The text with its first "from" replaced by "to"; empty when the text has
// no "from", so that a case whose text changed fails plainly.
std::string replaced(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        return std::string();
    }
    std::string result = text;
    result.replace(at, from.size(), to);
    return result;
}

// A shape record (untagged) whose geometry is the given text.
std::vector<uint8_t> recordWithText(const std::string& text)
{
    ShapeObject source;
    source.setShape(BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape());
    memoryBufferIOStream stream;
    source.write(stream);
    std::vector<uint8_t> bytes = stream.bytes();
    const std::string written = kernelText(source.getShape());
    const auto at = std::search(bytes.begin(), bytes.end(), written.begin(), written.end());
    EXPECT_NE(at, bytes.end());
    const size_t start = size_t(at - bytes.begin());
    bytes.erase(bytes.begin() + long(start), bytes.begin() + long(start + written.size()));
    bytes.insert(bytes.begin() + long(start), text.begin(), text.end());
    const int32_t length = int32_t(text.size());
    std::memcpy(&bytes[start - 4], &length, 4);
    return bytes;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ShapeTextCheck, TheKernelsTextsOfEveryKindOfSolidPassAndReadBack)
{
    TopoDS_Shape moved;
    {
        gp_Trsf move;
        move.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.3);
        move.SetTranslationPart(gp_Vec(5, -2, 7));
        moved = BRepBuilderAPI_Transform(BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape(), move, false).Shape();
    }
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, sphere());
    builder.Add(both, moved);
    struct Case {
        const char* name;
        TopoDS_Shape shape;
    };
    const Case cases[] = {
        {"box", BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape()},
        {"sphere", sphere()},
        {"cylinder", BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape()},
        {"cone", BRepPrimAPI_MakeCone(3.0, 1.0, 4.0).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(5.0, 1.0).Shape()},
        {"moved cylinder", moved},
        {"sphere as splines", BRepBuilderAPI_NurbsConvert(sphere()).Shape()},
        {"plane face", BRepBuilderAPI_MakeFace(gp_Pln(), -1, 1, -2, 2).Shape()},
        {"compound of two", both},
        {"no shape", TopoDS_Shape()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = kernelText(c.shape);
        EXPECT_EQ(findShapeTextFault(text), "");
        // And the record holding it reads back to the same faces.
        memoryBufferIOStream in(recordWithText(text));
        ShapeObject read;
        read.read(in);
        EXPECT_EQ(facesIn(read.getShape()), facesIn(c.shape));
        EXPECT_EQ(read.getShape().IsNull(), c.shape.IsNull());
    }
}

// Damaged texts, each from the sphere's, and the fault each is named by.
// Those marked so crashed the kernel's reader (or read past its tables)
// before the check.
TEST(ShapeTextCheck, DamagedTextsAreNamedAndTheirRecordsRefused)
{
    const std::string text = kernelText(sphere());
    const std::string firstCurve2d = "1 0 1.5707963267948966 1 0 \n";
    const std::string curve = text.substr(text.find("Curves 1\n") + 9);
    const std::string circle = curve.substr(0, curve.find('\n') + 1);
    std::string deep;
    for (int i = 0; i < 20; ++i) {
        deep += "8 0 1 ";
    }
    // A move, then twelve locations each made of the one before twice.
    std::string doubling = "Locations 13\n1\n1 0 0 5\n0 1 0 0\n0 0 1 0\n";
    for (int i = 1; i <= 12; ++i) {
        doubling += "2 " + std::to_string(i) + " 1 " + std::to_string(i) + " 1 0\n";
    }
    struct Case {
        const char* name;
        std::string damaged;
        const char* fault;
    };
    const Case cases[] = {
        // The kernel's offset and trimmed curves take their basis unchecked.
        {"offset 2D curve over a curve of an unknown kind",
         replaced(text, firstCurve2d, "9 0.5 12 0 1.5707963267948966 1 0 \n"), "a curve of an unknown kind (type 12)"},
        {"trimmed 2D curve over an unknown kind", replaced(text, firstCurve2d, "8 0 1 12 0 1 1 0 \n"),
         "a curve of an unknown kind (type 12)"},
        {"trimmed curve over a spline whose knots go back",
         replaced(text, circle, "8 0 1 7 0 0 1 2 2 0 0 0 1 1 1 2 2 1 2\n"), "a curve the kernel cannot build"},
        {"extrusion over a curve of an unknown kind", replaced(text, "Surfaces 1\n4 ", "Surfaces 1\n6 0 0 1 14 "),
         "a curve of an unknown kind (type 14)"},
        {"offset surface over a surface of an unknown kind", replaced(text, "Surfaces 1\n4 ", "Surfaces 1\n11 1 40 "),
         "a surface of an unknown kind (type 40)"},
        {"curve of an unknown kind", replaced(text, "Curves 1\n2 ", "Curves 1\n0 "), "a curve of an unknown kind (type 0)"},
        {"curves nested deeper than any shape", replaced(text, firstCurve2d, deep + firstCurve2d),
         "curves nested too deep"},
        {"spline of degree 0", replaced(text, circle, "7 0 0 0 2 2 0 0 0 1 1 1 0 1 1 1\n"),
         "a curve's degree 0 beyond 1 to 25"},
        // Indices beyond the tables: the kernel does not look.
        {"edge naming a 2D curve beyond the table", replaced(text, "2  1 1 0 0 6.28", "2  7 1 0 0 6.28"),
         "a 2D curve 7 beyond 1 to 4"},
        {"face naming a surface beyond the table", replaced(text, "0  1e-07 1 0", "0  1e-07 5 0"),
         "a surface 5 beyond 1 to 1"},
        {"shape at a location beyond the table", replaced(text, "+4 0 *", "+4 3 *"), "a location 3 beyond 0 to 0"},
        {"shape referring to a shape not read before it", replaced(text, "+3 0 *", "+1 0 *"),
         "a shape referring to a shape not read before it"},
        {"locations that double their parts each time", replaced(text, "Locations 0\n", doubling),
         "a location made of too many parts"},
        {"location made of a location not read before it", replaced(text, "Locations 0\n", "Locations 1\n2 1 1 0\n"),
         "a location's part 1 beyond 0 to 0"},
        {"edge on a triangulation with fewer nodes than its polygon names",
         replaced(replaced(replaced(text, "PolygonOnTriangulations 0\n", "PolygonOnTriangulations 1\n2 1 5 p 0.1 0\n"),
                           "\nTriangulations 0\n", "\nTriangulations 1\n3 1 0 0.1 0 0 0 1 0 0 0 1 0 1 2 3\n"),
                  "2  1 1 0 0 6.28318530717959\n0\n", "2  1 1 0 0 6.28318530717959\n6 1 1 0\n0\n"),
         "a polygon naming nodes its triangulation does not have"},
        {"triangle naming a node its triangulation does not have",
         replaced(text, "\nTriangulations 0\n", "\nTriangulations 1\n3 1 0 0.1 0 0 0 1 0 0 0 1 0 1 2 4\n"),
         "a triangle's node 4 beyond 1 to 3"},
        // Counts and words beyond what the text or the kernel's buffers hold.
        {"count of 2D curves beyond the text", replaced(text, "Curve2ds 4", "Curve2ds 900000000"),
         "the count of 2D curves 900000000 beyond what the text holds"},
        {"kind of shape longer than the kernel's buffer", replaced(text, "Ve\n", "Ve" + std::string(300, 'x') + "\n"),
         "a word too long"},
        {"line after a face longer than the kernel's buffer",
         replaced(text, "0  1e-07 1 0\n\n", "0  1e-07 1 0\n" + std::string(300, ' ') + "\n"), "a line too long"},
        {"face followed by a line the kernel would drop", replaced(text, "0  1e-07 1 0\n\n", "0  1e-07 1 0\nSh\n"),
         "a face followed by a line the kernel would drop"},
        {"radius of a circle that is no number", replaced(text, circle, replaced(circle, " 4\n", " 4x\n")),
         "\"4x\" where a radius should be"},
        {"axis of no length", replaced(text, "Surfaces 1\n4 0 0 0 0 0 1", "Surfaces 1\n4 0 0 0 0 0 0"),
         "a direction of no length"},
        {"version not written by the program", replaced(text, "Topology V1", "Topology V3"),
         "not of a version the program writes"},
        {"words after the shape", text + "+1 0\n", "more after the shape than the kernel reads"},
        {"text cut inside the shapes", text.substr(0, text.find("Fa\n")), "the text ends before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.damaged.empty()) << "the sphere's text no longer holds what the case changes";
        EXPECT_NE(findShapeTextFault(c.damaged).find(c.fault), std::string::npos) << findShapeTextFault(c.damaged);
        std::vector<uint8_t> bytes = recordWithText(c.damaged);
        memoryBufferIOStream in(bytes);
        ShapeObject read;
        try {
            read.read(in);
            ADD_FAILURE() << "the damaged geometry was taken";
        } catch (const baseIOStream::exception& refused) {
            EXPECT_EQ(refused.getCode(), baseIOStream::kBadData);
            EXPECT_NE(std::string(refused.what()).find(c.fault), std::string::npos) << refused.what();
        }
    }
}

// The record a fuzzed reading of objects found (kept in data/): a sphere
// whose geometry text is garbled from its first 2D curve on, which made the
// kernel's reader build an offset curve over no curve and crash. Its first
// two bytes are the stream's version, the third says a file's stream of
// objects without their markers; the objects follow.
TEST(ShapeTextCheck, TheFoundSphereRecordIsRefusedWithWhatIsWrong)
{
    const std::vector<uint8_t> found =
        fileBytes(std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "shape/data/sphere-record-damaged-curve.bin");
    ASSERT_GT(found.size(), 3u);
    ASSERT_EQ(found[2], 2) << "not a file's stream";
    const int32_t version = std::min<int32_t>(found[0] | (found[1] << 8), kVersionNewest);
    Document document;
    FileLikeStream in(std::vector<uint8_t>(found.begin() + 3, found.end()));
    in.setVersion(version);
    in.setDocument(&document);
    testing_support::ReportWatch watch;
    std::string refusal;
    for (int i = 0; i < 8 && in.remaining() > 0; ++i) {
        try {
            std::unique_ptr<lobject> read(readObject(in, false));
        } catch (const baseIOStream::exception& refused) {
            refusal = refused.what();
            break;
        }
    }
    std::string reported;
    for (const MessageRecord& record : watch.added()) {
        reported += record.text + "\n";
    }
    EXPECT_NE((refusal + reported).find("The geometry of a shape could not be read: unreadable characters where a point should be."),
              std::string::npos)
        << "refused: " << refusal << "\nreported: " << reported;
}
