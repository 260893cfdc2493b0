/*
 * Runs the "REF" exporter against a small test database and checks the bill files it writes, both
 * as XML messages and as fixed-width text. The fixture inserts one bill with one position, and a
 * test changes those rows, exports, then reads the file, the progress texts and the run's row in
 * ps_eksporty. Run numbers grow with the exports of a test and show up in the file names, so the
 * order of exports within a test matters. Expected amounts are worked out by hand from the
 * quantities and prices inserted. The last export test on the bill's window goes through the form
 * instead of calling the exporter directly.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/pipeline_support.h"
#include "payer_export/logic/ref/ref_text_exporter.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/screens/form_driver.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

/// Working year 2011, branch 07, provider 070001, installation INST1; bill 5/2011 of contract U1 for March, 10 x
/// 12.50 of position P1.
class RefExport : public DatabaseTest {
protected:
    // The bill has to be inserted before its position, because the position's insert binds the id
    // that AddBill returned. Tests that need another shape of bill update these rows instead of
    // building their own, so a changed value here shifts the expected amounts in nearly every test
    // below.
    RefExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation("07");
        WriteSetting("SYSTEM.NFZExpImp\\NS_KOMUNIKATU", 'X', "http://swd.example/xml/swd-platnik/1");
        WriteSetting("SYSTEM.NFZExpImp\\NS_NFZ", 'X', "http://nfz.example/xml/swd-platnik/1");
        db::Execute(R"(INSERT INTO ps_umowy (umowa_rok, umowa_nr) VALUES (2011, 'U1'))");
        // Both plan rows carry the same product and differ in the marker (wyroznik), 1 for P1 and
        // 2 for P2. The exporter has to find the marker through the position code: P1 gives
        // wyroznik="1" in the message, and a code outside the plan, such as P9, gives an error.
        db::Execute(R"(INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac)
                       VALUES (2011, 'U1', 'P1', '02.1100.001.02', 1, 3), (2011, 'U1', 'P2', '02.1100.001.02', 2, 3))");
        // Document type 1 on the template makes the message an original, typ-dok "P". Correction()
        // adds template 51 with type 2, which comes out as "K".
        db::Execute(R"(INSERT INTO ps_szablon_rach (id_szablonu, typ_rach, typ_dok) VALUES (50, '1', '1'))");
        bill = AddBill("5/2011", 50);
        db::Execute(R"(INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena)
                       VALUES (:0, 1, '02.1100.001.02', 'P1', 10, 12.50))",
                    bill);
    }

    // Inserts the bill's row without positions and returns the id the database gave it. The
    // callers add the positions themselves. A null `corrected` makes an original bill; otherwise
    // it is the id of the bill being corrected, which may itself be a correction.
    static int AddBill(const char* number, int templateId, const Variant& corrected = Variant::Null())
    {
        return db::Scalar<int>(R"(
            INSERT INTO ps_rachunek (nr_rachunku, data_wyst, rok, umowa_nr, miesiac, rok_rozl, miesiac_rozl,
                                     id_szablonu, id_rachunku_kor)
            VALUES (:0, '2011-04-05', 2011, 'U1', 3, 2011, 3, :1, :2) RETURNING id_rachunku)",
                               number, templateId, corrected);
    }

    /// The correction of the bill to 8 units.
    int Correction()
    {
        // The correction is linked at three levels: template 51 to template 50, the new bill to
        // `bill`, and its position to position 1 of the old bill. The exporter's old values come
        // through these links. 8 x 12.50 = 100.00 against the old 125.00 gives a bill amount of
        // -25.00.
        db::Execute(R"(INSERT INTO ps_szablon_rach (id_szablonu, id_szablonu_kor, typ_rach, typ_dok)
                       VALUES (51, 50, '1', '2'))");
        const int correction = AddBill("5/2011/K", 51, bill);
        db::Execute(R"(INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena,
                                                    id_pozycji_kor)
                       VALUES (:0, 1, '02.1100.001.02', 'P1', 8, 12.50, 1))",
                    correction);
        return correction;
    }

    // What one export left behind. `path` starts as the target folder and holds the written file's
    // name after a successful run; `errors` repeats those lines of `reports` that came as errors.
    struct Run {
        bool ok = false;
        QString path;
        QStringList reports;
        QStringList errors;
        QString Reports() const { return reports.join("\n"); }
    };

    // Runs the check and then the export as the program would, on a fresh exporter per call.
    // CanExport gets an empty callback, so a refusal leaves `ok` false and `reports` empty, and
    // Execute is not reached.
    Run Export(int id, const QString& version = "DEFAULT")
    {
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("REF", version, -1);
        exporter->SetSourceId(id, "0");
        // The trailing slash makes this a folder; Execute takes the path by reference and puts the
        // name of the file it wrote in its place.
        Run run{.path = folder.path() + "/"};
        run.ok = exporter->CanExport({}) &&
                 exporter->Execute(run.path, [&](ProgressKind kind, const QString& text, int) {
                     // Percent ticks are dropped, so `reports` holds just the texts. An error is
                     // added to both lists, which lets a test compare the errors exactly while a
                     // failure message still shows the whole run.
                     if (kind != ProgressKind::Percent)
                         run.reports << text;
                     if (kind == ProgressKind::Error)
                         run.errors << text;
                 });
        return run;
    }

    // Opened without text mode, so the line ends of the text format reach the comparison as the
    // two bytes they are in the file. A file that can't be opened gives an empty array, which then
    // fails the caller's check.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

    int bill = 0;
    // Removed with its contents when the fixture goes, so counts of files start from zero in each
    // test.
    QTemporaryDir folder;
};

TEST_F(RefExport, ABillGoesWithItsAmountAndItsCorrectionWithTheOldValues)
{
    const Run run = Export(bill);
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    // The name is built from the bill number with its slash turned into a dash, the month without
    // padding, and the message type followed by the run number: 5/2011, 3, REF and 1.
    EXPECT_EQ(QFileInfo(run.path).fileName(), "5-2011_3_REF1.xml");
    const XmlElement message = ParseXml(Bytes(run.path));
    EXPECT_EQ(message.Attribute("typ"), "REF");
    EXPECT_EQ(message.Attribute("wersja"), "2.1");
    EXPECT_EQ(message.Attribute("id-odb"), "07");
    EXPECT_EQ(message.Attribute("id-swd"), "070001");
    EXPECT_FALSE(message.HasAttribute("nr-gen"));
    EXPECT_FALSE(message.Child("swiadczeniodawca"));
    const XmlElement* header = message.Child("naglowek-dok");
    // Child gives a pointer that is null when the element is missing, so the assertion ends the
    // test here before the pointer is used.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Attribute("numer-dok"), "5/2011");
    EXPECT_EQ(header->Attribute("typ-dok"), "P");
    EXPECT_EQ(header->Attribute("typ-rach"), "1");
    EXPECT_FALSE(header->HasAttribute("numer-dok-koryg"));
    EXPECT_EQ(header->Attribute("umowa-oddzial"), "07");
    // Months are padded to two digits inside the message, unlike the 3 in the file name.
    EXPECT_EQ(header->Attribute("miesiac-sprzedazy"), "03");
    EXPECT_EQ(header->Attribute("miesiac-rozlicz"), "03");
    EXPECT_EQ(header->Attribute("data-wystawienia"), "2011-04-05");
    // One position, 10 x 12.50 = 125.00.
    EXPECT_EQ(header->Attribute("kwota"), "125.00");
    EXPECT_EQ(header->Child("na-podst-szablonu")->Attribute("id-szablonu"), "50");
    const XmlElement* range = message.Child("pozycja")->Child("rozlicz-ilosc-poz-umowy");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->Attribute("zakres-swiadcz"), "02.1100.001.02");
    EXPECT_EQ(range->Attribute("wyroznik"), "1");
    EXPECT_FALSE(range->HasAttribute("kapitacja"));
    const XmlElement* now = range->Child("rozlicz-ilosc-wart-akt");
    // Comparing the serialised element fixes the order and the number format of the attributes as
    // well as their values: the payer's amount has two decimals, the patient's zero has none.
    EXPECT_EQ(WriteXml(*now), R"(<rozlicz-ilosc-wart-akt cena-stawka="12.50" lb-jedn-rozlicz="10" )"
                              R"(oplata-plat="125.00" doplata-pacj="0"/>)");
    EXPECT_FALSE(range->Child("rozlicz-ilosc-wart-pierw"));
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji do wyeksportowania: 1"));
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji wyeksportowanych poprawnie: 1"));
    // Status Z, version 2.1, month 3 and no contract run together as "Z2.13-". The coalesce is
    // needed because joining a null in SQL would make the whole text null.
    EXPECT_EQ(db::Scalar<QString>("SELECT status || komunikat_wersja || miesiac || coalesce(umowa_nr, '-') "
                                  "FROM ps_eksporty"),
              "Z2.13-");

    // The second run of this test, hence REF2 in the name. The header amount is the difference
    // between the bills, 100.00 - 125.00 = -25.00, while the position below carries both full
    // amounts: the new one under "akt" and the old one under "pierw".
    const Run corrected = Export(Correction());
    ASSERT_TRUE(corrected.ok) << corrected.Reports().toStdString();
    EXPECT_EQ(QFileInfo(corrected.path).fileName(), "5-2011-K_3_REF2.xml");
    const XmlElement correction = ParseXml(Bytes(corrected.path));
    EXPECT_EQ(correction.Child("naglowek-dok")->Attribute("typ-dok"), "K");
    EXPECT_EQ(correction.Child("naglowek-dok")->Attribute("numer-dok-koryg"), "5/2011");
    EXPECT_EQ(correction.Child("naglowek-dok")->Attribute("kwota"), "-25.00");
    const XmlElement* changed = correction.Child("pozycja")->Child("rozlicz-ilosc-poz-umowy");
    EXPECT_EQ(WriteXml(*changed->Child("rozlicz-ilosc-wart-akt")),
              R"(<rozlicz-ilosc-wart-akt cena-stawka="12.50" lb-jedn-rozlicz="8" oplata-plat="100.00" )"
              R"(doplata-pacj="0"/>)");
    EXPECT_EQ(WriteXml(*changed->Child("rozlicz-ilosc-wart-pierw")),
              R"(<rozlicz-ilosc-wart-pierw cena-stawka="12.50" lb-jedn-rozlicz="10" oplata-plat="125.00" )"
              R"(doplata-pacj="0"/>)");
}

TEST_F(RefExport, EachVersionWritesItsOwnElements)
{
    // Gives the bill's template a corrected template, so that version 2.2 has a value to write and
    // the other versions can be seen to leave it out.
    db::Execute("UPDATE ps_szablon_rach SET id_szablonu_kor = 49 WHERE id_szablonu = 50");
    // An empty expected text means that the version doesn't write the attribute: 2.1 has no
    // kapitacja, as the first test checks with HasAttribute, and such an attribute reads as empty
    // here.
    struct Case {
        const char* version;
        const char* lp;
        const char* capitation;
        const char* correctedTemplate;
    };
    // 2.0 numbers its positions and states the capitation flag, 2.1 does neither, and 2.2 adds the
    // template that is corrected.
    for (const Case& c : {Case{"2.0", "1", "N", ""}, Case{"2.1", "", "", ""}, Case{"2.2", "", "", "49"}}) {
        const Run run = Export(bill, c.version);
        ASSERT_TRUE(run.ok) << c.version << run.Reports().toStdString();
        const XmlElement message = ParseXml(Bytes(run.path));
        EXPECT_EQ(message.Attribute("wersja"), c.version);
        const XmlElement* position = message.Child("pozycja");
        EXPECT_EQ(position->Attribute("lp"), c.lp) << c.version;
        EXPECT_EQ(position->Child("rozlicz-ilosc-poz-umowy")->Attribute("kapitacja"), c.capitation) << c.version;
        EXPECT_EQ(message.Child("naglowek-dok")->Child("na-podst-szablonu")->Attribute("id-szablonu-kor"),
                  c.correctedTemplate)
            << c.version;
    }
}

// Separates two grades of fault. A missing issue date is reported and the file is still written; a
// position without a marker stops the bill's file.
TEST_F(RefExport, AHeaderWithoutItsDateIsToldAndSentAFaultyPositionHoldsBackTheBill)
{
    db::Execute("UPDATE ps_rachunek SET data_wyst = NULL WHERE id_rachunku = :0", bill);
    const Run run = Export(bill);
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    // The errors are joined before the comparison, so a second error would fail the test too. The
    // text carries its own line end.
    EXPECT_EQ(run.errors.join(""), "Nie podano daty wystawienia dokumentu\r\n");
    EXPECT_EQ(Files().size(), 1);

    // A position of no plan has no marker: nothing of the bill is sent.
    db::Execute("UPDATE ps_rachunek_poz SET kod_pozycji = 'P9' WHERE id_rachunku = :0", bill);
    // The date is still null from the step above, so its error may appear here as well; that is
    // why this looks for the marker error within the joined text rather than comparing the whole.
    // The file count stays at 1, the file of the first run.
    const Run faulty = Export(bill);
    EXPECT_TRUE(faulty.errors.join("").contains("Nie podano wyróżnika dla pozycji")) << faulty.Reports().toStdString();
    EXPECT_TRUE(faulty.Reports().contains("Liczba pozycji wyeksportowanych poprawnie: 0"));
    EXPECT_EQ(Files().size(), 1);

    // Nothing worth sending: no file at all.
    db::Execute("UPDATE ps_rachunek_poz SET ilosc = 0 WHERE id_rachunku = :0", bill);
    // The position still has the unknown code P9, yet a quantity of 0 takes it out of the choice,
    // and the run reports that there is nothing to export.
    const Run empty = Export(bill);
    EXPECT_TRUE(empty.Reports().contains("Brak pozycji do eksportu"));
    EXPECT_EQ(Files().size(), 1);

    // Without a bill there is nothing to export.
    const std::unique_ptr<IRN_Eksporty> none = CreateExporter("REF", "DEFAULT", -1);
    // An empty key is refused at once. A number that matches no bill is refused later, by
    // CanExport, with one message.
    EXPECT_FALSE(none->SetSourceId(QString(), "0"));
    none->SetSourceId(999999, "0");
    QStringList said;
    EXPECT_FALSE(none->CanExport([&](ProgressKind, const QString& text, int) { said << text; }));
    EXPECT_EQ(said, QStringList{"Nie podano numeru rachunku."});
}

TEST_F(RefExport, APrimaryCareBillSendsItsCapitationLines)
{
    // Three things together bring the declaration lines into the message here: the bill's czy_poz
    // flag, the product's type PP, and rows in poz_rachunek_dekl for the position.
    db::Execute("UPDATE ps_rachunek SET czy_poz = 'T' WHERE id_rachunku = :0", bill);
    db::Execute(R"(INSERT INTO ps_sl_prod_kontr (rok, kod_prod, typ_spec_rach) VALUES (2011, '02.1100.001.02', 'PP'))");
    db::Execute(R"(INSERT INTO poz_rachunek_dekl (umowa_rok, prod_kontr, prod_jedn, lb_dekl, id_rachunku, id_pozycji,
                                                  nr_pozycji, waga_efekt, umowa_cena)
                   VALUES (2011, '02.1100.001.02', '5.01.00.01', 4, :0, 1, 1, 1.5, 10),
                          (2011, '02.1100.001.02', '5.01.00.02', 0, :0, 1, 2, 1, 10))",
                bill);
    const Run run = Export(bill);
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    const XmlElement message = ParseXml(Bytes(run.path));
    // 4 persons x weight 1.5 x price 10 = 60.00, from the declaration lines. The position's own 10
    // x 12.50 no longer counts.
    EXPECT_EQ(message.Child("naglowek-dok")->Attribute("kwota"), "60.00");
    const XmlElement* range = message.Child("pozycja")->Child("rozlicz-ilosc-poz-umowy");
    // A capitation product's values are those of its lines; a line of no persons is left out.
    EXPECT_FALSE(range->Child("rozlicz-ilosc-wart-akt"));
    ASSERT_EQ(range->children.size(), 1u);
    const XmlElement& line = range->children[0];
    EXPECT_EQ(line.Attribute("kod-swiadcz"), "5.01.00.01");
    // The rate is the weight times the base price, 1.5 x 10 = 15, and 4 persons at 15 make 60.
    // Amounts on these lines are written without decimals, though the header has 60.00.
    EXPECT_EQ(WriteXml(*line.Child("swiadcz-wart-akt")),
              R"(<swiadcz-wart-akt wsp-koryg="1.5" cena-stawka-baz="10" stawka-kapitacyjna="15" lb-osob="4" )"
              R"(oplata-plat="60"/>)");
    // The count is 2 although one declaration line is written.
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji do wyeksportowania: 2"));
}

} // namespace

namespace {

/// The bill file as its field table gives it, written out by hand; `application` is the program's version.
QByteArray HandWrittenBill(const QByteArray& application)
{
    // Each section is a line of field names padded with dashes to the field widths, then its data
    // lines, which start with a space so that the columns line up. Line ends are CR LF.
    QByteArray file;
    file += "-TypDok-Wersja-IdInst--------------------------------Aplikacja"
            "-------------------------------------------------------------------------------------------DataGen---\r\n";
    // The program's name and version fill 100 columns and the creation date follows directly.
    // leftJustified pads but does not shorten, so a longer text would push the date to the right.
    file += " 6      6      INST1                                 " + application.leftJustified(100, ' ') +
            "2011-04-10\r\n";
    file += "-SRAR--------------------------IRGN-----ISWU-----UslugiUE-TRAR-PLIM-ISZN----IZAM--------------"
            "SYMB-----------KSMB-----------ROKR-OKRS-KROK-KOKR-MITN-NTRN-DATW------WKRK-PanstwoWlasciwe\r\n";
    // The issue date fills its ten columns completely, so the 0 of the next field touches it:
    // "2011-04-050" is 2011-04-05 followed by 0.
    file += " 5/2011                                 070001   0        1    0    50      U1                "
            "5/2011                        2011 3    2011 3    0    0    2011-04-050                   \r\n";
    file += "-NRPR-----------------KPSR-----------------RROZ-RDPR-PKUM-IBUM----------IRKC-OSWB-CENA----------"
            "LBUS--------KWTA----------DPSB----------\r\n";
    // The product code 02.1100.001.02 is written without its dots after a leading 4. The zero in
    // the second column means that this position corrects none.
    file += " 1                    0                    1    0    P1   402110000102  07   0700 12.50         "
            "10          125.00        0             \r\n";
    return file;
}

} // namespace

TEST_F(RefExport, TheBillFileIsTheFieldTableInWindows1250)
{
    // Holds the date at 2011-04-10 while the test runs, since the file contains its creation date
    // and is compared byte for byte.
    const FixedClock clock(QDateTime(QDate(2011, 4, 10), QTime(12, 0)));
    WriteSetting("SYSTEM.NFZExpImp\\APLIKACJA_RACHUNKU", 'X', "Tavrel;Gabinet łódzki;");
    const Run run = Export(bill, "txt");
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    EXPECT_EQ(QFileInfo(run.path).fileName(), "U11.TMP");
    // The two Polish letters must be single bytes, B3 and F3 in Windows-1250. The literal is split
    // after \xF3 because a hex escape takes in every hex digit that follows, and the "d" of "dzki"
    // is one.
    EXPECT_EQ(Bytes(run.path),
              HandWrittenBill("Tavrel;Gabinet \xB3\xF3" "dzki;" + AppCtxGeneral().GetAppVersion(4).toLatin1()));
    EXPECT_EQ(db::Scalar<QString>("SELECT status || komunikat_typ || komunikat_wersja FROM ps_eksporty"), "ZREF4");

    // A bill gone before the run leaves no file and a failed run.
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("REF", "txt", -1);
    // The source is set while the bill still exists and the bill is deleted afterwards, which
    // reproduces a bill that vanishes between choosing and exporting. CanExport is left out on
    // purpose of the sequence, so Execute meets the missing bill itself.
    exporter->SetSourceId(bill, "0");
    db::Execute("DELETE FROM ps_rachunek WHERE id_rachunku = :0", bill);
    QString path = folder.path() + "/";
    EXPECT_FALSE(exporter->Execute(path, {}));
    EXPECT_EQ(db::Scalar<QString>("SELECT status FROM ps_eksporty WHERE nr_eksportu = 2"), "B");
    EXPECT_EQ(Files(), QStringList{"U11.TMP"});
}

TEST_F(RefExport, TwoPositionsOfOneProductEachCountTheirOwnDeclarations)
{
    db::Execute("UPDATE ps_rachunek SET czy_poz = 'T' WHERE id_rachunku = :0", bill);
    // Position 2 has the same product as position 1 but its own plan code. Its quantity 1 and
    // price 30 are not what the file shows; the declarations replace them.
    db::Execute(R"(INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena)
                   VALUES (:0, 2, '02.1100.001.02', 'P2', 1, 30))",
                bill);
    db::Execute(R"(INSERT INTO poz_rachunek_dekl (umowa_rok, prod_kontr, prod_jedn, lb_dekl, id_rachunku, id_pozycji,
                                                  nr_pozycji, waga_efekt, umowa_cena)
                   VALUES (2011, '02.1100.001.02', '5.01.00.01', 4, :0, 1, 1, 1.5, 10),
                          (2011, '02.1100.001.02', '5.01.00.02', 2, :0, 2, 1, 1.5, 10))",
                bill);
    const Run run = Export(bill, "txt");
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    // Latin-1 maps one byte to one character, so the offsets used below are the file's columns.
    // The pieces are three pairs of names and bill data up to index 3, position names at 4,
    // positions at 5 and 6, and declaration lines from 7 on.
    const QStringList lines = QString::fromLatin1(Bytes(run.path)).split("\r\n");
    ASSERT_GE(lines.size(), 10);
    // Quantity and amount of each position are those of its own lines.
    EXPECT_EQ(lines[5].mid(96), "4           60.00         0             ");
    EXPECT_EQ(lines[6].mid(96), "2           30.00         0             ");
    // Column 82 is the price field, 14 wide. It holds the rate 1.5 x 10 = 15.00 and not the
    // position's 12.50. Column 96 starts the quantity and amount: 4 and 60.00 for the first
    // position, 2 and 30.00 for the second.
    EXPECT_EQ(lines[5].mid(82, 14), "15.00         ");
    EXPECT_EQ(lines[7], "-NRPR-----------------NRPU-----------------RDPR-IUSZ-----------OSWB-LBUS--------"
                        "CELP----------CENA----------WART----------");
    EXPECT_EQ(lines[8], " 1                    1                    0    5010001        0700 4           "
                        "1.5           15            60.00         ");
}

TEST_F(RefExport, TheBillsExportPacksItsMessageNamedAfterTheBill)
{
    ExportFolders folders;
    // Takes the text shown in the window, so that a failed expectation prints what the user would
    // have read.
    const auto report = [](FormDriver& form) { return form.Widget().findChild<QPlainTextEdit*>()->toPlainText(); };
    auto form = OpenForm<TfRN_Eksport>({.keys = {7, "Eksport rachunku refundacyjnego", bill}});
    form.Click("Eksportuj");
    ASSERT_EQ(folders.Files(), QStringList{"5-2011_3_REF1.rfx"}) << report(form).toStdString();
    // The packed file opens with unzip, and -p sends the contents to standard output, from where
    // they are parsed.
    const XmlElement message = ParseXml(Tool("unzip", {"-p", folders.Export() + folders.Files()[0]}, {}));
    EXPECT_EQ(message.Child("naglowek-dok")->Attribute("kwota"), "125.00");

    // As text, the bill goes to a file of its own.
    WriteSetting("SYSTEM.NFZExpImp\\WersjaEkspREF", 'X', "txt");
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Kompresuj", 'X', "0");
    // The window is opened anew after the settings are written. The name U12.TMP is the contract
    // U1 followed by run number 2; the packed file of the first run is still in the folder, hence
    // the check by contains.
    auto text = OpenForm<TfRN_Eksport>({.keys = {7, "Eksport rachunku refundacyjnego", bill}});
    text.Click("Eksportuj");
    EXPECT_TRUE(folders.Files().contains("U12.TMP")) << report(text).toStdString();
}

TEST_F(RefExport, TheCorrectionsFileCarriesTheChangedPositionWithTheOneItCorrects)
{
    const int correction = Correction();
    const Run run = Export(correction, "txt");
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    const QStringList lines = QString::fromLatin1(Bytes(run.path)).split("\r\n");
    // Three name lines, the data line of the file, that of the bill, two position lines, and the
    // empty piece after the last line end make 8.
    ASSERT_EQ(lines.size(), 8) << lines.join("\n").toStdString();
    // A correction bill of document type 2 corrects bill 5/2011.
    EXPECT_EQ(lines[3].mid(58, 9), "2    0   ");
    EXPECT_EQ(lines[3].mid(109, 15), "5/2011         ");
    EXPECT_EQ(lines[3].mid(164, 4), "2   ");
    EXPECT_EQ(lines[5], " 1                    1                    1    0    P1   402110000102  07   0700 12.50         "
                        "8           100.00        0             ");
    // The old position is written as a reversal, with quantity and amount negated and the price
    // left positive. The two lines add up to the change: 100.00 - 125.00 = -25.00. The flag in the
    // fourth column tells them apart, 0 for the new values and 1 for the old.
    EXPECT_EQ(lines[6], " 1                    1                    1    1    P1   402110000102  07   0700 12.50         "
                        "-10         -125.00       0             ");
    EXPECT_EQ(lines[7], "");
}

TEST_F(RefExport, ACorrectionOfACorrectionNamesTheFirstBillAndDiffersFromTheOneItCorrects)
{
    const int first = Correction();
    db::Execute(R"(INSERT INTO ps_szablon_rach (id_szablonu, id_szablonu_kor, typ_rach, typ_dok)
                   VALUES (52, 51, '1', '2'))");
    // Corrects `first`, itself a correction, so the chain is 5/2011, 5/2011/K, 5/2011/K2. The
    // message has to name the start of the chain but take its old values from the middle.
    const int second = AddBill("5/2011/K2", 52, first);
    // Position 1 corrects position 1 of the bill before it; position 2 corrects nothing.
    db::Execute(R"(INSERT INTO ps_rachunek_poz (id_rachunku, id_pozycji, kod_prod, kod_pozycji, ilosc, cena,
                                                id_pozycji_kor)
                   VALUES (:0, 1, '02.1100.001.02', 'P1', 9, 12.50, 1), (:0, 2, '02.1100.001.02', 'P1', 3, 1, NULL))",
                second);
    const Run run = Export(second, "2.2");
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    const XmlElement message = ParseXml(Bytes(run.path));
    const XmlElement* header = message.Child("naglowek-dok");
    EXPECT_EQ(header->Attribute("numer-dok-koryg"), "5/2011");
    // New positions 9 x 12.50 + 3 x 1 = 115.50, less the 100.00 of the bill it corrects, give
    // 15.50. The uncorrected position 2 is part of this amount even though it is not sent as a
    // position.
    EXPECT_EQ(header->Attribute("kwota"), "15.50");
    EXPECT_EQ(header->Child("na-podst-szablonu")->Attribute("id-szablonu-kor"), "51");
    // Only the position that corrects one goes, with the values of the position it corrects.
    ASSERT_EQ(std::count_if(message.children.begin(), message.children.end(),
                            [](const XmlElement& child) { return child.name == u"pozycja"; }),
              1);
    const XmlElement* range = message.Child("pozycja")->Child("rozlicz-ilosc-poz-umowy");
    EXPECT_EQ(range->Child("rozlicz-ilosc-wart-akt")->Attribute("oplata-plat"), "112.50");
    // 8 units and 100.00 are those of the first correction; the original bill had 10 and 125.00.
    EXPECT_EQ(range->Child("rozlicz-ilosc-wart-pierw")->Attribute("lb-jedn-rozlicz"), "8");
    EXPECT_EQ(range->Child("rozlicz-ilosc-wart-pierw")->Attribute("oplata-plat"), "100.00");
}
