#pragma once
// How an importer is set up before it runs: the ledger importers get the configured code
// page and the current company's directory (or let the user pick a company when the
// directory is no company's), the earlier program's importer its directory. The document
// database installs this on every form's import engine; papyra-cli runs the same code.

#include <QString>

class QObject;

struct TImporterSettings
{
    int codePage = 1;          // LDGPL
    QString companyDirectory;  // CompanyDirectory; empty: ledgerPath
    QString ledgerPath;        // LDGPath
    QString oktanPath;         // Oktan2KPath
};

// True when the importer may run.
bool InitializeImporter(QObject *importer, const TImporterSettings &settings);
