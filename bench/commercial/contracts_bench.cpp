// The contract window of an employer whose closed contract lists 10,000 employees, one in ten with a family member.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "commercial/forms/contracts/beneficiaries.h"
#include "commercial/forms/contracts/contract_window.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

namespace {

class Contracts : public DemoTest {
protected:
    // `user` and `staff` are constructed before this body runs, so the rows to keep are named
    // before the inserts below add to them. Moving the inserts into an earlier member's
    // initialiser would break that order.
    Contracts()
    {
        // Every one of the patients is paired with every package of the contract: two packages
        // would give 20,000 rows. A pair that is already listed is skipped instead of failing the
        // insert.
        db::Execute(R"(
            INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu)
            SELECT p.id_pac, k.id_pakietu
              FROM (SELECT id_pac FROM pacjent ORDER BY id_pac LIMIT 10000) p,
                   kom_umowa_pakiety k JOIN kom_umowy u ON u.id_umowy = k.id_umowy_podst
             WHERE u.nr_umowy = 'SOSNA/1'
            ON CONFLICT DO NOTHING)");
        // The next 1,000 patients are entered under the patient whose key is 10,000 lower: with
        // keys running from 1, patient 10001 goes under patient 1. OFFSET counts rows but the
        // subtraction works on keys, so EXISTS leaves out a patient whose computed superior is not
        // there.
        db::Execute(R"(
            INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, id_pac_nadrz)
            SELECT p.id_pac, k.id_pakietu, p.id_pac - 10000
              FROM (SELECT id_pac FROM pacjent ORDER BY id_pac OFFSET 10000 LIMIT 1000) p,
                   kom_umowa_pakiety k JOIN kom_umowy u ON u.id_umowy = k.id_umowy_podst
             WHERE u.nr_umowy = 'SOSNA/1' AND EXISTS (SELECT 1 FROM pacjent WHERE id_pac = p.id_pac - 10000)
            ON CONFLICT DO NOTHING)");
        // The statistics that a clinic which has listed its employer's staff would have; the owner keeps them.
        TestDatabase::Current().AtAnotherStation([] { db::Execute("ANALYZE kom_umowa_beneficjenci"); });
        contract = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    }

    // Declared before `staff` and so destroyed after it: the user is still logged on while the
    // rows are put back.
    LoggedOnUser user{{TPF_Komercja}};
    /// The employer's staff goes at the end.
    const KeptRows staff{"kom_umowa_beneficjenci", {"id_pac", "id_pakietu"}, R"(
        id_pakietu IN (SELECT k.id_pakietu FROM kom_umowa_pakiety k JOIN kom_umowy u ON u.id_umowy = k.id_umowy_podst
                        WHERE u.nr_umowy = 'SOSNA/1'))"};
    int contract = 0;
};

TEST_F(Contracts, Beneficiaries)
{
    // The fixture's constructor has already run here, so a skipped test still inserts the staff
    // and still puts the rows back.
    if (!IsLargeRun())
        GTEST_SKIP() << "The employer's staff is that of the large clinic.";
    EXPECT_LE(MeasureOpening<TfKomBeneficjenciUmowy>("commercial: open the beneficiaries of 10,000 employees",
                                                      {.keys = {contract}, .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit})
                  .statements,
              25);
    MeasureOpening<TfKomUmowaZbiorcza>("commercial: open the window of a contract",
                                       {.keys = {contract, contract}, .start = Op::Refresh,
                                        .allow = Op::Refresh | Op::Edit});
}

} // namespace
