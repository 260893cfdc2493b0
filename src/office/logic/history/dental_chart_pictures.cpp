#include "office/logic/history/dental_chart_pictures.h"

namespace {

DentalChartPictures& Hook()
{
    static DentalChartPictures pictures;
    return pictures;
}

} // namespace

void SetDentalChartPictures(DentalChartPictures pictures)
{
    Hook() = std::move(pictures);
}

const DentalChartPictures& GetDentalChartPictures()
{
    return Hook();
}
