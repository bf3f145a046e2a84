#pragma once
// One layer of a wall part in 3D: which layer of the part's wall type it is,
// the layer's elevation outline (x along the wall line from its start, y the
// height, ends fitted at the wall's corners) and the solid made from it. A
// part keeps one piece per real layer of its wall type. The solid is an
// OpenCASCADE shape; it stays behind a pointer so that this widely included
// header needs none of the kernel's headers.
#include <cstdint>
#include <memory>
#include <vector>

class WallPart;
class Wall;
class baseIOStream;
class matDesc;
class plan3D;
class polyLineS2;
class Face;
class TopoDS_Face;
struct ElevationEdge;
class TopoDS_Shape;
class TopoDS_Compound;
class BRep_Builder;
class Location2;

class WallLayerPiece {
public:
    WallLayerPiece();
    WallLayerPiece(WallPart* owner, int32_t index);
    // A copy keeps the layer index only: no owner, no solid, no outline.
    WallLayerPiece(const WallLayerPiece& other);
    WallLayerPiece(WallLayerPiece&& other) noexcept;
    // Assignment takes every field.
    WallLayerPiece& operator=(const WallLayerPiece& other);
    WallLayerPiece& operator=(WallLayerPiece&& other) noexcept;
    ~WallLayerPiece();

    WallPart* getOwner() const { return mOwner; }
    int32_t getLayerIndex() const { return mLayerIndex; }
    // The part and the position in its list that the piece belongs to.
    void setOwner(WallPart* owner, int32_t index)
    {
        mOwner = owner;
        mLayerIndex = index;
    }

    // The solid was built and still matches the outline.
    bool isSolidValid() const { return mSolidValid; }
    void setSolidValid(bool valid) { mSolidValid = valid; }
    // The stored flag the framing pass reads: cleared whenever the piece is
    // reset or its outline changes.
    bool getSpareFlag() const { return mSpareFlag != 0; }
    void setSpareFlag(bool on) { mSpareFlag = on ? 1 : 0; }
    // Set while a covering shell is made; corner fitting does nothing then.
    bool isBuilding() const { return mBuilding; }
    void setBuilding(bool on) { mBuilding = on; }

    // The stored elevation outline; never null (empty when not built).
    polyLineS2& getOutline();
    const polyLineS2& getOutline() const;
    bool hasOutline() const;
    // The layer's solid (a compound); an empty shape when none.
    const TopoDS_Shape& getSolid() const;
    bool hasSolid() const;
    void setSolid(const TopoDS_Shape& shape);
    void clearSolid();

    // --- Layer queries ----------------------------------------------------------
    // Offset of boundary layerIndex + 1 minus that of layerIndex in the
    // wall type; 0 when layerIndex + 1 is not a boundary of the type.
    double getThickness() const;
    bool isMainLayer() const;
    bool isFirstLayer() const { return mLayerIndex == 0; }
    bool isLastLayer() const;
    // 0 before the main layer, 1 after it, 4 the main layer itself.
    int getSideOfMain() const;
    // Offset from the wall line of the layer's face on side 0 (boundary
    // layerIndex) or side 1 (boundary layerIndex + 1).
    double getFaceOffset(int side) const;
    // The plan's material of the layer, or one shared default.
    const matDesc& getMaterial() const;
    // The kind byte of the layer's material.
    int getMaterialKind() const;
    // The wall of the owning part; null without one.
    Wall* getWall() const;

    // --- Per-part operations of the wall 3D pass --------------------------------
    // Solid invalid, spare flag clear, outline emptied.
    void reset();
    // Builds a fresh outline when the solid is valid and keeps it when it
    // differs (the solid then becomes invalid); empties the outline of an
    // invalid piece.
    void refreshOutline();
    // Builds the outline (when empty) and the solid; nothing while valid.
    void buildSolid();
    // For the main layer: adds to the compound the prisms, between the
    // wall's bottom and top at each of its junctions, of the plan polygons
    // that fill the junction where this wall is the one that fills it.
    // The number of prisms added; kernel failures are thrown.
    int addCornerFills(BRep_Builder& builder, TopoDS_Compound& compound) const;
    // Adds the faces of the solid to the scene.
    void buildFaces(plan3D& scene);
    // The covering of a face of the layer (side 0 or 1) between two heights
    // and two distances along the wall: a compound of faces, the layer's
    // area there less its openings, lying one integer unit out from the
    // layer's face and looking out of that side. It reaches no further than
    // one unit past the layer's outline. Empty when the kernel fails.
    TopoDS_Shape makeCoveringShell(int side, double bottom, double top, double from, double to);
    // One polygon of the layer (outer loop, then holes, in the elevation
    // frame) as a face on the layer's face surface of the side, pushed out
    // by one integer unit, looking out of that side. Kernel failures are
    // thrown.
    TopoDS_Face makeFaceOnSurface(const std::vector<std::vector<ElevationEdge>>& polygon, int side) const;

    // The outline of one face: a copy of the outline with that face's end
    // offsets applied.
    std::unique_ptr<polyLineS2> makeFaceOutline(const polyLineS2& outline, int side) const;
    // The plan points where the layer's two faces end at the wall end of the
    // vertex (0 start, 1 end); false without an outline.
    bool getEndPoints(int end, Location2& side0, Location2& side1);
    // How far the layer's top stays back from the wall end (0 start, 1 end):
    // the greatest distance from that end at which this part's outer surface
    // on a side crosses the outer surface of the wall met there on that side
    // (a layer other than the main one looks only at its own side); -DBL_MAX
    // when no wall is met. Top segments within it are passed over.
    double getTopSetback(int end) const;

    // --- Faces ------------------------------------------------------------------
    void classifyFace(Face& face) const;
    void splitSurfacesAtRooms(plan3D& scene, std::vector<Face*>& faces) const;
    void splitSurfacesAt(plan3D& scene, double position, std::vector<Face*>& faces) const;

    // The layer index (int32) and the spare flag byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    WallPart* mOwner = nullptr;
    int32_t mLayerIndex = 0;
    bool mSolidValid = false;
    uint8_t mSpareFlag = 0;
    bool mBuilding = false;
    std::unique_ptr<polyLineS2> mOutline;
    std::unique_ptr<TopoDS_Shape> mSolid;
};
