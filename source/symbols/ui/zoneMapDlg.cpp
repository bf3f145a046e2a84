#include "symbols/ui/zoneMapDlg.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/SampleBitmap.h"
#include "draw/windContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace {

constexpr int kRegionNames = 8791;
constexpr int kMissingMapMessage = 272032138;

std::vector<std::string> regionNames()
{
    std::vector<std::string> names;
    const std::string all = loadResourceString(kRegionNames);
    size_t start = 0;
    while (start <= all.size()) {
        const size_t comma = all.find(',', start);
        std::string name = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t first = name.find_first_not_of(' ');
        names.push_back(first == std::string::npos ? std::string() : name.substr(first));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return names;
}

} // namespace

// --- The map ---------------------------------------------------------------------

mapItem::mapItem(modalDialog* dialog, int32_t itemId, TovelView* view) : windowItem(dialog, itemId), mView(view)
{
}

std::string mapItem::getPicturePath() const
{
    return getProgramFolder() + "Maps/ZoneMap" + std::to_string(mMapIndex + 1) + ".jpg";
}

void mapItem::draw(drawingContext& context, const IntRect& rectangle)
{
    const std::string path = getPicturePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        if (!mMissingReported) {
            mMissingReported = true;
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMissingMapMessage, nullptr, {});
        }
        return;
    }
    host::Device* device = context.getHDC();
    const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
    if (device != nullptr && picture) {
        drawImageInto(*device, *picture, rectangle);
    }
}

bool mapItem::onPaint()
{
    wxWindow* window = getHandle();
    if (window == nullptr) {
        return false;
    }
    wxPaintDC dc(window);
    paintWhiteSample(dc, window->GetClientSize(), mView,
                     [this](drawingContext& context, const IntRect& rectangle) { draw(context, rectangle); });
    return true;
}

// --- The dialog ------------------------------------------------------------------

zoneMapDlg::zoneMapDlg(TovelView* view, coreWindow* owner) : modalDialog(view, owner, kTemplate, kDialogBox) {}

zoneMapDlg::~zoneMapDlg() = default;

std::string zoneMapDlg::getPageTitle(int) const
{
    return "Hardiness Zone Map";
}

void zoneMapDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_STATIC, "Specify Region:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxChoice(window, kRegionItem), 1, wxEXPAND | wxALL, 4);
    column->Add(row, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxPanel(window, kMapItem, wxDefaultPosition, window->FromDIP(wxSize(480, 320))), 1,
                wxEXPAND | wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void zoneMapDlg::initDialog(long)
{
    if (auto* regions = dynamic_cast<wxChoice*>(getItemHandle(kRegionItem))) {
        regions->Clear();
        for (const std::string& name : regionNames()) {
            regions->Append(wxString::FromUTF8(name));
        }
        regions->SetSelection(0);
    }
    mMap = std::make_unique<mapItem>(this, kMapItem, getViewPtr());
    mMap->setMapIndex(0);
}

int zoneMapDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    if (itemId == kRegionItem && code == kNotifySelectionChange && mMap) {
        if (auto* regions = dynamic_cast<wxChoice*>(getItemHandle(kRegionItem)); regions != nullptr) {
            mMap->setMapIndex(std::max(0, regions->GetSelection()));
        }
        invalidateItem(kMapItem);
    }
    return 1;
}

bool showZoneMapDialog(coreWindow* parent)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = zoneMapDlg::kTemplate;
        request.title = "Hardiness Zone Map";
        request.buttons = {"OK", "Help"};
        return runDialog(request, 0) > 0;
    }
    zoneMapDlg dialog(nullptr, parent);
    return dialog.doModal() > 0;
}
