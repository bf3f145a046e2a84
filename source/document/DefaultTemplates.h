#pragma once
// The plan templates the program ships: made from the built-in defaults by the
// program's own writer whenever the program is built, so that they always
// match the plan file this build reads.
#include <string>

// The file names of the imperial and the metric plan template (the defaults
// of "Default Plan Template" and "Metric Template File").
constexpr const char* kImperialPlanTemplateName = "Profile.plan";
constexpr const char* kMetricPlanTemplateName = "ProfileM.plan";

// Writes a new plan of the built-in defaults of the unit system to path; 0,
// or -1 after the failure was reported. The current unit system is kept.
int writeDefaultPlanTemplate(const std::string& path, bool metric);
// Writes both plan templates into the folder (created when missing); 0, or -1
// when either could not be written.
int writeDefaultPlanTemplates(const std::string& folder);
