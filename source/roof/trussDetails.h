#pragma once
// Truss labels: the texts of the document's truss detail that name truss
// types ("TR-12 (Fink)" for roof trusses, "FTR-12" for floor trusses); the
// materials list names a truss row after the label of its truss number.
#include <cstdint>

class cadDetail;
class textObj;

// Of the detail's texts in the order of its picture, the first that begins
// with "TR-" or "FTR-" (in any case) and whose number (the digits from its
// first digit) is the truss number; null for none. A text without a digit
// has no number. A missing detail is a failed check.
const textObj* findTrussLabel(int32_t number, const cadDetail* detail);
