/*
 * Times the patient dictionary at three levels: a lookup by code, opening the chooser with and
 * without a starting patient, and searches and a view change in a chooser that stays open. The
 * fixture queries for its patient before a test body starts, and clears the dictionaries when the
 * test ends.
 */
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

namespace {

class PatientDictionary : public DemoTest {
protected:
    ~PatientDictionary() override { Slu().ClearDictionaries(); }

    static TSluDict& Patients() { return Slu().GetDict("QOLT&PACJENCI"); }

    /// The hardest to reach for a list in alphabetical order.
    const QString last = db::Scalar<QString>("SELECT id_pac FROM pacjent ORDER BY upper(nazwisko) DESC LIMIT 1");
};

TEST_F(PatientDictionary, FirstLookup)
{
    // Clearing sits in the before hook, outside the measured lookup; without it a repeated lookup
    // could find the dictionary already loaded.
    Measure("dictionaries: first lookup of a patient", [&] { EXPECT_TRUE(Patients().FindItem(last).Found()); },
            {.before = [] { Slu().ClearDictionaries(); }});
}

TEST_F(PatientDictionary, OpenChooser)
{
    BeginDriving();
    // The list takes its type from the first element, so only that one spells out std::pair.
    for (const auto& [name, start] : {std::pair{"dictionaries: open the patient chooser", QString()},
                                      {"dictionaries: open the patient chooser on a patient", last}}) {
        // Constructing the form counts towards the time. An empty start short-circuits the check
        // on the current row.
        Measure(name, [&] {
            TSluBaseDictionaryForm form(Patients().Impl(), {.start = {.code = start}});
            form.ShowWindow();
            Settle();
            EXPECT_TRUE(start.isEmpty() || form.dsetMain["kod"] == start);
        });
    }
}

TEST_F(PatientDictionary, SearchAndViews)
{
    // The patient is committed to the user's recent choices for the view to list; the list is put back at the end.
    const KeptRows recent("slu_poz_wybierane", {"kod_systemu", "id_slow", "id_uzytk", "kod_pozycji"}, "true");
    TSluDictionarySettings(Patients()).AddToHistory({last});
    BeginDriving();
    TSluBaseDictionaryForm form(Patients().Impl(), {});
    form.ShowWindow();
    FormDriver chooser(form);

    for (const QString text : {"K", "Ż", "Nowak", "Kowalska A", "1", "123"})
        Measure("dictionaries: search the patient chooser for " + text, [&] { chooser.Press("F3"); },
                {.before = [&] { chooser.Fill("Kod lub nazwa:", text); }});

    // The loop leaves "123" in the field, which could narrow the recent choices.
    chooser.Fill("Kod lub nazwa:", "");
    Measure("dictionaries: recently chosen patients", [&] { chooser.Click("2  Ostatnio wybierane"); });
}

} // namespace
