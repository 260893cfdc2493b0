// Prints any dataset or grid without a designed layout: as a table, or as cards when the columns do not fit a line.
#pragma once

#include "forms/reports/report_base.h"
#include "platform/dataset/dataset.h"

/// One printed column.
struct TQRField {
    QString caption;
    int characters = 0;
    bool memo = false;
    std::function<QString(const DataRow&)> text;
};

/// The dataset's cursor never moves.
class TQRDataSetReport : public TqrRapBaseClear {
public:
    /// Prints the visible fields.
    explicit TQRDataSetReport(Dataset& dataset);
    TQRDataSetReport(Dataset& dataset, std::vector<TQRField> fields);

    /// Shows nothing when there is no column to print.
    void Preview() override;

    QString GetReportTitle() const override { return title; }
    /// The default printer, whatever the settings say.
    report::PrinterSettings GetPrinterSettings() const override { return {}; }

    QString title;
    QString description;
    QString date;
    /// Only these rows, in this order; all when unset.
    std::optional<std::vector<Bookmark>> selectedRows;
    /// Columns that do not fit a line become cards with four rigid columns; else captions and values flow on.
    bool disableSizing = true;

private:
    void Build(report::Document& page) override;
    std::vector<DataRow> Rows() const;
    void PrintTable(report::Document& page, double characterWidth) const;
    void PrintCard(report::Document& page, const DataRow& row) const;
    void PrintFlowing(report::Document& page, const DataRow& row) const;

    Dataset& dataset_;
    std::vector<TQRField> fields_;
};
