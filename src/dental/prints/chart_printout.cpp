/*
 * Lays out a one-page printout of a patient's dental chart: three labelled text lines, then the
 * chart image scaled to the page width.
 */
#include "dental/prints/chart_printout.h"

#include <cmath>

using namespace report;

namespace {

/// The width of the page between its margins.
constexpr double kPictureWidth = 200.0;

} // namespace

TDiagramZebRep::TDiagramZebRep(QString patient, QString pesel, QString version, QImage chart)
    : TqrRapBase("Diagram zębowy pacjenta"), patient_(std::move(patient)), pesel_(std::move(pesel)),
      version_(std::move(version)), chart_(std::move(chart))
{
}

void TDiagramZebRep::PrintChart(const QString& patient, const QString& pesel, const QString& version,
                                const QImage& chart)
{
    TDiagramZebRep(patient, pesel, version, chart).Execute();
}

void TDiagramZebRep::Build(Document& page)
{
    page.Band(6).Font(Tahoma(10)).Labelled({0, 0}, "Nawisko i Imię:", 45, patient_);
    page.Band(6).Font(Tahoma(10)).Labelled({0, 0}, "Pesel:", 45, pesel_);
    page.Band(8).Font(Tahoma(10)).Labelled({0, 0}, "Data i wersja diagramu:", 45, version_);
    // A chart without width would make the division below fail, so the page then ends after the
    // text lines.
    if (chart_.isNull() || chart_.width() == 0)
        return;
    // The chart keeps its proportions at the width of the page.
    const double height = std::round(chart_.height() * kPictureWidth / chart_.width());
    // A chart of 1000 by 500 pixels gives round(500 * 200 / 1000) = 100, so band and picture are
    // 100 high.
    page.Band(height).Picture({0, 0, kPictureWidth, height}, chart_);
}
