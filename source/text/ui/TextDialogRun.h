#pragma once
// How the text dialogs run: through the installed dialog runner when there
// is one (tests), else modally; after OK every object follows its text and
// is drawn anew in the plan.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class basePlan;
class lobject;
class modalDialog;

int runTextDialog(modalDialog& dialog, int32_t resourceId, const std::string& title,
                  const std::vector<lobject*>& objects, basePlan* plan, const std::function<void(lobject&)>& refit);
