/*
 * Builds a plan window in two steps, construction and then create(), and returns it only when both
 * succeed.
 */
#include "app/FloorPlanWindowClass.h"

FloorPlanWindow::FloorPlanWindow(basePlan* plan, std::shared_ptr<Document> document)
    : CadWindow(plan, std::move(document), nullptr, 0)
{
}

FloorPlanWindow::~FloorPlanWindow() = default;

void FloorPlanWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    static const CommandTable table;
    // The table is static because the list keeps only its address.
    tables.push_back(&table);
    CadWindow::collectCommandTables(tables);
}

FloorPlanWindow* createFloorPlanWindow(basePlan* plan, const std::shared_ptr<Document>& document,
                                       const std::string& windowName)
{
    // The name picks nothing here: the window's accelerators follow its view.
    (void)windowName;
    if (document == nullptr) {
        return nullptr;
    }
    auto* window = new FloorPlanWindow(plan, document);
    if (!window->isLive() || !window->create(kPlanWindowKind, std::string())) {
        // Without a native window nobody else owns it.
        if (window->getNativeFrame() == nullptr) {
            delete window;
        }
        // MdiNativeFrame deletes its window in its own destructor, so a window that already has a
        // frame is left to it.
        return nullptr;
    }
    return window;
}
