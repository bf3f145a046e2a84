#pragma once
// The text size field of the text toolbar: it shows a stored size divided by
// a scale shared with its owner, and reads the typed size back times the
// scale, never below 1/128.
#include <memory>
#include <optional>
#include <string>

#include "dialogwidgets/PropertyControl.h"
#include "text/ui/EventSlottable.h"
#include "text/ui/TextCtrlDouble.h"

class TovelView;

class FontSizeComboCtrl : public TextCtrlDouble, public PropertyControlBase<double>, public EventSlottable {
public:
    static constexpr double kSmallestSize = 1.0 / 128.0;

    FontSizeComboCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                      const wxSize& size, long style, const wxValidator& validator, const wxString& name,
                      TovelView* view);
    ~FontSizeComboCtrl() override;

    // Keeps the scale; a size shows as size / factor, none empties the field.
    void setSize(std::optional<double> size, std::shared_ptr<double> scale);
    // The size shown, at least 1/128, times the factor.
    double getSize();
    // Converts the size from paper to model: needs the view.
    void editPaperToModel();

    std::string getText() const override;
    void setText(const std::string& text) override;
    // Sizes have no direction.
    int32_t getNorthAngle() const override { return 0; }

private:
    double factor() const { return mScale != nullptr ? *mScale : 1.0; }

    std::shared_ptr<double> mScale = std::make_shared<double>(1.0);
    TovelView* mView;
};

// Tells the window it lost the focus, as the toolkit does, so that its
// owner takes its value.
void sendKillFocus(wxWindow* window);
