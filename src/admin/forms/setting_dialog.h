// The values of one setting. It ends with Ok only when it has stored a change.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/ui/window.h"

#include <map>

class DataControl;

class TfUstawienie : public Window {
public:
    /// A row of the list of settings.
    explicit TfUstawienie(const DataRow& setting) : setting_(setting) {}

private:
    void Build() override;
    ui::Element Editor(QChar scope);
    QString Stored(QChar scope) const;
    void Save();

    DataRow setting_;
    /// By scope.
    std::map<QChar, DataControl*> editors_;
};
