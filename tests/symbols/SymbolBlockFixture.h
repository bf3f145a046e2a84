#pragma once
// A document whose block list holds at slot 0 the plan block of a symbol:
// one line from (0, -10) to (0, 0), in a box 10 wide and 10 long along +y.
#include <memory>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"

namespace symbol_test {

struct SymbolBlockDocument {
    SymbolBlockDocument()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto* block = new cadBlock(&document);
        block->setAxis(pvector(Location2(0.0, -10.0), Vector2(0.0, 1.0, 10.0)));
        block->setWidth(10.0);
        block->addContentObject(new Line(pvector(Location2(0.0, -10.0), Location2(0.0, 0.0))));
        document.getGenInfo()->getCadBlocks().setAt(0, block);
    }
    Document document;
};

} // namespace symbol_test
