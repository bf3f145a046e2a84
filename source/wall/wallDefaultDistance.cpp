/*
 * Holds the program-wide wall distance, 5.5 until a wall operation sets it.
 */
#include "wall/wallDefaultDistance.h"

double wallDefaultDistance = 5.5;
