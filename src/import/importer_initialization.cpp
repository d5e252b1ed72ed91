#include "importer_initialization.h"

#include "ledger_importer.h"
#include "ledger_directory_picker.h"
#include "ledger_files.h"

#include "common/path_resolver.h"
#include "common/property_text.h"
#include "common/shared_routines.h"

#include <QFileInfo>

bool InitializeImporter(QObject *importer, const TImporterSettings &settings)
{
    if (auto *ledger = qobject_cast<TLDGZXDataImporter *>(importer)) {
        ledger->setPL(settings.codePage);
        const QString directory = settings.companyDirectory.isEmpty() ? settings.ledgerPath : settings.companyDirectory;
        ledger->setLDGPath(directory);
        if (!LedgerFiles::LedgerFileExists(ledger->LDGPath(), QStringLiteral("firmatxt.ini"))) {
            TSelectLDGDirectory picker;
            picker.setLDGPath(directory);
            picker.setLDGFile(QStringLiteral("spisfirm.dat"));
            if (picker.Execute())
                ledger->setLDGPath(picker.Directory());
        }
        return LedgerFiles::LedgerFileExists(ledger->LDGPath(), QStringLiteral("firmatxt.ini"));
    }
    // The earlier forms program's importer, known by its directory property.
    const int oktan = importer ? PropertyText::findProperty(importer, QStringLiteral("OKTAN2000Path")) : -1;
    if (oktan >= 0) {
        PropertyText::setFromText(importer, QStringLiteral("OKTAN2000Path"), settings.oktanPath);
        if (settings.oktanPath.isEmpty())
            return false;
        return QFileInfo(ResolvePath(IncludeTrailingBackslash(ToLinuxPath(settings.oktanPath)) + QStringLiteral("_dane")))
            .isDir();
    }
    return true;
}
