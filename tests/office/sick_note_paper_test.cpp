// The sick notes lie on the insurer's form where its boxes are: each character in the middle of its printed box.
#include "office/logic/visit_lifecycle.h"
#include "office/prints/sick_notes/sick_note_printouts.h"
#include "platform/report/export.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/paper/pdf.h"

#include <gmock/gmock.h>

namespace {

// Gives one patient values of known length, so that each character can be assigned to a numbered
// box of the form.
class SickNotePaper : public DemoTest {
protected:
    static constexpr int kPatient = 150;

    SickNotePaper()
    {
        // The surname has 22 characters, more than the 18 checked on the first edition, while the
        // second is checked for all of them.
        db::Execute(R"sql(
            UPDATE pacjent SET pesel = '85031512345', nazwisko = 'WIERZBICKA-ŁOPUSZAŃSKA', miasto = 'KONSTANCIN-JEZIORNA',
                               ulica = 'ALEJA KRÓLOWEJ', nip = '5260001246'
             WHERE id_pac = :0)sql",
                    kPatient);
    }

    // Creates a visit of its own for each note, because the note refers to one by id_opi.
    static int AddNote(const char* edition)
    {
        const QDateTime start(Today(), QTime(9, 0));
        const int visit = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
        return db::Scalar<int>(R"sql(
            INSERT INTO zwol_lekar (id_opi, id_pac, powod_kod_chor, nr_stat_choroby, data_pocz, data_konc, l_dni_zwol,
                                    czy_moze_chodzic, kod_niezd_do_pracy, dt_wyst, uzy_wyst, wersja_form, nip_platnika)
            VALUES (:0, :1, 'J06.9', 'J06', current_date, current_date + 4, 5, '2', 'A', current_date, 13, :2,
                    '5260001246')
            RETURNING id_zwol_lekar)sql",
                               visit, kPatient, edition);
    }
};

TEST_F(SickNotePaper, EveryCharacterStandsInTheMiddleOfItsBox)
{
    struct Field {
        const char* edition;
        double top;
        double left;
        double box;
        QString value;
    };
    // The form's own measures: the field's top and left from the corner of the printed area, and its box's width.
    const Field fields[] = {
        {"1", 3.7, -0.5, 5.24, "85031512345"},
        {"1", 12.2, -0.5, 5.21, "WIERZBICKA-ŁOPUSZA"},
        {"1", 21.2, 24.1, 5.21, "5260001246"},
        {"2", 3.7, 0.0, 5.29, "85031512345"},
        {"2", 12.2, 0.3, 5.27, "WIERZBICKA-ŁOPUSZAŃSKA"},
        {"2", 20.9, 25.1, 5.27, "5260001246"},
        {"2", 41.8, 29.9, 5.27, "KONSTANCIN-JEZIORNA"},
        {"2", 51.3, 0.0, 5.27, "ALEJA KRÓLOWEJ"},
    };
    // Each edition is printed once and its words are kept under its number, so the fields below
    // search a ready list instead of making a PDF for each character.
    std::map<QString, std::vector<PdfWord>> printed;
    for (const char* edition : {"1", "2"}) {
        const int note = AddNote(edition);
        printed[edition] = PdfWords(report::ToPdf(QString(edition) == "1" ? TrZwolnienieV1(false, note).Prepare()
                                                                          : TrZwolnienieV2(false, note).Prepare()));
    }
    for (const auto& [edition, top, left, box, value] : fields) {
        // The left margin is 15 for both editions, while the printed area begins 10 from the top
        // on the first and 32 on the second.
        const double corner[] = {15, QString(edition) == "1" ? 10.0 : 32.0};
        for (int cell = 0; cell < value.size(); ++cell) {
            // A space prints nothing to look for, but its box still counts: the characters after
            // it keep their own cell numbers.
            if (value[cell] == u' ')
                continue;
            // Neighbouring boxes share a line of one screen pixel, whose half lies before the first box.
            const double centre = corner[0] + left + 25.4 / 96 / 2 + (cell + 0.5) * box;
            // The search accepts a word anywhere within half a box of the centre, and the stricter
            // limit of 0.2 comes later, so a slightly shifted character is reported with its
            // distance and not as missing.
            const auto inBox = std::find_if(printed[edition].begin(), printed[edition].end(), [&](const PdfWord& word) {
                return std::abs(word.top - (corner[1] + top)) < 2 && std::abs(word.Centre() - centre) < box / 2;
            });
            // Stops the test here, since the lines below read through the iterator.
            ASSERT_NE(inBox, printed[edition].end()) << edition << " " << value.toStdString() << " " << cell;
            // A word must consist of this one character. Two characters run together would be one
            // word and fail.
            EXPECT_EQ(inBox->text, value[cell]) << edition << " " << value.toStdString() << " " << cell;
            EXPECT_NEAR(inBox->Centre(), centre, 0.2) << edition << " " << value.toStdString() << " " << cell;
        }
    }
}

} // namespace
