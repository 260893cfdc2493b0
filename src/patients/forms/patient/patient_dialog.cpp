/*
 * Edits a patient's card together with workplaces and the pages plugged in by other modules. Field
 * handlers set in WatchFields carry a typed value over to related fields: the PESEL to sex and
 * birth date, a postal code or locality to the address, a carer to the copied carer data. On
 * accepting, Correct fills in derived columns, and Save then writes declarations, card, wards and
 * plugged pages in one transaction.
 */
#include "patients/forms/patient/patient_dialog.h"

#include "core/app_context.h"
#include "core/identifiers.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "declarations/logic/locality.h"
#include "declarations/logic/patient_changes.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QTabWidget>

using namespace TPF_Pacjent_FunDod;

namespace {

/// The registered address has the same columns with the prefix "asz_".
constexpr const char* kAddressColumns[] = {"kod_poczt", "kod_miejsc", "kod_teryt", "miasto",
                                           "ulica",     "nr_domu",    "nr_lokalu"};

/// Employers are shared by patients, so a changed name leads to another row and never renames the old one.
void LinkEmployer(RowUpdate& workplace)
{
    // The lookup runs only when the name or the number was changed, so an untouched workplace
    // keeps its employer. It has to happen before the update, as it sets the id that is about to
    // be written.
    if (workplace.kind != UpdateKind::Delete && (workplace["nazwa"].IsChanged() || workplace["nip"].IsChanged()))
        workplace["id_miejsca_pracy"] = FindOrAddEmployer(workplace["nazwa"].AsString(), workplace["nip"].AsString());
}

} // namespace

void TfPacjentDane::Build()
{
    // ten_sam_adres is computed, not stored. It is true when the registered address has neither
    // town nor street, or when five columns match; IS NOT DISTINCT FROM counts two nulls as equal,
    // so a missing flat number on both sides does not make the addresses differ.
    Query(R"sql(
        SELECT *, asz_miasto IS NULL AND asz_ulica IS NULL
               OR (asz_kod_poczt, asz_miasto, asz_ulica, asz_nr_domu, asz_nr_lokalu)
                  IS NOT DISTINCT FROM (kod_poczt, miasto, ulica, nr_domu, nr_lokalu) AS ten_sam_adres
          FROM pacjent WHERE id_pac = :id)sql")
        .Table("pacjent")
        .Link("id", Key{0})
        .Id("id_pac", "pacjent_seq");
    Query(workplaces_, R"sql(
        SELECT p.*, m.nazwa, m.nip FROM pac_miejsca_pracy p JOIN miejsca_pracy m USING (id_miejsca_pracy)
         WHERE p.id_pac = :id ORDER BY p.czy_glowne DESC, m.nazwa)sql")
        .Link("id", "id_pac", "id_pac");
    workplaces_.provider.beforeUpdateRecord = LinkEmployer;
    // Replaces the plain saving of the data sets, so that what Save does beyond them succeeds or
    // fails with them.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { Save(); }); };
    Selects({"pacjent/id_pac"});

    SetContent(Layout());
    // The tab can be chosen only after the layout has been built, because tabs_ is null until
    // then.
    tabs_->setCurrentIndex(Param());
    WatchFields();
}

void TfPacjentDane::WatchFields()
{
    Field("pesel").onChange = [this] { PeselChanged(); };
    Field("status_nr_pesel").onChange = [this] { PeselStatusChanged(); };
    Field("id_opiekuna").onChange = [this] { CarerChanged("id_opiekuna", "opiekun_"); };
    Field("id_opiekuna2").onChange = [this] { CarerChanged("id_opiekuna2", "opiekun2_"); };
    // Both addresses share the handlers: the empty prefix watches kod_poczt and the other
    // asz_kod_poczt. The prefix is captured by value, as the loop variable is gone when the
    // handlers run.
    for (const QString prefix : {"", "asz_"}) {
        Field(prefix + "kod_poczt").onChange = [this, prefix] { PostalCodeChanged(prefix); };
        Field(prefix + "kod_miejsc").onChange = [this, prefix] { LocalityChanged(prefix); };
    }
}

void TfPacjentDane::InitNewRecord()
{
    dsetMain.Set(
        {{"status_nr_pesel", PeselStatus::kGiven}, {"kod_kasa_ch", GetDepartmentCode()}, {"ten_sam_adres", true}});
    // Key 1 may be something that is not a valid PESEL; it is then ignored and the field stays
    // empty.
    if (TValidators::IsValidPesel(GetKeyValue(1).AsString()))
        Field("pesel") = GetKeyValue(1);
}

void TfPacjentDane::AfterStart()
{
    // With the PESEL already filled in, typing can go on at the surname.
    if (Param() == kNotesTab)
        Focus("uwagi");
    else if (IsInserting() && !Field("pesel").IsBlank())
        Focus("nazwisko");
}

QString TfPacjentDane::GetFormCaption()
{
    return GetKeyValue(0).HasValue() ? Format("Dane pacjenta: %s %s", Field("nazwisko"), Field("imiona"))
                                     : "Nowy pacjent";
}

void TfPacjentDane::PeselChanged()
{
    // A blank number clears the warning and an unreadable one sets it; in both cases status, sex
    // and birth date keep their values.
    const auto pesel = ParsePesel(Field("pesel").AsString());
    if (!pesel) {
        peselWarning_ = Field("pesel").IsBlank() ? "" : "Błędny numer PESEL.";
        return;
    }
    const QString holder = FindPeselHolder();
    peselWarning_ = holder.isEmpty() ? "" : Markup("Ten PESEL ma już pacjent <B>%1</B>.", holder);
    // A status that already fits the number is kept, so the user's choice is replaced only when
    // the two contradict each other.
    if (!StatusFitsPesel(Field("status_nr_pesel").AsString(), Field("pesel").AsString()))
        Field("status_nr_pesel") = pesel->status;
    // A number that yields no valid birth date leaves the typed sex and date alone.
    if (pesel->birthDate.isValid())
        dsetMain.Set({{"plec", pesel->sex}, {"data_ur", pesel->birthDate}});
}

/// Spares typing the eleven zeros, and deleting them.
void TfPacjentDane::PeselStatusChanged()
{
    const bool hasNumber = Field("status_nr_pesel") == PeselStatus::kGiven;
    if (!hasNumber && Field("pesel").IsBlank())
        Field("pesel") = kZeroPesel;
    else if (hasNumber && Field("pesel") == kZeroPesel)
        Field("pesel").Clear();
}

void TfPacjentDane::PostalCodeChanged(const QString& prefix)
{
    ::Field& code = Field(prefix + "kod_poczt");
    // Correct copies the postal code into the registered address, which also triggers this
    // handler. Without the phase check the user could be asked about the locality in the middle of
    // saving.
    const bool typed = datamgrMain.GetCheckPhase() != TDSetsMgr::CheckPhase::Correcting;
    // If formatting changes the code, this call stops, and the suggestion is left to the handler's
    // run for the formatted value. That way the question is not asked twice.
    if (typed && !code.SetIfChanged(FormatPostalCode(code.AsString())) && IsValidPostalCode(code.AsString()))
        TPF_Dekl_FunDod::SuggestLocalityForPostalCode(
            dsetMain, prefix,
            "Wprowadzony kod pocztowy wskazuje na inną miejscowość niż "
            "aktualnie wprowadzona.\nCzy uaktualnić nazwę i kod miejscowości?");
}

void TfPacjentDane::LocalityChanged(const QString& prefix)
{
    // An unknown locality code finds no row and leaves the commune code and town as typed.
    if (const auto place = db::FirstRow(R"sql(SELECT kod_gminy, nazwa FROM miejscowosc WHERE kod_miejsc = :0)sql",
                                        Field(prefix + "kod_miejsc")))
        dsetMain.Set({{prefix + "kod_teryt", (*place)["kod_gminy"]}, {prefix + "miasto", (*place)["nazwa"]}});
}

/// Of the second carer only the name and the PESEL are kept.
void TfPacjentDane::CarerChanged(const QString& idField, const QString& prefix)
{
    const db::Result carer = db::Rows(R"sql(
        SELECT nazwisko || ' ' || imiona AS nii, pesel, ulica AS adr_ulica, nr_domu AS adr_nr_domu,
               nr_lokalu AS adr_nr_lokalu, kod_poczt AS adr_kpoczt, miasto AS adr_miejsc, telefon, telefon2
          FROM pacjent WHERE id_pac = :0)sql",
                                      Field(idField));
    // The columns are known even when no row is found, so clearing the carer also clears the
    // copied data. A column without a matching field is skipped: adr_ulica goes to
    // opiekun_adr_ulica, but for the second carer there is no such field.
    for (const db::ColumnInfo& column : carer.Columns())
        if (::Field* field = dsetMain.FindField(prefix + column.name))
            *field = carer.IsEmpty() ? Variant::Null() : carer[0][column.name];
}

QString TfPacjentDane::GivenNames() const
{
    return JoinWithSeparator(Field("imie_1").AsString().trimmed(), " ", Field("imie_2").AsString().trimmed());
}

// Surname and given names are prepared as in Correct, so that declarations are compared with the
// same text that the card stores. A change to the trimming belongs in both.
TPF_Dekl_FunDod::PatientIdentity TfPacjentDane::Identity() const
{
    auto identity = TPF_Dekl_FunDod::PatientIdentity::Of(dsetMain);
    identity.surname = identity.surname.trimmed();
    identity.givenNames = GivenNames();
    return identity;
}

void TfPacjentDane::Correct()
{
    dsetMain.Set({{"nazwisko", Field("nazwisko").AsString().trimmed()},
                  {"imiona", GivenNames()},
                  {"czy_zyje", Field("data_zgonu").IsNull() ? "1" : "0"},
                  {"data_akt", Now()},
                  {"uzy_akt", AppCtxGeneral().GetUserId()}});
    // The order of kAddressColumns matters: copying kod_miejsc triggers LocalityChanged, which
    // fills the registered commune code and town, and the copies of those two that follow put back
    // the values of the home address.
    if (Field("ten_sam_adres").AsBool())
        for (const QString column : kAddressColumns)
            Field("asz_" + column).SetIfChanged(Field(column));
    // The number is taken from the counter only on saving a new patient whose field is blank, so a
    // cancelled card uses none up and a typed number is kept.
    if (IsInserting() && Field("id_dodatkowy").IsBlank() && IsAdditionalIdAutonumbered())
        Field("id_dodatkowy") = GetFirstFreeAdditionalId(Counter::Advance);
}

void TfPacjentDane::Save()
{
    const int patient = Field("id_pac").AsInt();
    // Runs before the card is written, while the database still holds the patient's previous data.
    TPF_Dekl_FunDod::SyncDeclarationsWithPatient(patient, Identity(), withdrawalDate_);
    datamgrMain.DoApplyData();
    // Gets only the id, so the new data must already be written by DoApplyData.
    UpdateWardsData(patient);
    // Plugged pages come last, when the patient's row exists; those without changes are skipped.
    for (TfBFDSets* page : plugged_)
        if (page->IsModified())
            page->datamgrMain.AcceptData();
}

// Employers are included because LinkEmployer may have added one during the save.
void TfPacjentDane::AfterAccept()
{
    Slu().InvalidateTable("pacjent");
    Slu().InvalidateTable("miejsca_pracy");
}
