// A small register of people with their phones, and its two screens, written as a module would write them.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "support/database.h"

class TfPerson : public TfABFDSetsDlg {
public:
    Detail phones;

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
};

class TfPeople : public TfABFDSetsBrw {
protected:
    void Build() override;
    void ActChoiceExecute() override;
};

/// 250 people; the first is Anna Łukasik, with one phone.
void CreatePeople();

class PeopleTest : public DatabaseTest {
protected:
    PeopleTest() { CreatePeople(); }
};
