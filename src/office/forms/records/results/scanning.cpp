/*
 * Scans pages from a chosen source and turns them into an attachment, stored as bytes in the
 * database or written to disk and linked. Scan checks the target, acquires the pages and passes
 * them to Save, which encodes them and then keeps the bytes or writes the file. The window closes
 * with Ok only if Save succeeds. ScanAttachment tells the two targets apart by whether the result
 * has content.
 */
#include "office/forms/records/results/scanning.h"

#include "core/message_box.h"
#include "forms/controls/words.h"
#include "platform/devices/scanner.h"
#include "platform/files/files.h"
#include "platform/files/image_files.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/format.h"

#include <QFile>

using namespace ui;

namespace {

struct FormatTraits {
    const char* extension;
    const char* suffix;
    const char* filters;
};

FormatTraits TraitsOf(ScanFormat format)
{
    switch (format) {
    case ScanFormat::Jpeg:
        return {"JPG", "jpg", "Pliki JPEG (*.jpg *.jpeg);;Wszystkie pliki (*)"};
    case ScanFormat::Tiff:
        return {"TIF", "tif", "Pliki TIFF (*.tif *.tiff);;Wszystkie pliki (*)"};
    // Leaves the switch for the return below, so that the function also returns something for a
    // value outside the enumeration.
    case ScanFormat::Pdf:
        break;
    }
    return {"PDF", "pdf", "Pliki PDF (*.pdf);;Wszystkie pliki (*)"};
}

/// Without touching what is there: a new file is made and removed again, an old one opened for writing.
bool CanWrite(const QString& path)
{
    QFile file(path);
    // Append opens the file without cutting it, where plain WriteOnly would empty it before a
    // single page was scanned.
    if (file.exists())
        return file.open(QIODevice::Append);
    // NewOnly fails if the file has appeared since the check above, so the remove below is meant
    // for a file made here.
    if (!file.open(QIODevice::NewOnly))
        return false;
    file.close();
    return file.remove();
}

} // namespace

std::optional<ScannedAttachment> TfSkanZalacznika::Execute()
{
    TfSkanZalacznika window;
    if (window.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    // Scan sets result_ before it closes the window with Ok, so there is a value here.
    return window.result_;
}

QString TfSkanZalacznika::FormatExtension(ScanFormat format)
{
    return TraitsOf(format).extension;
}

QString TfSkanZalacznika::WithExtension(const QString& path, ScanFormat format)
{
    const QString lower = path.toLower();
    switch (format) {
    case ScanFormat::Jpeg:
        return lower.endsWith(".jpg") || lower.endsWith(".jpeg") ? path : path + ".jpg";
    case ScanFormat::Pdf:
        return lower.endsWith(".pdf") ? path : path + ".pdf";
    case ScanFormat::Tiff:
        break;
    }
    return path;
}

void TfSkanZalacznika::Build()
{
    SetCaption("Skanuj załącznik");
    ListItems sources;
    for (const ScannerSource& source : scanner::ListSources())
        sources.push_back({source.label, source.name});
    // Decides only which target is ticked at first; the user can still choose the other.
    const bool inDatabase = TZalacznik::CopyContentToDb();

    Action& scan = AddAction("Skanuj", [this] { Scan(); }).Icon("scanner").EnabledWhen([this] {
        return (!source_->Value().IsNull() && !name_->text().trimmed().isEmpty()) ||
               !path_->text().trimmed().isEmpty();
    });
    Action& choose = AddAction("Wybierz plik", [this] { ChoosePath(); }).EnabledWhen([this] { return !InDatabase(); });

    SetContent(Form{
        {"Źródło:", Choice{{}, sources}.Initial(sources.empty() ? Variant{} : Variant(sources.front().value)).As(source_)},
        Check{"Zapisz załącznik bezpośrednio w bazie"}.InGroup(1).Initial(inDatabase).As(inDatabase_).OnChange([this] {
            // A path left over from the other target would by itself keep the scan action enabled,
            // even with no name given.
            path_->clear();
        }),
        {"Nazwa:", Text{}.MaxLength(250).EnabledWhen([this] { return InDatabase(); }).As(name_)},
        Check{"Zapisz załącznik na dysku"}.InGroup(1).Initial(!inDatabase).As(onDisk_).OnChange([this] {
            name_->clear();
        }),
        {"Ścieżka:", ButtonText{{}, [&choose] { choose.Execute(); }}
                         .EnabledWhen([this] { return !InDatabase(); })
                         .OnKey([&choose](QKeyEvent& key) {
                             if (key.key() != Qt::Key_F2)
                                 return false;
                             choose.Execute();
                             return true;
                         })
                         .With([](TtvButtonEdit& edit) { edit.setMaxLength(259); })
                         .As(path_)},
        {"Format:", Choice{{}, {{"JPEG", "0"}, {"TIFF", "1"}, {"PDF", "2"}}}.Initial("0").As(format_).OnChange([this] {
             // TIFF is saved without a quality, so the field shows 100 and is disabled. The 100
             // stays when the user goes back to JPEG or PDF, in place of the initial 90.
             if (Format() == ScanFormat::Tiff)
                 quality_->ShowValue(100);
         })},
        {"Jakość:", Number{}
                        .Range(0, 100)
                        .NotEmpty()
                        .Spin()
                        .Initial(90)
                        .Width(6)
                        .EnabledWhen([this] { return Format() != ScanFormat::Tiff; })
                        .As(quality_)},
    });
    SetButtons(Row{Spacer{}, Button{scan}.Primary().Default(), Button{"Wyjście", ModalResult::Cancel}.Cancels()});
}

void TfSkanZalacznika::FormShow()
{
    // The name is enabled for the database and the path for the disk, so the focus goes to the one
    // that can be typed in.
    if (name_->isEnabled())
        name_->setFocus();
    else
        path_->setFocus();
}

ScanFormat TfSkanZalacznika::Format() const
{
    // The values of the format choice are the numbers of the enumerators, "2" being Pdf, so a new
    // format needs the same number in both places.
    return ScanFormat(format_->Value().AsInt());
}

bool TfSkanZalacznika::InDatabase() const
{
    return inDatabase_->isChecked();
}

void TfSkanZalacznika::ChoosePath()
{
    const FormatTraits traits = TraitsOf(Format());
    // The extension is completed after the dialog, as the user may have typed a name without one.
    if (const auto path = Outside<Desktop>::Get().ChooseFileToSave(
            {.caption = "Zapisz załącznik", .path = path_->text(), .filters = traits.filters}))
        path_->setText(WithExtension(*path, Format()));
}

void TfSkanZalacznika::Scan()
{
    const ScanFormat format = Format();
    // A name for the database stays as typed apart from outer spaces. A path is completed first,
    // so that the file tested below is the one written later: /tmp/wynik becomes /tmp/wynik.jpg
    // for JPEG.
    QString text = InDatabase() ? name_->text().trimmed() : WithExtension(path_->text().trimmed(), format);
    if (!InDatabase()) {
        path_->setText(text);
        // Tried before scanning, so that a path that cannot be written does not cost the user the
        // scanned pages.
        if (!CanWrite(text)) {
            TMessageBox::Error("Nie można utworzyć pliku docelowego.");
            path_->selectAll();
            FocusControl(*path_);
            return;
        }
    }

    std::vector<QImage> pages;
    try {
        // A flatbed gives one page at a time; the user says whether another follows.
        pages = scanner::Acquire(source_->Value().AsString(), [format](int scanned) {
            // JPEG holds one page, so the first condition already ends the scan and no question is
            // asked; TIFF and PDF go on for as long as the user agrees.
            return format != ScanFormat::Jpeg &&
                   TMessageBox::Question(::Format("Zeskanowano stron: %d.\nCzy skanować następną stronę?", scanned));
        });
    } catch (const ScanStartFailure&) {
        TMessageBox::Error("Nie udało się rozpocząć skanowania załącznika.");
        return;
    } catch (const ScanFailure&) {
        TMessageBox::Error("W trakcie skanowania wystąpił błąd.");
        return;
    }
    // Without pages there is nothing to save or report; the window stays open for another try.
    if (pages.empty())
        return;
    // Set before Save, which reads the format and the path from it and adds the content. If Save
    // fails it is emptied again and the window stays open.
    result_ = ScannedAttachment{.format = format, .text = text};
    if (Save(pages))
        Close(ModalResult::Ok);
    else
        result_.reset();
}

bool TfSkanZalacznika::Save(const std::vector<QImage>& pages)
{
    const int quality = quality_->Value().AsInt();
    QByteArray bytes;
    switch (result_->format) {
    case ScanFormat::Jpeg:
        // Scan has turned back an empty list, so front is there.
        bytes = image_files::Jpeg(pages.front(), quality);
        break;
    case ScanFormat::Pdf:
        bytes = image_files::Pdf(pages, quality);
        break;
    case ScanFormat::Tiff:
        try {
            bytes = image_files::Tiff(pages);
        } catch (const Error& error) {
            TMessageBox::Error(error.Message());
            return false;
        }
        break;
    }
    if (InDatabase()) {
        // The limit applies to the bytes before ScanAttachment encodes them, and a scan of exactly
        // that size still passes. A file on disk has no such limit here.
        if (bytes.size() > TZalacznik::kMaxStoredBytes) {
            TMessageBox::Error(::Format("Rozmiar zeskanowanego obrazu przekracza %d MB.\r\nZmniejsz ustawienia jakości "
                                      "obrazu i spróbuj ponownie.",
                                      TZalacznik::kMaxStoredMegabytes));
            return false;
        }
        // Having content is what marks a stored scan; for a file on disk it stays unset.
        result_->content = bytes;
        return true;
    }
    try {
        WriteFile(result_->text, bytes);
    } catch (const Error& error) {
        TMessageBox::Error("Nie można zapisać pliku na dysk.\r\n\r\nSzczegóły błędu:\r\n" + error.Message());
        return false;
    }
    return true;
}

std::optional<Attachment> TZalacznik::ScanAttachment()
{
    const auto scan = TfSkanZalacznika::Execute();
    if (!scan)
        return std::nullopt;
    if (!scan->content)
        return LinkTo(scan->text);
    // The name is what the user typed and need not have an extension, so the kind is taken from
    // the chosen format.
    return Attachment{.name = scan->text,
                      .extension = TfSkanZalacznika::FormatExtension(scan->format),
                      .content = EncodeContent(*scan->content)};
}
