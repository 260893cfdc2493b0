/*
 * Lays out the office window and keeps its pages in step with the visit. `Build` sets up the query
 * for one row of the visit with its patient, and most button conditions and page keys are taken
 * from that row. A page is made by `CreatePage` when it is first shown and kept in `pages_`, where
 * an empty place means not shown yet. Each opening of the window's data rebuilds the title, passes
 * the permitted operations to the pages and then refreshes the page in front. Saving runs through
 * `SaveAll`, which stores the window and then its changed pages.
 */
#include "office/forms/window/office_window.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "office/forms/templates/template_dialogs.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/window/office_page.h"
#include "office/logic/visit_templates.h"
#include "patients/logic/age.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;

struct TfNowyGabinet::PageRow {
    OfficeSlot slot;
    const char* caption;
    const char* hint;
    const char* icon;
};

// The position in this table is the page number used throughout the class: `kVisitPage`,
// `kSickNotesPage`, `kServicesPage` and the bare 1 and 6 in `CreatePage` all rely on it. Moving a
// row means changing those too.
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
    // The subqueries on `ter_wydarzenie` sort by `status = 'O'`, and false sorts before true, so
    // an event with status 'O' is taken only when the visit has no other. `idk_zas` and `id_r_wyd`
    // take the lowest of several candidates and are null when there is none, which
    // `RetrieveAFData` allows for.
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
    // Marks each update as already applied, so the provider writes nothing for this joined row.
    // What the window saves comes from its pages.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) { update.applied = true; };
    Selects({"pacjent/id_pac"});

    // The order matters: the title and the operations are worked out from the row just read, and
    // the page in front is refreshed only once it has its new operations. Pages in the background
    // wait until `ShowPage` brings them forward.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        title_ = HasRow() ? TPF_Pacjent_FunDod::BuildPatientHeaderHtml(Field("id_pac").AsInt()) : QString();
        ApplyOperations();
        if (TfBFDSets* page = pages_[page_])
            page->RefreshData();
    };
    // Accepting the window's data therefore accepts the pages too, which lets `CloseVisit` store
    // everything with a single call.
    datamgrMain.onAcceptData = [this] { SaveAll(); };

    SetContent(Column{
        Row{Navigation(), PageArea()}.Stretch(),
        Actions(),
    });
}

QWidget* TfNowyGabinet::BuildHeaderPart()
{
    const auto editable = [this] { return CanEditVisit(); };
    // 0 in `template_` means that no template is chosen.
    const auto chosen = [this] { return CanEditVisit() && template_ != 0; };
    return BuildPart(Row{
        Button{[this] {
                   for (const TSchematWizyty& scheme : templates_)
                       if (scheme.id_schematu == template_)
                           return scheme.nazwa;
                   // Reached when nothing is chosen, and also before the list has been read, as
                   // `templates_` is empty then.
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
        // A slot that no module fills gets no button, but the others keep their numbers: without
        // page 5, the services page is still 7.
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

// Unlike `Navigation`, this makes a place for all nine pages, filled or not, because `page_` is
// used directly as the position among them. `CreatePage` leaves the place of an unfilled slot
// empty.
Element TfNowyGabinet::PageArea()
{
    Elements pages;
    for (int index = 0; index < kPageCount; ++index)
        pages.push_back(Embedded{[this, index](QWidget& host) { CreatePage(index, host); }}.Stretch());
    return Pages{[this] { return page_; }, pages}.Stretch();
}

// Closing and reopening share one spot in the bar, as `czy_zakonczona` shows one and hides the
// other. Settling and booking appear only where there is a flow that can start their activity. The
// button for the patient's data is never shown; its action carries a tag for use from outside the
// bar.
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
        Button{AddAction("Dane pacjenta", [this] { ShowPatient(); }).Tag(office_window_tag::kPatientData)}.VisibleWhen(
            [] { return false; }),
    };
}

bool TfNowyGabinet::CanEditVisit() const
{
    // `HasRow` comes first, so that a window without a visit is never editable, whatever its
    // fields return.
    return HasRow() && Rights().HasRight(Right::WorkInOffice) && Field("czy_wlasna").AsBool() &&
           !Field("czy_zakonczona").AsBool();
}

Operations TfNowyGabinet::PageOperations(int index) const
{
    if (index == 1)
        return Op::Refresh | Op::New | Op::Edit | Op::Delete;
    return CanEditVisit() ? Operations{Op::Refresh, Op::New, Op::Edit, Op::Delete} : Operations{Op::Refresh};
}

// The keys are positional, and each page reads them by number. By default they are patient and
// visit; page 1 adds `idk_jos` as key 2. Page 6 has eight: `idk_jos` as 2, the patient's age in
// years as 3, and the four fields of the loop as 4 to 7. The services page gets the event alone,
// as key 0.
void TfNowyGabinet::CreatePage(int index, QWidget& host)
{
    // A second call for the same page does nothing, so `pages_` never loses a form that it already
    // holds.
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
    // From here on the form is held as a plain pointer. It is entered before its data is read, so
    // that code running during `OpenData` already finds the page in `pages_`.
    pages_[index] = form.release();
    pages_[index]->OpenData();
}

void TfNowyGabinet::ShowPage(int index, bool initial)
{
    // Must come before `page_` changes: if saving is refused and throws, the window stays on the
    // page with the unsaved data.
    if (!initial)
        SaveFirst();
    const bool existed = pages_[index] != nullptr;
    page_ = index;
    // A page that does not exist yet is left out, since `CreatePage` reads its data when it is
    // made.
    if (existed && !initial)
        pages_[index]->RefreshData();
}

// Runs at each opening of the window's data, so pages made while the visit was closed become
// editable once it is reopened, and the other way round.
void TfNowyGabinet::ApplyOperations()
{
    SetOperations(CanEditVisit() ? kFullAccess : Operations{Op::Refresh});
    for (int index = 0; index < kPageCount; ++index) {
        TfBFDSets* page = pages_[index];
        // The operations of page 1 do not depend on the visit's state, so those it got in
        // `CreatePage` still hold.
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
    // Uses the `Do...` methods, because this method is itself the manager's `onAcceptData`
    // handler.
    if (datamgrMain.DoCheckModified())
        datamgrMain.DoAcceptData();
    for (TfBFDSets* page : pages_)
        if (page && page->IsModified())
            page->datamgrMain.AcceptData();
}

// Null while the visit page has not been shown, and also if another type of form fills its slot.
// Callers have to test for it.
TfGabinetWizyta* TfNowyGabinet::VisitForm() const
{
    return dynamic_cast<TfGabinetWizyta*>(pages_[kVisitPage]);
}

QString TfNowyGabinet::GetFormTitle()
{
    // Asked after every batch of events, so it is read with the data.
    return title_.isEmpty() ? Caption() : title_;
}

// Supplies the input of an activity started from this window. The patient is given for any of
// them; the settlement also gets the visit and its coupon number, and booking gets the suggested
// resource, place and event kind. Without a row the record stays empty.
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

// Includes the pages, so that changes made only in a page still count as changes of the window.
bool TfNowyGabinet::HoldsChanges()
{
    return datamgrMain.DoCheckModified() || AnyPageModified();
}
