/*
 * Shows the notes of one visit as tabs, each an editor with a data set of its own. The form's own
 * query lists just ids and editions: OpenNotes turns the rows into pages through AddPage, and
 * AcceptNotes passes saving on to the editors that have changes. Since the typed data lives in the
 * pages, rebuilding them would lose it, so CloseNote asks about changes before it refreshes.
 * Printing goes to the editor in front.
 */
#include "office/forms/sick_notes/sick_leave_tab.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/forms/sick_notes/sick_note_form.h"
#include "office/logic/sick_notes.h"

using namespace ui;

void TfGabinetZwolnienia::Build()
{
    SetCaption("Zwolnienia");
    SetPreferredSize(1150, 760);
    Query(R"sql(SELECT id_zwol_lekar, wersja_form FROM zwol_lekar WHERE id_opi = :idopi ORDER BY id_zwol_lekar)sql")
        .Link("idopi", Key{1});
    datamgrMain.onOpenData = [this] { OpenNotes(); };
    datamgrMain.onAcceptData = [this] { AcceptNotes(); };

    print_ = &AddAction("Drukuj zwolnienie", [this] {
                  if (TfZwolnienieBase* editor = ActiveEditor())
                      editor->Print(false);
              }).EnabledWhen([this] { return ActiveEditor() != nullptr; });

    const Element tabs = FormTabs{notes_}
                             .Titled([this](int index) { return PageTitle(index); })
                             .Closable([this](int) { return Allows(Op::Delete); }, [this](int index) { CloseNote(index); })
                             .Adding("Dodaj", [this] { AddNewNote(); }, [this] { return Allows(Op::New); })
                             .VisibleWhen([this] { return PageCount() > 0; });
    SetContent(Column{tabs, Label("Brak wystawionych zwolnień").Centered().VisibleWhen([this] { return PageCount() == 0; }),
                      Row{Spacer(), Button(*print_)}});
}

QString TfGabinetZwolnienia::PageTitle(int index) const
{
    const TfZwolnienieBase* editor = EditorOf(index);
    const bool stored = editor ? editor->GetSickNoteId().HasValue() : false;
    // Index 0 gives "1", or "1 (nowe)" until the note has an id.
    return QString::number(index + 1) + (stored ? "" : " (nowe)");
}

TfZwolnienieBase* TfGabinetZwolnienia::EditorOf(int page) const
{
    return notes_.As<TfZwolnienieBase>(page);
}

TfZwolnienieBase* TfGabinetZwolnienia::ActiveEditor() const
{
    return notes_.CurrentAs<TfZwolnienieBase>();
}

void TfGabinetZwolnienia::PrintFormat(int id)
{
    // Id 0, the one format listed, prints for the employer; any other, such as the default -1,
    // gives the same print as the button.
    if (TfZwolnienieBase* editor = ActiveEditor())
        editor->Print(id == 0);
}

void TfGabinetZwolnienia::OpenNotes()
{
    datamgrMain.DoOpenData();
    // Pages from an earlier opening go first, or a refresh would show the notes twice.
    notes_.Clear();
    for (const DataRow& note : dsetMain)
        AddPage(note["id_zwol_lekar"], note["wersja_form"].AsString());
    // A user who may add notes gets a new page at once; otherwise the page count stays 0 and the
    // label from Build shows.
    if (notes_.IsEmpty() && Allows(Op::New))
        AddPage({}, {});
    notes_.SetCurrent(0);
    UpdateState();
}

/// A new note starts as a copy of the first page's, with what is typed there but not yet posted.
void TfGabinetZwolnienia::AddPage(const Variant& id, const QString& edition)
{
    const auto formClass = TfZwolnienieBase::GetZwolnienieFormClass(edition);
    if (!formClass)
        return;
    // Looked up before the new page exists, so the very first page finds null and has nothing to
    // copy from.
    TfZwolnienieBase* first = EditorOf(0);
    if (first && first->dsetMain.Editing())
        first->dsetMain.UpdateRecord();
    std::unique_ptr<TfZwolnienieBase> editor = formClass();
    // The editor takes note, visit, patient, while this form's own keys are patient, visit; hence
    // key 1 before key 0.
    editor->Prepare({.keys = {id, GetKeyValue(1), GetKeyValue(0)},
                     .start = Op::None,
                     .allow = GetOperations(),
                     .extras = {first ? Variant::Handle(first) : Variant()}});
    if (!Allows(Op::Edit))
        editor->dsMain.autoEdit = false;
    TfZwolnienieBase& shown = ShowInTab(notes_, std::move(editor), -1, id);
    shown.OpenData();
    if (!id.HasValue())
        shown.StartOperation(Op::New);
}

void TfGabinetZwolnienia::AddNewNote()
{
    AddPage({}, {});
    notes_.SetCurrent(PageCount() - 1);
    UpdateState();
}

/// The pages are built again from the notes that are left, and the one at the same place comes forward.
void TfGabinetZwolnienia::CloseNote(int index)
{
    TfZwolnienieBase* editor = EditorOf(index);
    if (!editor)
        return;
    notes_.SetCurrent(index);
    const bool stored = editor->GetSickNoteId().HasValue();
    // Only an untouched new page closes without this question.
    if ((stored || editor->IsModified()) && !TMessageBox::ConfirmWarning("Czy na pewno usunąć zwolnienie?"))
        return;
    SaveChangesQuery(Asking::WithCancel);
    if (stored)
        editor->datamgrMain.DeleteData();
    RefreshData();
    // Closing the last of three stored notes, index 2, leaves two pages, and min(2, 1) brings the
    // second one forward.
    notes_.SetCurrent(std::min(index, PageCount() - 1));
}

void TfGabinetZwolnienia::AcceptNotes()
{
    for (int index = 0; index < PageCount(); ++index)
        if (TfZwolnienieBase* editor = EditorOf(index); editor && editor->IsModified()) {
            editor->datamgrMain.AcceptData();
            // A new note has its id only after it is saved, so the page's key is set here and not
            // when the page is added.
            notes_.SetKey(index, editor->GetSickNoteId());
        }
}

bool TfGabinetZwolnienia::AnyChanged()
{
    for (int index = 0; index < PageCount(); ++index)
        if (EditorOf(index) && EditorOf(index)->IsModified())
            return true;
    return false;
}

bool TfGabinetZwolnienia::HoldsChanges()
{
    return AnyChanged();
}
