#include "importer_initialization.h"

#include "data_importer.h"
#include "ledger_importer.h"
#include "ledger_directory_picker.h"
#include "ledger_files.h"

#include "common/path_resolver.h"
#include "common/property_text.h"
#include "common/shared_routines.h"

#include <QFileInfo>

namespace {

const QString kCompanyFile = QStringLiteral("firmatxt.ini");
const QString kCompanyList = QStringLiteral("spisfirm.dat");

bool isDirectory(const QString &path)
{
    return QFileInfo(ResolvePath(ToLinuxPath(path))).isDir();
}

// Why no company's data can be read, naming what is missing and where it was looked for.
QString noCompanyMessage(const TImporterSettings &settings, const QString &directory)
{
    if (!settings.companyDirectory.isEmpty()) {
        if (!isDirectory(directory))
            return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: katalog bieżącej firmy %1 nie istnieje.")
                .arg(directory);
        return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: w katalogu bieżącej firmy %1 nie ma pliku "
                              "danych firmy %2.")
            .arg(directory, kCompanyFile);
    }
    if (directory.trimmed().isEmpty())
        return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: nie wybrano firmy, a w konfiguracji nie podano "
                              "katalogu programu LDG_ZX.");
    if (!isDirectory(directory))
        return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: nie wybrano firmy, a katalog programu LDG_ZX "
                              "%1 (z konfiguracji) nie istnieje.")
            .arg(directory);
    if (!LedgerFiles::LedgerFileExists(directory, kCompanyList))
        return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: nie wybrano firmy, a w katalogu programu LDG_ZX "
                              "%1 nie ma listy firm %2.")
            .arg(directory, kCompanyList);
    return QStringLiteral("Nie można pobrać danych z programu LDG_ZX: nie wybrano firmy, a lista firm %1 nie podaje "
                          "żadnej.")
        .arg(LedgerFiles::LedgerFilePath(directory, kCompanyList));
}

void tell(QObject *importer, const QString &message)
{
    if (auto *data = qobject_cast<TBaseDataImporter *>(importer))
        data->addMessage(message);
}

} // namespace

bool InitializeImporter(QObject *importer, const TImporterSettings &settings)
{
    if (auto *ledger = qobject_cast<TLDGZXDataImporter *>(importer)) {
        ledger->setPL(settings.codePage);
        const QString directory = settings.companyDirectory.isEmpty() ? settings.ledgerPath : settings.companyDirectory;
        ledger->setLDGPath(directory);
        if (LedgerFiles::LedgerFileExists(ledger->LDGPath(), kCompanyFile))
            return true;
        TSelectLDGDirectory picker;
        picker.setLDGPath(directory);
        picker.setLDGFile(kCompanyList);
        if (picker.Execute()) {
            ledger->setLDGPath(picker.Directory());
            if (LedgerFiles::LedgerFileExists(ledger->LDGPath(), kCompanyFile))
                return true;
            tell(importer, QStringLiteral("Nie można pobrać danych z programu LDG_ZX: w katalogu firmy %1 (%2) nie ma "
                                          "pliku danych firmy %3.")
                               .arg(picker.CompanyName(), picker.Directory(), kCompanyFile));
            return false;
        }
        // A list the user closed with Esc needs no word; a list with nothing to offer does.
        if (!picker.Offered())
            tell(importer, noCompanyMessage(settings, directory));
        return false;
    }
    // The earlier forms program's importer, known by its directory property.
    const int oktan = importer ? PropertyText::findProperty(importer, QStringLiteral("OKTAN2000Path")) : -1;
    if (oktan >= 0) {
        PropertyText::setFromText(importer, QStringLiteral("OKTAN2000Path"), settings.oktanPath);
        if (settings.oktanPath.isEmpty()) {
            tell(importer, QStringLiteral("Nie można pobrać formularza z programu OKTAN-2000: w konfiguracji nie podano "
                                          "katalogu tego programu."));
            return false;
        }
        const QString data = IncludeTrailingBackslash(ToLinuxPath(settings.oktanPath)) + QStringLiteral("_dane");
        if (QFileInfo(ResolvePath(data)).isDir())
            return true;
        tell(importer, QStringLiteral("Nie można pobrać formularza z programu OKTAN-2000: nie ma katalogu zeznań %1.")
                           .arg(data));
        return false;
    }
    return true;
}
