#pragma once
// Placing a camera in a floor plan: the press is where it stands, the drag
// the way it looks; the release opens a 3D view from it. The camera itself
// is only the gesture's: the view that opens keeps a camera of its own.
#include <cstdint>
#include <functional>

#include "edit/CreationBehavior.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class Document;
class TovelView;
class basePlan;

// What a new camera view is opened from.
struct CameraViewRequest {
    TovelView* view = nullptr;
    basePlan* plan = nullptr;
    Document* document = nullptr;
    Location2 position;
    Vector2 direction;
    int32_t viewType = 0;
    int32_t technique = 0;
    bool wholeHouse = false;
};

// Opens the camera view; false when none opened. The 3D windows install it.
using CameraViewOpener = std::function<bool(const CameraViewRequest&)>;
// Installs the opener; answers the one it replaces.
CameraViewOpener setCameraViewOpener(CameraViewOpener opener);

class CreateCameraBehavior : public CreationBehavior {
public:
    // The command is 225 (glass house camera) or 431 (camera).
    CreateCameraBehavior(edit& owner, int32_t command);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }
    bool hasCustomCursor() const override { return true; }
    int32_t getCursorId() const override;
    // Nothing shows before the pointer left the click tolerance.
    void drawFeedback(drawingContext& context) override;

private:
    int32_t mCommand;
};
