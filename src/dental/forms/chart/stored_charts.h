// Stored charts drawn off screen: the pictures of the visit history, and the loading of a chart into a control.
#pragma once

#include <QImage>

#include <vector>

class TDiagramZebowy3;
struct DentalChartPictures;

/// Adds the elements and symbols of the stored charts to the control, as they were saved; two statements however
/// many charts and symbols. Symbols whose attribute is no longer in the configuration are left out.
void LoadStoredCharts(TDiagramZebowy3& chart, const std::vector<int>& charts);

/// One picture for each chart, in their order, drawn with the configuration loaded silently.
std::vector<QImage> DrawStoredCharts(const std::vector<int>& charts);

/// The pictures of stored charts as the visit history shows them.
DentalChartPictures StoredChartPictures();
