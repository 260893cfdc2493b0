// The cash desk's day: the settlement of a visit, a payment confirmation opened and saved, and a patient's services.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/forms/services/visit_settlement.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class CashDesk : public DemoTest {
protected:
    CashDesk()
    {
        const db::Row chosen = *db::FirstRow(R"(
            SELECT w.id_wydarzenia, w.id_opi, o.id_pac FROM ter_wydarzenie w JOIN opieka o USING (id_opi)
             WHERE o.idk_jos = '1' ORDER BY w.id_wydarzenia DESC LIMIT 1)");
        booking = chosen["id_wydarzenia"].AsInt();
        visit = chosen["id_opi"].AsInt();
        patient = chosen["id_pac"].AsInt();
        payments.emplace("opieka_platnosci", QStringList{"id_platnosci"}, "id_opi = :0", std::vector<Variant>{visit});
        services.emplace("opieka_wyk_uslugi", QStringList{"id_wyk_uslugi"}, "id_opi = :0", std::vector<Variant>{visit});
        versionRow.emplace("opieka_eksport", QStringList{"id_opi"}, "id_opi = :0", std::vector<Variant>{visit});
        // Put back as it was, its stamp of the change included.
        visitRow.emplace("opieka", QStringList{"id_opi"}, "id_opi = :0", std::vector<Variant>{visit},
                         KeptRows::Triggers::Skip);
        db::Execute("UPDATE opieka SET czy_komercyjna = true WHERE id_opi = :0", visit);
        for (const char* code : {"PORADA", "EKG", "ZASW"})
            AddService(code);
    }

    /// Unpaid, as the settlement stores it.
    void AddService(const char* code) const
    {
        db::Execute(R"(
            INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac,
                                           krotnosc, stawka_ptu, status_platnosci_pac)
            SELECT nextval('wyk_uslugi_seq'), :0, u.id_uslugi, 'P', p.cena, p.cena, p.cena, 1, p.stawka_ptu, 'N'
              FROM kom_uslugi u JOIN price_list_on(current_date) p USING (id_uslugi) WHERE u.kod = :1)",
                    visit, code);
    }

    Opening NewDocument() const
    {
        return {.keys = {{}, visit, patient}, .start = Op::New, .allow = Op::Refresh | Op::Edit};
    }

    LoggedOnUser user{{TPF_Komercja}};
    /// What the benchmark and the confirmations change is put back at the end: the visit as it was, then its
    /// services, which refer to its payments, then the payments, then the settings that the confirmation remembers.
    const KeptRows settings{"kfg_wart_param", {"kod_systemu", "sekcja_kfg", "kod_par_kfg", "r_obiektu", "id_obiektu"},
                            "true"};
    std::optional<KeptRows> payments;
    std::optional<KeptRows> services;
    // Destroyed in the opposite order: the visit comes back before its versions, which its restoring may raise.
    std::optional<KeptRows> versionRow;
    std::optional<KeptRows> visitRow;
    int booking = 0;
    int visit = 0;
    int patient = 0;
};

TEST_F(CashDesk, Settlement)
{
    MeasureOpening<TfTerRozliczenieWizytyKom>(
        "commercial: open the settlement of a visit",
        {.keys = {booking}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
}

TEST_F(CashDesk, PaymentConfirmation)
{
    MeasureOpening<TfKomPotwierdzenieZaplaty>("commercial: open a payment confirmation", NewDocument());

    std::unique_ptr<DrivenForm<TfKomPotwierdzenieZaplaty>> form;
    Measure("commercial: save a payment confirmation", [&] { form->Press("F9"); }, {.before = [&] {
                form.reset();
                AddService("EKG");
                BeginDriving();
                form = std::make_unique<DrivenForm<TfKomPotwierdzenieZaplaty>>(
                    ShowModeless<TfKomPotwierdzenieZaplaty>(NewDocument()));
            }});
}

TEST_F(CashDesk, ServiceHistory)
{
    const int most = db::Scalar<int>(R"sql(
        SELECT o.id_pac FROM opieka_wyk_uslugi u JOIN opieka o USING (id_opi)
         GROUP BY o.id_pac ORDER BY count(*) DESC, o.id_pac LIMIT 1)sql");
    EXPECT_LE(MeasureOpening<TfTerHistoriaUslug>("commercial: open the services of the patient with the most",
                                                 {.keys = {most}, .start = Op::Refresh, .allow = Op::Refresh})
                  .statements,
              25);
}

} // namespace
