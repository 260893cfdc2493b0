/*
 * Edits a referral in a one-row record that belongs to the caller and checks it on accept.
 * DefineReferralRecord has to prepare the record before EditReferral shows the dialog over it. The
 * date given to EditReferral travels as an extra value into key 1, where Validate compares it with
 * the referral's date. The outcome is resultValue, set on accept and read by EditReferral.
 */
#include "scheduling/forms/registration/referral_dialog.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/standard_text_hook.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

constexpr auto kFromInstitution = "S";

// Accepts three or four characters that read as a number: "012" and "1234" pass, "12" and "12A" do
// not. toUInt also takes a leading plus sign, so "+123" is stopped by the test of the first
// character. The size is tested before front(), which must not be called on an empty string.
bool IsUnitCode(const QString& code)
{
    bool number = false;
    code.toUInt(&number);
    return number && code.size() >= 3 && code.size() <= 4 && code.front().isDigit();
}

} // namespace

// The names must match kReferralFields, by which the registration dialog copies values to and from
// the row. id_opi is not in that list and is not copied.
void DefineReferralRecord(Dataset& record)
{
    record.AddField("dt_skier", FieldType::Date);
    record.AddField("id_lekarza_kier", FieldType::Integer);
    record.AddField("typ_zlec", FieldType::String, 1);
    record.AddField("id_inst_kier", FieldType::Integer);
    record.AddField("jos_kier_kod_res7", FieldType::String, 4);
    record.AddField("jos_kier_kod_res8", FieldType::String, 4);
    record.AddField("kod_ch", FieldType::String, 10);
    record.AddField("skier_uwagi", FieldType::String);
    record.AddField("id_opi", FieldType::Integer);
    record.Open();
    record.AppendRow({});
}

bool EditReferral(Dataset& record, QDate date)
{
    // Leaving through the exit action sets no result, so the comparison gives false.
    return ShowModalOnDataSet<TfPrzyjeteSkierowanie>(record, Op::Refresh, Op::Refresh | Op::Edit, {date}).value == true;
}

void TfPrzyjeteSkierowanie::Build()
{
    SetCaption("Dane skierowania");
    SetContent(Form{
        {"Data skierowania:", Date{"dt_skier"}},
        {"Lekarz kierujący:", Lookup{"id_lekarza_kier", "QOLT&PERSONEL"}.Strict()},
        {"Typ zleceniodawcy:", Combo{"typ_zlec", "QOLT&TYP_ZLEC"}.AllowEmpty()},
        {"Instytucja kierująca:",
         Lookup{"id_inst_kier", "QOLT&INSTYTUCJA"}.Strict().OnChange([this] { InstitutionChosen(); })},
        {"Kod resortowy cz. VII:", Text{"jos_kier_kod_res7"}.MaxLength(4)},
        {"Kod resortowy cz. VIII:", Lookup{"jos_kier_kod_res8", "QOLT&KOD_RESORT8_SPEC_2"}},
        {"Kod choroby:", Lookup{"kod_ch", "QOLT&KOD_CHOR^ICD10"}},
        {"Uwagi:", Memo{"skier_uwagi"}.Height(3).As(mlUwagi_).OnKey([this](QKeyEvent& key) {
             return PickStandardTextOnF2(key, "ROZNE", *mlUwagi_, Allows(Op::Edit));
         })},
    });
}

// Puts the date given to EditReferral into key 1, the upper limit for dt_skier in Validate.
void TfPrzyjeteSkierowanie::IntActInitiateExecute()
{
    SetKeyValue(1, ExtraValue(0));
}

void TfPrzyjeteSkierowanie::AfterStart()
{
    // A record that already names an institution is left alone. Otherwise the ordering party is
    // proposed, and the record has to be in edit mode before the field is written.
    if (Field("id_inst_kier").IsNull()) {
        Master().Edit();
        Field("typ_zlec") = kFromInstitution;
    }
}

void TfPrzyjeteSkierowanie::InstitutionChosen()
{
    // A change outside editing, or the clearing of the institution, leaves the unit codes as they
    // are.
    if (!Master().Editing() || Field("id_inst_kier").IsNull())
        return;
    // Choosing an institution replaces both codes, including typed ones; if its row is not found,
    // they stay.
    if (const auto codes = db::FirstRow(R"sql(SELECT kod_resort7, kod_resort8 FROM instytucja WHERE id_inst = :0)sql",
                                        Field("id_inst_kier")))
        Master().Set({{"jos_kier_kod_res7", (*codes)[0]}, {"jos_kier_kod_res8", (*codes)[1]}});
}

void TfPrzyjeteSkierowanie::Validate()
{
    // A wholly blank referral is accepted. typ_zlec is among the tested fields, so a proposed
    // ordering party counts as content.
    if (std::all_of(kReferralFields.begin(), kReferralFields.end(),
                    [this](const QString& field) { return Field(field).IsBlank(); }))
        return;
    const QDate date = Field("dt_skier").AsDate();
    Require("dt_skier", "Wymagana data skierowania.");
    Refuse(date > Today(), "dt_skier", "Data skierowania nie może być większa od daty bieżącej.");
    // Applies when a visit date was given. For a visit on 10 May, a referral of 10 May passes and
    // one of 11 May is refused, even if 11 May is already past.
    Refuse(GetKeyValue(1).HasValue() && date > GetKeyValue(1).AsDate(), "dt_skier",
           "Data skierowania nie może być większa od daty wizyty.");
    Require("id_lekarza_kier", "Wymagany lekarz kierujący.");
    Refuse(!db::Exists(R"sql(
               SELECT 1 FROM lekarz WHERE id_lekarza = :0 AND (nr_prawa_zawodu IS NOT NULL OR pesel IS NOT NULL))sql",
                       Field("id_lekarza_kier")),
           "id_lekarza_kier", "Wymagany nr PESEL lub nr prawa wykonywania zawodu lekarza kierującego.");
    Require("typ_zlec", "Wymagany typ zleceniodawcy.");
    Require("id_inst_kier", "Wymagana instytucja kierująca.");
    // The remaining rules concern the institution's identifiers and unit codes, and hold for the
    // ordering party "S" alone.
    if (Field("typ_zlec") != kFromInstitution)
        return;
    Refuse(!db::Exists(R"sql(
               SELECT 1 FROM instytucja WHERE id_inst = :0 AND (regon IS NOT NULL OR kod_resort1 IS NOT NULL))sql",
                       Field("id_inst_kier")),
           "id_inst_kier", "Wymagany nr REGON lub cz. I kodu resortowego instytucji kierującej.");
    Require("jos_kier_kod_res7", "Wymagana cz. VII kodu resortowego jednostki kierującej.");
    Refuse(!IsUnitCode(Field("jos_kier_kod_res7").AsString()), "jos_kier_kod_res7",
           "Nieprawidłowa cz. VII kodu resortowego jednostki kierującej.");
    Require("jos_kier_kod_res8", "Wymagana cz. VIII kodu resortowego jednostki kierującej.");
}

/// Leaves the caller's record as it was, with the ordering party that the opening proposed.
void TfPrzyjeteSkierowanie::ActExitExecute()
{
    if (Master().Editing())
        Master().Cancel();
    Close();
}

void TfPrzyjeteSkierowanie::AfterAccept()
{
    // The result has to be set before Close, which ends the dialog that EditReferral is waiting
    // for.
    resultValue = true;
    Close(ModalResult::Ok);
}
