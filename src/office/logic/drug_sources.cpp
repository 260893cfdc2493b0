// Drugs from the two outside databases, Pharmindex and BAZYL: reading them, and keeping their copies in lek.
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "office/logic/drug.h"
#include "office/logic/pharmindex.h"
#include "platform/files/dbase_table.h"

#include <QDir>

namespace {

/// Why a level of payment holds for the patient.
enum class Refund { None, AnyIndication, PatientsDisease };

/// "500 mg" is 500 of "mg".
void TakeSubstanceFromDose(TLek& drug)
{
    const qsizetype blank = drug.dawka.indexOf(u' ');
    // Without a blank, or with one at the very start, there is no number to split off and both
    // fields keep their values.
    if (blank < 1)
        return;
    // Text that is not a number, or a negative one, counts as 0, and the unit is then left alone.
    drug.ilosc_subst_czynnej = std::max(Decimal::Parse(drug.dawka.left(blank)).value_or(0), Decimal(0));
    if (drug.ilosc_subst_czynnej > 0)
        drug.jedn_subst_czynnej = drug.dawka.mid(blank + 1);
}

/// "30 tabl." holds 30 of "tabl."; only tablets, capsules and ampoules are counted.
void TakeCapacityFromPackage(TLek& drug)
{
    // Cleared first, so that the early returns below leave no unit or capacity from another
    // package.
    drug.jednostka.clear();
    drug.pojemnosc_opak = 0;
    const qsizetype blank = drug.opakowanie.indexOf(u' ');
    if (blank < 1)
        return;
    // Tablets and capsules are recognised by the drug's form, ampoules by the text after the
    // number in the package.
    if (drug.postac.startsWith("tabl"))
        drug.jednostka = "tabl.";
    else if (drug.postac.startsWith("kaps"))
        drug.jednostka = "kaps.";
    else if (drug.opakowanie.mid(blank + 1).startsWith("amp"))
        drug.jednostka = "amp.";
    else
        return;
    // When the part before the blank is not a plain number, as in "2x15 tabl.", the capacity is 0
    // but the unit stays set.
    drug.pojemnosc_opak = std::max(0, drug.opakowanie.left(blank).toInt());
}

/// The package's levels of payment from the cheapest, each with its Refund. The indications 72 to 74 stand for all the
/// registered ones.
db::Result RefundLevels(const QString& package, int patient, int visit)
{
    // The patient's diseases are the chronic ones without an end date plus the diagnoses of this
    // visit. An indication matches when each of its ICD patterns fits at least one of them. The
    // numbers 2, 1 and 0 are the values of Refund, so its enumerators must keep their order. One
    // level can come from several indications, and max keeps the strongest reason. The order by
    // grupa is what the choice of the cheapest level relies on.
    return db::Rows(R"sql(
        WITH disease AS MATERIALIZED (
            SELECT kod_ch FROM chor_przewl WHERE id_pac = :1 AND klasyf_ch = 'ICD10' AND data_do IS NULL
            UNION
            SELECT kod_ch FROM chor_rozp WHERE id_opi = :2 AND klasyf_ch = 'ICD10'
        ), matched AS (
            SELECT id_illness FROM pharm_illness_icd i
             WHERE (SELECT bool_and(EXISTS (SELECT FROM disease WHERE kod_ch LIKE pattern))
                      FROM unnest(i.icd_code) pattern)
               AND id_illness IN (SELECT id_illness FROM pharm_package_illness WHERE package_id = :0)
        )
        SELECT w.kod, max(CASE WHEN p.id_illness IN (SELECT id_illness FROM matched) THEN 2
                               WHEN p.id_illness IN (72, 73, 74) THEN 1 ELSE 0 END) AS refund
          FROM pharm_package_illness p
          JOIN wart_kodowa w ON w.slownik = 'REC_ODPLATNOSC' AND w.kod = getpharmpayment(p.id_illness_payment)
         WHERE p.package_id = :0
         GROUP BY w.grupa, w.kod ORDER BY w.grupa)sql",
                    package, patient, visit);
}

/// Under the rules of 2012 the prescription bears nothing for the dearest level, "P" for the cheapest of several, and
/// the level itself only for one in between.
QString LevelToWrite(const db::Row& level, int levelCount)
{
    if (TPF_SysAdmin_FunDod::IsRxRefundRule2012()) {
        // Tested before the cheapest, so a single level, which is both, gives an empty text and
        // not "P". Of three levels, the first gives "P", the second its own code and the third
        // nothing.
        if (level.Index() == levelCount - 1)
            return {};
        if (level.Index() == 0)
            return "P";
    }
    return level["kod"].AsString();
}

// Takes the first level, from the cheapest up, that has any reason to hold. When none has,
// odplatnosc and refundByIndication keep what they had, so the caller sets the default level
// beforehand.
void ChooseRefundLevel(TLek& drug, const db::Result& levels)
{
    for (const db::Row& level : levels) {
        if (const auto refund = static_cast<Refund>(level["refund"].AsInt()); refund != Refund::None) {
            drug.odplatnosc = LevelToWrite(level, levels.RowCount());
            drug.refundByIndication = refund == Refund::AnyIndication;
            return;
        }
    }
}

/// The row that `finding` gives, or else the one that `adding` inserts, gets the drug's name and package.
int UpsertDrug(const TLek& drug, const db::Statement& finding, const db::Statement& adding)
{
    // 0 means that no row was found. When several rows fit, the ORDER BY in the callers'
    // statements picks the one with the lowest id.
    const int found = db::Scalar<int>(finding);
    // The insert fills in little more than the key; the update below completes a new row and
    // refreshes an old one in the same way. A capacity of 0 or less is stored as null.
    const int id = found != 0 ? found : db::Scalar<int>(adding);
    db::Execute(R"sql(
        UPDATE lek SET nazwa = :1, nazwa_miedz = :1, postac = :2, dawka = :3, opakowanie = :4, jednostka = :5,
                       pojemnosc_opak = nullif(greatest(:6::integer, 0), 0)
         WHERE id_leku = :0)sql",
                id, drug.nazwa, drug.postac, drug.dawka, drug.opakowanie, drug.jednostka, drug.pojemnosc_opak);
    return id;
}

// Works on a copy, so the caller's drug keeps its own jednostka.
TLek WithUnitOfLine(TLek drug)
{
    drug.jednostka = drug.jedn_w_opak;
    return drug;
}

} // namespace

bool TLek::LoadFromPharmindex(int patient, int visit)
{
    if (!TPF_Gabinet_FunDod::IsPharmindexInstalled())
        return false;
    // The left joins keep a drug that has no active substance listed. One with several gives a row
    // for each, and only the first by name is used below.
    const db::Result found = db::Rows(R"sql(
        SELECT left(regexp_replace(d.product_name, '</?su[bp]>', '', 'gi'), 120) AS name, p.dosage, p.form, p.package,
               s.active_sub_name, p.single_prescription, p.is_reimbursed
          FROM pharm_drugs d
          JOIN pharm_package p ON p.product_id = d.product_id
          LEFT JOIN pharm_drug_active_sub a ON a.productline_id = d.productline_id
          LEFT JOIN pharm_active_sub s ON s.active_sub_id = a.active_sub_id
         WHERE d.product_id = :0 AND p.package_id = :1
         ORDER BY s.active_sub_name)sql",
                                      id_pharmind, id_pharm_package);
    if (found.IsEmpty())
        return false;
    const db::Row row = found[0];

    nazwa = CleanPharmindexHtml(row["name"].AsString(), TradeMarks::Strip);
    dawka = CleanPharmindexHtml(row["dosage"].AsString(), TradeMarks::Strip);
    postac = row["form"].AsString();
    opakowanie = row["package"].AsString();
    nazwa_subst_czynnej = row["active_sub_name"].AsString();
    // Pharmindex has a single mark for both: the quantity in words and a prescription of its own.
    czy_ilosc_slownie = czy_osobna_rec = row["single_prescription"] == 1;
    czy_lek_typu_p = false;
    // These two split dawka, postac and opakowanie, so they must run after those are set.
    TakeSubstanceFromDose(*this);
    TakeCapacityFromPackage(*this);

    // The level for a package that is not reimbursed, or for which no level holds. It has to be
    // set before ChooseRefundLevel, which may leave it untouched.
    odplatnosc = TPF_SysAdmin_FunDod::IsRxRefundRule2012() ? "X" : "PP";
    if (row["is_reimbursed"] == 1)
        ChooseRefundLevel(*this, RefundLevels(id_pharm_package, patient, visit));
    return true;
}

void TLek::LoadBazylRefundLevel()
{
    const QString folder = TPF_SysAdmin_FunDod::GetBazylFolder();
    // Without a BAZYL id or a configured folder the present level stays.
    if (id_bazyl.isEmpty() || folder.isEmpty())
        return;
    try {
        const DbaseTable table(QDir(folder).filePath("PARAMETR.DBF"));
        if (const auto record = table.Find(table.FieldIndex("BAZYL"), id_bazyl.toLatin1())) {
            const int level = table.Value(*record, table.FieldIndex("SL_ODPL")).toInt();
            // SL_ODPL counts from 1, so 2 gives "30"; a number outside 1 to 4 gives an empty
            // level.
            odplatnosc = QStringList{"R", "30", "50", "PP"}.value(level - 1);
        }
    } catch (const Error&) {
        // The file only proposes a level; the doctor can prescribe without it.
    }
}

void TLek::StoreBazylDrug()
{
    // Only id_leku changes in this object; the line's unit goes to the stored row alone.
    id_leku = UpsertBazylDrug(WithUnitOfLine(*this));
}

void TLek::StorePharmindexDrug()
{
    id_leku = UpsertPharmindexDrug(WithUnitOfLine(*this));
}

int TLek::UpsertBazylDrug(const TLek& drug)
{
    // Finding, inserting and updating form one transaction, so a failed update leaves no
    // half-filled new row behind.
    return db::InTransaction([&] {
        return UpsertDrug(
            drug, db::Statement(R"sql(SELECT id_leku FROM lek WHERE id_bazyl = :0 ORDER BY id_leku)sql", drug.id_bazyl),
            db::Statement(R"sql(INSERT INTO lek (id_bazyl, nazwa) VALUES (:0, :1) RETURNING id_leku)sql", drug.id_bazyl,
                          drug.nazwa));
    });
}

int TLek::UpsertPharmindexDrug(const TLek& drug)
{
    // Product and package together identify the drug, so each package of a product has its own row
    // in lek.
    const db::Statement finding(R"sql(
        SELECT id_leku FROM lek WHERE id_pharmind = :0 AND id_pharm_package = :1 ORDER BY id_leku)sql",
                                drug.id_pharmind, drug.id_pharm_package);
    const db::Statement adding(R"sql(
        INSERT INTO lek (id_pharmind, id_pharm_package, nazwa) VALUES (:0, :1, :2) RETURNING id_leku)sql",
                               drug.id_pharmind, drug.id_pharm_package, drug.nazwa);
    return db::InTransaction([&] {
        const int id = UpsertDrug(drug, finding, adding);
        // These columns are written for Pharmindex drugs only, which is why they are not part of
        // UpsertDrug. It runs in the same transaction, and an amount of 0 or less is stored as
        // null.
        db::Execute(R"sql(
            UPDATE lek SET czy_ilosc_slownie = :1, nazwa_subst_czynnej = :2, jedn_subst_czynnej = :3,
                           ilosc_subst_czynnej = nullif(greatest(:4::numeric, 0), 0)
             WHERE id_leku = :0)sql",
                    id, drug.czy_ilosc_slownie, drug.nazwa_subst_czynnej, drug.jedn_subst_czynnej,
                    drug.ilosc_subst_czynnej);
        return id;
    });
}
