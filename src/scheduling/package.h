// Schedules, bookings, registration and waiting queues: activities 2400 to 2599.
#pragma once

class Program;

void TPF_Rezerwacje(Program& program);
