/*
 * Edits one monthly row of kolejka_stat or adds one for a month the queue still lacks. Layout
 * builds the month list first, and InitNewRecord then takes its first item as the default. A
 * change of dt_oceny, or F2, refills the numbers through ProposeValues. On saving, Validate checks
 * the dates and numbers, and NoteChange carries the change over to the queue.
 */
#include "scheduling/forms/queues/statistics_dialog.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/forms/queues/statistics_values.h"
#include "scheduling/logic/queues/queues.h"

using namespace ui;
using namespace TPF_Kolejki_FunDod;

namespace {

constexpr int kMonthsOffered = 12;

// Keeps the queue in step with its saved statistic. It leaves update.applied alone, so the
// provider still writes the row itself.
void NoteChange(RowUpdate& update)
{
    const int queueId = update["id_kolejki"].AsInt();
    AdvanceAssessmentDate(queueId, update["dt_oceny"].AsDate());
    BumpQueueVersion(queueId);
}

Element CaseGroup(const CaseKind& kind)
{
    // Completes the column name with the suffix of the case kind: "lb_oczek" becomes lb_oczek_pil
    // in the urgent group and lb_oczek_sta in the stable one.
    const auto number = [&](const char* column) { return Number{kind.Column(column)}.Negative(); };
    return Group{kind.title,
                 Form{
                     {"Liczba oczekujących:", number("lb_oczek").Required()},
                     {"Szacunkowy czas oczekiwania:", number("sz_sr_czas_ocz").Required()},
                     {"Rzeczywisty czas oczekiwania:", number("rz_sr_czas_ocz").Required()},
                     {"Liczba osób skreślonych w danym miesiącu:", number("lb_skresl_m")},
                     {"Liczba osób skreślonych z powodu wykonania\r\nświadczenia w danym okresie sprawozdawczym",
                      number("lb_skresl_m_wyk_swiad")},
                     {"Liczba osób skreślonych z powodu wykonania\r\nświadczenia w ostatnich 6 miesiącach",
                      number("lb_skresl_p_wyk_swiad")},
                 }}
        .Stretch();
}

} // namespace

void TfKol_DaneStatystyki::Build()
{
    Query(R"sql(SELECT * FROM kolejka_stat WHERE id_stat = :id)sql").Link("id", Key{kRowKey}).Id("id_stat", "kol_seq");
    dsetMain.provider.beforeUpdateRecord = NoteChange;
    LimitStatisticsNumbers(dsetMain);
    // Picking another month recalculates the figures, because they depend on the reporting date.
    Field("dt_oceny").onChange = [this] { ProposeValues(); };
    AddAction("Podpowiedz wartości", [this] { ProposeValues(); }).Shortcut("F2").EnabledWhen([this] {
        return HasRow();
    });

    SetCaption(GetFormCaption());
    SetContent(Layout());
    SetButtons(Row{ActDelete, Column{StandardButtons()}.Stretch()});
}

QString TfKol_DaneStatystyki::GetFormCaption()
{
    return GetKeyValue(kRowKey).HasValue() ? "Dane szczegółowe statystyki" : "Nowa statystyka";
}

Element TfKol_DaneStatystyki::Layout()
{
    const QString queueName = db::Scalar<QString>(
        R"sql(SELECT coalesce(nazwa, 'Brak nazwy') FROM kolejka WHERE id_kolejki = :0)sql", GetKeyValue(kQueueKey));
    // The name is escaped because these labels interpret markup, and a "<" in it would otherwise
    // be read as the start of a tag.
    return Column{
        Label{EscapeMarkup(queueName)}.Title(),
        Row{"Okres spr.:", Choice{"dt_oceny", OfferedMonths()}.Required().InsertOnly().Width(20).As(cmbMiesiac_),
            "Data oceny:", Date{"dt_dok_oceny"}.Required(), Spacer{},
            Label{"F2 - podpowiadanie aktualnych wartości"}.Muted()},
        Row{CaseGroup(kCaseKinds[0]), CaseGroup(kCaseKinds[1])},
        Group{"Potwierdzenia", Column{Row{"Status:", Label{[this] { return StatusText(); }}.Bold()},
                                      Label{[this] { return PayerRemark(); }}.Wrapped()}},
    };
}

/// For a new row the months that have no statistic yet; for a stored one its own.
ListItems TfKol_DaneStatystyki::OfferedMonths() const
{
    if (const Variant row = GetKeyValue(kRowKey); row.HasValue())
        return {MonthItem(db::Scalar<QDate>(R"sql(SELECT dt_oceny FROM kolejka_stat WHERE id_stat = :0)sql", row))};
    const std::vector<QDate> taken =
        db::Column<QDate>(R"sql(SELECT dt_oceny FROM kolejka_stat WHERE id_kolejki = :0)sql", GetKeyValue(kQueueKey));
    ListItems months;
    for (const QDate date : LatestReportingDates(kMonthsOffered)) {
        // Compares year and month only, so a statistic stored for 15 March 2024 takes the whole of
        // March off the list, whichever day of it LatestReportingDates returns.
        const auto inThatMonth = [date](QDate other) {
            return other.year() == date.year() && other.month() == date.month();
        };
        if (std::none_of(taken.begin(), taken.end(), inThatMonth))
            months.push_back(MonthItem(date));
    }
    // Raising here, while the layout is still being built, also guarantees that InitNewRecord
    // finds an item at index 0.
    if (months.empty())
        throw Error("W bazie znajduje się komplet statystyk z ostatnich 11 miesięcy dla wybranej kolejki");
    return months;
}

void TfKol_DaneStatystyki::InitNewRecord()
{
    // The queue has to be set before the date, because the date's onChange handler calls
    // ProposeValues, which reads id_kolejki.
    Field("id_kolejki") = GetKeyValue(kQueueKey);
    Field("dt_oceny") = cmbMiesiac_->GetItemValue(0);
}

void TfKol_DaneStatystyki::AfterStart()
{
    Focus("dt_dok_oceny");
}

void TfKol_DaneStatystyki::ProposeValues()
{
    const int queueId = Field("id_kolejki").AsInt();
    // Overwrites all the numbers of both case kinds, including those typed by hand.
    // ComputeStatistics takes a list of queues, so the result for this one is picked out by its
    // id.
    if (!Field("dt_oceny").IsNull())
        dsetMain.Set(StatisticsColumns(ComputeStatistics({queueId}, Field("dt_oceny").AsDate()).at(queueId)));
}

QString TfKol_DaneStatystyki::StatusText() const
{
    if (IsInserting())
        return " - ";
    return StatisticsStatusText(Field("status").AsString()) +
           (Field("zakwestionowana") == "1" ? " \\ Zakwestionowana" : "") +
           (Field("nie_publikowana") == "1" ? " \\ Nie publikowana" : "");
}

QString TfKol_DaneStatystyki::PayerRemark() const
{
    static const QHash<QString, QString> weights{{"B", R"(<FONT color="#800000">Błąd: </FONT>)"},
                                                 {"O", R"(<FONT color="#008000">Ostrzeżenie: </FONT>)"},
                                                 {"I", R"(<FONT color="#808080">Informacja: </FONT>)"}};
    if (Field("problem_opis").IsBlank())
        return {};
    // A weight outside the table adds no prefix, and the code and description are still shown.
    return weights.value(Field("problem_waga").AsString()) +
           Markup("%1<BR>%2", Field("problem_kod").AsString(), Field("problem_opis").AsString());
}

// Matches the exact day, unlike the comparison by month in OfferedMonths, so the caller must pass
// the very date under which a statistic is stored.
bool TfKol_DaneStatystyki::HasStatisticFor(QDate reportingDate) const
{
    return db::Exists(R"sql(SELECT 1 FROM kolejka_stat WHERE id_kolejki = :0 AND dt_oceny = :1)sql",
                      Field("id_kolejki"), reportingDate);
}

void TfKol_DaneStatystyki::Validate()
{
    Require("dt_oceny", "Wymagana data oceny kolejki.");
    const QDate reported = Field("dt_oceny").AsDate();
    const QDate month(reported.year(), reported.month(), 1);
    Refuse(reported > Today(), "dt_oceny",
           "Nie można dodawać lub modyfikować statystyk z datą oceny leżącą w przyszłości.");
    if (IsInserting()) {
        Refuse(HasStatisticFor(reported), "dt_oceny", "W systemie już istnieje statystyka z wybraną datą oceny.");
        // Counted from the first day of the reported month: for March 2024 the limit is 1 June, so
        // saving on 31 May asks nothing and saving on 1 June does.
        if (Today() >= month.addMonths(3))
            ConfirmOrAbort(
                "Zostanie wygenerowana statystyka za okres wcześniejszy niż dwa miesiące wstecz.\r\nCzy na pewno zatwierdzić dane");
    }
    if (const auto fault = FindStatisticsFault(dsetMain.CurrentRow(), reported))
        Refuse(true, fault->column, fault->message);
    // The day before the first of the month is the last day of the previous one: for March 2024 it
    // is 29 February. This is asked for stored rows as well as new ones.
    if (!HasStatisticFor(month.addDays(-1)))
        ConfirmOrAbort("Nie wygenerowano statystyk za poprzedni miesiąc\r\nCzy na pewno zatwierdzić dane");
}

/// A changed statistic has to be reported again.
void TfKol_DaneStatystyki::Correct()
{
    // Status "N" is worded as "Do eksportu", and the empty nr_generacji brings the row back under
    // the list's filter for new entries.
    dsetMain.Set({{"dt_modyf", Now()},
                  {"uzy_modyf", AppCtxGeneral().GetUserId()},
                  {"nr_generacji", Variant::Null()},
                  {"status", "N"}});
}

void TfKol_DaneStatystyki::ActDeleteExecute()
{
    if (!Field("nr_generacji").IsNull())
        return TMessageBox::Error("Nie można usunąć statystyki przesłanej do OW NFZ.");
    TfABFDSetsDlg::ActDeleteExecute();
    // A row that is still there means nothing was deleted, so the dialog stays open. After a
    // deletion the id comes from the key, as the row can no longer supply it.
    if (HasRow())
        return;
    resultValue = GetKeyValue(kRowKey);
    Close(ModalResult::Ok);
}
