/*
 * Lays out a stored report in one of three ways, chosen by PrintPozReport from its kind. Each
 * constructor reads the header row through ReadHead, which raises when the report does not exist,
 * so Build can rely on head_. The two table layouts fetch their lines during Build with
 * ReportLines, cut each code into group and number with SplitCode, and open a group row when the
 * group changes. They therefore depend on the order in which the query returns the lines.
 * Attachment no. 4 instead has a fixed list of 21 rows, filled by line number.
 */
#include "declarations/prints/poz_report_prints.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "platform/report/band.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/logic/payer_codes.h"

using namespace report;

namespace {

// The header columns that the layouts share. A report without a row raises, so a layout object
// never exists with an empty header.
db::Row ReadHead(int report)
{
    if (const auto row = db::FirstRow(R"sql(
            SELECT st_exp, umowa_rok, umowa_nr, miesiac, dt_wyk, liczba_1, polroczne, rodzaj_spraw
              FROM poz_sprawozdania WHERE lid_sprawozdania = :0)sql",
                                      report))
        return *row;
    throw Error("Nie znaleziono sprawozdania.");
}

// The provider's own name is kept in the row of instytucja with the id -1.
QString Provider()
{
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM instytucja WHERE id_inst = -1)sql");
}

// Falls back to the bare contract number when the dictionary has no name for it, so the printout
// still identifies the contract.
QString ContractName(const db::Row& head)
{
    const QString number = head["umowa_nr"].AsString();
    const QString name = Slu().GetItemName("QOLT&PS_UMOWY^POZ", number);
    return name.isEmpty() ? number : name;
}

QString MonthOf(int month)
{
    return Slu().GetItemName("QOLT&MIESIACE", QString::number(month));
}

// The name is that of the user of the running application, not one stored with the report, so the
// same report printed by two users shows two names.
QString UserName()
{
    return Slu().GetItemName("QOLT&UZYTK", QString::number(AppCtxGeneral().GetUserId()));
}

/// Who prepared the report and when, with room for the signature.
void PreparedBy(Document& page, const db::Row& head)
{
    page.Band(26)
        .KeepTogether()
        .Labelled({0, 4}, "Osoba sporządzająca:", UserName())
        .Labelled({0, 9}, "Numer telefonu:", QString())
        .Labelled({0, 14}, "Data sporządzenia:", FormatDate(head["dt_wyk"].AsDate()))
        .Signature({page.Width() - 70, 20, 70}, "(podpis)");
}

/// The lines of a report with their names, ordered as the payer numbers them.
db::Result ReportLines(int report)
{
    // The first part of the code sorts as text, which puts "21" between "2" and "3". The second
    // sorts as a number: 1.2 gives 20 and 1.10 gives 100, so 2 precedes 10. The appended zero also
    // keeps the cast valid for a code without a dot, whose second part is an empty string. The
    // inner join drops a line that has no definition for the same kind, year and version.
    return db::Rows(R"sql(
        SELECT p.kod, p.wartosc_1 AS wartosc, d.nazwa, d.kod_dod AS kodrozmz, d.kod_wlasciwy AS kodnfz
          FROM poz_sprawozdania s
          JOIN poz_sprawozdania_poz p ON p.lid_sprawozdania = s.lid_sprawozdania
          JOIN poz_sprawozdania_def d ON d.rodzaj_spraw = s.rodzaj_spraw AND d.rok = s.umowa_rok AND d.kod = p.kod
                                     AND d.rok_wersja = p.rok_wersja
         WHERE s.lid_sprawozdania = :0
         ORDER BY split_part(p.kod, '.', 1), CAST(split_part(p.kod, '.', 2) || '0' AS double precision))sql",
                    report);
}

/// "#" marks a payer code that stands for a whole catalogue.
QString PayerCodeText(const QString& code, int year)
{
    // The text depends on the code and the year together: "#1.19" is replaced in 2010 but returned
    // unchanged in 2009, and "#1.20" the other way round. Codes without the mark go through as
    // they are.
    if (!code.startsWith("#"))
        return code;
    if (code == "#1.1" && year == 2010)
        return "Kody zgodnie z \"Katalogiem świadczeń pielęgniarskich w POZ\"";
    if (code == "#1.19" && year == 2010)
        return "Kody zgodnie z załącznikiem nr 7 do umowy";
    if (code == "#1.20" && year == 2009)
        return "Kody badań zgodnie z załacznikiem nr 6 do umowy";
    if (code == "#2.1" && year == 2009)
        return "Kody zgodnie z \"Katalogiem świadczeń pielęgnniarskich w POZ\"";
    return code;
}

// A line's code cut in two: the group that its heading is chosen by, and the number printed in the
// first column.
struct Line {
    QString group;
    QString number;
};

Line SplitCode(const QString& code)
{
    // The prefix "21" is the one two-character group and must be tested first, or "21.5" would
    // fall into group "2". It becomes group "2a" with number "5"; three characters are skipped,
    // the prefix and the dot.
    if (code.startsWith("21"))
        return {"2a", code.mid(3)};
    // One character of group and one separator: "1.19" becomes group "1", number "19".
    return {code.left(1), code.mid(2)};
}

// In the order of the blocks of RowsOf4; Build of attachment no. 4 takes them one after another.
constexpr const char* kStaffHeadings[] = {"lekarz POZ", "pielęgniarka środowiskowa/rodzinna",
                                          "położna środowiskowa/rodzinna",
                                          "pielęgniarka środowiskowa w środowisku nauczania i wychowania"};

// Used twice in RowsOf4, closing both the doctor's block and the nurse's.
constexpr auto kOutsideTheList =
    "Liczba udzielonych porad osobom spoza listy aktywnej świadczeniodawcy zamieszkałym na terenie tego samego "
    "województwa";

/// What the nurse and the midwife each report.
constexpr const char* kNursingRows[] = {
    "Liczba wykonanych świadczeń profilaktycznych/w tym wizyt patronażowych",
    "Liczba wykonanych świadczeń diagnostycznych",
    "Liczba wykonanych świadczeń pielęgnacyjnych",
    "Liczba wykonanych świadczeń leczniczych",
    "Liczba wykonanych świadczeń rehabilitacyjnych",
};

/// The 21 lines of attachment no. 4, by the staff that gives them.
QStringList RowsOf4()
{
    // The position in this list is the line number under which values are stored, so rows must not
    // be moved or inserted alone. The blocks hold 5, 6, 5 and 5 rows and begin at indexes 0, 5, 11
    // and 16, which kFirstOfHeading in Build repeats.
    QStringList rows{"Liczba udzielonych porad", "Liczba wykonanych wizyt domowych", "Liczba patronaży do 6 tyg. życia",
                     "Liczba wykonanych badań bilansowych (2, 4, 6 lat)", kOutsideTheList};
    for (const char* row : kNursingRows)
        rows << row;
    rows << kOutsideTheList;
    for (const char* row : kNursingRows)
        rows << row;
    return rows << "Liczba wykonanych świadczeń do badań bilansowych" << "Liczba wykonanych badań przesiewowych"
                << "Liczba szczepień ochronnych wykonanych po kwalifikacji lekarskiej w gabinetach profilaktyki w szkole"
                << "Liczba wykonanych świadczeń uczniom z problemami szkolnymi"
                << "Liczba uczniów podlegających grupowej profilaktyce fluorkowej";
}

} // namespace

// Looks the title up by year and kind for 2009 and 2010, and by kind alone for 2011 and 2012,
// which share one table. The kind is not the printed number: kind "6" is titled no. 5 in 2009 but
// no. 4 in 2010 and later. A year or kind outside the tables gives an empty title.
QString AttachmentTitle(int year, const QString& kind)
{
    static const std::map<std::pair<int, QString>, QString> titles{
        {{2009, "3"}, "Załącznik nr 3 do umowy POZ"},   {{2009, "5"}, "Załącznik nr 4 do umowy POZ"},
        {{2009, "6"}, "Załącznik nr 5 do umowy POZ"},   {{2009, "7"}, "Załącznik nr 6 do umowy POZ"},
        {{2010, "5"}, "Załącznik nr 5 do umowy POZ"},   {{2010, "6"}, "Załącznik nr 4 do umowy POZ"},
        {{2010, "7"}, "Załącznik nr 5 do umowy POZ"},
    };
    static const std::map<QString, QString> later{
        {"3A", "Załącznik nr 3a do umowy POZ"},
        {"3B", "Załącznik nr 3b do umowy POZ"},
        {"3A_NS", "Załącznik nr 3a do umowy POZ (NŚPLiP)"},
        {"3B_TS", "Załącznik nr 3b do umowy POZ (NŚPLiP i TS)"},
        {"3B_T", "Załącznik nr 3b do umowy POZ (TS)"},
        {"5", "Załącznik nr 5 do umowy POZ"},
        {"6", "Załącznik nr 4 do umowy POZ"},
        {"7", "Załącznik nr 5 do umowy POZ"},
        {"4_NS", "Załącznik nr 4 do umowy NiŚOZ"},
    };
    if (year == 2011 || year == 2012) {
        const auto found = later.find(kind);
        return found == later.end() ? QString() : found->second;
    }
    const auto found = titles.find({year, kind});
    return found == titles.end() ? QString() : found->second;
}

// The same group number has different names in different kinds, so the kind picks the list and the
// number the entry. A combination that is not covered gives an empty name, and the caller then
// prints the group number alone.
QString AttachmentGroupName(const QString& kind, int year, const QString& group)
{
    const QStringList primaryCare{"Świadczenia lekarza poz", "Świadczenia pielęgniarki poz", "Świadczenia położnej poz",
                                  "Swiadczenia pielęgniarki szkolnej"};
    const QStringList nightCare{"Nocna i świąteczna opieka medyczna",
                                "Nocna i świąteczna ambulatoryjna opieka lekarska w poz",
                                "Nocna i świąteczna wyjazdowa opieka lekarska w poz",
                                "Nocna i świąteczna ambulatoryjna opieka pielęgniarska w poz",
                                "Nocna i świąteczna wyjazdowa opieka pielęgniarska w poz", "Transport sanitarny w poz"};
    const QStringList nightCareOf6{"Nocna i świąteczna opieka medyczna w POZ",
                                   "Nocna i świąteczna ambulatoryjna opieka lekarska w POZ",
                                   "Nocna i świąteczna wyjazdowa opieka lekarska w POZ",
                                   "Nocna i świąteczna ambulatoryjna opieka pielęgniarska w POZ",
                                   "Nocna i świąteczna wyjazdowa opieka pielęgniarska w POZ"};
    // Group "1" gives index 0. Text that is not a number, such as "2a", converts to 0 and so gives
    // -1, which the range check below turns into an empty name.
    const int index = group.toInt() - 1;
    // The count can be smaller than the list, which lets kinds share one: "3A" uses three names of
    // primaryCare and "3B" all four, so group "4" has a name only in "3B".
    const auto of = [index](const QStringList& names, int count) {
        return index >= 0 && index < count ? names[index] : QString();
    };
    if (kind == "3")
        return group == "1" ? "Świadczenia pielęgniarki poz – zadaniowa metoda finansowania" : QString();
    if (kind == "3A")
        return of(primaryCare, 3);
    if (kind == "3B")
        return of(primaryCare, 4);
    if (kind == "3A_NS")
        return of(nightCare, 5);
    if (kind == "3B_TS")
        return of(nightCare, 6);
    if (kind == "4_NS")
        return group == "1" ? "Nocna i świąteczna opieka zdrowotna" : QString();
    if (kind == "3B_T")
        return group == "1" ? "Transport sanitarny w poz" : QString();
    if (kind == "5" && year == 2009) {
        // Has to come before the lookup by index, where "2a" would find nothing. In 2009 the
        // nurse's lines are split by the form of financing, group "2" for tasks and "2a" for
        // capitation.
        if (group == "2a")
            return "Pielęgniarka poz - kapitacyjna forma finansowania";
        return of({"Lekarz poz", "Pielęgniarka poz - zadaniowa forma finansowania", "Położna poz",
                   "Pielęgniarka szkolna"},
                  4);
    }
    if (kind == "5" && year == 2010)
        return of({"Lekarz poz", "Pielęgniarka poz", "Położna poz", "Pielęgniarka szkolna"}, 4);
    if (kind == "6")
        return of(nightCareOf6, 5);
    return {};
}

// --- Attachment no. 4

TrSprawozdanieZalacznikNr4::TrSprawozdanieZalacznikNr4(int report)
    : TqrRapBaseClear("Załącznik nr 4 do umowy POZ"), head_(ReadHead(report))
{
    // Values are collected by code first, as the query has no order and may lack lines; the loop
    // below then brings them into the order of the form.
    std::map<QString, QString> values;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT kod, wartosc_1 FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0)sql",
                                       report))
        values[row["kod"].AsString()] = row["wartosc_1"].AsString();
    // The lines are kept by their numbers; a number that the report lacks shows "-".
    for (int line = 1; line <= RowsOf4().size(); ++line) {
        // The codes of this attachment are plain line numbers, "1" to "21", with no group part.
        const auto found = values.find(QString::number(line));
        values_ << (found == values.end() ? QString("-") : found->second);
    }
}

// Prints the heading band, the 21 rows under four staff headings, and the places for signatures.
// The rows come from RowsOf4 and the values from values_ at the same index, so both lists have to
// keep the same length and order.
void TrSprawozdanieZalacznikNr4::Build(Document& page)
{
    page.Band(30)
        .Text({0, 0}, title_, Size(12) | kBold)
        .Text({0, 7}, "Świadczeniodawca: " + Provider())
        .Text({0, 12}, "Sprawozdanie z zakresu POZ za miesiąc " + MonthOf(head_["miesiac"].AsInt()).toLower() +
                           " 2007 r.",
              kBold)
        .Text({0, 17}, "Numer umowy: " + ContractName(head_))
        .Box({page.Width() - 40, 6, 40, 16})
        .Text({page.Width() - 39, 7, 38}, "Łączna liczba", kCentre)
        .Text({page.Width() - 39, 11, 38}, "podopiecznych", kCentre)
        .Text({page.Width() - 39, 16, 38}, head_["liczba_1"], Size(11) | kBold | kCentre);
    constexpr int kFirstOfHeading[] = {0, 5, 11, 16};
    const QStringList rows = RowsOf4();
    int heading = 0;
    for (int line = 0; line < rows.size(); ++line) {
        // The bound is tested first, since after the fourth heading the index would lie past the
        // end of the array. Printing a heading moves on to the next one.
        if (heading < 4 && line == kFirstOfHeading[heading])
            page.Band(7).Shaded().Frame().Text({2, 1.5}, kStaffHeadings[heading++], kBold);
        page.Band(0)
            .Frame()
            .Text({1, 1, 8}, QString::number(line + 1) + ".", kRight)
            .Wrapped({11, 1, page.Width() - 45}, rows[line])
            .VerticalRule({10})
            .VerticalRule({page.Width() - 32})
            .Text({page.Width() - 31, 1, 30}, values_.value(line, "-"), kRight)
            .Padding(1);
    }
    page.Band(30)
        .Signature({0, 24, 70}, "(miejscowość, data)")
        .Signature({page.Width() - 70, 24, 70}, "(podpis)");
}

// --- The numbered attachments

TrSprawozdanieZalacznikNr56::TrSprawozdanieZalacznikNr56(const QString& kind, int report)
    : kind_(kind), report_(report), head_(ReadHead(report))
{
}

// The title depends on the contract year, which is known only once the header is read, so it is
// worked out on request instead of being given to the base class.
QString TrSprawozdanieZalacznikNr56::GetReportTitle() const
{
    return AttachmentTitle(head_["umowa_rok"].AsInt(), kind_);
}

// Prints the heading, then one table of lines with a heading row for each group, then the
// signature part. Year, month and kind decide which column, lines and headings appear.
void TrSprawozdanieZalacznikNr56::Build(Document& page)
{
    const int year = head_["umowa_rok"].AsInt();
    const int month = head_["miesiac"].AsInt();
    // Every export state other than "W" counts as a draft, and the printout then says so both at
    // the top and at the end.
    const bool draft = head_["st_exp"] != "W";
    // After 2010 the payer's form has no column of the minister's codes.
    const bool ministerCodes = year <= 2010;
    // Only kinds "6" and "7" state the number of patients; for the others the line in the heading
    // stays empty.
    const QString patients = kind_ == "6" || kind_ == "7"
                                 ? "Liczba świadczeniobiorców objetych opieką w okresie sprawozdawczym: " +
                                       head_["liczba_1"].AsString()
                                 : QString();
    // Kept by reference so that the draft mark can still be added to this same band below. The
    // month is padded to two digits: March 2011 reads "POZ-(03)-2011".
    Band& top = page.Band(32)
                    .Text({0, 0}, GetReportTitle(), Size(12) | kBold)
                    .Text({0, 7}, "Świadczeniodawca: " + Provider())
                    .Text({0, 12}, "Kod umowy: " + ContractName(head_))
                    .Text({0, 17}, QString("Okres sprawozdawczy (symbol ankiety): POZ-(%1)-%2")
                                        .arg(month, 2, 10, QChar('0'))
                                        .arg(year))
                    .Text({0, 22}, patients);
    if (draft)
        top.Text({page.Width() - 70, 0, 70}, "Wersja robocza (nie do wysyłki)", kBold | kRight);
    page.Footer(5).PageNumber({}, "Strona: %1", kRight);

    // Rows below pass five cells even when the fourth column is switched off, so a cell's position
    // always matches its column here.
    Table table(page, {Column("Lp.", 14).Right(), Column("Nazwa jednostki sprawozdawczej"), Column("Wartość", 22).Right(),
                       Column("Kod świadczenia wg rozporządzenia MZ", 32).When(ministerCodes),
                       Column("Kod świadczenia wg NFZ", 40)});
    QString group;
    for (const db::Row& row : ReportLines(report_)) {
        const QString code = row["kod"].AsString();
        const QString payerCode = row["kodnfz"].AsString();
        // The sums of the half-year are printed only in its last month.
        if (kind_ == "5" && ((year == 2009 && payerCode == "#1.20") || (year == 2010 && payerCode == "#1.19")) &&
            month != 6 && month != 12)
            continue;
        // Reached only by lines that are printed, so a skipped half-year line cannot open a group
        // heading with nothing under it.
        const Line line = SplitCode(code);
        // Compares with the previous line only, which is enough because the lines arrive sorted by
        // group. Kind "7" is printed as a plain list without headings.
        if (line.group != group && kind_ != "7") {
            group = line.group;
            table.Row({group + ".", AttachmentGroupName(kind_, year, group), {}, {}, {}}, kBold);
        }
        table.Row({line.number, row["nazwa"], row["wartosc"], row["kodrozmz"], PayerCodeText(payerCode, year)});
    }
    PreparedBy(page, head_);
    if (draft)
        page.Band(6).Text({0, 1}, "Wersja robocza (nie do wysyłki)", kBold);
}

// --- Diagnostic tests

TrSprawozdanieBadDiagno::TrSprawozdanieBadDiagno(int report)
    : TqrRapBaseClear("Sprawozdanie z badań diagnostycznych"), report_(report), head_(ReadHead(report))
{
}

// Prints three boxes with provider, period and population, then the tests under group headings,
// then the signatures. Unlike the numbered attachments it has no draft mark and puts the payer's
// own codes aside, showing kodrozmz.
void TrSprawozdanieBadDiagno::Build(Document& page)
{
    const int year = head_["umowa_rok"].AsInt();
    const int month = head_["miesiac"].AsInt();
    // These values stay for years other than 2010 and 2011, where the period box shows just "X".
    QString periodHeading = "Okres sprawozdawczy";
    QString period = "X";
    if (year == 2010) {
        // In 2010 the month itself is the key into the dictionary of half-years.
        period = Slu().GetItemName("QOLT&POLROCZE", QString::number(month));
    } else if (year == 2011 && head_["polroczne"].AsBool()) {
        // A half-year report of 2011 may carry any month, so it is brought to the last month of
        // its half: 3 becomes "6" and 9 becomes "12".
        period = Slu().GetItemName("QOLT&POLROCZE", month > 6 ? "12" : "6");
    } else if (year == 2011) {
        // Other reports of 2011 are monthly, so the heading of the box changes along with its
        // content.
        periodHeading = "Okres sprawozdawczy (miesiąc)";
        period = MonthOf(month);
    }
    const QString provider = GetServiceProviderCode() + ", " + ContractName(head_);
    // The boxes start at multiples of a third, and the first two are 2 narrower to leave a gap: on
    // a width of 180 they span 0-58, 60-118 and 120-180.
    const double third = page.Width() / 3;
    page.Band(34)
        .Text({0, 0}, title_, Size(12) | kBold)
        .Text({0, 7}, "Świadczeniodawca: " + Provider())
        .Box({0, 13, third - 2, 20})
        .Text({1, 14, third - 4}, "Kod świadczeniodawcy (numer umowy)", kCentre)
        .Wrapped({1, 21, third - 4}, provider, kBold | kCentre)
        .Box({third, 13, third - 2, 20})
        .Text({third + 1, 14, third - 4}, periodHeading, kCentre)
        .Text({third + 1, 23, third - 4}, period, kBold | kCentre)
        .Box({2 * third, 13, third, 20})
        .Wrapped({2 * third + 1, 14, third - 2}, "Liczba populacji\nzadeklarowanej\nna koniec okresu\nrozliczeniowego",
                 Size(7) | kCentre)
        .Text({2 * third + 1, 28, third - 2}, head_["liczba_1"], kBold | kCentre);

    // Indexed by the group number less one, so the order matters: group "3" is "Badanie moczu".
    static const QStringList groups{"Badania hematologiczne",
                                    "Badania biochemiczne i immunochemiczne w surowicy krwi",
                                    "Badanie moczu",
                                    "Badanie kału",
                                    "Badania układu krzepnięcia",
                                    "Badania mikrobiologiczne",
                                    "Badanie elektrokardiograficzne (EKG) w spoczynku",
                                    "Badanie ultrasonograficzne (USG) jamy brzusznej",
                                    "Zdjęcia radiologiczne"};
    Table table(page, {Column("Lp.", 14).Right(), Column("Nazwa badania"), Column("Kod badania", 34),
                       Column("Liczba", 22).Right()});
    QString group;
    for (const db::Row& row : ReportLines(report_)) {
        const Line line = SplitCode(row["kod"].AsString());
        if (line.group != group) {
            group = line.group;
            // The lookup gives an empty name for a group outside the list instead of failing, so
            // the heading then shows only the group.
            table.Row({group + ".", groups.value(group.toInt() - 1), {}, {}}, kBold);
        }
        const QString test = row["kodrozmz"].AsString();
        const bool bold = test == "5.002.007.00001" || test == "5.002.008.00002";
        table.Row({line.number, row["nazwa"], test, row["wartosc"]}, bold ? kBold : Style{});
    }
    page.Band(30)
        .Labelled({0, 4}, "Osoba sporządzająca:", UserName())
        .Labelled({0, 9}, "Numer telefonu:", QString())
        .Labelled({0, 14}, "Data sporządzenia:", FormatDate(head_["dt_wyk"].AsDate()))
        .Signature({page.Width() - 70, 24, 70}, "Dyrektor - Kierownik")
        .Text({page.Width() - 100, 24, 28}, "(pieczęć)", kCentre);
}

// Kinds "4" and "B" have layouts of their own and are tested first; other report kinds go to the
// shared table layout. An unknown kind ends without reading the database, while a known kind with
// a missing report raises from the constructor.
void PrintPozReport(int report, const QString& kind)
{
    if (kind == "4")
        TrSprawozdanieZalacznikNr4(report).Execute();
    else if (kind == "B")
        TrSprawozdanieBadDiagno(report).Execute();
    else if (IsPozReportType(kind))
        TrSprawozdanieZalacznikNr56(kind, report).Execute();
}
