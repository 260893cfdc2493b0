/*
 * Fills in the bodies of three patient sheets: the data sheet, the authorisations and the consent
 * to an examination. PatientSheet::Build prints the common head first and then calls BuildBody
 * with the patient's row. The two sheets to be signed share the helper for the representative and
 * end with AddSignatures; the data sheet has no signatures.
 */
#include "patients/prints/patient_prints.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "patients/logic/address.h"
#include "platform/report/table.h"
#include "platform/values/clock.h"

using namespace report;

namespace {

// Prints one kind of authorisation with three outcomes: a named person ticks the first box,
// entries without a name tick the second, and no current entry leaves both open for the patient to
// tick by hand.
void AddAuthorisation(Document& page, const Variant& patient, const char* kind, const QString& purpose)
{
    // An entry whose last day is today still counts. Null names sort last, so the first row is
    // enough to tell whether such entries stand alone or follow a named person.
    const db::Result entries = db::Rows(R"sql(
        SELECT osoba_nii, osoba_pesel, osoba_adres, osoba_telefon FROM pac_upowaznienia
         WHERE id_pac = :0 AND rodzaj = :1 AND NOT czy_usuniete AND (data_do IS NULL OR data_do >= :2)
         ORDER BY osoba_nii NULLS LAST)sql",
                                        patient, kind, Today());
    const bool namesSomebody = !entries.IsEmpty() && !entries[0]["osoba_nii"].IsBlank();

    page.Band().Wrapped({0, 5}, purpose, kBold).Padding(2).KeepWithNext();
    page.Band(6)
        .CheckBox({}, namesSomebody, "upoważniam:")
        .CheckBox({45}, !entries.IsEmpty() && !namesSomebody, "nie upoważniam nikogo");
    Table people(page, {Column("Nazwisko i imię"), Column("PESEL", 25), Column("Adres"), Column("Telefon", 25)},
                 {.rowHeight = 9});
    for (const db::Row& row : entries)
        if (!row["osoba_nii"].IsBlank())
            people.Row({row["osoba_nii"], row["osoba_pesel"], row["osoba_adres"], row["osoba_telefon"]});
    // One blank row gives room to write a person in by hand.
    if (!namesSomebody)
        people.Row({"", "", "", ""});
}

void AddRepresentative(Document& page, const db::Row& patient)
{
    if (!patient["przedst_ustaw_nii"].IsBlank())
        page.Band(5).Labelled({}, "Przedstawiciel ustawowy:", patient["przedst_ustaw_nii"]);
}

} // namespace

void TrDanePacjenta::BuildBody(Document& page, const db::Row& patient)
{
    // The register keeps codes in these columns; the dictionary gives the name to print.
    const auto nameOf = [&](const char* dictionary, const char* column) {
        return Slu().GetItemName(dictionary, patient[column].AsString());
    };
    // The order here is the order on paper. The "asz_" columns hold the registered address; the
    // head already shows the one without a prefix.
    const std::pair<const char*, Value> facts[] = {
        {"Adres zameldowania:", TPF_Pacjent_FunDod::FormatAddress(Address::Of(patient, "asz_"))},
        {"Płeć:", nameOf("QOLT&PLEC", "plec")},
        {"Nazwisko rodowe:", patient["nazw_pan"]},
        {"Miejsce urodzenia:", patient["miejsce_ur"]},
        {"Data zgonu:", patient["data_zgonu"]},
        {"Id dodatkowy:", patient["id_dodatkowy"]},
        {"Dowód osobisty:", patient["nr_dowosob"]},
        {"Paszport:", patient["nr_paszport"]},
        {"Telefon:", patient["telefon"]},
        {"Drugi telefon:", patient["telefon2"]},
        {"E-mail:", patient["email"]},
        {"Oddział NFZ:", nameOf("QOLT&KASA_CHORYCH", "kod_kasa_ch")},
        {"Uprawnienie dodatkowe:", nameOf("QOLT&UPRAWNIENIE_PO", "uprawnienia_po")},
        {"Opiekun:", patient["opiekun_nii"]},
        {"Telefon opiekuna:", patient["opiekun_telefon"]},
        {"Przedstawiciel ustawowy:", patient["przedst_ustaw_nii"]},
        {"Adres przedstawiciela:", patient["przedst_ustaw_adres"]},
        {"Uwagi:", patient["uwagi"]},
    };
    page.Band(6).Rule({0, 3});
    // A fact without text takes no line, so the length of the sheet depends on what is filled in.
    for (const auto& [label, value] : facts)
        if (!value.text.isEmpty())
            page.Band(5).Labelled({}, label, 50, value);
}

void TrOswiadczeniePacjenta::BuildBody(Document& page, const db::Row& patient)
{
    AddRepresentative(page, patient);
    // "I" and "D" are values of pac_upowaznienia.rodzaj, so each section lists only its own kind.
    AddAuthorisation(page, patient["id_pac"], "I",
                     "Do uzyskiwania informacji o moim stanie zdrowia i udzielonych świadczeniach zdrowotnych");
    AddAuthorisation(page, patient["id_pac"], "D", "Do uzyskiwania mojej dokumentacji medycznej");
    AddSignatures(page);
}

void TrZgodaNaBadanie::BuildBody(Document& page, const db::Row& patient)
{
    AddRepresentative(page, patient);
    // The rule at 21 lies near the foot of this band of 24, and the next band adds a second one:
    // two lines for writing in what is consented to.
    page.Band(24)
        .Wrapped({0, 5}, "Wyrażam zgodę na przeprowadzenie badania lub udzielenie świadczenia zdrowotnego:")
        .Rule({0, 21});
    page.Band(10).Rule({0, 5});
    page.Band().Wrapped({}, "Otrzymałam/em informację o jego celu i przebiegu oraz miałam/em możliwość zadania pytań.");
    AddSignatures(page);
}
