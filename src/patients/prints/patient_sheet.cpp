/*
 * Prints what the patient sheets have in common. Build reads the patient's row, prints stamp,
 * title and identity, and passes the same row to the derived BuildBody, which adds the rest and
 * may call AddSignatures.
 */
#include "patients/prints/patient_sheet.h"

#include "data/db.h"
#include "patients/logic/address.h"
#include "patients/logic/identity.h"
#include "platform/values/format.h"

using namespace report;

// Paper narrower than A4, such as A5, gets the font of size 8 instead of 10.
PatientSheet::PatientSheet(const QString& title, int patient, Paper paper)
    : TqrRapBaseClear(title, {.paper = paper, .font = Tahoma(paper.width < kA4.width ? 8 : 10)}), patient_(patient)
{
}

void PatientSheet::Build(Document& page)
{
    const auto found = db::FirstRow(R"sql(SELECT * FROM pacjent WHERE id_pac = :0)sql", patient_);
    // Raised before anything is put on the page, so BuildBody can rely on a row.
    if (!found)
        throw Error("Nie znaleziono pacjenta.");
    const db::Row& patient = *found;

    page.Band().Wrapped({}, TqrRapBase::StampRows().join(u'\n'), Size(8)).Padding(6);
    page.Band().Wrapped({}, GetReportTitle(), Size(13) | kBold | kCentre).Padding(5);
    page.Band(5).Labelled({}, "Nazwisko i imię:", Format("%s %s", patient["nazwisko"], patient["imiona"]));
    // kZeroPesel marks a patient without a number and is printed as "brak".
    page.Band(5)
        .Labelled({0, 0, 55}, "PESEL:", patient["pesel"] == kZeroPesel ? "brak" : patient["pesel"])
        .Labelled({60}, "Data urodzenia:", patient["data_ur"]);
    page.Band(5).Labelled({}, "Adres:", TPF_Pacjent_FunDod::FormatAddress(Address::Of(patient)));
    BuildBody(page, patient);
}

void PatientSheet::AddSignatures(Document& page)
{
    constexpr double kLine = 60;
    // The second signature starts one line length from the right edge: on a width of 190 it begins
    // at 130 and ends at 190.
    page.Band(22)
        .KeepTogether()
        .Signature({0, 16, 40}, "miejscowość i data")
        .Signature({page.Width() - kLine, 16, kLine}, "podpis pacjenta lub przedstawiciela ustawowego");
}
