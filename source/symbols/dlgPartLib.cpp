/*
 * Runs a modal list of text choices and puts the picked row onto one part of a wall as its symbol
 * mode, leaving that part's symbol link empty. The first choose() sets the old symbol aside;
 * restore() then gives it back or keep() frees it, and either one makes the next choose() set a
 * symbol aside afresh. applyTo() copies the current link and mode to another object, and does so
 * only while a choice stands. Three small helpers do the wall access and do nothing for objects
 * that are not walls or for kinds outside 0 to 2.
 */
#include "symbols/dlgPartLib.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/modalDialog.h"
#include "model/lobject.h"
#include "symbols/SymbolLink.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// The chooser's own window ids.
constexpr int16_t kPartChoiceDialogId = 1190;
constexpr int32_t kPartChoiceList = 100;

class partChoiceDlg : public modalDialog {
public:
    partChoiceDlg(modalDialog* owner, std::string title, std::vector<std::string> entries)
        : modalDialog(owner != nullptr ? owner->getViewPtr() : nullptr, owner, kPartChoiceDialogId, kDialogBox),
          mTitle(std::move(title)), mEntries(std::move(entries))
    {
    }

    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* list = new wxListBox(window, kPartChoiceList, wxDefaultPosition, window->ConvertDialogToPixels(wxSize(120, 80)));
        for (const std::string& entry : mEntries) {
            list->Append(wxString::FromUTF8(entry));
        }
        // The pick is stored before EndModal because picked() is read only after doModal() has
        // returned.
        list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            mPicked = pickedEntry();
            EndModal(IDOK);
        });
        column->Add(list, 1, wxEXPAND | wxALL, 6);
        addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
        window->SetSizer(column);
    }
    void initDialog(long) override { SetTitle(wxString::FromUTF8(mTitle)); }
    void applyPage(int) override { mPicked = pickedEntry(); }
    std::string getPageTitle(int page) const override { return page == 0 ? mTitle : " "; }
    bool ownerlessOK() const override { return true; }

    int32_t picked() const { return mPicked; }

private:
    int32_t pickedEntry() const
    {
        auto* list = dynamic_cast<wxListBox*>(getItemHandle(kPartChoiceList, 0));
        // GetSelection answers wxNOT_FOUND, which is -1, when no row is selected, so a missing
        // list and an empty selection look the same to the caller.
        return list != nullptr ? list->GetSelection() : -1;
    }

    std::string mTitle;
    std::vector<std::string> mEntries;
    int32_t mPicked = -1;
};

// The object's link of a symbol kind, where it keeps one.
SymbolLink* partLink(lobject& object, int32_t kind)
{
    auto* wall = dynamic_cast<Wall*>(&object);
    return wall != nullptr && kind >= 0 && kind <= 2 ? wall->getSymbolLink(kind) : nullptr;
}

int16_t partMode(const lobject& object, int32_t kind)
{
    const auto* wall = dynamic_cast<const Wall*>(&object);
    // Mode 0 is also the answer for an object that is not a wall, so it does not prove that the
    // object has such a part.
    return wall != nullptr && kind >= 0 && kind <= 2 ? wall->getSymbolMode(kind) : 0;
}

void setPartMode(lobject& object, int32_t kind, int16_t mode)
{
    if (auto* wall = dynamic_cast<Wall*>(&object); wall != nullptr && kind >= 0 && kind <= 2) {
        wall->setSymbolMode(kind, mode);
    }
}

} // namespace

int32_t runPartChoiceDialog(modalDialog* owner, const std::string& title, const std::vector<std::string>& entries)
{
    partChoiceDlg dialog(owner, title, entries);
    return dialog.doModal() > 0 ? dialog.picked() : -1;
}

dlgPartLib::dlgPartLib(lobject& object, int32_t kind, std::vector<lobject*> selection, modalDialog* dialog,
                       int32_t previewId, int32_t buttonId, std::vector<std::string> extraChoices)
    : mObject(object), mKind(kind), mSelection(std::move(selection)), mDialog(dialog), mPreviewId(previewId),
      mButtonId(buttonId), mExtras(std::move(extraChoices)), mOriginalMode(partMode(object, kind))
{
}

dlgPartLib::~dlgPartLib() = default;

bool dlgPartLib::choose()
{
    // The chooser is called what its button says, without the dots.
    std::string title = "Library";
    if (mDialog != nullptr) {
        if (wxWindow* button = mDialog->FindWindow(mButtonId)) {
            title = button->GetLabel().utf8_string();
            // A label of "Library..." gives the title "Library".
            while (!title.empty() && title.back() == '.') {
                title.pop_back();
            }
        }
    }
    const int32_t picked = runPartChoiceDialog(mDialog, title, mExtras);
    // Leaving here changes neither the object nor mTaken, so cancelling a second chooser keeps the
    // earlier choice.
    if (picked < 0 || picked >= static_cast<int32_t>(mExtras.size())) {
        return false;
    }
    SymbolLink* link = partLink(mObject, mKind);
    if (!mTaken) {
        // What the object had is kept aside until the dialog decides.
        mTaken = true;
        // mTaken is set even when there was no symbol to take, so that a later pick cannot mistake
        // its own state for the original one.
        if (link != nullptr) {
            mReplaced.reset(link->releaseTarget());
        }
    } else if (link != nullptr) {
        // From the second pick on, mReplaced already holds the first symbol and must not be
        // overwritten; the link is just emptied.
        link->setTarget(nullptr);
    }
    setPartMode(mObject, mKind, static_cast<int16_t>(picked));
    mChoice = picked;
    return true;
}

void dlgPartLib::restore()
{
    if (!mTaken) {
        return;
    }
    if (SymbolLink* link = partLink(mObject, mKind)) {
        // release() empties mReplaced, so the reset below frees the symbol only when there was no
        // link to give it back to.
        link->setTarget(mReplaced.release());
    }
    mReplaced.reset();
    setPartMode(mObject, mKind, mOriginalMode);
    mTaken = false;
    mChoice = -1;
}

void dlgPartLib::keep()
{
    mReplaced.reset();
    mTaken = false;
    // The kept mode becomes the new starting point: after another choose(), restore() returns to
    // it. mChoice is left alone so that applyTo() still works after keep().
    mOriginalMode = partMode(mObject, mKind);
}

void dlgPartLib::applyTo(lobject& other) const
{
    // mChoice is negative before the first pick and again after restore(), and then there is
    // nothing to pass on.
    if (&other == &mObject || mChoice < 0) {
        return;
    }
    SymbolLink* from = partLink(mObject, mKind);
    SymbolLink* to = partLink(other, mKind);
    if (to != nullptr) {
        // The other object gets a clone of its own rather than sharing the target; an empty source
        // link empties the other link too.
        to->setTarget(from != nullptr && from->getTarget() != nullptr ? from->getTarget()->clone() : nullptr);
    }
    setPartMode(other, mKind, partMode(mObject, mKind));
}
