#include "model/ObjectFactory.h"

#include <new>
#include <string>

#include <boost/format.hpp>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"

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

namespace {

// Each class is built out of line, from arguments taken by value (pointers
// and numbers), so that the factory's switch does nothing but jump to the
// builder of the type: inlined, the builders' shared constants were made
// ready on entry to the switch for every object read.
template <class T, class... Args>
[[gnu::noinline]] lobject* build(Args... args)
{
    // Null only when there is no memory; a constructor that throws has its
    // memory freed and its exception passed on.
    if constexpr (requires { T::operator new(sizeof(T)); }) {
        // A class that keeps its memory its own way (lines) answers no
        // memory by throwing: its memory is taken and, should its
        // constructor throw, given back the same way.
        void* memory = nullptr;
        try {
            memory = T::operator new(sizeof(T));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        try {
            return ::new (memory) T(args...);
        } catch (...) {
            T::operator delete(memory, sizeof(T));
            throw;
        }
    } else {
        return new (std::nothrow) T(args...);
    }
}

// The document of the classes that cannot exist without one. Without it the
// object is not built at all, so that no object holds a null document.
Document* checkedDocument(Document* doc)
{
    if (doc == nullptr) {
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "doc != NULL")) {
            host::breakIntoDebugger();
        }
        throw baseIOStream::exception(baseIOStream::kBadData, "An object that needs a document was read without one.");
    }
    return doc;
}

[[noreturn, gnu::noinline, gnu::cold]] void noConstructor(int16_t type, int line)
{
    host::outputDebugString(
        (boost::format("%1% (%2%) : createObject(type =%3%) : No constructor.\n") % __FILE_NAME__ % line % type).str());
    throw baseIOStream::exception(baseIOStream::kBadData,
                                  "No object can be built for the stored type " + std::to_string(type) + ".");
}

} // namespace

lobject* createObject(int16_t type, Document* document)
{
    switch (type) {
    case 4:
        return build<WallVertex>();
    case 6:
        return build<Wall>();
    case 8:
        return build<cirWall_v11>();
    case 9:
        return build<door>(document);
    case 10:
        return build<nwindow>(document);
    case 11:
        return build<bayWindow>(document);
    case 12:
        return build<bowWindow>(document);
    case 13:
        return build<firePlaceO>(document);
    case 14:
        return build<pierO>(document);
    case 15:
        return build<cabinet>();
    case 16:
        return build<ArchitecturalBlock>();
    case 17:
        return build<firePlaceC>();
    case 21:
        return build<Electrical>(document);
    case 23:
        return build<room>();
    case 24:
        return build<dimenLine>(document, nullptr);
    case 25:
        return build<textObj>(document);
    case 26:
        return build<textObj>(document);
    case 27:
        return build<callout>(document, nullptr);
    case 28:
        return build<whatch>(document);
    case 29:
        return build<foundation>();
    case 30:
        return build<plan>(checkedDocument(document));
    case 31:
        return build<Line>();
    case 32:
        return build<arcc_v11>();
    case 33:
        return build<CadRect>();
    case 34:
        return build<oval>();
    case 35:
        return build<circle>();
    case 36:
        return build<polyLine>();
    case 37:
        return build<northPoint>();
    case 38:
        return build<pictframe>();
    case 40:
        return build<cirArc>();
    case 41:
        return build<cadBlockInst>(document);
    case 42:
        return build<footPrint>();
    case 43:
        return build<camera>(document);
    case 44:
        return build<stairSection>();
    case 46:
        return build<stairSection>();
    case 47:
        return build<landing>();
    case 48:
        return build<polyLineS>();
    case 49:
        return build<polyLineS2>();
    case 50:
        return build<Roof>();
    case 52:
        return build<platForm>();
    case 53:
        return build<roofSec>();
    case 54:
        return build<platOpen>(document);
    case 55:
        return build<mullOpening>(document);
    case 57:
        return build<matDesc>();
    case 58:
        return build<matCategory>(nullptr);
    case 59:
        return build<roomParam>(false);
    case 62:
        return build<cabFaceSpec>(nullptr);
    case 63:
        return build<PolyLineSolid>(true);
    case 64:
        return build<dormerBox>();
    case 65:
        return build<dimenArc>();
    case 66:
        return build<BillBoard>(document);
    case 67:
        return build<specCallout>(document, nullptr);
    case 68:
        return build<frameBox>();
    case 70:
        return build<plight>(0);
    case 72:
        return build<Backdrop>();
    case 74:
        return build<sunShadow>();
    case 75:
        return build<bmpBox>();
    case 76:
        return build<wallCorner>(document);
    case 79:
        return build<cadDetail>(checkedDocument(document));
    case 80:
        return build<cadPlan>(checkedDocument(document));
    case 82:
        return build<transform3>();
    case 84:
        return build<devTrans>();
    case 85:
        return build<devTrans3>();
    case 93:
        return build<moldingObject>(nullptr);
    case 95:
        return build<TerrainSpace::Terrain>();
    case 96:
        return build<muntinData>();
    case 97:
        return build<cadBlock>(nullptr);
    case 108:
        return build<ExtrusionPolyLine>();
    case 109:
        return build<CounterTop>();
    case 110:
        return build<schedule>(document, nullptr);
    case 112:
        return build<PlotLineArray>();
    case 114:
        return build<baseSymbol>(document);
    case 115:
        return build<openSymbol>(document);
    case 116:
        return build<sym3DDxf>();
    case 118:
        return build<ponyWallDefaults>(static_cast<genPlanInfo*>(nullptr));
    case 119:
        return build<PolyLineSolid>(false);
    case 120:
        return build<plantImage>(document);
    case 121:
        return build<plantSymbol>(document);
    case 122:
        return build<MoldingProfile>();
    case 123:
        return build<SymbolObject>();
    case 125:
        return build<SymbolCabinet>();
    case 126:
        return build<MoldingSymbol>();
    case 196:
        return build<RegionObjectPolyline>();
    case 197:
        return build<PathObjectPolyline>();
    case 201:
        return build<TerrainSpace::ElevationPoint>(document, 0);
    case 202:
        return build<TerrainGardenFeature>();
    case 203:
        return build<TerrainSpace::ElevationLine>(0);
    case 205:
        return build<TerrainSpace::TerrainFeature>(0);
    case 209:
        return build<TerrainSpace::Road>(nullptr, 0, 0, 0);
    case 210:
        return build<genPlanInfo>(checkedDocument(document));
    case 211:
        return build<roofParms>(checkedDocument(document));
    case 216:
        return build<platEd>();
    case 218:
        return build<fontObj>();
    case 220:
        return build<wPolyEdge>();
    case 221:
        return build<pattern>();
    case 225:
        return build<lineBox>();
    case 226:
        return build<landEdge>();
    case 227:
        return build<wallFrameSpec>();
    case 230:
        return build<trussInfo>();
    case 235:
        return build<objectLabel>();
    case 236:
        return build<muntinData>();
    case 246:
        return build<roomBox>();
    case 249:
        return build<frameBlocking>();
    case 250:
        return build<TerrainSpace::RoadEdge>();
    case 251:
        return build<roofSurf>();
    case 255:
        return build<TerrainSpace::RoadMarking>(0);
    case 258:
        return build<Group>();
    case 260:
        return build<TerrainSpace::Hill>();
    case 261:
        return build<TerrainSpace::FlatRegion>();
    case 262:
        return build<roofEd>();
    case 263:
        return build<Slab>();
    case 264:
        return build<printerSetupInfo>();
    case 265:
        return build<roofMaster>();
    case 266:
        return build<fontTable>();
    case 267:
        return build<ElectricalDefaultInfo>();
    case 268:
        return build<defCabData>();
    case 269:
        return build<Gutter>();
    case 271:
        return build<TerrainSpace::Break>();
    case 272:
        return build<rCurveData>();
    case 273:
        return build<curveRoofEdge>();
    case 274:
        return build<ExtrusionPolyLine3D>();
    case 276:
        return build<sprinklerObject>(document);
    case 277:
        return build<SprinklerLine>();
    case 278:
        return build<ElectricalCollection>();
    case 279:
        return build<treadEdge>();
    case 280:
        return build<trussPolyEdge>();
    case 281:
        return build<ShapeObject>();
    case 282:
        return build<userInfo>();
    case 283:
        return build<Box3DObject>();
    case 284:
        return build<CylinderObject>();
    case 285:
        return build<ConeObject>();
    case 286:
        return build<SphereObject>();
    case 287:
        return build<WallPolyLine>();
    case 288:
        return build<FreePlanObject>();
    case 289:
        return build<EllipseC>();
    case 290:
        return build<ElectricalConnection>();
    case 291:
        return build<EditAreaPolyline>();
    case 292:
        return build<CrossBox>();
    case 293:
        return build<lineStyle>();
    case 295:
        return build<MetaFileBox>();
    case 296:
        return build<TextBox>();
    case 297:
        return build<RevisionCloud>();
    default:
        noConstructor(type, __LINE__);
    }
}
