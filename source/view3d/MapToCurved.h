#pragma once
// Bends faces built flat onto an arc. Openings of curved walls and runs of
// faces along an arc are built in a straight frame (x the length along the
// arc, y the distance across it); the mapping then cuts every new face where
// the arc is divided into chords (every 7.5 degrees on a grid counted from
// angle 0, or one chord per unit of a row of equal openings, at most 48) and
// places each piece on its chord.
//
// One mapping serves one build: a begin operation, the faces built into the
// model (collected by the mapping's face-list scope), then finish.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "view3d/plan3D.h"

class Face;
class Wall;
class cirArc;
class opening;

class MapToCurved {
public:
    // Most chords an arc is cut into.
    static constexpr int32_t kMaxChords = 48;
    // The grid of the chords, in degrees.
    static constexpr double kChordStep = 7.5;

    MapToCurved();
    ~MapToCurved();
    MapToCurved(const MapToCurved&) = delete;
    MapToCurved& operator=(const MapToCurved&) = delete;

    // Prepares the mapping for one opening (count 0) or a row of openings of
    // a curved wall; the openings move into a straight copy of the wall
    // until finish. Inactive for an opening of a straight wall.
    void beginForOpenings(plan3D* model, opening* open, const std::vector<opening*>& list, int16_t count);
    // Prepares the mapping of faces built along an arc.
    void beginAlongArc(plan3D* model, const cirArc* alongArc);
    bool isActive() const { return arc != nullptr; }
    // Cuts and places the faces built since the begin operation, gives the
    // openings back to the curved wall and ends the mapping.
    void finish(plan3D* model);

    // The placements of a piece on chord k.
    void mapBent(Face* surf, int32_t k) const;
    void mapUnits(Face* surf, int32_t k) const;
    void mapProjected(Face* surf, int32_t k) const;

    // The state, open for tests.
    const cirArc* getArc() const { return arc.get(); }
    double getStart() const { return start; }
    double getEnd() const { return end; }
    bool isBendMode() const { return bendMode != 0; }
    bool isUnitMode() const { return unitMode != 0; }
    double getUnitSpacing() const { return unitSpacing; }
    const Wall* getTempWall() const { return tempWall.get(); }
    // The chords of the last finish.
    int32_t getChordCount() const { return mChords; }

private:
    std::unique_ptr<cirArc> arc;
    double start = 0.0;
    double end = 0.0;
    double unitSpacing = 0.0;
    ScopedPlan3DFaceList faceScope;
    int16_t bendMode = 0;
    std::unique_ptr<Wall> tempWall;
    Wall* wall = nullptr;
    double thickness = 0.0;
    int16_t openingCount = 0;
    int16_t unitMode = 0;

    // The chords of the finish under way.
    struct Chord {
        Location2 middle;
        Location2 direction;
        double b = 0.0;
        double c = 0.0;
    };
    std::vector<Chord> mChordData;
    int32_t mChords = 0;
    double mChordLength = 0.0;
    double mFirstBoundary = 0.0;
    double mHalfLength = 0.0;
    double mApothem = 0.0;
    double mMid = 0.0;
    Location2 mRadial;

    void openScope(plan3D* model);
    // The point of the arc at a length from its start.
    Location2 pointAtLength(double length) const;
    void place(Face* surf, int32_t k) const;
    // The chord k for a face; null (a null face reported) when there is none.
    const Chord* chordFor(const Face* surf, int32_t k) const;
};
