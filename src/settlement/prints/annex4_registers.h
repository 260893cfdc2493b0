// Part I of annex no. 4 of the payer contract: the settlement positions of the report month for chemotherapy,
// therapeutic programmes and drug programmes, each line the drug given or the product performed, with points and
// values. The kind chooses the catalogues of the unit products: 0 chemotherapy, 1 therapeutic programmes, 2 drug
// programmes.
#pragma once

#include "forms/reports/report_base.h"

#include <vector>

struct Annex4Request {
    QString contract;
    int year = 0;
    int kind = 2;
    bool confirmedOnly = false;
    bool closed = false;
    int correction = 0;
    int month = 0;
};

/// The drug programmes' register, and the base of the programmes' and chemotherapy's ones.
class TrZalacznik4_PL_base : public TqrRapBaseClear {
public:
    explicit TrZalacznik4_PL_base(Annex4Request request);
    /// Previews or prints the register.
    static void Print(const Annex4Request& request);

protected:
    struct Column {
        QString number;
        QString title;
        QString field;
        double width;
        bool numeric;
    };

    /// The columns in their order, the field naming a value of a computed row.
    virtual std::vector<Column> Columns() const;
    /// Every position of the month in one run, or a page for each contract, year and month.
    virtual bool GroupsByMonth() const { return true; }
    virtual QString Query() const;
    QString Title() const;

    Annex4Request request_;

private:
    void Build(report::Document& page) override;
    void PrintStamp(report::Document& page) const;
};

class TrZalacznik4_TPZ : public TrZalacznik4_PL_base {
public:
    using TrZalacznik4_PL_base::TrZalacznik4_PL_base;
    static void Print(const Annex4Request& request);

protected:
    std::vector<Column> Columns() const override;
};

class TrZalacznik4_CHEM : public TrZalacznik4_PL_base {
public:
    using TrZalacznik4_PL_base::TrZalacznik4_PL_base;
    static void Print(const Annex4Request& request);

protected:
    std::vector<Column> Columns() const override;
};

/// The register of the regional blood centre: its own columns, the amount of the drug and its gross unit price.
class TrZalacznik4_RCKiK : public TrZalacznik4_PL_base {
public:
    using TrZalacznik4_PL_base::TrZalacznik4_PL_base;
    static void Print(const Annex4Request& request);

protected:
    std::vector<Column> Columns() const override;
    bool GroupsByMonth() const override { return false; }
    QString Query() const override;
};
