#include "dental/package.h"

#include "dental/forms/chart/stored_charts.h"
#include "dental/forms/dictionaries/activities.h"
#include "dental/logic/configuration_loading.h"
#include "office/logic/history/dental_chart_pictures.h"
#include "shell/program.h"

void TPF_Stomatologia(Program& program)
{
    program.Add(ChartDictionaryActivities());
    program.AtLogon([] { SetDentalChartPictures(DrawStoredCharts); });
    program.AtLogon(AttachGraphicsChooser);
    program.AtLogout([] {
        SetDentalChartPictures({});
        TStom_FunDod::InvalidateConfiguration();
    });
}
