#pragma once
// What a sheet shows: its objects in drawing order, drawn into a context, and
// the plan area they cover.
#include <cstdint>
#include <functional>

#include "foundation/TransformTypes.h"

class BoundingBox;
class TovelView;
class basePlan;
class drawingContext;
class lobject;

// Every object of the sheet that is drawn, in drawing order: the plain
// objects in insertion order, then the dimension lines.
void forEachSheetObject(basePlan& sheet, const std::function<void(lobject&)>& visit);

// Draws the sheet into the context within the clip box (device
// coordinates): a floor paints its own lists first, then every sheet its
// plain objects and dimension lines.
void drawSheetObjects(basePlan& sheet, drawingContext& context, const DoubleRect& clip);

// The plan box of the sheet's objects as the view shows them; false (the box
// untouched) for a sheet without objects.
bool getSheetExtents(basePlan& sheet, TovelView& view, BoundingBox& box);
// The same box mapped into the view's device coordinates, as the smallest
// rectangle about its corners; false (the rectangle untouched) for a sheet
// without objects.
bool getSheetDeviceExtents(basePlan& sheet, TovelView& view, DoubleRect& extent);

// Fill Window and a new window's first view: moves and scales the view (its
// device size already the window's) so that the sheet's extents, with a
// margin of a fortieth of their larger side all round, fill it, centred.
// Labels that keep their size on the screen make the extents depend on the
// scale: the fit is repeated from the scale it gave until the scale
// settles, so that the view is the same whatever it showed before. False,
// the view unchanged, for a sheet without objects.
bool fitSheetToView(basePlan& sheet, TovelView& view);

// The window area the object covers in the view, with its drawing margin;
// false (the area untouched) when the object has no bounds.
bool getObjectDeviceArea(TovelView& view, lobject& object, IntRect& area);

// A number that changes whenever objects join or leave the sheet's lists
// (added, removed, read). No two sheets share one, even one made where
// another was destroyed, so that a cache of a sheet's contents (a window's
// spatial index) knows when it is stale.
uint64_t getPlanContentsStamp(const basePlan& sheet);
void notePlanContentsChanged(const basePlan& sheet);
// The sheet is going: its number is not kept.
void forgetPlanContentsStamp(const basePlan& sheet);
