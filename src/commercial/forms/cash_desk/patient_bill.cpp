/*
 * Builds, saves and prints a bill for a visit's services, or an invoice where the installation
 * issues those. Two values fixed in the constructor, invoice_ and offered_, decide the captions,
 * which services are on offer and whether there is a second page. Saving goes through "Drukuj":
 * for a new bill it runs the accept of the base class, which calls back the overrides here and
 * reaches the printing in AfterIssue once the bill is committed. For a stored bill the same button
 * prints one copy and closes the form.
 */
#include "commercial/forms/cash_desk/patient_bill.h"

#include "commercial/logic/codes.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/logic/party.h"
#include "commercial/prints/patient_bill.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/database_error.h"

#include <QRegularExpressionValidator>

using namespace ui;
using namespace TPF_SysAdmin_FunDod;

namespace {

// NumberSeries holds plain function pointers. The lambdas capture nothing, so they convert to such
// pointers; one that captured something would not compile here.
constexpr NumberSeries kSeries{
    .dateField = "data_wystawienia",
    .next = TRachunek::NextNumber,
    .takeFree = TRachunek::TakeFreeNumber,
    .exists = [](int year, int number) { return TRachunekPac::NumberExists(year, number); },
    .claim = [](int year, int number) { return TRachunek::Claim(year, number); },
    .text = TRachunekPac::NumberTextForDate,
    .missing = "Brak numeru rachunku.",
    .taken = "Rachunek o podanym numerze już istnieje.",
};

// Lets through at most two digits, so a term cannot exceed 99 days. Empty text and "0" pass as
// well and are left for Validate to refuse. The combo is the validator's parent and deletes it.
void TakeTwoDigits(TtvComboBox& combo)
{
    combo.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), &combo));
}

} // namespace

TfKomRachunekPac::TfKomRachunekPac() : TfKomRachunekPac(Offered::PaidOrNot) {}

// The kind of document is read once, so the caption, the offered services and the wording stay
// consistent even if the setting changes while the form is open.
TfKomRachunekPac::TfKomRachunekPac(Offered offered)
    : NumberedDocumentForm(kSeries), invoice_(IsSettlementInvoice()), offered_(offered)
{
}

void TfKomRachunekPac::Build()
{
    const bool overdue = offered_ == Offered::Unpaid;
    SetCaption(invoice_ ? (overdue ? "Faktura za zaległe płatności" : "Faktura")
                        : (overdue ? "Rachunek za zaległe płatności" : "Rachunek"));
    // czy_kontrahent is not read from a column of its own: it is '1' when the bill has an id_kontr
    // and '0' otherwise, the values that the choice of the buyer works with.
    Query(R"sql(
        SELECT r.id_rachunku, r.id_opi, r.data_wystawienia, r.nr_w_roku, r.numer, r.id_kontr, r.kwota_naleznosci,
               r.kwota_zaplacona, r.sposob_zaplaty, r.termin_zaplaty, r.opis_dod, o.id_pac,
               CASE WHEN r.id_kontr IS NULL THEN '0' ELSE '1' END AS czy_kontrahent
          FROM opieka_rachunki r JOIN opieka o USING (id_opi) WHERE r.id_rachunku = :id)sql")
        .Link("id", Key{0})
        .Id("id_rachunku", "rachunek_seq");
    // A desk with a fiscal printer invoices only what has gone through it.
    const QString statuses = offered_ == Offered::Unpaid   ? "('N')"
                             : invoice_ && FiscalPrinter() ? "('Z')"
                                                           : "('Z', 'N')";
    // A service that already has a bill is not offered, which keeps it off a second one. On top of
    // that, overdue bills take status 'N' alone, invoices at a desk with a fiscal printer 'Z'
    // alone, and the remaining cases both.
    QueryPositions("id_rachunku_pac", "w.id_rachunku_pac IS NULL AND w.status_platnosci_pac IN " + statuses);

    // The payment date is worked out from the issue date and the term and is not stored: a bill
    // issued on the 10th with a term of 14 shows the 24th. It is therefore shown read-only in
    // Terms.
    dsetMain.AddCalculated("data_zaplaty", FieldType::Date, [](const DataRow& row) {
        return row["data_wystawienia"].AsDate().addDays(row["termin_zaplaty"].AsInt());
    });
    // A term belongs to a transfer alone. Choosing the transfer proposes the default term; going
    // back to cash or card clears it, so no leftover term is stored with the bill.
    Field("sposob_zaplaty").onChange = [this] {
        Field("termin_zaplaty") = IsByTransfer() ? Variant(GetDefaultPaymentTerm()) : Variant::Null();
    };
    // StandardButtons leaves out the accept button, so its shortcut is removed too and "Drukuj"
    // remains the way to save.
    ActAccept.Shortcut({});

    const Element bill = Column{
        Row{Group{Caption(), Terms()}.Stretch(), Group{"Nabywca:", PartyChoice(&Party::BuyerText)}.Stretch()},
        invoice_ ? Element(Form{{"Podst. prawna dla usług zw. z VAT:", Suggest{"opis_dod", "RACH_OPIS_DOD"}}})
                 : Element(),
        PositionsGrid(),
    };
    // pages_ is set in the second branch only and stays null in a form without earlier bills, so
    // code that uses it must belong to the Unpaid variant.
    if (offered_ == Offered::PaidOrNot)
        SetContent(bill);
    else
        SetContent(Tabs{{invoice_ ? "&1. Nowa faktura" : "&1. Nowy rachunek", bill},
                        {invoice_ ? "&2. Poprzednie faktury" : "&2. Poprzednie rachunki", EarlierBills()}}
                       .As(pages_));
}

Element TfKomRachunekPac::Terms()
{
    using namespace PaymentMethod;
    // The list is a set of suggestions: the field is editable, so a term such as 10 can be typed.
    // It is disabled for cash and card, whose term has been cleared.
    const Element days = Choice{"termin_zaplaty", {"7", "14", "21", "30"}}
                             .Editable()
                             .Immediate()
                             .With(TakeTwoDigits)
                             .Width(6)
                             .EnabledWhen([this] { return IsByTransfer(); });
    return Form{
        {"Numer w roku:", NumberInYear()},
        {invoice_ ? "Nr faktury:" : "Nr rachunku:", Text{"numer"}.ReadOnly()},
        {"Sposób zapłaty:", Radio{"sposob_zaplaty", {{"Gotówka", kCash}, {"Karta", kCard}, {"Przelew", kTransfer}}}},
        {"Termin zapłaty (w dniach):", Row{days, Date{"data_zaplaty"}.ReadOnly(), Spacer{}}},
    };
}

Element TfKomRachunekPac::StandardButtons()
{
    // Tied to the ticks, as a new bill without services would be refused by Validate anyway.
    Action& print = AddAction("Drukuj", [this] { ActPrintExecute(); }).Icon("document-print").EnabledWhen([this] {
        return !Ticked().empty();
    });
    return Row{Spacer{}, Button{print}.Default(), Button{ActExit}.Cancels()};
}

bool TfKomRachunekPac::IsByTransfer() const
{
    return Field("sposob_zaplaty") == PaymentMethod::kTransfer;
}

void TfKomRachunekPac::InitNewRecord()
{
    // A new bill starts out made out to the patient and paid in cash; the contractor and the
    // transfer are choices that the user makes afterwards.
    StartDocument();
    Master().Set({{"id_pac", GetKeyValue(2)}, {"czy_kontrahent", "0"}, {"sposob_zaplaty", PaymentMethod::kCash}});
}

void TfKomRachunekPac::Validate()
{
    ValidateNumber();
    // The term is checked for a transfer alone, since the other methods leave it empty. Require
    // catches the empty field, and the second check catches "0" and "00", which the validator lets
    // through.
    if (IsByTransfer()) {
        Require("termin_zaplaty", "Brak terminu zapłaty.");
        Refuse(Field("termin_zaplaty").AsInt() < 1, "termin_zaplaty", "Termin zapłaty musi być liczbą dodatnią.");
    }
    ValidateParty();
    RequireTicked();
}

void TfKomRachunekPac::Correct()
{
    // The amount due covers the ticked services whatever their status, the amount paid just those
    // already paid. With 100 paid and 50 unpaid ticked, the bill stores 150 due and 100 paid.
    Decimal paid;
    for (const SettledService& service : TickedServices())
        if (service.status == PaymentStatus::kPaid)
            paid += service.amount;
    Master().Set({{"kwota_naleznosci", TickedTotal()}, {"kwota_zaplacona", paid}});
}

void TfKomRachunekPac::SettleServices()
{
    MarkBilled(TickedServices(), Field("id_rachunku").AsInt());
}

/// A new bill goes out in two copies.
void TfKomRachunekPac::AfterIssue()
{
    PrintPatientBill(Field("id_rachunku").AsInt(), 2);
    // Remembered after the bill is out: a term that cannot be stored now must not cost the buyer the bill, nor
    // alarm the cashier about a bill that is stored and printed.
    if (const int term = Field("termin_zaplaty").AsInt(); term > 0) {
        // A bill without a term does not get here, so it leaves the remembered default alone. The
        // catch covers a connection error and nothing else; another exception goes on to the
        // caller.
        try {
            SetDefaultPaymentTerm(term);
        } catch (const db::ConnectionError&) {
        }
    }
}

std::optional<CashDocumentForm::StoredDocument> TfKomRachunekPac::FindStored()
{
    // Looked up by the id that this form drew, not by the number, which could belong to a bill
    // saved at another desk. The gender follows the noun: "Faktura" is feminine, "Rachunek"
    // masculine.
    return StoredById(
        "id_rachunku", R"sql(SELECT numer FROM opieka_rachunki WHERE id_rachunku = :0)sql",
        [this](const QString& number) { return (invoice_ ? "Faktura " : "Rachunek ") + number; },
        invoice_ ? Gender::Feminine : Gender::Masculine);
}

/// A new bill is printed once it is saved, as any cash document's papers are.
void TfKomRachunekPac::ActPrintExecute()
{
    // The accept prints through AfterIssue, so returning here keeps a new bill from being printed
    // a second time.
    if (IsInserting())
        return ActAcceptExecute();
    // The bill is recorded and can be printed again later, so a printer's failure does not hold the form.
    Guarded([&] { PrintPatientBill(Field("id_rachunku").AsInt(), 1); });
    Close(ModalResult::Ok);
}

bool TfKomRachunekPac::HoldsChanges()
{
    // A new bill counts as unsaved from the moment it opens, even before the user touches it; a
    // stored one does not, as here it is just printed again.
    return IsInserting();
}
