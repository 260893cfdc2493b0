// Every defined setting, with its values for this user, this station and the installation. Once one has been changed,
// the activity's output is "konfig".
#pragma once

#include "forms/base/browse_form.h"

class TfKonfiguracja : public TfABFDSetsBrw {
public:
    bool OffersSearch() const override { return true; }
    /// Keeps the settings whose name, key or description holds all the words.
    void SearchRow(const QString& text) override;

protected:
    void Build() override;
    void ActEditExecute() override;

private:
    QString Explanation() const;
};
