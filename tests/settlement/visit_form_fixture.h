// The visit form over the clinic of the positions' tests: Anna's unused coupon, a disease and a doctor who is the
// logged-on user, and the way a visit is filled in.
#pragma once

#include "positions_fixture.h"

#include "settlement/forms/visit/visit_form.h"
#include "support/screens/form_driver.h"

class VisitForm : public PositionsTest {
protected:
    static constexpr const char* kCoupon = "07000000000000001234";

    VisitForm()
    {
        db::Execute(R"(
            INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES ('07000000000000001234', 1, 'P', 'V');
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'J06.9', 'Zakażenie górnych dróg')
                ON CONFLICT (klasyf_ch, kod_ch) DO UPDATE SET nazwa = excluded.nazwa;
            INSERT INTO lekarz (kod_uz_dbap, nazwisko, imie, nr_prawa_zawodu) VALUES (get_dbap_user(), 'Lis', 'Jan', '1234567'))");
        db::Execute("DELETE FROM opieka");
        Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                       {Right::ViewVisits, {"Wizyty", true}},
                       {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
    }

    /// Visit 10 of Anna as the desk stores it, complete enough to be saved again.
    static void StoreVisit(const Variant& coupon)
    {
        db::Execute("INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos, r_wizyty, kupon_rum_nr, id_lek_prow,"
                    " tryb_przyj_skier, tryb_przyj_amb, kod_swiadcz, kod_swiadcz_wersja)"
                    " VALUES (10, 1, '2012-03-05 08:00', 'POR1', 'A', :0, get_dbap_user(), 'B', '5', '1234', '2')",
                    coupon);
        db::Execute(
            "INSERT INTO chor_rozp (id_opi, znacz_chor, id_elecz, kod_ch) VALUES (10, 'ZAS', 'ROKON', 'J06.9')");
    }

    static DrivenForm<TfRozlUzupelnianieSwiadczen> OpenCouponCompletion()
    {
        return OpenForm<TfRozlUzupelnianieSwiadczen>({.start = Op::New,
                                                      .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                      .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion});
    }

    /// What the position dialog leaves in the form, dated on a day of the visit.
    static void AddPosition(TfRozlUzupelnianieSwiadczen& form, QDate day = {2012, 3, 5})
    {
        Dataset& positions = form.PositionsDataset();
        positions.Insert();
        positions.Set(DialogPosition(day, day, {{"waga_efekt", 2}}, {{"podst_ubezp", "U"}, {"kod_kasa_ch", "07"}}));
        positions.Post();
    }

    /// What the check of a visit needs beyond the coupon, the doctor, the cell and the days.
    static void CompletePanel(TfRozlUzupelnianieSwiadczen& form)
    {
        form.Field("kod_swiadcz") = "1234";
        form.Field("r_wizyty") = "A";
    }

    static void FillVisit(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        form.Fill("Nr kuponu:", kCoupon).Press("Enter");
        Settle();
        form->Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
        form.Fill("Data wizyty:", "2012-03-05")
            .Fill("Komórka realizująca:", "POR1")
            .Fill("Data realizacji od:", "2012-03-05 08:00")
            .Fill("Główne:", "J06.9");
        CompletePanel(*form);
    }
};
