#pragma once
// Read-only lists of sizer-built dialogs that are property controls at the
// same time: one chooses a layer of the plan by its number, the other a line
// style by its index, each style shown as a drawn sample. Picking an entry
// stores its number at once.
#include <cstdint>
#include <string>

#include <wx/bmpcbox.h>
#include <wx/combobox.h>

#include "dialogwidgets/PropertyControl.h"
#include "text/ui/EventSlottable.h"

class TovelView;

class LayerComboBox : public wxComboBox, public PropertyControlBase<long>, public EventSlottable {
public:
    LayerComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, int count = 0,
                  const wxString choices[] = nullptr, long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxComboBoxNameStr);
    ~LayerComboBox() override;

    // The layers of the view's set that the layer lists offer, in its order.
    void fill(TovelView* view);
    long getItemValue(int index) const;
    void setItemValue(int index, long number);
    // Selects the first entry of the number; without one the selection stays.
    void selectValue(long number);

    std::string getText() const override;
    void setText(const std::string& text) override;
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const long& value, bool isDefault) override;
    long readValue() override;
};

class LineStyleComboBox : public wxBitmapComboBox, public PropertyControlBase<long> {
public:
    LineStyleComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, int count = 0,
                      const wxString choices[] = nullptr, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = wxComboBoxNameStr);
    ~LineStyleComboBox() override;

    // Lists the view's line styles, each as a sample of the list's size.
    void setView(TovelView* view);
    void fill();
    wxBitmap renderSample(int index) const;
    const wxRect& getDisplayArea() const { return mDisplayArea; }
    // The style index of an entry, -1 for "No Change".
    long getEntryValue(int index) const;

    std::string getText() const override;
    void setText(const std::string& text) override;
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const long& value, bool isDefault) override;
    long readValue() override;

private:
    void onSelected(wxCommandEvent& event);

    TovelView* m_view = nullptr;
    wxRect mDisplayArea;
};
