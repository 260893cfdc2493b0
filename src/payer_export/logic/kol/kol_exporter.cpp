/*
 * Writes the patients and then the waiting queues of the KOL message. WritePrologue fills reasons_
 * and writes the patients; WriteUnit then writes one queue, passing its rows of the batch "wpisy"
 * to WriteOczekujacy, which adds the removal and the planned dates from the batch "historia".
 * Errors travel upwards as text: the nested Within calls append to the string handed to them, and
 * an empty string means success. The prologue has to run before the units, because without
 * reasons_ a removal would find no payer's code. Version 1.04 replaces only WriteSkreslenie, which
 * is virtual for that purpose.
 */
#include "payer_export/logic/kol/kol_exporter.h"

#include "data/db.h"
#include "payer_export/logic/kol/kol_selection.h"
#include "payer_export/logic/liocz/liocz_exporter.h"

namespace {

// Cuts the text after ten characters: "2008-04-15 10:30:00" gives "2008-04-15". An empty moment
// stays empty, so a required date is still noticed as missing.
QString DateOf(const QString& moment)
{
    return moment.left(10);
}

// Characters 11 to 18 hold the time: "2008-04-15 10:30:00" gives "10:30:00". A shorter text, such
// as a bare date or an empty value, gives midnight, so the result is not empty even where the date
// is.
QString TimeOf(const QString& moment)
{
    return moment.size() >= 19 ? moment.mid(11, 8) : QString("00:00:00");
}

/// The patient's identification: the PESEL, else the passport.
std::pair<QString, QString> Identification(const RowRef& row)
{
    if (!row["pesel"].isEmpty())
        return {"P", row["pesel"]};
    if (!row["nr_paszport"].isEmpty())
        return {"T", row["nr_paszport"]};
    // With neither number the identifier stays null, and the element table requires it, so the
    // person is reported. This matters for the patients, whose query does not ask for a number;
    // the read of the entries skips those where both are null.
    return {"P", {}};
}

QString PatientErrors(const RowRef& row, const QString& errors)
{
    return "Pacjent: " + row["imiona"] + " " + row["nazwisko"] + " PESEL:" + row["pesel"] + kCrLf + errors + kCrLf;
}

} // namespace

TEksportKOL::TEksportKOL(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

QString TEksportKOL::WritePrologue()
{
    reasons_ = TEksportLIOCZ_base::RemovalCodes();
    // DISTINCT is needed because the shared selection joins patients to entries: a patient waiting
    // in three queues would otherwise come back three times. The country falls back to PL when the
    // territorial code leads to none.
    db::Statement selection(QString(R"frag(
        SELECT DISTINCT p.id_pac, p.pesel, p.nr_paszport, p.imiona, p.imie_1, p.imie_2, p.nazwisko, p.kod_poczt,
               p.kod_teryt, p.miasto, p.ulica, p.nr_domu, p.nr_lokalu, p.telefon, p.email,
               coalesce((SELECT r.nazwa FROM teryt t JOIN rum_sl_kraje r ON r.kod_kraju = t.kraj
                          WHERE t.kod = p.kod_teryt), 'PL') AS kraj)frag") +
                            kol::kSelected + R"frag(
         ORDER BY p.id_pac)frag");
    // The shared selection refers to :proc, so the patients have to be read with the same
    // parameters as the queues, or the two lists would not match.
    selection.params = ReadParameters();
    const db::Result patients = db::Run(selection);
    const RowSet rows(patients, "id_pac");
    bool failed = false;
    QString unused;
    Within("pacjenci", {}, unused, [&] {
        // The loop goes on after a faulty patient, so one run reports them all. The failure is
        // remembered, and the text returned at the end stops the export.
        for (int row = 0; row < rows.Count(); ++row) {
            QString errors;
            try {
                errors = WritePacjent(RowRef(rows, row));
            } catch (const std::exception& error) {
                errors = "[Błąd] " + ErrorText(error) + kCrLf;
            }
            if (!errors.isEmpty()) {
                Report(ProgressKind::Error, errors);
                failed = true;
            }
        }
    });
    return failed ? QString("Eksport przerwany z powodu błędów w liście pacjentów.") : QString();
}

QString TEksportKOL::WritePacjent(const RowRef& patient)
{
    const auto [kind, id] = Identification(patient);
    QString errors;
    Within("pacjent", {{"rodz-ident", kind}, {"identyfikator", id}}, errors, [&] {
        Within("dane-osob",
               {{"imie", patient["imie_1"]}, {"imie2", patient["imie_2"]}, {"nazwisko", patient["nazwisko"]}}, errors);
        // The postal code goes out without its dash, "00-950" as "00950". The country is passed in
        // all versions, but only the address element from 1.03 on declares it.
        Within("adres",
               {{"kraj", patient["kraj"]},
                {"kod-pocztowy", patient["kod_poczt"].remove(u'-')},
                {"kod-teryt", patient["kod_teryt"]},
                {"miejscowosc", patient["miasto"]},
                {"ulica", patient["ulica"]},
                {"nr-domu", patient["nr_domu"]},
                {"nr-lok", patient["nr_lokalu"]}},
               errors);
        if (!patient["telefon"].isEmpty() || !patient["email"].isEmpty())
            Within("kontakt", {{"telefon", patient["telefon"]}, {"email", patient["email"]}}, errors);
    });
    return errors.isEmpty() ? errors : PatientErrors(patient, errors);
}

QString TEksportKOL::WriteUnit(int unit)
{
    const RowRef queue = UnitRow(unit);
    const RowSet& entries = Batch("wpisy");
    QString errors;
    Within("dane-kolejki",
           {{"typ", "W"},
            {"kod-proc", queue["kod_proc"]},
            {"kod-miejsca", queue["kod_tech_komor_new"]},
            {"nazwa-miejsca", queue["nazwa_miejsca"]},
            {"data-oceny", queue["data_oceny"]},
            {"aktualnosc", "T"}},
           errors, [&] {
               for (const int row : RowsOf("wpisy", unit)) {
                   // An entry that could not be written fails its queue: its elements would stay open in the file.
                   try {
                       errors += WriteOczekujacy(RowRef(entries, row));
                   } catch (const std::exception& error) {
                       errors += "[Błąd] " + ErrorText(error) + kCrLf;
                   }
               }
           });
    return errors;
}

QString TEksportKOL::UnitErrors(int unit, const QString& errors) const
{
    const RowRef queue = UnitRow(unit);
    return "Id. tech. kolejki: " + queue["id_kolejki"] + " Nazwa kolejki: " + queue["nazwa"] + kCrLf +
           "Identyfikator komórki organizacyjnej: " + queue["kod_tech_komor_new"] +
           " Kod procedury medycznej lub świadczenia wysokospecjalizowanego: " + queue["kod_proc"] + kCrLf + kCrLf +
           errors + kCrLf;
}

QString TEksportKOL::WriteOczekujacy(const RowRef& entry)
{
    const auto [kind, id] = Identification(entry);
    const RowSet& history = Batch("historia");
    QString errors;
    Within("oczekujacy",
           {{"rodz-ident", kind},
            {"identyfikator", id},
            {"nr-na-liscie", entry["kol_nr_poz"]},
            {"data-zapisu", DateOf(entry["dt_rozp"])},
            {"czas-zapisu", TimeOf(entry["dt_rozp"])},
            {"rozpoznanie", entry["kod_ch"]}},
           errors, [&] {
               // Zero marks an entry still waiting, which gets no skreslenie. A reason without a
               // payer's code gives an empty code here, and the required powod-skreslenia then
               // refuses it.
               if (entry["powod_dezakt"].toInt() != 0)
                   WriteSkreslenie(entry, reasons_.value(entry["powod_dezakt"]), errors);
               // Each earlier planned date carries the reason and moment of the change before it.
               QString reason = "-";
               QString moment = entry["dt_rozp"];
               // Writes one termin with the reason and moment held at the time of the call, hence
               // the capture by reference. An entry whose date was not changed gets a single
               // termin with "-" and its joining moment. After one change from 10 to 24 April,
               // made on 2 April, the first termin has 10 April with "-" and the joining moment,
               // the second 24 April with the reason of the change and 2 April.
               const auto termin = [&](const QString& accuracy, const QString& planned) {
                   Within("termin",
                          {{"kategoria-med", entry["kat_medyczna"]},
                           {"dokladnosc-terminu", accuracy},
                           {"planowany-termin", DateOf(planned)},
                           {"powod-zmiany", reason},
                           {"data-zmiany", DateOf(moment)},
                           {"czas-zmiany", TimeOf(moment)}},
                          errors);
               };
               for (const int row : history.Of(entry.Int("id_plan_przyj"))) {
                   const RowRef change(history, row);
                   // The history is keyed by the entry alone, and the batch covers several queues,
                   // so rows from another queue of the same entry can turn up here.
                   if (change["id_kolejki"] != entry["id_kolejki"])
                       continue;
                   termin(change["doklad_plan"], change["data_na"]);
                   reason = change["powod_zmiany"];
                   moment = change["m_modyf"];
               }
               termin("D", entry["data_na"]);
           });
    return errors.isEmpty() ? errors : PatientErrors(entry, errors);
}

void TEksportKOL::WriteSkreslenie(const RowRef& entry, const QString& code, QString& errors)
{
    // The description belongs to the other reason, and a service done needs the day it was done.
    const QString description = code == u"9" ? entry["powod_dezakt_opis"] : QString();
    const QString done = code == u"1" ? DateOf(entry["data_dezakt"]) : QString();
    const ElementSpec& skreslenie = Element("skreslenie");
    // The element table declares both fields optional, since their need depends on the code. The
    // check is therefore made here and its result handed to Within with the element.
    QString refusals;
    if (code == u"9" && description.isEmpty())
        refusals += ElementWriter::Missing(skreslenie, "powod-inne-opis");
    if (code == u"1" && done.isEmpty())
        refusals += ElementWriter::Missing(skreslenie, "data-wyk");
    Within("skreslenie",
           {{"data-skreslenia", DateOf(entry["data_dezakt"])},
            {"powod-skreslenia", code},
            {"powod-inne-opis", description},
            {"data-wyk", done}},
           errors, {}, refusals);
}

TEksportKOL_1_04::TEksportKOL_1_04(int exportId, const ExportFormat& format) : TEksportKOL(exportId, format) {}

void TEksportKOL_1_04::WriteSkreslenie(const RowRef& entry, const QString& code, QString& errors)
{
    const QString done = code == u"1" ? DateOf(entry["data_dezakt"]) : QString();
    const QString refusal =
        code == u"1" && done.isEmpty() ? ElementWriter::Missing(Element("skreslenie"), "data-wyk") : QString();
    Within(
        "skreslenie",
        {{"data-skreslenia", DateOf(entry["data_dezakt"])}, {"powod-skreslenia", code}, {"data-wyk", done}}, errors,
        [&] {
            if (code != u"9")
                return;
            // The payer's code of the other reason, else its description.
            const QString other = entry["powod_dezakt_inny_kod"];
            const QString description = entry["powod_dezakt_opis"];
            QString refusals;
            if (other.trimmed().isEmpty() && description.isEmpty())
                refusals = ElementWriter::Missing(Element("powod-inne"), "powod-inne");
            // One of the two is written, and the code wins: with both filled in, the description
            // is left out. A code of spaces only counts as absent.
            const bool byCode = !other.trimmed().isEmpty();
            Within(
                "powod-inne",
                {{"powod-inne-kod", byCode ? other : QString()}, {"powod-inne-opis", byCode ? QString() : description}},
                errors, {}, refusals);
        },
        refusal);
}
