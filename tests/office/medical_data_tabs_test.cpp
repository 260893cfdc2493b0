/*
 * Opens the window that gathers a patient's medical data in tabs, and reaches the same registers
 * from the office slots and from the visit. The tests check that tabs take over the window's keys,
 * that losing the right to change patients makes them view-only, and that an unread laboratory
 * result marks a button until the doctor has looked at it. Both rights and unread results hang on
 * the logged-on user, so the tests log on again after changing rights or switching persons, and
 * before opening the form under test.
 */
#include "office/forms/medical_data/medical_data_window.h"
#include "office/forms/office_slots.h"
#include "office/forms/records/anthropometry.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"
#include "office/forms/visit/visit_form.h"
#include "office/logic/referral.h"
#include "office/logic/result_notifications.h"
#include "office/package.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

#include <QPushButton>
#include <QToolButton>

class MedicalDataTabs : public OfficeRecords {
protected:
    void SetUp() override
    {
        BeginDriving();
        db::Execute("UPDATE pacjent SET plec = 'K' WHERE id_pac = :0", kPatient);
        LogOn();
    }
    // Builds the session anew. The tests also call it for the same doctor after deleting a right,
    // so that the form opened next works with the reduced rights.
    void LogOn(const QString& login = "lekarz1")
    {
        user.reset();
        user.emplace(std::vector<Package>{TPF_Gabinet}, login);
    }
    /// A nurse's laboratory result for the first doctor's referral of the visit, which that doctor has not seen.
    void AddUnreadResult(int visit)
    {
        // The referral is inserted while the doctor is logged on, before the switch to the nurse,
        // which makes the doctor the one to be notified.
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = "BLXXX";
        referral.nazwa = "Skierowanie";
        referral.Insert();
        LogOn("pielegniarka");
        const int result = db::Scalar<int>(R"(INSERT INTO wyniki_badania_lab (id_pac, id_skier, nazwa, data_wykonania)
                                              VALUES (:0, :1, 'Morfologia', current_date) RETURNING id_wyniku)",
                                           kPatient, referral.id_skier);
        // Sent while the nurse is still logged on. The doctor returns afterwards, so the test goes
        // on as the person for whom the result is new.
        TPowiadomienieWyniku::NotifyReferringDoctor(result, "BLXXX");
        LogOn();
    }

    // A visit of 0 means that the window is opened outside a visit; the third key is then an empty
    // Variant instead of "1".
    DrivenForm<TfGabinetDaneMed> Open(int param, int visit = 0)
    {
        return OpenForm<TfGabinetDaneMed>(
            {.keys = {kPatient, visit, visit ? Variant("1") : Variant()}, .start = Op::Refresh, .param = param});
    }
};

TEST_F(MedicalDataTabs, EveryTabOfTheWindowOpensWithTheWindowsKeysAndFollowsItsAccess)
{
    const int visit = AddVisit();
    TPF_Gabinet_FunDod::OpenVisitInOffice(visit); // the cards take entries only in a visit under way
    // The order matters: the second round deletes the right, and nothing in the test gives it
    // back, so the round with full rights has to come first.
    for (const bool mayChangePatients : {true, false}) {
        if (!mayChangePatients) {
            AsOwner("DELETE FROM dbap_sklad_grupy WHERE kod_grupy = 'LEKARZ' AND id_prawa = 20090");
            LogOn();
        }
        auto window = Open(1, visit);
        // Places count from 1 and are cast to the enum, so the loop runs up to and including
        // kMedicalDataTabs. A tab added within that count is tested without a change here.
        for (int place = 1; place <= kMedicalDataTabs; ++place) {
            const MedicalDataTab shown = MedicalDataTab(place);
            window->ShowTab(shown);
            Settle();
            TfBFDSets* form = window->GetTabForm(shown);
            // An assertion and not an expectation, because the lines below dereference the form.
            ASSERT_TRUE(form) << place;
            EXPECT_EQ(window->GetCurrentTab(), form) << place;
            EXPECT_EQ(form->GetKeyValue(0).AsInt(), kPatient) << place;
            EXPECT_EQ(form->GetKeyValue(1).AsInt(), visit) << place;
            // Reads as an implication: without the right, autoEdit must be off. With the right,
            // either value passes, since a tab may have its own reasons not to edit at once.
            EXPECT_FALSE(form->dsMain.autoEdit && !mayChangePatients) << place;
            // The referrals are a list that only shows.
            if (auto* tab = dynamic_cast<TfDaneMedBase*>(form))
                EXPECT_EQ(tab->IsViewOnly(), !mayChangePatients) << place;
            else
                EXPECT_EQ(shown, MedicalDataTab::Referrals);
        }
    }
}

TEST_F(MedicalDataTabs, ATabThatOnlyShowsOpensItsRecordsViewOnly)
{
    // Gives the tab a record, so that the button for its details has something to open.
    db::Execute(R"(INSERT INTO wyniki_antropometria (id_pac, data, wzrost, waga)
                   VALUES (:0, current_date, 180, 81))",
                kPatient);
    AsOwner("DELETE FROM dbap_sklad_grupy WHERE kod_grupy = 'LEKARZ' AND id_prawa = 20090");
    LogOn();
    auto window = Open(1);
    window->ShowTab(MedicalDataTab::Anthropometry);
    Settle();
    // Adding is blocked on the tab itself, while looking at a record stays possible. The dialog
    // must then refuse both input and acceptance, and the height is still 180 afterwards.
    EXPECT_FALSE(window.CanClick("Nowy wynik badania antropometrycznego"));
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.CanClick("Zatwierdź"));
        EXPECT_FALSE(editor.IsEditable("Wzrost (cm):"));
        editor.Click("Wyjście");
    });
    window.Click("Dane wyniku badania antropometrycznego");
    EXPECT_EQ(RowsText("SELECT wzrost FROM wyniki_antropometria WHERE id_pac = :0", kPatient), "180");
}

TEST_F(MedicalDataTabs, TheOfficesRegistersAndResultEditorsAreTheRecordsForms)
{
    // Asks for a form by its slot, without naming its class, as a caller that knows just the slot
    // would. The checks below then find out which class was registered there. The form lives until
    // the end of the expression that creates it, so the cast pointer is tested on the spot and not
    // kept.
    const auto opens = [](OfficeSlot slot, const std::vector<Variant>& keys) {
        return CreateForm(slot, {.keys = keys, .start = Op::Refresh, .allow = kFullAccess, .param = 2});
    };
    const int visit = AddVisit();
    const std::vector<Variant> keys{kPatient, visit, "1"};
    EXPECT_TRUE(dynamic_cast<TfDaneMedBadaniaLab*>(opens(OfficeSlot::LabTestsRegister, keys).get()));
    EXPECT_TRUE(dynamic_cast<TfDaneMedBadaniaDiag*>(opens(OfficeSlot::DiagnosticTestsRegister, keys).get()));
    EXPECT_TRUE(dynamic_cast<TfDaneMedKonsultacje*>(opens(OfficeSlot::ConsultationsRegister, keys).get()));
    EXPECT_TRUE(dynamic_cast<TfDaneMedHospitalizacje*>(opens(OfficeSlot::HospitalStaysRegister, keys).get()));
    EXPECT_TRUE(dynamic_cast<TfDaneMedAntropometria*>(opens(OfficeSlot::AnthropometryRegister, keys).get()));
    EXPECT_TRUE(dynamic_cast<TfWynikBadaniaLab*>(opens(OfficeSlot::LabResultEditor, {0}).get()));
    EXPECT_TRUE(dynamic_cast<TfWynikBadaniaDiag*>(opens(OfficeSlot::DiagnosticResultEditor, {0}).get()));
}

TEST_F(MedicalDataTabs, TheVisitsLabButtonStandsOutUntilTheDoctorHasSeenTheNewResult)
{
    const int visit = AddVisit();
    AddUnreadResult(visit);
    // Opened after the result was added, so the button must already stand out when the visit
    // appears.
    auto form = OpenForm<TfGabinetWizyta>({.keys = {kPatient, visit}, .start = Op::Refresh});
    Settle();
    // Matches the beginning of the caption, so text that follows it does not matter. The style is
    // read from the button on each call, which lets the same lambda serve before and after the
    // visit to the register.
    const auto style = [&](const QString& caption) {
        for (const QPushButton* button : form.Widget().findChildren<QPushButton*>())
            if (button->text().startsWith(caption))
                return button->styleSheet().toStdString();
        return std::string("none");
    };
    EXPECT_THAT(style("Badania lab."), testing::HasSubstr("bold"));
    EXPECT_THAT(style("Badania diag."), testing::Not(testing::HasSubstr("bold")));
    // Opening the register and leaving it again is enough to count as seen; the doctor does not
    // have to open the result.
    ExpectDialog([](FormDriver& tests) {
        EXPECT_EQ(tests.Grid().RowCount(), 1);
        EXPECT_EQ(tests.Grid().Cell("Nazwa"), "Morfologia");
        tests.Click("Wyjście");
    });
    form.Click("Badania lab.");
    Settle();
    EXPECT_THAT(style("Badania lab."), testing::Not(testing::HasSubstr("bold"))) << "seen in the register";
}

TEST_F(MedicalDataTabs, TheWindowsLabButtonStandsOutUntilItsTabHasShownTheNewResult)
{
    const int visit = AddVisit();
    AddUnreadResult(visit);
    auto window = Open(0, visit);
    Settle();
    // Looks for the button again on each call instead of keeping a pointer. It returns a reference
    // and so has no way to say "not found", which is why it throws.
    const auto button = [&]() -> const QToolButton& {
        for (const QToolButton* each : window.Widget().findChildren<QToolButton*>())
            if (each->text() == "Badania lab.")
                return *each;
        throw std::runtime_error("no button of the laboratory tests");
    };
    const auto bold = [&] { return button().font().bold(); };
    EXPECT_TRUE(bold());
    window->ShowTab(MedicalDataTab::LabTests);
    Settle();
    EXPECT_EQ(window.Grid().Cell("Nazwa"), "Morfologia");
    EXPECT_TRUE(button().isChecked()) << "the bar shows the tab that is open";
    // The font is checked after moving on to another tab. Whether it is still bold while the
    // laboratory tab is open is left undecided by this test.
    window->ShowTab(MedicalDataTab::Diagnoses);
    Settle();
    EXPECT_FALSE(bold()) << "seen on its tab";
}
