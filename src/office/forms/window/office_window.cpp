#include "office/forms/window/office_window.h"

#include "commercial/forms/services/visit_settlement.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/validation/validation.h"
#include "office/forms/recommendations/recommendations_dialog.h"
#include "office/forms/templates/template_dialogs.h"
#include "office/forms/visit/comment_dialog.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/window/office_page.h"
#include "office/logic/visit_lifecycle.h"
#include "office/logic/visit_templates.h"
#include "patients/logic/age.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <deque>

using namespace ui;

namespace {

constexpr int kPatientDataActivity = 1203;
constexpr int kSickLeavePatientDataActivity = 1236;
constexpr int kSettlementActivity = 1521;
constexpr int kBookNextActivity = 2432;

} // namespace

struct TfNowyGabinet::PageRow {
    OfficeSlot slot;
    const char* caption;
    const char* hint;
    const char* icon;
};

const TfNowyGabinet::PageRow& TfNowyGabinet::PageOf(int index)
{
    static const PageRow kPages[kPageCount] = {
        {OfficeSlot::VisitPage, "Wizyta", "Wizyta", "user-identity"},
        {OfficeSlot::MedicalDataPage, "Dane med.", "Dane medyczne", "folder-documents"},
        {OfficeSlot::ReferralsPage, "Skierowania", "Skierowania", "document-send"},
        {OfficeSlot::PrescriptionsPage, "Recepty", "Recepty", "document-edit"},
        {OfficeSlot::SickNotesPage, "Zwolnienia", "Zwolnienia", "view-calendar"},
        {OfficeSlot::ProceduresPage, "Procedury", "Procedury", "view-list-details"},
        {OfficeSlot::DentalPage, "Stomatologia", "Stomatologia", "draw-circle"},
        {OfficeSlot::ServicesPage, "Usługi", "Usługi komercyjne", "wallet-open"},
        {OfficeSlot::HistoryPage, "Historia wizyt", "Historia wizyt", "view-history"},
    };
    return kPages[index];
}

void TfNowyGabinet::Build()
{
    SetCaption("Nowy gabinet");
    autoSaveChanges = true;
    Query(R"sql(
        SELECT o.czy_komercyjna, o.dt_do, o.dt_od, o.id_lek_prow, o.id_opi, o.id_pac, o.idk_jos, o.kupon_rum_nr,
               o.id_lek_prow = get_dbap_user() AS czy_wlasna, o.status_gab = 'WYP' AS czy_zakonczona,
               p.data_ur, p.data_zgonu, p.imiona, p.kod_kasa_ch, p.nazwisko, p.pesel, p.plec,
               (SELECT w.id_wydarzenia FROM ter_wydarzenie w WHERE w.id_opi = o.id_opi ORDER BY w.status = 'O'
                 LIMIT 1) AS id_wydarzenia,
               (SELECT w.idk_zas_miejsca FROM ter_wydarzenie w WHERE w.id_opi = o.id_opi ORDER BY w.status = 'O'
                 LIMIT 1) AS idk_zas_miejsca,
               (SELECT min(z.idk_zas) FROM zasob z WHERE z.zas_uzy = o.id_lek_prow AND z.stan_dostepn = 'D') AS idk_zas,
               (SELECT min(r.id_r_wyd) FROM ter_r_wydarz r WHERE r.idk_jos = o.idk_jos AND r.st_aktual = 'A') AS id_r_wyd,
               coalesce((SELECT w.komentarz <> '' FROM wyniki_wizyta w WHERE w.id_opi = o.id_opi), false)
                   AS czy_komentarz,
               EXISTS (SELECT 1 FROM opieka_wyk_uslugi u WHERE u.id_opi = o.id_opi) AS czy_uslugi
          FROM opieka o JOIN pacjent p ON p.id_pac = o.id_pac
         WHERE o.id_opi = :idopi)sql")
        .Link("idopi", Key{1});
    dsMain.autoEdit = false;
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) { update.applied = true; };
    Selects({"pacjent/id_pac"});

    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        title_ = HasRow() ? TPF_Pacjent_FunDod::BuildPatientHeaderHtml(Field("id_pac").AsInt()) : QString();
        ApplyOperations();
        if (TfBFDSets* page = pages_[page_])
            page->RefreshData();
    };
    datamgrMain.onCheckModified = [this] { return datamgrMain.DoCheckModified() || AnyPageModified(); };
    datamgrMain.onAcceptData = [this] { SaveAll(); };

    SetContent(Column{
        Row{Navigation(), PageArea()}.Stretch(),
        Actions(),
    });
}

QWidget* TfNowyGabinet::BuildHeaderPart()
{
    const auto editable = [this] { return CanEditVisit(); };
    const auto chosen = [this] { return CanEditVisit() && template_ != 0; };
    return BuildPart(Row{
        Button{[this] {
                   for (const TSchematWizyty& scheme : templates_)
                       if (scheme.id_schematu == template_)
                           return scheme.nazwa;
                   return QString("Schematy wizyt");
               },
               [this] {
                   // Read when first dropped down: until then nothing is chosen, and the button says so.
                   if (!templatesRead_)
                       LoadVisitTemplates(template_);
                   // Only a visit that may be edited takes a template; the others show what there is.
                   std::vector<DropItem> items;
                   for (const TSchematWizyty& scheme : templates_)
                       items.push_back({.id = scheme.id_schematu,
                                        .name = scheme.nazwa,
                                        .hint = DescribeTemplate(scheme),
                                        .enabled = CanEditVisit()});
                   return items;
               },
               [this](int id) { ApplyVisitTemplate(id); }}
            .Icon("view-list-text"),
        Button{AddAction("Dodaj schemat wizyty", [this] { AddTemplate(false); }).Icon("list-add").EnabledWhen(editable)}
            .IconOnly(),
        Button{
            AddAction("Edytuj schemat wizyty", [this] { AddTemplate(true); }).Icon("document-edit").EnabledWhen(chosen)}
            .IconOnly(),
        Button{AddAction("Usuń schemat wizyty", [this] { DeleteTemplate(); }).Icon("list-remove").EnabledWhen(chosen)}
            .IconOnly(),
    });
}

Element TfNowyGabinet::Navigation()
{
    Elements items;
    for (int index = 0; index < kPageCount; ++index) {
        if (!IsFilled(PageOf(index).slot))
            continue;
        Action& show = AddAction(PageOf(index).caption, [this, index] { ShowPage(index); })
                           .Icon(PageOf(index).icon)
                           .Hint(PageOf(index).hint)
                           .CheckedWhen([this, index] { return page_ == index; });
        if (index == kServicesPage)
            show.EnabledWhen([this] { return Field("czy_komercyjna").AsBool(); });
        items.push_back(Button{show}.Flat());
    }
    items.push_back(Spacer{});
    return Column{items};
}

Element TfNowyGabinet::PageArea()
{
    Elements pages;
    for (int index = 0; index < kPageCount; ++index)
        pages.push_back(Embedded{[this, index](QWidget& host) { CreatePage(index, host); }}.Stretch());
    return Pages{[this] { return page_; }, pages}.Stretch();
}

Element TfNowyGabinet::Actions()
{
    const auto editable = [this] { return CanEditVisit(); };
    return Row{
        Button{AddAction("Zakończ wizytę", [this] { CloseVisit(); })
                   .Icon("dialog-ok-apply")
                   .EnabledWhen(editable)
                   .VisibleWhen([this] { return !Field("czy_zakonczona").AsBool(); })}
            .Primary(),
        Button{AddAction("Otwórz wizytę do edycji", [this] { ReopenVisit(); })
                   .Icon("document-open")
                   .VisibleWhen([this] { return Field("czy_zakonczona").AsBool(); })
                   .EnabledWhen([this] {
                       return Field("czy_zakonczona").AsBool() && Field("czy_wlasna").AsBool() &&
                              Rights().HasRights({Right::ReopenOwnVisits, Right::WorkInOffice});
                   })},
        Button{AddAction("Rozlicz wizytę", [this] { Settle(); })
                   .Icon("wallet-open")
                   .EnabledWhen([this] { return HasRow() && !Field("czy_komercyjna").AsBool(); })
                   .VisibleWhen([] { return HasFlow() && Flow().CanStart(kSettlementActivity); })},
        Button{AddAction("Umów następną wizytę", [this] { BookNextVisit(); })
                   .Icon("appointment-new")
                   .EnabledWhen(editable)
                   .VisibleWhen([] { return HasFlow() && Flow().CanStart(kBookNextActivity); })},
        Spacer{},
        Button{PrintButton()},
        Button{"Format", PrintMenu()}.VisibleWhen([this] {
            IGabinetWydruk* printing = CurrentPrinting();
            return printing && !printing->ListPrintFormats().empty();
        }),
        Button{AddAction("Zalecenia", [this] { OpenRecommendations(); }).Icon("view-task").EnabledWhen([this] {
            return HasRow();
        })},
        Button{AddAction("Komentarz", [this] { OpenComment(); }).Icon("mail-message").VisibleWhen([this] {
            return Field("czy_zakonczona").AsBool() || Field("czy_komentarz").AsBool();
        })},
        Button{AddAction("Dane pacjenta", [this] { ShowPatient(); }).Tag(1)}.VisibleWhen([] { return false; }),
    };
}

bool TfNowyGabinet::CanEditVisit() const
{
    return HasRow() && Rights().HasRight(Right::WorkInOffice) && Field("czy_wlasna").AsBool() &&
           !Field("czy_zakonczona").AsBool();
}

Operations TfNowyGabinet::PageOperations(int index) const
{
    if (index == 1)
        return Op::Refresh | Op::New | Op::Edit | Op::Delete;
    return CanEditVisit() ? Operations{Op::Refresh, Op::New, Op::Edit, Op::Delete} : Operations{Op::Refresh};
}

void TfNowyGabinet::CreatePage(int index, QWidget& host)
{
    if (!IsFilled(PageOf(index).slot) || pages_[index])
        return;
    std::vector<Variant> keys = {Field("id_pac").Value(), Field("id_opi").Value()};
    int param = 0;
    if (index == 1)
        keys.push_back(Field("idk_jos").Value());
    if (index == 6) {
        keys.push_back(Field("idk_jos").Value());
        keys.push_back(TPF_Pacjent_FunDod::AgeInYears(Field("data_ur").AsDate()));
        for (const char* field : {"dt_od", "dt_do", "id_lek_prow", "czy_komercyjna"})
            keys.push_back(Field(field).Value());
        param = 2;
    }
    if (index == kServicesPage) {
        keys = {Field("id_wydarzenia").Value()};
        param = 1;
    }
    const Operations allow = PageOperations(index);
    auto form = CreateForm(PageOf(index).slot, {.keys = keys, .start = Op::None, .allow = allow, .param = param});
    form->autoSaveChanges = true;
    if (!allow.Has(Op::Edit))
        form->dsMain.autoEdit = false;
    form->EmbedInto(&host);
    form->Initiate();
    pages_[index] = form.release();
    pages_[index]->OpenData();
}

void TfNowyGabinet::ShowPage(int index, bool initial)
{
    if (!initial)
        SaveFirst();
    const bool existed = pages_[index] != nullptr;
    page_ = index;
    if (existed && !initial)
        pages_[index]->RefreshData();
}

void TfNowyGabinet::ApplyOperations()
{
    SetOperations(CanEditVisit() ? kFullAccess : Operations{Op::Refresh});
    for (int index = 0; index < kPageCount; ++index) {
        TfBFDSets* page = pages_[index];
        if (!page || index == 1)
            continue;
        page->SetOperations(PageOperations(index));
        page->dsMain.autoEdit = CanEditVisit();
    }
}

bool TfNowyGabinet::AnyPageModified()
{
    for (TfBFDSets* page : pages_)
        if (page && page->IsModified())
            return true;
    return false;
}

void TfNowyGabinet::SaveAll()
{
    if (datamgrMain.DoCheckModified())
        datamgrMain.DoAcceptData();
    for (TfBFDSets* page : pages_)
        if (page && page->IsModified())
            page->datamgrMain.AcceptData();
}

TfGabinetWizyta* TfNowyGabinet::VisitForm() const
{
    return dynamic_cast<TfGabinetWizyta*>(pages_[kVisitPage]);
}

QString TfNowyGabinet::GetFormTitle()
{
    // Asked after every batch of events, so it is read with the data.
    return title_.isEmpty() ? Caption() : title_;
}

TStructuredData TfNowyGabinet::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (!HasRow())
        return selection;
    selection.Put("pacjent/id_pac", Field("id_pac").Value());
    if (kind == TBryAFDataKind::StartedActivity && activityId == kSettlementActivity) {
        selection.Put("opieka/id_opi", Field("id_opi").Value());
        selection.Put("opieka/id_pac", Field("id_pac").Value());
        selection.Put("opieka/nr_kuponu", Field("kupon_rum_nr").Value());
    }
    if (kind == TBryAFDataKind::StartedActivity && activityId == kBookNextActivity) {
        for (const char* field : {"idk_zas", "idk_zas_miejsca"})
            if (!Field(field).AsString().isEmpty())
                selection.Put(QString("ter_wydarzenie/") + field, Field(field).Value());
        if (!Field("id_r_wyd").AsString().isEmpty())
            selection.Put("ter_r_wydarz/id_r_wyd", Field("id_r_wyd").Value());
    }
    return selection;
}

// --- The visit's actions

bool TfNowyGabinet::HasServices() const
{
    if (auto* services = dynamic_cast<TfTerRozliczenieWizytyKom*>(pages_[kServicesPage]))
        return !services->dsetUslugiWybrane.IsEmpty();
    return Field("czy_uslugi").AsBool();
}

void TfNowyGabinet::CloseVisit()
{
    if (!TMessageBox::Question("Czy na pewno chcesz zakończyć wizytę?"))
        return;
    if (Field("czy_komercyjna").AsBool() && !HasServices() &&
        !TMessageBox::ConfirmWarning(
            "Nie wybrano żadnej usługi komercyjnej/prywatnej - wizyta nie będzie opłacona.\r\nKontynuować?"))
        return;
    if (TfGabinetWizyta* visit = VisitForm()) {
        FlushFocusedEditor(this);
        visit->dsetRozpoznania.PostIfEditing();
        TWalidacja rules("gabinet");
        rules.Add("chor_rozp", visit->dsetRozpoznania);
        TWalidacjaResults results;
        if (!rules.ValidateInto(results) && !results.empty()) {
            const TWalidacjaResult& first = results.front();
            if (first.weight <= 0)
                return TMessageBox::Error(first.message);
            if (!TMessageBox::ConfirmWarning(first.message + "\r\nZatwierdzić dane?"))
                return;
        }
    }
    FlushFocusedEditor(this);
    const int visit = Field("id_opi").AsInt();
    // The visit's data and its close are stored together: a lost connection leaves neither half. Read back inside
    // the transaction, the forms would show rows that a rollback takes away; the window is read once it has ended.
    std::deque<ScopedValue<bool>> noReadBack;
    noReadBack.emplace_back(datamgrMain.refreshAfterAccept, false);
    for (TfBFDSets* page : pages_)
        if (page)
            noReadBack.emplace_back(page->datamgrMain.refreshAfterAccept, false);
    db::InTransaction([&] {
        if (IsModified())
            datamgrMain.AcceptData();
        TPF_Gabinet_FunDod::CloseVisit(visit);
    });
    if (HasFlow())
        Flow().FinishActivity(TStructuredData("id_opi", visit));
    else
        RefreshData();
}

void TfNowyGabinet::ReopenVisit()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno chcesz otworzyć zakończoną wizytę do edycji?\r\n(Po zakończeniu "
                                     "edycji konieczne będzie ponowne zakończenie tej wizyty.)"))
        return;
    const int visit = Field("id_opi").AsInt();
    TPF_Gabinet_FunDod::SetVisitInProgress(visit);
    RefreshData();
    if (HasFlow())
        if (TBryRunningActivity* activity = Flow().ActivityOf(*this))
            activity->output = TStructuredData("id_opi", visit);
}

void TfNowyGabinet::BookNextVisit()
{
    SaveFirst();
    const TStructuredData output = Flow().CallFromForm(kBookNextActivity, *this);
    if (!output.IsSimple() || !output.IsNamed("id_wyd") || !output.GetValue().HasValue())
        return;
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE wyniki_wizyta w SET data_nast_wizyty = e.dt_pocz
              FROM ter_wydarzenie e
             WHERE e.id_wydarzenia = :0 AND w.id_opi = :1 AND e.id_pac = :2)sql",
                    output.GetValue(), Field("id_opi"), Field("id_pac"));
    });
}

void TfNowyGabinet::Settle()
{
    SaveFirst();
    Flow().StartFromForm(kSettlementActivity, *this);
}

void TfNowyGabinet::AfterSettlement(const TStructuredData& output)
{
    if (output.IsSimple() && output.IsNamed("id_opi") && output.GetValue().IsNull()) {
        Flow().FinishActivity(TStructuredData("id_opi", Variant::Null()));
        return;
    }
    RefreshData();
}

void TfNowyGabinet::ShowPatient()
{
    SaveFirst();
    Flow().StartFromForm(page_ == kSickNotesPage ? kSickLeavePatientDataActivity : kPatientDataActivity, *this);
}

void TfNowyGabinet::OpenRecommendations()
{
    SaveFirst();
    if (ShowModalKeys<TfZalecenia>({Field("id_opi").Value()}, Op::Refresh, GetOperations()) && page_ == kVisitPage &&
        pages_[kVisitPage])
        pages_[kVisitPage]->RefreshData();
}

void TfNowyGabinet::OpenComment()
{
    SaveFirst();
    const Operations allow = Field("czy_wlasna").AsBool() ? Operations{Op::Refresh, Op::Edit} : Operations{Op::Refresh};
    if (ShowModalKeys<TfKomentarz>({Field("id_opi").Value()}, Op::Refresh, allow)) {
        RefreshData();
        if (page_ == kVisitPage && pages_[kVisitPage])
            pages_[kVisitPage]->RefreshData();
    }
}

IGabinetWydruk* TfNowyGabinet::CurrentPrinting() const
{
    return dynamic_cast<IGabinetWydruk*>(pages_[page_]);
}

// The button takes its caption and state from the current page's print action, after every batch of events. It
// prints the page's default format, or runs that action when the page has none.
Action& TfNowyGabinet::PrintButton()
{
    Action& print = AddAction("Drukuj", [this] {
                        IGabinetWydruk* printing = CurrentPrinting();
                        if (!printing)
                            return;
                        if (const int format = printing->GetDefaultPrintFormat(); format >= 0)
                            printing->PrintFormat(format);
                        else
                            printing->PrintAction().Execute();
                    }).Icon("document-print");
    print.onUpdate = [this, &print] {
        IGabinetWydruk* printing = CurrentPrinting();
        print.visible = printing != nullptr;
        if (!printing) {
            print.enabled = false;
            return;
        }
        Action& own = printing->PrintAction();
        own.Update();
        print.caption = own.caption;
        print.hint = own.hint;
        print.enabled = own.enabled;
    };
    return print;
}

// One item for each of the page's formats, in its order; the default one is ticked.
std::vector<Action*> TfNowyGabinet::PrintMenu()
{
    std::vector<Action*> items;
    for (int position = 0; position < kPrintFormatSlots; ++position) {
        Action& item = AddAction(QString("Format %1").arg(position + 1), [this, position] { PrintAs(position); });
        item.onUpdate = [this, position, &item] {
            IGabinetWydruk* printing = CurrentPrinting();
            const std::vector<PrintChoice> formats =
                printing ? printing->ListPrintFormats() : std::vector<PrintChoice>{};
            item.visible = position < static_cast<int>(formats.size());
            if (!item.visible)
                return;
            item.caption = formats[position].name;
            item.checked = formats[position].id == printing->GetDefaultPrintFormat();
            item.enabled = printing->PrintAction().enabled;
        };
        items.push_back(&item);
    }
    return items;
}

void TfNowyGabinet::PrintAs(int position)
{
    IGabinetWydruk* printing = CurrentPrinting();
    if (!printing)
        return;
    const std::vector<PrintChoice> formats = printing->ListPrintFormats();
    if (position < static_cast<int>(formats.size()))
        printing->PrintFormat(formats[position].id);
}

void TfNowyGabinet::ApplyButtonBars()
{
    for (TfBFDSets* page : pages_)
        if (auto* bar = dynamic_cast<PageWithButtonBar*>(page))
            bar->ApplyButtonBar();
}

// --- Visit templates

void TfNowyGabinet::LoadVisitTemplates(int selected)
{
    templates_ = TSchematWizyty::LoadAvailable();
    templatesRead_ = true;
    template_ = 0;
    for (const TSchematWizyty& scheme : templates_)
        if (scheme.id_schematu == selected)
            template_ = selected;
}

void TfNowyGabinet::ApplyVisitTemplate(int id)
{
    // A closed visit, or another doctor's, keeps its texts and diagnoses.
    if (!CanEditVisit())
        return;
    TSchematWizyty chosen(id);
    if (!chosen.Load())
        return;
    template_ = id;
    if (TfGabinetWizyta* visit = VisitForm())
        visit->ApplyTemplate(chosen);
}

void TfNowyGabinet::AddTemplate(bool edit)
{
    SaveFirst();
    TSchematWizyty filled(edit ? template_ : 0);
    if (edit)
        filled.Load();
    if (TfGabinetWizyta* visit = VisitForm())
        visit->FillTemplate(filled);
    auto dialog = CreateForm<TfSchematWizyty>({.keys = {edit ? Variant(template_) : Variant()},
                                               .start = edit ? Op::Edit : Op::New,
                                               .allow = Operations{Op::Refresh, Op::New, Op::Edit}});
    dialog->source = filled;
    if (const FormResult saved = dialog->ExecuteModal(); saved && saved.value.HasValue())
        LoadVisitTemplates(saved.value.AsInt());
}

void TfNowyGabinet::DeleteTemplate()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć wybrany schemat wizyty?"))
        return;
    TSchematWizyty::Delete(template_);
    LoadVisitTemplates();
}
