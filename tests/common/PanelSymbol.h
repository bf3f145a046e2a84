#pragma once
// A railing panel for tests: a library-like symbol of the given size whose
// mesh is its front and back face (each wound to face outwards), painted in
// one material; the mesh is the symbol's own, or kept in a document's mesh
// table as a library symbol's is once it is taken into a plan.
#include <cstdint>
#include <memory>
#include <string>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Location3.h"
#include "foundation/rgbColor.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

namespace testing_support {

// Gives the symbol the panel's size, mesh and material; the back face
// takes the material part given (the front part 0).
inline void shapeAsPanel(baseSymbol& panel, double width, double depth, double height, int16_t material,
                         Document* document, int32_t backPart = 0)
{
    panel.setDimension(0, width);
    panel.setDimension(1, depth);
    panel.setDimension(2, height);
    auto mesh = std::make_unique<sym3DDxf>();
    const double w = width / 2.0;
    for (const double y : {0.0, -depth}) {
        sym3DFace face;
        face.vertCount = 4;
        face.mMaterialIndex = y == 0.0 ? 0 : backPart;
        const double x = y == 0.0 ? w : -w;
        face.mVertices[0] = Location3(-x, y, 0);
        face.mVertices[1] = Location3(x, y, 0);
        face.mVertices[2] = Location3(x, y, height);
        face.mVertices[3] = Location3(-x, y, height);
        mesh->mFaces.push_back(face);
    }
    panel.setMeshFromLibrary(document != nullptr ? document->getGenInfo() : nullptr, std::move(mesh));
    // All eight material slots a symbol keeps: fewer are dropped when the
    // symbol's parts are made.
    for (int32_t part = 0; part < 8; ++part) {
        panel.setMaterialNumber(part, material);
    }
}

inline baseSymbol* makePanelSymbol(double width, double depth, double height, int16_t material,
                                   Document* document = nullptr)
{
    auto* panel = new baseSymbol(document);
    shapeAsPanel(*panel, width, depth, height, material, document);
    return panel;
}

// The panel's faces (part 0) take a plain colour of the symbol's own,
// which comes into a plan with it.
inline void colourPanel(baseSymbol& panel, const std::string& name, const rgbColor& colour)
{
    matDesc own;
    own.setName(name);
    own.setColour(colour);
    own.setNumber(0);
    panel.getMaterialObject()->setPartMaterial(own);
}

} // namespace testing_support
