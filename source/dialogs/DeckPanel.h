#pragma once
// The "Deck" page of the room dialog: the planking values of the deck part
// of every selected room at once. The framing values ride along in controls
// without a window, so that applying the page keeps them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class lobject;
class room;

class DeckPanel : public dialogPanel {
public:
    static constexpr int kTemplateId = 1295;

    // The rooms among the objects, in order; everything else is ignored.
    DeckPanel(modalDialog* owner, const std::vector<lobject*>& objects);
    ~DeckPanel() override;

    int getTemplateId() const override { return kTemplateId; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    // Stores the controls into every room.
    void apply() override;
    // Every value control checks its entry; false when any of them fails.
    bool validate() override;
    void itemClicked(int32_t itemId, wxWindow* control) override;

    // On only for a deck room; nothing before the page was first shown.
    void enable(bool on);

    const std::vector<room*>& getRooms() const { return mRooms; }
    const std::vector<double>& getFramingDirections() const { return mFramingDirections; }
    bool isDirectionFromFraming() const { return mDirectionFromFraming; }

    // The controls by item id.
    PropertyControl<long>* longControl(int32_t itemId);
    PropertyControl<double>* angleControl(int32_t itemId);
    PropertyControl<bool>* flagControl(int32_t itemId);

private:
    // The plank and framing directions follow their "Default" boxes.
    void applyDefaultFlagRule();
    void loadControls();

    // Takes a deck's framing direction from its platform's framing line.
    void takeFramingLineDirection(room& deckRoom, double& direction);

    std::vector<room*> mRooms;
    std::vector<double> mFramingDirections;
    bool mDirectionFromFraming = false;
    struct LongField {
        int32_t id;
        std::unique_ptr<PropertyControl<long>> control;
    };
    struct AngleField {
        int32_t id;
        std::unique_ptr<PropertyControl<double>> control;
    };
    struct FlagField {
        int32_t id;
        std::unique_ptr<PropertyControl<bool>> control;
    };
    std::vector<LongField> mLongs;
    std::vector<AngleField> mAngles;
    std::vector<FlagField> mFlags;
};
