/*
 * Lets a doctor pick drugs from several sources, complete the entry and manage the prescriptions
 * that result, each in its own tab. The list query depends on the parameter: the prescriptions of
 * one visit, or today's for a patient, cell and issuer. Choosers report a drug to the page, the
 * middle panel edits it through the page's inputs, and the right panel works on the editor of the
 * tab in front. The settings order and hide the sources in RefreshButtonBar, which ends by showing
 * one. The keys drive the list, so a change of cell or issuer is written to them before the data
 * is read again. ownReload_ tells the page's own reloads from those made outside.
 */
#include "prescriptions/forms/prescription/prescriptions_page.h"

#include "core/app_context.h"
#include "core/rights.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/words.h"
#include "forms/base/opening.h"
#include "forms/controls/button_bar.h"
#include "office/logic/button_bars.h"
#include "office/logic/pharmindex.h"
#include "office/logic/prescription.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layout.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "prescriptions/forms/drugs/drug_chooser.h"
#include "prescriptions/forms/prescription/page_parts.h"
#include "prescriptions/forms/prescription/prescription_editor.h"
#include "prescriptions/logic/drug_lines.h"

using namespace ui;
using namespace prescriptions_page;

namespace {

constexpr int kWithoutVisit = 1;
// Taken from a button's id to get the source number: 41 gives 0 and 46 gives 5.
constexpr int kFirstSourceButton = 41;
// The number of menu entries made in advance for used dosages and for used administrations; a drug
// with more shows only the first twelve.
constexpr int kUsedItems = 12;

using TPF_SysAdmin_FunDod::IsBazylOn;
using TPF_SysAdmin_FunDod::IsPharmindexOn;

// The position here is the source number. kSourceCaptions, choosers_, the bar's tags and the pages
// share it, so a change of order has to be made in all of them.
constexpr DrugSource kBarSources[kBarSourceCount] = {DrugSource::Chronic,    DrugSource::Preferred,
                                                     DrugSource::Pharmindex, DrugSource::Bazyl,
                                                     DrugSource::Compounded, DrugSource::History};
const char* const kSourceCaptions[kBarSourceCount] = {"Stale podawane leki", "Leki preferowane", "Baza leków",
                                                      "Baza leków",          "Leki recepturowe", "Historia leków"};

/// Sources whose lists change with what is written, and so are read again when shown.
bool FollowsWriting(int source)
{
    // The two sources captioned as the drug base are left out, so they are not read again on each
    // showing.
    return source == kChronic || source == kPreferred || source == kCompounded || source == kHistory;
}

} // namespace

TfGabinetRecepty::TfGabinetRecepty() = default;
TfGabinetRecepty::~TfGabinetRecepty() = default;

bool TfGabinetRecepty::IsWithoutVisit() const
{
    return Param() == kWithoutVisit;
}

// Without a visit the cell and issuer come from keys 2 and 3 and the visit is not set; with one,
// only the patient and the visit are filled.
TfGabinetRecepty::Context TfGabinetRecepty::PageContext() const
{
    Context context;
    context.patient = GetKeyValue(0).AsInt();
    if (IsWithoutVisit()) {
        context.cell = GetKeyValue(2).AsString();
        context.issuer = GetKeyValue(3).AsInt();
    } else {
        context.visit = GetKeyValue(1).AsInt();
    }
    return context;
}

bool TfGabinetRecepty::MayWrite() const
{
    return Allows(Op::Edit);
}

// With a visit the right to edit is enough. Without one a cell must be chosen as well, and an
// issuer: the user himself if he holds the right, otherwise anyone, as long as the issuer is not
// 0.
bool TfGabinetRecepty::MayAddDrugs() const
{
    if (!MayWrite())
        return false;
    if (!IsWithoutVisit())
        return true;
    const Context context = PageContext();
    if (context.cell.isEmpty())
        return false;
    // Who may prescribe without a visit writes in his own name only.
    return mayPrescribe_ ? context.issuer == AppCtxGeneral().GetUserId() : context.issuer != 0;
}

bool TfGabinetRecepty::IsLimited() const
{
    return IsWithoutVisit() && !mayPrescribe_;
}

// The tab's key is the prescription's id, so the answer does not depend on the position in the
// list.
int TfGabinetRecepty::CurrentPrescription() const
{
    return tabs_.IsEmpty() ? 0 : tabs_.KeyOf(tabs_.Current()).AsInt();
}

TfRecepta* TfGabinetRecepty::CurrentEditor() const
{
    return tabs_.CurrentAs<TfRecepta>();
}

// For actions that make no sense without a prescription: it throws where CurrentEditor would give
// null.
TfRecepta& TfGabinetRecepty::Editor() const
{
    TfRecepta* editor = CurrentEditor();
    if (!editor)
        throw Error("Brak recepty.");
    return *editor;
}

TfRecepta* TfGabinetRecepty::EditorAt(int index) const
{
    return tabs_.As<TfRecepta>(index);
}

void TfGabinetRecepty::Build()
{
    SetCaption("Recepty");
    // Read once here and then used by the list of sources, the limits on fields and the check on
    // adding drugs.
    mayPrescribe_ = Rights().HasRight(Right::PrescribeWithoutVisit);
    // The part of the query common to both cases. lp numbers the rows by id, the same order as the
    // final sort, so it runs 1, 2, 3 down the list.
    const QString list = R"frag(
        SELECT r.id_recepty, row_number() OVER (ORDER BY r.id_recepty) AS lp, r.nr_recepty, r.data_wydruku,
               r.czy_bez_numeru,
               (SELECT string_agg(k.nazwa, ', ' ORDER BY l.id_wpisu) FROM recepta_leki l JOIN lek k USING (id_leku)
                 WHERE l.id_recepty = r.id_recepty) AS leki
          FROM recepta r)frag";
    // The day is a half-open range, so a prescription issued at any time today is found and one
    // from midnight tomorrow is not. Keys 2 and 3 are part of the condition, and changing them
    // changes the list.
    if (IsWithoutVisit())
        Query(list + R"frag(
         WHERE r.id_opi IS NULL AND r.id_pac = :idpac AND r.idk_jos_wyst = :idkjos AND r.uzy_wyst = :uzywyst
           AND r.dt_wyst >= CURRENT_DATE AND r.dt_wyst < CURRENT_DATE + 1
         ORDER BY r.id_recepty)frag")
            .Link("idpac", Key{0})
            .Link("idkjos", Key{2})
            .Link("uzywyst", Key{3});
    else
        Query(list + R"frag( WHERE r.id_opi = :idopi ORDER BY r.id_recepty)frag").Link("idopi", Key{1});
    // The list is a joined view and writes nothing itself: its rows are reported as already
    // applied. The real saving is done by SaveEditor, called from onApplyData after the default
    // work.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& row) { row.applied = true; };
    datamgrMain.onApplyData = [this] {
        datamgrMain.DoApplyData();
        SaveEditor();
    };
    // The office opens the visit again, or closes it, while the page lives: its forms follow.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        // The tabs are given the page's operations again, since they were created with those valid
        // at the time.
        for (int index = 0; index < tabs_.Count(); ++index)
            EditorAt(index)->SetOperations(GetOperations());
        // A chooser that has not been shown yet is null here; it takes the current operations when
        // it is created.
        for (TfLekiBase* chooser : choosers_)
            if (chooser)
                chooser->SetOperations(GetOperations());
        // Opened again from outside, the page reads the active source again too.
        if (!ownReload_)
            RefreshChooser();
    };
    // The state is built from two fields: no print date means new, a print date without a number
    // means printed without one, and otherwise the number is shown.
    dsetMain.AddCalculated("recepta", FieldType::String, [](const DataRow& row) -> Variant {
        QString state = "nowa";
        if (!row["data_wydruku"].IsNull())
            state = row["nr_recepty"].IsNull() ? QString("wydrukowana bez numeru")
                                               : "wydrukowana, nr " + row["nr_recepty"].AsString();
        return Format("<B>Recepta %s</B> (%s)<BR>%s", row["lp"].AsString(), state, row["leki"].AsString());
    });

    actPrintAll_ = &AddAction("Drukuj recepty", [this] { PrintAll(); })
                        .Icon("document-print")
                        .Tag(prescriptions_tag::kPrintAll)
                        .EnabledWhen([this] { return MayWrite() && HasPrescription(); });
    actDodajLek_ = &AddAction("Dodaj na receptę", [this] { AddPickedDrug(); }).Icon("list-add").EnabledWhen([this] {
        return MayAddDrugs() && picked_.has_value();
    });
    // One of the two is enough: a prescription already written, or a picked drug that has a
    // package id to check by.
    actInterakcje_ =
        &AddAction("Interakcje", [this] { ShowInteractions(); }).Icon("dialog-warning").EnabledWhen([this] {
            return HasPrescription() || (picked_ && !picked_->id_pharm_package.isEmpty());
        });
    // panelShown_ is only the user's wish; the panel also needs a picked drug. The caption names
    // what the next click will do.
    actTogglePanel_ = &AddAction("Ukryj dane wpisu na receptę",
                                 [this] {
                                     panelShown_ = !panelShown_;
                                     actTogglePanel_->Named(panelShown_ ? "Ukryj dane wpisu na receptę"
                                                                        : "Pokaż dane wpisu na receptę");
                                 })
                           .Icon("view-split-left-right")
                           .VisibleWhen([this] { return picked_.has_value(); });
    // The actions are made once and shown according to the picked drug: with three used dosages,
    // items 0 to 2 are visible and the other nine hidden. item is captured by value, because the
    // loop variable is gone when an action runs.
    for (int item = 0; item < kUsedItems; ++item) {
        dosageItems_.push_back(&AddAction("", [this, item] { UseDosage(item); }).VisibleWhen([this, item] {
            return picked_ && item < int(picked_->usedDosages.size());
        }));
        administrationItems_.push_back(
            &AddAction("", [this, item] { UseAdministration(item); }).VisibleWhen([this, item] {
                return picked_ && item < int(picked_->usedAdministrations.size());
            }));
    }

    // The middle gives its room to the prescriptions while no drug is being written.
    SetContent(Split{Column{SourcePanel()}.Stretch(30), Column{EntryPanel()}.Stretch(30).VisibleWhen([this] {
                         return picked_.has_value() && panelShown_;
                     }),
                     Column{PrescriptionsPanel()}.Stretch(40)});
}

// Makes one button and one page for each source, in the same order, with source_ selecting the
// page. The bar's handler passes on the button's tag and not its index, because RefreshButtonBar
// moves the buttons about.
Element TfGabinetRecepty::SourcePanel()
{
    std::vector<BarItem> items;
    for (int source = 0; source < kBarSourceCount; ++source)
        items.push_back({kSourceCaptions[source], {}, source});
    Elements pages;
    for (int source = 0; source < kBarSourceCount; ++source)
        pages.push_back(
            Embedded{[this, source](QWidget& host) {
                // The page stays empty and its slot in choosers_ null; RefreshButtonBar hides the
                // button of such a source.
                if (!IsDrugSourceBuilt(kBarSources[source]))
                    return;
                TfLekiBase& chooser = EmbedDrugChooser(
                    kBarSources[source], host, {.keys = {GetKeyValue(0), GetKeyValue(1)}, .allow = GetOperations()});
                // The reports of the chooser end in the page: one drug goes to DrugChosen, several
                // at once to DrugsChosen.
                chooser.OnDrugChosen = [this](TfLekiBase&, const TLek& drug) { DrugChosen(drug); };
                chooser.OnDrugsChosen = [this](TfLekiBase&, const std::vector<TLek>& drugs) { DrugsChosen(drugs); };
                choosers_[size_t(source)] = &chooser;
            }}.Stretch());
    return Column{
        ButtonBar{Qt::Horizontal, items, [this](int index) { ShowSource(bar_->GetItem(index).tag); }}.As(bar_),
        Pages{[this] { return source_; }, pages}.Stretch().VisibleWhen([this] { return anySource_; }),
        Label{"Żadne źródło leków nie jest dostępne."}.Muted().VisibleWhen([this] { return !anySource_; }),
        Spacer{}.VisibleWhen([this] { return !anySource_; }),
    };
}

// The fields are bound to the page's inputs, not to a row of the list. Compounded drugs show the
// name and composition only, ordinary ones the full form; administration and the chronic flag are
// common to both. A limited user finds the dosage, payment, administration and chronic flag
// read-only, but not the amounts.
Element TfGabinetRecepty::EntryPanel()
{
    const auto compounded = [this] { return picked_ && picked_->czy_recepturowy; };
    const auto ordinary = [this] { return picked_ && !picked_->czy_recepturowy; };
    const auto limited = [this] { return IsLimited(); };
    // Rewrites the amount in words after each change of a number or unit, but only for drugs
    // marked as needing it; for others the user has the button.
    const auto amountChanged = [this] {
        if (picked_ && picked_->czy_ilosc_slownie)
            FillAmountInWords();
    };
    // Worked out from the inputs as they stand. The box is empty without a picked drug or when
    // DaysOfUse finds no answer.
    const Label days = Label{[this]() -> QString {
                           if (!picked_)
                               return {};
                           const std::optional<int> value = DaysOfUse(
                               Input("liczba_opak").AsInt(), Input("ilosc_w_opak").AsInt(), picked_->pojemnosc_opak,
                               Input("dawkowanie_czestosc").AsInt(), Input("dawkowanie_ilosc").AsDecimal());
                           return value ? QString::number(*value) : QString();
                       }}.Boxed();
    const Form drug{
        {Label{[=] { return compounded() ? QString("Nazwa:") : QString("Nazwa handlowa:"); }},
         Text{"nazwa"}.ReadOnly()},
        {"Opakowanie:", Text{"opakowanie"}.ReadOnly().VisibleWhen(ordinary)},
        {"Skład:", Memo{"sklad"}.ReadOnly().Lines(3).VisibleWhen(compounded)},
        {"Liczba opakowań:", Number{"liczba_opak"}.Range(1, 999).Width(5).Immediate().OnChange(amountChanged)},
        {"Ilość w opakowaniu:", Row{Number{"ilosc_w_opak"}.Range(1, 999).Width(5).Immediate().OnChange(amountChanged),
                                    Suggest{"jedn_w_opak", "JEDN_LEKU_W_OPAK"}.OnChange(amountChanged)}},
        {"Ilość słownie:",
         Row{Text{"ilosc_slownie"}.MaxLength(60).Stretch(), Button{"Wstaw", [this] { FillAmountInWords(); }}}},
        {"Dawkowanie:",
         Row{Number{"dawkowanie_czestosc"}.Range(1, 99).Width(3).Immediate().ReadOnlyWhen(limited), "x po",
             Number{"dawkowanie_ilosc"}.Range(0.1_d, 999).Decimals(1).Width(5).Immediate().ReadOnlyWhen(limited),
             Suggest{"dawkowanie_jednostka", "JEDN_DAWKOWANIA_LEKU"}.ReadOnlyWhen(limited),
             Button{"Użyte", dosageItems_}.EnabledWhen(
                 [this] { return picked_ && !picked_->usedDosages.empty() && !IsLimited(); })}},
        {"Liczba dni stosowania leku:", days},
        {"Odpłatność:", Combo{"odplatnosc", "QOLT&REC_ODPLATNOSC"}.ReadOnlyWhen(limited)},
    };
    const Form administration{
        {"Sposób i czas podania:", Row{Suggest{"podanie_sposob", "SPOSOB_PODANIA_LEKU"}.ReadOnlyWhen(limited),
                                       Suggest{"podanie_czas", "CZAS_PODANIA_LEKU"}.ReadOnlyWhen(limited),
                                       Button{"Użyte", administrationItems_}.EnabledWhen([this] {
                                           // A limited user is kept out here too, since choosing
                                           // an entry would fill fields that are read-only for
                                           // him.
                                           return picked_ && !picked_->usedAdministrations.empty() && !IsLimited();
                                       })}},
        {"Uwagi/zalecenia:", Suggest{"zalecenia", "LEK_UWAGI_ZALECENIA"}.ReadOnlyWhen(limited)},
    };
    return Group{"Dane wpisu na receptę",
                 Column{
                     Column{drug}.VisibleWhen(ordinary),
                     Column{Form{{"Nazwa:", Text{"nazwa"}.ReadOnly()}, {"Skład:", Memo{"sklad"}.ReadOnly().Lines(4)}}}
                         .VisibleWhen(compounded),
                     administration,
                     Row{Check{"czy_lek_staly", "Stale podawany"}.ReadOnlyWhen(limited),
                         Column{Row{Check{"czy_osobna_rec", "Osobna recepta"}, Check{"czy_cito", "Cito"},
                                    Check{"czy_nie_zamieniac", "Nie zamieniać"}}}
                             .VisibleWhen(ordinary),
                         Spacer{}},
                     Row{Spacer{}, Button{*actDodajLek_}.Primary()},
                     Spacer{},
                 }
                     .Source(Inputs())}
        .VisibleWhen([this] { return picked_.has_value() && panelShown_; });
}

Element TfGabinetRecepty::PrescriptionsPanel()
{
    const auto hasPrescription = [this] { return MayWrite() && HasPrescription(); };
    // The editor is checked for null first, as there may be no tab at all. Lines of a printed
    // prescription may not be changed.
    const Condition lineChangeable = [this] {
        const TfRecepta* editor = CurrentEditor();
        return MayWrite() && editor && editor->LineCount() > 0 && !editor->IsPrinted();
    };
    Action& duplicate =
        AddAction("Duplikuj recepte", [this] { Duplicate(); }).Icon("edit-copy").EnabledWhen(hasPrescription);
    Action& remove =
        AddAction("Usuń receptę", [this] { DeletePrescription(); }).Icon("edit-delete").EnabledWhen(hasPrescription);
    Action& removeLine =
        AddAction("Usuń lek", [this] { DeleteLine(); }).Icon("list-remove").EnabledWhen(lineChangeable);
    // Runs the editor's own action, so the same steps follow as when the command is given inside
    // the tab.
    Action& editLine = AddAction("Zmień dane leku", [this] { Editor().actEdytujLek->Execute(); })
                           .Icon("document-edit")
                           .EnabledWhen(lineChangeable);
    Action& move = AddAction("Przenieś lek", [this] { MoveLine(); })
                       .Icon("go-next")
                       .Hint("Przenieś lek na nową receptę")
                       .EnabledWhen([this] {
                           // At least two lines are required: moving the only one would leave an
                           // empty prescription behind.
                           const TfRecepta* editor = CurrentEditor();
                           return MayWrite() && editor && editor->LineCount() >= 2 && !editor->IsPrinted();
                       });
    Action& printOne = AddAction("Drukuj receptę",
                                 [this] {
                                     Editor().actDrukuj->Execute();
                                     // The list holds the print date and number, from which it
                                     // builds the state shown for each prescription, so it is read
                                     // again.
                                     ReloadList();
                                 })
                           .Icon("document-print")
                           .EnabledWhen(hasPrescription);

    // Cell and issuer are chosen only without a visit; otherwise an empty element takes the place.
    const Element choice =
        IsWithoutVisit()
            ? Element(Form{
                  {"Komórka org.:", Combo{"idk_jos", "QOLT&JOS"}.OnChange([this] { CellOrIssuerChanged(false); })},
                  {"Wystawiający:", Combo{"uzy_wyst", "QOLT&UZYTK^PERS"}.OnChange([this] {
                       CellOrIssuerChanged(true);
                   })}}.Source(Inputs()))
            : Element();
    return Column{
        Row{Button{*actTogglePanel_}.IconOnly(), Spacer{}},
        choice,
        FormTabs{tabs_}.Titled([](int index) { return QString::number(index + 1); }).Stretch(),
        Label{"Brak recept."}.Muted().VisibleWhen([this] { return !HasPrescription(); }),
        Row{Button{duplicate}, Button{remove}, Button{removeLine}, Button{editLine}, Spacer{}},
        // The interactions are those of everything written, and of the drug being written.
        Row{Button{move}, Button{*actInterakcje_}, Spacer{}, Button{printOne}, Button{*actPrintAll_}.Primary()},
    };
}

void TfGabinetRecepty::IntActInitiateExecute()
{
    // A user who may prescribe without a visit starts as the issuer, with his default cell for
    // this year. Each value is set twice, as the combos show the inputs while the query and
    // PageContext read the keys. Without a default cell, key 2 is left as it was.
    if (IsWithoutVisit() && mayPrescribe_) {
        const int user = AppCtxGeneral().GetUserId();
        Input("uzy_wyst") = user;
        SetKeyValue(3, user);
        const QString cell = TPF_SysAdmin_FunDod::LoadUserStaffDefaultsForYear(user, Today().year()).Jos;
        if (!cell.isEmpty()) {
            Input("idk_jos") = cell;
            SetKeyValue(2, cell);
        }
    }
    RefreshButtonBar();
}

// Goes through the configured buttons in their order, hides those whose source is not available
// and picks the source to start with. It can be called again whenever the settings change.
void TfGabinetRecepty::RefreshButtonBar()
{
    TPasekPrzyciskow buttons = TPasekPrzyciskow::CreateForBar(OfficeBar::Prescriptions);
    // Stays -1 until a visible source is found, which is how the code below tells that there is
    // none.
    int start = -1;
    bool preferredShown = false;
    for (int position = 0; position < buttons.Count(); ++position) {
        // Buttons with other ids give a number outside 0 to 5 and are skipped: 40 gives -1 and 47
        // gives 6.
        const int source = buttons.ButtonId(position) - kFirstSourceButton;
        if (source < 0 || source >= kBarSourceCount)
            continue;
        bool visible = buttons.IsVisible(position) && IsDrugSourceBuilt(kBarSources[source]);
        // A user who may not prescribe without a visit can only repeat what the patient already
        // takes or has had.
        if (IsWithoutVisit() && !mayPrescribe_ && source != kChronic && source != kHistory)
            visible = false;
        if (source == kBazyl && !IsBazylOn())
            visible = false;
        if (source == kPharmindex && !IsPharmindexOn())
            visible = false;
        // Noted for the choice after the loop, because the preferred drugs may stand after the
        // chronic ones in the bar.
        if (source == kPreferred && visible)
            preferredShown = true;
        if (TtvButtonBarItem* item = bar_->FindByTag(source)) {
            bar_->MoveItem(*item, position);
            item->setVisible(visible);
        }
        // The first visible one in the configured order wins, whatever its source number.
        if (visible && start < 0)
            start = source;
    }
    anySource_ = start >= 0;
    bar_->setVisible(anySource_);
    // source_ must remain a valid index even with no source available; the pages are hidden then
    // through anySource_.
    if (start < 0)
        start = kPreferred;
    // An empty list of chronic drugs is a poor start, so the preferred drugs open instead,
    // provided their button is visible.
    if (start == kChronic && preferredShown && !TLek::PatientHasChronicDrugs(GetKeyValue(0).AsInt()))
        start = kPreferred;
    if (TtvButtonBarItem* item = bar_->FindByTag(start))
        bar_->SetDown(bar_->IndexOf(*item));
    ShowSource(start);
}

void TfGabinetRecepty::ShowSource(int source)
{
    // Leaves before source_ changes, so the source shown until now stays in place when the drug
    // base is not installed.
    if (source == kPharmindex && !TPF_Gabinet_FunDod::IsPharmindexInstalled(TPF_Gabinet_FunDod::WhenAbsent::Tell))
        return;
    // Asked before source_ changes, so that a chooser created by this showing does not count as
    // shown before and is not read twice.
    const bool shownBefore = choosers_[size_t(source)] != nullptr;
    source_ = source;
    if (shownBefore && FollowsWriting(source))
        choosers_[size_t(source)]->RefreshData();
}

// By default reads the active source again only if its list follows what is written; always forces
// it for the others too. A chooser not yet created or not open is left alone.
void TfGabinetRecepty::RefreshChooser(bool always)
{
    TfLekiBase* chooser = choosers_[size_t(source_)];
    if (chooser && chooser->dsetMain.Active() && (always || FollowsWriting(source_)))
        chooser->RefreshData();
}

// The flag keeps onOpenData from refreshing the chooser during the page's own reload. It has to
// drop on failure too, or a later opening from outside would no longer refresh the chooser. With
// an id, the list is placed on that prescription; 0 means a plain refresh.
void TfGabinetRecepty::ReloadList(int locate)
{
    ownReload_ = true;
    try {
        if (locate != 0)
            RefreshAndLocate("id_recepty", {locate});
        else
            RefreshData();
    } catch (...) {
        ownReload_ = false;
        throw;
    }
    ownReload_ = false;
}

QString TfGabinetRecepty::GetFormTitle()
{
    const int patient = GetKeyValue(0).AsInt();
    if (!IsWithoutVisit())
        return TPF_Pacjent_FunDod::BuildPatientHeaderHtml(patient);
    return TPF_Pacjent_FunDod::BuildPatientHeaderHtml(patient,
                                                      "Recepty bez wizyty z dnia " + FormatDate(Today()) + " - ");
}

// Saves the open editor first, while the keys still belong to its list. A new issuer also brings
// his default cell, if he has one; otherwise the cell chosen before stays.
void TfGabinetRecepty::CellOrIssuerChanged(bool issuer)
{
    SaveEditor();
    if (issuer) {
        const int user = Input("uzy_wyst").AsInt();
        // No issuer becomes a null key, not 0, so the query finds no rows and MayAddDrugs refuses.
        SetKeyValue(3, user == 0 ? Variant::Null() : Variant(user));
        const QString cell = TPF_SysAdmin_FunDod::LoadUserStaffDefaultsForYear(user, Today().year()).Jos;
        if (!cell.isEmpty())
            Input("idk_jos") = cell;
    }
    // Read from the input only now, because a change of issuer may just have replaced it.
    const QString cell = Input("idk_jos").AsString();
    SetKeyValue(2, cell.isEmpty() ? Variant::Null() : Variant(cell));
    // The new list belongs to another cell or issuer, so the old position means nothing in it.
    RefreshData(Position::Reset);
}
