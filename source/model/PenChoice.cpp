#include "model/PenChoice.h"

#include "model/layerSpec.h"

PenValues resolvePenValues(const LineSettings& own, const layerSpec& layer, double scale)
{
    PenValues values;
    values.layer = own.layer;
    values.weight = own.weight == -1 ? int32_t(layer.getLineWeight()) : own.weight;
    values.style = own.style == -1 ? int32_t(layer.getLineStyle()) : own.style;
    values.colour = own.colour.isByLayer() ? layer.getColor() : own.colour.colour;
    values.scale = scale;
    return values;
}

PenChoice choosePen(const PenValues& wanted, const PenContextModes& modes, bool objectIsNotText,
                    const PenCache& cache)
{
    PenChoice choice{PenAction::Scoped, wanted, cache.weightsShown || modes.specialOutputMode};
    if (!choice.weightsShown) {
        choice.values.weight = 1;
    }
    const bool unchanged = cache.valid && cache.last == choice.values;
    if (modes.holdsPenObject && unchanged) {
        choice.action = PenAction::KeepInstalled;
    } else if (!unchanged && modes.takesPensPerCall) {
        choice.action = PenAction::Scoped;
    } else if (!modes.specialOutputMode && objectIsNotText) {
        choice.action = PenAction::Install;
    }
    return choice;
}

void rememberInstalledPen(PenCache& cache, const PenValues& values, bool contextShowsWeights)
{
    cache.valid = true;
    cache.last = values;
    cache.weightsShown = contextShowsWeights;
    if (!contextShowsWeights) {
        cache.last.weight = 1;
    }
}

PenCache& getProgramPenCache()
{
    static PenCache cache;
    return cache;
}
