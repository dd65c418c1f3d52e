#pragma once
// The date and time patterns of the export definitions ("DATEFORMAT", "TIMEFORMAT"):
//   yyyy / yy   year, four or two digits         m / mm   month (minutes right after h, hh)
//   mmm / mmmm  short / long month name          d / dd   day
//   ddd / dddd  short / long day name            h / hh   hour, 24-hour clock
//   n / nn      minutes                          s / ss   seconds      z / zzz  milliseconds
//   /           the process date separator       :        the process time separator
//   "..." '...' literal text; any other character is copied. Letters match in either case.
#include <string>
#include <string_view>

#include "db/query.h"
#include "db/value.h"

namespace vandrel::flatfile {

std::string FormatMoment(std::string_view pattern, const db::DateTime& moment);
// The same with the given date separator for "/" instead of the process one.
std::string FormatMoment(std::string_view pattern, const db::DateTime& moment, char dateSeparator);

// A date-time column (or a date-time or "hh:mm" clock text) in a pattern; null gives the empty
// text, and a text that is no date-time stays as it is.
std::string FormatMomentColumn(const db::Field& field, std::string_view pattern, char dateSeparator);

// The local date and time now, to the millisecond.
db::DateTime LocalNow();

}  // namespace vandrel::flatfile
