/*
 * Carries changes from grid records to the database. Settlement positions are saved through
 * ps_rozliczenia, while bill templates, dental work, procedures and passes are written by direct
 * statements. The questions of whether a position may be changed or deleted are separate functions
 * that the writes here do not call, so a caller asks them first. Visit procedures can be held back
 * in a ProcedureSet and written together by its Write. The last two functions pass the chosen
 * position on as structured data.
 */
#include "settlement/logic/positions/grid_writes.h"

#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/postgres/sql_text.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace TPF_RozlNfz_FunDod {

namespace {

// A value that cannot be converted counts as 0, so callers cannot tell it from a real 0.
int IntOf(const Variant& value)
{
    try {
        return value.AsInt();
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

// The patient does not come from the record's fields, so it is set on the row before the insert.
int InsertPositionFromDataset(Dataset& positions, const Variant& patient)
{
    ps_rozliczenia row(positions);
    row.SetPatient(patient);
    return row.Insert();
}

int UpdatePositionFromDataset(Dataset& positions, const Variant& patient)
{
    ps_rozliczenia row(positions);
    return UpdatePositionFromDataset(row, positions, patient);
}

// Lets a caller use one row object for several records; the row is loaded afresh from the record
// before it is saved.
int UpdatePositionFromDataset(ps_rozliczenia& row, Dataset& positions, const Variant& patient)
{
    row.LoadFromDataSet(positions);
    return UpdateLoadedPosition(row, patient);
}

// Returns the id the position has after saving, which can differ from the one it had before. If
// confirmed position 100 comes out as 205, the dental work noted under 100 is moved to 205.
int UpdateLoadedPosition(ps_rozliczenia& row, const Variant& patient)
{
    row.SetPatient(patient);
    // The id and status must be read before Update, which can change the row's id.
    const int noted = row.Int("id_rozliczenia");
    const QString status = row.Text("status_potw");
    row.Update();
    const int result = row.Int("id_rozliczenia");
    // The tooth-chart work follows a confirmed position to the one that replaced it.
    if (status == u"P" && result != noted)
        PositionSet::Later(db::Statement(
            R"sql(UPDATE diag3_wykon SET id_rozliczenia = :0 WHERE id_rozliczenia = :1)sql", result, noted));
    return result;
}

int DeletePositionFromDataset(Dataset& positions)
{
    ps_rozliczenia row(positions);
    row.Delete();
    return IntOf(positions["id_rozliczenia"].Value());
}

// Loads the position first, so the row to be deleted is complete. The id is returned even when no
// such position was found, so the result does not tell whether anything was deleted.
int DeletePositionById(int position)
{
    ps_rozliczenia row;
    row.SetValue("id_rozliczenia", position);
    if (row.Select())
        row.Delete();
    return position;
}

// Decides from the record alone whether the position may be edited or deleted, going from the
// record's state to the user's barred products. Only the product refusal shows a message; the
// others just return false.
bool CanModifyPosition(Dataset& positions, Purpose purpose, const PositionAnswers& answers)
{
    if (!positions.Active() || positions.IsEmpty())
        return false;
    // A record set lacking one of these fields cannot be judged by the rules below, and the answer
    // is then yes.
    for (const char* field : {"czy_usuniete", "fl_korekta", "status_potw", "nr_generacji", "krotnosc"})
        if (!positions.FindField(field))
            return true;
    const auto value = [&](const char* field) { return positions[field].Value(); };
    try {
        // A negative multiplicity blocks both editing and deleting. One that is not a number is
        // ignored here and the remaining rules decide.
        if (value("krotnosc").HasValue() && value("krotnosc").AsDecimal() < 0)
            return false;
    } catch (const ConversionError&) {
    }
    const bool live = IntOf(value("czy_usuniete")) == 0;
    // A position marked deleted is normally closed. The exception is a correction still in status
    // N without a generation number, and that one may be deleted but not edited.
    const bool unsentCorrection = value("czy_usuniete") == "1" && value("fl_korekta") == "T" &&
                                  value("status_potw") == "N" && value("nr_generacji").IsBlank();
    if (!live && !(purpose == Purpose::Delete && unsentCorrection))
        return false;
    // The product rule applies only when the record set carries the product at all.
    if (positions.FindField("kod_prod") && Rights().Scope().barredProducts.contains(value("kod_prod").AsString())) {
        answers({"Nie posiadasz uprawnień do tego produktu kontraktowego"});
        return false;
    }
    return true;
}

bool IsSentPositionLocked(const QString& status)
{
    // Status W alone does not lock a position; the setting must be on as well.
    return ReadSetting("SYSTEM.BLOKUJ_WYSL_POTW") == u"1" && status == u"W";
}

// The lock is tested before the rights, so no right can override it. After that, status P needs
// the right to delete confirmed positions and any other status the right to enter them.
bool MayDeletePosition(const QString& status, const PositionAnswers& answers)
{
    if (IsSentPositionLocked(status)) {
        answers({"Pozycji w statusie \"Wysłane potwierdzenie\" nie można modyfikować.\r\n"
                 "Pozycja musi być najpierw potwierdzona przez Oddział NFZ.",
                 "Tavrel", Message::Icon::Error});
        return false;
    }
    return Rights().HasRight(status == u"P" ? Right::DeleteConfirmedPositions : Right::EnterPositions, Refusal::Shown);
}

bool ConfirmPositionDelete(const QString& status, const PositionAnswers& answers)
{
    if (!MayDeletePosition(status, answers))
        return false;
    // Status W gets this far only while the lock setting is off; it then gets the same notice
    // about a correction as status P.
    const QString settled = status == u"P" || status == u"W"
                                ? "Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty.\n\r"
                                : "";
    return answers({settled + "Czy na pewno usunąć pozycję rozliczenia?", "Tavrel", Message::Icon::Question,
                    {Answer::Yes, Answer::No}}) == Answer::Yes;
}

// An id of 0 or less stands for no document and is answered without a query. Positions marked
// deleted do not count as use.
bool IsEuDocumentUsed(int document)
{
    return document > 0 && db::Exists(R"sql(
        SELECT 1 FROM ps_rozliczenia WHERE czy_usuniete = '0' AND dok_ue_podst_re = :0)sql",
                                      document);
}

bool IsDecisionUsed(int decision)
{
    // The same rule as for EU documents, applied to the decision's column.
    return decision > 0 && db::Exists(R"sql(
        SELECT 1 FROM ps_rozliczenia WHERE czy_usuniete = '0' AND id_dec = :0)sql",
                                      decision);
}

bool IsEntitlementDocumentUsed(int document)
{
    // Here too, deleted positions leave the document free.
    return document > 0 && db::Exists(R"sql(
        SELECT 1 FROM ps_rozliczenia WHERE czy_usuniete = '0' AND id_dok = :0)sql",
                                      document);
}

// Reaches the patient through the visit, as positions are tied to visits. Unlike IsEuDocumentUsed,
// it also counts positions marked deleted.
bool PatientHasEuDocumentPositions(int patient, int document)
{
    return patient > 0 && document > 0 &&
           db::Exists(R"sql(
        SELECT 1 FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi
         WHERE o.id_pac = :0 AND r.dok_ue_podst_re = :1)sql",
                      patient, document);
}

// Moves live positions from one document to another and returns how many were moved. It runs in
// one transaction, so a failure part way leaves all of them on the old document.
int ReassignEntitlementDocument(int newId, int oldId, DocumentKind kind)
{
    return db::InTransaction([&] {
        std::vector<int> positions;
        if (kind == DocumentKind::EuDocument)
            positions = db::Column<int>(R"sql(
                SELECT id_rozliczenia FROM ps_rozliczenia WHERE czy_usuniete = '0' AND dok_ue_podst_re = :0
                 ORDER BY id_rozliczenia)sql",
                                        oldId);
        else if (kind == DocumentKind::Decision)
            positions = db::Column<int>(R"sql(
                SELECT id_rozliczenia FROM ps_rozliczenia WHERE czy_usuniete = '0' AND id_dec = :0
                 ORDER BY id_rozliczenia)sql",
                                        oldId);
        else
            positions = db::Column<int>(R"sql(
                SELECT id_rozliczenia FROM ps_rozliczenia WHERE czy_usuniete = '0' AND id_dok = :0
                 ORDER BY id_rozliczenia)sql",
                                        oldId);
        // Must name the same column that the queries above searched for this kind, or the
        // positions found would get their new id in the wrong place.
        const char* column = kind == DocumentKind::EuDocument ? "dok_ue_podst_re"
                             : kind == DocumentKind::Decision ? "id_dec"
                                                              : "id_dok";
        for (const int position : positions) {
            // Each position is saved through its own row rather than by one bulk UPDATE, so it
            // goes through the same Update as an edited position. Only the id and the one column
            // are assigned.
            ps_rozliczenia row;
            row.Assign({{"id_rozliczenia", position}, {column, newId}});
            row.Update();
        }
        // Visits follow only when at least one position was moved, and only for decisions and
        // entitlement documents; EU documents change nothing in opieka.
        if (!positions.empty()) {
            if (kind == DocumentKind::Decision)
                db::Execute(R"sql(UPDATE opieka SET id_dec = :0 WHERE id_dec = :1)sql", newId, oldId);
            else if (kind == DocumentKind::EntitlementDocument)
                db::Execute(R"sql(UPDATE opieka SET id_dok_upraw = :0 WHERE id_dok_upraw = :1)sql", newId, oldId);
        }
        return static_cast<int>(positions.size());
    });
}

// Refuses by throwing before anything is written: first if another template corrects this one,
// then if one of its positions has a correction. Otherwise it undoes the settlement and removes
// the template with its bills.
void DeleteBillTemplate(int billTemplate)
{
    if (db::Exists(R"sql(SELECT 1 FROM ps_szablon_rach WHERE id_szablonu_kor = :0)sql", billTemplate))
        throw BillTemplateRefusal("Nie można usunąć szablonu korygowanego");
    if (db::Exists(R"sql(
            SELECT 1 FROM ps_rozliczenia pr JOIN ps_szablon_rach_poz sz ON pr.id_rozliczenia = sz.id_rozliczenia
             WHERE sz.id_szablonu = :0
               AND EXISTS (SELECT 1 FROM ps_rozliczenia pr2 WHERE pr2.id_rozl_kor = pr.id_rozliczenia))sql",
                   billTemplate))
        throw BillTemplateRefusal("Nie można usunąć szablonu, ponieważ na sprawozdaniu dla którego\n\r"
                                  "wygenerowano szablon, istnieją pozycje korygowane.");
    // The order of the statements matters. Reports are found through the settlement year and month
    // of the positions, which the second statement clears, so they have to be opened first. Of
    // reports with correction numbers 0, 1 and 2 only number 2 is opened.
    db::InTransaction([&] {
        // The newest report of every month in which the template's positions were settled opens again.
        db::Execute(R"sql(
            UPDATE ps_sprawozdania s SET status_potw = 'N', data_potw = NULL, data_exp = NULL
              FROM ps_rozliczenia pr, ps_szablon_rach_poz p
             WHERE (p.id_rozliczenia, s.umowa_rok, s.miesiac, s.umowa_nr)
                 = (pr.id_rozliczenia, pr.rok_rozl, pr.miesiac_rozl, pr.umowa_nr)
               AND s.nr_korekty = (SELECT max(s2.nr_korekty) FROM ps_sprawozdania s2
                                    WHERE (s2.umowa_rok, s2.miesiac, s2.umowa_nr) = (s.umowa_rok, s.miesiac, s.umowa_nr))
               AND p.id_szablonu = :0)sql",
                    billTemplate);
        // Still needs the template's list of positions, so that list is deleted further down.
        db::Execute(R"sql(
            UPDATE ps_rozliczenia pr
               SET status_potw = 'Z', status_rozl = '0', miesiac_rozl = NULL, rok_rozl = NULL, nr_korekty = NULL
             WHERE pr.id_rozliczenia IN (SELECT sz.id_rozliczenia FROM ps_szablon_rach_poz sz WHERE sz.id_szablonu = :0))sql",
                    billTemplate);
        // Bill items are found through their bills and must go before them.
        db::Execute(R"sql(
            DELETE FROM ps_rachunek_poz rp
             WHERE rp.id_rachunku IN (SELECT r.id_rachunku FROM ps_rachunek r WHERE r.id_szablonu = :0))sql",
                    billTemplate);
        db::Execute(R"sql(DELETE FROM ps_szablon_rach_wart WHERE id_szablonu = :0)sql", billTemplate);
        db::Execute(R"sql(DELETE FROM ps_rachunek WHERE id_szablonu = :0)sql", billTemplate);
        db::Execute(R"sql(DELETE FROM ps_szablon_rach_poz WHERE id_szablonu = :0)sql", billTemplate);
        // The template itself goes last, when nothing deleted above needs to be found through it
        // any more.
        db::Execute(R"sql(DELETE FROM ps_szablon_rach WHERE id_szablonu = :0)sql", billTemplate);
    });
}

// Removes one piece of dental work, the one with the lowest id, together with its procedure. False
// means the position had none.
bool DeleteDentalWorkOfPosition(int position)
{
    const auto work = db::FirstRow(R"sql(
        SELECT id_wykon, id_proc_wyk_elecz FROM diag3_wykon WHERE id_rozliczenia = :0 ORDER BY id_wykon LIMIT 1)sql",
                                   position);
    if (!work)
        return false;
    // The procedure's id was read along with the work, so it is still at hand here. If it is null,
    // the condition matches no row and nothing is deleted.
    db::Execute(R"sql(DELETE FROM procedury WHERE id_proc = :0)sql", (*work)["id_proc_wyk_elecz"]);
    DeleteDentalWork((*work)["id_wykon"].AsInt());
    return true;
}

void DeleteDentalWork(int work)
{
    // The tooth chart's own elements stay: the chart owns them.
    db::Execute(R"sql(DELETE FROM diag3_wykon_pow WHERE id_wykon = :0)sql", work);
    // The work goes after the rows that carry its id_wykon.
    db::Execute(R"sql(DELETE FROM diag3_wykon WHERE id_wykon = :0)sql", work);
}

// Returns the id of the procedure written or deleted, or 0 when the insert was only queued in a
// ProcedureSet.
int SaveVisitProcedure(Dataset& procedures, UpdateKind kind, int visit, const QDateTime& from, const QDateTime& to)
{
    const auto value = [&](const char* field) { return procedures[field].Value(); };
    // Valid times from the caller take precedence over those in the record. A missing end is
    // stored as null.
    const Variant start = from.isValid() ? Variant(from) : value("dt_wykon");
    const Variant end = to.isValid() ? Variant(to) : value("dt_zakoncz").Or(Variant::Null());
    switch (kind) {
    case UpdateKind::Modify:
        db::Execute(R"sql(
            UPDATE procedury SET kod_proc = :0, klasyf_proc = :1, krotnosc = :2, dt_wykon = :3, dt_zakoncz = :4
             WHERE id_proc = :5)sql",
                    value("kod_proc"), value("klasyf_proc"), value("krotnosc"), start, end, value("id_proc"));
        return IntOf(value("id_proc"));
    case UpdateKind::Insert: {
        // Only a procedure without an id can be queued, because the set leaves the id to the
        // column's default. One that brings its own id is inserted at once, even while a set is
        // open.
        if (value("id_proc").IsBlank() &&
            ProcedureSet::Insert(visit, value("kod_proc"), value("klasyf_proc"), value("krotnosc"), start, end))
            return 0;
        const int id = value("id_proc").IsBlank() ? db::NextId("proc_seq") : IntOf(value("id_proc"));
        db::Execute(R"sql(
            INSERT INTO procedury (id_proc, id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz)
            VALUES (:0, :1, :2, :3, :4, :5, :6))sql",
                    id, visit, value("kod_proc"), value("klasyf_proc"), value("krotnosc"), start, end);
        return id;
    }
    case UpdateKind::Delete:
        db::Execute(R"sql(DELETE FROM procedury WHERE id_proc = :0)sql", value("id_proc"));
        return IntOf(value("id_proc"));
    }
    return 0;
}

namespace {

// The innermost open set, or null when none is open; ProcedureSet::Insert adds to this one.
ProcedureSet* currentProcedures = nullptr;

} // namespace

// Sets can be nested: the new one becomes current and remembers the one before it. They must
// therefore end in the reverse order of their creation.
ProcedureSet::ProcedureSet() : outer_(currentProcedures)
{
    currentProcedures = this;
}

ProcedureSet::~ProcedureSet()
{
    // Hands over to the outer set without writing, so rows not yet passed to Write are lost with
    // this set.
    currentProcedures = outer_;
}

void ProcedureSet::Write()
{
    if (rows_.isEmpty())
        return;
    // Empties the set before the statement runs, so a second Write does not insert the same rows
    // again.
    const QJsonArray rows = std::exchange(rows_, {});
    // The ids come from the column's default, in the order of the rows.
    db::Execute(R"sql(
        INSERT INTO procedury (id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz)
        SELECT id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz
          FROM jsonb_populate_recordset(NULL::procedury, CAST(:0 AS jsonb)) WITH ORDINALITY AS p ORDER BY ordinality)sql",
                QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
}

// Queues the procedure in the current set. False means that no set is open and the caller has to
// insert the row itself.
bool ProcedureSet::Insert(int visit, const Variant& code, const Variant& classification, const Variant& multiplicity,
                          const Variant& start, const Variant& end)
{
    if (!currentProcedures)
        return false;
    // Blank values become JSON null and so reach the table as NULL. Others travel as text, which
    // the server converts to the type of each column.
    const auto json = [](const Variant& value) {
        return value.IsBlank() ? QJsonValue() : QJsonValue(db::ServerText(value));
    };
    currentProcedures->rows_.append(QJsonObject{{"id_opi", visit},
                                                 {"kod_proc", json(code)},
                                                 {"klasyf_proc", json(classification)},
                                                 {"krotnosc", json(multiplicity)},
                                                 {"dt_wykon", json(start)},
                                                 {"dt_zakoncz", json(end)}});
    return true;
}

// Passes are only ever added here; for a change or a deletion the call does nothing.
void InsertPass(Dataset& passes, UpdateKind kind, int stay)
{
    if (kind != UpdateKind::Insert)
        return;
    db::Execute(R"sql(INSERT INTO przepustka (id_opi, nr_przepustki, data_od, data_do) VALUES (:0, :1, :2, :3))sql",
                stay, passes["nr_przepustki"].Value(), passes["data_od"].Value(), passes["data_do"].Value());
}

void PutPosition(TStructuredData& selection, const PositionSelection& of)
{
    // The entries refer to the members of the selection without copying them, so the list is valid
    // only as long as the selection is.
    const std::pair<const char*, const std::optional<Variant>&> parts[] = {
        {"ID_ROZLICZENIA", of.position}, {"ROK", of.year},       {"ID_OPI", of.visit}, {"DT_OD", of.start},
        {"DT_OPI_DO", of.end},           {"ID_PAC", of.patient}, {"IDK_JOS", of.cell},
    };
    for (const auto& [name, value] : parts)
        if (value)
            selection.Put(QString("PS_ROZLICZENIA/") + name, *value);
}

// The year is that of the visit's start, so a visit begun on 30 December counts to the old year.
// No end is given, so PutPosition writes none.
PositionSelection ListedPosition(Dataset& rows)
{
    return {.position = rows["id_rozliczenia"].Value(),
            .year = rows["opieka_od"].AsDate().year(),
            .visit = rows["id_opi"].Value(),
            .start = rows["opieka_od"].Value(),
            .patient = rows["id_pac"].Value(),
            .cell = rows["idk_jos"].Value()};
}

} // namespace TPF_RozlNfz_FunDod
