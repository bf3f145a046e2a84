#pragma once
// The dialogs the frame asks for when it opens and creates plans. Each runs
// through a replaceable runner, so that a scripted run answers it.
#include <functional>
#include <string>

class wxWindow;

// The plan-style chooser of New Plan ("Create New Plan"): answers the
// template file of the chosen style, false when it is cancelled.
using PlanStyleRunner = std::function<bool(const std::string& category, std::string& templatePath)>;
bool runOpenPlanStyleDialog(const std::string& category, std::string& templatePath);
PlanStyleRunner setPlanStyleRunner(PlanStyleRunner runner);
