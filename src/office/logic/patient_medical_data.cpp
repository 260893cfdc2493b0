/*
 * Reads a patient's row of pac_dane_med into a TPacDaneMed with a single query. The query also
 * fetches what the table lacks: the birth date, the name of the blood group and the joined names
 * of the dispensary groups. The rest is a copy from column to member, with one flag worked out
 * from the age.
 */
#include "office/logic/patient_medical_data.h"

#include "data/db.h"
#include "patients/logic/age.h"

std::optional<TPacDaneMed> TPacDaneMed::CreateLoaded(int patient)
{
    // The groups are gathered in a subquery, so a patient with several still gives one row. They
    // are sorted without regard to case: "Cukrzyca" and "astma" become "astma; Cukrzyca". With no
    // groups the result is NULL. The blood group's name has an alias of its own, because m.*
    // already brings the code as grupa_krwi.
    const db::Result found = db::Rows(R"sql(
        SELECT m.*, p.data_ur, slu_nazwa('QOLT', 'GRUPA_KRWI', m.grupa_krwi) AS nazwa_grupy_krwi,
               (SELECT string_agg(w.nazwa, '; ' ORDER BY upper(w.nazwa))
                  FROM gr_dysppac g JOIN wart_kodowa w ON w.slownik = 'GRUPY_DYSPAN' AND w.kod = g.kod
                 WHERE g.id_pac = m.id_pac) AS grupy_dysp
          FROM pac_dane_med m JOIN pacjent p USING (id_pac)
         WHERE m.id_pac = :0)sql",
                                      patient);
    // No row is reported as nothing instead of a struct of defaults, so that a caller can tell
    // missing data from a record whose answers are all "no".
    if (found.IsEmpty())
        return std::nullopt;
    const db::Row row = found[0];
    // Checked for validity before the age is computed, so a patient without a birth date does not
    // count as a small child. An age of 3 still sets the flag, 4 does not.
    const QDate born = row["data_ur"].AsDate();

    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new column goes to the same place in both. A member left out here would silently keep its
    // default.
    return TPacDaneMed{
        .id_pac = patient,
        .czy_do_lat3 = born.isValid() && TPF_Pacjent_FunDod::AgeInYears(born) <= 3,
        .czy_wysw_grupe_krwi = row["czy_wysw_grupe_krwi"].AsBool(),
        .czy_wysw_grupy_dysp = row["czy_wysw_grupy_dysp"].AsBool(),
        .czy_wysw_inne = row["czy_wysw_inne"].AsBool(),
        .czy_wysw_nosic = row["czy_wysw_nosic"].AsBool(),
        .czy_wysw_ped = row["czy_wysw_ped"].AsBool(),
        .czy_wysw_przeb_chor = row["czy_wysw_przeb_chor"].AsBool(),
        .czy_wysw_uczul = row["czy_wysw_uczul"].AsBool(),
        .czy_wysw_urazy = row["czy_wysw_urazy"].AsBool(),
        .czy_wysw_uzal = row["czy_wysw_uzal"].AsBool(),
        .czy_wysw_wyw_ginek = row["czy_wysw_wyw_ginek"].AsBool(),
        .czy_wysw_wyw_rodz = row["czy_wysw_wyw_rodz"].AsBool(),
        .czy_wysw_wyw_srod = row["czy_wysw_wyw_srod"].AsBool(),
        .grupa_krwi = row["nazwa_grupy_krwi"].AsString(),
        .grupy_dysp = row["grupy_dysp"].AsString(),
        .uczulenia = row["uczulenia"].AsString(),
        .przebyte_choroby = row["przebyte_choroby"].AsString(),
        .urazy = row["urazy"].AsString(),
        .inne_czynniki_ryzyka = row["inne_czynniki_ryzyka"].AsString(),
        .wywiad_ginek = row["wywiad_ginek"].AsString(),
        .wywiad_rodz = row["wywiad_rodz"].AsString(),
        .wywiad_srod = row["wywiad_srod"].AsString(),
        .nosic_hiv = row["nosic_hiv"].AsBool(),
        .nosic_wzw = row["nosic_wzw"].AsBool(),
        .nosic_inne = row["nosic_inne"].AsString(),
        .uzal_alkohol = row["uzal_alkohol"].AsBool(),
        .uzal_kawa = row["uzal_kawa"].AsBool(),
        .uzal_leki = row["uzal_leki"].AsBool(),
        .uzal_narkotyki = row["uzal_narkotyki"].AsBool(),
        .uzal_papierosy = row["uzal_papierosy"].AsBool(),
        .uzal_inne = row["uzal_inne"].AsString(),
        .ped_dlugosc_ciala = row["ped_dlugosc_ciala"].As<std::optional<int>>(),
        .ped_masa_ur = row["ped_masa_ur"].As<std::optional<int>>(),
        .ped_wynik_apgar = row["ped_wynik_apgar"].As<std::optional<int>>(),
        .ped_karmienie = row["ped_karmienie"].AsString(),
        .ped_nietoler_pokarm = row["ped_nietoler_pokarm"].AsString(),
        .ped_zaburz_rozw = row["ped_zaburz_rozw"].AsString(),
        .ped_inne = row["ped_inne"].AsString(),
        .czy_opieka_srod = row["czy_opieka_srod"].AsBool(),
        .opieka_srod_data_do = row["opieka_srod_data_do"].AsDate(),
        .wynik_barthel = row["wynik_barthel"].As<std::optional<int>>(),
    };
}
