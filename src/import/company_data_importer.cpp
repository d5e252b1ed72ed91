#include "company_data_importer.h"

#include "ledger_files.h"

#include "common/ini_file.h"

namespace {

// One key of a section and the value number it becomes; a number of 0 stands for the
// section's one-line address.
struct TKeyValue
{
    const char *key;
    int number;
};

struct TSection
{
    const char *name;
    std::initializer_list<TKeyValue> keys;
};

// In the order the values are written. The ledger spells "ADRES_KOREPONDENCJA" this way.
const TSection kSections[] = {
    {"LDG", {{"NAZWA_ZUS", 1}, {"S1", 2}, {"FAS", 3}, {"INFO1", 4}, {"INFO2", 5}, {"INFO3", 6}, {"INFO4", 7}, {"INFO5", 8}}},
    {"URZEDY_SKARBOWE", {{"VAT-7", 11}, {"PIT-4", 12}, {"PIT-8A", 13}, {"PIT-XX", 14}}},
    {"FIRMA", {{"TYP", 21}, {"NIP", 22}, {"REGON", 23}}},
    {"BANKI",
     {{"DEF", 25}, {"DEF_ZUS", 26}, {"NAZWA1", 27}, {"NRB1", 28}, {"NAZWA2", 30}, {"NRB2", 31}, {"NAZWA3", 33},
      {"NRB3", 34}, {"DATA_ZBA", 36}}},
    {"OSOBA_FIZYCZNA",
     {{"PESEL", 41}, {"NIP", 42}, {"NAZWISKO", 43}, {"IMIE1", 44}, {"IMIE2", 45}, {"TATA", 46}, {"MAMA", 47},
      {"DATA_URODZENIA", 48}, {"MIEJSCE_URODZENIA", 49}, {"OBYWATELSTWO", 50}, {"INNY_RODZAJ", 56},
      {"INNY_NUMER", 57}}},
    // Value 51, the two lines of the full name, is written apart.
    {"OSOBA_PRAWNA", {{"NAZWA_SKROCONA", 52}, {"DATA_ROZPOCZECIA", 53}}},
    {"ORGAN_REJESTROWY", {{"ORGAN", 61}, {"REJESTR", 62}, {"DATA", 63}, {"NUMER", 64}, {"KOD", 65}}},
    {"ADRES_SIEDZIBY",
     {{"KRAJ", 71}, {"WOJEWODZTWO", 72}, {"GMINA", 73}, {"ULICA", 74}, {"DOM", 75}, {"LOKAL", 76},
      {"MIEJSCOWOSC", 77}, {"KOD", 78}, {"POCZTA", 79}, {"SKRYTKA", 80}, {"TELEFON", 81}, {"KODGMINY", 82},
      {"NFZ", 83}, {"POWIAT", 84}, {nullptr, 85}, {"IAP", 86}}},
    {"ADRES_KOREPONDENCJA",
     {{"KRAJ", 91}, {"WOJEWODZTWO", 92}, {"GMINA", 93}, {"ULICA", 94}, {"DOM", 95}, {"LOKAL", 96},
      {"MIEJSCOWOSC", 97}, {"KOD", 98}, {"POCZTA", 99}, {"SKRYTKA", 100}, {"TELEFON", 101}, {"EMAIL", 102},
      {"FAKS", 103}, {"POWIAT", 104}, {nullptr, 105}}},
    {"ADRES_ZAMIESZKANIA",
     {{"KRAJ", 111}, {"WOJEWODZTWO", 112}, {"GMINA", 113}, {"ULICA", 114}, {"DOM", 115}, {"LOKAL", 116},
      {"MIEJSCOWOSC", 117}, {"KOD", 118}, {"POCZTA", 119}, {"SKRYTKA", 120}, {"TELEFON", 121}, {"POWIAT", 124},
      {nullptr, 125}}},
    {"DZIALALNOSC", {{"OPIS1", 131}, {"KGN1", 132}, {"EKD1", 133}, {"OPIS2", 134}, {"KGN2", 135}, {"EKD2", 136}}},
    {"UPOWAZNIONY", {{"NAZWISKO", 140}, {"IMIE", 141}, {"TELEFON", 142}}},
    {"BR", {{"NAZWA", 151}, {"NIP", 152}, {"REGON", 153}, {"UMOWA", 154}}},
    // The ledger keeps the post-office box of this address at 160, not 170.
    {"ADRES_DOKUMENTACJI",
     {{"KRAJ", 161}, {"WOJEWODZTWO", 162}, {"GMINA", 163}, {"ULICA", 164}, {"DOM", 165}, {"LOKAL", 166},
      {"MIEJSCOWOSC", 167}, {"KOD", 168}, {"POCZTA", 169}, {"SKRYTKA", 160}, {"TELEFON", 171}, {"KODUE", 172},
      {"POWIAT", 174}}},
};

} // namespace

TLDGCompanyData::TLDGCompanyData(QObject *owner)
    : TLDGZXDataImporter(owner)
    , m_companyFileName(QStringLiteral("firmatxt.ini"))
{
}

QString TLDGCompanyData::OneLineAddress(const TIniFile &ini, const QString &section)
{
    const auto value = [&](const char *key) { return ini.readString(section, QLatin1String(key)); };
    const QString lokal = value("LOKAL");
    const QString house = lokal.isEmpty() ? value("DOM") : value("DOM") + QLatin1Char('/') + lokal;
    const QString poczta = value("POCZTA");
    const QString miejscowosc = value("MIEJSCOWOSC");
    const QChar blank = QLatin1Char(' ');
    QString address = value("KOD") + blank;
    // A missing post office is no other post office: it would leave a lone comma.
    if (!poczta.trimmed().isEmpty() && poczta.trimmed().toUpper() != miejscowosc.trimmed().toUpper())
        address += poczta + QStringLiteral(", ");
    address += miejscowosc + blank + value("ULICA") + blank + house;
    return address.trimmed();
}

bool TLDGCompanyData::DoImport()
{
    // The INI text is converted from the ledger's code page as a whole, so the values go in
    // as the program's own texts.
    TIniFile ini;
    ReadLedgerIni(LDGPath(), m_companyFileName, PL(), ini);
    for (const TSection &section : kSections) {
        const QString name = QLatin1String(section.name);
        for (const TKeyValue &kv : section.keys) {
            if (kv.key)
                SetText(kv.number, ini.readString(name, QLatin1String(kv.key)));
            else
                SetText(kv.number, OneLineAddress(ini, name));
        }
        if (name == QLatin1String("OSOBA_FIZYCZNA")) {
            const QString prawna = QStringLiteral("OSOBA_PRAWNA");
            SetText(51, ini.readString(prawna, QStringLiteral("NAZWA_PELNA1")) + QLatin1Char(' ')
                            + ini.readString(prawna, QStringLiteral("NAZWA_PELNA2")));
        }
    }
    return true;
}
