/*
 * Prints the positions of a contract's settlement month as a landscape register with points and
 * money values. BuildQuery joins a fixed select with the month conditions from TRozlRapFun,
 * ReadLines turns the rows into lines keyed by field name, and Build cuts the lines into groups
 * and prints a table with sums for each. The derived registers replace the column list, and the
 * blood centre's also the query and the grouping, while Build stays common. Field names tie the
 * parts together: a name in a column list has to be one that ReadLines fills, or the cell stays
 * blank.
 */
#include "settlement/prints/annex4_registers.h"

#include "core/identifiers.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/logic/reports/report_functions.h"

#include <QRegularExpression>

namespace {

using namespace report;

// Points are krotnosc * waga_efekt * (taryfa + taryfa_dod), a missing taryfa counting as 1 and a
// missing taryfa_dod as 0: 2 * 10 * (1 + 0.5) gives 30 points. A dawka of zero makes cena_brutto
// null instead of failing on the division; krotnosc 6 with dawka 3 gives 20. The text ends after
// its joins, because BuildQuery appends further joins and the conditions.
constexpr auto kPositions = R"frag(
    SELECT o.id_opi, pr.umowa_nr, pr.umowa_rok, pr.miesiac, pr.umowa_cena, COALESCE(h.ks_glo_nr, k.ks_przych_nr) AS nr_ksiegi,
           p.pesel, pr.data_od, pr.wartosc_param AS masa_powierzchnia, pr.kod_jedn, pr.krotnosc AS ilosc,
           pr.waga_efekt AS waga,
           pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) AS wart,
           pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.umowa_cena AS wart_pln,
           pr.dawka, pr.krotnosc / NULLIF(pr.dawka, 0) * 10 AS cena_brutto, COALESCE(pj.schem_lecz, 'N') AS schem_lecz,
           ph.ean, pr.taryfa
      FROM ps_rozliczenia pr
      JOIN opieka o ON o.id_opi = pr.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      LEFT JOIN hospitalizacja h ON h.id_opi = pr.id_opi
      LEFT JOIN ks_amb k ON k.id_opi = pr.id_opi
      LEFT JOIN ps_sl_prod_jedn pj ON pj.rok = pr.umowa_rok AND pj.kod_jedn = pr.kod_jedn
      LEFT JOIN ps_sl_pj_pm pk ON pk.rok = pr.umowa_rok AND pk.miesiac = pr.miesiac AND pk.kod_jedn = pr.kod_jedn
      LEFT JOIN ps_sl_prod_handl ph ON CAST(ph.kod_leku AS varchar(100)) = pr.kod_prod_handl)frag";

/// The unit products' catalogues of each kind.
const char* const kCatalogues[] = {"'1e', '1f', '1j', '1n'", "'1g', '1h', '1i'", "'1k', '1l', '1m'"};

// In the order of kCatalogues; both are indexed by the request's kind and have to change together.
const char* const kTitles[] = {
    "Załącznik nr 4 sprawozdawczo-rozliczeniowy dla świadczeń z zakresu chemioterapii",
    "Załącznik nr 4 sprawozdawczo-rozliczeniowy dla świadczeń z zakresu terapeutycznych programów zdrowotnych",
    "Załącznik nr 4 sprawozdawczo-rozliczeniowy dla świadczeń z zakresu programów lekowych",
};

constexpr const char* kSums = ",0.0000";

/// A line of the register: the drug given, or else the product performed.
struct Line {
    std::map<QString, Variant> values;
    // One position fills either the drug or the product points, as schem_lecz decides, so the two
    // sums in Build don't overlap.
    Decimal drugPoints;
    Decimal productPoints;
    Decimal price;
};

// The getters of functions take no arguments, so Setup has to receive the request first. The
// pieces must stay in this order: the extra joins before WHERE, the further conditions after it,
// the sort last. The condition on pk.kod_katalogu also drops positions whose outer join to
// ps_sl_pj_pm found nothing, since null matches no catalogue.
QString BuildQuery(const QString& select, const Annex4Request& request, const QString& order)
{
    TRozlRapFun functions;
    functions.Setup(request.contract, request.correction, request.month, request.closed, request.confirmedOnly);
    // A kind out of range is pulled to the nearest one, 5 to the drug programmes and -1 to
    // chemotherapy. arg() applies to the WHERE piece alone, so a percent sign in the select is
    // left as it is.
    const QString text = select + functions.GetSplitJoinForMonth() +
                         QString(" WHERE pr.czy_usuniete = '0' AND pk.kod_katalogu IN ( %1 ) ")
                             .arg(kCatalogues[std::clamp(request.kind, 0, 2)]) +
                         functions.GetContractUpToMonthWhere() + functions.GetSettledInMonthWhere() + order;
    return functions.GetPositionsSource(text);
}

std::vector<Line> ReadLines(const QString& query)
{
    std::vector<Line> lines;
    int lastVisit = 0;
    QString lastDiagnosis;
    for (const db::Row& row : db::Rows(db::Statement(query))) {
        Line line;
        // Consecutive positions of one visit share its diagnosis, which is looked up once.
        const int visit = row["id_opi"].AsInt();
        // The rows are sorted by patient and date, not by visit, so a visit may come back after
        // another one; it is then looked up again.
        if (visit != lastVisit) {
            lastVisit = visit;
            lastDiagnosis = TRozlRapFun::GetMainIcd10OfVisit(visit);
        }
        auto& v = line.values;
        // Copied under their own names for drugs and products alike. Key reads the contract, year
        // and month with at(), which throws on a missing key.
        for (const char* field : {"umowa_nr", "umowa_rok", "miesiac", "nr_ksiegi", "pesel", "data_od", "ean", "taryfa",
                                  "dawka", "cena_brutto"})
            v[field] = row[field];
        v["rozpoznanie"] = lastDiagnosis;
        const bool drug = row["schem_lecz"] == "T";
        // The suffix sends the same four figures to one half of the form: kod_jedn becomes
        // kod_subst for a drug and kod_prod for a product. The other half's keys are not set and
        // print blank.
        const QString side = drug ? "_subst" : "_prod";
        v["kod" + side] = row["kod_jedn"];
        v["ilosc" + side] = row["ilosc"];
        v["waga" + side] = row["waga"];
        v["wart" + side] = row["wart"];
        // Body mass or surface belongs to the drug half and the date of performance to the product
        // half; data_od was copied above for both.
        v["masa_powierzchnia"] = drug ? row["masa_powierzchnia"] : Variant();
        v["data_wyk"] = drug ? Variant() : row["data_od"];
        // The points are null when krotnosc or waga_efekt is; such a line prints a blank value and
        // adds zero to the sums.
        const Decimal points = row["wart"].IsBlank() ? Decimal(0) : row["wart"].AsDecimal();
        (drug ? line.drugPoints : line.productPoints) = points;
        line.price = row["umowa_cena"].IsBlank() ? Decimal(0) : row["umowa_cena"].AsDecimal();
        lines.push_back(std::move(line));
    }
    return lines;
}

QString Key(const Line& line)
{
    return line.values.at("umowa_nr").AsString() + '|' + line.values.at("umowa_rok").AsString() + '|' +
           line.values.at("miesiac").AsString();
}

} // namespace

// --- The drug programmes

TrZalacznik4_PL_base::TrZalacznik4_PL_base(Annex4Request request)
    : TqrRapBaseClear("Załącznik nr 4 - ewidencja świadczeń", {.paper = Landscape(kA4)}), request_(std::move(request))
{
}

// The derived classes hide it with their own Print, since this one builds the base register
// whatever class it is called through.
void TrZalacznik4_PL_base::Print(const Annex4Request& request)
{
    TrZalacznik4_PL_base(request).Execute();
}

// Depends on the kind, like the catalogues in BuildQuery, and not on the class. The kind defaults
// to 2, so whoever prints the therapeutic or chemotherapy register has to set 1 or 0 to get the
// matching title and positions.
QString TrZalacznik4_PL_base::Title() const
{
    return kTitles[std::clamp(request_.kind, 0, 2)];
}

QString TrZalacznik4_PL_base::Query() const
{
    // Ordered by contract, year and month first, so that each of them makes one group.
    return BuildQuery(kPositions, request_, " ORDER BY pr.umowa_nr, pr.umowa_rok, pr.miesiac, p.pesel, pr.data_od");
}

// TrZalacznik4_TPZ and TrZalacznik4_CHEM change this list by index, so inserting, removing or
// moving a column here means adjusting the indexes there. The points of columns 12 and 17 come
// computed from the query; the formulas beside the numbers are only printed.
std::vector<TrZalacznik4_PL_base::Column> TrZalacznik4_PL_base::Columns() const
{
    const QString catalogue = "katalogu świadczeń i zakresów - leczenie szpitalne - programy zdrowotne (lekowe)";
    // The empty field marks the ordinal column: Build lets the table number it and passes no value
    // for it.
    return {
        {"1", "L.p.", {}, 8, false},
        {"2", "Numer Księgi Głównej / Księgi Poradni", "nr_ksiegi", 14, false},
        {"3", "PESEL pacjenta", "pesel", 19, false},
        {"4", "Masa (lub powierzchnia ciała) pacjenta", "masa_powierzchnia", 13, true},
        {"5", "Kod ICD10", "rozpoznanie", 11, false},
        {"6", "Data podania / wydania leku", "data_od", 15, false},
        {"7", "Kod substancji czynnej\r\n(wg załącznika)", "kod_subst", 17, false},
        {"8", "Ilość podanej / wydanej subst. czynnej (wielokrotność lub część jednostki miary leku)", "ilosc_subst", 17,
         true},
        {"9", "Kod EAN lub inny kod odpowiadający kodowi EAN", "ean", 20, false},
        {"10", "Taryfa", "taryfa", 10, true},
        {"11", "Waga punktowa jednostki miary leku", "waga_subst", 13, true},
        {"12 (8x10x11)", "Wartość punktowa\r\npodanego / wydanego leku", "wart_subst", 15, true},
        {"13", "data wykonania świadczenia z " + catalogue + "/katalogu ryczałtów", "data_wyk", 15, false},
        {"14", "Kod produktu jednostkowego wg " + catalogue + " oraz katalogu ryczałtów", "kod_prod", 17, false},
        {"15", "liczba wykonanych produktów z " + catalogue + " oraz katalogu ryczałtów", "ilosc_prod", 14, true},
        {"16", "Waga punktowa świadczenia z " + catalogue + " oraz katalogu ryczałtów", "waga_prod", 14, true},
        {"17 (15x16)", "wartość punktowa świadczenia z " + catalogue + " oraz katalogu ryczałtów", "wart_prod", 15, true},
    };
}

// The title goes in the same band as the stamp, to the right of its box, and is printed even when
// the institution has no row and the box stays empty.
void TrZalacznik4_PL_base::PrintStamp(Document& page) const
{
    QStringList stamp;
    if (const auto own = db::FirstRow(R"sql(
            SELECT nazwa, adr_ulica_nr, adr_kod_poczt, adr_miejsc, regon, ofic_tel FROM instytucja WHERE id_inst = -1)sql")) {
        const db::Row& row = *own;
        // A street written with its own "ul.", "al." or "pl." takes no second one.
        static const QRegularExpression named(R"(^\s*(ul|al|pl|os)\.)", QRegularExpression::CaseInsensitiveOption);
        // The street follows the town on the same line: "Polna 3" is printed as "ul. Polna 3",
        // while "al. Polna 3" stays as written.
        const QString street = row["adr_ulica_nr"].AsString();
        stamp << row["nazwa"].AsString()
              << FormatPostalCode(row["adr_kod_poczt"].AsString()) + " " + row["adr_miejsc"].AsString() +
                     (named.match(street).hasMatch() ? " " : " ul. ") + street
              << "REGON: " + row["regon"].AsString() << row["ofic_tel"].AsString();
    }
    page.Band(22)
        .Box({0, 0, 75, 20})
        .Wrapped({2, 1, 71, 18}, stamp.join("\r\n"), Size(7))
        .Wrapped({85, 4}, Title(), Size(11) | kBold | kCentre);
}

void TrZalacznik4_PL_base::Build(Document& page)
{
    page.Header(5).Text({}, "Załącznik nr 4 do umowy", Size(7) | kRight);
    PrintStamp(page);

    const std::vector<Column> columns = Columns();
    const std::vector<Line> lines = ReadLines(Query());
    std::vector<std::vector<Line>> groups;
    for (const Line& line : lines) {
        // Compares with the previous line only, so equal keys must be adjacent, which the sort in
        // Query provides. Keys A, A, B give a group of two and a group of one; without grouping by
        // month the first line opens the single group that takes all the lines.
        if (groups.empty() || (GroupsByMonth() && Key(groups.back().back()) != Key(line)))
            groups.emplace_back();
        groups.back().push_back(line);
    }
    // An empty month still gets one group, so that the form is printed with its headings and zero
    // sums.
    if (groups.empty())
        groups.emplace_back();

    Decimal drugPoints, productPoints, drugValue, productValue;
    bool first = true;
    for (const std::vector<Line>& group : groups) {
        if (!first)
            page.NewPage();
        first = false;
        // Null for the empty group, in which case the heading falls back on the request.
        const Line* head = group.empty() ? nullptr : &group.front();
        // One run of the blood centre's register carries the contract and month given to it.
        const QString contract = GroupsByMonth() && head ? head->values.at("umowa_nr").AsString() : request_.contract;
        const int month = GroupsByMonth() && head ? head->values.at("miesiac").AsInt() : request_.month;
        const int year = GroupsByMonth() && head ? head->values.at("umowa_rok").AsInt() : request_.year;
        page.Band(12)
            .Labelled({0, 1, 90}, "Kod oddziału wojewódzkiego:", GetDepartmentCode(), Size(8))
            .Labelled({0, 6, 90}, "Numer umowy świadczeniodawcy:", contract, Size(8))
            .Labelled({100, 1}, "Okres rozliczeniowy:", TRozlRapFun::GetMonthName(month, year, true), Size(8))
            .Text({100, 6}, "Część I - Ewidencja świadczeń", Size(8) | kBold);
        std::vector<report::Column> titles;
        for (const Column& column : columns) {
            // The number under the title, as the payer's form has it, repeated with the titles on every page.
            report::Column title(column.title + "\r\n" + column.number, column.width, column.field);
            if (column.field.isEmpty())
                title.Ordinal(".");
            else if (column.numeric)
                title.Number(column.field == u"cena_brutto" ? ",0.0000" : "0.####");
            titles.push_back(title);
        }
        Table table(page, titles, {.font = Size(6)});
        Decimal groupDrugs, groupProducts;
        for (const Line& line : group) {
            std::vector<Variant> values;
            // The ordinal column is left out, so the drug programmes' 17 columns take 16 values. A
            // field missing on this line still sends an empty value; skipping it would shift the
            // rest to the left.
            for (const Column& column : columns)
                if (!column.field.isEmpty())
                    values.push_back(line.values.contains(column.field) ? line.values.at(column.field) : Variant());
            table.Row(values);
            groupDrugs += line.drugPoints;
            groupProducts += line.productPoints;
            // Money is worked out line by line because the price belongs to the position: 30
            // points at 1.20 add 36.00. Summing the points first would need one price for all.
            drugValue += line.drugPoints * line.price;
            productValue += line.productPoints * line.price;
        }
        drugPoints += groupDrugs;
        productPoints += groupProducts;
        page.Band(6)
            .Labelled({0, 1}, "Razem w okresie - wartość punktowa leków:", FormatNumber(groupDrugs, kSums), Size(7))
            .Labelled({130, 1}, "wartość punktowa świadczeń:", FormatNumber(groupProducts, kSums), Size(7));
    }
    page.Band(22)
        .KeepTogether()
        .Labelled({0, 2}, "Razem wartość punktowa podanych / wydanych leków:", FormatNumber(drugPoints, kSums), Size(8))
        .Labelled({0, 7}, "Razem wartość punktowa świadczeń:", FormatNumber(productPoints, kSums), Size(8))
        .Labelled({0, 12}, GroupsByMonth() ? "Razem wartość podanych / wydanych leków (w PLN):"
                                           : "Razem wartość punktowa podanych / wydanych leków (w PLN):",
                  FormatNumber(drugValue, kSums), Size(8))
        .Labelled({0, 17}, GroupsByMonth() ? "Razem wartość świadczeń (w PLN):" : "Razem wartość punktowa świadczeń (w PLN):",
                  FormatNumber(productValue, kSums), Size(8));
    page.Footer(5).PageNumber({}, "Strona %1 z %2", Size(7) | kRight);
}

// --- Therapeutic programmes

void TrZalacznik4_TPZ::Print(const Annex4Request& request)
{
    TrZalacznik4_TPZ(request).Execute();
}

// Only the titles differ from the drug programmes'. The indexes start at zero, so columns[7] is
// the column numbered 8 and columns[12] the one numbered 13.
std::vector<TrZalacznik4_PL_base::Column> TrZalacznik4_TPZ::Columns() const
{
    std::vector<Column> columns = TrZalacznik4_PL_base::Columns();
    const QString catalogue = "katalogu świadczeń i zakresów - leczenie szpitalne terapeutyczne - programy zdrowotne";
    columns[7].title = "Ilość podanej / wydanej subst. czynnej (wielokrotność lub część jednostki miary substancji)";
    columns[10].title = "Waga punktowa jednostki miary substancji czynnej";
    columns[12].title = "data wykonania świadczenia z " + catalogue + " katalogu ryczałtów";
    columns[13].title = "Kod produktu jednostkowego wg " + catalogue + " oraz katalogu ryczałtów";
    columns[14].title = "liczba wykonanych produktów z katalogu świadczeń i zakresów - leczenie szpitalne terapeutyczne- "
                        "programy zdrowotne oraz katalogu ryczałtów";
    columns[15].title = "Waga punktowa świadczenia z " + catalogue + " oraz katalogu ryczałtów";
    columns[16].title = "wartość punktowa świadczenia z " + catalogue + " oraz katalogu ryczałtów";
    return columns;
}

// --- Chemotherapy

void TrZalacznik4_CHEM::Print(const Annex4Request& request)
{
    TrZalacznik4_CHEM(request).Execute();
}

std::vector<TrZalacznik4_PL_base::Column> TrZalacznik4_CHEM::Columns() const
{
    std::vector<Column> columns = TrZalacznik4_PL_base::Columns();
    // Chemotherapy has no date of the service: the product columns move up one number.
    columns.erase(columns.begin() + 12);
    const QString catalogue = "katalogu świadczeń i zakresów - leczenie szpitalne chemioterapia";
    // After the erase, index 12 holds what was number 14. The four entries are replaced whole,
    // because their printed numbers and the formula change along with the titles; doing this
    // before the erase would overwrite the wrong columns. The list goes from 17 columns to 16.
    columns[12] = {"13", "Kod produktu jednostkowego wg " + catalogue, "kod_prod", 20, false};
    columns[13] = {"14", "liczba wykonanych produktów z " + catalogue, "ilosc_prod", 16, true};
    columns[14] = {"15", "Waga punktowa świadczenia z " + catalogue, "waga_prod", 16, true};
    columns[15] = {"16(14x15)", "wartość punktowa świadczenia z " + catalogue, "wart_prod", 16, true};
    return columns;
}

// --- The regional blood centre

void TrZalacznik4_RCKiK::Print(const Annex4Request& request)
{
    TrZalacznik4_RCKiK(request).Execute();
}

// Contract and month are left out of the sort, as everything goes into one group; the lines run by
// patient and date whatever contract they carry.
QString TrZalacznik4_RCKiK::Query() const
{
    return BuildQuery(kPositions, request_, " ORDER BY p.pesel, pr.data_od");
}

// A list of its own, not an edited copy, so a change to the base columns doesn't reach it. It ends
// with dawka and cena_brutto, which ReadLines stores for each register though the other lists
// don't use them.
std::vector<TrZalacznik4_PL_base::Column> TrZalacznik4_RCKiK::Columns() const
{
    return {
        {"1", "L.p.", {}, 8, false},
        {"2", "Numer Księgi Głównej / Księgi Poradni", "nr_ksiegi", 14, false},
        {"3", "PESEL pacjenta", "pesel", 19, false},
        {"4", "Masa (lub powie- rzchnia ciała) pacjenta", "masa_powierzchnia", 12, true},
        {"5", "Kod ICD10", "rozpoznanie", 11, false},
        {"6", "Data podania / wydania leku", "data_od", 15, false},
        {"7", "Kod substancji czynnej\r\n(wg załącznika)", "kod_subst", 16, false},
        {"8", "Il. podanej / wydanej subst. czynnej (wielokrotność lub część jedn. miary subst. cz.)", "ilosc_subst", 16,
         true},
        {"9", "Kod EAN", "ean", 20, false},
        {"10", "Taryfa", "taryfa", 10, true},
        {"11", "Waga punktowa jedn. miary substancji czynnej", "waga_subst", 13, true},
        {"12 (8x10x11)", "Wartość punktowa\r\npodanego / wydanego leku", "wart_subst", 14, true},
        {"13",
         "Kod produktu jednostkowego wg katalogu świadczeń podstawowych- leczenie szpitalne- chemioterapia oraz "
         "katalogu świadczeń uzupełniających",
         "kod_prod", 18, false},
        {"14", "Liczba wykona- nych produktów", "ilosc_prod", 12, true},
        {"15", "Waga punktowa świadcze-nia", "waga_prod", 12, true},
        {"16 (12x13)", "Wartość punktowa świadczeń", "wart_prod", 14, true},
        {"17", "Ilość wydanego leku", "dawka", 12, true},
        {"18", "Cena brutto za j.m.", "cena_brutto", 14, true},
    };
}
