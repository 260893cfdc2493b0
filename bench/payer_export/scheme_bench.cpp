// The export manager's save of a scheme that two desks change at once: one desk the contract of the services export,
// the other its month, each of them kept.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "payer_export/forms/export_manager.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

#include <memory>

namespace {

constexpr int kScheme = 9100;
constexpr int kServices = 9101;

class ExportScheme : public DemoTest {
protected:
    ExportScheme()
    {
        db::Execute("INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (:0, 'Miesięczny')", kScheme);
        db::Execute(R"(
            INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig)
            VALUES (:1, :0, 1, 'SWIAD', '3;1.2', 'T', 'N'), (:1 + 1, :0, 2, 'DEKL', '4;1.4', 'T', 'N'),
                   (:1 + 2, :0, 3, 'LIOCZ', '3;1.2', 'T', 'N'), (:1 + 3, :0, 4, 'KOL', '1.04', 'T', 'N'))",
                    kScheme, kServices);
        db::Execute("INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (:0, 'NR_UMOWY', 'U0'), "
                    "(:0, 'MIESIAC', '1')",
                    kServices);
    }

    // The form commits what it saves, as at a desk; the rows come back when the benchmark ends.
    const KeptRows schemes_{"ekspmng_schematy", {"id_eksp_sch"}, "true"};
    const KeptRows entries_{"ekspmng_eksporty", {"id_eksportu"}, "true"};
    const KeptRows params_{"ekspmng_params", {"id_eksportu", "kod"}, "true"};
};

TEST_F(ExportScheme, TwoDesksChangeOneEntry)
{
    std::unique_ptr<DrivenForm<TfRN_EksportManager>> form;
    int run = 0;
    const Measurement saved = Measure(
        "payer export: save the export manager's scheme, its contract changed while another desk changed its month",
        [&] { form->Click("Zatwierdź"); }, {.before = [&] {
            form.reset();
            BeginDriving();
            form = std::make_unique<DrivenForm<TfRN_EksportManager>>(
                ShowModeless<TfRN_EksportManager>({.keys = {kScheme}}));
            form->Grid().Select("SWIAD");
            form->Click("Edytuj eksport");
            form->Fill("Nr umowy:", QString("U%1").arg(++run));
            database.AtAnotherStation([&] {
                db::Execute("UPDATE ekspmng_params SET wartosc = :0 WHERE id_eksportu = :1 AND kod = 'MIESIAC'",
                            run % 12 + 1, kServices);
            });
        }});
    EXPECT_EQ(RowsText("SELECT kod, wartosc FROM ekspmng_params WHERE id_eksportu = :0 AND kod IN ('MIESIAC', "
                       "'NR_UMOWY') ORDER BY kod",
                       kServices),
              QString("MIESIAC|%1; NR_UMOWY|U%2").arg(run % 12 + 1).arg(run));
    // The transaction of the changed filter, with the values of filters that its message no longer has, and its id
    // asked before its commit; then the scheme and its entries read again, with the current entry's type and version
    // and the stored filter values of all the entries, however many.
    EXPECT_EQ(saved.statements, 5 + 5);
}

} // namespace
