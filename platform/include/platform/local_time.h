// The local date and time, the stand-in for GetLocalTime.
#pragma once

namespace platform {

struct LocalTime {
    int year;         // e.g. 2007
    int month;        // 1..12
    int day;          // 1..31
    int dayOfWeek;    // 0 = Sunday
    int hour;         // 0..23
    int minute;
    int second;
    int milliseconds;
};

LocalTime GetLocalTime();

}  // namespace platform
