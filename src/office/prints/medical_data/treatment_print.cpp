/*
 * Loads one treatment with its patient, unit and performer in a single query and lays the row out
 * as bands from top to bottom. The constructor only stores the id and the page setup; the database
 * is read when Build runs. Unit, performer, course and description get a band only when they are
 * filled in.
 */
#include "office/prints/medical_data/treatment_print.h"

#include "data/db.h"
#include "office/forms/medical_data/treatments.h"
#include "patients/logic/address.h"

using namespace report;

TrZabiegA5::TrZabiegA5(int treatment) : TqrRapBase("Zabieg", kA5), treatment_(treatment)
{
    setup_.margins = 5;
    setup_.font = Tahoma(10);
}

void TrZabiegA5::Build(Document& page)
{
    // The patient is inner-joined, so a treatment without a patient row gives nothing, while a
    // missing unit or performer still prints. The last subquery names the user who is printing,
    // not the one who did the treatment.
    const auto found = db::FirstRow(R"sql(
        SELECT z.*, p.imiona, p.nazwisko, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto, p.pesel, p.telefon,
               j.nazwa AS komorka, concat_ws(' ', u.nazwisko, u.imiona) AS realizujacy,
               (SELECT 'Wydrukował: ' || concat_ws(' ', nazwisko, imiona) FROM dbap_uzytkownicy
                 WHERE kod = get_dbap_user()) AS wydrukowal
          FROM zabiegi z
          JOIN pacjent p ON p.id_pac = z.id_pac
          LEFT JOIN jos j ON j.idk_jos = z.idk_jos
          LEFT JOIN dbap_uzytkownicy u ON u.kod = z.id_uzytk_real
         WHERE z.id_zabiegu = :0)sql",
                                    treatment_);
    // An unknown id adds no bands and raises no error.
    if (!found)
        return;
    const db::Row& row = *found;
    page.Band(13.5)
        .Labelled({0, 0, 85}, "Pacjent:", row["imiona"].AsString() + " " + row["nazwisko"].AsString())
        .Labelled({88}, "PESEL:", row["pesel"])
        .Labelled({0, 4.5, 85}, "Adres:", TPF_Pacjent_FunDod::FormatAddress(Address::Of(row)))
        .Labelled({88, 4.5}, "Telefon:", row["telefon"]);
    page.Band(13.0)
        .Labelled({0, 0}, "Data wykonania:", row["data_wykonania"])
        .Labelled({0, 4.5}, "Rodzaj:", TreatmentKinds(row));
    if (!row["komorka"].IsBlank())
        page.Band(4.5).Labelled({0, 0}, "Komórka org.:", row["komorka"]);
    // Tests the stored id and not the joined name, so the band also appears, with an empty name,
    // when the user row is gone.
    if (!row["id_uzytk_real"].IsNull())
        page.Band(4.5).Labelled({0, 0}, "Realizujący:", row["realizujacy"]);
    if (!row["przebieg"].IsBlank())
        page.Band(13.0).Heading({0, 0}, "Przebieg:").Wrapped({0, 4.5}, row["przebieg"]);
    if (!row["opis"].IsBlank())
        page.Band(13.0).Heading({0, 0}, "Opis:").Wrapped({0, 4.5}, row["opis"]);
    page.Band(8.7).Text({0, 3}, row["wydrukowal"], Size(8) | kRight);
}
