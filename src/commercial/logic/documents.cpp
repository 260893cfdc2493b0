/*
 * Numbers bills and cash documents within each year, and deletes bills. Bills have their own
 * queries, while corrections, payments and payouts share the YearlyNumbers template, which gets
 * its lock name, queries and pattern from a Series chosen by Of. TakeFreeNumber and Claim lock the
 * series and year before they read, so they belong in the transaction that saves the document.
 */
#include "commercial/logic/documents.h"

#include "data/db.h"
#include "data/settings/shared_settings.h"

using namespace TPF_SysAdmin_FunDod;

namespace {

// The pattern "{N}/{M}/{R}" with number 7 in March 2024 gives "7/3/2024"; nothing is padded with
// zeros.
QString FillPattern(QString pattern, int number, int year, int month)
{
    return pattern.replace("{N}", QString::number(number))
        .replace("{R}", QString::number(year))
        .replace("{M}", QString::number(month));
}

// PostgreSQL holds this lock until the transaction ends, and outside one it would be gone with the
// statement. The year is part of the key, so desks numbering different years do not wait for each
// other.
void LockSeries(const char* series, int year)
{
    db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext(:0), CAST(:1 AS integer)))sql", series, year);
}

} // namespace

// Each table has an index on the year, written as here, and the number.

int TRachunek::TakeFreeNumber(int year)
{
    // Locked before reading, or two desks could read the same maximum and take the same number.
    LockSeries("rachunki", year);
    return NextNumber(year);
}

int TRachunek::NextNumber(int year)
{
    // PostgreSQL's greatest skips NULLs, so an empty table does not hide the other's maximum: 41
    // and 38 give 42, and 41 with no contractor bills gives 42 too. Corrections are left out,
    // having their own series.
    return 1 + db::Scalar<int>(R"sql(
        SELECT greatest((SELECT max(nr_w_roku) FROM opieka_rachunki
                          WHERE extract(YEAR FROM data_wystawienia) = :0 AND id_rachunku_kor IS NULL),
                        (SELECT max(nr_w_roku) FROM kom_rachunki WHERE rok = :0)))sql",
                               year);
}

QString TRachunek::NumberText(int number, int year, int month)
{
    return FillPattern(GetBillNumberFormat(), number, year, month);
}

bool TRachunek::Claim(int year, int number, int billId)
{
    LockSeries("rachunki", year);
    // Passing billId lets a bill that is saved again keep its own number.
    return !TRachunekPac::NumberExists(year, number, billId);
}

bool TRachunekPac::NumberExists(int year, int number, int billId)
{
    return db::Exists(R"sql(
        SELECT 1 FROM opieka_rachunki
         WHERE extract(YEAR FROM data_wystawienia) = :0 AND nr_w_roku = :1 AND id_rachunku <> :2
           AND id_rachunku_kor IS NULL
        UNION ALL
        SELECT 1 FROM kom_rachunki WHERE rok = :0 AND nr_w_roku = :1 AND id_rachunku <> :2)sql",
                      year, number, billId);
}

QString TRachunekPac::NumberTextForDate(int number, QDate date)
{
    return TRachunek::NumberText(number, date.year(), date.month());
}

void TRachunekPac::Delete(int billId)
{
    db::InTransaction([billId] {
        // The services are released before the bill they point at is deleted.
        db::Execute(R"sql(UPDATE opieka_wyk_uslugi SET id_rachunku_pac = NULL WHERE id_rachunku_pac = :0)sql", billId);
        db::Execute(R"sql(DELETE FROM opieka_rachunki WHERE id_rachunku = :0)sql", billId);
    });
}

bool TRachunekKontr::Exists(int baseContractId, int year, int month)
{
    return db::Exists(R"sql(
        SELECT 1 FROM kom_rachunki WHERE id_umowy_podst = :0 AND rok = :1 AND miesiac = :2)sql",
                      baseContractId, year, month);
}

bool TRachunekKontr::Delete(int billId)
{
    return db::InTransaction([billId] {
        // The row is locked first, so that nobody approves it or bills its services meanwhile.
        if (!db::Exists(
                R"sql(SELECT 1 FROM kom_rachunki WHERE id_rachunku = :0 AND NOT czy_zatwierdzony FOR UPDATE)sql",
                billId))
            return false;
        db::Execute(R"sql(UPDATE opieka_wyk_uslugi SET id_rachunku_kontr = NULL WHERE id_rachunku_kontr = :0)sql",
                    billId);
        db::Execute(R"sql(DELETE FROM kom_rachunek_pozycje WHERE id_rachunku = :0)sql", billId);
        db::Execute(R"sql(DELETE FROM kom_rachunki WHERE id_rachunku = :0)sql", billId);
        return true;
    });
}

namespace {

/// What a series is locked by, its highest number of a year, whether a number of a year is taken, and the pattern its
/// numbers are written by.
struct Series {
    const char* lock;
    // Takes the year as :0.
    const char* highest;
    // Takes the year as :0 and the number as :1.
    const char* taken;
    TextSetting pattern;
};

// Declared ahead because the templates call it before the constants it chooses from are defined.
const Series& Of(DocumentSeries series);

} // namespace

template <DocumentSeries S>
int YearlyNumbers<S>::NextNumber(int year)
{
    return 1 + db::Scalar<int>(Of(S).highest, year);
}

template <DocumentSeries S>
int YearlyNumbers<S>::TakeFreeNumber(int year)
{
    LockSeries(Of(S).lock, year);
    return NextNumber(year);
}

template <DocumentSeries S>
bool YearlyNumbers<S>::NumberExists(int year, int number)
{
    return db::Exists(Of(S).taken, year, number);
}

template <DocumentSeries S>
QString YearlyNumbers<S>::NumberText(int number, QDate date)
{
    return FillPattern(Of(S).pattern(), number, date.year(), date.month());
}

template <DocumentSeries S>
bool YearlyNumbers<S>::Claim(int year, int number)
{
    LockSeries(Of(S).lock, year);
    return !NumberExists(year, number);
}

namespace {

// Corrections lie in the same table as patients' bills; a filled id_rachunku_kor puts a row in
// this series and keeps it out of the bills'.
constexpr Series kCorrections{
    .lock = "korekty",
    .highest = R"sql(
        SELECT max(nr_w_roku) FROM opieka_rachunki
         WHERE extract(YEAR FROM data_wystawienia) = :0 AND id_rachunku_kor IS NOT NULL)sql",
    .taken = R"sql(
        SELECT 1 FROM opieka_rachunki
         WHERE extract(YEAR FROM data_wystawienia) = :0 AND nr_w_roku = :1 AND id_rachunku_kor IS NOT NULL)sql",
    .pattern = GetCorrectionNumberFormat,
};

// Both tables count as one series: a highest number of 12 in one and 15 in the other makes 16 the
// next.
constexpr Series kPayments{
    .lock = "wplaty",
    .highest = R"sql(
        SELECT greatest((SELECT max(nr_w_roku) FROM opieka_platnosci WHERE extract(YEAR FROM data_wpisu) = :0),
                        (SELECT max(nr_w_roku) FROM kom_wplaty WHERE extract(YEAR FROM data_wpisu) = :0)))sql",
    .taken = R"sql(
        SELECT 1 FROM opieka_platnosci WHERE extract(YEAR FROM data_wpisu) = :0 AND nr_w_roku = :1
        UNION ALL
        SELECT 1 FROM kom_wplaty WHERE extract(YEAR FROM data_wpisu) = :0 AND nr_w_roku = :1)sql",
    .pattern = GetPaymentNumberFormat,
};

constexpr Series kPayouts{
    .lock = "wyplaty",
    .highest = R"sql(
        SELECT greatest((SELECT max(nr_w_roku) FROM opieka_zwroty WHERE extract(YEAR FROM data_wpisu) = :0),
                        (SELECT max(nr_w_roku) FROM kom_wyplaty WHERE extract(YEAR FROM data_wpisu) = :0)))sql",
    .taken = R"sql(
        SELECT 1 FROM opieka_zwroty WHERE extract(YEAR FROM data_wpisu) = :0 AND nr_w_roku = :1
        UNION ALL
        SELECT 1 FROM kom_wyplaty WHERE extract(YEAR FROM data_wpisu) = :0 AND nr_w_roku = :1)sql",
    .pattern = GetPayoutNumberFormat,
};

const Series& Of(DocumentSeries series)
{
    // Indexed by the enum's value, so the order must stay that of DocumentSeries: Payments is 1
    // and finds kPayments.
    static constexpr const Series* kSeries[] = {&kCorrections, &kPayments, &kPayouts};
    return *kSeries[int(series)];
}

} // namespace

// The template's bodies are only in this source file, so a new series needs its own line here, or
// its callers will not link.
template struct YearlyNumbers<DocumentSeries::Corrections>;
template struct YearlyNumbers<DocumentSeries::Payments>;
template struct YearlyNumbers<DocumentSeries::Payouts>;
