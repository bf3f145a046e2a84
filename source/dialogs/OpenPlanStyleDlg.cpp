/*
 * Reads the template lists of one folder and lets the user pick a plan template and its units.
 * initDialog turns the lists into entries of mTemplates and categories of the combo box, then
 * fillTemplateList shows the names for the chosen category. A change of category, template or
 * units leads to selectTemplate, which copies the matching entry into mCurrent, and on to
 * updateUnits, which bends mMetric to the plan files that exist. The preview, the description and
 * getChosenPath work from mCurrent and mMetric. Controls are looked up by item id, so the page has
 * to be built before initDialog fills it.
 */
#include "dialogs/OpenPlanStyleDlg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "document/DefaultTemplates.h"
#include "error/MessagingSystem.h"
#include "images/ImageOperations.h"
#include "foundation/StrUtils.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr int kDefaultTemplateName = 4000;        // "Default"
constexpr int kDefaultTemplateDescription = 3999; // "Default Template"
constexpr int kNoPreviewText = 8965;              // "No Preview"
// The file contains damaged or unexpected data.
constexpr int32_t kUnexpectedDataMessage = 272011607;

// The overload with an error code keeps a path that cannot be examined from throwing; it counts as
// no file. A folder of that name does not count either.
bool planFileThere(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The field as a path below the folder; empty when it is absolute, names a
// drive or steps out of the folder.
bool templateFieldPath(const std::string& folder, std::string field, std::string& out)
{
    // Lists may use backslashes, which are plain name characters on systems other than Windows.
    // Turning them first lets the tests below see one kind of separator.
    std::replace(field.begin(), field.end(), '\\', '/');
    out.clear();
    // An empty field is accepted with an empty path, since a template may have no picture. The
    // reader refuses an empty plan file itself.
    if (field.empty()) {
        return true;
    }
    if (field.front() == '/' || (field.size() > 1 && field[1] == ':')) {
        return false;
    }
    // Normalising folds inner steps away, so only a path that really climbs out keeps a "..":
    // "pics/../a.png" becomes "a.png" and passes, while "pics/../../a.png" becomes "../a.png" and
    // is refused.
    const std::filesystem::path relative = std::filesystem::path(field).lexically_normal();
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    out = (std::filesystem::path(folder) / relative).string();
    return true;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lowerCopyOf(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The "M" goes between title and extension: "dir/House.plan" gives "dir/HouseM.plan". Nothing here
// looks whether that file exists.
std::string metricTemplateVariant(const std::string& planFile)
{
    const std::filesystem::path path(planFile);
    return (path.parent_path() / (path.stem().string() + "M" + path.extension().string())).string();
}

// Adds to out without clearing it, so several lists can be gathered in one vector. Lines with
// fewer than four fields, blank ones among them, are passed over without being counted; fields
// after the fourth are ignored.
int readPlanTemplateList(std::istream& in, const std::string& folder, const std::string& category,
                         std::vector<PlanTemplate>& out)
{
    int leftOut = 0;
    std::string line;
    while (std::getline(in, line)) {
        // getline strips only the line feed, so a file with Windows line ends would otherwise
        // leave a carriage return at the end of the description.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> fields = splitListText(line, ';');
        if (fields.size() < 4) {
            continue;
        }
        PlanTemplate entry;
        // A line without a plan file counts as left out too, as there would be nothing to open.
        if (!templateFieldPath(folder, fields[0], entry.planFile) || entry.planFile.empty() ||
            !templateFieldPath(folder, fields[2], entry.pictureFile)) {
            ++leftOut;
            continue;
        }
        entry.name = fields[1];
        entry.description = fields[3];
        entry.category = category;
        // One of the two plans is enough; updateUnits later bars the units whose plan is missing.
        // An entry with neither is dropped but does not raise the count.
        if (planFileThere(entry.planFile) || planFileThere(metricTemplateVariant(entry.planFile))) {
            out.push_back(std::move(entry));
        }
    }
    return leftOut;
}

// The units start from the user's preference, which applyPage writes back. The preferred category
// is kept in lower case because initDialog compares it with lowered list titles.
OpenPlanStyleDlg::OpenPlanStyleDlg(TovelView* view, const std::string& templatesFolder,
                                   const std::string& preferredCategory)
    : modalDialog(view, nullptr, kTemplate, kDialogBox), mFolder(templatesFolder),
      mMetric(getPrefMgr().getFlag(kPrefMetric)), mPreferredCategory(lowerCopyOf(preferredCategory))
{
}

std::string OpenPlanStyleDlg::getPageTitle(int) const
{
    return "Create New Plan";
}

void OpenPlanStyleDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
    categoryRow->Add(new wxStaticText(window, kCategoryLabel, "Select Category:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    categoryRow->Add(new wxChoice(window, kCategoryCombo), 1);
    column->Add(categoryRow, 0, wxEXPAND | wxALL, 6);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(window, wxID_STATIC, "Choose Template:"));
    left->Add(new wxListBox(window, kTemplateList, wxDefaultPosition, window->FromDIP(wxSize(180, 160))), 1,
              wxEXPAND | wxTOP, 4);
    middle->Add(left, 1, wxEXPAND | wxRIGHT, 6);
    auto* preview = new wxPanel(window, kPreviewItem, wxDefaultPosition, window->FromDIP(wxSize(200, 160)));
    // The handler calls back into this dialog, which reads mCurrent at each paint; a new template
    // therefore only needs the item invalidated.
    preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paintPreview(); });
    middle->Add(preview, 0);
    column->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    column->Add(new wxStaticText(window, kDescriptionItem, wxEmptyString, wxDefaultPosition,
                                 window->FromDIP(wxSize(380, 36))),
                0, wxEXPAND | wxALL, 6);
    column->Add(new wxStaticText(window, kUnitsLabel, "Please choose units:"), 0, wxLEFT, 6);
    // wxRB_GROUP opens a new group, and the metric button made next joins it, so that checking one
    // clears the other.
    column->Add(new wxRadioButton(window, kUsUnits, "U.S. Units (inches)", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP),
                0, wxLEFT | wxTOP, 6);
    column->Add(new wxRadioButton(window, kMetricUnits, "Metric Units (millimeters)"), 0, wxLEFT | wxTOP, 6);
    column->Add(new wxButton(window, kMoreInformation, "More information about this style...."), 0, wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    if (auto* ok = dynamic_cast<wxButton*>(window->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    window->SetSizer(column);
}

void OpenPlanStyleDlg::initDialog(long)
{
    std::vector<std::filesystem::path> lists;
    std::error_code error;
    // The forms taking an error code do not throw. A missing folder ends the loop at once with no
    // lists, and the fallback template further down then fills the gap.
    for (auto it = std::filesystem::directory_iterator(mFolder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && lowerCopyOf(it->path().extension().string()) == ".dat") {
            lists.push_back(it->path());
        }
    }
    // The order of the folder's listing is no order the user can rely on.
    std::sort(lists.begin(), lists.end());
    auto* combo = dynamic_cast<wxChoice*>(getItemHandle(kCategoryCombo));
    int preferred = 0;
    for (const std::filesystem::path& list : lists) {
        std::ifstream in(list);
        if (!in) {
            continue;
        }
        const std::string title = list.stem().string();
        if (readPlanTemplateList(in, mFolder, title, mTemplates) > 0) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kUnexpectedDataMessage, nullptr, {});
        }
        // mCategories is raised only after the title is appended, so here it equals the index this
        // title gets in the combo box. Lists that could not be opened were skipped before and take
        // no index.
        if (!mPreferredCategory.empty() && lowerCopyOf(title) == mPreferredCategory) {
            preferred = mCategories;
        }
        if (combo != nullptr) {
            combo->Append(wxString::FromUTF8(title));
        }
        // A list that opened counts as a category even if none of its lines gave a template.
        ++mCategories;
    }
    // With a single category nothing is selected and the combo box is hidden below; the filters
    // then let every template through instead of comparing categories.
    if (mCategories > 1 && combo != nullptr) {
        combo->SetSelection(preferred);
    }
    if (mTemplates.empty()) {
        PlanTemplate fallback;
        fallback.name = loadResourceString(kDefaultTemplateName);
        fallback.description = loadResourceString(kDefaultTemplateDescription);
        // The name the build gives the shipped template, letter case and
        // all: the file system tells "profile.plan" from it.
        fallback.planFile = mFolder + kImperialPlanTemplateName;
        mTemplates.push_back(fallback);
    }
    fillTemplateList();
    if (mCategories <= 1) {
        setItemVisible(kCategoryCombo, false);
        setItemVisible(kCategoryLabel, false);
    }
    selectTemplate();
}

std::string OpenPlanStyleDlg::chosenCategory() const
{
    const auto* combo = dynamic_cast<const wxChoice*>(getItemHandle(kCategoryCombo));
    return combo != nullptr ? combo->GetStringSelection().utf8_string() : std::string();
}

// Shows the templates of the chosen category and keeps the current one selected if its name,
// letter case included, is in the new list; otherwise the first is taken. On the first call
// mCurrent is still empty.
void OpenPlanStyleDlg::fillTemplateList()
{
    auto* list = dynamic_cast<wxListBox*>(getItemHandle(kTemplateList));
    if (list == nullptr) {
        return;
    }
    list->Clear();
    const std::string category = chosenCategory();
    for (const PlanTemplate& entry : mTemplates) {
        if (mCategories <= 1 || entry.category == category) {
            list->Append(wxString::FromUTF8(entry.name));
        }
    }
    const int current = list->FindString(wxString::FromUTF8(mCurrent.name), true);
    if (list->GetCount() > 0) {
        list->SetSelection(current != wxNOT_FOUND ? current : 0);
    }
    // Setting the selection in code sends no event, so the details have to be brought up to date
    // by hand.
    selectTemplate();
}

// Finds the entry by its shown name and category, because list positions do not match those in
// mTemplates once a category filters them. Of equal names in one category the first is taken;
// without a match mCurrent stays as it was.
void OpenPlanStyleDlg::selectTemplate()
{
    if (mTemplates.empty()) {
        return;
    }
    const auto* list = dynamic_cast<const wxListBox*>(getItemHandle(kTemplateList));
    const std::string name = list != nullptr ? list->GetStringSelection().utf8_string() : std::string();
    const std::string category = chosenCategory();
    for (const PlanTemplate& entry : mTemplates) {
        if (entry.name == name && (mCategories <= 1 || entry.category == category)) {
            mCurrent = entry;
            break;
        }
    }
    // A static text takes a single "&" as the mark of a shortcut letter; doubled, it shows as
    // itself.
    setItemString(kDescriptionItem, doubleChars(mCurrent.description, "&"));
    invalidateItem(kPreviewItem);
    updateUnits();
    setItemVisible(kMoreInformation, false);
}

// Offers only the units whose plan file exists and moves mMetric off a missing one. The order
// settles the case where both are missing: the first test sets metric, the second clears it again,
// and U.S. units remain checked with everything disabled. A forced change stays in force for the
// next template.
void OpenPlanStyleDlg::updateUnits()
{
    const bool plan = planFileThere(mCurrent.planFile);
    const bool metric = planFileThere(metricTemplateVariant(mCurrent.planFile));
    setItemEnabled(kUsUnits, plan);
    if (!plan) {
        mMetric = true;
    }
    setItemEnabled(kMetricUnits, metric);
    setItemEnabled(kUnitsLabel, metric || plan);
    if (!metric) {
        mMetric = false;
    }
    setItemValue(mMetric ? kMetricUnits : kUsUnits, true);
}

void OpenPlanStyleDlg::paintPreview()
{
    auto* item = getItemHandle(kPreviewItem);
    if (item == nullptr) {
        return;
    }
    wxPaintDC dc(item);
    const wxSize size = item->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    wxImage picture;
    if (!mCurrent.pictureFile.empty() && readImageFile(mCurrent.pictureFile, picture) && picture.GetWidth() > 0 &&
        picture.GetHeight() > 0) {
        // The smaller ratio keeps the picture's proportions, and the 2 leaves a pixel on each side
        // for the frame. In an item of 200 x 160, a picture of 396 x 158 gets min(198/396,
        // 158/158) = 0.5 and is drawn 198 x 79 at (1, 40). Small pictures are enlarged in the same
        // way.
        const double scale = std::min(double(size.GetWidth() - 2) / picture.GetWidth(),
                                      double(size.GetHeight() - 2) / picture.GetHeight());
        if (scale > 0.0) {
            // A very long, thin picture could round down to 0 in one direction, and wxImage cannot
            // scale to an empty size.
            const int width = std::max(1, int(picture.GetWidth() * scale));
            const int height = std::max(1, int(picture.GetHeight() * scale));
            dc.DrawBitmap(wxBitmap(picture.Scale(width, height)), (size.GetWidth() - width) / 2,
                          (size.GetHeight() - height) / 2);
        }
    } else {
        const wxString text = wxString::FromUTF8(loadResourceString(kNoPreviewText));
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size.GetWidth() - extent.GetWidth()) / 2, (size.GetHeight() - extent.GetHeight()) / 2);
    }
    // The frame comes last so the picture cannot cover it, and with a transparent brush so it does
    // not fill over the picture.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
}

int OpenPlanStyleDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    // The notification code travels in the upper 16 bits of the value.
    const auto code = static_cast<uint16_t>(value >> 16);
    if (itemId == kTemplateList) {
        selectTemplate();
        if (code == kNotifyDoubleClick) {
            // The OK click is put off until the list's own event has been handled, as it may close
            // the dialog that holds the list.
            CallAfter([this] {
                if (wxWindow* ok = getItemHandle(IDOK)) {
                    wxCommandEvent click(wxEVT_BUTTON, IDOK);
                    click.SetEventObject(ok);
                    ok->GetEventHandler()->ProcessEvent(click);
                }
            });
        }
    } else if (itemId == kUsUnits) {
        mMetric = false;
        // Going through selectTemplate runs updateUnits, which takes the choice back if the
        // current template has no plan in these units.
        selectTemplate();
    } else if (itemId == kMetricUnits) {
        mMetric = true;
        selectTemplate();
    } else if (itemId == kCategoryCombo) {
        fillTemplateList();
    }
    return 1;
}

void OpenPlanStyleDlg::applyPage(int)
{
    // Stores the units finally in force, including those updateUnits had to switch to.
    getPrefMgr().setFlag(kPrefMetric, mMetric);
}

std::string OpenPlanStyleDlg::getChosenPath() const
{
    return mMetric ? metricTemplateVariant(mCurrent.planFile) : mCurrent.planFile;
}

// path is written only after OK; on any other end it keeps the caller's value.
bool chooseNewPlanTemplate(TovelView* view, std::string& path, const std::string& preferredCategory)
{
    OpenPlanStyleDlg dialog(view, getUserTemplatesFolder(), preferredCategory);
    if (dialog.doModal() <= 0) {
        return false;
    }
    path = dialog.getChosenPath();
    return true;
}
