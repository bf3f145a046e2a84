#pragma once
// A check of the modelling kernel's text of a shape, made before the kernel
// reads it. The kernel's reader trusts its text: a curve or surface type it
// does not know, a trimmed or offset curve over a curve it cannot build, an
// index beyond its tables or a token longer than its buffers make it
// dereference null geometry or read past its arrays, with no exception to
// catch. The check reads the whole text as the kernel would (the header,
// locations, 2D and 3D curves, polygons, surfaces, triangulations and the
// shapes with their references) and has the kernel build each curve and
// surface on its own, bases first, so that the kernel's read of a text that
// passes cannot fail that way.
#include <string>

// Empty when the kernel may read the text; otherwise what is wrong with it,
// in words for the user ("a curve of an unknown kind (type 12)").
std::string findShapeTextFault(const std::string& text);
