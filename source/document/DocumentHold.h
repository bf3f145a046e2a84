#pragma once
// Keeps a document held for as long as the holder lives: its windows collect
// the areas of changed objects and draw them when the last hold ends.
class Document;

class DocumentHold {
public:
    explicit DocumentHold(Document& document);
    ~DocumentHold();
    DocumentHold(const DocumentHold&) = delete;
    DocumentHold& operator=(const DocumentHold&) = delete;

    Document& getDocument() const { return *mDocument; }

private:
    Document* mDocument;
};
