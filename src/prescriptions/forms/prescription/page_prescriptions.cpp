// The prescriptions of the page, each in a tab of its own: keeping the tabs in step with the list, duplicating,
// moving and deleting, printing them all, and the check of interactions.
#include "prescriptions/forms/prescription/page_parts.h"

#include "core/message_box.h"
#include "data/db.h"
#include "platform/values/format.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/prescription/prescription_editor.h"
#include "prescriptions/prints/print_runs.h"

// Only a notice without a field brings the tabs in step; a change of one field leaves them alone.
void TfGabinetRecepty::dsMainDataChange(::Field* field)
{
    TfABFDSetsDlg::dsMainDataChange(field);
    if (field == nullptr)
        SyncTabs();
}

// Makes the tabs equal the list in content and order. With tabs 5, 7, 9 and list 7, 10, 9, tab 5
// is removed, 7 is in place, 10 is built at position 1, and 9 then stands at 2 already.
void TfGabinetRecepty::SyncTabs()
{
    std::vector<int> ids;
    if (dsetMain.Active())
        for (const DataRow& row : dsetMain)
            ids.push_back(row["id_recepty"].AsInt());
    // Runs backwards because removing a tab shifts those after it. An inactive dataset leaves ids
    // empty, which closes all the tabs.
    for (int index = tabs_.Count() - 1; index >= 0; --index)
        if (std::find(ids.begin(), ids.end(), tabs_.KeyOf(index).AsInt()) == ids.end())
            tabs_.Remove(index);
    for (int index = 0; index < int(ids.size()); ++index) {
        const int at = tabs_.IndexOf(Variant(ids[size_t(index)]));
        if (at == index)
            continue;
        // Positions before index already match the list, so a tab found elsewhere lies further
        // right. Moving it keeps its editor, with any unsaved changes, instead of building a new
        // one.
        if (at >= 0) {
            tabs_.Move(at, index);
            continue;
        }
        const Context context = PageContext();
        TfRecepta& editor = ShowInTab<TfRecepta>(
            tabs_,
            {.keys = {ids[size_t(index)], GetKeyValue(1), GetKeyValue(0), context.cell, context.issuer},
             .allow = GetOperations(),
             .param = Param()},
            index, Variant(ids[size_t(index)]));
        editor.onLinesChanged = [this] { PostRefresh(); };
        // A changed header makes the page changed; accepting the page saves it.
        JoinEditing(editor);
    }
}

// Accepts the data of modified editors only. Operations that work on stored prescriptions call
// this first, or they would miss what is still in the tabs.
void TfGabinetRecepty::SaveEditor()
{
    for (int index = 0; index < tabs_.Count(); ++index)
        if (TfRecepta* editor = EditorAt(index); editor->IsModified())
            editor->datamgrMain.AcceptData();
}

void TfGabinetRecepty::ShowPrescription(int prescription)
{
    const int index = tabs_.IndexOf(Variant(prescription));
    if (index < 0)
        return;
    // An editor that was already open may hold old lines, so it is read again. An id without a tab
    // is ignored above.
    tabs_.SetCurrent(index);
    if (TfRecepta* editor = EditorAt(index); editor->dsetMain.Active())
        editor->RefreshData();
}

void TfGabinetRecepty::Duplicate()
{
    SaveEditor();
    TRecepta copy(CurrentPrescription());
    if (!copy.Duplicate())
        return;
    // The list comes first: reloading gives the copy its tab, and ShowPrescription does nothing
    // for an id without one.
    ReloadList();
    ShowPrescription(copy.id_recepty);
}

void TfGabinetRecepty::MoveLine()
{
    SaveEditor();
    const int source = CurrentPrescription();
    TRecepta copy(source);
    // Passing the current line's id makes this a move of that line, where Duplicate() above copies
    // without one. The editor still in front is then refreshed, before the list changes the tabs.
    if (!copy.Duplicate(Editor().CurrentLineId()))
        return;
    if (TfRecepta* editor = CurrentEditor())
        editor->RefreshData();
    ReloadList();
    ShowPrescription(copy.id_recepty);
}

void TfGabinetRecepty::DeletePrescription()
{
    if (!TMessageBox::Question("Czy na pewno usunąć receptę?"))
        return;
    if (!Editor().DeletePrescription())
        return;
    ReloadList();
    RefreshChooser();
}

void TfGabinetRecepty::DeleteLine()
{
    // The editor's own action does the deleting; list and chooser are reloaded whatever its
    // outcome.
    Editor().actUsunLek->Execute();
    ReloadList();
    RefreshChooser();
}

void TfGabinetRecepty::PrintAll()
{
    if (!HasPrescription())
        return;
    // A single prescription goes through its editor's own print action, so the question about
    // reprinting below is not reached.
    if (tabs_.Count() == 1) {
        Editor().actDrukuj->Execute();
        ReloadList();
        return;
    }
    // Saving comes before the question, so answering no stops the printing but keeps what was
    // saved.
    for (int index = 0; index < tabs_.Count(); ++index)
        EditorAt(index)->SaveBeforePrint(false);
    std::vector<int> ids;
    QStringList reprinted;
    for (const DataRow& row : dsetMain) {
        ids.push_back(row["id_recepty"].AsInt());
        // Counts as a reprint if it has a print date and is not marked as having no number, since
        // the question is about reusing numbers.
        if (!row["data_wydruku"].IsNull() && !row["czy_bez_numeru"].AsBool())
            reprinted << row["lp"].AsString();
    }
    if (!reprinted.isEmpty()) {
        const bool several = reprinted.size() > 1;
        // Of three prescriptions with 1 and 3 already printed, the text reads "Recepty 1, 3
        // były..."; if all three were, the numbers are left out. A single one is named, as in
        // "Recepta 2 była...".
        const QString list = several && reprinted.size() == int(ids.size()) ? QString() : " " + reprinted.join(", ");
        const QString question =
            several ? Format("Recepty%s były już drukowane i zostaną wydrukowane Z TYMI SAMYMI NUMERAMI, co "
                             "poprzednio.\r\n\r\nKontynuować?",
                             list)
                    : Format("Recepta%s była już drukowana i zostanie wydrukowana Z TYM SAMYM NUMEREM, co "
                             "poprzednio.\r\n\r\nKontynuować?",
                             list);
        if (!TMessageBox::Question(question))
            return;
    }
    TrRecepta::PrintPrescriptions(ids);
    ReloadList();
    for (int index = 0; index < tabs_.Count(); ++index)
        EditorAt(index)->RefreshData();
}

void TfGabinetRecepty::ShowInteractions()
{
    std::vector<PackageLabel> packages;
    QStringList seen;
    // Keeps one label for each package; the first one added wins, and a drug without a package id
    // is passed over.
    const auto add = [&](const QString& package, const QString& name, const QString& form, const QString& dose) {
        if (package.isEmpty() || seen.contains(package))
            return;
        seen << package;
        packages.push_back({package, Format("<B>%s</B> %s %s", name, form, dose)});
    };
    // The ids travel as one text parameter, which the query splits: "12,15" becomes the integers
    // 12 and 15. The ordering settles which label is kept when a package repeats.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT k.id_pharm_package, k.nazwa, k.postac, k.dawka
               FROM recepta r JOIN recepta_leki l USING (id_recepty) JOIN lek k USING (id_leku)
              WHERE k.id_pharm_package IS NOT NULL
                AND r.id_recepty = ANY (SELECT unnest(string_to_array(:0, ','))::integer)
              ORDER BY r.id_recepty, l.id_wpisu)sql",
                                       PrescriptionIds()))
        add(row["id_pharm_package"].AsString(), row["nazwa"].AsString(), row["postac"].AsString(),
            row["dawka"].AsString());
    // The drug still in the panel is checked along with the stored lines, so an interaction can be
    // seen before it is added.
    if (picked_)
        add(picked_->id_pharm_package, picked_->nazwa, picked_->postac, picked_->dawka);
    if (packages.empty())
        return;
    ShowDrugInteractions(packages);
}

QString TfGabinetRecepty::PrescriptionIds()
{
    QStringList ids;
    for (const DataRow& row : dsetMain)
        ids << row["id_recepty"].AsString();
    return ids.join(',');
}
