// The entries of one kind of book in a period, at first this month.
#pragma once

#include "core/activities/callable.h"
#include "forms/base/browse_form.h"
#include "registers/logic/book_entries.h"

class BookList : public TfABFDSetsBrw {
public:
    /// The tags of its actions.
    enum { kPrint = 1, kPrintByRegulation };

    /// Besides the entry: the excerpt that is listed, under "ksiega".
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override { return HasRow() || call::IsStandard(code); }

protected:
    /// `entryActivity` opens an entry; 0 for none.
    BookList(const TKsiega::BookKind& kind, int entryActivity) : kind_(kind), entryActivity_(entryActivity) {}

    void Build() override;
    void datamgrMainOpenData() override;

private:
    void OpenEntry();

    const TKsiega::BookKind& kind_;
    int entryActivity_;
    TKsiega::BookExcerpt listed_;
};

inline constexpr int kVisitDataActivity = 1521;
inline constexpr int kStayDataActivity = 1512;
/// Reads "zabiegi/id_zabiegu" and "zabiegi/id_skier".
inline constexpr int kProcedureDataActivity = 3043;

struct TfKsiegaPrzyjec : BookList {
    TfKsiegaPrzyjec() : BookList(TKsiega::kAdmissionsBook, kVisitDataActivity) {}
};

struct TfKsiegaZabiegow : BookList {
    TfKsiegaZabiegow() : BookList(TKsiega::kProceduresBook, kProcedureDataActivity) {}
};

struct TfKsiegaGlowna : BookList {
    TfKsiegaGlowna() : BookList(TKsiega::kMainBook, kStayDataActivity) {}
};

struct TfKsiegaRatMed : BookList {
    TfKsiegaRatMed() : BookList(TKsiega::kAmbulanceBook, 0) {}
};
