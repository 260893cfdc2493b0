/*
 * Offers the patient's referrals in status 'W', one kind per class, newest first with id_skier
 * deciding between equal dates. Each class gives the base's BuildList a query on :idpac and the
 * columns to show.
 */
#include "office/forms/records/results/referral_chooser.h"

// The subquery takes the test with the lowest id_badania, so a referral with several tests still
// makes one row; without tests the column is null.
void TfWyborSkierowaniaBadanieDiag::Build()
{
    BuildList(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(60)) AS lekarz_nii,
               (SELECT b.nazwa FROM skier_badania_diag sb JOIN badania_diag b ON b.id_badania = sb.id_badania
                 WHERE sb.id_skier = s.id_skier ORDER BY sb.id_badania LIMIT 1) AS badanie
          FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.t_elecz = 'BDXXX' AND s.status = 'W' AND s.id_pac = :idpac
         ORDER BY s.dt_wystawienia DESC, s.id_skier DESC)sql",
              {{"dt_wystawienia", 12, "Data wyst."}, {"lekarz_nii", 25, "Zlecający"}, {"badanie", 54, "Badanie"}});
}

// All the tests go into one cell, sorted without regard to case; a referral without tests gives an
// empty text, not null.
void TfWyborSkierowaniaBadanieLab::Build()
{
    BuildList(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(60)) AS lekarz_nii,
               array_to_string(ARRAY(SELECT b.nazwa FROM skier_badania_lab sb
                                       JOIN badania_lab b ON b.id_badania = sb.id_badania
                                      WHERE sb.id_skier = s.id_skier ORDER BY upper(b.nazwa)), ', ') AS nazwa
          FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.t_elecz = 'BLXXX' AND s.status = 'W' AND s.id_pac = :idpac
         ORDER BY s.dt_wystawienia DESC, s.id_skier DESC)sql",
              {{"dt_wystawienia", 12, "Data wyst."}, {"lekarz_nii", 25, "Zlecający"}, {"nazwa", 54, "Badania"}});
}
