// The daily work on a patient's results and measurements.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "office/forms/records/anthropometry.h"
#include "office/forms/records/nursing/nursing_card.h"
#include "office/forms/records/nursing/nursing_tab.h"
#include "office/forms/records/pregnancy/pregnancy_tab.h"
#include "office/forms/records/results/test_results.h"
#include "office/logic/attachments.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/files/image_files.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

#include <QRandomGenerator>

namespace {

/// Noise, which no encoder can make small.
QByteArray LargePicture()
{
    // Four bytes a pixel make 1600 x 1200 x 4 = 7,680,000 bytes before encoding. The fixed seed
    // gives the same noise, and so the same load, on every run.
    QImage image(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 keeps each pixel in one 32-bit word, which is what permits the cast and
        // lets one generate() call fill a pixel. The pointer is fetched anew for each row through
        // scanLine().
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate();
    }
    return image_files::Jpeg(image, 95);
}

class MedicalRecords : public DemoTest {
protected:
    static constexpr int kPatient = 1;
    // Used both as the LIMIT on results that get attachments and as the modulus when moving
    // through the grid, so changing it alters both together.
    static constexpr int kAttached = 20;

    LoggedOnUser user{{}, "lekarz1"};
};

TEST_F(MedicalRecords, MovingThroughResultsWithLargeAttachments)
{
    // Each result has a photograph and a scanned document, stored, until the end.
    const KeptRows attachments("wyniki_zalaczniki", {"id_zalacznika"},
                               "id_wyniku IN (SELECT id_wyniku FROM wyniki_badania_lab WHERE id_pac = :0)", {kPatient});
    // The join with unnest doubles each selected result: 20 results give 40 rows, one JPG and one
    // PDF each. CASE then picks the content, the noise picture as :1 or 5,242,880 bytes of 'x' as
    // :2. Arguments are bound by number, not by their order in the text, so :3 is the limit.
    db::Execute(R"(INSERT INTO wyniki_zalaczniki (id_wyniku, typ_elecz, nazwa, rodzaj, zawartosc)
                   SELECT id_wyniku, 'BLXXX', kind, kind, CASE kind WHEN 'JPG' THEN :1 ELSE :2 END
                     FROM (SELECT id_wyniku FROM wyniki_badania_lab WHERE id_pac = :0
                            ORDER BY data_wykonania DESC LIMIT :3) r,
                          unnest('{JPG,PDF}'::text[]) kind)",
                kPatient, TZalacznik::EncodeContent(LargePicture()),
                TZalacznik::EncodeContent(QByteArray(5 * 1024 * 1024, 'x')), kAttached);
    BeginDriving();
    // Opened after the insert, so that the tab loads results that already have their attachments.
    auto tab = OpenForm<TfDaneMedBadaniaLab>({.keys = {kPatient, 0, "1"}});
    int row = 0;
    // The increment comes before the modulus, so the runs select rows 1, 2, up to 19, then 0 and 1
    // again. Each run therefore lands on a different row from the one before; reselecting the
    // current row would measure no move.
    const Measurement move =
        Measure("medical data: move to the next result", [&] { tab.Grid().SelectRow(++row % kAttached); });
    EXPECT_LE(move.statements, 25);

    // The first tab is still open while this second one is opened and destroyed in each run.
    Measure("medical data: open the laboratory results", [&] {
        auto again = OpenForm<TfDaneMedBadaniaLab>({.keys = {kPatient, 0, "1"}});
    });
}

TEST_F(MedicalRecords, SavingAMeasurement)
{
    // The measurements that the runs save go again at the end.
    const KeptRows measurements("wyniki_antropometria", {"id_wyniku"}, "id_pac = :0", {kPatient});
    BeginDriving();
    auto tab = OpenForm<TfDaneMedAntropometria>({.keys = {kPatient, 0, "1"}});
    int day = 0;
    const Measurement save = Measure("medical data: save a measurement", [&] {
        // The handler must be registered before the click that brings up the editor, since it
        // fills in and saves that dialog.
        ExpectDialog([&](FormDriver& editor) {
            // day grows with each run, so no two runs save the same date: the first uses tomorrow,
            // the third the day three days ahead.
            editor.Fill("Data:", Today().addDays(++day).toString(Qt::ISODate))
                .Fill("Wzrost (cm):", "180")
                .Fill("waga", "81")
                .Press("F9");
        });
        tab.Click("Nowy wynik badania antropometrycznego");
    });
    EXPECT_LE(save.statements, 25);
}

TEST_F(MedicalRecords, OpeningThePregnancyCards)
{
    BeginDriving();
    Measure("medical data: open the pregnancy cards",
            [&] { auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, 0, "1"}}); });
}

TEST_F(MedicalRecords, OpeningANewNursingCard)
{
    BeginDriving();
    // The highest id_opi stands for the patient's latest visit; both nursing-care forms below are
    // opened with it.
    const int visit = db::Scalar<int>("SELECT max(id_opi) FROM opieka WHERE id_pac = :0", kPatient);
    // The card is started as a new one but never saved here: it is destroyed at the end of the
    // lambda, so the figure covers opening and discarding it.
    const Measurement open = Measure("medical data: open a new nursing-care card", [&] {
        auto card = OpenForm<TfKartaOpiekiPiel>(
            {.keys = {Variant{}, Variant{}, kPatient, visit}, .start = Op::New, .allow = kFullAccess});
    });
    EXPECT_LE(open.statements, 25);
    Measure("medical data: open the nursing-care cards",
            [&] { auto tab = OpenForm<TfDaneMedKartyOpiekiPiel>({.keys = {kPatient, visit, "1"}}); });
}

} // namespace
