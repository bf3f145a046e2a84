#pragma once
// Which pen a CAD object is drawn with. The object's own line settings are
// resolved against its layer into the values a pen is made from; then the
// values are compared with those of the pen made last, so that consecutive
// objects with the same layer, weight, style, colour and scale reuse one pen
// instead of making a pen each.
//
// These are pure functions over plain values: the drawing code feeds them the
// context's modes and the program-wide pen cache, and carries out the answer.
#include <cstdint>

#include "foundation/rgbColor.h"
#include "model/LayerID.h"

class layerSpec;

// What a pen is made from.
struct PenValues {
    LayerID layer;
    int32_t weight = 1;
    int32_t style = 0;
    rgbColor colour;
    double scale = 1.0;

    bool operator==(const PenValues& other) const
    {
        return layer == other.layer && weight == other.weight && style == other.style &&
               colour == other.colour && scale == other.scale;
    }
};

// An object's own line settings: -1 for the weight or the style, and a
// by-layer colour, take the layer's.
struct LineSettings {
    LayerID layer;
    int32_t weight = -1;
    int32_t style = -1;
    byLayerColor colour;
};

// The pen values of settings on a layer, at the context's line scale.
PenValues resolvePenValues(const LineSettings& own, const layerSpec& layer, double scale);

// The modes of the drawing context that decide how a pen is selected.
struct PenContextModes {
    bool holdsPenObject = false;    // a pen object is installed in the context
    bool takesPensPerCall = false;  // the context wants a pen selected for each call
    bool specialOutputMode = false; // the context's special output mode
};

// The program-wide memory of the pen made last.
struct PenCache {
    bool valid = false;
    PenValues last;
    // Whether line weights are drawn; while clear, every pen has weight 1.
    bool weightsShown = true;
};

enum class PenAction {
    KeepInstalled, // the installed pen is the one wanted
    Scoped,        // select a pen for this object and restore the previous one after it
    Install,       // make a pen object, install it in the context, then rememberInstalledPen
};

struct PenChoice {
    PenAction action;
    PenValues values;  // what the pen is made from (weight 1 while weights are not shown)
    bool weightsShown; // the weights-shown flag to keep after this choice
};

PenChoice choosePen(const PenValues& wanted, const PenContextModes& modes, bool objectIsNotText,
                    const PenCache& cache);

// Records a pen object that was installed, and whether the context then shows
// line weights; without weights the remembered weight is 1.
void rememberInstalledPen(PenCache& cache, const PenValues& values, bool contextShowsWeights);

// The one pen cache of the program (drawing runs on the GUI thread only).
PenCache& getProgramPenCache();
