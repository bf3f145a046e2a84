#pragma once
// The mixin of panes that dock into the frame's docking layout (the library
// browser's tabs, the aerial view): it docks the pane as its preference
// remembers and keeps the pane's layout in that preference.
#include <cstdint>

class flLayoutInfo;
class wxWindow;

// No preference.
constexpr int32_t kPrefInvalid = -1;

class dockWindow {
public:
    dockWindow(const void* name, int32_t pref);
    virtual ~dockWindow() = default;
    dockWindow(const dockWindow&) = delete;
    dockWindow& operator=(const dockWindow&) = delete;

    // Adds the pane to the frame's layout; the owner calls it once.
    virtual void dock();
    virtual void getDefaultLayout(flLayoutInfo& layout) const;
    // Stores the layout while shown, takes the pane out; false without one.
    virtual bool undock();

    void show();
    void hide();
    bool isShown() const;
    void saveLayout();
    // The next saveLayout stores the default layout.
    void setResetPending(bool pending) { mResetPending = pending; }
    bool isResetPending() const { return mResetPending; }

protected:
    wxWindow* getOwner() const { return mOwner; }

private:
    int32_t mPref;
    wxWindow* mOwner = nullptr;
    const void* mName;
    bool mShown = false;
    bool mResetPending = false;
};
