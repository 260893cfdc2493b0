// Small lists below other screens, from which the settlement's activities start: the visits of a patient, the
// referrals and prescriptions issued during a visit, and a patient's empty coupons.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/element.h"

class DataGrid;

/// The current, not commercial visits of the patient of key 0, newest first.
class TfROZLWizytyPacjenta : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return Caption(); }
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    /// The user's scope: no visits of the cells kept from him, and an executor's own alone.
    void qbldrMainApply() override;
};

/// The documents issued during the visit of key 0; each row leads to its coupon's data.
class VisitDocumentsList : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;

protected:
    void BuildList(const QString& caption, const QString& sql, const ui::Element& grid);
};

class TfROZLSkierowaniaWizyty : public VisitDocumentsList {
public:
    QString GetFormTitle() override { return "Skierowania wydane w trakcie wizyty "; }

protected:
    void Build() override;
};

class TfROZLReceptyWizyty : public VisitDocumentsList {
public:
    QString GetFormTitle() override { return "Recepty wydane w trakcie wizyty "; }

protected:
    void Build() override;
};

/// The coupons of the patient of key 0 that were printed or registered but never used.
class TfROZLPusteKupony : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return Caption(); }
    bool IsActivityCallEnabled(int code) override;
    /// "Usuń zaznaczone": each selected coupon, one by one, with the right to delete empty coupons.
    void DeleteEmptyCoupons();

protected:
    void Build() override;

private:
    DataGrid* grid_ = nullptr;
};
