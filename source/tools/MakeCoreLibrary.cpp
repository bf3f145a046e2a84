// Build step: writes the core library the program ships, with the program's
// own library generator, so that its objects are always those this build
// reads and places.
//   olvaro_make_core_library <output folder> <program data folder>
#include "library/CoreLibrary.h"
#include "tools/BuildStep.h"

int main(int argc, char** argv)
{
    return runBuildStep(argc, argv, "olvaro_make_core_library",
                        [](const std::string& folder) { return writeCoreLibrary(folder); });
}
