#pragma once
// The materials of the OpenGL renderer: one material as OpenGL gets it, the
// four built-in materials (default, tree, glass by day and glass at night),
// the window's table of the plan's materials, and the choice of the
// material a face is drawn with.
#include <cstdint>
#include <string>
#include <unordered_map>

class Face;
class matDesc;

struct OglMaterial {
    std::string name;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    float ambient = 0.8f;
    float diffuse = 0.5f;
    float specular = 0.3f;
    float emission = 0.0f;
    float alpha = 1.0f;
    int32_t shininess = 100;
    double textureWidth = 0.0;
    double textureHeight = 0.0;

    OglMaterial() = default;
    // From the plan's material description, or (without one) the colour
    // given as three values 0..1, or neither (colour zero).
    OglMaterial(const std::string& materialName, const float* rgb, bool glass, bool emissive,
                const matDesc* description);
    void assign(const float* rgb, bool glass, bool emissive, const matDesc* description);
};

// The built-in material of a negative index: -2 tree, -3 glass by day, -4
// glass at night, any other the default material.
const OglMaterial& builtInMaterial(int32_t index);

// The plan's materials the window uses, by material index.
class MaterialTable {
public:
    void clear() { mMaterials.clear(); }
    void add(int32_t index, const matDesc& description);
    bool contains(int32_t index) const { return mMaterials.count(index) != 0; }
    size_t size() const { return mMaterials.size(); }
    // Built-in materials for negative indexes; the default material for an
    // index without an entry.
    const OglMaterial& find(int32_t index) const;

private:
    std::unordered_map<int32_t, OglMaterial> mMaterials;
};

// What OpenGL gets for one material.
struct GLMaterialParams {
    float diffuse[4] = {0, 0, 0, 0};
    float ambient[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float emission[4] = {0, 0, 0, 0};
    int32_t shininess = 0;

    // A textured material has a white base, so the texture shows as it is;
    // an emission at or above 0 replaces the material's own.
    static GLMaterialParams build(const OglMaterial& material, bool textured, float emission);
};

// The material a face is drawn with and its emission (below 0: the
// material's own).
struct FaceMaterialChoice {
    int32_t material = -1;
    float emission = -1.0f;
};
FaceMaterialChoice chooseFaceMaterial(const Face& face, int32_t material, bool interior, bool sunlight,
                                      bool nearestLightOn);
