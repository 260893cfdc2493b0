// Hostile text in every text field and filter of every screen that the program registers. Each screen is reached as a
// person reaches it: from a task of the start page, through the callables of the screens on the way; one that only code
// starts is given what its caller would give it. Each text is typed into every enabled text edit and memo and every
// editable text cell of a grid's current row, the field is left, a filter is applied and an edit is accepted. Then the
// screen's own buttons are pressed, and a dialog that one opens is worked in the same way. What the user types is
// refused with a message, or kept as typed but for the field's length and letter case; a database error or an
// exception that is not the program's own fails the test.
#include "app/packages.h"
#include "core/activities/activity_data.h"
#include "dictionaries/controls/dict_edit.h"
#include "forms/base/data_form.h"
#include "forms/base/filter_controls.h"
#include "forms/controls/date_time_picker.h"
#include "forms/controls/edits.h"
#include "forms/controls/ip_address_edit.h"
#include "forms/controls/numeric_edit.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "platform/ui/control.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/leaving.h"
#include "platform/values/scoped.h"
#include "shell/flow/flow_control.h"
#include "shell/flow/search_box.h"
#include "support/screens/captions.h"
#include "support/screens/grid_driver.h"
#include "support/screens/shell.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <set>

namespace {

struct HostileText {
    const char* name;
    QString text;
};

/// The long one is made to fit each field: longer than its column.
const std::vector<HostileText> kTexts = {
    {"quote", "O'Brien \"x\""},
    {"backslash", "C:\\dane\\n"},
    {"hash", "#nazwa# #"},
    {"at", "@@id @x"},
    {"format", "%s %d %1 %%"},
    {"markup", "<b>gruby</b>&amp;"},
    {"polish", "Żółć Łódź ąęśń ĄĘŚŃ"},
    {"long", {}},
};

/// Faults in screens whose developers are still at work: (activity, field, text). The test lets exactly these pass,
/// and the list is to be emptied as they are mended. A field of "*" stands for the whole screen.
struct KnownFault {
    int activity;
    std::string field;
    std::string text;

    auto operator<=>(const KnownFault&) const = default;
};

const std::set<KnownFault> kKnownFaults = {};

bool IsKnown(int activity, const QString& field, const std::string& text)
{
    return kKnownFaults.contains({activity, field.toStdString(), text}) || kKnownFaults.contains({activity, "*", text});
}

/// One step of the way to a screen: the activity, and whether the lower form's selection starts it.
struct Step {
    int activity;
    bool fromLower;
};

using Way = std::vector<Step>;

void PrintTo(const Step& step, std::ostream* out)
{
    *out << step.activity << (step.fromLower ? " (from the lower form)" : "");
}

/// Activities that only code starts, with what their caller gives them: a query of the demo clinic whose columns are
/// named by their paths in the selection, or none.
const std::map<int, const char*> kStartedInCode = {
    {1201, nullptr},
    {1511, R"(SELECT id_pac AS "pacjent/id_pac" FROM opieka WHERE r_wizyty = 'H' ORDER BY id_opi LIMIT 1)"},
    {1513, R"(SELECT r_wizyty AS "opieka/r_wizyty", id_opi AS "opieka/id_opi", id_pac AS "pacjent/id_pac" FROM opieka
               WHERE r_wizyty = 'H' ORDER BY id_opi LIMIT 1)"},
    {1522, R"(SELECT id_wydarzenia AS "ter_wydarzenie/id_wydarzenia", id_pac AS "pacjent/id_pac" FROM ter_wydarzenie
               WHERE id_pac IS NOT NULL ORDER BY id_wydarzenia LIMIT 1)"},
    {1523, nullptr},
    {1505, nullptr},
    {1509, R"(SELECT id_opi AS "opieka/id_opi" FROM opieka ORDER BY id_opi LIMIT 1)"},
    {1514, R"(SELECT NULL AS "NR_KUPONU", id_pac AS "ID_PAC", dt_od AS "DT_OD", NULL AS "DT_DO", '0' AS "BEZKUPONOW"
                FROM opieka WHERE czy_aktualna AND NOT czy_komercyjna ORDER BY id_opi LIMIT 1)"},
    {1515, R"(SELECT id_pac AS "ID_PAC", dt_od AS "DT_OD", idk_jos AS "IDK_JOS", id_opi AS "ID_OPI"
                FROM opieka ORDER BY id_opi DESC LIMIT 1)"},
    {1539, nullptr},
    {1536,
     R"(SELECT o.id_opi AS "PS_ROZLICZENIA/ID_OPI", CAST(extract(year FROM o.dt_od) AS integer) AS "PS_ROZLICZENIA/ROK",
                     o.dt_od AS "PS_ROZLICZENIA/DT_OD", o.id_pac AS "PS_ROZLICZENIA/ID_PAC",
                     o.idk_jos AS "PS_ROZLICZENIA/IDK_JOS", o.idk_jos AS "PS_ROZLICZENIA/DOM_JOS"
                FROM opieka o WHERE o.idk_jos IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)"},
    {1537,
     R"(SELECT o.id_opi AS "PS_ROZLICZENIA/ID_OPI", CAST(extract(year FROM o.dt_od) AS integer) AS "PS_ROZLICZENIA/ROK",
                     o.dt_od AS "PS_ROZLICZENIA/DT_OD", o.id_pac AS "PS_ROZLICZENIA/ID_PAC",
                     o.idk_jos AS "PS_ROZLICZENIA/IDK_JOS", o.idk_jos AS "PS_ROZLICZENIA/DOM_JOS"
                FROM opieka o WHERE o.idk_jos IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)"},
    {1538, R"(SELECT r.id_rozliczenia AS "PS_ROZLICZENIA/ID_ROZLICZENIA", r.umowa_rok AS "PS_ROZLICZENIA/ROK",
                     o.id_pac AS "PS_ROZLICZENIA/ID_PAC", o.dt_od AS "PS_ROZLICZENIA/DT_OD",
                     o.id_opi AS "PS_ROZLICZENIA/ID_OPI", r.idk_jos AS "PS_ROZLICZENIA/IDK_JOS"
                FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi ORDER BY r.id_rozliczenia LIMIT 1)"},
    {1525, nullptr},
    {1526, nullptr},
    {1527, R"(SELECT id_opi AS "OPIEKA/ID_OPI" FROM skierowanie WHERE id_opi IS NOT NULL ORDER BY id_opi LIMIT 1)"},
    {1528, R"(SELECT id_opi AS "OPIEKA/ID_OPI" FROM recepta WHERE id_opi IS NOT NULL ORDER BY id_opi LIMIT 1)"},
    {1532, R"(SELECT 12 AS "pacjent/id_pac")"},
    {1533, R"(SELECT id_pac_podop AS "pacjent/id_pac" FROM poz_deklaracja ORDER BY lid_dekl LIMIT 1)"},
    {1541, nullptr},
    {1586, nullptr},
    {1595, nullptr},
    {1596, nullptr},
    {1559, nullptr},
    {1615, nullptr},
    {1616, nullptr},
    {1576, R"(SELECT 3 AS "PORADY/MIESIAC", 'U1' AS "PORADY/UMOWA_NR_NFZ")"},
    {1700, nullptr},
    {1707, nullptr},
    {1709, R"(SELECT lid_dekl AS "poz_deklaracja/lid_dekl", nr_inst_rum AS "poz_deklaracja/nr_inst_rum"
                FROM poz_deklaracja ORDER BY lid_dekl LIMIT 1)"},
    {1754, R"(SELECT 'U1' AS "DRUKUJ_RAPORT_P30X/UMOWA_NR", '' AS "DRUKUJ_RAPORT_P30X/PROD_KONTR",
                     3 AS "DRUKUJ_RAPORT_P30X/MIESIAC", extract(YEAR FROM current_date) AS "DRUKUJ_RAPORT_P30X/UMOWA_ROK",
                     1 AS "DRUKUJ_RAPORT_P30X/WYROZNIK")"},
    {1713, R"(SELECT lid_dekl AS "poz_deklaracja/lid_dekl", nr_inst_rum AS "poz_deklaracja/nr_inst_rum"
                FROM poz_deklaracja ORDER BY lid_dekl LIMIT 1)"},
    {1236, R"(SELECT 12 AS "pacjent/id_pac")"},
    {2438, R"(SELECT id_pac AS "pacjent/id_pac" FROM ter_wydarzenie
               WHERE status = 'P' AND id_pac IS NOT NULL AND dt_pocz >= current_date ORDER BY dt_pocz LIMIT 1)"},
    {2443, R"(SELECT id_wydarzenia AS "ter_wydarzenie/id_wydarzenia", id_pac AS "pacjent/id_pac" FROM ter_wydarzenie
               WHERE status = 'G' ORDER BY id_wydarzenia LIMIT 1)"},
    {2444,
     R"(SELECT id_opi AS "opieka/id_opi" FROM ter_wydarzenie WHERE id_opi IS NOT NULL ORDER BY id_wydarzenia LIMIT 1)"},
    {2455, R"(SELECT k.id_kolejki AS "kolejka/id_kolejki", 12 AS "pacjent/id_pac",
                     current_date + 7 + time '10:00' AS "ter_wydarzenie/dt_pocz"
                FROM kolejka k ORDER BY k.id_kolejki LIMIT 1)"},
    {2466, R"(SELECT id_pac AS "pacjent/id_pac" FROM ter_wydarzenie
               WHERE status = 'P' AND id_pac IS NOT NULL AND dt_pocz >= current_date AND dt_pocz < current_date + 1
               ORDER BY dt_pocz LIMIT 1)"},
    {3006, R"(SELECT 12 AS "pacjent/id_pac")"},
    {3042, R"(SELECT 12 AS "pacjent/id_pac")"},
};

/// Withdrawing a registration asks a question and shows no screen.
constexpr int kWithdrawalQuestionOnly = 2444;
/// The choice of a visit's POZ tests opens only for the visit form, which no way here comes from.
constexpr int kTestsOfTheVisitForm = 1526;

/// What the caller of an activity that only code starts gives it.
TStructuredData InputOf(int activity)
{
    const auto found = kStartedInCode.find(activity);
    if (found == kStartedInCode.end() || !found->second)
        return {};
    std::vector<PathValue> selection;
    if (const std::optional<db::Row> row = db::FirstRow(found->second))
        for (std::size_t column = 0; column < row->Columns().size(); ++column)
            selection.push_back({row->Columns()[column].name, (*row)[static_cast<int>(column)]});
    EXPECT_FALSE(selection.empty()) << "The demo clinic has nothing to start " << activity << " with.";
    return CreateActivityInput(selection);
}

/// The shortest way to each activity that can be reached from the start page, then from the activities that only code
/// starts.
std::vector<Way> Ways()
{
    const Program program(AllPackages());
    std::vector<Way> ways;
    std::set<int> reached;
    std::deque<Way> open;
    const auto explore = [&] {
        while (!open.empty()) {
            Way way = std::move(open.front());
            open.pop_front();
            const Activity& last = *program.Find(way.back().activity);
            ways.push_back(way);
            for (const bool lower : {false, true})
                for (const TBryCallableActivity& callable : lower ? last.lowerCallables : last.callables)
                    if (program.Find(callable.code) && reached.insert(callable.code).second) {
                        Way longer = way;
                        longer.push_back({callable.code, lower});
                        open.push_back(std::move(longer));
                    }
        }
    };
    for (const auto& [id, activity] : program.All())
        if (activity.start && reached.insert(id).second)
            open.push_back({{id, false}});
    explore();
    for (const auto& [id, input] : kStartedInCode)
        if (program.Find(id) && reached.insert(id).second)
            open.push_back({{id, false}});
    explore();
    return ways;
}

std::string WayName(const testing::TestParamInfo<Way>& info)
{
    std::string name;
    for (const Step& step : info.param)
        name += (name.empty() ? "" : "_") + std::to_string(step.activity) + (step.fromLower ? "L" : "");
    return name;
}

bool IsTextEdit(QWidget& widget)
{
    if (dynamic_cast<TtvNumericEdit*>(&widget) || dynamic_cast<TtvDateTimePicker*>(&widget) ||
        dynamic_cast<TIPAddressControl*>(&widget))
        return false;
    auto* control = dynamic_cast<DataControl*>(&widget);
    if (!control || !(dynamic_cast<TtvCustomEdit*>(&widget) || dynamic_cast<MemoEdit*>(&widget)))
        return false;
    const Field* field = control->GetField();
    return widget.isVisible() && widget.isEnabled() && control->CanModify() && (!field || field->IsText());
}

bool IsFilter(const QWidget& widget)
{
    for (const QWidget* part = widget.parentWidget(); part; part = part->parentWidget())
        if (dynamic_cast<const FilterPanel*>(part))
            return true;
    return false;
}

TfBFDSets* FormOf(QWidget& widget)
{
    for (QWidget* part = &widget; part; part = part->parentWidget())
        if (auto* form = dynamic_cast<TfBFDSets*>(part))
            return form;
    return nullptr;
}

QString NameOf(QWidget& widget)
{
    const Field* field = dynamic_cast<DataControl&>(widget).GetField();
    return field ? field->Name() : widget.metaObject()->className();
}

/// The length limit of the control, 0 for none.
int LimitOf(QWidget& widget)
{
    const Field* field = dynamic_cast<DataControl&>(widget).GetField();
    int limit = field && field->IsText() ? field->Size() : 0;
    const auto narrow = [&](int other) { limit = limit > 0 ? std::min(limit, other) : other; };
    if (auto* memo = dynamic_cast<MemoEdit*>(&widget); memo && memo->maxLength > 0)
        narrow(memo->maxLength);
    if (auto* edit = dynamic_cast<QLineEdit*>(&widget); edit && edit->maxLength() < QLineEdit().maxLength())
        narrow(edit->maxLength());
    return limit;
}

QString LongText(int limit)
{
    const QString piece = "Długi tekst ";
    const int length = limit > 0 ? limit + 7 : 300;
    return piece.repeated(length / piece.size() + 1).left(length);
}

/// What the field should hold after `typed`: recased, cut to its limit, without the characters that it never takes.
QString Expected(QWidget& widget, const QString& typed)
{
    QString kept = typed;
    if (auto* edit = dynamic_cast<TtvCustomEdit*>(&widget)) {
        if (edit->recase)
            kept = edit->recase(kept);
        if (!edit->allowedChars.isEmpty())
            kept.removeIf([&](QChar character) { return !edit->allowedChars.contains(character); });
    } else {
        kept.replace('\n', ' ');
    }
    if (const int limit = LimitOf(widget); limit > 0)
        kept.truncate(limit);
    return kept;
}

bool LooksLikeDatabaseError(const QString& text)
{
    static const QStringList signs = {"ERROR:",        "SQLSTATE",       "syntax",         "unterminated",
                                      "invalid input", "value too long", "does not exist", "operator",
                                      "argument of",   "could not",      "bind message",   "parameter $"};
    return std::any_of(signs.begin(), signs.end(), [&](const QString& sign) { return text.contains(sign); });
}

class EveryTextField : public DemoTest, public testing::WithParamInterface<Way> {
protected:
    EveryTextField()
    {
        previousReporter_ = SetErrorReporter([this](const std::exception& error) {
            if (dynamic_cast<const db::DatabaseError*>(&error) || !dynamic_cast<const Error*>(&error))
                faults_.push_back(ErrorText(error));
            previousReporter_(error);
        });
    }
    ~EveryTextField() override { SetErrorReporter(previousReporter_); }

    /// Goes the way, and works the screen at its end with the text.
    void Try(RunningShell& shell, const HostileText& hostile)
    {
        text_ = &hostile;
        const Way& way = GetParam();
        target_ = way.back().activity;
        reachingTarget_ = false;
        Guarded([&] {
            for (std::size_t index = 0; index < way.size(); ++index) {
                const Step step = way[index];
                reachingTarget_ = index + 1 == way.size();
                TBryRunningActivity* current = Flow().CurrentActivity();
                if (index == 0) {
                    Flow().StartActivity(step.activity, InputOf(step.activity));
                } else {
                    if (!current || current->id != way[index - 1].activity)
                        return;
                    TfBFDSets* form = step.fromLower
                                          ? (current->extraForms.empty() ? nullptr : current->extraForms[0].get())
                                          : current->mainForm.get();
                    if (!form)
                        return;
                    Flow().StartFromForm(step.activity, *form);
                }
                Settle();
            }
        });
        const TBryRunningActivity* current = Flow().CurrentActivity();
        // A wrong input would end such an activity with a message, and nothing would be typed.
        if (way.size() == 1 && kStartedInCode.contains(target_) && target_ != kWithdrawalQuestionOnly &&
            target_ != kTestsOfTheVisitForm) {
            EXPECT_TRUE(dialogWorked_ || (current && current->id == target_))
                << "activity " << target_ << " showed no screen, text " << hostile.name;
        }
        if (current && current->id == target_ && !dialogWorked_) {
            // Accepting one of them may end the activity, and with it the others.
            std::vector<QPointer<QWidget>> forms{current->mainForm.get()};
            for (const auto& extra : current->extraForms)
                forms.emplace_back(extra.get());
            for (const QPointer<QWidget>& form : forms)
                if (form)
                    Work(*form);
            const TBryRunningActivity* still = Flow().CurrentActivity();
            if (still && still->id == target_ && still->mainForm && still->mainForm->OffersSearch())
                Search(shell.window);
        }
        dialogWorked_ = false;
        shell.window.FlowControl().DropAllTasks();
        Settle();
    }

    /// Any window that comes up: the screen itself when it is a dialog, else a chooser or the like, which is closed.
    void Dialog(FormDriver& dialog)
    {
        if (pressing_ && !inButtonDialog_) {
            const ScopedValue inside(inButtonDialog_, true);
            const ScopedValue notPressing(pressing_, false);
            Work(dialog.Widget());
        } else if (reachingTarget_ && !working_ && !dialogWorked_) {
            dialogWorked_ = true;
            Work(dialog.Widget());
        } else {
            ++dialogs_;
            // A chooser that a field has opened has filters of its own.
            if (working_ && !inChooser_) {
                const ScopedValue inside(inChooser_, true);
                std::set<TfBFDSets*> edited;
                std::vector<Typed> stored;
                const QList<QWidget*> parts = dialog.Widget().findChildren<QWidget*>();
                for (const QPointer<QWidget>& edit : QList<QPointer<QWidget>>(parts.begin(), parts.end()))
                    if (edit && dialog.IsOpen() && IsTextEdit(*edit) && IsFilter(*edit))
                        TypeInto(*edit, edited, stored);
            }
        }
        if (dialog.IsOpen())
            dialog.Widget().hide();
    }

    void Work(QWidget& screen)
    {
        working_ = true;
        const QPointer<QWidget> alive = &screen;
        std::set<const QWidget*> done;
        std::set<TfBFDSets*> edited;
        std::vector<Typed> stored;
        const auto typeInSight = [&] {
            std::vector<QPointer<QWidget>> edits;
            std::vector<QPointer<DataGrid>> grids;
            for (QWidget* widget : screen.findChildren<QWidget*>()) {
                if (IsTextEdit(*widget) && done.insert(widget).second)
                    edits.emplace_back(widget);
                else if (auto* grid = dynamic_cast<DataGrid*>(widget);
                         grid && grid->isVisible() && done.insert(grid).second)
                    grids.emplace_back(grid);
            }
            for (const QPointer<QWidget>& edit : edits)
                if (edit && edit->isVisible() && IsTextEdit(*edit))
                    TypeInto(*edit, edited, stored);
            for (const QPointer<DataGrid>& grid : grids)
                if (grid)
                    TypeIntoCells(*grid, edited);
        };
        typeInSight();
        // The pages of tabs are made when they are first shown.
        std::set<const QTabWidget*> turned;
        for (bool more = true; more && alive;) {
            more = false;
            const QList<QTabWidget*> all = screen.findChildren<QTabWidget*>();
            for (const QPointer<QTabWidget>& tabs : QList<QPointer<QTabWidget>>(all.begin(), all.end())) {
                if (!tabs || !tabs->isVisible() || !turned.insert(tabs).second)
                    continue;
                more = true;
                for (int index = 0; tabs && index < tabs->count(); ++index) {
                    if (!tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                        continue;
                    Guarded([&] { LeaveFocusedEditor(tabs); });
                    tabs->setCurrentIndex(index);
                    Settle();
                    typeInSight();
                }
            }
        }
        for (TfBFDSets* form : edited)
            Accept(form, stored);
        working_ = false;
        if (alive && !inButtonDialog_)
            PressButtons(*alive);
    }

    /// Buttons that end the screen, undo what it shows, or start an activity of their own, which has its own way.
    static bool MayPress(const QAbstractButton& button)
    {
        static const QStringList kEnding = {"Wyjście", "Anuluj",  "Zamknij",   "Zakończ", "Usuń",    "Wyczyść",
                                            "Odwołaj", "Wycofaj", "Drukuj",    "Wydruk",  "Podgląd", "Zaloguj",
                                            "Generuj", "Zapisz",  "Zatwierdź", "OK",      "Eksport", "Import",
                                            "Wyślij",  "Skanuj",  "Zrealizuj", "Umów"};
        const QString caption = QString(button.text()).remove('&').trimmed();
        return !caption.isEmpty() && caption != "..." && !button.isCheckable() &&
               std::none_of(kEnding.begin(), kEnding.end(),
                            [&](const QString& word) { return caption.contains(word); });
    }

    /// The screen's own buttons: a dialog that one opens is worked as a screen is.
    void PressButtons(QWidget& screen)
    {
        const QPointer<QWidget> alive = &screen;
        // Tool buttons scroll, drop menus or belong to the controls; a screen's own buttons are push buttons.
        const QList<QPushButton*> all = screen.findChildren<QPushButton*>();
        for (const QPointer<QPushButton>& button : QList<QPointer<QPushButton>>(all.begin(), all.end())) {
            if (!alive || !screen.isVisible())
                return;
            if (!button || !button->isVisible() || !button->isEnabled() || button->menu() || IsFilter(*button) ||
                !MayPress(*button))
                continue;
            const QString caption = button->text();
            {
                const ScopedValue pressing(pressing_, true);
                button->click();
                Settle();
            }
            Check("(button " + caption + ")");
        }
    }

    struct Typed {
        QPointer<QWidget> edit;
        QString field;
        QString expected;
        Variant before;
    };

    void TypeInto(QWidget& widget, std::set<TfBFDSets*>& edited, std::vector<Typed>& stored)
    {
        const QPointer<QWidget> edit = &widget;
        const QString field = NameOf(widget);
        const QString typed = text_->text.isEmpty() ? LongText(LimitOf(widget)) : text_->text;
        const QString expected = Expected(widget, typed);
        const bool filter = IsFilter(widget);
        // A field that takes none of the characters (digits only) keeps its value, so that the rest can be saved.
        if (expected.isEmpty())
            return;
        SCOPED_TRACE(QString("activity %1, field %2, text %3").arg(target_).arg(field, text_->name).toStdString());
        const int dialogsBefore = dialogs_;
        const Field* original = dynamic_cast<DataControl&>(widget).GetField();
        const Variant before = original ? original->Value() : Variant();
        if (!Type(widget, typed, filter))
            return;
        // A control that offered a choice is a search: what it keeps is what was chosen.
        const bool offeredChoice = dialogs_ != dialogsBefore;
        Check(field);
        if (!edit)
            return;
        const Field* bound = dynamic_cast<DataControl&>(*edit).GetField();
        const bool lookup = dynamic_cast<TtvSluEdit*>(edit.data()) != nullptr;
        if (bound && !lookup && !offeredChoice && !IsKnown(target_, field, text_->name)) {
            EXPECT_EQ(bound->AsString().toStdString(), expected.toStdString())
                << "activity " << target_ << ", field " << field.toStdString() << ", text " << text_->name;
            if (!filter && bound->AsString() == expected)
                stored.push_back({edit, field, expected, before});
        }
        if (!filter)
            if (TfBFDSets* form = FormOf(*edit))
                edited.insert(form);
    }

    /// Each editable text column of the grid's current row, through the grid's own editor.
    void TypeIntoCells(DataGrid& grid, std::set<TfBFDSets*>& edited)
    {
        const QPointer<DataGrid> alive = &grid;
        if (!grid.isEnabled() || grid.ReadOnly() || !grid.HasRows())
            return;
        for (const GridColumn& column : grid.VisibleColumns()) {
            if (!alive || !grid.isVisible() || !grid.HasRows())
                return;
            Dataset& rows = *grid.GetDataset();
            const Field* field = rows.FindField(column.field);
            if (!column.editable || column.tick || !column.dictionary.isEmpty() || !field || !field->IsText() ||
                field->ReadOnly() || (column.editableIn && !column.editableIn(rows.CurrentRow())))
                continue;
            const QString typed = text_->text.isEmpty() ? LongText(field->Size()) : text_->text;
            const QString cut = field->Size() > 0 ? typed.left(field->Size()) : typed;
            SCOPED_TRACE(
                QString("activity %1, cell %2, text %3").arg(target_).arg(column.field, text_->name).toStdString());
            const int dialogsBefore = dialogs_;
            try {
                GridDriver(grid).Fill(column.field, typed);
            } catch (const Error&) {
                // The row does not take typing in this column after all.
                continue;
            }
            Settle();
            Check(column.field);
            // A cell that offered a choice is a search: what it keeps is what was chosen.
            if (!alive || !grid.HasRows() || dialogs_ != dialogsBefore || IsKnown(target_, column.field, text_->name))
                continue;
            // A cell may keep its codes in capitals or small letters; nothing else may change what was typed.
            const QString kept = grid.GetDataset()->FindField(column.field)->AsString();
            EXPECT_TRUE(kept == cut || kept == cut.toUpper() || kept == cut.toLower())
                << "activity " << target_ << ", cell " << column.field.toStdString() << ", text " << text_->name
                << ": typed " << typed.toStdString() << ", kept " << kept.toStdString();
            if (TfBFDSets* form = FormOf(grid))
                edited.insert(form);
        }
    }

    /// By the standard action, or by the button of a dialog that has its own; false when there is none to press.
    static bool AcceptOnce(TfBFDSets& form)
    {
        form.ActAccept.Update();
        if (form.ActAccept.visible)
            return form.ActAccept.enabled && (Guarded([&] { form.ActAccept.Execute(); }), true);
        for (const QString caption : {"Zatwierdź", "OK", "Zapisz"})
            if (QAbstractButton* button = FindButton(form, caption);
                button && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        return false;
    }

    /// Accepts where the form allows it; a field that the form refuses gets its old value back, and the rest are
    /// saved and read back after the refresh.
    void Accept(TfBFDSets* form, std::vector<Typed> stored)
    {
        const QPointer<QWidget> alive = form;
        if (!alive)
            return;
        Guarded([&] { FlushFocusedEditor(form); });
        const std::size_t messagesAtStart = ShownMessages().size();
        bool saved = false;
        for (int attempt = 0; attempt < 12 && alive && !saved; ++attempt) {
            const std::size_t messagesBefore = ShownMessages().size();
            const bool ran = AcceptOnce(*form);
            if (!ran)
                return;
            Settle();
            Check("(accept)");
            if (!alive)
                return;
            // A question answered does not stop the save; a refusal keeps the changes pending.
            saved = !form->isVisible() || !form->IsModified();
            if (saved)
                break;
            QWidget* refused = form->window()->focusWidget();
            const auto it =
                std::find_if(stored.begin(), stored.end(), [&](const Typed& typed) { return typed.edit == refused; });
            // A question that was answered may have changed the data, and the next try may pass.
            if (it == stored.end() && ShownMessages().size() > messagesBefore)
                continue;
            if (it == stored.end()) {
                if (ShownMessages().size() == messagesBefore && !IsKnown(target_, "(accept)", text_->name))
                    ADD_FAILURE() << "activity " << target_ << ", text " << text_->name
                                  << ": the accept kept the changes and said nothing";
                return;
            }
            auto& control = dynamic_cast<DataControl&>(*refused);
            Guarded([&] { control.SetValue(it->before); });
            stored.erase(it);
        }
        // A question that the user answers may change other fields on purpose, as a postal code does the town.
        const auto& shown = ShownMessages();
        const bool asked = std::any_of(shown.begin() + messagesAtStart, shown.end(),
                                       [](const Message& message) { return message.buttons.size() > 1; });
        if (!saved || asked || !alive || !form->isVisible() || !form->HasRow())
            return;
        for (const Typed& typed : stored) {
            if (!typed.edit || FormOf(*typed.edit) != form || IsKnown(target_, typed.field, text_->name))
                continue;
            const Field* bound = dynamic_cast<DataControl&>(*typed.edit).GetField();
            if (bound && &bound->Owner() == &form->Master()) {
                EXPECT_EQ(bound->AsString().toStdString(), typed.expected.toStdString())
                    << "stored: activity " << target_ << ", field " << typed.field.toStdString() << ", text "
                    << text_->name;
            }
        }
    }

    /// The main window's search box, for a list that offers one.
    void Search(QWidget& window)
    {
        // Without a meta-object of its own a search box is found as the line it is.
        for (const QPointer<QLineEdit> line : window.findChildren<QLineEdit*>()) {
            const QPointer<SearchBox> box = dynamic_cast<SearchBox*>(line.data());
            if (!box || !box->isVisible())
                continue;
            const QString typed = text_->text.isEmpty() ? LongText(0) : text_->text;
            SCOPED_TRACE(QString("activity %1, search, text %2").arg(target_).arg(text_->name).toStdString());
            FocusControl(*box);
            for (const QChar character : typed)
                if (box)
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key(character.toUpper().unicode()), character, {});
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            Settle();
            Check("(search)");
        }
    }

    /// Types as a person does, and leaves the control; false when it could not be reached.
    bool Type(QWidget& edit, const QString& typed, bool filter)
    {
        const QPointer<QWidget> alive = &edit;
        FocusControl(edit);
        Settle();
        if (!alive || edit.window()->focusWidget() != &edit)
            return false;
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
        for (const QChar character : typed) {
            if (!alive || edit.window()->focusWidget() != &edit)
                break;
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(character.toUpper().unicode()), character, {});
        }
        Settle();
        if (!alive)
            return false;
        if (filter && edit.window()->focusWidget() == &edit)
            QTest::keyClick(&edit, Qt::Key_Return);
        else if (!Guarded([&] { LeaveFocusedEditor(edit.window()); }) && alive)
            Guarded([&] { dynamic_cast<DataControl&>(edit).Refresh(); });
        Settle();
        return alive;
    }

    void Check(const QString& field)
    {
        const std::vector<Message>& shown = ShownMessages();
        for (; seen_ < shown.size(); ++seen_)
            if (LooksLikeDatabaseError(shown[seen_].text))
                faults_.push_back(shown[seen_].text);
        for (const QString& fault : std::exchange(faults_, {}))
            if (!IsKnown(target_, field, text_->name))
                ADD_FAILURE() << "activity " << target_ << ", field " << field.toStdString() << ", text " << text_->name
                              << ": " << fault.simplified().toStdString();
    }

private:
    ErrorReporter previousReporter_;
    std::vector<QString> faults_;
    std::size_t seen_ = 0;
    const HostileText* text_ = nullptr;
    int target_ = 0;
    bool reachingTarget_ = false;
    bool working_ = false;
    bool dialogWorked_ = false;
    int dialogs_ = 0;
    bool inChooser_ = false;
    bool pressing_ = false;
    bool inButtonDialog_ = false;
};

TEST_P(EveryTextField, TakesHostileText)
{
    AllowMessage("", Answer::Yes);
    RunningShell shell(AllPackages());
    AllowDialogs([this](FormDriver& dialog) { Dialog(dialog); });
    for (const HostileText& hostile : kTexts)
        Try(shell, hostile);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryTextField, testing::ValuesIn(Ways()), WayName);

TEST(HostileText, ReachesEveryActivity)
{
    std::set<int> reached;
    for (const Way& way : Ways())
        reached.insert(way.back().activity);
    const Program program(AllPackages());
    for (const auto& [id, activity] : program.All())
        EXPECT_TRUE(reached.contains(id)) << id << " is neither offered nor listed as started in code.";
}

} // namespace
