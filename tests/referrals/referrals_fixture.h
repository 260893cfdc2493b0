// For tests of referrals: the demo clinic with its first doctor logged on, and a visit of a patient who has none.
#pragma once

#include "data/db.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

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

    /// The close button of a page of the referrals' tabs; null when that page has none.
    static QWidget* CloseButton(FormDriver& form, int page)
    {
        const auto* tabs = form.Widget().findChild<QTabWidget*>();
        QWidget* button = tabs->tabBar()->tabButton(page, QTabBar::RightSide);
        return button && button->isVisibleTo(tabs) ? button : nullptr;
    }
    static void ClosePage(FormDriver& form, int page)
    {
        QWidget* button = CloseButton(form, page);
        ASSERT_TRUE(button) << "page " << page << " has no close button";
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }

    std::optional<LoggedOnUser> user{std::in_place, std::vector<Package>{}, "lekarz1"};
};
