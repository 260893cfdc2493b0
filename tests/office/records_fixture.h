// For tests of the office's routines: the demo clinic, with its first doctor logged on.
#pragma once

#include "data/db.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"

class OfficeRecords : public DemoTest {
protected:
    static constexpr int kDoctor = 13;
    static constexpr int kOtherDoctor = 14;
    /// Has no visits and no documents; nor has the next one.
    static constexpr int kPatient = 190;

    /// In the primary-care cell, `daysAgo` at ten.
    static int AddVisit(int daysAgo = 0, int patient = kPatient)
    {
        const QDateTime start(Today().addDays(-daysAgo), QTime(10, 0));
        return TPF_Gabinet_FunDod::CreateVisit(
            {.patient = patient, .cell = "1", .leadingUser = kDoctor, .start = start, .end = start.addSecs(900)});
    }

    void AsOwner(const char* sql)
    {
        database.AtAnotherStation([&] { db::Execute(sql); });
    }
    void LogOn(const QString& login)
    {
        user.reset();
        user.emplace(std::vector<Package>{}, login);
    }

    std::optional<LoggedOnUser> user{std::in_place, std::vector<Package>{}, "lekarz1"};
};
