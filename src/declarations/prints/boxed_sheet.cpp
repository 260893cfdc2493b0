/*
 * Prints one patient's choice of doctor, nurse and midwife on the boxed paper form. The
 * constructor or Setup stores the patient and up to three declaration numbers, which Build then
 * uses as the parameters of two queries: one for the patient, the payer and the person who
 * submitted the declarations, one for the three choices. Page one is written from the first row,
 * and its heading also needs the second. Page two holds the choice sections and the notes. If
 * either query gives no row, nothing is drawn.
 */
#include "data/db.h"
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/form_routines.h"
#include "platform/report/band.h"

using namespace report;
using namespace TDeklRapFun;

namespace {

const Style kSmall = Size(7);
// A mask has one character per box position, so it must be as long as the text laid under it. The
// characters other than "_" print without a box, so the dashes of the value have to fall on the
// same positions.
const QString kDateMask = "__-__-____";
const QString kPostalMask = "__-___";

/// A code kept as five digits prints with its dash, where the form's mask leaves no box.
QString PostalCode(const QString& code)
{
    // Trimming comes first because the length decides: "00950 " becomes "00-950". A code that
    // already has its dash is six characters long and passes unchanged, as does an empty one.
    const QString trimmed = code.trimmed();
    return trimmed.size() == 5 ? trimmed.left(2) + "-" + trimmed.right(3) : trimmed;
}

// A null date gives empty text, which leaves the boxes blank for writing by hand.
QString DateOf(const Variant& date)
{
    return date.IsNull() ? QString() : DateGetText(date.AsDate());
}

// Reads one of the two addresses that the patient query returns in the same row: the prefix ""
// takes "ulica", "asz_" takes "asz_ulica". The query must therefore keep the same column endings
// for both, including "gmina", which is an alias for the name from one of two joins to teryt.
std::vector<BoxRow> AddressRows(const db::Row& row, const QString& prefix)
{
    const auto at = [&](const char* column) { return row[prefix + column].AsString(); };
    return {{"Ulica", 25, at("ulica")},
            {"Nr domu", 4, at("nr_domu")},
            {"Nr lokalu", 4, at("nr_lokalu")},
            {"Kod pocztowy", 6, PostalCode(at("kod_poczt")), kPostalMask},
            {"Miejscowość", 28, at("miasto")},
            {"Gmina", 24, at("gmina")},
            PhoneBoxes("Telefon", 9, at("telefon"))};
}

} // namespace

TqrDEKLDruk::TqrDEKLDruk(int patient) : TqrRapBaseClear("Deklaracja wyboru"), patient_(patient)
{
}

// Replaces all three numbers at once, so a kind left out goes back to 0 and does not keep the
// number of an earlier call. The order matters: the slots become :1, :2 and :3, which the queries
// tie to the types L, P and O.
void TqrDEKLDruk::Setup(int patient, int lidDoctor, int lidNurse, int lidMidwife)
{
    patient_ = patient;
    lids_[0] = lidDoctor;
    lids_[1] = lidNurse;
    lids_[2] = lidMidwife;
}

// The person printed as submitter is the one named on the most of the counted declarations. If one
// person submitted two of the three and another the third, the first is printed. The patient is
// the parameter :0 in both queries.
void TqrDEKLDruk::Build(Document& page)
{
    // A declaration of a kind counts when it is the one asked for (:1 to :3), or, without one, when it is active.
    const std::optional<db::Row> patient = db::FirstRow(R"sql(
        SELECT p.nazwisko, p.kod_kasa_ch, p.imie_1, p.imie_2, p.pesel, p.data_ur, p.nazw_pan, p.plec, p.nr_karty_ubezp,
               p.miasto, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.telefon, t1.nazwa AS gmina,
               p.asz_ulica, p.asz_nr_domu, p.asz_nr_lokalu, p.asz_miasto, p.asz_kod_poczt, p.asz_telefon,
               t.nazwa AS asz_gmina,
               i.nazwa AS ow_nazwa, i.adr_miejsc AS ow_miejsc, i.adr_kod_poczt AS ow_kod_poczt, i.adr_ulica_nr AS ow_ulica,
               pz.nazwisko AS zgl_nazwisko, pz.imie_1 AS zgl_imie_1, pz.pesel AS zgl_pesel, pz.data_ur AS zgl_data_ur
          FROM pacjent p
          LEFT JOIN teryt t ON t.kod = p.asz_kod_teryt
          LEFT JOIN teryt t1 ON t1.kod = p.kod_teryt
          LEFT JOIN LATERAL (SELECT * FROM instytucja i WHERE i.t_inst = 'KCH' AND i.kod_kasa_ch = p.kod_kasa_ch
                              LIMIT 1) i ON true
          LEFT JOIN pacjent pz ON pz.id_pac = (
                SELECT d.id_pac_zglasz FROM poz_deklaracja d
                 WHERE d.id_pac_podop = p.id_pac AND d.id_pac_zglasz IS NOT NULL
                   AND ((d.typ_dekl = 'L' AND CASE WHEN CAST(:1 AS integer) > 0 THEN d.lid_dekl = :1
                                                   ELSE d.st_deklar = '0' END)
                     OR (d.typ_dekl = 'P' AND CASE WHEN CAST(:2 AS integer) > 0 THEN d.lid_dekl = :2
                                                   ELSE d.st_deklar = '0' END)
                     OR (d.typ_dekl = 'O' AND CASE WHEN CAST(:3 AS integer) > 0 THEN d.lid_dekl = :3
                                                   ELSE d.st_deklar = '0' END))
                 GROUP BY d.id_pac_zglasz ORDER BY count(*) DESC LIMIT 1)
         WHERE p.id_pac = :0)sql",
                                                        patient_, lids_[0], lids_[1], lids_[2]);
    // The left joins keep the patient's row when a kind has no declaration, and that kind's
    // columns are then null. LIMIT 1 is needed because several active declarations of one kind
    // would multiply the rows. A number given for the wrong kind matches nothing, since the type
    // is checked as well.
    const std::optional<db::Row> choices = db::FirstRow(R"sql(
        SELECT l.id_pers AS l_id_pers, l.d_podpisania AS l_d_podpisania, l.nr_kol_wyb AS l_nr_kol_wyb,
               l.podtyp_dekl AS l_podtyp_dekl, lo.nazwisko || ' ' || lo.imie AS l_personel,
               n.id_pers AS p_id_pers, n.d_podpisania AS p_d_podpisania, n.nr_kol_wyb AS p_nr_kol_wyb,
               n.podtyp_dekl AS p_podtyp_dekl, no.nazwisko || ' ' || no.imie AS p_personel,
               m.id_pers AS o_id_pers, m.d_podpisania AS o_d_podpisania, m.nr_kol_wyb AS o_nr_kol_wyb,
               m.podtyp_dekl AS o_podtyp_dekl, mo.nazwisko || ' ' || mo.imie AS o_personel
          FROM pacjent p
          LEFT JOIN poz_deklaracja l ON l.id_pac_podop = p.id_pac AND l.typ_dekl = 'L'
                AND CASE WHEN CAST(:1 AS integer) > 0 THEN l.lid_dekl = :1 ELSE l.st_deklar = '0' END
          LEFT JOIN lekarz lo ON lo.id_lekarza = l.id_pers
          LEFT JOIN poz_deklaracja n ON n.id_pac_podop = p.id_pac AND n.typ_dekl = 'P'
                AND CASE WHEN CAST(:2 AS integer) > 0 THEN n.lid_dekl = :2 ELSE n.st_deklar = '0' END
          LEFT JOIN lekarz no ON no.id_lekarza = n.id_pers
          LEFT JOIN poz_deklaracja m ON m.id_pac_podop = p.id_pac AND m.typ_dekl = 'O'
                AND CASE WHEN CAST(:3 AS integer) > 0 THEN m.lid_dekl = :3 ELSE m.st_deklar = '0' END
          LEFT JOIN lekarz mo ON mo.id_lekarza = m.id_pers
         WHERE p.id_pac = :0
         LIMIT 1)sql",
                                                        patient_, lids_[0], lids_[1], lids_[2]);
    // Both queries start from the same patient, so an unknown one leaves both empty. The test has
    // to come before the two references below, which read the rows directly.
    if (!patient || !choices)
        return;
    const db::Row& p = *patient;
    const db::Row& c = *choices;
    const auto text = [&](const char* column) { return p[column].AsString(); };

    // Collects the letters to strike out in the heading. With only a doctor chosen the text is
    // "PO". The test is on the staff member, so a declaration that names none counts as unchosen
    // too.
    QString unchosen;
    for (const auto& [kind, prefix] : {std::pair{"L", "l_"}, {"P", "p_"}, {"O", "o_"}})
        if (c[QString(prefix) + "id_pers"].IsNull())
            unchosen += kind;
    page.Band(5).Text({}, "UWAGA: Deklarację należy wypełniać czytelnie, drukowanymi literami", kSmall | kBold);
    ChosenKindsHeading(page, unchosen);
    page.Band(7)
        .Text({0, 1}, "I. Dane osobowe", Size(9) | kBold)
        .Text({150, 1}, "Kod Oddziału NFZ", kSmall)
        .Boxed({175, 0, 2 * 16 * kPixel}, text("kod_kasa_ch"), {.boxWidth = 16 * kPixel, .boxHeight = kBoxWidth},
               Size(10));
    page.Band(5).Text({0, 1}, "1. Dane Świadczeniobiorcy lub osoby, dla której dokonuje się wyboru:", kSmall | kBold);
    FillBoxes(page, {{"Nr karty ubezpieczenia (poświadczenia)", 22, text("nr_karty_ubezp")},
                     {"Nazwisko", 35, text("nazwisko")},
                     {"Imię", 20, text("imie_1")},
                     {"Nr ewidencyjny PESEL", 11, text("pesel")},
                     {"Nazwisko rodowe", 20, text("nazw_pan")},
                     {"Płeć", 1, text("plec")},
                     {"Data urodzenia", 10, DateOf(p["data_ur"]), kDateMask}});
    page.Band(5).Text({0, 1}, "Adres zamieszkania", kSmall | kBold);
    FillBoxes(page, AddressRows(p, ""));
    page.Band(5).Text({0, 1}, "Adres do korespondencji (o ile jest inny niż adres zamieszkania)", kSmall | kBold);
    // These rows are drawn even when the patient has no such address, which leaves empty boxes to
    // be filled in by hand.
    FillBoxes(page, AddressRows(p, "asz_"));
    page.Band(5).Text({0, 1}, "2. Dane osoby dokonującej wyboru dla świadczeniobiorcy:", kSmall | kBold);
    FillBoxes(page, {{"Nazwisko", 21, text("zgl_nazwisko")},
                     {"Imię", 12, text("zgl_imie_1")},
                     {"Nr ewidencyjny PESEL", 11, text("zgl_pesel")},
                     {"Data urodzenia", 11, DateOf(p["zgl_data_ur"]), kDateMask}});
    page.Band(7).Text({0, 2}, "II. Oświadczenia osoby wypełniającej deklarację:", Size(9) | kBold);
    // The payer is joined by the patient's fund code and may be missing. The dotted text then
    // leaves gaps in the statement for the name, the seat and the street.
    const QString payer = text("ow_nazwa").isEmpty()
                              ? "........................ Oddział Wojewódzki Narodowego Funduszu Zdrowia z Siedzibą w "
                                "........................ przy ul. ........................"
                              : text("ow_nazwa") + " przy ul. " + text("ow_ulica");
    page.Band().Wrapped(NewFormStatement(payer), kSmall);
    page.Band(16)
        .Signature({0, 12, 70}, "(miejscowość, data)")
        .Signature({110, 12, 80}, "(podpis świadczeniobiorcy lub opiekuna prawnego)");
    page.NewPage();

    // Builds one section's data from the columns of one prefix, so the three groups of aliases in
    // the query must keep the same endings.
    const auto choiceOf = [&](const char* prefix) {
        const auto at = [&](const char* column) { return c[QString(prefix) + column]; };
        bool number = false;
        DeclarationOnPaper::Choice choice{.signed_ = at("d_podpisania").AsDate(), .subtype = at("podtyp_dekl").AsString()};
        choice.number = at("nr_kol_wyb").AsString().trimmed().toInt(&number);
        if (!number)
            choice.number = 0;
        // The query has already joined surname and first name into this one value, so
        // staffFirstName stays empty.
        choice.staffSurname = at("personel").AsString();
        return choice;
    };
    // All three kinds are passed, with empty staff names for an unchosen one, in the order doctor,
    // nurse, midwife.
    ChoiceSections(page, choiceOf("l_"), choiceOf("p_"), choiceOf("o_"), 35, "OP");
    NewFormNotes(page);
}
