#pragma once
// The hardiness zone map: a viewer of the plant hardiness zones of one region
// at a time, chosen from a list. Nothing is picked or stored.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/modalDialog.h"
#include "dialogs/windowItem.h"

class TovelView;
class coreWindow;
class drawingContext;
struct IntRect;

// The picture control of the dialog: the map of one region, drawn scaled
// into the control.
class mapItem : public windowItem {
public:
    mapItem(modalDialog* dialog, int32_t itemId, TovelView* view);

    int getMapIndex() const { return mMapIndex; }
    void setMapIndex(int index) { mMapIndex = index; }
    // The program's folder, "Maps/", "ZoneMap" and the region's number
    // counted from 1, ".jpg".
    std::string getPicturePath() const;
    // Draws the map scaled into the rectangle; a missing picture is reported
    // once for the control, and nothing is drawn for it.
    void draw(drawingContext& context, const IntRect& rectangle);
    bool onPaint() override;

private:
    int mMapIndex = 0;
    TovelView* mView = nullptr;
    bool mMissingReported = false;
};

class zoneMapDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15022;
    static constexpr int32_t kRegionItem = 1123;
    static constexpr int32_t kMapItem = 1124;

    zoneMapDlg(TovelView* view, coreWindow* owner);
    ~zoneMapDlg() override;

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

    mapItem* getMapItem() const { return mMap.get(); }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    std::unique_ptr<mapItem> mMap;
};

// Runs the dialog modally over the parent; true when it was closed with OK.
// With a dialog runner installed the runner answers in its place.
bool showZoneMapDialog(coreWindow* parent);
