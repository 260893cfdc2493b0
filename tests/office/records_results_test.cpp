/*
 * Drives the lists and editors of lab and diagnostic results, consultations and hospital stays,
 * and checks their side effects on referrals, attachments and notifications, as well as the
 * printouts and the default print format. The fixture gives each test a visit, and Refer hangs
 * referrals on it. One click may open a chooser and then an editor, so their scripts are queued in
 * the order in which the dialogs appear.
 */
#include "records_fixture.h"

#include "data/settings/setting.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"
#include "office/logic/referral.h"
#include "office/prints/records/result_prints.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"

#include <QDir>
#include <QImage>

class TestResults : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }

    /// By the first doctor, in the primary-care cell.
    int Refer(const QString& kind)
    {
        // The referral takes its data from the visit, and its id is read only after Insert.
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = kind;
        referral.nazwa = "Skierowanie";
        referral.Insert();
        return referral.id_skier;
    }
    static QString StatusOf(int referral)
    {
        return RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", referral);
    }
    // A genuine PNG, because attachments are checked for their content; its base name becomes the
    // name of the attachment.
    static QString Picture()
    {
        const QString path = QDir(ScratchFolder()).filePath("morfologia.png");
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        image.save(path, "PNG");
        return path;
    }
    static QString Day(int daysAgo) { return Today().addDays(-daysAgo).toString(Qt::ISODate); }

    // Runs while the fixture is constructed: after the base class has logged the doctor on, and
    // before SetUp. GoogleTest builds a new fixture for each test, so the visit is not shared.
    const int visit = AddVisit(3);
};

TEST_F(TestResults, ANursesResultRealisesTheReferralTheDoctorSeesItRedOnceAndItsDeletionUndoesBoth)
{
    const int referral = Refer("BLXXX");
    db::Execute("INSERT INTO skier_badania_lab VALUES (:0, -1), (:0, -3)", referral);
    // Who enters the result matters: one from the nurse notifies the doctor, while one that the
    // doctor enters leaves no notification.
    LogOn("pielegniarka");
    {
        auto tab = OpenForm<TfDaneMedBadaniaLab>({.keys = {kPatient, 0, "3"}});
        ExpectDialog([](FormDriver& chooser) {
            EXPECT_EQ(chooser.Grid().Cell("Badania"), "Glukoza, Morfologia krwi obwodowej");
            chooser.Click("Wybierz");
        });
        ExpectDialog([&](FormDriver& editor) {
            EXPECT_EQ(editor.Read("Nazwa:"), "Glukoza, Morfologia krwi obwodowej") << "sorted, as the referral asks";
            editor.Fill("Data wykonania:", Day(1));
            // The answer to the file dialog is prepared before the click that opens it.
            ChooseFile(Picture());
            editor.GoToTab("Załączniki").Click("Dodaj załącznik...");
            editor.Press("F9"); // an attachment stands for the description
        });
        tab.Click("Nowy wynik badania laboratoryjnego");
        EXPECT_EQ(tab.Grid().RowCount(), 1);
    }
    // Saving the result moves the referral from W to Z; deleting it below has to move it back.
    EXPECT_EQ(StatusOf(referral), "Z");
    EXPECT_EQ(RowsText("SELECT typ_elecz, nazwa, rodzaj, id_uzytk_wpis FROM wyniki_zalaczniki"), "BLXXX|morfologia|PNG|12");

    LogOn("lekarz1");
    // Opens a new tab on each call and closes it on return. Opening the list is what marks the
    // result as seen, so the two calls below differ and must stay in this order.
    const auto redRows = [this] {
        auto tab = OpenForm<TfDaneMedBadaniaLab>({.keys = {kPatient, visit, "1"}});
        return tab->Field("czy_powiadomienie").AsBool();
    };
    EXPECT_TRUE(redRows());
    EXPECT_FALSE(redRows()) << "seen once";

    auto tab = OpenForm<TfDaneMedBadaniaLab>({.keys = {kPatient, visit, "1"}});
    ExpectMessage("Na pewno skasować?");
    tab.Click("Usuń wynik badania laboratoryjnego");
    EXPECT_EQ(tab.Grid().RowCount(), 0);
    EXPECT_EQ(StatusOf(referral), "W");
    // The attachment goes with its result.
    EXPECT_EQ(RowsText("SELECT count(*) FROM wyniki_zalaczniki"), "0");
}

TEST_F(TestResults, ADiagnosticResultNeedsATestAndTakesTheReferralsOwn)
{
    auto tab = OpenForm<TfDaneMedBadaniaDiag>({.keys = {kPatient, visit, "1"}});
    // There is no description yet either, but the test is asked for first.
    ExpectDialog([&](FormDriver& editor) {
        editor.Fill("Data wykonania:", Day(0));
        ExpectMessage("Brak wybranego badania.");
        editor.Press("F9");
        editor.Press("Esc");
    });
    AllowMessage("Czy zapisać zmiany danych?", Answer::No);
    tab.Click("Nowy wynik badania diagnostycznego"); // no open referral: straight to the editor

    const int referral = Refer("BDXXX");
    // The referral names a single test, which the editor is later expected to take over.
    db::Execute("INSERT INTO skier_badania_diag SELECT :0, id_badania FROM badania_diag WHERE nazwa = 'Holter EKG'",
                referral);
    // Now that an open referral exists the chooser comes first. Declining it leads to a list of
    // tests, and leaving that list must not create an empty result.
    ExpectDialog([](FormDriver& chooser) { chooser.Click("Bez skierowania"); });
    ExpectDialog([](FormDriver& tests) { tests.Press("Esc"); });
    tab.Click("Nowy wynik badania diagnostycznego");
    EXPECT_EQ(tab.Grid().RowCount(), 0) << "cancelling the test creates nothing";

    ExpectDialog([](FormDriver& chooser) { chooser.Click("Wybierz"); });
    ExpectDialog([&](FormDriver& editor) {
        // The test comes from the referral and so cannot be changed here.
        EXPECT_FALSE(editor.IsEditable("Badanie:"));
        editor.Fill("Data wykonania:", Day(0));
        // Nothing is attached, so a description is required, and the focus goes to it so that
        // typing can begin at once.
        ExpectMessage("Brak opisu wyniku.");
        editor.Press("F9");
        EXPECT_TRUE(editor.HasFocus("opis"));
        editor.Type("rytm zatokowy").Press("F9");
    });
    tab.Click("Nowy wynik badania diagnostycznego");
    EXPECT_EQ(tab.Grid().Rows(), QStringList{Day(0) + " | Holter EKG"}) << "the referral's test";
    EXPECT_EQ(StatusOf(referral), "Z");
    EXPECT_EQ(RowsText("SELECT count(*) FROM wyniki_powiadomienia"), "0") << "the doctor has entered it himself";
}

TEST_F(TestResults, AFreeTextNameShowsUntilADictionaryItemReplacesIt)
{
    // The ward is given as free text only, with no code from the dictionary.
    const int stay = db::Scalar<int>(R"(INSERT INTO pobyty_szpit (id_pac, data_od, data_do, nazwa_oddzialu)
                                         VALUES (:0, current_date - 9, current_date - 2, 'Oddział w Siedlcach')
                                         RETURNING id_pob_szpit)",
                                      kPatient);
    const int consultation = db::Scalar<int>(R"(INSERT INTO wyniki_konsultacje (id_pac, data_wykonania, opis)
                                                 VALUES (:0, current_date, 'bez zmian') RETURNING id_wyniku)",
                                             kPatient);
    auto stays = OpenForm<TfDaneMedHospitalizacje>({.keys = {kPatient, visit, "1"}});
    EXPECT_FALSE(stays.CanClick("Drukuj"));
    EXPECT_EQ(stays.Grid().Cell("Oddział"), "Oddział w Siedlcach");
    {
        auto editor = OpenForm<TfHospitalizacja>({.keys = {stay}, .allow = Op::Refresh | Op::Edit});
        // The code field reads 0 for a stay without a code, and the free text is shown beside it.
        EXPECT_EQ(editor.Read("Oddział:"), "0");
        EXPECT_TRUE(editor.Shows("Oddział w Siedlcach"));
        // The stay began 9 days ago, so an end 10 days ago is a day too early. An end on the first
        // day itself is accepted, which the last column of the query confirms.
        editor.Fill("Data do:", Day(10));
        ExpectMessage("Data zakończenia hospitalizacji nie może być wcześniejsza niż data rozpoczęcia.");
        editor.Press("F9");
        EXPECT_TRUE(editor.HasFocus("Data do:"));
        editor.Fill("Data do:", Day(9)).Press("F9"); // one day is a stay
    }
    EXPECT_EQ(RowsText("SELECT kod_oddzialu, nazwa_oddzialu, data_do = data_od FROM pobyty_szpit"),
              "|Oddział w Siedlcach|1");

    auto editor = OpenForm<TfKonsultacja>({.keys = {consultation}, .allow = Op::Refresh | Op::Edit});
    editor.Fill("Poradnia:", "1100").Press("F9");
    // The saved row identifies the clinic by its code alone and leaves the free-text name empty.
    EXPECT_EQ(RowsText("SELECT kod_poradni, nazwa FROM wyniki_konsultacje"), "1100|");
}

TEST_F(TestResults, AConsultationPrintsItsClinicAndWhoPrintedIt)
{
    const int consultation = db::Scalar<int>(
        R"(INSERT INTO wyniki_konsultacje (id_pac, data_wykonania, kod_poradni, opis)
           VALUES (:0, '2024-04-08', '1100', 'Zalecono dalszą obserwację.') RETURNING id_wyniku)",
        kPatient);
    // The three sizes must carry the same information. The clinic's name is looked up from the
    // stored code 1100, as the row itself holds no name.
    for (const ResultFormat format : {ResultFormat::A4, ResultFormat::A5, ResultFormat::Prescription}) {
        const std::string text = TextOf(TrWynikBadania(ResultKind::Consultation, consultation, format).Prepare());
        for (const char* expected : {"Wynik konsultacji", "Przychodnia Pod Lipami", "Poradnia kardiologiczna",
                                     "2024-04-08", "Zalecono dalszą obserwację.", "Wydrukował: Zielińska Anna"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST_F(TestResults, APrescriptionSizeResultLiesWherePrescriptionsDo)
{
    // The defaults: left, 100 mm wide, margin 5, 206 mm high.
    const report::Margins left = PrescriptionPlacement(report::kA4);
    // A4 is 210 by 297 mm. The right margin is 210 - 100 + 5 = 115 and the bottom one 297 - 206 +
    // 5 = 96, which leaves a strip 90 mm wide and 196 mm high.
    EXPECT_EQ((std::vector<double>{left.left, left.top, left.right, left.bottom}),
              (std::vector<double>{5, 5, 115, 96}));
}

TEST_F(TestResults, AFileTooLargeUnreadableOrNoPictureIsRefusedAndTheResultStays)
{
    // The file object closes on return, so the bytes are on disk before the form reads the path.
    const auto file = [](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(ScratchFolder()).filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    };
    // A folder with a file's name: the path exists but cannot be read as a file.
    const QString folder = QDir(ScratchFolder()).filePath("wynik.pdf");
    QDir().mkpath(folder);

    auto editor = OpenForm<TfWynikBadaniaLab>(
        {.keys = {Variant{}, kPatient}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    editor.Fill("Nazwa:", "Morfologia").GoToTab("Załączniki");
    // One byte over the limit. Two choices are queued for the first click: this one is refused,
    // and the empty one then gives up choosing.
    ChooseFile(file("duży.pdf", QByteArray(TZalacznik::kMaxStoredBytes + 1, 'a')));
    ChooseFile({});
    ExpectMessage("Maksymalny rozmiar pliku załącznika wynosi 5 MB.");
    editor.Click("Dodaj załącznik...");
    // The extension promises a picture but the content is plain text, so going by the name alone
    // would let it through. The message quotes the name without its extension.
    ChooseFile(file("zdjęcie.png", "to nie jest obraz"));
    ExpectMessage("Plik „zdjęcie” nie zawiera obrazu PNG.");
    editor.Click("Dodaj załącznik...");
    ChooseFile(folder);
    ExpectMessage("Nie można odczytać pliku");
    editor.Click("Dodaj załącznik...");

    EXPECT_TRUE(editor.IsOpen());
    // The three refusals must not disturb what was already typed into the result.
    EXPECT_EQ(editor->Field("nazwa").AsString(), "Morfologia");
    EXPECT_FALSE(editor.CanClick("Usuń załącznik")) << "nothing was attached";
}

TEST_F(TestResults, TheDefaultPrintFormatIsTheSettingsAndAnUnknownOneIsNone)
{
    // An empty setting falls back to the first format, and a code that is not known gives -1,
    // meaning none, rather than a wrong default.
    const struct {
        const char* stored;
        int format;
    } cases[] = {{"", 0}, {"A5", 1}, {"REC", 2}, {"SZAB", 3}, {"XYZ", -1}};
    for (const auto& c : cases) {
        // Written before the tab is opened; a new tab in each round makes sure that no earlier
        // setting lingers.
        WriteSetting("ORGANIZACJA.WYNIK_KONS\\DOM_FORMAT", u'U', c.stored);
        auto tab = OpenForm<TfDaneMedKonsultacje>({.keys = {kPatient, visit, "1"}});
        EXPECT_EQ(tab->DefaultPrintFormat(), c.format) << c.stored;
    }
}
