// The object factory: every type number of its table builds its class with
// the kind and record type the table gives; every other number is refused.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "error/MessagingSystem.h"
#include "model/ObjectFactory.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "ObjectStreamTestSupport.h"
#include "common/TestSupport.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/CounterTop.h"
#include "cabinets/SymbolCabinet.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/CadRect.h"
#include "cad/EllipseC.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "cad/PolyLineSolid.h"
#include "cad/RevisionCloud.h"
#include "cad/Slab.h"
#include "cad/arcc_v11.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/cadDetail.h"
#include "cad/cirArc.h"
#include "cad/circle.h"
#include "cad/footPrint.h"
#include "cad/northPoint.h"
#include "cad/oval.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "draw/lineStyle.h"
#include "draw/pattern.h"
#include "edit/EditAreaPolyline.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalCollection.h"
#include "electrical/ElectricalConnection.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "foundation/Group.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "images/Backdrop.h"
#include "images/BillBoard.h"
#include "images/MetaFileBox.h"
#include "images/PlotLineArray.h"
#include "images/bmpBox.h"
#include "images/pictframe.h"
#include "images/printerSetupInfo.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/muntinData.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "platform/CrossBox.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/dormerBox.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "roof/trussInfo.h"
#include "rooms/room.h"
#include "rooms/roomBox.h"
#include "rooms/roomParam.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/ShapeObject.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "shape/moldingObject.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/treadEdge.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "symbols/plantImage.h"
#include "symbols/plantSymbol.h"
#include "symbols/sprinklerObject.h"
#include "symbols/sym3DDxf.h"
#include "terrain/Break.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainGardenFeature.h"
#include "text/TextBox.h"
#include "text/callout.h"
#include "text/fontObj.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "text/specCallout.h"
#include "text/textObj.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"
#include "wall/wPolyEdge.h"
#include "wall/wallCorner.h"
#include "wall/wallFrameSpec.h"

using object_test::countText;
using object_test::reportsSince;

namespace {

// Compares the dynamic type of the object with T for exact equality, which a dynamic_cast would
// not do: an arcc_v11 passes a cast to Line, yet isExactly<Line> answers false for it. Since
// lobject is the parameter type whatever T is, each instantiation has the same signature and its
// address fits the isClass column of the table.
template <class T>
bool isExactly(const lobject& object)
{
    return typeid(object) == typeid(T);
}

// One expected result of createObject. The three numbers are separate because they need not agree:
// row 8 builds a cirWall_v11 that answers kind 6 and is written as 6, while row 249 answers kind
// 68 and is written as 249. A new type number needs a row here, otherwise the test of unknown
// numbers expects it to be refused.
struct FactoryRow {
    // The number handed to createObject. It is the key of the table: factoryNumbers collects this
    // column and no other.
    int16_t type;
    // Expected answer of which(). It does not identify a class: Line, arcc_v11 and roofSurf share
    // 31, and several rows, such as 112 and 216, answer 0.
    int16_t which;
    // Expected answer of getRecordType(), and the number that leads the written object. It can
    // differ from both other numbers' columns: row 96 has kind 96 but record type 236, and row 44
    // is written as 46.
    int16_t recordType;
    // Read only by the test that passes no document. The other loops over the table hand the
    // document to createObject for rows with false here as well.
    bool withDocument;
    // Pointer to an isExactly instantiation, which lets a plain array carry the expected class of
    // a row as a value.
    bool (*isClass)(const lobject&);
    // Used only in the failure message, where typeid's own name is printed for the class that was
    // really built. That name is implementation-defined and hard to read under GCC, hence the
    // plain spelling beside it.
    const char* className;
};

// The factory's table: type number, kind, record type, built with the
// document, class.
const FactoryRow kFactoryRows[] = {
    {4, 4, 4, false, isExactly<WallVertex>, "WallVertex"},
    {6, 6, 6, false, isExactly<Wall>, "Wall"},
    {8, 6, 6, false, isExactly<cirWall_v11>, "cirWall_v11"},
    {9, 9, 9, true, isExactly<door>, "door"},
    {10, 10, 10, true, isExactly<nwindow>, "nwindow"},
    {11, 11, 11, true, isExactly<bayWindow>, "bayWindow"},
    {12, 12, 12, true, isExactly<bowWindow>, "bowWindow"},
    {13, 13, 13, true, isExactly<firePlaceO>, "firePlaceO"},
    {14, 14, 14, true, isExactly<pierO>, "pierO"},
    {15, 15, 15, false, isExactly<cabinet>, "cabinet"},
    {16, 15, 16, false, isExactly<ArchitecturalBlock>, "ArchitecturalBlock"},
    {17, 17, 17, false, isExactly<firePlaceC>, "firePlaceC"},
    {21, 21, 21, true, isExactly<Electrical>, "Electrical"},
    {23, 23, 23, false, isExactly<room>, "room"},
    {24, 24, 24, true, isExactly<dimenLine>, "dimenLine"},
    {25, 25, 25, true, isExactly<textObj>, "textObj"},
    {26, 25, 25, true, isExactly<textObj>, "textObj"},
    {27, 27, 27, true, isExactly<callout>, "callout"},
    {28, 28, 28, true, isExactly<whatch>, "whatch"},
    {29, 29, 29, false, isExactly<foundation>, "foundation"},
    {30, 30, 30, true, isExactly<plan>, "plan"},
    {31, 31, 31, false, isExactly<Line>, "Line"},
    {32, 31, 31, false, isExactly<arcc_v11>, "arcc_v11"},
    {33, 33, 33, false, isExactly<CadRect>, "CadRect"},
    {34, 34, 34, false, isExactly<oval>, "oval"},
    {35, 35, 35, false, isExactly<circle>, "circle"},
    {36, 36, 36, false, isExactly<polyLine>, "polyLine"},
    {37, 37, 37, false, isExactly<northPoint>, "northPoint"},
    {38, 38, 38, false, isExactly<pictframe>, "pictframe"},
    {40, 40, 40, false, isExactly<cirArc>, "cirArc"},
    {41, 41, 41, true, isExactly<cadBlockInst>, "cadBlockInst"},
    {42, 42, 42, false, isExactly<footPrint>, "footPrint"},
    {43, 43, 43, true, isExactly<camera>, "camera"},
    {44, 46, 46, false, isExactly<stairSection>, "stairSection"},
    {46, 46, 46, false, isExactly<stairSection>, "stairSection"},
    {47, 47, 47, false, isExactly<landing>, "landing"},
    {48, 48, 48, false, isExactly<polyLineS>, "polyLineS"},
    {49, 49, 49, false, isExactly<polyLineS2>, "polyLineS2"},
    {50, 50, 50, false, isExactly<Roof>, "Roof"},
    {52, 52, 52, false, isExactly<platForm>, "platForm"},
    {53, 53, 53, false, isExactly<roofSec>, "roofSec"},
    {54, 54, 54, true, isExactly<platOpen>, "platOpen"},
    {55, 55, 55, true, isExactly<mullOpening>, "mullOpening"},
    {57, 57, 57, false, isExactly<matDesc>, "matDesc"},
    {58, 58, 58, false, isExactly<matCategory>, "matCategory"},
    {59, 59, 59, false, isExactly<roomParam>, "roomParam"},
    {62, 62, 62, false, isExactly<cabFaceSpec>, "cabFaceSpec"},
    {63, 119, 119, false, isExactly<PolyLineSolid>, "PolyLineSolid"},
    {64, 64, 64, false, isExactly<dormerBox>, "dormerBox"},
    {65, 65, 65, false, isExactly<dimenArc>, "dimenArc"},
    {66, 66, 66, true, isExactly<BillBoard>, "BillBoard"},
    {67, 67, 67, true, isExactly<specCallout>, "specCallout"},
    {68, 68, 68, false, isExactly<frameBox>, "frameBox"},
    {70, 70, 70, false, isExactly<plight>, "plight"},
    {72, 72, 72, false, isExactly<Backdrop>, "Backdrop"},
    {74, 74, 74, false, isExactly<sunShadow>, "sunShadow"},
    {75, 75, 75, false, isExactly<bmpBox>, "bmpBox"},
    {76, 76, 76, true, isExactly<wallCorner>, "wallCorner"},
    {79, 79, 79, true, isExactly<cadDetail>, "cadDetail"},
    {80, 80, 80, true, isExactly<cadPlan>, "cadPlan"},
    {82, 82, 82, false, isExactly<transform3>, "transform3"},
    {84, 84, 84, false, isExactly<devTrans>, "devTrans"},
    {85, 85, 85, false, isExactly<devTrans3>, "devTrans3"},
    {93, 93, 93, false, isExactly<moldingObject>, "moldingObject"},
    {95, 95, 95, false, isExactly<TerrainSpace::Terrain>, "TerrainSpace::Terrain"},
    {96, 96, 236, false, isExactly<muntinData>, "muntinData"},
    {97, 97, 97, false, isExactly<cadBlock>, "cadBlock"},
    {108, 108, 108, false, isExactly<ExtrusionPolyLine>, "ExtrusionPolyLine"},
    {109, 109, 109, false, isExactly<CounterTop>, "CounterTop"},
    {110, 110, 110, true, isExactly<schedule>, "schedule"},
    {112, 0, 112, false, isExactly<PlotLineArray>, "PlotLineArray"},
    {114, 114, 114, true, isExactly<baseSymbol>, "baseSymbol"},
    {115, 115, 115, true, isExactly<openSymbol>, "openSymbol"},
    {116, 116, 116, false, isExactly<sym3DDxf>, "sym3DDxf"},
    {118, 118, 118, false, isExactly<ponyWallDefaults>, "ponyWallDefaults"},
    {119, 119, 119, false, isExactly<PolyLineSolid>, "PolyLineSolid"},
    {120, 120, 120, true, isExactly<plantImage>, "plantImage"},
    {121, 121, 121, true, isExactly<plantSymbol>, "plantSymbol"},
    {122, 122, 122, false, isExactly<MoldingProfile>, "MoldingProfile"},
    {123, 123, 123, false, isExactly<SymbolObject>, "SymbolObject"},
    {125, 125, 125, false, isExactly<SymbolCabinet>, "SymbolCabinet"},
    {126, 126, 126, false, isExactly<MoldingSymbol>, "MoldingSymbol"},
    {196, 196, 196, false, isExactly<RegionObjectPolyline>, "RegionObjectPolyline"},
    {197, 197, 197, false, isExactly<PathObjectPolyline>, "PathObjectPolyline"},
    {201, 201, 201, true, isExactly<TerrainSpace::ElevationPoint>, "TerrainSpace::ElevationPoint"},
    {202, 202, 202, false, isExactly<TerrainGardenFeature>, "TerrainGardenFeature"},
    {203, 203, 203, false, isExactly<TerrainSpace::ElevationLine>, "TerrainSpace::ElevationLine"},
    {205, 205, 205, false, isExactly<TerrainSpace::TerrainFeature>, "TerrainSpace::TerrainFeature"},
    {209, 209, 209, false, isExactly<TerrainSpace::Road>, "TerrainSpace::Road"},
    {210, 210, 210, true, isExactly<genPlanInfo>, "genPlanInfo"},
    {211, 211, 211, true, isExactly<roofParms>, "roofParms"},
    {216, 0, 216, false, isExactly<platEd>, "platEd"},
    {218, 218, 218, false, isExactly<fontObj>, "fontObj"},
    {220, 0, 220, false, isExactly<wPolyEdge>, "wPolyEdge"},
    {221, 221, 221, false, isExactly<pattern>, "pattern"},
    {225, 0, 225, false, isExactly<lineBox>, "lineBox"},
    {226, 0, 226, false, isExactly<landEdge>, "landEdge"},
    {227, 227, 227, false, isExactly<wallFrameSpec>, "wallFrameSpec"},
    {230, 0, 230, false, isExactly<trussInfo>, "trussInfo"},
    {235, 235, 235, false, isExactly<objectLabel>, "objectLabel"},
    {236, 96, 236, false, isExactly<muntinData>, "muntinData"},
    {246, 0, 246, false, isExactly<roomBox>, "roomBox"},
    {249, 68, 249, false, isExactly<frameBlocking>, "frameBlocking"},
    {250, 0, 250, false, isExactly<TerrainSpace::RoadEdge>, "TerrainSpace::RoadEdge"},
    {251, 31, 251, false, isExactly<roofSurf>, "roofSurf"},
    {255, 255, 255, false, isExactly<TerrainSpace::RoadMarking>, "TerrainSpace::RoadMarking"},
    {258, 258, 258, false, isExactly<Group>, "Group"},
    {260, 260, 260, false, isExactly<TerrainSpace::Hill>, "TerrainSpace::Hill"},
    {261, 261, 261, false, isExactly<TerrainSpace::FlatRegion>, "TerrainSpace::FlatRegion"},
    {262, 0, 262, false, isExactly<roofEd>, "roofEd"},
    {263, 263, 263, false, isExactly<Slab>, "Slab"},
    {264, 264, 264, false, isExactly<printerSetupInfo>, "printerSetupInfo"},
    {265, 265, 265, false, isExactly<roofMaster>, "roofMaster"},
    {266, 266, 266, false, isExactly<fontTable>, "fontTable"},
    {267, 0, 267, false, isExactly<ElectricalDefaultInfo>, "ElectricalDefaultInfo"},
    {268, 268, 268, false, isExactly<defCabData>, "defCabData"},
    {269, 269, 269, false, isExactly<Gutter>, "Gutter"},
    {271, 271, 271, false, isExactly<TerrainSpace::Break>, "TerrainSpace::Break"},
    {272, 272, 272, false, isExactly<rCurveData>, "rCurveData"},
    {273, 273, 273, false, isExactly<curveRoofEdge>, "curveRoofEdge"},
    {274, 274, 274, false, isExactly<ExtrusionPolyLine3D>, "ExtrusionPolyLine3D"},
    {276, 276, 276, true, isExactly<sprinklerObject>, "sprinklerObject"},
    {277, 277, 277, false, isExactly<SprinklerLine>, "SprinklerLine"},
    {278, 278, 278, false, isExactly<ElectricalCollection>, "ElectricalCollection"},
    {279, 0, 279, false, isExactly<treadEdge>, "treadEdge"},
    {280, 0, 280, false, isExactly<trussPolyEdge>, "trussPolyEdge"},
    {281, 281, 281, false, isExactly<ShapeObject>, "ShapeObject"},
    {282, 282, 282, false, isExactly<userInfo>, "userInfo"},
    {283, 283, 283, false, isExactly<Box3DObject>, "Box3DObject"},
    {284, 284, 284, false, isExactly<CylinderObject>, "CylinderObject"},
    {285, 285, 285, false, isExactly<ConeObject>, "ConeObject"},
    {286, 286, 286, false, isExactly<SphereObject>, "SphereObject"},
    {287, 287, 287, false, isExactly<WallPolyLine>, "WallPolyLine"},
    {288, 288, 288, false, isExactly<FreePlanObject>, "FreePlanObject"},
    {289, 289, 289, false, isExactly<EllipseC>, "EllipseC"},
    {290, 290, 290, false, isExactly<ElectricalConnection>, "ElectricalConnection"},
    {291, 291, 291, false, isExactly<EditAreaPolyline>, "EditAreaPolyline"},
    {292, 33, 292, false, isExactly<CrossBox>, "CrossBox"},
    {293, 293, 293, false, isExactly<lineStyle>, "lineStyle"},
    {295, 295, 295, false, isExactly<MetaFileBox>, "MetaFileBox"},
    {296, 296, 296, false, isExactly<TextBox>, "TextBox"},
    {297, 297, 297, false, isExactly<RevisionCloud>, "RevisionCloud"},
};

// Gathers the type column alone. Kinds and record types are left out on purpose of the lookup: 0
// is the kind of several rows, yet no row has it as its type, so 0 still counts as an unknown
// number.
std::set<int16_t> factoryNumbers()
{
    std::set<int16_t> numbers;
    for (const FactoryRow& row : kFactoryRows) {
        numbers.insert(row.type);
    }
    return numbers;
}

// The type a stream holds after one unframed object written on a memory stream.
int16_t writtenType(lobject& object)
{
    // The object goes to one stream and its bytes are handed to a second one, which reads them
    // from the start. The first 16-bit value there is the record type, or -1 when the object was
    // stored as no object. No document is bound to either stream.
    memoryBufferIOStream stream;
    object.writeObject(stream, false);
    memoryBufferIOStream in(stream.bytes());
    return in.readInt16();
}

} // namespace

// Checks a row in two ways: by asking the object for its class, kind and record type, and by
// writing it and looking at the number that comes out. The second check catches a class whose
// getRecordType() disagrees with what writeObject stores.
TEST(ObjectFactory, EveryRowBuildsItsClass)
{
    // Declared before the loop so that it outlives the objects built with it; they are destroyed
    // at the end of each pass.
    Document document;
    for (const FactoryRow& row : kFactoryRows) {
        std::unique_ptr<lobject> object(createObject(row.type, &document));
        // An assertion that ends the test, since the lines below dereference the pointer. The
        // later checks are expectations, so one wrong row does not hide the others.
        ASSERT_NE(object, nullptr) << row.type;
        EXPECT_TRUE(row.isClass(*object)) << row.type << " builds " << typeid(*object).name() << ", not "
                                          << row.className;
        EXPECT_EQ(object->which(), row.which) << row.type;
        EXPECT_EQ(object->getRecordType(), row.recordType) << row.type;
        if (auto* kept = dynamic_cast<cadPlan*>(object.get())) {
            // An unsaved CAD plan is stored as no object.
            EXPECT_EQ(writtenType(*object), -1);
            // With the flag set, the plan falls through to the general check at the end of the
            // loop. Row 80 is thus written twice: first giving -1, then 80.
            kept->setSaved(true);
        }
        if (dynamic_cast<room*>(object.get()) != nullptr || dynamic_cast<dimenLine*>(object.get()) != nullptr ||
            dynamic_cast<EditAreaPolyline*>(object.get()) != nullptr) {
            // A room without wall sides, a dimension line without two marks,
            // and an edit area outside a copy of its document are stored as
            // no object.
            EXPECT_EQ(writtenType(*object), -1);
            // Skips the general check, which would compare the -1 just written with the row's
            // record type, for example 23 for a room.
            continue;
        }
        EXPECT_EQ(writtenType(*object), row.recordType) << row.type;
    }
}

// Tries the numbers without a row and expects three things of each: an exception with the bad-data
// code, one known line on the standard error stream, and no new record in the messaging system.
TEST(ObjectFactory, NumbersOutsideTheTableHaveNoConstructor)
{
    MessageModeGuard guard(kModeLogOnly);
    const std::set<int16_t> known = factoryNumbers();
    // Both ends of the 16-bit range and a negative number below the sweep that follows. They are
    // added by hand because the sweep covers only -1 to 300.
    std::vector<int> unknown = {-32768, -2, 32767};
    // The counter is an int and is cast where a 16-bit number is wanted. The highest type in the
    // table is 297, so the sweep also tries 298, 299 and 300, just past its end.
    for (int type = -1; type <= 300; ++type) {
        if (known.count(static_cast<int16_t>(type)) == 0) {
            unknown.push_back(type);
        }
    }
    // The numbers the table leaves out on purpose are among them.
    for (int type : {-1, 0, 1, 3, 5, 61, 259, 298}) {
        // Guards the table itself. Were a row added for 61, the sweep would treat 61 as known and
        // silently stop testing its refusal; this check fails instead.
        EXPECT_EQ(known.count(static_cast<int16_t>(type)), 0u) << type;
    }
    Document document;
    // Taken before the first call, so the comparison after the loop covers the whole series of
    // refused numbers.
    const size_t before = getMessagingSystem().recordCount();
    for (int type : unknown) {
        // Google Test allows one capture of the stream at a time, so each pass must end its own
        // before the next begins. Catching the exception inside the pass is what lets control
        // reach GetCapturedStderr.
        testing::internal::CaptureStderr();
        // Stays -1 if createObject returns without throwing, which then fails the comparison with
        // the expected code.
        int code = -1;
        try {
            // If an object is returned after all, the delete frees it and the missing exception is
            // reported through the code; deleting a null pointer does nothing.
            delete createObject(static_cast<int16_t>(type), &document);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        const std::string debugText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, baseIOStream::kBadData) << type;
        const std::string expected = "ObjectFactory.cpp (";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test: the result is 0 or npos.
        EXPECT_EQ(debugText.rfind(expected, 0), 0u) << debugText;
        // The end of the expected line. For 61 it reads ") : createObject(type =61) : No
        // constructor." with a line break. What stands between the opening parenthesis after the
        // file name and this closing one is not compared, so the check does not depend on it.
        const std::string tail = ") : createObject(type =" + std::to_string(type) + ") : No constructor.\n";
        // Must come before the substr below: with a shorter text the unsigned subtraction would
        // wrap round to a huge position and substr would throw std::out_of_range.
        ASSERT_GE(debugText.size(), tail.size()) << type;
        EXPECT_EQ(debugText.substr(debugText.size() - tail.size()), tail) << debugText;
    }
    // Nothing is reported to the user: the reader that catches the error decides.
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
}

// Looks at the rows where numbers and classes do not map one to one. No document is passed here,
// not even for 26, which the table marks as taking one.
TEST(ObjectFactory, KindsThatShareAClassOrANumber)
{
    // The old curved wall is a Wall and answers as one.
    std::unique_ptr<lobject> curved(createObject(8, nullptr));
    // A plain wall to compare with the curved one. The type check is made in both directions
    // below, because an answer given by one class says nothing about the answer of the other.
    std::unique_ptr<lobject> wall(createObject(6, nullptr));
    // A cast rather than isExactly: the table already fixes the exact class as cirWall_v11, and
    // what matters here is that code looking for a Wall also finds this object.
    EXPECT_NE(dynamic_cast<Wall*>(curved.get()), nullptr);
    EXPECT_EQ(curved->which(), 6);
    EXPECT_TRUE(curved->isSameType(*wall));
    EXPECT_TRUE(wall->isSameType(*curved));

    // The old arc is a Line and answers 31.
    std::unique_ptr<lobject> arc(createObject(32, nullptr));
    // The same relation as for the curved wall: exact class arcc_v11 in the table, but reachable
    // through a Line pointer.
    EXPECT_NE(dynamic_cast<Line*>(arc.get()), nullptr);
    EXPECT_EQ(arc->which(), 31);

    // 63 and 119 build the same class, with and without the vertical outline.
    std::unique_ptr<lobject> withOutline(createObject(63, nullptr));
    std::unique_ptr<lobject> plain(createObject(119, nullptr));
    EXPECT_EQ(typeid(*withOutline), typeid(*plain));
    // A cast to a reference throws std::bad_cast on a mismatch instead of giving null, so no
    // separate null check is needed. The outline is the only difference tested between the two
    // objects; their class and kind are equal.
    EXPECT_TRUE(dynamic_cast<PolyLineSolid&>(*withOutline).hasVerticalPolyLine());
    EXPECT_FALSE(dynamic_cast<PolyLineSolid&>(*plain).hasVerticalPolyLine());
    EXPECT_EQ(withOutline->which(), 119);
    EXPECT_EQ(plain->which(), 119);

    // Muntin data answers 96 and is written as 236, whichever number built it.
    for (int16_t type : {int16_t(96), int16_t(236)}) {
        std::unique_ptr<lobject> muntins(createObject(type, nullptr));
        EXPECT_EQ(muntins->which(), 96) << type;
        // The number used to build the object is not kept in what is written: an object built as
        // 96 leaves a record numbered 236, the same as one built as 236.
        EXPECT_EQ(writtenType(*muntins), 236) << type;
    }
    std::unique_ptr<lobject> text(createObject(26, nullptr));
    // Number 26 builds a textObj whose record says 25, so a text built through 26 is stored under
    // 25.
    EXPECT_EQ(writtenType(*text), 25);
}

// Separates two groups among the rows that take a document: five refuse to be built without one,
// and the rest accept a null document silently.
TEST(ObjectFactory, DocumentRowsRefuseAMissingDocument)
{
    MessageModeGuard guard(kModeLogOnly);
    Document document;
    // These five numbers are repeated in the condition of the loop further down. A type that moves
    // from one group to the other has to be changed in both places.
    for (int16_t type : {int16_t(30), int16_t(79), int16_t(80), int16_t(210), int16_t(211)}) {
        const size_t before = getMessagingSystem().recordCount();
        int code = -1;
        // Declared outside the try block so that it can be examined afterwards. It remains null
        // when createObject throws, because the assignment never happens.
        lobject* object = nullptr;
        try {
            object = createObject(type, nullptr);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(object, nullptr) << type;
        // Frees the object in the case where the refusal did not come; after an exception the
        // pointer is null and this does nothing.
        delete object;
        EXPECT_EQ(code, baseIOStream::kBadData) << type;
        // Unlike an unknown number, which adds no record, a missing document leaves exactly one,
        // and the next check makes sure that it is the failed assertion about doc.
        const auto reports = reportsSince(before);
        EXPECT_EQ(reports.size(), 1u) << type;
        EXPECT_EQ(countText(reports, "Assertion failed:  doc != NULL"), 1u) << type;

        // The same number with a document succeeds, which shows that the refusal came from the
        // null argument and not from the number.
        std::unique_ptr<lobject> built(createObject(type, &document));
        EXPECT_NE(built, nullptr) << type;
    }
    // The other rows that take a document are built without one.
    const size_t before = getMessagingSystem().recordCount();
    // The record count used after this loop is taken afresh just above it, so the assertions
    // provoked by the five refusing types are not counted against these rows.
    for (const FactoryRow& row : kFactoryRows) {
        if (row.withDocument && row.type != 30 && row.type != 79 && row.type != 80 && row.type != 210 &&
            row.type != 211) {
            std::unique_ptr<lobject> object(createObject(row.type, nullptr));
            EXPECT_NE(object, nullptr) << row.type;
        }
    }
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
}

namespace {

// Writes an object of every row, then reads them back in order and checks
// that each comes back with the record type and kind it was written with.
void roundTripAll(baseIOStream& out, const std::function<std::unique_ptr<baseIOStream>()>& reopen,
                  Document& document, const char* streamName)
{
    // Keeps the objects alive after writing because the reading loop compares against them.
    // Position i here, row i of the table and the i-th object in the stream belong together, so no
    // row may be skipped while writing.
    std::vector<std::unique_ptr<lobject>> written;
    for (const FactoryRow& row : kFactoryRows) {
        written.emplace_back(createObject(row.type, &document));
        // Only kept CAD plans are stored.
        if (auto* kept = dynamic_cast<cadPlan*>(written.back().get())) {
            // Without this a cadPlan would be written as no object and its record would never be
            // read back.
            kept->setSaved(true);
        }
        // A cabinet read without width is reported and given one: stored
        // cabinets have one.
        if (auto* box = dynamic_cast<cabinet*>(written.back().get())) {
            // Set before the write so that the stored data carries it. The cast also reaches
            // classes derived from cabinet, not just the cabinet row.
            box->setWidth(16);
        }
        written.back()->writeObject(out);
    }
    // Called only once the last object has been written: depending on the caller, it closes the
    // file and opens it for reading, or takes the bytes the memory stream holds at that moment.
    std::unique_ptr<baseIOStream> in = reopen();
    for (size_t i = 0; i < written.size(); ++i) {
        // Returns a raw pointer that is first tested for the null object. Only a real object is
        // handed to the unique_ptr below, so the null object is never deleted here.
        lobject* object = readObject(*in);
        // An object that is not stored as a record (a room of fewer than
        // three wall sides) is written as the null object.
        if (!written[i]->isWrittenAsRecord()) {
            // Even an object that is not stored takes its place in the stream, so the read has to
            // happen before the loop moves on; otherwise the following rows would be compared with
            // the wrong objects.
            EXPECT_TRUE(isNullObject(object)) << streamName << ", type " << kFactoryRows[i].type;
            continue;
        }
        std::unique_ptr<lobject> read(object);
        ASSERT_NE(read, nullptr) << streamName << ", type " << kFactoryRows[i].type;
        // Compared with the written object, not with the row's type number, because that number
        // does not survive: the object built as 63 is stored as 119.
        EXPECT_EQ(read->getRecordType(), written[i]->getRecordType()) << streamName << ", type " << kFactoryRows[i].type;
        EXPECT_EQ(read->which(), written[i]->which()) << streamName << ", type " << kFactoryRows[i].type;
    }
    // Catches a class that reads less than it wrote at the end of the stream, where no following
    // object would come out wrong because of it.
    EXPECT_EQ(in->remaining(), 0u) << streamName;
}

} // namespace

// The function an object's remapIDs call runs (GCC's bound member pointer).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
const void* remapIDsOf(ManagedObject& object)
{
    // The GCC extension resolves the virtual call for this object and yields the address of the
    // function that would run. Classes that inherit remapIDs give the same address and a class
    // that overrides it gives another. The address is only compared, never called.
    return reinterpret_cast<const void*>(object.*(&ManagedObject::remapIDs));
}
#pragma GCC diagnostic pop

TEST(ObjectFactory, EveryClassWhoseIdsAreTranslatedAfterAReadSaysSo)
{
    // The read passes over objects that say they translate no ids: a class
    // with remapIDs of its own must say it does, or what it refers to would
    // keep the numbers of the file after the read.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    // Sets of function addresses, not of classes: however many classes inherit the same remapIDs,
    // they add one entry. A class that overrides it but answers no would add a second entry to
    // this set and fail the size check.
    std::set<const void*> plain;
    std::set<const void*> translating;
    for (const FactoryRow& row : kFactoryRows) {
        std::unique_ptr<lobject> object(createObject(row.type, &document));
        ASSERT_NE(object, nullptr) << row.type;
        // Objects that are not ManagedObjects have no remapIDs and are passed over.
        if (auto* managed = dynamic_cast<ManagedObject*>(object.get())) {
            (managed->translatesIDs() ? translating : plain).insert(remapIDsOf(*managed));
        }
    }
    // Every class saying no runs the one remapIDs that does nothing.
    EXPECT_EQ(plain.size(), 1u);
    // The opposite mistake: a class that answers yes but runs the same function as the classes
    // answering no would show up in both sets.
    for (const void* own : translating) {
        EXPECT_EQ(plain.count(own), 0u);
    }
    // Keeps the loop above from passing merely because it had nothing to go through.
    EXPECT_FALSE(translating.empty()) << "the details translate the ids of their members";
}

// Sends the table through two kinds of stream, a file and a compact memory stream, then works out
// the compact size independently, and last looks at what was reported during the whole run.
TEST(ObjectFactory, EveryClassRoundTrips)
{
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    Document document;
    // Floors read back take their settings from the document's defaults.
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));

    const std::string path = (testing_support::makeTempFolder("factory-round-trip") / "objects.plan").string();
    {
        // Lives in its own block, so the file stream is gone before the document is switched to
        // writing undo snapshots for the second half.
        fileIOStream out(path, kVersionNewest, baseIOStream::kAccessWrite, true);
        out.setDocument(&document);
        roundTripAll(
            out,
            [&]() -> std::unique_ptr<baseIOStream> {
                // The writer is closed before the reader opens the same path, so that reading
                // starts from a finished file.
                out.close();
                auto in = std::make_unique<fileIOStream>(path, kVersionNewest, baseIOStream::kAccessRead, false);
                // The reader is bound to the same document as the writer, which is where objects
                // being read find their defaults.
                in->setDocument(&document);
                return in;
            },
            document, "file stream");
    }

    // A document writing an undo snapshot makes the streams it is bound to compact.
    document.setWritingUndo(true);
    // Created after the undo flag is set. The flag stays on to the end of the test, so the streams
    // of the size calculation below are compact as well.
    memoryBufferIOStream compact;
    compact.setDocument(&document);
    roundTripAll(
        compact,
        [&]() -> std::unique_ptr<baseIOStream> {
            // The bytes are fetched when the lambda runs, not when it is created, so they include
            // what roundTripAll has written by then.
            auto in = std::make_unique<memoryBufferIOStream>(compact.bytes());
            in->setDocument(&document);
            return in;
        },
        document, "compact stream");
    // The compact form is the type and the object's data, nothing else.
    size_t compactSize = 0;
    // Adds up the expected size from freshly built objects instead of the stream under test, so
    // that any extra framing or marker in the stream shows as a difference.
    for (const FactoryRow& row : kFactoryRows) {
        std::unique_ptr<lobject> object(createObject(row.type, &document));
        // Objects held inside are written compact too.
        memoryBufferIOStream data;
        data.setDocument(&document);
        // Calls write directly, which gives the data without the type number in front. That is
        // also why a cadPlan needs no saved flag here and is not among the exceptions below: in
        // the stream it was stored with its data.
        object->write(data);
        const bool notStored = dynamic_cast<room*>(object.get()) != nullptr ||
                               dynamic_cast<dimenLine*>(object.get()) != nullptr ||
                               dynamic_cast<EditAreaPolyline*>(object.get()) != nullptr;
        // The 2 is the 16-bit type number, which is written even for an object that is not stored.
        // An object with 40 bytes of data would count 42, a room just 2.
        compactSize += 2 + (notStored ? 0 : data.bytes().size());
    }
    EXPECT_EQ(compact.bytes().size(), compactSize);

    // Nothing is reported but the internal check of each font table written
    // (the table of old files is never stored).
    size_t reports = 0;
    // Counts the records that do not contain the expected assertion text; those that do add 0. The
    // starting count was taken at the top of the test, so both round trips and the size
    // calculation are covered.
    for (const MessageRecord& record : reportsSince(before)) {
        reports += record.text.find("Assertion failed:  false") == std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 0u);
}
