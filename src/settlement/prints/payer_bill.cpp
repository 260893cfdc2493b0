/*
 * Prints the bill or VAT invoice for the payer in one of two layouts, chosen by a setting.
 * PrintPayerBill creates a printout object that keeps little more than the bill's id; its Build
 * calls Load and then sets the returned Bill on the page from the title down to the signatures.
 * Both layouts share the helpers for the patient bands, the positions table and the VAT summary. A
 * correction shows the positions of the bill it is compared with before its own, and its amount
 * due is the correction amount instead of the bill's total. The texts about earlier corrected
 * documents are queried here, while the declaration lines come from LinesOf.
 */
#include "settlement/prints/payer_bill.h"

#include "core/text/money_words.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "platform/report/band.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/prints/payer_bill_data.h"

using namespace report;
using namespace payer_bill_print;
using namespace TPF_SysAdmin_FunDod;

namespace {

// While this is off, bills and invoices alike go to the old layout.
constexpr Switch NewLayout{"SYSTEM.ROZLNFZ\\NOWA_WERSJA_RACHFAKT", "X"};
// Used by the old layout, and there just for a bill that counts the coefficient on the price.
constexpr TextSetting FkNumber{"SYSTEM.FK", "X"};

QString Money(const Decimal& value)
{
    return FormatNumber(value, ",0.00");
}

// The same form that Load gives to birth dates, so dates look alike across the page. An invalid
// QDate gives an empty text.
QString Date(const QDate& date)
{
    return date.toString("yyyy-MM-dd");
}

/// The seller's place without its postal code, after the date.
QString PlaceAndDate(const Bill& bill)
{
    QString place = bill.parties.MiejscowoscSprzedawcy;
    place.remove(QRegularExpression("\\d"));
    return Date(bill.issued) + ", " + place.trimmed();
}

// One band of captions and values, each switched by a setting of its own. Of several patients the
// last one loaded is printed. OldDescription and ServiceDescription make the same choice, so a
// change here must be made there too, or the band and the sentences could speak of different
// patients.
void EuPatientPart(Document& page, const Bill& bill)
{
    if (bill.euPatients.empty())
        return;
    const EuPatient& patient = bill.euPatients.back();
    std::vector<std::pair<QString, QString>> pairs;
    if (IsEuBillPrintName()) {
        pairs.push_back({"Nazwisko:", patient.surname});
        pairs.push_back({"Imiona:", patient.firstNames});
    }
    if (IsEuBillPrintBirthDate())
        pairs.push_back({"Data ur.:", patient.birthDate});
    if (IsEuBillPrintRecordNo())
        pairs.push_back({"Nr ewidencyjny:", patient.recordNumber});
    if (IsEuBillPrintCountry())
        pairs.push_back({"Kraj:", patient.country});
    if (IsEuBillPrintDocumentKind())
        pairs.push_back({"Rodzaj:", patient.documentKind});
    if (IsEuBillPrintAdmissionMode())
        pairs.push_back({"Tryb przyjęcia:", patient.admissionMode});
    // The caption travels with the patient, because it depends on the kind of document the number
    // belongs to.
    if (IsEuBillPrintCertificateNo())
        pairs.push_back({patient.numberCaption, patient.number});
    // With all the settings off there is nothing to show, and returning here keeps an empty padded
    // band off the page.
    if (pairs.empty())
        return;
    QStringList texts;
    for (const auto& [caption, value] : pairs)
        texts << caption + " " + value;
    page.Band().Padding(1).Wrapped({2.3, 1.5}, texts.join("    "));
}

// EU patients take precedence: once the bill has any, this part stays silent even if a decision
// was loaded, so at most one of the two patient bands appears.
void DecisionPart(Document& page, const Bill& bill)
{
    if (!bill.decision || !bill.euPatients.empty())
        return;
    page.Band()
        .Padding(1)
        .Labelled({0, 1, 60}, "Nazwisko:", bill.decision->surname)
        .Labelled({62, 1, 60}, "Imiona:", bill.decision->firstNames)
        .Labelled({124, 1}, "Data ur.:", bill.decision->birthDate)
        .Wrapped({0, 6}, bill.decision->decision);
}

/// The positions of one part, in the columns of the kind; for a POZ or split bill with its declaration lines.
void PositionsTable(Document& page, const Bill& bill, bool invoice, const std::vector<Position>& positions, int billId,
                    const std::vector<Difference>* differences = nullptr)
{
    // Declaration lines take over the figures. When they are printed, the unit, quantity, price
    // and amount columns are hidden and the position's own row is left with its number, code and
    // name.
    const bool lines = bill.pozOrSplit && !bill.splitWithoutLines;
    const bool priced = !bill.pozOrSplit;
    const QString star = bill.pozOrSplit ? QString("*") : QString();
    // The star points to the footnote under the table and marks the quantity when the coefficient
    // has been counted into it, not into the price.
    const QString quantityTitle = QString("Ilość") + (bill.byCoefficientOnPrice ? QString() : star);
    const QString priceTitle = QString("Cena") + (bill.byCoefficientOnPrice ? star : QString());
    std::vector<Column> columns = {Column("Lp.", 9),
                                   Column("Kod PKWiU", 24),
                                   Column("Nazwa usługi"),
                                   Column("J.m.", 12).When(!lines),
                                   Column(quantityTitle, 24).Number(",0.0000").When(!lines),
                                   Column(priceTitle, 22).Money().When(priced && !lines)};
    // Six columns are declared before this point; an invoice adds four and a bill two. The rows
    // below supply ten or eight values in this same order, hidden columns included, so a column
    // added here needs its value there.
    if (invoice)
        columns.insert(columns.end(), {Column("Wart. netto", 24).Money().Summed().When(!lines),
                                       Column("VAT", 10).When(!lines), Column("Wart. VAT", 18).Money().When(!lines),
                                       Column("Wart. brutto", 24).Money().Summed().When(!lines)});
    else
        columns.insert(columns.end(), {Column("Dopłata pacjenta", 22).Money().When(!lines),
                                       Column("Opłata NFZ", 24).Money().Summed().When(!lines)});
    Table table(page, columns);
    int number = 0;
    // Quantity and value are passed apart from the position, because a difference row borrows the
    // position's code, name, unit and price but shows two figures of its own.
    const auto row = [&](const Position& position, const Decimal& quantity, const Decimal& value) {
        ++number;
        std::vector<Variant> values = {
            QString::number(number) + ".", position.pkwiu, position.name, position.unit, quantity, position.price};
        // Services are exempt from VAT, so on an invoice net and gross are both the full value
        // with zero tax between them. On a bill the patient's share is zero and the whole value
        // stands in the last column.
        if (invoice)
            values.insert(values.end(), {value, QString("zw."), Decimal(), value});
        else
            values.insert(values.end(), {Decimal(), value});
        table.Row(values);
        if (!lines)
            return;
        // The second number starts again under each position, so the second line of position 3 is
        // printed as 3.2. The lines are looked up by bill and position id together, hence billId
        // must be the bill from which the positions were loaded.
        int line = 0;
        for (const DeclarationLine& declaration : LinesOf(bill, billId, position.id))
            page.Band(4)
                .Text({9, 0.5, 30}, QString::number(number) + "." + QString::number(++line))
                .Text({20, 0.5, 30}, declaration.service)
                .Text({52, 0.5, 70}, declaration.name)
                .Text({124, 0.5, 22}, FormatNumber(declaration.points, ",0.0000"), kRight)
                .Text({148, 0.5, 20}, Money(declaration.price), kRight)
                .Text({170, 0.5}, Money(declaration.value), kRight);
    };
    // When differences are given they replace the positions altogether, and the positions argument
    // is not read.
    if (differences)
        for (const Difference& difference : *differences)
            row(difference.position, difference.quantity, difference.value);
    else
        for (const Position& position : positions)
            row(position, position.quantity, position.value);
    table.Total("Razem:");
    if (bill.pozOrSplit)
        page.Band(4).Text({},
                          bill.byCoefficientOnPrice ? " * Cena = cena jednostkowa * współczynnik korekty "
                                                    : " * Ilość = liczba * współczynnik korekty",
                          Size(7));
}

// The whole amount stands in the exempt row as net and gross, and the given rates follow as rows
// of zeros. With 1000.00 and the rates 23% and 8% the table has three rows, and only the first
// carries money. This agrees with PositionsTable, which marks each position as exempt.
void VatSummary(Document& page, const QStringList& rates, const Decimal& amount, const QString& title)
{
    page.Band(5).KeepWithNext().Text({100, 1}, title, kBold);
    Table table(page, {Column("Stawka", 20), Column("Wart. netto", 30).Money(), Column("Wart. VAT", 30).Money(),
                       Column("Wart. brutto", 30).Money()});
    table.Row({QString("zw"), amount, Decimal(), amount});
    for (const QString& rate : rates)
        table.Row({rate, Decimal(), Decimal(), Decimal()});
}

// The same amount is printed in figures and in words. The caption is the caller's, since it alone
// tells whether the money is to be paid or returned.
void AmountDue(Document& page, const QString& caption, const Decimal& amount)
{
    page.Band(12)
        .Labelled({0, 2}, caption, Money(amount) + " zł", Size(10) | kBold)
        .Labelled({0, 7}, "Słownie:", AmountInWords(amount));
}

} // namespace

TrepRN_Rachunek::TrepRN_Rachunek(Kind kind, int bill)
    : TqrRapBaseClear(kind == kBill ? "Rachunek" : "Faktura VAT"), kind_(kind), bill_(bill)
{
}

// One layout serves both kinds: `invoice` picks the wording, the tax columns, the VAT summary and
// the signatures. Load comes first, as the later bands read its result, and it throws for a
// missing bill before anything is put on the page.
void TrepRN_Rachunek::Build(Document& page)
{
    const Bill bill = Load(bill_);
    const bool invoice = kind_ == kInvoice;
    // Walks from the corrected bill back through the bills that it corrects in turn, until an id
    // of 0 or a missing row. Each text is prepended, so the oldest comes first: if bill 12
    // corrects 11 and 11 corrects 10, the walk reads 11, then 10, and the text names 10, then 11.
    const QString chainOf = [&] {
        QStringList chain;
        for (int id = bill.corrects.value_or(0); id != 0;) {
            const auto row = db::FirstRow(
                R"sql(SELECT nr_rachunku, data_wyst, id_rachunku_kor FROM ps_rachunek WHERE id_rachunku = :0)sql", id);
            if (!row)
                break;
            const bool correction = !(*row)["id_rachunku_kor"].IsNull();
            // A bill that corrects another is named as a correction taken into account. The one at
            // the root corrects nothing and is named as the document being corrected; its text
            // starts in lower case because it continues the title.
            chain.prepend(Format(correction ? (invoice ? "Z uwzględnieniem faktury korygującej nr %s z dnia %s"
                                                       : "Z uwzględnieniem rachunku korygującego nr %s z dnia %s")
                                            : (invoice ? "faktury nr %s z dnia %s" : "do rachunku nr %s z dnia %s"),
                                 (*row)["nr_rachunku"], Date((*row)["data_wyst"].AsDate())));
            id = (*row)["id_rachunku_kor"].AsInt();
        }
        return chain.join("\n");
    }();
    // In a correction the chain stands between the bill's own number and the contract; otherwise
    // the title gives the month and year there.
    const QString title = bill.corrects
                              ? Format(invoice ? "Faktura korygująca nr %s %s do umowy nr %s"
                                               : "Rachunek korygujący nr %s %s do umowy nr %s",
                                       bill.number, chainOf, bill.contractText)
                              : Format(invoice ? "Faktura VAT nr %s za miesiąc %s %d \r\nw ramach umowy nr %s "
                                               : "Rachunek nr %s za miesiąc %s %d \r\ndo umowy nr %s",
                                       bill.number, bill.monthName.toLower(), bill.year, bill.contractText);
    page.Band()
        .Padding(2)
        .Wrapped({0, 0, page.Width() - 30}, title, Size(12) | kBold | kCentre)
        .Text({page.Width() - 28, 0}, "oryginał / kopia", kRight);
    if (bill.templateId)
        page.Band(5).Text({}, "Nr szablonu " + QString::number(*bill.templateId));
    page.Band(6).Text({0, 1}, PlaceAndDate(bill)).Labelled({100, 1}, "Data sprzedaży:", bill.saleMonth);

    // A filled Wystawca means that someone other than the seller issues the document. The seller's
    // caption then drops the issuer's role, and the issuer gets a band of its own below; otherwise
    // one caption covers both roles.
    const bool ownIssuer = !bill.parties.Wystawca.isEmpty();
    const double third = page.Width() / 3;
    Band& parties = page.Band().Padding(2);
    parties.Text({0, 1, third - 2}, ownIssuer ? "Dostawca dowodu:" : "Dostawca, wystawca dowodu:", kBold)
        .Wrapped({0, 5, third - 2}, bill.parties.Sprzedawca)
        .Text({third, 1, third - 2}, "Odbiorca i płatnik dowodu:", kBold)
        .Wrapped({third, 5, third - 2}, bill.parties.Odbiorca)
        .Text({2 * third, 1}, "Nabywca:", kBold)
        .Wrapped({2 * third, 5}, bill.parties.Nabywca);
    if (ownIssuer)
        page.Band()
            .Padding(1)
            .Text({0, 1}, "Wystawca dowodu:", kBold)
            .Wrapped({0, 5, third - 2}, bill.parties.Wystawca);
    page.Band(6)
        .Labelled({0, 1}, "Termin zapłaty:", bill.paymentTerm)
        .Labelled({100, 1}, "Forma płatności:", "przelew");
    // The text is empty for template kinds without a sentence of their own, and then no band is
    // made.
    if (const QString description = OldDescription(bill); !description.isEmpty())
        page.Band().Padding(1).Wrapped({0, 1}, description);
    if (!bill.extraDescription.isEmpty())
        page.Band().Padding(1).Wrapped({0, 1}, bill.extraDescription);
    if (bill.byCoefficientOnPrice && !FkNumber().trimmed().isEmpty())
        page.Band(5).Text({0, 1}, "Nr FK: " + FkNumber());
    EuPatientPart(page, bill);
    DecisionPart(page, bill);

    Decimal due = bill.total;
    QString dueCaption = "Do zapłaty:";
    // The earlier table is given comparedWith, not the bill's own id, so that its declaration
    // lines are read from the bill those positions belong to. The amount due is replaced as well,
    // and from here on the VAT summary and the amount in words follow the correction and not the
    // total.
    if (bill.IsCorrection()) {
        page.Band(6).KeepWithNext().Text({0, 1}, "Było:", Size(10) | kBold);
        PositionsTable(page, bill, invoice, bill.before, bill.comparedWith);
        page.Band(6).KeepWithNext().Text({0, 1}, "Powinno być:", Size(10) | kBold);
        PositionsTable(page, bill, invoice, bill.positions, bill.id);
        due = bill.CorrectionAmount();
        if (bill.Lowers())
            dueCaption = "Do zwrotu:";
        page.Band(6).Labelled({0, 1}, bill.Lowers() ? "Zmniejszenie po korekcie" : "Zwiększenie po korekcie",
                              Money(due) + " zł", kBold);
    } else {
        PositionsTable(page, bill, invoice, bill.positions, bill.id);
    }
    if (invoice) {
        // The rates run from highest to lowest and this layout leaves out the last, so a bill of
        // 2012 lists 23% and 8% but not 5%. The new layout prints all three.
        QStringList rates = VatRates(bill.year);
        rates.removeLast();
        VatSummary(page, rates, due, "W tym:");
    }
    AmountDue(page, dueCaption, due);
    // Two forms are needed because the adjective agrees with the noun before it: "faktury
    // korygującej" but "rachunku korygującego".
    const QString correcting = bill.corrects ? QString(invoice ? " korygującej" : " korygującego") : QString();
    // An invoice is signed by both the receiver and the issuer, a bill by the issuer alone.
    if (invoice)
        page.Band(22)
            .Signature({0, 16, 80},
                       "Imię i nazwisko oraz podpis osoby uprawnionej\ndo otrzymania faktury VAT" + correcting)
            .Signature({page.Width() - 80, 16, 80},
                       "Imię i nazwisko oraz podpis osoby uprawnionej\ndo wystawienia faktury VAT" + correcting);
    else
        page.Band(22).Signature({page.Width() - 80, 16, 80},
                                "podpis i pieczęć osoby uprawnionej\ndo wystawienia rachunku" + correcting);
}

TrepROZLRachunekNewBase::TrepROZLRachunekNewBase(int bill, bool isBill)
    : TqrRapBaseClear(isBill ? "Rachunek" : "Faktura VAT"), bill_(bill), isBill_(isBill)
{
}

// Recursion does the ordering: the text for the earlier documents is built first and this one's
// line is added after it. For 11, which corrects 10, the result is the line for 10 and then the
// line for 11. An id of 0 or below, or one without a row, gives an empty text.
QString TrepROZLRachunekNewBase::GetCorrectionChain(int bill) const
{
    if (bill <= 0)
        return {};
    const auto row = db::FirstRow(
        R"sql(SELECT nr_rachunku, data_wyst, id_rachunku_kor FROM ps_rachunek WHERE id_rachunku = :0)sql", bill);
    if (!row)
        return {};
    const QString number = (*row)["nr_rachunku"].AsString();
    const QString date = Date((*row)["data_wyst"].AsDate());
    if ((*row)["id_rachunku_kor"].IsNull())
        return Format(isBill_ ? "Do rachunku nr %s z dnia %s" : "Do faktury nr %s z dnia %s", number, date);
    return GetCorrectionChain((*row)["id_rachunku_kor"].AsInt()) + "\n" +
           Format(isBill_ ? "Z uwzględnieniem rachunku korygującego nr %s z dnia %s"
                          : "Z uwzględnieniem faktury korygującej nr %s z dnia %s",
                  number, date);
}

// Differs from the old layout in that positions are named by whole sentences, the correction chain
// has a band of its own, and a correction can end with a third table that holds the differences.
void TrepROZLRachunekNewBase::Build(Document& page)
{
    const Bill bill = Load(bill_);
    const bool invoice = !isBill_;
    const bool correction = bill.IsCorrection();
    const QString title = isBill_ ? (correction ? "Rachunek korygujący" : "Rachunek")
                                  : (correction ? "Faktura korygująca VAT" : "Faktura VAT");
    page.Band(9).Text({}, title, Size(14) | kBold | kCentre);
    page.Band(6).Text({0, 1}, "Nr " + bill.number, Size(10) | kBold).Text({0, 1}, "oryginał / kopia", kRight);
    if (isBill_ && bill.templateId)
        page.Band(5).Text({0, 0.5}, "Numer szablonu: " + QString::number(*bill.templateId));
    // The chain starts at the corrected bill, because the band above has already given this bill's
    // own number.
    if (correction)
        page.Band().Padding(1).Wrapped({0, 0.5}, GetCorrectionChain(bill.corrects.value_or(0)));
    page.Band(6)
        .Labelled({0, 1}, "Data i miejsce wystawienia:", PlaceAndDate(bill))
        .Labelled({110, 1}, "data sprzedaży:", bill.saleMonth);

    const bool issuer = !bill.parties.Wystawca.isEmpty();
    QString seller = bill.parties.Sprzedawca;
    const QString nip = "NIP: " + bill.parties.NipSprzedawcy;
    // Without a separate issuer the seller's tax number moves to a line of its own at the end, so
    // it is first cut out of the running text. The form with the comma has to go first: "A, NIP:
    // 1, B" becomes "A, B", while the bare number removed first would leave "A, , B".
    if (!issuer) {
        seller.remove(nip + ", ");
        seller.remove(nip);
    }
    const double half = page.Width() / 2;
    if (issuer)
        page.Band().Padding(1).Text({0, 1}, "Wystawca:", kBold).Wrapped({0, 5, half - 2}, bill.parties.Wystawca);
    page.Band()
        .Padding(2)
        .Text({0, 1, half - 2}, "Sprzedawca:", kBold)
        .Wrapped({0, 5, half - 2}, seller.trimmed() + (issuer ? QString() : "\n" + nip))
        .Text({half, 1}, "Nabywca:", kBold)
        .Wrapped({half, 5}, bill.parties.Nabywca);
    page.Band().Padding(2).Text({half, 1}, "Odbiorca/Płatnik:", kBold).Wrapped({half, 5}, bill.parties.Odbiorca);
    page.Band(6)
        .Labelled({0, 1}, "Rachunek bankowy:", bill.parties.KontoSprzedawcy)
        .Labelled({110, 1}, "Sposób zapłaty:", "przelew");
    if (!bill.extraDescription.isEmpty())
        page.Band().Padding(1).Wrapped({0, 1}, bill.extraDescription);
    EuPatientPart(page, bill);
    DecisionPart(page, bill);

    // The positions are named by sentences of their own.
    const auto named = [&](std::vector<Position> positions) {
        // Works on a copy, so the loaded bill keeps the dictionary names.
        for (Position& position : positions)
            position.name = ServiceDescription(bill, position);
        return positions;
    };
    // The headings are there to tell a correction's tables apart; any other bill gets its single
    // table without one.
    if (correction) {
        page.Band(6).KeepWithNext().Text({0, 1}, "Przed korektą", Size(10) | kBold);
        PositionsTable(page, bill, invoice, named(bill.before), bill.comparedWith);
        page.Band(6).KeepWithNext().Text({0, 1}, "Po korekcie", Size(10) | kBold);
    }
    PositionsTable(page, bill, invoice, named(bill.positions), bill.id);
    // This condition is true exactly when PositionsTable prints no declaration lines. A difference
    // may carry a position id of the earlier bill, which would not match the lines of bill.id.
    if (correction && (!bill.pozOrSplit || bill.splitWithoutLines)) {
        page.Band(6).KeepWithNext().Text({0, 1}, "Korekta", Size(10) | kBold);
        std::vector<Difference> differences = bill.differences;
        for (Difference& difference : differences)
            difference.position.name = ServiceDescription(bill, difference.position);
        PositionsTable(page, bill, invoice, {}, bill.id, &differences);
    }
    const Decimal amount = correction ? bill.CorrectionAmount() : bill.total;
    if (invoice)
        VatSummary(page, VatRates(bill.year), amount, "Kwota należności wg stawek VAT");
    // A correction that lowers the bill means money back to the buyer, any other correction money
    // due to the seller.
    const QString caption = !correction     ? QString("Kwota należności: ")
                            : bill.Lowers() ? QString("Kwota należności do zwrotu nabywcy: ")
                                            : QString("Kwota należności do zwrotu sprzedawcy: ");
    page.Band(12)
        .Text({0, 2}, caption + Money(amount) + " zł", Size(10) | kBold)
        .Labelled({0, 7}, "Słownie:", AmountInWords(amount));
    const QString correcting = correction ? QString(isBill_ ? " korygującego" : " korygującej") : QString();
    const QString document = isBill_ ? "rachunku" : "faktury";
    page.Band(22)
        .Signature({0, 16, 85}, "Imię i nazwisko oraz podpis osoby uprawnionej do odbioru " + document + correcting)
        .Signature({page.Width() - 85, 16, 85},
                   "podpis i pieczęć osoby uprawnionej do wystawienia " + document + correcting);
}

// The setting is read at each call, so a change applies from the next printout. The old layout
// takes the kind as an argument, while the new one has a class for each kind, and these differ
// only in the flag they hand to their base.
void PrintPayerBill(int bill, bool invoice)
{
    if (!NewLayout()) {
        TrepRN_Rachunek(invoice ? TrepRN_Rachunek::kInvoice : TrepRN_Rachunek::kBill, bill).Execute();
        return;
    }
    if (invoice)
        TrepROZLFaktura(bill).Execute();
    else
        TrepROZLRachunek(bill).Execute();
}
