#pragma once
// A main frame for a test: made with its own settings store, placement and
// menu manager, and closed again (with everything it changed put back) when
// the test ends.
#include <memory>

#include <gtest/gtest.h>

#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "shell/PrefMgr.h"
#include "app/frameWindow.h"
#include "PrefTestSupport.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageDialog.h"
#include "error/MessageKind.h"

namespace testing_support {

// Puts a menu manager in place of the program's for its lifetime.
class MenuMgrGuard {
public:
    MenuMgrGuard() : mWas(gMenuMgr), mOwn(std::make_unique<MenuMgr>()) { gMenuMgr = mOwn.get(); }
    ~MenuMgrGuard() { gMenuMgr = mWas; }
    MenuMgrGuard(const MenuMgrGuard&) = delete;
    MenuMgrGuard& operator=(const MenuMgrGuard&) = delete;

    MenuMgr& get() { return *mOwn; }

private:
    MenuMgr* mWas;
    std::unique_ptr<MenuMgr> mOwn;
};

struct FramePlace {
    int left = 150;
    int top = 160;
    int width = 700;
    int height = 500;
};

class OpenFrame {
public:
    explicit OpenFrame(FramePlace place = {}, bool withInitialMenus = true)
    {
        ensureGui();
        getPrefMgr().setDefaults();
        WindowPlacementRecord placement =
            WindowPlacementRecord::fromBytes(getPrefMgr().getRecord(kPrefWindowPlacement));
        placement.value(1) = place.left;
        placement.value(2) = place.top;
        placement.value(3) = place.width;
        placement.value(4) = place.height;
        placement.value(5) = 0;
        getPrefMgr().getRecord(kPrefWindowPlacement) = placement.toBytes();
        mFrame = createMainFrame("Olvaro 9.0");
        if (mFrame != nullptr && withInitialMenus) {
            mFrame->setMenuBar(mMenus.get().getMenuBar(kMenuInit));
        }
        pumpEventsUntil([this] { return mFrame != nullptr && mFrame->IsShownOnScreen(); }, 3000);
    }
    ~OpenFrame()
    {
        if (gFrameWindow != nullptr) {
            gFrameWindow->Close(true);
            pumpEventsUntil([] { return gFrameWindow == nullptr; }, 3000);
        }
    }
    OpenFrame(const OpenFrame&) = delete;
    OpenFrame& operator=(const OpenFrame&) = delete;

    frameWindow* operator->() const { return mFrame; }
    frameWindow* get() const { return mFrame; }
    MenuMgr& menus() { return mMenus.get(); }

private:
    SettingsGuard mSettings;
    HookGuard<error::implementation::MessageDialogPresenter> mPresenter{
        error::implementation::setMessageDialogPresenter, [](MessageRecord&) { return kAnswerOK; }};
    MenuMgrGuard mMenus;
    frameWindow* mFrame = nullptr;
};

} // namespace testing_support
