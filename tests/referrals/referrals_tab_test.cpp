/*
 * Drives the referrals window of one visit through a form driver and checks both what it shows and
 * what it leaves in the database. SetUp makes the visit, and a test seeds rows with AddReferral
 * before it opens the window, so they are there when the pages are built. Captions turns the page
 * titles into a list, which is how the tests tell stored, new and realised referrals apart.
 * Settings that pick the visible buttons have to be written before opening or applied by hand
 * afterwards.
 */
#include "referrals_fixture.h"

#include "data/settings/setting.h"
#include "forms/controls/button_bar.h"
#include "office/logic/button_bars.h"
#include "office/logic/referral.h"
#include "referrals/forms/referral_editor.h"
#include "referrals/forms/referrals_tab.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"
#include "support/screens/tab_order.h"


class ReferralsTab : public ReferralTest {
protected:
    void SetUp() override { visit = AddVisit(); }

    DrivenForm<TfGabinetSkierowania> Open()
    {
        // The keys here are patient, then visit. The single-referral forms in the neighbouring
        // tests take 0, visit, patient, so the two lists can't be swapped.
        return OpenForm<TfGabinetSkierowania>({.keys = {kPatient, visit}});
    }
    int AddReferral(const QString& kind, const QString& status = "W")
    {
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = kind;
        // The group is the first two letters plus XXX: BDUSG gives BDXXX, which puts it under the
        // same button as a plain BDXXX.
        referral.t_elecz = kind.left(2) + "XXX";
        referral.status = status;
        referral.Insert();
        return referral.id_skier;
    }
    static QStringList Captions(FormDriver& form)
    {
        // The tab widget has to exist even when it holds no pages; the test with all buttons
        // hidden relies on getting an empty list here.
        const auto& tabs = *form.Widget().findChild<QTabWidget*>();
        QStringList captions;
        for (int index = 0; index < tabs.count(); ++index)
            captions << tabs.tabText(index);
        return captions;
    }
    int visit = 0;
};

TEST_F(ReferralsTab, AKindOfAGroupListsEveryDocumentOfTheGroupAndARealisedOneIsReadOnly)
{
    AddReferral("BDUSG", "Z");
    AddReferral("BDXXX");
    AddReferral("BLXXX");
    auto form = Open();
    EXPECT_EQ(form->CurrentKind()->code, "BLXXX") << "the first button of the bar";
    EXPECT_EQ(Captions(form), QStringList({"1"}));
    // Narrows the formats: this kind offers just choices 3 and 4, while the diagnostic kind below
    // offers 1 to 4.
    form->ChooseKind("SKPIE");
    EXPECT_EQ(form->ListPrintFormats(), (std::vector<PrintChoice>{{3, "Format recepty"}, {4, "Szablony wydruku"}}));
    EXPECT_EQ(form->GetDefaultPrintFormat(), 3);
    // The caption is read after Update so that it reflects the kind chosen last; the same action
    // reads differently for the diagnostic kind below.
    form->PrintAction().Update();
    EXPECT_EQ(form->PrintAction().caption, "Drukuj zlecenie");
    EXPECT_FALSE(GetSkierowanieFormClass("XYZ"));

    // One button gathers the whole group, so both the BDUSG and the BDXXX rows appear, while the
    // BLXXX row stays out.
    form.Click("Badania diag.");
    EXPECT_EQ(Captions(form), QStringList({"1 (zrealizowane)", "2"}));
    const std::vector<TfSkierowanieBase*> editors = form->Editors();
    // Stops the test here on a wrong count, as the lines below index both editors.
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_FALSE(editors[0]->Allows(Op::Edit));
    EXPECT_TRUE(editors[1]->Allows(Op::Edit));
    EXPECT_FALSE(CloseButton(form, 0)) << "only the issued one closes";
    EXPECT_TRUE(CloseButton(form, 1));
    EXPECT_EQ(form->ListPrintFormats(), (std::vector<PrintChoice>{
                                            {1, "Format A4"}, {2, "Format A5"}, {3, "Format recepty"}, {4, "Szablony wydruku"}}));
    EXPECT_EQ(form->GetDefaultPrintFormat(), 3);
    form->PrintAction().Update();
    EXPECT_TRUE(form->PrintAction().enabled);
    EXPECT_EQ(form->PrintAction().caption, "Drukuj skierowanie");
}

TEST_F(ReferralsTab, ClosingAPageDeletesTheReferralAndFreesItsCoupon)
{
    auto form = Open();
    form.Click("Badania diag.");
    EXPECT_EQ(Captions(form), QStringList({"1 (nowe)"}));
    form.Fill("Uwagi", "pilne");
    EXPECT_TRUE(form->IsModified());
    // Stores the new referral: the query below finds its row and the page title drops "(nowe)".
    form->datamgrMain.AcceptData();
    const int id = db::Scalar<int>("SELECT id_skier FROM skierowanie WHERE id_opi = :0", visit);
    ASSERT_NE(id, 0);
    // The coupon number is read while the referral still exists; after the deletion there is no
    // row left to take it from.
    const QString coupon = db::Scalar<QString>("SELECT nr_kuponu FROM skierowanie WHERE id_skier = :0", id);
    EXPECT_EQ(Captions(form), QStringList({"1"}));

    // The expected question is registered before the click that raises it. Answering No must leave
    // the row in place, which makes the deletion after Yes meaningful.
    ExpectMessage("Czy na pewno usunąć skierowanie?", Answer::No);
    ClosePage(form, 0);
    EXPECT_TRUE(db::Exists("SELECT 1 FROM skierowanie WHERE id_skier = :0", id));

    ExpectMessage("Czy na pewno usunąć skierowanie?", Answer::Yes);
    ClosePage(form, 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM skierowanie WHERE id_skier = :0", id));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM skier_teksty WHERE id_skier = :0", id));
    // The coupon row outlives the referral; just its status changes, to P.
    EXPECT_EQ(db::Scalar<QString>("SELECT status_real FROM rum_kupon WHERE nr_kuponu = :0", coupon), "P");
    EXPECT_EQ(Captions(form), QStringList({"1 (nowe)"})) << "a fresh page for a new one";

    // An untouched new one goes without a question.
    ClosePage(form, 0);
    EXPECT_EQ(Captions(form), QStringList({"1 (nowe)"}));
}

TEST_F(ReferralsTab, TheBarFollowsTheSettingsAndWithoutButtonsThereIsNoKind)
{
    // Pairs of button key and 0 or 1, joined by ^. With the laboratory button off, the diagnostic
    // kind becomes the first one and so the current one, where the first test got BLXXX.
    WriteSetting("ORGANIZACJA.GABINET\\PRZYCISKI_SKIER", 'U', "S_BDIAG=1^S_BLAB=0");
    auto form = Open();
    EXPECT_EQ(form->CurrentKind()->code, "BDXXX");

    QStringList hidden;
    // Builds a "key=0" entry for each kind the program knows, so a kind added later is hidden here
    // too without a change to the test.
    for (const ReferralKind& kind : TPF_Skierowania_FunDod::ReferralKinds())
        hidden << TPasekPrzyciskow::CreateDefault(OfficeBar::Referrals).ButtonKey(kind.button - 23) + "=0";
    WriteSetting("ORGANIZACJA.GABINET\\PRZYCISKI_SKIER", 'U', hidden.join('^'));
    // The window is already open, so the new setting has to be applied to it explicitly.
    form->ApplyButtonBar();
    Settle();
    EXPECT_EQ(form->CurrentKind(), nullptr);
    for (QWidget* widget : form.Widget().findChildren<QWidget*>()) {
        if (dynamic_cast<TtvButtonBar*>(widget)) {
            EXPECT_FALSE(widget->isVisible());
        }
    }
    EXPECT_TRUE(Captions(form).isEmpty());
}

TEST_F(ReferralsTab, ARealisedReferralIsPrintedAsItStands)
{
    const int id = AddReferral("BDXXX", "Z");
    auto form = OpenForm<TfGabinetSkierowania>({.keys = {kPatient, visit}});
    form.Click("Badania diag.");
    ASSERT_EQ(Captions(form), QStringList({"1 (zrealizowane)"}));
    TfSkierowanieBase* editor = form->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->Allows(Op::Edit));
    // The argument is a choice number from ListPrintFormats, where 1 is "Format A4".
    const report::Printout printout = PreviewOf([&] { form->PrintFormat(1); });
    EXPECT_THAT(TextOf(printout), testing::HasSubstr("Skierowanie do pracowni diagnostycznej"));
    // Printing must not move the referral out of its realised state.
    EXPECT_EQ(db::Scalar<QString>("SELECT status FROM skierowanie WHERE id_skier = :0", id), "Z");
}

// A referral added while the tab runs gets its page late; Tab goes from the tab bar into it and on.
TEST_F(ReferralsTab, AReferralAddedLateTakesItsPlaceAfterItsTab)
{
    AddReferral("BLXXX");
    auto form = Open();
    form.Click("Dodaj");
    QStringList tabs = Captions(form);
    ASSERT_EQ(tabs.size(), 2);
    // Walks the tabs from last to first, so the page added late is checked as well as the one that
    // was there at opening.
    std::reverse(tabs.begin(), tabs.end());
    for (const QString& tab : tabs) {
        SCOPED_TRACE(tab.toStdString());
        form.GoToTab(tab);
        // The same stops are expected for both pages: from the tab bar through the fields of the
        // page, then out to the window's own buttons and the kind buttons.
        ExpectTabWalk(form, "[tabs]",
                      {"nr_umowy", "edLaboratorium", "[grid]", "Dodaj badanie", "Schematy badań", "uwagi", "zalecenia",
                       "Szablony zaleceń", "liczba_wyk", "Dodaj", "Wyjście", "Badania lab.", "Badania diag."});
    }
}
