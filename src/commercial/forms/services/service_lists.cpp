/*
 * Holds the services of one visit as editable rows, with their discounts, charges, checks and
 * storing, and a foldable list of what the patient still owes. A host tests a service with
 * CheckBeneficiary and HasSettled and adds it with Put. Edits of price or discount run Recompute,
 * which fills the columns that ValidateServiceRow judges. On storing, BeforeStoring gives new rows
 * their key and takes a hold on existing rows that are changed or deleted.
 */
#include "commercial/forms/services/service_lists.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/contracts.h"
#include "commercial/logic/settling.h"
#include "core/message_box.h"
#include "data/db.h"
#include "forms/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using ui::Col;

namespace {

bool IsFromPriceList(const DataRow& row)
{
    return row["rodzaj"] == PriceSource::kPriceList;
}

bool HasPriceRange(const DataRow& row)
{
    // Both limits have to be present; with one missing the price counts as fixed, so its cell is
    // not editable and the range is not checked.
    return IsFromPriceList(row) && row["cena_min"].HasValue() && row["cena_max"].HasValue();
}

QString DiscountUnit(const DataRow& row)
{
    // Rows from a contract take no discount here, so their unit is blank.
    return !IsFromPriceList(row) ? "" : row["czy_rabat_kwotowy"].AsBool() ? "zł" : "%";
}

/// Null when the row has no such charge.
Variant ForAllUnits(const DataRow& row, const QString& charge)
{
    // A missing charge stays blank instead of becoming zero. Otherwise the charge of one unit is
    // multiplied: 40.00 for 3 units gives 120.00.
    if (!row[charge].HasValue() || !row["krotnosc"].HasValue())
        return Variant::Null();
    return row[charge].AsDecimal() * row["krotnosc"].AsInt();
}

} // namespace

VisitServices::VisitServices() : Detail("dsetUslugiWybrane")
{
    UpdateByKey("id_wyk_uslugi");
    provider.beforeUpdateRecord = [this](RowUpdate& update) { BeforeStoring(update); };
    AddCalculated("sum_oplata_pac", FieldType::Decimal,
                  [](const DataRow& row) { return ForAllUnits(row, "oplata_pac"); });
    AddCalculated("sum_oplata_kontr", FieldType::Decimal,
                  [](const DataRow& row) { return ForAllUnits(row, "oplata_kontr"); });
    // These are the inputs of Recompute. It writes other fields than these, so it does not set
    // itself off again. The quantity is not among them because the charges are kept per unit.
    for (const char* field : {"cena_jedn_pac", "czy_rabat_kwotowy", "rabat_wartosc"})
        (*this)[field].onChange = [this] { Recompute(); };
}

QString VisitServices::Sql()
{
    // The discount is stored in two columns and edited as one value with a unit. A percent is
    // stored along with its amount, so a filled rabat_pac_pr decides: 10 with 8.00 reads as 10 %,
    // null with 8.00 as 8.00 zł. The flag is cast to "0" or "1" to match the codes of the unit
    // choice in Grid. One id of a payment or a bill is enough to make the row settled.
    return R"sql(
        SELECT w.*, u.kod, u.nazwa, u.czy_platna_z_gory, u.czy_wymaga_skier,
               num_nonnulls(w.id_platnosci, w.id_rachunku_pac, w.id_rachunku_kontr) > 0 AS czy_platnosc,
               CAST(CASE WHEN w.rodzaj = 'P' THEN CAST(w.rabat_pac_pr IS NULL AND w.rabat_pac_zl IS NOT NULL AS integer)
                    END AS varchar(1)) AS czy_rabat_kwotowy,
               CAST(coalesce(w.rabat_pac_pr, w.rabat_pac_zl) AS numeric(10, 2)) AS rabat_wartosc
          FROM opieka_wyk_uslugi w JOIN kom_uslugi u USING (id_uslugi)
         WHERE w.id_opi = :idopi ORDER BY u.kod)sql";
}

ui::Element VisitServices::Grid()
{
    using ui::Number;
    // The limits are the row's own cena_min and cena_max, which is why the column is editable just
    // where HasPriceRange holds.
    const ui::Element price = Number{"cena_jedn_pac"}.NotEmpty().With([this](TtvNumericEdit& edit) {
        edit.minValue = (*this)["cena_min"].AsDecimal();
        edit.maxValue = (*this)["cena_max"].AsDecimal();
    });
    const ui::Element unit = ui::Choice{"czy_rabat_kwotowy", {{"%", "0"}, {"zł", "1"}}};
    const std::vector<Col> columns{
        Col{"kod", 10, "Kod"}.Footer("Razem:"),
        {"nazwa", 26, "Nazwa"},
        Col{"cena_jedn_pac", 9, "Cena~jedn. pac."}.Money().Editor(price).Editable(HasPriceRange),
        Col{"rabat_wartosc", 8, "Wartość"}
            .Group("Rabat")
            .Money()
            .Editor(Number{"rabat_wartosc"})
            .Editable(IsFromPriceList),
        Col{"czy_rabat_kwotowy", 6, "Jedn."}.Group("Rabat").Text(DiscountUnit).Editor(unit).Editable(IsFromPriceList),
        Col{"krotnosc", 8, "Krotność"}.Editor(Number{"krotnosc"}.Range(1, 999).NotEmpty()),
        Col{"sum_oplata_pac", 9, "Opłata~pac."}.Money().Sum(),
        {"status_platnosci_pac", 11, "Status~płatności", PaymentStatus::kDictionary},
        Col{"sum_oplata_kontr", 9, "Opłata~kontr."}.Money().Sum(),
    };
    // Settled rows are closed as a whole; in the others the conditions of the columns still apply,
    // so a contract row lets its quantity be changed but not its price or discount.
    return ui::Grid{columns}
        .Source(*this)
        .As(grid_)
        .Proportional()
        .PostAtOnce()
        .WhenEmpty("Nie wybrano żadnej usługi")
        .EditableRows([](const DataRow& row) { return !row["czy_platnosc"].AsBool(); });
}

void VisitServices::FocusColumn(const QString& field)
{
    grid_->FocusField(field);
    FocusControl(*grid_);
}

bool VisitServices::IsSettled() const
{
    // The check for an empty list comes first, because there is no current row to read then.
    return !IsEmpty() && CurrentRow()["czy_platnosc"].AsBool();
}

bool VisitServices::HasSettled(int serviceId)
{
    // Looks through the whole list and not just the current row, so a host can turn a service down
    // before calling Put.
    return Find("id_uslugi;czy_platnosc", {serviceId, true}).has_value();
}

void VisitServices::Put(const TWybranaUsluga& service)
{
    // The row is deleted without a look at its settlement, so the caller has to rule out a settled
    // one with HasSettled first. A quantity or discount entered in the old row is lost.
    if (Locate("id_uslugi", service.id_uslugi))
        Delete();

    const auto only = [](bool applies, const Variant& value) { return applies ? value : Variant::Null(); };
    const bool contracted = service.rodzaj != PriceSource::kPriceList;
    // The negated id, -42 for service 42, marks the row as new for BeforeStoring. Columns foreign
    // to the source stay null: the contract's ids on a price list row, the discount unit on a
    // contract row. A price list row starts with percent as its unit. The patient's charge is not
    // set here; Recompute derives it from cena_jedn_pac.
    AppendRow({
        {"id_wyk_uslugi", -service.id_uslugi},
        {"id_uslugi", service.id_uslugi},
        {"kod", service.kod},
        {"nazwa", service.nazwa},
        {"czy_platna_z_gory", service.czy_platna_z_gory},
        {"czy_wymaga_skier", service.czy_wymaga_skier},
        {"rodzaj", service.rodzaj},
        {"krotnosc", 1},
        {"cena", service.cena},
        {"cena_jedn_pac", service.cena_jedn_pac},
        {"cena_min", only(service.HasPriceRange(), service.cena_min)},
        {"cena_max", only(service.HasPriceRange(), service.cena_max)},
        {"czy_rabat_kwotowy", only(!contracted, false)},
        {"oplata_kontr", only(service.rodzaj == PriceSource::kPackage, service.oplata_kontr)},
        {"stawka_ptu", service.stawka_ptu},
        {"status_platnosci_pac", service.FirstStatus()},
        {"id_pakietu", only(contracted, service.id_pakietu)},
        {"id_umowy", only(contracted, service.id_umowy)},
        {"id_umowy_podst", only(contracted, service.id_umowy_podst)},
        {"id_upak", only(contracted, service.id_upak)},
        {"nr_karty_pac", only(contracted, service.nr_karty)},
    });
}

void VisitServices::DeleteCurrent()
{
    if (TMessageBox::ConfirmWarning(Format("Czy na pewno usunąć usługę \"%s\"?", CurrentRow()["nazwa"])))
        Delete();
}

/// A percent is charged as its amount for one unit, in whole grosze.
void VisitServices::Recompute()
{
    // A price of 80.00 with 12.5 % gives an amount of 10.00 and a charge of 70.00; with 7.50 zł
    // the charge is 72.50 and the percent stays null, by which the unit is recognised when the row
    // is read again. Without a value or a unit both discount columns are null.
    const DataRow row = CurrentRow();
    const Variant price = row["cena_jedn_pac"];
    Variant percent = Variant::Null();
    Variant amount = Variant::Null();
    if (row["rabat_wartosc"].HasValue() && !row["czy_rabat_kwotowy"].IsBlank()) {
        (row["czy_rabat_kwotowy"].AsBool() ? amount : percent) = row["rabat_wartosc"];
        // Ties go to the even digit: 5 % of 2.50 is 0.125 and becomes 0.12.
        if (percent.HasValue())
            amount = RoundHalfToEven(percent.AsDecimal() * price.AsDecimal() / 100, 2);
    }
    Set({
        {"rabat_pac_pr", percent},
        {"rabat_pac_zl", amount},
        {"oplata_pac", price.HasValue() ? Variant(price.AsDecimal() - amount.AsDecimal()) : Variant::Null()},
    });
}

void VisitServices::ValidateServiceRow()
{
    const DataRow row = CurrentRow();
    // A settled row can no longer be corrected, and a contract row has no price or discount to
    // enter, so neither is checked.
    if (IsSettled() || !IsFromPriceList(row))
        return;
    // The focus moves to the faulty cell before the exception, which ends the checks at the first
    // refusal.
    const auto refuse = [this](bool wrong, const char* column, const QString& message) {
        if (!wrong)
            return;
        FocusColumn(column);
        throw EValidateError(message, grid_);
    };
    const auto amount = [&row](const char* field) { return row[field].AsDecimal(); };

    const Decimal price = amount("cena_jedn_pac");
    refuse(HasPriceRange(row) && (price < amount("cena_min") || price > amount("cena_max")), "cena_jedn_pac",
           Format("Cena jednostkowa usługi \"%s\" musi się zawierać między %s a %s.", row["nazwa"],
                  AmountText(amount("cena_min")), AmountText(amount("cena_max"))));
    // The percent has to be tested first: such a row also has rabat_pac_zl filled and would
    // otherwise be judged as an amount.
    if (row["rabat_pac_pr"].HasValue()) {
        refuse(amount("rabat_pac_pr") < 0.01_d || amount("rabat_pac_pr") > 99.99_d, "rabat_wartosc",
               "Wartość rabatu procentowego musi się zawierać w przedziale 0,01 - 99,99.");
    } else if (row["rabat_pac_zl"].HasValue()) {
        refuse(amount("rabat_pac_zl") <= 0, "rabat_wartosc", "Kwota rabatu musi być dodatnia.");
        // At a price of 50.00 a discount of 49.99 is accepted and one of 50.00 refused.
        refuse(amount("rabat_pac_zl") >= price, "rabat_wartosc",
               "Kwota rabatu musi być mniejsza od ceny jednostkowej pacjenta.");
    }
    // Catches what the limits above let through, such as a zero price or rounding: 99 % of 0.10 is
    // 0.099, rounded to 0.10, which leaves a charge of 0.
    refuse(amount("oplata_pac") <= 0, "sum_oplata_pac",
           Format("Opłata pacjenta za usługę prywatną \"%s\" musi być niezerowa.", row["nazwa"]));
}

void VisitServices::BeforeStoring(RowUpdate& update)
{
    Field& id = update["id_wyk_uslugi"];
    if (update.kind == UpdateKind::Insert) {
        // A negated service id is replaced by a number from the sequence, while a positive key is
        // kept. An inserted row has no stored counterpart to hold, so the method ends here.
        if (id.AsInt() <= 0)
            id = db::NextId("wyk_uslugi_seq");
        return;
    }

    const Field& status = update["status_platnosci_pac"];
    // Fields of another kind than Column are passed over, so a change confined to them takes no
    // hold.
    const bool changed = std::ranges::any_of(update.row.Fields(), [](const Field* field) {
        return field->Kind() == FieldKind::Column && field->IsChanged();
    });
    // Marking for refund concerns a paid row and has to be tested first, since the changed status
    // also counts as a changed column and would lead to the hold for unsettled rows.
    if (status.IsChanged() && status == PaymentStatus::kToRefund)
        HoldPaidService(id.AsInt());
    else if (changed || update.kind == UpdateKind::Delete)
        HoldUnsettledService(id.AsInt());
}

UnpaidServices::UnpaidServices() : Detail("dsetUslugiNiezaplacone")
{
    afterOpen = [this] { unfolded_ = !IsEmpty(); };
}

QString UnpaidServices::Sql()
{
    return R"sql(
        SELECT CAST(o.dt_od AS date) AS data, u.kod, u.nazwa, w.krotnosc, w.krotnosc * w.oplata_pac AS oplata_pac,
               w.krotnosc * w.oplata_kontr AS oplata_kontr, j.nazwa AS komorka
          FROM opieka o
          JOIN opieka_wyk_uslugi w USING (id_opi)
          JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE o.id_pac = :idpac AND o.czy_aktualna AND w.status_platnosci_pac = 'N'
         ORDER BY o.dt_od DESC, u.kod)sql";
}

ui::Element UnpaidServices::Panel()
{
    using namespace ui;
    const auto unfolded = [this] { return unfolded_; };
    const auto folded = [this] { return !unfolded_; };
    // One button is shown in two copies with different icons. Their conditions are opposite, so
    // one of them is visible at a time, and a click on either flips the flag that also shows the
    // grid.
    const Button toggle = Button{"Zaległe płatności", [this] { unfolded_ = !unfolded_; }}.Flat();
    const std::vector<Col> columns{
        Col{"data", 10, "Data"}.Footer("Razem:"),
        {"kod", 11, "Kod"},
        {"nazwa", 20, "Nazwa"},
        {"krotnosc", 8, "Krotność"},
        Col{"oplata_pac", 11, "Opłata pac."}.Money().Sum(),
        Col{"oplata_kontr", 12, "Opłata kontr."}.Money().Sum(),
        {"komorka", 20, "Komórka"},
    };
    return Column{
        Row{Button(toggle).Icon("arrow-down").VisibleWhen(unfolded),
            Button(toggle).Icon("arrow-right").VisibleWhen(folded), Spacer{}},
        Grid{columns}.Source(*this).WhenEmpty("Brak zaległych płatności").Height(8).VisibleWhen(unfolded),
    };
}

bool CheckBeneficiary(const TWybranaUsluga& service, int patientId)
{
    // The list of beneficiaries is consulted just for a service with czy_zamknieta set; others
    // pass without the lookup.
    if (!service.czy_zamknieta || TPakietUmowy::IsBeneficiary(service.id_pakietu, patientId))
        return true;
    TMessageBox::Error(
        Format("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"%s\".", service.nazwa));
    return false;
}
