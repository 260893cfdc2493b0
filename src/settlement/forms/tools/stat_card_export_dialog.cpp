/*
 * Collects the parameters of a statistical card export, runs it in the calling thread and shows
 * its progress. IntActInitiateExecute fills the inputs from settings and today's date, and Export
 * checks them before it hands them to ExportStatCard. While that call runs, its progress callback
 * processes pending events, so Stop and the close query execute nested inside Export. They meet
 * through running_ and stopping_: the first locks the dialog, the second asks the callback to end
 * the work. Compression, if ticked, follows a completed export.
 */
#include "settlement/forms/tools/stat_card_export_dialog.h"

#include "core/app_context.h"
#include "core/file_compression.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/clock.h"
#include "settlement/logic/tools/stat_card_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

namespace {

// Each setting is read by calling it, as in ReceiverRegon(). This dialog writes back the
// receiver's number alone; the folder and the compression switch are starting values that the user
// may override for one export.
constexpr TextSetting ReceiverRegon{"SYSTEM.REGON_ODB_EKSPORT_KART"};
constexpr TextSetting ExportFolder{"SYSTEM.NFZEXPIMP\\SCIEZKAEXP", "SX"};
constexpr Switch CompressExport{"SYSTEM.NFZEXPIMP\\KOMPRESUJ"};

// Puts the stage that failed above the text of the exception, so that the failure handlers in
// Export share one layout.
QString Details(const char* what, const std::exception& error)
{
    return QString(what) + "\r\nEksport zostanie przerwany.\r\r\r\nSzczegóły:\r\n" + ErrorText(error);
}

} // namespace

void TfRozlEksportKartyStat::Build()
{
    SetCaption("Eksport karty statystycznej do Centrum Zdrowia Publicznego");
    const Condition idle = [this] { return !running_; };
    // Disabled during a run because events are processed inside the export: a second F9 would
    // otherwise start another Export nested in the first.
    Action& exportAction = AddAction("Eksportuj (F9)", [this] { Export(); }).Shortcut("F9").EnabledWhen(idle);
    Action& stop = AddAction("Przerwij", [this] { Stop(); }).EnabledWhen([this] { return running_; });
    // The progress label reads the counters when it is drawn. It is empty until an export has
    // reported a total, shows for example "40 / 200" during the run, and keeps the last counts
    // afterwards because total_ stays above 0.
    SetContent(Column{
        Form{
            {"Ścieżka do pliku:", ButtonText{"plik", [this] { ChooseFile(); }}},
            {"Data sprawozdania:", Date{"data_sprawozdania"}},
            {"Okres:", Row{Combo{"okres", "QOLT&OKRES_EKSPORT"}.SortedBy(DictOrder::Code).OnChange([this] {
                               PeriodChanged();
                           }),
                           "Rok:", Number{"rok"}.Range(0, 9999).Width(6).OnChange([this] { PeriodChanged(); }),
                           "od", Date{"data_od"}.ReadOnly(), "do", Date{"data_do"}.ReadOnly()}},
            {"REGON nadawcy:", Text{"regon_nadawcy"}.MaxLength(20)},
            {"REGON odbiorcy:", Text{"regon_odbiorcy"}.MaxLength(20)},
            {"Księga główna:", Combo{"ksiega", "QOLT&KSIEGA^TYP"}.Params("GLO").AllowEmpty()},
            {"", Check{"kompresuj", "Kompresuj plik"}},
        }
            .Source(Inputs()),
        Row{"Postęp", Label{[this] { return running_ || total_ > 0 ? QString("%1 / %2").arg(written_).arg(total_) : QString(); }}
                          .Boxed()
                          .Stretch()},
    });
    SetButtons(Row{Spacer{}, Button{exportAction}.Default(), Button{stop},
                   Button{"Wyjście", ModalResult::Cancel}.EnabledWhen(idle).Cancels()});
    SetPreferredSize(620, 0);
}

void TfRozlEksportKartyStat::IntActInitiateExecute()
{
    Input("kompresuj") = CompressExport();
    folder_ = ExportFolder();
    // Without a configured folder the program's own directory is offered.
    if (folder_.isEmpty())
        folder_ = QCoreApplication::applicationDirPath();
    // The closing separator matters: Export takes a path that ends in one as a folder and makes up
    // the file name itself.
    if (!folder_.endsWith('/') && !folder_.endsWith('\\'))
        folder_ += '/';
    Input("plik") = folder_;
    // The sender's number comes from the institution row with id_inst -1. COALESCE turns a null
    // number into empty text, and an empty result leaves the input as it was.
    if (const QString regon = db::Scalar<QString>(R"sql(SELECT COALESCE(regon, '') FROM instytucja WHERE id_inst = -1)sql");
        !regon.isEmpty())
        Input("regon_nadawcy") = regon;
    if (const QString regon = ReceiverRegon(); !regon.isEmpty())
        Input("regon_odbiorcy") = regon;
    Input("data_sprawozdania") = Today();
    Input("rok") = Today().year();
    // The period code is the letter M and a month padded to two digits, so March gives "M03" and
    // November "M11".
    Input("okres") = QString("M%1").arg(Today().month(), 2, 10, QChar('0'));
    PeriodChanged();
}

// Derives the two read-only dates from the year and the period code. When they give no period both
// dates are cleared, so that the range of an earlier choice does not stay on the screen.
void TfRozlEksportKartyStat::PeriodChanged()
{
    const std::optional<StatCardPeriod> period = StatCardPeriodOf(Input("rok").AsInt(), Input("okres").AsString());
    Input("data_od") = period ? Variant(period->first) : Variant::Null();
    Input("data_do") = period ? Variant(period->last) : Variant::Null();
}

void TfRozlEksportKartyStat::ChooseFile()
{
    // A cancelled file dialog gives no value, and the path already entered is kept.
    if (const std::optional<QString> chosen = Outside<Desktop>::Get().ChooseFileToSave(
            {.path = Input("plik").AsString(), .filters = "Pliki XML (*.xml);;Wszystkie pliki (*)"}))
        Input("plik") = *chosen;
}

// Refuses to close during a run, since the export's callback still uses this object and Export has
// yet to return into it.
bool TfRozlEksportKartyStat::FormCloseQuery(ModalResult)
{
    return !running_;
}

// Raises a flag and nothing more; the export learns of it when the progress callback returns
// false. As this runs inside that callback, the writing waits while the question is open.
void TfRozlEksportKartyStat::Stop()
{
    if (TMessageBox::ConfirmWarning("Czy na pewno przerwać eksport danych?"))
        stopping_ = true;
}

void TfRozlEksportKartyStat::Export()
{
    // Stored ahead of the checks, so the receiver's number is remembered even if the export is
    // then refused or fails.
    ReceiverRegon.Save(Input("regon_odbiorcy").AsString());
    QString path = Input("plik").AsString().trimmed();
    Refuse(path.isEmpty(), "plik", "Brak ścieżki do pliku wyjściowego.");
    // A path ending in a separator must itself be an existing folder; otherwise the folder part is
    // tested. For "C:/eksport/karty.xml" that is "C:/eksport".
    Refuse(!QFileInfo(path.endsWith('/') || path.endsWith('\\') ? path : QFileInfo(path).path()).isDir(), "plik",
           "Nieprawidłowa ścieżka do pliku wyjściowego.");
    Require("data_sprawozdania", "Brak daty sprawozdania.");
    const QString code = Input("okres").AsString();
    Refuse(code.isEmpty(), "okres", "Brak okresu sprawozdawczego.");
    // The half-year code gets its own message here, ahead of the general test for a period that
    // cannot be worked out.
    Refuse(code == u"P", "okres", "Półroczny okres sprawozdawczy nie jest obsługiwany.");
    Refuse(Input("rok").IsBlank() || Input("rok").AsInt() == 0, "rok", "Brak roku sprawozdawczego.");
    const int year = Input("rok").AsInt();
    Refuse(year < 1900 || year > Today().year(), "rok", "Rok sprawozdawczy musi się zawierać między 1900 a rokiem bieżącym.");
    const QString sender = Input("regon_nadawcy").AsString().trimmed();
    const QString receiver = Input("regon_odbiorcy").AsString().trimmed();
    Refuse(sender.isEmpty(), "regon_nadawcy", "Brak numeru REGON nadawcy.");
    Refuse(receiver.isEmpty(), "regon_odbiorcy", "Brak numeru REGON odbiorcy.");
    const std::optional<StatCardPeriod> period = StatCardPeriodOf(year, code);
    // The period is dereferenced further down, which relies on Refuse not returning when its
    // condition holds.
    Refuse(!period, "okres", "Brak okresu sprawozdawczego.");
    // Only a folder was given, so the name is built from the report date. This comes before the
    // test for an existing file, which therefore covers generated names too.
    if (path.endsWith('/') || path.endsWith('\\'))
        path = StatCardFileName(path, Input("data_sprawozdania").AsDate());
    if (QFileInfo::exists(path) &&
        !TMessageBox::ConfirmWarning("Plik wyjściowy już istnieje - jego zwartość zostanie nadpisana.\r\n\r\nKontynuować?")) {
        Input("plik").FocusControl();
        return;
    }

    // Set after the last early return. From here the code has to reach the reset at the end, or
    // the dialog could be neither closed nor used for another export.
    running_ = true;
    stopping_ = false;
    written_ = total_ = 0;
    bool done = false;
    try {
        // An empty book choice is passed as nullopt, which keeps "no book chosen" apart from a
        // book code.
        ExportStatCard({.fileName = path,
                        .year = year,
                        .period = *period,
                        .senderRegon = sender,
                        .receiverRegon = receiver,
                        .book = Input("ksiega").AsString().isEmpty() ? std::nullopt
                                                                     : std::optional(Input("ksiega").AsString())},
                       [this](int written, int total) {
                           // The counters are copied first, then events are processed so that the
                           // label can be redrawn and a click on "Przerwij" handled. The flag is
                           // read last, so a stop confirmed during this very call takes effect at
                           // once.
                           written_ = written;
                           total_ = total;
                           QCoreApplication::processEvents();
                           return !stopping_;
                       });
        // Reached only if ExportStatCard returned normally; after an exception done stays false
        // and the file is not compressed.
        done = true;
        TMessageBox::Info("Eksport zakończony pomyślnie.");
    } catch (const db::DatabaseError& error) {
        TMessageBox::Error(Details("Wystąpił błąd w dostępie do bazy danych.", error));
    } catch (const StatCardFileError& error) {
        TMessageBox::Error(Details("Wystąpił błąd w czasie zapisu raportu.", error));
    } catch (const Abort&) {
        TMessageBox::Info("Eksport został przerwany.");
    } catch (const std::exception& error) {
        TMessageBox::Error(Details("Wystąpił nieznany błąd w czasie eksportu.", error));
    }
    // The checkbox decides, not the setting it was filled from. On success path is changed to the
    // archive in the same folder: a targetName of "karty.zip" beside "/eksport/karty.xml" gives
    // "/eksport/karty.zip". Any other status leaves path at the exported file and reports an
    // error, but the export itself stands.
    if (done && Input("kompresuj").AsBool()) {
        const TBZippit::Result packed = TBZippit::CompressFile(path, ".zip");
        if (packed.status == TBZippit::Status::Done)
            path = QFileInfo(path).dir().filePath(packed.targetName);
        else if (packed.status == TBZippit::Status::TargetExists)
            TMessageBox::Error("Błąd kompresowania pliku. Plik o podanej nazwie już istnieje: " + path);
        else
            TMessageBox::Error(QString("Błąd kompresowania pliku #%1").arg(static_cast<int>(packed.status)));
    }
    running_ = stopping_ = false;
    // Shows the file that was really used, including a generated name or the archive's name.
    Input("plik") = path;
}
