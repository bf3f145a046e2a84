#pragma once
// The material painter's program-wide settings: whether painted colours blend
// with the materials they cover, and the scope a painting replaces materials
// in (the command id of the scope: 321 an object's component, 23441 the
// object, 23442 its room, 23443 its floor, 23444 its plan).
#include <array>
#include <cstdint>
#include <memory>

class matDesc;
class wxMenuBar;

constexpr int32_t kPainterComponentScope = 321;
constexpr int32_t kPainterBlendCommand = 23479;
// The scope commands, from the narrowest to the widest.
constexpr std::array<int32_t, 5> kPainterScopeCommands{kPainterComponentScope, 23441, 23442, 23443, 23444};

// True at start-up.
bool isBlendingColors();
// Flips the blend setting and shows it in the frame's menus.
void toggleBlendColors();

// The material the painter paints with, shared with whoever else holds it.
// Until one is chosen it is the no-material value, which paints the
// surfaces' materials away.
const std::shared_ptr<matDesc>& getPainterMaterial();
void setPainterMaterial(std::shared_ptr<matDesc> material);
// The one material that stands for "no material" (never null).
const std::shared_ptr<matDesc>& getPainterNoMaterial();

int32_t getCurrentScopeCommand();
void setCurrentScopeCommand(int32_t command);

// Checks, on the menu bar, the item of the current scope (and no other
// scope's) and the blend item while blending; items the bar lacks are passed
// over.
void refreshPainterMenuChecks(wxMenuBar& bar);
// The same on the main frame's menu bar (nothing without one).
void refreshPainterMenuChecks();
