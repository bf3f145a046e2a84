#include "dialogwidgets/PathEditControl.h"

#include <wx/window.h>

#include "dialogs/FileChooser.h"
#include "dialogs/modalDialog.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"

namespace {

constexpr int kMissingFile = 272001022;
constexpr const char* kFileTitle = "Select a File";
constexpr const char* kFolderTitle = "Select a Folder";

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

} // namespace

PropertyControlPathEditBox::PropertyControlPathEditBox() : PropertyControl<fileString>(kPlain, fileString(), fileString())
{
}

void PropertyControlPathEditBox::onEditKillFocus()
{
    PropertyControl<fileString>::onEditKillFocus();
    if (mOwner == nullptr) {
        return;
    }
    // The toolkit tells of the lost focus before the next window has it: the
    // check looks at where the focus went once it got there.
    // Queued on the item's own handler in front of the field: it goes with
    // the item, and so does the check.
    if (wxWindow* window = getHandle()) {
        window->GetEventHandler()->CallAfter([this] {
            if (mOwner != nullptr) {
                mOwner->validatePath();
            }
        });
    }
}

void PropertyControlPathEditBox::onDeferredUpdate()
{
    if (mOwner != nullptr) {
        mOwner->reportMissingPath();
    }
    mReportPending = false;
}

void PathBrowseButton::onClicked()
{
    if (mOwner != nullptr) {
        mOwner->browse();
    }
}

PathEditControl::PathEditControl(int mode, const std::string& title, const std::string& filter, int chooserMode,
                                 int chooserFlags, int chooserExtra, bool checkExists)
    : mMode(mode), mChooserFlags(chooserFlags), mTitle(title), mChooserExtra(chooserExtra),
      mChooserMode(chooserMode), mCheckExists(checkExists)
{
    mEditBox.mOwner = this;
    mBrowseButton.mOwner = this;
    if (mMode == kChooseFolder && mTitle == kFileTitle) {
        mTitle = kFolderTitle;
    }
    // Commas separate the parts; each becomes a NUL, and one more ends it.
    mFilter = filter;
    for (char& c : mFilter) {
        if (c == ',') {
            c = '\0';
        }
    }
    mFilter.push_back('\0');
}

PathEditControl::~PathEditControl()
{
    mEditBox.mOwner = nullptr;
    mBrowseButton.mOwner = nullptr;
}

void PathEditControl::attach(modalDialog* dialog, int32_t editId, int32_t buttonId)
{
    if (dialog == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "NULL != m_pOwner");
        return;
    }
    m_pOwner = dialog;
    mEditBox.attach(dialog, editId);
    mBrowseButton.attachToDialogItem(dialog, buttonId);
}

bool PathEditControl::validatePath()
{
    if (!shouldCheckPath()) {
        return true;
    }
    if (pathIsValid()) {
        onPathValid();
        return true;
    }
    requestMissingReport();
    return false;
}

void PathEditControl::requestMissingReport()
{
    if (mEditBox.mReportPending) {
        return;
    }
    mEditBox.mReportPending = true;
    mEditBox.postDeferredUpdate();
}

bool PathEditControl::pathIsValid()
{
    const fileString path = mEditBox.getValue();
    return path.exists() || path.existsInArchive();
}

bool PathEditControl::shouldCheckPath()
{
    if (!mCheckExists || mEditBox.isNoChange()) {
        return false;
    }
    if (m_pOwner != nullptr && m_pOwner->cancelHasFocus()) {
        return false;
    }
    wxWindow* field = mEditBox.getHandle();
    return field == nullptr || wxWindow::FindFocus() != field;
}

void PathEditControl::reportMissingPath()
{
    const std::string path = mEditBox.getValue().str();
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMissingFile, nullptr, {},
                                MessageValues{MessageValue(path)});
    if (m_pOwner != nullptr) {
        m_pOwner->showPageOf(&mEditBox);
        if (wxWindow* field = mEditBox.getHandle()) {
            field->SetFocus();
        }
    }
}

std::string PathEditControl::getInitialFileName(const fileString& path) const
{
    if (path.empty()) {
        return {};
    }
    if (path.exists()) {
        return path.getFileName();
    }
    const std::string extension = path.getExtension();
    return extension.empty() ? std::string() : "*" + extension;
}

std::string PathEditControl::getInitialFolder(const fileString& path) const
{
    if (path.empty()) {
        return {};
    }
    if (!path.getExtension().empty()) {
        return path.getFolder();
    }
    // Without an extension the path is taken for a folder.
    std::string folder = path.str();
    if (!endsWithSeparator(folder)) {
        folder.push_back('/');
    }
    return folder;
}

void PathEditControl::browse()
{
    if (m_pOwner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        return;
    }
    const fileString old = mEditBox.getValue();
    wxWindow* owner = m_pOwner->getShownWindow();
    std::string chosen;
    bool confirmed = false;
    if (mMode == kChooseFile || mMode == kChooseFileWithPreview) {
        // The chooser takes the filter with commas, as the string table has it.
        std::string filter = getFilter();
        while (!filter.empty() && filter.back() == '\0') {
            filter.pop_back();
        }
        for (char& c : filter) {
            if (c == '\0') {
                c = ',';
            }
        }
        const auto chooser = mMode == kChooseFileWithPreview ? &choosePreviewFile : &chooseFile;
        confirmed = chooser(owner, kChooseFileOpen, chosen, getInitialFolder(old), getInitialFileName(old), -1,
                            getTitle(), filter);
    } else if (mMode == kChooseFolder) {
        chosen = getInitialFolder(old);
        confirmed = chooseFolder(owner, chosen, getTitle());
        if (confirmed && !chosen.empty() && !endsWithSeparator(chosen)) {
            chosen.push_back('/');
        }
    } else {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        if (wxWindow* field = mEditBox.getHandle()) {
            field->SetFocus();
        }
        return;
    }
    if (!confirmed) {
        if (wxWindow* field = mEditBox.getHandle()) {
            field->SetFocus();
        }
        return;
    }
    if (collapseWhitespace(old.str(), true) != collapseWhitespace(chosen, true)) {
        mEditBox.setValue(fileString(chosen));
        onPathChanged();
    }
}
