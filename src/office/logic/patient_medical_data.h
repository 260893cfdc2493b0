// A patient's standing medical data (pac_dane_med), and which of its sections the summary shows. Members are named
// after the columns.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct TPacDaneMed {
    /// Nothing when the patient has no such data.
    static std::optional<TPacDaneMed> CreateLoaded(int patient);

    int id_pac = 0;
    /// At most three years old.
    bool czy_do_lat3 = false;

    bool czy_wysw_grupe_krwi = false;
    bool czy_wysw_grupy_dysp = false;
    bool czy_wysw_inne = false;
    bool czy_wysw_nosic = false;
    bool czy_wysw_ped = false;
    bool czy_wysw_przeb_chor = false;
    bool czy_wysw_uczul = false;
    bool czy_wysw_urazy = false;
    bool czy_wysw_uzal = false;
    bool czy_wysw_wyw_ginek = false;
    bool czy_wysw_wyw_rodz = false;
    bool czy_wysw_wyw_srod = false;

    /// Names, not codes; the groups are joined by "; ".
    QString grupa_krwi;
    QString grupy_dysp;

    QString uczulenia;
    QString przebyte_choroby;
    QString urazy;
    QString inne_czynniki_ryzyka;
    QString wywiad_ginek;
    QString wywiad_rodz;
    QString wywiad_srod;

    bool nosic_hiv = false;
    bool nosic_wzw = false;
    QString nosic_inne;

    bool uzal_alkohol = false;
    bool uzal_kawa = false;
    bool uzal_leki = false;
    bool uzal_narkotyki = false;
    bool uzal_papierosy = false;
    QString uzal_inne;

    std::optional<int> ped_dlugosc_ciala;
    std::optional<int> ped_masa_ur;
    std::optional<int> ped_wynik_apgar;
    QString ped_karmienie;
    QString ped_nietoler_pokarm;
    QString ped_zaburz_rozw;
    QString ped_inne;

    bool czy_opieka_srod = false;
    QDate opieka_srod_data_do;
    std::optional<int> wynik_barthel;
};
