#pragma once
// One of the three parts of a wall: the main part (the whole wall, or the
// upper part of a pony wall), the lower part of a pony wall, and the footing
// part under a foundation wall. A part has a wall type, or without one a
// thickness of its own, and a centre offset from the wall's reference line
// (positive toward side 1, along the right normal). It caches the clipped
// lines of its layer boundaries (made by the join code) and one layer piece
// (outline and solid in 3D) per real layer of its wall type.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "model/simpleID.h"
#include "wall/WallLayerPiece.h"

class Document;
class Geom_Surface;
class TopoDS_Shape;
class Line;
class managedDocument;
class plan3D;
class polyLineS2;
namespace opencascade {
template <class T>
class handle;
}
class Wall;
class WallType;
class baseIOStream;
class basePlan;
class plan3D;

// A clipped stretch of a layer boundary, or a working record of the join
// code: its two points, the four objects it was found against and two flag
// bytes.
struct WallLineRecord {
    std::array<Location2, 2> points{};
    std::array<simpleID, 4> objects{};
    std::array<uint8_t, 2> flags{};
    // The layer line the piece belongs to (an end line: the line it starts
    // from).
    int32_t lineIndex = 0;
};

class WallPart {
public:
    // Flag bit: the line lists are current.
    static constexpr uint8_t kLinesValid = 0x1;
    // Boundary number that stands for the outermost boundary of a side.
    static constexpr int32_t kOutermost = 100;

    WallPart() = default;
    // Copies type, thickness, offset, the valid bit, the line lists and the
    // solids (re-owned by the new part); no owner, no join lists.
    WallPart(const WallPart& other);
    // The same fields; the owner and the join lists stay.
    WallPart& operator=(const WallPart& other);

    Wall* getOwner() const { return mOwner; }
    void setOwner(Wall* owner) { mOwner = owner; }

    int16_t getWallTypeIndex() const { return mWallTypeIndex; }
    void setWallTypeIndex(int16_t index) { mWallTypeIndex = index; }
    // The part's own thickness, used while it has no wall type.
    double getOwnThickness() const { return mThickness; }
    void setOwnThickness(double thickness) { mThickness = thickness; }
    double getCentreOffset() const { return mCentreOffset; }
    void setCentreOffset(double offset) { mCentreOffset = offset; }
    uint8_t getFlags() const { return mFlags; }
    void setLinesValid(bool valid) { mFlags = valid ? (mFlags | kLinesValid) : (mFlags & ~kLinesValid); }
    bool areLinesValid() const { return (mFlags & kLinesValid) != 0; }

    // The wall type of the index in the owner's document; without a plan
    // (or without plan defaults) the default wall type.
    const WallType& getWallType() const;
    // The own thickness without a wall type, else the type's thickness.
    double getThickness() const;
    // 3 the footing part; 0 on a wall that is not a pony wall; else 1 the
    // main part and 2 the lower part.
    int getPartCode() const;
    // The part selector that names this part's counterpart on another wall:
    // the third part for a third part, the lower part for the lower part of
    // a pony wall, else the main part.
    int getCounterpartSelector() const;
    // The height kinds of the part's top (top flag) or bottom.
    int getHeightKinds(bool top) const;
    // The kind of the part's 3D faces: 51 main, 52 lower, 64 footing.
    int getFaceKind() const;
    // The offset of a layer line from the wall's reference line: the
    // boundary `steps` layers from the main layer toward the side (0 the
    // main layer's face on that side, kOutermost the outermost boundary);
    // a negative type index mirrors the type; without a type the surface of
    // that side.
    double getOffsetFromType(int16_t side, int32_t steps) const;
    // The offset of the line a reference kind names: 0 the wall line, 1 the
    // outer surface of side 0, 3 the main layer's face on side 1, 4 the
    // surface of side 1, anything else the main layer's face on side 0.
    double getReferenceOffset(int kind) const;
    // The offset of boundary i of the wall type (clamped to the last), as
    // placed on the wall; without a type boundary 0 is the side-0 surface
    // and every other the side-1 surface.
    double getLayerBoundaryOffset(int32_t boundary) const;

    // A new line at the boundary's offset (see getLayerBoundaryOffset); the
    // caller owns it.
    Line* makeLayerLine(int32_t boundary) const;
    // A new line of a reference kind: 0 a copy of the wall's line, 1 the
    // first boundary, 2 (and any other kind) the main layer's side-0 face, 3
    // its side-1 face, 4 the last boundary.
    Line* makeReferenceLine(int kind) const;
    // Gives the wall the line that lies under the line of a reference kind.
    void applyReferenceLine(const Line& line, int kind);

    // When the wall moves into another document: a positive type index
    // becomes the target's index for the same wall type.
    void remapWallType(basePlan* target, Document* source);

    // --- Outline, side surfaces and documents ------------------------------------
    // The part's plan outline: its two surfaces (fromSides: the reference
    // lines of kinds 1 and 4; fromEditLine or kindFlag: the wall's edit line
    // moved to the outermost boundaries), joined at the ends into a closed
    // polyline (side A, end, side B reversed, start), raised from the lowest
    // floor to the highest ceiling of the rooms beside the wall (the plan's
    // defaults without rooms).
    std::unique_ptr<polyLineS2> makeOutline(bool fromSides, bool fromEditLine, bool kindFlag) const;
    // The surface of the first boundary of the wall type (the last with the
    // flag).
    opencascade::handle<Geom_Surface> makeSideSurface(bool last) const;
    // The objects the line and join records name take their ids in the
    // document (ids of objects that came in under others are translated);
    // without a document they are cleared.
    void setDocument(managedDocument* document);

    // Type index, thickness, centre offset, (two spare bytes in one old
    // version,) and the layer solids.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // --- Layer lines ------------------------------------------------------------
    std::vector<std::vector<WallLineRecord>>& getLineLists() { return mLineLists; }
    const std::vector<std::vector<WallLineRecord>>& getLineLists() const { return mLineLists; }
    std::array<std::vector<WallLineRecord>, 2>& getJoinLists() { return mJoinLists; }
    const std::array<std::vector<WallLineRecord>, 2>& getJoinLists() const { return mJoinLists; }
    // Empties every list and sizes the line lists to the type's entry count.
    void resetLineLists();
    // Sets point `slot` of the last record of a line list; nothing when the
    // list or the slot does not exist.
    void setLineRecordPoint(int32_t list, int32_t slot, const Location2& point);
    // Sets bit 0 of the first flag byte of the last record of every
    // non-empty line list; answers the record count of the last list.
    int32_t markLastLines();

    // --- Layer pieces --------------------------------------------------------------
    // One piece per real layer of the wall type, each owned by this part
    // and numbered by its place.
    void syncLayerPieces();
    const std::vector<WallLayerPiece>& getLayerPieces() const { return mLayerPieces; }
    // Piece i, or a shared scratch piece for an index out of range (its
    // owner and index set to the request).
    WallLayerPiece& getLayerPiece(int32_t i);
    WallLayerPiece& getMainLayerPiece();
    // Resets every piece (for parts that need solids).
    void invalidateSolids();
    // The framing pass's marks: every piece's spare flag set; whether one
    // is clear.
    void markSolidsCurrent();
    bool anySolidNotCurrent();
    bool allSolidsBuilt();
    // Builds the solids of every piece when one of them is not valid.
    void buildSolids();
    // The covering shell of the part's outer face on the side (side 0 from
    // its first piece, side 1 from its last; see
    // WallLayerPiece::makeCoveringShell); empty without pieces.
    TopoDS_Shape makeCoveringShell(int side, double bottom, double top, double from, double to);
    // Whether the part has solids to show: never for an invisible wall or a
    // beam that is no railing; the footing part only under a footing; no
    // open deck railing.
    bool needsSolid() const;

    // --- The wall 3D pass ---------------------------------------------------------
    // The pass asks every part to reset, refresh, build the solids and build
    // the faces of its pieces, in that order.
    void resetLayerPieces();
    // Refreshes every piece's outline; when a piece that was valid became
    // invalid the wall is asked to update.
    void refreshLayerPieces();
    void buildLayerSolids() { buildSolids(); }
    // The faces of every piece's solid into the scene (parts that need
    // solids only).
    void buildLayerFaces(plan3D& scene);

private:
    Wall* mOwner = nullptr;
    int16_t mWallTypeIndex = 0;
    double mThickness = 0.0;
    double mCentreOffset = 0.0;
    uint8_t mFlags = 0;
    std::vector<std::vector<WallLineRecord>> mLineLists;
    std::array<std::vector<WallLineRecord>, 2> mJoinLists;
    std::vector<WallLayerPiece> mLayerPieces;

    void renumberPieces();
};
