/*
 * Checks the yearly lists of referrals and prescriptions written on coupons. Deleting a document
 * with F8 removes its row and frees the coupon it used, which stays in rum_kupon to be used again.
 * Both lists are opened with the year as their key, and the Coupon helper shows the state of a
 * coupon before it is compared.
 */
#include "core/activities/callable.h"
#include "data/db.h"
#include "settlement/forms/tools/issued_documents.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

namespace {

/// A referral and a prescription of 2012 written during a visit on the payer's coupons, and a referral of 2011.
class IssuedDocuments : public DatabaseTest {
protected:
    IssuedDocuments()
    {
        // All three coupons start as used, with status Z and tied to visit 10. Referral 51 belongs
        // to that same visit of 2012 but was issued on 30 December 2011, so only its own date can
        // keep it off the list.
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona, pesel) VALUES (1, 'Nowak', 'Anna', '80010112345');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (10, 1, '2012-03-05 08:00');
            INSERT INTO rum_kupon (nr_kuponu, id_pac, id_opi_zlec, status_real, rodzaj_danych, fl_recepta) VALUES
                ('0700000001', 1, 10, 'Z', 'Z', NULL), ('0700000002', 1, 10, 'Z', 'R', '1'),
                ('0700000003', 1, 10, 'Z', 'Z', NULL);
            INSERT INTO skierowanie (id_skier, id_pac, id_opi, nr_kuponu, dt_wystawienia) VALUES
                (50, 1, 10, '0700000001', '2012-03-05'), (51, 1, 10, '0700000003', '2011-12-30');
            INSERT INTO recepta (id_recepty, id_pac, id_opi, nr_recepty, dt_wyst) VALUES
                (60, 1, 10, '0700000002', '2012-03-05 08:30'))");
    }

    // Joins status, kind and visit, so coupon 0700000001 reads Z/Z/10 at first and P/-/- once
    // freed. COALESCE is needed because a single null would turn the whole joined text into null.
    static QString Coupon(const char* number)
    {
        return db::Scalar<QString>("SELECT status_real || '/' || COALESCE(rodzaj_danych, '-') || '/'"
                                   " || COALESCE(CAST(id_opi_zlec AS text), '-') FROM rum_kupon WHERE nr_kuponu = :0",
                                   number);
    }
};

} // namespace

TEST_F(IssuedDocuments, ADeletedReferralGivesItsCouponBack)
{
    auto list = OpenForm<TfROZLKuponySkierowania>({.keys = {2012}, .allow = Op::Refresh | Op::Delete});
    EXPECT_EQ(list.Grid().Column("Nr kuponu"), QStringList{"0700000001"}) << "the referral of 2011 is not listed";
    EXPECT_EQ(list->GetSelectionData().ValueAt("OPIEKA/NR_KUPONU"), "0700000001");
    EXPECT_TRUE(list->IsActivityCallEnabled(1521));
    ExpectMessage("Na pewno skasować?");
    list.Press("F8");
    Settle();
    EXPECT_FALSE(db::Exists("SELECT FROM skierowanie WHERE id_skier = 50"));
    EXPECT_EQ(Coupon("0700000001"), "P/-/-");
    EXPECT_EQ(list.Grid().RowCount(), 0);
    // The activity needs a current row, and the list is now empty.
    EXPECT_FALSE(list->IsActivityCallEnabled(1521));
}

TEST_F(IssuedDocuments, ThePrescriptionsAreFoundByACouponPatternAndDeletedTheSameWay)
{
    auto list = OpenForm<TfROZLKuponyRecepty>({.keys = {2012}, .allow = Op::Refresh | Op::Delete});
    // The percent sign works as a wildcard, so 07% finds the prescription and 08% finds nothing.
    list.Fill("Nr kuponu:", "07%").Click("Filtruj");
    EXPECT_EQ(list.Grid().Column("Nr recepty"), QStringList{"0700000002"});
    list.Fill("Nr kuponu:", "08%").Click("Filtruj");
    EXPECT_EQ(list.Grid().RowCount(), 0);
    // The filter has to be emptied before F8, since the last pattern left no row to delete.
    list.Fill("Nr kuponu:", "").Click("Filtruj");
    ExpectMessage("Na pewno skasować?");
    list.Press("F8");
    Settle();
    EXPECT_FALSE(db::Exists("SELECT FROM recepta WHERE id_recepty = 60"));
    EXPECT_EQ(Coupon("0700000002"), "P/-/-");
}
