/*
 * Finds settlement positions by criteria and recalculates or corrects them in bulk. The criteria
 * panel hands its fields over as one record, which the list's ApplyParams turns into filters. The
 * list then gives its statement, its selected ids and the applied statuses to the progress window,
 * which counts the positions, starts the run at the user's command and asks whether to stop or
 * commit. The run thus works on the statuses the list was last filtered by, not on what the panel
 * shows at that moment.
 */
#include "settlement/forms/tools/bulk_recalculation.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/logic/tools/bulk_recalculation.h"

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

namespace {

// The record that the panel's GetSelectionData writes and the list's ApplyParams reads.
constexpr const char* kParams = "USUN_DODAJ_ZBIORCZO_PARAM";
// The record in which the list passes on what a run needs. RunOverPositions in the activity table
// spells the same name out, so the two must change together.
constexpr const char* kRunRecord = "ROZL_USUN_DODAJ";

/// The filter field of the list that each criterion fills.
const std::vector<std::pair<const char*, const char*>> kCriteria = {
    {"UMOWA_ROK", "pr.UMOWA_ROK__EQ"},
    {"MIESIAC", "pr.MIESIAC__EQ"},
    {"MIESIAC_ROZL", "pr.MIESIAC_ROZL__EQ"},
    {"UPRAWNIENIE", "pr.PODST_UBEZP__EQ"},
    {"KOD_KASA_CH", "pr.KOD_KASA_CH__EQ"},
    {"ID_LEK_PROW", "o.ID_LEK_PROW__EQ"},
    {"DATA_OD", "pr.DATA_DO__GE"},
    {"DATA_DO", "pr.DATA_DO__LE"},
    {"PESEL", "p.PESEL__LIKE"},
    {"ID_SWIADCZENIA_PS", "o.ID_SWIADCZENIA_PS__LIKE"},
    {"ID_ROZLICZENIA", "pr.ID_ROZLICZENIA__EQ"},
    {"UMOWA_NR", "pr.UMOWA_NR__EQ"},
    {"KOD_PROD", "pr.KOD_PROD__EQ"},
    {"KOD_JEDN", "pr.KOD_JEDN__EQ"},
    {"WYROZNIK", "pr.WYROZNIK__EQ"},
    {"IDK_JOS", "pr.IDK_JOS__EQ"},
    {"NR_KOREKTY", "pr.NR_KOREKTY__EQ"},
};

/// The input field of the panel that gives each criterion; the correction number is the chosen report.
const std::vector<std::pair<const char*, const char*>> kInputs = {
    {"STATUS", "zakres"},
    {"UMOWA_ROK", "rok"},
    {"MIESIAC", "miesiac"},
    {"MIESIAC_ROZL", "miesiac_rozl"},
    {"UMOWA_NR", "umowa_nr"},
    {"DATA_OD", "data_od"},
    {"DATA_DO", "data_do"},
    {"KOD_PROD", "kod_prod"},
    {"KOD_JEDN", "kod_jedn"},
    {"WYROZNIK", "wyroznik"},
    {"IDK_JOS", "idk_jos"},
    {"ID_LEK_PROW", "id_lek_prow"},
    {"ID_SWIADCZENIA_PS", "id_swiadczenia_ps"},
    {"ID_ROZLICZENIA", "id_rozliczenia"},
    {"PESEL", "pesel"},
    {"KOD_KASA_CH", "kod_kasa_ch"},
    {"UPRAWNIENIE", "podst_ubezp"},
};

/// Empty, blank and the zero date make no condition.
Variant Coalesced(const Variant& value)
{
    // The text is trimmed for the test only: a field of three spaces gives null, while " 12" is
    // passed on with its space.
    if (value.IsBlank() || value.AsString().trimmed().isEmpty())
        return Variant::Null();
    return value;
}

/// Only the letters of the statuses, so that the condition holds nothing else.
QStringList StatusList(const QString& statuses)
{
    // A part is kept only if it is exactly one capital letter of the known set: "P, n,ZB,B" gives
    // P and B. The order is kept. This matters because ApplyParams puts the result into the text
    // of an SQL condition.
    QStringList letters;
    for (const QString& status : statuses.split(',', Qt::SkipEmptyParts))
        if (const QString letter = status.trimmed(); letter.size() == 1 && QString("NZBPW").contains(letter))
            letters << letter;
    return letters;
}

} // namespace

// --- Criteria

void TfROZLUsunDodajPozycjeZbiorczo::Build()
{
    SetCaption("Zbiorcze usuwanie i ponowne generowanie pozycji rozliczeniowych");
    // Settlement month and contract share this handler because both decide which closed reports
    // exist. The year reaches the same method through YearChanged.
    const auto corrections = [this] { LoadCorrectionNumbers(); };
    SetContent(Scroll{Form{
        {"Zakres pozycji:", Choice{"zakres",
                                   {{"pozycje zamknięte do skorygowania", "P"},
                                    {"pozycje otwarte do przeliczenia", "N,Z,B"},
                                    {"pozycje zamknięte do skorygowania oraz otwarte do przeliczenia", "P,N,Z,B"}}}},
        {"Rok sprawozdawczy:", Combo{"rok", "QOLT&LATA"}.OnChange([this] { YearChanged(); })},
        {"Miesiąc realizacji:", Combo{"miesiac", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code)},
        {"Miesiąc rozliczeniowy:",
         Combo{"miesiac_rozl", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code).OnChange(corrections)},
        {"Umowa:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.AllowEmpty().OnChange(corrections).As(contracts_)},
        {"Korekta:", Choice{"korekta"}.As(corrections_)},
        {"Zakres świadczeń:", Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.As(products_)},
        {"Świadczenie:", Lookup{"kod_jedn", "QOLT&PS_PROD_JEDN"}.As(services_)},
        {"Jednostka wyk.:", Lookup{"idk_jos", "QOLT&JOS"}},
        {"&Realizujący:", Lookup{"id_lek_prow", "QOLT&UZYTK^PERS"}},
        {"Oddział:", Lookup{"kod_kasa_ch", "QOLT&KASA_CHORYCH"}},
        {"Uprawnienie:", Lookup{"podst_ubezp", "QOLT&SL_PODST_UBEZP"}},
        {"Wykonanie w okresie od:", Row{Date{"data_od"}, "do:", Date{"data_do"}, Spacer{}}},
        {"Id. zestawu świadczeń:", Text{"id_swiadczenia_ps"}.Digits().MaxLength(25)},
        {"Id. rozliczenia:", Text{"id_rozliczenia"}.Digits().MaxLength(10)},
        {"Wyróżnik:", Text{"wyroznik"}.Digits().MaxLength(25)},
        {"PESEL pacjenta:", Text{"pesel"}.Digits().MaxLength(11)},
    }
                                  .Source(Inputs())});
    // The tag is what the activity table calls call::Tagged(1), so "Pokaż" there and this action
    // are one command. It sends the criteria on, and the list is filtered only then, not while the
    // user is typing.
    AddAction("Pokaż", [this] { Flow().HandBackSelection(); }).Tag(1).Shortcut("F5");
}

// The search starts from the current year and month and from closed positions, "P". YearChanged is
// called at the end because the dictionaries and the list of corrections depend on the year that
// was just set.
void TfROZLUsunDodajPozycjeZbiorczo::IntActInitiateExecute()
{
    Input("rok") = Today().year();
    Input("miesiac") = Today().month();
    Input("zakres") = "P";
    YearChanged();
}

QString TfROZLUsunDodajPozycjeZbiorczo::Year() const
{
    // The cast is there only because Input is not const; the field is read and not changed. An
    // empty year field falls back to key 0, the year that the panel was opened with.
    const QString year = const_cast<TfROZLUsunDodajPozycjeZbiorczo*>(this)->Input("rok").AsString();
    return year.isEmpty() ? GetKeyValue(0).AsString() : year;
}

void TfROZLUsunDodajPozycjeZbiorczo::YearChanged()
{
    // Contracts, products and services are kept per year, so their dictionaries take it as a
    // parameter. The corrections come last, as they depend on the year too.
    contracts_->SetDictPar1(Year());
    products_->SetDictPar1(Year());
    services_->SetDictPar1(Year());
    LoadCorrectionNumbers();
}

/// The closed reports of the contract's settlement month: the first, the basic report, is chosen.
void TfROZLUsunDodajPozycjeZbiorczo::LoadCorrectionNumbers()
{
    // The blank entry comes first and is always there, so a size above 1 means that at least one
    // closed report was found.
    ListItems items{{"", ""}};
    const QString contract = Input("umowa_nr").AsString();
    const QString month = Input("miesiac_rozl").AsString();
    // All three values are required: year and month are cast to integer in the query, and an empty
    // string would make that cast fail.
    if (!contract.isEmpty() && !Year().isEmpty() && !month.isEmpty()) {
        for (const int correction : db::Column<int>(R"sql(
                SELECT nr_korekty FROM ps_sprawozdania
                 WHERE status_potw = 'Z' AND umowa_nr = :0 AND umowa_rok = CAST(:1 AS integer)
                   AND miesiac = CAST(:2 AS integer)
                 ORDER BY nr_korekty)sql",
                                                    contract, Year(), month))
            items.push_back({correction == 0 ? QString("Sprawozdanie podstawowe") : QString("Korekta nr  %1").arg(correction),
                             QString::number(correction)});
    }
    corrections_->SetItems(items);
    // Entry 0 is the blank one, so entry 1 is the lowest closed correction number: with reports 0
    // and 1 the value is "0", the basic report. With no closed report it is null and the list is
    // not narrowed by correction.
    Input("korekta") = items.size() > 1 ? Variant(items[1].value) : Variant::Null();
}

TStructuredData TfROZLUsunDodajPozycjeZbiorczo::GetSelectionData()
{
    TStructuredData selection;
    for (const auto& [name, input] : kInputs) {
        // Values go out as they were entered, blanks included; ApplyParams turns blanks into null.
        // STATUS carries the whole choice of range, such as "N,Z,B".
        const Variant value = Input(input).Value();
        AddGroupValue(selection, kParams, name, value);
    }
    AddGroupValue(selection, kParams, "NR_KOREKTY", Coalesced(Input("korekta").Value()));
    return selection;
}

// --- The list

void TfROZLUsunDodajPozycjeZbiorczo_aux::Build()
{
    SetCaption("Pozycje rozliczeniowe");
    // The aliases pr, o and p are part of the filter names in kCriteria, so renaming one here
    // breaks those filters. A position with no product entry for its contract year drops out
    // through the inner joins, while one without a unit in jos stays. A missing tariff counts as 1
    // and a missing addition as 0: weight 1.5, multiplicity 2, tariff 1.2 and addition 0.3 give
    // 4.5. The filter marker ends its line because the rest of a line after two dashes is a
    // comment in SQL.
    Query(R"sql(
        SELECT o.id_swiadczenia_ps, pr.*, pj.nazwa AS nazwa_jedn, pk.nazwa AS nazwa_prod, p.id_pac, p.pesel, p.nazwisko,
               p.imiona, j.nazwa AS nazwa_jos, o.dt_od AS opieka_od, o.dt_do AS opieka_do,
               ROUND(pr.umowa_cena * pr.krotnosc * pr.waga_efekt, 4) AS wartosc_wyl,
               ROUND(pr.waga_efekt * pr.krotnosc * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)), 4) AS liczba
          FROM ps_rozliczenia pr
          LEFT JOIN jos j ON j.idk_jos = pr.idk_jos
          JOIN ps_sl_prod_jedn pj ON pj.rok = pr.umowa_rok AND pj.kod_jedn = pr.kod_jedn
          JOIN ps_sl_prod_kontr pk ON pk.rok = pr.umowa_rok AND pk.kod_prod = pr.kod_prod
          JOIN opieka o ON o.id_opi = pr.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
         WHERE pr.czy_usuniete = '0' --WHERE_COND
         ORDER BY pr.umowa_nr, pr.umowa_rok, pr.miesiac, pr.id_rozliczenia, pr.idk_jos, pr.kod_prod, p.nazwisko,
                  p.imiona, p.pesel, pr.id_opi, pr.data_od, pr.data_do, pr.kod_jedn)sql");
    waitsForFilter = true;
    SetContent(Grid{{"nr_korekty", 10, "Nr korekty"},
                    {"miesiac", 5, "Miesiąc"},
                    {"kod_prod", 16, "Kod produktu"},
                    {"nazwa_prod", 40, "Nazwa produktu"},
                    {"wyroznik", 4, "Wyróżnik"},
                    {"kod_jedn", 14, "Kod~świadczenia"},
                    {"nazwa_jedn", 40, "Nazwa świadczenia"},
                    {"data_od", 10, "Data~realizacji od"},
                    {"data_do", 10, "Data~realizacji do"},
                    {"status_potw", 6, "Status potwierdzenia"},
                    {"krotnosc", 6, "Krotność"},
                    GridColumn{"umowa_cena", 11, "Cena"}.Money(),
                    GridColumn{"wartosc_wyl", 11, "Wartość"}.Money(),
                    GridColumn{"waga_efekt", 11, "Waga"}.Format("0.####"),
                    GridColumn{"liczba", 11, "Zrealizowana~liczba"}.Format("0.####"),
                    {"opieka_od", 10, "Wizyta od"},
                    {"opieka_do", 10, "Wizyta do"},
                    {"nazwisko", 20, "Nazwisko pacjenta"},
                    {"imiona", 20, "Imiona"},
                    {"pesel", 12, "PESEL"},
                    {"nazwa_jos", 30, "Miejsce realizacji"},
                    {"podst_ubezp", 15, "Uprawnienie", "QOLT&UPRAWNIENIE"},
                    {"umowa_nr", 24, "Numer umowy"},
                    {"umowa_rok", 4, "Rok"},
                    {"kod_kasa_ch", 3, "Płatnik"},
                    {"id_swiadczenia_ps", 20, "Id zestawu~świadczeń"},
                    {"id_rozliczenia", 10, "Id rozliczenia"}}
                   .MultiSelect()
                   .WhenEmpty("Brak pozycji spełniających kryteria.")
                   .As(grid_));
}

// Rebuilds the whole filter from the panel's record, remembers the statuses for a later run and
// refreshes the list.
void TfROZLUsunDodajPozycjeZbiorczo_aux::ApplyParams(const TStructuredData& params)
{
    const TStructuredData& criteria = params.ByPath(kParams);
    // Each field is set on every pass, to null if its criterion is missing, so no condition of the
    // previous search stays behind. Both date limits go to pr.DATA_DO, so a position counts by its
    // end: one from 28 March to 2 April is found for April and not for March.
    for (const auto& [name, field] : kCriteria) {
        const TStructuredData* value = criteria.FindField(name);
        Filter(field) = value ? Coalesced(value->GetValue()) : Variant::Null();
    }
    const TStructuredData* status = criteria.FindField("STATUS");
    // The cleaned letters are kept because GetSelectionData passes them to the run, which then
    // uses the same statuses as the list.
    statuses_ = StatusList(status ? status->GetValue().AsString() : QString()).join(',');
    // "P,N" becomes pr.status_potw IN ('P','N'). With no valid letter the expression is null and
    // the status makes no condition.
    Filter("STATUS_POTW_EXPR") =
        statuses_.isEmpty() ? Variant::Null() : Variant("pr.status_potw IN ('" + statuses_.split(',').join("','") + "')");
    // From here on GetSelectionData adds the run record. Until then RunOverPositions finds no
    // STATUS and opens nothing.
    applied_ = true;
    ApplyFilter();
}

std::vector<Variant> TfROZLUsunDodajPozycjeZbiorczo_aux::SelectedIds() const
{
    std::vector<Variant> ids;
    // Rows are collected only when some are really marked, so an unmarked list gives no ids
    // whatever row is current. IsActivityCallEnabled relies on that for 1599.
    if (grid_ && !grid_->SelectedRows().empty())
        for (const DataRow& row : grid_->ChosenRows())
            ids.push_back(row["id_rozliczenia"]);
    return ids;
}

bool TfROZLUsunDodajPozycjeZbiorczo_aux::IsActivityCallEnabled(int code)
{
    // Position data (1538) and the run over the whole list (1598) need only a row in the list; the
    // run over selected positions (1599) also needs a marked one. Other codes are left to the base
    // class.
    if (code == 1538 || code == 1598)
        return HasRow();
    if (code == 1599)
        return HasRow() && !SelectedIds().empty();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

TStructuredData TfROZLUsunDodajPozycjeZbiorczo_aux::GetSelectionData()
{
    TStructuredData selection;
    // Two independent records are given: the current row for commands about one position, and the
    // run record below for commands over the list. An empty list that has been filtered still
    // gives the second.
    if (HasRow()) {
        // ROK is taken from the start of the visit and not from the contract: a visit begun on 30
        // December 2023 gives 2023 even if the position belongs to a 2024 contract. Without a
        // start date the year is null.
        const Variant visitStart = Field("opieka_od").Value();
        AddGroupValue(selection, "PS_ROZLICZENIA", "ID_ROZLICZENIA", Field("id_rozliczenia").Value());
        AddGroupValue(selection, "PS_ROZLICZENIA", "ROK",
                      visitStart.HasValue() ? Variant(visitStart.AsDateTime().date().year()) : Variant::Null());
        AddGroupValue(selection, "PS_ROZLICZENIA", "DT_OD", visitStart);
        AddGroupValue(selection, "PS_ROZLICZENIA", "IDK_JOS", Field("idk_jos").Value());
        AddGroupValue(selection, "PS_ROZLICZENIA", "ID_OPI", Field("id_opi").Value());
        AddGroupValue(selection, "PS_ROZLICZENIA", "ID_PAC", Field("id_pac").Value());
        // The position dialog follows the month schemas by the end of the visit.
        AddGroupValue(selection, "PS_ROZLICZENIA", "DT_OPI_DO", Field("opieka_do").Value());
    }
    if (applied_) {
        // The statement behind the list is handed over, not its rows, so a run over all positions
        // is not tied to what the grid has loaded.
        AddGroupValue(selection, kRunRecord, kBrowseStatement, BrowseStatementValue(dsetMain.Query()));
        AddGroupValue(selection, kRunRecord, "SELECTED", Variant(SelectedIds()));
        AddGroupValue(selection, kRunRecord, "STATUS", statuses_);
    }
    return selection;
}

// --- The run

void TfROZLUsunDodajZbiorczoProgress::Build()
{
    SetCaption("Przeliczanie i korygowanie pozycji rozliczeniowych");
    // Counted once, before the labels are built. The same number serves the heading, the progress
    // label and the run itself.
    count_ = Count();
    // Copied into the conditions below, since they are evaluated long after Build has returned.
    const auto idle = [this] { return !log_.Running(); };
    // A window runs once: after that ran_ stays set, "Wykonaj" is disabled and the report can be
    // saved. To run again the user opens the window anew.
    Action& run = AddAction("Wykonaj (F12)", [this] { Run(); }).Shortcut("F12").EnabledWhen([this, idle] {
        return idle() && !ran_;
    });
    // This only raises the log's abort flag. The run goes on until AskStop sees the flag and the
    // user confirms.
    Action& stop = AddAction("Przerwij", [this] { log_.Abort(); }).EnabledWhen([this] { return log_.Running(); });
    Action& save = AddAction("Zapisz raport", [this] { log_.SaveReport(); }).EnabledWhen([this, idle] {
        return idle() && ran_;
    });
    // An earlier report can be loaded only before the run, so it cannot overwrite the lines of the
    // current one.
    Action& load = AddAction("Wczytaj raport", [this] { report_->setPlainText(LoadRecalculationLog()); })
                       .EnabledWhen([this, idle] { return idle() && !ran_; });
    SetContent(Column{
        Label{QString("Liczba pozycji: %1").arg(count_)},
        Custom<ReportPane>().As(report_).Stretch(),
        Label{[this] { return count_ > 0 ? QString("%1 / %2").arg(log_.Position()).arg(count_) : QString(); }},
    });
    SetButtons(Row{Button{load}, Button{save}, Spacer{}, Button{run}.Default(), Button{stop},
                   Button{"Anuluj", ModalResult::Cancel}.EnabledWhen(idle).Cancels()});
    SetPreferredSize(760, 520);
    // Comes after SetContent because report_ is bound to its pane in the content above.
    log_.SetLogComponent(report_);
}

int TfROZLUsunDodajZbiorczoProgress::Count() const
{
    // Selected positions are counted from the list of ids in key 1, with no query.
    if (Param() == 1)
        return static_cast<int>(GetKeyValue(1).AsList().size());
    const Variant browse = GetKeyValue(0);
    if (!browse.HasValue())
        return 0;
    // The parts join into SELECT count(*) FROM (browse statement) AS browse, so the database
    // counts the rows under the same filter as the list. Without a statement the count is 0.
    db::Statement count(R"frag(SELECT count(*) FROM ()frag");
    count.Append(browse.AsHandle<db::Statement>());
    count.Append(R"frag() AS browse)frag");
    return db::Scalar<int>(count);
}

bool TfROZLUsunDodajZbiorczoProgress::FormCloseQuery(ModalResult)
{
    // The run uses this window's log and callbacks, so the window has to outlive it. Closing is
    // refused until the log reports that it has stopped.
    return !log_.Running();
}

bool TfROZLUsunDodajZbiorczoProgress::AskStop()
{
    // Called before the flag is read, so that a press of "Przerwij" handled during this call
    // counts at once and not at the next check.
    pump_();
    if (!log_.Aborted())
        return false;
    if (TMessageBox::Question("Przerwać przeliczanie i korygowanie pozycji rozliczeniowych?"))
        return true;
    // A refusal clears the abort flag; otherwise the next check would ask the same question again.
    log_.Resume();
    return false;
}

void TfROZLUsunDodajZbiorczoProgress::Run()
{
    // The run ends with its own question about committing, so it does not start inside a
    // transaction that is already open.
    if (db::IsTransactionOpen())
        return;
    std::vector<int> selected;
    // A blank id becomes 0, so the list keeps the length that Count reported.
    for (const Variant& id : GetKeyValue(1).AsList())
        selected.push_back(id.IsBlank() ? 0 : id.AsInt());
    const Variant browse = GetKeyValue(0);
    // Checked before ran_ is set, so a run that could not start does not use up the window's only
    // one.
    if (Param() != 1 && !browse.HasValue())
        return;
    // Set before the work starts, so that even a run ended by an exception cannot be started again
    // from this window.
    ran_ = true;
    // Mode 1 works on the listed ids, any other mode on the id_rozliczenia column of the browse.
    // The statuses are split back into a list, so "P,N" gives two entries. The callbacks keep the
    // questions to the user in this window, out of the recalculation itself.
    RecalculatePositions(
        {.positions = Param() == 1 ? ListedIds(selected) : BrowseIds(browse.AsHandle<db::Statement>(), "id_rozliczenia"),
         .statuses = GetKeyValue(2).AsString().split(',', Qt::SkipEmptyParts),
         .askStop = [this] { return AskStop(); },
         .askCommit =
             [](bool warnings) {
                 // The wording depends on whether the run gave warnings, and the answer goes back
                 // to the run as its decision about committing.
                 return TMessageBox::Question(warnings ? "Wystąpiły ostrzeżenia, czy zatwierdzić zmiany?"
                                                       : "Czy zatwierdzić zmiany?");
             },
         .counted = count_},
        log_);
}
