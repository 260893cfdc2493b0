// The link between the accounts and the staff.
#pragma once

/// 0 when the user is not one of the staff.
int DoctorIdOfUser(int userId);
/// -1 when that member of the staff has no account.
int UserIdOfDoctor(int doctorId);
