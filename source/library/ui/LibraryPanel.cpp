// The library panel: tree, thumbnails and preview in two splitters, their
// layouts kept in the browser's preferences, and the selection that becomes
// the active element (browser) or the chosen item (chooser).
#include "library/ui/LibraryPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "app/applicationManager.h"
#include "app/AcceleratorTables.h"
#include "app/frameWindow.h"
#include "draw/windContext.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "library/LibMgr.h"
#include "library/LibraryBrowserLayout.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/ui/LibraryRender.h"

wxDEFINE_EVENT(wxEVT_LIBRARY_PANEL, LibraryPanelEvent);

wxBitmap toWxBitmap(const host::Bitmap& picture)
{
    wxImage image(picture.width, picture.height, false);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t pixel = picture.pixels[i];
        rgb[3 * i] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        rgb[3 * i + 1] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixel & 0xFF);
    }
    return wxBitmap(image);
}

wxIMPLEMENT_DYNAMIC_CLASS(LibraryThumbnailItem, wxThumbnailItem);

namespace {

constexpr const char* kPanelSource = "LibraryPanel.cpp";

uint32_t packedColour(const wxColour& colour)
{
    return (uint32_t(colour.Red()) << 16) | (uint32_t(colour.Green()) << 8) | uint32_t(colour.Blue());
}


bool hasFrontPlan()
{
    TovelView* front = getFrontView();
    return front != nullptr && front->getBasePlanPtr() != nullptr;
}

// The element drawn into a new bitmap over the background colour, within the
// front plan's drawing context; undrawn without a front plan.
wxBitmap renderElement(const libElement& element, int width, int height, const wxColour& background, bool withLabel)
{
    auto picture = std::make_shared<host::Bitmap>(width, height);
    std::fill(picture->pixels.begin(), picture->pixels.end(), packedColour(background));
    if (hasFrontPlan()) {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(picture));
        windContext context(getFrontView(), holder);
        context.setTransform(devTrans());
        library_thumbnails::drawThumbnail(element, context, IntRect{0, 0, width, height}, withLabel, 0);
    }
    return toWxBitmap(*picture);
}

} // namespace

LibraryPanelEvent::LibraryPanelEvent(int kind) : wxCommandEvent(wxEVT_LIBRARY_PANEL, kind) {}

// --- Thumbnails --------------------------------------------------------------------

bool LibraryThumbnailItem::load(wxThumbnailCtrl* ctrl, bool force)
{
    (void)force;
    mCachedBitmap = wxBitmap();
    std::shared_ptr<libObjectElement> element = libraryManager::getInstance().loadElement(mItem);
    if (!element) {
        return false;
    }
    element->setName(mItem.name);
    if (ctrl == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "ctrl");
    }
    const wxSize size = ctrl->getPictureSize();
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    mCachedBitmap = renderElement(*element, size.x, size.y, ctrl->GetBackgroundColour(),
                                  libraryManager::hasAttribute(library_browser::kShowItemLabels));
    if (auto* selection = dynamic_cast<LibrarySelectionControl*>(ctrl);
        selection != nullptr && element->getObject() && hasFrontPlan() &&
        getPrefMgr().getFlag(library_browser::kRenderPreviewPreference)) {
        selection->requestRenderedThumbnail(mItem, element->getObject(), size);
    }
    return true;
}

bool LibraryThumbnailItem::draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state)
{
    (void)state;
    if (!mCachedBitmap.IsOk() && !load(ctrl, false)) {
        return false;
    }
    dc.DrawBitmap(mCachedBitmap, rect.x, rect.y, false);
    return true;
}

bool LibraryThumbnailItem::drawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect,
                                          const wxRect& pictureRect, int state)
{
    (void)ctrl;
    (void)pictureRect;
    if ((state & kSelected) != 0) {
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetPen(wxPen(highlight, 1));
        dc.SetBrush(wxBrush(highlight));
        dc.DrawRectangle(rect);
    }
    return true;
}

// --- Rendered thumbnails ---------------------------------------------------------

ThumbnailRenderer::ThumbnailRenderer(wxWindow* parent, Scene scene) : mParent(parent), mScene(std::move(scene)) {}

ThumbnailRenderer::~ThumbnailRenderer()
{
    dropCanvas();
}

void ThumbnailRenderer::request(std::shared_ptr<lobject> object, const wxSize& size, Done done)
{
    if (!object || size.x < 1 || size.y < 1 || mParent == nullptr) {
        return;
    }
    mPending.push_back(Request{std::move(object), size, std::move(done)});
    if (mCanvas == nullptr) {
        makeCanvas();
    }
}

void ThumbnailRenderer::makeCanvas()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    mCanvas = new wxGLCanvas(mParent, attributes, wxID_ANY, wxPoint(0, 0), mPending.front().size);
    mCanvas->Bind(wxEVT_PAINT, &ThumbnailRenderer::onCanvasPaint, this);
    mCanvas->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void ThumbnailRenderer::dropCanvas()
{
    if (mCanvas == nullptr) {
        return;
    }
    mCanvas->Unbind(wxEVT_PAINT, &ThumbnailRenderer::onCanvasPaint, this);
    mCanvas->Hide();
    // Not inside its own paint: the canvas goes once the event is over.
    wxWeakRef<wxWindow> canvas(mCanvas);
    mCanvas = nullptr;
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([canvas] {
            if (canvas) {
                canvas->Destroy();
            }
        });
    }
}

void ThumbnailRenderer::onCanvasPaint(wxPaintEvent&)
{
    wxPaintDC dc(mCanvas);
    const wxSize size = mCanvas->GetSize();
    // The canvas is on the screen now: every object of its size is drawn.
    std::vector<Request> drawn;
    std::vector<Request> waiting;
    for (Request& request : mPending) {
        (request.size == size ? drawn : waiting).push_back(std::move(request));
    }
    mPending = std::move(waiting);
    const std::pair<plan*, genPlanInfo*> scene = mScene ? mScene() : std::pair<plan*, genPlanInfo*>{};
    if (scene.second != nullptr) {
        LibraryRender render(mCanvas);
        for (Request& request : drawn) {
            render.resetTextureCache();
            if (library_thumbnails::renderObjectPicture(render, *request.object, scene.first, scene.second, size.x,
                                                        size.y, library_thumbnails::PictureView{}) &&
                request.done) {
                request.done(render.getBitmap());
            }
        }
    }
    dropCanvas();
    if (!mPending.empty()) {
        makeCanvas();
    }
}

void LibrarySelectionControl::requestRenderedThumbnail(const LibraryItemData& item,
                                                       const std::shared_ptr<lobject>& object, const wxSize& size)
{
    mThumbnailRenderer->request(object, size, [this, item](const wxBitmap& picture) {
        for (int i = 0; i < getCount(); ++i) {
            auto* thumbnail = dynamic_cast<LibraryThumbnailItem*>(getItem(i));
            if (thumbnail != nullptr && thumbnail->getItem().id == item.id &&
                thumbnail->getItem().databasePath == item.databasePath) {
                thumbnail->setCachedBitmap(picture);
                Refresh(false);
            }
        }
    });
}

LibrarySelectionControl::LibrarySelectionControl(wxWindow* parent, LibraryPanel* owner)
    : wxThumbnailCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxSUNKEN_BORDER),
      mPanelOwner(owner)
{
    setSpacingAndMargin(kSpacing, kMargin);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    mThumbnailRenderer = std::make_unique<ThumbnailRenderer>(this, [] {
        TovelView* front = getFrontView();
        return front != nullptr ? std::pair<plan*, genPlanInfo*>{front->getPlanPtr(), front->getGenInfo()}
                                : std::pair<plan*, genPlanInfo*>{};
    });
    Bind(wxEVT_SIZE, &LibrarySelectionControl::onSize, this);
    Bind(wxEVT_MOTION, &LibrarySelectionControl::onMotion, this);
    Bind(wxEVT_THUMBNAIL_LEFT_DCLICK, &LibrarySelectionControl::onDoubleClick, this);
}

void LibrarySelectionControl::setItems(const std::vector<LibraryItemData>& items)
{
    mSelectedItems = items;
    rebuild();
}

void LibrarySelectionControl::refresh()
{
    Freeze();
    rebuild();
    Refresh();
    Update();
    Thaw();
}

bool LibrarySelectionControl::canShowThumbnails() const
{
    const wxSize size = GetClientSize();
    return !libraryManager::hasAttribute(library_browser::kSelectionPaneHidden) && !mSelectedItems.empty() &&
           size.x > 0 && size.y > 0;
}

wxSize LibrarySelectionControl::computeThumbnailSize() const
{
    const wxSize size = GetClientSize();
    const int32_t attributes = getPrefMgr().getInt(library_browser::kAttributesPreference);
    const library_browser::ThumbnailSize picture = library_browser::computeThumbnailSize(
        int32_t(mSelectedItems.size()), size.x, size.y, attributes, getSpacing(), getMargin());
    return {picture.width, picture.height};
}

void LibrarySelectionControl::rebuild()
{
    clear();
    if (!canShowThumbnails()) {
        return;
    }
    const wxSize picture = computeThumbnailSize();
    // Cells too small for a picture show none.
    if (picture.x <= 0 || picture.y <= 0) {
        return;
    }
    freeze();
    setPictureSize(picture);
    for (const LibraryItemData& item : mSelectedItems) {
        append(new LibraryThumbnailItem(item));
    }
    thaw();
}

void LibrarySelectionControl::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (event.GetSize() != mLastSize) {
        mLastSize = event.GetSize();
        rebuild();
    }
}

void LibrarySelectionControl::onMotion(wxMouseEvent& event)
{
    event.Skip();
    int index = -1;
    wxString tip;
    if (hitTest(event.GetPosition(), index)) {
        auto* item = dynamic_cast<LibraryThumbnailItem*>(getItem(index));
        if (item == nullptr) {
            throw VixException(kPanelSource, __LINE__, kVixNullPointer, "item");
        }
        tip = wxString(item->getItem().name.c_str(), wxConvISO8859_1);
    }
    SetToolTip(tip);
}

void LibrarySelectionControl::onDoubleClick(wxThumbnailEvent& event)
{
    event.Skip();
    if (mPanelOwner == nullptr) {
        return;
    }
    if (mPanelOwner->getBrowserMode() == LibraryPanel::kBrowserMode) {
        libraryManager::getInstance().hideLibraryBrowser();
    } else if (mPanelOwner->getBrowserMode() == LibraryPanel::kChooserMode) {
        wxWindow* dialog = wxGetTopLevelParent(mPanelOwner);
        if (dialog == nullptr) {
            throw VixException(kPanelSource, __LINE__, kVixNullPointer, "dialog");
        }
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->AddPendingEvent(ok);
    }
}

// --- Preview -----------------------------------------------------------------------

LibraryPreviewPanel::LibraryPreviewPanel(wxWindow* parent, LibraryPanel* owner)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER, "GLCanvas"), mPanelOwner(owner)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &LibraryPreviewPanel::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &LibraryPreviewPanel::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &LibraryPreviewPanel::onLeftUp, this);
    Bind(wxEVT_MOUSEWHEEL, &LibraryPreviewPanel::onWheel, this);
    Bind(wxEVT_SIZE, &LibraryPreviewPanel::onSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &LibraryPreviewPanel::onCaptureLost, this);
    Bind(wxEVT_MOTION, &LibraryPreviewPanel::onMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &LibraryPreviewPanel::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &LibraryPreviewPanel::onLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void LibraryPreviewPanel::resetView()
{
    mZoom = 1.0;
    mSpin = mTilt = mSavedSpin = mSavedTilt = 0.0;
    Refresh(false);
    Update();
}

void LibraryPreviewPanel::Refresh(bool eraseBackground, const wxRect* rect)
{
    (void)eraseBackground;
    if (rect == nullptr) {
        mCachedImage = wxBitmap();
        if (mCanvas != nullptr && mCanvas->IsShown()) {
            mCanvas->Refresh(false);
        }
    }
    wxWindow::Refresh(false, rect);
}

void LibraryPreviewPanel::wheelStep(int rotation)
{
    if (rotation > 0) {
        mZoom = std::min(mZoom + kZoomStep, kMaximumZoom);
    } else {
        mZoom = std::max(mZoom - kZoomStep, kMinimumZoom);
    }
    Refresh();
}

bool LibraryPreviewPanel::isShowingRender() const
{
    return mCanvas != nullptr && mCanvas->IsShown();
}

namespace {

// A cursor resource's picture with its hot spot at the top left; the
// four-way arrow when the program holds no such picture.
wxCursor cursorFromResource(const std::string& name)
{
    if (name.empty()) {
        return wxCursor(wxCURSOR_ARROW);
    }
    const std::unique_ptr<host::Bitmap> picture = applicationManager::loadBitmapResource(name);
    if (picture == nullptr || picture->width < 1 || picture->height < 1) {
        return wxCursor(wxCURSOR_SIZING);
    }
    wxImage image = toWxBitmap(*picture).ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    return wxCursor(image);
}

} // namespace

void LibraryPreviewPanel::updateCursor()
{
    const std::shared_ptr<libObjectElement> element =
        mPanelOwner != nullptr ? mPanelOwner->getCurrentElement() : nullptr;
    const std::string name = element ? element->getCursor() : std::string();
    if (name == mShownCursor) {
        return;
    }
    mShownCursor = name;
    const wxCursor cursor = cursorFromResource(name);
    SetCursor(cursor);
    if (mCanvas != nullptr) {
        mCanvas->SetCursor(cursor);
    }
}

void LibraryPreviewPanel::hideCanvas()
{
    if (mCanvas != nullptr && mCanvas->IsShown()) {
        mCanvas->Hide();
    }
}

bool LibraryPreviewPanel::renderPicture()
{
    const wxSize size = GetClientSize();
    if (!getPrefMgr().getFlag(library_browser::kRenderPreviewPreference) || mPanelOwner == nullptr ||
        libraryManager::hasAttribute(library_browser::kPreviewPaneHidden) || size.x < 1 || size.y < 1) {
        return false;
    }
    const std::shared_ptr<libObjectElement> element = mPanelOwner->getCurrentElement();
    TovelView* front = getFrontView();
    if (!element || !element->getObject() || front == nullptr || front->getPlanPtr() == nullptr) {
        return false;
    }
    if (!element->drawsPreviewAt(size.y)) {
        hideCanvas();
        return false;
    }
    if (element->getObject() == mUnrenderedObject.lock()) {
        return false;
    }
    if (mCanvas == nullptr) {
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
        mCanvas = new wxGLCanvas(this, attributes, wxID_ANY, wxPoint(0, 0), size);
        mCanvas->Bind(wxEVT_PAINT, &LibraryPreviewPanel::onCanvasPaint, this);
        mCanvas->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
        // Clicks on the picture are clicks on the pane.
        for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOUSEWHEEL, wxEVT_MOTION}) {
            mCanvas->Bind(type, [this](wxMouseEvent& event) {
                wxMouseEvent passed(event);
                passed.SetEventObject(this);
                passed.SetId(GetId());
                GetEventHandler()->ProcessEvent(passed);
            });
        }
        mRender = std::make_shared<LibraryRender>(mCanvas);
    }
    if (mCanvas->GetSize() != size) {
        mCanvas->SetSize(size);
    }
    if (!mCanvas->IsShown()) {
        // Its paint draws the picture once the canvas is on the screen.
        mCanvas->Show();
        return true;
    }
    if (!mCanvas->IsShownOnScreen()) {
        return true;
    }
    if (element->getObject() != mRenderedObject.lock()) {
        mRender->resetTextureCache();
        mRenderedObject = element->getObject();
    }
    if (!element->drawWindowPreview(*mRender, *front, size.x, size.y, mSpin, mTilt, mZoom)) {
        // The pane shows this object's 2D picture from now on.
        mUnrenderedObject = element->getObject();
        hideCanvas();
        return false;
    }
    mCachedImage = mRender->getBitmap();
    return true;
}

void LibraryPreviewPanel::onCanvasPaint(wxPaintEvent&)
{
    wxPaintDC dc(mCanvas);
    if (!renderPicture()) {
        // The pane draws the element's 2D picture instead.
        mCachedImage = wxBitmap();
        wxWindow::Refresh(false);
    }
}

void LibraryPreviewPanel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    updateCursor();
    if (isShowingRender()) {
        return;
    }
    if (mCachedImage.IsOk()) {
        dc.DrawBitmap(mCachedImage, 0, 0, false);
        return;
    }
    const wxSize size = GetClientSize();
    if (libraryManager::hasAttribute(library_browser::kPreviewPaneHidden) || size.x < 1 || size.y < 1) {
        return;
    }
    if (mPanelOwner == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const std::shared_ptr<libObjectElement> element = mPanelOwner->getCurrentElement();
    if (!element || !hasFrontPlan() || !element->drawsPreviewAt(size.y)) {
        return;
    }
    if (renderPicture()) {
        return;
    }
    mCachedImage = renderElement(*element, size.x, size.y, GetBackgroundColour(), true);
    dc.DrawBitmap(mCachedImage, 0, 0, false);
}

void LibraryPreviewPanel::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (!HasCapture()) {
        CaptureMouse();
        mDragX = event.GetX();
        mDragY = event.GetY();
    }
    // A click on the preview starts placing the shown element again.
    if (mPanelOwner != nullptr && mPanelOwner->getBrowserMode() == LibraryPanel::kBrowserMode) {
        if (const std::shared_ptr<libObjectElement> element = mPanelOwner->getCurrentElement()) {
            element->activate();
        }
    }
}

void LibraryPreviewPanel::onLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture()) {
        ReleaseMouse();
    }
    mSavedSpin = mSpin;
    mSavedTilt = mTilt;
}

void LibraryPreviewPanel::onWheel(wxMouseEvent& event)
{
    event.Skip();
    wheelStep(event.GetWheelRotation());
}

void LibraryPreviewPanel::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (event.GetSize() != mLastSize) {
        mLastSize = event.GetSize();
        Refresh();
        Update();
    }
}

void LibraryPreviewPanel::onCaptureLost(wxMouseCaptureLostEvent&)
{
    mSavedSpin = mSpin;
    mSavedTilt = mTilt;
}

void LibraryPreviewPanel::onMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!event.LeftIsDown() || mPanelOwner == nullptr) {
        return;
    }
    const std::shared_ptr<libObjectElement> element = mPanelOwner->getCurrentElement();
    if (!element || !element->isPreviewOrbitable()) {
        return;
    }
    constexpr double kRadiansPerPixel = 3.14159265358979323846 / 240.0;
    mSpin = mSavedSpin + (mDragX - event.GetX()) * kRadiansPerPixel;
    mTilt = mSavedTilt + (event.GetY() - mDragY) * kRadiansPerPixel;
    Refresh();
}

void LibraryPreviewPanel::onEnter(wxMouseEvent& event)
{
    event.Skip();
    if (event.LeftIsDown()) {
        mDragX = event.GetX();
        mDragY = event.GetY();
    }
}

void LibraryPreviewPanel::onLeave(wxMouseEvent& event)
{
    event.Skip();
    if (event.LeftIsDown()) {
        mSavedSpin = mSpin;
        mSavedTilt = mTilt;
    }
}

// --- Panel -------------------------------------------------------------------------

LibraryPanel::LibraryPanel(wxWindow* parent, int browserMode, const LibrarySearchCriteria& criteria)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), mBrowserMode(browserMode),
      mOwnLayout(library_browser::kLayoutBytes, 0)
{
    mMainSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    mMainSplitter->SetMinimumPaneSize(1);
    mMainSplitter->Bind(wxEVT_IDLE, &LibraryPanel::onSplitterIdle, this);
    mPreviewPanel = new wxPanel(mMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mPreviewSplitter = new wxSplitterWindow(mPreviewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    mPreviewSplitter->SetMinimumPaneSize(1);
    mPreviewSplitter->Bind(wxEVT_IDLE, &LibraryPanel::onSplitterIdle, this);
    mLibraryPreviewPanel = new LibraryPreviewPanel(mPreviewSplitter, this);
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    previewSizer->Add(mPreviewSplitter, 1, wxEXPAND | wxALL, 5);
    mPreviewPanel->SetSizer(previewSizer);
    mSelectionPanel = new wxPanel(mPreviewSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    mLibrarySelectionControl = new LibrarySelectionControl(mSelectionPanel, this);
    auto* selectionSizer = new wxBoxSizer(wxVERTICAL);
    selectionSizer->Add(mLibrarySelectionControl, 1, wxEXPAND | wxALL, 5);
    mSelectionPanel->SetSizer(selectionSizer);
    mPreviewSplitter->SplitHorizontally(mSelectionPanel, mLibraryPreviewPanel, 0);
    mTreePane = new wxPanel(mMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    mTreeControl = new LibraryTreeControl(mTreePane, this, mLibrarySelectionControl, criteria);
    auto* treeSizer = new wxBoxSizer(wxVERTICAL);
    treeSizer->Add(mTreeControl, 1, wxEXPAND | wxALL, 5);
    mTreePane->SetSizer(treeSizer);
    mMainSplitter->SplitHorizontally(mTreePane, mPreviewPanel, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mMainSplitter, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    Layout();

    Bind(wxEVT_LIBRARY_PANEL, &LibraryPanel::onPanelEvent, this);
    // With the focus in the browser, the plan window's keys stay off, so
    // that typing reaches the browser.
    Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& event) {
        if (gFrameWindow != nullptr) {
            gFrameWindow->setAcceleratorTable(AcceleratorTable());
        }
        event.Skip();
    });
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &LibraryPanel::onSashChanged, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &LibraryPanel::onTreeSelection, this);
    mLibrarySelectionControl->Bind(wxEVT_THUMBNAIL_ITEM_SELECTED, &LibraryPanel::onThumbnailSelected, this);
}

LibraryPanel::~LibraryPanel()
{
    if (mSearchWindow) {
        mSearchWindow->Unbind(wxEVT_LIBRARY_PANEL, &LibraryPanel::onForwardedEvent, this);
    }
}

std::vector<uint8_t>& LibraryPanel::layoutRecord()
{
    if (mBrowserMode == kBrowserMode) {
        std::vector<uint8_t>& record = getPrefMgr().getRecord(library_browser::kLayoutPreference);
        if (record.size() < library_browser::kLayoutBytes) {
            record.resize(library_browser::kLayoutBytes, 0);
        }
        return record;
    }
    return mOwnLayout;
}

namespace {

void splitPanes(wxSplitterWindow* splitter, library_browser::SplitOrientation layout, wxWindow* first,
                wxWindow* second, int sash)
{
    if (!(layout == library_browser::Horizontal || layout == library_browser::Vertical)) {
        throwExpressionFailed("layout == Horizontal || layout == Vertical", __FILE_NAME__, __LINE__);
    }
    if (splitter->IsSplit()) {
        splitter->SetSplitMode(layout == library_browser::Horizontal ? wxSPLIT_HORIZONTAL : wxSPLIT_VERTICAL);
        splitter->SetSashPosition(sash, true);
        return;
    }
    if (first == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "subWindow1");
    }
    if (second == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "subWindow2");
    }
    if (first == second) {
        throwExpressionFailed("subWindow1 != subWindow2", __FILE_NAME__, __LINE__);
    }
    first->Show();
    second->Show();
    if (layout == library_browser::Horizontal) {
        splitter->SplitHorizontally(first, second, sash);
    } else {
        splitter->SplitVertically(first, second, sash);
    }
}

} // namespace

void LibraryPanel::applyLayout()
{
    std::vector<uint8_t>& record = layoutRecord();
    const int32_t attributes = getPrefMgr().getInt(library_browser::kAttributesPreference);
    const library_browser::PanelLayout layout = library_browser::layoutOfAttributes(attributes);
    const library_browser::SplitRule main = library_browser::mainSplitRule(layout);
    const library_browser::SplitRule preview = library_browser::previewSplitRule(layout);
    splitPanes(mMainSplitter, main.orientation, mTreePane, mPreviewPanel,
               library_browser::readLayoutField(record, main.sashField));
    splitPanes(mPreviewSplitter, preview.orientation, mSelectionPanel, mLibraryPreviewPanel,
               library_browser::readLayoutField(record, preview.sashField));
    const bool selectionHidden = (attributes & library_browser::kSelectionPaneHidden) != 0;
    const bool previewHidden = (attributes & library_browser::kPreviewPaneHidden) != 0;
    if (selectionHidden && mPreviewSplitter->IsSplit()) {
        mPreviewSplitter->Unsplit(mSelectionPanel);
    }
    if (previewHidden && mPreviewSplitter->IsSplit()) {
        mPreviewSplitter->Unsplit(mLibraryPreviewPanel);
    }
    if (selectionHidden && previewHidden && mMainSplitter->IsSplit()) {
        mMainSplitter->Unsplit(mPreviewPanel);
    }
}

void LibraryPanel::saveLayout()
{
    std::vector<uint8_t>& record = layoutRecord();
    const int32_t attributes = getPrefMgr().getInt(library_browser::kAttributesPreference);
    const library_browser::PanelLayout layout = library_browser::layoutOfAttributes(attributes);
    if (mMainSplitter->IsSplit()) {
        library_browser::writeLayoutField(record, library_browser::mainSplitRule(layout).sashField,
                                          mMainSplitter->GetSashPosition());
    }
    if (mPreviewSplitter->IsSplit()) {
        library_browser::writeLayoutField(record, library_browser::previewSplitRule(layout).sashField,
                                          mPreviewSplitter->GetSashPosition());
    }
}

void LibraryPanel::refresh()
{
    applyLayout();
    mLibrarySelectionControl->refresh();
    mLibraryPreviewPanel->Refresh();
    mLibraryPreviewPanel->Update();
    Refresh();
    Update();
}

void LibraryPanel::resetPreview()
{
    mLibraryPreviewPanel->resetView();
}

void LibraryPanel::setSearchWindow(wxWindow* searchWindow)
{
    if (searchWindow == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "searchWindow");
    }
    if (mSearchWindow) {
        mSearchWindow->Unbind(wxEVT_LIBRARY_PANEL, &LibraryPanel::onForwardedEvent, this);
    }
    searchWindow->Bind(wxEVT_LIBRARY_PANEL, &LibraryPanel::onForwardedEvent, this);
    mSearchWindow = searchWindow;
}

bool LibraryPanel::isSearchWindowShown() const
{
    return mSearchWindow && mSearchWindow->IsShownOnScreen();
}

void LibraryPanel::onForwardedEvent(LibraryPanelEvent& event)
{
    mTreeControl->GetEventHandler()->ProcessEvent(event);
}

void LibraryPanel::onPanelEvent(LibraryPanelEvent& event)
{
    if (event.getKind() == LibraryPanelEvent::SelectionChanged) {
        onItemSelected(event);
        return;
    }
    if (mTreeControl == nullptr) {
        throw VixException(kPanelSource, __LINE__, kVixNullPointer, "mTreeControl");
    }
    if (event.GetEventObject() != mTreeControl) {
        mTreeControl->GetEventHandler()->ProcessEvent(event);
    }
}

void LibraryPanel::onItemSelected(LibraryPanelEvent& event)
{
    LibraryItemData item;
    item.id = event.id;
    item.databasePath = event.databasePath;
    libraryManager& manager = libraryManager::getInstance();
    mCurrentElement = manager.loadElement(item);
    if (mBrowserMode == kChooserMode) {
        manager.setCurrentItem(item);
    } else if (mBrowserMode == kBrowserMode) {
        manager.setActiveElement(mCurrentElement);
        // Choosing an item in the browser starts placing it.
        if (const std::shared_ptr<libObjectElement> active = manager.getActiveElement()) {
            active->activate();
        }
    }
    mLibraryPreviewPanel->resetView();
    event.Skip();
}

void LibraryPanel::onSashChanged(wxSplitterEvent& event)
{
    event.Skip();
    if (mLayoutDone) {
        saveLayout();
    }
}

void LibraryPanel::onSplitterIdle(wxIdleEvent& event)
{
    event.Skip();
    auto* splitter = dynamic_cast<wxSplitterWindow*>(event.GetEventObject());
    if (!mLayoutDone) {
        applyLayout();
        mLayoutDone = true;
    }
    if (splitter != nullptr) {
        splitter->Unbind(wxEVT_IDLE, &LibraryPanel::onSplitterIdle, this);
    }
}

void LibraryPanel::onThumbnailSelected(wxThumbnailEvent& event)
{
    mTreeControl->onThumbnailSelected(event);
    mLibraryPreviewPanel->resetView();
}

void LibraryPanel::onTreeSelection(wxTreeEvent& event)
{
    event.Skip();
    mLibraryPreviewPanel->resetView();
}

void LibraryPanel::onFocus(wxFocusEvent& event)
{
    event.Skip();
}
