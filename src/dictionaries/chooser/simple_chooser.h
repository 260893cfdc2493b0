// The plain choosers: a list ordered and searched by code, by name or by edit code, as the user says.
#pragma once

#include "dictionaries/chooser/dictionary_form.h"

class RadioGroup;
class TtvCustomEdit;

class SimpleChooser : public TDictionaryForm {
public:
    SimpleChooser(TSluDictImpl& impl, DictChoice choice);

protected:
    /// Lists, in the order of `column`, the items whose value in it begins with `prefix`, and stands on `code`.
    virtual void Fill(const QString& column, const QString& prefix, const QString& code) = 0;

    void ReopenAt(const QString& code) override { Fill(searchColumn_, {}, code); }
    /// Lays the window out, with `header` above the search box, and lists the items.
    void BuildAround(const ui::Element& header, const ui::Element& extraButtons);
    /// Lists what the search box asks for.
    void Find();

    Action& actExit;

private:
    void FormShow() override;
    ui::Element SearchModes();
    void OpenOnStartItem();

    QString searchColumn_ = "naz";
    RadioGroup* modes_ = nullptr;
    TtvCustomEdit* edZnajdz_ = nullptr;
};
