#include "dialogs/DialogUtilities.h"

#include <algorithm>
#include <limits>

#include <wx/button.h>
#include <wx/sizer.h>

#include "document/Document.h"
#include "shell/TovelView.h"

namespace {

constexpr int kPlanViewType = 1;

// Whether an open plan view shows the document whose first floor this is.
bool isShownFirstFloor(const plan* firstFloor)
{
    for (int slot = 0; slot < kMaxViews; ++slot) {
        const TovelView* view = getViewSlot(slot);
        if (view == nullptr || view->getViewType() != kPlanViewType || view->getDocument() == nullptr) {
            continue;
        }
        if (view->getDocument()->getFloorPlan(1) == firstFloor) {
            return true;
        }
    }
    return false;
}

} // namespace

bool noteDocumentOnce(const Document* document, ReportedDocuments& reported)
{
    const plan* firstFloor = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (firstFloor == nullptr) {
        return true;
    }
    const auto begin = reported.plans.begin();
    const auto end = begin + std::clamp<int16_t>(reported.count, 0, ReportedDocuments::kCapacity);
    if (std::find(begin, end, firstFloor) != end || reported.count >= ReportedDocuments::kCapacity) {
        return true;
    }
    reported.plans[reported.count++] = firstFloor;
    // Documents no longer shown leave the list, so that their places are free.
    const auto kept = std::stable_partition(begin, begin + reported.count, isShownFirstFloor);
    std::fill(kept, reported.plans.end(), nullptr);
    reported.count = static_cast<int16_t>(kept - begin);
    return false;
}

double getLowestDouble()
{
    return std::numeric_limits<double>::lowest();
}

std::string makeEmptyString()
{
    return std::string();
}

void addButtonRow(wxWindow* window, wxSizer* column, std::initializer_list<DialogButton> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    for (const DialogButton& button : buttons) {
        row->Add(new wxButton(window, button.id, button.label), 0, wxALL, 4);
    }
    column->Add(row, 0, wxEXPAND);
}
