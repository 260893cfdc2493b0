// Finding the entry's patient, and showing who it is.
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "forms/controls/edits.h"
#include "platform/dataset/row_walk.h"
#include "scheduling/forms/queues/entry_dialog.h"
#include "scheduling/forms/queues/shared_rules.h"

namespace {

// The payer wants the first identifier that the patient has, in this order.
constexpr auto kPatient = R"sql(
    SELECT id_pac, nazwisko, imiona, imie_1, imie_2, plec, telefon, telefon2, ulica, nr_domu, nr_lokalu, kod_poczt, miasto,
           pac_typ_id, pac_id_os
      FROM (VALUES (1)) always_a_row
      LEFT JOIN pacjent p ON p.id_pac = :0
      LEFT JOIN LATERAL (
           SELECT pac_typ_id, pac_id_os
             FROM (VALUES (1, 'P', opiekun_pesel, status_nr_pesel = 'D'),
                          (2, 'R', nr_pac_ue, status_nr_pesel = 'U' AND nr_pac_ue <> ''),
                          (3, 'P', pesel, pesel IS DISTINCT FROM '00000000000'),
                          (4, 'D', nr_dowosob, nr_dowosob <> ''),
                          (5, 'T', nr_paszport, nr_paszport <> ''),
                          (6, 'I', nr_inny_dok, nr_inny_dok <> '')) document (rank, pac_typ_id, pac_id_os, applies)
            WHERE applies ORDER BY rank LIMIT 1) identifier ON p.id_pac IS NOT NULL)sql";

/// Two are enough to know that the text is ambiguous.
std::vector<int> PatientsMatching(QString text)
{
    // Backslash is the escape character of LIKE, so each typed one is doubled to stand for itself.
    // Typed % and _ keep their meaning as wildcards.
    text.replace("\\", "\\\\");
    // front() needs at least one character, which PatientNamed() ensures by returning early on
    // empty text. A leading digit makes the whole text a PESEL prefix.
    if (text.front().isDigit())
        return db::Column<int>(R"sql(SELECT id_pac FROM pacjent WHERE pesel LIKE :0 LIMIT 2)sql", text + '%');
    // "Kowalski Jan" gives the patterns "Kowalski%" and "Jan%". With "Kowalski" alone the second
    // pattern is just "%", and coalesce lets it match patients without first names as well.
    return db::Column<int>(R"sql(
        SELECT id_pac FROM pacjent WHERE upper(nazwisko) LIKE upper(:0) AND upper(coalesce(imiona, '')) LIKE upper(:1) LIMIT 2)sql",
                           text.section(' ', 0, 0) + '%', text.section(' ', 1).trimmed() + '%');
}

// Only a single match is taken without asking. No match and two matches alike open the dictionary
// for the user to choose, and leaving it without a choice gives null.
Variant PatientNamed(const QString& text)
{
    if (text.isEmpty())
        return Variant::Null();
    if (const std::vector<int> found = PatientsMatching(text); found.size() == 1)
        return found.front();
    const auto chosen = Slu().GetDict(queue_dict::kPatients).ChooseItemAfterError(text);
    return chosen ? chosen->code : Variant::Null();
}

} // namespace

void TfKol_DanePozycjiKolejki::FindPatientByName()
{
    Field("id_pac") = PatientNamed(Field("nazwisko").AsString().trimmed());
}

void TfKol_DanePozycjiKolejki::ChoosePatient()
{
    // Has to be worked out before Refresh(), while the edit can still differ from the field. A
    // difference in letter case alone does not count as retyping.
    const bool retyped = edNazwisko_->text().compare(Field("nazwisko").AsString(), Qt::CaseInsensitive) != 0;
    edNazwisko_->Refresh();
    // When nothing is chosen, the present patient stays only if the name was not retyped, since a
    // new text no longer belongs to that patient.
    if (const auto chosen = Slu().ChooseItem(queue_dict::kPatients, Field("id_pac").AsString()))
        Field("id_pac") = chosen->code;
    else if (retyped)
        Field("id_pac").Clear();
}

void TfKol_DanePozycjiKolejki::LoadPatient()
{
    // The row read below contains id_pac and nazwisko too, so writing it would set off the
    // handlers of both fields again.
    const Suspend quiet(Field("id_pac").onChange, Field("nazwisko").onChange);
    // Row 0 exists even for a null or unknown id: kPatient starts from a one-row VALUES and joins
    // everything to it from the left. Such an id yields nulls, which blank the fields of the
    // previous patient.
    const db::Row patient = db::Rows(kPatient, Field("id_pac"))[0];
    // Fields are matched by name, so a column added to kPatient needs a field of the same name in
    // the entry.
    for (const db::ColumnInfo& column : patient.Columns())
        Field(column.name) = patient[column.name];
}
