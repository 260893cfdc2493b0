// The visit history on paper, as the history view shows it: its paragraphs under a running header.
#pragma once

#include "forms/reports/report_base.h"

class TrHistoriaWizyt : public TqrRapBaseClear {
public:
    /// `html` as the view holds it.
    TrHistoriaWizyt(QString header, QString html);

protected:
    void Build(report::Document& page) override;

private:
    QString header_;
    QString html_;
};
