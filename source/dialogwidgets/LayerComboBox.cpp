#include "dialogwidgets/LayerComboBox.h"

#include <climits>
#include <cstdint>

#include <wx/clntdata.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "dialogs/LineStyleSample.h"
#include "document/genPlanInfo.h"
#include "draw/lineStyleList.h"
#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kLayerComboBoxNoChangeTextId = 8068;

} // namespace

// --- Layers ---------------------------------------------------------------------------

LayerComboBox::LayerComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                             const wxSize& size, int count, const wxString choices[], long style,
                             const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, position, size, count, choices, style | wxCB_READONLY, validator, name),
      PropertyControlBase<long>(kPlain, INT32_MIN, INT32_MAX), EventSlottable(this)
{
    connect(wxEVT_COMBOBOX, std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) {
                event.Skip();
                const int selected = GetSelection();
                if (selected >= 0) {
                    setValue(getItemValue(selected), false);
                }
            }));
    mAttached = true;
}

LayerComboBox::~LayerComboBox()
{
    disconnectAll();
}

void LayerComboBox::fill(TovelView* view)
{
    Clear();
    std::shared_ptr<layerSet> set = view != nullptr ? view->getLayerSet() : nullptr;
    if (set == nullptr) {
        return;
    }
    for (const auto& [id, spec] : set->getSpecs()) {
        if (spec != nullptr && !spec->isHiddenFromLists()) {
            setItemValue(Append(wxString::FromUTF8(spec->getName())), id.value());
        }
    }
}

long LayerComboBox::getItemValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(GetCount())) {
        return 0;
    }
    const auto* data = dynamic_cast<const wxStringClientData*>(GetClientObject(index));
    if (data == nullptr) {
        return 0;
    }
    long number = 0;
    if (!data->GetData().ToLong(&number)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "wxSCD->GetData().ToLong(&returnVal)");
        return 0;
    }
    return number;
}

void LayerComboBox::setItemValue(int index, long number)
{
    if (index >= 0 && index < static_cast<int>(GetCount())) {
        SetClientObject(index, new wxStringClientData(wxString::Format("%d", static_cast<int>(number))));
    }
}

void LayerComboBox::selectValue(long number)
{
    for (int index = 0; index < static_cast<int>(GetCount()); ++index) {
        if (getItemValue(index) == number) {
            SetSelection(index);
            return;
        }
    }
}

std::string LayerComboBox::getText() const
{
    return GetValue().utf8_string();
}

void LayerComboBox::setText(const std::string& text)
{
    SetValue(wxString::FromUTF8(text));
}

void LayerComboBox::showNoChange()
{
    // A read-only list shows no text of its own: "No Change" is no entry
    // selected.
    SetSelection(wxNOT_FOUND);
}

bool LayerComboBox::isNoChangeShown()
{
    return mNoChange && GetSelection() == wxNOT_FOUND;
}

void LayerComboBox::display(const long& value, bool)
{
    selectValue(value);
}

long LayerComboBox::readValue()
{
    return getItemValue(GetSelection());
}

// --- Line styles -----------------------------------------------------------------------

LineStyleComboBox::LineStyleComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& position, const wxSize& size, int count,
                                     const wxString choices[], long style, const wxValidator& validator,
                                     const wxString& name)
    : wxBitmapComboBox(parent, id, value, position, size, count, choices, style | wxCB_READONLY, validator, name),
      PropertyControlBase<long>(kPlain, INT32_MIN, INT32_MAX)
{
    Bind(wxEVT_COMBOBOX, &LineStyleComboBox::onSelected, this);
    mAttached = true;
}

LineStyleComboBox::~LineStyleComboBox()
{
    Unbind(wxEVT_COMBOBOX, &LineStyleComboBox::onSelected, this);
}

void LineStyleComboBox::onSelected(wxCommandEvent& event)
{
    event.Skip();
    const int selected = GetSelection();
    if (selected >= 0) {
        setValue(getEntryValue(selected), false);
    }
}

long LineStyleComboBox::getEntryValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(GetCount())) {
        return -1;
    }
    return static_cast<long>(reinterpret_cast<intptr_t>(GetClientData(index)));
}

void LineStyleComboBox::setView(TovelView* view)
{
    m_view = view;
    if (mDisplayArea.IsEmpty()) {
        wxRect area = GetClientRect();
        area.x += 2;
        area.width -= 4;
        area.y += 1;
        area.height -= 2;
        if (area.width < 50) {
            area.width = 50;
        }
        if (area.width < 1 || area.height < 1) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "!(mDisplayArea.GetWidth() < 1 || mDisplayArea.GetHeight() < 1)");
            area.width = 1;
            area.height = 1;
        }
        mDisplayArea = area;
    }
    Clear();
    fill();
}

void LineStyleComboBox::fill()
{
    checkNotNull(m_view, "m_view", __FILE_NAME__, __LINE__);
    genPlanInfo* info = m_view->getGenInfo();
    checkNotNull(info, "m_view->getGenInfo()", __FILE_NAME__, __LINE__);
    const auto count = static_cast<int16_t>(info->getLineStyles().size());
    for (int16_t index = 0; index < count; ++index) {
        Append(wxString(), renderSample(index), reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    }
}

wxBitmap LineStyleComboBox::renderSample(int index) const
{
    wxBitmap bitmap(mDisplayArea.GetWidth(), mDisplayArea.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_view != nullptr) {
        drawLineStyleItem(m_view, index, dc, wxRect(wxPoint(0, 0), mDisplayArea.GetSize()));
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

std::string LineStyleComboBox::getText() const
{
    return GetValue().utf8_string();
}

void LineStyleComboBox::setText(const std::string& text)
{
    SetValue(wxString::FromUTF8(text));
}

void LineStyleComboBox::showNoChange()
{
    if (GetCount() > 0 && getEntryValue(0) < 0) {
        SetSelection(0);
        return;
    }
    wxBitmap bitmap(std::max(mDisplayArea.GetWidth(), 1), std::max(mDisplayArea.GetHeight(), 1), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::FromUTF8(loadResourceString(kLayerComboBoxNoChangeTextId)), 0, 0);
    }
    Clear();
    Append(wxString(), bitmap, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    SetSelection(0);
    fill();
}

bool LineStyleComboBox::isNoChangeShown()
{
    const int selected = GetSelection();
    return selected >= 0 && getEntryValue(selected) < 0;
}

void LineStyleComboBox::display(const long& value, bool)
{
    for (int index = 0; index < static_cast<int>(GetCount()); ++index) {
        if (getEntryValue(index) == value) {
            SetSelection(index);
            return;
        }
    }
}

long LineStyleComboBox::readValue()
{
    const int selected = GetSelection();
    return selected >= 0 ? getEntryValue(selected) : mValue;
}
