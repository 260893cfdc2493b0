/*
 * Issues a correction of a patient's bill or invoice, or of an earlier correction, and prints it.
 * InitNewRecord copies the corrected document and its positions into a new record, and the user
 * then edits them in the grid. Changes to a position go through Recalculate, which derives the
 * discount, the value and the total, while quiet_ holds it off when code fills the rows. Print is
 * what saves: it accepts the data, with Validate, Correct and the claim of the number as parts of
 * the saving, then prints and closes.
 */
#include "commercial/forms/bills/bill_correction.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/logic/bill_corrections.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/codes.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/party.h"
#include "commercial/prints/bill_correction.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace ui;
using namespace TPF_SysAdmin_FunDod;

namespace {

// These match the '1' and '0' that the positions query yields for czy_rabat_kwotowy, so loaded and
// edited rows compare alike.
constexpr auto kAmount = "1";
constexpr auto kPercent = "0";

// Limits a typed term to 99 days; an empty text passes too and is left to Validate. The combo is
// the validator's parent and deletes it.
void TakeTwoDigits(TtvComboBox& combo)
{
    combo.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), &combo));
}

} // namespace

TfKomKorektaRachunkuPac::TfKomKorektaRachunkuPac() : invoice_(IsSettlementInvoice())
{
    SetPreferredSize(900, 600);
    datamgrMain.refreshAfterAccept = false;
    // Two desks may have been offered one number: the series is locked while the first saves, and the second refused.
    datamgrMain.onApplyData = [this] {
        // The claim and the write share one transaction, as a number claimed in a transaction of
        // its own could be taken before the row is in. A refusal throws before anything is
        // written.
        datamgrMain.Atomically([this] {
            if (!TKorektaRachunku::Claim(Field("data_wystawienia").AsDate().year(), Field("nr_w_roku").AsInt()))
                throw Error("Korekta o podanym numerze już istnieje.");
            datamgrMain.DoApplyData();
        });
    };
}

void TfKomKorektaRachunkuPac::Build()
{
    SetCaption(invoice_ ? "Korekta faktury" : "Korekta rachunku");
    // Row k is the corrected document, found through id_rachunku_kor; the inner join means that
    // only corrections open here. czy_kontrahent is derived from id_kontr, so id_kontr is what
    // decides the buyer once the record is stored.
    Query(R"sql(
        SELECT r.id_rachunku, r.id_opi, r.id_kontr, r.id_rachunku_kor, r.data_wystawienia, r.nr_w_roku, r.numer,
               r.kwota_naleznosci, r.kwota_zaplacona, r.sposob_zaplaty, r.termin_zaplaty, r.opis_dod, o.id_pac,
               CASE WHEN r.id_kontr IS NULL THEN '0' ELSE '1' END AS czy_kontrahent,
               k.numer AS numer_rachunku_kor, k.data_wystawienia AS data_rachunku_kor,
               k.id_rachunku_kor IS NOT NULL AS czy_korekta_korekty
          FROM opieka_rachunki r
          JOIN opieka o ON o.id_opi = r.id_opi
          JOIN opieka_rachunki k ON k.id_rachunku = r.id_rachunku_kor
         WHERE r.id_rachunku = :id)sql")
        .Link("id", Key{0})
        .Id("id_rachunku", "rachunek_seq");
    // A percentage discount has both columns filled: rabat_pr as entered and rabat_zl as the
    // amount it comes to. So rabat_pr is looked at first, and a discount counts as an amount only
    // without it. With cena 100.00, rabat_pr 10, rabat_zl 10.00 and krotnosc 2, the row shows 10 %
    // and a value of 2 * (100.00 - 10.00) = 180.00.
    Query(positions_, R"sql(
        SELECT p.id_pozycji, p.id_rachunku, p.id_uslugi, p.cena, p.krotnosc, p.rabat_pr, p.rabat_zl, p.stawka_ptu,
               u.kod, u.nazwa, row_number() OVER (ORDER BY u.kod) AS numer,
               CASE WHEN p.rabat_pr IS NULL AND p.rabat_zl IS NOT NULL THEN '1' ELSE '0' END AS czy_rabat_kwotowy,
               coalesce(p.rabat_pr, p.rabat_zl) AS rabat_wartosc,
               p.krotnosc * (p.cena - coalesce(p.rabat_zl, 0)) AS wartosc
          FROM opieka_rachunek_pozycje p
          JOIN kom_uslugi u ON u.id_uslugi = p.id_uslugi
         WHERE p.id_rachunku = :id
         ORDER BY u.kod)sql")
        .Link("id", "id_rachunku", "id_rachunku")
        .Id("id_pozycji", "komercja_seq");

    // A correction issued on 20 March with a term of 14 is payable by 3 April; with no positive
    // term the day of issue is shown.
    dsetMain.AddCalculated("data_zaplaty", FieldType::Date, [](const DataRow& row) {
        const QDate issued = row["data_wystawienia"].AsDate();
        const int term = row["termin_zaplaty"].AsInt();
        return term > 0 ? issued.addDays(term) : issued;
    });
    Field("nr_w_roku").onChange = [this] { NumberChanged(); };
    Field("data_wystawienia").onChange = [this] { NumberChanged(); };
    // Only a transfer has a term. Other methods clear it, which also brings the payment date back
    // to the day of issue.
    Field("sposob_zaplaty").onChange = [this] {
        Field("termin_zaplaty") = IsByTransfer() ? Variant(GetDefaultPaymentTerm()) : Variant::Null();
    };
    // Going back to the patient drops the chosen contractor, so no hidden id_kontr is left behind.
    Field("czy_kontrahent").onChange = [this] {
        if (!IsForContractor())
            Field("id_kontr").Clear();
        ShowBuyer();
    };
    Field("id_kontr").onChange = [this] { ShowBuyer(); };
    dsetMain.afterOpen = [this] {
        ShowBuyer();
        ShowReference();
    };
    // Just the four columns that the user enters are watched. rabat_pr, rabat_zl and wartosc are
    // results that Recalculate writes.
    for (const char* name : {"cena", "czy_rabat_kwotowy", "krotnosc", "rabat_wartosc"})
        positions_[name].onChange = [this] { Recalculate(); };

    Action& choose = AddAction(". . .", [this] { ChooseContractor(); })
                         .Hint("Wybierz kontrahenta...")
                         .EnabledWhen([this] { return CanEdit() && IsForContractor(); });
    // The key counts as handled only when it is F2 and the action reports that it has run.
    const auto chooseOnF2 = [&choose](QKeyEvent& key) { return key.key() == Qt::Key_F2 && choose.Execute(); };
    Action& add = AddAction("Dodaj pozycję...", [this] { AddPosition(); })
                      .Hint("Dodaj pozycję")
                      .Icon("list-add")
                      .EnabledWhen([this] { return CanEdit(); });
    Action& remove = AddAction("Usuń pozycję", [this] { RemovePosition(); })
                         .Hint("Usuń pozycję")
                         .Icon("list-remove")
                         .EnabledWhen([this] { return CanEdit() && !positions_.IsEmpty(); });

    // One rule for all the editable columns: the positions of a saved correction can be changed
    // only while the form itself can be edited.
    const auto editable = [this](const DataRow&) { return CanEdit(); };
    // The list offers the usual terms, but another may be typed. The field is open only for a
    // transfer, in step with the handler that clears the term for the other methods.
    const Element days = Choice{"termin_zaplaty", {"7", "14", "21", "30"}}
                             .Editable()
                             .Immediate()
                             .With(TakeTwoDigits)
                             .Width(6)
                             .EnabledWhen([this] { return IsByTransfer(); });
    using namespace PaymentMethod;
    SetContent(Column{
        Row{Group{Caption(),
                  Column{Form{
                      {"Numer w roku:", Number{"nr_w_roku"}.Range(1, 999'999'999).Immediate().Width(10).ReadOnlyWhen(
                                            [this] { return !IsInserting(); })},
                      {"Nr korekty:", Text{"numer"}.ReadOnly()},
                      {"Data korekty:", Date{"data_wystawienia"}},
                      {"Sposób zapłaty:", Radio{"sposob_zaplaty", {{"Gotówka", kCash}, {"Karta", kCard}, {"Przelew", kTransfer}}}},
                      {"Termin zapłaty (w dniach):", Row{days, Date{"data_zaplaty"}.ReadOnly(), Spacer{}}},
                      {"Zapłacono:", Number{"kwota_zaplacona"}.Decimals(2).NotEmpty()},
                      {"Kwota należności:", Number{"kwota_naleznosci"}.Decimals(2).ReadOnly()},
                  },
                  Row{Label{invoice_ ? "Do faktury:" : "Do rachunku:"}.As(reference_),
                      Text{"numer_rachunku_kor"}.ReadOnly().Named("do_rachunku"), "z dnia:",
                      Date{"data_rachunku_kor"}.ReadOnly(), Spacer{}}}}
                .Stretch(),
            Group{"Nabywca:",
                  Column{Row{Radio{"czy_kontrahent", {{"Pacjent", "0"}, {"Kontrahent", "1"}}}, choose, Spacer{}},
                         Memo{}.As(buyer_).Named("nabywca").Height(5).ReadOnly().OnKey(chooseOnF2)}}
                .Stretch()},
        invoice_ ? Element(Form{{"Podst. prawna dla usług zw. z VAT:", Suggest{"opis_dod", "RACH_OPIS_DOD"}}})
                 : Element(),
        Fields{{"Pozycje:",
                Grid{{"numer", 4, "Lp."},
                     {"kod", 11, "Kod usługi"},
                     {"nazwa", 26, "Nazwa usługi"},
                     Col{"cena", 11, "Cena jedn."}.Money().Editable(editable).Editor(
                         Number{"cena"}.Decimals(2).NotEmpty()),
                     Col{"rabat_wartosc", 9, "Wartość"}.Group("Rabat").Money().Editable(editable).Editor(
                         Number{"rabat_wartosc"}.Decimals(2)),
                     Col{"czy_rabat_kwotowy", 5, "Jedn."}
                         .Group("Rabat")
                         .Text([](const DataRow& row) {
                             // The unit is shown only beside a discount, since a position without
                             // one still carries kPercent as its default.
                             return row["rabat_wartosc"].IsNull() ? QString()
                                    : row["czy_rabat_kwotowy"] == kAmount ? QString("zł")
                                                                           : QString("%");
                         })
                         .Editable(editable)
                         .Editor(Choice{"czy_rabat_kwotowy", {{"%", kPercent}, {"zł", kAmount}}}),
                     Col{"krotnosc", 6, "Ilość"}.Editable(editable).Editor(Number{"krotnosc"}.Range(1, 999)),
                     Col{"wartosc", 11, "Wartość~sprzedaży"}.Money(),
                     Col{"stawka_ptu", 5, "PTU"}.Center().Editable(editable).Editor(
                         Choice{"stawka_ptu", catalogue::kVatLetters})}
                    .Source(positions_)
                    .Named("pozycje")
                    .WhenEmpty("Brak pozycji na korekcie.")
                    .Stretch()}},
        Row{add, remove, Spacer{}},
    });
}

// There is no button that only saves: printing is the default one, and Print does the saving.
Element TfKomKorektaRachunkuPac::StandardButtons()
{
    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print");
    return Row{Spacer{}, Button{print}.Default(), Button{ActExit}.Cancels()};
}

/// An unsaved correction is dropped without a question: it is saved only by printing it.
bool TfKomKorektaRachunkuPac::HoldsChanges()
{
    return false;
}

bool TfKomKorektaRachunkuPac::IsByTransfer() const
{
    return Field("sposob_zaplaty") == PaymentMethod::kTransfer;
}

void TfKomKorektaRachunkuPac::InitNewRecord()
{
    // Key 0 is the correction's own identifier, which the main query is linked to; key 1 is that
    // of the document to correct.
    const int corrected = GetKeyValue(1).AsInt();
    const auto document = db::FirstRow(R"sql(
        SELECT r.id_opi, o.id_pac, r.data_wystawienia, r.id_kontr, r.kwota_zaplacona, r.numer, r.opis_dod,
               r.sposob_zaplaty, r.termin_zaplaty, r.id_rachunku_kor IS NOT NULL AS czy_korekta
          FROM opieka_rachunki r JOIN opieka o ON o.id_opi = r.id_opi WHERE r.id_rachunku = :0)sql",
                                       corrected);
    if (!document)
        throw Error("Nie znaleziono korygowanego dokumentu.");
    // LoadPositions fills the watched columns, and Recalculate must not work on a row that is
    // still being filled. The flag returns to its former value when this method is left, also by
    // an exception.
    const ScopedValue<bool> quiet(quiet_, true);
    const QDate today = Today();
    // The order matters. termin_zaplaty comes after sposob_zaplaty, whose handler puts in a
    // default term, and the last czy_kontrahent comes after id_kontr, which its handler clears for
    // a patient. In this order the copied values are the ones that stay. A document without a
    // payment method is taken as paid in cash.
    Master().Set({{"czy_kontrahent", "0"},
                  {"data_wystawienia", today},
                  {"id_rachunku_kor", corrected},
                  {"nr_w_roku", TKorektaRachunku::NextNumber(today.year())},
                  {"czy_korekta_korekty", (*document)["czy_korekta"]},
                  {"data_rachunku_kor", (*document)["data_wystawienia"]},
                  {"id_kontr", (*document)["id_kontr"]},
                  {"id_opi", (*document)["id_opi"]},
                  {"id_pac", (*document)["id_pac"]},
                  {"kwota_zaplacona", (*document)["kwota_zaplacona"]},
                  {"numer_rachunku_kor", (*document)["numer"]},
                  {"opis_dod", (*document)["opis_dod"]},
                  {"sposob_zaplaty", (*document)["sposob_zaplaty"].IsBlank() ? Variant(PaymentMethod::kCash)
                                                                             : (*document)["sposob_zaplaty"]},
                  {"termin_zaplaty", (*document)["termin_zaplaty"]},
                  {"czy_kontrahent", (*document)["id_kontr"].IsNull() ? "0" : "1"}});
    // The positions must be in place before the total below, which sums their values.
    LoadPositions(corrected, (*document)["czy_korekta"].AsBool());
    Field("kwota_naleznosci") = Total();
    NumberChanged();
    ShowBuyer();
    ShowReference();
}

// Derives the same helper columns as the positions query, as these rows do not come from it. A
// percent of 10 gives kPercent and 10; no percent and an amount of 5.00 give kAmount and 5.00;
// neither gives kPercent and an empty discount. The value is taken over from the position, not
// calculated again.
void TfKomKorektaRachunkuPac::LoadPositions(int documentId, bool ofCorrection)
{
    for (const CorrectionPosition& position : PositionsToCorrect(documentId, ofCorrection)) {
        positions_.AppendRow({{"id_uslugi", position.serviceId},
                              {"kod", position.code},
                              {"nazwa", position.name},
                              {"cena", position.price},
                              {"krotnosc", position.quantity},
                              {"rabat_pr", position.percent},
                              {"rabat_zl", position.amount},
                              {"stawka_ptu", position.vatLetter},
                              {"czy_rabat_kwotowy", position.percent.IsNull() && !position.amount.IsNull()
                                                        ? kAmount
                                                        : kPercent},
                              {"rabat_wartosc", position.percent.IsNull() ? position.amount : position.percent},
                              {"wartosc", position.value},
                              {"numer", positions_.RecordCount() + 1}});
    }
    // Appending moves through the rows, so the grid is set back to the first position.
    positions_.First();
}

// The text needs both the number and the date, so it is emptied while either is missing.
// InitNewRecord calls this too, once both are set.
void TfKomKorektaRachunkuPac::NumberChanged()
{
    if (Field("nr_w_roku").IsNull() || Field("data_wystawienia").IsNull())
        Field("numer").Clear();
    else
        Field("numer") = TKorektaRachunku::NumberText(Field("nr_w_roku").AsInt(), Field("data_wystawienia").AsDate());
}

// Works on the current position only, then renews the total of the whole document. It does nothing
// without a position, or while quiet_ says that code is filling the rows; it sets quiet_ itself,
// so its own writes cannot start it again.
void TfKomKorektaRachunkuPac::Recalculate()
{
    if (quiet_ || positions_.IsEmpty())
        return;
    const ScopedValue<bool> quiet(quiet_, true);
    const Variant price = positions_["cena"].Value();
    const Variant discount = positions_["rabat_wartosc"].Value();
    const Variant amount = positions_["czy_rabat_kwotowy"].Value();
    // With a price of 200.00, a discount of 10 percent stores rabat_pr 10 and rabat_zl 20.00, and
    // a quantity of 3 is worth 3 * (200.00 - 20.00) = 540.00. A discount of 15.00 as an amount
    // leaves rabat_pr empty, and the same quantity is worth 3 * 185.00 = 555.00. The discount is
    // thus always per unit, not per position.
    if (!discount.IsNull() && !amount.IsBlank()) {
        const bool byAmount = amount == kAmount;
        positions_["rabat_pr"] = byAmount ? Variant::Null() : discount;
        positions_["rabat_zl"] =
            byAmount ? discount : Variant(PercentOf(price.AsDecimal(), discount.AsDecimal()));
    } else {
        // Both columns are emptied together, as a leftover rabat_zl would still lower the value
        // below.
        positions_["rabat_pr"].Clear();
        positions_["rabat_zl"].Clear();
    }
    // An incomplete position has no value rather than one of zero, so the grid shows that
    // something is missing.
    if (price.IsNull() || positions_["krotnosc"].IsNull())
        positions_["wartosc"].Clear();
    else
        positions_["wartosc"] = Decimal(positions_["krotnosc"].AsInt()) *
                                (price.AsDecimal() - positions_["rabat_zl"].AsDecimal());
    Field("kwota_naleznosci") = Total();
}

// Sums the values as they stand in the rows, so a changed position must have its wartosc set
// before this is called.
Decimal TfKomKorektaRachunkuPac::Total()
{
    Decimal total;
    for (const DataRow& row : positions_)
        total += row["wartosc"].AsDecimal();
    return total;
}

void TfKomKorektaRachunkuPac::AddPosition()
{
    // Both a cancelled choice and a service that cannot be loaded leave the positions as they
    // were.
    const auto chosen = Slu().ChooseItem("QOLT&KOM_USLUGI");
    if (!chosen)
        return;
    const auto service = TUsluga::LoadById(chosen->code.toInt());
    if (!service)
        return;
    // The new row is given complete, with its value, so Recalculate is held off while it is filled
    // and the total is renewed at the end.
    const ScopedValue<bool> quiet(quiet_, true);
    // A service stands on the correction once. Choosing it again replaces its position, and a
    // price, discount or quantity entered there gives way to the service's own price, no discount
    // and a quantity of 1.
    if (positions_.Locate("id_uslugi", service->id_uslugi))
        positions_.Delete();
    // A service without a price starts at zero, which Validate refuses until the user has entered
    // one.
    const Decimal price = service->cena.value_or(Decimal());
    // The value equals the price because the quantity is 1 and there is no discount.
    positions_.AppendRow({{"id_uslugi", service->id_uslugi},
                          {"kod", service->kod},
                          {"nazwa", service->nazwa},
                          {"cena", price},
                          {"czy_rabat_kwotowy", kPercent},
                          {"krotnosc", 1},
                          {"stawka_ptu", service->stawka_ptu.isEmpty() ? QString("G") : service->stawka_ptu},
                          {"wartosc", price},
                          {"numer", positions_.RecordCount() + 1}});
    Field("kwota_naleznosci") = Total();
}

void TfKomKorektaRachunkuPac::RemovePosition()
{
    if (positions_.IsEmpty())
        return;
    // The question names the current position, which is the one that is deleted on consent.
    if (TMessageBox::ConfirmWarning(
            QString("Czy na pewno usunąć pozycję \"%1\"?").arg(positions_["nazwa"].AsString()))) {
        positions_.Delete();
        // Deleting a row changes none of the watched columns of the others, so the total is
        // renewed here.
        Field("kwota_naleznosci") = Total();
    }
}

// Setting id_kontr is enough to renew the buyer's text, through the field's change handler. A
// cancelled choice keeps the contractor.
void TfKomKorektaRachunkuPac::ChooseContractor()
{
    if (const auto contractor = Slu().ChooseItem(kContractors))
        Field("id_kontr") = contractor->code;
}

// The label exists only once Build has set the content, while the handler that calls this is in
// place before that; hence the test. A corrected correction takes precedence over the wording for
// invoice or bill.
void TfKomKorektaRachunkuPac::ShowReference()
{
    if (reference_)
        reference_->setText(Field("czy_korekta_korekty").AsBool() ? "Do korekty:"
                            : invoice_                            ? "Do faktury:"
                                                                  : "Do rachunku:");
}

// Calls can come before the memo exists, as with the label above. The buyer is the contractor or
// the patient according to czy_kontrahent, and the text is only displayed here, not written to the
// record.
void TfKomKorektaRachunkuPac::ShowBuyer()
{
    if (!buyer_)
        return;
    const Party party = IsForContractor() ? Party::Contractor(Field("id_kontr").AsInt())
                                          : Party::Patient(Field("id_pac").AsInt());
    buyer_->ShowValue(party.BuyerText());
}

void TfKomKorektaRachunkuPac::Validate()
{
    Require("nr_w_roku", "Brak numeru korekty.");
    // This tells the user of a taken number early, beside its field. It does not replace the claim
    // made while saving, since another desk can take the number in between.
    Refuse(TKorektaRachunku::NumberExists(Field("data_wystawienia").AsDate().year(), Field("nr_w_roku").AsInt()),
           "nr_w_roku", "Korekta o podanym numerze już istnieje.");
    Require("data_wystawienia", "Brak daty korekty.");
    // A correction of the same day as the corrected document is accepted.
    Refuse(Field("data_rachunku_kor").AsDate() > Field("data_wystawienia").AsDate(), "data_wystawienia",
           "Data korekty nie może być wcześniejsza od daty korygowanego rachunku.");
    Refuse(IsForContractor() && Field("id_kontr").IsNull(), "czy_kontrahent", "Brak kontrahenta.");
    if (IsByTransfer()) {
        Require("termin_zaplaty", "Brak terminu zapłaty.");
        Refuse(Field("termin_zaplaty").AsInt() < 1, "termin_zaplaty", "Termin zapłaty musi być liczbą dodatnią.");
    }
    Refuse(positions_.IsEmpty(), "pozycje", "Brak pozycji na korekcie.");
    // The checks read the current row through positions_, so the dataset itself is moved along
    // rather than a copy of its rows.
    for (positions_.First(); !positions_.Eof(); positions_.Next()) {
        const Decimal price = positions_["cena"].AsDecimal();
        Refuse(price <= Decimal(), positions_["cena"], "Cena jednostkowa musi być dodatnia.");
        if (!positions_["rabat_wartosc"].IsNull()) {
            const Decimal discount = positions_["rabat_wartosc"].AsDecimal();
            // An amount must lie strictly between zero and the unit price: at a price of 50.00,
            // 49.99 passes and 50.00 is refused.
            if (positions_["czy_rabat_kwotowy"] == kAmount) {
                Refuse(discount <= Decimal(), positions_["rabat_wartosc"], "Kwota rabatu musi być dodatnia.");
                Refuse(discount >= price, positions_["rabat_wartosc"],
                       "Kwota rabatu musi być mniejsza od ceny jednostkowej.");
            } else {
                // Both limits are themselves allowed, so a percentage can never take away the
                // whole price.
                Refuse(discount < Decimal::Parse("0.01").value() || discount > Decimal::Parse("99.99").value(),
                       positions_["rabat_wartosc"],
                       "Wartość rabatu procentowego musi się zawierać w przedziale 0,01 - 99,99.");
            }
        }
        Refuse(positions_["krotnosc"].AsInt() <= 0, positions_["krotnosc"], "Krotność musi być dodatnia.");
        Refuse(positions_["wartosc"].AsDecimal() <= Decimal(), positions_["wartosc"],
               "Wartość sprzedaży musi być dodatnia.");
    }
    // Measured against a fresh sum of the rows, not against kwota_naleznosci. Paying exactly the
    // total is allowed, and so is paying less.
    Refuse(Field("kwota_zaplacona").AsDecimal() > Total(), "kwota_zaplacona",
           "Kwota zapłacona nie może przekraczać kwoty należności.");
}

// Brings the stored columns in line with what the form shows: no contractor on a patient's
// correction, and an amount due that equals the sum of the positions.
void TfKomKorektaRachunkuPac::Correct()
{
    if (!IsForContractor())
        Field("id_kontr").Clear();
    Field("kwota_naleznosci") = Total();
}

// Hands the new identifier to the caller and keeps the term just used as the default that the next
// choice of a transfer is offered. Without a term the default stays as it was.
void TfKomKorektaRachunkuPac::AfterAccept()
{
    resultValue = Field("id_rachunku");
    if (const int term = Field("termin_zaplaty").AsInt(); term > 0)
        SetDefaultPaymentTerm(term);
}

void TfKomKorektaRachunkuPac::Print()
{
    // Read before the data is accepted, as saving can end the state in which the form is editable,
    // and the choice of 2 or 1 for the printout depends on it.
    const bool issuing = CanEdit();
    // A correction opened only for reading skips the saving and is just printed. An exception
    // thrown while saving leaves the method here, so nothing is printed and the dialog is not
    // closed.
    if (issuing)
        datamgrMain.AcceptData();
    // The correction is recorded and can be printed again later, so a printer's failure does not hold the dialog.
    Guarded([&] { PrintBillCorrection(Field("id_rachunku").AsInt(), issuing ? 2 : 1); });
    Close(ModalResult::Ok);
}
