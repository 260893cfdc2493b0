/*
 * Gathers what the payer's bill prints into one Bill and words the sentences that depend on it.
 * Load reads the bill with its contract and template, settles how it is counted, and then adds the
 * positions, the bill it is compared with, the differences, the parties and the patients. The
 * counting flags must be known before the positions, because they decide whether amounts come from
 * the declaration lines or from the stored quantities. LinesOf, OldDescription and
 * ServiceDescription take the finished Bill afterwards, and of these three only LinesOf goes back
 * to the database.
 */
#include "settlement/prints/payer_bill_data.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "platform/values/error.h"
#include "platform/values/format.h"
#include "settlement/logic/bills/payer_bills.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/payer_codes.h"

namespace payer_bill_print {

namespace {

// Copied into each loaded Bill, where it suppresses the declaration lines of a POZ or split bill.
constexpr Switch SplitWithoutLines{"SYSTEM.ROZLNFZ\\ROZBICIE_RACHUNKU", "X"};
// On, a correction is compared with the bill it corrects directly; off, with the first bill of the
// chain.
constexpr Switch CompareWithCorrected{"SYSTEM.ROZLNFZ\\RACH_WYL_KOREKT", "X"};

/// The positions of a bill with their value and quantity: by declaration lines for a POZ or split bill counted by
/// the coefficient on the price, else as stored. `:listed` chooses which are printed: "C" those of the printed bill
/// (or that correct a position that had a quantity), "B" those of a comparison bill (or that a correcting bill names).
constexpr auto kPositions = R"sql(
    WITH a AS (SELECT CAST(:bill AS integer) AS bill, CAST(:by_lines AS boolean) AS by_lines,
                      CAST(:listed AS text) AS listed)
    SELECT rp.id_pozycji, rp.kod_prod, k.nazwa, k.pkwiu, k.jm, rp.kod_pozycji, rp.cena, pl.wyroznik,
           k.r_dok_weryf_real, v.wartosc, v.ilosc
      FROM a
      JOIN ps_rachunek_poz rp ON rp.id_rachunku = a.bill
      JOIN ps_rachunek r ON r.id_rachunku = rp.id_rachunku
      LEFT JOIN ps_sl_prod_kontr k ON k.rok = r.rok AND k.kod_prod = rp.kod_prod
      LEFT JOIN ps_plan_umow pl ON pl.umowa_rok = r.rok AND pl.miesiac = r.miesiac AND pl.umowa_nr = r.umowa_nr
                               AND pl.kod_pozycji = rp.kod_pozycji
      LEFT JOIN ps_rachunek_poz kp ON kp.id_rachunku = r.id_rachunku_kor AND kp.id_pozycji = rp.id_pozycji_kor
      CROSS JOIN LATERAL (
            SELECT CASE WHEN a.by_lines THEN (SELECT COALESCE(sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl), 0)
                                                FROM poz_rachunek_dekl d
                                               WHERE d.id_rachunku = rp.id_rachunku AND d.prod_kontr = rp.kod_prod
                                                 AND d.wyroznik = pl.wyroznik)
                        ELSE round(rp.ilosc * rp.cena, 2) END AS wartosc,
                   CASE WHEN a.by_lines THEN (SELECT COALESCE(sum(d.lb_dekl), 0) FROM poz_rachunek_dekl d
                                               WHERE d.id_rachunku = rp.id_rachunku AND d.prod_kontr = rp.kod_prod
                                                 AND d.wyroznik = pl.wyroznik)
                        ELSE rp.ilosc END AS ilosc) v
     WHERE rp.ilosc <> 0
        OR (a.listed = 'C' AND kp.ilosc <> 0)
        OR (a.listed = 'B' AND EXISTS (SELECT 1 FROM ps_rachunek c JOIN ps_rachunek_poz cp ON cp.id_rachunku = c.id_rachunku
                                        WHERE c.id_rachunku_kor = rp.id_rachunku AND cp.id_pozycji_kor = rp.id_pozycji
                                          AND cp.ilosc <> 0))
     ORDER BY rp.kod_prod, rp.id_pozycji)sql";

// The declaration lines of one position. A line with a zero count is still listed when the line it
// corrects had a count, or when a line of a correcting bill refers to it, so that a line brought
// down to zero or up from zero shows on both sides of a correction. The dictionary is joined from
// the left, so a product without an entry keeps its line and lacks only the name.
constexpr auto kLines = R"sql(
    SELECT d.prod_jedn, j.nazwa, d.lb_dekl, d.waga_efekt, d.umowa_cena
      FROM poz_rachunek_dekl d
      LEFT JOIN ps_sl_prod_jedn j ON j.rok = d.umowa_rok AND j.kod_jedn = d.prod_jedn
      JOIN ps_rachunek r ON r.id_rachunku = d.id_rachunku
     WHERE d.id_rachunku = :0 AND d.id_pozycji = :1
       AND (d.lb_dekl <> 0
            OR EXISTS (SELECT 1 FROM poz_rachunek_dekl k
                        WHERE k.id_rachunku = r.id_rachunku_kor AND k.nr_pozycji = d.nr_pozycji_kor AND k.lb_dekl <> 0)
            OR EXISTS (SELECT 1 FROM ps_rachunek c JOIN poz_rachunek_dekl k ON k.id_rachunku = c.id_rachunku
                        WHERE c.id_rachunku_kor = d.id_rachunku AND k.nr_pozycji_kor = d.nr_pozycji))
     ORDER BY d.nr_pozycji)sql";

// Patients of a template of kind 2. DISTINCT folds together the settlements that agree in all
// selected columns, but a patient with two different stays still gives two rows. The inner query
// joins the dates of all settlements of the template under the same document into one text, for
// example "2024-03-04, 2024-03-11". Settlements are matched by version too, so the data is that of
// the version the template holds. A settlement without a care record is kept, with those columns
// null.
constexpr auto kEuPatients = R"sql(
    SELECT DISTINCT u.os_nazwisko, u.os_imiona, u.dok_rodzaj, u.form_nr, u.form_typ, u.os_nr_ewid, u.inst_ue_kraj,
           u.os_urodz_dt, o.tryb_przyj_amb, o.tryb_przyj_skier, o.dt_od, o.dt_do, o.r_wizyty,
           (SELECT string_agg(to_char(a2.data_od, 'YYYY-MM-DD'), ', ' ORDER BY a2.data_od)
              FROM ps_szablon_rach_poz p2
              JOIN ps_rozliczenia_arch a2 ON a2.id_rozliczenia = p2.id_rozliczenia AND a2.nr_wersji = p2.nr_wersji
             WHERE p2.id_szablonu = t.id_szablonu AND a2.dok_ue_podst_re = u.id_dok_ue) AS data_real
      FROM ps_szablon_rach t
      JOIN ps_szablon_rach_poz p ON p.id_szablonu = t.id_szablonu
      JOIN ps_rozliczenia_arch a ON a.id_rozliczenia = p.id_rozliczenia AND a.nr_wersji = p.nr_wersji
      JOIN dokument_ue u ON u.id_dok_ue = a.dok_ue_podst_re
      LEFT JOIN opieka o ON o.id_opi = a.id_opi
     WHERE t.id_szablonu = :0 AND t.typ_rach = '2' AND a.podst_ubezp = 'UE')sql";

// The counterpart for templates of kind 3. All joins are inner, so a settlement without a
// decision, or a decision without its patient, gives no row.
constexpr auto kDecisionPatients = R"sql(
    SELECT DISTINCT pc.nazwisko, pc.imiona, pc.data_ur, d.numer, d.organ
      FROM ps_szablon_rach t
      JOIN ps_szablon_rach_poz p ON p.id_szablonu = t.id_szablonu
      JOIN ps_rozliczenia_arch a ON a.id_rozliczenia = p.id_rozliczenia AND a.nr_wersji = p.nr_wersji
      JOIN decyzja d ON d.id_dec = a.id_dec
      JOIN pacjent pc ON pc.id_pac = d.id_pac
     WHERE t.id_szablonu = :0 AND t.typ_rach = '3' AND a.podst_ubezp = 'N')sql";

// Quantity and value come from the computed columns, the price from the stored position. When
// counting by lines, a position with no matching line gets zero for both; this includes one
// without a plan row, as its wyroznik is then null and equals nothing. Which positions are listed
// is still judged by the stored quantity, not the computed one.
std::vector<Position> PositionsOf(int bill, bool byLines, const char* listed)
{
    std::vector<Position> positions;
    for (const db::Row& row : db::Rows(db::Statement(kPositions, db::Param{"bill", bill},
                                                     db::Param{"by_lines", byLines}, db::Param{"listed", listed})))
        positions.push_back({.id = row["id_pozycji"].AsInt(),
                             .product = row["kod_prod"].AsString(),
                             .name = row["nazwa"].AsString(),
                             .pkwiu = row["pkwiu"].AsString(),
                             .unit = row["jm"].AsString(),
                             .planPosition = row["kod_pozycji"].AsString(),
                             .distinguisher = row["wyroznik"].AsInt(),
                             .verification = row["r_dok_weryf_real"].AsString(),
                             .price = row["cena"].AsDecimal(),
                             .quantity = row["ilosc"].AsDecimal(),
                             .value = row["wartosc"].AsDecimal()});
    return positions;
}

/// Paired by plan position, since a position's number counts only within its own bill; a position without a
/// partner pairs with nothing.
std::vector<Difference> DifferencesOf(const std::vector<Position>& before, const std::vector<Position>& after)
{
    std::vector<Difference> differences;
    // The first position with the code wins, so the pairing relies on a plan position standing
    // once in a bill.
    const auto partner = [](const std::vector<Position>& in, const QString& code) -> const Position* {
        for (const Position& position : in)
            if (position.planPosition == code)
                return &position;
        return nullptr;
    };
    // Figures are absolute, so a row does not tell whether the position rose or fell. With A at 10
    // before and 8 after, and B at 5 before and absent after, the quantities are 2 for A and 5 for
    // B.
    for (const Position& was : before) {
        const Position* now = partner(after, was.planPosition);
        differences.push_back({.position = was,
                               .quantity = (was.quantity - (now ? now->quantity : Decimal())).Abs(),
                               .value = (was.value - (now ? now->value : Decimal())).Abs()});
    }
    // Positions that exist only after the correction were not met in the first pass, and they
    // count in full.
    for (const Position& now : after)
        if (!partner(before, now.planPosition))
            differences.push_back({.position = now, .quantity = now.quantity.Abs(), .value = now.value.Abs()});
    // Drops a pair that has no quantity on either side. Such pairs occur: if the first bill had 0,
    // its correction 5 and the next correction 0 again, both lists hold the position because of
    // the 5 between them. A position with equal, nonzero quantities stays and shows a difference
    // of zero.
    std::erase_if(differences, [&](const Difference& pair) {
        const Position* was = partner(before, pair.position.planPosition);
        const Position* now = partner(after, pair.position.planPosition);
        return (!was || was->quantity.IsZero()) && (!now || now->quantity.IsZero());
    });
    return differences;
}

// An unknown kind gives an empty caption; the number itself is kept and can still be printed.
QString DocumentNumberCaption(const QString& kind)
{
    if (kind == u"P")
        return "Nr. poświadczenia:";
    if (kind == u"F")
        return "Nr. formularza E:";
    if (kind == u"E")
        return "Nr. karty EKUZ:";
    if (kind == u"C")
        return "Nr. certyfikatu:";
    return {};
}

std::vector<EuPatient> EuPatientsOf(int templateId)
{
    std::vector<EuPatient> patients;
    for (const db::Row& row : db::Rows(kEuPatients, templateId)) {
        const QString kind = row["dok_rodzaj"].AsString();
        QString admission;
        // Two different fields hold the admission mode. Any visit kind other than "H" uses the
        // outpatient field, where "2" means urgent and anything else planned.
        if (row["r_wizyty"] != "H") {
            admission = row["tryb_przyj_amb"] == "2" ? "Nagły" : "Planowy";
        } else {
            // The meaning of the code depends on the date, so it is mapped for the day the stay
            // ended, or the day it began if no end is recorded.
            const QDate date = (row["dt_do"].IsNull() ? row["dt_od"] : row["dt_do"]).AsDate();
            const QString mode = TRNFun::MapAdmissionModeForDate(row["tryb_przyj_skier"].AsString(), date);
            // Only the first character counts: 1, 6 and 7 are planned, the rest urgent. The test
            // for an empty mode is needed because QString::contains is true for an empty text, and
            // a missing mode would otherwise come out as planned.
            admission = QString("167").contains(mode.left(1)) && !mode.isEmpty() ? "Planowy" : "Nagły";
        }
        // For the kinds F and P the form's type is shown as the document kind, for the others the
        // kind's code itself.
        patients.push_back({.surname = row["os_nazwisko"].AsString(),
                            .firstNames = row["os_imiona"].AsString(),
                            .birthDate = row["os_urodz_dt"].AsDate().toString("yyyy-MM-dd"),
                            .recordNumber = row["os_nr_ewid"].AsString(),
                            .country = row["inst_ue_kraj"].AsString(),
                            .documentKind = kind == u"F" || kind == u"P" ? row["form_typ"].AsString() : kind,
                            .admissionMode = admission,
                            .numberCaption = DocumentNumberCaption(kind),
                            .number = row["form_nr"].AsString(),
                            .serviceDates = row["data_real"].AsString()});
    }
    return patients;
}

} // namespace

// Splits a number of 15 characters into groups and moves characters 12 and 13 to the end, behind a
// slash: "041234567890102" becomes "04-12-34567-89-02/01". If those two are "00" or not a number,
// the suffix is left out. A number of any other length is returned unchanged.
QString FormatContractNumber(const QString& number)
{
    if (number.size() != 15)
        return number;
    // Counts characters from 1 and includes both ends, unlike QString::mid, hence the shifts by
    // one.
    const auto part = [&](int from, int to) { return number.mid(from - 1, to - from + 1); };
    QString text = part(1, 2) + "-" + part(3, 4) + "-" + part(5, 9) + "-" + part(10, 11) + "-" + part(14, 15);
    bool isNumber = false;
    const int annex = part(12, 13).toInt(&isNumber);
    if (isNumber && annex != 0)
        text += "/" + part(12, 13);
    return text;
}

// Returns 0 for a bill that corrects nothing, and Load takes that as having nothing to compare. If
// bill 30 corrects 20 and 20 corrects 10, the result is 20 when the direct one is asked for and 10
// otherwise.
int FindCompareBill(int billId, bool directlyCorrected)
{
    int corrected = db::Scalar<int>(R"sql(SELECT id_rachunku_kor FROM ps_rachunek WHERE id_rachunku = :0)sql", billId);
    if (corrected == 0 || directlyCorrected)
        return corrected;
    // Bills that correct each other in a circle would never reach 0, so the walk gives up after
    // 1000 steps and throws instead of hanging.
    for (int guard = 0; guard < 1000; ++guard) {
        const int earlier =
            db::Scalar<int>(R"sql(SELECT id_rachunku_kor FROM ps_rachunek WHERE id_rachunku = :0)sql", corrected);
        if (earlier == 0)
            return corrected;
        corrected = earlier;
    }
    throw Error("Łańcuch korekt rachunku jest zapętlony.");
}

// The order of the steps matters: the counting flags come before the positions, both lists of
// positions before their differences, and the template id before the patients. Throws when the
// bill does not exist.
Bill Load(int billId)
{
    // The contract and the template are joined from the left, so a bill that lacks either still
    // loads.
    const std::optional<db::Row> row = db::FirstRow(R"sql(
        SELECT r.*, u.kod_pierw_umowy, s.typ_rach
          FROM ps_rachunek r
          LEFT JOIN ps_umowy u ON r.umowa_nr = u.umowa_nr AND r.rok = u.umowa_rok
          LEFT JOIN ps_szablon_rach s ON r.id_szablonu = s.id_szablonu
         WHERE r.id_rachunku = :0)sql",
                                                    billId);
    if (!row)
        throw Error("Nie znaleziono rachunku.");
    const db::Row& r = *row;
    Bill bill;
    bill.id = billId;
    bill.number = r["nr_rachunku"].AsString();
    bill.issued = r["data_wyst"].AsDate();
    bill.year = r["rok"].AsInt();
    bill.month = r["miesiac"].AsInt();
    bill.contract = r["umowa_nr"].AsString();
    // This text goes into titles and sentences, whereas `contract` keeps the raw number, whose
    // first four characters serve as a key further down.
    bill.contractText =
        TRNFun::GetBranchSystemFamily() == u"KS"
            ? FormatContractNumber(bill.contract) + " o numerze pierwotnym " + r["kod_pierw_umowy"].AsString()
            : bill.contract;
    // Without a month there is no name to look up, and the name stays empty.
    bill.monthName = bill.month > 0 ? Slu().GetItemName("QOLT&MIESIACE", QString::number(bill.month)) : QString();
    bill.saleMonth = bill.monthName.toLower() + " " + QString::number(bill.year);
    // A blank term is printed as a reference to the contract, so the band with the payment term
    // has a value in either case.
    bill.paymentTerm = r["termin_zapl"].IsBlank() ? QString("wg umowy") : r["termin_zapl"].AsString();
    bill.extraDescription = r["opis_dodatkowy"].AsString().trimmed();
    bill.templateKind = r["typ_rach"].AsString();
    // Left unset when the column is null. The printouts then skip the template number, and no
    // patients are looked for below.
    if (!r["id_szablonu"].IsNull())
        bill.templateId = r["id_szablonu"].AsInt();
    if (!r["id_rachunku_kor"].IsNull())
        bill.corrects = r["id_rachunku_kor"].AsInt();
    // Decides where the coefficient shows: counted into the price when the method is "C",
    // otherwise into the quantity. The table's titles and footnote and the arithmetic in LinesOf
    // follow this flag.
    bill.byCoefficientOnPrice = TPF_RozlNfz_FunDod::GetBillCalculationMethod(billId) == u"C";
    bill.pozOrSplit = r["czy_poz"] == "T" || r["czy_rozbicie"] == "T";
    bill.splitWithoutLines = SplitWithoutLines();

    // Both conditions are needed: a POZ or split bill counted by the other method keeps its stored
    // quantities. The flag goes to the positions and to the totals alike, so that they are counted
    // in the same way.
    const bool byLines = bill.pozOrSplit && bill.byCoefficientOnPrice;
    bill.positions = PositionsOf(billId, byLines, "C");
    bill.total = PayerBills::BillValue(billId, byLines);
    bill.comparedWith = FindCompareBill(billId, CompareWithCorrected());
    // The earlier bill is counted by the printed bill's flag, not by a method of its own, so that
    // the two sides can be subtracted. For a bill that corrects nothing, the earlier positions,
    // their total and the differences stay as they were initialised.
    if (bill.comparedWith != 0) {
        bill.before = PositionsOf(bill.comparedWith, byLines, "B");
        bill.totalBefore = PayerBills::BillValue(bill.comparedWith, byLines);
        bill.differences = DifferencesOf(bill.before, bill.positions);
    }
    TPF_RozlNfz_FunDod::FillBillParties(bill.parties);
    // Both queries are run, but each accepts one template kind, 2 or 3, so a template fills either
    // the patients or the decision. Of several decisions only the first row is kept.
    if (bill.templateId) {
        bill.euPatients = EuPatientsOf(*bill.templateId);
        if (const auto decision = db::FirstRow(kDecisionPatients, *bill.templateId))
            bill.decision = DecisionPatient{.surname = (*decision)["nazwisko"].AsString(),
                                            .firstNames = (*decision)["imiona"].AsString(),
                                            .birthDate = (*decision)["data_ur"].AsDate().toString("yyyy-MM-dd"),
                                            .decision = "Nr: " + (*decision)["numer"].AsString() +
                                                        ", Organ wydający: " + (*decision)["organ"].AsString()};
    }
    // Looked up for department "01" alone, by the first four characters of the contract number.
    // Elsewhere it is not set here, and ServiceDescription falls through to its general sentence
    // unless the template kind has one.
    if (!bill.contract.isEmpty() && GetDepartmentCode() == u"01")
        bill.settlementKind = db::Scalar<QString>(
            R"sql(SELECT dane_dod2 FROM wart_kodowa WHERE slownik = 'RODZAJE_SWIAD' AND status = 'A' AND kod = :0)sql",
            bill.contract.left(4));
    return bill;
}

// Expects the bill to which the position id belongs, which for the earlier side of a correction is
// not bill.id. `bill` itself only supplies the counting method.
std::vector<DeclarationLine> LinesOf(const Bill& bill, int billId, int positionId)
{
    std::vector<DeclarationLine> lines;
    for (const db::Row& row : db::Rows(kLines, billId, positionId)) {
        const Decimal count = row["lb_dekl"].AsDecimal();
        const Decimal weight = row["waga_efekt"].AsDecimal();
        const Decimal price = row["umowa_cena"].AsDecimal();
        // The two methods round at different moments. With a count of 3, a weight of 1.1 and a
        // price of 10.33, the first rounds the unit price 11.363 to 11.36 and gives 34.08, as
        // kPositions does when counting by lines. The second multiplies everything first and
        // rounds 34.089 to 34.09. The quantity shown is 3 in the first case and 3.3 in the second.
        lines.push_back(bill.byCoefficientOnPrice
                            ? DeclarationLine{row["prod_jedn"].AsString(), row["nazwa"].AsString(), count,
                                              weight * price, (price * weight).Rounded(2) * count}
                            : DeclarationLine{row["prod_jedn"].AsString(), row["nazwa"].AsString(), weight * count,
                                              price, (price * weight * count).Rounded(2)});
    }
    return lines;
}

// The higher rates apply from 2011, so 2010 still gives 22%. The order is from highest to lowest,
// and the old layout relies on it when it drops the last entry.
QStringList VatRates(int year)
{
    return year > 2010 ? QStringList{"23%", "8%", "5%"} : QStringList{"22%", "7%", "3%"};
}

// An empty result tells the caller to print no description. That happens for kind 2 without a
// patient, for kind 3 without a decision, and for a kind not found in the table, including a bill
// without a template.
QString OldDescription(const Bill& bill)
{
    const QString& kind = bill.templateKind;
    if (kind == u"2") {
        if (bill.euPatients.empty())
            return {};
        // The last patient, as in the patient band, so that both speak of the same one.
        const EuPatient& patient = bill.euPatients.back();
        return Format("Za świadczenia zrealizowane w miesiącu %s %d r. udzielone na rzecz pacjenta UE w dniu %s na "
                      "podstawie umowy nr %s. Kraj pochodzenia %s.",
                      bill.monthName.toLower(), bill.year, patient.serviceDates, bill.contractText, patient.country);
    }
    if (kind == u"3")
        return bill.decision ? Format("Za świadczenia zdrowotne wykonane na podstawie decyzji administracyjnej do "
                                      "umowy %s w miesiącu %s %d r. zgodnie ze specyfikacją.",
                                      bill.contractText, bill.monthName.toLower(), bill.year)
                             : QString();
    static const std::map<QString, QString> kTexts = {
        {"4", "Za świadczenia udzielone osobom, o których mowa w art. 2 ust. 1 pkt 3 ustawy."},
        {"5", "Za świadczenia udzielone osobom, którym świadczenia udzielane są bezpłatnie, zgodnie z art. 12 pkt 2 "
              "ustawy."},
        {"6", "Za świadczenia udzielone osobom, którym świadczenia udzielane są bezpłatnie, zgodnie z art. 12 pkt 3 "
              "ustawy."},
        {"7", "Za świadczenia udzielone osobom, którym świadczenia udzielane są bezpłatnie, zgodnie z art. 12 pkt 4 "
              "ustawy."},
        {"8", "Za świadczenia udzielone osobom, którym świadczenia udzielane są bezpłatnie, zgodnie z art. 12 pkt 6 "
              "ustawy."},
        {"9", "Za świadczenia udzielone osobom, nie będącym ubezpieczonymi, posiadającymi uprawnienia do bezpłatnych "
              "świadczeńopieki zdrowotnej na podstawie przepisów ustawy, o których mowa w art. 12 pkt 9 ustawy."},
    };
    const auto found = kTexts.find(kind);
    return found == kTexts.end() ? QString() : found->second;
}

// Names a position by a sentence for the new layout. The template kind is tried first and the
// settlement kind after it, so a bill of kind 5 quotes its legal basis even if its contract also
// has a settlement kind. Unlike OldDescription this never returns an empty text, because the
// general sentence at the end catches the rest.
QString ServiceDescription(const Bill& bill, const Position& position)
{
    static const std::map<QString, QString> kLegalBases = {
        {"4", "art. 2 ust 1 pkt 3 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków publicznych, tj. "
              "osób nieubezpieczonych, które nie ukończyły 18 roku życia lub są w okresie ciąży, porodu i połogu"},
        {"5", "art. 12 pkt 2 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków publicznych tj. osobom "
              "uprawnionym na podstawie ustawy z dnia 26 października 1982r. o wychowaniu w trzeźwości i "
              "przeciwdziałaniu alkoholizmowi"},
        {"6", "art. 12 pkt 3 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków publicznych tj. osobom "
              "uprawnionym na podstawie ustawy z dnia 29 lipca 2005r. o przeciwdziałaniu narkomanii"},
        {"7", "art. 12 pkt 4 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków publicznych tj. osobom "
              "uprawnionym na podstawie ustawy z dnia 19 sierpnia 1994r. o ochronie zdrowia psychicznego"},
        {"8", "art. 12 pkt 6 ustawy o świadczeniach opieki zdrowotnej finansowanych ze środków publicznych tj. osobom "
              "uprawnionym na podstawie ustawy z 5 grudnia 2008r. o chorobach zakaźnych i zakażeniach, zawierają się w "
              "kwotach określonych w planie rzeczowo-finansowym umowy"},
        {"9", QString("art. 12 pkt 9 ustawy") + QChar(0x00A0) +
                  "o świadczeniach opieki zdrowotnej finansowanych ze "
                  "środków publicznych tj." +
                  QChar(0x00A0) +
                  "art.6.ust.1 pkt 5 ustawy z dnia 7 września 2007 o Karcie "
                  "Polaka"},
    };
    // Product and wyroznik together identify the service, as in "ABC, wyr.: 2".
    const QString service = position.product + ", wyr.: " + QString::number(position.distinguisher);
    const QString& kind = bill.templateKind;
    if (const auto basis = kLegalBases.find(kind); basis != kLegalBases.end())
        return Format("Za świadczenia zdrowotne %s wykonane w ramach umowy %s w miesiącu %s r. na podstawie %s ",
                      service, bill.contractText, bill.saleMonth, basis->second);
    if (kind == u"2") {
        // Without any patient an empty one stands in, so the sentence is still printed, with the
        // dates and the country left blank.
        const EuPatient patient = bill.euPatients.empty() ? EuPatient{} : bill.euPatients.back();
        return Format("Za świadczenia zdrowotne %s wykonane w ramach umowy %s w miesiącu %s r. udzielone na rzecz "
                      "pacjenta UE w dniu %s. Kraj pochodzenia %s.",
                      service, bill.contractText, bill.saleMonth, patient.serviceDates, patient.country);
    }
    if (kind == u"3")
        return Format("Za świadczenia zdrowotne %s wykonane na podstawie decyzji administracyjnej do umowy %s w "
                      "miesiącu %s r. zgodnie ze specyfikacją.",
                      service, bill.contractText, bill.saleMonth);
    // The three settlement kinds refer to an attachment and do not name the service, so all
    // positions of such a bill carry the same sentence.
    if (bill.settlementKind == u"SFIN")
        return Format("Za świadczenia zdrowotne wykonane na podstawie umowy nr %s w miesiącu %s r. wg załączonego "
                      "sprawozdania finansowego",
                      bill.contractText, bill.saleMonth);
    if (bill.settlementKind == u"SPEC")
        return Format("Za świadczenia zdrowotne wykonane na podstawie umowy nr %s w miesiącu %s r. wg załączonej "
                      "specyfikacji",
                      bill.contractText, bill.saleMonth);
    if (bill.settlementKind == u"ZAL")
        return Format("Za świadczenia zdrowotne wykonane na podstawie umowy nr %s w miesiącu %s r. zgodnie z "
                      "załącznikiem do faktury/rachunku",
                      bill.contractText, bill.saleMonth);
    // The position's own data decides the ending here: only one with verification "S" refers to
    // the attached financial report, so positions of the same bill may end differently.
    return Format("Za świadczenia zdrowotne %s wykonane na podstawie umowy nr %s w miesiącu %s r.%s", service,
                  bill.contractText, bill.saleMonth,
                  position.verification == u"S" ? QString(" wg załączonego sprawozdania finansowego") : QString());
}

} // namespace payer_bill_print
