#include "dialogwidgets/treeViewItem.h"

#include <utility>

#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "app/applicationManager.h"

namespace {

constexpr int kIconSize = 16;

// The 32-bit word an item carries.
class ItemParam : public wxTreeItemData {
public:
    explicit ItemParam(int32_t value) : mValue(value) {}
    int32_t value() const { return mValue; }

private:
    int32_t mValue;
};

} // namespace

treeViewItem::treeViewItem(modalDialog* dialog, int32_t itemId, std::vector<std::string> iconNames)
    : windowItem(dialog, itemId), mIconNames(std::move(iconNames))
{
    create();
}

treeViewItem::~treeViewItem()
{
    detachNotices();
}

wxTreeCtrl* treeViewItem::tree() const
{
    return dynamic_cast<wxTreeCtrl*>(getAttachedControl());
}

void treeViewItem::onCreate()
{
    wxTreeCtrl* control = tree();
    if (control == nullptr) {
        return;
    }
    auto* images = new wxImageList(kIconSize, kIconSize, true, static_cast<int>(mIconNames.size()));
    for (const std::string& name : mIconNames) {
        wxIcon icon = applicationManager::loadIcon(name);
        wxBitmap picture;
        if (icon.IsOk()) {
            picture.CopyFromIcon(icon);
            if (picture.GetWidth() != kIconSize || picture.GetHeight() != kIconSize) {
                // The see-through part turns into alpha first, so that it
                // blends with the drawn part when shrunk.
                wxImage image = picture.ConvertToImage();
                if (!image.HasAlpha()) {
                    image.InitAlpha();
                }
                picture = wxBitmap(image.Scale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH));
            }
        } else {
            // A missing picture still takes its place, so that the later
            // images keep their numbers.
            wxImage blank(kIconSize, kIconSize);
            blank.InitAlpha();
            for (int y = 0; y < kIconSize; ++y) {
                for (int x = 0; x < kIconSize; ++x) {
                    blank.SetAlpha(x, y, 0);
                }
            }
            picture = wxBitmap(blank);
        }
        images->Add(picture);
    }
    // The tree owns the list and lets go of the one it had.
    control->AssignImageList(images);

    detachNotices();
    mNotices = std::make_unique<wxEvtHandler>();
    mNotices->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &treeViewItem::onBeginLabelEdit, this);
    mNotices->Bind(wxEVT_TREE_END_LABEL_EDIT, &treeViewItem::onEndLabelEdit, this);
    mNotices->Bind(wxEVT_TREE_SEL_CHANGED, &treeViewItem::onSelectionChanged, this);
    control->PushEventHandler(mNotices.get());
    mNoticesOn = control;
}

void treeViewItem::onDestroy()
{
    detachNotices();
}

void treeViewItem::detachNotices()
{
    if (mNoticesOn != nullptr && mNotices != nullptr) {
        mNoticesOn->RemoveEventHandler(mNotices.get());
    }
    mNoticesOn = nullptr;
}

wxTreeItemId treeViewItem::insertItem()
{
    wxTreeCtrl* control = tree();
    if (control == nullptr) {
        return {};
    }
    const TreeItemRecord& fields = mInsert.item;
    const wxString text = wxString::FromUTF8(fields.text);
    wxTreeItemId parent = mInsert.parent;
    wxTreeItemId made;
    if (!parent.IsOk() && !control->GetRootItem().IsOk()) {
        made = control->AddRoot(text, fields.image, fields.selectedImage, new ItemParam(fields.param));
    } else {
        if (!parent.IsOk()) {
            // Several top items live below a hidden root; a shown root is
            // the only top item.
            if (!control->HasFlag(wxTR_HIDE_ROOT)) {
                return {};
            }
            parent = control->GetRootItem();
        }
        made = mInsert.insertAfter.IsOk()
                   ? control->InsertItem(parent, mInsert.insertAfter, text, fields.image, fields.selectedImage,
                                         new ItemParam(fields.param))
                   : control->AppendItem(parent, text, fields.image, fields.selectedImage, new ItemParam(fields.param));
    }
    if (made.IsOk() && fields.hasChildren) {
        control->SetItemHasChildren(made, true);
    }
    if (made.IsOk() && fields.state >= 0) {
        control->SetItemState(made, fields.state);
    }
    return made;
}

void treeViewItem::deleteAllItems()
{
    if (wxTreeCtrl* control = tree()) {
        control->DeleteAllItems();
    }
    mCurrent = {};
}

wxTreeItemId treeViewItem::getSelectedItem() const
{
    const wxTreeCtrl* control = tree();
    return control != nullptr ? control->GetFocusedItem() : wxTreeItemId();
}

int32_t treeViewItem::itemParam(wxTreeItemId item) const
{
    const wxTreeCtrl* control = tree();
    if (control == nullptr || !item.IsOk()) {
        return 0;
    }
    const auto* param = dynamic_cast<const ItemParam*>(control->GetItemData(item));
    return param != nullptr ? param->value() : 0;
}

void treeViewItem::onBeginLabelEdit(wxTreeEvent& event)
{
    // The tree heeds a veto only from a handler that keeps the notice.
    mEdited = event.GetItem();
    if (event.GetEventObject() == tree() && refuseLabelEdit()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void treeViewItem::onEndLabelEdit(wxTreeEvent& event)
{
    if (event.GetEventObject() != tree() || event.IsEditCancelled()) {
        event.Skip();
        return;
    }
    mLastLabel = event.GetLabel().utf8_string();
    mEdited = event.GetItem();
    // The tree keeps the old text unless the item takes the new one.
    if (!acceptLabelEdit()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void treeViewItem::onSelectionChanged(wxTreeEvent& event)
{
    event.Skip();
    wxTreeCtrl* control = tree();
    const wxTreeItemId item = event.GetItem();
    if (event.GetEventObject() != control || !item.IsOk()) {
        return;
    }
    mCurrent.item = item;
    mCurrent.text = control->GetItemText(item).utf8_string();
    mCurrent.image = control->GetItemImage(item, wxTreeItemIcon_Normal);
    mCurrent.selectedImage = control->GetItemImage(item, wxTreeItemIcon_Selected);
    mCurrent.param = itemParam(item);
    mCurrent.state = control->GetItemState(item);
    mCurrent.hasChildren = control->ItemHasChildren(item);
    selectionMoved();
}
