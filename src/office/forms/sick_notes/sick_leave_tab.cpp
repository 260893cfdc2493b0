#include "office/forms/sick_notes/sick_leave_tab.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/forms/sick_notes/sick_note_form.h"
#include "office/logic/sick_notes.h"
#include "platform/values/scoped.h"

#include <QTabWidget>

using namespace ui;

void TfGabinetZwolnienia::Build()
{
    SetCaption("Zwolnienia");
    SetPreferredSize(1150, 760);
    Query(R"sql(SELECT id_zwol_lekar, wersja_form FROM zwol_lekar WHERE id_opi = :idopi ORDER BY id_zwol_lekar)sql")
        .Link("idopi", Key{1});
    datamgrMain.onOpenData = [this] { OpenNotes(); };
    datamgrMain.onAcceptData = [this] { AcceptNotes(); };
    datamgrMain.onCheckModified = [this] { return AnyChanged(); };

    print_ = &AddAction("Drukuj zwolnienie", [this] {
                  if (TfZwolnienieBase* editor = ActiveEditor())
                      editor->Print(false);
              }).EnabledWhen([this] { return ActiveEditor() != nullptr; });
    Action& remove = AddAction("Usuń zwolnienie", [this] { DeleteActiveNote(); })
        .Icon("edit-delete")
        .EnabledWhen([this] { return Allows(Op::Delete) && ActiveEditor() != nullptr; });

    std::vector<Page> pages;
    for (int index = 0; index < kMostNotes; ++index)
        pages.push_back(Page(QString::number(index + 1), Embedded{[this, index](QWidget& host) { FillHost(index, host); }})
                            .VisibleWhen([this, index] { return index < PageCount(); })
                            .Titled([this, index] { return PageTitle(index); }));
    pages.push_back(Page("Dodaj", Label("")).VisibleWhen([this] { return Allows(Op::New) && PageCount() < kMostNotes; }));
    const Element tabs = Tabs(pages).OnChange([this](int index) {
                                  if (index == kMostNotes && opened_ && !opening_ && Allows(Op::New))
                                      AddNewNote();
                              })
                             .As(tabs_)
                             .VisibleWhen([this] { return PageCount() > 0; })
                             .Stretch();
    SetContent(Column{tabs, Label("Brak wystawionych zwolnień").Centered().VisibleWhen([this] { return PageCount() == 0; }),
                      Row{Spacer(), Button(remove), Button(*print_)}});
}

QString TfGabinetZwolnienia::PageTitle(int index) const
{
    if (index >= PageCount())
        return {};
    const NotePage& page = pages_[size_t(index)];
    const bool stored = page.editor ? page.editor->GetSickNoteId().HasValue() : page.id.HasValue();
    return QString::number(index + 1) + (stored ? "" : " (nowe)");
}

TfZwolnienieBase* TfGabinetZwolnienia::EditorOf(int page) const
{
    return page >= 0 && page < PageCount() ? pages_[size_t(page)].editor : nullptr;
}

TfZwolnienieBase* TfGabinetZwolnienia::ActiveEditor() const
{
    return tabs_ ? EditorOf(tabs_->currentIndex()) : nullptr;
}

void TfGabinetZwolnienia::PrintFormat(int id)
{
    if (TfZwolnienieBase* editor = ActiveEditor())
        editor->Print(id == 0);
}

void TfGabinetZwolnienia::OpenNotes()
{
    const ScopedValue opening(opening_, true);
    datamgrMain.DoOpenData();
    DropEditors();
    pages_.clear();
    for (const DataRow& note : dsetMain)
        if (PageCount() < kMostNotes)
            AddPage(note["id_zwol_lekar"], note["wersja_form"].AsString());
    if (pages_.empty() && Allows(Op::New))
        AddPage({}, {});
    UpdateState();
    if (tabs_ && !pages_.empty())
        tabs_->setCurrentIndex(0);
    opened_ = true;
}

void TfGabinetZwolnienia::AddPage(const Variant& id, const QString& edition)
{
    if (!TfZwolnienieBase::GetZwolnienieFormClass(edition))
        return;
    pages_.push_back({id, edition.isEmpty() ? QString::number(TZwolnienie::GetFormVersion()) : edition});
    const int index = PageCount() - 1;
    if (hosts_[size_t(index)])
        CreateEditor(index);
}

void TfGabinetZwolnienia::FillHost(int index, QWidget& host)
{
    hosts_[size_t(index)] = &host;
    if (index < PageCount() && !pages_[size_t(index)].editor)
        CreateEditor(index);
}

void TfGabinetZwolnienia::CreateEditor(int index)
{
    NotePage& page = pages_[size_t(index)];
    TfZwolnienieBase* first = EditorOf(0);
    if (first && first != page.editor && first->dsetMain.Editing())
        first->dsetMain.UpdateRecord();
    std::unique_ptr<TfZwolnienieBase> editor = TfZwolnienieBase::GetZwolnienieFormClass(page.edition)();
    editor->Prepare({.keys = {page.id, GetKeyValue(1), GetKeyValue(0)},
                     .start = Op::None,
                     .allow = GetOperations(),
                     .extras = {first ? Variant::Handle(first) : Variant()}});
    if (!Allows(Op::Edit))
        editor->dsMain.autoEdit = false;
    editor->EmbedInto(hosts_[size_t(index)]);
    editor->Initiate();
    page.editor = editor.release();
    page.editor->OpenData();
    if (!page.id.HasValue())
        page.editor->StartOperation(Op::New);
}

void TfGabinetZwolnienia::DropEditors()
{
    for (NotePage& page : pages_)
        if (page.editor) {
            page.editor->Dismiss();
            delete page.editor;
            page.editor = nullptr;
        }
}

void TfGabinetZwolnienia::AddNewNote()
{
    AddPage({}, {});
    UpdateState();
    tabs_->setCurrentIndex(PageCount() - 1);
}

void TfGabinetZwolnienia::DeleteActiveNote()
{
    TfZwolnienieBase* editor = ActiveEditor();
    if (!editor)
        return;
    const int index = tabs_->currentIndex();
    const bool stored = editor->GetSickNoteId().HasValue();
    if ((stored || editor->IsModified()) && !TMessageBox::ConfirmWarning("Czy na pewno usunąć zwolnienie?"))
        return;
    if (stored) {
        SaveChangesQuery(Asking::WithCancel);
        editor->datamgrMain.DeleteData();
    }
    RefreshData();
    if (PageCount() > 0)
        tabs_->setCurrentIndex(std::min(index, PageCount() - 1));
}

void TfGabinetZwolnienia::AcceptNotes()
{
    for (NotePage& page : pages_)
        if (page.editor && page.editor->IsModified()) {
            page.editor->datamgrMain.AcceptData();
            page.id = page.editor->GetSickNoteId();
        }
}

bool TfGabinetZwolnienia::AnyChanged()
{
    for (const NotePage& page : pages_)
        if (page.editor && page.editor->IsModified())
            return true;
    return false;
}
