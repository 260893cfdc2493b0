/*
 * Shows the active tests with a tick for each one done and writes the ticked ones into the
 * caller's dataset. IntActInitiateExecute takes the keys, then AfterStart loads the list and marks
 * the tests that the dataset already holds. Until "Wybierz" is pressed the ticks stay in tests_,
 * so cancelling leaves the caller's rows as they were. target_ points at a dataset owned
 * elsewhere, which must outlive the dialog.
 */
#include "settlement/forms/visit/pages/poz_tests_choice.h"

#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "settlement/logic/lookups.h"

#include <QScopeGuard>

using namespace ui;

void TfROZLWyborBadanPOZ::Build()
{
    SetCaption("Badania wykonane pacjentowi");
    // Every row starts with flaga 0, not ticked, and flaga2 1, the later of the two sort groups.
    // MarkChosenTests changes both for the tests already chosen.
    tests_.SetCommandText(R"sql(
        SELECT 1 AS flaga2, 0 AS flaga, bd.kod_badania, bd.nazwa_badania, bd.kodnfz, bd.kodrozmz, bd.sl_order
          FROM badania_poz bd
         WHERE bd.status_akt = 'A'
         ORDER BY sl_order)sql");
    // The ticks live in the list alone; only "Wybierz" hands them over.
    tests_["flaga"].onChange = [this](::Field&) { tests_.Post(); };
    Action& choose = AddAction("Wybierz", [this] { Choose(); });
    SetContent(Column{
        Row{Label{[this] { return patientName_; }}, Label{[this] { return patientPesel_; }}, Spacer{}}.VisibleWhen(
            [this] { return !patientName_.isEmpty(); }),
        Row{"Kod badania:", Text{"kod"}.UpperCase().Width(16).OnChange([this] { ApplyFilter(); }).Immediate(),
            "Nazwa:", Text{"nazwa"}.Width(30).OnChange([this] { ApplyFilter(); }).Immediate(), Spacer{}}
            .Source(Inputs()),
        Grid{
            Col{"flaga", 4, "Wykonano", Tick{1, 0}}.Editable(),
            {"kod_badania", 16, "Kod Badania"},
            {"kodnfz", 10, "Kod wg NFZ"},
            {"kodrozmz", 6, "Kod MZ"},
            {"nazwa_badania", 65, "Nazwa Badania"},
        }
            .Source(tests_)
            .PostAtOnce()
            .WhenEmpty("Brak badań do wyboru.")
            .Height(12)
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button(choose).Primary().Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()});
}

void TfROZLWyborBadanPOZ::IntActInitiateExecute()
{
    const Variant target = GetKeyValue(0);
    // A blank key gives a null target: nothing is then ticked in advance, and Choose has nowhere
    // to write.
    target_ = target.IsBlank() ? nullptr : target.AsHandle<Dataset*>();
    // Without a patient the name stays empty, which also hides the heading row.
    if (const Variant patient = GetKeyValue(1); !patient.IsBlank()) {
        patientName_ = "<B>" + TPF_RozlNfz_FunDod::GetPatientNameText(patient.AsInt()) + "</B>";
        patientPesel_ = "<B>" + TPF_RozlNfz_FunDod::GetPatientPesel(patient.AsInt()) + "</B>";
    }
}

void TfROZLWyborBadanPOZ::AfterStart()
{
    // The rows must be loaded before they can be marked.
    tests_.Open();
    MarkChosenTests();
    Focus("kod");
}

// Looks the code up by walking through the target. With no target, or one that is not open, no
// test counts as chosen. The comparison is exact, including letter case.
bool TfROZLWyborBadanPOZ::IsTestChosen(const QString& code)
{
    if (!target_ || !target_->Active())
        return false;
    for (const DataRow row : *target_)
        if (row["kod_badania"].AsString() == code)
            return true;
    return false;
}

/// The tests that the visit has are ticked and come first.
void TfROZLWyborBadanPOZ::MarkChosenTests()
{
    {
        // The grid is detached while the cursor runs through the list. The guard attaches it again
        // at the end of this inner block, also after an exception, and so before the sorting
        // below.
        tests_.DisableControls();
        const auto enable = qScopeGuard([this] { tests_.EnableControls(); });
        // Walks by index because Set and PostIfEditing act on the current row. The new sort order
        // waits until the loop is over, as rows changing places meanwhile could be skipped or met
        // twice.
        for (int index = 0; index < tests_.RowCount(); ++index) {
            tests_.MoveTo(index);
            if (IsTestChosen(tests_["kod_badania"].AsString()))
                tests_.Set({{"flaga2", 0}, {"flaga", 1}});
            tests_.PostIfEditing();
        }
        // Makes the preset ticks part of the loaded data instead of leaving them as pending
        // changes.
        tests_.MergeChangeLog();
    }
    // If the tests with sl_order 10, 20 and 30 are listed and the last is ticked, the order
    // becomes 30, 10, 20. Later clicks change flaga but not flaga2, so a row does not jump away
    // when it is ticked.
    tests_.SortBy("flaga2;sl_order");
    tests_.First();
}

/// Typed text is matched as a prefix, never as a pattern.
void TfROZLWyborBadanPOZ::ApplyFilter()
{
    // Both sides are put in upper case, so "mor" finds "Morfologia". Code and name must both
    // match, and an empty field does not restrict the list.
    const QString code = Input("kod").AsString().toUpper(), name = Input("nazwa").AsString().toUpper();
    tests_.SetFilter([code, name](const DataRow& row) {
        return row["kod_badania"].AsString().toUpper().startsWith(code) &&
               (name.isEmpty() || row["nazwa_badania"].AsString().toUpper().startsWith(name));
    });
}

/// The visit's tests become exactly the ticked ones, also those that the search hides.
void TfROZLWyborBadanPOZ::Choose()
{
    // Completes a tick still being edited, so that it is counted below.
    tests_.PostIfEditing();
    if (target_) {
        // Emptied first, so that tests whose tick was removed disappear and those that kept it are
        // not added twice.
        target_->DeleteAll();
        // The loop below sees only rows that pass the filter, so the search has to be switched off
        // or the ticked tests it hides would be lost.
        tests_.SetFiltered(false);
        tests_.DisableControls();
        const auto enable = qScopeGuard([this] { tests_.EnableControls(); });
        for (const DataRow row : tests_)
            if (row["flaga"].AsInt() == 1)
                target_->AppendRow({{"kod_badania", row["kod_badania"]},
                                    {"kodnfz", row["kodnfz"]},
                                    {"kodrozmz", row["kodrozmz"]},
                                    {"nazwa_badania", row["nazwa_badania"]}});
        target_->First();
    }
    Close(ModalResult::Ok);
}
