#include "symbols/dlgPartLib.h"

#include <utility>

#include <wx/ctrlsub.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "document/Document.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/LibrarySearch.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "materials/MaterialObject.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "symbols/SymbolLink.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// The chooser's own window ids.
constexpr int16_t kPartChoiceDialogId = 1190;
// The entry that opens the library ("Library"), and the symbol mode of a
// library symbol.
constexpr int kLibraryText = 8127;
constexpr int16_t kLibrarySymbolMode = 2;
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
    : mObject(&object), mKind(kind), mSelection(std::move(selection)), mDialog(dialog), mPreviewId(previewId),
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
            while (!title.empty() && title.back() == '.') {
                title.pop_back();
            }
        }
    }
    // A library that holds symbols of the kind's category is offered after
    // the extra choices.
    std::vector<std::string> entries = mExtras;
    const auto libraryEntry = static_cast<int32_t>(entries.size());
    if (libraryHoldsKind()) {
        entries.push_back(loadResourceString(kLibraryText));
    }
    const int32_t picked = runPartChoiceDialog(mDialog, title, entries);
    if (picked < 0 || picked >= static_cast<int32_t>(entries.size())) {
        return false;
    }
    std::unique_ptr<baseSymbol> symbol;
    if (picked == libraryEntry) {
        symbol = symbolFromLibrary();
        if (symbol == nullptr) {
            return false;
        }
    }
    SymbolLink* link = partLink(*mObject, mKind);
    if (!mTaken) {
        // What the object had is kept aside until the dialog decides.
        mTaken = true;
        if (link != nullptr) {
            mReplaced.reset(link->releaseTarget());
        }
    } else if (link != nullptr) {
        link->setTarget(nullptr);
    }
    if (symbol != nullptr) {
        if (link != nullptr) {
            link->setTarget(symbol.release());
        }
        setPartMode(*mObject, mKind, kLibrarySymbolMode);
    } else {
        setPartMode(*mObject, mKind, static_cast<int16_t>(picked));
    }
    mChoice = picked;
    return true;
}

void dlgPartLib::restore()
{
    if (!mTaken) {
        return;
    }
    if (SymbolLink* link = partLink(*mObject, mKind)) {
        link->setTarget(mReplaced.release());
    }
    mReplaced.reset();
    setPartMode(*mObject, mKind, mOriginalMode);
    mTaken = false;
    mChoice = -1;
}

void dlgPartLib::keep()
{
    mReplaced.reset();
    mTaken = false;
    mOriginalMode = partMode(*mObject, mKind);
}

void dlgPartLib::applyTo(lobject& other) const
{
    if (&other == mObject || mChoice < 0) {
        return;
    }
    SymbolLink* from = partLink(*mObject, mKind);
    SymbolLink* to = partLink(other, mKind);
    if (to != nullptr) {
        to->setTarget(from != nullptr && from->getTarget() != nullptr ? SymbolLink::cloneTarget(*from->getTarget())
                                                                      : nullptr);
    }
    setPartMode(other, mKind, partMode(*mObject, mKind));
}

// --- The combo form ------------------------------------------------------------------

namespace {

constexpr const char* kPartLibSource = "dlgPartLib";
constexpr int kPartNoChangeText = 8068;
constexpr int kNoUsableSymbol = 272032116;
// The library category of a railing's baluster, newel and panel symbols.
constexpr int32_t kRailingSymbolCategory = 15;

dlgPartLib::LibraryPick& libraryPick()
{
    static dlgPartLib::LibraryPick pick;
    return pick;
}

// The library browser on the probe; the element the user took, null after
// Cancel.
std::shared_ptr<libObjectElement> pickFromLibraryBrowser(coreWindow* owner, const baseSymbol& probe)
{
    libraryManager& manager = libraryManager::getInstance();
    if (!manager.chooseLibraryItem(owner, probe)) {
        return nullptr;
    }
    return manager.getChosenElement();
}

} // namespace

dlgPartLib::LibraryPick dlgPartLib::setLibraryPick(LibraryPick pick)
{
    return std::exchange(libraryPick(), std::move(pick));
}

int32_t dlgPartLib::libraryCategory() const
{
    return mKind >= 0 && mKind <= 2 ? kRailingSymbolCategory : -1;
}

bool dlgPartLib::libraryHoldsKind() const
{
    const int32_t category = libraryCategory();
    if (category < 0 || !LibraryDatabaseManager::exists()) {
        return false;
    }
    std::vector<ElementQueryRow> rows;
    LibraryDatabaseManager::getInstance().search(LibrarySearchCriteria::fromTypeMask(1u << category, 1), rows);
    return !rows.empty();
}

std::unique_ptr<baseSymbol> dlgPartLib::symbolFromLibrary() const
{
    if (mDialog == nullptr) {
        getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "dlgOwner != NULL");
        return nullptr;
    }
    // The library opens on the kind's category.
    Document* document = mDialog->getDocPtr();
    baseSymbol probe(document);
    probe.setSymbolKind(libraryCategory());
    const LibraryPick& pick = libraryPick();
    const std::shared_ptr<libObjectElement> element = pick ? pick(mDialog, probe) : pickFromLibraryBrowser(mDialog, probe);
    if (element == nullptr) {
        return nullptr;
    }
    const auto* chosen = dynamic_cast<const baseSymbol*>(element->getObject().get());
    if (chosen == nullptr) {
        getMessagingSystem().report(kPartLibSource, __LINE__, kInformation, kNoUsableSymbol);
        return nullptr;
    }
    std::unique_ptr<baseSymbol> symbol(chosen->clone(true, document));
    // A symbol of another category is no part of this kind: it is dropped.
    if (symbol->getSymbolKind() != libraryCategory()) {
        return nullptr;
    }
    if (document != nullptr && document->getGenInfo() != nullptr) {
        if (MaterialObject* materials = symbol->getMaterialObject()) {
            materials->registerMaterials(*document->getGenInfo());
        }
    }
    if (!symbol->hasInsertOffset()) {
        symbol->setInsertOffset(symbol->getAnchorPoint());
    }
    return symbol;
}

dlgPartLib::dlgPartLib(lobject* owner, int32_t part, std::vector<lobject*> selection, modalDialog* dialog,
                       int32_t combo, int32_t libraryButton, bool allowDefault, std::vector<std::string> choiceTexts,
                       int32_t firstChoice, bool hasLibraryEntry)
    : mObject(owner), mKind(part), mSelection(std::move(selection)), mDialog(dialog), mPreviewId(-1),
      mButtonId(libraryButton), mOwner(owner), mPart(part), mCombo(combo), mLibraryButton(libraryButton),
      mAllowDefault(allowDefault), mFirstChoice(firstChoice), mHasLibraryEntry(hasLibraryEntry),
      mChoiceTexts(std::move(choiceTexts))
{
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "obj != NULL");
        return;
    }
    if (dialog == nullptr) {
        getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "ownerArg != NULL");
    }
    mCurrent = owner->getPartChoice(part);
    mSavedStyle = owner->getPartStyle(part);
    mChoiceCount = owner->getPartChoiceCount(part);
    mCategories = owner->getPartLibraryCategories(part);
    mRequiredKind = owner->getPartSymbolKind(part);
    mInitialSymbol = owner->getSymbol(part);
    if (mSelection.size() >= 2) {
        bool choicesDiffer = false;
        for (const lobject* other : mSelection) {
            if (other != nullptr && other->getPartChoice(part) != mCurrent) {
                choicesDiffer = true;
            }
        }
        bool symbolsDiffer = false;
        const baseSymbol* previous = nullptr;
        bool first = true;
        for (const lobject* other : mSelection) {
            if (other == nullptr) {
                continue;
            }
            const baseSymbol* symbol = other->getSymbol(part);
            if (!first) {
                const bool same = (symbol == nullptr && previous == nullptr) ||
                                  (symbol != nullptr && previous != nullptr && *symbol == *previous);
                symbolsDiffer = symbolsDiffer || !same;
            }
            previous = symbol;
            first = false;
        }
        if (choicesDiffer) {
            mCurrent = -1;
            mVaries = 1;
        } else if (!symbolsDiffer) {
            // The owner shows the symbol they share, as its own copy (in the
            // symbol's document, whose tables may hold its mesh); the one it
            // had waits in the initial symbol.
            auto* common = previous != nullptr ? static_cast<baseSymbol*>(SymbolLink::cloneTarget(*previous)) : nullptr;
            owner->setSymbol(part, common, true);
        } else {
            owner->setSymbol(part, nullptr, true);
            mCurrent = -1;
            mVaries = 1;
        }
    }
    fillBox();
}

void dlgPartLib::fillBox()
{
    auto* box = mDialog != nullptr ? dynamic_cast<wxItemContainer*>(mDialog->getItemHandle(mCombo)) : nullptr;
    if (box == nullptr) {
        return;
    }
    box->Clear();
    if (mVaries != 0) {
        box->Append(wxString::FromUTF8(loadResourceString(kPartNoChangeText)));
    }
    for (int32_t i = mFirstChoice; i < mChoiceCount; ++i) {
        const auto index = static_cast<size_t>(i);
        box->Append(wxString::FromUTF8(index < mChoiceTexts.size() ? mChoiceTexts[index] : std::string()));
    }
    if (mHasLibraryEntry) {
        const bool libraryCurrent = mInitialSymbol != nullptr && mCurrent == mChoiceCount;
        box->Append(wxString::FromUTF8(libraryCurrent ? mInitialSymbol->getSymbolName() : loadResourceString(kLibraryText)));
    } else if (mLibraryButton >= 0) {
        mDialog->hideItem(mLibraryButton);
    }
    selectPosition(mCurrent < 0 ? 0 : positionOf(mCurrent));
}

void dlgPartLib::selectPosition(int32_t position)
{
    if (auto* box = mDialog != nullptr ? dynamic_cast<wxItemContainer*>(mDialog->getItemHandle(mCombo)) : nullptr) {
        if (position >= 0 && position < static_cast<int32_t>(box->GetCount())) {
            box->SetSelection(position);
        }
    }
}

int32_t dlgPartLib::selectedPosition() const
{
    auto* box = mDialog != nullptr ? dynamic_cast<wxItemContainer*>(mDialog->getItemHandle(mCombo)) : nullptr;
    return box != nullptr ? box->GetSelection() : -1;
}

void dlgPartLib::showLibraryEntry(const baseSymbol* symbol)
{
    if (!mHasLibraryEntry) {
        return;
    }
    auto* box = mDialog != nullptr ? dynamic_cast<wxItemContainer*>(mDialog->getItemHandle(mCombo)) : nullptr;
    if (box == nullptr) {
        return;
    }
    const wxString text = wxString::FromUTF8(symbol != nullptr ? symbol->getSymbolName() : loadResourceString(kLibraryText));
    const auto position = static_cast<unsigned>(libraryPosition());
    if (position < box->GetCount()) {
        box->SetString(position, text);
    } else {
        box->Append(text);
    }
}

void dlgPartLib::markMaterialsChanged()
{
    if (auto* sheet = dynamic_cast<attributesDlg*>(mDialog)) {
        sheet->setMaterialsChanged();
    }
}

int dlgPartLib::onSelectionChanged()
{
    if (mDialog == nullptr) {
        getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "dlgOwner != NULL");
        return 0;
    }
    if (mOwner == nullptr) {
        return 0;
    }
    const int32_t choice = selectedPosition() - mVaries + mFirstChoice;
    markMaterialsChanged();
    if (mHasLibraryEntry && choice == mChoiceCount) {
        // The library entry only opens the library; the box shows the
        // current choice until a symbol is taken.
        selectPosition(mCurrent < 0 ? 0 : positionOf(mCurrent));
        if (wxWindow* button = mDialog->getItemHandle(mLibraryButton)) {
            wxCommandEvent click(wxEVT_BUTTON, mLibraryButton);
            click.SetEventObject(button);
            wxPostEvent(button, click);
        }
        return 2;
    }
    if (choice < 0 || choice > mChoiceCount) {
        // "No Change" again.
        return 0;
    }
    if (choice == 0 && mAllowDefault) {
        if (mOwner->getSymbol(mPart) == mInitialSymbol) {
            mOwner->setSymbol(mPart, nullptr, true);
        }
        mOwner->setPartToDefault(mPart);
        mCurrent = mOwner->getPartChoice(mPart);
        if (mCurrent == mChoiceCount) {
            if (const baseSymbol* symbol = mOwner->getSymbol(mPart)) {
                showLibraryEntry(symbol);
            } else if (auto* box = dynamic_cast<wxItemContainer*>(mDialog->getItemHandle(mCombo));
                       box != nullptr && static_cast<unsigned>(libraryPosition()) < box->GetCount()) {
                box->Delete(static_cast<unsigned>(libraryPosition()));
            }
        } else {
            showLibraryEntry(nullptr);
        }
        return 1;
    }
    const baseSymbol* symbol = mOwner->getSymbol(mPart);
    mOwner->setPartChoice(mPart, choice);
    mOwner->setSymbol(mPart, nullptr, symbol == mInitialSymbol);
    const int32_t old = mCurrent;
    mCurrent = choice;
    showLibraryEntry(nullptr);
    return choice != old ? 1 : 0;
}

int dlgPartLib::chooseFromLibrary()
{
    if (!mHasLibraryEntry || mOwner == nullptr) {
        return 0;
    }
    if (mDialog == nullptr) {
        getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "dlgOwner != NULL");
        return 0;
    }
    markMaterialsChanged();
    // A dialog may edit objects outside any document (the library's own).
    Document* document = mDialog->getDocPtr();
    const baseSymbol* present = mOwner->getSymbol(mPart);
    std::unique_ptr<baseSymbol> probe(present != nullptr ? present->clone(true, document) : new baseSymbol(document));
    probe->setSymbolKind(primaryLibraryCategory(static_cast<uint32_t>(mCategories)));
    if (mDialog->GetHandle() == nullptr && !mDialog->IsShown()) {
        throw VixException(kPartLibSource, __LINE__, 272000004, "thisWindow");
    }
    const LibraryPick& pick = libraryPick();
    const std::shared_ptr<libObjectElement> element = pick ? pick(mDialog, *probe) : pickFromLibraryBrowser(mDialog, *probe);
    if (element == nullptr) {
        return 0;
    }
    const auto* chosen = dynamic_cast<const baseSymbol*>(element->getObject().get());
    if (chosen == nullptr) {
        getMessagingSystem().report(kPartLibSource, __LINE__, kInformation, kNoUsableSymbol);
        return 0;
    }
    std::unique_ptr<baseSymbol> symbol(chosen->clone(true, document));
    if (document != nullptr && document->getGenInfo() != nullptr) {
        if (MaterialObject* materials = symbol->getMaterialObject()) {
            materials->registerMaterials(*document->getGenInfo());
        }
    }
    if (!symbol->hasInsertOffset()) {
        symbol->setInsertOffset(symbol->getAnchorPoint());
    }
    if (symbol->getSymbolKind() != mRequiredKind) {
        return 1;
    }
    const bool keep = mOwner->getSymbol(mPart) == mInitialSymbol;
    baseSymbol* taken = symbol.release();
    mOwner->setSymbol(mPart, taken, keep);
    mOwner->setPartChoice(mPart, mChoiceCount);
    mCurrent = mChoiceCount;
    showLibraryEntry(taken);
    selectPosition(libraryPosition());
    return 2;
}

int32_t dlgPartLib::applyTo(lobject* object)
{
    if (mOwner == nullptr) {
        return mCurrent;
    }
    if (mInitialSymbol != nullptr && mOwner->getSymbol(mPart) != mInitialSymbol) {
        delete mInitialSymbol;
        mInitialSymbol = nullptr;
    }
    if (mCurrent >= 0) {
        if (object == nullptr) {
            getMessagingSystem().assertionFailed(kPartLibSource, __LINE__, -1, "scanItem != NULL");
            return mCurrent;
        }
        object->setPartChoice(mPart, mCurrent);
        const baseSymbol* own = mOwner->getSymbol(mPart);
        const baseSymbol* theirs = object->getSymbol(mPart);
        const bool same = (own == nullptr && theirs == nullptr) || (own != nullptr && theirs != nullptr && *own == *theirs);
        if (!same) {
            object->setSymbol(mPart, nullptr);
            if (own != nullptr) {
                object->setSymbol(mPart, static_cast<baseSymbol*>(SymbolLink::cloneTarget(*own)));
            }
        }
    }
    return mCurrent;
}

void dlgPartLib::cancel()
{
    if (mOwner == nullptr) {
        return;
    }
    mOwner->setPartStyle(mPart, mSavedStyle);
    if (mOwner->getSymbol(mPart) != mInitialSymbol) {
        mOwner->setSymbol(mPart, mInitialSymbol, false);
    }
    mInitialSymbol = mOwner->getSymbol(mPart);
}

void dlgPartLib::commit()
{
    if (mOwner == nullptr) {
        return;
    }
    if (mInitialSymbol != nullptr && mOwner->getSymbol(mPart) != mInitialSymbol) {
        delete mInitialSymbol;
    }
    mInitialSymbol = mOwner->getSymbol(mPart);
    if (mOwner->partUsesBuiltInChoice(mPart) && mOwner->getSymbol(mPart) != nullptr) {
        mOwner->setSymbol(mPart, nullptr);
        mInitialSymbol = nullptr;
    }
}
