/*
 * Drives the scan dialog by its captions and checks what it returns, first through a
 * consultation's form and then by calling ScanAttachment directly. A handler for a dialog, and the
 * answers to its questions, are registered before the click or call that opens it, because that
 * call comes back after the dialog has closed. A scan ends either as encoded content in the
 * database or as a file on disk with a link to it, and both ends are checked by counting pages or
 * loading the image. The scanner comes from SANE_CONFIG_DIR, which one test redirects and the
 * fixture puts back.
 */
#include "records_fixture.h"

#include "office/forms/records/results/scanning.h"
#include "office/forms/records/results/stays_consultations.h"
#include "platform/files/files.h"
#include "platform/files/image_files.h"
#include "support/paper/pdf.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

#include <QDir>

/// SANE's test backend, the only one that a test process knows, stands for the scanner: "test:0" first.
class Scanning : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }
    // A test may point the variable at an empty folder, so the value read before the test began is
    // restored here for the next one.
    void TearDown() override { qputenv("SANE_CONFIG_DIR", backends_); }

    static QByteArray StoredContent()
    {
        // The column holds the content encoded as text, so it is decoded before its pages can be
        // counted. The query has no condition and relies on the test having stored a single
        // attachment.
        return TZalacznik::DecodeContent(db::Scalar<QString>("SELECT zawartosc FROM wyniki_zalaczniki"));
    }
    // Counts form feeds, one for each page of the extracted text, so scanned pages count even if
    // no words are found on them.
    static int PdfPages(const QByteArray& pdf) { return static_cast<int>(PdfText(pdf).count(u'\f')); }

    const int visit = AddVisit();

private:
    // Read while the fixture is constructed, before a test body can change the variable.
    const QByteArray backends_ = qgetenv("SANE_CONFIG_DIR");
};

TEST(ScanRules, ADiskPathGetsTheFormatsExtensionUnlessItHasOne)
{
    // An extension is recognised in any case and keeps its spelling, and .JPEG serves as well as
    // .jpg. A TIFF path comes back as it was given.
    const struct {
        const char* path;
        ScanFormat format;
        const char* result;
    } cases[] = {
        {"/skany/wynik", ScanFormat::Jpeg, "/skany/wynik.jpg"}, {"/skany/wynik.JPEG", ScanFormat::Jpeg, "/skany/wynik.JPEG"},
        {"/skany/wynik", ScanFormat::Pdf, "/skany/wynik.pdf"},  {"/skany/wynik.Pdf", ScanFormat::Pdf, "/skany/wynik.Pdf"},
        {"/skany/wynik", ScanFormat::Tiff, "/skany/wynik"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfSkanZalacznika::WithExtension(c.path, c.format), c.result);
}

TEST_F(Scanning, TwoPagesMakeOnePdfThatTheConsultationKeepsSavesAndPrints)
{
    auto tab = OpenForm<TfDaneMedKonsultacje>({.keys = {kPatient, visit, "1"}});
    // The handlers nest as the dialogs do: the outer one registers the inner one before it clicks
    // the button that opens the scan dialog.
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Data konsultacji:", Today().toString(Qt::ISODate)).Fill("Poradnia:", "1100");
        ExpectDialog([](FormDriver& scan) {
            EXPECT_TRUE(scan.HasFocus("Nazwa:"));
            EXPECT_FALSE(scan.CanClick("Skanuj")) << "a stored scan needs a name";
            // The spaces around the name test the trimming: the row below holds "wypis".
            scan.Fill("Nazwa:", " wypis ").Fill("Format:", "PDF");
            ExpectMessage("Zeskanowano stron: 1.\nCzy skanować następną stronę?", Answer::Yes);
            ExpectMessage("Zeskanowano stron: 2.\nCzy skanować następną stronę?", Answer::No);
            scan.Click("Skanuj");
        });
        editor.GoToTab("Załączniki").Click("Skanuj załącznik...");
        editor.GoToTab("Opis").Focus("opis").Type("Wypis po konsultacji.").Press("F9");
    });
    tab.Click("Nowy wynik konsultacji");
    // The path is empty because the scan went into the database and not to disk.
    EXPECT_EQ(RowsText("SELECT typ_elecz, nazwa, rodzaj, sciezka FROM wyniki_zalaczniki"), "KNXXX|wypis|PDF|");
    EXPECT_EQ(PdfPages(StoredContent()), 2);

    const QString saved = QDir(ScratchFolder()).filePath("wypis.pdf");
    ChooseFile(saved);
    tab.Click("Zapisz załącznik wyniku konsultacji");
    EXPECT_EQ(PdfPages(ReadFile(saved)), 2);

    const std::string text = TextOf(PreviewOf([&] { tab->PrintFormat(1); })); // "Format A5"
    for (const char* expected : {"Wynik konsultacji", "Poradnia kardiologiczna", "Wydrukował: Zielińska Anna"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(Scanning, AJpegGoesToDiskAndATiffKeepsItsPages)
{
    // The target has no extension, so the link that comes back must have gained ".jpg", while the
    // attachment's name stays "rtg".
    const QString target = QDir(ScratchFolder()).filePath("rtg");
    ExpectDialog([&](FormDriver& scan) {
        scan.Tick("Zapisz załącznik na dysku").Fill("Ścieżka:", target);
        EXPECT_FALSE(scan.IsEditable("Nazwa:"));
        scan.Click("Skanuj"); // one page, no question
    });
    const Attachment linked = TZalacznik::ScanAttachment().value();
    EXPECT_EQ((QStringList{linked.name, linked.extension, linked.link}), (QStringList{"rtg", "JPG", target + ".jpg"}));
    EXPECT_TRUE(QImage(linked.link).width() > 0);

    ExpectDialog([&](FormDriver& scan) {
        scan.Fill("Nazwa:", "EKG").Fill("Format:", "TIFF");
        // TIFF fixes the quality at 100 and locks the field.
        EXPECT_EQ(scan.Read("Jakość:"), "100");
        EXPECT_FALSE(scan.IsEditable("Jakość:"));
        // Yes, Yes and No make three pages, the count read back from the stored TIFF.
        AllowMessage("Zeskanowano stron: 1.\nCzy skanować następną stronę?", Answer::Yes);
        AllowMessage("Zeskanowano stron: 2.\nCzy skanować następną stronę?", Answer::Yes);
        AllowMessage("Zeskanowano stron: 3.\nCzy skanować następną stronę?", Answer::No);
        scan.Click("Skanuj");
    });
    const Attachment stored = TZalacznik::ScanAttachment().value();
    EXPECT_EQ(stored.extension, "TIF");
    EXPECT_EQ(image_files::TiffPageCount(TZalacznik::DecodeContent(stored.content)), 3);
}

TEST_F(Scanning, AnUnwritableTargetOrAMissingScannerScansNothing)
{
    ExpectDialog([&](FormDriver& scan) {
        scan.Tick("Zapisz załącznik na dysku").Fill("Ścieżka:", "/nie/ma/takiego/folderu/skan");
        // The target is tried before scanning. On failure the dialog stays open with the focus on
        // the path, so the same handler can go on to switch the destination and leave.
        ExpectMessage("Nie można utworzyć pliku docelowego.");
        scan.Click("Skanuj");
        EXPECT_TRUE(scan.HasFocus("Ścieżka:"));
        scan.Tick("Zapisz załącznik bezpośrednio w bazie");
        EXPECT_EQ(scan.Read("Ścieżka:"), "") << "the disk's path goes with the disk";
        scan.Click("Wyjście");
    });
    // Leaving the dialog without a scan gives an empty result, not an attachment with empty
    // fields.
    EXPECT_FALSE(TZalacznik::ScanAttachment());
}

TEST_F(Scanning, WithoutAScannerOnlyAPathLetsAScanStartWhichThenFails)
{
    const QString none = QDir(ScratchFolder()).filePath("bez_skanera");
    QDir().mkpath(none);
    qputenv("SANE_CONFIG_DIR", none.toLocal8Bit()); // before SANE first starts in this process
    ExpectDialog([&](FormDriver& scan) {
        scan.Fill("Nazwa:", "wynik");
        // The name is filled in, so it is the lack of a scanner that keeps the button disabled.
        EXPECT_FALSE(scan.CanClick("Skanuj"));
        scan.Tick("Zapisz załącznik na dysku").Fill("Ścieżka:", none + "/wynik");
        ExpectMessage("Nie udało się rozpocząć skanowania załącznika.");
        scan.Click("Skanuj");
        scan.Click("Wyjście");
    });
    EXPECT_FALSE(TZalacznik::ScanAttachment());
    EXPECT_FALSE(QFile::exists(none + "/wynik.jpg")) << "the test of the target leaves nothing behind";
}
