// The commercial insurance as a page of the patient card, through the real main window.
#include "commercial/package.h"
#include "data/db.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

class PatientCardInsurance : public DemoTest {
protected:
    PatientCardInsurance()
    {
        shell.Click("REJESTRACJA");
        shell.Fill("pesel__LIKE", db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1")).Press("Enter");
    }

    static QString Cards()
    {
        return db::Scalar<QString>("SELECT string_agg(nr_karty, ', ') FROM kom_umowa_beneficjenci WHERE id_pac = 1");
    }

    RunningShell shell{{TPF_Pacjent, TPF_Komercja}, "rejestracja"};
};

} // namespace

/// The card and its page are saved in one transaction: a refusal of the page keeps the card's own change unsaved, and
/// is told once that transaction is gone.
TEST_F(PatientCardInsurance, IsSavedAndRemovedWithTheCard)
{
    const QString phone = db::Scalar<QString>("SELECT telefon FROM pacjent WHERE id_pac = 1");
    ExpectDialog([&](FormDriver& card) {
        card.Fill("telefon", "601 100 100").GoToTab("Ubezpieczenie komercyjne");
        for (const char* number : {"SOS-1", "SOS-2"}) {
            card.Click("Dodaj ubezpieczenie").Fill("Umowa:", "SOSNA/1");
            card.Fill("Nr karty:", number);
        }
        EXPECT_EQ(card.Read("Płatnik:"), "Fabryka Mebli Sosna sp. z o.o.");
        ExpectMessage("Ubezpieczenie o podanych parametrach już istnieje.", Answer::Ok,
                      [] { EXPECT_FALSE(db::IsTransactionOpen()); });
        EXPECT_TRUE(card.Press("F9").HasFocus("Pakiet:"));
        EXPECT_EQ(db::Scalar<QString>("SELECT telefon FROM pacjent WHERE id_pac = 1"), phone);
        card.Click("Usuń ubezpieczenie").Press("F9");
    });
    shell.Press("F6");
    EXPECT_EQ(Cards(), "SOS-1");
    EXPECT_EQ(db::Scalar<QString>("SELECT telefon FROM pacjent WHERE id_pac = 1"), "601 100 100");

    ExpectDialog(
        [](FormDriver& card) { card.GoToTab("Ubezpieczenie komercyjne").Click("Usuń ubezpieczenie").Press("F9"); });
    shell.Press("F6");
    EXPECT_EQ(Cards(), "");
}
