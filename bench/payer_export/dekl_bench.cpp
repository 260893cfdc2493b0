// The declarations message of a month: the doctors' list of the large clinic (some 100,000 declarations in force of
// its 500,000), checked against a schema and not, beside the same rows moved by COPY.
#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/dekl/dekl_exporter.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/message_schema.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DeclarationsMessage : public DemoTest {
protected:
    DeclarationsMessage()
    {
        AppCtxGeneral().SetWorkYear(Today().year());
        SetPayerInstallation();
        db::Execute(R"(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, lista_akt, nr_wersji, st_exp)
            VALUES ('D', :0, 'U-POZ', :1, 'L', 0, 'E'))",
                    Today().year(), Today().month());
        const QString schema = folder.path() + "/dekl.xsd";
        WriteDeclarationSchema(schema);
        WriteSetting("SYSTEM.NFZxsd\\DEKL", 'X', schema);
    }

    void Export(bool validate)
    {
        TEksportDEKL_4_1_4 exporter(-1);
        exporter.GetFilters().Find("NR_UMOWY")->SetValue("U-POZ");
        exporter.GetFilters().Find("LIST_DEKL")->SetValue("L");
        exporter.GetFilters().Find("MIESIAC")->SetValue(Today().month());
        exporter.SetValidateXml(validate);
        QString path = folder.path() + "/";
        ASSERT_TRUE(exporter.Execute(path, {}));
        ASSERT_TRUE(QFile::exists(path));
        sent = db::Scalar<int>(
            "SELECT count(*) FROM poz_deklaracja WHERE m_exp = (SELECT max(m_exp) FROM poz_deklaracja)");
    }
    void RemoveFiles()
    {
        for (const QString& file : QDir(folder.path()).entryList({"*.xml"}, QDir::Files))
            QFile::remove(folder.path() + "/" + file);
    }

    int sent = 0;
    QTemporaryDir folder;

private:
    // The exporter commits its runs and marks, as at a desk; what the set-up and the runs change comes back when the
    // benchmark ends, so that the benchmarks after it find the clinic as it was.
    const KeptRows settings_ = KeptSettings();
    const KeptRows reports_{"poz_sprawozdania", {"lid_sprawozdania"}, "true"};
    const KeptExportJournal journal_;
    // Their stamps of the last change too, which a change written back would renew.
    const KeptRows declarations_{"poz_deklaracja", {"lid_dekl"}, "typ_dekl = 'L'", {}, KeptRows::Triggers::Skip};
};

TEST_F(DeclarationsMessage, AListOfAMonth)
{
    // Sent again, the declarations are marked again: the runs do the same work.
    const Measurement validated =
        Measure("payer export: DEKL 4;1.4 file of the doctors' list (100,000 declarations of 500,000), validated",
                [&] { Export(true); }, {.count = 3, .before = [&] { RemoveFiles(); }});
    ReportFigure("payer export: DEKL declarations in the file", sent);
    EXPECT_GT(sent, 0);
    // Per batch of 1,000: its read and the transaction of its marks; beside them the run's row and journal.
    EXPECT_LE(validated.statements, 24 + (sent / 1000 + 1) * 6);

    Measure("payer export: the same DEKL file, not validated", [&] { Export(false); },
            {.count = 3, .before = [&] { RemoveFiles(); }});

    BareLibpq bare;
    Measure("payer export: the same declarations, with staff and patients, moved by COPY", [&] {
        bare.CopyOut(R"(COPY (
            SELECT d.*, l.nr_prawa_zawodu, l.pesel, p.kod_poczt, p.miasto, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_teryt
              FROM poz_deklaracja d LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
              LEFT JOIN pacjent p ON p.id_pac = d.id_pac_podop
             WHERE d.typ_dekl = 'L' AND CASE WHEN d.st_deklar = '0' THEN d.d_podpisania <= date_trunc('month', current_date)
                                             ELSE d.d_wycof > date_trunc('month', current_date) END) TO STDOUT)");
    });
}

} // namespace
