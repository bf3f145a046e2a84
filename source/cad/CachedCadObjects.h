#pragma once
// The CAD objects kept for reuse between edits (two lines and three object
// slots), released when the program ends.
class CADObject;

// Keeps an object in a cache slot (0..4); the cache owns it.
void cacheCadObject(int slot, CADObject* object);
bool hasCachedCadObjects();
void releaseCachedCadObjects();
