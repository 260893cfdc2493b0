/*
 * Procedures done in a period are listed with an empty target code beside each, and the codes
 * given there replace the old ones in the database on acceptance. Targets are typed into the grid
 * or filled in by FillAutomatically, which asks FindTargetCodes for them; until ActAcceptExecute
 * runs ApplyRecoding they exist only in the dataset. HoldsTargets tells whether such targets are
 * waiting, and the form's state hangs on it: the conditions of the list are locked, and accepting
 * and cancelling are enabled. The editions chosen in the filter pick the dictionaries, and the
 * target edition is also what gets written.
 */
#include "settlement/forms/tools/procedure_recoding.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/logic/payer_codes.h"

#include <map>

using namespace ui;

namespace {

// Names with a double underscore are conditions on a column of the query; klasyf_docel and
// kodproc_docel are plain values that the form reads itself. kTargetCode serves twice:
// Filter(kTargetCode) is one code for the whole list, row[kTargetCode] the code of a single row.
constexpr const char* kSourceEdition = "p.klasyf_proc__EQ";
constexpr const char* kTargetEdition = "klasyf_docel";
constexpr const char* kSourceCode = "p.kod_proc__EQ";
constexpr const char* kTargetCode = "kodproc_docel";
constexpr const char* kFrom = "p.dt_wykon__GE";
constexpr const char* kTo = "p.dt_wykon__LE";
constexpr const char* kCaption = "Przekodowanie procedur";

// Null, empty and all-space values come out as an empty string, so callers need a single isEmpty
// test for "no target given".
QString Trimmed(const Variant& value)
{
    return value.IsBlank() ? QString() : value.AsString().trimmed();
}

} // namespace

void TfPrzekodowaneProcedur::Build()
{
    SetCaption(kCaption);
    // The two empty columns at the end give the dataset a place for the target code and its name;
    // no table stands behind them. The inner join to kod_procmed means that a procedure whose code
    // is missing from that dictionary is not listed.
    Query(R"sql(
        SELECT p.id_proc, p.dt_wykon, p.klasyf_proc, p.kod_proc, kproc.nazwa AS nazwa_proc,
               CAST(pac.nazwisko || ' ' || pac.imiona AS varchar(64)) AS nazwiskoimie, o.idk_jos, j.nazwa,
               CAST('' AS varchar(10)) AS kodproc_docel, CAST('' AS varchar(254)) AS nazwa_docel
          FROM procedury p
          JOIN kod_procmed kproc ON kproc.klasyf_proc = p.klasyf_proc AND kproc.kod_proc = p.kod_proc
          JOIN opieka o ON o.id_opi = p.id_opi
          JOIN pacjent pac ON pac.id_pac = o.id_pac
          JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE true --WHERE_COND
         ORDER BY j.nazwa, nazwiskoimie, p.dt_wykon, p.id_proc)sql");
    dsMain.autoEdit = true;

    // While targets wait to be written, the list they belong to stays as it is.
    const auto browsing = [this] { return !HoldsTargets(); };
    SetFilter(Fields{
        {"Klasyfikacja źródłowa:",
         Combo{kSourceEdition, "QOLT&EDYCJA_ICD9"}.EnabledWhen(browsing).OnChange([this] { SourceEditionChosen(); })},
        {"Klasyfikacja docelowa:",
         Combo{kTargetEdition, "QOLT&EDYCJA_ICD9"}.EnabledWhen(browsing).OnChange([this] { TargetEditionChosen(); })},
        {"Procedura źródłowa:",
         Lookup{kSourceCode, GetProcedureDictKey("ICD9")}.As(sourceProcedure_).EnabledWhen(browsing).OnChange([this] {
             // Once the source code is cleared, a single target for the whole list may no longer
             // make sense, so it goes too.
             if (!IsTargetCodeChoosable())
                 Filter(kTargetCode) = Variant::Null();
             RestartAutoFilterTimer();
         })},
        {"Data wykonania procedury:",
         Row{"od", Date{kFrom}.EnabledWhen(browsing).OnChange([this] { DateFromChosen(); }), "do",
             Date{kTo}.EnabledWhen(browsing)}},
        {"Mie&jsce realizacji:",
         Lookup{"o.idk_jos__EQ", "QOLT&JOS"}.EnabledWhen(browsing).Hint("Miejsce realizacji wizyty")},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}.EnabledWhen(browsing)},
        {"Procedura docelowa:",
         Lookup{kTargetCode, GetProcedureDictKey("ICD94")}.As(targetProcedure_).EnabledWhen([this] {
             // Unlike the other fields this one stays usable while posted targets wait: it does
             // not change which rows are listed, only what FillAutomatically gives to rows that
             // are still empty.
             return IsTargetCodeChoosable() && !dsetMain.Editing();
         })},
    });

    // The one column that takes typing.
    const auto target = [](const DataRow&) { return CellStyle{.background = theme::kEditableCell}; };
    SetContent(Grid{{"nazwa", 30, "Miejsce~realizacji"},
                    {"nazwiskoimie", 23, "Pacjent"},
                    GridColumn{"dt_wykon", 9, "Data~wykonania"}.Format("yyyy-mm-dd"),
                    {"klasyf_proc", 10, "Klasyfikacja~źródłowa"},
                    {"kod_proc", 10, "Procedura~źródłowa"},
                    {"nazwa_proc", 30, "Nazwa~źródłowa"},
                    GridColumn{"klasyf_docel", 10, "Klasyfikacja~docelowa"}.Text([this](const DataRow& row) {
                        // The query has no such column. The edition from the filter is shown in
                        // each row because ApplyRecoding writes that one edition to all the rows
                        // it changes.
                        return row["id_proc"].IsBlank() ? QString() : Filter(kTargetEdition).AsString();
                    }),
                    GridColumn{kTargetCode, 13, "Procedura~docelowa"}.Style(target).Editor(
                        Lookup{kTargetCode, GetProcedureDictKey("ICD94")}
                            .CodeOnly()
                            .Params("1")
                            .NameField("nazwa_docel")
                            .With([this](TtvSluEdit& cell) {
                                // The cell has to offer codes of the target edition chosen in the
                                // filter, not of the one named when the column was made.
                                cell.SetDictId(GetProcedureDictKey(Filter(kTargetEdition).AsString()));
                            })),
                    {"nazwa_docel", 30, "Nazwa~docelowa"}}
                   .Proportional()
                   .WhenEmpty("Brak procedur tej klasyfikacji wykonanych w okresie."));

    fill_ = &AddAction("Wypełnij automatycznie", [this] { FillAutomatically(); }).Icon("tools-wizard").Tag(1);
    fill_->onUpdate = [this] { fill_->enabled = dsetMain.Active() && !dsetMain.IsEmpty(); };
    // The pointer is captured by value: the handlers run long after the loop variable is gone.
    for (Action* action : {&ActAccept, &ActCancel})
        action->onUpdate = [this, action] { action->enabled = HoldsTargets(); };
    // A new list would drop the targets that wait to be written.
    for (Action* action : {&ActFilterApply, &ActFilterClear})
        action->onUpdate = [this, action] { action->enabled = !HoldsTargets(); };

    // The defaults must come after SetFilter, which creates the lookups they touch, and before
    // ApplyFilter, because qbldrMainApply refuses blank dates.
    SetDefaultFilter();
    ApplyFilter();
}

// Dereferences fill_, so it may be called only after Build has made the action.
Element TfPrzekodowaneProcedur::StandardButtons()
{
    return Row{Button{*fill_}, Spacer{}, Button{ActAccept}.Primary(), Button{ActCancel}, Button{ActExit}.Cancels()};
}

QString TfPrzekodowaneProcedur::GetFormTitle()
{
    return kCaption;
}

void TfPrzekodowaneProcedur::SetDefaultFilter()
{
    // The period is the whole current month: on 15 February 2024 it becomes 1 to 29 February. Both
    // editions are set before the handlers are called, because SourceEditionChosen compares them.
    const QDate today = Today();
    Filter(kSourceEdition) = "ICD9";
    Filter(kTargetEdition) = "ICD94";
    Filter(kFrom) = QDate(today.year(), today.month(), 1);
    Filter(kTo) = QDate(today.year(), today.month(), today.daysInMonth());
    SourceEditionChosen();
    TargetEditionChosen();
    DateFromChosen();
}

void TfPrzekodowaneProcedur::DateFromChosen()
{
    // The procedures' dictionaries offer the codes in force on the first day of the period.
    const QString from = Filter(kFrom).IsBlank() ? QString() : Filter(kFrom).AsDate().toString("yyyy-MM-dd");
    sourceProcedure_->SetDictPar2(from);
    targetProcedure_->SetDictPar2(from);
    RestartAutoFilterTimer();
}

// An empty filter would be refused for its missing dates, so clearing means going back to the
// defaults.
void TfPrzekodowaneProcedur::ActFilterClearExecute()
{
    TfABFDSetsBrw::ActFilterClearExecute();
    SetDefaultFilter();
}

// Both parts are needed: a row still being edited is not in the change log yet, and a posted one
// is no longer being edited.
bool TfPrzekodowaneProcedur::HoldsTargets() const
{
    return dsetMain.Editing() || dsetMain.ChangeCount() > 0;
}

// One target code can serve the whole list in two cases: the editions are equal, or the list is
// narrowed to one source code. From ICD9 to ICD94 with no source code the list may hold many
// different procedures, so FindTargetCodes has to look up each code's own pair.
bool TfPrzekodowaneProcedur::IsTargetCodeChoosable()
{
    return Filter(kSourceEdition).AsString() == Filter(kTargetEdition).AsString() || !Filter(kSourceCode).IsBlank();
}

// A code picked from the former edition's dictionary has no place in the new one, so it is
// cleared. That can in turn rule out a common target, hence the check after it and not before.
void TfPrzekodowaneProcedur::SourceEditionChosen()
{
    sourceProcedure_->SetDictId(GetProcedureDictKey(Filter(kSourceEdition).AsString()));
    Filter(kSourceCode) = Variant::Null();
    if (!IsTargetCodeChoosable())
        Filter(kTargetCode) = Variant::Null();
    RestartAutoFilterTimer();
}

void TfPrzekodowaneProcedur::TargetEditionChosen()
{
    const QString dictionary = GetProcedureDictKey(Filter(kTargetEdition).AsString());
    targetProcedure_->SetDictId(dictionary);
    Filter(kTargetCode) = Variant::Null();
    RestartAutoFilterTimer();
}

// Both ends of the period are obligatory and are checked before the base class applies the filter,
// so the procedures of all years are never asked for at once.
void TfPrzekodowaneProcedur::qbldrMainApply()
{
    Refuse(Filter(kFrom).IsBlank(), kFrom, "Nie uzupelniono pola \"Data od\"");
    Refuse(Filter(kTo).IsBlank(), kTo, "Nie uzupelniono pola \"Data do\"");
    TfABFDSetsBrw::qbldrMainApply();
}

// Returns a map from source code to target; a code without a pair is simply absent, and its rows
// stay empty. A chosen common target wins over the dictionary and goes to each source code.
// Otherwise pairs are collected from both directions and DISTINCT ON keeps the first by code: if A
// is paired with C2 and C1, the result is C1. Repeated source codes do no harm, as the query
// reduces them first.
std::map<QString, TfPrzekodowaneProcedur::Target>
TfPrzekodowaneProcedur::FindTargetCodes(const QStringList& sourceCodes)
{
    std::map<QString, Target> found;
    if (IsTargetCodeChoosable() && !targetProcedure_->GetCode().isEmpty()) {
        for (const QString& source : sourceCodes)
            found[source] = {targetProcedure_->GetCode(), targetProcedure_->Item().name};
        return found;
    }
    // The pair that the source row names, or a row of the target edition that names the source as its own pair; of
    // several, the lowest code.
    for (const db::Row& row :
         db::Rows(R"sql(
             WITH codes AS (SELECT DISTINCT unnest(CAST(:2 AS text[])) AS zrodlo)
             SELECT DISTINCT ON (zrodlo) zrodlo, kod, nazwa
               FROM (SELECT c.zrodlo, k.kod_proc_p AS kod, k.nazwa
                       FROM codes c
                       JOIN kod_procmed k ON k.klasyf_proc = :0 AND k.kod_proc = c.zrodlo AND k.klasyf_proc_p = :1
                                         AND k.kod_proc_p IS NOT NULL
                     UNION
                     SELECT c.zrodlo, k.kod_proc, k.nazwa
                       FROM codes c
                       JOIN kod_procmed k ON k.klasyf_proc = :1 AND k.klasyf_proc_p = :0 AND k.kod_proc_p = c.zrodlo
                                         AND k.czy_wlasciwy = '1') pairs
              ORDER BY zrodlo, kod, nazwa)sql",
                  Filter(kSourceEdition).AsString(), Filter(kTargetEdition).AsString(), Variant(sourceCodes)))
        found[row["zrodlo"].AsString()] = {row["kod"].AsString(), row["nazwa"].AsString()};
    return found;
}

void TfPrzekodowaneProcedur::FillAutomatically()
{
    if (!dsetMain.Active() || dsetMain.IsEmpty())
        return;
    // Posting first makes a code that is just being typed count as given. Fetching everything
    // brings in the rows not loaded yet, so that they are filled too and RecordCount is the full
    // number.
    dsetMain.PostIfEditing();
    dsetMain.FetchAll();
    // The loop below moves the cursor through the whole list; the guard puts the user back on the
    // row they were on.
    CursorGuard keep(dsetMain);
    // A code already given to a row stays; the others are looked up together.
    QStringList sources;
    for (const DataRow& row : dsetMain)
        if (Trimmed(row[kTargetCode]).isEmpty())
            sources << row["kod_proc"].AsString();
    const std::map<QString, Target> found = FindTargetCodes(sources);
    ScopedProgress progress("Automatyczne wypełnienie kodami docelowymi procedur", dsetMain.RecordCount());
    for (int index = 0; index < dsetMain.RecordCount(); ++index) {
        dsetMain.MoveTo(index);
        const auto target = found.find(dsetMain["kod_proc"].AsString());
        // The emptiness test is repeated because the map is keyed by source code, not by row. If
        // two rows have code A and the user gave X to the first, A is still looked up for the
        // second; without the test the first would lose its X.
        if (target != found.end() && Trimmed(dsetMain[kTargetCode].Value()).isEmpty()) {
            // Each filled row is posted into the change log, which is what makes HoldsTargets true
            // and opens the way to accepting or cancelling.
            dsetMain.Edit();
            dsetMain[kTargetCode] = target->second.code;
            dsetMain["nazwa_docel"] = target->second.name;
            dsetMain.Post();
        }
        // Counts rows without a match as well, so the bar reaches the RecordCount it was given.
        StepProgress();
    }
}

void TfPrzekodowaneProcedur::ActAcceptExecute()
{
    if (!TMessageBox::ConfirmWarning("Wykonanie tej operacji może skutkować zmianami wyników funkcji wyznaczania JGP "
                                     "(zarówno grupera lokalnego jak i oddziałowego).\r\nCzy na pewno zaktualizować "
                                     "kody procedur medycznych w systemie?",
                                     "Przekododwanie procedur"))
        return;
    // If the write throws, the steps below are skipped and the targets remain in the dataset,
    // ready for another try.
    const int updated = ApplyRecoding();
    TMessageBox::Info(Format("Zaktualizowano %d procedur.", updated), kCaption);
    // The targets are written now, so the log is emptied and HoldsTargets no longer locks the
    // filter. Reading the list again then drops the procedures that have moved to another edition.
    dsetMain.MergeChangeLog();
    RefreshData();
}

// Cancel drops the row being edited and CancelUpdates the rows already posted, the two states that
// HoldsTargets looks for.
void TfPrzekodowaneProcedur::ActCancelExecute()
{
    dsetMain.Cancel();
    dsetMain.CancelUpdates();
}

// Writes the targets and returns how many procedures the database really changed.
int TfPrzekodowaneProcedur::ApplyRecoding()
{
    if (!dsetMain.Active() || dsetMain.IsEmpty())
        return 0;
    dsetMain.PostIfEditing();
    // The same index in both lists belongs to one procedure; unnest pairs them again in the
    // statement. Rows without a target are left out and keep their code and edition.
    Variant::List procedures, codes;
    for (const DataRow& row : dsetMain) {
        const QString code = Trimmed(row[kTargetCode]);
        if (!code.isEmpty()) {
            procedures.push_back(row["id_proc"]);
            codes.push_back(code);
        }
    }
    ScopedProgress progress("Przekododwanie procedur");
    // One statement for the whole list; a failure takes all of it back and reaches the user.
    int updated = 0;
    // The code and its edition change together, so a procedure never has a code of one edition
    // under the name of another. The edition can be read from the filter here because its field is
    // locked while targets wait. The count comes from the rows returned by the update: with five
    // targets and one procedure deleted in the meantime it is 4.
    db::InTransaction([&] {
        updated = db::Scalar<int>(R"sql(
            WITH changed AS (
                UPDATE procedury p SET kod_proc = t.kod_proc, klasyf_proc = :0
                  FROM unnest(CAST(:1 AS integer[]), CAST(:2 AS text[])) AS t(id_proc, kod_proc)
                 WHERE p.id_proc = t.id_proc
                RETURNING 1)
            SELECT count(*) FROM changed)sql",
                                  Filter(kTargetEdition).AsString(), Variant(procedures), Variant(codes));
    });
    return updated;
}
