/*
 * Checks the patient's data before saving and asks the questions that a save may need. Validate
 * runs the checks by subject, from PESEL to workplaces, each naming the field at fault and its
 * message through Refuse or Require. Questions come last: whether to accept a PESEL another
 * patient has, and, for an existing patient, whether his declarations may be withdrawn. The date
 * from that last question is kept in withdrawalDate_.
 */
#include "core/identifiers.h"
#include "data/datasets/dataset_checks.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "patients/forms/patient/patient_dialog.h"
#include "patients/forms/withdrawal_date.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace TPF_Pacjent_FunDod;

namespace {

// Counted by calendar months with the last day included: a child born on 10 January may keep the
// newborn status through 10 July, and it is refused from 11 July.
constexpr int kMonthsAsNewborn = 6;
constexpr int kAgeOfMajority = 18;
/// What the payer's messages can hold.
constexpr int kLongestSurnamePart = 40;

/// An empty field is not wrong.
bool Fails(const Field& field, bool (*isValid)(const QString&))
{
    // Blank passes here, so a field that must be filled needs its own Require.
    return !field.IsBlank() && !isValid(field.AsString());
}

} // namespace

void TfPacjentDane::Validate()
{
    ValidatePesel();
    ValidatePerson();
    ValidateAddresses();
    ValidateCarers();
    Refuse(Fails(Field("nip"), IsValidNip), "nip", "Błędny numer NIP.");
    ValidateWorkplaces();

    // The register is searched only when the PESEL was changed, so a duplicate accepted earlier
    // does not raise the question at each later save.
    if (const QString holder = Field("pesel").IsChanged() ? FindPeselHolder() : ""; !holder.isEmpty())
        AskIf(true, "pesel", Format("Ten PESEL ma już w kartotece pacjent %s.\nCzy mimo to zapisać?", holder));
    // ConfirmWithdrawal aborts when the user declines, and gives an empty date when no declaration
    // is affected.
    if (!IsInserting()) {
        const int patient = Field("id_pac").AsInt();
        withdrawalDate_ =
            ConfirmWithdrawal(patient, TPF_Dekl_FunDod::CheckDeclarationsAgainstPatient(patient, Identity()));
    }
}

void TfPacjentDane::ValidatePesel()
{
    const QString pesel = Field("pesel").AsString();
    Require("pesel", "Brak numeru PESEL.");
    Refuse(!ParsePesel(pesel), "pesel", "Błędny numer PESEL.");
    Require("status_nr_pesel", "Brak statusu numeru PESEL.");
    Refuse(!StatusFitsPesel(Field("status_nr_pesel").AsString(), pesel), "status_nr_pesel",
           Format("Błędny status dla %s numeru PESEL.", pesel == kZeroPesel ? "zerowego" : "niezerowego"));
}

void TfPacjentDane::ValidatePerson()
{
    Require("nazwisko", "Brak nazwiska.");
    // The limit holds for each part between hyphens, not for the whole: "Kowalska-Nowak" is
    // checked as 8 and 5 characters. A part of exactly 40 passes.
    for (const QString& part : Field("nazwisko").AsString().split(u'-'))
        Refuse(part.size() > kLongestSurnamePart, "nazwisko", "Części nazwiska nie mogą być dłuższe niż 40 znaków.");
    Require("imie_1", "Brak imienia.");

    const QDate born = Field("data_ur").AsDate();
    Require("data_ur", "Brak daty urodzenia.");
    Refuse(born > Today(), "data_ur", "Data urodzenia nie może być datą przyszłą.");
    Refuse(Field("status_nr_pesel") == PeselStatus::kNewborn && Today() > born.addMonths(kMonthsAsNewborn),
           "status_nr_pesel", "Błędny status numeru PESEL dla osoby powyżej 6-ego miesiąca życia.");
    Require("plec", "Brak płci.");

    const QDate died = Field("data_zgonu").AsDate();
    // No date of death passes. The day of birth and today are both accepted as limits.
    Refuse(died.isValid() && (died < born || died > Today()), "data_zgonu",
           "Data zgonu musi przypadać między datą urodzenia a dniem dzisiejszym.");
}

/// A foreigner's postal code may have any form.
void TfPacjentDane::ValidateAddresses()
{
    if (Field("status_nr_pesel") == PeselStatus::kEuCitizen || Field("status_nr_pesel") == PeselStatus::kForeigner)
        return;
    Refuse(Fails(Field("kod_poczt"), IsValidPostalCode), "kod_poczt", "Kod pocztowy jest niewłaściwy");
    Refuse(!Field("ten_sam_adres").AsBool() && Fails(Field("asz_kod_poczt"), IsValidPostalCode), "asz_kod_poczt",
           "Kod pocztowy jest niewłaściwy");
}

void TfPacjentDane::ValidateCarers()
{
    // A saved patient is compared with both carer links by id; a record still being inserted is
    // exempt.
    for (const char* carer : {"id_opiekuna", "id_opiekuna2"})
        Refuse(!IsInserting() && Field(carer) == Field("id_pac"), carer, "Pacjent nie może być własnym opiekunem.");
    // These numbers may be blank or the zero PESEL.
    for (const char* pesel : {"opiekun_pesel", "opiekun2_pesel", "matka_pesel"})
        Refuse(Fails(Field(pesel), TValidators::IsValidPeselOrZero), pesel, "Błędny numer PESEL.");

    // Incapacity counts at any age, minority up to the 18th birthday. The representative's name
    // and address are then demanded together, provided the setting asks for them.
    const bool isRepresented =
        Field("czy_ubezwlasnowolniony").AsBool() || AgeInYears(Field("data_ur").AsDate()) < kAgeOfMajority;
    if (isRepresented && TPF_SysAdmin_FunDod::IsPatientRepresentativeRequired()) {
        Require("przedst_ustaw_nii", "Brak przedstawiciela ustawowego.");
        Require("przedst_ustaw_adres", "Brak adresu przedstawiciela ustawowego.");
    }
}

void TfPacjentDane::ValidateWorkplaces()
{
    // Comes before the checks so that they do not run over a row still being edited.
    workplaces_.CheckBrowseMode();
    ::Field& name = workplaces_["nazwa"];
    const auto hasWrongNip = [](const DataRow& row) {
        return !row["nip"].IsBlank() && !IsValidNip(row["nip"].AsString());
    };
    Refuse(DataSetHasEmptyField(workplaces_, {"nazwa"}), name, "Brak nazwy pracodawcy.");
    Refuse(workplaces_.Locate(hasWrongNip), workplaces_["nip"], "Błędny numer NIP pracodawcy.");
    // The pair must be unique: the same name with another NIP is accepted.
    Refuse(DataSetHasDuplicateKeys(workplaces_, {"nazwa", "nip"}), name, "Ten pracodawca jest już na liście.");
}

// The zero PESEL may belong to many patients and is never looked up. The patient's own row is
// excluded by id, and Validate takes an empty result to mean that nobody else has the number.
QString TfPacjentDane::FindPeselHolder() const
{
    if (Field("pesel") == kZeroPesel)
        return {};
    return db::Scalar<QString>(R"sql(
        SELECT nazwisko || ' ' || imiona FROM pacjent WHERE pesel = :0 AND id_pac <> :1)sql",
                               Field("pesel"), Field("id_pac").AsInt());
}
