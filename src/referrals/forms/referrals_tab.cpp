/*
 * Shows the referrals of one visit, one kind at a time, as pages that each embed an editor. The
 * button bar sets kind_; OpenData turns it into the query's parameters and BuildPages makes an
 * editor for each row found. The tab's own dataset only lists ids and states: changes live in the
 * editors, and accepting the tab's data saves those. A reload replaces the editors, so a pointer
 * to one must not be used after it.
 */
#include "referrals/forms/referrals_tab.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/button_bar.h"
#include "forms/base/opening.h"
#include "office/logic/button_bars.h"
#include "platform/values/scoped.h"
#include "referrals/forms/referral_editor.h"

using namespace ui;
using namespace TPF_Skierowania_FunDod;

namespace {

// Gives null for a number that no kind has. The bar's items are made from the kinds, so their tags
// find one.
const ReferralKind* KindOfButton(int button)
{
    for (const ReferralKind& kind : ReferralKinds())
        if (kind.button == button)
            return &kind;
    return nullptr;
}

} // namespace

TfGabinetSkierowania::TfGabinetSkierowania() = default;

TfGabinetSkierowania::~TfGabinetSkierowania() = default;

void TfGabinetSkierowania::Build()
{
    SetCaption("Skierowania");
    SetPreferredSize(1000, 700);
    Query(R"sql(
        SELECT id_skier, status FROM skierowanie
         WHERE id_opi = :idopi AND (kod_elecz = :kodelecz OR t_elecz = :telecz)
         ORDER BY id_skier)sql")
        .Link("idopi", Key{1});
    datamgrMain.onOpenData = [this] { OpenData(); };
    datamgrMain.onAcceptData = [this] { AcceptEditors(); };

    print_ = &AddAction("Drukuj skierowanie", [this] {
                  if (TfSkierowanieBase* editor = ActiveEditor())
                      editor->Print(editor->Kind().DefaultPrintFormat());
              })
                  .Icon("document-print")
                  .EnabledWhen([this] { return ActiveEditor() != nullptr; });
    print_->onUpdate = [this] { print_->caption = kind_ ? kind_->PrintCaption() : "Drukuj skierowanie"; };

    for (const ReferralKind& kind : ReferralKinds())
        buttons_.push_back(&kind);
    std::sort(buttons_.begin(), buttons_.end(),
              [](const ReferralKind* a, const ReferralKind* b) { return a->button < b->button; });
    std::vector<BarItem> items;
    // The button number travels as the item's tag, so a click still finds its kind after
    // ApplyButtonBar has moved the items.
    for (const ReferralKind* kind : buttons_)
        items.push_back({kind->buttonCaption, {}, kind->button});

    // Tab titles come from captions_, which runs parallel to pages_ by index. The label stands in
    // when the chosen kind has no page.
    SetContent(Column{
        ButtonBar(Qt::Horizontal, items,
                  [this](int index) { ChooseKind(KindOfButton(bar_->GetItem(index).tag)->code); })
            .As(bar_)
            .VisibleWhen([this] { return barShown_; }),
        Label{[this] { return kind_ ? kind_->NoneIssuedText() : QString(); }}.VisibleWhen(
            [this] { return kind_ && pages_.IsEmpty(); }),
        FormTabs{pages_}
            .Titled([this](int index) { return index < std::ssize(captions_) ? captions_[size_t(index)] : QString(); })
            .Closable([this](int index) { return Editors().at(size_t(index))->Allows(Op::Delete); },
                      [this](int index) { ClosePage(index); })
            .Adding("Dodaj",
                    [this] {
                        AddNewPage();
                        pages_.SetCurrent(pages_.Count() - 1);
                    },
                    [this] { return Allows(Op::New); })
            .VisibleWhen([this] { return !pages_.IsEmpty(); }),
    });
}

void TfGabinetSkierowania::AfterBuild()
{
    TfABFDSetsDlg::AfterBuild();
    bar_->SetButtonSizes(95, 0);
    for (int index = 0; index < bar_->Count(); ++index)
        bar_->GetItem(index).setObjectName(KindOfButton(bar_->GetItem(index).tag)->code);
    ApplyButtonBar();
}

// Arranges the bar as configured, then makes sure that the chosen kind is one the user can see.
void TfGabinetSkierowania::ApplyButtonBar()
{
    const TPasekPrzyciskow configured = TPasekPrzyciskow::CreateForBar(OfficeBar::Referrals);
    const ReferralKind* first = nullptr;
    // Hides everything first, so a button that the configuration does not mention stays hidden.
    for (int index = 0; index < bar_->Count(); ++index)
        bar_->GetItem(index).setVisible(false);
    for (int position = 0; position < configured.Count(); ++position) {
        TtvButtonBarItem* item = bar_->FindByTag(configured.ButtonId(position));
        if (!item)
            continue;
        bar_->MoveItem(*item, position);
        item->setVisible(configured.IsVisible(position));
        // Remembers the first visible button in the configured order, to fall back on when the
        // current kind is hidden.
        if (configured.IsVisible(position) && !first)
            first = KindOfButton(item->tag);
    }
    barShown_ = first != nullptr;
    // isVisibleTo ignores whether the window itself is on screen, so the test also holds before
    // the form is shown.
    const bool kept = kind_ && bar_->FindByTag(kind_->button)->isVisibleTo(bar_);
    if (!kept) {
        kind_ = first;
        // Before the form has started it is enough to set kind_, which OpenData reads.
        if (HasStarted())
            RefreshData();
    }
    bar_->SetDown(kind_ ? bar_->IndexOf(*bar_->FindByTag(kind_->button)) : -1);
    UpdateState();
}

void TfGabinetSkierowania::ChooseKind(const QString& code)
{
    const ReferralKind* chosen = FindReferralKind(code);
    // Pressing the button of the kind already shown asks nothing and reloads nothing.
    if (chosen == kind_)
        return;
    // Asked while kind_ still names the old kind: saving may reload the tab, and the pages and the
    // question belong to that kind.
    SaveChangesQuery(Asking::WithCancel);
    kind_ = chosen;
    if (kind_)
        if (TtvButtonBarItem* item = bar_->FindByTag(kind_->button))
            bar_->SetDown(bar_->IndexOf(*item));
    RefreshData();
}

void TfGabinetSkierowania::OpenData()
{
    // The code goes into one of the two parameters: telecz for a kind listed by group, kodelecz
    // for the others. The query joins the two conditions with OR, so filling both would widen the
    // list.
    const bool byGroup = kind_ && IsListedByGroup(kind_->code);
    Master().SetParam("kodelecz", kind_ && !byGroup ? kind_->code : QString());
    Master().SetParam("telecz", kind_ && byGroup ? kind_->code : QString());
    datamgrMain.DoOpenData();
    setUpdatesEnabled(false);
    // Turns repainting on again even if building the pages throws.
    const Finally resume([this] { setUpdatesEnabled(true); });
    BuildPages();
}

void TfGabinetSkierowania::BuildPages()
{
    pages_.Clear();
    captions_.clear();
    // A kind without an editor gets no pages, not even when referrals of it are stored.
    if (!kind_ || !GetSkierowanieFormClass(kind_->code))
        return;
    for (const DataRow row : Master())
        AddPage(row["id_skier"].AsInt(), row["status"].AsString());
    // Offers a blank document at once. It does not count as modified until the user touches it, so
    // AcceptEditors passes over it.
    if (pages_.IsEmpty() && Allows(Op::New))
        AddNewPage();
    pages_.SetCurrent(0);
}

void TfGabinetSkierowania::AddPage(int referral, const QString& status)
{
    const ReferralEditorFactory make = kind_ ? GetSkierowanieFormClass(kind_->code) : ReferralEditorFactory();
    if (!make)
        return;
    const bool isNew = referral == 0;
    // Besides a new document, only one with status W may be edited; the rest open with refreshing
    // as their sole operation.
    const bool editable = isNew || status == u"W";
    // The number is taken before the page is added: with two pages present the new one becomes 3.
    captions_.push_back(PageCaption(pages_.Count() + 1, status, isNew));

    // A page that may not be edited offers no deleting either, and so no close button.
    std::unique_ptr<TfSkierowanieBase> editor = make();
    // The order of keys differs: this tab keeps the patient in 0 and the visit in 1, while the
    // editor expects the referral, the visit, then the patient.
    editor->Prepare({.keys = {referral, GetKeyValue(1), GetKeyValue(0)},
                     .start = Op::None,
                     .allow = editable ? GetOperations() : Operations(Op::Refresh)});
    // Ownership passes to the tab here and `editor` is left empty, so go on with the returned
    // reference.
    TfSkierowanieBase& embedded = ShowInTab(pages_, std::move(editor));
    if (!editable)
        embedded.dsMain.autoEdit = false;
    embedded.OpenData();
    if (isNew)
        embedded.datamgrMain.NewData();
}

void TfGabinetSkierowania::AddNewPage()
{
    AddPage(0, {});
}

void TfGabinetSkierowania::ClosePage(int index)
{
    TfSkierowanieBase& editor = *Editors().at(size_t(index));
    // A new page that nobody has touched is closed without a question.
    if (editor.GetReferralId() != 0 || editor.IsModified()) {
        const Message question{.text = kind_->DeleteQuestion(),
                               .icon = Message::Icon::Question,
                               .buttons = {Answer::Yes, Answer::No},
                               .defaultButton = 1};
        if (ShowMessage(question) != Answer::Yes)
            return;
    }
    // The other pages' changes are settled first, since the rebuild replaces every editor.
    editor.datamgrMain.CancelData();
    SaveChangesQuery(Asking::WithCancel);
    editor.DeleteReferral();
    RefreshData();
    // Stays near the closed page: closing index 2 of three pages leaves two and selects index 1.
    pages_.SetCurrent(std::min(index, pages_.Count() - 1));
}

void TfGabinetSkierowania::AcceptEditors()
{
    // The reload waits until the loop is over, because it would destroy the editors that the loop
    // still has to visit.
    bool saved = false;
    for (TfSkierowanieBase* editor : Editors())
        if (editor->IsModified()) {
            editor->datamgrMain.AcceptData();
            saved = true;
        }
    // New documents have become stored ones, and their pages say so.
    if (saved)
        RefreshData();
}

bool TfGabinetSkierowania::AnyEditorModified() const
{
    const std::vector<TfSkierowanieBase*> editors = Editors();
    return std::any_of(editors.begin(), editors.end(), [](TfSkierowanieBase* editor) { return editor->IsModified(); });
}

QString TfGabinetSkierowania::PageCaption(int number, const QString& status, bool isNew)
{
    // Being new outweighs the status. A third page with status Z reads "3 (zrealizowane)"; a
    // status not listed here, such as W, gives just "3".
    QString word = isNew               ? "nowe"
                   : status == u"Z" ? "zrealizowane"
                   : status == u"N" ? "nieaktualne"
                   : status == u"O" ? "odrzucone"
                                     : "";
    return word.isEmpty() ? QString::number(number) : QString("%1 (%2)").arg(number).arg(word);
}

// The order follows the pages, so an index from the tab control also picks the right editor, as
// ClosePage relies on.
std::vector<TfSkierowanieBase*> TfGabinetSkierowania::Editors() const
{
    std::vector<TfSkierowanieBase*> editors;
    for (int index = 0; index < pages_.Count(); ++index)
        editors.push_back(pages_.As<TfSkierowanieBase>(index));
    return editors;
}

TfSkierowanieBase* TfGabinetSkierowania::ActiveEditor() const
{
    return pages_.CurrentAs<TfSkierowanieBase>();
}

std::vector<PrintChoice> TfGabinetSkierowania::ListPrintFormats()
{
    std::vector<PrintChoice> choices;
    if (!kind_ || !GetSkierowanieFormClass(kind_->code))
        return choices;
    static const std::pair<::PrintFormat, const char*> kNames[] = {
        {::PrintFormat::A4, "Format A4"},
        {::PrintFormat::A5, "Format A5"},
        {::PrintFormat::Prescription, "Format recepty"},
        {::PrintFormat::Template, "Szablony wydruku"},
    };
    // Offers the kind's formats in the order of kNames, each with its enum value as the id that
    // PrintFormat turns back.
    for (const auto& [format, name] : kNames)
        if (kind_->formats.Has(format))
            choices.push_back({int(format), name});
    // A single format leaves nothing to choose, so no list is offered.
    if (choices.size() == 1)
        choices.clear();
    return choices;
}

int TfGabinetSkierowania::GetDefaultPrintFormat()
{
    // Gives -1 when no kind is chosen or the kind has no editor.
    return kind_ && GetSkierowanieFormClass(kind_->code) ? int(kind_->DefaultPrintFormat()) : -1;
}

void TfGabinetSkierowania::PrintFormat(int id)
{
    // Inside the class the method's name hides the enum, hence the leading colons.
    if (TfSkierowanieBase* editor = ActiveEditor())
        editor->Print(::PrintFormat(id));
}

bool TfGabinetSkierowania::HoldsChanges()
{
    // Asks the editors, since the tab's own dataset is not where the user types.
    return AnyEditorModified();
}
