// What typing one value of the visit's panel does to the others: the dates and the day count, the admission and the
// referral it continues, the cell, the kind of visit, the entitlement and the version of the service codes.
#include "dictionaries/controls/dict_edit.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/visits/ordering_data.h"

/// The end follows the start where visits last one day, and never stays before it.
void TfRozlUzupelnianieSwiadczen::StartChanged()
{
    if (!Field("dt_od").IsBlank())
        foundVisitStart_ = Field("dt_od").AsDateTime();
    if (!Field("dt_od").IsBlank() && dsetMain.Editing() &&
        (oneDayVisitsOnly_ || Field("dt_opi_do").IsBlank() ||
         Field("dt_od").AsDateTime() > Field("dt_opi_do").AsDateTime()))
        Field("dt_opi_do") = Field("dt_od");
    RefreshDateDependentLookups();
    UpdateVisitChoice();
    CountDays();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("dt_od"); });
}

/// A change of the time alone leaves the visit's days, and so the visit that the choice offers, as they were.
void TfRozlUzupelnianieSwiadczen::EndChanged()
{
    RefreshDateDependentLookups();
    if (Field("dt_od").AsDate() != Field("dt_opi_do").AsDate())
        UpdateVisitChoice();
    CountDays();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("dt_opi_do"); });
}

void TfRozlUzupelnianieSwiadczen::CountDays()
{
    if (bulkByDates_ || !dsetMain.Editing() || Field("dt_od").IsBlank() || Field("dt_opi_do").IsBlank())
        return;
    const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_opi_do").AsDate()) + 1;
    if (days > 0 && Field("liczba_dni").AsInt() != days)
        Field("liczba_dni") = int(days);
}

/// A referral's admission is of mode 4, one without a referral of mode 5. Only a continued referral ("Q") names the
/// visit that it continues: the last earlier referral of the patient in the cell, unless one is named already.
void TfRozlUzupelnianieSwiadczen::AdmissionChanged()
{
    if (!dsetMain.Editing())
        return;
    const QString mode = Field("tryb_przyj_skier").AsString();
    if (mode == u"B" || mode == u"K")
        Field("czy_skierowanie") = false;
    if (mode != u"Q" && !Field("id_opi_skier").IsNull())
        Field("id_opi_skier") = Variant::Null();
    if (mode == u"Q" && !Field("idk_jos").IsBlank() && !Field("dt_od").IsBlank() && patient_.HasValue() &&
        Field("id_opi_skier").AsInt() == 0)
        if (const std::optional<int> referral = VisitCompletion::LastReferredVisit(
                patient_.AsInt(), Field("dt_od").AsDateTime(), Field("idk_jos").AsString()))
            LoadOrderFromVisit(*referral);
    if (mode == u"Q" || mode == u"S")
        Field("tryb_przyj_amb") = "4";
    else if (mode == u"B" || mode == u"K")
        Field("tryb_przyj_amb") = "5";
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("tryb_przyj_skier"); });
}

/// The doctors offered are those of the cell in the visit's year.
void TfRozlUzupelnianieSwiadczen::CellChanged()
{
    RefreshDateDependentLookups();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("idk_jos"); });
}

/// Only a POZ visit is settled under a POZ contract.
void TfRozlUzupelnianieSwiadczen::VisitKindChanged()
{
    if (!PozVisit() && dsetMain.Editing() && !Field("umowa_nr_nfz").IsBlank())
        Field("umowa_nr_nfz") = Variant::Null();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("r_wizyty"); });
}

/// Without an additional entitlement there is no document of it.
void TfRozlUzupelnianieSwiadczen::EntitlementChanged()
{
    if (Field("uprawnienia_po").IsBlank() && dsetMain.Editing() && !Field("id_dok_inne").IsNull())
        Field("id_dok_inne") = Variant::Null();
}

/// The codes of services are those of their version.
void TfRozlUzupelnianieSwiadczen::ServiceVersionChanged()
{
    if (serviceCode_)
        serviceCode_->SetDictId(GetHealthFunctionDictKey(Field("kod_swiadcz_wersja").AsString()));
}
