#include "platform/report/cups_printers.h"

#include "platform/report/export.h"
#include "platform/values/error.h"

#include <QScopeGuard>

#include <cups/cups.h>

namespace report {
namespace {

QString MediaName(Paper paper)
{
    if (Portrait(paper) == kA4)
        return "A4";
    if (Portrait(paper) == kA5)
        return "A5";
    return QString("Custom.%1x%2mm").arg(paper.width).arg(paper.height);
}

bool SendDocument(const char* printer, int job, const char* title, const QByteArray& pdf)
{
    return cupsStartDocument(CUPS_HTTP_DEFAULT, printer, job, title, CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
           cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), pdf.size()) == HTTP_STATUS_CONTINUE &&
           cupsFinishDocument(CUPS_HTTP_DEFAULT, printer) <= IPP_STATUS_OK_CONFLICTING;
}

} // namespace

QStringList CupsPrinters::Names()
{
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    QStringList names;
    for (int index = 0; index < count; ++index)
        names << QString::fromUtf8(destinations[index].name);
    cupsFreeDests(count, destinations);
    names.removeDuplicates();
    return names;
}

QString CupsPrinters::DefaultName()
{
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!destination)
        return {};
    const QString name = QString::fromUtf8(destination->name);
    cupsFreeDests(1, destination);
    return name;
}

void CupsPrinters::Submit(const Printout& printout, const PrinterSettings& settings)
{
    const QByteArray pdf = ToPdf(printout);
    cups_option_t* options = nullptr;
    int count = 0;
    const auto freeOptions = qScopeGuard([&] { cupsFreeOptions(count, options); });
    for (const auto& [name, value] : JobOptions(printout.paper, settings))
        count = cupsAddOption(qUtf8Printable(name), qUtf8Printable(value), count, &options);

    constexpr int kLongestTitle = 120; // a job's name has at most 255 bytes
    const QByteArray printer = settings.printer.toUtf8();
    const QByteArray title = printout.title.simplified().left(kLongestTitle).toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), count, options);
    if (job != 0 && SendDocument(printer.constData(), job, title.constData(), pdf))
        return;

    const QString reason = QString::fromUtf8(cupsLastErrorString());
    if (job != 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), job, 0);
    throw Error(QString("Drukowanie na drukarce %1 nie powiodło się.\n%2").arg(settings.printer, reason));
}

std::map<QString, QString> CupsPrinters::JobOptions(Paper paper, const PrinterSettings& settings)
{
    // Forms are printed onto official paper, so the page must not be fitted to the printable area.
    std::map<QString, QString> options{
        {"media", MediaName(paper)},
        {"print-scaling", "none"},
        {"copies", QString::number(std::max(settings.copies, 1))},
        {"multiple-document-handling", "separate-documents-collated-copies"},
    };
    for (const Tray& tray : Trays()) {
        if (tray.code == settings.tray)
            options["media"] += u',' + tray.mediaSource;
    }
    const char* const sides[] = {"", "one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    if (settings.duplex != Duplex::NotSet)
        options["sides"] = sides[int(settings.duplex)];
    return options;
}

} // namespace report
