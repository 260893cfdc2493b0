/*
 * Drives the referral dialog over a dataset that the fixture owns, so that what F9 accepts or
 * leaving takes back can be read straight from the record. A test opens the form for a visit date,
 * fills fields by their captions and announces a message before pressing the key that brings it
 * up.
 */
#include "forms/controls/edits.h"
#include "forms/controls/standard_text_hook.h"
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

    // The form gets the address of the fixture's record, so a second form opened in the same test
    // starts from what the first one left there. The visit date travels as an extra and is the
    // upper limit for the referral date.
    DrivenForm<TfPrzyjeteSkierowanie> Open(QDate visit = Today())
    {
        return OpenForm<TfPrzyjeteSkierowanie>(
            {.start = Op::Refresh, .allow = Op::Refresh | Op::Edit, .extras = {visit}, .dataset = &record});
    }

    /// A doctor and an institution that pass every check.
    void FillValid(FormDriver& form)
    {
        // Today is a valid date only while the visit is not earlier; the test of the date opens
        // with yesterday's visit to make this very value fail.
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
    // Opening has already put "S" into the record, so the field has to be emptied before F9 for
    // the referral to count as empty.
    form.Fill("Typ zleceniodawcy:", "").Press("F9");
    EXPECT_EQ(form->resultValue, Variant(true));
    EXPECT_TRUE(record["typ_zlec"].IsBlank());
}

TEST_F(Referral, TheDateAndTheUnitCodeAreChecked)
{
    auto form = Open(Today().addDays(-1));
    FillValid(form);
    // FillValid does not type this code; it comes with the values that it does fill.
    EXPECT_EQ(form.Read("Kod resortowy cz. VII:"), "001");
    ExpectMessage("Data skierowania nie może być większa od daty wizyty.");
    form.Press("F9");
    form.Fill("Data skierowania:", FormatDate(Today().addDays(-1)));
    // The first is too short, the second has a letter, and the third has three characters and
    // would even parse as a number, so neither length nor conversion alone is enough. Four digits,
    // "0123", pass below.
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
    // With the visit five days ahead, tomorrow's date passes the comparison with the visit and
    // only the comparison with today can refuse it.
    auto form = Open(Today().addDays(5));
    FillValid(form);
    form.Fill("Data skierowania:", FormatDate(Today().addDays(1)));
    ExpectMessage("Data skierowania nie może być większa od daty bieżącej.");
    form.Press("F9");
}

/// The library of standard texts belongs to the office, which fills the hook at logon; here a stand-in picks.
TEST_F(Referral, F2InTheRemarksPicksAStandardTextAndLeavingTakesItBack)
{
    QStringList asked;
    SetStandardTextPicker([&asked](const QString& kind, MemoEdit& memo) {
        asked << kind + ": " + memo.toPlainText();
        memo.GetField()->Owner().Edit();
        memo.SetValue(memo.toPlainText() + "kontrola za 3 miesiące");
    });
    // The picker is set by a free function and refers to the local list. The guard is declared
    // after the list and so runs before the list is destroyed, however the test ends.
    const auto unplug = qScopeGuard([] { SetStandardTextPicker({}); });
    record.Edit();
    record["skier_uwagi"] = "Po zabiegu, ";
    record.Post();
    {
        // The block destroys this form before another is opened on the same record.
        auto form = Open();
        form.Focus("Kod resortowy cz. VII:").Press("F2");
        EXPECT_TRUE(asked.isEmpty()) << "only the remarks offer the texts";
        form.Focus("Uwagi:").Press("F2");
        EXPECT_EQ(asked, QStringList{"ROZNE: Po zabiegu, "});
        EXPECT_EQ(form.Read("Uwagi:"), "Po zabiegu, kontrola za 3 miesiące");
        form.Click("Wyjście");
    }
    EXPECT_EQ(record["skier_uwagi"], "Po zabiegu, ");

    auto form = Open();
    form.Focus("Uwagi:").Press("F2");
    // Leaving needed no valid referral, but F9 runs the checks, so the required fields are filled
    // before the picked text can be kept.
    FillValid(form);
    form.Press("F9");
    EXPECT_EQ(record["skier_uwagi"], "Po zabiegu, kontrola za 3 miesiące");
}
