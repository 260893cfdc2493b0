// The payer's waiting-list message LIOCZ: once a month, for every exported queue, its statistics of the month (how
// many wait, how long) or the list of the people waiting in it. Each queue is one unit of the export engine, written
// as its lista-oczek; a queue in the file has its data version, its statistics of the month and its entries' last
// reported status marked. 2;1.1 is the base; each later version is its predecessor with its own description and the
// few writers whose elements changed. 4;1.3 changes no writer: it is 3;1.2's class on its own description.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <QDate>
#include <QHash>
#include <functional>

class TEksportLIOCZ_base : public TRN_Eksporty {
public:
    explicit TEksportLIOCZ_base(int exportId, const ExportFormat& format = Format211());

    static const ExportFormat& Format211();

    /// The data type filter's index as the letter of the part that is left out: 0 "S" (statistics alone),
    /// 1 "W" (persons alone), any other empty (both).
    static QString TypDanychKod(int index);
    /// The payer's removal codes by the local reasons of removal, the reason "-1" (moved to another queue) among them.
    static QHash<QString, QString> RemovalCodes();
    /// Whether the run writes the lists of persons.
    bool WritesPersons() const { return letter_ != u"S"; }

protected:
    void TakeFilters() override;
    QString CheckExportParams() override;
    void WriteMessageTail() override;
    QString WritePrologue() override;
    QString WriteUnit(int unit) override;
    QString UnitErrors(int unit, const QString& errors) const override;

    /// Of the reporting month.
    int Year() const { return year_; }
    QDate MonthStart() const { return QDate(year_, month_, 1); }
    QDate MonthEnd() const { return MonthStart().addMonths(1).addDays(-1); }
    /// The payer's removal code of a local removal reason; empty for one the code list lacks.
    QString RemovalCode(const QString& reason) const { return reasons_.value(reason); }
    /// The queue's statistics of the month, when it has them.
    RowRef Statistics(int unit) const;
    /// The queue's cell as the payer knows it, "000" when none is given; its procedure code.
    QString CellId(int unit) const;
    QString ProcedureCode(int unit) const;
    /// The version of the queue's data, 1 while none is kept.
    QString DataVersion(int unit) const;

    /// The queue's lista-oczek with the scope of its data and the day of its assessment, around what `children` write.
    void WithinListaOczek(int unit, const QString& scope, const QString& assessed, QString& errors,
                          const std::function<void()>& children = {}) const;
    /// The elements of one queue (ListaOczek).
    virtual QString WriteListaOczek(int unit);
    /// What names the queue's cell in the head of its errors.
    virtual QString CellLabel() const { return "Identyfikator komórki organizacyjnej: "; }
    /// The zakres-danych of a statistics list.
    virtual QString StatisticsScope() const { return "W"; }
    /// The estimated wait as the version sends it; empty leaves it out.
    virtual QString EstimatedWait(const QString& wait) const { return wait; }
    /// The personal data of a waiting person (DanePac); gives the description that names them.
    QString WriteDanePac(const RowRef& entry, QString& errors);


private:
    void WriteStatistics(int unit, const QString& assessed, QString& errors);
    void WritePersons(int unit, const QString& assessed, QString& errors);

    int year_ = 0;
    int month_ = 0;
    QString letter_;
    QHash<QString, QString> reasons_;
};

class TEksportLIOCZ_3_1_2 : public TEksportLIOCZ_base {
public:
    explicit TEksportLIOCZ_3_1_2(int exportId, const ExportFormat& format = Format312());

    static const ExportFormat& Format312();
    /// 3;1.2 without the recipient's system in its header and the estimated wait, with the country in the address.
    static const ExportFormat& Format413();
    /// The month proposed while none is stored: the previous one, but the current one on its last day and in January.
    static int ProposedMonth(const QDate& today);

protected:
    QString StatisticsScope() const override { return "S"; }
    QString EstimatedWait(const QString& wait) const override { return Year() < 2010 ? wait : QString(); }
};

using TEksportLIOCZ_4_1_3 = DescribedBy<TEksportLIOCZ_3_1_2, TEksportLIOCZ_3_1_2::Format413>;

class TEksportLIOCZ_5_1_5 : public TEksportLIOCZ_3_1_2 {
public:
    explicit TEksportLIOCZ_5_1_5(int exportId, const ExportFormat& format = Format515());

    static const ExportFormat& Format515();

protected:
    QString WriteListaOczek(int unit) override;
    QString CellLabel() const override { return "VII część kodu resortowego: "; }
    QString UnitErrors(int unit, const QString& errors) const override;

private:
    void WriteOczekujacy(const RowRef& entry, QString& errors);
};
