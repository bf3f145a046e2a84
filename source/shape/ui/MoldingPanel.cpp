#include "shape/ui/MoldingPanel.h"

#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "dialogs/moldingItem.h"
#include "dialogwidgets/urlItem.h"
#include "foundation/WebAddress.h"
#include "shell/AppPaths.h"
#include "shell/ServerSettings.h"

#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "materials/MaterialObject.h"
#include "model/lobject.h"
#include "shape/MoldingFromLibrary.h"
#include "shape/MoldingGeometry.h"
#include "shape/MoldingOwners.h"
#include "shape/moldingObject.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"

namespace {

constexpr int kRedirectPage = 2257;
constexpr int32_t kWebCaption = 107;
constexpr int32_t kPhoneCaption = 108;
constexpr int32_t kFaxCaption = 109;
constexpr int32_t kEmailCaption = 110;

} // namespace

namespace {

constexpr const char* kMoldingPanelSource = "source/moldingpanel";
constexpr int kListSelectionChanged = 3;
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

// The items that stand for the selected molding: usable only with one.
constexpr int32_t kSelectedMoldingItems[] = {9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011,
                                             9012, 9013, 9014, 9015, 9016, 9017};
// The size items a maker's cross-section fixes, and the width items a
// built-in cross-section (base, chair rail, crown, none) takes from its
// height.
constexpr int32_t kSizeItems[] = {9008, 9009, 9010, 9011};
constexpr int32_t kWidthItems[] = {9010, 9011};

} // namespace

MoldingPanel::MoldingPanel(modalDialog* owner)
    : dialogPanel(owner), mHeightControl(kLength, kLowest, kHighest), mWidthControl(kLength, kLowest, kHighest),
      mOffsetControl(kLength, kLowest, kHighest)
{
}

MoldingPanel::~MoldingPanel()
{
    if (mWorking != nullptr) {
        for (int32_t i = 0; i < mWorking->size(); ++i) {
            delete mWorking->getAt(i);
        }
    }
}

void MoldingPanel::buildPage(wxWindow* page)
{
    mBuilt = true;
    const wxSize edit = page->ConvertDialogToPixels(wxSize(60, 12));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(page, kProfileItem, "Molding:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(new wxChoice(page, kListItem, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(140, 12))), 1,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(new wxButton(page, kDeleteItem, "Delete"), 0, wxALIGN_CENTER_VERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 8);
    auto* library = new wxBoxSizer(wxHORIZONTAL);
    library->Add(new wxButton(page, kAddNewItem, "Add New..."), 0, wxRIGHT, 6);
    library->Add(new wxButton(page, kSelectItem, "Select..."));
    column->Add(library, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* group = new wxStaticBoxSizer(new wxStaticBox(page, kGroupItem, "Molding Specification"), wxVERTICAL);
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    const std::pair<int32_t, const char*> rows[] = {{9008, "Height:"}, {9010, "Width:"}, {9012, "Offset:"}};
    for (const auto& [label, text] : rows) {
        grid->Add(new wxStaticText(box, label, text), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(box, label + 1, wxEmptyString, wxDefaultPosition, edit));
    }
    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    sizes->Add(grid, 0, wxALL, 6);
    sizes->Add(new wxPanel(box, kPreviewItem, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(90, 60)),
                           wxBORDER_SIMPLE),
               1, wxEXPAND | wxALL, 6);
    group->Add(sizes, 0, wxEXPAND);
    auto* reference = new wxBoxSizer(wxHORIZONTAL);
    reference->Add(new wxRadioButton(box, kFromTopItem, "From Top", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                   wxRIGHT, 10);
    reference->Add(new wxRadioButton(box, kFromBottomItem, "From Bottom"));
    group->Add(reference, 0, wxALL, 6);
    auto* inside = new wxCheckBox(box, kInsideItem, "Inside:");
    inside->Hide();
    group->Add(inside);
    column->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    page->SetSizer(column);
}

int MoldingPanel::initPage(int page)
{
    const int shown = dialogPanel::initPage(page);
    if (!mBuilt) {
        return shown;
    }
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return shown;
    }
    // The edits are found on the page while they are bound.
    const int16_t current = owner->getCurrentPage();
    owner->modalDialog::setCurrentPage(page);
    mHeightControl.attach(owner, kHeightItem);
    mWidthControl.attach(owner, kWidthItem);
    mOffsetControl.attach(owner, kOffsetItem);
    if (mPreview == nullptr) {
        mPreview = std::make_unique<moldingItem>(owner, kPreviewItem, owner->getViewPtr());
    }
    owner->modalDialog::setCurrentPage(current);
    setItemVisible(kInsideItem, false);
    loadWorkingList();
    mSelected = moldingAt(0) != nullptr ? 0 : -1;
    fillList();
    showSelectedMolding();
    return shown;
}

void MoldingPanel::loadWorkingList()
{
    auto* sheet = dynamic_cast<attributesDlg*>(getOwner());
    if (sheet == nullptr || mWorking != nullptr) {
        return;
    }
    lobject* first = nullptr;
    std::unique_ptr<SparsePtrArray<moldingObject*>> firstList;
    mActive = true;
    for (lobject* object : sheet->getObjects()) {
        if (object == nullptr || !isMoldingOwner(*object)) {
            mActive = false;
            continue;
        }
        std::unique_ptr<SparsePtrArray<moldingObject*>> list = copyMoldingsOf(*object);
        if (first == nullptr) {
            first = object;
            firstList = std::move(list);
        } else if (!moldingObject::moldingListsMatch(firstList.get(), list.get())) {
            mActive = false;
        }
        if (list != nullptr) {
            list->deleteAll();
        }
    }
    if (first == nullptr) {
        mActive = false;
        return;
    }
    // An owner that keeps no list yet is edited on an empty one of its own.
    mWorking = firstList != nullptr ? std::move(firstList) : std::make_unique<SparsePtrArray<moldingObject*>>();
    mMoldings = mWorking->getSlots();
}

void MoldingPanel::fillList()
{
    modalDialog* owner = getOwner();
    const int page = getPage();
    owner->clearItemList(kListItem, page);
    std::vector<std::string> lines;
    if (mActive && mWorking != nullptr) {
        lines = moldingObject::listLines(*mWorking);
    }
    for (const std::string& line : lines) {
        owner->addItemString(kListItem, line, page);
    }
    if (mSelected >= 0 && size_t(mSelected) < lines.size()) {
        owner->setItemValue(kListItem, mSelected, page);
    }
    const bool any = !lines.empty();
    setItemEnabled(kProfileItem, any);
    setItemEnabled(kListItem, any);
}

void MoldingPanel::showSelectedMolding()
{
    modalDialog* owner = getOwner();
    const int page = getPage();
    moldingObject* molding = mActive ? moldingAt(mSelected) : nullptr;
    if (molding != nullptr) {
        mHeightControl.setValue(molding->getHeight());
        mWidthControl.setValue(molding->getProjection());
        mOffsetControl.setValue(molding->getElevation());
        owner->setItemValue(kFromTopItem, molding->getElevationReference() == 0, page);
        owner->setItemValue(kFromBottomItem, molding->getElevationReference() == 1, page);
    } else {
        for (const int32_t id : {kHeightItem, kWidthItem, kOffsetItem}) {
            owner->setItemString(id, " ", page);
        }
        owner->setItemValue(kFromTopItem, false, page);
        owner->setItemValue(kFromBottomItem, false, page);
    }
    if (mPreview != nullptr) {
        mPreview->setProfile(molding != nullptr ? molding->getProfileSource() : nullptr);
    }
    enableForSelection(molding);
}

void MoldingPanel::enableForSelection(const moldingObject* molding)
{
    setItemEnabled(kAddNewItem, mActive && mWorking != nullptr);
    for (const int32_t id : kSelectedMoldingItems) {
        setItemEnabled(id, molding != nullptr);
    }
    if (molding == nullptr) {
        return;
    }
    const lobject* geometry = molding->getProfileSource();
    if (geometry != nullptr && geometry->getManufacturerFlag()) {
        for (const int32_t id : kSizeItems) {
            setItemEnabled(id, false);
        }
    } else if (geometry == nullptr && molding->getIndex() <= moldingObject::kCrownMolding) {
        for (const int32_t id : kWidthItems) {
            setItemEnabled(id, false);
        }
    }
}

void MoldingPanel::deleteSelected()
{
    if (!mActive || mWorking == nullptr || moldingAt(mSelected) == nullptr) {
        return;
    }
    mSelected = moldingObject::deleteFromList(*mWorking, mSelected);
    mMoldings = mWorking->getSlots();
    fillList();
    showSelectedMolding();
    refresh();
}

void MoldingPanel::takeValue(int32_t itemId)
{
    moldingObject* molding = mActive ? moldingAt(mSelected) : nullptr;
    if (molding == nullptr) {
        return;
    }
    switch (itemId) {
    case kHeightItem:
        if (!mHeightControl.isNoChange()) {
            molding->setHeight(mHeightControl.getValue());
        }
        break;
    case kWidthItem:
        if (!mWidthControl.isNoChange()) {
            molding->setProjection(mWidthControl.getValue());
        }
        break;
    case kOffsetItem:
        if (!mOffsetControl.isNoChange()) {
            molding->setElevation(mOffsetControl.getValue());
        }
        break;
    default:
        return;
    }
    refresh();
}

int MoldingPanel::onCommand(int32_t itemId, uint32_t command, wxWindow* control)
{
    if (mBuilt && itemId == kListItem && getControlNotification(command) == kListSelectionChanged) {
        mSelected = getOwner()->getItemValue(kListItem, getPage());
        showSelectedMolding();
        refresh();
        return 1;
    }
    return dialogPanel::onCommand(itemId, command, control);
}

void MoldingPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (mBuilt) {
        takeValue(itemId);
    }
}

void MoldingPanel::itemClicked(int32_t itemId, wxWindow*)
{
    if (!mBuilt) {
        return;
    }
    if (itemId == kDeleteItem) {
        deleteSelected();
        return;
    }
    if (itemId == kAddNewItem || itemId == kSelectItem) {
        chooseFromLibrary(itemId);
        return;
    }
    moldingObject* molding = mActive ? moldingAt(mSelected) : nullptr;
    if (molding != nullptr && (itemId == kFromTopItem || itemId == kFromBottomItem)) {
        molding->setElevationReference(itemId == kFromTopItem ? 0 : 1);
        refresh();
    }
}

bool MoldingPanel::validate()
{
    // An entry still being typed counts as taken.
    if (mBuilt) {
        for (const int32_t id : {kHeightItem, kWidthItem, kOffsetItem}) {
            takeValue(id);
        }
    }
    return true;
}

void MoldingPanel::apply()
{
    auto* sheet = dynamic_cast<attributesDlg*>(getOwner());
    if (!mActive || mWorking == nullptr || sheet == nullptr) {
        return;
    }
    for (lobject* object : sheet->getObjects()) {
        if (object != nullptr) {
            // Each owner keeps a copy of its own.
            setMoldingsOf(*object, mWorking.get());
        }
    }
}

void MoldingPanel::chooseFromLibrary(int32_t button)
{
    if (!mActive) {
        return;
    }
    if (mWorking == nullptr) {
        getMessagingSystem().assertionFailed(kMoldingPanelSource, __LINE__, -1, "moldings");
        return;
    }
    modalDialog* dialog = getOwner();
    if (dialog == nullptr) {
        getMessagingSystem().assertionFailed(kMoldingPanelSource, __LINE__, -1, "getDialog()");
        return;
    }
    mPendingButton = button;
    // The chooser opens where the selected molding came from in the
    // library, or on the moldings for a new one.
    const moldingObject* selected = moldingAt(mSelected);
    const std::unique_ptr<moldingObject> probe(selected != nullptr ? static_cast<moldingObject*>(selected->clone())
                                                                   : new moldingObject());
    libraryManager& library = libraryManager::getInstance();
    if (!library.chooseLibraryItem(dialog, *probe)) {
        return;
    }
    const std::shared_ptr<libObjectElement> element = library.getChosenElement();
    takeChosen(element != nullptr ? element->getObject().get() : nullptr,
               element != nullptr ? element->getName() : std::string());
}

bool MoldingPanel::takeChosen(const lobject* chosen, const std::string& elementName)
{
    if (!mActive || mWorking == nullptr) {
        return false;
    }
    std::unique_ptr<moldingObject> molding = moldingFromLibraryElement(chosen);
    if (molding == nullptr) {
        getMessagingSystem().report(kMoldingPanelSource, __LINE__, kInformation, kNoMoldingChosenMessage, nullptr, {});
        return false;
    }
    lobject* geometry = molding->getProfileSource();
    if (auto* section = dynamic_cast<MoldingGeometry*>(geometry); section != nullptr && section->getName().empty()) {
        section->setName(elementName);
    }
    // The cross-section's materials join the dialog's document.
    if (Document* document = getOwner()->getDocPtr(); document != nullptr && geometry != nullptr) {
        if (document->getGenInfo() == nullptr) {
            getMessagingSystem().assertionFailed(kMoldingPanelSource, __LINE__, -1, "doc.getGenInfo()");
        } else if (MaterialObject* materials = geometry->getMaterialObject()) {
            materials->registerMaterials(*document->getGenInfo());
        }
    }
    if (mPendingButton == kSelectItem && moldingAt(mSelected) != nullptr) {
        delete mWorking->getAt(mSelected);
        mWorking->setAt(mSelected, nullptr);
    }
    // The first free slot: the one just emptied after "Select...", the end
    // of the list after "Add New...".
    const int32_t slot = mWorking->getFirstFree();
    mWorking->setAt(slot, molding.release());
    mMoldings = mWorking->getSlots();
    mSelected = slot;
    // A further choice replaces the molding just added.
    mPendingButton = kSelectItem;
    fillList();
    showSelectedMolding();
    refresh();
    return true;
}

const std::string& MoldingPanel::getTitle() const
{
    static const std::string title = loadResourceString(2218);
    return title;
}

void MoldingPanel::enableControls(bool enabled)
{
    mEnabled = enabled;
    for (const int32_t id : kSharedItems) {
        setItemEnabled(id, enabled);
    }
}

void MoldingPanel::refresh()
{
    showList();
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return;
    }
    owner->drawObjectPreview(owner->getCurrentPage());
    if (auto* sheet = dynamic_cast<attributesDlg*>(owner)) {
        sheet->setMaterialsChanged();
    }
}

moldingObject* MoldingPanel::moldingAt(int32_t index) const
{
    return index >= 0 && size_t(index) < mMoldings.size() ? mMoldings[size_t(index)] : nullptr;
}

ManufacturerPanel::ManufacturerPanel(modalDialog* owner, const std::vector<lobject*>& objects)
    : dialogPanel(owner), mObjects(objects)
{
    // Objects without a reference count as naming none.
    std::set<int32_t> ids;
    for (const lobject* object : mObjects) {
        ids.insert(object != nullptr ? object->getManufacturerRefOrDefault().getId() : ManufacturerRef::kNone);
    }
    if (ids.size() == 1 && ManufacturerTable::instance().contains(*ids.begin())) {
        mManufacturerId = *ids.begin();
    }
}

ManufacturerPanel::~ManufacturerPanel() = default;

std::string ManufacturerPanel::getLinkAddress() const
{
    const std::string& address = ManufacturerTable::instance().getRecord(mManufacturerId).webAddress;
    if (address.empty()) {
        return {};
    }
    return getMakerWebAddress(loadResourceString(kRedirectPage)) + percentEncode(address);
}

void ManufacturerPanel::buildPage(wxWindow* page)
{
    // The layout in dialog units: the name across the top, the four rows of
    // captions and texts, and the logo below them.
    const auto at = [page](int x, int y) { return page->ConvertDialogToPixels(wxPoint(x, y)); };
    const wxSize textSize = page->ConvertDialogToPixels(wxSize(156, 8));
    const wxSize captionSize = page->ConvertDialogToPixels(wxSize(32, 8));
    new wxStaticText(page, kNameItem, wxEmptyString, at(46, 16), textSize, wxST_NO_AUTORESIZE);
    struct Row {
        int caption;
        const char* label;
        int32_t item;
        int y;
    } const rows[] = {{kWebCaption, "Web:", kWebItem, 30},
                      {kPhoneCaption, "Phone:", kPhoneItem, 42},
                      {kFaxCaption, "Fax:", kFaxItem, 54},
                      {kEmailCaption, "Email:", kEmailItem, 66}};
    for (const Row& row : rows) {
        new wxStaticText(page, row.caption, row.label, at(14, row.y), captionSize);
        new wxStaticText(page, row.item, wxEmptyString, at(46, row.y), textSize, wxST_NO_AUTORESIZE);
    }
    new wxStaticBitmap(page, kLogoItem, wxBitmap(), at(46, 80));
}

int ManufacturerPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return page;
    }
    const ManufacturerRecord& record = ManufacturerTable::instance().getRecord(mManufacturerId);
    owner->setItemString(kNameItem, record.name, page);
    if (wxWindow* name = owner->getItemHandle(kNameItem, page)) {
        wxFont font = name->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        name->SetFont(font);
    }
    owner->setItemString(kWebItem, record.webAddress, page);
    mLink = std::make_unique<urlItem>(owner, kWebItem);
    mLink->setUrl(getLinkAddress());
    setItemEnabled(kWebItem, !record.webAddress.empty());
    owner->setItemString(kPhoneItem, record.phone, page);
    owner->setItemString(kFaxItem, record.fax, page);
    owner->setItemString(kEmailItem, record.email.empty() ? std::string(" ") : record.email, page);
    if (auto* logo = dynamic_cast<wxStaticBitmap*>(owner->getItemHandle(kLogoItem, page)); logo != nullptr) {
        // A logo the program does not hold leaves the place empty.
        wxImage picture;
        const std::string path = (std::filesystem::path(getImageFolder()) / record.logoBitmap).string();
        std::error_code error;
        if (!record.logoBitmap.empty() && std::filesystem::is_regular_file(path, error)) {
            wxLogNull quiet;
            if (picture.LoadFile(wxString::FromUTF8(path)) && picture.IsOk()) {
                logo->SetBitmap(wxBitmap(picture));
            }
        }
    }
    return page;
}

const std::string& ManufacturerPanel::getTitle() const
{
    static const std::string title = loadResourceString(2224);
    return title;
}
