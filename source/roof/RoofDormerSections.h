#pragma once
// Roof sections under dormers: the roof build leaves out the sections that
// are a dormer's footprint and closes the notches round dormers.
class Document;
class roofMaster;

// Every dormer of every floor trims the master's sections of its floor
// (their further loops also those of the floor below): sections the dormer
// stands on alone are deleted, notches round it are closed.
void removeDormerSections(Document& document, roofMaster& master);
