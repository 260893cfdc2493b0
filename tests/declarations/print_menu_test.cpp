// The declaration printouts as the register and the declaration dialog offer them.
#include "data/db.h"
#include "declarations/package.h"
#include "forms/reports/preview_window.h"
#include "patients/package.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {

// Runs the printouts from the register screen. The constructor body can click at once because the
// shell member is already built by then.
class PrintMenu : public DemoTest {
protected:
    PrintMenu() { shell.Click("Przegląd deklaracji"); }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(PrintMenu, MarkedDeclarationsOfTwoPatientsGiveTwoSheetsInOnePreview)
{
    // Ordered by patient, so the first two keys belong to one patient and the last key to the
    // other.
    const auto ids = db::Column<int>(R"sql(
        SELECT lid_dekl FROM poz_deklaracja
         WHERE id_pac_podop IN (SELECT id_pac_podop FROM poz_deklaracja GROUP BY id_pac_podop HAVING count(*) >= 2
                                 ORDER BY id_pac_podop LIMIT 2)
         ORDER BY id_pac_podop, lid_dekl)sql");
    ASSERT_GE(ids.size(), 4);
    const QString chosen = QString("%1, %2, %3").arg(ids[0]).arg(ids[1]).arg(ids.back());
    shell.Click("Rozwiń").Fill("ID deklaracji:", chosen).Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 3);
    for (int row = 0; row < 3; ++row)
        shell.Grid().SelectRow(row, Qt::ControlModifier);
    const auto pesels = db::Column<QString>(R"sql(
        SELECT p.pesel FROM pacjent p WHERE p.id_pac IN (SELECT id_pac_podop FROM poz_deklaracja WHERE lid_dekl = ANY(:0))
         ORDER BY p.id_pac)sql",
                                            Variant(Variant::List{ids[0], ids.back()}));
    ASSERT_EQ(pesels.size(), 2u);
    std::vector<std::string> sheets;
    // The handler must be in place before the click that opens the preview. It reads the first
    // sheet, switches to the second and closes the window.
    ExpectDialog([&](FormDriver& window) {
        auto& preview = dynamic_cast<TfBryRapPreview&>(window.Widget());
        sheets.push_back(TextOf(preview.Shown()));
        window.Fill("Raporty:", "2");
        sheets.push_back(TextOf(preview.Shown()));
        window.Click("Zamknij");
    });
    shell.Click("Wydruk - złożenie");
    // Three marked declarations, two of them of the same patient, make two sheets and not three.
    ASSERT_EQ(sheets.size(), 2u);
    // One sheet for each patient, whichever comes first.
    const bool inOrder = sheets[0].find(pesels[0].toStdString()) != std::string::npos;
    // When the first sheet lacks the first PESEL it must hold the second, and the other sheet the
    // remaining one, so two sheets of the same patient fail.
    EXPECT_NE(sheets[0].find(pesels[inOrder ? 0 : 1].toStdString()), std::string::npos);
    EXPECT_NE(sheets[1].find(pesels[inOrder ? 1 : 0].toStdString()), std::string::npos);
}

} // namespace
