#pragma once
// The schedule dialog, a sheet: its Text page says which columns the table
// shows, which of the kind's objects it lists, its title and the floor it
// lists (or every floor); its Attributes page the style of the table's font
// and the tab stops its columns stand at.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/rgbColor.h"

class edit;
class schedule;
class TovelView;
struct scheduleColumnChoice;

class scheduleDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1320;
    static constexpr int32_t kColumnsItem = 106;
    static constexpr int32_t kObjectsItem = 107;
    static constexpr int32_t kObjectsLabel = 109;
    static constexpr int32_t kAllFloorsItem = 130;
    static constexpr int32_t kFloorItem = 131;
    static constexpr int32_t kFloorLabel = 132;
    static constexpr int32_t kShowTitleItem = 156;
    static constexpr int32_t kTitleItem = 157;
    static constexpr int32_t kCharacterHeightItem = 101;
    static constexpr int32_t kTransparentItem = 154;
    static constexpr int32_t kNoRotateItem = 155;
    // The longest title the field takes.
    static constexpr unsigned long kTitleLimit = 256;
    // The Attributes page: the five font style boxes (legacy size, then
    // bold, italic, underline and strikeout) and the tab stops.
    static constexpr int32_t kLegacySizeItem = 1017;
    static constexpr int32_t kBoldItem = 1034;
    static constexpr int32_t kItalicItem = 1035;
    static constexpr int32_t kUnderlineItem = 1036;
    static constexpr int32_t kStrikeoutItem = 1037;
    static constexpr int32_t kTabStopsItem = 141;
    // The text colour: the layer's (108), or the one the swatch (100) shows
    // and a click on it chooses.
    static constexpr int32_t kByLayerItem = 108;
    static constexpr int32_t kColourItem = 100;
    // The Label page: how the listed objects show their numbers. Marker
    // shapes (at most one checked), the text kinds, the label's flag bits,
    // its size, its offset with the offset's sign, and its text.
    static constexpr int32_t kFirstMarkerItem = 112;
    static constexpr int32_t kLastMarkerItem = 117;
    static constexpr int32_t kFirstKindItem = 118;
    static constexpr int32_t kLastKindItem = 120;
    static constexpr int32_t kOwnTextsItem = 121;
    static constexpr int32_t kNumberTextItem = 122;
    static constexpr int32_t kListTextItem = 123;
    static constexpr int32_t kTurnTextItem = 130;
    static constexpr int32_t kLabelSizeItem = 124;
    static constexpr int32_t kOffsetItem = 125;
    static constexpr int32_t kOffsetSignItem = 126;
    static constexpr int32_t kOffsetLabel = 128;
    static constexpr int32_t kLabelTextItem = 301;
    static constexpr int kTextPage = 0;
    static constexpr int kAttributesPage = 1;
    static constexpr int kLabelPage = 2;

    // The edited table, with the other selected schedules that take its font
    // style (the edited one among them or not).
    scheduleDlg(schedule& table, std::vector<schedule*> selected, TovelView* view, coreWindow* owner);
    scheduleDlg(schedule& table, TovelView* view, coreWindow* owner);
    ~scheduleDlg() override;

    // A room finish schedule has no Label page.
    int getPageCount() const override;
    // 0: the kind's word and "Schedule Specification" (or "Schedule
    // Defaults"); 1 "Text", 2 "Attributes".
    std::string getPageTitle(int title) const override;
    void initPage(int page) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

    // The kind's categories of objects and the include-mask bit of each.
    struct Category {
        std::string name;
        int bit;
    };
    static std::vector<Category> categoriesOf(int32_t kind);

    // The tab stops as the field shows them: the numbers joined by single
    // blanks.
    static std::string formatTabStops(const std::vector<int16_t>& stops);
    // The typed stops: an entry below 1 becomes 10 (the first) or the entry
    // before it plus 10; nothing when an entry is not greater than the one
    // before it or the text holds no numbers.
    static std::optional<std::vector<int16_t>> parseTabStops(const std::string& text);
    const std::vector<int16_t>& getTabStops() const { return mTabStops; }
    const byLayerColor& getTextColour() const { return mTextColour; }
    // The colour the swatch shows: the layer's while the text takes it.
    rgbColor getSwatchColour() const;

    // The selected schedules' character height ("No Change" where they
    // differ).
    PropertyControl<double> mCharacterHeight{kLength, std::numeric_limits<double>::min(),
                                             std::numeric_limits<double>::max()};
    // The style boxes, bound to the bits of the selected schedules' fonts.
    PropertyControl<bool> mFontFlags[5] = {{kPlain, false, true},
                                           {kPlain, false, true},
                                           {kPlain, false, true},
                                           {kPlain, false, true},
                                           {kPlain, false, true}};

protected:
    void buildPage(int page, wxWindow* pageWindow) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;

private:
    void initTextPage();
    void initAttributesPage();
    void applyTextPage();
    void applyAttributesPage();
    void paintSwatch();
    void initLabelPage();
    void applyLabelPage();

    schedule& mTable;
    std::vector<schedule*> mSelected;
    std::vector<int16_t> mTabStops;
    // The explicit colour stays while the layer's is taken, and is the
    // text's again once the box is cleared.
    byLayerColor mTextColour;
    std::vector<scheduleColumnChoice> mChoices;
    std::vector<Category> mCategories;
    int16_t mViewFloor = 1;
};
