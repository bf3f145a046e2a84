// The program's entry point: the toolkit creates the application object.
#include "app/applicationManager.h"

wxIMPLEMENT_APP(applicationManager);
