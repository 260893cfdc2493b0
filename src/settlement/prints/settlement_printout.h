// What the numbered settlement printouts share: the printout's code at the head of every page and the page number,
// time of printing and program version at its foot.
#pragma once

#include "forms/reports/report_base.h"

class TqrRozlRapBase : public TqrRapBaseClear {
public:
    /// Landscape A4 unless the printout says otherwise.
    explicit TqrRozlRapBase(const QString& title, const report::PageSetup& setup = Landscape());

    void SetReportCode(const QString& code) { reportCode_ = code; }
    const QString& GetReportCode() const { return reportCode_; }
    void SetModuleVerInfo(const QString& text) { versionText_ = text; }

    static report::PageSetup Landscape();

protected:
    void BuildTop(report::Document& page) override;
    void BuildBottom(report::Document& page) override;

    QString reportCode_;
    QString versionText_;
};

namespace TRozlRapMain {

/// "Tavrel wersja 1.2.3.4".
QString GetProgramVersionText();

} // namespace TRozlRapMain
