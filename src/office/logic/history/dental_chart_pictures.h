// The pictures of stored dental charts that the visit history shows. The charts are drawn by the dentistry module,
// whose package fills this hook at logon; without it the section stays empty.
#pragma once

#include <QImage>

#include <functional>
#include <vector>

/// One picture for each chart id, in their order.
using DentalChartPictures = std::function<std::vector<QImage>(const std::vector<int>& charts)>;

/// An empty function empties the hook.
void SetDentalChartPictures(DentalChartPictures pictures);
const DentalChartPictures& GetDentalChartPictures();
