#pragma once

// Days from 30 September 2011 to the date the program was built; computed once, then cached.
int QTE_GetBuildNumber();

// The build number for a compiler date of the form "Jun 17 2013".
int QTE_BuildNumberFromDate(const char* date);
