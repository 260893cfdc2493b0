/*
 * Shows a patient's visit history as an HTML report, either as a compact panel beside a visit or
 * as a window with its own period, order, section and staff filters. Opening the data leads to
 * Generate, which collects the settings, has THistoriaWizyt make the report and displays its first
 * part at once. The remaining parts wait in pendingParts_ and are added one by one through posted
 * calls, so a long report appears early. Whatever needs the whole text, such as printing, copying
 * all or Html(), must first call ShowAllParts.
 */
#include "office/forms/history/visit_history_view.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "office/logic/history/dental_chart_pictures.h"
#include "office/prints/visit_history.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/leaving.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextCursor>

#include <optional>
#include <utility>

using namespace ui;

namespace {

/// The compact panel of the visit form always shows these.
constexpr HistorySection kCompactSections[] = {
    HistorySection::PhysicalExamination, HistorySection::VisitData,       HistorySection::Procedures,
    HistorySection::Prescriptions,       HistorySection::Diagnoses,       HistorySection::Referrals,
    HistorySection::Interview,           HistorySection::Recommendations, HistorySection::SickNotes,
};

// Reads a comma-separated list: "3, 7,,12" gives 3, 7 and 12, as empty parts are skipped. A part
// that is not a number becomes 0.
std::vector<int> Numbers(const QString& list)
{
    std::vector<int> numbers;
    for (const QString& part : list.split(',', Qt::SkipEmptyParts))
        numbers.push_back(part.trimmed().toInt());
    return numbers;
}

} // namespace

void TfHistoriaWizyt::Build()
{
    SetCaption("Historia wizyt");
    Query(R"sql(SELECT id_pac, imiona, nazwisko, pesel FROM pacjent WHERE id_pac = :id)sql").Link("id", Key{0});
    dsMain.autoEdit = false;
    FollowsSelection({"pacjent/id_pac"});
    // Marks each changed record as already applied, since the patient's row is here only to be
    // read.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) { update.applied = true; };
    datamgrMain.onOpenData = [this] {
        // Beside a visit the patient's name is not shown, so only the report is read.
        if (!IsCompact())
            datamgrMain.DoOpenData();
        // In the full window the patient's row must be open by now, because Generate takes id_pac
        // from it; the compact panel takes the patient from its key.
        Generate();
    };
    // Must be created before SetContent, as Header() puts this action on a button through the
    // pointer.
    print_ = &AddAction("Drukuj", [this] { Print(); }).Icon("document-print").EnabledWhen([this] { return HasRow(); });

    // All sections start ticked, and the user's setting then changes only those that it names. The
    // compact panel ignores the setting.
    sections_.set();
    if (IsCompact()) {
        sections_.reset();
        for (const HistorySection section : kCompactSections)
            sections_.set(static_cast<int>(section));
    } else {
        ApplySectionSetting();
    }
    // The actions are made before the browser, which appears in SetContent; hence the tests of
    // browser_ in their conditions.
    Action& copy = AddAction("&Kopiuj", [this] { browser_->copy(); }).EnabledWhen([this] {
        return browser_ && browser_->textCursor().hasSelection();
    });
    Action& selectAll = AddAction("&Zaznacz wszystko", [this] {
                            // Without this, only the parts already displayed would be selected,
                            // and a copy would lack the rest.
                            ShowAllParts();
                            browser_->selectAll();
                        }).EnabledWhen([this] { return browser_ && !browser_->document()->isEmpty(); });
    SetContent(Column{IsCompact() ? Element() : Header(),
                      Custom<QTextBrowser>().As(browser_).ContextMenu({&copy, &selectAll}).Stretch()});
    // A click on a link must not make the browser load another page in place of the report.
    browser_->setOpenLinks(false);
    // The report is only read: the parts added to its end need no undo.
    browser_->setUndoRedoEnabled(false);
    if (IsCompact())
        browser_->setStyleSheet("QTextBrowser { background: #F1F3F9; }");
    else
        SetPreferredSize(1100, 700); // as a window of its own: room for the report, which says nothing of its size
}

Element TfHistoriaWizyt::Header()
{
    // The sections are ticked in a menu that stays open; the report is made again once it closes after a change.
    std::vector<Action*> menu;
    for (int index = 0; index < kHistorySectionCount; ++index)
        menu.push_back(&AddAction(kHistorySectionNames[index].caption, [this, index] {
                            sections_.flip(index);
                            sectionsChanged_ = true;
                        }).CheckedWhen([this, index] { return sections_.test(index); }));
    menu.push_back(nullptr);
    menu.push_back(&AddAction("Wybierz wszystkie ", [this] {
        sections_.set();
        sectionsChanged_ = true;
    }));
    menu.push_back(&AddAction("Usuń wybór ", [this] {
        sections_.reset();
        sectionsChanged_ = true;
    }));
    const auto closed = [this] {
        // The exchange clears the flag as it reads it, so closing the menu again without a change
        // does not make the report anew.
        if (std::exchange(sectionsChanged_, false))
            PostRefresh(Position::Reset);
    };

    const QString year = QString::number(AppCtxGeneral().GetWorkYear());
    // Enter in any of them makes the report again with what was typed.
    const auto enter = [this](QKeyEvent& key) {
        // Returning false leaves other keys to the editor.
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        // The editor still has the focus, so its text must be passed to the inputs before the
        // refresh reads them.
        FlushFocusedEditor(this);
        PostRefresh(Position::Reset);
        return true;
    };
    return Column{
        Row{"Okres od:", Date{"od"}.Source(Inputs()).OnKey(enter), "do:", Date{"do"}.Source(Inputs()).OnKey(enter),
            "Kolejność:",
            Radio{"kolejnosc", {{"od najstarszej do najnowszej", "1"}, {"od najnowszej do najstarszej", "0"}}}.Source(
                Inputs()),
            Spacer{}, Button{"Sekcje", menu}.Icon("view-filter").StickyMenu(closed), Button{ActRefresh},
            Button{*print_}.VisibleWhen(
                [] { return HasFlow() && Flow().CurrentActivity() && Flow().CurrentActivity()->id == 3006; })},
        Row{"Realizujący:", CheckCombo{"lekarze", "QOLT&UZYTK^PERS"}.Source(Inputs()).OnKey(enter).Stretch(),
            "Komórka org.:", CheckCombo{"komorki", "QOLT&JOS"}.Params(year).Source(Inputs()).OnKey(enter).Stretch()},
    };
}

void TfHistoriaWizyt::IntActInitiateExecute()
{
    // The compact panel has no header, so there are no inputs to fill.
    if (IsCompact())
        return;
    const bool ordered = TPF_SysAdmin_FunDod::IsVisitHistoryOrderSet();
    const int days = TPF_SysAdmin_FunDod::GetVisitHistoryPeriod();
    Input("kolejnosc") = ordered ? QString("1") : QString("0");
    // The period counts only when the order setting is off: with 30 days the report runs from 30
    // days ago to today. With the order set, or with 0 days, both dates stay as they are.
    if (!ordered && days > 0) {
        Input("od") = Today().addDays(-days);
        Input("do") = Today();
    }
}

void TfHistoriaWizyt::ApplySectionSetting()
{
    // The setting is a list of pairs such as "A=1^B=0", which ticks A and unticks B. Any value but
    // "1" unticks, unknown codes are passed over, and sections not named keep their state.
    const QString filter = TPF_SysAdmin_FunDod::GetVisitHistoryFilter();
    for (const QString& pair : filter.split('^', Qt::SkipEmptyParts)) {
        const QString code = pair.section('=', 0, 0).trimmed();
        const QString value = pair.section('=', 1).trimmed();
        for (int index = 0; index < kHistorySectionCount; ++index)
            if (code == kHistorySectionNames[index].code)
                sections_.set(index, value == "1");
    }
}

void TfHistoriaWizyt::Generate()
{
    // A call that arrives while a report is being made is dropped, so two runs never fill the same
    // browser and queue.
    if (generating_ || !browser_)
        return;
    generating_ = true;
    // Lowers the flag on every way out, including the early return and an exception; left raised,
    // it would block all later reports.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{generating_};
    // Parts left from the previous report would otherwise be added to the end of the new one.
    pendingParts_.clear();
    const int patient = IsCompact() ? GetKeyValue(0).AsInt() : Field("id_pac").AsInt();
    // No patient is chosen, so the old report is removed rather than left on view for nobody.
    if (patient == 0) {
        browser_->clear();
        return;
    }
    // Beside a visit the panel is small and quick; the whole history may take a moment.
    std::optional<ScopedProgress> progress;
    if (!IsCompact())
        progress.emplace("Generowanie raportu...");
    // The second key is passed only beside a visit; the full window gives 0.
    THistoriaWizyt history(patient, IsCompact() ? GetKeyValue(1).AsInt() : 0);
    history.sections = sections_;
    // These inputs belong to the header, so the compact panel leaves the report's own defaults.
    if (!IsCompact()) {
        history.dateFrom = Input("od").AsDate();
        history.dateTo = Input("do").AsDate();
        history.ascending = Input("kolejnosc") == "1";
        history.doctors = Numbers(Input("lekarze").AsString());
        history.cells = Input("komorki").AsString().split(',', Qt::SkipEmptyParts);
    }
    history.Generate();
    // The charts of this report are drawn afresh, each when it first comes into view.
    DrawDentalChartsInView(*browser_->document());
    std::vector<QString> parts = history.HtmlParts();
    browser_->setHtml(parts.front());
    // Of four parts, the first is set above and three are queued; each posted call adds one and
    // posts the next. There must be at least one part, as front() and begin() + 1 rely on it.
    pendingParts_.assign(std::make_move_iterator(parts.begin() + 1), std::make_move_iterator(parts.end()));
    if (!pendingParts_.empty())
        Post(&pendingParts_, [this] { ShowNextPart(); });
}

void TfHistoriaWizyt::ShowNextPart()
{
    // ShowAllParts or a new report may have emptied the queue after this call was posted.
    if (pendingParts_.empty() || !browser_)
        return;
    // A cursor of its own on the document, so the user's selection in the browser is not moved.
    QTextCursor end(browser_->document());
    end.movePosition(QTextCursor::End);
    end.insertHtml(pendingParts_.front());
    pendingParts_.pop_front();
    if (!pendingParts_.empty())
        Post(&pendingParts_, [this] { ShowNextPart(); });
}

// Adds all waiting parts at once. A posted call that comes later finds the queue empty and does
// nothing.
void TfHistoriaWizyt::ShowAllParts() const
{
    if (!browser_)
        return;
    QTextCursor end(browser_->document());
    for (; !pendingParts_.empty(); pendingParts_.pop_front()) {
        end.movePosition(QTextCursor::End);
        end.insertHtml(pendingParts_.front());
    }
}

QString TfHistoriaWizyt::Html() const
{
    // The text is taken from the browser, so parts still waiting would be missing from it.
    ShowAllParts();
    return browser_ ? browser_->toHtml() : QString();
}

void TfHistoriaWizyt::PrintFormat(int)
{
    // The format number is not used: there is one printout.
    Print();
}

void TfHistoriaWizyt::Print()
{
    // The printout is made from the browser's text, so the report must be complete before toHtml()
    // reads it.
    ShowAllParts();
    TrHistoriaWizyt(Format("Historia wizyt: %s %s (%s)", Field("nazwisko"), Field("imiona"), Field("pesel")),
                    browser_->toHtml())
        .Execute();
}
