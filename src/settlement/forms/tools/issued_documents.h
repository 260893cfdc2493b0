// The referrals and the prescriptions written during visits on coupons of the payer's register, for a year: they
// lead to their visit, and deleting one gives its coupon back to the register.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/grid/grid_column.h"

class TfROZLKuponyBase : public TfABFDSetsBrw {
public:
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    struct Kind {
        const char* caption;
        const char* title;
        const char* query;
        /// The columns of the filter: the coupon, the person who issued it, its cell and its date.
        const char* couponColumn;
        const char* personColumn;
        const char* personDictionary;
        const char* cellColumn;
        const char* dateColumn;
        const char* dateCaption;
        const char* idColumn;
    };

    void BuildList(const Kind& kind, std::vector<GridColumn> columns);
    /// Deletes the document of the current row and frees its coupon.
    virtual void DeleteDocument() = 0;
    QString GetFormTitle() override { return title_; }

private:
    QString title_;
    QString couponColumn_;
};

class TfROZLKuponySkierowania : public TfROZLKuponyBase {
protected:
    void Build() override;
    void DeleteDocument() override;
};

class TfROZLKuponyRecepty : public TfROZLKuponyBase {
protected:
    void Build() override;
    void DeleteDocument() override;
};
