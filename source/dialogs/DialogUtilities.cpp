#include "dialogs/DialogUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shape/firePlaceO.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

constexpr int kDialogUtilitiesPlanViewType = 1;

// Whether an open plan view shows the document whose first floor this is.
bool isShownFirstFloor(const plan* firstFloor)
{
    for (int slot = 0; slot < kMaxViews; ++slot) {
        const TovelView* view = getViewSlot(slot);
        if (view == nullptr || view->getViewType() != kDialogUtilitiesPlanViewType || view->getDocument() == nullptr) {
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

bool hasDefaultMarker(const std::string& text)
{
    return text.find_first_of("Dd") != std::string::npos;
}

std::vector<std::string> splitListText(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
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

namespace {

// Object types whose preview segment may be turned round.
constexpr int16_t kTypeDoor = 9;
constexpr int16_t kTypeWindow = 10;
constexpr int16_t kTypeMulledUnit = 55;
constexpr int16_t kTypeWallFireplace = 13;
// How far past each side of an opening its preview reaches, in plan units.
constexpr double kOpeningMargin = 9.0;
// The viewport of an opening preview drawn into no window.
constexpr int32_t kDefaultPreviewWidth = 100;
constexpr int32_t kDefaultPreviewHeight = 150;

} // namespace

void createOpeningPreviewScene(const TovelView& view, wxWindow* window, const opening* op, double heightOffset,
                               std::unique_ptr<devTrans3>& cameraOut, std::unique_ptr<viewScene>& sceneOut,
                               bool keepDirection)
{
    cameraOut.reset();
    sceneOut.reset();
    if (op == nullptr) {
        getMessagingSystem().assertionFailed("DlgUtils", __LINE__, -1, "op != NULL");
        return;
    }
    const Wall* wall = op->getWall();
    if (wall == nullptr) {
        return;
    }
    double half = op->getWidth() / 2.0;
    if (const auto* unit = dynamic_cast<const nwindow*>(op); unit != nullptr && (unit->getStyleFlags() & 0x3) != 0) {
        half *= 2.0;
    }
    const double along = op->getPositionAlong();
    const Location2 before = wall->getPointAlong(along - half - kOpeningMargin);
    const Location2 past = wall->getPointAlong(along + half + kOpeningMargin);
    pvector segment = op->getSide() == 1 ? pvector(past, before) : pvector(before, past);
    const int16_t type = op->which();
    bool reverse = false;
    if (type == kTypeDoor || type == kTypeWindow || type == kTypeMulledUnit) {
        reverse = !keepDirection;
    } else if (type == kTypeWallFireplace) {
        const auto* fireplace = dynamic_cast<const firePlaceO*>(op);
        reverse = op->getSide() >= 2 && fireplace != nullptr && fireplace->hasEmptyReference();
    }
    if (reverse) {
        segment.reverse();
    }

    const double bottom = op->getBottomHeight() * gFineIncrement;
    const double top = op->getTopHeight() * gFineIncrement;
    const double targetHeight = (bottom + top) / 2.0 - heightOffset;
    const double cameraOffset = (top - bottom) + 2.0 * gUnitsPerFoot;
    IntRect viewport{0, 0, kDefaultPreviewWidth, kDefaultPreviewHeight};
    if (window != nullptr) {
        const wxRect client = window->GetClientRect();
        viewport = IntRect{client.x, client.y, client.x + client.width, client.y + client.height};
    }
    createPreviewScene(view, segment, targetHeight, cameraOffset, viewport, cameraOut, sceneOut, 0.0, true);
}
