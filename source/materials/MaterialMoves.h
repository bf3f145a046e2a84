#pragma once
// Materials of objects that change document: copies of the materials an
// object uses are taken from the document it leaves and found in, or added
// to, the table of the document it enters.
class Document;
class MaterialObject;
class basePlan;
class genPlanInfo;
class lobject;

// Nothing happens when both documents are the same; each step runs only when
// its document is given.
void transferMaterials(MaterialObject& object, Document* from, Document* to);

// The same between the documents of two plans (the old plan may be missing);
// a document without plan defaults takes no part.
void moveMaterialsBetweenDocuments(MaterialObject& object, basePlan* newPlan, basePlan* oldPlan);

// Roofs keep no material list: their part numbers are carried over through
// copies made on the spot, for the roof and each of its material children.
void moveRoofMaterials(lobject& roof, const genPlanInfo* from, genPlanInfo* to);
