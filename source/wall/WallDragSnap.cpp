// Snapping of a wall while it is drawn or dragged: the drag's points name the
// wall and the line it is measured by, so that the offset snap can put them
// onto the matching line of a parallel wall.
#include <algorithm>
#include <memory>

#include "cad/CadSnapping.h"
#include "cad/Line.h"
#include "edit/SnapQuery.h"
#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallSnapAlgorithms.h"

void Wall::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    const bool present = std::any_of(algorithms.begin(), algorithms.end(), [](const auto& algorithm) {
        return algorithm && algorithm->getKind() == kSnapWallOffset;
    });
    // Without object snapping nothing of other walls is offered to a drag.
    if (present || algorithms.empty() || !getPrefMgr().getFlag(kPrefObjectSnappingEnabled)) {
        return;
    }
    // Before the points of other objects: a dragged wall beside a parallel
    // one lines up with its matching line, not with whichever of its lines
    // or ends lies nearest.
    algorithms.insert(algorithms.begin(), std::make_shared<WallOffsetSnapAlgorithm>());
}

void Wall::nameSnapCandidate(SnapCandidate& candidate) const
{
    // The snap interface of a wall is the wall; the candidate is read, never
    // changed, through it.
    candidate.mObject = const_cast<Wall*>(this);
    candidate.mCode = getReferenceKind();
}

void Wall::addEndPointSnapTargets(SnapTargetList& targets) const
{
    if (!getPrefMgr().getFlag(kPrefObjectSnappingEnabled) || getLength() <= 0.0) {
        return;
    }
    SnapAlgorithmList algorithms;
    if (cad_snap::endPointTargetsWanted()) {
        algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint));
    }
    algorithms.push_back(std::make_shared<WallOffsetSnapAlgorithm>());
    // The line the user drags is the edit line: its ends are the wall's
    // points at the plan's reference kind.
    const WallEditLine line = getEditLine(false);
    const pvector& edge = line.getLine().getPvector();
    for (const Location2& end : {edge.getStart(), edge.getEndPoint(ENDV)}) {
        SnapCandidate candidate(Location3(end.x, end.y, 0.0) + targets.getDisplacement(), algorithms);
        nameSnapCandidate(candidate);
        targets.mCandidates.push_back(std::move(candidate));
    }
}
