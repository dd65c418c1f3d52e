#pragma once
// The rules behind the calendar dialog, free of windows: Easter and the Swedish public
// holidays of a year, and where the days of a month fall in a grid of weeks.
#include <string>
#include <vector>

namespace vandrel::dialogs {

struct Holiday {
    int monthDay;      // month × 100 + day
    std::string name;  // Windows-1252
};

// Easter Sunday of the year (a date). From the table of Paschal full moons for the years
// it holds (1900 to 2199), computed by the Gregorian rule outside them.
double EasterSunday(int year);

// The Swedish public holidays of the year, in the calendar's order: fixed days first, then
// those that move with Easter, the national day, Midsummer Day and All Saints' Day.
std::vector<Holiday> SwedishHolidays(int year);

// Month grid of seven columns, Monday first, with the weeks in rows 1 to 6 (row 0 holds the
// weekday headers): the day in row r, column c is c + offset + 7 × (r − 1) when it lies in
// the month.
int MonthGridOffset(int year, int month);
int DaysOfMonth(int year, int month);  // leap years after the Gregorian rule

}  // namespace vandrel::dialogs
