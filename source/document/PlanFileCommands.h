#pragma once
// The file commands of plan windows: finding or opening the document of a
// file, Save and Save As with the choice of a new name, and new documents
// from the template of their kind.
#include <memory>
#include <string>

#include "shell/CommandIds.h"

class Document;
class TovelView;
class plan;

// The document an open view shows for the file (a plan view's first), or
// empty.
std::shared_ptr<Document> findOpenDocument(const std::string& path);
// The open document of the file, or a new one read from it; false (and ref
// empty) when the file cannot be opened.
bool openDocument(const std::string& path, std::shared_ptr<Document>& ref);
// Saves the view's document as the user's save does; 0 without a view.
int saveViewDocument(TovelView* view);
// Save (105) or Save As (104) of the view's document; true when it was saved.
bool savePlanCommand(TovelView* view, int commandId);

// Lets the user pick the name the floor's document is saved under: 0 when
// the document now has it, -1 when the name was refused (after a message),
// -2 when the user cancelled.
int choosePlanSaveName(plan& floorPlan);

// Opens the template of the unit system for a plan or a layout into holder as
// a new, unnamed document; false (the missing plan template reported) when
// there is none or it cannot be read.
bool loadTemplateDocument(std::shared_ptr<Document>& holder, bool isLayout);
// A new plan or layout: the template when it loads, else a fresh document
// with a first floor and the built-in defaults.
void newDocument(std::shared_ptr<Document>& holder, bool isLayout);
// A fresh plan or layout with a first floor and the built-in defaults, its
// first undo step taken. With withPalette the first floor carries the
// default colour palette of a floor read from a file, and the defaults
// build their default materials from it: the templates are made so.
void newBlankDocument(std::shared_ptr<Document>& holder, bool isLayout, bool withPalette = false);
