#include "symbols/ui/PlantPanels.h"

#include <algorithm>
#include <cfloat>
#include <tuple>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frameWindow.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/imageDlg.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "dialogwidgets/PictureToggleButton.h"
#include "host/DrawDevice.h"
#include "host/SystemMessageBox.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "symbols/plantImage.h"
#include "symbols/plantObject.h"
#include "symbols/ui/zoneMapDlg.h"

namespace {

constexpr int kAttributesTitle = 3172;
constexpr int kDescriptionTitle = 3173;
constexpr int kZoneNames = 8633;
constexpr int32_t kLowestZone = 1;
constexpr int32_t kHighestZone = 15;

// The plant's text fields, by their place in the record.
constexpr int kScientificNameText = 0;
constexpr int kVarietyText = 1;
constexpr int kPronunciationText = 2;
constexpr int kZoneCommentsText = 3;
constexpr int kCommonNameText = 4;
constexpr int kDescriptionText = 7;
constexpr int kLightingText = 8;
constexpr int kLinkText = 9;

struct PictureButton {
    int32_t id;
    plantObject::AttributeSet set;
    int bit;
    const char* picture;
};

// In item order; the page's layout puts them in rows by set.
constexpr PictureButton kPictures[PlantAttributesPanel::kPictureButtons] = {
    {1011, plantObject::kSunNeeds, 0, "plantSun"},
    {1012, plantObject::kSunNeeds, 1, "plantPartSun"},
    {1013, plantObject::kSunNeeds, 2, "plantShade"},
    {1018, plantObject::kWaterNeeds, 0, "plantWater"},
    {1019, plantObject::kWaterNeeds, 1, "plantPartWater"},
    {1020, plantObject::kWaterNeeds, 2, "plantNoWater"},
    {1021, plantObject::kSoilNeeds, 0, "plantAcidic"},
    {1022, plantObject::kSoilNeeds, 1, "plantNeutral"},
    {1023, plantObject::kSoilNeeds, 2, "plantBase"},
    {1024, plantObject::kFlowerColor, 0, "plantBlueFlower"},
    {1025, plantObject::kFlowerColor, 1, "plantGreenFlower"},
    {1026, plantObject::kFlowerColor, 2, "plantOrangeFlower"},
    {1027, plantObject::kFlowerColor, 3, "plantPinkFlower"},
    {1028, plantObject::kFlowerColor, 4, "plantWhiteFlower"},
    {1029, plantObject::kFlowerColor, 5, "plantYellowFlower"},
    {1030, plantObject::kLeafColor, 0, "plantBlueLeaf"},
    {1031, plantObject::kLeafColor, 1, "plantVariegatedLeaf"},
    {1032, plantObject::kLeafColor, 2, "plantRedLeaf"},
    {1033, plantObject::kLeafColor, 3, "plantSilverLeaf"},
    {1034, plantObject::kLeafColor, 4, "plantYellowLeaf"},
    {1035, plantObject::kBloomTime, 0, "plantBloomSpring"},
    {1036, plantObject::kBloomTime, 1, "plantBloomSummer"},
    {1037, plantObject::kBloomTime, 2, "plantBloomFall"},
    {1038, plantObject::kBloomTime, 3, "plantBloomWinter"},
};

const char* const kCheckCaptions[PlantAttributesPanel::kCheckBoxes] = {
    "Annual",       "Bulb",          "Cactus/Succulent", "Perennial/Biennial", "Shrub",      "Tree",
    "Aquatic",      "Deciduous",     "Fruit",            "Climber",            "Herb",       "Houseplant",
    "Evergreen",    "Groundcover",   "Nut",              "Turf",               "Vegetable",  "Ornamental Grass",
    "Attractive Foliage", "Deer Resistant", "Cut Flowers", "Fast Growing", "Easy To Grow",
    "Attracts Birds && Butterflies", "Fragrant", "US Native/Wildflower", "Fall Color", "Winter Interest",
    "Self-Sowing", "Container",
};

// The set and bit of check box k (item 1039 + k).
std::pair<plantObject::AttributeSet, int> checkBit(size_t k)
{
    if (k < 6) {
        return {plantObject::kPlantType, static_cast<int>(k)};
    }
    if (k < 18) {
        return {plantObject::kPlantSubType, static_cast<int>(k - 6)};
    }
    return {plantObject::kPlantSpecial, static_cast<int>(k - 18)};
}

// Text controls of the attributes page, with the record's text each edits.
constexpr std::pair<int32_t, int> kAttributeTexts[] = {
    {PlantAttributesPanel::kCommonName, kCommonNameText},
    {PlantAttributesPanel::kScientificName, kScientificNameText},
    {PlantAttributesPanel::kVarietyName, kVarietyText},
    {PlantAttributesPanel::kPronunciation, kPronunciationText},
};
constexpr int32_t kComboIds[] = {PlantAttributesPanel::kHeightFrom, PlantAttributesPanel::kHeightTo,
                                 PlantAttributesPanel::kZoneFrom, PlantAttributesPanel::kZoneTo};

constexpr std::pair<int32_t, int> kDescriptionTexts[] = {
    {PlantDescriptionPanel::kDescription, kDescriptionText},
    {PlantDescriptionPanel::kLightingComments, kLightingText},
    {PlantDescriptionPanel::kZoneComments, kZoneCommentsText},
    {PlantDescriptionPanel::kInfoLink, kLinkText},
};

std::vector<plantObject*> withoutNulls(std::vector<plantObject*> plants)
{
    plants.erase(std::remove(plants.begin(), plants.end(), nullptr), plants.end());
    return plants;
}

PlantAttributesPanel::MapOpener& mapOpener()
{
    static PlantAttributesPanel::MapOpener opener;
    return opener;
}

wxStaticText* label(wxWindow* page, const char* text)
{
    return new wxStaticText(page, wxID_STATIC, text);
}

} // namespace

bool arePlantsLocked(const std::vector<plantObject*>& plants)
{
    return std::any_of(plants.begin(), plants.end(), [](const plantObject* plant) {
        const lobject* owner = plant != nullptr ? plant->getPlantOwner() : nullptr;
        return owner != nullptr && owner->getManufacturerFlag();
    });
}

// --- Plant Information --------------------------------------------------------------

PlantAttributesPanel::PlantAttributesPanel(modalDialog* owner, std::vector<plantObject*> plants)
    : dialogPanel(owner), mPlants(withoutNulls(std::move(plants))), mLocked(arePlantsLocked(mPlants)),
      mMatureHeight(kLength, -DBL_MAX, DBL_MAX), mMatureAge(kCount, 0, kMostMonths), mStartAge(kCount, 0, kMostMonths)
{
    for (auto& control : mTexts) {
        control = std::make_unique<PropertyControl<std::string>>(kPlain, std::string(), std::string());
    }
    for (auto& control : mCombos) {
        control = std::make_unique<PropertyControlStringComboBox>();
    }
    for (auto& control : mChecks) {
        control = std::make_unique<PropertyControl<bool>>(kPlain, false, true);
    }
}

PlantAttributesPanel::PlantAttributesPanel(modalDialog* owner, plantObject* plant)
    : PlantAttributesPanel(owner, std::vector<plantObject*>{plant})
{
}

PlantAttributesPanel::~PlantAttributesPanel() = default;

const std::string& PlantAttributesPanel::getTitle() const
{
    static const std::string title = loadResourceString(kAttributesTitle);
    return title;
}

PlantAttributesPanel::MapOpener PlantAttributesPanel::setMapOpener(MapOpener opener)
{
    return std::exchange(mapOpener(), std::move(opener));
}

PropertyControl<std::string>& PlantAttributesPanel::text(int32_t itemId)
{
    for (size_t i = 0; i < std::size(kAttributeTexts); ++i) {
        if (kAttributeTexts[i].first == itemId) {
            return *mTexts[i];
        }
    }
    return *mTexts[0];
}

PropertyControlStringComboBox& PlantAttributesPanel::combo(int32_t itemId)
{
    for (size_t i = 0; i < std::size(kComboIds); ++i) {
        if (kComboIds[i] == itemId) {
            return *mCombos[i];
        }
    }
    return *mCombos[0];
}

PictureToggleButton& PlantAttributesPanel::pictureButton(int32_t itemId)
{
    for (size_t i = 0; i < kPictureButtons; ++i) {
        if (kPictures[i].id == itemId) {
            return *mPictures[i];
        }
    }
    return *mPictures[0];
}

PropertyControl<bool>& PlantAttributesPanel::checkBox(int32_t itemId)
{
    const auto k = static_cast<size_t>(std::clamp<int32_t>(itemId - kFirstTypeBox, 0, kCheckBoxes - 1));
    return *mChecks[k];
}

void PlantAttributesPanel::buildPage(wxWindow* page)
{
    mPageWindow = page;
    const wxSize editSize = page->ConvertDialogToPixels(wxSize(110, 12));
    const wxSize numberSize = page->ConvertDialogToPixels(wxSize(36, 12));
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* names = new wxFlexGridSizer(2, wxSize(6, 4));
    for (const auto& [id, caption] : {std::pair{kCommonName, "Common Name:"}, std::pair{kScientificName, "Scientific Name:"},
                                      std::pair{kVarietyName, "Variety Name:"}, std::pair{kPronunciation, "Pronunciation:"}}) {
        names->Add(label(page, caption), 0, wxALIGN_CENTER_VERTICAL);
        names->Add(new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, editSize));
    }
    column->Add(names, 0, wxALL, 4);

    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    auto* height = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, "Height"), wxVERTICAL);
    auto* heightGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    heightGrid->Add(label(page, "From:"), 0, wxALIGN_CENTER_VERTICAL);
    heightGrid->Add(new wxChoice(page, kHeightFrom));
    heightGrid->Add(label(page, "To:"), 0, wxALIGN_CENTER_VERTICAL);
    heightGrid->Add(new wxChoice(page, kHeightTo));
    heightGrid->Add(label(page, "Height at Maturity:"), 0, wxALIGN_CENTER_VERTICAL);
    heightGrid->Add(new wxTextCtrl(page, kMatureHeight, wxEmptyString, wxDefaultPosition, numberSize));
    heightGrid->Add(label(page, "Age at Maturity:"), 0, wxALIGN_CENTER_VERTICAL);
    heightGrid->Add(new wxTextCtrl(page, kMatureAge, wxEmptyString, wxDefaultPosition, numberSize));
    heightGrid->Add(label(page, "Starting Age:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* start = new wxBoxSizer(wxHORIZONTAL);
    start->Add(new wxTextCtrl(page, kStartAge, wxEmptyString, wxDefaultPosition, numberSize));
    start->Add(label(page, "Months"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    heightGrid->Add(start);
    height->Add(heightGrid, 0, wxALL, 4);
    sizes->Add(height, 0, wxALL, 4);
    auto* zones = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, "Zones"), wxVERTICAL);
    auto* zoneRow = new wxBoxSizer(wxHORIZONTAL);
    zoneRow->Add(new wxChoice(page, kZoneFrom));
    zoneRow->Add(new wxChoice(page, kZoneTo), 0, wxLEFT, 4);
    zones->Add(zoneRow, 0, wxALL, 4);
    zones->Add(new wxButton(page, kViewMap, "View Map..."), 0, wxALL, 4);
    sizes->Add(zones, 0, wxALL, 4);
    column->Add(sizes);

    // The picture buttons, one row per set.
    const wxSize buttonSize = page->ConvertDialogToPixels(wxSize(28, 14));
    const std::pair<plantObject::AttributeSet, const char*> rows[] = {
        {plantObject::kSunNeeds, "Sun:"},           {plantObject::kWaterNeeds, "Water:"},
        {plantObject::kSoilNeeds, "Soil pH:"},      {plantObject::kFlowerColor, "Flower Color"},
        {plantObject::kLeafColor, "Leaf Color"},    {plantObject::kBloomTime, "Bloom Time"},
    };
    auto* pictures = new wxFlexGridSizer(2, wxSize(6, 2));
    for (const auto& [set, caption] : rows) {
        pictures->Add(label(page, caption), 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (size_t i = 0; i < kPictureButtons; ++i) {
            if (kPictures[i].set != set) {
                continue;
            }
            mPictures[i] = std::make_unique<PictureToggleButton>(
                page, kPictures[i].id, wxRect(wxDefaultPosition, buttonSize), kPictures[i].picture,
                plantObject::attributeName(kPictures[i].set, kPictures[i].bit));
            row->Add(mPictures[i]->getWindow(), 0, wxRIGHT, 2);
        }
        pictures->Add(row);
    }
    column->Add(pictures, 0, wxALL, 4);

    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    const std::tuple<const char*, size_t, size_t> groups[] = {
        {"Type", 0, 6}, {"Sub-Type", 6, 18}, {"Special Characteristics", 18, kCheckBoxes}};
    for (const auto& [caption, first, last] : groups) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, caption), wxVERTICAL);
        auto* grid = new wxGridSizer(2, wxSize(6, 0));
        for (size_t k = first; k < last; ++k) {
            grid->Add(new wxCheckBox(page, kFirstTypeBox + static_cast<int>(k), kCheckCaptions[k], wxDefaultPosition,
                                     wxDefaultSize, wxCHK_3STATE));
        }
        box->Add(grid, 0, wxALL, 2);
        kinds->Add(box, 0, wxALL, 2);
    }
    column->Add(kinds);
    page->SetSizer(column);
}

int PlantAttributesPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    if (modalDialog* owner = getOwner()) {
        for (size_t i = 0; i < std::size(kAttributeTexts); ++i) {
            mTexts[i]->attach(owner, kAttributeTexts[i].first);
        }
        for (size_t i = 0; i < std::size(kComboIds); ++i) {
            mCombos[i]->attach(owner, kComboIds[i]);
        }
        mMatureHeight.attach(owner, kMatureHeight);
        mMatureAge.attach(owner, kMatureAge);
        mStartAge.attach(owner, kStartAge);
        for (size_t k = 0; k < kCheckBoxes; ++k) {
            mChecks[k]->attach(owner, kFirstTypeBox + static_cast<int32_t>(k));
        }
    }
    showPlants();
    if (mLocked) {
        disableAll();
    }
    return page;
}

void PlantAttributesPanel::showPlants()
{
    if (mPlants.empty()) {
        return;
    }
    for (const plantObject* plant : mPlants) {
        for (size_t i = 0; i < std::size(kAttributeTexts); ++i) {
            mTexts[i]->mergeValue(plant->getPlantText(kAttributeTexts[i].second));
        }
        combo(kHeightFrom).mergeValue(plant->getHeightRangeMin());
        combo(kHeightTo).mergeValue(plant->getHeightRangeMax());
        // Zones outside the map's are shown at its nearest, and a reversed
        // range as the lower zone alone; the record changes only on OK.
        const int32_t zoneMin = std::clamp(plant->getZoneMin(), kLowestZone, kHighestZone);
        const int32_t zoneMax = std::max(std::clamp(plant->getZoneMax(), kLowestZone, kHighestZone), zoneMin);
        combo(kZoneFrom).mergeValue(zoneMin);
        combo(kZoneTo).mergeValue(zoneMax);
        mMatureHeight.mergeValue(plant->getMatureHeight());
        mMatureAge.mergeValue(plant->getMatureAge());
        mStartAge.mergeValue(plant->getStartAge());
        for (size_t i = 0; i < kPictureButtons; ++i) {
            if (mPictures[i]) {
                mPictures[i]->mergeValue(plant->hasAttribute(kPictures[i].set, kPictures[i].bit));
            }
        }
        for (size_t k = 0; k < kCheckBoxes; ++k) {
            const auto [set, bit] = checkBit(k);
            mChecks[k]->mergeValue(plant->hasAttribute(set, bit));
        }
    }
    mMatureHeight.redisplay();
    std::vector<std::string> zoneNames;
    loadStringList(kZoneNames, kHighestZone, ',', zoneNames);
    std::vector<std::pair<std::string, long>> zoneEntries;
    for (int32_t zone = kLowestZone; zone <= kHighestZone; ++zone) {
        zoneEntries.emplace_back(zoneNames[static_cast<size_t>(zone - kLowestZone)], zone);
    }
    const std::vector<std::string>& classes = plantObject::heightRangeNames();
    for (int32_t id : {kZoneFrom, kZoneTo}) {
        combo(id).setItems(zoneEntries);
    }
    for (int32_t id : {kHeightFrom, kHeightTo}) {
        combo(id).setItems(classes);
    }
}

void PlantAttributesPanel::disableAll()
{
    for (int32_t id = kScientificName; id <= kZoneTo; ++id) {
        setItemEnabled(id, false);
    }
    for (const auto& button : mPictures) {
        if (button) {
            button->enable(false);
        }
    }
    for (int32_t id : {kMatureAge, kViewMap, kStartAge}) {
        setItemEnabled(id, false);
    }
    for (int32_t id = kFirstTypeBox; id <= 1069; ++id) {
        setItemEnabled(id, false);
    }
    for (int32_t id = 1079; id <= 1100; ++id) {
        setItemEnabled(id, false);
    }
}

bool PlantAttributesPanel::validate()
{
    bool good = mMatureHeight.check();
    good = mMatureAge.check() && good;
    return mStartAge.check() && good;
}

void PlantAttributesPanel::controlsToData()
{
    for (plantObject* plant : mPlants) {
        for (size_t i = 0; i < std::size(kAttributeTexts); ++i) {
            if (!mTexts[i]->isNoChange()) {
                plant->setPlantText(kAttributeTexts[i].second, mTexts[i]->getValue());
            }
        }
        const auto chosen = [this](int32_t id, int32_t kept) {
            PropertyControlStringComboBox& box = combo(id);
            return box.isNoChange() ? kept : static_cast<int32_t>(box.getValue());
        };
        plant->setHeightRange(chosen(kHeightFrom, plant->getHeightRangeMin()), chosen(kHeightTo, plant->getHeightRangeMax()));
        plant->setZoneRange(chosen(kZoneFrom, plant->getZoneMin()), chosen(kZoneTo, plant->getZoneMax()));
        if (!mMatureHeight.isNoChange()) {
            plant->setMatureHeight(mMatureHeight.getValue());
        }
        if (!mMatureAge.isNoChange()) {
            plant->setMatureAge(static_cast<int32_t>(mMatureAge.getValue()));
        }
        if (!mStartAge.isNoChange()) {
            plant->setStartAge(static_cast<int32_t>(mStartAge.getValue()));
        }
        for (size_t i = 0; i < kPictureButtons; ++i) {
            if (mPictures[i] && !mPictures[i]->isMixed()) {
                plant->setAttribute(kPictures[i].set, kPictures[i].bit, mPictures[i]->isPressed());
            }
        }
        for (size_t k = 0; k < kCheckBoxes; ++k) {
            if (!mChecks[k]->isNoChange()) {
                const auto [set, bit] = checkBit(k);
                plant->setAttribute(set, bit, mChecks[k]->getValue());
            }
        }
    }
}

void PlantAttributesPanel::keepOrdered(int32_t changed, int32_t lower, int32_t upper)
{
    PropertyControlStringComboBox& low = combo(lower);
    PropertyControlStringComboBox& high = combo(upper);
    if (low.isNoChange() || high.isNoChange()) {
        return;
    }
    const long from = low.getValue();
    const long to = high.getValue();
    if (to >= from) {
        return;
    }
    if (changed == lower) {
        high.setValue(from);
    } else {
        low.setValue(to);
    }
}

void PlantAttributesPanel::itemChanged(int32_t itemId, wxWindow* /*control*/)
{
    if (itemId == kHeightFrom || itemId == kHeightTo) {
        keepOrdered(itemId, kHeightFrom, kHeightTo);
    } else if (itemId == kZoneFrom || itemId == kZoneTo) {
        keepOrdered(itemId, kZoneFrom, kZoneTo);
    }
}

void PlantAttributesPanel::itemClicked(int32_t itemId, wxWindow* /*control*/)
{
    if (itemId != kViewMap) {
        return;
    }
    if (mapOpener()) {
        mapOpener()(getOwner());
    } else {
        showZoneMapDialog(getOwner());
    }
}

// --- Plant Description --------------------------------------------------------------

bool isOpenableWebLink(const std::string& link)
{
    std::string scheme;
    for (const char ch : link.substr(0, 8)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    size_t hostStart = 0;
    if (scheme.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else if (scheme.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else {
        return false;
    }
    if (hostStart >= link.size() || link[hostStart] == '/') {
        return false;
    }
    return std::none_of(link.begin(), link.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
}

PlantDescriptionPanel::PlantDescriptionPanel(modalDialog* owner, std::vector<plantObject*> plants)
    : dialogPanel(owner), mPlants(withoutNulls(std::move(plants))), mLocked(arePlantsLocked(mPlants))
{
    for (auto& control : mTexts) {
        control = std::make_unique<PropertyControl<std::string>>(kPlain, std::string(), std::string());
    }
}

PlantDescriptionPanel::PlantDescriptionPanel(modalDialog* owner, plantObject* plant)
    : PlantDescriptionPanel(owner, std::vector<plantObject*>{plant})
{
}

PlantDescriptionPanel::~PlantDescriptionPanel() = default;

const std::string& PlantDescriptionPanel::getTitle() const
{
    static const std::string title = loadResourceString(kDescriptionTitle);
    return title;
}

PropertyControl<std::string>& PlantDescriptionPanel::text(int32_t itemId)
{
    for (size_t i = 0; i < std::size(kDescriptionTexts); ++i) {
        if (kDescriptionTexts[i].first == itemId) {
            return *mTexts[i];
        }
    }
    return *mTexts[0];
}

void PlantDescriptionPanel::buildPage(wxWindow* page)
{
    const wxSize boxSize = page->ConvertDialogToPixels(wxSize(240, 40));
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const auto& [labelId, editId] : {std::pair{kDescriptionLabel, kDescription},
                                          std::pair{kLightingCommentsLabel, kLightingComments},
                                          std::pair{kZoneCommentsLabel, kZoneComments}}) {
        column->Add(new wxStaticText(page, labelId, wxString::FromUTF8(loadResourceString(labelId))), 0,
                    wxLEFT | wxTOP, 4);
        column->Add(new wxTextCtrl(page, editId, wxEmptyString, wxDefaultPosition, boxSize, wxTE_MULTILINE), 1,
                    wxEXPAND | wxALL, 4);
    }
    column->Add(new wxTextCtrl(page, kInfoLink, wxEmptyString), 0, wxALL, 4);
    column->Add(new wxButton(page, kMoreInfo, "More Info..."), 0, wxALL, 4);
    page->SetSizer(column);
}

int PlantDescriptionPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    setItemVisible(kInfoLink, false);
    if (mPlants.empty() || mPlants.front()->getInfoLink().empty()) {
        setItemVisible(kMoreInfo, false);
    }
    if (modalDialog* owner = getOwner()) {
        for (size_t i = 0; i < std::size(kDescriptionTexts); ++i) {
            mTexts[i]->attach(owner, kDescriptionTexts[i].first);
        }
    }
    for (const plantObject* plant : mPlants) {
        for (size_t i = 0; i < std::size(kDescriptionTexts); ++i) {
            mTexts[i]->mergeValue(plant->getPlantText(kDescriptionTexts[i].second));
        }
    }
    if (mLocked) {
        setReadOnly();
    }
    return page;
}

void PlantDescriptionPanel::setReadOnly()
{
    if (modalDialog* owner = getOwner()) {
        for (int32_t id : {kDescription, kZoneComments, kLightingComments}) {
            if (auto* edit = dynamic_cast<wxTextCtrl*>(owner->getItemHandle(id, getPage()))) {
                edit->SetEditable(false);
            }
        }
    }
    for (int32_t id : {kMoreInfo, kInfoLink, kDescriptionLabel, kZoneCommentsLabel, kLightingCommentsLabel}) {
        setItemEnabled(id, false);
    }
}

void PlantDescriptionPanel::controlsToData()
{
    for (plantObject* plant : mPlants) {
        for (size_t i = 0; i < std::size(kDescriptionTexts); ++i) {
            if (!mTexts[i]->isNoChange()) {
                plant->setPlantText(kDescriptionTexts[i].second, mTexts[i]->getValue());
            }
        }
    }
}

bool PlantDescriptionPanel::openInfoLink()
{
    if (mPlants.empty()) {
        return false;
    }
    // The link comes from a library file: only a web address is opened, in
    // the browser, and only once the user has seen it.
    const std::string& link = mPlants.front()->getInfoLink();
    if (!isOpenableWebLink(link)) {
        host::messageBox("This link is not a web address and cannot be opened:\n" + link, "More Info",
                         host::kMbOk | host::kMbIconWarning);
        return false;
    }
    if (host::messageBox("Open this address in your web browser?\n" + link, "More Info",
                         host::kMbOkCancel | host::kMbIconQuestion) != host::kIdOk) {
        return false;
    }
    return launchForUser(link);
}

void PlantDescriptionPanel::itemClicked(int32_t itemId, wxWindow* /*control*/)
{
    if (itemId == kMoreInfo) {
        openInfoLink();
    }
}

// --- The plant data viewer ----------------------------------------------------------

PlantDataDialog::PlantDataDialog(drawingContext* context, coreWindow* parent, plantObject* plant)
    : modalDialog(nullptr, parent, PlantAttributesPanel::kTemplateId, kPropertySheet), mContext(context), mPlant(plant),
      mAttributes(std::make_unique<PlantAttributesPanel>(this, plant)),
      mDescription(std::make_unique<PlantDescriptionPanel>(this, plant))
{
}

PlantDataDialog::~PlantDataDialog() = default;

int PlantDataDialog::getPageTemplateId(int page) const
{
    switch (page) {
    case 0: return mAttributes->getTemplateId();
    case 1: return mDescription->getTemplateId();
    default: return 0;
    }
}

std::string PlantDataDialog::getPageTitle(int page) const
{
    return page == 2 ? mDescription->getTitle() : mAttributes->getTitle();
}

void PlantDataDialog::buildPage(int page, wxWindow* pageWindow)
{
    if (page == 0) {
        mAttributes->buildPage(pageWindow);
    } else if (page == 1) {
        mDescription->buildPage(pageWindow);
    }
}

void PlantDataDialog::initPage(int page)
{
    // Shown only: nothing on either page can be changed.
    if (page == 0) {
        mAttributes->initPage(page);
        mAttributes->disableAll();
    } else if (page == 1) {
        mDescription->initPage(page);
        mDescription->setReadOnly();
    }
}

void PlantDataDialog::setCurrentPage(int page)
{
    modalDialog::setCurrentPage(page);
    createDisplay(this, page);
}

void PlantDataDialog::drawObjectPreview(int)
{
    // The plant image or plant symbol that carries the plant draws itself.
    lobject* owner = mPlant != nullptr ? mPlant->getPlantOwner() : nullptr;
    coreWindow* window = getDisplayWindow();
    if (owner == nullptr || window == nullptr) {
        return;
    }
    if (mContext != nullptr) {
        owner->drawSymbol(*window, *mContext, isColorShown());
    } else {
        // Opened without a plan to draw for: the preview draws for no view.
        windContext planless(nullptr, host::DCHolderPtr());
        owner->drawSymbol(*window, planless, isColorShown());
    }
    refreshDisplay();
}

void showPlantData(plantObject* plant, drawingContext* context, coreWindow* parent)
{
    PlantDataDialog dialog(context, parent, plant);
    dialog.doModal();
}

// --- The plant image's dialog --------------------------------------------------------

int32_t plantImage::openDialog(edit& context)
{
    imageDlg dialog(context, nullptr);
    return dialog.doModal();
}
