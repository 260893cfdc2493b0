/*
 * Finds or creates the prescription that a chosen drug goes on and stores the drug as a line
 * there. AddDrug drives it inside one transaction: it loads the states of the context's
 * prescriptions, tests them in turn with AcceptsDrug, and falls back to a header from
 * NewPrescription when none passes. Either way AppendDrugLine writes the line, and for a first
 * line it also sets the prescription's kind. States are read from the database again for each
 * drug.
 */
#include "prescriptions/logic/prescription_writing.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "platform/values/clock.h"

#include <algorithm>

namespace TPF_Recepty_FunDod {

// With a visit, id_opi alone selects the rows. Without one, they must have no visit, match
// patient, cell and issuer, and be issued today; the half-open range covers any time of the day.
// The LEFT JOIN keeps prescriptions without lines, which get 0 because count(l.id_wpisu) skips
// NULLs.
std::vector<PrescriptionState> LoadPrescriptionStates(const PrescriptionContext& context)
{
    std::vector<PrescriptionState> states;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT r.id_recepty, r.data_wydruku IS NOT NULL AS wydrukowana, r.upr_typu_p = 'P' AS typu_p,
               count(l.id_wpisu) AS leki, coalesce(bool_or(l.czy_osobna_rec), false) AS osobne
          FROM recepta r LEFT JOIN recepta_leki l USING (id_recepty)
         WHERE CASE WHEN :0::integer IS NOT NULL THEN r.id_opi = :0::integer
                    ELSE r.id_opi IS NULL AND r.id_pac = :1 AND r.idk_jos_wyst = :2 AND r.uzy_wyst = :3
                         AND r.dt_wyst >= CURRENT_DATE AND r.dt_wyst < CURRENT_DATE + 1 END
         GROUP BY r.id_recepty ORDER BY r.id_recepty)sql",
                                       Variant(context.visit).NullIfZero(), context.patient, context.cell,
                                       context.issuer))
        states.push_back({.id = row["id_recepty"].AsInt(),
                          .printed = row["wydrukowana"].AsBool(),
                          .lines = row["leki"].AsInt(),
                          .hasSeparateLine = row["osobne"].AsBool(),
                          .chronicDisease = row["typu_p"].AsBool()});
    return states;
}

bool AcceptsDrug(const PrescriptionState& prescription, const TLek& drug, int maxDrugs)
{
    // Tested first, so the kind stored on an empty prescription does not matter: AppendDrugLine
    // sets it anew from the first drug.
    if (prescription.lines == 0)
        return true;
    // With maxDrugs at 5, a prescription of 4 lines takes a fifth and one of 5 refuses. A drug
    // with czy_osobna_rec cannot join existing lines, and hasSeparateLine keeps later drugs from
    // joining it.
    return !prescription.printed && !drug.czy_osobna_rec && prescription.lines < maxDrugs &&
           !prescription.hasSeparateLine && drug.czy_lek_typu_p == prescription.chronicDisease;
}

TRecepta NewPrescription(const PrescriptionContext& context)
{
    TRecepta prescription;
    prescription.czy_bez_numeru = TPF_SysAdmin_FunDod::IsRxWithoutNumber();
    prescription.upr_typu_p = "X";
    prescription.id_pac = context.patient;
    bool commercial = false;
    if (context.visit == 0) {
        // LoadPrescriptionStates filters on today's date, this cell and this issuer when there is
        // no visit, so the three must come from the same context.
        prescription.dt_wyst = Now();
        prescription.idk_jos_wyst = context.cell;
        prescription.uzy_wyst = context.issuer;
    } else {
        const db::Result visit = db::Rows(R"sql(
            SELECT o.dt_od, o.idk_jos, o.id_lek_prow, o.czy_komercyjna FROM opieka o WHERE o.id_opi = :0)sql",
                                          context.visit);
        if (!visit.IsEmpty()) {
            commercial = visit[0]["czy_komercyjna"].AsBool();
            prescription.id_opi = context.visit;
            prescription.dt_wyst = visit[0]["dt_od"].AsDateTime();
            prescription.idk_jos_wyst = visit[0]["idk_jos"].AsString();
            prescription.uzy_wyst = visit[0]["id_lek_prow"].AsInt();
        }
    }
    // The contract is printed only where the clinic wants it; it is one of those that the editor offers.
    if (context.visit == 0 || TPF_SysAdmin_FunDod::IsRxPrintContractNo()) {
        const int year = prescription.dt_wyst.date().year();
        const QString cell = prescription.idk_jos_wyst;
        // These parameters belong to the list chosen next by the same conditions, so the two
        // choices have to change together.
        const DictParams params = context.visit == 0
                                      ? DictParams{QString::number(year), QString::number(prescription.uzy_wyst), cell}
                                  : commercial ? DictParams{QString::number(prescription.uzy_wyst), {}, cell}
                                               : DictParams{QString::number(year), {}, cell};
        const QString list = context.visit == 0 ? "QOLT&REC_UMOWA_BEZ_WIZ"
                             : commercial       ? "QOLT&REC_UMOWA_UPRAW"
                                                : "QOLT&PS_UMOWY^JOS";
        const QString preferred =
            commercial ? QString() : TPF_SysAdmin_FunDod::LoadUserStaffDefaultsForYear(prescription.uzy_wyst, year).UmowaNr;
        // The staff default counts only if the list offers it for these parameters. Otherwise a
        // visit takes the first entry, and a prescription without a visit gets no contract here.
        if (!preferred.isEmpty() && Slu().ItemExists(list, preferred, params))
            prescription.nr_umowy = preferred;
        else if (context.visit != 0)
            prescription.nr_umowy = Slu().GetItemNames(list, params).value(0);
    }
    // Asked for the day of issue, which for a visit is the visit's day and not today.
    const TRecepta::PayerAndEntitlement defaults =
        TRecepta::GetDefaultPayerAndEntitlement(context.patient, prescription.dt_wyst.date());
    prescription.id_plat = defaults.payer;
    prescription.upr_dod = defaults.entitlement;
    return prescription;
}

int AppendDrugLine(int prescription, const TLek& drug, bool firstLine)
{
    int id = drug.id_leku;
    // A drug carrying both outside ids goes by id_bazyl. The upsert's result replaces id_leku in
    // the line.
    if (!drug.id_bazyl.isEmpty())
        id = TLek::UpsertBazylDrug(drug);
    else if (!drug.id_pharmind.isEmpty())
        id = TLek::UpsertPharmindexDrug(drug);
    // A quantity below 1 gives way to the capacity: 0 and 100 store 100, while 0 and 0 become NULL
    // through NullIfZero.
    const int inPackage = drug.ilosc_w_opak >= 1 ? drug.ilosc_w_opak : drug.pojemnosc_opak;
    const int line = db::Scalar<int>(R"sql(
        INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, ilosc_w_opak, jedn_w_opak, ilosc_slownie,
                                  dawkowanie_czestosc, dawkowanie_ilosc, dawkowanie_jednostka, podanie_sposob,
                                  podanie_czas, zalecenia, odplatnosc, czy_cito, czy_nie_zamieniac, czy_osobna_rec,
                                  czy_lek_staly, czy_lek_typu_p)
        VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, :17)
        RETURNING id_wpisu)sql",
                                     prescription, id, drug.liczba_opak, Variant(inPackage).NullIfZero(),
                                     drug.jedn_w_opak.isEmpty() ? drug.jednostka : drug.jedn_w_opak,
                                     drug.ilosc_slownie,
                                     Variant(drug.dawkowanie_czestosc).NullIfZero(),
                                     drug.dawkowanie_ilosc > 0 ? Variant(drug.dawkowanie_ilosc) : Variant::Null(),
                                     drug.dawkowanie_jednostka, drug.podanie_sposob, drug.podanie_czas,
                                     drug.zalecenia, drug.odplatnosc, drug.czy_cito, drug.czy_nie_zamieniac,
                                     drug.czy_osobna_rec, drug.czy_lek_staly, drug.czy_lek_typu_p);
    // The first drug fixes the kind that AcceptsDrug compares later drugs with.
    if (firstLine)
        db::Execute(R"sql(UPDATE recepta SET upr_typu_p = :1 WHERE id_recepty = :0)sql", prescription,
                    drug.czy_lek_typu_p ? "P" : "X");
    return line;
}

int AddDrug(const PrescriptionContext& context, const TLek& drug, int preferred)
{
    return db::InTransaction([&] {
        std::vector<PrescriptionState> states = LoadPrescriptionStates(context);
        // Moves the preferred prescription to the front and keeps the others in id order: 5, 7, 9
        // with 7 preferred are tried as 7, 5, 9. An id that is not among them changes nothing.
        std::stable_partition(states.begin(), states.end(),
                              [&](const PrescriptionState& state) { return state.id == preferred; });
        const int maxDrugs = GetMaxDrugsPerPrescription();
        for (const PrescriptionState& state : states)
            if (AcceptsDrug(state, drug, maxDrugs)) {
                AppendDrugLine(state.id, drug, state.lines == 0);
                return state.id;
            }
        TRecepta prescription = NewPrescription(context);
        // Comes before the line, which needs the id_recepty read after the insert.
        prescription.Insert();
        AppendDrugLine(prescription.id_recepty, drug, true);
        return prescription.id_recepty;
    });
}

} // namespace TPF_Recepty_FunDod
