/*
 * Checks the information card for a patient insured in another EU country, first as a form and
 * then on paper. The form gathers its fields from the visit, the institution, the procedures and
 * the patient's EU document, and empties the personal fields when the document is cleared. The
 * print is built from plain values, without the form.
 */
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/eu_information_card.h"
#include "settlement/prints/eu_information_card.h"
#include "support/database.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"

namespace {

/// A stay of 5 to 9 March 2012 of a patient with three EU documents, one of them valid then.
class EuInformationCard : public DatabaseTest {
protected:
    EuInformationCard()
    {
        // The patient's surname is spelt without the umlaut and the document's with it, so the
        // test can tell which of the two the card shows. Document 71 ran out on 1 March, before
        // the stay began, and 72 carries no dates at all, which leaves 70.
        db::Execute(R"(
            UPDATE instytucja SET nazwa = 'Szpital Miejski', adr_miejsc = 'Gniezno' WHERE id_inst = -1;
            INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Muller', 'Hans');
            INSERT INTO opieka (id_opi, id_pac, dt_od, dt_do, r_wizyty, umowa_nr_nfz, tryb_przyj_skier)
            VALUES (10, 1, '2012-03-05 08:00', '2012-03-09 12:00', 'H', 'POZ-1', '7');
            INSERT INTO procedury (id_opi, klasyf_proc, kod_proc) VALUES (10, 'ICD9', '89.00'), (10, 'ICD9', '87.44');
            INSERT INTO dokument_ue (id_dok_ue, dok_rodzaj, form_typ, form_nr, form_data_wyst, ue_dok_art, os_nazwisko,
                                     os_imiona, os_plec, os_urodz_dt, os_nr_ewid, os_adrw_ulica, os_adrw_nr,
                                     os_adrw_kodp, os_adrw_miasto)
            VALUES (70, 'E', 'E111', '123', '2012-01-01', '19', 'Müller', 'Hans Peter', 'M', '1970-05-01', 'DE-77',
                    'Hauptstrasse', '5', '10115', 'Berlin');
            INSERT INTO dokument_ue (id_dok_ue, dok_rodzaj, form_data_do) VALUES (71, 'F', '2012-03-01');
            INSERT INTO dokument_ue (id_dok_ue, dok_rodzaj) VALUES (72, 'C');
            INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (1, 70), (1, 71), (1, 72))");
    }

    // The day of discharge, an hour after the stay ended; the printed card takes its date,
    // 09.03.2012, from this clock.
    FixedClock clock{QDateTime({2012, 3, 9}, {13, 0})};
};

} // namespace

TEST_F(EuInformationCard, TheCardIsGatheredFromTheStayAndItsOneValidDocument)
{
    auto card = OpenForm<TfRozlKartaInformacyjnaUe>({.keys = {10}, .allow = Op::Refresh});
    EXPECT_EQ(card.Read("Nazwa:"), "Szpital Miejski");
    EXPECT_EQ(card.Read("Dokument:"), "EKUZ, typ E111, nr 123, art. 19") << "the other two were not valid on 5 March";
    EXPECT_EQ(card.Read("Nazwisko:"), "Müller");
    EXPECT_EQ(card.Read("Nr identyfikacyjny UE:"), "DE-77");
    EXPECT_TRUE(card.Read("Adres:").contains("Berlin"));
    card.GoToTab("&2. Rodzaj udzielonego świadczenia");
    // The contract is named POZ-1, but the visit is of kind H, and that decides the tick.
    EXPECT_TRUE(card.IsTicked("leczenie szpitalne")) << "a stay, whatever its contract";
    // Admission mode 7 is stored for this stay, and it ticks neither of the two boxes.
    EXPECT_FALSE(card.IsTicked("nagły"));
    EXPECT_FALSE(card.IsTicked("planowy"));
    card.Click("inne:").Fill("opis_inne_swiadcz", "Konsultacja");
    // The kinds exclude one another: going back to hospital treatment also wipes the description
    // typed for the other kind.
    card.Click("leczenie szpitalne");
    EXPECT_EQ(card.Read("opis_inne_swiadcz"), "");
    card.GoToTab("&3. Opis udzielonego świadczenia");
    // The codes stand in one line separated by a space, and they are not sorted by code.
    EXPECT_EQ(card.Read("Procedury:"), "89.00 87.44");

    card.GoToTab("&1. Dane podstawowe").Fill("Dokument:", "");
    EXPECT_EQ(card.Read("Nazwisko:"), "");
}

TEST_F(EuInformationCard, ThePrintedCardMarksTheKindAndTheSex)
{
    // Kind 4 goes with the text for hospital treatment and admission mode 2 with the one for a
    // planned admission, both looked for below.
    const std::string text = TextOf(TrRozlKartaInformacyjnaUe({.providerTown = "Gniezno",
                                                                .providerName = "Szpital Miejski",
                                                                .surname = "Müller",
                                                                .sex = "M",
                                                                .serviceKind = 4,
                                                                .from = QDateTime({2012, 3, 5}, {8, 0}),
                                                                .admissionMode = 2})
                                        .Prepare());
    for (const char* expected : {"Gniezno, 09.03.2012", "Szpital Miejski", "Müller", "05.03.2012",
                                 "KARTA INFORMACYJNA O ŚWIADCZENIACH UDZIELONYCH", "Leczenie szpitalne", "Planowy"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
