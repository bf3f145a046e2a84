#pragma once
// Plant images.
#include "images/BillBoard.h"
#include "model/PendingObject.h"

class plantImage : public PendingObject<plantImage, "plantImage", 120, 120, BillBoard> {
public:
    explicit plantImage(Document* document) : PendingObject(document) {}

    lobject* clone() const override { return new plantImage(*this); }
};
