#pragma once
// Thrown when the user cancels a terrain build (or it runs without its
// progress dialog); only the terrain build catches it.
#include <exception>

namespace TerrainSpace {

class TerrainCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "terrain build cancelled"; }
};

} // namespace TerrainSpace
