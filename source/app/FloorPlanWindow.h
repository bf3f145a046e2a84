#pragma once
// The window the frame opens for a plan: a CAD window of its own kind.
#include <memory>
#include <string>

class Document;
class FloorPlanWindow;
class basePlan;

// Makes and shows a plan window for the plan of the document (the window
// name is kept for its accelerators). Null when the window could not be made;
// the native window owns the result.
FloorPlanWindow* createFloorPlanWindow(basePlan* plan, const std::shared_ptr<Document>& document,
                                       const std::string& windowName);
