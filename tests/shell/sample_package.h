// A small module on which the shell is tried: a list of rooms with their equipment below, and a dialog for a room.
#pragma once

#include "shell/program.h"

enum SampleActivity {
    kRooms = 9000,
    kNewRoom,
    kRoomData,
    kRoomScreen,
    kChooseRoom,
    kAskForRoom,
    kRedirect,
    kRoomsShared,
    kSecret = 9010,
    kNotBuilt = 9999,
};

void CreateSampleTables();
void SamplePackage(Program& program);
