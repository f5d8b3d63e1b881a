/*
 * Splits a single clock reading into local calendar fields, so the milliseconds belong to the same
 * second as the rest.
 */
#include "platform/local_time.h"

#include <sys/time.h>
#include <time.h>

namespace platform {

LocalTime GetLocalTime() {
    struct timeval tv {};
    ::gettimeofday(&tv, nullptr);
    struct tm tm {};
    time_t secs = tv.tv_sec;
    ::localtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0: 107 and 0 give 2007 and 1.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1,  tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,      tm.tm_sec,  static_cast<int>(tv.tv_usec / 1000)};
}

}  // namespace platform
