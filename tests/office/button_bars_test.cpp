/*
 * Checks that a stored bar keeps its order and flags, drops unknown names and appends omitted
 * buttons as visible.
 */
#include "office/logic/button_bars.h"
#include "support/expectations.h"

TEST(OfficeButtons, FollowTheStoredOrderAndSkipStrangers)
{
    TPasekPrzyciskow bar = TPasekPrzyciskow::CreateDefault(OfficeBar::Visit);
    bar.LoadFromString({});
    bar.LoadFromString("W_LEKI=1^R_HIST=0^NIEZNANY=0^W_BLAB=0");
    EXPECT_EQ(bar.SaveToString(), "W_LEKI=1^W_BLAB=0^W_BDIAG=1^W_KONS=1^W_HOSP=1^W_REHAB=1^W_SZCZEP=1^W_ANTR=1");

    // The target comes first: W_BLAB moves from 1 to 7, still hidden.
    bar.MoveButton(7, 1);
    EXPECT_EQ(bar.ButtonCaption(7), "Badania lab.");
    EXPECT_FALSE(bar.IsVisible(7));
}
