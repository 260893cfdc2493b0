// The payer's general package (RUMKAT_SL2): communes, localities, the health-care providers with their
// institutions, their staff with the doctors' register, and the disease codes of ICD-10.
#include "payer_import/logic/package_sections.h"
#include "platform/postgres/db.h"

#include <map>

namespace {

using namespace package_columns;

/// The kind of commune, by the last character of its code.
QString GetGminaKindName(const QString& code)
{
    // The order matters: the name for digit d stands at index d - 1.
    static const QStringList kNames{"gmina miejska", "gmina wiejska", "gmina miejsko-wiejska",
                                    "miasto w gminie miejsko-wiejskiej", "obszar wiejski w gminie wiejsko-miejskiej"};
    // An empty code and a last character that is no digit both give -1, and so a null name, as do
    // 0 and 6 to 9. A code ending in 2 gives "gmina wiejska".
    const int digit = code.isEmpty() ? -1 : code.back().digitValue();
    return digit >= 1 && digit <= 5 ? kNames[digit - 1] : QString();
}

/// A locality's code of seven characters beginning with 0 that has no row is the payer's for the six after it.
void ShortenLocalityCodes(std::vector<PackageRecord>& batch)
{
    // Candidates are collected first so that one query answers for the whole batch.
    Variant::List codes;
    for (const PackageRecord& record : batch)
        if (const QString code = record.Text(1, 7); code.size() == 7 && code.startsWith(u'0'))
            codes.push_back(Variant(code));
    if (codes.empty())
        return;
    // Returns those candidates that have a row under the full seven characters; they must keep
    // their code.
    const std::vector<QString> stored = db::Column<QString>(
        R"sql(SELECT kod_miejsc FROM miejscowosc WHERE kod_miejsc = ANY(CAST(:0 AS text[])))sql", Variant(codes));
    const QSet<QString> known(stored.begin(), stored.end());
    // Changes the key field in the batch itself, so the section is written under the shorter code.
    // With no row for 0123456 the record becomes 123456; with one it stays 0123456. The condition
    // must match that of the first loop, or a code never looked up would count as unknown.
    for (PackageRecord& record : batch)
        if (const QString code = record.Text(1, 7); code.size() == 7 && code.startsWith(u'0') && !known.contains(code))
            record.SetText(1, code.mid(1));
}

Variant TextOrNull(const QString& text)
{
    // A missing field must reach SQL as NULL: the queries below tell a missing REGON or licence
    // number by IS NULL, not by an empty text.
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

/// Every provider record, whatever its operation, keeps its institution: the one of its REGON, or with no REGON the
/// one already linked to its code, else a new one of type SWD; and the link between them.
void KeepInstitutions(const std::vector<PackageRecord>& batch)
{
    // Pointers into the batch, valid as long as the batch is neither resized nor destroyed. A
    // record with neither REGON nor provider code cannot be identified and is left out.
    std::vector<const PackageRecord*> records;
    for (const PackageRecord& record : batch)
        if (!record.Text(20, 20).isEmpty() || !record.Text(1, 16).isEmpty())
            records.push_back(&record);
    if (records.empty())
        return;
    Variant::List regons, codes;
    for (const PackageRecord* record : records) {
        // Both lists get one entry per record, NULL included, so that unnest pairs them by
        // position.
        regons.push_back(TextOrNull(record->Text(20, 20)));
        codes.push_back(TextOrNull(record->Text(1, 16)));
    }
    // An empty REGON matches nothing: it would take whichever institution has none. Without one, the institution
    // is known by its link to the provider, and there is none to keep (-1) when the provider is not stored.
    std::vector<int> found = db::Column<int>(
        R"sql(SELECT COALESCE((SELECT min(i.id_inst) FROM instytucja i WHERE u.regon IS NOT NULL AND i.regon = u.regon),
                              (SELECT min(l.id_inst) FROM rum_swiadcz_inst l
                                WHERE u.regon IS NULL AND l.kod_swiadcz = u.kod),
                              CASE WHEN u.regon IS NULL AND NOT EXISTS (SELECT 1 FROM rum_swiadczeniodaw s
                                                                         WHERE s.kod_swiadcz = u.kod)
                                   THEN -1 ELSE 0 END)
                FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[])) WITH ORDINALITY AS u(regon, kod, n)
               ORDER BY u.n)sql",
        Variant(regons), Variant(codes));

    // One institution per REGON (or per code without one); the last record of it gives its data.
    std::map<QString, size_t> identities;
    // `ids` and `last` have one entry per institution, and `identityOf` one per record, giving the
    // index of its institution. An id of 0 marks an institution still to be created.
    std::vector<int> ids;
    std::vector<const PackageRecord*> last;
    std::vector<size_t> identityOf;
    // The record is set to null wherever its answer is -1, so the two erasures remove the same
    // positions and `found` stays aligned with `records`.
    for (size_t at = 0; at < found.size(); ++at)
        if (found[at] < 0)
            records[at] = nullptr;
    std::erase(found, -1);
    std::erase(records, nullptr);
    for (size_t at = 0; at < records.size(); ++at) {
        const QString regon = records[at]->Text(20, 20);
        // The prefix keeps a provider code from being taken for a REGON with the same characters:
        // code 123 becomes K123 and REGON 123 becomes R123.
        const QString identity = regon.isEmpty() ? "K" + records[at]->Text(1, 16) : "R" + regon;
        // The index offered is that of the slot about to be added. When the identity is already
        // there, emplace changes nothing and `place` gives the earlier slot.
        const auto [place, added] = identities.emplace(identity, ids.size());
        if (added) {
            ids.push_back(found[at]);
            last.push_back(records[at]);
        } else {
            last[place->second] = records[at];
            // An id already found is not replaced by the answer for a later record; just a 0 is.
            ids[place->second] = ids[place->second] != 0 ? ids[place->second] : found[at];
        }
        identityOf.push_back(place->second);
    }
    // As many ids are asked for as there are zeros, so the loop below uses up exactly the ids
    // requested.
    const std::vector<int> fresh = package_sql::NewIds(static_cast<int>(std::ranges::count(ids, 0)));
    // Remembered apart, since once the new id is filled in, a zero no longer tells an insert from
    // an update.
    std::vector<bool> isNew(ids.size());
    for (size_t at = 0, next = 0; at < ids.size(); ++at)
        if (ids[at] == 0) {
            ids[at] = fresh[next++];
            isNew[at] = true;
        }

    // One list per column, because the statements take whole columns as arrays and rebuild the
    // rows with unnest.
    std::vector<Variant::List> inserted(9), updated(9);
    Variant::List allIds;
    for (size_t at = 0; at < ids.size(); ++at) {
        const PackageRecord& record = *last[at];
        // Trimming drops the joining space when the street or the house number is missing. With
        // both missing the text is empty and is stored as NULL.
        const QString street = (record.Text(14, 30) + ' ' + record.Text(15, 4)).trimmed();
        // The order is that of parameters :0 to :8 in both statements below; a change here must be
        // made in both.
        const Variant values[] = {ids[at],
                                  "SWD",
                                  TextOrNull(record.Text(3, 128)),
                                  TextOrNull(record.Text(19, 15)),
                                  TextOrNull(record.Text(20, 20)),
                                  TextOrNull(record.Text(13, 30)),
                                  TextOrNull(record.Text(17, 6)),
                                  TextOrNull(street),
                                  TextOrNull(record.Text(21, 20))};
        for (size_t column = 0; column < 9; ++column)
            (isNew[at] ? inserted : updated)[column].push_back(values[column]);
        // Holds new and found institutions alike. It is a separate list because `run` moves the
        // column lists away.
        allIds.push_back(ids[at]);
    }
    // The first column stands for all, as they are of equal length; if it is empty the statement
    // is not run. The lists are moved into the parameters and must not be used afterwards.
    const auto run = [](const char* sql, std::vector<Variant::List>& columns) {
        if (columns.front().empty())
            return;
        db::Statement statement;
        statement.text = sql;
        for (Variant::List& column : columns)
            statement.params.Add(Variant(std::move(column)));
        db::Run(statement);
    };
    run(R"sql(INSERT INTO instytucja (id_inst, t_inst, nazwa, nip, regon, adr_miejsc, adr_kod_poczt, adr_ulica_nr, ofic_tel)
              SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[]), CAST(:2 AS text[]), CAST(:3 AS text[]),
                                   CAST(:4 AS text[]), CAST(:5 AS text[]), CAST(:6 AS text[]), CAST(:7 AS text[]),
                                   CAST(:8 AS text[])))sql",
        inserted);
    // The row comparison leaves an unchanged institution without a write. IS DISTINCT FROM also
    // treats two NULLs as equal, where <> would give NULL and miss a change from or to NULL.
    run(R"sql(UPDATE instytucja i
                 SET t_inst = u.t_inst, nazwa = u.nazwa, nip = u.nip, regon = u.regon, adr_miejsc = u.adr_miejsc,
                     adr_kod_poczt = u.adr_kod_poczt, adr_ulica_nr = u.adr_ulica_nr, ofic_tel = u.ofic_tel
                FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[]), CAST(:2 AS text[]), CAST(:3 AS text[]),
                            CAST(:4 AS text[]), CAST(:5 AS text[]), CAST(:6 AS text[]), CAST(:7 AS text[]),
                            CAST(:8 AS text[]))
                  AS u(id_inst, t_inst, nazwa, nip, regon, adr_miejsc, adr_kod_poczt, adr_ulica_nr, ofic_tel)
               WHERE i.id_inst = u.id_inst
                 AND (i.t_inst, i.nazwa, i.nip, i.regon, i.adr_miejsc, i.adr_kod_poczt, i.adr_ulica_nr, i.ofic_tel)
                     IS DISTINCT FROM (u.t_inst, u.nazwa, u.nip, u.regon, u.adr_miejsc, u.adr_kod_poczt,
                                       u.adr_ulica_nr, u.ofic_tel))sql",
        updated);
    // Found institutions are included, so one that was stored with other types gains SWD as well,
    // marked as not the default.
    db::Execute(R"sql(INSERT INTO typy_inst (id_inst, kod_typu, czy_domyslny)
                      SELECT u.id, 'SWD', '0' FROM unnest(CAST(:0 AS integer[])) AS u(id)
                       WHERE NOT EXISTS (SELECT 1 FROM typy_inst t WHERE t.id_inst = u.id AND t.kod_typu = 'SWD'))sql",
                Variant(allIds));

    // The link needs the provider's row: a record of another operation may name a provider that is not stored.
    Variant::List linkIds, linkCodes;
    // Goes over the records, not the institutions: when two provider codes share a REGON, both are
    // linked to the one institution. The ids must be final by now.
    for (size_t at = 0; at < records.size(); ++at)
        if (!records[at]->Text(1, 16).isEmpty()) {
            linkIds.push_back(ids[identityOf[at]]);
            linkCodes.push_back(records[at]->Text(1, 16));
        }
    if (!linkIds.empty())
        db::Execute(R"sql(INSERT INTO rum_swiadcz_inst (id_inst, kod_swiadcz)
                          SELECT DISTINCT u.id, u.kod FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[])) AS u(id, kod)
                           WHERE EXISTS (SELECT 1 FROM rum_swiadczeniodaw s WHERE s.kod_swiadcz = u.kod)
                             AND NOT EXISTS (SELECT 1 FROM rum_swiadcz_inst l
                                              WHERE l.id_inst = u.id AND l.kod_swiadcz = u.kod))sql",
                    Variant(linkIds), Variant(linkCodes));
}

bool IsWrittenStaff(const PackageRecord& record)
{
    // The four fields are the ones required by section 8 in Sections. The two lists must agree, or
    // a doctor could be kept for a staff record that is not written.
    const QChar operation = record.Operation();
    return (operation == u'M' || operation == u'D') && !record.Text(1, 8).isEmpty() && !record.Text(2, 5).isEmpty() &&
           !record.Text(3, 11).isEmpty() && !record.Text(4, 28).isEmpty();
}

/// Each staff member written is a doctor of the register: the one of the PESEL or of the licence number (never of
/// an empty one), else a new one; and the link between them.
void KeepDoctors(const std::vector<PackageRecord>& batch)
{
    // Pointers into the batch, which must stay unchanged while they are in use.
    std::vector<const PackageRecord*> records;
    for (const PackageRecord& record : batch)
        if (IsWrittenStaff(record))
            records.push_back(&record);
    if (records.empty())
        return;
    Variant::List pesels, licences;
    for (const PackageRecord* record : records) {
        // The PESEL is present in each record that passed IsWrittenStaff; the licence number may
        // be missing and then goes as NULL.
        pesels.push_back(record->Text(3, 11));
        licences.push_back(TextOrNull(record->Text(9, 10)));
    }
    // LEAST in PostgreSQL ignores NULLs, so one match is enough. If the PESEL leads to doctor 12
    // and the licence number to doctor 7, the answer is 7; with no match it is 0. The order by
    // position keeps the answers in line with `records`.
    const std::vector<int> found = db::Column<int>(
        R"sql(SELECT COALESCE(LEAST((SELECT min(l.id_lekarza) FROM lekarz l WHERE l.pesel = u.pesel),
                                    (SELECT min(l.id_lekarza) FROM lekarz l
                                      WHERE u.prawo IS NOT NULL AND l.nr_prawa_zawodu = u.prawo)), 0)
                FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[])) WITH ORDINALITY AS u(pesel, prawo, n)
               ORDER BY u.n)sql",
        Variant(pesels), Variant(licences));

    // Records of one doctor, found or new: by the id found, else by PESEL or licence number within the batch.
    std::vector<int> ids;
    // `last` runs parallel to `ids`, one entry per doctor, while `doctorOf` has one per record and
    // points into them.
    std::vector<const PackageRecord*> last;
    std::vector<size_t> doctorOf;
    // Doctors already stored are recognised by id alone; the two maps by text serve the new ones,
    // which have no id yet.
    std::map<int, size_t> byId;
    std::map<QString, size_t> byPesel, byLicence;
    for (size_t at = 0; at < records.size(); ++at) {
        const QString pesel = records[at]->Text(3, 11), licence = records[at]->Text(9, 10);
        std::optional<size_t> doctor;
        // A stored doctor met for the first time leaves `doctor` unset and gets a slot below. It
        // does not go on to the text maps, which would mix it with a new doctor.
        if (found[at] != 0) {
            if (const auto known = byId.find(found[at]); known != byId.end())
                doctor = known->second;
        } else if (const auto known = byPesel.find(pesel); known != byPesel.end()) {
            doctor = known->second;
        } else if (const auto same = byLicence.find(licence); !licence.isEmpty() && same != byLicence.end()) {
            doctor = same->second;
        }
        if (!doctor) {
            // Taken before the push, so it is the index of the slot being added.
            doctor = ids.size();
            ids.push_back(found[at]);
            last.push_back(records[at]);
            if (found[at] != 0)
                byId[found[at]] = *doctor;
        }
        // The last record of a doctor in the batch gives the data written.
        last[*doctor] = records[at];
        // Done for each record of a new doctor, not just the first, so that matches can chain.
        // Records with PESEL and licence P1/L1, P2/L1 and P2/L2 become one doctor: the second
        // matches by L1 and adds P2, the third matches by P2.
        if (ids[*doctor] == 0) {
            byPesel[pesel] = *doctor;
            if (!licence.isEmpty())
                byLicence[licence] = *doctor;
        }
        doctorOf.push_back(*doctor);
    }
    // The zeros left in `ids` are the doctors to create, and the loop below takes one new id for
    // each.
    const std::vector<int> fresh = package_sql::NewIds(static_cast<int>(std::ranges::count(ids, 0)));
    std::vector<Variant::List> inserted(6), updated(6);
    for (size_t at = 0, next = 0; at < ids.size(); ++at) {
        // Must be read before the id is filled in on the next lines.
        const bool isNew = ids[at] == 0;
        if (isNew)
            ids[at] = fresh[next++];
        const PackageRecord& record = *last[at];
        // The register holds a first name for every doctor.
        const Variant values[] = {record.Text(3, 11),          record.Text(4, 28),
                                  Variant(record.Text(5, 24)), TextOrNull(record.Text(9, 10)),
                                  record.Status(10),           ids[at]};
        for (size_t column = 0; column < 6; ++column)
            (isNew ? inserted : updated)[column].push_back(values[column]);
    }
    // Works as its namesake in KeepInstitutions: no statement for an empty set, and the column
    // lists are emptied by the move.
    const auto run = [](const char* sql, std::vector<Variant::List>& columns) {
        if (columns.front().empty())
            return;
        db::Statement statement;
        statement.text = sql;
        for (Variant::List& column : columns)
            statement.params.Add(Variant(std::move(column)));
        db::Run(statement);
    };
    run(R"sql(INSERT INTO lekarz (pesel, nazwisko, imie, nr_prawa_zawodu, czy_aktualny, id_lekarza)
              SELECT u.pesel, u.nazwisko, COALESCE(u.imie, ''), u.prawo, u.aktualny, u.id
                FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[]), CAST(:2 AS text[]), CAST(:3 AS text[]),
                            CAST(:4 AS text[]), CAST(:5 AS integer[])) AS u(pesel, nazwisko, imie, prawo, aktualny, id))sql",
        inserted);
    // The comparison uses the same COALESCE as the assignment. Without it a doctor with no first
    // name, stored as an empty text, would differ from NULL and be rewritten at each import.
    run(R"sql(UPDATE lekarz l
                 SET pesel = u.pesel, nazwisko = u.nazwisko, imie = COALESCE(u.imie, ''), nr_prawa_zawodu = u.prawo,
                     czy_aktualny = u.aktualny
                FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[]), CAST(:2 AS text[]), CAST(:3 AS text[]),
                            CAST(:4 AS text[]), CAST(:5 AS integer[])) AS u(pesel, nazwisko, imie, prawo, aktualny, id)
               WHERE l.id_lekarza = u.id
                 AND (l.pesel, l.nazwisko, l.imie, l.nr_prawa_zawodu, l.czy_aktualny)
                     IS DISTINCT FROM (u.pesel, u.nazwisko, COALESCE(u.imie, ''), u.prawo, u.aktualny))sql",
        updated);
    // One pair per record, so several staff numbers of one doctor all lead to the same id. This
    // has to follow the loop that fills in the new ids.
    Variant::List linkStaff, linkIds;
    for (size_t at = 0; at < records.size(); ++at) {
        linkStaff.push_back(records[at]->Text(1, 8));
        linkIds.push_back(ids[doctorOf[at]]);
    }
    // DISTINCT removes pairs repeated in the batch and NOT EXISTS those already stored. Existing
    // links of a staff number to another doctor are left in place.
    db::Execute(R"sql(INSERT INTO rum_pers_lekarz (nr_pers_rum, id_lekarza)
                      SELECT DISTINCT u.nr, u.id FROM unnest(CAST(:0 AS text[]), CAST(:1 AS integer[])) AS u(nr, id)
                       WHERE NOT EXISTS (SELECT 1 FROM rum_pers_lekarz p WHERE p.nr_pers_rum = u.nr AND p.id_lekarza = u.id))sql",
                Variant(linkStaff), Variant(linkIds));
}

std::vector<SectionMapping> Sections(int main)
{
    // Sections are mapped for main version 3 alone; any other gets an empty list.
    if (main != 3)
        return {};
    // The numbers in Field, Status, StatusDate and `required` are positions within a record. The
    // hooks read the same records by the same positions, so a change of layout concerns both: the
    // REGON, for instance, is field 20 here and in KeepInstitutions.
    return {
        {
            .section = 3,
            .table = "teryt",
            .columns = {{"kod", Field(1, 7), ColumnUse::Key},
                        {"nazwa", Field(3, 50)},
                        {"rodzaj", Constant("G")},
                        {"dt_od", StatusDate(5), ColumnUse::InsertOnly},
                        // A new unit is open; an update closes it on the record's date when its status is N.
                        {"dt_do", Constant(QDate(2100, 1, 1)), ColumnUse::Written, nullptr,
                         "COALESCE(CAST(f.dt_zamkniecia AS date), DATE '2100-01-01')"},
                        {"dt_zamkniecia",
                         [](const PackageRecord& record) {
                             // With any other status this is NULL, and the expression for `dt_do`
                             // falls back to 2100-01-01. An update therefore reopens a unit that
                             // was closed before.
                             return record.Status(4) == u"N" ? Variant(record.StatusDate(5).date()) : Variant::Null();
                         },
                         ColumnUse::Source},
                        {"x_nazwa", Field(3, 50)},
                        {"x_rodzaj",
                         [](const PackageRecord& record) { return Variant(GetGminaKindName(record.Text(1, 7))); }}},
            .required = {1, 2, 3},
            .closing = "CLUSTER teryt USING teryt_xnazwa",
        },
        {
            .section = 4,
            .table = "miejscowosc",
            .columns = {{"kod_miejsc", Field(1, 7), ColumnUse::Key},
                        {"kod_gminy", Field(2, 7)},
                        {"nazwa", Field(3, 50)},
                        {"status_akt", Status(4)}},
            .required = {1, 2, 3},
            .prepare = ShortenLocalityCodes,
            .closing = "CLUSTER miejscowosc USING miejsco_nazwa",
        },
        {
            .section = 6,
            .table = "rum_swiadczeniodaw",
            // Which field holds the e-mail address is not known: the column is left as it is.
            .columns = {{"kod_swiadcz", Field(1, 16), ColumnUse::Key},
                        {"skrot", Field(2, 32)},
                        {"nazwa_swiadcz", Field(3, 128)},
                        {"kod_platnika", Field(5, 5)},
                        {"nr_biura_rum", Field(6, 4)},
                        {"bank", Field(7, 64)},
                        {"nr_konta", Field(8, 64)},
                        {"nazwa_konta", Field(9, 100)},
                        {"kod_res", Field(10, 8)},
                        {"kod_gminy", Field(11, 7)},
                        {"kod_miasta", Field(12, 7)},
                        {"miasto", Field(13, 30)},
                        {"ulica", Field(14, 30)},
                        {"nr_domu", Field(15, 4)},
                        {"nr_lokalu", Field(16, 4)},
                        {"kod_poczt", Field(17, 6)},
                        {"poczta", Field(18, 30)},
                        {"nip", Field(19, 15)},
                        {"regon", Field(20, 20)},
                        {"telefon", Field(21, 20)},
                        {"status_akt", Status(24)},
                        {"data_mod", StatusDate(25)}},
            .required = {1, 3, 5},
            .follow = KeepInstitutions,
        },
        {
            .section = 8,
            .table = "rum_personel",
            .columns = {{"nr_pers_rum", Field(1, 8), ColumnUse::Key},
                        {"kod_platnika", Field(2, 5)},
                        {"pesel", Field(3, 11)},
                        {"nazwisko", Field(4, 28)},
                        {"imiona", Field(5, 24)},
                        {"imie2", Field(6, 24)},
                        {"data_ur", DotDate(7)},
                        {"telefon_s", Field(8, 40)},
                        {"nr_prawa", Field(9, 10)},
                        {"status_akt", Status(10)},
                        {"data_mod", StatusDate(11)}},
            .required = {1, 2, 3, 4},
            .follow = KeepDoctors,
        },
        {
            .section = 10,
            .table = "kod_choroby",
            .columns = {{"klasyf_ch", Constant("ICD10"), ColumnUse::Key},
                        {"kod_ch", Field(1, 6), ColumnUse::Key},
                        {"nazwa", Field(2, 250)},
                        {"czy_zasadniczy", Constant("1")},
                        {"czy_wlasciwy", Constant("1")}},
            .required = {1, 2},
        },
    };
}

PackageDescription TRN_ImportSl_FTP_Sl2()
{
    // The kind must be the same text as in the registration below.
    return {
        .kind = "RUMKAT_SL2",
        .leastFields = [](int main, int) -> std::optional<std::vector<int>> {
            // Lengths are given for this version too, although Sections maps nothing for it.
            if (main == 2)
                return std::vector{1, 9, 8};
            if (main == 3)
                return std::vector{1, 13, 6, 6, 6, 13, 26, 17, 12, 5, 16, 8,  7,  8, 7, 19, 7, 11,
                                   8, 6,  8, 6, 8, 10, 8,  7,  8,  6, 8,  10, 13, 3, 7, 6,  6};
            // For other main versions no minimum is given.
            return std::nullopt;
        },
        .leastSections = 3,
        .sections = [](int main, int) { return Sections(main); },
    };
}

// Registration happens through the construction of this namespace-scope object, with no call
// needed elsewhere in this source file. The factory builds a new import, with its own description,
// at each call.
const PackageKindRegistration kind{"RUMKAT_SL2",
                                   [] { return std::make_unique<SectionPackageImport>(TRN_ImportSl_FTP_Sl2()); }};

} // namespace
