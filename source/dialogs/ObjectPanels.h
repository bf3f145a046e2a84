#pragma once
// The shared pages of object dialogs as far as the dialog needs them to
// choose its pages: each keeps the objects it can edit and names its page
// and title. The items of the pages come with each page.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/rgbColor.h"
#include "shape/MoldingPanel.h"

class ArrowInterface;
class CADObject;
class FillInterface;
class attributesDlg;
class labelInfo;
class lobject;

// A page that edits those of the dialog's objects it can.
template <typename Edited>
class ObjectPanel : public dialogPanel {
public:
    ObjectPanel(attributesDlg* owner, int templateId, int titleId);

    int getTemplateId() const override { return mTemplateId; }
    const std::string& getTitle() const override { return mTitle; }
    const std::vector<Edited*>& getEdited() const { return mEdited; }

protected:
    std::vector<Edited*> mEdited;

private:
    int mTemplateId;
    std::string mTitle;
};

// Lines, arcs, polylines and the other objects with arrow ends.
class ArrowPanel : public ObjectPanel<ArrowInterface> {
public:
    explicit ArrowPanel(attributesDlg* owner);
};

// The fill pattern, hatch spacing and angle, fill colour and transparency
// of the objects whose geometry has a fill. Values that differ show "No
// Change" and are kept for each object unless the user sets them.
class FillStylePanel : public ObjectPanel<FillInterface> {
public:
    explicit FillStylePanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void redisplayValues() override { angle.redisplay(); }

    PropertyControl<long> spacing{kIntegerLength, 0, 32767};
    PropertyControl<double> angle{kAngle, 0.0, 2.0 * 3.14159265358979323846};
    PropertyControl<bool> transparent{kPlain, false, true};
    // The fill colour, merged from the objects; the page paints it on its button.
    PropertyControl<byLayerColor> fillColor{kPlain, byLayerColor(), byLayerColor()};

private:
    // The item data of the selected pattern entry (-1 "No Change", 65535
    // "Use Default", else the pattern index).
    long selectedPattern() const;
    void fillPatternList(long pattern);
    void enableItems();
    void showFillColor();

    rgbColor mLayerColor;
    bool mDefaultOffered = false;
    bool mEnabled = true;
};

// The line colour, the line style and, where every object has it, the
// outline option of the geometry of the CAD objects. With several objects
// the page shows the first object's and OK gives it to all.
class LineStylePanel : public ObjectPanel<CADObject> {
public:
    explicit LineStylePanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    const rgbColor& getLineColor() const { return mLineColor; }
    bool isOutlineOffered() const { return mOutlineOffered; }

private:
    int16_t mShownStyle = 0;
    rgbColor mLineColor;
    rgbColor mLayerColor;
    bool mOutlineOffered = false;
    bool mEnabled = true;
};

// Every object; the page edits the materials of the first.
class MaterialPanel : public ObjectPanel<lobject> {
public:
    explicit MaterialPanel(attributesDlg* owner);
};

// Whether the objects that carry a plan label show it, which text it uses
// and the custom text. The page shows even without such objects.
class labelPanel : public ObjectPanel<labelInfo> {
public:
    explicit labelPanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    PropertyControl<bool> showLabel{kPlain, false, true};
    PropertyControl<bool> modes[3] = {{kPlain, false, true}, {kPlain, false, true}, {kPlain, false, true}};
    PropertyControl<std::string> text{kPlain, std::string(), std::string()};

private:
    void enableText();

    int32_t mCurrentMode = 0;
    std::string mCurrentText;
};

// The handrail page of stairs and railings: a molding page of its own.
class HandrailPanel : public MoldingPanel {
public:
    using MoldingPanel::MoldingPanel;

    int getTemplateId() const override { return 968; }
    const std::string& getTitle() const override;
};
