#pragma once
// Billboards.
#include "model/PendingObject.h"

class BillBoard : public PendingObject<BillBoard, "BillBoard", 66> {
public:
    explicit BillBoard(Document*) {}
};
