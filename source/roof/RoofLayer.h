#pragma once
// One covering layer of a roof plane: its kind, its thickness and whether
// roof framing has framed it, as the plane stores them.
#include <cstdint>

class Roof;
class baseIOStream;
class genPlanInfo;
class plan3D;

class RoofLayer {
public:
    // The kinds, top to bottom.
    static constexpr int32_t kCovering = 0;
    static constexpr int32_t kSheathing = 1;
    static constexpr int32_t kStructure = 2;
    static constexpr int32_t kCeiling = 3;
    // Face kinds of the layer's faces.
    static constexpr int32_t kFaceKindFinish = 70;
    static constexpr int32_t kFaceKindInside = 73;

    // A layer of the kind, with the unit scale as its thickness.
    RoofLayer(Roof* owner, int32_t index, int32_t kind);
    RoofLayer(const RoofLayer&) = default;
    RoofLayer& operator=(const RoofLayer&) = default;
    virtual ~RoofLayer() = default;

    virtual bool isCovering() const { return mKind == kCovering; }
    virtual bool isSoffit() const { return false; }
    bool isSheathing() const { return mKind == kSheathing; }
    bool isStructure() const { return mKind == kStructure; }
    // 70 for the covering and the sheathing, 73 for the ceiling, 0 else.
    virtual int32_t getFaceKind() const;

    Roof* getOwner() const { return mOwner; }
    void setOwner(Roof* owner) { mOwner = owner; }
    int32_t getIndex() const { return mIndex; }
    void setIndex(int32_t index) { mIndex = index; }
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    // The structure layer is as thick as the plane's rafters.
    double getThickness() const;
    void setThickness(double thickness) { mThickness = thickness; }
    // The default of the kind: an eighth of the unit scale for the
    // covering, half of it for the sheathing and the ceiling, the rafter
    // depth for the structure, the unit scale for any other kind.
    void setDefaultThickness();
    // The signed distance along the plane's normal of the layer's top (or
    // bottom) from the plane's reference surface: the top of the structure
    // layer, or of the first layer when there is none; positive upward.
    double getOffset(bool top) const;
    bool isFramed() const { return mFramed != 0; }
    void setFramed(bool framed) { mFramed = framed ? 1 : 0; }
    // The outline is to be worked out again: the solid and the framing mark
    // go.
    void resetPolygons();
    bool isBuilt() const { return mBuilt; }

    // The plane's resolved material of the layer's slot: "Roof Surface" for
    // the covering, "Sheathing" for the sheathing, "Ceiling" for the
    // ceiling; -32768 for other layers and without plan defaults.
    virtual int16_t getMaterialNumber(const genPlanInfo* defaults) const;
    // The layer's solid as faces of the model: the plane's outline (holes
    // cut out) on the layer's top and bottom surfaces, and the sides between
    // them along every loop. Nothing for the structure layer, for a hole's
    // plane, or for a layer without thickness. Answers the faces built.
    int32_t addFaces(plan3D& model, const genPlanInfo* defaults);

    // Index, kind (int32 each), from version 1504 the thickness (double),
    // the framing mark (a byte). Nothing is kept from a record cut short.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    Roof* mOwner;
    int32_t mIndex;
    int32_t mKind;
    double mThickness;
    uint8_t mFramed = 0;
    bool mBuilt = false;
};
