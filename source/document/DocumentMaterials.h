#pragma once
// Calculating a document's materials list for a plan window: the rows of the
// plan's floor or of every floor, within an area or over the whole plan,
// handed to the list's window, which owns the list from then on.
#include <memory>
#include <vector>

class Document;
class Location2;
class TovelView;
class basePlan;
class matList;
class polyLineS;

// Refused (272012035) while every view slot is taken. With corner points the
// list counts only inside the closed outline through them; with area
// polylines it counts each in turn, in its own categories.
void calculateMaterials(Document& document, TovelView* view, basePlan* plan, const std::vector<Location2>* areaPoints,
                        const std::vector<polyLineS*>& areaPolylines, bool allFloors);

// The same on a list the caller made for it; the list is deleted when no
// window takes it.
void calculateMaterialsOn(std::unique_ptr<matList> list, TovelView* view, basePlan* plan,
                          const std::vector<Location2>* areaPoints, const std::vector<polyLineS*>& areaPolylines,
                          bool allFloors);
