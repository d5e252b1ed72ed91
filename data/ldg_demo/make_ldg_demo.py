#!/usr/bin/env python3
"""Writes the demo ledger tree beside this script: the files the DOS ledger keeps for two
companies, byte by byte as its layouts lay them down, so every ledger importer can be tried
from the program with LDGPath pointing here. Run it again after changing it; the output is
always the same.

  KWIAT/  a one-owner flower shop: company data, an owner and employees, PIT-11 data,
          monthly book entries and lump-sum data for the years below (PIT-11 and lump-sum
          data also for 2007 with plausible figures: the year of the PIT declarations), and the
          owner's PIT-5 declaration (a monthly payer) for those years and 2007.
  LODZ/   a partnership of three owners with lump-sum data for each of them, and the PIT-5
          declaration of one partner (a quarterly payer with his share in the partnership).
  OKTAN/_dane/  declarations of the earlier forms program (Windows-1250 texts).
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
YEARS = (2024, 2025, 2026)
# The form library's PIT declarations follow the 2007 editions and import that year's data.
FORM_YEAR = 2007

# The ledger's Mazovia bytes of the Polish letters; everything else is ASCII.
MAZOVIA = dict(zip("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ",
                   bytes.fromhex("868d9192a4a29ea7a68f95909ca5a398a1a0")))


def mazovia(text):
    return bytes(MAZOVIA.get(ch, None) or ord(ch) for ch in text)


# Identification numbers with their check digits, so the forms' checks accept the demo.
def nip(first9):
    digits = [int(c) for c in first9]
    check = sum(w * d for w, d in zip((6, 5, 7, 2, 3, 4, 5, 6, 7), digits)) % 11
    assert check != 10, first9
    n = first9 + str(check)
    return "%s-%s-%s-%s" % (n[:3], n[3:6], n[6:8], n[8:])


def pesel(first10):
    digits = [int(c) for c in first10]
    return first10 + str((10 - sum(w * d for w, d in zip((1, 3, 7, 9, 1, 3, 7, 9, 1, 3), digits)) % 10) % 10)


def regon(first8):
    digits = [int(c) for c in first8]
    return first8 + str(sum(w * d for w, d in zip((8, 9, 2, 3, 4, 5, 6, 7), digits)) % 11 % 10)


def nrb(bban24):
    check = 98 - int(bban24 + "252100") % 97
    n = "%02d" % check + bban24
    return " ".join([n[:2]] + [n[i:i + 4] for i in range(2, 26, 4)])


def put_text(record, offset, capacity, text):
    data = mazovia(text)
    assert len(data) <= capacity, (text, capacity)
    record[offset] = len(data)
    record[offset + 1:offset + 1 + len(data)] = data


def put_word(record, offset, value):
    record[offset:offset + 2] = struct.pack("<H", value)


def put_id(record, offset, value):
    record[offset:offset + 8] = struct.pack("<q", value)


def put_amount(record, offset, value):
    record[offset:offset + 8] = struct.pack("<d", value)


def put_date(record, offset, day, month, year):
    record[offset] = day
    record[offset + 1] = month
    put_word(record, offset + 2, year)


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def company_list():
    out = b""
    for name, directory in (("Kwiaciarnia Róża", "KWIAT"), ("Łódź Trans Sp. j.", "LODZ")):
        r = bytearray(103)
        put_text(r, 0, 31, name)
        put_text(r, 32, 8, directory)
        out += r
    return out


def ini(sections):
    lines = []
    for name, keys in sections:
        lines.append("[%s]" % name)
        lines.extend("%s=%s" % kv for kv in keys)
        lines.append("")
    return mazovia("\r\n".join(lines))


def address(record, offset, street, house, flat, city, code, post, commune, county, province, phone):
    # The thirteen texts of an address block in their order (province, county, commune, street,
    # house, flat, place, postal code, post office, post-office box, phone and two more), then
    # the number.
    texts = [(0, 18, province), (19, 22, county), (42, 26, commune), (69, 30, street), (100, 7, house),
             (108, 7, flat), (116, 26, city), (143, 6, code), (150, 26, post), (177, 5, ""),
             (183, 12, phone), (196, 12, ""), (209, 12, "")]
    for at, capacity, text in texts:
        put_text(record, offset + at, capacity, text)
    put_word(record, offset + 222, 1)


# Province, county and commune of the places the demo uses.
RADOM = ("mazowieckie", "radomski", "Radom")
LODZ = ("łódzkie", "Łódź", "Łódź")
ZGIERZ = ("łódzkie", "zgierski", "Zgierz")


def person(pid, surname, first, second, nip, pesel, owner=0, deleted=0, born=(1, 1, 1970),
           city="Radom", street="Kwiatowa", house="1", flat="", second_address=False, start=(1, 2, 2015),
           code="26-600", region=RADOM):
    r = bytearray(2048)
    put_id(r, 0, pid)
    r[8] = deleted
    put_word(r, 9, owner)
    put_text(r, 14, 13, nip)
    put_text(r, 28, 11, pesel)
    put_text(r, 40, 31, surname)
    put_text(r, 72, 22, first)
    put_text(r, 95, 22, second)
    put_text(r, 118, 22, "Jan")           # father
    put_text(r, 141, 22, "Maria")         # mother
    put_date(r, 164, *born)
    put_text(r, 168, 40, city)            # place of birth
    put_date(r, 209, *start)
    r[217] = 1
    put_text(r, 219, 31, "Pierwszy Urząd Skarbowy")
    put_word(r, 274, 1)
    r[276] = ord("M")
    put_amount(r, 326, 4666.00)
    put_text(r, 342, 9, "ABC123456")
    province, county, commune = region
    address(r, 584, street, house, flat, city, code, city, commune, county, province, "48 362 00 00")
    if second_address:
        address(r, 808, "Długa", "7", "", "Kielce", "25-001", "Kielce", "Kielce", "Kielce", "świętokrzyskie", "")
    address(r, 1032, street, house, flat, city, code, city, commune, county, province, "")
    put_text(r, 1256, 255, "Uwagi: pracownik zatrudniony na pełny etat.")
    return bytes(r)


def pit11(pid, year, seed):
    r = bytearray(1024)
    put_id(r, 0, pid)
    put_date(r, 8, 1, 1, year)
    put_date(r, 12, 31, 12, year)
    put_word(r, 16, 1)
    for row in range(14):
        for col in range(8):
            put_amount(r, 18 + (8 * row + col) * 8, round(seed * (row + 1) * 100 + col * 10.5, 2))
    put_word(r, 930, 12)
    put_date(r, 932, 28, 2, year + 1)
    r[936] = 1
    return bytes(r)


def pit11_form_year(pid, year, seed):
    # A year's PIT-11 record with figures a real payroll gives, for trying the PIT-11 form:
    # row 0 is employment (revenue, costs, income, advance), row 7 the contributions
    # (social, health); the other sources are empty.
    r = bytearray(pit11(pid, year, seed))
    for i in range(14 * 8):
        put_amount(r, 18 + i * 8, 0.0)
    revenue = 30000.0 + 1500.0 * seed
    costs = 1335.0
    social = round(revenue * 0.1371, 2)
    health = round((revenue - social) * 0.09, 2)
    advance = round(max(0.0, (revenue - costs - social) * 0.19 - 586.85 - (revenue - social) * 0.0775))
    for col, amount in enumerate((revenue, costs, round(revenue - costs, 2), advance)):
        put_amount(r, 18 + col * 8, amount)
    put_amount(r, 18 + 7 * 64, social)
    put_amount(r, 18 + 7 * 64 + 8, health)
    return bytes(r)


def entry(column1, amount1, column2=255, amount2=0.0):
    r = bytearray(384)
    r[352] = column1
    put_amount(r, 353, amount1)
    r[361] = column2
    put_amount(r, 362, amount2)
    return bytes(r)


def month_entries(year, month):
    # Sales in column 7, purchases of goods in 10, wages in 12; an entry with no second amount
    # marks it with a column number past the book's last column.
    out = b""
    for day in range(1, 6):
        out += entry(7, 1000.0 + 10 * month + day, 10, 400.0 + month)
    out += entry(12, 3500.0 + year % 10)
    out += entry(13, 250.0 + month, 14, 12.5)
    return out


def lump_sum(nip, seed):
    r = bytearray(13952)
    put_text(r, 91, 13, nip)
    for m in range(12):
        base = 393 + 490 * m
        put_word(r, base, 850 if m < 6 else 1700)
        for i, at in enumerate((10, 18, 26, 34, 42, 50)):
            put_amount(r, base + at, seed * 100 + m * 10 + i)
        for i, at in enumerate((298, 306, 314, 322, 330, 338)):
            put_amount(r, base + at, seed * 1000 + m * 20 + i)
        for i, at in enumerate((380, 388, 396)):
            put_amount(r, base + at, seed * 50 + m + i * 0.5)
    return bytes(r)


def lump_sum_form_year(nip, seed):
    # A year's lump-sum record with figures a small shop on the lump sum would have, for
    # trying the PIT-28 form: trade at 3 % and a little service at 8.5 % every month, the
    # social contributions, the deductible part of the health contribution, and the lump sum
    # paid (the social contributions taken from the higher rate first, whole złoty).
    r = bytearray(13952)
    put_text(r, 91, 13, nip)
    for m in range(12):
        base = 393 + 490 * m
        trade = 18000.0 + 1000.0 * seed + 250.0 * m
        service = 1500.0 + 50.0 * m
        social = 720.25
        health = 178.08
        paid = round(0.085 * max(0.0, service - social) + 0.03 * trade - health)
        put_word(r, base, 300)
        put_amount(r, base + 10, trade)
        put_amount(r, base + 26, service)
        put_amount(r, base + 380, social)
        put_amount(r, base + 388, health)
        put_amount(r, base + 396, float(paid))
    return bytes(r)


def pit5(nip, surname, first_name, office, home, revenue, cost, quarterly=0, partnership=None):
    # Layout 15 of the yearly PIT-5 file (year + "P5.13"): one PIT-5 record (kind byte 0) with the
    # taxpayer's texts, the first business source's revenue (series B) and costs (series C)
    # month by month and, for a partner, the partnership's share with the settlement letter D.
    # The ledger keeps the NIP without its dashes.
    r = bytearray(13952)
    put_text(r, 20, 70, office)
    put_text(r, 91, 13, nip.replace("-", ""))
    put_text(r, 105, 31, surname)
    put_text(r, 137, 22, first_name)
    put_date(r, 160, 1, 1, 1970)
    address(r, 164, *home)
    put_text(r, 388, 13, "1")
    put_text(r, 388 + 29, 36, "Sprzedaż detaliczna")
    for m in range(12):
        put_amount(r, 1212 + 104 + 8 * m, revenue + 150.0 * m)
        put_amount(r, 1212 + 208 + 8 * m, cost + 90.0 * m)
    if partnership:
        name, share_revenue, share_cost = partnership
        put_text(r, 8820, 13, "1")
        put_text(r, 8820 + 29, 36, name)
        for m in range(12):
            put_amount(r, 9158 + 104 + 8 * m, share_revenue)
            put_amount(r, 9158 + 208 + 8 * m, share_cost)
            put_amount(r, 9158 + 312 + 8 * m, 120.0)
        r[9158 + 416] = ord("D")
    r[13943] = quarterly
    return bytes(r)


def company(directory, sections, persons, owners_nips, pit5_taxpayers=()):
    write(os.path.join(directory, "firmatxt.ini"), ini(sections))
    write(os.path.join(directory, "dane_pr8.rek"), b"".join(persons))
    write(os.path.join(directory, "%dp11p.15" % FORM_YEAR),
          b"".join(pit11_form_year(pid, FORM_YEAR, pid) for pid in range(1, 8)))
    for year in YEARS:
        write(os.path.join(directory, "%dp11p.15" % year),
              b"".join(pit11(pid, year, pid + year % 10) for pid in range(1, 8)))
    write(os.path.join(directory, "%d_p28.rek" % FORM_YEAR),
          b"".join(lump_sum_form_year(nip, n) for n, nip in enumerate(owners_nips)))
    for year in YEARS:
        write(os.path.join(directory, "%d_p28.rek" % year),
              b"".join(lump_sum(nip, n + 1 + year % 10) for n, nip in enumerate(owners_nips)))
    for year in YEARS:
        for month in range(1, 13):
            write(os.path.join(directory, "%dldg.%d" % (year, month)), month_entries(year, month))
    if pit5_taxpayers:
        for year in (FORM_YEAR,) + YEARS:
            write(os.path.join(directory, "%dP5.13" % year), b"".join(pit5(*t) for t in pit5_taxpayers))


def address_section(name, city, street, house, flat, code, post, extra=(), region=RADOM):
    province, county, commune = region
    return (name, [("KRAJ", "Polska"), ("WOJEWODZTWO", province), ("POWIAT", county),
                   ("GMINA", commune), ("ULICA", street), ("DOM", house), ("LOKAL", flat),
                   ("MIEJSCOWOSC", city), ("KOD", code), ("POCZTA", post), ("SKRYTKA", ""),
                   ("TELEFON", "48 362 11 22")] + list(extra))


def kwiat():
    sections = [
        ("LDG", [("NAZWA_ZUS", "KWIACIARNIA RÓŻA"), ("S1", "Kwiaciarnia Róża"), ("FAS", "1"),
                 ("INFO1", "Sprzedaż kwiatów"), ("INFO2", "i upominków"), ("INFO3", ""), ("INFO4", ""), ("INFO5", "")]),
        ("URZEDY_SKARBOWE", [("VAT-7", "Pierwszy Urząd Skarbowy w Radomiu"), ("PIT-4", "Pierwszy Urząd Skarbowy w Radomiu"),
                             ("PIT-8A", "Pierwszy Urząd Skarbowy w Radomiu"), ("PIT-XX", "Drugi Urząd Skarbowy w Radomiu")]),
        ("FIRMA", [("TYP", "1"), ("NIP", nip("796100203")), ("REGON", regon("67091234"))]),
        ("BANKI", [("DEF", "1"), ("DEF_ZUS", "1"), ("NAZWA1", "Bank Spółdzielczy w Radomiu"),
                   ("NRB1", nrb("102010260000190200123456")), ("NAZWA2", "Bank Pocztowy"),
                   ("NRB2", nrb("132000190000111122223333")), ("NAZWA3", ""), ("NRB3", ""), ("DATA_ZBA", "01.02.2015")]),
        ("OSOBA_FIZYCZNA", [("PESEL", pesel("7001011234")), ("NIP", nip("796100203")), ("NAZWISKO", "Kwiatkowska"),
                            ("IMIE1", "Róża"), ("IMIE2", "Anna"), ("TATA", "Jan"), ("MAMA", "Maria"),
                            ("DATA_URODZENIA", "01.01.1970"), ("MIEJSCE_URODZENIA", "Radom"),
                            ("OBYWATELSTWO", "polskie"), ("INNY_RODZAJ", ""), ("INNY_NUMER", "")]),
        ("OSOBA_PRAWNA", [("NAZWA_PELNA1", ""), ("NAZWA_PELNA2", ""), ("NAZWA_SKROCONA", "Kwiaciarnia Róża"),
                          ("DATA_ROZPOCZECIA", "01.02.2015")]),
        ("ORGAN_REJESTROWY", [("ORGAN", "Prezydent Miasta Radomia"), ("REJESTR", "CEIDG"), ("DATA", "15.01.2015"),
                              ("NUMER", "12345"), ("KOD", "1471")]),
        address_section("ADRES_SIEDZIBY", "Radom", "Żeromskiego", "12", "3", "26-600", "Radom",
                        [("KODGMINY", "1463011"), ("NFZ", "07"), ("IAP", "")]),
        address_section("ADRES_KOREPONDENCJA", "Jedlińsk", "Ogrodowa", "5", "", "26-660", "Jedlińsk",
                        [("EMAIL", "biuro@kwiaciarnia.example"), ("FAKS", "")]),
        address_section("ADRES_ZAMIESZKANIA", "Wsola", "Lipowa", "8", "", "26-660", "Jedlińsk"),
        ("DZIALALNOSC", [("OPIS1", "Sprzedaż detaliczna kwiatów"), ("KGN1", "47.76.Z"), ("EKD1", "5248"),
                         ("OPIS2", ""), ("KGN2", ""), ("EKD2", "")]),
        ("UPOWAZNIONY", [("NAZWISKO", "Kwiatkowski"), ("IMIE", "Paweł"), ("TELEFON", "600 100 200")]),
        ("BR", [("NAZWA", "Biuro Rachunkowe Saldo"), ("NIP", nip("796200304")), ("REGON", regon("67099887")),
                ("UMOWA", "1/2015")]),
        address_section("ADRES_DOKUMENTACJI", "Radom", "Słowackiego", "20", "", "26-600", "Radom", [("KODUE", "")]),
    ]
    persons = [
        person(1, "Kwiatkowska", "Róża", "Anna", nip("796100203"), pesel("7001011234"), owner=1, flat="3",
               street="Żeromskiego", house="12"),
        person(2, "Nowak", "Łucja", "", nip("796555667"), pesel("8503035432"), born=(3, 3, 1985), second_address=True),
        person(3, "Zięba", "Grzegorz", "Paweł", nip("796444332"), pesel("9012129876"), born=(12, 12, 1990)),
        person(4, "Adamczyk", "Ewa", "", nip("796111223"), pesel("7807076789"), born=(7, 7, 1978), deleted=1),
        person(5, "Nowak", "Łucja", "", nip("796777889"), pesel("9205051122"), born=(5, 5, 1992)),
        person(-6, "Usunięty", "Wpis", "", "", "", born=(0, 0, 0)),
    ]
    company("KWIAT", sections, persons, [nip("796100203")],
            pit5_taxpayers=[(nip("796100203"), "Kwiatkowska", "Róża", "Pierwszy Urząd Skarbowy w Radomiu",
                             ("Żeromskiego", "12", "3", "Radom", "26-600", "Radom", "Radom", "radomski", "mazowieckie", ""),
                             12000.0, 7000.0)])


def lodz():
    sections = [
        ("LDG", [("NAZWA_ZUS", "ŁÓDŹ TRANS SP. J."), ("S1", "Łódź Trans")]),
        ("FIRMA", [("TYP", "2"), ("NIP", nip("725000112")), ("REGON", regon("47001122"))]),
        ("OSOBA_PRAWNA", [("NAZWA_PELNA1", "Łódź Trans Spółka Jawna"), ("NAZWA_PELNA2", "Wiśniewski i Wspólnicy"),
                          ("NAZWA_SKROCONA", "Łódź Trans Sp. j."), ("DATA_ROZPOCZECIA", "01.06.2010")]),
        ("URZEDY_SKARBOWE", [("VAT-7", "Urząd Skarbowy Łódź-Bałuty"), ("PIT-4", "Urząd Skarbowy Łódź-Bałuty")]),
        ("BANKI", [("NAZWA1", "Bank Łódzki"), ("NRB1", nrb("109010430000000102030405"))]),
        address_section("ADRES_SIEDZIBY", "Łódź", "Piotrkowska", "100", "12", "90-001", "ŁÓDŹ", region=LODZ),
    ]
    persons = [
        person(1, "Wiśniewski", "Tomasz", "", nip("725100000"), pesel("6502021111"), owner=1, city="Łódź",
               street="Piotrkowska", house="100", code="90-001", region=LODZ),
        person(2, "Kierowca", "Marek", "", nip("725100009"), pesel("8001012222"), city="Łódź", code="90-001",
               region=LODZ),
        person(3, "Wiśniewska", "Agnieszka", "", nip("725100002"), pesel("6703033333"), owner=1, city="Łódź",
               code="90-001", region=LODZ),
        person(4, "Zając", "Stefan", "Józef", nip("725100003"), pesel("6004044444"), owner=1, city="Zgierz",
               code="95-100", region=ZGIERZ),
    ]
    company("LODZ", sections, persons, [nip("725100000"), nip("725100002"), nip("725100003")],
            pit5_taxpayers=[(nip("725100000"), "Wiśniewski", "Tomasz", "Urząd Skarbowy Łódź-Bałuty",
                             ("Piotrkowska", "100", "", "Łódź", "90-001", "Łódź", "Łódź", "Łódź", "łódzkie", ""),
                             3000.0, 1000.0, 1, ("Łódź Trans Sp. j.", 8000.0, 5500.0))])


def oktan():
    separator = "%`*"
    declarations = [
        ("pit37_2005.pit", "PIT37", "Kwiatkowska Róża", "PIT-37 za 2005", ["1=" + nip("796100203"), "2=Kwiatkowska", "3=Róża"]),
        ("pit36_2005.pit", "pit36", "Nowak Łucja", "PIT-36 za 2005", ["1=" + nip("796555667"), "2=Nowak", "3=Łucja"]),
        ("VAT7_0305.PIT", "VAT7", "Kwiaciarnia Róża", "VAT-7 marzec 2005", ["1=" + nip("796100203"), "20=1500.00", "21=330.00"]),
    ]
    for name, code, opis1, opis2, values in declarations:
        text = "Formularz=%s\r\nOpis1=%s\r\nOpis2=%s\r\nDane=%s\r\n" % (code, opis1, opis2, separator.join(values))
        write(os.path.join("OKTAN", "_dane", name), text.encode("cp1250"))


if __name__ == "__main__":
    write("spisfirm.dat", company_list())
    kwiat()
    lodz()
    oktan()
