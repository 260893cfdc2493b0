// A register book on paper.
#pragma once

#include "forms/reports/report_base.h"
#include "registers/logic/book_entries.h"

class TStructuredData;

class TrKsiega : public TqrRapBase {
public:
    /// The regulation's format lies on its side and adds the birth date, the address and room for a signature.
    enum class Layout { Plain, Regulation };

    TrKsiega(const TKsiega::BookKind& kind, TKsiega::BookExcerpt excerpt, Layout layout);

private:
    void Build(report::Document& page) override;

    const TKsiega::BookKind& kind_;
    TKsiega::BookExcerpt excerpt_;
    Layout layout_;
};

class TrKsiegaRatMed : public TrKsiega {
public:
    /// The input of an activity that was started from the book's list.
    explicit TrKsiegaRatMed(const TStructuredData& input);
};
