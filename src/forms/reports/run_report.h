// The report of a run of the exchange with the payer, an export's or an import's, saved as a text file: into the
// report folder of the settings, or where the user chooses.
#pragma once

#include <QString>

#include <functional>

/// The question before an existing file is replaced: the exchange's windows word it with a blank before the mark,
/// the spreadsheet imports without.
inline constexpr auto kReplaceReportQuestion = "Plik o podanej nazwie istnieje. Czy chcesz go zastąpić ?";
inline constexpr auto kReplaceSheetReportQuestion = "Plik o podanej nazwie istnieje. Czy chcesz go zastąpić?";

struct RunReportSaving {
    /// The file in the report folder; empty: the user chooses one.
    QString file;
    /// What the choice offers: the file's name and the kinds of file.
    QString offered;
    QString filters = "Pliki CSV (*.csv);;Wszystkie pliki (*)";
    QString text;
    QString replaceQuestion = kReplaceReportQuestion;
    /// A file that cannot be created is an error rather than a warning.
    bool failureIsError = false;
    /// Saved by itself at the run's end: what became of it goes into the run's report, not into a box.
    bool automatic = false;
    /// What an automatic saving tells before the file's name: "Raport z eksportu zapisano do pliku" or that of
    /// the import.
    QString savedTo;
    /// Adds a line to the run's report.
    std::function<void(const QString& line)> note;
};

void SaveRunReport(RunReportSaving saving);
