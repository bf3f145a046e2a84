// The Roof page of the wall dialog: the roof options of the wall (full
// gable, high shed or gable, knee wall, slope extended downward), the pitch
// of the roof plane resting on it, and an optional upper pitch from a start
// height up.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/wallDlg.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "roof/roofParms.h"
#include "rooms/RoomWallSide.h"
#include "shell/StringTable.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kRoofPageFile = "source/wall/walldlg";
// Pitches above the limit are reported with the unit system's message.
constexpr int kPitchTooSteepImperial = 272029801;
constexpr int kPitchTooSteepMetric = 272029802;
// Built-in defaults in the stored encoding (sixteenths per foot of run, or
// minutes of arc), and the default roof length.
constexpr int16_t kImperialDefaultPitch = 96;
constexpr int16_t kMetricDefaultPitch = 500;
constexpr int32_t kImperialDefaultRoofLength = 288;
constexpr int32_t kMetricDefaultRoofLength = 600;
// A missing upper pitch shows as 6 in 12, or 30 degrees.
constexpr int16_t kImperialUpperPitch = 96;
constexpr int16_t kMetricUpperPitch = 1800;
constexpr double kRoofDegrees = 180.0 / std::numbers::pi;
constexpr uint32_t kRoofOptionBit2048 = 2048;
// The plan display option that shows roof pitches as angles.
constexpr int kPitchesAsAnglesOption = 34;
// The unit labels of pitches shown as angles, and of metric pitches.
constexpr int kDegreesLabelText = 8051;
constexpr int kPerThousandLabelText = 8080;
// Pitches typed as angles are held within these (degrees); a text the clamp
// moves by more than the slack is rewritten.
constexpr double kLeastPitchDegrees = 1.2;
constexpr double kMostPitchDegrees = 80.0;
constexpr double kPitchDegreesSlack = 0.1;

bool metricDocument()
{
    return gUseMetric != 0;
}

wxCheckBox* addRoofBox(wxWindow* parent, wxSizer* sizer, int32_t id, const char* label)
{
    auto* box = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    sizer->Add(box, 0, wxALL, 3);
    return box;
}

wxTextCtrl* addRoofField(wxWindow* parent, wxSizer* sizer, int32_t id)
{
    auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(40, 12)));
    sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return field;
}

void addRoofLabel(wxWindow* parent, wxSizer* sizer, int32_t id, const char* text)
{
    sizer->Add(new wxStaticText(parent, id, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
}

} // namespace

std::array<wallDlg::RoofOption, 4> wallDlg::roofOptions()
{
    return {{{&mFullGable, kFullGableItem, 2u, WallDialogValues::kWallFlag2},
             {&mHighShed, kHighShedItem, 4u, WallDialogValues::kWallFlag4},
             {&mKneeWall, kKneeWallItem, 8u, WallDialogValues::kWallFlag8},
             {&mExtendSlope, kExtendSlopeItem, 16u, WallDialogValues::kWallFlag16}}};
}

int16_t wallDlg::minimumPitch() const
{
    return metricDocument() ? 20 : 4;
}

int16_t wallDlg::maximumPitch() const
{
    return metricDocument() ? 8000 : 1536;
}

int16_t wallDlg::defaultLowerPitch() const
{
    const Document* document = getDocPtr();
    if (document != nullptr && document->hasRoofParms()) {
        const double ratio = const_cast<Document*>(document)->getRoofParms().getDefaultPitchRatio();
        if (ratio > 0.0) {
            return static_cast<int16_t>(metricDocument() ? std::lround(std::atan(ratio) * kRoofDegrees * 60.0)
                                                         : std::lround(ratio * 16.0 * 12.0));
        }
    }
    return metricDocument() ? kMetricDefaultPitch : kImperialDefaultPitch;
}

int32_t wallDlg::defaultRoofLength() const
{
    const Document* document = getDocPtr();
    if (document != nullptr && document->hasRoofParms()) {
        const int32_t length = const_cast<Document*>(document)->getRoofParms().getDefaultRoofLength();
        if (length >= 0) {
            return length;
        }
    }
    return metricDocument() ? kMetricDefaultRoofLength : kImperialDefaultRoofLength;
}

double wallDlg::pitchSlope(int16_t pitch)
{
    return metricDocument() ? std::tan(pitch / 60.0 / kRoofDegrees) : pitch / 192.0;
}

void wallDlg::readPitchDisplay()
{
    mPitchInDegrees = false;
    if (TovelView* view = getViewPtr()) {
        const std::array<uint32_t, 4> options = view->getDisplayOptions();
        mPitchInDegrees = (options[kPitchesAsAnglesOption / 32] >> (kPitchesAsAnglesOption % 32) & 1u) != 0;
    }
    // Only whole degrees and minutes, with seconds, or decimal degrees.
    mAnglePrecision = gAngleDisplayStyle >= 0 && gAngleDisplayStyle <= 2 ? gAngleDisplayStyle : 1;
}

std::string wallDlg::pitchText(int16_t pitch, bool withDefaultMark) const
{
    std::string text;
    if (mPitchInDegrees) {
        const double degrees = metricDocument() ? pitch / 60.0 : std::atan(pitch / 192.0) * kRoofDegrees;
        text = formatAngleString(degrees, mAnglePrecision, 0);
    } else if (metricDocument()) {
        text = std::to_string(std::lround(std::tan(pitch / 60.0 / kRoofDegrees) * 1000.0));
    } else {
        text = formatLengthString(pitch, false, true);
    }
    return withDefaultMark ? text + " (D)" : text;
}

bool wallDlg::showsNoChange(int32_t itemId)
{
    return getItemText(itemId, pageOf(kRoofPage)) == dialogText(kNoChangeEntry);
}

std::optional<int16_t> wallDlg::readPitch(int32_t itemId)
{
    const int page = pageOf(kRoofPage);
    std::string text = getItemText(itemId, page);
    // A default mark is no part of the value.
    if (const size_t mark = text.find("(D)"); mark != std::string::npos) {
        text.erase(mark);
    }
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
        return std::nullopt;
    }
    if (mPitchInDegrees) {
        return readPitchDegrees(itemId, text);
    }
    double value = 0.0;
    if (metricDocument()) {
        try {
            value = std::stod(text);
        } catch (...) {
            return std::nullopt;
        }
    } else {
        int16_t status = 0;
        setItemText(itemId, text.c_str(), page);
        value = getItemLength(itemId, false, &status, page);
        if (status != 1) {
            return std::nullopt;
        }
    }
    const double lowest = minimumPitch();
    const double highest = maximumPitch();
    if (value > highest) {
        getMessagingSystem().report(kRoofPageFile, __LINE__, kWarning,
                                    metricDocument() ? kPitchTooSteepMetric : kPitchTooSteepImperial);
        value = highest;
    }
    value = std::max(value, lowest);
    int16_t stored = 0;
    if (metricDocument()) {
        // Shown per 1000 of run, kept as the angle in minutes.
        setItemString(itemId, std::to_string(std::lround(value)), page);
        stored = static_cast<int16_t>(std::lround(std::atan(std::round(value) / 1000.0) * kRoofDegrees * 60.0));
    } else {
        stored = static_cast<int16_t>(std::lround(value));
        setItemString(itemId, pitchText(stored, false), page);
    }
    return stored;
}

std::optional<int16_t> wallDlg::readPitchDegrees(int32_t itemId, const std::string& text)
{
    int16_t error = 0;
    double degrees = parseAngleString(text, nullptr, &error, 0);
    if (error != 0) {
        return std::nullopt;
    }
    // A downward angle reads as a whole turn less.
    if (degrees > 180.0) {
        degrees -= 360.0;
    }
    if (degrees > kMostPitchDegrees) {
        getMessagingSystem().report(kRoofPageFile, __LINE__, kWarning,
                                    metricDocument() ? kPitchTooSteepMetric : kPitchTooSteepImperial);
    }
    const double held = std::clamp(degrees, kLeastPitchDegrees, kMostPitchDegrees);
    if (std::abs(held - degrees) > kPitchDegreesSlack) {
        setItemString(itemId, formatAngleString(held, mAnglePrecision, 0), pageOf(kRoofPage));
    }
    return static_cast<int16_t>(metricDocument() ? std::lround(held * 60.0)
                                                 : std::lround(std::tan(held / kRoofDegrees) * 12.0 * gLengthSubdivisions));
}

void wallDlg::computeMinimumStartHeight()
{
    // The ceiling height beside the wall, from the room on either side at
    // half its length (the room of type 0 gives way to the other), plus the
    // depth of the roof structure.
    const room* beside = nullptr;
    if (Wall* wall = mTarget) {
        const double half = wall->getLength() / 2.0;
        RoomWallSide* sides[2] = {wall->getRoomWallSideAt(0, half, false), wall->getRoomWallSideAt(1, half, false)};
        if ((sides[0] == nullptr || sides[1] == nullptr) && wall->getBasePlanPtr() != nullptr) {
            if (auto* floor = dynamic_cast<plan*>(wall->getBasePlanPtr())) {
                floor->rebuildRooms(1, kVersionNewest);
                sides[0] = wall->getRoomWallSideAt(0, half, false);
                sides[1] = wall->getRoomWallSideAt(1, half, false);
            }
        }
        const room* rooms[2] = {sides[0] != nullptr ? sides[0]->roomPtr : nullptr,
                                sides[1] != nullptr ? sides[1]->roomPtr : nullptr};
        if (rooms[0] != nullptr && rooms[1] != nullptr && (rooms[0]->getRoomType() == 0) != (rooms[1]->getRoomType() == 0)) {
            beside = rooms[0]->getRoomType() == 0 ? rooms[1] : rooms[0];
        }
    }
    const plan* floor = mTarget != nullptr ? dynamic_cast<const plan*>(mTarget->getBasePlanPtr()) : nullptr;
    double depth = 0.0;
    if (Document* document = getDocPtr(); document != nullptr && document->hasRoofParms()) {
        depth = document->getRoofParms().getStructureDepth();
    }
    mMinimumStart = getRoomCeilingHeight(beside, floor, 1) + static_cast<int32_t>(std::lround(gLengthSubdivisions * depth)) + 1;
}

void wallDlg::buildRoofPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* options = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, "Roof Options"), wxVERTICAL);
    wxWindow* optionsBox = options->GetStaticBox();
    addRoofBox(optionsBox, options, kFullGableItem, "Full Gable Wall");
    addRoofBox(optionsBox, options, kHighShedItem, "High Shed/Gable Wall");
    addRoofBox(optionsBox, options, kKneeWallItem, "Knee Wall");
    addRoofBox(optionsBox, options, kExtendSlopeItem, "Extend Slope Downward");
    column->Add(options, 0, wxEXPAND | wxALL, 6);

    auto* pitch = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, "Pitch"), wxVERTICAL);
    wxWindow* pitchBox = pitch->GetStaticBox();
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    addRoofLabel(pitchBox, lower, wxID_ANY, "Lower");
    addRoofField(pitchBox, lower, kLowerPitchItem);
    addRoofLabel(pitchBox, lower, kLowerUnitLabel, "in 12");
    pitch->Add(lower);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    auto* upperBox = new wxCheckBox(pitchBox, kUpperItem, "Upper", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    upper->Add(upperBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    addRoofField(pitchBox, upper, kUpperPitchItem);
    addRoofLabel(pitchBox, upper, kUpperUnitLabel, "in 12");
    pitch->Add(upper);
    auto* start = new wxBoxSizer(wxHORIZONTAL);
    addRoofLabel(pitchBox, start, kStartLabel, "Start");
    addRoofField(pitchBox, start, kUpperStartItem);
    addRoofLabel(pitchBox, start, kHeightLabel, "Height");
    addRoofField(pitchBox, start, kBaselineItem);
    addRoofLabel(pitchBox, start, kBaselineLabel, "from Baseline");
    pitch->Add(start);
    column->Add(pitch, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    page->SetSizer(column);
}

void wallDlg::showBaselineDistance()
{
    if (mWorking == nullptr) {
        return;
    }
    const int page = pageOf(kRoofPage);
    const int16_t lowerPitch = mWorking->getDialogLowerPitch() < 0 ? defaultLowerPitch() : mWorking->getDialogLowerPitch();
    const double slope = pitchSlope(lowerPitch);
    const int32_t start = mWorking->getDialogUpperPitchStart();
    const int32_t distance = slope > 0.0 ? static_cast<int32_t>(std::lround((start - mMinimumStart) / slope)) : 0;
    mWriting = true;
    setItemLength(kBaselineItem, distance, false, true, page);
    mWriting = false;
}

void wallDlg::initRoofPage()
{
    if (mWorking == nullptr) {
        return;
    }
    Wall& working = *mWorking;
    readPitchDisplay();
    // The working wall holds what the page shows: the default pitch for a
    // lower pitch that follows the document, an upper pitch within limits.
    mLowerPitchDefault = working.getDialogLowerPitch() < 0;
    if (mLowerPitchDefault) {
        working.setDialogLowerPitch(defaultLowerPitch());
    }
    const bool hadUpper = working.getDialogUpperPitch() >= 0;
    if (!hadUpper) {
        working.setDialogUpperPitch(metricDocument() ? kMetricUpperPitch : kImperialUpperPitch);
    }
    working.setDialogUpperPitch(std::max<int16_t>(working.getDialogUpperPitch(), metricDocument() ? 5 : 1));
    computeMinimumStartHeight();
    working.setDialogUpperPitchStart(std::max(working.getDialogUpperPitchStart(), mMinimumStart));

    for (const RoofOption& option : roofOptions()) {
        option.box->attach(this, option.itemId);
        option.box->reset();
        option.box->mergeValue((working.getWallFlags() & option.bit) != 0);
    }
    mWriting = true;
    setItemString(kLowerPitchItem, pitchText(working.getDialogLowerPitch(), mLowerPitchDefault));
    setItemString(kUpperPitchItem, pitchText(working.getDialogUpperPitch(), false));
    if (mPitchInDegrees) {
        setItemString(kLowerUnitLabel, loadResourceString(kDegreesLabelText));
        setItemString(kUpperUnitLabel, loadResourceString(kDegreesLabelText));
    } else if (metricDocument()) {
        setItemString(kLowerUnitLabel, loadResourceString(kPerThousandLabelText));
        setItemString(kUpperUnitLabel, loadResourceString(kPerThousandLabelText));
    }
    setItemLength(kUpperStartItem, working.getDialogUpperPitchStart(), false, true);
    mWriting = false;
    showBaselineDistance();

    mUpper.attach(this, kUpperItem);
    mUpper.reset();
    mUpper.mergeValue(hadUpper);
    for (const int32_t id : {kUpperPitchItem, kUpperUnitLabel, kUpperStartItem, kStartLabel, kHeightLabel, kBaselineItem,
                             kBaselineLabel}) {
        setItemEnabled(id, hadUpper);
    }
    if ((working.getWallFlags() & (2u | 4u)) != 0) {
        disableItem(kLowerPitchItem);
    }
    if (isSeveralWalls()) {
        if (!isSame(WallDialogValues::kLowerPitch)) {
            setItemText(kLowerPitchItem, dialogText(kNoChangeEntry).c_str());
        }
        if (!isSame(WallDialogValues::kUpperPitch)) {
            setItemText(kUpperPitchItem, dialogText(kNoChangeEntry).c_str());
            mUpper.setNoChange();
        }
        if (!isSame(WallDialogValues::kUpperPitchStart)) {
            setItemText(kUpperStartItem, dialogText(kNoChangeEntry).c_str());
            setItemText(kBaselineItem, dialogText(kNoChangeEntry).c_str());
        }
        for (const RoofOption& option : roofOptions()) {
            if (!isSame(option.entry)) {
                option.box->setNoChange();
            }
        }
    }
}

void wallDlg::roofItemClicked(int32_t itemId)
{
    const int page = pageOf(kRoofPage);
    if (itemId >= kFullGableItem && itemId <= kExtendSlopeItem) {
        auto* clicked = dynamic_cast<wxCheckBox*>(getItemHandle(itemId, page));
        if (clicked == nullptr) {
            return;
        }
        const bool checked = clicked->Get3StateValue() == wxCHK_CHECKED;
        if (checked) {
            // At most one option.
            for (const RoofOption& option : roofOptions()) {
                if (option.itemId != itemId) {
                    if (auto* other = dynamic_cast<wxCheckBox*>(getItemHandle(option.itemId, page))) {
                        other->Set3StateValue(wxCHK_UNCHECKED);
                    }
                }
            }
        }
        const bool gable = itemId == kFullGableItem || itemId == kHighShedItem;
        // A gable wall carries no pitch of its own.
        setItemEnabled(kLowerPitchItem, gable ? !checked : true, page);
        return;
    }
    if (itemId == kUpperItem) {
        const bool on = !mUpper.isNoChange() && mUpper.getValue();
        for (const int32_t id : {kUpperPitchItem, kUpperUnitLabel, kUpperStartItem, kStartLabel, kHeightLabel,
                                 kBaselineItem, kBaselineLabel}) {
            setItemEnabled(id, on, page);
        }
        roofItemCommitted(kUpperPitchItem);
        roofItemCommitted(kUpperStartItem);
    }
}

void wallDlg::roofItemCommitted(int32_t itemId)
{
    if (mWorking == nullptr || mWriting) {
        return;
    }
    const int page = pageOf(kRoofPage);
    Wall& working = *mWorking;
    if (itemId == kLowerPitchItem || itemId == kUpperPitchItem) {
        const std::string text = getItemText(itemId, page);
        // A text that reads like the no-change marker (an "n" whose second
        // next letter is no "n") stands for it.
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) == 'n' &&
                (i + 2 >= text.size() || std::tolower(static_cast<unsigned char>(text[i + 2])) != 'n')) {
                if (isSeveralWalls()) {
                    setItemText(itemId, dialogText(kNoChangeEntry).c_str(), page);
                    return;
                }
                break;
            }
        }
        const std::optional<int16_t> pitch = readPitch(itemId);
        if (itemId == kLowerPitchItem) {
            if (!pitch.has_value()) {
                mLowerPitchDefault = true;
                working.setDialogLowerPitch(defaultLowerPitch());
                mWriting = true;
                setItemString(kLowerPitchItem, pitchText(working.getDialogLowerPitch(), true), page);
                mWriting = false;
            } else {
                mLowerPitchDefault = false;
                working.setDialogLowerPitch(*pitch);
            }
        } else if (pitch.has_value()) {
            working.setDialogUpperPitch(*pitch);
        }
        showBaselineDistance();
        return;
    }
    if (itemId == kUpperStartItem || itemId == kBaselineItem) {
        if (showsNoChange(itemId)) {
            return;
        }
        int16_t status = 0;
        const int32_t entered = getItemLength(itemId, false, &status, page);
        if (status != 1) {
            return;
        }
        int32_t start = entered;
        if (itemId == kBaselineItem) {
            const int16_t lower = working.getDialogLowerPitch() < 0 ? defaultLowerPitch() : working.getDialogLowerPitch();
            start = mMinimumStart + static_cast<int32_t>(std::lround(pitchSlope(lower) * entered));
        }
        start = std::max(start, mMinimumStart);
        working.setDialogUpperPitchStart(start);
        mWriting = true;
        setItemLength(kUpperStartItem, start, false, true, page);
        mWriting = false;
        showBaselineDistance();
    }
}

void wallDlg::applyRoofPage()
{
    Wall* wall = mTarget;
    if (wall == nullptr || mWorking == nullptr) {
        getMessagingSystem().assertionFailed(kRoofPageFile, __LINE__, -1, "origWall != NULL");
        return;
    }
    Document* document = getDocPtr();
    const Wall& working = *mWorking;
    uint32_t flags = wall->getWallFlags() & ~kRoofOptionBit2048;
    for (const RoofOption& option : roofOptions()) {
        const bool on = !option.box->isNoChange() && option.box->getValue();
        flags = on ? flags | option.bit : flags & ~option.bit;
    }
    const int16_t lowerPitch = mLowerPitchDefault ? int16_t(-1) : working.getDialogLowerPitch();
    const bool watched = document != nullptr && document->hasRoofParms() &&
                         (document->getRoofParms().getFlagWord() & roofParms::kAutoRebuildRoofs) != 0;
    const bool changed = watched && (lowerPitch != wall->getDialogLowerPitch() ||
                                     ((flags ^ wall->getWallFlags()) & (2u | 4u | 8u | 16u)) != 0);
    wall->setWallFlags(flags);
    wall->setDialogLowerPitch(lowerPitch);
    // The roof length has no control here: the wall keeps its own.
    const bool upper = !mUpper.isNoChange() && mUpper.getValue();
    wall->setDialogUpperPitch(upper ? working.getDialogUpperPitch() : int16_t(-1));
    wall->setDialogUpperPitchStart(upper ? working.getDialogUpperPitchStart() : -1);
    wall->setWallOption12(0);
    const bool hadSplitType = wall->getLowerTypeForSplit() != 0;
    wall->setLowerTypeForSplit(0);
    mWorking->setLowerTypeForSplit(0);
    if (hadSplitType && document != nullptr) {
        document->invalidateRooms();
    }
    if (changed && document != nullptr) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
}

void wallDlg::applyRoofToSelection()
{
    Document* document = getDocPtr();
    const Wall& working = *mWorking;
    const bool lowerKept = showsNoChange(kLowerPitchItem);
    const bool upperPitchKept = showsNoChange(kUpperPitchItem);
    const bool startKept = showsNoChange(kUpperStartItem);
    const bool upperKept = mUpper.isNoChange();
    for (Wall* wall : mSelected) {
        const uint32_t before = wall->getWallFlags();
        uint32_t flags = before & ~kRoofOptionBit2048;
        for (const RoofOption& option : roofOptions()) {
            if (!option.box->isNoChange()) {
                flags = option.box->getValue() ? flags | option.bit : flags & ~option.bit;
            }
        }
        wall->setWallFlags(flags);
        if (((before & 30u) != 0) != ((flags & 30u) != 0) && document != nullptr) {
            document->invalidateRooms();
            document->invalidateFascia();
        }
        if (!lowerKept) {
            wall->setDialogLowerPitch(mLowerPitchDefault ? int16_t(-1) : working.getDialogLowerPitch());
        }
        // Each wall keeps its own roof length: the page has no control for it.
        if (!upperPitchKept) {
            wall->setDialogUpperPitch(working.getDialogUpperPitch());
        }
        if (!upperKept) {
            if (mUpper.getValue()) {
                if (!upperPitchKept) {
                    wall->setDialogUpperPitch(working.getDialogUpperPitch());
                }
                if (!startKept) {
                    wall->setDialogUpperPitchStart(working.getDialogUpperPitchStart());
                }
            } else {
                wall->setDialogUpperPitch(-1);
                wall->setDialogUpperPitchStart(-1);
            }
        }
        wall->setWallOption12(0);
        wall->setLowerTypeForSplit(0);
    }
    mWorking->setLowerTypeForSplit(0);
}
