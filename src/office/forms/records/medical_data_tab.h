// The tabs of measurements, results, stays, consultations and cards: a list with its buttons at the right, whose
// "Dane" opens the current row's editor, view-only where the tab only shows (see TfDaneMedBase).
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"

class TfDaneMedListaBase : public TfDaneMedBase {
public:
    TfDaneMedListaBase();

    /// Opens the current row's editor; view-only where the tab may not change records.
    Action& ActShow;

protected:
    /// Descendants call these first, then open their editor.
    void ActNewExecute() override;
    virtual void ActShowExecute();

    /// The access with which an editor of this tab opens an existing row.
    Operations EditorAccess() const { return EditorOperations(Op::Refresh | Op::Edit); }

    /// The buttons at the list's right.
    ui::Element ListButtons(std::vector<ui::Element> more = {});
    ui::Element StandardButtons() override;
};
