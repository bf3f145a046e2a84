#pragma once
// The side of a box that an edit handle stands for, when it stands for one:
// box objects map their handles to these sides, and their edge queries and
// edge drags read the side instead of an edge index.
#include <cstdint>

enum class HandleSide : int8_t { None, Right, Left, Back, Front, Top, Bottom };
