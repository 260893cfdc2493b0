// The patient of the visit, loaded from the coupon or chosen on the form, with the age on the visit's day, the
// entitlements, the final diagnoses of a stored visit, and the pickers whose items follow the visit's dates.
#include "core/app_context.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "patients/logic/age.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"

using namespace TPF_RozlNfz_FunDod;

void TfRozlUzupelnianieSwiadczen::LoadPatient(const Variant& patient)
{
    patient_ = patient.IsBlank() ? Variant::Null() : patient;
    // Visits by dates are the patient's; those of the patients selected keep their own.
    if (!bulkForSelection_)
        for (VisitCompletion::TWizyta& visit : visitsToSave_)
            visit = VisitCompletion::VisitForPatient(patient_.AsInt(), visit.coupon, visit.visit, visit.date);
    patientText_.clear();
    birthDate_ = {};
    patientArchived_ = false;
    ageText_.clear();
    if (patient_.IsNull())
        return;
    const PatientBasicData data = GetPatientBasicData(patient_.AsInt());
    birthDate_ = data.birthDate;
    patientArchived_ = data.isArchived;
    patientText_ = data.name;
    RefreshDateDependentLookups();
    if (!dsetMain.Editing())
        return;
    if (Field("id_pac").AsInt() != patient_.AsInt())
        Field("id_pac") = patient_;
    // The visits of a bulk save take each its own patient's.
    const auto entitle = [this](const char* field, const QString& value) {
        if (Field(field).AsString() != value)
            Field(field) = value.isEmpty() ? Variant::Null() : Variant(value);
    };
    entitle("uprawnienia_po", IsBulk() ? QString() : data.entitlementsPo);
    entitle("uprawnienie_po", IsBulk() ? QString() : data.entitlement);
}

/// The visit's own final diagnoses.
void TfRozlUzupelnianieSwiadczen::LoadDiagnoses()
{
    storedDiagnoses_ = {};
    if (const int visit = Field("id_opi").AsInt(); visit > 0)
        storedDiagnoses_ = VisitCompletion::StoredDiagnoses(visit);
    for (size_t i = 0; i < kDiagnosisInputs.size(); ++i)
        Input(kDiagnosisInputs[i]) = storedDiagnoses_[i];
}

/// A patient chosen on the form, where the number is the form's own.
void TfRozlUzupelnianieSwiadczen::PatientChosen()
{
    if (!PatientPickerShown())
        return;
    const Variant chosen = Input("pacjent").Value();
    if (chosen.IsBlank()) {
        LoadPatient(Variant::Null());
        return;
    }
    if (chosen.AsInt() != patient_.AsInt()) {
        if (!dsetMain.Editing() && HasRow())
            datamgrMain.EditData();
        LoadPatient(chosen);
    }
    UpdateVisitChoice();
    RefreshDateDependentLookups();
    Post([this] { Focus("rozp"); });
}

void TfRozlUzupelnianieSwiadczen::PatientKindChosen()
{
    const QString kind = Input("typ_pac").AsString();
    if (!patientPicker_ || kind.isEmpty())
        return;
    patientPicker_->SetDictId(kind);
    patientPicker_->setMaxLength(kind == u"QOLT&PACJENCI_PESEL" ? 11 : 16);
}

/// The cells offered are those of the visit's year and months, its doctors those of its cell and year, the sessions
/// those around its times; the age is the patient's on the visit's day.
void TfRozlUzupelnianieSwiadczen::RefreshDateDependentLookups()
{
    const QDateTime start = Field("dt_od").AsDateTime(), end = Field("dt_opi_do").AsDateTime();
    const QDateTime reference = start.isValid() ? start : end;
    const int year = reference.isValid() ? reference.date().year() : AppCtxGeneral().GetWorkYear();
    const auto month = [](const QDateTime& moment) {
        return moment.isValid() ? QString::number(moment.date().month()) : QString();
    };
    if (cell_)
        cell_->SetParams({QString::number(year), month(start), month(end)});
    if (session_) {
        QStringList window;
        for (const QDateTime& moment : {start, end})
            if (moment.isValid())
                window << moment.toString("yyyy-MM-dd HH:mm:ss");
        session_->SetParams({session_->Params().par1, window.join('|'), patient_.AsString()});
    }
    if (doctor_)
        doctor_->SetParams({Field("idk_jos").AsString(), QString::number(year)});
    // The POZ contracts of the year in which the visit ends.
    if (pozContract_)
        pozContract_->SetDictPar1(end.isValid() ? QString::number(end.date().year()) : QString());
    ageText_ = birthDate_.isValid() && reference.isValid()
                   ? TPF_Pacjent_FunDod::FormatAge(birthDate_, reference.date(), {.isShort = false})
                   : QString();
}
