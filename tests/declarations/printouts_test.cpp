// The declaration forms as the patient signs them, read back from the paper.
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/form_routines.h"
#include "declarations/prints/print_entries.h"
#include "platform/report/export.h"
#include "support/database.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/messages.h"
#include "support/paper/pdf.h"

#include <QRegularExpression>

namespace {

using namespace TDeklRapFun;

// Fixture with one declaration and the people it names. Tests fill a form from it, lay it out with
// Prepare and check the result in two ways: ReadBack for the text that a PDF reader sees, Find and
// IsStruckOut for position, font and strikes on the page.
class DeclarationPaper : public DatabaseTest {
protected:
    DeclarationPaper()
    {
        // Patient 1 has her post code without the dash and a second address in Radom; patient 2 is
        // the one who submits for her. The forms must print 00-238 and Warszawa, so a mixed-up
        // address or an unmasked code shows.
        db::Execute(R"sql(
            INSERT INTO teryt (kod, nazwa) VALUES ('1465011', 'Warszawa') ON CONFLICT DO NOTHING;
            INSERT INTO lekarz (id_lekarza, nazwisko, imie) VALUES (501, 'Kowalski', 'Adam');
            INSERT INTO pacjent (id_pac, nazwisko, imie_1, imiona, pesel, plec, data_ur, miasto, ulica, nr_domu,
                                 kod_poczt, kod_teryt, asz_miasto, asz_ulica, asz_kod_poczt, kod_kasa_ch)
            VALUES (1, 'Nowak', 'Anna', 'Anna', '85031512344', 'K', '1985-03-15', 'Warszawa', 'Długa', '7',
                    '00238', '1465011', 'Radom', 'Krótka', '26-600', '07'),
                   (2, 'Nowak', 'Piotr', 'Piotr Jan', '60010112345', 'M', '1960-01-01', 'Warszawa', 'Długa', '7',
                    '00-238', NULL, NULL, NULL, NULL, '07'))sql");
        doctor_ = Declare("L", 501, "2");
    }

    // Adds a declaration of patient 1 submitted by patient 2 and returns its key. It carries a
    // withdrawal date from the start, which the withdrawal printout needs.
    static int Declare(const char* type, int staff, const char* choice)
    {
        return db::Scalar<int>(R"sql(
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, podtyp_dekl, d_podpisania, d_wycof, id_pac_podop,
                                        id_pac_zglasz, nazwisko, imie, pesel, plec, d_urodz, kod_platnika, id_pers,
                                        nr_kol_wyb, tytul_prawa)
            VALUES ('1', :0, 'P', '2012-03-05', '2012-09-30', 1, 2, 'Nowak', 'Anna', '85031512344', 'K', '1985-03-15',
                    '07', :1, :2, 'A')
            RETURNING lid_dekl)sql",
                               type, staff, choice);
    }

    /// What pdftotext reads, without the blanks between the boxes.
    static QString ReadBack(const report::Printout& printout)
    {
        // All white space goes, also that between words, so the result can be searched only for
        // texts without blanks.
        return PdfText(report::ToPdf(printout)).remove(QRegularExpression("\\s"));
    }

    /// Whether a line is drawn through the text.
    static bool IsStruckOut(const report::Printout& printout, const QString& text)
    {
        const PlacedText placed = Find(printout, text);
        // Pages are numbered from one in the placement but from zero in the vector.
        for (const report::Item& item : printout.pages[placed.page - 1]) {
            const auto* shape = std::get_if<report::Shape>(&item.content);
            // A strike is a flat line that starts at the left edge of the text, within 0.01, and
            // runs strictly between its top and bottom. A line on the edge itself, like an
            // underline, does not count.
            if (shape && shape->kind == report::Shape::Kind::Line && item.box.height == 0 &&
                std::abs(item.box.x - placed.x) < 0.01 && item.box.y > placed.y && item.box.y < placed.y + placed.height)
                return true;
        }
        return false;
    }

    // The key of the declaration of type L, not of the doctor, who is 501.
    int doctor_ = 0;
    FakePrinters printers;
};

TEST_F(DeclarationPaper, TheRoutinesWriteTheFormsMasks)
{
    EXPECT_EQ(FormatSchoolYear(2009), "2009/2010");
    // Without a year the form gets dots to be filled in by hand.
    EXPECT_EQ(FormatSchoolYear(0), "200.../200...");
    // Blanks around the code are dropped before its five digits are split into two and three.
    EXPECT_EQ(FormatPostalCode(" 12345 "), "12-345");
    EXPECT_EQ(FormatPostalCode("12-345"), "12-345");
    // Four or six digits are no post code, so the empty mask is printed instead of a wrong number.
    EXPECT_EQ(FormatPostalCode("1234"), "  -   ");
    EXPECT_EQ(FormatPostalCode("123456"), "  -   ");
    EXPECT_EQ(FormatDate(".", {2010, 3, 5}), "05.03.2010");
    // An invalid date keeps the separators and leaves blanks as wide as the digits: two, two and
    // four.
    EXPECT_EQ(FormatDate(".", {}), "  .  .    ");
    EXPECT_EQ(FormatDate("-", {}), "  -  -    ");
}

TEST_F(DeclarationPaper, EachFormHoldsThePatientTheChoiceAndTheDoctor)
{
    const auto old = DeclarationOnPaper::Read(doctor_, "1");
    ASSERT_TRUE(old);
    TqrDeklaracjaStrona1 page1("L", true, false);
    page1.Fill(old->type, old->branch, *old);
    TrDeklaracjaZlozenie newForm;
    newForm.FillChoices({.signed_ = old->signed_, .subtype = "P", .number = 2, .staffSurname = "Kowalski",
                         .staffFirstName = "Adam"},
                        {}, {});
    newForm.Fill("L", "07", *old);
    TqrDEKLDruk sheet;
    sheet.Setup(1);

    // The three forms are filled by different calls but must agree on the patient and the doctor,
    // so they go through the same checks.
    for (TqrRapBaseClear* form : std::initializer_list<TqrRapBaseClear*>{&page1, &newForm, &sheet}) {
        const report::Printout printout = form->Prepare();
        EXPECT_EQ(LayoutFaults(printout), QStringList()) << printout.title.toStdString();
        const QString text = ReadBack(printout);
        for (const char* expected : {"NOWAK", "ANNA", "85031512344", "KOWALSKI"})
            EXPECT_TRUE(text.contains(expected)) << expected << " " << text.toStdString();
    }
    const report::Printout onPage1 = page1.Prepare();
    // The old form prints the surname first, the new one the first name first; both come from the
    // same doctor.
    EXPECT_EQ(Find(onPage1, "KOWALSKI ADAM").text, "KOWALSKI ADAM");
    EXPECT_EQ(Find(onPage1, "00-238").text, "00-238") << "a code kept as five digits gets its dash";
    EXPECT_EQ(Find(onPage1, "WARSZAWA").page, 1) << "the commune of the residence";

    const report::Printout onNewForm = newForm.Prepare();
    EXPECT_EQ(Find(onNewForm, "ADAM KOWALSKI").text, "ADAM KOWALSKI") << "the first name first";
    const report::Printout onSheet = sheet.Prepare();
    for (const report::Printout* printout : {&onNewForm, &onSheet}) {
        // Type L leaves the doctor's wording standing and strikes out the nurse and the midwife.
        EXPECT_FALSE(IsStruckOut(*printout, "lekarza podstawowej opieki zdrowotnej"));
        EXPECT_TRUE(IsStruckOut(*printout, "pielęgniarki podstawowej opieki zdrowotnej"));
        EXPECT_TRUE(IsStruckOut(*printout, "położnej podstawowej opieki zdrowotnej"));
    }
    EXPECT_EQ(Find(onSheet, "00-238").text, "00-238") << "five digits print with the mask's dash, none is lost";
    EXPECT_EQ(Find(onSheet, "15-03-1985").text, "15-03-1985");
    EXPECT_EQ(Find(onSheet, "PIOTR").text, "PIOTR") << "the person who submitted";
    EXPECT_TRUE(TextOf(onSheet).find("Oddział Wojewódzki") != std::string::npos) << "no payer branch: the dotted text";
}

TEST_F(DeclarationPaper, ALongValuePrintsAsOneSmallerLineOverEmptyBoxes)
{
    // Changes the declaration and not the patient, who stays Nowak, so the test also shows that
    // the form takes the surname from the declaration.
    db::Execute("UPDATE poz_deklaracja SET nazwisko = 'Konstantynopolitańczykowianeczka'");
    TqrDeklaracjaStrona1 page1("L", true, false);
    page1.Fill("L", "07", *DeclarationOnPaper::Read(doctor_, "1"));
    const report::Printout printout = page1.Prepare();
    const PlacedText surname = Find(printout, "KONSTANTYNOPOLITAŃCZYKOWIANECZKA");
    // Text that fits its boxes is printed at size 10; these 32 letters do not fit and must shrink.
    EXPECT_LT(surname.font.size, 10);
    EXPECT_EQ(LayoutFaults(printout), QStringList());
}

TEST_F(DeclarationPaper, ATelephoneFillsItsBoxesWithoutTheSpacesThatGroupIt)
{
    // Eleven characters with the spaces, nine without them.
    db::Execute("UPDATE pacjent SET telefon = '500 204 729' WHERE id_pac = 1");
    TqrDEKLDruk sheet;
    sheet.Setup(1);
    const report::Printout printout = sheet.Prepare();
    EXPECT_EQ(Find(printout, "500204729").font.size, 10) << "a digit to a box, not a smaller line over them";
    EXPECT_EQ(LayoutFaults(printout), QStringList());
}

TEST_F(DeclarationPaper, WithoutThePreviewBothPagesOfTheOldFormArePrinted)
{
    // With the preview switched off the printouts go straight to the printers, where FakePrinters
    // collects them as jobs.
    WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
    TDeklRapMainFun::PrintDeclarationOld(doctor_, "1", {}, true, true);
    // Each page of the old form is a job of its own.
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_TRUE(TextOf(printers.jobs[0].printout).find("Deklaracja wyboru lekarza") != std::string::npos);
    EXPECT_TRUE(TextOf(printers.jobs[1].printout).find("Informacja dla wypełniającego") != std::string::npos);

    TDeklRapMainFun::PrintWithdrawal(doctor_, "1");
    ASSERT_EQ(printers.jobs.size(), 3);
    const QString withdrawal = ReadBack(printers.Last());
    // The date is the seeded d_wycof, in the order day, month, year.
    for (const char* expected : {"NOWAK", "ANNA", "85031512344", "30-09-2012", "REZYGNACJA"})
        EXPECT_TRUE(withdrawal.contains(expected)) << expected;

    // A type without a form and a key without a declaration each end in a message. The count of
    // jobs stays at 3, so nothing is printed in either case.
    db::Execute("UPDATE poz_deklaracja SET typ_dekl = 'S'");
    ExpectMessage("Brak wydruku dla wybranego typu deklaracji: S");
    TDeklRapMainFun::PrintDeclarationOld(doctor_, "1", {}, true, true);
    ExpectMessage("W bazie brak danych o deklaracji");
    // The fixture adds a single declaration, so the next key does not exist.
    TDeklRapMainFun::PrintWithdrawal(doctor_ + 1, "1");
    EXPECT_EQ(printers.jobs.size(), 3);
}

} // namespace
