/*
 * Sets up a small module of rooms and their equipment and registers it with the shell.
 * CreateSampleTables makes the two tables that the forms query, so it has to run before any of
 * them opens. SamplePackage then ties each activity code to forms, a plain function or a lambda.
 * The codes link the parts: a list offers them as callables, and TfRooms is asked about the same
 * codes before a call. The chosen room travels under the name "sala/id" from the list to the
 * equipment below and to the dialog.
 */
#include "sample_package.h"

#include "core/message_box.h"
#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layout.h"
#include "support/database.h"

namespace {

using namespace ui;

class TfRooms : public TfABFDSetsBrw {
    void Build() override
    {
        SetCaption("Sale");
        Query("SELECT * FROM sala ORDER BY nazwa");
        Selects({"sala/id"});
        SetContent(Grid{{"nazwa", 30, "Nazwa"}});
        // Tag 1 is what kChooseRoom refers to with call::Tagged(1). The value passed on here is
        // the one that AskForRoom gets back from CallActivity.
        AddAction("Wybierz", [this] { Flow().FinishActivity(TStructuredData("nazwa", Field("nazwa").Value())); }).Tag(1);
    }
    bool IsActivityCallEnabled(int code) override
    {
        // On the row "Zamknięta", room 3 of the sample data, kRoomData is disabled; on "Alfa" and
        // "Beta" it is enabled. Codes other than kRoomData are left to the base class.
        return code == kRoomData ? Field("nazwa") != "Zamknięta" : TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override { Master().Locate("nazwa", text); }
};

class TfEquipment : public TfABFDSetsBrw {
    void Build() override
    {
        // With room 2 selected this gives "USG" and "Waga", with room 1 "EKG", and with room 3 no
        // rows.
        Query("SELECT * FROM sprzet WHERE id_sali = :sala ORDER BY nazwa").Link("sala", Key{0});
        FollowsSelection({"sala/id"});
        SetContent(Grid{{"nazwa", 30, "Sprzęt"}});
    }
};

class TfRoom : public TfABFDSetsDlg {
    void Build() override
    {
        SetCaption("Sala");
        // The column sala.id has no default, unlike the serial key of sprzet, so a new room needs
        // its key from the form.
        Query("SELECT * FROM sala WHERE id = :id").Link("id", Key{0}).Id("id", "sysdbsequence");
        SetContent(Group{"Dane sali", Form{{"Nazwa:", Text{"nazwa"}}}});
    }
};

void AskForRoom(TBryRunningActivity&)
{
    TMessageBox::Info("Wybrano: " + Flow().CallActivity(kChooseRoom).GetValue().AsString());
}

} // namespace

void CreateSampleTables()
{
    // AtAnotherStation connects as the owner by default, so the tables can be created even when
    // the test itself is connected as an ordinary user.
    TestDatabase::Current().AtAnotherStation([] {
        db::Execute("CREATE TABLE sala (id integer PRIMARY KEY, nazwa varchar(30))");
        db::Execute("CREATE TABLE sprzet (id serial PRIMARY KEY, id_sali integer, nazwa varchar(30))");
        // The room ids are written out because the equipment rows below refer to them.
        db::Execute("INSERT INTO sala VALUES (1, 'Alfa'), (2, 'Beta'), (3, 'Zamknięta')");
        db::Execute("INSERT INTO sprzet (id_sali, nazwa) VALUES (1, 'EKG'), (2, 'USG'), (2, 'Waga')");
    });
}

void SamplePackage(Program& program)
{
    // The name must match the one in Selects of TfRooms, from which the room comes.
    const Sel room{"sala/id", "Brak identyfikatora sali."};
    // The extension comes before Add describes kRooms, so it relies on Program taking the two in
    // this order.
    program.Extend({.id = kRooms, .callables = {{kRoomsShared, "Sam sprzęt", Place::Menu}}});
    program.Add({
        {.id = kRooms,
         .start = StartEntry{Section::Daily, "Sale", "Gabinety przychodni i ich wyposażenie", "view-institution"},
         .opens = {Main<TfRooms>(), Lower<TfEquipment>()},
         .callables = {{kNewRoom, "Nowa", Place::Bar, "F7"},
                       {kRoomData, "Dane"},
                       {kRoomScreen, "Zmień"},
                       {kAskForRoom, "Zapytaj"},
                       {kSecret, "Sejf"},
                       {kNotBuilt, "Niegotowe"},
                       {.code = kRedirect, .caption = "Warunkowe", .when = [] { return false; }}},
         .lowerCallables = {{call::kDelete, "Usuń sprzęt"}},
         .returns = {{{kNewRoom, kRoomScreen}, RefreshMain("id")}}},
        {.id = kNewRoom, .opens = {Modal<TfRoom>({}, Op::New, Op::New)}, .gives = "id"},
        {.id = kRoomData, .opens = {Modal<TfRoom>({room})}},
        {.id = kRoomScreen, .opens = {Main<TfRoom>({room}, Op::Refresh, Op::Refresh | Op::Edit)}},
        {.id = kChooseRoom,
         .start = StartEntry{Section::Books, "Księga sal"},
         .opens = {Main<TfRooms>()},
         .callables = {{call::Tagged(1), "Wybierz"}}},
        {.id = kAskForRoom, .opens = {AskForRoom}},
        {.id = kRedirect, .opens = {[](TBryRunningActivity&) { Flow().RunAs(kRoomScreen); }}},
        {.id = kRoomsShared, .opens = {SharedMain<TfRooms>(), Lower<TfEquipment>()}},
        {.id = kSecret,
         .rights = {Right::ViewPatients, Right::ConfigureSystem},
         .start = StartEntry{Section::Administration, "Sejf przychodni"},
         .opens = {Main<TfRooms>()}},
    });
}
