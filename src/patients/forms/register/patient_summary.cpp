/*
 * Shows a read-only digest of one patient: who he is, how to reach him and, in the derived form,
 * his active declarations. Build ties the query to key 0 and to the patient selected in the list,
 * then adds calculated fields and places the cards. The derived class changes only the last card,
 * by overriding ExtraCard, where it also sets up its own detail query. That query is linked to
 * id_pac of the main row, so both show the same patient.
 */
#include "patients/forms/register/patient_summary.h"

#include "dictionaries/controls/words.h"
#include "patients/logic/address.h"
#include "patients/logic/age.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Pacjent_FunDod;

namespace {

// Without a valid birth date the whole value is null, even if a date of death is known. Otherwise
// it reads as birth date, age in brackets and, for the dead, ", zgon" with the date.
Variant BirthAndAge(const DataRow& row)
{
    const QDate born = row["data_ur"].AsDate();
    const QDate died = row["data_zgonu"].AsDate();
    if (!born.isValid())
        return Variant::Null();
    return Format("%s (%s)%s", born, FormatAge(born, died), died.isValid() ? Format(", zgon %s", died) : "");
}

} // namespace

void TfDanePacInfo::Build()
{
    SetCaption("Dane pacjenta");
    // concat_ws skips null, so a single telephone number appears without a comma. Each carriage
    // return and line feed in the notes becomes a space before the text is cut to 80 characters,
    // which keeps it a short running text.
    Query(R"sql(
        SELECT id_pac, nazwisko || ' ' || imiona AS pacjent, pesel, data_ur, data_zgonu, opiekun_nii,
               ulica, nr_domu, nr_lokalu, kod_poczt, miasto, concat_ws(', ', telefon, telefon2) AS telefony,
               (SELECT kod || ' ' || nazwa FROM wart_kodowa WHERE slownik = 'KASA_CHORYCH' AND kod = kod_kasa_ch) AS oddzial,
               left(translate(uwagi, E'\r\n', '  '), 80) AS uwagi
          FROM pacjent WHERE id_pac = :id)sql")
        .Link("id", Key{0});
    dsMain.autoEdit = false;
    FollowsSelection({"pacjent/id_pac"});
    Selects({"pacjent/id_pac"});
    // Supplies "urodzenie" and "adres", which the forms below show but the query does not return.
    AddCalculatedFields();

    const Form person{
        {"Pacjent:", FieldText{"pacjent"}.Bold()},
        {"PESEL:", FieldText{"pesel"}},
        {"Data urodzenia:", FieldText{"urodzenie"}},
        {"Oddział NFZ:", FieldText{"oddzial"}},
    };
    const Form contact{
        {"Adres:", FieldText{"adres"}.Wrapped()},
        {"Telefon:", FieldText{"telefony"}},
        {"Opiekun:", FieldText{"opiekun_nii"}},
        {"Uwagi:", FieldText{"uwagi"}.Wrapped()},
    };
    SetContent(Row{Group{"Dane osobowe", person}.Stretch(3), Group{"Kontakt", contact}.Stretch(4), ExtraCard()});
}

void TfDanePacInfo::AddCalculatedFields()
{
    dsetMain.AddCalculated("urodzenie", FieldType::String, BirthAndAge);
    dsetMain.AddCalculated("adres", FieldType::String,
                           [](const DataRow& row) { return FormatAddress(Address::Of(row)); });
}

QString TfDanePacInfo::GetFormTitle()
{
    return Markup("Pacjent: <B>%1</B>", Field("pacjent").AsString());
}

Element TfPacjenciKartoteka_aux::ExtraCard()
{
    // The left join keeps a declaration whose doctor is not found, with an empty name; one whose
    // type is not found is dropped by the inner join.
    Query(declarations_, R"sql(
        SELECT t.nazwa AS lista, d.d_podpisania, l.nazwisko || ' ' || l.imie AS personel
          FROM poz_deklaracja d JOIN poz_typ_dekl t ON t.kod_listy = d.typ_dekl
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
         WHERE d.id_pac_podop = :id AND d.st_deklar = '0' ORDER BY d.typ_dekl)sql")
        .Link("id", "id_pac");
    return Group{"Aktywne deklaracje", Column{Label{[this] { return DeclarationLines(); }}.Wrapped(), Spacer{}}}
        .Stretch(3);
}

QString TfPacjenciKartoteka_aux::DeclarationLines()
{
    // "brak" states that the patient has no active declarations; with no patient at all the card
    // stays blank.
    if (declarations_.IsEmpty())
        return HasRow() ? "brak" : "";
    QStringList lines;
    for (const DataRow row : declarations_)
        lines << Markup("%1: <B>%2</B>, od %3", row["lista"].AsString(), row["personel"].AsString(),
                        FormatDate(row["d_podpisania"].AsDate()));
    // The separator stands between lines only, so a single declaration has no break after it.
    return lines.join("<BR>");
}
