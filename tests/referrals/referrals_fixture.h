// For tests of referrals: the demo clinic with its first doctor logged on, and a visit of a patient who has none.
#pragma once

#include "data/db.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"

class ReferralTest : public DemoTest {
protected:
    static constexpr int kDoctor = 13;
    /// Has no visits and no documents.
    static constexpr int kPatient = 190;

    static int AddVisit(int patient = kPatient)
    {
        const QDateTime start(Today(), QTime(10, 0));
        return TPF_Gabinet_FunDod::CreateVisit(
            {.patient = patient, .cell = "1", .leadingUser = kDoctor, .start = start, .end = start.addSecs(900)});
    }

    /// The rows of a query as "a|b; c|d", NULL being empty.
    template <class... Values>
    static QString Table(const char* sql, const Values&... values)
    {
        QStringList rows;
        for (const db::Row& row : db::Rows(sql, values...)) {
            QStringList cells;
            for (size_t column = 0; column < row.Columns().size(); ++column)
                cells << row[static_cast<int>(column)].AsString();
            rows << cells.join(u'|');
        }
        return rows.join("; ");
    }

    std::optional<LoggedOnUser> user{std::in_place, std::vector<Package>{}, "lekarz1"};
};
