#include "core/BuildNumber.h"

#include "BuildDate.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

int QTE_BuildNumberFromDate(const char* date)
{
    static const char* const months[11] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov"};
    static const int monthDays[11] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};

    // "Mmm dd yyyy": anything shorter is not a compiler date.
    if (strlen(date) < 11)
        return 0;

    int days = 0;
    int month = 0;
    // A month that matches none of the eleven counts as December.
    while (month < 11 && strncasecmp(date, months[month], 3) != 0)
    {
        days += monthDays[month];
        ++month;
    }
    days += atoi(date + 4) - 1;
    int year = atoi(date + 7) - 1900;

    int build = static_cast<int>(days + (year - 1) * 365.25);
    if (year % 4 == 0 && month > 1)
        ++build;
    return build - 40449;
}

int QTE_GetBuildNumber()
{
    static const int build = QTE_BuildNumberFromDate(QTE_BUILD_DATE);
    return build;
}
