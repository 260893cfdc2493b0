// Generating the schedule of a period from the staff's work templates, and the list of what could not be written.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/ui/window.h"
#include "scheduling/forms/schedules/schedule_period.h"

class DataGrid;
class QPlainTextEdit;

class TfTerm_HarmonogramGeneruj : public SchedulePeriodDialog {
private:
    void Build() override;
    void PeriodChanged() override;

    void LoadTemplates();
    void ValidateInput();
    void Generate();
    std::vector<int> SelectedTemplates();

    Dataset templates_;
    DataGrid* templatesGrid_ = nullptr;
};

/// "Błędy podczas generacji harmonogramu": one line for each collision.
class TfTerm_KolizjeHarm : public Window {
public:
    explicit TfTerm_KolizjeHarm(QStringList errors);

private:
    void Build() override;

    QStringList errors_;
    QPlainTextEdit* memo_ = nullptr;
};
