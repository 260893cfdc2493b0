/*
 * Times showing a form of twenty combos, first with the dictionaries cleared beforehand, then with
 * whatever the first measurement left loaded, so the two must run in that order. One query gives
 * each combo its dictionary and initial code, and Build turns each row into a combo.
 */
#include "bench/support/measure.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

namespace {

/// Nineteen code lists and the patients, each showing an item.
class TwentyCombos : public Window {
public:
    explicit TwentyCombos(const db::Result& items) : items_(items) {}

private:
    void Build() override
    {
        ui::Elements combos;
        for (const db::Row& item : items_)
            combos.push_back(ui::Combo({}, item["slownik"].AsString()).Initial(item["kod"]));
        SetContent(ui::Column(combos));
    }

    db::Result items_;
};

using Combos = DemoTest;

TEST_F(Combos, OpenFormWithTwenty)
{
    // The inner LIMIT bounds only the code lists, so at most 19 rows plus the one for patients
    // make twenty.
    const db::Result items = db::Rows(R"(
        (SELECT slownik, min(kod) AS kod FROM wart_kodowa JOIN slu_defin_sl ON id_slow = slownik
          GROUP BY 1 ORDER BY 1 LIMIT 19)
        UNION ALL SELECT 'PACJENCI', max(id_pac)::text FROM pacjent)");
    BeginDriving();
    const auto open = [&] {
        TwentyCombos form(items);
        form.ShowWindow();
        Settle();
    };
    Measure("dictionaries: first form with twenty combos", open, {.before = [] { Slu().ClearDictionaries(); }});
    Measure("dictionaries: form with twenty combos", open);
    Slu().ClearDictionaries();
}

} // namespace
