// The payer's general package made here, with 100,000 localities and as many staff, read into the clinic's
// dictionaries as a clerk would (new, then the same again), beside the same rows moved by COPY: records a second and
// statements for 100 records.
#include "bench/support/copy_floor.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "payer_import/logic/import_formats.h"
#include "support/database.h"
#include "support/fake_xsp_library.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 100'000;

// The number of fields in each section, by the section's position. GeneralPackage relies on 1
// field at position 0, 6 at position 4 and 12 at position 8, the lengths of the records it puts
// there.
const std::vector<int> kGeneralFields{1, 13, 6, 6, 6, 13, 26, 17, 12, 5, 16, 8,  7,  8, 7, 19, 7, 11,
                                      8, 6,  8, 6, 8, 10, 8,  7,  8,  6, 8,  10, 13, 3, 7, 6,  6};

// Creates a section for each entry of kGeneralFields first, then fills three of them by position.
// The others keep their fields but hold no records.
std::vector<FakeSection> GeneralPackage()
{
    std::vector<FakeSection> sections;
    for (const int fields : kGeneralFields) {
        FakeSection section;
        for (int field = 0; field < fields; ++field)
            section.fields.push_back({QString("P%1").arg(field), "C", 60});
        sections.push_back(std::move(section));
    }
    sections[0].records = {{"12"}};
    for (int record = 0; record < kRecords; ++record) {
        // Padding to six digits keeps the codes equally long: record 42 gives locality "9000042"
        // and staff number "B000042". The deletes, kept rows and COPY conditions select by these
        // leading characters, 9 and B.
        const QString number = QString::number(record).rightJustified(6, u'0');
        sections[4].records.push_back({"D", "9" + number, "1465011", "Miejscowość " + number, "A", ""});
        sections[8].records.push_back({"D", "B" + number, "07", "99" + number + "123", "Nazwisko" + number, "Jan", "",
                                       "1970.01.01", "", "L" + number, "A", "2020-01-01"});
    }
    return sections;
}

void Forget()
{
    // The doctors are found through their links to the staff, so they have to be deleted while
    // those links can still be read.
    db::Execute(R"sql(DELETE FROM lekarz WHERE id_lekarza IN
                          (SELECT id_lekarza FROM rum_pers_lekarz WHERE nr_pers_rum LIKE 'B%');
                      DELETE FROM rum_personel WHERE nr_pers_rum LIKE 'B%';
                      DELETE FROM miejscowosc WHERE kod_miejsc LIKE '9%';
                      DELETE FROM ps_importy_log)sql");
}

} // namespace

TEST_F(DemoTest, GeneralPackageOf100000LocalitiesAndStaff)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the package is the same on both clinics";
    // The package commits its localities and staff, which go at the end: the staff's links to their doctors first.
    const KeptRows settings = KeptSettings();
    const KeptImportJournal journal;
    // Locals are destroyed in the reverse of their declaration, so the order of these four
    // matters: links go first, then staff, doctors and localities.
    const KeptRows localities("miejscowosc", {"kod_miejsc"}, "kod_miejsc LIKE '9%'");
    const KeptRows doctors("lekarz", {"id_lekarza"}, "true");
    const KeptRows staff("rum_personel", {"nr_pers_rum"}, "true");
    const KeptRows links("rum_pers_lekarz", {"nr_pers_rum", "id_lekarza"}, "true");
    SetPayerInstallation();
    FakeXspLibrary library;
    library.package.name = "RUMKAT_SL2";
    library.document.number1 = 3;
    library.sections = GeneralPackage();
    const Outside<XspLibrary> installed{library};
    const QTemporaryDir folder;
    const auto import = [&] {
        QString file = FakePackageFile(QDir(folder.path()).filePath("paczka.xsp")), error;
        // A failed ASSERT inside a lambda leaves only the lambda, so the test goes on to its
        // figures and checks even when an import fails.
        ASSERT_EQ(ImportDictionaryPackageFile(file, error, {}, "SL2"), 0) << error.toStdString();
    };

    const QString name = "payer_import: the general package, 100,000 localities and 100,000 staff, %1";
    double newMilliseconds = 0;
    // The order matters: "again" has no reset and therefore imports over the records that the last
    // "new" run left in place.
    for (const auto& [label, before] : {std::pair<const char*, std::function<void()>>{"new", Forget},
                                        std::pair<const char*, std::function<void()>>{"again", {}}}) {
        const Measurement imported = Measure(name.arg(label), import, {.count = 3, .before = before});
        // Each import carries 200,000 counted records, half localities and half staff, so 40
        // seconds would give 5,000 a second.
        ReportFigure(QString("payer_import: records a second, general package %1 (at least 5,000)").arg(label),
                     2 * kRecords / (imported.milliseconds / 1000.0));
        ReportFigure(QString("payer_import: statements for 100 records, general package %1 (at most 1)").arg(label),
                     imported.statements * 100.0 / (2 * kRecords));
        // The bound is 200,000 / 100 = 2,000 statements, the same limit as 1 for 100 records in
        // the figure above.
        EXPECT_LE(imported.statements, 2 * kRecords / 100);
        if (!before)
            continue;
        // Only the "new" pass gets here, since COPY also writes its rows afresh and is compared
        // with that time alone.
        newMilliseconds = imported.milliseconds;
    }
    // Checked after both passes, so it fails if a staff record was left without its doctor or if
    // importing again doubled the links.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM rum_pers_lekarz WHERE nr_pers_rum LIKE 'B%'"), kRecords);

    // The 200,000 records of the package end up as rows of four tables, because each staff record
    // also yields a doctor and a link. The floor is therefore the sum of four COPY times.
    const double floor =
        MeasureCopyFloor("payer_import: the same 100,000 localities through COPY", "miejscowosc",
                         "kod_miejsc LIKE '9%'")
            .milliseconds +
        MeasureCopyFloor("payer_import: the same 100,000 staff through COPY", "rum_personel", "nr_pers_rum LIKE 'B%'")
            .milliseconds +
        MeasureCopyFloor("payer_import: the same 100,000 doctors through COPY", "lekarz",
                         "id_lekarza IN (SELECT id_lekarza FROM rum_pers_lekarz WHERE nr_pers_rum LIKE 'B%')")
            .milliseconds +
        MeasureCopyFloor("payer_import: the same 100,000 links of staff to doctors through COPY", "rum_pers_lekarz",
                         "nr_pers_rum LIKE 'B%'")
            .milliseconds;
    ReportFigure("payer_import: the new general package to the same rows through COPY (aim 3)",
                 newMilliseconds / floor);
}
