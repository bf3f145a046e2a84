#include "library/ui/FloatingLibraryWindow.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "app/coreWindow.h"
#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "document/genPlanInfo.h"
#include "foundation/ExpressionFailed.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibMgr.h"
#include "library/ui/LibraryPanel.h"
#include "library/libraryManager.h"
#include "materials/ui/defaultMaterialsDlg.h"
#include "materials/matDesc.h"
#include "materials/ui/materialEditDialog.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kChooserSearchTool = 469;
constexpr int kChooserSelectionToggle = 554;
constexpr int kChooserPreviewToggle = 551;

// Where and how large the last chooser was, for the rest of the run.
wxPoint gChooserPosition = wxDefaultPosition;
wxSize gChooserSize = wxDefaultSize;

wxBitmap chooserToolPicture(const wxColour& colour)
{
    wxBitmap bitmap(24, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(4, 4, 16, 16);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

FloatingLibraryWindow::FloatingLibraryWindow(TovelView* view, coreWindow* owner, uint32_t typeMask,
                                             const LibraryItemData& initialItem)
    : modalDialog(view, owner, kTemplateId, kDialogBox), mInitialItem(initialItem), mTypeMask(typeMask)
{
    saveAttributes();
}

FloatingLibraryWindow::FloatingLibraryWindow(TovelView* view, coreWindow* owner, int32_t defaultMaterialMode,
                                             const LibraryItemData& initialItem)
    : modalDialog(view, owner, kTemplateId, kDialogBox), mDefaultMaterialMode(defaultMaterialMode),
      mInitialItem(initialItem), mTypeMask(kMaterialMask)
{
    saveAttributes();
}

void FloatingLibraryWindow::saveAttributes()
{
    using namespace library_browser;
    mSavedSelectionHidden = libraryManager::hasAttribute(kSelectionPaneHidden);
    mSavedPreviewHidden = libraryManager::hasAttribute(kPreviewPaneHidden);
    mSavedStrip = libraryManager::hasAttribute(kStripThumbnails);
    mSavedSideBySide = libraryManager::hasAttribute(kSideBySideLayout);
    mSavedStacked = libraryManager::hasAttribute(kStackedLayout);
}

std::string FloatingLibraryWindow::getPageTitle(int) const
{
    return "Select Library Object";
}

void FloatingLibraryWindow::buildPage(int, wxWindow*)
{
    using namespace library_browser;
    // The chooser opens with the tree beside thumbnails and preview.
    libraryManager::clearAttribute(kSelectionPaneHidden | kPreviewPaneHidden | kStripThumbnails | kSideBySideLayout |
                                   kStackedLayout);
    libraryManager::getInstance().clearCurrentItem();
    // The template: 320 x 240 dialog units and no controls of its own.
    SetClientSize(ConvertDialogToPixels(wxSize(320, 240)));
    mTemplateSize = GetSize();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    mToolBar = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    mToolBar->SetToolBitmapSize(wxSize(24, 24));
    if (isForMaterialSelection()) {
        mToolBar->AddTool(kCreateMaterialTool, wxString(), chooserToolPicture(wxColour(200, 160, 90)), "Add New Material");
        if (mDefaultMaterialMode == 2) {
            mToolBar->AddTool(kDefaultMaterialTool, wxString(), chooserToolPicture(wxColour(160, 160, 160)),
                              "Select Default Material");
        }
    }
    mToolBar->AddTool(kChooserSearchTool, wxString(), chooserToolPicture(*wxWHITE),
                      wxString::FromUTF8(loadResourceString(10242)));
    mToolBar->AddCheckTool(kChooserSelectionToggle, wxString(), chooserToolPicture(wxColour(120, 200, 120)),
                           wxNullBitmap, wxString::FromUTF8(loadResourceString(10244)));
    mToolBar->AddCheckTool(kChooserPreviewToggle, wxString(), chooserToolPicture(wxColour(90, 140, 220)),
                           wxNullBitmap, wxString::FromUTF8(loadResourceString(10243)));
    mToolBar->ToggleTool(kChooserSelectionToggle, true);
    mToolBar->ToggleTool(kChooserPreviewToggle, true);
    mToolBar->Realize();
    auto* toolRow = new wxBoxSizer(wxHORIZONTAL);
    toolRow->AddStretchSpacer(1);
    toolRow->Add(mToolBar, 0, wxEXPAND | wxALL, 5);
    sizer->Add(toolRow, 0, wxEXPAND | wxALL, 5);

    mLibraryPanel = new LibraryPanel(this, LibraryPanel::kChooserMode, LibrarySearchCriteria::fromTypeMask(mTypeMask, 1));
    sizer->Add(mLibraryPanel, 1, wxEXPAND | wxALL, 5);
    if (isForMaterialSelection() && (mDefaultMaterialMode == 1 || mDefaultMaterialMode == 2)) {
        mDefaultMaterialCheckBox = new wxCheckBox(this, kDefaultMaterialBoxId, "Use default material");
        sizer->Add(mDefaultMaterialCheckBox, 0, wxEXPAND | wxALL, 5);
    }
    // OK, Cancel and Help with their stock ids; their commands become the
    // dialog's own OK, Cancel and Help.
    wxSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP);
    sizer->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    SetSizer(sizer);
    Bind(wxEVT_LIBRARY_PANEL, &FloatingLibraryWindow::onPanelEvent, this);
    Bind(wxEVT_TOOL, &FloatingLibraryWindow::onTool, this);
}

void FloatingLibraryWindow::initDialog(long)
{
    SetMinSize(mTemplateSize);
    Layout();
    SetSize(mTemplateSize);
    Layout();
    // From here on the controls keep to the edges they are anchored to: the
    // tools to the right edge, the panel grows with the window, the box and
    // the buttons stay at the bottom (the box keeping its width).
    SetSizer(nullptr);
    anchorItem(kToolBarId, 3);
    anchorItem(mLibraryPanel->GetId(), 10);
    if (mDefaultMaterialCheckBox != nullptr) {
        anchorItem(kDefaultMaterialBoxId, 12);
    }
    for (const int button : {wxID_OK, wxID_CANCEL, wxID_HELP}) {
        anchorItem(button, 15);
    }
    // Escape is the Cancel button.
    SetEscapeId(wxID_CANCEL);
    if (gChooserSize == wxDefaultSize) {
        gChooserSize = GetSize();
    }
    if (gChooserPosition == wxDefaultPosition) {
        gChooserPosition = GetPosition();
    }
    SetSize(wxRect(gChooserPosition, gChooserSize));
    mLibraryPanel->applyLayout();
    if (mInitialItem.isValid()) {
        auto* select = new LibraryPanelEvent(LibraryPanelEvent::SelectItem);
        select->id = mInitialItem.id;
        select->databasePath = mInitialItem.databasePath;
        mLibraryPanel->GetEventHandler()->QueueEvent(select);
    }
}

FloatingLibraryWindow::~FloatingLibraryWindow()
{
    using namespace library_browser;
    libraryManager::setAttribute(kSelectionPaneHidden, mSavedSelectionHidden);
    libraryManager::setAttribute(kPreviewPaneHidden, mSavedPreviewHidden);
    libraryManager::setAttribute(kStripThumbnails, mSavedStrip);
    libraryManager::setAttribute(kSideBySideLayout, mSavedSideBySide);
    libraryManager::setAttribute(kStackedLayout, mSavedStacked);
}

void FloatingLibraryWindow::onClosing()
{
    gChooserPosition = GetPosition();
    gChooserSize = GetSize();
}

void FloatingLibraryWindow::applyPage(int)
{
    // The panel holds the element of the item the user picked last; a
    // folder or category selected since then holds none, so no older pick
    // is handed back. The element comes with its pictures loaded.
    mChosen = mLibraryPanel != nullptr ? mLibraryPanel->getCurrentElement() : nullptr;
    if (mChosen != nullptr && mChosen->getObject() != nullptr) {
        mChosen->getObject()->reloadImage();
    }
}

void FloatingLibraryWindow::postDialogCommand(int32_t itemId)
{
    CallAfter([this, itemId] {
        dispatch(0, true, true, [&] { return onItemCommand(itemId, kNotifyClicked, FindWindow(itemId), 0); });
    });
}

int FloatingLibraryWindow::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    using namespace library_browser;
    // Only clicks are commands: a button or the box losing the focus is not.
    if (value != makeCommandValue(itemId, kNotifyClicked)) {
        return 1;
    }
    switch (itemId) {
    case kChooserSearchTool:
        // A chooser searches only the kinds it offers.
        libraryManager::getInstance().openLibrarySearch(mTypeMask, mLibraryPanel, false, 1);
        break;
    case kCreateMaterialTool: createMaterial(); break;
    case kDefaultMaterialTool: chooseDefaultMaterial(); break;
    case kChooserSelectionToggle:
    case kChooserPreviewToggle: {
        const int32_t bit = itemId == kChooserSelectionToggle ? kSelectionPaneHidden : kPreviewPaneHidden;
        if (!libraryManager::hasAttribute(bit)) {
            mLibraryPanel->saveLayout();
            libraryManager::setAttribute(bit, true);
        } else {
            libraryManager::clearAttribute(bit);
        }
        mLibraryPanel->applyLayout();
        break;
    }
    case kDefaultMaterialBoxId:
        if (mDefaultMaterialCheckBox != nullptr) {
            // The box does not keep the click: the handler flips it.
            mDefaultMaterialCheckBox->SetValue(!mDefaultMaterialCheckBox->GetValue());
            toggleDefaultMaterial();
        }
        break;
    case wxID_OK: postDialogCommand(IDOK); break;
    case wxID_CANCEL: postDialogCommand(IDCANCEL); break;
    case wxID_HELP: postDialogCommand(kDialogHelpButtonId); break;
    default: break;
    }
    return 1;
}

void FloatingLibraryWindow::takeLibrarySelection()
{
    mMaterial.takeLibrarySelection(libraryManager::getInstance().loadCurrentItem());
}

void FloatingLibraryWindow::toggleDefaultMaterial()
{
    if (mDefaultMaterialCheckBox == nullptr) {
        return;
    }
    // The value before the click decides: the handler has flipped it back.
    const bool wasOn = mDefaultMaterialCheckBox->GetValue();
    mDefaultMaterialCheckBox->SetValue(!wasOn);
    mMaterial.useDefaultMaterial(!wasOn, libraryManager::getInstance().loadCurrentItem());
}

void FloatingLibraryWindow::chooseDefaultMaterial()
{
    if (!isForMaterialSelection()) {
        throwExpressionFailed("isForMaterialSelection()", __FILE_NAME__, __LINE__);
    }
    if (!canUseAllDefaults()) {
        throwExpressionFailed("canUseAllDefaults()", __FILE_NAME__, __LINE__);
    }
    if (wxTheApp == nullptr) {
        throwExpressionFailed("gApp", __FILE_NAME__, __LINE__);
    }
    TovelView* const view = getFrontView();
    // The dialog in its picking mode: the user names one kind, the one the
    // dialogs then hold as the kind last selected.
    defaultMaterialsDlg dialog(view, this, false);
    if (dialog.doModal() != 1) {
        return;
    }
    if (mDefaultMaterialCheckBox == nullptr) {
        throwExpressionFailed("mDefaultMaterialCheckBox", __FILE_NAME__, __LINE__);
    }
    mDefaultMaterialCheckBox->SetValue(true);
    const int32_t kind = defaultMaterialsDlg::getSelectedKind();
    genPlanInfo* const info = view != nullptr ? view->getGenInfo() : nullptr;
    if (info == nullptr) {
        throwExpressionFailed("getGenInfo()", __FILE_NAME__, __LINE__);
    }
    // The material the plan uses by default for the kind named (none when
    // the kind has no default set); the code names the kind.
    mMaterial.takeDefaultMaterial(kind, info->getDefaultMaterial(info->getDefaultMaterialNumber(kind)));
}

void FloatingLibraryWindow::createMaterial()
{
    if (!isForMaterialSelection()) {
        throwExpressionFailed("isForMaterialSelection()", __FILE_NAME__, __LINE__);
    }
    auto material = std::make_shared<matDesc>();
    materialEditDialog dialog(getFrontView(), this, material, 40, 40);
    if (dialog.doModal() <= 0) {
        return;
    }
    if (!dialog.getMaterial()) {
        throwExpressionFailed("dialog.getMaterial()", __FILE_NAME__, __LINE__);
    }
    auto element = std::make_shared<libObjectElement>(dialog.getMaterial(), true);
    element->setName(dialog.getMaterial()->getName());
    element->setKind(8);
    // Stored and filed in the import library whether or not the docked
    // browser is there (a failure is reported and stores nothing); the
    // chooser's tree then shows the new item and selects it, and the
    // material follows that selection.
    LibraryItemData stored;
    if (!libraryManager::getInstance().addUserElement(element, std::string(), &stored)) {
        return;
    }
    auto* added = new LibraryPanelEvent(LibraryPanelEvent::ItemAdded);
    added->id = stored.id;
    added->databasePath = stored.databasePath;
    mLibraryPanel->GetEventHandler()->QueueEvent(added);
}

void FloatingLibraryWindow::onPanelEvent(LibraryPanelEvent& event)
{
    if (event.getKind() != LibraryPanelEvent::SelectionChanged || !isForMaterialSelection()) {
        return;
    }
    if (mDefaultMaterialCheckBox != nullptr) {
        mDefaultMaterialCheckBox->SetValue(false);
    }
    takeLibrarySelection();
}

void FloatingLibraryWindow::onTool(wxCommandEvent& event)
{
    // The tools are commands of the dialog, handled like its other items.
    const int32_t id = event.GetId();
    dispatch(0, true, true, [&] { return onItemCommand(id, kNotifyClicked, mToolBar, 0); });
}

bool runMaterialChooser(coreWindow* owner, const FloatingLibraryDialog::MaterialRequest& request,
                        FloatingLibraryDialog::MaterialChoice& choice)
{
    // Only the running program asks the user: without its main window (or
    // its event loop) nothing is chosen.
    if (gFrameWindow == nullptr || wxTheApp == nullptr || !wxTheApp->IsMainLoopRunning()) {
        return false;
    }
    coreWindow* parent = owner != nullptr && owner->getWxWindow() != nullptr ? owner : gFrameWindow;
    FloatingLibraryWindow chooser(getFrontView(), parent, request.selectionMode,
                                  request.startItem.value_or(LibraryItemData()));
    if (chooser.doModal() <= 0) {
        return false;
    }
    choice.number = static_cast<int16_t>(chooser.getMaterialState().code);
    choice.material = chooser.getMaterialState().material;
    return true;
}

std::shared_ptr<libObjectElement> runLibraryChooser(coreWindow* owner, uint32_t typeMask,
                                                    const LibraryItemData& startItem)
{
    if (gFrameWindow == nullptr || wxTheApp == nullptr || !wxTheApp->IsMainLoopRunning()) {
        return nullptr;
    }
    coreWindow* parent = owner != nullptr && owner->getWxWindow() != nullptr ? owner : gFrameWindow;
    FloatingLibraryWindow chooser(getFrontView(), parent, typeMask, startItem);
    if (chooser.doModal() <= 0) {
        return nullptr;
    }
    return chooser.getChosenElement();
}
