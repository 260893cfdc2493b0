// The ordering data: the referral that a realisation came with, or the issuer of the prescription or the referral
// of the coupon, from the visit, the booking or the document, and what choosing the ordering person, institution and
// cell proposes. The pickers are typed by the identifier of the kind chosen beside them.
#include "data/settings/setting.h"
#include "dictionaries/controls/dict_edit.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/visits/ordering_data.h"

#include <QScopedValueRollback>

using namespace TPF_RozlNfz_FunDod;
using namespace VisitCompletion;

void TfRozlUzupelnianieSwiadczen::ShowReferral(const Referral& referral)
{
    Input("data_zlec") = referral.date;
    Input("typ_zlec") = referral.party;
    Input("inst_zlec") = referral.institution;
    Input("zlecajacy") = referral.person;
    Input("kodres7") = referral.resortCode7;
    Input("kodres8") = referral.resortCode8;
}

/// The referral that the stored visit came with; a provider orders it unless the visit says otherwise.
void TfRozlUzupelnianieSwiadczen::LoadVisitOrder()
{
    ShowReferral({.date = Field("dt_skier").Value(),
                  .party = Field("typ_zlec").IsBlank() ? Variant("S") : Field("typ_zlec").Value(),
                  .institution = Field("id_inst_kier").Value(),
                  .person = Field("id_lekarza_kier").Value(),
                  .resortCode7 = Field("jos_kier_kod_res7").Value(),
                  .resortCode8 = Field("jos_kier_kod_res8").Value()});
}

/// A booking of a person that is still to come gives the times, the doctor, the cell and the referral.
void TfRozlUzupelnianieSwiadczen::LoadOrderFromEvent()
{
    const std::optional<BookingOrder> booking = ReadBookingOrder(GetBookingId());
    if (!booking)
        return;
    dsetMain.Set({{"dt_od", booking->start},
                  {"dt_opi_do", booking->end},
                  {"id_lek_prow", booking->doctor},
                  {"idk_jos", booking->cell}});
    if (!booking->referral)
        return;
    Field("tryb_przyj_skier") = "S";
    ShowReferral(*booking->referral);
    Input("rozp") = booking->diagnosis;
}

/// The prescription (its number is the coupon's) or the referral of the coupon, or what a new one starts with.
void TfRozlUzupelnianieSwiadczen::LoadDocumentOrder()
{
    const std::optional<CouponOrder> order = ReadCouponOrder(
        GetCouponNumber(), dataKind_ == u"R" ? CouponDocumentKind::Prescription : CouponDocumentKind::Referral);
    Input("inst_zlec") = -1;
    if (!order) {
        orderDocument_ = Variant::Null();
        orderVisit_ = 0;
        Input("zlecajacy_uzy") = Input("dom_lekarz");
        Input("typ_zlec") = "S";
        Input("data_zlec") = Input("data_wizyty");
        Input("jos_zlec") = Input("dom_jos");
        return;
    }
    orderDocument_ = order->document;
    orderVisit_ = order->visit;
    Input("data_zlec") = order->date;
    Input("typ_zlec") = order->party.IsBlank() ? Variant("S") : order->party;
    Input("zlecajacy_uzy") = order->issuer;
    Input("jos_zlec") = order->cell;
    Input("rozp") = order->diagnosis;
    Input("kodres7") = order->resortCode7;
    Input("kodres8") = order->resortCode8;
}

/// While the coupon has no data kind yet, the user says what it carries.
void TfRozlUzupelnianieSwiadczen::DataKindChosen()
{
    if (!dataKindChoosable_)
        return;
    const QString chosen = Input("rodzaj_danych").AsString();
    dataKind_ = chosen == u"R" || chosen == u"Z" ? chosen : QString();
    if (IsRealisation()) {
        LoadVisitOrder();
    } else {
        // A prescription or a referral carries no positions.
        positions_.DeleteAll();
        LoadDocumentOrder();
    }
    UpdateVisitChoice();
}

/// The ordering data of the referral that an earlier visit came with, and its diagnosis where none is typed. A visit
/// without a main diagnosis gives none of them.
void TfRozlUzupelnianieSwiadczen::LoadOrderFromVisit(int visit)
{
    if (visit == 0)
        return;
    if (const std::optional<VisitReferral> found = ReferralOfVisit(visit); found && found->mainDiagnosis) {
        const QScopedValueRollback quiet(loadingInputs_, true);
        ShowReferral(found->referral);
        if (Input("rozp").IsBlank())
            Input("rozp") = *found->mainDiagnosis;
    }
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    Field("id_opi_skier") = visit;
    Post([this] { Focus("data_zlec"); });
}

/// A visit that continues the referral of another shows that referral.
void TfRozlUzupelnianieSwiadczen::LoadContinuedReferral()
{
    if (!QMode() || Field("id_opi_skier").AsInt() <= 0)
        return;
    if (const std::optional<VisitReferral> found = ReferralOfVisit(Field("id_opi_skier").AsInt()))
        ShowReferral(found->referral);
}

/// The ordering person's usual cell, institution and resort codes, for a new visit or a booked one. For a prescription
/// or a referral the person is a user.
void TfRozlUzupelnianieSwiadczen::OrderingPersonChanged()
{
    if (loadingInputs_ || (!GetKeyValue(1).IsBlank() && !visitHasAppointment_))
        return;
    const Variant person = IsRealisation() ? Input("zlecajacy").Value() : Input("zlecajacy_uzy").Value();
    if (person.AsInt() == 0)
        return;
    const int staff = IsRealisation() ? person.AsInt() : GetDoctorOfUser(person.AsInt()).value_or(0);
    if (staff == 0)
        return;
    const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(staff);
    const auto offer = [this](const char* input, const QString& value) {
        if (!value.isEmpty())
            Input(input) = value;
    };
    if (!dataKind_.isEmpty()) {
        offer("jos_zlec", defaults.Jos);
        if (dataKind_ == u"Z" && (defaults.InstZlec.isEmpty() || defaults.InstZlec == u"-1")) {
            offer("kodres7", defaults.KodRes7);
            offer("kodres8", defaults.KodRes8);
        }
        return;
    }
    offer("typ_zlec", defaults.TypZleceniodawcy);
    offer("inst_zlec", defaults.InstZlec);
    offer("kodres7", defaults.KodRes7);
    offer("kodres8", defaults.KodRes8);
}

/// The resort codes of the ordering institution, where it has them.
void TfRozlUzupelnianieSwiadczen::InstitutionChanged()
{
    if (orderingPerson_)
        orderingPerson_->SetDictPar1(Input("inst_zlec").AsInt() > 0 ? QString("1") : QString());
    if (loadingInputs_ || Input("inst_zlec").IsBlank())
        return;
    if (const std::optional<ResortCodes> codes = GetInstitutionResortCodes(Input("inst_zlec").AsInt())) {
        if (!codes->part7.isEmpty())
            Input("kodres7") = codes->part7;
        if (!codes->part8.isEmpty())
            Input("kodres8") = codes->part8;
    }
}

/// The resort codes of the ordering cell, as they stand in the month of the order.
void TfRozlUzupelnianieSwiadczen::OrderingCellChanged()
{
    if (loadingInputs_ || (Input("jos_zlec").IsBlank() && Input("inst_zlec").IsBlank()))
        return;
    const std::optional<ResortCodes> codes =
        GetCellResortCodes(Input("jos_zlec").AsString(), Input("data_zlec").AsDate());
    Input("kodres7") = codes && !codes->part7.isEmpty() ? codes->part7 : QString("000");
    if (codes && !codes->part8.isEmpty())
        Input("kodres8") = codes->part8;
}

/// A prescription or a referral is dated by its order.
void TfRozlUzupelnianieSwiadczen::OrderDateChanged()
{
    if (!IsRealisation() && !Input("data_zlec").IsBlank())
        foundVisitStart_ = Input("data_zlec").AsDate().startOfDay();
}

void TfRozlUzupelnianieSwiadczen::DoctorKindChosen()
{
    if (doctor_ && !Input("typ_real").IsBlank())
        doctor_->SetDictId(Input("typ_real").AsString());
}

void TfRozlUzupelnianieSwiadczen::OrderingKindChosen()
{
    if (orderingPerson_ && !Input("typ_zlecajacy").IsBlank())
        orderingPerson_->SetDictId(Input("typ_zlecajacy").AsString());
}

/// Each identifier of an institution has its own length.
void TfRozlUzupelnianieSwiadczen::InstitutionKindChosen()
{
    const QString kind = Input("typ_inst").AsString();
    if (!institution_ || kind.isEmpty())
        return;
    institution_->SetDictId(kind);
    institution_->setMaxLength(InstitutionIdLength(kind));
}

/// A stored ordering institution or person is shown by the identifier that the user prefers, where it has one.
void TfRozlUzupelnianieSwiadczen::ChooseIdentifierKinds()
{
    const QString institutionKind = ReadSetting(kInstitutionKind.key, "U", "QOLT&INSTYTUCJA");
    QString kind = institutionKind;
    if (!Input("inst_zlec").IsBlank() && Input("inst_zlec").AsInt() > 0) {
        kind = "QOLT&INSTYTUCJA";
        if (const auto known = FindInstitutionIdentifiers(Input("inst_zlec").Value())) {
            for (const auto& [identifier, candidate] :
                 {std::pair{known->code, "QOLT&INST_KOD_SWIADCZ"}, std::pair{known->regon, "QOLT&INST_REGON"},
                  std::pair{known->nip, "QOLT&INST_NIP"}})
                if (!identifier.isEmpty() && institutionKind == candidate) {
                    kind = candidate;
                    break;
                }
        }
    }
    Input("typ_inst") = kind;
    InstitutionKindChosen();
    if (!dataKind_.isEmpty())
        return;
    const QString orderingKind = kOrderingKind();
    kind = orderingKind;
    if (!Input("zlecajacy").IsBlank()) {
        kind = "QOLT&PERSONEL";
        if (const auto known = FindStaffIdentifiers(Input("zlecajacy").Value())) {
            if (!known->licence.isEmpty() && orderingKind == u"QOLT&PERSONEL_NRP")
                kind = orderingKind;
            else if (!known->pesel.isEmpty() && orderingKind == u"QOLT&PERSONEL_PESEL")
                kind = orderingKind;
        }
    }
    Input("typ_zlecajacy") = kind;
    OrderingKindChosen();
}
