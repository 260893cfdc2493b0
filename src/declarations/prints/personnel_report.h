// The declarations that the payer's verifications accepted, per staff member, list, facility and contract as asked,
// split into the payer's age groups.
#pragma once

#include "forms/reports/report_base.h"

class TStructuredData;

class TqrDeklRapPersonalny : public TqrRapBase {
public:
    struct Filter {
        QString contract;
        int year = 0;
        int month = 0;
        QString list;
        bool byStaff = true, byList = true, byFacility = false, byContract = false;
        /// The higher capitation groups: chronic patients and residents of care homes.
        bool capitation = false;

        /// From the record POZ_WERYF_FILTR of the verifications.
        static Filter Of(const TStructuredData& filter);
    };

    /// Raises when the filter names no month.
    explicit TqrDeklRapPersonalny(const Filter& filter);

protected:
    void Build(report::Document& page) override;

private:
    Filter filter_;
};

namespace TDeklRapMainFun {

void PrintPersonnelReport(const TStructuredData& filter);

} // namespace TDeklRapMainFun
