#include "materials/ui/materialSelectDialog.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/SampleBitmap.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "library/FloatingLibraryDialog.h"
#include "materials/matDesc.h"
#include "materials/ui/materialEditDialog.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/fileString.h"

namespace {

constexpr int kMaterialSelectDialogNoChangeText = 2851;
constexpr int kMaterialSelectDialogNoMaterialText = 2827;
constexpr int kMaterialSelectDialogUseDefaultText = 2852;
constexpr int kNameColumnText = 8761;
constexpr int kInUseColumnText = 8762;
constexpr int kCannotCreateText = 2840;
constexpr int kNewCaption = 2841;
constexpr int kCopyCaption = 2842;
constexpr int kInUseText = 2843;
constexpr int kDeleteCaption = 2844;
constexpr int kCopyOfText = 2847;
constexpr int kInUseColumnWidth = 50;
constexpr uint32_t kSampleBackground = 0x00F0F0F0;

// Where the last select dialog stood, for the next one.
std::optional<wxRect> gSelectDialogRect;

std::string loweredInMaterialSelectDialog(const std::string& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The window of the material sample: it paints the dialog's current
// material, and a double click edits it.
class MaterialSample : public wxWindow {
public:
    MaterialSample(wxWindow* parent, int32_t id, const wxSize& size, std::function<void(wxWindow&)> paint)
        : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_SIMPLE), mPaint(std::move(paint))
    {
        SetMinSize(size);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { mPaint(*this); });
    }

private:
    std::function<void(wxWindow&)> mPaint;
};

} // namespace

MaterialList::MaterialList(wxWindow* parent, int32_t id, const wxPoint& position, const wxSize& size)
    : wxListCtrl(parent, id, position, size, wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl")
{
    InsertColumn(0, wxString::FromUTF8(loadResourceString(kNameColumnText)), wxLIST_FORMAT_LEFT);
    InsertColumn(1, wxString::FromUTF8(loadResourceString(kInUseColumnText)), wxLIST_FORMAT_CENTRE);
}

// --- Running -------------------------------------------------------------------------------

int16_t materialSelectDialog::selectMaterial(TovelView* view, coreWindow* owner, int16_t current, int16_t* chosen,
                                             bool showNoChange, bool showNoMaterial, int showUseDefault)
{
    materialSelectDialog dialog(view, owner, current, showNoChange, showNoMaterial,
                                showUseDefault == 2 ? 0 : showUseDefault);
    if (dialog.doModal() <= 0) {
        return -1;
    }
    if (chosen != nullptr) {
        *chosen = dialog.getCurrentNumber();
    }
    return dialog.getCurrentNumber();
}

std::shared_ptr<matDesc> materialSelectDialog::choose(TovelView* view, coreWindow* owner, int32_t* flags,
                                                      int showNoMaterial, const std::shared_ptr<matDesc>& initial)
{
    if (flags != nullptr) {
        *flags = 0;
    }
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    if (info == nullptr) {
        return nullptr;
    }
    const materialTable& table = info->getMaterialTable();
    int16_t start = initial != nullptr ? table.indexOf(initial) : materialTable::kNone;
    if (start == materialTable::kNone && initial != nullptr) {
        // A Cancel of this dialog puts copies of the plan's materials back:
        // the material held is then the copy under its number and name.
        const std::shared_ptr<matDesc> same = table.get(initial->getNumber());
        start = same != nullptr && !same->isVacant() && same->getName() == initial->getName() ? initial->getNumber()
                                                                                               : int16_t{-1};
    }
    if (start == materialTable::kNone) {
        start = -1;
    }
    const int16_t answer = selectMaterial(view, owner, start, nullptr, false, showNoMaterial == 1, 0);
    if (answer == kNoMaterial) {
        if (flags != nullptr) {
            *flags = kChoseNoMaterial;
        }
        return nullptr;
    }
    return answer >= 0 ? info->getMaterialTable().get(answer) : nullptr;
}

materialSelectDialog::materialSelectDialog(TovelView* view, coreWindow* owner, int16_t current, bool showNoChange,
                                           bool showNoMaterial, int showUseDefault)
    : modalDialog(view, owner, kTemplate, kDialogBox), gInfo(view != nullptr ? view->getGenInfo() : nullptr),
      mCurrent(current), mShowNoChange(showNoChange), mShowNoMaterial(showNoMaterial),
      mShowUseDefault(showUseDefault == 1)
{
    if (gInfo == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return;
    }
    // Cancel puts this copy back, every material of it a copy of its own.
    mSavedTable.assign(gInfo->getMaterialTable());
    if (Document* document = view->getDocument()) {
        gInfo->collectUsedMaterials(*document, mUsed);
    }
}

materialSelectDialog::~materialSelectDialog() = default;

std::string materialSelectDialog::getPageTitle(int) const
{
    return "Select Material";
}

void materialSelectDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, kListPlace, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(300, 260))),
             1, wxEXPAND | wxALL, 4);
    auto* side = new wxBoxSizer(wxVERTICAL);
    const wxSize sampleSize = window->FromDIP(wxSize(96, 96));
    auto* sample = new MaterialSample(window, kSample, sampleSize, [this](wxWindow& shown) { paintSample(shown); });
    // A double click on the sample edits the material, as its edit buttons do.
    sample->Bind(wxEVT_LEFT_DCLICK, [this, sample](wxMouseEvent&) {
        dispatch(0, true, true, [&] { return onItemCommand(kSample, kNotifyClicked, sample, 0); });
    });
    side->Add(sample, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    const std::pair<int32_t, const char*> buttons[] = {{kNewButton, "New..."},
                                                       {kCopyButton, "Copy..."},
                                                       {kEditButton, "Edit..."},
                                                       {kEditButton2, "Define..."},
                                                       {kDeleteButton, "Delete"},
                                                       {kPurgeButton, "Delete Unused"},
                                                       {kHiddenButton, "Select"}};
    for (const auto& [id, label] : buttons) {
        side->Add(new wxButton(window, id, label), 0, wxEXPAND | wxALL, 2);
    }
    side->AddStretchSpacer();
    side->Add(new wxButton(window, IDOK, "OK"), 0, wxEXPAND | wxALL, 2);
    side->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxEXPAND | wxALL, 2);
    side->Add(new wxButton(window, kDialogHelpButtonId, "Help"), 0, wxEXPAND | wxALL, 2);
    row->Add(side, 0, wxEXPAND | wxALL, 2);
    column->Add(row, 1, wxEXPAND);
    window->SetSizer(column);
}

void materialSelectDialog::initDialog(long)
{
    hideItem(kHiddenButton);
    buildList();
    if (gSelectDialogRect) {
        SetSize(*gSelectDialogRect);
    } else {
        gSelectDialogRect = GetRect();
    }
}

void materialSelectDialog::onClosing()
{
    gSelectDialogRect = GetRect();
}

// --- The list -----------------------------------------------------------------------------------

matDesc* materialSelectDialog::material(int16_t number) const
{
    return gInfo != nullptr ? gInfo->getDefaultMatDesc(number) : nullptr;
}

bool materialSelectDialog::isValid(int16_t number) const
{
    const matDesc* found = material(number);
    return found != nullptr && !found->isVacant();
}

bool materialSelectDialog::hasRoom() const
{
    return gInfo != nullptr && gInfo->size() < kMaxMaterials;
}

int32_t materialSelectDialog::rowData(long row) const
{
    if (mList == nullptr || row < 0 || row >= mList->GetItemCount()) {
        return -1;
    }
    const auto data = static_cast<intptr_t>(mList->GetItemData(row));
    return data > 32767 ? -1 : static_cast<int32_t>(data);
}

void materialSelectDialog::buildList()
{
    if (gInfo == nullptr) {
        return;
    }
    if (mList == nullptr) {
        wxWindow* place = getItemHandle(kListPlace);
        if (place == nullptr) {
            return;
        }
        mList = new MaterialList(place->GetParent(), kList, place->GetPosition(), place->GetSize());
        if (wxSizer* sizer = place->GetContainingSizer()) {
            sizer->Replace(place, mList);
        }
        place->Hide();
        mList->MoveAfterInTabOrder(place);
        const auto onList = [this](wxListEvent& event) {
            event.Skip();
            if (mBuilding) {
                return;
            }
            const bool activated = event.GetEventType() == wxEVT_LIST_ITEM_ACTIVATED;
            dispatch(0, true, true, [&] {
                selectionChanged();
                if (activated && mList->GetSelectedItemCount() > 0) {
                    acceptDialog(1);
                }
                return 1;
            });
        };
        for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_ACTIVATED}) {
            mList->Bind(type, onList);
        }
        // The list grows and shrinks with the dialog; its columns follow.
        mList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            CallAfter([this] { setColumnWidths(); });
        });
        Layout();
    }
    mBuilding = true;
    mList->DeleteAllItems();
    struct Row {
        int32_t data;
        std::string name;
        std::string key;
        bool used;
    };
    std::vector<Row> rows;
    if (mShowNoChange) {
        rows.push_back({kNoChange, loadResourceString(kMaterialSelectDialogNoChangeText), {}, false});
    }
    if (mShowNoMaterial) {
        rows.push_back({kNoMaterial, loadResourceString(kMaterialSelectDialogNoMaterialText), {}, false});
    }
    if (mShowUseDefault) {
        rows.push_back({kUseDefault, loadResourceString(kMaterialSelectDialogUseDefaultText), {}, false});
    }
    for (int32_t index = 0; index < gInfo->size(); ++index) {
        const matDesc* found = material(static_cast<int16_t>(index));
        if (found != nullptr && !found->isVacant()) {
            rows.push_back({index, found->getName(), loweredInMaterialSelectDialog(found->getName()),
                            mUsed.count(static_cast<int16_t>(index)) != 0});
        }
    }
    // The special rows first by their codes, then the materials by name
    // without regard to case; equal names keep the table's order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const bool aSpecial = a.data < 0;
        const bool bSpecial = b.data < 0;
        if (aSpecial != bSpecial) {
            return aSpecial;
        }
        if (aSpecial || a.key == b.key) {
            return a.data < b.data;
        }
        return a.key < b.key;
    });
    for (const Row& row : rows) {
        const long at = mList->InsertItem(mList->GetItemCount(), wxString::FromUTF8(row.name));
        mList->SetItem(at, 1, row.used ? "X" : "");
        mList->SetItemData(at, static_cast<wxUIntPtr>(static_cast<intptr_t>(row.data)));
    }
    setColumnWidths();
    long selected = 0;
    for (long row = 0; row < mList->GetItemCount(); ++row) {
        if (rowData(row) == mCurrent) {
            selected = row;
            break;
        }
    }
    if (mList->GetItemCount() > 0) {
        mList->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        mList->EnsureVisible(selected);
    }
    mBuilding = false;
    selectionChanged();
}

void materialSelectDialog::setColumnWidths()
{
    if (mList == nullptr) {
        return;
    }
    const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, mList);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, mList);
    mList->SetColumnWidth(1, kInUseColumnWidth);
    mList->SetColumnWidth(0, std::max(0, mList->GetSize().x - 2 * std::max(edge, 0) - std::max(scrollBar, 0) -
                                             kInUseColumnWidth));
}

void materialSelectDialog::selectionChanged()
{
    const long selected = mList != nullptr ? mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    mCurrent = static_cast<int16_t>(rowData(selected));
    if (isValid(mCurrent) && !material(mCurrent)->hasNoTexture()) {
        const std::string path = material(mCurrent)->getRegisteredTexturePath();
        const fileString file(path);
        if (!file.exists() && !file.existsInArchive()) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kMissingTexture, nullptr, {}, {path});
        }
    }
    invalidateItem(kSample);
    updateButtons();
}

void materialSelectDialog::updateButtons()
{
    const bool valid = isValid(mCurrent);
    const bool room = hasRoom();
    setItemEnabled(kEditButton, valid);
    setItemEnabled(kEditButton2, valid);
    setItemEnabled(kHiddenButton, valid);
    setItemEnabled(kCopyButton, valid && room);
    setItemEnabled(kDeleteButton, valid && mUsed.count(mCurrent) == 0);
    setItemEnabled(kNewButton, room);
}

void materialSelectDialog::paintSample(wxWindow& sample)
{
    wxPaintDC dc(&sample);
    const wxSize size = sample.GetClientSize();
    auto bitmap = std::make_shared<host::Bitmap>(std::max(size.x, 1), std::max(size.y, 1));
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kSampleBackground);
    if (isValid(mCurrent)) {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(getViewPtr(), holder);
        context.setTransform(devTrans());
        material(mCurrent)->drawPreview(context, IntRect{0, 0, bitmap->width, bitmap->height});
    }
    drawSampleBitmap(dc, *bitmap, wxPoint(0, 0));
}

// --- Commands ---------------------------------------------------------------------------------------

bool materialSelectDialog::editMaterial(int16_t index)
{
    return materialEditDialog::editPlanMaterial(getViewPtr(), this, index);
}

void materialSelectDialog::addAndEdit(std::shared_ptr<matDesc> added, int captionId)
{
    if (gInfo == nullptr || !gInfo->addDefaultMaterial(added, true)) {
        showWarningById(this, kCannotCreateText, captionId);
        return;
    }
    const int16_t previous = mCurrent;
    mCurrent = added->getNumber();
    if (editMaterial(mCurrent)) {
        mChanged = true;
    } else {
        // The slot is free again.
        if (matDesc* left = material(mCurrent)) {
            left->setVacant(true);
            left->setName("");
        }
        mCurrent = previous;
    }
    buildList();
}

void materialSelectDialog::deleteCurrent()
{
    if (!isValid(mCurrent)) {
        return;
    }
    if (mUsed.count(mCurrent) != 0) {
        showWarningById(this, kInUseText, kDeleteCaption);
        return;
    }
    matDesc* deleted = material(mCurrent);
    deleted->setVacant(true);
    deleted->setName("");
    const long selected = mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    mCurrent = selected + 1 < mList->GetItemCount() ? static_cast<int16_t>(rowData(selected + 1)) : int16_t(0);
    buildList();
    mChanged = true;
}

void materialSelectDialog::purgeUnused()
{
    bool any = false;
    for (int32_t index = 0; index < gInfo->size(); ++index) {
        const auto number = static_cast<int16_t>(index);
        if (isValid(number) && mUsed.count(number) == 0) {
            material(number)->setVacant(true);
            material(number)->setName("");
            any = true;
        }
    }
    if (any) {
        mCurrent = static_cast<int16_t>(rowData(0));
        buildList();
        mChanged = true;
    }
}

int materialSelectDialog::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    if (code != kNotifyClicked || gInfo == nullptr) {
        return 1;
    }
    switch (itemId) {
    case kSample:
    case kEditButton:
    case kEditButton2:
        if (isValid(mCurrent) && editMaterial(mCurrent)) {
            buildList();
            mChanged = true;
        }
        break;
    case kNewButton: {
        auto created = std::make_shared<matDesc>();
        created->setName(" ");
        addAndEdit(std::move(created), kNewCaption);
        break;
    }
    case kCopyButton:
        if (isValid(mCurrent)) {
            std::shared_ptr<matDesc> copy(static_cast<matDesc*>(material(mCurrent)->clone()));
            copy->setName(loadResourceString(kCopyOfText) + " " + material(mCurrent)->getName());
            addAndEdit(std::move(copy), kCopyCaption);
        }
        break;
    case kDeleteButton:
        deleteCurrent();
        break;
    case kPurgeButton:
        purgeUnused();
        break;
    default:
        break;
    }
    return 1;
}

void materialSelectDialog::applyPage(int)
{
    if (!mChanged) {
        return;
    }
    basePlan* plan = getPlanPtr();
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getPlanPtr() != NULL");
        return;
    }
    plan->markDocumentChanged();
}

void materialSelectDialog::cancelDialog(int)
{
    if (gInfo != nullptr) {
        gInfo->restoreMaterials(mSavedTable);
    }
}

// --- The library chooser ----------------------------------------------------------------------------

void chooseLibraryMaterial(std::shared_ptr<matDesc>& material, coreWindow* owner, int16_t* number,
                           int32_t selectionMode, const matDesc* current)
{
    if (number != nullptr) {
        *number = FloatingLibraryDialog::kLibraryMaterialChosen;
    }
    material.reset();
    FloatingLibraryDialog::MaterialRequest request;
    request.selectionMode = selectionMode;
    if (current != nullptr) {
        request.startItem = FindObjectInLibraryVisitor(*current).getRecord();
    }
    FloatingLibraryDialog::MaterialChoice choice;
    if (!FloatingLibraryDialog::runMaterialSelection(owner, request, choice)) {
        return;
    }
    if (number != nullptr) {
        *number = choice.number;
    }
    material = choice.material;
}
