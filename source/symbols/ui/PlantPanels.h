#pragma once
// The plant pages of dialogs: "Plant Information" edits the names, attribute
// sets, heights, zones and ages of one plant or several at once (fields where
// they differ show "No Change" and stay as they are); "Plant Description"
// edits the long texts and opens the plant's web page. The plant data viewer
// shows both read-only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/dialogPanel.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class PictureToggleButton;
class PropertyControlStringComboBox;
class coreWindow;
class drawingContext;
class plantObject;

// Whether any of the plants belongs to an object its manufacturer locks.
bool arePlantsLocked(const std::vector<plantObject*>& plants);

class PlantAttributesPanel : public dialogPanel {
public:
    static constexpr int kTemplateId = 1429;
    enum Item : int32_t {
        kScientificName = 1001,
        kVarietyName = 1002,
        kPronunciation = 1003,
        kCommonName = 1004,
        kHeightFrom = 1005,
        kHeightTo = 1006,
        kMatureHeight = 1007,
        kZoneFrom = 1008,
        kZoneTo = 1009,
        kMatureAge = 1015,
        kViewMap = 1016,
        kStartAge = 1017,
        kFirstTypeBox = 1039,
        kLastCheckBox = 1068,
    };
    static constexpr int32_t kMostMonths = 240;
    static constexpr size_t kPictureButtons = 24;
    static constexpr size_t kCheckBoxes = 30;

    // The plants (null entries are skipped), or one plant.
    PlantAttributesPanel(modalDialog* owner, std::vector<plantObject*> plants);
    PlantAttributesPanel(modalDialog* owner, plantObject* plant);
    ~PlantAttributesPanel() override;

    int getTemplateId() const override { return kTemplateId; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    bool validate() override;
    void apply() override { controlsToData(); }
    void itemChanged(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;

    // Every shown value (not "No Change", not mixed) goes into every plant.
    void controlsToData();
    // Nothing on the page can be changed.
    void disableAll();
    bool isLocked() const { return mLocked; }
    const std::vector<plantObject*>& getPlants() const { return mPlants; }

    PropertyControl<std::string>& text(int32_t itemId);
    PropertyControlStringComboBox& combo(int32_t itemId);
    PropertyControl<double>& matureHeight() { return mMatureHeight; }
    PropertyControl<long>& age(int32_t itemId) { return itemId == kMatureAge ? mMatureAge : mStartAge; }
    // The picture buttons in item order (1011-1013, 1018-1038).
    PictureToggleButton& pictureButton(int32_t itemId);
    PropertyControl<bool>& checkBox(int32_t itemId);

    // What "View Map..." runs, over the page's dialog; tests replace it.
    using MapOpener = std::function<void(modalDialog*)>;
    static MapOpener setMapOpener(MapOpener opener);

private:
    void showPlants();
    // The other combo of a pair takes this one's value when they cross.
    void keepOrdered(int32_t changed, int32_t lower, int32_t upper);

    std::vector<plantObject*> mPlants;
    bool mLocked = false;
    std::array<std::unique_ptr<PropertyControl<std::string>>, 4> mTexts;
    std::array<std::unique_ptr<PropertyControlStringComboBox>, 4> mCombos;
    PropertyControl<double> mMatureHeight;
    PropertyControl<long> mMatureAge;
    PropertyControl<long> mStartAge;
    std::array<std::unique_ptr<PictureToggleButton>, kPictureButtons> mPictures;
    std::array<std::unique_ptr<PropertyControl<bool>>, kCheckBoxes> mChecks;
    wxWindow* mPageWindow = nullptr;
};

class PlantDescriptionPanel : public dialogPanel {
public:
    static constexpr int kTemplateId = 1431;
    enum Item : int32_t {
        kDescription = 3019,
        kMoreInfo = 3020,
        kInfoLink = 3021,
        kZoneComments = 3022,
        kLightingComments = 3023,
        kDescriptionLabel = 3024,
        kZoneCommentsLabel = 3025,
        kLightingCommentsLabel = 3026,
    };

    PlantDescriptionPanel(modalDialog* owner, std::vector<plantObject*> plants);
    PlantDescriptionPanel(modalDialog* owner, plantObject* plant);
    ~PlantDescriptionPanel() override;

    int getTemplateId() const override { return kTemplateId; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override { controlsToData(); }
    void itemClicked(int32_t itemId, wxWindow* control) override;

    void controlsToData();
    void setReadOnly();
    // The first plant's link, opened in the web browser after the user
    // confirmed the address; anything but an http or https address is
    // refused with a message. True when the browser was asked to open it.
    bool openInfoLink();
    PropertyControl<std::string>& text(int32_t itemId);

private:
    std::vector<plantObject*> mPlants;
    bool mLocked = false;
    // Description, lighting comments, zone comments, link.
    std::array<std::unique_ptr<PropertyControl<std::string>>, 4> mTexts;
};

// Whether a link is one the plant pages open: an http or https address with
// a host and no spaces or control characters.
bool isOpenableWebLink(const std::string& link);

// The read-only viewer of one plant's data: the two plant pages, nothing
// editable, OK stores nothing; beside them a preview of the object that
// carries the plant.
class PlantDataDialog : public modalDialog, public ObjectDisplayInterface {
public:
    PlantDataDialog(drawingContext* context, coreWindow* parent, plantObject* plant);
    ~PlantDataDialog() override;

    int getPageCount() const override { return 2; }
    int getPageTemplateId(int page) const override;
    std::string getPageTitle(int page) const override;
    void initPage(int page) override;
    void setCurrentPage(int page) override;
    void drawObjectPreview(int page) override;
    coreWindow* getObjectDisplayWindow() override { return getDisplayWindow(); }
    PlantAttributesPanel& attributes() { return *mAttributes; }
    PlantDescriptionPanel& description() { return *mDescription; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    drawingContext* mContext;
    plantObject* mPlant;
    std::unique_ptr<PlantAttributesPanel> mAttributes;
    std::unique_ptr<PlantDescriptionPanel> mDescription;
};

// Builds the viewer over the plant, runs it and destroys it.
void showPlantData(plantObject* plant, drawingContext* context, coreWindow* parent);
