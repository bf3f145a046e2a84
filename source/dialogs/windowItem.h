#pragma once
// The base of the program's own dialog controls. An item either takes over a
// control of its dialog (the control gets an event handler of the item pushed
// in front of its own and keeps its own behaviour), or makes a window of its
// own; either way the window's events become the operations below, and the
// dialog's change, focus and click notices for the control reach the item.
#include <cstdint>
#include <memory>
#include <string>

#include "app/coreWindowDeprecated.h"

class modalDialog;
class wxCursor;
class wxEvtHandler;

class windowItem : public coreWindowDeprecated {
public:
    // An item without window and without parent.
    windowItem();
    // An item whose window create makes: a child of the parent with the id.
    windowItem(coreWindow* parent, const char* className, const char* windowName, int32_t itemId, uint32_t style);
    // An item that takes over the control with the id on the dialog's current page.
    windowItem(modalDialog* dialog, int32_t itemId);
    ~windowItem() override;

    virtual void attachToDialogItem(modalDialog* dialog, int32_t itemId);
    virtual bool drawsItself() const { return false; }
    virtual void onCreate() {}
    // Makes the item's own window (an attached item only runs onCreate).
    virtual void create();
    virtual void onSize(int32_t /*width*/, int32_t /*height*/) {}
    virtual int onKeyDown(int32_t /*key*/, uint32_t /*flags*/) { return 0; }
    virtual void onButtonDown(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/, int /*doubleClick*/) {}
    virtual void onButtonUp(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/, int /*zero*/) {}
    virtual void onDestroy() {}
    virtual void onSetFocus() {}
    virtual int onKillFocus(wxWindow* /*nextWindow*/) { return 0; }
    virtual void onValueChanged() {}
    virtual void onEditKillFocus() {}
    virtual void onClicked() {}
    virtual void onDeferredUpdate() {}
    // Painting the window: true when the item painted it, false to let the
    // window paint itself.
    virtual bool onPaint() { return false; }
    // The pointer entered or left the window.
    virtual void onMouseEnter() {}
    virtual void onMouseLeave() {}
    // The cursor over the window: true when the item chose one.
    virtual bool onSetCursor(wxCursor& /*cursor*/) { return false; }

    // Posts the deferred-update message to the item's own window.
    void postDeferredUpdate();

    int32_t getItemId() const { return mItemId; }
    coreWindow* getParent() const { return mParent; }
    wxWindow* getAttachedControl() const { return mAttachedControl; }
    const std::string& getClassName() const { return mClassName; }

    // Combo-box operations of items that are combo boxes.
    void clearEntries();
    int32_t getEntryCount() const;
    void setSelectedEntry(int32_t index);
    int32_t getSelectedEntry() const;
    void setEntryData(int32_t index, int32_t data);
    int32_t getEntryData(int32_t index) const;
    int32_t addEntry(const std::string& text);

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

private:
    class Router;
    void hook(wxWindow* window);
    void unhook();

    coreWindow* mParent = nullptr;
    std::string mClassName = "windowItemClass";
    std::string mWindowName;
    int32_t mItemId = -1;
    uint32_t mStyle = 0;
    wxWindow* mAttachedControl = nullptr;
    std::unique_ptr<Router> mRouter;
    bool mOwnWindow = false;
};
