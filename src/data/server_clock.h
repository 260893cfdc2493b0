// The time by the database server, which all workstations share.
#pragma once

#include <QDateTime>

QDateTime GetServerTimestamp();
