// The editor of a named set of tests or procedures: its name and whether it is private. What the set holds comes
// from the referral it is made from, as extra value 0. Keys: 0 the set.
#pragma once

#include "forms/base/dialog_form.h"

struct SchemeStore {
    QString caption;
    /// id_schematu, id_uzytk, nazwa and czy_prywatny of the set :id.
    const char* query;
    bool (*isNameTaken)(const QString& name, int scheme);
    /// Replaces what the set holds.
    void (*saveItems)(int scheme, const Variant& items);
};

class TfSchemat : public TfABFDSetsDlg {
public:
    explicit TfSchemat(SchemeStore store) : store_(std::move(store)) {}

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;

private:
    SchemeStore store_;
};

/// Extra 0: the ids of the tests.
class TfSchematBadanLab : public TfSchemat {
public:
    TfSchematBadanLab();
};

/// Extra 0: the procedures as a JSON array of id_zabiegu, liczba_powt_lub_czas, parametry and okolica_ciala.
class TfSchematZabiegowRehab : public TfSchemat {
public:
    TfSchematZabiegowRehab();
};
