#include "prescriptions/forms/prescription/prescriptions_page.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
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
#include "platform/ui/leaving.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "prescriptions/forms/drugs/drug_chooser.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/prescription/prescription_editor.h"
#include "prescriptions/logic/drug_lines.h"
#include "prescriptions/logic/prescription_writing.h"
#include "prescriptions/prints/print_runs.h"

using namespace ui;

namespace {

constexpr int kWithoutVisit = 1;
constexpr int kFirstSourceButton = 41;
constexpr int kUsedItems = 12;

constexpr Switch IsBazylOn{"SYSTEM.BAZYL_WLACZ", "SX"};
constexpr Switch IsPharmindexOn{"SYSTEM.PHARMINDEX_WLACZ", "SX"};

// The bar's sources by their tags; button 41 + tag stands for each in the stored bar.
constexpr int kChronic = 0;
constexpr int kPreferred = 1;
constexpr int kPharmindex = 2;
constexpr int kBazyl = 3;
constexpr int kCompounded = 4;
constexpr int kHistory = 5;
constexpr DrugSource kBarSources[kBarSourceCount] = {DrugSource::Chronic, DrugSource::Preferred,
                                                      DrugSource::Pharmindex, DrugSource::Bazyl,
                                                      DrugSource::Compounded, DrugSource::History};
const char* const kSourceCaptions[kBarSourceCount] = {"Stale podawane leki", "Leki preferowane", "Baza leków",
                                                      "Baza leków",          "Leki recepturowe", "Historia leków"};

/// Sources whose lists change with what is written, and so are read again when shown.
bool FollowsWriting(int source)
{
    return source == kChronic || source == kPreferred || source == kCompounded || source == kHistory;
}

QString DosageCaption(const TLek::TUzyteDawk& dosage)
{
    QString text;
    if (dosage.czestosc > 0 && dosage.ilosc > 0)
        text = Format("%d x po %s", dosage.czestosc, FormatNumber(dosage.ilosc, "0.####"));
    return (text + " " + dosage.jednostka).trimmed();
}

QString AdministrationCaption(const TLek::TUzytePodanie& administration)
{
    QString text = administration.sposob;
    if (!administration.czas.isEmpty())
        text += " | " + administration.czas;
    return text.trimmed();
}

Variant PositiveOrNull(int value)
{
    return value > 0 ? Variant(value) : Variant::Null();
}

} // namespace

struct TfGabinetRecepty::Context : PrescriptionContext {};

TfGabinetRecepty::TfGabinetRecepty() = default;
TfGabinetRecepty::~TfGabinetRecepty() = default;

bool TfGabinetRecepty::IsWithoutVisit() const
{
    return Param() == kWithoutVisit;
}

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

int TfGabinetRecepty::CurrentPrescription() const
{
    return tabs_.IsEmpty() ? 0 : tabs_.KeyOf(tabs_.Current()).AsInt();
}

TfRecepta* TfGabinetRecepty::CurrentEditor() const
{
    return tabs_.CurrentAs<TfRecepta>();
}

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
    mayPrescribe_ = Rights().HasRight(Right::PrescribeWithoutVisit);
    const QString list = R"frag(
        SELECT r.id_recepty, row_number() OVER (ORDER BY r.id_recepty) AS lp, r.nr_recepty, r.data_wydruku,
               r.czy_bez_numeru,
               (SELECT string_agg(k.nazwa, ', ' ORDER BY l.id_wpisu) FROM recepta_leki l JOIN lek k USING (id_leku)
                 WHERE l.id_recepty = r.id_recepty) AS leki
          FROM recepta r)frag";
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
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& row) { row.applied = true; };
    datamgrMain.onApplyData = [this] {
        datamgrMain.DoApplyData();
        SaveEditor();
    };
    // The office opens the visit again, or closes it, while the page lives: its forms follow.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        for (int index = 0; index < tabs_.Count(); ++index)
            EditorAt(index)->SetOperations(GetOperations());
        for (TfLekiBase* chooser : choosers_)
            if (chooser)
                chooser->SetOperations(GetOperations());
        // Opened again from outside, the page reads the active source again too.
        if (!ownReload_)
            RefreshChooser();
    };
    dsetMain.AddCalculated("recepta", FieldType::String, [](const DataRow& row) -> Variant {
        QString state = "nowa";
        if (!row["data_wydruku"].IsNull())
            state = row["nr_recepty"].IsNull() ? QString("wydrukowana bez numeru")
                                               : "wydrukowana, nr " + row["nr_recepty"].AsString();
        return Format("<B>Recepta %s</B> (%s)<BR>%s", row["lp"].AsString(), state, row["leki"].AsString());
    });

    actPrintAll_ = &AddAction("Drukuj recepty", [this] { PrintAll(); })
                        .Icon("document-print")
                        .Tag(1)
                        .EnabledWhen([this] { return MayWrite() && HasPrescription(); });
    actDodajLek_ = &AddAction("Dodaj na receptę", [this] { AddPickedDrug(); })
                        .Icon("list-add")
                        .EnabledWhen([this] { return MayAddDrugs() && picked_.has_value(); });
    actInterakcje_ = &AddAction("Interakcje", [this] { ShowInteractions(); }).Icon("dialog-warning").EnabledWhen([this] {
        return HasPrescription() || (picked_ && !picked_->id_pharm_package.isEmpty());
    });
    actTogglePanel_ = &AddAction("Ukryj dane wpisu na receptę", [this] {
                           panelShown_ = !panelShown_;
                           actTogglePanel_->Named(panelShown_ ? "Ukryj dane wpisu na receptę"
                                                              : "Pokaż dane wpisu na receptę");
                       })
                           .Icon("view-split-left-right")
                           .VisibleWhen([this] { return picked_.has_value(); });
    for (int item = 0; item < kUsedItems; ++item) {
        dosageItems_.push_back(&AddAction("", [this, item] { UseDosage(item); }).VisibleWhen([this, item] {
            return picked_ && item < int(picked_->usedDosages.size());
        }));
        administrationItems_.push_back(&AddAction("", [this, item] { UseAdministration(item); }).VisibleWhen([this, item] {
            return picked_ && item < int(picked_->usedAdministrations.size());
        }));
    }

    // The middle gives its room to the prescriptions while no drug is being written.
    SetContent(Split{Column{SourcePanel()}.Stretch(30),
                     Column{EntryPanel()}.Stretch(30).VisibleWhen([this] { return picked_.has_value() && panelShown_; }),
                     Column{PrescriptionsPanel()}.Stretch(40)});
}

Element TfGabinetRecepty::SourcePanel()
{
    std::vector<BarItem> items;
    for (int source = 0; source < kBarSourceCount; ++source)
        items.push_back({kSourceCaptions[source], {}, source});
    Elements pages;
    for (int source = 0; source < kBarSourceCount; ++source)
        pages.push_back(Embedded{[this, source](QWidget& host) {
                            if (!IsDrugSourceBuilt(kBarSources[source]))
                                return;
                            TfLekiBase& chooser = EmbedDrugChooser(
                                kBarSources[source], host,
                                {.keys = {GetKeyValue(0), GetKeyValue(1)}, .allow = GetOperations()});
                            chooser.OnDrugChosen = [this](TfLekiBase&, const TLek& drug) { DrugChosen(drug); };
                            chooser.OnDrugsChosen = [this](TfLekiBase&, const std::vector<TLek>& drugs) {
                                DrugsChosen(drugs);
                            };
                            choosers_[size_t(source)] = &chooser;
                        }}.Stretch());
    return Column{
        ButtonBar{Qt::Horizontal, items, [this](int index) { ShowSource(bar_->GetItem(index).tag); }}.As(bar_),
        Pages{[this] { return source_; }, pages}.Stretch().VisibleWhen([this] { return anySource_; }),
        Label{"Żadne źródło leków nie jest dostępne."}.Muted().VisibleWhen([this] { return !anySource_; }),
        Spacer{}.VisibleWhen([this] { return !anySource_; }),
    };
}

Element TfGabinetRecepty::EntryPanel()
{
    const auto compounded = [this] { return picked_ && picked_->czy_recepturowy; };
    const auto ordinary = [this] { return picked_ && !picked_->czy_recepturowy; };
    const auto limited = [this] { return IsLimited(); };
    const auto amountChanged = [this] {
        if (picked_ && picked_->czy_ilosc_slownie)
            FillAmountInWords();
    };
    const Label days{[this]() -> QString {
        if (!picked_)
            return {};
        const std::optional<int> value =
            DaysOfUse(Input("liczba_opak").AsInt(), Input("ilosc_w_opak").AsInt(), picked_->pojemnosc_opak,
                      Input("dawkowanie_czestosc").AsInt(), Input("dawkowanie_ilosc").AsDecimal());
        return value ? QString::number(*value) : QString();
    }};
    const Form drug{
        {Label{[=] { return compounded() ? QString("Nazwa:") : QString("Nazwa handlowa:"); }},
         Text{"nazwa"}.ReadOnly()},
        {"Opakowanie:", Text{"opakowanie"}.ReadOnly().VisibleWhen(ordinary)},
        {"Skład:", Memo{"sklad"}.ReadOnly().Lines(3).VisibleWhen(compounded)},
        {"Liczba opakowań:", Number{"liczba_opak"}.Range(1, 999).Width(5).Immediate().OnChange(amountChanged)},
        {"Ilość w opakowaniu:", Row{Number{"ilosc_w_opak"}.Range(1, 999).Width(5).Immediate().OnChange(amountChanged),
                                    Suggest{"jedn_w_opak", "JEDN_LEKU_W_OPAK"}.OnChange(amountChanged)}},
        {"Ilość słownie:", Row{Text{"ilosc_slownie"}.MaxLength(60).Stretch(),
                               Button{"Wstaw", [this] { FillAmountInWords(); }}}},
        {"Dawkowanie:",
         Row{Number{"dawkowanie_czestosc"}.Range(1, 99).Width(3).Immediate().ReadOnlyWhen(limited), "x po",
             Number{"dawkowanie_ilosc"}.Range(0.1_d, 999).Decimals(1).Width(5).Immediate().ReadOnlyWhen(limited),
             Suggest{"dawkowanie_jednostka", "JEDN_DAWKOWANIA_LEKU"}.ReadOnlyWhen(limited),
             Button{"Użyte", dosageItems_}.EnabledWhen([this] {
                 return picked_ && !picked_->usedDosages.empty() && !IsLimited();
             })}},
        {"Liczba dni stosowania leku:", days},
        {"Odpłatność:", Combo{"odplatnosc", "QOLT&REC_ODPLATNOSC"}.ReadOnlyWhen(limited)},
    };
    const Form administration{
        {"Sposób i czas podania:",
         Row{Suggest{"podanie_sposob", "SPOSOB_PODANIA_LEKU"}.ReadOnlyWhen(limited),
             Suggest{"podanie_czas", "CZAS_PODANIA_LEKU"}.ReadOnlyWhen(limited),
             Button{"Użyte", administrationItems_}.EnabledWhen([this] {
                 return picked_ && !picked_->usedAdministrations.empty() && !IsLimited();
             })}},
        {"Uwagi/zalecenia:", Suggest{"zalecenia", "LEK_UWAGI_ZALECENIA"}.ReadOnlyWhen(limited)},
    };
    return Group{"Dane wpisu na receptę",
                 Column{
                     Column{drug}.VisibleWhen(ordinary),
                     Column{Form{{"Nazwa:", Text{"nazwa"}.ReadOnly()},
                                 {"Skład:", Memo{"sklad"}.ReadOnly().Lines(4)}}}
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
    const Condition lineChangeable = [this] {
        const TfRecepta* editor = CurrentEditor();
        return MayWrite() && editor && editor->LineCount() > 0 && !editor->IsPrinted();
    };
    Action& duplicate = AddAction("Duplikuj recepte", [this] { Duplicate(); }).Icon("edit-copy").EnabledWhen(hasPrescription);
    Action& remove =
        AddAction("Usuń receptę", [this] { DeletePrescription(); }).Icon("edit-delete").EnabledWhen(hasPrescription);
    Action& removeLine =
        AddAction("Usuń lek", [this] { DeleteLine(); }).Icon("list-remove").EnabledWhen(lineChangeable);
    Action& editLine = AddAction("Zmień dane leku", [this] { Editor().actEdytujLek->Execute(); })
                           .Icon("document-edit")
                           .EnabledWhen(lineChangeable);
    Action& move = AddAction("Przenieś lek", [this] { MoveLine(); })
                       .Icon("go-next")
                       .Hint("Przenieś lek na nową receptę")
                       .EnabledWhen([this] {
                           const TfRecepta* editor = CurrentEditor();
                           return MayWrite() && editor && editor->LineCount() >= 2 && !editor->IsPrinted();
                       });
    Action& printOne = AddAction("Drukuj receptę", [this] {
                               Editor().actDrukuj->Execute();
                               ReloadList();
                           })
                           .Icon("document-print")
                           .EnabledWhen(hasPrescription);

    const Element choice =
        IsWithoutVisit()
            ? Element(Form{{"Komórka org.:",
                            Combo{"idk_jos", "QOLT&JOS"}.OnChange([this] { CellOrIssuerChanged(false); })},
                           {"Wystawiający:",
                            Combo{"uzy_wyst", "QOLT&UZYTK^PERS"}.OnChange([this] { CellOrIssuerChanged(true); })}}
                          .Source(Inputs()))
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

void TfGabinetRecepty::RefreshButtonBar()
{
    TPasekPrzyciskow buttons = TPasekPrzyciskow::CreateForBar(OfficeBar::Prescriptions);
    int start = -1;
    bool preferredShown = false;
    for (int position = 0; position < buttons.Count(); ++position) {
        const int source = buttons.ButtonId(position) - kFirstSourceButton;
        if (source < 0 || source >= kBarSourceCount)
            continue;
        bool visible = buttons.IsVisible(position) && IsDrugSourceBuilt(kBarSources[source]);
        if (IsWithoutVisit() && !mayPrescribe_ && source != kChronic && source != kHistory)
            visible = false;
        if (source == kBazyl && !IsBazylOn())
            visible = false;
        if (source == kPharmindex && !IsPharmindexOn())
            visible = false;
        if (source == kPreferred && visible)
            preferredShown = true;
        if (TtvButtonBarItem* item = bar_->FindByTag(source)) {
            bar_->MoveItem(*item, position);
            item->setVisible(visible);
        }
        if (visible && start < 0)
            start = source;
    }
    anySource_ = start >= 0;
    bar_->setVisible(anySource_);
    if (start < 0)
        start = kPreferred;
    if (start == kChronic && preferredShown && !TLek::PatientHasChronicDrugs(GetKeyValue(0).AsInt()))
        start = kPreferred;
    if (TtvButtonBarItem* item = bar_->FindByTag(start))
        bar_->SetDown(bar_->IndexOf(*item));
    ShowSource(start);
}

void TfGabinetRecepty::ShowSource(int source)
{
    if (source == kPharmindex &&
        !TPF_Gabinet_FunDod::IsPharmindexInstalled(TPF_Gabinet_FunDod::WhenAbsent::Tell))
        return;
    const bool shownBefore = choosers_[size_t(source)] != nullptr;
    source_ = source;
    if (shownBefore && FollowsWriting(source))
        choosers_[size_t(source)]->RefreshData();
}

void TfGabinetRecepty::RefreshChooser(bool always)
{
    TfLekiBase* chooser = choosers_[size_t(source_)];
    if (chooser && chooser->dsetMain.Active() && (always || FollowsWriting(source_)))
        chooser->RefreshData();
}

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
    return TPF_Pacjent_FunDod::BuildPatientHeaderHtml(patient, "Recepty bez wizyty z dnia " + FormatDate(Today()) + " - ");
}

void TfGabinetRecepty::CellOrIssuerChanged(bool issuer)
{
    SaveEditor();
    if (issuer) {
        const int user = Input("uzy_wyst").AsInt();
        SetKeyValue(3, user == 0 ? Variant::Null() : Variant(user));
        const QString cell = TPF_SysAdmin_FunDod::LoadUserStaffDefaultsForYear(user, Today().year()).Jos;
        if (!cell.isEmpty())
            Input("idk_jos") = cell;
    }
    const QString cell = Input("idk_jos").AsString();
    SetKeyValue(2, cell.isEmpty() ? Variant::Null() : Variant(cell));
    RefreshData(Position::Reset);
}

// --- The drug being written

void TfGabinetRecepty::DrugChosen(const TLek& drug)
{
    picked_ = drug;
    FillPanel(*picked_);
    for (size_t item = 0; item < dosageItems_.size(); ++item)
        if (item < drug.usedDosages.size())
            dosageItems_[item]->Named(DosageCaption(drug.usedDosages[item]));
    for (size_t item = 0; item < administrationItems_.size(); ++item)
        if (item < drug.usedAdministrations.size())
            administrationItems_[item]->Named(AdministrationCaption(drug.usedAdministrations[item]));
}

void TfGabinetRecepty::ClearPanel()
{
    for (const char* field : {"nazwa", "opakowanie", "sklad", "liczba_opak", "ilosc_w_opak", "jedn_w_opak",
                              "ilosc_slownie", "dawkowanie_czestosc", "dawkowanie_ilosc", "dawkowanie_jednostka",
                              "podanie_sposob", "podanie_czas", "zalecenia", "odplatnosc"})
        Input(field) = Variant::Null();
    for (const char* flag : {"czy_lek_staly", "czy_osobna_rec", "czy_cito", "czy_nie_zamieniac"})
        Input(flag) = false;
}

void TfGabinetRecepty::FillPanel(const TLek& drug)
{
    ClearPanel();
    Input("czy_lek_staly") = drug.czy_lek_staly;
    Input("nazwa") = drug.czy_recepturowy ? drug.nazwa : drug.FullName();
    Input("podanie_czas") = drug.podanie_czas;
    Input("podanie_sposob") = drug.podanie_sposob;
    if (drug.podanie_czas.isEmpty() && drug.podanie_sposob.isEmpty() && drug.usedAdministrations.size() == 1) {
        Input("podanie_czas") = drug.usedAdministrations[0].czas;
        Input("podanie_sposob") = drug.usedAdministrations[0].sposob;
    }
    if (drug.czy_recepturowy) {
        Input("sklad") = drug.opis;
        return;
    }
    Input("czy_cito") = drug.czy_cito;
    Input("czy_nie_zamieniac") = drug.czy_nie_zamieniac;
    Input("czy_osobna_rec") = drug.czy_osobna_rec;
    Input("liczba_opak") = drug.liczba_opak;
    Input("opakowanie") = drug.opakowanie;
    Input("zalecenia") = drug.zalecenia;
    Input("odplatnosc") = drug.odplatnosc.isEmpty() ? QString("PP") : drug.odplatnosc;
    Input("dawkowanie_jednostka") = drug.dawkowanie_jednostka;
    Input("dawkowanie_czestosc") = PositiveOrNull(drug.dawkowanie_czestosc);
    if (drug.dawkowanie_ilosc > 0)
        Input("dawkowanie_ilosc") = drug.dawkowanie_ilosc;
    const bool noDosage =
        drug.dawkowanie_czestosc <= 0 && drug.dawkowanie_ilosc <= 0 && drug.dawkowanie_jednostka.isEmpty();
    if (noDosage && drug.usedDosages.size() == 1)
        UseDosage(0);
    Input("ilosc_w_opak") = PositiveOrNull(drug.ilosc_w_opak >= 1 ? drug.ilosc_w_opak : drug.pojemnosc_opak);
    Input("jedn_w_opak") = drug.jedn_w_opak.isEmpty() ? drug.jednostka : drug.jedn_w_opak;
    if (!drug.ilosc_slownie.isEmpty())
        Input("ilosc_slownie") = drug.ilosc_slownie;
}

void TfGabinetRecepty::UseDosage(int index)
{
    const TLek::TUzyteDawk& dosage = picked_->usedDosages.at(size_t(index));
    Input("dawkowanie_czestosc") = PositiveOrNull(dosage.czestosc);
    Input("dawkowanie_ilosc") = dosage.ilosc > 0 ? Variant(dosage.ilosc) : Variant::Null();
    Input("dawkowanie_jednostka") = dosage.jednostka;
}

void TfGabinetRecepty::UseAdministration(int index)
{
    const TLek::TUzytePodanie& administration = picked_->usedAdministrations.at(size_t(index));
    Input("podanie_czas") = administration.czas;
    Input("podanie_sposob") = administration.sposob;
}

void TfGabinetRecepty::FillAmountInWords()
{
    if (!picked_)
        return;
    const QString words =
        AmountInWords(Input("liczba_opak").AsInt(), Input("ilosc_w_opak").AsInt(), picked_->pojemnosc_opak,
                      Input("jedn_w_opak").AsString(),
                      {picked_->ilosc_subst_czynnej, picked_->jedn_subst_czynnej, picked_->nazwa_subst_czynnej});
    Input("ilosc_slownie") = words.isEmpty() ? Variant::Null() : Variant(words);
}

void TfGabinetRecepty::AddPickedDrug()
{
    FlushFocusedEditor(this);
    if (!picked_ || !MayAddDrugs())
        return;
    TLek drug = *picked_;
    if (!drug.czy_recepturowy) {
        if (const std::optional<LineProblem> problem = CheckDrugLine(
                Input("liczba_opak"), Input("ilosc_w_opak"), Input("jedn_w_opak").AsString(), drug.pojemnosc_opak,
                Input("dawkowanie_czestosc"), Input("dawkowanie_ilosc"), Input("dawkowanie_jednostka").AsString())) {
            if (problem->kind == LineProblem::Kind::DosageQuestion)
                AskIf(true, problem->field, problem->message);
            else
                Refuse(true, problem->field, problem->message);
        }
        drug.czy_cito = Input("czy_cito").AsBool();
        drug.czy_nie_zamieniac = Input("czy_nie_zamieniac").AsBool();
        drug.czy_osobna_rec = Input("czy_osobna_rec").AsBool();
        drug.dawkowanie_czestosc = Input("dawkowanie_czestosc").AsInt();
        drug.dawkowanie_ilosc = Input("dawkowanie_ilosc").AsDecimal();
        drug.dawkowanie_jednostka = Input("dawkowanie_jednostka").AsString();
        drug.ilosc_slownie = Input("ilosc_slownie").AsString();
        drug.ilosc_w_opak = Input("ilosc_w_opak").AsInt();
        drug.jedn_w_opak = Input("jedn_w_opak").AsString();
        drug.liczba_opak = Input("liczba_opak").AsInt();
    }
    drug.czy_lek_staly = Input("czy_lek_staly").AsBool();
    drug.podanie_czas = Input("podanie_czas").AsString();
    drug.podanie_sposob = Input("podanie_sposob").AsString();
    drug.zalecenia = Input("zalecenia").AsString();
    drug.odplatnosc = Input("odplatnosc").AsString();

    SaveEditor();
    const int prescription = TPF_Recepty_FunDod::AddDrug(PageContext(), drug, CurrentPrescription());
    picked_.reset();
    ClearPanel();
    ReloadList(prescription);
    ShowPrescription(prescription);
    if ((drug.czy_lek_staly && source_ == kChronic) || (drug.czy_recepturowy && source_ == kCompounded) ||
        source_ == kPreferred || source_ == kHistory)
        RefreshChooser(true);
}

void TfGabinetRecepty::DrugsChosen(const std::vector<TLek>& drugs)
{
    // The same test as for one drug: without a visit nobody writes in another's name.
    if (drugs.empty() || !MayAddDrugs())
        return;
    SaveEditor();
    int prescription = CurrentPrescription();
    db::InTransaction([&] {
        for (const TLek& drug : drugs)
            prescription = TPF_Recepty_FunDod::AddDrug(PageContext(), drug, prescription);
    });
    ReloadList(prescription);
    ShowPrescription(prescription);
    RefreshChooser();
}

// --- The prescriptions

void TfGabinetRecepty::dsMainDataChange(::Field* field)
{
    TfABFDSetsDlg::dsMainDataChange(field);
    if (field == nullptr)
        SyncTabs();
}

void TfGabinetRecepty::SyncTabs()
{
    std::vector<int> ids;
    if (dsetMain.Active())
        for (const DataRow& row : dsetMain)
            ids.push_back(row["id_recepty"].AsInt());
    for (int index = tabs_.Count() - 1; index >= 0; --index)
        if (std::find(ids.begin(), ids.end(), tabs_.KeyOf(index).AsInt()) == ids.end())
            tabs_.Remove(index);
    for (int index = 0; index < int(ids.size()); ++index) {
        const int at = tabs_.IndexOf(Variant(ids[size_t(index)]));
        if (at == index)
            continue;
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
    ReloadList();
    ShowPrescription(copy.id_recepty);
}

void TfGabinetRecepty::MoveLine()
{
    SaveEditor();
    const int source = CurrentPrescription();
    TRecepta copy(source);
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
    Editor().actUsunLek->Execute();
    ReloadList();
    RefreshChooser();
}

void TfGabinetRecepty::PrintAll()
{
    if (!HasPrescription())
        return;
    if (tabs_.Count() == 1) {
        Editor().actDrukuj->Execute();
        ReloadList();
        return;
    }
    for (int index = 0; index < tabs_.Count(); ++index)
        EditorAt(index)->SaveBeforePrint(false);
    std::vector<int> ids;
    QStringList reprinted;
    for (const DataRow& row : dsetMain) {
        ids.push_back(row["id_recepty"].AsInt());
        if (!row["data_wydruku"].IsNull() && !row["czy_bez_numeru"].AsBool())
            reprinted << row["lp"].AsString();
    }
    if (!reprinted.isEmpty()) {
        const bool several = reprinted.size() > 1;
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
    const auto add = [&](const QString& package, const QString& name, const QString& form, const QString& dose) {
        if (package.isEmpty() || seen.contains(package))
            return;
        seen << package;
        packages.push_back({package, Format("<B>%s</B> %s %s", name, form, dose)});
    };
    for (const db::Row& row : db::Rows(R"sql(
             SELECT k.id_pharm_package, k.nazwa, k.postac, k.dawka
               FROM recepta r JOIN recepta_leki l USING (id_recepty) JOIN lek k USING (id_leku)
              WHERE k.id_pharm_package IS NOT NULL
                AND r.id_recepty = ANY (SELECT unnest(string_to_array(:0, ','))::integer)
              ORDER BY r.id_recepty, l.id_wpisu)sql",
                                       PrescriptionIds()))
        add(row["id_pharm_package"].AsString(), row["nazwa"].AsString(), row["postac"].AsString(),
            row["dawka"].AsString());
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
