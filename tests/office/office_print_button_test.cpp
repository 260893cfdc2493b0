#include "data/db.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/layout.h"
#include "office/forms/office_slots.h"
#include "office/forms/window/office_page.h"
#include "office/forms/window/office_window.h"
#include "office/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

namespace {

/// What the page in the referrals' place offers and what it was asked to do; the window owns the page itself.
struct Offer {
    QString caption = "Drukuj wzór";
    bool enabled = true;
    std::vector<PrintChoice> formats;
    int defaultFormat = -1;
    int statements = 0;
    QStringList printed;
};
// Global because the test has no pointer to the page; the fixture resets it so that nothing
// carries over between tests.
Offer offer;

class PrintingPage : public TfABFDSetsDlg, public IGabinetWydruk {
public:
    Action& PrintAction() override { return *print_; }
    std::vector<PrintChoice> ListPrintFormats() override { return offer.formats; }
    int GetDefaultPrintFormat() override { return offer.defaultFormat; }
    void PrintFormat(int id) override { offer.printed << QString::number(id); }

protected:
    void Build() override
    {
        // PrintAction() dereferences this pointer, so Build() has to run before the window asks
        // for the action.
        print_ = &AddAction("Drukuj", [] { offer.printed << "action"; }).EnabledWhen([] { return offer.enabled; });
        // The caption is copied on an update, not when the offer changes, so a test must settle
        // before it looks for the new text.
        print_->onUpdate = [this] { print_->caption = offer.caption; };
        SetContent(ui::Label{"Wzory"});
    }

private:
    Action* print_ = nullptr;
};

void TPF_PrintingPage(Program& program)
{
    PlugIntoOffice<PrintingPage>(program, OfficeSlot::ReferralsPage);
}

class OfficePrintButton : public DemoTest {
protected:
    // The shell member is built before this body runs, and the offer is reset before Start opens
    // the window. The patient is read from the chosen visit, so the two parameters agree.
    OfficePrintButton()
    {
        offer = {};
        const int visit = db::Scalar<int>(R"(SELECT o.id_opi FROM opieka o
                                              WHERE o.id_lek_prow = 13 AND o.status_gab = 'WYP'
                                              ORDER BY o.dt_od DESC LIMIT 1)");
        shell.Start(3003, {{"opieka/id_opi", visit},
                           {"pacjent/id_pac", db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit)},
                           {"ter_wydarzenie/id_wydarzenia", 1},
                           {"ter_wydarzenie/status", "R"}});
    }

    RunningShell shell{{TPF_Pacjent, TPF_Gabinet, TPF_PrintingPage}, "lekarz1"};
};

} // namespace

TEST_F(OfficePrintButton, FollowsTheCurrentPagesActionAndFormats)
{
    // The visit page names its own printout and offers its formats.
    EXPECT_TRUE(shell.CanClick("Drukuj podsumowanie"));
    EXPECT_TRUE(shell.CanClick("Format A5"));

    shell.Click("Skierowania");
    EXPECT_FALSE(shell.CanClick("Drukuj podsumowanie"));
    EXPECT_FALSE(shell.CanClick("Format A5"));
    // Without formats the button runs the page's action.
    shell.Click("Drukuj wzór");
    EXPECT_EQ(offer.printed, QStringList{"action"});

    // The page changes its mind with no word to the window.
    offer.caption = "Drukuj skierowanie";
    // With formats on offer the button prints the default one, 9, instead of running the action,
    // and choosing "Format A4" prints 7. That is why "action" appears only once in the list.
    offer.formats = {{7, "Format A4"}, {9, "Format recepty"}};
    offer.defaultFormat = 9;
    Settle();
    shell.Click("Drukuj skierowanie");
    shell.Click("Format A4");
    EXPECT_EQ(offer.printed, (QStringList{"action", "9", "7"}));
    EXPECT_FALSE(shell.CanClick("Format A5"));

    // Disabling the page's action must also disable its formats, although the formats themselves
    // are still offered.
    offer.enabled = false;
    Settle();
    EXPECT_FALSE(shell.CanClick("Drukuj skierowanie"));
    EXPECT_FALSE(shell.CanClick("Format recepty"));
}
