#pragma once
// Rebuilding the 3D models of a document's floors before a 3D view draws.
class Document;
class Plan3DBuildProgress;
class plan3D;

// Whether a floor model that a view uses is not built (always looked at when
// forced; a model no view uses never counts).
bool modelsNeedRebuild(Document& document, bool force);
// Rebuilds the models the views use under a progress dialog. False when
// nothing was needed, when an earlier rebuild ran out of memory, or when
// this one did: then every model's faces are let go, the document is marked
// and the user is told.
bool rebuildDocument3DModels(Document& document, bool force);

// How one floor's model is built; tests put a builder in its place that
// allocates through a failing allocator.
using ModelBuildStep = void (*)(plan3D& model, Plan3DBuildProgress* progress);
ModelBuildStep setModelBuildStep(ModelBuildStep step);
