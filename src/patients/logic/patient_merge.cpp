/*
 * Merges a duplicate patient into the one that is kept and deletes the duplicate, in one
 * transaction. FindMergeObstacle and CheckMergedDeclarations can be asked beforehand and change
 * nothing; MergePatients asks about obstacles again under a lock. Modules with rules of their own
 * move their rows first, then medical data and possible double rows are reconciled, and a general
 * pass over the foreign keys takes the rest. The order matters: rows that would clash must be gone
 * before that pass, and the duplicate can go only after it.
 */
#include "patients/logic/patient_merge.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "office/logic/patient_merge.h"
#include "patients/logic/patient_records.h"
#include "platform/dataset/dataset.h"
#include "scheduling/logic/queues/entries.h"

namespace TPF_Pacjent_FunDod {

namespace {

// In the statements of this file :0 is the kept patient and :1 the duplicate.

/// For rows that would say the same thing twice, or tie the kept patient to himself.
constexpr const char* kReconciliations[] = {
    R"sql(DELETE FROM gr_dysppac WHERE id_pac = :1 AND kod IN (SELECT kod FROM gr_dysppac WHERE id_pac = :0))sql",
    R"sql(DELETE FROM pac_dok_ue
           WHERE id_pac = :1 AND id_dok_ue IN (SELECT id_dok_ue FROM pac_dok_ue WHERE id_pac = :0))sql",
    R"sql(WITH twin AS (
              DELETE FROM pac_miejsca_pracy WHERE id_pac = :1
                 AND id_miejsca_pracy IN (SELECT id_miejsca_pracy FROM pac_miejsca_pracy WHERE id_pac = :0) RETURNING *)
          UPDATE pac_miejsca_pracy k SET czy_aktualne = k.czy_aktualne OR twin.czy_aktualne
            FROM twin WHERE k.id_pac = :0 AND k.id_miejsca_pracy = twin.id_miejsca_pracy)sql",
    R"sql(WITH twin AS (
              DELETE FROM kom_umowa_beneficjenci WHERE id_pac = :1
                 AND id_pakietu IN (SELECT id_pakietu FROM kom_umowa_beneficjenci WHERE id_pac = :0) RETURNING *)
          UPDATE kom_umowa_beneficjenci k
             SET nr_karty = coalesce(k.nr_karty, twin.nr_karty), uwagi = coalesce(k.uwagi, twin.uwagi)
            FROM twin WHERE k.id_pac = :0 AND k.id_pakietu = twin.id_pakietu)sql",
    R"sql(UPDATE kom_umowa_beneficjenci SET id_pac_nadrz = NULL
           WHERE id_pac IN (:0, :1) AND id_pac_nadrz IN (:0, :1))sql",
    R"sql(UPDATE pacjent k
             SET id_opiekuna = nullif(k.id_opiekuna, d.id_pac), id_opiekuna2 = nullif(k.id_opiekuna2, d.id_pac),
                 telefon = coalesce(k.telefon, d.telefon), email = coalesce(k.email, d.email),
                 id_dodatkowy = coalesce(k.id_dodatkowy, d.id_dodatkowy),
                 uwagi = nullif(concat_ws(E'\n', k.uwagi, nullif(d.uwagi, k.uwagi)), ''), rowver = k.rowver + 1
            FROM pacjent d WHERE k.id_pac = :0 AND d.id_pac = :1)sql",
};

// The patient must exist, because the first row is taken without a test. MergePatients has made
// sure of that by the time it calls this.
TPF_Dekl_FunDod::PatientIdentity IdentityOf(int patient)
{
    return TPF_Dekl_FunDod::PatientIdentity::Of(
        db::Rows(R"sql(SELECT * FROM pacjent WHERE id_pac = :0)sql", patient)[0]);
}

/// Texts are joined and a tick on either card counts; of two measurements the kept card's stays.
Variant Combined(const Field& kept, const Variant& other)
{
    // Whatever the type, a gap on the kept card is filled from the other.
    if (kept.IsBlank())
        return other;
    if (kept.Type() == FieldType::Boolean)
        return kept.AsBool() || other.AsBool();
    // Equal texts are not repeated. Different ones, such as "pyłki" and "orzechy", end up on two
    // lines with the kept one first.
    if (kept.Type() == FieldType::Memo && !other.IsBlank() && kept != other)
        return QString(kept.AsString() + '\n' + other.AsString());
    return kept.Value();
}

void CombineMedicalData(MergedPair pair)
{
    Dataset kept;
    kept.Open(R"sql(SELECT * FROM pac_dane_med WHERE id_pac = :0)sql", pair.kept);
    // With no card to combine into, the duplicate's row is left untouched for the later move.
    if (kept.IsEmpty())
        return;
    // Reads and removes the row in one statement, so that the later move does not give the kept
    // patient a second card.
    const auto duplicate =
        db::FirstRow(R"sql(DELETE FROM pac_dane_med WHERE id_pac = :0 RETURNING *)sql", pair.duplicate);
    if (!duplicate)
        return;
    // The loop covers id_pac too, but Combined leaves that at the kept patient's value, since it
    // is neither blank, a tick nor a memo.
    for (Field* field : kept.Fields())
        field->SetIfChanged(Combined(*field, (*duplicate)[field->Name()]));
    kept.ApplyUpdates();
}

/// The tables are read from the catalogue, so that none added later is forgotten.
void MoveRemainingRows(MergedPair pair)
{
    // Builds one UPDATE for each foreign key that points to pacjent, using the key's first column.
    // A key on gr_dysppac.id_pac would give "UPDATE gr_dysppac SET id_pac = :0 WHERE id_pac = :1".
    // The :0 and :1 are still placeholders here and are filled when the statement runs.
    const std::vector<QString> moves = db::Column<QString>(R"sql(
        SELECT format('UPDATE %1$s SET %2$I = :0 WHERE %2$I = :1', CAST(conrelid AS regclass), attname)
          FROM pg_constraint JOIN pg_attribute ON attrelid = conrelid AND attnum = conkey[1]
         WHERE contype = 'f' AND confrelid = CAST('pacjent' AS regclass) ORDER BY conname)sql");
    for (const QString& move : moves)
        db::Execute(move, pair.kept, pair.duplicate);
}

} // namespace

// Returns the first obstacle as a message for the user, or an empty text when the merge may go
// ahead.
QString FindMergeObstacle(MergedPair pair)
{
    // One count catches both a patient that does not exist and the same patient given twice, since
    // either finds fewer than two rows.
    if (db::Scalar<int>(R"sql(SELECT count(*) FROM pacjent WHERE id_pac IN (:0, :1))sql", pair.kept, pair.duplicate) <
        2)
        return "Należy wskazać dwóch różnych pacjentów.";
    if (TPF_Dekl_FunDod::CountCommonActiveDeclarations(pair.kept, pair.duplicate) > 0)
        return "Obaj pacjenci mają aktywne deklaracje na tę samą listę. Należy najpierw wycofać jedną z nich.";
    if (!TPF_Kolejki_FunDod::PatientsShareNoQueue(pair.kept, pair.duplicate))
        return "Obydwaj pacjenci występują w tej samej kolejce oczekujących.\r\nScalenie danych niemożliwe.";
    if (!TPF_Gabinet_FunDod::CarePeriodsDoNotOverlap(pair.kept, pair.duplicate))
        return "Pacjenci mają wizyty w tym samym czasie w tej samej komórce.";
    // Missing blood groups are not counted, so one known and one unknown group pass, and Combined
    // later fills the gap.
    if (db::Scalar<int>(R"sql(SELECT count(DISTINCT grupa_krwi) FROM pac_dane_med WHERE id_pac IN (:0, :1))sql",
                        pair.kept, pair.duplicate) > 1)
        return "Pacjenci mają różne grupy krwi. Jeżeli to ta sama osoba, należy najpierw poprawić dane medyczne.";
    return {};
}

TPF_Dekl_FunDod::DeclarationImpact CheckMergedDeclarations(MergedPair pair)
{
    // Compares the duplicate's declarations with the kept patient's data, the same pair that
    // MergePatients passes to SyncDeclarationsWithPatient.
    return TPF_Dekl_FunDod::CheckDeclarationsAgainstPatient(pair.duplicate, IdentityOf(pair.kept));
}

// Throws when an obstacle is found, before any data is changed. The withdrawal date is used for
// the duplicate's declarations.
void MergePatients(MergedPair pair, QDate withdrawalDate)
{
    db::Transaction transaction;
    // The lock also keeps other stations from adding rows for the duplicate meanwhile.
    db::Execute(R"sql(SELECT 1 FROM pacjent WHERE id_pac IN (:0, :1) ORDER BY id_pac FOR UPDATE)sql", pair.kept,
                pair.duplicate);
    // Asked again even if the caller has done so, because the data may have changed before the
    // lock was taken. Locking in order of id keeps two stations that merge the same pair from
    // blocking each other.
    if (const QString obstacle = FindMergeObstacle(pair); !obstacle.isEmpty())
        throw Error(obstacle);

    // Comes before the move, while these declarations can still be told apart by the duplicate's
    // id. Note that both declaration calls take the duplicate first, whereas the two calls after
    // them take the kept patient first.
    TPF_Dekl_FunDod::SyncDeclarationsWithPatient(pair.duplicate, IdentityOf(pair.kept), withdrawalDate);
    TPF_Dekl_FunDod::MoveDeclarationsToPatient(pair.duplicate, pair.kept);
    TPF_Gabinet_FunDod::MovePatientRecords(pair.kept, pair.duplicate);
    TPF_Kolejki_FunDod::MovePatientEntries(pair.kept, pair.duplicate);
    CombineMedicalData(pair);
    // Removes shared entries while both owners can still be told apart, carrying some of their
    // details over. The last statement also clears a guardian link from the kept patient to the
    // duplicate, which the next step could otherwise turn into a link to himself.
    for (const char* statement : kReconciliations)
        db::Execute(statement, pair.kept, pair.duplicate);
    MoveRemainingRows(pair);
    UpdateWardsData(pair.kept);
    // Comes last among the changes, when the rows that referred to the duplicate already belong to
    // the kept patient.
    db::Execute(R"sql(DELETE FROM pacjent WHERE id_pac = :0)sql", pair.duplicate);
    transaction.Commit();
    // After the commit, so that a reload cannot pick up the state before the merge again.
    Slu().InvalidateTable("pacjent");
}

} // namespace TPF_Pacjent_FunDod
