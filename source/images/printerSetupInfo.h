#pragma once
// The printer settings of a document.
#include "model/PendingObject.h"

class printerSetupInfo : public PendingObject<printerSetupInfo, "printerSetupInfo", 264> {
};
