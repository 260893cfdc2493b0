// The patient's medical data: the window of its tabs, in the office and from the patient register, and the tabs of
// this topic.
#pragma once

class Program;

void AddMedicalData(Program& program);
