/*
 * Gives the export windows their common parts: the path and options, a panel built from an
 * exporter's filters, the report and the run through the pipeline. A derived window places these
 * elements, opens with IntActInitiateExecute and passes its entries to RunEntries, which calls
 * back through virtual hooks. Progress returns through ReportProgress, which sends texts to the
 * report and the rest to the status line and bar. The filter controls refer straight to the
 * filters, so these must outlive the panel or be followed by another ShowFilters.
 */
#include "payer_export/forms/export_window.h"

#include "core/message_box.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "dictionaries/controls/words.h"
#include "forms/reports/run_report.h"
#include "payer_export/logic/pipeline/export_settings.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "payer_import/logic/received_files.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "settlement/logic/payer_codes.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace ui;

namespace {

/// The option texts begin with a non-breaking space, as the installation's lists show them.
const QString kOptionTexts[] = {
    QString(QChar(160)) + "Szyfruj i kompresuj plik ",
    QString(QChar(160)) + "Kompresuj plik",
    QString(QChar(160)) + "Wyślij plik pocztą elektroniczną ",
    QString(QChar(160)) + "Walidacja XML i XSD eksportowanych pozycji",
};

/// Hands each change of the control to its filter, once it shows what the filter holds.
auto Bound(TExpFilter& filter)
{
    return [&filter](DataControl& control) {
        // The value is shown before the handler is attached, so the first display can't come back
        // as a change by the user.
        control.ShowValue(filter.GetValue());
        // A control that shows what the filter already holds, its default included, has changed nothing.
        control.onChange = [&filter, &control] {
            if (control.Value().AsString() != filter.GetValue().AsString())
                filter.ControlChanged(control.Value());
        };
    };
}

/// The control of one filter as its format describes it.
template <class Control>
Element Shown(Control control, TExpFilter& filter)
{
    // Settings that a kind of control lacks are left out at compile time by the requires tests, so
    // one function serves combos, dates, checks and texts alike.
    const FilterSpec& spec = filter.shown;
    control.With(Bound(filter));
    if constexpr (requires { control.Params(QString()); })
        if (spec.dictionaryParameter)
            control.Params(spec.dictionaryParameter());
    if constexpr (requires { control.Shows(fsKodNazwa); })
        if (spec.withCodes)
            control.Shows(fsKodNazwa).SortedBy(DictOrder::Code);
    if constexpr (std::is_same_v<Control, Text> || std::is_same_v<Control, ButtonText>)
        if (spec.maxLength > 0)
            control.With([length = spec.maxLength](TtvCustomEdit& edit) { edit.setMaxLength(length); });
    if (spec.disabled)
        control.EnabledWhen([] { return false; });
    return control;
}

/// A text that the button beside it fills from the item chosen in the filter's dictionary.
Element ChosenText(TExpFilter& filter)
{
    // The button's action is written before the control exists, so both share a cell that is
    // filled when the control is built.
    const auto edit = std::make_shared<TtvButtonEdit*>(nullptr);
    const auto choose = [&filter, edit] {
        const FilterSpec& spec = filter.shown;
        const DictParams parameters{spec.dictionaryParameter ? spec.dictionaryParameter() : QString()};
        const std::optional<TDictItem> item = Slu().ChooseItem(spec.dictionary, {}, parameters);
        // A dismissed dialog, or a format that gives no way to turn the item into text, yields an
        // empty text, and the field keeps what it had.
        const QString text = item && spec.chosen ? spec.chosen(*item) : QString();
        if (!text.isEmpty() && *edit) {
            (*edit)->ShowValue(text);
            // The filter is told directly, because the value was set by code and not typed.
            filter.ControlChanged(text);
        }
    };
    return Shown(ButtonText{{}, choose}.With([edit](TtvButtonEdit& built) { *edit = &built; }).Width(24), filter);
}

Element FilterControlOf(TExpFilter& filter)
{
    const FilterSpec& spec = filter.shown;
    switch (spec.control) {
    case FilterControl::Month:
        return Shown(Combo{{}, "QOLT&MIESIACE"}.AllowEmpty().Width(14), filter);
    case FilterControl::Check:
        return Shown(Check{filter.GetCaption()}, filter);
    case FilterControl::Date:
        return Shown(Date{}, filter);
    case FilterControl::Number:
        return Shown(Number{}.Width(10), filter);
    case FilterControl::Choice:
        // A choice without items of its own takes them from its dictionary, wider when codes are
        // shown beside the names.
        if (spec.choices.empty())
            return Shown(Combo{{}, spec.dictionary}.AllowEmpty().Width(spec.withCodes ? 48 : 24), filter);
        {
            // The items of its own are chosen by their index.
            ListItems items;
            // The filter holds the item's position as text, so reordering the choices of a format
            // would change what a stored value means.
            for (size_t i = 0; i < spec.choices.size(); ++i)
                items.emplace_back(QString::fromUtf8(spec.choices[i]), QString::number(i));
            int widest = 0;
            for (const auto& item : items)
                widest = std::max(widest, int(item.text.size()));
            // Four characters more than the longest item, kept between 14 and 60: a longest item
            // of 5 gives 14, one of 30 gives 34, one of 70 gives 60.
            return Shown(Choice{{}, items}.Width(std::clamp(widest + 4, 14, 60)), filter);
        }
    case FilterControl::Checks:
        return Shown(CheckCombo{{}, spec.dictionary}.Short().Width(24), filter);
    case FilterControl::Lookup:
        return Shown(Lookup{{}, spec.dictionary}.Width(40), filter);
    case FilterControl::Chosen:
        return ChosenText(filter);
    case FilterControl::Text:
    case FilterControl::None:
        break;
    }
    return Shown(Text{}.Width(24), filter);
}

// Filters marked None get no line. A check carries its caption itself and stands without a label;
// the others take the format's label or, failing that, the filter's caption.
Element FilterPanel(TExpFilters& filters)
{
    std::vector<FormLine> lines;
    for (const auto& filter : filters.Items()) {
        const FilterSpec& spec = filter->shown;
        if (spec.control == FilterControl::None)
            continue;
        if (spec.control == FilterControl::Check)
            lines.emplace_back(FilterControlOf(*filter));
        else
            lines.push_back({(spec.label ? QString::fromUtf8(spec.label) : filter->GetCaption()) + ":",
                             FilterControlOf(*filter)});
    }
    if (lines.empty())
        return Label{"Eksport nie ma parametrów."}.Muted();
    return Form{std::move(lines)};
}

} // namespace

QString ExportStamp()
{
    return Now().toString("yyyy-MM-dd hh:mm:ss");
}

// The callback goes through the virtual ReportProgress, so a derived window's handling applies. It
// holds this window's pointer and must not be used after the window is gone.
TProgressCallback TfRN_EksportBase::Progress()
{
    return [this](ProgressKind kind, const QString& text, int value) { ReportProgress(kind, text, value); };
}

void TfRN_EksportBase::IntActInitiateExecute()
{
    busy_ = false;
    QString folder = kExportFolder();
    // The slash marks the path as a folder for PathFolder: "/exports" would be read as a file in
    // "/", "/exports/" is the folder itself.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    SetPath(folder);
    options.compress = kCompressByDefault();
    options.encrypt = kEncryptByDefault();
    sendOffered_ = TPF_RozlNfz_FunDod::IsClFamilyBranch(GetDepartmentCode());
    // Whether sending is offered depends on the department and has to be known first, as a default
    // of sending must not switch on an option that the user can't reach.
    options.send = kSendByDefault() && sendOffered_;
    autoSaveReport_ = kAutoSaveReport();
    ShowOptions();
}

void TfRN_EksportBase::ShowOptions()
{
    // The order is that of kOptionTexts, checks_ and kMembers; a new option has to take the same
    // place in each of them, and the loop bounds grow with it.
    const bool values[] = {options.encrypt, options.compress, options.send, options.validate};
    for (int index = 0; index < 4; ++index)
        if (checks_[index])
            checks_[index]->ShowValue(values[index]);
}

// The checks write straight into `options` through member pointers, so a run reads the current
// ticks from there. During a run the checks and the path button are switched off.
Element TfRN_EksportBase::PathAndOptions(const QString& caption)
{
    Action& choose = AddAction("...", [this] { ChoosePath(); }).EnabledWhen([this] { return !busy_; });
    static constexpr bool Options::*kMembers[] = {&Options::encrypt, &Options::compress, &Options::send,
                                                  &Options::validate};
    const std::function<bool()> offered[] = {
        [this] { return !busy_ && encryptOffered_; },
        [this] { return !busy_ && compressOffered_; },
        [this] { return !busy_ && sendOffered_; },
        [this] { return !busy_; },
    };
    Elements checks;
    for (int index = 0; index < 4; ++index)
        checks.push_back(Check{kOptionTexts[index]}
                             .As(checks_[index])
                             .With([this, index](TtvCheckBox& box) {
                                 box.onChange = [this, index, &box] { options.*kMembers[index] = box.isChecked(); };
                             })
                             .EnabledWhen(offered[index]));
    return Column{
        Form{{caption, Row{Text{}.As(path_).Stretch(), Button{choose}}}},
        Column{std::move(checks)},
    };
}

Element TfRN_EksportBase::FilterRoom()
{
    return Embedded{}.As(filterRoom_).Stretch();
}

Element TfRN_EksportBase::StatusLines()
{
    return Column{
        Custom<QProgressBar>().As(progress_),
        Row{Label{"Status:"}, Label{[this] { return status_.toHtmlEscaped(); }}, Spacer{},
            Custom<QProgressBar>().As(backupBusy_).Width(12)},
    };
}

// The old panel goes first, even when null is passed, because its controls refer to filters that
// may be about to be replaced or already are.
void TfRN_EksportBase::ShowFilters(TExpFilters* filters)
{
    delete filterPanel_;
    filterPanel_ = nullptr;
    if (!filterRoom_ || !filters)
        return;
    // The layout is made at the first use and then kept, as a widget can have just one.
    if (!filterRoom_->layout())
        new QVBoxLayout(filterRoom_);
    // Building the controls makes them show their values; the lock covers that, so opening a panel
    // does not pass for an edit.
    filters->LockChanges();
    filterPanel_ = BuildPart(FilterPanel(*filters));
    filters->UnlockChanges();
    filterRoom_->layout()->addWidget(filterPanel_);
}

// Report texts go through AddReportLine, which a derived window may override to style them.
// Download progress is dropped, and pump_ runs after each kind, also when nothing was shown.
void TfRN_EksportBase::ReportProgress(ProgressKind kind, const QString& text, int value)
{
    switch (kind) {
    case ProgressKind::Error:
        AddReportLine("[Błąd] " + text);
        break;
    case ProgressKind::Warning:
        AddReportLine("[Ostrzeżenie] " + text);
        break;
    case ProgressKind::Information:
        AddReportLine("[Informacja] " + text);
        break;
    case ProgressKind::Plain:
        AddReportLine(text);
        break;
    case ProgressKind::Status:
        status_ = text;
        break;
    case ProgressKind::Percent:
        ++progressCount_;
        if (progress_ && progress_->value() != value)
            progress_->setValue(value);
        break;
    case ProgressKind::Download:
        break;
    }
    pump_();
}

ExportRunOptions TfRN_EksportBase::RunOptions() const
{
    return {.encrypt = options.encrypt, .compress = options.compress, .send = options.send,
            .validate = options.validate};
}

// The order matters: the mail import comes first when sending is on, then RunStarted, then the
// hooks are set, and Run comes last because it calls them.
ExportRun::End TfRN_EksportBase::RunEntries(std::vector<ExportEntry>& entries, ExportRunOptions run)
{
    ExportRun pipeline(run, Progress());
    // Lets StopRun reach the pipeline, which lives on this stack frame. It is declared after the
    // pipeline and so is undone before it, which leaves no pointer to a dead run.
    const ScopedValue<ExportRun*> running(run_, &pipeline);
    if (run.send) {
        // The payer's answers are read first, so that what they change is sent with this run.
        ReportProgress(ProgressKind::Information, ExportStamp() + " Import z poczty rozpoczęty.", 0);
        pipeline.ImportMail([this](std::function<void()>& cancel) {
            TRN_ReceivedFiles road;
            road.OnProgress = Progress();
            // Makes a stop during the import reach the object that does the importing.
            cancel = [&road] { road.Cancel(); };
            try {
                road.ImportFromMail();
            } catch (const Abort&) {
            }
            // The importer dies at the end of this function, so the cancel hook that refers to it
            // is replaced by one that does nothing.
            cancel = [] {};
        });
        if (!pipeline.StopRequested())
            ReportProgress(ProgressKind::Status, "Import z poczty zakończony.", 0);
        ReportProgress(ProgressKind::Plain, {}, 0);
    }
    RunStarted();
    pipeline.afterEntry = [this](const ExportEntry& entry) { EntryDone(entry); };
    pipeline.beforeMail = [this] { MailStarting(); };
    pipeline.beforeBackup = [this] {
        BackupStarting();
        if (backupBusy_)
            backupBusy_->setVisible(true);
    };
    pipeline.afterBackup = [this] {
        if (backupBusy_)
            backupBusy_->setVisible(false);
    };
    return pipeline.Run(entries);
}

// Asks the pipeline to stop and returns at once; the result reaches the caller of RunEntries as
// its End value. Without a run, only the status text changes.
void TfRN_EksportBase::StopRun()
{
    ReportProgress(ProgressKind::Status, "Przerywanie eksportu...", 0);
    if (run_)
        run_->Stop();
}

QString TfRN_EksportBase::Path() const
{
    return path_ ? path_->text() : QString();
}

void TfRN_EksportBase::SetPath(const QString& path)
{
    if (path_)
        path_->setText(path);
}

// "/exp/a.xml" gives "/exp/", "/exp/" stays as it is, and a bare "a.xml" gives "./".
QString TfRN_EksportBase::PathFolder() const
{
    const QString path = Path();
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return QFileInfo(path).path() + '/';
}

void TfRN_EksportBase::ChoosePath()
{
    const std::optional<QString> chosen = Outside<Desktop>::Get().ChooseFileToSave(
        {.caption = "Zapisz plik eksportu",
         .path = PathFolder(),
         .filters = textFile_ ? "Pliki TMP (*.tmp)" : "Pliki XML (*.xml)"});
    // A cancelled dialog or an empty name keeps the path already there.
    if (chosen && !chosen->isEmpty())
        SetPath(*chosen);
}

Element TfRN_EksportBase::ReportRoom()
{
    return Custom<ReportPane>().As(report_).Stretch();
}

bool TfRN_EksportBase::HasReport() const
{
    return report_ && !report_->IsEmpty();
}

void TfRN_EksportBase::AddReportLine(const QString& line)
{
    report_->AddLine(line);
    reportText_ += line + kCrLf;
}

// The pane and reportText_ are filled side by side, so they have to be emptied together.
void TfRN_EksportBase::ClearReport()
{
    report_->clear();
    reportText_.clear();
}

void TfRN_EksportBase::SaveReport(const QString& typeCode)
{
    // Taken before the saving starts, so the note on where the file went, which is added to the
    // report, is not part of the saved text.
    const QString text = report_->Text();
    // A report saying that there was nothing to export is not kept.
    if (text.contains("Brak zestawów świadczeń do eksportu"))
        return;
    const QString folder = kReportFolder();
    SaveRunReport(
        {.file = !folder.trimmed().isEmpty() && QDir(folder).exists() ? BuildExportReportFileName(folder, typeCode)
                                                                       : QString(),
         .text = text,
         .automatic = autoSaveReport_,
         .savedTo = "Raport z eksportu zapisano do pliku",
         .note = [this](const QString& line) { ReportProgress(ProgressKind::Information, line, 0); }});
}
