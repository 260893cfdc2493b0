/*
 * Builds the procedures part of the visit form and the small helpers that the other pages share.
 * Build attaches handlers to two datasets: the visit's own procedures, and the recent procedures
 * of the patient's other visits that this one may report. Edits in the grids run through the field
 * handlers, which fill in missing days, the name and the multiplicity. On saving, the
 * beforeUpdateRecord handlers write the rows themselves, using the form's list of visits being
 * saved. The form's row supplies the visit, its days and the patient, so the archive query reads
 * them afresh at each opening.
 */
#include "settlement/forms/visit/pages/visit_pages.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/visits/visit_pages_writes.h"

using namespace ui;
using namespace VisitCompletion;

namespace {

// Tints procedures whose id_opi_zew is filled, the same rows that the grid refuses to edit.
const QColor kTakenOver = Qt::gray;

} // namespace

void VisitPages::Build()
{
    // The three builders come first because NewVisit, hooked in below, works on the datasets that
    // they set up.
    BuildProcedures();
    BuildPoz();
    BuildAmbulance();
    // A new visit offers the POZ services again, none of them done.
    const auto inserted = form_.dsetMain.afterInsert;
    // The handler already on the main dataset is kept by copy and called first. Assigning without
    // it would drop the form's own preparation of a new row, and NewVisit would then run without
    // whatever that handler sets.
    form_.dsetMain.afterInsert = [this, inserted](Dataset& master) {
        if (inserted)
            inserted(master);
        NewVisit();
    };
    // What the contract's terms give a pasted position beside its stored columns.
    if (!form_.positions_.FindField("wspolczynnik"))
        form_.positions_.AddMemoryField("wspolczynnik", FieldType::Decimal);
    // Copying needs no activity: the actions are the form's own, offered as its callables.
    form_.AddAction("Kopiuj dane podstawowe", [this] { PasteVisitData(false, false); })
        .Shortcut("F4")
        .Tag(101)
        .EnabledWhen([this] { return !copy_.IsEmpty() && form_.HasRow(); });
    // The same paste with its extended flag set. Like F4 it stays disabled while nothing has been
    // copied or the form has no row to paste into.
    form_.AddAction("Kopiuj dane z tabelki", [this] { PasteVisitData(true, false); })
        .Shortcut("Shift+F4")
        .Tag(102)
        .EnabledWhen([this] { return !copy_.IsEmpty() && form_.HasRow(); });
}

/// The crew's book is that of the visit's cell, whenever the cell or the kind changes to an ambulance visit.
void VisitPages::FieldChanged(const QString& field)
{
    // AssignAmbulanceBook puts the ambulance row into edit and may draw a new number, so it runs
    // only while the visit itself is being edited. A notification about a visit merely on display
    // changes nothing.
    if ((field == u"idk_jos" || field == u"r_wizyty") && IsAmbulanceVisit() && form_.dsetMain.Editing())
        AssignAmbulanceBook(form_.Field("idk_jos").AsString());
}

// With visits 12 and 15 in the save the result is 12, 15. With no save list and id_opi 7 it is 7
// alone, and for a visit without a positive id it is empty, so callers must check before taking
// the first.
std::vector<int> VisitPages::VisitIds() const
{
    std::vector<int> ids;
    for (const TWizyta& visit : form_.visitsToSave_)
        ids.push_back(visit.visit);
    if (ids.empty() && form_.Field("id_opi").AsInt() > 0)
        ids.push_back(form_.Field("id_opi").AsInt());
    return ids;
}

bool VisitPages::IsRealisation() const
{
    return form_.IsRealisation();
}

// Does not test for a blank dt_od; a caller that needs another day in that case has to check the
// field first, as ProcedureCodeChanged does.
QDate VisitPages::VisitStartDay() const
{
    return form_.Field("dt_od").AsDate();
}

// A visit without an end date counts as ending on the day it started.
QDate VisitPages::VisitEndDay() const
{
    return form_.Field("dt_opi_do").IsBlank() ? VisitStartDay() : form_.Field("dt_opi_do").AsDate();
}

// --- Procedures

void VisitPages::BuildProcedures()
{
    // The left join keeps a procedure whose code is not in kod_procmed; it is then listed without
    // a name.
    form_
        .Query(procedures_, R"sql(
        SELECT p.id_proc, p.id_opi, p.id_opi_zew, p.kod_proc, p.klasyf_proc, p.krotnosc, p.dt_wykon, p.dt_zakoncz,
               CAST(k.nazwa AS varchar(254)) AS nazwa,
               CAST(slu_nazwa('QOLT', 'EDYCJA_ICD9', p.klasyf_proc) AS varchar(254)) AS klasyf_proc_edycja
          FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi = :id_opi
         ORDER BY p.dt_wykon, p.id_proc)sql")
        .Link("id_opi", Key{1});
    // These two come from the joined dictionary and a function, not from the procedury table; the
    // code handler changes them only for display.
    procedures_.NeverWrite("nazwa;klasyf_proc_edycja");
    procedures_.provider.beforeUpdateRecord = [this](RowUpdate& change) { SaveProcedure(change); };
    procedures_["kod_proc"].onChange = [this](::Field&) { ProcedureCodeChanged(); };
    procedures_["dt_wykon"].onChange = [this](::Field&) { ProcedureDatesChanged(); };
    procedures_["dt_zakoncz"].onChange = [this](::Field&) { ProcedureDatesChanged(); };

    // Procedures of the patient's other visits of the last half year, which this visit may report instead. A visit not
    // yet stored has taken none of them over.
    form_
        .Query(archive_, R"sql(
        SELECT p.id_opi, p.id_opi_zew, o.idk_jos, p.id_proc, p.kod_proc, p.klasyf_proc, p.krotnosc, p.dt_wykon,
               p.dt_zakoncz, coalesce(p.id_opi_zew = CAST(:id_opi AS integer), false) AS export,
               CAST(k.nazwa AS varchar(254)) AS nazwa,
               CAST(slu_nazwa('QOLT', 'EDYCJA_ICD9', p.klasyf_proc) AS varchar(254)) AS klasyf_proc_edycja
          FROM procedury p JOIN opieka o ON o.id_opi = p.id_opi
          LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi IS DISTINCT FROM CAST(:id_opi AS integer) AND o.id_pac = :id_pac
           AND p.dt_zakoncz <= CAST(:dt_do AS timestamp)
           AND p.dt_wykon >= CAST(:dt_do AS timestamp) - interval '6 months'
         ORDER BY p.dt_wykon DESC, o.idk_jos)sql")
        .Link("id_pac", "id_pac");
    archive_.NeverWrite("nazwa;klasyf_proc_edycja;idk_jos");
    // The parameters are set at each opening, since the visit, its end and the patient can all
    // have changed since the last one.
    archive_.beforeOpen = [this](Dataset&) {
        // The patient of a typed coupon is known only after the visit's row was read.
        archive_.SetParam("id_pac", form_.patient_);
        // When id_opi is null, IS DISTINCT FROM still lets the rows through, where a plain
        // inequality would yield null and empty the list. The coalesce likewise turns the unknown
        // comparison into an unticked export.
        archive_.SetParam("id_opi", form_.Field("id_opi").Value());
        // Both limits hang on this moment: for a visit ending on 30 June, procedures begun since
        // 30 December and finished by that end are listed. A visit without an end uses the current
        // time. A procedure with no dt_zakoncz fails the comparison and is left out.
        archive_.SetParam("dt_do",
                          form_.Field("dt_opi_do").IsBlank() ? Variant(Now()) : form_.Field("dt_opi_do").Value());
    };
    // Shows the archive grid straight away when this visit already reports one of the listed
    // procedures, and hides it otherwise, because the grid's visibility follows this input.
    archive_.afterOpen = [this](Dataset&) {
        bool takenOver = false;
        for (const DataRow row : archive_)
            takenOver = takenOver || row["export"].AsBool();
        form_.Input("archiwum_proc") = takenOver;
    };
    // Asked before the tick changes, in either direction, since the new value is not looked at.
    // Abort refuses the change when the user declines.
    archive_["export"].onValidate = [](::Field&) {
        if (!TMessageBox::Question("Badanie zostało zaewidencjonowane w innej wizycie. \n\rJego przepięcie może "
                                   "wpłynąć na rozliczenie wizyty pierwotnej.",
                                   "Tavrel"))
            throw Abort();
    };
    archive_.provider.beforeUpdateRecord = [this](RowUpdate& change) { SaveTakeOver(change); };
}

// The edition chosen above the grid wins; without a choice the system setting applies.
QString VisitPages::Edition()
{
    const QString chosen = form_.Input("edycja_icd9").AsString();
    return chosen.isEmpty() ? TPF_SysAdmin_FunDod::GetProcedureClassification() : chosen;
}

Element VisitPages::ProceduresPanel()
{
    // Evaluated each time the buttons refresh, so it must stay a callable and not a value taken
    // once at layout.
    const auto editable = [this] { return form_.Allows(Op::Edit) || form_.Allows(Op::New); };
    const auto ownRow = [](const DataRow& row) { return row["id_opi_zew"].IsNull(); };
    return Column{
        Row{"Edycja:",
            Combo{"edycja_icd9", "QOLT&EDYCJA_ICD9"}.Source(form_.Inputs()).Width(16),
            Button{form_.AddAction("Dodaj...", [this] { AddProcedures(); })
                       .Icon("list-add")
                       .Hint("Dodaj procedury")
                       .EnabledWhen(editable)},
            Button{form_.AddAction("Usuń", [this] { DeleteProcedure(); })
                       .Icon("list-remove")
                       .Hint("Usuń procedurę")
                       .EnabledWhen([this, editable] {
                           // Emptiness is tested before the field is read. A procedure reported
                           // through another visit cannot be removed here, just as ownRow keeps it
                           // from being edited.
                           return editable() && !procedures_.IsEmpty() && procedures_["id_opi_zew"].IsNull();
                       })},
            Spacer{}, Check{"archiwum_proc", "Archiwalne"}.Source(form_.Inputs())},
        Grid{
            Col{"kod_proc", 10, "Kod procedury"}.Editable().Editor(
                Lookup{"kod_proc", GetProcedureDictKey(TPF_SysAdmin_FunDod::GetProcedureClassification())}.Params("1")),
            {"nazwa", 64, "Nazwa"},
            {"klasyf_proc_edycja", 5, "Edycja"},
            Col{"krotnosc", 6, "Krotność"}.Editable().Editor(Number{"krotnosc"}),
            Col{"dt_wykon", 17, "Data wykonania"}.Format("dd.mm.yyyy").Editable().Editor(Date{"dt_wykon"}),
            Col{"dt_zakoncz", 17, "Data zakończenia"}.Format("dd.mm.yyyy").Editable().Editor(Date{"dt_zakoncz"}),
            {"id_opi_zew", 10, "Id wizyty zew."},
        }
            .Source(procedures_)
            .EditableRows(ownRow)
            .Tint(
                kTakenOver, [](const DataRow& row) { return !row["id_opi_zew"].IsNull(); }, kTakenOver)
            .WhenEmpty("Wizyta nie ma procedur.")
            .Stretch(),
        Grid{
            Col{"export", 5, "Eksp.", Tick{true, false}}.Editable(
                [this](const DataRow& row) { return TakesOverFrom(row); }),
            {"kod_proc", 10, "Kod procedury"},
            {"nazwa", 64, "Nazwa"},
            {"klasyf_proc_edycja", 5, "Edycja"},
            {"krotnosc", 6, "Krotność"},
            Col{"dt_wykon", 17, "Data wykonania"}.Format("dd.mm.yyyy"),
            Col{"dt_zakoncz", 17, "Data zakończenia"}.Format("dd.mm.yyyy"),
            {"id_opi", 10, "Id wizyty"},
        }
            .Source(archive_)
            .WhenEmpty("Pacjent nie ma procedur z innych wizyt ostatniego półrocza.")
            .VisibleWhen([this] { return form_.Input("archiwum_proc").AsBool(); }),
    };
}

/// A procedure that a third visit has taken over stays with it.
bool VisitPages::TakesOverFrom(const DataRow& row)
{
    // On visit 7 a row with an empty id_opi_zew can be ticked, one holding 7 can be unticked, and
    // one holding 9 is read-only.
    return row["id_opi_zew"].IsNull() || row["id_opi_zew"].AsInt() == form_.Field("id_opi").AsInt();
}

void VisitPages::AddProcedures()
{
    const QString edition = Edition();
    const QString dictionary = GetProcedureDictKey(edition);
    // An edition with no dictionary behind it leaves nothing to choose from.
    if (dictionary.isEmpty())
        return;
    // The visit's start goes to the dictionary as an ISO date, or as an empty string when the
    // visit has none yet.
    const QString reference =
        form_.Field("dt_od").IsBlank() ? QString() : form_.Field("dt_od").AsDate().toString(Qt::ISODate);
    const TDictItemArray chosen = Slu().ChooseItemArray(dictionary, {}, {"1", reference, "1"});
    if (chosen.empty())
        return;
    procedures_.DisableControls();
    // The guard switches the controls back on even when a row's Post throws halfway through the
    // list.
    const auto enable = qScopeGuard([this] { procedures_.EnableControls(); });
    for (const TDictItem& item : chosen) {
        procedures_.Append();
        // Has to be set before the code: assigning kod_proc runs ProcedureCodeChanged, which looks
        // the name up in this classification and would otherwise fill in the edition by itself.
        procedures_["klasyf_proc"] = edition;
        procedures_["kod_proc"] = item.code;
        // A date that came with the chosen item replaces the visit's days that the code handler
        // has just proposed.
        if (item.date.isValid()) {
            procedures_["dt_wykon"] = item.date.startOfDay();
            procedures_["dt_zakoncz"] = item.date.startOfDay();
        }
        // The name from the choice itself takes precedence over the one that the code handler
        // looked up.
        procedures_["nazwa"] = item.name;
        procedures_.Post();
    }
}

void VisitPages::DeleteProcedure()
{
    if (procedures_.IsEmpty())
        return;
    const Variant id = procedures_["id_proc"].Value();
    // A row without an id was never stored, so no dental service can refer to it and the query is
    // skipped. The question appears only when a link is found.
    if (!id.IsBlank() &&
        db::Exists(R"sql(SELECT 1 FROM diag3_wykon WHERE id_opi = :0 AND id_proc_wyk_elecz = :1)sql",
                   form_.Field("id_opi"), id) &&
        !TMessageBox::Question("Procedura jest powiązana z usługą stomatologiczną.\n\rJego usunięcie spowoduje "
                               "usunięcie całej usługi.\n\rCzy chcesz kontynuować?",
                               "Tavrel", Message::Icon::Warning))
        return;
    // Removes the row from the dataset; the database follows when SaveProcedure receives the
    // deletion.
    procedures_.Delete();
}

/// A new code takes the visit's days where the procedure has none, and its name.
void VisitPages::ProcedureCodeChanged()
{
    // Blank visit dates are replaced by today here, before the day helpers are called.
    const QDateTime start = form_.Field("dt_od").IsBlank() ? Today().startOfDay() : VisitStartDay().startOfDay();
    const QDateTime end = form_.Field("dt_opi_do").IsBlank() ? Today().startOfDay() : VisitEndDay().startOfDay();
    if (procedures_["dt_wykon"].IsNull())
        procedures_["dt_wykon"] = start;
    if (procedures_["dt_zakoncz"].IsNull()) {
        procedures_["dt_zakoncz"] = end;
        // A proposed end must not precede the start. If the visit lasts from 3 to 5 March and the
        // procedure was done on 8 March, the end of 5 March is moved to 8 March. An end that was
        // already filled in is not touched.
        if (procedures_["dt_wykon"].AsDateTime() > procedures_["dt_zakoncz"].AsDateTime())
            procedures_["dt_zakoncz"] = procedures_["dt_wykon"].AsDate().startOfDay();
    }
    if (procedures_["klasyf_proc"].IsBlank())
        procedures_["klasyf_proc"] = Edition();
    const QString classification = procedures_["klasyf_proc"].AsString();
    const QString code = procedures_["kod_proc"].AsString();
    // Looked up as of the day of the procedure, which is why dt_wykon is filled in before this
    // point. An empty code clears the name.
    procedures_["nazwa"] = code.isEmpty()
                               ? QString()
                               : Slu().GetItemName(GetProcedureDictKey(classification), code,
                                                   {"1", procedures_["dt_wykon"].AsDate().toString(Qt::ISODate)});
    procedures_["klasyf_proc_edycja"] = classification;
    // Needed when both dates were already there: nothing above assigned them, so their own
    // handlers did not run.
    ProcedureDatesChanged();
}

/// A procedure not yet stored counts its days; a stored one keeps the multiplicity it has.
void VisitPages::ProcedureDatesChanged()
{
    // Called after either date changes, so the other may still be missing.
    if (procedures_["dt_wykon"].IsNull() || procedures_["dt_zakoncz"].IsNull())
        return;
    // Once krotnosc holds a number, typed or computed, later changes of the dates leave it alone.
    if (!procedures_["id_proc"].IsBlank() || !procedures_["krotnosc"].IsNull())
        return;
    procedures_["krotnosc"] =
        ProcedureMultiplicity(procedures_["dt_wykon"].AsDate(), procedures_["dt_zakoncz"].AsDate(),
                              TPF_SysAdmin_FunDod::IsMultiplicityComputed());
}

/// Once for each visit of the save: on its own day in a bulk save by dates, and each one a visit's length after the
/// one before in a bulk save over patients.
void VisitPages::SaveProcedure(RowUpdate& change)
{
    // The row is written here by SaveVisitProcedure, so the dataset's provider must not write it
    // as well.
    change.applied = true;
    const std::vector<TWizyta>& visits = form_.visitsToSave_;
    // A change or deletion concerns one stored row and goes to the first visit of the save. An
    // insert without a save list goes to the visit on the form.
    if (change.kind != UpdateKind::Insert || visits.empty()) {
        const int visit = visits.empty() ? form_.Field("id_opi").AsInt() : visits.front().visit;
        TPF_RozlNfz_FunDod::SaveVisitProcedure(change.row, change.kind, visit);
        return;
    }
    // Visits are spaced only in a bulk save that does not go by dates; otherwise the step is zero.
    const bool spaced = form_.bulkForSelection_ && !form_.bulkByDates_;
    const int minutes = spaced ? form_.Input("dl_wizyty").AsInt() : 0;
    for (int i = 0; i < int(visits.size()); ++i) {
        QDateTime start = visits[i].date, end = visits[i].date;
        // A visit of the save that has a date gives it to the procedure as both start and end.
        // Without one, the procedure keeps the dates entered in the grid.
        if (!start.isValid()) {
            start = change["dt_wykon"].AsDateTime();
            end = change["dt_zakoncz"].AsDateTime();
        }
        // With dl_wizyty 20 and a common start of 9:00, three visits get 9:00, 9:20 and 9:40. The
        // end is set equal to the start, so the entered duration is not carried over.
        if (spaced)
            start = end = start.addSecs(qint64(60) * minutes * i);
        TPF_RozlNfz_FunDod::SaveVisitProcedure(change.row, change.kind, visits[i].visit, start, end);
    }
}

/// Only the ticks are written: the procedure is reported by this visit, or again by its own.
void VisitPages::SaveTakeOver(RowUpdate& change)
{
    // The update below is the whole write; the provider must not try to store the joined row.
    change.applied = true;
    if (change.kind != UpdateKind::Modify)
        return;
    const std::vector<int> visits = VisitIds();
    // Ticking stores the first visit of the save in id_opi_zew and unticking clears it. The
    // procedure's own id_opi stays as it was, so clearing is enough to give the procedure back.
    db::Execute(R"sql(UPDATE procedury SET id_opi_zew = :0 WHERE id_proc = :1)sql",
                change["export"].AsBool() && !visits.empty() ? Variant(visits.front()) : Variant::Null(),
                change["id_proc"].Value());
}
