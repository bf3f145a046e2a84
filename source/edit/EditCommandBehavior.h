#pragma once
// One-shot command behaviours: a behaviour bound to one command id that acts
// at once when its command runs. The command runs a whole begin-and-end cycle
// on a hidden handle, so the action (mouseUp) profits from the change
// tracking, the undo snapshot and the refresh of an ordinary gesture.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"
#include "shell/CommandIds.h"

class EditCommandBehavior : public EditBehavior {
public:
    EditCommandBehavior(edit& owner, int32_t commandId);

    int32_t getCommandId() const { return mCommandId; }
    // Adds the command id unless the list already holds it.
    void getCommandIds(std::vector<int32_t>& ids) const override;
    // For its own id: one hidden handle, selected, then begin and end (the
    // action runs in mouseUp); the handle selection is cleared again when
    // the behaviour is finished. Any other id: false.
    bool handlesCommand(int32_t commandId) override;
    // Whether the document stays live while the action commits.
    virtual bool keepsDocumentLive() const { return false; }

    void buildHandles() override {}
    bool mouseDown(lobject*) override { return true; }
    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }

protected:
    // The command cycle of handlesCommand, for subclasses that take the
    // command themselves.
    bool runCommandCycle();

private:
    int32_t mCommandId;
};

// Opens the dialog of the selected object.
class OpenObjectBehavior : public EditCommandBehavior {
public:
    explicit OpenObjectBehavior(edit& owner);
    bool keepsDocumentLive() const override { return true; }
    // After the dialog's values are taken, the handles of the selection are
    // built again where the changed objects now lie.
    bool handlesCommand(int32_t commandId) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Opens the view associated with the selected object (a camera's view).
class OpenCameraViewBehavior : public EditCommandBehavior {
public:
    explicit OpenCameraViewBehavior(edit& owner);
    // Its command shows the view of the edited camera, outside the change
    // cycle: opening a window changes nothing in the plan.
    bool handlesCommand(int32_t commandId) override;
};

// Deletes the selection.
class DeleteObjectBehavior : public EditCommandBehavior {
public:
    explicit DeleteObjectBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Slows the pointer for accurate moving. The plan window carries the command
// out by raising the controller's precision level; the behaviour only offers
// it.
class AccurateMoveBehavior : public EditCommandBehavior {
public:
    explicit AccurateMoveBehavior(edit& owner);
};

// Unmarks the object and marks the next one under the pointer.
class NextObjectBehavior : public EditCommandBehavior {
public:
    explicit NextObjectBehavior(edit& owner);
    bool handlesCommand(int32_t commandId) override;
    bool changesDocument() const override { return false; }
};

// Switches back to the main edit mode.
class MainEditModeCommand : public EditCommandBehavior {
public:
    explicit MainEditModeCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool changesDocument() const override { return false; }
    bool isMainEditModeCommand() const override { return true; }
};

// Toggles the controller's sub-behaviour lock: locked, a creation tool stays
// in its mode after each object.
class LockSubBehaviorStateCommand : public EditCommandBehavior {
public:
    explicit LockSubBehaviorStateCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool changesDocument() const override { return false; }
};

// Turns the selected straight edge into a shallow arc, or the selected
// curved edge into a straight one.
class ChangeToLineOrArcCommand : public EditCommandBehavior {
public:
    explicit ChangeToLineOrArcCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Reverses the selected walls (and the wall an edited wall outline stands
// for): their direction, their layers and what sits on them.
class FlipWallBehavior : public EditCommandBehavior {
public:
    explicit FlipWallBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Centres the edited object along the side of a room, or on the cabinet
// clicked: the command arms it, the next click on a wall centres.
class CenterOnWallCommand : public EditCommandBehavior {
public:
    explicit CenterOnWallCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // Finished once the click after the command has been taken.
    bool isFinished() const override { return mStep >= 2; }
    bool changesDocument() const override { return mStep >= 1; }
    // Armed, the next press anywhere in the window is the centring click.
    bool tryHandles(int x, int y) override;
    bool isArmed() const { return mStep == 1; }

private:
    bool centre(std::vector<lobject*>& changed);
    int32_t mStep = 0;
};

// The edit of a defaults command: its command (the edit's own mode) opens
// the command's defaults dialog in the plan window.
class EditDefaultBehavior : public EditCommandBehavior {
public:
    explicit EditDefaultBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Edits the camera of the 3D view the edit runs in: the camera becomes the
// edited object while its dialog runs; confirmed, the camera changed. The
// edit lets it go afterwards, so the window returns to its mode.
class EditActiveCameraCommand : public EditCommandBehavior {
public:
    explicit EditActiveCameraCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Makes a new image (a billboard, a non-rotating billboard or a plant
// image), opens its dialog and, confirmed, makes it the library browser's
// selection and switches the window to placing it.
class CreateBillboardCommand : public EditCommandBehavior {
public:
    CreateBillboardCommand(edit& owner, int32_t commandId);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// In a 3D window: the user chooses the material to paint with, starting on
// the one painted with so far; chosen, it becomes the painter's material and
// the window goes on to painting with it.
class MaterialPainterCommand : public EditCommandBehavior {
public:
    explicit MaterialPainterCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Flips whether painted colours blend with the materials they cover.
class MaterialPainterBlendCommand : public EditCommandBehavior {
public:
    explicit MaterialPainterBlendCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Makes its command the scope the material painter replaces materials in.
class MaterialPainterScopeCommand : public EditCommandBehavior {
public:
    MaterialPainterScopeCommand(edit& owner, int32_t scopeCommand);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Command ids of the one-shot behaviours above.
constexpr int32_t kMainEditModeCommand = 23424;
constexpr int32_t kLockSubBehaviorStateCommand = 23445;
constexpr int32_t kChangeToLineOrArcCommand = 249;
constexpr int32_t kFlipWallCommand = 23413;
constexpr int32_t kCenterOnWallCommand = 663;
constexpr int32_t kEditActiveCameraCommand = 498;
