// The dental chart of a visit on one A4 page: the institution's head, the patient, the version, and the chart as it
// is drawn on the screen.
#pragma once

#include "forms/reports/report_base.h"

#include <QImage>

class TDiagramZebRep : public TqrRapBase {
public:
    TDiagramZebRep(QString patient, QString pesel, QString version, QImage chart);

    /// Shows or prints it, as the settings say.
    static void PrintChart(const QString& patient, const QString& pesel, const QString& version, const QImage& chart);

    QString GetReportTitle() const override { return "Diagram zębowy pacjenta"; }

protected:
    void Build(report::Document& page) override;

private:
    QString patient_, pesel_, version_;
    QImage chart_;
};
