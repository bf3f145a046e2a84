#pragma once
// The mixin every window of the program carries beside its toolkit base: one
// window interface for accelerators, focus, invalidation, coordinates,
// captured images, context menus, texts, message boxes and cover tests.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/TransformTypes.h"

class AcceleratorTable;
class imageObj;
class wxDC;
class wxMenu;
class wxRect;
class wxWindow;
struct wxEventTable;

struct WindowPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class coreWindow {
public:
    coreWindow();
    coreWindow(const coreWindow&) = delete;
    coreWindow& operator=(const coreWindow&) = delete;

    // The window's static event table, null for none.
    virtual const wxEventTable* getEventTable() const { return nullptr; }
    virtual ~coreWindow();
    // Keeps a copy of the table and installs its toolkit form.
    virtual void setAcceleratorTable(const AcceleratorTable& table);
    virtual void setFocus();
    virtual void invalidate();
    virtual void invalidateRect(const IntRect& rect, bool erase);
    virtual void clientToScreen(WindowPoint& point) const;
    virtual void screenToClient(WindowPoint& point) const;
    virtual std::unique_ptr<imageObj> captureRect(const wxRect& rect);
    virtual std::unique_ptr<imageObj> captureClient(bool update);
    virtual bool showContextMenu(const WindowPoint& point, bool flag);
    // 141 plain windows, 140 dialogs, 143 MDI children, 144 plan, CAD and 3D windows.
    virtual int getKindCode() const { return 141; }

    // The toolkit window the mixin stands for: the window itself, or for a
    // wrapper the window it was given.
    virtual wxWindow* getWxWindow() const;
    // The toolkit window this mixin is part of, found by a conversion that
    // checks the object's type; an object that is no window is reported as a
    // failed check and answers null.
    wxWindow* asWxWindow() const;
    wxWindow* toWxWindow() const;
    const AcceleratorTable& getAcceleratorTable() const { return *mAccelerators; }

    // The client rectangle; false without a window or for an empty one.
    bool getClientRect(IntRect* rect) const;
    // The client rectangle, or (0, 0, 0, 0).
    IntRect getClientArea() const;
    // The window rectangle as (x, y, x + width, y + height).
    IntRect getWindowRect() const;
    IntRect clientRectToScreen(const IntRect& rect) const;
    IntRect screenRectToClient(const IntRect& rect) const;
    void raise();
    // Whether the static event table or a base table holds a menu-command
    // entry for the id (a single id or a range holding it).
    bool hasCommandHandler(int32_t id) const;
    // An image of the rectangle of the window's pixels.
    std::unique_ptr<imageObj> captureDC(wxDC& dc, const wxRect& rect, bool update);
    std::string getText() const;
    void setText(const std::string& text);
    void move(int32_t x, int32_t y);
    // Another window lies over part of the client area.
    bool isPartlyCovered() const;
    // A shaped window lies over the whole client area.
    bool isCoveredByShapedWindow() const;
    // Pops the menu up at the point; false without a menu, or while
    // "Use Contextual Menus" is off unless forced.
    bool popupMenu(wxMenu* menu, const WindowPoint& point, bool force);
    // A message box of a kind (0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes,
    // No and Cancel, others the box flags themselves); answers the pressed
    // button. While the front window paints nothing is shown: 272032143 is
    // reported and the answer is Cancel.
    int messageBox(const char* text, const char* caption, int16_t kind, bool error);
    int messageBoxString(const std::string& text, const std::string& caption, int16_t kind, bool error);

private:
    // The line numbers the failed check reports, one per conversion, so that
    // a report tells which conversion met an object that is no window.
    static constexpr int kToWxWindowLine = 57;
    static constexpr int kAsWxWindowLine = 58;
    static constexpr int kGetWxWindowLine = 59;
    wxWindow* convertToWxWindow(int line) const;

    std::unique_ptr<AcceleratorTable> mAccelerators;
};

// Whether two inclusive rectangles overlap in more than a point: the
// intersection of rectangles sharing an edge is a strip that counts.
bool rectanglesOverlapForCover(const IntRect& a, const IntRect& b);
