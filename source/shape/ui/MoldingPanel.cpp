#include "shape/ui/MoldingPanel.h"

#include <filesystem>
#include <set>
#include <system_error>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/urlItem.h"
#include "foundation/WebAddress.h"
#include "shell/AppPaths.h"
#include "shell/ServerSettings.h"

#include "model/lobject.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"

namespace {

constexpr int kRedirectPage = 2257;
constexpr int32_t kWebCaption = 107;
constexpr int32_t kPhoneCaption = 108;
constexpr int32_t kFaxCaption = 109;
constexpr int32_t kEmailCaption = 110;

} // namespace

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
