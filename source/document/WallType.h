#pragma once
// A wall type of a document: a named, ordered build-up of wall lines from the
// wall's exterior side inwards; each line carries the look and material of
// the layer that follows it, and one layer is the main layer.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"
#include "model/fillStyle.h"
#include "model/lobject.h"

class baseIOStream;
class drawingContext;
class genPlanInfo;
struct ContextRect;

// One wall line and the layer that follows it.
class WallTypeLayer : public FillInterface {
public:
    const fillStyle& getFill() const override { return wloFill; }
    void setFill(const fillStyle& fill) override { wloFill = fill; }

    // The stored form of the newest version, and the reader of every version.
    void write(baseIOStream& stream) const;
    void read(baseIOStream& stream);

    bool operator==(const WallTypeLayer& other) const
    {
        return wloLineWeight == other.wloLineWeight && wloLineStyle == other.wloLineStyle &&
               wloMaterialID == other.wloMaterialID && wloOffset == other.wloOffset && wloColor == other.wloColor &&
               wloFlag1 == other.wloFlag1 && wloFlag2 == other.wloFlag2 && wloFill == other.wloFill &&
               wloExtraValue == other.wloExtraValue && wloExtraFlag1 == other.wloExtraFlag1 &&
               wloExtraFlag2 == other.wloExtraFlag2;
    }

    int16_t wloLineWeight = -1; // -1: the layer's weight
    int16_t wloLineStyle = -1;  // -1: the layer's style
    int16_t wloMaterialID = 0;
    double wloOffset = 0.0;     // from the exterior side; the last line's is the thickness
    byLayerColor wloColor{rgbColor(), false}; // the default colour, not by layer
    uint8_t wloFlag1 = 0;
    uint8_t wloFlag2 = 0;
    fillStyle wloFill;
    double wloExtraValue = 0.0;
    uint8_t wloExtraFlag1 = 0;
    uint8_t wloExtraFlag2 = 1;
};

// The names the wall model uses for the members of a type and its lines:
// refLayerIndex is typeSetting1, typeOption typeSetting2, mainLayer _main;
// a line's lineWeight, lineStyle, lineColor, layerOption1 to 4, layerValue
// and fill are wloLineWeight, wloLineStyle, wloColor, wloFlag1, wloFlag2,
// wloExtraFlag1, wloExtraFlag2, wloExtraValue and wloFill; getLayer,
// getLayerOffset, getLayerCount and clearLayers are getLine, getOffset,
// getLineCount and clearLines.
class WallType : public lobject {
public:
    static constexpr int16_t kTypeNumber = 215;
    // The most lines a wall type (and a wall part) holds.
    static constexpr int32_t MAXWALLLINE = 11;
    static constexpr size_t kMaxNameLength = 64;

    // " Adjustable Thickness Wall": lines at 0 and 4 length units.
    WallType();
    explicit WallType(const std::string& name);

    baseIOStream& write(baseIOStream& stream) override;
    baseIOStream& read(baseIOStream& stream) override;
    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }
    lobject* clone() const override { return new WallType(*this); }

    const std::string& getName() const { return name; }
    // Keeps the first 64 characters.
    void setName(const std::string& text);

    int32_t getLineCount() const { return static_cast<int32_t>(wallTypeLayers.size()); }
    // The index of the last layer; -1 (after a failed check) without layers.
    int32_t getLastLayerIndex() const;
    // Line i; a shared default line beyond the lines.
    WallTypeLayer& getLine(int32_t i);
    // Inline, as wall layer queries ask for lines on every call.
    const WallTypeLayer& getLine(int32_t i) const
    {
        return i >= 0 && i < getLineCount() ? wallTypeLayers[static_cast<size_t>(i)] : const_cast<WallType*>(this)->getLine(i);
    }
    void addLine(const WallTypeLayer& line) { wallTypeLayers.push_back(line); }
    void clearLines() { wallTypeLayers.clear(); }
    double getOffset(int32_t i) const { return getLine(i).wloOffset; }
    void setOffset(int32_t i, double value) { getLine(i).wloOffset = value; }
    double getThickness() const { return wallTypeLayers.empty() ? 0.0 : wallTypeLayers.back().wloOffset; }
    // The thickness of layer i (from line i to line i + 1); 0 for the last
    // line and beyond.
    double getLayerThickness(int32_t i) const;
    double getMainLayerThickness() const { return getLayerThickness(_main); }
    // The layers between the lines: one fewer than the lines (a failed
    // check without lines).
    int32_t getRealLayerCount() const;
    // The material of layer i; the last line answers for the layer before
    // it; 0x8000 out of range.
    int16_t getLayerMaterial(int32_t i) const;
    // Appends a copy of the line while the type has fewer than MAXWALLLINE
    // lines; otherwise reports 314007835 and answers false.
    bool addLayer(const WallTypeLayer& line);
    // The default build-up under the default name.
    void setDefault();
    // An even number of lines whose middle layer is the main layer, the
    // layers on both sides of it alike in thickness and material.
    bool isSymmetric() const;
    // The same lines in order, materials compared by what each plan's
    // material of that number describes.
    bool layersEqual(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const;
    // The same lines and settings; with the name too.
    bool equals(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const;
    bool equalsWithName(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const;
    // Whether the main layer is an inner layer at least a nominal inch thick.
    bool hasThickMainLayer() const;
    uint8_t getMain() const { return _main; }
    void setMain(int32_t i);
    int16_t getTypeSetting1() const { return typeSetting1; }
    void setTypeSetting1(int16_t value) { typeSetting1 = value; }
    int16_t getTypeSetting2() const { return typeSetting2; }
    void setTypeSetting2(int16_t value) { typeSetting2 = value; }

    // A type without lines or with a last offset of 0.00001 or less becomes
    // the default build-up.
    void repairIfDegenerate();
    // Brings a wall type of a file of the version up to date: files up to
    // 1104 drew every line with its drawing layer's style, weight and
    // colour; files before 1472 may name a main-layer material the plan does
    // not have, which then becomes the default material of walls. A version
    // of -1 is no file.
    void fixForVersion(int32_t version, const genPlanInfo& defaults);

    bool operator==(const WallType& other) const
    {
        return typeSetting1 == other.typeSetting1 && typeSetting2 == other.typeSetting2 && _main == other._main &&
               name == other.name && wallTypeLayers == other.wallTypeLayers;
    }

    // --- Preview drawing (dialogs) ---
    // Clears the client rectangle (device pixels) and draws the build-up
    // across it scaled to its height: each layer's band in its fill, each
    // line in its style, weight and colour (the context's layer's where the
    // line has none of its own), the main layer reaching further out.
    void drawPreview(drawingContext& context, const ContextRect& client) const;

private:
    void resetToDefaultLines();

    int16_t typeSetting1 = 0;
    int16_t typeSetting2 = 0;
    uint8_t _main = 0;
    std::string name;
    std::vector<WallTypeLayer> wallTypeLayers;
};
