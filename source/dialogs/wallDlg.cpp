#include "dialogs/wallDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "symbols/dlgPartLib.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "shape/firePlaceO.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// The source named by the dialog's internal checks.
constexpr const char* kWallDialogFile = "source/wall/walldlg";
constexpr double kWallDlgLowest = std::numeric_limits<double>::lowest();
constexpr double kWallDlgLargest = std::numeric_limits<double>::max();
// The longest wall the dialog takes, in nominal feet (10,000 ft, 3 km): far
// beyond any building, well inside what plan coordinates and the length
// reader hold, so that a mistyped length is told instead of drawn.
constexpr double kWallDlgLongestNominalFeet = 10000.0;

// The dialog's texts in the string table: the plain caption, the page
// titles by page kind from entry 1 on (the sixth, "Newels/Balusters", and the
// two hidden pages are never shown), the roof's "no change", and the
// captions of the other kinds of wall.
constexpr int kWallDialogTexts = 2040;
constexpr int kWallDialogTextCount = 19;
enum WallDialogTextEntry : int {
    kWallCaptionText = 0,
    kFirstPageTitleText = 1,
    kRailingCaptionText = 9,
    kRailingDefaultsText = 10,
    kFenceStyleText = 11,
    kFencingCaptionText = 12,
    kFencingDefaultsText = 13,
    kDeckRailingCaptionText = 14,
    kDeckRailingDefaultsText = 15,
    kPonyWallCaptionText = 16,
    kFoundationWallCaptionText = 17
};
// The template ids of the pages the dialog shows.
constexpr int kGeneralTemplate = 1100;
constexpr int kRoofTemplate = 1101;
constexpr int kRailingTemplate = 1103;
constexpr int kFenceTemplate = 1109;
// The shared materials page takes the wall's own layout.
constexpr int kSharedMaterialsTemplate = 964;
constexpr int kWallMaterialsTemplate = 958;
// "Representative 5' section shown."
constexpr int kSectionNoteText = 6269;
// "Representative 1.5m section shown."
constexpr int kMetricSectionNoteText = 2032;

// A wall whose railing flags make it a fence.
bool isFenceWall(const Wall& wall)
{
    return (wall.getRailingFlags() & 0x6000) != 0;
}

double editLineAngle(const Line& line)
{
    return line.getPvector().getVector().getAngleDegrees() * std::numbers::pi / 180.0;
}

wxCheckBox* addOptionBox(wxWindow* page, wxSizer* sizer, int32_t id, const char* label)
{
    // Three-state so that walls that differ can show it; the user's clicks
    // only check and uncheck.
    auto* box = new wxCheckBox(page, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    sizer->Add(box, 0, wxALL, 3);
    return box;
}

wxTextCtrl* addLabelledField(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const char* label, int32_t id)
{
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(60, 12)));
    grid->Add(field);
    return field;
}

} // namespace

// --- The dialog values ------------------------------------------------------------------

void WallDialogValues::readFrom(const Wall& wall)
{
    values.fill(0);
    values[kInvisible] = wall.isInvisible() ? 1 : 0;
    values[kBeam] = wall.isBeam() ? 1 : 0;
    values[kNoLocate] = wall.isNoLocate() ? 1 : 0;
    values[kNoRoomDefinition] = wall.hasNoRoomDefinition() ? 1 : 0;
    values[kAtticWall] = wall.isAtticWall() ? 1 : 0;
    values[kFoundationWall] = wall.isFoundationWall() ? 1 : 0;
    values[kRailing] = wall.isRailing() ? 1 : 0;
    values[kMainType] = wall.getWallTypeIndex();
    values[kLowerPitch] = wall.getDialogLowerPitch();
    values[kRoofLength] = wall.getDialogRoofLength();
    values[kUpperPitch] = wall.getDialogUpperPitch();
    values[kUpperPitchStart] = wall.getDialogUpperPitchStart();
    values[kRailingFlags] = static_cast<int32_t>(wall.getRailingFlags());
    values[kRailingHeight] = wall.getRailingHeight();
    values[kLowerType] = wall.getLowerWallTypeIndex();
    values[kNewelWidth] = wall.getNewelWidth();
    values[kNewelHeight] = wall.getNewelHeight();
    values[kRailValue] = wall.getRailValue();
    values[kBalusterWidth] = wall.getBalusterWidth();
    values[kPony] = wall.isPonyWall() ? 1 : 0;
    values[kBalusterSpacing] = wall.getBalusterSpacing();
    values[kNewelSpacing] = wall.getNewelSpacing();
    // The arc option byte of curved walls is not kept by this program's
    // arcs: it reads 0 and is not written back.
    values[kArcOption] = 0;
    values[kCurved] = wall.isCurved() ? 1 : 0;
    const uint32_t flags = wall.getWallFlags();
    int entry = kWallFlag400;
    for (const uint32_t bit : {0x400u, 2u, 4u, 8u, 16u, 2048u}) {
        values[size_t(entry++)] = (flags & bit) != 0 ? 1 : 0;
    }
    values[kWallOption12] = wall.getWallOption12();
    values[kLowerTypeForSplit] = wall.getLowerTypeForSplit();
    values[kWallOption15] = wall.getMergeOption(0);
    values[kWallOption16] = wall.getMergeOption(1);
    values[kWallOption17] = wall.getMergeOption(2);
    for (size_t i = 0; i < kRailingOptionMasks.size(); ++i) {
        values[kRailingOptionBits + i] = (wall.getRailingFlags() & kRailingOptionMasks[i]) != 0 ? 1 : 0;
    }
}

void WallDialogValues::applyTo(Wall& wall) const
{
    wall.setInvisible(values[kInvisible] != 0);
    wall.setBeam(values[kBeam] != 0);
    wall.setNoLocate(values[kNoLocate] != 0);
    wall.setNoRoomDefinition(values[kNoRoomDefinition] != 0);
    wall.setAtticWall(values[kAtticWall] != 0);
    wall.setFoundationWall(values[kFoundationWall] != 0);
    wall.setRailing(values[kRailing] != 0);
    wall.setWallTypeIndex(static_cast<int16_t>(values[kMainType]));
    wall.setLowerWallTypeIndex(static_cast<int16_t>(values[kLowerType]));
    wall.setRailingFlags(static_cast<uint32_t>(values[kRailingFlags]));
    wall.setRailingHeight(values[kRailingHeight]);
    wall.setRailingSizes(static_cast<int16_t>(values[kNewelSpacing]), static_cast<int16_t>(values[kBalusterSpacing]),
                         static_cast<int16_t>(values[kBalusterWidth]), static_cast<int16_t>(values[kNewelWidth]),
                         values[kNewelHeight]);
    wall.setRailValue(static_cast<int16_t>(values[kRailValue]));
    wall.setWallOption12(static_cast<uint8_t>(values[kWallOption12]));
    wall.setLowerTypeForSplit(static_cast<int16_t>(values[kLowerTypeForSplit]));
}

// --- Construction -----------------------------------------------------------------------

wallDlg::wallDlg(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kHasLayerPanel | kHasMaterialPanel,
                    -1, -1),
      mThickness(kLength, 1.0, 48.0), mLength(kLength, 0.0, kWallDlgLargest), mAngle(kAngle, kWallDlgLowest, kWallDlgLargest),
      mInvisible(kPlain, false, true), mBeam(kPlain, false, true), mNoLocate(kPlain, false, true),
      mNoRoomDef(kPlain, false, true), mController(controller)
{
    // The thickness runs from one to 48 nominal inches of the unit system.
    mThickness.setRange(gRoundUnitsPerInch, 48.0 * gRoundUnitsPerInch);
    mLength.setMaximum(kWallDlgLongestNominalFeet * 12.0 * gRoundUnitsPerInch);
    collectSelectedWalls();
    for (Wall* wall : mSelected) {
        mEditLines.emplace(wall, wall->getEditLine(true));
    }
    mSame.fill(false);
    sortSelectionByLength();
    mTarget = dynamic_cast<Wall*>(controller.getFirstObject());
    if (mTarget == nullptr && !mSelected.empty()) {
        mTarget = mSelected.front();
    }
    if (mTarget != nullptr) {
        mStartLowerType = mTarget->getLowerWallTypeIndex();
        mWasPonyWall = mStartLowerType >= 1;
        // Posts half as wide again as the wall count as large.
        mLargePost = mTarget->getNewelWidth() * gFineIncrement > 1.25 * mTarget->getThickness();
    }
    if (mSelected.empty()) {
        if (mTarget != nullptr) {
            mStartThickness[mTarget] = mTarget->getThickness();
        }
    } else {
        for (Wall* wall : mSelected) {
            mStartThickness[wall] = wall->getThickness();
        }
    }
    makeWorkingWall();
    choosePages();
    setTitle(caption());
}

wallDlg::~wallDlg() = default;

void wallDlg::collectSelectedWalls()
{
    mSelected.clear();
    for (lobject* object : mController.getSelection()) {
        if (auto* wall = dynamic_cast<Wall*>(object)) {
            mSelected.push_back(wall);
        }
    }
}

void wallDlg::sortSelectionByLength()
{
    if (mSelected.size() < 2) {
        return;
    }
    // Shorter first; walls of one length keep their selection order.
    std::stable_sort(mSelected.begin(), mSelected.end(),
                     [](const Wall* a, const Wall* b) { return a->getLength() < b->getLength(); });
    mController.selectObjects(std::vector<lobject*>(mSelected.begin(), mSelected.end()));
    collectSelectedWalls();
}

void wallDlg::makeWorkingWall()
{
    if (mWorking != nullptr) {
        return;
    }
    if (mTarget == nullptr) {
        getMessagingSystem().assertionFailed(kWallDialogFile, __LINE__, -1, "origWall != NULL");
        return;
    }
    mWorking = std::make_unique<Wall>(*mTarget);
    // The previews show a representative five-foot stretch.
    mWorking->setReferenceLine(pvector(Location2(0, 0), Location2(60.0 * gRoundUnitsPerInch, 0)));
    mWorking->rebuildOwnVertices();
    mSame.fill(true);
    if (isSeveralWalls()) {
        mStart.readFrom(*mSelected.front());
        mStart.applyTo(*mWorking);
        for (size_t i = 1; i < mSelected.size(); ++i) {
            WallDialogValues other;
            other.readFrom(*mSelected[i]);
            for (int entry = 0; entry < WallDialogValues::kEntryCount; ++entry) {
                if (other[entry] != mStart[entry]) {
                    mSame[size_t(entry)] = false;
                }
            }
        }
        if (!mSame[WallDialogValues::kMainType]) {
            mWorking->setWallTypeIndex(-1);
        }
        if (!mSame[WallDialogValues::kLowerType]) {
            mWorking->setLowerWallTypeIndex(-1);
        }
        for (int bit = 0; bit < 3; ++bit) {
            // The three post options (to rail, to beam, to ceiling).
            if (!mSame[size_t(WallDialogValues::kRailingOptionBits + bit)]) {
                mPostOptionsDiffer = true;
            }
        }
    } else {
        mStart.readFrom(*mWorking);
    }
}

void wallDlg::choosePages()
{
    mOwnPages.clear();
    mOwnPages.push_back(kGeneralPage);
    const Wall* target = mTarget;
    const bool roof = target == nullptr ||
                      (!(target->isRailing() && isFenceWall(*target)) &&
                       (!target->isFoundationWall() || target->isPonyWall()));
    if (roof) {
        mOwnPages.push_back(kRoofPage);
    }
    if (target != nullptr && (target->isFence() || target->isRailing())) {
        mOwnPages.push_back(kRailingPage);
    }
}

const std::string& wallDlg::dialogText(int entry)
{
    // Read from the table once, for every wall dialog of the run.
    static const std::vector<std::string> texts = loadCommaFields(kWallDialogTexts, kWallDialogTextCount);
    static const std::string none;
    return entry >= 0 && size_t(entry) < texts.size() ? texts[size_t(entry)] : none;
}

std::string wallDlg::caption() const
{
    const Wall* wall = mTarget;
    const bool defaults = wall == nullptr || wall->getPlanIndex() < 0;
    if (wall != nullptr && wall->isPonyWall()) {
        return dialogText(kPonyWallCaptionText);
    }
    if (wall != nullptr && wall->isFoundationWall()) {
        return dialogText(kFoundationWallCaptionText);
    }
    if (wall != nullptr && wall->isFence()) {
        return dialogText(defaults ? kFencingDefaultsText : kFencingCaptionText);
    }
    if (wall != nullptr && wall->isDeckRailing()) {
        return dialogText(defaults ? kDeckRailingDefaultsText : kDeckRailingCaptionText);
    }
    if (wall == nullptr || !wall->isRailing()) {
        return dialogText(kWallCaptionText);
    }
    return dialogText(defaults ? kRailingDefaultsText : kRailingCaptionText);
}

namespace {
// The page last brought to the front in any wall dialog, as its number in
// the full page table, so that a wall with other pages finds the same one.
int gLastWallDialogPage = 0;
} // namespace

int wallDlg::getLastActivePage()
{
    return gLastWallDialogPage;
}

void wallDlg::setLastActivePage(int tablePage)
{
    gLastWallDialogPage = tablePage;
}

int wallDlg::tablePageOf(int page) const
{
    const int leading = getLeadingPageCount();
    return page < leading ? pageKind(page) : kFirstSharedPage + (page - leading);
}

int wallDlg::sheetPageOf(int tablePage) const
{
    if (tablePage < kFirstSharedPage) {
        return pageOf(tablePage);
    }
    const int page = getLeadingPageCount() + (tablePage - kFirstSharedPage);
    return page < getPageCount() ? page : -1;
}

int wallDlg::getStartPage() const
{
    // The page last shown, where this wall has it; else General.
    return std::max(sheetPageOf(gLastWallDialogPage), 0);
}

void wallDlg::setCurrentPage(int page)
{
    gLastWallDialogPage = tablePageOf(page);
    attributesDlg::setCurrentPage(page);
}

void wallDlg::onStyleButton()
{
    attributesDlg::onStyleButton();
    for (PropertyControl<double>* field : {&mThickness, &mLength, &mAngle}) {
        field->redisplay();
    }
}

lobject* wallDlg::getMaterialObject()
{
    return mWorking != nullptr ? mWorking.get() : attributesDlg::getMaterialObject();
}

int wallDlg::pageKind(int page) const
{
    return page >= 0 && page < getLeadingPageCount() ? mOwnPages[size_t(page)] : kNoPage;
}

int wallDlg::pageOf(int kind) const
{
    const auto at = std::find(mOwnPages.begin(), mOwnPages.end(), kind);
    return at == mOwnPages.end() ? -1 : static_cast<int>(at - mOwnPages.begin());
}

std::string wallDlg::getPageTitle(int title) const
{
    if (title == 0) {
        return getTitle();
    }
    const int kind = pageKind(title - 1);
    if (kind == kRailingPage && mTarget != nullptr && mTarget->isFence()) {
        return dialogText(kFenceStyleText);
    }
    if (kind != kNoPage) {
        return dialogText(kFirstPageTitleText + kind);
    }
    return attributesDlg::getPageTitle(title);
}

int wallDlg::getPageTemplateId(int page) const
{
    switch (pageKind(page)) {
    case kGeneralPage:
        return kGeneralTemplate;
    case kRoofPage:
        return kRoofTemplate;
    case kRailingPage:
        return mTarget != nullptr && mTarget->isFence() ? kFenceTemplate : kRailingTemplate;
    default:
        break;
    }
    const int id = attributesDlg::getPageTemplateId(page);
    return id == kSharedMaterialsTemplate ? kWallMaterialsTemplate : id;
}

// --- Pages ------------------------------------------------------------------------------

void wallDlg::buildPage(int page, wxWindow* pageWindow)
{
    const int kind = pageKind(page);
    if (kind == kNoPage) {
        attributesDlg::buildPage(page, pageWindow);
        if (getPageTemplateId(page) == kWallMaterialsTemplate) {
            addMaterialsPreview(page, pageWindow);
        }
        return;
    }
    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    if (kind == kGeneralPage) {
        buildGeneralPage(pageWindow);
        modalDialog::setCurrentPage(page);
        initGeneralPage();
        mGeneralShown = true;
    } else if (kind == kRoofPage) {
        buildRoofPage(pageWindow);
        modalDialog::setCurrentPage(page);
        initRoofPage();
        mRoofShown = true;
    } else if (kind == kRailingPage) {
        buildRailingPage(pageWindow, mTarget != nullptr && mTarget->isFence());
        modalDialog::setCurrentPage(page);
        mRailingShown = true;
        initRailingPage();
        // The Materials page's preview, made before this page was laid out,
        // moves to where this page shows its own.
        pageWindow->Layout();
        for (int shared = getLeadingPageCount(); shared < getPageCount(); ++shared) {
            placeMaterialsPreview(shared);
        }
    }
    hideItem(kDefineButton, page);
    modalDialog::setCurrentPage(current);
}

void wallDlg::addMaterialsPreview(int page, wxWindow* pageWindow)
{
    new wxStaticBox(pageWindow, kObjectPreviewFrame, wxEmptyString);
    // In metric plans the note gives the section's length in metres, as the
    // Railing page's does.
    new wxStaticText(pageWindow, kObjectPreviewNote,
                     loadResourceString(gUseMetric != 0 ? kMetricSectionNoteText : kSectionNoteText));
    placeMaterialsPreview(page);
    showPreviewItem(page);
    // The note tells what the preview shows: only a railing has one.
    setItemVisible(kObjectPreviewNote, mWorking != nullptr && mWorking->isRailing(), page);
}

void wallDlg::placeMaterialsPreview(int page)
{
    wxWindow* pageWindow = getPageNativeWindow(page);
    if (pageWindow == nullptr || getItemHandle(kObjectPreviewFrame, page) == nullptr) {
        return;
    }
    // The frame stands past the page's own items.
    int itemsRight = 0;
    for (const wxWindow* child : pageWindow->GetChildren()) {
        if (child->GetId() != kObjectPreviewFrame && child->GetId() != kObjectPreviewNote) {
            itemsRight = std::max(itemsRight, child->GetRect().GetRight() + 1);
        }
    }
    // The Railing page's frame and note where that page is laid out; else
    // the place of a page without one.
    wxRect place(pageWindow->ConvertDialogToPixels(wxPoint(180, 20)), pageWindow->ConvertDialogToPixels(wxSize(125, 117)));
    int noteTop = pageWindow->ConvertDialogToPixels(wxPoint(0, 144)).y;
    if (const int railingPage = pageOf(kRailingPage); railingPage >= 0) {
        const wxWindow* frame = getItemHandle(kRailingPreview, railingPage);
        const wxWindow* note = getItemHandle(kSectionNote, railingPage);
        if (frame != nullptr && frame->GetSize().x > 0 && frame->GetSize().y > 0) {
            place = frame->GetRect();
            noteTop = note != nullptr ? note->GetPosition().y : place.GetBottom() + 1;
        }
    }
    place.x = std::max(place.x, itemsRight + pageWindow->ConvertDialogToPixels(wxSize(6, 0)).x);
    wxWindow* note = getItemHandle(kObjectPreviewNote, page);
    if (note != nullptr) {
        note->Move(note->GetPosition().x, noteTop);
    }
    const bool noteShown = note != nullptr && note->IsShown();
    placePreviewItems(place.x, place.y, place.width, place.height, true, page);
    if (note != nullptr) {
        note->Show(noteShown);
    }
    // The page asks for room for both.
    const wxSize least = pageWindow->GetMinSize();
    const wxSize margin = pageWindow->ConvertDialogToPixels(wxSize(6, 6));
    const wxRect noteRect = note != nullptr ? note->GetRect() : place;
    pageWindow->SetMinSize(wxSize(std::max(least.x, std::max(place.GetRight(), noteRect.GetRight()) + margin.x),
                                  std::max(least.y, std::max(place.GetBottom(), noteRect.GetBottom()) + margin.y)));
}

void wallDlg::buildGeneralPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    addLabelledField(page, grid, kThicknessLabel, "Thickness:", kThicknessItem);
    addLabelledField(page, grid, wxID_ANY, "Wall Length:", kLengthItem);
    addLabelledField(page, grid, wxID_ANY, "Wall Angle:", kAngleItem);
    column->Add(grid, 0, wxALL, 8);

    auto* options = new wxStaticBoxSizer(new wxStaticBox(page, kOptionsGroup, "Options"), wxVERTICAL);
    wxWindow* box = options->GetStaticBox();
    addOptionBox(box, options, kInvisibleItem, "Invisible");
    addOptionBox(box, options, kNoRoomDefItem, "No Room Def.");
    addOptionBox(box, options, kNoLocateItem, "No Locate");
    addOptionBox(box, options, kBeamItem, "Beam");
    column->Add(options, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* types = new wxBoxSizer(wxHORIZONTAL);
    types->Add(new wxStaticText(page, kWallTypeLabel, "Wall Type"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    types->Add(new wxChoice(page, kWallTypeList));
    types->Add(new wxButton(page, kDefineButton, "Define..."), 0, wxLEFT, 4);
    column->Add(types, 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticBox(page, kTypePreview, wxEmptyString, wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(150, 40))),
                0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxStaticText(page, kPreviewNote, "Wall exterior is at top of drawing."), 0, wxALL, 8);
    page->SetSizer(column);
}

void wallDlg::initGeneralPage()
{
    mLength.attach(this, kLengthItem);
    mAngle.attach(this, kAngleItem);
    mThickness.attach(this, kThicknessItem);
    for (PropertyControl<double>* field : {&mLength, &mAngle, &mThickness}) {
        field->reset();
    }
    const std::vector<Wall*> walls = mSelected.empty() && mTarget != nullptr ? std::vector<Wall*>{mTarget} : mSelected;
    for (Wall* wall : walls) {
        auto line = mEditLines.find(wall);
        if (line == mEditLines.end()) {
            line = mEditLines.emplace(wall, wall->getEditLine(true)).first;
        }
        mLength.mergeValue(line->second.getLine().getLength());
        mAngle.mergeValue(editLineAngle(line->second.getLine()));
        mThickness.mergeValue(wall->getThickness());
    }

    Wall* working = mWorking.get();
    const bool pony = working != nullptr && working->isPonyWall();
    if (pony) {
        for (const int32_t id : {kWallTypeLabel, kWallTypeList, kTypePreview, kPreviewNote, kDefineButton}) {
            hideItem(id);
        }
    } else {
        // The wall type choices: no wall type (with the wall's own
        // thickness), then the document's types.
        mWallTypes.clear();
        mWallTypes.emplace_back("", working != nullptr ? working->getMainPart().getOwnThickness() : 0.0);
        clearItemList(kWallTypeList);
        addItemText(kWallTypeList, "None");
        setItemData(kWallTypeList, 0, 0);
        if (Document* document = getDocPtr(); document != nullptr && document->getGenInfo() != nullptr) {
            genPlanInfo& info = *document->getGenInfo();
            for (int32_t i = 1; i < info.getWallTypeCount(); ++i) {
                const WallType* type = info.getWallType(i);
                mWallTypes.emplace_back(type != nullptr ? type->getName() : std::string(),
                                        type != nullptr ? type->getThickness() : 0.0);
                const int32_t entry = addItemString(kWallTypeList, mWallTypes.back().first);
                setItemData(kWallTypeList, entry, i);
            }
        }
        if (working != nullptr && working->getWallTypeIndex() >= 0) {
            selectItemData(kWallTypeList, working->getWallTypeIndex());
        }
    }
    if (working != nullptr && working->isRailing()) {
        for (const int32_t id : {kBeamItem, kWallTypeLabel, kWallTypeList, kTypePreview, kPreviewNote, kDefineButton}) {
            hideItem(id);
        }
    }
    if (working != nullptr && working->isRailing() && isFenceWall(*working)) {
        for (const int32_t id : {kOptionsGroup, kInvisibleItem, kNoRoomDefItem, kNoLocateItem}) {
            hideItem(id);
        }
    }
    hideItem(kWallTypeLabel);
    hideItem(kWallTypeList);

    if (isSeveralWalls() || (mTarget != nullptr && mTarget->isCurved()) || mOptionalValue) {
        disableItem(kAngleItem);
        disableItem(kLengthItem);
    }
    const bool ownThickness = working != nullptr && working->getWallTypeIndex() == 0;
    setItemEnabled(kThicknessLabel, ownThickness);
    setItemEnabled(kThicknessItem, ownThickness);

    mInvisible.attach(this, kInvisibleItem);
    mNoRoomDef.attach(this, kNoRoomDefItem);
    mNoLocate.attach(this, kNoLocateItem);
    mBeam.attach(this, kBeamItem);
    for (PropertyControl<bool>* box : {&mInvisible, &mNoRoomDef, &mNoLocate, &mBeam}) {
        box->reset();
    }
    for (Wall* wall : walls) {
        mInvisible.mergeValue(wall->isInvisible());
        mNoRoomDef.mergeValue(wall->hasNoRoomDefinition());
        mNoLocate.mergeValue(wall->isNoLocate());
        mBeam.mergeValue(wall->isBeam());
    }
    if (isSeveralWalls()) {
        const std::pair<PropertyControl<bool>*, int> boxes[] = {{&mInvisible, WallDialogValues::kInvisible},
                                                                {&mNoRoomDef, WallDialogValues::kNoRoomDefinition},
                                                                {&mNoLocate, WallDialogValues::kNoLocate},
                                                                {&mBeam, WallDialogValues::kBeam}};
        for (const auto& [box, entry] : boxes) {
            if (!isSame(entry)) {
                box->setNoChange();
            }
        }
        if (!isSame(WallDialogValues::kMainType)) {
            disableItem(kThicknessLabel);
            disableItem(kThicknessItem);
        }
    }
}

void wallDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    if (pageKind(getCurrentPage()) == kRailingPage) {
        railingFieldLeaving(itemId);
        attributesDlg::onEditKillFocus(itemId, control);
        railingItemCommitted(itemId);
        return;
    }
    attributesDlg::onEditKillFocus(itemId, control);
    if (pageKind(getCurrentPage()) == kRoofPage) {
        roofItemCommitted(itemId);
        return;
    }
    if (pageKind(getCurrentPage()) != kGeneralPage || mWorking == nullptr) {
        return;
    }
    if (itemId == kThicknessItem && !mThickness.isNoChange()) {
        const double thickness = mThickness.getValue();
        mWorking->setThickness(thickness);
        if (!mWallTypes.empty()) {
            mWallTypes.front().second = thickness;
        }
    } else if ((itemId == kLengthItem || itemId == kAngleItem) && mTarget != nullptr) {
        editLineFromFields(itemId == kLengthItem);
    }
}

void wallDlg::editLineFromFields(bool fromLength)
{
    auto line = mEditLines.find(mTarget);
    if (line == mEditLines.end() || mLength.isNoChange() || mAngle.isNoChange()) {
        return;
    }
    (void)fromLength;
    // The start stays; the end goes to the typed length along the typed
    // angle (each field holds the value that the other one keeps).
    const double length = mLength.getValue();
    const double angle = mAngle.getValue();
    const Location2 start = line->second.getLine().getEndPoint(0);
    line->second.setEndPoint(1, Location2(start.x + std::cos(angle) * length, start.y + std::sin(angle) * length));
}

void wallDlg::onClicked(int32_t itemId, wxWindow* control)
{
    attributesDlg::onClicked(itemId, control);
    if (pageKind(getCurrentPage()) == kRoofPage) {
        roofItemClicked(itemId);
        return;
    }
    if (pageKind(getCurrentPage()) == kRailingPage) {
        railingItemClicked(itemId);
        return;
    }
    if (pageKind(getCurrentPage()) != kGeneralPage || mWorking == nullptr) {
        return;
    }
    if (itemId < kInvisibleItem || itemId > kNoRoomDefItem) {
        return;
    }
    if (itemId == kBeamItem) {
        // A beam is neither a foundation wall nor a railing.
        mWorking->setFoundationWall(false);
        mWorking->setRailing(false);
        mWorking->setWallOption12(0);
        applyRailingEnabling();
    }
    if (!mInvisible.isNoChange()) {
        mWorking->setInvisible(mInvisible.getValue());
    }
    if (!mBeam.isNoChange()) {
        mWorking->setBeam(mBeam.getValue());
    }
    if (!mNoLocate.isNoChange()) {
        mWorking->setNoLocate(mNoLocate.getValue());
    }
    if (!mNoRoomDef.isNoChange()) {
        mWorking->setNoRoomDefinition(mNoRoomDef.getValue());
    }
    setMaterialsChanged();
}

// --- Applying ---------------------------------------------------------------------------

void wallDlg::applyPage(int page)
{
    collectSelectedWalls();
    if (mSelected.empty() && mTarget == nullptr) {
        return;
    }
    switch (pageKind(page)) {
    case kGeneralPage:
        applyGeneralPage();
        break;
    case kRoofPage:
        if (isSeveralWalls()) {
            applyRoofToSelection();
        } else {
            applyRoofPage();
        }
        break;
    case kRailingPage:
        if (isSeveralWalls()) {
            applyRailingToSelection();
        } else {
            applyRailingPage();
        }
        break;
    case kNoPage:
        attributesDlg::applyPage(page);
        break;
    default:
        break;
    }
    markDocumentChanged();
}

void wallDlg::noteRoomsChange(Wall& wall)
{
    if (wall.needsDocumentRebuild()) {
        mRoomsChanged = true;
    }
}

void wallDlg::applyGeneralPage()
{
    const std::vector<Wall*> walls = mSelected.empty() ? std::vector<Wall*>{mTarget} : mSelected;
    for (Wall* wall : walls) {
        if (!mInvisible.isNoChange() && mInvisible.getValue() != wall->isInvisible()) {
            wall->setInvisible(mInvisible.getValue());
            noteRoomsChange(*wall);
        }
        if (!mBeam.isNoChange() && mBeam.getValue() != wall->isBeam()) {
            wall->setBeam(mBeam.getValue());
            noteRoomsChange(*wall);
        }
        if (!mNoLocate.isNoChange() && mNoLocate.getValue() != wall->isNoLocate()) {
            wall->setNoLocate(mNoLocate.getValue());
        }
        if (!mNoRoomDef.isNoChange() && mNoRoomDef.getValue() != wall->hasNoRoomDefinition()) {
            wall->setNoRoomDefinition(mNoRoomDef.getValue());
            noteRoomsChange(*wall);
        }
    }
    if (isSeveralWalls()) {
        applyToSelection(kGeneralPage);
        return;
    }
    Wall* wall = mTarget;
    if (wall == nullptr) {
        getMessagingSystem().assertionFailed(kWallDialogFile, __LINE__, -1, "origWall != NULL");
        return;
    }
    if (wall->hasNoRoomDefinition() != (mStart[WallDialogValues::kNoRoomDefinition] != 0)) {
        // Rooms bounded by the wall's neighbours change when the wall starts
        // to bound rooms; its own rooms when it stops.
        if (mStart[WallDialogValues::kNoRoomDefinition] != 0) {
            std::set<Wall*> done;
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                if (vertex == nullptr) {
                    continue;
                }
                for (Wall* joined : vertex->getWalls()) {
                    if (joined != nullptr && done.insert(joined).second) {
                        joined->invalidateRooms();
                    }
                }
            }
        } else {
            wall->invalidateRooms();
        }
        mRebuildPlanRooms = true;
    }
    const double startThickness = mStartThickness.count(wall) != 0 ? mStartThickness[wall] : wall->getThickness();
    if (!mThickness.isNoChange()) {
        wall->setThickness(mThickness.getValue());
    }
    if (!wall->isPonyWall()) {
        const int32_t chosen = getSelectedItemData(kWallTypeList, pageOf(kGeneralPage));
        if (chosen >= 0) {
            wall->setWallTypeIndex(static_cast<int16_t>(chosen));
        }
        applyWallTypes(*wall);
    }
    if (wall->getThickness() != startThickness) {
        noteRoomsChange(*wall);
        wall->applyThicknessChange(wall->getBasePlanPtr(), startThickness);
    }
    if (wall->isAtticWall() && mStart[WallDialogValues::kAtticWall] == 0) {
        mRoomsChanged = true;
    }
    applyEditLine(*wall);
}

void wallDlg::applyWallTypes(Wall& wall)
{
    const int32_t count = static_cast<int32_t>(mWallTypes.size());
    if (wall.getWallTypeIndex() < 0 || wall.getWallTypeIndex() >= std::max(count, 1)) {
        wall.setWallTypeIndex(static_cast<int16_t>(mStart[WallDialogValues::kMainType]));
    }
    if (wall.getLowerWallTypeIndex() < 0 || wall.getLowerWallTypeIndex() >= std::max(count, 1)) {
        wall.setLowerWallTypeIndex(static_cast<int16_t>(mStart[WallDialogValues::kLowerType]));
    }
    wall.update(0);
    const size_t main = static_cast<size_t>(wall.getWallTypeIndex());
    if (main < mWallTypes.size()) {
        wall.setThickness(mWallTypes[main].second);
    }
    if (wall.isPonyWall()) {
        const size_t lower = static_cast<size_t>(wall.getLowerWallTypeIndex());
        if (lower < mWallTypes.size()) {
            wall.getLowerPart().setOwnThickness(mWallTypes[lower].second);
        }
        return;
    }
    if (mWasPonyWall) {
        wall.setLowerWallTypeIndex(0);
        wall.getLowerPart().setOwnThickness(0.0);
    }
}

void wallDlg::applyEditLine(Wall& wall)
{
    auto line = mEditLines.find(&wall);
    if (line == mEditLines.end()) {
        return;
    }
    wall.rebuildOwnVertices();
    wall.setEditLine(line->second, true);
    line->second = wall.getEditLine(true);
}

void wallDlg::applyToSelection(int page)
{
    if (page != kGeneralPage) {
        return;
    }
    const bool firstHadNoRoomDef = mStart[WallDialogValues::kNoRoomDefinition] != 0;
    const bool firstWasAttic = mStart[WallDialogValues::kAtticWall] != 0;
    for (Wall* wall : mSelected) {
        if (!mThickness.isNoChange()) {
            const double start = mStartThickness.count(wall) != 0 ? mStartThickness[wall] : wall->getThickness();
            wall->setThickness(mThickness.getValue());
            if (wall->getThickness() != start) {
                noteRoomsChange(*wall);
                wall->applyThicknessChange(wall->getBasePlanPtr(), start);
            }
        }
        if (firstHadNoRoomDef) {
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                if (vertex != nullptr) {
                    for (Wall* joined : vertex->getWalls()) {
                        if (joined != nullptr) {
                            joined->invalidateRooms();
                        }
                    }
                }
            }
        } else {
            wall->invalidateRooms();
        }
        mRebuildPlanRooms = true;
        if (TovelView* view = getViewPtr()) {
            LayerID layer;
            wall->getLayerId(layer);
            view->setLayerDisplayed(layer, true);
        }
        applyEditLine(*wall);
        if (wall->isAtticWall() && !firstWasAttic) {
            mRoomsChanged = true;
        }
    }
}

// --- Running ----------------------------------------------------------------------------

int wallDlg::doModal()
{
    Document* document = getDocPtr();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kWallDialogFile, __LINE__, -1, "doc");
        return 0;
    }
    plan* floor = getViewPtr() != nullptr ? getViewPtr()->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return 0;
    }
    const int result = attributesDlg::doModal();
    if (result <= 0) {
        return result;
    }
    if (mRebuildPlanRooms) {
        floor->rebuildRooms(0, kVersionNewest);
    }
    if (!mOptionalValue) {
        collectSelectedWalls();
        const std::vector<Wall*> walls = mSelected.empty() ? std::vector<Wall*>{mTarget} : mSelected;
        for (Wall* wall : walls) {
            if (wall == nullptr) {
                continue;
            }
            if (wall->isFoundationWall()) {
                // A foundation wall's fireplaces take every option.
                for (lobject* placed : wall->getOpeningList()) {
                    if (auto* fireplace = dynamic_cast<firePlaceO*>(placed)) {
                        fireplace->setOpeningOptions(0xFF);
                    }
                }
            }
            if (wall->getPlanIndex() >= 0) {
                wall->update(Wall::kUpdateInPlan);
            }
            wall->updateWithJoinedWalls();
        }
    }
    document->invalidateFascia();
    mWorking.reset();
    if (mRoomsChanged) {
        document->invalidateRooms();
    }
    return result;
}

int32_t runWallDialog(Wall& wall, edit& controller, coreWindow* owner)
{
    // One dialog at a time.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    // A defaults wall belongs to the edited plan while its dialog runs.
    const bool borrowed = wall.getBasePlanPtr() == nullptr;
    if (borrowed) {
        wall.setPlan(controller.getView().getPlanPtr());
        if (wall.getBasePlanPtr() == nullptr) {
            return 0;
        }
    }
    int32_t result = 0;
    {
        wallDlg dialog(controller, owner);
        result = dialog.doModal();
    }
    if (borrowed) {
        wall.setPlan(nullptr);
    }
    return result;
}

int32_t Wall::openDialog(edit& context)
{
    return runWallDialog(*this, context, nullptr);
}
