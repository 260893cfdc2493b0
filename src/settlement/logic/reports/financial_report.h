// The financial report of a contract month: each plan position set against what was settled, on the screen and on
// the printouts 501 and 513.
//
// The statements are built once per filter and read by the set: every per-position statement answers for a list of
// position codes at once (":kod_pozycji", bound as an array) and groups by the code; those of a settlement period take
// its first and last month as ":miesiac_od" and ":miesiac_do". Nothing that comes from the data is ever written into
// their text except through the one quoting routine.
#pragma once

#include "platform/values/decimal.h"
#include "settlement/logic/reports/report_functions.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

class TStructuredData;

namespace financial_report {

/// A kind of patients of the combo "Sprawozdanie".
struct ReportType {
    QString item;
    QString code;
    /// The bill type whose templates may be chosen; "0" any.
    QString billType;
};

/// In the order of the combo.
const std::vector<ReportType>& ReportTypes();
/// "Wszyscy pacjenci", the name of an entitlement basis, ...
QString TypeDescription(const QString& code);
/// The positions a kind of patients counts: " and ..." on pr.
QString TypeCondition(const QString& code, bool withE109E121);
/// The contracted columns are shown, and computed, only for these.
bool ShowsContracted(const QString& code, int columns);
/// "p513" for the insured in seven columns, else "p501".
QString PrintoutCode(const QString& code, int columns);

/// The statements as the screen hands them to the printout.
struct Statements {
    /// One row per plan position of the month: kod_pozycji, kod_prod, wyroznik, nazwa, umowa_liczba, umowa_cena,
    /// umowaWARTOSC, okres_rozl.
    QString main;
    /// Per position: kod_pozycji, umowa_cena, sumaLICZBA, sumWARTOSC of the report month.
    QString month;
    /// Per position and service month: kod_pozycji, miesiac, umowa_cena, sumaLICZBA, sumWARTOSC.
    QString monthRows;
    /// Per position of the period: kod_pozycji, narPlanLICZBA, narPlanWARTOSC contracted in it.
    QString contracted;
    /// The same up to the report month.
    QString plannedToMonth;
    /// Per position: kod_pozycji, umowa_cena, sumaLICZBA, sumWARTOSC settled in the period up to the report month.
    QString realisedToMonth;
    /// The same of the month's corrections before the selected one.
    QString earlierCorrections;
};

/// What the form chose.
struct ReportChoice {
    QString contract;
    /// -1 the collective report.
    int correction = -1;
    int month = 0;
    bool closed = false;
    bool confirmedOnly = false;
    bool nonZeroOnly = false;
    QString typeCode = "P";
    bool withE109E121 = false;
    QString templateId;
    int columns = 8;
};

/// Sets up `functions` for the choice and builds the statements.
Statements BuildStatements(TRozlRapFun& functions, const ReportChoice& choice);

/// A plan position with its figures; an empty figure is one the data did not give.
struct Row {
    int lp = 0;
    QString position;
    QString product;
    Variant distinguisher;
    QString name;
    Decimal contractedCount, price, contractedValue;
    QString period;
    std::optional<Decimal> monthCount, monthValue;
    std::optional<Decimal> yearCount, yearValue, plannedCount;
    std::optional<Decimal> realisedCount, realisedValue;
};

struct RowOptions {
    /// The printout 513 adds no realisation outside the system.
    bool external = true;
    /// The contracted and planned figures.
    bool contracted = true;
    /// The screen takes the period of the first row for all rows; the printouts each row's own.
    bool firstRowPeriod = false;
};

/// The rows of `statements.main` with their figures, read by the set.
std::vector<Row> ReadRows(const TRozlRapFun& functions, const Statements& statements, const RowOptions& options);

/// A service month of a plan position.
struct MonthRow {
    QString position;
    int month = 0;
    std::optional<Decimal> price, count, value;
};

/// The month rows of the given positions, in the order of position and month.
std::vector<MonthRow> ReadMonthRows(const Statements& statements, const QStringList& positions);

/// The totals per service month under a printout, in the order of months; months outside 1 to 12 are left out.
class MonthSums {
public:
    void AddMonthSum(int month, const Decimal& value, const Decimal& count);
    /// From the last two characters of a band's name: "Mies03".
    bool HasMonthSum(const QString& bandName) const;
    struct Sum {
        Decimal count, value;
    };
    const QMap<int, Sum>& Sums() const { return sums_; }

private:
    QMap<int, Sum> sums_;
};

/// The bill templates of a report month that a printout may be limited to.
struct TemplateQuery {
    int year = 0;
    QString contract;
    int month = 0;
    /// -1 the collective report, which takes any position.
    int correction = -1;
    /// A closed report takes the positions stamped with its number, an open one those without a number.
    bool closed = false;
    /// The kinds of bill (typ_rach); none for any.
    QStringList kinds;
};
/// The ids of the templates that hold a position settled in the month.
std::vector<int> TemplateIds(const TemplateQuery& query);

/// Decimals of the values and of the quantities of the financial report printouts.
int ValueDecimals();
int QuantityDecimals();

/// The record "PS_ROZL_RAP_FINAN_PARAM" of the printout, and its reading back.
void WriteParams(TStructuredData& record, const ReportChoice& choice, const Statements& statements);
std::pair<ReportChoice, Statements> ReadParams(const TStructuredData& record);

} // namespace financial_report
