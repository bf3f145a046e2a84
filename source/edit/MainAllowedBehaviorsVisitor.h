/*
 * Sorts edit behaviours by the class of the visited object: an overload of visit for each class,
 * with private rule helpers for what several classes may share. The helpers return nothing and the
 * class declares no fields, so whatever they gather has to live in state inherited from
 * AllowedBehaviorVisitor. Each helper's parameter is the widest class it accepts: cabinetRules and
 * cadAdditions take any lobject, while openingRules needs an opening. The edit passed to the
 * constructor ties a visitor to one controller, and editsOnEdgeFace takes no object because its
 * answer concerns the edit and not the slab.
 */
#pragma once
// Which edit behaviours an object offers in a selection: per class of the
// object, the ids its parent's rules give, then the class's own additions and
// removals, by its state, the view and the edit surface.
#include "edit/AllowedBehaviorVisitor.h"

// Names are enough here, since the classes appear only as template arguments and reference
// parameters. Code that hands an object to a helper taking a base class needs the full definition:
// with only the name, the compiler doesn't know that an opening converts to lobject& and rejects
// the call.
class dimenLine;
// An opening standing in a wall takes its edit surface from that wall once the edit leaves the
// default surface. Face kind 8 is the exception: it uses a horizontal plane at the room's floor
// height when the room limits are known.
class opening;
class mullOpening;
class pierO;
class door;
class firePlaceO;
class Roof;
class camera;
class plight;
class BillBoard;
class Electrical;
class wallCorner;
class cabinet;
class firePlaceC;
class SymbolCabinet;
class SymbolObject;
class ArchitecturalBlock;
class textObj;
class schedule;
class TextBox;
class pictframe;
class dormerBox;
// Can be edited with a null surface: wall framing on the default surface resets it, so rules that
// look at the surface can't count on there being one.
class frameBox;
class stairSection;
class Wall;
class callout;
class specCallout;
class ShapeObject;
class Box3DObject;
class CylinderObject;
class ConeObject;
class SphereObject;
class bmpBox;
class Slab;
class ExtrusionPolyLine;
class PolyLineSolid;
class CounterTop;
// Stands in for a Wall while a single object is edited on a surface other than the plan's own. The
// controller owns it as the edit proxy, and a wall for which none can be made is edited as itself.
class WallPolyLine;
// Has no surface of its own: it takes the one of its owner cabinet, and asking for it without an
// owner throws.
class EditCabinetSymbolInst;
class BoxInterface;
class CADObject;
class EditAreaPolyline;
class EllipseC;
// May be one edge of a polyLine and not a free-standing object; its edit surface is then the one
// of the owning polyLine.
class Line;
class PathObjectPolyline;
class RegionObjectPolyline;
class RevisionCloud;
class TerrainGardenFeature;
class cadBlockInst;
class circle;
class cirArc;
class dimenArc;
class footPrint;
class lobject;
class northPoint;
class oval;
class polyLine;
// A polyLine with height: its elevation is the top, and the bottom lies one thickness lower, so
// elevation 10 and thickness 4 put the bottom at 6. A plain polyLine has both at 0.
class polyLineS2;
// Edited on a wall's face when the surface data names an edge with a wall behind it, otherwise on
// the floor plane. With four sides, index 3 can reach a wall, while 4 or a negative index falls
// back to the floor.
class room;
class roomBox;
class sunShadow;
namespace TerrainSpace {
// These two have to be declared inside their namespace; a plain declaration outside it would
// introduce a different, global class, and the qualified names below would not resolve.
class Terrain;
class RoadPolyLine;
}

// A class is handled through three matching entries: its declaration above, a Visitor base and a
// visit override. Dropping the base alone fails to compile, because override then finds nothing to
// override. Within a visit the static type picks the overload, so calling visit(object) again with
// the same type would recurse without end; reaching the rules of a broader class takes a cast to
// that class or a named helper. polyLineS2Rules and slabRules share a parameter type, so the
// compiler won't notice if one is called in place of the other.
class MainAllowedBehaviorsVisitor : public AllowedBehaviorVisitor,
                                    public Visitor<lobject>,
                                    public Visitor<polyLine>,
                                    public Visitor<sunShadow>,
                                    public Visitor<northPoint>,
                                    public Visitor<BoxInterface>,
                                    public Visitor<cadBlockInst>,
                                    public Visitor<roomBox>,
                                    public Visitor<circle>,
                                    public Visitor<EllipseC>,
                                    public Visitor<oval>,
                                    public Visitor<cirArc>,
                                    public Visitor<dimenArc>,
                                    public Visitor<Line>,
                                    public Visitor<polyLineS2>,
                                    public Visitor<CADObject>,
                                    public Visitor<room>,
                                    public Visitor<TerrainSpace::Terrain>,
                                    public Visitor<EditAreaPolyline>,
                                    public Visitor<footPrint>,
                                    public Visitor<TerrainGardenFeature>,
                                    public Visitor<RegionObjectPolyline>,
                                    public Visitor<PathObjectPolyline>,
                                    public Visitor<RevisionCloud>,
                                    public Visitor<dimenLine>,
                                    public Visitor<opening>,
                                    public Visitor<mullOpening>,
                                    public Visitor<pierO>,
                                    public Visitor<door>,
                                    public Visitor<firePlaceO>,
                                    public Visitor<Roof>,
                                    public Visitor<camera>,
                                    public Visitor<plight>,
                                    public Visitor<BillBoard>,
                                    public Visitor<Electrical>,
                                    public Visitor<wallCorner>,
                                    public Visitor<cabinet>,
                                    public Visitor<firePlaceC>,
                                    public Visitor<SymbolCabinet>,
                                    public Visitor<SymbolObject>,
                                    public Visitor<ArchitecturalBlock>,
                                    public Visitor<textObj>,
                                    public Visitor<schedule>,
                                    public Visitor<TextBox>,
                                    public Visitor<pictframe>,
                                    public Visitor<dormerBox>,
                                    public Visitor<frameBox>,
                                    public Visitor<stairSection>,
                                    public Visitor<Wall>,
                                    public Visitor<callout>,
                                    public Visitor<specCallout>,
                                    public Visitor<ShapeObject>,
                                    public Visitor<Box3DObject>,
                                    public Visitor<CylinderObject>,
                                    public Visitor<ConeObject>,
                                    public Visitor<SphereObject>,
                                    public Visitor<bmpBox>,
                                    public Visitor<Slab>,
                                    public Visitor<CounterTop>,
                                    public Visitor<ExtrusionPolyLine>,
                                    public Visitor<PolyLineSolid>,
                                    public Visitor<TerrainSpace::RoadPolyLine>,
                                    public Visitor<WallPolyLine>,
                                    public Visitor<EditCabinetSymbolInst> {
public:
    explicit MainAllowedBehaviorsVisitor(edit& controller);

    bool visit(lobject& object) override;
    bool visit(CADObject& object) override;
    bool visit(Line& object) override;
    bool visit(cirArc& object) override;
    bool visit(dimenArc& object) override;
    bool visit(sunShadow& object) override;
    bool visit(northPoint& object) override;
    bool visit(BoxInterface& object) override;
    bool visit(circle& object) override;
    bool visit(EllipseC& object) override;
    bool visit(oval& object) override;
    bool visit(cadBlockInst& object) override;
    bool visit(roomBox& object) override;
    bool visit(polyLine& object) override;
    bool visit(footPrint& object) override;
    bool visit(RevisionCloud& object) override;
    bool visit(polyLineS2& object) override;
    bool visit(TerrainSpace::Terrain& object) override;
    bool visit(TerrainGardenFeature& object) override;
    bool visit(RegionObjectPolyline& object) override;
    bool visit(PathObjectPolyline& object) override;
    bool visit(EditAreaPolyline& object) override;
    bool visit(room& object) override;
    bool visit(dimenLine& object) override;
    bool visit(opening& object) override;
    bool visit(mullOpening& object) override;
    bool visit(pierO& object) override;
    bool visit(door& object) override;
    bool visit(firePlaceO& object) override;
    bool visit(Roof& object) override;
    bool visit(camera& object) override;
    bool visit(plight& object) override;
    bool visit(BillBoard& object) override;
    bool visit(Electrical& object) override;
    bool visit(wallCorner& object) override;
    bool visit(cabinet& object) override;
    bool visit(firePlaceC& object) override;
    bool visit(SymbolCabinet& object) override;
    bool visit(SymbolObject& object) override;
    bool visit(ArchitecturalBlock& object) override;
    bool visit(textObj& object) override;
    bool visit(schedule& object) override;
    bool visit(TextBox& object) override;
    bool visit(pictframe& object) override;
    bool visit(dormerBox& object) override;
    bool visit(frameBox& object) override;
    bool visit(stairSection& object) override;
    bool visit(Wall& object) override;
    bool visit(callout& object) override;
    bool visit(specCallout& object) override;
    bool visit(ShapeObject& object) override;
    bool visit(Box3DObject& object) override;
    bool visit(CylinderObject& object) override;
    bool visit(ConeObject& object) override;
    bool visit(SphereObject& object) override;
    bool visit(bmpBox& object) override;
    bool visit(Slab& object) override;
    bool visit(CounterTop& object) override;
    bool visit(ExtrusionPolyLine& object) override;
    bool visit(PolyLineSolid& object) override;
    bool visit(TerrainSpace::RoadPolyLine& object) override;
    bool visit(WallPolyLine& object) override;
    bool visit(EditCabinetSymbolInst& object) override;

private:
    void lobjectRules(lobject& object);
    void cadObjectRules(CADObject& object);
    void lineRules(Line& object);
    void boxRules(CADObject& object);
    void polyLineRules(polyLine& object);
    void polyLineS2Rules(polyLineS2& object);
    // A slab edited on the face over one of its edges keeps only what works
    // on that face.
    void slabRules(polyLineS2& object);
    // Whether the edit works on the face over one of a slab's edges.
    bool editsOnEdgeFace() const;
    void calloutRules(CADObject& object);
    void textRules(CADObject& object);
    void openingRules(opening& object);
    void cabinetRules(lobject& object);
    void shapeRules(ShapeObject& object);
    void roundShapeRules(ShapeObject& object);
    // The ids that add to what CAD objects offer.
    void cadAdditions(lobject& object);
};
