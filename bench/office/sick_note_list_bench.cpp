// The list of sick notes, as it opens and with its filter cleared.
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "office/forms/sick_notes/sick_note_list.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class SickNoteList : public DemoTest {
protected:
    LoggedOnUser user{{}, "lekarz1"};
};

TEST_F(SickNoteList, OpeningAndClearingTheFilter)
{
    // Measured before the test opens its own list below, so no other list from this test is open
    // at the time.
    EXPECT_LE(MeasureOpening<TfListaZwolnien>("sick notes: open the list").statements, 25);
    auto list = OpenForm<TfListaZwolnien>();
    // Puts the "niewypisane" filter on and applies it before the button is clicked. Without this
    // step, later runs would clear a filter that the first run had already cleared.
    const auto filtered = [&] {
        list->Filter("niewypisane") = true;
        list->ApplyFilter();
        Settle();
    };
    EXPECT_LE(Measure("sick notes: clear the filter",
                      [&] {
                          list.Click("Wyczyść");
                          Settle();
                      },
                      {.before = filtered})
                  .statements,
              25);
}

} // namespace
