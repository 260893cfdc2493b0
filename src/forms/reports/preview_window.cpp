/*
 * Holds the reports of one preview and lays each out when it is first needed. PagesOf is the only
 * way to the pages: the viewer, printing and saving all go through it and share the stored result.
 * Build makes the controls and shows the first report, so AddReport must have been called before.
 * Printing combines settings_, the copies field and the ranges chosen in a dialog, while saving
 * takes the shown report whole.
 */
#include "forms/reports/preview_window.h"

#include "core/message_box.h"
#include "forms/controls/words.h"
#include "forms/reports/page_viewer.h"
#include "forms/reports/print_range_dialog.h"
#include "forms/reports/printer_dialog.h"
#include "forms/reports/report_base.h"
#include "platform/files/files.h"
#include "platform/report/export.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/format.h"

#include <QFileInfo>

using namespace ui;
using report::Printout;

namespace {

constexpr int kLeastZoom = 25;
constexpr int kGreatestZoom = 800;

struct FileFormat {
    const char* name;
    const char* extension;
    QByteArray (*write)(const Printout&);
};

constexpr FileFormat kFileFormats[] = {
    {"Dokument PDF", "pdf", report::ToPdf},
    {"Dokument HTML", "html", [](const Printout& printout) { return report::ToHtml(printout).toUtf8(); }},
    {"Dokument tekstowy", "txt", [](const Printout& printout) { return report::ToText(printout).toUtf8(); }},
};

Printout OnlyPages(const Printout& printout, std::optional<TdlgRapPrint::Range> range)
{
    if (!range)
        return printout;
    // Ends beyond the last page are cut: of 5 pages, the range 3 to 9 gives pages 3 to 5, and 7 to
    // 9 gives none. The range must start at 1 or later and not be reversed, which the range dialog
    // checks before it closes with OK.
    const auto after = [&](int pages) { return printout.pages.begin() + std::min(pages, printout.PageCount()); };
    return {printout.title, printout.paper, {after(range->first - 1), after(range->last)}};
}

} // namespace

void TfBryRapPreview::AddReport(TqrRapBaseClear& report)
{
    reports_.push_back({&report, std::nullopt});
    // Later reports do not touch the settings, even if they name another printer.
    if (reports_.size() > 1)
        return;
    // A tray and a duplex mode mean something only for the printer that they were set for.
    const report::PrinterSettings configured = report.GetPrinterSettings();
    settings_ = configured.printer.isEmpty() ? report::PrinterSettings{.copies = configured.copies} : configured;
}

void TfBryRapPreview::Build()
{
    SetCaption("Podgląd wydruku");
    SetPreferredSize(1180, 1100);
    // The toolbar is made before the viewer, so viewer_ is still null at that time. Its actions
    // may use the viewer only when they are run, and the page label has to check for null.
    SetContent(Column{ToolBar(), Custom<PageViewer>().As(viewer_).Stretch()});
    // At least one report is needed here: with none, the lookup in PagesOf throws.
    ShowReport(0);
}

void TfBryRapPreview::FormShow()
{
    // With the focus on the pages, the arrow keys scroll at once instead of acting on a field of
    // the toolbar.
    viewer_->setFocus();
}

Element TfBryRapPreview::ToolBar()
{
    ListItems numbers;
    for (std::size_t number = 1; number <= reports_.size(); ++number)
        numbers.push_back(QString::number(number));

    Action& settings = AddAction("Ustawienia wydruku", [this] { ChoosePrinter(); }).Icon("configure");
    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print").Shortcut("Ctrl+P");
    Action& save = AddAction("Zapisz", [this] { SaveToFile(); }).Icon("document-save").Shortcut("Ctrl+S");
    Action& fit = AddAction("Powiększ automatycznie", [this] { zoom_->SetValue(PageViewer::kFitZoom); });
    const auto zoom = [this] {
        const int percent = zoom_->Value().AsInt();
        // A value below the least zoom, such as the 1 at the start of 150, is ignored rather than
        // raised to 25, while 900 is shown as 800.
        if (percent >= kLeastZoom)
            viewer_->SetZoom(std::min(percent, kGreatestZoom));
    };

    return Row{
        Button{settings}.IconOnly(),
        Button{print}.Primary(),
        Button{save},
        Spacer{},
        Navigator(),
        Spacer{},
        Number{}
            .Range(kLeastZoom, kGreatestZoom)
            .Spin(25)
            .Initial(PageViewer::kFitZoom)
            .OnChange(zoom)
            .Named("Powiększ")
            .Hint("Powiększ")
            .Width(7)
            .As(zoom_),
        Button{fit.Icon("zoom-fit-best")}.IconOnly(),
        "Raporty:",
        Choice{{}, numbers}
            .Initial("1")
            .Width(5)
            .As(reportNumber_)
            .OnChange([this] { ShowReport(reportNumber_->Value().AsInt() - 1); })
            .EnabledWhen([this] { return reports_.size() > 1; }),
        "Kopie:",
        Number{}.Range(1, 99).NotEmpty().Spin().Initial(settings_.copies).Width(6).As(copies_),
        Button{"Zamknij", ModalResult::Cancel},
    };
}

Element TfBryRapPreview::Navigator()
{
    const auto turn = [this](const char* caption, const char* icon, const char* keys, std::function<int()> target) {
        // The target is worked out anew at each check and each click. On page 1 "previous" leads
        // to 0 and "first" to the page already shown, so both are disabled; an empty printout
        // disables all four.
        const auto leadsElsewhere = [=, this] {
            return target() != viewer_->PageNumber() && target() >= 1 && target() <= viewer_->PageCount();
        };
        Action& action = AddAction(caption, [=, this] { viewer_->GoToPage(target()); });
        return Button{action.Icon(icon).Shortcut(keys).EnabledWhen(leadsElsewhere)}.IconOnly();
    };
    return Row{
        turn("Pierwsza", "go-first", "Home", [] { return 1; }),
        turn("Poprzednia", "go-previous", "", [this] { return viewer_->PageNumber() - 1; }),
        Label{[this] { return viewer_ ? Format("%d / %d", viewer_->PageNumber(), viewer_->PageCount()) : QString(); }}
            .Centered()
            .Width(9),
        turn("Następna", "go-next", "", [this] { return viewer_->PageNumber() + 1; }),
        turn("Ostatnia", "go-last", "End", [this] { return viewer_->PageCount(); }),
    };
}

const Printout& TfBryRapPreview::PagesOf(int index)
{
    Entry& entry = reports_.at(index);
    if (!entry.pages) {
        // The viewer keeps a pointer to this printout, so the entry must stay in place and its
        // pages must not be replaced while they are shown.
        entry.pages = entry.report->Prepare();
        // Reports are numbered from 1 here too: index 0 without a title becomes "Raport_1".
        if (entry.pages->title.isEmpty())
            entry.pages->title = Format("Raport_%d", index + 1);
    }
    return *entry.pages;
}

void TfBryRapPreview::ShowReport(int index)
{
    viewer_->Show(PagesOf(index));
    // Set last, so that if laying out the report throws, shown_ still names the report that the
    // viewer shows.
    shown_ = index;
}

void TfBryRapPreview::ChoosePrinter()
{
    PrinterDialog dialog(settings_);
    if (dialog.ShowModal() == ModalResult::Ok)
        settings_ = dialog.Chosen();
}

void TfBryRapPreview::Print()
{
    auto& printers = Outside<report::Printers>::Get();
    // The job is a copy: a default printer filled in below is not remembered, and the next
    // printing asks for the default again. The copies come from the toolbar, not from settings_.
    report::PrinterSettings job = settings_;
    job.copies = copies_->Value().AsInt();
    if (job.printer.isEmpty()) {
        job.printer = report::RequireDefaultPrinter();
    } else if (!printers.Names().contains(job.printer)) {
        return TMessageBox::Warning(Format("Drukarka: %s nie została znaleziona w systemie.\r"
                                           "Proszę sprawdzić ustawienia drukarki do raportów w Konfiguratorze.",
                                           job.printer));
    }

    TdlgRapPrint range(int(reports_.size()), job.printer);
    if (range.ShowModal() != ModalResult::Ok)
        return;
    bool printed = false;
    for (int number = range.Reports().first; number <= range.Reports().last; ++number) {
        // The page range applies to each report on its own. For pages 3 to 4 of two reports with 2
        // and 5 pages, the first gives nothing and is skipped, and the second sends two pages.
        // Reports not yet viewed are laid out here.
        const Printout chosen = OnlyPages(PagesOf(number - 1), range.Pages());
        if (!chosen.pages.empty()) {
            printers.Submit(chosen, job);
            printed = true;
        }
    }
    // The warning comes only when no report had a page in the range; a report skipped among others
    // goes unmentioned.
    if (!printed)
        TMessageBox::Warning("Wydruk nie ma stron z podanego zakresu.");
}

void TfBryRapPreview::SaveToFile()
{
    QStringList filters;
    for (const FileFormat& format : kFileFormats)
        filters << Format("%s (*.%s)", format.name, format.extension);
    // The filters are listed in the order of kFileFormats, so the index of the chosen filter is
    // also the index of the format.
    int filter = 0;
    auto path = Outside<Desktop>::Get().ChooseFileToSave({.filters = filters.join(";;"), .chosenFilter = &filter});
    if (!path)
        return;
    const FileFormat& format = kFileFormats[filter];
    // The filter decides what is written, not the name: "wynik" with the PDF filter becomes
    // "wynik.pdf", while a name that already has a suffix is left as it is.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += Format(".%s", format.extension);
    WriteFile(*path, format.write(Shown()));
    TMessageBox::Info("Zakończono export do pliku\r\n" + *path);
}
