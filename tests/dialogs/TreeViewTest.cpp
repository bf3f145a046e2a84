// The tree of dialogs on screen (under Xvfb): small icons in their places
// (a missing one too), items inserted where the record says, the current
// item read when the user clicks one, and label edits refused, kept back or
// taken as the item says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/treeViewItem.h"

namespace {

using dialog_driving::runWhenShown;
using dialog_driving::settle;

// The one id ties three places together: buildPage gives it to the wxTreeCtrl, EditingTree is
// constructed with it, and control() looks the window up by it. They must agree, or the wrapper
// and the tests work on different windows.
constexpr int32_t kTreeId = 9114;

// Answers the two label edit questions with fixed values, so that a test case chooses the outcome
// of an edit when it constructs the dialog. The middle icon name has no picture behind it; the
// same name stands on both sides of it so that pictures 0 and 2 can be compared.
class EditingTree : public treeViewItem {
public:
    EditingTree(modalDialog* dialog, bool refuse, bool accept)
        : treeViewItem(dialog, kTreeId, {"IDI_0TOVELQUM", "NO_SUCH_ICON", "IDI_0TOVELQUM"}), mRefuse(refuse),
          mAccept(accept)
    {
    }
    bool refuseLabelEdit() override { return mRefuse; }
    bool acceptLabelEdit() override { return mAccept; }

private:
    bool mRefuse;
    bool mAccept;
};

// buildPage makes the bare tree control, then initDialog wraps it and fills it. The wrapper and
// the item ids are public because the tests read them again after the dialog has closed, for
// instance through lastLabel().
class TreeDialog : public modalDialog {
public:
    TreeDialog(bool refuse, bool accept)
        : modalDialog(nullptr, nullptr, 4700, kDialogBox), mRefuse(refuse), mAccept(accept)
    {
    }

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        // wxTR_EDIT_LABELS is what lets a label be edited at all, and wxTR_SINGLE keeps one
        // selected item at a time. wxTR_HIDE_ROOT is left out, so the root is a visible item and
        // the tree has room for no second top item.
        column->Add(new wxTreeCtrl(window, kTreeId, wxDefaultPosition, wxSize(260, 200),
                                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE),
                    1, wxEXPAND | wxALL, 6);
        window->SetSizer(column);
    }
    void initDialog(long) override
    {
        tree = std::make_unique<EditingTree>(this, mRefuse, mAccept);
        root = add({}, {}, "Wall", 0, 7, true);
        siding = add(root, {}, "Siding", 2, 11, false);
        layers = add(root, {}, "Layers", 1, 12, true);
        // Trim is inserted last but names Siding as the item to follow, while Siding and Layers
        // name none and go to the end. The children therefore read Siding, Trim, Layers, which
        // differs from the order of the calls.
        trim = add(root, siding, "Trim", 2, 13, false);
        secondTop = add({}, {}, "Another", 0, 14, false);
        control()->Expand(root);
    }

    wxTreeItemId add(wxTreeItemId parent, wxTreeItemId after, const char* text, int image, int32_t param, bool children)
    {
        TreeInsertRecord& record = tree->insertRecord();
        record.parent = parent;
        record.insertAfter = after;
        // The record belongs to the tree and is the same one for each insertion, so the item part
        // is reset first. Otherwise a field left unset here would keep the value of the item
        // inserted before.
        record.item = TreeItemRecord{};
        record.item.text = text;
        record.item.image = image;
        record.item.selectedImage = image;
        record.item.param = param;
        record.item.hasChildren = children;
        return tree->insertItem();
    }
    wxTreeCtrl* control() const { return dynamic_cast<wxTreeCtrl*>(getItemHandle(kTreeId)); }

    void clickItem(wxUIActionSimulator& user, wxTreeItemId item)
    {
        dialog_driving::clickTreeItem(user, control(), item);
    }

    std::unique_ptr<EditingTree> tree;
    wxTreeItemId root, siding, layers, trim, secondTop;

private:
    bool mRefuse;
    bool mAccept;
};

// How fully a picture of the image list is drawn: the share of its pixels
// that are not see-through.
double drawnShare(const wxImageList& images, int index)
{
    const wxImage picture = images.GetBitmap(index).ConvertToImage();
    int drawn = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            // A pixel can be see-through by an alpha of 0 or by having the mask colour. Each test
            // asks first whether the picture has alpha or a mask, since the values mean nothing
            // without one. A half transparent pixel counts as drawn.
            const bool clear = (picture.HasAlpha() && picture.GetAlpha(x, y) == 0) ||
                               (picture.HasMask() && picture.GetRed(x, y) == picture.GetMaskRed() &&
                                picture.GetGreen(x, y) == picture.GetMaskGreen() &&
                                picture.GetBlue(x, y) == picture.GetMaskBlue());
            drawn += clear ? 0 : 1;
        }
    }
    return static_cast<double>(drawn) / (picture.GetWidth() * picture.GetHeight());
}

TEST(TreeViewTest, IconsKeepTheirPlacesAndTheClickedItemBecomesTheCurrentOne)
{
    testing_support::ensureGui();
    TreeDialog dialog(false, false);
    std::vector<std::string> order;
    TreeItemRecord clicked;
    bool caretIsClicked = false;
    int imageCount = 0;
    wxSize imageSize;
    std::vector<double> drawn;
    runWhenShown<TreeDialog>(dialog, [&](TreeDialog& shown) {
        wxTreeCtrl* tree = shown.control();
        const wxImageList* images = tree->GetImageList();
        ASSERT_NE(images, nullptr);
        imageCount = images->GetImageCount();
        imageSize = images->GetSize();
        for (int i = 0; i < imageCount; ++i) {
            drawn.push_back(drawnShare(*images, i));
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(shown.root, cookie); child.IsOk();
             child = tree->GetNextChild(shown.root, cookie)) {
            order.push_back(tree->GetItemText(child).utf8_string());
        }
        wxUIActionSimulator user;
        shown.clickItem(user, shown.layers);
        clicked = shown.tree->currentItem();
        caretIsClicked = shown.tree->getSelectedItem() == shown.layers;
        shown.dismissDialog(0);
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Siding", "Trim", "Layers"}));
    // A shown root is the only top item.
    EXPECT_FALSE(dialog.secondTop.IsOk());
    EXPECT_EQ(imageCount, 3);
    EXPECT_EQ(imageSize, wxSize(16, 16));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_GT(drawn[0], 0.25);
    // The missing icon still takes up index 1, as a fully clear picture. If it were skipped, the
    // third name would slide into its place and image numbers in the records would point at the
    // wrong pictures.
    EXPECT_EQ(drawn[1], 0.0);
    EXPECT_DOUBLE_EQ(drawn[2], drawn[0]);
    EXPECT_TRUE(clicked.item == dialog.layers);
    EXPECT_EQ(clicked.text, "Layers");
    EXPECT_EQ(clicked.image, 1);
    EXPECT_EQ(clicked.selectedImage, 1);
    EXPECT_EQ(clicked.param, 12);
    EXPECT_TRUE(clicked.hasChildren);
    EXPECT_TRUE(caretIsClicked);
}

TEST(TreeViewTest, ALabelEditIsRefusedKeptBackOrTakenAsTheItemSays)
{
    testing_support::ensureGui();
    struct Case {
        bool refuse;
        bool accept;
        bool editorShown;
        const char* label;
        const char* lastLabel;
    };
    // Row one takes the edit, so both texts are Brick. Row two opens the editor but turns the text
    // down: the item shows Siding again while lastLabel() still reports the Brick that was typed.
    // Row three never opens an editor, so its accept value has no effect and lastLabel() stays
    // empty.
    const Case cases[] = {
        {false, true, true, "Brick", "Brick"},
        {false, false, true, "Siding", "Brick"},
        {true, true, false, "Siding", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "refuse " << c.refuse << ", accept " << c.accept);
        TreeDialog dialog(c.refuse, c.accept);
        bool editorShown = false;
        std::string label;
        runWhenShown<TreeDialog>(dialog, [&](TreeDialog& shown) {
            wxTreeCtrl* tree = shown.control();
            wxUIActionSimulator user;
            shown.clickItem(user, shown.siding);
            editorShown = dialog_driving::editTreeLabel(user, tree, "Brick");
            label = tree->GetItemText(shown.siding).utf8_string();
            shown.dismissDialog(0);
        });
        EXPECT_EQ(editorShown, c.editorShown);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(dialog.tree->lastLabel(), c.lastLabel);
    }
}

} // namespace
