/*
 * Stores bills to the payer with their positions and declaration lines, and moves them between
 * statuses by SQL. A save claims the bill's number first, which makes other saves wait, and then
 * writes positions and lines in the same transaction. Values are computed from the rows on
 * request. Status changes put their condition into the statement itself and take "no row changed"
 * as the refusal, which rolls the transaction back.
 */
#include "settlement/logic/bills/payer_bills.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/error.h"

namespace PayerBills {

namespace {

constexpr TextSetting Pattern{"SYSTEM.ROZLNFZ\\RACH_NAZWA", "X"};
constexpr auto kInternalKey = "SYSTEM.ROZLNFZ\\RACH_WEW_ID";

/// Saves of bills wait for each other from here to their commit.
constexpr qint64 kBillSaveLock = 0x5053'5241'4348; // "PSRACH"

} // namespace

// Tokens are matched in lower case, so the upper-casing has to come last. Pattern
// "(n)/(m)/(r)/(k)" with 3 as the month's next, "05", 2024 and a template that corrects nothing
// gives "3/05/2024/F".
std::optional<QString> ProposeNumber(const NumberParts& parts)
{
    QString text = parts.pattern;
    text.replace("(i)", QString::number(parts.nextInternal));
    const bool monthChosen = !parts.monthCode.isEmpty();
    if (text.contains("(r)")) {
        if (parts.year <= 0)
            return std::nullopt;
        text.replace("(r)", QString::number(parts.year));
    }
    if (text.contains("(m)")) {
        if (!monthChosen)
            return std::nullopt;
        text.replace("(m)", parts.monthCode);
    }
    // Unlike "(r)" and "(m)", an "(n)" that cannot be filled does not stop the proposal: the token
    // stays in the text. The callback is asked last of the conditions, so that the count is
    // queried just when it is needed.
    if (text.contains("(n)") && monthChosen && parts.year > 0 && parts.billsOfMonth)
        text.replace("(n)", QString::number(parts.billsOfMonth()));
    if (parts.templateCorrects)
        text.replace("(k)", *parts.templateCorrects ? "K" : "F");
    return text.toUpper();
}

// Bills of every status count, withdrawn ones too: four bills give 5. It is a count and not the
// highest number, so after a deletion it can offer a number in use, and uniqueness rests on
// ClaimNumber. The statement takes the month before the year, the reverse of the parameters.
int NextOfMonth(int year, int month)
{
    return db::Scalar<int>(R"sql(SELECT COUNT(*) + 1 FROM ps_rachunek WHERE miesiac = :0 and rok = :1)sql", month,
                           year);
}

QString NumberPattern()
{
    return Pattern();
}

int LastInternalNumber()
{
    const QString stored = ReadSetting(kInternalKey, "X", "0");
    bool whole = false;
    // Spaces around the number are allowed, so " 17 " gives 17, while "17a" or a blank text raises
    // the error.
    const int number = stored.trimmed().toInt(&whole);
    if (!whole)
        throw ConversionError(QString("'%1' nie jest poprawną liczbą całkowitą").arg(stored));
    return number;
}

void SaveLastInternalNumber(int number)
{
    // Another desk may have used a later number meanwhile, and the counter never goes back.
    bool whole = false;
    const int stored = ReadSetting(kInternalKey, "X", "0").trimmed().toInt(&whole);
    // With 12 stored, 13 is written and 10 or 12 is not. A stored text that is no number is
    // replaced, where LastInternalNumber would raise.
    if (!whole || number > stored)
        WriteSetting(kInternalKey, 'X', number);
}

int AddPosition(int bill, const NewPosition& position)
{
    // An aggregate without GROUP BY gives one row even when nothing matches, so the first position
    // of a bill is inserted as 1. After positions 1, 2 and 5 the next is 6.
    return db::Scalar<int>(R"sql(
        INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena, id_pozycji_kor)
        SELECT :0, COALESCE(max(id_pozycji), 0) + 1, :1, :2, :3, :4, :5 FROM ps_rachunek_poz WHERE id_rachunku = :0
        RETURNING id_pozycji)sql",
                           bill, position.product, position.planPosition, position.quantity, position.price,
                           position.corrects);
}

void AddLines(int bill, int position, const BillMonth& month, const std::vector<BilledLine>& lines)
{
    for (const BilledLine& line : lines) {
        // Asked anew for each line, because the line written just before counts already: with 4 as
        // the highest, two lines of one product and distinguisher get 5 and 6. The numbering runs
        // across all the bills of the contract's month, not within one bill.
        const int number = db::Scalar<int>(R"sql(
            SELECT COALESCE(max(nr_pozycji), 0) + 1 FROM poz_rachunek_dekl
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND prod_kontr = :3 AND wyroznik = :4)sql",
                                           month.year, month.contract, month.month, line.product, line.distinguisher);
        // The payer's line exists already, so it is just attached to the bill, numbered and
        // priced. Its count, annex and service stay as stored, whatever `line` holds.
        if (line.payersLine.HasValue()) {
            db::Execute(R"sql(
                UPDATE poz_rachunek_dekl SET id_rachunku = :1, id_pozycji = :2, nr_pozycji = :3, waga_efekt = :4,
                       umowa_cena = :5
                 WHERE lid_pozycji = :0)sql",
                        line.payersLine, bill, position, number, line.weight, line.price);
            continue;
        }
        // A line of the clinic's own is marked wlasne = 'W', by which Delete later tells it from
        // the payer's lines and removes it instead of freeing it.
        db::Execute(R"sql(
            INSERT INTO poz_rachunek_dekl (umowa_nr, umowa_rok, miesiac, aneks_nr, prod_kontr, wyroznik, prod_jedn,
                                           lb_dekl, status, id_rachunku, id_pozycji, nr_pozycji, waga_efekt,
                                           umowa_cena, nr_pozycji_kor, wlasne)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, 'A', :8, :9, :10, :11, :12, :13, 'W'))sql",
                    month.contract, month.year, month.month, line.annex, line.product, line.distinguisher, line.service,
                    line.count, bill, position, number, line.weight, line.price, line.corrects);
    }
}

void ChangePosition(int bill, int position, const Variant& quantity, const Variant& price)
{
    db::Execute(R"sql(UPDATE ps_rachunek_poz SET ilosc = :0, cena = :1 WHERE id_rachunku = :2 AND id_pozycji = :3)sql",
                quantity, price, bill, position);
}

void ChangeLineCount(const Variant& line, const Variant& count)
{
    db::Execute(R"sql(UPDATE poz_rachunek_dekl SET lb_dekl = :0 WHERE lid_pozycji = :1)sql", count, line);
}

Decimal PositionValue(const Decimal& quantity, const Decimal& price)
{
    // Rounded once, after the multiplication, as BillValue does for positions: 1.5 at 0.03 is
    // 0.045 and becomes 0.05.
    return (quantity * price).Rounded(2);
}

Decimal BillValue(int bill, bool fromDeclarationLines)
{
    // Declaration lines round the price of one unit before multiplying by the count, positions
    // round the finished product. Weight 1.25 at 1.11 is 1.3875, so three units are worth 3 * 1.39
    // = 4.17 and not 4.16.
    const Variant value =
        fromDeclarationLines
            ? db::Scalar(
                  R"sql(SELECT sum(lb_dekl * round(waga_efekt * umowa_cena, 2)) FROM poz_rachunek_dekl WHERE id_rachunku = :0)sql",
                  bill)
            : db::Scalar(R"sql(SELECT sum(round(ilosc * cena, 2)) FROM ps_rachunek_poz WHERE id_rachunku = :0)sql",
                         bill);
    // The sum over no rows is null, not 0.
    return value.HasValue() ? value.AsDecimal() : Decimal();
}

bool NumberTaken(const QString& number, std::optional<int> exceptBill)
{
    // IS DISTINCT FROM lets a new bill pass null and still be compared with each stored bill; with
    // <> the null would match none. The number of a withdrawn bill stays taken.
    return db::Exists(R"sql(SELECT 1 FROM ps_rachunek WHERE nr_rachunku = :0 AND id_rachunku IS DISTINCT FROM :1)sql",
                      number, exceptBill ? Variant(*exceptBill) : Variant::Null());
}

void ClaimNumber(const QString& number, std::optional<int> exceptBill)
{
    // The lock comes before the check, so that the check sees what the save waited for has
    // committed. PostgreSQL holds it until the transaction ends, so outside a transaction it would
    // protect nothing.
    db::Run(db::Statement(R"sql(SELECT pg_advisory_xact_lock(:0))sql", kBillSaveLock));
    if (NumberTaken(number, exceptBill))
        throw Error("Pole 'Numer rachunku' powinno być unikalne!");
}

void Approve(int bill)
{
    db::InTransaction([bill] {
        // The status in the WHERE clause makes check and change one step: of two approvals at
        // once, the second finds no row.
        if (db::Execute(
                R"sql(UPDATE ps_rachunek SET status = 'Z', rowver = rowver + 1 WHERE id_rachunku = :0 AND status = 'W')sql",
                bill) == 0)
            throw Error("Tego rachunku nie można zatwierdzić!");
        // A line that the correction left as it was no longer counts as corrected.
        db::Execute(R"sql(
            UPDATE ps_rachunek_poz p SET id_pozycji_kor = NULL
              FROM ps_rachunek r, ps_rachunek_poz k
             WHERE p.id_rachunku = :0 AND r.id_rachunku = p.id_rachunku AND p.id_pozycji_kor IS NOT NULL
               AND k.id_rachunku = r.id_rachunku_kor AND k.id_pozycji = p.id_pozycji_kor
               AND k.ilosc = p.ilosc AND k.cena = p.cena)sql",
                    bill);
    });
}

void Withdraw(int bill)
{
    db::InTransaction([bill] {
        // A correction that is not withdrawn itself blocks this, so the correction has to be
        // withdrawn first. The 'A' of a bill means withdrawn, while the 'A' of a declaration line
        // means approved.
        const int changed = db::Execute(R"sql(
            UPDATE ps_rachunek r SET status = 'A', rowver = r.rowver + 1
             WHERE r.id_rachunku = :0 AND r.status = 'Z'
               AND NOT EXISTS (SELECT 1 FROM ps_rachunek k WHERE k.id_rachunku_kor = r.id_rachunku AND k.status <> 'A'))sql",
                                        bill);
        if (changed == 0)
            throw Error("Tego rachunku nie można wycofać!");
    });
}

void ReturnToEntry(int bill)
{
    // No condition on the status and no check that a row was changed. Links to corrected positions
    // that Approve cleared stay cleared.
    db::Execute(R"sql(UPDATE ps_rachunek SET status = 'W', rowver = rowver + 1 WHERE id_rachunku = :0)sql", bill);
}

void Delete(int bill)
{
    db::InTransaction([bill] {
        const bool declarations = db::Exists(
            R"sql(SELECT 1 FROM ps_rachunek WHERE id_rachunku = :0 AND 'T' IN (czy_poz, czy_rozbicie))sql", bill);
        if (declarations) {
            // Must run before the lines are freed: the clinic's own lines have status 'A' too, and
            // once they had lost their id_rachunku this would no longer find them.
            db::Execute(
                R"sql(DELETE FROM poz_rachunek_dekl WHERE id_rachunku = :0 AND (status = 'N' OR wlasne = 'W'))sql",
                bill);
            db::Execute(R"sql(
                UPDATE poz_rachunek_dekl
                   SET id_rachunku = NULL, id_pozycji = NULL, nr_pozycji = NULL, waga_efekt = NULL, umowa_cena = NULL
                 WHERE id_rachunku = :0 AND status = 'A')sql",
                        bill);
        }
        db::Execute(R"sql(DELETE FROM ps_rachunek_poz WHERE id_rachunku = :0)sql", bill);
        // The status is checked last. For an approved bill no row goes, and the error undoes the
        // deletions above.
        if (db::Execute(R"sql(DELETE FROM ps_rachunek WHERE id_rachunku = :0 AND status IN ('W', 'A'))sql", bill) == 0)
            throw Error("Tego rachunku nie można usunąć!");
    });
}

} // namespace PayerBills
