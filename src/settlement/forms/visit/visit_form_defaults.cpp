// What a new visit takes from the desk's defaults (the cell, the doctor and the day of coupon completion) and from
// what its doctor usually settles.
#include "dictionaries/controls/dict_edit.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"

using namespace TPF_RozlNfz_FunDod;

/// The day of the visit moves the visit and its new positions with it.
void TfRozlUzupelnianieSwiadczen::DefaultDateChanged()
{
    const QDate date = Input("data_wizyty").AsDate();
    if (!date.isValid())
        return;
    foundVisitStart_ = date.startOfDay();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("data_wizyty"); });
    if (!dsetMain.Editing())
        return;
    if (Field("dt_od").AsDateTime() != date.startOfDay()) {
        Field("dt_od") = date.startOfDay();
        Field("dt_opi_do") = date.startOfDay();
    }
    MoveNewPositionsTo(date);
}

void TfRozlUzupelnianieSwiadczen::DoctorChanged()
{
    if (Field("id_lek_prow").IsBlank())
        return;
    const std::optional<int> staff = GetDoctorOfUser(Field("id_lek_prow").AsInt());
    // The sessions offered are the doctor's.
    if (session_)
        session_->SetDictPar1(staff ? QString::number(*staff) : QString());
    if (!staff || !GetKeyValue(1).IsBlank() || !IsRealisation())
        return;
    staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    ApplyStaffDefaults();
}

/// What the doctor usually settles; the positions were settled for the cell they name.
void TfRozlUzupelnianieSwiadczen::ApplyStaffDefaults()
{
    if (!dsetMain.Editing())
        return;
    const auto offer = [this](const char* field, const QString& value) {
        if (!value.isEmpty() && Field(field).AsString() != value)
            Field(field) = value;
    };
    offer("r_wizyty", staffDefaults_.Wizyta);
    if (positions_.IsEmpty()) {
        offer("idk_jos", staffDefaults_.Jos);
        if (!staffDefaults_.Jos.isEmpty() && Input("dom_jos").IsBlank())
            Input("dom_jos") = staffDefaults_.Jos;
    }
    offer("kod_swiadcz", staffDefaults_.KodSwiadcz);
    offer("kod_swiadcz_podtyp", staffDefaults_.PodtypSwiadcz);
    if (IsRealisation())
        offer("tryb_przyj_skier", staffDefaults_.RodzPrzyj);
    if (staffDefaults_.Wizyta == u"P")
        offer("umowa_nr_nfz", staffDefaults_.NrUmowyPoz);
    offer("tryb_przyj_amb", staffDefaults_.TrybPrzyjecia);
}

/// The desk's doctor is the visit's, and for a prescription or a referral its issuer.
void TfRozlUzupelnianieSwiadczen::DefaultDoctorChanged()
{
    if (Input("dom_lekarz").IsBlank())
        return;
    const std::optional<int> staff = GetDoctorOfUser(Input("dom_lekarz").AsInt());
    if (!staff)
        return;
    if (!IsRealisation())
        Input("zlecajacy_uzy") = Input("dom_lekarz");
    if (dsetMain.Editing() && Field("id_lek_prow").AsInt() != Input("dom_lekarz").AsInt())
        Field("id_lek_prow") = Input("dom_lekarz");
    staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    ApplyStaffDefaults();
}

/// The cell of a visit that has positions stays: they were settled for it.
void TfRozlUzupelnianieSwiadczen::DefaultCellChanged()
{
    if (!IsRealisation() && !Input("dom_jos").IsBlank())
        Input("jos_zlec") = Input("dom_jos");
    if (dsetMain.Editing() && !Input("dom_jos").IsBlank() && positions_.IsEmpty() &&
        Field("idk_jos").AsString() != Input("dom_jos").AsString())
        Field("idk_jos") = Input("dom_jos");
}
