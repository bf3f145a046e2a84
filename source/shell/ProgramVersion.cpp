/*
 * Returns two fixed texts, which the header's comments repeat.
 */
#include "shell/ProgramVersion.h"

std::string getProgramVersionText()
{
    return "9.6";
}

std::string getProgramBuildText()
{
    return "1.1";
}
