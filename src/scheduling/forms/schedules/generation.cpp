/*
 * Generates a schedule from the work templates chosen for a visit type and a period, and shows the
 * collisions met on the way. Each change of the visit type or the period reloads the templates
 * that fit them. Generate validates the input, freezes it into a GenerationOrder and runs the
 * scheduling logic under a progress display. An empty list of collisions means success; otherwise
 * a second window shows them as read-only text.
 */
#include "scheduling/forms/schedules/generation.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/leaving.h"
#include "platform/ui/grid/grid.h"
#include "scheduling/logic/schedule_generation.h"

#include <QPlainTextEdit>

#include <algorithm>

using namespace ui;

void TfTerm_HarmonogramGeneruj::Build()
{
    SetCaption("Generowanie harmonogramu");
    SetContent(Column{
        Form{{"Komórka org.:", Lookup{"id_r_wyd", "QOLT&TER_R_WYDARZ"}.OnChange([this] { PeriodChanged(); })}}
            .Source(Inputs()),
        PeriodControls(),
        Fields{{"Aktywne szablony pracy personelu:",
                Grid{{"nazwa", 40, "Nazwa"}, {"idk_zas", 16, "Personel", "QOLT&ZASOB^OSO"}}
                    .On(templates_)
                    .MultiSelect()
                    .WhenEmpty("Brak aktywnych szablonów pracy personelu")
                    .As(templatesGrid_)
                    .Stretch()}},
    });
    SetButtons(Row{Spacer{}, Button{"Generuj", [this] { Generate(); }}.Icon("run-build").Default(),
                   Button{"Wyjście", ModalResult::Cancel}});
    SetPreferredSize(640, 480);
    // Its call to SetPeriodEnd ends in PeriodChanged, which is what requests the first load of the
    // templates.
    StartPeriod();
}

void TfTerm_HarmonogramGeneruj::PeriodChanged()
{
    // Posted, so the reload runs after the current change event and reads the inputs as that event
    // leaves them.
    Post([this] { LoadTemplates(); });
}

// Offers active templates whose validity overlaps the period and that have an entry for the visit
// type. For a period of 1 to 31 March, a template valid from 20 February to 5 March is offered,
// and one that ended on 28 February is not.
void TfTerm_HarmonogramGeneruj::LoadTemplates()
{
    templates_.Close();
    // With any input missing, the flag makes the WHERE condition false. The query is still opened
    // and gives no rows, so the grid shows its empty text instead of templates from an earlier
    // choice.
    const bool complete = First().isValid() && Last().isValid() && !Input("id_r_wyd").IsBlank();
    templates_.Open(R"sql(
        SELECT g.id_sz_grafiku, g.nazwa, g.idk_zas
          FROM ter_sz_grafik g
         WHERE :3 AND g.st_aktual = 'A' AND NOT (g.d_konc_obow < :1 OR g.d_pocz_obow > :2)
           AND EXISTS (SELECT 1 FROM ter_sz_grafwpis w JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf)
                        WHERE w.id_sz_grafiku = g.id_sz_grafiku AND r.id_r_wyd = :0)
         ORDER BY upper(g.nazwa), g.id_sz_grafiku)sql",
                    Input("id_r_wyd"), First(), Last(), complete);
}

// Collects the ids of the marked rows, then walks the dataset from the top and keeps those found
// among them. Marking the third row and then the first gives the first and then the third.
std::vector<int> TfTerm_HarmonogramGeneruj::SelectedTemplates()
{
    std::vector<int> ids;
    for (const Bookmark row : templatesGrid_->SelectedRows())
        ids.push_back(DataRow(templates_, row)["id_sz_grafiku"].AsInt());
    // In the order of the list, whatever the order of the clicks.
    std::vector<int> ordered;
    for (const DataRow row : templates_)
        if (std::ranges::find(ids, row["id_sz_grafiku"].AsInt()) != ids.end())
            ordered.push_back(row["id_sz_grafiku"].AsInt());
    return ordered;
}

void TfTerm_HarmonogramGeneruj::ValidateInput()
{
    CheckPeriod({"Brak daty początku okresu generacji harmonogramu.", "Brak daty końca okresu generacji harmonogramu.",
                 "Data końca okresu generacji harmonogramu nie może być mniejsza od daty początku."});
    // An empty list is reported before a missing selection; in the other order the user would be
    // told to choose from nothing.
    Refuse(templates_.IsEmpty(), "Brak aktywnych szablonów pracy personelu.");
    Refuse(SelectedTemplates().empty(), "Wymagane wybranie szablonu pracy personelu.");
}

void TfTerm_HarmonogramGeneruj::Generate()
{
    FlushFocusedEditor();
    ValidateInput();
    // The order copies the choices after validation, and its number of templates also sets the
    // length of the progress bar.
    const GenerationOrder order{SelectedTemplates(), Input("id_r_wyd").AsString(), First(), Last()};
    QStringList collisions;
    {
        // The progress display lasts only for this block, so it is gone before the result is
        // shown; collisions is declared outside because it is read afterwards.
        const ScopedProgress progress("Generowanie harmonogramu...", int(order.templateIds.size()));
        collisions = GenerateSchedule(order, [](int) { StepProgress(); });
    }
    if (collisions.isEmpty())
        TMessageBox::Info("Harmonogram został pomyślnie wygenerowany.");
    else {
        TfTerm_KolizjeHarm window(collisions);
        window.ShowModal();
    }
}

TfTerm_KolizjeHarm::TfTerm_KolizjeHarm(QStringList errors) : errors_(std::move(errors)) {}

void TfTerm_KolizjeHarm::Build()
{
    SetCaption("Błędy podczas generacji harmonogramu");
    // memo_ is null until the content has been set, so the calls on it below must stay after this
    // line.
    SetContent(Custom<QPlainTextEdit>().As(memo_).Stretch());
    SetButtons(Row{Spacer{}, Button{"Zamknij", ModalResult::Ok}.Default().Cancels()});
    SetPreferredSize(640, 400);
    memo_->setReadOnly(true);
    memo_->setPlainText(errors_.join('\n'));
}
