/*
 * Checks how a dialog edits, validates, saves and closes, using the sample person form and small
 * forms declared inside the tests. Modal forms get their script through ExpectDialog() before they
 * are shown, since the showing call returns only when the dialog has closed; forms from OpenForm()
 * are driven step by step. Many checks compare the text on screen with the stored row, because the
 * two differ until a save succeeds. The messages expected before a key press are also its
 * specification: they give the order in which the form asks.
 */
#include "forms/base/sample_forms.h"
#include "forms/controls/words.h"
#include "support/expectations.h"
#include "support/screens/form_driver.h"

namespace {

// EditAnna() runs a whole modal edit of person 1 and hands back its result, which tests as false
// when the edit was cancelled. StoredName() asks the database rather than the form, so it shows
// whether a save really took place.
class DialogForm : public PeopleTest {
protected:
    static FormResult EditAnna(const std::function<void(FormDriver&)>& work)
    {
        ExpectDialog(work);
        return ShowModalKeys<TfPerson>({1}, Op::Edit, Op::Edit);
    }
    static QString StoredName() { return db::Scalar<QString>("SELECT imie FROM osoba WHERE id_os = 1"); }
};

/// The birth date can be given only to a new person.
class TfBirth : public TfABFDSetsDlg {
protected:
    void Build() override
    {
        Query("SELECT * FROM osoba WHERE id_os = :id").Link("id", Key{0}).Id("id_os", "osoba_seq");
        using namespace ui;
        // The date comes first in the layout, so the focus skips it only when the field is closed
        // to an existing row.
        SetContent(Form{{"Data urodzenia:", Date{"data_ur"}.InsertOnly()}, {"Nazwisko:", Text{"nazwisko"}}});
    }
};

TEST_F(DialogForm, StoresMasterAndDetailsTogetherOrNotAtAll)
{
    ExpectDialog([](FormDriver& form) {
        EXPECT_TRUE(form.HasFocus("Nazwisko:"));
        form.Type("Gęś").Press("Enter").Type("Ewa");
        form.Click("Dodaj telefon").Grid().Fill("Numer", "111");
        // "brak" breaks the rule that a phone number has digits only, so the save fails on a
        // detail row after the person's own data was acceptable.
        form.Press("Ctrl+T").Grid().Fill("Numer", "brak");

        ExpectMessage("numer_z_cyfr");
        form.Press("F9");
        // Sample people have ids 1 to 250 and the sequence starts at 1000, so an id from 1000 up
        // can only be a newly stored person. Finding none shows that the failed phone took the
        // person back with it.
        EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM osoba WHERE id_os >= 1000"), 0);
        EXPECT_EQ(form.Read("Imię:"), "Ewa");

        form.Grid().Select("brak").Fill("Numer", "222");
        form.Press("F9");
    });
    const FormResult result = ShowModalKeys<TfPerson>({}, Op::New, Op::New);

    EXPECT_EQ(result.modal, ModalResult::Ok);
    // The final A is the status set by InitNewRecord(). Joining with || gives NULL if any part is
    // NULL, so all three columns must have been stored.
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwisko || imie || status FROM osoba WHERE id_os = :0", result.value),
              "GęśEwaA");
    EXPECT_THAT(db::Column<QString>("SELECT numer FROM osoba_tel WHERE id_os = :0 ORDER BY 1", result.value),
                testing::ElementsAre("111", "222"));
}

TEST_F(DialogForm, TheFocusStartsInTheFirstFieldOpenToTheRow)
{
    // Opens the form, notes which of the two fields has the focus, and leaves with Esc. An empty
    // result would mean that neither had it.
    const auto focusedOn = [](Op start, const std::vector<Variant>& keys) {
        QString focused;
        ExpectDialog([&](FormDriver& form) {
            for (const QString caption : {"Data urodzenia:", "Nazwisko:"})
                if (form.HasFocus(caption))
                    focused = caption;
            form.Press("Esc");
        });
        ShowModalKeys<TfBirth>(keys, start, start);
        return focused;
    };
    EXPECT_EQ(focusedOn(Op::New, {}), "Data urodzenia:");
    EXPECT_EQ(focusedOn(Op::Edit, {1}), "Nazwisko:");
}

TEST_F(DialogForm, ClosingAsksAboutChanges)
{
    EXPECT_FALSE(EditAnna([](FormDriver& form) {
        form.Focus("Imię:").Type("Maria");
        // Cancel returns to the open form with the change intact; No then closes it and drops the
        // change.
        ExpectMessage("Czy zapisać zmiany danych?", Answer::Cancel);
        EXPECT_TRUE(form.CloseWindow().IsOpen());
        ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
        form.CloseWindow();
    }));
    EXPECT_EQ(StoredName(), "Anna");

    const FormResult saved = EditAnna([](FormDriver& form) {
        ExpectMessage("Czy zapisać zmiany danych?", Answer::Yes);
        form.Fill("Imię:", "Maria").CloseWindow();
    });
    EXPECT_EQ(saved.modal, ModalResult::Ok);
    EXPECT_EQ(StoredName(), "Maria");
    // The samples start with rowver 0, so 1 means the row was saved once.
    EXPECT_EQ(db::Scalar<int>("SELECT rowver FROM osoba WHERE id_os = 1"), 1);
}

TEST_F(DialogForm, EscCancelsAndAsksOnlyWhenSomethingChanged)
{
    EXPECT_FALSE(EditAnna([](FormDriver& form) { form.Press("Esc"); }));
    EXPECT_FALSE(EditAnna([](FormDriver& form) {
        ExpectMessage("Anulować dokonane zmiany danych?", Answer::No);
        EXPECT_TRUE(form.Focus("Imię:").Type("Maria").Click("Anuluj").IsOpen());
        ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
        form.Press("Esc");
    }));
    EXPECT_EQ(StoredName(), "Anna");

    // A new record already holds the status from InitNewRecord(), but preset values do not count
    // as changes, so Esc asks nothing.
    ExpectDialog([](FormDriver& form) { form.Press("Esc"); });
    EXPECT_FALSE(ShowModalKeys<TfPerson>({}, Op::New, Op::New));
}

TEST_F(DialogForm, AFailedSaveOnClosingOffersToCloseAnyway)
{
    EditAnna([](FormDriver& form) {
        form.Grid().Fill("Numer", "brak");
        // The save fails on the bad number both times. Cancel at the second question keeps the
        // form open for another try; Ok closes it and gives up the change.
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            ExpectMessage("Czy zapisać zmiany danych?", Answer::Yes);
            ExpectMessage("Czy zamknąć bezwzględnie okno?", answer);
            EXPECT_EQ(form.CloseWindow().IsOpen(), answer == Answer::Cancel);
        }
    });
    EXPECT_EQ(db::Scalar<QString>("SELECT numer FROM osoba_tel"), "600100200");
}

TEST_F(DialogForm, TheSecondStationToSaveIsTold)
{
    auto form = OpenForm<TfPerson>({.keys = {1}, .start = Op::Edit});
    form.Fill("Imię:", "Druga");
    // The other station writes after this form has read the row, so the form is holding outdated
    // data when it saves.
    database.AtAnotherStation([] { db::Execute("UPDATE osoba SET imie = 'Pierwsza' WHERE id_os = 1"); });

    // The callback runs while the message is showing: the transaction must already be over, so
    // that no locks are held while the user reads.
    ExpectMessage("Nie można zatwierdzić zmian, gdyż dane zostały już", Answer::Ok,
                  [] { EXPECT_FALSE(db::IsTransactionOpen()); });
    form.Press("F9");
    EXPECT_EQ(StoredName(), "Pierwsza");
    // The form has reloaded the other station's value, and the text typed here is gone.
    EXPECT_EQ(form.Read("Imię:"), "Pierwsza");
    EXPECT_TRUE(form->resultMask.IsEmpty());
}

TEST_F(DialogForm, DeletingARowThatIsGoneSaysSo)
{
    auto form = OpenForm<TfPerson>({.keys = {2}});
    // Person 2 has no phones, so the row can be deleted directly behind the open form's back.
    db::Execute("DELETE FROM osoba WHERE id_os = 2");
    ExpectMessage("Na pewno skasować?");
    ExpectMessage("Dane zostały już usunięte przez innego użytkownika.");
    form.Press("F8");
    EXPECT_FALSE(form->HasRow());
}

TEST_F(DialogForm, ARefusalTurnsToWhatIsWrong)
{
    auto form = OpenForm<TfPerson>({.keys = {1}});
    EXPECT_FALSE(form.IsEditable("Powód:"));
    // Unticking sets the status to N, which opens Powód and makes it required. The first name is
    // emptied too, so that Validate() has two things to object to.
    form.Tick("Aktualna", false).Fill("Imię:", "");

    // Only the refusal appears: Validate() stops there and does not reach the question about the
    // first name.
    ExpectMessage("Brak powodu.");
    EXPECT_TRUE(form.Press("F9").HasFocus("Powód:"));

    ExpectMessage("Czy zapisać bez imienia?", Answer::No);
    // The reason is typed without a Focus(), as the refusal has already moved to that field on the
    // second tab. Answering No likewise moves to the field in question.
    EXPECT_TRUE(form.Type("wyjazd").Press("F9").HasFocus("Imię:"));
    EXPECT_EQ(StoredName(), "Anna");

    ExpectMessage("Czy zapisać bez imienia?", Answer::Yes);
    EXPECT_TRUE(form.Press("F9").IsOpen());
    EXPECT_EQ(db::Scalar<QString>("SELECT uwagi FROM osoba WHERE id_os = 1"), "wyjazd");
}

TEST_F(DialogForm, ControlsFollowTheModeAndThePermissions)
{
    auto form = OpenForm<TfPerson>({.keys = {1}, .allow = Op::Refresh});
    EXPECT_FALSE(form.IsEditable("Nazwisko:"));
    EXPECT_THAT(ErrorOf([&] { form.Grid().Fill("Numer", "1"); }), HasText("cannot be edited"));
    // F7 starts a new record, which the permissions given here do not allow, so it does nothing.
    form.Press("F7");
    EXPECT_FALSE(form->IsInserting());
    EXPECT_FALSE(form.Shows("Zatwierdź"));

    form->SetOperations(kFullAccess);
    EXPECT_TRUE(form.Shows("Zatwierdź"));
    EXPECT_TRUE(form.IsEditable("Nazwisko:"));
    // Even with full access the date stays closed, because it is open only while inserting.
    EXPECT_FALSE(form.IsEditable("Data urodzenia:"));

    EXPECT_TRUE(form.Press("F7").IsEditable("Data urodzenia:"));
    EXPECT_EQ(form.Grid().RowCount(), 0);
    // Cancelling the new record returns to person 1 and brings the phone back.
    form.Click("Anuluj");
    EXPECT_EQ(form.Grid().Rows(), QStringList{"600100200"});
}

TEST_F(DialogForm, OnTheCallersDatasetItOnlyPosts)
{
    Dataset people;
    // Sorted by id, the dataset stands on person 1, the row the form will edit.
    people.Open("SELECT * FROM osoba ORDER BY id_os");
    ExpectDialog([](FormDriver& form) {
        EXPECT_EQ(form.Grid().Rows(), QStringList{"600100200"});
        form.Fill("Imię:", "Maria").Press("F9");
    });
    EXPECT_TRUE(ShowModalOnDataSet<TfPerson>(people, Op::Edit, Op::Edit));
    EXPECT_EQ(people["imie"].AsString(), "Maria");
    // The edit is a pending change in the caller's dataset, and the database still has the old
    // name.
    EXPECT_EQ(people.ChangeCount(), 1);
    EXPECT_EQ(StoredName(), "Anna");
}

TEST_F(DialogForm, CollectsValuesThatBelongToNoTable)
{
    class TfParameters : public TfABFDSetsDlg {
        void Build() override
        {
            using namespace ui;
            SetContent(Form{{"Od:", Date{"od"}}, {"Nazwa:", Text{"nazwa"}}}.Source(Inputs()));
            SetButtons(OkCancel());
            Input("od") = QDate(2024, 5, 6);
        }
        bool FormCloseQuery(ModalResult) override
        {
            // The result of Require() is not tested, so a missing value has to leave the method
            // from inside it; otherwise the form would close with an empty name.
            Require("nazwa", "Brak nazwy.");
            resultValue = Variant::List{Input("od"), Input("nazwa")};
            return true;
        }
    };
    ExpectDialog([](FormDriver& form) {
        ExpectMessage("Brak nazwy.");
        // The first Enter is refused and leaves the focus in Nazwa, where "maj" is then typed. The
        // second one closes the form.
        form.Press("Enter").Type("maj").Press("Enter");
    });
    EXPECT_EQ(ShowModalPlain<TfParameters>().value, Variant(Variant::List{QDate(2024, 5, 6), "maj"}));
}

TEST_F(DialogForm, ARequiredValueIsTheOneThePageShowsWhateverRecordSharesItsName)
{
    // The master has a first name of its own; the page shows the one typed for no table.
    class TfOtherName : public TfABFDSetsDlg {
        void Build() override
        {
            Query("SELECT * FROM osoba WHERE id_os = :id").Link("id", Key{0});
            SetContent(
                ui::Form{{"Inne imię:", ui::Text{"imie"}.Source(Inputs())}, {"Nazwisko:", ui::Text{"nazwisko"}}});
        }
        void Validate() override { Require("imie", "Brak imienia."); }
    };
    auto form = OpenForm<TfOtherName>({.keys = {1}, .start = Op::Edit, .allow = Op::Edit});
    // The master's own first name is Anna, so the message can only come from the empty field on
    // the page.
    ExpectMessage("Brak imienia.");
    form.Fill("Nazwisko:", "Gęś").Press("F9");
    EXPECT_TRUE(form.HasFocus("Inne imię:"));
    form.Fill("Inne imię:", "Ewa").Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwisko FROM osoba WHERE id_os = 1"), "Gęś");

    // Empty in the master, typed on the page: the page's value passes.
    db::Execute("UPDATE osoba SET imie = NULL WHERE id_os = 1");
    auto again = OpenForm<TfOtherName>({.keys = {1}, .start = Op::Edit, .allow = Op::Edit});
    again.Fill("Inne imię:", "Ewa").Fill("Nazwisko:", "Lis").Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwisko FROM osoba WHERE id_os = 1"), "Lis");
}

TEST_F(DialogForm, ChangesOfAnEmbeddedFormAreNotLostOnClosing)
{
    class TfHousehold : public TfABFDSetsDlg {
        void Build() override
        {
            Query("SELECT * FROM osoba WHERE id_os = 2");
            SetContent(ui::Embedded{[this](QWidget& host) {
                TfPerson& inner = ShowEmbedded<TfPerson>(host, {.keys = {1}});
                // The parameter decides whether the inner form takes part in the outer form's
                // editing or keeps its own.
                if (Param() == 1)
                    JoinEditing(inner);
            }});
        }
    };
    auto apart = OpenForm<TfHousehold>();
    // Not joined, the inner form still asks about its own changes when the outer window closes.
    ExpectMessage("Czy zapisać zmiany danych?", Answer::Yes);
    EXPECT_FALSE(apart.Fill("Imię:", "Maria").CloseWindow().IsOpen());
    EXPECT_EQ(StoredName(), "Maria");

    auto joined = OpenForm<TfHousehold>({.param = 1});
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    // Joined, the outer form's cancel button undoes the inner edit, back to the name stored by the
    // first half of the test.
    EXPECT_EQ(joined.Fill("Imię:", "Olga").Click("Anuluj").Read("Imię:"), "Maria");
    // Permissions set on the outer form reach the joined one as well.
    joined->SetOperations(Op::Refresh);
    EXPECT_FALSE(joined.IsEditable("Imię:"));
}

TEST_F(DialogForm, AJoinedFormsChangesCountWhateverTheOuterSaysOfItsOwn)
{
    class TfOwnCheck : public TfABFDSetsDlg {
        void Build() override
        {
            Query("SELECT * FROM osoba WHERE id_os = 2");
            SetContent(ui::Embedded{[this](QWidget& host) { JoinEditing(ShowEmbedded<TfPerson>(host, {.keys = {1}})); }});
        }
        // Speaks for the outer form's own data only; IsModified() must still count the joined
        // form.
        bool HoldsChanges() override { return false; }
    };
    auto form = OpenForm<TfOwnCheck>();
    EXPECT_FALSE(form->IsModified());
    form.Fill("Imię:", "Olga");
    EXPECT_TRUE(form->IsModified());
}

TEST_F(DialogForm, RunsOutOfSight)
{
    const auto form = CreateForm<TfPerson>();
    form->ExecuteNewRecord();
    // Both names are given, so Validate() has nothing to refuse and no question to ask while no
    // window is visible.
    form->Master().Set({{"nazwisko", "Cicha"}, {"imie", "Ida"}});
    form->ActAccept.Execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwisko FROM osoba WHERE id_os = :0", form->resultValue), "Cicha");
}

TEST_F(DialogForm, RefusesWhatItCannotBeOpenedWith)
{
    const auto errorOf = [](const Opening& opening) { return ErrorOf([&] { ShowModalEx<TfPerson>(opening); }); };
    // Eleven keys, twenty-one extras and a start in choice mode are each turned down with an error
    // of their own.
    EXPECT_THAT(errorOf({.keys = std::vector<Variant>(11)}), HasText("Przekroczony limit"));
    EXPECT_THAT(errorOf({.extras = std::vector<Variant>(21)}), HasText("Za dużo przekazanych"));
    EXPECT_THAT(errorOf({.start = Op::Choice}), HasText("Nie obsługiwana przez kolejkę"));
}

} // namespace
