// The schools that school-medicine declarations name: the list, and below it the school with its types and pupils.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/grid/grid.h"

class TfMsSzkoly_ed : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Słownik szkół"; }

private:
    void Build() override;
    void IntActInitiateExecute() override;
};

/// Key 0 is the school, taken from the list's selection.
class TfMsSzkoly_ed_aux : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
    ui::Element SchoolData();
    ui::Element TypesOfSchool();
    ui::Element PupilTypes();
    /// A grid of the school's rows with the buttons that add and remove one.
    ui::Element DetailTable(Detail& rows, std::vector<ui::Col> columns, const QString& what,
                            const std::function<void()>& fill);
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActDeleteExecute() override;
    void ActNewExecute() override;
    void LocalityChanged();
    /// Fails on the control of that tab.
    void RefuseOnTab(bool wrong, int tab, const QString& control, const QString& message);

    Detail types_{"ms_szk_tszkoly"};
    Detail pupils_{"ms_szk_tpodop"};
    class QTabWidget* tabs_ = nullptr;
};
