/*
 * Shows the units of a report by confirmation status, asks for confirmation and then runs the
 * closing while logging its progress. The closing runs synchronously inside CloseReport and
 * reports back through OnClosingProgress, which updates the log, the status text and the counter.
 * Because events are processed during that time, started_ keeps both buttons disabled until the
 * closing is refused or the connection is lost.
 */
#include "settlement/forms/reports/report_closing.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/report_pane.h"
#include "platform/values/format.h"
#include "settlement/logic/warning_box.h"

#include <QCoreApplication>

using namespace ui;
using TRNSprawozdanie::ClosingEvent;

TfROZLZamykanieSprawozdania::TfROZLZamykanieSprawozdania(int year, int month, QString contract, int correction)
    : year_(year), month_(month), contract_(std::move(contract)), correction_(correction)
{
}

QHash<QString, Decimal> TfROZLZamykanieSprawozdania::UnitsByStatus(int year, int month, const QString& contract)
{
    QHash<QString, Decimal> units;
    // A missing tariff counts as 1 and a missing extra tariff as 0: multiplicity 2 and weight 10
    // give 20 units, and with tariffs 1.5 and 0.2 they give 34. A correcting row belongs here if
    // the position it corrects was settled in this month; another row also belongs if it has no
    // settlement month or year yet. A status without rows is absent from the result.
    for (const auto& row : db::Rows(R"sql(
            SELECT pr.status_potw,
                   sum(pr.krotnosc * (pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)))) AS jedn
              FROM ps_rozliczenia pr
             WHERE pr.nr_korekty IS NULL AND pr.umowa_nr = :0 AND pr.umowa_rok = :1 AND pr.miesiac <= :2
               AND ((pr.fl_korekta = 'T' AND EXISTS (SELECT 1 FROM ps_rozliczenia k
                                                     WHERE k.id_rozliczenia = pr.id_rozl_kor
                                                       AND k.miesiac_rozl = :2 AND k.rok_rozl = :1))
                    OR (pr.fl_korekta = 'N' AND COALESCE(pr.miesiac_rozl, :2) = :2 AND COALESCE(pr.rok_rozl, :1) = :1))
             GROUP BY pr.status_potw)sql",
                                   contract, year, month))
        units.insert(row["status_potw"].AsString(), row["jedn"].AsDecimal());
    return units;
}

void TfROZLZamykanieSprawozdania::Build()
{
    SetCaption("Zamykanie sprawozdania");
    // Read once, so the four figures stay as they were when the window was built.
    units_ = UnitsByStatus(year_, month_, contract_);
    auto units = [this](const char* status) { return Label{[this, status] { return Units(status); }}; };
    SetContent(Column{
        Form{
            {"Numer umowy:", Label{contract_}},
            {"Potwierdzonych poprawnie:", units("P")},
            {"Potwierdzonych błędnie:", units("B")},
            {"Zatwierdzonych:", units("Z")},
            {"Wysłane potwierdzenie:", units("W")},
        },
        Custom<ReportPane>().As(log_).Stretch(),
        Label{[this] {
            // The counter is appended only while a closing runs and its total is known.
            return maximum_ > 0 && started_ ? QString("%1 %2").arg(status_).arg(Format(" (%d/%d)", position_, maximum_))
                                            : status_;
        }},
    });
    Action& close = AddAction("Zamknij sprawozdanie", [this] { CloseReport(); }).EnabledWhen([this] {
        return !started_;
    });
    SetButtons(Row{Spacer{}, Button{close}.Default(),
                   Button{"Wyjście (Alt-F4)", ModalResult::Cancel}.EnabledWhen([this] { return !started_; })});
    SetPreferredSize(560, 420);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TfROZLZamykanieSprawozdania::Units(const QString& status) const
{
    const auto found = units_.find(status);
    // A status missing from the sums is shown as zero units.
    return (found == units_.end() ? QString("0") : FormatNumber(*found, "0.####")) + " pkt.";
}

void TfROZLZamykanieSprawozdania::LogLine(const QString& text)
{
    log_->AddLine(text);
    // The closing occupies the interface thread, so without this the new line would not be painted
    // until control returned to the event loop.
    QCoreApplication::processEvents();
}

void TfROZLZamykanieSprawozdania::CloseReport()
{
    log_->clear();
    status_ = "Zamykanie sprawozdania ...";
    if (TRNFun::ShowWarningBox(TRNFun::WarningKind::Confirmation,
                               "Czy na pewno chcesz zamknąć sprawozdanie?\n\rZamknięcie sprawozdania jest operacją "
                               "nieodwracalną. Po zamknięciu sprawozdania,\n\rwszelkie zmiany będą wykonywane w trybie "
                               "korekt do sprawozdania")
        != Answer::Yes) {
        LogLine("Operacja zamykania sprawozdania została przerwana przez użytkownika.");
        status_.clear();
        return;
    }
    // Set before any progress can arrive. The log lines process events, and with the button still
    // enabled a second click could start another closing inside this one.
    started_ = true;
    TRNSprawozdanieImpl report;
    report.SetUmowa(contract_, correction_, month_);
    // Only a refusal or a lost connection lets the user try again; after another failure inside the closing the
    // window only shows the log. A repeat after a lost connection closes the report once, or finds it closed.
    try {
        if (!report.Potwierdzenie([this](const ClosingEvent& event) { OnClosingProgress(event); }))
            started_ = false;
    } catch (const db::ConnectionError&) {
        started_ = false;
        // Removes the counter before the error is passed on to the caller.
        maximum_ = 0;
        throw;
    }
    maximum_ = 0;
    QCoreApplication::processEvents();
}

void TfROZLZamykanieSprawozdania::OnClosingProgress(const ClosingEvent& event)
{
    // An event without a total keeps the last known one, so the counter does not vanish between
    // steps.
    if (event.total != 0)
        maximum_ = event.total;
    position_ = event.current;
    switch (event.kind) {
    case ClosingEvent::Kind::Error:
        LogLine(event.message);
        LogLine("SPRAWOZDANIE NIE ZOSTAŁO ZAMKNIĘTE.");
        status_.clear();
        break;
    case ClosingEvent::Kind::AlreadyClosed:
    case ClosingEvent::Kind::Unconfirmed:
        LogLine(event.message);
        status_.clear();
        break;
    case ClosingEvent::Kind::Done:
        LogLine("Sprawozdanie zostało poprawnie zamknięte.");
        // For a finished closing, current holds the number of positions in the report.
        LogLine(Format("Liczba pozycji na sprawozdaniu: %d", event.current));
        LogLine("PROSZĘ NIEZWŁOCZNIE WYKONAĆ KOPIĘ ZAPASOWĄ.");
        status_.clear();
        break;
    case ClosingEvent::Kind::Progress:
        if (event.total != 0)
            status_ = Format("Liczba pozycji do zamknięcia: %d aktualnie zamykana pozycja: %d", event.total,
                             event.current);
        // Events are processed at every hundredth position, at 100, 200 and so on, which keeps the
        // window responsive without paying for it at each one.
        if (event.current % 100 == 0)
            QCoreApplication::processEvents();
        break;
    }
}
