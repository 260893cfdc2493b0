// What the workstation's cash register itself reports: the cash in its drawer with the totals paid in and out, and
// the same for each cashier. The figures are read from the register each time the window opens; nothing is stored.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/ui/window.h"

#include <QDateTime>

class TfKomRaportKasy : public Window {
private:
    void Build() override;

    QDateTime read_;
    QString number_;
    QString cash_;
    QString cashIns_;
    QString cashOuts_;
};

class TfKomRaportKasjerow : public Window {
private:
    void Build() override;

    QDateTime read_;
    QString number_;
    Dataset cashiers_;
};
