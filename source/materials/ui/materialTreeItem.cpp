#include "materials/ui/materialTreeItem.h"

#include <algorithm>
#include <string>

#include <wx/treectrl.h>

#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "materials/MaterialPartOptions.h"
#include "model/lobject.h"

namespace {

const char* const kMaterialTreeItemSource = "MaterialTree";

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(toLowerAscii(x)) < static_cast<unsigned char>(toLowerAscii(y));
    });
}

// Entries in the tree's order: by text without regard to case, equal texts
// by their place in the owner's lists.
struct Entry {
    std::string text;
    int32_t index;
};

void sortEntries(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (lessIgnoringCase(a.text, b.text)) {
            return true;
        }
        if (lessIgnoringCase(b.text, a.text)) {
            return false;
        }
        return a.index < b.index;
    });
}

bool isBlankInMaterialTreeItem(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

materialTreeItem::materialTreeItem(modalDialog* dialog, int32_t itemId)
    : treeViewItem(dialog, itemId, {"IDI_MATTREEROOT", "IDI_MATTREEOBJ", "IDI_MATTREEMAT"})
{
}

int32_t materialTreeItem::objectParam(lobject* object)
{
    mObjects.push_back(object);
    return -static_cast<int32_t>(mObjects.size());
}

lobject* materialTreeItem::objectOf(wxTreeItemId item) const
{
    if (!item.IsOk()) {
        return nullptr;
    }
    const int32_t param = itemParam(item);
    const auto index = static_cast<size_t>(-1 - static_cast<int64_t>(param));
    return param < 0 && index < mObjects.size() ? mObjects[index] : nullptr;
}

lobject* materialTreeItem::partOwner(wxTreeItemId item) const
{
    const wxTreeCtrl* control = tree();
    if (control == nullptr || !item.IsOk() || itemParam(item) < 0) {
        return nullptr;
    }
    const wxTreeItemId parent = control->GetItemParent(item);
    return parent.IsOk() ? objectOf(parent) : nullptr;
}

wxTreeItemId materialTreeItem::addItem(wxTreeItemId parent, const std::string& text, int32_t image, int32_t param,
                                       bool children)
{
    TreeInsertRecord& record = insertRecord();
    record.parent = parent;
    record.insertAfter = wxTreeItemId();
    record.item = TreeItemRecord{};
    record.item.text = text;
    record.item.image = image;
    record.item.selectedImage = image;
    record.item.param = param;
    record.item.hasChildren = children;
    return insertItem();
}

void materialTreeItem::addParts(wxTreeItemId parent, const lobject& owner)
{
    const std::vector<std::string> names = getMaterialPartNames(owner);
    std::vector<Entry> parts;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty()) {
            parts.push_back({names[i], static_cast<int32_t>(i)});
        }
    }
    sortEntries(parts);
    for (const Entry& part : parts) {
        addItem(parent, part.text, kPartImage, part.index, false);
    }
}

void materialTreeItem::setObject(lobject* object)
{
    deleteAllItems();
    mObjects.clear();
    if (object == nullptr) {
        getMessagingSystem().assertionFailed(kMaterialTreeItemSource, __LINE__, -1, "mainObj != NULL");
        return;
    }
    wxTreeCtrl* control = tree();
    if (control == nullptr) {
        return;
    }
    const wxTreeItemId root = addItem({}, object->getTypeName(), kRootImage, objectParam(object), true);
    // The object's own parts come first, then its children by their labels.
    addParts(root, *object);
    std::vector<Entry> children;
    for (int32_t i = 0; i < object->numMaterialChildren(); ++i) {
        if (object->getMaterialChild(i) != nullptr) {
            children.push_back({getMaterialChildLabel(*object, i), i});
        }
    }
    sortEntries(children);
    for (const Entry& entry : children) {
        lobject* child = object->getMaterialChild(entry.index);
        const wxTreeItemId item =
            addItem(root, entry.text, kChildImage, objectParam(child), !getMaterialPartNames(*child).empty());
        addParts(item, *child);
    }
    control->ExpandAll();
}

lobject* materialTreeItem::getSelectedPart(int32_t& part) const
{
    const wxTreeItemId item = getSelectedItem();
    lobject* owner = partOwner(item);
    if (owner != nullptr) {
        part = itemParam(item);
    }
    return owner;
}

bool materialTreeItem::refuseLabelEdit()
{
    const lobject* owner = partOwner(editedItem());
    return owner == nullptr || !isLibrarySymbol(*owner);
}

bool materialTreeItem::acceptLabelEdit()
{
    lobject* owner = partOwner(editedItem());
    if (owner == nullptr || isBlankInMaterialTreeItem(lastLabel())) {
        return false;
    }
    owner->setMaterialPartName(itemParam(editedItem()), lastLabel());
    return true;
}

void materialTreeItem::selectionMoved()
{
    if (mListener) {
        mListener();
    }
}
