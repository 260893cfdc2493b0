// The pictures of stored dental charts that the visit history shows. The charts are drawn by the dentistry module,
// whose package fills this hook at logon; without it the section stays empty. The report names each chart by an
// address and gives its size, so that a document showing it draws a chart only when it comes into view.
#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>

#include <functional>
#include <vector>

class QTextDocument;

struct DentalChartPictures {
    /// One picture for each chart id, in their order.
    std::function<std::vector<QImage>(const std::vector<int>& charts)> draw;
    /// What every picture measures.
    QSize size;

    explicit operator bool() const { return static_cast<bool>(draw); }
};

/// An empty one empties the hook.
void SetDentalChartPictures(DentalChartPictures pictures);
const DentalChartPictures& GetDentalChartPictures();

/// The address by which the report names the picture of a chart.
QUrl DentalChartUrl(int chart);

/// Lets a document that shows the report draw the picture of a chart only when the chart comes into view, keeping the
/// few last drawn; called again, for the next report, it forgets them. Nothing is written to disk.
void DrawDentalChartsInView(QTextDocument& document);
