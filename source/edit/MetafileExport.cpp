/*
 * Keeps one resolution for the whole program, 300 until a caller sets another.
 */
#include "edit/MetafileExport.h"

namespace {
int gExportResolution = 300;
}

int getMetafileExportResolution()
{
    return gExportResolution;
}

void setMetafileExportResolution(int dotsPerInch)
{
    gExportResolution = dotsPerInch;
}
