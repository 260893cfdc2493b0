/*
 * Lists the statistics of one queue, newest first, and opens one of them on activation. The query
 * is linked to the queue key, and the filter narrows it by reporting date, modification date or
 * lack of an export number. Activating a row runs the statistic activity, which
 * IsActivityCallEnabled allows only while a row exists.
 */
#include "scheduling/forms/queues/statistics_list.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/queues/statistics_values.h"

using namespace ui;

void TfKol_PrzegladStatystyk_aux::Build()
{
    SetCaption("Przegląd statystyk");
    // To SQL the WHERE_COND mark is a comment that runs to the end of the line, so ORDER BY must
    // stay on the next line or it would be swallowed.
    Query(R"sql(SELECT * FROM kolejka_stat WHERE id_kolejki = :kolejka --WHERE_COND
                 ORDER BY dt_oceny DESC)sql")
        .Link("kolejka", Key{0});
    FollowsSelection({"kolejka/id_kolejki"});
    Selects({"kolejka_stat/id_stat", "kolejka/id_kolejki"});

    // dt_modyf carries a time of day, so its upper limit is the start of the following day: with
    // 31 March entered, a row changed on 31 March at 17:30 is kept.
    SetFilter(Fields{
        {"Data sprawozdawcza od - do:", Row{Date{"dt_oceny__GE"}, Date{"dt_oceny__LE"}}},
        {"Data modyfikacji od - do:",
         Row{Date{"dt_modyf__GE"}, Date{"zmiana_do"}.Where("dt_modyf < CAST('#zmiana_do#' AS date) + 1")}},
        Check{"tylko_nowe", "Tylko nowe pozycje"}.Where("nr_generacji IS NULL"),
    });
    // The lb_oczek_od columns are only displayed; StatisticsColumns does not include them, so
    // proposing values leaves them as they are.
    SetContent(Grid{
        {"dt_oceny", 13, "Data~sprawozdawcza"},
        {"lb_oczek_pil", 14, "Liczba oczek.~dla przypadków~pilnych"},
        {"lb_oczek_od_pil", 17, "Liczba oczek.~dla przyp. pilnych~od 1 stycznia 2007"},
        {"sz_sr_czas_ocz_pil", 16, "Szac. czas oczek.~dla przypadków~pilnych"},
        {"rz_sr_czas_ocz_pil", 16, "Rzecz. czas oczek.~dla przypadków~pilnych"},
        {"lb_oczek_sta", 14, "Liczba oczek.~dla przypadków~stabilnych"},
        {"lb_oczek_od_sta", 17, "Liczba oczek.~dla przyp. stab.~od 1 stycznia 2007"},
        {"sz_sr_czas_ocz_sta", 16, "Szac. czas oczek.~dla przypadków~stabilnych"},
        {"rz_sr_czas_ocz_sta", 16, "Rzecz. czas oczek.~dla przypadków~stabilnych"},
        {"lb_skresl_m_pil", 14, "Przypadki pilne~lb. skreślonych"},
        {"lb_skresl_m_wyk_swiad_pil", 17, "Przypadki pilne~lb. zrealizowanych"},
        {"lb_skresl_p_wyk_swiad_pil", 17, "Przypadki pilne~lb. zrealizowanych~6 mies."},
        {"lb_skresl_m_sta", 17, "Przypadki stabilne~lb. skreślonych"},
        {"lb_skresl_m_wyk_swiad_sta", 17, "Przypadki stabilne~lb. zrealizowanych"},
        {"lb_skresl_p_wyk_swiad_sta", 17, "Przypadki stabilne~lb. zrealizowanych~6 mies."},
        {"dt_modyf", 16, "Data~modyfikacji"},
        {"nr_generacji", 17, "Nr generacji pliku~z wyeksp. danymi"},
        {"dt_dok_oceny", 11, "Data~oceny"},
        Col{"status", 18, "Status"}.Text(
            [](const DataRow& row) { return StatisticsStatusText(row["status"].AsString()); }),
    }
                   .OnActivate([this] { Flow().RunCallable(queue_activity::kStatisticData, this); }));
}

bool TfKol_PrzegladStatystyk_aux::IsActivityCallEnabled(int code)
{
    return code == queue_activity::kStatisticData ? HasRow() : TfABFDSetsBrw::IsActivityCallEnabled(code);
}
