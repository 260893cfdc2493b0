/*
 * Lists a patient's body measurements, newest first, and edits one of them in a dialog. The dialog
 * works out the body mass index and whether the child was under one year on the day of the
 * examination, and shows the weight in grams or kilograms accordingly. Both weight fields hold the
 * same value and are kept in step whenever either changes. The list passes the patient for a new
 * result and only the result's id for a stored one, then moves to the row the dialog returns.
 */
#include "office/forms/records/anthropometry.h"

#include "core/app_context.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

// Rounds an exact half to the even neighbour and leaves everything else to ordinary rounding. To
// one place, 2.25 gives 2.2, because 22 is even, and 2.35 gives 2.4.
Decimal RoundedToEven(const Decimal& value, int places)
{
    const Decimal truncated = value.Truncated(places);
    const Decimal step = Decimal::FromUnits(1, places);
    const Decimal rest = (value - truncated).Abs();
    const Decimal half = step / 2;
    if (rest != half)
        return value.Rounded(places);
    // For a negative odd number the remainder is -1, so comparing with 0 works for both signs:
    // -2.35 moves away from zero to -2.4.
    const bool even = (truncated / step).Rounded().ToInt64() % 2 == 0;
    return even ? truncated : truncated + (value.IsNegative() ? -step : step);
}

// Keeps a missing measurement apart from a measured zero.
std::optional<Decimal> DecimalOf(const DataRow& row, const char* field)
{
    if (row[field].IsNull())
        return std::nullopt;
    return row[field].AsDecimal();
}

} // namespace

// The height is rounded to whole centimetres before it is squared: 180.5 cm counts as 180, so 81
// kg gives 810000 / 32400 = 25.0. A missing value gives no index.
std::optional<Decimal> antropometria::BodyMassIndex(const std::optional<Decimal>& height,
                                                    const std::optional<Decimal>& weight)
{
    if (!height || !weight)
        return std::nullopt;
    const Decimal centimetres = RoundedToEven(*height, 0);
    // Tested after the rounding, because a height such as 0.4 becomes zero only there and would
    // then be divided by.
    if (centimetres.IsZero())
        return std::nullopt;
    return RoundedToEven(*weight * 10000 / (centimetres * centimetres), 1);
}

// The first birthday still counts: born on 10 March 2023, an examination on 10 March 2024 is under
// one year, and one on the next day is not. A missing date, or an examination before the birth,
// gives false and so kilograms.
bool antropometria::IsUnderOneYear(QDate born, QDate examined)
{
    return born.isValid() && examined.isValid() && born <= examined && examined <= born.addYears(1);
}

// Parts of a gram are cut off, not rounded: 3.4567 kg gives 3456 g.
Decimal antropometria::Grams(const Decimal& kilograms)
{
    return (kilograms * 1000).Truncated();
}

void TfDaneMedAntropometria::Build()
{
    SetCaption("Antropometria");
    // NULLIF turns a height of zero into null, so such a row has an empty index instead of failing
    // the whole query with a division by zero.
    Query(R"sql(
        SELECT id_wyniku, data, wzrost, waga, CAST(10000 * waga / NULLIF(wzrost * wzrost, 0) AS numeric(10, 1)) AS bmi,
               obwod_pasa, obwod_glowy, obwod_klatki_piers, liczba_zebow
          FROM wyniki_antropometria
         WHERE id_pac = :idpac
         ORDER BY data DESC)sql")
        .Link("idpac", Key{0})
        .Id("id_wyniku");
    Field("bmi").SetDisplayFormat("0.0");
    ActNew.Named("ActNew").Hint("Dodaj wynik...").caption = "Nowy wynik badania antropometrycznego";
    ActShow.Hint("Pokaż dane wyniku").caption = "Dane wyniku badania antropometrycznego";
    ActDelete.Hint("Usuń wynik").caption = "Usuń wynik badania antropometrycznego";
    // The deletion is done here by its own statement, and the list is read again afterwards.
    datamgrMain.onDeleteData = [this] {
        db::Execute(R"sql(DELETE FROM wyniki_antropometria WHERE id_wyniku = :0)sql", Field("id_wyniku"));
        RefreshData();
    };

    const Grid results{
        {"data", 12, "Data"},
        {"wzrost", 12, "Wzrost"},
        {"waga", 12, "Waga"},
        {"bmi", 11, "BMI"},
        {"obwod_pasa", 12, "Obwód pasa"},
        {"obwod_glowy", 12, "Obwód głowy"},
        {"obwod_klatki_piers", 12, "Obwód KLP"},
        {"liczba_zebow", 12, "Liczba zębów"},
    };
    SetContent(Row{Grid{results}.Proportional().WhenEmpty("Pacjent nie ma wyników badań antropometrycznych.")
                       .OnActivate(ActShow).Stretch(),
                   ListButtons()});
}

void TfDaneMedAntropometria::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    Relocate(ShowModalKeys<TfWynikAntropometria>({Variant{}, GetPatientId()}, Op::New, Op::Refresh | Op::New),
             "id_wyniku");
}

void TfDaneMedAntropometria::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    // The patient is not passed for a stored result; Validate takes the patient from the row in
    // that case.
    Relocate(ShowModalKeys<TfWynikAntropometria>({Field("id_wyniku")}, Op::Refresh, EditorAccess()), "id_wyniku");
}

void TfWynikAntropometria::Build()
{
    SetCaption("Wynik badania antropometrycznego");
    // The birth date is joined in for the age test and the grams are derived from the kilograms;
    // changes are meant for the table named below.
    Query(R"sql(
        SELECT w.id_wyniku, w.id_pac, w.data, w.wzrost, w.waga, w.obwod_pasa, w.obwod_glowy, w.obwod_klatki_piers,
               w.liczba_zebow, w.id_uzytk_wpis, p.data_ur, CAST(1000 * w.waga AS integer) AS waga_g
          FROM wyniki_antropometria w JOIN pacjent p ON p.id_pac = w.id_pac
         WHERE w.id_wyniku = :idwyniku)sql")
        .Table("wyniki_antropometria")
        .Link("idwyniku", Key{0})
        .Id("id_wyniku", "sysdbsequence");
    // Calculated from the row's two dates, so correcting the examination date can switch the
    // weight between grams and kilograms.
    dsetMain.AddCalculated("czy_ponizej_roku", FieldType::Boolean, [](const DataRow& row) -> Variant {
        return antropometria::IsUnderOneYear(row["data_ur"].AsDate(), row["data"].AsDate());
    });
    dsetMain.AddCalculated("bmi", FieldType::Decimal, [](const DataRow& row) -> Variant {
        const auto bmi = antropometria::BodyMassIndex(DecimalOf(row, "wzrost"), DecimalOf(row, "waga"));
        return bmi ? Variant(*bmi) : Variant::Null();
    });
    Field("bmi").SetDisplayFormat("0.0");
    Field("waga").onChange = [this] { WeightChanged("waga"); };
    Field("waga_g").onChange = [this] { WeightChanged("waga_g"); };
    ActAccept.caption = "Zatwierdź";
    ActExit.caption = "Wyjście";

    // The caption and the page ask the same function, so the unit shown always belongs to the
    // field shown: page 1 is grams, page 0 kilograms.
    const auto underYear = [this] { return UnderOneYear(); };
    SetContent(Form{
        {"Data:", Date{"data"}.Required()},
        {"Wzrost (cm):", Number{"wzrost"}.Decimals(1)},
        {Label{[underYear] { return QString(underYear() ? "Waga (g):" : "Waga (kg):"); }},
         Pages{[underYear] { return underYear() ? 1 : 0; },
               {Number{"waga"}.Decimals(2).Width(7), Number{"waga_g"}.Decimals(0).Width(6)}}},
        {"BMI:", FieldText{"bmi"}.Boxed()},
        {"Obwód pasa (cm):", Number{"obwod_pasa"}.Decimals(1)},
        {"Obwód głowy (cm):", Number{"obwod_glowy"}.Decimals(1)},
        {"Obwód KLP (cm):", Number{"obwod_klatki_piers"}.Decimals(1)},
        {"Liczba zębów:", Number{"liczba_zebow"}.Decimals(0).Width(2)},
    });
}

bool TfWynikAntropometria::UnderOneYear() const
{
    return Field("czy_ponizej_roku").AsBool();
}

/// Each change goes once each way, in decimals, so that 2.01 kg is 2010 g.
void TfWynikAntropometria::WeightChanged(const QString& changed)
{
    // Setting one field fires the other's onChange. Without this guard 3.4567 kg would become 3456
    // g and come straight back as 3.456 kg, changing what was typed.
    if (syncing_)
        return;
    syncing_ = true;
    try {
        if (changed == "waga_g")
            Field("waga") = Field("waga_g").IsNull() ? Variant::Null() : Variant(Field("waga_g").AsDecimal() / 1000);
        else
            Field("waga_g") =
                Field("waga").IsNull() ? Variant::Null() : Variant(antropometria::Grams(Field("waga").AsDecimal()));
    } catch (...) {
        // If the flag stayed set after an exception, later changes of either weight would no
        // longer reach the other.
        syncing_ = false;
        throw;
    }
    syncing_ = false;
}

void TfWynikAntropometria::InitNewRecord()
{
    // A new row has not been through the join with the patient, so the birth date is fetched here.
    // Without it the age test would give false and an infant's weight would be asked for in
    // kilograms.
    dsetMain.Set({{"data_ur", TPF_Pacjent_FunDod::GetBirthDate(GetKeyValue(1).AsInt())}, {"data", Today()}});
}

void TfWynikAntropometria::Validate()
{
    Require("data", "Brak daty badania.");
    // One result a day for each patient. A new row may still lack its patient, which Correct fills
    // in, so key 1 stands in for it. Its missing id is replaced by 0, because a comparison with
    // null would find no duplicate at all.
    Refuse(db::Exists(R"sql(
        SELECT 1 FROM wyniki_antropometria WHERE id_pac = :0 AND data = :1 AND id_wyniku <> :2)sql",
                      Field("id_pac").IsNull() ? GetKeyValue(1) : Field("id_pac").Value(), Field("data"),
                      Field("id_wyniku").IsNull() ? Variant(0) : Field("id_wyniku").Value()),
           "data", "Wynik dla podanej daty już istnieje.");
    // A date alone is not a result. The index is left out of the test, since it only follows from
    // height and weight.
    const bool none = Field("wzrost").IsNull() && Field("waga").IsNull() && Field("obwod_pasa").IsNull() &&
                      Field("obwod_glowy").IsNull() && Field("obwod_klatki_piers").IsNull() &&
                      Field("liczba_zebow").IsNull();
    Refuse(none, "wzrost", "Należy podać przynajmniej jedną wartość.");
    // Catches kilograms typed into the field for grams: 4 entered for a child of 4 kg is far below
    // 1500. It is a question and not a refusal, as a newborn can weigh less.
    AskIf(!Field("waga_g").IsNull() && UnderOneYear() && Field("waga_g").AsDecimal() < 1500, "waga_g",
          "Wprowadzona waga wydaje się za niska (dla dzieci poniżej pierwszego roku życia wagę określa się w "
          "gramach).\r\n\r\nKontynuować?");
}

void TfWynikAntropometria::Correct()
{
    // The patient and the user who made the entry are set only for a new row, so a later
    // correction by someone else leaves them as they were.
    if (IsInserting())
        dsetMain.Set({{"id_pac", GetKeyValue(1)}, {"id_uzytk_wpis", AppCtxGeneral().GetUserId()}});
}
