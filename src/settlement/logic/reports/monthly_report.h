// The monthly report to the payer: a basic report and numbered corrections per contract and month. This is the one
// place where their headers are generated, added, closed and deleted, and it answers what a selected report holds.
//
// A position pr is read with its split share rr (rr.id_rozliczenia is pr.id_rozl_kor for a correcting row, else
// pr.id_rozliczenia); the share's status, correction number and month win over the position's own. Every operation
// reads the settlement year of the application context when it runs.
#pragma once

#include "platform/postgres/statement.h"
#include "platform/values/decimal.h"

#include <QDateTime>

#include <functional>

namespace TRNSprawozdanie {

/// How a report operation talks to the user. Without a way to tell, refusals are silent; without a way to ask, every
/// question counts as No. An import that makes a correction passes its own.
struct Asking {
    std::function<void(const QString&)> tell = {};
    std::function<bool(const QString&)> ask = {};

    /// Information boxes and Yes/No questions.
    static Asking User();
    static Asking Silent() { return {}; }
};

/// Reported through the callback of a closing: a refusal or failure, the progress, and the end.
struct ClosingEvent {
    enum class Kind {
        Progress,
        /// Refused or failed: the report is not closed.
        Error,
        Done,
        /// The report was closed before: nothing more is done.
        AlreadyClosed,
        /// The reply to the commit was lost and the server could not be asked: the report may be closed or not.
        Unconfirmed,
    };
    Kind kind;
    QString message = {};
    int current = 0;
    int total = 0;
};

/// A count and a value of a plan position.
struct Figures {
    Decimal count;
    Decimal value;

    bool operator==(const Figures&) const = default;
};

} // namespace TRNSprawozdanie

class TRNSprawozdanieImpl {
public:
    using Asking = TRNSprawozdanie::Asking;
    using Figures = TRNSprawozdanie::Figures;

    virtual ~TRNSprawozdanieImpl() = default;

    /// A negative correction number selects the collective report: the month's basic report with all corrections.
    void SetUmowa(const QString& contract, int correction, int month);

    // Headers. Refusals and questions go through `asking`; each operation joins an open transaction.

    /// The headers of the month for every contract of the year: basic reports, and corrections where the latest
    /// report is closed and new positions came. True when one was inserted.
    bool GenerujSprawozdaniaMies(int month, const Asking& asking);
    /// The basic report or the next correction of one contract. A year of 0 is the settlement year.
    bool NoweSprawozdanie(int month, const QString& contract, const Asking& asking, int year = 0);
    /// Closes the selected report: stamps its confirmed positions with its correction number. True after its own
    /// commit, and for a report found closed already; inside the caller's transaction false, the commit being the
    /// caller's. A lost connection is reported and raised.
    bool Potwierdzenie(const std::function<void(const TRNSprawozdanie::ClosingEvent&)>& report);
    /// Deletes an open report and unmarks its accepted and rejected positions. A database error gives false.
    bool UsunSprawozdanie(int year, int month, const QString& contract, int correction, const Asking& asking);

    // The selected report

    /// What the printouts say of it: "Sprawozdanie podstawowe otwarte. ..."; empty for the settlement model of 2011.
    QString GetKorektaOpis() const;
    /// ", błędnie potwierdzone zamknięcie sprawozdania.", ", niepotwierdzone zamknięcie sprawozdania." or empty.
    static QString CheckReportPositionsConfirmed(int year, const QString& contract, bool cumulative, int correction,
                                                 int month);

    bool GetSaNastMiesiace() const { return laterMonths_; }
    bool GetSprawZamkniete() const { return closed_; }
    QDateTime GetDataPotw() const { return closedAt_; }
    QString GetStatusPotw() const { return status_; }
    bool GetNewModelRozl() const { return newModel_; }

    void SetbZatwierdzone(bool on) { approvedOnly_ = on; }
    bool GetbZatwierdzone() const { return approvedOnly_; }
    void SetbZaznaczone(bool on) { markedOnly_ = on; }
    bool GetbZaznaczone() const { return markedOnly_; }
    /// For the collective report the closed flag follows the approved-only flag.
    void SetbPotwierdzenia(bool on);
    bool GetbPotwierdzenia() const { return confirmedOnly_; }
    void SetbZbiorcze(bool on) { collective_ = on; }
    bool GetbZbiorcze() const { return collective_; }
    void SetWarDodatkowy(const QString& condition) { extraCondition_ = condition; }
    QString GetWarDodatkowy() const { return extraCondition_; }
    void SetOpisDodatkowy(const QString& text) { extraDescription_ = text; }
    QString GetOpisDodatkowy() const { return extraDescription_; }

    // Figures of a plan position for the selected report

    /// Contracted for the year, less the realisation outside the system.
    Figures GetLiczWartSwiadRok(const QString& position) const;
    /// The same up to the report month.
    Figures GetLiczWartSwiadNar(const QString& position) const;
    /// Realised in the report month.
    Figures GetLiczbaWykonMies(const QString& position) const;
    /// Realised up to the report month.
    Figures GetLiczWartWykonNar(const QString& position) const;

    /// The positions pr of the report month, with their share rr of that month: " and ..." with the parameters
    /// UmowaRok, Miesiac and NrKorekty.
    db::Statement GetAddWhereMies() const;
    /// Those of the months before, with rr a share of a month up to the report month.
    db::Statement GetAddWhereMiesNar() const;

protected:
    /// The parameters of the conditions, by name: UmowaRok, Miesiac, NrKorekty.
    db::Params SelectionParams() const;
    /// With UmowaNr and KodPozycji.
    db::Params PositionParams(const QString& position) const;
    Figures Planned(const QString& position, int upToMonth) const;

    QString contract_;
    int correction_ = 0;
    int month_ = 0;
    bool closed_ = false;
    bool newModel_ = false;
    bool laterMonths_ = false;
    QDateTime closedAt_;
    QString status_;
    bool collective_ = false;
    bool approvedOnly_ = false;
    bool markedOnly_ = false;
    bool confirmedOnly_ = false;
    QString extraCondition_;
    QString extraDescription_;
};
