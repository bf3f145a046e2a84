#pragma once
// The resolution (dots per inch) that the metafile export of a plan region
// draws at; drawing contexts that export report it as their device's.
int getMetafileExportResolution();
void setMetafileExportResolution(int dotsPerInch);
