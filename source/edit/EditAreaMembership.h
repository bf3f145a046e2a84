#pragma once
// Which objects of a floor an edit area carries, and what becomes of them:
// each object is asked whether it lies inside the area by the test of its
// kind; those inside are deleted, copied or given the area's recorded
// operations when the functor finishes. Closed polylines that cross the
// outline of a moving area are stretched instead of taken.
#include <set>
#include <vector>

#include "foundation/Location2.h"
#include "model/simpleID.h"

class EditAreaPolyline;
class TovelView;
class lobject;
class plan;
class polyLine;
class polyLineS;

// Whether the object lies inside the area, by the test of its kind: a
// position, the middle three fifths of a dimension, the corners of a 2D
// extent or of a box, the ends of a line or of each edge, and for closed
// polylines that are not wholly inside, 70 % of the extent both ways with the
// position inside. A closed polyline that a moving area can stretch is
// stretched and counts as outside.
bool editAreaHolds(EditAreaPolyline& area, TovelView& view, lobject& object);

// Stretches a closed polyline that crosses the outline of an area that only
// moves: the edges crossing the outline, all straight and parallel to the
// move, lengthen or shorten at their inside ends and the edges inside move.
// False (nothing changed) when the area copies, deletes or does not move,
// when the crossings are none or odd, an edge crossing is not parallel to
// the move, or an edge would shrink to nothing.
bool stretchAcrossArea(EditAreaPolyline& area, polyLineS& outline);

class EditAreaFunctor {
public:
    EditAreaFunctor(EditAreaPolyline& area, TovelView& view) : mArea(area), mView(view) {}
    ~EditAreaFunctor();
    EditAreaFunctor(const EditAreaFunctor&) = delete;
    EditAreaFunctor& operator=(const EditAreaFunctor&) = delete;

    // Decides for one object of the source plan.
    void operator()(lobject& object);
    // The copies go into the destination plan, the objects to move take the
    // recorded operations, the objects to delete go; all three are emptied.
    void finish(plan& source, plan& destination);

    const std::set<simpleID>& getDeleteSet() const { return mDelete; }
    const std::vector<lobject*>& getInsertList() const { return mInsert; }
    const std::vector<lobject*>& getTransformList() const { return mTransform; }

private:
    EditAreaPolyline& mArea;
    TovelView& mView;
    std::set<simpleID> mDelete;
    std::vector<lobject*> mInsert;
    std::vector<lobject*> mTransform;
};

// A cabinet carried by an area lets go of what it stood against and of the
// cabinets joined at its sides, on both ends of each link.
void releaseCabinetLinks(lobject& object);
