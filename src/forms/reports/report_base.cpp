/*
 * Turns a report into a printout and sends it to the preview or the printer. Execute takes one of
 * those two ways; Print calls Prepare, which fills a new Document from top to bottom and lays it
 * out. Printer, tray and duplex are read from the settings for the report's kind when they are
 * asked for. TqrRapBase puts its stamp, title and page number around the same steps and leaves the
 * body to its descendants.
 */
#include "forms/reports/report_base.h"

#include "core/app_context.h"
#include "core/identifiers.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "forms/reports/preview_window.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace report;

namespace {

constexpr Switch IsPreviewOn{"ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", "USX", true};

QString PrinterSetting(const QString& key, PrinterKind kind)
{
    // Indexed by PrinterKind, so the order must follow the enum: A5 reads
    // "SYSTEM.DRUKARKA\RAPORTY_A5" for its printer. A new kind needs a suffix here, or the index
    // runs past the array.
    const char* const suffixes[] = {"", "_A5", "_REC"};
    return ReadSetting(key + suffixes[int(kind)], "USX");
}

Duplex StoredDuplex(int stored)
{
    constexpr Duplex kModes[] = {Duplex::Simplex, Duplex::LongEdge, Duplex::ShortEdge};
    // A stored 1 gives LongEdge, while 3 or -1 gives NotSet. An empty setting has already become 0
    // through toInt and so means Simplex.
    return stored >= 0 && stored < std::ssize(kModes) ? kModes[stored] : Duplex::NotSet;
}

} // namespace

TqrRapBaseClear::TqrRapBaseClear(const QString& title, const PageSetup& setup) : title_(title), setup_(setup) {}

void TqrRapBaseClear::Execute()
{
    if (PreviewEnabled())
        Preview();
    else
        Print();
}

void TqrRapBaseClear::Preview()
{
    TfBryRapPreview preview;
    preview.AddReport(*this);
    preview.ShowModal();
}

void TqrRapBaseClear::Print()
{
    const Printout printout = Prepare();
    report::Print(printout, GetPrinterSettings());
}

Printout TqrRapBaseClear::Prepare()
{
    // A new Document for each call keeps the bands of an earlier preview or printing out of this
    // one.
    Document page(setup_);
    BuildTop(page);
    Build(page);
    BuildBottom(page);
    return page.LayOut(GetReportTitle());
}

bool TqrRapBaseClear::PreviewEnabled()
{
    return IsPreviewOn();
}

PrinterKind TqrRapBaseClear::GetPrinterKind() const
{
    // Prescription is never the answer here; a report of that kind has to override this method.
    return Portrait(setup_.paper) == kA5 ? PrinterKind::A5 : PrinterKind::Normal;
}

PrinterSettings TqrRapBaseClear::GetPrinterSettings() const
{
    const PrinterKind kind = GetPrinterKind();
    return {
        .printer = PrinterSetting("SYSTEM.DRUKARKA\\RAPORTY", kind),
        .tray = PrinterSetting("SYSTEM.DRUKARKA_ZAS\\RAPORTY", kind).toInt(),
        .duplex = StoredDuplex(PrinterSetting("SYSTEM.DRUKARKA_DUPLEX\\RAPORTY", kind).toInt()),
        .copies = copies,
    };
}

void TqrRapBaseClear::BuildBottom(Document& page)
{
    if (versionLine_)
        page.Footer().Text({0, 0.6}, "Tavrel wersja " + AppCtxGeneral().GetAppVersion(4), *versionLine_ | kCentre);
}

TqrRapBase::TqrRapBase(const QString& title, Paper paper) : TqrRapBaseClear(title, {.paper = paper, .margins = 5}) {}

QStringList TqrRapBase::StampRows()
{
    const auto own = db::FirstRow(R"sql(
        SELECT nazwa, adr_ulica_nr, adr_kod_poczt, adr_miejsc, regon, ofic_tel FROM instytucja WHERE id_inst = -1)sql");
    if (!own)
        return {};
    const auto text = [&](const char* column) { return (*own)[column].AsString(); };
    const QString street = text("adr_ulica_nr");
    // "Polna 5" gets "ul." put before it, while "Ul. Polna 5" stays as it is.
    return {text("nazwa"),
            FormatPostalCode(text("adr_kod_poczt")) + " " + text("adr_miejsc") +
                (street.startsWith("ul.", Qt::CaseInsensitive) ? " " : " ul. ") + street,
            "REGON: " + text("regon"), "Tel.: " + text("ofic_tel")};
}

void TqrRapBase::BuildTop(Document& page)
{
    constexpr double kTimeWidth = 35;
    // The list may be empty: value(0) and mid(1) then yield empty text, and the time and title are
    // still printed.
    const QStringList stamp = StampRows();
    Band& head = page.Band().Padding(3);
    head.Wrapped({0, 0, page.Width() - kTimeWidth}, stamp.value(0), Arial(8) | kBold)
        .Wrapped(stamp.mid(1).join(u'\n'), Tahoma(8))
        .Text({}, Now(), Tahoma(10) | kRight);
    head.Wrapped({0, head.Bottom() + 3}, GetReportTitle(), Arial(14) | kBold | kCentre);
}

void TqrRapBase::BuildBottom(Document& page)
{
    page.Footer().PageNumber({0, 1}, "Strona: %1", Tahoma(10) | kRight);
    TqrRapBaseClear::BuildBottom(page);
}

QString DateGetText(QDate date)
{
    return FormatDate(date, "dd-mm-yyyy");
}
