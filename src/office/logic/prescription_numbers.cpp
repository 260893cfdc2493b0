/*
 * Checks prescription numbers, counts them in ranges and pools, and hands them out. Taking a
 * number deletes its row from pula_recept_numery, so it can't be given twice; the same statement
 * returns the pool's data and the doctor's minimum stock. Both ways of taking, from a given pool
 * or from whatever pool suits the doctor, pass through Consume, which raises EPulaReceptException
 * when there is no number or it is malformed. The low stock warning comes after that and does not
 * undo the taking.
 */
#include "office/logic/prescription_numbers.h"

#include "core/message_box.h"
#include "core/text/characters.h"
#include "core/text/check_digit.h"
#include "data/db.h"
#include "office/logic/payer_info.h"
#include "platform/values/format.h"

// A number is: a prefix (in the long form only), the payer's branch (2), a serial (16), a type and a check digit.
namespace {

// 2 + 16 + 1 + 1 digits; the long form has 2 more in front.
constexpr int kShortLength = 20;
constexpr int kLongLength = 22;

QString Branch(const QString& number)
{
    // Counting from the right skips the prefix of a long number, so both lengths are read alike.
    return number.right(kShortLength).left(2);
}

qint64 Serial(const QString& number)
{
    // Sixteen digits always fit in a qint64.
    return number.right(kShortLength).mid(2, 16).toLongLong();
}

int TypeDigit(const QString& number)
{
    // Reads the last digit but one without checking the length, so test the length first.
    return number[number.size() - 2].digitValue();
}

bool AreOfOneType(const QString& first, const QString& last)
{
    // Validity is tested first because TypeDigit needs a number of proper length.
    return TPulaRecept::IsValidPrescriptionNumber(first) && TPulaRecept::IsValidPrescriptionNumber(last) &&
           TypeDigit(first) == TypeDigit(last);
}

qint64 RangeLength(qint64 first, qint64 last)
{
    // Both ends count: 5 to 7 makes 3. A reversed range gives 0, not a negative count.
    return std::max<qint64>(0, last - first + 1);
}

/// `taking` deletes a number and returns it with its pool. It skips those that other desks are taking just now: waiting
/// for one would only find it gone.
db::Row Consume(const db::Statement& taking)
{
    // The check is made inside the transaction, so that an invalid number raises the exception
    // before its deletion is committed.
    return db::InTransaction([&] {
        const auto taken = db::FirstRow(taking);
        if (!taken)
            throw EPulaReceptException("Brak puli numerów recept dla lekarza i komórki.");
        if (!TPulaRecept::IsValidPrescriptionNumber((*taken)["nr_recepty"].AsString()))
            throw EPulaReceptException("Nieprawidłowo zdefiniowana pula numerów recept.");
        return *taken;
    });
}

TNumerRecepty NumberOf(const db::Row& taken)
{
    // Needs a row with nr_recepty and the pool's columns, which both taking statements return
    // through p.*.
    return {.czy_poradnia = taken["czy_poradnia"].AsBool(),
            .czy_komercyjna = taken["czy_komercyjna"].AsBool(),
            .id_puli = taken["id_puli"].AsInt(),
            .nr_ident = taken["nr_ident"].AsString(),
            .nr_recepty = taken["nr_recepty"].AsString()};
}

/// `taken` holds the doctor's least stock of numbers, which the statement that took the number read with it.
void WarnOfLowStock(const db::Row& taken, int user, const QString& unit, TPulaRecept::Kind kind)
{
    // A minimum of 0 or less turns the warning off and saves the count.
    const int minimum = taken["min_liczba_nr_recept"].AsInt();
    if (minimum <= 0)
        return;
    // The number just taken is already gone from the count. With a minimum of 10, going from 11 to
    // 10 is silent, and going from 10 to 9 warns.
    if (const int free = TPulaRecept::CountFreeNumbers(user, unit, kind); free < minimum)
        TMessageBox::Warning(Format(
            "Liczba wolnych numerów (%d) jest mniejsza od zdefiniowanej wartości minimalnej (%d).", free, minimum));
}

} // namespace

QChar PrescriptionNumberCheckDigit(const QString& number)
{
    // The last character is cut off unread, but it must be there: the full length chooses the
    // weights.
    const QString digits = number.left(number.size() - 1);
    return number.size() == kLongLength ? WeightedCheckDigit(digits, {7, 9, 1, 3}) : WeightedCheckDigit(digits);
}

namespace TPulaRecept {

bool IsValidPrescriptionNumber(const QString& number)
{
    // Must come first, as the tests below pick digits by position.
    if ((number.size() != kShortLength && number.size() != kLongLength) || !IsDigitsOnly(number))
        return false;
    // A short number has a type from 5 to 9; a long one has the prefix 00 or 01 and type 8 or 9.
    const bool fitsItsLength =
        number.size() == kShortLength ? TypeDigit(number) >= 5 : number.left(2).toInt() <= 1 && TypeDigit(number) >= 8;
    return fitsItsLength && IsPayerBranch(Branch(number)) && number.back() == PrescriptionNumberCheckDigit(number);
}

qint64 CountNumbersInRange(const QString& first, const QString& last)
{
    // Serials are comparable just within one branch and type; otherwise the count is 0.
    return AreOfOneType(first, last) && Branch(first) == Branch(last) ? RangeLength(Serial(first), Serial(last)) : 0;
}

qint64 CountNumbersInRange9(const QString& first, const QString& last)
{
    // The serial is the four digits on either side of the nine.
    constexpr int kNineAt = 13;
    // Takes positions 9 to 17 and drops the middle one, the nine. From 1234 9 9998 to 1235 9 0001
    // the serials are 12349998 and 12350001, which makes 4 numbers.
    const auto serial = [](const QString& number) { return number.mid(kNineAt - 4, 9).remove(4, 1).toLongLong(); };
    if (!AreOfOneType(first, last) || first[kNineAt] != u'9' || last[kNineAt] != u'9')
        return 0;
    return RangeLength(serial(first), serial(last));
}

int CountFreeNumbers(int user, const QString& unit, Kind kind)
{
    // A pool without a unit serves whichever unit the doctor works in. TakeNumberForDoctor chooses
    // by the same condition, so keep the two alike, or the warning would count other numbers than
    // those it can take.
    return db::Scalar<int>(R"sql(
        SELECT count(*) FROM pula_recept p JOIN pula_recept_numery USING (id_puli)
         WHERE p.id_uzytk = :0 AND (p.idk_jos IS NULL OR p.idk_jos = :1) AND p.czy_komercyjna = :2)sql",
                           user, unit, kind == Kind::Commercial);
}

int GetDoctorMinFreeNumbers(int user)
{
    return db::Scalar<int>(R"sql(SELECT min_liczba_nr_recept FROM lekarz WHERE kod_uz_dbap = :0)sql", user);
}

void SetDoctorMinFreeNumbers(int user, int minimum)
{
    db::Execute(R"sql(UPDATE lekarz SET min_liczba_nr_recept = :1 WHERE kod_uz_dbap = :0)sql", user, minimum);
}

int FindCommercialPool(int user, const QString& unit, const QString& contract)
{
    // A pool of the unit itself goes before a general one, then the lower id. The pool may have no
    // numbers left, in which case TakeNumberFromPool throws.
    return db::Scalar<int>(R"sql(
        SELECT id_puli FROM pula_recept
         WHERE id_uzytk = :0 AND (idk_jos IS NULL OR idk_jos = :1) AND czy_komercyjna AND nr_umowy = :2
         ORDER BY idk_jos NULLS LAST, id_puli)sql",
                           user, unit, contract);
}

TNumerRecepty TakeNumberFromPool(int pool, LowStock lowStock)
{
    // The inner query locks the lowest number that no one else holds, and the outer one deletes
    // it. USING brings in the pool, so that RETURNING can give its columns too.
    const db::Row taken = Consume(db::Statement(R"sql(
        DELETE FROM pula_recept_numery n USING pula_recept p
         WHERE p.id_puli = n.id_puli
           AND n.nr_recepty = (SELECT nr_recepty FROM pula_recept_numery WHERE id_puli = :0
                                ORDER BY nr_recepty LIMIT 1 FOR UPDATE SKIP LOCKED)
        RETURNING n.nr_recepty, p.*,
                  (SELECT min_liczba_nr_recept FROM lekarz WHERE kod_uz_dbap = p.id_uzytk) AS min_liczba_nr_recept)sql",
                                                pool));
    const TNumerRecepty number = NumberOf(taken);
    // The caller named just a pool, so the user, unit and kind to count for are read from it.
    if (lowStock == LowStock::Warn)
        WarnOfLowStock(taken, taken["id_uzytk"].AsInt(), taken["idk_jos"].AsString(),
                       number.czy_komercyjna ? Kind::Commercial : Kind::Refunded);
    return number;
}

TNumerRecepty TakeNumberForDoctor(int user, const QString& unit, Kind kind, LowStock lowStock)
{
    // The unit's own pools are used up before the general ones, older pools before newer, and
    // lower numbers first. OF f locks the number alone and not its pool, so other desks can draw
    // from the same pool at the same time.
    const db::Row taken = Consume(db::Statement(R"sql(
        DELETE FROM pula_recept_numery n USING pula_recept p
         WHERE p.id_puli = n.id_puli
           AND n.nr_recepty = (SELECT f.nr_recepty FROM pula_recept o JOIN pula_recept_numery f USING (id_puli)
                                WHERE o.id_uzytk = :0 AND (o.idk_jos IS NULL OR o.idk_jos = :1)
                                  AND o.czy_komercyjna = :2
                                ORDER BY o.idk_jos NULLS LAST, o.data_wpisu, f.nr_recepty
                                LIMIT 1 FOR UPDATE OF f SKIP LOCKED)
        RETURNING n.nr_recepty, p.*,
                  (SELECT min_liczba_nr_recept FROM lekarz WHERE kod_uz_dbap = p.id_uzytk) AS min_liczba_nr_recept)sql",
                                                user, unit, kind == Kind::Commercial));
    if (lowStock == LowStock::Warn)
        WarnOfLowStock(taken, user, unit, kind);
    return NumberOf(taken);
}

QString TakeNumber(int user, const QString& unit, LowStock lowStock)
{
    // Gives the bare number; a caller who has to store its pool through SetNumber needs
    // TakeNumberForDoctor.
    return TakeNumberForDoctor(user, unit, Kind::Refunded, lowStock).nr_recepty;
}

} // namespace TPulaRecept
