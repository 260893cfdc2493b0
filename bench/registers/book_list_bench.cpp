// The admissions book and the procedures book, as they open on this month's entries.
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "registers/forms/book_list.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class Books : public DemoTest {
protected:
    LoggedOnUser user{{}, "lekarz1"};
};

TEST_F(Books, OpeningTheAdmissionsBook)
{
    EXPECT_LE(MeasureOpening<TfKsiegaPrzyjec>("registers: open the admissions book").statements, 25);
}

TEST_F(Books, OpeningTheProceduresBook)
{
    EXPECT_LE(MeasureOpening<TfKsiegaZabiegow>("registers: open the procedures book").statements, 25);
}

} // namespace
