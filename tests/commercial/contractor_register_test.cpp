/*
 * Walks through the contractor register in the shell: the list opens with current contractors
 * only, a new one is entered in the lower form and saved, and a former one appears once the filter
 * is lifted.
 */
#include "commercial/package.h"
#include "data/db.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/shell.h"

TEST_F(DemoTest, TheContractorRegisterShowsANewContractorAndFormerOnesOnRequest)
{
    db::Execute("INSERT INTO kom_kontrahenci (nazwa, czy_aktualny) VALUES ('Hurtownia Dawna', false)");
    RunningShell shell({TPF_Komercja});
    shell.Click("Rejestr kontrahentów");
    EXPECT_EQ(shell.Grid().Rows(),
              QStringList({"Fabryka Mebli Sosna sp. z o.o. | 05-300 Mińsk Mazowiecki, ul. Przemysłowa 4 | 526-000-12-46 | Tak"}));
    EXPECT_EQ(shell.LowerForm().Read("Nazwa:"), "Fabryka Mebli Sosna sp. z o.o.");

    shell.Press("F7");
    shell.LowerForm().Fill("Nazwa:", "Apteka Pod Lipą");
    shell.Press("F9");
    // The saved contractor is the selected row, and the count of 2 shows that the former one is
    // still hidden.
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Apteka Pod Lipą");
    EXPECT_EQ(shell.Grid().RowCount(), 2);

    shell.Tick("Tylko aktualne", false).Press("F3");
    EXPECT_EQ(shell.Grid().Column("Nazwa"),
              QStringList({"Apteka Pod Lipą", "Fabryka Mebli Sosna sp. z o.o.", "Hurtownia Dawna"}));
}
