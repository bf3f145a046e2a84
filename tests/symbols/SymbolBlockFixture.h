#pragma once
// A document whose block list holds at slot 0 the plan block of a symbol:
// one line from (0, -10) to (0, 0), in a box 10 wide and 10 long along +y;
// and a mesh of one triangle for a symbol's 3D geometry.
#include <memory>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "symbols/sym3DDxf.h"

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

// One triangle at the origin in the xy plane.
inline sym3DDxf oneTriangleMesh()
{
    sym3DDxf mesh;
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[1] = Location3(1, 0, 0);
    face.mVertices[2] = Location3(0, 1, 0);
    mesh.mFaces.push_back(face);
    return mesh;
}

} // namespace symbol_test
