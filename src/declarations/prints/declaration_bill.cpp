/*
 * Prints the collective bill for one contract and one month. Build writes the title and the blocks
 * of the parties, for which Supplier and Recipient read the institutions' data, then lists the
 * lines of one query in a table, under a heading for each contract product. The table adds up the
 * amounts, and that sum is printed below it in figures and in words. The headings depend on the
 * query's order by product.
 */
#include "declarations/prints/declaration_bill.h"

#include "core/text/money_words.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "platform/report/band.h"
#include "platform/report/table.h"
#include "platform/values/decimal.h"

using namespace report;

namespace {

/// The contract's lines from the payer, of the newest version of the month, each priced by the contract's plan.
constexpr auto kLines = R"sql(
    SELECT r.prod_kontr, r.prod_jedn, r.lb_dekl, j.nazwa AS nazwa_jedn, k.pkwiu, k.nazwa AS nazwa_kontr,
           CAST(c.umowa_cena AS float) AS cena_jedn, (r.lb_dekl * round(c.umowa_cena * c.waga_efekt, 2)) AS cena
      FROM poz_rachunek_dekl r
      LEFT JOIN ps_sl_prod_jedn j ON j.rok = r.umowa_rok AND j.kod_jedn = r.prod_jedn
      LEFT JOIN ps_sl_prod_kontr k ON k.rok = r.umowa_rok AND k.kod_prod = r.prod_kontr
      LEFT JOIN LATERAL (
          SELECT u.umowa_cena, pp.waga_efekt FROM ps_plan_umow u
            JOIN ps_pakiety p ON p.rok = u.umowa_rok AND p.id_pakietu = u.id_pakietu
            JOIN ps_pakiety_pozycje pp ON pp.rok = p.rok AND pp.id_pakietu = p.id_pakietu
           WHERE u.umowa_rok = r.umowa_rok AND u.umowa_nr = r.umowa_nr AND u.miesiac = r.miesiac
             AND u.kod_prod = r.prod_kontr AND u.wyroznik IS NOT DISTINCT FROM r.wyroznik AND pp.kod_jedn = r.prod_jedn
           LIMIT 1) c ON true
     WHERE r.umowa_rok = :0 AND r.miesiac = :1 AND r.umowa_nr = :2 AND r.wlasne IS NULL AND r.status = 'A'
       AND r.wersja = (SELECT max(v.wersja) FROM poz_rachunek_dekl v
                        WHERE v.umowa_rok = r.umowa_rok AND v.umowa_nr = r.umowa_nr AND v.miesiac = r.miesiac
                          AND v.wlasne IS NULL AND v.status = 'A')
     ORDER BY r.umowa_rok, r.umowa_nr, r.miesiac, r.prod_kontr, r.prod_jedn)sql";

// The supplier is the institution with id -1, the same row from which Build takes the place of
// issue. Without that row the block stays empty.
QString Supplier()
{
    const auto i = db::FirstRow(R"sql(SELECT now() AS data_wyst, i.* FROM instytucja i WHERE id_inst = -1)sql");
    if (!i)
        return {};
    const auto at = [&](const char* column) { return (*i)[column].AsString(); };
    QString text = at("nazwa") + "\n" + "Adres: " + at("adr_ulica_nr") + ", " + at("adr_kod_poczt") + " " +
                   at("adr_miejsc") + ", Tel.: " + at("ofic_tel") + " kod terytorialny " + at("kod_teryt") + "\n" +
                   "NIP: " + at("nip") + ", REGON: " + at("regon");
    // The account number and the e-mail bring their labels with them, so an empty one leaves no
    // bare label behind. The labels above print in any case.
    if (!at("nr_konta").isEmpty())
        text += " Nr konta: " + at("nr_konta");
    if (!at("email").isEmpty())
        text += "\nE-mail: " + at("email");
    return text;
}

QString Recipient()
{
    const auto i = db::FirstRow(R"sql(SELECT * FROM instytucja WHERE t_inst = :0 AND kod_kasa_ch = :1)sql", "KCH",
                                GetDepartmentCode());
    // With no institution found every column reads as empty text, so the two prompts below appear
    // on the bill and printing goes on.
    const auto at = [&](const char* column) { return i ? (*i)[column].AsString() : QString(); };
    QString text = at("nazwa") + "\n";
    // The town alone decides: without it the prompt is printed even if the street or the postal
    // code is known.
    text +=
        at("adr_miejsc").isEmpty()
            ? QString("<Proszę uzupełnić adres odbiorcy>\n")
            : "Adres: " + JoinGiven({at("adr_ulica_nr"), JoinGiven({at("adr_kod_poczt"), at("adr_miejsc")})}, ", ") +
                  "\n";
    text += at("nip").isEmpty() ? QString("<Proszę uzupełnić NIP odbiorcy>\n") : "NIP: " + at("nip");
    return text;
}

} // namespace

// The fixed positions in Build are laid out for the landscape sheet: the signature, for one,
// starts at 180 and is 80 wide, so it ends at 260.
TqrDeklRachunek::TqrDeklRachunek(int year, int month, const QString& contract)
    : TqrRapBaseClear("Rachunek zbiorczy", {.paper = Landscape(kA4)}), year_(year), month_(month), contract_(contract)
{
}

void TqrDeklRachunek::Build(Document& page)
{
    const QString monthName = Slu().GetItemName("QOLT&MIESIACE", QString::number(month_));
    // The date of issue is the database's current date, so a bill printed again on a later day
    // carries that later day.
    const auto issued =
        db::FirstRow(R"sql(SELECT adr_miejsc, current_date AS data_wyst FROM instytucja WHERE id_inst = -1)sql");
    page.Band(8).Text({}, "Rachunek zbiorczy za miesiąc " + monthName.toLower() + " " + QString::number(year_) +
                              "\ndo umowy nr " + contract_,
                      Size(12) | kBold | kCentre);
    page.Band(6)
        .Text({0, 0},
              issued ? (*issued)["adr_miejsc"].AsString() + ", " + (*issued)["data_wyst"].AsString() : QString())
        .Labelled({150, 0}, "Data sprzedaży:", monthName + " " + QString::number(year_))
        .Text({240, 0}, "oryginał / kopia", kRight);
    // Three blocks share one band, starting at 0, 92 and 184. The first two are 88 wide, which
    // leaves a gap of 4 before the next.
    page.Band()
        .Text({0, 2, 88}, "Dostawca, wystawca dowodu:", kBold)
        .Wrapped({0, 6, 88}, Supplier())
        .Text({92, 2, 88}, "Odbiorca i płatnik dowodu:", kBold)
        .Wrapped({92, 6, 88}, Recipient())
        .Text({184, 2}, "Nabywca:", kBold)
        .Wrapped({184, 6}, "NARODOWY FUNDUSZ ZDROWIA Z SIEDZIBĄ W WARSZAWIE\nAdres: ul. Grójecka 186, 02-390 Warszawa\n"
                           "NIP 1070001057");
    page.Band(6).Labelled({0, 1}, "Termin zapłaty:", "wg umowy").Labelled({92, 1}, "Forma płatności:", "przelew");

    const db::Result lines = db::Rows(kLines, year_, month_, contract_);
    // Each row below must give its eight cells in this order. Columns are counted from 0, so the
    // sum of column 4 read after the loop is that of "Opłata NFZ"; moving a column means changing
    // that number too.
    Table table(page, {Column("Lp.", 10), Column("Kod PKWiU", 30), Column("Nazwa usługi"), Column("Ilość", 18),
                       Column("Opłata NFZ", 26).Money().Summed(), Column("Cena jednostkowa", 26),
                       Column("Dopłata pacjenta", 24).Money(), Column("Punkt", 14)});
    int group = 0;
    // Starts without a value rather than with empty text, so the first line opens a group even if
    // its product code is empty.
    std::optional<QString> product;
    for (const db::Row& line : lines) {
        // A heading is printed when the product changes, which works only because the query sorts
        // by it. Products A, A, B give heading 1 with two lines and heading 2 with one, so "Lp."
        // numbers the products, not the lines.
        if (product != line["prod_kontr"].AsString()) {
            product = line["prod_kontr"].AsString();
            table.Row({++group, line["pkwiu"], line["nazwa_kontr"], {}, {}, {}, {}, {}}, kBold);
        }
        // The query rounds the price times the weight before multiplying by the count: 100
        // declarations at 1.25 with weight 1.5 give 100 × 1.88 = 188.00, not 187.50. The unit
        // price column shows the price without the weight, here 1.25. A line without a matching
        // plan stays on the bill with a null price and amount.
        table.Row({{}, line["prod_jedn"], line["nazwa_jedn"], line["lb_dekl"], line["cena"], line["cena_jedn"],
                   Decimal(0), {}});
    }
    const Decimal total = table.Sum(4);
    table.Total("Razem:");
    page.Band(12)
        .Labelled({0, 2}, "Do zapłaty:", total.ToString() + " zł", kBold)
        .Labelled({0, 7}, "Słownie:", AmountInWords(total));
    page.Band(20)
        .Signature({180, 14, 80}, "podpis i pieczęć osoby uprawnionej\ndo wystawienia rachunku");
}
