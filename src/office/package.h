// The doctor's office: the day's patients, the visit, and the patient's medical record.
#pragma once

class Program;

void TPF_Gabinet(Program& program);
