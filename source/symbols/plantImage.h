#pragma once
// Plant images: billboards that carry the data of their plant.
#include "images/BillBoard.h"
#include "model/PendingObject.h"
#include "symbols/plantObject.h"

class plantImage : public PendingObject<plantImage, "plantImage", 120, 120, BillBoard>, public plantObject {
public:
    explicit plantImage(Document* document) : PendingObject(document) {}

    lobject* clone() const override { return new plantImage(*this); }
};
