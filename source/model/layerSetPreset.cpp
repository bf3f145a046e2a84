/*
 * Turns a layer set into one made for a single purpose, and keeps the default names of the preset
 * kinds. applyLayerSetPreset switches on the kind and hands the set to a helper, which edits the
 * specs in place, in a pass over the whole set or through getLayer for a few ids. The helpers name
 * layers by literal id, so they depend on the fixed numbering of the predefined layers.
 * layerSetDefaults holds ten names at index kind minus one, and its read and write walk one shared
 * order table.
 */
#include "model/layerSetPreset.h"

#include <algorithm>
#include <initializer_list>

#include "shell/StringTable.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "model/layerSet.h"

namespace {

// Indexed by kind minus kFirstPresetKind, so the entries follow the enum and not the string ids:
// kind 5 takes index 4, string 8520. A new kind needs its entry at the matching place.
constexpr int kPresetNameStrings[] = {8521, 8518, 8529, 8523, 8520, 8522, 8519, 8527, 8526, 8528, 8524, 8525};

constexpr int kTrussPolylineString = 8837;
constexpr int kTrussLabelsString = 8838;
constexpr int kWallPolylineString = 8839;

bool validKindInLayerSetPreset(int kind)
{
    return kind >= kFirstPresetKind && kind <= kLastPresetKind;
}

bool listed(std::initializer_list<int32_t> ids, LayerID id)
{
    return std::find(ids.begin(), ids.end(), int32_t(id)) != ids.end();
}

bool inRangeInLayerSetPreset(LayerID id, int32_t from, int32_t to)
{
    return id >= from && id <= to;
}

void plainBlack(layerSpec& spec)
{
    spec.setColor(rgbColor());
    spec.setLineWeight(1);
    spec.setLineStyle(0);
}

template <class Function>
void forEachSpec(layerSet& set, Function function)
{
    for (const auto& entry : set.getSpecs()) {
        function(*entry.second);
    }
}

void aerialView(layerSet& set)
{
    forEachSpec(set, [](layerSpec& spec) {
        spec.setLocked(true);
        spec.setMaterials(false);
        const LayerID id = spec.getId();
        // Layers outside these ids keep their display bit: -75 is switched off, while -74 stays as
        // it was.
        if (inRangeInLayerSetPreset(id, -84, -75) || inRangeInLayerSetPreset(id, -22, -19) || inRangeInLayerSetPreset(id, -15, -13) || inRangeInLayerSetPreset(id, -4, -1) ||
            listed({-57, -50, -48, -42, -40, -39, -17, -7}, id)) {
            spec.setDisplayed(false);
        }
    });
    set.getLayer(-23)->setDisplayed(true);
}

void cameraView(layerSet& set, bool followDisplayed3D)
{
    forEachSpec(set, [followDisplayed3D](layerSpec& spec) {
        plainBlack(spec);
        if (followDisplayed3D) {
            spec.setDisplayed(spec.isDisplayed3D());
        }
    });
}

void planFootprint(layerSet& set)
{
    forEachSpec(set, [](layerSpec& spec) {
        spec.setMaterials(false);
        // Assigns the bit for each layer, so one outside the list is switched off even if it was
        // displayed before. That includes the user layers, whose ids lie above the listed ones.
        spec.setDisplayed(listed({0, 10, 21, 25, 26, 30, -65, -28, -25, -24, -23, -5}, spec.getId()));
    });
}

void framing3D(layerSet& set)
{
    forEachSpec(set, [](layerSpec& spec) {
        plainBlack(spec);
        const LayerID id = spec.getId();
        // These layers, and those above the predefined range, leave with only their pen settings
        // changed. Of the rest, layer 3 is switched on by the range 1 to 5, and layer 7 is
        // switched off.
        if (id > kHighestPredefinedLayer || listed({0, 21, 25, 26, 27, 29, 30, -69, -57, -28, -27}, id)) {
            return;
        }
        spec.setDisplayed(inRangeInLayerSetPreset(id, 1, 5) || listed({32, -61, -33, -31}, id));
    });
}

void referenceDisplay(layerSet& set, bool followReferenceMarks)
{
    forEachSpec(set, [followReferenceMarks](layerSpec& spec) {
        spec.setLocked(true);
        spec.setMaterials(false);
        spec.setColor(rgbColor(255, 0, 0));
        spec.setLineStyle(0);
        spec.setLineWeight(1);
        if (followReferenceMarks) {
            spec.setDisplayed(spec.isReferenceDefault());
        } else {
            spec.setDisplayed(listed({16, 18, -65, -28, -25, -24, -23, -18, -5}, spec.getId()));
        }
    });
}

void sectionView(layerSet& set, bool followDisplayed3D)
{
    forEachSpec(set, [followDisplayed3D](layerSpec& spec) {
        const LayerID id = spec.getId();
        // With the flag, the layers a section drawing needs keep everything.
        if (followDisplayed3D &&
            (inRangeInLayerSetPreset(id, -84, -76) || inRangeInLayerSetPreset(id, -4, -1) ||
             listed({0, 6, 9, 17, 18, -71, -68, -67, -56, -48, -42, -39, -29, -22, -20, -19, -14, -13, -7}, id))) {
            return;
        }
        // Without the flag each layer gets here and keeps its display bit. With it, -75 still gets
        // here because the kept range ends at -76, and its display then follows its 3D mark.
        plainBlack(spec);
        if (followDisplayed3D) {
            spec.setDisplayed(spec.isDisplayed3D());
        }
    });
}

void wallDetail(layerSet& set)
{
    set.getLayer(4)->setDisplayed(true);
    auto polyline = set.getLayer(5);
    polyline->setName(loadResourceString(kWallPolylineString));
    polyline->setDisplayed(false);
    polyline->setLocked(true);
    // Comes after the renaming, because the new name may equal that of another layer in the set.
    set.makeNamesUnique();
}

void trussDetail(layerSet& set)
{
    set.getLayer(8)->setName(loadResourceString(kTrussPolylineString));
    set.getLayer(6)->setName(loadResourceString(kTrussLabelsString));
    set.getLayer(5)->setLocked(true);
    set.getLayer(8)->setLocked(true);
    set.getLayer(8)->setDisplayed(false);
    set.makeNamesUnique();
}

void printModel(layerSet& set)
{
    for (const int32_t id : {-23, -25, -4, -42}) {
        set.getLayer(id)->setDisplayed(true);
    }
}

void allDisplayed(layerSet& set, bool on)
{
    forEachSpec(set, [on](layerSpec& spec) {
        spec.setDisplayed(on);
        spec.setMaterials(on);
    });
}

} // namespace

std::string layerSetPresetName(int kind)
{
    VIX_ASSERT(validKindInLayerSetPreset(kind));
    // Tested again after the assertion because the index below is valid for kinds 1 to 12 alone.
    if (!validKindInLayerSetPreset(kind)) {
        return {};
    }
    return loadResourceString(kPresetNameStrings[kind - kFirstPresetKind]);
}

void applyLayerSetPreset(layerSet& set, int kind, bool flag)
{
    switch (kind) {
    case kAerialViewSet:
        aerialView(set);
        break;
    case kCameraViewSet:
        cameraView(set, flag);
        break;
    // A valid kind without settings of its own: the set stays as it is, and the case keeps the
    // kind away from the failed check in the default branch.
    case kCadDetailSet:
        break;
    case kPlanFootprintSet:
        planFootprint(set);
        break;
    case k3DFramingSet:
        framing3D(set);
        break;
    case kReferenceDisplaySet:
        referenceDisplay(set, flag);
        break;
    case kSectionViewSet:
        sectionView(set, flag);
        break;
    case kWallDetailSet:
        wallDetail(set);
        break;
    case kTrussDetailSet:
        trussDetail(set);
        break;
    case kPrintModelSet:
        printModel(set);
        break;
    case kAllOnSet:
        allDisplayed(set, true);
        break;
    case kAllOffSet:
        allDisplayed(set, false);
        break;
    default:
        VIX_ASSERT(validKindInLayerSetPreset(kind));
        break;
    }
}

layerSetDefaults::layerSetDefaults()
{
    for (int kind = kFirstPresetKind; kind < kFirstPresetKind + kCount; ++kind) {
        if (kind != kCadDetailSet) {
            mNames[size_t(kind - kFirstPresetKind)] = layerSetPresetName(kind);
        }
    }
}

layerSetDefaults layerSetDefaults::emptyForReading()
{
    // The tag constructor skips the string-table lookups of the default constructor, which would
    // be wasted when read replaces all ten names.
    return layerSetDefaults(Empty{});
}

bool layerSetDefaults::keeps(int kind)
{
    return kind >= kFirstPresetKind && kind < kFirstPresetKind + kCount;
}

std::string layerSetDefaults::getName(int kind) const
{
    // Kinds 11 and 12 have no slot and go to the string table. So do invalid kinds, which fail the
    // check there.
    return keeps(kind) ? mNames[size_t(kind - kFirstPresetKind)] : layerSetPresetName(kind);
}

void layerSetDefaults::setName(int kind, const std::string& name)
{
    VIX_ASSERT(keeps(kind));
    if (keeps(kind)) {
        mNames[size_t(kind - kFirstPresetKind)] = name;
    }
}

namespace {

// The order in which the record stores the names of its kinds.
constexpr int kStoredKindOrder[layerSetDefaults::kCount] = {1, 4, 5, 6, 2, 3, 7, 9, 8, 10};

} // namespace

void layerSetDefaults::read(baseIOStream& stream)
{
    // Into a copy, so that a damaged record leaves the names as they were.
    std::array<std::string, kCount> names = mNames;
    // The position in the stream is not the kind: the second string belongs to kind 4 and lands in
    // slot 3. The table has to name each kind from 1 to 10 once, or a slot would keep its old
    // name.
    for (const int kind : kStoredKindOrder) {
        names[size_t(kind - kFirstPresetKind)] = stream.readString();
    }
    mNames = std::move(names);
}

void layerSetDefaults::write(baseIOStream& stream) const
{
    for (const int kind : kStoredKindOrder) {
        stream.writeString(mNames[size_t(kind - kFirstPresetKind)]);
    }
}
