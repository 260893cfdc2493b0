#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/registration/referral_dialog.h"
#include "scheduling/package.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class Referral : public DemoTest {
protected:
    Referral() { DefineReferralRecord(record); }

    DrivenForm<TfPrzyjeteSkierowanie> Open(QDate visit = Today())
    {
        return OpenForm<TfPrzyjeteSkierowanie>(
            {.start = Op::Refresh, .allow = Op::Refresh | Op::Edit, .extras = {visit}, .dataset = &record});
    }

    /// A doctor and an institution that pass every check.
    void FillValid(FormDriver& form)
    {
        form.Fill("Data skierowania:", FormatDate(Today()))
            .Fill("Lekarz kierujący:",
                  db::Scalar<QString>("SELECT id_lekarza FROM lekarz WHERE nazwisko = 'Jabłoński'"))
            .Fill("Instytucja kierująca:",
                  db::Scalar<QString>("SELECT id_inst FROM instytucja WHERE regon = '123456785'"));
    }

    LoggedOnUser user{{TPF_Rezerwacje}};
    Dataset record;
};

} // namespace

TEST_F(Referral, AnEmptyReferralIsAcceptedOnceItsProposedPartyIsCleared)
{
    auto form = Open();
    EXPECT_EQ(record["typ_zlec"], "S");
    form.Fill("Typ zleceniodawcy:", "").Press("F9");
    EXPECT_EQ(form->resultValue, Variant(true));
    EXPECT_TRUE(record["typ_zlec"].IsBlank());
}

TEST_F(Referral, TheDateAndTheUnitCodeAreChecked)
{
    auto form = Open(Today().addDays(-1));
    FillValid(form);
    EXPECT_EQ(form.Read("Kod resortowy cz. VII:"), "001");
    ExpectMessage("Data skierowania nie może być większa od daty wizyty.");
    form.Press("F9");
    form.Fill("Data skierowania:", FormatDate(Today().addDays(-1)));
    for (const char* wrong : {"12", "12a", "-12"}) {
        form.Fill("Kod resortowy cz. VII:", wrong);
        ExpectMessage("Nieprawidłowa cz. VII kodu resortowego jednostki kierującej.");
        form.Press("F9");
        EXPECT_TRUE(form.HasFocus("Kod resortowy cz. VII:")) << wrong;
    }
    form.Fill("Kod resortowy cz. VII:", "0123").Press("F9");
    EXPECT_EQ(record["jos_kier_kod_res7"], "0123");
}

TEST_F(Referral, AReferralFromTomorrowIsRefusedAsLaterThanToday)
{
    auto form = Open(Today().addDays(5));
    FillValid(form);
    form.Fill("Data skierowania:", FormatDate(Today().addDays(1)));
    ExpectMessage("Data skierowania nie może być większa od daty bieżącej.");
    form.Press("F9");
}
