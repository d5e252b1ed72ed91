#pragma once
// A window that works on the document database says so through this interface; whoever
// makes it (the main window, for the views of its catalogue) hands it the module. Made by
// a factory through their parent-only constructors, such windows cannot take it earlier.

class TFormsDatabase;

class IDocumentDatabaseView
{
public:
    virtual ~IDocumentDatabaseView() = default;
    // None: the window shows no documents and its commands do nothing.
    virtual void setDatabase(TFormsDatabase *database) = 0;
};
