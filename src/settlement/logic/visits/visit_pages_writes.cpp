/*
 * Checks procedures entered for a visit and writes its POZ tests, POZ services, ambulance book
 * entries and referral links to the database. The procedure checks touch no data and report the
 * first fault as a message for the user. The writers open no transaction themselves, so a caller
 * whose changes must succeed or fail together has to hold one. Some take a list of visits and
 * repeat one entry for each of them. Ambulance numbers are settled only at the moment of writing
 * and are returned, because the stored number may differ from the typed one.
 */
#include "settlement/logic/visits/visit_pages_writes.h"

#include "data/db.h"
#include "registers/logic/books.h"

namespace VisitCompletion {

int ProcedureMultiplicity(QDate from, QDate to, bool byDays)
{
    // Without counting by days, or with either date missing, the procedure counts once.
    if (!byDays || !from.isValid() || !to.isValid())
        return 1;
    // Both end days count: 3 May to 5 May is 2 days apart and gives 3, and a single day gives 1.
    // An end before the start gives 0 or less, a multiplicity that ProcedureFault refuses.
    return int(from.daysTo(to)) + 1;
}

// The checks run in order and stop at the first fault, so later ones can rely on what earlier ones
// have established.
std::optional<QString> ProcedureFault(const ProcedureCheck& procedure, QDate visitFrom, QDate visitTo)
{
    if (procedure.code.trimmed().isEmpty())
        return "Pole Kod procedury nie może być puste.";
    if (procedure.multiplicity.IsBlank() || procedure.multiplicity.AsInt() <= 0)
        return "Pole Krotność musi być większe od 0.";
    // Measured on the text: 999 passes and 1000 is refused.
    if (procedure.multiplicity.AsString().size() > 3)
        return "Wartośc pola Krotność jest za duża. Wprowadź liczbę max 3 cyfrową.";
    // Times are dropped, so an end earlier in the day than the start is accepted when both fall on
    // the same date.
    const QDate start = procedure.start.date(), end = procedure.end.date();
    // The end is optional and checked only when set. A missing start gets past this comparison,
    // because an invalid QDate sorts before valid ones, and is refused by the next check.
    if (procedure.end.isValid() && end < start)
        return "Data zakończenia procedury nie może być mniejsza od daty wykonania.";
    // Both limits are inclusive: for a visit from 1 to 3 May, 1 May and 3 May are accepted. An
    // invalid visitTo refuses every day.
    const auto inVisit = [&](QDate day) { return day.isValid() && day >= visitFrom && day <= visitTo; };
    if (!inVisit(start))
        return "Pole Data wykonania procedury musi się zawierać w okresie realizacji";
    if (procedure.end.isValid() && !inVisit(end))
        return "Pole Data zakończenia procedury musi się zawierać w okresie realizacji";
    return std::nullopt;
}

// An insert uses the visits and the code, a delete only the old visit and old code. Other kinds of
// update write nothing.
void WritePozTest(UpdateKind kind, const std::vector<int>& visits, const QString& code, const Variant& oldVisit,
                  const QString& oldCode)
{
    if (kind == UpdateKind::Insert) {
        if (!visits.empty())
            db::Execute(R"sql(
                INSERT INTO opieka_badania_poz (id_opi, kod_badania)
                SELECT visit, :1 FROM unnest(CAST(string_to_array(:0, ',') AS integer[])) AS visit)sql",
                        [&] {
                            // Visits 4 and 9 become "4,9", which the statement unpacks into two
                            // rows. The list is bound first because it is :0, although :1 stands
                            // earlier in the SQL.
                            QStringList ids;
                            for (const int visit : visits)
                                ids << QString::number(visit);
                            return ids.join(',');
                        }(),
                        code);
    } else if (kind == UpdateKind::Delete)
        db::Execute(R"sql(DELETE FROM opieka_badania_poz WHERE id_opi = :0 AND kod_badania = :1)sql", oldVisit,
                    oldCode);
}

void WritePozService(const PozServiceChange& change, const std::vector<int>& visits)
{
    for (const int visit : visits) {
        // A changed tick inserts or deletes the row, and the insert already carries the
        // multiplicity. Only when the tick is unchanged is a new multiplicity written by an
        // update.
        if (change.done != change.oldDone) {
            if (change.done == 1)
                db::Execute(R"sql(
                    INSERT INTO dane_dod_poz (id_opi, krotnosc, r_swiadcz_poz, gr_swiadcz_poz) VALUES (:0, :1, :2, :3))sql",
                            visit, change.multiplicity, change.code, change.type);
            else
                db::Execute(R"sql(
                    DELETE FROM dane_dod_poz WHERE id_opi = :0 AND r_swiadcz_poz = :1 AND gr_swiadcz_poz = :2)sql",
                            visit, change.code, change.type);
        } else if (!(change.multiplicity == change.oldMultiplicity))
            db::Execute(R"sql(
                UPDATE dane_dod_poz SET krotnosc = :0 WHERE id_opi = :1 AND r_swiadcz_poz = :2 AND gr_swiadcz_poz = :3)sql",
                        change.multiplicity, visit, change.code, change.type);
    }
}

int AmbulanceNumberToStore(const AmbulanceEntry& entry)
{
    const int typed = entry.number.AsInt();
    // An entry keeping its number must skip the check, as its own row already uses it. With 12
    // stored, typing 12 keeps 12; typing 15 when 15 is taken gives the book's next number. If no
    // book is chosen, the typed number stands.
    const bool changed = entry.storedNumber.IsBlank() || entry.storedNumber.AsInt() != typed;
    // Another entry with the number would make it twice in the book.
    if (changed && !entry.book.isEmpty() && TKsiega::IsNumberUsed(entry.year, typed, entry.book))
        return TKsiega::GetNextNumber(entry.book, entry.year);
    return typed;
}

namespace {

// A name that the entry does not carry gives null, which the statements below then write to the
// column.
Variant Column(const AmbulanceEntry& entry, const char* name)
{
    for (const auto& [column, value] : entry.columns)
        if (column == name)
            return value;
    return Variant::Null();
}

} // namespace

std::vector<int> InsertAmbulanceEntries(const AmbulanceEntry& entry, const std::vector<int>& visits)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < visits.size(); ++i) {
        // Only the first visit can take the typed number, since one number must not stand twice in
        // a book. For visits 4 and 9 with a free 15 typed, visit 4 gets 15 and visit 9 gets the
        // next number, requested only after the row of visit 4 has been inserted.
        const int number = i == 0 ? AmbulanceNumberToStore(entry) : TKsiega::GetNextNumber(entry.book, entry.year);
        const auto c = [&](const char* name) { return Column(entry, name); };
        // The first column comes from the sequence and ks_rat_nr_rozsz is the constant -1, so
        // neither takes a placeholder. When adding a column, keep the arguments in placeholder
        // order.
        db::Execute(R"sql(
            INSERT INTO ksiega_rat_med (id_ks_rat_med, id_opi, idk_ks_rat, ks_rat_rok, ks_rat_nr, ks_rat_nr_rozsz,
                                        rat_przycz_wyjazdu, rat_miejsce_zdarz, rat_nr_powiadomienia, rat_kod_zespolu,
                                        rat_dt_powiadomienia, rat_dt_wyjazdu, rat_dt_przekaz_dysp, rat_dt_przybycia,
                                        rat_dt_zakoncz, rat_przyjecie, rat_zgon, czy_powyzej_10_tys, rat_nr_ksiegi,
                                        miasto, rat_tryb_zakoncz, rat_dt_przekaz_opieki, rat_personel_1,
                                        rat_personel_2, rat_personel_3)
            VALUES (nextval('ks_rat_med_seq'), :0, :1, :2, :3, -1, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15,
                    :16, :17, :18, :19, :20, :21, :22))sql",
                    visits[i], entry.book, entry.year, number, c("rat_przycz_wyjazdu"),
                    c("rat_miejsce_zdarz"), c("rat_nr_powiadomienia"), c("rat_kod_zespolu"), c("rat_dt_powiadomienia"),
                    c("rat_dt_wyjazdu"), c("rat_dt_przekaz_dysp"), c("rat_dt_przybycia"), c("rat_dt_zakoncz"),
                    c("rat_przyjecie"), c("rat_zgon"), c("czy_powyzej_10_tys"), c("rat_nr_ksiegi"), c("miasto"),
                    c("rat_tryb_zakoncz"), c("rat_dt_przekaz_opieki"), c("rat_personel_1"), c("rat_personel_2"),
                    c("rat_personel_3"));
        numbers.push_back(number);
    }
    // Element i is the number stored for visits[i].
    return numbers;
}

int UpdateAmbulanceEntry(const AmbulanceEntry& entry, int visit)
{
    const int number = AmbulanceNumberToStore(entry);
    const auto c = [&](const char* name) { return Column(entry, name); };
    // The row is found by its own id and id_opi is among the values set, so an entry can move to
    // another visit. Every listed column is overwritten: one missing from entry.columns becomes
    // NULL. ks_rat_nr_rozsz is left as it was.
    db::Execute(R"sql(
        UPDATE ksiega_rat_med
           SET id_opi = :0, idk_ks_rat = :1, ks_rat_rok = :2, ks_rat_nr = :3, rat_przycz_wyjazdu = :4,
               rat_miejsce_zdarz = :5, rat_nr_powiadomienia = :6, rat_kod_zespolu = :7, rat_dt_powiadomienia = :8,
               rat_dt_wyjazdu = :9, rat_dt_przekaz_dysp = :10, rat_dt_przybycia = :11, rat_dt_zakoncz = :12,
               rat_przyjecie = :13, rat_zgon = :14, czy_powyzej_10_tys = :15, rat_nr_ksiegi = :16, miasto = :17,
               rat_tryb_zakoncz = :18, rat_dt_przekaz_opieki = :19, rat_personel_1 = :20, rat_personel_2 = :21,
               rat_personel_3 = :22
         WHERE id_ks_rat_med = :23)sql",
                visit, entry.book, entry.year, number, c("rat_przycz_wyjazdu"), c("rat_miejsce_zdarz"),
                c("rat_nr_powiadomienia"), c("rat_kod_zespolu"), c("rat_dt_powiadomienia"), c("rat_dt_wyjazdu"),
                c("rat_dt_przekaz_dysp"), c("rat_dt_przybycia"), c("rat_dt_zakoncz"), c("rat_przyjecie"), c("rat_zgon"),
                c("czy_powyzej_10_tys"), c("rat_nr_ksiegi"), c("miasto"), c("rat_tryb_zakoncz"),
                c("rat_dt_przekaz_opieki"), c("rat_personel_1"), c("rat_personel_2"), c("rat_personel_3"), entry.id);
    return number;
}

void DeleteAmbulanceEntry(const Variant& id)
{
    db::Execute(R"sql(DELETE FROM ksiega_rat_med WHERE id_ks_rat_med = :0)sql", id);
}

// Works by visit and not by entry id, so it removes every ambulance entry that the visit has.
void DeleteAmbulanceEntryOfVisit(int visit)
{
    db::Execute(R"sql(DELETE FROM ksiega_rat_med WHERE id_opi = :0)sql", visit);
}

int CountVisitsReferredBy(int visit)
{
    return db::Scalar<int>(R"sql(SELECT count(*) FROM opieka WHERE id_opi_skier = :0)sql", visit);
}

// Clears the same links that CountVisitsReferredBy counts. The referred visits themselves stay.
void DropReferralLinks(int visit)
{
    db::Execute(R"sql(UPDATE opieka SET id_opi_skier = NULL WHERE id_opi_skier = :0)sql", visit);
}

} // namespace VisitCompletion
