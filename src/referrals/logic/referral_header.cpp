/*
 * Collects what a referral states about its provider, doctor and patient. Load reads everything in
 * one query, keeps the raw row in the header and derives from it the texts that depend on several
 * columns or on settings. The two Compose functions build the multi-line blocks from plain facts
 * and leave out the lines that have no data.
 */
#include "referrals/logic/referral_header.h"

#include "core/text/barcode_font.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"

namespace TPF_Skierowania_FunDod {

// Each added line brings its own leading line break, so a skipped one leaves no gap. The order of
// the tests is the order of the lines in the block.
QString ComposeProviderBlock(const ProviderFacts& f, bool printRegon, bool printCode8)
{
    const auto phoneOf = [](const QString& phone) { return phone.isEmpty() ? QString() : "\r\nTel.: " + phone; };
    // Address and phone come from the same source: if the cell has either, the institution's are
    // not used, so a cell with an address but no phone shows no phone.
    QString text = !f.cellAddress.isEmpty() || !f.cellPhone.isEmpty() ? f.cellAddress + phoneOf(f.cellPhone)
                                                                     : f.institutionAddress + phoneOf(f.institutionPhone);
    if (!f.regon.isEmpty() && printRegon)
        text += "\r\nREGON: " + f.regon;
    if (!f.registerNumber.isEmpty())
        text += "\r\nNr wpisu do rej.: " + f.registerNumber;
    else if (!f.code1.isEmpty())
        text += "\r\nKod res. cz. I: " + f.code1;
    if (!f.code5.isEmpty())
        text += "\r\nKod res. cz. V: " + f.code5 + (f.unitName.isEmpty() ? QString() : " - " + f.unitName);
    if (!f.code7.isEmpty())
        text += "\r\nKod res. cz. VII: " + f.code7 + " - " + f.cellName;
    if (!f.code8.isEmpty() && printCode8)
        text += "\r\nKod res. cz. VIII: " + f.code8 + " - " + f.code8Name;
    if (!f.contract.isEmpty())
        text += "\r\nNr umowy: " + f.contract;
    return text;
}

QString ComposeDoctorBlock(const DoctorFacts& f)
{
    QString text = f.surname + ' ' + f.firstName;
    // Groups are dropped when the specialities already begin with them in any letter case:
    // "Lekarz" is left out before "lekarz rodzinny" but kept before "kardiologia".
    if (!f.groups.isEmpty() && !f.specialities.startsWith(f.groups, Qt::CaseInsensitive))
        text += "\r\n" + f.groups;
    if (!f.specialities.isEmpty())
        text += "\r\n" + f.specialities;
    if (!f.licence.isEmpty())
        text += "\r\nNPWZ: " + f.licence;
    // With no name at all, trimming also removes the line break that the next line brought.
    return text.trimmed();
}

} // namespace TPF_Skierowania_FunDod

ReferralHeader ReferralHeader::Load(int referral)
{
    ReferralHeader header;
    // Only the institution and the patient are required; a referral without a cell, a doctor or
    // codes still gives a row. Codes are taken for the year and month of issue, not for today, and
    // LIMIT 1 keeps one row if several periods match. The mother's data are wanted for a patient
    // born less than six months before issue whose PESEL is missing or all zeros, the
    // representative's for one who is incapacitated or under eighteen at issue; the comparison is
    // strict, so a referral issued on the eighteenth birthday no longer asks by age.
    header.row = db::FirstRow(R"sql(
        SELECT i.adr_kod_poczt AS inst_kod_poczt, i.adr_miejsc AS inst_miasto, i.adr_ulica_nr AS inst_ulica,
               i.kod_resort1 AS inst_kod_res_1, i.nazwa AS inst_nazwa, i.nr_wpisu_rej AS inst_nr_wpisu_rej,
               i.ofic_tel AS inst_telefon, i.regon AS inst_regon,
               adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS inst_adres,
               j.kod_resort5 AS kom_kod_res_5, j.nazwa AS kom_nazwa, j.nazwa_jedn_org AS kom_nazwa_jedn_org,
               j.telefon AS kom_telefon, k.kod_res_7 AS kom_kod_res_7, k.kod_res_8 AS kom_kod_res_8,
               adres_as_string(j.adr_ulica_nr, NULL, NULL, j.adr_kod_poczt, j.adr_miejsc) AS kom_adres,
               slu_nazwa('QOLT', 'KOD_RESORT8_SPEC_2', k.kod_res_8) AS kom_nazwa_res_8,
               l.imie AS lek_imie, l.nazwisko AS lek_nazwisko, l.nr_prawa_zawodu AS lek_nr_prawa,
               (SELECT string_agg(w.nazwa, ', ' ORDER BY upper(w.nazwa))
                  FROM lekarz_gr_zaw g JOIN wart_kodowa w ON w.slownik = 'R_PERSONELU' AND w.kod = g.kod_g
                 WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS lek_grupa_zaw,
               (SELECT string_agg(w.nazwa, ', ' ORDER BY upper(w.nazwa))
                  FROM lekarz_spec c JOIN wart_kodowa w ON w.slownik = 'SPECJALNOSC_PERS' AND w.kod = c.kod
                 WHERE c.id_lekarza = l.id_lekarza) AS lek_spec,
               p.data_ur AS pac_data_ur, p.imie_1 AS pac_imie_1, p.imie_2 AS pac_imie_2, p.imiona AS pac_imiona,
               p.nazwisko AS pac_nazwisko, p.kod_kasa_ch AS pac_kod_kasa_ch, p.kod_poczt AS pac_kod_poczt,
               p.miasto AS pac_miasto, p.ulica AS pac_ulica, p.nr_domu AS pac_nr_domu, p.nr_lokalu AS pac_nr_lokalu,
               p.matka_pesel AS pac_matka_pesel, p.matka_nr_dok_ident AS pac_matka_nr_dok_ident,
               p.pesel AS pac_pesel, p.plec AS pac_plec, p.telefon AS pac_telefon,
               p.przedst_ustaw_adres AS pac_przedst_adres, p.przedst_ustaw_nii AS pac_przedst_nii,
               concat_ws(' ', p.nazwisko, p.imiona) AS pac_nii,
               adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS pac_adres,
               p.data_ur > s.dt_wystawienia - interval '6 months' AND coalesce(p.pesel, '00000000000') = '00000000000'
                   AS pac_czy_dane_matki,
               coalesce(p.czy_ubezwlasnowolniony, false) OR p.data_ur > s.dt_wystawienia - interval '18 years'
                   AS pac_czy_dane_przedst,
               s.dt_wystawienia AS skier_data, s.nr_kuponu AS skier_nr_kuponu, s.nr_umowy AS skier_nr_umowy
          FROM skierowanie s
          JOIN instytucja i ON i.id_inst = -1
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN jos j ON j.idk_jos = s.idk_jos_kier
          LEFT JOIN jos_kody_nfz k ON k.idk_jos = s.idk_jos_kier AND k.rok = extract(year FROM s.dt_wystawienia)
                                      AND extract(month FROM s.dt_wystawienia) BETWEEN k.miesiac_od AND k.miesiac_do
          LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.id_skier = :0
         LIMIT 1)sql",
                              referral);
    // No row means that the referral, its patient or the institution was not found; the derived
    // members then keep their defaults.
    if (!header.row)
        return header;

    const auto t = [&](const char* column) { return header.Text(column); };
    // The facts are given by position, so these columns must follow the field order of
    // ProviderFacts; as they are all texts, a swapped pair would still compile.
    header.swiad_dane = TPF_Skierowania_FunDod::ComposeProviderBlock(
        {t("kom_adres"), t("kom_telefon"), t("inst_adres"), t("inst_telefon"), t("inst_regon"), t("inst_nr_wpisu_rej"),
         t("inst_kod_res_1"), t("kom_kod_res_5"), t("kom_nazwa_jedn_org"), t("kom_kod_res_7"), t("kom_nazwa"),
         t("kom_kod_res_8"), t("kom_nazwa_res_8"), t("skier_nr_umowy")},
        TPF_SysAdmin_FunDod::IsReferralPrintRegon(), TPF_SysAdmin_FunDod::IsReferralPrintCode8());
    header.lekarz_dane = TPF_Skierowania_FunDod::ComposeDoctorBlock(
        {t("lek_nazwisko"), t("lek_imie"), t("lek_grupa_zaw"), t("lek_spec"), t("lek_nr_prawa")});
    // The age is counted to the day of issue, so printing the referral again later shows the same
    // one.
    if (const QDate born = header["pac_data_ur"].AsDate(); born.isValid())
        header.pac_wiek = TPF_Pacjent_FunDod::FormatAge(born, header["skier_data"].AsDate());
    // The mother's document number stands in when IsGivenPesel does not accept her PESEL.
    const QString motherPesel = t("pac_matka_pesel");
    header.pac_nr_ident_matki = IsGivenPesel(motherPesel) ? motherPesel : t("pac_matka_nr_dok_ident");
    header.pac_dane_przedst = t("pac_przedst_nii");
    // The comma appears only between two parts; an address without a name stands alone.
    if (!t("pac_przedst_adres").isEmpty())
        header.pac_dane_przedst += (header.pac_dane_przedst.isEmpty() ? "" : ", ") + t("pac_przedst_adres");
    // The bar code needs both this authorization kind and a coupon number; otherwise the member is
    // left unset.
    if (GetAuthorizationKind() == u"1" && !t("skier_nr_kuponu").isEmpty())
        header.skier_kod_kres_kuponu = BarcEncode(t("skier_nr_kuponu"));
    header.pac_czy_dane_matki = header["pac_czy_dane_matki"].AsBool();
    header.pac_czy_dane_przedst = header["pac_czy_dane_przedst"].AsBool();
    return header;
}
