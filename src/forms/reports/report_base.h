// The bases of all printouts. A descendant holds what it was asked to print and writes its bands in Build.
#pragma once

#include "platform/report/document.h"
#include "platform/report/printer.h"

/// Each kind has its own printer, tray and duplex in the settings.
enum class PrinterKind { Normal, A5, Prescription };

/// A blank page with the program's version at its foot.
class TqrRapBaseClear {
public:
    explicit TqrRapBaseClear(const QString& title = {}, const report::PageSetup& setup = {});
    virtual ~TqrRapBaseClear() = default;

    /// Opens the preview, or prints at once where the settings have switched that off.
    void Execute();
    virtual void Preview();
    /// Without the preview. Raises when the printer refuses the job.
    void Print();
    /// Reads the data and lays them out afresh.
    report::Printout Prepare();

    static bool PreviewEnabled();

    /// Also names the print job.
    virtual QString GetReportTitle() const { return title_; }
    virtual PrinterKind GetPrinterKind() const;
    /// Those of the report's kind, with its copies.
    virtual report::PrinterSettings GetPrinterSettings() const;

    int copies = 1;

protected:
    virtual void Build(report::Document& page) = 0;
    /// Runs before Build; for a base class that gives its descendants a common head.
    virtual void BuildTop(report::Document&) {}
    /// Runs after Build, so that its footer is the lowest.
    virtual void BuildBottom(report::Document& page);

    QString title_;
    /// Read when Prepare starts.
    report::PageSetup setup_;
    /// None for a printout on official paper.
    std::optional<report::Style> versionLine_ = report::Tahoma(6);
};

/// Adds the institution's stamp, the time of printing, the title and the page number.
class TqrRapBase : public TqrRapBaseClear {
public:
    explicit TqrRapBase(const QString& title = {}, report::Paper paper = report::kA4);

    /// Name, address, REGON and telephone of the own institution; none when it has not been entered.
    static QStringList StampRows();

protected:
    void BuildTop(report::Document& page) override;
    void BuildBottom(report::Document& page) override;
};

/// For fields of dates: "31-12-2013".
QString DateGetText(QDate date);
