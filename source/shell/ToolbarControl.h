#pragma once
// The prototype of every command that can sit on a toolbar: its id, button
// kind, the window kinds it is available in, its enabled state, the children
// of a flyout group, its text label and the name of its picture. The toolbar
// windows build their tools from these prototypes; the pictures themselves
// are loaded by the windows, by the name a button gives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Button kinds.
constexpr int kToolbarCommandKind = 1;
constexpr int kToolbarModeKind = 2;
constexpr int kToolbarToggleKind = 3;
constexpr int kToolbarComboKind = 4;

// The pad state whose toolbars show in every window kind but the materials
// list and the ray trace, and the pad state of the contextual Edit toolbar.
constexpr int kAllViewsPadState = 10;
constexpr int kEditPadState = 12;

// The buttons that switch toolbar sets (2000 + set number).
constexpr int32_t kFirstToolbarSetCommand = 2000;
constexpr int32_t kToolbarSetCommandEnd = 2050;
bool isToolbarSetCommand(int32_t id);
// The toolbar styles of the Tools menu, and the toolbars on or off.
constexpr int32_t kCommandDropDownToolbars = 501;
constexpr int32_t kCommandParentChildToolbars = 502;
constexpr int32_t kCommandToggleToolbars = 415;
// Sent to one toolbar's bar: that toolbar is hidden until shown again.
constexpr int32_t kCommandHideBar = 529;
// Opens the window that customises the toolbars.
constexpr int32_t kCommandCustomizeToolbars = 20399;
// Runs a toolbar command that the toolbar manager answers itself (the styles,
// the toolbars on or off, the sets); false for any other command.
bool runToolbarCommand(int32_t id);
// The buttons that place a library object the user bound to them.
bool isLibraryItemCommand(int32_t id);

class ToolbarButton;

class ToolbarControl {
public:
    virtual ~ToolbarControl() = 0;

    // Makes the prototype of a kind (1 to 3 a button, 4 a combo box) with its
    // id and mask (a 16-bit value, sign-extended); another kind reports an
    // internal error and makes nothing.
    static std::shared_ptr<ToolbarControl> create(int kind, int32_t id, int32_t mask);

    virtual bool setLabel(const std::string& text, bool redraw);
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    int getKind() const { return mKind; }
    void setKind(int kind) { mKind = kind; }
    int32_t getWindowMask() const { return mMask; }
    void setWindowMask(int32_t mask) { mMask = mask; }
    // True on the All Views toolbars whatever the mask; else the mask's bit
    // of the pad state.
    bool isAvailableFor(int padState) const;
    bool isEditCommand() const { return (mMask & (1 << kEditPadState)) != 0; }

    virtual const std::vector<int32_t>& getChildren() const = 0;
    virtual void setChildren(std::vector<int32_t> children) = 0;
    virtual bool hasChildren() const { return false; }
    // The button form of this control; the shared null button for a control
    // that is not a button.
    virtual ToolbarButton& asButton();
    virtual const ToolbarButton& asButton() const;

    // The name of the picture the windows show for this control ("btn" + id
    // + "_24"); a library-item button gives its custom picture's path first
    // (pictureFiles).
    virtual std::string pictureName() const;

private:
    bool mEnabled = true;
    int32_t mId = -1;
    int32_t mMask = 0;
    int mKind = 0;
};

class ToolbarButton : public ToolbarControl {
public:
    bool setLabel(const std::string& text, bool redraw) override;
    const std::string& getLabel() const { return mLabel; }
    // Whether the label was painted into the picture (the windows paint it).
    bool isLabelDrawn() const { return mLabelDrawn; }
    const std::vector<int32_t>& getChildren() const override { return mChildren; }
    void setChildren(std::vector<int32_t> children) override { mChildren = std::move(children); }
    bool hasChildren() const override { return !mChildren.empty(); }
    ToolbarButton& asButton() override { return *this; }
    const ToolbarButton& asButton() const override { return *this; }
    // The id of the first child whose prototype is enabled; -1 when none.
    int32_t firstEnabledChild() const;
    // Whether this is the stand-in for a command that is not registered.
    virtual bool isNull() const { return false; }

private:
    std::string mLabel;
    bool mLabelDrawn = false;
    std::vector<int32_t> mChildren;
};

// Stands in for a command without a prototype.
class NullToolbarButton : public ToolbarButton {
public:
    const std::vector<int32_t>& getChildren() const override;
    void setChildren(std::vector<int32_t>) override {}
    bool hasChildren() const override { return false; }
    bool setLabel(const std::string&, bool) override { return false; }
    std::string pictureName() const override { return {}; }
    bool isNull() const override { return true; }
    // The one shared null button.
    static NullToolbarButton& shared();
};

class ToolbarComboBox : public ToolbarControl {
public:
    const std::vector<int32_t>& getChildren() const override;
    void setChildren(std::vector<int32_t>) override {}
};

// The pictures a button looks for, in order: for a set button its set's
// picture, for a library-item button its custom picture file then command
// 23000's picture, for the others "btn" + id + "_24"; last "BTN100_24" (the
// empty space's picture). Names without a folder are looked up by the
// windows among the program's toolbar pictures.
std::vector<std::string> pictureCandidates(int32_t commandId);

// Whether a command shows as pressed: the toggle-state table. Ids without an
// entry are never pressed. The queries ask the state the program installs
// (the front window's rendering technique, print preview, the arc mode and
// the material painter); without one a query answers its initial state.
bool isToggleCommandPressed(int32_t commandId);
// What a toggle-state query asks of the program: installed at start-up;
// installing one answers the one it replaced.
struct ToggleStateSource {
    std::function<int()> renderingTechnique;  // -1: the front window is no 3D render window
    std::function<bool()> frontIsPlanWindow;
    std::function<bool()> texturesShown;
    std::function<bool()> inPrintPreview;
    std::function<int32_t()> arcCreationMode;
    std::function<int32_t()> painterScope;
    std::function<bool()> painterBlends;
};
ToggleStateSource setToggleStateSource(ToggleStateSource source);
