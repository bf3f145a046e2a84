#pragma once
// The link from roof planes to the walls whose heights they set.
class Document;

// Empties every roof plane's wall list, then gives each plane the walls with
// a height segment it is the source of, each wall once, floor by floor in
// wall-list order.
void relinkRoofWalls(Document& document);
