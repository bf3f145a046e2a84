#pragma once
// Deleting what an edit controller edits: its edited object and its selected
// objects.
class edit;

// Every edited or selected object that no other object owns is taken out of
// its plan and deleted; the controller's object is cleared and its
// selection emptied. Answers whether anything was deleted.
bool deleteEditSelection(edit& controller, bool keepForUndo, bool askVetoes);
