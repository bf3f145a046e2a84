#pragma once
// The surface an object is edited on for a set of surface parameters: the
// plan's own surface, a face of the object's box, a face of a wall, the
// plane of a polyline's top, bottom or side. An object without a surface of
// its own gives none, and the edit keeps its default surface.
#include <cstdint>
#include <memory>

#include "model/Visitor.h"

class EditCabinetSymbolInst;
class Electrical;
class landing;
class stairSection;
class FindInfoData;
class Line;
class Surface;
class Wall;
class WallPolyLine;
class basePlan;
class dormerBox;
class frameBox;
class lobject;
class opening;
class polyLine;
class room;
class RegionObjectPolyline;
class PathObjectPolyline;

class MakeEditSurfaceVisitor : public BaseVisitor,
                               public Visitor<const lobject, void>,
                               public Visitor<const opening, void>,
                               public Visitor<const Wall, void>,
                               public Visitor<const Line, void>,
                               public Visitor<const polyLine, void>,
                               public Visitor<const WallPolyLine, void>,
                               public Visitor<const frameBox, void>,
                               public Visitor<const dormerBox, void>,
                               public Visitor<const EditCabinetSymbolInst, void>,
                               public Visitor<const landing, void>,
                               public Visitor<const stairSection, void>,
                               public Visitor<const Electrical, void>,
                               public Visitor<const room, void>,
                               public Visitor<const RegionObjectPolyline, void>,
                               public Visitor<const PathObjectPolyline, void> {
public:
    MakeEditSurfaceVisitor(std::shared_ptr<const Surface>& surface, std::shared_ptr<FindInfoData> params);

    bool visit(const lobject& object) override;
    bool visit(const opening& object) override;
    bool visit(const Wall& wall) override;
    bool visit(const Line& line) override;
    bool visit(const polyLine& outline) override;
    bool visit(const WallPolyLine& outline) override;
    bool visit(const frameBox& framing) override;
    bool visit(const dormerBox&) override;
    // Raises the program's exception for a symbol without its cabinet.
    bool visit(const EditCabinetSymbolInst& symbol) override;
    // Stairs are edited on their walking surface.
    bool visit(const landing& object) override;
    bool visit(const stairSection& object) override;
    // Mounted on a wall, on a special surface: the wall's.
    bool visit(const Electrical& object) override;
    // A room is edited on its floor, or on the face of the wall of one of
    // its sides that looks into the room.
    bool visit(const room& object) override;
    // Regions and paths that distribute objects are edited on their base,
    // whatever face was asked for.
    bool visit(const RegionObjectPolyline& object) override;
    bool visit(const PathObjectPolyline& object) override;

private:
    bool isDefault() const;
    bool visitDistribution(const polyLine& outline);

    std::shared_ptr<const Surface>& mSurface;
    std::shared_ptr<FindInfoData> mParams;
};

// The surface of the object for the surface parameters; null when the
// object has none of its own.
std::shared_ptr<const Surface> makeEditSurface(const lobject& object, const std::shared_ptr<FindInfoData>& params);

// The face of the object's box that a box-face kind names (0 to 3 the
// sides, 7 the top, 8 the bottom); the horizontal plane at the box's top
// for any other kind.
std::shared_ptr<const Surface> makeBoxFaceSurface(const lobject& object, int32_t kind);

// The default edit surface of a plan: a detail or elevation sheet's
// vertical plane, else the plan's horizontal plane.
std::shared_ptr<const Surface> makePlanSurface(const basePlan* plan);
