// "Import z plików XLS": the commercial catalogues from a workbook of their template, straight into the database or
// into the rows of the form that opened it, with a report that the user can keep.
#pragma once

#include "platform/ui/window.h"

#include <memory>

class Dataset;
class ReportPane;
class TtvCustomEdit;

namespace komimport {
class TKomImportXLS;
}

class TfKomImportXLS : public Window {
public:
    /// `target` receives the rows; without one, `direct` lets the import write into the database.
    TfKomImportXLS(int kind, Dataset* target = nullptr, bool direct = false);
    ~TfKomImportXLS() override;

    QString Report() const;

    void Import();
    void CancelImport();
    void SaveReport();

private:
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;

    void ChooseFile();
    void Log(const QString& line);
    void RunImport(const QString& path);

    int kind_;
    Dataset* target_;
    bool direct_;
    bool running_ = false;
    QString status_;
    komimport::TKomImportXLS* importer_ = nullptr;
    TtvCustomEdit* path_ = nullptr;
    ReportPane* report_ = nullptr;
};
