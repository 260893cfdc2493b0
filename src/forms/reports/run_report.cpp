/*
 * Writes the text of a run's report as UTF-8, to the given path or to one the user picks.
 * Cancelling the choice or refusing the replacement ends the saving without a word. The outcome
 * goes to the note callback for an automatic saving, otherwise into a message box.
 */
#include "forms/reports/run_report.h"

#include "core/message_box.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/clock.h"

#include <QFile>

namespace {

QString Stamp()
{
    return Now().toString("yyyy-MM-dd hh:mm:ss");
}

} // namespace

void SaveRunReport(RunReportSaving saving)
{
    if (saving.file.isEmpty()) {
        const std::optional<QString> chosen = Outside<Desktop>::Get().ChooseFileToSave(
            {.caption = "Zapisz raport", .path = saving.offered, .filters = saving.filters});
        if (!chosen || chosen->isEmpty())
            return;
        saving.file = *chosen;
        // Only a file picked here is asked about; a path given by the caller is overwritten by
        // Truncate below.
        if (QFile::exists(saving.file)) {
            if (!TMessageBox::ConfirmWarning(saving.replaceQuestion, "Zapisz raport"))
                return;
            if (!QFile::remove(saving.file)) {
                TMessageBox::Warning("Wybrany plik nie może być zastąpiony. Proszę podać inną nazwę pliku.");
                return;
            }
        }
    }
    QFile out(saving.file);
    const QByteArray bytes = saving.text.toUtf8();
    // A partial write counts as a failure too. The size compared is that of the UTF-8 bytes, since
    // a letter such as "ż" takes two.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size()) {
        // An automatic saving must bring its note, as calling an empty std::function throws.
        if (saving.automatic)
            saving.note(Stamp() + " " + saving.savedTo + " \"" + saving.file + "\".");
        else
            TMessageBox::Info("Zapis raportu zakończony pomyślnie.", "Zapisz raport");
    } else if (saving.automatic) {
        saving.note(Stamp() + " Nie udało się utworzyć podanego pliku: \"" + saving.file +
                    "\" podczas automatycznego zapisu raportu. Proszę sprawdzic ustawienia zapisu raportu w "
                    "konfiguratorze.");
    } else {
        const QString failure = "Nie udało się utworzyć podanego pliku. Proszę podać inną nazwę pliku\\ścieżki.";
        if (saving.failureIsError)
            TMessageBox::Error(failure);
        else
            TMessageBox::Warning(failure);
    }
}
