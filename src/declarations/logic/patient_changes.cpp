/*
 * Compares a patient's active declarations with a new identity and corrects, replaces or moves
 * them. ActiveDeclarations supplies the rows and ImpactOn grades each one; the check reports the
 * gravest grade while the sync acts on every grade, so both follow the same rules. The routines
 * that write do so within one transaction and commit as their last step, and a refused withdrawal
 * is thrown as an Error before that commit.
 */
#include "declarations/logic/patient_changes.h"

#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "patients/logic/identity.h"
#include "platform/values/format.h"

namespace TPF_Dekl_FunDod {

namespace {

db::Result ActiveDeclarations(int patient)
{
    // concat_ws skips a null second surname, so no stray hyphen appears. The given names are
    // joined without a blank, which is why Differs removes blanks from the other side. Town and
    // street come from pacjent, since the comparison needs the stored address.
    return db::Rows(R"sql(
        SELECT d.lid_dekl, d.typ_dekl, d.st_exp, d.pesel, d.plec, d.d_urodz, d.d_podpisania, d.nazwisko,
               concat_ws('-', d.nazwisko, d.nazwisko_cz2) AS nazwisko_pelne, concat(d.imie, d.imie_2) AS imiona,
               p.miasto, p.ulica
          FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop
         WHERE d.id_pac_podop = :0 AND d.st_deklar = '0' AND d.nr_inst_rum IS NOT DISTINCT FROM :1
         ORDER BY d.lid_dekl)sql",
                    patient, OwnInstallation());
}

bool Differs(const db::Row& declaration, const PatientIdentity& identity)
{
    const auto differs = [&](const char* column, const QString& text) {
        return declaration[column].AsString().toUpper() != text.toUpper();
    };
    const bool hasNewSurname = differs("nazwisko_pelne", identity.surname);
    // The old surname has become the family name: a declaration for "Nowak" against surname
    // "Kowalska" with family name "Nowak". This counts even when the PESEL is unchanged, while
    // other surname changes do not.
    const bool tookMarriedName = hasNewSurname && !differs("nazwisko", identity.familyName);
    if (differs("plec", identity.sex) || declaration["d_urodz"].AsDate() != identity.birthDate || tookMarriedName)
        return true;
    if (IsGivenPesel(identity.pesel))
        return differs("pesel", identity.pesel);
    // Without a number the payer tells people apart by their names and address.
    return hasNewSurname || differs("imiona", QString(identity.givenNames).remove(' ')) ||
           differs("miasto", identity.city) || differs("ulica", identity.street);
}

DeclarationImpact ImpactOn(const db::Row& declaration, const PatientIdentity& identity)
{
    if (!Differs(declaration, identity))
        return DeclarationImpact::None;
    if (declaration["st_exp"] == "A")
        return DeclarationImpact::Corrected;
    // The PESEL is compared exactly here. A change of sex or birth date under the same number
    // therefore ends in ReplacedForGood.
    return declaration["pesel"].AsString() != identity.pesel ? DeclarationImpact::ReplacedForPesel
                                                             : DeclarationImpact::ReplacedForGood;
}

void Withdraw(int declaration, QDate withdrawnOn, const char* status)
{
    // Turns the refusal into an exception, so that callers cannot go on to create a second active
    // version.
    if (!ChangeDeclarationStatus(declaration, withdrawnOn, status))
        throw Error(
            Format("Nie można wycofać deklaracji nr %d: nie jest już aktywna albo podpisano ją po dacie wycofania.",
                   declaration));
}

void WriteIdentity(int declaration, const PatientIdentity& identity)
{
    // simplified() reduces runs of blanks to one, so that section(' ') finds the first and second
    // name.
    const QString names = identity.givenNames.simplified();
    db::Execute(R"sql(
        UPDATE poz_deklaracja
           SET pesel = :1, status_nr_pesel = :2, nazwisko = :3, nazwisko_cz2 = :4, nazwisko_rodowe = :5, imie = :6,
               imie_2 = :7, plec = :8, d_urodz = :9
         WHERE lid_dekl = :0)sql",
                declaration, identity.pesel, identity.peselStatus, identity.surname.section('-', 0, 0).trimmed(),
                identity.surname.section('-', 1).trimmed(), identity.familyName, names.section(' ', 0, 0),
                names.section(' ', 1, 1), identity.sex, identity.birthDate);
}

} // namespace

DeclarationImpact CheckDeclarationsAgainstPatient(int patient, const PatientIdentity& identity)
{
    DeclarationImpact gravest = DeclarationImpact::None;
    // std::max relies on the enumerators being declared from mildest to gravest.
    for (const db::Row& declaration : ActiveDeclarations(patient))
        gravest = std::max(gravest, ImpactOn(declaration, identity));
    return gravest;
}

int SyncDeclarationsWithPatient(int patient, const PatientIdentity& identity, QDate changedOn)
{
    db::Transaction transaction;
    int changed = 0;
    for (const db::Row& declaration : ActiveDeclarations(patient)) {
        const DeclarationImpact impact = ImpactOn(declaration, identity);
        if (impact == DeclarationImpact::None)
            continue;
        int current = declaration["lid_dekl"].AsInt();
        // Exported declarations get a new row, and `current` moves on to it, so the identity below
        // is written to the copy and the withdrawn row keeps its old data.
        if (impact != DeclarationImpact::Corrected) {
            Withdraw(current, changedOn, DeclarationStatus::kIdentityChanged);
            current = CreateDeclarationVersion(current, {.signedOn = changedOn});
            // Without its new version the patient would be left with no declaration on that list.
            if (current == 0)
                throw Error(Format("Nie można złożyć nowej wersji deklaracji nr %d.", declaration["lid_dekl"].AsInt()));
        }
        // Needed for a new version too: it was copied from pacjent, which does not yet hold the
        // new identity.
        WriteIdentity(current, identity);
        ++changed;
    }
    transaction.Commit();
    return changed;
}

QDate LatestSigningDate(int patient)
{
    // An invalid QDate sorts before every valid one, so it serves as the starting value.
    QDate latest;
    for (const db::Row& declaration : ActiveDeclarations(patient))
        latest = std::max(latest, declaration["d_podpisania"].AsDate());
    return latest;
}

int CountCommonActiveDeclarations(int first, int second)
{
    // The join yields each pair of rows, so two declarations against one on the same list give two
    // pairs; DISTINCT counts that list once.
    return db::Scalar<int>(R"sql(
        SELECT count(DISTINCT typ_dekl) FROM poz_deklaracja a JOIN poz_deklaracja b USING (typ_dekl, st_deklar)
         WHERE a.id_pac_podop = :0 AND b.id_pac_podop = :1 AND st_deklar = '0'
           AND a.nr_inst_rum IS NOT DISTINCT FROM :2 AND b.nr_inst_rum IS NOT DISTINCT FROM :2)sql",
                           first, second, OwnInstallation());
}

void MoveDeclarationsToPatient(int source, int target)
{
    db::Transaction transaction;
    for (const db::Row& declaration : ActiveDeclarations(source)) {
        const int id = declaration["lid_dekl"].AsInt();
        // Without a date each declaration ends on its signing day, so the date test cannot refuse
        // it.
        Withdraw(id, {}, DeclarationStatus::kPatientMerged);
        // Any declaration of the target on this list, even a withdrawn one or one of another
        // installation, prevents a new version.
        if (!FindDeclarationOfType(target, declaration["typ_dekl"].AsString()))
            CreateDeclarationVersion(id, {.patient = target});
    }
    // Must follow the loop: had the source's rows been handed over earlier, FindDeclarationOfType
    // would find them under the target and nothing would be renewed.
    db::Execute(R"sql(UPDATE poz_deklaracja SET id_pac_podop = :1 WHERE id_pac_podop = :0)sql", source, target);
    // Also reaches the versions just created, which copied the source as submitter.
    db::Execute(R"sql(UPDATE poz_deklaracja SET id_pac_zglasz = :1 WHERE id_pac_zglasz = :0)sql", source, target);
    transaction.Commit();
}

} // namespace TPF_Dekl_FunDod
