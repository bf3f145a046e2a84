#pragma once
// What the plan window tests share: a document with floors 0 and 1, a main
// frame that lives as long as a test, and windows that go with it.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "common/SheetFrames.h"
#include "FrameTestSupport.h"
#include "app/MdiNativeFrame.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "host/DrawDevice.h"
#include "cad/picture.h"
#include "images/sheetSetup.h"

namespace planwin_test {

// A new, never saved document with a foundation and a first floor.
inline std::shared_ptr<Document> makeDocument()
{
    auto document = std::make_shared<Document>();
    document->setFloorPlan(0, std::make_unique<plan>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// The same document with the plan settings a new plan has.
inline std::shared_ptr<Document> makeDocumentWithSettings()
{
    std::shared_ptr<Document> document = makeDocument();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    return document;
}

// A window of the class on the document's first floor, made as the program
// makes it and given a moment to show; null when it could not be made.
template <class Window>
Window* openFloorWindow(const std::shared_ptr<Document>& document)
{
    auto* window = new Window(document->getFloorPlan(1), document);
    if (!window->create(kPlanWindowKind, std::string())) {
        return nullptr;
    }
    testing_support::pumpEventsUntil([] { return false; }, 100);
    return window;
}

// A main frame for the test's lifetime, 900 x 700 with the start-up menus;
// every child window made meanwhile goes with it.
class FrameGuard {
public:
    FrameGuard() : mFrame(testing_support::FramePlace{100, 100, 900, 700}) {}
    ~FrameGuard()
    {
        const std::vector<mdiWindow*> children = getChildWindows();
        for (mdiWindow* child : children) {
            if (wxMDIChildFrame* native = child->getNativeFrame()) {
                native->Destroy();
            }
        }
        testing_support::pumpEventsUntil([] { return getChildWindows().empty(); }, 3000);
    }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

    frameWindow* frame() const { return mFrame.get(); }
    MenuMgr& menus() { return mFrame.menus(); }

private:
    testing_support::OpenFrame mFrame;
};

// The pixel of the window's own buffer, 0x00RRGGBB; -1 outside it.
inline int64_t bufferPixel(const mdiWindow& window, int x, int y)
{
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    return device != nullptr ? device->getPixel(x, y) : -1;
}

// Has the window paint what is invalid and runs the toolkit a little.
inline void repaint(mdiWindow& window, int milliseconds = 150)
{
    window.invalidate();
    if (wxWindow* canvas = window.getCanvas()) {
        canvas->Update();
    }
    testing_support::pumpEventsUntil([] { return false; }, milliseconds);
}

// A 20 by 10 inch sheet at one to one on the floor, whose frame runs from x 5
// to 25 and y -20 to -10 (at 8 pixels to the inch from the plan origin at the
// window's top-left corner: pixels 40 to 200 across and 80 to 160 down); each
// page prints 8 by 10 inches a quarter inch inside its edge.
inline sheetSetup& layOutWideSheet(plan& floor)
{
    sheetSetup& setup = floor.getSheetSetup();
    setup = sheetSetup();
    setup.setPaperWidth(20.0);
    setup.setPaperHeight(10.0);
    setup.setDrawingScale(1.0);
    setup.setPrintableArea({0.0, 0.0, 8.0, 10.0});
    setup.setPhysicalPage({-0.25, -0.25, 8.25, 10.25});
    const pictframe frame = testing_support::uprightSheetFrame(Location2(5.0, -20.0), 20.0, 10.0);
    floor.getPicture().copySheetFrameFrom(frame);
    return setup;
}

} // namespace planwin_test
