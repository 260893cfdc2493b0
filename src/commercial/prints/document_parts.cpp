/*
 * Supplies the shared parts of bills and refund documents: party blocks, signatures, the sales
 * table, the VAT summary and the amount due. ServicesOfDocument reads the rows that
 * SalesTable::Services prints, while Positions takes rows that a contractor's bill has read
 * itself. Both return the sum, but TotalRow prints whatever total the caller gives it. The column
 * order in SalesColumns is a contract between the row lists, the enum in SalesTable and the VAT
 * summary, so they must change together.
 */
#include "commercial/prints/document_parts.h"

#include "commercial/logic/amounts.h"
#include "core/text/money_words.h"
#include "data/db.h"

using namespace report;

namespace {

constexpr double kGutter = 4;

// The column is taken by value and its y serves as a cursor moving down the band.
void PrintBlocks(Band& band, At column, const std::vector<PartyBlock>& blocks)
{
    for (const PartyBlock& block : blocks) {
        // Skipping before the caption is printed means an empty block leaves neither a heading nor
        // a gap.
        if (block.text.isEmpty())
            continue;
        band.Text(column, block.caption, kBold);
        column.y += band.LineHeight();
        band.Wrapped(column, block.text);
        // How many lines the text wraps to is known only once it is placed, so the next caption
        // starts 2 below the bottom that the band then reports.
        column.y = band.Bottom() + 2;
    }
}

// Columns that do not apply are switched off with When but keep their place in the list. So each
// row supplies twelve values for any kind, and kNet = 8 is the value column throughout, followed
// by rate, VAT and gross at 9, 10 and 11.
std::vector<Column> SalesColumns(SettledBy kind, bool vat)
{
    return {
        Column("Lp.", 8).Right(),
        Column("Nr płatności", 26).When(kind == SettledBy::Refund),
        Column("Nazwa usługi"),
        Column("J.m.", 9).When(kind == SettledBy::Bill || kind == SettledBy::Contractor),
        Column("Ilość", 10).Number(),
        Column(vat ? "Cena\nnetto" : "Cena", 17).Money(),
        Column("Rabat", 15).Right().When(kind != SettledBy::Contractor),
        Column("Cena z rabatem", 18).Money().When(!vat && kind != SettledBy::Contractor),
        Column(vat ? "Wartość\nnetto" : "Wartość", 20).Money(),
        Column("Stawka\nVAT", 14).Centre().When(vat),
        Column("Kwota\nVAT", 14).Money().When(vat),
        Column("Wartość\nbrutto", 20).Money().When(vat),
    };
}

} // namespace

void PrintParties(Document& page, const std::vector<PartyBlock>& left, const std::vector<PartyBlock>& right)
{
    // Both columns go into one band, so the rule between them belongs to both. With a width of 190
    // the middle is 95: the left text runs from 0 to 91 and the right from 99 to 190.
    const double middle = page.Width() / 2;
    Band& band = page.Band().Padding(2).Frame(Side::Top).VerticalRule({middle});
    PrintBlocks(band, {0, 2, middle - kGutter}, left);
    PrintBlocks(band, {middle + kGutter, 2, middle - kGutter}, right);
    page.Gap(3);
}

// The right signature is set against the right edge and is always printed; an empty left text
// leaves its place blank.
void PrintSignatures(Document& page, const QString& left, const QString& right)
{
    constexpr double kWidth = 88;
    Band& band = page.Band(26).Signature({page.Width() - kWidth, 18, kWidth}, right);
    if (!left.isEmpty())
        band.Signature({0, 18, kWidth}, left);
}

void PrintBillSignatures(Document& page, bool invoice)
{
    if (invoice)
        PrintSignatures(page, "Podpis i pieczęć osoby uprawnionej do wystawienia faktury",
                        "Imię i nazwisko oraz podpis osoby uprawnionej do odbioru faktury");
    else
        PrintSignatures(page, "Podpis i pieczęć osoby uprawnionej do wystawienia rachunku",
                        "Imię i nazwisko oraz podpis osoby uprawnionej do odbioru rachunku");
}

db::Result ServicesOfDocument(SettledBy kind, int documentId)
{
    // Only the parameter of the wanted kind gets the id, and the others are null. In SQL a
    // comparison with null is never true, so for Bill and 7 only the condition on id_rachunku_pac
    // can match. Contractor matches none of the three and yields no rows.
    const auto idOf = [=](SettledBy wanted) { return kind == wanted ? Variant(documentId) : Variant::Null(); };
    return db::Rows(R"sql(
        SELECT u.nazwa, w.krotnosc, w.cena_jedn_pac, w.rabat_pac_pr, w.rabat_pac_zl, w.oplata_pac,
               w.krotnosc * w.oplata_pac AS sum_oplata_pac, w.status_platnosci_pac,
               coalesce(p.numer, r.numer) AS numer_platnosci
          FROM opieka_wyk_uslugi w
          JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN opieka_platnosci p USING (id_platnosci)
          LEFT JOIN opieka_rachunki r ON r.id_rachunku = w.id_rachunku_pac
         WHERE w.id_platnosci = :0 OR w.id_rachunku_pac = :1 OR w.id_zwrotu = :2
         ORDER BY u.kod)sql",
                    idOf(SettledBy::Payment), idOf(SettledBy::Bill), idOf(SettledBy::Refund));
}

SalesTable::SalesTable(Document& page, SettledBy kind, VatColumns vat)
    : Table(page, SalesColumns(kind, vat == VatColumns::With))
{
}

// The value comes from the query as quantity times the price after discount: 3 services at 40 give
// 120. It fills both the net and the gross column, because the VAT is 0.
Decimal SalesTable::Services(const db::Result& services)
{
    Decimal total;
    for (const db::Row& row : services) {
        const Decimal value = row["sum_oplata_pac"].AsDecimal();
        Row({QString::number(row.Index() + 1) + ".",
             row["numer_platnosci"],
             row["nazwa"],
             {},
             row["krotnosc"],
             row["cena_jedn_pac"],
             DiscountText(row["rabat_pac_pr"], row["rabat_pac_zl"]),
             row["oplata_pac"],
             value,
             "zw.",
             0,
             value});
        total += value;
    }
    return total;
}

// The empty entries hold the places of columns that a contractor's bill does not show; leaving one
// out would shift the later values under the wrong headings.
Decimal SalesTable::Positions(const db::Result& positions)
{
    Decimal total;
    for (const db::Row& row : positions) {
        const Decimal value = row["wartosc"].AsDecimal();
        Row({QString::number(row.Index() + 1) + ".", {}, row["nazwa"], {}, row["ilosc"], row["cena"], {}, {}, value,
             "zw.", 0, value});
        total += value;
    }
    return total;
}

void SalesTable::TotalRow(const Decimal& total)
{
    Row({{}, {}, "Razem", {}, {}, {}, {}, {}, total, "X", 0, total}, kBold);
}

void PrintVatSummary(Document& page, const SalesTable& table, const Decimal& total)
{
    // The whole total stands under the exempt rate and again in the closing row; the other rates
    // are listed with zeros.
    const std::pair<const char*, Decimal> rates[] = {{"zw.", total}, {"3%", 0}, {"8%", 0},
                                                     {"23%", 0},     {"0%", 0}, {"Razem", total}};
    // Position and width are taken from the table's own cells, so the summary stays aligned when
    // column widths change.
    const auto cell = [&table](int column, double y) { return At{table.Cell(column).x, y, table.Cell(column).width}; };
    const double left = cell(SalesTable::kNet, 0).x - 1;
    constexpr double kLine = 4.5;

    // Six rows of 4.5 and 8 for the heading make 35. The first row's text is at 7 and the last at
    // 29.5, whose box ends at 33.5, inside the band.
    Band& band = page.Band(8 + kLine * std::size(rates)).KeepTogether();
    band.Text({left, 2}, "Kwota należności według stawek VAT", kBold);
    double y = 7;
    for (const auto& [rate, amount] : rates) {
        band.Box({left, y - 0.5, page.Width() - left, kLine}, Side::All, kHairline)
            .Text(cell(SalesTable::kNet, y), AmountText(amount), kRight)
            .Text(cell(SalesTable::kRate, y), rate, kCentre)
            .Text(cell(SalesTable::kVat, y), AmountText(0), kRight)
            .Text(cell(SalesTable::kGross, y), AmountText(amount), kRight);
        y += kLine;
    }
}

void PrintAmountDue(Document& page, const db::Row& document)
{
    const Decimal due = document["kwota_naleznosci"].AsDecimal();
    page.Band()
        .KeepWithNext()
        .Padding(2)
        .Text({0, 4}, "Kwota należności: " + AmountText(due), Size(10) | kBold)
        .Wrapped(AmountInWords(due).simplified());

    const std::pair<const char*, Value> lines[] = {
        {"Zapłacono:", AmountText(document["kwota_zaplacona"].AsDecimal())},
        {"Pozostało do zapłaty:", AmountText(document["kwota_pozostala"].AsDecimal())},
        {"Termin zapłaty:", document["data_zaplaty"]},
        {"Sposób zapłaty:", document["sposob"]},
    };
    // The last line is also tied to the next band, so the caller should print something after it,
    // such as the signatures.
    for (const auto& [label, value] : lines)
        page.Band(4.5).KeepWithNext().Labelled({}, label, 36, value);
}
