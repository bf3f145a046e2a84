// Build step: writes the plan templates the program ships, with the program's
// own writer, so that they always match the plan file this build reads.
//   olvaro_make_templates <output folder> <program data folder>
#include "document/DefaultTemplates.h"
#include "tools/BuildStep.h"

int main(int argc, char** argv)
{
    return runBuildStep(argc, argv, "olvaro_make_templates", [](const std::string& folder) {
        return writeDefaultPlanTemplates(folder) == 0
                   ? std::string()
                   : "the plan templates could not be written into " + folder;
    });
}
