#pragma once
// The dialog of a hole in a roof plane, and of a skylight: the polyline
// dialog with a page of its own in front, which edits the skylight's frame
// and the angle of the hole's inside rim. The frame sizes only apply to a
// skylight; Cancel puts the hole's materials back as they were.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/LinePanels.h"

class Roof;
class coreWindow;
class edit;

class roofHoleDlg : public PolyLineDialog {
public:
    static constexpr int kTemplate = 899;
    static constexpr int32_t kFrameGroup = 170;
    static constexpr int32_t kFrameWidthLabel = 171;
    static constexpr int32_t kFrameHeightLabel = 172;
    static constexpr int32_t kFrameWidthItem = 173;
    static constexpr int32_t kFrameHeightItem = 174;
    static constexpr int32_t kRimGroup = 160;
    static constexpr int32_t kSquareSidesItem = 161;
    static constexpr int32_t kPlumbSidesItem = 162;
    static constexpr int32_t kPlumbSquareItem = 163;
    // Line style, fill style and materials.
    static constexpr int32_t kPanelMask = 14;

    roofHoleDlg(edit& controller, coreWindow* owner);
    ~roofHoleDlg() override;

    Roof* getHole() const { return mHole; }
    bool wasSkylight() const { return mSkylight; }
    // Puts back the materials the hole had when the dialog opened.
    void restoreMaterials();

    // The page the next hole dialog opens on: the one shown last.
    int getStartPage() const override { return sLastPage; }
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    Roof* mHole = nullptr;
    std::vector<int16_t> mMaterials;
    bool mSkylight = false;
    static int sLastPage;
};
