#pragma once
// Adjusting the lights of a 3D view from its window: the first light of the
// view's lights, or a message that there is none.

class LightSet;
class TovelView;
class coreWindow;

// False, after telling the user, without lights; else whether the user
// changed the first light.
bool openAdjustLights(TovelView* view, coreWindow* window, const LightSet* lights);
