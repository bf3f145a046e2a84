#pragma once
// The framing tests own the framing details a pass leaves on their floors:
// each floor's details are taken off it and deleted before the document
// goes.
#include <vector>

#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/plan.h"

inline void deleteFloorCadDetails(Document& document)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* each = document.getFloorPlan(f);
        if (each == nullptr) {
            continue;
        }
        std::vector<cadDetail*> details;
        auto all = each->getCadDetails().objects();
        while (cadDetail* detail = all.next()) {
            details.push_back(detail);
        }
        for (cadDetail* detail : details) {
            each->removeCadDetail(detail);
            delete detail;
        }
    }
}
