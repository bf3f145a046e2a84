/*
 * Turns material descriptions, plain colours and built-in defaults into the values OpenGL lighting
 * takes, and picks the material of a face. chooseFaceMaterial gives an index and an emission,
 * MaterialTable::find turns the index into an OglMaterial, and GLMaterialParams::build combines
 * that material with the emission into the final arrays. A negative index stands for a built-in
 * material and is never looked up in the table, while a negative emission leaves the material's
 * own in force.
 */
#include "view3d/RenderMaterials.h"

#include <algorithm>
#include <cmath>

#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "view3d/Face.h"
#include "view3d/RenderContextScope.h"

OglMaterial::OglMaterial(const std::string& materialName, const float* rgb, bool glass, bool emissive,
                         const matDesc* description)
    : name(materialName)
{
    assign(rgb, glass, emissive, description);
}

// Leaves the name alone. With neither a description nor rgb the colour keeps what it had, which is
// sure to be zero only for a newly constructed material.
void OglMaterial::assign(const float* rgb, bool glass, bool emissive, const matDesc* description)
{
    if (description != nullptr) {
        const rgbColor& c = description->getColour();
        colour[0] = c.red / 255.0f;
        colour[1] = c.green / 255.0f;
        colour[2] = c.blue / 255.0f;
        // Scales 0..100 to the 0..128 range of OpenGL's shininess exponent and keeps it at 2 or
        // more: 50 gives 64, while 1 gives 1.28, rounds to 1 and is raised to 2.
        shininess = std::max(2, static_cast<int32_t>(std::lround(description->getShininess() / 100.0 * 128.0)));
        diffuse = description->getDiffuse() / 100.0f;
        ambient = description->getAmbient() / 100.0f;
        specular = description->getSpecular() / 100.0f;
        emission = emissive ? 1.0f : description->getEmission() / 100.0f;
        alpha = glass ? 0.49f : (100.0f - description->getTransparency()) / 100.0f;
        textureWidth = description->getTextureWidth();
        textureHeight = description->getTextureHeight();
        return;
    }
    if (rgb != nullptr) {
        colour[0] = rgb[0];
        colour[1] = rgb[1];
        colour[2] = rgb[2];
    }
    diffuse = 0.5f;
    shininess = 100;
    ambient = 0.8f;
    specular = 0.3f;
    emission = emissive ? 1.0f : 0.0f;
    alpha = glass ? 0.49f : 1.0f;
    textureWidth = 0.0;
    textureHeight = 0.0;
}

namespace {

struct BuiltInMaterials {
    OglMaterial standard;
    OglMaterial tree;
    OglMaterial dayGlass;
    OglMaterial nightGlass;

    BuiltInMaterials()
    {
        const float white[3] = {1.0f, 1.0f, 1.0f};
        const float black[3] = {0.0f, 0.0f, 0.0f};
        standard = OglMaterial(loadResourceString(8937), white, false, false, nullptr);
        tree = OglMaterial(loadResourceString(8938), white, false, false, nullptr);
        dayGlass = OglMaterial(loadResourceString(8939), black, true, false, nullptr);
        nightGlass = OglMaterial(loadResourceString(8940), white, true, true, nullptr);
    }
};

const BuiltInMaterials& builtIns()
{
    // Built on the first call rather than at program start, so the resource strings are loaded
    // only once a built-in material is needed.
    static const BuiltInMaterials materials;
    return materials;
}

} // namespace

const OglMaterial& builtInMaterial(int32_t index)
{
    switch (index) {
    case -2: return builtIns().tree;
    case -3: return builtIns().dayGlass;
    case -4: return builtIns().nightGlass;
    default: return builtIns().standard;
    }
}

void MaterialTable::add(int32_t index, const matDesc& description)
{
    mMaterials[index] = OglMaterial(description.getName(), nullptr, false, false, &description);
}

const OglMaterial& MaterialTable::find(int32_t index) const
{
    if (index < 0) {
        return builtInMaterial(index);
    }
    const auto found = mMaterials.find(index);
    return found != mMaterials.end() ? found->second : builtInMaterial(-1);
}

GLMaterialParams GLMaterialParams::build(const OglMaterial& material, bool textured, float emission)
{
    GLMaterialParams params;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float* base = textured ? white : material.colour;
    // Zero counts as given: 0.0 turns off the glow of an emissive material, whereas -1.0 keeps it.
    const float glow = emission >= 0.0f ? emission : material.emission;
    for (int i = 0; i < 3; ++i) {
        params.diffuse[i] = material.diffuse * base[i];
        params.ambient[i] = material.ambient * base[i];
        params.specular[i] = material.specular;
        params.emission[i] = glow * base[i];
    }
    params.diffuse[3] = params.ambient[3] = params.specular[3] = params.emission[3] = material.alpha;
    params.shininess = material.shininess;
    return params;
}

FaceMaterialChoice chooseFaceMaterial(const Face& face, int32_t material, bool interior, bool sunlight,
                                      bool nearestLightOn)
{
    FaceMaterialChoice choice;
    choice.material = material;
    // This kind keeps the material passed in, even a negative one, and its emission is set to 0 or
    // 1 in place of the material's own.
    if (face.mKind == 26) {
        choice.emission = 0.0f;
        if (interior || !sunlight) {
            choice.emission = nearestLightOn ? 1.0f : 0.0f;
        }
        return choice;
    }
    if (isGlassFace(face, false)) {
        // Only an exterior view without sunlight gets -4. The emission stays at -1 here, so the
        // night glass shows its own emission of 1.0.
        choice.material = interior || sunlight ? -3 : -4;
    } else if (material < 0) {
        choice.material = -1;
    }
    return choice;
}
