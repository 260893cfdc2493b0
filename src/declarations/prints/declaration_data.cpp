/*
 * Loads one declaration with its patient, staff member and submitter into the structure that the
 * paper forms print. A single query fetches everything and the columns are then copied field by
 * field. The name, sex and PESEL come from the declaration itself, but the addresses and the
 * insurance card from the patient's record, so a later change there shows on a reprint.
 */
#include "data/db.h"
#include "declarations/prints/declaration_forms.h"

namespace {

// The values are matched to the fields of Address by position. All are strings, so the compiler
// would not notice two of them swapped.
DeclarationOnPaper::Address AddressOf(const db::Row& row, const QString& prefix)
{
    const auto at = [&](const char* column) { return row[prefix + column].AsString(); };
    return {at("ulica"), at("nr_domu"), at("nr_lokalu"), at("kod_poczt"), at("miasto"), at("telefon"), at("gmina")};
}

} // namespace

// The number is looked up together with the installation. The patient is an inner join, so a
// declaration without one also gives none, while a missing staff member or submitter only leaves
// null columns.
std::optional<DeclarationOnPaper> DeclarationOnPaper::Read(int id, const QString& installation)
{
    const std::optional<db::Row> row = db::FirstRow(R"sql(
        SELECT d.typ_dekl, d.kod_platnika, d.nazwisko, d.nazwisko_cz2, d.imie, d.nazwisko_rodowe, d.plec, d.pesel,
               p.nr_karty_ubezp, d.d_urodz,
               p.asz_ulica, p.asz_nr_domu, p.asz_nr_lokalu, p.asz_kod_poczt, p.asz_miasto, p.asz_telefon,
               t.nazwa AS asz_gmina,
               p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto, p.telefon, t1.nazwa AS gmina,
               d.d_podpisania, d.podtyp_dekl, d.tytul_prawa, d.nr_kol_wyb, d.rok_szkolny,
               o.nazwisko AS o_nazwisko, o.imie AS o_imie,
               z.nazwisko AS z_nazwisko, z.imiona AS z_imiona, z.pesel AS z_pesel, z.data_ur AS z_data_ur
          FROM poz_deklaracja d
          JOIN pacjent p ON p.id_pac = d.id_pac_podop
          LEFT JOIN pacjent z ON z.id_pac = d.id_pac_zglasz
          LEFT JOIN teryt t ON t.kod = p.asz_kod_teryt
          LEFT JOIN teryt t1 ON t1.kod = p.kod_teryt
          LEFT JOIN lekarz o ON o.id_lekarza = d.id_pers
         WHERE d.lid_dekl = :0 AND d.nr_inst_rum = :1)sql",
                                                    id, installation);
    if (!row)
        return std::nullopt;
    const db::Row& r = *row;
    DeclarationOnPaper paper;
    paper.type = r["typ_dekl"].AsString();
    paper.branch = r["kod_platnika"].AsString();
    paper.surname = r["nazwisko"].AsString();
    // "Nowak" with the second part "Lis" gives "Nowak-Lis"; without a second part no dash is
    // added.
    if (const QString second = r["nazwisko_cz2"].AsString(); !second.isEmpty())
        paper.surname += "-" + second;
    paper.firstName = r["imie"].AsString();
    paper.familyName = r["nazwisko_rodowe"].AsString();
    paper.sex = r["plec"].AsString();
    paper.pesel = r["pesel"].AsString();
    paper.insuranceCard = r["nr_karty_ubezp"].AsString();
    paper.born = r["d_urodz"].AsDate();
    paper.registered = AddressOf(r, "asz_");
    paper.residence = AddressOf(r, "");
    paper.signed_ = r["d_podpisania"].AsDate();
    paper.subtype = r["podtyp_dekl"].AsString();
    paper.legalTitle = r["tytul_prawa"].AsString();
    bool number = false;
    // toInt returns 0 for text that is no number, so the flag is needed to tell that from a real
    // 0: "2 " gives 2, "" gives -1.
    paper.choice = r["nr_kol_wyb"].AsString().trimmed().toInt(&number);
    if (!number)
        paper.choice = -1;
    paper.schoolYear = r["rok_szkolny"].AsInt();
    paper.staffSurname = r["o_nazwisko"].AsString();
    paper.staffFirstName = r["o_imie"].AsString();
    paper.submitter = {r["z_nazwisko"].AsString(), r["z_imiona"].AsString(), r["z_pesel"].AsString(),
                       r["z_data_ur"].AsDate()};
    return paper;
}
