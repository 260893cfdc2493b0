/*
 * Maps accounts to staff members and back through the lekarz table, with one query for each call.
 */
#include "data/users.h"

#include "data/db.h"

int DoctorIdOfUser(int userId)
{
    return db::Scalar<int>(R"sql(SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0)sql", userId);
}

int UserIdOfDoctor(int doctorId)
{
    return db::Scalar(R"sql(SELECT kod_uz_dbap FROM lekarz WHERE id_lekarza = :0)sql", doctorId).Or(-1).AsInt();
}
