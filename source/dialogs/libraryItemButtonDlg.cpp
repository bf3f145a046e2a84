/*
 * Lets the user bind a library object to a toolbar button and pick the picture the button shows.
 * Opening the dialog fills a list with the default picture, the custom one saved earlier and
 * pictures drawn from the button's present object; choosing another object or a picture file adds
 * rows or replaces them. The row numbers kept in members tie the list to what OK does: applyPage
 * compares the selected row with them to delete, keep or write the custom bitmap, and then stores
 * the new object in the button and activates it. The 3D picture arrives later through a callback,
 * so the renderer has to be dropped before the dialog goes away.
 */
#include "dialogs/libraryItemButtonDlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "dialogwidgets/iconListBox.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/FileUtils.h"
#include "host/DrawDevice.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/libElement.h"
#include "library/ui/LibraryPanel.h"
#include "shell/CommandIds.h"
#include "shell/FileChooser.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarFiles.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kLibraryItemDlgSource = "libraryItemButtonDlg";
constexpr const char* kLibraryItemDlgTitle = "Library Item Button";
constexpr const char* kDefaultLabel = "Default";
constexpr const char* kPreviousLabel = "Previously Selected";
constexpr const char* kAutomaticLabel = "Automatic";
constexpr const char* kImageTitle = "Select Image File";
constexpr const char* kImageFilter =
    "Picture Files (*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx),*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx,"
    "JPEG Files (*.jpg),*.jpg,Bitmap Files (*.bmp),*.bmp,PNG Files (*.png),*.png,GIF Files (*.gif),*.gif,"
    "TIFF Files (*.tif),*.tif,PCX Files (*.pcx),*.pcx";

constexpr int kBadSelection = 272003602;
constexpr int kReadOnlyPicture = 272003603;
constexpr int kItemPreviewNotDrawn = 272003609;
constexpr int kItemPreviewNoPicture = 272003610;
constexpr int kItemPreviewBadSize = 272003611;
constexpr int kItemPreviewFailed = 272003612;
constexpr int kSaveBadIndex = 272003613;
constexpr int kSaveBadSize = 272003614;
constexpr int kSaveFailed = 272003615;
constexpr int kElementNotLoaded = 272003618;

const unsigned char kGrey = 192;

void warnLibraryItemDlg(int line, int code, const std::string& path = {})
{
    if (path.empty()) {
        getMessagingSystem().report(kLibraryItemDlgSource, line, kWarning, code, nullptr, {});
    } else {
        getMessagingSystem().report(kLibraryItemDlgSource, line, kWarning, code, nullptr, {}, {path});
    }
}

// The transparent parts of a picture become the light grey the toolbars
// stand on, and the picture keeps no transparency.
void flattenOnGrey(wxImage& image)
{
    // A masked picture marks transparency by one exact colour, so each pixel of that colour turns
    // grey once the mask is off.
    if (image.HasMask()) {
        const unsigned char r = image.GetMaskRed();
        const unsigned char g = image.GetMaskGreen();
        const unsigned char b = image.GetMaskBlue();
        image.SetMask(false);
        image.Replace(r, g, b, kGrey, kGrey, kGrey);
    }
    if (image.HasAlpha()) {
        unsigned char* rgb = image.GetData();
        const unsigned char* alpha = image.GetAlpha();
        const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                // Each channel is mixed with the grey by its alpha: 100 at alpha 51 gives (100 *
                // 51 + 192 * 204) / 255 = 173, the fraction cut off. Alpha 255 keeps the colour
                // and alpha 0 gives plain grey.
                rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * alpha[i] + kGrey * (255 - alpha[i])) / 255);
            }
        }
        image.ClearAlpha();
    }
}

// A file the user marked read-only is left alone, also by a user whom the
// system would let write it.
bool isWritableFile(const std::string& path)
{
    // The owner's write bit is tested, not whether this process could open the file. The
    // error_code overload keeps a failed lookup from throwing, and such a failure counts as not
    // writable.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

std::string withBlanksForAts(std::string name)
{
    std::replace(name.begin(), name.end(), '@', ' ');
    return name;
}

} // namespace

libraryItemButtonDlg::libraryItemButtonDlg(TovelView* view, libraryItemButton& button, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kDialogBox), mButton(button)
{
}

libraryItemButtonDlg::~libraryItemButtonDlg()
{
    // The renderer's callback captures this dialog and uses its list, so the renderer goes before
    // the members it reaches.
    mRenderer.reset();
}

std::string libraryItemButtonDlg::getPageTitle(int) const
{
    return kLibraryItemDlgTitle;
}

void libraryItemButtonDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(window, kNameText, "", wxDefaultPosition, window->FromDIP(wxSize(260, -1)),
                                  wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    column->Add(new wxStaticText(window, wxID_STATIC, "Library object:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(name, 0, wxEXPAND | wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Where the picture list is made when the dialog opens.
    auto* place = new wxWindow(window, kListPlace, wxDefaultPosition, window->FromDIP(wxSize(180, 170)));
    place->Hide();
    row->Add(place, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(window, kChooseObjectButton, "Library Object..."), 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(window, kChooseImageButton, "Picture File..."), 0, wxEXPAND);
    row->Add(buttons, 0, wxALL, 8);
    column->Add(row, 1, wxEXPAND);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    window->SetSizer(column);
    // The hidden place keeps its room in the layout.
    row->Show(place, true);
    // initDialog takes the list's position and size from this hidden window. Without the flag the
    // sizer would give a hidden window no room, and the list would be made in the wrong place or
    // size.
    row->GetItem(place)->SetFlag(row->GetItem(place)->GetFlag() | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    place->Hide();
}

void libraryItemButtonDlg::initDialog(long)
{
    // While the dialog is open the toolbar mode is the negated command id, for example -500 for
    // command 500. Cancel, and OK without a newly chosen object, set it to -1.
    ToolbarMgr::getInstance().setCurrentMode(-mButton.mCommandId);
    if (!mButton.getName().empty()) {
        setItemString(kNameText, mButton.getName());
    }
    wxWindow* place = getItemHandle(kListPlace);
    if (place == nullptr) {
        return;
    }
    // The placeholder has its final position and size only after a layout, and the list below is
    // created from them.
    Layout();
    // A list left from an earlier initialisation is destroyed first, so that two never lie on top
    // of each other.
    if (mListBox != nullptr) {
        mListBox->Destroy();
        mListBox = nullptr;
    }
    mListBox = new iconListBox(place->GetParent(), kIconList, place->GetPosition(), place->GetSize(),
                               wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    // The view is asked for its plan each time the renderer calls this, not once now; without a
    // view both pointers are null.
    mRenderer = std::make_unique<ThumbnailRenderer>(place->GetParent(), [this] {
        TovelView* view = getViewPtr();
        return std::pair<plan*, genPlanInfo*>(view != nullptr ? view->getPlanPtr() : nullptr,
                                              view != nullptr ? view->getGenInfo() : nullptr);
    });
    fillIconList();
}

// The row numbers recorded here steer applyPage. If the default is row 0 and a saved picture row
// 1, choosing 0 deletes the saved file, 1 changes nothing, and a later row is written to the file.
// Without a saved picture both numbers are the default's row, so leaving the default selected
// changes nothing.
void libraryItemButtonDlg::fillIconList()
{
    mDefaultIcon = int(mListBox->appendItem(kFirstLibraryItemCommand, kDefaultLabel));
    const std::string custom = customBitmapPath(mButton.mCommandId);
    std::error_code error;
    if (std::filesystem::exists(custom, error)) {
        mPreviousIcon = int(mListBox->appendItem(custom, kPreviousLabel));
    } else {
        mPreviousIcon = mDefaultIcon;
    }
    mSelection = int(mListBox->selectItem(-1));
    if (mButton.mAssigned) {
        if (const std::shared_ptr<libObjectElement> element = mButton.loadElement()) {
            addAutomaticIcons(element);
        } else {
            // A button whose object cannot be loaded gets a warning, but the dialog stays usable
            // with the rows already in the list.
            warnLibraryItemDlg(__LINE__, kElementNotLoaded);
        }
    }
}

// A negative index means that the picture has no row yet: one is appended and its number goes back
// through the reference. Later calls replace that same row, so choosing object after object does
// not lengthen the list, and the row numbers held elsewhere stay right.
void libraryItemButtonDlg::putIcon(int& index, const wxBitmap& picture, const std::string& label)
{
    if (index < 0) {
        index = int(mListBox->appendItem(picture, label));
    } else {
        mListBox->replaceItem(index, picture, label);
    }
}

// The plan picture is made at once and the 3D one is requested for later, so true says nothing
// about whether the second picture will come.
bool libraryItemButtonDlg::addAutomaticIcons(const std::shared_ptr<libObjectElement>& element)
{
    if (mListBox == nullptr || element == nullptr) {
        return false;
    }
    try {
        int width = 0;
        int height = 0;
        mListBox->getIconSize(width, height);
        if (width < 1 || height < 1) {
            getMessagingSystem().assertionFailed(kLibraryItemDlgSource, __LINE__, 0, "width > 0 && height > 0");
            // Thrown to the handler below, so a width of 0 reports the assertion, then the
            // bad-size warning, and ends in false.
            throw kBadSize;
        }
        const std::unique_ptr<host::Bitmap> plan = library_thumbnails::generateBitmap(*element, width, height);
        if (plan == nullptr) {
            throw kNoPicture;
        }
        putIcon(mAutomaticIcon1, toWxBitmap(*plan), std::string(kAutomaticLabel) + " 1");
        // The 3D preview is drawn when its canvas is on the screen; an
        // object that builds no faces gives none.
        const int request = ++mPreviewRequest;
        if (mRenderer && element->getObject()) {
            // Drawing may happen after this method has returned, so the renderer is handed a clone
            // held by a shared_ptr.
            mRenderer->request(std::shared_ptr<lobject>(element->getObject()->clone()), wxSize(width, height),
                               [this, request](const wxBitmap& picture) {
                                   if (request == mPreviewRequest && picture.IsOk() && mListBox != nullptr) {
                                       putIcon(mAutomaticIcon2, picture, std::string(kAutomaticLabel) + " 2");
                                   }
                               });
        }
    } catch (errorno code) {
        warnLibraryItemDlg(__LINE__, code == kNotDrawn     ? kItemPreviewNotDrawn
                       : code == kNoPicture  ? kItemPreviewNoPicture
                       : code == kBadSize    ? kItemPreviewBadSize
                                             : kItemPreviewFailed);
        return false;
    }
    return true;
}

void libraryItemButtonDlg::showName()
{
    setItemString(kNameText, mName);
}

void libraryItemButtonDlg::onChooseObject()
{
    // The chooser opens on the object picked here, else on the button's.
    const LibraryItemData start = mItem.isValid() ? mItem : mButton.mItem;
    // A null result leaves the name, the item and the pictures as they were.
    const std::shared_ptr<libObjectElement> chosen = FloatingLibraryDialog::runChooser(this, ~uint32_t{0}, start);
    if (chosen == nullptr) {
        return;
    }
    // The chooser returns just the element, so its library data is read from the manager's current
    // item straight afterwards. A valid mItem is what makes applyPage rebind the button; until
    // then the button keeps its old object.
    mItem = libraryManager::getInstance().getCurrentItem();
    mName = withBlanksForAts(chosen->getName());
    showName();
    addAutomaticIcons(chosen);
}

void libraryItemButtonDlg::onChooseImage()
{
    std::string path;
    if (!chooseFile(this, kChooseFileOpen, path, {}, {}, -1, kImageTitle, kImageFilter)) {
        return;
    }
    wxImage image;
    {
        // The toolkit's own messages about unreadable pictures are silenced for the load alone;
        // the block ends that silence. A file that cannot be loaded leaves the list unchanged.
        wxLogNull quiet;
        if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk()) {
            return;
        }
    }
    int width = 0;
    int height = 0;
    mListBox->getIconSize(width, height);
    if (width < 1 || height < 1) {
        getMessagingSystem().assertionFailed(kLibraryItemDlgSource, __LINE__, 0, "resizeWidth > 0 && resizeHeight > 0");
        return;
    }
    // Flattening comes before scaling, so that the smoothing mixes edge pixels with the grey and
    // not with colours hidden under transparent parts.
    flattenOnGrey(image);
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    // The row is labelled with the file name without folder and extension: "pics/oak.png" shows as
    // "oak". A second file takes over the same row.
    putIcon(mImageIcon, wxBitmap(image), std::filesystem::path(path).stem().string());
    mSelection = int(mListBox->selectItem(mImageIcon));
}

// Keeps mSelection and the list in step. If the list has a selected row, that row is remembered;
// if it has none, the remembered one is selected again. With row 2 remembered, a click that clears
// the selection brings row 2 back.
void libraryItemButtonDlg::syncSelection()
{
    if (mListBox == nullptr) {
        return;
    }
    if (mSelection < 0) {
        warnLibraryItemDlg(__LINE__, kBadSelection);
        mSelection = -1;
    }
    const long selected = mListBox->getSelectedItem();
    if (selected < 0) {
        mSelection = int(mListBox->selectItem(mSelection));
    } else {
        mSelection = int(selected);
    }
}

int libraryItemButtonDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    // The notification code sits in the upper 16 bits of the value: 0x00030064 gives 3.
    const auto code = static_cast<uint16_t>(value >> 16);
    if (itemId == kChooseObjectButton && code == kNotifyClicked) {
        onChooseObject();
    } else if (itemId == kChooseImageButton && code == kNotifyClicked) {
        onChooseImage();
    } else if (itemId == kIconList && (code == kNotifyListItemChanged || code == kNotifyListDoubleClick)) {
        // A deselection arrives before the new selection: the list is
        // looked at once the toolkit has finished.
        CallAfter([this] { syncSelection(); });
    }
    return 1;
}

void libraryItemButtonDlg::saveIcon(int index)
{
    const std::string path = customBitmapPath(mButton.mCommandId);
    std::error_code error;
    // The write test applies just to a file that exists, since a first custom picture has no file
    // to protect.
    if (std::filesystem::exists(path, error) && !isWritableFile(path)) {
        warnLibraryItemDlg(__LINE__, kReadOnlyPicture, path);
        return;
    }
    wxBitmap picture;
    try {
        picture = mListBox->getIconBitmap(index);
    } catch (iconListBox::errorno code) {
        warnLibraryItemDlg(__LINE__, code == iconListBox::kBadIndex ? kSaveBadIndex
                       : code == iconListBox::kBadSize ? kSaveBadSize
                                                       : kSaveFailed);
        return;
    }
    // The picture is encoded in memory first, as BMP whatever its source was, so a failed
    // conversion returns before the existing file is touched.
    wxMemoryOutputStream out;
    if (!picture.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_BMP)) {
        warnLibraryItemDlg(__LINE__, kSaveFailed);
        return;
    }
    std::string bytes(size_t(out.GetSize()), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    if (!replaceFileAtomically(path, bytes)) {
        warnLibraryItemDlg(__LINE__, kSaveFailed);
    }
}

void libraryItemButtonDlg::applyPage(int)
{
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    const int32_t id = mButton.mCommandId;
    // Without a list this is -1, and the button's picture is left alone while the object can still
    // be bound.
    const long selected = mListBox != nullptr ? mListBox->getSelectedItem() : -1;
    if (selected >= 0 && selected != mPreviousIcon) {
        if (selected == mDefaultIcon) {
            // Choosing the default removes the custom file instead of saving a copy of the default
            // picture as one.
            toolbars.deleteCustomBitmap(id, true);
        } else {
            saveIcon(int(selected));
        }
        toolbars.refreshCommand(id);
    }
    // mItem is valid only after an object was chosen in this dialog. Otherwise the button keeps
    // its binding and is not activated, though its picture may have changed above.
    if (mItem.isValid()) {
        mButton.mItem = mItem;
        mButton.mName = mName;
        mButton.setAssigned(true);
        // The button itself has been updated either way; just commands that pass this test are
        // also entered in the toolbar manager's library items and saved.
        if (isLibraryItemCommand(id)) {
            toolbars.setLibraryItem(mButton);
            toolbars.saveLibraryItems();
        }
        // The binding stands even when its object cannot be placed now: the
        // dialog closes, and the problem is told.
        try {
            mButton.activate();
        } catch (const VixException& exception) {
            exception.report();
        } catch (const std::exception&) {
            getMessagingSystem().assertionFailedMessage(kLibraryItemDlgSource, __LINE__, kUnknownExceptionCode);
        }
        // This runs after a failed activation too, because both handlers above end without
        // rethrowing.
        toolbars.setButtonPressed(id, true);
    } else {
        toolbars.setCurrentMode(-1);
    }
}

void libraryItemButtonDlg::onClosing()
{
    // The renderer was created on the dialog's own window, so it is released while that window
    // still exists; the reset in the destructor then finds nothing left to do.
    mRenderer.reset();
}

void libraryItemButtonDlg::cancelDialog(int)
{
    // The button and its bitmap file need no undoing here, because they are written in applyPage
    // alone.
    ToolbarMgr::getInstance().setCurrentMode(-1);
}

void runLibraryItemButtonDialog(libraryItemButton& button)
{
    TovelView* view = getFrontView();
    if (view == nullptr) {
        getMessagingSystem().assertionFailed("libraryItemButton", __LINE__, 0, "currentView != NULL");
        return;
    }
    // With a runner installed, the request carries just the template, title and button names. The
    // real dialog is not built, the runner's answer is not used, and the button stays unchanged
    // here.
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = libraryItemButtonDlg::kTemplate;
        request.title = kLibraryItemDlgTitle;
        request.buttons = {"OK", "Cancel"};
        runDialog(request, 0);
        return;
    }
    libraryItemButtonDlg dialog(view, button);
    dialog.doModal();
}
