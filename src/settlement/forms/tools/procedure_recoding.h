// Recoding the medical procedures of visits from one classification edition to another: the procedures of a source
// edition performed in a period are listed, each gets its target code (typed in, chosen once for all, or looked up in
// the pairing of the editions) and one accept rewrites them.
#pragma once

#include "forms/base/browse_form.h"

#include <map>

class TtvSluEdit;

class TfPrzekodowaneProcedur : public TfABFDSetsBrw {
public:
    struct Target {
        QString code;
        QString name;
    };

    QString GetFormTitle() override;
    /// The codes that procedures of the source edition get, by source code: the one chosen for all, or each one's pair
    /// in the other edition. A code without a pair is missing.
    std::map<QString, Target> FindTargetCodes(const QStringList& sourceCodes);

protected:
    void Build() override;
    /// Every row is recoded at once, so the list is never split into pages.
    void AfterBuild() override {}
    void ActFilterClearExecute() override;
    void qbldrMainApply() override;
    void ActAcceptExecute() override;
    void ActCancelExecute() override;
    ui::Element StandardButtons() override;

private:
    void SetDefaultFilter();
    /// One code for every row: the editions are the same, or a single source procedure is listed.
    bool IsTargetCodeChoosable();
    bool HoldsTargets() const;
    void SourceEditionChosen();
    void TargetEditionChosen();
    void DateFromChosen();
    void FillAutomatically();
    /// Returns the number of procedures rewritten.
    int ApplyRecoding();

    TtvSluEdit* sourceProcedure_ = nullptr;
    TtvSluEdit* targetProcedure_ = nullptr;
    Action* fill_ = nullptr;
};
