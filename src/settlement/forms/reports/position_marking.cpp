/*
 * Holds the marks of one plan position in memory while the user edits them and writes them back on
 * acceptance. The dataset behind the grid carries only position ids in display order; each cell
 * looks its id up in index_ and takes its text from marks_, the working copy. Marking, by hand or
 * automatic, changes marks_ and redraws, while every reading of the positions replaces it. The
 * sums are worked out from the figures read with the positions plus the difference between the
 * current and the read marks. ReadHeader has to run before the content is built and before
 * positions are loaded, because both use the period it finds.
 */
#include "settlement/forms/reports/position_marking.h"

#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/check_box.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "settlement/forms/reports/position_colours.h"
#include "settlement/logic/periods.h"
#include "settlement/logic/reports/report_functions.h"

#include <QLabel>

#include <utility>

using namespace ui;
using report_marking::Mark;

namespace {

/// Rounded to three places, then with two.
QString Shown(const Decimal& value)
{
    return FormatNumber(value.Rounded(3), ",0.00");
}

// A blank value gives an empty text, so a missing tariff can be told from a tariff of 0. Otherwise
// at most four decimals are shown, without trailing zeros: 1.5 stays 1.5.
QString Plain(const Variant& value)
{
    return value.IsBlank() ? QString() : FormatNumber(value.AsDecimal(), "0.####");
}

// Accept fills %d with the count that SaveMarks returns.
constexpr auto kNotStored = "Nie zapisano oznaczenia %d pozycji, zmienionych w międzyczasie przez innego użytkownika.";

} // namespace

QString TfROZLOznaczPozycje::GetFormTitle()
{
    return "Oznaczanie pozycji do sprawozdania z umowy nr " + GetKeyValue(1).AsString();
}

void TfROZLOznaczPozycje::Build()
{
    SetCaption("Oznaczanie pozycji do rozliczenia");
    // Returns the ids of the array parameter in the order they hold there. The ordinality column
    // carries that order, and without sorting by it the database would be free to return the rows
    // in another one. ShowInOrder supplies the parameter.
    Query(R"sql(
        SELECT u.id AS id_rozliczenia FROM unnest(CAST(:ids AS integer[])) WITH ORDINALITY AS u (id, n) ORDER BY u.n)sql");
    // Comes before the content because SumsTable puts periodText_ into a caption while it is being
    // built, and the preset of earlierMonths_ below needs schema_.
    ReadHeader();

    // Creates a check box and binds it to the given member. Some enabling rules refer to boxes
    // declared further down, such as all_, which is why they test the pointer before using it.
    const auto box = [](const char* caption, TtvCheckBox*& member) { return Check{caption}.As(member); };
    const auto notAll = [this] { return !all_ || !all_->isChecked(); };
    // Reading the positions again would lose the marks not yet stored.
    const auto unchanged = [this] { return !Changed(); };
    // Builds a column whose text comes from the mark behind the row, so a toggled mark shows after
    // a redraw without a new query. The text function is captured by value because it is called
    // long after Build has returned. An id that index_ does not know gives an empty cell.
    const auto cell = [this](const QString& field, int width, const QString& title,
                             std::function<QString(const Mark&)> text) {
        return GridColumn{field, width, title}.Text([this, text](const DataRow& row) {
            const auto found = index_.find(row["id_rozliczenia"].AsInt());
            return found == index_.end() ? QString() : text(marks_[*found]);
        });
    };
    // Without this right the two tariff columns are hidden; the rest of the grid stays the same.
    const bool tariffs = Rights().HasRight(Right::ViewJgpData);
    SetContent(Column{
        Label{[this] {
            // The label is rendered as markup, so the names read from the database are escaped
            // before they are placed between the tags.
            return Format("<b>%s %s</b>", EscapeMarkup(product_), EscapeMarkup(name_)) + "&nbsp;&nbsp;&nbsp;<b>" +
                   EscapeMarkup(TRozlRapFun::GetMonthName(GetKeyValue(2).AsInt(), GetKeyValue(0).AsInt(), true)) +
                   "</b>";
        }},
        // The boxes take the width of the longest schema's name, whichever product comes first.
        Row{Form{{"Wyróżnik:", Label{[this] { return EscapeMarkup(distinguisher_); }}.Boxed().Width(18)},
                 {"Schemat rozliczeniowy:", Label{[this] { return EscapeMarkup(schemaName_); }}.Boxed().Width(18)},
                 {"Okres rozliczeniowy:", Label{[this] { return EscapeMarkup(periodText_); }}.Boxed().Width(18)}},
            SumsTable(), Spacer{}},
        Group{"Oznaczaj",
              Row{Column{box("Korygujące", boxes_.correcting).EnabledWhen(notAll),
                         box("Ratujące życie", boxes_.lifeSaving).EnabledWhen(notAll),
                         box("Nagłe (tryb przyjęcia)", boxes_.emergency).EnabledWhen(notAll)},
                  Column{box("UE (koordynacja)", boxes_.eu).EnabledWhen([this, notAll] {
                             // Ticking "Ubezp. powszechne" disables this box and the one for the
                             // mayor's decision, on top of the general rule for "Wszystkie".
                             return notAll() && (!boxes_.ordinary || !boxes_.ordinary->isChecked());
                         }),
                         box("Decyzja wójta / burmistrza", boxes_.decision).EnabledWhen([this, notAll] {
                             return notAll() && (!boxes_.ordinary || !boxes_.ordinary->isChecked());
                         }),
                         box("Błędne", boxes_.wrong).EnabledWhen(notAll)},
                  Column{box("Ubezp. powszechne", boxes_.ordinary).EnabledWhen(notAll),
                         box("Wg uprawnień", boxes_.entitlement).EnabledWhen(notAll),
                         box("OC", boxes_.liability).EnabledWhen(notAll)},
                  Column{box("Inny odział NFZ", boxes_.otherBranch).EnabledWhen(notAll),
                         box("Wszystkie", all_).Hint("Wszystkie pozycje (bez uwzględniania limitu)"),
                         box("Do limitu narastająco", upToLimit_).EnabledWhen(notAll),
                         box("Do limitu personelu", staffLimit_).EnabledWhen([this, notAll] {
                             // Needs a chosen person and figures read for that person;
                             // LoadPositions leaves staffFigures_ empty when no numeric staff id
                             // is selected.
                             return notAll() && StaffChosen() && staffFigures_;
                         })},
                  Column{box("Pokaż nadwykonania z poprzednich miesięcy", earlierMonths_)
                             .EnabledWhen(unchanged)
                             .OnChange([this] { RefreshData(); }),
                         box("Pokaż korekty dodatnie", positiveCorrections_).EnabledWhen(unchanged).OnChange([this] {
                             RefreshData();
                         }),
                         Row{box("Pokaż tylko dla realizującego", onlyStaff_).EnabledWhen(unchanged).OnChange([this] {
                                 // LoadPositions takes the staff restriction from this box
                                 // together with the combo beside it, so a change of either reads
                                 // the positions again.
                                 RefreshData();
                             }),
                             Combo{{}, "QOLT&UZYTK^PERS"}
                                 .Width(24)
                                 .EnabledWhen(
                                     [this, unchanged] { return unchanged() && onlyStaff_ && onlyStaff_->isChecked(); })
                                 .OnChange([this] { RefreshData(); })
                                 .As(staff_)}},
                  Spacer{}}},
        Row{"Kolejność:",
            Choice{{},
                   {{"ratujące życie, data końca realizacji", "data"},
                    {"ratujące życie, nr PESEL pacjenta", "pesel"},
                    {"ratujące życie, nazwisko i imię pacjenta", "nazwisko"}}}
                .Initial("data")
                .Width(40)
                .OnChange([this] {
                    // Has to be set before the refresh, since datamgrMainOpenData checks it to
                    // decide whether to keep marks_. This is why the order can be changed while
                    // marks are unsaved, unlike the filter boxes above.
                    reorderOnly_ = true;
                    RefreshData();
                })
                .As(order_),
            Spacer{}},
        Grid{
            cell("Zazn", 7, "Rozlicz", [](const Mark& m) { return QString(m.marked ? "☑" : "☐"); }).Center(),
            cell("id", 10, "Identyfikator~świadczenia", [](const Mark& m) { return QString::number(m.id); }),
            cell("pesel", 12, "PESEL", [](const Mark& m) { return m.shown.pesel; }),
            cell("nazwisko", 26, "Nazwisko", [](const Mark& m) { return m.shown.name; }),
            cell("oddzial", 6, "Oddział~NFZ", [](const Mark& m) { return m.shown.branch; }),
            cell("kod_jedn", 15, "Świadczenie", [](const Mark& m) { return m.shown.service; }),
            cell("cena", 9, "Cena", [](const Mark& m) { return Plain(Variant(m.shown.price)); }).Right(),
            cell("jedn", 9, "Lb. wyk.~jedn. rozl.", [](const Mark& m) { return Plain(Variant(m.units)); }).Right(),
            cell("wartosc", 10, "Wartość", [](const Mark& m) { return FormatNumber(m.value, ",0.00"); }).Right(),
            cell("taryfa", 8, "Taryfa JGP", [](const Mark& m) { return Plain(m.shown.tariff); })
                .Right()
                .Hidden(!tariffs),
            cell("taryfa_dod", 8, "Taryfa dod.", [](const Mark& m) { return Plain(m.shown.extraTariff); })
                .Right()
                .Hidden(!tariffs),
            cell("data_od", 11, "Data od", [](const Mark& m) { return FormatDate(m.shown.from); }),
            cell("data_do", 11, "Data do", [](const Mark& m) { return FormatDate(m.shown.to); }),
            cell("podstawa", 22, "Podstawa realizacji", [](const Mark& m) { return m.shown.basis; }),
            cell("ratowanie", 8, "Ratowanie życia",
                 [](const Mark& m) { return QString(m.lifeSaving ? "Tak" : "Nie"); }),
            cell("status", 14, "Status~ potw.",
                 [](const Mark& m) { return Slu().GetItemName("QOLT&PS_STATUS_POTW", m.status); }),
            cell("oc", 5, "OC", [](const Mark& m) { return QString(m.liability ? "Tak" : ""); }),
        }
            .As(grid_)
            .Style([this](const DataRow& row) {
                // The first condition that holds decides the colour, so the order of the tests is
                // the priority. A position that is both correcting and life-saving takes the
                // colour of a correcting one, and the decision colour appears only when none of
                // the earlier conditions holds.
                const auto found = index_.find(row["id_rozliczenia"].AsInt());
                if (found == index_.end())
                    return CellStyle{};
                const Mark& m = marks_[*found];
                // A life-saving position shares the red of a deleted one.
                if (m.correcting)
                    return position_colours::kCorrectingRow;
                if (m.lifeSaving)
                    return position_colours::kDeletedRow;
                if (m.shown.peselUnknown)
                    return CellStyle{.text = QColor(0, 0, 128)};
                if (m.decision)
                    return CellStyle{.text = QColor(128, 0, 0)};
                return CellStyle{};
            })
            .WhenEmpty("Brak pozycji do oznaczenia.")
            .OnActivate([this] { ToggleCurrent(); })
            .OnKey([this](QKeyEvent& key) {
                // Space does the same as activating the row. ToggleCurrent itself checks whether
                // the report is open, as the grid accepts the key in either case.
                if (key.key() != Qt::Key_Space)
                    return false;
                ToggleCurrent();
                return true;
            }),
    });
    // Possible only after SetContent has bound the box. LoadPositions reads it to choose the first
    // month: ticked, as preset for PLNR, it starts at the first month of the period instead of the
    // report month.
    earlierMonths_->setChecked(schema_ == u"PLNR");
    AddAction("Oznacz pozycje", [this] { ActZaznaczExecute(); }).Tag(1).EnabledWhen([this] { return IsOpenReport(); });
    // Accepting and cancelling are offered only while at least one mark differs from what was
    // read.
    AddAction("Zatwierdź", [this] { Accept(); }).Tag(2).EnabledWhen([this] { return Changed(); });
    AddAction("Anuluj", [this] { Cancel(); }).Tag(3).EnabledWhen([this] { return Changed(); });
    ApplyFilter();
}

// Fills the captions and the period of the plan position. When the plan has no such row, the
// members keep their initial empty values.
void TfROZLOznaczPozycje::ReadHeader()
{
    // The period table is joined from the left, so a plan row is still found when no period of the
    // contract covers its month. The product dictionary is joined strictly, so a product missing
    // from it for that year gives no header at all.
    const auto header = db::FirstRow(R"sql(
        SELECT p.kod_prod, p.wyroznik, s.nazwa, p.okres_rozl, o.miesiac_od, o.miesiac_do, p.schemat_rozl
          FROM ps_plan_umow p
          JOIN ps_sl_prod_kontr s ON s.rok = p.umowa_rok AND s.kod_prod = p.kod_prod
          LEFT JOIN ps_umowy_okr_rozl o ON o.umowa_rok = p.umowa_rok AND o.umowa_nr = p.umowa_nr
                                       AND p.miesiac BETWEEN o.miesiac_od AND o.miesiac_do
         WHERE p.umowa_rok = :0 AND p.umowa_nr = :1 AND p.miesiac = :2 AND p.kod_pozycji = :3)sql",
                                     GetKeyValue(0), GetKeyValue(1), GetKeyValue(2), GetKeyValue(3));
    if (!header)
        return;
    product_ = (*header)["kod_prod"].AsString();
    name_ = (*header)["nazwa"].AsString();
    distinguisher_ = (*header)["wyroznik"].AsString();
    schema_ = (*header)["schemat_rozl"].AsString();
    schemaName_ = schema_.isEmpty() ? QString() : Slu().GetItemName("QOLT&PS_SCHEMAT_ROZL", schema_);
    // A period code on the plan row takes precedence; only without one are the months of the
    // contract's own period used.
    const QString period = (*header)["okres_rozl"].AsString();
    if (!period.isEmpty()) {
        period_ = period;
        periodText_ = Slu().GetItemName("QOLT&PS_OKRES_ROZL", period);
    } else {
        const int from = (*header)["miesiac_od"].AsInt();
        const int to = (*header)["miesiac_do"].AsInt();
        // Encodes the period as two month numbers, which the period functions receive in place of
        // a code. Months 4 to 6 give "4|6" and a text joining both month names with a dash; months
        // 5 to 5 give "5|5" and a single name.
        period_ = QString("%1|%2").arg(from).arg(to);
        periodText_ = from == to ? MonthName(from) : MonthName(from) + " - " + MonthName(to);
    }
}

// Reads marks, staff figures and plan figures afresh and drops every unsaved change. It uses the
// filter boxes without testing their pointers, so the content must have been built, and it needs
// period_ from ReadHeader.
void TfROZLOznaczPozycje::LoadPositions()
{
    const int year = GetKeyValue(0).AsInt();
    const QString contract = GetKeyValue(1).AsString();
    const int month = GetKeyValue(2).AsInt();
    // Keeps the start at January or later, even if the period function returns 0 or less.
    const int first = std::max(1, TRNFun::GetPeriodFirstMonth(period_, month));
    // Serves only the condition below. In the last month of a period, say month 6 with last 6, the
    // test 7 <= 6 fails, so the closed view is not used and neither query runs.
    const int last = TRNFun::GetPeriodLastMonth(period_, month);
    // Once later months are reported, a month inside its period shows what it has sent and confirmed.
    const bool closedView =
        !positiveCorrections_->isChecked() && month + 1 <= last &&
        db::Exists(R"sql(SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac > :2)sql",
                   year, contract, month) &&
        db::Exists(R"sql(
               SELECT 1 FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1 AND kod_pozycji = :2 AND miesiac > :3)sql",
                   year, contract, GetKeyValue(3), month);
    // Stays false when the restriction is off or the combo holds no number. The staff id is then
    // passed as 0, for which no staff figures are read either.
    bool number = false;
    const int staff = onlyStaff_->isChecked() ? staff_->Value().AsString().toInt(&number) : 0;
    report_marking::Selection selection{.fromMonth = earlierMonths_->isChecked() ? first : month,
                                        .staff = number ? staff : 0,
                                        .closedView = closedView};
    // The correction is passed on only for a report whose status is not "N"; for an open one the
    // selection keeps its default.
    if (!IsOpenReport())
        selection.correction = GetKeyValue(5).AsInt();
    // Replaces the whole vector, so the places held in index_ and any pointer got from Current are
    // out of date until ShowInOrder rebuilds the index at the end.
    marks_ = report_marking::ReadMarks(year, contract, month, GetKeyValue(3).AsString(), selection,
                                       GetDepartmentCode().trimmed());
    staffFigures_ = selection.staff > 0 ? report_marking::ReadStaffFigures(year, contract, month,
                                                                           GetKeyValue(3).AsString(), selection.staff)
                                        : std::nullopt;
    // With no figures the box is disabled and the user could not untick it, while a ticked box
    // would keep the staff row of the sums visible.
    if (!staffFigures_ && staffLimit_)
        staffLimit_->setChecked(false);
    // Cleared first, so that a plan position absent from the figures shows default values rather
    // than those of the previous reading.
    limit_ = stored_ = {};
    for (const report_marking::PlanFigures& plan : report_marking::ReadFigures(year, contract, month))
        if (plan.position == GetKeyValue(3).AsString()) {
            limit_ = plan.limit;
            stored_ = plan.realised;
        }
    ShowInOrder();
}

// Sorts places in marks_ instead of the marks themselves, so automatic marking receives them in
// the order they were read, whichever order is displayed. For example, by surname, marks read as
// Kowal (life-saving), Nowak, Adamska give the places 2, 1, 0: Adamska, Nowak, Kowal.
void TfROZLOznaczPozycje::ShowInOrder()
{
    // The display order: life-saving last, then the chosen column.
    const QString by = order_->Value().AsString();
    std::vector<size_t> shown(marks_.size());
    for (size_t at = 0; at < shown.size(); ++at)
        shown[at] = at;
    // The stable sort leaves positions with equal keys in the order they were read, so the list
    // does not shuffle between refreshes of the same data.
    std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
        const Mark& x = marks_[a];
        const Mark& y = marks_[b];
        if (x.lifeSaving != y.lifeSaving)
            return !x.lifeSaving;
        if (by == u"pesel")
            return x.shown.pesel < y.shown.pesel;
        if (by == u"nazwisko")
            return x.shown.name.localeAwareCompare(y.shown.name) < 0;
        return x.shown.from < y.shown.from;
    });
    // Maps each id to its place in marks_, not to its row in the grid. Ids have to be unique
    // there, because inserting a repeated one would replace the earlier place.
    index_.clear();
    QList<int> ids;
    for (size_t at : shown) {
        index_.insert(marks_[at].id, at);
        ids << marks_[at].id;
    }
    Variant::List list;
    for (int id : ids)
        list.push_back(id);
    // Hands the order to the query; it takes effect when the dataset is opened next.
    dsetMain.SetParam("ids", Variant(list));
}

// Reading the flag also clears it, so a change of order skips the loading once and the next
// refresh reads the positions again.
void TfROZLOznaczPozycje::datamgrMainOpenData()
{
    // Another order shows the same positions, with the marks not yet stored.
    if (std::exchange(reorderOnly_, false))
        ShowInOrder();
    else
        LoadPositions();
    // Opening comes last because both branches above set the id list that the query runs with.
    TfABFDSetsBrw::datamgrMainOpenData();
}

// The pointer leads into marks_ and is good only until the positions are read again. The result is
// null when the grid has no current row or its id is not in the index.
Mark* TfROZLOznaczPozycje::Current()
{
    if (!HasRow())
        return nullptr;
    const auto found = index_.find(Field("id_rozliczenia").AsInt());
    return found == index_.end() ? nullptr : &marks_[*found];
}

// Reached from the grid by activation and by the space key, neither of which depends on the report
// status, so a report that is not open is turned away here.
void TfROZLOznaczPozycje::ToggleCurrent()
{
    Mark* mark = Current();
    if (!mark || !IsOpenReport())
        return;
    report_marking::ChangeMark(*mark, !mark->marked);
    // A redraw is enough because the cells read marks_. A refresh would load the positions again
    // and lose the change just made.
    grid_->Redraw();
}

report_marking::Categories TfROZLOznaczPozycje::Ticked() const
{
    return boxes_.Ticked(true);
}

void TfROZLOznaczPozycje::ActZaznaczExecute()
{
    if (!IsOpenReport())
        return;
    // The limit of the schema: the month alone under the monthly limit, else the period up to the month.
    const report_marking::Realised realised = Realised();
    // Without a schema a default limit is passed instead of the plan's.
    const Decimal limit = schema_.isEmpty() ? Decimal() : limit_.cumulativeValue;
    report_marking::MarkOptions options{.all = all_->isChecked(), .upToLimit = upToLimit_->isChecked()};
    // The second test protects the access to the optional figures: a ticked box without figures
    // adds no staff limit.
    if (staffLimit_->isChecked() && staffFigures_) {
        options.staffLimit = staffFigures_->limit;
        // Unsaved changes count towards the person's limit as well. They come from marks_, which
        // was read with the same staff selection.
        options.staffRealised = staffFigures_->realised.value + Pending().value;
    }
    // Changes marks_ in place. The realised value passed in already includes marks changed by
    // hand, so these use up the limit before anything is marked automatically.
    report_marking::MarkUpToLimit(marks_, schema_, limit, realised.cumulativeValue, Ticked(), options);
    grid_->Redraw();
}

// Sums the changes against the marks as read: newly marking a position worth 120 and unmarking one
// worth 50 gives 70. Positions with the liability flag are left out, so toggling them moves no
// sum, though Changed still reports them.
report_marking::Sum TfROZLOznaczPozycje::Pending() const
{
    report_marking::Sum pending;
    for (const Mark& mark : marks_)
        if (mark.marked != mark.wasMarked && !mark.liability) {
            pending.qty += mark.marked ? mark.units : -mark.units;
            pending.value += mark.marked ? mark.value : -mark.value;
        }
    return pending;
}

// Adds the same pending amounts to the month, cumulative and period figures. It works on a copy,
// because adding to stored_ itself would count the pending changes again at each call.
report_marking::Realised TfROZLOznaczPozycje::Realised() const
{
    const report_marking::Sum pending = Pending();
    report_marking::Realised now = stored_;
    for (Decimal* figure : {&now.monthQty, &now.cumulativeQty, &now.periodQty})
        *figure += pending.qty;
    for (Decimal* figure : {&now.monthValue, &now.cumulativeValue, &now.periodValue})
        *figure += pending.value;
    return now;
}

bool TfROZLOznaczPozycje::StaffChosen() const
{
    // The pointers are tested because the staff limit box, whose enabling rule calls this, is
    // declared in Build before the two controls read here.
    return onlyStaff_ && onlyStaff_->isChecked() && staff_ && !staff_->Value().IsBlank();
}

// Builds labels from functions rather than fixed texts, so the figures are worked out from the
// current marks whenever a label asks for its text. Limits and realised sums share one type, which
// lets a single pointer to member select the matching figure in both.
Element TfROZLOznaczPozycje::SumsTable()
{
    using Figure = Decimal report_marking::Realised::*;
    const auto rightAligned = [](QLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); };
    const auto number = [&](std::function<QString()> text) {
        return Label{std::move(text)}.Width(11).With(rightAligned);
    };
    const auto line = [&](const QString& caption, Figure qty, Figure value) {
        const auto limit = [this](Figure f) { return [this, f] { return Shown(limit_.*f); }; };
        const auto done = [this](Figure f) { return [this, f] { return Shown(Realised().*f); }; };
        const auto difference = [this](Figure f) {
            return [this, f] {
                // With a limit of 1000, 900 stored and 150 pending, realised is 1050 and the
                // difference is shown as -50 in red.
                const Decimal realised = Realised().*f;
                const QString text = Shown((limit_.*f).Rounded(3) - realised.Rounded(3));
                // The colour compares the unrounded figures, while the text is built from rounded
                // ones. A limit of 100 against 100.0001 realised therefore shows a zero difference
                // in red.
                return realised > limit_.*f ? QString("<font color=\"red\">%1</font>").arg(text) : text;
            };
        };
        // The widths have to agree with the two heading rows below: 40 for the caption and six
        // times 11 for the figures, with each title spanning 22.
        return Row{Label{caption}.Width(40), number(limit(qty)),      number(limit(value)),     number(done(qty)),
                   number(done(value)),      number(difference(qty)), number(difference(value))};
    };
    // Each title stands centred over its two columns of figures.
    const auto title = [](const char* text) { return Label{QString("<b>%1</b>").arg(text)}.Width(22).Centered(); };
    const auto small = [&](const char* text) { return Label{text}.Width(11).With(rightAligned); };
    return Column{
        Row{Label{""}.Width(40), title("Limit"), title("Realizacja"), title("Różnica")},
        Row{Label{""}.Width(40), small("Ilościowo"), small("Wartościowo"), small("Ilościowo"), small("Wartościowo"),
            small("Ilościowo"), small("Wartościowo")},
        line("Miesięcznie w okresie sprawozdawczym:", &report_marking::Realised::monthQty,
             &report_marking::Realised::monthValue),
        line("Narastająco do miesiąca rozliczeniowego:", &report_marking::Realised::cumulativeQty,
             &report_marking::Realised::cumulativeValue),
        line("W okresie rozliczeniowym\n(" + periodText_.toLower() + "): ", &report_marking::Realised::periodQty,
             &report_marking::Realised::periodValue),
        Row{Label{"Dla wybranego personelu:"}.Width(40),
            number([this] { return staffFigures_ ? Plain(Variant(staffFigures_->limit.qty)) : QString(); }),
            number([this] { return staffFigures_ ? Plain(Variant(staffFigures_->limit.value)) : QString(); }),
            number([this] {
                return staffFigures_ ? Plain(Variant(staffFigures_->realised.qty + Pending().qty)) : QString();
            }),
            number([this] {
                return staffFigures_ ? Plain(Variant(staffFigures_->realised.value + Pending().value)) : QString();
            }),
            number([this] {
                // What is left of the person's limit once unsaved changes are counted: a limit of
                // 40 with 30 realised and 5 pending leaves 5. Unlike the rows above, an overrun
                // shows as a plain negative number without colour.
                return staffFigures_
                           ? Plain(Variant(staffFigures_->limit.qty - staffFigures_->realised.qty - Pending().qty))
                           : QString();
            }),
            number([this] {
                return staffFigures_ ? Plain(Variant(staffFigures_->limit.value - staffFigures_->realised.value -
                                                     Pending().value))
                                     : QString();
            })}
            .VisibleWhen([this] { return staffLimit_ && staffLimit_->isChecked(); }),
    };
}

// Compares with the marks as read, so a mark that is back at its first state no longer counts as a
// change. The result controls accepting, cancelling and whether the filter boxes may be used.
bool TfROZLOznaczPozycje::Changed() const
{
    return std::any_of(marks_.begin(), marks_.end(), [](const Mark& mark) { return mark.marked != mark.wasMarked; });
}

void TfROZLOznaczPozycje::Accept()
{
    // The count has to be kept before the refresh, which replaces marks_. The refresh runs whether
    // or not all marks were stored, so by the time the warning appears the list has been read
    // again.
    const int notStored = report_marking::SaveMarks(marks_, GetKeyValue(0).AsInt(), GetKeyValue(2).AsInt());
    RefreshData();
    if (notStored > 0)
        TMessageBox::Warning(Format(kNotStored, notStored));
}

void TfROZLOznaczPozycje::Cancel()
{
    // There is no undo of single marks. The refresh reaches LoadPositions, since reorderOnly_ is
    // set only by a change of order, and the marks come back as stored.
    RefreshData();
}
