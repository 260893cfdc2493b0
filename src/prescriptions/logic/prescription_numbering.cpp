/*
 * Chooses the number a prescription is printed with and records the print. NumberForPrint reuses a
 * stored number or asks GeneratePrescriptionNumber for a new one, which tries the patient's
 * coupons before the number pools unless the prescription is commercial. The isNew flag carries
 * the outcome to MarkPrinted, which must follow in order to store a newly taken number.
 */
#include "prescriptions/logic/prescription_numbering.h"

#include "data/db.h"
#include "office/logic/prescription.h"
#include "office/logic/visit_coupons.h"
#include "patients/logic/coupons.h"
#include "patients/logic/insurance_card.h"

namespace TrRecepta {

namespace {

/// The number of the card in the reader; empty when there is no reader or no card.
QString CardInReader()
{
    if (!TCzytnikKartUbezp::IsInitialized())
        return {};
    try {
        return TCzytnikKartUbezp::ReadCardNumber();
    } catch (const ECzytnikKartUbezpException&) {
        // A failed read counts as no card, so numbering goes on to the pool instead of stopping
        // the print.
        return {};
    }
}

// An empty result lets the caller fall back to the pool, whereas a card of an unknown or different
// patient stops the print with an error. Both ownership checks come before CreateCoupon, so a
// wrong card creates no coupon.
QString CouponFromCard(const NumberRequest& request)
{
    const QString card = CardInReader();
    if (card.isEmpty())
        return {};
    const int holder = TPF_Pacjent_FunDod::FindPatientByCardNumber(card);
    if (holder == 0)
        throw Error("W bazie nie odnaleziono pacjenta, do którego należy włożona karta ubezpieczenia.\r\n\r\n"
                    "Wydruk recept zostanie przerwany.");
    if (holder != request.patient)
        throw Error("Włożona karta ubezpieczenia nie należy do pacjenta, dla którego wystawiono receptę.\r\n\r\n"
                    "Wydruk recept zostanie przerwany.");
    const QString coupon = TKupony::CreateCoupon(TKupony::Source::Card, request.patient, request.cell);
    if (request.coupon == NumberRequest::Coupon::Commit)
        TKupony::CommitPrintedCoupons(request.patient);
    else
        TPF_Gabinet_FunDod::MarkCouponUsed(CouponUse::Prescription, coupon, request.visit);
    return coupon;
}

} // namespace

TNumerRecepty GeneratePrescriptionNumber(const NumberRequest& request)
{
    TNumerRecepty number;
    int commercialPool = 0;
    bool commercial = request.commercial;
    if (request.visit == 0) {
        commercialPool = TPulaRecept::FindCommercialPool(request.issuer, request.cell, request.contract);
        // Without a visit the request's own flag is overwritten: a pool found makes the
        // prescription commercial, none makes it refunded.
        commercial = commercialPool != 0;
    }

    // A commercial prescription skips both coupon sources. Otherwise a coupon that is already
    // authorised comes first, and the card in the reader is consulted only when there is none.
    if (!commercial) {
        number.nr_recepty = TPF_Gabinet_FunDod::FindCardAuthorisedCoupon(request.patient);
        if (!number.nr_recepty.isEmpty())
            TPF_Gabinet_FunDod::MarkCouponUsed(CouponUse::Prescription, number.nr_recepty, request.visit);
        else
            number.nr_recepty = CouponFromCard(request);
    }

    if (number.nr_recepty.isEmpty()) {
        // commercialPool is set only without a visit. A commercial visit therefore takes its
        // number through TakeNumberForDoctor with the Commercial kind, as a refunded prescription
        // without a coupon does with Refunded.
        number = commercialPool != 0
                     ? TPulaRecept::TakeNumberFromPool(commercialPool)
                     : TPulaRecept::TakeNumberForDoctor(request.issuer, request.cell,
                                                        commercial ? TPulaRecept::Kind::Commercial
                                                                   : TPulaRecept::Kind::Refunded);
    }
    if (number.nr_recepty.isEmpty())
        throw Error("Błąd generacji numeru recepty. Wydruk nie jest możliwy.");
    return number;
}

PrintNumber NumberForPrint(int prescription)
{
    // The LEFT JOINs keep a prescription that has no visit or no pool. An unknown id gives an
    // empty result with isNew false.
    const db::Result found = db::Rows(R"sql(
        SELECT r.id_pac, r.id_opi, r.idk_jos_wyst, r.nr_umowy, r.uzy_wyst, r.czy_bez_numeru, r.nr_recepty, r.id_puli,
               r.ident_umowy_refund, o.czy_komercyjna AS wizyta_komercyjna, p.czy_poradnia,
               p.czy_komercyjna AS pula_komercyjna
          FROM recepta r LEFT JOIN opieka o USING (id_opi) LEFT JOIN pula_recept p ON p.id_puli = r.id_puli
         WHERE r.id_recepty = :0)sql",
                                      prescription);
    if (found.IsEmpty())
        return {};
    return NumberForPrint(found[0]);
}

PrintNumber NumberForPrint(const db::Row& row)
{
    // Tested first, so the flag wins even over a stored number.
    if (row["czy_bez_numeru"].AsBool())
        return {};
    if (!row["nr_recepty"].IsNull() && !row["nr_recepty"].AsString().isEmpty()) {
        // Without a pool there are no pool columns to read, so the number counts as czy_poradnia
        // and as not commercial.
        const bool fromPool = !row["id_puli"].IsNull();
        return {{.czy_poradnia = fromPool ? row["czy_poradnia"].AsBool() : true,
                 .czy_komercyjna = fromPool && row["pula_komercyjna"].AsBool(),
                 .id_puli = row["id_puli"].AsInt(),
                 .nr_ident = row["ident_umowy_refund"].AsString(),
                 .nr_recepty = row["nr_recepty"].AsString()}};
    }
    // Takes a number or uses up a coupon, so repeating the call before MarkPrinted has stored the
    // result can consume another. The coupon field is left at its default, MarkUsed.
    const TNumerRecepty number = GeneratePrescriptionNumber({.patient = row["id_pac"].AsInt(),
                                                             .cell = row["idk_jos_wyst"].AsString(),
                                                             .contract = row["nr_umowy"].AsString(),
                                                             .commercial = row["wizyta_komercyjna"].AsBool(),
                                                             .visit = row["id_opi"].AsInt(),
                                                             .issuer = row["uzy_wyst"].AsInt()});
    return {number, true};
}

void MarkPrinted(int prescription, const PrintNumber& number)
{
    // Covers a stored number and a prescription that goes without one; in both cases the number
    // columns are not written here.
    if (!number.isNew)
        return TPF_Gabinet_FunDod::MarkPrescriptionPrinted(prescription);
    const TNumerRecepty& taken = number.number;
    // A number that did not come from a pool is stored with a null id_puli, which is how
    // NumberForPrint recognises it on a later print.
    const bool isFromPool = taken.id_puli != 0;
    // As TRecepta::SetNumber stores it, with the time of printing in the same statement.
    db::Execute(R"sql(
        UPDATE recepta SET nr_recepty = :1, id_puli = :2, ident_umowy_refund = :3, data_wydruku = localtimestamp
         WHERE id_recepty = :0)sql",
                prescription, taken.nr_recepty, isFromPool ? Variant(taken.id_puli) : Variant::Null(),
                isFromPool ? taken.nr_ident : QString());
}

} // namespace TrRecepta
