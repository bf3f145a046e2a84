/*
 * Edits the lights of all selected light owners at once, through copies. LightPanel copies each
 * owner's lights, leaving out those for the ray tracer alone, and shows the light at one index
 * shared by all the lists. loadControls merges those lights into the controls and storeControls
 * writes the controls into the copies, so it must run before the index or the lists change. apply
 * stores once more and carries the copies over to the live lights through the recorded source
 * indexes. The page works only when every owner has the same nonzero number of lights to show.
 */
#include "electrical/ui/LightDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "dialogs/dialogPanel.h"
#include "dialogs/sliderEditControl.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "dialogwidgets/PropertyControl.h"
#include "dialogwidgets/RadioButtonSet.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "electrical/LightSourceOwner.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shell/FileChooser.h"
#include "shell/StringTable.h"
#include "view3d/plight.h"

namespace {

constexpr int kLightDataTemplate = 882;
constexpr int kLightDialogTitle = 8365;
constexpr int kLightDataTitle = 8366;
constexpr int kLightKindNames = 2039;
constexpr int kLightNoChangeEntry = 2851;
constexpr int kLightNoChangeText = 8068;
constexpr int kLightEntryWord = 8846;
constexpr int kRaytraceOnlySuffix = 8843;
constexpr int kCameraViewOnlySuffix = 8844;
constexpr int kAllViewsSuffix = 8845;
constexpr int kMixedViewsSuffix = 10207;
constexpr int kLightsDifferMessage = 272016015;
constexpr int kNoLightsMessage = 272016018;
constexpr const char* kLightDialogSource = "source/lightpanel";

// The degrees in one radian: multiplying turns radians into degrees and dividing goes back, so
// 60.0 / kLightDegrees is about 1.047 radians.
constexpr double kLightDegrees = 180.0 / std::numbers::pi;
// The most negative double; min() would be the smallest positive one and would rule out negative
// angles and offsets.
constexpr double kLightLowest = std::numeric_limits<double>::lowest();
constexpr double kLightHighest = std::numeric_limits<double>::max();

// The flags the page edits; the others (owned, sun, the views) stay.
constexpr uint8_t kEditedLightFlags = plight::kLightOn | plight::kLightCastsShadows | plight::kLightAttenuated |
                                      plight::kLightShowPosition;
// The kind combo's entry that stands for differing kinds.
constexpr int kMixedKindEntry = 3;

// The page's items that a mismatch of the owners' lights disables.
constexpr int32_t kLightItems[] = {256, 101, 102, 105, 106, 107, 108, 109, 110, 201, 202, 203, 204, 205, 206,
                                   207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 222, 223, 224,
                                   225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 240, 241,
                                   242, 243, 244, 245, 246};

using Ids = adjustPLightDialog;

bool isRaytraceOnly(const plight& light) { return (light.getFlags() & plight::kLightRaytraceOnly) != 0; }

// Gives 0 for the ray tracer alone, 1 for the camera view alone and 2 for all views, the same
// numbers the radio buttons are attached with. The ray tracer bit is tested first, so a light with
// both bits gives 0.
int viewChoiceOf(const plight& light)
{
    if ((light.getFlags() & plight::kLightRaytraceOnly) != 0) {
        return 0;
    }
    return (light.getFlags() & plight::kLightCameraViewOnly) != 0 ? 1 : 2;
}

// The cast goes sideways from lobject to LightSourceOwner, and objects that own no lights give
// null and drop out. The order of the edit's objects is kept, which matters because apply calls
// this again and pairs the owners with the stored lists by position.
std::vector<LightSourceOwner*> lightOwnersOf(const edit& controller)
{
    std::vector<LightSourceOwner*> owners;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* owner = dynamic_cast<LightSourceOwner*>(object)) {
            owners.push_back(owner);
        }
    }
    return owners;
}

} // namespace

// The "Light Data" page.
class LightPanel : public dialogPanel {
public:
    // The copies are taken once, while the dialog is being built. initPage reads them without
    // taking them anew, so edits stored in them survive the page being set up again.
    LightPanel(adjustPLightDialog* owner, edit& controller, bool lockLightList)
        : dialogPanel(owner), mEdit(controller), mLockLightList(lockLightList),
          mTitle(loadResourceString(kLightDataTitle))
    {
        const std::vector<LightSourceOwner*> owners = lightOwnersOf(controller);
        // Starts true if there is an owner at all, and is cleared by one that has no light to show
        // or whose count differs from the owner before it. Owners with 2, 2 and 3 lights clear it
        // at the third.
        mUniformLightCount = !owners.empty();
        for (size_t i = 0; i < owners.size(); ++i) {
            std::vector<plight> copies;
            std::vector<int32_t> sources;
            for (const plight* light : owners[i]->getLights()) {
                if (light != nullptr && !isRaytraceOnly(*light)) {
                    // The index counts only the lights the page shows. With a ray tracer light
                    // standing between two others, the sources are 0 and 1 and not 0 and 2; apply
                    // filters the live list in the same way before it uses them.
                    sources.push_back(static_cast<int32_t>(copies.size()));
                    copies.push_back(*light);
                }
            }
            mCopySources.push_back(std::move(sources));
            // One plan light among the owners is enough to fix the list for the whole selection.
            mFixedLightList = mFixedLightList || dynamic_cast<plight*>(owners[i]) != nullptr;
            // At this point back() is still the previous owner's list, as this owner's is pushed
            // only below. The test on i comes first because back() on an empty vector is
            // undefined.
            if (copies.empty() || (i > 0 && copies.size() != mOwnerLights.back().size())) {
                mUniformLightCount = false;
            }
            mOwnerLights.push_back(std::move(copies));
        }
    }

    int getTemplateId() const override { return kLightDataTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    // Creates the controls empty, under the ids that initPage attaches later. Those in the group
    // are children of its static box, as wxWidgets expects for such a sizer.
    void buildPage(wxWindow* page) override
    {
        // Sizes on this page are given in dialog units, which follow the page's font.
        const auto units = [page](int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); };
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* listRow = new wxBoxSizer(wxHORIZONTAL);
        listRow->Add(new wxChoice(page, Ids::kLightChooserItem, wxDefaultPosition, units(96, 14)), 0,
                     wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        listRow->Add(new wxButton(page, Ids::kAddLightItem, "Add Light"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        listRow->Add(new wxButton(page, Ids::kDeleteLightItem, "Delete Light"), 0, wxALIGN_CENTER_VERTICAL);
        column->Add(listRow, 0, wxALL, 8);
        auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
        wxWindow* box = group->GetStaticBox();
        auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
        grid->Add(new wxStaticText(box, 245, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxChoice(box, Ids::kKindItem, wxDefaultPosition, units(96, 14)));
        // An empty cell keeps the three-column grid in step, because the kind row has no third
        // control.
        grid->AddSpacer(0);
        grid->Add(new wxCheckBox(box, Ids::kAutoIntensityItem, "Auto Intensity:", wxDefaultPosition, wxDefaultSize,
                                 wxCHK_3STATE),
                  0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxSlider(box, Ids::kIntensityTrackbar, 0, 0, 100, wxDefaultPosition, units(80, 15)));
        grid->Add(new wxTextCtrl(box, Ids::kIntensityEdit, wxEmptyString, wxDefaultPosition, units(27, 13)));
        grid->Add(new wxStaticText(box, 244, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new ColorSampleButton(box, Ids::kColorItem, units(45, 25)));
        grid->AddSpacer(0);
        group->Add(grid, 0, wxALL, 4);
        auto* lower = new wxBoxSizer(wxHORIZONTAL);
        auto* angles = new wxFlexGridSizer(2, wxSize(6, 4));
        const wxSize field = units(45, 12);
        angles->Add(new wxStaticText(box, Ids::kTiltLabelItem, "Tilt Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kTiltItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kDirectionLabelItem, "Dir. Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kDirectionItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kCutOffLabelItem, "Cut Off Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kCutOffItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kDropOffLabelItem, "Drop Off Rate:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kDropOffItem, wxEmptyString, wxDefaultPosition, field));
        lower->Add(angles, 0, wxRIGHT, 12);
        auto* checks = new wxBoxSizer(wxVERTICAL);
        // The boxes have a third state, so lights that differ in a flag can show as neither on nor
        // off.
        const auto check = [&](int32_t id, const char* text) {
            checks->Add(new wxCheckBox(box, id, text, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0, wxBOTTOM,
                        4);
        };
        check(Ids::kOnItem, "On");
        check(Ids::kCastsShadowsItem, "Casts Shadows");
        check(Ids::kAttenuatedItem, "Attenuated");
        check(Ids::kShowPositionItem, "Show Position In Camera View");
        // Where a light shows; the page keeps the choice without offering it.
        checks->Add(new wxRadioButton(box, Ids::kRaytraceOnlyItem, "Raytrace Only", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP));
        // This button and the next two join the group that wxRB_GROUP opened on the one before, so
        // checking one clears the others.
        checks->Add(new wxRadioButton(box, Ids::kCameraViewOnlyItem, "Camera View Only"));
        checks->Add(new wxRadioButton(box, Ids::kAllViewsItem, "All Views"));
        // Checked when the lights' views differ, so that none of the others is.
        checks->Add(new wxRadioButton(box, Ids::kMixedViewsItem, wxEmptyString));
        lower->Add(checks);
        group->Add(lower, 0, wxALL, 4);
        auto* terms = new wxFlexGridSizer(4, wxSize(6, 4));
        // Adds a label and its field as two cells, so a row of the four-column grid holds two such
        // pairs.
        const auto termField = [&](wxFlexGridSizer* grid, int32_t id, const char* text) {
            grid->Add(new wxStaticText(box, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, field));
        };
        termField(terms, Ids::kConstantAttenuationItem, "Constant:");
        termField(terms, Ids::kFixtureOffset1Item, "Fixture Offset 1:");
        termField(terms, Ids::kLinearAttenuationItem, "Linear:");
        termField(terms, Ids::kFixtureOffset2Item, "Fixture Offset 2:");
        termField(terms, Ids::kQuadraticAttenuationItem, "Quadratic:");
        termField(terms, Ids::kSideOffsetItem, "Side Offset:");
        group->Add(terms, 0, wxALL, 4);
        column->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        page->SetSizer(column);
    }

    // When the owners' light counts do not match, the controls stay unattached, and validate,
    // handle and apply return early. Otherwise everything is attached first, because loadControls
    // merges values into the controls.
    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        if (owner == nullptr) {
            return page;
        }
        if (!mUniformLightCount) {
            disableAll();
            // Only a single owner without lights to show gets the "no lights" message; other
            // mismatches, such as 2 lights beside 3, get the one about differing lights.
            const bool noLights = mOwnerLights.size() == 1 && mOwnerLights.front().empty();
            getMessagingSystem().report(kLightDialogSource, __LINE__, kInformation,
                                        noLights ? kNoLightsMessage : kLightsDifferMessage);
            return page;
        }
        // One sun among the owners' current lights is enough to set this; updateEnables then locks
        // the kind and the automatic intensity for all of them.
        mSunLightSelected = false;
        for (const std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight < lights.size() && (lights[mCurrentLight].getFlags() & plight::kLightIsSun) != 0) {
                mSunLightSelected = true;
            }
        }
        // Must exist before loadControls runs, which sets the slider without testing the pointer.
        // Its range is 0 to 100.
        mIntensitySlider = std::make_unique<sliderEditControl>(owner, page, Ids::kIntensityTrackbar,
                                                               Ids::kIntensityEdit, 0, 100, 10, 0,
                                                               sliderEditControl::Changed{});
        mAutoIntensity.attach(owner, Ids::kAutoIntensityItem);
        mAttenuated.attach(owner, Ids::kAttenuatedItem);
        mTilt.attach(owner, Ids::kTiltItem);
        mDirection.attach(owner, Ids::kDirectionItem);
        mCutOff.attach(owner, Ids::kCutOffItem);
        mDropOff.attach(owner, Ids::kDropOffItem);
        mOn.attach(owner, Ids::kOnItem);
        mCastsShadows.attach(owner, Ids::kCastsShadowsItem);
        mShowPosition.attach(owner, Ids::kShowPositionItem);
        mConstantAttenuation.attach(owner, Ids::kConstantAttenuationItem);
        mLinearAttenuation.attach(owner, Ids::kLinearAttenuationItem);
        mQuadraticAttenuation.attach(owner, Ids::kQuadraticAttenuationItem);
        mFixtureOffset2.attach(owner, Ids::kFixtureOffset2Item);
        mSideOffset.attach(owner, Ids::kSideOffsetItem);
        mFixtureOffset1.attach(owner, Ids::kFixtureOffset1Item);
        mViewChoice.attach(owner, {{Ids::kRaytraceOnlyItem, 0}, {Ids::kCameraViewOnlyItem, 1}, {Ids::kAllViewsItem, 2}},
                           Ids::kMixedViewsItem);
        // The three kind names come as one string parted by commas. After the last comma start
        // moves to the end of the string, so a string with too few names gives empty entries; the
        // combo still has three, as the numbering of the kinds requires.
        if (wxChoice* kinds = kindCombo()) {
            kinds->Clear();
            const std::string names = loadResourceString(kLightKindNames);
            size_t start = 0;
            for (int entry = 0; entry < 3; ++entry) {
                const size_t comma = names.find(',', start);
                kinds->Append(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                start = comma == std::string::npos ? names.size() : comma + 1;
            }
        }
        // The chooser is filled before loadControls, which selects the current light's entry in
        // it.
        fillChooser();
        loadControls();
        return page;
    }

    // A page that was not set up, or whose owners do not match, has nothing to check and so does
    // not keep the dialog open.
    bool validate() override
    {
        return !mUniformLightCount || !mTilt.isAttached() ||
               (mTilt.check() && mDirection.check() && mCutOff.check() && mDropOff.check() &&
                mConstantAttenuation.check() && mLinearAttenuation.check() && mQuadraticAttenuation.check() &&
                mFixtureOffset2.check() && mSideOffset.check() && mFixtureOffset1.check());
    }

    // The edited settings go into the owners' lights they were copied from;
    // lights used by the ray tracer alone are not on the page and keep their
    // places and settings. A light deleted on the page leaves its owner, one
    // added joins the end of the owner's list.
    void apply() override
    {
        if (!mUniformLightCount || !mTilt.isAttached()) {
            return;
        }
        // Takes in what was typed since the last change of light; without this the edits still on
        // the screen would be lost.
        storeControls();
        // The owners are looked up again and paired with the stored lists by position, so the
        // selection must still have the order it had in the constructor. The loop ends at the
        // shorter of the two.
        const std::vector<LightSourceOwner*> owners = lightOwnersOf(mEdit);
        for (size_t o = 0; o < owners.size() && o < mOwnerLights.size(); ++o) {
            const std::vector<plight>& copies = mOwnerLights[o];
            const std::vector<int32_t>& sources = mCopySources[o];
            const std::vector<plight*> live = owners[o]->getLights();
            // The live lights that the page shows, filtered as in the constructor, so that the
            // source indexes fit this vector.
            std::vector<plight*> edited;
            for (plight* light : live) {
                if (light != nullptr && !isRaytraceOnly(*light)) {
                    edited.push_back(light);
                }
            }
            // The copy of each edited light, or -1 for one the page deleted;
            // copies of no light of the owner are added.
            std::vector<int32_t> copyOf(edited.size(), -1);
            std::vector<size_t> added;
            // Take three lights, the second deleted and a new one added: the sources are 0, 2 and
            // -1. copyOf becomes 0, -1, 1 and added holds 2, so the first light takes copy 0, the
            // second goes, the third takes copy 1, and copy 2 is appended.
            for (size_t k = 0; k < copies.size(); ++k) {
                const int32_t source = sources[k];
                // The sign is tested before the value is used as an index. A source beyond the
                // live list, or one already claimed by another copy, also ends up among the added
                // lights, so copyOf is never written out of bounds.
                if (source >= 0 && static_cast<size_t>(source) < edited.size() && copyOf[source] < 0) {
                    copyOf[source] = static_cast<int32_t>(k);
                } else {
                    added.push_back(k);
                }
            }
            // With nothing added or deleted the live lights are changed in place. setLights would
            // replace them with new objects, and pointers held to the old ones would no longer be
            // good.
            const bool sameLights = added.empty() &&
                                    std::find(copyOf.begin(), copyOf.end(), -1) == copyOf.end();
            if (sameLights) {
                for (size_t i = 0; i < edited.size(); ++i) {
                    takeEditedSettings(*edited[i], copies[static_cast<size_t>(copyOf[i])]);
                }
            } else {
                std::vector<plight> lights;
                // Counts only the lights the page shows, so it keeps step with edited. Null
                // entries and lights for the ray tracer alone are passed over without advancing
                // it.
                size_t next = 0;
                for (const plight* light : live) {
                    if (light == nullptr) {
                        continue;
                    }
                    if (isRaytraceOnly(*light)) {
                        lights.push_back(*light);
                        continue;
                    }
                    const int32_t copy = copyOf[next++];
                    if (copy >= 0) {
                        // Starts from the live light and not from the page's copy, so the settings
                        // the page does not edit are carried over as they stand now.
                        lights.push_back(*light);
                        takeEditedSettings(lights.back(), copies[static_cast<size_t>(copy)]);
                    }
                }
                // An added light has no live counterpart to merge with, so its copy goes in whole.
                for (const size_t k : added) {
                    lights.push_back(copies[k]);
                }
                // The pointers in live and edited refer to the lights being replaced here and must
                // not be used after this call.
                owners[o]->setLights(lights);
            }
            if (auto* object = dynamic_cast<lobject*>(owners[o])) {
                object->invalidate();
            }
        }
        // Noted once for all the owners together, and without comparing old and new values, so
        // applying unchanged settings counts as a change too.
        if (Document* document = getDocument(); document != nullptr && !owners.empty()) {
            document->noteChange();
        }
    }

    void itemChanged(int32_t itemId, wxWindow*) override { handle(itemId); }

    // The color button does not go through handle: the color chosen waits in mColor until the next
    // storeControls.
    void itemClicked(int32_t itemId, wxWindow*) override
    {
        if (itemId == Ids::kColorItem) {
            chooseLightColor();
            return;
        }
        handle(itemId);
    }

    void redisplayValues() override
    {
        // An attached tilt control means that initPage got past its early returns, so it answers
        // for the other controls.
        if (mTilt.isAttached()) {
            mTilt.redisplay();
            mDirection.redisplay();
            mCutOff.redisplay();
            mDropOff.redisplay();
            for (PropertyControl<double>* control : {&mConstantAttenuation, &mLinearAttenuation,
                                                     &mQuadraticAttenuation, &mAuxFactor, &mFixtureOffset2,
                                                     &mSideOffset, &mFixtureOffset1}) {
                control->redisplay();
            }
            mAuxLevel.redisplay();
        }
    }

private:
    // Gives null without a dialog or when the item is not a wxChoice; the callers test for both at
    // once.
    wxChoice* choiceItem(int32_t id) const
    {
        modalDialog* owner = getOwner();
        return owner != nullptr ? dynamic_cast<wxChoice*>(owner->getItemHandle(id, getPage())) : nullptr;
    }
    wxChoice* kindCombo() const { return choiceItem(Ids::kKindItem); }

    void disableAll()
    {
        for (const int32_t id : kLightItems) {
            setItemEnabled(id, false);
        }
    }

    // Shared by change and click events. Nothing happens until the page is attached, as the
    // branches read the controls and take the first entry of the owners' lists, which a mismatch
    // may leave empty.
    void handle(int32_t itemId)
    {
        if (!mUniformLightCount || !mTilt.isAttached()) {
            return;
        }
        if (itemId == Ids::kKindItem) {
            updateEnables();
            if (chosenKind() == plight::kSpotLight) {
                // A spot light needs a cone: an empty one takes the usual.
                if (!mCutOff.isNoChange() && mCutOff.getValue() * kLightDegrees < 1.0) {
                    // The control holds the whole cone in radians, so a cone under 1 degree
                    // becomes one of 60 degrees, stored as about 1.047.
                    mCutOff.setValue(60.0 / kLightDegrees);
                }
                if (!mDropOff.isNoChange() && mDropOff.getValue() < 1.0) {
                    mDropOff.setValue(7.5);
                }
            }
        } else if (itemId == Ids::kAutoIntensityItem) {
            updateEnables();
        } else if (itemId == Ids::kAddLightItem && canChangeList()) {
            // Every owner gets a copy of the first owner's first light.
            storeControls();
            // This must be a copy: the first push_back may move that list's storage, and the
            // owners after it still need the light. Storing the controls beforehand means it has
            // the latest edits if it is the one on the page.
            const plight first = mOwnerLights.front().front();
            for (size_t o = 0; o < mOwnerLights.size(); ++o) {
                mOwnerLights[o].push_back(first);
                // The source list grows with the copies, since apply reads both with the same
                // index.
                mCopySources[o].push_back(-1);
            }
            // All the lists have the same length, so the new light has the same index in each.
            // With 2 lights before, index 2 is shown next.
            mCurrentLight = static_cast<uint32_t>(mOwnerLights.front().size() - 1);
            fillChooser();
            loadControls();
        } else if (itemId == Ids::kDeleteLightItem && canChangeList() && mOwnerLights.front().size() >= 2) {
            // Stored before the erase, because afterwards the index names the next light, which
            // would take on the deleted one's values. The condition above asks for at least two
            // lights, so the last one stays and the lists are never emptied.
            storeControls();
            for (size_t o = 0; o < mOwnerLights.size(); ++o) {
                if (mCurrentLight < mOwnerLights[o].size()) {
                    // The copy and its source index leave together. An index missing from the
                    // sources is what tells apply that the live light was deleted.
                    mOwnerLights[o].erase(mOwnerLights[o].begin() + mCurrentLight);
                    mCopySources[o].erase(mCopySources[o].begin() + mCurrentLight);
                }
            }
            // Index 0 exists in every list, as at least one light remains.
            mCurrentLight = 0;
            fillChooser();
            loadControls();
        } else if (itemId == Ids::kLightChooserItem) {
            if (wxChoice* chooser = choiceItem(Ids::kLightChooserItem); chooser != nullptr &&
                                                                         chooser->GetSelection() >= 0) {
                // The order matters: storeControls writes to the light that mCurrentLight names,
                // so the index moves on only after the old light has its values.
                storeControls();
                mCurrentLight = static_cast<uint32_t>(chooser->GetSelection());
                loadControls();
            }
        }
    }

    // Lights are added and deleted only on an unlocked page whose owners
    // all keep lists of their own (a plan light is its own only light).
    bool canChangeList() const { return !mLockLightList && !mFixedLightList && !mOwnerLights.empty(); }

    // 1 point, 2 spot, 3 parallel; 4 with the combo off or on "No Change".
    int chosenKind() const
    {
        wxChoice* kinds = kindCombo();
        if (kinds == nullptr || !kinds->IsEnabled() || kinds->GetSelection() < 0 ||
            kinds->GetSelection() >= kMixedKindEntry) {
            // No kind has the number 4, so updateEnables turns off everything that depends on the
            // kind.
            return 4;
        }
        // The combo counts its entries from 0 and the kinds run from 1, so entry 1, the second,
        // gives kind 2.
        return kinds->GetSelection() + 1;
    }

    void fillChooser()
    {
        wxChoice* chooser = choiceItem(Ids::kLightChooserItem);
        if (chooser == nullptr || mOwnerLights.empty()) {
            return;
        }
        chooser->Clear();
        // One entry stands for the light at that index in every owner's list. The first list gives
        // the number of entries, which is enough because the lists have equal lengths.
        for (size_t i = 0; i < mOwnerLights.front().size(); ++i) {
            bool known = false;
            bool differs = false;
            int choice = 0;
            for (const std::vector<plight>& lights : mOwnerLights) {
                if (i >= lights.size()) {
                    continue;
                }
                const int next = viewChoiceOf(lights[i]);
                // Each choice is compared with the one before it, and differs stays set once it is
                // true, so 2, 1, 1 still counts as mixed although the last two agree.
                differs = differs || (known && next != choice);
                choice = next;
                known = true;
            }
            const int suffix = differs        ? kMixedViewsSuffix
                               : choice == 1 ? kCameraViewOnlySuffix
                               : choice == 0 ? kRaytraceOnlySuffix
                                             : kAllViewsSuffix;
            // The user sees numbers from 1, while mCurrentLight counts from 0.
            chooser->Append(loadResourceString(kLightEntryWord) + std::to_string(i + 1) + loadResourceString(suffix));
        }
    }

    // Every control is reset before the merging starts, because the merged values build on what
    // the control already has; otherwise the light shown before would count as one more that
    // differs. Kind, intensity, view and color are compared by hand, as they have no
    // PropertyControl.
    void loadControls()
    {
        modalDialog* owner = getOwner();
        mAutoIntensity.reset();
        mAttenuated.reset();
        mTilt.reset();
        mDirection.reset();
        mCutOff.reset();
        mDropOff.reset();
        mOn.reset();
        mCastsShadows.reset();
        mShowPosition.reset();
        mConstantAttenuation.reset();
        mLinearAttenuation.reset();
        mQuadraticAttenuation.reset();
        mAuxLevel.reset();
        mAuxFactor.reset();
        mAuxLevelSet.reset();
        mFixtureOffset2.reset();
        mSideOffset.reset();
        mFixtureOffset1.reset();
        if (wxChoice* chooser = choiceItem(Ids::kLightChooserItem)) {
            // Refilling the chooser drops its selection, so it is set again on each load.
            chooser->SetSelection(static_cast<int>(mCurrentLight));
        }
        bool first = true;
        bool kindDiffers = false;
        bool intensityDiffers = false;
        bool viewDiffers = false;
        mColorNoChange = false;
        uint8_t kind = 0;
        int32_t intensity = 0;
        int view = 2;
        for (const std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight >= lights.size()) {
                continue;
            }
            const plight& light = lights[mCurrentLight];
            const plight::Settings& settings = light.getSettings();
            // The sign of the intensity marks it as automatic and its size is the level, so -40
            // shows as 40 with "Auto Intensity" checked. Rounding fits the slider's whole steps
            // and makes 39.8 and 40.2 count as the same level.
            const auto level = static_cast<int32_t>(std::lround(std::fabs(settings.intensity)));
            if (first) {
                // The first light found sets the values that the lights of the other owners are
                // compared with.
                kind = light.getLightKind();
                intensity = level;
                view = viewChoiceOf(light);
                mColor = light.getColor();
                first = false;
            } else {
                kindDiffers = kindDiffers || light.getLightKind() != kind;
                intensityDiffers = intensityDiffers || level != intensity;
                viewDiffers = viewDiffers || viewChoiceOf(light) != view;
                mColorNoChange = mColorNoChange || !(light.getColor() == mColor);
            }
            mAutoIntensity.mergeValue(settings.intensity < 0.0f);
            mAttenuated.mergeValue((light.getFlags() & plight::kLightAttenuated) != 0);
            // Moves the zero point by 90 degrees and turns the result into radians: a stored 90
            // shows as 0 and a stored 135 as 45 degrees. storeControls does the reverse.
            mTilt.mergeValue((settings.tiltFromNadir - 90.0) / kLightDegrees);
            mDirection.mergeValue(light.getAimAngle() / kLightDegrees);
            // The light keeps half of the cone in degrees and the page shows the whole of it, so a
            // stored 30 appears as 60 degrees.
            mCutOff.mergeValue(2.0 * light.getCutOffAngle() / kLightDegrees);
            mDropOff.mergeValue(settings.dropOffRate);
            mOn.mergeValue((light.getFlags() & plight::kLightOn) != 0);
            mCastsShadows.mergeValue((light.getFlags() & plight::kLightCastsShadows) != 0);
            mShowPosition.mergeValue((light.getFlags() & plight::kLightShowPosition) != 0);
            mConstantAttenuation.mergeValue(settings.constantAttenuation);
            mLinearAttenuation.mergeValue(settings.linearAttenuation);
            mQuadraticAttenuation.mergeValue(settings.quadraticAttenuation);
            const plight::FixtureSettings& fixture = light.getFixtureSettings();
            mAuxLevel.mergeValue(fixture.auxLevel);
            mAuxFactor.mergeValue(fixture.auxFactor);
            mAuxLevelSet.mergeValue(fixture.auxLevel != 0);
            mFixtureOffset2.mergeValue(fixture.fixtureOffset2);
            mSideOffset.mergeValue(fixture.sideOffset);
            mFixtureOffset1.mergeValue(fixture.fixtureOffset1);
        }
        if (wxChoice* kinds = kindCombo()) {
            if (kindDiffers) {
                // Added only when the combo holds just the three kinds, so several loads with
                // differing kinds do not pile up entries.
                if (kinds->GetCount() <= 3) {
                    kinds->Append(loadResourceString(kLightNoChangeEntry));
                }
                kinds->SetSelection(kMixedKindEntry);
            } else {
                // Once the kinds agree the extra entry is taken out again, so it is on offer only
                // while the lights differ.
                if (kinds->GetCount() > 3) {
                    kinds->Delete(kMixedKindEntry);
                }
                kinds->SetSelection(kind >= 1 && kind <= 3 ? kind - 1 : kMixedKindEntry);
            }
        }
        if (intensityDiffers) {
            // With differing levels the slider shows a text, because any one number would be wrong
            // for some of the lights.
            mIntensitySlider->setNoChange(loadResourceString(kLightNoChangeText));
        } else {
            mIntensitySlider->setValue(intensity);
        }
        if (viewDiffers) {
            mViewChoice.setMixed();
        } else {
            mViewChoice.setValue(view);
            if (owner != nullptr) {
                owner->setItemEnabled(Ids::kShowPositionItem, view != 0, getPage());
            }
        }
        for (const int32_t id : {240, 241, 231, 232, 230, 242, Ids::kAllViewsItem, Ids::kRaytraceOnlyItem,
                                 Ids::kCameraViewOnlyItem, Ids::kMixedViewsItem}) {
            setItemVisible(id, false);
        }
        setItemVisible(243, !viewDiffers && view == 0);
        // Comes after the loading, as the enables are worked out from the kind and the automatic
        // intensity now in the controls.
        updateEnables();
        showColor();
    }

    // Works from what the controls show and not from the lights, so it also follows a kind or
    // check box that has been changed but not yet stored.
    void updateEnables()
    {
        if (!mUniformLightCount) {
            disableAll();
            return;
        }
        const int kind = chosenKind();
        const bool spot = kind == plight::kSpotLight;
        // Spot and parallel lights point somewhere and need the two angles; a point light shines
        // all around.
        const bool aimed = spot || kind == plight::kParallelLight;
        for (const int32_t id : {Ids::kCutOffItem, Ids::kCutOffLabelItem, Ids::kDropOffItem, Ids::kDropOffLabelItem}) {
            setItemEnabled(id, spot);
        }
        for (const int32_t id : {Ids::kTiltItem, Ids::kTiltLabelItem, Ids::kDirectionItem, Ids::kDirectionLabelItem}) {
            setItemEnabled(id, aimed);
        }
        // The attenuation settings and fixture offsets are offered for point and spot lights, not
        // for parallel ones or for a mix of kinds.
        const bool pointOrSpot = kind == plight::kPointLight || spot;
        for (const int32_t id : {Ids::kAttenuatedItem, Ids::kConstantAttenuationItem, Ids::kLinearAttenuationItem,
                                 Ids::kQuadraticAttenuationItem}) {
            setItemEnabled(id, pointOrSpot);
        }
        for (const int32_t id : {Ids::kFixtureOffset2Item, Ids::kSideOffsetItem, Ids::kFixtureOffset1Item, 214, 236,
                                 237}) {
            // A locked page keeps the fixture offsets from being edited as well as the list of
            // lights.
            setItemEnabled(id, pointOrSpot && !mLockLightList);
        }
        setItemEnabled(Ids::kKindItem, !mSunLightSelected);
        // A mix of automatic and manual lights counts as automatic here, so the slider stays off
        // until the check box is set one way for all of them.
        const bool automatic = mAutoIntensity.isNoChange() || mAutoIntensity.getValue();
        mIntensitySlider->setEnabled(!automatic);
        setItemEnabled(Ids::kAutoIntensityItem, !mSunLightSelected);
        setItemEnabled(Ids::kLightChooserItem, !mLockLightList);
        setItemEnabled(Ids::kAddLightItem, canChangeList());
        // The first list is looked at only after canChangeList has found that there is one.
        setItemEnabled(Ids::kDeleteLightItem, canChangeList() && mOwnerLights.front().size() >= 2);
    }

    // The page's values into the copies of the light being edited; values
    // left on "No Change" are not written.
    void storeControls()
    {
        wxChoice* kinds = kindCombo();
        // The last entry stands for differing kinds; while it is selected each light keeps its
        // own.
        const bool kindChosen =
            kinds != nullptr && kinds->IsEnabled() && kinds->GetSelection() >= 0 && kinds->GetSelection() != kMixedKindEntry;
        // The same values go to the light at mCurrentLight in each owner's list, which is how one
        // page edits several owners together. The other lights in the lists are left alone.
        for (std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight >= lights.size()) {
                continue;
            }
            plight& light = lights[mCurrentLight];
            if (kindChosen) {
                light.setLightKind(static_cast<uint8_t>(kinds->GetSelection() + 1));
            }
            // Starts from the light's own flags, so bits without a box on the page and boxes left
            // on "No Change" come through unaltered.
            uint8_t flags = light.getFlags();
            const auto flag = [&flags](PropertyControl<bool>& control, uint8_t bit) {
                if (!control.isNoChange()) {
                    flags = static_cast<uint8_t>(control.getValue() ? flags | bit : flags & ~bit);
                }
            };
            flag(mOn, plight::kLightOn);
            flag(mCastsShadows, plight::kLightCastsShadows);
            flag(mAttenuated, plight::kLightAttenuated);
            flag(mShowPosition, plight::kLightShowPosition);
            light.setFlags(flags);
            plight::Settings settings = light.getSettings();
            // While the check box is on "No Change" neither the sign nor the level is written, so
            // manual and automatic lights keep their intensities.
            if (!mAutoIntensity.isNoChange()) {
                if (mAutoIntensity.getValue()) {
                    // A minus sign marks the intensity as automatic while the level is kept as its
                    // size, so 40 is stored as -40.
                    settings.intensity = -static_cast<float>(mIntensitySlider->getValue());
                } else if (mIntensitySlider->isNoChange()) {
                    // The levels differ and no new one was given, so only the automatic mark goes:
                    // a light at -40 becomes 40 and one at 70 stays at 70.
                    settings.intensity = std::fabs(settings.intensity);
                } else {
                    settings.intensity = static_cast<float>(mIntensitySlider->getValue());
                }
            }
            if (!mTilt.isNoChange()) {
                // The reverse of the shift in loadControls: 45 degrees, held in radians, is stored
                // as 135.
                settings.tiltFromNadir = static_cast<float>(mTilt.getValue() * kLightDegrees + 90.0);
            }
            if (!mDropOff.isNoChange()) {
                settings.dropOffRate = static_cast<float>(mDropOff.getValue());
            }
            const auto term = [](PropertyControl<double>& control, float& value) {
                if (!control.isNoChange()) {
                    value = static_cast<float>(control.getValue());
                }
            };
            term(mConstantAttenuation, settings.constantAttenuation);
            term(mLinearAttenuation, settings.linearAttenuation);
            term(mQuadraticAttenuation, settings.quadraticAttenuation);
            light.setSettings(settings);
            plight::FixtureSettings fixture = light.getFixtureSettings();
            // Separate from the helper above because these members are doubles, and a reference to
            // float cannot bind to them.
            const auto offset = [](PropertyControl<double>& control, double& value) {
                if (!control.isNoChange()) {
                    value = control.getValue();
                }
            };
            offset(mSideOffset, fixture.sideOffset);
            offset(mFixtureOffset1, fixture.fixtureOffset1);
            offset(mFixtureOffset2, fixture.fixtureOffset2);
            light.setFixtureSettings(fixture);
            if (!mDirection.isNoChange()) {
                light.setAimAngle(mDirection.getValue() * kLightDegrees);
            }
            if (!mCutOff.isNoChange()) {
                // Back from the whole cone to the half that the light keeps, in degrees: 60 on the
                // page is stored as 30.
                light.setCutOffAngle(mCutOff.getValue() * kLightDegrees / 2.0);
            }
            // Choosing a color clears the mark, and that color then goes to every owner's light.
            // Until then lights of differing colors keep theirs.
            if (!mColorNoChange) {
                light.setColor(mColor);
            }
        }
    }

    // What the page edits of a light; its floor, height, place, layer,
    // auxiliary values and the flags of owner, sun and views stay.
    static void takeEditedSettings(plight& live, const plight& edited)
    {
        live.setLightKind(edited.getLightKind());
        // Bits outside the mask come from the live light and those inside it from the copy. A live
        // sun that is on, edited to be off, stays a sun and loses only its "on" bit.
        live.setFlags(static_cast<uint8_t>((live.getFlags() & ~kEditedLightFlags) |
                                           (edited.getFlags() & kEditedLightFlags)));
        // The live settings are copied, altered and put back whole, so the members not named here
        // keep their values. The fixture settings below are treated in the same way.
        plight::Settings settings = live.getSettings();
        const plight::Settings& from = edited.getSettings();
        settings.intensity = from.intensity;
        settings.constantAttenuation = from.constantAttenuation;
        settings.linearAttenuation = from.linearAttenuation;
        settings.quadraticAttenuation = from.quadraticAttenuation;
        settings.tiltFromNadir = from.tiltFromNadir;
        settings.dropOffRate = from.dropOffRate;
        live.setSettings(settings);
        plight::FixtureSettings fixture = live.getFixtureSettings();
        fixture.sideOffset = edited.getFixtureSettings().sideOffset;
        fixture.fixtureOffset1 = edited.getFixtureSettings().fixtureOffset1;
        fixture.fixtureOffset2 = edited.getFixtureSettings().fixtureOffset2;
        live.setFixtureSettings(fixture);
        live.setAimAngle(edited.getAimAngle());
        live.setCutOffAngle(edited.getCutOffAngle());
        live.setColor(edited.getColor());
    }

    // White stands in for colors that differ; mColor itself still has the first light's color
    // then, so it must not be shown as the color of all.
    rgbColor shownColor() const { return mColorNoChange ? rgbColor(255, 255, 255) : mColor; }

    void showColor()
    {
        modalDialog* owner = getOwner();
        if (auto* swatch = owner != nullptr ? dynamic_cast<ColorSampleButton*>(owner->getItemHandle(Ids::kColorItem,
                                                                                                     getPage()))
                                            : nullptr) {
            swatch->setColor(shownColor());
        }
    }

    void chooseLightColor()
    {
        if (!mUniformLightCount) {
            return;
        }
        // The chooser starts from black.
        CustomColours custom = lightChooserColours(shownColor());
        rgbColor chosen(0, 0, 0);
        // A choice changes mColor and the swatch, not the copies. When the chooser returns false,
        // the color and its "no change" mark stay as they were.
        if (chooseColor(getOwner(), chosen, &custom, false)) {
            mColor = chosen;
            mColorNoChange = false;
            showColor();
        }
    }

    // Kept by reference so that apply can look up the owners again; the edit must outlive the
    // page.
    edit& mEdit;
    bool mLockLightList;
    std::string mTitle;
    // Counts from 0 and is used for every owner's list alike, so one number picks the light being
    // edited in all of them.
    uint32_t mCurrentLight = 0;
    // One list for each owner, in the order lightOwnersOf gives them. These are values, so the
    // live lights stay untouched until apply.
    std::vector<std::vector<plight>> mOwnerLights;
    bool mSunLightSelected = false;
    bool mUniformLightCount = false;
    // Set when an owner is a plan light, whose list holds itself alone.
    bool mFixedLightList = false;
    // Per owner, the index among its lights on the page that each copy was
    // made from; -1 for a copy added on the page.
    std::vector<std::vector<int32_t>> mCopySources;
    // Null until initPage has run on matching owners. loadControls and updateEnables use it
    // without a test, so they must not be called earlier on such a page.
    std::unique_ptr<sliderEditControl> mIntensitySlider;
    PropertyControl<bool> mAutoIntensity{kPlain, false, true};
    PropertyControl<bool> mAttenuated{kPlain, false, true};
    // Limits are in radians like the value, a quarter turn or about 1.571 each way. In the light's
    // own degrees this spans 0 to 180.
    PropertyControl<double> mTilt{kAngle, -90.0 / kLightDegrees, 90.0 / kLightDegrees};
    PropertyControl<double> mDirection{kAngle, kLightLowest, kLightHighest};
    // The limits are for the whole cone, 1 to 180 degrees, so the half that storeControls writes
    // lies between 0.5 and 90.
    PropertyControl<double> mCutOff{kAngle, 1.0 / kLightDegrees, 180.0 / kLightDegrees};
    PropertyControl<double> mDropOff{kPlain, kLightLowest, kLightHighest};
    PropertyControl<bool> mOn{kPlain, false, true};
    PropertyControl<bool> mCastsShadows{kPlain, false, true};
    PropertyControl<bool> mShowPosition{kPlain, false, true};
    PropertyControl<double> mConstantAttenuation{kPlain, kLightLowest, kLightHighest};
    PropertyControl<double> mLinearAttenuation{kPlain, kLightLowest, kLightHighest};
    PropertyControl<double> mQuadraticAttenuation{kPlain, kLightLowest, kLightHighest};
    // The auxiliary values are kept with the lights but not shown.
    PropertyControl<long> mAuxLevel{kPlain, 1, 10};
    PropertyControl<double> mAuxFactor{kPlain, 0.001, kLightHighest};
    PropertyControl<bool> mAuxLevelSet{kPlain, false, true};
    PropertyControl<double> mFixtureOffset2{kLength, kLightLowest, kLightHighest};
    PropertyControl<double> mSideOffset{kLength, kLightLowest, kLightHighest};
    PropertyControl<double> mFixtureOffset1{kLength, kLightLowest, kLightHighest};
    RadioButtonSet mViewChoice;
    rgbColor mColor{255, 255, 255};
    // While this is set, mColor is just the first light's color and storeControls does not write
    // it.
    bool mColorNoChange = false;
};

// The first custom color is the one shown on the page, and the rest run from near white towards
// yellow.
CustomColours lightChooserColours(const rgbColor& shown)
{
    CustomColours custom{};
    custom[0] = shown;
    for (size_t k = 1; k < custom.size(); ++k) {
        // Blue drops by 7 with each entry, giving 248 for the first and 241 for the second. The
        // value fits a byte up to entry 36, where 7 * k is 252; a longer array would wrap around.
        custom[k] = rgbColor(255, 255, static_cast<uint8_t>(255 - 7 * k));
    }
    return custom;
}

// The page copies the lights while it is made here, so the selection must be complete before the
// dialog is constructed.
adjustPLightDialog::adjustPLightDialog(edit& controller, coreWindow* owner, int32_t panelMask, bool lockLightList)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner,
                    panelMask, -1, -1)
{
    setTitle(loadResourceString(kLightDialogTitle));
    mPanel = std::make_shared<LightPanel>(this, controller, lockLightList);
    addPanel(mPanel);
}

adjustPLightDialog::~adjustPLightDialog() = default;

int32_t openLightDialog(edit& controller, coreWindow* owner, bool lockLightList)
{
    // Without the toolkit (the program going down) there is no dialog.
    if (wxTheApp == nullptr) {
        return 0;
    }
    adjustPLightDialog dialog(controller, owner, adjustPLightDialog::kLightDialogPanels, lockLightList);
    // The dialog's result goes to the caller unchanged, and the dialog with its copies is gone
    // once this returns.
    return dialog.doModal();
}

// Opens on the whole selection and does not use the light it is called on.
int32_t plight::openDialog(edit& controller) { return openLightDialog(controller, nullptr); }

int32_t LightSourceOwner::editSelectedLights(edit& controller, coreWindow* parent)
{
    return openLightDialog(controller, parent);
}

// This owner itself is not used: the page finds its owners in the edit's selection, so the object
// must be among them for its lights to be shown.
int32_t LightSourceOwner::editLights(edit& controller, coreWindow* parent)
{
    return editSelectedLights(controller, parent);
}
