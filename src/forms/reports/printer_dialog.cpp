/*
 * Lets the user pick a printer, a paper tray and a duplex mode, starting from the settings passed
 * in. Build fills the lists, with tray and duplex codes written as numbers, and Chosen turns the
 * picked values back into settings. It reads the controls, so it may be called only after Build.
 */
#include "forms/reports/printer_dialog.h"

#include "forms/controls/words.h"

using namespace ui;
using report::Duplex;

namespace {

constexpr auto kPrintersOwn = "Według ustawień drukarki";

QString Code(Duplex duplex)
{
    return QString::number(int(duplex));
}

} // namespace

void PrinterDialog::Build()
{
    auto& service = Outside<report::Printers>::Get();
    const QStringList names = service.Names();
    // A printer that is not among the installed ones, or none at all, is replaced by the default.
    const QString printer = names.contains(settings_.printer) ? settings_.printer : service.DefaultName();

    ListItems trays{{kPrintersOwn, "0"}};
    int tray = 0;
    for (const report::Tray& known : report::Trays()) {
        trays.emplace_back(known.name, QString::number(known.code));
        // The tray stays 0, the printer's own setting, unless the stored code is among the known
        // trays.
        tray = known.code == settings_.tray ? known.code : tray;
    }
    const ListItems modes{{kPrintersOwn, Code(Duplex::NotSet)},
                          {"Jednostronnie", Code(Duplex::Simplex)},
                          {"Dwustronnie, wzdłuż długiej krawędzi", Code(Duplex::LongEdge)},
                          {"Dwustronnie, wzdłuż krótkiej krawędzi", Code(Duplex::ShortEdge)}};

    SetCaption("Ustawienia wydruku");
    SetContent(Form{
        {"Drukarka:", Choice{{}, ListItems(names.begin(), names.end())}.Initial(printer).Width(38).As(printer_)},
        {"Podajnik:", Choice{{}, trays}.Initial(tray).Width(38).As(tray_)},
        {"Dupleks:", Choice{{}, modes}.Initial(Code(settings_.duplex)).Width(38).As(duplex_)},
    });
    SetButtons(OkCancel());
}

report::PrinterSettings PrinterDialog::Chosen() const
{
    // The copies are not asked for here and are passed on unchanged.
    return {printer_->Value().AsString(), tray_->Value().AsInt(), Duplex(duplex_->Value().AsInt()), settings_.copies};
}
