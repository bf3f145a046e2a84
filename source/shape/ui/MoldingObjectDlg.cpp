// The molding dialog and its general page.
#include "shape/ui/MoldingObjectDlg.h"

#include <limits>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"
#include "error/MessagingSystem.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

std::vector<lobject*> objectsOf(const std::vector<moldingObject*>& moldings)
{
    return {moldings.begin(), moldings.end()};
}

MoldingProfile* namedProfileOf(const moldingObject& molding)
{
    return dynamic_cast<MoldingProfile*>(molding.getProfileSource());
}

} // namespace

MoldingObjectGeneralPanel::MoldingObjectGeneralPanel(attributesDlg* owner, std::vector<moldingObject*> moldings)
    : dialogPanel(owner), mProjection(kLength, 0.0, kLargest), mHeight(kLength, 0.0, kLargest),
      mElevation(kLength, std::numeric_limits<double>::lowest(), kLargest), mMoldings(std::move(moldings)),
      mTitle("General")
{
    bool first = true;
    bool sameName = true;
    bool allNamed = !mMoldings.empty();
    for (const moldingObject* molding : mMoldings) {
        const std::string name = molding->getProfileName();
        if (first) {
            mProfileName = name;
            first = false;
        } else if (name != mProfileName) {
            sameName = false;
        }
        allNamed = allNamed && namedProfileOf(*molding) != nullptr;
        mProjection.mergeValue(molding->getProjection());
        mHeight.mergeValue(molding->getHeight());
        mElevation.mergeValue(molding->getElevation());
    }
    if (!sameName) {
        mProfileName.clear();
    }
    // The name belongs to the profile: a molding on a built-in profile has
    // none to edit.
    mNameEditable = allNamed && sameName;
}

void MoldingObjectGeneralPanel::buildPage(wxWindow* page)
{
    const wxSize fieldSize = page->ConvertDialogToPixels(wxSize(90, 12));
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    const std::pair<int32_t, const char*> rows[] = {{kProfileNameItem, "Profile Name:"},
                                                    {kProjectionItem, "Projection:"},
                                                    {kHeightItem, "Height:"},
                                                    {kElevationItem, "Elevation:"}};
    for (const auto& [id, label] : rows) {
        grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, fieldSize));
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    page->SetSizer(column);
}

int MoldingObjectGeneralPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOwner()");
        return page;
    }
    // The page's items are found on the current page while they are bound.
    const int16_t current = owner->getCurrentPage();
    owner->modalDialog::setCurrentPage(page);
    mProjection.attach(owner, kProjectionItem);
    mHeight.attach(owner, kHeightItem);
    mElevation.attach(owner, kElevationItem);
    owner->modalDialog::setCurrentPage(current);
    owner->setItemString(kProfileNameItem, mProfileName, page);
    setItemEnabled(kProfileNameItem, mNameEditable);
    return page;
}

void MoldingObjectGeneralPanel::apply()
{
    modalDialog* owner = getOwner();
    const bool projection = !mProjection.isNoChange();
    const bool height = !mHeight.isNoChange();
    const bool elevation = !mElevation.isNoChange();
    const std::string name = owner != nullptr && mNameEditable ? owner->getItemText(kProfileNameItem, getPage())
                                                               : mProfileName;
    for (moldingObject* molding : mMoldings) {
        if (projection) {
            molding->setProjection(mProjection.getValue());
        }
        if (height) {
            molding->setHeight(mHeight.getValue());
        }
        if (elevation) {
            molding->setElevation(mElevation.getValue());
        }
        if (mNameEditable) {
            if (MoldingProfile* profile = namedProfileOf(*molding)) {
                profile->setProfileName(name);
            }
        }
    }
}

void MoldingObjectGeneralPanel::redisplayValues()
{
    mProjection.redisplay();
    mHeight.redisplay();
    mElevation.redisplay();
}

MoldingObjectDlg::MoldingObjectDlg(std::vector<moldingObject*> moldings, TovelView* view, coreWindow* parent)
    : attributesDlg(objectsOf(moldings), false, view, parent, 0, -1, -1),
      mGeneralPanel(std::make_shared<MoldingObjectGeneralPanel>(this, std::move(moldings)))
{
    setTitle("Molding Specification");
    addPanel(mGeneralPanel);
}

// The dialog lets go of its general page first; the sheet's own pages go
// with the sheet.
MoldingObjectDlg::~MoldingObjectDlg() { mGeneralPanel.reset(); }
