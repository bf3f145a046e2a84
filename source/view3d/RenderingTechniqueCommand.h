#pragma once
// The two entries of the "Rendering Techniques" submenu: "Standard" (725)
// and "Glass House" (818) switch a rendered view and its camera to the
// technique and refresh the submenu's check marks. The submenu's states:
// enabled in shaded views (in every 3D view with "OpenGL Vector View"
// on), the current technique checked.
#include <cstdint>

#include "edit/EditCommandBehavior.h"

class Base3DWindow;
class mdiWindow;
class wxMenuBar;

class RenderingTechniqueCommand : public EditCommandBehavior {
public:
    static constexpr int32_t kBehaviorCode = 276;
    static constexpr int32_t kStandardCommand = 725;
    static constexpr int32_t kGlassHouseCommand = 818;
    static constexpr int32_t kGlassHouseOptionsCommand = 816;

    explicit RenderingTechniqueCommand(edit& owner);
    // The command acts once; it changes no document, so the end of the
    // command runs no document post-processing.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool changesDocument() const override { return false; }

    // The technique of a command id: 1 for "Glass House", 0 for any other.
    static int32_t techniqueOf(int32_t commandId);
    // Switches the window (when it is a rendered view) and refreshes the
    // check marks; a missing frame window throws the null-pointer error.
    static void act(mdiWindow* window, int32_t commandId);
    // The submenu's enabled and checked states for a 3D window.
    static void updateCommandStates(Base3DWindow& window, wxMenuBar& bar);
};
