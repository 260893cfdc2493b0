// The primary-care summary message ZBPOZ: the numbers of services of a month's closed "B" report, by service type
// and sub-type, and the totals of the questionnaire lines of the month's reports of the primary-care types. Each line
// of the result is a unit of the export engine; the month's reports (all but the declaration reports) are the run's
// mark and get their versions raised. 3;1.3 writes the sub-type for every branch and no recipient system id; 3;1.4,
// the quantity alone, is 3;1.3's class on its own description.
#pragma once

#include "payer_export/logic/framework/exporter.h"

class TEksportZBPOZ_base : public TRN_Eksporty {
public:
    explicit TEksportZBPOZ_base(int exportId, const ExportFormat& format = Format212());

    static const ExportFormat& Format212();

    bool CanExport(const ExportProgress& progress) override;

protected:
    void TakeFilters() override;
    QString CheckExportParams() override;
    QString WritePrologue() override;
    QString WriteUnit(int unit) override;
    void WriteMessageTail() override;

    /// False, with its errors, when the element was not started.
    virtual bool WriteServiceGroupStart(const QString& type, const QString& subType, const QString& additional,
                                        QString& errors);

    /// The contract and the working year: the run's row keeps neither.
    QString contract_;
    QString workYear_;
    int monthNumber_ = 0;
};

class TEksportZBPOZ_3_1_3 : public TEksportZBPOZ_base {
public:
    explicit TEksportZBPOZ_3_1_3(int exportId, const ExportFormat& format = Format313());
    static const ExportFormat& Format313();
    /// 3;1.3 with the quantity alone.
    static const ExportFormat& Format314();

protected:
    bool WriteServiceGroupStart(const QString& type, const QString& subType, const QString& additional,
                                QString& errors) override;
};

using TEksportZBPOZ_3_1_4 = DescribedBy<TEksportZBPOZ_3_1_3, TEksportZBPOZ_3_1_3::Format314>;
