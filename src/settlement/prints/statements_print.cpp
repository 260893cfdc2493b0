/*
 * Prints the statements p710a, p710b, p710c, p720 and p740 of one contract month. PrintStatement
 * picks the class by the request's code and executes it; its Build passes the request to a
 * TRozlRapFun, draws the head, runs the query and fills the table row by row. The 710 and 720
 * statements share Head and go through their rows in groups, by patient or by country, while 740
 * draws its own head and lists products straight through. The sums are added up here as the rows
 * are printed, so they cover exactly the rows on paper.
 */
#include "settlement/prints/statements_print.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/logic/reports/financial_report.h"

using namespace report;
using namespace report_statements;

namespace {

constexpr auto kConfirmedText = "Wydruk na podstawie potwierdzonych danych rozliczeniowych";

QString E109Text(bool with)
{
    return with ? "Uwzględniono pozycje rozliczane na podstawie poświadczenia druku E109/E121"
                : "Pominięto pozycje rozliczane na podstawie poświadczenia druku E109/E121";
}

// A blank date keeps the dots and the width of a real one, ten characters, so a stay with no end
// still reads as a range: "01.03.2024 -   .  .    ".
QString DotDate(const Variant& value)
{
    return value.IsBlank() ? QString("  .  .    ") : FormatDate(value.AsDate(), "dd.mm.yyyy");
}

/// The position's days, and under them the visit's.
QString ServiceDates(const db::Row& row, bool visitInParentheses)
{
    const QString visit = DotDate(row["opieka_od"]) + " - " + DotDate(row["opieka_do"]);
    return DotDate(row["data_od"]) + " - " + DotDate(row["data_do"]) + "\n" +
           (visitInParentheses ? "(" + visit + ")" : visit);
}

// Lets a long document number break inside its narrow column. Up to 12 characters stay as they
// are; 15 become 12, the separator and 3. There is one break at most, so 30 characters give 12 and
// 18.
QString Split(const QString& number, const QString& between)
{
    return number.size() > 12 ? number.left(12) + between + number.mid(12) : number;
}

/// The head of 710a, 710b, 710c and 720; the printout's code stands in the page's header.
void Head(Document& page, const QString& title, const TRozlRapFun& functions,
          const Request& request, const QString& information)
{
    // The compact template adds a box for the stamp above the title and words the caption under
    // the address differently. The box with its caption takes the room down to 33, so the title
    // starts there instead of at 6.
    const bool compact = TPF_SysAdmin_FunDod::IsCompactReportTemplate();
    const double width = page.Width();
    Band& band = page.Band();
    band.Wrapped({45, 0, width - 90}, functions.GetKorektaOpis(), Arial(8) | kCentre);
    double top = 6;
    if (compact) {
        band.Box({0, 6, 65, 22}).Text({0, 29, 65}, "(pieczęć podmiotu leczniczego z nr REGON)", Arial(6) | kCentre);
        top = 33;
    }
    band.Wrapped({0, top, width}, title, Arial(13) | kBold | kCentre);
    // Measured from the wrapped title, which may take one line or more, so the address always
    // starts 2 below it.
    const double provider = band.Bottom() + 2;
    band.Wrapped({60, provider, width - 120}, TRozlRapFun::GetOwnInstitutionAddress(), Arial(9) | kCentre);
    // Keeps at least 4 for the address, so that a short or empty one does not pull the rule up to
    // the title. With the address starting at 20, the rule stands at 24.5 or lower; an address
    // that ends at 31 moves it to 31.5.
    double line = std::max(band.Bottom(), provider + 4) + 0.5;
    band.Rule({70, line, width - 140}, kHairline)
        .Text({60, line + 0.5, width - 120},
              compact ? "(nazwa i adres przedsiębiorstwa leczniczego)" : "(nazwa i adres świadczeniodawcy)",
              Arial(6) | kCentre);
    // From here the layout goes in fixed steps: a value, its caption 4.5 below, and the next pair
    // 9 below the first.
    line += 5;
    band.Text({0, line, 120}, TRozlRapFun::GetOwnBranchName(), Arial(9) | kBold | kCentre)
        .Text({0, line + 4.5, 120}, "(nazwa oddziału NFZ)", Arial(6) | kCentre)
        .Text({130, line, 20}, "za miesiąc", Arial(9))
        .Text({150, line, 60}, TRozlRapFun::GetMonthName(request.month, AppCtxGeneral().GetWorkYear(), true),
              Arial(9) | kBold | kCentre)
        .Text({150, line + 4.5, 60}, "(nazwa miesiąca)", Arial(6) | kCentre);
    line += 9;
    band.Text({0, line, 120}, request.contract, Arial(9) | kBold | kCentre)
        .Text({0, line + 4.5, 120}, "(numer umowy)", Arial(6) | kCentre);
    // Without a template id above zero both the number and its caption are left out, and the
    // contract number stands alone on its line.
    if (request.templateId > 0)
        band.Text({150, line, 60}, QString::number(request.templateId), Arial(9) | kBold | kCentre)
            .Text({150, line + 4.5, 60}, "(numer szablonu)", Arial(6) | kCentre);
    if (!information.isEmpty())
        band.Wrapped({0, line + 9, width}, information, Arial(8));
    band.Padding(2);
}

// A blank value gives an empty cell and not a zero, so a missing price or quantity can be told
// from one that is really 0.
QString Number(const Variant& value, int decimals)
{
    return value.IsBlank() ? QString() : TRozlRapFun::FormatFloatNumber(decimals, value.AsDecimal());
}

} // namespace

TqrRozlRap710::TqrRozlRap710(Basis basis, Request request)
    : TqrRozlRapBase("Zestawienie świadczeń"), basis_(basis), request_(std::move(request))
{
    // BuildTop prints this code at the head of the pages. The base has only the short title;
    // GetReportTitle gives the full one for the basis.
    SetReportCode(basis == Basis::EuDocument ? "p710a" : basis == Basis::Decision ? "p710b" : "p710c");
}

QString TqrRozlRap710::GetReportTitle() const
{
    switch (basis_) {
    case Basis::EuDocument: return "Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji";
    case Basis::Decision:
        return "Zestawienie świadczeń rozliczanych na podstawie art. 2 ust. 1 (decyzja burmistrza/wójta)";
    // The only title that depends on the request: the suffix is chosen by the template id.
    case Basis::Entitlement:
    default: return "Zestawienie świadczeń rozliczanych na podstawie" + EntitlementSuffix(request_.templateId);
    }
}

void TqrRozlRap710::Build(Document& page)
{
    TRozlRapFun functions;
    // Has to come before Head and Positions710, which both take what they need about the contract,
    // month and correction from this object.
    functions.Setup(request_.contract, request_.correction, request_.month, request_.closed, request_.confirmedOnly);
    const bool eu = basis_ == Basis::EuDocument;
    // Only 710a tells whether E109/E121 positions were included. So only there does the note on
    // confirmed data need a line break before it; on 710b and 710c it stands alone or the
    // information is empty.
    QString information = eu ? E109Text(request_.withE109E121) : QString();
    if (request_.confirmedOnly)
        information += (eu ? QString("\n\r") : QString()) + kConfirmedText;
    Head(page, GetReportTitle(), functions, request_, information);

    const db::Result rows = db::Run(Positions710(basis_, functions, request_));
    const int values = financial_report::ValueDecimals();
    const int quantities = financial_report::QuantityDecimals();
    const QString numberTitle = eu ? "Numer formularza" : basis_ == Basis::Decision ? "Numer decyzji" : "Numer";
    const QString fromTitle = eu                          ? "Data wystawienia formularza"
                              : basis_ == Basis::Decision ? "Data początku obowiązywania decyzji"
                                                          : "Data początku obowiązywania";
    const QString toTitle = basis_ == Basis::Decision ? "Data końca obowiązywania decyzji" : "Data końca obowiązywania";
    // The order of the columns must match the order in which the cells of a row are pushed below,
    // with the same two conditions on `eu`. 710a has the form type and no end date, 710b and 710c
    // have the end date and no type, which makes 11 columns either way.
    std::vector<Column> columns = {Column("Data wykonania świadczenia (przyj.-wypis)", 34)};
    if (eu)
        columns.push_back(Column("Typ formu- larza", 12));
    columns.push_back(Column(numberTitle, 26));
    columns.push_back(Column(fromTitle, 20));
    if (!eu)
        columns.push_back(Column(toTitle, 20));
    for (Column column : {Column("Kod produktu kontraktowego", 24), Column("Nazwa produktu kontraktowego", 0),
                          Column(" W  y  r", 8).Centre(), Column("Kod produktu jednostkowego", 24),
                          Column("Cena jednostkowa", 18).Right(),
                          Column(eu ? "Liczba zrealizowanych" : " Liczba  zrealizowanych", 20).Right(),
                          Column(eu ? "Wartość świadczeń w zł" : "   Wartość    świadczeń w zł", 22).Right()})
        columns.push_back(column);
    // Lives outside the loop because 710b and 710c go on filling the table made for the first
    // patient. In 710a emplace ends the previous patient's table before it starts the next. When
    // the query gives no rows no table is made, and the statement is its head alone.
    std::optional<Table> table;
    Decimal patientValue;
    for (const auto& patient : Groups(rows, [](const db::Row& row) { return row["id_pac"].AsInt(); })) {
        // The personal data are read from the patient's first row only, so the query has to give
        // the same ones in all rows with that id_pac.
        const db::Row& first = patient.front();
        // KeepWithNext ties the patient's lines to what follows, so that a name is not left at the
        // foot of a page with its positions on the next one. The second line of 710a needs it as
        // well, or the chain would break there.
        Band& head = page.Band(5).KeepWithNext();
        if (eu) {
            const QString country = first["inst_ue_kraj"].AsString();
            head.Labelled({0, 0, 60}, "Kraj:", country + " " + TRozlRapFun::GetCountryName(country))
                .Labelled({62, 0, 60}, "Numer ewidencyjny:", first["nr_pac_ue"])
                .Labelled({124, 0, 60}, "Nazwisko:", first["nazwisko"])
                .Labelled({186, 0, 50}, "Imiona:", first["imiona"])
                .Labelled({238}, "Data urodzenia:", DotDate(first["data_ur"]));
            // The person to whom the document was issued has separate os_ columns, since that need
            // not be the patient named in the line above.
            page.Band(5)
                .KeepWithNext()
                .Text({0, 0, 80}, "Dane osoby, której wydano dokument upoważniający UE:", Arial(8) | kBold)
                .Labelled({82, 0, 55}, "Numer ewidencyjny:", first["os_nr_ewid"])
                .Labelled({139, 0, 50}, "Nazwisko:", first["os_nazwisko"])
                .Labelled({191, 0, 45}, "Imiona:", first["os_imiona"])
                .Labelled({238}, "Data urodzenia:", DotDate(first["os_urodz_dt"]));
        } else {
            head.Labelled({0, 0, 50}, "PESEL:", first["pesel"])
                .Labelled({52, 0, 70}, "Nazwisko:", first["nazwisko"])
                .Labelled({124, 0, 60}, "Imiona:", first["imiona"])
                .Labelled({186}, "Data urodzenia:", DotDate(first["data_ur"]));
        }
        // 710a heads each patient with the columns; the others once.
        if (eu || !table)
            table.emplace(page, columns, TableLook{.font = Arial(7), .columnNumbers = true, .repeatTitles = eu});
        // Starts again for each patient, as the variable outlives the loop's turn. Positions of
        // 120.00 and 30.50 give 150.50 under that patient, and the next one begins at zero.
        patientValue = {};
        for (const db::Row& row : patient) {
            const QString number = row["numer"].AsString();
            std::vector<Variant> cells = {ServiceDates(row, eu)};
            if (eu)
                cells.push_back(row["typ_dok"]);
            // 710a forces a new line after the 12th character; the others get a space, where the
            // cell's text may wrap.
            cells.push_back(Split(number, eu ? "\n" : " "));
            cells.push_back(DotDate(row["data_1"]));
            if (!eu)
                cells.push_back(DotDate(row["data_2"]));
            // The formatted numbers are wrapped in Variant because a braced list in a range loop
            // needs elements of one type, and the row's own values are Variants.
            for (const Variant& cell :
                 {row["kod_prod"], row["nazwa_prod"], row["wyroznik"], row["kod_jedn"],
                  Variant(Number(row["umowa_cena"], values)), Variant(Number(row["liczba"], quantities)),
                  Variant(Number(row["wartosc"], values))})
                cells.push_back(cell);
            table->Row(cells);
            // Adds the queried value and not the formatted text, so rounding for print does not
            // pile up in the total.
            patientValue += row["wartosc"].AsDecimal();
        }
        // Has one cell for each column, all empty but the last two. Counting from the end puts the
        // label under the quantity and the sum under the value, with 11 columns in cells 9 and 10
        // from zero, whatever columns stand before them.
        std::vector<Variant> total(columns.size());
        total[columns.size() - 2] = "RAZEM:";
        total[columns.size() - 1] = Number(patientValue, values);
        table->Row(total, Arial(7) | kBold);
    }
}

TqrRozlRap720::TqrRozlRap720(Request request)
    : TqrRozlRapBase("Zestawienie kosztów świadczeń rozliczanych ryczałtowo"), request_(std::move(request))
{
    SetReportCode("p720");
}

void TqrRozlRap720::Build(Document& page)
{
    TRozlRapFun functions;
    functions.Setup(request_.contract, request_.correction, request_.month, request_.closed, request_.confirmedOnly);
    // The E109/E121 line is printed on every 720, so the note on confirmed data can follow the
    // semicolon without a check.
    QString information = E109Text(request_.withE109E121);
    if (request_.confirmedOnly)
        information += QString("; ") + kConfirmedText;
    Head(page, GetReportTitle(), functions, request_, information);

    const db::Result rows = db::Run(Costs720(functions, request_));
    std::optional<Table> table;
    // One sum for the whole statement. Unlike the patients of 710, the countries get no totals of
    // their own.
    Decimal total;
    for (const auto& country : Groups(rows, [](const db::Row& row) { return row["kod_kraju"].AsString(); })) {
        const QString code = country.front()["kod_kraju"].AsString();
        Band& head = page.Band(5).KeepWithNext();
        // Each distinct kod_kraju gets a line in both cases; here the flag only decides whether it
        // carries the label and the code or just what GetCountryName returns.
        if (request_.groupByCountry)
            head.Labelled({0, 0}, "Kraj:", code + " " + TRozlRapFun::GetCountryName(code));
        else
            head.Text({0, 0}, TRozlRapFun::GetCountryName(code));
        // One table serves all countries, with its titles printed once and the country lines
        // standing between its rows. Without rows there is no table, but the line with the sum is
        // still printed.
        if (!table)
            table.emplace(page,
                          std::vector<Column>{Column("   Data wykonania     świadczenia   (przyj.-wypis)", 34),
                                              Column("Numer ewidencyjny", 28), Column("Nazwisko", 0),
                                              Column("Imiona", 0), Column("Data urodzenia", 20),
                                              Column("Typ formu- larza", 14), Column("Numer formularza", 30),
                                              Column("Kod produktu jednostkowego", 26),
                                              Column("Koszt świadczenia w zł", 24).Right()},
                          TableLook{.font = Arial(7), .columnNumbers = true, .repeatTitles = false});
        for (const db::Row& row : country) {
            // Costs always have two decimals here, while 710 takes its number of decimals from the
            // financial report's settings. A blank cost leaves the cell empty.
            table->Row({ServiceDates(row, false), row["os_nr_ewid"], row["os_nazwisko"], row["os_imiona"],
                        DotDate(row["os_urodz_dt"]), row["form_typ"], row["form_nr"], row["kod_jedn"],
                        row["koszt"].IsBlank() ? QString() : FormatNumber(row["koszt"].AsDecimal(), ",0.00")});
            total += row["koszt"].AsDecimal();
        }
    }
    // Label and sum share one line, the label at the left edge and the sum at the right.
    page.Band(6)
        .Text({0, 1}, "RAZEM                 Suma kosztów świadczeń:", Arial(8) | kBold)
        .Text({0, 1}, FormatNumber(total, ",0.00"), Arial(8) | kBold | kRight);
}

// Upright A4 with margins of 10 instead of the landscape page that the base class gives by
// default.
TqrRozlRap740::TqrRozlRap740(Request request)
    : TqrRozlRapBase("Zagregowany raport statystyczny", {.paper = kA4, .margins = 10, .font = Tahoma(8)}),
      request_(std::move(request))
{
    SetReportCode("p740");
}

void TqrRozlRap740::Build(Document& page)
{
    TRozlRapFun functions;
    functions.Setup(request_.contract, request_.correction, request_.month, request_.closed, request_.confirmedOnly);
    const double width = page.Width();
    // This statement has a head of its own in place of Head. The invoice number is passed empty,
    // so only its label is printed.
    page.Band()
        .Box({0, 0, 60, 24})
        .Text({0, 25, 60}, "Pieczęć podmiotu leczniczego", Arial(6) | kCentre)
        .Text({width - 40, 0, 40}, "Załącznik nr 1", Arial(8) | kRight)
        .Text({65, 8, width - 65}, GetReportTitle(), Arial(13) | kBold | kCentre)
        .Labelled({65, 18, width - 65}, "Okres rozliczeniowy", 110,
                  TRozlRapFun::GetMonthName(request_.month, AppCtxGeneral().GetWorkYear(), true))
        .Labelled({65, 23, width - 65}, "Numer umowy", 110, request_.contract)
        .Labelled({65, 28, width - 65}, "Załącznik do faktury nr", 110, QString())
        .Padding(3);
    // Lp counts the rows by itself and gets no cell: the six columns take five values in each row.
    Table table(page,
                {Column("Lp", 8).Ordinal(), Column("Kod produktu", 26), Column("Wyr", 8).Centre().NumberedAs("2a"),
                 Column("Nazwa produktu", 0), Column("Ilość produktów wykonanych w miesiącu", 28).Right(),
                 Column("Ilość produktów wykonanych narastająco od początku obowiązywania umowy", 36).Right()},
                {.font = Arial(7), .columnNumbers = true});
    // Products740 gets no request, so contract, month and correction reach it only through the
    // Setup call above. Quantities have four decimals whatever the settings say.
    for (const db::Row& row : db::Run(Products740(functions)))
        table.Row(
            {row["kod_prod"], row["wyroznik"], row["nazwa"], Number(row["liczba"], 4), Number(row["narastajaco"], 4)});
    page.Band(24).Signature({width - 80, 18, 80}, "Podpis osoby uprawnionej do reprezentowania świadczenioadwcy");
}

// The codes are compared exactly, so "P720" is not known. True means that the code was known and
// its printout executed; what Execute answers is not passed on.
bool TRozlRapMain::PrintStatement(const Request& request)
{
    if (request.code == u"p710a")
        TqrRozlRap710(Basis::EuDocument, request).Execute();
    else if (request.code == u"p710b")
        TqrRozlRap710(Basis::Decision, request).Execute();
    else if (request.code == u"p710c")
        TqrRozlRap710(Basis::Entitlement, request).Execute();
    else if (request.code == u"p720")
        TqrRozlRap720(request).Execute();
    else if (request.code == u"p740")
        TqrRozlRap740(request).Execute();
    else
        return false;
    return true;
}
