#pragma once
// The font and layer page of object dialogs: the layer of the edited
// objects, and the font of every one that carries text (face, bold,
// italic, underline, strikeout and the legacy-size flag). Values the
// objects disagree on show "No Change" and stay each object's own.
#include <string>
#include <vector>

#include "dialogs/LayerPanel.h"
#include "text/ui/FontComboBox.h"

class lobject;

class FontLayerPanel : public LayerPanel {
public:
    static constexpr int32_t kLegacySizeItem = 9700;
    static constexpr int32_t kFaceItem = 9701;
    static constexpr int32_t kBoldItem = 9702;
    static constexpr int32_t kItalicItem = 9703;
    static constexpr int32_t kUnderlineItem = 9704;
    static constexpr int32_t kStrikeoutItem = 9705;

    explicit FontLayerPanel(modalDialog* owner);

    int getTemplateId() const override { return 1249; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t, uint32_t, wxWindow*) override { return 1; }

    // Merges the fonts of the text-bearing objects into the controls; how
    // many took part.
    int fontsToControls();

    PropertyControl<bool> mLegacySize{kPlain, false, true};
    FontComboBox mFace;
    PropertyControl<bool> mBold{kPlain, false, true};
    PropertyControl<bool> mItalic{kPlain, false, true};
    PropertyControl<bool> mUnderline{kPlain, false, true};
    PropertyControl<bool> mStrikeout{kPlain, false, true};

private:
    std::vector<lobject*> mObjects;
    int mTakingPart = 0;
};
