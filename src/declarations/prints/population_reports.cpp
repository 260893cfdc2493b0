/*
 * Builds two monthly reports with one Build: the payer's bill lines as they stand (P305), or the
 * active declarations behind those lines counted per staff member (P304). The flag byStaff_
 * chooses the query, and both queries return prod_jedn, nazwa and lb_dekl, so the summing and
 * printing loops are shared. The rows are read first because the total goes into the heading that
 * Head prints above them.
 */
#include "declarations/prints/population_reports.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/report/band.h"

#include <QLocale>

using namespace report;

namespace {

/// The payer's lines in force of the newest version of the contract month: each import adds a version beside the old.
constexpr auto kBillLines = R"sql(
    SELECT r.prod_jedn, r.prod_kontr, r.wyroznik, r.lb_dekl, coalesce(j.nazwa, r.prod_jedn) AS nazwa
      FROM poz_rachunek_dekl r
      LEFT JOIN ps_sl_prod_jedn j ON j.rok = r.umowa_rok AND j.kod_jedn = r.prod_jedn
     WHERE r.umowa_nr = :0 AND r.prod_kontr = :1 AND r.wyroznik = :4 AND r.umowa_rok = :3 AND r.miesiac = :2
       AND r.wlasne IS NULL AND r.status = 'A'
       AND r.wersja = (SELECT max(v.wersja) FROM poz_rachunek_dekl v
                        WHERE v.umowa_rok = r.umowa_rok AND v.umowa_nr = r.umowa_nr AND v.miesiac = r.miesiac
                          AND v.wlasne IS NULL AND v.status = 'A')
     ORDER BY r.prod_jedn)sql";

/// The active declarations of the products of those lines, per staff member.
constexpr auto kByStaff = R"frag(
    SELECT CAST(d.id_pers AS text) AS id_pers, l.prod_jedn, l.nazwa, count(*) AS lb_dekl
      FROM (%1) l
      JOIN poz_deklaracja d ON d.wyroznik = l.wyroznik AND d.kod_prod = l.prod_kontr AND d.prod_jedn = l.prod_jedn
     WHERE d.st_deklar = '0'
     GROUP BY d.id_pers, l.prod_jedn, l.nazwa
     ORDER BY d.id_pers, l.prod_jedn)frag";

void Head(Document& page, const char* code, const BillLineChoice& choice, int declared)
{
    // The product code stands alone when the dictionary of that year has no name for it; without a
    // product or a year the lookup is skipped.
    QString range = choice.product;
    if (!choice.product.isEmpty() && choice.year > 0)
        if (const QString name =
                db::Scalar<QString>(R"sql(SELECT nazwa FROM ps_sl_prod_kontr WHERE rok = :0 AND kod_prod = :1)sql",
                                    choice.year, choice.product);
            !name.isEmpty())
            range += " - " + name;
    page.Band(22)
        .Text({0, 0, 100}, code, Size(7))
        .Labelled({0, 4}, "z wykonania umowy numer", choice.contract)
        .Labelled({0, 8.5}, "zakres świadczeń", range)
        .Labelled({0, 13}, "za miesiąc", ReportMonthText(choice.year, choice.month))
        .Labelled({0, 17.5}, "Liczba osób zadeklarowanych w miesiącu:", declared);
}

} // namespace

TqrDeklRapP305::TqrDeklRapP305(const BillLineChoice& choice) : TqrRapBase("Raport populacyjny"), choice_(choice) {}

void TqrDeklRapP305::Build(Document& page)
{
    // kBillLines replaces %1 as a subquery. The outer query adds no parameters of its own, so one
    // argument list serves both; its order must follow the numbers in the SQL, where :2 is the
    // month and :3 the year.
    const db::Result lines = db::Rows(byStaff_ ? QString(kByStaff).arg(kBillLines) : QString(kBillLines),
                                      choice_.contract, choice_.product, choice_.month, choice_.year,
                                      choice_.distinguisher);
    int declared = 0;
    for (const db::Row& line : lines)
        declared += line["lb_dekl"].AsInt();
    Head(page, byStaff_ ? "p304" : "p305", choice_, declared);
    // Starts without a value, which differs even from an empty id, so the first row gets its
    // heading in the staff report. The query sorts by id_pers, which keeps the rows of one person
    // together under a single heading.
    std::optional<QString> staff;
    for (const db::Row& line : lines) {
        if (const QString id = byStaff_ ? line["id_pers"].AsString() : QString(); byStaff_ && staff != id) {
            staff = id;
            page.Band(6).KeepWithNext().Text(
                {0, 1.5}, id.isEmpty() ? QString() : Slu().GetItemName("QOLT&PERSONEL_POZ", id), Size(9) | kBold);
        }
        page.Band(4.5).Text({0, 0, 20}, line["lb_dekl"].AsInt(), kRight).Text({24, 0}, "- " + line["nazwa"].AsString());
    }
}

TqrDeklRapP304::TqrDeklRapP304(const BillLineChoice& choice) : TqrDeklRapP305(choice)
{
    // The base constructor has already set the title of the population report, so it is replaced
    // here.
    title_ = "Raport personalny";
    byStaff_ = true;
}

QString ReportMonthText(int year, int month)
{
    if (month < 1 || month > 12 || year < 1)
        return {};
    // The standalone form is the nominative, "marzec"; the ordinary month name would give the
    // genitive used in dates, "marca".
    return QLocale(QLocale::Polish).standaloneMonthName(month).toLower() + " " + QString::number(year);
}

namespace TDeklRapMainFun {

void PrintP305(const BillLineChoice& choice)
{
    TqrDeklRapP305(choice).Execute();
}

void PrintP304(const BillLineChoice& choice)
{
    TqrDeklRapP304(choice).Execute();
}

} // namespace TDeklRapMainFun
