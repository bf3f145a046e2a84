#pragma once
// The outline polyline of a wall part, and the stand-in a wall is edited
// through on a face of the 3D model. It is stored as its polyline, then the
// identity of the wall it stands for.
#include <cstdint>
#include <memory>

#include "cad/polyLine.h"
#include "foundation/UncopiedPointer.h"
#include "model/SmartID.h"
#include "model/TypedObject.h"

class Surface;
class Wall;
class basePlan;
class devTrans3;
class edit;

class WallPolyLine : public TypedObject<WallPolyLine, "WallPolyLine", 287, 287, polyLineS2> {
public:
    // The object the outline stands for (a wall); null for none. Not owned.
    // An outline read from a stream finds it through its stored identity in
    // the document; null when that document has no such object.
    lobject* getReferredObject() const;
    // Refers to the object, and to its identity when it has one.
    void setReferredObject(lobject* object);
    // The stored identity of the object the outline stands for.
    const SmartID& getReferredID() const { return mReferredID; }

    // The polyline, then the referred object's identity. An empty record of
    // earlier builds, which stored nothing, reads as an outline without
    // edges and without a wall.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The identity follows the outline into and out of documents.
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;
    // Set when the outline is edited on its plan's own surface rather than
    // on a face of the object it stands for.
    bool usesPlanSurface() const { return mPlanSurface; }
    void setUsesPlanSurface(bool on) { mPlanSurface = on; }

private:
    lobject* mReferredObject = nullptr;
    SmartID mReferredID;
    bool mPlanSurface = false;

public:
    // --- The elevation outline of a wall part (WallPolyLineEdits.cpp) ---------------
    // The outline of one part of a wall in the wall's elevation (x along
    // the wall from its start, y the height): the start edge rises, the top
    // runs to the end edge, the end edge falls and the bottom runs back.
    // Editing it and applying it reshapes the wall: its top and bottom edges
    // become the wall's height segments, its moved end edges move the
    // wall's ends.

    // Reported when an edited outline cannot be turned into its wall.
    static constexpr int kNotAppliedMessage = 272013801;

    // The wall the outline stands for; null for none.
    Wall* getWall() const;
    // 0 a plain wall, 1 the upper part of a pony wall, 2 its lower part, 3
    // the footing part.
    int32_t getPartCode() const { return mPartCode; }
    void setPartCode(int32_t code) { mPartCode = code; }
    // What the change since the last update touched.
    bool isStartEdgeEdited() const { return mStartEdgeEdited; }
    bool isEndEdgeEdited() const { return mEndEdgeEdited; }
    bool isTopEdited() const { return mTopEdited; }
    bool isBottomEdited() const { return mBottomEdited; }
    void clearEditedFlags();

    // The outline of the wall's part (code as above) taken from the layer
    // on that side of the part (side 1 its last layer, else its first),
    // from the wall's start to its length.
    static std::unique_ptr<WallPolyLine> makeForPart(Wall& wall, int32_t partCode, int16_t side);

    // Notes from edge index's kind which of the wall's sides a change
    // touches: every kind (start, end, top, bottom), or only the top (a top
    // or start edge) and the bottom (a bottom or end edge).
    void noteEdgeKinds(int32_t index);
    void noteEdgeKind(int32_t index);
    // Repairs the outline before it is applied: a start edge first, an end
    // edge where the wall ends, no edge running back along the wall. False
    // when the outline has no first edge (the repair stops).
    bool normalize();
    // Turns the outline into the wall's ends or heights; false when the
    // outline cannot be applied (its first edge is not the start edge after
    // repair). True without a wall.
    bool applyToWall();

    // After the polyline's own update the outline is applied to its wall
    // (272013801 when it cannot be), and the edited flags are cleared. A
    // mapped outline's points are the view's, not the wall's: it is applied
    // at the end of the edit, and keeps what the edit touched until then.
    int32_t update(int32_t flags) override;
    // Moving an edge notes what it touches; a start or end edge beside it
    // keeps at least one unit of tolerance of its length.
    int32_t offsetEdge(int32_t index, double distance, edit* context) override;
    // Deleting the outline deletes its wall.
    void deleteFromPlan() override;
    // A copy with its edges, its wall and what the edit touched so far.
    lobject* clone() const override;

    // --- The outline an edit on a surface works with (WallPolyLine.cpp) ---------------
    // The outline of the wall for the controller's surface parameters. The
    // controller is given the outline's surface; in a wall elevation view
    // the outline is laid onto the view's own surface instead (mapped), so
    // that the edit runs on the plane the elevation is drawn on. Null when
    // the wall gives no outline.
    static std::unique_ptr<WallPolyLine> makeForEdit(const Wall& wall, edit& controller);
    // Takes on what its wall now is (edges, wall and fields, as makeForEdit
    // makes them) and has the controller select again the edge nearest its
    // pick point.
    void refreshFromWall(edit& controller);
    // Moves the end points of every edge from the first surface to the
    // second along the view's lines of sight. A curved edge cannot be
    // carried over by its ends: the check "segment" fails and it is left.
    // False when an edge was left or a point meets no surface.
    bool mapSegments(const devTrans3& view, const std::shared_ptr<const Surface>& from,
                     const std::shared_ptr<const Surface>& to);
    // The points lie on the view's surface rather than the wall's.
    bool isMapped() const { return mMapped; }
    // The end of an edit: the outline (on the wall's surface again when it
    // was mapped) is applied, the wall registered, and the outline rebuilt
    // from the wall for the edit that made it.
    void registerWithDocument(basePlan* plan, bool skip) override;

    // A change of a wall's top that a wall stacked below (or of its bottom
    // that one above) may have to follow is told once in the program's run
    // (272003801 for the top, 272003800 for the bottom).
    void warnStackedWall();
    // The once-per-run warning may be given again (for tests).
    static void resetStackedWallWarning();

private:
    // The edit controller an outline was made for; copies are made for no
    // edit (a drag's copy, the copy registered at the end of an edit).
    UncopiedPointer<edit> mEdit;
    int32_t mPartCode = 0;
    bool mMapped = false;
    bool mStartEdgeEdited = false;
    bool mEndEdgeEdited = false;
    bool mTopEdited = false;
    bool mBottomEdited = false;
};
