#pragma once
// The snapping extension lines that lines and boxes offer at their snap
// points.
#include <cstdint>
#include <initializer_list>

#include "edit/SnapQuery.h"

class Location2;

namespace cad_snap {

// An extension line anchored at the point with rays at 0 degrees (and every
// quarter turn from it) of kind a, and along the angle (degrees) of kind b.
void addExtension(SnapExtensionList& extensions, const Location2& anchor, int32_t kindA, int32_t kindA2,
                  double angleDegrees, int32_t kindB, int32_t kindB2);

// An extension line anchored at the point with rays at 0 degrees and every
// quarter turn from it, of kinds a and b in turn.
void addQuarterExtension(SnapExtensionList& extensions, const Location2& anchor, int32_t kindA, int32_t kindB);
// A circle extension of the kind about the centre.
void addCircleExtension(SnapExtensionList& extensions, const Location2& centre, int32_t kind, double radius);

// Whether dragged objects offer their end points as snap candidates: object
// snapping and end-point snapping both on.
bool endPointTargetsWanted();
// End-point candidates at the points (plan height 0), when they are wanted.
void addEndPointTargets(SnapTargetList& targets, std::initializer_list<Location2> points);

} // namespace cad_snap
