#pragma once
// The surface-material pass over a floor's 3D model: every face of a kind
// gets its material, and, once the model has a light, its shade.
class Face;
class plan3D;

void applySurfaceMaterials(plan3D& model);
// The material of one face, as its kind and owner give it.
void assignFaceMaterial(plan3D& model, Face& face);
