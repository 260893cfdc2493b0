// The sick notes: the list of all notes and the visit's page of its notes.
#pragma once

class Program;

void AddSickNotes(Program& program);
