/*
 * Offers, checks and stores the diagnoses of a referral. The query builds the list with its ticks
 * from what is stored, CheckDiagnoses returns the first refusal for the given rows, and
 * SaveDiagnoses writes them back, the main one to the referral's row and the rest to a separate
 * table. Saving does not check the choice itself, so the check has to come first.
 */
#include "referrals/logic/referral_diagnoses.h"

#include "data/db.h"

namespace TPF_Skierowania_FunDod {

// UNION lists a diagnosis found in several sources once. IS TRUE turns the NULL of a missing
// referral or code into false, and a missing classification of the main code counts as ICD10. The
// last filter covers chosen diagnoses too: without czywlasne, those of other classifications are
// not listed.
const char* const kReferralDiagnosesQuery = R"sql(
    SELECT d.klasyf_ch::varchar(10), d.kod_ch::varchar(10), k.nazwa::varchar(254),
           (d.kod_ch = s.kod_ch AND d.klasyf_ch = coalesce(s.klasyf_ch, 'ICD10')
            OR EXISTS (SELECT FROM skier_rozpoznania_dod r
                        WHERE r.id_skier = :idskier AND r.klasyf_ch = d.klasyf_ch AND r.kod_ch = d.kod_ch))
               IS TRUE AS czy_wybrane,
           (d.kod_ch = s.kod_ch AND d.klasyf_ch = coalesce(s.klasyf_ch, 'ICD10')) IS TRUE AS czy_glowne
      FROM (SELECT coalesce(klasyf_ch, 'ICD10') AS klasyf_ch, kod_ch FROM skierowanie
             WHERE id_skier = :idskier AND kod_ch <> ''
            UNION
            SELECT klasyf_ch, kod_ch FROM skier_rozpoznania_dod WHERE id_skier = :idskier
            UNION
            SELECT klasyf_ch, kod_ch FROM chor_rozp WHERE id_opi = :idopi AND id_elecz = 'ROKON'
            UNION
            SELECT klasyf_ch, kod_ch FROM chor_przewl WHERE id_pac = :idpac AND data_do IS NULL) d
      JOIN kod_choroby k ON k.klasyf_ch = d.klasyf_ch AND k.kod_ch = d.kod_ch
      LEFT JOIN skierowanie s ON s.id_skier = :idskier
     WHERE d.klasyf_ch = 'ICD10' OR :czywlasne::boolean
     ORDER BY czy_wybrane DESC, czy_glowne DESC, upper(k.nazwa))sql";

bool OffersOwnClassifications(const QString& kind)
{
    static const QStringList kinds = {"BDXXX", "KNXXX", "RHXXX", "RHOGO", "SKSZP", "ZALEK"};
    return kinds.contains(kind);
}

std::optional<QString> CheckDiagnoses(const QString& kind, const std::vector<ReferralDiagnosis>& rows)
{
    int chosen = 0;
    int main = 0;
    for (const ReferralDiagnosis& row : rows) {
        chosen += row.chosen;
        main += row.chosen && row.main;
    }
    if (chosen == 0 && kind != u"RHOGO" && kind != u"ZALEK")
        return "Brak wybranych rozpoznań.";
    // The main diagnosis counts toward the four, which leaves room for three additional ones.
    if (kind == u"SKSAN" && chosen > 4)
        return "Nie można wybrać więcej niż 4 rozpoznania.";
    // Asked only when something is chosen, as the two kinds exempted above may have no diagnosis
    // at all.
    if (chosen > 0 && main == 0)
        return "Brak rozpoznania głównego.";
    if (main > 1)
        return "Tylko jedno rozpoznanie może być oznaczone jako główne.";
    return std::nullopt;
}

void SaveDiagnoses(int referral, const std::vector<ReferralDiagnosis>& rows)
{
    QStringList classes;
    QStringList codes;
    const ReferralDiagnosis* main = nullptr;
    for (const ReferralDiagnosis& row : rows) {
        if (!row.chosen)
            continue;
        if (row.main && !main) {
            main = &row;
        } else {
            // The two lists must grow together, because the insert pairs them by position.
            classes << row.klasyf_ch;
            codes << row.kod_ch;
        }
    }
    db::InTransaction([&] {
        // The delete runs even with no additional codes, so that those unticked since the last
        // save disappear.
        db::Execute(R"sql(DELETE FROM skier_rozpoznania_dod WHERE id_skier = :0)sql", referral);
        if (!codes.isEmpty())
            db::Execute(R"sql(
                INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch)
                SELECT DISTINCT :0::integer, klasyf_ch, kod_ch FROM unnest(:1::text[], :2::text[]) AS d(klasyf_ch, kod_ch))sql",
                        referral, classes, codes);
        // Without a main row both columns are cleared; the query above then skips them, as kod_ch
        // <> '' rejects an empty string and NULL alike.
        db::Execute(R"sql(UPDATE skierowanie SET klasyf_ch = :1, kod_ch = :2 WHERE id_skier = :0)sql", referral,
                    main ? main->klasyf_ch : QString(), main ? main->kod_ch : QString());
    });
}

} // namespace TPF_Skierowania_FunDod
