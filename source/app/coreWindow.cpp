/*
 * Gives a mixin object access to the toolkit window it belongs to and does window work through it.
 * The methods that need a window ask the virtual getWxWindow first, so an override redirects
 * focus, drawing, coordinates, text and captures together. A null answer turns the request into a
 * no-op or an empty result rather than a crash. Captures all end in captureDC, and the cover test
 * combines getClientRect, clientRectToScreen and the rectangle helpers in screen coordinates.
 */
#include "app/coreWindow.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "app/AcceleratorTables.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "app/mdiWindow.h"
#include "app/capturedImage.h"
#include "edit/WaitCursorManager.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"

namespace {

constexpr int kPrefUseContextualMenus = 53;
constexpr int kPaintingBoxCode = 272032143;

IntRect fromWxRect(const wxRect& rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// The intersection of inclusive rectangles, (0, 0, 0, 0) when they do not touch.
IntRect intersectInclusive(const IntRect& a, const IntRect& b)
{
    const IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    // Strict comparisons keep a touching edge or corner as a result: (0, 0, 10, 10) and (10, 0,
    // 20, 10) give (10, 0, 10, 10), not the empty answer.
    if (r.left > r.right || r.top > r.bottom) {
        return {};
    }
    return r;
}

// The windows that lie above the window at its own level: its later
// siblings, or for a top-level window the top-level windows made after it.
std::vector<wxWindow*> windowsAbove(wxWindow* window)
{
    std::vector<wxWindow*> above;
    const wxWindowList& list = window->IsTopLevel() || window->GetParent() == nullptr
                                   ? wxTopLevelWindows
                                   : window->GetParent()->GetChildren();
    // Only entries met after the window itself are collected, so the list order decides what
    // counts as above. A window that is not in the list gets an empty answer.
    bool after = false;
    for (wxWindow* other : list) {
        if (other == window) {
            after = true;
            continue;
        }
        if (after) {
            above.push_back(other);
        }
    }
    return above;
}

// Windows with a transparent background style are left out of the cover test.
bool isLayered(wxWindow* window)
{
    return window->GetBackgroundStyle() == wxBG_STYLE_TRANSPARENT;
}

// Right and bottom are origin plus size, one past the last pixel, so windows placed side by side
// share an edge value.
IntRect screenClientRect(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

} // namespace

bool rectanglesOverlapForCover(const IntRect& a, const IntRect& b)
{
    const IntRect r = intersectInclusive(a, b);
    // Disjoint rectangles arrive here as (0, 0, 0, 0) and fail like a single shared corner does. A
    // shared edge such as (10, 0, 10, 10) has height 10 and passes.
    return !(r.right - r.left == 0 && r.bottom - r.top == 0);
}

// The table exists from construction on, so getAcceleratorTable can dereference it before any
// table has been set.
coreWindow::coreWindow() : mAccelerators(std::make_unique<AcceleratorTable>()) {}

// Defined here because the header only forward declares AcceleratorTable, and unique_ptr needs the
// complete type to delete it.
coreWindow::~coreWindow() = default;

wxWindow* coreWindow::convertToWxWindow(int line) const
{
    // A sideways cast from the mixin to the toolkit base of the same object, which only a
    // dynamic_cast can check. The const_cast lets const methods hand out a window that can be
    // changed.
    auto* window = dynamic_cast<wxWindow*>(const_cast<coreWindow*>(this));
    if (window == nullptr && getMessagingSystem().assertionFailed("CoreWind", line, -1, "wxWind != NULL")) {
        host::breakIntoDebugger();
    }
    return window;
}

wxWindow* coreWindow::toWxWindow() const
{
    return convertToWxWindow(kToWxWindowLine);
}

wxWindow* coreWindow::asWxWindow() const
{
    return convertToWxWindow(kAsWxWindowLine);
}

// The default answer is the object itself. asWxWindow and toWxWindow skip this virtual call, so an
// override here does not change what they return.
wxWindow* coreWindow::getWxWindow() const
{
    return convertToWxWindow(kGetWxWindowLine);
}

void coreWindow::setAcceleratorTable(const AcceleratorTable& table)
{
    *mAccelerators = table;
    // The index is built on the stored copy after the assignment. The copy is kept even when there
    // is no window to install the toolkit table on.
    mAccelerators->buildIndex();
    if (wxWindow* window = getWxWindow()) {
        window->SetAcceleratorTable(table.toWxTable());
    }
}

void coreWindow::setFocus()
{
    if (wxWindow* window = getWxWindow()) {
        window->SetFocus();
    }
}

void coreWindow::invalidate()
{
    wxWindow* window = getWxWindow();
    // A window object can exist without a native handle, and then there is nothing to repaint. The
    // false argument leaves the background unerased.
    if (window != nullptr && window->GetHandle() != nullptr) {
        window->Refresh(false);
    }
}

void coreWindow::invalidateRect(const IntRect& rect, bool erase)
{
    wxWindow* window = getWxWindow();
    if (window != nullptr && window->GetHandle() != nullptr) {
        // Edges become a size here: (10, 20, 50, 80) turns into a 40 by 60 area at (10, 20).
        const wxRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        window->Refresh(erase, &area);
    }
}

void coreWindow::clientToScreen(WindowPoint& point) const
{
    if (wxWindow* window = getWxWindow()) {
        const wxPoint screen = window->ClientToScreen(wxPoint(point.x, point.y));
        point = {screen.x, screen.y};
    }
}

void coreWindow::screenToClient(WindowPoint& point) const
{
    if (wxWindow* window = getWxWindow()) {
        const wxPoint client = window->ScreenToClient(wxPoint(point.x, point.y));
        point = {client.x, client.y};
    }
}

std::unique_ptr<imageObj> coreWindow::captureRect(const wxRect& rect)
{
    wxWindow* window = getWxWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The rectangle is in client coordinates, since the device context starts at the client area's
    // corner.
    wxClientDC dc(window);
    return captureDC(dc, rect, true);
}

std::unique_ptr<imageObj> coreWindow::captureClient(bool update)
{
    wxWindow* window = getWxWindow();
    if (window == nullptr) {
        return nullptr;
    }
    const wxSize size = window->GetClientSize();
    wxClientDC dc(window);
    return captureDC(dc, wxRect(0, 0, size.x, size.y), update);
}

std::unique_ptr<imageObj> coreWindow::captureDC(wxDC& dc, const wxRect& rect, bool update)
{
    const ScopedWaitCursorDisable waitCursorOff;
    if (update) {
        if (wxWindow* window = getWxWindow()) {
            // Pending repaints are carried out now, so that the copied pixels show the current
            // content.
            window->Update();
        }
    }
    // A bitmap without width or height is invalid, so each side is at least one pixel.
    wxBitmap bitmap(std::max(rect.width, 1), std::max(rect.height, 1));
    {
        // The inner block ends the memory context and releases the bitmap before it is converted
        // to an image.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &dc, rect.x, rect.y, wxCOPY);
    }
    return std::make_unique<capturedImage>(bitmap.ConvertToImage());
}

bool coreWindow::showContextMenu(const WindowPoint&, bool)
{
    return false;
}

bool coreWindow::getClientRect(IntRect* rect) const
{
    if (rect == nullptr) {
        getMessagingSystem().assertionFailed("CoreWind", __LINE__, -1, "r != NULL");
        return false;
    }
    wxWindow* window = getWxWindow();
    if (window == nullptr || window->GetHandle() == nullptr) {
        return false;
    }
    wxSize size = window->GetClientSize();
    // A minimised top-level window is treated as having no client area, whatever size the toolkit
    // gives.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top != nullptr && top->IsIconized()) {
        size = wxSize(0, 0);
    }
    *rect = {0, 0, size.x, size.y};
    // An empty area answers false although the rectangle has been written; the earlier failures
    // leave it untouched.
    return rect->top < rect->bottom && rect->left < rect->right;
}

IntRect coreWindow::getClientArea() const
{
    IntRect rect;
    if (!getClientRect(&rect)) {
        return {};
    }
    return rect;
}

IntRect coreWindow::getWindowRect() const
{
    wxWindow* window = getWxWindow();
    // The toolkit gives a child's position relative to its parent and a top-level window's
    // position on the screen.
    return window != nullptr ? fromWxRect(window->GetRect()) : IntRect{};
}

IntRect coreWindow::clientRectToScreen(const IntRect& rect) const
{
    // Only the corner is converted and the size carried over. With the client origin at screen
    // (100, 200), (10, 20, 40, 60) becomes (110, 220, 140, 260). Without a window the rectangle
    // comes back unchanged.
    WindowPoint corner{rect.left, rect.top};
    clientToScreen(corner);
    return {corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
}

IntRect coreWindow::screenRectToClient(const IntRect& rect) const
{
    WindowPoint corner{rect.left, rect.top};
    screenToClient(corner);
    return {corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
}

void coreWindow::raise()
{
    wxWindow* window = getWxWindow();
    if (window == nullptr || window->GetHandle() == nullptr) {
        return;
    }
    // A maximised window is not restored, because that would shrink it to its normal size.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top != nullptr && !top->IsMaximized()) {
        top->Restore();
    }
    window->Raise();
}

bool coreWindow::hasCommandHandler(int32_t id) const
{
    // Walks from the most derived table to its bases. An entry without a function ends each table,
    // and handlers bound at run time are not seen.
    for (const wxEventTable* table = getEventTable(); table != nullptr; table = table->baseTable) {
        for (const wxEventTableEntry* entry = table->entries; entry != nullptr && entry->m_fn != nullptr; ++entry) {
            if (entry->m_eventType != wxEVT_MENU) {
                continue;
            }
            // A last id of wxID_ANY marks a single-id entry; otherwise both ends belong to the
            // range, so 100 to 110 accepts 110.
            if (entry->m_lastId == wxID_ANY ? entry->m_id == id : (id >= entry->m_id && id <= entry->m_lastId)) {
                return true;
            }
        }
    }
    return false;
}

std::string coreWindow::getText() const
{
    wxWindow* window = getWxWindow();
    return window != nullptr && window->GetHandle() != nullptr ? window->GetLabel().utf8_string() : std::string();
}

void coreWindow::setText(const std::string& text)
{
    wxWindow* window = getWxWindow();
    if (window != nullptr && window->GetHandle() != nullptr) {
        window->SetLabel(wxString::FromUTF8(text));
    }
}

void coreWindow::move(int32_t x, int32_t y)
{
    if (wxWindow* window = getWxWindow()) {
        window->Move(x, y);
    }
}

bool coreWindow::isPartlyCovered() const
{
    wxWindow* self = getWxWindow();
    if (self == nullptr) {
        return false;
    }
    IntRect client;
    if (getClientRect(&client)) {
        client = clientRectToScreen(client);
    }
    // Climbs through the parents, because a window lying over an ancestor can cover this one too.
    // The climb ends after the top-level window has been compared with the other top-level
    // windows.
    for (wxWindow* level = self; level != nullptr; level = level->IsTopLevel() ? nullptr : level->GetParent()) {
        for (wxWindow* other : windowsAbove(level)) {
            if (!other->IsShown() || isLayered(other)) {
                continue;
            }
            if (rectanglesOverlapForCover(screenClientRect(other), client)) {
                return true;
            }
        }
    }
    return false;
}

bool coreWindow::isCoveredByShapedWindow() const
{
    // The toolkit cannot read a window's shape back, so no window here counts
    // as shaped: a window with a shape covers as a plain window would.
    return false;
}

bool coreWindow::popupMenu(wxMenu* menu, const WindowPoint& point, bool force)
{
    if (menu == nullptr) {
        return false;
    }
    // Forcing skips the preference but not the checks for a menu and a window.
    if (!force && getPrefMgr().getInt(kPrefUseContextualMenus) == 0) {
        return false;
    }
    wxWindow* window = getWxWindow();
    if (window == nullptr) {
        return false;
    }
    window->PopupMenu(menu, point.x, point.y);
    // True means the menu was shown, not that an item was chosen.
    return true;
}

int coreWindow::messageBox(const char* text, const char* caption, int16_t kind, bool error)
{
    unsigned style = 0;
    switch (kind) {
    case 0: style = host::kMbTaskModal | (error ? host::kMbIconError : host::kMbIconWarning); break;
    case 1: style = host::kMbTaskModal | (error ? host::kMbIconError : host::kMbIconWarning) | host::kMbOkCancel; break;
    case 2: style = host::kMbTaskModal | host::kMbIconQuestion | host::kMbYesNo; break;
    case 3: style = host::kMbTaskModal | host::kMbIconQuestion | host::kMbYesNoCancel; break;
    // Going through uint16_t prevents sign extension: -32768 becomes 0x8000 rather than
    // 0xFFFF8000. The error argument has no effect here, nor for kinds 2 and 3.
    default: style = static_cast<unsigned>(static_cast<uint16_t>(kind)); break;
    }
    TovelView* front = getFrontView();
    if (front != nullptr && front->getMdiWindow() != nullptr) {
        // A modal box runs its own event loop, which must not start in the middle of painting. The
        // test looks at the front view's window, not this one, and callers can get Cancel even for
        // a box without that button.
        if (front->getMdiWindow()->isPainting()) {
            getMessagingSystem().report("CoreWind", __LINE__, kError, kPaintingBoxCode, nullptr, {},
                                        {std::string(text != nullptr ? text : "")});
            return host::kIdCancel;
        }
    }
    return host::messageBox(text != nullptr ? text : "", caption != nullptr ? caption : "", style);
}

int coreWindow::messageBoxString(const std::string& text, const std::string& caption, int16_t kind, bool error)
{
    return messageBox(text.c_str(), caption.c_str(), kind, error);
}
