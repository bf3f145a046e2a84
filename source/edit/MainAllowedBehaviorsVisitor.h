#pragma once
// Which edit behaviours an object offers in a selection: per class of the
// object, the ids its parent's rules give, then the class's own additions and
// removals, by its state, the view and the edit surface.
#include "edit/AllowedBehaviorVisitor.h"

class BoxInterface;
class CADObject;
class EditAreaPolyline;
class EllipseC;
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
class polyLineS2;
class room;
class roomBox;
class sunShadow;
namespace TerrainSpace {
class Terrain;
}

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
                                    public Visitor<RevisionCloud> {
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

private:
    void lobjectRules(lobject& object);
    void cadObjectRules(CADObject& object);
    void lineRules(Line& object);
    void boxRules(CADObject& object);
    void polyLineRules(polyLine& object);
    void polyLineS2Rules(polyLineS2& object);
};
