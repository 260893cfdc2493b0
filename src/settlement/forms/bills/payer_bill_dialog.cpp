/*
 * Edits one payer bill: a new one, one made from a template, a correction, or a stored one.
 * IntActInitiateExecute reads the keys first, and status_, correcting_ and breakdown_ then decide
 * which queries, columns and operations apply. Choosing year, contract, month or unit reloads the
 * positions; typing a price, quantity or count updates the position's value and the sums. On
 * saving, Validate checks, Correct fills the derived fields, and the positions and lines are
 * written through PayerBills in one transaction with the claimed number. The flag recalculating_
 * keeps the dialog's own assignments from starting the field handlers again.
 */
#include "settlement/forms/bills/payer_bill_dialog.h"

#include "core/activities/activity_data.h"
#include "core/activities/callable.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "settlement/forms/bills/payer_bill_queries.h"
#include "settlement/logic/bills/payer_bills.h"
#include "settlement/logic/lookups.h"
#include "settlement/prints/payer_bill.h"

using namespace ui;
using namespace payer_bill_sql;

namespace {

// PaymentTerm only pre-fills a new bill. ExtraDescription is also written back with each save, so
// the text of the last saved bill is proposed for the next one.
constexpr TextSetting PaymentTerm{"SYSTEM.ROZLNFZ\\RACH_TERM_ZAPL", "X", "wg umowy"};
constexpr TextSetting ExtraDescription{"ORGANIZACJA.RACHUNEK_TEKST_DOD", "X"};
/// The unit whose services are billed by declaration lines.
constexpr auto kDeclarationUnit = "01";

// The values must match the tags of the print commands in activities.cpp.
enum Tag { kPrintBill = 1, kPrintInvoice = 2 };
/// Sending the bill to the payer, of the payer's exchange.
constexpr int kExportBill = 2819;

const QColor kEditableCell{204, 242, 242};
const QColor kViewedCell{220, 244, 208};

// The limits themselves are still accepted, since Validate refuses only what is greater. A
// correction's current position is held to the lower price limit.
const Decimal kMaxPrice = 1'000'000;
const Decimal kMaxCorrectionPrice = 999'999;
const Decimal kMaxQuantity = 100'000'000;

QString Flag(bool on)
{
    return on ? "T" : "N";
}

// A null amount counts as zero, so differences and sums need no test for missing values.
Decimal Amount(const Variant& value)
{
    return value.HasValue() ? value.AsDecimal() : Decimal();
}

// Counts from the first day: for February 2024, 1 February plus 28 days gives the 29th. The month
// must be 1 to 12, otherwise there is no valid date to start from.
QDate LastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace

TfROZLRachunek::TfROZLRachunek()
{
    SetPreferredSize(1100, 700);
    // Two desks may propose one number: the second save waits for the first and is then refused. What the save
    // remembers for the next bill is part of it, so that a bill is never stored without them.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            // An edited bill passes its own id, so that its own number does not count as taken; a
            // new bill has no id to exclude.
            PayerBills::ClaimNumber(Field("nr_rachunku").AsString(),
                                    IsInserting() ? std::nullopt : std::optional(Field("id_rachunku").AsInt()));
            datamgrMain.DoApplyData();
            // The internal counter moves on only when the number pattern uses it and the bill is
            // new and not a correction. savedNew_ was set in Correct, before this runs.
            if (pattern_.contains("(i)") && savedNew_ && !IsCorrecting())
                PayerBills::SaveLastInternalNumber(nextInternal_);
            ExtraDescription.Save(Field("opis_dodatkowy").AsString());
        });
    };
    // Another desk's save of the bill raises its version, and this one is refused with what was typed kept.
    conflictKeepsTyping = true;
}

void TfROZLRachunek::Build()
{
    SetCaption("Rachunek");
    Query(R"sql(SELECT * FROM ps_rachunek WHERE id_rachunku = :id_rachunku)sql")
        .Link("id_rachunku", Key{0})
        .Id("id_rachunku", "sysdbsequence")
        .UpdateByKey("id_rachunku");
    Query(positions_, kOfferedPositions);
    Query(lines_, kPlanLines);
    // Positions and lines are not written as table rows by the provider: these handlers pass them
    // to PayerBills.
    positions_.provider.beforeUpdateRecord = [this](RowUpdate& update) { WritePosition(update); };
    lines_.provider.beforeUpdateRecord = [this](RowUpdate& update) { WriteLine(update); };

    // Serves stored bills only; a new record is filled by InitNewRecord. status_ must be set
    // before LoadPositionsQuery, which chooses the query by it.
    dsetMain.afterOpen = [this](Dataset&) {
        if (!HasRow() || IsInserting())
            return;
        status_ = Field("status").AsString();
        numberAtOpen_ = Field("nr_rachunku").AsString();
        LoadPositionsQuery();
        if (contracts_)
            contracts_->SetDictPar1(Field("rok").AsString());
        OpenPositions(Field("id_rachunku").Value());
    };
    // The choices form a chain: a new year clears the contract, a new contract clears the month,
    // and a new month clears the unit and reloads the positions. So no lower choice survives that
    // belonged to another year or contract. Each step is skipped while recalculating_ is set.
    Field("umowa_nr").onChange = [this](::Field&) {
        if (IsInserting() && !recalculating_)
            Field("miesiac").Clear();
    };
    Field("rok").onChange = [this](::Field&) {
        if (!IsInserting() || recalculating_)
            return;
        if (contracts_)
            contracts_->SetDictPar1(Field("rok").AsString());
        Field("umowa_nr").Clear();
    };
    Field("miesiac").onChange = [this](::Field&) {
        if (IsInserting() && !recalculating_)
            MonthChosen(true);
    };
    Field("jedn_rozl").onChange = [this](::Field&) {
        if (IsInserting() && !recalculating_)
            UnitChosen();
    };
    // Either factor changes the position's value, so both lead to the same recalculation.
    for (const char* name : {"ilosc", "cena"})
        positions_[name].onChange = [this](::Field&) { RecalcLineValue(); };
    lines_["lb_dekl"].onChange = [this](::Field&) { DeclarationCountChanged(); };
    // The lines shown are those of the current position, so the filter has to follow each move in
    // the grid.
    positions_.afterScroll = [this](Dataset&) { FilterLines(); };
    AddAction("Drukuj rachunek", [this] { Print(false); }).Tag(kPrintBill);
    AddAction("Drukuj fakturę", [this] { Print(true); }).Tag(kPrintInvoice);

    // Year, contract, month, unit and payment term can be set only on a new bill. The first four
    // decide which positions are loaded, and changing them later would part the bill from its
    // stored rows.
    SetContent(Column{
        Group{"Rachunek",
              Form{
                  {"Rok:", Row{Number{"rok"}.Range(2000, 2100).Width(6).InsertOnly(),
                               "Umowa:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.InsertOnly().As(contracts_).Stretch()}},
                  {"Miesiąc:", Row{Combo{"miesiac", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).InsertOnly(),
                                   "Jednostka rozliczeniowa:", Choice{"jedn_rozl"}.InsertOnly().As(units_).Stretch()}},
                  {"Numer rachunku:", Row{Text{"nr_rachunku"}.UpperCase().MaxLength(25).Width(28),
                                          "Data wystawienia:", Date{"data_wyst"}, Spacer{}}},
                  {"Termin zapłaty:", Text{"termin_zapl"}.InsertOnly()},
                  {"Opis dodatkowy:", Suggest{"opis_dodatkowy", "RACH_OPIS_DOD"}},
              }
                  .ByColumns()},
        Group{"Korekta rachunku", Form{{"Korygowany rachunek:", Label{[this] {
                                            return corrected_.Active() && !corrected_.IsEmpty()
                                                       ? Format("%s z dnia %s", corrected_["nr_rachunku"].AsString(),
                                                                corrected_["data_wyst"].AsDate().toString("yyyy-MM-dd"))
                                                       : QString();
                                        }}}}}
            .VisibleWhen([this] { return ShowsCorrection(); }),
        Split{Grid{}.Source(positions_.source).As(positionsGrid_).WhenEmpty("Brak pozycji rachunku.").Stretch(),
              Grid{}.Source(lines_.source).As(linesGrid_).VisibleWhen([this] { return breakdown_; })}
            .Stretch(),
        Row{Spacer{}, Label{[this] {
                // A correction shows the value before, after and the difference. An ordinary bill
                // shows the payer's charge, with the patient's share given as zero.
                return ShowsCorrection()
                           ? Format("Przed korektą: <b>%s</b>   Po korekcie: <b>%s</b>   Wartość korekty: <b>%s</b>",
                                    FormatNumber(before_, ",0.00"), FormatNumber(charge_, ",0.00"),
                                    FormatNumber(Difference(), ",0.00"))
                           : Format("Opłata NFZ: <b>%s</b>   Dopłata pacjenta: <b>%s</b>",
                                    FormatNumber(charge_, ",0.00"), FormatNumber(Decimal(), ",0.00"));
            }}},
    });
}

// Only status W can still be edited. During a correction status_ belongs to the corrected bill,
// which need not be W, hence the exception; an empty status means that nothing is stored yet.
bool TfROZLRachunek::IsReadOnlyBill()
{
    return !status_.isEmpty() && status_ != u"W" && !IsCorrecting();
}

// True during a correction and also for a stored bill that once was made as one, so that its old
// and new values stay visible.
bool TfROZLRachunek::ShowsCorrection()
{
    return IsCorrecting() || (HasRow() && !Field("id_rachunku_kor").IsNull());
}

// Runs before the bill's record is available, so everything that the queries and columns depend on
// is taken from the keys and the database. The order matters: correcting_ and status_ feed
// IsReadOnlyBill, which chooses the query and the allowed operations further down.
void TfROZLRachunek::IntActInitiateExecute()
{
    const Variant bill = GetKeyValue(0);
    correcting_ = Param() == 1;
    if (correcting_)
        correctedBill_ = bill;
    // Without a bill in key 0 the method is asked for with -1. For a correction it is asked for
    // with the corrected bill's id.
    method_ = TPF_RozlNfz_FunDod::GetBillCalculationMethod(bill.HasValue() ? bill.AsInt() : -1);
    breakdown_ = IsPoz() || GetKeyValue(2) == "T";
    if (bill.HasValue())
        status_ = db::Scalar<QString>(R"sql(SELECT status FROM ps_rachunek WHERE id_rachunku = :0)sql", bill);
    pattern_ = PayerBills::NumberPattern();
    nextInternal_ = PayerBills::LastInternalNumber() + 1;
    // Rows with czy_z_szab of 0 stay loaded but hidden. Code that must reach them takes the filter
    // off first.
    positions_.SetFilter([](const DataRow& row) { return row["czy_z_szab"].AsInt() > 0; });
    LoadPositionsQuery();
    if (IsReadOnlyBill() || !Allows(Op::Edit))
        SetOperations(GetOperations() - Op::Edit);
    SetColumns();
}

QString TfROZLRachunek::GetFormCaption()
{
    if (IsCorrecting() || (HasRow() && !Field("id_rachunku_kor").IsNull()))
        return "Korekta rachunku";
    return IsInserting() ? "Nowy rachunek" : "Rachunek";
}

int TfROZLRachunek::LinesYear() const
{
    // The bill's year, not today's, selects the rules for recalculating a position.
    return Field("rok").AsInt();
}

/// The positions of `bill`, with the values that the bill row gives.
void TfROZLRachunek::OpenPositions(const Variant& bill)
{
    // The year may have changed since the query was chosen, and it decides between the two offered
    // queries. A read-only bill keeps the stored one.
    if (!IsReadOnlyBill())
        LoadPositionsQuery();
    // The stored query takes only the first five parameters; the remaining ones are set just for
    // the offered queries.
    const bool stored = positions_.CommandText() == QString(kStoredPositions);
    // A bill from a template of the payer's own kind covers all its units, so the unit does not
    // restrict the positions.
    const Variant unit = FromTemplate() && !IsPoz() ? Variant::Null() : Field("jedn_rozl").Value();
    positions_.Close();
    positions_.SetParam("rok", Field("rok").Value());
    positions_.SetParam("miesiac", Field("miesiac").Value());
    positions_.SetParam("umowa_nr", Field("umowa_nr").Value());
    positions_.SetParam("id_rachunku", bill);
    positions_.SetParam("jedn_rozl", unit.IsBlank() ? Variant::Null() : unit);
    if (!stored) {
        const Variant corrected = IsCorrecting() ? correctedBill_ : Field("id_rachunku_kor").Value();
        positions_.SetParam("id_rachunku_kor", corrected);
        positions_.SetParam("id_szablonu", GetKeyValue(1));
        // Tells the query what the positions come from: SP for a POZ template, S for another
        // template, R for a bill broken down into lines, P for a plain one.
        positions_.SetParam("rodzaj", FromTemplate() ? (PozTemplate() ? "SP" : "S") : breakdown_ ? "R" : "P");
        positions_.SetParam("metoda", method_);
        positions_.SetParam("czy_poz", Flag(IsPoz()));
        positions_.SetParam("wersja", GetKeyValue(9));
    }
    {
        Suspend quiet(static_cast<Dataset&>(positions_));
        positions_.Open();
    }
    lines_.Close();
    lines_.SetParam("rok", Field("rok").Value());
    lines_.SetParam("miesiac", Field("miesiac").Value());
    lines_.SetParam("umowa_nr", Field("umowa_nr").Value());
    // For a new bill no lines are stored yet, so the id is null even if a corrected bill is being
    // loaded.
    lines_.SetParam("id_rachunku", IsInserting() ? Variant::Null() : Field("id_rachunku").Value());
    lines_.SetParam("id_rachunku_kor", IsCorrecting() ? correctedBill_ : Field("id_rachunku_kor").Value());
    // The two line queries differ in their parameters, so each is set only if the current query
    // has it.
    if (lines_.HasParam("id_szablonu"))
        lines_.SetParam("id_szablonu", GetKeyValue(1));
    if (lines_.HasParam("czy_poz")) {
        lines_.SetParam("czy_poz", Flag(IsPoz()));
        lines_.SetParam("wersja", GetKeyValue(9));
    }
    {
        Suspend quiet(static_cast<Dataset&>(lines_));
        lines_.Open();
    }
    // The order counts: loading the units may fill in the single possible unit, SetColumns shows
    // the unit column only while that field is blank, and the lines are filtered last, when both
    // lists are open.
    LoadSettlementUnits();
    SetColumns();
    ComputeSums();
    FilterLines();
}

// Takes both sums from the stored bills, by lines or by positions, as the bill is kept. A new bill
// starts at zero, and what is typed later is added to charge_ as differences.
void TfROZLRachunek::ComputeSums()
{
    const bool byLines = Field("czy_rozbicie") == "T" || breakdown_;
    const Variant corrected = IsCorrecting() ? correctedBill_ : Field("id_rachunku_kor").Value();
    before_ = corrected.HasValue() ? PayerBills::BillValue(corrected.AsInt(), byLines) : Decimal();
    charge_ = IsInserting() ? Decimal() : PayerBills::BillValue(Field("id_rachunku").AsInt(), byLines);
}

void TfROZLRachunek::FilterLines()
{
    // A move in the positions can come before the lines are opened.
    if (!lines_.Active())
        return;
    // Lines are tied to a position by product and distinguisher, not by an id, as new positions
    // have none yet. Without positions both values are null.
    const Variant product = positions_.IsEmpty() ? Variant::Null() : positions_["kod_prod"].Value();
    const Variant distinguisher = positions_.IsEmpty() ? Variant::Null() : positions_["wyroznik"].Value();
    lines_.SetFilter([product, distinguisher](const DataRow& row) {
        return row["kod_prod"] == product && row["wyroznik"] == distinguisher;
    });
}

void TfROZLRachunek::SetColumns()
{
    std::vector<GridColumn> columns = {
        {"kod_prod", 14, "Kod produktu"},
        {"nazwa", 30, "Nazwa produktu"},
        {"wyroznik", 5, "Wyr."},
        GridColumn{"limit", 12, "Limit"}.Format("########0.00 jedn"),
    };
    std::vector<GridColumn> lines = {
        {"umowa_rok", 10, "Rok"},        {"kod_prod", 16, "Zakres świadczeń"}, {"wyroznik", 5, "Wyr."},
        {"kod_jedn", 16, "Świadczenie"}, {"aneks_nr", 20, "Nr aneksu"},
    };
    const auto money = [](const char* field, int width, const char* title) {
        return GridColumn{field, width, title}.Format("########0.00 zł");
    };
    const auto quantity = [](const char* field, int width, const char* title) {
        return GridColumn{field, width, title}.Format("########0.0000");
    };
    // Quantities are typed on the position only for plain bills. With a breakdown they follow from
    // the lines, and with a template they come from the payer.
    const bool gridEditable = !breakdown_ && !FromTemplate();
    // The cells that take typing are tinted: the sea's colour while the bill is edited, the meadow's while it is
    // viewed.
    const auto tint = [this](const DataRow&) {
        return CellStyle{.background = IsInserting() || GetFormMode() == fmodeEdit ? kEditableCell : kViewedCell};
    };
    const auto editable = [gridEditable, tint](GridColumn column) {
        return gridEditable ? column.Editable().Style(tint) : column;
    };
    // Three layouts: a read-only bill shows plain price and quantity, an ordinary one adds the
    // performed quantity, and a correction sets the old values beside the new ones.
    if (IsReadOnlyBill()) {
        columns.push_back(money("cena", 11, "Cena"));
        columns.push_back(quantity("ilosc", 11, "Ilość"));
        lines.push_back({"lb_dekl", 20, "Ilość"});
    } else if (!ShowsCorrection()) {
        columns.push_back(money("cena", 11, "Cena jedn."));
        columns.push_back(quantity("ilosc_p", 11, "Wykonań"));
        columns.push_back(editable(quantity("ilosc", 11, "Ilość")));
        lines.push_back(GridColumn{"lb_dekl", 20, "Ilość"}.Editable().Style(tint));
    } else {
        columns.push_back(money("cena_p", 11, "Cena jedn."));
        columns.push_back(quantity("ilosc_p", 11, "Wykonań"));
        columns.push_back(money("cena_k", 11, "Było~cena"));
        columns.push_back(editable(money("cena", 11, "Ma być cena")));
        columns.push_back(quantity("ilosc_k", 11, "Było~ilość"));
        columns.push_back(editable(quantity("ilosc", 11, "Ma być ilość")));
        lines.push_back({"lb_dekl_kor", 20, "Było ilość"});
        lines.push_back(GridColumn{"lb_dekl", 20, "Ma być ilość"}.Editable().Style(tint));
    }
    columns.push_back(money("wartosc", 11, "Opłata NFZ"));
    columns.push_back(money("doplata", 11, "Dopłata~pacjenta"));
    // With no unit chosen the positions may belong to several, so each row then names its own.
    if (Field("jedn_rozl").IsBlank())
        columns.push_back({"kod_jedn_rozlicz_nazwa", 10, "Jednostka~rozliczeniowa"});
    columns.push_back({"r_dok_weryf_real", 5, "Real.~umowy."});
    columns.push_back({"typ_spec_rach", 5, "Poziom~rozlicz."});
    positionsGrid_->SetColumns(std::move(columns));
    // The declaration counts of a POZ template are the payer's, so the lines lose both editing and
    // the tint that invites typing.
    if (IsPoz() && FromTemplate())
        for (GridColumn& column : lines) {
            column.editable = false;
            column.style = {};
        }
    linesGrid_->SetColumns(std::move(lines));
}

void TfROZLRachunek::LoadSettlementUnits()
{
    // The units on offer come from three places: for POZ only the declaration unit, for another
    // template the units of the products in it, and otherwise those planned for the contract in
    // the chosen month.
    db::Result units = IsPoz()          ? db::Rows(R"sql(
        SELECT kod_jedn_rozlicz, nazwa FROM ps_sl_jedn_rozlicz WHERE rok = :0 AND kod_jedn_rozlicz = '01')sql",
                                                   Field("rok"))
                       : FromTemplate() ? db::Rows(R"sql(
        SELECT DISTINCT j.kod_jedn_rozlicz, j.nazwa
          FROM ps_szablon_rach t
          LEFT JOIN ps_szablon_rach_poz p ON p.id_szablonu = t.id_szablonu
          LEFT JOIN ps_sl_prod_kontr k ON k.rok = t.okres_rok AND k.kod_prod = p.kod_prod
          LEFT JOIN ps_sl_jedn_rozlicz j ON j.rok = t.okres_rok AND j.kod_jedn_rozlicz = k.kod_jedn_rozlicz
         WHERE t.id_szablonu = :0 AND j.kod_jedn_rozlicz IS NOT NULL)sql",
                                                   GetKeyValue(1))
                                        : db::Rows(R"sql(
        SELECT DISTINCT j.kod_jedn_rozlicz, j.nazwa
          FROM ps_plan_umow p
          JOIN ps_sl_prod_kontr k ON k.rok = p.umowa_rok AND k.kod_prod = p.kod_prod
          JOIN ps_sl_jedn_rozlicz j ON j.rok = p.umowa_rok AND j.kod_jedn_rozlicz = k.kod_jedn_rozlicz
         WHERE p.umowa_rok = :0 AND p.umowa_nr = :1 AND p.miesiac = :2)sql",
                                                   Field("rok"), Field("umowa_nr"), Field("miesiac"));
    ListItems items;
    // A unit without a name is shown by its code, so that no item is blank.
    for (const db::Row& unit : units)
        items.push_back({unit[1].AsString().isEmpty() ? unit[0].AsString() : unit[1].AsString(), unit[0].AsString()});
    // Kept before the items are replaced and set again afterwards, so that the reload does not
    // lose the user's choice.
    const QString current = Field("jedn_rozl").AsString();
    units_->SetItems(items);
    units_->SetCode(current);
    // A single possible unit is filled in for a new bill. The guard is needed because UnitChosen
    // would otherwise reload the positions from within their own loading.
    if (IsInserting() && current.isEmpty() && items.size() == 1 && (!FromTemplate() || IsPoz())) {
        const ScopedValue quiet(recalculating_, true);
        Field("jedn_rozl") = items.front().value;
    }
}

void TfROZLRachunek::InitNewRecord()
{
    // Most fields set below have handlers that clear others or reload the positions; they must
    // stay still until the record is complete.
    const ScopedValue quiet(recalculating_, true);
    // Read afresh for every new bill: another desk, or this one, may have used the number read before.
    nextInternal_ = PayerBills::LastInternalNumber() + 1;
    Field("status") = "W";
    Field("id_szablonu") = GetKeyValue(1);
    Field("opis_dodatkowy") = ExtraDescription();
    Field("termin_zapl") = PaymentTerm();
    Field("czy_poz") = Flag(IsPoz());
    Field("czy_rozbicie") = Flag(breakdown_);
    if (IsCorrecting()) {
        corrected_.Open(R"sql(SELECT * FROM ps_rachunek WHERE id_rachunku = :0)sql", correctedBill_);
        if (corrected_.IsEmpty())
            throw Error("Nie znaleziono korygowanego rachunku.");
        // The correction takes over contract, month and settlement period, so it stays in the
        // period of the corrected bill.
        for (const char* field : {"rok", "umowa_nr", "miesiac", "rok_rozl", "miesiac_rozl", "sposob_wylicz",
                                  "termin_zapl", "jedn_rozl", "czy_poz", "czy_rozbicie"})
            Field(field) = corrected_[field].Value();
        Field("id_rachunku_kor") = correctedBill_;
        // The breakdown follows the corrected bill, whatever the keys said, and must be known
        // before the queries are chosen and the positions opened.
        breakdown_ = Field("czy_rozbicie") == "T";
        if (contracts_)
            contracts_->SetDictPar1(Field("rok").AsString());
        LoadPositionsQuery();
        OpenPositions(correctedBill_);
        // Hidden rows have to be turned into correcting positions as well, so the filter is off
        // during the walk.
        const FilterOff all(positions_);
        // The loaded values move to the "was" columns and the contract's price becomes the
        // proposed one. A template limit replaces the quantity if the bill has a breakdown;
        // otherwise it is a change to it: 100 billed and a limit of -5 give 95. Without a limit
        // the quantity stays. At the end the id moves to id_pozycji_kor, so WritePosition adds a
        // new position that points to the old one.
        for (Dataset& row : Walk(positions_)) {
            row.Edit();
            row["ilosc_k"] = row["ilosc"].Value();
            row["cena_k"] = row["cena"].Value();
            row["cena"] = row["cena_p"].Value();
            if (!row["limit_sz"].IsNull())
                row["ilosc"] = breakdown_ ? row["limit_sz"].Value()
                                          : Variant(Amount(row["ilosc_k"].Value()) + Amount(row["limit_sz"].Value()));
            row["id_pozycji_kor"] = row["id_pozycji"].Value();
            row["id_pozycji"] = Variant::Null();
        }
        // The correction starts from what the corrected bill holds.
        charge_ = positions_.Sum("wartosc");
        const FilterOff allLines(lines_);
        for (Dataset& line : Walk(lines_)) {
            line.Edit();
            // The corrected count is the starting point from which DeclarationCountChanged
            // measures the first typed change.
            line["lb_dekl_old"] = line["lb_dekl_kor"].Value();
            line["nr_pozycji"] = Variant::Null();
        }
        FilterLines();
        // The heading shows the corrected bill's number and date; a missing date is filled with
        // the last day of its month.
        if (Amount(corrected_["miesiac"].Value()) != 0 && corrected_["data_wyst"].IsNull()) {
            corrected_.Edit();
            corrected_["data_wyst"] = LastDayOfMonth(corrected_["rok"].AsInt(), corrected_["miesiac"].AsInt());
            corrected_.Post();
        }
    } else {
        Field("sposob_wylicz") = method_;
        StartNewBill();
    }
    if (!IsCorrecting() && !Field("miesiac").IsNull() && Field("data_wyst").IsNull())
        Field("data_wyst") = LastDayOfMonth(Field("rok").AsInt(), Field("miesiac").AsInt());
    // A new bill has no earlier number, so the one it gets is checked as a new one.
    numberAtOpen_.clear();
    // Comes last, because the number may be built from the year and month set above.
    BuildBillNumber();
}

void TfROZLRachunek::StartNewBill()
{
    // There are three sources for the period: the template's own header, the keys handed over for
    // a bill with a breakdown, or, for a plain bill, only a proposed year, with contract and month
    // left to the user.
    if (FromTemplate()) {
        const std::optional<db::Row> header = PozTemplate() ? db::FirstRow(R"sql(
            SELECT umowa_rok AS rok, umowa_nr, miesiac FROM poz_szablon_rach WHERE id_szablonu = :0)sql",
                                                                            GetKeyValue(1))
                                                            : db::FirstRow(R"sql(
            SELECT okres_rok AS rok, umowa_nr, okres_nr AS miesiac FROM ps_szablon_rach WHERE id_szablonu = :0)sql",
                                                                            GetKeyValue(1));
        // Another desk may have deleted the template since the list showed it.
        if (!header)
            throw Error("Nie znaleziono szablonu rachunku. Mógł zostać usunięty przez innego użytkownika.");
        Field("rok") = (*header)["rok"];
        Field("umowa_nr") = (*header)["umowa_nr"];
        Field("miesiac") = (*header)["miesiac"];
    } else if (breakdown_) {
        Field("rok") = GetKeyValue(4);
        Field("umowa_nr") = GetKeyValue(5);
        Field("miesiac") = GetKeyValue(6);
    } else {
        // HAVING leaves out the row when there are no contracts, and then today's year is
        // proposed. Otherwise the settlement year is taken if it lies in the contracts' range,
        // else the latest contract year: with contracts for 2019 to 2022 and a settlement year of
        // 2024, 2022 is proposed.
        const std::optional<db::Row> range =
            db::FirstRow(R"sql(SELECT min(umowa_rok), max(umowa_rok) FROM ps_umowy HAVING count(*) > 0)sql");
        const int work = AppCtxGeneral().GetWorkYear();
        Field("rok") = !range                                                       ? Today().year()
                       : work >= (*range)[0].AsInt() && work <= (*range)[1].AsInt() ? work
                                                                                    : (*range)[1].AsInt();
    }
    if (contracts_)
        contracts_->SetDictPar1(Field("rok").AsString());
    // Here the month is already known, so the positions are loaded at once. A plain bill waits
    // until the user chooses the month.
    if (FromTemplate() || breakdown_)
        MonthChosen(false);
}

void TfROZLRachunek::MonthChosen(bool byHand)
{
    const ScopedValue quiet(recalculating_, true);
    // A month chosen by the user makes the old unit void, as the new month may plan other units.
    // When the dialog sets the month itself, the unit stays.
    if (byHand)
        Field("jedn_rozl").Clear();
    ReloadPositions();
    // An issue date that the user has already entered is kept; only a blank one gets the last day
    // of the month.
    if (!Field("miesiac").IsNull() && Field("data_wyst").IsNull())
        Field("data_wyst") = LastDayOfMonth(Field("rok").AsInt(), Field("miesiac").AsInt());
    BuildBillNumber();
}

void TfROZLRachunek::UnitChosen()
{
    const ScopedValue quiet(recalculating_, true);
    // The unit decides whether the bill has lines. For a bill from a template that is settled by
    // its key and does not change with the unit.
    if (!FromTemplate())
        breakdown_ = Field("jedn_rozl") == kDeclarationUnit || IsPoz();
    Field("czy_rozbicie") = Flag(breakdown_);
    // The query texts are set before the reload, which fills their parameters.
    LoadPositionsQuery();
    ReloadPositions();
}

void TfROZLRachunek::LoadPositionsQuery()
{
    const int year = HasRow() ? Field("rok").AsInt() : 0;
    // Bills up to 2007 have a query of their own; 2008 takes the later one. Before a record exists
    // the year counts as 0, which also leads to the later query.
    positions_.SetCommandText(IsReadOnlyBill()           ? kStoredPositions
                              : year > 0 && year <= 2007 ? kOfferedPositionsUpTo2007
                                                         : kOfferedPositions);
    lines_.SetCommandText(PozTemplate() ? kTemplateLines : kPlanLines);
}

/// Rows that only the corrected template had are billed at nothing once the bill is edited.
void TfROZLRachunek::ActEditExecute()
{
    TfABFDSetsDlg::ActEditExecute();
    // The rows in question are exactly those the filter hides. Setting the quantity to zero also
    // passes through RecalcLineValue, which takes their value off the sum of a bill without a
    // breakdown.
    const FilterOff all(positions_);
    for (Dataset& row : Walk(positions_))
        if (row["czy_z_szab"].AsInt() == 0)
            row.Set({{"ilosc", 0}});
}

// Used when a new bill's month or unit changes: typed quantities are dropped and the proposed ones
// take their place.
void TfROZLRachunek::ReloadPositions()
{
    charge_ = Decimal();
    OpenPositions(Variant::Null());
    // Zeroed again after the opening, because the assignments below reach RecalcLineValue, which
    // adds differences to charge_. An amount left from before would stay in the total.
    charge_ = Decimal();
    before_ = Decimal();
    const FilterOff all(positions_);
    for (Dataset& row : Walk(positions_)) {
        row.Edit();
        row["cena"] = row["cena_p"].Value();
        // A template or a breakdown gives the quantity to be billed; for a plain bill the
        // performed quantity is proposed.
        row["ilosc"] = FromTemplate() || breakdown_ ? row["limit_sz"].Value() : row["ilosc_p"].Value();
    }
    const FilterOff allLines(lines_);
    for (Dataset& line : Walk(lines_)) {
        line.Edit();
        line["lb_dekl_old"] = Variant::Null();
        line["nr_pozycji"] = Variant::Null();
    }
    FilterLines();
}

/// The value of the current position, and the bill's sums with it.
void TfROZLRachunek::RecalcLineValue()
{
    // With a breakdown the value comes from the lines, and quantity times price must not overwrite
    // it.
    if (breakdown_)
        return;
    const Decimal old = Amount(positions_["wartosc"].Value());
    const Variant quantity = positions_["ilosc"].Value();
    const Variant price = positions_["cena"].Value();
    // While quantity or price is missing the position is worth nothing, so clearing a cell takes
    // its value off the bill.
    const Decimal value = quantity.HasValue() && price.HasValue()
                              ? PayerBills::PositionValue(quantity.AsDecimal(), price.AsDecimal())
                              : 0;
    positions_["wartosc"] = value;
    // Only the difference is added: if a position goes from 200 to 250, a charge of 1000 becomes
    // 1050, without walking through the other positions.
    charge_ += value - old;
}

void TfROZLRachunek::DeclarationCountChanged()
{
    // The dialog's own changes and a form that is only viewing must not alter the position.
    if (recalculating_ || !(IsInserting() || GetFormMode() == fmodeEdit) || positions_.IsEmpty())
        return;
    const ScopedValue quiet(recalculating_, true);
    // The price of one declaration is rounded before it is multiplied, so the result can differ
    // from rounding the product: weight 1.2 at 10.55 gives 12.66.
    const Decimal unit = (Amount(lines_["waga_efekt"].Value()) * Amount(lines_["umowa_cena"].Value())).Rounded(2);
    const Decimal was = Amount(lines_["lb_dekl_old"].Value());
    const Decimal now = Amount(lines_["lb_dekl"].Value());
    const Decimal old = Amount(positions_["wartosc"].Value());
    positions_.Edit();
    // The line's old share is replaced by its new one. With 12.66 a piece, a count going from 10
    // to 12 turns 1000.00 into 1025.32; the position's other lines keep their share.
    const Decimal value = old - unit * was + unit * now;
    positions_["wartosc"] = value;
    if (LinesYear() >= 2010 && method_ == u"L") {
        // The quantity as it is loaded: the value of the position's lines in units of the contract's price.
        const Decimal price = Amount(positions_["cena_p"].Value());
        Decimal units;
        // The filter leaves only the current position's lines. At a price of 10, five declarations
        // of weight 1.2 and three of weight 1 give 60.00 and 30.00, and so a quantity of 9. A zero
        // price would mean dividing by zero, so the quantity is then zero.
        for (const DataRow line : lines_)
            units += (Amount(line["lb_dekl"]) * Amount(line["waga_efekt"]) * price).Rounded(2);
        positions_["ilosc"] = price.IsZero() ? Decimal() : units / price;
    } else {
        const Decimal quantity = Amount(positions_["ilosc"].Value()) - was + now;
        positions_["ilosc"] = quantity;
        // Before 2010 the price follows from value and quantity: 100 for 3 shows 33.33 in cena_p,
        // while cena keeps the unrounded quotient. A zero quantity gives a zero price.
        if (LinesYear() < 2010) {
            positions_["cena_p"] = quantity.IsZero() ? Decimal() : (value / quantity).Rounded(2);
            positions_["cena"] = quantity.IsZero() ? Decimal() : value / quantity;
        }
    }
    // The next change is measured from this count; left at the old one, the same difference would
    // be added twice.
    lines_["lb_dekl_old"] = lines_["lb_dekl"].Value();
    positions_.Post();
    charge_ += value - old;
}

void TfROZLRachunek::BuildBillNumber()
{
    // Key 0 holds a bill here when a correction is being made. If a number pattern is in use, no
    // number is proposed for it and the user enters one.
    if (GetKeyValue(0).HasValue() && !pattern_.isEmpty())
        return;
    if (!IsInserting())
        return;
    const int year = Field("rok").AsInt();
    const int month = Field("miesiac").AsInt();
    // The count of the month's bills is passed as a function, so it is looked up only if the
    // number needs it. A template also tells whether it corrects another one, by key 7; without a
    // template this stays unset.
    const std::optional<QString> number = PayerBills::ProposeNumber({
        .pattern = pattern_,
        .nextInternal = nextInternal_,
        .year = year,
        .monthCode = Field("miesiac").AsString(),
        .billsOfMonth = [year, month] { return PayerBills::NextOfMonth(year, month); },
        .templateCorrects = FromTemplate() ? std::optional(GetKeyValue(7).HasValue()) : std::nullopt,
    });
    // Without a proposal the field keeps what it holds.
    if (number)
        Field("nr_rachunku") = *number;
}

void TfROZLRachunek::Validate()
{
    // The right is checked at saving too, since the dialog can also be reached by ways that need
    // no right to issue bills.
    if (!Rights().HasRight(Right::IssuePayerBills, Refusal::Shown))
        throw Abort();
    const int year = Field("rok").AsInt();
    const int month = Field("miesiac").AsInt();
    if (!FromTemplate()) {
        // Looks for a template of the same year and month with no bill yet. It is a question, not
        // a refusal, because the bill may be meant to stand apart from it.
        const Variant waiting = db::Scalar(R"sql(
            SELECT id_szablonu FROM ps_szablon_rach LEFT JOIN ps_rachunek USING (id_szablonu)
             WHERE okres_rok = :0 AND okres_nr = :1 AND id_rachunku IS NULL)sql",
                                           year, month);
        AskIf(waiting.HasValue(), "Za ten miesiąc i rok istnieje szablon (" + waiting.AsString() +
                                      ") nie powiązany z rachunkiem\r\nCzy na pewno zatwierdzić dane?");
    }
    // The unit is required from 2010 on, and only where the user chooses it: templates may cover
    // several, and a correction takes it from the corrected bill.
    if (IsInserting() && year > 2009 && !FromTemplate() && !IsCorrecting())
        Require("jedn_rozl", "Pole 'Jednostka rozliczeniowa' nie może być puste!");
    const QString number = Field("nr_rachunku").AsString();
    Require("nr_rachunku", "Pole 'Numer rachunku' nie może być puste!");
    Refuse(number.size() > 25, "nr_rachunku", "Pole 'Numer rachunku' nie może być dłuższe niż 25 znaków!");
    // Year and month are checked before the dates below are built from them.
    Refuse(year == 0, "rok", "Pole 'Rok' nie może być puste!");
    Require("miesiac", "Pole 'Miesiąc' nie może być puste!");
    Require("umowa_nr", "Pole 'Umowa' nie może być puste!");
    Require("data_wyst", "Pole 'Data wystawienia' nie może być puste!");
    const QDate issued = Field("data_wyst").AsDate();
    const QDate first(year, month, 1);
    // For March 2024 an issue date of 28 February is refused, 15 March needs a confirmation, and
    // 31 March passes. A date after today is asked about separately.
    Refuse(issued < first, "data_wyst",
           "Data wystawienia rachunku jest wcześniejsza niż pierwszy dzień kalendarzowy miesiąca rozliczeniowego");
    AskIf(issued < LastDayOfMonth(year, month), "data_wyst",
          "Data wystawienia rachunku jest wcześniejsza niż ostatni dzień kalendarzowy miesiąca rozliczeniowego\r\n"
          "Czy na pewno zatwierdzić dane?");
    AskIf(issued > Today(), "data_wyst",
          "Data wystawienia rachunku jest poźniejsza niż data bieżąca\r\nCzy na pewno zatwierdzić dane?");
    // A cell still being edited has to be posted first, or the checks below would judge the old
    // value.
    positions_.PostIfEditing();
    lines_.PostIfEditing();
    if (!positions_.IsEmpty() && !positions_["id_pozycji_kor"].IsNull()) {
        const Decimal price = Amount(positions_["cena"].Value());
        Refuse(price.IsNegative(), "Pole 'Cena' nie może być mniejsze od 0!");
        Refuse(price > kMaxCorrectionPrice, "Wartość w polu 'Cena' jest za duża!");
    }
    bool changed = false;
    bool correctionFirst = false;
    {
        // Hidden positions and the lines of other positions are saved too, so both filters are off
        // while checking.
        const FilterOff all(positions_);
        for (const DataRow row : positions_) {
            const Decimal price = Amount(row["cena"]);
            const Decimal quantity = Amount(row["ilosc"]);
            Refuse(price.IsNegative(), "Cena z umowy nie może być mniejsza niż zero!");
            Refuse(price > kMaxPrice, "Cena z umowy nie może być większa niż 1 000 000!");
            Refuse(quantity.IsNegative(), "Ilość nie może być mniejsza niż zero!");
            Refuse(quantity > kMaxQuantity, "Ilość nie może być większa niż 100 000 000!");
            // At least one row must make a difference: a new position by a quantity other than
            // zero, a correcting one by a quantity or price other than before. The lines are
            // judged in the same way by their counts.
            changed = changed || (row["id_pozycji_kor"].IsNull()
                                      ? !quantity.IsZero()
                                      : quantity != Amount(row["ilosc_k"]) || price != Amount(row["cena_k"]));
        }
        const FilterOff allLines(lines_);
        for (const DataRow line : lines_)
            changed =
                changed || (line["nr_pozycji_kor"].IsNull() ? !Amount(line["lb_dekl"]).IsZero()
                                                            : Amount(line["lb_dekl"]) != Amount(line["lb_dekl_kor"]));
    }
    // Only chooses the wording: nothing changed in a correction, or an empty bill.
    if (!positions_.IsEmpty())
        correctionFirst = positions_.RowAt(0)["id_pozycji_kor"].HasValue();
    Refuse(!changed, correctionFirst ? "Nie zmieniono żadnej pozycji!" : "Nie można wprowadzić pustego rachunku!");
    // An edited bill that keeps its number is not tested again. ClaimNumber repeats the test
    // within the save, for a number taken in the meantime.
    if (IsInserting() || number != numberAtOpen_)
        Refuse(
            PayerBills::NumberTaken(number, IsInserting() ? std::nullopt : std::optional(Field("id_rachunku").AsInt())),
            "nr_rachunku", "Pole 'Numer rachunku' powinno być unikalne!");
}

void TfROZLRachunek::Correct()
{
    // Remembered for the apply step, which decides by it whether the internal counter moves on.
    savedNew_ = IsInserting();
    if (IsInserting()) {
        Field("rowver") = 1;
        if (!IsCorrecting()) {
            // For an ordinary bill the settlement period is its own month. A correction already
            // has the period copied from the corrected bill.
            Field("rok_rozl") = Field("rok").Value();
            Field("miesiac_rozl") = Field("miesiac").Value();
            Field("czy_rozbicie") = Flag(Field("jedn_rozl") == kDeclarationUnit || IsPoz());
        }
    } else {
        // Each save raises the version by one, and a save from an older version can be recognised
        // by that.
        Field("rowver") = Field("rowver").AsInt() + 1;
    }
}

void TfROZLRachunek::WritePosition(RowUpdate& update)
{
    // Marks the row as dealt with even when nothing is written below, so that the provider makes
    // no update of its own.
    update.applied = true;
    if (update.kind == UpdateKind::Delete || Field("status") != "W")
        return;
    const int bill = Field("id_rachunku").AsInt();
    const Variant quantity = update["ilosc"].Value();
    const Variant price = update["cena"].Value();
    // A position with an id is already stored and only changes its quantity and price; if it comes
    // from a template, not even those.
    if (!update["id_pozycji"].IsNull()) {
        if (!FromTemplate())
            PayerBills::ChangePosition(bill, update["id_pozycji"].AsInt(), quantity, price);
        return;
    }
    // A position without an id is new. In a correction it carries the id of the position that it
    // corrects.
    const int position = PayerBills::AddPosition(bill, {.product = update["kod_prod"].Value(),
                                                        .planPosition = update["kod_pozycji"].Value(),
                                                        .quantity = quantity,
                                                        .price = price,
                                                        .corrects = update["id_pozycji_kor"].Value()});
    // Put back into the row, so that a later save changes this position instead of adding it
    // again.
    update["id_pozycji"] = position;
    if (Field("czy_rozbicie") != "T" && !breakdown_)
        return;
    // Under each new position only the lines of its own product and distinguisher, whatever the bill is made from.
    std::vector<PayerBills::BilledLine> billed;
    // The grid's filter follows the position the user stands on, not the one being written, so it
    // must be off here.
    const FilterOff all(lines_);
    for (const DataRow line : lines_) {
        if (line["kod_prod"] != update["kod_prod"].Value() || line["wyroznik"] != update["wyroznik"].Value())
            continue;
        // The payer's line is referred to only for a POZ bill made without a template and not
        // correcting anything; in the other cases the reference stays null.
        const bool payers = IsPoz() && line["nr_pozycji_kor"].IsNull() && !FromTemplate() && !line["lid_pozycji"].IsNull();
        billed.push_back({.payersLine = payers ? line["lid_pozycji"] : Variant::Null(),
                          .annex = line["aneks_nr"],
                          .product = line["kod_prod"],
                          .distinguisher = line["wyroznik"],
                          .service = line["kod_jedn"],
                          .count = line["lb_dekl"],
                          .weight = line["waga_efekt"],
                          .price = line["umowa_cena"],
                          .corrects = line["nr_pozycji_kor"]});
    }
    PayerBills::AddLines(bill, position, {Field("rok").Value(), Field("umowa_nr").Value(), Field("miesiac").Value()},
                         billed);
}

void TfROZLRachunek::WriteLine(RowUpdate& update)
{
    update.applied = true;
    // Lines of new positions are written together with them in WritePosition, so only a changed
    // count of a stored line remains to be done. POZ bills do not change their lines here.
    if (update.kind != UpdateKind::Modify || Field("status") != "W" || IsPoz() || update["lid_pozycji"].IsNull())
        return;
    PayerBills::ChangeLineCount(update["lid_pozycji"].Value(), update["lb_dekl"].Value());
}

void TfROZLRachunek::AfterAccept()
{
    // The saved bill is now an ordinary stored one. With correcting_ left on, IsReadOnlyBill would
    // go on treating it as an open correction.
    savedNew_ = false;
    correcting_ = false;
    numberAtOpen_ = Field("nr_rachunku").AsString();
    // Handed back to the caller as the id_rachunku that the activity gives.
    resultValue = Field("id_rachunku").Value();
}

bool TfROZLRachunek::IsActivityCallEnabled(int code)
{
    if (!TfABFDSetsDlg::IsActivityCallEnabled(code))
        return false;
    // Printing and sending need a stored bill that is not being edited, as both go by the bill's
    // id and not by what is typed on the screen.
    const bool stored = HasRow() && GetKeyValue(0).HasValue() && GetFormMode() == fmodeView;
    switch (code) {
    case call::Tagged(kPrintBill): return stored && Rights().HasRight(Right::PrintPayerBills);
    case call::Tagged(kPrintInvoice): return stored && Rights().HasRight(Right::PrintPayerInvoices);
    case kExportBill: return stored && !Field("data_wyst").IsNull();
    default: return true;
    }
}

void TfROZLRachunek::Print(bool invoice)
{
    // Printing goes by key 0, so without a bill there nothing is printed.
    if (GetKeyValue(0).HasValue())
        PrintPayerBill(GetKeyValue(0).AsInt(), invoice);
}

TStructuredData TfROZLRachunek::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsDlg::GetSelectionData();
    selection.Put("PARAMS/ID_RACHUNKU", HasRow() ? Field("id_rachunku").Value() : Variant::Null());
    selection.Put("PARAMS/UMOWA_NR", HasRow() ? Field("umowa_nr").Value() : Variant::Null());
    selection.Put("PARAMS/ROK", HasRow() ? Field("rok").Value() : Variant::Null());
    selection.Put("PARAMS/MIESIAC", HasRow() ? Field("miesiac").Value() : Variant::Null());
    // The positions may not be opened yet when the selection is asked for; product and
    // distinguisher are then null, while the bill's own values are still given.
    const bool position = positions_.Active() && !positions_.IsEmpty();
    selection.Put("PARAMS/KOD_PROD", position ? positions_["kod_prod"].Value() : Variant::Null());
    selection.Put("PARAMS/WYROZNIK", position ? positions_["wyroznik"].Value() : Variant::Null());
    return selection;
}
