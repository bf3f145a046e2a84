#pragma once
// What joins the rich text edit widget and its toolbar in the text box
// dialog: the toolbar's commands change the format of the widget's
// selection (one box), or of the format all boxes share (several boxes),
// and the toolbar follows the format wherever the selection goes. At the
// end the text goes back into the boxes.
#include <functional>
#include <memory>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <wx/event.h>

#include "text/RichText.h"
#include "text/TextEditScaleInfo.h"
#include "text/TextRunInfo.h"
#include "text/ui/EventSlottable.h"

class RichTextEditWidget;
class RichTextToolbar;
class TextBox;
class wxColourData;
class wxContextMenuEvent;
class wxUpdateUIEvent;

class RichTextUIController : public wxEvtHandler, public EventSlottable {
public:
    // The kinds the dialog asks for.
    static constexpr int kSingleSelect = 0;
    static constexpr int kMultiSelect = 1;
    static constexpr int kInlineEdit = 2;

    RichTextUIController(RichTextEditWidget* widget, RichTextToolbar* toolbar);
    ~RichTextUIController() override;

    virtual void normalizeTextSizes();
    virtual void saveSettings() = 0;
    virtual void storeInto(TextBox& box) = 0;
    virtual std::shared_ptr<TextRunInfo> getRunInfo() = 0;
    virtual void applyRunInfo(const std::shared_ptr<TextRunInfo>& info) = 0;
    virtual void onZoomUpdate(wxUpdateUIEvent& event) = 0;
    virtual std::shared_ptr<TextEditScaleInfo> getScaleInfo();
    virtual void onContextMenu(wxContextMenuEvent& event) = 0;
    virtual void setTexts(const std::vector<const TextBox*>& boxes) = 0;
    virtual void rebindEvents();

    boost::signals2::connection connectColorChanged(const std::function<void()>& slot);
    void loadRichText(const RichText& text);
    void restoreZoom();

    // The toolbar's handlers, reached through its commands.
    void onAlign(int32_t alignment);
    void onToggleStyle(int tool);
    void onFontFace(wxCommandEvent& event);
    void onFontSizeLeave(wxFocusEvent& event);
    void onColor(wxCommandEvent& event);
    void onParagraphOptions();
    void onPrintSize();
    void onWidgetChange(wxUpdateUIEvent& event);
    // Commits a size typed into the size field and not yet confirmed.
    void commitPendingFontSize();

    // Chooses the colour in place of the colour dialog; none is a cancel.
    using ColourChooser = std::function<std::optional<rgbColor>(std::optional<rgbColor> initial)>;
    void setColourChooser(ColourChooser chooser) { mChooseColour = std::move(chooser); }
    // Runs the paragraph options in place of their dialog; true is OK.
    using ParagraphChooser = std::function<bool(TextRunInfo& info, const TextEditScaleInfo& scale)>;
    void setParagraphChooser(ParagraphChooser chooser) { mChooseParagraph = std::move(chooser); }

protected:
    void bindWidgetEvents();
    void bindToolbarEvents();

    RichTextEditWidget* mWidget;
    RichTextToolbar* mToolbar;
    boost::signals2::signal<void()> colorChanged;

private:
    ColourChooser mChooseColour;
    ParagraphChooser mChooseParagraph;
};

class RtUIControllerSingleSelect : public RichTextUIController {
public:
    RtUIControllerSingleSelect(RichTextEditWidget* widget, RichTextToolbar* toolbar);
    void saveSettings() override;
    void storeInto(TextBox& box) override;
    std::shared_ptr<TextRunInfo> getRunInfo() override;
    void applyRunInfo(const std::shared_ptr<TextRunInfo>& info) override;
    void onZoomUpdate(wxUpdateUIEvent& event) override;
    void onContextMenu(wxContextMenuEvent& event) override;
    void setTexts(const std::vector<const TextBox*>&) override {}
};

class RtUIControllerInlineEdit : public RtUIControllerSingleSelect {
public:
    using RtUIControllerSingleSelect::RtUIControllerSingleSelect;
    void saveSettings() override {}
    void onZoomUpdate(wxUpdateUIEvent&) override {}
};

class RtUIControllerMultiSelect : public RichTextUIController {
public:
    RtUIControllerMultiSelect(RichTextEditWidget* widget, RichTextToolbar* toolbar);
    void normalizeTextSizes() override {}
    void saveSettings() override {}
    void storeInto(TextBox& box) override;
    std::shared_ptr<TextRunInfo> getRunInfo() override { return mAggregate; }
    void applyRunInfo(const std::shared_ptr<TextRunInfo>& info) override;
    void onZoomUpdate(wxUpdateUIEvent&) override {}
    void onContextMenu(wxContextMenuEvent&) override {}
    void setTexts(const std::vector<const TextBox*>& boxes) override;
    void rebindEvents() override;

private:
    std::shared_ptr<TextRunInfo> mAggregate = std::make_shared<TextRunInfo>();
};

std::unique_ptr<RichTextUIController> createRichTextUIController(int kind, RichTextEditWidget* widget,
                                                                  RichTextToolbar* toolbar);
