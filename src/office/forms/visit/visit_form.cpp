/*
 * Puts together the form for one visit: its queries, the hooks that store their rows, the layout,
 * and the windows and prints opened from it. The main row joins the visit with its results; the
 * diagnoses follow it by id_opi and the chronic diseases by id_pac. Edits gather in these three
 * datasets and datamgrMain writes them inside one Atomically call, where the update hooks add the
 * writes to further tables. Registers, the vital signs history and the prints call
 * SaveChangesQuery before they open, because they are handed keys and not the edited rows.
 */
#include "office/forms/visit/visit_form.h"

#include "core/message_box.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/forms/office_slots.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "office/logic/button_bars.h"
#include "office/logic/diagnoses.h"
#include "office/prints/visit_summary.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

#include <QPushButton>

using namespace ui;

namespace {

constexpr auto kDiagnosisName = R"frag(left(r.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270))frag";

/// The registers behind the buttons of the visit's bar, by button number.
constexpr OfficeSlot kRegisterOfButton[] = {
    OfficeSlot::LabTestsRegister,      OfficeSlot::DiagnosticTestsRegister, OfficeSlot::ChronicDrugsRegister,
    OfficeSlot::ConsultationsRegister, OfficeSlot::HospitalStaysRegister,   OfficeSlot::RehabilitationRegister,
    OfficeSlot::VaccinationsRegister,  OfficeSlot::AnthropometryRegister,
};

// Button numbers start at 1 and the table at 0: button 2 reads kRegisterOfButton[1], the
// diagnostic tests. These two have names because their buttons show unread results and closing
// their registers refreshes the visit.
constexpr int kLabTests = 1;
constexpr int kDiagnosticTests = 2;

} // namespace

// Queries and hooks come before the layout. MarkUnreadResults must stay last, since it works on
// the button pointers that the layout fills in through Registers().
void TfGabinetWizyta::Build()
{
    SetCaption("Wizyta lekarska");
    autoSaveChanges = true;
    // The LEFT JOIN keeps a visit that has no row in wyniki_wizyta yet; its texts and measurements
    // are then NULL. The two EXISTS columns look for a BLXXX or BDXXX notice with the patient and
    // idk_jos of this visit that either belongs to get_dbap_user() or is not flagged as read by
    // others. Key{1} is the visit, the second of the form's keys.
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.idk_jos, w.wywiad, w.badanie_fiz, w.zalecenia, w.cisnienie_skurcz,
               w.cisnienie_rozkurcz, w.tetno, w.temperatura,
               EXISTS (SELECT 1 FROM wyniki_powiadomienia n
                        WHERE n.kod_elecz = 'BLXXX' AND n.id_pac = o.id_pac AND n.idk_jos = o.idk_jos
                          AND (n.id_uzytk = get_dbap_user() OR NOT n.czy_przeczytany_przez_innych)) AS czy_nowe_lab,
               EXISTS (SELECT 1 FROM wyniki_powiadomienia n
                        WHERE n.kod_elecz = 'BDXXX' AND n.id_pac = o.id_pac AND n.idk_jos = o.idk_jos
                          AND (n.id_uzytk = get_dbap_user() OR NOT n.czy_przeczytany_przez_innych)) AS czy_nowe_diag
          FROM opieka o LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :idopi)sql")
        .Link("idopi", Key{1});
    // The row is a join with computed columns, so SaveResults marks the update as applied and
    // writes wyniki_wizyta itself.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveResults(update); };

    // The list holds the visit's 'ROKON' rows. The shown name joins the code and the dictionary
    // name, cut to 270 characters: code A01 with name X reads "A01 - X". A code that the
    // dictionary lacks keeps its row through the LEFT JOIN and reads "A01 - ".
    Query(dsetRozpoznania, QString(R"sql(
        SELECT r.id_elecz, r.id_opi, r.klasyf_ch, r.kod_ch, r.kod_grupy_dysp, r.znacz_chor,
               CAST(left(r.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270) AS varchar(270)) AS nazwa
          FROM chor_rozp r LEFT JOIN kod_choroby k ON k.kod_ch = r.kod_ch AND k.klasyf_ch = r.klasyf_ch
         WHERE r.id_opi = :id_opi AND r.id_elecz = 'ROKON'
         ORDER BY r.kod_ch)sql"))
        .Link("id_opi", "id_opi", "id_opi")
        .Table("chor_rozp")
        .UpdateByKey("id_elecz;id_opi;klasyf_ch;kod_ch");
    (void)kDiagnosisName;
    // The column is computed in the query and chor_rozp is the table written, so it has to stay
    // out of the update.
    dsetRozpoznania.NeverWrite("nazwa");
    dsetRozpoznania.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveDiagnosis(update); };
    // KeepOneMain may change this same field in other rows, so it is posted to run after the
    // present change is finished. The code is captured now because another row may be current by
    // then. While walking_ is set, the form itself is going through the rows, as in ApplyTemplate,
    // and no correction is posted.
    dsetRozpoznania["znacz_chor"].onChange = [this](::Field&) {
        if (!walking_)
            Post([this, code = dsetRozpoznania["kod_ch"].AsString()] { KeepOneMain(code); });
    };
    // AfterDiagnosesApplied selects the main code from chor_rozp in the database, so it has to
    // follow DoApplyDSet; run earlier, it would copy the main diagnosis from before the save.
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        datamgrMain.DoApplyDSet(dataset);
        if (&dataset == &dsetRozpoznania)
            AfterDiagnosesApplied();
    };

    // A disease counts as current while data_do is NULL; once it has an end date it no longer
    // appears in this list.
    Query(dsetChorPrzewl, R"sql(
        SELECT c.data_do, c.data_od, c.id_pac, c.id_uzytk_wpis, c.klasyf_ch, c.kod_ch,
               CAST(left(c.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270) AS varchar(270)) AS nazwa
          FROM chor_przewl c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
         WHERE c.id_pac = :id_pac AND c.data_do IS NULL
         ORDER BY c.kod_ch)sql")
        .Link("id_pac", "id_pac", "id_pac")
        .Table("chor_przewl");
    dsetChorPrzewl.NeverWrite("nazwa");
    // SaveChronicDisease takes over deletes alone; inserts and edits go on to the usual write.
    dsetChorPrzewl.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveChronicDisease(update); };

    // OpenRisks reads id_pac from the main row, so the data must be open first. Hooked in here,
    // the risk text is rebuilt with each opening of the data.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        OpenRisks();
    };
    // The one call spans all the datasets, so the writes made by the hooks belong to the same unit
    // as the rows that caused them.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { datamgrMain.DoApplyData(); }); };

    print_ = &AddAction("Drukuj podsumowanie", [this] { PrintFormat(GetDefaultPrintFormat()); }).Icon("document-print");

    // With no form registered for the slot the element stays empty and the column shows its two
    // other groups. The page receives this form's own two keys, and Refresh as the only operation
    // allowed.
    const Element history =
        IsFilled(OfficeSlot::HistoryPage)
            ? Element(Group{
                  "Ostatnie wizyty", Embedded{[this](QWidget& host) {
                      auto form = CreateForm(OfficeSlot::HistoryPage, {.keys = {GetKeyValue(0), GetKeyValue(1)},
                                                                       .start = Op::Refresh,
                                                                       .allow = Op::Refresh,
                                                                       .param = 1});
                      form->EmbedInto(&host);
                      form->Initiate();
                      // Ownership is given up last: should EmbedInto or Initiate throw, the smart
                      // pointer still destroys the form.
                      form.release();
                  }}}.Stretch(3))
            : Element();

    SetContent(Column{
        Registers(),
        Split{
            Column{history,
                   Group{"Czynniki ryzyka i wywiady", Scroll{Label{[this] { return risks_; }}.Wrapped()}}.Stretch(2),
                   ChronicDiseases()}
                .Stretch(2),
            Column{TextGroup("Wywiad", "wywiad", "WYWST", true).Stretch(3), Examination(), Diagnoses()}.Stretch(3),
        }
            .Stretch(),
    });
    MarkUnreadResults();
}

// `work` and `when` are moved into the action and outlive this call, so the lambdas passed in must
// hold their values by copy or reach them through `this`.
Element TfGabinetWizyta::Tool(const QString& caption, const QString& icon, Event<void()> work, Condition when)
{
    return Button{AddAction(caption, std::move(work)).Icon(icon).EnabledWhen(std::move(when))}.IconOnly().Flat();
}

// Lays a memo over a row of tools for one text field. `kind` selects the standard texts on offer,
// and `interview` tells CopyPreviousText whether to fetch the interview or the examination of the
// previous visit. `extra` goes to the left end of the tool row, where Examination() puts the
// measurements.
Group TfGabinetWizyta::TextGroup(const QString& title, const QString& field, const QString& kind, bool interview,
                                 Element extra)
{
    const auto editable = [this] { return CanEdit(); };
    return Group{title, Column{Memo{field}.Lines(4).OnKey([this, field, kind](QKeyEvent& key) {
                                   // Returning false leaves the key to the memo. That goes for F2
                                   // too when the visit may not be edited, matching the disabled
                                   // tool below.
                                   if (key.key() != Qt::Key_F2 || !CanEdit())
                                       return false;
                                   PickStandardText(field, kind);
                                   return true;
                               }),
                               Row{extra, Spacer{},
                                   Tool(
                                       "Teksty standardowe (F2)", "view-list-text",
                                       [this, field, kind] { PickStandardText(field, kind); }, editable),
                                   Tool(
                                       "Kopiuj z poprzedniej wizyty", "edit-copy",
                                       [this, field, interview] { CopyPreviousText(field, interview); }, editable)}}};
}

// Makes the buttons in the order and with the captions that the bar has at this moment; both stay
// as they are until the form is built again, while visibility is asked for anew. If no button
// remains, the element is empty and takes no row.
Element TfGabinetWizyta::Registers()
{
    const TPasekPrzyciskow bar = TPasekPrzyciskow::CreateForBar(OfficeBar::Visit);
    Elements buttons;
    for (int position = 0; position < bar.Count(); ++position) {
        const int button = bar.ButtonId(position);
        // The range test has to come first, as it guards the index: 8 reads the last entry, [7],
        // while 0 and 9 are skipped before the table is touched.
        if (button < 1 || button > 8 || !IsFilled(kRegisterOfButton[button - 1]))
            continue;
        // The lab and diagnostic buttons each get a pointer for MarkUnreadResults. The rest share
        // otherButton_, which each of them overwrites, so it must not be used to find a particular
        // button.
        QPushButton** shown = button == kLabTests          ? &labButton_
                              : button == kDiagnosticTests ? &diagButton_
                                                           : &otherButton_;
        buttons.push_back(Button{AddAction(bar.ButtonCaption(position), [this, button] { OpenRegister(button); })
                                     .VisibleWhen([this, button] {
                                         // Reading the bar again here lets a changed setting show
                                         // or hide the button without rebuilding the form. The
                                         // search goes by number because the position may have
                                         // changed; a number gone from the bar hides its button.
                                         const TPasekPrzyciskow now = TPasekPrzyciskow::CreateForBar(OfficeBar::Visit);
                                         for (int i = 0; i < now.Count(); ++i)
                                             if (now.ButtonId(i) == button)
                                                 return now.IsVisible(i);
                                         return false;
                                     })}
                              .Flat()
                              .As(*shown));
    }
    if (buttons.empty())
        return {};
    buttons.push_back(Spacer{});
    return Row{buttons};
}

/// The registers that have results nobody has read yet stand out.
void TfGabinetWizyta::MarkUnreadResults()
{
    const auto mark = [this](QPushButton* button, const char* field) {
        // The pointer is still null when the bar lacks the button or its register has no form.
        if (!button)
            return;
        // `last` starts empty, which equals neither true nor false, so the first run sets a style
        // in either case. Later runs touch the style sheet only when the value flips. HasRow() is
        // tested before the field is read, and a form without a row counts as having nothing
        // unread.
        Watch(*button, [this, button, field, last = std::optional<bool>()]() mutable {
            const bool unread = HasRow() && Field(field).AsBool();
            if (last == unread)
                return;
            last = unread;
            button->setStyleSheet(unread ? "color: #c00000; font-weight: bold;" : "color: #05528a;");
        });
    };
    mark(labButton_, "czy_nowe_lab");
    mark(diagButton_, "czy_nowe_diag");
}

void TfGabinetWizyta::ApplyButtonBar()
{
    // The buttons ask the setting themselves after every batch of events.
}

Element TfGabinetWizyta::Examination()
{
    // FromUnits takes the digits and the number of decimals: (999, 0) is 999 and (999, 1) is 99.9.
    // The history tool asks for a row and not for the right to edit, so it also works in a visit
    // that is closed to changes.
    const Element signs = Row{
        "Ciśnienie:",
        Number{"cisnienie_skurcz"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        "/",
        Number{"cisnienie_rozkurcz"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        "Temp.:",
        Number{"temperatura"}.Decimals(1).Max(Decimal::FromUnits(999, 1)).Width(4),
        "Tętno:",
        Number{"tetno"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        Tool(
            "Historia badań fizykalnych", "view-history", [this] { ShowVitalSigns(); }, [this] { return HasRow(); })};
    return TextGroup("Badanie fizykalne", "badanie_fiz", "BADFIZ", false, signs).Stretch(3);
}

// Changes here stay in dsetRozpoznania until the form is saved. The main mark can be ticked on
// ICD-10 rows alone and stores ZAS when set, DOD when not; AfterDiagnosesApplied looks for that
// ZAS. The code box is bound to Inputs(), so what is typed there is no field of the visit.
Element TfGabinetWizyta::Diagnoses()
{
    const auto editable = [this] { return CanEdit(); };
    // Removing and marking act on the current diagnosis, so they need a row besides the right to
    // edit; adding and copying also work on an empty list.
    const auto hasRow = [this] { return CanEdit() && !dsetRozpoznania.IsEmpty(); };
    return Group{"Rozpoznania",
                 Column{
                     Grid{
                         {"nazwa", 40, "Nazwa"},
                         Col{"znacz_chor", 7, "Główne", Tick{"ZAS", "DOD"}}.Editable(
                             [](const DataRow& row) { return row["klasyf_ch"] == Diagnosis::kIcd10; }),
                     }
                         .Source(dsetRozpoznania)
                         .WhenEmpty("Brak rozpoznań.")
                         .Height(5),
                     Row{"Dodaj rozpoznanie o kodzie:",
                         Lookup{"kod_dodaj", "QOLT&KOD_CHOR"}
                             .CodeOnly()
                             .Width(8)
                             .Source(Inputs())
                             .OnChange([this] { AddTypedCode(); })
                             .ReadOnlyWhen([this] { return !CanEdit(); }),
                         Spacer{},
                         Tool(
                             "Dodaj rozpoznanie...", "list-add", [this] { ChooseDiagnosis(); }, editable),
                         Tool(
                             "Usuń rozpoznanie", "list-remove", [this] { DeleteDiagnosis(); }, hasRow),
                         Tool(
                             "Kopiuj rozpoznania z poprzedniej wizyty", "edit-copy",
                             [this] { CopyPreviousDiagnoses(); }, editable),
                         Tool(
                             "Oznacz jako chorobę przewlekłą", "bookmark-new", [this] { MarkChronic(); }, hasRow)},
                 }}
        .Stretch(3);
}

Element TfGabinetWizyta::ChronicDiseases()
{
    const auto hasRow = [this] { return CanEdit() && !dsetChorPrzewl.IsEmpty(); };
    return Group{
        "Choroby przewlekłe",
        Column{
            Grid{{"nazwa", 40, "Nazwa"}}.Source(dsetChorPrzewl).WhenEmpty("Brak chorób przewlekłych.").Height(4),
            Row{Spacer{},
                Tool(
                    "Dodaj do rozpoznań", "go-next",
                    [this] {
                        // The name already has the "code - name" form that the diagnoses query
                        // gives, so it is handed over as it is.
                        AddDiagnosis(dsetChorPrzewl["kod_ch"].AsString(), dsetChorPrzewl["klasyf_ch"].AsString(),
                                     dsetChorPrzewl["nazwa"].AsString());
                    },
                    hasRow),
                Tool(
                    "Oznacz jako nieaktualną/wyleczoną", "dialog-ok", [this] { MarkChronicInactive(); }, hasRow),
                Tool(
                    "Usuń z historii", "edit-delete", [this] { DeleteChronic(); }, hasRow)},
        }}
        .Stretch(2);
}

// --- Registers and printing

void TfGabinetWizyta::OpenRegister(int button)
{
    // `button` must be 1 to 8 and is not checked again here; Registers() lets no other number
    // reach a button.
    SaveChangesQuery(Asking::Strict);
    const OfficeSlot slot = kRegisterOfButton[button - 1];
    // The chronic drugs are kept per patient: that register gets id_pac alone and may refresh and
    // delete. The others get patient, visit and idk_jos, in that order, with full access.
    const bool drugs = slot == OfficeSlot::ChronicDrugsRegister;
    auto form = CreateForm(slot, {.keys = drugs ? std::vector<Variant>{Field("id_pac").Value()}
                                                : std::vector<Variant>{Field("id_pac").Value(), Field("id_opi").Value(),
                                                                       Field("idk_jos").Value()},
                                  .start = Op::Refresh,
                                  .allow = drugs ? Op::Refresh | Op::Delete : kFullAccess,
                                  .param = 2});
    form->ExecuteModal();
    // Work in these two registers can change the unread flags. They are columns of the main query,
    // so the button colours follow only after it has run again.
    if (button == kLabTests || button == kDiagnosticTests)
        RefreshData();
}

void TfGabinetWizyta::ShowVitalSigns()
{
    // The history reads wyniki_wizyta, so measurements just typed would be missing from it if they
    // were not stored first.
    SaveChangesQuery(Asking::Strict);
    ShowModalKeys<TfHistoriaBadanFiz>({Field("id_pac").Value()}, Op::Refresh, Op::Refresh);
}

std::vector<PrintChoice> TfGabinetWizyta::ListPrintFormats()
{
    return {{kA4, "Format A4"}, {kA5, "Format A5"}, {kTemplates, "Szablony wydruku"}};
}

int TfGabinetWizyta::GetDefaultPrintFormat()
{
    const QString format = ReadSetting("ORGANIZACJA.PODSUM_WIZYTY\\DOM_FORMAT", "USX", "A4");
    // A value other than the three known ones gives -1. PrintFormat singles out kTemplates and
    // kA5, so -1 prints as A4.
    return format == "A4" ? kA4 : format == "A5" ? kA5 : format == "SZAB" ? kTemplates : -1;
}

void TfGabinetWizyta::PrintFormat(int id)
{
    // The printouts are given just the visit's number, so edits have to be stored before they run.
    SaveChangesQuery(Asking::Strict);
    const int visit = Field("id_opi").AsInt();
    if (id == kTemplates)
        return TMessageBox::Info("Widok danych nie ma szablonów wydruku.");
    if (id == kA5)
        TrPodsumowanieWizytyA5(visit).Execute();
    else
        TrPodsumowanieWizytyA4(visit).Execute();
}
