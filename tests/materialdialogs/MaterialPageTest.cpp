// The "Materials" page of the object dialog on the test display: the tree of
// the object, its parts and its material children; the label and sample of
// the clicked part; materials chosen through the library chooser (its answer
// installed, once through the real select dialog); "No Change" where the
// objects differ; OK giving the shown materials to every object, Cancel none;
// objects of different layouts disabling the page; renaming symbol parts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "MaterialDialogSupport.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "common/WhenShown.h"
#include "common/WindowPicture.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/attributesDlg.h"
#include "library/FloatingLibraryDialog.h"
#include "materials/MaterialObject.h"
#include "materials/MaterialPartOptions.h"
#include "materials/matDesc.h"
#include "materials/ui/materialSelectDialog.h"
#include "materials/ui/materialTreeItem.h"
#include "model/lobject.h"

using material_dialogs::makeMaterial;
using testing_support::HookGuard;

namespace {

constexpr int32_t kNameLabel = 9112;
constexpr int32_t kColorSample = 9110;
constexpr int32_t kTextureSample = 9111;
constexpr int32_t kSelectButton = 9113;
constexpr int32_t kTreeItem = 9114;
constexpr int16_t kUseDefault = static_cast<int16_t>(0x8000);
constexpr int16_t kNoMaterial = static_cast<int16_t>(0x8001);

// A plan object with named material parts, their numbers and defaults, and
// material children of the same kind.
class PartedObject : public lobject {
public:
    using lobject::addMaterialListItems;

    PartedObject(std::string type, std::vector<std::string> names) : mType(std::move(type)), mNames(std::move(names))
    {
        mNumbers.assign(mNames.size(), kUseDefault);
        mDefaults.assign(mNames.size(), kUseDefault);
    }
    PartedObject(const PartedObject& other)
        : lobject(other), mType(other.mType), mNames(other.mNames), mNumbers(other.mNumbers),
          mDefaults(other.mDefaults)
    {
        for (const auto& child : other.mChildren) {
            mChildren.emplace_back(child ? static_cast<PartedObject*>(child->clone()) : nullptr);
        }
    }

    lobject* clone() const override { return new PartedObject(*this); }
    std::string getTypeName() const override { return mType; }
    void addMaterialListItems(std::vector<std::string>& items) const override
    {
        items.insert(items.end(), mNames.begin(), mNames.end());
    }
    int32_t numMaterialParts() const override { return static_cast<int32_t>(mNames.size()); }
    std::string getMaterialPartName(int32_t part) const override { return mNames.at(static_cast<size_t>(part)); }
    void setMaterialPartName(int32_t part, const std::string& name) override
    {
        mNames.at(static_cast<size_t>(part)) = name;
    }
    int16_t getMaterialNumber(int32_t part) const override { return mNumbers.at(static_cast<size_t>(part)); }
    void setMaterialNumber(int32_t part, int16_t number) override { mNumbers.at(static_cast<size_t>(part)) = number; }
    int16_t getDefaultMaterialNumber(int32_t part) const override { return mDefaults.at(static_cast<size_t>(part)); }
    int32_t numMaterialChildren() const override { return static_cast<int32_t>(mChildren.size()); }
    lobject* getMaterialChild(int32_t index) override { return mChildren.at(static_cast<size_t>(index)).get(); }
    const lobject* getMaterialChild(int32_t index) const override
    {
        return mChildren.at(static_cast<size_t>(index)).get();
    }

    PartedObject& numbers(std::vector<int16_t> numbers)
    {
        mNumbers = std::move(numbers);
        return *this;
    }
    PartedObject& defaults(std::vector<int16_t> defaults)
    {
        mDefaults = std::move(defaults);
        return *this;
    }
    PartedObject& addChild(std::unique_ptr<PartedObject> child)
    {
        mChildren.push_back(std::move(child));
        return *this;
    }
    PartedObject& child(size_t index) { return *mChildren.at(index); }
    const std::vector<int16_t>& getNumbers() const { return mNumbers; }
    const std::vector<std::string>& getNames() const { return mNames; }

private:
    std::string mType;
    std::vector<std::string> mNames;
    std::vector<int16_t> mNumbers;
    std::vector<int16_t> mDefaults;
    std::vector<std::unique_ptr<PartedObject>> mChildren;
};

// A library symbol: its parts can be renamed; it numbers its children's labels.
class SymbolObject : public PartedObject, public MaterialPartOptions {
public:
    using PartedObject::PartedObject;
    lobject* clone() const override { return new SymbolObject(*this); }
    bool isLibrarySymbol() const override { return true; }
    bool hidesUseDefaultMaterial() const override { return false; }
    void completeChildLabel(int32_t child, std::string& label) const override
    {
        label += " " + std::to_string(child + 1);
    }
};

// An object that carries a default material of its own and may lock its parts.
class OwnDefaultObject : public PartedObject, public MaterialPartOptions {
public:
    OwnDefaultObject(std::vector<std::string> names, bool locked)
        : PartedObject("Cabinet", std::move(names)), mLocked(locked)
    {
        mOwn.setName("Maple");
    }
    lobject* clone() const override { return new OwnDefaultObject(*this); }
    const matDesc* getOwnDefaultMaterial(int32_t part) const override { return part == 0 ? &mOwn : nullptr; }
    bool isMaterialLocked() const override { return mLocked; }
    bool isPartMaterialLocked(int32_t part) const override { return mLocked && part == 0; }
    bool hidesUseDefaultMaterial() const override { return true; }

private:
    matDesc mOwn;
    bool mLocked;
};

std::unique_ptr<PartedObject> makeWall()
{
    return std::make_unique<PartedObject>(
        "Wall", std::vector<std::string>{"", "Exterior Wall Surface", "Interior Wall Surface"});
}

// The texts and images of the items below an item, depth first.
void collectItems(wxTreeCtrl* tree, wxTreeItemId item, int depth, std::vector<std::string>& out)
{
    out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + tree->GetItemText(item).utf8_string() + " [" +
                  std::to_string(tree->GetItemImage(item)) + "]");
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        collectItems(tree, child, depth + 1, out);
    }
}

class MaterialPageTest : public material_dialogs::MaterialDialogTest {
protected:
    void SetUp() override
    {
        MaterialDialogTest::SetUp();
        brick = place(43, makeMaterial("Brick"))->getNumber();
        oak = place(44, makeMaterial("Oak"))->getNumber();
        cedar = place(45, makeMaterial("Cedar"))->getNumber();
    }

    // Runs the object dialog over the objects with only the material page;
    // the action acts on it once it is on screen.
    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act,
            int32_t pages = kHasMaterialPanel)
    {
        attributesDlg dialog(std::move(objects), false, &view, owner.get(), pages, -1, -1);
        bool acted = false;
        const int result = dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            acted = true;
            act(shown);
        });
        EXPECT_TRUE(acted) << "the dialog never showed";
        return result;
    }

    static wxTreeCtrl* treeOf(attributesDlg& dialog)
    {
        return dynamic_cast<wxTreeCtrl*>(dialog.getItemHandle(kTreeItem, 0));
    }

    // The item of the text below the root (a path of texts from the root).
    static wxTreeItemId findItem(wxTreeCtrl* tree, const std::vector<std::string>& path)
    {
        wxTreeItemId item = tree->GetRootItem();
        for (const std::string& text : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId found;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie)) {
                if (tree->GetItemText(child).utf8_string() == text) {
                    found = child;
                }
            }
            if (!found.IsOk()) {
                ADD_FAILURE() << "no item " << text;
                return {};
            }
            item = found;
        }
        return item;
    }

    // The user clicks the item's text.
    void clickItem(attributesDlg& dialog, const std::vector<std::string>& path)
    {
        wxTreeCtrl* tree = treeOf(dialog);
        ASSERT_NE(tree, nullptr);
        const wxTreeItemId item = findItem(tree, path);
        ASSERT_TRUE(item.IsOk());
        dialog_driving::clickTreeItem(user, tree, item);
    }

    static std::string label(attributesDlg& dialog)
    {
        auto* text = dynamic_cast<wxStaticText*>(dialog.getItemHandle(kNameLabel, 0));
        return text != nullptr ? text->GetLabel().utf8_string() : std::string("<no label>");
    }

    // The chooser answers with a number, or with a library material.
    HookGuard<FloatingLibraryDialog::MaterialAnswerer> answer(int16_t number, std::shared_ptr<matDesc> material = {},
                                                             bool ok = true)
    {
        return HookGuard<FloatingLibraryDialog::MaterialAnswerer>(
            FloatingLibraryDialog::setMaterialAnswerer,
            [this, number, material, ok](const FloatingLibraryDialog::MaterialRequest& request,
                                         FloatingLibraryDialog::MaterialChoice& choice) {
                modes.push_back(request.selectionMode);
                choice.number = number;
                choice.material = material;
                return ok;
            });
    }

    int16_t brick = 0;
    int16_t oak = 0;
    int16_t cedar = 0;
    std::vector<int32_t> modes;
};

TEST_F(MaterialPageTest, TheTreeShowsTheObjectItsSortedPartsAndItsChildren)
{
    SymbolObject symbol("Sofa", {"Siding", "", "brick", "Trim"});
    auto cushion = std::make_unique<PartedObject>("Cushion", std::vector<std::string>{"Zip", "", "fabric"});
    auto arm = std::make_unique<PartedObject>("arm", std::vector<std::string>{});
    symbol.addChild(std::move(cushion)).addChild(nullptr).addChild(std::move(arm));
    std::vector<std::string> items;
    std::vector<std::string> rootChildren;
    run({&symbol}, [&](attributesDlg& dialog) {
        wxTreeCtrl* tree = treeOf(dialog);
        ASSERT_NE(tree, nullptr);
        collectItems(tree, tree->GetRootItem(), 0, items);
        dialog.dismissDialog(0);
    });
    // Parts by name without regard to case and before the children, which
    // go by their labels ("arm 3" before "Cushion 1"); empty names and the
    // missing child give no item.
    EXPECT_EQ(items, (std::vector<std::string>{"Sofa [0]", "  brick [2]", "  Siding [2]", "  Trim [2]", "  arm 3 [1]",
                                               "  Cushion 1 [1]", "    fabric [2]", "    Zip [2]"}));
}

TEST_F(MaterialPageTest, DifferingPartsShowNoChangeAndOKWithoutAChoiceKeepsEach)
{
    auto a = makeWall();
    auto b = makeWall();
    a->numbers({kUseDefault, brick, oak});
    b->numbers({kUseDefault, brick, cedar});
    std::string interior;
    std::string exterior;
    std::string root;
    bool selectEnabledOnRoot = true;
    bool selectEnabledOnPart = false;
    EXPECT_EQ(run({a.get(), b.get()}, [&](attributesDlg& dialog) {
                  clickItem(dialog, {"Interior Wall Surface"});
                  interior = label(dialog);
                  clickItem(dialog, {"Exterior Wall Surface"});
                  exterior = label(dialog);
                  selectEnabledOnPart = dialog.isItemEnabled(kSelectButton, 0);
                  clickItem(dialog, {});
                  root = label(dialog);
                  selectEnabledOnRoot = dialog.isItemEnabled(kSelectButton, 0);
                  click(dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(interior, "No Change");
    EXPECT_EQ(exterior, "Brick");
    EXPECT_EQ(root, " No Material");
    EXPECT_TRUE(selectEnabledOnPart);
    EXPECT_FALSE(selectEnabledOnRoot);
    EXPECT_EQ(a->getNumbers(), (std::vector<int16_t>{kUseDefault, brick, oak}));
    EXPECT_EQ(b->getNumbers(), (std::vector<int16_t>{kUseDefault, brick, cedar}));
}

TEST_F(MaterialPageTest, APartChosenInTheSelectDialogReachesEveryObjectOnOKAndNoneOnCancel)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        auto a = makeWall();
        auto b = makeWall();
        a->numbers({kUseDefault, brick, oak});
        b->numbers({kUseDefault, brick, cedar});
        // The library browser stands aside for the plan's own select dialog,
        // where the user clicks "Oak" and OK.
        HookGuard<FloatingLibraryDialog::MaterialAnswerer> browser(
            FloatingLibraryDialog::setMaterialAnswerer,
            [&](const FloatingLibraryDialog::MaterialRequest& request, FloatingLibraryDialog::MaterialChoice& choice) {
                modes.push_back(request.selectionMode);
                bool acted = false;
                testing_support::WhenShown<materialSelectDialog> drive([&](materialSelectDialog& select) {
                    if (acted) {
                        return;
                    }
                    acted = true;
                    dialog_driving::settle(80);
                    wxListCtrl* list = select.getList();
                    const long row = list->FindItem(-1, "Oak");
                    wxRect rect;
                    if (row < 0 || !list->GetItemRect(row, rect)) {
                        ADD_FAILURE() << "no Oak row";
                        select.dismissDialog(0);
                        return;
                    }
                    user.MouseMove(list->ClientToScreen(rect.GetPosition()) + wxPoint(20, rect.height / 2));
                    dialog_driving::settle(30);
                    user.MouseClick();
                    dialog_driving::settle(80);
                    click(select.getItemHandle(IDOK));
                });
                int16_t chosen = -1;
                const int16_t answer =
                    materialSelectDialog::selectMaterial(&view, owner.get(), -1, &chosen, false, false, 0);
                EXPECT_TRUE(acted);
                choice.number = chosen;
                return answer >= 0;
            });
        std::string chosenLabel;
        run({a.get(), b.get()}, [&](attributesDlg& dialog) {
            clickItem(dialog, {"Interior Wall Surface"});
            click(dialog.FindWindow(kSelectButton));
            dialog_driving::settle(80);
            chosenLabel = label(dialog);
            click(dialog.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_EQ(chosenLabel, "Oak");
        EXPECT_EQ(a->getNumbers(), (std::vector<int16_t>{kUseDefault, brick, oak}));
        EXPECT_EQ(b->getNumbers(), (std::vector<int16_t>{kUseDefault, brick, ok ? oak : cedar}));
    }
    // Walls do not hide "Use Default".
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 1}));
}

TEST_F(MaterialPageTest, ALibraryMaterialJoinsThePlansTableAndACancelledChoiceChangesNothing)
{
    auto a = makeWall();
    auto b = makeWall();
    a->numbers({kUseDefault, brick, oak});
    b->numbers({kUseDefault, cedar, oak});
    const int32_t tableBefore = info->getMaterialCount();
    std::string afterCancel;
    std::string afterChoice;
    run({a.get(), b.get()}, [&](attributesDlg& dialog) {
        clickItem(dialog, {"Exterior Wall Surface"});
        {
            auto cancelled = answer(oak, {}, false);
            click(dialog.FindWindow(kColorSample));
            afterCancel = label(dialog);
        }
        auto library = answer(FloatingLibraryDialog::kLibraryMaterialChosen, makeMaterial("Library Walnut"));
        click(dialog.FindWindow(kSelectButton));
        afterChoice = label(dialog);
        click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(afterCancel, "No Change");
    EXPECT_EQ(afterChoice, "Library Walnut");
    ASSERT_EQ(info->getMaterialCount(), tableBefore + 1);
    const int16_t walnut = a->getNumbers()[1];
    ASSERT_NE(info->getMatDesc(walnut), nullptr);
    EXPECT_EQ(info->getMatDesc(walnut)->getName(), "Library Walnut");
    EXPECT_EQ(a->getNumbers(), (std::vector<int16_t>{kUseDefault, walnut, oak}));
    EXPECT_EQ(b->getNumbers(), (std::vector<int16_t>{kUseDefault, walnut, oak}));
}

TEST_F(MaterialPageTest, ObjectsOfDifferentLayoutsDisableThePageAndOKChangesNoMaterial)
{
    auto wall = makeWall();
    wall->numbers({kUseDefault, brick, oak});
    PartedObject door("Door", {"Door", "Frame", "Glass", "Hardware", "Trim"});
    door.numbers({oak, oak, oak, oak, oak});
    // A wall whose child differs from the other's is of another layout too.
    auto layered = makeWall();
    auto plain = makeWall();
    layered->addChild(std::make_unique<PartedObject>("Layer", std::vector<std::string>{"Stud"}));
    plain->addChild(std::make_unique<PartedObject>("Layer", std::vector<std::string>{"Board"}));
    auto answered = answer(cedar);
    struct Case {
        const char* name;
        std::vector<lobject*> objects;
    };
    for (const Case& c : {Case{"wall and door", {wall.get(), &door}}, Case{"children", {layered.get(), plain.get()}}}) {
        SCOPED_TRACE(c.name);
        bool treeEnabled = true;
        bool selectEnabled = true;
        run(c.objects, [&](attributesDlg& dialog) {
            treeEnabled = dialog.isItemEnabled(kTreeItem, 0);
            selectEnabled = dialog.isItemEnabled(kSelectButton, 0);
            click(dialog.FindWindow(wxID_OK));
        });
        EXPECT_FALSE(treeEnabled);
        EXPECT_FALSE(selectEnabled);
    }
    EXPECT_EQ(wall->getNumbers(), (std::vector<int16_t>{kUseDefault, brick, oak}));
    EXPECT_EQ(door.getNumbers(), (std::vector<int16_t>{oak, oak, oak, oak, oak}));
    EXPECT_TRUE(modes.empty());
}

TEST_F(MaterialPageTest, EachPartsLabelNamesItsMaterialOrItsDefault)
{
    place(50, makeMaterial("Drywall"));
    OwnDefaultObject object({"Own", "Ceiling part", "Unset", "Empty", "Coded", "Beyond kinds", "Plain", "Kind zero",
                             "Missing"},
                            false);
    object.numbers({kUseDefault, -2, kUseDefault, kUseDefault, kNoMaterial, -50, oak, -32766, 300});
    object.defaults({kUseDefault, 50, kUseDefault, kNoMaterial, 50, 50, 50, 50, 50});
    struct Case {
        const char* part;
        const char* label;
    };
    const Case cases[] = {
        {"Own", "Default: Maple"},
        {"Ceiling part", "Default Ceiling: Drywall"},
        {"Unset", "Default: Not Set!"},
        {"Empty", "Default:  No Material"},
        {"Coded", " No Material"},
        {"Beyond kinds", "Default: Drywall"},
        {"Plain", "Oak"},
        {"Kind zero", "Default Walls (Interior)/Soffits: Drywall"},
        // A number without a material in the table shows the part's default.
        {"Missing", "Default: Drywall"},
    };
    std::vector<std::string> labels;
    std::vector<std::string> expected;
    run({&object}, [&](attributesDlg& dialog) {
        for (const Case& c : cases) {
            clickItem(dialog, {c.part});
            labels.push_back(std::string(c.part) + ": " + label(dialog));
            expected.push_back(std::string(c.part) + ": " + c.label);
        }
        dialog.dismissDialog(0);
    });
    EXPECT_EQ(labels, expected);
}

TEST_F(MaterialPageTest, LockedPartsDisableTheButtonsAndATexturedMaterialShowsItsTexture)
{
    const std::string picture = material_dialogs::writePicture("page-texture.png", 2, 2,
                                                               {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00});
    auto textured = makeMaterial("Grass");
    textured->setTexture(picture, false);
    const int16_t grass = place(51, textured)->getNumber();
    OwnDefaultObject object({"Locked", "Textured", "Coloured"}, true);
    object.numbers({oak, grass, oak});
    struct Seen {
        bool selectEnabled;
        bool colourShown;
        bool textureShown;
        uint32_t middle;
    };
    std::vector<Seen> seen;
    auto answered = answer(cedar);
    run({&object}, [&](attributesDlg& dialog) {
        for (const char* part : {"Locked", "Textured", "Coloured"}) {
            clickItem(dialog, {part});
            wxWindow* colour = dialog.FindWindow(kColorSample);
            wxWindow* texture = dialog.FindWindow(kTextureSample);
            wxWindow* sample = texture->IsShown() ? texture : colour;
            sample->Update();
            dialog_driving::settle(60);
            const testing_support::Picture picture = testing_support::screenOf(*sample);
            seen.push_back({dialog.isItemEnabled(kSelectButton, 0), colour->IsShown(), texture->IsShown(),
                            picture.at(picture.width / 2, picture.height / 2)});
        }
        // The locked part takes no material.
        clickItem(dialog, {"Locked"});
        click(dialog.FindWindow(kSelectButton));
        click(dialog.FindWindow(wxID_OK));
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].selectEnabled);
    EXPECT_TRUE(seen[1].selectEnabled);
    EXPECT_TRUE(seen[2].selectEnabled);
    EXPECT_TRUE(!seen[1].colourShown && seen[1].textureShown);
    EXPECT_TRUE(seen[2].colourShown && !seen[2].textureShown);
    // The texture's green and the oak's colour fill their samples.
    EXPECT_EQ(seen[1].middle, 0x00FF00u);
    EXPECT_EQ(seen[2].middle, 0xC81E28u);
    EXPECT_EQ(object.getNumbers(), (std::vector<int16_t>{oak, grass, oak}));
    EXPECT_TRUE(modes.empty());
}

TEST_F(MaterialPageTest, TheChooserIsAskedInTheModeTheObjectAndTheDialogSet)
{
    struct Case {
        const char* name;
        bool hidesUseDefault;
        int32_t dialogMode;
        int32_t asked;
    };
    for (const Case& c : {Case{"hides Use Default", true, 1, 2}, Case{"offers it", false, 1, 1},
                          Case{"mode 0 kept", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        modes.clear();
        std::unique_ptr<PartedObject> object;
        if (c.hidesUseDefault) {
            object = std::make_unique<OwnDefaultObject>(std::vector<std::string>{"Door"}, false);
        } else {
            object = std::make_unique<PartedObject>("Door", std::vector<std::string>{"Door"});
        }
        object->numbers({oak});
        auto answered = answer(cedar);
        attributesDlg dialog({object.get()}, false, &view, owner.get(), kHasMaterialPanel, -1, -1);
        dialog.setMaterialSelectMode(c.dialogMode);
        dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            clickItem(shown, {"Door"});
            click(shown.FindWindow(kColorSample));
            click(shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(modes, (std::vector<int32_t>{c.asked}));
        EXPECT_EQ(object->getNumbers(), (std::vector<int16_t>{cedar}));
    }
}

TEST_F(MaterialPageTest, PartsChangedByAnotherPageShowWhenThePageIsShownAgain)
{
    auto wall = makeWall();
    std::vector<std::string> beforeLeaving;
    std::vector<std::string> afterReturning;
    run({wall.get()}, [&](attributesDlg& dialog) {
        wxTreeCtrl* tree = treeOf(dialog);
        wxNotebook* book = dialog.getSheetBook();
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 2u);
        dialog.getMaterialObject()->setMaterialPartName(1, "Outer Skin");
        dialog.setMaterialsChanged();
        collectItems(tree, tree->GetRootItem(), 0, beforeLeaving);
        book->SetSelection(1);
        dialog_driving::settle(80);
        book->SetSelection(0);
        dialog_driving::settle(80);
        collectItems(tree, tree->GetRootItem(), 0, afterReturning);
        dialog.dismissDialog(0);
    }, kHasMaterialPanel | kHasLabelPanel);
    EXPECT_EQ(beforeLeaving, (std::vector<std::string>{"Wall [0]", "  Exterior Wall Surface [2]",
                                                       "  Interior Wall Surface [2]"}));
    EXPECT_EQ(afterReturning, (std::vector<std::string>{"Wall [0]", "  Interior Wall Surface [2]", "  Outer Skin [2]"}));
    // Cancel left the wall's own names alone.
    EXPECT_EQ(wall->getNames()[1], "Exterior Wall Surface");
}

TEST_F(MaterialPageTest, OnlyASymbolsPartsAreRenamedAndNeverToBlanks)
{
    struct Case {
        const char* name;
        bool symbol;
        const char* typed;
        bool editorShown;
        const char* after;
    };
    const Case cases[] = {
        {"symbol", true, "Oak Trim", true, "Oak Trim"},
        {"symbol, blanks", true, "   ", true, "Trim"},
        {"wall", false, "Oak Trim", false, "Trim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> names{"Trim", "Seat"};
        std::unique_ptr<PartedObject> object = c.symbol ? std::make_unique<SymbolObject>("Sofa", names)
                                                        : std::make_unique<PartedObject>("Wall", names);
        bool editorShown = false;
        std::string itemText;
        run({object.get()}, [&](attributesDlg& dialog) {
            wxTreeCtrl* tree = treeOf(dialog);
            clickItem(dialog, {"Trim"});
            editorShown = dialog_driving::editTreeLabel(user, tree, c.typed);
            const wxTreeItemId renamed = findItem(tree, {c.after});
            itemText = renamed.IsOk() ? tree->GetItemText(renamed).utf8_string() : std::string();
            click(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(editorShown, c.editorShown);
        EXPECT_EQ(itemText, c.after);
        EXPECT_EQ(object->getNames(), (std::vector<std::string>{c.after, "Seat"}));
    }
}

// An object that keeps its parts' materials in a store of its own.
class StoredObject : public PartedObject, public MaterialObject {
public:
    using PartedObject::PartedObject;
    using PartedObject::setMaterialNumber;
    lobject* clone() const override { return new StoredObject(*this); }
};

// A dialog of a particular object: its page edits that object itself.
class OwnObjectDialog : public attributesDlg {
public:
    OwnObjectDialog(lobject* object, TovelView* view, coreWindow* owner)
        : attributesDlg({object}, false, view, owner, kHasMaterialPanel, -1, -1), mObject(object)
    {
        useObjectMaterialStore(true);
    }
    lobject* getMaterialObject() override { return mObject; }

private:
    lobject* mObject;
};

TEST_F(MaterialPageTest, InObjectStoreModeALibraryMaterialStaysWithTheObjectAndUseDefaultDropsIt)
{
    StoredObject object("Shelf", {"Board", "Bracket"});
    object.numbers({kUseDefault, kUseDefault});
    const int32_t tableBefore = info->getMaterialCount();
    std::vector<std::string> labels;
    OwnObjectDialog dialog(&object, &view, owner.get());
    dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
        clickItem(shown, {"Bracket"});
        {
            auto library = answer(FloatingLibraryDialog::kLibraryMaterialChosen, makeMaterial("Steel"));
            click(shown.FindWindow(kSelectButton));
            labels.push_back(label(shown));
        }
        clickItem(shown, {"Board"});
        {
            auto library = answer(FloatingLibraryDialog::kLibraryMaterialChosen, makeMaterial("Pine"));
            click(shown.FindWindow(kSelectButton));
        }
        // "Use Default" given to the board takes its stored material away.
        auto number = answer(kUseDefault);
        click(shown.FindWindow(kSelectButton));
        labels.push_back(label(shown));
        shown.dismissDialog(0);
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"Steel", "Default: Not Set!"}));
    // The part's own number keys its stored material; the plan's table is untouched.
    EXPECT_EQ(object.getNumbers(), (std::vector<int16_t>{kUseDefault, 1}));
    EXPECT_EQ(info->getMaterialCount(), tableBefore);
    ASSERT_EQ(object.getMaterialListSize(), 1);
    ASSERT_GE(object.findMaterialIndex(1), 0);
    EXPECT_EQ(object.getPartMaterial(object.findMaterialIndex(1))->getName(), "Steel");
    EXPECT_LT(object.findMaterialIndex(0), 0);
}

TEST_F(MaterialPageTest, WithoutObjectsThePageStaysEmpty)
{
    testing_support::ReportWatch watch;
    size_t items = 1;
    run({}, [&](attributesDlg& dialog) {
        wxTreeCtrl* tree = treeOf(dialog);
        items = tree != nullptr ? tree->GetCount() : 99;
        dialog.dismissDialog(0);
    });
    EXPECT_EQ(items, 0u);
    EXPECT_EQ(watch.count("mainObj != NULL"), 1);
}

} // namespace

// A base cabinet of the plan in the object dialog: its material page lists
// the parts a cabinet has (its glass only with glass doors, its doors,
// drawers and panels as one part while no library symbol stands for them),
// and the material the user chooses for "Cabinet" goes to its cabinet part.
TEST_F(MaterialPageTest, ACabinetsPartsAreListedAndTheChosenMaterialReachesItsCabinetPart)
{
    auto box = std::make_unique<cabinet>(cabinet::kBase, info);
    box->setPlan(document.getFloorPlan(0));
    std::vector<std::string> items;
    run({box.get()}, [&](attributesDlg& dialog) {
        wxTreeCtrl* tree = treeOf(dialog);
        ASSERT_NE(tree, nullptr);
        collectItems(tree, tree->GetRootItem(), 0, items);
        clickItem(dialog, {"Cabinet"});
        auto chosen = answer(oak);
        click(dialog.FindWindow(kSelectButton));
        click(dialog.FindWindow(wxID_OK));
    });
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.begin() + 6),
              (std::vector<std::string>{"  Backsplash [2]", "  Cabinet [2]", "  Countertop [2]",
                                        "  Doors/Drawers/Panels [2]", "  Hardware [2]"}));
    EXPECT_EQ(box->getMaterialNumber(1), oak);
    EXPECT_EQ(box->getMaterialNumber(0), cabinet::kDefaultMaterial);
}
