/*
 * Answers questions about one patient, reading the database afresh on each call and keeping
 * nothing in between. The header, the check for a representative and the check of visit dates
 * share PatientRow and apply the rules of age.h and identity.h to its columns. The authorisation
 * and entitlement checks leave the work to a single query. Periods include both their first and
 * their last day.
 */
#include "patients/logic/patient_facts.h"

#include "data/db.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"

namespace TPF_Pacjent_FunDod {

namespace {

constexpr int kAgeOfMajority = 18;
// Counted in days from birth, not in calendar months: for a child born on 1 January 2023 a visit
// on 30 June is day 180 and passes, one on 1 July does not.
constexpr int kDaysWithoutOwnPesel = 180;

// Empty when there is no such patient; the callers must test this before reading a column.
std::optional<db::Row> PatientRow(int patient)
{
    return db::FirstRow(R"sql(
        SELECT nazwisko, imiona, plec, pesel, status_nr_pesel, data_ur, data_zgonu, czy_ubezwlasnowolniony,
               przedst_ustaw_nii, przedst_ustaw_adres
          FROM pacjent WHERE id_pac = :0)sql",
                        patient);
}

} // namespace

QDate GetBirthDate(int patient)
{
    return db::Scalar<QDate>(R"sql(SELECT data_ur FROM pacjent WHERE id_pac = :0)sql", patient);
}

QString GetSex(int patient)
{
    return db::Scalar<QString>(R"sql(SELECT plec FROM pacjent WHERE id_pac = :0)sql", patient);
}

QString BuildPatientHeaderHtml(int patient, const QString& prefix)
{
    const auto found = PatientRow(patient);
    // An unknown patient leaves the prefix alone, with no error.
    if (!found)
        return prefix;
    const db::Row& row = *found;

    QString header = prefix + Markup("<B>%1 %2</B>", row["nazwisko"].AsString(), row["imiona"].AsString());
    if (!row["plec"].IsBlank())
        header += Markup(" (%1)", row["plec"].AsString());
    // The zeros that stand for a missing number are not shown as a PESEL.
    if (!row["pesel"].IsBlank() && row["pesel"] != kZeroPesel)
        header += Markup(", PESEL: <B>%1</B>", row["pesel"].AsString());
    // With a date of death the age is the one at death. Without one the date is invalid, which
    // FormatAge takes as today. An unrecorded birth date gives an empty text and the part is left
    // out.
    if (const QString age = FormatAge(row["data_ur"].AsDate(), row["data_zgonu"].AsDate()); !age.isEmpty())
        header += Markup(", wiek: <B>%1</B>", age);
    return header;
}

bool HasCurrentAuthorisations(int patient)
{
    // Distinct kinds are counted, so two current entries of the same kind do not make up for the
    // other one. An entry without an end date has no limit.
    return db::Scalar<bool>(R"sql(
        SELECT count(DISTINCT rodzaj) = 2 FROM pac_upowaznienia
         WHERE id_pac = :0 AND NOT czy_usuniete AND data_od <= :1 AND (data_do IS NULL OR data_do >= :1))sql",
                            patient, Today());
}

bool LacksLegalRepresentative(int patient)
{
    const auto found = PatientRow(patient);
    if (!found)
        return false;
    const db::Row& row = *found;
    // The test for a value is needed because AgeInYears gives 0 for a missing birth date, which
    // would make the patient a minor.
    const bool isMinor = row["data_ur"].HasValue() && AgeInYears(row["data_ur"].AsDate()) < kAgeOfMajority;
    // Both the name and the address must be filled; one blank is enough to report a lack.
    return (isMinor || row["czy_ubezwlasnowolniony"].AsBool()) &&
           (row["przedst_ustaw_nii"].IsBlank() || row["przedst_ustaw_adres"].IsBlank());
}

LifetimeCheck CheckVisitDatesInLifetime(int patient, const std::vector<QDate>& dates)
{
    const auto row = PatientRow(patient);
    // Fails with an empty message, so callers must look at `passed` and not at the text.
    if (!row)
        return {false};
    const QDate born = (*row)["data_ur"].AsDate();
    const QDate died = (*row)["data_zgonu"].AsDate();
    // The first date that fails decides the message. An empty list passes.
    for (const QDate date : dates) {
        // An unrecorded birth or death sets no limit on its side; visits on the very day of birth
        // or death are allowed.
        if ((born.isValid() && date < born) || (died.isValid() && date > died))
            return {false, "Data rozpoczęcia wizyty wykracza poza okres życia pacjenta."};
        if ((*row)["status_nr_pesel"] == PeselStatus::kNewborn && born.daysTo(date) > kDaysWithoutOwnPesel)
            return {false, "Należy podać numer PESEL noworodkowi jeżeli skończył 6 miesięcy."};
    }
    return {};
}

} // namespace TPF_Pacjent_FunDod

bool TUprawnieniePac::IsValidAtDate(int patient, const QString& kind, QDate date)
{
    // A missing issue date or deactivation date leaves that end of the period open.
    return db::Exists(R"sql(
        SELECT 1 FROM pac_uprawnienia
         WHERE id_pac = :0 AND rodzaj = :1 AND NOT czy_usuniete
           AND (data_wystawienia IS NULL OR data_wystawienia <= :2) AND (data_dezakt IS NULL OR data_dezakt >= :2))sql",
                      patient, kind, date);
}
