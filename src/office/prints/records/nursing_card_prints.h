// The nursing-care card on A4 as the printed form of the card, with an "X" in the box of every answer given, and one
// of its entries as a row to add to a card printed earlier.
#pragma once

#include "forms/reports/report_base.h"

class TrKartaOpiekiPiel : public TqrRapBaseClear {
public:
    explicit TrKartaOpiekiPiel(int card);

protected:
    void Build(report::Document& page) override;
    void BuildBottom(report::Document& page) override;

private:
    int card_;
};

class TrWpisKartyOpiekiPiel : public TqrRapBaseClear {
public:
    TrWpisKartyOpiekiPiel(int visit, int card);

protected:
    void Build(report::Document& page) override;
    void BuildBottom(report::Document& page) override;

private:
    int visit_;
    int card_;
};
