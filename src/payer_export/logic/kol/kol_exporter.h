// The payer's queue message KOL: the waiting queues of the chosen procedures as they stood in April 2008, first every
// patient of their entries, then queue by queue every entry with its removal and the history of its planned dates.
// It has a short header of its own, without namespaces, and marks nothing. The patients are the engine's prologue,
// all or nothing: one patient with an error stops the export before any queue. Each queue is one unit, written as
// its dane-kolejki inside kolejki; a queue with an error, or whose entry could not be written, stays out.
// 1.0 is the base; 1.03 adds the country to the address and 1.04 the detailed other reason of a removal.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <QHash>

class TEksportKOL : public TRN_Eksporty {
public:
    explicit TEksportKOL(int exportId, const ExportFormat& format = Format10());

    static const ExportFormat& Format10();
    /// 1.0 with the country in the address.
    static const ExportFormat& Format103();

protected:
    QString WritePrologue() override;
    QString WriteUnit(int unit) override;
    QString UnitErrors(int unit, const QString& errors) const override;

    /// The removal of a removed entry, with its payer's code.
    virtual void WriteSkreslenie(const RowRef& entry, const QString& code, QString& errors);


private:
    /// One patient (DanePacjenta) and one entry (DaneOczekujacego); their errors headed by the patient.
    QString WritePacjent(const RowRef& patient);
    QString WriteOczekujacy(const RowRef& entry);

    QHash<QString, QString> reasons_;
};

using TEksportKOL_1_03 = DescribedBy<TEksportKOL, TEksportKOL::Format103>;

class TEksportKOL_1_04 : public TEksportKOL {
public:
    explicit TEksportKOL_1_04(int exportId, const ExportFormat& format = Format104());

    static const ExportFormat& Format104();

protected:
    void WriteSkreslenie(const RowRef& entry, const QString& code, QString& errors) override;
};
